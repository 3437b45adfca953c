#!/usr/bin/python3
"""Drives the page in headless Chromium, as a user would: typed values, clicks, keys, the error
box, the example window, the accessibility tree, a German browser, and a reload with the
server gone. The site is served on 127.0.0.1 by Python's own server.

    web_tests.py <site folder> [<screenshot.png>]
"""
import contextlib
import os
import socket
import subprocess
import sys
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

SITE = None
SCREENSHOT = None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """The site on a port of its own, until stopped."""

    def __init__(self, port):
        self.port = port
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-m", "http.server", str(port), "--bind", "127.0.0.1",
             "--directory", SITE], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.1).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("the server did not start")

    def stop(self):
        self.process.kill()
        self.process.wait()


def browser(languages="en-US,en", size=(900, 640)):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=%d,%d" % size,
                     "--lang=" + languages.split(",")[0]]:
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": languages})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


@contextlib.contextmanager
def session(languages="en-US,en"):
    """A server of its own and a browser with these languages, both ended afterwards."""
    server = Server(free_port())
    driver = browser(languages)
    try:
        yield server, driver
    finally:
        driver.quit()
        server.stop()


def open_page(driver, server):
    """Loads the page and waits until it computes."""
    driver.get("http://127.0.0.1:%d/" % server.port)
    return wait(lambda: driver.execute_script(
        "return document.documentElement.dataset.ready === 'true'"))


def wait(condition, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(free_port())
        cls.driver = browser()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()

    def setUp(self):
        self.assertTrue(open_page(self.driver, self.server))
        self.driver.execute_script("return document.fonts.ready")

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def value(self, name):
        return self.element(name).get_attribute("value")

    def type(self, name, text):
        field = self.element(name)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.DELETE)
        field.send_keys(text)

    def error_box(self):
        """The error box's title and message once it is open, or None."""
        return wait(lambda: self.driver.execute_script(
            "const box = document.getElementById('ErrorBox');"
            "return box.open ? [document.getElementById('ErrorBoxTitle').textContent,"
            " document.getElementById('ErrorBoxMessage').textContent,"
            " document.activeElement.id] : null"))

    def test_worked_examples_typed_and_clicked(self):
        examples = [
            ("Button1", [("Edit4", "1.4700"), ("Edit5", "0.0014")], "Edit6", "1.4728000164032"),
            ("Button2", [("Edit7", "1.4728"), ("Edit8", "0.0147")], "Edit9", "2.94280004501343"),
            ("Button3", [("Edit10", "1.4707"), ("Edit11", "0.0014")], "Edit12", "1.4679000377655"),
            ("Button4", [("Edit13", "1.4700"), ("Edit14", "0.0014")], "Edit15",
             "1.46720004081726"),
            ("Button5", [("Edit16", "1.4672"), ("Edit17", "0.0147")], "Edit18",
             "-0.00279997661709785"),
            ("Button6", [("Edit19", "1.4707"), ("Edit20", "0.0014")], "Edit21",
             "1.47350001335144"),
            ("Button9", [("Edit1", "1.47")], "Edit2", "14.7000007629395"),
        ]
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "Edit1")
        for button, inputs, result, expected in examples:
            for field, text in inputs:
                self.type(field, text)
            self.element(button).click()
            self.assertEqual(self.value(result), expected, button)
            # A cut result says so without losing a digit: it starts where the field starts.
            self.assertEqual(self.driver.execute_script(
                "return document.getElementById(arguments[0]).scrollLeft", result), 0)
        # Enter in a field runs its row; Enter on a focused button presses it.
        self.element("Edit6").clear()
        self.element("Edit5").send_keys(Keys.ENTER)
        self.assertEqual(self.value("Edit6"), "1.4728000164032")
        self.element("Edit2").clear()
        self.driver.execute_script("document.getElementById('Button9').focus()")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.value("Edit2"), "14.7000007629395")
        # Clear empties every field.
        self.element("Button7").click()
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('#Form38 input')].filter(i => i.value).length"),
            0)

    def test_cut_results_say_so_and_stay_whole(self):
        # Without an exponent: the field from its beginning, the cut character fading out.
        self.type("Edit13", "1.47")
        self.type("Edit14", "0")
        self.element("Button4").click()
        self.element("Edit1").click()
        self.assertEqual(self.value("Edit15"), "1.47000002861023")
        classes = "return document.getElementById(arguments[0]).parentElement.className"
        self.assertIn("cut", self.driver.execute_script(classes, "Edit15").split())
        self.assertEqual(self.element("Edit15").get_attribute("title"), "1.47000002861023")
        # With one: its beginning, an ellipsis and the exponent; the text itself stays whole.
        self.type("Edit1", "9.99999974737875E-6")
        self.element("Button9").click()
        self.element("Edit4").click()
        self.assertEqual(self.value("Edit2"), "9.99999974737875E-5")
        self.assertIn("exponent", self.driver.execute_script(classes, "Edit2").split())
        shown = self.driver.find_element(By.CSS_SELECTOR, "#Edit2 + .shown")
        self.assertTrue(shown.is_displayed())
        self.assertRegex(shown.text, r"^9(\.\d*)?…E-5$")
        # Focused, it is a plain field again.
        self.element("Edit2").click()
        self.assertFalse(shown.is_displayed())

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
            self.element("Edit6").clear()
            self.driver.execute_script(
                "document.getElementById('Edit4').value = arguments[0];"
                "document.getElementById('Edit5').value = arguments[1];"
                "document.getElementById('Edit6').value = 'old';", first, second)
            self.element("Button1").click()
            title, shown, focused = self.error_box()
            self.assertEqual((title, shown, focused), ("Project31", message, "ErrorBoxOk"))
            # Enter closes it (Escape in the next round), the focus goes back, nothing changed.
            key = Keys.ENTER if first else Keys.ESCAPE
            self.driver.switch_to.active_element.send_keys(key)
            self.assertTrue(wait(lambda: not self.driver.execute_script(
                "return document.getElementById('ErrorBox').open")))
            self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "Button1")
            self.assertEqual(self.value("Edit6"), "old")
            self.assertEqual(self.value("Edit4"), first)

    def test_a_very_long_message_fits_the_viewport(self):
        self.driver.execute_script(
            "document.getElementById('Edit4').value = 'x'.repeat(100000)")
        self.element("Button1").click()
        self.assertIsNotNone(self.error_box())
        fits = self.driver.execute_script(
            "const r = document.getElementById('ErrorBox').getBoundingClientRect();"
            "const ok = document.getElementById('ErrorBoxOk').getBoundingClientRect();"
            "return r.bottom <= innerHeight && r.right <= innerWidth && ok.bottom <= innerHeight")
        self.assertTrue(fits)
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)

    def test_example_window_opens_once_fetches_its_picture_late_and_closes_with_escape(self):
        picture = "return performance.getEntriesByType('resource')" \
                  ".filter(e => e.name.endsWith('/assets/example.jpg')).length"
        self.assertEqual(self.driver.execute_script(picture), 0)
        self.element("Button8").click()
        self.assertTrue(wait(lambda: self.driver.execute_script(
            "return document.getElementById('Form40').open")))
        self.assertTrue(wait(lambda: self.driver.execute_script(
            "const i = document.querySelector('#Form40 img'); return i.complete && i.naturalWidth")))
        # Asked for again (the window now covers the button), it is still the one window.
        self.driver.execute_script("document.getElementById('Button8').click()")
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "dialog#Form40")), 1)
        self.assertTrue(self.driver.execute_script("return document.getElementById('Form40').open"))
        # Screen readers get the description of its numbers; a small viewport scrolls it.
        self.assertIn("1.46720004081726",
                      self.element("Form40-Image1").get_attribute("aria-description"))
        self.assertTrue(self.driver.execute_script(
            "const s = document.querySelector('#Form40 .scroller');"
            "return s.scrollHeight > s.clientHeight && getComputedStyle(s).overflow === 'auto'"))
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertTrue(wait(lambda: not self.driver.execute_script(
            "return document.getElementById('Form40').open")))

    def accessible_names(self):
        """The accessibility tree's names by role."""
        names = {}
        for node in self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]:
            role = node.get("role", {}).get("value")
            names.setdefault(role, []).append(node.get("name", {}).get("value"))
        return names

    def test_accessibility_tree_names_every_control_and_the_error_box(self):
        names = self.accessible_names()
        controls = self.driver.execute_script(
            "return [...document.querySelectorAll('#Form38 input, #Form38 button')]"
            ".map(e => [e.type === 'text' ? 'textbox' : 'button', e.getAttribute('aria-label')])")
        self.assertEqual(len(controls), 29)
        for role, label in controls:
            self.assertIn(label, names.get(role, []), role)
        self.assertNotEqual(names["button"].count("Calculate the buy take-profit"), 0)
        # The error box: an alert dialog named by its title.
        self.driver.execute_script("document.getElementById('Edit4').value = 'abc'")
        self.element("Button1").click()
        self.assertIsNotNone(self.error_box())
        self.assertIn("Project31", self.accessible_names().get("alertdialog", []))
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)

    def test_the_page_as_the_readme_shows_it(self):
        for field, text in [("Edit4", "1.4700"), ("Edit5", "0.0014"), ("Edit13", "1.4700"),
                            ("Edit14", "0.0014"), ("Edit1", "1.47")]:
            self.type(field, text)
        for button in ["Button1", "Button4", "Button9"]:
            self.element(button).click()
        self.element("Edit7").click()
        if SCREENSHOT:
            self.element("Form38").screenshot(SCREENSHOT)


class GermanBrowser(unittest.TestCase):
    def test_computes_with_a_comma(self):
        with session("de-DE,de") as (server, driver):
            self.assertTrue(open_page(driver, server))
            driver.execute_script(
                "document.getElementById('Edit4').value = '1,4700';"
                "document.getElementById('Edit5').value = '0,0014'")
            driver.find_element(By.ID, "Button1").click()
            self.assertEqual(driver.find_element(By.ID, "Edit6").get_attribute("value"),
                             "1,4728000164032")


class Offline(unittest.TestCase):
    def test_reload_without_the_server(self):
        with session() as (server, driver):
            self.assertTrue(open_page(driver, server))
            # Kept once the service worker controls the page; then it can be installed.
            self.assertTrue(wait(lambda: driver.execute_script(
                "return navigator.serviceWorker.controller !== null"), 20))
            errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
            self.assertEqual(errors.get("installabilityErrors"), [])
            server.stop()
            driver.refresh()
            self.assertTrue(wait(lambda: driver.execute_script(
                "return document.documentElement.dataset.ready === 'true'")))
            driver.execute_script("document.getElementById('Edit1').value = '1.47'")
            driver.find_element(By.ID, "Button9").click()
            self.assertEqual(driver.find_element(By.ID, "Edit2").get_attribute("value"),
                             "14.7000007629395")


if __name__ == "__main__":
    SITE = os.path.abspath(sys.argv[1])
    SCREENSHOT = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    unittest.main(argv=sys.argv[:1], verbosity=2)
