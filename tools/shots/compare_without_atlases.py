#!/usr/bin/python3
"""Runs vialora-shots twice, once with the game's assets and once with a copy whose atlas frame
tables are left out (every image then comes from its own file), and checks that every screenshot
looks the same: the splash, the levels, the map, the bubbles and every menu popup.

    compare_without_atlases.py VIALORA_SHOTS ASSETS_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

from PIL import Image, ImageChops

# A channel may differ this much (filtering at a page's edge rounds a little differently), and
# only on a few pixels of a shot.
TOLERANCE = 8
STRAY_PIXELS = 0.0005


def copy_without_frame_tables(assets, copy):
    def ignore(folder, names):
        return [n for n in names if n == "atlas.frames"]

    # Links, not copies, for everything else: the copy differs only in having no atlas.
    shutil.copytree(assets, copy, symlinks=False, ignore=ignore, copy_function=os.symlink)


def differing_pixels(first, second):
    a, b = Image.open(first).convert("RGBA"), Image.open(second).convert("RGBA")
    if a.size != b.size:
        return None
    difference = ImageChops.difference(a, b)
    worst = [max(channels) for channels in difference.getdata()]
    return sum(1 for d in worst if d > TOLERANCE), len(worst)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    shots, assets, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    plain_assets = os.path.join(work, "assets-without-atlases")
    copy_without_frame_tables(assets, plain_assets)
    assets_of_run = {"atlases": assets, "files": plain_assets}
    runs = {name: subprocess.Popen([shots, os.path.join(work, name), "--assets", folder],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            for name, folder in assets_of_run.items()}
    failures = []
    for name, run in runs.items():
        _, errors = run.communicate()
        if run.returncode != 0:
            failures.append(f"vialora-shots ({name}) ended with {run.returncode}: {errors[-2000:]}")
    shot_names = sorted(n for n in os.listdir(os.path.join(work, "atlases")) if n.endswith(".png"))
    if not failures and not shot_names:
        failures.append("vialora-shots wrote no screenshots")
    for name in shot_names if not failures else []:
        counted = differing_pixels(os.path.join(work, "atlases", name), os.path.join(work, "files", name))
        if counted is None:
            failures.append(f"{name}: the two shots differ in size")
        elif counted[0] > STRAY_PIXELS * counted[1]:
            failures.append(f"{name}: {counted[0]} pixels differ by more than {TOLERANCE}")
    for failure in failures:
        print(f"FAIL {failure}")
    print(f"{len(shot_names)} shots compared, {len(failures)} failed")
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
