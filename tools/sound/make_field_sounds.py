#!/usr/bin/env python3
"""Writes the field battle's sounds into assets/sounds/generated/field: the battle music loop, marching
steps, sword clashes, the bow's release, arrows striking, the bomb, a soldier falling and the gold income.
16-bit mono WAV at 22050 Hz, synthesised with the kit in synth.py (Python's standard library only).

    python3 tools/sound/make_field_sounds.py
    python3 tools/sound/make_field_sounds.py --only sword

Sounds that many soldiers make at once come in a few takes; the game picks one at random and strays a
little in pitch each time, so a crowd does not sound like one sample repeated.
"""
import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from instruments import bass, beats, bell, brass, pad  # noqa: E402
from synth import (RATE, cymbal, decay, filtered, fold_loop, kick, midi, mix_into, noise, normalise,  # noqa: E402
                   reverb, seconds, silence, sine, snare, soft_clip, sweep, taiko, timpani, trim, write_wav)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "sounds", "generated", "field")


# Soldiers ---------------------------------------------------------------------------------------------


def march_step(rng):
    """A boot on packed earth: a dull thud, the crunch of grit and a faint clink of kit."""
    out = silence(0.22)
    thud = decay(filtered(noise(0.12, rng), "low", 260 + rng.uniform(-40, 40), 1.1), 0.025, attack=0.003)
    mix_into(out, thud, 0, 1.0)
    crunch = decay(filtered(noise(0.16, rng), "band", 1900 + rng.uniform(-400, 400), 0.8), 0.03)
    grains = [c * (1.0 if rng.random() < 0.35 else 0.25) for c in crunch]
    mix_into(out, grains, seconds(0.008), 0.45)
    clink = decay(sine(rng.choice((2900, 3300, 3700)), 0.08), 0.015, attack=0.0005)
    mix_into(out, clink, seconds(0.03 + rng.uniform(0, 0.03)), 0.06)
    return normalise(trim(out, fade=0.02), 0.6)


def sword_clash(rng):
    """Steel on steel: a bright strike and an inharmonic ring that dies fast, with a scrape."""
    out = silence(0.6)
    strike = decay(filtered(noise(0.05, rng), "high", 2500), 0.006, attack=0.0003)
    mix_into(out, strike, 0, 0.9)
    base = rng.uniform(950, 1350)
    for ratio, amp, tau in ((1.0, 0.5, 0.16), (2.31, 0.4, 0.11), (3.87, 0.3, 0.08), (5.12, 0.22, 0.05),
                            (7.03, 0.12, 0.035)):
        partial = decay(sine(base * ratio * rng.uniform(0.99, 1.01), 0.6), tau, attack=0.0005)
        mix_into(out, partial, 0, amp)
    scrape = decay(filtered(noise(0.18, rng), "band", rng.uniform(3500, 5000), 2.5), 0.05)
    mix_into(out, scrape, seconds(0.012), 0.25)
    return normalise(trim(reverb(out, room=0.25, wet=0.12), fade=0.04), 0.8)


def soldier_falls(rng):
    """A groan falling in pitch, then a body and its armour hitting the ground."""
    out = silence(1.0)
    f0 = rng.uniform(150, 190)
    groan = []
    phase = 0.0
    n = seconds(0.45)
    for i in range(n):
        t = i / RATE
        f = f0 * (1.0 - 0.35 * t / 0.45) * (1 + 0.02 * math.sin(2 * math.pi * 6 * t))
        phase += 2 * math.pi * f / RATE
        env = min(1.0, t / 0.03) * (1 - t / 0.45) ** 1.5
        groan.append((math.sin(phase) + 0.6 * math.sin(2 * phase) + 0.35 * math.sin(3 * phase)) * env)
    groan = filtered(filtered(groan, "peak", 700, 1.2, 9.0), "low", 1800)
    breath = decay(filtered(noise(0.4, rng), "band", 1200, 0.7), 0.12)
    mix_into(out, [g + b * 0.25 for g, b in zip(groan, breath)], 0, 0.6)
    fall = seconds(0.38 + rng.uniform(0, 0.06))
    mix_into(out, decay(filtered(noise(0.3, rng), "low", 180, 1.0), 0.06), fall, 1.0)
    mix_into(out, decay(sweep(90, 45, 0.25), 0.06), fall, 0.7)
    for k in range(3):
        rattle = decay(filtered(noise(0.08, rng), "band", rng.uniform(2200, 3600), 3.0), 0.015)
        mix_into(out, rattle, fall + seconds(0.02 + 0.05 * k + rng.uniform(0, 0.02)), 0.3 - 0.07 * k)
    return normalise(trim(out, fade=0.05), 0.75)


# Bows and arrows --------------------------------------------------------------------------------------


def bow_release(rng):
    """The string's twang and the arrow's whoosh away."""
    out = silence(0.45)
    f = rng.uniform(105, 125)
    twang = [math.sin(2 * math.pi * f * i / RATE) * 0.6 + math.sin(2 * math.pi * 2.02 * f * i / RATE) * 0.3
             for i in range(seconds(0.3))]
    mix_into(out, filtered(decay(twang, 0.06, attack=0.0008), "low", 1400), 0, 0.9)
    snap = decay(filtered(noise(0.03, rng), "high", 1800), 0.004, attack=0.0003)
    mix_into(out, snap, 0, 0.6)
    whoosh = filtered(noise(0.35, rng), "band", 900, 0.6)
    n = len(whoosh)
    whoosh = [w * math.sin(math.pi * i / n) ** 2 for i, w in enumerate(whoosh)]
    mix_into(out, whoosh, seconds(0.02), 0.45)
    return normalise(trim(out, fade=0.04), 0.65)


def arrow_hit(rng):
    """An arrowhead striking home: a short knock and a quiver of the shaft."""
    out = silence(0.35)
    knock = decay(filtered(noise(0.06, rng), "band", rng.uniform(500, 800), 1.2), 0.012, attack=0.0005)
    mix_into(out, knock, 0, 1.0)
    mix_into(out, decay(sine(rng.uniform(180, 240), 0.1), 0.02), 0, 0.5)
    f = rng.uniform(300, 380)
    quiver = [math.sin(2 * math.pi * f * i / RATE) * (1 + 0.4 * math.sin(2 * math.pi * 28 * i / RATE))
              for i in range(seconds(0.25))]
    mix_into(out, decay(quiver, 0.07), seconds(0.004), 0.18)
    return normalise(trim(out, fade=0.03), 0.6)


# The bomb and the gold --------------------------------------------------------------------------------


def bomb(rng):
    """A deep blast, the crack of it, and earth raining down."""
    out = silence(2.6)
    mix_into(out, kick(rng, 0.6), 0, 1.0)
    mix_into(out, decay(sweep(70, 28, 1.2, curve=0.6), 0.35), 0, 0.9)
    crack = decay(filtered(noise(0.25, rng), "high", 1200), 0.03, attack=0.0005)
    mix_into(out, crack, 0, 0.8)
    roar = decay(filtered(noise(2.0, rng), "low", 500, 0.8), 0.45, attack=0.01)
    mix_into(out, roar, 0, 0.9)
    for k in range(40):
        at = seconds(0.25 + rng.uniform(0, 1.4) ** 1.3)
        grit = decay(filtered(noise(0.05, rng), "band", rng.uniform(1500, 4000), 2.0), 0.01)
        mix_into(out, grit, at, rng.uniform(0.05, 0.18))
    out = reverb(out, room=0.9, wet=0.35, damp=0.5)
    return normalise(trim(soft_clip(normalise(out), 1.8), fade=0.3), 0.9)


def gold_income(rng):
    """Two coins landing on a stack."""
    out = silence(0.7)
    for at, f in ((0.0, 2350), (0.085, 2800)):
        coin = bell(f * rng.uniform(0.99, 1.01), 0.55, 0.9)
        mix_into(out, coin, seconds(at), 0.8)
        tick = decay(filtered(noise(0.02, rng), "high", 5000), 0.003, attack=0.0003)
        mix_into(out, tick, seconds(at), 0.4)
    return normalise(trim(reverb(out, room=0.3, wet=0.15), fade=0.05), 0.55)


# Music ------------------------------------------------------------------------------------------------

# A war march in D dorian at 96 bpm: drums and a horn call over strings, twelve bars.
FIELD_CHORDS = [(38, (62, 65, 69)), (38, (62, 65, 69)), (36, (60, 64, 67)), (43, (62, 67, 71)),
                (38, (62, 65, 69)), (41, (60, 65, 69)), (36, (60, 64, 67)), (45, (61, 64, 69)),
                (43, (62, 67, 71)), (41, (60, 65, 69)), (36, (60, 64, 67)), (45, (61, 64, 69))]
FIELD_TUNE = {
    0: [(0, 1, 62), (1, 0.5, 62), (1.5, 0.5, 65), (2, 2, 69)],
    1: [(0, 1, 67), (1, 1, 65), (2, 2, 64)],
    2: [(0, 1, 64), (1, 0.5, 64), (1.5, 0.5, 67), (2, 2, 72)],
    3: [(0, 1.5, 71), (1.5, 0.5, 69), (2, 2, 67)],
    4: [(0, 1, 69), (1, 0.5, 69), (1.5, 0.5, 72), (2, 2, 74)],
    5: [(0, 1, 72), (1, 1, 69), (2, 2, 65)],
    6: [(0, 1, 67), (1, 1, 64), (2, 1, 67), (3, 1, 72)],
    7: [(0, 4, 69)],
    8: [(0, 1, 74), (1, 1, 71), (2, 2, 67)],
    9: [(0, 1, 72), (1, 1, 69), (2, 2, 65)],
    10: [(0, 1, 64), (1, 1, 67), (2, 2, 72)],
    11: [(0, 2, 69), (2, 1, 68), (3, 1, 64)],
}


def place(track, sound, bpm, bar, beat, gain=1.0):
    mix_into(track, sound, beats(bpm, bar * 4 + beat), gain)


def field_music(rng):
    bpm = 96
    beat = 60.0 / bpm
    track = []
    for bar, (root, chord) in enumerate(FIELD_CHORDS):
        place(track, pad([n - 12 for n in chord], 4 * beat, 0.8), bpm, bar, 0, 0.4)
        place(track, bass(root - 12, 1.8 * beat, 0.8), bpm, bar, 0, 0.45)
        place(track, bass(root - 5, 0.9 * beat, 0.6), bpm, bar, 2, 0.35)
        place(track, bass(root - 12, 0.9 * beat, 0.7), bpm, bar, 3, 0.35)
        # The war drums: taiko on the downbeats, a marching snare, timpani at the turns.
        place(track, taiko(rng), bpm, bar, 0, 0.6)
        place(track, taiko(rng), bpm, bar, 2, 0.45)
        place(track, taiko(rng), bpm, bar, 2.5, 0.3)
        for b, v in ((0, 0.3), (0.75, 0.15), (1, 0.25), (2, 0.3), (2.75, 0.15), (3, 0.25), (3.5, 0.2)):
            place(track, snare(rng, length=0.14), bpm, bar, b, v * 0.6)
        if bar in (3, 7, 11):
            for k in range(4):
                place(track, timpani(rng, midi(root - 12), 0.6), bpm, bar, 3 + k * 0.25, 0.2 + 0.06 * k)
        if bar in (0, 8):
            place(track, cymbal(rng, 2.0), bpm, bar, 0, 0.14)
        for start, length, note in FIELD_TUNE.get(bar, []):
            place(track, brass(note, length * beat * 0.92, 0.95), bpm, bar, start, 0.36)
            if bar >= 8:
                place(track, brass(note - 12, length * beat * 0.92, 0.7), bpm, bar, start, 0.2)
    loop = fold_loop(reverb(track, room=0.75, wet=0.28, damp=0.45), beats(bpm, len(FIELD_CHORDS) * 4))
    return normalise(soft_clip(normalise(loop, 0.95), 1.25), 0.8)


# ------------------------------------------------------------------------------------------------------

SOUNDS = [
    ("march_step_1", march_step, 201), ("march_step_2", march_step, 202), ("march_step_3", march_step, 203),
    ("sword_clash_1", sword_clash, 211), ("sword_clash_2", sword_clash, 212), ("sword_clash_3", sword_clash, 213),
    ("bow_release_1", bow_release, 221), ("bow_release_2", bow_release, 222),
    ("arrow_hit_1", arrow_hit, 231), ("arrow_hit_2", arrow_hit, 232),
    ("soldier_falls_1", soldier_falls, 241), ("soldier_falls_2", soldier_falls, 242),
    ("bomb", bomb, 251),
    ("gold_income", gold_income, 261),
    ("field_music_loop", field_music, 271),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", help="write only the sounds whose names contain this text")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    for name, make, seed in SOUNDS:
        if args.only and args.only not in name:
            continue
        print("writing", name, flush=True)
        write_wav(os.path.join(OUT, name + ".wav"), make(random.Random(seed)))


if __name__ == "__main__":
    main()
