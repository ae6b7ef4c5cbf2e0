#!/usr/bin/env python3
"""The browser version in headless Chromium against a real vialora-server: the page loads and
draws the title then the map, level 1 played by a script logs the moves vialora-sim logs for the
same seed and swaps and its event reaches the server, the save outlives a closed tab and a
reload, phone and tablet screens are drawn, and once installed the game starts offline and its
queued event arrives when the server is back. Screenshots are kept for people to look at.

    python3 tests/web/run_web_tests.py --build build/release --page build/web/page
    python3 tests/web/run_web_tests.py --build build/release --stand-in     # without the game

Prints one line a test ("ok NAME", or "FAILED NAME: why") and what it measured; exits 1 when a
test failed, 2 when it could not start.
"""
import argparse
import base64
import json
import os
import shutil
import socket
import sqlite3
import ssl
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import CHROMIUM, Browser, DevToolsError  # noqa: E402
from pngpixels import looks_drawn  # noqa: E402

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVEL_1_SEED = 1
# The taught swap, then four more that win level 1 on seed 1 (as the desktop's scripted tests).
LEVEL_1_SWAPS = [(4, 5, 5, 5), (3, 9, 4, 9), (4, 9, 4, 8), (5, 9, 5, 8), (5, 9, 6, 9)]
LEVEL_1_SWAP_TIMES = [10.0, 12.5, 16.5, 20.5, 24.5]
# Loading the engine and the assets in a software-drawn browser takes a while on a slow machine.
LOAD_SECONDS = 120


def cell_point(x, y):
    """The centre of board cell (x, y) on the 540 x 960 page, from the top-left."""
    return "%d %d" % (18 + 56 * (x - 1) + 28, 960 - (228 + 56 * (y - 1) + 28))


def level_1_script():
    lines = []
    for (x1, y1, x2, y2), at in zip(LEVEL_1_SWAPS, LEVEL_1_SWAP_TIMES):
        lines += ["%.2f down %s" % (at, cell_point(x1, y1)), "%.2f move %s" % (at + 0.05, cell_point(x2, y2)),
                  "%.2f up %s" % (at + 0.15, cell_point(x2, y2))]
    return "\n".join(lines) + "\n"


def simulated_moves(sim):
    """vialora-sim's moves log of level 1 for the seed and swaps the scripts play, line by line."""
    swaps = ";".join(",".join(map(str, swap)) for swap in LEVEL_1_SWAPS)
    return subprocess.run([sim, os.path.join(SOURCE, "assets", "Levels", "1.xml"), "--seed", str(LEVEL_1_SEED),
                           "--moves", swaps, "--json"], check=True, capture_output=True, text=True).stdout.splitlines()


def level_1_query():
    return "?level=1&seed=%d&movesLog=1&script=%s" % (LEVEL_1_SEED, script_address(level_1_script()))


def script_address(text):
    """The script as a data: address, escaped for the page's query (which decodes it once)."""
    return urllib.parse.quote("data:text/plain," + urllib.parse.quote(text), safe="")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Server:
    """vialora-server serving the page, on a port that stays the same across restarts."""

    def __init__(self, binary, page, database, isolation):
        self.command = [binary, "--port", str(free_port()), "--db", "sqlite:" + database, "--web", page,
                        "--web-isolation", "on" if isolation else "off"]
        self.database = database
        self.process = None
        self.url = None

    def start(self):
        self.process = subprocess.Popen(self.command, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("listening on "):
            raise RuntimeError("the server did not start: " + line)
        self.url = line.split()[-1]

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(20)
        self.process = None

    def events(self, kind):
        with sqlite3.connect(self.database) as rows:
            return rows.execute("select count(*) from event where type = ?", (kind,)).fetchone()[0]

    def accounts(self, name):
        with sqlite3.connect(self.database) as rows:
            return rows.execute("select count(*) from account where name = ?", (name,)).fetchone()[0]


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.25)
    return True


class Failure(Exception):
    pass


class Skipped(Exception):
    """A test that cannot run on this machine (a tool missing), with why."""


def check(condition, why):
    if not condition:
        raise Failure(why)


class HttpsFront:
    """tools/nginx/https-front.sh in front of the server on every address of this machine, as
    scripts/play-web.sh --bind 0.0.0.0 starts it, with a certificate of its own in the scratch folder."""

    def __init__(self, server, scratch):
        search = os.environ.get("PATH", "") + ":/usr/sbin"  # Debian's nginx is there
        missing = [tool for tool in ("nginx", "openssl") if not shutil.which(tool, path=search)]
        if missing:
            raise Skipped("%s not installed (deps/https-front.list)" % " and ".join(missing))
        self.certificates = os.path.join(scratch, "tls")
        upstream = urllib.parse.urlsplit(server.url).netloc
        self.process = subprocess.Popen(["bash", os.path.join(SOURCE, "tools", "nginx", "https-front.sh"),
                                         "--port", str(free_port()), "--upstream", upstream,
                                         "--certificates", self.certificates], stdout=subprocess.PIPE, text=True)
        self.urls = []
        for line in self.process.stdout:
            self.urls.append(line.split()[-1])
            if "//127.0.0.1:" in line:
                break
        if not self.urls:
            self.process.wait(20)
            raise Failure("the https front did not start")

    def network_url(self):
        """The front's address on the network (the one a phone opens), or None without one."""
        return next((url for url in self.urls if "//127." not in url), None)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.process.terminate()
        self.process.wait(20)


def accept_certificate_warning(page):
    """Clicks through the browser's warning about a certificate it does not know, as a player does
    once ("Advanced", then "Proceed")."""
    def warning_shown():
        try:
            return page.evaluate("!!document.getElementById('proceed-link')")
        except DevToolsError:  # the warning's page was not there yet
            return False

    shown = page.wait(warning_shown, 30)
    check(shown, "no certificate warning to accept at %s" % page.evaluate("location.href"))
    page.evaluate("document.getElementById('details-button').click(); document.getElementById('proceed-link').click()")


class WebTests:
    def __init__(self, arguments, server, scratch):
        self.arguments = arguments
        self.server = server
        self.scratch = scratch
        self.shots = arguments.screenshots
        self.figures = []
        os.makedirs(self.shots, exist_ok=True)

    def browser(self, name):
        return Browser(tempfile.mkdtemp(prefix=name + "-", dir=self.scratch))

    def open(self, browser, query="", width=540, height=960, scale=1, mobile=False, landscape=False):
        page = browser.new_page()
        page.emulate(width, height, scale, mobile, landscape)
        page.navigate(self.server.url + "play/" + query)
        return page

    def expect_started(self, page):
        check(page.wait_for_console("page: first frame after ", LOAD_SECONDS),
              "no first frame; the page said: %s" % self.said(page))
        check(not page.lines("page: error"), "the page failed: %s" % page.lines("page: error"))

    @staticmethod
    def said(page):
        return (page.console[-8:] + page.exceptions[-4:]) or "nothing"

    def keep_screenshot(self, page, name):
        path = os.path.join(self.shots, "web-%s.png" % name)
        with open(path, "wb") as file:
            file.write(page.screenshot())
        check(looks_drawn(page.screenshot(scale=0.25)), "%s is blank (kept in %s)" % (name, path))

    @staticmethod
    def level_ends(page):
        """Whether the level played ends (its result line logged) in the time a script's play takes."""
        return page.wait(lambda: any(line.startswith('{"result"') for line in page.lines("moves-log: ")), 90)

    def scenes(self, page):
        return [json.loads(tree)["children"][0]["type"] for tree in page.lines("dump-tree: ")]

    def saved(self, page, sql):
        """The first row of a query on the save the page keeps in IndexedDB (None without a save)."""
        contents = page.evaluate("""new Promise((resolve, reject) => {
            const opening = indexedDB.open('/save');
            opening.onerror = () => reject(opening.error);
            opening.onsuccess = () => {
              const database = opening.result;
              if (!database.objectStoreNames.contains('FILE_DATA')) { resolve(null); return; }
              const files = database.transaction('FILE_DATA').objectStore('FILE_DATA');
              const reading = files.get('/save/pellwick.db');
              reading.onsuccess = () => {
                const bytes = reading.result ? new Uint8Array(reading.result.contents) : null;
                let text = '';
                for (let i = 0; bytes && i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
                database.close();
                resolve(bytes ? btoa(text) : null);
              };
            };
          })""")
        if not contents:
            return None
        path = tempfile.mktemp(suffix=".db", dir=self.scratch)
        with open(path, "wb") as file:
            file.write(base64.b64decode(contents))
        with sqlite3.connect(path) as save:
            return save.execute(sql).fetchone()

    def saved_level_1_stars(self, page):
        """Level 1's stars in the save (0 when it has no result)."""
        row = self.saved(page, "select max(stars) from level where id = 1")
        return row[0] or 0 if row else 0

    def test_the_title_then_the_map_are_drawn(self):
        with self.browser("title") as browser:
            page = self.open(browser, "?script=" + script_address("0.5 dump-tree title\n8 dump-tree map\n"))
            self.expect_started(page)
            self.figures.append("first frame %s after the navigation began" % page.lines("page: first frame after ")[0])
            check(page.wait_for_console("dump-tree: ", LOAD_SECONDS, 1), "no node tree of the title")
            self.keep_screenshot(page, "title")
            check(page.wait_for_console("dump-tree: ", 30, 2), "no node tree of the map")
            self.keep_screenshot(page, "map")
            check(self.scenes(page) == ["SplashScene", "MapScene"], "the scenes were %s" % self.scenes(page))

    def check_moves_log(self, page):
        expected = simulated_moves(self.arguments.sim)
        check(page.lines("moves-log: ") == expected,
              "the moves log differs from vialora-sim's:\n  %s\nexpected\n  %s"
              % ("\n  ".join(page.lines("moves-log: ")), "\n  ".join(expected)))

    def test_level_1_logs_the_simulators_moves_and_its_win_outlives_a_reload(self):
        events_before = self.server.events("level completed")
        with self.browser("level-1") as browser:
            page = self.open(browser, level_1_query(), mobile=True)
            self.expect_started(page)
            check(self.level_ends(page), "level 1 was not won; the page said: %s" % self.said(page))
            self.check_moves_log(page)
            check(wait_until(lambda: self.server.events("level completed") > events_before, 60),
                  "the server never stored the level completed event; the page said: %s" % self.said(page))
            page.navigate(self.server.url + "play/")
            check(page.wait_for_console("page: save loaded", LOAD_SECONDS, 2), "the reload did not load the save")
            check(self.saved_level_1_stars(page) >= 1, "the reload lost level 1's stars (and level 2)")

    def test_a_tab_closed_right_after_a_win_keeps_it(self):
        events_before = self.server.events("level completed")
        with self.browser("closed-tab") as browser:
            page = self.open(browser, level_1_query(), mobile=True)
            self.expect_started(page)
            won = self.level_ends(page)
            check(won, "level 1 was not won; the page said: %s" % self.said(page))
            # The win must reach IndexedDB by itself, soon after the result and without the page
            # being hidden; the tab closes the moment it is there. (A fixed second was too short
            # for a loaded 2-core machine, where the save's write and copy took longer.)
            check(wait_until(lambda: self.saved_level_1_stars(page) >= 1, 20),
                  "the win never reached the browser's storage while the tab was open")
            page.close()
            again = self.open(browser)
            self.expect_started(again)
            check(self.saved_level_1_stars(again) >= 1, "the win was lost with the closed tab")
            check(wait_until(lambda: self.server.events("level completed") > events_before, 60),
                  "the level completed event was lost with the closed tab; the page said: %s" % self.said(again))

    def test_phone_and_tablet_screens_are_drawn(self):
        devices = [("phone", dict(width=412, height=915, scale=2.625, mobile=True), "phone"),
                   ("tablet-landscape", dict(width=1024, height=768, scale=1, mobile=True, landscape=True), "tablet")]
        for name, screen, profile in devices:
            with self.browser(name) as browser:
                page = browser.new_page()
                page.command("Network.enable")
                page.emulate(screen["width"], screen["height"], screen["scale"], screen["mobile"],
                             screen.get("landscape", False))
                page.navigate(self.server.url + "play/?script=" + script_address("8 dump-tree map\n"))
                self.expect_started(page)
                check(page.lines("page: profile ") == [profile], "%s chose %s" % (name, page.lines("page: profile ")))
                check(page.wait_for_console("dump-tree: ", 60), "%s: no map" % name)
                self.keep_screenshot(page, name + "-map")
                sent = sum(event["params"].get("encodedDataLength", 0) for event in browser.events
                           if event.get("method") == "Network.loadingFinished" and event.get("sessionId") == page.session)
                self.figures.append("%s (%s profile): %.2f MB transferred by the map" % (name, profile, sent / 1e6))
                fills = page.evaluate("(() => { const box = document.querySelector('canvas').getBoundingClientRect();"
                                      " return box.width === innerWidth && box.height === innerHeight; })()")
                check(fills, "%s: the canvas does not fill the page" % name)

    def test_a_name_typed_on_the_phones_keyboard_makes_an_account(self):
        # The map's sign-in tab, then "Play with friends": its name field asks for the keyboard.
        script = "9 tap 510 41\n10 key enter\n"
        with self.browser("keyboard") as browser:
            page = self.open(browser, "?script=" + script_address(script))
            self.expect_started(page)
            check(page.wait_for_console("page: keyboard on", 60), "the name field never asked for the keyboard")
            check(page.evaluate("document.activeElement === document.getElementById('typing')"),
                  "the page's text box does not have the focus")
            # A keyboard's correction: a wrong letter typed, erased in the box, then the right one.
            page.command("Input.insertText", {"text": "Ada Lovelacx"})
            page.press_key("Backspace", 8)
            page.command("Input.insertText", {"text": "e"})
            self.keep_screenshot(page, "name-typed")
            page.press_key("Enter", 13)
            check(page.wait_for_console("page: keyboard off", 30), "Enter did not answer the name's dialog")
            check(wait_until(lambda: self.server.accounts("Ada Lovelace") == 1, 60),
                  "the server made no account named 'Ada Lovelace'; the page said: %s" % self.said(page))

    def test_a_hidden_page_pauses_the_level_at_once_and_writes_the_save_back(self):
        with self.browser("hidden") as browser:
            page = self.open(browser, "?level=2&seed=1&script=" + script_address("10 dump-tree level\n"),
                             width=412, height=915, scale=2.625, mobile=True)
            self.expect_started(page)
            check(page.wait_for_console("dump-tree: ", 60), "no level")
            check(self.scenes(page) == ["LevelScene"], "the scenes were %s" % self.scenes(page))
            self.figures.append("phone (412 x 915): the level screen at %.1f frames a second" % page.evaluate(
                """new Promise((resolve) => {
                    let frames = 0;
                    const start = performance.now();
                    const count = () => {
                      ++frames;
                      if (performance.now() - start < 3000) requestAnimationFrame(count);
                      else resolve(frames * 1000 / (performance.now() - start));
                    };
                    requestAnimationFrame(count);
                  })"""))
            synced = len(page.lines("page: save synced"))
            # What the game says while the page hides, before any other frame: a hidden page has none.
            said = page.evaluate("""(() => {
                const said = [];
                const log = console.log;
                console.log = (...line) => { said.push(line.join(' ')); log(...line); };
                Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
                Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
                document.dispatchEvent(new Event('visibilitychange'));
                console.log = log;
                return said;
              })()""")
            check("Level 2 paused: the player looked away" in said, "hiding the page did not pause the level: %s" % said)
            check(page.wait_for_console("page: save synced", 30, synced + 1), "the hidden page's save was not written back")
            page.evaluate("""delete document.visibilityState; delete document.hidden;
                document.dispatchEvent(new Event('visibilitychange'));""")
            check(not page.lines("page: error") and not page.exceptions,
                  "coming back went wrong: %s" % self.said(page))

    def test_once_installed_the_game_plays_offline(self):
        events_before = self.server.events("level completed")
        with self.browser("offline") as browser:
            page = self.open(browser)
            self.expect_started(page)
            check(page.evaluate("navigator.serviceWorker.ready.then(() => true)", LOAD_SECONDS),
                  "the service worker did not install")
            # The first load came before the worker: the second goes through it and keeps the profile's files.
            page.command("Page.reload")
            check(page.wait_for_console("page: first frame after ", LOAD_SECONDS, 2), "the second load did not start")
            check(page.evaluate("!!navigator.serviceWorker.controller"), "the service worker does not serve the page")
            self.server.stop()
            page.navigate(self.server.url + "play/" + level_1_query())
            try:
                check(page.wait_for_console("page: first frame after ", LOAD_SECONDS, 3),
                      "offline, the page did not start: %s" % self.said(page))
                won = self.level_ends(page)
                check(won, "offline, level 1 was not won: %s" % self.said(page))
                check(self.server.events("level completed") == events_before, "an event arrived with no server")
            finally:
                self.server.start()
            check(wait_until(lambda: self.server.events("level completed") > events_before, 60),
                  "the event queued offline never reached the server once it was back")

    def test_a_phone_on_the_network_plays_over_https(self):
        with HttpsFront(self.server, self.scratch) as front:
            url = front.network_url()
            if not url:
                raise Skipped("this machine has no address on a network, only 127.0.0.1")
            # The certificate names the address the phone opens, and the server's answers keep their headers.
            trusting = ssl.create_default_context(cafile=os.path.join(front.certificates, "server.crt"))
            with urllib.request.urlopen(url + "play/", context=trusting, timeout=30) as answer:
                check(answer.headers.get("Cross-Origin-Embedder-Policy") == "require-corp",
                      "the https front lost the isolation headers: %s" % dict(answer.headers))
            with self.browser("https") as browser:
                page = browser.new_page()
                page.emulate(412, 915, 2.625, True)
                page.navigate(url + "play/?script=" + script_address("8 dump-tree map\n"))
                accept_certificate_warning(page)
                self.expect_started(page)
                check(page.evaluate("crossOriginIsolated"), "the page over https is not cross-origin isolated")
                check(page.wait_for_console("dump-tree: ", 60), "no map over https; the page said: %s" % self.said(page))
                check(self.scenes(page) == ["MapScene"], "over https the scenes were %s" % self.scenes(page))
                self.keep_screenshot(page, "https-phone-map")
                page.emulate(915, 412, 2.625, True, landscape=True)
                page.wait(lambda: False, 2.0)
                self.keep_screenshot(page, "https-phone-landscape-map")
                # What the accepted warning costs: Chromium keeps no service worker for such an origin.
                page.wait_for_console("service-worker: ", 30)
                self.figures.append("over https with the certificate's warning accepted, service-worker: %s"
                                    % (page.lines("service-worker: ") or ["(no word)"])[0])
                page.navigate(url + "play/")
                check(page.wait_for_console("page: first frame after ", LOAD_SECONDS, 2),
                      "the warning, once accepted, came back at the next load: %s" % self.said(page))

    @staticmethod
    def run_once_more_if_the_browser_died(test, name):
        """Headless Chromium on a loaded machine now and then ends its DevTools connection mid-test
        (it has happened once in many full runs, never twice in a row): such a test runs once more
        in a new browser, and says so. Any other failure, or a second death, fails it."""
        try:
            test()
        except DevToolsError as died:
            if "closed the DevTools connection" not in str(died):
                raise
            print("retried %s: the browser closed its DevTools connection the first time" % name, flush=True)
            test()

    def run(self):
        failed = 0
        for name in [name for name in dir(self) if name.startswith("test_")]:
            if self.arguments.only and self.arguments.only not in name:
                continue
            started = time.monotonic()
            try:
                self.run_once_more_if_the_browser_died(getattr(self, name), name[5:])
                print("ok %s (%.1f s)" % (name[5:], time.monotonic() - started), flush=True)
            except Skipped as why:
                print("skipped %s: %s" % (name[5:], why), flush=True)
            except Exception as failure:  # one test's fault must not hide the others'
                failed += 1
                print("FAILED %s: %s" % (name[5:], failure), flush=True)
        for figure in self.figures:
            print("figure: " + figure)
        return failed


def stand_in_page(sim, scratch):
    """The stand-in page with the web folder's files, its moves log and a save after level 1's win."""
    page = os.path.join(scratch, "page")
    shutil.copytree(os.path.join(SOURCE, "tests", "web", "fixtures", "stand-in"), page)
    shutil.copytree(os.path.join(SOURCE, "web"), page, dirs_exist_ok=True)
    with open(os.path.join(page, "stand-in-moves.jsonl"), "w") as file:
        file.write("\n".join(simulated_moves(sim)) + "\n")
    with sqlite3.connect(os.path.join(page, "stand-in-save.db")) as save:
        save.execute("create table level (id integer primary key, time integer, stars integer, score integer)")
        save.execute("insert into level values (1, 0, 1, 1130)")
    return page


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True, help="the desktop build folder (its server and vialora-sim)")
    parser.add_argument("--page", help="the browser build's page folder (build/web/page)")
    parser.add_argument("--stand-in", action="store_true", help="test the stand-in page instead of the game")
    parser.add_argument("--screenshots", help="where screenshots go (default: BUILD/screenshots)")
    parser.add_argument("--only", help="run only the tests whose name holds this")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    arguments.sim = os.path.join(build, "tools", "sim", "vialora-sim")
    arguments.screenshots = arguments.screenshots or os.path.join(build, "screenshots")
    if not os.access(CHROMIUM, os.X_OK):
        print("Chromium is not installed (Debian's chromium package)", file=sys.stderr)
        return 2
    if not arguments.stand_in and not (arguments.page and os.path.isfile(os.path.join(arguments.page, "index.html"))):
        print("no page to test: give --page FOLDER (with its index.html) or --stand-in", file=sys.stderr)
        return 2
    scratch = tempfile.mkdtemp(prefix="vialora-web-tests-")
    server = None
    try:
        page = stand_in_page(arguments.sim, scratch) if arguments.stand_in else os.path.abspath(arguments.page)
        # The build's threads share memory, which needs the isolation headers; the stand-in has none.
        server = Server(os.path.join(build, "server", "vialora-server"), page, os.path.join(scratch, "server.db"),
                        isolation=not arguments.stand_in)
        server.start()
        return 1 if WebTests(arguments, server, scratch).run() else 0
    finally:
        if server:
            server.stop()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
