#!/usr/bin/env python3
"""Writes the explosion mask bundle/alphamap.bin: a round crater of 201 x 201 bits.

Collision map file format: width and height as 32-bit big-endian integers, then the bits
packed most significant bit first, bit index = column x height + row (row 0 at the bottom).
A set bit is ground that an explosion removes: every pixel whose centre lies within the
circle of radius 100 around the middle pixel.
"""
import pathlib
import struct
import sys

SIZE = 201
RADIUS = 100


def mask_bits(size, radius):
    middle = size // 2
    bits = bytearray((size * size + 7) // 8)
    for column in range(size):
        for row in range(size):
            if (column - middle) ** 2 + (row - middle) ** 2 <= radius * radius:
                index = column * size + row
                bits[index // 8] |= 0x80 >> (index % 8)
    return bits


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        pathlib.Path(__file__).resolve().parent.parent / "bundle" / "alphamap.bin"
    out.write_bytes(struct.pack(">ii", SIZE, SIZE) + mask_bits(SIZE, RADIUS))


if __name__ == "__main__":
    main()
