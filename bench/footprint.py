#!/usr/bin/python3
"""Memvane's footprint beside a bare Qt 6 tray program, in one real X session.

Starts each program from a folder of its own on the end-to-end desktop
(Xvfb, openbox, tint2, a private D-Bus session; see tests/e2e/desktop.py),
one after the other, several rounds, and prints for each and as ratios:

- time from the start of the process to its tray icon being embedded;
- resident memory (VmRSS) 2 s after the start;
- CPU time (all threads, from /proc/PID/task/*/schedstat) and voluntary
  context switches (wake-ups, all threads) over an idle stretch, by default
  a minute, with nothing due;
- the same while the tray icon alternates (Memvane with a due reminder,
  bare_tray --alternate, both changing their picture twice a second).

Neither program is asked for the accessibility bridge (nobody on the desktop
reads it), as on an ordinary desktop without a screen reader.

    /usr/bin/python3 bench/footprint.py --memvane build/src/app/memvane \\
        --bare build/tests/e2e/bare_tray [--rounds 3] [--idle 60] [--alternate 20]

Run it on a machine as quiet as can be had; every figure is given as min /
median / max over the rounds, with the load average seen.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from desktop import Desktop, wait_until  # noqa: E402

# Long after any run of this script: nothing is due while idle.
FUTURE_LINES = [b"20990101120000=Later", b"20990102120000=Much later"]
# Long before it: due at the first check, so the icon alternates.
DUE_LINES = [b"20000101120000=Due"]

CLOCK_TICK = os.sysconf("SC_CLK_TCK")


def tasks(pid):
    return [os.path.join(f"/proc/{pid}/task", t) for t in os.listdir(f"/proc/{pid}/task")]


def cpu_ns(pid):
    """CPU time of every thread of the process, in nanoseconds."""
    total = 0
    for task in tasks(pid):
        try:
            with open(os.path.join(task, "schedstat")) as f:
                total += int(f.read().split()[0])
        except OSError:
            continue  # a thread that just ended
    return total


def cpu_ticks(pid):
    """utime + stime of the process from /proc/PID/stat (clock ticks)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def voluntary_switches(pid):
    """Voluntary context switches of every thread: each is a wake-up."""
    total = 0
    for task in tasks(pid):
        try:
            with open(os.path.join(task, "status")) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            continue
    return total


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def sample(pid):
    return cpu_ns(pid), cpu_ticks(pid), voluntary_switches(pid), time.monotonic()


def delta(before, after):
    seconds = after[3] - before[3]
    return {
        "cpu_ms": (after[0] - before[0]) / 1e6,
        "cpu_ticks_ms": (after[1] - before[1]) * 1000 / CLOCK_TICK,
        "wakeups": after[2] - before[2],
        "seconds": seconds,
    }


def embedded_icon(desktop, pid):
    """The program's window that the tray has taken in, or None."""
    x = desktop.x
    for window in x.all_windows():
        if desktop.window_pid(window) != pid:
            continue
        tree = x.query_tree(window)
        if tree and tree[0] != x.root and desktop.is_viewable(window):
            if window not in desktop.client_list():
                return window
    return None


def start(desktop, executable, name, ini_lines, args=()):
    folder = tempfile.mkdtemp(prefix=f"{name}-", dir=desktop.tmp)
    path = os.path.join(folder, os.path.basename(executable))
    shutil.copy2(executable, path)
    if ini_lines is not None:
        with open(os.path.join(folder, "Memvane.ini"), "wb") as f:
            f.write(b"[Reminders]\r\n" + b"".join(line + b"\r\n" for line in ini_lines))
    env = desktop.env(QT_QPA_PLATFORM="xcb")
    # Warm the page cache so both programs start from memory alike.
    with open(path, "rb") as f:
        f.read()
    started = time.monotonic()
    process = desktop.spawn(name, [path, *args], env=env, cwd=folder)
    return process, started


def measure(desktop, executable, name, ini_lines, args, idle_seconds, settle_seconds):
    process, started = start(desktop, executable, name, ini_lines, args)
    pid = process.pid
    try:
        wait_until(lambda: embedded_icon(desktop, pid), 30, f"{name}'s tray icon", interval=0.005)
        icon_s = time.monotonic() - started
        left = started + 2.0 - time.monotonic()
        if left > 0:
            time.sleep(left)
        rss = rss_kib(pid)
        # Past the first due check (1 s after start) and any start-up work.
        left = started + settle_seconds - time.monotonic()
        if left > 0:
            time.sleep(left)
        before = sample(pid)
        time.sleep(idle_seconds)
        after = sample(pid)
        if not process.running():
            raise RuntimeError(f"{name} ended during the measurement: {process.log()}")
        result = delta(before, after)
        result.update(icon_s=icon_s, rss_kib=rss)
        return result
    finally:
        desktop.end_process(process)


def spread(values, unit="", digits=2):
    values = sorted(values)
    return (f"{values[0]:.{digits}f} / {statistics.median(values):.{digits}f} / "
            f"{values[-1]:.{digits}f}{unit}")


def per_minute(run, key):
    return run[key] * 60.0 / run["seconds"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--memvane", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--idle", type=float, default=60.0, help="idle stretch in seconds")
    parser.add_argument("--alternate", type=float, default=20.0,
                        help="stretch with the icon alternating, in seconds (0: skip)")
    options = parser.parse_args()

    runs = {"memvane": [], "bare": []}
    alternating = {"memvane": [], "bare": []}
    loads = []
    with Desktop() as desktop:
        for round_number in range(options.rounds):
            for key, exe, ini in (("bare", options.bare, None),
                                  ("memvane", options.memvane, FUTURE_LINES)):
                loads.append(os.getloadavg()[0])
                runs[key].append(measure(desktop, exe, key, ini, (), options.idle, 3.0))
                print(f"round {round_number + 1} {key}: {runs[key][-1]}", file=sys.stderr)
            if options.alternate > 0:
                for key, exe, ini, args in (("bare", options.bare, None, ("--alternate",)),
                                            ("memvane", options.memvane, DUE_LINES, ())):
                    loads.append(os.getloadavg()[0])
                    alternating[key].append(
                        measure(desktop, exe, f"{key}-alt", ini, args, options.alternate, 3.0))
                    print(f"round {round_number + 1} {key} alternating: {alternating[key][-1]}",
                          file=sys.stderr)

    def column(key, field, scale=1.0, runs_of=runs):
        return [r[field] * scale for r in runs_of[key]]

    def ratio(field, scale_fn=None, runs_of=runs):
        mem = statistics.median([scale_fn(r) if scale_fn else r[field] for r in runs_of["memvane"]])
        bare = statistics.median([scale_fn(r) if scale_fn else r[field] for r in runs_of["bare"]])
        return "n/a (bare 0)" if bare == 0 else f"{mem / bare:.2f}"

    print(f"Footprint, {options.rounds} rounds, min / median / max; "
          f"load average {spread(loads, digits=1)}")
    print(f"{'':34}{'memvane':>26}{'bare_tray':>26}  ratio of medians")
    rows = [
        ("time to icon shown (s)", lambda k: column(k, "icon_s"), ratio("icon_s")),
        ("resident memory at 2 s (MiB)", lambda k: column(k, "rss_kib", 1 / 1024), ratio("rss_kib")),
        (f"idle CPU per minute (ms)", lambda k: [per_minute(r, "cpu_ms") for r in runs[k]],
         ratio(None, lambda r: per_minute(r, "cpu_ms"))),
        (f"idle CPU per minute, stat (ms)", lambda k: [per_minute(r, "cpu_ticks_ms") for r in runs[k]],
         ratio(None, lambda r: per_minute(r, "cpu_ticks_ms"))),
        (f"idle wake-ups per minute", lambda k: [per_minute(r, "wakeups") for r in runs[k]],
         ratio(None, lambda r: per_minute(r, "wakeups"))),
    ]
    if options.alternate > 0:
        rows += [
            ("alternating CPU per minute (ms)",
             lambda k: [per_minute(r, "cpu_ms") for r in alternating[k]],
             ratio(None, lambda r: per_minute(r, "cpu_ms"), alternating)),
            ("alternating wake-ups per minute",
             lambda k: [per_minute(r, "wakeups") for r in alternating[k]],
             ratio(None, lambda r: per_minute(r, "wakeups"), alternating)),
        ]
    for label, values, ratio_text in rows:
        print(f"{label:34}{spread(values('memvane')):>26}{spread(values('bare')):>26}  {ratio_text}")


if __name__ == "__main__":
    main()
