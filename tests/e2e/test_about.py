#!/usr/bin/python3
"""The about box on a real desktop: shown from the tray menu, its colours
drift while it is open, and a click on it hides it."""

import e2e_case
from waiting import stays_true, wait_until

ABOUT_TITLE = "AboutForm"
SIZE = (130, 59)


class AboutTest(e2e_case.DesktopTestCase):
    def test_about_shows_the_box_its_colours_drift_and_a_click_hides_it(self):
        memvane = self.start_program()
        memvane.wait_tray_icon()
        memvane.right_click_icon()
        memvane.choose_menu_item("About")
        about = memvane.wait_top_level(ABOUT_TITLE)
        x, y, width, height = self.desktop.stable_geometry(about)
        self.assertEqual((width, height), SIZE)
        # Centred on the screen the first time it is shown.
        screen_width, screen_height = (int(v) for v in self.desktop.size.split("x"))
        self.assertEqual((x, y), ((screen_width - SIZE[0]) // 2, (screen_height - SIZE[1]) // 2))

        # Away from the box, so that no tooltip or hover changes the picture.
        self.desktop.park_pointer()
        rect = (x, y, width, height)
        first = self.desktop.grab(rect, "about-first")
        # The form's yellow never shows through the panel.
        self.assertEqual(self.desktop.count_colour(first, "#FFFF00"), 0)
        # Every step recolours the whole panel, so most pixels change.
        wait_until(lambda: self.desktop.differing_pixels(first, self.desktop.grab(rect, "about-later"))
                   > width * height // 2, 10, "the colours to drift")

        # A click on the panel, away from the link, hides the box.
        self.desktop.click(x + 4, y + height - 5)
        wait_until(lambda: not self.desktop.is_viewable(about), 20, "the about box to hide")
        self.assertTrue(stays_true(memvane.running, 1.0), "the program ended when the box hid")
        self.assertEqual(memvane.top_level_windows(), [])


if __name__ == "__main__":
    e2e_case.main()
