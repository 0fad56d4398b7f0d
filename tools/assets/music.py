"""Composes Tessarine's three music tracks as MIDI, renders them with fluidsynth and encodes OGG.

Each track is built from a chord progression, a motif that is repeated and varied section by
section, an accompaniment figure and a bass line; a fixed seed per track keeps it reproducible.
usage: music.py [--midi-only] [TRACK ...]
"""

import os
import random
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "data", "music")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
PPQ = 480

# ---- a small MIDI writer -----------------------------------------------------------------------


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, channel, program, volume=100, pan=64, reverb=60, chorus=20):
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        ch = channel
        if program is not None:
            self.events.append((0, 0, bytes([0xC0 | ch, program])))
        self.events.append((0, 0, bytes([0xB0 | ch, 7, volume])))
        self.events.append((0, 0, bytes([0xB0 | ch, 10, pan])))
        self.events.append((0, 0, bytes([0xB0 | ch, 91, reverb])))
        self.events.append((0, 0, bytes([0xB0 | ch, 93, chorus])))

    def note(self, start_beats, length_beats, pitch, vel):
        if not 0 <= pitch <= 127:
            return
        t0 = int(round(start_beats * PPQ))
        t1 = max(t0 + 1, int(round((start_beats + length_beats) * PPQ)) - 8)
        vel = max(1, min(127, int(vel)))
        self.events.append((t0, 2, bytes([0x90 | self.channel, pitch, vel])))
        self.events.append((t1, 1, bytes([0x80 | self.channel, pitch, 0])))

    def cc(self, beats, number, value):
        self.events.append((int(round(beats * PPQ)), 0, bytes([0xB0 | self.channel, number, max(0, min(127, int(value)))])))

    def chunk(self):
        data = bytearray()
        last = 0
        for tick, _, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += vlq(tick - last) + ev
            last = tick
        data += vlq(0) + bytes([0xFF, 0x2F, 0x00])
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write_midi(path, bpm, tracks):
    tempo = Track.__new__(Track)
    tempo.channel = 0
    tempo.events = [(0, 0, bytes([0xFF, 0x51, 0x03]) + struct.pack(">I", int(60_000_000 / bpm))[1:])]
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks) + 1, PPQ))
        f.write(tempo.chunk())
        for t in tracks:
            f.write(t.chunk())


# ---- harmony helpers -----------------------------------------------------------------------------
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
}


class Key:
    def __init__(self, tonic, mode):
        self.tonic = NOTE[tonic[0]] + (1 if tonic.endswith("#") else 0)
        self.scale = MODES[mode]

    def degree(self, d, octave):
        """Pitch of scale degree d (0-based, may exceed 6) in the given MIDI octave."""
        o, i = divmod(d, 7)
        return 12 * (octave + o + 1) + self.tonic + self.scale[i]

    def chord(self, root, octave, size=3, extra=()):
        return [self.degree(root + 2 * k, octave) for k in range(size)] + [self.degree(root + e, octave) for e in extra]

    def snap(self, pitch):
        """Nearest scale pitch."""
        best = None
        for o in range(-1, 11):
            for s in self.scale:
                p = 12 * o + self.tonic + s
                if best is None or abs(p - pitch) < abs(best - pitch):
                    best = p
        return best


def make_motif(rng, key, chord_root, beats, octave):
    """A short melodic cell: mostly chord tones with stepwise links."""
    rhythm_bank = [[1, 1, 2], [1.5, 0.5, 2], [0.5, 0.5, 1, 2], [2, 1, 1], [1, 0.5, 0.5, 2], [3, 1]]
    rhythm = list(rng.choice(rhythm_bank))
    while sum(rhythm) < beats:
        rhythm.append(rng.choice([1, 2]))
    total = 0
    cells = []
    deg = chord_root + rng.choice([0, 2, 4])
    for r in rhythm:
        if total + r > beats:
            r = beats - total
        if r <= 0:
            break
        cells.append((total, r, deg))
        total += r
        deg += rng.choice([-2, -1, -1, 1, 1, 2, 0])
        deg = max(chord_root - 2, min(chord_root + 6, deg))  # keep the tune in a singable range
    return [(s, l, d - chord_root) for (s, l, d) in cells]  # relative to the chord root


def play_motif(track, key, motif, start, chord_root, octave, vel, rng, vary=0.0):
    for (s, l, d) in motif:
        dd = d
        if vary and rng.random() < vary:
            dd += rng.choice([-1, 1, 2])
        v = vel + rng.randint(-6, 6) + (6 if s == 0 else 0)
        track.note(start + s, l, key.degree(chord_root + dd, octave), v)


# ---- the three tracks ----------------------------------------------------------------------------
def compose_secondary():
    """Calm and steady: electric piano arpeggios over strings, in C major."""
    rng = random.Random(11)
    bpm = 76
    key = Key("C", "major")
    keys = Track(0, 4, 92, 50, 70, 30)      # electric piano
    pad = Track(1, 49, 70, 80, 90, 40)      # slow strings
    bass = Track(2, 33, 88, 64, 40, 0)      # finger bass
    lead = Track(3, 11, 82, 70, 80, 30)     # vibraphone
    progs = {"A": [0, 5, 3, 4], "B": [5, 3, 0, 4], "C": [3, 4, 5, 1], "D": [0, 3, 4, 0]}
    form = ["A", "A", "B", "C", "D"]
    motifs = {}
    t = 0.0
    bar = 4
    for si, sec in enumerate(form):
        melody_on = si not in (0,)
        for ci, root in enumerate(progs[sec]):
            start = t + ci * 2 * bar
            # two bars per chord
            for b in range(2):
                for step in range(8):
                    tone = [0, 2, 4, 7, 4, 2, 4, 2][step]
                    keys.note(start + b * bar + step * 0.5, 0.5, key.degree(root + tone, 4), 58 + (8 if step == 0 else 0) + rng.randint(-5, 5))
            for p in key.chord(root, 3, 3):
                pad.note(start, 2 * bar, p, 50)
            bass.note(start, 1.5, key.degree(root, 2), 80)
            bass.note(start + 2, 1, key.degree(root + 4, 2), 66)
            bass.note(start + 4, 1.5, key.degree(root, 2), 76)
            bass.note(start + 6, 1, key.degree(root + (2 if ci % 2 else 4), 2), 64)
            if melody_on:
                mkey = (sec, ci % 2)
                if mkey not in motifs:
                    motifs[mkey] = make_motif(rng, key, root, 2 * bar, 4)
                play_motif(lead, key, motifs[mkey], start, root, 4, 72, rng, vary=0.25 if si > 2 else 0.0)
        t += len(progs[sec]) * 2 * bar
    # final held chord
    for p in key.chord(0, 3, 3) + [key.degree(0, 5)]:
        pad.note(t, 8, p, 50)
        keys.note(t, 6, p + 12, 50)
    bass.note(t, 6, key.degree(0, 2), 70)
    return bpm, [keys, pad, bass, lead], t + 8


def compose_interlude():
    """Sparse and floating: celesta and harp over a warm pad, in D dorian."""
    rng = random.Random(23)
    bpm = 62
    key = Key("D", "dorian")
    pad = Track(0, 89, 78, 64, 100, 60)     # warm pad
    bell = Track(1, 8, 78, 40, 100, 30)     # celesta
    harp = Track(2, 46, 70, 88, 90, 20)     # harp
    bass = Track(3, 42, 62, 64, 60, 0)      # cello
    progs = [[0, 3, 6, 4], [0, 5, 3, 4], [2, 3, 0, 6], [0, 3, 4, 0]]
    t = 0.0
    bar = 4
    section = 0
    motif = None
    total_beats = 96 / 60 * bpm
    while t < total_beats - 16:
        prog = progs[section % len(progs)]
        for root in prog:
            for p in key.chord(root, 3, 3, extra=(6,)):
                pad.note(t, 2 * bar, p, 44)
            bass.note(t, 2 * bar, key.degree(root, 2), 54)
            # rolling harp on every other chord
            if section >= 1:
                for k, tone in enumerate([0, 2, 4, 7, 9, 7]):
                    harp.note(t + k * 0.66, 2.5, key.degree(root + tone, 4), 40 + rng.randint(-4, 6))
            # sparse bell melody: a few notes, lots of space
            if motif is None:
                motif = make_motif(rng, key, root, bar, 6)
            if section != 0 and rng.random() < 0.8:
                play_motif(bell, key, motif, t + 2 * (section % 2), root, 5, 66, rng, vary=0.35)
            t += 2 * bar
        section += 1
    for p in key.chord(0, 3, 3, extra=(6,)):
        pad.note(t, 12, p, 44)
    bell.note(t + 1, 6, key.degree(0, 6), 60)
    bass.note(t, 12, key.degree(0, 2), 54)
    return bpm, [pad, bell, harp, bass], t + 12


def compose_master():
    """Lively but gentle: marimba, pizzicato and flute with soft percussion, in F lydian."""
    rng = random.Random(37)
    bpm = 96
    key = Key("F", "lydian")
    marimba = Track(0, 12, 96, 54, 60, 10)
    pizz = Track(1, 45, 80, 78, 60, 10)
    flute = Track(2, 73, 84, 64, 80, 30)
    bass = Track(3, 32, 90, 64, 30, 0)      # acoustic bass
    pad = Track(4, 48, 56, 64, 90, 40)      # strings, low in the mix
    drums = Track(9, None, 70, 64, 40, 0)
    progs = {"A": [0, 1, 4, 0], "B": [5, 1, 3, 4], "C": [3, 4, 2, 5], "E": [0, 1, 0, 4]}
    form = ["A", "A", "B", "A", "C", "C", "B", "A", "B", "E", "A", "E"]
    motifs = {}
    t = 0.0
    bar = 4
    for si, sec in enumerate(form):
        for ci, root in enumerate(progs[sec]):
            start = t + ci * bar
            # marimba ostinato, one bar per chord
            pattern = [0, 4, 2, 4, 7, 4, 2, 4]
            for k, tone in enumerate(pattern):
                marimba.note(start + k * 0.5, 0.5, key.degree(root + tone, 4), 62 + (10 if k in (0, 4) else 0) + rng.randint(-4, 4))
            bass.note(start, 1, key.degree(root, 2), 84)
            bass.note(start + 1.5, 0.5, key.degree(root, 2), 64)
            bass.note(start + 2, 1, key.degree(root + 4, 2), 74)
            bass.note(start + 3.5, 0.5, key.degree(root + 2, 2), 62)
            if si >= 1:
                for k in (1, 3):
                    for p in key.chord(root, 4, 3):
                        pizz.note(start + k, 0.4, p, 52)
            if sec in ("B", "C"):
                for p in key.chord(root, 3, 3):
                    pad.note(start, bar, p, 46)
            # soft percussion: shaker eighths, rim on 2 and 4 from the second section on
            if si >= 1:
                for k in range(8):
                    drums.note(start + k * 0.5, 0.25, 70, 34 + (10 if k % 2 == 0 else 0) + rng.randint(-4, 4))
                for k in (1, 3):
                    drums.note(start + k, 0.25, 37, 46)
                drums.note(start, 0.5, 35, 58)
            if si >= 2 and sec != "E":
                mkey = (sec, ci % 2)
                if mkey not in motifs:
                    motifs[mkey] = make_motif(rng, key, root, bar, 5)
                play_motif(flute, key, motifs[mkey], start, root, 4, 76, rng, vary=0.2 if si > 6 else 0.0)
        t += len(progs[sec]) * bar
    for p in key.chord(0, 3, 3):
        pad.note(t, 8, p, 50)
    marimba.note(t, 4, key.degree(0, 4), 70)
    marimba.note(t, 4, key.degree(4, 4), 60)
    bass.note(t, 4, key.degree(0, 2), 80)
    flute.note(t, 6, key.degree(7, 5), 60)
    return bpm, [marimba, pizz, flute, bass, pad, drums], t + 8


COMPOSERS = {
    "background_music_secondary": compose_secondary,
    "background_music_interlude": compose_interlude,
    "background_music_master": compose_master,
}


def render(name, midi_only=False):
    bpm, tracks, beats = COMPOSERS[name]()
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, f"{name}.mid")
        write_midi(mid, bpm, tracks)
        if midi_only:
            dst = os.path.join(OUT, f"{name}.mid")
            os.replace(mid, dst)
            return dst, beats * 60 / bpm
        wav = os.path.join(tmp, f"{name}.wav")
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", "44100", "-F", wav, SOUNDFONT, mid],
                       check=True, stdout=subprocess.DEVNULL)
        seconds = beats * 60 / bpm + 3.0  # let the reverb ring out
        dst = os.path.join(OUT, f"{name}.ogg")
        mono = os.path.join(tmp, f"{name}_mono.wav")
        subprocess.run(["sox", "-q", "-R", wav, "-r", "44100", "-c", "1", mono,
                        "trim", "0", f"{seconds:.2f}", "fade", "t", "0.5", f"{seconds:.2f}", "3",
                        "norm", "-2"], check=True)
        # mono, about 50 kbit/s: small files, still clean for soft music
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from sounds import encode_ogg
        encode_ogg(mono, dst, 1, name)
    return dst, seconds


def main(args):
    midi_only = "--midi-only" in args
    names = [a for a in args if not a.startswith("--")] or list(COMPOSERS)
    for n in names:
        dst, seconds = render(n, midi_only)
        print(f"{n}: {seconds:.1f} s -> {dst}")


if __name__ == "__main__":
    main(sys.argv[1:])
