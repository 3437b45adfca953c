"""The decimal separator from the browser's languages (RegionalSettings.js): German computes
with a comma; Arabic and Persian, whose Intl separator goes with Arabic digits, and a language
Intl rejects compute with a full stop."""
from PageTest import PageTest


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
