#!/usr/bin/python3
"""The harness checks itself against bare_tray, a minimal Qt tray program,
so that a failing Memvane test points at Memvane and not at the harness."""

import os
import signal

import desktop
import e2e_case
from waiting import wait_until


class HarnessTest(e2e_case.DesktopTestCase):
    def test_finds_icon_reads_tooltip_and_menu_and_exits_through_it(self):
        program = self.start_program()
        window, (_, _, width, height) = program.wait_tray_icon()
        self.assertGreater(width * height, 0)
        self.assertEqual(program.read_tooltip(), "Bare Tray")

        program.right_click_icon()
        self.assertEqual(program.menu_items(), ["Exit"])
        program.choose_menu_item("Exit")

        self.assertEqual(program.wait_exit(), 0)
        self.assertIsNone(self.desktop.x.attributes(window), "the icon's window outlived the program")

    def test_counts_task_buttons_of_managed_windows_only(self):
        program = self.start_program()
        program.wait_tray_icon()
        self.assertEqual(self.desktop.task_button_pixels(), 0)

        self.desktop.spawn("xmessage", ["xmessage", "-name", "probe", "a normal window"])
        wait_until(lambda: self.desktop.task_button_count() == 1, 20, "one task button")
        self.assertGreater(self.desktop.task_button_pixels(), 500)

    def test_tray_host_restart_brings_the_icon_back(self):
        program = self.start_program()
        first, _ = program.wait_tray_icon()
        self.desktop.stop_tray_host()
        wait_until(lambda: program.tray_icon() is None, 20, "the icon to leave the tray")
        self.desktop.start_tray_host()
        program.wait_tray_icon()
        self.assertTrue(program.running())

    def test_stop_ends_everything_it_started(self):
        session = desktop.Desktop()
        try:
            session.start()
            program = session.start_program(e2e_case.PROGRAM)
            program.wait_tray_icon()
            pids = [process.pid for process in session.processes]
        finally:
            session.stop()
        alive = [pid for pid in pids if os.path.exists(f"/proc/{pid}")]
        self.assertEqual(alive, [])
        self.assertEqual(session.leftover_pids(), [])

    def test_sigterm_reaches_the_program(self):
        program = self.start_program()
        program.wait_tray_icon()
        program.signal(signal.SIGTERM)
        # bare_tray has no handler of its own: the signal itself ends it.
        self.assertEqual(program.wait_exit(), -signal.SIGTERM)


class HarnessLogOffTest(e2e_case.DesktopTestCase):
    session_manager = True

    def test_log_off_through_xsm_ends_a_program_that_accepts_it(self):
        program = self.start_program()
        program.wait_tray_icon()
        self.desktop.log_off()
        self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    e2e_case.main()
