"""Headless Chromium driven through its DevTools protocol, with Python's standard library only.

    with Browser(profile_dir) as browser:
        page = browser.new_page()
        page.navigate("http://127.0.0.1:8080/play/")
        page.wait_for_console("moves-log: ", timeout=30)
"""
import base64
import json
import os
import re
import select
import socket
import struct
import subprocess
import time

CHROMIUM = "/usr/bin/chromium"


class DevToolsError(Exception):
    pass


class WebSocket:
    """A client of one WebSocket (RFC 6455): text frames out, messages in, pings answered."""

    def __init__(self, url):
        found = re.match(r"ws://([^/:]+):(\d+)(/.*)", url)
        if not found:
            raise DevToolsError("not a ws:// address: " + url)
        host, port, path = found.group(1), int(found.group(2)), found.group(3)
        self.sock = socket.create_connection((host, port), timeout=10)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n"
                           % (path, host, port, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise DevToolsError("the browser closed the DevTools connection at its start")
            head += chunk
        head, self.buffer = head.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise DevToolsError("the browser refused the DevTools connection: " + head.decode(errors="replace"))

    def send(self, text):
        payload = text.encode()
        header = bytearray([0x81])
        if len(payload) < 126:
            header.append(0x80 | len(payload))
        elif len(payload) < 65536:
            header.append(0x80 | 126)
            header += struct.pack(">H", len(payload))
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", len(payload))
        mask = os.urandom(4)
        masked = bytes(byte ^ mask[i % 4] for i, byte in enumerate(payload))
        self.sock.sendall(bytes(header) + mask + masked)

    def _read(self, count, deadline):
        while len(self.buffer) < count:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.sock], [], [], left)[0]:
                raise TimeoutError
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise DevToolsError("the browser closed the DevTools connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def receive(self, deadline):
        """The next whole text message; TimeoutError when none came before the deadline."""
        message = b""
        while True:
            first, second = self._read(2, deadline)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2, deadline))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8, deadline))[0]
            payload = self._read(length, deadline)
            opcode = first & 0x0F
            if opcode == 0x8:
                raise DevToolsError("the browser closed the DevTools connection")
            if opcode == 0x9:
                self._pong(payload)
                continue
            message += payload
            if first & 0x80:
                return message.decode()

    def _pong(self, payload):
        mask = os.urandom(4)
        self.sock.sendall(bytes([0x8A, 0x80 | len(payload)]) + mask +
                          bytes(byte ^ mask[i % 4] for i, byte in enumerate(payload)))

    def close(self):
        self.sock.close()


class Browser:
    """One headless Chromium on a fresh profile, closed with everything it started."""

    def __init__(self, profile_dir, extra_switches=()):
        switches = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--user-data-dir=" + profile_dir, "--remote-debugging-port=0"]
        if os.geteuid() == 0:
            # Chromium's sandbox refuses to run as root; elsewhere it stays on.
            switches.append("--no-sandbox")
        self.process = subprocess.Popen([CHROMIUM] + switches + list(extra_switches) + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.log = []
        address = None
        deadline = time.monotonic() + 30
        while address is None and time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            self.log.append(line)
            found = re.search(r"DevTools listening on (ws://\S+)", line)
            address = found.group(1) if found else None
        if address is None:
            self.close()
            raise DevToolsError("Chromium did not start:\n" + "".join(self.log[-20:]))
        self.socket = WebSocket(address)
        self.next_id = 0
        self.events = []

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        if getattr(self, "socket", None):
            try:
                self.command("Browser.close")
            except (DevToolsError, TimeoutError, OSError):
                pass
            self.socket.close()
            self.socket = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def command(self, method, params=None, session=None, timeout=30):
        """Sends one command and returns its result; events that arrive meanwhile are kept."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while True:
            answer = json.loads(self.socket.receive(deadline))
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise DevToolsError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            if "method" in answer:
                self.events.append(answer)

    def pump(self, until):
        """Reads events until until() holds, looking again at least every 0.2 s."""
        while not until():
            try:
                self.events.append(json.loads(self.socket.receive(time.monotonic() + 0.2)))
            except TimeoutError:
                pass

    def new_page(self):
        target = self.command("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.command("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session)


class Page:
    """One tab: its console lines (text, in order) and what the tests do with it."""

    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session
        self.seen = 0
        self.console = []
        self.exceptions = []
        for domain in ("Page.enable", "Runtime.enable"):
            self.command(domain)

    def command(self, method, params=None, timeout=30):
        return self.browser.command(method, params, self.session, timeout)

    def _collect(self):
        events = self.browser.events
        while self.seen < len(events):
            event = events[self.seen]
            self.seen += 1
            if event.get("sessionId") != self.session:
                continue
            if event["method"] == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(arg.get("value", arg.get("description", "")))
                                             for arg in event["params"]["args"]))
            elif event["method"] == "Runtime.exceptionThrown":
                self.exceptions.append(event["params"]["exceptionDetails"].get("exception", {})
                                       .get("description", event["params"]["exceptionDetails"]["text"]))

    def wait(self, condition, timeout):
        """Waits until condition() holds (checked as events arrive); whether it did in time."""
        deadline = time.monotonic() + timeout

        def done():
            self._collect()
            return condition() or time.monotonic() > deadline

        self.browser.pump(done)
        self._collect()
        return condition()

    def lines(self, prefix):
        """The console lines that start with the prefix, without it."""
        self._collect()
        return [line[len(prefix):] for line in self.console if line.startswith(prefix)]

    def wait_for_console(self, prefix, timeout, count=1):
        return self.wait(lambda: len(self.lines(prefix)) >= count, timeout)

    def navigate(self, url):
        self.command("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout=30):
        """The value of a JavaScript expression in the page (a promise is awaited)."""
        result = self.command("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                   "returnByValue": True}, timeout)
        if "exceptionDetails" in result:
            raise DevToolsError("in the page: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def emulate(self, width, height, scale, mobile, landscape=False):
        self.command("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile,
            "screenWidth": width, "screenHeight": height,
            "screenOrientation": {"type": "landscapePrimary" if landscape else "portraitPrimary",
                                  "angle": 90 if landscape else 0}})
        self.command("Emulation.setTouchEmulationEnabled", {"enabled": mobile, "maxTouchPoints": 5})

    def press_key(self, key, code):
        """A key pressed and let go on the focused element, as a keyboard's would be."""
        for kind in ("rawKeyDown", "keyUp"):
            self.command("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": key,
                                                    "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code})

    def screenshot(self, scale=1.0):
        """The page as PNG bytes, at the given fraction of its pixels."""
        metrics = self.command("Page.getLayoutMetrics")["cssVisualViewport"]
        clip = {"x": 0, "y": 0, "width": metrics["clientWidth"], "height": metrics["clientHeight"],
                "scale": scale}
        return base64.b64decode(self.command("Page.captureScreenshot", {"format": "png", "clip": clip})["data"])

    def close(self):
        self.browser.command("Target.closeTarget", {"targetId": self.target})
