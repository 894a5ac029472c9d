#!/usr/bin/env python3
"""Makes the game's sound effects and engine loops as 16-bit mono 44.1 kHz WAV files.

Everything is synthesised from sines and softened noise with a fixed seed, so running it again
writes the same bytes. Effects are short with soft attacks and no hard edges; the two engine loops
are built only from partials that fit a whole number of times into the loop, so the last sample
runs straight into the first.

    python3 tools/gen_sounds/gen_sounds.py            # writes assets/audio/*.wav
    python3 tools/gen_sounds/gen_sounds.py --check    # reads them back and prints levels and seams
    python3 tools/gen_sounds/gen_sounds.py --out DIR  # writes somewhere else

Only the standard library is used.
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
SEED = 20240611
TWO_PI = 2.0 * math.pi

# Peak levels: effects at -3 dBFS, the engine loops quieter since they sound all the time.
EFFECT_PEAK = 10 ** (-3.0 / 20)
LOOP_PEAK = 10 ** (-7.0 / 20)


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def mix_into(dst, src, at_seconds=0.0, gain=1.0):
    start = frames(at_seconds)
    for i, v in enumerate(src):
        j = start + i
        if j >= len(dst):
            break
        dst[j] += v * gain


def tone(seconds, freq_start, freq_end=None, attack=0.004, decay=0.1, partials=((1.0, 1.0),)):
    """A sine voice (with optional partials as (ratio, gain)) gliding exponentially in pitch,
    with a raised-cosine attack and an exponential decay of time constant `decay`."""
    n = frames(seconds)
    freq_end = freq_start if freq_end is None else freq_end
    out = [0.0] * n
    phases = [0.0] * len(partials)
    a = max(1, frames(attack))
    for i in range(n):
        t = i / RATE
        f = freq_start * (freq_end / freq_start) ** (i / max(1, n - 1))
        env = math.exp(-t / decay)
        if i < a:
            env *= 0.5 - 0.5 * math.cos(math.pi * i / a)
        v = 0.0
        for k, (ratio, gain) in enumerate(partials):
            phases[k] += TWO_PI * f * ratio / RATE
            # Higher partials fade faster, as in struck wood or metal.
            v += gain * math.sin(phases[k]) * math.exp(-t * (ratio - 1.0) * 6.0)
        out[i] = v * env
    return fade_out(out, 0.005)


def soft_noise(seconds, rng, cutoff, decay, attack=0.002, poles=2):
    """White noise through `poles` one-pole low-pass filters, with a short attack and exponential decay."""
    n = frames(seconds)
    alpha = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    state = [0.0] * poles
    a = max(1, frames(attack))
    out = [0.0] * n
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        for p in range(poles):
            state[p] += alpha * (x - state[p])
            x = state[p]
        env = math.exp(-(i / RATE) / decay)
        if i < a:
            env *= i / a
        out[i] = x * env
    return fade_out(out, 0.005)


def fade_out(samples, seconds=0.01):
    """Brings the last `seconds` smoothly to silence, so an effect never ends on a click."""
    n = min(len(samples), frames(seconds))
    for k in range(n):
        i = len(samples) - n + k
        samples[i] *= 0.5 + 0.5 * math.cos(math.pi * (k + 1) / n)
    return samples


def normalise(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def remove_dc(samples):
    mean = sum(samples) / len(samples)
    return [v - mean for v in samples]


# --- the effects ---------------------------------------------------------------------------------

def dig(rng):
    """Breaking a piece of ground: a soft thump with a short earthy crunch."""
    out = silence(0.24)
    mix_into(out, tone(0.2, 120, 62, attack=0.003, decay=0.06), gain=0.9)
    for at, gain in ((0.0, 0.8), (0.028, 0.5), (0.061, 0.35)):
        mix_into(out, soft_noise(0.12, rng, cutoff=1400, decay=0.025), at, gain)
    return fade_out(normalise(remove_dc(out), EFFECT_PEAK), 0.03)


def chunk(rng):
    """A chunk arriving in the vehicle: a short rounded "bloop" rising in pitch."""
    out = tone(0.15, 330, 720, attack=0.006, decay=0.05, partials=((1.0, 1.0), (2.0, 0.18)))
    mix_into(out, soft_noise(0.05, rng, cutoff=2500, decay=0.008), 0.0, 0.08)
    return fade_out(normalise(out, EFFECT_PEAK * 0.85), 0.02)


def brick_made(rng):
    """A brick coming out of the station: a dry wooden "tok"."""
    out = tone(0.17, 540, 500, attack=0.002, decay=0.045,
               partials=((1.0, 1.0), (2.31, 0.35), (3.47, 0.15)))
    mix_into(out, soft_noise(0.03, rng, cutoff=3000, decay=0.004), 0.0, 0.25)
    return fade_out(normalise(remove_dc(out), EFFECT_PEAK * 0.85), 0.02)


def brick_land(rng):
    """A brick landing in the bridge: a lower, fuller "clonk" with a little settle."""
    out = tone(0.24, 210, 170, attack=0.002, decay=0.07,
               partials=((1.0, 1.0), (2.15, 0.4), (3.9, 0.12)))
    mix_into(out, soft_noise(0.06, rng, cutoff=1800, decay=0.01), 0.0, 0.35)
    mix_into(out, tone(0.08, 300, 260, attack=0.002, decay=0.02), 0.07, 0.18)  # the settle
    return fade_out(normalise(remove_dc(out), EFFECT_PEAK), 0.03)


def money(rng):
    """Collecting money: two bright, gentle bell notes (B5, then E6)."""
    out = silence(0.5)
    bell = ((1.0, 1.0), (2.0, 0.22), (3.0, 0.06))
    mix_into(out, tone(0.42, 987.77, attack=0.003, decay=0.11, partials=bell), 0.0, 0.7)
    mix_into(out, tone(0.42, 1318.51, attack=0.003, decay=0.14, partials=bell), 0.075, 0.8)
    return fade_out(normalise(out, EFFECT_PEAK * 0.8), 0.05)


def upgrade(rng):
    """An upgrade bought: a rising C major arpeggio with a soft shimmer on the last note."""
    out = silence(0.8)
    soft = ((1.0, 1.0), (2.0, 0.25), (3.0, 0.08))
    notes = (523.25, 659.26, 783.99, 1046.5)
    for i, f in enumerate(notes):
        last = i == len(notes) - 1
        mix_into(out, tone(0.5 if last else 0.3, f, attack=0.008, decay=0.22 if last else 0.12, partials=soft),
                 i * 0.085, 0.6)
    # A quiet fifth above the top note makes the end feel finished.
    mix_into(out, tone(0.45, 1567.98, attack=0.02, decay=0.18), 3 * 0.085 + 0.02, 0.15)
    return fade_out(normalise(out, EFFECT_PEAK * 0.8), 0.08)


def click(rng):
    """A button press: a tiny, soft tick."""
    out = tone(0.05, 1500, 1100, attack=0.001, decay=0.008, partials=((1.0, 1.0), (2.0, 0.2)))
    mix_into(out, soft_noise(0.02, rng, cutoff=4000, decay=0.003), 0.0, 0.15)
    return fade_out(normalise(out, EFFECT_PEAK * 0.6), 0.01)


# --- the engine loops ----------------------------------------------------------------------------

def engine_loop(rng, seconds, firing_hz, harmonics, tone_hz, lope_hz, lope_depth, rumble_band, rumble_count):
    """An engine as a sum of partials that each fit a whole number of cycles into the loop: the
    firing pulse's harmonics (falling off above `tone_hz` so it stays warm, not buzzy, yet reaches
    the few hundred hertz that small phone speakers can play), a slow "lope" in loudness,
    and a rough rumble of many quiet partials with random phases. With whole cycles only, sample N
    would equal sample 0, so the loop has no seam."""
    n = frames(seconds)
    cycles = lambda hz: max(1, round(hz * seconds))  # noqa: E731 - whole cycles per loop
    f0 = cycles(firing_hz) / seconds
    lope = cycles(lope_hz) / seconds
    parts = []
    for k in range(1, harmonics + 1):
        gain = math.exp(-f0 * k / tone_hz) / (k ** 0.5)
        if k % 2 == 0:
            gain *= 0.7  # a softer even series gives the pulse its "putt" character
        parts.append((f0 * k, gain, rng.uniform(0, TWO_PI)))
    lo, hi = rumble_band
    for _ in range(rumble_count):
        hz = cycles(rng.uniform(lo, hi)) / seconds
        parts.append((hz, 0.05 * (lo / hz) ** 0.5, rng.uniform(0, TWO_PI)))
    lope_phase = rng.uniform(0, TWO_PI)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        v = 0.0
        for hz, gain, phase in parts:
            v += gain * math.sin(TWO_PI * hz * t + phase)
        out[i] = v * (1.0 - lope_depth + lope_depth * math.sin(TWO_PI * lope * t + lope_phase))
    return normalise(out, LOOP_PEAK)


def engine_idle(rng):
    """Standing still: a slow, low putter."""
    return engine_loop(rng, 1.0, firing_hz=36, harmonics=30, tone_hz=420, lope_hz=3, lope_depth=0.18,
                       rumble_band=(60, 400), rumble_count=60)


def engine_drive(rng):
    """Driving: faster firing, a little brighter and steadier."""
    return engine_loop(rng, 1.0, firing_hz=58, harmonics=30, tone_hz=650, lope_hz=6, lope_depth=0.1,
                       rumble_band=(90, 700), rumble_count=80)


SOUNDS = (
    ("dig", dig, False),
    ("chunk", chunk, False),
    ("brick_made", brick_made, False),
    ("brick_land", brick_land, False),
    ("money", money, False),
    ("upgrade", upgrade, False),
    ("click", click, False),
    ("engine_idle", engine_idle, True),
    ("engine_drive", engine_drive, True),
)


def to_pcm16(samples):
    return b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(to_pcm16(samples))


def read_wav(path):
    with wave.open(path, "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, RATE):
            raise ValueError(path + ": not 16-bit mono 44.1 kHz")
        raw = w.readframes(w.getnframes())
    return [v / 32768.0 for v in struct.unpack("<%dh" % (len(raw) // 2), raw)]


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def check(directory):
    """Reads every sound back and prints what an ear would notice first: length, peak (no
    clipping), loudness, offset, brightness, clicks at the ends and, for loops, the seam."""
    ok = True
    total = 0
    print("%-13s %6s %8s %8s %7s %7s %9s" % ("sound", "sec", "peak dB", "rms dB", "dc", "bright", "edges/seam"))
    for name, _, loop in SOUNDS:
        path = os.path.join(directory, name + ".wav")
        total += os.path.getsize(path)
        x = read_wav(path)
        peak = max(abs(v) for v in x)
        rms = math.sqrt(sum(v * v for v in x) / len(x))
        dc = sum(x) / len(x)
        steps = [abs(x[i + 1] - x[i]) for i in range(len(x) - 1)]
        bright = math.sqrt(sum(s * s for s in steps) / len(steps)) / rms  # high content relative to level
        if loop:
            seam = abs(x[0] - x[-1]) / max(steps)  # the wrap-around step against the largest inside
            edge = "seam %.2f" % seam
            ok &= seam <= 1.0
        else:
            edges = max(abs(x[0]), abs(x[-1]))
            edge = "ends %.4f" % edges
            ok &= edges < 0.002
        ok &= peak < 0.99
        print("%-13s %6.3f %8.2f %8.2f %7.4f %7.3f %9s" % (name, len(x) / RATE, db(peak), db(rms), dc, bright, edge))
    print("total %.0f KiB" % (total / 1024))
    ok &= total < 1.5 * 1024 * 1024
    print("all within limits" if ok else "SOME SOUND IS OUT OF LIMITS")
    return ok


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "assets", "audio"))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder for the WAV files")
    parser.add_argument("--check", action="store_true", help="read the files back and report")
    args = parser.parse_args(argv)
    if args.check:
        return 0 if check(args.out) else 1
    os.makedirs(args.out, exist_ok=True)
    for name, make, _ in SOUNDS:
        # Each sound has its own generator, so changing one never changes the others.
        rng = random.Random("%d/%s" % (SEED, name))
        write_wav(os.path.join(args.out, name + ".wav"), make(rng))
        print("wrote", os.path.join(args.out, name + ".wav"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
