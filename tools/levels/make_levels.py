#!/usr/bin/env python3
"""Turns the compact level descriptions (assets/levels/<scene>.json) into campaign scenes
(assets/scenes/<scene>.json) and adds new scenes to the build list. See tools/levels/README.md for the
description format.

    python3 tools/levels/make_levels.py                 # every level
    python3 tools/levels/make_levels.py level04One      # some of them
    python3 tools/levels/make_levels.py --check         # validate only, write nothing

The objects the level flow puts in every level (result board, HUD, fade plane, music, ...) are read from
the scene being replaced, or from level01One for a new scene, so that regenerating never drops them.
"""
import argparse
import copy
import hashlib
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVELS = os.path.join(ROOT, "assets", "levels")
SCENES = os.path.join(ROOT, "assets", "scenes")
M = "materials/campaign/"
T = "templates/campaign/"

SIDES = {"neutral": "neutral", "player": "captured", "captured": "captured", "enemy": "enemy",
         "outlander": "outlander"}
KINDS = ("ground", "aerial")
GROUND_HEIGHT = 0.21
WAYPOINT_SPACING = 0.9
ROAD_WIDTH = 0.34
# The region the game's fixed positions assume (backup waves enter at z 8, clouds cross at z -3.5).
MAP_X = (-10.2, 10.2)
MAP_Z = (-6.6, 7.6)
# Disc scale by capacity band, as the bases size themselves.
BANDS = ((30, 1.9), (60, 2.3), (100, 2.7), (1000000, 3.1))

# Objects this generator writes; every other top-level object of an existing scene is kept.
GENERATED = {"Main Camera", "Background", "___SceneGraph", "SelectionRing", "TouchManager", "Clock", "GameManager",
             "EnemyMastermind", "OutlanderMastermind", "Roads", "Routes", "Clouds", "ScanLine", "EndlessManager",
             "WaveCounter", "Tutorial"}
# Used when neither the scene being replaced nor level01One has them.
FLOW_DEFAULTS = [
    {"template": "templates/results/resultBoard.json", "name": "winPlane",
     "components": [{"type": "levelGoldTime", "goldTime": 90}]},
    {"template": "templates/menus/hud.json", "name": "hud"},
    {"template": "templates/menus/fadePlane.json", "name": "fadePlane"},
    {"name": "Music", "components": [{"type": "musicPlayerAlwaysAlive",
                                      "musicPlayerObject": "templates/menus/musicPlayer.json"}]},
]


KEYS = {"title", "goldTime", "background", "enemy", "outlanders", "waves", "endless", "tutorial", "bases", "roads"}
BASE_KEYS = {"node", "side", "kind", "at", "capacity", "garrison", "fort", "speed", "reach"}
COMMANDER_KEYS = {"checkPeriod", "chanceForWildSelection", "easy", "hard"}
DIFFICULTY_KEYS = {"checkPeriod", "attackShare"}
# A commander at Easy and Hard, unless its level says otherwise: its step period scaled from the level's
# own, and the share of each attack it sends.
DIFFICULTY_DEFAULTS = {"easy": {"period": 1.5, "attackShare": 0.75}, "hard": {"period": 0.6, "attackShare": 1.2}}
NORMAL_PERIOD = {"enemy": 5.0, "outlanders": 4.0}
WAVE_KEYS = {"start", "cooldown", "power"}


class LevelError(Exception):
    pass


def unknown(keys, allowed, where):
    extra = sorted(set(keys) - allowed)
    return ["%s: unknown key \"%s\"" % (where, k) for k in extra]


def disc_radius(capacity):
    for top, scale in BANDS:
        if capacity <= top:
            return scale / 2
    return BANDS[-1][1] / 2


def stable_unit(*keys):
    """A number in [-1, 1] fixed by the keys, so a road keeps its bend from one run to the next."""
    digest = hashlib.sha1("/".join(str(k) for k in keys).encode()).digest()
    return digest[0] / 127.5 - 1.0


def road_curve(a, b, bend):
    """Points from a to b (x, z) bowed sideways by `bend` world units at the middle, about one every
    WAYPOINT_SPACING along the road; the first is a and the last b."""
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    nx, nz = -(bz - az) / length, (bx - ax) / length
    steps = max(3, int(math.ceil(length / WAYPOINT_SPACING)))
    points = []
    for i in range(steps + 1):
        t = i / steps
        side = bend * math.sin(math.pi * t)
        points.append((ax + (bx - ax) * t + nx * side, az + (bz - az) * t + nz * side))
    return points


def r3(v):
    return round(v, 3)


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def parse(name, text):
    """Reads and checks one description; returns it with every default filled in."""
    try:
        level = json.loads(text)
    except json.JSONDecodeError as e:
        raise LevelError("%s: not JSON: %s" % (name, e))
    problems = unknown(level, KEYS, name)
    for key, allowed in (("enemy", COMMANDER_KEYS), ("outlanders", COMMANDER_KEYS), ("waves", WAVE_KEYS)):
        problems += unknown(level.get(key, {}), allowed, "%s: %s" % (name, key))
    for commander in ("enemy", "outlanders"):
        for choice in ("easy", "hard"):
            where = "%s: %s: %s" % (name, commander, choice)
            values = level.get(commander, {}).get(choice, {})
            problems += unknown(values, DIFFICULTY_KEYS, where)
            if values.get("checkPeriod", 1) <= 0:
                problems.append("%s: \"checkPeriod\" must be above 0" % where)
            if not 0 < values.get("attackShare", 1) <= 1.5:
                problems.append("%s: \"attackShare\" must be above 0 and at most 1.5" % where)
    if "goldTime" not in level:
        problems.append("%s: no \"goldTime\"" % name)
    if level.get("waves") and not level["waves"].get("power"):
        problems.append("%s: waves without \"power\"" % name)
    bases = level.get("bases")
    if not bases:
        raise LevelError("%s: no bases" % name)
    nodes = {}
    for i, base in enumerate(bases):
        where = "%s: base %d" % (name, i + 1)
        problems += unknown(base, BASE_KEYS, where)
        missing = [key for key in ("node", "side", "at", "capacity", "garrison") if key not in base]
        problems += ["%s has no \"%s\"" % (where, key) for key in missing]
        if missing:
            continue
        node = base["node"]
        where = "%s: base node %d" % (name, node)
        if node in nodes:
            problems.append("%s: node %d is used by two bases" % (name, node))
        nodes[node] = base
        if base["side"] not in SIDES:
            problems.append("%s: unknown side \"%s\"" % (where, base["side"]))
        base.setdefault("kind", "ground")
        if base["kind"] not in KINDS:
            problems.append("%s: unknown kind \"%s\"" % (where, base["kind"]))
        base.setdefault("fort", 1)
        base.setdefault("speed", 1.0)
        if base["fort"] not in (1, 2, 3):
            problems.append("%s: fortification %s is not 1, 2 or 3" % (where, base["fort"]))
        if not 1 <= base["capacity"] <= 1000000:
            problems.append("%s: capacity %s is outside 1 to 1000000" % (where, base["capacity"]))
        x, z = base["at"]
        r = disc_radius(base["capacity"])
        if not (MAP_X[0] <= x - r and x + r <= MAP_X[1] and MAP_Z[0] <= z - r and z + r <= MAP_Z[1]):
            problems.append("%s at (%s, %s): the disc leaves the map" % (where, x, z))
    if problems:
        raise LevelError("\n".join(problems))

    roads = []
    neighbours = {node: [] for node in nodes}
    for road in level.get("roads", []):
        a, b = road[0], road[1]
        if a not in nodes or b not in nodes or a == b:
            problems.append("%s: road %s joins no two bases" % (name, road))
            continue
        ax, az = nodes[a]["at"]
        bx, bz = nodes[b]["at"]
        if len(road) > 2:
            bend = road[2]
        else:
            bend = 0.07 * math.hypot(bx - ax, bz - az) * stable_unit(name, min(a, b), max(a, b))
        roads.append((a, b, bend))
        neighbours[a].append(b)
        neighbours[b].append(a)
    for node, base in nodes.items():
        if base["kind"] == "aerial":
            # An aerial base reaches every other base; the game rebuilds the list when the level starts.
            base["reach"] = [other for other in nodes if other != node]
            continue
        base.setdefault("reach", list(neighbours[node]))
        for target in base["reach"]:
            if target not in neighbours[node]:
                problems.append("%s: ground base node %d reaches node %s without a road" % (name, node, target))
    for node in nodes:
        if not any(node in other["reach"] for other in nodes.values() if other["kind"] == "ground"):
            # Aerial bases may all fall to the enemy; then nothing could ever attack this one.
            problems.append("%s: no ground base reaches base node %d" % (name, node))
    for a, b, bend in roads:
        if b not in nodes[a]["reach"] and a not in nodes[b]["reach"]:
            problems.append("%s: nothing drives on the road %d-%d" % (name, a, b))
        for node, base in nodes.items():
            if node in (a, b):
                continue
            points = road_curve(nodes[a]["at"], nodes[b]["at"], bend)
            x, z = base["at"]
            near = min(math.hypot(px - x, pz - z) for px, pz in points)
            if near < disc_radius(base["capacity"]) - 0.1:
                problems.append("%s: the road %d-%d runs over base node %d" % (name, a, b, node))
    if problems:
        raise LevelError("\n".join(problems))

    sides = {SIDES[b["side"]] for b in bases}
    if "captured" not in sides or "enemy" not in sides:
        raise LevelError("%s: a level needs a player base and an enemy base" % name)
    if ("outlander" in sides) != ("outlanders" in level):
        raise LevelError("%s: outlander bases and the \"outlanders\" commander go together" % name)
    level["roads"] = roads
    level["nodes"] = nodes
    level["warnings"] = siege_warnings(name, nodes)
    return level


def siege_warnings(name, nodes):
    """Fortified bases that, once full, no single base that reaches them could take: the level may end in a
    stalemate when such a base falls to the enemy, since no one player base grows big enough to retake it."""
    warnings = []
    for node, base in nodes.items():
        if base["fort"] == 1:
            continue
        best = 0
        for other_node, other in nodes.items():
            if other_node != node and (other["kind"] == "aerial" or node in other["reach"]):
                best = max(best, other["capacity"] // (base["fort"] * (1 if other["kind"] == base["kind"] else 2)))
        if best < 1.15 * base["capacity"]:
            warnings.append("%s: base node %d (fortification %d, capacity %d) is hard to take once full: the largest "
                            "base that reaches it is worth %d of its defenders" % (name, node, base["fort"],
                                                                                  base["capacity"], best))
    return warnings


def text_object(name, position, text, size=0.7):
    return {"name": name, "position": list(position), "rotation": [90, 0, 0],
            "components": [{"type": "TextMesh", "text": text, "characterSize": size, "fontSize": 10,
                            "anchor": "middleCenter", "alignment": "center", "bold": True},
                           {"type": "MeshRenderer", "mesh": "quad", "materials": [M + "text_light.json"],
                            "sortingOrder": 40}]}


def routes_and_roads(level):
    nodes = level["nodes"]
    reach = {node: [] for node in nodes}
    routes = {node: [] for node in nodes}
    route_objects = []
    road_objects = []
    for a, b, bend in level["roads"]:
        forward = road_curve(nodes[a]["at"], nodes[b]["at"], bend)
        for source, target, points in ((a, b, forward), (b, a, list(reversed(forward)))):
            if nodes[source]["kind"] == "aerial" or target not in nodes[source]["reach"]:
                continue
            route_name = "R_%d_%d" % (source, target)
            # The convoy starts on the source, so the chain begins at the next point; the last point is
            # the target base itself at the driving height, where arrival is measured.
            waypoints = [{"name": "W%d" % k, "position": [r3(x), GROUND_HEIGHT, r3(z)]}
                         for k, (x, z) in enumerate(points[1:], start=1)]
            tx, tz = nodes[target]["at"]
            waypoints[-1]["position"] = [r3(tx), GROUND_HEIGHT, r3(tz)]
            route_objects.append({
                "template": T + "route.json", "name": route_name,
                "components": [{"type": "pathManager", "fromNodeID": source, "toNodeID": target,
                                "waypoints": ["Routes/%s/%s" % (route_name, w["name"]) for w in waypoints],
                                "reverseMode": source == b}],
                "children": waypoints})
            reach[source].append(target)
            routes[source].append("Routes/" + route_name)
        for k in range(len(forward) - 1):
            (x0, z0), (x1, z1) = forward[k], forward[k + 1]
            length = math.hypot(x1 - x0, z1 - z0)
            road_objects.append({
                "name": "Road_%d_%d_%d" % (a, b, k), "position": [r3((x0 + x1) / 2), -0.05, r3((z0 + z1) / 2)],
                "rotation": [90, round(yaw_of(x1 - x0, z1 - z0), 2), 0],
                "scale": [ROAD_WIDTH, r3(length + 0.1), 1],
                "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [M + "road.json"],
                                "sortingOrder": -5}]})
    # Reach lists keep the order of the description where it gave one.
    for node, base in nodes.items():
        if base["kind"] == "ground":
            order = [t for t in base["reach"] if t in reach[node]]
            routes[node] = ["Routes/R_%d_%d" % (node, t) for t in order]
            reach[node] = order
    return reach, routes, route_objects, road_objects


def base_objects(level, reach, routes):
    out = []
    for node, base in sorted(level["nodes"].items()):
        side = SIDES[base["side"]]
        kind = base["kind"]
        fields = {"type": "baseManager", "baseAlliance": side, "baseAppliance": kind, "nodeID": node,
                  "nodesInReach": reach[node] if kind == "ground" else base["reach"],
                  "pathsToNodesInReach": routes[node] if kind == "ground" else [],
                  "baseCapacity": base["capacity"], "baseStartingPopulation": base["garrison"],
                  "baseFortification": base["fort"], "baseProductionSpeed": base["speed"]}
        x, z = base["at"]
        out.append({
            "template": T + "base.json", "name": "Base%d" % node, "position": [x, 0, z],
            "components": [{"type": "MeshRenderer", "materials": [M + "base_%s_%s_%d.json" % (side, kind, base["fort"])]},
                           fields]})
    return out


def normal_settings(level, commander):
    return {k: v for k, v in level.get(commander, {}).items() if k not in ("easy", "hard")}


def difficulties(level, commander):
    """The commanderDifficulty component of a commander: Easy and Hard values from the level, or scaled
    from its Normal period by the defaults."""
    normal = level.get(commander, {}).get("checkPeriod", NORMAL_PERIOD[commander])
    out = {"type": "commanderDifficulty"}
    for choice in ("easy", "hard"):
        given = level.get(commander, {}).get(choice, {})
        default = DIFFICULTY_DEFAULTS[choice]
        out[choice + "CheckPeriod"] = given.get("checkPeriod", round(normal * default["period"], 2))
        out[choice + "AttackShare"] = given.get("attackShare", default["attackShare"])
    return out


def commanders(level):
    enemy = {"type": "enemyMastermind", "troops": T + "enemyTroop.json", "waveCircle": T + "waveCircle.json",
             "sirenPlane": T + "sirenPlane.json"}
    enemy.update(normal_settings(level, "enemy"))
    waves = level.get("waves")
    if waves:
        power = list(waves["power"])
        enemy.update({"useNewWave": True, "newWaveStartSleep": waves.get("start", 60),
                      "waveSendCooldownDelay": waves.get("cooldown", 20), "numberOfWaves": len(power),
                      "wavesPower": power, "wavesSendFlag": [False] * len(power)})
    outlander = {"type": "outlanderMastermind", "troops": T + "outlanderTroop.json",
                 "outlanderIsInTheScene": "outlanders" in level}
    outlander.update(normal_settings(level, "outlanders"))
    return [{"name": "EnemyMastermind", "components": [enemy, difficulties(level, "enemy")]},
            {"name": "OutlanderMastermind", "components": [outlander, difficulties(level, "outlanders")]}]


def effects(level, campaign):
    # Clouds drift across the map now and then; a scan line sweeps down it like a radar display.
    cloud = T + ("cloud_%d.json" % (1 if campaign == "one" else 2))
    other = T + ("cloud_%d.json" % (2 if campaign == "one" else 1))
    return [{"name": "Clouds", "components": [{"type": "FXCreator", "cloudFX": [cloud, other]}]},
            {"template": T + "scanLine.json", "name": "ScanLine", "position": [0, 0.5, 7.5]}]


# Width and depth of what every screen shape shows of a level: the map (x -10 to 10, z -6 to 8) with its
# discs, the clock above it and the pause button in its top right corner.
FIT_SIZE = [23, 16]
# What is drawn: as much as a 16:9 screen shows and more across, but never the result board parked at
# x -25 or the selection ring parked at (-12, 10).
CLIP_SIZE = [30, 16]


def scene(name, level, extras):
    campaign = level.get("background", "two" if "Two" in name else "one")
    reach, routes, route_objects, road_objects = routes_and_roads(level)
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 1], "rotation": [90, 0, 0],
         # The map, the clock and the pause button fit any screen shape; what is parked beside them
         # (the result board, the selection ring) is never drawn, and the ground fills the rest.
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 8, "fitSize": FIT_SIZE,
                         "clipToFit": True, "clipSize": CLIP_SIZE, "nearClipPlane": 0.3, "farClipPlane": 100,
                         "backgroundColor": [0.2, 0.27, 0.18, 1]},
                        {"type": "AudioListener"}]},
        {"name": "Background", "tag": "Deactivator", "position": [0, -0.1, 1], "scale": [3.0, 1, 2.25],
         "components": [{"type": "MeshRenderer", "mesh": "plane",
                         "materials": [M + "background_%s.json" % campaign], "sortingOrder": -10},
                        {"type": "BoxCollider", "size": [10, 0.02, 10]},
                        {"type": "screenBackdrop", "coveredSize": [30, 22.5]}]},
        {"name": "___SceneGraph", "components": [{"type": "sceneGraph"}]},
        {"name": "SelectionRing", "position": [-12, 0.19, 10], "scale": [2.47, 1, 1.14],
         "children": [{"name": "Ring", "scale": [0.1, 1, 0.1],
                       "components": [{"type": "MeshRenderer", "mesh": "plane",
                                       "materials": [M + "selection_ring.json"], "sortingOrder": 1},
                                      {"type": "SimpleRotation", "speed": 40}]}]},
        {"name": "TouchManager", "tag": "GlobalTouchManager",
         "components": [{"type": "globalTouchManager", "selectionCircle": "SelectionRing"},
                        {"type": "AudioSource", "playOnAwake": False}]},
        text_object("Clock", (0, 1, 8.25), "00 : 00"),
        {"name": "GameManager", "components": [{"type": "gameManager", "GUIClockText": "Clock"}]},
    ]
    objects += commanders(level)
    objects += [{"name": "Roads", "children": road_objects}, {"name": "Routes", "children": route_objects}]
    objects += effects(level, campaign)
    if level.get("endless"):
        objects.append(text_object("WaveCounter", (-7.2, 1, 8.25), "", 0.55))
        objects.append({"name": "EndlessManager",
                        "components": [{"type": "endlessManager", "enemyAI": "EnemyMastermind",
                                        "wave3dText": "WaveCounter"}]})
    objects += base_objects(level, reach, routes)
    if level.get("tutorial"):
        objects.append({"template": T + "tutorial.json", "name": "Tutorial"})
    for extra in extras:
        extra = copy.deepcopy(extra)
        for component in extra.get("components", []):
            if component.get("type") == "levelGoldTime":
                component["goldTime"] = level["goldTime"]
        objects.append(extra)
    return {"objects": objects}


def read_scene(name):
    path = os.path.join(SCENES, name + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def extras_for(name):
    """The objects other parts of the game put in this level: those of the scene being replaced, else
    those of level01One, else the defaults."""
    for source in (name, "level01One"):
        existing = read_scene(source)
        if existing:
            kept = [o for o in existing["objects"] if o.get("name") not in GENERATED and not
                    (o.get("name", "").startswith("Base") and o.get("template") == T + "base.json")]
            if kept:
                return kept
    return FLOW_DEFAULTS


def add_to_build_list(names):
    path = os.path.join(SCENES, "build.json")
    with open(path) as f:
        build = json.load(f)
    missing = [n for n in names if n not in build["scenes"]]
    if not missing:
        return
    build["scenes"] += missing
    with open(path, "w") as f:
        json.dump(build, f)
        f.write("\n")


def level_names():
    return sorted(f[:-5] for f in os.listdir(LEVELS) if f.endswith(".json"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("levels", nargs="*", help="scene names (default: every description)")
    parser.add_argument("--check", action="store_true", help="validate the descriptions, write nothing")
    args = parser.parse_args()
    names = args.levels or level_names()
    failed = False
    written = []
    for name in names:
        with open(os.path.join(LEVELS, name + ".json")) as f:
            text = f.read()
        try:
            level = parse(name, text)
        except LevelError as e:
            print(e, file=sys.stderr)
            failed = True
            continue
        for warning in level["warnings"]:
            print("warning: " + warning, file=sys.stderr)
        if args.check:
            continue
        out = scene(name, level, extras_for(name))
        with open(os.path.join(SCENES, name + ".json"), "w") as f:
            json.dump(out, f, indent=1)
            f.write("\n")
        written.append(name)
    if written:
        order = sorted(written, key=lambda n: (n.startswith("endless"), "Two" in n, n))
        add_to_build_list(order)
        print("wrote %d scenes: %s" % (len(written), " ".join(order)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
