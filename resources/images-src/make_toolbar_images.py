#!/usr/bin/env python3
"""Draws the page's toolbar and filter-button images (add, delete, refresh,
import, export, all, pending, done), each in an enabled and a disabled shade, as PNG files
under skin/default/images. The host's skin (skin/default/calendar.qss) puts
them on the buttons by object name. Run from the resources directory:

    python3 images-src/make_toolbar_images.py
"""
import math
import os

from make_list_images import render, segment_distance, write_png

SIZE = 16
ENABLED = (70, 110, 160)
DISABLED = (180, 180, 180)


def stroke(dist, width):
    return dist <= width / 2


def icon(shape_fn, colour):
    def shade(x, y):
        return colour + (1.0,) if shape_fn(x, y) else (0, 0, 0, 0)

    return SIZE, SIZE, render(SIZE, SIZE, shade)


def add_shape(x, y):
    return stroke(segment_distance(x, y, 8, 2.5, 8, 13.5), 2.2) or stroke(segment_distance(x, y, 2.5, 8, 13.5, 8), 2.2)


def delete_shape(x, y):
    # a waste bin: lid, handle, body with three ribs
    lid = stroke(segment_distance(x, y, 2.5, 4, 13.5, 4), 1.6)
    handle = stroke(segment_distance(x, y, 6, 2.2, 10, 2.2), 1.4)
    left = stroke(segment_distance(x, y, 4, 5, 4.8, 14), 1.4)
    right = stroke(segment_distance(x, y, 12, 5, 11.2, 14), 1.4)
    bottom = stroke(segment_distance(x, y, 4.8, 14, 11.2, 14), 1.4)
    ribs = any(stroke(segment_distance(x, y, rx, 6.5, rx, 12.3), 1.0) for rx in (6.4, 8, 9.6))
    return lid or handle or left or right or bottom or ribs


def refresh_shape(x, y):
    cx, cy, r = 8, 8.5, 5.0
    d = math.hypot(x - cx, y - cy)
    angle = math.degrees(math.atan2(y - cy, x - cx))
    # an open ring with a gap at the top right, and an arrow head there
    ring = abs(d - r) <= 0.9 and not (-80 < angle < -20)
    ax, ay = cx + r * math.cos(math.radians(-20)), cy + r * math.sin(math.radians(-20))
    head = stroke(segment_distance(x, y, ax, ay, ax - 3.4, ay - 0.9), 1.5) or stroke(
        segment_distance(x, y, ax, ay, ax + 0.6, ay - 3.4), 1.5)
    return ring or head


def tray(x, y):
    # an open tray: bottom and two low sides
    return (stroke(segment_distance(x, y, 2.5, 13.5, 13.5, 13.5), 1.6) or
            stroke(segment_distance(x, y, 2.5, 10, 2.5, 13.5), 1.6) or
            stroke(segment_distance(x, y, 13.5, 10, 13.5, 13.5), 1.6))


def import_shape(x, y):
    # an arrow down into the tray
    shaft = stroke(segment_distance(x, y, 8, 1.5, 8, 10), 1.8)
    head = stroke(segment_distance(x, y, 8, 10.5, 4.8, 7.2), 1.6) or stroke(segment_distance(x, y, 8, 10.5, 11.2, 7.2), 1.6)
    return tray(x, y) or shaft or head


def export_shape(x, y):
    # an arrow up out of the tray
    shaft = stroke(segment_distance(x, y, 8, 2.5, 8, 11), 1.8)
    head = stroke(segment_distance(x, y, 8, 1.8, 4.8, 5.1), 1.6) or stroke(segment_distance(x, y, 8, 1.8, 11.2, 5.1), 1.6)
    return tray(x, y) or shaft or head


def all_shape(x, y):
    rows = any(stroke(segment_distance(x, y, 5.5, ry, 13.5, ry), 1.6) for ry in (4, 8, 12))
    dots = any(math.hypot(x - 2.8, y - ry) <= 1.1 for ry in (4, 8, 12))
    return rows or dots


def pending_shape(x, y):
    cx, cy = 8, 8
    d = math.hypot(x - cx, y - cy)
    face = abs(d - 6.0) <= 0.8
    hands = stroke(segment_distance(x, y, cx, cy, cx, 4.2), 1.4) or stroke(segment_distance(x, y, cx, cy, 10.8, 9.6), 1.4)
    return face or hands


def done_shape(x, y):
    return stroke(segment_distance(x, y, 2.5, 8.5, 6.3, 12.3), 2.2) or stroke(segment_distance(x, y, 6.3, 12.3, 13.8, 3.8), 2.2)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    images = os.path.join(os.path.dirname(here), "skin", "default", "images")
    shapes = {"add": add_shape, "delete": delete_shape, "refresh": refresh_shape,
              "import": import_shape, "export": export_shape, "all": all_shape, "pending": pending_shape, "done": done_shape}
    for name, fn in shapes.items():
        for suffix, colour in (("", ENABLED), ("_disabled", DISABLED)):
            path = os.path.join(images, "toolbar_%s%s.png" % (name, suffix))
            w, h, pixels = icon(fn, colour)
            write_png(path, w, h, pixels)
            print(path)


if __name__ == "__main__":
    main()
