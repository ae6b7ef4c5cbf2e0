#!/usr/bin/env python3
"""Draws the desktop icon packaging/vialora.png (256 x 256): the red potion on the game's blue.

    python3 tools/assets/make_icon.py
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
SIZE = 256


def main():
    icon = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    ImageDraw.Draw(icon).rounded_rectangle((8, 8, SIZE - 8, SIZE - 8), radius=48, fill=(24, 92, 200, 255),
                                           outline=(140, 200, 255, 255), width=6)
    potion = Image.open(os.path.join(ROOT, "assets", "IPadHD", "Potions", "red_potion.png")).convert("RGBA")
    potion = potion.resize((192, 192), Image.LANCZOS)
    icon.alpha_composite(potion, ((SIZE - 192) // 2, (SIZE - 192) // 2))
    icon.save(os.path.join(ROOT, "packaging", "vialora.png"), optimize=True)


if __name__ == "__main__":
    main()
