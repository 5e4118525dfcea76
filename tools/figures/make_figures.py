#!/usr/bin/env python3
"""Writes the jointed figures: their part meshes, materials, clip files, the soldier and archer templates
(with a clip player, and with an animator), and the figure_stress scene (2,000 figures, half walking,
half striking).

    python3 tools/figures/make_figures.py

A figure is a root (moved and turned by the game) with joints below it: Hips, Torso, Head, the arms and
legs, and what the hands hold. Each joint's mesh has its pivot where the joint turns (shoulder, hip), so a
clip only rotates joints and no part needs a scale. Clips are keyframed curves by child path:
    {"clip": {"name": "Running", "length": 0.8, "wrapMode": "loop",
              "curves": [{"path": "Hips/LegL", "property": "rotation", "keys": [[t, x, y, z], ...]}]}}
Rotations are Euler degrees; a negative x swings a limb forward.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
MESHES = "figures/meshes"
CLIPS = "figures/clips"
MATERIALS = "materials/figures"


def write_json(path, doc, compact=False):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        if compact:
            json.dump(doc, f, separators=(",", ":"))
        else:
            json.dump(doc, f, indent=1)
        f.write("\n")


# --- Meshes: boxes in OBJ files. The loader mirrors x (OBJ is right-handed), so x is written negated.

def write_mesh(name, boxes, comment, groups=None):
    """Boxes, each face with its own normal, so that any lit material shades them right. With `groups`
    (a list of lists of boxes) each list is drawn with its own material slot, in order."""
    lines = [f"# {comment}"]
    faces = []
    base = 0
    normals = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
    for n in normals:
        lines.append(f"vn {-n[0]} {n[1]} {n[2]}")
    for slot, group in enumerate(groups if groups else [boxes]):
        if groups:
            faces.append(f"usemtl slot{slot}")
        for (x0, y0, z0), (x1, y1, z1) in group:
            for x, y, z in [(x, y, z) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]:
                lines.append(f"v {-x:.4f} {y:.4f} {z:.4f}")
            # Corner k of the box is (x index, y index, z index) = bits 2, 1, 0 of k; faces wound so that they
            # face out once the loader has mirrored x (OBJ files are right-handed).
            quads = [(4, 6, 7, 5), (0, 1, 3, 2), (2, 3, 7, 6), (0, 4, 5, 1), (1, 5, 7, 3), (0, 2, 6, 4)]
            for face, q in enumerate(quads):
                faces.append("f " + " ".join(f"{base + k + 1}//{face + 1}" for k in q))
            base += 8
    full = os.path.join(ROOT, MESHES, name + ".obj")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write("\n".join(lines + faces) + "\n")
    return f"{MESHES}/{name}.obj"


# The tabard hangs over the tunic front and back, down over the hips, in the side's colour (slot 1).
TABARD = ((-0.13, -0.2, -0.145), (0.13, 0.5, 0.145))


def meshes():
    return {
        "hips": write_mesh("hips", [((-0.2, -0.1, -0.12), (0.2, 0.1, 0.12))], "Hips: pivot at the middle"),
        "torso": write_mesh("torso", None, "Torso: pivot at the waist; tunic, then tabard",
                            groups=[[((-0.22, 0.0, -0.13), (0.22, 0.55, 0.13))], [TABARD]]),
        "torso_broad": write_mesh("torso_broad", None, "A big man's torso with shoulder slabs; tunic, then tabard",
                                  groups=[[((-0.28, 0.0, -0.16), (0.28, 0.58, 0.16)),
                                           ((-0.44, 0.42, -0.18), (0.44, 0.62, 0.18))],
                                          [((-0.15, -0.22, -0.175), (0.15, 0.5, 0.175))]]),
        "head": write_mesh("head", [((-0.12, 0.03, -0.12), (0.12, 0.3, 0.12))], "Head: pivot at the neck"),
        "helmet": write_mesh("helmet", [((-0.14, 0.2, -0.14), (0.14, 0.34, 0.14)),
                                        ((-0.02, 0.05, 0.12), (0.02, 0.22, 0.15))], "Helmet with a nose guard"),
        "kettle_hat": write_mesh("kettle_hat", [((-0.24, 0.22, -0.24), (0.24, 0.25, 0.24)),
                                                ((-0.13, 0.24, -0.13), (0.13, 0.37, 0.13))], "Wide-brimmed iron hat"),
        "great_helm": write_mesh("great_helm", [((-0.155, 0.0, -0.155), (0.155, 0.35, 0.155)),
                                                ((-0.025, 0.35, -0.13), (0.025, 0.46, 0.13))], "Closed helm with a crest"),
        "horned_helmet": write_mesh("horned_helmet", [((-0.14, 0.18, -0.14), (0.14, 0.33, 0.14)),
                                                      ((0.14, 0.24, -0.03), (0.3, 0.29, 0.03)),
                                                      ((-0.3, 0.24, -0.03), (-0.14, 0.29, 0.03)),
                                                      ((0.25, 0.29, -0.03), (0.3, 0.47, 0.03)),
                                                      ((-0.3, 0.29, -0.03), (-0.25, 0.47, 0.03))],
                                    "Helmet with horns out and up"),
        "spiked_cap": write_mesh("spiked_cap", [((-0.13, 0.2, -0.13), (0.13, 0.31, 0.13)),
                                                ((-0.025, 0.31, -0.025), (0.025, 0.5, 0.025))], "Iron cap with a spike"),
        "hood": write_mesh("hood", [((-0.14, 0.12, -0.15), (0.14, 0.33, 0.13))], "Archer's hood"),
        "feather_cap": write_mesh("feather_cap", None, "Cap, then its tall feather",
                                  groups=[[((-0.15, 0.19, -0.15), (0.15, 0.29, 0.15))],
                                          [((0.1, 0.25, -0.12), (0.13, 0.62, -0.06))]]),
        "arm": write_mesh("arm", [((-0.07, -0.55, -0.07), (0.07, 0.05, 0.07))], "Arm: pivot at the shoulder"),
        "leg": write_mesh("leg", [((-0.08, -0.85, -0.08), (0.08, 0.0, 0.08))], "Leg: pivot at the hip"),
        "sword": write_mesh("sword", [((-0.12, -0.02, 0.08), (0.12, 0.02, 0.11)),
                                      ((-0.03, -0.015, -0.1), (0.03, 0.015, 0.85))], "Sword: grip in the hand, blade forward"),
        "shield": write_mesh("shield", None, "Shield strapped to the forearm: face, then boss",
                             groups=[[((-0.25, -0.32, 0.0), (0.25, 0.32, 0.05))], [((-0.07, -0.07, 0.05), (0.07, 0.07, 0.09))]]),
        "tower_shield": write_mesh("tower_shield", None, "Tall shield from chin to shin: face, then rim and boss",
                                   groups=[[((-0.3, -0.55, 0.0), (0.3, 0.5, 0.05))],
                                           [((-0.32, 0.5, -0.01), (0.32, 0.56, 0.06)), ((-0.32, -0.61, -0.01), (0.32, -0.55, 0.06)),
                                            ((-0.08, -0.1, 0.05), (0.08, 0.06, 0.1))]]),
        "mace": write_mesh("mace", [((-0.025, -0.025, -0.08), (0.025, 0.025, 0.5)),
                                    ((-0.08, -0.08, 0.45), (0.08, 0.08, 0.65))], "Mace: short haft, heavy head"),
        "spear": write_mesh("spear", None, "Spear held under the arm: shaft, then the leaf-shaped head",
                            groups=[[((-0.025, -0.025, -0.9), (0.025, 0.025, 1.7))],
                                    [((-0.06, -0.015, 1.7), (0.06, 0.015, 2.0)), ((-0.035, -0.035, 1.65), (0.035, 0.035, 1.72))]]),
        "axe": write_mesh("axe", None, "Hand axe: haft, then the bearded blade",
                          groups=[[((-0.025, -0.025, -0.08), (0.025, 0.025, 0.7))],
                                  [((-0.015, -0.05, 0.48), (0.015, 0.28, 0.68))]]),
        "maul": write_mesh("maul", None, "Two-handed maul: long haft, then a block of iron",
                           groups=[[((-0.03, -0.03, -0.35), (0.03, 0.03, 1.15))],
                                   [((-0.19, -0.14, 1.05), (0.19, 0.14, 1.38))]]),
        "bow": write_mesh("bow", [((-0.025, -0.45, -0.03), (0.025, 0.45, 0.02)),
                                  ((-0.005, -0.43, -0.12), (0.005, 0.43, -0.11))], "Bow: stave in the hand, string behind"),
        "recurve": write_mesh("recurve", [((-0.03, -0.34, -0.03), (0.03, 0.34, 0.03)),
                                          ((-0.025, 0.3, 0.03), (0.025, 0.38, 0.14)),
                                          ((-0.025, -0.38, 0.03), (0.025, -0.3, 0.14)),
                                          ((-0.005, -0.36, -0.1), (0.005, 0.36, -0.09))],
                              "Short bow whose tips curl forward, string behind"),
        "quiver": write_mesh("quiver", [((-0.07, -0.2, -0.07), (0.07, 0.25, 0.07))], "Quiver on the back"),
        "cape": write_mesh("cape", [((-0.21, -0.45, -0.03), (0.21, 0.5, 0.0))], "Cape hanging from the shoulders"),
        "arrow": write_mesh("arrow", [((-0.01, -0.01, -0.05), (0.01, 0.01, 0.7))], "The arrow on the string"),
    }


def materials():
    colours = {
        "skin": [0.87, 0.68, 0.55, 1], "tunic_blue": [0.2, 0.32, 0.72, 1], "tunic_red": [0.72, 0.18, 0.16, 1],
        "trousers": [0.3, 0.25, 0.2, 1], "metal": [0.7, 0.72, 0.76, 1], "wood": [0.5, 0.33, 0.17, 1],
        "leather": [0.42, 0.27, 0.14, 1], "shield": [0.62, 0.5, 0.2, 1], "ground": [0.36, 0.5, 0.27, 1],
        "iron": [0.22, 0.22, 0.25, 1], "gold": [0.95, 0.78, 0.25, 1], "fur": [0.35, 0.3, 0.25, 1],
        "feather": [0.95, 0.95, 0.9, 1],
        # The sides' colours, on tabards and shields: deep blue for the player, near-black red for the enemy,
        # dark enough to stand out on the bright tunics of the kinds.
        "side_player": [0.1, 0.17, 0.55, 1], "side_enemy": [0.22, 0.04, 0.04, 1],
    }
    out = {}
    for name, colour in colours.items():
        material = {"shader": "litFlat" if name != "ground" else "lit", "color": colour}
        if name != "ground":
            material["cullBackFaces"] = True  # the parts are closed boxes
        write_json(f"{MATERIALS}/{name}.json", material)
        out[name] = f"{MATERIALS}/{name}.json"
    return out


# --- Clips.

def rot(path, keys):
    return {"path": path, "property": "rotation", "keys": [[t, x, y, z] for t, (x, y, z) in keys]}


def pos(path, keys, interpolation=None):
    c = {"path": path, "property": "position", "keys": [[t, x, y, z] for t, (x, y, z) in keys]}
    if interpolation:
        c["interpolation"] = interpolation
    return c


def swing(path, t_len, a, b, side=0.0):
    """A limb swinging from a to b and back over one pass (degrees about x)."""
    return rot(path, [(0, (a, 0, side)), (t_len / 2, (b, 0, side)), (t_len, (a, 0, side))])


def clip(name, length, curves, wrap="loop"):
    return {"clip": {"name": name, "length": length, "wrapMode": wrap, "curves": curves}}


HIP_Y = 0.9


def clips():
    c = {}
    run = 0.8
    c["running"] = clip("Running", run, [
        swing("Hips/LegL", run, -35, 35), swing("Hips/LegR", run, 35, -35),
        swing("Hips/Torso/ArmL", run, 30, -30, -4), swing("Hips/Torso/ArmR", run, -25, 25, 4),
        pos("Hips", [(0, (0, HIP_Y, 0)), (run / 4, (0, HIP_Y + 0.05, 0)), (run / 2, (0, HIP_Y, 0)),
                     (3 * run / 4, (0, HIP_Y + 0.05, 0)), (run, (0, HIP_Y, 0))]),
        rot("Hips/Torso", [(0, (8, 0, 0))]),
    ])
    c["soldier_attacking"] = clip("Attacking", 1.0, [
        # Raise the sword over the shoulder, cut down across the body, recover.
        rot("Hips/Torso/ArmR", [(0, (-30, 0, 5)), (0.4, (-165, 0, 10)), (0.55, (-40, -20, 0)), (0.7, (-20, -25, 0)),
                                (1.0, (-30, 0, 5))]),
        rot("Hips/Torso", [(0, (5, 0, 0)), (0.4, (0, -25, 0)), (0.55, (15, 25, 0)), (1.0, (5, 0, 0))]),
        rot("Hips/Torso/ArmL", [(0, (-60, 20, -10))]),
        rot("Hips/LegL", [(0, (-20, 0, 0))]), rot("Hips/LegR", [(0, (15, 0, 0))]),
        pos("Hips", [(0, (0, HIP_Y - 0.04, 0)), (0.55, (0, HIP_Y - 0.08, 0.05)), (1.0, (0, HIP_Y - 0.04, 0))]),
    ])
    shoulder_r = (0.3, 0.5, 0.0)
    c["archer_attacking"] = clip("Attacking", 1.2, [
        # Bow arm up and forward; the string hand takes an arrow, draws back past the cheek, lets go at 0.95.
        rot("Hips/Torso/ArmL", [(0, (-60, 0, 0)), (0.25, (-88, 0, 0)), (1.2, (-88, 0, 0))]),
        rot("Hips/Torso/ArmR", [(0, (-30, 0, 0)), (0.25, (-88, 0, 0)), (0.9, (-95, -35, 0)),
                                (0.95, (-70, 10, 0)), (1.2, (-30, 0, 0))]),
        pos("Hips/Torso/ArmR", [(0, shoulder_r), (0.25, shoulder_r), (0.9, (0.3, 0.5, -0.22)),
                                (0.95, shoulder_r), (1.2, shoulder_r)]),
        rot("Hips/Torso", [(0, (0, 0, 0)), (0.25, (0, -30, 0)), (0.95, (0, -30, 0)), (1.2, (0, 0, 0))]),
        rot("Hips/LegL", [(0, (-15, 0, 0))]), rot("Hips/LegR", [(0, (12, 0, 0))]),
    ])
    shoulder_r = (0.3, 0.5, 0.0)
    c["spear_attacking"] = clip("Attacking", 0.9, [
        # The spear is held leaning forward; the arm drops back to level it at the foe, drives it forward
        # from the shoulder with a step, and lifts it again.
        rot("Hips/Torso/ArmR", [(0, (-20, 0, 5)), (0.3, (32, 0, 6)), (0.7, (30, 0, 6)), (0.9, (-20, 0, 5))]),
        pos("Hips/Torso/ArmR", [(0, shoulder_r), (0.3, (0.3, 0.5, -0.22)), (0.48, (0.3, 0.52, 0.38)),
                                (0.7, (0.3, 0.5, 0.3)), (0.9, shoulder_r)]),
        rot("Hips/Torso/ArmL", [(0, (-50, -15, -8)), (0.48, (-70, -25, -8)), (0.9, (-50, -15, -8))]),
        rot("Hips/Torso", [(0, (4, 0, 0)), (0.3, (0, 18, 0)), (0.48, (14, -16, 0)), (0.9, (4, 0, 0))]),
        rot("Hips/LegL", [(0, (-18, 0, 0)), (0.48, (-32, 0, 0)), (0.9, (-18, 0, 0))]),
        rot("Hips/LegR", [(0, (14, 0, 0)), (0.48, (24, 0, 0)), (0.9, (14, 0, 0))]),
        pos("Hips", [(0, (0, HIP_Y - 0.04, 0)), (0.48, (0, HIP_Y - 0.1, 0.12)), (0.9, (0, HIP_Y - 0.04, 0))]),
    ])
    c["brute_attacking"] = clip("Attacking", 1.3, [
        # Heave the maul over the head with both hands, bring it down on the ground in front, lift it again.
        rot("Hips/Torso/ArmR", [(0, (-40, 0, 0)), (0.6, (-175, 0, 0)), (0.8, (-35, 0, 0)), (1.0, (-30, 0, 0)),
                                (1.3, (-40, 0, 0))]),
        rot("Hips/Torso/ArmL", [(0, (-45, 15, 0)), (0.6, (-170, 15, 0)), (0.8, (-40, 20, 0)), (1.0, (-35, 20, 0)),
                                (1.3, (-45, 15, 0))]),
        rot("Hips/Torso", [(0, (5, 0, 0)), (0.6, (-12, 0, 0)), (0.8, (30, 0, 0)), (1.0, (28, 0, 0)), (1.3, (5, 0, 0))]),
        rot("Hips/LegL", [(0, (-22, 0, -4))]), rot("Hips/LegR", [(0, (18, 0, 4))]),
        pos("Hips", [(0, (0, HIP_Y - 0.05, 0)), (0.6, (0, HIP_Y, -0.05)), (0.8, (0, HIP_Y - 0.16, 0.08)),
                     (1.3, (0, HIP_Y - 0.05, 0))]),
    ])
    c["idle"] = clip("idle", 2.0, [
        pos("Hips", [(0, (0, HIP_Y, 0)), (1.0, (0, HIP_Y - 0.015, 0)), (2.0, (0, HIP_Y, 0))]),
        rot("Hips/Torso", [(0, (0, 0, 0)), (1.0, (3, 0, 0)), (2.0, (0, 0, 0))]),
        rot("Hips/Torso/ArmL", [(0, (-20, 0, -6)), (1.0, (-24, 0, -6)), (2.0, (-20, 0, -6))]),
        rot("Hips/Torso/ArmR", [(0, (-12, 0, 6)), (1.0, (-16, 0, 6)), (2.0, (-12, 0, 6))]),
        rot("Hips/LegL", [(0, (0, 0, 0))]), rot("Hips/LegR", [(0, (0, 0, 0))]),
    ])
    c["death"] = clip("death", 1.2, [
        # Knees give, the body tips forward and lies flat; the head drops with a jolt (a stepped key).
        pos("Hips", [(0, (0, HIP_Y, 0)), (0.5, (0, 0.6, 0.1)), (0.9, (0, 0.16, 0.3)), (1.2, (0, 0.14, 0.3))]),
        rot("Hips", [(0, (0, 0, 0)), (0.5, (25, 0, 0)), (0.9, (86, 0, 4)), (1.2, (88, 0, 4))]),
        rot("Hips/LegL", [(0, (0, 0, 0)), (0.5, (-40, 0, 0)), (0.9, (-5, 0, 3)), (1.2, (0, 0, 3))]),
        rot("Hips/LegR", [(0, (0, 0, 0)), (0.5, (-30, 0, 0)), (0.9, (-3, 0, -3)), (1.2, (0, 0, -3))]),
        rot("Hips/Torso/ArmL", [(0, (-20, 0, 0)), (0.7, (-150, 0, -20)), (1.2, (-170, 0, -30))]),
        rot("Hips/Torso/ArmR", [(0, (-20, 0, 0)), (0.7, (-140, 0, 20)), (1.2, (-165, 0, 35))]),
        {"path": "Hips/Torso/Head", "property": "rotation", "interpolation": "stepped",
         "keys": [[0, 0, 0, 0], [0.9, 20, 30, 0], [1.2, 20, 30, 0]]},
    ], wrap="once")
    for key, doc in c.items():
        write_json(f"{CLIPS}/{key}.json", doc)
    return {k: f"{CLIPS}/{k}.json" for k in c}


# --- Templates.

def part(name, mesh, material, position, children=(), active=True, rotation=None):
    """`material`: one material path, or a list with one per material slot of the mesh."""
    materials = material if isinstance(material, list) else [material]
    o = {"name": name, "position": list(position),
         "components": [{"type": "MeshRenderer", "mesh": "file", "meshFile": mesh, "materials": materials}]}
    if rotation:
        o["rotation"] = list(rotation)
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


HAND = (0, -0.5, 0.02)


def figure(name, m, mat, clip_files, tunic, side, head_gear, left=(), right=(), back=(), attacking="soldier_attacking",
           torso="torso"):
    """A figure of one kind. Kinds differ in what they wear and hold (and the big ones in build); the
    tunic is the kind's colour, the tabard the side's."""
    broad = torso == "torso_broad"
    shoulder, neck = (0.38, 0.58) if broad else (0.3, 0.55)
    torso_children = [
        part("Head", m["head"], mat["skin"], (0, neck, 0), [head_gear]),
        part("ArmL", m["arm"], mat[tunic], (-shoulder, 0.5, 0), list(left)),
        part("ArmR", m["arm"], mat[tunic], (shoulder, 0.5, 0), list(right)),
    ] + list(back)
    hips = part("Hips", m["hips"], mat["trousers"], (0, HIP_Y, 0), [
        part("Torso", m[torso], [mat[tunic], mat[side]], (0, 0.08, 0), torso_children),
        part("LegL", m["leg"], mat["trousers"], (-0.11, -0.05, 0)),
        part("LegR", m["leg"], mat["trousers"], (0.11, -0.05, 0)),
    ])
    clips_list = [{"file": clip_files["running"]}, {"file": clip_files[attacking]}, {"file": clip_files["idle"]},
                  {"file": clip_files["death"]}]
    return {"object": {"name": name, "components": [
        {"type": "Animation", "clip": "idle", "clips": clips_list}], "children": [hips]}}


def bow_hands(m, mat, bow_mesh, bow_material):
    left = [part("Bow", m[bow_mesh], mat[bow_material], HAND, rotation=(90, 0, 0))]
    right = [part("BowArrow", m["arrow"], mat["wood"], (0, -0.5, 0.05), active=False)]
    return left, right


def templates(m, mat, clip_files):
    kinds = {}
    # The player's four: sword and round shield; spear; tower shield and mace; bow.
    kinds["soldier"] = figure(
        "Soldier", m, mat, clip_files, "tunic_blue", "side_player", part("Helmet", m["helmet"], mat["metal"], (0, 0, 0)),
        left=[part("Shield", m["shield"], [mat["side_player"], mat["gold"]], (-0.06, -0.38, 0.08))],
        right=[part("Sword", m["sword"], mat["metal"], HAND)])
    kinds["spearman"] = figure(
        "Spearman", m, mat, clip_files, "tunic_blue", "side_player",
        part("Helmet", m["kettle_hat"], mat["metal"], (0, 0, 0)),
        right=[part("Spear", m["spear"], [mat["wood"], mat["metal"]], HAND, rotation=(-50, 0, 0))],
        attacking="spear_attacking")
    kinds["shieldbearer"] = figure(
        "Shieldbearer", m, mat, clip_files, "tunic_blue", "side_player",
        part("Helmet", m["great_helm"], mat["metal"], (0, 0, 0)),
        left=[part("Shield", m["tower_shield"], [mat["side_player"], mat["gold"]], (-0.04, -0.3, 0.1))],
        right=[part("Mace", m["mace"], mat["iron"], HAND)])
    left, right = bow_hands(m, mat, "bow", "wood")
    kinds["archer"] = figure(
        "Archer", m, mat, clip_files, "tunic_red", "side_player", part("Hood", m["hood"], mat["leather"], (0, 0, 0)),
        left=left, right=right, back=[part("Quiver", m["quiver"], mat["leather"], (0.1, 0.3, -0.2))],
        attacking="archer_attacking")
    # The enemy's three: two axes and horns; a big man with a maul; a short bow, cape and feather.
    kinds["raider"] = figure(
        "Raider", m, mat, clip_files, "tunic_red", "side_enemy",
        part("Helmet", m["horned_helmet"], mat["iron"], (0, 0, 0)),
        left=[part("AxeL", m["axe"], [mat["wood"], mat["metal"]], HAND)],
        right=[part("Axe", m["axe"], [mat["wood"], mat["metal"]], HAND)])
    kinds["brute"] = figure(
        "Brute", m, mat, clip_files, "tunic_red", "side_enemy", part("Helmet", m["spiked_cap"], mat["iron"], (0, 0, 0)),
        right=[part("Maul", m["maul"], [mat["wood"], mat["iron"]], HAND, rotation=(-20, 0, 0))],
        attacking="brute_attacking", torso="torso_broad")
    left, right = bow_hands(m, mat, "recurve", "leather")
    kinds["skirmisher"] = figure(
        "Skirmisher", m, mat, clip_files, "tunic_red", "side_enemy",
        part("Cap", m["feather_cap"], [mat["fur"], mat["feather"]], (0, 0, 0)),
        left=left, right=right, back=[part("Cape", m["cape"], mat["fur"], (0, 0.52, -0.16))],
        attacking="archer_attacking")
    for key, doc in kinds.items():
        write_json(f"templates/figures/{key}.json", doc)
    # The same figures driven by an animator: its bool "Attacking" moves between running and striking.
    for name in ("soldier", "archer"):
        animated = json.loads(json.dumps(kinds[name]))
        clips_list = animated["object"]["components"][0]["clips"]
        animated["object"]["components"] = [{
            "type": "Animator", "parameters": ["Attacking"], "defaultState": "Running", "clips": clips_list,
            "states": [{"name": "Running", "clip": "Running"}, {"name": "Attacking", "clip": "Attacking"}],
            "transitions": [
                {"from": "Running", "to": "Attacking", "parameter": "Attacking", "value": True, "duration": 0.2},
                {"from": "Attacking", "to": "Running", "parameter": "Attacking", "value": False, "duration": 0.2}]}]
        write_json(f"templates/figures/{name}_animator.json", animated)


# --- The stress scene.

def stress_scene(mat):
    columns, rows, spacing = 40, 50, 1.1
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 18, -46], "rotation": [29, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 200,
                         "backgroundColor": [0.55, 0.7, 0.85, 1]}]},
        {"name": "Sun", "rotation": [50, 30, 0],
         "components": [{"type": "Light", "lightType": "directional", "intensity": 1.1}]},
        {"name": "Ground", "scale": [14, 1, 14],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materials": [mat["ground"]]}]},
    ]
    figures = []
    for i in range(columns * rows):
        col, row = i % columns, i // columns
        x = (col - (columns - 1) / 2) * spacing
        z = (row - (rows - 1) / 2) * spacing
        archer = col % 3 == 2
        walking = row % 2 == 0
        figures.append({"template": "templates/figures/archer.json" if archer else "templates/figures/soldier.json",
                        "name": f"Figure {i}", "position": [round(x, 3), 0, round(z, 3)],
                        "rotation": [0, 90 if walking else 150, 0],
                        "components": [{"type": "Animation", "clip": "Running" if walking else "Attacking"}]})
    objects.append({"name": "Figures", "children": figures})
    write_json("scenes/figure_stress.json", {"objects": objects}, compact=True)


def main():
    m = meshes()
    mat = materials()
    clip_files = clips()
    templates(m, mat, clip_files)
    stress_scene(mat)


if __name__ == "__main__":
    main()
