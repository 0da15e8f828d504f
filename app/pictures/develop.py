#!/usr/bin/env python3
"""Turns the raw render of the board into what a camera would have delivered, and fixes up
the JPEG header afterwards. Standard library only, so the pictures can be remade anywhere.

  develop.py photo RENDER.ppm OUT.ppm    halve the 2x render, add lens fall-off and sensor noise
  develop.py density IN.jpg OUT.jpg DPI  set the JFIF density to DPI x DPI dots per inch

cjpeg has no switch for the density, so the second step rewrites those five bytes of the
APP0 segment in place.
"""
import random
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    # The header is four whitespace-separated tokens; comments start with '#'.
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    if fields[0] != b"P6":
        sys.exit(f"{path}: not a binary PPM")
    width, height, maxval = (int(x) for x in fields[1:])
    if maxval != 255:
        sys.exit(f"{path}: expected 8-bit samples, found maxval {maxval}")
    pixels = data[pos:pos + width * height * 3]
    if len(pixels) != width * height * 3:
        sys.exit(f"{path}: truncated")
    return width, height, pixels


def develop(src, dst):
    width, height, px = read_ppm(src)
    if width % 2 or height % 2:
        sys.exit(f"{src}: the render must have even dimensions")
    ow, oh = width // 2, height // 2
    rng = random.Random(4410)
    out = bytearray(ow * oh * 3)
    cx, cy = (ow - 1) / 2, (oh - 1) / 2
    rmax2 = cx * cx + cy * cy
    stride = width * 3
    for y in range(oh):
        row0 = 2 * y * stride
        row1 = row0 + stride
        dy2 = (y - cy) ** 2
        for x in range(ow):
            i = row0 + 6 * x
            j = row1 + 6 * x
            # A little lens fall-off towards the corners, as a real lens has.
            fall = 1.0 - 0.07 * ((x - cx) ** 2 + dy2) / rmax2
            # Sensor noise: mostly in brightness, a little in colour.
            luma = rng.gauss(0.0, 2.5)
            o = (y * ow + x) * 3
            for c in range(3):
                v = (px[i + c] + px[i + 3 + c] + px[j + c] + px[j + 3 + c]) * 0.25
                v = v * fall + luma + rng.gauss(0.0, 1.3)
                out[o + c] = 0 if v < 0 else 255 if v > 255 else int(v + 0.5)
    with open(dst, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (ow, oh))
        f.write(out)


def set_density(src, dst, dpi):
    data = bytearray(open(src, "rb").read())
    # SOI, then APP0 with "JFIF\0": version (2 bytes), units, Xdensity, Ydensity.
    if data[0:4] != b"\xff\xd8\xff\xe0" or data[6:11] != b"JFIF\x00":
        sys.exit(f"{src}: no JFIF header right after SOI")
    data[13] = 1  # dots per inch
    data[14:16] = dpi.to_bytes(2, "big")
    data[16:18] = dpi.to_bytes(2, "big")
    open(dst, "wb").write(data)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "photo":
        develop(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == "density":
        set_density(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    else:
        sys.exit(__doc__)
