#!/usr/bin/python3
"""Drives the page in one browser engine as a user would: every *_test.py beside this file,
one for each file of web/ (see PageTest.py). Classes that need Chromium's DevTools protocol
run in Chromium alone. The site is served on 127.0.0.1 by Python's own server
(site_server.py).

    run.py <site folder> <chromium|webkit|firefox>
           [<screenshot.png> <phone.png> <phone-landscape.png>]
"""
import glob
import importlib
import inspect
import os
import sys
import unittest

from PageTest import Run
from web_engines import ENGINES


def suite(engine):
    loader = unittest.TestLoader()
    tests = unittest.TestSuite()
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, "*_test.py"))):
        module = importlib.import_module(os.path.basename(path)[:-3])
        for _, case in inspect.getmembers(module, inspect.isclass):
            if not issubclass(case, unittest.TestCase) or case.__module__ != module.__name__:
                continue
            only = getattr(case, "engine", None)
            if only and only is not ENGINES[engine]:
                continue
            tests.addTests(loader.loadTestsFromTestCase(case))
    return tests


if __name__ == "__main__":
    Run.site = os.path.abspath(sys.argv[1])
    Run.engine = sys.argv[2]
    Run.screenshots = [os.path.abspath(p) for p in sys.argv[3:6]] or None
    result = unittest.TextTestRunner(verbosity=2).run(suite(Run.engine))
    sys.exit(0 if result.wasSuccessful() else 1)
