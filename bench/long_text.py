#!/usr/bin/python3
"""How Memvane copes with a reminder text of megabytes on one line, in one
real X session (tests/e2e/desktop.py): a measured run, not a test.

For each size a fresh copy of the program starts with one due reminder of
that many megabytes of letters on one line, and this prints:

- reminder window: from the double-click on the alternating icon until the
  window is mapped; then ten keys are typed at the end of the text and
  SIGTERM is sent at once: the time until the process has ended covers
  painting the window and handling the keys, since the event loop reaches
  the signal only after them;
- pending window: from "&Pending" chosen until the window is mapped; then
  SIGTERM at once, and the time until the process has ended.

    /usr/bin/python3 bench/long_text.py --memvane build/src/app/memvane [--sizes 1 10] [--limit 120]

The first size, a 10-byte text, gives the same steps for a text of ordinary length.
A step that does not finish within --limit seconds is given as "> limit".
"""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from desktop import Desktop, DesktopError, Program, wait_until  # noqa: E402

PENDING_CAPTION = "Pending Reminders"


def letters(megabytes):
    alphabet = b"abcdefghijklmnopqrstuvwxyz"
    size = int(megabytes * 1_000_000)
    return (alphabet * (size // 26 + 1))[:size]


def start(desktop, executable, megabytes):
    folder = tempfile.mkdtemp(prefix="app-", dir=desktop.tmp)
    path = os.path.join(folder, os.path.basename(executable))
    shutil.copy2(executable, path)
    with open(os.path.join(folder, "Memvane.ini"), "wb") as f:
        f.write(b"[Reminders]\r\n20000101120000=" + letters(megabytes) + b"\r\n")
    process = desktop.spawn("memvane", [path], env=desktop.env(QT_QPA_PLATFORM="xcb"), cwd=folder)
    return Program(desktop, process, folder, path)


def timed(what, limit, step):
    """Seconds that step() takes, or None after limit seconds."""
    started = time.monotonic()
    try:
        step(limit)
    except (DesktopError, TimeoutError) as error:
        print(f"  {what}: not within {limit} s ({error})", file=sys.stderr)
        return None
    return time.monotonic() - started


def show(value):
    return "> limit" if value is None else f"{value:.2f} s"


def started_alternating(desktop, executable, megabytes, limit):
    program = start(desktop, executable, megabytes)
    program.wait_tray_icon(timeout=limit)
    desktop.park_pointer()
    # The first due check, a second after the start, makes it alternate.
    wait_until(lambda: desktop.distinct_pictures([program.icon_picture() for _ in range(5)]) > 1,
               limit, "the icon to alternate")
    return program


def opened(program, result, name, limit, request):
    """Runs request() and times until a new window of the program is mapped
    (window attributes only, no screenshots); returns whether it was."""
    before = [w for w, _ in program.top_level_windows()]
    request()
    result[f"{name} mapped"] = timed(name, limit, lambda t: wait_until(
        lambda: [w for w, _ in program.top_level_windows() if w not in before], t,
        f"the {name}", interval=0.01))
    return result[f"{name} mapped"] is not None


def ended_by_sigterm(program, result, name, limit):
    """SIGTERM at once, and the time until the process has ended: it can only
    end once its event loop has done the work queued before (painting the new
    window, the typed keys)."""
    program.signal(signal.SIGTERM)
    result[name] = timed(name, limit, lambda t: program.wait_exit(timeout=t))


def measure(executable, megabytes, limit):
    result = {}
    # The reminder window, ten keys typed at the end of its text, SIGTERM.
    with Desktop() as desktop:
        program = started_alternating(desktop, executable, megabytes, limit)
        if opened(program, result, "reminder window", limit, program.double_click_icon):
            desktop.key("ctrl+End")
            desktop.xdotool("type", "--delay", "0", "xxxxxxxxxx")
        ended_by_sigterm(program, result, "then SIGTERM to exit", limit)
    # The pending window in a program of its own, then SIGTERM.
    with Desktop() as desktop:
        program = started_alternating(desktop, executable, megabytes, limit)
        program.right_click_icon()
        program.wait_menu()
        opened(program, result, "pending window", limit, lambda: desktop.key("p"))
        ended_by_sigterm(program, result, "then SIGTERM to exit ", limit)
    result["load"] = os.getloadavg()[0]
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--memvane", required=True)
    parser.add_argument("--sizes", type=float, nargs="+", default=[0.00001, 1, 10],
                        help="megabytes; the default's first is a 10-byte text, for comparison")
    parser.add_argument("--limit", type=float, default=120)
    options = parser.parse_args()
    for megabytes in options.sizes:
        result = measure(options.memvane, megabytes, options.limit)
        load = result.pop("load")
        print(f"{megabytes:g} MB (load average {load:.1f}):")
        for what, value in result.items():
            print(f"  {what}: {show(value)}")


if __name__ == "__main__":
    main()
