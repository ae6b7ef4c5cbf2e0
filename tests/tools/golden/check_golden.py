#!/usr/bin/env python3
"""Replays every golden case (LEVEL-SEED.moves) with vialora-sim and compares its JSON lines
byte for byte with LEVEL-SEED.jsonl: a faster or tidier board engine must play the same game.

    python3 tests/tools/golden/check_golden.py build/release/tools/sim/vialora-sim
"""
import glob
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "..", "..", "assets", "Levels")


def main():
    sim = sys.argv[1]
    failures = 0
    cases = sorted(glob.glob(os.path.join(HERE, "*.moves")))
    for moves_file in cases:
        level, seed = os.path.basename(moves_file)[:-len(".moves")].split("-")
        moves = open(moves_file).read().strip()
        expected = open(moves_file[:-len(".moves")] + ".jsonl").read()
        args = [sim, os.path.join(LEVELS, level + ".xml"), "--seed", seed, "--moves", moves, "--json"]
        actual = subprocess.run(args, capture_output=True, text=True).stdout
        if actual != expected:
            failures += 1
            for number, (want, got) in enumerate(zip(expected.splitlines(), actual.splitlines())):
                if want != got:
                    print("level %s seed %s: line %d differs\n  expected %s\n  actual   %s" %
                          (level, seed, number + 1, want[:200], got[:200]))
                    break
            else:
                print("level %s seed %s: %d lines expected, %d written" %
                      (level, seed, len(expected.splitlines()), len(actual.splitlines())))
    print("%d of %d golden replays differ" % (failures, len(cases)))
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
