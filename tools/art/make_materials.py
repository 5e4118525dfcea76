#!/usr/bin/env python3
"""Writes a material for every generated picture under assets/materials/generated, mirroring the folders
of assets/pictures/generated. Run after make_art.sh:

    python3 tools/art/make_materials.py
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PICTURES = "pictures/generated"
OUT = os.path.join(ROOT, "assets", "materials", "generated")

SIDES = ("neutral", "captured", "enemy", "outlander")
KINDS = ("ground", "aerial")


def material(path, picture, shader="unlitTransparent", colour=(1, 1, 1, 1), tiles=None):
    doc = {"shader": shader, "color": list(colour), "mainTexture": f"{PICTURES}/{picture}"}
    if tiles:
        # A sheet starts on its top-left frame: rows are counted from the top of the picture.
        columns, rows = tiles
        doc["mainTextureScale"] = [1 / columns, 1 / rows]
        doc["mainTextureOffset"] = [0, 1 - 1 / rows]
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def main():
    for side in SIDES:
        for kind in KINDS:
            for level in (1, 2, 3):
                name = f"base_{side}_{kind}_{level}"
                material(f"bases/{name}.json", f"bases/{name}.png")
    material("convoys/convoy_ground.json", "convoys/convoy_ground_sheet.png", tiles=(6, 6))
    material("convoys/convoy_aerial.json", "convoys/convoy_aerial_sheet.png", tiles=(6, 6))

    material("effects/selection_ring.json", "effects/selection_ring.png")
    material("effects/wave_marker_ring.json", "effects/wave_marker_ring.png")
    # The siren overlay's alpha is driven every frame; it starts unseen.
    material("effects/siren_overlay.json", "effects/siren_overlay.png", colour=(1, 1, 1, 0))
    material("effects/smoke.json", "effects/smoke.png")
    material("effects/smoke_sheet_4x2.json", "effects/smoke_sheet_4x2.png", tiles=(4, 2))
    material("effects/trail.json", "effects/trail.png", shader="additive")
    material("effects/capture_burst.json", "effects/capture_burst.png", shader="additive")
    material("effects/capture_burst_sheet_4x2.json", "effects/capture_burst_sheet_4x2.png", shader="additive",
             tiles=(4, 2))
    material("effects/debris.json", "effects/debris.png")
    material("effects/cloud_1.json", "effects/cloud_1.png", colour=(1, 1, 1, 0.85))
    material("effects/cloud_2.json", "effects/cloud_2.png", colour=(1, 1, 1, 0.85))
    material("effects/scan_line.json", "effects/scan_line.png", shader="additive")
    material("effects/scan_line_sweep.json", "effects/scan_line_sweep.png", shader="additive",
             colour=(1, 1, 1, 0.6))

    for name in ("button_pause", "button_resume", "button_replay", "button_menu", "button_back",
                 "button_sound_on", "button_sound_off", "board_button_next", "board_button_replay",
                 "board_button_menu", "pause_panel", "result_board", "gold_badge",
                 *[f"rank_{i}" for i in range(6)]):
        material(f"interface/{name}.json", f"interface/{name}.png")

    for name in ("battlefield_campaign_one", "battlefield_campaign_two"):
        material(f"backgrounds/{name}.json", f"backgrounds/{name}.png", shader="unlit")


if __name__ == "__main__":
    main()
