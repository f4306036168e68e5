#!/usr/bin/env python3
"""Writes the installer's icon: one 32 x 32, 16-colour image of a roster
sheet (a blue title band over a grid with a few shifts filled in).

Usage: make-icon.py OUTPUT.ico
"""
import struct
import sys

SIZE = 32
# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, DARK_GREEN, NAVY, TEAL, SILVER, GREY = 0, 2, 4, 6, 7, 8
RED, YELLOW, BLUE, WHITE = 9, 11, 12, 15

# Sheet rectangle (inclusive, top-down rows). Below its title band lies a
# grid of 4 x 4 cells whose outer lines are the sheet's border and band.
LEFT, TOP, RIGHT, BOTTOM = 3, 2, 27, 28
BAND_BOTTOM = 8
CELL_W, CELL_H = 6, 5
# Filled shifts: (column, row) -> colour.
SHIFTS = {(0, 0): BLUE, (1, 0): BLUE, (2, 1): DARK_GREEN, (3, 1): DARK_GREEN,
          (0, 2): RED, (1, 3): YELLOW, (2, 3): YELLOW, (3, 2): TEAL}


def draw():
    """Returns (pixels, opaque): rows top-down of colour indices and flags."""
    pixels = [[BLACK] * SIZE for _ in range(SIZE)]
    opaque = [[False] * SIZE for _ in range(SIZE)]

    def put(x, y, colour):
        pixels[y][x] = colour
        opaque[y][x] = True

    # Shadow one pixel right and below the sheet.
    for y in range(TOP + 2, BOTTOM + 2):
        put(RIGHT + 1, y, GREY)
    for x in range(LEFT + 2, RIGHT + 2):
        put(x, BOTTOM + 1, GREY)
    for y in range(TOP, BOTTOM + 1):
        for x in range(LEFT, RIGHT + 1):
            edge = x in (LEFT, RIGHT) or y in (TOP, BOTTOM)
            if edge:
                put(x, y, BLACK)
            elif y <= BAND_BOTTOM:
                put(x, y, NAVY)
            else:
                put(x, y, WHITE)
    # Two white binding rings in the title band.
    for ring_x in (9, 20):
        for x in range(ring_x, ring_x + 3):
            put(x, 4, WHITE)
            put(x, 6, WHITE)
        put(ring_x, 5, WHITE)
        put(ring_x + 2, 5, WHITE)
    # Grid lines, then the filled cells inside them.
    for y in range(BAND_BOTTOM + 1, BOTTOM):
        for x in range(LEFT + 1, RIGHT):
            if (x - LEFT) % CELL_W == 0 or (y - BAND_BOTTOM) % CELL_H == 0:
                put(x, y, SILVER)
    for (col, row), colour in SHIFTS.items():
        x0 = LEFT + col * CELL_W + 1
        y0 = BAND_BOTTOM + row * CELL_H + 1
        for y in range(y0, y0 + CELL_H - 1):
            for x in range(x0, x0 + CELL_W - 1):
                put(x, y, colour)
    return pixels, opaque


def encode(pixels, opaque):
    """Returns the icon image: header, palette, colour mask, AND mask."""
    colour_rows, mask_rows = [], []
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom-up
        row = pixels[y]
        colour_rows.append(bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2)))
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (0 if opaque[y][x] else 1)
        mask_rows.append(struct.pack('>I', bits))
    colour = b''.join(colour_rows)
    mask = b''.join(mask_rows)
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(colour) + len(mask), 0, 0, 16, 0)
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + colour + mask


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: make-icon.py OUTPUT.ico')
    image = encode(*draw())
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    with open(sys.argv[1], 'wb') as out:
        out.write(directory + entry + image)


if __name__ == '__main__':
    main()
