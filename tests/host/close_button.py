#!/usr/bin/env python3
"""Presses the real window's close button during a level, as a window manager does.

Level 2 (seed 1) is played for one move, then the window is asked to close (WM_DELETE_WINDOW).
The game must ask whether to quit the level, take the Yes queued by its script, and end with
status 0 and one token fewer in its save.

    close_button.py GAME WORK   (on an X display, e.g. under xvfb-run)
"""
import ctypes
import os
import shutil
import sqlite3
import subprocess
import sys
import time

# The first cell of the bottom row, moved right: a row of three on the seeded board.
SCRIPT = "0.1 answer yes\n6 down 46 704\n6.05 move 102 704\n6.15 up 102 704\n120 quit\n"


class Xlib:
    """The few calls of libX11 the test needs, through ctypes (no X tools need be installed)."""

    def __init__(self):
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(None)

    def window_named(self, title):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x.XQueryTree(self.display, self.x.XDefaultRootWindow(self.display), ctypes.byref(root),
                          ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
        found = None
        for i in range(count.value):
            name = ctypes.c_char_p()
            if self.x.XFetchName(self.display, children[i], ctypes.byref(name)) and name.value == title:
                found = children[i]
        if count.value:
            self.x.XFree(children)
        return found

    def press_close(self, window):
        x = self.x

        class Data(ctypes.Union):
            _fields_ = [("l", ctypes.c_long * 5)]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int), ("data", Data)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data.l[0] = x.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        x.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        x.XFlush(self.display)


def wait_for(test, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(0.1)
    return False


def main():
    game, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    script = os.path.join(work, "script.txt")
    moves = os.path.join(work, "moves.jsonl")
    with open(script, "w") as f:
        f.write(SCRIPT)
    with open(os.path.join(work, "log.txt"), "w") as log:
        play = subprocess.Popen([game, "--level", "2", "--seed", "1", "--data-dir", os.path.join(work, "data"),
                                 "--script", script, "--moves-log", moves], stdout=log, stderr=subprocess.STDOUT)
        moved = wait_for(lambda: os.path.exists(moves) and '"move":1' in open(moves).read(), 90)
        x = Xlib()
        window = x.window_named(b"Vialora")
        if not moved or window is None:
            play.kill()
            sys.exit("the move was not made or the window not found")
        x.press_close(window)
        try:
            status = play.wait(60)
        except subprocess.TimeoutExpired:
            play.kill()
            sys.exit("the game did not end after its close button and the Yes")
    lines = open(os.path.join(work, "log.txt")).read().splitlines()
    tokens = sqlite3.connect(os.path.join(work, "data", "pellwick.db")).execute(
        "SELECT value FROM var WHERE name = 'tokens'").fetchone()[0]
    problems = []
    if status != 0:
        problems.append(f"status {status}")
    if "Dialog 'Vialora': Quit the level? It costs a token. -> yes" not in lines:
        problems.append("the question was not asked and answered")
    if tokens != "4":
        problems.append(f"the save holds {tokens} tokens")
    if problems:
        sys.exit("; ".join(problems) + "\n" + "\n".join(lines[-20:]))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
