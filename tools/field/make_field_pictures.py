#!/usr/bin/env python3
"""Draws the field battle's small interface pictures (no libraries beyond Python's own):

    python3 tools/field/make_field_pictures.py

- field/move_units.png, field/select_units.png: the two faces of the touch strip's gesture switch
  (a tap sends the selection somewhere / a drag draws a box round soldiers);
- field/cursor_deploy.png, field/cursor_select.png: the pointer in deploy and in selection mode, with the
  point at the top-left corner;
- field/minimap_frame.png: the minimap's frame, stretched round the box with its middle left clear;
- field/grass.png, dry_grass.png, road.png, water.png: the field's tiling ground, road and river
  textures (each wraps round at its edges);
- field/banner_player.png, banner_enemy.png: the sides' banners (a white tower on blue, crossed swords on red);
- field/unit_swordsman.png, unit_spearman.png, unit_paladin.png, unit_bowman.png: the unit buttons'
  portraits; field/coin.png, sword.png, heart.png: price, damage and lives; field/bomb.png;
- field/selection_ring.png, target_marker.png, bomb_reach.png, selection_box.png: the markers.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "pictures", "generated", "field")


def write_png(path, w, h, px):
    raw = b"".join(b"\x00" + bytes(c for x in range(w) for c in px[y * w + x]) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Pic:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [bg] * (w * h)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, r, c):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
                if (ay <= y < by) or (by <= y < ay):
                    xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(a), int(b) + 1):
                    self.put(x, y, c)

    def save(self, name):
        write_png(os.path.join(OUT, name), self.w, self.h, self.px)


WHITE, DARK, BLUE, GOLD = (255, 255, 255, 255), (20, 24, 34, 255), (70, 150, 255, 255), (255, 210, 60, 255)
PANEL = (30, 36, 52, 230)

os.makedirs(OUT, exist_ok=True)

# Gesture switch, tap to move: a soldier's marker and an arrow to a target ring.
p = Pic(64, 64, PANEL)
p.disc(18, 46, 8, BLUE)
p.line(24, 40, 44, 20, 2.5, WHITE)
p.polygon([(48, 14), (36, 18), (46, 28)], WHITE)
for a in range(0, 360, 6):
    p.disc(48 + 9 * math.cos(math.radians(a)), 16 + 9 * math.sin(math.radians(a)), 1.2, GOLD)
p.save("move_units.png")

# Gesture switch, drag a box: a dashed frame round three markers.
p = Pic(64, 64, PANEL)
for x in range(8, 56, 8):
    p.rect(x, 10, x + 5, 13, WHITE)
    p.rect(x, 51, x + 5, 54, WHITE)
for y in range(10, 54, 8):
    p.rect(8, y, 11, y + 5, WHITE)
    p.rect(53, y, 56, y + 5, WHITE)
for cx, cy in [(22, 26), (40, 24), (31, 40)]:
    p.disc(cx, cy, 6, BLUE)
p.save("select_units.png")

# Pointers: the point is the top-left pixel (the window cursor's hot spot is the corner).
arrow = [(1, 1), (1, 24), (7, 18), (11, 28), (15, 26), (11, 17), (19, 17)]
p = Pic(32, 32)
p.polygon([(x + 1, y + 1) for x, y in arrow], DARK)
p.polygon(arrow, WHITE)
p.disc(24, 24, 6, DARK)
p.rect(19, 23, 30, 26, GOLD)
p.rect(23, 19, 26, 30, GOLD)
p.save("cursor_deploy.png")

p = Pic(32, 32)
p.polygon([(x + 1, y + 1) for x, y in arrow], DARK)
p.polygon(arrow, WHITE)
for x in range(17, 31, 4):
    p.rect(x, 18, x + 2, 20, BLUE)
    p.rect(x, 29, x + 2, 31, BLUE)
for y in range(18, 31, 4):
    p.rect(17, y, 19, y + 2, BLUE)
    p.rect(29, y, 31, y + 2, BLUE)
p.save("cursor_select.png")

p = Pic(16, 16)
p.rect(0, 0, 16, 16, DARK)
p.rect(1, 1, 15, 15, (200, 205, 215, 255))
p.rect(4, 4, 12, 12, (0, 0, 0, 0))
p.save("minimap_frame.png")

# --- tiling textures ---------------------------------------------------------------------------------
import random


def value_noise(size, cells, rng):
    """Smooth noise in [0, 1] that wraps round at the edges: `cells` random values across, blended."""
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        gx, gy = x * cells / size, y * cells / size
        x0, y0 = int(gx) % cells, int(gy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        fx, fy = gx - int(gx), gy - int(gy)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = grid[y0][x0] * (1 - fx) + grid[y0][x1] * fx
        bottom = grid[y1][x0] * (1 - fx) + grid[y1][x1] * fx
        return top * (1 - fy) + bottom * fy
    return [[at(x, y) for x in range(size)] for y in range(size)]


def mix(a, b, t):
    return tuple(int(max(0, min(255, a[i] + (b[i] - a[i]) * t))) for i in range(3)) + (255,)


def textured(name, size, low, high, octaves, seed, speckle=0.0, speck_colour=None):
    rng = random.Random(seed)
    layers = [(value_noise(size, c, rng), w) for c, w in octaves]
    p = Pic(size, size)
    for y in range(size):
        for x in range(size):
            t = sum(layer[y][x] * w for layer, w in layers) / sum(w for _, w in layers)
            c = mix(low, high, t)
            if speckle and rng.random() < speckle:
                c = speck_colour + (255,)
            p.put(x, y, c)
    p.save(name)
    return p


textured("grass.png", 64, (58, 104, 44), (112, 156, 70), [(4, 2), (16, 1.2), (64, 0.8)], 1, 0.02, (140, 170, 80))
textured("dry_grass.png", 64, (118, 112, 60), (168, 152, 86), [(4, 2), (16, 1.2), (64, 0.8)], 2, 0.02, (96, 88, 52))
textured("road.png", 64, (120, 96, 66), (170, 140, 100), [(4, 1.5), (16, 1), (32, 1)], 3, 0.05, (96, 80, 60))
water = textured("water.png", 64, (40, 90, 150), (90, 150, 200), [(4, 2), (8, 1)], 4)
for y in range(0, 64, 16):
    for x in range(64):
        if (x // 4 + y // 16) % 4 == 0:
            water.put(x, y, (180, 215, 240, 255))
water.save("water.png")

# Banners: the side's field, a bright border and a device (the player's tower, the enemy's crossed swords).
for name, field_c, device in [("banner_player.png", (40, 80, 200, 255), "tower"), ("banner_enemy.png", (190, 35, 30, 255), "swords")]:
    b = Pic(64, 64, field_c)
    for i in range(64):
        for j in range(3):
            b.put(i, j, GOLD)
            b.put(i, 63 - j, GOLD)
            b.put(j, i, GOLD)
            b.put(63 - j, i, GOLD)
    if device == "tower":
        b.rect(22, 22, 42, 50, WHITE)
        for x in range(20, 44, 8):
            b.rect(x, 16, x + 5, 23, WHITE)
        b.rect(28, 38, 36, 50, field_c)
    else:
        b.line(16, 16, 48, 48, 2.5, WHITE)
        b.line(48, 16, 16, 48, 2.5, WHITE)
        b.rect(12, 40, 22, 44, GOLD)
        b.rect(42, 40, 52, 44, GOLD)
    b.save(name)

# --- the battle interface's icons ---------------------------------------------------------------------
# The unit buttons' portraits (each kind told by its weapon: sword, spear, great shield, bow), the coin,
# sword and heart beside their price, damage and lives, and the bomb.
INK = (24, 26, 34, 255)
SKIN = (236, 200, 160, 255)
STEEL = (215, 222, 235, 255)
WOOD = (140, 92, 50, 255)


def figure(p, body):
    p.disc(24, 13, 6.5, INK)
    p.disc(24, 13, 5, SKIN)
    p.polygon([(15, 22), (33, 22), (35, 42), (13, 42)], INK)
    p.polygon([(17, 24), (31, 24), (32, 40), (16, 40)], body)


portraits = {"swordsman": (50, 90, 220, 255), "spearman": (40, 180, 205, 255), "paladin": (235, 235, 245, 255),
             "bowman": (50, 160, 75, 255)}
for kind, body in portraits.items():
    p = Pic(48, 48)
    if kind == "bowman":
        for a in range(-70, 71, 4):
            r = math.radians(a)
            p.disc(30 + 12 * math.cos(r), 24 + 16 * math.sin(r), 1.6, WOOD)
        p.line(34, 9, 34, 39, 0.6, STEEL)
    figure(p, body)
    if kind == "swordsman":
        p.line(36, 36, 44, 8, 2.2, INK)
        p.line(36, 36, 44, 8, 1.2, STEEL)
        p.rect(32, 31, 42, 34, WOOD)
    elif kind == "spearman":
        p.line(38, 46, 38, 8, 1.4, WOOD)
        p.polygon([(38, 1), (34, 10), (42, 10)], STEEL)
    elif kind == "paladin":
        p.polygon([(4, 20), (20, 20), (20, 36), (12, 44), (4, 36)], INK)
        p.polygon([(6, 22), (18, 22), (18, 35), (12, 41), (6, 35)], GOLD)
        p.rect(11, 24, 13, 38, (200, 40, 40, 255))
        p.rect(7, 28, 17, 30, (200, 40, 40, 255))
    p.save(f"unit_{kind}.png")

p = Pic(16, 16)
p.disc(7.5, 7.5, 7.5, (150, 100, 10, 255))
p.disc(7.5, 7.5, 6, GOLD)
p.rect(6, 4, 9, 12, (200, 150, 20, 255))
p.save("coin.png")

p = Pic(16, 16)
p.line(3, 13, 13, 2, 1.6, STEEL)
p.rect(2, 10, 8, 12, WOOD)
p.save("sword.png")

p = Pic(16, 16)
p.disc(5, 6, 3.6, (235, 60, 70, 255))
p.disc(11, 6, 3.6, (235, 60, 70, 255))
p.polygon([(1.5, 7), (14.5, 7), (8, 15)], (235, 60, 70, 255))
p.save("heart.png")

p = Pic(32, 32)
p.disc(14, 19, 11, INK)
p.disc(12, 17, 3, (120, 120, 130, 255))
p.line(20, 10, 25, 5, 1.3, WOOD)
p.disc(26, 4, 2.5, (255, 170, 40, 255))
p.disc(26, 4, 1.2, (255, 240, 150, 255))
p.save("bomb.png")

# --- markers ------------------------------------------------------------------------------------------
# The selection ring under a chosen soldier, the order's target marker on the ground, the edge of the
# bomb's reach, and the drag box's frame (nine-sliced: its 3-pixel edge stays sharp at any size).
def ring(size, outer, inner, colour):
    p = Pic(size, size)
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            if inner <= d <= outer:
                edge = min(d - inner, outer - d) * c
                a = int(255 * max(0.0, min(1.0, edge / 1.5)))
                p.put(x, y, colour[:3] + (a,))
    return p


ring(64, 0.98, 0.74, (255, 255, 255, 255)).save("selection_ring.png")
target = ring(64, 0.98, 0.82, (255, 255, 255, 255))
t2 = ring(64, 0.5, 0.36, (255, 255, 255, 255))
for i, px in enumerate(t2.px):
    if px[3] > target.px[i][3]:
        target.px[i] = px
target.disc(31.5, 31.5, 4, (255, 255, 255, 255))
for x0, y0, x1, y1 in [(31, 0, 33, 14), (31, 50, 33, 64), (0, 31, 14, 33), (50, 31, 64, 33)]:
    target.rect(x0, y0, x1, y1, (255, 255, 255, 255))
target.save("target_marker.png")
reach = ring(128, 0.99, 0.9, (255, 255, 255, 255))
inside = ring(128, 0.9, 0.0, (255, 255, 255, 70))
for i, px in enumerate(inside.px):
    if px[3] and not reach.px[i][3]:
        reach.px[i] = px
reach.save("bomb_reach.png")

box = Pic(16, 16, (90, 200, 255, 60))
for i in range(16):
    for j in range(3):
        for x, y in [(i, j), (i, 15 - j), (j, i), (15 - j, i)]:
            box.put(x, y, (150, 230, 255, 255))
box.save("selection_box.png")
