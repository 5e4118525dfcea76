#!/usr/bin/env python3
"""Writes the two-player battle's level data: the networked soldier, arrow and effect templates, the
player template (deployment manager, match logic, its "Camera" and its two castles), the interface
templates, and the scenes "Multiplayer demo", "Multiplayer quick" (the same match with weak castles,
for the tests) and "levelselect" (back to the title screen).

    python3 tools/network/make_multiplayer_scene.py

The field runs along x: player 1 (the host) stands left of x = 0, player 2 right of it. Each player's
camera looks along z with its own castles on the left of the screen. Run tools/field/make_field_scene.py
first: the soldiers wear the field battle's figures and materials, and the settings menu is the field
battle's (in its multiplayer form, which never pauses the match).
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "field"))
from level_parts import ROOT, button, call, image, material_in, rect, renderer, text  # noqa: E402
from level_parts import full as stretch  # noqa: E402
from level_parts import write_json as write_json_file  # noqa: E402

# Warnings and the result wait unseen in the scene until a match's player takes them over.
UNSEEN = {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}

MAT = "materials/field"
NMAT = "materials/network"
TPL = "templates/network"
FTPL = "templates/field"


def write_json(path, doc):
    write_json_file(path, doc, ensure_ascii=False)


def read_json(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return json.load(f)


def material(name, color, shader="lit"):
    return material_in(NMAT, name, color, shader, ensure_ascii=False)


mats = {
    "ground": f"{MAT}/ground.json",
    # Each half leans towards its side's colour: player 1 red, player 2 blue.
    "half_left": material("ground_left", [0.5, 0.34, 0.3, 1]),
    "half_right": material("ground_right", [0.3, 0.36, 0.5, 1]),
    "centre": material("centre_line", [0.95, 0.95, 0.9, 1], "unlit"),
    "stone": material("castle_stone", [0.62, 0.6, 0.56, 1]),
    "roof": material("castle_roof", [0.3, 0.28, 0.26, 1]),
    "flag": material("flag_cloth", [1, 1, 1, 1]),
    "pole": f"{MAT}/dark_iron.json",
    "bar_back": f"{MAT}/bar_back.json",
    "bar_fill": material("bar_fill", [1, 1, 1, 1], "unlit"),
    "side_mark": material("side_mark", [1, 1, 1, 0.7], "unlitTransparent"),
    # The field's soldiers wear the player's side colour on tabard and shield; here both sides wear the same
    # kinds, so those parts go neutral and the side shows on the disc underfoot and the health bar.
    "tabard": material_in(NMAT, "tabard", [0.5, 0.48, 0.44, 1], "litFlat", ensure_ascii=False, cullBackFaces=True),
}

# --- networked soldiers: the field battle's soldiers, made networked ------------------------------------
UNITS = [("Swordsman", 20, "Swordsman"), ("Spearman", 30, "Spearman"), ("Paladin", 50, "Paladin"),
         ("Bowman", 35, "Bowman")]


def neutral_side(node):
    for c in node.get("components", []):
        if "materials" in c:
            c["materials"] = [mats["tabard"] if m == "materials/figures/side_player.json" else m for m in c["materials"]]
    for child in node.get("children", []):
        neutral_side(child)


def networked_soldier(name):
    doc = read_json(f"{FTPL}/{name}.json")
    neutral_side(doc["object"])
    obj = doc["object"]
    obj["name"] = name
    obj["tag"] = "Untagged"
    comps = []
    for c in obj["components"]:
        if c["type"] == "Character":
            comps.append({"type": "CharacterMultiplayer", "lives": c["lives"], "damage": c["damage"],
                          "minAttackDistance": c["minAttackDistance"],
                          "castleStoppingDistance": c["castleStoppingDistance"],
                          "dieParticles": f"{TPL}/DieEffect.json", "unitType": name,
                          "healthBarFill": f"{name}/Health/Healthbar/Fill", "sideMark": f"{name}/Side mark"})
        elif c["type"] == "archer":
            comps.append({"type": "ArcherMultiplayer", "arrow": f"{TPL}/Arrow.json",
                          "arrowSpawner": f"{name}/Arrow spawner", "animationArrow": c["animationArrow"]})
        else:
            comps.append(c)
    # Soldiers of both sides are hit by arrows.
    if not any(c["type"] == "CapsuleCollider" for c in comps):
        comps.append({"type": "CapsuleCollider", "radius": 0.25, "height": 1.3, "center": [0, 1.2, 0]})
    obj["components"] = [{"type": "NetworkIdentity"}, {"type": "NetworkTransform"}] + comps
    # Coloured for the soldier's side when it is tagged (both sides wear the same kinds).
    obj["children"].append({"name": "Side mark", "position": [0, 0.04, 0], "rotation": [90, 0, 0], "scale": [1.1, 1.1, 1],
                            "components": [renderer("disc", mats["side_mark"], sortingOrder=1)]})
    # This battle has no minimap.
    obj["children"] = [c for c in obj["children"] if c["name"] != "Minimap mark"]
    for child in obj["children"]:
        if child["name"] == "Health":
            child["active"] = True
            for bar in child["children"]:
                if bar["name"] == "Healthbar":
                    for fill in bar["children"]:
                        fill["components"] = [renderer("quad", mats["bar_fill"], sortingOrder=2)]
    write_json(f"{TPL}/{name}.json", doc)


for name, _, _ in UNITS:
    networked_soldier(name)

arrow = read_json(f"{FTPL}/Arrow.json")
arrow["object"]["components"] = [{"type": "NetworkIdentity"}, {"type": "NetworkTransform"}] + arrow["object"]["components"] + [
    {"type": "DestroyDelayed", "destroyTime": 4}]
write_json(f"{TPL}/Arrow.json", arrow)
for effect in ("DieEffect", "NewUnitEffect", "BombExplosion"):
    doc = read_json(f"{FTPL}/{effect}.json")
    doc["object"]["components"] = [{"type": "NetworkIdentity"}] + doc["object"]["components"]
    write_json(f"{TPL}/{effect}.json", doc)

# --- interface templates ------------------------------------------------------------------------------
write_json(f"{TPL}/UnitButton.json", {"object": {"name": "Unit button", "components": [
    rect([0, 0], [80, 62], [130, 96]), image([1, 1, 1, 1]), {"type": "Button"},
    {"type": "Outline", "effectColor": [1, 0.95, 0.2, 1], "effectDistance": [4, -4], "enabled": False}],
    "children": [{"name": "Label", "components": [rect([0.5, 0.5], [0, 0], [130, 96]),
                                                  text("", 15, (0.1, 0.1, 0.1, 1))]}]}})
write_json(f"{TPL}/KillNotice.json", {"object": {"name": "Kill notice", "components": [
    rect([1, 1], [-20, -64], [480, 34], [1, 1]), text("", 22, (1, 0.85, 0.3, 1), "middleRight"),
    {"type": "DestroyDelayed", "destroyTime": 3}]}})


# --- the player template --------------------------------------------------------------------------------
def castle(name, z, lives):
    return {"name": name, "position": [0, 0, z], "components": [{"type": "Castle", "lives": lives, "size": 4}], "children": [
        {"name": "Keep", "position": [0, 3, 0], "scale": [6, 6, 6], "components": [renderer("cube", mats["stone"])]},
        {"name": "Tower L", "position": [0, 4.5, -3.2], "scale": [2.4, 4.5, 2.4], "components": [renderer("cylinder", mats["stone"])]},
        {"name": "Tower R", "position": [0, 4.5, 3.2], "scale": [2.4, 4.5, 2.4], "components": [renderer("cylinder", mats["stone"])]},
        {"name": "Roof", "position": [0, 6.6, 0], "scale": [6.6, 1.2, 6.6], "components": [renderer("cube", mats["roof"])]}]}


def player_template(path, castle_lives, income=10):
    write_json(path, {"object": {"name": "GameManagerMultiplayer", "components": [
        {"type": "NetworkIdentity"},
        {"type": "CharacterManagerMultiplayer",
         "troops": [{"deployableTroops": f"{TPL}/{n}.json", "troopCosts": p} for n, p, _ in UNITS],
         "highlightSelectedButton": True, "buttonHighlight": [1, 0.95, 0.2, 1], "button": f"{TPL}/UnitButton.json",
         "rectangleStyle": {"backgroundColor": [0.4, 0.8, 1.0, 0.25]},
         "newUnitEffect": f"{TPL}/NewUnitEffect.json", "bombLoadingSpeed": 0.05, "BombRange": 12,
         "bombExplosion": f"{TPL}/BombExplosion.json", "maxGold": 200, "addGold": income, "addGoldTime": 1,
         "ownHalfOnly": True, "killLabel": f"{TPL}/KillNotice.json"},
        {"type": "GameManagerMultiplayer", "fadespeed": 1.5, "cam": "GameManagerMultiplayer/Camera"}],
        "children": [
            # Local axes: the opponent lies towards -x; the camera looks along -z from the field's edge, which
            # puts this player's castles on the left of its screen.
            {"name": "Camera", "tag": "MainCamera", "active": False, "position": [-34, 44, 58], "rotation": [38, 180, 0],
             "components": [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.5, "farClipPlane": 400,
                             "backgroundColor": [0.55, 0.72, 0.9, 1]}, {"type": "AudioListener"}]},
            castle("0", -14, castle_lives),
            castle("1", 14, castle_lives)]}})


player_template(f"{TPL}/Player.json", 1200)
player_template(f"{TPL}/PlayerQuick.json", 5, income=10)


# --- the scene ------------------------------------------------------------------------------------------
def flag(name, x, z):
    return {"name": name, "position": [x, 0, z], "children": [
        {"name": "Pole", "position": [0, 4, 0], "scale": [0.25, 8, 0.25], "components": [renderer("cylinder", mats["pole"])]},
        {"name": "Cloth", "tag": "Flag", "position": [0, 7, 1.2], "scale": [0.1, 1.6, 2.4],
         "components": [renderer("cube", mats["flag"])]}]}


def strength(side, anchor, x):
    fill_origin = "left" if side == "Left" else "right"
    return [
        {"name": f"{side} castle strength back", "components": [rect(anchor, [x, -20], [300, 26], anchor), image([0.1, 0.1, 0.12, 0.9])]},
        {"name": f"{side} castle strength bar", "components": [rect(anchor, [x, -20], [300, 26], anchor),
                                                               image([1, 1, 1, 1], fillMethod="horizontal", fillOrigin=fill_origin)]},
        {"name": f"{side} castle strength text", "components": [rect(anchor, [x, -20], [300, 26], anchor), text("0", 18)]}]


hud = {"name": "Game panel", "components": [stretch()], "children": [
    {"name": "Character buttons", "components": [rect([0, 0], [0, 0], [600, 130], [0, 0])]},
    button("Character selection button", [1, 0], [-250, 60], [130, 70], [1, 1, 1, 1], "Select", [], 20, [0.1, 0.1, 0.1, 1]),
    {"name": "Bomb button", "components": [rect([1, 0], [-100, 60], [140, 70]), image([0.25, 0.25, 0.3, 1]), {"type": "Button"}],
     "children": [{"name": "Loading bar", "components": [rect([0.5, 0], [0, 6], [126, 10], [0.5, 0]),
                                                         image([1, 0, 0, 1], fillMethod="horizontal", fillAmount=0)]},
                  {"name": "Label", "components": [rect([0.5, 0.5], [0, 6], [140, 50]), text("BOMB", 24)]}]},
    # Above the unit buttons' top edge.
    {"name": "Gold", "components": [rect([0.5, 0], [0, 160], [320, 40], [0.5, 0]), image([0, 0, 0, 0.5])], "children": [
        {"name": "Gold bar", "components": [rect([0.5, 0.5], [0, 0], [310, 30]),
                                            image([1, 0.8, 0.15, 1], fillMethod="horizontal", fillAmount=0)]},
        {"name": "Gold text", "components": [rect([0.5, 0.5], [0, 0], [310, 30]), text("0", 22, (1, 1, 1, 1))]}]},
    {"name": "gold warning", "components": [rect([0.5, 0.5], [0, 120], [520, 60]), text("Not enough gold!", 34, (1, 0.3, 0.25, 1)), UNSEEN]},
    {"name": "Unit deploy warning 1", "components": [rect([0.5, 0.5], [0, 60], [760, 60]),
                                                     text("Place soldiers on your own half (right of the line)", 28, (1, 0.4, 0.3, 1)), UNSEEN]},
    {"name": "Unit deploy warning 2", "components": [rect([0.5, 0.5], [0, 60], [760, 60]),
                                                     text("Place soldiers on your own half (left of the line)", 28, (1, 0.4, 0.3, 1)), UNSEEN]},
    {"name": "Kills list", "components": [rect([1, 1], [0, 0], [500, 300], [1, 1])]},
] + strength("Left", [0, 1], 20) + strength("Right", [1, 1], -20)}

connection = {"name": "Connection", "components": [stretch(), image([0.04, 0.05, 0.08, 0.85]), {"type": "CanvasGroup"}],
              "children": [{"name": "Waiting", "components": [rect([0.5, 0.5], [0, 0], [900, 80]),
                                                              text("Waiting for the other player…", 40, (1, 0.9, 0.5, 1))]}]}

# Raised a little so that it clears the gold bar below.
result = {"name": "Battle result", "components": [rect([0.5, 0.5], [0, 45], [620, 400]), image([0.1, 0.1, 0.12, 0.95]),
                                                  UNSEEN], "children": [
    {"name": "result title", "components": [rect([0.5, 1], [0, -30], [560, 70], [0.5, 1]), text("", 54)]},
    {"name": "Duration label", "components": [rect([0.5, 0.5], [-120, 60], [240, 40]), text("Duration", 24, align="middleLeft")]},
    {"name": "duration", "components": [rect([0.5, 0.5], [140, 60], [200, 40]), text("", 26, align="middleRight")]},
    {"name": "Enemies label", "components": [rect([0.5, 0.5], [-120, 10], [240, 40]), text("Enemies killed", 24, align="middleLeft")]},
    {"name": "killed enemies", "components": [rect([0.5, 0.5], [140, 10], [200, 40]), text("", 26, align="middleRight")]},
    {"name": "Allies label", "components": [rect([0.5, 0.5], [-120, -40], [240, 40]), text("Allies lost", 24, align="middleLeft")]},
    {"name": "killed allies", "components": [rect([0.5, 0.5], [140, -40], [200, 40]), text("", 26, align="middleRight")]},
    # The local player's match logic takes the click (the player objects come with the match).
    button("Back", [0.5, 0], [0, 50], [200, 56], [0.2, 0.3, 0.5, 1], "Back", [], 22)]}

def hold_button(name, anchor, pos, size, label, direction):
    strip = "Mobile multiplayer"
    calls_down = [call(strip, "MobileMultiplayer", "moveCameraButtonDown", argument=direction)]
    calls_up = [call(strip, "MobileMultiplayer", "moveCameraButtonUp", argument=direction)]
    return {"name": name, "components": [rect(anchor, pos, size), image([0.12, 0.14, 0.2, 0.8]),
                                         {"type": "HoldButton", "onPress": calls_down, "onRelease": calls_up}],
            "children": [{"name": "Label", "components": [rect([0.5, 0.5], [0, 0], size), text(label, 30)]}]}


# The touch strip: camera arrows on the left above the unit buttons, the deploy and gesture switches on the
# right above the bomb. Taken out of the scene when the run is not by touch (--touch-layout off).
mobile = {"name": "Mobile multiplayer", "components": [
    {"type": "Canvas", "scaleMode": "expand", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
     "sortingOrder": 2},
    {"type": "MobileMultiplayer", "moveUnits": "pictures/generated/field/move_units.png",
     "selectUnits": "pictures/generated/field/select_units.png"}], "children": [
    {"name": "Buttons", "components": [stretch()], "children": [
        hold_button("Camera up", [0, 0.5], [90, 70], [64, 64], "^", "up"),
        hold_button("Camera down", [0, 0.5], [90, -70], [64, 64], "v", "down"),
        hold_button("Camera left", [0, 0.5], [20, 0], [64, 64], "<", "left"),
        hold_button("Camera right", [0, 0.5], [160, 0], [64, 64], ">", "right"),
        button("Deploy units button", [1, 0.5], [-80, 50], [130, 60], [1, 0, 0, 1], "Deploy",
               [call("Mobile multiplayer", "MobileMultiplayer", "toggleDeployMode")], 20),
        {"name": "Switch selection mode button", "components": [
            rect([1, 0.5], [-80, -30], [64, 64]),
            image([1, 1, 1, 1], texture="pictures/generated/field/select_units.png"),
            {"type": "Button", "onClick": [call("Mobile multiplayer", "MobileMultiplayer", "switchSelectionMode")]}]}]}]}


# The settings menu of the field battle, as its generator wrote it, in its multiplayer form: opening it
# never stops the match.
def field_settings():
    field = read_json("scenes/GameScene.json")["objects"]
    canvas = next(o for o in field if o["name"] == "Canvas")
    menu = copy.deepcopy(next(c for c in canvas["children"] if c["name"] == "Settings menu"))
    settings = copy.deepcopy(next(o for o in field if o["name"] == "Settings"))
    for c in settings["components"]:
        if c["type"] == "Settings":
            c["multiplayer"] = True
    return menu, settings


settings_menu, settings_object = field_settings()
hud["children"].append(button("Settings button", [0.5, 1], [0, -36], [150, 40], [0.2, 0.2, 0.25, 0.9], "Settings",
                              [call("Settings", "Settings", "openSettingsMenu")], 16))


def scene(name, player, start_x=40):
    objects = [
        {"name": "Sun", "rotation": [55, 35, 0], "components": [{"type": "Light", "lightType": "directional", "intensity": 1.1}]},
        {"name": "Field", "tag": "Battle ground", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "size": [100, 1, 70]},
            {"type": "NavMeshSource", "kind": "walkable"},
            {"type": "NavMeshSurface", "cellSize": 0.5, "cellHeight": 0.2, "agentRadius": 0.5}], "children": [
            {"name": "Grass", "position": [0, 0.5, 0], "scale": [10, 1, 7], "components": [renderer("plane", mats["ground"])]},
            {"name": "Left half", "position": [-26, 0.51, 0], "scale": [4.8, 1, 7], "components": [renderer("plane", mats["half_left"])]},
            {"name": "Right half", "position": [26, 0.51, 0], "scale": [4.8, 1, 7], "components": [renderer("plane", mats["half_right"])]},
            {"name": "Centre line", "position": [0, 0.52, 0], "scale": [0.04, 1, 7], "components": [renderer("plane", mats["centre"])]}]},
        flag("Flag west north", -44, -24), flag("Flag west south", -44, 24),
        flag("Flag east north", 44, -24), flag("Flag east south", 44, 24),
        {"name": "Start left", "position": [-start_x, 0, 0], "components": [{"type": "NetworkStartPosition"}]},
        {"name": "Start right", "position": [start_x, 0, 0], "components": [{"type": "NetworkStartPosition"}]},
        {"name": "target", "children": [{"name": "Ring", "position": [0, 0.06, 0], "rotation": [90, 0, 0], "scale": [1.4, 1.4, 1],
                                         "components": [renderer("disc", f"{MAT}/order_target.json", sortingOrder=1)]}]},
        {"name": "Bomb range", "position": [0, 75, 0], "rotation": [90, 0, 0], "components": [
            {"type": "Light", "lightType": "spot", "color": [1, 0.4, 0.2, 1], "intensity": 3, "range": 90, "spotAngle": 12}],
         "children": [{"name": "Area", "position": [0, 0, 74.9], "scale": [12, 12, 1],
                       "components": [renderer("disc", f"{MAT}/bomb_range.json", sortingOrder=1)]}]},
        # Seen until the local player's camera takes over.
        {"name": "Lobby camera", "position": [0, 60, -70], "rotation": [40, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.5, "farClipPlane": 400, "depth": -1,
             "backgroundColor": [0.55, 0.72, 0.9, 1]}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "scaleWithScreenSize",
                                            "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
         "children": [hud, result, settings_menu, connection]},
        mobile,
        settings_object,
        {"name": "Network manager", "components": [
            # The finished match stays on the screen behind its result.
            {"type": "NetworkManager", "networkPort": 7777, "maxConnections": 2, "syncInterval": 0.1,
             "keepObjectsWhenStopped": True,
             "playerPrefab": player,
             "spawnPrefabs": [f"{TPL}/{n}.json" for n, _, _ in UNITS] +
                             [f"{TPL}/{e}.json" for e in ("Arrow", "DieEffect", "NewUnitEffect", "BombExplosion")]},
            {"type": "ConnectionScreen", "demoScene": name, "levelSelectScene": "levelselect"}]},
    ]
    write_json(f"scenes/{name}.json", {"objects": objects})


scene("Multiplayer demo", f"{TPL}/Player.json")
# The tests' short match: weak castles closer to the centre and more gold.
scene("Multiplayer quick", f"{TPL}/PlayerQuick.json", start_x=22)
write_json("scenes/levelselect.json", {"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0.05, 0.06, 0.1, 1]}]},
    {"name": "Back to the menus", "components": [{"type": "sceneReturn", "sceneToLoad": "start", "delay": 0.2}]}]})

build_path = os.path.join(ROOT, "scenes", "build.json")
build = json.load(open(build_path))
changed = False
for s in ("Multiplayer demo", "levelselect", "Multiplayer quick"):
    if s not in build["scenes"]:
        build["scenes"].append(s)
        changed = True
if changed:
    with open(build_path, "w", encoding="utf-8") as f:
        json.dump(build, f)
