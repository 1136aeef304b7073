#!/usr/bin/python3
"""Memvane on Wayland: installed, started on a headless weston with Qt's
Wayland platform and the stand-in StatusNotifierWatcher as its tray host.
The item registers with its icon names, a left click (Activate) opens the
reminder window, the menu's items work over dbusmenu, a due reminder
alternates the icon while the tooltip reaches the host only when it
changes, and "E&xit" ends the program with status 0.

Needs the build folder in MEMVANE_BUILD_DIR (set by CTest)."""

import os

import e2e_case
from file_watch import FileOpens
from installation import APP_ID, install
from sni_watcher import StandIn
from waiting import wait_until
from wayland_session import WaylandDesktop

ALERT_NAMES = {APP_ID + "-alert-1", APP_ID + "-alert-2"}
REMINDER_CAPTION = "Memvane v0.2.0"
PENDING_CAPTION = "Pending Reminders"
ABOUT_CAPTION = "AboutForm"
IDLE_HINT = "Memvane"
PENDING_HINT = "Memvane - Pending Reminders"
# dbusmenu spells a mnemonic with "_"; a separator has no label.
MENU = [("_Open", "standard"), ("_Pending", "standard"), ("", "separator"), ("_About", "standard"),
        ("E_xit", "standard")]


class WaylandCase(e2e_case.DesktopTestCase):
    desktop_class = WaylandDesktop

    def setUp(self):
        super().setUp()
        self.prefix = os.path.join(self.desktop.tmp, "prefix")
        self.program = install(self.prefix)
        self.host = StandIn(self.desktop)

    def reminder_file(self):
        return os.path.join(os.path.dirname(self.program), "Memvane.ini")

    def start_memvane(self):
        """Starts the installed program; its icons are found the way a
        desktop finds them. Returns the program and its item's service."""
        share = os.path.join(self.prefix, "share")
        memvane = self.desktop.start_program(self.program, copy=False,
                                             extra_env={"XDG_DATA_DIRS": f"{share}:/usr/share"})
        return memvane, self.host.wait_item()

    def window_titles(self, memvane):
        return sorted(w["title"] for w in self.desktop.toplevels(memvane.pid))


class WaylandTest(WaylandCase):
    def test_the_item_opens_the_windows_and_ends_the_program_over_dbus(self):
        memvane, item = self.start_memvane()
        wait_until(self.host.icon_names, 20, "the item's icon name")
        self.assertEqual(set(self.host.icon_names()), {APP_ID})
        self.assertEqual(self.host.tooltip(item), IDLE_HINT)
        self.assertEqual(self.window_titles(memvane), [])

        self.assertEqual([(i["label"], i["type"]) for i in self.host.menu(item)], MENU)
        self.assertTrue(all(i["enabled"] and i["visible"] for i in self.host.menu(item)))

        # A single left click on the item opens the reminder window.
        self.host.activate(item)
        self.desktop.wait_toplevel(memvane.pid, REMINDER_CAPTION)

        self.host.click(item, "_Pending")
        self.desktop.wait_toplevel(memvane.pid, PENDING_CAPTION)
        self.host.click(item, "_About")
        self.desktop.wait_toplevel(memvane.pid, ABOUT_CAPTION)
        self.assertEqual(self.window_titles(memvane), sorted([REMINDER_CAPTION, PENDING_CAPTION, ABOUT_CAPTION]))

        self.host.click(item, "E_xit")
        self.assertEqual(memvane.wait_exit(), 0, memvane.log())

    def test_a_due_reminder_alternates_the_icon_and_the_tooltip_is_sent_once(self):
        e2e_case.write_reminders(os.path.dirname(self.program),
                                 ["20200101090000=Past due", "20990101090000=Not yet"])
        opens = FileOpens(self.reminder_file())
        self.addCleanup(opens.close)
        memvane, item = self.start_memvane()

        def alternations():
            names = self.host.icon_names()
            alerts = [n for n in names if n in ALERT_NAMES]
            return sum(1 for a, b in zip(alerts, alerts[1:]) if a != b)
        wait_until(lambda: alternations() >= 3, 30, "the alert pictures to alternate")
        self.assertTrue(set(self.host.icon_names()) <= ALERT_NAMES | {APP_ID}, self.host.icon_names())
        self.assertEqual(self.host.tooltip(item), PENDING_HINT)

        # The due check runs again 30 s after the first: wait for its read of
        # the file, then for three more NewIcon signals, the last of which
        # comes after every tooltip that run could have sent (the host gets
        # the item's signals in the order they were sent).
        first_check = opens.count()
        self.assertGreaterEqual(first_check, 1)
        wait_until(lambda: opens.count() > first_check, 60, "the next due check to read the file")
        icons_then = len(self.host.events("newicon"))
        wait_until(lambda: len(self.host.events("newicon")) >= icons_then + 3, 20, "three more NewIcon signals")
        # One when the item was shown, one for the change to the pending
        # text; no re-send of an unchanged text, no return to the idle text.
        self.assertEqual(len(self.host.events("newtooltip")), 2, self.host.lines())
        self.assertEqual(self.host.tooltip(item), PENDING_HINT)

        # A left click opens the reminder window on the due reminder.
        self.host.activate(item)
        self.desktop.wait_toplevel(memvane.pid, "Jan 1, 2020 9:00:00 am")

        self.host.click(item, "E_xit")
        self.assertEqual(memvane.wait_exit(), 0, memvane.log())

    # The desktop file name names the windows, so that a compositor matches
    # them to the installed entry.
    def test_the_windows_carry_the_desktop_entry_id(self):
        memvane, item = self.start_memvane()
        self.host.activate(item)
        self.desktop.wait_toplevel(memvane.pid, REMINDER_CAPTION)
        self.host.click(item, "_Pending")
        self.desktop.wait_toplevel(memvane.pid, PENDING_CAPTION)
        self.assertEqual({w["app_id"] for w in self.desktop.toplevels(memvane.pid)}, {APP_ID})


if __name__ == "__main__":
    e2e_case.main()
