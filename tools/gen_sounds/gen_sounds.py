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

# Every sound is scaled to the same loudness over its active part (see active_rms), so no effect
# drowns another; the engine loops are turned down by their audio source in the scene instead.
TARGET_RMS = 10 ** (-16.0 / 20)
# No sound may come closer to full scale than this.
MAX_PEAK = 10 ** (-1.0 / 20)
# The band a phone's small speaker plays: every sound keeps most of its energy in it.
SPEAKER_BAND = (300.0, 4000.0)
# Windows of this length louder than ACTIVE_RANGE_DB below the loudest one are a sound's active part.
WINDOW_SECONDS = 0.01
ACTIVE_RANGE_DB = 20.0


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


def highpass(samples, cutoff, poles=1):
    """Takes away what lies below `cutoff` (one-pole high-pass filters in a row): the low end a phone
    speaker cannot play only costs loudness there."""
    alpha = math.exp(-TWO_PI * cutoff / RATE)
    out = list(samples)
    for _ in range(poles):
        prev_x = prev_y = 0.0
        for i, x in enumerate(out):
            prev_y = alpha * (prev_y + x - prev_x)
            prev_x = x
            out[i] = prev_y
    return out


def band_noise(seconds, rng, low, high, decay, attack=0.002):
    """Noise between `low` and `high` Hz, with a short attack and exponential decay."""
    return fade_out(highpass(soft_noise(seconds, rng, cutoff=high, decay=decay, attack=attack), low, poles=2), 0.005)


def remove_dc(samples):
    mean = sum(samples) / len(samples)
    return [v - mean for v in samples]


def active_rms(samples):
    """Loudness over the part that sounds: the RMS of the 10 ms windows no more than ACTIVE_RANGE_DB
    below the loudest one, so a long soft tail does not make a sound count as quiet."""
    n = max(1, frames(WINDOW_SECONDS))
    windows = [samples[i:i + n] for i in range(0, len(samples) - n + 1, n)] or [samples]
    energies = [sum(v * v for v in w) / len(w) for w in windows]
    floor = max(energies) * 10 ** (-ACTIVE_RANGE_DB / 10)
    loud = [e for e in energies if e >= floor]
    return math.sqrt(sum(loud) / len(loud))


def level(samples):
    """Scales a sound to TARGET_RMS over its active part, never past MAX_PEAK."""
    rms = active_rms(samples) or 1.0
    peak = max(abs(v) for v in samples) or 1.0
    gain = min(TARGET_RMS / rms, MAX_PEAK / peak)
    return [v * gain for v in samples]


def spectrum_energy(samples):
    """Energy per frequency bin (bin k is k * RATE / size Hz) of the sound zero-padded to a power of two."""
    size = 1
    while size < len(samples):
        size *= 2
    x = [complex(v) for v in samples] + [0j] * (size - len(samples))
    j = 0
    for i in range(1, size):  # bit-reversed order
        bit = size >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            x[i], x[j] = x[j], x[i]
    length = 2
    while length <= size:
        w = complex(math.cos(TWO_PI / length), -math.sin(TWO_PI / length))
        half = length // 2
        for start in range(0, size, length):
            wk = 1 + 0j
            for k in range(start, start + half):
                t = wk * x[k + half]
                x[k + half] = x[k] - t
                x[k] += t
                wk *= w
        length *= 2
    return [abs(c) ** 2 for c in x[:size // 2 + 1]], size


def band_share(samples, band=SPEAKER_BAND):
    """The part of a sound's energy that lies in `band`."""
    energy, size = spectrum_energy(samples)
    lo, hi = band
    inside = sum(e for k, e in enumerate(energy) if lo <= k * RATE / size <= hi)
    return inside / (sum(energy) or 1.0)


# --- the effects ---------------------------------------------------------------------------------
# Low notes carry their weight in overtones: a phone speaker plays nothing below a few hundred
# hertz, and the ear fills in a fundamental from its harmonics.

# The dig sound's variants (pieces pick one at random, so a run of digging does not repeat itself):
# the thud's glide and the grains' start times.
DIG_VARIANTS = (
    (180, 110, (0.0, 0.021, 0.047, 0.075, 0.11)),
    (205, 125, (0.0, 0.016, 0.039, 0.066, 0.1)),
    (190, 140, (0.0, 0.027, 0.055, 0.086, 0.125)),
)


def dig_variant(rng, variant):
    """Breaking a piece of ground: a short thud with an earthy crunch of small grains."""
    start_hz, end_hz, grains = DIG_VARIANTS[variant]
    out = silence(0.24)
    mix_into(out, tone(0.16, start_hz, end_hz, attack=0.003, decay=0.05,
                       partials=((1.0, 0.6), (2.0, 1.0), (3.0, 0.7), (4.0, 0.35))), gain=0.8)
    for at, gain in zip(grains, (1.0, 0.7, 0.55, 0.4, 0.25)):
        mix_into(out, band_noise(0.06, rng, low=500, high=2600, decay=0.012), at, gain)
    return fade_out(level(highpass(remove_dc(out), 150)), 0.03)


def dig(rng):
    return dig_variant(rng, 0)


def dig_2(rng):
    return dig_variant(rng, 1)


def dig_3(rng):
    return dig_variant(rng, 2)


def chunk(rng):
    """A chunk arriving in the vehicle: a short rounded "bloop" rising in pitch."""
    out = tone(0.15, 330, 720, attack=0.006, decay=0.05, partials=((1.0, 1.0), (2.0, 0.18)))
    mix_into(out, soft_noise(0.05, rng, cutoff=2500, decay=0.008), 0.0, 0.08)
    return fade_out(level(out), 0.02)


def brick_made(rng):
    """A brick coming out of the station: a dry wooden "tok"."""
    out = tone(0.17, 540, 500, attack=0.002, decay=0.045,
               partials=((1.0, 1.0), (2.31, 0.35), (3.47, 0.15)))
    mix_into(out, soft_noise(0.03, rng, cutoff=3000, decay=0.004), 0.0, 0.25)
    return fade_out(level(remove_dc(out)), 0.02)


def brick_land(rng):
    """A brick landing in the bridge: a lower, fuller "clonk" with a little settle."""
    out = tone(0.24, 300, 250, attack=0.002, decay=0.07,
               partials=((1.0, 0.7), (2.15, 0.8), (3.9, 0.35)))
    mix_into(out, band_noise(0.06, rng, low=400, high=2200, decay=0.01), 0.0, 0.5)
    mix_into(out, tone(0.08, 380, 330, attack=0.002, decay=0.02), 0.07, 0.25)  # the settle
    return fade_out(level(highpass(remove_dc(out), 250, poles=2)), 0.03)


def money(rng):
    """Collecting a diamond: two bright, gentle bell notes (B5, then E6)."""
    out = silence(0.5)
    bell = ((1.0, 1.0), (2.0, 0.22), (3.0, 0.06))
    mix_into(out, tone(0.42, 987.77, attack=0.003, decay=0.11, partials=bell), 0.0, 0.7)
    mix_into(out, tone(0.42, 1318.51, attack=0.003, decay=0.14, partials=bell), 0.075, 0.8)
    return fade_out(level(out), 0.05)


def bundle(rng):
    """Picking up a money bundle: the flick of paper notes and a short, warm "ching" (G5 over D5)."""
    out = silence(0.36)
    for at, gain in ((0.0, 0.8), (0.018, 0.55), (0.034, 0.35)):
        mix_into(out, band_noise(0.05, rng, low=1200, high=3800, decay=0.008), at, gain)
    ching = ((1.0, 1.0), (2.0, 0.3), (2.76, 0.1))
    mix_into(out, tone(0.3, 587.33, attack=0.004, decay=0.07, partials=ching), 0.03, 0.45)
    mix_into(out, tone(0.3, 783.99, attack=0.004, decay=0.09, partials=ching), 0.06, 0.55)
    return fade_out(level(remove_dc(out)), 0.04)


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
    return fade_out(level(out), 0.08)


def click(rng):
    """A button press: a tiny, soft tick."""
    out = tone(0.05, 1500, 1100, attack=0.001, decay=0.008, partials=((1.0, 1.0), (2.0, 0.2)))
    mix_into(out, soft_noise(0.02, rng, cutoff=4000, decay=0.003), 0.0, 0.15)
    return fade_out(level(out), 0.01)


# --- the engine loops ----------------------------------------------------------------------------

def engine_loop(rng, seconds, firing_hz, harmonics, body_hz, lope_hz, lope_depth, rumble_band, rumble_count):
    """An engine as a sum of partials that each fit a whole number of cycles into the loop: the
    firing pulse's harmonics, loudest around the `body_hz` resonance of the engine's housing (so
    the low firing rate is heard through overtones a small speaker plays), a slow "lope" in
    loudness, and a rough rumble of many quiet partials with random phases. With whole cycles only,
    sample N would equal sample 0, so the loop has no seam."""
    n = frames(seconds)
    cycles = lambda hz: max(1, round(hz * seconds))  # noqa: E731 - whole cycles per loop
    f0 = cycles(firing_hz) / seconds
    lope = cycles(lope_hz) / seconds
    parts = []
    for k in range(1, harmonics + 1):
        octaves = math.log2(f0 * k / body_hz)
        gain = math.exp(-0.5 * (octaves / 0.9) ** 2) + 0.25 / k
        if k % 2 == 0:
            gain *= 0.7  # a softer even series gives the pulse its "putt" character
        parts.append((f0 * k, gain, rng.uniform(0, TWO_PI)))
    lo, hi = rumble_band
    for _ in range(rumble_count):
        hz = cycles(rng.uniform(lo, hi)) / seconds
        parts.append((hz, 0.12 * (lo / hz) ** 0.5, rng.uniform(0, TWO_PI)))
    lope_phase = rng.uniform(0, TWO_PI)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        v = 0.0
        for hz, gain, phase in parts:
            v += gain * math.sin(TWO_PI * hz * t + phase)
        out[i] = v * (1.0 - lope_depth + lope_depth * math.sin(TWO_PI * lope * t + lope_phase))
    # Plain scaling keeps the loop whole: every partial still ends where it began.
    return level(out)


def engine_idle(rng):
    """Standing still: a slow, low putter."""
    return engine_loop(rng, 1.0, firing_hz=36, harmonics=60, body_hz=520, lope_hz=3, lope_depth=0.18,
                       rumble_band=(300, 1200), rumble_count=60)


def engine_drive(rng):
    """Driving: faster firing, a little brighter and steadier."""
    return engine_loop(rng, 1.0, firing_hz=58, harmonics=50, body_hz=800, lope_hz=6, lope_depth=0.1,
                       rumble_band=(400, 1800), rumble_count=80)


SOUNDS = (
    ("dig", dig, False),
    ("dig_2", dig_2, False),
    ("dig_3", dig_3, False),
    ("chunk", chunk, False),
    ("brick_made", brick_made, False),
    ("brick_land", brick_land, False),
    ("money", money, False),
    ("bundle", bundle, False),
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
    clipping), loudness over the active part, the share of energy a phone speaker plays, clicks at
    the ends and, for loops, the seam against the largest step inside."""
    ok = True
    total = 0
    levels = []
    print("%-13s %6s %8s %8s %7s %7s %11s" % ("sound", "sec", "peak dB", "rms dB", "dc", "band %", "edges/seam"))
    for name, _, loop in SOUNDS:
        path = os.path.join(directory, name + ".wav")
        if not os.path.exists(path):
            print("%-13s missing" % name)
            ok = False
            continue
        total += os.path.getsize(path)
        x = read_wav(path)
        peak = max(abs(v) for v in x)
        rms = active_rms(x)
        levels.append(db(rms))
        dc = sum(x) / len(x)
        share = band_share(x)
        steps = [abs(x[i + 1] - x[i]) for i in range(len(x) - 1)]
        if loop:
            seam = abs(x[0] - x[-1]) / max(steps)  # the wrap-around step against the largest inside
            edge = "seam %.2f" % seam
            ok &= seam <= 1.0
        else:
            edges = max(abs(x[0]), abs(x[-1]))
            edge = "ends %.4f" % edges
            ok &= edges < 0.002
        ok &= peak < 0.99 and share >= 0.5
        print("%-13s %6.3f %8.2f %8.2f %7.4f %7.1f %11s" % (name, len(x) / RATE, db(peak), db(rms), dc, 100 * share, edge))
    spread = max(levels) - min(levels)
    print("loudness spread %.2f dB, total %.0f KiB" % (spread, total / 1024))
    ok &= spread <= 6.0 and total < 1.5 * 1024 * 1024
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
