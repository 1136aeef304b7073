"""Test case base for the end-to-end tests: a fresh Desktop per test, the
program's path from the command line, and on failure a screenshot and the
logs of everything started, kept in the working folder (e2e-artifacts/)."""

import argparse
import os
import sys
import unittest

import desktop

PROGRAM = None


class DesktopTestCase(unittest.TestCase):
    session_manager = False
    # The session a test runs in: an X desktop unless a case asks for another.
    desktop_class = desktop.Desktop

    def setUp(self):
        if PROGRAM is None:
            self.fail("no --program given")
        self.desktop = self.desktop_class(artifacts_dir=os.path.join(os.getcwd(), "e2e-artifacts"),
                                       session_manager=self.session_manager)
        self.addCleanup(self.desktop.stop)
        self.addCleanup(self._keep_evidence)
        self.desktop.start()

    def start_program(self):
        return self.desktop.start_program(PROGRAM)

    def _keep_evidence(self):
        result = self._outcome.result
        failed = any(test is self for test, _ in [*result.errors, *result.failures])
        if not failed or not self.desktop.has_screen():
            return
        name = self.id().split(".", 1)[-1]
        try:
            shot = self.desktop.save_artifact(self.desktop.screenshot("failure"), f"{name}.png")
            sys.stderr.write(f"\nscreenshot of the failure: {shot}\n")
        except Exception as error:  # the evidence must not hide the failure
            sys.stderr.write(f"\nno screenshot: {error}\n")
        for process in self.desktop.processes:
            log = process.log().strip()
            if log:
                sys.stderr.write(f"--- log of {process.name} (pid {process.pid})\n{log[-4000:]}\n")


def main():
    """unittest's main, after taking --program PATH off the command line."""
    global PROGRAM
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--program")
    known, rest = parser.parse_known_args()
    PROGRAM = os.path.abspath(known.program) if known.program else None
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
