"""The application (Application.js, Core.js): the buttons wait for the core, a core that
cannot download says so and reloads, the page is described and installable, and the service
worker keeps it for a returning visitor: with the server gone or silent, at /index.html, and
with a new build, whole or cut short."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from PageTest import READY, SOURCE, DesktopTest, Run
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
        """Makes `site` the next build, as design_page writes it over the site: the same
        source but for one script, which marks the page it runs in (window.newBuild).
        Returns the new build's name."""
        source = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, source, True)
        shutil.copytree(os.path.join(SOURCE, "web"), os.path.join(source, "web"))
        os.symlink(os.path.abspath(os.path.join(SOURCE, "assets")), os.path.join(source, "assets"))
        with open(os.path.join(source, "web", "Unit38.js"), "a", encoding="utf-8") as script:
            script.write("\nwindow.newBuild = 1;\n")
        subprocess.run([os.environ["HALVEX_DESIGN_PAGE"], source, site], check=True)
        return build_of(site)

    def runs(self):
        """The build of the page shown, and whether its scripts are the new build's."""
        return self.browser.script(
            "return [new URL(document.querySelector('script[type=module]').src).search.slice(1),"
            "  window.newBuild === 1]")

    def update(self):
        """Has the browser look for a new worker now, as it does on a visit; when there is
        one, waits until it is in charge or given up. Returns its end ("activated",
        "redundant" or "none") and the names of the caches then."""
        return self.browser.script("""
            return navigator.serviceWorker.getRegistration().then(async (registration) => {
              await registration.update().catch(() => undefined);
              const worker = registration.installing || registration.waiting;
              const ended = () => ["activated", "redundant"].includes(worker.state);
              if (worker && !ended()) {
                await new Promise((done) => worker.addEventListener("statechange",
                  () => ended() && done()));
              }
              return [worker ? worker.state : "none", (await caches.keys()).sort()];
            })""")

    def build_named_kept(self, build):
        """The addresses named by `build` that any cache holds."""
        return self.browser.script(
            "return caches.keys().then(names => Promise.all(names.map(name =>"
            "  caches.open(name).then(cache => cache.keys()))))"
            ".then(lists => lists.flat().map(r => r.url)"
            "  .filter(url => url.endsWith('?' + arguments[0])))", build)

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
                    new = self.new_build(site)
                    self.assertTrue(self.restart() if restart else self.ready())
                    self.assertEqual(self.runs(), [new, True], (mode, restart))
                    self.doCleanups()

    def test_a_partial_upload_keeps_the_last_whole_build(self):
        # The next build's page and worker reach the server before its scripts, as an FTP
        # client or a slow rsync may upload them. Meanwhile the visitor keeps the last whole
        # build: the new worker is refused, and no cache holds a file under the new build's
        # name. Once the upload is whole, the new build takes over whole, online and offline.
        with tempfile.TemporaryDirectory() as folder:
            site = self.aged_copy(folder)
            old = build_of(site)
            self.visit(site)
            upload = os.path.join(folder, "next")
            shutil.copytree(site, upload)
            new = self.new_build(upload)
            for name in ["index.html", "service-worker.js"]:
                shutil.copy(os.path.join(upload, name), site)
            self.assertEqual(self.update(), ["redundant", ["halvex-" + old]])
            self.browser.driver.refresh()
            self.assertEqual(self.update(), ["redundant", ["halvex-" + old]])
            self.assertEqual(self.build_named_kept(new), [])

            shutil.copytree(upload, site, dirs_exist_ok=True)
            self.assertEqual(self.update(), ["activated", ["halvex-" + new]])
            for online in [True, False]:
                if not online:
                    self.server.stop()
                self.assertTrue(self.ready())
                self.assertEqual(self.runs(), [new, True], online)
                self.assertEqual(self.browser.script(
                    "return performance.getEntriesByType('resource').map(e => new URL(e.name))"
                    "  .filter(u => /[.](js|css|wasm)$/.test(u.pathname) && u.search !== '?' +"
                    "  arguments[0]).map(u => u.href)", new), [], online)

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
            new = self.new_build(site)
            self.assertTrue(self.ready())
            self.assertTrue(wait(lambda: self.browser.script(
                "return caches.keys().then(names => names.join())") == "halvex-" + new))
            self.assertTrue(self.kept())
            self.server.stop()
            self.assertTrue(self.ready())
            self.assertEqual(self.runs(), [new, True])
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
            new = self.new_build(site)
            for name in os.listdir(site):
                if name.endswith((".js", ".css", ".wasm")) and name != "service-worker.js":
                    os.remove(os.path.join(site, name))
            self.browser.driver.refresh()
            self.assertTrue(wait(lambda: self.runs()[0] == new))
            self.server.stop()
            self.assertTrue(self.ready())
            builds = self.browser.script(
                "const own = new URL(document.querySelector('script[type=module]').src).search;"
                "const files = performance.getEntriesByType('resource').map(e => new URL(e.name))"
                "  .filter(u => /[.](js|css|wasm)$/.test(u.pathname));"
                "return [own === '?' + arguments[0], window.newBuild === 1,"
                "  files.filter(u => u.search !== own).map(u => u.pathname + u.search),"
                "  files.some(u => u.pathname.endsWith('/halvex.wasm'))]", new)
            self.assertEqual(builds[0], builds[1], builds)
            self.assertEqual(builds[2:], [[], True], builds)


def build_of(site):
    """The build name of a site, as its service worker holds it."""
    with open(os.path.join(site, "service-worker.js"), encoding="utf-8") as f:
        return re.search(r'const CACHE = "halvex-(\w+)"', f.read()).group(1)


def edit(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new))
