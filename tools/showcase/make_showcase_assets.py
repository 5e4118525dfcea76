#!/usr/bin/env python3
"""Writes the pictures and sounds of the engine showcase scene into assets/showcase/.

Pure Python (zlib, struct, wave): run it from anywhere; the output is committed.
    python3 tools/showcase/make_showcase_assets.py
chime.wav is then encoded to chime.ogg by wav_to_ogg (see wav_to_ogg.cpp beside this file) and removed.
"""
import math
import os
import struct
import wave
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "showcase")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) floats 0..1, y = 0 at the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def supersampled(shape, n=3):
    """Averages shape(fx, fy) over n × n samples of each pixel, for smooth edges."""
    def pixel(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for j in range(n):
            for i in range(n):
                r, g, b, a = shape(x + (i + 0.5) / n, y + (j + 0.5) / n)
                acc[0] += r * a
                acc[1] += g * a
                acc[2] += b * a
                acc[3] += a
        if acc[3] == 0:
            return (0, 0, 0, 0)
        return (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3] / (n * n))
    return pixel


def hue(h):
    h = h % 1.0
    r = abs(h * 6 - 3) - 1
    g = 2 - abs(h * 6 - 2)
    b = 2 - abs(h * 6 - 4)
    return tuple(max(0.0, min(1.0, c)) for c in (r, g, b))


def sprite_sheet():
    # 4 × 2 frames of 64 pixels: a ball bouncing and turning colour, frames left to right, top row first.
    cols, rows, size = 4, 2, 64

    def shape(fx, fy):
        frame = int(fx // size) + cols * int(fy // size)
        lx, ly = fx % size, fy % size
        t = frame / (cols * rows)
        cy = 44 - 28 * abs(math.sin(math.pi * t))
        squash = 1.0 + (0.25 if frame == 0 else 0.0)
        dx, dy = (lx - 32) / (14 * squash), (ly - cy) / (14 / squash)
        if dx * dx + dy * dy <= 1.0:
            r, g, b = hue(t)
            light = 0.75 + 0.25 * max(0.0, -dx * 0.6 - dy * 0.6)
            return (r * light, g * light, b * light, 1.0)
        if abs(ly - 60) < 2 and 8 < lx < 56:
            return (0.2, 0.2, 0.2, 1.0)
        return (0, 0, 0, 0)

    write_png(os.path.join(OUT, "bounce_sheet.png"), cols * size, rows * size, supersampled(shape))


def stripes():
    def pixel(x, y):
        return (1.0, 0.8, 0.1, 1.0) if ((x + y) // 8) % 2 == 0 else (0.12, 0.12, 0.12, 1.0)
    write_png(os.path.join(OUT, "hazard_stripes.png"), 32, 32, pixel)


def crate():
    def pixel(x, y):
        edge = min(x, y, 63 - x, 63 - y)
        grain = 0.04 * math.sin(y * 0.9 + math.sin(x * 0.3) * 2)
        base = (0.62 + grain, 0.42 + grain, 0.2 + grain / 2, 1.0)
        if edge < 6 or abs(x - y) < 4 or abs(x + y - 63) < 4:
            return (0.4, 0.25, 0.1, 1.0)
        return base
    write_png(os.path.join(OUT, "crate.png"), 64, 64, pixel)


def ground():
    def pixel(x, y):
        light = ((x // 16) + (y // 16)) % 2
        n = 0.03 * math.sin(x * 1.7) * math.cos(y * 1.3)
        return (0.28 + 0.05 * light + n, 0.48 + 0.06 * light + n, 0.22 + n, 1.0)
    write_png(os.path.join(OUT, "ground.png"), 64, 64, pixel)


def panel():
    # A rounded box: white inside, a grey border; nine-slice borders of 16 pixels keep its corners.
    size, radius, border = 48, 12.0, 3.0

    def shape(fx, fy):
        cx = min(max(fx, radius), size - radius)
        cy = min(max(fy, radius), size - radius)
        d = math.hypot(fx - cx, fy - cy)
        if d > radius and (fx < radius or fx > size - radius) and (fy < radius or fy > size - radius):
            return (0, 0, 0, 0)
        inner = radius - border
        if d > inner or min(fx, fy, size - fx, size - fy) < border:
            return (0.55, 0.6, 0.68, 1.0)
        return (1, 1, 1, 1)
    write_png(os.path.join(OUT, "panel.png"), size, size, supersampled(shape))


def star():
    size = 64

    def shape(fx, fy):
        x, y = fx - 32, 32 - fy
        r = math.hypot(x, y)
        a = math.atan2(y, x) - math.pi / 2
        k = (math.cos(5 * a) + 1) / 2
        edge = 13 + 15 * k ** 2
        return (1, 1, 1, 1.0 if r <= edge else 0.0)
    write_png(os.path.join(OUT, "star.png"), size, size, supersampled(shape))


def write_wav(path, seconds, sample, rate=22050):
    frames = bytearray()
    for i in range(int(seconds * rate)):
        v = max(-1.0, min(1.0, sample(i / rate)))
        frames += struct.pack("<h", int(v * 32000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def sounds():
    # A hum that loops without a click (whole periods in one second), a short blip, and a chime.
    write_wav(os.path.join(OUT, "hum.wav"), 1.0,
              lambda t: 0.25 * math.sin(2 * math.pi * 110 * t) + 0.12 * math.sin(2 * math.pi * 165 * t))
    write_wav(os.path.join(OUT, "blip.wav"), 0.12,
              lambda t: 0.5 * math.sin(2 * math.pi * (880 + 2000 * t) * t) * (1 - t / 0.12))
    write_wav(os.path.join(OUT, "chime.wav"), 0.8,
              lambda t: 0.4 * math.exp(-4 * t) * (math.sin(2 * math.pi * 660 * t) + 0.5 * math.sin(2 * math.pi * 990 * t)))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    sprite_sheet()
    stripes()
    crate()
    ground()
    panel()
    star()
    sounds()
