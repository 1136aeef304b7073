#!/usr/bin/python3
"""The due check on a real desktop: a reminder already due at start makes
the tray icon alternate with the pending tooltip, nothing due leaves it
still, "&Pending" shows the pending list, a reminder filed from a shell
with `memvane --add` while the program runs is checked at once, and one
moved or deleted with `--move` or `--delete` leaves the window and its
notification at once."""

import json
import os
import re
import subprocess

import e2e_case
from accessibility import find_nodes, walk
from file_watch import READ
from waiting import wait_until

HERE = os.path.dirname(os.path.abspath(__file__))

PENDING_CAPTION = "Pending Reminders"
# The alert pictures alternate every 500 ms; shots 250 ms apart catch both.
SHOT_INTERVAL = 0.25
SHOTS = 7


class DueCheckCase(e2e_case.DesktopTestCase):
    watch_reminder_file = True
    wait_for_tray_icon = True
    icon_shot_pauses = (SHOT_INTERVAL,) * SHOTS

    def wait_first_due_check(self):
        self.file_watch.wait_for(0, READ, what="the first due check")


class AlertTest(DueCheckCase):
    def test_a_reminder_due_at_start_makes_the_icon_alternate_from_the_first_due_check(self):
        memvane = self.start_with_reminders(["20990101090000=Not yet", "20200101100000=Past due"])
        # The first due check, a second after start, raises the alert: the
        # icon alternates before the file is read a second time, which the
        # next regular check would do 30 seconds later. How long a second
        # takes on a busy machine does not matter.
        self.wait_first_due_check()
        self.assertEqual(self.pictures_seen(), 2, "the icon does not alternate after the first due check")
        self.assertEqual(self.file_watch.since(0).count(READ), 1, "the alert did not come with the first due check")
        self.assertEqual(memvane.read_tooltip(), "Memvane - Pending Reminders")
        self.assertEqual(self.pictures_seen(), 2, "the alternation stopped")

    def test_with_nothing_due_the_icon_stays_still(self):
        memvane = self.start_with_reminders(["20990101090000=Not yet"])
        self.wait_first_due_check()
        self.assertEqual(self.pictures_seen(), 1, "the icon changes with nothing due")
        self.assertEqual(memvane.read_tooltip(), "Memvane")
        self.assertTrue(memvane.running())


class PendingWindowTest(DueCheckCase):
    def test_pending_shows_the_list_of_the_last_check(self):
        memvane = self.start_with_reminders(
            ["20990101133000=Far=future", "20200101100000=Two&#13;&#10;lines", "20210101100000=after the due one"])
        self.wait_first_due_check()
        memvane.right_click_icon()
        memvane.choose_menu_item("Pending")
        window = memvane.wait_top_level(PENDING_CAPTION)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.desktop.net_wm_state(window))

        def cells():
            tree = memvane.accessible()
            found = [n["name"] for n in walk(tree) if n["role"] == "table cell"]
            return found or None
        names = wait_until(cells, 20, "the grid's cells over AT-SPI", interval=0.5)
        # Every reminder, also the one after the due one.
        self.assertEqual(names, ["2020-01-01 10:00:00 am", "Two\u240d\u240alines",
                                 "2021-01-01 10:00:00 am", "after the due one",
                                 "2099-01-01 01:30:00 pm", "Far=future"])
        headers = [n["name"] for n in walk(memvane.accessible()) if n["role"] == "table column header"]
        self.assertEqual(headers, ["Date", "Reminder"])
        self.assertTrue(find_nodes(memvane.accessible(), name=PENDING_CAPTION, state="showing"))


class ShellAddTest(DueCheckCase):
    def test_add_from_a_shell_goes_through_the_running_program(self):
        memvane = self.start_with_reminders(["20990101090000=Not yet"])
        still = memvane.icon_picture(label="still")
        added = subprocess.run([memvane.path, "--add", " Tea\nnow ", "--at", "2020-01-01 10:00"],
                               env=self.desktop.env(), capture_output=True, text=True, timeout=60)
        self.assertEqual((added.returncode, added.stdout, added.stderr), (0, "20200101100000\n", ""))
        with open(os.path.join(memvane.folder, "Memvane.ini"), "rb") as f:
            self.assertEqual(f.read(), b"[Reminders]\r\n20990101090000=Not yet\r\n"
                                       b"20200101100000=Tea&#13;&#10;now\r\n")

        # The regular check comes every 30 seconds; the running program
        # checks again within one after filing.
        def alerting():
            return self.desktop.differing_pixels(still, memvane.icon_picture(label="poll"))
        wait_until(alerting, 15, "the icon to alert after --add", interval=0.1)
        self.assertEqual(self.pictures_seen(), 2, "the icon does not alternate")
        self.assertEqual(memvane.read_tooltip(), "Memvane - Pending Reminders")

        memvane.right_click_icon()
        memvane.choose_menu_item("Pending")
        memvane.wait_top_level(PENDING_CAPTION)

        def cells():
            found = [n["name"] for n in walk(memvane.accessible()) if n["role"] == "table cell"]
            return found or None
        self.assertEqual(wait_until(cells, 20, "the grid's cells over AT-SPI", interval=0.5),
                         ["2020-01-01 10:00:00 am", "Tea\u240d\u240anow", "2099-01-01 09:00:00 am", "Not yet"])


    def test_the_running_program_offers_no_method_that_writes_the_file(self):
        memvane = self.start_with_reminders(["20990101090000=Not yet"])
        self.wait_first_due_check()
        path = os.path.join(memvane.folder, "Memvane.ini")
        with open(path, "rb") as f:
            before = f.read()

        def bus(*arguments):
            return subprocess.run(["dbus-send", "--session", "--print-reply", *arguments],
                                  env=self.desktop.env(), capture_output=True, text=True, timeout=30)
        listed = bus("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames")
        ours = [name for name in re.findall(r'string "([^"]+)"', listed.stdout)
                if name.startswith("org.example.Memvane.i")]
        self.assertEqual(len(ours), 1, listed.stdout)
        # A section, a line and a key that is no reminder key, as any program
        # on the session bus could hand them over.
        for key, text in (("20300101000000\r\n[Evil]\r\nx", "text\r\nInjected=1"), ("abcdefgh", "bad key")):
            called = bus("--dest=" + ours[0], "/org/example/Memvane", "org.example.Memvane.Instance.Add",
                         "string:" + key, "string:" + text)
            self.assertNotEqual(called.returncode, 0, called.stdout)
            self.assertIn("UnknownMethod", called.stderr)
        # Open answers on the same object: the calls above reached the program.
        opened = bus("--dest=" + ours[0], "/org/example/Memvane", "org.example.Memvane.Instance.Open")
        self.assertEqual(opened.returncode, 0, opened.stderr)
        memvane.wait_top_level("Memvane v0.2.0")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), before)


class ShellChangeTest(DueCheckCase):
    """`--move` and `--delete` change the file themselves and then ask the
    running program to check at once: the reminder the window shows, and
    the notification of each, follow within that check."""

    def shell(self, *arguments):
        done = subprocess.run([self.memvane.path, *arguments], env=self.desktop.env(),
                              capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout, done.stderr

    def notifications(self):
        return [json.loads(line[len("notify "):]) for line in self.server.log().splitlines()
                if line.startswith("notify ")]

    def closed(self):
        return [int(line.split()[1]) for line in self.server.log().splitlines() if line.startswith("close ")]

    def button_enabled(self, window, name):
        [button] = find_nodes(window, role="push button", name=name)
        return "enabled" in button["states"]

    def test_moving_and_deleting_from_a_shell_goes_through_the_running_program(self):
        self.server = self.desktop.spawn(
            "notification-server", ["/usr/bin/python3", os.path.join(HERE, "notification_server.py")])
        wait_until(lambda: "ready" in self.server.log().split(), 20, "the stand-in notification server")
        memvane = self.start_with_reminders(["20990101090000=Not yet"])
        self.wait_first_due_check()
        self.desktop.park_pointer()
        idle = memvane.icon_picture(label="idle")

        # Two reminders due at once, filed from a shell: one notification each.
        for text, at in (("Shown", "2020-01-01 10:00"), ("Announced", "2021-01-01 10:00")):
            self.assertEqual(self.shell("--add", text, "--at", at)[0], 0)
        by_text = {n["body"]: n["id"] for n in wait_until(
            lambda: self.notifications() if len(self.notifications()) == 2 else None, 30, "two notifications")}
        self.assertEqual(set(by_text), {"Shown", "Announced"})

        # The window shows the first due one.
        shown_caption = "Jan 1, 2020 10:00:00 am"
        memvane.open_reminder_window(shown_caption)
        self.assertTrue(self.button_enabled(memvane.accessible_window(shown_caption), "Delete Reminder"))

        # The other one, deleted: its notification goes, the window keeps its own.
        self.assertEqual(self.shell("--delete", "2021-01-01 10:00:00"), (0, "", ""))
        self.assertEqual(self.entries(), ["20990101090000=Not yet", "20200101100000=Shown"])
        wait_until(lambda: self.closed() == [by_text["Announced"]], 20, "the deleted one's notification to go")
        self.assertTrue(self.button_enabled(memvane.accessible_window(shown_caption), "Delete Reminder"))

        # The shown one, moved on: the window lets it go as after "Delete
        # Reminder", its notification goes, and with nothing due the icon
        # is idle again.
        self.assertEqual(self.shell("--move", "2020-01-01 10:00:00", "--at", "2099-01-02 09:00"),
                         (0, "20990102090000\n", ""))
        self.assertEqual(self.entries(), ["20990101090000=Not yet", "20990102090000=Shown"])
        wait_until(lambda: sorted(self.closed()) == sorted(by_text.values()), 20,
                   "the moved one's notification to go")
        wait_until(lambda: memvane.top_level_windows() == [], 20, "the reminder window to hide")
        self.desktop.park_pointer()
        wait_until(lambda: self.desktop.differing_pixels(idle, memvane.icon_picture(label="poll")) == 0, 20,
                   "the idle icon")
        self.assertEqual(self.pictures_seen(), 1, "the icon still alternates")

        # Opened again, it is in entry mode with an empty text.
        memvane.open_reminder_window(shown_caption)
        window = memvane.accessible_window(shown_caption)
        self.assertTrue(self.button_enabled(window, "Add Reminder"))
        self.assertFalse(self.button_enabled(window, "Delete Reminder"))
        memos = [n for n in find_nodes(window, role="text") if "multi line" in n["states"]]
        self.assertEqual([memo["text"] for memo in memos], [""])


if __name__ == "__main__":
    e2e_case.main()
