"""The main window (Unit38.js): the worked examples typed and clicked or tapped, Enter, Clear,
the tab order, the first focus, the one column wherever the design cannot hold (narrow
windows, fingers, a classic scrollbar, enlarged text), and the names screen readers hear."""
from PageTest import (TAB_ORDER, WORKED_EXAMPLES, DesktopTest, PageTest, PhoneTest, Run,
                      TabletTest)
from web_engines import Chromium


class MainWindow(PageTest):
    def test_worked_examples_typed_and_clicked(self):
        self.assertEqual(self.focused(), TAB_ORDER[0])
        self.do_worked_examples()
        # A result starts where its field starts, whatever else shows.
        for _, _, result, _ in WORKED_EXAMPLES:
            self.assertEqual(self.browser.script(
                "return document.getElementById(arguments[0]).scrollLeft", result), 0)
        # Enter in a field runs its row; Enter on a focused button presses it.
        for button, typed, result, expected in WORKED_EXAMPLES:
            self.set_values({result: ""})
            self.browser.click(typed[-1][0])
            self.browser.press("Enter")
            self.assertEqual(self.value(result), expected, button)
        if self.browser.window_focus:
            button, _, result, expected = WORKED_EXAMPLES[-1]
            self.set_values({result: ""})
            self.browser.script("document.getElementById(arguments[0]).focus()", button)
            self.browser.press("Enter")
            self.assertEqual(self.value(result), expected)
        # Clear empties every field the design has.
        self.browser.click("Button7")
        self.assertEqual(self.browser.script(
            "return [...document.querySelectorAll('#Form38 input')].filter(i => i.value).length"),
            0)

    def test_enter_in_a_first_field_presses_its_row_where_the_design_shows(self):
        # The design's binding, whatever the keypad hint says: the row runs, and says what it
        # lacks.
        self.assertEqual(self.browser.script(
            "return document.getElementById('Edit4').getAttribute('enterkeyhint')"), "next")
        self.set_values({"Edit4": "1.4707"})
        self.browser.click("Edit4")
        self.browser.press("Enter")
        box = self.error_box()
        self.assertIsNotNone(box)
        self.assertIn("''", box[1])
        self.browser.press("Enter")

    def test_tab_follows_the_design_order(self):
        seen = [self.focused()]
        for _ in TAB_ORDER[1:]:
            self.browser.press("Tab")
            seen.append(self.focused())
        self.assertEqual(seen, TAB_ORDER)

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
        if not Run.screenshots:
            self.skipTest("no screenshot asked for")
        for _, inputs, _, _ in WORKED_EXAMPLES:
            self.set_values(dict(inputs))
        for button, _, _, _ in WORKED_EXAMPLES:
            self.browser.click(button)
        self.browser.click("Edit7")
        self.browser.screenshot(Run.screenshots[0], "#Form38 > .client")


class MainWindowOnAPhone(PhoneTest):
    def test_tapped_and_typed_and_big_enough_for_fingers(self):
        self.assertEqual(self.browser.script("return scrollY"), 0, "opens at its top")
        self.assertEqual(self.focused(), TAB_ORDER[0])
        self.do_worked_examples()
        small = self.browser.script(
            "return [...document.querySelectorAll('#Form38 input, #Form38 button')].filter(e => {"
            "  const r = e.getBoundingClientRect();"
            "  return r.width < 44 || r.height < 44"
            "    || parseFloat(getComputedStyle(e).fontSize) < 16;"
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

    def test_rows_in_tab_order_from_the_first_focus_down(self):
        # The fields as the screen shows them, top to bottom, are the design's tab order, the
        # first focus the first of them.
        shown = self.browser.script(
            "return [...document.querySelectorAll('#Form38 input')].map(e => [e.id,"
            "  e.getBoundingClientRect()]).sort((a, b) => a[1].top - b[1].top"
            "  || a[1].left - b[1].left).map(e => e[0])")
        self.assertEqual(shown, [name for name in TAB_ORDER if name.startswith("Edit")])
        self.assertEqual(self.focused(), shown[0])

    def test_go_moves_on_and_the_result_shows_above_the_keyboard(self):
        # A 390 x 844 phone whose on-screen keyboard leaves 508 px of the page in sight: the
        # visual viewport shrinks, the page does not.
        self.resize(390, 844)
        self.open_page()
        self.browser.script(
            "Object.defineProperty(visualViewport, 'height', {configurable: true,"
            "  get: () => 508}); visualViewport.dispatchEvent(new Event('resize'))")
        in_sight = ("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                    "const top = visualViewport.offsetTop;"
                    "return r.top >= top && r.bottom <= top + visualViewport.height")
        for button, inputs, result, expected in WORKED_EXAMPLES:
            if button not in ("Button4", "Button6", "Button9"):
                continue
            first = inputs[0][0]
            self.browser.type(first, inputs[0][1])
            self.browser.press("Enter")
            if len(inputs) > 1:
                # Go in the first field: on to the second while it is empty.
                self.assertEqual(self.focused(), inputs[1][0], button)
                self.assertEqual(self.value(result), "", button)
                self.browser.type(inputs[1][0], inputs[1][1])
                self.browser.press("Enter")
            self.assertEqual(self.value(result), expected, button)
            self.assertTrue(self.browser.script(in_sight, result), button)
            # With both fields filled, Go in the first presses the row.
            self.set_values({result: ""})
            self.browser.type(first, inputs[0][1])
            self.browser.press("Enter")
            self.assertEqual(self.value(result), expected, button)

    def test_the_phone_as_the_readme_shows_it(self):
        if not Run.screenshots:
            self.skipTest("no screenshot asked for")
        # Upright, and on its side (844 x 390): a touch screen wider than the design.
        for shot, size in [(Run.screenshots[1], None), (Run.screenshots[2], (844, 390))]:
            if size:
                self.resize(*size)
                self.open_page()
            self.do_worked_examples()
            self.browser.script("document.activeElement.blur(); scrollTo(0, 0)")
            self.browser.screenshot(shot)


class MainWindowOnATablet(TabletTest, MainWindowOnAPhone):
    test_the_phone_as_the_readme_shows_it = None

    def test_two_columns_on_a_wide_touch_screen(self):
        # On its side, Buy beside Sell; at 1366 x 1024 every field and button in sight at once.
        for width, height in [(1024, 768), (1366, 1024)]:
            self.resize(width, height)
            self.open_page()
            self.assertEqual(self.one_column_faults(), [], "%dx%d" % (width, height))
            self.assertTrue(self.browser.script(
                "const buy = document.getElementById('Edit4').getBoundingClientRect();"
                "const sell = document.getElementById('Edit13').getBoundingClientRect();"
                "return buy.top === sell.top && buy.right < sell.left"), "%dx%d" % (width, height))
        self.assertEqual(self.browser.script(
            "return [...document.querySelectorAll('#Form38 input, #Form38 button')].filter(e => {"
            "  const r = e.getBoundingClientRect();"
            "  return r.top < 0 || r.bottom > innerHeight; }).map(e => e.id)"), [])
        self.assertTrue(self.browser.script(
            "return document.documentElement.scrollHeight <= innerHeight"), "scrolls")


class MainWindowOnADesktop(DesktopTest):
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
