"""The web build played as on a phone: headless Chromium through its DevTools protocol, emulating a
landscape phone (844 x 390 CSS pixels at pixel ratio 3, mobile, touch only, a notch of 47 CSS
pixels on each side and a home indicator of 21 at the bottom), with real touches
(Input.dispatchTouchEvent), which the browser treats as a player's own. In order, on one page:

- loading: on a 9 Mbit/s link with 60 ms latency, the bar rises with the bytes of every file and
  reaches its end only after the wasm has arrived; the first menu frame's time;
- sound: before a touch every audio context is held; after the taps that switch MUSIC and SOUND
  on, they run and what reaches the speakers is more than silence; the first tap asks for the
  whole screen;
- help: reached by taps (PLAY, the Dry card), the level selector's help names touch controls,
  and a tap on its scout line does what A does on a keyboard;
- level: "Dry", entered by taps from there (DUST, LEVELS, PLAY), its pause button, stick and coins
  clear of the notch, moved in with the stick, aimed by a drag that starts on FIRE (the view turns) and
  fired in by touch (a round leaves the magazine), all fingers at once; a lifted finger keeps the
  stick, a cancelled touch recentres it; touch never asks for pointer lock;
- upright: turned upright mid-level, the page shows its cover and the game draws nothing and
  pauses; turned back, the pause panel is up and the clock frozen until RESUME;
- hidden: another tab in front pauses and saves; back, the sound the browser suspended meanwhile
  runs again and the pause panel is up;
- quit: the front menu has no QUIT; a game that stops anyway leaves a page that says so, whose
  PLAY AGAIN starts it afresh;
- console: the game's log lines reach the console at their own level.
A picture of each step goes to OUT (docs/screenshots/phone/ keeps them).
"""
import base64
import os
import time

from devtools import Browser, DevToolsError

HERE = os.path.dirname(os.path.abspath(__file__))
LANDSCAPE = dict(width=844, height=390, deviceScaleFactor=3, mobile=True,
                 screenOrientation={"type": "landscapePrimary", "angle": 90})
UPRIGHT = dict(width=390, height=844, deviceScaleFactor=3, mobile=True,
               screenOrientation={"type": "portraitPrimary", "angle": 0})
NOTCH = {"left": 47, "right": 47, "top": 0, "bottom": 21}
# A phone's link: 9 Mbit/s, 60 ms. The server plays it (tools/serve-web's Link): DevTools' own
# network emulation here let the game's data and wasm through at full speed when they were
# fetched by emscripten's loader.
MBIT, LATENCY = 9, 0.060
HUD = "Player/HUD/"


class Phone:
    def __init__(self, browser, base, out):
        self.browser, self.base, self.out = browser, base, out
        self.page = browser.page()
        self.console = []
        browser.listen(self._event)
        self.page.call("Page.enable")
        self.page.call("Runtime.enable")
        self.page.call("Network.enable")
        with open(os.path.join(HERE, "phone_probe.js")) as f:
            self.page.call("Page.addScriptToEvaluateOnNewDocument", source=f.read())
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.page.call("Emulation.setSafeAreaInsetsOverride", insets=NOTCH)
        self.turn(LANDSCAPE)

    def _event(self, message):
        if message.get("method") == "Runtime.consoleAPICalled" and \
                message.get("sessionId") == self.page.session:
            p = message["params"]
            text = " ".join(str(a.get("value", "")) for a in p.get("args", []))
            self.console.append((p["type"], text))

    def turn(self, metrics):
        self.page.call("Emulation.setDeviceMetricsOverride", **metrics)

    def open(self, query="", timeout=60):
        """Loads the page and waits for the game's first frame; the ms it took, or None."""
        self.page.call("Page.navigate", url=self.base + query)
        time.sleep(0.3)
        if not self.page.wait_for("window.Module && 'firstFrameMs' in Module", timeout):
            return None
        return self.page.evaluate("Module.firstFrameMs")

    def game(self, function, *args):
        """A call of one of the game's own functions for the checks (browser.cpp), as text."""
        types = ", ".join("'string'" if isinstance(a, str) else "'number'" for a in args)
        values = ", ".join(repr(a) if isinstance(a, str) else str(a) for a in args)
        return self.page.evaluate("String(Module.ccall('%s', 'string', [%s], [%s]))" %
                                  (function, types, values))

    def many(self, *calls):
        """Several of the game's functions at once, [(function, argument...), ...] -> their texts:
        each look at the page waits for a frame, and frames are slow at this pixel ratio."""
        script = "[%s]" % ", ".join(
            "String(Module.ccall('%s', 'string', [%s], [%s]))" %
            (c[0], ", ".join("'string'" for _ in c[1:]), ", ".join(repr(a) for a in c[1:])) for c in calls)
        return self.page.evaluate(script)

    @staticmethod
    def numbers(text):
        return tuple(float(v) for v in text.split()) if text else None

    def rect(self, path):
        text = self.game("game_rect", path)
        return tuple(float(v) for v in text.split()) if text else None

    def centre(self, path, timeout=5):
        end = time.monotonic() + timeout
        while True:
            r = self.rect(path)
            if r or time.monotonic() > end:
                return ((r[0] + r[2]) / 2, (r[1] + r[3]) / 2) if r else None
            time.sleep(0.1)

    def placement(self, path):
        text = self.game("game_placement", path)
        return tuple(float(v) for v in text.split()) if text else None

    def tap(self, point, hold=0.1):
        self.page.touch("touchStart", {1: point})
        time.sleep(hold)
        self.page.touch("touchEnd", {})
        time.sleep(0.1)

    def tap_object(self, path):
        point = self.centre(path)
        if not point:
            raise DevToolsError("%s is not on screen in %s" % (path, self.game("game_active_scene")))
        self.tap(point)
        return point

    def dismiss_ad(self, timeout=20):
        """Taps the full-screen ad away as a player does once its close or skip button shows;
        whether one was there."""
        end, seen = time.monotonic() + timeout, False
        while time.monotonic() < end:
            ad = self.game("game_full_screen_ad")
            if not ad:
                return seen
            seen = True
            if ad != "wait":
                _, x, y = ad.split()
                self.tap((float(x), float(y)))
            time.sleep(0.3)
        raise DevToolsError("the full-screen ad stayed for %d s" % timeout)

    def frames(self):
        return int(self.game("game_frame_cost").split()[0])

    def axis(self, name):
        return float(self.page.evaluate("Module.ccall('game_axis', 'number', ['string'], ['%s'])" % name))

    def time_scale(self):
        return float(self.page.evaluate("Module.ccall('game_time_scale', 'number', [], [])"))

    def shot(self, name):
        """The screen as the player sees it, at a third of its pixels (one per CSS pixel)."""
        metrics = self.page.evaluate("[innerWidth, innerHeight]")
        data = self.page.call("Page.captureScreenshot", format="png",
                              clip={"x": 0, "y": 0, "width": metrics[0], "height": metrics[1],
                                    "scale": 1 / 3})["data"]
        with open(os.path.join(self.out, name), "wb") as f:
            f.write(base64.b64decode(data))
        return name


def measure(chromium, base, server, make_link, web, work, result, visits=3):
    """What a phone's player waits for: the bytes each file crosses the link as (raw, gzip,
    brotli), and the first menu frame of a first visit on the 9 Mbit/s, 60 ms link, each visit in
    a browser of its own."""
    for name in ("game.wasm", "game.js", "game.data", "index.html"):
        sizes = [os.path.getsize(os.path.join(web, name + suffix)) if os.path.isfile(
            os.path.join(web, name + suffix)) else 0 for suffix in ("", ".gz", ".br")]
        result("size " + name, sizes[0] > 0, "%d bytes; %d gzip; %d brotli" % tuple(sizes))
    times = []
    for visit in range(visits):
        with Browser(chromium, os.path.join(work, "p-load-%d" % visit),
                     ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]) as browser:
            phone = Phone(browser, base, work)
            # A service worker's own fetches would race the page's for the one link: none is let in.
            phone.page.call("Network.setBlockedURLs", urls=["*/sw.js"])
            server.link = make_link(MBIT * 1e6 / 8, LATENCY)
            try:
                ms = phone.open(timeout=120)
            finally:
                server.link = None
            if ms is not None:
                times.append(ms)
    result("first menu frame on %g Mbit/s, %g ms" % (MBIT, LATENCY * 1000), len(times) == visits,
           "%s ms over %d first visits" % (", ".join("%.0f" % t for t in times), visits))


def run(chromium, base, server, make_link, work, out, result):
    """Runs every step, reporting each through result(name, ok, text)."""
    os.makedirs(out, exist_ok=True)
    with Browser(chromium, os.path.join(work, "p-phone"),
                 ["--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                  ]) as browser:
        phone = Phone(browser, base, out)

        def step(name, fn):
            began = time.monotonic()
            try:
                ok, text = fn()
            except (DevToolsError, ValueError, TypeError) as e:
                ok, text = False, "%s: %s" % (type(e).__name__, e)
            result("phone " + name, ok, "%s (%.1f s)" % (text, time.monotonic() - began))
            return ok

        def loading():
            server.link = make_link(MBIT * 1e6 / 8, LATENCY)
            try:
                ms = phone.open(timeout=90)
            finally:
                server.link = None
            if ms is None:
                return False, "no first frame on the throttled link"
            trace = phone.page.evaluate("Module.loadingTrace")
            wasm = phone.page.evaluate("Module.fetched['game.wasm']")
            before = [v for t, v in trace if t < wasm]
            after = [v for t, v in trace if t >= wasm]
            # Nine tenths are the bytes of all three files, the wasm's among them: the bar can
            # only be full once it is in and the game has drawn.
            ok = bool(before) and max(before) <= 90 and bool(after) and trace[-1][1] == 100
            phone.shot("01-front-menu.png")
            return ok, ("first menu frame after %d ms on 9 Mbit/s with 60 ms latency; the wasm in at "
                        "%d ms; the bar at most %.1f%% before it and %s after it, in %d steps" %
                        (ms, wasm, max(before or [0]), " then ".join("%g%%" % v for _, v in trace if _ >= wasm)
                         or "nothing", len(trace)))

        def sound():
            before = phone.page.evaluate("Module.audioContexts.map((c) => c.state).join(',')")
            phone.tap_object("Canvas/Main/Settings")
            time.sleep(0.4)  # the dialog comes in
            phone.tap_object("Canvas/Settings/General/Music/Switch")
            phone.tap_object("Canvas/Settings/General/Sound/Switch")
            states = phone.page.evaluate("Module.audioContexts.map((c) => c.state).join(',')")
            # The loudest of ten looks at what reached the speakers over half a second.
            loudest = phone.page.evaluate("new Promise((done) => { let peak = 0, n = 0; const look = () => {"
                                          " peak = Math.max(peak, phoneProbe.loudness());"
                                          " if (++n < 10) setTimeout(look, 50); else done(peak); }; look(); })")
            asks = phone.page.evaluate("phoneProbe.fullscreenAsks")
            phone.shot("02-settings-sound-on.png")
            switches = (phone.page.evaluate("Module.ccall('game_pref_int', 'number', ['string', 'number'], "
                                            "['Music', 0])"),
                        phone.page.evaluate("Module.ccall('game_pref_int', 'number', ['string', 'number'], "
                                            "['Sound', 0])"))
            phone.tap_object("Canvas/Settings/Card/Close")
            time.sleep(0.4)  # the menu slides back in
            ok = "suspended" in before and states and set(states.split(",")) == {"running"} and \
                loudest > 1e-3 and switches == (1, 1) and asks == 1
            return ok, ("audio %s before the first touch, %s after; loudest sample %.4f; MUSIC and "
                        "SOUND stored as %s; %d request(s) for the whole screen" %
                        (before or "none", states or "none", loudest, switches, asks))

        def help_text():
            phone.tap_object("Canvas/Main/Play")
            time.sleep(0.5)
            phone.tap_object("Canvas/Scenes/Card/Dry")
            if not phone.page.wait_for("Module.ccall('game_active_scene', 'string', [], []) === 'LevelSelector 1'", 20):
                return False, "the Dry card led to %s" % phone.game("game_active_scene")
            time.sleep(0.5)
            line = "HelpCanvas/Dialog/Card/Scout/Text"
            *texts, start = phone.many(*[("game_text", "HelpCanvas/Dialog/Card/%s/Text" % row)
                                         for row in ("Move", "Aim", "Scout")], ("game_placement", "Scout"))
            start = phone.numbers(start)
            phone.shot("03-help-for-touch.png")
            phone.tap_object(line)
            phone.tap_object("HelpCanvas/Dialog/Card/GotIt")
            time.sleep(1.0)
            moved = phone.placement("Scout")
            walked = ((start[0] - moved[0]) ** 2 + (start[2] - moved[2]) ** 2) ** 0.5
            ok = texts[2].startswith("Tap here") and not any("Press" in t or "W A S D" in t for t in texts) \
                and walked > 1
            return ok, "%s; the tapped line sent the scout %.1f m" % ("; ".join('"%s"' % t for t in texts), walked)

        def level():
            # On from the level selector the help step left: a map, its LEVELS, PLAY.
            entered = "by the address"
            if phone.game("game_active_scene") == "LevelSelector 1":
                for path in ("Canvas/MapStrip/Strip/Dust", "Canvas/DustMap/Card/Levels",
                             "Canvas/DustLevels/Card/Play"):
                    phone.tap_object(path)
                    time.sleep(0.5)  # each panel comes in
                if phone.page.wait_for("Module.ccall('game_active_scene', 'string', [], []) === 'Dry'", 20):
                    entered = "by taps (DUST, LEVELS, PLAY)"
            if entered == "by the address" and phone.open("?scene=Dry") is None:
                return False, "Dry drew no frame"
            time.sleep(0.5)
            seen = phone.many(("game_rect", HUD + "Touch/Joystick"), ("game_rect", HUD + "FireControls/Shoot"),
                              ("game_rect", "Canvas/HUD/PauseButton"), ("game_rect", "Canvas/HUD/Coins"),
                              ("game_placement", "Player"), ("game_shared", "AmmoCount.bull_left"))
            box, button, pause, coins, start = (phone.numbers(t) for t in seen[:5])
            if not box or not button or not start:
                return False, "stick at %s, FIRE at %s, the player at %s" % (box, button, start)
            stick, fire = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), \
                ((button[0] + button[2]) / 2, (button[1] + button[3]) / 2)
            clear = bool(pause and coins) and pause[0] >= NOTCH["left"] and \
                box[0] >= NOTCH["left"] and box[3] <= 390 - NOTCH["bottom"] and \
                coins[2] <= 844 - NOTCH["right"]
            result("phone safe area", clear,
                   "pause button from x %.0f, stick from x %.0f down to y %.0f, coins up to x %.0f, on "
                   "844 x 390 with insets %s" % (pause[0] if pause else -1, box[0], box[3],
                                                coins[2] if coins else -1, NOTCH))
            rounds = int(seen[5] or -1)
            # The stick pushed forward and held, then FIRE pressed by a second finger and dragged
            # sideways: the view turns while the trigger stays held.
            held = (stick[0], stick[1] - 50)
            phone.page.touch("touchStart", {1: stick})
            for i in range(1, 4):
                phone.page.touch("touchMove", {1: (stick[0], stick[1] - 50 * i / 3)})
            time.sleep(0.3)
            walked = phone.placement("Player")
            phone.page.touch("touchStart", {1: held, 2: fire})
            time.sleep(0.2)
            for i in range(1, 6):
                phone.page.touch("touchMove", {1: held, 2: (fire[0] - 24 * i, fire[1])})
            time.sleep(0.2)
            turned, shot_rounds = phone.many(("game_placement", "Player"), ("game_shared", "AmmoCount.bull_left"))
            turned, shot_rounds = phone.numbers(turned), int(shot_rounds or -1)
            phone.shot("04-level-stick-aim-fire.png")
            # FIRE lifted: the stick still holds. A cancelled touch (the system took it) recentres
            # it.
            phone.page.touch("touchEnd", {2: (fire[0] - 120, fire[1])})
            time.sleep(0.2)
            kept = phone.axis("Vertical")
            phone.page.touch("touchCancel", {})
            end = time.monotonic() + 1.5  # a frame or two, however slow the software renderer
            while (centred := phone.axis("Vertical")) != 0 and time.monotonic() < end:
                time.sleep(0.05)

            walk = ((start[0] - walked[0]) ** 2 + (start[2] - walked[2]) ** 2) ** 0.5
            yaw = abs((turned[3] - start[3] + 180) % 360 - 180)
            lock = phone.page.evaluate("[phoneProbe.lockErrors, phoneProbe.lockChanges]")
            ok = walk > 0.5 and yaw > 5 and 0 <= shot_rounds < rounds and kept > 0.5 and \
                centred == 0 and lock == [0, 0]
            return ok, ("Dry entered %s; walked %.2f m with the stick; the drag from FIRE turned the view "
                        "%.1f degrees; "
                        "rounds %d -> %d; with FIRE lifted the stick reads %.2f forward, after a "
                        "cancelled touch %.2f; pointer lock errors and changes %s" %
                        (entered, walk, yaw, rounds, shot_rounds, kept, centred, lock))

        def upright():
            phone.turn(UPRIGHT)
            time.sleep(0.4)
            covered = phone.page.evaluate("!document.getElementById('turn').classList.contains('hidden')")
            drawn = phone.frames()
            time.sleep(0.4)
            drawn_upright = phone.frames() - drawn
            scale = phone.time_scale()
            phone.shot("05-upright-cover.png")
            phone.turn(LANDSCAPE)
            time.sleep(0.4)
            # The pause button asks for a video ad; one that comes shows over the pause panel.
            ad = phone.dismiss_ad()
            resume = phone.centre("Canvas/Pause/Resume")
            frozen = phone.time_scale()
            phone.shot("06-landscape-pause-panel.png")
            ok = covered and drawn_upright == 0 and scale == 0 and resume is not None and frozen == 0
            text = ("upright: cover %s, %d frames drawn, time scale %g; landscape again: %spause panel "
                    "%s, time scale %g" % ("shown" if covered else "missing", drawn_upright, scale,
                                           "a video ad tapped away, then the " if ad else "",
                                           "up" if resume else "missing", frozen))
            if resume:
                phone.tap(resume)
                time.sleep(0.3)
                text += "; RESUME tapped: time scale %g" % phone.time_scale()
                ok = ok and phone.time_scale() == 1
            return ok, text

        def hidden():
            other = browser.call("Target.createTarget", url="about:blank")["targetId"]
            time.sleep(0.4)
            # As a phone's browser may do with a page in the background: its sound is suspended.
            phone.page.evaluate("Promise.all(Module.audioContexts.map((c) => c.suspend()))")
            state = phone.page.evaluate("document.visibilityState")
            drawn = phone.frames()
            time.sleep(0.4)
            drawn_hidden = phone.frames() - drawn
            saved = phone.page.evaluate("Module.log.some((l) => l.includes('saved and paused'))")
            browser.call("Target.activateTarget", targetId=phone.page.target)
            browser.call("Target.closeTarget", targetId=other)
            sound = phone.page.wait_for("Module.audioContexts.every((c) => c.state === 'running')", 3)
            ad = phone.dismiss_ad()
            resume = phone.centre("Canvas/Pause/Resume")
            scale = phone.time_scale()
            phone.shot("07-shown-again-pause-panel.png")
            ok = state == "hidden" and drawn_hidden == 0 and saved and resume is not None and \
                scale == 0 and sound
            if resume:
                phone.tap(resume)
            return ok, ("another tab in front: page %s, %d frames drawn, %s, its sound suspended; back: "
                        "sound %s, %spause panel %s, time scale %g" %
                        (state, drawn_hidden, "saved and paused" if saved else "not saved",
                         "running again" if sound else "still suspended",
                         "a video ad tapped away, then the " if ad else "", "up" if resume else "missing",
                         scale))

        def quit_():
            if phone.open() is None:
                return False, "the front menu drew no frame"
            time.sleep(0.3)
            quit_button = phone.rect("Canvas/Main/Quit")
            settings = phone.rect("Canvas/Main/Settings")
            phone.shot("08-front-menu-no-quit.png")
            phone.game("game_quit")
            ended = phone.page.wait_for("!document.getElementById('ended').classList.contains('hidden')", 5)
            phone.shot("09-stopped-game.png")
            again = phone.page.evaluate("(() => { const r = document.querySelector('#ended button')"
                                        ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
            phone.page.evaluate("Module.firstFrameMs = undefined; delete Module.firstFrameMs")
            phone.tap(tuple(again))
            restarted = phone.page.wait_for("window.Module && 'firstFrameMs' in Module", 30)
            scene = phone.game("game_active_scene") if restarted else "none"
            ok = quit_button is None and settings is not None and ended and restarted and scene == "MainMenu"
            return ok, ("QUIT %s beside SETTINGS; a stopped game shows %s; PLAY AGAIN: %s" %
                        ("hidden" if quit_button is None else "shown", "its page" if ended else "nothing",
                         "the front menu again" if restarted else "nothing"))

        def console():
            # A warning and an error as the game's log writes them to its error stream.
            phone.page.evaluate("Module.printErr('warning: a warning of the checks'), "
                                "Module.printErr('error: an error of the checks')")
            time.sleep(0.2)
            levels = {}
            for kind, text in phone.console:
                levels.setdefault(kind, []).append(text)
            info = [t for t in levels.get("log", []) if "saved and paused" in t]
            misfiled = [t for k in ("warning", "error") for t in levels.get(k, []) if "saved and paused" in t]
            prefixed = [t for k in levels for t in levels[k] if t.startswith(("warning: ", "error: "))]
            warned = "a warning of the checks" in levels.get("warning", [])
            erred = "an error of the checks" in levels.get("error", [])
            ok = bool(info) and not misfiled and not prefixed and warned and erred
            return ok, ("%s; an info line as console.log %s (as a warning %d time(s)); a warning as "
                        "console.warn %s, an error as console.error %s" %
                        (", ".join("%d %s" % (len(v), k) for k, v in sorted(levels.items())),
                         "yes" if info else "no", len(misfiled), "yes" if warned else "no",
                         "yes" if erred else "no"))

        if step("loading", loading):
            step("sound", sound)
            step("help", help_text)
            step("level", level)
            step("upright", upright)
            step("hidden", hidden)
            step("quit", quit_)
            step("console", console)
