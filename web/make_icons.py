#!/usr/bin/env python3
"""Draws the app icons: a die with three pips on a green board, a sandy road winding
under it. Plain Python (zlib) so the icons are made here at build time.
Usage: make_icons.py OUT_DIR SIZE..."""
import math
import struct
import sys
import zlib

GREEN = (29, 59, 42)
GRASS = (62, 120, 70)
ROAD = (222, 196, 140)
DIE = (246, 244, 236)
PIP = (40, 40, 48)
EDGE = (170, 166, 158)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def cover(d, aa):
    """Coverage of a shape at signed distance d (negative inside), aa pixels soft."""
    return max(0.0, min(1.0, 0.5 - d / aa))


def rounded_box(px, py, cx, cy, half, radius):
    qx = abs(px - cx) - half + radius
    qy = abs(py - cy) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def pixel(u, v, aa):
    # Board: a rounded square of grass on the dark green.
    c = GREEN
    c = mix(c, GRASS, cover(rounded_box(u, v, 0.5, 0.5, 0.46, 0.12), aa))
    # Road: a band along a sine from the bottom left to the top right.
    road_y = 0.78 - 0.56 * u + 0.09 * math.sin(u * 2 * math.pi * 1.5)
    c = mix(c, ROAD, cover(abs(v - road_y) - 0.07, aa) * cover(rounded_box(u, v, 0.5, 0.5, 0.46, 0.12), aa))
    # Die: a rounded white square with a grey rim and three pips on its diagonal.
    d = rounded_box(u, v, 0.5, 0.48, 0.22, 0.06)
    c = mix(c, EDGE, cover(d, aa))
    c = mix(c, DIE, cover(d + 0.012, aa))
    for k in (-1, 0, 1):
        c = mix(c, PIP, cover(math.hypot(u - (0.5 + 0.11 * k), v - (0.48 - 0.11 * k)) - 0.045, aa))
    return c


def png(size):
    aa = 1.5 / size
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel((x + 0.5) / size, (y + 0.5) / size, aa))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b'')


def main():
    out = sys.argv[1]
    for s in sys.argv[2:]:
        with open(f'{out}/icon-{s}.png', 'wb') as f:
            f.write(png(int(s)))


if __name__ == '__main__':
    main()
