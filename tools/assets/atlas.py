#!/usr/bin/python3
"""Packs the images of one screen profile into a few atlas pages and a frame table beside them.

The game draws from the pages, so a screen needs far fewer texture switches; it still asks for each
image by its own name ("Potions/red_potion.png"), which the frame table maps to a rectangle of a page:

    # image page x y width height
    Potions/red_potion.png atlas-0.png 2 2 128 128

Images are never rotated. Each is surrounded by copies of its own edge pixels, so filtering at its
border reads what it would read from an image of its own. The same images always make the same
bytes, so the pages are committed and the asset check can rebuild and compare them.

    atlas.py FOLDER...     # rewrites FOLDER/atlas-N.png and FOLDER/atlas.frames
"""

import io
import os
import re
import sys

import numpy
from PIL import Image

TABLE = "atlas.frames"
PAGE_NAME = "atlas-{}.png"
PAGE_PATTERN = re.compile(r"^atlas-\d+\.png$")
MAX_SIDE = 2048
# The page sides tried, largest first. A page's height is rounded up to a power of two, so the
# widest page may leave most of its lower half empty: the side whose pages hold the fewest pixels
# in all is taken (the driver keeps every pixel of a page in memory, empty or not), as long as the
# images stay on at most MOST_PAGES pages. More pages would split a screen's images over more
# textures, and so over more draw calls (the large tablet's level on three pages took up to 88).
PAGE_SIDES = (2048, 1024)
MOST_PAGES = 2
# Images wider or taller than this (popup and panel backgrounds) keep files of their own: each fills
# a draw call by itself, and on a page it would be loaded with every screen that shows any image
# beside it (the map then held a whole page for a few small ones).
MAX_IMAGE_SIDE = 508
# Copies of the edge around each image: bilinear filtering reads one pixel beyond a sample, and
# the second keeps a software renderer's rounding inside the copies too.
EXTRUDE = 2


def profile_images(folder):
    """Every PNG below the folder but the atlas pages, as sorted paths relative to it."""
    names = []
    for dirpath, _, files in os.walk(folder):
        for name in files:
            relative = os.path.relpath(os.path.join(dirpath, name), folder).replace(os.sep, "/")
            if name.endswith(".png") and not PAGE_PATTERN.match(relative):
                names.append(relative)
    return sorted(names)


def goes_on_a_page(width, height):
    return width <= MAX_IMAGE_SIDE and height <= MAX_IMAGE_SIDE


def power_of_two(n):
    side = 1
    while side < n:
        side *= 2
    return side


def shelf_pack(sizes, side=MAX_SIDE):
    """Places (width, height) boxes by name on pages of at most `side`, tallest first, each in the
    first row of boxes with room for it, or in a new row below the last one of the first page that
    has room, or on a new page.

    Answers {name: (page, x, y)} of each box's top-left and the pages' (width, height), each a power
    of two, so that texture coordinates (pixels / page side) are exact; a box larger than a page is
    left out."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    places, pages = {}, []  # a page: a list of rows [y, height, used width]
    for name in order:
        w, h = sizes[name]
        if w > side or h > side:
            continue
        place = first_row_with_room(pages, w, h, side)
        if place is None:
            place = new_row(pages, w, h, side)
        page, row = place
        places[name] = (page, row[2], row[0])
        row[2] += w
    extents = []
    for rows in pages:
        width = max(row[2] for row in rows)
        height = max(row[0] + row[1] for row in rows)
        extents.append((power_of_two(width), power_of_two(height)))
    return places, extents


def first_row_with_room(pages, w, h, side):
    for page, rows in enumerate(pages):
        for row in rows:
            if row[1] >= h and row[2] + w <= side:
                return page, row
    return None


def new_row(pages, w, h, side):
    for page, rows in enumerate(pages):
        bottom = rows[-1][0] + rows[-1][1]
        if bottom + h <= side:
            rows.append([bottom, h, 0])
            return page, rows[-1]
    pages.append([[0, h, 0]])
    return len(pages) - 1, pages[-1][0]


def smallest_packing(sizes):
    """shelf_pack's answer for the page side whose pages hold the fewest pixels in all (then the
    fewest pages, then the largest side) among those that place every box the largest side places
    on at most MOST_PAGES pages; the largest side's when none does."""
    widest = shelf_pack(sizes, PAGE_SIDES[0])
    best, best_cost = widest, None
    for side in PAGE_SIDES:
        places, extents = packing = shelf_pack(sizes, side)
        if len(places) < len(widest[0]) or len(extents) > MOST_PAGES:
            continue
        cost = (sum(w * h for w, h in extents), len(extents))
        if best_cost is None or cost < best_cost:
            best, best_cost = packing, cost
    return best


def extruded(image):
    pixels = numpy.asarray(image.convert("RGBA"))
    return Image.fromarray(numpy.pad(pixels, ((EXTRUDE, EXTRUDE), (EXTRUDE, EXTRUDE), (0, 0)), mode="edge"), "RGBA")


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG", compress_level=9)
    return out.getvalue()


def build(folder):
    """The frame table's text and {page file: PNG bytes} for the images in the folder."""
    images = {}
    for name in profile_images(folder):
        with Image.open(os.path.join(folder, name)) as image:
            if goes_on_a_page(image.width, image.height):
                images[name] = image.convert("RGBA")
    pad = 2 * EXTRUDE
    places, sizes = smallest_packing({n: (i.width + pad, i.height + pad) for n, i in images.items()})
    pages = [Image.new("RGBA", size, (0, 0, 0, 0)) for size in sizes]
    lines = ["# image page x y width height"]
    for name in sorted(places):
        page, x, y = places[name]
        pages[page].paste(extruded(images[name]), (x, y))
        image = images[name]
        lines.append(f"{name} {PAGE_NAME.format(page)} {x + EXTRUDE} {y + EXTRUDE} {image.width} {image.height}")
    files = {PAGE_NAME.format(index): png_bytes(page) for index, page in enumerate(pages)}
    return "\n".join(lines) + "\n", files


def write(folder):
    table, pages = build(folder)
    for name in os.listdir(folder):
        if PAGE_PATTERN.match(name) and name not in pages:
            os.remove(os.path.join(folder, name))
    for name, data in pages.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    with open(os.path.join(folder, TABLE), "w", encoding="utf-8") as f:
        f.write(table)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    for folder in sys.argv[1:]:
        write(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
