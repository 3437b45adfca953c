"""What the page's tests share, as the Linux window tests share MainWindowTest: the settings of
the run (the site, the engine, where screenshots go), the worked examples and the tab order
(tests/design.py), and the base classes that open the page in a browser and act on it as a
user does. Each *_test.py beside it tests one file of web/ (ErrorBox_test.py tests
ErrorBox.js, and so on); run.py runs them all in one engine.
"""
import contextlib
import os
import sys
import unittest

from web_engines import ENGINES, PHONE, TABLET, Chromium, Server, wait

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "tests"))
import design  # noqa: E402
import worked_examples  # noqa: E402


class Run:
    """The site, the engine and the screenshots asked for (run.py sets them)."""

    site = None
    engine = None
    screenshots = None


WORKED_EXAMPLES = worked_examples.read()
TAB_ORDER = design.read()["tabOrder"]
READY = "return document.documentElement.dataset.ready === 'true'"
LONGEST_RESULT = max((row[3] for row in WORKED_EXAMPLES), key=len)


class PageTest(unittest.TestCase):
    """One browser and one server for a class of tests; the page loaded afresh for each test.
    A class whose `engine` is set runs in that engine alone."""

    languages = "en-US,en"
    device = None
    prefs = None
    engine = None

    @classmethod
    def setUpClass(cls):
        cls.server = Server(Run.site)
        engine = cls.engine or ENGINES[Run.engine]
        settings = {"device": cls.device, "prefs": cls.prefs}
        cls.browser = engine(cls.languages, **{k: v for k, v in settings.items() if v})

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()

    def setUp(self):
        self.open_page()

    def tearDown(self):
        # The page keeps to the strict policy its host sends (_headers) and states.
        self.assertEqual(self.browser.script(
            "return window.PageStatus ? PageStatus.violations : []"), [],
            "the page broke its security policy")

    def open_page(self, url=None):
        """Loads the page and waits until it computes and its fonts are in."""
        self.browser.get(url or self.server.url)
        self.assertTrue(wait(lambda: self.browser.script(READY)), "the page never got ready")
        self.browser.script("return document.fonts.ready.then(() => true)")

    def value(self, name):
        return self.browser.script("return document.getElementById(arguments[0]).value", name)

    def set_values(self, values):
        for name, text in values.items():
            self.browser.script("document.getElementById(arguments[0]).value = arguments[1]",
                                name, text)

    def focused(self):
        return self.browser.script("return document.activeElement.id")

    def error_box(self):
        """The error box's title and message and the focused control once it is open, or None."""
        return wait(lambda: self.browser.script(
            "const box = document.getElementById('ErrorBox');"
            "return box.open ? [document.getElementById('ErrorBoxTitle').textContent,"
            " document.getElementById('ErrorBoxMessage').textContent,"
            " document.activeElement.id] : null"))

    def closed(self, dialog):
        return wait(lambda: not self.browser.script(
            "return document.getElementById(arguments[0]).open", dialog))

    def one_column_faults(self):
        """What keeps the one column from serving a finger: sideways scrolling, a control off
        the page, smaller than 44 px or with text under 16 px, and a result that does not show
        whole (each result field is given the longest of the worked results)."""
        return self.browser.script(
            "const page = document.documentElement, faults = [];"
            "if (page.scrollWidth > page.clientWidth) faults.push('sideways scrolling');"
            "for (const e of document.querySelectorAll('#Form38 input, #Form38 button,"
            "                                           #Form38 .label')) {"
            "  const r = e.getBoundingClientRect();"
            "  if (r.left + scrollX < 0 || r.right + scrollX > page.scrollWidth)"
            "    faults.push(e.id + ' outside');"
            "  if (!e.matches('.label') && (r.width < 44 || r.height < 44 ||"
            "      parseFloat(getComputedStyle(e).fontSize) < 16)) faults.push(e.id + ' small');"
            "}"
            "for (const input of document.querySelectorAll('.result input')) {"
            "  input.value = arguments[0]; input.dispatchEvent(new Event('input'));"
            "  if (input.scrollWidth > input.clientWidth"
            "      || input.parentElement.classList.contains('cut'))"
            "    faults.push(input.id + ' cut');"
            "}"
            "return faults", LONGEST_RESULT)

    def do_worked_examples(self):
        for button, inputs, result, expected in WORKED_EXAMPLES:
            for field, text in inputs:
                self.browser.type(field, text)
            self.browser.tap(button)
            self.assertEqual(self.value(result), expected, button)


class DesktopTest(PageTest):
    """Chromium at a desktop size, for what needs its DevTools protocol: the screen's pixels,
    device sizes, a network that fails, the accessibility tree."""

    engine = Chromium

    def allow_clipboard(self):
        """The real clipboard, for the page to write and the test to read."""
        self.browser.cdp("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"],
            "origin": self.server.url.rstrip("/")})

    def clip(self, text):
        self.browser.script("return navigator.clipboard.writeText(arguments[0])", text)

    def clipped(self):
        return self.browser.script("return navigator.clipboard.readText()")

    def keys(self, *keys):
        """Keys typed into the focused element, as a user's."""
        self.browser.driver.switch_to.active_element.send_keys(*keys)

    def drag(self, start, end):
        for kind, at in [("mousePressed", start), ("mouseMoved", end), ("mouseReleased", end)]:
            self.browser.cdp("Input.dispatchMouseEvent", {
                "type": kind, "x": at[0], "y": at[1], "button": "left", "clickCount": 1})

    @contextlib.contextmanager
    def failed_start(self, blocked):
        """The page loaded past every cache with the addresses `blocked` can't reach, until its
        status says that it could not start; the network whole again afterwards."""
        self.browser.cdp("Network.enable", {})
        self.browser.cdp("Network.setBlockedURLs", {"urls": [blocked]})
        self.browser.cdp("Network.setCacheDisabled", {"cacheDisabled": True})
        self.browser.cdp("Network.setBypassServiceWorker", {"bypass": True})
        try:
            self.browser.get(self.server.url)
            self.assertTrue(wait(lambda: self.browser.script(
                "return document.getElementById('Status').classList.contains('failed')")))
            yield
        finally:
            self.browser.cdp("Network.setBlockedURLs", {"urls": []})
            self.browser.cdp("Network.setBypassServiceWorker", {"bypass": False})

    def on_screen(self, clip, body):
        """What a script `body` makes of the screen's pixels in clip (x, y, width, height),
        which it sees drawn on a canvas whose 2D context is `g` (the picture is `image`)."""
        x, y, width, height = clip
        shot = self.browser.cdp("Page.captureScreenshot", {
            "clip": {"x": x, "y": y, "width": width, "height": height, "scale": 1}})["data"]
        # Decoded from its bytes: the page's policy lets no data: address in.
        return self.browser.script(
            "const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));"
            "return createImageBitmap(new Blob([bytes], {type: 'image/png'})).then((image) => {"
            "  const canvas = document.createElement('canvas');"
            "  canvas.width = image.width; canvas.height = image.height;"
            "  const g = canvas.getContext('2d'); g.drawImage(image, 0, 0);" + body + "})", shot)

    def contrast(self, name):
        """The contrast of a control's text against its background, from the pixels on the
        screen: the background is its commonest colour, the text the colour farthest from it."""
        x, y, width, height = self.browser.script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left + 3, r.top + 3, r.width - 6, r.height - 6]", name)
        return self.on_screen(
            (x, y, width, height),
            "  const d = g.getImageData(0, 0, image.width, image.height).data;"
            "  const counts = new Map();"
            "  for (let k = 0; k < d.length; k += 4) {"
            "    const c = (d[k] << 16) | (d[k + 1] << 8) | d[k + 2];"
            "    counts.set(c, (counts.get(c) || 0) + 1); }"
            "  const back = [...counts].sort((a, b) => b[1] - a[1])[0][0];"
            "  const lum = (c) => [c >> 16, (c >> 8) & 255, c & 255].map((v) => {"
            "    v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; })"
            "    .reduce((s, v, i) => s + v * [0.2126, 0.7152, 0.0722][i], 0);"
            "  let most = 1;"
            "  for (const [c] of counts) { const a = lum(c) + 0.05, b = lum(back) + 0.05;"
            "    most = Math.max(most, Math.max(a, b) / Math.min(a, b)); }"
            "  return most;")

    def bands_outside(self, name):
        """The colours from a control's edge outwards, 8 pixels to its left and above it, as
        [[r, g, b], ...] from the control's own outermost pixel on; read from the screen."""
        x, y, width, height = self.browser.script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [Math.round(r.left), Math.round(r.top), Math.round(r.width),"
            " Math.round(r.height)]", name)
        return self.on_screen(
            (x - 8, y - 8, width + 16, height + 16),
            "  const at = (x, y) => [...g.getImageData(x, y, 1, 1).data.slice(0, 3)];"
            "  const middle = Math.floor(image.height / 2), centre = Math.floor(image.width / 2);"
            "  const left = [], up = [];"
            "  for (let d = 0; d <= 8; ++d) {"
            "    left.push(at(8 - d, middle)); up.push(at(centre, 8 - d));"
            "  }"
            "  return [left, up];")


class PhoneTest(PageTest):
    """Chromium as a phone with touch, resized to other screens within a test."""

    engine = Chromium
    device = PHONE
    # Portrait and landscape at the widths of phones, split screens and tablets, and touch
    # screens wider than the design: phones on their side, iPads.
    SIZES = [(320, 568), (568, 320), (360, 740), (740, 360), (683, 768), (768, 683),
             (768, 1024), (1024, 768), (844, 390), (915, 412), (810, 1080)]

    def resize(self, width, height):
        self.browser.emulate({"width": width, "height": height, "scale": self.device["scale"]})

    def tearDown(self):
        self.resize(self.device["width"], self.device["height"])
        super().tearDown()


class TabletTest(PhoneTest):
    device = TABLET
