#!/usr/bin/env python3
"""Writes the campaign battlefield's plain art: base pictures for every side, kind and fortification, the
convoy sprite sheets (6 x 6 headings), rings, overlays, the background, road and particle pictures, the
materials that use them, and the battlefield sounds. Run from anywhere; the output goes under assets/.

    python3 tools/campaign/make_campaign_art.py
"""
import json
import math
import os
import random
import struct
import wave
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PICTURES = os.path.join(ROOT, "assets", "pictures", "campaign")
MATERIALS = os.path.join(ROOT, "assets", "materials", "campaign")
SOUNDS = os.path.join(ROOT, "assets", "sounds", "campaign")

SIDES = {
    "neutral": (0.62, 0.62, 0.60),
    "captured": (0.15, 0.78, 0.95),
    "enemy": (0.92, 0.16, 0.14),
    "outlander": (1.00, 0.62, 0.08),
}
KINDS = ("ground", "aerial")
SHEET_TILES = 6


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, colour, alpha):
        if not (0 <= x < self.width and 0 <= y < self.height) or alpha <= 0.0:
            return
        p = self.pixels[y * self.width + x]
        a = min(1.0, alpha)
        out_a = a + p[3] * (1.0 - a)
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1.0 - a)) / out_a if out_a > 0 else 0.0
        p[3] = out_a

    def shade(self, inside, colour, alpha=1.0, box=None, samples=3):
        """Paints every pixel where inside(px, py) holds (coordinates in pixels, y down), antialiased."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                            hits += 1
                if hits:
                    self.blend(x, y, colour, alpha * hits / (samples * samples))

    def save(self, path):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                p = self.pixels[y * self.width + x]
                raw.extend(int(round(max(0.0, min(1.0, c)) * 255)) for c in p)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def darker(colour, k):
    return tuple(c * k for c in colour)


def base_picture(side, kind, fortification):
    size = 128
    c = size / 2
    canvas = Canvas(size, size)
    colour = SIDES[side]
    canvas.shade(lambda x, y: math.hypot(x - c, y - c) <= 62, colour)
    # One dark ring per fortification level, from the rim inward.
    for level in range(fortification):
        r = 58 - level * 7
        canvas.shade(lambda x, y, r=r: abs(math.hypot(x - c, y - c) - r) <= 2.2, darker(colour, 0.35))
    mark = (1.0, 1.0, 1.0)
    if kind == "ground":
        # A squat fort: a square keep with four corner towers.
        canvas.shade(lambda x, y: abs(x - c) <= 17 and abs(y - c) <= 17, mark, 0.55)
        for dx in (-17, 17):
            for dy in (-17, 17):
                canvas.shade(lambda x, y, dx=dx, dy=dy: math.hypot(x - c - dx, y - c - dy) <= 7, mark, 0.7)
    else:
        # An airfield: a runway cross and a plane silhouette.
        canvas.shade(lambda x, y: abs(x - c) <= 5 and abs(y - c) <= 30, mark, 0.7)
        canvas.shade(lambda x, y: abs(y - c + 4) <= 5 and abs(x - c) <= 26, mark, 0.7)
        canvas.shade(lambda x, y: abs(y - c - 22) <= 3.5 and abs(x - c) <= 12, mark, 0.7)
    return canvas


def in_tank(u, f):
    """u: along the right axis, f: along the forward axis, both in cell pixels from the centre."""
    body = abs(u) <= 12 and abs(f) <= 17
    turret = math.hypot(u, f + 1) <= 8.5
    barrel = abs(u) <= 2.2 and -1 <= f <= 25
    return body or turret or barrel


def in_tank_tracks(u, f):
    return 10 <= abs(u) <= 14 and abs(f) <= 19


def in_plane(u, f):
    fuselage = abs(u) <= 3.6 and abs(f) <= 22
    nose = f > 22 and f <= 27 and abs(u) <= 3.6 * (27 - f) / 5
    wings = abs(f - 3 + abs(u) * 0.35) <= 4.5 and abs(u) <= 25
    tail = abs(f + 18 - abs(u) * 0.2) <= 2.8 and abs(u) <= 10
    return fuselage or nose or wings or tail


def sprite_sheet(shape, outline_shape=None):
    cell = 64
    canvas = Canvas(cell * SHEET_TILES, cell * SHEET_TILES)
    for index in range(SHEET_TILES * SHEET_TILES):
        # Cell i shows the headings from 10(i - 1) to 10i degrees, clockwise from the top of the screen.
        heading = math.radians((index * 10 - 5) % 360)
        col, row = index % SHEET_TILES, index // SHEET_TILES
        cx, cy = col * cell + cell / 2, row * cell + cell / 2
        fwd = (math.sin(heading), math.cos(heading))
        right = (math.cos(heading), -math.sin(heading))

        def local(x, y):
            dx, dy = x - cx, cy - y
            return dx * right[0] + dy * right[1], dx * fwd[0] + dy * fwd[1]

        box = (col * cell, row * cell, col * cell + cell, row * cell + cell)
        canvas.shade(lambda x, y: shape(*(v * 0.88 for v in local(x, y))), (0.1, 0.1, 0.1), 1.0, box)
        if outline_shape:
            canvas.shade(lambda x, y: outline_shape(*local(x, y)), (0.35, 0.35, 0.35), 1.0, box)
        canvas.shade(lambda x, y: shape(*local(x, y)), (1.0, 1.0, 1.0), 1.0, box)
    return canvas


def ring_picture(colour, inner, outer, dashes=0):
    size = 128
    c = size / 2
    canvas = Canvas(size, size)

    def inside(x, y):
        r = math.hypot(x - c, y - c)
        if not inner <= r <= outer:
            return False
        if dashes:
            a = (math.atan2(y - c, x - c) + math.pi) / (2 * math.pi) * dashes * 2
            return int(a) % 2 == 0
        return True

    canvas.shade(inside, colour)
    return canvas


def soft_dot(colour):
    size = 32
    c = size / 2
    canvas = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c) / c
            canvas.blend(x, y, colour, max(0.0, 1.0 - r) ** 1.5)
    return canvas


def siren_picture():
    size = 64
    c = size / 2
    canvas = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c) / (c * 1.41)
            canvas.blend(x, y, (1.0, 0.05, 0.05), 0.35 + 0.65 * r)
    return canvas


def bubble_picture():
    size = 64
    canvas = Canvas(size, size)
    canvas.shade(lambda x, y: math.hypot(x - 32, y - 30) <= 26 or (abs(x - 32) <= 6 and 50 <= y <= 62 - abs(x - 32)),
                 (0.1, 0.1, 0.15))
    canvas.shade(lambda x, y: math.hypot(x - 32, y - 30) <= 23, (1.0, 1.0, 1.0))
    return canvas


def background_picture():
    size = 256
    canvas = Canvas(size, size)
    rng = random.Random(7)
    base = (0.33, 0.45, 0.26)
    for y in range(size):
        for x in range(size):
            canvas.blend(x, y, base, 1.0)
    for _ in range(160):
        cx, cy, r = rng.uniform(0, size), rng.uniform(0, size), rng.uniform(4, 18)
        tone = darker(base, rng.uniform(0.8, 1.15))
        box = (int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2)
        canvas.shade(lambda x, y, cx=cx, cy=cy, r=r: math.hypot(x - cx, y - cy) <= r, tone, 0.5, box, 1)
    return canvas


def road_picture():
    canvas = Canvas(32, 32)
    canvas.shade(lambda x, y: True, (0.52, 0.43, 0.30))
    canvas.shade(lambda x, y: abs(x - 16) <= 1.2 and (y % 16) < 8, (0.85, 0.8, 0.6))
    canvas.shade(lambda x, y: x <= 2 or x >= 30, (0.38, 0.31, 0.22))
    return canvas


def write_material(name, body):
    with open(os.path.join(MATERIALS, name + ".json"), "w") as f:
        json.dump(body, f, indent=2)
        f.write("\n")


def write_wav(name, seconds, sample):
    rate = 22050
    frames = bytearray()
    for i in range(int(seconds * rate)):
        v = max(-1.0, min(1.0, sample(i / rate)))
        frames.extend(struct.pack("<h", int(v * 32000)))
    with wave.open(os.path.join(SOUNDS, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def sounds():
    rng = random.Random(3)
    noise = [rng.uniform(-1, 1) for _ in range(4096)]

    def siren(t):
        f = 600 + 300 * math.sin(2 * math.pi * t / 1.3)
        return 0.5 * math.sin(2 * math.pi * f * t + 40 * math.cos(2 * math.pi * t / 1.3))

    def tank(t):
        n = noise[int(t * 22050) % 4096]
        return 0.35 * math.sin(2 * math.pi * 48 * t) + 0.2 * math.sin(2 * math.pi * 96 * t) + 0.12 * n

    def plane(t):
        n = noise[int(t * 22050 * 0.5) % 4096]
        return 0.3 * math.sin(2 * math.pi * 220 * t) + 0.15 * math.sin(2 * math.pi * 440 * t) + 0.1 * n

    write_wav("siren.wav", 2.6, siren)
    write_wav("tank_engine.wav", 1.0, tank)
    write_wav("plane_engine.wav", 1.0, plane)
    for k, pitch in enumerate((180, 230, 280), start=1):
        def shout(t, pitch=pitch):
            env = math.sin(math.pi * min(t / 0.6, 1.0))
            return env * (0.4 * math.sin(2 * math.pi * pitch * t * (1 + 0.3 * t)) + 0.2 * noise[int(t * 22050) % 4096])
        write_wav("taunt_%d.wav" % k, 0.6, shout)


def main():
    for folder in (PICTURES, MATERIALS, SOUNDS):
        os.makedirs(folder, exist_ok=True)

    for side in SIDES:
        for fortification in (1, 2, 3):
            for kind in KINDS:
                name = "base_%s_%s_%d" % (side, kind, fortification)
                base_picture(side, kind, fortification).save(os.path.join(PICTURES, name + ".png"))
                write_material(name, {"shader": "unlitTransparent", "color": [1, 1, 1, 1],
                                      "mainTexture": "pictures/campaign/%s.png" % name})

    cell = 1.0 / SHEET_TILES
    sprite_sheet(in_tank, in_tank_tracks).save(os.path.join(PICTURES, "troop_ground_sheet.png"))
    sprite_sheet(in_plane).save(os.path.join(PICTURES, "troop_aerial_sheet.png"))
    for kind in KINDS:
        write_material("troop_" + kind, {"shader": "unlitTransparent", "color": [1, 1, 1, 1],
                                         "mainTexture": "pictures/campaign/troop_%s_sheet.png" % kind,
                                         "mainTextureScale": [cell, cell], "mainTextureOffset": [0, 1 - cell]})

    ring_picture((1.0, 1.0, 1.0), 48, 60).save(os.path.join(PICTURES, "selection_ring.png"))
    ring_picture((1.0, 0.2, 0.1), 46, 60, dashes=12).save(os.path.join(PICTURES, "wave_circle.png"))
    siren_picture().save(os.path.join(PICTURES, "siren.png"))
    bubble_picture().save(os.path.join(PICTURES, "bubble.png"))
    background_picture().save(os.path.join(PICTURES, "background.png"))
    road_picture().save(os.path.join(PICTURES, "road.png"))
    soft_dot((1.0, 0.85, 0.4)).save(os.path.join(PICTURES, "spark.png"))
    soft_dot((0.55, 0.55, 0.55)).save(os.path.join(PICTURES, "smoke.png"))
    soft_dot((0.85, 0.9, 1.0)).save(os.path.join(PICTURES, "trail.png"))
    soft_dot((0.45, 0.36, 0.25)).save(os.path.join(PICTURES, "debris.png"))

    transparent = {"shader": "unlitTransparent", "color": [1, 1, 1, 1]}
    for name, picture in (("selection_ring", "selection_ring"), ("wave_circle", "wave_circle"), ("siren", "siren"),
                          ("bubble", "bubble"), ("spark", "spark"), ("smoke", "smoke"), ("trail", "trail"),
                          ("debris", "debris")):
        write_material(name, dict(transparent, mainTexture="pictures/campaign/%s.png" % picture))
    write_material("background", {"shader": "unlit", "color": [1, 1, 1, 1],
                                  "mainTexture": "pictures/campaign/background.png", "mainTextureScale": [6, 4]})
    write_material("road", {"shader": "unlit", "color": [1, 1, 1, 1], "mainTexture": "pictures/campaign/road.png",
                            "mainTextureScale": [1, 4]})
    write_material("text_light", {"shader": "unlitTransparent", "color": [1, 1, 1, 1]})
    write_material("text_dark", {"shader": "unlitTransparent", "color": [0.08, 0.08, 0.1, 1]})
    write_material("text_retreat", {"shader": "unlitTransparent", "color": [1, 0.9, 0.2, 1]})
    sounds()


if __name__ == "__main__":
    main()
