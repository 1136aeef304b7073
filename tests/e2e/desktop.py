"""A private X desktop for end-to-end tests of a tray program.

Desktop starts Xvfb, a private D-Bus session bus (no StatusNotifierWatcher on
it, so Qt embeds its tray icon over XEmbed), the AT-SPI bus, openbox and a
tint2 panel (taskbar plus notification area), optionally the session manager
xsm, and then the program under test. Every process it starts is recorded
and ended by its pid in stop(); nothing of the developer's session (DISPLAY,
DBUS_SESSION_BUS_ADDRESS, SESSION_MANAGER, HOME) reaches it.

Run with Debian's /usr/bin/python3: pyatspi lives there.
"""

import contextlib
import ctypes
import ctypes.util
import json
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
TINT2RC = os.path.join(HERE, "tint2rc")

# Timeouts are generous; E2E_TIME_SCALE stretches them further on slow
# machines (sanitizer builds start slower).
TIME_SCALE = float(os.environ.get("E2E_TIME_SCALE", "1"))

# The colour tint2 paints every task button with (see tint2rc).
TASK_BUTTON_COLOUR = "#12EF34"
PANEL_COLOUR = "#303030"

# Environment passed through to everything the desktop starts.
_PASSED_THROUGH = ("PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TZ")


class DesktopError(RuntimeError):
    pass


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls predicate until it returns something true and returns that.

    Raises TimeoutError naming `what` after timeout seconds (scaled by
    E2E_TIME_SCALE)."""
    deadline = time.monotonic() + timeout * TIME_SCALE
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout * TIME_SCALE:.0f} s waiting for {what}")
        time.sleep(interval)


def stays_true(predicate, duration, interval=0.1):
    """True when predicate holds at every poll for `duration` seconds."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not predicate():
            return False
        time.sleep(interval)
    return bool(predicate())


# --------------------------------------------------------------------------
# A few Xlib calls through ctypes (no python-xlib on the machines).

_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", _Window),
        ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
        ("window", _Window), ("message_type", _Atom),
        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class _XImageHead(ctypes.Structure):
    """The leading fields of XImage, up to what reading its pixels needs."""
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ALL_PLANES = ctypes.c_ulong(-1).value
_Z_PIXMAP = 2
IS_VIEWABLE = 2


class Xlib:
    """One connection to the test display; windows may vanish at any time,
    so X errors are swallowed and calls on a gone window return None."""

    _lib = None
    _handler = None

    def __init__(self, display):
        if Xlib._lib is None:
            lib = ctypes.CDLL(ctypes.util.find_library("X11"))
            lib.XOpenDisplay.restype = ctypes.c_void_p
            lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
            lib.XDefaultRootWindow.restype = _Window
            lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
            lib.XInternAtom.restype = _Atom
            lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
            lib.XQueryTree.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_Window),
                                       ctypes.POINTER(_Window), ctypes.POINTER(ctypes.POINTER(_Window)),
                                       ctypes.POINTER(ctypes.c_uint)]
            lib.XGetWindowProperty.argtypes = [
                ctypes.c_void_p, _Window, _Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, _Atom,
                ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
            lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, _Window,
                                                 ctypes.POINTER(_XWindowAttributes)]
            lib.XTranslateCoordinates.argtypes = [
                ctypes.c_void_p, _Window, _Window, ctypes.c_int, ctypes.c_int,
                ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(_Window)]
            lib.XGetSelectionOwner.restype = _Window
            lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, _Atom]
            lib.XSendEvent.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_long,
                                       ctypes.POINTER(_XEvent)]
            lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
            lib.XFree.argtypes = [ctypes.c_void_p]
            lib.XGetImage.restype = ctypes.c_void_p
            lib.XGetImage.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
            lib.XDestroyImage.argtypes = [ctypes.c_void_p]
            lib.XQueryPointer.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_Window),
                                          ctypes.POINTER(_Window)] + [ctypes.POINTER(ctypes.c_int)] * 4 + [
                                              ctypes.POINTER(ctypes.c_uint)]
            lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
            lib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
            Xlib._handler = _ERROR_HANDLER(lambda _dpy, _event: Xlib._on_error())
            lib.XSetErrorHandler(Xlib._handler)
            Xlib._lib = lib
        self._dpy = Xlib._lib.XOpenDisplay(display.encode())
        if not self._dpy:
            raise DesktopError(f"cannot open display {display}")
        self.root = Xlib._lib.XDefaultRootWindow(self._dpy)
        self._atoms = {}

    _errors = 0

    @staticmethod
    def _on_error():
        Xlib._errors += 1
        return 0

    def close(self):
        if self._dpy:
            Xlib._lib.XCloseDisplay(self._dpy)
            self._dpy = None

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = Xlib._lib.XInternAtom(self._dpy, name.encode(), 0)
        return self._atoms[name]

    def _checked(self, call):
        """Runs call() synchronously; None when it raised an X error."""
        Xlib._lib.XSync(self._dpy, 0)
        before = Xlib._errors
        result = call()
        Xlib._lib.XSync(self._dpy, 0)
        return None if Xlib._errors != before else result

    def pixels(self, rect):
        """The raw pixels of the screen in rect (x, y, w, h), as bytes; None
        when the server refuses."""
        x, y, w, h = rect
        image = self._checked(lambda: Xlib._lib.XGetImage(self._dpy, self.root, x, y, w, h, _ALL_PLANES,
                                                          _Z_PIXMAP))
        if not image:
            return None
        try:
            head = ctypes.cast(image, ctypes.POINTER(_XImageHead)).contents
            return ctypes.string_at(head.data, head.bytes_per_line * head.height)
        finally:
            Xlib._lib.XDestroyImage(image)

    def pointer(self):
        """The pointer's position on the screen."""
        root, child = _Window(), _Window()
        x, y, wx, wy = (ctypes.c_int() for _ in range(4))
        mask = ctypes.c_uint()
        Xlib._lib.XQueryPointer(self._dpy, self.root, ctypes.byref(root), ctypes.byref(child), ctypes.byref(x),
                                ctypes.byref(y), ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask))
        return x.value, y.value

    def query_tree(self, window):
        """(parent, [children bottom to top]) or None when the window is gone."""
        root, parent = _Window(), _Window()
        children = ctypes.POINTER(_Window)()
        count = ctypes.c_uint()
        ok = self._checked(lambda: Xlib._lib.XQueryTree(self._dpy, window, ctypes.byref(root),
                                                         ctypes.byref(parent), ctypes.byref(children),
                                                         ctypes.byref(count)))
        if not ok:
            return None
        kids = [children[i] for i in range(count.value)]
        if children:
            Xlib._lib.XFree(children)
        return parent.value, kids

    def all_windows(self):
        found, todo = [], [self.root]
        while todo:
            tree = self.query_tree(todo.pop())
            if tree:
                found.extend(tree[1])
                todo.extend(tree[1])
        return found

    def property(self, window, name):
        """Property value: bytes for 8-bit formats, list of ints otherwise;
        None when unset or the window is gone."""
        actual_type, fmt = _Atom(), ctypes.c_int()
        nitems, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self._checked(lambda: Xlib._lib.XGetWindowProperty(
            self._dpy, window, self.atom(name), 0, 1 << 20, 0, 0, ctypes.byref(actual_type),
            ctypes.byref(fmt), ctypes.byref(nitems), ctypes.byref(after), ctypes.byref(data)))
        if status is None or status != 0 or not actual_type.value:
            if data:
                Xlib._lib.XFree(data)
            return None
        try:
            if fmt.value == 8:
                return ctypes.string_at(data, nitems.value)
            kind = ctypes.c_ulong if fmt.value == 32 else ctypes.c_ushort
            array = ctypes.cast(data, ctypes.POINTER(kind))
            return [array[i] for i in range(nitems.value)]
        finally:
            Xlib._lib.XFree(data)

    def attributes(self, window):
        attrs = _XWindowAttributes()
        ok = self._checked(lambda: Xlib._lib.XGetWindowAttributes(self._dpy, window, ctypes.byref(attrs)))
        return attrs if ok else None

    def geometry(self, window):
        """(x, y, width, height) on the screen, or None when the window is gone."""
        attrs = self.attributes(window)
        if attrs is None:
            return None
        x, y, child = ctypes.c_int(), ctypes.c_int(), _Window()
        ok = self._checked(lambda: Xlib._lib.XTranslateCoordinates(
            self._dpy, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child)))
        if not ok:
            return None
        return x.value, y.value, attrs.width, attrs.height

    def selection_owner(self, name):
        return Xlib._lib.XGetSelectionOwner(self._dpy, self.atom(name))

    def send_client_message(self, window, message_type, values, target=None, mask=0):
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = self.atom(message_type)
        event.xclient.format = 32
        for i, value in enumerate(values):
            event.xclient.data[i] = value
        ok = self._checked(lambda: Xlib._lib.XSendEvent(
            self._dpy, window if target is None else target, 0, mask, ctypes.byref(event)))
        if not ok:
            raise DesktopError(f"could not send {message_type} to window {window:#x}")


# --------------------------------------------------------------------------


class FileOpens:
    """Counts how often a file is opened, by any process (inotify): a
    program's periodic reads of its file become something to wait for."""

    _IN_OPEN = 0x20

    def __init__(self, path):
        libc = ctypes.CDLL(None, use_errno=True)
        self._fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self._fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        if libc.inotify_add_watch(self._fd, os.fsencode(path), self._IN_OPEN) < 0:
            error = ctypes.get_errno()
            os.close(self._fd)
            raise OSError(error, f"inotify_add_watch {path}")
        self._count = 0

    def count(self):
        """Opens seen since this object was made."""
        while True:
            try:
                data = os.read(self._fd, 4096)
            except BlockingIOError:
                return self._count
            offset = 0
            while offset < len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, offset)
                if mask & self._IN_OPEN:
                    self._count += 1
                offset += 16 + length

    def close(self):
        os.close(self._fd)


# --------------------------------------------------------------------------


class Process:
    """A process the desktop started, with its log file."""

    def __init__(self, name, popen, log_path):
        self.name, self.popen, self.log_path = name, popen, log_path

    @property
    def pid(self):
        return self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def log(self):
        with contextlib.suppress(OSError), open(self.log_path, errors="replace") as f:
            return f.read()
        return ""


class Desktop:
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
                   NO_AT_BRIDGE="0")
        if self.display:
            env["DISPLAY"] = self.display
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        env.update({k: str(v) for k, v in extra.items()})
        return env

    def spawn(self, name, argv, env=None, cwd=None, pass_fds=()):
        """Starts a process on this desktop and records it for stop()."""
        log_path = os.path.join(self.logs, f"{len(self.processes):02d}-{name}.log")
        with open(log_path, "wb") as log:
            popen = subprocess.Popen(argv, env=env or self.env(), cwd=cwd or self.tmp,
                                     stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                     pass_fds=pass_fds, start_new_session=True)
        process = Process(name, popen, log_path)
        self.processes.append(process)
        return process

    @staticmethod
    def _read_line(fd, timeout, what):
        data = b""
        deadline = time.monotonic() + timeout * TIME_SCALE
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise DesktopError(f"no {what} within {timeout * TIME_SCALE:.0f} s")
            chunk = os.read(fd, 256)
            if not chunk:
                raise DesktopError(f"{what}: pipe closed")
            data += chunk
        return data.decode().strip()

    def _spawn_reporting(self, name, argv_for_fd, what):
        read_fd, write_fd = os.pipe()
        try:
            process = self.spawn(name, argv_for_fd(write_fd), pass_fds=(write_fd,))
            os.close(write_fd)
            write_fd = None
            return process, self._read_line(read_fd, 20, what)
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)

    def end_process(self, process, sig=signal.SIGTERM, timeout=10):
        """Ends one recorded process by its pid; SIGKILL when it lingers."""
        if process.running():
            with contextlib.suppress(ProcessLookupError):
                os.kill(process.pid, sig)
            try:
                process.popen.wait(timeout * TIME_SCALE)
            except subprocess.TimeoutExpired:
                with contextlib.suppress(ProcessLookupError):
                    os.kill(process.pid, signal.SIGKILL)
                process.popen.wait(10)
        else:
            process.popen.wait()

    # ---- session

    def start(self):
        width, height = self.size.split("x")
        _, number = self._spawn_reporting(
            "xvfb", lambda fd: ["Xvfb", "-displayfd", str(fd), "-screen", "0", f"{width}x{height}x24",
                                "-nolisten", "tcp", "+extension", "XTEST", "-noreset"],
            "display number from Xvfb")
        self.display = f":{number}"
        self.x = wait_until(lambda: self._try_open_display(), 20, "the X display to accept connections")
        _, self.bus_address = self._spawn_reporting(
            "dbus", lambda fd: ["dbus-daemon", "--session", "--nofork", "--nosyslog",
                                f"--address=unix:dir={self.runtime_dir}", f"--print-address={fd}"],
            "bus address from dbus-daemon")
        self.spawn("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_until(lambda: self.x.property(self.x.root, "AT_SPI_BUS"), 20, "the AT-SPI bus")
        self.spawn("openbox", ["openbox", "--sm-disable"])
        wait_until(lambda: self.x.property(self.x.root, "_NET_SUPPORTING_WM_CHECK"), 20, "openbox")
        self.start_tray_host()
        if self.session_manager:
            self._start_xsm()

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
        then anything that carries this desktop's marker (processes the bus
        launchers started for us)."""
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

    # ---- pictures

    def screenshot(self, label="screen"):
        """A PNG of the whole screen in the desktop's temp folder."""
        self._shot += 1
        path = os.path.join(self.tmp, f"shot-{self._shot:03d}-{label}.png")
        self.run(["import", "-silent", "-window", "root", path])
        return path

    def save_artifact(self, path, name):
        os.makedirs(self.artifacts_dir, exist_ok=True)
        target = os.path.join(self.artifacts_dir, name)
        shutil.copyfile(path, target)
        return target

    def crop(self, path, rect, scale=None, label="crop"):
        x, y, w, h = rect
        self._shot += 1
        out = os.path.join(self.tmp, f"shot-{self._shot:03d}-{label}.png")
        argv = ["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        if scale:
            argv += ["-filter", "point", "-resize", f"{int(scale * 100)}%"]
        self.run(argv + [out])
        return out

    def grab(self, rect, label="grab"):
        return self.crop(self.screenshot(label), rect, label=label)

    def differing_pixels(self, a, b):
        """Number of pixels that differ between two images of one size."""
        result = self.run(["compare", "-metric", "AE", a, b, "null:"], check=False)
        if result.returncode not in (0, 1):
            raise DesktopError(f"compare failed: {result.stderr}")
        return int(float(result.stderr.split()[0]))

    def distinct_pictures(self, shots):
        """How many different pictures a series of screenshots shows (pixel compare)."""
        pictures = []
        for shot in shots:
            if all(self.differing_pixels(shot, seen) > 0 for seen in pictures):
                pictures.append(shot)
        return len(pictures)

    def colour_count(self, path):
        """Number of different colours in the image."""
        return int(self.run(["identify", "-format", "%k", path]).stdout.strip())

    def row_brightness(self, path):
        """Mean brightness (0-255) of each pixel row of an image, top to bottom."""
        out = self.run(["convert", path, "-alpha", "off", "-colorspace", "Gray", "-scale", "1x!", "-depth", "8",
                        "txt:-"]).stdout
        shades = []
        for line in out.splitlines()[1:]:
            match = re.search(r"\((\d+(?:\.\d+)?)", line)
            if match:
                shades.append(float(match.group(1)))
        return shades

    def count_colour(self, path, colour, rect=None):
        """Number of pixels of exactly `colour` (e.g. "#12EF34") in the image."""
        argv = ["convert", path]
        if rect:
            x, y, w, h = rect
            argv += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        argv += ["-alpha", "off", "-fill", "black", "+opaque", colour, "-fill", "white", "-opaque", colour,
                 "-format", "%[fx:round(mean*w*h)]", "info:"]
        return int(self.run(argv).stdout.strip())

    def ocr(self, path, scale=4, trim_border=1, single_line=True):
        """Text in an image (tesseract), after cutting `trim_border` pixels
        off every side and enlarging it."""
        self._shot += 1
        big = os.path.join(self.tmp, f"shot-{self._shot:03d}-ocr.png")
        b = trim_border
        self.run(["convert", path, "-shave", f"{b}x{b}", "-colorspace", "Gray", "-filter", "Catrom",
                  "-resize", f"{scale * 100}%", "-bordercolor", "white", "-border", "20", big])
        psm = "7" if single_line else "6"
        result = self.run(["tesseract", big, "stdout", "--psm", psm], check=False)
        return " ".join(result.stdout.split())

    def ocr_words(self, path, origin=(0, 0), scale=3, trim_border=2, sparse=False):
        """Words in an image: [(word, line id, (left, top, right, bottom))]
        in screen coordinates (origin is the image's place on screen)."""
        self._shot += 1
        big = os.path.join(self.tmp, f"shot-{self._shot:03d}-ocr-words.png")
        pad, b = 20, trim_border
        self.run(["convert", path, "-shave", f"{b}x{b}", "-colorspace", "Gray", "-filter", "Catrom",
                  "-resize", f"{scale * 100}%", "-bordercolor", "white", "-border", str(pad), big])
        psm = "11" if sparse else "6"
        result = self.run(["tesseract", big, "stdout", "--psm", psm, "tsv"], check=False)
        words = []
        for line in result.stdout.splitlines()[1:]:
            cells = line.split("\t")
            if len(cells) != 12 or not cells[11].strip() or float(cells[10]) < 0:
                continue
            left, top, width, height = (int(c) for c in cells[6:10])

            def screen(value, axis):
                return origin[axis] + b + (value - pad) // scale
            words.append((cells[11].strip(), tuple(int(c) for c in cells[2:5]),
                          (screen(left, 0), screen(top, 1), screen(left + width, 0), screen(top + height, 1))))
        return words

    def ocr_lines(self, path, origin=(0, 0), scale=3, trim_border=2):
        """Lines of text in an image, top to bottom: [(text, (x, y))] with the
        screen centre of each line."""
        lines = {}
        for word, line, box in self.ocr_words(path, origin, scale, trim_border):
            lines.setdefault(line, []).append((box, word))
        found = []
        for words in lines.values():
            left = min(box[0] for box, _ in words)
            top = min(box[1] for box, _ in words)
            right = max(box[2] for box, _ in words)
            bottom = max(box[3] for box, _ in words)
            text = " ".join(word for _, word in sorted(words))
            found.append((text, ((left + right) // 2, (top + bottom) // 2)))
        return sorted(found, key=lambda item: item[1][1])

    def find_text(self, word, rect=None, label="find-text"):
        """Screen centre (x, y) of the first OCR word equal to `word` on the
        screen (or in rect), or None."""
        shot = self.screenshot(label)
        origin = (0, 0)
        if rect:
            shot = self.crop(shot, rect, label=label)
            origin = rect[:2]
        # Tesseract reads small screen text at one enlargement and not at the
        # next, depending on the frames around it: try a few, and the negative
        # for light text on a dark (highlighted) button.
        negative = os.path.join(self.tmp, f"shot-{self._shot:03d}-negative.png")
        self.run(["convert", shot, "-negate", negative])
        for image in (shot, negative):
            for scale in (2, 3, 4):
                for found, _, (left, top, right, bottom) in self.ocr_words(image, origin, scale=scale, sparse=True,
                                                                             trim_border=0):
                    if found == word:
                        return (left + right) // 2, (top + bottom) // 2
        return None

    def wait_text(self, word, rect=None, timeout=20):
        """Waits until OCR finds `word` on the screen (or in rect); returns
        its centre."""
        return wait_until(lambda: self.find_text(word, rect), timeout, f"the text {word!r} on screen",
                          interval=0.3)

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
                               os.path.abspath(__file__), "atspi-dump", str(pid)], check=False, timeout=60)
            if result.returncode != 0 or not result.stdout.strip():
                return None
            tree = json.loads(result.stdout)
            return tree if tree.get("children") else None
        return wait_until(read, timeout, f"the accessible tree of pid {pid}", interval=0.5)


def walk(node):
    """Every node of an accessible tree, depth first."""
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def find_nodes(tree, role=None, name=None, state=None):
    return [n for n in walk(tree)
            if (role is None or n["role"] == role) and (name is None or n["name"] == name)
            and (state is None or state in n["states"])]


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


# --------------------------------------------------------------------------
# AT-SPI reading runs in a helper process: pyatspi binds to the bus it finds
# at import, and each Desktop has a bus of its own.

def _atspi_dump(pid):
    import pyatspi

    def node(obj, depth):
        try:
            role = obj.getRoleName()
            name = obj.name or ""
            states = sorted(pyatspi.stateToString(s) for s in obj.getState().getStates())
        except Exception:
            return None
        entry = {"role": role, "name": name, "states": states, "text": None, "extents": [0, 0, 0, 0]}
        with contextlib.suppress(Exception):
            text = obj.queryText()
            entry["text"] = text.getText(0, text.characterCount)
        with contextlib.suppress(Exception):
            e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            entry["extents"] = [e.x, e.y, e.width, e.height]
        with contextlib.suppress(Exception):
            entry["value"] = obj.queryValue().currentValue
        children = []
        if depth < 40:
            with contextlib.suppress(Exception):
                for i in range(obj.childCount):
                    child = node(obj.getChildAtIndex(i), depth + 1)
                    if child:
                        children.append(child)
        entry["children"] = children
        return entry

    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        with contextlib.suppress(Exception):
            if app is not None and app.get_process_id() == pid:
                return node(app, 0)
    return {"role": "none", "name": "", "states": [], "children": []}


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "atspi-dump":
        print(json.dumps(_atspi_dump(int(sys.argv[2]))))
    else:
        sys.exit("usage: desktop.py atspi-dump PID")
