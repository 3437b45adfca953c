#!/usr/bin/python3
"""Drives the page in one browser engine as a user would: typed values, clicks, keys, the error
box, the example window, the one column in a narrow window, German, Arabic and Persian browsers
and one whose language Intl rejects. In Chromium besides: phones and tablets by touch at every
width (wider than the design too), a classic scrollbar and enlarged text, the accessibility
tree, the wait for the core and a failed start, the example window as the screen shrinks, and
a returning visitor: with the server gone or silent, at /index.html, and with a new build. The
site is served on 127.0.0.1 by Python's own server (site_server.py).

    web_tests.py <site folder> <chromium|webkit|firefox>
                 [<screenshot.png> <phone.png> <phone-landscape.png>]
"""
import contextlib
import os
import re
import shutil
import sys
import tempfile
import time
import unittest

from web_engines import ENGINES, PHONE, TABLET, Chromium, Server, wait

SITE = None
ENGINE = None
SCREENSHOTS = None

# The worked examples of the example window, row by row: button, inputs, result field, result.
WORKED_EXAMPLES = [
    ("Button1", [("Edit4", "1.4700"), ("Edit5", "0.0014")], "Edit6", "1.4728000164032"),
    ("Button2", [("Edit7", "1.4728"), ("Edit8", "0.0147")], "Edit9", "2.94280004501343"),
    ("Button3", [("Edit10", "1.4707"), ("Edit11", "0.0014")], "Edit12", "1.4679000377655"),
    ("Button4", [("Edit13", "1.4700"), ("Edit14", "0.0014")], "Edit15", "1.46720004081726"),
    ("Button5", [("Edit16", "1.4672"), ("Edit17", "0.0147")], "Edit18", "-0.00279997661709785"),
    ("Button6", [("Edit19", "1.4707"), ("Edit20", "0.0014")], "Edit21", "1.47350001335144"),
    ("Button9", [("Edit1", "1.47")], "Edit2", "14.7000007629395"),
]

READY = "return document.documentElement.dataset.ready === 'true'"
LONGEST_RESULT = max((row[3] for row in WORKED_EXAMPLES), key=len)


class PageTest(unittest.TestCase):
    """One browser and one server for a class of tests; the page loaded afresh for each test."""

    languages = "en-US,en"
    device = None
    prefs = None
    engine = None

    @classmethod
    def setUpClass(cls):
        cls.server = Server(SITE)
        engine = cls.engine or ENGINES[ENGINE]
        settings = {"device": cls.device, "prefs": cls.prefs}
        cls.browser = engine(cls.languages, **{k: v for k, v in settings.items() if v})

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()

    def setUp(self):
        self.open_page()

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
            "      || input.parentElement.classList.contains('cut')) faults.push(input.id + ' cut');"
            "}"
            "return faults", LONGEST_RESULT)

    def do_worked_examples(self):
        for button, inputs, result, expected in WORKED_EXAMPLES:
            for field, text in inputs:
                self.browser.type(field, text)
            self.browser.tap(button)
            self.assertEqual(self.value(result), expected, button)


class EveryEngine(PageTest):
    def test_worked_examples_typed_and_clicked(self):
        self.assertEqual(self.focused(), "Edit1")
        self.do_worked_examples()
        # A result starts where its field starts, whatever else shows.
        for _, _, result, _ in WORKED_EXAMPLES:
            self.assertEqual(self.browser.script(
                "return document.getElementById(arguments[0]).scrollLeft", result), 0)
        # Enter in a field runs its row; Enter on a focused button presses it.
        self.set_values({"Edit6": ""})
        self.browser.click("Edit5")
        self.browser.press("Enter")
        self.assertEqual(self.value("Edit6"), "1.4728000164032")
        if self.browser.window_focus:
            self.set_values({"Edit2": ""})
            self.browser.script("document.getElementById('Button9').focus()")
            self.browser.press("Enter")
            self.assertEqual(self.value("Edit2"), "14.7000007629395")
        # Clear empties every field.
        self.browser.click("Button7")
        self.assertEqual(self.browser.script(
            "return [...document.querySelectorAll('#Form38 input')].filter(i => i.value).length"),
            0)

    def test_tab_follows_the_design_order(self):
        order = ["Edit1", "Edit2"] + ["Edit%d" % n for n in range(4, 22)] + \
                ["Button%d" % n for n in range(1, 10)]
        seen = [self.focused()]
        for _ in order[1:]:
            self.browser.press("Tab")
            seen.append(self.focused())
        self.assertEqual(seen, order)

    def test_every_kind_of_failure_shows_its_exact_message(self):
        cases = [
            ("", "0.0014", "'' ist kein gültiger Gleitkommawert."),
            ("1.47", "abc", "'abc' ist kein gültiger Gleitkommawert."),
            ("1,5", "1", "'1,5' ist kein gültiger Gleitkommawert."),
            ("  1   2\t3", "1", "'  1   2\t3' ist kein gültiger Gleitkommawert."),
            ("3e38", "3e38", "Gleitkommaüberlauf."),
            ("<b>&x</b>", "1", "'<b>&x</b>' ist kein gültiger Gleitkommawert."),
        ]
        for first, second, message in cases:
            self.set_values({"Edit4": first, "Edit5": second, "Edit6": "old"})
            self.browser.click("Button1")
            self.assertEqual(self.error_box(), ["Project31", message, "ErrorBoxOk"])
            # Enter closes it (Escape in the next round), the focus goes back, nothing changed.
            self.browser.press("Enter" if first else "Escape")
            self.assertTrue(self.closed("ErrorBox"))
            self.assertEqual(self.focused(), "Button1")
            self.assertEqual(self.value("Edit6"), "old")
            self.assertEqual(self.value("Edit4"), first)

    def test_a_very_long_message_fits_the_viewport(self):
        self.set_values({"Edit4": "x" * 100000})
        self.browser.click("Button1")
        self.assertIsNotNone(self.error_box())
        self.assertTrue(self.browser.script(
            "const r = document.getElementById('ErrorBox').getBoundingClientRect();"
            "const ok = document.getElementById('ErrorBoxOk').getBoundingClientRect();"
            "return r.bottom <= innerHeight && r.right <= innerWidth && ok.bottom <= innerHeight"))
        self.browser.press("Enter")

    def test_a_million_character_word_gets_its_box(self):
        # As the same length with spaces does, inside the viewport (make bench times both).
        for word, times in (("x", 1000000), ("xxxxxxx ", 125000)):
            text = word * times
            self.browser.script("document.getElementById('Edit4').value = "
                                "arguments[0].repeat(arguments[1])", word, times)
            self.set_values({"Edit5": "1"})
            self.browser.click("Button1")
            self.assertIsNotNone(self.error_box())
            self.assertTrue(self.browser.script(
                "const m = document.getElementById('ErrorBoxMessage');"
                "const ok = document.getElementById('ErrorBoxOk').getBoundingClientRect();"
                "return m.textContent.endsWith(arguments[0]) && ok.bottom <= innerHeight"
                " && ok.right <= innerWidth", text[-10:] + "' ist kein gültiger Gleitkommawert."))
            self.browser.press("Enter")
            self.assertTrue(self.closed("ErrorBox"))

    def test_a_long_result_takes_the_work_of_a_short_one(self):
        # A cut result measures no more of its text than can show: 100,000 characters take the
        # work of 100, counted in the characters the field measures (make bench times both).
        # One call a text, so that a busy machine never meets the script time limit.
        work = ("const input = document.getElementById('Edit21'), field = input.parentElement;"
                "const measured = () => Number(field.dataset.charactersMeasured || 0);"
                "const start = measured();"
                "input.value = arguments[0]; input.dispatchEvent(new Event('input'));"
                "const shown = measured();"
                "for (let k = 0; k < 20; ++k) input.dispatchEvent(new Event('input'));"
                "return [shown - start, measured() - shown, input.clientWidth]")
        for end in ("", "E-5"):
            short_shown, short_updates, width = self.browser.script(work, "7" * 100 + end)
            long_shown, long_updates, _ = self.browser.script(work, "7" * 100000 + end)
            print(f"\n{ENGINE}: characters measured for 100,000 digits{end}: {long_shown} to "
                  f"show, {long_updates} for 20 updates; for 100: {short_shown} and "
                  f"{short_updates}", file=sys.stderr)
            # No glyph is narrower than a pixel: an update needs no more characters than the
            # field is pixels wide, a few times over as the core tries its cuts.
            self.assertLessEqual(long_shown, 2 * short_shown + width)
            self.assertLessEqual(long_updates, 2 * short_updates + 20 * width)

    def test_cut_results_say_so_and_stay_whole(self):
        # Without an exponent: the field from its beginning, the cut character fading out.
        self.set_values({"Edit13": "1.47", "Edit14": "0"})
        self.browser.click("Button4")
        self.browser.click("Edit1")
        self.assertEqual(self.value("Edit15"), "1.47000002861023")
        classes = "return document.getElementById(arguments[0]).parentElement.className"
        self.assertIn("cut", self.browser.script(classes, "Edit15").split())
        self.assertEqual(self.browser.script(
            "return document.getElementById('Edit15').title"), "1.47000002861023")
        # With one: its beginning, an ellipsis and the exponent; the text itself stays whole.
        self.set_values({"Edit1": "9.99999974737875E-6"})
        self.browser.click("Button9")
        self.browser.click("Edit4")
        self.assertEqual(self.value("Edit2"), "9.99999974737875E-5")
        self.assertIn("exponent", self.browser.script(classes, "Edit2").split())
        shown = "const s = document.querySelector('#Edit2 + .shown');" \
                "return getComputedStyle(s).display === 'none' ? null : s.textContent"
        self.assertRegex(self.browser.script(shown), r"^9(\.\d*)?…E-5$")
        # Where even its shortest form does not fit, that form shows cut and fading, never a
        # shorter exponent that looks whole.
        narrow = self.browser.script(
            "const input = document.getElementById('Edit18'), field = input.parentElement;"
            "field.style.width = '40px'; input.value = '-1.23456780970895E-25';"
            "input.dispatchEvent(new Event('input'));"
            "return [field.classList.contains('exponent'), field.classList.contains('cut'),"
            " field.querySelector('.shown').textContent,"
            " parseFloat(getComputedStyle(field, '::after').width) >= 3]")
        self.assertEqual(narrow, [True, True, "-1…E-25", True])
        # Focused, it is a plain field again.
        self.browser.click("Edit2")
        if self.browser.window_focus:
            self.assertIsNone(self.browser.script(shown))

    def test_a_cut_result_shows_the_cut_at_every_width(self):
        # From a field of a few characters to one the text misses by a pixel, the edge falling
        # between two characters at some of them: the fade is never too narrow to see.
        thin = self.browser.script(
            "const input = document.getElementById('Edit21'), field = input.parentElement;"
            "input.value = '1.47350001335144';"
            "const thin = [];"
            "for (let width = 30; width < 140; ++width) {"
            "  field.style.width = width + 'px'; input.dispatchEvent(new Event('input'));"
            "  if (!field.classList.contains('cut')) continue;"
            "  const fade = parseFloat(getComputedStyle(field, '::after').width);"
            "  if (!(fade >= 3)) thin.push([width, fade]);"
            "}"
            "return thin")
        self.assertEqual(thin, [])

    def test_example_window_opens_once_fetches_its_picture_late_and_closes_with_escape(self):
        picture = "return performance.getEntriesByType('resource')" \
                  ".filter(e => e.name.endsWith('/assets/example.jpg')).length"
        self.assertEqual(self.browser.script(picture), 0)
        self.browser.click("Button8")
        self.assertTrue(wait(lambda: self.browser.script(
            "const i = document.querySelector('#Form40 img'); return i.complete && i.naturalWidth")))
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

    def test_design_places_where_the_design_fits(self):
        # Every control at its design place, in pixels from the window's corner.
        misplaced = self.browser.script(
            "const client = document.querySelector('#Form38 > .client').getBoundingClientRect();"
            "return [...document.querySelectorAll('#Form38 [style*=\"left:\"]')].filter(e => {"
            "  const r = e.getBoundingClientRect();"
            "  const place = [r.left - client.left, r.top - client.top, r.width, r.height];"
            "  const design = ['left', 'top', 'width', 'height'].map(p => parseFloat(e.style[p]));"
            "  return place.some((v, k) => Math.abs(v - design[k]) > 0.5);"
            "}).map(e => e.id || e.firstChild.id)")
        self.assertEqual(misplaced, [])

    def test_one_column_below_the_design_width(self):
        # With a mouse too: a window narrower than the design gets the one column, whole.
        try:
            self.browser.viewport(600, 800)
            self.open_page()
            self.assertEqual(self.one_column_faults(), [])
            self.set_values({"Edit1": "1.47"})
            self.browser.click("Button9")
            self.assertEqual(self.value("Edit2"), "14.7000007629395")
        finally:
            self.browser.viewport(900, 640)

    def test_the_page_as_the_readme_shows_it(self):
        if not SCREENSHOTS:
            self.skipTest("no screenshot asked for")
        for _, inputs, _, _ in WORKED_EXAMPLES:
            self.set_values(dict(inputs))
        for button, _, _, _ in WORKED_EXAMPLES:
            self.browser.click(button)
        self.browser.click("Edit7")
        self.browser.screenshot(SCREENSHOTS[0], "#Form38 > .client")


class GermanBrowser(PageTest):
    languages = "de-DE,de"

    def test_computes_with_a_comma(self):
        self.set_values({"Edit4": "1,4700", "Edit5": "0,0014"})
        self.browser.click("Button1")
        self.assertEqual(self.value("Edit6"), "1,4728000164032")


class ArabicBrowser(PageTest):
    """Intl's own separator here is "٫" (with Arabic digits); prices come with Latin ones."""

    languages = "ar-EG,ar"

    def test_computes_with_a_full_stop(self):
        self.assertEqual(self.browser.script(
            "return new Intl.NumberFormat(navigator.languages).formatToParts(1.5)"
            ".find(p => p.type === 'decimal').value"), "\u066b", "the browser's language")
        self.set_values({"Edit4": "1.4700", "Edit5": "0.0014"})
        self.browser.click("Button1")
        self.assertEqual(self.value("Edit6"), "1.4728000164032")


class PersianBrowser(ArabicBrowser):
    languages = "fa-IR,fa"


class UnknownLanguage(PageTest):
    """A language tag Intl rejects, as a browser under the C locale reports it."""

    languages = "C"

    def test_computes_with_a_full_stop(self):
        self.assertTrue(self.browser.script(
            "try { new Intl.NumberFormat(navigator.languages); return false; }"
            " catch { return true; }"), "this browser's languages are ones Intl knows")
        self.set_values({"Edit4": "1.4700", "Edit5": "0.0014"})
        self.browser.click("Button1")
        self.assertEqual(self.value("Edit6"), "1.4728000164032")


# Chromium only: what needs its DevTools protocol (touch, device sizes, the accessibility tree,
# installability) or a server that comes and goes.

class Phone(PageTest):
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

    def test_tapped_and_typed_and_big_enough_for_fingers(self):
        self.assertEqual(self.browser.script("return scrollY"), 0, "opens at its top")
        self.assertEqual(self.focused(), "Edit1")
        self.do_worked_examples()
        small = self.browser.script(
            "return [...document.querySelectorAll('#Form38 input, #Form38 button')].filter(e => {"
            "  const r = e.getBoundingClientRect();"
            "  return r.width < 44 || r.height < 44 || parseFloat(getComputedStyle(e).fontSize) < 16;"
            "}).map(e => e.id)")
        self.assertEqual(small, [])
        self.assertEqual(self.browser.script(
            "return [...document.querySelectorAll('#Form38 input')]"
            ".filter(e => e.inputMode !== 'decimal').map(e => e.id)"), [])
        # Every result shows whole: nothing to scroll inside its field.
        cut = self.browser.script(
            "return [...document.querySelectorAll('.result input')]"
            ".filter(e => e.scrollWidth > e.clientWidth).map(e => e.id)")
        self.assertEqual(cut, [])

    def test_one_column_for_fingers_at_every_size(self):
        for width, height in self.SIZES:
            self.resize(width, height)
            self.open_page()
            self.assertEqual(self.one_column_faults(), [], "%dx%d" % (width, height))
            # The last row is reachable by a finger too.
            self.browser.type("Edit19", "1.4707")
            self.browser.type("Edit20", "0.0014")
            self.browser.tap("Button6")
            self.assertEqual(self.value("Edit21"), "1.47350001335144", "%dx%d" % (width, height))

    def test_error_box_and_example_window_fit_and_close_by_finger(self):
        self.set_values({"Edit4": "abc"})
        self.browser.tap("Button1")
        self.assertIsNotNone(self.error_box())
        inside = "const r = document.getElementById(arguments[0]).getBoundingClientRect();" \
                 "return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && " \
                 "r.bottom <= innerHeight && r.width >= 44 && r.height >= 44"
        self.assertTrue(self.browser.script(inside, "ErrorBox"))
        self.assertTrue(self.browser.script(inside, "ErrorBoxOk"))
        self.browser.tap("ErrorBoxOk")
        self.assertTrue(self.closed("ErrorBox"))
        self.browser.tap("Button8")
        self.assertTrue(self.browser.script(inside, "Form40"))
        self.browser.script("document.querySelector('#Form40 .close').id = 'Form40Close'")
        self.assertTrue(self.browser.script(inside, "Form40Close"))
        # What does not fit scrolls under a finger.
        scroller = "const s = document.querySelector('#Form40 .scroller');"
        more = self.browser.script(scroller + "return s.scrollHeight > s.clientHeight")
        if more:
            x, y = self.browser.script(scroller + "const r = s.getBoundingClientRect();"
                                       "return [r.left + r.width / 2, r.top + r.height / 2]")
            self.browser.swipe(x, y, -150)
            self.assertTrue(wait(lambda: self.browser.script(scroller + "return s.scrollTop > 0")))
        self.browser.tap("Form40Close")
        self.assertTrue(self.closed("Form40"))

    def test_the_phone_as_the_readme_shows_it(self):
        if not SCREENSHOTS:
            self.skipTest("no screenshot asked for")
        # Upright, and on its side (844 x 390): a touch screen wider than the design.
        for shot, size in [(SCREENSHOTS[1], None), (SCREENSHOTS[2], (844, 390))]:
            if size:
                self.resize(*size)
                self.open_page()
            self.do_worked_examples()
            self.browser.script("document.activeElement.blur(); scrollTo(0, 0)")
            self.browser.screenshot(shot)


class Tablet(Phone):
    device = TABLET

    test_the_phone_as_the_readme_shows_it = None


class Desktop(PageTest):
    engine = Chromium

    def accessible_names(self):
        """The accessibility tree's names by role."""
        names = {}
        for node in self.browser.cdp("Accessibility.getFullAXTree", {})["nodes"]:
            role = node.get("role", {}).get("value")
            names.setdefault(role, []).append(node.get("name", {}).get("value"))
        return names

    def test_accessible_names_begin_with_what_the_controls_show(self):
        names = self.accessible_names()
        controls = self.browser.script(
            "return [...document.querySelectorAll('#Form38 input, #Form38 button')]"
            ".map(e => [e.type === 'text' ? 'textbox' : 'button', e.getAttribute('aria-label'),"
            "           e.textContent])")
        self.assertTrue(controls)
        for role, label, caption in controls:
            self.assertIn(label, names.get(role, []), role)
            self.assertTrue(label.startswith(caption), label)
        # The error box: an alert dialog named by its title, its German message marked so.
        self.set_values({"Edit4": "abc"})
        self.browser.click("Button1")
        self.assertIsNotNone(self.error_box())
        self.assertIn("Project31", self.accessible_names().get("alertdialog", []))
        self.assertEqual(self.browser.script(
            "return document.getElementById('ErrorBoxMessage').lang"), "de")
        self.browser.press("Enter")

    def drag(self, start, end):
        for kind, at in [("mousePressed", start), ("mouseMoved", end), ("mouseReleased", end)]:
            self.browser.cdp("Input.dispatchMouseEvent", {
                "type": kind, "x": at[0], "y": at[1], "button": "left", "clickCount": 1})

    def test_example_window_moves_by_its_title_bar_and_opens_where_it_was_left(self):
        self.browser.click("Button8")
        where = "const r = document.getElementById('Form40').getBoundingClientRect();" \
                "return [Math.round(r.left), Math.round(r.top)]"
        left, top = self.browser.script(where)
        x, y, dx = left + 100, top + 8, -(left // 2)
        self.drag((x, y), (x + dx, y + 40))
        self.assertEqual(self.browser.script(where), [left + dx, top + 40])
        self.browser.press("Escape")
        self.browser.click("Button8")
        self.assertEqual(self.browser.script(where), [left + dx, top + 40])

    def test_example_window_stays_on_the_screen_when_the_screen_shrinks(self):
        # Moved to the right as far as it goes, then the window narrowed to half a screen and
        # made shorter: its title bar and close control are still there to take.
        title_and_close = (
            "const title = document.querySelector('#Form40 .title').getBoundingClientRect();"
            "const close = document.querySelector('#Form40 .close').getBoundingClientRect();"
            "const screen = document.documentElement;"
            "return [title, close].every(r => r.left >= 0 && r.top >= 0"
            "  && r.right <= screen.clientWidth && r.bottom <= screen.clientHeight)")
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

    def test_never_sideways_where_a_scrollbar_takes_from_the_design(self):
        # A classic scrollbar (15 px here) in a window a little wider than the design: the one
        # column rather than a page that scrolls sideways. Where the design fits, the design.
        self.browser.cdp("Emulation.setDeviceMetricsOverride", {
            "width": 900, "height": 400, "deviceScaleFactor": 1, "mobile": False})
        try:
            self.open_page()
            self.assertGreater(self.browser.script(
                "return innerWidth - document.documentElement.clientWidth"), 0, "no scrollbar")
            for width, height, column in [(804, 400, True), (811, 400, True), (818, 400, True),
                                          (820, 400, False), (804, 700, False)]:
                self.browser.cdp("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
                self.open_page()
                page = "const page = document.documentElement;" \
                       "return [page.scrollWidth > page.clientWidth," \
                       " document.getElementById('Column').media === 'all']"
                self.assertEqual(self.browser.script(page), [False, column],
                                 "%dx%d" % (width, height))
        finally:
            self.browser.cdp("Emulation.clearDeviceMetricsOverride", {})

    def test_described_and_installable_on_every_home_screen(self):
        found = self.browser.script(
            "const icon = (href) => new Promise((done) => { const i = new Image();"
            "  i.onload = () => done([i.naturalWidth, i.naturalHeight]);"
            "  i.onerror = () => done(null); i.src = href; });"
            "return fetch('manifest.webmanifest').then((r) => r.json()).then((manifest) => {"
            "  const maskable = manifest.icons.find(i => i.purpose === 'maskable');"
            "  return Promise.all([document.querySelector('meta[name=description]').content,"
            "    icon(document.querySelector('link[rel=apple-touch-icon]').href),"
            "    maskable ? icon(maskable.src) : null,"
            "    [...document.images].filter(i => !i.getAttribute('width')"
            "                                     || !i.getAttribute('height')).length]); })")
        description, touch, maskable, unsized = found
        self.assertGreater(len(description), 40)
        self.assertEqual(touch, [180, 180])
        self.assertEqual(maskable, [512, 512])
        self.assertEqual(unsized, 0)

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

    def test_a_core_that_cannot_download_says_so_and_reloads(self):
        self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source":
            "window.unhandled = [];"
            "addEventListener('unhandledrejection', (e) => unhandled.push(String(e.reason)));"})
        with self.failed_start("*/halvex.wasm*"):
            status = self.browser.script(
                "const s = document.getElementById('Status');"
                "return [s.textContent, s.getAttribute('role'), s.querySelector('button') !== null]")
            self.assertIn("halvex.wasm", status[0])
            self.assertEqual(status[1:], ["alert", True])
            self.assertEqual(self.browser.script("return window.unhandled"), [])
            # Once the network is back, the status's button brings the calculator.
            self.browser.cdp("Network.setBlockedURLs", {"urls": []})
            self.browser.script("document.querySelector('#Status button').id = 'Reload'")
            self.browser.click("Reload")
            self.assertTrue(wait(lambda: self.browser.script(READY)))

    def contrast(self, name):
        """The contrast of a control's text against its background, from the pixels on the
        screen: the background is its commonest colour, the text the colour farthest from it."""
        x, y, width, height = self.browser.script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left + 3, r.top + 3, r.width - 6, r.height - 6]", name)
        shot = self.browser.cdp("Page.captureScreenshot", {
            "clip": {"x": x, "y": y, "width": width, "height": height, "scale": 1}})["data"]
        return self.browser.script(
            "const image = new Image(); image.src = 'data:image/png;base64,' + arguments[0];"
            "return image.decode().then(() => {"
            "  const canvas = document.createElement('canvas');"
            "  canvas.width = image.width; canvas.height = image.height;"
            "  const g = canvas.getContext('2d'); g.drawImage(image, 0, 0);"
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
            "  return most; })", shot)

    def bands_outside(self, name):
        """The colours from a control's edge outwards, 8 pixels to its left and above it, as
        [[r, g, b], ...] from the control's own outermost pixel on; read from the screen."""
        x, y, width, height = self.browser.script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [Math.round(r.left), Math.round(r.top), Math.round(r.width),"
            " Math.round(r.height)]", name)
        shot = self.browser.cdp("Page.captureScreenshot", {
            "clip": {"x": x - 8, "y": y - 8, "width": width + 16, "height": height + 16,
                     "scale": 1}})["data"]
        return self.browser.script(
            "const image = new Image(); image.src = 'data:image/png;base64,' + arguments[0];"
            "return image.decode().then(() => {"
            "  const canvas = document.createElement('canvas');"
            "  canvas.width = image.width; canvas.height = image.height;"
            "  const g = canvas.getContext('2d'); g.drawImage(image, 0, 0);"
            "  const at = (x, y) => [...g.getImageData(x, y, 1, 1).data.slice(0, 3)];"
            "  const middle = Math.floor(image.height / 2), centre = Math.floor(image.width / 2);"
            "  const left = [], up = [];"
            "  for (let d = 0; d <= 8; ++d) { left.push(at(8 - d, middle)); up.push(at(centre, 8 - d)); }"
            "  return [left, up]; })", shot)

    def test_a_focus_mark_found_at_a_glance(self):
        # Round the focused field or button, bands at least 2 px wide, each at least 3:1 against
        # what it touches: the control's edge, the other band, the window. Light and dark.
        def luminance(c):
            lin = [v / 255 / 12.92 if v / 255 <= 0.04045 else ((v / 255 + 0.055) / 1.055) ** 2.4
                   for v in c]
            return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]

        def contrast(a, b):
            la, lb = sorted([luminance(a), luminance(b)])
            return (lb + 0.05) / (la + 0.05)

        for scheme in ["light", "dark"]:
            self.browser.cdp("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            try:
                self.open_page()
                window = [int(v) for v in re.findall(r"\d+", self.browser.script(
                    "return getComputedStyle(document.querySelector('#Form38 .client'))"
                    ".backgroundColor"))[:3]]
                for name in ["Edit4", "Edit6", "Button1"]:
                    if name.startswith("Button"):  # reached by the keyboard
                        self.browser.script("document.getElementById('Edit21').focus()")
                        self.browser.press("Tab")
                    else:
                        self.browser.script("document.getElementById(arguments[0]).focus()", name)
                    self.assertEqual(self.focused(), name)
                    for ray in self.bands_outside(name):
                        # Runs of one colour from the control's edge outwards.
                        runs = []
                        for colour in ray:
                            if runs and runs[-1][0] == colour:
                                runs[-1][1] += 1
                            else:
                                runs.append([colour, 1])
                        where = "%s, %s scheme: %s" % (name, scheme, runs)
                        # As far as the window: what lies beyond belongs to other controls.
                        reached = [k for k, (colour, _) in enumerate(runs) if colour == window]
                        self.assertTrue(reached, where)
                        runs = runs[:reached[0] + 1]
                        self.assertGreaterEqual(len(runs), 3, where)  # edge, mark, window
                        for (inner, _), (outer, _) in zip(runs, runs[1:]):
                            self.assertGreaterEqual(contrast(inner, outer), 3, where)
                        for _, width in runs[1:-1]:
                            self.assertGreaterEqual(width, 2, where)
            finally:
                self.browser.cdp("Emulation.setEmulatedMedia", {"features": []})

    def test_readable_in_a_dark_scheme(self):
        # The fields and buttons take the system's pairs: every text at 4.5:1 or more.
        self.browser.cdp("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        try:
            self.open_page()
            names = self.browser.script(
                "const all = [...document.querySelectorAll('#Form38 input, #Form38 button')];"
                "for (const e of all) if (e.tagName === 'INPUT') e.value = '1.4728';"
                "document.activeElement.blur();"
                "return all.map(e => e.id)")
            low = [(name, round(c, 2)) for name in names
                   for c in [self.contrast(name)] if c < 4.5]
            self.assertEqual(low, [])
        finally:
            self.browser.cdp("Emulation.setEmulatedMedia", {"features": []})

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
                "const i = document.querySelector('#Form40 img'); return i.complete && i.naturalWidth")))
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

    def test_buttons_wait_for_the_core(self):
        # Held back: the page shows, its buttons look and announce that they wait, a press
        # does nothing, and the status says why.
        with self.failed_start("*/halvex.js"):
            self.assertIn("halvex.js", self.browser.script(
                "return document.getElementById('Status').textContent"))
            self.assertEqual(self.browser.script(
                "return [...document.querySelectorAll('#Form38 button')]"
                ".filter(b => b.getAttribute('aria-disabled') !== 'true').length"), 0)
            self.set_values({"Edit1": "1.47"})
            self.browser.click("Button9")
            self.assertEqual(self.value("Edit2"), "")


class LargeText(PageTest):
    """Text enlarged alone, by a minimum font size of 24 px: the one column, every control's
    text whole in its control."""

    engine = Chromium
    prefs = {"webkit.webprefs.minimum_font_size": 24}

    def test_every_control_holds_its_text(self):
        self.assertEqual(self.browser.script(
            "return getComputedStyle(document.getElementById('Edit1')).fontSize"), "24px")
        cut = self.browser.script(
            "return [...document.querySelectorAll('#Form38 input, #Form38 button')].filter(e => {"
            "  const style = getComputedStyle(e);"
            "  const inside = e.clientHeight - parseFloat(style.paddingTop)"
            "                 - parseFloat(style.paddingBottom);"
            "  return inside < parseFloat(style.fontSize) || e.scrollWidth > e.clientWidth;"
            "}).map(e => e.id)")
        self.assertEqual(cut, [])
        self.assertEqual(self.one_column_faults(), [])
        self.browser.type("Edit1", "1.47")
        self.browser.click("Button9")
        self.assertEqual(self.value("Edit2"), "14.7000007629395")


class Offline(unittest.TestCase):
    """A returning visitor's page on no network, a silent one, a host that redirects
    /index.html, and new builds."""

    def visit(self, site=None, mode=""):
        """A server for the site and a Chromium that has visited it once and keeps it."""
        self.server, self.browser = Server(site or SITE, mode=mode), Chromium()
        self.addCleanup(self.browser.quit)
        self.addCleanup(lambda: self.server.stop())
        self.browser.get(self.server.url)
        self.assertTrue(self.kept(), "the service worker never kept the page")

    def kept(self):
        """Whether the service worker controls the page and keeps the pictures it shows."""
        return wait(lambda: self.browser.script(
            "if (!navigator.serviceWorker.controller) return false;"
            "return Promise.all([...document.images].filter(i => i.currentSrc)"
            "  .map(i => caches.match(i.currentSrc))).then(found => found.every(Boolean))"), 30)

    def ready(self, url=None):
        if url:
            self.browser.get(url)
        else:
            self.browser.driver.refresh()
        return wait(lambda: self.browser.script(READY), 30)

    def computes(self):
        self.browser.script("document.getElementById('Edit1').value = '1.47'")
        self.browser.click("Button9")
        return self.browser.script("return document.getElementById('Edit2').value")

    def test_reload_without_the_server_and_installable(self):
        self.visit()
        errors = self.browser.cdp("Page.getInstallabilityErrors", {})
        self.assertEqual(errors.get("installabilityErrors"), [])
        self.server.stop()
        self.assertTrue(self.ready())
        self.assertEqual(self.computes(), "14.7000007629395")
        # Every picture of the screen is there.
        self.assertTrue(self.browser.script(
            "return [...document.images].filter(i => i.currentSrc)"
            ".every(i => i.complete && i.naturalWidth)"))

    def test_a_silent_network_opens_the_kept_page(self):
        # The server accepts connections and never answers, on the same address.
        self.visit()
        self.server.stop()
        self.server = Server(SITE, self.server.port, "--silent")
        self.browser.driver.set_page_load_timeout(120)
        self.assertTrue(self.ready(), "the kept page did not open")
        self.assertEqual(self.computes(), "14.7000007629395")

    def test_index_html_online_and_offline(self):
        # A host that redirects /index.html to /: both addresses open, online (before and
        # after the service worker takes the page over) and offline.
        self.visit(mode="--redirect-index")
        for _ in range(2):
            self.assertTrue(self.ready(self.server.url + "index.html"))
        self.server.stop()
        for address in ["index.html", "", "index.html"]:
            self.assertTrue(self.ready(self.server.url + address), address or "/")
            self.assertEqual(self.computes(), "14.7000007629395")

    def new_build(self, site):
        """The site turned into a new build, as a static server's user would copy it there:
        its own name, which the page and its scripts carry, a changed script and a changed
        page. The service worker is left as it was unless `worker`."""
        with open(os.path.join(site, "service-worker.js"), encoding="utf-8") as f:
            build = re.search(r'const CACHE = "halvex-(\w+)"', f.read()).group(1)
        edit(os.path.join(site, "index.html"), "<title>", "<title>New build ")
        with open(os.path.join(site, "Unit38.js"), "a", encoding="utf-8") as script:
            script.write("\nwindow.newBuild = 1;\n")
        for name in os.listdir(site):
            if name.endswith((".html", ".js")):
                edit(os.path.join(site, name), build, "0new0build0")

    def aged_copy(self, folder):
        """A copy of the site whose files are ten days old."""
        site = os.path.join(folder, "site")
        shutil.copytree(SITE, site)
        old = time.time() - 10 * 24 * 3600
        for root, _, files in os.walk(site):
            for name in files:
                os.utime(os.path.join(root, name), (old, old))
        return site

    def test_a_returning_visitor_gets_a_new_build(self):
        with tempfile.TemporaryDirectory() as folder:
            site = self.aged_copy(folder)
            self.visit(site)
            self.assertTrue(self.ready())
            self.new_build(site)
            seen = []
            for _ in range(2):
                self.assertTrue(self.ready())
                seen.append(self.browser.script(
                    "return [document.title.startsWith('New build'), window.newBuild === 1]"))
            self.assertEqual(seen[-1], [True, True], seen)

    def test_a_page_runs_with_its_own_build_offline(self):
        # A new build's page reaches the browser, which closes before anything else of it
        # arrives (here its scripts, styles and core are not on the server yet); then the
        # calculator opens offline: with one build's page, scripts, styles and core.
        with tempfile.TemporaryDirectory() as folder:
            site = self.aged_copy(folder)
            self.visit(site)
            self.new_build(site)
            for name in os.listdir(site):
                if name.endswith((".js", ".css", ".wasm")) and name != "service-worker.js":
                    os.remove(os.path.join(site, name))
            self.browser.driver.refresh()
            self.assertTrue(wait(lambda: self.browser.script(
                "return document.title.startsWith('New build')")))
            self.server.stop()
            self.assertTrue(self.ready())
            builds = self.browser.script(
                "const own = new URL(document.querySelector('script[type=module]').src).search;"
                "const files = performance.getEntriesByType('resource').map(e => new URL(e.name))"
                "  .filter(u => /[.](js|css|wasm)$/.test(u.pathname));"
                "return [document.title.startsWith('New build'), window.newBuild === 1,"
                "  files.filter(u => u.search !== own).map(u => u.pathname + u.search),"
                "  files.some(u => u.pathname.endsWith('/halvex.wasm'))]")
            self.assertEqual(builds[0], builds[1], builds)
            self.assertEqual(builds[2:], [[], True], builds)


def edit(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new))


def suite(engine):
    classes = [EveryEngine, GermanBrowser, ArabicBrowser, PersianBrowser, UnknownLanguage]
    if engine == "chromium":
        classes += [Phone, Tablet, Desktop, LargeText, Offline]
    loader = unittest.TestLoader()
    return unittest.TestSuite(loader.loadTestsFromTestCase(c) for c in classes)


if __name__ == "__main__":
    SITE = os.path.abspath(sys.argv[1])
    ENGINE = sys.argv[2]
    SCREENSHOTS = [os.path.abspath(p) for p in sys.argv[3:6]] or None
    result = unittest.TextTestRunner(verbosity=2).run(suite(ENGINE))
    sys.exit(0 if result.wasSuccessful() else 1)
