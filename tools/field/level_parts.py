"""Pieces of level data shared by the generators of the field battle and the two-player battle: files
under assets/, renderers, interface rectangles, texts, images, buttons and their calls."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def write_json(path, doc, ensure_ascii=True):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=ensure_ascii)
        f.write("\n")


def material_in(folder, name, color, shader="lit", ensure_ascii=True, **extra):
    doc = {"shader": shader, "color": color}
    doc.update(extra)
    write_json(f"{folder}/{name}.json", doc, ensure_ascii)
    return f"{folder}/{name}.json"


def renderer(mesh, mat, **extra):
    c = {"type": "MeshRenderer", "mesh": mesh, "materials": [mat]}
    c.update(extra)
    return c


def rect(anchor, pos, size, pivot=None):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot or anchor,
            "anchoredPosition": pos, "sizeDelta": size}


def full(inset=(0, 0)):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": list(inset)}


def text(t, size=22, color=(1, 1, 1, 1), align="middleCenter", bold=True):
    c = {"type": "Text", "text": t, "fontSize": size, "color": list(color), "alignment": align}
    if bold:
        c["fontStyle"] = "bold"
    return c


def image(color, **extra):
    c = {"type": "Image", "color": list(color)}
    c.update(extra)
    return c


def call(target, component, method, **arg):
    c = {"target": target, "component": component, "method": method}
    c.update(arg)
    return c


def button(name, anchor, pos, size, color, label, calls, label_size=20, label_color=(1, 1, 1, 1)):
    b = {"type": "Button"}
    if calls:
        b["onClick"] = calls
    return {"name": name, "components": [rect(anchor, pos, size), image(color), b],
            "children": [{"name": "Label", "components": [rect([0.5, 0.5], [0, 0], size), text(label, label_size, label_color)]}]}


# --- the field's art: meshes, trees, rocks, castles ---------------------------------------------------
# Shared by the field battle and the two-player battle, so both fields look alike. Meshes are small OBJ
# files written under assets/meshes/field; every copy of a mesh with one material is one instanced draw.
import math
import random

MESHES = "meshes/field"
FIELD_MAT = "materials/field"


def write_obj(name, comment, vertices, faces):
    full_path = os.path.join(ROOT, MESHES, name)
    os.makedirs(os.path.dirname(full_path), exist_ok=True)
    with open(full_path, "w", encoding="utf-8") as f:
        f.write(f"# {comment}\n")
        for x, y, z in vertices:
            f.write(f"v {x:.4f} {y:.4f} {z:.4f}\n")
        for face in faces:
            f.write("f " + " ".join(str(i + 1) for i in face) + "\n")
    return f"{MESHES}/{name}"


def _icosphere(rng, jitter, squash=1.0):
    t = (1 + 5 ** 0.5) / 2
    vs = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
          (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    fs = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2), (10, 7, 6),
          (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10),
          (8, 6, 7), (9, 8, 1)]
    out = []
    for x, y, z in vs:
        n = math.sqrt(x * x + y * y + z * z)
        k = 0.5 * (1 + rng.uniform(-jitter, jitter)) / n
        out.append((x * k, y * k * squash, z * k))
    return out, fs


def write_field_meshes():
    """The field's own meshes: tower and pine cones, a round tree crown, two boulders."""
    rng = random.Random(7)
    sides = 8
    cone_v = [(0.5 * math.cos(2 * math.pi * i / sides), 0, 0.5 * math.sin(2 * math.pi * i / sides)) for i in range(sides)]
    cone_v += [(0, 1, 0), (0, 0, 0)]
    cone_f = [(i, sides, (i + 1) % sides) for i in range(sides)] + [((i + 1) % sides, sides + 1, i) for i in range(sides)]
    meshes = {"cone": write_obj("cone.obj", "A cone 1 across and 1 high, its base at y 0", cone_v, cone_f)}
    # A six-sided trunk, 1 across and 2 high round its centre (as the built-in cylinder, with far fewer corners).
    trunk_v = [(0.5 * math.cos(math.pi * i / 3), y, 0.5 * math.sin(math.pi * i / 3)) for y in (-1, 1) for i in range(6)]
    trunk_f = [(i, (i + 1) % 6, 6 + (i + 1) % 6, 6 + i) for i in range(6)]
    meshes["trunk"] = write_obj("trunk.obj", "A six-sided trunk, 1 across and 2 high", trunk_v, trunk_f)
    v, f = _icosphere(rng, 0.18)
    meshes["crown"] = write_obj("crown.obj", "A tree's round crown, about 1 across", v, f)
    v, f = _icosphere(rng, 0.3, 0.7)
    meshes["rock_a"] = write_obj("rock_a.obj", "A boulder, about 1 across", v, f)
    v, f = _icosphere(rng, 0.35, 0.55)
    meshes["rock_b"] = write_obj("rock_b.obj", "A flat boulder, about 1 across", v, f)
    return meshes


def field_materials(material):
    """The materials of the field's art; `material(name, color, shader, **extra)` writes one."""
    tex = "pictures/generated/field"
    return {
        "grass": material("ground", [1, 1, 1, 1], "lit", mainTexture=f"{tex}/grass.png", mainTextureScale=[4, 3]),
        "grass_player": material("ground_player", [0.92, 1, 0.92, 1], "lit", mainTexture=f"{tex}/grass.png",
                                 mainTextureScale=[3, 1.7]),
        "grass_enemy": material("ground_enemy", [1, 1, 1, 1], "lit", mainTexture=f"{tex}/dry_grass.png",
                                mainTextureScale=[3, 1.7]),
        "road": material("road", [1, 1, 1, 1], "lit", mainTexture=f"{tex}/road.png", mainTextureScale=[1, 10]),
        "road_cross": material("road_cross", [1, 1, 1, 1], "lit", mainTexture=f"{tex}/road.png", mainTextureScale=[7, 1]),
        # Beyond the field the ground is unlit (its colour has the sun's light in it): cheaper to draw, and
        # no bomb is aimed there.
        "water": material("water", [0.95, 0.95, 1, 1], "unlit", mainTexture=f"{tex}/water.png", mainTextureScale=[2, 16]),
        "bank": material("river_bank", [0.42, 0.33, 0.22, 1], "unlit"),
        "trunk": material("tree_trunk", [0.42, 0.3, 0.18, 1], "lit"),
        "pine": material("pine_needles", [0.16, 0.4, 0.22, 1], "litFlat"),
        "leaves": material("leaves", [0.3, 0.55, 0.2, 1], "litFlat"),
        "leaves_dark": material("leaves_dark", [0.22, 0.45, 0.18, 1], "litFlat"),
        "rock": material("rock", [0.55, 0.55, 0.53, 1], "litFlat"),
        "rock_dark": material("rock_dark", [0.42, 0.41, 0.4, 1], "litFlat"),
        # Castle walls are plain stone: their shape (merlons, towers, gate) reads without a picture, and a
        # software renderer pays for every textured pixel.
        "stone": material("castle_stone", [0.72, 0.7, 0.66, 1], "lit"),
        "stone_dark": material("castle_stone_dark", [0.6, 0.58, 0.55, 1], "lit"),
        "stone_burnt": material("castle_stone_burnt", [0.42, 0.39, 0.37, 1], "lit"),
        "wood": material("gate_wood", [0.35, 0.22, 0.12, 1], "lit"),
        "gate_dark": material("gate_shadow", [0.08, 0.07, 0.07, 1], "unlit"),
        "soot": material("soot", [0.05, 0.04, 0.04, 0.55], "unlitTransparent"),
        "fire": material("fire", [1, 1, 1, 1], "additive", mainTexture="pictures/generated/effects/smoke.png"),
        "smoke": material("castle_smoke", [1, 1, 1, 1], "unlitTransparent", mainTexture="pictures/generated/effects/smoke.png"),
        "pole": material("banner_pole", [0.3, 0.25, 0.2, 1], "lit"),
        "roof_player": material("roof_player", [0.16, 0.3, 0.75, 1], "litFlat"),
        "roof_enemy": material("roof_enemy", [0.7, 0.14, 0.1, 1], "litFlat"),
        "banner_player": material("banner_player", [1, 1, 1, 1], "unlit", mainTexture=f"{tex}/banner_player.png"),
        "banner_enemy": material("banner_enemy", [1, 1, 1, 1], "unlit", mainTexture=f"{tex}/banner_enemy.png"),
    }


def _part(name, mesh, mat, pos, scale, rot=None, mesh_file=None, sorting=0):
    r = {"type": "MeshRenderer", "mesh": mesh, "materials": [mat]}
    if mesh_file:
        r["meshFile"] = mesh_file
    if sorting:
        r["sortingOrder"] = sorting
    o = {"name": name, "position": [round(c, 3) for c in pos], "scale": [round(c, 3) for c in scale], "components": [r]}
    if rot:
        o["rotation"] = rot
    return o


def _smoke(name, pos, mats, rate, size, dark=0.25):
    return {"name": name, "position": pos, "components": [{
        "type": "ParticleSystem", "looping": True, "duration": 1, "rateOverTime": rate, "startLifetime": 3.2,
        "startSpeed": 1.6, "startSize": size, "endSize": size * 3, "coneAngle": 14, "gravity": -0.15,
        "startColor": [dark, dark, dark, 0.75], "endColor": [0.5, 0.5, 0.5, 0.0], "maxParticles": int(rate * 4) + 2,
        "material": mats["smoke"]}]}


def _fire(name, pos, mats, rate=14, size=0.9):
    return {"name": name, "position": pos, "components": [{
        "type": "ParticleSystem", "looping": True, "duration": 1, "rateOverTime": rate, "startLifetime": 0.7,
        "startSpeed": 1.8, "startSize": size, "endSize": size * 0.3, "coneAngle": 18, "shapeRadius": 0.5,
        "startColor": [1, 0.65, 0.2, 0.9], "endColor": [0.9, 0.15, 0.05, 0.0], "maxParticles": int(rate) + 4,
        "material": mats["fire"]}]}


def _rubble(rng, mats, meshes, count, spread, name="Rubble", centre=(0, 0), size=(0.4, 0.9)):
    parts = []
    for i in range(count):
        x = centre[0] + rng.uniform(-spread[0], spread[0])
        z = centre[1] + rng.uniform(-spread[1], spread[1])
        s = rng.uniform(*size)
        parts.append(_part(f"{name} {i + 1}", "file", mats["rock_dark" if i % 2 else "stone_burnt"], [x, s * 0.25, z],
                           [s, s, s], [0, rng.uniform(0, 360), 0], meshes["rock_a" if i % 3 else "rock_b"]))
    return parts


# A castle's plan (local units; its gate faces +z): walls round a yard 6.4 wide and 5.2 deep, a tower at
# each corner and the keep at the back. The site's footprint, cut from the navigation mesh, is 8 by 6.
CASTLE_FOOTPRINT = [8.0, 6.0, 6.0]


def _castle_stage(stage, side, mats, meshes, rng):
    """The standing castle at a stage of damage: 0 intact, 1 battered, 2 burning."""
    roof, banner = mats[f"roof_{side}"], mats[f"banner_{side}"]
    stone = mats["stone"] if stage < 2 else mats["stone_burnt"]
    towers = mats["stone_dark"] if stage < 2 else mats["stone_burnt"]
    parts = []
    h = 2.8
    # Curtain walls: the front in two pieces beside the gate, the lintel over it, back and sides whole.
    for nm, x0, x1, z in [("Front wall L", -3.1, -1.1, 2.6), ("Front wall R", 1.1, 3.1, 2.6), ("Back wall", -3.1, 3.1, -2.6)]:
        parts.append(_part(nm, "cube", stone, [(x0 + x1) / 2, h / 2, z], [x1 - x0, h, 0.7]))
    for nm, x in [("West wall", -3.2), ("East wall", 3.2)]:
        parts.append(_part(nm, "cube", stone, [x, h / 2, 0], [0.7, h, 5.2]))
    if stage < 2:
        parts.append(_part("Lintel", "cube", stone, [0, 2.4, 2.6], [2.2, 0.8, 0.7]))
    parts.append(_part("Gate", "cube", mats["wood"] if stage < 2 else mats["gate_dark"], [0, 1.0, 2.72], [2.2, 2.0, 0.5]))
    # Merlons along the wall tops; a battered castle has lost some.
    m = 0
    for x0, x1, z in [(-3.1, -1.1, 2.6), (1.1, 3.1, 2.6), (-3.1, 3.1, -2.6)]:
        n = int((x1 - x0) / 0.9) + 1
        for i in range(n):
            m += 1
            if stage >= 1 and m % (4 - stage) == 0:
                continue
            parts.append(_part(f"Merlon {m}", "cube", stone, [x0 + (x1 - x0) * i / max(n - 1, 1), h + 0.25, z], [0.45, 0.5, 0.72]))
    for x in (-3.2, 3.2):
        for i in range(5):
            m += 1
            if stage >= 1 and m % (4 - stage) == 0:
                continue
            parts.append(_part(f"Merlon {m}", "cube", stone, [x, h + 0.25, -1.8 + 0.9 * i], [0.72, 0.5, 0.45]))
    # Corner towers with their cone roofs in the side's colour; damage takes the front ones' tops off.
    for i, (x, z) in enumerate([(-3.3, 2.7), (3.3, 2.7), (-3.3, -2.7), (3.3, -2.7)]):
        broken = (stage == 1 and i == 0) or (stage == 2 and i in (0, 1, 3))
        th = 4.4 if not broken else 3.0 - 0.4 * (i % 2)
        parts.append(_part(f"Tower {i + 1}", "cylinder", towers, [x, th / 2, z], [1.9, th / 2, 1.9]))
        if broken:
            parts.append(_part(f"Tower {i + 1} jag", "cube", stone, [x + 0.35, th + 0.35, z], [0.6, 0.7, 0.6], [0, 30 * i, 0]))
        else:
            parts.append(_part(f"Tower {i + 1} roof", "file", roof, [x, th, z], [2.4, 2.0, 2.4], mesh_file=meshes["cone"]))
    # The keep at the back with the side's banner over it.
    kh = 5.2 if stage < 2 else 3.9
    parts.append(_part("Keep", "cube", towers, [0, kh / 2, -1.0], [3.2, kh, 2.6]))
    for i, (x, z) in enumerate([(-1.35, 0.05), (0, 0.05), (1.35, 0.05), (-1.35, -2.05), (1.35, -2.05)]):
        if stage == 2 and i % 2:
            continue
        parts.append(_part(f"Keep merlon {i + 1}", "cube", stone, [x, kh + 0.25, z], [0.5, 0.5, 0.5]))
    flag = [1.6, 1.0, 1] if stage < 2 else [1.0, 0.6, 1]
    parts.append(_part("Banner pole", "cube", mats["pole"], [0, kh + 1.4, -1.0], [0.12, 2.8, 0.12]))
    parts.append(_part("Banner", "quad", banner, [flag[0] / 2 + 0.06, kh + 2.8 - flag[1] / 2, -1.0], flag))
    # Hangings either side of the gate.
    for i, x in enumerate((-2.1, 2.1)):
        if stage == 2 and i == 0:
            continue
        parts.append(_part(f"Hanging {i + 1}", "quad", banner, [x, 1.7, 2.98], [0.9, 1.4, 1], [0, 180, 0]))
    if stage >= 1:
        # Soot on the walls, stones at their feet, smoke from the broken towers; a burning castle has fire.
        for i, (x, y, z, w) in enumerate([(-2.2, 1.4, 2.97, 1.3), (2.4, 2.0, 2.97, 1.0), (-3.57, 1.2, 1.0, 1.4)][:stage + 1]):
            rot = [0, 90, 0] if abs(x) > 3.5 else [0, 180, 0]
            parts.append(_part(f"Soot {i + 1}", "quad", mats["soot"], [x, y, z], [w, w * 0.8, 1], rot, sorting=1))
        parts += _rubble(rng, mats, meshes, 3 + 3 * stage, (3.5, 0.6), centre=(0, 3.5))
        parts.append(_smoke("Smoke", [-3.3, 3.3, 2.7], mats, 3 + 2 * stage, 1.0))
    if stage >= 2:
        parts.append(_smoke("Smoke 2", [0.6, kh + 0.3, -1.0], mats, 5, 1.3, 0.15))
        parts.append(_fire("Fire", [-3.3, 3.0, 2.7], mats))
        parts.append(_fire("Fire 2", [3.3, 2.6, 2.7], mats, 10, 0.7))
    return parts


def _castle_ruins(side, mats, meshes, rng):
    parts = []
    for i, (x, z, w, d, hh) in enumerate([(-2.1, 2.6, 2.0, 0.7, 1.1), (2.0, 2.6, 2.2, 0.7, 0.7), (0, -2.6, 6.2, 0.7, 1.4),
                                          (-3.2, 0, 0.7, 5.2, 0.9), (3.2, -0.5, 0.7, 4.2, 1.3), (0, -1.0, 3.2, 2.6, 1.6)]):
        parts.append(_part(f"Wall stub {i + 1}", "cube", mats["stone_burnt"], [x, hh / 2, z], [w, hh, d]))
    for i, (x, z) in enumerate([(-3.3, 2.7), (3.3, 2.7), (-3.3, -2.7), (3.3, -2.7)]):
        th = 0.8 + 0.5 * (i % 3)
        parts.append(_part(f"Tower stump {i + 1}", "cylinder", mats["stone_burnt"], [x, th / 2, z], [1.9, th / 2, 1.9]))
    parts += _rubble(rng, mats, meshes, 14, (4.0, 3.2), "Rubble", size=(0.5, 1.2))
    parts.append(_part("Fallen banner", "quad", mats[f"banner_{side}"], [1.2, 0.08, 3.6], [1.6, 1.0, 1], [90, 20, 0]))
    parts.append(_part("Scorch", "disc", mats["soot"], [0, 0.04, 0], [9, 7.5, 1], [90, 0, 0], sorting=1))
    parts.append(_smoke("Smoke", [-1.0, 1.2, -0.5], mats, 3, 1.2, 0.2))
    parts.append(_smoke("Smoke 2", [2.4, 0.8, 1.5], mats, 2, 0.9, 0.3))
    return parts


def castle_site(name, castle_name, tag, pos, yaw, side, mats, meshes, lives, size, seed, castle_components=None,
                castle_children=()):
    """A castle and its site. The site stays when the castle falls: its footprint blocks the navigation
    mesh and its ruins show. The castle itself (tag, lives, size) is the site's child at its centre."""
    rng = random.Random(seed)
    stages = [{"name": nm, "active": i == 0, "children": _castle_stage(i, side, mats, meshes, rng)}
              for i, nm in enumerate(["Intact", "Battered", "Burning"])]
    ruins = {"name": "Ruins", "active": False, "children": _castle_ruins(side, mats, meshes, rng)}
    castle = {"name": castle_name, "tag": tag, "components": castle_components or [{"type": "Castle", "lives": lives, "size": size}],
              "children": list(castle_children)}
    looks = {"type": "CastleLooks", "castle": f"{name}/{castle_name}", "stages": [f"{name}/{s['name']}" for s in stages],
             "thresholds": [0.66, 0.33], "ruins": f"{name}/Ruins"}
    return {"name": name, "position": pos, "rotation": [0, yaw, 0], "components": [
        {"type": "BoxCollider", "size": CASTLE_FOOTPRINT, "center": [0, CASTLE_FOOTPRINT[1] / 2, 0]},
        {"type": "NavMeshSource", "kind": "obstacle"}, looks], "children": [castle] + stages + [ruins]}


def tree(name, pos, kind, scale, yaw, mats, meshes):
    """A pine (stacked cones) or a leafy tree (a round crown); its trunk's collider cuts the navigation mesh."""
    if kind == "pine":
        kids = [_part("Trunk", "file", mats["trunk"], [0, 0.6, 0], [0.35, 0.6, 0.35], mesh_file=meshes["trunk"]),
                _part("Needles low", "file", mats["pine"], [0, 0.9, 0], [2.2, 2.2, 2.2], mesh_file=meshes["cone"]),
                _part("Needles high", "file", mats["pine"], [0, 2.2, 0], [1.6, 1.9, 1.6], mesh_file=meshes["cone"])]
    else:
        leaves = mats["leaves" if kind == "oak" else "leaves_dark"]
        kids = [_part("Trunk", "file", mats["trunk"], [0, 0.9, 0], [0.4, 0.9, 0.4], mesh_file=meshes["trunk"]),
                _part("Crown", "file", leaves, [0, 2.5, 0], [2.4, 2.1, 2.4], mesh_file=meshes["crown"])]
    return {"name": name, "position": pos, "rotation": [0, yaw, 0], "scale": [scale] * 3, "components": [
        {"type": "CapsuleCollider", "radius": 0.45, "height": 3.0, "center": [0, 1.2, 0]},
        {"type": "NavMeshSource", "kind": "obstacle"}], "children": kids}


def rock(name, pos, scale, yaw, mats, meshes, flat=False):
    """A boulder: its sphere collider cuts the navigation mesh."""
    mesh = meshes["rock_b" if flat else "rock_a"]
    return {"name": name, "position": pos, "rotation": [0, yaw, 0], "components": [
        {"type": "SphereCollider", "radius": 0.5 * scale, "center": [0, 0.1 * scale, 0]},
        {"type": "NavMeshSource", "kind": "obstacle"}], "children": [
        _part("Stone", "file", mats["rock_dark" if flat else "rock"], [0, 0.15 * scale, 0], [scale * 1.1, scale, scale * 1.1],
              mesh_file=mesh)]}
