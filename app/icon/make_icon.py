#!/usr/bin/env python3
"""Draws the program's icon, 32 x 32 in the 16 standard colours, and writes it as XPM.

Usage: make_icon.py > MAINICON.xpm
A page of the phonetic table with a Zhuyin symbol on it, under a magnifying glass.
"""
import math

SIZE = 32
# The 16 colours of the standard palette, by the key each has in the XPM.
PALETTE = {
    "k": "#000000", "m": "#800000", "g": "#008000", "o": "#808000",
    "n": "#000080", "p": "#800080", "t": "#008080", "s": "#C0C0C0",
    "d": "#808080", "r": "#FF0000", "l": "#00FF00", "y": "#FFFF00",
    "b": "#0000FF", "f": "#FF00FF", "a": "#00FFFF", "w": "#FFFFFF",
}
TRANSPARENT = "."

# The Zhuyin symbol on the page, red.
SYMBOL = [
    "..rr......",
    ".rr.......",
    ".rrrrrrrr.",
    "rr.....rr.",
    ".......rr.",
    "......rr..",
    ".....rr...",
    "...rrr....",
    "..rr......",
]


def draw():
    img = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def put(x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            img[y][x] = c

    # The page, with its top right corner folded over.
    left, top, right, bottom, fold = 3, 1, 23, 29, 5
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) > y - top:
                continue
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            put(x, y, "k" if edge else "w")
    for i in range(fold + 1):  # the folded flap
        for j in range(i, fold + 1):
            put(right - fold + i, top + j, "s" if j > i else "k")
        put(right - fold + i, top + fold, "k")
    put(right - fold, top, "k")

    # The symbol, then lines of table text under it.
    for dy, row in enumerate(SYMBOL):
        for dx, c in enumerate(row):
            if c != ".":
                put(6 + dx, 5 + dy, c)
    for y, (x0, x1) in zip(range(17, 28, 2), [(6, 20), (6, 17), (6, 19), (6, 14), (6, 18), (6, 12)]):
        for x in range(x0, x1 + 1):
            put(x, y, "n" if x < x0 + 3 else "d")

    # The magnifying glass: a blue-tinted lens in a dark ring, and its handle.
    cx, cy = 20.5, 18.5
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - cx, y - cy)
            if r < 4.6:
                put(x, y, "a" if (x - cx) + (y - cy) > -3 else "w")
            elif r < 6.6:
                put(x, y, "k" if r > 5.6 else "t")
    for step in range(12):
        t = step / 11
        x, y = 25.0 + t * 5.0, 23.0 + t * 5.0
        for ox, oy in ((0, 0), (1, 0), (0, 1), (1, 1)):
            put(int(x) + ox, int(y) + oy, "o" if step > 1 else "k")
    for step in range(9):  # a dark edge along the handle
        put(27 + step // 2 + 1, 25 + (step + 1) // 2 + 2, "k")
    return img


def xpm(img):
    used = sorted({c for row in img for c in row} - {TRANSPARENT})
    keys = [TRANSPARENT] + used
    lines = ["/* XPM */", "static const char *MAINICON[] = {",
             f'"{SIZE} {SIZE} {len(keys)} 1",', f'"{TRANSPARENT} c None",']
    lines += [f'"{k} c {PALETTE[k]}",' for k in used]
    lines += [f'"{"".join(row)}",' for row in img[:-1]]
    lines.append(f'"{"".join(img[-1])}"')
    lines.append("};")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    print(xpm(draw()), end="")
