#!/usr/bin/env python3
"""The phone build's frame in headless Chromium on a landscape phone's screen (844 x 390 CSS
pixels) at device pixel ratios 1, 2 and 3, with the 3D view's resolution automatic and at each
fixed step, all in one run, one browser at a time.

  bench/web_frame.py [--web build/web] [--before DIR] [--ratios 1,2,3] [--scales 0,1,0.75,0.5]
                     [--scene Dry] [--warm S] [--seconds S] [--rounds N] [--shots DIR]

--before DIR measures another build (say, one of an older commit) beside it, at ratio 1 and its
own fixed resolution, in the same rounds. Frames are what the page sees: the wall time from one
animation frame to the next (what a player gets, the GPU's work included: Chromium draws WebGL
with SwiftShader, on the CPU) and the page's CPU time per frame. Prints a line per run, then a
table of medians over the rounds.
"""
import argparse
import base64
import functools
import http.server
import json
import os
import queue
import shutil
import socketserver
import statistics
import subprocess
import sys
import tempfile
import threading
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
RESULTS = queue.Queue()
SHOTS = {"dir": None}  # --shots: a picture of each run's last frame goes here
# Headless Chromium's window keeps this many pixels of its height for itself: the page gets 390.
CHROME_PX = 143


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm"}

    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0))
        path, _, query = self.path.partition("?")
        if path == "/frame-result" and length <= 4096:
            RESULTS.put(self.rfile.read(length).decode("utf-8", "replace"))
            self.send_response(204)
        elif path == "/frame-shot" and SHOTS["dir"] and length <= 64 << 20:
            # A data: URL of a PNG, kept under a plain file name inside --shots.
            name = os.path.basename(urllib.parse.parse_qs(query).get("file", ["shot.png"])[0])
            body = self.rfile.read(length).decode("ascii", "replace")
            if name.endswith(".png") and body.startswith("data:image/png;base64,"):
                with open(os.path.join(SHOTS["dir"], name), "wb") as f:
                    f.write(base64.b64decode(body.split(",", 1)[1]))
            self.send_response(204)
        else:
            self.send_response(404)
        self.end_headers()

    def log_message(self, *args):
        pass


def site(build, work, name):
    """A copy of a build with the measuring script as its check.js, served from 127.0.0.1."""
    folder = os.path.join(work, name)
    shutil.copytree(build, folder)
    shutil.copy(os.path.join(HERE, "web_frame.js"), os.path.join(folder, "check.js"))
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/index.html" % server.server_address[1]


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        if shutil.which(name):
            return shutil.which(name)
    sys.exit("web_frame: no chromium on PATH (apt-get install -y chromium)")


def measure(url, ratio, profile, timeout):
    while not RESULTS.empty():
        RESULTS.get()
    cmd = [chromium(), "--headless=new", "--use-gl=angle", "--use-angle=swiftshader",
           "--enable-unsafe-swiftshader", "--window-size=844,%d" % (390 + CHROME_PX),
           "--force-device-scale-factor=%g" % ratio, "--user-data-dir=" + profile,
           "--disable-background-networking", "--disable-component-update", "--no-first-run",
           "--disable-sync"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        cmd.append("--no-sandbox")  # Chromium's sandbox cannot start as root
    browser = subprocess.Popen(cmd + [url], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return json.loads(RESULTS.get(timeout=timeout))
    except queue.Empty:
        return {"error": "no result within %d s" % timeout}
    finally:
        browser.terminate()
        try:
            browser.wait(timeout=10)
        except subprocess.TimeoutExpired:
            browser.kill()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--web", default=os.path.join(TOP, "build", "web"))
    p.add_argument("--before", default=None)
    p.add_argument("--ratios", default="1,2,3")
    p.add_argument("--scales", default="0,1,0.75,0.5")
    p.add_argument("--scene", default="Dry")
    p.add_argument("--warm", type=float, default=6)
    p.add_argument("--seconds", type=float, default=10)
    p.add_argument("--rounds", type=int, default=1)
    p.add_argument("--shots", default=None, help="a picture of each run's last frame, in this folder")
    a = p.parse_args()
    if a.shots:
        os.makedirs(a.shots, exist_ok=True)
        SHOTS["dir"] = a.shots
    work = tempfile.mkdtemp(prefix="web-frame-")
    builds = [("after", a.web)] + ([("before", a.before)] if a.before else [])
    served = {name: site(folder, work, name) for name, folder in builds}
    runs = []
    for name, _ in builds:
        for ratio in [float(r) for r in a.ratios.split(",")]:
            scales = [float(s) for s in a.scales.split(",")] if name == "after" else [1.0]
            if name == "before" and ratio != 1.0:
                continue
            runs += [(name, ratio, s) for s in scales]
    figures = {}
    try:
        for round_ in range(a.rounds):
            for name, ratio, scale in runs:
                mode = "auto" if scale == 0 else "%d%%" % round(scale * 100)
                url = served[name][1] + "?check=frame&scene=%s&scale=%g&warm=%g&seconds=%g" % (
                    a.scene, scale, a.warm, a.seconds)
                if a.shots:
                    url += "&shot=%s-ratio%g-%s.png" % (name, ratio, mode.replace("%", ""))
                r = measure(url, ratio, os.path.join(work, "profile-%d" % len(figures)), a.warm + a.seconds + 60)
                print("%s ratio %g %s: %s" % (name, ratio, mode, json.dumps(r)), flush=True)
                if "error" not in r:
                    figures.setdefault((name, ratio, mode), []).append(r)
    finally:
        for server, _ in served.values():
            server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print("\n| build | pixel ratio | canvas | 3D resolution | drawn at | frame ms (median of means) | p95 ms | page CPU ms |")
    print("|---|---|---|---|---|---|---|---|")
    for (name, ratio, mode), rs in figures.items():
        med = lambda k: statistics.median(r[k] for r in rs)
        print("| %s | %g | %s | %s | %.0f%% | %.1f | %.1f | %.1f |" % (
            name, ratio, rs[0]["canvas"], mode, 100 * med("drawn_scale"), med("mean_ms"), med("p95_ms"), med("cpu_ms")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
