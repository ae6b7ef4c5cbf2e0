#!/usr/bin/python3
"""The sound effects: short, distinct, normalised 16-bit mono WAV files in assets/Audio/."""

import argparse
import os

import numpy as np

from synth import (RATE, bell, env_exp, fade_edges, highpass, lowpass, mtof, noise, normalise, sweep, t_axis,
                   write_wav)


def mix_at(total, parts):
    out = np.zeros(int(total * RATE))
    for start, x in parts:
        i = int(start * RATE)
        n = min(len(x), len(out) - i)
        out[i:i + n] += x[:n]
    return out


def blip(f0, f1, seconds, decay):
    ph = sweep(f0, f1, seconds)
    return np.sin(ph) * env_exp(len(ph), decay)


def potion_pop():
    """A bright, wet pop: two quick upward blips and a droplet click."""
    return mix_at(0.22, [(0.0, blip(520, 1300, 0.09, 0.025)), (0.035, 0.6 * blip(900, 2100, 0.08, 0.02)),
                         (0.0, 0.25 * highpass(noise(400, 1), 3000) * env_exp(400, 0.002))])


def potion_bomb():
    """A round, cartoon boom with a crackle tail."""
    n = int(0.9 * RATE)
    boom = np.sin(sweep(140, 38, 0.9)) * env_exp(n, 0.22)
    rumble = lowpass(noise(n, 2), 500) * env_exp(n, 0.3) * 3.0
    crackle = highpass(noise(n, 3), 2500) * env_exp(n, 0.08) * 0.5
    return boom + rumble + crackle


def potion_bomb_power_up():
    """A rising fizz that ends in a glassy chime."""
    n = int(0.45 * RATE)
    t = t_axis(0.45)
    rise = np.sin(sweep(220, 880, 0.45)) * (0.5 + 0.5 * np.sin(2 * np.pi * 22 * t)) * np.linspace(0.3, 1, n)
    fizz = highpass(noise(n, 4), 4000) * np.linspace(0, 0.4, n)
    return mix_at(1.0, [(0.0, 0.6 * rise + fizz), (0.42, bell(mtof(84), 0.55, 0.25)),
                        (0.48, 0.6 * bell(mtof(91), 0.5, 0.2))])


def potion_zap_pop():
    """An electric crackle (the game plays it at half pitch, which deepens it)."""
    n = int(0.3 * RATE)
    t = t_axis(0.3)
    rng = np.random.default_rng(5)
    jitter = np.repeat(rng.uniform(0.6, 1.6, n // 200 + 1), 200)[:n]
    ph = 2 * np.pi * np.cumsum(1800 * jitter) / RATE
    buzz = np.sign(np.sin(ph)) * 0.5 + np.sin(ph * 0.5)
    return (buzz * env_exp(n, 0.07) + highpass(noise(n, 6), 3000) * env_exp(n, 0.03)) * (1 - 0.3 * np.sin(2 * np.pi * 60 * t))


def potion_zap_power_up():
    """A quick upward arpeggio of electric bleeps."""
    parts = []
    for i, m in enumerate((72, 76, 79, 84, 88)):
        f = mtof(m)
        x = t_axis(0.12)
        tone = (np.sign(np.sin(2 * np.pi * f * x)) * 0.4 + np.sin(2 * np.pi * f * 2 * x) * 0.3) * env_exp(len(x), 0.05)
        parts.append((i * 0.055, tone))
    parts.append((0.3, 0.5 * highpass(noise(int(0.25 * RATE), 7), 5000) * env_exp(int(0.25 * RATE), 0.06)))
    return mix_at(0.65, parts)


def potion_super():
    """A magical shimmer: a rising major-seventh bell arpeggio over a soft swell."""
    parts = []
    for i, m in enumerate((72, 76, 79, 83, 84, 88, 91, 95)):
        parts.append((i * 0.07, 0.7 * bell(mtof(m), 0.9, 0.45)))
    n = int(1.0 * RATE)
    swell = highpass(noise(n, 8), 6000) * np.sin(np.linspace(0, np.pi, n)) * 0.25
    parts.append((0.0, swell))
    return mix_at(1.5, parts)


def potion_super_pop():
    """A sparkling burst: a whoosh with a cascade of falling chimes."""
    n = int(0.5 * RATE)
    whoosh = lowpass(noise(n, 9), 1800) * np.sin(np.linspace(0, np.pi, n)) ** 2 * 2.5
    parts = [(0.0, whoosh), (0.0, 0.8 * np.sin(sweep(300, 60, 0.5)) * env_exp(n, 0.15))]
    for i, m in enumerate((96, 91, 88, 84, 79, 76)):
        parts.append((0.05 + i * 0.06, 0.5 * bell(mtof(m), 0.6, 0.25)))
    return mix_at(1.2, parts)


def swap():
    """A soft swish for a swap that makes no match."""
    n = int(0.22 * RATE)
    env = np.sin(np.linspace(0, np.pi, n)) ** 1.5
    band = highpass(lowpass(noise(n, 10), 3500), 800)
    tone = np.sin(sweep(600, 420, 0.22)) * 0.25
    return (band * 2.2 + tone) * env


def bubble_pop():
    """A big soap bubble bursting: a low thump and a quick wet pop."""
    thump = np.sin(sweep(180, 70, 0.12)) * env_exp(int(0.12 * RATE), 0.04)
    pop = blip(350, 1100, 0.07, 0.018)
    spray = highpass(noise(int(0.15 * RATE), 11), 4000) * env_exp(int(0.15 * RATE), 0.03) * 0.35
    return mix_at(0.3, [(0.0, 0.7 * thump), (0.01, pop), (0.015, spray)])


SOUNDS = {
    "potion_pop.wav": potion_pop,
    "potion_bomb.wav": potion_bomb,
    "potion_bomb_power_up.wav": potion_bomb_power_up,
    "potion_zap_pop.wav": potion_zap_pop,
    "potion_zap_power_up.wav": potion_zap_power_up,
    "potion_super.wav": potion_super,
    "potion_super_pop.wav": potion_super_pop,
    "swap.wav": swap,
    "bubble_pop.wav": bubble_pop,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Audio"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(os.path.join(args.out, name), normalise(fade_edges(make()), -1.0))


if __name__ == "__main__":
    main()
