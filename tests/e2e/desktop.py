"""A private X desktop for end-to-end tests of a tray program.

Desktop starts Xvfb, a private D-Bus session bus (no StatusNotifierWatcher on
it, so Qt embeds its tray icon over XEmbed), the AT-SPI bus, openbox and a
tint2 panel (taskbar plus notification area), optionally the session manager
xsm, and then the program under test. Both buses read configurations of the
harness's own (buses.py), so that they start none of the services installed
on the machine. Every process it starts is recorded and ended by its pid in
stop(); nothing of the developer's session (DISPLAY,
DBUS_SESSION_BUS_ADDRESS, SESSION_MANAGER, HOME) reaches it.

Its parts by job: x11.py talks to the X server, processes.py starts and
ends processes, screen.py reads the screen (screenshots, OCR), program.py
drives the program under test, accessibility.py reads its accessibility tree
and waiting.py waits on conditions.

Run with Debian's /usr/bin/python3: pyatspi lives there.
"""

import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

import buses
from processes import ProcessStarter
from program import Program
from screen import ScreenReader
from waiting import TIME_SCALE, wait_until
from x11 import IS_VIEWABLE, DesktopError, Xlib

HERE = os.path.dirname(os.path.abspath(__file__))
TINT2RC = os.path.join(HERE, "tint2rc")

# The colour tint2 paints every task button with (see tint2rc).
TASK_BUTTON_COLOUR = "#12EF34"
PANEL_COLOUR = "#303030"

# Environment passed through to everything the desktop starts.
_PASSED_THROUGH = ("PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TZ")


def as_user(uid, argv):
    """argv run as the user and group `uid`, with no supplementary groups."""
    return ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", *argv]


class Desktop(ProcessStarter, ScreenReader):
    """A private X session. Use as a context manager, or call start() and,
    in a finally, stop()."""

    def __init__(self, artifacts_dir=None, session_manager=False, size="1024x768"):
        self.tmp = tempfile.mkdtemp(prefix="memvane-e2e-")
        self.home = os.path.join(self.tmp, "home")
        self.runtime_dir = os.path.join(self.tmp, "run")
        self.logs = os.path.join(self.tmp, "logs")
        for d in (self.home, self.runtime_dir, self.logs):
            os.makedirs(d, mode=0o700)
        self.artifacts_dir = artifacts_dir or os.getcwd()
        self.session_manager = session_manager
        self.size = size
        self.marker = uuid.uuid4().hex
        self.processes = []
        self.display = None
        self.bus_address = None
        self.a11y_bus_address = None
        self.sm_address = None
        self.x = None
        self.tint2 = None
        self.xsm = None
        self._shot = 0

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    # ---- environment and processes

    def env(self, **extra):
        """Environment for a process on this desktop, built from nothing."""
        env = {k: os.environ[k] for k in _PASSED_THROUGH if k in os.environ}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime_dir,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   LANG="C.UTF-8", MEMVANE_E2E_SESSION=self.marker,
                   NO_AT_BRIDGE="0",
                   # The reminder sound reaches no sound server of the
                   # machine's, and PulseAudio starts none for it: a server
                   # named outright is never spawned.
                   PULSE_SERVER="unix:" + os.path.join(self.runtime_dir, "no-sound-server"))
        if self.display:
            env["DISPLAY"] = self.display
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        env.update({k: str(v) for k, v in extra.items()})
        return env


    # ---- session

    def start(self):
        width, height = self.size.split("x")
        _, number = self._spawn_reporting(
            "xvfb", lambda fd: ["Xvfb", "-displayfd", str(fd), "-screen", "0", f"{width}x{height}x24",
                                "-nolisten", "tcp", "+extension", "XTEST", "-noreset"],
            "display number from Xvfb")
        self.display = f":{number}"
        self.x = wait_until(lambda: self._try_open_display(), 20, "the X display to accept connections")
        self.start_session_bus()
        self._start_accessibility_bus()
        self.spawn("openbox", ["openbox", "--sm-disable"])
        wait_until(lambda: self.x.property(self.x.root, "_NET_SUPPORTING_WM_CHECK"), 20, "openbox")
        self.start_tray_host()
        if self.session_manager:
            self._start_xsm()

    def start_bus(self, name, bus_type, listen=None, services=(), env=None, folder=None, uid=None):
        """Starts a dbus-daemon on a configuration of this session's own
        (buses.py): its only service folder is in self.tmp (or `folder`) and
        holds only `services`, so nothing installed on the machine is
        started on it. It listens in the runtime folder unless `listen` says
        where. With a uid, the bus runs as that user, who alone may connect.
        Returns its address."""
        folder = folder or os.path.join(self.tmp, name)
        config = buses.prepare_bus(folder, bus_type, listen or f"unix:dir={self.runtime_dir}", services)
        argv = lambda fd: buses.daemon_argv(config, fd)
        if uid is not None:
            for path in (folder, *(os.path.join(folder, f) for f in os.listdir(folder))):
                os.chown(path, uid, uid)
            argv = lambda fd: as_user(uid, buses.daemon_argv(config, fd))
        _, address = self._spawn_reporting(name, argv, f"bus address from dbus-daemon ({name})", env=env)
        return address

    def start_session_bus(self):
        self.bus_address = self.start_bus("dbus", "session")

    def _start_accessibility_bus(self):
        """The AT-SPI bus, started by the harness itself: at-spi-bus-launcher
        takes no configuration of ours (it reads the machine's
        /etc/at-spi2/accessibility.conf or the packaged one, with the
        machine's folder of accessibility services). The harness does what
        the launcher does: the bus starts the AT-SPI registry when it is
        first asked for; its address is in the AT_SPI_BUS property of the
        root window (pyatspi looks there) and is given by org.a11y.Bus on
        the session bus (a11y_bus.py: Qt registers the program through it);
        the registry, started by the bus, finds it in its environment."""
        address = f"unix:path={os.path.join(self.runtime_dir, 'at-spi-bus')}"
        self.a11y_bus_address = self.start_bus(
            "a11y-bus", "accessibility", listen=address,
            services=[("org.a11y.atspi.Registry", "/usr/libexec/at-spi2-registryd")],
            env=self.env(AT_SPI_BUS_ADDRESS=address))
        self.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS", self.a11y_bus_address])
        wait_until(lambda: self.x.property(self.x.root, "AT_SPI_BUS"), 20, "the AT-SPI bus")
        name = self.spawn("a11y-bus-name", ["/usr/bin/python3", os.path.join(HERE, "a11y_bus.py"),
                                            self.a11y_bus_address])
        wait_until(lambda: "ready" in name.log().split() or not name.running(), 20, "org.a11y.Bus")
        if not name.running():
            raise DesktopError(f"a11y_bus.py ended:\n{name.log()}")

    def _try_open_display(self):
        try:
            return Xlib(self.display)
        except DesktopError:
            return None

    def start_tray_host(self):
        """Starts tint2 (taskbar and notification area) and waits until it
        owns the tray selection."""
        self.tint2 = self.spawn("tint2", ["tint2", "-c", TINT2RC])
        wait_until(lambda: self.x.selection_owner("_NET_SYSTEM_TRAY_S0"), 20, "the tint2 tray")
        wait_until(self.panel_geometry, 20, "the tint2 panel")
        return self.tint2

    def stop_tray_host(self):
        if self.tint2 is not None:
            self.end_process(self.tint2)
            wait_until(lambda: not self.x.selection_owner("_NET_SYSTEM_TRAY_S0"), 10, "the tray to go")
            self.tint2 = None

    def _start_xsm(self):
        address_file = os.path.join(self.tmp, "session-manager-address")
        with open(os.path.join(self.home, ".xsmstartup"), "w") as f:
            f.write(f"sh -c 'echo \"$SESSION_MANAGER\" > {address_file}'\n")
        self.xsm = self.spawn("xsm", ["xsm"], env=self.env(SM_SAVE_DIR=self.home))

        def address():
            with contextlib.suppress(OSError), open(address_file) as f:
                return f.read().strip() or None
        self.sm_address = wait_until(address, 30, "the session manager's address")
        wait_until(lambda: self.find_windows(name_re=r"^xsm"), 30, "xsm's window")

    def log_off(self, session_name="e2e"):
        """Asks xsm for a log-off with a checkpoint (Shutdown, With Checkpoint,
        interaction allowed), the way a user does. The clients get a
        commitDataRequest with interaction allowed and then saveStateRequest;
        a client that cancels refuses the log-off and xsm goes on.

        xsm ignores a press and release that come too fast, and its menu
        button wants press, drag and release."""
        if self.xsm is None:
            raise DesktopError("this desktop runs no session manager")
        main = wait_until(lambda: self.find_windows(name_re=r"^xsm:", viewable=True), 20, "xsm's window")[0]
        button = self.wait_text("Shutdown", self.bring_forward(main))
        before = set(self.find_windows(pid=None, viewable=True))
        self.move_pointer(*button)
        self.xdotool("mousedown", 1)
        try:
            menu = wait_until(lambda: [w for w in self.find_windows(viewable=True)
                                       if w not in before and getattr(self.x.attributes(w), "override_redirect", 0)],
                              10, "xsm's Shutdown menu")[0]
            x, y, w, h = self.stable_geometry(menu)
            self.move_pointer(x + w // 2, y + h // 4 - 2)  # first row: With Checkpoint
            time.sleep(0.1)
            self.move_pointer(x + w // 2, y + h // 4)
            time.sleep(0.2)
        finally:
            self.xdotool("mouseup", 1)
        dialog = wait_until(lambda: self.find_windows(name_re=r"^Shutdown$", viewable=True), 20,
                            "xsm's Shutdown dialog")[0]
        rect = self.bring_forward(dialog, corner=(10, 200))
        # The session name field has the keyboard focus while the pointer is
        # in the dialog.
        self.move_pointer(rect[0] + rect[2] // 2, rect[1] + rect[3] // 2)
        self.key("ctrl+a", "ctrl+k")  # the field keeps the last name
        self.type_text(session_name)
        def shutdown_button():
            found = self.find_text("Shutdown", rect)
            if found:
                return found
            # A highlighted button's thick frame defeats OCR: the Shutdown
            # button is the one left of Help, 56 px apart in xsm's layout.
            help_button = self.find_text("Help", rect)
            return (help_button[0] - 56, help_button[1]) if help_button else None
        self.press_release(*wait_until(shutdown_button, 20, "the Shutdown button of xsm's dialog", interval=0.3))
        wait_until(lambda: not self.is_viewable(dialog), 20, "xsm's Shutdown dialog to close")

    def xsm_dialogs(self):
        """Visible windows of xsm other than its main window (the dialogs it
        shows after a refused log-off)."""
        if self.xsm is None:
            return []
        return [w for w in self.find_windows(viewable=True)
                if w in self.client_list() and not self.window_name(w).startswith("xsm:")
                and self._is_xsm_window(w)]

    def _is_xsm_window(self, window):
        wm_class = (self.x.property(window, "WM_CLASS") or b"").split(b"\0")
        return len(wm_class) > 1 and wm_class[1] == b"XSm"

    def dismiss_xsm_dialogs(self):
        """Presses OK in each dialog xsm shows (the "Save Failure" list after a
        refused log-off), so the next log-off starts from its main window."""
        for dialog in self.xsm_dialogs():
            self.press_release(*self.wait_text("OK", self.bring_forward(dialog, corner=(10, 200))))
            wait_until(lambda: not self.is_viewable(dialog), 20, "xsm's dialog to close")

    def stop(self):
        """Ends everything this desktop started, by pid, last started first,
        then anything that carries this desktop's marker (processes the buses
        started for us, such as the AT-SPI registry)."""
        for process in reversed(self.processes):
            if process.name == "xvfb" and self.x is not None:
                self.x.close()
                self.x = None
            with contextlib.suppress(Exception):
                self.end_process(process)
        if self.x is not None:
            self.x.close()
            self.x = None
        for pid in self.leftover_pids():
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
        deadline = time.monotonic() + 10
        while self.leftover_pids() and time.monotonic() < deadline:
            time.sleep(0.05)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def leftover_pids(self):
        needle = f"MEMVANE_E2E_SESSION={self.marker}".encode()
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if needle in f.read().split(b"\0"):
                        pids.append(int(entry))
            except OSError:
                continue
        return pids

    # ---- the program under test

    def start_program(self, executable, name=None, copy=True, extra_env=None):
        """Starts a program on the desktop with the accessibility bridge on.

        With copy (the default) the executable is copied into a folder of
        its own first, so files it keeps beside itself belong to this run.
        Returns a Program."""
        if copy:
            folder = tempfile.mkdtemp(prefix="app-", dir=self.tmp)
            path = os.path.join(folder, os.path.basename(executable))
            shutil.copy2(executable, path)
        else:
            folder, path = os.path.dirname(os.path.abspath(executable)), executable
        env = self.program_env()
        if self.sm_address:
            env.update(SESSION_MANAGER=self.sm_address)
        env.update(extra_env or {})
        process = self.spawn(name or os.path.basename(executable), [path], env=self.env(**env), cwd=folder)
        return Program(self, process, folder, path)

    def program_env(self):
        """What the program under test gets besides the desktop's environment:
        the X11 platform, the accessibility bridge and the tray's log."""
        return dict(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                    QT_LOGGING_RULES="qt.qpa.tray*=true")

    def has_screen(self):
        """Whether the display is up, so that a screenshot can be taken."""
        return self.x is not None

    # ---- windows

    def client_list(self):
        return set(self.x.property(self.x.root, "_NET_CLIENT_LIST") or [])

    def active_window(self):
        """The window the window manager has made active, or None."""
        active = self.x.property(self.x.root, "_NET_ACTIVE_WINDOW")
        return active[0] if active else None

    def window_name(self, window):
        raw = self.x.property(window, "_NET_WM_NAME") or self.x.property(window, "WM_NAME")
        return raw.decode("utf-8", "replace") if isinstance(raw, bytes) else ""

    def window_pid(self, window):
        pid = self.x.property(window, "_NET_WM_PID")
        return pid[0] if pid else None

    def is_viewable(self, window):
        attrs = self.x.attributes(window)
        return attrs is not None and attrs.map_state == IS_VIEWABLE

    def find_windows(self, pid=None, name_re=None, viewable=None):
        found = []
        for window in self.x.all_windows():
            if pid is not None and self.window_pid(window) != pid:
                continue
            if name_re is not None and not re.search(name_re, self.window_name(window)):
                continue
            if viewable is not None and self.is_viewable(window) != viewable:
                continue
            found.append(window)
        return found

    def net_wm_state(self, window):
        atoms = self.x.property(window, "_NET_WM_STATE") or []
        names = {}
        for name in ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE",
                     "_NET_WM_STATE_HIDDEN"):
            names[self.x.atom(name)] = name
        return {names.get(a, a) for a in atoms}

    def stable_geometry(self, window, timeout=10):
        """The window's screen rectangle once two readings 150 ms apart agree."""
        previous = [None]

        def settled():
            now = self.x.geometry(window)
            same = now is not None and now == previous[0]
            previous[0] = now
            if not same:
                time.sleep(0.15)
            return now if same else None
        return wait_until(settled, timeout, f"a steady geometry of window {window:#x}", interval=0)

    def bring_forward(self, window, corner=(10, 10)):
        """Moves a managed window to a corner of the screen and keeps it above
        others, so that windows which stay on top do not cover it; returns
        its steady rectangle."""
        x, y = corner
        self.run(["wmctrl", "-i", "-r", hex(window), "-b", "add,above"])
        self.run(["wmctrl", "-i", "-r", hex(window), "-e", f"0,{x},{y},-1,-1"])
        wait_until(lambda: (self.x.geometry(window) or (0, 0))[:2] != (0, 0)
                   and abs(self.x.geometry(window)[0] - x) < 40 and abs(self.x.geometry(window)[1] - y) < 60,
                   10, "the window to move")
        return self.stable_geometry(window)

    def close_window(self, window, through_wm=False):
        """Sends a real close request: WM_DELETE_WINDOW to the window itself,
        or through the window manager (wmctrl -c, only for mapped windows)."""
        if through_wm:
            self.run(["wmctrl", "-i", "-c", hex(window)])
        else:
            self.x.send_client_message(window, "WM_PROTOCOLS", [self.x.atom("WM_DELETE_WINDOW"), 0])

    # ---- input

    def run(self, argv, check=True, timeout=30, cwd=None):
        return subprocess.run(argv, env=self.env(), check=check, capture_output=True, text=True,
                              timeout=timeout * TIME_SCALE, cwd=cwd or self.tmp)

    def xdotool(self, *args):
        return self.run(["xdotool", *[str(a) for a in args]]).stdout

    def move_pointer(self, x, y):
        # With --sync, xdotool waits for the pointer to leave where it is,
        # some 15 s in vain when it is there already.
        if self.x.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def park_pointer(self):
        """Moves the pointer to the top left corner, away from the tray, so no
        tooltip or hover covers what a test looks at."""
        self.move_pointer(1, 1)

    def click(self, x, y, button=1, repeat=1, delay_ms=80):
        self.move_pointer(x, y)
        self.xdotool("click", "--repeat", repeat, "--delay", delay_ms, button)

    def press_release(self, x, y, button=1, hold_s=0.15):
        """A press and a release with a pause between, for programs (xsm) that
        ignore a click that comes too fast."""
        self.move_pointer(x, y)
        self.xdotool("mousedown", button)
        time.sleep(hold_s)
        self.xdotool("mouseup", button)

    def key(self, *keys):
        self.xdotool("key", "--delay", 60, *keys)

    def type_text(self, text):
        """Types text into the window that has the focus."""
        self.xdotool("type", "--delay", 30, "--", text)

    # ---- the taskbar

    def panel_geometry(self):
        if self.tint2 is None:
            return None
        for window in self.find_windows(pid=self.tint2.pid, viewable=True):
            geometry = self.x.geometry(window)
            if geometry and geometry[2] > 200:
                return geometry
        return None

    def task_button_pixels(self, label="taskbar"):
        """Pixels of tint2's panel painted in the task button colour: zero
        when the taskbar shows no task button at all."""
        panel = wait_until(self.panel_geometry, 10, "the tint2 panel")
        return self.count_colour(self.screenshot(label), TASK_BUTTON_COLOUR, panel)

    def task_button_count(self):
        """Task buttons that tint2 shows. Each is a block of the task button
        colour (its title and icon inside) that starts where the panel's own
        colour ends: count those starts along a row just inside the buttons'
        upper edge (tint2rc: 2 px panel padding)."""
        panel = wait_until(self.panel_geometry, 10, "the tint2 panel")
        x, y, w, _ = panel
        row = self.crop(self.screenshot("taskbar"), (x, y + 3, w, 1), label="taskbar-row")
        out = self.run(["convert", row, "-alpha", "off", "-depth", "8", "txt:-"]).stdout
        starts, previous = 0, PANEL_COLOUR
        for line in out.splitlines()[1:]:
            colour = line.split()[2].upper() if len(line.split()) > 2 else ""
            if colour == TASK_BUTTON_COLOUR and previous == PANEL_COLOUR:
                starts += 1
            previous = colour
        return starts

    # ---- accessibility

    def accessible_tree(self, pid, timeout=20):
        """The program's accessible objects as nested dicts (role, name, text,
        states, extents, children), read over AT-SPI by a helper process on
        this desktop's bus."""
        def read():
            result = self.run([sys.executable if sys.executable.startswith("/usr/bin/") else "/usr/bin/python3",
                               os.path.join(HERE, "accessibility.py"), "atspi-dump", str(pid)], check=False, timeout=60)
            if result.returncode != 0 or not result.stdout.strip():
                return None
            tree = json.loads(result.stdout)
            return tree if tree.get("children") else None
        return wait_until(read, timeout, f"the accessible tree of pid {pid}", interval=0.5)
