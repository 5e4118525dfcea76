#!/usr/bin/env python3
"""Writes the first level's lesson, assets/templates/campaign/tutorial.json: six pictures shown one after
the other while the battle waits (DESTROY), each drawn from the battlefield's own base discs with a line of
text and a button to go on, and the saved key that shows them on the first play only (firstPlayTutorial).

    python3 tools/campaign/make_tutorial.py
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "templates", "campaign", "tutorial.json")
BASES = "pictures/generated/bases/"
RING = "pictures/generated/effects/selection_ring.png"
YELLOW = [1.0, 0.83, 0.3, 1]
LIGHT = [0.94, 0.95, 0.9, 1]


def rect(position, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
            "anchoredPosition": list(position), "sizeDelta": list(size)}


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def text(name, position, size, value, font, color=LIGHT, bold=False):
    body = {"type": "Text", "text": value, "fontSize": font, "color": color, "alignment": "middleCenter",
            "raycastTarget": False}
    if bold:
        body["fontStyle"] = "bold"
    return {"name": name, "components": [rect(position, size), body]}


def disc(name, side, position, count, size=130, ring=False):
    """A base as the battlefield draws it, with its garrison on it (or "?" while it is unknown)."""
    children = [{"name": "Count", "components": [fill(), {"type": "Text", "text": count, "fontSize": int(size * 0.26),
                                                            "color": [0.1, 0.1, 0.12, 1], "alignment": "middleCenter",
                                                            "fontStyle": "bold", "raycastTarget": False}]}]
    objects = []
    if ring:
        objects.append({"name": name + "Ring", "components": [rect(position, (size * 1.35, size * 1.35)),
                        {"type": "Image", "texture": RING, "color": [1, 1, 1, 1], "raycastTarget": False}]})
    objects.append({"name": name, "components": [rect(position, (size, size)),
                    {"type": "Image", "texture": BASES + "base_%s_ground_1.png" % side, "color": [1, 1, 1, 1],
                     "raycastTarget": False}], "children": children})
    return objects


def road(position, length):
    return {"name": "Road", "components": [rect(position, (length, 12)),
                                           {"type": "Image", "color": [0.52, 0.4, 0.27, 1], "raycastTarget": False}]}


def finger(position):
    """A fingertip about to tap: a ring of light with a dot."""
    return [{"name": "Tap", "components": [rect(position, (70, 70)),
                                           {"type": "Image", "texture": RING, "color": [1, 0.95, 0.6, 1],
                                            "raycastTarget": False}]},
            {"name": "TapDot", "components": [rect(position, (18, 18)),
                                              {"type": "Image", "color": [1, 0.95, 0.6, 1], "raycastTarget": False}]}]


PICTURES = [
    ("Tap a base once",
     "Tap one of your blue bases once: half of its troops get ready to leave.",
     disc("Yours", "captured", (-120, 20), "16", ring=True) + finger((-80, -20)) +
     [text("Half", (130, 20), (260, 60), "8 ready", 40, YELLOW, True)]),
    ("Tap it twice",
     "Tap the same base a second time: all of its troops get ready.",
     disc("Yours", "captured", (-120, 20), "16", ring=True) + finger((-80, -20)) + finger((-60, 0)) +
     [text("All", (130, 20), (260, 60), "16 ready", 40, YELLOW, True)]),
    ("Then tap a target",
     "Then tap another base: a convoy drives there along the road. Your own bases are reinforced, any "
     "other base is attacked.",
     [road((0, 20), 300)] + disc("Yours", "captured", (-200, 20), "16", ring=True) +
     disc("Target", "neutral", (200, 20), "5") + finger((230, -15))),
    ("Your bases grow",
     "Every base you hold raises new troops over time, up to its size. Bigger bases hold more.",
     disc("Now", "captured", (-150, 20), "5", 110) + [text("Later", (0, 20), (120, 60), ">", 48, YELLOW, True)] +
     disc("Later", "captured", (150, 20), "12", 150)),
    ("Know your enemy",
     "An enemy base keeps its strength to itself: you see it only once you have attacked it.",
     disc("Hidden", "enemy", (-150, 20), "?") + [text("Then", (0, 20), (120, 60), ">", 48, YELLOW, True)] +
     disc("Known", "enemy", (150, 20), "9")),
    ("Take every base",
     "Take every enemy base, and stop their last convoys, to win the level.",
     disc("One", "captured", (-200, 20), "7", 110) + disc("Two", "captured", (0, 20), "12", 110) +
     disc("Three", "captured", (200, 20), "9", 110)),
]


def picture(index, title, caption, visuals):
    last = index == len(PICTURES)
    method = "DestroyObject" + ("" if index == 1 else str(index))
    window = [{"name": "Window", "components": [rect((0, 0), (820, 520)),
                                                {"type": "Image", "color": [0.12, 0.15, 0.12, 0.97]},
                                                {"type": "Outline", "effectColor": YELLOW, "effectDistance": [3, -3]}]},
              text("Title", (0, 205), (760, 60), title, 40, YELLOW, True),
              text("Step", (340, 215), (100, 30), "%d / %d" % (index, len(PICTURES)), 20, [0.7, 0.74, 0.66, 1])]
    window += visuals
    window += [text("Caption", (0, -120), (740, 90), caption, 25),
               {"name": "Button", "components": [rect((0, -205), (240, 64)),
                                                 {"type": "Image", "color": [0.8, 0.6, 0.16, 1]},
                                                 {"type": "Button", "onClick": [{"target": "Tutorial",
                                                                                 "component": "DESTROY",
                                                                                 "method": method}]}],
                "children": [{"name": "Label", "components": [fill(), {"type": "Text", "text": "Play" if last else "Next",
                                                                        "fontSize": 28, "color": [1, 1, 1, 1],
                                                                        "alignment": "middleCenter",
                                                                        "fontStyle": "bold"}]}]}]
    # The backdrop takes every tap that misses the button, so the battlefield under it hears none.
    return {"name": "Picture%d" % index, "components": [fill(), {"type": "Image", "color": [0, 0, 0, 0.55]}],
            "children": window}


def tutorial():
    pictures = [picture(i + 1, *p) for i, p in enumerate(PICTURES)]
    fields = {"image" + ("" if i == 1 else str(i)): "Tutorial/Picture%d" % i for i in range(1, 7)}
    return {"object": {"name": "Tutorial", "components": [
        {"type": "Canvas", "scaleMode": "expand", "referenceResolution": [1280, 720], "sortingOrder": 40},
        dict({"type": "DESTROY"}, **fields),
        {"type": "firstPlayTutorial", "sequence": "Tutorial"}], "children": pictures}}


def main():
    with open(OUT, "w") as f:
        json.dump(tutorial(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
