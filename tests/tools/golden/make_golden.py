#!/usr/bin/env python3
"""Writes the golden move replays: for each level and seed below, up to 30 swaps chosen from the
settled board (the first swap in reading order that lines up three), played by vialora-sim, and
its JSON lines. Run it again only when the game's rules are meant to change:

    python3 tests/tools/golden/make_golden.py build/release/tools/sim/vialora-sim
"""
import json
import os
import subprocess
import sys

CASES = [(1, 1), (5, 3), (11, 2), (14, 7), (24, 1), (33, 4), (41, 5), (47, 2), (50, 9), (63, 1),
         (77, 6), (80, 3), (95, 8), (105, 2), (109, 4), (110, 1), (1000, 1), (1007, 5)]
MOVES_PER_CASE = 30
HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "..", "..", "assets", "Levels")


def run(sim, level, seed, swaps):
    moves = ";".join(",".join(str(v) for v in s) for s in swaps)
    args = [sim, os.path.join(LEVELS, "%d.xml" % level), "--seed", str(seed), "--moves", moves or "", "--json"]
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def cell(board, x, y):
    """The code at column x, row y (1 at the bottom), '.' when it cannot take part in a line."""
    if not (1 <= x <= 9 and 1 <= y <= 9):
        return "."
    row = 9 - y
    if board["frozen"][row][x - 1] != "0" or board["blocked"][row][x - 1] != "0" \
            or board["radioactive"][row][x - 1] != "0":
        return "."
    code = board["codes"][row][x - 1]
    return code if code in "RYBGOV" else "."


def lines_up(board, a, b):
    def at(x, y):
        if (x, y) == a:
            return cell(board, *b)
        if (x, y) == b:
            return cell(board, *a)
        return cell(board, x, y)
    for (x, y) in (a, b):
        code = at(x, y)
        if code == ".":
            continue
        for dx, dy in ((1, 0), (0, 1)):
            run_length = 1
            for step in (1, -1):
                k = 1
                while at(x + step * k * dx, y + step * k * dy) == code:
                    run_length += 1
                    k += 1
            if run_length >= 3:
                return True
    return False


def next_swap(board):
    for y in range(9, 0, -1):
        for x in range(1, 10):
            if cell(board, x, y) == ".":
                continue
            for nx, ny in ((x + 1, y), (x, y - 1)):
                if cell(board, nx, ny) != "." and lines_up(board, (x, y), (nx, ny)):
                    return (x, y, nx, ny)
    return None


def main():
    sim = sys.argv[1]
    for level, seed in CASES:
        swaps = []
        output = run(sim, level, seed, swaps)
        for _ in range(MOVES_PER_CASE):
            lines = [json.loads(line) for line in output.splitlines()]
            if lines[-1]["result"] != "playing":
                break
            swap = next_swap(lines[-2])
            if swap is None:
                break
            swaps.append(swap)
            output = run(sim, level, seed, swaps)
        name = os.path.join(HERE, "%d-%d" % (level, seed))
        with open(name + ".moves", "w") as f:
            f.write(";".join(",".join(str(v) for v in s) for s in swaps) + "\n")
        with open(name + ".jsonl", "w") as f:
            f.write(output)
        print("level %d seed %d: %d swaps, %s" % (level, seed, len(swaps), json.loads(output.splitlines()[-1])["result"]))


if __name__ == "__main__":
    main()
