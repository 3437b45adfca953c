"""The page's colours and focus mark (halvex.css), read from the screen's pixels: a focus mark
found at a glance, light and dark, and every text readable in a dark scheme."""
import re

from PageTest import TAB_ORDER, DesktopTest


class Colours(DesktopTest):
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
                        before = TAB_ORDER[TAB_ORDER.index(name) - 1]
                        self.browser.script("document.getElementById(arguments[0]).focus()",
                                            before)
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
