#!/usr/bin/env python3
"""Makes the fuzz seed corpora from the game's shipped files. Run from the source tree; writes fuzz/corpus/.

level_data: every template and the scenes, their components turned into the fuzz stand-in types (each
value goes to the stand-in field of its kind) and their template copies pointed at the fuzz template, so
the fuzzer starts from the shapes real level data has. Big scenes are cut to their first objects.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
CORPUS = ROOT / "fuzz" / "corpus"


def stand_in(component):
    out = {"type": "Probe"}
    if "enabled" in component:
        out["enabled"] = component["enabled"]
    for key, value in component.items():
        if key in ("type", "enabled"):
            continue
        if isinstance(value, bool):
            out.setdefault("flag", value)
        elif isinstance(value, int):
            out.setdefault("count", value)
        elif isinstance(value, float):
            out.setdefault("speed", value)
        elif isinstance(value, str):
            if value.startswith("#"):
                out.setdefault("tint", value)
            elif value.startswith("templates/"):
                out.setdefault("prefab", "templates/probe.json")
            else:
                out.setdefault("label", value)
        elif isinstance(value, list) and all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
            field = {2: "offset", 3: "point", 4: "plane"}.get(len(value), "numbers")
            if field == "numbers":
                value = [int(v) for v in value]
            out.setdefault(field, value)
    return out


def convert(obj):
    out = {}
    for key, value in obj.items():
        if key == "template":
            out[key] = "templates/probe.json"
        elif key == "components":
            out[key] = [stand_in(c) for c in value if isinstance(c, dict)]
        elif key == "children":
            out[key] = [convert(c) for c in value if isinstance(c, dict)]
        else:
            out[key] = value
    return out


def write(folder, name, doc):
    if len(json.dumps(doc)) > 12000:
        return
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_text(json.dumps(doc, separators=(",", ":")) + "\n")


def level_data():
    folder = CORPUS / "level_data"
    for path in sorted((ASSETS / "templates").rglob("*.json")):
        doc = json.loads(path.read_text())
        write(folder, "template-" + path.stem + ".json", {"object": convert(doc["object"])})
    for path in sorted((ASSETS / "scenes").glob("*.json")):
        doc = json.loads(path.read_text())
        if "objects" not in doc:
            continue
        objects = [convert(o) for o in doc["objects"][:12]]
        # Small seeds fuzz faster: drop objects from the end until the file is a few kilobytes.
        while len(objects) > 1 and len(json.dumps(objects)) > 6000:
            objects.pop()
        write(folder, "scene-" + path.stem + ".json", {"objects": objects})
    # One shipped file as it is, its real type names refused by the stand-in registry.
    write(folder, "shipped-empty.json", json.loads((ASSETS / "scenes" / "empty.json").read_text()))


def input_script():
    # The forms an input script takes, as the game's runs and tests write them.
    folder = CORPUS / "input_script"
    seeds = {
        "tap-touch": [{"at": 0.5, "tap": [640, 360]}],
        "tap-mouse": [{"at": 1.5, "tap": [640, 360], "pointer": "mouse"}],
        "keys": [{"at": 2, "key": "escape"}, {"at": 2.5, "keyDown": "w"}, {"at": 3, "keyUp": "w"},
                 {"at": 3.5, "key": "left shift"}, {"at": 4, "key": "f1"}],
        "drag": [{"at": 4, "drag": [[100, 100], [400, 300]], "duration": 0.5, "pointer": "touch"},
                 {"at": 4.2, "drag": [[10, 10], [20, 20]], "duration": 0, "pointer": "mouse"}],
        "fingers": [{"at": 0, "tap": [x * 10, 5]} for x in range(8)] + [{"at": 0.1, "tap": [1, 1]}],
        "mixed": [{"at": 0, "tap": [1, 2]}, {"at": 0, "key": "space"},
                  {"at": 0.25, "drag": [[0, 0], [1280, 720]], "duration": 1}, {"at": 3, "tap": [0, 719]}],
        "empty": [],
    }
    for name, doc in seeds.items():
        write(folder, name + ".json", doc)


def obj_mesh():
    # Every mesh the game ships, cut to its first lines where long.
    folder = CORPUS / "obj_mesh"
    folder.mkdir(parents=True, exist_ok=True)
    for path in sorted(ASSETS.rglob("*.obj")):
        lines = path.read_text().splitlines(keepends=True)
        text = "".join(lines[:400])
        (folder / (path.parent.name + "-" + path.name)).write_text(text)


def saved_store():
    # Damaged stores the tests use; played.sqlite beside them is one a headless autoplay run wrote.
    folder = CORPUS / "saved_store"
    folder.mkdir(parents=True, exist_ok=True)
    for path in sorted((ROOT / "tests" / "fixtures" / "hostile" / "stores").glob("*.sqlite")):
        (folder / path.name).write_bytes(path.read_bytes())


def main():
    level_data()
    input_script()
    obj_mesh()
    saved_store()
    return 0


if __name__ == "__main__":
    sys.exit(main())
