#!/usr/bin/python3
"""The page's start-up in headless Chromium: the bytes it fetches before it computes, and the
time until it computes beside a yardstick page with the same controls and pictures but no
core (the time its scripts are done), medians of interleaved loads without caches.

    web_bench.py <site folder> [runs]
"""
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests"))
import web_tests  # noqa: E402  (the browser and the server)


def main():
    site = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    with tempfile.TemporaryDirectory() as folder:
        # The yardstick: the same page and files, the core left out.
        yardstick = os.path.join(folder, "site")
        shutil.copytree(site, yardstick)
        with open(os.path.join(site, "index.html"), encoding="utf-8") as page:
            html = page.read().replace(
                '<script src="halvex.js"></script>',
                "<script>addEventListener('DOMContentLoaded', () => "
                "{ window.readyAt = performance.now(); });</script>")
        with open(os.path.join(yardstick, "plain.html"), "w", encoding="utf-8") as page:
            page.write(html)
        web_tests.SITE = yardstick
        times = {"index.html": [], "plain.html": []}
        fetched = 0
        with web_tests.session() as (server, driver):
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
            for _ in range(runs):
                for name in times:
                    driver.get("http://127.0.0.1:%d/%s" % (server.port, name))
                    ready = web_tests.wait(lambda: driver.execute_script("return window.readyAt"))
                    times[name].append(ready)
                    if name == "index.html":
                        fetched = driver.execute_script(
                            "return performance.getEntriesByType('navigation')"
                            ".concat(performance.getEntriesByType('resource'))"
                            ".filter(e => e.responseEnd <= window.readyAt)"
                            ".reduce((sum, e) => sum + e.encodedBodySize, 0)")
    page, plain = statistics.median(times["index.html"]), statistics.median(times["plain.html"])
    print("Page, medians of %d interleaved loads without caches:" % runs)
    print("  Halvex       computes after %6.1f ms, fetched %d KB before (target <= 300 KB)"
          % (page, fetched // 1024))
    print("  no core      ready after    %6.1f ms  ratio %.2f (target <= 1.3)"
          % (plain, page / plain))


if __name__ == "__main__":
    main()
