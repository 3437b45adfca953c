"""The error box (ErrorBox.js): every kind of failure with its exact message, Enter and Escape,
the focus coming back, messages of any length inside the screen, and fingers."""
from selenium.webdriver.common.keys import Keys

from PageTest import DesktopTest, PageTest, PhoneTest, TabletTest
from web_engines import wait


class ErrorBox(PageTest):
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
        # As the same length with spaces does, inside the viewport (make bench times both),
        # and so do characters that browsers lay out in time growing with the square of their
        # number (mathematical digits, right-to-left overrides): the box shows the message's
        # start and end, at most 20,001 characters of it, never half a surrogate pair.
        end = "' ist kein gültiger Gleitkommawert."
        for word, times in (("x", 1000000), ("xxxxxxx ", 125000), ("\U0001d7cf", 500000),
                            ("\u202e", 1000000)):
            text = word * times
            self.browser.script("document.getElementById('Edit4').value = "
                                "arguments[0].repeat(arguments[1])", word, times)
            self.set_values({"Edit5": "1"})
            self.browser.click("Button1")
            self.assertIsNotNone(self.error_box())
            shown = self.browser.script(
                "const m = document.getElementById('ErrorBoxMessage').textContent;"
                "const ok = document.getElementById('ErrorBoxOk').getBoundingClientRect();"
                "return [m.length, m.startsWith(arguments[0]), m.endsWith(arguments[1]),"
                r"  m.includes('\u2026'),"
                r"  /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|"
                r"(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(m),"
                "  ok.bottom <= innerHeight && ok.right <= innerWidth]",
                "'" + text[:10], text[-10:] + end)
            self.assertLessEqual(shown[0], 20001, (word, times))
            self.assertEqual(shown[1:], [True, True, True, False, True], (word[:2], times))
            self.browser.press("Enter")
            self.assertTrue(self.closed("ErrorBox"))


class ErrorBoxCopied(DesktopTest):
    def test_ctrl_c_copies_the_box_and_a_selection_as_it_is(self):
        self.allow_clipboard()
        self.set_values({"Edit4": "abc"})
        self.browser.click("Button1")
        self.assertEqual(self.error_box(), ["Project31", "'abc' ist kein gültiger Gleitkommawert.",
                                            "ErrorBoxOk"])
        self.clip("before")
        self.keys(Keys.CONTROL, "c")
        rule = "-" * 27 + "\n"
        self.assertEqual(self.clipped(), rule + "Project31\n" + rule +
                         "'abc' ist kein gültiger Gleitkommawert.\n" + rule + "OK   \n" + rule)
        self.browser.script(
            "const text = document.getElementById('ErrorBoxMessage').firstChild;"
            "getSelection().setBaseAndExtent(text, 1, text, 4)")
        self.keys(Keys.CONTROL, "c")
        self.assertEqual(self.clipped(), "abc")
        # A message the box shows cut is copied whole.
        self.browser.press("Enter")
        self.browser.script("document.getElementById('Edit4').value = arguments[0].repeat(30000)",
                            "\U0001d7cf")
        self.browser.click("Button1")
        self.assertIsNotNone(self.error_box())
        self.browser.script("getSelection().removeAllRanges()")
        self.keys(Keys.CONTROL, "c")
        self.assertIn("\n'" + "\U0001d7cf" * 30000 + "' ist kein gültiger Gleitkommawert.\n",
                      self.clipped())


class ErrorBoxOnAPhone(PhoneTest):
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


class ErrorBoxOnATablet(TabletTest, ErrorBoxOnAPhone):
    pass
