#!/usr/bin/python3
"""The road of one reminder through the real reminder window: typed and
filed with "Add Reminder", shown when due, deleted or filed again, and kept
when the window is closed while it is shown; reminders not yet due opened
from the pending window, filed again or deleted."""

import time

import e2e_case
from accessibility import find_nodes, walk
from file_watch import READ, WRITTEN
from waiting import stays_true, wait_until

ENTRY_CAPTION = "Memvane v0.2.0"
DUE_KEY = "20240305140709"
DUE_CAPTION = "Mar 5, 2024 2:07:09 pm"
FUTURE_LINE = "20991231120000=far ahead"
# The alert pictures alternate every 500 ms. The pauses between shots vary:
# a fixed step could keep meeting the same picture.
SHOT_PAUSES = (0.25, 0.1, 0.4, 0.15, 0.3, 0.05, 0.2)
# A regular due check runs this long after the end of the run before it, or
# after the quick re-check that a start or a close request schedules. It
# finds a shown reminder still due and raises the alert again.
REGULAR_CHECK_INTERVAL = 30.0


class ReminderWindowCase(e2e_case.DesktopTestCase):
    watch_reminder_file = True
    wait_for_tray_icon = True
    icon_shot_pauses = SHOT_PAUSES

    # ---- the icon

    def wait_alternating(self):
        wait_until(lambda: self.pictures_seen() == 2, 30, "the icon to alternate")

    # ---- the window, read over AT-SPI

    def button(self, window, name):
        found = find_nodes(window, role="push button", name=name)
        self.assertEqual(len(found), 1, f"button {name!r}")
        return found[0]

    def memo_text(self, window):
        texts = [n for n in find_nodes(window, role="text") if "multi line" in n["states"]]
        self.assertEqual(len(texts), 1, [(n["role"], n["name"], n["states"]) for n in walk(window)])
        return texts[0]["text"]

    def assert_reminder_mode(self, window):
        self.assertIn("enabled", self.button(window, "Delete Reminder")["states"])
        self.assertIn("enabled", self.button(window, "Remind Me Later")["states"])
        self.assertNotIn("enabled", self.button(window, "Add Reminder")["states"])

    def click_node(self, node):
        x, y, w, h = node["extents"]
        self.assertGreater(w * h, 0, f"{node['name']!r} has no extents")
        self.desktop.click(x + w // 2, y + h // 2)

    def wait_hidden(self):
        wait_until(lambda: self.memvane.top_level_windows() == [], 20, "the reminder window to hide")


class AddReminderTest(ReminderWindowCase):
    def test_typed_text_is_filed_under_the_picker_key_as_the_last_line(self):
        self.start_with_reminders([FUTURE_LINE])
        before = time.time()
        self.memvane.open_reminder_window(ENTRY_CAPTION)
        after = time.time()
        window = self.memvane.accessible_window(ENTRY_CAPTION)
        self.assertIn("enabled", self.button(window, "Add Reminder")["states"])
        self.assertNotIn("enabled", self.button(window, "Delete Reminder")["states"])

        # The memo has the focus when the window opens.
        self.desktop.type_text("Call Bob")
        self.desktop.key("Return")
        self.desktop.type_text("about the budget ")
        # Date: one day on. Time: 09:30 PM, typed over the hour and minutes.
        self.desktop.key("Tab", "Up", "Tab")
        self.desktop.type_text("0930")
        self.desktop.key("Up", "Tab", "space")

        self.wait_hidden()
        entries = self.entries()
        self.assertEqual(len(entries), 2, entries)
        self.assertEqual(entries[0], FUTURE_LINE)
        key, text = entries[1].split("=", 1)
        self.assertEqual(text, "Call Bob&#13;&#10;about the budget")
        # The seconds are those of the moment the window was opened.
        tomorrow = time.localtime(before + 86400)
        self.assertEqual(key[:12], time.strftime("%Y%m%d", tomorrow) + "2130")
        seconds = {time.localtime(t).tm_sec for t in range(int(before), int(after) + 1)}
        self.assertIn(int(key[12:]), seconds)

        # Opened again, the window is empty and in entry mode.
        self.memvane.open_reminder_window(ENTRY_CAPTION)
        window = self.memvane.accessible_window(ENTRY_CAPTION)
        self.assertEqual(self.memo_text(window), "")


class DueReminderTest(ReminderWindowCase):
    def open_due_reminder(self):
        self.wait_alternating()
        self.memvane.open_reminder_window(DUE_CAPTION)
        window = self.memvane.accessible_window(DUE_CAPTION)
        self.assert_reminder_mode(window)
        return window

    def open_due_reminder_held_still(self):
        """Opens the due reminder and checks that showing it holds the
        alert still, with shots that end before the next regular due check
        can come. When they end later, the window is closed, which schedules
        a quick re-check and so starts the schedule afresh, and opened
        again."""
        for _ in range(5):
            self.wait_alternating()
            window_id = self.memvane.open_reminder_window(DUE_CAPTION)
            pictures = self.pictures_seen()
            if time.monotonic() < self.schedule_start + REGULAR_CHECK_INTERVAL:
                self.assertEqual(pictures, 1, "the icon still alternates")
                return
            self.schedule_start = time.monotonic()
            mark = self.file_watch.mark()
            self.desktop.close_window(window_id, through_wm=True)
            self.wait_hidden()
            self.file_watch.wait_for(mark, READ, what="the quick re-check after the close request")
        self.fail("opening the window and the shots took longer than a due check's interval each time")

    def test_shown_when_due_then_deleted(self):
        self.start_with_reminders([FUTURE_LINE, DUE_KEY + "=Call Bob&#13;&#10;re: budget"])
        self.open_due_reminder_held_still()
        window = self.memvane.accessible_window(DUE_CAPTION)
        self.assert_reminder_mode(window)
        self.assertEqual(self.memo_text(window), "Call Bob\nre: budget\n")
        pickers = [n["text"] for n in find_nodes(window, role="spin button")]
        self.assertEqual(pickers, ["Tuesday, 5 March 2024", "02:07 PM"])

        mark = self.file_watch.mark()
        self.click_node(self.button(window, "Delete Reminder"))

        self.wait_hidden()
        # A due check after the Delete reads the file the Delete wrote.
        self.file_watch.wait_for(mark, WRITTEN, READ, what="the quick re-check after Delete")
        self.assertEqual(self.entries(), [FUTURE_LINE])
        self.assertEqual(self.pictures_seen(), 1, "the icon alternates after Delete")
        self.assertEqual(self.memvane.read_tooltip(), "Memvane")

    def test_remind_me_later_files_it_again_as_the_last_line(self):
        self.start_with_reminders([DUE_KEY + "=Call Bob", FUTURE_LINE])
        window = self.open_due_reminder()
        # From the memo to the time picker; 09:30 PM; the seconds stay.
        self.click_node(find_nodes(window, role="text")[0])
        self.desktop.key("Tab", "Tab")
        self.desktop.type_text("0930")
        self.desktop.key("Up")
        self.click_node(self.button(window, "Remind Me Later"))

        self.wait_hidden()
        self.assertEqual(self.entries(), [FUTURE_LINE, "20240305213009=Call Bob"])
        # Still past due: the quick re-check raises the alert again.
        self.wait_alternating()

    def test_close_request_hides_the_window_and_keeps_the_reminder_shown(self):
        self.start_with_reminders([DUE_KEY + "=Call Bob"])
        self.open_due_reminder()
        window_id = self.memvane.wait_top_level(DUE_CAPTION)
        self.desktop.close_window(window_id, through_wm=True)

        self.wait_hidden()
        self.assertTrue(stays_true(self.memvane.running, 1.0), "the program ended")
        self.assertEqual(self.entries(), [DUE_KEY + "=Call Bob"])
        # The reminder is still due: the alert returns, and Open shows it
        # again in reminder mode.
        self.wait_alternating()
        self.memvane.open_reminder_window(DUE_CAPTION)
        window = self.memvane.accessible_window(DUE_CAPTION)
        self.assert_reminder_mode(window)
        self.assertEqual(self.memo_text(window), "Call Bob\n")


class OpenFromPendingTest(ReminderWindowCase):
    """Reminders not yet due, changed and cancelled from the pending
    window: a double-click on a row opens its reminder in the reminder
    window."""

    PENDING_CAPTION = "Pending Reminders"

    def show_pending(self):
        self.memvane.right_click_icon()
        self.memvane.choose_menu_item("Pending")
        self.memvane.wait_top_level(self.PENDING_CAPTION)

    def pending_cells(self, expected):
        """Waits until the shown pending window lists exactly these cell
        texts, row by row; returns their nodes."""
        def cells():
            window = self.memvane.accessible_window(self.PENDING_CAPTION)
            found = [n for n in walk(window) if n["role"] == "table cell"]
            return found if [n["name"] for n in found] == expected else None
        return wait_until(cells, 20, f"the pending window to list {expected}", interval=0.5)

    def open_row(self, cells, text, caption):
        """Double-clicks the row whose reminder reads `text`; returns the
        reminder window that shows it."""
        cell = next(n for n in cells if n["name"] == text)
        x, y, w, h = cell["extents"]
        self.assertGreater(w * h, 0, f"the cell {text!r} has no extents")
        self.desktop.click(x + w // 2, y + h // 2, repeat=2)
        window_id = self.memvane.wait_top_level(caption)
        # Keys typed next go to it.
        wait_until(lambda: self.desktop.active_window() == window_id, 20, "the reminder window to be active")
        window = self.memvane.accessible_window(caption)
        self.assert_reminder_mode(window)
        self.assertEqual(self.memo_text(window), text + "\n")
        wait_until(lambda: self.PENDING_CAPTION not in [t for _, t in self.memvane.top_level_windows()],
                   20, "the pending window to hide")
        return window

    def test_one_redated_and_another_deleted(self):
        first = "20990101090000=First"
        middle = "20990105090000=Middle"
        last = "20990109090000=Last"
        self.start_with_reminders([first, middle, last])
        self.file_watch.wait_for(0, READ, what="the first due check")

        self.show_pending()
        cells = self.pending_cells(["2099-01-01 09:00:00 am", "First", "2099-01-05 09:00:00 am", "Middle",
                                    "2099-01-09 09:00:00 am", "Last"])
        window = self.open_row(cells, "Middle", "Jan 5, 2099 9:00:00 am")
        pickers = [n["text"] for n in find_nodes(window, role="spin button")]
        self.assertEqual(pickers, ["Monday, 5 January 2099", "09:00 AM"])
        # The memo has the focus: a new text, then the date one day on.
        self.desktop.key("ctrl+a")
        self.desktop.type_text("Middle moved")
        self.desktop.key("Tab", "Up")
        mark = self.file_watch.mark()
        self.click_node(self.button(window, "Remind Me Later"))
        self.wait_hidden()
        self.assertEqual(self.entries(), [first, last, "20990106090000=Middle moved"])
        # The hidden pending window takes the lines of the re-check that
        # follows.
        self.file_watch.wait_for(mark, WRITTEN, READ, what="the quick re-check after Remind Me Later")

        self.show_pending()
        cells = self.pending_cells(["2099-01-01 09:00:00 am", "First", "2099-01-06 09:00:00 am",
                                    "Middle moved", "2099-01-09 09:00:00 am", "Last"])
        window = self.open_row(cells, "Last", "Jan 9, 2099 9:00:00 am")
        mark = self.file_watch.mark()
        self.click_node(self.button(window, "Delete Reminder"))
        self.wait_hidden()
        self.assertEqual(self.entries(), [first, "20990106090000=Middle moved"])
        self.file_watch.wait_for(mark, WRITTEN, READ, what="the quick re-check after Delete")

        self.show_pending()
        self.pending_cells(["2099-01-01 09:00:00 am", "First", "2099-01-06 09:00:00 am", "Middle moved"])


if __name__ == "__main__":
    e2e_case.main()
