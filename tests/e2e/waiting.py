"""Waiting on conditions in the end-to-end tests: every wait polls a
condition until a deadline, never a fixed sleep."""

import os
import time

# Timeouts are generous; E2E_TIME_SCALE stretches them further on slow
# machines (sanitizer builds start slower).
TIME_SCALE = float(os.environ.get("E2E_TIME_SCALE", "1"))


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
