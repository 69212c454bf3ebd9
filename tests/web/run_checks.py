#!/usr/bin/env python3
"""Checks the web build (build/web) in headless Chromium, served from 127.0.0.1 compressed, as
tools/serve-web serves it.

  tests/web/run_checks.py [--web build/web] [--out DIR] [--measure] [--phone-only]

- menu:   the front menu draws: a picture of the canvas that is not blank (many colours, bright
          text pixels);
- pixel ratio: on a screen of pixel ratio 2 the canvas has twice the pixels of its page size;
- tap:    a touch on a menu button reaches it and the scene changes;
- reload: a value saved before a reload of the page is there after it (IndexedDB);
- closed: that value is still there in the next browser run on the same profile;
- hidden: a page sent to the background saves an unsaved value and pauses; the next run has it;
- offline: the service worker keeps the build, and a second visit plays with no files served;
- phone: the page played as on a phone, with real touches (tests/web/phone_checks.py), its
         pictures in OUT/phone.
--measure adds the load time to the first menu frame, the frame cost of the play scene "Dry" and
a picture of it, the size of each file as it crosses the link, and the first menu frame on a
phone's 9 Mbit/s, 60 ms link. Everything runs in real time; the page posts its results to the server. Prints
one line per check and ends with "N passed, N failed".
"""
import argparse
import base64
import importlib.machinery
import importlib.util
import os
import queue
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import urllib.parse
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import phone_checks  # noqa: E402


def load_serve_web():
    """tools/serve-web as a module: the checks serve the build as players get it."""
    path = os.path.join(TOP, "tools", "serve-web")
    loader = importlib.machinery.SourceFileLoader("serve_web", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("serve_web", loader))
    loader.exec_module(module)
    return module


serve_web = load_serve_web()


def chromium_command():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("run_checks: no chromium on PATH (apt-get install -y chromium)")


RESULTS = queue.Queue()  # lines the page posts in real-time runs
SHOTS = {"dir": None}    # where the canvas pictures the page posts are written
OFFLINE = threading.Event()  # set: the server answers no file but the checks' own script


class QuietHandler(serve_web.CompressedHandler):
    def do_GET(self):
        if OFFLINE.is_set() and self.path.split("?")[0] != "/check.js":
            self.send_error(503, "offline")
            return
        super().do_GET()

    def do_POST(self):
        path, _, query = self.path.partition("?")
        length = int(self.headers.get("Content-Length", 0))
        if path == "/check-result" and length <= 4096:
            RESULTS.put(self.rfile.read(length).decode("utf-8", "replace"))
        elif path == "/check-shot" and length <= 64 << 20:
            # A data: URL of a PNG; the file name is a plain name inside the output folder.
            name = os.path.basename(urllib.parse.parse_qs(query).get("file", ["shot.png"])[0])
            body = self.rfile.read(length).decode("ascii", "replace")
            if not name.endswith(".png") or not body.startswith("data:image/png;base64,"):
                self.send_error(400)
                return
            with open(os.path.join(SHOTS["dir"], name), "wb") as f:
                f.write(base64.b64decode(body.split(",", 1)[1]))
        else:
            self.send_error(404)
            return
        self.send_response(204)
        self.end_headers()


def serve(folder):
    server = serve_web.make_server(folder, handler=QuietHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser_command(url, profile, extra):
    # WebGL 2 comes from SwiftShader, a CPU renderer; the rest keeps Chromium off the network and
    # away from what a first run would set up.
    cmd = [chromium_command(), "--headless", "--disable-gpu", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--window-size=1280,720",
           "--user-data-dir=" + profile]
    # Chromium's sandbox cannot start as root (CI runs as root); as anyone else it stays on.
    if os.geteuid() == 0:
        cmd.append("--no-sandbox")
    return cmd + extra + [url]


def run_browser(url, profile, extra, timeout_s=120):
    done = subprocess.run(browser_command(url, profile, extra), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, timeout=timeout_s)
    return done.stdout, done.stderr


def run_real_time(name, url, profile, timeout_s, flags=()):
    """(ok, line): the page runs in real time until it posts its result or the time is up."""
    while not RESULTS.empty():
        RESULTS.get()
    browser = subprocess.Popen(browser_command(url, profile, list(flags)), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        line = RESULTS.get(timeout=timeout_s)
    except queue.Empty:
        line = "%s: failed: no result within %d s" % (name, timeout_s)
    finally:
        browser.terminate()
        try:
            browser.wait(timeout=10)
        except subprocess.TimeoutExpired:
            browser.kill()
    return line.startswith(name + ": ok"), line


def png_pixels(path):
    """RGB(A) rows of an 8-bit truecolour PNG, decoded with the standard library."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(path + ": only 8-bit RGB or RGBA PNG files are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def not_blank(path):
    """(ok, text): the screenshot shows a drawn frame, not one flat colour."""
    width, height, channels, rows = png_pixels(path)
    colours, bright = set(), 0
    for y in range(0, height, 2):
        row = rows[y]
        for x in range(0, width, 2):
            px = row[x * channels:x * channels + 3]
            colours.add(px)
            bright += all(v > 200 for v in px)
    ok = len(colours) > 16 and bright > 100
    return ok, "%dx%d, %d colours, %d bright pixels (every other pixel)" % (width, height, len(colours), bright)


def page_checks(base, work, out, result, measure):
    """The page's own checks: each browser run loads check.js, which posts its result."""
    def shot(name, query, frames, flags=()):
        ok, line = run_real_time("shot", base + "?check=shot&file=%s&frames=%d%s" % (name, frames, query),
                                 os.path.join(work, "p-" + name), 90, flags)
        path = os.path.join(out, name)
        if not ok or not os.path.isfile(path):
            return False, line
        drawn, text = not_blank(path)
        return drawn, line + "; " + text

    result("menu", *shot("web-menu.png", "", 30))
    # On a screen of pixel ratio 2 the canvas has twice the pixels of its page size each way.
    ok, line = shot("web-menu-2x.png", "", 10, ["--force-device-scale-factor=2"])
    m = re.search(r"(\d+)x(\d+) pixels on (\d+)x(\d+) at pixel ratio 2\b", line)
    sharp = bool(m) and abs(int(m.group(1)) - 2 * int(m.group(3))) <= 2 and \
        abs(int(m.group(2)) - 2 * int(m.group(4))) <= 2
    result("pixel ratio", ok and sharp, line)
    result("tap", *run_real_time("tap", base + "?check=tap", os.path.join(work, "p-tap"), 90))
    profile = os.path.join(work, "p-saves")
    ok, line = run_real_time("reload", base + "?check=reload", profile, 90)
    result("reload", ok, line)
    # Then the browser is closed; another one on the same profile reads the value back.
    if ok:
        value = re.search(r"saved as (\d+)", line).group(1)
        ok, line = run_real_time("load", base + "?check=load&expect=" + value, profile, 90)
    result("closed", ok, line)
    # A page hidden with an unsaved value saves it on the way out; the next visit has it.
    profile = os.path.join(work, "p-hidden")
    ok, line = run_real_time("hidden", base + "?check=hidden", profile, 90)
    if ok:
        value = re.search(r"coins (\d+)", line).group(1)
        ok, again = run_real_time("load", base + "?check=load&expect=" + value, profile, 90)
        line += "; then " + again
    result("hidden", ok, line)
    # A second visit plays with the server gone: the service worker serves the kept copy.
    profile = os.path.join(work, "p-offline")
    ok, line = run_real_time("offline", base + "?check=offline", profile, 90)
    if ok:
        OFFLINE.set()
        try:
            ok, again = run_real_time("menu", base + "?check=menu", profile, 90)
        finally:
            OFFLINE.clear()
        line += "; then, with no files served: " + again
    result("offline", ok, line)

    if measure:
        result("load time", *run_real_time("menu", base + "?check=menu", os.path.join(work, "p-m1"), 60))
        result("Dry frame cost", *run_real_time("frames", base + "?check=frames&frames=600&scene=Dry",
                                                os.path.join(work, "p-m2"), 120))
        result("Dry screenshot", *shot("web-dry.png", "&scene=Dry", 60))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--web", default=os.path.join(TOP, "build", "web"))
    parser.add_argument("--out", default=None, help="keep screenshots here (default: a temporary folder)")
    parser.add_argument("--measure", action="store_true")
    parser.add_argument("--phone-only", action="store_true", help="only the checks played as on a phone")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.web, "game.wasm")):
        sys.exit("run_checks: %s has no game.wasm; build it with tools/web-build" % args.web)

    work = tempfile.mkdtemp(prefix="web-checks-")
    out = args.out or work
    os.makedirs(out, exist_ok=True)
    site = os.path.join(work, "site")
    shutil.copytree(args.web, site)
    shutil.copy(os.path.join(HERE, "check.js"), site)
    server = serve(site)
    base = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    passed = failed = 0

    def result(name, ok, text):
        nonlocal passed, failed
        passed += ok
        failed += not ok
        print("%s %s: %s" % ("PASS" if ok else "FAIL", name, text), flush=True)

    try:
        # The page runs in real time and posts its results (and the canvas pictures) to this
        # server: under virtual time the page often never gets its IndexedDB read back before the
        # budget is spent, and then shows nothing but its loading bar.
        SHOTS["dir"] = out
        if not args.phone_only:
            page_checks(base, work, out, result, args.measure)
        phone_checks.run(chromium_command(), base, server, serve_web.Link, work,
                         os.path.join(out, "phone"), result)
        if args.measure:
            phone_checks.measure(chromium_command(), base, server, serve_web.Link, args.web, work, result)
    finally:
        server.shutdown()
        # The browser profiles and the served copy go; pictures stay only in --out.
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
