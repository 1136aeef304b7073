#!/usr/bin/python3
"""A notification area that comes after Memvane: on X11 without an XEmbed
tray (tint2 stopped), a StatusNotifierItem watcher (sni_watcher.py) that
starts late still gets the item, also when it restarts, and so does an
XEmbed tray that starts late; with no tray at all, a due reminder still
reaches the user as a notification."""

import json
import os

import e2e_case
from waiting import stays_true, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
DUE_LINE = "20240305140709=Call Bob"
NO_SERVER = "memvane: no desktop notification could be shown"
MISSING_TRAY = "memvane: the desktop has no notification area (system tray) yet"


class LateTrayCase(e2e_case.DesktopTestCase):
    def setUp(self):
        super().setUp()
        # X11 without an XEmbed tray: only a StatusNotifierItem host can
        # take the icon.
        self.desktop.stop_tray_host()

    def start_server(self):
        server = self.desktop.spawn("notification-server",
                                    ["/usr/bin/python3", os.path.join(HERE, "notification_server.py")])
        wait_until(lambda: "ready" in server.log().split(), 20, "the stand-in notification server")
        return server

    def start_watcher(self, name="sni-watcher"):
        watcher = self.desktop.spawn(name, ["/usr/bin/python3", os.path.join(HERE, "sni_watcher.py")])
        wait_until(lambda: "ready" in watcher.log().split(), 20, "the stand-in watcher")
        return watcher

    @staticmethod
    def pictures(watcher):
        """The pictures the host read, in order: the icon name, or a digest
        of the pixels when the name is empty (the program is not
        installed, so the icon theme has no such names)."""
        return [line.split(" ", 1)[1] for line in watcher.log().splitlines()
                if line.startswith("pixmap ") or (line.startswith("icon ") and line.strip() != "icon")]

    def assert_item_alternates(self, watcher):
        wait_until(lambda: any(line.startswith("item ") for line in watcher.log().splitlines()), 30,
                   "the item to register with the watcher")

        # The two alert pictures take turns: each turn is a NewIcon signal
        # after which the host reads the picture. A still icon sends none.
        def alternating():
            read = self.pictures(watcher)
            return len(read) >= 5 and len(set(read[-4:])) == 2
        wait_until(alternating, 30, "the item's picture to alternate")

    @staticmethod
    def notified(server):
        return [json.loads(line[len("notify "):]) for line in server.log().splitlines()
                if line.startswith("notify ")]


class LateWatcherTest(LateTrayCase):
    def test_a_watcher_that_starts_after_the_first_due_check_gets_the_item(self):
        server = self.start_server()
        memvane = self.start_with_reminders([DUE_LINE])
        # The first due check has run (it notified): the program has looked
        # for a tray and found none.
        wait_until(lambda: self.notified(server), 30, "the first due check's notification")
        watcher = self.start_watcher()
        self.assert_item_alternates(watcher)
        self.assertTrue(memvane.running())
        self.assertNotIn(MISSING_TRAY, memvane.log())
        # A host lists the item under the name people see.
        service = next(line.split(" ", 1)[1] for line in watcher.log().splitlines()
                       if line.startswith("item "))
        names = json.loads(self.desktop.run(["/usr/bin/python3", os.path.join(HERE, "sni_watcher.py"),
                                             "names", service]).stdout)
        self.assertEqual(names, {"Id": "Memvane", "Title": "Memvane"})

    def test_a_watcher_after_the_missing_tray_message_gets_the_item(self):
        memvane = self.start_with_reminders([DUE_LINE])
        wait_until(lambda: MISSING_TRAY in memvane.log(), 30, "the missing tray to be reported")
        self.assertIn("starting memvane again opens its window", memvane.log())
        memvane.wait_top_level("Memvane")
        watcher = self.start_watcher()
        self.assert_item_alternates(watcher)

        # A watcher that restarts gets the item again.
        self.desktop.end_process(watcher)
        again = self.start_watcher("sni-watcher-again")
        self.assert_item_alternates(again)
        self.assertTrue(memvane.running())


class LateXEmbedTrayTest(LateTrayCase):
    def test_an_xembed_tray_that_starts_later_gets_the_icon(self):
        memvane = self.start_with_reminders([DUE_LINE])
        # The first due check has run (it found no notification server):
        # the program has looked for a tray and found none.
        wait_until(lambda: NO_SERVER in memvane.log(), 30, "the first due check")
        self.assertIsNone(memvane.tray_icon())
        self.desktop.start_tray_host()
        memvane.wait_tray_icon()
        self.assertTrue(memvane.running())


class NoTrayTest(LateTrayCase):
    def test_with_no_tray_ever_a_due_reminder_is_notified(self):
        server = self.start_server()
        memvane = self.start_with_reminders([DUE_LINE])
        [sent] = wait_until(lambda: self.notified(server), 30, "the notification")
        self.assertEqual(sent["summary"], "Mar 5, 2024 2:07:09 pm")
        self.assertEqual(sent["body"], "Call Bob")
        wait_until(lambda: MISSING_TRAY in memvane.log(), 30, "the missing tray to be reported")
        # The click on the notification opens the reminder window.
        self.desktop.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications",
                          "--object-path", "/org/freedesktop/Notifications",
                          "--method", "org.example.StandIn.Invoke", str(sent["id"]), "default"])
        memvane.wait_top_level("Mar 5, 2024 2:07:09 pm")
        self.assertTrue(stays_true(memvane.running, 1.0))


if __name__ == "__main__":
    e2e_case.main()
