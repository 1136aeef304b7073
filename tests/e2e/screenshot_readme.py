#!/usr/bin/python3
"""Takes the README's screenshot (docs/screenshot.png): the tray icon in its
alert state, the reminder window showing a due reminder and the pending
reminders window, on the end-to-end desktop.

    /usr/bin/python3 tests/e2e/screenshot_readme.py build/src/app/memvane [docs/screenshot.png]
"""

import os
import shutil
import subprocess
import sys
import tempfile

import desktop as e2e
from e2e_case import write_reminders
from waiting import wait_until

REMINDERS = [
    "20991231093000=Renew the passport",
    "20200305140709=Call Ann about the Tuesday meeting (room 4 &#38; 5)",
]


def main():
    program = os.path.abspath(sys.argv[1])
    output = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "docs/screenshot.png")
    with e2e.Desktop(size="800x600") as d:
        folder = tempfile.mkdtemp(prefix="app-", dir=d.tmp)
        shutil.copy2(program, folder)
        write_reminders(folder, REMINDERS)
        memvane = d.start_program(os.path.join(folder, os.path.basename(program)), copy=False)
        memvane.wait_tray_icon()
        memvane.right_click_icon()
        memvane.choose_menu_item("Pending")
        pending = memvane.wait_top_level("Pending Reminders")
        d.bring_forward(pending, corner=(20, 20))
        # The due check has raised the alert once the tooltip says so.
        wait_until(lambda: memvane.read_tooltip() == "Memvane - Pending Reminders", 20, "the alert")
        memvane.double_click_icon()
        wait_until(lambda: [w for w, t in memvane.top_level_windows() if t.startswith("Mar")], 20,
                   "the reminder window with the due reminder")
        d.park_pointer()
        shot = d.screenshot("readme")
        os.makedirs(os.path.dirname(output), exist_ok=True)
        subprocess.run(["convert", shot, "-strip", "-colors", "256", "PNG8:" + output], check=True)
    print(output, os.path.getsize(output), "bytes")


if __name__ == "__main__":
    main()
