#!/usr/bin/python3
"""Renders every image of the game into assets/IPhone, assets/IPad and assets/IPadHD (1x, 2x, 4x),
then packs each profile's images into its atlas pages."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import atlas  # noqa: E402
from art import Canvas  # noqa: E402
import potions  # noqa: E402
import professor  # noqa: E402
import scenery  # noqa: E402
import social  # noqa: E402
import ui  # noqa: E402

PROFILES = {"IPhone": 1, "IPad": 2, "IPadHD": 4}


def all_images():
    table = {}
    for module in (potions, ui, professor, scenery, social):
        table.update(module.images())
    return table


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    parser.add_argument("--only", help="render only the images whose path contains this text")
    args = parser.parse_args()
    for path, (w, h, draw) in sorted(all_images().items()):
        if args.only and args.only not in path:
            continue
        for profile, scale in PROFILES.items():
            target = os.path.join(args.out, profile, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            canvas = Canvas(w, h, scale)
            draw(canvas)
            canvas.save(target)
    for profile in PROFILES:
        atlas.write(os.path.join(args.out, profile))


if __name__ == "__main__":
    main()
