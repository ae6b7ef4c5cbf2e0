#!/usr/bin/python3
"""Bitmap fonts for the game: BMFont text files "fonts/N.fnt" with PNG pages, white glyphs with
alpha so labels take any colour, kerning pairs from the font's own kerning.

The numbers grow with the glyph size, one step about x 1.41, so that every screen profile gets body
text, titles and the splash title from its three numbers: phone 1, 3, 4; tablet 4, 5, 6; large
tablet 6, 7, 8 (each profile twice the one before it).
"""

import argparse
import os

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
FACE = "Comfortaa"
# Font number: glyph size in pixels (the em size).
SIZES = {1: 18, 3: 25, 4: 36, 5: 50, 6: 72, 7: 100, 8: 144}
# Printable ASCII and the few Latin-1 signs the texts may use.
CHARS = [chr(c) for c in range(32, 127)] + list("©éèàü×•")
PAD = 2


def glyph_boxes(font):
    boxes = {}
    for ch in CHARS:
        x0, y0, x1, y1 = font.getbbox(ch, anchor="ls")
        boxes[ch] = (x0, y0, x1, y1)
    return boxes


def pack(boxes, width):
    """Shelf packing; answers each glyph's position and the height used."""
    x = y = PAD
    shelf = 0
    spots = {}
    for ch in sorted(boxes, key=lambda c: -(boxes[c][3] - boxes[c][1])):
        w = boxes[ch][2] - boxes[ch][0]
        h = boxes[ch][3] - boxes[ch][1]
        if x + w + PAD > width:
            x = PAD
            y += shelf + PAD
            shelf = 0
        spots[ch] = (x, y)
        x += w + PAD
        shelf = max(shelf, h)
    return spots, y + shelf + PAD


def kerning(font):
    pairs = []
    plain = [c for c in CHARS if c != " "]
    for a in plain:
        for b in plain:
            kerned = font.getlength(a + b)
            unkerned = font.getlength(a + b, features=["-kern"])
            amount = round(kerned - unkerned)
            if amount:
                pairs.append((ord(a), ord(b), amount))
    return pairs


def make_font(number, size, out_dir):
    font = ImageFont.truetype(FONT, size, layout_engine=ImageFont.Layout.RAQM)
    ascent, descent = font.getmetrics()
    boxes = glyph_boxes(font)
    width = 128
    while True:
        spots, used = pack(boxes, width)
        if used <= width:
            height = width
            break
        if used <= width * 2 and width >= 512:
            height = 1 << (used - 1).bit_length()
            break
        width *= 2
    page = Image.new("RGBA", (width, height), (255, 255, 255, 0))
    draw = ImageDraw.Draw(page)
    lines = []
    for ch in CHARS:
        x0, y0, x1, y1 = boxes[ch]
        px, py = spots[ch]
        w, h = x1 - x0, y1 - y0
        if w > 0 and h > 0:
            draw.text((px - x0, py - y0), ch, font=font, fill=(255, 255, 255, 255), anchor="ls")
        else:
            px = py = w = h = 0
            x0, y0 = 0, -ascent
        lines.append(f"char id={ord(ch)} x={px} y={py} width={w} height={h} xoffset={x0} yoffset={ascent + y0} "
                     f"xadvance={round(font.getlength(ch))} page=0 chnl=15")
    # The atlas is white: colour lives in the alpha channel only.
    page_name = f"{number}_0.png"
    page.save(os.path.join(out_dir, page_name), optimize=True)
    pairs = kerning(font)
    line_height = ascent + descent
    with open(os.path.join(out_dir, f"{number}.fnt"), "w", encoding="ascii") as f:
        f.write(f'info face="{FACE}" size={size} bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
                f"padding=0,0,0,0 spacing={PAD},{PAD} outline=0\n")
        f.write(f"common lineHeight={line_height} base={ascent} scaleW={width} scaleH={height} pages=1 packed=0 "
                f"alphaChnl=0 redChnl=4 greenChnl=4 blueChnl=4\n")
        f.write(f'page id=0 file="{page_name}"\n')
        f.write(f"chars count={len(lines)}\n")
        f.write("\n".join(lines) + "\n")
        f.write(f"kernings count={len(pairs)}\n")
        for a, b, amount in pairs:
            f.write(f"kerning first={a} second={b} amount={amount}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "fonts"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for number, size in SIZES.items():
        make_font(number, size, args.out)


if __name__ == "__main__":
    main()
