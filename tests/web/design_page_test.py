"""The page as design_page writes it: every control at its design place where the design fits,
and the pictures drawn for the screen's scale, none where the one column leaves them out."""
import os
import xml.etree.ElementTree as ElementTree

from PageTest import SOURCE, DesktopTest, PageTest
from web_engines import wait


# The main window's controls, as its design names them.
DESIGN_CONTROLS = [widget.get("name") for widget in ElementTree.parse(
    os.path.join(SOURCE, "design", "Unit38.ui")).getroot().iter("widget")
    if widget.get("class") != "QWidget"]


class DesignPlaces(PageTest):
    def test_design_places_where_the_design_fits(self):
        # Every control at its design place, in pixels from the window's corner.
        misplaced = self.browser.script(
            "const client = document.querySelector('#Form38 > .client').getBoundingClientRect();"
            "const placed = document.querySelectorAll('#Form38 .label, #Form38 .field,"
            "  #Form38 .result, #Form38 .button, #Form38 .picture');"
            "return [placed.length, [...placed].filter(e => {"
            "  const r = e.getBoundingClientRect(), style = getComputedStyle(e);"
            "  const place = [r.left - client.left, r.top - client.top, r.width, r.height];"
            "  const design = ['left', 'top', 'width', 'height']"
            "    .map(p => parseFloat(style.getPropertyValue('--' + p)));"
            "  return place.some((v, k) => !(Math.abs(v - design[k]) <= 0.5));"
            "}).map(e => e.id)]")
        self.assertEqual(misplaced, [len(DESIGN_CONTROLS), []])
        # The places come from the design's stylesheet: the page as written has no style
        # attribute (what the scripts set later goes through CSSOM, which a policy allows).
        self.assertFalse(self.browser.script(
            "return fetch(location.href).then((r) => r.text()).then((t) => /\\sstyle=/.test(t))"))


class Pictures(DesktopTest):
    def test_pictures_drawn_for_the_screen_and_none_where_left_out(self):
        # Each picture's file, and its pixels per CSS pixel.
        pictures = "return Promise.all([...document.querySelectorAll('#Form38 .picture img')]" \
                   ".map(async i => [i.currentSrc.split('/').pop(), (await createImageBitmap(" \
                   "await (await fetch(i.currentSrc)).blob())).width / i.width]))"
        for scale, name in [(1, ".jpg"), (2, "@2x.jpg"), (3, "@3x.jpg")]:
            self.browser.cdp("Emulation.setDeviceMetricsOverride", {
                "width": 900, "height": 640, "deviceScaleFactor": scale, "mobile": False})
            self.open_page()
            self.assertTrue(wait(lambda: self.browser.script(
                "return [...document.querySelectorAll('#Form38 .picture img')]"
                ".every(i => i.complete && i.naturalWidth)")))
            for source, ratio in self.browser.script(pictures):
                self.assertTrue(source.endswith(name) and ratio == scale, (source, ratio, scale))
            # The worked example, drawn at 1x and 2x, takes the nearer one.
            self.browser.script("document.getElementById('Button8').click()")
            self.assertTrue(wait(lambda: self.browser.script(
                "const i = document.querySelector('#Form40 img');"
                "return i.complete && i.naturalWidth")))
            source, ratio = self.browser.script(pictures.replace("#Form38", "#Form40"))[0]
            example = (".jpg", 1) if scale == 1 else ("@2x.jpg", 2)
            self.assertTrue(source.endswith("example" + example[0]) and ratio == example[1],
                            (source, ratio, scale))
        # Narrower than the design, where they are left out, none is fetched.
        self.browser.cdp("Network.enable", {})
        self.browser.cdp("Network.setCacheDisabled", {"cacheDisabled": True})
        self.browser.cdp("Network.setBypassServiceWorker", {"bypass": True})
        self.browser.cdp("Emulation.setDeviceMetricsOverride", {
            "width": 400, "height": 640, "deviceScaleFactor": 3, "mobile": True})
        try:
            self.open_page()
            self.assertEqual(self.browser.script(
                "return performance.getEntriesByType('resource')"
                ".filter(e => e.name.endsWith('.jpg')).length"), 0)
        finally:
            self.browser.cdp("Emulation.clearDeviceMetricsOverride", {})
            self.browser.cdp("Network.setBypassServiceWorker", {"bypass": False})
