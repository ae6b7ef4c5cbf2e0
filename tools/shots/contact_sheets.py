#!/usr/bin/python3
"""Contact sheets of the game as a player sees it: the real game in a window under Xvfb, driven by
input scripts to each screen (the map at its foot, middle and top, the start popup, a level in play,
the result, the failure, the pause panel, the friend picker, the message list, settings, credits),
one sheet per window: 540x960, 960x540 and the large tablet upright and on its side. Each tile is
shrunk and captioned in the game's own font.

    tools/shots/contact_sheets.py [--game build/release/src/host/vialora] [--out docs/look]
                                  [--server build/release/server/vialora-server]
                                  [--readme docs] [--keep DIR] [--only WORD]

Writes sheet-WxH.png (sheet-tablet-WxH.png for the large tablet) into --out, and with --readme the
README's pictures; the full-size screenshots stay in --keep (a temporary folder otherwise). The
reference game server runs on a free port meanwhile, so that the message list holds a request.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import socket
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from bitmapfont import BitmapFont  # noqa: E402
from pngimage import Picture, read_png, write_png  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# A screen reached by taps is played in the window these taps are for, then the window takes the
# sheet's size, as a player dragging its edge would. The level screen fits itself to the window on
# every profile, so its taps are at the pixels of the 540 x 960 window; the map's depend on the profile.
LEVEL_WINDOW = (540, 960)
MAP_WINDOW = {None: (540, 960), "tablet-hd": (768, 1024)}
MAP_TAPS = {
    None: {"level 1": "270 791", "settings": "480 910", "credits": "60 910",
           "tokens": "60 40", "sign in": "507 41"},
    "tablet-hd": {"level 1": "384 844", "settings": "620 900", "credits": "87 952",
                  "tokens": "95 50", "sign in": "700 50"},
}
# Testers signed in with three friends each, the way the friend screens are tried without accounts.
ANN = (
    "social_id = a1\nsocial_first_name = Ann\nsocial_last_name = Smith\n"
    "social_friends = b2:Bob Jones,c3:Bartholomew Maximilian Examplee-Longname,d4:Cy\n"
)
BOB = "social_id = b2\nsocial_first_name = Bob\nsocial_last_name = Jones\nsocial_friends = c3:Cy Ng,a1:Ann Smith,d4:Di\n"
# Bob asks Ann for a token: the picker's second row, then Send.
BOB_ASKS_ANN = "2.9 answer yes\n3 tap 60 40\n5 tap 270 440\n5.2 tap 420 680\n7 quit\n"
NOBODY_ANSWERS = "http://127.0.0.1:9/"


def cell(x, y):
    """The centre of board cell (x, y), counted from the lower left, on the 540 x 960 window."""
    return 18 + 56 * (x - 1) + 28, 960 - (228 + 56 * (y - 1) + 28)


def drag(time, start, end):
    (x1, y1), (x2, y2) = cell(*start), cell(*end)
    return [(time, f"down {x1} {y1}"), (time + 0.05, f"move {x2} {y2}"), (time + 0.15, f"up {x2} {y2}")]


# Level 1's tutorial swaps, which win it: the first one the hand shows, then four more reds.
LEVEL_ONE_SWAPS = [((4, 5), (5, 5)), ((3, 9), (4, 9)), ((4, 9), (4, 8)), ((5, 9), (5, 8)), ((5, 9), (6, 9))]
LEVEL_ONE_SWAP_TIMES = [12.0, 15.0, 19.0, 23.0, 27.0]


def level_one(swaps):
    commands = []
    for time, (start, end) in zip(LEVEL_ONE_SWAP_TIMES, LEVEL_ONE_SWAPS[:swaps]):
        commands += drag(time, start, end)
    return lambda taps: commands


def on_map(*steps):
    """Taps on the map's buttons by name, or other commands as they stand, at their times."""
    return lambda taps: [(time, f"tap {taps[step]}" if step in taps else step) for time, step in steps]


class Screen:
    """One tile: the level it opens (0: the map), the commands that reach the screen for a table of
    the map's taps, when the window takes the sheet's size (None: it opens at that size) and when
    the screenshot is taken."""

    def __init__(self, name, caption, commands, shot, resize=None, level=0, friends=False, server=False):
        self.name, self.caption, self.commands, self.shot = name, caption, commands, shot
        self.resize, self.level, self.friends, self.server = resize, level, friends, server


SCREENS = [
    Screen("map-bottom", "Map: the foot", on_map((2.5, "move 270 480")), 3.5),
    Screen("map-middle", "Map: the middle", on_map((2.5, "move 270 480"), (3.0, "wheel 75")), 5.0),
    Screen("map-top", "Map: the top", on_map((2.5, "move 270 480"), (3.0, "wheel 750")), 6.0),
    Screen("start", "Start popup", on_map((3.0, "level 1")), 5.0, resize=3.6),
    Screen("play", "Level 1 in play", level_one(2), 15.75, resize=15.2, level=1),
    Screen("result", "Result popup", level_one(5), 38.0, resize=30.5, level=1),
    Screen("failure", "Failure popup", on_map(), 52.0, level=41),
    Screen("pause", "Pause panel", on_map((6.0, "tap 470 888")), 7.5, resize=6.5, level=2),
    Screen("friends", "Friend picker", on_map((2.9, "answer yes"), (3.0, "tokens")), 5.0, resize=3.6, friends=True),
    Screen("messages", "Message list", on_map((2.9, "answer yes"), (3.0, "sign in"), (9.0, "sign in")), 11.0,
           resize=9.6, friends=True, server=True),
    Screen("settings", "Settings", on_map((3.0, "settings")), 5.0, resize=3.6),
    Screen("credits", "Credits", on_map((3.0, "settings"), (4.0, "credits")), 6.0, resize=4.6),
]


# The README's pictures: two levels, and the map's foot, middle and top in three windows.
README_LEVELS = [
    ("level-portrait", Screen("level-50", "", on_map(), 6.5, level=50), (540, 960)),
    ("level-landscape", Screen("level-11", "", on_map(), 2.9, level=11), (960, 540)),
]
README_MAP = [("540x960", "map-bottom"), ("960x540", "map-middle"), ("tablet-768x1024", "map-top")]


class Window:
    def __init__(self, width, height, device=None):
        self.width, self.height, self.device = width, height, device

    @property
    def name(self):
        return f"{'tablet-' if self.device else ''}{self.width}x{self.height}"

    @property
    def title(self):
        return f"{'Large tablet, ' if self.device else ''}{self.width} x {self.height}"

    @property
    def shrink(self):
        """A tile about 180 pixels across its shorter side."""
        return max(1, round(min(self.width, self.height) / 180))


WINDOWS = [Window(540, 960), Window(960, 540), Window(768, 1024, "tablet-hd"), Window(1024, 768, "tablet-hd")]


def launch_size(screen, window):
    if screen.resize is None:
        return window.width, window.height
    return LEVEL_WINDOW if screen.level else MAP_WINDOW[window.device]


def script_for(screen, window, shot_path):
    commands = list(screen.commands(MAP_TAPS[window.device]))
    if screen.resize is not None and (window.width, window.height) != launch_size(screen, window):
        commands.append((screen.resize, f"size {window.width}x{window.height}"))
    commands += [(screen.shot, f"screenshot {shot_path}"), (screen.shot + 0.5, "quit")]
    return "".join(f"{time:.2f} {command}\n" for time, command in sorted(commands, key=lambda each: each[0]))


def fresh_data(folder, name, settings):
    data = os.path.join(folder, f"data-{name}")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    with open(os.path.join(data, "vialora.conf"), "w", encoding="utf-8") as conf:
        conf.write(settings)
    return data


def take(game, screen, window, folder, display, server_url):
    """The screenshot of one screen in one window, from a fresh save."""
    url = server_url if screen.server else NOBODY_ANSWERS
    data = fresh_data(folder, f"{window.name}-{screen.name}", f"server_url = {url}\n" + (ANN if screen.friends else ""))
    shot = os.path.join(folder, f"{window.name}-{screen.name}.png")
    script = os.path.join(data, "script.txt")
    with open(script, "w", encoding="utf-8") as file:
        file.write(script_for(screen, window, shot))
    launch = Window(*launch_size(screen, window), window.device)
    command = ["xvfb-run", "-a", "-n", str(display), "-s", "-screen 0 1920x1200x24", game, "--size",
               f"{launch.width}x{launch.height}", "--data-dir", data, "--script", script, "--seed", "1"]
    if launch.device:
        command += ["--device", launch.device]
    if screen.level:
        command += ["--level", str(screen.level)]
    run = subprocess.run(command, capture_output=True, text=True, timeout=screen.shot + 60)
    if run.returncode != 0 or not os.path.exists(shot):
        print(f"{window.name} {screen.name}: the game ended with {run.returncode}\n{run.stderr[-2000:]}",
              file=sys.stderr)
        return None
    return shot


CAPTION = 30
GAP = 8
COLUMNS = 4
SHEET_BLUE = (0, 50, 90)
CAPTION_BLUE = (0, 100, 180)
WHITE = (255, 255, 255)


def sheet(window, shots, font):
    """The tiles in rows of four under the window's title, each over its caption."""
    tiles = [(screen, read_png(path).shrunk(window.shrink) if path else None) for screen, path in shots]
    tile_w, tile_h = window.width // window.shrink, window.height // window.shrink
    rows = (len(tiles) + COLUMNS - 1) // COLUMNS
    width = GAP + COLUMNS * (tile_w + GAP)
    height = CAPTION + GAP + rows * (tile_h + CAPTION + GAP)
    picture = Picture(width, height, colour=SHEET_BLUE)
    font.draw(picture, window.title, GAP, (CAPTION - font.line_height) // 2, WHITE)
    for index, (screen, tile) in enumerate(tiles):
        left = GAP + (index % COLUMNS) * (tile_w + GAP)
        top = CAPTION + GAP + (index // COLUMNS) * (tile_h + CAPTION + GAP)
        picture.fill(left, top, tile_w, CAPTION, CAPTION_BLUE)
        font.draw(picture, screen.caption, left + 6, top + (CAPTION - font.line_height) // 2, WHITE)
        if tile:
            picture.paste(tile, left, top + CAPTION)
    return picture


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_server(game, server, folder):
    """The reference game server on a free port, holding Bob's request for a token to Ann."""
    port = free_port()
    process = subprocess.Popen([server, "--port", str(port), "--db", f"sqlite:{folder}/server.db"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    url = f"http://127.0.0.1:{port}/"
    bob = fresh_data(folder, "bob", f"server_url = {url}\n" + BOB)
    script = os.path.join(bob, "script.txt")
    with open(script, "w", encoding="utf-8") as file:
        file.write(BOB_ASKS_ANN)
    subprocess.run([game, "--headless", "--size", "540x960", "--data-dir", bob, "--script", script,
                    "--seed", "1"], capture_output=True, timeout=60)
    return process, url


def readme_pictures(game, folder, docs, map_shots):
    for name, screen, size in README_LEVELS:
        shot = take(game, screen, Window(*size), folder, 130 + README_LEVELS.index((name, screen, size)), None)
        if shot:
            shutil.copyfile(shot, os.path.join(docs, f"{name}.png"))
    tiles = [read_png(map_shots[each]).shrunk(2) for each in README_MAP if map_shots.get(each)]
    if len(tiles) == len(README_MAP):
        picture = Picture(GAP + sum(tile.width + GAP for tile in tiles), 2 * GAP + max(t.height for t in tiles),
                          colour=SHEET_BLUE)
        left = GAP
        for tile in tiles:
            picture.paste(tile, left, GAP)
            left += tile.width + GAP
        write_png(picture, os.path.join(docs, "map.png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build/release/src/host/vialora"))
    parser.add_argument("--server", default=os.path.join(ROOT, "build/release/server/vialora-server"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs/look"))
    parser.add_argument("--keep", help="the folder for the full-size screenshots")
    parser.add_argument("--readme", help="also renew the README's pictures in this folder (docs)")
    parser.add_argument("--only", help="only the screens whose name holds this word")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp(prefix="vialora-sheets-")
    os.makedirs(folder, exist_ok=True)
    os.makedirs(args.out, exist_ok=True)
    screens = [screen for screen in SCREENS if not args.only or args.only in screen.name]
    jobs = [(screen, window) for window in WINDOWS for screen in screens]
    # Each run has its own X display (the first free one from its number); a few at a time leave
    # the machine's cores to others.
    server, url = start_server(args.game, args.server, folder)
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            shots = list(
                pool.map(lambda job: take(args.game, job[0], job[1], folder, 140 + jobs.index(job), url), jobs)
            )
    finally:
        server.terminate()
        server.wait()
    font = BitmapFont(os.path.join(ROOT, "assets/fonts/1.fnt"))
    failed = shots.count(None)
    for window in WINDOWS:
        mine = [(screen, shot) for (screen, each), shot in zip(jobs, shots) if each is window]
        out = os.path.join(args.out, f"sheet-{window.name}.png")
        write_png(sheet(window, mine, font), out)
        print(out)
    if args.readme:
        map_shots = {(window.name, screen.name): shot for (screen, window), shot in zip(jobs, shots)}
        readme_pictures(args.game, folder, args.readme, map_shots)
    print(f"screenshots in {folder}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
