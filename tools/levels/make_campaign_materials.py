#!/usr/bin/env python3
"""Writes the campaign battlefield's materials (assets/materials/campaign/*.json) on the generated art
(assets/pictures/generated, see its README): base discs, convoy heading sheets, rings, siren overlay,
smoke, trails, capture burst, debris, clouds, scan line and the two battlefield backgrounds. The road,
the selection bubble and the spark stay on the plain campaign pictures.

    python3 tools/levels/make_campaign_materials.py
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "materials", "campaign")
G = "pictures/generated/"
P = "pictures/campaign/"
SIXTH = 1.0 / 6


def material(shader, picture=None, color=(1, 1, 1, 1), **extra):
    body = {"shader": shader, "color": list(color)}
    if picture:
        body["mainTexture"] = picture
    body.update(extra)
    return body


def materials():
    out = {}
    for side in ("neutral", "captured", "enemy", "outlander"):
        for kind in ("ground", "aerial"):
            for level in (1, 2, 3):
                name = "base_%s_%s_%d" % (side, kind, level)
                out[name] = material("unlitTransparent", G + "bases/%s.png" % name)
    for kind in ("ground", "aerial"):
        # One cell of the 6 x 6 heading sheet; the convoy moves the offset to the cell of its heading.
        out["troop_" + kind] = material("unlitTransparent", G + "convoys/convoy_%s_sheet.png" % kind,
                                        mainTextureScale=[SIXTH, SIXTH], mainTextureOffset=[0, 1 - SIXTH])
        # The player's convoys wear the player's blue under the player's tint.
        out["troop_%s_player" % kind] = material("unlitTransparent", G + "convoys/convoy_%s_player_sheet.png" % kind,
                                                 mainTextureScale=[SIXTH, SIXTH], mainTextureOffset=[0, 1 - SIXTH])
    out["selection_ring"] = material("unlitTransparent", G + "effects/selection_ring.png", (1, 0.95, 0.55, 1))
    out["wave_circle"] = material("unlitTransparent", G + "effects/wave_marker_ring.png")
    out["siren"] = material("unlitTransparent", G + "effects/siren_overlay.png", (1, 1, 1, 0))
    out["smoke"] = material("unlitTransparent", G + "effects/smoke.png")
    out["trail"] = material("additive", G + "effects/trail.png")
    out["debris"] = material("unlitTransparent", G + "effects/debris.png")
    out["capture_burst"] = material("additive", G + "effects/capture_burst_sheet_4x2.png",
                                    mainTextureScale=[0.25, 0.5], mainTextureOffset=[0, 0.5])
    out["cloud_1"] = material("unlitTransparent", G + "effects/cloud_1.png", (1, 1, 1, 0.8))
    out["cloud_2"] = material("unlitTransparent", G + "effects/cloud_2.png", (1, 1, 1, 0.8))
    # A faint sweep: it should read as a radar display, not as a fault of the picture.
    out["scan_line"] = material("additive", G + "effects/scan_line_sweep.png", (1, 1, 1, 0.14))
    out["background_one"] = material("unlit", G + "backgrounds/battlefield_campaign_one.png")
    out["background_two"] = material("unlit", G + "backgrounds/battlefield_campaign_two.png")
    out["background"] = out["background_one"]
    out["road"] = material("unlit", P + "road.png", mainTextureScale=[1, 4])
    out["bubble"] = material("unlitTransparent", P + "bubble.png")
    out["spark"] = material("unlitTransparent", P + "spark.png")
    out["text_light"] = material("unlitTransparent")
    out["text_dark"] = material("unlitTransparent", color=(0.08, 0.08, 0.1, 1))
    out["text_retreat"] = material("unlitTransparent", color=(1, 0.9, 0.2, 1))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, body in materials().items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(body, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
