"""The application (Application.js, Core.js): the buttons wait for the core, a core that
cannot download says so and reloads, the page is described and installable, and the service
worker keeps it for a returning visitor: with the server gone or silent, at /index.html, and
with a new build, whole or cut short."""
import os
import re
import shutil
import tempfile
import time
import unittest

from PageTest import READY, DesktopTest, Run
from web_engines import ENGINES, Chromium, Server, wait


class Start(DesktopTest):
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

    def test_a_core_that_cannot_download_says_so_and_reloads(self):
        self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {
            "source": "window.unhandled = [];"
                      "addEventListener('unhandledrejection',"
                      " (e) => unhandled.push(String(e.reason)));"})
        with self.failed_start("*/halvex.wasm*"):
            status = self.browser.script(
                "const s = document.getElementById('Status');"
                "return [s.textContent, s.getAttribute('role'),"
                " s.querySelector('button') !== null]")
            self.assertIn("halvex.wasm", status[0])
            self.assertEqual(status[1:], ["alert", True])
            self.assertEqual(self.browser.script("return window.unhandled"), [])
            # Once the network is back, the status's button brings the calculator.
            self.browser.cdp("Network.setBlockedURLs", {"urls": []})
            self.browser.script("document.querySelector('#Status button').id = 'Reload'")
            self.browser.click("Reload")
            self.assertTrue(wait(lambda: self.browser.script(READY)))

    def test_every_file_that_fails_to_start_is_named(self):
        # A page module (and with it every module that imports it), the core's script or the
        # core: the note names it and offers Reload.
        for blocked in ["Application.js", "Core.js", "ErrorBox.js", "Unit38.js", "halvex.js",
                        "halvex.wasm"]:
            with self.failed_start("*/%s*" % blocked):
                status = self.browser.script(
                    "const s = document.getElementById('Status');"
                    "return [s.textContent, s.querySelector('button') !== null]")
                self.assertIn(blocked, status[0])
                self.assertTrue(status[1], blocked)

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


class StrictHost(unittest.TestCase):
    """A host whose policy does not let the page compile WebAssembly: the note says so,
    rather than that the core did not load."""

    def test_a_core_the_policy_refuses_is_named_so(self):
        with tempfile.TemporaryDirectory() as folder:
            site = os.path.join(folder, "site")
            shutil.copytree(Run.site, site)
            for name in ["index.html", "_headers"]:
                edit(os.path.join(site, name), " 'wasm-unsafe-eval'", "")
            server, browser = Server(site), ENGINES[Run.engine]()
            try:
                browser.get(server.url)
                self.assertTrue(wait(lambda: browser.script(
                    "return document.getElementById('Status').classList.contains('failed')")))
                self.assertIn("security policy", browser.script(
                    "return document.getElementById('Status').textContent"))
            finally:
                browser.quit()
                server.stop()


class Offline(unittest.TestCase):
    """A returning visitor's page on no network, a silent one, a host that redirects
    /index.html, and new builds."""

    engine = Chromium

    def visit(self, site=None, mode=""):
        """A server for the site and a Chromium that has visited it once and keeps it, with
        a profile that outlives it."""
        self.profile = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.profile, True)
        self.server, self.browser = Server(site or Run.site, mode=mode), self.engine(
            profile=self.profile)
        self.addCleanup(lambda: self.browser.quit())
        self.addCleanup(lambda: self.server.stop())
        self.browser.get(self.server.url)
        self.assertTrue(self.kept(), "the service worker never kept the page")

    def restart(self):
        """The browser closed and opened again on its profile, at the page."""
        self.browser.quit()
        self.browser = self.engine(profile=self.profile)
        return self.ready(self.server.url)

    def kept(self):
        """Whether the service worker controls the page and keeps the pictures it shows."""
        return wait(lambda: self.browser.script(
            "if (!navigator.serviceWorker.controller) return false;"
            "return Promise.all([...document.images].filter(i => i.currentSrc)"
            "  .map(i => caches.match(i.currentSrc))).then(found => found.every(Boolean))"))

    def ready(self, url=None):
        if url:
            self.browser.get(url)
        else:
            self.browser.driver.refresh()
        return wait(lambda: self.browser.script(READY))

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
        # The example, never opened online, says that it needs a connection.
        self.browser.click("Button8")
        self.assertTrue(wait(lambda: self.browser.script(
            "const note = document.querySelector('#Form40 .offline');"
            "return !note.hidden && note.offsetHeight > 0")))

    def test_a_silent_network_opens_the_kept_page(self):
        # The server accepts connections and never answers, on the same address.
        self.visit()
        self.server.stop()
        self.server = Server(Run.site, self.server.port, "--silent")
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
        shutil.copytree(Run.site, site)
        old = time.time() - 10 * 24 * 3600
        for root, _, files in os.walk(site):
            for name in files:
                os.utime(os.path.join(root, name), (old, old))
        return site

    def test_a_returning_visitor_gets_a_new_build_at_once(self):
        # On the first load after it is on the server, also after a browser restart, with a
        # host that sends old files without Cache-Control and one that sends max-age=600.
        for mode in ["", "--max-age=600"]:
            for restart in [False, True]:
                with tempfile.TemporaryDirectory() as folder:
                    site = self.aged_copy(folder)
                    self.visit(site, mode)
                    self.assertTrue(self.ready())
                    self.new_build(site)
                    self.assertTrue(self.restart() if restart else self.ready())
                    self.assertEqual(self.browser.script(
                        "return [document.title.startsWith('New build'), window.newBuild === 1]"),
                        [True, True], (mode, restart))
                    self.doCleanups()

    def test_the_worker_keeps_the_sites_pictures_alone(self):
        # Asked to keep other files of the site (a licence, the page under other names, a
        # picture that is not there, an address of another host) besides a picture of the
        # site, it keeps the picture once and nothing else.
        self.visit()
        picture = "assets/example.jpg"
        foreign = ["fonts/Tahoma-LICENSE.txt", "index.html?big", "_headers",
                   "assets/nothing.jpg", "https://example.invalid/assets/example.jpg", 42]
        cached = ("return caches.keys().then(names => caches.open(names[0]))"
                  ".then(cache => cache.keys()).then(keys => keys.map(k => k.url))")
        before = self.browser.script(cached)
        self.browser.script(
            "navigator.serviceWorker.controller.postMessage({keep: arguments[0]})",
            foreign + [picture, picture])
        self.assertTrue(wait(lambda: any(url.endswith(picture)
                                         for url in self.browser.script(cached))))
        added = sorted(set(self.browser.script(cached)) - set(before))
        self.assertEqual(added, [self.server.url + picture])

    def test_an_update_keeps_every_picture_offline(self):
        # The new build's worker takes over the pictures the old one kept; offline, the
        # updated page shows every one.
        with tempfile.TemporaryDirectory() as folder:
            site = self.aged_copy(folder)
            self.visit(site)
            self.new_build(site)
            self.assertTrue(self.ready())
            self.assertTrue(wait(lambda: self.browser.script(
                "return caches.keys().then(names => names.join())") == "halvex-0new0build0"))
            self.assertTrue(self.kept())
            self.server.stop()
            self.assertTrue(self.ready())
            self.assertTrue(self.browser.script("return document.title.startsWith('New build')"))
            self.assertTrue(wait(lambda: self.browser.script(
                "return [...document.images].filter(i => i.currentSrc)"
                ".every(i => i.complete && i.naturalWidth)")))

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
