"""A small client of Chromium's DevTools protocol over a pipe (--remote-debugging-pipe): the
browser reads commands from its file descriptor 3 and writes answers and events to 4, each message
one JSON text ended by a NUL byte. No socket and no library beyond the standard one.

  with Browser(chromium, profile, flags) as browser:
      page = browser.page()
      page.call("Page.navigate", url=...)
      page.evaluate("document.title")
"""
import json
import os
import queue
import subprocess
import threading
import time


class DevToolsError(RuntimeError):
    pass


class Browser:
    def __init__(self, chromium, profile, flags=()):
        # Chromium's sandbox cannot start as root (CI runs as root); as anyone else it stays on.
        sandbox = ["--no-sandbox"] if hasattr(os, "geteuid") and os.geteuid() == 0 else []
        command = [chromium, "--headless", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--user-data-dir=" + profile, *sandbox, *flags, "--remote-debugging-pipe",
                   "about:blank"]
        to_browser, self._write = os.pipe()
        self._read, from_browser = os.pipe()

        def wire():  # in the child, before Chromium starts: its ends become 3 and 4
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self._process = subprocess.Popen(command, pass_fds=(3, 4), preexec_fn=wire,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self._next = 0
        self._lock = threading.Lock()
        self._answers = {}
        self._events = queue.Queue()
        self._listeners = []
        threading.Thread(target=self._pump, daemon=True).start()

    def _pump(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._read, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                self._events.put(None)
                for waiter in list(self._answers.values()):
                    waiter.put(None)
                return
            pending += chunk
            while b"\0" in pending:
                text, pending = pending.split(b"\0", 1)
                message = json.loads(text)
                if "id" in message:
                    waiter = self._answers.pop(message["id"], None)
                    if waiter:
                        waiter.put(message)
                else:
                    for listen in list(self._listeners):
                        listen(message)

    def call(self, method, session=None, timeout=30, **params):
        with self._lock:
            self._next += 1
            ident = self._next
            waiter = queue.Queue()
            self._answers[ident] = waiter
            message = {"id": ident, "method": method, "params": params}
            if session:
                message["sessionId"] = session
            os.write(self._write, json.dumps(message).encode() + b"\0")
        try:
            answer = waiter.get(timeout=timeout)
        except queue.Empty:
            raise DevToolsError("%s: no answer within %d s" % (method, timeout))
        if answer is None:
            raise DevToolsError("%s: the browser has gone" % method)
        if "error" in answer:
            raise DevToolsError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def listen(self, callback):
        """Calls callback(message) for every event, on the reading thread."""
        self._listeners.append(callback)

    def page(self, target=None):
        """A session with a page: the one the browser opened, or the target given."""
        if target is None:
            targets = self.call("Target.getTargets")["targetInfos"]
            target = next(t["targetId"] for t in targets if t["type"] == "page")
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        return Page(self, target, session)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except DevToolsError:
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        for fd in (self._read, self._write):
            try:
                os.close(fd)
            except OSError:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session

    def call(self, method, timeout=30, **params):
        return self.browser.call(method, session=self.session, timeout=timeout, **params)

    def evaluate(self, expression, timeout=30):
        """The value of a JavaScript expression in the page (a promise is waited for)."""
        answer = self.call("Runtime.evaluate", timeout=timeout, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in answer:
            details = answer["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError("in the page: %s" % text)
        return answer["result"].get("value")

    def wait_for(self, expression, timeout=30, every=0.1):
        """Waits until the expression is true in the page; its last value."""
        end = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value or time.monotonic() > end:
                return value
            time.sleep(every)

    def touch(self, kind, points):
        """Touch events as fingers make them, {id: (x, y)} in CSS pixels: touchStart and touchMove
        name every finger on the glass (a new one comes down, the others stay or move);
        touchEnd names the fingers lifted (all of them when empty); touchCancel, which names
        none, takes every finger off."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                               for i, (x, y) in points.items()])
