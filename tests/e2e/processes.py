"""The processes a desktop starts: each with a log file, recorded so that
the desktop ends them all by pid."""

import contextlib
import os
import select
import signal
import subprocess
import time

from waiting import TIME_SCALE
from x11 import DesktopError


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


class ProcessStarter:
    """Starting and ending the processes of a desktop. The desktop provides
    logs (a folder), processes (a list), tmp (the working folder) and
    env()."""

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

    def _spawn_reporting(self, name, argv_for_fd, what, env=None):
        read_fd, write_fd = os.pipe()
        try:
            process = self.spawn(name, argv_for_fd(write_fd), env=env, pass_fds=(write_fd,))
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
