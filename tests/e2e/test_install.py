#!/usr/bin/python3
"""Memvane installed with cmake --install into a folder of its own: the
desktop entry, the metainfo and the icons, one running program per reminder
file (a second start opens the running one's window and ends), a start
after the running one was killed, and the autostart entry with its
uninstall. Installed system-wide, into a prefix a user may not write: each
user gets a reminder file of their own. The Debian package unpacked and
started on the desktop by such a user: its tray icon, and a reminder filed
in that user's home folder.

Needs the build folder in MEMVANE_BUILD_DIR and the Debian package's path
in MEMVANE_DEB (both set by CTest; scripts/test builds the package before
the tests)."""

import contextlib
import os
import shlex
import shutil
import signal
import stat
import subprocess
import tempfile
import time
import unittest

import e2e_case
from desktop import as_user
from installation import APP_ID, ICON_NAMES, build_dir, manifests_kept, run
from program import Program
from waiting import wait_until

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
        # The manual page says what --help says, and man reads it cleanly.
        page = os.path.join(self.prefix, "share", "man", "man1", "memvane.1")
        shown = subprocess.run(["man", "--warnings", "-l", page], env=dict(self.env, MANWIDTH="200"),
                               capture_output=True, text=True, timeout=60)
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        self.assertIn("memvane - small reminders", run(["lexgrog", page]))
        usage = run([self.program, "--help"])
        options = [line.split("  ")[1].strip() for line in usage.splitlines() if line.startswith("  -")]
        self.assertIn("--add <text>", options)
        text = " ".join(shown.stdout.split())
        for option in options:
            self.assertIn(option, text)
        self.assertIn("$XDG_DATA_HOME/memvane/Memvane.ini", text)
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


class DebianPackageTest(e2e_case.DesktopTestCase):
    """The Debian package's files, unpacked as root owns them in /usr, and
    the program started from them on the desktop by `nobody`, with a
    session bus and folders of that user's own, as at a normal login."""

    USER = 65534

    def setUp(self):
        if os.getuid() != 0 or shutil.which("setpriv") is None:
            self.skipTest("needs root and setpriv to act as another user: NOT tested")
        self.deb = os.environ.get("MEMVANE_DEB", "")
        if not os.path.isfile(self.deb):
            self.skipTest(f"no Debian package at {self.deb!r} (cpack in the build folder): NOT tested")
        # Outside the desktop's own folder, which only root may enter; removed
        # after the desktop has ended everything it started.
        self.tree = tempfile.mkdtemp(prefix="memvane-deb-")
        self.addCleanup(shutil.rmtree, self.tree, True)
        os.chmod(self.tree, 0o755)
        super().setUp()
        self.root = os.path.join(self.tree, "root")
        run(["dpkg-deb", "-x", self.deb, self.root])
        self.home = self.users_folder("home")
        self.runtime = self.users_folder("run")
        self.env = self.desktop.env(HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                                    XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                                    XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                                    XDG_DATA_DIRS=os.path.join(self.root, "usr", "share") + ":/usr/share")
        # Unset, as on most desktops: the reminders go to ~/.local/share.
        del self.env["XDG_DATA_HOME"]
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.desktop.start_bus(
            "users-bus", "session", listen=f"unix:dir={self.runtime}", env=self.env,
            folder=os.path.join(self.tree, "bus"), uid=self.USER)

    def users_folder(self, name):
        folder = os.path.join(self.tree, name)
        os.mkdir(folder, 0o700)
        os.chown(folder, self.USER, self.USER)
        return folder

    def packaged_command(self):
        """What the packaged desktop entry starts, within the unpacked tree."""
        exec_line = desktop_value(os.path.join(self.root, "usr", "share", "applications", APP_ID + ".desktop"),
                                  "Exec")
        command = shlex.split(exec_line)
        self.assertEqual(command, ["/usr/bin/memvane"])
        return [self.root + command[0]]

    def test_a_user_sees_the_icon_and_files_a_reminder_in_their_home_folder(self):
        command = self.packaged_command()
        bin_folder = os.path.dirname(command[0])
        process = self.desktop.spawn("memvane", as_user(self.USER, command),
                                     env=dict(self.env, **self.desktop.program_env()), cwd=self.home)
        memvane = Program(self.desktop, process, bin_folder, command[0])
        memvane.wait_tray_icon()

        before = time.time()
        memvane.open_reminder_window(REMINDER_CAPTION)
        # The memo has the focus. Date: one day on; time: 09:30 PM, typed
        # over the hour and minutes; then "Add Reminder".
        self.desktop.type_text("Water the plants")
        self.desktop.key("Tab", "Up", "Tab")
        self.desktop.type_text("0930")
        self.desktop.key("Up", "Tab", "space")

        own = os.path.join(self.home, ".local", "share", "memvane")
        entries = wait_until(lambda: os.path.exists(os.path.join(own, "Memvane.ini"))
                             and e2e_case.read_entries(own), 20, "the reminder in ~/.local/share/memvane")
        self.assertEqual(len(entries), 1, entries)
        key, text = entries[0].split("=", 1)
        self.assertEqual(text, "Water the plants")
        self.assertEqual(key[:12], time.strftime("%Y%m%d", time.localtime(before + 86400)) + "2130")
        for folder in [".local", ".local/share", ".local/share/memvane", ".local/share/memvane/Memvane.ini"]:
            status = os.stat(os.path.join(self.home, folder))
            self.assertEqual(status.st_uid, self.USER, folder)
        self.assertEqual(stat.S_IMODE(os.stat(own).st_mode), 0o700)
        # Nothing was written beside the program, in the package's own folder.
        self.assertEqual(memvane.files(), [])
        self.assertTrue(memvane.running(), memvane.log())

        # The shell's commands, run by the same user, find the same file.
        listed = subprocess.run(as_user(self.USER, [*command, "--list"]), env=self.env, cwd=self.home,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertEqual(listed.stdout.split("\t")[1:], ["Water the plants\n"], listed.stdout)


class SystemWideInstallTest(unittest.TestCase):
    """A prefix owned by root, used by `nobody`. The tests run as root, to
    whom access(2) grants every folder; only another user finds the
    install folder read-only."""

    def setUp(self):
        if os.getuid() != 0 or shutil.which("setpriv") is None:
            self.skipTest("needs root and setpriv to act as another user: NOT tested")
        # Readable by everyone, writable by root alone, all the way down.
        self.tree = tempfile.mkdtemp(prefix="memvane-system-")
        self.addCleanup(shutil.rmtree, self.tree, True)
        os.chmod(self.tree, 0o755)
        self.prefix = os.path.join(self.tree, "usr")
        stack = contextlib.ExitStack()
        stack.enter_context(manifests_kept())
        self.addCleanup(stack.close)
        run(["cmake", "--install", build_dir(), "--prefix", self.prefix])
        self.bin = os.path.join(self.prefix, "bin")
        entry = os.path.join(self.prefix, "share", "applications", APP_ID + ".desktop")
        # What a desktop runs when the entry is chosen.
        self.command = shlex.split(desktop_value(entry, "Exec"))
        self.home = os.path.join(self.tree, "home")
        os.mkdir(self.home, 0o755)
        os.chown(self.home, 65534, 65534)

    def as_nobody(self, *arguments, data_home=None):
        env = {"PATH": "/usr/bin:/bin", "HOME": self.home, "TZ": "UTC", "LANG": "C.UTF-8"}
        if data_home is not None:
            env["XDG_DATA_HOME"] = data_home
        return subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                               *self.command, *arguments],
                              env=env, capture_output=True, text=True, timeout=60)

    def reminder_file_in_help(self, result):
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = [line for line in result.stdout.splitlines() if line.startswith("Reminder file: ")]
        self.assertEqual(len(lines), 1, result.stdout)
        return lines[0][len("Reminder file: "):]

    def test_a_user_who_cannot_write_the_install_folder_gets_a_file_of_their_own(self):
        writable = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                   "test", "-w", self.bin])
        self.assertNotEqual(writable.returncode, 0, "nobody may write the install folder")
        own = os.path.join(self.home, ".local", "share", "memvane", "Memvane.ini")
        self.assertEqual(self.reminder_file_in_help(self.as_nobody("--help")), own)

        added = self.as_nobody("--add", "Call Ann", "--at", "2030-01-02 03:04")
        self.assertEqual((added.returncode, added.stdout, added.stderr), (0, "20300102030400\n", ""))
        with open(own, "rb") as f:
            self.assertEqual(f.read(), b"[Reminders]\r\n20300102030400=Call Ann\r\n")
        for folder in [".local", ".local/share", ".local/share/memvane"]:
            status = os.stat(os.path.join(self.home, folder))
            self.assertEqual(stat.S_IMODE(status.st_mode), 0o700, folder)
            self.assertEqual(status.st_uid, 65534, folder)
        self.assertFalse(os.path.exists(os.path.join(self.bin, "Memvane.ini")))

        listed = self.as_nobody("--list")
        self.assertEqual((listed.returncode, listed.stdout), (0, "2030-01-02 03:04:00\tCall Ann\n"), listed.stderr)

    def test_xdg_data_home_moves_the_users_file(self):
        data = os.path.join(self.home, "data")
        self.assertEqual(self.reminder_file_in_help(self.as_nobody("--help", data_home=data)),
                         os.path.join(data, "memvane", "Memvane.ini"))

    def test_a_writable_file_in_an_install_folder_the_user_may_not_write_is_not_chosen(self):
        # Every save renames a new file over the old one, which needs the
        # folder: such a file could be read but never saved.
        beside = os.path.join(self.bin, "Memvane.ini")
        with open(beside, "wb") as f:
            f.write(b"[Reminders]\r\n")
        os.chown(beside, 65534, 65534)
        own = os.path.join(self.home, ".local", "share", "memvane", "Memvane.ini")
        self.assertEqual(self.reminder_file_in_help(self.as_nobody("--help")), own)

        added = self.as_nobody("--add", "Call Ann", "--at", "2030-01-02 03:04")
        self.assertEqual((added.returncode, added.stdout, added.stderr), (0, "20300102030400\n", ""))
        with open(own, "rb") as f:
            self.assertEqual(f.read(), b"[Reminders]\r\n20300102030400=Call Ann\r\n")
        with open(beside, "rb") as f:
            self.assertEqual(f.read(), b"[Reminders]\r\n")

    def test_root_may_write_the_install_folder_and_keeps_the_file_there(self):
        result = subprocess.run([*self.command, "--help"], capture_output=True, text=True, timeout=60)
        self.assertEqual(self.reminder_file_in_help(result), os.path.join(self.bin, "Memvane.ini"))

    def test_root_does_not_choose_an_install_folder_without_write_bits(self):
        # Root passes access(2) there, but no save replaces a file in a
        # folder without write bits, also for root.
        os.chmod(self.bin, 0o555)
        self.addCleanup(os.chmod, self.bin, 0o755)
        home = os.path.join(self.tree, "root-home")
        env = {"PATH": "/usr/bin:/bin", "HOME": home, "TZ": "UTC", "LANG": "C.UTF-8"}
        own = os.path.join(home, ".local", "share", "memvane", "Memvane.ini")
        result = subprocess.run([*self.command, "--help"], env=env, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(self.reminder_file_in_help(result), own)

        added = subprocess.run([*self.command, "--add", "Call Ann", "--at", "2030-01-02 03:04"],
                               env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual((added.returncode, added.stdout, added.stderr), (0, "20300102030400\n", ""))
        self.assertFalse(os.path.exists(os.path.join(self.bin, "Memvane.ini")))

    def test_file_names_the_file_outright(self):
        chosen = os.path.join(self.home, "synced", "notes.ini")
        self.assertEqual(self.reminder_file_in_help(self.as_nobody("--help", "--file", chosen)), chosen)


if __name__ == "__main__":
    e2e_case.main()
