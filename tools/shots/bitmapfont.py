"""The game's own bitmap font (an AngelCode .fnt with one page), for writing captions on pictures."""

import os
import re

from pngimage import read_png


class BitmapFont:
    def __init__(self, fnt_path):
        with open(fnt_path, encoding="utf-8") as file:
            text = file.read()
        self.line_height = int(re.search(r"lineHeight=(\d+)", text).group(1))
        page = re.search(r'page id=0 file="([^"]+)"', text).group(1)
        self.page = read_png(os.path.join(os.path.dirname(fnt_path), page))
        self.glyphs = {}
        for line in text.splitlines():
            if line.startswith("char "):
                fields = dict(re.findall(r"(\w+)=(-?\d+)", line))
                self.glyphs[chr(int(fields["id"]))] = {key: int(value) for key, value in fields.items()}

    def width(self, text):
        return sum(self.glyphs.get(char, self.glyphs["?"])["xadvance"] for char in text)

    def draw(self, picture, text, left, top, colour):
        """The text with its line's top at `top`, each glyph's coverage its page's alpha."""
        x = left
        for char in text:
            glyph = self.glyphs.get(char, self.glyphs["?"])
            for gy in range(glyph["height"]):
                row = (glyph["y"] + gy) * self.page.width + glyph["x"]
                for gx in range(glyph["width"]):
                    picture.blend(
                        x + glyph["xoffset"] + gx, top + glyph["yoffset"] + gy, colour, self.page.alpha[row + gx]
                    )
            x += glyph["xadvance"]
