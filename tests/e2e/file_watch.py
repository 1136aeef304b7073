"""What happens to one file of a folder, seen through inotify (glibc's, over
ctypes): reads (closed without writing) and replacements (written in place
or renamed onto its name). The due check reads the reminder file at every
run, so a test can wait for a run of it instead of guessing how long one
takes; reads of its own by the test count too, so a test does not read the
file while it waits."""

import ctypes
import os
import struct

from waiting import wait_until

_IN_CLOSE_WRITE = 0x00000008
_IN_CLOSE_NOWRITE = 0x00000010
_IN_MOVED_TO = 0x00000080
_EVENT = struct.Struct("iIII")  # wd, mask, cookie, length of the name

_libc = ctypes.CDLL("libc.so.6", use_errno=True)

READ = "read"
WRITTEN = "written"


class FileWatch:
    """Records READ and WRITTEN for the file `name` in `folder`, in order,
    from the moment it is made."""

    def __init__(self, folder, name):
        self.name = os.fsencode(name)
        self.events = []
        self.fd = _libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        mask = _IN_CLOSE_WRITE | _IN_CLOSE_NOWRITE | _IN_MOVED_TO
        if _libc.inotify_add_watch(self.fd, os.fsencode(folder), mask) < 0:
            error = ctypes.get_errno()
            os.close(self.fd)
            raise OSError(error, f"inotify_add_watch {folder}")

    def close(self):
        if self.fd >= 0:
            os.close(self.fd)
            self.fd = -1

    def _take(self):
        while True:
            try:
                data = os.read(self.fd, 64 * 1024)
            except BlockingIOError:
                return
            offset = 0
            while offset < len(data):
                _, mask, _, length = _EVENT.unpack_from(data, offset)
                offset += _EVENT.size
                name = data[offset:offset + length].split(b"\0", 1)[0]
                offset += length
                if name != self.name:
                    continue
                if mask & _IN_CLOSE_NOWRITE:
                    self.events.append(READ)
                elif mask & (_IN_CLOSE_WRITE | _IN_MOVED_TO):
                    self.events.append(WRITTEN)

    def mark(self):
        """A place in the record: what happens from now on comes after it."""
        self._take()
        return len(self.events)

    def since(self, mark):
        self._take()
        return self.events[mark:]

    def wait_for(self, mark, *kinds, timeout=40, what=None):
        """Waits until the events after `mark` hold `kinds` in this order
        (others may come between). With a due check's interval of 30 s, the
        default timeout covers one regular run."""
        def seen():
            rest = iter(self.since(mark))
            return all(kind in rest for kind in kinds)
        wait_until(seen, timeout, what or f"{' then '.join(kinds)} of {self.name.decode()}", interval=0.05)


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
