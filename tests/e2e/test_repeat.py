#!/usr/bin/python3
"""A repeating reminder on a real desktop: filed from a shell with
`memvane --add ... --every week` at a time that has passed, it makes the
running program alert; "Delete Reminder" in its window files the next
weekly occurrence with its rule, and the file still lists as the Windows
version reads it."""

import datetime
import os
import subprocess
import unittest

import e2e_case
from accessibility import find_nodes
from file_watch import READ, WRITTEN
from waiting import wait_until
from windows_profile import read_section

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

FUTURE_LINE = b"20991231120000=far ahead"
MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")


def key_of(moment):
    return moment.strftime("%Y%m%d%H%M%S")


def caption_of(moment):
    """The reminder window's caption for a reminder of this local time:
    "Mar 5, 2024 2:07:09 pm"."""
    hour = moment.hour % 12 or 12
    noon = "pm" if moment.hour >= 12 else "am"
    return (f"{MONTHS[moment.month - 1]} {moment.day}, {moment.year} "
            f"{hour}:{moment.minute:02}:{moment.second:02} {noon}")


def first_weekly_after(start, moment):
    """The first occurrence of a weekly series from `start` later than
    `moment`, both local wall times: the same time of day, whole weeks of
    calendar days on."""
    occurrence = start
    while occurrence <= moment:
        occurrence += datetime.timedelta(weeks=1)
    return occurrence


def passed_start(now):
    """A start 20 days back, so that two occurrences have passed as well
    (a program that was not running for them gives one reminder, the next
    to come). Its time of day is whichever of 10:30:15 and 22:30:15 lies
    farther from the present one: at least six hours from any occurrence,
    the present moment stays between the same two while the test runs, and
    neither time lies in an hour that a change of the clocks skips."""
    day = now.date() - datetime.timedelta(days=20)
    now_minutes = now.hour * 60 + now.minute

    def distance(time):
        apart = abs(time.hour * 60 + time.minute - now_minutes)
        return min(apart, 24 * 60 - apart)
    time = max((datetime.time(10, 30, 15), datetime.time(22, 30, 15)), key=distance)
    return datetime.datetime.combine(day, time)


class WindowsReadingTest(unittest.TestCase):
    """The reading that the end-to-end case checks the file with gives what
    the Windows functions were seen to list for the two sample files."""

    def read(self, name, section):
        with open(os.path.join(DATA, name), "rb") as f:
            return read_section(f.read(), section)

    def test_sample_files_list_as_on_windows(self):
        cases = (
            ("windows-written.ini", "Reminders",
             [(b"20240305140709", b"Call Ann, changed"), (b"20240307120000", b"Caf&#233; \xe9t\xe9"),
              (b"20240306090000", b"Dentist again"), (b"20991231235959", b"")]),
            ("windows-written.ini", "other", [(b"colour", b"blue")]),
            # Blanks trimmed, the comment and the line without "=" skipped,
            # quotes dropped, the repeated key read with the first value.
            ("hand-edited.ini", "Reminders",
             [(b"20240305140709", b"Call Ann&#13;&#10;Room 4 &#38; 5"), (b"# not a comment", b"really"),
              (b"20240306090000", b"Dentist"), (b"20240305140709", b"Call Ann&#13;&#10;Room 4 &#38; 5"),
              (b"20240307120000", b"a=b")]),
            ("hand-edited.ini", "Later", [(b"y", b"2")]),
        )
        for name, section, listed in cases:
            with self.subTest(file=name, section=section):
                self.assertEqual(self.read(name, section), listed)

    def test_only_the_first_section_of_a_name_counts(self):
        self.assertEqual(read_section(b"[Reminders]\r\na=1\r\n[Repeat]\r\na=x\r\n[reminders]\r\nb=2\r\n",
                                      "Reminders"), [(b"a", b"1")])


class RepeatingReminderTest(e2e_case.DesktopTestCase):
    watch_reminder_file = True
    wait_for_tray_icon = True
    # The alert pictures alternate every 500 ms. The pauses between shots
    # vary: a fixed step could keep meeting the same picture.
    icon_shot_pauses = (0.25, 0.1, 0.4, 0.15, 0.3, 0.05, 0.2)

    def file_bytes(self):
        with open(os.path.join(self.folder, "Memvane.ini"), "rb") as f:
            return f.read()

    def shell(self, *arguments):
        done = subprocess.run([self.memvane.path, *arguments], env=self.desktop.env(),
                              capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout, done.stderr

    def button(self, window, name):
        found = find_nodes(window, role="push button", name=name)
        self.assertEqual(len(found), 1, f"button {name!r}")
        return found[0]

    def memo_text(self, window):
        memos = [n for n in find_nodes(window, role="text") if "multi line" in n["states"]]
        self.assertEqual(len(memos), 1)
        return memos[0]["text"]

    def click_node(self, node):
        x, y, w, h = node["extents"]
        self.assertGreater(w * h, 0, f"{node['name']!r} has no extents")
        self.desktop.click(x + w // 2, y + h // 2)

    def test_delete_reminder_files_the_next_weekly_occurrence_with_its_rule(self):
        memvane = self.start_with_reminders([FUTURE_LINE.decode()])
        self.file_watch.wait_for(0, READ, what="the first due check")
        self.desktop.park_pointer()
        still = memvane.icon_picture(label="still")

        start = passed_start(datetime.datetime.now())
        start_key = key_of(start)
        added = self.shell("--add", "Water the plants\nferns too", "--at", start.strftime("%Y-%m-%d %H:%M:%S"),
                           "--every", "week")
        self.assertEqual(added, (0, start_key + "\n", ""))
        text = b"Water the plants&#13;&#10;ferns too"
        self.assertEqual(self.file_bytes(),
                         b"[Reminders]\r\n" + FUTURE_LINE + b"\r\n" + start_key.encode() + b"=" + text + b"\r\n"
                         b"[Repeat]\r\n" + start_key.encode() + b"=FREQ=WEEKLY\r\n")

        # The running program checks at once after a filing from a shell.
        wait_until(lambda: self.desktop.differing_pixels(still, memvane.icon_picture(label="poll")), 15,
                   "the icon to alert after --add --every")
        wait_until(lambda: self.pictures_seen() == 2, 30, "the icon to alternate")

        caption = caption_of(start)
        memvane.open_reminder_window(caption)
        window = memvane.accessible_window(caption)
        self.assertEqual(self.memo_text(window), "Water the plants\nferns too\n")
        delete = self.button(window, "Delete Reminder")
        self.assertIn("enabled", delete["states"])

        mark = self.file_watch.mark()
        pressed = datetime.datetime.now()
        self.click_node(delete)
        wait_until(lambda: memvane.top_level_windows() == [], 20, "the reminder window to hide")
        self.file_watch.wait_for(mark, WRITTEN, READ, what="the quick re-check after Delete Reminder")
        written = datetime.datetime.now()

        # The next occurrence is the first after the present moment: the two
        # passed ones are not filed.
        expected = first_weekly_after(start, pressed)
        self.assertEqual(expected, first_weekly_after(start, written),
                         "an occurrence fell while Delete Reminder was pressed")
        self.assertEqual(expected - start, datetime.timedelta(weeks=3))
        self.assertEqual(expected.time(), start.time())
        next_key = key_of(expected).encode()
        data = self.file_bytes()
        self.assertEqual(data, b"[Reminders]\r\n" + FUTURE_LINE + b"\r\n" + next_key + b"=" + text + b"\r\n"
                               b"[Repeat]\r\n" + next_key + b"=FREQ=WEEKLY\r\n")

        # The Windows version reads section "Reminders" as before: the
        # occurrence is a plain reminder there, and the rules are kept apart.
        self.assertEqual(read_section(data, "Reminders"),
                         [(b"20991231120000", b"far ahead"), (next_key, text)])
        self.assertEqual(read_section(data, "Repeat"), [(next_key, b"FREQ=WEEKLY")])

        # Nothing is due any more: the re-check stops the alert (a regular
        # check may have raised it again while the window was shown).
        wait_until(lambda: self.pictures_seen() == 1, 20, "the icon to stop alternating after Delete Reminder")


if __name__ == "__main__":
    e2e_case.main()
