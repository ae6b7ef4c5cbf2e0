#!/usr/bin/python3
"""Writes the level map, assets/map.xml: the 110 levels and 11 bonus levels on a winding path that
climbs the map from level 1 at the bottom, one decade after another, each decade opened by a sign
and closed by its bonus level. Each decade is a land of its own, decorated beside the path and on
both sides beyond the map's width, where a window wider than a phone shows the scenery.

The stops are laid along a gentle wave; MOVED puts any of them somewhere else, and the path, drawn
as a smooth curve through the stops in order, follows. Distances are map units: the game multiplies
them by the screen's layout scale, and the map is 320 units wide, the width of a phone.

    python3 tools/levels/design_map.py           # writes assets/map.xml
    python3 tools/levels/design_map.py --check   # fails when assets/map.xml differs from the design
"""

import argparse
import math
import os
import random
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MAP_FILE = os.path.join(ROOT, "assets", "map.xml")

WIDTH = 320
# Above the last bonus level: room for its bubbles below the tabs, and no more, so that a turned
# phone (which shows little of the map) sees it at the top.
TOP_MARGIN = 120
LEVELS = 110
DECADES = LEVELS // 10

FIRST_STOP = 100       # level 1, low enough to be seen on a turned phone
STOP_SPACING = 86      # between two stops of a decade
DECADE_GAP = 130       # from a bonus level to the next decade's first level
WAVE_CENTRE = 160
WAVE_SWING = 96
WAVE_LENGTH = 740      # map units the path climbs in one full swing left and right

# Moved stops: level number -> (x, y). Bonus levels are 1000 to 1010.
MOVED = {}

DECADE_COLOURS = ["#FF6A5A", "#FFA838", "#F4D03C", "#86DC4C", "#3CD6B4", "#58C4FF",
                  "#9C8CFF", "#D27CFF", "#FF7CC4", "#FF9868", "#C4E448"]
BONUS_COLOUR = "#FFD448"
PATH_IMAGE = "Map/path.png"
SIGN_IMAGE = "Map/sign.png"
BUTTON_IMAGE = "Map/map_button.png"
BONUS_IMAGE = "Map/light.png"

PATH_STEP = 17         # between two path pieces
BUTTON_RADIUS = {False: 20, True: 26}   # a level button at scale 0.5, a bonus one at 0.65
SIGN_OFFSET = 78       # from the path to the decade's sign, sideways
SIGN_HALF = (36, 23)   # half the sign's width and height on the map (its image at scale 0.6)

# The decorations of each land, in the order of the decades: meadow, forest, lake, hills, jungle,
# desert, snowfield, volcano, crystal caves, sky isles, castle.
LAND_DECORATIONS = [
    ["flower", "bush", "tree", "house"], ["pine", "tree", "mushroom", "bush"], ["pond", "reeds", "rock", "tree"],
    ["bush", "rock", "house", "flower"], ["palm", "fern", "flower", "mushroom"], ["cactus", "rock", "palm"],
    ["snowpine", "snowman", "rock"], ["lavarock", "deadtree", "rock"], ["crystal", "rock", "mushroom"],
    ["flower", "bush", "crystal"], ["tower", "house", "tree", "flower"]]
DECOR_IMAGE = "Map/Scenery/%s.png"
DECOR_REACH = (-380, WIDTH + 380)   # across the map and the sides a wide window shows
DECOR_PER_LAND = 44
DECOR_TRIES = 1500
DECOR_APART = 26       # between two decorations' centres
DECOR_CLEAR_PATH = 26  # from a decoration's centre to the path's line
# Around a button: its disc and the stars below it, and the professor's place on either side.
DECOR_CLEAR_BUTTON = (46, 44, 40)   # sideways, below, above
DECOR_CLEAR_PROFESSOR = (74, 26, 34)


def wave_x(y):
    return WAVE_CENTRE + WAVE_SWING * math.sin(2 * math.pi * (y - FIRST_STOP) / WAVE_LENGTH)


def stops():
    """Every stop in path order: (number, x, y, bonus)."""
    result = []
    y = FIRST_STOP
    for decade in range(DECADES):
        numbers = [decade * 10 + i for i in range(1, 11)] + [1000 + decade]
        for index, number in enumerate(numbers):
            if index:
                y += STOP_SPACING
            x, placed_y = MOVED.get(number, (round(wave_x(y)), y))
            result.append((number, x, placed_y, number >= 1000))
        y += DECADE_GAP
    return result


def catmull_rom(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


def curve(points, samples=40):
    """A smooth line through the points, as short straight steps."""
    padded = [points[0]] + points + [points[-1]]
    line = [points[0]]
    for i in range(1, len(padded) - 2):
        for s in range(1, samples + 1):
            line.append(catmull_rom(padded[i - 1], padded[i], padded[i + 1], padded[i + 2], s / samples))
    return line


def path_pieces(all_stops):
    """Pieces every PATH_STEP along the curve, turned along it, none under a button."""
    line = curve([(x, y) for _, x, y, _ in all_stops])
    pieces = []
    travelled = PATH_STEP / 2
    for (x0, y0), (x1, y1) in zip(line, line[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        while travelled <= length:
            t = travelled / length
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            hidden = any(math.hypot(x - sx, y - sy) < BUTTON_RADIUS[bonus] + 2 for _, sx, sy, bonus in all_stops)
            if not hidden:
                angle = round(math.degrees(math.atan2(y1 - y0, x1 - x0)))
                pieces.append((round(x), round(y), angle))
            travelled += PATH_STEP
        travelled -= length
    return pieces


def signs(all_stops):
    """One sign beside each decade's first level, on the side with more room."""
    result = []
    for number, x, y, _ in all_stops:
        if number < 1000 and number % 10 == 1:
            side = -1 if x > WIDTH / 2 else 1
            result.append((x + side * SIGN_OFFSET, y + 6))
    return result


def land_spans(all_stops, height):
    """Each decade's land from halfway below its lowest stop to halfway above its highest."""
    decades = [[y for number, _, y, _ in all_stops if (number - 1000 if number >= 1000 else (number - 1) // 10) == d]
               for d in range(DECADES)]
    spans, bottom = [], 0
    for d in range(DECADES):
        top = height if d + 1 == DECADES else (max(decades[d]) + min(decades[d + 1])) // 2
        spans.append((bottom, top))
        bottom = top
    return spans


def decorations(all_stops, sign_places):
    """Each land's decorations, scattered by a fixed draw of chances: clear of the path, the
    buttons with their stars, the signs and each other. Listed from the top down, so that a
    nearer (lower) one is drawn over a farther one."""
    height = map_height(all_stops)
    line = curve([(x, y) for _, x, y, _ in all_stops], samples=10)
    placed = []
    for decade, (bottom, top) in enumerate(land_spans(all_stops, height)):
        chance = random.Random(7919 * (decade + 1))
        names = LAND_DECORATIONS[decade % len(LAND_DECORATIONS)]
        land = []
        for _ in range(DECOR_TRIES):
            if len(land) == DECOR_PER_LAND:
                break
            # Half the tries along the map's own width, where the path leaves less room.
            x = chance.randint(0, WIDTH) if chance.random() < 0.5 else chance.randint(*DECOR_REACH)
            y = chance.randint(max(bottom, 24), min(top, height - 24))
            if any(math.hypot(x - px, y - py) < DECOR_CLEAR_PATH for px, py in line):
                continue
            if any(abs(x - sx) < clear[0] and -clear[1] < y - sy < clear[2]
                   for _, sx, sy, _ in all_stops for clear in (DECOR_CLEAR_BUTTON, DECOR_CLEAR_PROFESSOR)):
                continue
            if any(abs(x - sx) < SIGN_HALF[0] + 16 and abs(y - sy) < SIGN_HALF[1] + 20 for sx, sy in sign_places):
                continue
            if any(math.hypot(x - px, y - py) < DECOR_APART for _, px, py in placed + land):
                continue
            land.append((chance.choice(names), x, y))
        placed += land
    return sorted(placed, key=lambda d: (-d[2], d[1]))


def map_height(all_stops):
    return max(y for _, _, y, _ in all_stops) + TOP_MARGIN


def check_layout(all_stops, sign_places):
    """Buttons apart from each other and from the signs, everything inside the map."""
    problems = []
    height = map_height(all_stops)
    for i, (a, ax, ay, abonus) in enumerate(all_stops):
        ra = BUTTON_RADIUS[abonus]
        if not (ra <= ax <= WIDTH - ra and ra <= ay <= height - ra):
            problems.append("level %d lies outside the map" % a)
        for b, bx, by, bbonus in all_stops[i + 1:]:
            if math.hypot(ax - bx, ay - by) < ra + BUTTON_RADIUS[bbonus] + 8:
                problems.append("levels %d and %d overlap" % (a, b))
        for sx, sy in sign_places:
            if abs(ax - sx) < ra + SIGN_HALF[0] and abs(ay - sy) < ra + SIGN_HALF[1]:
                problems.append("level %d overlaps a sign" % a)
    return problems


def map_xml():
    all_stops = stops()
    sign_places = signs(all_stops)
    problems = check_layout(all_stops, sign_places)
    if problems:
        sys.exit("design_map.py: " + "; ".join(problems))
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/levels/design_map.py; change the design there. -->",
             '<map width="%d" height="%d">' % (WIDTH, map_height(all_stops))]
    for x, y, angle in path_pieces(all_stops):
        lines.append('  <path image="%s" x="%d" y="%d" angle="%d" color="#FFFFFF"/>' % (PATH_IMAGE, x, y, angle))
    for x, y in sign_places:
        lines.append('  <sign image="%s" x="%d" y="%d"/>' % (SIGN_IMAGE, x, y))
    for name, x, y in decorations(all_stops, sign_places):
        lines.append('  <decor image="%s" x="%d" y="%d"/>' % (DECOR_IMAGE % name, x, y))
    for number, x, y, bonus in all_stops:
        if bonus:
            # A bonus level is a light: finishing the level before it never scrolls the map to it.
            lines.append('  <light image="%s" id="%d" x="%d" y="%d" color="%s"/>' % (BONUS_IMAGE, number, x, y,
                                                                                  BONUS_COLOUR))
        else:
            colour = DECADE_COLOURS[(number - 1) // 10]
            lines.append('  <button image="%s" id="%d" x="%d" y="%d" color="%s"/>' % (BUTTON_IMAGE, number, x, y,
                                                                                  colour))
    lines.append("</map>")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with assets/map.xml instead of writing it")
    args = parser.parse_args()
    text = map_xml()
    if args.check:
        with open(MAP_FILE, encoding="utf-8") as file:
            if file.read() != text:
                sys.exit("assets/map.xml differs from tools/levels/design_map.py: run it and commit the map")
        return
    with open(MAP_FILE, "w", encoding="utf-8") as file:
        file.write(text)


if __name__ == "__main__":
    main()
