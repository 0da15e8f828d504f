#!/usr/bin/env python3
"""Draws the polarity symbol of the board's DC jack into jack.bmp (next to this script).

The symbol is the usual centre-positive one: "GND" on the left, led by a line to the outer
sleeve drawn as a ring open to the right; "+5V" on the right, led by a line to the centre pin,
a dot in the middle of the ring. Black on white, edges anti-aliased in grey.

The file is an uncompressed 8-bit BMP with a 256-level grey palette (entry n is grey n) and a
40-byte BITMAPINFOHEADER, rows bottom-up, 2834 pixels per metre. Everything is written by hand
here, standard library only, so the bytes are exactly these whatever tools are installed.

Usage: make-jack.py [OUTPUT]
"""
import math
import os
import struct
import sys

WIDTH, HEIGHT = 112, 48
PIXELS_PER_METRE = 2834  # 72 dots per inch
SUPERSAMPLE = 4          # 4 x 4 samples a pixel for the grey edges

# Geometry of the symbol, in pixels.
AXIS_Y = 24.0
RING_X, RING_RADIUS, RING_STROKE = 57.0, 12.5, 2.2
RING_GAP_DEGREES = 42.0  # half the opening toward the right
PIN_RADIUS = 3.6
LINE_STROKE = 1.6
TEXT_STROKE = 1.45
CAP_HEIGHT = 10.0

# A small stroke font for the six characters the symbol needs: each glyph is a list of
# polylines in a box 6 wide and 10 high (y down), and its advance.


def _arc(cx, cy, rx, ry, start, end, steps=14):
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + ry * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


GLYPHS = {
    "G": ([_arc(3.2, 5, 3.2, 5, -38, -320) + [(6.4, 5.6), (3.6, 5.6)]], 8.4),
    "N": ([[(0, 10), (0, 0), (6, 10), (6, 0)]], 8.4),
    "D": ([[(0, 0), (2.4, 0)] + _arc(2.4, 5, 3.8, 5, -90, 90) + [(0, 10), (0, 0)]], 8.4),
    "+": ([[(0, 5.2), (6, 5.2)], [(3, 2.2), (3, 8.2)]], 8.0),
    "5": ([[(5.8, 0), (0.8, 0), (0.3, 4.4)] + _arc(2.9, 6.6, 3.1, 3.4, -140, 140)], 8.0),
    "V": ([[(0, 0), (3.1, 10), (6.2, 0)]], 8.0),
}


def text_strokes(text, left, top, scale):
    """Polylines of TEXT with its top-left corner at (left, top), scaled from the glyph box."""
    strokes = []
    x = left
    for ch in text:
        lines, advance = GLYPHS[ch]
        for line in lines:
            strokes.append([(x + px * scale, top + py * scale) for px, py in line])
        x += advance * scale
    return strokes


def text_width(text, scale):
    # The last glyph's box is 6 wide; the rest of its advance is spacing.
    return (sum(GLYPHS[ch][1] for ch in text) - GLYPHS[text[-1]][1] + 6.2) * scale


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


class Symbol:
    def __init__(self):
        scale = CAP_HEIGHT / 10.0
        top = AXIS_Y - CAP_HEIGHT / 2
        gnd_left = 3.0
        plus_right = WIDTH - 3.0
        plus_left = plus_right - text_width("+5V", scale)
        # (polyline, stroke width) pairs
        self.strokes = [(s, TEXT_STROKE) for s in text_strokes("GND", gnd_left, top, scale)]
        self.strokes += [(s, TEXT_STROKE) for s in text_strokes("+5V", plus_left, top, scale)]
        gnd_end = gnd_left + text_width("GND", scale) + 3.0
        self.strokes.append(([(gnd_end, AXIS_Y), (RING_X - RING_RADIUS, AXIS_Y)], LINE_STROKE))
        self.strokes.append(([(RING_X, AXIS_Y), (plus_left - 3.0, AXIS_Y)], LINE_STROKE))
        # Bounding boxes let the sampler skip strokes far from a sample.
        self.boxes = []
        for line, width in self.strokes:
            xs = [p[0] for p in line]
            ys = [p[1] for p in line]
            pad = width
            self.boxes.append((min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad))

    def inked(self, x, y):
        # the centre pin
        r = math.hypot(x - RING_X, y - AXIS_Y)
        if r <= PIN_RADIUS:
            return True
        # the sleeve: a ring with its opening toward the right
        if abs(r - RING_RADIUS) <= RING_STROKE / 2:
            angle = math.degrees(math.atan2(y - AXIS_Y, x - RING_X))
            if abs(angle) >= RING_GAP_DEGREES:
                return True
        for (line, width), (x0, y0, x1, y1) in zip(self.strokes, self.boxes):
            if x < x0 or x > x1 or y < y0 or y > y1:
                continue
            for (ax, ay), (bx, by) in zip(line, line[1:]):
                if segment_distance(x, y, ax, ay, bx, by) <= width / 2:
                    return True
        return False


def render():
    """Grey levels top row first, 0 black to 255 white."""
    symbol = Symbol()
    n = SUPERSAMPLE
    rows = []
    for y in range(HEIGHT):
        row = bytearray(WIDTH)
        for x in range(WIDTH):
            ink = sum(symbol.inked(x + (i + 0.5) / n, y + (j + 0.5) / n)
                      for j in range(n) for i in range(n))
            row[x] = 255 - round(255 * ink / (n * n))
        rows.append(bytes(row))
    return rows


def bmp_bytes(rows):
    row_size = (WIDTH + 3) // 4 * 4
    image_size = row_size * HEIGHT
    palette = b"".join(bytes((n, n, n, 0)) for n in range(256))
    offset = 14 + 40 + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, image_size,
                              PIXELS_PER_METRE, PIXELS_PER_METRE, 256, 0)
    padding = bytes(row_size - WIDTH)
    pixels = b"".join(row + padding for row in reversed(rows))  # bottom-up
    return file_header + info_header + palette + pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "jack.bmp")
    data = bmp_bytes(render())
    with open(out, "wb") as f:
        f.write(data)
    print(f"{out}: {len(data)} bytes")


if __name__ == "__main__":
    main()
