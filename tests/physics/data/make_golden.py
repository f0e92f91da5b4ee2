#!/usr/bin/env python3
"""Writes the golden carve fixtures of the physics tests.

Each case is a terrain file, a sequence of carves and the terrain expected after them, all in
the collision map file format (big-endian width and height, then the bits most significant
bit first, bit index = column x height + row, row 0 at the bottom). The expected terrain is
computed here, point by point, independently of the C++ carve; golden.txt lists the cases.
Float steps are rounded to 32 bits, as the client computes them.
"""
import math
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def trunc(value):
    return int(math.trunc(value))


class Bits:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.data = bytearray((width * height + 7) // 8)

    def get(self, column, row):
        index = column * self.height + row
        return bool(self.data[index // 8] & (0x80 >> (index % 8)))

    def set(self, column, row, value):
        index = column * self.height + row
        if value:
            self.data[index // 8] |= 0x80 >> (index % 8)
        else:
            self.data[index // 8] &= ~(0x80 >> (index % 8)) & 0xFF

    def write(self, name):
        (HERE / name).write_bytes(struct.pack(">ii", self.width, self.height) + self.data)


def terrain(width, height, seed):
    """Rolling ground with a few holes and overhangs, deterministic."""
    bits = Bits(width, height)
    state = seed
    for column in range(width):
        ground = int(height * 0.55 + height * 0.2 * math.sin(column * 0.31 + seed))
        for row in range(height):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            solid = row < ground or (row < ground + 3 and state % 5 == 0)
            if row < ground and state % 11 == 0:
                solid = False
            bits.set(column, row, solid)
    return bits


def ellipse(width, height):
    bits = Bits(width, height)
    cx, cy = (width - 1) / 2, (height - 1) / 2
    for column in range(width):
        for row in range(height):
            if ((column - cx) / (width / 2)) ** 2 + ((row - cy) / (height / 2)) ** 2 <= 1.0:
                bits.set(column, row, True)
    return bits


def carve(plan, plan_lower, mask, position, centre, scale):
    """One carve into one placed plan, as the client does it (the scaled form when scale != 1)."""
    if scale == 1.0:
        sw, sh = mask.width, mask.height
        mask_bit = mask.get
    else:
        s = f32(scale)
        sw, sh = trunc(f32(s * mask.width)), trunc(f32(s * mask.height))
        inverse = f32(1.0 / s)

        def mask_bit(u, v):
            column, row = trunc(f32(u * inverse)), trunc(f32(v * inverse))
            return 0 <= column < mask.width and 0 <= row < mask.height and mask.get(column, row)
    if sw < 1 or sh < 1:
        return
    hw, hh = sw // 2, sh // 2
    base_x, base_y = f32(position[0] + centre[0]), f32(position[1] + centre[1])
    lower = (f32(base_x - hw), f32(base_y - hh))
    upper = (f32(base_x + hw), f32(base_y + hh))
    plan_upper = (plan_lower[0] + 2 * (plan.width // 2), plan_lower[1] + 2 * (plan.height // 2))
    if not (upper[0] > plan_lower[0] and upper[1] > plan_lower[1] and
            plan_upper[0] > lower[0] and plan_upper[1] > lower[1]):
        return
    dx, dy = trunc(f32(lower[0] - plan_lower[0])), trunc(f32(lower[1] - plan_lower[1]))
    h = min(plan.height, dy + sh) - max(dy, 0)
    w = min(plan.width, dx + sw) - max(dx, 0)
    if h < 1 or w < 1:
        return
    for i in range(w):
        for j in range(h):
            if mask_bit(max(-dx, 0) + i, max(-dy, 0) + j):
                plan.set(max(dx, 0) + i, max(dy, 0) + j, False)


CASES = [
    # name, plan size, plan seed, placed at, carves (mask file, position, centre, scale)
    ("inside", (40, 30), 1, (0, 0), [("mask_9x7.bin", (20.5, 15.25), (0, 0), 1.0)]),
    ("edges", (37, 21), 2, (50, 20), [
        ("mask_9x7.bin", (50.0, 19.0), (0, 0), 1.0),    # over the lower-left corner
        ("mask_9x7.bin", (86.75, 41.5), (0, 0), 1.0),   # over the upper-right corner
        ("mask_9x7.bin", (70.0, 30.0), (-3, 2), 1.0),   # with a centre offset
        ("mask_9x7.bin", (60.0, 10.0), (0, 0), 1.0),    # below the plan: nothing
    ]),
    ("scaled", (64, 48), 3, (0, 0), [
        ("mask_9x7.bin", (16.0, 30.0), (0, 0), 1.5),
        ("mask_9x7.bin", (45.5, 20.0), (0, 0), 0.6),
        ("mask_9x7.bin", (62.0, 2.0), (0, 0), 2.2),
    ]),
    ("tall", (9, 211), 4, (0, 0), [("mask_13x75.bin", (4.0, 120.0), (0, 0), 1.0),
                                   ("mask_13x75.bin", (1.0, 30.0), (0, 0), 1.2)]),
]


def main():
    masks = {"mask_9x7.bin": ellipse(9, 7), "mask_13x75.bin": ellipse(13, 75)}
    for name, bits in masks.items():
        bits.write(name)
    lines = ["# case NAME INPUT OUTPUT PLAN_X PLAN_Y, then: carve MASK X Y CENTRE_X CENTRE_Y SCALE"]
    for name, (width, height), seed, at, carves in CASES:
        plan = terrain(width, height, seed)
        plan.write(f"{name}.in.bin")
        lines.append(f"case {name} {name}.in.bin {name}.out.bin {at[0]} {at[1]}")
        for mask_name, position, centre, scale in carves:
            carve(plan, at, masks[mask_name], position, centre, scale)
            lines.append(f"carve {mask_name} {position[0]} {position[1]} {centre[0]} {centre[1]} {scale}")
        plan.write(f"{name}.out.bin")
    (HERE / "golden.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
