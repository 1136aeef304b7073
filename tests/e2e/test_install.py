#!/usr/bin/python3
"""Memvane installed with cmake --install into a folder of its own: the
desktop entry, the metainfo and the icons, one running program per reminder
file (a second start opens the running one's window and ends), a start
after the running one was killed, and the autostart entry with its
uninstall.

Needs the build folder in MEMVANE_BUILD_DIR (set by CTest)."""

import contextlib
import os
import signal

import e2e_case
from desktop import wait_until
from installation import APP_ID, ICON_NAMES, build_dir, manifests_kept, run

HERE = os.path.dirname(os.path.abspath(__file__))
REMINDER_CAPTION = "Memvane v0.2.0"
PNG_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def desktop_value(path, key):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith(key + "="):
                return line.rstrip("\n").split("=", 1)[1]
    return None


class InstallTest(e2e_case.DesktopTestCase):
    def setUp(self):
        super().setUp()
        # A space in the prefix: the entry's Exec= must still name the program.
        self.prefix = os.path.join(self.desktop.tmp, "user prefix")
        self.config = os.path.join(self.desktop.tmp, "config")
        self.env = dict(os.environ, XDG_CONFIG_HOME=self.config)
        stack = contextlib.ExitStack()
        stack.enter_context(manifests_kept())
        self.addCleanup(stack.close)
        run(["cmake", "--install", build_dir(), "--prefix", self.prefix], env=self.env)
        self.program = os.path.join(self.prefix, "bin", "memvane")
        self.entry = os.path.join(self.prefix, "share", "applications", APP_ID + ".desktop")

    def start_installed(self, name):
        # The installed icons are found the way a desktop finds them.
        share = os.path.join(self.prefix, "share")
        return self.desktop.start_program(self.program, name=name, copy=False,
                                          extra_env={"XDG_DATA_DIRS": f"{share}:/usr/share"})

    def test_installed_files_validate(self):
        self.assertTrue(os.access(self.program, os.X_OK))
        run(["desktop-file-validate", self.entry])
        self.assertEqual(desktop_value(self.entry, "Exec"), f'"{self.program}"')
        self.assertEqual(desktop_value(self.entry, "Icon"), APP_ID)
        self.assertEqual(desktop_value(self.entry, "Categories"), "Utility;")
        run(["appstreamcli", "validate", "--no-net",
             os.path.join(self.prefix, "share", "metainfo", APP_ID + ".metainfo.xml")])
        hicolor = os.path.join(self.prefix, "share", "icons", "hicolor")
        for name in ICON_NAMES:
            with self.subTest(icon=name):
                self.assertTrue(os.path.isfile(os.path.join(hicolor, "scalable", "apps", name + ".svg")))
                for size in PNG_SIZES:
                    png = os.path.join(hicolor, f"{size}x{size}", "apps", name + ".png")
                    out = run(["identify", "-format", "%w %h", png])
                    self.assertEqual(out.strip(), f"{size} {size}", png)
        # A plain install leaves the login alone.
        self.assertFalse(os.path.exists(os.path.join(self.config, "autostart")))

    def test_second_start_opens_the_running_one_and_ends(self):
        first = self.start_installed("first")
        first.wait_tray_icon()
        self.assertEqual(first.top_level_windows(), [])

        second = self.start_installed("second")
        self.assertEqual(second.wait_exit(), 0, second.log())
        first.wait_top_level(REMINDER_CAPTION)
        self.assertTrue(first.running())
        # Nothing was created beside the executable.
        self.assertEqual(first.files(), [])

        # A start after a kill finds the killed one's lock stale.
        first.signal(signal.SIGKILL)
        first.wait_exit()
        third = self.start_installed("third")
        third.wait_tray_icon()
        self.assertEqual(third.top_level_windows(), [])

        fourth = self.start_installed("fourth")
        self.assertEqual(fourth.wait_exit(), 0, fourth.log())
        third.wait_top_level(REMINDER_CAPTION)
        self.assertTrue(third.running())

    def test_status_notifier_host_is_handed_icon_names(self):
        # With a watcher on the bus Qt uses StatusNotifierItem instead of
        # XEmbed; the stand-in host logs each IconName it reads.
        watcher = self.desktop.spawn("sni-watcher",
                                     ["/usr/bin/python3", os.path.join(HERE, "sni_watcher.py")])
        wait_until(lambda: "ready" in watcher.log().split(), 20, "the stand-in watcher")
        # A reminder that is due at once: the icon alternates.
        with open(os.path.join(self.prefix, "bin", "Memvane.ini"), "wb") as f:
            f.write(b"[Reminders]\r\n20200101090000=Due\r\n")
        memvane = self.start_installed("memvane")

        def names():
            return [line[len("icon "):] for line in watcher.log().splitlines()
                    if line.startswith("icon")]

        wait_until(lambda: set(ICON_NAMES) <= set(names()), 30, "the idle and both alert names")
        self.assertNotIn("", names())
        self.assertTrue(memvane.running())

    def test_autostart_entry_installs_and_uninstalls(self):
        autostart = os.path.join(self.config, "autostart", APP_ID + ".desktop")
        run(["cmake", "--install", build_dir(), "--prefix", self.prefix, "--component", "autostart"],
            env=self.env)
        run(["desktop-file-validate", autostart])
        self.assertEqual(desktop_value(autostart, "Exec"), f'"{self.program}"')

        run(["cmake", "--build", build_dir(), "--target", "uninstall-autostart"], env=self.env)
        self.assertFalse(os.path.exists(autostart))
        # The program itself stays installed.
        self.assertTrue(os.path.exists(self.program))

        run(["cmake", "--build", build_dir(), "--target", "uninstall"], env=self.env)
        self.assertFalse(os.path.exists(self.program))
        self.assertFalse(os.path.exists(self.entry))
        leftovers = [os.path.join(d, f) for d, _, files in os.walk(self.prefix) for f in files]
        self.assertEqual(leftovers, [])


if __name__ == "__main__":
    e2e_case.main()
