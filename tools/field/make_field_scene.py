#!/usr/bin/env python3
"""Writes the field battle's level data: the soldier templates of both sides (on the jointed figures),
the arrow and effect templates, their materials, and the scene "GameScene".

    python3 tools/field/make_field_scene.py

The field runs along z: the player's castles and half at z < 0, the enemy's castles and spawn points at
z > 0. Player soldiers wear blues and greens, enemies reds and oranges; each kind has its own colour,
headgear or size so it is told apart at a glance.
"""
import json
import os

import random

from level_parts import ROOT, button, call, full, image, material_in, rect, renderer, text, write_json
from level_parts import castle_site, field_materials, rock, tree, write_field_meshes

MAT = "materials/field"
TPL = "templates/field"


def material(name, color, shader="lit", **extra):
    return material_in(MAT, name, color, shader, **extra)


def hold_button(name, anchor, pos, size, label, direction):
    calls_down = [{"target": "Mobile", "component": "Mobile", "method": "moveCameraButtonDown", "argument": direction}]
    calls_up = [{"target": "Mobile", "component": "Mobile", "method": "moveCameraButtonUp", "argument": direction}]
    return {"name": name, "components": [rect(anchor, pos, size), image([0.12, 0.14, 0.2, 0.8]),
                                         {"type": "HoldButton", "onPress": calls_down, "onRelease": calls_up}],
            "children": [{"name": "Label", "components": [rect([0.5, 0.5], [0, 0], size), text(label, 30)]}]}


SETTINGS_PATH = "Canvas/Settings menu"


def setting_row(index, label, control):
    y = -20 - 52 * index
    return {"name": f"{label} row", "components": [rect([0.5, 1], [0, y], [640, 44], [0.5, 1])], "children": [
        {"name": "Caption", "components": [rect([0, 0.5], [0, 0], [260, 44], [0, 0.5]),
                                           text(label, 20, (0.9, 0.92, 1, 1), "middleLeft")]},
        control]}


def dropdown(panel, row_label, name, options, value, method):
    path = f"{SETTINGS_PATH}/{panel}/{row_label} row/{name}"
    return {"name": name, "components": [
        rect([1, 0.5], [0, 0], [340, 40], [1, 0.5]), image([0.2, 0.24, 0.34, 1]),
        {"type": "Dropdown", "options": options, "value": value, "captionText": f"{path}/Label",
         "itemHeight": 34, "itemFontSize": 18, "listColor": [0.1, 0.12, 0.18, 0.98],
         "onValueChanged": [call("Settings", "Settings", method)]}],
        "children": [{"name": "Label", "components": [full((-20, 0)), text(options[value], 18, align="middleLeft", bold=False)]}]}


def slider(panel, row_label, name, lo, hi, value, method, whole=False):
    path = f"{SETTINGS_PATH}/{panel}/{row_label} row/{name}"
    return {"name": name, "components": [
        rect([1, 0.5], [0, 0], [340, 24], [1, 0.5]),
        {"type": "Slider", "fillRect": f"{path}/Fill Area/Fill", "handleRect": f"{path}/Handle Area/Handle",
         "minValue": lo, "maxValue": hi, "wholeNumbers": whole, "value": value,
         "onValueChanged": [call("Settings", "Settings", method)]}],
        "children": [
            {"name": "Background", "components": [full(), image([0.2, 0.22, 0.3, 1])]},
            {"name": "Fill Area", "components": [full()], "children": [
                {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                                 "sizeDelta": [0, 0]}, image([0.35, 0.7, 1, 1])]}]},
            {"name": "Handle Area", "components": [full()], "children": [
                {"name": "Handle", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                                   "sizeDelta": [22, 10]}, image([0.95, 0.95, 1, 1])]}]}]}


# --- materials --------------------------------------------------------------------------------------
mats = {
    "tunic_sword": material("tunic_swordsman", [0.2, 0.35, 0.85, 1]),
    "tunic_spear": material("tunic_spearman", [0.15, 0.75, 0.85, 1]),
    "tunic_paladin": material("tunic_paladin", [0.92, 0.92, 0.98, 1]),
    "tunic_archer": material("tunic_archer", [0.2, 0.65, 0.3, 1]),
    "tunic_raider": material("tunic_raider", [0.85, 0.15, 0.12, 1]),
    "tunic_brute": material("tunic_brute", [0.4, 0.08, 0.1, 1]),
    "tunic_skirm": material("tunic_skirmisher", [0.95, 0.55, 0.1, 1]),
    "gold": material("gold", [0.95, 0.78, 0.25, 1]),
    "dark": material("dark_iron", [0.18, 0.18, 0.2, 1]),
    "bar_back": material("bar_back", [0.08, 0.08, 0.08, 1], "unlit"),
    "bar_player": material("bar_player", [0.25, 0.95, 0.35, 1], "unlit"),
    "bar_enemy": material("bar_enemy", [1.0, 0.3, 0.2, 1], "unlit"),
    "select": material("selection_ring", [1.0, 0.95, 0.3, 1.0], "unlitTransparent",
                       mainTexture="pictures/generated/field/selection_ring.png"),
    "target": material("order_target", [1.0, 1.0, 1.0, 0.95], "unlitTransparent",
                       mainTexture="pictures/generated/field/target_marker.png"),
    "bomb_range": material("bomb_range", [1.0, 0.3, 0.1, 0.9], "unlitTransparent",
                           mainTexture="pictures/generated/field/bomb_reach.png"),
    "smoke_puff": material("smoke_puff", [1, 1, 1, 1], "unlitTransparent", mainTexture="pictures/generated/effects/smoke.png"),
    "spawn": material("spawn_point", [0.6, 0.1, 0.1, 0.6], "unlitTransparent"),
    "puff": material("puff", [1, 1, 1, 1], "unlitTransparent"),
    "flash": material("flash", [1, 1, 1, 1], "additive"),
    "arrow": material("arrow", [1.0, 0.95, 0.6, 1], "unlit"),
    "map_player": material("minimap_player", [0.3, 0.6, 1.0, 1], "unlit"),
    "map_enemy": material("minimap_enemy", [1.0, 0.28, 0.2, 1], "unlit"),
}
art = field_materials(material)
meshes = write_field_meshes()

# What the minimap's camera draws, and the main camera leaves out: a mark in its side's colour on every
# soldier and castle. Both cameras draw the ground's layer (the field's halves, its roads, the river).
MINIMAP_LAYER = 8
GROUND_LAYER = 9
ALL_LAYERS = 0xFFFFFFFF


def minimap_mark(player, size, sorting=2):
    return {"name": "Minimap mark", "layer": MINIMAP_LAYER, "position": [0, 0.2, 0], "rotation": [90, 0, 0],
            "scale": [size, size, 1],
            "components": [renderer("disc" if sorting == 2 else "quad", mats["map_player" if player else "map_enemy"],
                                    sortingOrder=sorting)]}


# --- sounds (tools/sound/make_field_sounds.py) ------------------------------------------------------
SND = "sounds/generated/field"


def sound(names, volume, jitter, voices, interval, every=None):
    s = {"clips": [f"{SND}/{n}.wav" for n in names], "volume": volume, "pitchJitter": jitter,
         "maxVoices": voices, "minInterval": interval}
    if every is not None:
        s["every"] = every
    return s


# A crowd is heard as a few voices of each sound at most, started no closer together than the interval.
SOUNDS = {
    "sword": sound(["sword_clash_1", "sword_clash_2", "sword_clash_3"], 0.55, 0.08, 4, 0.07, every=0.8),
    "step": sound(["march_step_1", "march_step_2", "march_step_3"], 0.35, 0.1, 3, 0.09, every=0.55),
    "death": sound(["soldier_falls_1", "soldier_falls_2"], 0.7, 0.1, 3, 0.12),
    "bow": sound(["bow_release_1", "bow_release_2"], 0.5, 0.08, 3, 0.08),
    "arrow": sound(["arrow_hit_1", "arrow_hit_2"], 0.5, 0.1, 3, 0.06),
    "bomb": sound(["bomb"], 1.0, 0.04, 2, 0.2),
    "gold": sound(["gold_income"], 0.5, 0.0, 1, 0.3),
}


# --- soldiers ----------------------------------------------------------------------------------------
def health_bar(owner, side):
    fill = mats["bar_player"] if side == "Knight" else mats["bar_enemy"]
    return {"name": "Health", "position": [0, 2.6, 0], "active": False, "children": [
        {"name": "Back", "scale": [1.3, 0.2, 1], "components": [renderer("quad", mats["bar_back"], sortingOrder=1)]},
        {"name": "Healthbar", "position": [0, 0, -0.01], "components": [
            {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 100},
            {"type": "HealthBarFill", "fill": f"{owner}/Health/Healthbar/Fill", "width": 1.2}],
         "children": [{"name": "Fill", "scale": [1.2, 0.13, 1], "components": [renderer("quad", fill, sortingOrder=2)]}]},
    ]}


STATS = {}


def soldier(name, figure, side, tunic, stats, scale=1.6, extra_children=(), extra_components=(), head=None):
    STATS[name] = stats
    enemy = side == "Enemy"
    torso = {"name": "Torso", "children": [
        {"name": "ArmL", "components": [{"type": "MeshRenderer", "materials": [tunic]}]},
        {"name": "ArmR", "components": [{"type": "MeshRenderer", "materials": [tunic]}]}],
        # The tunic in the kind's colour, the tabard over it in the side's.
        "components": [{"type": "MeshRenderer", "materials": [
            tunic, "materials/figures/side_enemy.json" if enemy else "materials/figures/side_player.json"]}]}
    if head:
        torso["children"].append({"name": "Head", "children": [head]})
    children = [{"name": "Hips", "children": [torso]}, health_bar(name, side), minimap_mark(not enemy, 2.6)]
    if not enemy:
        children.append({"name": "selected object", "position": [0, 0.05, 0], "rotation": [90, 0, 0],
                         "scale": [1.6, 1.6, 1], "active": False,
                         "components": [renderer("quad", mats["select"], sortingOrder=1)]})
    children += list(extra_children)
    comps = [
        {"type": "NavMeshAgent", "speed": stats["speed"], "acceleration": 12, "angularSpeed": 360,
         "stoppingDistance": stats["stop"], "radius": 0.3 * scale, "height": 1.25 * scale,
         "obstacleAvoidanceType": "LowQualityObstacleAvoidance", "avoidancePriority": 50},
        {"type": "Character", "lives": stats["lives"], "damage": stats["damage"],
         "minAttackDistance": stats["reach"], "castleStoppingDistance": 1.5, "addGold": stats["gold"],
         "attackTag": "Knight" if enemy else "Enemy",
         "attackCastleTag": "Player Castle" if enemy else "Enemy Castle",
         "dieParticles": f"{TPL}/DieEffect.json", "stepSound": SOUNDS["step"], "deathSound": SOUNDS["death"]},
    ]
    if not any(c["type"] == "archer" for c in extra_components):
        comps[-1]["attackSound"] = SOUNDS["sword"]
    if enemy:
        # Arrows of the player's archers stick in what they touch of an enemy.
        # Thin and clear of the ground, so that crowded enemies and the field make no pairs to check.
        comps.append({"type": "CapsuleCollider", "radius": 0.25, "height": 1.3, "center": [0, 1.2, 0]})
    comps += list(extra_components)
    write_json(f"{TPL}/{name}.json", {"object": {
        "template": f"templates/figures/{figure}.json", "name": name, "tag": side,
        "scale": [scale, scale, scale], "components": comps, "children": children}})


soldier("Swordsman", "soldier", "Knight", mats["tunic_sword"],
        {"speed": 3.6, "stop": 2.0, "lives": 110, "damage": 12, "reach": 16, "gold": 2})
soldier("Spearman", "spearman", "Knight", mats["tunic_spear"],
        {"speed": 3.3, "stop": 2.2, "lives": 130, "damage": 10, "reach": 16, "gold": 3},
        head={"name": "Helmet", "components": [{"type": "MeshRenderer", "materials": [mats["gold"]]}]})
soldier("Paladin", "shieldbearer", "Knight", mats["tunic_paladin"],
        {"speed": 2.9, "stop": 1.9, "lives": 260, "damage": 18, "reach": 16, "gold": 5}, scale=2.0,
        head={"name": "Helmet", "components": [{"type": "MeshRenderer", "materials": [mats["gold"]]}]})
archer_parts = [{"name": "Arrow spawner", "position": [0.3, 1.45, 0.7]}]
soldier("Bowman", "archer", "Knight", mats["tunic_archer"],
        {"speed": 3.4, "stop": 11, "lives": 70, "damage": 8, "reach": 18, "gold": 3},
        extra_children=archer_parts,
        extra_components=[{"type": "archer", "arrow": f"{TPL}/Arrow.json", "arrowSpawner": "Bowman/Arrow spawner",
                           "animationArrow": "Bowman/Hips/Torso/ArmR/BowArrow", "releaseSound": SOUNDS["bow"]}])
soldier("Raider", "raider", "Enemy", mats["tunic_raider"],
        {"speed": 3.4, "stop": 1.6, "lives": 85, "damage": 9, "reach": 16, "gold": 10},
        head={"name": "Helmet", "components": [{"type": "MeshRenderer", "materials": [mats["dark"]]}]})
soldier("Brute", "brute", "Enemy", mats["tunic_brute"],
        {"speed": 2.7, "stop": 2.0, "lives": 190, "damage": 14, "reach": 16, "gold": 15}, scale=2.1,
        head={"name": "Helmet", "components": [{"type": "MeshRenderer", "materials": [mats["dark"]]}]})
soldier("Skirmisher", "skirmisher", "Enemy", mats["tunic_skirm"],
        {"speed": 3.3, "stop": 9, "lives": 60, "damage": 7, "reach": 16, "gold": 12},
        extra_children=[{"name": "Arrow spawner", "position": [0.3, 1.45, 0.7]}],
        extra_components=[{"type": "archer", "arrow": f"{TPL}/Arrow.json", "arrowSpawner": "Skirmisher/Arrow spawner",
                           "animationArrow": "Skirmisher/Hips/Torso/ArmR/BowArrow", "releaseSound": SOUNDS["bow"]}])

write_json(f"{TPL}/Arrow.json", {"object": {"name": "Arrow", "components": [
    {"type": "Rigidbody", "mass": 0.7, "drag": 0.05},
    {"type": "SphereCollider", "isTrigger": True, "radius": 0.15},
    {"type": "Arrow", "hitSound": SOUNDS["arrow"]}],
    "children": [{"name": "Shaft", "scale": [3, 3, 3], "components": [
        renderer("file", mats["arrow"], meshFile="figures/meshes/arrow.obj")]}]}})


def particles(color_from, color_to, count, speed, size, life, gravity, mat, cone=80, grow=1.8, radius=0.0):
    return {"type": "ParticleSystem", "looping": False, "duration": 0.1, "rateOverTime": 0, "burstCount": count,
            "startLifetime": life, "startSpeed": speed, "startSize": size, "endSize": size * grow, "coneAngle": cone,
            "shapeRadius": radius, "gravity": gravity, "startColor": color_from, "endColor": color_to,
            "maxParticles": count, "material": mat}


def burst(name, first, lifetime, more=()):
    """A one-shot effect: its bursts (the first on the object, the others on children), gone after `lifetime`."""
    write_json(f"{TPL}/{name}.json", {"object": {"name": name, "components": [
        first, {"type": "DestroyDelayed", "destroyTime": lifetime}],
        "children": [{"name": n, "position": pos, "components": [ps]} for n, pos, ps in more]}})


# A soldier's fall: a grey puff of dust and a few dark bits thrown out and dropping.
burst("DieEffect", particles([0.85, 0.82, 0.75, 0.9], [0.5, 0.5, 0.5, 0.0], 14, 2.5, 0.7, 0.9, -1.0, mats["smoke_puff"]),
      1.2, [("Bits", [0, -0.5, 0], particles([0.35, 0.1, 0.08, 1], [0.2, 0.05, 0.05, 0.0], 10, 4.0, 0.25, 0.7, 9.0,
                                                mats["puff"], cone=60, grow=0.6))])
# A new soldier: a blue flash rising from a ring on the ground.
burst("NewUnitEffect", particles([0.5, 0.9, 1.0, 0.9], [0.2, 0.5, 1.0, 0.0], 18, 3.0, 0.35, 0.6, 0.0, mats["flash"]), 1.0,
      [("Ring", [0, 0.1, 0], particles([0.7, 0.95, 1.0, 1.0], [0.3, 0.6, 1.0, 0.0], 24, 0.6, 0.5, 0.8, -2.5,
                                       mats["flash"], cone=5, grow=0.4, radius=1.2))])
# The bomb: a fireball, a ring of dust rolling out over the ground, smoke rising after, and thrown earth.
burst("BombExplosion", particles([1.0, 0.8, 0.3, 1.0], [0.4, 0.1, 0.05, 0.0], 60, 9.0, 1.6, 1.0, 2.0, mats["flash"]), 3.0,
      [("Dust ring", [0, 0.3, 0], particles([0.75, 0.65, 0.5, 0.9], [0.6, 0.55, 0.5, 0.0], 40, 10.0, 1.5, 1.2, 0.0,
                                            mats["smoke_puff"], cone=88, grow=2.5)),
       ("Smoke", [0, 1.0, 0], particles([0.25, 0.22, 0.2, 0.9], [0.4, 0.4, 0.4, 0.0], 24, 2.5, 2.0, 2.6, -0.6,
                                        mats["smoke_puff"], cone=30, grow=3.0, radius=2.0)),
       ("Earth", [0, 0.2, 0], particles([0.35, 0.25, 0.15, 1], [0.3, 0.2, 0.1, 0.6], 30, 12.0, 0.35, 1.4, 18.0,
                                        mats["puff"], cone=40, grow=1.0, radius=1.0))])


# --- the scene ---------------------------------------------------------------------------------------
UNITS = [("Swordsman", 20, [0.2, 0.35, 0.85, 1]), ("Spearman", 30, [0.15, 0.7, 0.8, 1]),
         ("Paladin", 50, [0.85, 0.85, 0.92, 1]), ("Bowman", 35, [0.2, 0.6, 0.3, 1])]

PICS = "pictures/generated/field"


def icon(name, picture, pos, size):
    return {"name": name, "components": [rect([0, 0], pos, size, [0, 0]), image([1, 1, 1, 1], texture=f"{PICS}/{picture}")]}


def stat_text(name, value, pos, width, size, colour, bold=True):
    return {"name": name, "components": [rect([0, 0], pos, [width, 18], [0, 0]), text(value, size, colour, "middleLeft", bold)]}


# A unit button: the kind's name over its portrait, its price in gold, the damage it deals each second of
# contact and its lives (from the soldier's own level data above).
unit_buttons = []
for i, (name, price, colour) in enumerate(UNITS):
    ink = (0.1, 0.1, 0.12, 1) if name == "Paladin" else (1, 1, 1, 1)
    st = STATS[name]
    b = {"name": f"{name} button", "components": [rect([0, 0], [80 + 130 * i, 60], [120, 80], [0, 0]), image(colour),
                                                  {"type": "Button"},
                                                  {"type": "Outline", "effectColor": [1, 0.95, 0.2, 1],
                                                   "effectDistance": [4, -4], "enabled": i == 0}],
         "children": [
             {"name": "Label", "components": [rect([0.5, 1], [0, -2], [116, 20], [0.5, 1]), text(name, 15, ink)]},
             {"name": "Portrait back", "components": [rect([0, 0], [3, 4], [42, 42], [0, 0]), image([0, 0, 0, 0.25])]},
             icon("Portrait", f"unit_{name.lower()}.png", [3, 4], [42, 42]),
             icon("Coin", "coin.png", [48, 38], [16, 16]),
             stat_text("Price", str(price), [66, 37], 50, 17, (1, 0.9, 0.3, 1) if name != "Paladin" else (0.55, 0.4, 0, 1)),
             icon("Damage icon", "sword.png", [47, 8], [14, 14]),
             stat_text("Damage", str(st["damage"]), [61, 6], 20, 13, ink),
             icon("Lives icon", "heart.png", [80, 8], [14, 14]),
             stat_text("Lives", str(st["lives"]), [94, 6], 26, 13, ink)]}
    unit_buttons.append(b)

MINIMAP_EDGE = [0.795, 0]


def left_of_minimap(b):
    b["components"][0]["pivot"] = [1, 0]
    return b


hud = {"name": "Game panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                            "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}],
       "children": [
    {"name": "Character panel", "components": [rect([0, 0], [0, 0], [560, 130], [0, 0])], "children": [
        {"name": "Character buttons", "components": [rect([0, 0], [0, 0], [560, 130], [0, 0])], "children": unit_buttons}]},
    # Select and bomb stand left of the minimap's corner box (the right 20.5 % of the
    # screen's width, the bottom 31 % of its height), so the box never covers them.
    left_of_minimap(button("Character selection button", MINIMAP_EDGE, [-164, 60], [130, 70], [1, 1, 1, 1], "Select",
                           [call("Manager", "CharacterManager", "selectCharacters")], 20, [0.1, 0.1, 0.1, 1])),
    {"name": "Bomb button", "components": [rect(MINIMAP_EDGE, [-12, 60], [140, 70], [1, 0]), image([0.25, 0.25, 0.3, 1]),
                                           {"type": "Button", "onClick": [call("Manager", "CharacterManager", "placeBomb")]}],
     "children": [{"name": "Loading bar", "components": [rect([0.5, 0], [0, 6], [126, 10], [0.5, 0]),
                                                         image([1, 0, 0, 1], fillMethod="horizontal", fillAmount=0)]},
                  {"name": "Icon", "components": [rect([0, 0.5], [8, 6], [34, 34], [0, 0.5]),
                                                  image([1, 1, 1, 1], texture=f"{PICS}/bomb.png")]},
                  {"name": "Label", "components": [rect([0.5, 0.5], [16, 6], [100, 50]), text("BOMB", 24)]}]},
    button("Gold video button", [1, 1], [-100, -148], [150, 44], [0.85, 0.65, 0.1, 1], "+200 gold",
           [call("Manager", "CharacterManager", "AddGold500")], 18),
    {"name": "Gold", "components": [rect([0, 1], [20, -20], [220, 50], [0, 1]), image([0, 0, 0, 0.45])], "children": [
        {"name": "gold text", "components": [rect([0, 0.5], [60, 0], [150, 50], [0, 0.5]),
                                             text("0", 30, (1, 0.85, 0.2, 1), "middleLeft")]},
        {"name": "Coin", "components": [rect([0, 0.5], [12, 0], [36, 36], [0, 0.5]),
                                        image([1, 1, 1, 1], texture=f"{PICS}/coin.png")]}]},
    {"name": "added gold text", "components": [rect([0, 1], [245, -30], [120, 40], [0, 1]),
                                               text("+10", 26, (1, 0.9, 0.3, 1), "middleLeft")]},
    {"name": "added 200 gold text", "active": False, "components": [rect([0, 1], [245, -70], [120, 40], [0, 1]),
                                                                   text("+200", 26, (1, 0.9, 0.3, 1), "middleLeft")]},
    {"name": "gold warning", "components": [rect([0.5, 0.5], [0, 120], [520, 60]),
                                            text("Not enough gold!", 34, (1, 0.3, 0.25, 1))]},
    {"name": "Castles", "components": [rect([0.5, 1], [0, -16], [620, 70], [0.5, 1]), image([0, 0, 0, 0.45])], "children": [
        {"name": "Player label", "components": [rect([0, 1], [12, -4], [290, 24], [0, 1]), text("Your castles", 18, (0.7, 0.8, 1, 1), "middleLeft")]},
        {"name": "Enemy label", "components": [rect([1, 1], [-12, -4], [290, 24], [1, 1]), text("Enemy castles", 18, (1, 0.7, 0.6, 1), "middleRight")]},
        {"name": "Player castle strength back", "components": [rect([0, 0], [12, 10], [290, 26], [0, 0]), image([0.1, 0.1, 0.15, 1])]},
        {"name": "Player castle strength bar", "components": [rect([0, 0], [12, 10], [290, 26], [0, 0]),
                                                              image([0.3, 0.5, 1, 1], fillMethod="horizontal", fillOrigin="left")]},
        {"name": "Player castle strength text", "components": [rect([0, 0], [12, 10], [290, 26], [0, 0]), text("0", 18)]},
        {"name": "Enemy castle strength back", "components": [rect([1, 0], [-12, 10], [290, 26], [1, 0]), image([0.15, 0.1, 0.1, 1])]},
        {"name": "Enemy castle strength bar", "components": [rect([1, 0], [-12, 10], [290, 26], [1, 0]),
                                                             image([1, 0.35, 0.25, 1], fillMethod="horizontal", fillOrigin="right")]},
        {"name": "Enemy castle strength text", "components": [rect([1, 0], [-12, 10], [290, 26], [1, 0]), text("0", 18)]}]},
    button("Pause", [1, 1], [-100, -40], [60, 44], [0.2, 0.2, 0.25, 0.9], "II",
           [call("Manager", "levelmenu", "PauseGame")], 22),
    button("Surrender", [1, 1], [-190, -40], [100, 44], [0.5, 0.15, 0.15, 0.9], "Give up",
           [call("Manager", "Manager", "surrender")], 18),
    button("Speed button", [1, 1], [-260, -94], [70, 40], [0.2, 0.2, 0.25, 0.9], "1\u00d7",
           [call("Manager", "FieldSpeedButton", "cycleSpeed")], 18),
    button("Settings button", [1, 1], [-100, -94], [150, 40], [0.2, 0.2, 0.25, 0.9], "Settings",
           [call("Settings", "Settings", "openSettingsMenu")], 16),
]}


def panel(name, title, title_color, body, buttons, active=True):
    kids = [{"name": "Title", "components": [rect([0.5, 1], [0, -30], [520, 60], [0.5, 1]), text(title, 44, title_color)]}]
    kids += body
    for i, (label, calls) in enumerate(buttons):
        kids.append(button(label, [0.5, 0], [(i - (len(buttons) - 1) / 2) * 150, 50], [140, 56],
                           [0.2, 0.3, 0.5, 1], label, calls, 20))
    return {"name": name, "active": active, "components": [rect([0.5, 0.5], [0, 0], [640, 380]),
                                                           image([0.05, 0.07, 0.1, 0.92])], "children": kids}


# The battle's goals (the battle manager's level data below) and the briefing that tells them.
GOALS = {"destroyCastle": True, "killEnemies": 80, "timeSeconds": 0}


def briefing(goals):
    ways = []
    if goals["destroyCastle"]:
        ways.append("destroy both enemy castles")
    if goals["killEnemies"] > 0 and goals["timeSeconds"] > 0:
        ways.append(f"kill {goals['killEnemies']} enemies and hold out {goals['timeSeconds']} seconds")
    elif goals["killEnemies"] > 0:
        ways.append(f"kill {goals['killEnemies']} enemies")
    elif goals["timeSeconds"] > 0:
        ways.append(f"hold out {goals['timeSeconds']} seconds")
    text_ = ("\nor ".join(ways) + ".") if ways else ""
    text_ = text_[:1].upper() + text_[1:]
    return text_ + "\nKeep your own castles standing."


pause = panel("Pause menu", "Battle briefing", (1, 0.85, 0.3, 1), [
    {"name": "Mission", "components": [rect([0.5, 0.5], [0, 20], [560, 160]), text(briefing(GOALS), 26, (1, 1, 1, 1))]}],
    [("Continue", [call("Manager", "levelmenu", "gameContinue")]), ("Home", [call("Manager", "levelmenu", "home")]),
     ("Replay", [call("Manager", "levelmenu", "replay")]), ("Levels", [call("Manager", "levelmenu", "nextlevel")])],
    active=False)
victory = panel("Victory panel", "Victory!", (1, 0.85, 0.3, 1), [
    {"name": "Note", "components": [rect([0.5, 0.5], [0, 20], [560, 120]), text("The next level is open.", 26)]}],
    [("Next level", [call("Manager", "levelmenu", "nextlevel")]), ("Menu", [call("Manager", "Manager", "endGame")])])
defeat = panel("Game over panel", "Defeat", (1, 0.35, 0.3, 1), [
    {"name": "Note", "components": [rect([0.5, 0.5], [0, 20], [560, 120]), text("Your castles have fallen.", 26)]}],
    [("Replay", [call("Manager", "levelmenu", "replay")]), ("Menu", [call("Manager", "Manager", "endGame")])])

# --- the settings menu and the touch strip -----------------------------------------------------------
# What each quality level turns on; the menu's own choices are applied over the level's.
QUALITY_LEVELS = [
    {"name": "Low", "antiAliasing": 0, "vSyncCount": 1, "textureLimit": 1, "anisotropicFiltering": 0,
     "shadowDistance": 20, "shadowCascades": 0, "shadowProjection": 0, "blendWeights": 0},
    {"name": "Medium", "antiAliasing": 0, "vSyncCount": 1, "textureLimit": 0, "anisotropicFiltering": 1,
     "shadowDistance": 40, "shadowCascades": 2, "shadowProjection": 1, "blendWeights": 1},
    {"name": "High", "antiAliasing": 4, "vSyncCount": 1, "textureLimit": 0, "anisotropicFiltering": 2,
     "shadowDistance": 80, "shadowCascades": 4, "shadowProjection": 1, "blendWeights": 2},
]
QUALITY = [q["name"] for q in QUALITY_LEVELS]


def settings_panel(name, rows, active=False):
    return {"name": name, "active": active, "components": [rect([0.5, 1], [0, -120], [700, 330], [0.5, 1])],
            "children": [setting_row(i, label, control) for i, (label, control) in enumerate(rows)]}


G, M, L, C = "General panel", "Music panel", "Lighting panel", "Camera panel"
general = settings_panel(G, [
    ("Quality", dropdown(G, "Quality", "Quality dropdown", QUALITY, 1, "SetQuality")),
    ("Anti-aliasing", dropdown(G, "Anti-aliasing", "Anti-aliasing dropdown", ["Off", "2 samples", "4 samples", "8 samples"], 0, "AntiAliasing")),
    ("Vertical sync", dropdown(G, "Vertical sync", "Vsync dropdown", ["Off", "Every frame", "Every second frame"], 1, "VSync")),
    ("Texture size", dropdown(G, "Texture size", "Texture dropdown", ["Full", "Half", "Quarter", "Eighth"], 0, "TextureQuality")),
    ("Skin weights", dropdown(G, "Skin weights", "Blend weights dropdown", ["1 bone", "2 bones", "4 bones"], 1, "SetBlendWeights")),
    ("Anisotropic filtering", dropdown(G, "Anisotropic filtering", "Anisotropic dropdown", ["Off", "On", "Forced on"], 1, "SetAnisotropicFiltering")),
], active=True)
music = settings_panel(M, [
    ("Master volume", slider(M, "Master volume", "Volume slider", 0, 1, 1.0, "SetVolume")),
    ("Sound", button("Mute button", [1, 0.5], [-60, 0], [120, 40], [0.5, 0.2, 0.2, 1], "Mute",
                     [call("Settings", "Settings", "Mute")], 20)),
])
music["children"][1]["children"][1]["components"][0]["pivot"] = [1, 0.5]
lighting = settings_panel(L, [
    ("Brightness", slider(L, "Brightness", "Brightness slider", 0, 1, 0.35, "SetAmbientLight")),
    ("Shadow distance", slider(L, "Shadow distance", "Shadow distance slider", 0, 150, 60, "SetShadowDistance", True)),
    ("Shadow cascades", dropdown(L, "Shadow cascades", "Cascades dropdown", ["None", "Two", "Four"], 1, "SetShadowCascades")),
    ("Shadow projection", dropdown(L, "Shadow projection", "Projection dropdown", ["Close fit", "Stable fit"], 1, "SetShadowProjection")),
])
camera_panel = settings_panel(C, [
    ("Move speed", slider(C, "Move speed", "Move speed slider", 1, 60, 20, "SetCamMoveSpeed")),
    ("Zoom speed", slider(C, "Zoom speed", "Zoom speed slider", 10, 600, 300, "SetCamZoomSpeed")),
    ("Turn sensitivity", slider(C, "Turn sensitivity", "Sensitivity slider", 1, 300, 100, "SetCamMouseSensitivity")),
    ("Pitch limit", slider(C, "Pitch limit", "Clamp angle slider", 10, 89, 80, "SetCamClampAngle")),
])
tabs = []
for i, (label, method) in enumerate([("General", "GeneralPanelActive"), ("Sound", "MusicPanelActive"),
                                     ("Lighting", "LightningPanelActive"), ("Camera", "CameraPanelActive")]):
    tabs.append(button(f"{label} tab", [0.5, 1], [(i - 1.5) * 170, -90], [160, 44], [0.2, 0.3, 0.5, 1], label,
                       [call("Settings", "Settings", method)], 20))
# Raised a little so that it clears the unit buttons below; opaque, so a briefing under it never shows through.
settings_menu = {"name": "Settings menu", "active": False, "components": [
    rect([0.5, 0.5], [0, 26], [760, 480]), image([0.05, 0.07, 0.1, 1.0])], "children": [
    {"name": "Title", "components": [rect([0.5, 1], [0, -16], [520, 50], [0.5, 1]), text("Settings", 36, (1, 0.85, 0.3, 1))]},
    *tabs, general, music, lighting, camera_panel,
    button("Close settings", [1, 1], [-16, -16], [120, 44], [0.45, 0.2, 0.2, 1], "Close",
           [call("Settings", "Settings", "closeSettingsMenu")], 20)]}

def sp(panel, row, name):
    return f"{SETTINGS_PATH}/{panel}/{row} row/{name}"


settings_object = {"name": "Settings", "components": [{
    "type": "Settings", "multiplayer": False, "deleteSavedSettings": False,
    "qualityLevels": QUALITY_LEVELS, "defaultQualityLevel": 1,
    "qualityDropdown": sp(G, "Quality", "Quality dropdown"),
    "antiAliasingDropdown": sp(G, "Anti-aliasing", "Anti-aliasing dropdown"),
    "VsyncDropdown": sp(G, "Vertical sync", "Vsync dropdown"),
    "textureQualityDropdown": sp(G, "Texture size", "Texture dropdown"),
    "blendWeightsDropdown": sp(G, "Skin weights", "Blend weights dropdown"),
    "anisotropicFilteringDropdown": sp(G, "Anisotropic filtering", "Anisotropic dropdown"),
    "shadowCascadesDropdown": sp(L, "Shadow cascades", "Cascades dropdown"),
    "shadowProjectionDropdown": sp(L, "Shadow projection", "Projection dropdown"),
    "brightnessSlider": sp(L, "Brightness", "Brightness slider"),
    "volumeSlider": sp(M, "Master volume", "Volume slider"),
    "shadowDistanceSlider": sp(L, "Shadow distance", "Shadow distance slider"),
    "camMoveSpeedSlider": sp(C, "Move speed", "Move speed slider"),
    "camZoomSpeedSlider": sp(C, "Zoom speed", "Zoom speed slider"),
    "camMouseSensitivitySlider": sp(C, "Turn sensitivity", "Sensitivity slider"),
    "camClampAngleSlider": sp(C, "Pitch limit", "Clamp angle slider"),
    "musicPanel": f"{SETTINGS_PATH}/{M}", "lightingPanel": f"{SETTINGS_PATH}/{L}", "cameraPanel": f"{SETTINGS_PATH}/{C}",
    "settingsMenu": SETTINGS_PATH}]}

# The touch strip: camera arrows on the left, the deploy and gesture switches on the right, kept clear of
# the unit buttons below and the castle bars above. Taken out of the scene when the run is not by touch.
mobile = {"name": "Mobile", "components": [
    {"type": "Canvas", "scaleMode": "expand", "referenceResolution": [1280, 720],
     "matchWidthOrHeight": 0.5, "sortingOrder": 2},
    {"type": "Mobile", "moveUnits": "pictures/generated/field/move_units.png",
     "selectUnits": "pictures/generated/field/select_units.png"}], "children": [
    {"name": "Buttons", "components": [full()], "children": [
        hold_button("Camera up", [0, 0.5], [90, 70], [64, 64], "^", "up"),
        hold_button("Camera down", [0, 0.5], [90, -70], [64, 64], "v", "down"),
        hold_button("Camera left", [0, 0.5], [20, 0], [64, 64], "<", "left"),
        hold_button("Camera right", [0, 0.5], [160, 0], [64, 64], ">", "right"),
        button("Deploy units button", [1, 0.5], [-80, 50], [130, 60], [1, 0, 0, 1], "Deploy",
               [call("Mobile", "Mobile", "toggleDeployMode")], 20),
        {"name": "Switch selection mode button", "components": [
            rect([1, 0.5], [-80, -30], [64, 64]),
            image([1, 1, 1, 1], texture="pictures/generated/field/select_units.png"),
            {"type": "Button", "onClick": [call("Mobile", "Mobile", "switchSelectionMode")]}]}]}]}

ground_w, ground_d = 80, 90
MEADOW = [0.36, 0.55, 0.27, 1]


def field_objects():
    """The ground with its two halves, the roads between the castles, the river along the east edge, the
    groves and boulders that soldiers walk round (each cuts the navigation mesh), and the meadow beyond."""
    rng = random.Random(11)
    plane = lambda name, mat, x, z, w, d, y=0.0: {"name": name, "position": [x, y, z], "scale": [w / 10, 1, d / 10],
                                                   "components": [renderer("plane", mat)]}
    field = {"name": "Field", "tag": "Battle ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [ground_w, 1, ground_d]},
        {"type": "NavMeshSource", "kind": "walkable"},
        {"type": "NavMeshSurface", "cellSize": 0.5, "cellHeight": 0.2, "agentRadius": 0.5}], "children": []}
    # The ground's pictures come last in the scene, so they are drawn after what stands on them and the
    # pixels hidden behind castles and trees are never shaded.
    ground = {"name": "Field ground", "children": [
        plane("Player half", art["grass_player"], 0, -ground_d / 4, ground_w, ground_d / 2),
        plane("Enemy half", art["grass_enemy"], 0, ground_d / 4, ground_w, ground_d / 2),
        plane("West road", art["road"], -16, 3, 4, 60, 0.02),
        plane("East road", art["road"], 16, 3, 4, 60, 0.02),
        plane("Cross road", art["road_cross"], 0, 3, 28, 3.5, 0.025)]}
    # The meadow round the field is the camera's background colour (drawing it costs nothing); the river
    # and its bank lie beside the field, never under it.
    scenery = {"name": "Scenery", "children": [
        plane("River bank", art["bank"], 40.65, 0, 1.3, 260, -0.02),
        plane("River", art["water"], 46.4, 0, 10.2, 260, -0.03)]}
    # Trees and boulders off the field only look; those on it are obstacles.
    kinds = ["pine", "oak", "pine", "elm"]
    n = 0
    for x0, x1, z0, z1, count in [(-38.5, -31, -42, 42, 14), (31, 38.5, -42, 42, 12), (-31, -24, -42, -34, 2),
                                  (24, 31, -42, -34, 2)]:
        placed = []
        while len(placed) < count:
            x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
            if any((x - px) ** 2 + (z - pz) ** 2 < 9 for px, pz in placed):
                continue
            placed.append((x, z))
            n += 1
            field["children"].append(tree(f"Tree {n}", [round(x, 2), 0.5, round(z, 2)], kinds[n % 4],
                                          round(rng.uniform(0.9, 1.35), 2), rng.randint(0, 359), art, meshes))
    for x, z in [(-9, 23), (10, 25), (-27, -8), (28, 18)]:
        n += 1
        field["children"].append(tree(f"Tree {n}", [x, 0.5, z], kinds[n % 4], 1.2, rng.randint(0, 359), art, meshes))
    for i, (x, z, sc, flat) in enumerate([(-6, 9, 2.2, False), (7, 15, 1.8, True), (-25, 13, 2.0, False),
                                          (24, 4, 2.4, False), (-2, 27, 1.6, True), (27, -22, 1.8, True)]):
        field["children"].append(rock(f"Boulder {i + 1}", [x, 0.5, z], sc, rng.randint(0, 359), art, meshes, flat))
    # Beyond the field, along its sides and past the enemy's end: never between the camera and the castles,
    # where they would hide the battle (and cost the most to draw).
    for i in range(14):
        side = rng.choice([-1, 1])
        x = -rng.uniform(44, 60) if side < 0 else rng.uniform(54, 64)
        z = rng.uniform(-30, 80)
        scenery["children"].append(tree(f"Far tree {i + 1}", [round(x, 2), 0, round(z, 2)], kinds[i % 4],
                                        round(rng.uniform(1.0, 1.6), 2), rng.randint(0, 359), art, meshes))
    for i in range(6):
        x, z = rng.uniform(-45, 45), rng.uniform(50, 66)
        scenery["children"].append(tree(f"End tree {i + 1}", [round(x, 2), 0, round(z, 2)], kinds[i % 4],
                                        round(rng.uniform(1.0, 1.5), 2), rng.randint(0, 359), art, meshes))
    # Scenery carries no colliders: it is neither tapped nor walked round.
    for t in scenery["children"]:
        t["components"] = [c for c in t.get("components", []) if c["type"] in ("MeshRenderer",)]
    return field, scenery, ground


field, scenery, field_ground = field_objects()
# The ground both cameras draw: the main camera and the minimap's.
for part in field_ground["children"] + scenery["children"]:
    if part["name"] in ("Player half", "Enemy half", "West road", "East road", "Cross road", "River", "River bank"):
        part["layer"] = GROUND_LAYER
castles = [castle_site(f"{n} site", n, tag, pos, yaw, side, art, meshes, 2000, 5, seed,
                       castle_children=[minimap_mark(tag == "Player Castle", 7, sorting=1)])
           for seed, (n, tag, pos, yaw, side) in enumerate([
               ("Player castle west", "Player Castle", [-16, 0, -30], 0, "player"),
               ("Player castle east", "Player Castle", [16, 0, -30], 0, "player"),
               ("Enemy castle west", "Enemy Castle", [-16, 0, 36], 180, "enemy"),
               ("Enemy castle east", "Enemy Castle", [16, 0, 36], 180, "enemy")])]
objects = [
    # The camera frames the castles and the spawn points above the unit buttons and below the castle bars,
    # on any screen; a tall screen gets a steeper look.
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 40, -56], "rotation": [36, 0, 0], "components": [
        {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.5, "farClipPlane": 500,
         "backgroundColor": MEADOW, "cullingMask": ALL_LAYERS & ~(1 << MINIMAP_LAYER)},
        {"type": "AudioListener"},
        {"type": "CamController", "boundsMin": [-ground_w / 2, 14, -ground_d / 2 - 40],
         "boundsMax": [ground_w / 2, 90, ground_d / 2 - 10],
         "frameMin": [-22, 0, -34], "frameMax": [22, 6, 42], "frameInsets": [0.03, 0.22, 0.03, 0.14],
         "portraitPitch": 58}]},
    {"name": "Sun", "rotation": [55, 35, 0], "components": [{"type": "Light", "lightType": "directional", "intensity": 1.1}]},
    field, scenery, *castles,
]
for i, x in enumerate([-26, 0, 26]):
    objects.append({"name": f"Enemy spawn {i + 1}", "tag": "Enemy spawn position", "position": [x, 0, 41],
                    "rotation": [0, 180, 0], "children": [
                        {"name": "Mark", "position": [0, 0.03, 0], "rotation": [90, 0, 0], "scale": [3, 3, 1],
                         "components": [renderer("disc", mats["spawn"])]}]})
objects += [
    {"name": "target", "children": [{"name": "Ring", "position": [0, 0.06, 0], "rotation": [90, 0, 0], "scale": [2.4, 2.4, 1],
                                     "components": [renderer("quad", mats["target"], sortingOrder=1)]}]},
    {"name": "Bomb range", "position": [0, 75, 0], "rotation": [90, 0, 0], "components": [
        {"type": "Light", "lightType": "spot", "color": [1, 0.4, 0.2, 1], "intensity": 3, "range": 90, "spotAngle": 12}],
     "children": [{"name": "Area", "position": [0, 0, 74.9], "scale": [12, 12, 1],
                   "components": [renderer("quad", mats["bomb_range"], sortingOrder=1)]}]},
    # The whole field from straight above, into the box the battle frames in the lower right corner.
    {"name": "Battle music", "components": [
        {"type": "AudioSource", "clip": f"{SND}/field_music_loop.wav", "loop": True, "volume": 0.45}]},
    {"name": "Minimap", "active": False, "position": [0, 80, 0], "rotation": [90, 0, 0], "components": [
        {"type": "Camera", "orthographic": True, "fitSize": [ground_w + 2, ground_d + 2], "nearClipPlane": 1,
         "farClipPlane": 200, "depth": 1, "rect": [0.795, 0, 0.205, 0.31], "cullingMask": 1 << MINIMAP_LAYER | 1 << GROUND_LAYER,
         "backgroundColor": [0.08, 0.1, 0.08, 1]}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "expand",
                                        "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
     "children": [hud, victory, defeat, pause, settings_menu]},
    mobile,
    settings_object,
    # The two toggles are looked up as "Show/hide units" and "Show/hide minimap": children of a canvas "Show".
    {"name": "Show", "components": [{"type": "Canvas", "scaleMode": "expand",
                                      "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 1}],
     "children": [button("hide units", [0, 0], [590, 60], [44, 44], [0.2, 0.2, 0.25, 0.9], "-",
                         [call("Manager", "Manager", "showHideUnits")], 26),
                  button("hide minimap", [1, 1], [-40, -40], [44, 44], [0.2, 0.2, 0.25, 0.9], "+",
                         [call("Manager", "Manager", "showHideMinimap")], 26)]},
    {"name": "Manager", "components": [
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "CharacterManager", "startGold": 150,
         "troops": [{"deployableTroops": f"{TPL}/{n}.json", "troopCosts": p} for n, p, _ in UNITS],
         "troopButtons": [f"Canvas/Game panel/Character panel/Character buttons/{n} button" for n, _, _ in UNITS],
         "highlightSelectedButton": True, "buttonHighlight": [1, 0.95, 0.2, 1],
         "rectangleStyle": {"background": "pictures/generated/field/selection_box.png", "border": [3, 3, 3, 3]},
         "cursorTexture": "pictures/generated/field/cursor_deploy.png",
         "cursorTexture1": "pictures/generated/field/cursor_select.png",
         "newUnitEffect": f"{TPL}/NewUnitEffect.json", "bombLoadingSpeed": 0.05, "BombRange": 12,
         "bombExplosion": f"{TPL}/BombExplosion.json", "bombSound": SOUNDS["bomb"], "goldSound": SOUNDS["gold"],
         "addedGold500Text": "Canvas/Game panel/added 200 gold text"},
        {"type": "Manager", **GOALS,
         "menuTapSfx": "sounds/generated/menu_click.wav", "minimap": {"background": "pictures/generated/field/minimap_frame.png", "border": [6, 6, 6, 6]},
         "Minimap": "Minimap", "showMinimap": False},
        {"type": "FieldSpeedButton"},
        {"type": "EnemySpawner", "enemy": f"{TPL}/Raider.json", "enemy2": f"{TPL}/Brute.json",
         "enemy3": f"{TPL}/Skirmisher.json"},
        {"type": "levelmenu", "pausemenu": "Canvas/Pause menu", "leveltoload": 0, "leveltoRELOAD": "GameScene"}]},
]
objects.append(field_ground)
write_json("scenes/GameScene.json", {"objects": objects})

build = json.load(open(os.path.join(ROOT, "scenes", "build.json")))
if "GameScene" not in build["scenes"]:
    build["scenes"].append("GameScene")
    with open(os.path.join(ROOT, "scenes", "build.json"), "w", encoding="utf-8") as f:
        json.dump(build, f)
