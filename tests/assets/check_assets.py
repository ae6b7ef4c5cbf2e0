#!/usr/bin/python3
"""Checks the game's assets against the list of paths the game names (manifest.txt):

- every image exists in each screen profile, decodes, has an alpha channel where the game needs one,
  is transparent outside its shape where the white and gray variants depend on it, and has the
  profile's resolution (IPad twice IPhone, IPadHD four times); potion-sized images share one size;
- every bitmap font parses, its pages exist and decode, its glyphs lie inside them, it has every
  character the game's texts use, and the font numbers grow with the glyph size;
- every sound effect decodes as PCM WAV and is short; every music track decodes as MP3 (lame) and
  lasts 40 to 90 seconds;
- every asset name quoted in the game's sources is one of the listed assets;
- each profile's atlas pages and frame table are byte for byte what tools/assets/atlas.py makes of
  its images, and the table places every listed image small enough for a page.

    check_assets.py ASSETS_DIR MANIFEST [SOURCE_DIR]
"""

import os
import re
import subprocess
import sys
import tempfile
import wave

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "assets"))
import atlas  # noqa: E402

PROFILES = {"IPhone": 1, "IPad": 2, "IPadHD": 4}
TEXT_CHARS = [chr(c) for c in range(32, 127)]


class Report:
    def __init__(self):
        self.failures = []
        self.checks = 0

    def expect(self, ok, message):
        self.checks += 1
        if not ok:
            self.failures.append(message)
        return ok


def read_manifest(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            kind, rest = line.split(" ", 1)
            if kind in ("image",):
                words = rest.split(" ")
                entries.append((kind, words[0], set(words[1:])))
            else:
                entries.append((kind, rest, set()))
    return entries


def check_images(assets, images, report):
    base_sizes = {}
    for profile, scale in PROFILES.items():
        potion_size = None
        for path, flags in images:
            full = os.path.join(assets, profile, path)
            if not report.expect(os.path.isfile(full), f"{profile}/{path}: missing"):
                continue
            try:
                img = Image.open(full)
                img.load()
            except Exception as e:  # a broken file of any kind fails the check
                report.expect(False, f"{profile}/{path}: does not decode ({e})")
                continue
            has_alpha = img.mode in ("RGBA", "LA") or (img.mode == "P" and "transparency" in img.info)
            if "alpha" in flags:
                report.expect(has_alpha, f"{profile}/{path}: no alpha channel (mode {img.mode})")
            if "shape" in flags and has_alpha:
                alpha = img.convert("RGBA").getchannel("A")
                w, h = img.size
                corners = [alpha.getpixel((x, y)) for x in (0, w - 1) for y in (0, h - 1)]
                report.expect(max(corners) == 0, f"{profile}/{path}: colour outside the shape (corners {corners})")
                report.expect(alpha.getextrema()[1] == 255, f"{profile}/{path}: no opaque part")
            if "potion" in flags:
                if potion_size is None:
                    potion_size = img.size
                report.expect(img.size == potion_size,
                              f"{profile}/{path}: size {img.size} differs from the potions' {potion_size}")
            if scale == 1:
                base_sizes[path] = img.size
            elif path in base_sizes:
                bw, bh = base_sizes[path]
                ok = abs(img.width - bw * scale) <= scale and abs(img.height - bh * scale) <= scale
                report.expect(ok, f"{profile}/{path}: {img.size} is not {scale} x the phone size {base_sizes[path]}")


def read_bytes(path):
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def on_a_page(path):
    """Whether the atlas packs this image (the largest keep files of their own)."""
    with Image.open(path) as img:
        return atlas.goes_on_a_page(*img.size)


def check_atlases(assets, images, report):
    for profile in PROFILES:
        folder = os.path.join(assets, profile)
        try:
            table, pages = atlas.build(folder)
        except Exception as e:  # an image that does not decode leaves the atlas unbuildable
            report.expect(False, f"{profile}/{atlas.TABLE}: out of date with the images ({e})")
            continue
        expected = {atlas.TABLE: table.encode("utf-8"), **pages}
        on_disk = {n for n in os.listdir(folder) if atlas.PAGE_PATTERN.match(n)} | {atlas.TABLE}
        same = on_disk == set(expected) and all(read_bytes(os.path.join(folder, n)) == expected[n] for n in expected)
        report.expect(same, f"{profile}/{atlas.TABLE}: out of date with the images (run tools/assets/atlas.py)")
        placed = {line.split(" ", 1)[0] for line in table.splitlines() if not line.startswith("#")}
        for path, _ in images:
            if os.path.isfile(os.path.join(folder, path)) and on_a_page(os.path.join(folder, path)):
                report.expect(path in placed, f"{profile}/{atlas.TABLE}: does not place {path}")


def parse_fnt(path):
    """A BMFont text file: the tags and their key=value pairs, line by line."""
    lines = []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            raw = raw.strip()
            if not raw:
                continue
            tag, _, rest = raw.partition(" ")
            fields = dict((k, v.strip('"')) for k, v in re.findall(r'(\w+)=("[^"]*"|\S+)', rest))
            lines.append((tag, fields))
    return lines


def check_font(assets, path, report):
    full = os.path.join(assets, path)
    if not report.expect(os.path.isfile(full), f"{path}: missing"):
        return None
    try:
        lines = parse_fnt(full)
        common = next(f for t, f in lines if t == "common")
        pages = {int(f["id"]): f["file"] for t, f in lines if t == "page"}
        chars = {int(f["id"]): {k: int(v) for k, v in f.items()} for t, f in lines if t == "char"}
        declared = next(int(f["count"]) for t, f in lines if t == "chars")
        kernings = [f for t, f in lines if t == "kerning"]
        line_height = int(common["lineHeight"])
        page_count = int(common["pages"])
    except (StopIteration, KeyError, ValueError) as e:
        report.expect(False, f"{path}: does not parse ({e!r})")
        return None
    report.expect(len(pages) == page_count, f"{path}: {page_count} pages declared, {len(pages)} listed")
    report.expect(len(chars) == declared, f"{path}: {declared} chars declared, {len(chars)} listed")
    sizes = {}
    for pid, name in pages.items():
        page = os.path.join(os.path.dirname(full), name)
        if report.expect(os.path.isfile(page), f"{path}: page {name} missing"):
            try:
                img = Image.open(page)
                img.load()
                sizes[pid] = img.size
                report.expect(img.mode in ("RGBA", "LA"), f"{path}: page {name} has no alpha channel")
            except Exception as e:  # a broken page of any kind fails the check
                report.expect(False, f"{path}: page {name} does not decode ({e})")
    missing = [c for c in TEXT_CHARS if ord(c) not in chars]
    report.expect(not missing, f"{path}: characters missing: {''.join(missing)!r}")
    for cid, c in chars.items():
        if c["page"] not in sizes:
            continue
        pw, ph = sizes[c["page"]]
        inside = 0 <= c["x"] and 0 <= c["y"] and c["x"] + c["width"] <= pw and c["y"] + c["height"] <= ph
        report.expect(inside, f"{path}: glyph {cid} lies outside its page")
    for k in kernings:
        report.expect(int(k["first"]) in chars and int(k["second"]) in chars,
                      f"{path}: kerning pair {k['first']},{k['second']} names a missing glyph")
    return line_height


def check_fonts(assets, fonts, report):
    heights = []
    for path in fonts:
        number = int(re.search(r"(\d+)\.fnt$", path).group(1))
        height = check_font(assets, path, report)
        if height is not None:
            heights.append((number, height))
    heights.sort()
    for (n1, h1), (n2, h2) in zip(heights, heights[1:]):
        report.expect(h2 > h1, f"fonts/{n2}.fnt (line height {h2}) is not larger than fonts/{n1}.fnt ({h1})")


def check_sound(assets, path, report):
    full = os.path.join(assets, path)
    if not report.expect(os.path.isfile(full), f"{path}: missing"):
        return
    try:
        with wave.open(full, "rb") as w:
            frames = w.getnframes()
            seconds = frames / w.getframerate()
            data = w.readframes(frames)
            ok = w.getsampwidth() == 2 and w.getnchannels() in (1, 2)
    except (wave.Error, EOFError) as e:
        report.expect(False, f"{path}: does not decode ({e})")
        return
    report.expect(ok, f"{path}: not 16-bit PCM mono or stereo")
    report.expect(0.05 <= seconds <= 3.0, f"{path}: {seconds:.2f} s is not a short effect")
    peak = max(abs(int.from_bytes(data[i:i + 2], "little", signed=True)) for i in range(0, len(data), 2))
    report.expect(peak > 16000, f"{path}: too quiet (peak {peak})")


def check_music(assets, path, report):
    full = os.path.join(assets, path)
    if not report.expect(os.path.isfile(full), f"{path}: missing"):
        return
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "decoded.wav")
        result = subprocess.run(["lame", "--quiet", "--decode", full, out], capture_output=True, text=True)
        if not report.expect(result.returncode == 0 and os.path.isfile(out), f"{path}: does not decode as MP3"):
            return
        with wave.open(out, "rb") as w:
            seconds = w.getnframes() / w.getframerate()
    report.expect(40.0 <= seconds <= 90.0, f"{path}: {seconds:.1f} s is outside 40 to 90 s")


ASSET_LITERAL = re.compile(r'"([^"%\\]+\.(?:png|fnt|wav|mp3))"')


PROFILE_FOLDERS = ("IPhone/", "IPad/", "IPadHD/")
# Images the splash derives at launch from a listed image, named by a prefix on its file name.
DERIVED_PREFIXES = ("white_", "gray_", "bomb_", "zap_", "super_")


def is_known_asset(literal, listed, basenames):
    for folder in PROFILE_FOLDERS:
        if literal.startswith(folder):
            literal = literal[len(folder):]
    if literal in listed or literal in basenames:
        return True
    return any(literal.startswith(prefix) and literal[len(prefix):] in basenames for prefix in DERIVED_PREFIXES)


def check_sources(source_dir, entries, report):
    """Names quoted in the game's code must be listed assets (an image may be named without its folder)."""
    listed = {p for _, p, _ in entries}
    basenames = {os.path.basename(p) for k, p, _ in entries if k == "image"}
    for dirpath, _, files in os.walk(source_dir):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                for literal in ASSET_LITERAL.findall(f.read()):
                    known = is_known_asset(literal, listed, basenames)
                    report.expect(known, f"{os.path.join(dirpath, name)}: \"{literal}\" is not a listed asset")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    assets, manifest = sys.argv[1], sys.argv[2]
    entries = read_manifest(manifest)
    report = Report()
    check_images(assets, [(p, f) for k, p, f in entries if k == "image"], report)
    check_atlases(assets, [(p, f) for k, p, f in entries if k == "image"], report)
    check_fonts(assets, [p for k, p, _ in entries if k == "font"], report)
    for kind, path, _ in entries:
        if kind == "sound":
            check_sound(assets, path, report)
        elif kind == "music":
            check_music(assets, path, report)
    if len(sys.argv) > 3:
        check_sources(sys.argv[3], entries, report)
    for failure in report.failures:
        print(f"FAIL {failure}")
    print(f"{report.checks - len(report.failures)} passed, {len(report.failures)} failed")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
