#!/usr/bin/python3
"""The page's start-up in headless Chromium: the time until it computes beside two yardstick
pages with the same controls and pictures, one without the core (the time its scripts are
done) and one without any script (the time it has loaded), medians of interleaved loads
without caches, on a desktop on this machine's network and CPU, and on a desktop and a phone
(390 x 844 at 3x, by touch) with a slow phone's network and CPU (Chromium's Slow 4G and a 4
times slower CPU); the bytes a first visit fetches in all, the
service worker's included, on desktop screens at 1x, 2x and 3x and on a phone; and long texts
against short ones in the page.

    web_bench.py <site folder> [runs]
"""
import functools
import http.server
import os
import re
import shutil
import statistics
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
from web_engines import Chromium, Server, wait  # noqa: E402

# Chromium's own "Slow 4G" preset (DevTools), and a phone's CPU.
SLOW_4G = {"offline": False, "latency": 562.5, "downloadThroughput": 180000,
           "uploadThroughput": 84375}
PHONE_CPU = 4
PHONE = {"width": 390, "height": 844, "scale": 3}
PHONE_LANDSCAPE = {"width": 844, "height": 390, "scale": 3}


# The time a page says it is ready (its root's data-ready), kept in window.readyAt; watched from
# the document itself, which stands before its root element does.
READY_AT = """
new MutationObserver((changes, observer) => {
  if (document.documentElement.dataset.ready !== "true") return;
  window.readyAt = performance.now();
  observer.disconnect();
}).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-ready"] });
"""


def yardstick(site, folder):
    """The same site with two more pages: one that leaves the core out, whose scripts say when
    they are done (plain.html), and the same HTML and CSS with no script at all
    (control.html)."""
    copy = os.path.join(folder, "site")
    shutil.copytree(site, copy)
    with open(os.path.join(site, "index.html"), encoding="utf-8") as page:
        original = page.read()
    html = re.sub(r'<link rel="preload" href="halvex\.(js|wasm)[^>]*>\n', "", original)
    html = re.sub(r'<script src="halvex\.js[^"]*"( async| defer)?></script>',
                  '<script src="plain-ready.js" defer></script>', html)
    with open(os.path.join(copy, "plain-ready.js"), "w", encoding="utf-8") as script:
        script.write("addEventListener('DOMContentLoaded', () => "
                     "{ document.documentElement.dataset.ready = 'true'; });\n")
    with open(os.path.join(copy, "plain.html"), "w", encoding="utf-8") as page:
        page.write(html)
    html = re.sub(r'<link rel="(module)?preload"[^>]*>\n?', "", original)
    html = re.sub(r'<script[^>]*></script>\n?', "", html)
    with open(os.path.join(copy, "control.html"), "w", encoding="utf-8") as page:
        page.write(html)
    return copy


# When a page without scripts has loaded: its load event's end.
LOADED = "const n = performance.getEntriesByType('navigation')[0];" \
         "return n && n.loadEventEnd > 0 ? n.loadEventEnd : null"


def times(site, runs, slow, device=None):
    """Medians of the time until each page computes (or its scripts are done, or the one
    without scripts has loaded)."""
    seen = {"index.html": [], "plain.html": [], "control.html": []}
    server, browser = Server(site), Chromium(device=device)
    try:
        browser.cdp("Network.enable", {})
        browser.cdp("Network.setCacheDisabled", {"cacheDisabled": True})
        browser.cdp("Network.setBypassServiceWorker", {"bypass": True})
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": READY_AT})
        if slow:
            browser.cdp("Network.emulateNetworkConditions", SLOW_4G)
            browser.cdp("Emulation.setCPUThrottlingRate", {"rate": PHONE_CPU})
        for _ in range(runs):
            for name, found in seen.items():
                browser.get(server.url + name)
                ready = LOADED if name == "control.html" else "return window.readyAt"
                found.append(wait(lambda: browser.script(ready), 60))
    finally:
        browser.quit()
        server.stop()
    return [statistics.median(found) for found in seen.values()]


class Counting(http.server.SimpleHTTPRequestHandler):
    """Python's own static server, counting the bytes of the bodies it sends."""

    sent = 0

    def copyfile(self, source, destination):
        body = source.read()
        Counting.sent += len(body)
        destination.write(body)

    def log_message(self, *args):
        pass


def first_visit_bytes(site, scale, device=None):
    """What a first visit fetches until the service worker keeps what it keeps, on a desktop
    screen of 900 x 640 at this pixel ratio, or on a touch device."""
    Counting.sent = 0
    handler = functools.partial(Counting, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = Chromium(device=device)
    try:
        if not device:
            browser.cdp("Emulation.setDeviceMetricsOverride", {
                "width": 900, "height": 640, "deviceScaleFactor": scale, "mobile": False})
        browser.get("http://127.0.0.1:%d/" % server.server_address[1])
        # Kept: the service worker controls the page and holds the pictures it shows.
        wait(lambda: browser.script(
            "if (!navigator.serviceWorker.controller) return false;"
            "return Promise.all([...document.images].filter(i => i.currentSrc)"
            "  .map(i => caches.match(i.currentSrc))).then(found => found.every(Boolean))"), 30)
        return Counting.sent
    finally:
        browser.quit()
        server.shutdown()


# In the page, the quickest of rounds in turns: the error box for a 1,000,000-character word
# against the same length with spaces, laid out; 20 updates of a 100,000-character result
# against 20 of a short one, each text laid out once before.
LONG_TEXTS = """
const time = (f) => { const start = performance.now(); f(); return performance.now() - start; };
const box = (text) => time(() => {
  document.getElementById('Edit4').value = text;
  document.getElementById('Edit5').value = '1';
  document.getElementById('Button1').click();
  document.getElementById('ErrorBoxMessage').getBoundingClientRect();
  document.getElementById('ErrorBox').close();
});
const updates = (text) => {
  const input = document.getElementById('Edit21');
  input.value = text;
  input.dispatchEvent(new Event('input'));
  input.parentElement.getBoundingClientRect();
  return time(() => { for (let k = 0; k < 20; ++k) {
    input.dispatchEvent(new Event('input'));
    input.parentElement.getBoundingClientRect(); } });
};
const quickest = (rounds, first, second) => {
  let a = Infinity, b = Infinity;
  for (let round = 0; round < rounds; ++round) {
    a = Math.min(a, first());
    b = Math.min(b, second());
  }
  return [a, b];
};
return arguments[0] === 'box'
  ? quickest(2, () => box('x'.repeat(1000000)), () => box('xxxxxxx '.repeat(125000)))
  : quickest(5, () => updates('7'.repeat(100000)), () => updates('1.47350001335144'));
"""


def long_texts(site):
    """Long texts against short ones in the page, in milliseconds."""
    server, browser = Server(site), Chromium()
    try:
        browser.get(server.url)
        wait(lambda: browser.script("return document.documentElement.dataset.ready === 'true'"),
             60)
        return browser.script(LONG_TEXTS, "box"), browser.script(LONG_TEXTS, "updates")
    finally:
        browser.quit()
        server.stop()


def main():
    site = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    with tempfile.TemporaryDirectory() as folder:
        copy = yardstick(site, folder)
        print("Page in Chromium, medians of %d interleaved loads without caches:" % runs)
        for slow, device, what in [(False, None, "desktop, this machine"),
                                   (True, None, "desktop, Slow 4G, CPU / %d" % PHONE_CPU),
                                   (True, PHONE, "phone, Slow 4G, CPU / %d" % PHONE_CPU)]:
            page, plain, control = times(copy, runs, slow, device)
            print("  %-27s computes after %7.1f ms; without the core %7.1f ms, ratio %.2f"
                  " (target <= 1.3); no script %7.1f ms, ratio %.2f (target <= 1.2)"
                  % (what, page, plain, page / plain, control, page / control))
    print("First visit, all it fetches, the service worker's included (target <= 300 KB):")
    for scale in [1, 2, 3]:
        print("  desktop at %dx %14d KB" % (scale, first_visit_bytes(site, scale) // 1024))
    print("  phone on its side, 844 x 390 at 3x, by touch %d KB"
          % (first_visit_bytes(site, 3, PHONE_LANDSCAPE) // 1024))
    (word, spaced), (long_result, short_result) = long_texts(site)
    print("Long texts in the page, the quickest of interleaved rounds:")
    print("  error box: a 1,000,000-character word %.0f ms, with spaces %.0f ms, ratio %.2f"
          % (word, spaced, word / spaced))
    print("  result field: 20 updates of 100,000 digits %.1f ms, of a short result %.1f ms,"
          " ratio %.2f" % (long_result, short_result, long_result / max(short_result, 0.1)))


if __name__ == "__main__":
    main()
