"""Result fields (TResultEdit.js): a cut result shows its beginning, or its beginning, an
ellipsis and its exponent, fading where cut, and stays whole; at every width; and a long text
costs what a short one does."""
import sys

from PageTest import PageTest, Run


class ResultFields(PageTest):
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
            print(f"\n{Run.engine}: characters measured for 100,000 digits{end}: {long_shown} to "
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
        self.assertRegex(self.browser.script(shown), r"^9(\.\d+)?…E-5$")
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
