#!/usr/bin/env python3
"""Writes the game's generated sounds into assets/sounds/generated: battle cries, engine loops, the siren,
interface clicks, the gold badge's burst and two music loops. 16-bit mono WAV at 22050 Hz.

    python3 tools/sound/make_sounds.py            (needs espeak-ng for the battle cries)
    python3 tools/sound/make_sounds.py --no-voices

Everything is synthesised here except the voices of the battle cries, which espeak-ng speaks and this
script turns into a shouting squad. Loops end where they begin: every periodic part fits a whole number of
times into the loop, noise is filtered as if it had been playing already, and tails are folded back onto
the start.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from instruments import bass, beats, bell, brass, pad, staccato  # noqa: E402
from synth import (RATE, trim, cymbal, decay, filtered, filtered_loop, fold_loop, hat, kick, midi,  # noqa: E402
                   mix_into, noise, normalise, read_wav, reverb, saw, seconds, silence, sine, snare, soft_clip,
                   sweep, taiko, timpani, write_wav)
import math  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "sounds", "generated")


# Battle cries -------------------------------------------------------------------------------------------

SQUAD = (("en-us+m3", 42, 175, 0.0), ("en+m1", 28, 165, 0.035), ("en-gb+m7", 58, 185, 0.06),
         ("en+m2", 18, 158, 0.085), ("en-us+m6", 50, 170, 0.02))
CRIES = (("battle_cry_charge", "Charge!", False), ("battle_cry_attack", "Attack!", False),
         ("battle_cry_move_out", "Move out, move out!", True), ("battle_cry_go", "Go, go, go!", False),
         ("battle_cry_victory", "For victory!", False))


def speak(text, voice, pitch, speed, folder):
    path = os.path.join(folder, "voice.wav")
    subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-a", "200", "-w", path, text],
                   check=True, capture_output=True)
    return read_wav(path)


def battle_cry(text, radio, rng, folder):
    squad = SQUAD[:2] if radio else SQUAD
    track = []
    for voice, pitch, speed, delay in squad:
        spoken = speak(text, voice, pitch + rng.randint(-4, 4), speed, folder)
        mix_into(track, spoken, seconds(delay + rng.uniform(0, 0.02)), 1.0 / len(squad) ** 0.5)
    track = filtered(track, "high", 160)
    track = filtered(track, "peak", 2600, 0.9, 7.0)
    if radio:
        # Over the radio: a narrow band, hard clipping and static.
        track = filtered(filtered(track, "high", 450, 0.9), "low", 2800, 0.9)
        track = soft_clip(normalise(track), 4.0)
        hiss = filtered(noise(len(track) / RATE + 0.3, rng), "band", 3000, 0.6)
        track = [v + h * 0.06 for v, h in zip(track + [0.0] * seconds(0.3), hiss)]
        track = [v * (1.0 if rng.random() > 0.002 else 0.2) for v in track]
    else:
        track = soft_clip(normalise(track), 2.6)
        track = reverb(track, room=0.5, wet=0.22, damp=0.5)
    return normalise(trim(track), 0.85)


# Engines ------------------------------------------------------------------------------------------------


def tank_engine(rng):
    length = 2.0
    n = seconds(length)
    t = [i / RATE for i in range(n)]
    firing = 28.0  # diesel pulses per second; 56 in the loop
    rumble = filtered_loop(noise(length, rng), "low", 140, 0.9)
    rumble = [v * (0.55 + 0.45 * math.sin(2 * math.pi * firing * x)) for v, x in zip(rumble, t)]
    thump = [math.sin(2 * math.pi * 56 * x) * 0.5 + math.sin(2 * math.pi * 28 * x) * 0.7 for x in t]
    thump = [v * (0.5 + 0.5 * math.sin(2 * math.pi * firing * x + 0.6)) ** 3 for v, x in zip(thump, t)]
    whine = [math.sin(2 * math.pi * 220 * x + 0.8 * math.sin(2 * math.pi * 0.5 * x)) * 0.08 for x in t]
    track = [r * 2.2 + h + w for r, h, w in zip(rumble, thump, whine)]
    # Track links clanking over the wheels: 14 clicks in the loop.
    for k in range(14):
        at = seconds(0.035 + k / 7.0 + rng.uniform(-0.01, 0.01)) % n
        click = decay(filtered(noise(0.06, rng), "band", rng.choice((1800, 2400, 3100)), 3.0), 0.012)
        ring = decay(sine(rng.choice((1250, 1400)), 0.06), 0.02)
        clank = [(c + r * 0.4) * 0.5 for c, r in zip(click, ring)]
        mix_into(track, clank, at)
    track = fold_loop(track, n)
    return normalise(soft_clip(normalise(track), 1.6), 0.8)


def jet_engine(rng):
    length = 2.0
    n = seconds(length)
    t = [i / RATE for i in range(n)]
    roar = filtered_loop(noise(length, rng), "low", 1100, 0.7)
    body = filtered_loop(noise(length, rng), "band", 380, 0.8)
    whine = [math.sin(2 * math.pi * 1850 * x + 0.4 * math.sin(2 * math.pi * 1.5 * x)) * 0.05
             + math.sin(2 * math.pi * 3700 * x) * 0.015 for x in t]
    low = [math.sin(2 * math.pi * 60 * x) * 0.12 for x in t]
    swell = [0.85 + 0.15 * math.sin(2 * math.pi * 0.5 * x) for x in t]
    track = [(r * 1.5 + b * 1.2 + w + l) * s for r, b, w, l, s in zip(roar, body, whine, low, swell)]
    return normalise(track, 0.8)


def siren(rng):
    length = 6.6
    n = seconds(length)

    # Wind up, hold, dip, wind up again, hold, fall away: key points joined by straight lines, then
    # smoothed so that the pitch never jumps.
    keys = ((0.0, 0.0), (0.25, 0.5), (0.6, 0.85), (1.3, 0.95), (2.6, 0.97), (3.3, 0.45), (4.1, 0.95),
            (5.2, 0.97), (6.6, 0.0))
    raw = []
    for i in range(n):
        x = i / RATE
        for (x0, y0), (x1, y1) in zip(keys, keys[1:]):
            if x0 <= x <= x1:
                raw.append(y0 + (y1 - y0) * (x - x0) / (x1 - x0))
                break
        else:
            raw.append(0.0)
    smoothed, k, v = [], math.exp(-2 * math.pi * 3.0 / RATE), 0.0
    for r in raw:
        v = r + (v - r) * k
        smoothed.append(v)
    level = lambda x: smoothed[min(n - 1, int(x * RATE))]

    out, phase = [0.0] * n, 0.0
    for i in range(n):
        x = i / RATE
        f = 160 + 470 * level(x) + 3 * math.sin(2 * math.pi * 5.5 * x)
        phase += 2 * math.pi * f / RATE
        loud = min(1.0, level(x) * 1.6)
        out[i] = (math.sin(phase) + 0.45 * math.sin(2 * phase) + 0.2 * math.sin(3 * phase) + 0.08 * math.sin(5 * phase)) * loud
    out = filtered(out, "low", 2500)
    # The overlay that plays it lives 7.5 s; the echo dies away before that.
    out = reverb(out, room=1.0, wet=0.35, damp=0.3)
    return normalise(trim(out, fade=0.4, limit=7.3), 0.85)


# Interface ----------------------------------------------------------------------------------------------


def tap(rng):
    click = decay(filtered(noise(0.05, rng), "high", 3000), 0.004, attack=0.0005)
    blip = decay(sine(1750, 0.05), 0.012, attack=0.0005)
    return normalise([c * 0.6 + b for c, b in zip(click, blip)], 0.7)


def menu_click(rng):
    out = silence(0.2)
    for at, f in ((0.0, 660), (0.07, 990)):
        tone = saw(f, 0.11)
        tone = filtered(tone, "low", 2600)
        mix_into(out, decay(tone, 0.035, attack=0.002), seconds(at))
    out = filtered(out, "high", 200)
    return normalise(trim(reverb(out, room=0.3, wet=0.15), fade=0.02), 0.7)


def badge_burst(rng):
    out = silence(2.2)
    boom = kick(rng, 0.8)
    mix_into(out, boom, 0, 1.0)
    blast = decay(filtered(noise(0.9, rng), "low", 900), 0.18)
    mix_into(out, blast, 0, 0.7)
    # Gold sparkle: bright bells on a pentatonic scale, scattered after the boom.
    scale = (84, 86, 88, 91, 93, 96, 98, 100)
    for k in range(12):
        at = 0.05 + k * 0.055 + rng.uniform(0, 0.03)
        mix_into(out, bell(midi(rng.choice(scale)), 1.2, 0.5 + 0.5 * rng.random()), seconds(at), 0.35)
    shimmer = decay(filtered(noise(1.4, rng), "high", 6500), 0.4)
    mix_into(out, shimmer, seconds(0.05), 0.25)
    return normalise(trim(reverb(out, room=0.7, wet=0.3), floor=0.004, fade=0.2), 0.88)


# Music --------------------------------------------------------------------------------------------------


def place(track, sound, bpm, bar, beat, gain=1.0, beats_per_bar=4):
    mix_into(track, sound, beats(bpm, bar * beats_per_bar + beat), gain)


MENU_CHORDS = [(50, (62, 65, 69)), (46, (62, 65, 70)), (53, (60, 65, 69)), (48, (60, 64, 67)),
               (50, (62, 65, 69)), (55, (62, 67, 70)), (45, (61, 64, 69)), (45, (61, 64, 69)),
               (50, (62, 65, 69)), (46, (62, 65, 70)), (53, (60, 65, 69)), (48, (60, 64, 67)),
               (55, (62, 67, 70)), (46, (62, 65, 70)), (45, (61, 64, 69)), (45, (61, 64, 67))]
MENU_TUNE = [
    [(0, 2, 62), (2, 1.5, 69), (3.5, 0.5, 67)], [(0, 1.5, 70), (1.5, 0.5, 69), (2, 1, 67), (3, 1, 65)],
    [(0, 3, 69), (3, 1, 65)], [(0, 1.5, 67), (1.5, 0.5, 65), (2, 2, 64)],
    [(0, 1, 65), (1, 1, 64), (2, 2, 62)], [(0, 1.5, 67), (1.5, 0.5, 69), (2, 2, 70)],
    [(0, 2, 69), (2, 1, 73), (3, 1, 76)], [(0, 4, 69)],
    [(0, 2, 74), (2, 1.5, 69), (3.5, 0.5, 70)], [(0, 1.5, 74), (1.5, 0.5, 72), (2, 2, 70)],
    [(0, 1, 72), (1, 1, 69), (2, 2, 65)], [(0, 1.5, 67), (1.5, 0.5, 69), (2, 2, 72)],
    [(0, 2, 74), (2, 2, 70)], [(0, 1, 77), (1, 1, 74), (2, 2, 70)],
    [(0, 1.5, 73), (1.5, 0.5, 74), (2, 2, 76)], [(0, 3, 69), (3, 1, 64)],
]


def menu_music(rng):
    bpm = 110
    bars = len(MENU_CHORDS)
    beat = 60.0 / bpm
    track = []
    for bar, (root, chord) in enumerate(MENU_CHORDS):
        place(track, pad([n - 12 for n in chord] + [chord[0]], 4 * beat, 0.9), bpm, bar, 0, 0.55)
        place(track, bass(root - 12, 1.9 * beat, 0.8), bpm, bar, 0, 0.5)
        place(track, bass(root - 12, 1.9 * beat, 0.7), bpm, bar, 2, 0.45)
        place(track, timpani(rng, midi(root - 12)), bpm, bar, 0, 0.55)
        # A soft march on the snare, with a roll into every second bar.
        for b, v in ((0, 0.5), (1, 0.25), (2, 0.4), (3, 0.25)):
            place(track, snare(rng, length=0.15), bpm, bar, b, 0.18 * v / 0.5)
        if bar % 2 == 1:
            for k in range(4):
                place(track, snare(rng, length=0.1), bpm, bar, 3 + k * 0.25, 0.09 + 0.03 * k)
        if bar in (0, 8):
            place(track, cymbal(rng, 2.0), bpm, bar, 0, 0.12)
        for start, length, note in MENU_TUNE[bar]:
            place(track, brass(note, length * beat * 0.95, 0.85), bpm, bar, start, 0.42)
            if bar >= 8:
                place(track, brass(note - 12, length * beat * 0.95, 0.6), bpm, bar, start, 0.22)
    loop = fold_loop(reverb(track, room=0.8, wet=0.3, damp=0.45), beats(bpm, bars * 4))
    return normalise(soft_clip(normalise(loop, 0.95), 1.2), 0.85)


BATTLE_CHORDS = [(40, (64, 67, 71)), (40, (64, 67, 71)), (36, (64, 67, 72)), (38, (62, 66, 69)),
                 (40, (64, 67, 71)), (40, (64, 67, 71)), (36, (64, 67, 72)), (35, (63, 66, 71)),
                 (45, (64, 69, 72)), (36, (64, 67, 72)), (40, (64, 67, 71)), (35, (63, 66, 71)),
                 (45, (64, 69, 72)), (36, (64, 67, 72)), (38, (62, 66, 69)), (35, (63, 66, 71))]
BATTLE_TUNE = {
    8: [(0, 1, 69), (1, 1, 72), (2, 2, 76)], 9: [(0, 1.5, 74), (1.5, 0.5, 72), (2, 2, 67)],
    10: [(0, 1, 71), (1, 1, 67), (2, 1, 64), (3, 1, 67)], 11: [(0, 2, 66), (2, 2, 75)],
    12: [(0, 1, 76), (1, 1, 74), (2, 2, 72)], 13: [(0, 1, 72), (1, 1, 74), (2, 2, 76)],
    14: [(0, 1.5, 74), (1.5, 0.5, 76), (2, 2, 78)], 15: [(0, 2, 75), (2, 2, 71)],
}


def battle_music(rng):
    bpm = 140
    bars = len(BATTLE_CHORDS)
    beat = 60.0 / bpm
    track = []
    for bar, (root, chord) in enumerate(BATTLE_CHORDS):
        place(track, pad([n - 12 for n in chord], 4 * beat, 0.7), bpm, bar, 0, 0.35)
        # Driving bass in eighths, jumping an octave on the offbeats of two and four.
        for k in range(8):
            note = root + (12 if k in (3, 7) else 0)
            place(track, bass(note, 0.45 * beat, 0.9 if k % 2 == 0 else 0.7), bpm, bar, k * 0.5, 0.5)
        # Staccato strings in sixteenths over the chord.
        pattern = (0, 1, 2, 1)
        for k in range(16):
            note = chord[pattern[k % 4]] + (12 if k % 8 >= 4 else 0)
            place(track, staccato(note, 0.2 * beat, 0.8 if k % 4 == 0 else 0.55), bpm, bar, k * 0.25, 0.16)
        # Drums.
        for b in (0, 2, 3.5):
            place(track, kick(rng), bpm, bar, b, 0.55)
        for b in (1, 3):
            place(track, snare(rng), bpm, bar, b, 0.32)
        for k in range(8):
            place(track, hat(rng), bpm, bar, k * 0.5, 0.1 if k % 2 else 0.14)
        if bar % 2 == 0:
            place(track, taiko(rng), bpm, bar, 0, 0.5)
            place(track, taiko(rng), bpm, bar, 1.5, 0.3)
        if bar in (0, 8):
            place(track, cymbal(rng), bpm, bar, 0, 0.16)
        if bar < 8:
            for b in (0, 1.5):
                for note in chord:
                    place(track, brass(note - 12, 0.35 * beat, 0.9), bpm, bar, b, 0.12)
        for start, length, note in BATTLE_TUNE.get(bar, []):
            place(track, brass(note, length * beat * 0.95, 1.0), bpm, bar, start, 0.4)
    loop = fold_loop(reverb(track, room=0.6, wet=0.22, damp=0.5), beats(bpm, bars * 4))
    return normalise(soft_clip(normalise(loop, 0.95), 1.3), 0.85)


# ------------------------------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--no-voices", action="store_true", help="leave the battle cries as they are")
    parser.add_argument("--only", help="write only the sounds whose names contain this text")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)

    def out(name, make, seed):
        if args.only and args.only not in name:
            return
        print("writing", name, flush=True)
        write_wav(os.path.join(OUT, name + ".wav"), make(random.Random(seed)))

    if not args.no_voices:
        if not shutil.which("espeak-ng"):
            sys.exit("espeak-ng is needed for the battle cries (apt-get install espeak-ng), or pass --no-voices")
        with tempfile.TemporaryDirectory() as folder:
            for seed, (name, text, radio) in enumerate(CRIES):
                out(name, lambda rng, t=text, r=radio: battle_cry(t, r, rng, folder), 100 + seed)
    out("tank_engine_loop", tank_engine, 1)
    out("aircraft_engine_loop", jet_engine, 2)
    out("siren", siren, 3)
    out("tap", tap, 4)
    out("menu_click", menu_click, 5)
    out("badge_burst", badge_burst, 6)
    out("music_menu_loop", menu_music, 7)
    out("music_battle_loop", battle_music, 8)


if __name__ == "__main__":
    main()
