"""The program under test, running on a Desktop: its process, its windows,
its tray icon, menu and tooltip."""

import os

from accessibility import find_nodes
from waiting import wait_until
from x11 import DesktopError


class Program:
    """The program under test, running on a Desktop."""

    def __init__(self, desktop, process, folder, path):
        self.desktop, self.process, self.folder, self.path = desktop, process, folder, path

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.running()

    def wait_exit(self, timeout=20):
        """Waits for the process to end; returns its exit status."""
        wait_until(lambda: not self.running(), timeout, f"{self.process.name} to end")
        return self.process.popen.returncode

    def signal(self, sig):
        os.kill(self.pid, sig)

    def log(self):
        return self.process.log()

    def files(self):
        """Names in the program's folder besides the executable."""
        return sorted(set(os.listdir(self.folder)) - {os.path.basename(self.path)})

    # ---- its windows

    def windows(self, viewable=None):
        return self.desktop.find_windows(pid=self.pid, viewable=viewable)

    def top_level_windows(self):
        """Visible windows that the window manager manages: [(id, title)]."""
        clients = self.desktop.client_list()
        return [(w, self.desktop.window_name(w)) for w in self.windows(viewable=True) if w in clients]

    def wait_top_level(self, title, timeout=30):
        """Waits for a managed, visible window of the program with exactly this
        title; returns its id."""
        def find():
            for window, name in self.top_level_windows():
                if name == title:
                    return window
            return None
        return wait_until(find, timeout, f"a visible window titled {title!r}")

    def popups(self):
        """Visible override-redirect windows (menus, tooltips) of the program."""
        found = []
        for window in self.windows(viewable=True):
            attrs = self.desktop.x.attributes(window)
            tree = self.desktop.x.query_tree(window)
            if attrs and attrs.override_redirect and tree and tree[0] == self.desktop.x.root:
                found.append(window)
        return found

    def tray_icon(self):
        """The embedded tray icon's window: the program's window whose parent
        is not the root (the tray took it in) and which the window manager
        does not manage; None when there is none."""
        clients = self.desktop.client_list()
        for window in self.windows(viewable=True):
            tree = self.desktop.x.query_tree(window)
            if tree and tree[0] != self.desktop.x.root and window not in clients:
                return window
        return None

    def wait_tray_icon(self, timeout=30):
        """Waits for the tray icon; returns (window, (x, y, w, h))."""
        window = wait_until(self.tray_icon, timeout, "the tray icon")
        return window, self.desktop.stable_geometry(window)

    def icon_centre(self, timeout=30):
        _, (x, y, w, h) = self.wait_tray_icon(timeout)
        return x + w // 2, y + h // 2

    def right_click_icon(self):
        self.desktop.click(*self.icon_centre(), button=3)

    def double_click_icon(self):
        self.desktop.click(*self.icon_centre(), button=1, repeat=2, delay_ms=80)

    def icon_picture(self, label="icon"):
        """A PNG of the tray icon as shown now."""
        _, rect = self.wait_tray_icon()
        return self.desktop.grab(rect, label=label)

    def read_tooltip(self, timeout=20):
        """Hovers over the icon, waits for the tooltip and reads it by OCR.
        Qt reads the tooltip text at each hover, so the pointer is parked
        first."""
        self.desktop.park_pointer()
        before = set(self.popups())
        self.desktop.move_pointer(*self.icon_centre())
        tip = wait_until(lambda: [w for w in self.popups() if w not in before], timeout, "the tooltip")[0]
        rect = self.desktop.stable_geometry(tip)
        # Mapped is not yet painted: wait for text (more than one colour) in
        # two grabs that agree.
        previous = [None]

        def painted():
            shot = self.desktop.grab(rect, label="tooltip")
            same = previous[0] is not None and self.desktop.differing_pixels(previous[0], shot) == 0
            previous[0] = shot
            return shot if same and self.desktop.colour_count(shot) > 1 else None
        image = wait_until(painted, timeout, "the tooltip to be painted", interval=0)
        self.desktop.park_pointer()
        return self.desktop.ocr(image, trim_border=1)

    def wait_menu(self, timeout=20):
        """Waits for a visible popup menu of the program; returns its window."""
        return wait_until(lambda: self.popups(), timeout, "the tray menu")[0]

    def accessible(self, timeout=20):
        return self.desktop.accessible_tree(self.pid, timeout)

    def accessible_window(self, caption, timeout=20):
        """The accessible node of the program's showing window with this
        caption; waits for it. Two such windows fail the test."""
        def find():
            nodes = find_nodes(self.accessible(), name=caption, state="showing")
            if len(nodes) > 1:
                raise AssertionError(f"{len(nodes)} showing windows are named {caption!r}")
            return nodes[0] if nodes else None
        return wait_until(find, timeout, f"the accessible window {caption!r}")

    def open_reminder_window(self, caption, timeout=30):
        """Opens the reminder window with a double click on the tray icon, as
        a user does, and waits until it is shown with this caption and is
        the active window (typed keys go to it); returns its id."""
        self.double_click_icon()
        window = self.wait_top_level(caption, timeout)
        wait_until(lambda: self.desktop.active_window() == window, 20, f"window {window:#x} to be active")
        return window

    def menu_rows(self, timeout=20):
        """Rows of the open popup menu, top to bottom, read by OCR:
        [(text, (x, y))] with the screen centre of each row's text, and
        ("-", None) where a separator line stands between two rows. Qt keeps
        popup menus out of the accessibility tree, so they are read off the
        screen."""
        desktop = self.desktop
        menu = self.wait_menu(timeout)
        rect = desktop.stable_geometry(menu)

        def read():
            image = desktop.grab(rect, label="menu")
            lines = {}
            for word, line, box in desktop.ocr_words(image, origin=rect[:2]):
                lines.setdefault(line, []).append((box, word))
            boxes = []
            for words in lines.values():
                box = (min(b[0] for b, _ in words), min(b[1] for b, _ in words),
                       max(b[2] for b, _ in words), max(b[3] for b, _ in words))
                boxes.append((box, " ".join(w for _, w in sorted(words))))
            return (image, sorted(boxes, key=lambda item: item[0][1])) if boxes else None
        image, boxes = wait_until(read, timeout, "text in the menu", interval=0.3)
        shades = desktop.row_brightness(image)
        background = sorted(shades)[len(shades) // 2]
        rows = []
        for i, (box, text) in enumerate(boxes):
            if i:
                above = boxes[i - 1][0][3] - rect[1] + 1
                below = box[1] - rect[1] - 1
                if any(shades[y] < background - 10 for y in range(max(above, 0), min(below, len(shades)))):
                    rows.append(("-", None))
            rows.append((text, ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)))
        return rows

    def menu_items(self, timeout=20):
        """Texts of the open menu's rows in order, "-" for a separator."""
        return [text for text, _ in self.menu_rows(timeout)]

    def choose_menu_item(self, text, timeout=20):
        """Clicks the row of the open menu that reads `text`."""
        for row, centre in self.menu_rows(timeout):
            if row == text:
                self.desktop.click(*centre)
                return
        raise DesktopError(f"no menu row reads {text!r}")

    def hidden_window(self, title):
        """A window of the program with this title that exists but is not
        mapped (created, or shown once and hidden)."""
        for window in self.windows(viewable=False):
            if self.desktop.window_name(window) == title:
                return window
        return None
