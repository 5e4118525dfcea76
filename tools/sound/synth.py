"""Small synthesis kit for the game's sounds: oscillators, envelopes, filters, drums, a reverb and WAV
output. Everything is plain Python on lists of floats at 22050 samples per second, mono."""
import math
import random
import struct
import wave

RATE = 22050


def seconds(n):
    return int(round(n * RATE))


def silence(duration):
    return [0.0] * seconds(duration)


def mix_into(track, sound, at, gain=1.0):
    """Adds `sound` into `track` starting at sample `at`, growing the track when needed."""
    end = at + len(sound)
    if end > len(track):
        track.extend([0.0] * (end - len(track)))
    for i, v in enumerate(sound):
        track[at + i] += v * gain


def fold_loop(track, length):
    """Cuts the track to `length` samples and adds everything past it back onto the start, so that
    releases and echoes that run over the end carry on seamlessly when the loop starts again."""
    out = list(track[:length]) + [0.0] * max(0, length - len(track))
    for i in range(length, len(track)):
        out[i % length] += track[i]
    return out


def trim(track, floor=0.002, fade=0.05, limit=None):
    """Drops the near-silent end of a one-shot sound (and anything past `limit` seconds), fading out."""
    end = len(track)
    if limit is not None:
        end = min(end, seconds(limit))
    top = max(1e-9, max(abs(v) for v in track))
    while end > 1 and abs(track[end - 1]) < floor * top:
        end -= 1
    out = list(track[:end])
    f = min(len(out), seconds(fade))
    for i in range(f):
        out[-1 - i] *= i / f
    return out


def normalise(track, peak=0.89):
    top = max(1e-9, max(abs(v) for v in track))
    return [v * peak / top for v in track]


def soft_clip(track, drive=1.0):
    return [math.tanh(v * drive) for v in track]


def write_wav(path, track):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in track))


def read_wav(path):
    """A mono 16-bit WAV as floats, resampled to RATE by linear interpolation."""
    with wave.open(path, "rb") as w:
        rate, width, channels, frames = w.getframerate(), w.getsampwidth(), w.getnchannels(), w.getnframes()
        data = w.readframes(frames)
    if width != 2:
        raise ValueError(f"{path}: expected 16-bit samples")
    values = struct.unpack("<%dh" % (len(data) // 2), data)[::channels]
    values = [v / 32768.0 for v in values]
    if rate == RATE:
        return values
    step = rate / RATE
    out, pos = [], 0.0
    while pos < len(values) - 1:
        i = int(pos)
        f = pos - i
        out.append(values[i] * (1 - f) + values[i + 1] * f)
        pos += step
    return out


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# Oscillators ------------------------------------------------------------------------------------------


def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw(freq, duration, detune_cents=0.0, vibrato=0.0, vibrato_rate=5.0, phase=0.0):
    """A band-limited sawtooth (PolyBLEP)."""
    n = seconds(duration)
    out = [0.0] * n
    f0 = freq * 2 ** (detune_cents / 1200)
    for i in range(n):
        f = f0 * (1 + vibrato * math.sin(2 * math.pi * vibrato_rate * i / RATE)) if vibrato else f0
        dt = f / RATE
        out[i] = 2.0 * phase - 1.0 - _blep(phase, dt)
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
    return out


def square(freq, duration, width=0.5):
    n = seconds(duration)
    out = [0.0] * n
    dt = freq / RATE
    phase = 0.0
    for i in range(n):
        v = 1.0 if phase < width else -1.0
        v += _blep(phase, dt)
        v -= _blep((phase + 1.0 - width) % 1.0, dt)
        out[i] = v
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
    return out


def sine(freq, duration, phase=0.0):
    n = seconds(duration)
    w = 2 * math.pi * freq / RATE
    return [math.sin(phase + w * i) for i in range(n)]


def sweep(f_start, f_end, duration, curve=1.0):
    """A sine whose frequency glides from f_start to f_end (exponentially when curve is 1)."""
    n = seconds(duration)
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        t = (i / max(1, n - 1)) ** curve
        f = f_start * (f_end / f_start) ** t
        phase += 2 * math.pi * f / RATE
        out[i] = math.sin(phase)
    return out


def noise(duration, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(seconds(duration))]


# Envelopes and filters ---------------------------------------------------------------------------------


def adsr(sound, attack, decay, sustain, release, hold=None):
    """Shapes a note: attack, decay to `sustain`, held until `hold` seconds (default: the note less its
    release), then released."""
    n = len(sound)
    a, d, r = seconds(attack), seconds(decay), seconds(release)
    h = seconds(hold) if hold is not None else max(0, n - r)
    out = [0.0] * n
    level = 0.0
    for i in range(n):
        if i < a:
            level = i / max(1, a)
        elif i < a + d:
            level = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        elif i < h:
            level = sustain
        else:
            level = sustain * max(0.0, 1.0 - (i - h) / max(1, r))
        out[i] = sound[i] * level
    return out


def decay(sound, time_constant, attack=0.002):
    a = max(1, seconds(attack))
    k = math.exp(-1.0 / (time_constant * RATE))
    out, level = [0.0] * len(sound), 1.0
    for i, v in enumerate(sound):
        out[i] = v * level * min(1.0, i / a)
        level *= k
    return out


class Biquad:
    """A second-order filter of the usual cookbook kinds: 'low', 'high', 'band', 'peak'."""

    def __init__(self, kind, freq, q=0.707, gain_db=0.0):
        w = 2 * math.pi * min(freq, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2 * q)
        cw = math.cos(w)
        if kind == "low":
            b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
            a = [1 + alpha, -2 * cw, 1 - alpha]
        elif kind == "high":
            b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
            a = [1 + alpha, -2 * cw, 1 - alpha]
        elif kind == "band":
            b = [alpha, 0.0, -alpha]
            a = [1 + alpha, -2 * cw, 1 - alpha]
        elif kind == "peak":
            g = 10 ** (gain_db / 40)
            b = [1 + alpha * g, -2 * cw, 1 - alpha * g]
            a = [1 + alpha / g, -2 * cw, 1 - alpha / g]
        else:
            raise ValueError(kind)
        self.b = [x / a[0] for x in b]
        self.a = [x / a[0] for x in a]
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def run(self, sound):
        b0, b1, b2 = self.b
        _, a1, a2 = self.a
        x1, x2, y1, y2 = self.x1, self.x2, self.y1, self.y2
        out = [0.0] * len(sound)
        for i, x in enumerate(sound):
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out[i] = y
        self.x1, self.x2, self.y1, self.y2 = x1, x2, y1, y2
        return out


def filtered(sound, kind, freq, q=0.707, gain_db=0.0):
    return Biquad(kind, freq, q, gain_db).run(sound)


def filtered_loop(sound, kind, freq, q=0.707):
    """Filters a loop as if it had been playing already, so its end joins its start."""
    f = Biquad(kind, freq, q)
    f.run(sound)
    return f.run(sound)


def sweep_lowpass(sound, cutoff_of, q=0.9, block=32):
    """A low-pass whose cutoff follows cutoff_of(t in seconds), updated every `block` samples."""
    out = []
    f = Biquad("low", cutoff_of(0.0), q)
    for start in range(0, len(sound), block):
        g = Biquad("low", cutoff_of(start / RATE), q)
        g.x1, g.x2, g.y1, g.y2 = f.x1, f.x2, f.y1, f.y2
        out.extend(g.run(sound[start:start + block]))
        f = g
    return out


def reverb(sound, room=0.8, wet=0.3, damp=0.4):
    """A small Schroeder reverb: four damped combs into two all-passes."""
    out = list(sound) + [0.0] * seconds(1.2 * room + 0.3)
    n = len(out)
    wet_sum = [0.0] * n
    for delay_ms in (29.7, 37.1, 41.1, 43.7):
        d = seconds(delay_ms / 1000 * (0.6 + 0.6 * room))
        buf = [0.0] * d
        fb = 0.70 + 0.12 * room
        store, idx = 0.0, 0
        for i in range(n):
            y = buf[idx]
            store = y * (1 - damp) + store * damp
            x = out[i] if i < len(sound) else 0.0
            buf[idx] = x + store * fb
            wet_sum[i] += y
            idx = (idx + 1) % d
    for delay_ms, g in ((5.0, 0.7), (1.7, 0.7)):
        d = seconds(delay_ms / 1000)
        buf = [0.0] * d
        idx = 0
        for i in range(n):
            b = buf[idx]
            x = wet_sum[i]
            y = -g * x + b
            buf[idx] = x + g * y
            wet_sum[i] = y
            idx = (idx + 1) % d
    return [(out[i] if i < len(sound) else 0.0) + wet_sum[i] * wet * 0.25 for i in range(n)]


# Drums ------------------------------------------------------------------------------------------------


def kick(rng, depth=1.0):
    body = decay(sweep(130 * depth, 42 * depth, 0.35, curve=0.4), 0.12)
    click = decay(filtered(noise(0.02, rng), "high", 2000), 0.004)
    return [b + c * 0.3 for b, c in zip(body, click + [0.0] * len(body))]


def taiko(rng):
    body = decay(sweep(95, 55, 0.7, curve=0.5), 0.22)
    skin = decay(filtered(noise(0.7, rng), "band", 180, 1.2), 0.08)
    return [b * 0.9 + s * 0.6 for b, s in zip(body, skin)]


def snare(rng, tone=190, length=0.22):
    rattle = decay(filtered(noise(length, rng), "band", 3800, 0.7), 0.05)
    body = decay(sine(tone, length), 0.035)
    return [r * 0.7 + b * 0.5 for r, b in zip(rattle, body)]


def hat(rng, length=0.06):
    return decay(filtered(noise(length, rng), "high", 7000), 0.015)


def cymbal(rng, length=1.5):
    return decay(filtered(noise(length, rng), "high", 5000), 0.45)


def timpani(rng, freq, length=1.2):
    body = decay(sine(freq, length), 0.5)
    over = decay(sine(freq * 1.5, length), 0.25)
    hit = decay(filtered(noise(length, rng), "low", 600), 0.03)
    return [b + o * 0.3 + h * 0.5 for b, o, h in zip(body, over, hit)]
