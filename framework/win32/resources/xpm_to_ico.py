#!/usr/bin/env python3
"""Writes a 16-colour XPM picture as a Windows icon file: one image, 4 bits per pixel.

Usage: xpm_to_ico.py <in.xpm> <out.ico>
The XPM's colours must be among the 16 of the standard palette; "None" is transparent.
"""
import re
import struct
import sys

# The standard 16-colour palette, in the order of its indices.
PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]


def read_xpm(text):
    rows = re.findall(r'"([^"]*)"', text)
    width, height, ncolors, cpp = (int(v) for v in rows[0].split()[:4])
    colours = {}
    for line in rows[1:1 + ncolors]:
        key, rest = line[:cpp], line[cpp:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            colours[key] = None
        else:
            rgb = int(value.lstrip("#"), 16)
            if rgb not in PALETTE:
                raise SystemExit(f"colour {value} is not in the 16-colour palette")
            colours[key] = PALETTE.index(rgb)
    pixels = []
    for line in rows[1 + ncolors:1 + ncolors + height]:
        pixels.append([colours[line[i:i + cpp]] for i in range(0, width * cpp, cpp)])
    if len(pixels) != height or any(len(r) != width for r in pixels):
        raise SystemExit("the picture's rows do not match its size")
    return width, height, pixels


def ico(width, height, pixels):
    def row_bytes(bits):  # rows are padded to 32 bits
        return (width * bits + 31) // 32 * 4

    xor, mask = b"", b""
    for row in reversed(pixels):  # bottom-up
        nibbles = [0 if p is None else p for p in row]
        if len(nibbles) % 2:
            nibbles.append(0)
        line = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, len(nibbles), 2))
        xor += line.ljust(row_bytes(4), b"\0")
        bits = 0
        for x, p in enumerate(row):
            if p is None:
                bits |= 1 << (row_bytes(1) * 8 - 1 - x)
        mask += bits.to_bytes(row_bytes(1), "big")
    palette = b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in PALETTE)
    # The image's header gives twice the height: the colours, then the transparency mask.
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(xor) + len(mask),
                         0, 0, 16, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], encoding="ascii") as f:
        data = ico(*read_xpm(f.read()))
    with open(sys.argv[2], "wb") as f:
        f.write(data)
