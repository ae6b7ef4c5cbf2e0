#!/usr/bin/python3
"""Tunes limits.tsv until every level's greedy win rate sits near its target: a level that is
too easy loses moves (or seconds), one that is too hard gains them; when the moves run out of
room, its colour goals grow or shrink instead. Then each level's score is set so the designed
share of the bot's wins earns three stars. The design itself stays in design_levels.py.

    python3 tools/levels/tune_levels.py [--games 300] [--rounds 12] [--levels 12,13]

It needs the built tool (build/release/tools/levels/vialora-levels).
"""

import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import design_levels as design  # noqa: E402

TOOL = os.path.join(design.ROOT, "build", "release", "tools", "levels", "vialora-levels")
SECONDS_PER_MOVE = 4
MOVES_RANGE = (8, 45)
SECONDS_RANGE = (24, 180)


def measure(numbers, games):
    files = [os.path.join(design.LEVELS_DIR, "%d.xml" % n) for n in numbers]
    output = subprocess.run([TOOL, "balance", *files, "--games", str(games), "--seconds-per-move",
                             str(SECONDS_PER_MOVE), "--json", "-"], check=True, capture_output=True, text=True).stdout
    return {row["level"]: row for row in map(json.loads, output.splitlines())}


def accepted_window(row):
    if row["level"] >= 1000:
        return 78, 100
    if row["level"] <= 10:
        return 93, 100
    return row["bandTarget"] - 6, row["bandTarget"] + 6


class Tuning:
    """The search of one level: the limits known to be too loose and too tight."""

    def __init__(self, level, limits):
        self.level = level
        self.limits = limits
        self.reset()

    def reset(self):
        self.too_easy_at = None
        self.too_hard_at = None

    def adjust(self, rate, low, high):
        """False when the level is done (inside its window, or out of room)."""
        timed = self.level.timed
        unit = SECONDS_PER_MOVE if timed else 1
        lowest, highest = SECONDS_RANGE if timed else MOVES_RANGE
        has_colour_goal = any(goal[0] in design.COLOUR_GOALS for goal in self.level.goals)
        limit = self.limits.limit
        if low <= rate <= high:
            return False
        target = (low + high) / 2
        step = max(1, round(abs(rate - target) / 7)) * unit
        if rate > high:
            self.too_easy_at = limit if self.too_easy_at is None else min(self.too_easy_at, limit)
            new = limit - step
            if self.too_hard_at is not None:
                new = max(new, self.too_hard_at + unit)
        else:
            self.too_hard_at = limit if self.too_hard_at is None else max(self.too_hard_at, limit)
            new = limit + step
            if self.too_easy_at is not None:
                new = min(new, self.too_easy_at - unit)
        if lowest <= new <= highest and new != limit:
            self.limits.limit = new
            return True
        if has_colour_goal and (new < lowest or new > highest):
            # Out of moves to take or give: make the goals bigger or smaller instead.
            factor = 1.3 if rate > high else 1 / 1.3
            self.limits.goal_percent = max(20, min(1000, round(self.limits.goal_percent * factor)))
            self.reset()
            return True
        return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--games", type=int, default=300)
    parser.add_argument("--final-games", type=int, default=1000)
    parser.add_argument("--rounds", type=int, default=12)
    parser.add_argument("--levels", default="")
    arguments = parser.parse_args()
    limits = design.read_limits()
    for number, level in design.DESIGN.items():
        limits.setdefault(number, design.default_limits(level))
    numbers = [int(n) for n in arguments.levels.split(",")] if arguments.levels else sorted(design.DESIGN)
    tunings = {n: Tuning(design.DESIGN[n], limits[n]) for n in numbers}
    pending = list(numbers)
    for round_number in range(arguments.rounds):
        design.write_levels(limits, set(pending))
        results = measure(pending, arguments.games)
        still = []
        for n in pending:
            low, high = accepted_window(results[n])
            if tunings[n].adjust(results[n]["greedyWinPercent"], low, high):
                still.append(n)
        print("round %d: %d of %d levels still moving" % (round_number + 1, len(still), len(numbers)), flush=True)
        design.write_limits(limits)
        pending = still
        if not pending:
            break
    design.write_levels(limits, set(numbers))
    results = measure(numbers, arguments.final_games)
    for n in numbers:
        limits[n].score = results[n]["suggestedScore"] or limits[n].score
        row = results[n]
        if not row["bandLow"] <= row["greedyWinPercent"] <= row["bandHigh"]:
            print("level %d outside its band: %.1f %% (band %d-%d), limit %d, goals %d %%" % (
                n, row["greedyWinPercent"], row["bandLow"], row["bandHigh"], limits[n].limit,
                limits[n].goal_percent))
    design.write_limits(limits)
    design.write_levels(limits, set(numbers))


if __name__ == "__main__":
    main()
