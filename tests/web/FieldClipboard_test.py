"""Fields copied whole (FieldClipboard.js): a double-click selects all of a field, and Ctrl+C
with nothing selected puts its whole text on the real clipboard, a cut result's every digit
included; a selection is copied as it is, and Ctrl+X with nothing selected changes nothing."""
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from PageTest import DesktopTest


class FieldClipboard(DesktopTest):
    def setUp(self):
        super().setUp()
        self.allow_clipboard()

    def cases(self):
        """A result field, a typed one, a cut result and a negative result, with their texts."""
        for button, fields in [("Button1", {"Edit4": "1.4700", "Edit5": "0.0014"}),
                               ("Button9", {"Edit1": "9.99999974737875E-6"}),
                               ("Button5", {"Edit16": "1.4672", "Edit17": "0.0147"})]:
            self.set_values(fields)
            self.browser.click(button)
        self.assertTrue(self.browser.script(
            "const shown = document.getElementById('Edit2').parentElement.classList;"
            "return shown.contains('cut') || shown.contains('exponent')"), "not cut")
        return [("Edit6", "1.4728000164032"), ("Edit4", "1.4700"),
                ("Edit2", "9.99999974737875E-5"), ("Edit18", "-0.00279997661709785")]

    def test_double_click_selects_the_whole_field(self):
        for name, text in self.cases():
            field = self.browser.driver.find_element(By.ID, name)
            ActionChains(self.browser.driver).double_click(field).perform()
            self.assertEqual(self.browser.script(
                "const i = document.getElementById(arguments[0]);"
                "return i.value.slice(i.selectionStart, i.selectionEnd)", name), text)

    def test_copy_with_nothing_selected_takes_the_whole_text(self):
        for name, text in self.cases():
            self.browser.click(name)
            self.browser.script(
                "document.getElementById(arguments[0]).setSelectionRange(2, 2)", name)
            self.clip("before")
            self.keys(Keys.CONTROL, "c")
            self.assertEqual(self.clipped(), text, name)
            self.clip("before")
            self.keys(Keys.CONTROL, "x")
            self.assertEqual((self.value(name), self.clipped()), (text, "before"), name)
        # A selection is copied as it is.
        self.browser.click("Edit4")
        self.browser.script("document.getElementById('Edit4').setSelectionRange(2, 4)")
        self.keys(Keys.CONTROL, "c")
        self.assertEqual(self.clipped(), "47")
