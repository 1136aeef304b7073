#!/usr/bin/python3
"""Memvane on a real desktop: start-up, the tray icon and its menu, the
windows it opens, and every way it ends."""

import shutil
import signal
import subprocess
import tempfile

import e2e_case
from accessibility import find_nodes
from program import Program
from waiting import stays_true, wait_until

REMINDER_CAPTION = "Memvane v0.2.0"
PENDING_CAPTION = "Pending Reminders"
MENU = ["Open", "Pending", "-", "About", "Exit"]


class MemvaneCase(e2e_case.DesktopTestCase):
    def start_memvane(self):
        self.memvane = self.start_program()
        self.icon, _ = self.memvane.wait_tray_icon()
        return self.memvane

    def choose(self, item):
        self.memvane.right_click_icon()
        self.memvane.choose_menu_item(item)

    def assert_no_task_button(self):
        # The window manager may take a moment to hand a new window to the
        # panel: a task button that shows up late must be caught too.
        self.assertTrue(stays_true(lambda: self.desktop.task_button_count() == 0, 1.5),
                        "a window of the program has a task button")

    def assert_icon_gone(self):
        self.assertIsNone(self.desktop.x.attributes(self.icon), "the tray icon outlived the program")


class StartAndMenuTest(MemvaneCase):
    def test_starts_as_tray_icon_only_and_creates_no_file(self):
        memvane = self.start_memvane()
        self.assertEqual(memvane.read_tooltip(), "Memvane")
        # The first due check runs about a second after start; it reads, and
        # a missing file must stay missing.
        self.assertTrue(stays_true(lambda: memvane.top_level_windows() == [], 2.5), memvane.top_level_windows())
        self.assertEqual(memvane.popups(), [])
        self.assertEqual(self.desktop.task_button_count(), 0)
        self.assertEqual(memvane.files(), [])
        self.assertTrue(memvane.running())

    def test_right_press_opens_the_menu_with_its_five_entries_in_order(self):
        memvane = self.start_memvane()
        memvane.right_click_icon()
        self.assertEqual(memvane.menu_items(), MENU)
        self.desktop.key("Escape")
        wait_until(lambda: memvane.popups() == [], 10, "the menu to close")
        self.assertEqual(memvane.top_level_windows(), [])

    def test_double_click_opens_the_reminder_window(self):
        memvane = self.start_memvane()
        window = self.memvane.open_reminder_window(REMINDER_CAPTION)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.desktop.net_wm_state(window))
        tree = memvane.accessible()
        self.assertTrue(find_nodes(tree, name=REMINDER_CAPTION, state="showing"),
                        "the reminder window is not in the accessibility tree")
        self.assertEqual([title for _, title in memvane.top_level_windows()], [REMINDER_CAPTION])
        self.assert_no_task_button()

    def test_the_reminder_window_carries_the_bell_as_its_icon(self):
        self.start_memvane()
        window = self.memvane.open_reminder_window(REMINDER_CAPTION)
        # _NET_WM_ICON: width, height and that many ARGB pixels, for each size.
        data = wait_until(lambda: self.desktop.x.property(window, "_NET_WM_ICON"), 20,
                          "an icon on the reminder window")
        pictures = {}
        while len(data) >= 2:
            width, height = data[0], data[1]
            pictures[(width, height)] = data[2:2 + width * height]
            data = data[2 + width * height:]
        # Qt's stock picture comes at 48 x 48 only; the bell was drawn for 16 x 16.
        self.assertIn((16, 16), set(pictures), "the window shows another picture than the bell")
        # The bell's picture at 16 x 16: mostly transparent around an opaque bell.
        opaque = sum(1 for pixel in pictures[(16, 16)] if (pixel >> 24) & 0xFF == 0xFF)
        self.assertTrue(20 < opaque < 16 * 16, f"{opaque} opaque pixels")

    def test_single_left_click_does_nothing(self):
        memvane = self.start_memvane()
        self.desktop.click(*memvane.icon_centre(), button=1)
        self.assertTrue(stays_true(lambda: memvane.top_level_windows() == [] and memvane.popups() == [], 1.5))

    def test_pending_and_about_show_their_windows(self):
        memvane = self.start_memvane()
        self.choose("Pending")
        pending = memvane.wait_top_level(PENDING_CAPTION)
        self.assert_no_task_button()

        self.choose("About")
        about = wait_until(lambda: [w for w, _ in memvane.top_level_windows() if w != pending], 20,
                           "the about window")[0]
        _, _, width, height = self.desktop.stable_geometry(about)
        self.assertEqual((width, height), (130, 59))
        self.assertTrue(self.desktop.is_viewable(pending))
        self.assert_no_task_button()

    def test_no_window_ever_gets_a_task_button(self):
        memvane = self.start_memvane()
        # Each window is shown, closed by the window manager, and shown again:
        # Qt creates a new native window after the window manager closed one.
        openers = [(REMINDER_CAPTION, lambda: memvane.open_reminder_window(REMINDER_CAPTION)),
                   (PENDING_CAPTION, lambda: (self.choose("Pending"), memvane.wait_top_level(PENDING_CAPTION))[1])]
        for caption, opener in openers:
            with self.subTest(caption):
                for _ in range(2):
                    window = opener()
                    self.assert_no_task_button()
                    self.desktop.close_window(window, through_wm=True)
                    wait_until(lambda: not self.desktop.is_viewable(window), 20, f"{caption} to close")
        self.assertTrue(memvane.running())


class EndingTest(MemvaneCase):
    def test_close_request_hides_the_visible_reminder_window_and_the_program_runs_on(self):
        memvane = self.start_memvane()
        window = self.memvane.open_reminder_window(REMINDER_CAPTION)
        self.desktop.close_window(window, through_wm=True)
        wait_until(lambda: memvane.top_level_windows() == [], 20, "the reminder window to hide")
        self.assertTrue(stays_true(memvane.running, 1.5), "the program ended on a close request")
        self.assertIsNotNone(memvane.tray_icon())
        self.memvane.open_reminder_window(REMINDER_CAPTION)

    def test_exit_ends_the_process_and_removes_the_icon_even_with_a_window_open(self):
        memvane = self.start_memvane()
        self.memvane.open_reminder_window(REMINDER_CAPTION)
        self.choose("Exit")
        self.assertEqual(memvane.wait_exit(), 0)
        self.assert_icon_gone()
        self.assertEqual(memvane.files(), [])

    def test_close_request_to_the_hidden_main_window_ends_the_program(self):
        memvane = self.start_memvane()
        # Never shown, yet its window exists, made before the tray icon's.
        hidden = memvane.hidden_window(REMINDER_CAPTION)
        self.assertIsNotNone(hidden, "the reminder window has no native window before it is shown")
        self.assertLess(hidden, self.icon, "the reminder window is not the program's first window")
        self.desktop.close_window(hidden)
        self.assertEqual(memvane.wait_exit(), 0)
        self.assert_icon_gone()

    def test_close_request_after_showing_and_hiding_ends_the_program(self):
        memvane = self.start_memvane()
        window = self.memvane.open_reminder_window(REMINDER_CAPTION)
        self.desktop.close_window(window, through_wm=True)
        hidden = wait_until(lambda: memvane.hidden_window(REMINDER_CAPTION), 20, "the reminder window to hide")
        self.desktop.close_window(hidden)
        self.assertEqual(memvane.wait_exit(), 0)
        self.assert_icon_gone()

    def test_termination_signals_end_it_like_exit(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(sig.name):
                memvane = self.start_memvane()
                memvane.signal(sig)
                self.assertEqual(memvane.wait_exit(), 0)
                self.assert_icon_gone()

    def test_restarted_tray_host_gets_the_icon_back(self):
        memvane = self.start_memvane()
        self.desktop.stop_tray_host()
        wait_until(lambda: memvane.tray_icon() is None, 20, "the icon to leave the tray")
        self.desktop.start_tray_host()
        memvane.wait_tray_icon()
        self.assertEqual(memvane.read_tooltip(), "Memvane")
        self.assertTrue(memvane.running())


class StartFailureTest(MemvaneCase):
    """A start that cannot succeed ends with a message and a status, never
    with an abort."""

    def start_through_shell(self, name, line, wrapper=()):
        """Starts a copy of the program with `sh -c line`, in which "$0" is
        the program's path, behind the wrapper command."""
        folder = tempfile.mkdtemp(prefix="app-", dir=self.desktop.tmp)
        path = shutil.copy2(e2e_case.PROGRAM, folder)
        process = self.desktop.spawn(name, [*wrapper, "sh", "-c", line, path],
                                     env=self.desktop.env(QT_QPA_PLATFORM="xcb"), cwd=folder)
        return Program(self.desktop, process, folder, path)

    def assert_ended_with_message(self, memvane, message):
        status = memvane.wait_exit()
        log = memvane.log()
        # A negative status is a signal: SIGABRT for an uncaught exception.
        self.assertGreater(status, 0, f"status {status}; log:\n{log}")
        self.assertIn(message, log)
        self.assertNotIn("terminate called", log)
        self.assertEqual(memvane.files(), [])

    def test_too_few_open_files_end_the_start_with_a_message(self):
        cases = [
            # The dynamic loader cannot open the libraries and says so.
            (3, "error while loading shared libraries"),
            # Qt and GLib would abort here; the program checks first.
            (5, "memvane: at most 5 files may be open at once (ulimit -n)"),
            (8, "memvane: at most 8 files may be open at once (ulimit -n)"),
            (16, "memvane: at most 16 files may be open at once (ulimit -n)"),
        ]
        for limit, message in cases:
            with self.subTest(limit=limit):
                memvane = self.start_through_shell(f"memvane-n{limit}", f'ulimit -n {limit} && exec "$0"')
                self.assert_ended_with_message(memvane, message)

    def test_without_proc_the_start_ends_with_a_message(self):
        # A private mount namespace with an empty /proc: /proc/self/exe,
        # which tells the program where it and its reminder file lie, is
        # gone.
        if subprocess.run(["unshare", "-rm", "true"], capture_output=True).returncode != 0:
            self.skipTest("no user and mount namespaces here")
        memvane = self.start_through_shell(
            "memvane-no-proc", 'mount -t tmpfs none /proc && exec "$0"', wrapper=["unshare", "-rm"])
        self.assert_ended_with_message(
            memvane, "memvane: filesystem error: cannot find the program's own file")
        self.assertIn("/proc/self/exe", memvane.log())


class LogOffTest(MemvaneCase):
    session_manager = True

    def test_log_off_is_accepted_while_the_reminder_window_is_hidden(self):
        memvane = self.start_memvane()
        self.desktop.log_off()
        self.assertEqual(memvane.wait_exit(), 0)
        self.assert_icon_gone()

    def test_log_off_is_refused_while_the_reminder_window_is_visible_then_accepted(self):
        memvane = self.start_memvane()
        self.memvane.open_reminder_window(REMINDER_CAPTION)
        self.desktop.log_off("first")
        wait_until(lambda: memvane.top_level_windows() == [], 20, "the reminder window to hide")
        self.assertTrue(stays_true(memvane.running, 2), "the program ended although it refused")
        self.assertTrue(self.desktop.xsm.running(), "the session ended although the program refused")

        self.desktop.dismiss_xsm_dialogs()
        self.desktop.log_off("second")
        self.assertEqual(memvane.wait_exit(), 0)


if __name__ == "__main__":
    e2e_case.main()
