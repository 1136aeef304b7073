#!/usr/bin/python3
"""The program's windows among the desktop's: a paste that offers nothing
after the copying program ended, windows brought back from being minimised
by every way of opening them, error boxes that open above the window that
raised them with the focus, a second start answered while a box is open,
and windows whole on a small or scaled screen."""

import functools
import os
import shutil
import tempfile

import desktop
import e2e_case
from accessibility import find_nodes
from waiting import wait_until

ENTRY_CAPTION = "Memvane v0.2.0"


class WindowCase(e2e_case.DesktopTestCase):
    def start_in_folder(self):
        """Starts Memvane from a folder of its own; returns the Program."""
        self.folder = tempfile.mkdtemp(prefix="app-", dir=self.desktop.tmp)
        self.path = os.path.join(self.folder, os.path.basename(e2e_case.PROGRAM))
        shutil.copy2(e2e_case.PROGRAM, self.path)
        self.memvane = self.desktop.start_program(self.path, copy=False)
        self.memvane.wait_tray_icon()
        return self.memvane

    def wait_active(self, window):
        wait_until(lambda: self.desktop.active_window() == window, 20, f"window {window:#x} to be active")

    def memo(self):
        """The memo's accessible node in the showing reminder window."""
        def find():
            for node in find_nodes(self.memvane.accessible(), role="text"):
                if "multi line" in node["states"] and "showing" in node["states"]:
                    return node
            return None
        return wait_until(find, 20, "the memo")

    def wait_memo_text(self, text):
        def matches():
            self.assertTrue(self.memvane.running(), "Memvane ended")
            return self.memo()["text"] == text
        wait_until(matches, 20, f"the memo to read {text!r}")


class EmptyPasteTest(WindowCase):
    def test_ctrl_v_after_the_copying_program_ended_keeps_the_typed_text(self):
        self.start_in_folder()
        self.memvane.open_reminder_window(ENTRY_CAPTION)
        self.desktop.type_text("Buy milk")
        self.wait_memo_text("Buy milk")

        source = os.path.join(self.desktop.tmp, "copied.txt")
        with open(source, "w") as f:
            f.write("hi\n")
        xclip = self.desktop.spawn("xclip", ["xclip", "-quiet", "-selection", "clipboard", "-i", source])
        wait_until(lambda: self.desktop.x.selection_owner("CLIPBOARD"), 20, "xclip to own the clipboard")
        self.desktop.end_process(xclip)
        wait_until(lambda: not self.desktop.x.selection_owner("CLIPBOARD"), 20, "the clipboard to have no owner")

        self.desktop.key("ctrl+v")
        self.desktop.type_text("!")

        self.wait_memo_text("Buy milk!")

    def test_a_middle_click_with_nothing_selected_keeps_the_typed_text(self):
        self.start_in_folder()
        self.memvane.open_reminder_window(ENTRY_CAPTION)
        self.desktop.type_text("Buy milk")
        self.wait_memo_text("Buy milk")
        self.assertFalse(self.desktop.x.selection_owner("PRIMARY"), "something is selected")

        x, y, w, h = self.memo()["extents"]
        self.desktop.click(x + w // 2, y + h // 2, button=2)
        self.desktop.type_text("!")

        self.wait_memo_text("Buy milk!")


class MinimisedWindowTest(WindowCase):
    """Each way of opening a window brings it back from being minimised,
    in front and with the focus."""

    def minimise(self, window):
        self.desktop.xdotool("windowminimize", window)
        wait_until(lambda: not self.desktop.is_viewable(window), 20, "the window to be minimised")

    def assert_restored(self, window):
        wait_until(lambda: self.desktop.is_viewable(window), 20, "the window to come back")
        self.wait_active(window)
        # The window manager may drop its hidden state a moment after it maps
        # and activates the window.
        wait_until(lambda: "_NET_WM_STATE_HIDDEN" not in self.desktop.net_wm_state(window), 20,
                   "the window manager to drop the hidden state")

    def focus_date_picker(self):
        [picker] = find_nodes(self.memvane.accessible(), name="Reminder date", state="showing")
        x, y, w, h = picker["extents"]
        self.desktop.click(x + w // 2, y + h // 2)
        wait_until(lambda: "focused" not in self.memo()["states"], 20, "the memo to lose the focus")

    def test_open_double_click_and_a_second_start_restore_the_reminder_window(self):
        self.start_in_folder()
        window = self.memvane.open_reminder_window(ENTRY_CAPTION)
        # Announced as a window by its caption.
        self.assertEqual(self.memvane.accessible_window(ENTRY_CAPTION)["role"], "frame")
        ways = {
            "Open": lambda: (self.memvane.right_click_icon(), self.memvane.choose_menu_item("Open")),
            "double-click": self.memvane.double_click_icon,
            "second start": lambda: self.assertEqual(
                self.desktop.start_program(self.path, name="second", copy=False).wait_exit(), 0),
        }
        for way, open_window in ways.items():
            with self.subTest(way=way):
                self.focus_date_picker()
                self.minimise(window)
                open_window()
                self.assert_restored(window)
                # Still the same window, and typing goes into its memo.
                self.assertEqual(self.memvane.top_level_windows(), [(window, ENTRY_CAPTION)])
                wait_until(lambda: "focused" in self.memo()["states"], 20, "the memo to have the focus")

    def test_pending_and_about_restore_their_windows(self):
        self.start_in_folder()
        for item, title in (("Pending", "Pending Reminders"), ("About", "AboutForm")):
            with self.subTest(item=item):
                self.memvane.right_click_icon()
                self.memvane.choose_menu_item(item)
                window = self.memvane.wait_top_level(title)
                # More than once: the window's state is shared with the
                # window manager, and a write at the wrong moment shows only
                # now and then.
                for _ in range(3):
                    self.minimise(window)
                    self.memvane.right_click_icon()
                    self.memvane.choose_menu_item(item)
                    self.assert_restored(window)

    def test_the_windows_ask_for_no_minimise_or_maximise_decoration(self):
        # _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
        functions_flag, decorations_flag = 1, 2
        function_bits = {"minimise": 8, "maximise": 16}
        decoration_bits = {"minimise": 32, "maximise": 64}
        self.start_in_folder()
        windows = {"reminder": self.memvane.open_reminder_window(ENTRY_CAPTION)}
        for item, title in (("Pending", "Pending Reminders"), ("About", "AboutForm")):
            self.memvane.right_click_icon()
            self.memvane.choose_menu_item(item)
            windows[item] = self.memvane.wait_top_level(title)
        for name, window in windows.items():
            with self.subTest(window=name):
                hints = self.desktop.x.property(window, "_MOTIF_WM_HINTS")
                self.assertTrue(hints, "no _MOTIF_WM_HINTS")
                flags, functions, decorations = hints[0], hints[1], hints[2]
                self.assertTrue(flags & decorations_flag, hints)
                for what in ("minimise", "maximise"):
                    self.assertFalse(decorations & decoration_bits[what], f"{what} button: {hints}")
                # The borderless about box has no buttons to offer; the
                # framed windows also name the functions they allow.
                if name != "About":
                    self.assertTrue(flags & functions_flag, hints)
                    for what in ("minimise", "maximise"):
                        self.assertFalse(functions & function_bits[what], f"{what} allowed: {hints}")


class ErrorBoxTest(WindowCase):
    """An error box opens above the reminder window, which stays on top,
    takes the focus and closes with Enter or Escape; the window keeps the
    typed text."""

    def raise_write_error(self):
        self.start_in_folder()
        # A folder in the lock file's place: no change can be made, whoever
        # runs, while the file itself reads as always.
        os.mkdir(os.path.join(self.folder, ".Memvane.ini.lock"))
        window = self.memvane.open_reminder_window(ENTRY_CAPTION)
        self.desktop.type_text("Buy milk")
        self.wait_memo_text("Buy milk")
        add = find_nodes(self.memvane.accessible(), role="push button", name="Add Reminder")
        self.assertEqual(len(add), 1)
        x, y, w, h = add[0]["extents"]
        self.desktop.click(x + w // 2, y + h // 2)
        box = self.memvane.wait_top_level("Memvane")
        return window, box

    def assert_box_above_with_focus(self, window, box):
        self.assertEqual(self.desktop.x.property(box, "WM_TRANSIENT_FOR"), [window])
        self.wait_active(box)
        stacking = list(self.desktop.x.property(self.desktop.x.root, "_NET_CLIENT_LIST_STACKING") or [])
        self.assertGreater(stacking.index(box), stacking.index(window), "the box is below the window")
        texts = [n["name"] for n in find_nodes(self.memvane.accessible(), role="label")]
        self.assertTrue(any(t.startswith("Unable to write to ") for t in texts), texts)

    def close_with(self, key):
        window, box = self.raise_write_error()
        self.assert_box_above_with_focus(window, box)
        self.desktop.key(key)
        wait_until(lambda: not self.desktop.is_viewable(box), 20, f"{key} to close the box")
        self.wait_active(window)
        self.wait_memo_text("Buy milk")

    def test_enter_closes_the_box_above_the_window(self):
        self.close_with("Return")

    def test_escape_closes_the_box_above_the_window(self):
        self.close_with("Escape")


class SecondStartDuringAnErrorBoxTest(WindowCase):
    """While an error box waits for the user, the program still answers a
    second start and --open at once: it opens its window, no second program
    runs on the file, and the fault is not shown in a second box."""

    def boxes(self):
        return [window for window, title in self.memvane.top_level_windows() if title == "Memvane"]

    def test_a_second_start_during_an_error_box_opens_the_window_and_ends(self):
        self.memvane = self.start_with_reminders(["2024130514070X=broken key"])
        box = self.memvane.wait_top_level("Memvane")
        path = os.path.join(self.folder, os.path.basename(e2e_case.PROGRAM))

        second = self.desktop.start_program(path, name="second", copy=False)
        self.assertEqual(second.wait_exit(), 0, second.log())
        self.memvane.wait_top_level(ENTRY_CAPTION)
        self.assertEqual(self.boxes(), [box])

        opened = self.desktop.run([path, "--open"], check=False)
        self.assertEqual(opened.returncode, 0, opened.stderr)
        self.assertEqual(self.boxes(), [box])
        self.assertTrue(self.memvane.running())


class SmallScreenTest(WindowCase):
    """On a 640 x 480 screen, and on it at twice the scale, every window
    shows whole inside the work area, the window manager's frame included."""

    desktop_class = functools.partial(desktop.Desktop, size="640x480")

    def frame(self, window):
        x, y, w, h = self.desktop.x.geometry(window)
        left, right, top, bottom = self.desktop.x.property(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        return x - left, y - top, w + left + right, h + top + bottom

    def inside_work_area(self, window):
        ax, ay, aw, ah = self.desktop.x.property(self.desktop.x.root, "_NET_WORKAREA")[:4]
        x, y, w, h = self.frame(window)
        return ax <= x and ay <= y and x + w <= ax + aw and y + h <= ay + ah

    def assert_every_window_whole(self):
        windows = {"Open": self.memvane.open_reminder_window(ENTRY_CAPTION)}
        for item, title in (("Pending", "Pending Reminders"), ("About", "AboutForm")):
            self.memvane.right_click_icon()
            self.memvane.choose_menu_item(item)
            windows[item] = self.memvane.wait_top_level(title)
        for item, window in windows.items():
            with self.subTest(window=item):
                wait_until(lambda: self.inside_work_area(window), 20,
                           f"the {item} window to lie inside the work area")

    def start_scaled(self, scale):
        self.folder = tempfile.mkdtemp(prefix="app-", dir=self.desktop.tmp)
        path = shutil.copy2(e2e_case.PROGRAM, self.folder)
        self.memvane = self.desktop.start_program(path, copy=False, extra_env={"QT_SCALE_FACTOR": scale})
        self.memvane.wait_tray_icon()

    def test_every_window_shows_whole_on_a_small_screen(self):
        self.start_scaled("1")
        self.assert_every_window_whole()

    def test_every_window_shows_whole_at_twice_the_scale(self):
        self.start_scaled("2")
        self.assert_every_window_whole()


if __name__ == "__main__":
    e2e_case.main()
