#!/usr/bin/env python3
"""Draws the game's icons, the red potion on the game's blue: the desktop icon
packaging/vialora.png (256 x 256) and the web page's icons web/icons/icon-192.png,
icon-512.png and maskable-512.png (full bleed, the potion inside the centre circle that home
screens keep whatever shape they cut).

    python3 tools/assets/make_icon.py
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
BLUE = (24, 92, 200, 255)
LIGHT_BLUE = (140, 200, 255, 255)


def potion(size):
    drawn = Image.open(os.path.join(ROOT, "assets", "IPadHD", "Potions", "red_potion.png")).convert("RGBA")
    return drawn.resize((size, size), Image.LANCZOS)


def rounded_icon(size):
    """The potion on a rounded tile with a light border, as desktops and browser tabs show it."""
    icon = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    inset = size * 8 // 256
    ImageDraw.Draw(icon).rounded_rectangle((inset, inset, size - inset, size - inset), radius=size * 48 // 256,
                                           fill=BLUE, outline=LIGHT_BLUE, width=size * 6 // 256)
    drawn = size * 192 // 256
    icon.alpha_composite(potion(drawn), ((size - drawn) // 2, (size - drawn) // 2))
    return icon


def maskable_icon(size):
    """The potion within the middle 60 %, on blue to every edge: a mask may cut up to the inner circle."""
    icon = Image.new("RGBA", (size, size), BLUE)
    drawn = size * 6 // 10
    icon.alpha_composite(potion(drawn), ((size - drawn) // 2, (size - drawn) // 2))
    return icon


def main():
    rounded_icon(256).save(os.path.join(ROOT, "packaging", "vialora.png"), optimize=True)
    web_icons = os.path.join(ROOT, "web", "icons")
    os.makedirs(web_icons, exist_ok=True)
    for size in (192, 512):
        rounded_icon(size).save(os.path.join(web_icons, "icon-%d.png" % size), optimize=True)
    maskable_icon(512).save(os.path.join(web_icons, "maskable-512.png"), optimize=True)


if __name__ == "__main__":
    main()
