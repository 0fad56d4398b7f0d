"""Synthesises Tessarine's sound effects with sox into data/sounds/NAME.ogg (mono Vorbis)."""

import os
import random
import subprocess
import sys
import tempfile

RATE = "44100"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "data", "sounds")


def sox(*args):
    # -R: repeatable noise, so a rerun gives the same file
    subprocess.run(["sox", "-q", "-R", *map(str, args)], check=True)


def ogg_serial(name):
    """A fixed stream serial per file keeps re-encoding byte-identical."""
    h = 2166136261
    for ch in name.encode():
        h = ((h ^ ch) * 16777619) & 0x7FFFFFFF
    return h


def encode_ogg(wav, dst, quality, name):
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(ogg_serial(name)), "-o", dst, wav], check=True)


class Work:
    """Temporary wav parts that are mixed or joined into one effect."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.n = 0

    def part(self, seconds, *synth_and_effects):
        self.n += 1
        path = os.path.join(self.tmp, f"p{self.n}.wav")
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", path, "synth", seconds, *synth_and_effects)
        return path

    def delay(self, path, seconds):
        self.n += 1
        out = os.path.join(self.tmp, f"d{self.n}.wav")
        sox(path, out, "pad", f"{seconds:.4f}")
        return out

    def chord(self, seconds, wave, notes, *effects):
        """Several voices of one wave mixed into one part (synth makes one voice per channel)."""
        return self.mix([self.part(seconds, wave, n, *effects) for n in notes])

    def mix(self, paths, *effects):
        self.n += 1
        out = os.path.join(self.tmp, f"m{self.n}.wav")
        if len(paths) == 1:
            sox(paths[0], out, *effects)
        else:
            sox("-m", *paths, out, *effects)
        return out


TARGET_RMS_DB = -16.0  # effects sit at about the same loudness
PEAK_DB = -1.0


def levels(path):
    out = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True, check=True).stderr
    vals = {}
    for line in out.splitlines():
        parts = line.split()
        if line.startswith("Pk lev dB"):
            vals["peak"] = float(parts[3])
        elif line.startswith("RMS lev dB"):
            vals["rms"] = float(parts[3])
    return vals["peak"], vals["rms"]


def finish(src, name, seconds):
    """Trim to length, fade the tail, level to a common loudness and encode."""
    os.makedirs(OUT, exist_ok=True)
    trimmed = src + ".t.wav"
    sox(src, trimmed, "trim", "0", seconds, "fade", "t", "0.005", seconds, "0.06", "norm", "-3")
    peak, rms = levels(trimmed)
    gain = min(TARGET_RMS_DB - rms, PEAK_DB - peak)
    levelled = src + ".l.wav"
    sox(trimmed, levelled, "gain", f"{gain:.2f}")
    dst = os.path.join(OUT, f"{name}.ogg")
    encode_ogg(levelled, dst, 3, name)
    return dst


def s_claps(w, rng):
    # a small crowd of claps, then a bright chord on top
    clap = w.part(0.05, "whitenoise", "highpass", "900", "lowpass", "5000", "fade", "q", "0.002", "0.05", "0.045")
    parts = []
    for _ in range(34):
        parts.append(w.delay(w.mix([clap], "vol", f"{rng.uniform(0.35, 0.9):.2f}"), rng.uniform(0.0, 1.45)))
    crowd = w.mix(parts, "norm", "-6", "reverb", "30")
    chord = w.chord(1.8, "pluck", ["C5", "E5", "G5", "C6"], "fade", "q", "0.01", "1.8", "1.2", "gain", "-4")
    return w.mix([crowd, chord]), 1.8


def s_eaten(w, rng):
    gulp = w.part(0.7, "sine", "420-110", "tremolo", "18", "60", "fade", "q", "0.01", "0.7", "0.3")
    body = w.part(0.7, "brownnoise", "lowpass", "400", "fade", "q", "0.02", "0.7", "0.5", "gain", "-12")
    return w.mix([gulp, body]), 0.7


def s_explode(w, rng):
    boom = w.part(1.1, "sine", "90-35", "fade", "q", "0.005", "1.1", "0.9")
    burst = w.part(1.1, "brownnoise", "lowpass", "1200", "fade", "q", "0.003", "1.1", "1.0")
    sparkle = w.part(0.6, "pinknoise", "highpass", "3000", "tremolo", "30", "80", "fade", "q", "0.01", "0.6", "0.5", "gain", "-14")
    return w.mix([boom, burst, w.delay(sparkle, 0.08)], "reverb", "40"), 1.1


def s_explosion(w, rng):
    crunch = w.part(0.8, "brownnoise", "bandpass", "500", "300h", "fade", "q", "0.002", "0.8", "0.7")
    thud = w.part(0.5, "sine", "120-50", "fade", "q", "0.003", "0.5", "0.45")
    return w.mix([crunch, thud], "overdrive", "8"), 0.8


def s_electric(w, rng):
    buzz = w.chord(0.35, "square", ["110", "165"], "tremolo", "45", "70", "lowpass", "2500",
                   "fade", "q", "0.005", "0.35", "0.15", "gain", "-8")
    spark = w.part(0.35, "whitenoise", "highpass", "4000", "tremolo", "60", "90", "fade", "q", "0.002", "0.35", "0.3", "gain", "-12")
    return w.mix([buzz, spark]), 0.35


def s_fire1(w, rng):
    whoosh = w.part(1.2, "pinknoise", "sinc", "800-3000", "fade", "q", "0.3", "1.2", "0.5")
    whistle = w.part(1.0, "sine", "700-2200", "fade", "q", "0.2", "1.0", "0.4", "gain", "-16")
    return w.mix([whoosh, whistle]), 1.2


def s_fire2(w, rng):
    pops = []
    pop = w.part(0.08, "whitenoise", "lowpass", "2500", "fade", "q", "0.001", "0.08", "0.07")
    for _ in range(9):
        pops.append(w.delay(w.mix([pop], "vol", f"{rng.uniform(0.3, 1.0):.2f}"), rng.uniform(0.0, 0.6)))
    bang = w.part(0.5, "brownnoise", "lowpass", "900", "fade", "q", "0.002", "0.5", "0.45")
    return w.mix([bang] + pops, "reverb", "35"), 0.9


def s_key_pickup(w, rng):
    a = w.part(0.3, "pluck", "E6", "fade", "q", "0.002", "0.3", "0.25")
    b = w.chord(0.45, "pluck", ["B6", "E7"], "fade", "q", "0.002", "0.45", "0.4")
    return w.mix([a, w.delay(b, 0.12)], "reverb", "30"), 0.6


def s_lightning(w, rng):
    crack = w.part(0.5, "whitenoise", "highpass", "1500", "tremolo", "37", "95", "fade", "q", "0.002", "0.5", "0.4")
    hum = w.part(0.5, "sawtooth", "95", "lowpass", "900", "fade", "q", "0.01", "0.5", "0.3", "gain", "-10")
    return w.mix([crack, hum]), 0.5


def s_morph(w, rng):
    up = w.chord(0.6, "sine", ["300-900", "450-1350"], "tremolo", "12", "30", "fade", "q", "0.03", "0.6", "0.2")
    return w.mix([up], "chorus", "0.6", "0.9", "50", "0.4", "0.25", "2", "-t", "reverb", "20"), 0.6


def s_subtract(w, rng):
    down = w.chord(0.6, "sine", ["900-300", "1350-450"], "tremolo", "12", "30", "fade", "q", "0.03", "0.6", "0.2")
    return w.mix([down], "chorus", "0.6", "0.9", "50", "0.4", "0.25", "2", "-t", "reverb", "20"), 0.6


def s_pass_through_door(w, rng):
    swish = w.part(0.45, "pinknoise", "sinc", "2000-400", "fade", "q", "0.05", "0.45", "0.3", "gain", "-6")
    tone = w.part(0.45, "pluck", "G5", "fade", "q", "0.003", "0.45", "0.4", "gain", "-4")
    return w.mix([swish, w.delay(tone, 0.05)], "reverb", "25"), 0.45


def s_pass_through_door_NOT(w, rng):
    b1 = w.part(0.11, "square", "160", "lowpass", "1200", "fade", "q", "0.005", "0.11", "0.05")
    b2 = w.part(0.13, "square", "120", "lowpass", "1000", "fade", "q", "0.005", "0.13", "0.08")
    return w.mix([b1, w.delay(b2, 0.15)], "gain", "-6"), 0.3


def s_reality_change(w, rng):
    chord = w.chord(0.7, "triangle", ["C5-G5", "E5-B5", "G5-D6"],
                    "phaser", "0.8", "0.74", "3", "0.4", "0.5", "-t", "fade", "q", "0.05", "0.7", "0.35")
    return w.mix([chord], "reverb", "40"), 0.7


def s_teleport(w, rng):
    warble = w.part(0.7, "sine", "1200-200", "tremolo", "22", "80", "fade", "q", "0.01", "0.7", "0.3")
    return w.mix([warble], "reverb", "30"), 0.7


def s_teleport_pos(w, rng):
    hum = w.chord(1.2, "sine", ["200-700", "300-1050"], "tremolo", "8", "40", "fade", "q", "0.1", "1.2", "0.3")
    air = w.part(1.2, "pinknoise", "bandpass", "1500", "800h", "fade", "q", "0.3", "1.2", "0.4", "gain", "-18")
    return w.mix([hum, air], "reverb", "35"), 1.2


def s_toggle(w, rng):
    click = w.part(0.2, "pluck", "C6", "fade", "q", "0.001", "0.2", "0.18")
    tick = w.part(0.02, "whitenoise", "highpass", "3000", "fade", "q", "0.001", "0.02", "0.019", "gain", "-8")
    return w.mix([click, tick]), 0.2


def s_turret_shoot(w, rng):
    pew = w.part(0.25, "square", "1600-250", "lowpass", "3000", "fade", "q", "0.002", "0.25", "0.2", "gain", "-6")
    return w.mix([pew], "reverb", "15"), 0.25


def s_gun_shot(w, rng):
    # a gun pushing a new shape out: a soft thump and a rising pop
    thump = w.part(0.3, "sine", "180-60", "fade", "q", "0.002", "0.3", "0.25")
    pop = w.part(0.12, "triangle", "500-1400", "fade", "q", "0.002", "0.12", "0.1", "gain", "-8")
    return w.mix([thump, w.delay(pop, 0.03)], "reverb", "15"), 0.3


def s_printer(w, rng):
    # the printer laying or lifting a floor tile: a short mechanical whirr and a click
    whirr = w.part(0.35, "sawtooth", "220", "tremolo", "40", "70", "lowpass", "1400",
                   "fade", "q", "0.01", "0.35", "0.1", "gain", "-10")
    click = w.part(0.05, "pluck", "A5", "fade", "q", "0.001", "0.05", "0.045", "gain", "-4")
    return w.mix([whirr, w.delay(click, 0.3)]), 0.4


# Each sound's recipe, by name: it gets the work folder and a generator seeded with the name,
# and returns the mixed part and its length in seconds.
RECIPES = {
    "claps": s_claps,
    "eaten": s_eaten,
    "explode": s_explode,
    "explosion": s_explosion,
    "electric": s_electric,
    "fire1": s_fire1,
    "fire2": s_fire2,
    "key_pickup": s_key_pickup,
    "lightning": s_lightning,
    "morph": s_morph,
    "subtract": s_subtract,
    "pass_through_door": s_pass_through_door,
    "pass_through_door_NOT": s_pass_through_door_NOT,
    "reality_change": s_reality_change,
    "teleport": s_teleport,
    "teleport_pos": s_teleport_pos,
    "toggle": s_toggle,
    "turret_shoot": s_turret_shoot,
    "gun_shot": s_gun_shot,
    "printer": s_printer,
}


def build(w, name):
    recipe = RECIPES.get(name)
    if recipe is None:
        raise SystemExit(f"no recipe for sound {name}")
    return recipe(w, random.Random(name))


def main(names):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from catalogue import SOUNDS
    lengths = {}
    for s in SOUNDS:
        if names and s.name not in names:
            continue
        with tempfile.TemporaryDirectory() as tmp:
            src, seconds = build(Work(tmp), s.name)
            finish(src, s.name, seconds)
            lengths[s.name] = seconds
    print(f"{len(lengths)} sounds written to {OUT}")


if __name__ == "__main__":
    main(set(sys.argv[1:]))
