#!/usr/bin/env python3
"""What a frame of the game costs in a real window: runs the game on a virtual display (Xvfb, Mesa's
software OpenGL) pinned to a few cores, in three situations, and prints the figures as JSON:

- level-play: level 50 while a script swaps potions across the board every 1.2 s;
- map-idle: the map after the title, untouched;
- level-idle: level 50, untouched.

The idle situations are measured from 12 s on: a window without input for 10 s is idle and draws
at its idle frame rate.

For each, after a warm-up, over the measured seconds: frames per second, CPU milliseconds per
frame on the game's main thread and on all its other threads (the GL driver's among them, from
/proc/PID/task), the X server's CPU milliseconds per frame, draw submissions and quads per frame
(counted at SDL's door by a small preloaded library, so any build of the game can be measured) and
the peak resident memory. Several builds can be measured side by side: their runs interleave, round
after round, and each figure is the median of the rounds.

    bench/window/frame_cost.py [--seconds 20] [--rounds 1] [--cores 0,1] GAME [LABEL=GAME ...]

The machine's other work shows in the figures: run it on a quiet machine, or compare builds in one
run with several rounds.
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
WARM_UP_SECONDS = {"level-play": 5.0, "map-idle": 12.0, "level-idle": 12.0}
WINDOW = "540x960"

# Counts SDL's geometry calls, the quads in them and the frames presented, and keeps the totals in
# a file the measurement reads (rewritten at most ten times a second).
COUNTER_SOURCE = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long long frames, draws, quads;
static double written;

static void writeCounts(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    double seconds = now.tv_sec + now.tv_nsec * 1e-9;
    if (seconds - written < 0.1) return;
    written = seconds;
    const char* path = getenv("FRAME_COST_COUNTS");
    if (!path) return;
    char line[96];
    int length = snprintf(line, sizeof line, "%lld %lld %lld\n", frames, draws, quads);
    int fd = open(path, O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) { pwrite(fd, line, length, 0); close(fd); }
}

int SDL_RenderGeometry(void* renderer, void* texture, const void* vertices, int vertexCount,
                       const int* indices, int indexCount) {
    static int (*real)(void*, void*, const void*, int, const int*, int);
    if (!real) real = dlsym(RTLD_NEXT, "SDL_RenderGeometry");
    ++draws;
    quads += (indices ? indexCount : vertexCount) / 6;
    return real(renderer, texture, vertices, vertexCount, indices, indexCount);
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    ++frames;
    writeCounts();
}
"""


def build_counter(folder):
    source, library = os.path.join(folder, "counter.c"), os.path.join(folder, "counter.so")
    with open(source, "w") as f:
        f.write(COUNTER_SOURCE)
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", library, source, "-ldl"], check=True)
    return library


def cell_point(x, y):
    """The centre of board cell (x, y) in window pixels from the top-left, on the 540 x 960 window."""
    return 18 + 56 * (x - 1) + 28, 960 - (228 + 56 * (y - 1) + 28)


def play_script(start, seconds):
    lines, time_now, turn = [], start, 0
    while time_now < start + seconds:
        x, y = 2 + turn % 7, 2 + (turn * 3) % 7
        (x1, y1), (x2, y2) = cell_point(x, y), cell_point(x + 1, y) if turn % 2 else cell_point(x, y + 1)
        lines += [f"{time_now:.2f} down {x1} {y1}", f"{time_now + 0.05:.2f} move {x2} {y2}",
                  f"{time_now + 0.15:.2f} up {x2} {y2}"]
        time_now += 1.2
        turn += 1
    return "\n".join(lines) + "\n"


def start_display():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        server.kill()
        sys.exit("frame_cost: Xvfb did not start")
    return server, ":" + display


def task_ticks(pid):
    """CPU ticks of the main thread and of the whole process (live and ended threads)."""
    def ticks(stat_file):
        with open(stat_file) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime, stime
    return ticks(f"/proc/{pid}/task/{pid}/stat"), ticks(f"/proc/{pid}/stat")


def read_counts(path):
    try:
        with open(path) as f:
            frames, draws, quads = (int(v) for v in f.readline().split())
        return frames, draws, quads
    except (OSError, ValueError):
        return 0, 0, 0


def peak_rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def measure(game, scenario, seconds, cores, display, server_pid, counter, work):
    data = tempfile.mkdtemp(dir=work)
    counts = os.path.join(data, "counts")
    warm_up = WARM_UP_SECONDS[scenario]
    arguments = ["--size", WINDOW, "--seed", "1", "--data-dir", os.path.join(data, "save")]
    if scenario.startswith("level"):
        arguments += ["--level", "50"]
    script = os.path.join(data, "script.txt")
    with open(script, "w") as f:
        f.write(play_script(warm_up - 1.0, seconds + 2.0) if scenario == "level-play" else "")
        f.write(f"{warm_up + seconds + 3.0:.2f} quit\n")
    environment = dict(os.environ, DISPLAY=display, FRAME_COST_COUNTS=counts, LD_PRELOAD=counter,
                       VIALORA_SERVER_URL="http://127.0.0.1:9/")
    game_run = subprocess.Popen(["taskset", "-c", cores, game, *arguments, "--script", script], env=environment,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(warm_up)
        main0, all0 = task_ticks(game_run.pid)
        server0 = task_ticks(server_pid)[1]
        counts0, wall0 = read_counts(counts), time.monotonic()
        time.sleep(seconds)
        main1, all1 = task_ticks(game_run.pid)
        server1 = task_ticks(server_pid)[1]
        counts1, wall1 = read_counts(counts), time.monotonic()
        rss = peak_rss_mib(game_run.pid)
    finally:
        game_run.terminate()
        try:
            game_run.wait(timeout=10)
        except subprocess.TimeoutExpired:
            game_run.kill()
        shutil.rmtree(data, ignore_errors=True)
    frames = max(1, counts1[0] - counts0[0])
    per_frame = lambda ticks: ticks * 1000.0 / CLOCK_TICKS / frames  # noqa: E731
    return {
        "fps": round((counts1[0] - counts0[0]) / (wall1 - wall0), 1),
        "cpuMsPerFrame": round(per_frame(all1 - all0), 2),
        "mainMsPerFrame": round(per_frame(main1 - main0), 2),
        "otherThreadsMsPerFrame": round(per_frame((all1 - all0) - (main1 - main0)), 2),
        "xServerMsPerFrame": round(per_frame(server1 - server0), 2),
        "cpuCores": round((all1 - all0) / CLOCK_TICKS / (wall1 - wall0), 2),
        "draws": round((counts1[1] - counts0[1]) / frames, 1),
        "quads": round((counts1[2] - counts0[2]) / frames, 1),
        "peakRssMiB": round(rss, 1),
    }


def median_of(rounds):
    return {key: round(statistics.median(r[key] for r in rounds), 2) for key in rounds[0]}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("games", nargs="+", help="the game executable, or LABEL=executable for each build")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--cores", default="0,1", help="the cores the game may run on (taskset -c)")
    parser.add_argument("--scenarios", default="level-play,map-idle,level-idle")
    args = parser.parse_args()
    games = dict(g.split("=", 1) if "=" in g else (os.path.basename(g), g) for g in args.games)
    scenarios = args.scenarios.split(",")
    # Stopped early, it still ends its game and its display.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    work = tempfile.mkdtemp(prefix="frame-cost-")
    server, display = start_display()
    try:
        counter = build_counter(work)
        rounds = {label: {s: [] for s in scenarios} for label in games}
        for _ in range(args.rounds):
            for scenario in scenarios:
                for label, game in games.items():
                    figures = measure(game, scenario, args.seconds, args.cores, display, server.pid, counter, work)
                    rounds[label][scenario].append(figures)
                    print(f"{label} {scenario}: {json.dumps(figures)}", file=sys.stderr)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    result = {"seconds": args.seconds, "rounds": args.rounds, "cores": args.cores, "window": WINDOW,
              "builds": {label: {s: median_of(r) for s, r in by.items()} for label, by in rounds.items()}}
    print(json.dumps(result, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
