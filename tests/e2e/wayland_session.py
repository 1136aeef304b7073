"""A private Wayland session for end-to-end tests: Debian's weston on its
headless backend (no screen, no input devices) and a private D-Bus session
bus, with nothing of X11 in the environment, so Qt runs on its Wayland
platform.

Weston runs with its debug protocol: `weston-debug scene-graph` lists the
windows it shows (role, client pid, title and app_id), and
`weston-screenshooter` takes a picture. With no input devices a test drives
the program over D-Bus (sni_watcher.StandIn). The rest (processes, their
logs, ending everything by pid) is the X desktop's, from desktop.py.
"""

import glob
import os
import re
import shutil
import tempfile

import desktop
from waiting import wait_until
from x11 import DesktopError

# One view of weston's scene graph that belongs to a window (xdg_toplevel):
# "View 0 (role xdg_toplevel, PID 123, surface ID 7, top-level window
# 'Title' of app.id, 0x55...):"; title and app_id are left out when unset.
_TOPLEVEL = re.compile(r"^\s*View \d+ \(role xdg_toplevel, PID (\d+), surface ID \d+, "
                       r"top-level window(?: '(.*)')?(?: of (.*?))?, 0x[0-9a-f]+\):$")


class WaylandDesktop(desktop.Desktop):
    """Weston headless and a session bus. Use as a context manager, or call
    start() and, in a finally, stop()."""

    def __init__(self, artifacts_dir=None, session_manager=False, size="1024x768"):
        if session_manager:
            raise DesktopError("no session manager on the Wayland desktop")
        super().__init__(artifacts_dir=artifacts_dir, session_manager=False, size=size)
        self.wayland_display = None
        self.weston = None

    def env(self, **extra):
        env = super().env(**extra)
        env.setdefault("XDG_SESSION_TYPE", "wayland")
        if self.wayland_display:
            env.setdefault("WAYLAND_DISPLAY", self.wayland_display)
        return env

    def start(self):
        self.start_session_bus()
        width, height = self.size.split("x")
        socket = f"memvane-e2e-{self.marker[:12]}"
        # No idle time: the desktop shell would otherwise lock the screen
        # after five minutes.
        self.weston = self.spawn("weston", ["weston", "--backend=headless-backend.so", f"--socket={socket}",
                                            "--use-pixman", "--debug", "--idle-time=0", "--no-config",
                                            f"--width={width}", f"--height={height}"])
        wait_until(lambda: os.path.exists(os.path.join(self.runtime_dir, socket)) or not self.weston.running(),
                   20, "weston's socket")
        if not self.weston.running():
            raise DesktopError(f"weston ended:\n{self.weston.log()}")
        self.wayland_display = socket
        wait_until(lambda: "Output 0" in self._scene_graph(), 20, "weston's scene graph")

    def program_env(self):
        # No accessibility bridge: the Wayland session has no AT-SPI bus.
        return dict(QT_QPA_PLATFORM="wayland", QT_LOGGING_RULES="qt.qpa.tray*=true")

    def has_screen(self):
        return self.weston is not None and self.weston.running()

    def _scene_graph(self):
        result = self.run(["weston-debug", "scene-graph"], check=False)
        return result.stdout if result.returncode == 0 else ""

    def toplevels(self, pid=None):
        """The windows weston shows now (mapped xdg toplevels), of one client
        or of all: [{"pid", "title", "app_id"}]. A hidden window is not
        among them."""
        found = []
        for line in self._scene_graph().splitlines():
            match = _TOPLEVEL.match(line)
            if match and (pid is None or int(match.group(1)) == pid):
                found.append({"pid": int(match.group(1)), "title": match.group(2), "app_id": match.group(3)})
        return found

    def wait_toplevel(self, pid, title, timeout=30):
        """Waits until weston shows a window of this client with exactly this
        title; returns it."""
        def find():
            return next((w for w in self.toplevels(pid) if w["title"] == title), None)
        return wait_until(find, timeout, f"a window titled {title!r} on weston")

    def screenshot(self, label="screen"):
        """A PNG of the whole output, taken by weston-screenshooter (which
        writes into its working folder under a name of its own)."""
        self._shot += 1
        folder = tempfile.mkdtemp(prefix="shot-", dir=self.tmp)
        self.run(["weston-screenshooter"], cwd=folder)
        taken = wait_until(lambda: glob.glob(os.path.join(folder, "*.png")), 10, "weston's screenshot")[0]
        path = os.path.join(self.tmp, f"shot-{self._shot:03d}-{label}.png")
        shutil.move(taken, path)
        return path
