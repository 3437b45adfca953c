"""The worked-example window (Unit40.js): made once, its picture fetched late, Escape, moved by
its title bar and opened where it was left, kept on a screen that shrinks, and on a phone as
wide as the screen."""
from PageTest import DesktopTest, PageTest, PhoneTest
from web_engines import wait


class ExampleWindow(PageTest):
    def test_example_window_opens_once_fetches_its_picture_late_and_closes_with_escape(self):
        picture = "return performance.getEntriesByType('resource')" \
                  ".filter(e => e.name.endsWith('/assets/example.jpg')).length"
        self.assertEqual(self.browser.script(picture), 0)
        self.browser.click("Button8")
        self.assertTrue(wait(lambda: self.browser.script(
            "const i = document.querySelector('#Form40 img');"
            "return i.complete && i.naturalWidth")))
        # Asked for again, it is still the one window.
        self.browser.script("document.getElementById('Button8').click()")
        self.assertEqual(self.browser.script(
            "return [document.querySelectorAll('dialog#Form40').length,"
            " document.getElementById('Form40').open]"), [1, True])
        # Screen readers get the description of its numbers; a small viewport scrolls it.
        self.assertIn("1.46720004081726", self.browser.script(
            "return document.getElementById('Form40-Image1').getAttribute('aria-description')"))
        self.assertTrue(self.browser.script(
            "const s = document.querySelector('#Form40 .scroller');"
            "return s.scrollHeight > s.clientHeight && getComputedStyle(s).overflow === 'auto'"))
        self.browser.press("Escape")
        self.assertTrue(self.closed("Form40"))


class ExampleWindowOnADesktop(DesktopTest):
    def test_example_window_moves_by_its_title_bar_and_opens_where_it_was_left(self):
        self.browser.click("Button8")
        where = "const r = document.getElementById('Form40').getBoundingClientRect();" \
                "return [Math.round(r.left), Math.round(r.top)]"
        left, top = self.browser.script(where)
        x, y, dx, dy = left + 100, top + 8, -(left // 2), -(top // 2)
        self.drag((x, y), (x + dx, y + dy))
        self.assertEqual(self.browser.script(where), [left + dx, top + dy])
        self.browser.press("Escape")
        self.browser.click("Button8")
        self.assertEqual(self.browser.script(where), [left + dx, top + dy])

    def test_example_window_stays_on_the_screen_when_the_screen_shrinks(self):
        # Moved to the right and down as far as it goes, then the window narrowed to half a
        # screen and made shorter: its title bar and close control are still there to take,
        # its bottom on the screen wherever the screen is tall enough.
        title_and_close = (
            "const title = document.querySelector('#Form40 .title').getBoundingClientRect();"
            "const close = document.querySelector('#Form40 .close').getBoundingClientRect();"
            "const screen = document.documentElement;"
            "const window = document.getElementById('Form40').getBoundingClientRect();"
            "return [title, close].every(r => r.left >= 0 && r.top >= 0"
            "  && r.right <= screen.clientWidth && r.bottom <= screen.clientHeight)"
            "  && (window.bottom <= screen.clientHeight || window.top === 0)")
        self.browser.click("Button8")
        x, y = self.browser.script(
            "const r = document.querySelector('#Form40 .title').getBoundingClientRect();"
            "return [r.left + 40, r.top + 8]")
        self.drag((x, y), (x + 2000, y + 2000))
        self.assertTrue(self.browser.script(title_and_close), "dragged")
        try:
            for width, height in [(450, 640), (450, 300)]:
                self.browser.cdp("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
                self.assertTrue(wait(lambda: self.browser.script(title_and_close)),
                                "%dx%d" % (width, height))
            self.browser.press("Escape")
            self.browser.cdp("Emulation.setDeviceMetricsOverride", {
                "width": 900, "height": 640, "deviceScaleFactor": 1, "mobile": False})
            self.browser.click("Button8")
            self.assertTrue(self.browser.script(title_and_close), "opened again")
        finally:
            self.browser.cdp("Emulation.clearDeviceMetricsOverride", {})


class ExampleWindowOnAPhone(PhoneTest):
    def test_the_example_never_pans_sideways(self):
        self.browser.tap("Button8")
        self.assertTrue(wait(lambda: self.browser.script(
            "const i = document.querySelector('#Form40 img');"
            "return i.complete && i.naturalWidth")))
        # Nothing to pan sideways, and the picture still most of the screen's width.
        self.assertEqual(self.browser.script(
            "const s = document.querySelector('#Form40 .scroller');"
            "const i = document.querySelector('#Form40 img');"
            "return [s.scrollWidth <= s.clientWidth, i.width > innerWidth / 2]"), [True, True])
