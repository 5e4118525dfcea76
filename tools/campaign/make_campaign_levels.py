#!/usr/bin/env python3
"""Writes the campaign level scenes (assets/scenes/level01One.json ...) from the short map descriptions below:
bases with their side, kind, capacity, starting garrison and fortification, and the roads between them. For
every road it writes a route each way (a route object whose children are the waypoints, the last one at the
destination base), the reach lists of the ground bases, and the road pictures.

    python3 tools/campaign/make_campaign_levels.py
"""
import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "assets", "scenes")
M = "materials/campaign/"
T = "templates/campaign/"

# name: (side, kind, x, z, capacity, starting garrison, fortification, growth per second)
LEVELS = {
    # The player against the enemy: ground roads and one aerial base in the south.
    "level01One": {
        "bases": {
            "P1": ("captured", "ground", -8.0, -3.5, 40, 15, 1, 1.0),
            "N1": ("neutral", "ground", -8.0, 4.0, 25, 6, 1, 1.0),
            "N2": ("neutral", "ground", -3.5, 0.5, 30, 8, 1, 1.0),
            "A1": ("neutral", "aerial", 0.0, -4.5, 20, 10, 1, 0.8),
            "N3": ("neutral", "ground", 0.5, 5.5, 30, 10, 2, 1.0),
            "N4": ("neutral", "ground", 3.5, 0.5, 30, 8, 1, 1.0),
            "N5": ("neutral", "ground", 5.0, -4.0, 25, 6, 1, 1.0),
            "E1": ("enemy", "ground", 8.5, 3.0, 40, 15, 1, 1.0),
        },
        "roads": [("P1", "N1"), ("P1", "N2"), ("P1", "A1", 0.6), ("N1", "N2"), ("N1", "N3", -0.8), ("N2", "N3"),
                  ("N2", "N4"), ("N2", "A1"), ("A1", "N5"), ("N4", "N3"), ("N4", "N5"), ("N4", "E1"),
                  ("N3", "E1", 0.8), ("N5", "E1", -0.6)],
        "enemy": {},
        "outlanders": False,
    },
    # All three sides, an aerial base in the middle of the map and one on each flank.
    "level02One": {
        "bases": {
            "P1": ("captured", "ground", -8.5, -4.0, 40, 16, 1, 1.0),
            "E1": ("enemy", "ground", 8.5, -4.0, 40, 16, 1, 1.0),
            "O1": ("outlander", "aerial", 0.0, 7.0, 40, 16, 1, 1.0),
            "N1": ("neutral", "ground", -5.0, 1.0, 30, 8, 1, 1.0),
            "N2": ("neutral", "ground", 0.0, -4.0, 30, 9, 2, 1.0),
            "N3": ("neutral", "ground", 5.0, 1.0, 30, 8, 1, 1.0),
            "A1": ("neutral", "aerial", 0.0, 1.5, 25, 10, 1, 0.8),
            "N4": ("neutral", "ground", -4.0, 6.0, 25, 6, 1, 1.0),
            "N5": ("neutral", "ground", 4.0, 6.0, 25, 6, 1, 1.0),
        },
        "roads": [("P1", "N1"), ("P1", "N2", -0.6), ("N1", "N2"), ("N1", "A1"), ("N1", "N4"), ("N2", "A1"),
                  ("N2", "E1", -0.6), ("N2", "N3"), ("N3", "E1"), ("N3", "A1"), ("N3", "N5"), ("N4", "O1"),
                  ("N5", "O1"), ("N4", "A1"), ("N5", "A1")],
        "enemy": {},
        "outlanders": True,
    },
    # The player against the enemy, who calls in aerial backup waves announced by a siren and a marker.
    "level03One": {
        "bases": {
            "P1": ("captured", "ground", -8.0, -4.0, 40, 16, 1, 1.0),
            "P2": ("captured", "aerial", -8.0, 4.5, 25, 8, 1, 0.8),
            "N1": ("neutral", "ground", -3.5, 0.0, 30, 8, 1, 1.0),
            "N2": ("neutral", "ground", 0.0, -4.5, 25, 6, 1, 1.0),
            "N3": ("neutral", "ground", 0.0, 5.0, 30, 10, 2, 1.0),
            "N4": ("neutral", "ground", 4.0, 0.5, 30, 8, 1, 1.0),
            "E1": ("enemy", "ground", 8.5, -3.0, 40, 14, 1, 1.0),
            "E2": ("enemy", "ground", 8.5, 4.5, 30, 10, 2, 1.0),
        },
        "roads": [("P1", "N1"), ("P1", "N2"), ("N1", "N2"), ("N1", "N3"), ("N1", "N4"), ("N2", "N4"),
                  ("N3", "N4"), ("N2", "E1", -0.6), ("N4", "E1"), ("N4", "E2"), ("N3", "E2", 0.6), ("E1", "E2")],
        "enemy": {"useNewWave": True, "newWaveStartSleep": 40, "waveSendCooldownDelay": 20, "numberOfWaves": 3,
                  "wavesPower": [10, 14, 18], "wavesSendFlag": [False, False, False]},
        "outlanders": False,
    },
}

WAYPOINT_SPACING = 1.2


def road_points(a, b, bend):
    """Points from base a to base b, bowed sideways by `bend` world units at the middle."""
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    nx, nz = -(bz - az) / length, (bx - ax) / length
    steps = max(2, int(math.ceil(length / WAYPOINT_SPACING)))
    points = []
    for i in range(steps + 1):
        t = i / steps
        side = bend * 4 * t * (1 - t)
        points.append((round(ax + (bx - ax) * t + nx * side, 3), round(az + (bz - az) * t + nz * side, 3)))
    return points


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def level_scene(description):
    bases = description["bases"]
    names = list(bases)
    node = {name: i + 1 for i, name in enumerate(names)}
    reach = {name: [] for name in names}
    routes = {name: [] for name in names}
    route_objects = []
    road_objects = []

    for road in description["roads"]:
        a, b = road[0], road[1]
        bend = road[2] if len(road) > 2 else 0.0
        pa = (bases[a][2], bases[a][3])
        pb = (bases[b][2], bases[b][3])
        forward = road_points(pa, pb, bend)
        for source, target, points in ((a, b, forward), (b, a, list(reversed(forward)))):
            if bases[source][1] == "aerial":
                continue
            route_name = "R_%s_%s" % (source, target)
            # The first point is the source itself: the convoy starts on it, so the route begins at the next.
            waypoints = [{"name": "W%d" % k, "position": [x, 0, z]} for k, (x, z) in enumerate(points[1:], start=1)]
            route_objects.append({
                "template": T + "route.json", "name": route_name,
                "components": [{"type": "pathManager", "fromNodeID": node[source], "toNodeID": node[target],
                                "waypoints": ["Routes/%s/%s" % (route_name, w["name"]) for w in waypoints],
                                "reverseMode": source == b}],
                "children": waypoints})
            reach[source].append(node[target])
            routes[source].append("Routes/" + route_name)
        for k in range(len(forward) - 1):
            (x0, z0), (x1, z1) = forward[k], forward[k + 1]
            length = math.hypot(x1 - x0, z1 - z0)
            road_objects.append({
                "name": "Road_%s_%s_%d" % (a, b, k), "position": [round((x0 + x1) / 2, 3), -0.05, round((z0 + z1) / 2, 3)],
                "rotation": [90, round(yaw_of(x1 - x0, z1 - z0), 2), 0], "scale": [0.32, round(length + 0.08, 3), 1],
                "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [M + "road.json"],
                                "sortingOrder": -5}]})

    base_objects = []
    for name in names:
        side, kind, x, z, capacity, start, fortification, growth = bases[name]
        fields = {"type": "baseManager", "baseAlliance": side, "baseAppliance": kind, "nodeID": node[name],
                  "nodesInReach": reach[name] if kind == "ground" else [], "pathsToNodesInReach": routes[name],
                  "baseCapacity": capacity, "baseStartingPopulation": start, "baseFortification": fortification,
                  "baseProductionSpeed": growth}
        base_objects.append({
            "template": T + "base.json", "name": "Base_" + name, "position": [x, 0, z],
            "components": [{"type": "MeshRenderer", "materials": [M + "base_%s_%s_%d.json" % (side, kind, fortification)]},
                           fields]})

    enemy = {"type": "enemyMastermind", "troops": T + "enemyTroop.json", "waveCircle": T + "waveCircle.json",
             "sirenPlane": T + "sirenPlane.json"}
    enemy.update(description["enemy"])
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 1], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 8, "nearClipPlane": 0.3,
                         "farClipPlane": 100, "backgroundColor": [0.2, 0.27, 0.18, 1]},
                        {"type": "AudioListener"}]},
        {"name": "Background", "tag": "Deactivator", "position": [0, -0.1, 1], "scale": [3.2, 1, 2.0],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materials": [M + "background.json"],
                         "sortingOrder": -10},
                        {"type": "BoxCollider", "size": [10, 0.02, 10]}]},
        {"name": "___SceneGraph", "components": [{"type": "sceneGraph"}]},
        {"name": "SelectionRing", "position": [-12, 0.19, 10], "scale": [2.47, 1, 1.14],
         "children": [{"name": "Ring", "scale": [0.1, 1, 0.1],
                       "components": [{"type": "MeshRenderer", "mesh": "plane", "materials": [M + "selection_ring.json"],
                                       "sortingOrder": 1}]}]},
        {"name": "TouchManager", "tag": "GlobalTouchManager",
         "components": [{"type": "globalTouchManager", "selectionCircle": "SelectionRing"},
                        {"type": "AudioSource", "playOnAwake": False}]},
        {"name": "Clock", "position": [0, 1, 8.25], "rotation": [90, 0, 0],
         "components": [{"type": "TextMesh", "text": "00 : 00", "characterSize": 0.7, "fontSize": 10,
                         "anchor": "middleCenter", "alignment": "center", "bold": True},
                        {"type": "MeshRenderer", "mesh": "quad", "materials": [M + "text_light.json"], "sortingOrder": 40}]},
        {"name": "GameManager", "components": [{"type": "gameManager", "GUIClockText": "Clock"}]},
        {"name": "EnemyMastermind", "components": [enemy]},
        {"name": "OutlanderMastermind",
         "components": [{"type": "outlanderMastermind", "troops": T + "outlanderTroop.json",
                         "outlanderIsInTheScene": description["outlanders"]}]},
        {"name": "Roads", "children": road_objects},
        {"name": "Routes", "children": route_objects},
    ]
    return {"objects": objects + base_objects}


def main():
    for name, description in LEVELS.items():
        with open(os.path.join(SCENES, name + ".json"), "w") as f:
            json.dump(level_scene(description), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
