"""Reading the screen of a desktop: screenshots, crops, pixel counts and
text by OCR (ImageMagick and tesseract)."""

import os
import re
import shutil

from waiting import wait_until
from x11 import DesktopError


class ScreenReader:
    """Pictures of the screen and the text in them. The desktop provides
    tmp (where pictures go), artifacts_dir, a counter _shot and run()."""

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
