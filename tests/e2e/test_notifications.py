#!/usr/bin/python3
"""A desktop notification for each due reminder, through a stand-in
notification server on the session bus (notification_server.py): its
content, the click that opens the reminder window on that reminder, the
"Remind me in 10 minutes" action, the withdrawal when the reminder is
deleted, and a desktop without a notification server."""

import json
import os
import signal
import time

import e2e_case
from accessibility import find_nodes
from waiting import stays_true, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
APP_ID = "org.example.Memvane"
DUE_KEY = "20240305140709"
DUE_CAPTION = "Mar 5, 2024 2:07:09 pm"
EARLIER_KEY = "20230101090000"
EARLIER_CAPTION = "Jan 1, 2023 9:00:00 am"
FUTURE_LINE = "20991231120000=far ahead"
REMIND_LATER = "remind-in-10-minutes"
NO_SERVER = "memvane: no desktop notification could be shown"


class NotificationCase(e2e_case.DesktopTestCase):
    def start_server(self, capabilities=None):
        argv = ["/usr/bin/python3", os.path.join(HERE, "notification_server.py")]
        if capabilities is not None:
            argv += ["--capabilities", capabilities]
        self.server = self.desktop.spawn("notification-server", argv)
        wait_until(lambda: "ready" in self.server.log().split(), 20, "the stand-in notification server")
        return self.server

    def notifications(self):
        return [json.loads(line[len("notify "):]) for line in self.server.log().splitlines()
                if line.startswith("notify ")]

    def closed(self):
        return [int(line.split()[1]) for line in self.server.log().splitlines() if line.startswith("close ")]

    def wait_notifications(self, count, what):
        return wait_until(lambda: self.notifications() if len(self.notifications()) >= count else None,
                          30, what)

    def invoke(self, notification_id, action):
        """The user chooses an action of a notification."""
        self.desktop.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications",
                          "--object-path", "/org/freedesktop/Notifications",
                          "--method", "org.example.StandIn.Invoke", str(notification_id), action])

    def click_button(self, window, name):
        found = find_nodes(window, role="push button", name=name)
        self.assertEqual(len(found), 1, f"button {name!r}")
        x, y, w, h = found[0]["extents"]
        self.desktop.click(x + w // 2, y + h // 2)


class ContentTest(NotificationCase):
    def test_a_due_reminder_is_notified_once_with_its_date_and_text(self):
        self.start_server()
        memvane = self.start_with_reminders([FUTURE_LINE, DUE_KEY + "=Tom &#38; Jerry&#13;&#10;<3"])
        memvane.wait_tray_icon()
        [sent] = self.wait_notifications(1, "the notification")
        self.assertEqual(sent["app_name"], "Memvane")
        self.assertEqual(sent["replaces_id"], 0)
        self.assertEqual(sent["app_icon"], APP_ID)
        self.assertEqual(sent["summary"], DUE_CAPTION)
        # The server reads markup: the text comes escaped.
        self.assertEqual(sent["body"], "Tom &amp; Jerry\n&lt;3")
        self.assertEqual(sent["actions"], ["default", "Open", REMIND_LATER, "Remind me in 10 minutes"])
        self.assertEqual(sent["expire_timeout"], 0)
        hints = sent["hints"]
        self.assertEqual(hints["desktop-entry"], APP_ID)
        self.assertEqual(hints["category"], "x-memvane.reminder")
        self.assertIs(hints["resident"], True)
        # Not installed: the icon theme has no such name, the bell goes along.
        width, height, rowstride, alpha, bits, channels, size = hints["image-data"]
        self.assertEqual((width, height, rowstride, alpha, bits, channels, size),
                         (64, 64, 256, True, 8, 4, 64 * 256))

        # Shown and closed again: the quick re-check finds it still due and
        # does not announce it a second time.
        self.invoke(sent["id"], "default")
        window = memvane.wait_top_level(DUE_CAPTION)
        self.desktop.close_window(window, through_wm=True)
        wait_until(lambda: memvane.top_level_windows() == [], 20, "the window to hide")
        self.assertTrue(stays_true(lambda: len(self.notifications()) == 1, 3.0), self.notifications())
        self.assertEqual(self.closed(), [])

    def test_a_server_without_actions_gets_plain_text_and_no_actions(self):
        self.start_server(capabilities="body")
        self.start_with_reminders([DUE_KEY + "=Tom &#38; Jerry"])
        [sent] = self.wait_notifications(1, "the notification")
        self.assertEqual(sent["body"], "Tom & Jerry")
        self.assertEqual(sent["actions"], [])
        self.assertNotIn("resident", sent["hints"])


class ActionTest(NotificationCase):
    def test_the_click_opens_the_window_on_that_reminder(self):
        self.start_server()
        memvane = self.start_with_reminders([FUTURE_LINE, DUE_KEY + "=Call Bob"])
        memvane.wait_tray_icon()
        [sent] = self.wait_notifications(1, "the notification")
        self.assertEqual(sent["summary"], DUE_CAPTION)
        # Another due reminder now comes first in the file; the click still
        # shows the one it announced.
        e2e_case.write_reminders(self.folder, [EARLIER_KEY + "=Pay rent", FUTURE_LINE, DUE_KEY + "=Call Bob"])
        self.invoke(sent["id"], "default")
        memvane.wait_top_level(DUE_CAPTION)
        window = self.memvane.accessible_window(DUE_CAPTION)
        self.assertIn("enabled", find_nodes(window, role="push button", name="Delete Reminder")[0]["states"])

        # Deleted from the window: its notification is withdrawn.
        self.click_button(window, "Delete Reminder")
        wait_until(lambda: self.closed() == [sent["id"]], 20, "the notification to be withdrawn")
        self.assertEqual(self.entries(), [EARLIER_KEY + "=Pay rent", FUTURE_LINE])
        # The quick re-check announces the other due reminder.
        second = self.wait_notifications(2, "the next reminder's notification")[1]
        self.assertEqual(second["summary"], EARLIER_CAPTION)

    def test_remind_me_in_10_minutes_files_it_again_and_stills_the_icon(self):
        self.start_server()
        memvane = self.start_with_reminders([DUE_KEY + "=Call Bob", FUTURE_LINE])
        memvane.wait_tray_icon()
        [sent] = self.wait_notifications(1, "the notification")
        before = time.time()
        self.invoke(sent["id"], REMIND_LATER)
        wait_until(lambda: self.entries()[0] == FUTURE_LINE, 20, "the reminder to be filed again")
        after = time.time()
        entries = self.entries()
        self.assertEqual(len(entries), 2, entries)
        key, text = entries[1].split("=", 1)
        self.assertEqual(text, "Call Bob")
        keys = {time.strftime("%Y%m%d%H%M%S", time.localtime(t + 600)) for t in range(int(before), int(after) + 2)}
        self.assertIn(key, keys)
        wait_until(lambda: self.closed() == [sent["id"]], 20, "the notification to be withdrawn")
        # As after "Remind Me Later": the idle icon, the idle hint.
        wait_until(lambda: memvane.read_tooltip() == "Memvane", 30, "the idle hint")
        self.desktop.park_pointer()
        shots = []
        for i in range(7):
            shots.append(memvane.icon_picture(label=f"icon-{i}"))
            time.sleep(0.25)
        self.assertEqual(self.desktop.distinct_pictures(shots), 1, "the icon still alternates")
        self.assertEqual(len(self.notifications()), 1)

    def test_a_reminder_filed_again_and_due_again_is_notified_again(self):
        self.start_server()
        memvane = self.start_with_reminders([DUE_KEY + "=Call Bob"])
        memvane.wait_tray_icon()
        [sent] = self.wait_notifications(1, "the notification")
        self.invoke(sent["id"], "default")
        window = self.memvane.accessible_window(DUE_CAPTION)
        # "Remind Me Later" with the pickers as they are: still past due.
        self.click_button(window, "Remind Me Later")
        wait_until(lambda: self.closed() == [sent["id"]], 20, "the notification to be withdrawn")
        again = self.wait_notifications(2, "the notification of the reminder due again")[1]
        self.assertEqual(again["summary"], DUE_CAPTION)
        self.assertNotEqual(again["id"], sent["id"])


class ServerLifeTest(NotificationCase):
    """Every due reminder has a notification of its own, for as long as the
    program runs, whichever server is there."""

    def test_every_due_reminder_is_announced_and_withdrawn_when_the_program_ends(self):
        self.start_server()
        memvane = self.start_with_reminders([EARLIER_KEY + "=Take medicine", FUTURE_LINE,
                                             DUE_KEY + "=Dentist"])
        memvane.wait_tray_icon()
        sent = self.wait_notifications(2, "a notification for each due reminder")
        self.assertEqual([n["summary"] for n in sent], [EARLIER_CAPTION, DUE_CAPTION])
        self.assertEqual([n["body"] for n in sent], ["Take medicine", "Dentist"])
        memvane.signal(signal.SIGTERM)
        self.assertEqual(memvane.wait_exit(), 0)
        self.assertEqual(sorted(self.closed()), sorted(n["id"] for n in sent))

    def test_a_restarted_server_gets_every_due_reminder_again_and_only_its_ids_act(self):
        first_server = self.start_server()
        memvane = self.start_with_reminders([EARLIER_KEY + "=Take medicine", DUE_KEY + "=Dentist",
                                             FUTURE_LINE])
        memvane.wait_tray_icon()
        self.wait_notifications(2, "the notifications")
        self.desktop.end_process(first_server)
        # The new server numbers from 1 again, as the old one did.
        self.start_server()
        again = self.wait_notifications(2, "the due reminders announced to the new server")
        self.assertEqual({n["summary"]: n["id"] for n in again}, {EARLIER_CAPTION: 1, DUE_CAPTION: 2})
        dentist = [n["id"] for n in again if n["summary"] == DUE_CAPTION][0]
        self.invoke(dentist, REMIND_LATER)
        wait_until(lambda: len(self.entries()) == 3 and self.entries()[0] == EARLIER_KEY + "=Take medicine"
                   and self.entries()[2].endswith("=Dentist"), 20, "the dentist to be filed again")
        self.assertEqual(self.entries()[1], FUTURE_LINE)
        wait_until(lambda: self.closed() == [dentist], 20, "the dentist's notification to be withdrawn")

    def test_a_server_that_comes_after_the_program_gets_the_due_reminder_at_once(self):
        memvane = self.start_with_reminders([DUE_KEY + "=Call Bob"])
        memvane.wait_tray_icon()
        wait_until(lambda: NO_SERVER in memvane.log(), 30, "the missing server to be reported")
        self.start_server()
        # Well before the next regular check, 30 seconds after the last.
        [sent] = wait_until(lambda: self.notifications() or None, 10, "the notification")
        self.assertEqual(sent["summary"], DUE_CAPTION)


class NoServerTest(NotificationCase):
    def test_without_a_server_the_program_goes_on_and_says_so_once(self):
        memvane = self.start_with_reminders([DUE_KEY + "=Call Bob"])
        memvane.wait_tray_icon()
        wait_until(lambda: NO_SERVER in memvane.log(), 30, "the missing server to be reported")
        # The window opens and closes as always; the re-check after the
        # close tries again and says nothing more.
        memvane.double_click_icon()
        window = memvane.wait_top_level(DUE_CAPTION)
        self.desktop.close_window(window, through_wm=True)
        wait_until(lambda: memvane.top_level_windows() == [], 20, "the window to hide")
        self.assertTrue(stays_true(memvane.running, 2.0), "the program ended")
        self.assertEqual(memvane.log().count(NO_SERVER), 1, memvane.log())

        # A server that comes later gets the reminder at the next check.
        self.start_server()
        memvane.double_click_icon()
        window = memvane.wait_top_level(DUE_CAPTION)
        self.desktop.close_window(window, through_wm=True)
        [sent] = self.wait_notifications(1, "the notification once a server is there")
        self.assertEqual(sent["summary"], DUE_CAPTION)


if __name__ == "__main__":
    e2e_case.main()
