#!/usr/bin/env python3
"""Draws the area scene's pictures: the 18 town backgrounds, the player's
zombie and the menu icons, into assets/pictures/area/.

Every background is the same kind of view, a street seen from above at an
angle: a back row of buildings with the place's landmark on the right behind
the top of the field (y 310), the walkable square (y 310 to 760) paved or
grassed in the place's own way, and a front row of roofs below it.
"""
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "pictures", "area")
from art import INK, svg_document as svg, write_text

W, H = 640, 960
# The town goes on this far past the stage on either side, for wide displays
# (up to twice as wide as tall); the stage's own 640 units stay as they were.
WING = 640


def rect(x, y, w, h, fill, stroke=INK, sw=4, rx=0, op=None):
    o = f' opacity="{op}"' if op is not None else ""
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    r = f' rx="{rx}"' if rx else ""
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" fill="{fill}"{s}{r}{o}/>'


def poly(pts, fill, stroke=INK, sw=4, op=None):
    p = " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    o = f' opacity="{op}"' if op is not None else ""
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{p}" fill="{fill}"{s}{o}/>'


def ell(cx, cy, rx, ry, fill, stroke=INK, sw=4, op=None):
    o = f' opacity="{op}"' if op is not None else ""
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{fill}"{s}{o}/>'


def line(x1, y1, x2, y2, stroke=INK, sw=3, op=None):
    o = f' opacity="{op}"' if op is not None else ""
    return f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round"{o}/>'


def path(d, fill, stroke=INK, sw=4, op=None):
    o = f' opacity="{op}"' if op is not None else ""
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}{o}/>'


def shade(hex_colour, f):
    """Darker (f < 1) or lighter (f > 1) version of a colour."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if f < 1:
        r, g, b = (int(c * f) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (f - 1)) for c in (r, g, b))
    return f"#{max(0, min(255, r)):02x}{max(0, min(255, g)):02x}{max(0, min(255, b)):02x}"


# --- pieces of a town ---

def box_building(x, base, w, h, colour, rnd, roof=None, depth=22, windows=True, lit=0.35):
    """A block seen from the south and a little above: its front and its roof."""
    roof = roof or shade(colour, 1.25)
    out = [poly([(x, base - h), (x + 8, base - h - depth), (x + w - 8, base - h - depth), (x + w, base - h)], roof),
           rect(x, base - h, w, h, colour)]
    if windows:
        cols = max(1, int((w - 12) // 18))
        rows = max(1, int((h - 16) // 24))
        gap = (w - cols * 10) / (cols + 1)
        for r_ in range(rows):
            for c in range(cols):
                wx = x + gap + c * (10 + gap)
                wy = base - h + 10 + r_ * 24
                if wy + 14 > base - 4:
                    continue
                on = rnd.random() < lit
                out.append(rect(wx, wy, 10, 14, "#f5d77a" if on else shade(colour, 0.55), stroke=None))
    return "".join(out)


def roof_block(x, y, w, h, colour, rnd):
    """A building of the front row: mostly roof, its front face cut by the screen's edge."""
    out = [rect(x, y, w, h, colour), rect(x + 8, y + 8, w - 16, h * 0.35, shade(colour, 1.2), sw=3)]
    for _ in range(rnd.randint(1, 3)):
        ax, ay = x + rnd.uniform(10, w - 40), y + rnd.uniform(h * 0.45, h * 0.7)
        out.append(rect(ax, ay, 26, 18, "#8a8f9e", sw=3))
    out.append(rect(x, y + h * 0.82, w, h * 0.4, shade(colour, 0.7)))
    return "".join(out)


def tree(cx, cy, r, leaf="#3f7a3a", trunk="#5a3b22"):
    return rect(cx - 4, cy, 8, r * 0.9, trunk, sw=3) + ell(cx, cy, r, r * 0.8, leaf, sw=3) + \
        ell(cx - r * 0.3, cy - r * 0.3, r * 0.35, r * 0.25, shade(leaf, 1.3), stroke=None)


def snowy_fir(cx, cy, r):
    """A fir under snow: on white ground a round white tree reads as a hole."""
    out = [rect(cx - 5, cy + r * 0.2, 10, r * 0.7, "#5a3b22", sw=3)]
    for top, half, base in ((cy - r * 1.5, r * 0.55, cy - r * 0.5), (cy - r * 0.9, r * 0.8, cy + r * 0.3)):
        out.append(poly([(cx, top), (cx + half, base), (cx - half, base)], "#2f5a44", sw=3))
        out.append(poly([(cx, top), (cx + half * 0.45, top + (base - top) * 0.45), (cx + half * 0.15, top + (base - top) * 0.38),
                         (cx - half * 0.1, top + (base - top) * 0.5), (cx - half * 0.45, top + (base - top) * 0.45)],
                        "#f4f6fb", stroke=None))
    return "".join(out)


def palm(cx, cy, s=1.0):
    out = [path(f"M{cx:.0f},{cy:.0f} q{6*s:.0f},{-40*s:.0f} {-2*s:.0f},{-80*s:.0f}", "none", sw=8), ]
    out.append(path(f"M{cx:.0f},{cy:.0f} q{6*s:.0f},{-40*s:.0f} {-2*s:.0f},{-80*s:.0f}", "none", stroke="#8a6a3c", sw=4))
    tx, ty = cx - 2 * s, cy - 80 * s
    for a in (-160, -120, -60, -20, 200):
        ex, ey = tx + math.cos(math.radians(a)) * 40 * s, ty + math.sin(math.radians(a)) * 26 * s + 14 * s
        out.append(path(f"M{tx:.0f},{ty:.0f} Q{(tx+ex)/2:.0f},{ty-18*s:.0f} {ex:.0f},{ey:.0f}", "none", stroke="#3f8a3a", sw=7))
    return "".join(out)


def car(x, y, colour, flip=False):
    w = 54
    out = [rect(x, y, w, 26, colour, sw=3, rx=8), rect(x + 12, y + 4, w - 24, 18, shade(colour, 1.35), sw=2, rx=4),
           ell(x + 10, y + 28, 6, 4, INK, stroke=None), ell(x + w - 10, y + 28, 6, 4, INK, stroke=None)]
    return "".join(out)


def ground(kind, base, accent):
    """The walkable square from y 300 down, with its pattern in perspective."""
    out = [rect(-WING - 4, 296, W + 2 * WING + 8, H - 292, base, stroke=None)]
    vx, vy = 320, -500
    if kind in ("paving", "snow", "sand", "stone"):
        y = 300.0
        k = 0
        while y < H:
            out.append(line(-WING, y, W + WING, y, stroke=accent, sw=2, op=0.55))
            k += 1
            y += 18 + k * 4
        for i in list(range(-24, -10)) + list(range(-10, 21)) + list(range(21, 35)):
            bx = i * 48
            out.append(line(vx + (bx - vx) * (300 - vy) / (H - vy), 300, bx, H, stroke=accent, sw=2, op=0.45))
    elif kind == "grass":
        for dx in (0, -W, W):
            for i in range(140):
                rx, ry = (i * 97) % W + dx, 310 + (i * 53) % 640
                out.append(line(rx, ry, rx + 4, ry - 8, stroke=accent, sw=2, op=0.6))
    elif kind == "paddy":
        y = 330.0
        while y < H:
            h = 50 + (y - 300) * 0.08
            for i in range(-4, 8):
                out.append(rect(i * 160 + 8, y, 144, h - 12, accent, stroke=shade(base, 0.8), sw=3, op=0.85))
            y += h
    return "".join(out)


def road(y, h, colour="#4a4d5c"):
    out = [rect(-4, y, W + 8, h, colour, stroke=None), line(0, y, W, y, stroke="#d9d9d9", sw=4),
           line(0, y + h, W, y + h, stroke="#d9d9d9", sw=4)]
    for i in range(0, W, 80):  # a whole number of dashes a stage, so copies side by side keep the beat
        out.append(rect(i + 20, y + h / 2 - 3, 40, 6, "#e8d36a", stroke=None))
    return "".join(out)


def crosswalk(x, y, w, h, n=6):
    return "".join(rect(x + i * w / n + 4, y, w / n - 8, h, "#e6e6e6", stroke=None, op=0.9) for i in range(n))


def sky(top, bottom, uid):
    defs = (f'<linearGradient id="sky{uid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    body = f'<rect x="{-WING}" y="0" width="{W + 2 * WING}" height="320" fill="url(#sky{uid})"/>'
    return defs, body


def moon(x, y):
    return ell(x, y, 22, 22, "#f3ecc8", stroke=None, op=0.9) + ell(x + 8, y - 5, 18, 18, "#2b2d4a", stroke=None, op=0.0)


def back_row(rnd, colours, skip_from=360, skip_to=640, base=322, hmin=90, hmax=190, start=-10, end=W):
    out = []
    x = start
    while x < end:
        w = rnd.randint(70, 120)
        if x + w > skip_from and x < skip_to:
            x = skip_to
            continue
        out.append(box_building(x, base, w, rnd.randint(hmin, hmax), rnd.choice(colours), rnd))
        x += w + rnd.randint(0, 8)
    return "".join(out)


def front_row(rnd, colours, y=792, start=-10, end=W):
    out = []
    x = start
    while x < end:
        w = rnd.randint(100, 170)
        out.append(roof_block(x, y + rnd.randint(0, 20), w, 200, rnd.choice(colours), rnd))
        x += w + 6
    return "".join(out)


# --- landmarks, each standing on (cx, base) and up to ~230 tall ---

def tokyo_tower(cx, b):
    red, white = "#d9442e", "#f1ece4"
    out = [poly([(cx - 70, b), (cx - 10, b - 230), (cx + 10, b - 230), (cx + 70, b)], red)]
    out.append(poly([(cx - 45, b), (cx, b - 90), (cx + 45, b)], "#2b2d4a"))
    for i, yy in enumerate((b - 60, b - 120, b - 175)):
        half = 70 - (b - yy) * 60 / 230
        out.append(rect(cx - half - 6, yy - 8, 2 * half + 12, 14, white if i % 2 else red))
    out.append(rect(cx - 3, b - 290, 6, 62, white, sw=3))
    for k in range(6):
        yy = b - 20 - k * 35
        half = 70 - (b - yy) * 60 / 230
        out.append(line(cx - half, yy, cx + half * 0.6, yy - 30, stroke=INK, sw=2, op=0.6))
    return "".join(out)


def farmhouse(cx, b):
    out = [rect(cx - 90, b - 70, 180, 70, "#b08a5a"), poly([(cx - 110, b - 66), (cx, b - 200), (cx + 110, b - 66)], "#8a6b3a")]
    out.append(poly([(cx - 40, b - 116), (cx, b - 166), (cx + 40, b - 116)], "#6e532c", sw=3))
    for i in range(-2, 3):
        out.append(rect(cx + i * 34 - 12, b - 54, 24, 30, "#f5d77a", sw=3))
    out.append(tree(cx - 150, b - 60, 34, "#4c7a36") + tree(cx + 140, b - 50, 30, "#4c7a36"))
    return "".join(out)


def clock_tower(cx, b):
    out = [rect(cx - 90, b - 100, 180, 100, "#f1ece4"), poly([(cx - 100, b - 96), (cx, b - 140), (cx + 100, b - 96)], "#c0463c"),
           rect(cx - 30, b - 190, 60, 70, "#f1ece4"), poly([(cx - 38, b - 186), (cx, b - 240), (cx + 38, b - 186)], "#c0463c"),
           ell(cx, b - 160, 20, 20, "#fffbe6", sw=3), line(cx, b - 160, cx, b - 174, sw=3), line(cx, b - 160, cx + 10, b - 160, sw=3)]
    for i in range(-3, 4):
        out.append(rect(cx + i * 24 - 7, b - 80, 14, 26, "#6e8fb0", sw=2))
    out.append(rect(cx - 14, b - 40, 28, 40, "#8a6b3a", sw=3))
    return "".join(out)


def mt_fuji(cx, b):
    out = [poly([(cx - 200, b), (cx - 40, b - 210), (cx + 40, b - 210), (cx + 200, b)], "#5b6e9a"),
           poly([(cx - 76, b - 150), (cx - 40, b - 210), (cx + 40, b - 210), (cx + 76, b - 150), (cx + 44, b - 160),
                 (cx + 20, b - 140), (cx - 6, b - 162), (cx - 34, b - 142)], "#f4f4f8")]
    out.append(poly([(cx - 210, b), (cx - 150, b - 50), (cx - 90, b)], "#4a6b45", sw=3))
    return "".join(out)


def osaka_castle(cx, b):
    out = [poly([(cx - 110, b), (cx - 90, b - 60), (cx + 90, b - 60), (cx + 110, b)], "#8c8c94")]
    tiers = [(b - 60, 80, 46), (b - 106, 62, 40), (b - 146, 46, 36), (b - 182, 32, 32)]
    for yy, half, h in tiers:
        out.append(rect(cx - half, yy - h, 2 * half, h, "#f1ece4"))
        out.append(poly([(cx - half - 22, yy - h + 6), (cx - half + 4, yy - h - 14), (cx + half - 4, yy - h - 14),
                         (cx + half + 22, yy - h + 6)], "#3f8a6a"))
        for i in range(-2, 3):
            out.append(rect(cx + i * half * 0.35 - 4, yy - h + 14, 8, 12, INK, stroke=None))
    out.append(poly([(cx - 12, b - 232), (cx - 4, b - 226), (cx - 18, b - 220)], "#e8d36a", sw=2))
    out.append(poly([(cx + 12, b - 232), (cx + 4, b - 226), (cx + 18, b - 220)], "#e8d36a", sw=2))
    return "".join(out)


def seto_bridge(cx, b):
    # On a wide display the bridge's far end shows, so its cables come down to piers.
    out = [rect(cx - 256, b - 40, 512, 44, "#3d6ea0", stroke=None)]
    for tx in (cx - 110, cx + 110):
        out.append(rect(tx - 10, b - 210, 8, 180, "#d9442e", sw=3) + rect(tx + 4, b - 210, 8, 180, "#d9442e", sw=3))
        out.append(rect(tx - 12, b - 160, 26, 8, "#d9442e", sw=2) + rect(tx - 12, b - 100, 26, 8, "#d9442e", sw=2))
    out.append(path(f"M{cx-232},{b-58} Q{cx-170},{b-120} {cx-110},{b-208} Q{cx},{b-40} {cx+110},{b-208} Q{cx+170},{b-120} {cx+232},{b-58}",
                    "none", stroke="#f1ece4", sw=5))
    out.append(rect(cx - 240, b - 62, 480, 14, "#cfcfd6", sw=3))
    for px in (cx - 244, cx + 224):
        out.append(rect(px, b - 70, 20, 74, "#9a9aa6", sw=3))
    for i in range(-9, 10):
        x = cx + i * 24
        yy = b - 60 - 140 * ((abs(i * 24) % 220) / 220) ** 2 if abs(i * 24) < 220 else b - 60
        out.append(line(x, b - 60, x, max(yy, b - 205), stroke="#f1ece4", sw=2, op=0.7))
    return "".join(out)


def torii(cx, b):
    out = [rect(cx - 220, b - 46, 440, 50, "#3d6ea0", stroke=None),
           ell(cx, b - 10, 150, 12, "#5a8ab8", stroke=None, op=0.7)]
    red = "#d9442e"
    out.append(rect(cx - 80, b - 190, 20, 180, red) + rect(cx + 60, b - 190, 20, 180, red))
    out.append(path(f"M{cx-130},{b-200} Q{cx},{b-186} {cx+130},{b-200} L{cx+124},{b-222} Q{cx},{b-208} {cx-124},{b-222} Z", INK, sw=3))
    out.append(rect(cx - 110, b - 204, 220, 16, red) + rect(cx - 100, b - 160, 200, 14, red))
    out.append(rect(cx - 12, b - 188, 24, 28, "#1b1b2f", sw=2))
    return "".join(out)


def volcano(cx, b):
    out = [poly([(cx - 220, b), (cx - 50, b - 170), (cx + 40, b - 175), (cx + 220, b)], "#6a5a6e"),
           poly([(cx - 50, b - 170), (cx - 20, b - 150), (cx + 10, b - 165), (cx + 40, b - 175)], "#b3202a", sw=3)]
    for i, (dx, dy, r) in enumerate(((0, -200, 30), (22, -236, 36), (-6, -274, 42), (30, -300, 30))):
        out.append(ell(cx + dx, b + dy, r, r * 0.75, "#8a8596", sw=3, op=0.9))
    return "".join(out)


def shuri(cx, b):
    red = "#c0392b"
    out = [rect(cx - 130, b - 90, 260, 90, red), poly([(cx - 150, b - 86), (cx - 110, b - 150), (cx + 110, b - 150), (cx + 150, b - 86)], "#d9a13a"),
           poly([(cx - 70, b - 146), (cx - 50, b - 190), (cx + 50, b - 190), (cx + 70, b - 146)], "#d9a13a"),
           rect(cx - 40, b - 60, 80, 60, "#7a2218")]
    for i in range(-3, 4):
        out.append(rect(cx + i * 34 - 4, b - 86, 8, 30, "#e8d36a", stroke=None))
    out.append(palm(cx - 180, b + 10, 1.2) + palm(cx + 190, b + 6, 1.1))
    return "".join(out)


def liberty(cx, b):
    g = "#5fa08a"
    out = [poly([(cx - 60, b), (cx - 40, b - 70), (cx + 40, b - 70), (cx + 60, b)], "#a89e8a"),
           poly([(cx - 26, b - 70), (cx - 18, b - 190), (cx + 18, b - 190), (cx + 26, b - 70)], g),
           ell(cx, b - 204, 16, 18, g, sw=3)]
    for a in range(-70, 71, 35):
        out.append(line(cx, b - 214, cx + math.sin(math.radians(a)) * 26, b - 214 - math.cos(math.radians(a)) * 26, stroke=g, sw=5))
    out.append(rect(cx + 14, b - 290, 10, 100, g, sw=3) + ell(cx + 19, b - 298, 10, 12, "#f5b342", sw=3))
    out.append(rect(cx - 36, b - 170, 14, 40, g, sw=3))
    return "".join(out)


def big_ben(cx, b):
    stone = "#c9a86a"
    out = [rect(cx - 150, b - 80, 300, 80, stone), rect(cx - 30, b - 220, 60, 220, stone),
           ell(cx, b - 180, 22, 22, "#fffbe6", sw=3), poly([(cx - 34, b - 222), (cx, b - 290), (cx + 34, b - 222)], "#4a5a6a")]
    out.append(line(cx, b - 180, cx, b - 196, sw=3) + line(cx, b - 180, cx + 12, b - 176, sw=3))
    for i in range(-6, 7):
        out.append(rect(cx + i * 22 - 5, b - 64, 10, 24, "#f5d77a", sw=2))
    for i in range(-6, 7, 2):
        out.append(poly([(cx + i * 22 - 8, b - 80), (cx + i * 22, b - 98), (cx + i * 22 + 8, b - 80)], stone, sw=3))
    return "".join(out)


def onion(cx, by, r, colour):
    return path(f"M{cx-r},{by} Q{cx-r*1.3},{by-r*1.3} {cx},{by-r*2.2} Q{cx+r*1.3},{by-r*1.3} {cx+r},{by} Z", colour) + \
        line(cx, by - r * 2.2, cx, by - r * 2.8, sw=3)


def st_basil(cx, b):
    out = [rect(cx - 120, b - 90, 240, 90, "#c0463c"), rect(cx - 24, b - 170, 48, 80, "#d9a13a")]
    out.append(onion(cx, b - 170, 26, "#3f8a6a"))
    for dx, h, col in ((-90, 120, "#3d6ea0"), (-50, 130, "#e8d36a"), (50, 135, "#3f8a6a"), (90, 118, "#c0463c")):
        out.append(rect(cx + dx - 16, b - h, 32, h - 80, "#f1ece4") + onion(cx + dx, b - h, 18, col))
    return "".join(out)


def cn_tower(cx, b):
    out = [poly([(cx - 24, b), (cx - 8, b - 200), (cx + 8, b - 200), (cx + 24, b)], "#cfcfd6"),
           ell(cx, b - 196, 30, 14, "#8a8f9e", sw=3), rect(cx - 3, b - 300, 6, 92, "#cfcfd6", sw=3)]
    # a maple leaf beside it
    mx, my = cx - 130, b - 120
    out.append(poly([(mx, my - 50), (mx + 12, my - 20), (mx + 40, my - 30), (mx + 26, my), (mx + 46, my + 10), (mx + 8, my + 20),
                     (mx + 4, my + 44), (mx - 4, my + 44), (mx - 8, my + 20), (mx - 46, my + 10), (mx - 26, my),
                     (mx - 40, my - 30), (mx - 12, my - 20)], "#d9442e", sw=3))
    return "".join(out)


def opera(cx, b):
    out = [rect(cx - 200, b - 30, 400, 34, "#3d6ea0", stroke=None), rect(cx - 150, b - 50, 300, 26, "#d6c7a8", sw=3)]
    for dx, s in ((-90, 1.0), (-30, 1.25), (40, 1.1), (100, 0.8)):
        out.append(path(f"M{cx+dx-50*s},{b-50} Q{cx+dx-30*s},{b-50-150*s} {cx+dx+40*s},{b-50-120*s} Q{cx+dx+10*s},{b-80} {cx+dx+20*s},{b-50} Z", "#f4f1ea"))
        out.append(path(f"M{cx+dx-30*s},{b-54} Q{cx+dx-14*s},{b-50-110*s} {cx+dx+30*s},{b-50-110*s}", "none", stroke="#c9c2b0", sw=2))
    return "".join(out)


def redeemer(cx, b):
    out = [path(f"M{cx-200},{b} Q{cx-80},{b-120} {cx},{b-130} Q{cx+80},{b-120} {cx+200},{b} Z", "#3f7a3a"),
           rect(cx - 8, b - 150, 16, 22, "#cfcfd6", sw=3), poly([(cx - 14, b - 150), (cx - 10, b - 250), (cx + 10, b - 250), (cx + 14, b - 150)], "#e6e6ea"),
           rect(cx - 80, b - 240, 160, 14, "#e6e6ea"), ell(cx, b - 262, 12, 14, "#e6e6ea", sw=3)]
    return "".join(out)


def temple_heaven(cx, b):
    out = [rect(cx - 120, b - 30, 240, 30, "#f1ece4")]
    for yy, half in ((b - 30, 100), (b - 90, 80), (b - 140, 60)):
        out.append(rect(cx - half + 14, yy - 40, 2 * half - 28, 40, "#c0392b"))
        out.append(path(f"M{cx-half-10},{yy-36} Q{cx},{yy-80} {cx+half+10},{yy-36} Z", "#2f5fa0"))
    out.append(ell(cx, b - 196, 10, 12, "#e8d36a", sw=3))
    return "".join(out)


def taj(cx, b):
    w = "#f4f1ea"
    out = [rect(cx - 110, b - 90, 220, 90, w), rect(cx - 30, b - 80, 60, 80, "#d6cbb5", sw=3),
           path(f"M{cx-60},{b-90} Q{cx-70},{b-180} {cx},{b-200} Q{cx+70},{b-180} {cx+60},{b-90} Z", w),
           line(cx, b - 200, cx, b - 230, sw=3)]
    for dx in (-170, 170):
        out.append(rect(cx + dx - 8, b - 200, 16, 200, w, sw=3) + ell(cx + dx, b - 204, 12, 12, w, sw=3))
    for dx in (-80, 80):
        out.append(path(f"M{cx+dx-18},{b-90} Q{cx+dx},{b-130} {cx+dx+18},{b-90} Z", w, sw=3))
    out.append(rect(cx - 200, b - 8, 400, 10, "#5a8ab8", stroke=None))
    return "".join(out)


def pyramids(cx, b):
    out = [poly([(cx - 40, b), (cx + 90, b - 200), (cx + 220, b)], "#d9a85a"), poly([(cx + 90, b - 200), (cx + 220, b), (cx + 140, b)], "#b8863e", sw=3),
           poly([(cx - 220, b), (cx - 110, b - 150), (cx, b)], "#e0b56a"), poly([(cx - 110, b - 150), (cx, b), (cx - 60, b)], "#b8863e", sw=3)]
    # the sphinx
    out.append(rect(cx - 60, b - 40, 90, 40, "#c9a060", sw=3) + rect(cx + 20, b - 70, 30, 40, "#c9a060", sw=3))
    return "".join(out)


AREAS = {
    # n: (landmark, ground kind, ground, ground accent, building colours, front roofs, decoration, sky top, sky bottom)
    1: (tokyo_tower, "paving", "#8d8a96", "#6f6c7a", ["#6b7896", "#8693ad", "#5a647e", "#9aa0b4"], ["#545a6e", "#6d5a5a", "#4e5f6e"], "city", "#2b2d4a", "#6b4a6e"),
    2: (farmhouse, "paddy", "#7a8a4a", "#8fb05a", ["#a08060", "#8a7058", "#b09070"], ["#6e5a44", "#5a6a44"], "country", "#2b2d4a", "#7a5a6e"),
    3: (clock_tower, "snow", "#dfe4ee", "#b8c0d4", ["#8a9ab8", "#a0aac0", "#c0463c", "#6e7fa0"], ["#e8ecf4", "#d0d6e4"], "snow", "#1f2a4a", "#5a6a9a"),
    4: (mt_fuji, "paving", "#9a9480", "#7a7664", ["#a08a6a", "#8a9aa8", "#b0a080"], ["#5a5e6e", "#6e5a4e"], "city", "#2b2d4a", "#8a5a6e"),
    5: (osaka_castle, "stone", "#a89a88", "#8a7c6c", ["#8a6b5a", "#a07a60", "#6e7a96"], ["#5a4a4a", "#4a5a6a"], "city", "#2b2d4a", "#7a4a5e"),
    6: (seto_bridge, "grass", "#6a9a5a", "#4e7a40", ["#b09070", "#8a9aa8", "#c0a888"], ["#5a6a4a", "#6e5a44"], "country", "#2b3d5a", "#6b5a7e"),
    7: (torii, "stone", "#b0a490", "#8e826e", ["#a06a5a", "#b08a6a", "#8a7a6a"], ["#4a4a5a", "#5a4a44"], "shrine", "#2b2d4a", "#8a4a5e"),
    8: (volcano, "paving", "#8a8078", "#6a625a", ["#8a8a9a", "#a0907a", "#7a6a6a"], ["#4e4a4a", "#5a5048"], "city", "#3a2a3a", "#8a4a4e"),
    9: (shuri, "sand", "#e6d4a0", "#cbb67a", ["#e0e0e0", "#c8d8e0", "#f0d0a0"], ["#d08a5a", "#e0a070"], "beach", "#2b3d6a", "#6b6a9e"),
    10: (liberty, "paving", "#8a8c96", "#6a6c78", ["#a06a50", "#8a7060", "#6a7a9a", "#b09070"], ["#4a4e5e", "#5e4a44"], "city", "#2b2d4a", "#6b4a6e"),
    11: (big_ben, "stone", "#9a9690", "#7a7670", ["#8a5a4a", "#a07060", "#6a6a7a"], ["#4a4a58", "#58484a"], "city", "#262a40", "#5a5a70"),
    12: (st_basil, "snow", "#d8dce8", "#b0b8cc", ["#c0463c", "#a0a0b0", "#d9a13a"], ["#c0c8d8", "#a8b0c4"], "snow", "#1f2a4a", "#5a5a8a"),
    13: (cn_tower, "grass", "#5e8a5a", "#4a7046", ["#8a9aa8", "#a08a7a", "#6e7e90"], ["#4a5a5a", "#5a4a44"], "maple", "#2b2d4a", "#6b4a6e"),
    14: (opera, "sand", "#c8824e", "#a8683a", ["#e0c8a0", "#c8b090", "#a0a8b8"], ["#8a5a3a", "#a06a44"], "beach", "#2b3d6a", "#8a5a6e"),
    15: (redeemer, "paving", "#b09a7a", "#8e7a5e", ["#e0a060", "#60a0b0", "#e0d070", "#c06a6a"], ["#8a6a4a", "#6a8a6a"], "beach", "#2b3d5a", "#8a5a5e"),
    16: (temple_heaven, "stone", "#a89a80", "#887a62", ["#c0392b", "#a08060", "#8a7a6a"], ["#4a3a3a", "#5a4a3a"], "shrine", "#2b2d4a", "#7a4a4e"),
    17: (taj, "sand", "#d8b88a", "#b8986a", ["#e0c0a0", "#d09070", "#c0a080"], ["#a06a4a", "#8a5a4a"], "country", "#2b2d4a", "#8a5a5e"),
    18: (pyramids, "sand", "#e0c080", "#c0a060", ["#d8b070", "#c8a060", "#e0c890"], ["#b08a50", "#c09a60"], "desert", "#1f2a4a", "#8a5a4e"),
}


def wave(base, a1, p1=0.0, a2=0.0, p2=0.0):
    """Points of a gentle wave across one stage width and 10 units past each
    side. It repeats every 640 units, so copies side by side join without a step."""
    out = []
    for x in range(-10, W + 11, 10):
        t = 2 * math.pi * x / W
        out.append((x, base + a1 * math.sin(t + p1) + a2 * math.sin(2 * t + p2)))
    return out


def wave_d(pts):
    return "M" + " L".join(f"{x},{y:.1f}" for x, y in pts)


def band_between(top, bottom, fill, edge, sw=3):
    """A filled band between two waves: the fill has no outline of its own, so
    its cut ends at the sides never show; only the two wavy edges are inked."""
    d = wave_d(top) + " L" + " L".join(f"{x},{y:.1f}" for x, y in reversed(bottom)) + " Z"
    return (path(d, fill, stroke=None) + path(wave_d(top), "none", stroke=edge, sw=sw)
            + path(wave_d(bottom), "none", stroke=edge, sw=sw))


def decorations(kind, rnd, beside=False):
    """What lies on the field; `beside` for the copies on either side of the stage."""
    out = []
    if kind == "city":
        out.append(road(470, 70))
        out.append(crosswalk(250, 470, 140, 70, 7))
        for x in (20, 560):
            out.append(car(x, 490 + rnd.randint(-8, 8), rnd.choice(["#c8323c", "#3a6ea5", "#e8d36a", "#f1ece4"])))
        for x in (60, 300, 580):
            out.append(tree(x, 640 + rnd.randint(-10, 10), 26))
    elif kind == "country":
        for x, y in ((40, 380), (600, 400), (90, 690), (560, 700)):
            out.append(tree(x, y, 30, "#4c7a36"))
        out.append(band_between(wave(548, 18, 0.4, 6, 1.0), wave(602, 7, 2.2), "#b8a074", INK))
    elif kind == "snow":
        out.append(road(520, 60, "#7a8098"))
        for x, y in ((50, 400), (590, 420), (300, 690)):
            out.append(snowy_fir(x, y, 30))
        for i in range(60):
            out.append(ell(rnd.uniform(0, W), rnd.uniform(0, H), 3, 3, "#ffffff", stroke=None, op=0.8))
    elif kind == "beach":
        shore = wave(636, 14, 3.6, 5, 0.8)
        out.append(path(wave_d(shore) + " L650,964 L-10,964 Z", "#3d7ab0", stroke=None))
        out.append(path(wave_d(shore), "none", stroke=INK, sw=3))
        out.append(path(wave_d([(x, y + 10) for x, y in shore]), "none", stroke="#e6f2ff", sw=5))
        out.append(palm(60, 460, 1.0) + palm(590, 430, 0.9))
    elif kind == "shrine":
        # The approach and its lanterns lead up to the one gate (the landmark
        # stands at 512), so only the stage has them.
        if not beside:
            out.append(rect(462, 310, 100, 460, "#c8bca4", stroke=None, op=0.8))
            for y in (380, 520, 660):
                out.append(rect(432, y, 26, 40, "#8a8a8a", sw=3) + rect(566, y, 26, 40, "#8a8a8a", sw=3))
        out.append(tree(60, 420, 34, "#e8a0b8") + tree(620, 460, 32, "#e8a0b8") + tree(110, 680, 28, "#e8a0b8"))
    elif kind == "maple":
        out.append(road(480, 64))
        for x, y in ((50, 400), (590, 410), (110, 690), (540, 700)):
            out.append(tree(x, y, 30, "#d96a2e"))
    elif kind == "desert":
        for x, y in ((70, 420), (580, 680)):
            out.append(rect(x - 8, y - 50, 16, 56, "#4e8a46", sw=3) + rect(x - 28, y - 36, 12, 24, "#4e8a46", sw=3) +
                       rect(x + 16, y - 44, 12, 26, "#4e8a46", sw=3))
        out.append(path(wave_d(wave(592, 20, 3.4, 6, 0.5)), "none", stroke="#c8a060", sw=6))
    return "".join(out)


def background(n):
    landmark, gkind, gcol, gacc, colours, roofs, deco, stop, sbot = AREAS[n]
    rnd = random.Random(n * 7919)
    # The wings draw from a random source of their own, so that the stage's part stays as it was.
    wing = random.Random(n * 7919 + 1)
    # Every sky starts from the same colour, which the scene carries on above the stage.
    defs, body = sky("#2b2d4a", sbot, n)
    parts = [body]
    for _ in range(40):
        parts.append(ell(rnd.uniform(0, W), rnd.uniform(0, 200), 1.6, 1.6, "#ffffff", stroke=None, op=0.7))
    for x0 in (-WING, W):
        for _ in range(40):
            parts.append(ell(x0 + wing.uniform(0, WING), wing.uniform(0, 200), 1.6, 1.6, "#ffffff", stroke=None, op=0.7))
    # The moon hangs in the sky beside the stage: over the stage the top
    # corners belong to the ad icons and the own-apps button on every shape.
    parts.append(ell(-250, 70, 24, 24, "#f3ecc8", stroke=None, op=0.85))

    # far skyline in silhouette
    def skyline(r, x, end):
        out = []
        while x < end:
            w = r.randint(40, 90)
            out.append(rect(x, 320 - r.randint(120, 230), w, 260, shade(sbot, 0.6), stroke=None, op=0.8))
            x += w
        return out, x
    left, _ = skyline(wing, -WING - 10, -10)
    middle, end = skyline(rnd, -10, W)
    right, _ = skyline(wing, end, W + WING)
    parts += left + right + middle
    parts.append(ground(gkind, gcol, gacc))
    parts.append(back_row(wing, colours, skip_from=W + WING, start=-WING - 10, end=-10))
    parts.append(back_row(wing, colours, skip_from=W + WING, start=W + 40, end=W + WING))
    parts.append(back_row(rnd, colours, skip_from=380, skip_to=W + 100))
    parts.append(landmark(512, 322))
    parts.append(rect(-WING - 4, 318, W + 2 * WING + 8, 14, shade(gcol, 0.8), stroke=INK, sw=3))
    for dx in (-W, W):
        parts.append(f'<g transform="translate({dx},0)">{decorations(deco, wing, beside=True)}</g>')
    parts.append(decorations(deco, rnd))
    parts.append(front_row(wing, roofs, start=-WING - 10, end=-10))
    parts.append(front_row(wing, roofs, start=W - 10, end=W + WING))
    parts.append(front_row(rnd, roofs))
    # dusk light over everything, and a flat ink edge that the scene carries on below the stage
    parts.append(rect(-WING, 0, W + 2 * WING, H, "#2b2d4a", stroke=None, op=0.12))
    parts.append(rect(-WING, 946, W + 2 * WING, 14, INK, stroke=None))
    return svg(W + 2 * WING, H, f'<g transform="translate({WING},0)">' + "".join(parts) + "</g>", defs)


# --- the player's zombie: 90 by 120, drawn facing left ---

def zombie(pose):
    skin, dark = "#8fbf6a", "#6d9a4f"
    shirt, pants = "#6a5a8a", "#3a3e5a"
    leg = {"stand": (0, 0), "walk1": (-10, 8), "walk2": (8, -8), "eat": (0, 0)}[pose]
    out = [ell(45, 114, 26, 5, INK, stroke=None, op=0.25)]
    out.append(rect(32 + leg[0] * 0.3, 78, 12, 34, pants, sw=3, rx=5))
    out.append(rect(48 + leg[1] * 0.3, 78, 12, 34, pants, sw=3, rx=5))
    out.append(ell(36 + leg[0] * 0.3, 112, 9, 5, "#3a2a20", sw=3) + ell(54 + leg[1] * 0.3, 112, 9, 5, "#3a2a20", sw=3))
    out.append(rect(26, 44, 40, 40, shirt, sw=3, rx=8))
    out.append(poly([(30, 70), (36, 84), (44, 74), (52, 84), (60, 72), (66, 84), (66, 70)], shade(shirt, 0.8), sw=2))
    out.append(ell(48, 62, 5, 4, "#b3202a", stroke=None))
    if pose == "eat":
        out.append(rect(8, 50, 26, 11, skin, sw=3, rx=5) + rect(6, 60, 28, 11, skin, sw=3, rx=5))
    else:
        arm = {"stand": 0, "walk1": -3, "walk2": 3}[pose]
        out.append(rect(2, 48 + arm, 34, 11, skin, sw=3, rx=5) + rect(4, 60 - arm, 32, 11, dark, sw=3, rx=5))
    out.append(ell(44, 28, 21, 22, skin, sw=3))
    out.append(path("M24,20 Q30,4 46,6 Q62,6 66,22 Q56,14 46,16 Q34,14 24,20 Z", "#4a3a2a", sw=3))
    out.append(ell(34, 28, 6, 6, "#f4f4e0", sw=2) + ell(33, 28, 2.4, 2.4, "#b3202a", stroke=None))
    out.append(ell(50, 26, 5, 5, "#f4f4e0", sw=2) + ell(49, 26, 2, 2, "#b3202a", stroke=None))
    if pose == "eat":
        out.append(ell(36, 42, 9, 6, "#5a1a1a", sw=3) + ell(30, 48, 5, 6, "#b3202a", stroke=None) + ell(40, 50, 3, 4, "#b3202a", stroke=None))
    else:
        out.append(path("M30,40 Q38,44 46,40", "none", sw=3))
    out.append(ell(56, 36, 3, 4, dark, stroke=None))
    return svg(90, 120, "".join(out))


# --- menu icons, 40 by 40 ---

ICONS = {
    "IconShop": '<polyline points="4,8 10,8 15,28 33,28 37,14 12,14" fill="none" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>'
                '<circle cx="17" cy="34" r="3.5" fill="#ffffff"/><circle cx="31" cy="34" r="3.5" fill="#ffffff"/>',
    "IconHelp": '<circle cx="20" cy="20" r="16" fill="none" stroke="#ffffff" stroke-width="4"/>'
                '<path d="M14,15 Q14,9 20,9 Q27,9 27,15 Q27,19 21,21 L21,25" fill="none" stroke="#ffffff" stroke-width="4"/>'
                '<circle cx="21" cy="31" r="2.6" fill="#ffffff"/>',
    "IconMap": '<polygon points="4,8 14,4 26,8 36,4 36,32 26,36 14,32 4,36" fill="none" stroke="#ffffff" stroke-width="3.5" stroke-linejoin="round"/>'
               '<line x1="14" y1="4" x2="14" y2="32" stroke="#ffffff" stroke-width="3"/><line x1="26" y1="8" x2="26" y2="36" stroke="#ffffff" stroke-width="3"/>',
    "IconSoundOn": '<polygon points="4,15 12,15 22,6 22,34 12,25 4,25" fill="#ffffff"/>'
                   '<path d="M27,13 Q32,20 27,27" fill="none" stroke="#ffffff" stroke-width="3.5"/><path d="M31,8 Q40,20 31,32" fill="none" stroke="#ffffff" stroke-width="3.5"/>',
    "IconSoundOff": '<polygon points="4,15 12,15 22,6 22,34 12,25 4,25" fill="#ffffff"/>'
                    '<line x1="27" y1="14" x2="37" y2="26" stroke="#ffffff" stroke-width="4"/><line x1="37" y1="14" x2="27" y2="26" stroke="#ffffff" stroke-width="4"/>',
    "IconNews": '<rect x="4" y="10" width="32" height="24" rx="4" fill="none" stroke="#ffffff" stroke-width="3.5"/>'
                '<line x1="14" y1="3" x2="20" y2="10" stroke="#ffffff" stroke-width="3"/><line x1="26" y1="3" x2="20" y2="10" stroke="#ffffff" stroke-width="3"/>'
                '<rect x="10" y="16" width="14" height="12" fill="#ffffff"/>',
    "IconLock": '<rect x="8" y="18" width="24" height="18" rx="3" fill="#ffffff"/>'
                '<path d="M13,18 L13,12 Q13,5 20,5 Q27,5 27,12 L27,18" fill="none" stroke="#ffffff" stroke-width="4"/>',
    "IconApps": '<rect x="5" y="5" width="12" height="12" rx="3" fill="#ffffff"/><rect x="23" y="5" width="12" height="12" rx="3" fill="#ffffff"/>'
                '<rect x="5" y="23" width="12" height="12" rx="3" fill="#ffffff"/><rect x="23" y="23" width="12" height="12" rx="3" fill="#ffffff"/>',
}


# --- rush art: a skull for the button and a band of claws for the frames ---

def skull():
    return svg(60, 60, ell(30, 26, 22, 21, "#f1ece4", sw=3) + rect(18, 38, 24, 16, "#f1ece4", sw=3, rx=4) +
               ell(21, 26, 7, 8, INK, stroke=None) + ell(39, 26, 7, 8, INK, stroke=None) +
               poly([(30, 32), (26, 40), (34, 40)], INK, stroke=None) +
               line(26, 44, 26, 54, sw=2) + line(34, 44, 34, 54, sw=2))


def rush_band(w, h, flip):
    out = [rect(0, 0, w, h, "#b3202a", sw=4)]
    for i in range(0, w, 40):
        out.append(poly([(i, 0), (i + 20, 0), (i + 6, h), (i - 14, h)], "#1b1b2f", stroke=None, op=0.55))
    drip_y = h if not flip else 0
    for i in range(10, w, 46):
        d = 14 + (i * 37) % 24
        if not flip:
            out.append(path(f"M{i},{drip_y} L{i+12},{drip_y} L{i+10},{drip_y+d} Q{i+6},{drip_y+d+8} {i+2},{drip_y+d} Z", "#b3202a", sw=2))
    return svg(w, h + (40 if not flip else 0), "".join(out))


def main():
    os.makedirs(OUT, exist_ok=True)

    def write(name, text):
        write_text(os.path.join(OUT, name + ".svg"), text)

    for n in AREAS:
        write(f"AreaBG{n}", background(n))
    for pose in ("stand", "walk1", "walk2", "eat"):
        write(f"AreaZombie_{pose}", zombie(pose))
    for name, body in ICONS.items():
        write(name, svg(40, 40, body))
    write("RushSkull", skull())
    write("RushBandTop", rush_band(W + 2 * WING, 70, False))
    write("RushBandBottom", rush_band(W + 2 * WING, 50, True))


if __name__ == "__main__":
    main()
