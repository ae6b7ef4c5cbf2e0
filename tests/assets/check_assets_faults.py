#!/usr/bin/python3
"""Breaks a copy of the assets in the ways that matter and makes sure the asset check reports each.

    check_assets_faults.py ASSETS_DIR MANIFEST
"""

import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_assets.py")


def break_assets(root, src):
    os.remove(os.path.join(root, "IPad/Potions/red_potion.png"))
    Image.open(os.path.join(root, "IPhone/menu.png")).convert("RGB").save(os.path.join(root, "IPhone/menu.png"))
    potion = Image.open(os.path.join(root, "IPhone/Potions/blue_potion.png")).convert("RGBA")
    potion.putpixel((0, 0), (0, 0, 255, 255))
    potion.save(os.path.join(root, "IPhone/Potions/blue_potion.png"))
    star = Image.open(os.path.join(root, "IPadHD/star.png"))
    star.resize((star.width // 2, star.height // 2)).save(os.path.join(root, "IPadHD/star.png"))
    with open(os.path.join(root, "IPhone/token.png"), "wb") as f:
        f.write(b"\x89PNG broken")
    os.remove(os.path.join(root, "fonts/3_0.png"))
    with open(os.path.join(root, "Audio/swap.wav"), "r+b") as f:
        f.truncate(20)
    with open(os.path.join(root, "Audio/Hidden Agenda.mp3"), "wb") as f:
        f.write(b"not an mp3 at all" * 100)
    os.makedirs(os.path.join(src, "level"))
    with open(os.path.join(src, "level", "Potion.cpp"), "w") as f:
        f.write('auto image = "Potions/pink_potion.png";\nauto ok = "red_potion.png";\n')


EXPECTED = [
    "IPad/Potions/red_potion.png: missing",
    "IPhone/menu.png: no alpha channel",
    "IPhone/Potions/blue_potion.png: colour outside the shape",
    "IPadHD/star.png: (96, 96) is not 4 x the phone size",
    "IPhone/token.png: does not decode",
    "fonts/3.fnt: page 3_0.png missing",
    "Audio/swap.wav: does not decode",
    "Audio/Hidden Agenda.mp3: does not decode as MP3",
    '"Potions/pink_potion.png" is not a listed asset',
    "atlas.frames: out of date with the images",
]


def main():
    assets, manifest = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        root, src = os.path.join(tmp, "assets"), os.path.join(tmp, "src")
        shutil.copytree(assets, root)
        break_assets(root, src)
        result = subprocess.run([sys.executable, CHECK, root, manifest, src], capture_output=True, text=True)
    failures = [line for line in result.stdout.splitlines() if line.startswith("FAIL ")]
    missed = [e for e in EXPECTED if not any(e in line for line in failures)]
    for e in missed:
        print(f"FAIL the check did not report: {e}")
    extra = [line for line in failures if not any(e in line for e in EXPECTED)]
    for line in extra:
        print(f"FAIL unexpected report: {line}")
    ok_exit = result.returncode == 1
    if not ok_exit:
        print(f"FAIL the check exited {result.returncode}, not 1")
    failed = len(missed) + len(extra) + (0 if ok_exit else 1)
    print(f"{len(EXPECTED) - len(missed) + int(ok_exit)} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
