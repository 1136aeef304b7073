"""Test case base for the end-to-end tests: a fresh Desktop per test, the
program's path from the command line, and on failure a screenshot and the
logs of everything started, kept in the working folder (e2e-artifacts/)."""

import argparse
import os
import shutil
import sys
import tempfile
import time
import unittest

import desktop
from file_watch import FileWatch

PROGRAM = None
# The header of the reminder file's one section.
SECTION = "[Reminders]"


def write_reminders(folder, lines):
    """Writes Memvane.ini in folder with these reminder lines (key=stored
    text) in section "Reminders", as the program writes it."""
    with open(os.path.join(folder, "Memvane.ini"), "wb") as f:
        f.write(SECTION.encode() + b"\r\n" + b"".join(line.encode() + b"\r\n" for line in lines))


def read_entries(folder):
    """The reminder lines (key=stored text) of Memvane.ini in folder, in file
    order. The file must be as the program writes it (and write_reminders
    too): 8-bit text, every line ended by CR LF, the header of section
    "Reminders" and then only key=value lines; anything else fails the
    test, and so does a missing file."""
    path = os.path.join(folder, "Memvane.ini")
    with open(path, "rb") as f:
        data = f.read().decode("latin-1")
    if not data.endswith("\r\n"):
        raise AssertionError(f"{path} does not end with CR LF: {data!r}")
    lines = data[:-2].split("\r\n")
    if lines[0] != SECTION:
        raise AssertionError(f"{path} does not start with {SECTION}: {data!r}")
    entries = lines[1:]
    strays = [line for line in entries if "=" not in line or "\r" in line or "\n" in line or line.startswith("[")]
    if strays:
        raise AssertionError(f"{path} holds lines that are no reminder: {strays!r}")
    return entries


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

    # How start_with_reminders starts the program: whether self.file_watch
    # records what happens to its Memvane.ini (every due check reads it) and
    # whether it returns only once the tray icon is there.
    watch_reminder_file = False
    wait_for_tray_icon = False
    # The pauses after each of icon_shots' pictures.
    icon_shot_pauses = (0.25,) * 7

    def start_program(self):
        return self.desktop.start_program(PROGRAM)

    def start_with_reminders(self, lines):
        """Starts the program from a folder of its own (self.folder) whose
        Memvane.ini holds these reminder lines; with lines None there is no
        such file. Returns the program, also kept as self.memvane;
        self.schedule_start is the moment just before the start."""
        self.folder = tempfile.mkdtemp(prefix="app-", dir=self.desktop.tmp)
        path = shutil.copy2(PROGRAM, self.folder)
        if lines is not None:
            write_reminders(self.folder, lines)
        if self.watch_reminder_file:
            self.file_watch = FileWatch(self.folder, "Memvane.ini")
            self.addCleanup(self.file_watch.close)
        self.schedule_start = time.monotonic()
        self.memvane = self.desktop.start_program(path, copy=False)
        if self.wait_for_tray_icon:
            self.memvane.wait_tray_icon()
        return self.memvane

    def entries(self):
        """The reminder lines of the file in self.folder (read_entries)."""
        return read_entries(self.folder)

    def icon_shots(self):
        """The tray icon's pixels at a few moments, one before each of
        icon_shot_pauses, read from the X server in this process: a shot
        takes milliseconds even on a busy machine."""
        self.desktop.park_pointer()
        _, rect = self.memvane.wait_tray_icon()
        shots = []
        for pause in self.icon_shot_pauses:
            shots.append(self.desktop.x.pixels(rect))
            time.sleep(pause)
        self.assertNotIn(None, shots, "the icon's pixels could not be read")
        return shots

    def pictures_seen(self):
        """How many different pictures the tray icon showed in icon_shots."""
        return len(set(self.icon_shots()))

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
