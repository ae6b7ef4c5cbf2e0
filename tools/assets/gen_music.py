#!/usr/bin/python3
"""The four music loops: a note-list composer renders each track with the synthesiser, wraps the
tail of the last bar round onto the first so the loop joins seamlessly, and encodes it to MP3 with
lame (stereo, 112 kbit/s).

Each track is a chord progression, a tempo and a set of parts; the melody is drawn from the chords
with a seeded random walk over the track's scale and repeats its phrases, so every run of the
generator writes the same music.
"""

import argparse
import os
import random
import subprocess
import tempfile

import numpy as np

import synth
from synth import RATE, mtof

CHORD_TYPES = {"maj": (0, 4, 7), "min": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
               "maj7": (0, 4, 7, 11), "sus": (0, 5, 7)}


def chord(name):
    """'A:min' -> (root midi in the bass octave, intervals)."""
    root, kind = name.split(":")
    names = {"C": 48, "C#": 49, "D": 50, "Eb": 51, "E": 52, "F": 53, "F#": 54, "G": 55, "Ab": 56, "A": 57,
             "Bb": 58, "B": 59}
    return names[root], CHORD_TYPES[kind]


class Track:
    def __init__(self, title, bpm, progression, scale, seed, swing=0.0):
        self.title = title
        self.beat = 60.0 / bpm
        self.bar = 4 * self.beat
        self.chords = [chord(c) for c in progression]
        self.scale = scale
        self.rng = random.Random(seed)
        self.swing = swing
        self.length = len(self.chords) * self.bar
        self.buffer = np.zeros((int((self.length + 4.0) * RATE), 2))
        self.cache = {}

    def when(self, bar, beat):
        """Time in seconds of a beat position, with swung off-beat eighths."""
        frac = beat % 1.0
        if self.swing and abs(frac - 0.5) < 1e-6:
            beat += self.swing
        return bar * self.bar + beat * self.beat

    def note(self, instrument, key, make, at, gain=1.0, pan=0.0):
        if key not in self.cache:
            self.cache[key] = make()
        x = self.cache[key] * gain
        i = int(at * RATE)
        n = min(len(x), len(self.buffer) - i)
        self.buffer[i:i + n, 0] += x[:n] * (1 - pan) * 0.5 * 2 ** 0.5
        self.buffer[i:i + n, 1] += x[:n] * (1 + pan) * 0.5 * 2 ** 0.5

    def scale_notes(self, low, high):
        return [m for m in range(low, high + 1) if m % 12 in self.scale]

    def render(self):
        """The loop: everything past the end is folded back onto the start."""
        n = int(self.length * RATE)
        loop = self.buffer[:n].copy()
        tail = self.buffer[n:]
        loop[:len(tail)] += tail
        peak = np.max(np.abs(loop)) or 1.0
        return loop * (10 ** (-1.5 / 20) / peak)


# ---- parts

def bass_line(track, instrument, pattern, octave=0, gain=0.9, pan=0.0):
    """pattern: (beat, length in beats, interval index or 'fifth'/'octave')."""
    for b, (root, ivs) in enumerate(track.chords):
        for beat, length, step in pattern:
            m = root + octave + {"fifth": 7, "octave": 12, "third": ivs[1]}.get(step, 0)
            dur = length * track.beat
            track.note(instrument, (instrument.__name__, m, dur), lambda m=m, d=dur: instrument(mtof(m), d),
                       track.when(b, beat), gain, pan)


def arpeggio(track, instrument, pattern, octave=12, gain=0.35, pan=0.0, length=0.5):
    """pattern: chord-tone indexes per step (None = rest), steps spread evenly over the bar."""
    step = 4.0 / len(pattern)
    for b, (root, ivs) in enumerate(track.chords):
        for k, idx in enumerate(pattern):
            if idx is None:
                continue
            m = root + octave + ivs[idx % len(ivs)] + 12 * (idx // len(ivs))
            dur = length * track.beat
            track.note(instrument, (instrument.__name__, m, dur), lambda m=m, d=dur: instrument(mtof(m), d),
                       track.when(b, k * step), gain, pan)


def chords_held(track, instrument, octave=12, gain=0.18, pan=0.0):
    for b, (root, ivs) in enumerate(track.chords):
        for iv in ivs[:4]:
            m = root + octave + iv
            dur = track.bar * 1.05
            track.note(instrument, (instrument.__name__, m, dur), lambda m=m, d=dur: instrument(mtof(m), d),
                       track.when(b, 0), gain, pan)


RHYTHMS = [
    [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)],
    [(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)],
    [(0, 1.5), (1.5, 0.5), (2, 0.5), (2.5, 1.5)],
    [(0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 1), (3, 0.5), (3.5, 0.5)],
    [(0, 2), (2, 1), (3, 1)],
    [(0, 0.5), (1, 0.5), (1.5, 1), (3, 1)],
]


def melody(track, instrument, low, high, gain=0.45, pan=0.0, staccato=1.0, phrase_bars=2):
    """A melody drawn from the chords: phrases of two bars, the first phrase of each four-phrase
    section repeated (shifted onto the chords) so the tune has a shape a player can hum."""
    notes = track.scale_notes(low, high)
    rng = track.rng
    bars = len(track.chords)
    motif = [rng.choice(RHYTHMS) for _ in range(phrase_bars)]
    contour = [rng.choice((-2, -1, 1, 2, 1, -1, 0)) for _ in range(16)]
    current = notes[len(notes) // 2]
    for start in range(0, bars, phrase_bars):
        section_pos = (start // phrase_bars) % 4
        fresh = section_pos == 2
        rhythm = [rng.choice(RHYTHMS) for _ in range(phrase_bars)] if fresh else motif
        for pb in range(phrase_bars):
            b = start + pb
            if b >= bars:
                break
            root, ivs = track.chords[b]
            tones = {(root + iv) % 12 for iv in ivs}
            for k, (beat, length) in enumerate(rhythm[pb]):
                strong = beat in (0, 2)
                if strong:
                    # Land on the chord tone nearest to where the tune is.
                    choices = [m for m in notes if m % 12 in tones]
                    current = min(choices, key=lambda m: (abs(m - current), rng.random()))
                else:
                    step = contour[(k + pb * 4) % len(contour)] if not fresh else rng.choice((-2, -1, 1, 2))
                    i = notes.index(current) if current in notes else len(notes) // 2
                    i = max(0, min(len(notes) - 1, i + step))
                    current = notes[i]
                dur = length * track.beat * staccato
                track.note(instrument, (instrument.__name__, current, dur),
                           lambda m=current, d=dur: instrument(mtof(m), d), track.when(b, beat), gain, pan)


def drums(track, kick_beats, snare_beats, hat_steps, hat_gain=0.25, snare_gain=0.4, kick_gain=0.8,
          fill_every=8):
    kick, snare, hat = synth.kick(), synth.snare(), synth.hat()
    for b in range(len(track.chords)):
        fill = fill_every and (b % fill_every == fill_every - 1)
        for beat in kick_beats:
            track.note(None, "kick", lambda: kick, track.when(b, beat), kick_gain)
        for beat in snare_beats:
            track.note(None, "snare", lambda: snare, track.when(b, beat), snare_gain, 0.1)
        if fill:
            for beat in (3.0, 3.25, 3.5, 3.75):
                track.note(None, "snare", lambda: snare, track.when(b, beat), snare_gain * 0.7, -0.1)
        for k in range(hat_steps):
            beat = 4.0 * k / hat_steps
            accent = 1.0 if k % 2 == 0 else 0.6
            track.note(None, "hat", lambda: hat, track.when(b, beat), hat_gain * accent, 0.3)


# ---- the tracks

MAJOR = {0, 2, 4, 5, 7, 9, 11}


def ruz_ezivizo():
    """Title and map: sunny and bouncy, C major."""
    prog = ["C:maj", "G:maj", "A:min", "F:maj", "C:maj", "F:maj", "G:7", "C:maj"] * 3
    t = Track("Ruz Ezivizo", 116, prog, MAJOR, seed=11)
    bass_line(t, synth.bass, [(0, 1, 0), (1.5, 0.5, "fifth"), (2, 1, "octave"), (3, 0.5, "fifth")], -12, 0.8)
    arpeggio(t, synth.pluck, [0, 1, 2, 1, 3, 2, 1, 2], 12, 0.28, -0.35, 0.5)
    melody(t, synth.marimba, 72, 88, 0.55, 0.2)
    drums(t, (0, 2, 2.5), (1, 3), 8, 0.12, 0.22, 0.7)
    for b in range(0, len(prog), 2):
        t.note(None, "shaker", synth.shaker, t.when(b, 3.5), 0.3, -0.4)
    return t


def sneaky_adventure():
    """Tiptoeing: staccato minor with a walking bass, A minor."""
    prog = ["A:min", "A:min", "D:min", "E:7", "A:min", "F:maj", "B:m7", "E:7"] * 3
    t = Track("Sneaky Adventure", 104, prog, {9, 11, 0, 2, 4, 5, 8}, seed=23)
    bass_line(t, synth.pluck, [(0, 0.45, 0), (1, 0.45, "third"), (2, 0.45, "fifth"), (3, 0.45, "octave")], -12, 1.0)
    melody(t, synth.reed, 69, 84, 0.38, 0.25, staccato=0.45)
    arpeggio(t, synth.bell, [None, 2, None, 1, None, 2, None, 0], 12, 0.12, -0.4, 0.4)
    drums(t, (0, 2.5), (3,), 8, 0.1, 0.18, 0.55)
    return t


def hidden_agenda():
    """Mysterious and shimmering: bell figures over a soft pad, D minor."""
    prog = ["D:m7", "D:m7", "Bb:maj7", "C:maj", "D:m7", "G:m7", "Bb:maj7", "A:sus"] * 3
    t = Track("Hidden Agenda", 92, prog, {2, 4, 5, 7, 9, 10, 0}, seed=37)
    chords_held(t, synth.pad, 12, 0.16)
    bass_line(t, synth.bass, [(0, 2.5, 0), (2.5, 1.5, "fifth")], -12, 0.75)
    arpeggio(t, synth.bell, [0, 2, 1, 3, 2, 4, 3, 1, 0, 2, 1, 3, 4, 3, 2, 1], 12, 0.16, 0.35, 0.5)
    melody(t, lambda f, d: synth.bell(f, d + 0.6, 0.9, 0.6), 69, 86, 0.3, -0.2)
    drums(t, (0,), (), 16, 0.07, 0.0, 0.5, fill_every=0)
    return t


def one_sly_move():
    """Sly and swinging: a cool walking groove, E minor blues."""
    prog = ["E:m7", "E:m7", "A:7", "A:7", "E:m7", "C:7", "B:7", "E:m7"] * 3
    t = Track("One Sly Move", 96, prog, {4, 7, 9, 10, 11, 2}, seed=41, swing=0.16)
    bass_line(t, synth.pluck, [(0, 0.9, 0), (1, 0.9, "third"), (2, 0.9, "fifth"), (3, 0.5, "octave"),
                               (3.5, 0.5, "fifth")], -12, 1.0)
    arpeggio(t, synth.soft_square, [None, (0), None, (2), None, None, (1), None], 12, 0.12, -0.3, 0.35)
    melody(t, synth.soft_square, 64, 81, 0.32, 0.3, staccato=0.7)
    drums(t, (0, 2), (1, 3), 8, 0.14, 0.25, 0.6)
    return t


TRACKS = [ruz_ezivizo, sneaky_adventure, hidden_agenda, one_sly_move]


def encode(track, out_dir):
    audio = track.render()
    target = os.path.join(out_dir, f"{track.title}.mp3")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "loop.wav")
        synth.write_wav(wav, audio.reshape(-1), channels=2)
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-b", "112", "-q", "2", "--tt", track.title,
                        "--ta", "Vialora", "--tl", "Vialora", wav, target], check=True)
    return target, track.length


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Audio"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for make in TRACKS:
        target, length = encode(make(), args.out)
        print(f"{target}: {length:.1f} s")


if __name__ == "__main__":
    main()
