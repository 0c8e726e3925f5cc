#!/usr/bin/env python3
"""Draws the calendar list's images (check boxes, selection texture, search
icon) as PNG files. Shapes are rendered with 8x8 supersampling so that the
small sizes stay crisp. Run from the resources directory:

    python3 images-src/make_list_images.py
"""
import math
import os
import struct
import zlib

SS = 8  # samples per pixel and axis


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats for a sample point; averaged per pixel."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                color = [acc[i] / acc[3] for i in range(3)]
            else:
                color = [0, 0, 0]
            row.append(tuple(int(round(max(0, min(255, c)))) for c in color) + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def over(top, bottom):
    """Source-over of two (r, g, b, a) colours with float alpha."""
    ta, ba = top[3], bottom[3]
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple((top[i] * ta + bottom[i] * ba * (1 - ta)) / a for i in range(3)) + (a,)


def rounded_rect_distance(x, y, x0, y0, x1, y1, radius):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0), max(dy, 0))
    inside = min(max(dx, dy), 0)
    return outside + inside - radius


def segment_distance(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - (ax + t * vx), y - (ay + t * vy))


def lerp(c0, c1, t):
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(len(c0)))


def check_box(checked):
    size = 13

    def shade(x, y):
        d = rounded_rect_distance(x, y, 0.0, 0.0, 13.0, 13.0, 2.0)
        t = y / size
        if checked:
            border = (38, 99, 170)
            fill = lerp((92, 160, 230), (50, 120, 200), t)
        else:
            border = (150, 150, 150)
            fill = lerp((255, 255, 255), (232, 232, 232), t)
        color = (0, 0, 0, 0)
        if d <= 0:
            color = fill + (1.0,)
            if d > -1.0:
                color = border + (1.0,)
        if checked:
            dc = min(segment_distance(x, y, 3.2, 6.8, 5.4, 9.0), segment_distance(x, y, 5.4, 9.0, 9.9, 4.0))
            if dc <= 0.95 and d <= 0:
                color = over((255, 255, 255, 1.0), color)
        return color

    return size, size, render(size, size, shade)


def focused():
    width, height = 4, 47

    def shade(x, y):
        if y < 1:
            return (120, 182, 240, 1.0)
        if y >= height - 1:
            return (38, 98, 168, 1.0)
        t = (y - 1) / (height - 2)
        return lerp((86, 156, 226), (50, 118, 194), t) + (1.0,)

    return width, height, render(width, height, shade)


def search_icon():
    size = 16
    grey = (118, 118, 118)

    def shade(x, y):
        cx, cy, r = 6.5, 6.5, 4.4
        ring = abs(math.hypot(x - cx, y - cy) - r) <= 0.85
        handle = segment_distance(x, y, 9.9, 9.9, 13.8, 13.8) <= 1.2
        if ring or handle:
            return grey + (1.0,)
        return (0, 0, 0, 0)

    return size, size, render(size, size, shade)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    images = os.path.join(root, "skin", "default", "images")
    outputs = {
        os.path.join(images, "checkbox_checked_normal.png"): check_box(True),
        os.path.join(images, "unsel_check_box_unchecked.png"): check_box(False),
        os.path.join(images, "focused.png"): focused(),
        os.path.join(root, "plugins", "AddrBookUIPlugin", "search_icon.png"): search_icon(),
    }
    for path, (w, h, pixels) in outputs.items():
        write_png(path, w, h, pixels)
        print(path)


if __name__ == "__main__":
    main()
