#!/usr/bin/env python3
"""Draws the artwork of the first-run screen, the login form and the busy overlay into bundle/.

Every picture is drawn from shapes (gradients, rounded panels, circles, strokes) at twice the
point size it is shown at, and written as an RGBA PNG with zlib; nothing is downloaded.
Run: python3 tools/make_entry_art.py [OUTPUT_DIR]   (default: bundle/ next to this folder)
"""
import math
import pathlib
import struct
import sys
import zlib

GOLD = (247, 227, 121)


# ---------------------------------------------------------------- canvas and PNG
class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, rgb, a):
        if a <= 0:
            return
        p = self.px[y * self.w + x]
        a = min(a, 1.0)
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (rgb[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shape(self, sdf, colour, box=None, alpha=1.0):
        """Fills where sdf(x, y) < 0 (pixel centres), anti-aliased over one pixel.
        colour is an (r, g, b) tuple or a function (x, y) -> (r, g, b[, a])."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        for y in range(y0, y1):
            cy = y + 0.5
            for x in range(x0, x1):
                cx = x + 0.5
                d = sdf(cx, cy)
                cover = 0.5 - d
                if cover <= 0:
                    continue
                c = colour(cx, cy) if callable(colour) else colour
                a = (c[3] / 255.0 if len(c) > 3 else 1.0) * min(cover, 1.0) * alpha
                self.blend(x, y, c, a)

    def flipped(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            row = self.px[y * self.w:(y + 1) * self.w]
            out.px[y * self.w:(y + 1) * self.w] = [list(p) for p in reversed(row)]
        return out

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for p in self.px[y * self.w:(y + 1) * self.w]:
                raw += bytes(max(0, min(255, int(round(v)))) for v in p[:3])
                raw.append(max(0, min(255, int(round(p[3] * 255)))))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


# ---------------------------------------------------------------- shapes
def rrect(x, y, w, h, r):
    cx, cy, hw, hh = x + w / 2, y + h / 2, w / 2, h / 2

    def sdf(px, py):
        qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - r
    return sdf


def circle(cx, cy, r):
    return lambda px, py: math.hypot(px - cx, py - cy) - r


def ring(cx, cy, r, width):
    return lambda px, py: abs(math.hypot(px - cx, py - cy) - r) - width / 2


def capsule(ax, ay, bx, by, r):
    def sdf(px, py):
        dx, dy = bx - ax, by - ay
        t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)
        t = max(0.0, min(1.0, t))
        return math.hypot(px - ax - dx * t, py - ay - dy * t) - r
    return sdf


def polygon(points):
    def sdf(px, py):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
            d = min(d, math.hypot(px - ax - dx * t, py - ay - dy * t))
            if (ay > py) != (by > py) and px < ax + (py - ay) * dx / dy:
                inside = not inside
        return -d if inside else d
    return sdf


def union(*sdfs):
    return lambda px, py: min(s(px, py) for s in sdfs)


def minus(a, b):
    return lambda px, py: max(a(px, py), -b(px, py))


def star(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def vgrad(top, bottom, y0, y1, alpha=255):
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / ((y1 - y0) or 1)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3)) + (alpha,)
    return colour


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def darker(c, f):
    return tuple(v * f for v in c)


# ---------------------------------------------------------------- pieces
def glossy_panel(c, x, y, w, h, r, top, bottom, border, border_width, alpha=255):
    c.shape(rrect(x, y, w, h, r), border + (alpha,))
    bw = border_width
    c.shape(rrect(x + bw, y + bw, w - 2 * bw, h - 2 * bw, max(1, r - bw)), vgrad(top, bottom, y, y + h, alpha))
    # a soft highlight over the upper half
    c.shape(rrect(x + bw + 2, y + bw + 2, w - 2 * bw - 4, (h - 2 * bw) * 0.45, max(1, r - bw - 2)),
            (255, 255, 255, 46))


def background_sky(w, h, top, bottom, hill_colours, seed):
    c = Canvas(w, h)
    c.shape(lambda px, py: -1, vgrad(top, bottom, 0, h))
    # a few faint stars in the upper part
    rnd = seed
    for _ in range(40):
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        sx = rnd % w
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        sy = rnd % (h // 2)
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        size = 1.0 + (rnd % 3) * 0.6
        c.shape(circle(sx, sy, size), (255, 250, 225, 110 + (rnd % 100)), (sx - 4, sy - 4, sx + 4, sy + 4))
    # layered hills at the bottom
    for i, colour in enumerate(hill_colours):
        base = h * (0.62 + 0.1 * i)
        amp = h * (0.05 - 0.01 * i)
        freq = 2 * math.pi / (w * (0.9 - 0.2 * i))
        phase = i * 1.7
        c.shape(lambda px, py, b=base, a=amp, f=freq, p=phase: (b + a * math.sin(px * f + p)) - py,
                vgrad(colour, darker(colour, 0.6), base - amp, h), (0, base - amp - 2, w, h))
    return c


def column(w, h, stone, dark):
    c = Canvas(w, h)
    cap = h * 0.06

    def shade(px, py):
        t = (px / w) * 2 - 1
        light = 1.0 - 0.55 * t * t + 0.15 * (-t)
        return tuple(max(0, min(255, v * light)) for v in stone) + (255,)
    c.shape(rrect(w * 0.14, cap, w * 0.72, h - 2 * cap, 2), shade)
    for i in range(1, 4):  # flutes
        fx = w * (0.14 + 0.72 * i / 4)
        c.shape(capsule(fx, cap * 1.6, fx, h - cap * 1.6, w * 0.025), dark + (120,))
    c.shape(rrect(0, 0, w, cap, 4), vgrad(mix(stone, (255, 255, 255), 0.25), dark, 0, cap))
    c.shape(rrect(0, h - cap, w, cap, 4), vgrad(stone, dark, h - cap, h))
    c.shape(rrect(w * 0.06, cap - 2, w * 0.88, cap * 0.35, 3), darker(stone, 0.85) + (255,))
    c.shape(rrect(w * 0.06, h - cap - cap * 0.3, w * 0.88, cap * 0.35, 3), darker(stone, 0.85) + (255,))
    return c


LETTERS = {  # strokes on a 10 x 14 grid
    "T": [((0, 0), (10, 0)), ((5, 0), (5, 14))],
    "A": [((0, 14), (5, 0)), ((5, 0), (10, 14)), ((2.2, 8.5), (7.8, 8.5))],
    "V": [((0, 0), (5, 14)), ((5, 14), (10, 0))],
    "I": [((5, 0), (5, 14)), ((2, 0), (8, 0)), ((2, 14), (8, 14))],
    "X": [((0, 0), (10, 14)), ((10, 0), (0, 14))],
}


def logo(text, w, h):
    c = Canvas(w, h)
    # a banner plate behind the word
    glossy_panel(c, 6, h * 0.16, w - 12, h * 0.7, h * 0.3, (120, 46, 28), (70, 22, 14), GOLD, 5)
    letter_h = h * 0.44
    unit = letter_h / 14
    spacing = unit * 15
    total = spacing * len(text) - unit * 5
    x0 = (w - total) / 2
    y0 = (h - letter_h) / 2
    strokes = []
    for i, ch in enumerate(text):
        for (ax, ay), (bx, by) in LETTERS[ch]:
            strokes.append((x0 + i * spacing + ax * unit, y0 + ay * unit, x0 + i * spacing + bx * unit, y0 + by * unit))
    outline = union(*[capsule(*s, unit * 2.1) for s in strokes])
    fill = union(*[capsule(*s, unit * 1.2) for s in strokes])
    c.shape(lambda px, py: outline(px - 2, py - 3), (0, 0, 0, 110))
    c.shape(outline, (60, 22, 8, 255))
    c.shape(fill, vgrad((255, 246, 190), (236, 170, 40), y0, y0 + letter_h))
    return c


def button(w, h, top, bottom, border, pressed=False):
    c = Canvas(w, h)
    if pressed:
        top, bottom = darker(top, 0.82), darker(bottom, 0.82)
    c.shape(rrect(2, 5, w - 4, h - 6, h * 0.42), (0, 0, 0, 90))
    glossy_panel(c, 2, 2 + (3 if pressed else 0), w - 4, h - 8, h * 0.4, top, bottom, border, 4)
    return c


def tab(w, h, top, bottom, edge):
    c = Canvas(w, h)
    c.shape(rrect(0, 0, w, h + 20, 18), edge + (255,), (0, 0, w, h))
    c.shape(rrect(4, 4, w - 8, h + 20, 14), vgrad(top, bottom, 0, h), (0, 0, w, h))
    c.shape(rrect(8, 7, w - 16, h * 0.35, 10), (255, 255, 255, 40))
    return c


def text_frame(w, h, border, glow=False):
    c = Canvas(w, h)
    if glow:
        c.shape(rrect(0, 0, w, h, h / 2), border + (90,))
    c.shape(rrect(3, 3, w - 6, h - 6, (h - 6) / 2), border + (255,))
    c.shape(rrect(7, 7, w - 14, h - 14, (h - 14) / 2), vgrad((38, 24, 16), (70, 46, 30), 7, h - 7))
    c.shape(rrect(10, 8, w - 20, 5, 2.5), (0, 0, 0, 70))
    return c


def clear_icon(size, pressed):
    c = Canvas(size, size)
    r = size / 2
    c.shape(circle(r, r, r - 1), (200, 70, 50, 255) if pressed else (120, 96, 80, 235))
    d = size * 0.2
    c.shape(capsule(r - d, r - d, r + d, r + d, size * 0.07), (255, 255, 255, 255))
    c.shape(capsule(r + d, r - d, r - d, r + d, size * 0.07), (255, 255, 255, 255))
    return c


def go_button(size, top, bottom, glyph, pressed):
    c = Canvas(size, size)
    r = size / 2
    if pressed:
        top, bottom = darker(top, 0.8), darker(bottom, 0.8)
    c.shape(circle(r, r + 4, r - 4), (0, 0, 0, 100))
    c.shape(circle(r, r, r - 4), GOLD + (255,))
    c.shape(circle(r, r, r - 10), vgrad(top, bottom, 10, size - 10))
    c.shape(lambda px, py: max(circle(r, r, r - 14)(px, py), py - r * 0.95), (255, 255, 255, 55))
    u = size / 108
    if glyph == "arrow":
        shaft = capsule(r - 20 * u, r, r + 14 * u, r, 6 * u)
        head = polygon([(r + 4 * u, r - 20 * u), (r + 28 * u, r), (r + 4 * u, r + 20 * u)])
        c.shape(union(shaft, head), (255, 255, 255, 255))
    else:
        c.shape(union(capsule(r - 20 * u, r, r + 20 * u, r, 7 * u), capsule(r, r - 20 * u, r, r + 20 * u, 7 * u)),
                (255, 255, 255, 255))
    return c


def gear(size, pressed):
    c = Canvas(size, size)
    r = size / 2
    base = (60, 44, 30) if not pressed else (40, 28, 20)
    c.shape(circle(r, r, r - 2), GOLD + (255,))
    c.shape(circle(r, r, r - 6), vgrad(mix(base, (255, 255, 255), 0.15), base, 0, size))
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        teeth.append(capsule(r + math.cos(a) * r * 0.32, r + math.sin(a) * r * 0.32,
                             r + math.cos(a) * r * 0.58, r + math.sin(a) * r * 0.58, r * 0.1))
    body = minus(union(circle(r, r, r * 0.42), *teeth), circle(r, r, r * 0.17))
    c.shape(body, GOLD + (255,))
    return c


def flag_vn(w, h, pressed):
    c = Canvas(w, h)
    c.shape(rrect(0, 0, w, h, 14), (255, 255, 255, 255) if pressed else GOLD + (255,))
    c.shape(rrect(5, 5, w - 10, h - 10, 10), vgrad((228, 40, 34), (178, 20, 20), 5, h - 5))
    c.shape(star(w / 2, h / 2 + 2, h * 0.3, h * 0.12), (255, 222, 0, 255))
    if pressed:
        c.shape(rrect(5, 5, w - 10, h - 10, 10), (0, 0, 0, 60))
    return c


def flag_en(w, h, pressed):
    c = Canvas(w, h)
    c.shape(rrect(0, 0, w, h, 14), (255, 255, 255, 255) if pressed else GOLD + (255,))
    inner = rrect(5, 5, w - 10, h - 10, 10)
    stripe_h = (h - 10) / 7

    def stripes(px, py):
        k = int((py - 5) / stripe_h)
        return (200, 30, 45, 255) if k % 2 == 0 else (250, 250, 250, 255)
    c.shape(inner, stripes)
    canton = rrect(5, 5, w * 0.46, stripe_h * 4, 10)
    c.shape(lambda px, py: max(inner(px, py), canton(px, py)), (30, 50, 120, 255))
    for row in range(3):
        for col in range(4):
            sx = 5 + w * 0.46 * (col + 0.5) / 4
            sy = 5 + stripe_h * 4 * (row + 0.5) / 3
            c.shape(star(sx, sy, 5, 2), (255, 255, 255, 255), (sx - 7, sy - 7, sx + 7, sy + 7))
    if pressed:
        c.shape(inner, (0, 0, 0, 60))
    return c


def clock_frame(size, frame):
    """Frame 1..9 of the update clock: a dial whose hand swings round while the rim glows."""
    c = Canvas(size, size)
    r = size / 2
    c.shape(circle(r, r, r - 2), (0, 0, 0, 110))
    c.shape(ring(r, r, r - 8, 6), GOLD + (255,))
    c.shape(circle(r, r, r - 12), vgrad((40, 60, 90), (18, 26, 44), 12, size - 12))
    for i in range(12):
        a = i * math.pi / 6
        c.shape(capsule(r + math.cos(a) * r * 0.62, r + math.sin(a) * r * 0.62,
                        r + math.cos(a) * r * 0.72, r + math.sin(a) * r * 0.72, 2.2), (230, 220, 190, 255))
    angle = -math.pi / 2 + (frame - 1) * (2 * math.pi / 9)
    # the trail of the sweeping hand
    for k in range(1, 5):
        ta = angle - k * 0.18
        c.shape(capsule(r, r, r + math.cos(ta) * r * 0.55, r + math.sin(ta) * r * 0.55, 3.5),
                (111, 232, 254, 90 - 18 * k))
    c.shape(capsule(r, r, r + math.cos(angle) * r * 0.58, r + math.sin(angle) * r * 0.58, 4), (111, 232, 254, 255))
    c.shape(capsule(r, r, r + math.cos(angle * 0.25) * r * 0.35, r + math.sin(angle * 0.25) * r * 0.35, 4.5),
            (247, 227, 121, 255))
    c.shape(circle(r, r, 7), GOLD + (255,))
    return c


# ---------------------------------------------------------------- the set
def build():
    art = {}
    art["info_background.png"] = background_sky(480, 640, (16, 30, 66), (52, 120, 140),
                                                [(40, 96, 88), (30, 72, 64), (22, 52, 46)], 7)
    panel = Canvas(720, 480)
    panel.shape(rrect(0, 6, 720, 474, 40), (0, 0, 0, 120))
    panel.shape(rrect(4, 4, 712, 468, 36), (110, 70, 34, 255))
    panel.shape(rrect(10, 10, 700, 456, 30), vgrad((252, 242, 212), (226, 204, 158), 10, 466))
    panel.shape(minus(rrect(24, 24, 672, 428, 20), rrect(27, 27, 666, 422, 17)), (150, 104, 56, 150))
    art["chat_background.png"] = panel
    title = Canvas(480, 80)
    title.shape(polygon([(0, 14), (40, 14), (40, 70), (0, 70), (18, 42)]), (110, 34, 22, 255))
    title.shape(polygon([(480, 14), (440, 14), (440, 70), (480, 70), (462, 42)]), (110, 34, 22, 255))
    glossy_panel(title, 24, 4, 432, 70, 18, (176, 62, 36), (120, 34, 20), GOLD, 4)
    art["popup_title.png"] = title
    art["button_confirm.png"] = button(220, 72, (255, 232, 130), (228, 156, 40), (120, 70, 20))
    art["button_confirm_click.png"] = button(220, 72, (255, 232, 130), (228, 156, 40), (120, 70, 20), pressed=True)
    art["i_ngon_ngu_tieng_viet_mhng.png"] = flag_vn(160, 112, False)
    art["i_ngon_ngu_tieng_viet_mhng_click.png"] = flag_vn(160, 112, True)
    art["i_ngon_ngu_tieng_anh_mhng.png"] = flag_en(160, 112, False)
    art["i_ngon_ngu_tieng_anh_mhng_click.png"] = flag_en(160, 112, True)

    art["i_bg_login.png"] = background_sky(480, 640, (30, 22, 60), (196, 108, 70),
                                           [(92, 60, 70), (62, 42, 54), (38, 28, 38)], 3)
    paper = Canvas(452, 400)
    paper.shape(rrect(4, 10, 448, 390, 26), (0, 0, 0, 110))
    glossy_panel(paper, 0, 0, 448, 392, 26, (250, 238, 204), (222, 198, 150), (110, 70, 34), 7)
    paper.shape(minus(rrect(16, 16, 416, 360, 16), rrect(19, 19, 410, 354, 13)), (150, 104, 56, 150))
    art["i_khung_nen_ghep.png"] = paper
    art["column.png"] = column(80, 640, (196, 180, 150), (110, 96, 76))
    art["back_column.png"] = column(60, 520, (120, 104, 96), (66, 56, 52))
    art["i_logo.png"] = logo("TAVIX", 508, 120)
    art["i_button_sign_in.png"] = tab(160, 56, (52, 70, 96), (24, 34, 52), (82, 174, 191))
    art["i_button_register.png"] = tab(160, 56, (96, 58, 34), (52, 30, 18), (180, 104, 44))
    art["i_khung_text.png"] = text_frame(420, 52, (150, 110, 60))
    art["i_khung_text_click.png"] = text_frame(420, 52, GOLD, glow=True)
    art["i_delete_chat_the_gioi.png"] = clear_icon(32, False)
    art["i_delete_chat_the_gioi_click.png"] = clear_icon(32, True)
    art["i_icon_enter_sign_in.png"] = go_button(108, (70, 200, 240), (20, 110, 170), "arrow", False)
    art["i_icon_enter_sign_in_click.png"] = go_button(108, (70, 200, 240), (20, 110, 170), "arrow", True)
    art["i_icon_enter_register.png"] = go_button(108, (255, 170, 90), (200, 90, 30), "plus", False)
    art["i_icon_enter_register_click.png"] = go_button(108, (255, 170, 90), (200, 90, 30), "plus", True)
    art["i_button_setting.png"] = gear(80, False)
    art["i_button_setting_click.png"] = gear(80, True)
    popup = Canvas(860, 578)
    popup.shape(rrect(0, 8, 860, 570, 44), (0, 0, 0, 110))
    popup.shape(rrect(4, 4, 852, 566, 40), (110, 70, 34, 255))
    popup.shape(rrect(11, 11, 838, 552, 33), vgrad((252, 242, 212), (226, 204, 158), 11, 563))
    popup.shape(minus(rrect(26, 26, 808, 522, 22), rrect(29, 29, 802, 516, 19)), (150, 104, 56, 150))
    art["i_bg_popup.png"] = popup
    art["i_button_doi_ten_phong.png"] = button(230, 60, (122, 74, 40), (70, 38, 20), GOLD)
    art["i_button_cap_nhat_click.png"] = button(230, 60, (122, 74, 40), (70, 38, 20), GOLD, pressed=True)
    for frame in range(1, 10):
        art["loading_anim_%d.png" % frame] = clock_frame(120, frame)
    return art


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "bundle"
    out.mkdir(parents=True, exist_ok=True)
    for name, canvas in build().items():
        (out / name).write_bytes(canvas.png())
        print(name, canvas.w, "x", canvas.h)


if __name__ == "__main__":
    main()
