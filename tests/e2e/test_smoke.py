#!/usr/bin/python3
"""A short run of one reminder's whole road, for the sanitizer build: start,
the alert, the reminder window opened from the tray, Delete, and Exit from
the menu. The program ends on its own, so LeakSanitizer checks its exit."""

import e2e_case
from test_reminder_window import ReminderWindowCase
from waiting import wait_until

DUE_KEY = "20240305140709"
DUE_CAPTION = "Mar 5, 2024 2:07:09 pm"


class SmokeTest(ReminderWindowCase):
    def test_start_alert_open_delete_exit(self):
        memvane = self.start_with_reminders([DUE_KEY + "=Call Bob"])
        self.wait_alternating()
        self.memvane.open_reminder_window(DUE_CAPTION)
        window = self.memvane.accessible_window(DUE_CAPTION)
        self.assert_reminder_mode(window)
        self.assertEqual(self.memo_text(window), "Call Bob\n")

        self.click_node(self.button(window, "Delete Reminder"))
        self.wait_hidden()
        wait_until(lambda: self.entries() == [], 20, "the reminder to leave the file")

        memvane.right_click_icon()
        memvane.choose_menu_item("Exit")
        self.assertEqual(memvane.wait_exit(), 0, memvane.log()[-4000:])


if __name__ == "__main__":
    e2e_case.main()
