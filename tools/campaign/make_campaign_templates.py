#!/usr/bin/env python3
"""Writes the campaign battlefield's object templates under assets/templates/campaign: the base, each side's
convoy, the route, the capture effect and its debris, the floating retreat text, the backup-wave marker,
the siren overlay, the drifting clouds and the scan line.

    python3 tools/campaign/make_campaign_templates.py
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "templates", "campaign")
M = "materials/campaign/"


def base_materials(side):
    """Six looks in the order ground 1, aerial 1, ground 2, aerial 2, ground 3, aerial 3."""
    return [M + "base_%s_%s_%d.json" % (side, kind, f) for f in (1, 2, 3) for kind in ("ground", "aerial")]


def text(name, position, size, material, value="0", font=10, order=20):
    return {"name": name, "position": list(position), "rotation": [90, 0, 0],
            "components": [{"type": "TextMesh", "text": value, "characterSize": size, "fontSize": font,
                            "anchor": "middleCenter", "alignment": "center", "bold": True},
                           {"type": "MeshRenderer", "mesh": "quad", "materials": [M + material], "sortingOrder": order}]}


def particles(**fields):
    body = {"type": "ParticleSystem", "looping": True, "duration": 1}
    body.update(fields)
    return body


def base():
    # Inside a base, heights are in the base's own units: its y scale is 0.001, so 60 is 0.06 world units.
    return {
        "name": "Base", "tag": "Base", "scale": [1.9, 0.001, 1.9],
        "components": [
            {"type": "MeshRenderer", "mesh": "cylinder", "materials": [M + "base_neutral_ground_1.json"]},
            {"type": "BoxCollider", "size": [1, 100, 1]},
            {"type": "baseManager", "baseAlliance": "neutral", "baseCapacity": 30, "baseStartingPopulation": 10,
             "populationCounter": "Base/PopulationCounter", "capacityFullFlag": "Base/CapacityFullFlag",
             "selectedUnitBubble": "Base/SelectedUnitBubble", "selectedUnitCounter": "Base/SelectedUnitCounter",
             "troops": "templates/campaign/playerTroop.json",
             "neutralBaseMeterial": base_materials("neutral"), "capturedBaseMeterial": base_materials("captured"),
             "enemyBaseMeterial": base_materials("enemy"), "outlanderBaseMeterial": base_materials("outlander")}],
        "children": [
            text("PopulationCounter", (0, 60, 0), 0.6, "text_dark.json"),
            {"name": "CapacityFullFlag", "active": False, "position": [0, 40, -0.42], "rotation": [90, 0, 0],
             "scale": [0.2, 0.2, 1],
             "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [M + "spark.json"]}]},
            # The bubble and its count show only while the player has the base selected.
            {"name": "SelectedUnitBubble", "active": False, "position": [0.42, 80, 0.42], "rotation": [90, 0, 0],
             "scale": [0.42, 0.42, 1],
             "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [M + "bubble.json"],
                             "sortingOrder": 25}]},
            # The count is drawn over its bubble.
            dict(text("SelectedUnitCounter", (0.42, 90, 0.44), 0.22, "text_dark.json", order=26), active=False),
        ]}


def troop(root, player=False):
    own = "_player" if player else ""
    trail = dict(rateOverTime=12, startLifetime=0.5, startSpeed=0.0, startSize=0.08, endSize=0.02,
                 startColor=[0.9, 0.95, 1, 0.8], endColor=[0.9, 0.95, 1, 0], maxParticles=10,
                 material=M + "trail.json")
    return {
        "name": root, "tag": "Troop",
        "components": [
            {"type": "troopMover", "troopNumberIndicator": root + "/Number", "troopBody": root + "/Body",
             "rotationDummy": root + "/RotationDummy", "smokeFX": root + "/Smoke", "trailFX_L": root + "/TrailL",
             "trailFX_R": root + "/TrailR", "baseCaptureFx": "templates/campaign/baseCaptureFx.json",
             "retreatFX": "templates/campaign/retreatText.json",
             "troopMaterials": [M + "troop_ground%s.json" % own, M + "troop_aerial%s.json" % own],
             # Arrival is measured in three dimensions from the driving height (0.21 or 0.25) to points on
             # the ground, so the radius must reach below it.
             "waypointRadius": 0.4},
            {"type": "troopAudioManager",
             "tauntArray": ["sounds/campaign/taunt_%d.wav" % k for k in (1, 2, 3)],
             "defaultPlaneSfx": ["sounds/campaign/plane_engine.wav"],
             "defaultTankSfx": ["sounds/campaign/tank_engine.wav"]},
            {"type": "AudioSource", "playOnAwake": False}],
        "children": [
            {"name": "Body", "rotation": [90, 0, 0], "scale": [1.0, 1.0, 1],
             "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [M + "troop_ground%s.json" % own],
                             "sortingOrder": 10}]},
            # Readable at a glance: digits at least 14 pixels tall on a 1280 x 720 screen.
            text("Number", (0, 0.1, 0.62), 0.5, "text_light.json"),
            {"name": "RotationDummy"},
            {"name": "Smoke", "position": [0, 0, -0.25],
             "components": [particles(rateOverTime=6, startLifetime=0.8, startSpeed=0.25, startSize=0.12,
                                      endSize=0.35, startColor=[0.6, 0.6, 0.6, 0.7], endColor=[0.6, 0.6, 0.6, 0],
                                      maxParticles=12, material=M + "smoke.json")]},
            {"name": "TrailL", "position": [-0.28, 0, -0.1], "components": [particles(**trail)]},
            {"name": "TrailR", "position": [0.28, 0, -0.1], "components": [particles(**trail)]}]}


def cloud(picture):
    # The cloud creator turns every cloud half round about the vertical; the picture is flipped both ways so
    # that it still shows lit from above.
    return {"name": "CloudFX",
            "components": [{"type": "CloudMover"}],
            "children": [{"name": "Cloud", "rotation": [90, 0, 0], "scale": [-9, -4.5, 1],
                          "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [M + picture + ".json"],
                                          "sortingOrder": 38}]}]}


def templates():
    return {
        "base": base(),
        "playerTroop": troop("PlayerTroop", player=True),
        "enemyTroop": troop("EnemyTroop"),
        "outlanderTroop": troop("OutlanderTroop"),
        "route": {"name": "Route", "components": [{"type": "pathManager"}]},
        "baseCaptureFx": {
            "name": "BaseCaptureFx",
            "components": [
                particles(looping=False, duration=0.3, rateOverTime=0, burstCount=40, startLifetime=0.7,
                          startSpeed=3.0, startSize=0.25, endSize=0.05, coneAngle=180, startColor=[1, 0.85, 0.4, 1],
                          endColor=[1, 0.3, 0.1, 0], maxParticles=40, material=M + "spark.json"),
                {"type": "stone"}],
            "children": [
                {"template": "templates/campaign/debris.json", "name": "Debris"},
                # The fireball: eight frames of the burst sheet over half a second.
                {"name": "Burst", "position": [0, 0.4, 0], "rotation": [90, 0, 0], "scale": [3.2, 3.2, 1],
                 "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [M + "capture_burst.json"],
                                 "sortingOrder": 35},
                                {"type": "AnimatedTextureUV", "uvAnimationTileX": 4, "uvAnimationTileY": 2,
                                 "framesPerSecond": 16},
                                {"type": "DeleteParticles", "lifetime": 0.5}]}]},
        "debris": {
            "name": "Debris",
            "components": [
                particles(looping=False, duration=0.2, rateOverTime=0, burstCount=14, startLifetime=0.75,
                          startSpeed=2.2, startSize=0.14, endSize=0.1, coneAngle=60, gravity=6,
                          startColor=[0.5, 0.4, 0.3, 1], endColor=[0.4, 0.3, 0.2, 0.4], maxParticles=14,
                          material=M + "debris.json"),
                {"type": "stone"}]},
        "retreatText": {
            "name": "RetreatText",
            "components": [
                {"type": "TextMesh", "text": "", "characterSize": 0.035, "fontSize": 120, "anchor": "middleCenter",
                 "alignment": "center", "bold": True},
                {"type": "MeshRenderer", "mesh": "quad", "materials": [M + "text_retreat.json"], "sortingOrder": 30},
                {"type": "globalTextMeshManager"}]},
        # Copied with zero rotation at the target base; its local scale is set from the base's.
        "waveCircle": {
            "name": "waveCircle",
            "components": [{"type": "waveCircleManager"}],
            "children": [{"name": "Ring", "scale": [0.1, 1, 0.1],
                          "components": [{"type": "MeshRenderer", "mesh": "plane",
                                          "materials": [M + "wave_circle.json"], "sortingOrder": 2},
                                         {"type": "SimpleRotation", "speed": -60}]}]},
        # Copied with zero rotation at (0, 1, 0): a plane lying flat over the whole map, as wide as a 16:9 view
        # and reaching its top edge (the camera looks at z 1, eight units up and down).
        "sirenPlane": {
            "name": "SirenPlane", "scale": [2.84, 1, 1.8],
            "components": [
                {"type": "MeshRenderer", "mesh": "plane", "materials": [M + "siren.json"], "sortingOrder": 50},
                {"type": "AudioSource", "playOnAwake": False},
                {"type": "sirenPlaneManager", "sirenSfx": "sounds/campaign/siren.wav"}]},
        "cloud_1": cloud("cloud_1"),
        "cloud_2": cloud("cloud_2"),
        # Starts at the top of the map (z 7.5) and sweeps down it, over the bases and under the texts.
        "scanLine": {
            "name": "ScanLine",
            "components": [{"type": "ScanLineMover"}],
            "children": [{"name": "Line", "rotation": [90, 0, 0], "scale": [30, 0.45, 1],
                          "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [M + "scan_line.json"],
                                          "sortingOrder": 36}]}]},
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, obj in templates().items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump({"object": obj}, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
