#!/usr/bin/python3
"""Draws every picture the widget kit embeds and writes them into resources/.

Run from anywhere:  /usr/bin/python3 tools/make_artwork.py
Needs Debian's python3-pil. The output is deterministic (fixed seeds, no clock), so running it
again over an unchanged script gives the same pixels.

Pixel sizes, film-strip pitches and source rectangles are fixed by the widgets that draw these
pictures; the look (dark controls on a light brushed-metal page) is ours. Everything is drawn four times larger
and reduced with a box filter, which gives clean anti-aliased edges at both 1.0 and 0.5 zoom.
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

SS = 4                                  # supersampling factor
OUT = os.path.join (os.path.dirname (os.path.abspath (__file__)), "..", "resources")

# ---------------------------------------------------------------------------------------------
# Helpers


def canvas (w, h, colour = (0, 0, 0, 0)):
    return Image.new ("RGBA", (w * SS, h * SS), colour)


def reduce (img, w, h):
    return img.resize ((w, h), Image.Resampling.BOX)


def s (v):
    return int (round (v * SS))


def box (x0, y0, x1, y1):
    return [s (x0), s (y0), s (x1) - 1, s (y1) - 1]


def lerp (a, b, t):
    return tuple (int (round (a[i] + (b[i] - a[i]) * t)) for i in range (len (a)))


def vertical_gradient (w, h, top, bottom):
    """An RGBA image w x h (already supersampled sizes) from top colour to bottom colour."""
    g = Image.new ("RGBA", (1, h))
    for y in range (h):
        c = lerp (top, bottom, y / max (1, h - 1))
        g.putpixel ((0, y), c if len (c) == 4 else c + (255,))
    return g.resize ((w, h), Image.Resampling.NEAREST)


def diagonal_gradient (w, h, a, b):
    """Top-left colour a to bottom-right colour b."""
    small = Image.new ("RGBA", (64, 64))
    for y in range (64):
        for x in range (64):
            c = lerp (a, b, (x + y) / 126.0)
            small.putpixel ((x, y), c if len (c) == 4 else c + (255,))
    return small.resize ((w, h), Image.Resampling.BILINEAR)


def paste_masked (dst, src, mask_draw):
    """Pastes src (same size as dst) through a mask drawn by mask_draw(ImageDraw)."""
    mask = Image.new ("L", dst.size, 0)
    mask_draw (ImageDraw.Draw (mask))
    dst.paste (src, (0, 0), mask)


def rounded (draw, x0, y0, x1, y1, r, fill = None, outline = None, width = 1):
    draw.rounded_rectangle (box (x0, y0, x1, y1), radius = s (r), fill = fill, outline = outline,
                            width = max (1, s (width)) if outline else 0)


def circle (draw, cx, cy, r, fill = None, outline = None, width = 1):
    draw.ellipse ([s (cx - r), s (cy - r), s (cx + r) - 1, s (cy + r) - 1], fill = fill,
                  outline = outline, width = max (1, s (width)) if outline else 0)


def polar (cx, cy, r, degrees):
    """Point at radius r, angle measured clockwise from straight up."""
    a = math.radians (degrees)
    return cx + r * math.sin (a), cy - r * math.cos (a)


def thick_line (draw, p0, p1, width, fill):
    draw.line ([(s (p0[0]), s (p0[1])), (s (p1[0]), s (p1[1]))], fill = fill, width = s (width))
    for p in (p0, p1):
        circle (draw, p[0], p[1], width / 2.0, fill = fill)


def glow (w, h, cx, cy, r, colour, strength = 1.0):
    """A soft coloured halo as a separate RGBA layer (final size, not supersampled)."""
    layer = Image.new ("RGBA", (w, h), colour[:3] + (0,))
    mask = Image.new ("L", (w, h), 0)
    ImageDraw.Draw (mask).ellipse ([cx - r, cy - r, cx + r, cy + r], fill = int (255 * strength))
    mask = mask.filter (ImageFilter.GaussianBlur (r * 0.6))
    layer.putalpha (mask)
    return layer


# ---------------------------------------------------------------------------------------------
# Knobs

def knob_body (size, cx, cy, skirt_r, cap_r, ridges):
    img = canvas (size[0], size[1])
    d = ImageDraw.Draw (img)
    # skirt with a light rim at the top
    circle (d, cx, cy, skirt_r + 0.8, fill = (8, 8, 9, 255))
    skirt = diagonal_gradient (img.width, img.height, (88, 90, 96), (20, 21, 24))
    paste_masked (img, skirt, lambda m: circle (m, cx, cy, skirt_r, fill = 255))
    d = ImageDraw.Draw (img)
    for k in range (ridges):
        a = 360.0 * k / ridges
        thick_line (d, polar (cx, cy, cap_r + 1.5, a), polar (cx, cy, skirt_r - 1.2, a),
                    max (0.6, skirt_r * 0.035), (14, 14, 16, 255))
    circle (d, cx, cy, cap_r + 1.0, fill = (6, 6, 7, 255))
    cap = diagonal_gradient (img.width, img.height, (112, 115, 122), (34, 35, 39))
    paste_masked (img, cap, lambda m: circle (m, cx, cy, cap_r, fill = 255))
    # soft highlight on the cap
    hi = Image.new ("RGBA", img.size, (255, 255, 255, 0))
    hm = Image.new ("L", img.size, 0)
    ImageDraw.Draw (hm).ellipse ([s (cx - cap_r * 0.8), s (cy - cap_r * 0.9), s (cx + cap_r * 0.3),
                                  s (cy - cap_r * 0.1)], fill = 46)
    hm = hm.filter (ImageFilter.GaussianBlur (s (cap_r * 0.25)))
    hi.putalpha (hm)
    img.alpha_composite (hi)
    return img


def small_knob ():
    """4654 x 111: frames 76 x 76 at a 75-pixel pitch, frame 0 the minimum, 54 the maximum."""
    out = Image.new ("RGBA", (4654, 111), (0, 0, 0, 0))
    cx = cy = 38.0
    body = knob_body ((76, 76), cx, cy, 34.0, 25.5, 28)
    frames = []
    for n in range (55):
        f = body.copy ()
        d = ImageDraw.Draw (f)
        a = -135.0 + 270.0 * n / 54.0
        thick_line (d, polar (cx, cy, 8.0, a), polar (cx, cy, 31.5, a), 4.4, (18, 18, 20, 255))
        thick_line (d, polar (cx, cy, 9.0, a), polar (cx, cy, 30.5, a), 3.0, (246, 244, 238, 255))
        frames.append (reduce (f, 76, 76))
    for n in range (62):
        frame = frames[min (n, 54)]
        # frames overlap by one column; the art stays inside columns 3..73 so the overlap is empty
        out.alpha_composite (frame, (75 * n, 0))
    return out


# The effect selectors write their six type names around the knob, and the lit mark of frame v must
# point at the name of value v. These are the name boxes (x, y, right-aligned) of values 0..5 in the
# control, whose width is 194 at zoom 1.0; the knob is drawn into (47, 20, 100, 100) there.
SELECTOR_NAME_BOXES = [(-36, 100, True), (-44, 42, True), (-36, 4, True),
                       (122, 4, False), (134, 42, False), (126, 100, False)]
SELECTOR_CONTROL_WIDTH = 194


def selector_mark_angles ():
    knob_x = int ((SELECTOR_CONTROL_WIDTH - 100) * 0.5)
    cx, cy = knob_x + 50.0, 70.0
    angles = []
    for (x, y, right) in SELECTOR_NAME_BOXES:
        ax = x + 100.0 if right else float (x)
        ay = y + 10.0
        angles.append (math.degrees (math.atan2 (ax - cx, -(ay - cy))))
    return angles


def selector_knob ():
    """1244 x 200: six frames of 200 x 200 at a 200-pixel pitch, the lit mark at value v's name.

    The knob keeps within a radius of 74 of the frame (37 pixels at zoom 1.0), so the six names that
    the control writes around it stay clear of it."""
    out = Image.new ("RGBA", (1244, 200), (0, 0, 0, 0))
    cx = cy = 100.0
    angles = selector_mark_angles ()
    base = canvas (200, 200)
    d = ImageDraw.Draw (base)
    circle (d, cx, cy, 74, fill = (10, 10, 11, 255))
    ring = diagonal_gradient (base.width, base.height, (70, 72, 78), (16, 17, 19))
    paste_masked (base, ring, lambda m: circle (m, cx, cy, 72.5, fill = 255))
    d = ImageDraw.Draw (base)
    for a in angles:
        circle (d, *polar (cx, cy, 64, a), 5.5, fill = (20, 8, 7, 255))
        circle (d, *polar (cx, cy, 64, a), 4.2, fill = (74, 22, 18, 255))
    body = knob_body ((200, 200), cx, cy, 54.0, 41.0, 32)
    base.alpha_composite (body)
    for v in range (6):
        f = base.copy ()
        d = ImageDraw.Draw (f)
        a = angles[v]
        thick_line (d, polar (cx, cy, 13, a), polar (cx, cy, 38, a), 8.0, (16, 16, 18, 255))
        thick_line (d, polar (cx, cy, 15, a), polar (cx, cy, 36.5, a), 5.2, (240, 238, 232, 255))
        small = reduce (f, 200, 200)
        lx, ly = polar (cx, cy, 64, a)
        small.alpha_composite (glow (200, 200, lx, ly, 11, (255, 80, 40), 0.55))
        dd = ImageDraw.Draw (small)
        dd.ellipse ([lx - 5, ly - 5, lx + 5, ly + 5], fill = (255, 74, 36, 255))
        dd.ellipse ([lx - 2.5, ly - 3.5, lx + 1, ly - 0.5], fill = (255, 190, 150, 255))
        out.alpha_composite (small, (200 * v, 0))
    return out


def knob_shadow ():
    img = Image.new ("RGBA", (110, 110), (0, 0, 0, 0))
    mask = Image.new ("L", (110, 110), 0)
    ImageDraw.Draw (mask).ellipse ([46 - 39, 49 - 39, 46 + 39, 49 + 39], fill = 175)
    img.putalpha (mask.filter (ImageFilter.GaussianBlur (6)))
    return img


# ---------------------------------------------------------------------------------------------
# Switches, lamps and frames

def rocker (lit):
    img = canvas (74, 29)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, 74, 29, 7, fill = (6, 6, 7, 255))
    rounded (d, 1.5, 1.5, 72.5, 27.5, 6, fill = (44, 46, 50, 255))
    rounded (d, 3.5, 3.5, 70.5, 25.5, 5, fill = (10, 10, 11, 255))
    if lit:
        face = vertical_gradient (img.width, img.height, (255, 96, 70), (170, 22, 16))
    else:
        face = vertical_gradient (img.width, img.height, (62, 64, 69), (26, 27, 30))
    paste_masked (img, face, lambda m: rounded (m, 5, 5, 69, 24, 4, fill = 255))
    d = ImageDraw.Draw (img)
    # the rocker's ridge and its lamp stripe
    d.rectangle (box (36, 6, 38, 23), fill = (0, 0, 0, 110))
    stripe = (255, 214, 190, 255) if lit else (70, 26, 22, 255)
    rounded (d, 12, 11, 28, 18, 3, fill = stripe)
    out = reduce (img, 74, 29)
    if lit:
        out.alpha_composite (glow (74, 29, 20, 14, 11, (255, 90, 50), 0.45))
    return out


def four_state ():
    out = Image.new ("RGBA", (80, 110), (0, 0, 0, 0))
    for state in range (4):
        img = canvas (80, 26)
        d = ImageDraw.Draw (img)
        rounded (d, 0, 0, 80, 26, 6, fill = (8, 8, 9, 255))
        rounded (d, 1.5, 1.5, 78.5, 24.5, 5, fill = (34, 36, 40, 255))
        for i, cx in enumerate ((20, 60)):
            on = (state >> i) & 1
            circle (d, cx, 13, 9.5, fill = (4, 4, 4, 255))
            circle (d, cx, 13, 8, fill = (255, 70, 42, 255) if on else (66, 18, 14, 255))
            circle (d, cx - 2.5, 10.5, 3, fill = (255, 200, 170, 255) if on else (96, 40, 34, 255))
        frame = reduce (img, 80, 26)
        for i, cx in enumerate ((20, 60)):
            if (state >> i) & 1:
                frame.alpha_composite (glow (80, 26, cx, 13, 12, (255, 90, 50), 0.5))
        out.alpha_composite (frame, (0, 28 * state))
    return out


def display_frame ():
    img = canvas (212, 82)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, 212, 82, 14, fill = (84, 86, 92, 255))
    rounded (d, 1, 2, 212, 82, 14, fill = (12, 12, 14, 255))
    rounded (d, 3, 3, 209, 79, 12, fill = (4, 5, 6, 255))
    glass = vertical_gradient (img.width, img.height, (16, 22, 28), (6, 8, 10))
    paste_masked (img, glass, lambda m: rounded (m, 6, 6, 206, 76, 10, fill = 255))
    return reduce (img, 212, 82)


def value_bar ():
    """239 x 33: the field in rows 0..17; columns 235..238 hold the right cap, drawn stretched to
    the full 33 rows because the widget squeezes those four columns into 18 rows."""
    w, h = 239, 33
    out = Image.new ("RGBA", (w, h), (0, 0, 0, 0))
    field = canvas (260, 18)
    d = ImageDraw.Draw (field)
    rounded (d, 0, 0, 260, 18, 5, fill = (74, 78, 84, 255))
    rounded (d, 0, 0, 260, 17, 5, fill = (0, 0, 0, 255))
    rounded (d, 1, 1, 259, 16, 4, fill = (12, 14, 17, 255))
    d.rectangle (box (4, 2, 256, 3), fill = (24, 28, 33, 255))
    field = reduce (field, 260, 18)
    out.alpha_composite (field.crop ((0, 0, 235, 18)), (0, 0))
    cap = canvas (20, 18)
    d = ImageDraw.Draw (cap)
    rounded (d, -20, 0, 20, 18, 5, fill = (74, 78, 84, 255))
    rounded (d, -20, 0, 20, 17, 5, fill = (0, 0, 0, 255))
    rounded (d, -20, 1, 19, 16, 4, fill = (12, 14, 17, 255))
    cap = reduce (cap, 20, 18).crop ((16, 0, 20, 18)).resize ((4, 33), Image.Resampling.BILINEAR)
    out.alpha_composite (cap, (235, 0))
    return out


# ---------------------------------------------------------------------------------------------
# Piano keys

def white_key (down):
    img = canvas (25, 152)
    top, bottom = ((214, 212, 204), (232, 230, 222)) if down else ((242, 240, 233), (252, 251, 246))
    img.paste (vertical_gradient (img.width, img.height, top + (255,), bottom + (255,)), (0, 0))
    d = ImageDraw.Draw (img)
    d.rectangle (box (0, 0, 1, 152), fill = (70, 70, 72, 255))
    d.rectangle (box (23, 0, 25, 152), fill = (190, 188, 180, 255))
    lip = 146 if down else 142
    d.rectangle (box (1, lip, 23, 152), fill = (186, 184, 176, 255) if down else (214, 212, 204, 255))
    d.rectangle (box (1, 150, 25, 152), fill = (120, 118, 112, 255))
    if down:
        shade = Image.new ("RGBA", img.size, (0, 0, 0, 0))
        shade.paste (vertical_gradient (img.width, s (24), (0, 0, 0, 70), (0, 0, 0, 0)), (0, 0))
        img.alpha_composite (shade)
    return reduce (img, 25, 152).convert ("RGB")


def black_key (down):
    img = canvas (16, 100)
    d = ImageDraw.Draw (img)
    rounded (d, 0, -4, 16, 100, 2, fill = (4, 4, 5, 255))
    body = (34, 34, 37) if down else (22, 22, 24)
    rounded (d, 1.5, -4, 14.5, 98.5, 1.5, fill = body + (255,))
    d.rectangle (box (2, 0, 3, 90), fill = (58, 58, 63, 255))
    d.rectangle (box (13, 0, 14, 90), fill = (12, 12, 13, 255))
    face_top = 92 if down else 86
    face = vertical_gradient (img.width, img.height, (70, 70, 76), (36, 36, 40))
    paste_masked (img, face, lambda m: rounded (m, 2, face_top, 14, 98, 1.5, fill = 255))
    d = ImageDraw.Draw (img)
    if not down:
        d.rectangle (box (4, 8, 6, 80), fill = (48, 48, 53, 255))
    return reduce (img, 16, 100)


# ---------------------------------------------------------------------------------------------
# Buttons

def button_face (h):
    # One face carries a black caption and, pressed (the widget darkens it by 0x22000000), a white
    # one: a mid grey keeps both above 4.5 : 1 wherever the caption stands.
    img = canvas (100, h)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, 100, h, 3, fill = (26, 27, 30, 255))
    face = vertical_gradient (img.width, img.height, (134, 136, 140), (118, 120, 124))
    paste_masked (img, face, lambda m: rounded (m, 1, 1, 99, h - 1, 2.5, fill = 255))
    d = ImageDraw.Draw (img)
    d.rectangle (box (2, 1, 98, 2), fill = (164, 166, 170, 255))
    return reduce (img, 100, h)


def lib_body (highlight):
    img = canvas (230, 48)
    d = ImageDraw.Draw (img)
    border = (96, 156, 226, 255) if highlight else (92, 94, 100, 255)
    top, bottom = ((52, 84, 128), (18, 34, 60)) if highlight else ((62, 64, 70), (22, 23, 26))
    rounded (d, 0, 0, 230, 48, 14, fill = border)
    face = vertical_gradient (img.width, img.height, top, bottom)
    paste_masked (img, face, lambda m: rounded (m, 3, 3, 227, 45, 11, fill = 255))
    d = ImageDraw.Draw (img)
    d.rectangle (box (14, 5, 216, 7), fill = (255, 255, 255, 40))
    return reduce (img, 230, 48).crop ((0, 0, 200, 48))


def lib_cap (highlight):
    img = canvas (60, 48)
    d = ImageDraw.Draw (img)
    border = (96, 156, 226, 255) if highlight else (92, 94, 100, 255)
    top, bottom = ((52, 84, 128), (18, 34, 60)) if highlight else ((62, 64, 70), (22, 23, 26))
    rounded (d, 0, 0, 60, 48, 14, fill = border)
    face = vertical_gradient (img.width, img.height, top, bottom)
    paste_masked (img, face, lambda m: rounded (m, 3, 3, 57, 45, 11, fill = 255))
    return reduce (img, 60, 48).crop ((50, 0, 60, 48))


def switch_led ():
    out = Image.new ("RGBA", (28, 9), (0, 0, 0, 0))
    for x, lit in ((0, False), (15, True)):
        img = canvas (14, 9)
        d = ImageDraw.Draw (img)
        rounded (d, 0, 0, 14, 9, 2.5, fill = (4, 4, 4, 255))
        rounded (d, 1, 1, 13, 8, 2, fill = (255, 76, 44, 255) if lit else (70, 20, 16, 255))
        rounded (d, 2.5, 2, 8, 4, 1, fill = (255, 206, 180, 255) if lit else (100, 40, 34, 255))
        out.alpha_composite (reduce (img, 14, 9), (x, 0))
    return out


def check_box (kind):
    img = canvas (20, 11)
    d = ImageDraw.Draw (img)
    border = (200, 202, 206, 255) if kind == "pressed" else (150, 152, 156, 255)
    rounded (d, 0, 0, 20, 11, 2.5, fill = border)
    rounded (d, 1, 1, 19, 10, 2, fill = (70, 72, 76, 255) if kind == "pressed" else (14, 14, 16, 255))
    if kind == "checked":
        rounded (d, 3, 3, 17, 8, 1.5, fill = (255, 82, 46, 255))
        d.rectangle (box (4, 3.5, 16, 4.5), fill = (255, 200, 176, 255))
    return reduce (img, 20, 11)


def category_lamp (on):
    img = canvas (54, 100)
    d = ImageDraw.Draw (img)
    rounded (d, 2, 6, 52, 100, 6, fill = (6, 6, 7, 255))
    face = vertical_gradient (img.width, img.height, (58, 48, 46) if on else (50, 52, 57),
                              (24, 16, 15) if on else (20, 21, 24))
    paste_masked (img, face, lambda m: rounded (m, 5, 9, 49, 97, 4, fill = 255))
    d = ImageDraw.Draw (img)
    circle (d, 27, 40, 13, fill = (4, 4, 4, 255))
    circle (d, 27, 40, 11, fill = (255, 72, 40, 255) if on else (70, 20, 16, 255))
    circle (d, 23.5, 36, 4, fill = (255, 204, 176, 255) if on else (100, 40, 34, 255))
    for y in (70, 76, 82):
        d.rectangle (box (14, y, 40, y + 2), fill = (12, 12, 13, 255))
    out = reduce (img, 54, 100)
    if on:
        out.alpha_composite (glow (54, 100, 27, 40, 22, (255, 90, 50), 0.5))
    return out


# ---------------------------------------------------------------------------------------------
# Display, list, zoom strip, scroll bar, window tools

def lcd_background ():
    img = canvas (516, 142)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, 516, 142, 16, fill = (92, 95, 102, 255))
    rounded (d, 1, 2, 516, 142, 16, fill = (10, 10, 12, 255))
    rounded (d, 4, 4, 512, 138, 13, fill = (36, 38, 42, 255))
    rounded (d, 9, 9, 507, 133, 9, fill = (0, 0, 0, 255))
    glass = vertical_gradient (img.width, img.height, (14, 30, 40), (6, 12, 18))
    paste_masked (img, glass, lambda m: rounded (m, 11, 11, 505, 131, 7, fill = 255))
    d = ImageDraw.Draw (img)
    for y in range (14, 130, 4):
        d.rectangle (box (12, y, 504, y + 1), fill = (0, 0, 0, 40))
    small = reduce (img, 516, 142)
    sheen = Image.new ("RGBA", (516, 142), (255, 255, 255, 0))
    sm = Image.new ("L", (516, 142), 0)
    ImageDraw.Draw (sm).polygon ([(12, 12), (300, 12), (200, 60), (12, 60)], fill = 16)
    sheen.putalpha (sm.filter (ImageFilter.GaussianBlur (8)))
    small.alpha_composite (sheen)
    return small


def list_row ():
    img = canvas (240, 62)
    img.paste (vertical_gradient (img.width, img.height, (150, 160, 172), (70, 76, 84)), (0, 0))
    d = ImageDraw.Draw (img)
    d.rectangle (box (0, 0, 240, 2), fill = (210, 220, 232, 255))
    d.rectangle (box (0, 56, 240, 62), fill = (16, 16, 18, 255))
    return reduce (img, 240, 62)


def list_thumb ():
    img = canvas (14, 31)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, 14, 31, 5, fill = (20, 20, 22, 255))
    face = vertical_gradient (img.width, img.height, (176, 178, 184), (96, 98, 104))
    paste_masked (img, face, lambda m: rounded (m, 1, 1, 13, 30, 4, fill = 255))
    d = ImageDraw.Draw (img)
    for y in (11, 15, 19):
        d.rectangle (box (3.5, y, 10.5, y + 1), fill = (48, 50, 54, 255))
    return reduce (img, 14, 31)


def zoom_strip ():
    img = canvas (50, 14)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, 50, 14, 3, fill = (8, 8, 9, 255))
    field = vertical_gradient (img.width, img.height, (222, 224, 228), (172, 174, 180))
    paste_masked (img, field, lambda m: rounded (m, 1, 1, 40, 13, 2.5, fill = 255))
    d = ImageDraw.Draw (img)
    d.rectangle (box (38, 0, 39, 14), fill = (8, 8, 9, 255))
    grip = vertical_gradient (img.width, img.height, (70, 72, 78), (34, 35, 39))
    paste_masked (img, grip, lambda m: rounded (m, 39, 1, 49, 13, 2.5, fill = 255))
    d = ImageDraw.Draw (img)
    d.polygon ([(s (44), s (2)), (s (47), s (5.5)), (s (41), s (5.5))], fill = (220, 222, 226, 255))
    d.polygon ([(s (44), s (12)), (s (47), s (8.5)), (s (41), s (8.5))], fill = (220, 222, 226, 255))
    return reduce (img, 50, 14)


def scroll_texture ():
    img = canvas (153, 18)
    img.paste (vertical_gradient (img.width, s (14), (70, 73, 78), (26, 27, 30)), (0, 0))
    d = ImageDraw.Draw (img)
    d.rectangle (box (0, 0, 153, 1), fill = (104, 107, 114, 255))
    d.rectangle (box (0, 13, 153, 14), fill = (8, 8, 9, 255))
    d.rectangle (box (0, 14, 153, 18), fill = (14, 14, 16, 255))
    return reduce (img, 153, 18)


def window_tools ():
    img = canvas (54, 30)
    d = ImageDraw.Draw (img)
    for row, hover in ((0, False), (15, True)):
        for col in (0, 18, 36):
            close = col == 36
            face = (150, 34, 28, 255) if close and hover else (54, 56, 61, 255) if hover else (36, 38, 42, 255)
            rounded (d, col, row, col + 17, row + 15, 3, fill = (8, 8, 9, 255))
            rounded (d, col + 1, row + 1, col + 16, row + 14, 2.5, fill = face)
            ink = (236, 236, 238, 255)
            if col == 0:
                d.rectangle (box (col + 4.5, row + 9.5, col + 12.5, row + 11.5), fill = ink)
            elif col == 18:
                d.rectangle (box (col + 4.5, row + 3.5, col + 12.5, row + 11.5), outline = ink, width = s (1.5))
            else:
                thick_line (d, (col + 5, row + 4), (col + 12, row + 11), 1.8, ink)
                thick_line (d, (col + 12, row + 4), (col + 5, row + 11), 1.8, ink)
    return reduce (img, 54, 30)


def close_box ():
    img = canvas (30, 30)
    d = ImageDraw.Draw (img)
    circle (d, 15, 15, 14.5, fill = (150, 152, 158, 255))
    circle (d, 15, 15, 13, fill = (40, 42, 46, 255))
    thick_line (d, (9.5, 9.5), (20.5, 20.5), 3, (236, 236, 238, 255))
    thick_line (d, (20.5, 9.5), (9.5, 20.5), 3, (236, 236, 238, 255))
    return reduce (img, 30, 30)


# ---------------------------------------------------------------------------------------------
# Keyboard strip

def grip_bar ():
    img = canvas (100, 20)
    img.paste (vertical_gradient (img.width, img.height, (52, 54, 59), (18, 19, 21)), (0, 0))
    d = ImageDraw.Draw (img)
    d.rectangle (box (0, 0, 100, 1), fill = (96, 99, 106, 255))
    d.rectangle (box (0, 19, 100, 20), fill = (0, 0, 0, 255))
    return reduce (img, 100, 20)


def wheel_frame ():
    """81 x 206, drawn over 43 x 116 around a 31 x 112 wheel: the wheel window is the left part
    (x 2..60, y 4..202), a scale sits at the right."""
    img = canvas (81, 206)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, 81, 206, 8, fill = (70, 73, 79, 255))
    rounded (d, 1, 1.5, 81, 206, 8, fill = (26, 27, 30, 255))
    rounded (d, 1, 2, 62, 204, 5, fill = (0, 0, 0, 255))
    d.rectangle (box (2.5, 4, 60, 202), fill = (6, 6, 7, 255))
    for k in range (11):
        y = 14 + k * 17.8
        length = 12 if k in (0, 5, 10) else 7
        d.rectangle (box (66, y - 1, 66 + length, y + 1), fill = (150, 152, 158, 255))
    return reduce (img, 81, 206)


def wheel_strip ():
    """1888 x 200: 35 frames of 55 x 200 at a 54-pixel pitch; frame 0 is the bottom (value 0)."""
    out = Image.new ("RGBA", (1888, 200), (0, 0, 0, 0))
    for n in range (35):
        img = canvas (55, 200)
        d = ImageDraw.Draw (img)
        rot = (n - 17) / 17.0 * 60.0
        for yy in range (200 * SS):
            y = (yy + 0.5) / SS
            phi = (y - 100.0) / 100.0
            light = max (0.0, math.cos (phi * 1.45))
            c = int (22 + 70 * light)
            d.line ([(s (3), yy), (s (52), yy)], fill = (c, c, c + 4, 255))
        # ridges at every 9 degrees of the wheel's surface, turning with the value
        for k in range (-40, 41):
            psi = k * 9.0 - rot
            if abs (psi) >= 84:
                continue
            y = 100.0 - 100.0 * math.sin (math.radians (psi))
            width = 1.6 * math.cos (math.radians (psi)) + 0.3
            d.rectangle (box (4, y - width / 2, 51, y + width / 2), fill = (8, 8, 9, 255))
        y = 100.0 - 100.0 * math.sin (math.radians (rot))
        half = 3.2 * math.cos (math.radians (rot)) + 0.6
        d.rectangle (box (4, y - half, 51, y + half), fill = (236, 236, 232, 255))
        # side shading
        for x, alpha in ((3, 150), (4, 90), (5, 40), (50, 40), (51, 90), (52, 150)):
            d.rectangle (box (x, 0, x + 1, 200), fill = (0, 0, 0, alpha))
        out.alpha_composite (reduce (img, 55, 200).crop ((0, 0, min (55, 1888 - 54 * n), 200)), (54 * n, 0))
    return out


def number_box ():
    img = canvas (27, 13)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, 27, 13, 2.5, fill = (80, 86, 92, 255))
    rounded (d, 1, 1, 26, 12, 2, fill = (4, 6, 8, 255))
    d.rectangle (box (2, 1.5, 25, 2.5), fill = (0, 0, 0, 255))
    return reduce (img, 27, 13)


def mini_keyboard (white, black):
    """269 x 18: 128 notes from C, 75 white keys of 25/7 pixels, 25 pixels per octave."""
    img = canvas (269, 18)
    d = ImageDraw.Draw (img)
    d.rectangle (box (0, 0, 269, 18), fill = (10, 10, 11, 255))
    step = 25.0 / 7.0
    for k in range (75):
        x0, x1 = k * step, (k + 1) * step
        d.rectangle (box (x0 + 0.35, 0, x1 - 0.35, 17), fill = white)
    d.rectangle (box (0, 16, 269, 18), fill = (60, 60, 62, 255))
    for octave in range (11):
        for semitone, boundary in ((1, 1), (3, 2), (6, 4), (8, 5), (10, 6)):
            if octave * 12 + semitone > 127:
                continue
            cx = (octave * 7 + boundary) * step
            d.rectangle (box (cx - 1.15, 0, cx + 1.15, 11), fill = black)
    return reduce (img, 269, 18)


def envelope_frame ():
    """690 x 208, drawn at half size; the envelope graph covers (28, 24, 628, 152) of it."""
    img = canvas (690, 208)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, 690, 208, 18, fill = (90, 93, 100, 255))
    rounded (d, 1, 2, 690, 208, 18, fill = (14, 14, 16, 255))
    face = vertical_gradient (img.width, img.height, (52, 54, 59), (26, 27, 30))
    paste_masked (img, face, lambda m: rounded (m, 4, 4, 686, 204, 15, fill = 255))
    d = ImageDraw.Draw (img)
    rounded (d, 20, 16, 664, 186, 10, fill = (96, 99, 106, 255))
    rounded (d, 20, 16, 663, 184, 10, fill = (0, 0, 0, 255))
    d.rectangle (box (26, 22, 658, 178), fill = (6, 7, 8, 255))
    for (x, y) in ((10, 10), (680, 10), (10, 198), (680, 198)):
        circle (d, x, y, 4, fill = (12, 12, 13, 255))
        circle (d, x, y, 3, fill = (78, 80, 86, 255))
        thick_line (d, (x - 2, y), (x + 2, y), 0.9, (20, 20, 22, 255))
    return reduce (img, 690, 208)


# ---------------------------------------------------------------------------------------------
# Page textures: only the region (0, 300, 200, 200) is tiled by the editor, so the whole texture
# repeats every 200 pixels from that origin and the tile joins without a seam. Light brushed metal:
# the panel lettering and the knob values are black. The editor lays a gradient over the page that
# darkens it towards the right of the window (to 0xbb030403 at x 3000), so the metal is nearly
# white: black captions keep 4.5 : 1 over a window 1000 wide and 3 : 1 at the right edge of one
# 2760 wide.

def page_texture (seed, base, streak, sparkle, amplitude = (10, 10, 12)):
    rnd = random.Random (seed)
    n = 200
    noise = Image.new ("L", (n, n))
    noise.putdata ([rnd.randrange (256) for _ in range (n * n)])
    tiled = Image.new ("L", (3 * n, 3 * n))
    for ty in range (3):
        for tx in range (3):
            tiled.paste (noise, (tx * n, ty * n))
    # brushed along x: squeeze, blur and stretch the tiled noise, then keep the middle tile
    brushed = tiled.resize ((3 * n // 25, 3 * n), Image.Resampling.BILINEAR)
    brushed = brushed.resize ((3 * n, 3 * n), Image.Resampling.BICUBIC)
    brushed = brushed.filter (ImageFilter.GaussianBlur (0.6)).crop ((n, n, 2 * n, 2 * n))
    fine = tiled.filter (ImageFilter.GaussianBlur (0.8)).crop ((n, n, 2 * n, 2 * n))
    tile = Image.new ("RGB", (n, n))
    px = []
    b_data = list (brushed.getdata ())
    f_data = list (fine.getdata ())
    for i in range (n * n):
        y = i // n
        b = (b_data[i] - 128) / 128.0
        f = (f_data[i] - 128) / 128.0
        wave = math.sin (2 * math.pi * (y / n) * 2) * 0.25
        v = b * streak + f * sparkle + wave
        px.append (tuple (max (0, min (255, int (round (base[c] + v * amplitude[c])))) // 2 * 2
                          for c in range (3)))
    tile.putdata (px)
    out = Image.new ("RGB", (756, 1008))
    for ty in range (-2, 6):
        for tx in range (0, 4):
            out.paste (tile, (tx * n, 300 + ty * n))
    return out.convert ("RGBA")


# ---------------------------------------------------------------------------------------------
# Preset bank

def preset_list_thumb ():
    # The preset list's scroll thumb: a dark rail cap with a light ribbed grip, readable on the
    # list's dark track.
    img = canvas (25, 43)
    d = ImageDraw.Draw (img)
    rounded (d, 0.5, 0.5, 24.5, 42.5, 5, fill = (14, 14, 16, 255))
    face = vertical_gradient (img.width, img.height, (196, 199, 206), (104, 107, 116))
    paste_masked (img, face, lambda m: rounded (m, 2, 2, 23, 41, 4, fill = 255))
    d = ImageDraw.Draw (img)
    d.rectangle (box (5, 2.5, 20, 3.5), fill = (236, 238, 242, 255))
    for y in (15, 19.5, 24):
        d.rectangle (box (6.5, y, 18.5, y + 1.5), fill = (44, 46, 52, 255))
        d.rectangle (box (6.5, y + 1.5, 18.5, y + 2.2), fill = (224, 226, 232, 255))
    return reduce (img, 25, 43)


# ---------------------------------------------------------------------------------------------

# ---------------------------------------------------------------------------------------------
# MIDI setup


def rate_slider (pressed):
    """The latency slider: arrow ends at x 0..18 and 182..200, the lit track between them (the
    slider blacks out the part right of its value). The pressed picture only differs in its ends."""
    img = canvas (200, 18, (10, 10, 12, 255))
    img.paste (vertical_gradient (s (164), s (16), (84, 140, 184), (26, 58, 94)), (s (18), s (1)))
    d = ImageDraw.Draw (img)
    d.rectangle (box (18, 1, 182, 2), fill = (150, 196, 230, 255))
    d.rectangle (box (18, 16, 182, 17), fill = (14, 30, 50, 255))
    for x0, left in ((0, True), (182, False)):
        rounded (d, x0, 0, x0 + 18, 18, 3, fill = (6, 6, 7, 255))
        top, bottom = ((34, 35, 39), (78, 80, 86)) if pressed else ((104, 106, 112), (44, 45, 50))
        face = vertical_gradient (img.width, img.height, top, bottom)
        paste_masked (img, face, lambda m, x0 = x0: rounded (m, x0 + 1, 1, x0 + 17, 17, 2.5, fill = 255))
        d = ImageDraw.Draw (img)
        ink = (255, 150, 110, 255) if pressed else (236, 236, 238, 255)
        shift = 0.5 if pressed else 0.0
        if left:
            points = [(x0 + 5.5, 9 + shift), (x0 + 11.5, 5 + shift), (x0 + 11.5, 13 + shift)]
        else:
            points = [(x0 + 12.5, 9 + shift), (x0 + 6.5, 5 + shift), (x0 + 6.5, 13 + shift)]
        d.polygon ([(s (x), s (y)) for x, y in points], fill = ink)
    return reduce (img, 200, 18)

# Bank view: the program grid's row texture and the frame around the grid

def grid_row_texture ():
    """Dark glass with a faint horizontal grain. The grid cuts every row from (40, 40) on, at most
    300 x 40, so that area is kept even; the rest only continues it."""
    rnd = random.Random (15)
    w, h = 516, 142
    grain = Image.new ("L", (w, h))
    grain.putdata ([rnd.randrange (256) for _ in range (w * h)])
    grain = grain.resize ((w // 12, h), Image.Resampling.BILINEAR).resize ((w, h), Image.Resampling.BICUBIC)
    grain = grain.filter (ImageFilter.GaussianBlur (0.5))
    out = Image.new ("RGBA", (w, h))
    g = list (grain.getdata ())
    px = []
    for i in range (w * h):
        y = i // w
        # a soft light along the top of a row slot, fading towards its bottom
        t = min (1.0, max (0.0, (y - 40) / 38.0))
        base = lerp ((34, 38, 46), (16, 18, 22), t)
        v = (g[i] - 128) / 128.0 * 5
        px.append (tuple (max (0, min (255, int (round (base[c] + v)))) for c in range (3)) + (255,))
    out.putdata (px)
    return out


def bezel_frame (w, h):
    """A 7-pixel bezel (14 at full size) around a rectangle, rounded outside, square inside, with a
    transparent middle: dark rim, a brushed light band, then a dark inner lip."""
    img = canvas (w, h)
    d = ImageDraw.Draw (img)
    band = 14.0
    steps = int (band * SS)
    for k in range (steps):
        t = k / float (steps)
        if t < 0.12:
            c = (8, 8, 10)
        elif t < 0.55:
            c = lerp ((168, 172, 180), (84, 88, 96), (t - 0.12) / 0.43)
        elif t < 0.85:
            c = lerp ((58, 60, 66), (34, 35, 39), (t - 0.55) / 0.30)
        else:
            c = (6, 6, 8)
        inset = k / float (SS)
        d.rounded_rectangle ([int (inset * SS), int (inset * SS), w * SS - 1 - int (inset * SS), h * SS - 1 - int (inset * SS)],
                             radius = max (2, s (14 - inset)), fill = c + (255,))
    d.rectangle ([s (band), s (band), w * SS - 1 - s (band), h * SS - 1 - s (band)], fill = (0, 0, 0, 0))
    return reduce (img, w, h)


def bank_border (part):
    frame = bezel_frame (594, 100)
    if part == "top":
        return frame.crop ((0, 0, 594, 30))
    if part == "bottom":
        return frame.crop ((0, 70, 594, 100))
    if part == "left":
        return frame.crop ((0, 49, 14, 51))
    return frame.crop ((580, 49, 594, 51))
# Top bar: the plaque right of the program-wide controls (lettering from FONT_DIR below)

def top_bar_plaque ():
    from PIL import ImageFont
    w, h = 200, 67
    img = canvas (w, h)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, w, h, 9, fill = (70, 74, 80, 255))
    rounded (d, 1, 1, w, h, 9, fill = (8, 8, 10, 255))
    rounded (d, 3, 3, w - 3, h - 3, 7, fill = (24, 26, 30, 255))
    face = vertical_gradient (img.width, img.height, (36, 40, 48), (12, 13, 16))
    paste_masked (img, face, lambda m: rounded (m, 5, 5, w - 5, h - 5, 6, fill = 255))
    img.alpha_composite (glow (img.width, img.height, s (100), s (28), s (70), (60, 150, 210), 0.35))
    d = ImageDraw.Draw (img)
    title = ImageFont.truetype (os.path.join (FONT_DIR, "LiberationSans-Bold.ttf"), s (30))
    small = ImageFont.truetype (os.path.join (FONT_DIR, "LiberationSans-Regular.ttf"), s (9))
    text = "BREVIX"
    x = (img.width - d.textlength (text, font = title)) / 2
    d.text ((x + s (1), s (9)), text, font = title, fill = (0, 0, 0, 200))
    d.text ((x, s (8)), text, font = title, fill = (226, 232, 238, 255))
    d.rectangle (box (22, 44, w - 22, 45), fill = (80, 130, 160, 255))
    sub = "Z O R V A L I N   E D I T O R"
    d.text (((img.width - d.textlength (sub, font = small)) / 2, s (48)), sub, font = small,
            fill = (120, 196, 236, 255))
    return reduce (img, w, h)


# ---------------------------------------------------------------------------------------------
# Overlays: the about panel's picture. The panel writes the version line itself, white, centred in
# (400, 210, 300, 30) of the picture, so that band stays dark and empty; the right column of text
# shares its centre (x 550).

FONT_DIR = "/usr/share/fonts/truetype/liberation2"


def font (style, size):
    from PIL import ImageFont
    return ImageFont.truetype (os.path.join (FONT_DIR, "LiberationSans-%s.ttf" % style), s (size))


def centred_text (d, cx, top, text, fnt, fill, spacing = 0.0):
    """Text centred on cx with its ink starting at top (final pixels); spacing adds letter space."""
    if spacing == 0.0:
        x0, y0, x1, _ = d.textbbox ((0, 0), text, font = fnt)
        d.text ((s (cx) - (x1 - x0) / 2 - x0, s (top) - y0), text, font = fnt, fill = fill)
        return
    widths = [d.textlength (ch, font = fnt) for ch in text]
    total = sum (widths) + s (spacing) * (len (text) - 1)
    _, y0, _, _ = d.textbbox ((0, 0), text, font = fnt)
    x = s (cx) - total / 2
    for ch, w in zip (text, widths):
        d.text ((x, s (top) - y0), ch, font = fnt, fill = fill)
        x += w + s (spacing)


def about_picture ():
    """733 x 363: the program's picture on the about panel."""
    w, h = 733, 363
    img = canvas (w, h)
    d = ImageDraw.Draw (img)
    rounded (d, 0, 0, w, h, 16, fill = (96, 102, 114, 255))
    face = vertical_gradient (img.width, img.height, (30, 36, 48), (8, 10, 14))
    paste_masked (img, face, lambda m: rounded (m, 2, 2, w - 2, h - 2, 14, fill = 255))
    d = ImageDraw.Draw (img)

    # left: three oscillator waves over a faint grid, in a recessed screen
    rounded (d, 26, 26, 350, 300, 10, fill = (70, 76, 88, 255))
    rounded (d, 27, 28, 350, 300, 10, fill = (2, 3, 5, 255))
    rounded (d, 30, 30, 346, 296, 8, fill = (6, 12, 18, 255))
    for gx in range (50, 346, 24):
        d.rectangle (box (gx, 34, gx + 0.6, 292), fill = (22, 40, 52, 255))
    for gy in range (46, 296, 24):
        d.rectangle (box (34, gy, 342, gy + 0.6), fill = (22, 40, 52, 255))

    def wave (shape, y0, amp, colour):
        pts = []
        for i in range (0, 301):
            t = i / 300.0
            ph = (t * 3.0) % 1.0
            if shape == "sine":
                v = math.sin (2 * math.pi * t * 3.0)
            elif shape == "saw":
                v = 1.0 - 2.0 * ph
            else:
                v = 1.0 if ph < 0.5 else -1.0
            pts.append ((38 + t * 300, y0 - v * amp))
        for a, b in zip (pts, pts[1:]):
            if abs (a[1] - b[1]) > amp:     # vertical edge of the square wave
                thick_line (d, a, (b[0], a[1]), 2.4, colour)
                thick_line (d, (b[0], a[1]), b, 2.4, colour)
            else:
                thick_line (d, a, b, 2.4, colour)

    wave ("sine", 84, 30, (70, 214, 250, 255))
    wave ("saw", 163, 30, (120, 232, 176, 255))
    wave ("square", 242, 30, (250, 190, 86, 255))

    # a keyboard under the screen
    kx, ky, kw, kh = 26, 314, 324, 30
    d.rectangle (box (kx - 2, ky - 2, kx + kw + 2, ky + kh + 2), fill = (2, 2, 3, 255))
    step = kw / 21.0
    for k in range (21):
        d.rectangle (box (kx + k * step + 0.4, ky, kx + (k + 1) * step - 0.4, ky + kh), fill = (226, 228, 232, 255))
    for octave in range (3):
        for boundary in (1, 2, 4, 5, 6):
            cx = kx + (octave * 7 + boundary) * step
            d.rectangle (box (cx - step * 0.3, ky, cx + step * 0.3, ky + kh * 0.6), fill = (14, 14, 16, 255))

    # right: the name, centred on x 550 like the version line
    centred_text (d, 550, 48, "ZORVALIN", font ("Bold", 46), (236, 240, 246, 255), spacing = 3)
    centred_text (d, 550, 108, "BREVIX", font ("Bold", 30), (70, 214, 250, 255), spacing = 9)
    d.rectangle (box (430, 154, 670, 155), fill = (70, 80, 96, 255))
    centred_text (d, 550, 170, "Editor and Librarian", font ("Regular", 19), (196, 202, 212, 255))
    # (400, 210, 300, 30): the version line
    centred_text (d, 550, 262, "for the Zorvalin and the Zorvalin YOQ", font ("Regular", 14), (150, 158, 170, 255))
    centred_text (d, 550, 290, "Instrument and Control plug-ins", font ("Regular", 14), (150, 158, 170, 255))
    return reduce (img, w, h)


# ---------------------------------------------------------------------------------------------

PICTURES = [
    # name, width, height, maker
    ("smallKnob", 4654, 111, small_knob),
    ("selectorKnob", 1244, 200, selector_knob),
    ("knobShadow", 110, 110, knob_shadow),
    ("switchOn", 74, 29, lambda: rocker (True)),
    ("switchOff", 74, 29, lambda: rocker (False)),
    ("fourState", 80, 110, four_state),
    ("displayFrame", 212, 82, display_frame),
    ("valueBar", 239, 33, value_bar),
    ("whiteKeyUp", 25, 152, lambda: white_key (False)),
    ("whiteKeyDown", 25, 152, lambda: white_key (True)),
    ("blackKeyUp", 16, 100, lambda: black_key (False)),
    ("blackKeyDown", 16, 100, lambda: black_key (True)),
    ("buttonFace16", 100, 16, lambda: button_face (16)),
    ("buttonFace18", 100, 18, lambda: button_face (18)),
    ("buttonFace20", 100, 20, lambda: button_face (20)),
    ("buttonFace22", 100, 22, lambda: button_face (22)),
    ("libButtonBody", 200, 48, lambda: lib_body (False)),
    ("libButtonCap", 10, 48, lambda: lib_cap (False)),
    ("libButtonBodyLit", 200, 48, lambda: lib_body (True)),
    ("libButtonCapLit", 10, 48, lambda: lib_cap (True)),
    ("switchLed", 28, 9, switch_led),
    ("checkBoxChecked", 20, 11, lambda: check_box ("checked")),
    ("checkBoxUnchecked", 20, 11, lambda: check_box ("unchecked")),
    ("checkBoxPressed", 20, 11, lambda: check_box ("pressed")),
    ("categoryOff", 54, 100, lambda: category_lamp (False)),
    ("categoryOn", 54, 100, lambda: category_lamp (True)),
    ("lcdBackground", 516, 142, lcd_background),
    ("listRow", 240, 62, list_row),
    ("listThumb", 14, 31, list_thumb),
    ("zoomStrip", 50, 14, zoom_strip),
    ("scrollTexture", 153, 18, scroll_texture),
    ("windowTools", 54, 30, window_tools),
    ("closeBox", 30, 30, close_box),
    ("gripBar", 100, 20, grip_bar),
    ("wheelFrame", 81, 206, wheel_frame),
    ("wheelStrip", 1888, 200, wheel_strip),
    ("numberBox", 27, 13, number_box),
    ("octaveKeys", 269, 18, lambda: mini_keyboard ((226, 226, 220, 255), (16, 16, 18, 255))),
    ("zoneKeys", 269, 18, lambda: mini_keyboard ((214, 220, 228, 255), (20, 22, 26, 255))),
    ("envelopeFrame", 690, 208, envelope_frame),
    ("pageTexture", 756, 1008, lambda: page_texture (1, (249, 250, 252), 1.4, 0.5, (3, 3, 3))),
    ("pageTextureYoq", 756, 1008, lambda: page_texture (2, (252, 250, 246), 1.1, 0.8, (3, 3, 3))),
    # MIDI setup
    ("rateSliderNormal", 200, 18, lambda: rate_slider (False)),
    ("rateSliderPressed", 200, 18, lambda: rate_slider (True)),
    # Preset bank
    ("presetListThumb", 25, 43, preset_list_thumb),
    # Bank view
    ("gridRowTexture", 516, 142, grid_row_texture),
    ("bankBorderTop", 594, 30, lambda: bank_border ("top")),
    ("bankBorderBottom", 594, 30, lambda: bank_border ("bottom")),
    ("bankBorderLeft", 14, 2, lambda: bank_border ("left")),
    ("bankBorderRight", 14, 2, lambda: bank_border ("right")),
    # Top bar
    ("topBarPlaque", 200, 67, top_bar_plaque),
    # Overlays
    ("aboutPicture", 733, 363, about_picture),
]


def main ():
    wanted = set (sys.argv[1:])
    os.makedirs (OUT, exist_ok = True)
    for name, w, h, maker in PICTURES:
        if wanted and name not in wanted:
            continue
        img = maker ()
        if img.size != (w, h):
            raise SystemExit ("%s: drawn %dx%d, must be %dx%d" % (name, img.width, img.height, w, h))
        img.save (os.path.join (OUT, name + ".png"), optimize = True)
        print ("%-18s %4d x %-4d %7d bytes" % (name, w, h, os.path.getsize (os.path.join (OUT, name + ".png"))))


if __name__ == "__main__":
    main ()
