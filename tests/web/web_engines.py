"""The browsers the page is tested in, behind one small interface, and the site on a server of
its own:
- Chromium (Debian's chromium and chromedriver, through selenium), at a desktop size or as a
  phone or tablet with touch;
- WebKit, Safari's engine (WebKitGTK's MiniBrowser and WebKitWebDriver, through selenium; it
  needs an X display);
- Firefox ESR, through WebDriver BiDi on a WebSocket (no geckodriver).

Scripts are function bodies that see their arguments in `arguments` and `return` a value.
"""
import base64
import collections
import json
import os
import queue
import re
import shutil
import socket
import subprocess
import tempfile
import threading
import time

import websocket
from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

PHONE = {"width": 360, "height": 740, "scale": 3}
TABLET = {"width": 768, "height": 1024, "scale": 2}


# How long another program (a browser, its driver, the site's server) may take to start or to
# answer. A busy machine can take a minute where an idle one takes a second, so the budget is
# minutes; every wait ends as soon as the state it waits for is there.
PATIENCE = 240


def wait(condition, seconds=PATIENCE):
    """The condition's first true value within the time, else its last value."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


class Started:
    """A program started with its output read as it comes, for the line that says it is
    ready: its port, which it picked itself, so that no other program can take it first."""

    def __init__(self, command, what, **popen):
        self.what = what
        # The program ends with the tests, however they end (a timeout's kill, say).
        command = ["setpriv", "--pdeathsig", "KILL"] + command
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace",
                                        **popen)
        self.lines = queue.Queue()
        self.seen = collections.deque(maxlen=40)  # the output's end, for a failure's message
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        try:
            for line in self.process.stdout:
                self.lines.put(line)
        except (OSError, ValueError):  # the output closed under the reader when stopped
            pass
        self.lines.put(None)

    def output(self):
        """What the program printed so far, its last lines."""
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                return "".join(self.seen)
            if line is not None:
                self.seen.append(line)

    def announced(self, pattern):
        """The match of `pattern` in the first line of the output that has it; fails at once
        when the program ends first, and when it says nothing of the kind in PATIENCE s."""
        end = time.monotonic() + PATIENCE
        while True:
            try:
                line = self.lines.get(timeout=max(0, end - time.monotonic()))
            except queue.Empty:
                raise self.timed_out()
            if line is None:
                raise self.ended()
            self.seen.append(line)
            found = re.search(pattern, line)
            if found:
                return found

    def until(self, condition):
        """Waits until the condition holds; False at once when the program ends first."""
        if wait(lambda: condition() or self.process.poll() is not None) and condition():
            return True
        if self.process.poll() is None:
            raise self.timed_out()
        return False

    def timed_out(self):
        self.stop()
        return RuntimeError("%s did not start in %d s; its output:\n%s"
                            % (self.what, PATIENCE, self.output()))

    def ended(self):
        status = self.process.wait()
        return RuntimeError("%s ended with status %s before it started; its output:\n%s"
                            % (self.what, status, self.output()))

    def stop(self):
        self.process.kill()
        self.process.wait()


class Server:
    """A folder on a port of its own (site_server.py), until stopped; mode is "" (a static
    host), "--redirect-index", "--max-age=<seconds>" or "--silent". Without a port the server
    picks a free one."""

    def __init__(self, folder, port=0, mode=""):
        self.folder = folder
        self.started = Started(
            ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "site_server.py"),
             folder, str(port)] + ([mode] if mode else []), "the site's server")
        self.port = int(self.started.announced(r"^serving on port (\d+)$").group(1))
        self.url = "http://127.0.0.1:%d/" % self.port

    def stop(self):
        self.started.stop()


def driver_server(path, announcement=None):
    """A WebDriver server started and waited for: (its Started, its port). A server that picks
    a port itself and says which (the first group of `announcement`) is asked to; another one
    is started again on a fresh port when the port picked for it was taken first."""
    what = os.path.basename(path)
    if announcement:
        server = Started([path, "--port=0"], what)
        return server, int(server.announced(announcement).group(1))
    for _ in range(3):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        server = Started([path, "--port=%d" % port], what)
        if server.until(lambda: answers(port)):
            return server, port
    raise server.ended()


def answers(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=PATIENCE).close()
        return True
    except OSError:
        return False


class OwnPortService(ChromeService):
    """ChromeDriver on the port it picks itself, for selenium's Chrome."""

    def start(self):
        self.started, self.port = driver_server(
            self.path, r"ChromeDriver was started successfully on port (\d+)")
        self.process = self.started.process

    def _terminate_process(self):
        self.started.stop()


class Selenium:
    """What Chromium and WebKit share: their WebDriver through selenium."""

    touch = False
    # Whether the browser's window has the system's focus, as a user's window has: then a
    # focused field matches :focus-within, and Enter or Space on a focused button clicks it.
    window_focus = True

    def get(self, url):
        self.driver.get(url)

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def click(self, name):
        self.driver.find_element(By.ID, name).click()

    def tap(self, name):
        self.click(name)

    def type(self, name, text):
        self.click(name)
        field = self.driver.switch_to.active_element
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.DELETE)
        field.send_keys(text)

    def press(self, key):
        self.driver.switch_to.active_element.send_keys(
            {"Enter": Keys.ENTER, "Escape": Keys.ESCAPE, "Tab": Keys.TAB}[key])

    def viewport(self, width, height):
        """The page's viewport at this size, the window's own frame and bars added."""
        self.driver.set_window_size(width, height)
        inner = self.script("return [innerWidth, innerHeight]")
        self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def screenshot(self, path, selector=None):
        if selector:
            self.driver.find_element(By.CSS_SELECTOR, selector).screenshot(path)
        else:
            self.driver.save_screenshot(path)

    def quit(self):
        self.driver.quit()


class Chromium(Selenium):
    name = "Chromium"

    def __init__(self, languages="en-US,en", device=None, prefs=None, profile=None):
        """prefs: Chromium's own settings besides the languages, such as a minimum font size
        ("webkit.webprefs.minimum_font_size"); profile: a folder for the browser's profile,
        which outlives it (a fresh one that does not, without)."""
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--window-size=900,640",
                         "--lang=" + languages.split(",")[0]] + (
                            ["--user-data-dir=" + profile] if profile else []):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"intl.accept_languages": languages,
                                                  **(prefs or {})})
        self.driver = webdriver.Chrome(service=OwnPortService("/usr/bin/chromedriver"),
                                       options=options)
        self.driver.set_script_timeout(PATIENCE)
        if device:
            self.emulate(device)

    def emulate(self, device):
        """A phone or tablet: its screen, its pixel ratio and a touch screen."""
        self.touch = True
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": device["width"], "height": device["height"],
            "deviceScaleFactor": device["scale"], "mobile": True})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.cdp("Emulation.setEmitTouchEventsForMouse", {"enabled": True,
                                                          "configuration": "mobile"})

    def cdp(self, command, arguments):
        return self.driver.execute_cdp_cmd(command, arguments)

    def tap(self, name):
        """A finger on the middle of the control, as a touch screen reports it."""
        self.script("arguments[0].scrollIntoView({block: 'center'})",
                    self.driver.find_element(By.ID, name))
        x, y = self.script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2]", name)
        point = [{"x": x, "y": y}]
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def swipe(self, x, y, dy):
        """A finger put down at (x, y) and moved by dy."""
        self.cdp("Input.dispatchTouchEvent",
                 {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        for step in range(1, 11):
            self.cdp("Input.dispatchTouchEvent", {
                "type": "touchMove", "touchPoints": [{"x": x, "y": y + dy * step / 10}]})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def type(self, name, text):
        if not self.touch:
            return super().type(name, text)
        self.tap(name)
        self.script("document.getElementById(arguments[0]).select()", name)
        self.cdp("Input.insertText", {"text": text})


class WebKit(Selenium):
    name = "WebKit"
    locales = None

    def __init__(self, languages="en-US"):
        """WebKitGTK takes the user's language from the locale: "C" stands for a C locale."""
        options = webdriver.WebKitGTKOptions()
        options.binary_location = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
        options.add_argument("--automation")
        # Its driver, and the browser it starts, take the environment of this process.
        saved = dict(os.environ)
        for name in [n for n in os.environ if n.startswith("LC_")]:
            del os.environ[name]
        if languages == "C":
            os.environ["LANG"] = "C.UTF-8"
        else:
            # The locale compiled into a folder of its own: the machine may have none but C.
            self.locales = tempfile.mkdtemp(prefix="halvex-locales-")
            locale = languages.split(",")[0].replace("-", "_")
            subprocess.run(["localedef", "-i", locale, "-f", "UTF-8",
                            os.path.join(self.locales, locale + ".UTF-8")], check=True)
            os.environ.update(LOCPATH=self.locales, LANG=locale + ".UTF-8")
        try:
            self.server, port = driver_server("/usr/bin/WebKitWebDriver")
            self.driver = webdriver.Remote("http://127.0.0.1:%d" % port, options=options)
            self.driver.set_script_timeout(PATIENCE)
        finally:
            os.environ.clear()
            os.environ.update(saved)
        self.driver.set_window_size(900, 640)

    def quit(self):
        super().quit()
        self.server.stop()
        if self.locales:
            shutil.rmtree(self.locales, ignore_errors=True)


class Firefox:
    """Firefox ESR spoken to in WebDriver BiDi."""

    name = "Firefox"
    touch = False
    window_focus = False  # not under WebDriver BiDi, headless or not
    KEYS = {"Enter": "\ue007", "Escape": "\ue00c", "Tab": "\ue004", "Control": "\ue009",
            "Delete": "\ue017"}

    def __init__(self, languages="en-US,en"):
        self.profile = tempfile.mkdtemp(prefix="halvex-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as prefs:
            prefs.write('user_pref("intl.accept_languages", %s);\n' % json.dumps(languages))
            prefs.write('user_pref("intl.locale.requested", "");\n')
            prefs.write('user_pref("browser.shell.checkDefaultBrowser", false);\n')
        self.started = Started(
            ["/usr/bin/firefox-esr", "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "--width=900", "--height=640", "about:blank"],
            "Firefox")
        address = self.started.announced(r"WebDriver BiDi listening on (ws://[\d.:]+)").group(1)
        self.socket = websocket.create_connection(
            address + "/session", timeout=PATIENCE, suppress_origin=True)
        self.sequence = 0
        self.command("session.new", {"capabilities": {}})
        self.context = self.command("browsingContext.getTree", {})["contexts"][0]["context"]
        self.command("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": 900, "height": 640}})

    def command(self, method, params):
        self.sequence += 1
        self.socket.send(json.dumps({"id": self.sequence, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.sequence:
                if message.get("type") == "error":
                    raise RuntimeError("%s: %s" % (method, message.get("message")))
                return message["result"]

    @staticmethod
    def local(value):
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        return {"type": "number", "value": value}

    @classmethod
    def remote(cls, value):
        kind = value["type"]
        if kind in ("undefined", "null"):
            return None
        if kind == "array":
            return [cls.remote(v) for v in value["value"]]
        if kind == "object":
            return {k: cls.remote(v) for k, v in value["value"]}
        if kind == "node":
            return value
        return value.get("value")

    def get(self, url):
        self.command("browsingContext.navigate",
                     {"context": self.context, "url": url, "wait": "complete"})

    def script(self, body, *args):
        result = self.command("script.callFunction", {
            "functionDeclaration": "function() {" + body + "}",
            "arguments": [self.local(a) for a in args], "awaitPromise": True,
            "target": {"context": self.context}})
        if result["type"] == "exception":
            raise RuntimeError(result["exceptionDetails"]["text"])
        return self.remote(result["result"])

    def actions(self, sources):
        self.command("input.performActions", {"context": self.context, "actions": sources})

    def click(self, name):
        node = self.script("const e = document.getElementById(arguments[0]);"
                           "e.scrollIntoView({block: 'nearest'}); return e", name)
        self.actions([{"type": "pointer", "id": "mouse", "actions": [
            {"type": "pointerMove", "x": 0, "y": 0,
             "origin": {"type": "element", "element": {"sharedId": node["sharedId"]}}},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}])

    tap = click

    def keys(self, *keys):
        """Keys pressed in turn; a tuple is a chord."""
        actions = []
        for key in keys:
            chord = key if isinstance(key, tuple) else (key,)
            actions += [{"type": "keyDown", "value": k} for k in chord]
            actions += [{"type": "keyUp", "value": k} for k in reversed(chord)]
        self.actions([{"type": "key", "id": "keyboard", "actions": actions}])

    def type(self, name, text):
        self.click(name)
        self.keys((self.KEYS["Control"], "a"), self.KEYS["Delete"], *text)

    def press(self, key):
        self.keys(self.KEYS[key])

    def viewport(self, width, height):
        self.command("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": width, "height": height}})

    def screenshot(self, path, selector=None):
        params = {"context": self.context}
        if selector:
            node = self.script("return document.querySelector(arguments[0])", selector)
            params["clip"] = {"type": "element", "element": {"sharedId": node["sharedId"]}}
        data = self.command("browsingContext.captureScreenshot", params)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def quit(self):
        try:
            self.command("session.end", {})
        except Exception:  # the browser may already be gone
            pass
        self.socket.close()
        self.started.stop()
        shutil.rmtree(self.profile, ignore_errors=True)


ENGINES = {"chromium": Chromium, "webkit": WebKit, "firefox": Firefox}
