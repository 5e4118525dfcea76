"""The instruments of the two music loops: brass, string pads, staccato strings, bass and bells."""
import math

from synth import RATE, adsr, decay, filtered, midi, saw, seconds, sine, square, sweep_lowpass


def brass(note, duration, velocity=1.0):
    f = midi(note)
    a = saw(f, duration + 0.15, detune_cents=-6, vibrato=0.004, vibrato_rate=5.2)
    b = saw(f, duration + 0.15, detune_cents=6, vibrato=0.004, vibrato_rate=4.8, phase=0.37)
    tone = [(x + y) * 0.5 for x, y in zip(a, b)]
    # The horn opens as it is blown: brightness follows the attack, then settles.
    bright = lambda t: 350 + f * (1.5 + 4.5 * min(1.0, t / 0.07) * math.exp(-max(0.0, t - 0.07) * 2.5) + 1.5 * velocity)
    tone = sweep_lowpass(tone, bright, q=1.1)
    return [v * velocity for v in adsr(tone, 0.035, 0.12, 0.78, 0.14, hold=duration)]


def pad(notes, duration, velocity=1.0):
    """A chord of soft strings with a slow swell."""
    n = seconds(duration + 0.7)
    out = [0.0] * n
    for k, note in enumerate(notes):
        f = midi(note)
        for cents, phase in ((-9, 0.1), (0, 0.55), (9, 0.8)):
            voice = saw(f, duration + 0.7, detune_cents=cents, vibrato=0.002, vibrato_rate=4.5 + 0.3 * k, phase=phase)
            for i in range(n):
                out[i] += voice[i]
    out = filtered(filtered(out, "low", 1500), "low", 2600)
    scale = velocity / (3 * len(notes))
    return [v * scale for v in adsr(out, 0.45, 0.3, 0.85, 0.65, hold=duration)]


def staccato(note, duration, velocity=1.0):
    f = midi(note)
    tone = [(x + y) * 0.5 for x, y in zip(saw(f, duration + 0.08, -5), saw(f, duration + 0.08, 5, phase=0.4))]
    tone = filtered(tone, "low", 2400)
    return [v * velocity for v in adsr(tone, 0.004, 0.06, 0.35, 0.06, hold=duration)]


def bass(note, duration, velocity=1.0):
    f = midi(note)
    tone = [x * 0.6 + y * 0.4 for x, y in zip(saw(f, duration + 0.06), square(f / 2, duration + 0.06))]
    tone = filtered(tone, "low", 420, q=1.2)
    return [v * velocity for v in adsr(tone, 0.006, 0.09, 0.7, 0.05, hold=duration)]


def bell(freq, duration=1.4, velocity=1.0):
    out = [0.0] * seconds(duration)
    for ratio, amp, tau in ((1.0, 1.0, 0.5), (2.76, 0.45, 0.25), (5.4, 0.25, 0.12), (8.93, 0.12, 0.06)):
        partial = decay(sine(freq * ratio, duration), tau, attack=0.001)
        for i in range(len(out)):
            out[i] += partial[i] * amp
    return [v * velocity * 0.5 for v in out]


def beats(bpm, count):
    return int(round(count * 60.0 / bpm * RATE))
