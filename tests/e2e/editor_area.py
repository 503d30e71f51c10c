#!/usr/bin/env python3
"""Finds the editor inside a screenshot of the standalone window and prints "x y width height".

The standalone wrapper draws its own title bar and border inside the X window, so the editor's
size is measured from what it paints: its background gradient (lighter at the top, darker at the
bottom, always bluer than it is green) runs unbroken along its left and right margins, its top
rows and its bottom rows; the wrapper's frame and title bar are greyer.

Usage: editor_area.py screenshot.png
"""
import subprocess
import sys


def load(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout
    return width, height, data


def main():
    width, height, data = load(sys.argv[1])

    def pixel(x, y):
        i = (y * width + x) * 3
        return data[i], data[i + 1], data[i + 2]

    def background(x, y):  # the editor's blue-grey gradient, with its faint scan lines
        r, g, b = pixel(x, y)
        return 0x12 <= r <= 0x30 and 4 <= g - r <= 8 and 5 <= b - g <= 10

    run = 4  # single-pixel frame lines never pass as background

    def first(indices, test):
        for i in indices:
            if all(test(k) for k in range(i, i + run)):
                return i
        raise SystemExit("editor not found in " + sys.argv[1])

    probe = width // 4
    top = first(range(0, height - run), lambda y: background(probe, y))
    row = top + 6
    left = first(range(0, width - run), lambda x: background(x, row))
    right = width - 1 - first(range(0, width - run), lambda k: background(width - 1 - k, row))
    bottom = height - 1 - first(range(0, height - run), lambda k: background(left + 4, height - 1 - k))
    print(left, top, right - left + 1, bottom - top + 1)


if __name__ == "__main__":
    main()
