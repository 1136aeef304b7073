#!/usr/bin/python3
"""The harness checks itself against bare_tray, a minimal Qt tray program,
so that a failing Memvane test points at Memvane and not at the harness."""

import ast
import json
import os
import re
import signal
import xml.etree.ElementTree as ElementTree

import desktop
import e2e_case
import wayland_session
from waiting import wait_until

HERE = os.path.dirname(os.path.abspath(__file__))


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


class BusCase(e2e_case.DesktopTestCase):
    """A bus of the desktop may start only the session's own services: one
    that could start the machine's would start, say, an installed
    notification daemon (dunst) in place of a test's stand-in, or where a
    test wants no notification server at all."""

    def bus_call(self, bus, method, *args):
        return self.desktop.run(["gdbus", "call", *bus, "--dest", "org.freedesktop.DBus",
                                 "--object-path", "/org/freedesktop/DBus",
                                 "--method", f"org.freedesktop.DBus.{method}", *args]).stdout

    def activatable_names(self, bus):
        return sorted(ast.literal_eval(self.bus_call(bus, "ListActivatableNames"))[0])

    def assert_own_configuration(self, bus):
        """The bus daemon reads a configuration from the desktop's folder
        whose service folders are all in that folder."""
        pid = int(re.search(r"uint32 (\d+)", self.bus_call(bus, "GetConnectionUnixProcessID", "org.freedesktop.DBus"))[1])
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            argv = f.read().decode().split("\0")
        configs = [arg.split("=", 1)[1] for arg in argv if arg.startswith("--config-file=")]
        self.assertEqual(len(configs), 1, f"the bus reads the machine's configuration: {argv}")
        inside = os.path.join(self.desktop.tmp, "")
        self.assertTrue(configs[0].startswith(inside), configs[0])
        root = ElementTree.parse(configs[0]).getroot()
        self.assertEqual([e.tag for e in root if e.tag in ("standard_session_servicedirs", "include", "includedir")],
                         [], f"{configs[0]} takes in the machine's service folders or configuration")
        folders = [e.text for e in root.iter("servicedir")]
        self.assertNotEqual(folders, [])
        self.assertEqual([folder for folder in folders if not folder.startswith(inside)], [])


class BusTest(BusCase):
    def test_the_session_bus_can_start_no_service(self):
        self.assertEqual(self.activatable_names(["--session"]), ["org.freedesktop.DBus"])
        self.assert_own_configuration(["--session"])

    def test_the_accessibility_bus_can_start_only_the_registry(self):
        bus = ["--address", self.desktop.x.property(self.desktop.x.root, "AT_SPI_BUS").decode()]
        self.assertEqual(self.activatable_names(bus), ["org.a11y.atspi.Registry", "org.freedesktop.DBus"])
        self.assert_own_configuration(bus)
        # The registry it starts is the one programs register with.
        program = self.start_program()
        program.wait_tray_icon()

        def registered():
            result = self.desktop.run(["/usr/bin/python3", os.path.join(HERE, "accessibility.py"), "atspi-dump",
                                       str(program.pid)], check=False, timeout=60)
            return result.returncode == 0 and json.loads(result.stdout)["role"] == "application"
        wait_until(registered, 20, "the program in the AT-SPI registry")


class WaylandBusTest(BusCase):
    desktop_class = wayland_session.WaylandDesktop

    def test_the_session_bus_can_start_no_service(self):
        self.assertEqual(self.activatable_names(["--session"]), ["org.freedesktop.DBus"])
        self.assert_own_configuration(["--session"])


class HarnessLogOffTest(e2e_case.DesktopTestCase):
    session_manager = True

    def test_log_off_through_xsm_ends_a_program_that_accepts_it(self):
        program = self.start_program()
        program.wait_tray_icon()
        self.desktop.log_off()
        self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    e2e_case.main()
