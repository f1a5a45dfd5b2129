#!/usr/bin/env python3
"""Generates every sprite of the game as PNG files, deterministically.

    python3 tools/gen_sprites.py                 # write assets/sprites/*.png, assets/icon.png, the README
    python3 tools/gen_sprites.py --check         # exit 1 if a committed file differs from what this writes
    python3 tools/gen_sprites.py --sheet OUT.png # also write a 3x contact sheet (and OUT_ui.png, OUT_scene.png)

Standard library only. World sprites are drawn at 32 pixels per world unit.
UI sprites are designed small and scaled up by whole numbers (nearest
neighbour) so that they stay crisp on the 720x1280 reference canvas.
"""

import argparse
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITE_DIR = os.path.join(ROOT, "assets", "sprites")
ICON_PATH = os.path.join(ROOT, "assets", "icon.png")
README_PATH = os.path.join(SPRITE_DIR, "README.md")


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


# ---------------------------------------------------------------- palette
# One dark outline for everything in the playing field.
OUTLINE = hexc("2b1d3a")
CLEAR = (0, 0, 0, 0)
WHITE = hexc("ffffff")

# The character: warm yellow-orange so it pops against the cool sky.
P_HI = hexc("fff3c4")
P_LIGHT = hexc("ffd966")
P_BASE = hexc("ffb43b")
P_SHADE = hexc("e8782e")
P_BELLY = hexc("fff4dc")
P_BELLY_SHADE = hexc("f6d9a8")
P_BEAK = hexc("ff7a3d")
P_BEAK_SHADE = hexc("d2502f")
P_CHEEK = hexc("ff8fa3")
P_SWEAT = hexc("8fd8ff")

# Jump platform: grass on caramel earth.
G_LIGHT = hexc("b4ef62")
G_BASE = hexc("6fcb3f")
G_SHADE = hexc("3f9a3a")
D_LIGHT = hexc("f2b56e")
D_BASE = hexc("d98b4a")
D_SHADE = hexc("a85e37")

# Breakable platform: worn wood.
W_LIGHT = hexc("eebd7c")
W_BASE = hexc("c98a4b")
W_SHADE = hexc("93582f")
W_NAIL = hexc("c9c5dc")

# A platform that only crumbles (it never launches): dry, pale sandstone.
CR_LIGHT = hexc("e3d6bf")
CR_BASE = hexc("b3a28a")
CR_SHADE = hexc("7d6d60")

# Hazards: red means danger everywhere.
R_HI = hexc("ffc2b8")
R_LIGHT = hexc("ff7a6e")
R_BASE = hexc("e8424e")
R_SHADE = hexc("a82a4a")
BAT_LIGHT = hexc("c94f86")
BAT_BASE = hexc("9a2f6a")
BAT_SHADE = hexc("6a1f52")

# Machine metal (emitters, shooters, gears, spikes).
M_HI = hexc("f2f1fa")
M_LIGHT = hexc("cfcde2")
M_BASE = hexc("9e9abb")
M_SHADE = hexc("6c6890")

# Laser and bullets.
L_CORE = hexc("fff0f4")
L_BASE = hexc("ff3b6b")
L_GLOW = hexc("ff3b6b", 110)
B_HOT = hexc("fff0a8")
B_LIGHT = hexc("ffc53d")
B_BASE = hexc("ff6b3d")

# Warning stripes: every deadly slab wears them, so no plank reads as a perch.
HZ_YELLOW = hexc("ffd23f")
HZ_YELLOW_SHADE = hexc("e0a82e")
HZ_DARK = hexc("3d2b4f")

# Power-ups.
F_WHITE = hexc("ffffff")
F_LIGHT = hexc("e6eaff")
F_SHADE = hexc("b3bce8")
GOLD = hexc("ffd54a")
C_HI = hexc("e9ffff")
C_LIGHT = hexc("9ff6ff")
C_BASE = hexc("4fd8ef")
C_SHADE = hexc("2a9dc8")
S_PINK_LIGHT = hexc("ff9ccb")
S_PINK = hexc("ff5fa8")
S_PINK_SHADE = hexc("c93a80")

# The rink: cool lilac stone, a frame that stays behind the action.
ST_LIGHT = hexc("c7bdea")
ST_BASE = hexc("9b8fd0")
ST_SHADE = hexc("6e61a8")
ST_MOSS = hexc("7fd06a")
ST_MOSS_SHADE = hexc("4f9e52")

# Sky (used by the icon and the preview; the game draws its own gradient).
SKY_TOP = hexc("5b4fcf")
SKY_MID = hexc("6f9cf0")
SKY_BOTTOM = hexc("bfe3ff")
CLOUD = hexc("ffffff")
CLOUD_SHADE = hexc("dcd6ff")
FAR_SILHOUETTE = hexc("3f3a9e")

# UI: neutral light buttons (tintable), an indigo panel frame.
UI_OUTLINE = OUTLINE
UI_FACE_HI = hexc("ffffff")
UI_FACE = hexc("f1f2fa")
UI_FACE_SHADE = hexc("dcdfef")
UI_LIP = hexc("a9aed0")
PANEL_FRAME_LIGHT = hexc("8d7df0")
PANEL_FRAME = hexc("6552d6")
PANEL_FRAME_SHADE = hexc("4434a8")
PANEL_FACE = hexc("fff7e8")
PANEL_FACE_SHADE = hexc("f5e6cf")
LOGO_HI = hexc("fffbe6")
LOGO_LIGHT = hexc("ffe27a")
LOGO_BASE = hexc("ffb43b")
LOGO_SHADE = hexc("f07a2e")
LOGO_DROP = hexc("4434a8")


# ---------------------------------------------------------------- raster
class Img:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [fill] * (w * h)

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return CLEAR

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def opaque(self, x, y):
        return self.get(x, y)[3] > 0

    def copy(self):
        o = Img(self.w, self.h)
        o.px = list(self.px)
        return o

    def rect(self, x0, y0, x1, y1, c):
        """Fills the inclusive rectangle."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c, angle=0.0):
        """Fills the pixels whose centres lie inside; angle in degrees."""
        ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        r = int(max(rx, ry)) + 2
        for y in range(int(cy) - r, int(cy) + r + 1):
            for x in range(int(cx) - r, int(cx) + r + 1):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                u, v = dx * ca + dy * sa, -dx * sa + dy * ca
                if (u / rx) ** 2 + (v / ry) ** 2 <= 1.0:
                    self.put(x, y, c)

    def poly(self, pts, c):
        """Fills a polygon by pixel centres (even-odd rule)."""
        ys = [p[1] for p in pts]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            yc = y + 0.5
            xs = []
            n = len(pts)
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def outline(self, c=OUTLINE, diagonal=False):
        """Rings every opaque region with one pixel of c on the transparent side."""
        src = self.copy()
        nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nb += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if src.get(x, y)[3] == 0 and any(src.get(x + a, y + b)[3] > 0 for a, b in nb):
                    self.put(x, y, c)

    def blit(self, src, ox=0, oy=0, alpha=1.0):
        for y in range(src.h):
            for x in range(src.w):
                s = src.px[y * src.w + x]
                if s[3] == 0:
                    continue
                a = s[3] / 255.0 * alpha
                d = self.get(x + ox, y + oy)
                if not (0 <= x + ox < self.w and 0 <= y + oy < self.h):
                    continue
                da = d[3] / 255.0
                oa = a + da * (1 - a)
                if oa <= 0:
                    continue
                rgb = tuple(int(round((s[i] * a + d[i] * da * (1 - a)) / oa)) for i in range(3))
                self.put(x + ox, y + oy, rgb + (int(round(oa * 255)),))

    def recolor(self, fn):
        """fn(x, y, colour) -> colour, applied to opaque pixels only."""
        for y in range(self.h):
            for x in range(self.w):
                c = self.px[y * self.w + x]
                if c[3] > 0:
                    self.px[y * self.w + x] = fn(x, y, c)

    def flip_x(self):
        o = Img(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                o.put(self.w - 1 - x, y, self.get(x, y))
        return o

    def scaled(self, k):
        o = Img(self.w * k, self.h * k)
        for y in range(o.h):
            for x in range(o.w):
                o.px[y * o.w + x] = self.px[(y // k) * self.w + x // k]
        return o

    def with_alpha(self, f):
        o = self.copy()
        o.recolor(lambda x, y, c: c[:3] + (int(round(c[3] * f)),))
        return o

    def png_bytes(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for c in self.px[y * self.w:(y + 1) * self.w]:
                raw.extend(c if c[3] else CLEAR)

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


class Rng:
    """xorshift32: the same numbers on every Python version."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def uniform(self, a, b):
        return a + (b - a) * (self.next() / 0xFFFFFFFF)

    def randint(self, a, b):
        return a + self.next() % (b - a + 1)


def sphere_tone(x, y, cx, cy, r):
    """Light from the top left: >0 lit, <0 in shade, in roughly -1..1."""
    nx, ny = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
    return -(nx * 0.6 + ny * 0.8)


def shade_sphere(img, cx, cy, r, hi, light, base, shade, hi_at=0.62, light_at=0.2, shade_at=-0.42):
    def fn(x, y, c):
        t = sphere_tone(x, y, cx, cy, r)
        if hi is not None and t > hi_at and math.hypot(x + 0.5 - cx, y + 0.5 - cy) < r * 0.82:
            return hi
        if t > light_at:
            return light
        if t < shade_at:
            return shade
        return base
    img.recolor(fn)


def bevel(img, light, shade):
    """Edges that face the top-left light get light; the others get shade,
    two pixels deep."""
    src = img.copy()
    def fn(x, y, c):
        if any(not src.opaque(x + a, y + b) for a, b in ((-1, 0), (0, -1), (-1, -1))):
            return light
        if any(not src.opaque(x + a, y + b) for a, b in ((1, 0), (0, 1), (1, 1), (2, 0), (0, 2), (2, 2))):
            return shade
        return c
    img.recolor(fn)


def part(w, h, draw, outline=True):
    """Draws one piece on its own layer and outlines it, so pieces composited
    over one another keep a dark edge between them."""
    p = Img(w, h)
    draw(p)
    if outline:
        p.outline()
    return p


def round_rect_mask(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r * 0.8
    return inside


def fill_mask(img, inside, c):
    for y in range(img.h):
        for x in range(img.w):
            if inside(x, y):
                img.put(x, y, c)


# ---------------------------------------------------------------- character
def draw_player(falling):
    W = H = 32
    img = Img(W, H)

    # feet, behind the body
    def feet(p):
        if falling:
            p.rect(9, 28, 11, 30, P_BEAK)
            p.rect(20, 28, 22, 30, P_BEAK)
        else:
            p.rect(11, 28, 13, 30, P_BEAK)
            p.rect(18, 28, 20, 30, P_BEAK)
            p.put(10, 30, P_BEAK)
            p.put(21, 30, P_BEAK)
    img.blit(part(W, H, feet))

    # head tuft
    def tuft(p):
        if falling:
            # blown straight up by the fall
            p.poly([(13.5, 8), (13, 2), (15.5, 0.5), (16, 8)], P_BASE)
            p.poly([(16, 8), (17.5, 1.5), (19.5, 2.5), (18.5, 8)], P_BASE)
        else:
            # a cowlick curling over to the right
            p.poly([(13.5, 8), (13.2, 5), (14.8, 2.6), (17.5, 1.6), (20.2, 2.6), (17.6, 4.2), (18, 8)], P_BASE)
        p.recolor(lambda x, y, c: P_LIGHT if x < 15 else c)
    img.blit(part(W, H, tuft))

    # little wings at the sides; raised and flapping while falling
    def wings(p):
        if falling:
            p.ellipse(3.8, 15.0, 2.4, 4.8, P_SHADE, angle=-40)
            p.ellipse(28.2, 15.0, 2.4, 4.8, P_SHADE, angle=40)
        else:
            p.ellipse(4.5, 20.0, 2.5, 4.2, P_SHADE, angle=15)
            p.ellipse(27.5, 20.0, 2.5, 4.2, P_SHADE, angle=-15)
        p.recolor(lambda x, y, c: P_BASE if (sphere_tone(x, y, 16, 18, 12) > 0.05 or y < 12) else c)
    img.blit(part(W, H, wings))

    # round body with soft sphere shading and a cream belly
    def body(p):
        p.ellipse(16.0, 18.5, 12.0, 11.0, P_BASE)
        shade_sphere(p, 16.0, 17.5, 12.0, P_HI, P_LIGHT, P_BASE, P_SHADE, hi_at=0.7, light_at=0.3, shade_at=-0.5)
        belly = Img(W, H)
        belly.ellipse(16.0, 24.5, 7.5, 5.2, P_BELLY)
        for y in range(H):
            for x in range(W):
                if belly.opaque(x, y) and p.opaque(x, y):
                    p.put(x, y, P_BELLY_SHADE if y >= 27 or (y >= 26 and abs(x + 0.5 - 16) > 4) else P_BELLY)
    img.blit(part(W, H, body))

    # big eyes: rounded whites, ringed by the outline colour
    for ex in (9, 18):
        inner_side = 1 if ex == 9 else 0
        eye = Img(W, H)
        top = 10 if falling else 11
        rows = 7 if falling else 6
        eye.rect(ex, top, ex + 4, top + rows - 1, WHITE)
        for (x, y) in ((ex, top), (ex + 4, top), (ex, top + rows - 1), (ex + 4, top + rows - 1)):
            eye.put(x, y, CLEAR)
        eye.outline()
        img.blit(eye)
        if falling:
            # tiny pupils: a fright
            img.rect(ex + 1 + inner_side, top + 2, ex + 2 + inner_side, top + 3, OUTLINE)
            # worried brows
            if ex == 9:
                img.line(ex - 1, top - 2, ex + 3, top - 3, OUTLINE)
            else:
                img.line(ex + 1, top - 3, ex + 5, top - 2, OUTLINE)
        else:
            px0 = ex + 1
            img.rect(px0, top + 1, px0 + 2, top + 4, OUTLINE)
            img.put(px0, top + 1, WHITE)
            img.put(px0 + 2, top + 4, P_SWEAT)

    # cheeks
    for (x, y) in ((7, 20), (8, 20), (23, 20), (24, 20)):
        img.put(x, y, P_CHEEK)

    # beak
    if falling:
        img.rect(14, 19, 17, 19, P_BEAK)
        img.rect(15, 20, 16, 21, OUTLINE)
        img.rect(14, 22, 17, 22, P_BEAK_SHADE)
        img.put(13, 19, OUTLINE); img.put(18, 19, OUTLINE)
        img.put(13, 22, OUTLINE); img.put(18, 22, OUTLINE)
        img.put(14, 20, OUTLINE); img.put(17, 20, OUTLINE)
        img.put(14, 21, OUTLINE); img.put(17, 21, OUTLINE)
        img.rect(14, 23, 17, 23, OUTLINE)
        img.rect(14, 18, 17, 18, OUTLINE)
        # a sweat drop
        img.put(26, 7, P_SWEAT)
        img.rect(25, 8, 27, 9, P_SWEAT)
        img.put(25, 8, WHITE)
        for (x, y) in ((26, 6), (25, 7), (27, 7), (24, 8), (28, 8), (24, 9), (28, 9), (25, 10), (26, 10), (27, 10)):
            if not img.opaque(x, y) or img.get(x, y) in (P_BASE, P_LIGHT, P_SHADE, P_HI):
                img.put(x, y, OUTLINE)
    else:
        img.rect(14, 19, 17, 19, P_BEAK)
        img.rect(15, 20, 16, 20, P_BEAK_SHADE)
        img.rect(14, 18, 17, 18, OUTLINE)
        img.put(13, 19, OUTLINE); img.put(18, 19, OUTLINE)
        img.put(14, 20, OUTLINE); img.put(17, 20, OUTLINE)
        img.rect(15, 21, 16, 21, OUTLINE)
    return img


def sprite_player():
    return draw_player(falling=False)


def sprite_player_fall():
    return draw_player(falling=True)


# ---------------------------------------------------------------- platforms
PLATFORM_W, PLATFORM_H = 72, 14
GRASS_DRIPS = [0, 1, 2, 1, 0, 0, 1, 1, 0, 2, 2, 1, 0, 0, 0, 1, 2, 1, 1, 0, 0, 1, 0, 0]
GRASS_BLADES = {7: 2, 8: 1, 19: 1, 28: 2, 29: 1, 43: 1, 44: 2, 56: 2, 57: 1, 64: 1}


def draw_platform(x0, x1, top, bottom):
    img = Img(PLATFORM_W, PLATFORM_H)
    inside = round_rect_mask(x0, top, x1, bottom, 3)
    fill_mask(img, inside, D_BASE)
    # blades of grass poking up, relative to the platform's left end
    for bx, bh in GRASS_BLADES.items():
        x = x0 - 2 + bx
        for k in range(1, min(bh, top - 1) + 1):
            img.put(x, top - k, G_BASE)
    pebble = Rng(7)
    for x in range(x0, x1 + 1):
        col = x - x0
        grass_bottom = top + 3 + GRASS_DRIPS[col % len(GRASS_DRIPS)]
        for y in range(top, bottom + 1):
            if not inside(x, y):
                continue
            if y == top:
                img.put(x, y, G_LIGHT)
            elif y < grass_bottom - 1:
                img.put(x, y, G_BASE)
            elif y < grass_bottom:
                img.put(x, y, G_SHADE)
            elif y >= bottom - 1:
                img.put(x, y, D_SHADE)
            elif y == grass_bottom and col % 3 == 0:
                img.put(x, y, D_SHADE)
            else:
                img.put(x, y, D_BASE)
        if pebble.randint(0, 6) == 0:
            py = min(bottom - 2, grass_bottom + 1 + pebble.randint(0, 2))
            if inside(x, py) and img.get(x, py) == D_BASE:
                img.put(x, py, D_LIGHT)
    # the rounded ends catch light on the left, fall into shade on the right
    for y in range(top + 4, bottom - 1):
        if img.get(x0, y) == D_BASE:
            img.put(x0, y, D_LIGHT)
        if img.get(x1, y) == D_BASE:
            img.put(x1, y, D_SHADE)
    img.outline()
    return img


def sprite_platform():
    return draw_platform(2, 69, 3, 12)


def sprite_platform_bounce_1():
    # squash: lower and wider
    return draw_platform(1, 70, 6, 12)


def sprite_platform_bounce_2():
    # rebound: a little higher and narrower than at rest
    return draw_platform(3, 68, 2, 11)


def draw_breakable():
    img = Img(PLATFORM_W, PLATFORM_H)
    x0, x1, top, bottom = 2, 69, 3, 11
    inside = round_rect_mask(x0, top, x1, bottom, 1)
    fill_mask(img, inside, W_BASE)
    grain = Rng(11)
    for y in range(top, bottom + 1):
        for x in range(x0, x1 + 1):
            if not inside(x, y):
                continue
            if y == top:
                img.put(x, y, W_LIGHT)
            elif y >= bottom - 1:
                img.put(x, y, W_SHADE)
    # two boards: a seam in the middle row, with grain dashes
    for x in range(x0 + 1, x1):
        if x % 9 not in (4,):
            img.put(x, 7, W_SHADE)
    for _ in range(14):
        gx = grain.randint(x0 + 3, x1 - 8)
        gy = 5 if grain.randint(0, 1) else 9
        for k in range(grain.randint(3, 6)):
            if img.get(gx + k, gy) == W_BASE:
                img.put(gx + k, gy, W_SHADE)
    # nails
    for nx in (x0 + 3, x1 - 3):
        for ny in (5, 9):
            img.put(nx, ny, W_NAIL)
    # cracks
    main_crack = [(36, 3), (35, 4), (36, 5), (37, 6), (36, 7), (35, 8), (36, 9), (37, 10), (36, 11)]
    for (x, y) in main_crack:
        img.put(x, y, OUTLINE)
    for (x, y) in [(17, 3), (18, 4), (18, 5), (19, 6)]:
        img.put(x, y, OUTLINE)
    for (x, y) in [(54, 11), (53, 10), (54, 9), (55, 8)]:
        img.put(x, y, OUTLINE)
    # a chipped top corner
    img.put(x1, top, CLEAR)
    img.put(x1 - 1, top, CLEAR)
    img.put(x1, top + 1, CLEAR)
    img.outline()
    return img


def sprite_platform_breakable():
    return draw_breakable()


def sprite_platform_crumbling():
    """The breakable plank's shape in pale sandstone, cracked through, with
    crumbs dropping from it: it gives way without launching."""
    img = draw_breakable()
    tone = {W_LIGHT: CR_LIGHT, W_BASE: CR_BASE, W_SHADE: CR_SHADE, W_NAIL: CR_SHADE}
    img.recolor(lambda x, y, c: tone.get(c, c))
    for crack in ([(9, 4), (10, 5), (10, 6), (11, 7), (10, 8)], [(27, 11), (28, 10), (28, 9), (29, 8)],
                  [(45, 3), (46, 4), (45, 5), (46, 6)], [(62, 10), (63, 9), (62, 8)]):
        for (x, y) in crack:
            img.put(x, y, OUTLINE)
    # crumbs falling off the underside
    for (x, y) in ((14, 13), (31, 13), (50, 13), (58, 13)):
        if img.get(x, y - 1)[3] > 0:
            img.put(x, y, CR_SHADE)
    return img


# Where the plank splits: each boundary is a column per row (rows 0..13).
BREAK_JAG = [0, 0, 0, 0, -1, 0, 1, 0, -1, 0, 1, 0, 0, 0]


def break_pieces(n):
    whole = draw_breakable()
    bounds = [0, 72] if n == 1 else ([0, 36, 72] if n == 2 else [0, 18, 36, 54, 72])
    pieces = []
    for i in range(len(bounds) - 1):
        p = Img(PLATFORM_W, PLATFORM_H)
        for y in range(PLATFORM_H):
            lo = bounds[i] + (BREAK_JAG[y] if i > 0 else 0)
            hi = bounds[i + 1] + (BREAK_JAG[y] if i + 1 < len(bounds) - 1 else 0)
            for x in range(lo, hi):
                c = whole.get(x, y)
                # the old outline at the cut is rebuilt below
                if c[3]:
                    p.put(x, y, c)
        # strip the outline on the cut edge and redraw it so each piece is closed
        cleaned = Img(PLATFORM_W, PLATFORM_H)
        for y in range(PLATFORM_H):
            for x in range(PLATFORM_W):
                c = p.get(x, y)
                if c[3] and c != OUTLINE:
                    cleaned.put(x, y, c)
        cleaned.outline()
        pieces.append((cleaned, (bounds[i] + bounds[i + 1]) / 2.0))
    return pieces


def tilt(img, pivot_x, slope, dx, dy):
    """Moves a piece and tips it by shifting its columns (a crude rotation
    that keeps hard pixel edges)."""
    o = Img(img.w, img.h)
    for x in range(img.w):
        off = int(round(slope * (x - pivot_x)))
        for y in range(img.h):
            c = img.get(x, y)
            if c[3]:
                o.put(x + dx, y + dy + off, c)
    return o


def draw_break(frame):
    img = Img(PLATFORM_W, PLATFORM_H)
    if frame == 1:
        (left, lc), (right, rc) = break_pieces(2)
        img.blit(tilt(left, lc - 18, 0.06, -1, 0))
        img.blit(tilt(right, rc + 18, -0.06, 1, 0))
        return img
    pieces = break_pieces(4)
    # per frame: (dx, dy, slope) for each of the four pieces, and the fade
    moves = {
        2: ([(-3, 1, 0.10), (-1, 2, -0.12), (1, 2, 0.12), (3, 1, -0.10)], 1.0),
        3: ([(-5, 4, 0.18), (-2, 5, -0.20), (2, 5, 0.20), (5, 4, -0.18)], 0.7),
        4: ([(-7, 7, 0.26), (-3, 8, -0.28), (3, 8, 0.28), (7, 7, -0.26)], 0.35),
    }[frame]
    for (piece, cx), (dx, dy, slope) in zip(pieces, moves[0]):
        img.blit(tilt(piece, cx, slope, dx, dy), alpha=moves[1])
    # splinters
    spl = Rng(100 + frame)
    for _ in range(6):
        x, y = spl.randint(4, 67), spl.randint(0, 5 + frame)
        img.put(x, y, W_LIGHT[:3] + (int(255 * moves[1]),))
    return img


def sprite_platform_breakable_break_1():
    return draw_break(1)


def sprite_platform_breakable_break_2():
    return draw_break(2)


def sprite_platform_breakable_break_3():
    return draw_break(3)


def sprite_platform_breakable_break_4():
    return draw_break(4)


# ---------------------------------------------------------------- hazards
def angry_eyes(img, lx, rx, y):
    """Two 3x3 white eyes with pupils looking inwards and frowning brows; lx
    and rx are the left columns of the whites, y their top row."""
    eyes = Img(img.w, img.h)
    for ex in (lx, rx):
        eyes.rect(ex, y, ex + 2, y + 2, WHITE)
    eyes.outline()
    img.blit(eyes)
    img.rect(lx + 2, y + 1, lx + 2, y + 2, OUTLINE)
    img.rect(rx, y + 1, rx, y + 2, OUTLINE)
    # brows slant down towards the middle
    img.line(lx - 1, y - 2, lx + 3, y, OUTLINE)
    img.line(rx - 1, y, rx + 3, y - 2, OUTLINE)


def sprite_enemy_spike():
    W = H = 32
    img = Img(W, H)

    def spikes(p):
        for k in range(8):
            a = math.radians(k * 45)
            tip = (16 + 15.6 * math.cos(a), 16 + 15.6 * math.sin(a))
            b1 = (16 + 7 * math.cos(a - 0.4), 16 + 7 * math.sin(a - 0.4))
            b2 = (16 + 7 * math.cos(a + 0.4), 16 + 7 * math.sin(a + 0.4))
            p.poly([b1, tip, b2], M_BASE)
        shade_sphere(p, 16, 16, 15, M_HI, M_LIGHT, M_BASE, M_SHADE, hi_at=0.75, light_at=0.15, shade_at=-0.3)
    img.blit(part(W, H, spikes))

    def ball(p):
        p.ellipse(16, 16, 9.0, 9.0, R_BASE)
        shade_sphere(p, 16, 16, 9.0, R_HI, R_LIGHT, R_BASE, R_SHADE)
    img.blit(part(W, H, ball))
    angry_eyes(img, 11, 18, 14)
    # gritted teeth
    img.rect(13, 20, 18, 21, WHITE)
    img.rect(12, 19, 19, 19, OUTLINE)
    img.rect(12, 22, 19, 22, OUTLINE)
    img.put(12, 20, OUTLINE); img.put(12, 21, OUTLINE); img.put(19, 20, OUTLINE); img.put(19, 21, OUTLINE)
    img.put(15, 20, OUTLINE); img.put(16, 21, OUTLINE)
    return img


def sprite_enemy_patrol():
    W = H = 32
    img = Img(W, H)

    def wing_shape(p, mirror):
        pts = [(13, 14), (9, 7), (5, 6), (1.5, 9), (1, 14), (3.5, 13), (5, 17), (7.5, 15.5), (9.5, 19.5), (12, 18)]
        if mirror:
            pts = [(32 - x, y) for (x, y) in pts]
        p.poly(pts, BAT_BASE)

    def wings(p):
        wing_shape(p, False)
        wing_shape(p, True)
        p.recolor(lambda x, y, c: BAT_LIGHT if y < 10 else (BAT_SHADE if y > 15 else c))
        # finger bones
        for (a, b) in (((12, 13), (5, 8)), ((19, 13), (26, 8))):
            p.line(a[0], a[1], b[0], b[1], BAT_LIGHT)
    img.blit(part(W, H, wings))

    def ears(p):
        p.poly([(10, 11), (11, 4), (14.5, 9)], BAT_BASE)
        p.poly([(22, 11), (21, 4), (17.5, 9)], BAT_BASE)
        p.put(11, 7, BAT_LIGHT); p.put(12, 8, BAT_LIGHT)
        p.put(20, 7, BAT_LIGHT); p.put(19, 8, BAT_LIGHT)
    img.blit(part(W, H, ears))

    def body(p):
        p.ellipse(16, 17, 8.0, 7.5, R_BASE)
        shade_sphere(p, 16, 17, 8.0, R_HI, R_LIGHT, R_BASE, R_SHADE)
    img.blit(part(W, H, body))

    def feet(p):
        p.rect(13, 25, 13, 26, BAT_SHADE)
        p.rect(18, 25, 18, 26, BAT_SHADE)
    img.blit(part(W, H, feet))
    angry_eyes(img, 11, 18, 15)
    # mouth with fangs
    img.rect(14, 21, 17, 21, OUTLINE)
    img.put(14, 22, WHITE); img.put(17, 22, WHITE)
    for (x, y) in ((13, 22), (15, 22), (16, 22), (18, 22), (14, 23), (17, 23)):
        img.put(x, y, OUTLINE)
    return img


def sprite_laser_emitter():
    W = H = 16
    img = Img(W, H)

    def housing(p):
        fill_mask(p, round_rect_mask(1, 2, 11, 13, 2), M_BASE)
        p.recolor(lambda x, y, c: M_LIGHT if y <= 4 or x <= 2 else (M_SHADE if y >= 11 or x >= 10 else c))
        # bolts
        p.put(3, 4, M_SHADE)
        p.put(3, 11, M_LIGHT)
    img.blit(part(W, H, housing))

    def nozzle(p):
        p.rect(12, 4, 13, 11, M_BASE)
        p.rect(12, 4, 13, 5, M_LIGHT)
        p.rect(12, 10, 13, 11, M_SHADE)
    img.blit(part(W, H, nozzle))

    def lens(p):
        p.ellipse(7, 8, 3.0, 3.0, L_BASE)
        p.recolor(lambda x, y, c: L_CORE if (x, y) in ((5, 6), (6, 6), (5, 7)) else c)
    img.blit(part(W, H, lens))
    # glowing mouth
    img.rect(14, 6, 14, 9, L_BASE)
    img.rect(15, 7, 15, 8, L_CORE)
    return img


def sprite_laser_beam():
    """Six rows of solid beam (all of it deadly) inside a faint glow."""
    W, H = 16, 8
    img = Img(W, H)
    for x in range(W):
        pulse = x % 8 in (0, 1, 2)
        img.put(x, 0, L_GLOW if pulse else hexc("ff3b6b", 60))
        img.put(x, 7, L_GLOW if not pulse else hexc("ff3b6b", 60))
        img.put(x, 1, L_BASE)
        img.put(x, 6, L_BASE)
        img.put(x, 2, L_CORE if pulse else L_BASE)
        img.put(x, 5, L_CORE if not pulse else L_BASE)
        img.put(x, 3, L_CORE)
        img.put(x, 4, L_CORE if x % 4 else WHITE)
    return img


def sprite_bullet():
    img = Img(8, 8)
    img.ellipse(4, 4, 3.1, 3.1, B_BASE)
    shade_sphere(img, 4, 4, 3.1, B_HOT, B_LIGHT, B_BASE, B_BASE, hi_at=0.35, light_at=-0.1)
    img.outline()
    return img


def sprite_shooter():
    W = H = 32
    img = Img(W, H)

    def mount(p):
        fill_mask(p, round_rect_mask(6, 1, 25, 6, 2), M_BASE)
        p.recolor(lambda x, y, c: M_LIGHT if y <= 2 else (M_SHADE if y >= 5 else c))
        p.put(8, 3, M_SHADE); p.put(23, 3, M_SHADE)
    img.blit(part(W, H, mount))

    def barrel(p):
        p.rect(12, 20, 19, 26, M_BASE)
        p.recolor(lambda x, y, c: M_LIGHT if x <= 13 else (M_SHADE if x >= 18 else c))
    img.blit(part(W, H, barrel))

    def muzzle(p):
        p.rect(10, 26, 21, 29, R_BASE)
        p.recolor(lambda x, y, c: R_LIGHT if y == 26 else (R_SHADE if y == 29 else c))
        p.rect(13, 28, 18, 29, OUTLINE)
    img.blit(part(W, H, muzzle))

    def dome(p):
        p.ellipse(16, 14, 11.0, 9.0, M_BASE)
        shade_sphere(p, 16, 13, 11, M_HI, M_LIGHT, M_BASE, M_SHADE)
    img.blit(part(W, H, dome))

    def eye(p):
        p.ellipse(16, 15, 4.2, 4.2, R_BASE)
        shade_sphere(p, 16, 15, 4.2, R_HI, R_LIGHT, R_BASE, R_SHADE, hi_at=0.5)
    img.blit(part(W, H, eye))
    img.rect(15, 14, 16, 16, OUTLINE)
    img.put(14, 13, R_HI)
    # rivets
    for (x, y) in ((8, 13), (23, 13)):
        img.put(x, y, M_SHADE)
        img.put(x, y - 1, M_HI)
    return img


def sprite_gear():
    W = H = 48
    img = Img(W, H)
    c = 24.0
    teeth = 10

    def body(p):
        for y in range(H):
            for x in range(W):
                dx, dy = x + 0.5 - c, y + 0.5 - c
                r = math.hypot(dx, dy)
                a = (math.atan2(dy, dx) / (2 * math.pi) * teeth) % 1.0
                tooth = 0.22 < a < 0.78
                if r <= 17.5 or (tooth and r <= 22.5):
                    p.put(x, y, M_BASE)
        # lightening holes
        for k in range(5):
            a = math.radians(k * 72 - 90)
            hx, hy = c + 11 * math.cos(a), c + 11 * math.sin(a)
            p.ellipse(hx, hy, 2.6, 2.6, CLEAR)
        bevel(p, M_LIGHT, M_SHADE)
    img.blit(part(W, H, body))

    def hub(p):
        p.ellipse(c, c, 5.0, 5.0, R_BASE)
        shade_sphere(p, c, c, 5, R_HI, R_LIGHT, R_BASE, R_SHADE, hi_at=0.5)
    img.blit(part(W, H, hub))
    img.rect(23, 23, 24, 24, OUTLINE)
    # a groove between the teeth and the web
    for y in range(H):
        for x in range(W):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c)
            if 16.0 < r <= 17.0 and img.get(x, y) == M_BASE:
                img.put(x, y, M_SHADE if sphere_tone(x, y, c, c, 16) > 0 else M_LIGHT)
    return img


def hazard_stripes(img, x0, y0, x1, y1, width=4):
    """Diagonal yellow and dark bands over the inclusive rectangle, with a lit
    top row and a shaded bottom one."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            yellow = ((x - y) // width) % 2 == 0
            if y == y0:
                c = HZ_YELLOW if yellow else HZ_DARK
            elif y == y1:
                c = HZ_YELLOW_SHADE if yellow else OUTLINE
            else:
                c = HZ_YELLOW if yellow else HZ_DARK
            img.put(x, y, c)


def metal_tooth(p, base, tip, half):
    """A metal tooth from the middle of its base (a point) to its tip; lit on
    the side facing the top left."""
    (bx, by), (tx, ty) = base, tip
    if bx == tx:
        pts = [(bx - half, by), (tx, ty), (bx + half, by)]
    else:
        pts = [(bx, by - half), (tx, ty), (bx, by + half)]
    p.poly(pts, M_BASE)


def sprite_spike_bar():
    """A striped bar, 3 x 0.5 units of solid danger, with a row of metal teeth
    above and below it (0.125 units each): 96 x 24 px."""
    W, H = 96, 24
    img = Img(W, H)

    def teeth(p):
        for k in range(12):
            cx = 4 + 8 * k
            metal_tooth(p, (cx, 4.5), (cx, 0.2), 3.5)
            metal_tooth(p, (cx, 19.5), (cx, 23.8), 3.5)
        p.recolor(lambda x, y, c: M_LIGHT if (x % 8) < 4 else M_SHADE)
    img.blit(part(W, H, teeth))

    def bar(p):
        hazard_stripes(p, 1, 5, W - 2, 18)
        for x in range(W):
            p.put(x, 4, OUTLINE)
            p.put(x, 19, OUTLINE)
        for y in range(4, 20):
            p.put(0, y, OUTLINE)
            p.put(W - 1, y, OUTLINE)
    img.blit(part(W, H, bar, outline=False))
    # rivets every second tooth
    for k in range(1, 12, 2):
        img.put(4 + 8 * k, 11, M_HI)
        img.put(4 + 8 * k, 12, M_SHADE)
    return img


def sprite_closing_wall():
    """A closing-wall slab, 5 x 0.75 units, solid from edge to edge: a red
    steel body with a band of warning stripes, and a jaw of metal teeth on a
    dark ground at each end, pointing at the gap: 160 x 24 px."""
    W, H = 160, 24
    img = Img(W, H, OUTLINE)
    jaw = 13
    # the red body between the jaws
    for y in range(1, H - 1):
        for x in range(jaw, W - jaw):
            c = R_BASE
            if y <= 2:
                c = R_LIGHT
            elif y >= H - 3:
                c = R_SHADE
            img.put(x, y, c)
    hazard_stripes(img, jaw, 8, W - jaw - 1, 15)
    for x in range(jaw, W - jaw):
        img.put(x, 7, OUTLINE)
        img.put(x, 16, OUTLINE)
    # bolts along the body
    for x in range(jaw + 6, W - jaw - 4, 12):
        img.put(x, 4, R_HI)
        img.put(x, 19, R_SHADE)
    # jaws: teeth on the dark ground pointing outwards, four a side
    for side in (0, 1):
        for k in range(4):
            cy = 3 + 6 * k
            x_base = jaw - 0.5 if side == 0 else W - jaw + 0.5
            x_tip = 0.8 if side == 0 else W - 0.8
            tooth = Img(W, H)
            tooth.poly([(x_base, cy - 2.9), (x_tip, cy), (x_base, cy + 2.9)], M_LIGHT)
            tooth.recolor(lambda x, y, c, cy=cy: M_HI if y + 0.5 < cy else M_SHADE)
            img.blit(tooth)
        edge = jaw - 1 if side == 0 else W - jaw
        for y in range(1, H - 1):
            img.put(edge, y, M_SHADE if side else M_LIGHT)
    # the frame
    for x in range(W):
        img.put(x, 0, OUTLINE)
        img.put(x, H - 1, OUTLINE)
    for y in range(H):
        img.put(0, y, OUTLINE)
        img.put(W - 1, y, OUTLINE)
    return img


# ---------------------------------------------------------------- power-ups
# A left wing, root at (0, 0), spreading up and to the left (y down): an arched
# leading edge ending in a tip, and a scalloped trailing edge of four feathers.
WING_OUTLINE = [(0, -2), (-4, -6), (-9, -9.5), (-14, -11.5), (-19, -12.6), (-21.5, -12.2),
                (-20, -8.8), (-16, -8.4), (-17, -5.2), (-12, -5.0), (-12.8, -1.6), (-8, -2.0),
                (-8.2, 1.6), (-4, 0.2), (-2.6, 3.2), (0, 2.5)]
WING_NOTCHES = [(-16, -8.4), (-12, -5.0), (-8, -2.0), (-4, 0.2)]


def feather_wing(w, h, ox, oy, s=1.0, lift=0.0):
    """A left wing whose root is at (ox, oy); flip it for the right one.
    lift (degrees) swings the tip further up."""
    ca, sa = math.cos(math.radians(lift)), math.sin(math.radians(lift))
    turn = lambda x, y: (x * ca + y * sa, -x * sa + y * ca)
    img = Img(w, h)
    img.poly([(ox + turn(x, y)[0] * s, oy + turn(x, y)[1] * s) for (x, y) in WING_OUTLINE], F_LIGHT)
    mask = img.copy()
    band = max(1, int(round(2 * s)))

    def tone(x, y, c):
        if not mask.opaque(x, y - band) or not mask.opaque(x, y - 1):
            return F_WHITE
        if not mask.opaque(x, y + 1):
            return F_SHADE
        return c
    img.recolor(tone)
    # feather separations run from each notch back towards the leading edge
    for (nx, ny) in WING_NOTCHES:
        (ax, ay), (bx, by) = turn(nx, ny), turn(nx + 5.5, ny - 2.2)
        x0, y0 = int(round(ox + ax * s)), int(round(oy + ay * s))
        x1, y1 = int(round(ox + bx * s)), int(round(oy + by * s))
        for (x, y) in line_points(x0, y0, x1, y1):
            if mask.opaque(x, y) and mask.opaque(x, y - 1):
                img.put(x, y, F_SHADE)
    img.outline()
    return img


def line_points(x0, y0, x1, y1):
    pts = []
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        pts.append((int(round(x0 + (x1 - x0) * i / n)), int(round(y0 + (y1 - y0) * i / n))))
    return pts


def sprite_wings():
    W = H = 32
    img = Img(W, H)
    # golden glow behind the pick-up

    lw = feather_wing(W, H, 15, 22, 0.74, lift=-22)
    img.blit(lw)
    img.blit(lw.flip_x())

    def knot(p):
        p.ellipse(16, 21, 2.8, 2.8, GOLD)
        p.put(15, 20, hexc("fff6c8"))
    img.blit(part(W, H, knot))
    # sparkles
    for (x, y) in ((4, 5), (27, 6), (22, 28), (8, 27)):
        img.put(x, y, WHITE)
        img.put(x - 1, y, hexc("ffffff", 140)); img.put(x + 1, y, hexc("ffffff", 140))
        img.put(x, y - 1, hexc("ffffff", 140)); img.put(x, y + 1, hexc("ffffff", 140))
    return img


def sprite_wings_worn():
    W, H = 48, 24
    img = Img(W, H)

    lw = feather_wing(W, H, 22, 15, 1.0)
    img.blit(lw)
    img.blit(lw.flip_x())
    return img


def sprite_immunity_orb():
    W = H = 24
    img = Img(W, H)
    glow = Img(W, H)
    glow.ellipse(12, 12, 11.8, 11.8, hexc("9ff6ff", 70))
    img.blit(glow)

    def orb(p):
        p.ellipse(12, 12, 9.0, 9.0, C_BASE)
        shade_sphere(p, 12, 12, 9.0, C_HI, C_LIGHT, C_BASE, C_SHADE, hi_at=0.65)
    img.blit(part(W, H, orb))
    # a little shield inside
    shield = [(8.5, 8), (15.5, 8), (15.5, 12), (12, 16.5), (8.5, 12)]
    s = Img(W, H)
    s.poly(shield, WHITE)
    s.recolor(lambda x, y, c: F_LIGHT if x >= 12 else c)
    s.outline(C_SHADE)
    img.blit(s)
    img.put(6, 6, WHITE); img.put(7, 5, WHITE)
    return img


def sprite_immunity_ring():
    W = H = 48
    img = Img(W, H)
    c = 24.0
    for y in range(H):
        for x in range(W):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c)
            t = sphere_tone(x, y, c, c, 22)
            if 20.5 < r <= 23.5:
                img.put(x, y, hexc("9ff6ff", 70))
            elif 19.0 < r <= 20.5:
                img.put(x, y, hexc("e9ffff", 235) if t > 0.35 else hexc("9ff6ff", 220))
            elif 17.5 < r <= 19.0:
                img.put(x, y, hexc("4fd8ef", 200) if t > -0.4 else hexc("2a9dc8", 200))
            elif 15.0 < r <= 17.5:
                img.put(x, y, hexc("9ff6ff", 55))
            elif r <= 15.0:
                img.put(x, y, hexc("9ff6ff", 22))
    # glints on the ring
    for (x, y) in ((10, 9), (11, 8), (9, 10), (38, 37), (37, 38)):
        img.put(x, y, WHITE)
    for (x, y) in ((40, 12), (6, 30)):
        img.put(x, y, WHITE)
        img.put(x - 1, y, hexc("ffffff", 150)); img.put(x + 1, y, hexc("ffffff", 150))
        img.put(x, y - 1, hexc("ffffff", 150)); img.put(x, y + 1, hexc("ffffff", 150))
    return img


def sprite_boost():
    W = H = 24
    img = Img(W, H)

    def base(p):
        fill_mask(p, round_rect_mask(4, 19, 19, 21, 1), M_BASE)
        p.recolor(lambda x, y, c: M_LIGHT if y == 19 else (M_SHADE if y == 21 else c))
    img.blit(part(W, H, base))

    def coil(p):
        for k, y in enumerate(range(8, 19, 2)):
            p.rect(7, y, 16, y, M_LIGHT if k % 2 == 0 else M_BASE)
            p.put(16 if k % 2 == 0 else 7, y + 1, M_SHADE)
    img.blit(part(W, H, coil))

    def cap(p):
        fill_mask(p, round_rect_mask(2, 2, 21, 7, 2), S_PINK)
        p.recolor(lambda x, y, c: S_PINK_LIGHT if y == 3 else (S_PINK_SHADE if y >= 6 else c))
        p.rect(5, 3, 7, 3, WHITE)
    img.blit(part(W, H, cap))
    return img


# ---------------------------------------------------------------- particles (white, for tinting)
def sprite_particle():
    img = Img(8, 8)
    for y in range(8):
        for x in range(8):
            r = math.hypot(x + 0.5 - 4, y + 0.5 - 4)
            if r <= 1.6:
                img.put(x, y, WHITE)
            elif r <= 2.7:
                img.put(x, y, hexc("ffffff", 190))
            elif r <= 3.7:
                img.put(x, y, hexc("ffffff", 80))
    return img


def sprite_dust():
    img = Img(8, 8)
    blob = Img(8, 8)
    blob.ellipse(3.0, 4.6, 2.6, 2.4, WHITE)
    blob.ellipse(5.4, 4.2, 2.2, 2.2, WHITE)
    blob.ellipse(4.2, 2.8, 2.0, 1.8, WHITE)
    # soft underside: the lowest pixels are fainter so the puff feels round
    for y in range(8):
        for x in range(8):
            if blob.opaque(x, y):
                edge = not (blob.opaque(x + 1, y) and blob.opaque(x - 1, y) and blob.opaque(x, y + 1) and blob.opaque(x, y - 1))
                img.put(x, y, hexc("ffffff", 150) if edge else WHITE)
    return img


def sprite_star():
    img = Img(8, 8)
    for i in range(8):
        a = 255 if 2 <= i <= 5 else 150
        img.put(i, 3, hexc("ffffff", a)); img.put(i, 4, hexc("ffffff", a))
        img.put(3, i, hexc("ffffff", a)); img.put(4, i, hexc("ffffff", a))
    for (x, y) in ((2, 2), (5, 2), (2, 5), (5, 5)):
        img.put(x, y, hexc("ffffff", 120))
    for (x, y) in ((0, 3), (0, 4), (7, 3), (7, 4), (3, 0), (4, 0), (3, 7), (4, 7)):
        img.put(x, y, hexc("ffffff", 90))
    return img


# ---------------------------------------------------------------- rink
def sprite_rink_side():
    W, H = 16, 64
    img = Img(W, H)
    # stacked stone blocks, 16 px high; two staggered columns of mortar
    for y in range(H):
        for x in range(W):
            by = y % 16
            if x in (0, 15):
                img.put(x, y, OUTLINE)
                continue
            if by == 15:
                img.put(x, y, ST_SHADE if x not in (1, 14) else OUTLINE)
                continue
            seam = 8 if (y // 16) % 2 == 0 else 4
            if by >= 7 and x == seam + 3 and by < 15:
                img.put(x, y, ST_SHADE)
                continue
            if by == 0:
                img.put(x, y, ST_LIGHT)
            elif x == 1:
                img.put(x, y, ST_LIGHT)
            elif x == 14 or by == 14:
                img.put(x, y, ST_SHADE)
            else:
                img.put(x, y, ST_BASE)
    # a thin horizontal course line in the middle of each block
    for y in range(7, H, 16):
        for x in range(2, 14):
            img.put(x, y, ST_SHADE)
        for x in range(2, 14):
            img.put(x, y + 1, ST_LIGHT if img.get(x, y + 1) == ST_BASE else img.get(x, y + 1))
    # speckles
    rng = Rng(5)
    for _ in range(18):
        x, y = rng.randint(2, 13), rng.randint(1, 62)
        if img.get(x, y) == ST_BASE:
            img.put(x, y, ST_LIGHT if rng.randint(0, 1) else ST_SHADE)
    # moss creeping over the inner (right) edge; the top and bottom rows
    # stay plain stone so the tile repeats seamlessly
    moss = [(13, 20), (14, 20), (12, 21), (13, 21), (14, 21), (13, 22), (14, 23), (13, 24),
            (14, 44), (13, 45), (14, 45), (12, 46), (13, 46), (14, 47), (11, 46)]
    for (x, y) in moss:
        img.put(x, y, ST_MOSS)
    for (x, y) in ((14, 22), (14, 24), (14, 46), (12, 47), (13, 47)):
        img.put(x, y, ST_MOSS_SHADE)
    return img


def sprite_rink():
    side = sprite_rink_side()
    img = Img(320, 64)
    img.blit(side, 0, 0)
    img.blit(side.flip_x(), 304, 0)
    return img


# ---------------------------------------------------------------- parallax layers
BG_W, BG_H = 320, 256


def put_wrapped(img, x, y, c):
    if 0 <= x < img.w:
        img.put(x, y % img.h, c)


def blit_wrapped(dst, src, ox, oy):
    for y in range(src.h):
        for x in range(src.w):
            c = src.px[y * src.w + x]
            if c[3]:
                put_wrapped(dst, x + ox, y + oy, c)


def cloud_shape(w, h, rng, light, shade, rim=None):
    """A flat-bottomed pixel cloud: a row of bumps over a band."""
    c = Img(w, h)
    n = max(2, w // 14)
    base_y = h * 0.68
    c.ellipse(w / 2, base_y, w / 2 - 1, h * 0.3, light)
    for i in range(n):
        bx = w * (0.18 + 0.64 * i / max(1, n - 1)) + rng.uniform(-2, 2)
        br = h * rng.uniform(0.26, 0.42) * (1.15 if 0 < i < n - 1 else 0.85)
        c.ellipse(bx, base_y - br * 0.45, br, br, light)
    # flat bottom
    for y in range(int(base_y + h * 0.18), h):
        for x in range(w):
            c.put(x, y, CLEAR)
    # underside shade band
    cut = int(base_y + h * 0.08)
    for y in range(h):
        for x in range(w):
            if c.opaque(x, y) and (y >= cut or not c.opaque(x, y + 2)):
                c.put(x, y, shade)
    if rim is not None:
        c.outline(rim)
    return c


def sprite_bg_far():
    img = Img(BG_W, BG_H)
    rng = Rng(1234)
    # far-off cloud banks, a shade darker than the sky
    sil = hexc("3f3a9e", 46)
    for (cx, cy, w, h) in ((70, 60, 120, 34), (250, 180, 130, 38), (180, 0, 70, 22)):
        blit_wrapped(img, cloud_shape(w, h, rng, sil, sil), cx - w // 2, cy)
    # a small ringed planet
    planet = Img(20, 14)
    planet.ellipse(10, 7, 5.0, 5.0, hexc("c7bdea", 120))
    planet.ellipse(8.5, 5.5, 2.0, 2.0, hexc("ffffff", 110))
    for x in range(1, 19):
        y = 7 + (1 if x > 10 else 0) - (1 if x < 5 else 0)
        planet.put(x, y, hexc("ffffff", 150))
    blit_wrapped(img, planet, 262, 36)
    for _ in range(70):
        x, y = rng.randint(0, BG_W - 1), rng.randint(0, BG_H - 1)
        a = rng.randint(60, 200)
        put_wrapped(img, x, y, hexc("ffffff", a))
    for _ in range(9):
        x, y = rng.randint(4, BG_W - 5), rng.randint(0, BG_H - 1)
        put_wrapped(img, x, y, hexc("ffffff", 230))
        for (a, b) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            put_wrapped(img, x + a, y + b, hexc("ffffff", 110))
    return img


def sprite_bg_mid():
    img = Img(BG_W, BG_H)
    rng = Rng(99)
    for (cx, cy, w, h) in ((40, 30, 64, 22), (230, 90, 80, 26), (120, 160, 56, 20), (290, 215, 70, 24), (10, 230, 50, 18)):
        c = cloud_shape(w, h, rng, hexc("ffffff", 120), hexc("dcd6ff", 100))
        blit_wrapped(img, c, cx - w // 2, cy)
    return img


def sprite_bg_near():
    img = Img(BG_W, BG_H)
    rng = Rng(4242)
    # large cloud banks hugging the sides keep the middle of the field clear
    for (cx, cy, w, h) in ((10, 40, 110, 36), (312, 150, 120, 40), (0, 205, 90, 30)):
        c = cloud_shape(w, h, rng, hexc("ffffff", 200), hexc("e4ddff", 190), rim=hexc("b9aef0", 150))
        blit_wrapped(img, c, cx - w // 2, cy)
    return img


# ---------------------------------------------------------------- UI (designed small, scaled up)
def draw_button(w, h, r, lip, pressed, k):
    img = Img(w, h)
    drop = 2 if pressed else 0
    lip = 1 if pressed else lip
    m = round_rect_mask(1, 1 + drop, w - 2, h - 2, r)
    fill_mask(img, m, UI_LIP)
    face = lambda x, y: m(x, y) and m(x, y + lip)
    fill_mask(img, face, UI_FACE)
    for y in range(h):
        for x in range(w):
            if face(x, y):
                if not face(x, y - 1) or not face(x - 1, y):
                    img.put(x, y, UI_FACE_HI)
                elif not face(x, y + 1):
                    img.put(x, y, UI_FACE_SHADE)
    # a line between face and lip
    for y in range(h):
        for x in range(w):
            if m(x, y) and not face(x, y) and face(x, y - 1):
                img.put(x, y, UI_FACE_SHADE)
    if not pressed:
        # a shine in the top-left corner
        img.rect(r + 1, 3 + drop, r + 3, 3 + drop, UI_FACE_HI)
    img.outline(UI_OUTLINE)
    return img.scaled(k)


def sprite_ui_button():
    return draw_button(48, 18, 4, 3, False, 4)


def sprite_ui_button_pressed():
    return draw_button(48, 18, 4, 3, True, 4)


def sprite_ui_button_round():
    return draw_button(20, 20, 8, 3, False, 4)


def sprite_ui_panel():
    w, h = 120, 90
    img = Img(w, h)
    outer = round_rect_mask(1, 1, w - 2, h - 2, 6)
    fill_mask(img, outer, PANEL_FRAME)
    for y in range(h):
        for x in range(w):
            if outer(x, y):
                if y <= 3 or x <= 3:
                    img.put(x, y, PANEL_FRAME_LIGHT)
                if y >= h - 6:
                    img.put(x, y, PANEL_FRAME_SHADE)
    inner = round_rect_mask(8, 8, w - 9, h - 11, 3)
    ring = round_rect_mask(7, 7, w - 8, h - 10, 4)
    fill_mask(img, ring, PANEL_FRAME_SHADE)
    fill_mask(img, inner, PANEL_FACE)
    for y in range(h):
        for x in range(w):
            if inner(x, y) and not inner(x, y + 3):
                img.put(x, y, PANEL_FACE_SHADE)
    # rivets in the corners of the frame
    for (x, y) in ((4, 4), (w - 5, 4), (4, h - 8), (w - 5, h - 8)):
        img.put(x, y, PANEL_FACE)
        img.put(x + 1, y + 1, PANEL_FRAME_SHADE)
    img.outline(UI_OUTLINE)
    return img.scaled(4)


# 24x24 glyph designs at 2x -> 48x48, pure white so the scene can tint them.
def glyph(draw):
    g = Img(24, 24)
    draw(g)
    return g.scaled(2)


def knock(g, draw):
    """Cuts a shape out of a glyph."""
    cut = Img(g.w, g.h)
    draw(cut)
    for i, c in enumerate(cut.px):
        if c[3]:
            g.px[i] = CLEAR


def sprite_icon_pause():
    def d(g):
        fill_mask(g, round_rect_mask(5, 4, 9, 19, 1), WHITE)
        fill_mask(g, round_rect_mask(14, 4, 18, 19, 1), WHITE)
    return glyph(d)


def sprite_icon_play():
    return glyph(lambda g: g.poly([(6, 3), (6, 21), (20, 12)], WHITE))


def speaker(g):
    g.rect(3, 9, 6, 14, WHITE)
    g.poly([(6, 9), (12, 3.5), (12, 20.5), (6, 15)], WHITE)


def sprite_icon_sound_on():
    def d(g):
        speaker(g)
        for y in range(24):
            for x in range(24):
                dx, dy = x + 0.5 - 11, y + 0.5 - 12
                r = math.hypot(dx, dy)
                ang = abs(math.degrees(math.atan2(dy, dx)))
                if dx > 0 and ang < 50 and (4.6 <= r <= 6.8 or 8.6 <= r <= 10.8):
                    g.put(x, y, WHITE)
    return glyph(d)


def thick_line(g, x0, y0, x1, y1, r, c):
    """Every pixel whose centre is within r of the segment."""
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy
    for y in range(g.h):
        for x in range(g.w):
            px, py = x + 0.5 - x0, y + 0.5 - y0
            t = max(0.0, min(1.0, (px * dx + py * dy) / ll))
            if math.hypot(px - t * dx, py - t * dy) <= r:
                g.put(x, y, c)


def sprite_icon_sound_off():
    def d(g):
        speaker(g)
        thick_line(g, 14.5, 8.5, 21.5, 15.5, 1.25, WHITE)
        thick_line(g, 21.5, 8.5, 14.5, 15.5, 1.25, WHITE)
    return glyph(d)


def sprite_icon_home():
    def d(g):
        g.poly([(1.5, 12), (12, 2), (22.5, 12)], WHITE)
        g.rect(15, 3, 17, 8, WHITE)
        g.rect(4, 11, 19, 21, WHITE)
        knock(g, lambda c: fill_mask(c, round_rect_mask(10, 14, 13, 21, 1), WHITE))
    return glyph(d)


def sprite_icon_replay():
    def d(g):
        for y in range(24):
            for x in range(24):
                dx, dy = x + 0.5 - 12, y + 0.5 - 12.5
                r = math.hypot(dx, dy)
                ang = math.degrees(math.atan2(dy, dx))
                if 5.5 <= r <= 8.8 and not (-75 < ang < -20):
                    g.put(x, y, WHITE)
        # arrowhead at the gap's end, pointing clockwise
        g.poly([(13, 0.5), (21, 4.5), (14, 9.5)], WHITE)
    return glyph(d)


def sprite_icon_video():
    def d(g):
        fill_mask(g, round_rect_mask(1, 6, 15, 18, 2), WHITE)
        g.poly([(15, 12), (22.5, 6.5), (22.5, 17.5)], WHITE)
        knock(g, lambda c: c.poly([(6, 8.5), (6, 15.5), (11, 12)], WHITE))
    return glyph(d)


def sprite_icon_photo():
    def d(g):
        fill_mask(g, round_rect_mask(1, 6, 22, 20, 3), WHITE)
        g.rect(7, 4, 12, 6, WHITE)
        knock(g, lambda c: c.ellipse(12, 13, 5.2, 5.2, WHITE))
        g.ellipse(12, 13, 3.0, 3.0, WHITE)
        knock(g, lambda c: c.rect(17, 8, 19, 9, WHITE))
    return glyph(d)


def sprite_icon_tv():
    def d(g):
        fill_mask(g, round_rect_mask(1, 7, 22, 20, 3), WHITE)
        knock(g, lambda c: fill_mask(c, round_rect_mask(4, 10, 19, 17, 1), WHITE))
        g.poly([(10, 11), (10, 16.5), (14.5, 13.5)], WHITE)
        thick_line(g, 11.5, 7, 7.5, 1.5, 0.9, WHITE)
        thick_line(g, 12.5, 7, 16.5, 1.5, 0.9, WHITE)
        g.rect(6, 21, 8, 22, WHITE)
        g.rect(15, 21, 17, 22, WHITE)
    return glyph(d)


def sprite_icon_heart():
    def d(g):
        g.ellipse(7.5, 8.5, 5.6, 5.4, WHITE)
        g.ellipse(16.5, 8.5, 5.6, 5.4, WHITE)
        g.poly([(2.2, 10.5), (21.8, 10.5), (12, 21.5)], WHITE)
    return glyph(d)


# Chunky 6x7 letters with two-cell verticals; a cell is 4x5 pixels of the
# 280x80 design.
LETTERS = {
    "U": ["XX..XX", "XX..XX", "XX..XX", "XX..XX", "XX..XX", "XXXXXX", ".XXXX."],
    "P": ["XXXXX.", "XX..XX", "XX..XX", "XXXXX.", "XX....", "XX....", "XX...."],
    "D": ["XXXXX.", "XX..XX", "XX..XX", "XX..XX", "XX..XX", "XX..XX", "XXXXX."],
    "R": ["XXXXX.", "XX..XX", "XX..XX", "XXXXX.", "XX.XX.", "XX..XX", "XX..XX"],
    "A": [".XXXX.", "XX..XX", "XX..XX", "XXXXXX", "XX..XX", "XX..XX", "XX..XX"],
    "F": ["XXXXXX", "XX....", "XX....", "XXXXX.", "XX....", "XX....", "XX...."],
    "T": ["XXXXXX", "..XX..", "..XX..", "..XX..", "..XX..", "..XX..", "..XX.."],
}
CELL_W, CELL_H = 4, 5


def letter_mask(ch):
    rows = LETTERS[ch]
    cw, chh = CELL_W, CELL_H
    m = Img(6 * cw, 7 * chh)
    on = lambda cx, cy: 0 <= cy < 7 and 0 <= cx < 6 and rows[cy][cx] == "X"
    for cy in range(7):
        for cx in range(6):
            if not on(cx, cy):
                continue
            m.rect(cx * cw, cy * chh, cx * cw + cw - 1, cy * chh + chh - 1, WHITE)
            # round the outer corners of the strokes
            for (sx, sy) in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
                if not on(cx + sx, cy) and not on(cx, cy + sy):
                    bx = cx * cw + (0 if sx < 0 else cw - 1)
                    by = cy * chh + (0 if sy < 0 else chh - 1)
                    m.put(bx, by, CLEAR)
    return m


def sprite_logo():
    W, H = 280, 80
    word = "UPDRAFT"
    gap = 4
    lw = 6 * CELL_W
    total = len(word) * lw + (len(word) - 1) * gap
    x0 = (W - total) // 2
    top = 20
    arc = [6, 3, 1, 0, 1, 3, 6]
    letters = Img(W, H)
    for i, ch in enumerate(word):
        letters.blit(letter_mask(ch), x0 + i * (lw + gap), top + arc[i])

    # fill: warm bands from top to bottom, a bright lip on every top edge
    def fn(x, y, c):
        if not letters.opaque(x, y - 1):
            return LOGO_HI
        if not letters.opaque(x, y + 1):
            return LOGO_SHADE
        rel = y - top
        if rel < 12:
            return LOGO_LIGHT
        if rel < 27:
            return LOGO_BASE
        return LOGO_SHADE
    body = letters.copy()
    body.recolor(fn)
    body.outline(OUTLINE, diagonal=True)
    # deep drop shadow under the word
    drop = Img(W, H)
    for y in range(H):
        for x in range(W):
            if body.opaque(x, y):
                for k in range(1, 5):
                    drop.put(x, y + k, LOGO_DROP)
    drop.outline(OUTLINE)

    img = Img(W, H)
    # wings spreading from both ends of the word
    lwimg = feather_wing(W, H, x0 + 7, 40, 1.95)
    img.blit(lwimg)
    img.blit(lwimg.flip_x())
    img.blit(drop)
    img.blit(body)
    for (x, y) in ((x0 + 30, 9), (x0 + total - 34, 11), (W // 2, 7)):
        img.put(x, y, WHITE)
        for (a, b) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            img.put(x + a, y + b, WHITE)
        for (a, b) in ((2, 0), (-2, 0), (0, 2), (0, -2)):
            img.put(x + a, y + b, hexc("ffffff", 150))
    return img.scaled(2)


# ---------------------------------------------------------------- app icon
def lerp_colour(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (255,)


def flat_sky(w, h, bands):
    """Sky in flat bands between the gradient's colours, stepped with a
    one-row checker at each seam; no blended pixels."""
    img = Img(w, h)
    cols = []
    for i in range(bands):
        t = i / (bands - 1)
        cols.append(lerp_colour(SKY_TOP, SKY_MID, t * 2) if t <= 0.5 else lerp_colour(SKY_MID, SKY_BOTTOM, t * 2 - 1))
    for y in range(h):
        b = min(bands - 1, y * bands // h)
        seam = (y + 1) * bands // h != b and b + 1 < bands
        for x in range(w):
            img.put(x, y, cols[b + 1] if seam and (x + y) % 2 == 0 else cols[b])
    return img


def icon_image():
    img = flat_sky(64, 64, 6)
    rng = Rng(3)
    for (x, y) in ((6, 6), (55, 9), (47, 4), (12, 17), (58, 22)):
        img.put(x, y, WHITE)
    for (x, y) in ((9, 10), (51, 15)):
        img.blit(sprite_star(), x - 4, y - 4)
    rim = hexc("b9aef0")
    img.blit(cloud_shape(40, 14, rng, CLOUD, CLOUD_SHADE, rim=rim), -8, 51)
    img.blit(cloud_shape(34, 12, rng, CLOUD, CLOUD_SHADE, rim=rim), 36, 54)
    # a trail of dots under the climb
    for (x, y, a) in ((31, 52, 120), (32, 56, 80), (31, 60, 50)):
        img.put(x, y, hexc("ffffff", a))
        img.put(x + 1, y, hexc("ffffff", a))
    img.blit(sprite_wings_worn(), 8, 16)
    img.blit(sprite_player(), 16, 14)
    return img


# ---------------------------------------------------------------- registry
# (file, function, pixels per unit or None for UI, pivot, frames, purpose)
WORLD, UI = 32, None
# ---------------------------------------------------------------- display face
# Big numbers and short banners ("GET READY", "NEW BEST"): 7 x 10 glyphs with
# two-pixel strokes, a one-pixel outline and a drop shadow, in 9 x 13 cells.
# The game reads the cells in this order (content/ui_kit: kDisplayFaceChars).
DISPLAY_CHARS = "0123456789ABDEGNORSTWY!"
DISPLAY_CELL_W, DISPLAY_CELL_H = 9, 13
# A clear texel between cells, so a glyph drawn at an odd scale never picks
# up its neighbour's outline at its edge.
DISPLAY_PITCH_W, DISPLAY_PITCH_H = DISPLAY_CELL_W + 1, DISPLAY_CELL_H + 1
DISPLAY_PER_ROW = 12
DISPLAY_GLYPHS = {
    "0": [".XXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XXXXXXX", ".XXXXX."],
    "1": ["...XX..", "..XXX..", ".XXXX..", "...XX..", "...XX..", "...XX..", "...XX..", "...XX..", ".XXXXXX", ".XXXXXX"],
    "2": [".XXXXX.", "XXXXXXX", "XX...XX", ".....XX", "....XXX", "..XXXX.", ".XXX...", "XXX....", "XXXXXXX", "XXXXXXX"],
    "3": [".XXXXX.", "XXXXXXX", "XX...XX", ".....XX", "..XXXX.", "..XXXX.", ".....XX", "XX...XX", "XXXXXXX", ".XXXXX."],
    "4": ["....XX.", "...XXX.", "..XXXX.", ".XX.XX.", "XX..XX.", "XXXXXXX", "XXXXXXX", "....XX.", "....XX.", "....XX."],
    "5": ["XXXXXXX", "XXXXXXX", "XX.....", "XXXXXX.", "XXXXXXX", ".....XX", ".....XX", "XX...XX", "XXXXXXX", ".XXXXX."],
    "6": [".XXXXX.", "XXXXXXX", "XX.....", "XXXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XX...XX", "XXXXXXX", ".XXXXX."],
    "7": ["XXXXXXX", "XXXXXXX", ".....XX", "....XXX", "...XXX.", "..XXX..", "..XX...", "..XX...", "..XX...", "..XX..."],
    "8": [".XXXXX.", "XXXXXXX", "XX...XX", "XX...XX", ".XXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XXXXXXX", ".XXXXX."],
    "9": [".XXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XXXXXXX", ".XXXXXX", ".....XX", ".....XX", "XXXXXXX", ".XXXXX."],
    "A": [".XXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XXXXXXX", "XXXXXXX", "XX...XX", "XX...XX", "XX...XX", "XX...XX"],
    "B": ["XXXXXX.", "XXXXXXX", "XX...XX", "XX..XXX", "XXXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XXXXXXX", "XXXXXX."],
    "D": ["XXXXX..", "XXXXXX.", "XX..XXX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX..XXX", "XXXXXX.", "XXXXX.."],
    "E": ["XXXXXXX", "XXXXXXX", "XX.....", "XX.....", "XXXXXX.", "XXXXXX.", "XX.....", "XX.....", "XXXXXXX", "XXXXXXX"],
    "G": [".XXXXX.", "XXXXXXX", "XX...XX", "XX.....", "XX.XXXX", "XX.XXXX", "XX...XX", "XX...XX", "XXXXXXX", ".XXXXX."],
    "N": ["XX...XX", "XXX..XX", "XXXX.XX", "XXXXXXX", "XX.XXXX", "XX..XXX", "XX...XX", "XX...XX", "XX...XX", "XX...XX"],
    "O": [".XXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XXXXXXX", ".XXXXX."],
    "R": ["XXXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XXXXXXX", "XXXXXX.", "XX.XXX.", "XX..XXX", "XX...XX", "XX...XX"],
    "S": [".XXXXX.", "XXXXXXX", "XX...XX", "XXX....", ".XXXXX.", "..XXXXX", ".....XX", "XX...XX", "XXXXXXX", ".XXXXX."],
    "T": ["XXXXXXX", "XXXXXXX", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX.."],
    "W": ["XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX.X.XX", "XX.X.XX", "XXXXXXX", "XXXXXXX", "XXX.XXX", "XX...XX"],
    "Y": ["XX...XX", "XX...XX", "XX...XX", "XXX.XXX", ".XXXXX.", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX.."],
    "!": ["..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX..", ".......", "..XXX..", "..XXX.."],
}


def sprite_font_display():
    rows = (len(DISPLAY_CHARS) + DISPLAY_PER_ROW - 1) // DISPLAY_PER_ROW
    img = Img(DISPLAY_PER_ROW * DISPLAY_PITCH_W, rows * DISPLAY_PITCH_H)
    for i, ch in enumerate(DISPLAY_CHARS):
        ox, oy = (i % DISPLAY_PER_ROW) * DISPLAY_PITCH_W, (i // DISPLAY_PER_ROW) * DISPLAY_PITCH_H
        rows_ = DISPLAY_GLYPHS[ch]
        on = lambda x, y: 0 <= y < 10 and 0 <= x < 7 and rows_[y][x] == "X"
        # Shadow one pixel below the outline, then the outline, then the face.
        for y in range(-1, 12):
            for x in range(-1, 8):
                near = any(on(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                below = any(on(x + dx, y - 1 + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                if near or below:
                    img.put(ox + 1 + x, oy + 1 + y, OUTLINE)
        for y in range(10):
            for x in range(7):
                if on(x, y):
                    # White so a tint colours it; the lower rows a shade darker for depth.
                    c = F_WHITE if y < 5 else (F_LIGHT if y < 8 else F_SHADE)
                    img.put(ox + 1 + x, oy + 1 + y, c)
    return img


def sprite_best_line():
    # The height of the best score, across the 10-unit field: "BEST" in the
    # display face at the left, then a dashed rule. White: the game tints it.
    img = Img(320, 14)
    def on(ch, x, y):
        rows_ = DISPLAY_GLYPHS[ch]
        return 0 <= y < 10 and 0 <= x < 7 and rows_[y][x] == "X"
    text, ox, oy = "BEST", 4, 1
    for i, ch in enumerate(text):
        gx = ox + i * (DISPLAY_CELL_W - 1)
        for y in range(-1, 12):
            for x in range(-1, 8):
                if any(on(ch, x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    img.put(gx + x, oy + y, OUTLINE)
    for i, ch in enumerate(text):
        gx = ox + i * (DISPLAY_CELL_W - 1)
        for y in range(10):
            for x in range(7):
                if on(ch, x, y):
                    img.put(gx + x, oy + y, F_WHITE if y < 5 else (F_LIGHT if y < 8 else F_SHADE))
    start = ox + len(text) * (DISPLAY_CELL_W - 1) + 4
    for x in range(start, 318):
        if (x - start) % 12 < 8:
            for y in (5, 8):
                img.put(x, y, OUTLINE)
            img.put(x, 6, F_WHITE)
            img.put(x, 7, F_LIGHT)
    return img


SPRITES = [
    ("player.png", sprite_player, WORLD, "centre", "-", "the character while rising"),
    ("player_fall.png", sprite_player_fall, WORLD, "centre", "-", "the character while falling"),
    ("platform.png", sprite_platform, WORLD, "centre", "rest frame", "jump platform (grass on earth); top surface at y 3"),
    ("platform_bounce_1.png", sprite_platform_bounce_1, WORLD, "centre", "bounce: 1 of 2 (squash)", "jump platform bounce"),
    ("platform_bounce_2.png", sprite_platform_bounce_2, WORLD, "centre", "bounce: 2 of 2 (rebound), then back to platform.png", "jump platform bounce"),
    ("platform_breakable.png", sprite_platform_breakable, WORLD, "centre", "intact frame", "breakable platform (cracked wood)"),
    ("platform_crumbling.png", sprite_platform_crumbling, WORLD, "centre", "intact frame", "platform that crumbles under the character without launching (sandstone); breaks like the plank"),
    ("platform_breakable_break_1.png", sprite_platform_breakable_break_1, WORLD, "centre", "break: 1 of 4 (splits)", "breakable platform breaking"),
    ("platform_breakable_break_2.png", sprite_platform_breakable_break_2, WORLD, "centre", "break: 2 of 4 (four pieces)", "breakable platform breaking"),
    ("platform_breakable_break_3.png", sprite_platform_breakable_break_3, WORLD, "centre", "break: 3 of 4 (falling, 70%)", "breakable platform breaking"),
    ("platform_breakable_break_4.png", sprite_platform_breakable_break_4, WORLD, "centre", "break: 4 of 4 (falling, 35%), then hidden", "breakable platform breaking"),
    ("enemy_spike.png", sprite_enemy_spike, WORLD, "centre", "-", "spiky ball hazard"),
    ("enemy_patrol.png", sprite_enemy_patrol, WORLD, "centre", "-", "flying critter that patrols"),
    ("laser_emitter.png", sprite_laser_emitter, WORLD, "centre", "-", "laser emitter, firing to the right (flip x for the other side)"),
    ("laser_beam.png", sprite_laser_beam, WORLD, "centre", "-", "laser beam, tiles horizontally"),
    ("bullet.png", sprite_bullet, WORLD, "centre", "-", "shooter bullet"),
    ("shooter.png", sprite_shooter, WORLD, "centre", "-", "shooter turret; barrel points down (its local down is the firing direction)"),
    ("gear.png", sprite_gear, WORLD, "centre", "-", "rotating gear hazard"),
    ("spike_bar.png", sprite_spike_bar, WORLD, "centre", "-", "spike bar: 3 x 0.5 units of striped bar, teeth 0.125 units above and below"),
    ("closing_wall.png", sprite_closing_wall, WORLD, "centre", "-", "closing wall: 5 x 0.75 units, solid to its edges, teeth at both ends"),
    ("wings.png", sprite_wings, WORLD, "centre", "-", "wings pick-up"),
    ("wings_worn.png", sprite_wings_worn, WORLD, "centre", "-", "wings drawn behind the character in flight"),
    ("immunity_orb.png", sprite_immunity_orb, WORLD, "centre", "-", "immunity pick-up"),
    ("immunity_ring.png", sprite_immunity_ring, WORLD, "centre", "-", "ring around the character while immune (semi-transparent)"),
    ("boost.png", sprite_boost, WORLD, "centre", "-", "boost jump pick-up (spring)"),
    ("particle.png", sprite_particle, WORLD, "centre", "-", "soft dot for trails, white: tint it"),
    ("dust.png", sprite_dust, WORLD, "centre", "-", "dust puff for jumps, white: tint it"),
    ("star.png", sprite_star, WORLD, "centre", "-", "sparkle, white: tint it"),
    ("best_line.png", sprite_best_line, WORLD, "centre", "-", "the best score's height across the field: BEST and a dashed rule, white: tint it"),
    ("rink.png", sprite_rink, WORLD, "centre", "-", "the rink: both pillars 10 units apart, tiles vertically; its width (10 units) sets the camera"),
    ("bg_far.png", sprite_bg_far, WORLD, "centre", "-", "parallax layer, far: stars and faint islands; tiles vertically"),
    ("bg_mid.png", sprite_bg_mid, WORLD, "centre", "-", "parallax layer, middle: clouds; tiles vertically"),
    ("bg_near.png", sprite_bg_near, WORLD, "centre", "-", "parallax layer, near: cloud banks at the sides; tiles vertically"),
    ("ui_button.png", sprite_ui_button, UI, "centre", "-", "button, neutral light so a tint colours it; 9-slice borders: left, right 24 px, top, bottom 32 px"),
    ("ui_button_pressed.png", sprite_ui_button_pressed, UI, "centre", "-", "the same button pressed (face 8 px lower, same borders)"),
    ("ui_button_round.png", sprite_ui_button_round, UI, "centre", "-", "round button under the icons"),
    ("ui_panel.png", sprite_ui_panel, UI, "centre", "-", "panel with a thick frame; 9-slice borders: left, right, top 48 px, bottom 56 px"),
    ("icon_pause.png", sprite_icon_pause, UI, "centre", "-", "pause glyph, white: tint it"),
    ("icon_play.png", sprite_icon_play, UI, "centre", "-", "play / resume glyph, white: tint it"),
    ("icon_sound_on.png", sprite_icon_sound_on, UI, "centre", "-", "sound on glyph, white: tint it"),
    ("icon_sound_off.png", sprite_icon_sound_off, UI, "centre", "-", "sound off glyph, white: tint it"),
    ("icon_home.png", sprite_icon_home, UI, "centre", "-", "home glyph, white: tint it"),
    ("icon_replay.png", sprite_icon_replay, UI, "centre", "-", "play again glyph, white: tint it"),
    ("icon_video.png", sprite_icon_video, UI, "centre", "-", "continue by watching a video, white: tint it"),
    ("icon_photo.png", sprite_icon_photo, UI, "centre", "-", "link to the photo profile, white: tint it"),
    ("icon_tv.png", sprite_icon_tv, UI, "centre", "-", "link to the video channel, white: tint it"),
    ("icon_heart.png", sprite_icon_heart, UI, "centre", "-", "link to the supporters' page, white: tint it"),
    ("logo.png", sprite_logo, UI, "centre", "-", "title"),
    ("font_display.png", sprite_font_display, UI, "-", "-", "big-number face: 9x13 cells 10x14 apart (a clear texel between), 12 a row from the top-left, in the order 0-9 ABDEGNORSTWY!; white face: tint it"),
]


def readme(images):
    lines = [
        "# Sprites",
        "",
        "Generated by `tools/gen_sprites.py`; do not edit the PNGs by hand. `tools/gen_sprites.py --check`",
        "fails when a committed file differs from what the script writes.",
        "World sprites are drawn at 32 pixels per world unit: a 32 px sprite is 1 unit. UI sprites are in",
        "pixels of the 720x1280 reference canvas. Every pivot is the sprite's centre. Frames of one",
        "animation share the size and the pivot, so they can be swapped without moving the object.",
        "Sprites marked \"white: tint it\" are pure white with alpha; the renderer's colour gives their colour.",
        "",
        "| File | Size (px) | Pixels per unit | Pivot | Frames | Use |",
        "|---|---|---|---|---|---|",
    ]
    for (name, _, ppu, pivot, frames, use) in SPRITES:
        img = images[name]
        ppu_text = "32" if ppu else "UI (reference canvas)"
        lines.append("| `%s` | %dx%d | %s | %s | %s | %s |" % (name, img.w, img.h, ppu_text, pivot, frames, use))
    lines += [
        "",
        "`../icon.png` (64x64) is the application icon.",
        "",
        "Animations:",
        "",
        "- Jump platform bounce: `platform.png` -> `platform_bounce_1.png` -> `platform_bounce_2.png` -> `platform.png`.",
        "- Breakable platform: `platform_breakable.png` -> `platform_breakable_break_1.png` ... `_4.png`, then the object is hidden.",
        "- Character: `player.png` while rising, `player_fall.png` while falling, `wings_worn.png` behind it in a wings flight.",
        "- Buttons: `ui_button_pressed.png` replaces `ui_button.png` while a finger holds it.",
        "",
        "The rink: `rink.png` is 320 px = 10 units wide (a stone pillar at each edge), so its bounds give",
        "the camera its width; it tiles vertically (64 px = 2 units per tile).",
        "The parallax layers are 320 px wide, as wide as the view, and repeat every 256 px (8 units).",
        "",
        "The background gradient behind the layers is not a sprite; colours that match this art:",
        "top `#5b4fcf`, middle `#6f9cf0`, bottom `#bfe3ff`.",
        "",
    ]
    return "\n".join(lines)


def generate():
    images = {}
    for (name, fn, *_rest) in SPRITES:
        images[name] = fn()
    return images


def contact_sheet(images, names, scale, bg, cols_px):
    pad = 6
    x = y = pad
    row_h = 0
    placed = []
    for n in names:
        im = images[n]
        if x + im.w + pad > cols_px and x > pad:
            x = pad
            y += row_h + pad
            row_h = 0
        placed.append((n, x, y))
        x += im.w + pad
        row_h = max(row_h, im.h)
    sheet = flat_sky(cols_px, y + row_h + pad, 6)
    for (n, px, py) in placed:
        sheet.blit(images[n], px, py)
    return sheet.scaled(scale)


def scene_preview(images):
    """The field at 1x: gradient, layers, rink, a few objects."""
    w, h = 320, 568
    img = flat_sky(w, h, 12)
    for layer, oy in (("bg_far.png", 0), ("bg_mid.png", 40), ("bg_near.png", 90)):
        for k in range(-1, 3):
            img.blit(images[layer], 0, oy + k * 256)
    for k in range(0, 9):
        img.blit(images["rink.png"], 0, k * 64)
    objs = [("platform.png", 60, 500), ("platform.png", 190, 420), ("platform_breakable.png", 90, 330),
            ("player.png", 110, 290), ("enemy_spike.png", 220, 300), ("gear.png", 40, 200),
            ("platform.png", 200, 230), ("wings.png", 150, 160), ("enemy_patrol.png", 240, 120),
            ("shooter.png", 60, 60), ("bullet.png", 72, 100), ("immunity_orb.png", 250, 40),
            ("boost.png", 180, 60), ("laser_emitter.png", 16, 140), ("platform_bounce_1.png", 160, 520)]
    for (n, x, y) in objs:
        img.blit(images[n], x, y)
    for x in range(32, 200, 16):
        img.blit(images["laser_beam.png"], x, 144)
    img.blit(images["immunity_ring.png"], 110 - 8, 290 - 8)
    img.blit(images["player_fall.png"], 240, 470)
    img.blit(images["wings_worn.png"], 232, 470)
    img.blit(images["player_fall.png"], 240, 470)
    return img


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare with the files on disk instead of writing")
    ap.add_argument("--sheet", metavar="PNG", help="also write preview sheets for looking at the art")
    args = ap.parse_args()

    images = generate()
    outputs = {os.path.join(SPRITE_DIR, n): images[n].png_bytes() for n in images}
    outputs[ICON_PATH] = icon_image().png_bytes()
    outputs[README_PATH] = readme(images).encode("utf-8")

    if args.check:
        stale = []
        for path, data in sorted(outputs.items()):
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(os.path.relpath(path, ROOT))
        if stale:
            print("out of date (run tools/gen_sprites.py): " + ", ".join(stale), file=sys.stderr)
            return 1
        return 0

    os.makedirs(SPRITE_DIR, exist_ok=True)
    for path, data in outputs.items():
        with open(path, "wb") as f:
            f.write(data)

    if args.sheet:
        world = [n for (n, _, ppu, *_r) in SPRITES if ppu and not n.startswith("bg_") and n != "rink.png"]
        base, ext = os.path.splitext(args.sheet)
        with open(args.sheet, "wb") as f:
            f.write(contact_sheet(images, world, 3, [SKY_TOP, SKY_MID, SKY_BOTTOM], 420).png_bytes())
        ui = [n for (n, _, ppu, *_r) in SPRITES if not ppu]
        with open(base + "_ui" + ext, "wb") as f:
            f.write(contact_sheet(images, ui, 1, [SKY_TOP, SKY_MID], 1300).png_bytes())
        with open(base + "_scene" + ext, "wb") as f:
            f.write(scene_preview(images).scaled(2).png_bytes())
        with open(base + "_icon" + ext, "wb") as f:
            f.write(icon_image().scaled(4).png_bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())
