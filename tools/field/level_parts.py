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


def material_in(folder, name, color, shader="lit", ensure_ascii=True):
    write_json(f"{folder}/{name}.json", {"shader": shader, "color": color}, ensure_ascii)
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
