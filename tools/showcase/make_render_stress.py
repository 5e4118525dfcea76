#!/usr/bin/env python3
"""Writes assets/scenes/render_stress.json: 500 sprites, 200 text meshes and the showcase's interface,
seen from above as a campaign map is. Used to measure frame time (garrison --bench-frames).
    python3 tools/showcase/make_render_stress.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def main():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 7,
                         "backgroundColor": [0.12, 0.16, 0.2, 1]}]},
        {"name": "Sun", "rotation": [60, 20, 0], "components": [{"type": "Light", "lightType": "directional"}]},
        {"name": "Ground", "scale": [2.4, 1, 1.4],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materials": ["showcase/materials/ground.json"]}]},
    ]
    sprites = []
    for i in range(500):
        col, row = i % 25, i // 25
        x, z = -11.5 + col * 0.96, -6.4 + row * 0.64
        sprite = {"name": f"Sprite {i}", "position": [x, 0.05 + 0.0004 * i, z], "rotation": [90, 0, 0],
                  "scale": [0.55, 0.55, 1], "components": []}
        if i % 2 == 0:
            sprite["components"] += [
                {"type": "MeshRenderer", "mesh": "quad", "materials": ["showcase/materials/bounce_sheet.json"]},
                {"type": "TextureAnimator", "columns": 4, "rows": 2, "framesPerSecond": 6 + i % 5}]
        else:
            material = "showcase/materials/hazard_stripes.json" if i % 4 == 1 else "showcase/materials/crate.json"
            sprite["components"].append({"type": "MeshRenderer", "mesh": "quad", "materials": [material]})
        sprites.append(sprite)
    objects.append({"name": "Sprites", "children": sprites})
    labels = []
    for i in range(200):
        col, row = i % 20, i // 20
        labels.append({"name": f"Label {i}", "position": [-11 + col * 1.16, 0.3, -6 + row * 1.3], "rotation": [90, 0, 0],
                       "components": [{"type": "TextMesh", "text": f"{i * 7 % 100} 兵", "characterSize": 0.05,
                                       "fontSize": 60, "color": [1, 1, 1, 1]}]})
    objects.append({"name": "Labels", "children": labels})
    with open(os.path.join(ROOT, "scenes", "engine_showcase.json"), encoding="utf-8") as f:
        showcase = json.load(f)
    objects += [o for o in showcase["objects"] if o["name"] in ("Canvas", "Sparks")]
    with open(os.path.join(ROOT, "scenes", "render_stress.json"), "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
