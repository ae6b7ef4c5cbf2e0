#!/usr/bin/env python3
"""Kills the real game with SIGKILL at random moments and checks what its save kept.

Each trial runs one of three scripts through the headless game (level 1 won after its tutorial,
level 41 lost and left for a token, the pause panel's settings changed) and kills it somewhere
in its run. Afterwards the save must pass SQLite's integrity check and hold every value the
game's log said was saved: a "Save ..." line comes before each write and "Saved" once it is on
disk, so the file holds either everything saved so far, or that and the writes still pending.

    save_kills.py GAME [--trials N] [--seed S] [--keep DIR]
"""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# Window pixels of the 540 x 960 window: board cell (x, y) counted from the lower left.
def cell(x, y):
    return f"{18 + 56 * (x - 1) + 28} {960 - (228 + 56 * (y - 1) + 28)}"


def drag(at, a, b):
    return (f"{at} down {cell(*a)}\n{at + 0.05} move {cell(*b)}\n{at + 0.15} up {cell(*b)}\n")


def win_level_one():
    swaps = [((3, 9), (4, 9)), ((4, 9), (4, 8)), ((5, 9), (5, 8)), ((5, 9), (6, 9))]
    return "".join(drag(12.5 + 4 * i, a, b) for i, (a, b) in enumerate(swaps)) + "32.5 quit\n"


# Pause, mute the music and the sounds, back to the level (the volumes are kept), and once more.
SETTINGS = ("6.0 tap 470 890\n6.5 tap 90 375\n7.0 tap 90 480\n7.5 tap 470 890\n"
            "8.0 tap 470 890\n8.5 tap 90 375\n9.0 tap 470 890\n9.5 quit\n")

SCRIPTS = {
    "win": (1, win_level_one()),
    "lose": (41, "52.0 tap 436 314\n54.0 quit\n"),
    "settings": (5, SETTINGS),
}

# A fresh save after this many trials on one, so that first launches are killed too.
TRIALS_PER_SAVE = 8


def stored_state(path):
    """What the save holds, as {key: value}; None when its integrity check fails."""
    if not os.path.exists(path):
        return {}
    db = sqlite3.connect(path)
    try:
        if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
            return None
        tables = {row[0] for row in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        state = {}
        if "var" in tables:
            state.update({("var", n): v for n, v in db.execute("SELECT name, value FROM var")})
        if "level" in tables:
            state.update({("level", i): (s, c) for i, s, c in db.execute("SELECT id, stars, score FROM level")})
        if "level_stat" in tables:
            state.update({("level_stat", n): k
                          for n, k in db.execute("SELECT number, count(*) FROM level_stat GROUP BY number")})
        if "event" in tables:
            count = db.execute("SELECT count(*) FROM event").fetchone()[0]
            if count:
                state["events"] = count
        return state
    finally:
        db.close()


def apply(state, write):
    """One "Save ..." line's effect on a state (a copy)."""
    state = dict(state)
    if m := re.fullmatch(r"var (\S+) = (.*)", write):
        state[("var", m[1])] = m[2]
    elif m := re.fullmatch(r"var deleted (\S+)", write):
        state.pop(("var", m[1]), None)
    elif m := re.fullmatch(r"level (-?\d+) stars (-?\d+) score (-?\d+)", write):
        state[("level", int(m[1]))] = (int(m[2]), int(m[3]))
    elif m := re.fullmatch(r"level_stat (-?\d+)", write):
        state[("level_stat", int(m[1]))] = state.get(("level_stat", int(m[1])), 0) + 1
    elif write.startswith("event added "):
        state["events"] = state.get("events", 0) + 1
    elif write.startswith("event deleted "):
        state["events"] = state.get("events", 0) - 1
        if state["events"] == 0:
            del state["events"]
    else:
        raise ValueError(f"a save line the harness does not know: {write!r}")
    return state


def saved_and_pending(state, log_lines):
    """The state the log says is on disk, and that with the writes still pending at its end."""
    pending = []
    for line in log_lines:
        if line == "Saved":
            for write in pending:
                state = apply(state, write)
            pending = []
        elif line == "Save failed":
            pending = []
        elif line.startswith("Save "):
            pending.append(line[len("Save "):])
    with_pending = state
    for write in pending:
        with_pending = apply(with_pending, write)
    return state, with_pending


def run_once(game, data_dir, script_file, level, seed, kill_after):
    """Runs the game, killing it after kill_after seconds (None: let it end); its log lines and
    whether the kill came before it ended."""
    log_path = os.path.join(os.path.dirname(data_dir), "game.log")
    with open(log_path, "w") as log:
        process = subprocess.Popen(
            [game, "--headless", "--script", script_file, "--level", str(level), "--seed", str(seed),
             "--data-dir", data_dir], stdout=subprocess.DEVNULL, stderr=log,
            env=dict(os.environ, VIALORA_SERVER_URL="http://127.0.0.1:9/"))
        killed = False
        try:
            process.wait(timeout=kill_after)
        except subprocess.TimeoutExpired:
            process.send_signal(signal.SIGKILL)
            killed = True
        process.wait(timeout=120)
    with open(log_path, errors="replace") as log:
        lines = log.read().splitlines()
    if not killed and process.returncode != 0:
        sys.exit(f"the game ended with status {process.returncode} without a kill:\n" + "\n".join(lines[-20:]))
    return lines, killed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("--trials", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", help="work in this folder and leave it (default: a temporary one)")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = args.keep or tempfile.mkdtemp(prefix="vialora-kills-")
    os.makedirs(work, exist_ok=True)

    scripts = {}
    for name, (level, text) in SCRIPTS.items():
        scripts[name] = (level, os.path.join(work, name + ".txt"))
        with open(scripts[name][1], "w") as f:
            f.write(text)

    # How long each script runs to its end, so that kills fall anywhere within it.
    durations = {}
    for name, (level, script) in scripts.items():
        data_dir = os.path.join(work, "measure-" + name)
        start = time.monotonic()
        run_once(args.game, data_dir, script, level, 1, None)
        durations[name] = time.monotonic() - start

    kills = values_checked = pending_kept = 0
    state = {}
    data_dir = None
    for trial in range(args.trials):
        if trial % TRIALS_PER_SAVE == 0:
            data_dir = os.path.join(work, f"save-{trial // TRIALS_PER_SAVE}")
            shutil.rmtree(data_dir, ignore_errors=True)
            state = {}
        name = rng.choice(sorted(scripts))
        level, script = scripts[name]
        kill_after = rng.uniform(0.0, durations[name] * 1.1)
        lines, killed = run_once(args.game, data_dir, script, level, rng.randrange(1, 1000), kill_after)
        kills += killed
        said, with_pending = saved_and_pending(state, lines)
        held = stored_state(os.path.join(data_dir, "pellwick.db"))
        where = f"trial {trial} ({name}, killed after {kill_after:.3f} s, save {data_dir})"
        if held is None:
            sys.exit(f"{where}: the save fails its integrity check")
        if any("could not be read" in line for line in lines):
            sys.exit(f"{where}: the game found its save damaged")
        if held != said and held != with_pending:
            lost = {k: v for k, v in said.items() if held.get(k) != v}
            sys.exit(f"{where}: the save lost what the log said was saved: {lost}; it holds {held}")
        pending_kept += held != said
        values_checked += len(said)
        state = held
        if not args.keep:
            os.remove(os.path.join(work, "game.log"))

    print(f"{args.trials} trials, {kills} killed while running, {values_checked} saved values checked, "
          f"{pending_kept} kills kept the writes in flight too, 0 lost")
    if not args.keep:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
