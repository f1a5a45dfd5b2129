#!/usr/bin/env python3
"""Generates the game's sound effects and music loop into assets/sounds/.

Fully deterministic (own noise generator, no clock), so running it again
gives the same bytes. Every sound is rendered as 16-bit mono 44.1 kHz and
stored as Ogg Vorbis by `oggenc` (Debian's vorbis-tools) at a fixed quality
and stream serial number. Effects start and end at silence (short attack and
release ramps and 5 ms of silence either side, so no clicks) and peak well under full scale; the music loop
is rendered on a circular buffer, so note tails that run past the end
continue at the start and the loop point is seamless.

Usage: tools/gen_sounds.py [--check] [OUTPUT_DIR]   (default: assets/sounds next to tools/)
  --check  write nothing; exit 1 when a file in OUTPUT_DIR differs from what
           this script makes.
"""
import argparse
import math
import os
import shutil
import struct
import subprocess
import sys

RATE = 44100
TAU = 2.0 * math.pi


# ---- building blocks -------------------------------------------------------

class Noise:
    """A small linear congruential generator: white noise in -1..1."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def samples(seconds):
    return int(round(seconds * RATE))


def poly_blep(t, dt):
    """Band-limits the jump of a square wave at phase 0 (t, dt in cycles)."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


class Osc:
    """Phase-accumulating oscillator; frequency may change every sample."""

    def __init__(self, shape, duty=0.5):
        self.shape = shape
        self.duty = duty
        self.phase = 0.0

    def step(self, freq):
        dt = min(freq / RATE, 0.45)
        p = self.phase
        if self.shape == "sine":
            v = math.sin(TAU * p)
        elif self.shape == "triangle":
            v = 4.0 * abs(p - 0.5) - 1.0
            v = -v
        else:  # band-limited pulse
            v = 1.0 if p < self.duty else -1.0
            v += poly_blep(p, dt)
            v -= poly_blep((p - self.duty) % 1.0, dt)
            v -= 2.0 * self.duty - 1.0  # remove the pulse's DC
        self.phase = (p + dt) % 1.0
        return v


class OnePole:
    """One-pole low-pass; cutoff in Hz may change every sample."""

    def __init__(self):
        self.y = 0.0

    def step(self, x, cutoff):
        a = 1.0 - math.exp(-TAU * min(cutoff, RATE * 0.45) / RATE)
        self.y += a * (x - self.y)
        return self.y


class StateVariable:
    """Chamberlin state-variable filter; returns the band-pass output."""

    def __init__(self, q=0.5):
        self.low = 0.0
        self.band = 0.0
        self.damp = 1.0 / max(q, 0.5)

    def step(self, x, cutoff):
        f = 2.0 * math.sin(math.pi * min(cutoff, RATE / 6.0) / RATE)
        self.low += f * self.band
        high = x - self.low - self.damp * self.band
        self.band += f * high
        return self.band


def dc_block(buf, cutoff=25.0):
    r = math.exp(-TAU * cutoff / RATE)
    out, px, py = [], 0.0, 0.0
    for x in buf:
        py = x - px + r * py
        px = x
        out.append(py)
    return out


def ramp_ends(buf, attack=0.002, release=0.008):
    """Raised-cosine fades at both ends, so the file starts and stops at 0."""
    n = len(buf)
    a, r = max(1, samples(attack)), max(1, samples(release))
    for i in range(min(a, n)):
        buf[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(r, n)):
        buf[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / r)
    return buf


def normalize(buf, peak_db):
    peak = max(abs(x) for x in buf) or 1.0
    gain = 10.0 ** (peak_db / 20.0) / peak
    return [x * gain for x in buf]


def adsr(t, length, attack, decay, sustain, release):
    """Linear attack, exponential decay towards `sustain`, then a raised-cosine
    release of `release` seconds from wherever the note stood at `length`."""
    def held(x):
        if x < attack:
            return x / attack
        return sustain + (1.0 - sustain) * math.exp(-(x - attack) / max(decay, 1e-6))

    if t < 0 or t >= length + release:
        return 0.0
    if t <= length:
        return held(t)
    return held(length) * (0.5 + 0.5 * math.cos(math.pi * (t - length) / release))


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# ---- effects ---------------------------------------------------------------

def platform_jump():
    """A soft springy boing: a quick upward glide with a damped wobble."""
    n = samples(0.16)
    osc, lp = Osc("triangle"), OnePole()
    out = []
    for i in range(n):
        t = i / RATE
        f = 260.0 + 380.0 * (1.0 - math.exp(-t / 0.025))
        f += 30.0 * math.sin(TAU * 26.0 * t) * math.exp(-t / 0.07)
        env = min(1.0, t / 0.004) * math.exp(-t / 0.055)
        out.append(lp.step(osc.step(f), 2400.0) * env)
    return ramp_ends(out, 0.001, 0.02)


def breakable_platform_jump():
    """A dry crack followed by a short crumble of falling bits and a low thud."""
    n = samples(0.34)
    noise = Noise(0xB4EA)
    crack_f, grain_f = StateVariable(1.2), StateVariable(2.0)
    thud = Osc("sine")
    out = [0.0] * n
    # The crack: a bright noise snap.
    for i in range(samples(0.03)):
        t = i / RATE
        env = min(1.0, t / 0.0008) * math.exp(-t / 0.006)
        out[i] += 1.0 * crack_f.step(noise.next(), 3200.0) * env
    # The thud under it.
    for i in range(samples(0.12)):
        t = i / RATE
        env = min(1.0, t / 0.002) * math.exp(-t / 0.035)
        out[i] += 0.55 * thud.step(140.0 * math.exp(-t / 0.05) + 55.0) * env
    # The crumble: short grains at dwindling intervals and levels.
    at, level = samples(0.025), 0.55
    while at < n - samples(0.03):
        length = samples(0.006 + 0.012 * abs(noise.next()))
        centre = 900.0 + 1400.0 * abs(noise.next())
        for k in range(length):
            if at + k >= n:
                break
            g = math.sin(math.pi * k / length) ** 2
            out[at + k] += level * g * grain_f.step(noise.next(), centre)
        at += samples(0.012 + 0.028 * abs(noise.next()))
        level *= 0.82
    # Gentle saturation: the crack's spike would otherwise set the level and
    # leave the crumble too quiet to hear in play.
    out = [math.tanh(1.8 * x) for x in dc_block(out)]
    return ramp_ends(out, 0.0005, 0.03)


def point_scored():
    """A tiny two-step blip."""
    n = samples(0.07)
    osc, lp = Osc("pulse", 0.5), OnePole()
    out = []
    for i in range(n):
        t = i / RATE
        f = midi(88) if t < 0.028 else midi(93)
        env = min(1.0, t / 0.002) * math.exp(-t / 0.03)
        out.append(lp.step(osc.step(f), 3500.0) * env)
    return ramp_ends(out, 0.001, 0.012)


def arpeggio(notes, seconds, duty, tail, envelope, mix, cutoff, bend_last):
    """Notes of (midi, start, length) on a pulse lead over a triangle body, each
    through its own low-pass; `bend_last(f, t)` shapes the last note's pitch."""
    n = samples(seconds)
    out = [0.0] * n
    for k, (note, start, length) in enumerate(notes):
        lead, body, lp = Osc("pulse", duty), Osc("triangle"), OnePole()
        last = k == len(notes) - 1
        for i in range(samples(length + tail)):
            j = samples(start) + i
            if j >= n:
                break
            t = i / RATE
            f = midi(note)
            if last:
                f = bend_last(f, t)
            env = adsr(t, length, *envelope)
            v = mix[0] * lead.step(f) + mix[1] * body.step(f)
            out[j] += lp.step(v, cutoff) * env
    return out


def game_over():
    """A descending minor arpeggio that sags at the end, with a slow vibrato."""
    def sag(f, t):
        f *= 2.0 ** (-1.5 * max(0.0, t - 0.08) / 12.0)  # sag a semitone and a half
        return f * (1.0 + 0.006 * math.sin(TAU * 5.5 * t) * min(1.0, t / 0.1))

    out = arpeggio([(67, 0.0, 0.13), (63, 0.15, 0.13), (60, 0.30, 0.26)], 0.62, 0.5, 0.05,
                   (0.006, 0.12, 0.55, 0.045), (0.35, 0.8), 1800.0, sag)
    return ramp_ends(out, 0.001, 0.04)


def new_best():
    """A bright rising fanfare (major arpeggio to the octave) with a sparkle on top."""
    def vibrato(f, t):
        return f * (1.0 + 0.008 * math.sin(TAU * 6.0 * t) * min(1.0, t / 0.08))

    out = arpeggio([(72, 0.0, 0.09), (76, 0.09, 0.09), (79, 0.18, 0.09), (84, 0.27, 0.36)], 0.75, 0.25, 0.06,
                   (0.004, 0.08, 0.6, 0.05), (0.45, 0.7), 4200.0, vibrato)
    n = len(out)
    sparkle = Osc("sine")
    s0 = samples(0.3)
    for i in range(n - s0):
        t = i / RATE
        out[s0 + i] += 0.12 * sparkle.step(midi(96) * (1.0 + 0.5 * (int(t * 24) % 2))) * math.exp(-t / 0.12)
    return ramp_ends(out, 0.001, 0.05)


def imunity_jump():
    """A shimmering rise: a fifth-and-octave chord gliding up with a fast tremolo."""
    n = samples(0.55)
    partials = [(1.0, 1.0, Osc("sine")), (1.5, 0.5, Osc("sine")), (2.004, 0.45, Osc("sine")),
                (3.01, 0.18, Osc("triangle"))]
    sparkle, noise = Osc("sine"), Noise(0x1A3)
    out = []
    for i in range(n):
        t = i / RATE
        u = t / 0.55
        f = 420.0 * 2.0 ** (2.0 * u)  # two octaves up over the sound
        v = sum(a * o.step(f * r) for r, a, o in partials)
        v *= 0.75 + 0.25 * math.sin(TAU * 17.0 * t)
        # A faint glitter an octave and a half above.
        v += 0.12 * sparkle.step(f * 2.99) * (0.5 + 0.5 * math.sin(TAU * 23.0 * t + noise.next() * 0.2))
        env = min(1.0, t / 0.03) * (1.0 - u) ** 0.8
        out.append(v * env)
    return ramp_ends(out, 0.001, 0.03)


def boost_jump():
    """A whoosh up: noise through a rising resonant band, over a rising tone."""
    n = samples(0.45)
    noise, band, tone = Noise(0xB0057), StateVariable(3.0), Osc("triangle")
    out = []
    for i in range(n):
        t = i / RATE
        u = t / 0.45
        centre = 350.0 * 2.0 ** (3.2 * u)
        # Swells in over the first 60 %, then dies away: the rush passes by.
        if u < 0.6:
            env = math.sin(0.5 * math.pi * u / 0.6) ** 2
        else:
            env = math.cos(0.5 * math.pi * (u - 0.6) / 0.4) ** 2
        w = band.step(noise.next(), centre) * 0.9
        w += 0.35 * tone.step(160.0 * 2.0 ** (2.0 * u)) * min(1.0, t / 0.05)
        out.append(w * env)
    return ramp_ends(dc_block(out), 0.002, 0.05)


def wings():
    """Wing flutter (pulsed soft noise) under a two-note bell chime."""
    n = samples(0.6)
    noise, band = Noise(0x77165), StateVariable(1.0)
    out = [0.0] * n
    for i in range(samples(0.42)):
        t = i / RATE
        flap = max(0.0, math.sin(TAU * 13.0 * t)) ** 3
        env = min(1.0, t / 0.02) * math.exp(-t / 0.2)
        out[i] += 0.6 * band.step(noise.next(), 1100.0 + 500.0 * flap) * flap * env
    for note, start in ((84, 0.02), (91, 0.11)):
        ratios = [(1.0, 1.0), (2.76, 0.35), (5.40, 0.12)]
        oscs = [Osc("sine") for _ in ratios]
        for i in range(n - samples(start)):
            t = i / RATE
            env = min(1.0, t / 0.002) * math.exp(-t / 0.14)
            v = sum(a * o.step(midi(note) * r) * math.exp(-t * r * 4.0)
                    for (r, a), o in zip(ratios, oscs))
            out[samples(start) + i] += 0.5 * v * env
    return ramp_ends(out, 0.001, 0.05)


def button_click():
    """A soft UI tick: a short high ping over a tiny body."""
    n = samples(0.045)
    ping, body, noise, band = Osc("sine"), Osc("sine"), Noise(0xC11C), StateVariable(1.5)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.8 * ping.step(2200.0) * math.exp(-t / 0.008)
        v += 0.5 * body.step(700.0) * math.exp(-t / 0.012)
        v += 0.35 * band.step(noise.next(), 4000.0) * math.exp(-t / 0.002)
        out.append(v * min(1.0, t / 0.0008))
    return ramp_ends(out, 0.0005, 0.012)


# ---- music -----------------------------------------------------------------

BPM = 120.0
BEAT = 60.0 / BPM
BARS = 4
LOOP = BARS * 4 * BEAT  # 8 s

# I - vi - IV - V in C; roots as MIDI notes.
CHORDS = [(48, [60, 64, 67]), (45, [57, 60, 64]), (41, [57, 60, 65]), (43, [55, 59, 62])]
# (note, start in eighths within the bar, length in eighths); the last bar
# ends on D, which leads back into the E that opens the loop.
MELODY = [
    [(76, 0, 2), (79, 2, 2), (84, 4, 1), (83, 5, 1), (79, 6, 2)],
    [(81, 0, 3), (79, 3, 1), (76, 4, 2), (72, 6, 2)],
    [(77, 0, 2), (81, 2, 2), (79, 4, 1), (77, 5, 1), (76, 6, 2)],
    [(74, 0, 2), (79, 2, 2), (77, 4, 1), (76, 5, 1), (74, 6, 2)],
]


def add_circular(buf, start, voice):
    n = len(buf)
    for i, v in enumerate(voice):
        buf[(start + i) % n] += v


def tone(note, length, shape, duty, cutoff, attack, decay, sustain, release, vibrato=0.0):
    osc, lp = Osc(shape, duty), OnePole()
    f0 = midi(note)
    out = []
    for i in range(samples(length + release)):
        t = i / RATE
        f = f0 * (1.0 + vibrato * math.sin(TAU * 5.0 * t) * min(1.0, max(0.0, t - 0.12) / 0.15))
        out.append(lp.step(osc.step(f), cutoff) * adsr(t, length, attack, decay, sustain, release))
    return out


def kick():
    osc = Osc("sine")
    return [osc.step(45.0 + 90.0 * math.exp(-(i / RATE) / 0.03)) *
            min(1.0, i / (RATE * 0.002)) * math.exp(-(i / RATE) / 0.09) *
            (0.5 + 0.5 * math.cos(math.pi * i / samples(0.22)))
            for i in range(samples(0.22))]


def hat(seed):
    noise, band = Noise(seed), StateVariable(0.8)
    n = samples(0.04)
    return [band.step(noise.next(), 7000.0) * min(1.0, i / (RATE * 0.0008)) * math.exp(-(i / RATE) / 0.01) *
            (0.5 + 0.5 * math.cos(math.pi * i / n)) for i in range(n)]


def snare(seed):
    noise, band, body = Noise(seed), StateVariable(0.7), Osc("triangle")
    n = samples(0.14)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.7 * band.step(noise.next(), 2500.0) * math.exp(-t / 0.04)
        v += 0.5 * body.step(190.0) * math.exp(-t / 0.03)
        out.append(v * min(1.0, t / 0.001) * (0.5 + 0.5 * math.cos(math.pi * i / n)))
    return out


def music():
    """An 8-second I-vi-IV-V chiptune loop: pulse lead, triangle bass, soft arpeggio, light drums."""
    buf = [0.0] * samples(LOOP)
    eighth = BEAT / 2.0
    k = kick()
    for bar in range(BARS):
        bar_start = bar * 4 * BEAT
        root, triad = CHORDS[bar]
        # Bass: root, octave, root, fifth on the beats, with a pickup on the last "and".
        for beat, note, length in ((0, root, 0.42), (1, root + 12, 0.2), (2, root, 0.42), (3, root + 7, 0.2),
                                   (3.5, root + 12, 0.18)):
            add_circular(buf, samples(bar_start + beat * BEAT),
                         [0.38 * v for v in tone(note, length, "triangle", 0.5, 1200.0, 0.004, 0.15, 0.6, 0.03)])
        # Arpeggio: chord tones up and down in eighths, an octave above the chord.
        order = [0, 1, 2, 1, 0, 1, 2, 1]
        for step, idx in enumerate(order):
            add_circular(buf, samples(bar_start + step * eighth),
                         [0.10 * v for v in tone(triad[idx] + 12, 0.09, "pulse", 0.25, 3000.0,
                                                 0.003, 0.05, 0.3, 0.04)])
        # Lead.
        for note, start, length in MELODY[bar]:
            add_circular(buf, samples(bar_start + start * eighth),
                         [0.26 * v for v in tone(note, length * eighth * 0.88, "pulse", 0.5, 2600.0,
                                                 0.006, 0.25, 0.7, 0.06, vibrato=0.004)])
        # Drums: kick on 1 and 3, snare on 2 and 4, hats on the off-beats.
        for beat in (0, 2):
            add_circular(buf, samples(bar_start + beat * BEAT), [0.42 * v for v in k])
        for beat in (1, 3):
            add_circular(buf, samples(bar_start + beat * BEAT), [0.16 * v for v in snare(0x5A + bar * 4 + beat)])
        for step in range(8):
            level = 0.05 if step % 2 else 0.025
            add_circular(buf, samples(bar_start + step * eighth), [level * v for v in hat(0x4A7 + bar * 8 + step)])
    # Circular DC removal: run the filter twice round so its state at the
    # loop point is the same on both sides.
    r = math.exp(-TAU * 20.0 / RATE)
    px = py = 0.0
    out = buf[:]
    for _ in range(2):
        for i, x in enumerate(buf):
            py = x - px + r * py
            px = x
            out[i] = py
    return out


# ---- output ----------------------------------------------------------------

SOUNDS = [
    # name, builder, peak in dBFS, loops
    ("PlatformJump", platform_jump, -3.0, False),
    ("BreakablePlatformJump", breakable_platform_jump, -3.0, False),
    ("PointScored", point_scored, -6.0, False),
    ("GameOver", game_over, -3.0, False),
    ("NewBest", new_best, -4.0, False),
    ("ImunityJump", imunity_jump, -3.5, False),
    ("BoostJump", boost_jump, -3.0, False),
    ("Wings", wings, -3.5, False),
    ("ButtonClick", button_click, -6.0, False),
    ("Music", music, -6.0, True),
]


def to_pcm(buf):
    return b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767.0))))) for x in buf)


def check(name, buf, loops):
    peak = max(abs(x) for x in buf)
    assert peak <= 10.0 ** (-1.0 / 20.0), f"{name}: peak {20 * math.log10(peak):.2f} dBFS is above -1 dBFS"
    if loops:
        # The seam must be no bigger a step than the loop's own largest steps.
        seam = abs(buf[0] - buf[-1])
        biggest = max(abs(buf[i + 1] - buf[i]) for i in range(len(buf) - 1))
        assert seam <= biggest, f"{name}: loop seam jumps by {seam:.4f}"
    else:
        assert abs(buf[0]) < 1e-3 and abs(buf[-1]) < 1e-3, f"{name}: does not start and end at silence"
    return peak


# Vorbis quality 3 (about 80 kbit/s mono) keeps the effects clean at a
# seventh of the WAV size. The serial number is fixed: oggenc picks a random
# one otherwise, and the files would change on every run.
OGG_QUALITY = "3"
OGG_SERIAL = "20250"


def encode_ogg(pcm):
    oggenc = shutil.which("oggenc")
    if not oggenc:
        sys.exit("gen_sounds: oggenc not found (apt-get install vorbis-tools)")
    return subprocess.run([oggenc, "--quiet", "--raw", "--raw-bits=16", "--raw-chan=1", f"--raw-rate={RATE}",
                           "--raw-endianness=0", "--quality", OGG_QUALITY, "--serial", OGG_SERIAL,
                           "--output", "-", "-"], input=pcm, capture_output=True, check=True).stdout


def main():
    ap = argparse.ArgumentParser(description="Generate the game's sounds as Ogg Vorbis files.")
    ap.add_argument("--check", action="store_true", help="compare with the files on disk instead of writing")
    ap.add_argument("out_dir", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                               "..", "assets", "sounds"))
    args = ap.parse_args()
    if not args.check:
        os.makedirs(args.out_dir, exist_ok=True)
    stale = []
    for name, build, peak_db, loops in SOUNDS:
        buf = normalize(build(), peak_db)
        peak = check(name, buf, loops)
        if not loops:
            # The codec smears a sharp attack a few milliseconds ahead of it:
            # without silence before the sound, that smear starts it with a click.
            pad = [0.0] * samples(0.005)
            buf = pad + buf + pad
        data = encode_ogg(to_pcm(buf))
        path = os.path.join(args.out_dir, name + ".ogg")
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(path)
            continue
        with open(path, "wb") as f:
            f.write(data)
        rms = math.sqrt(sum(x * x for x in buf) / len(buf))
        print(f"{name:24s} {len(buf) / RATE:6.3f} s  peak {20 * math.log10(peak):6.2f} dBFS  "
              f"rms {20 * math.log10(max(rms, 1e-9)):6.1f} dBFS  {len(data):7d} bytes")
    if stale:
        for path in stale:
            print(f"gen_sounds: {path} differs from what tools/gen_sounds.py makes", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
