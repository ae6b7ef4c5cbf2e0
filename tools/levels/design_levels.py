#!/usr/bin/python3
"""Writes the game's level files, assets/Levels/N.xml, from the design table below.

Each level is a shape, the colours in play, its goals and obstacle layers (shapes.py). How tight
a level is (its moves or seconds, and the score its stars are measured against) is measured with
the bots and kept in limits.tsv, so the design and its tuning can change apart.

    python3 tools/levels/design_levels.py            # writes assets/Levels/*.xml
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shapes import LAYERS, SHAPES, picture  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LEVELS_DIR = os.path.join(ROOT, "assets", "Levels")
LIMITS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "limits.tsv")

COLOUR_GOALS = {"R": "red", "Y": "yellow", "B": "blue", "G": "green", "O": "orange", "V": "violet"}


class Level:
    """One row of the design table.

    goals: "R25 Y10" collects 25 red and 10 yellow; "P3" brings 3 poisons down; "S2" uses 2 super
    potions. Frozen and blocked goals come with the layers that place them.
    """

    def __init__(self, shape, colours, goals, layers="", timed=False, empty=0, note=""):
        self.shape = shape
        self.colours = colours
        self.goals = goals.split()
        self.layers = layers.split()
        self.timed = timed
        self.empty = empty
        self.note = note


L = Level

# Level by level. Decades: 1-10 colours and moves; 11-20 frozen potions; 21-30 blockers;
# 31-40 poison; 41-50 timed; 51-60 empty potions; 61-70 radioactivity; 71-80 placed power
# potions; 81-90 super potion goals; 91-110 everything together. Holes start as cut corners and
# grow into figures; every tenth level is a milestone with a figure of its own.
DESIGN = {
    # 1-10: learn to match; four colours, then five, the first cut corners.
    1: L("full", "RYBG", "R12", note="tutorial"),
    2: L("full", "RYBG", "B18"),
    3: L("full", "RYBG", "G15 Y15"),
    4: L("corners", "RYBG", "R25"),
    5: L("full", "RYBGO", "O20"),
    6: L("corners", "RYBGO", "Y18 B18"),
    7: L("bevel", "RYBG", "R20 G20"),
    8: L("full", "RYBGO", "O25"),
    9: L("bevel", "RYBGO", "R20 B20"),
    10: L("heart", "RYBG", "R30", note="milestone: the heart; completing it opens the shuffle"),
    # 11-20: frozen potions.
    11: L("full", "RYBGO", "R15", "frozen_vee"),
    12: L("corners", "RYBGO", "R15", "frozen_three"),
    13: L("full", "RYBGO", "", "frozen_row"),
    14: L("bevel", "RYBGO", "B20", "frozen_vee"),
    15: L("full", "RYBGO", "", "frozen_two_rows"),
    16: L("corners", "RYBGO", "G20", "frozen_row"),
    17: L("ring", "RYBGO", "", "frozen_vee"),
    18: L("bevel", "RYBGO", "Y25", "frozen_two_rows"),
    19: L("full", "RYBGO", "Y20", "frozen_centre"),
    20: L("flask", "RYBGO", "O20", "frozen_vee", note="milestone: the flask; completing it opens undo"),
    # 21-30: blockers of one to three layers.
    21: L("full", "RYBGO", "B15", "blocked_row"),
    22: L("corners", "RYBGO", "R20", "blocked_row"),
    23: L("full", "RYBGO", "", "blocked_steps"),
    24: L("bevel", "RYBGO", "", "blocked_posts"),
    25: L("pillars", "RYBGO", "B25", "blocked_steps"),
    26: L("full", "RYBGO", "", "blocked_posts frozen_three"),
    27: L("corners", "RYBGO", "G20", "blocked_middle"),
    28: L("full", "RYBGO", "", "blocked_heavy"),
    29: L("bevel", "RYBGO", "Y20", "blocked_steps frozen_centre"),
    30: L("towers", "RYBGO", "", "blocked_steps", note="milestone: the towers"),
    # 31-40: poison to bring down.
    31: L("full", "RYBGO", "P2 R15", "poison_two"),
    32: L("hourglass", "RYBGO", "P3", "poison_three"),
    33: L("full", "RYBGO", "P3 R15", "poison_two"),
    34: L("ring", "RYBGO", "P3", "poison_two frozen_three"),
    35: L("ring", "RYBGO", "P4 B20", "poison_three"),
    36: L("full", "RYBGO", "P5", "poison_three blocked_row"),
    37: L("pillars", "RYBGO", "P4 G20", "poison_two"),
    38: L("full", "RYBGOV", "P3", "poison_three"),
    39: L("sieve", "RYBGO", "P2", "poison_three blocked_steps"),
    40: L("bowl", "RYBGO", "P5 O15", "poison_three", note="milestone: the bowl"),
    # 41-50: against the clock.
    41: L("full", "RYBGO", "R25", timed=True),
    42: L("corners", "RYBGO", "B20", timed=True),
    43: L("full", "RYBGO", "", "frozen_three", timed=True),
    44: L("bevel", "RYBGO", "G20 Y20", timed=True),
    45: L("ring", "RYBGO", "", "blocked_row", timed=True),
    46: L("full", "RYBGO", "P3", "poison_three", timed=True),
    47: L("hourglass", "RYBGO", "O25", timed=True),
    48: L("corners", "RYBGO", "", "frozen_two_rows", timed=True),
    49: L("full", "RYBGOV", "R20", "blocked_steps", timed=True),
    50: L("crown", "RYBGO", "Y30", timed=True, note="milestone: the crown"),
    # 51-60: empty potions that burst next to a pop, and drop in with the refills.
    51: L("full", "RYBGO", "R20", "empties"),
    52: L("corners", "RYBGO", "B25", "empties", empty=10),
    53: L("full", "RYBGO", "", "frozen_row empties", empty=10),
    54: L("bevel", "RYBGO", "G25", empty=20),
    55: L("pillars", "RYBGO", "", "blocked_steps empties", empty=15),
    56: L("full", "RYBGO", "P3", "poison_three", empty=15),
    57: L("hourglass", "RYBGO", "Y25", "empties", empty=20),
    58: L("full", "RYBGOV", "", "frozen_vee", empty=20),
    59: L("sieve", "RYBGO", "O25", "blocked_posts", empty=25),
    60: L("saltire", "RYBGO", "R30", empty=15, note="milestone: the saltire"),
    # 61-70: radioactivity spreads one cell a move unless a contaminated potion is cured.
    61: L("full", "RYBGO", "R20", "radio_corners"),
    62: L("corners", "RYBGO", "B20", "radio_centre"),
    63: L("full", "RYBGO", "", "frozen_three radio_corners"),
    64: L("bevel", "RYBGO", "G25", "radio_three"),
    65: L("full", "RYBGO", "", "blocked_row radio_centre"),
    66: L("pillars", "RYBGO", "P2", "poison_three radio_corners"),
    67: L("corners", "RYBGO", "", "frozen_vee radio_corners"),
    68: L("full", "RYBGOV", "Y20", "radio_three"),
    69: L("ring", "RYBGO", "", "blocked_steps radio_centre"),
    70: L("plus", "RYBGO", "O25", "radio_centre", note="milestone: the plus"),
    # 71-80: power potions already on the board.
    71: L("full", "RYBGO", "R25", "bombs"),
    72: L("corners", "RYBGO", "", "frozen_row zaps"),
    73: L("full", "RYBGO", "B30", "super_one"),
    74: L("bevel", "RYBGO", "", "blocked_heavy bombs"),
    75: L("full", "RYBGO", "P4", "poison_three zaps"),
    76: L("hourglass", "RYBGO", "G25 Y15", "powers_mix"),
    77: L("full", "RYBGO", "", "frozen_two_rows bombs"),
    78: L("pillars", "RYBGO", "R30", "radio_three powers_mix"),
    79: L("full", "RYBGOV", "", "blocked_steps zaps", empty=10),
    80: L("crown", "RYBGO", "O30", "powers_mix", note="milestone: the crown with its jewels"),
    # 81-90: use super potions (a line of five, swapped with a neighbour).
    81: L("full", "RYBGO", "S1 R20"),
    82: L("full", "RYBGO", "S2 B20", "super_one"),
    83: L("corners", "RYBGO", "S1 R20"),
    84: L("full", "RYBGO", "S1", "frozen_three"),
    85: L("bevel", "RYBGO", "S2"),
    86: L("full", "RYBGO", "S1 P3", "poison_three"),
    87: L("ring", "RYBG", "S2 B20"),
    88: L("full", "RYBGO", "S1", "blocked_steps"),
    89: L("corners", "RYBGO", "S2", "radio_corners"),
    90: L("heart", "RYBG", "S2 R25", note="milestone: the heart again, now asking for supers"),
    # 91-110: everything together.
    91: L("full", "RYBGO", "R25", "frozen_three radio_corners"),
    92: L("hourglass", "RYBGO", "P3", "poison_three blocked_row"),
    93: L("sieve", "RYBGO", "", "frozen_vee blocked_middle"),
    94: L("full", "RYBGOV", "G25", "bombs", empty=10),
    95: L("hourglass", "RYBGO", "", "frozen_three", timed=True),
    96: L("pillars", "RYBGO", "P4 B20", "poison_three"),
    97: L("full", "RYBGO", "S1", "blocked_steps radio_centre"),
    98: L("corners", "RYBGOV", "", "frozen_two_rows", empty=10),
    99: L("bevel", "RYBGOV", "Y25", "blocked_heavy"),
    100: L("saltire", "RYBGO", "R30", "radio_centre", note="milestone: the hundredth, a saltire"),
    101: L("full", "RYBGO", "O30", "empties powers_mix", empty=15),
    102: L("pillars", "RYBGO", "P3", "poison_three frozen_three"),
    103: L("ring", "RYBGO", "", "blocked_steps", empty=15),
    104: L("full", "RYBGOV", "B25", "radio_three"),
    105: L("crown", "RYBGO", "", "frozen_row", timed=True),
    106: L("bevel", "RYBGO", "S1 G20", "zaps"),
    107: L("full", "RYBGO", "", "blocked_heavy radio_centre"),
    108: L("pillars", "RYBGO", "P4", "poison_three", empty=10),
    109: L("sieve", "RYBGO", "", "frozen_two_rows blocked_middle"),
    110: L("flask", "RYBGO", "R30 S1", "frozen_vee", note="the finale: the flask, everything learnt"),
    # Bonus levels: playful figures and generous limits.
    1000: L("steps", "RYBG", "R15"),
    1001: L("plus", "RYBG", "B20", "bombs"),
    1002: L("heart", "RYBG", "", "frozen_three"),
    1003: L("towers", "RYBG", "G20", "zaps"),
    1004: L("diamond", "RYBG", "S1", "super_one"),
    1005: L("saltire", "RYBG", "Y20", "powers_mix"),
    1006: L("bowl", "RYBG", "P2", "poison_edges"),
    1007: L("crown", "RYBG", "", "blocked_row", timed=True),
    1008: L("diamond", "RYBGO", "O20", "bombs", empty=10),
    1009: L("flask", "RYBG", "R25", "powers_mix"),
    1010: L("heart", "RYBGO", "S1 R20", "super_one"),
}

# Level 1 is shown as written: the game swaps (4, 5) with (5, 5) for the player, which lines up
# the reds of (5, 4), (5, 5) and (5, 6). No line stands before that swap.
TUTORIAL_BOARD = """
YBRYRRYBY
BGBRRGGYG
YRYYGYYBR
BGGYRBGRG
YRBRGYRYB
BBRGRYRYY
RRGRBRYRY
GBYGBRRYB
RBBYRGBGB"""


class Limits:
    """How tight a level is: its moves (or seconds), its score for the stars, and its goal
    counts in percent of those written in the design table."""

    def __init__(self, limit, score, goal_percent=100):
        self.limit = limit
        self.score = score
        self.goal_percent = goal_percent


def read_limits():
    """level -> Limits, from limits.tsv."""
    limits = {}
    if os.path.exists(LIMITS_FILE):
        with open(LIMITS_FILE) as file:
            for line in file:
                fields = line.split("#")[0].split()
                if fields:
                    limits[int(fields[0])] = Limits(*(int(field) for field in fields[1:4]))
    return limits


def write_limits(limits):
    with open(LIMITS_FILE, "w") as file:
        file.write("# level  moves-or-seconds  score  goal-percent   (tuned by tools/levels/tune_levels.py)\n")
        for number in sorted(limits):
            entry = limits[number]
            file.write("%d\t%d\t%d\t%d\n" % (number, entry.limit, entry.score, entry.goal_percent))


def default_limits(level):
    return Limits(60 if level.timed else 25, 10000)


def scaled(count, percent):
    return max(1, (count * percent + 50) // 100)


def board_cells(number, level):
    """Rows 9 to 1 of cell characters, and the placed obstacles as XML lines."""
    shape = picture(SHAPES[level.shape])
    if number == 1:
        rows = picture(TUTORIAL_BOARD)
    else:
        # With a random fill every colour letter is only a placeholder for a drawn colour.
        rows = ["".join("R" if c == "#" else " " for c in row) for row in shape]
    elements = []
    for name in level.layers:
        layer = picture(LAYERS[name])
        for top, line in enumerate(layer):
            y = 9 - top
            for index, mark in enumerate(line):
                x = index + 1
                # A layer drawn for the full board is clipped to the level's shape.
                if mark == "." or shape[top][index] != "#":
                    continue
                if mark in "XE":
                    row = rows[top]
                    rows[top] = row[:index] + mark + row[index + 1:]
                elif mark == "f":
                    elements.append('<frozen x="%d" y="%d"/>' % (x, y))
                elif mark in "123":
                    elements.append('<blocked x="%d" y="%d" level="%s"/>' % (x, y, mark))
                elif mark == "r":
                    elements.append('<radioactive x="%d" y="%d"/>' % (x, y))
                else:
                    kind = {"B": "bomb", "Z": "zap", "S": "super"}[mark]
                    elements.append('<%s x="%d" y="%d"/>' % (kind, x, y))
    return rows, elements


def level_xml(number, level, limits):
    limit, score = limits.limit, limits.score
    rows, elements = board_cells(number, level)
    fill = ' fill="fixed"' if number == 1 else ""
    lines = ['<?xml version="1.0" encoding="utf-8"?>']
    lines.append("<!-- Written by tools/levels/design_levels.py; change the design there. -->")
    lines.append('<level colors="%s" score="%d"%s>' % (level.colours, score, fill))
    lines.append('  <level score="%d"/>' % score)
    for top, row in enumerate(rows):
        lines.append('  <r n="%d">%s</r>' % (9 - top, row))
    if level.empty:
        lines.append('  <empty probability="%d"/>' % level.empty)
    lines += ["  " + element for element in elements]
    lines.append('  <time seconds="%d"/>' % limit if level.timed else '  <moves count="%d"/>' % limit)
    for goal in level.goals:
        kind, count = goal[0], int(goal[1:])
        # Poisons and supers are few and counted one by one; colour goals scale with tuning.
        if kind == "P":
            lines.append('  <poison count="%d"/>' % count)
        elif kind == "S":
            lines.append('  <super count="%d"/>' % count)
        else:
            lines.append('  <%s count="%d"/>' % (COLOUR_GOALS[kind], scaled(count, limits.goal_percent)))
    lines.append("</level>")
    return "\n".join(lines) + "\n"


def write_levels(limits, numbers=None):
    os.makedirs(LEVELS_DIR, exist_ok=True)
    for number, level in sorted(DESIGN.items()):
        if numbers is None or number in numbers:
            with open(os.path.join(LEVELS_DIR, "%d.xml" % number), "w") as file:
                file.write(level_xml(number, level, limits.get(number) or default_limits(level)))


def main():
    write_levels(read_limits())
    print("wrote %d level files into %s" % (len(DESIGN), os.path.relpath(LEVELS_DIR, ROOT)))


if __name__ == "__main__":
    main()
