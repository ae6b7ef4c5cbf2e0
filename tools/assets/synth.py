"""A small synthesiser (numpy) for the sound effects and the music loops."""

import wave

import numpy as np

RATE = 44100


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def env_exp(n, decay):
    return np.exp(-np.arange(n) / RATE / decay)


def adsr(n, attack, release, sustain_level=1.0, decay=0.0):
    e = np.ones(n) * sustain_level
    a = min(n, int(attack * RATE))
    if a:
        e[:a] = np.linspace(0, 1, a)
    if decay > 0:
        d = np.exp(-np.arange(n - a) / RATE / decay)
        e[a:] = sustain_level + (1 - sustain_level) * d
    r = min(n, int(release * RATE))
    if r:
        e[-r:] *= np.linspace(1, 0, r)
    return e


def sweep(f0, f1, seconds, shape="exp"):
    """Phase of a sine whose frequency glides from f0 to f1."""
    n = int(seconds * RATE)
    if shape == "exp":
        f = f0 * (f1 / f0) ** np.linspace(0, 1, n)
    else:
        f = np.linspace(f0, f1, n)
    return 2 * np.pi * np.cumsum(f) / RATE


def lowpass(x, cutoff):
    """One-pole low-pass filter."""
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def highpass(x, cutoff):
    return x - lowpass(x, cutoff)


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1, 1, n)


def mtof(m):
    return 440.0 * 2 ** ((m - 69) / 12)


# ---- instruments: each answers the samples of one note

def bell(freq, seconds, decay=0.6, bright=1.0):
    t = t_axis(seconds)
    x = (np.sin(2 * np.pi * freq * t) + 0.45 * bright * np.sin(2 * np.pi * freq * 2.0 * t) * np.exp(-t / (decay * 0.5))
         + 0.25 * bright * np.sin(2 * np.pi * freq * 3.01 * t) * np.exp(-t / (decay * 0.3))
         + 0.12 * bright * np.sin(2 * np.pi * freq * 5.4 * t) * np.exp(-t / (decay * 0.15)))
    return x * env_exp(len(t), decay) * adsr(len(t), 0.002, 0.02)


def marimba(freq, seconds):
    t = t_axis(seconds)
    x = np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(2 * np.pi * freq * 4.0 * t) * np.exp(-t / 0.04)
    return x * env_exp(len(t), 0.28) * adsr(len(t), 0.001, 0.02)


def pluck(freq, seconds, damping=0.996, seed=1):
    """Karplus-Strong plucked string."""
    n = int(seconds * RATE)
    period = max(2, int(RATE / freq))
    buf = noise(period, seed) * 0.8
    out = np.empty(n)
    for i in range(n):
        out[i] = buf[i % period]
        buf[i % period] = damping * 0.5 * (buf[i % period] + buf[(i + 1) % period])
    return out * adsr(n, 0.001, 0.03)


def soft_square(freq, seconds, attack=0.01, release=0.06, decay=0.35, sustain=0.5):
    t = t_axis(seconds)
    x = np.zeros_like(t)
    for k in (1, 3, 5, 7):
        x += np.sin(2 * np.pi * freq * k * t) / k
    return x * 0.8 * adsr(len(t), attack, release, sustain, decay)


def reed(freq, seconds):
    t = t_axis(seconds)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.2 * t) * np.clip(t * 3, 0, 1)
    ph = 2 * np.pi * freq * np.cumsum(vib) / RATE
    x = np.sin(ph) + 0.5 * np.sin(2 * ph) + 0.3 * np.sin(3 * ph) + 0.15 * np.sin(5 * ph)
    return x * 0.6 * adsr(len(t), 0.03, 0.08, 0.8, 0.4)


def pad(freq, seconds):
    t = t_axis(seconds)
    x = np.zeros_like(t)
    for detune in (0.997, 1.0, 1.004):
        x += np.sin(2 * np.pi * freq * detune * t) + 0.3 * np.sin(2 * np.pi * freq * 2 * detune * t)
    return x * 0.3 * adsr(len(t), min(0.4, seconds / 3), min(0.5, seconds / 3))


def bass(freq, seconds):
    t = t_axis(seconds)
    x = np.sin(2 * np.pi * freq * t) + 0.35 * np.sin(4 * np.pi * freq * t) + 0.1 * np.sin(6 * np.pi * freq * t)
    return x * adsr(len(t), 0.005, 0.05, 0.55, 0.25)


def kick(seconds=0.3):
    ph = sweep(150, 45, seconds)
    return np.sin(ph) * env_exp(len(ph), 0.09)


def snare(seconds=0.2, seed=3):
    n = int(seconds * RATE)
    body = np.sin(2 * np.pi * 190 * t_axis(seconds)) * env_exp(n, 0.04)
    return 0.6 * highpass(noise(n, seed), 1500) * env_exp(n, 0.06) + 0.4 * body


def hat(seconds=0.06, seed=5):
    n = int(seconds * RATE)
    return highpass(noise(n, seed), 7000) * env_exp(n, 0.015)


def shaker(seconds=0.09, seed=9):
    n = int(seconds * RATE)
    return highpass(noise(n, seed), 5000) * adsr(n, 0.02, 0.05) * 0.6


# ---- output

def normalise(x, peak_db=-1.0):
    peak = np.max(np.abs(x)) or 1.0
    return x * (10 ** (peak_db / 20) / peak)


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    x = x.copy()
    a, b = int(fade_in * RATE), int(fade_out * RATE)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def write_wav(path, x, channels=1):
    data = (np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
