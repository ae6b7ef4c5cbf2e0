#!/usr/bin/python3
"""Contact sheet of the game's images: every image of one profile on the scene blue, the derived
variants the splash writes (gray, white, bomb, zap, super) and a 9 x 9 board of random potions at
the tile scale, the way the level scene lays them out.

    tools/assets/contact_sheet.py [--profile IPhone|IPad|IPadHD] [--out sheet.png] [--seed N]
"""

import argparse
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atlas  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
SCENE_BLUE = (0, 100, 180)
DEEP_BLUE = (0, 50, 90)
FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
# Cell size of the level scene on each profile's reference screen: (short side - 30) / 9.
CELL = {"IPhone": (320 - 30) // 9, "IPad": (768 - 30) // 9, "IPadHD": (1536 - 30) // 9}
CODES = "RYBGOV"
IMAGE_OF = {"R": "red", "Y": "yellow", "B": "blue", "G": "green", "O": "orange", "V": "purple",
            "X": "poison", "E": "empty"}
TINT = {"B": (200, 220, 255), "G": (190, 255, 190), "O": (255, 230, 180), "R": (255, 200, 200),
        "V": (255, 200, 245), "Y": (255, 255, 190)}
GRAY_FACTOR = {"blue": 2.0, "green": 1.3, "orange": 1.2, "red": 2.5, "yellow": 1.0, "purple": 2.5,
               "poison": 2.0, "empty": 2.0}


def load(profile, path):
    return Image.open(os.path.join(ASSETS, profile, path)).convert("RGBA")


def gray(img, factor):
    out = img.copy()
    px = out.load()
    for y in range(out.height):
        for x in range(out.width):
            r, g, b, a = px[x, y]
            if a > 100:
                v = int(int(0.2126 * r + 0.7152 * g + 0.0722 * b) * factor)
                v = max(125, min(255, v))
                px[x, y] = (v, v, v, a)
    return out


def masked(potion, mask):
    """The power variant: the mask's colour weighted by the potion's alpha (blend DST_ALPHA, ZERO)."""
    mask = mask.resize(potion.size) if mask.size != potion.size else mask
    pr, pg, pb, pa = potion.split()
    mr, mg, mb, ma = mask.split()
    a_out = Image.frombytes("L", potion.size, bytes(m * p // 255 for m, p in zip(ma.tobytes(), pa.tobytes())))
    return Image.merge("RGBA", (mr, mg, mb, a_out))


def tinted(img, tint, opacity):
    r, g, b, a = img.split()
    r = r.point(lambda v: v * tint[0] // 255)
    g = g.point(lambda v: v * tint[1] // 255)
    b = b.point(lambda v: v * tint[2] // 255)
    a = a.point(lambda v: v * opacity // 255)
    return Image.merge("RGBA", (r, g, b, a))


def power_potion(profile, code, kind):
    """A potion as the game shows it: its image plus the power overlay of its kind (2, 3 or 4)."""
    name = IMAGE_OF[code]
    base = load(profile, f"Potions/{name}_potion.png")
    tint = TINT.get(code, (255, 255, 255))
    if kind == 2:
        over = tinted(masked(base, load(profile, "bomb.png")), tint, 175)
    elif kind == 3:
        over = tinted(masked(base, load(profile, "super.png")), tint, 200)
    else:
        base = gray(base, GRAY_FACTOR[name])
        over = tinted(masked(base, load(profile, "zap.png")), (255, 255, 255), 100)
    out = base.copy()
    out.alpha_composite(over)
    return out


def scaled(img, s):
    return img.resize((max(1, round(img.width * s)), max(1, round(img.height * s))), Image.LANCZOS)


def board(profile, rng):
    cell = CELL[profile]
    green_h = load(profile, "Potions/green_potion.png").height
    ts = cell * 0.85 / green_h
    side = cell * 9
    img = Image.new("RGBA", (side + 2 * cell, side + 2 * cell), SCENE_BLUE + (255,))
    ice = load(profile, "Potions/ice.png")
    blocks = [load(profile, f"Potions/block{i}.png") for i in (1, 2, 3)]
    for x in range(9):
        for y in range(9):
            ox, oy = cell + x * cell, cell + (8 - y) * cell
            img.alpha_composite(Image.new("RGBA", (cell, cell), DEEP_BLUE + (220,)), (ox, oy))
            roll = rng.random()
            code = rng.choice(CODES)
            if roll < 0.04:
                code = "X"
            elif roll < 0.08:
                code = "E"
            kind = 1
            if code in CODES and roll > 0.94:
                kind = rng.choice((2, 3, 4))
            pot = power_potion(profile, code, kind) if kind > 1 else load(profile, f"Potions/{IMAGE_OF[code]}_potion.png")
            layers = [scaled(pot, ts)]
            if 0.08 <= roll < 0.12:
                layers.insert(0, scaled(tinted(ice, (200, 230, 255), 255), ts))
                layers.append(scaled(tinted(ice, (255, 255, 255), 100), ts))
            elif 0.12 <= roll < 0.16:
                level = rng.randint(1, 3)
                for j in range(level):
                    layers.append(scaled(blocks[2 - j], ts))
            elif 0.16 <= roll < 0.18:
                overlay = scaled(tinted(ice, (0, 180, 0), 255), ts)
                rad = scaled(tinted(load(profile, "Potions/radioactive.png"), (255, 255, 255), 220), ts)
                overlay.alpha_composite(rad, ((overlay.width - rad.width) // 2, (overlay.height - rad.height) // 2))
                layers.append(overlay)
            for layer in layers:
                img.alpha_composite(layer, (ox + (cell - layer.width) // 2, oy + (cell - layer.height) // 2))
    # The board frame: light lines with a dark shadow around the outside.
    d = ImageDraw.Draw(img)
    u = max(1, cell // 32)
    d.rectangle((cell - 2 * u, cell - 2 * u, cell + side + 2 * u, cell + side + 2 * u), outline=(0, 0, 0, 150), width=u)
    d.rectangle((cell - u, cell - u, cell + side + u, cell + side + u), outline=(240, 220, 160, 255), width=u)
    return img


def all_images(profile):
    # The images themselves, not the atlas pages they are packed into.
    found = atlas.profile_images(os.path.join(ASSETS, profile))
    return sorted(found, key=lambda p: (p.count("/") == 0, p))


def sheet(profile, seed, zoom):
    rng = random.Random(seed)
    font = ImageFont.truetype(FONT, 11 * zoom if profile == "IPhone" else 14)
    paths = all_images(profile)
    tiles = []
    for p in paths:
        tiles.append((p, load(profile, p)))
    # Derived variants of every potion, like the splash writes them.
    for name, factor in GRAY_FACTOR.items():
        base = load(profile, f"Potions/{name}_potion.png")
        tiles.append((f"gray_{name}", gray(base, factor)))
    for code in CODES:
        for kind, label in ((2, "bomb"), (3, "zap"), (4, "super")):
            tiles.append((f"{label} {IMAGE_OF[code]}", power_potion(profile, code, kind)))
    if profile == "IPhone":
        tiles = [(p, img.resize((img.width * zoom, img.height * zoom), Image.LANCZOS)) for p, img in tiles]
    width = 1800
    pad = 14
    x = y = pad
    row_h = 0
    placed = []
    for p, img in tiles:
        w = max(img.width, 90)
        if x + w + pad > width:
            x = pad
            y += row_h + pad + 18
            row_h = 0
        placed.append((p, img, x, y))
        x += w + pad
        row_h = max(row_h, img.height)
    top = y + row_h + pad + 30
    b = board(profile, rng)
    bz = b if profile != "IPhone" else b.resize((b.width * 2, b.height * 2), Image.LANCZOS)
    total_h = top + bz.height + pad
    out = Image.new("RGBA", (width, total_h), SCENE_BLUE + (255,))
    d = ImageDraw.Draw(out)
    for p, img, px, py in placed:
        out.alpha_composite(img, (px, py))
        d.text((px, py + img.height + 2), os.path.basename(p).replace(".png", ""), font=font, fill=(255, 255, 255))
    out.paste(Image.new("RGBA", (width, 4), DEEP_BLUE + (255,)), (0, top - 16))
    out.alpha_composite(bz, (pad, top))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--profile", default="IPad", choices=sorted(CELL))
    parser.add_argument("--out", default="contact_sheet.png")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--zoom", type=int, default=2, help="enlargement of IPhone images")
    args = parser.parse_args()
    sheet(args.profile, args.seed, args.zoom).convert("RGB").save(args.out)
    print(args.out)


if __name__ == "__main__":
    main()
