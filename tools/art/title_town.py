"""Draws TitleTown, the title screen's night-town panorama (5000 x 960).

The title pans it between x -4350 and -99, so every 640-wide stretch of it
gets seen: the street is laid out as a run of districts, each with its own
buildings and a wreck or a chase on the pavement.

    python3 tools/art/title_town.py   # writes assets/pictures/title/TitleTown.svg
"""

import math
import os
import random

from title_svg import BLOOD, DUSK, INK, NIGHT, SKIN, Svg, limb, n, pts_text

W, H = 5000, 960
GROUND = 664      # foot of the buildings, top of the pavement
KERB = 724        # pavement edge, top of the road
rng = random.Random(49)

WALLS = ["#4a4e74", "#5b4f7a", "#3f5a6e", "#6a5a7e", "#55607e", "#4f4466", "#5e6a86"]
LIT = "#f2d27a"
LIT2 = "#f7e6a8"
DARK = "#2a2c44"
FIRE = "#f08a24"
FLAME = "#f7d14c"


def sky(s):
    s.linear("sky", [(0, NIGHT), (0.55, "#3f3658"), (1, DUSK)])
    s.rect(0, 0, W, GROUND + 4, fill="url(#sky)")
    stars = "".join(f"M{rng.randint(0, W)} {rng.randint(4, 430)}h{d}v{d}h-{d}z"
                    for d in (rng.choice((2, 2, 3, 4)) for _ in range(260)))
    s.path(stars, fill="#ffffff", opacity="0.7")
    # Soft clouds: flat bands a shade lighter than the sky around them.
    for _ in range(16):
        cx, cy = rng.randint(0, W), rng.randint(60, 330)
        w = rng.randint(160, 340)
        s.path(f"M{cx} {cy}h{w}a18 18 0 0 0 -30 -22a28 28 0 0 0 -56 -14a24 24 0 0 0 -48 8a20 20 0 0 0 -36 28z",
               fill="#5a4f78", opacity="0.55")


def moon(s, cx, cy):
    # The halo fades out before the picture's top edge: on a tall display the
    # flat sky above would show it cut off.
    s.radial("glow", [(0, "#f4ecc2", 0.45), (0.7, "#f4ecc2", 0.15), (1, "#f4ecc2", 0)])
    s.circle(cx, cy, min(230, cy), fill="url(#glow)")
    s.circle(cx, cy, 92, fill="#f4ecc2", stroke=INK, stroke_width=4)
    for dx, dy, r in ((-30, -22, 16), (24, 10, 22), (-10, 40, 10), (36, -36, 9)):
        s.circle(cx + dx, cy + dy, r, fill="#e0d3a0")
    # A bat or two against the light.
    for bx, by, k in ((cx - 150, cy - 60, 1), (cx + 120, cy + 70, 0.8), (cx + 40, cy - 130, 0.6)):
        s.path(f"M{n(bx)} {n(by)}q{n(10*k)} {n(-12*k)} {n(22*k)} {n(-4*k)}q{n(6*k)} {n(-8*k)} {n(10*k)} 0"
               f"q{n(4*k)} {n(-8*k)} {n(10*k)} 0q{n(12*k)} {n(-8*k)} {n(22*k)} {n(4*k)}"
               f"q{n(-14*k)} 0 {n(-20*k)} {n(10*k)}q{n(-6*k)} {n(-6*k)} {n(-12*k)} {n(-2*k)}"
               f"q{n(-6*k)} {n(-4*k)} {n(-12*k)} {n(2*k)}q{n(-6*k)} {n(-10*k)} {n(-20*k)} {n(-10*k)}z", fill=INK)


def far_skyline(s):
    """A flat silhouette of a distant city with a few dim windows."""
    body, wins = [], []
    x = -20
    while x < W:
        w = rng.randint(70, 170)
        top = rng.randint(300, 500)
        body.append(f"M{x} {GROUND}V{top}h{w}V{GROUND}z")
        if rng.random() < 0.3:
            body.append(f"M{x + w // 2 - 2} {top}v-{rng.randint(30, 70)}h4V{top}z")
        for wy in range(top + 18, GROUND - 30, 26):
            for wx in range(x + 10, x + w - 14, 20):
                if rng.random() < 0.12:
                    wins.append(f"M{wx} {wy}h8v12h-8z")
        x += w + rng.randint(-10, 6)
    s.path("".join(body), fill="#3a3256")
    s.path("".join(wins), fill="#8f7a74", opacity="0.8")


def radio_tower(s, x, top):
    """A red-and-white lattice tower far behind the street."""
    base = GROUND
    h = base - top
    legs = []
    for i in range(10):
        y0 = top + h * i / 10
        y1 = top + h * (i + 1) / 10
        w0 = 6 + 90 * (i / 10) ** 1.6
        w1 = 6 + 90 * ((i + 1) / 10) ** 1.6
        colour = "#d8584c" if i % 2 == 0 else "#e9e2da"
        legs.append((colour, f"M{n(x - w0)} {n(y0)}L{n(x + w0)} {n(y0)}L{n(x + w1)} {n(y1)}L{n(x - w1)} {n(y1)}z"))
    for colour, d in legs:
        s.path(d, fill=colour, stroke=INK, stroke_width=3, stroke_linejoin="round")
    for i in range(1, 10):
        y = top + h * i / 10
        w = 6 + 90 * (i / 10) ** 1.6
        s.line([(x - w, y), (x, y + h / 20), (x + w, y)], stroke=INK, stroke_width=2)
    s.rect(x - 40, top + h * 0.42, 80, 22, fill="#e9e2da", stroke=INK, stroke_width=3)
    s.line([(x, top), (x, top - 60)], stroke=INK, stroke_width=4)
    s.circle(x, top - 62, 5, fill=BLOOD)


def windows(s, x, top, w, bottom, ww=18, wh=24, gx=12, gy=16, lit=0.35, fire=False):
    lit_d, dark_d, red_d = [], [], []
    cols = max(1, (w - 16 + gx) // (ww + gx))
    left = x + (w - (cols * (ww + gx) - gx)) / 2
    y = top + 20
    while y + wh < bottom - 12:
        for c in range(cols):
            wx = left + c * (ww + gx)
            d = f"M{n(wx)} {n(y)}h{ww}v{wh}h-{ww}z"
            r = rng.random()
            if fire and r < 0.25:
                red_d.append(d)
            elif r < lit:
                lit_d.append(d)
            else:
                dark_d.append(d)
        y += wh + gy
    if dark_d:
        s.path("".join(dark_d), fill=DARK, stroke=INK, stroke_width=2)
    if lit_d:
        s.path("".join(lit_d), fill=LIT, stroke=INK, stroke_width=2)
    if red_d:
        s.path("".join(red_d), fill=FIRE, stroke=INK, stroke_width=2)
    return red_d


def roof_bits(s, x, top, w):
    pick = rng.random()
    if pick < 0.3:  # water tank on legs
        tx = x + rng.randint(10, max(11, w - 60))
        s.line([(tx + 8, top), (tx + 8, top - 18)], stroke=INK, stroke_width=4)
        s.line([(tx + 42, top), (tx + 42, top - 18)], stroke=INK, stroke_width=4)
        s.rect(tx, top - 58, 50, 40, rx=6, fill="#7a6a8a", stroke=INK, stroke_width=4)
        s.path(f"M{tx - 4} {top - 58}l29 -16l29 16z", fill="#5b4f7a", stroke=INK, stroke_width=4, stroke_linejoin="round")
    elif pick < 0.55:  # blank sign board with coloured bands
        sw = min(w - 20, rng.randint(70, 130))
        sx = x + (w - sw) // 2
        s.line([(sx + 10, top), (sx + 10, top - 16)], stroke=INK, stroke_width=4)
        s.line([(sx + sw - 10, top), (sx + sw - 10, top - 16)], stroke=INK, stroke_width=4)
        colour = rng.choice(["#c8323c", "#3a6ea5", "#e8d36a", "#4fa37a"])
        s.rect(sx, top - 62, sw, 46, rx=6, fill=colour, stroke=INK, stroke_width=4)
        s.rect(sx + 10, top - 48, sw - 20, 6, fill="#ffffff", opacity="0.6")
        s.rect(sx + 10, top - 36, (sw - 20) * 0.6, 6, fill="#ffffff", opacity="0.6")
    elif pick < 0.75:  # antenna with a blinking red light
        ax = x + rng.randint(12, max(13, w - 12))
        s.line([(ax, top), (ax, top - 70)], stroke=INK, stroke_width=4)
        s.line([(ax - 14, top - 46), (ax + 14, top - 46)], stroke=INK, stroke_width=3)
        s.circle(ax, top - 72, 5, fill="#ff5a4a", stroke=INK, stroke_width=2)
    else:  # air-conditioner boxes
        for k in range(rng.randint(1, 3)):
            bx = x + 10 + k * 40
            if bx + 32 < x + w:
                s.rect(bx, top - 22, 32, 22, fill="#8a8aa0", stroke=INK, stroke_width=3)
                s.circle(bx + 16, top - 11, 7, fill="#5a5a70")


def office(s, x, w, top, fire=False):
    s.rect(x, top, w, GROUND - top, fill=rng.choice(WALLS), stroke=INK, stroke_width=4, stroke_linejoin="round")
    s.rect(x - 4, top - 10, w + 8, 12, fill="#3a3a58", stroke=INK, stroke_width=4)
    fires = windows(s, x, top, w, GROUND - 60, lit=0.4, fire=fire)
    # Ground floor: glass doors.
    s.rect(x + 8, GROUND - 58, w - 16, 58, fill="#6a7aa0", stroke=INK, stroke_width=3)
    s.path(f"M{x + w // 2} {GROUND - 58}V{GROUND}", stroke=INK, stroke_width=3)
    if rng.random() < 0.5:  # smashed door
        cx = x + w // 2 + rng.choice((-14, 14))
        s.line([(cx, GROUND - 30), (cx - 12, GROUND - 50), (cx - 4, GROUND - 40), (cx + 10, GROUND - 54)],
               stroke="#e6eaf5", stroke_width=2)
    if fire:
        flames(s, fires)
    else:
        roof_bits(s, x, top - 10, w)


def flames(s, window_paths):
    """Flames licking out of burning windows, smoke above them."""
    tops = []
    for d in window_paths:
        wx, wy = (float(v) for v in d[1:].split("h")[0].split(" "))
        s.path(f"M{n(wx - 2)} {n(wy + 6)}q4 -22 10 -30q2 12 8 14q4 -16 12 -26q4 20 -2 42z",
               fill=FIRE, stroke=INK, stroke_width=2, stroke_linejoin="round")
        s.path(f"M{n(wx + 4)} {n(wy + 4)}q3 -12 7 -16q3 8 5 10q2 -6 4 -10q3 10 -2 16z", fill=FLAME)
        tops.append((wx, wy))
    if tops:
        x0 = min(t[0] for t in tops)
        y0 = min(t[1] for t in tops)
        x1 = max(t[0] for t in tops)
        smoke(s, (x0 + x1) / 2, y0 - 30, 5)


def smoke(s, x, y, puffs):
    for i in range(puffs):
        r = 26 + i * 10
        cx, cy = x + i * 22 + rng.randint(-10, 10), y - i * 52
        s.circle(cx, cy, r, fill="#4a4560", opacity=str(round(0.8 - i * 0.12, 2)))
        s.circle(cx - r * 0.3, cy - r * 0.3, r * 0.45, fill="#6a6482", opacity=str(round(0.6 - i * 0.1, 2)))


def apartment(s, x, w, top):
    s.rect(x, top, w, GROUND - top, fill=rng.choice(WALLS), stroke=INK, stroke_width=4, stroke_linejoin="round")
    floor_h = 56
    y = top + 14
    rails = []
    while y + floor_h < GROUND - 10:
        for wx in range(x + 12, x + w - 40, 52):
            lit = rng.random() < 0.4
            s.rect(wx, y, 36, 30, fill=LIT if lit else DARK, stroke=INK, stroke_width=2)
            if lit and rng.random() < 0.3:  # someone at the window, arms up
                s.path(f"M{wx + 12} {y + 30}v-10a6 6 0 1 1 12 0v10z", fill=INK)
        rails.append(f"M{x + 6} {y + 38}h{w - 12}v10h-{w - 12}z")
        y += floor_h
    s.path("".join(rails), fill="#8c86a8", stroke=INK, stroke_width=3)
    roof_bits(s, x, top, w)


def house(s, x, w, top):
    """A two-storey house with a tiled roof."""
    wall = rng.choice(["#7a6a8a", "#6e7a96", "#8a7a7a"])
    s.rect(x, top, w, GROUND - top, fill=wall, stroke=INK, stroke_width=4)
    s.poly([(x - 16, top + 4), (x + w / 2, top - 56), (x + w + 16, top + 4)], fill="#3e3a5e",
           stroke=INK, stroke_width=4, stroke_linejoin="round")
    for k in range(1, 4):
        yy = top + 4 - 15 * k
        dx = (w / 2 + 16) * (1 - k / 4)
        s.line([(x + w / 2 - dx, yy), (x + w / 2 + dx, yy)], stroke="#2c2848", stroke_width=3)
    s.rect(x + 14, top + 24, 34, 30, fill=LIT if rng.random() < 0.5 else DARK, stroke=INK, stroke_width=3)
    s.rect(x + w - 48, top + 24, 34, 30, fill=LIT if rng.random() < 0.5 else DARK, stroke=INK, stroke_width=3)
    s.rect(x + w / 2 - 16, GROUND - 56, 32, 56, fill="#4a3a40", stroke=INK, stroke_width=3)


def shop(s, x, w, top):
    """A low shop with a striped awning and a lit window."""
    s.rect(x, top, w, GROUND - top, fill=rng.choice(WALLS), stroke=INK, stroke_width=4)
    windows(s, x, top, w, GROUND - 110, ww=22, wh=26, lit=0.5)
    colours = rng.choice([("#c8323c", "#f0e6d8"), ("#3a6ea5", "#f0e6d8"), ("#4fa37a", "#f0e6d8")])
    ay = GROUND - 110
    stripes = max(4, w // 28)
    sw = (w + 16) / stripes
    for i in range(stripes):
        sx = x - 8 + i * sw
        s.path(f"M{n(sx)} {ay}h{n(sw)}l6 30q{n(-sw / 2 - 3)} 12 {n(-sw)} 0z", fill=colours[i % 2],
               stroke=INK, stroke_width=3, stroke_linejoin="round")
    s.rect(x + 10, ay + 36, w - 20, 74, fill=LIT2, stroke=INK, stroke_width=3)
    # Shelves and a knocked-over display inside.
    for yy in (ay + 56, ay + 80):
        s.line([(x + 16, yy), (x + w - 16, yy)], stroke="#b58f5a", stroke_width=3)
    s.rect(x + 24, ay - 50, w - 48, 34, rx=6, fill=colours[0], stroke=INK, stroke_width=3)


def konbini(s, x, w):
    """A convenience store: wide, bright, with vending machines out front."""
    top = GROUND - 170
    s.rect(x, top, w, 170, fill="#e9e6ee", stroke=INK, stroke_width=4)
    s.rect(x, top, w, 16, fill="#3a9a6a")
    s.rect(x, top + 16, w, 10, fill="#f0a030")
    s.rect(x, top + 26, w, 8, fill=BLOOD)
    s.rect(x + 12, top + 52, w - 24, 118, fill="#fff6c8", stroke=INK, stroke_width=3)
    for k in range(1, 4):
        s.line([(x + 12 + (w - 24) * k / 4, top + 52), (x + 12 + (w - 24) * k / 4, GROUND)], stroke=INK, stroke_width=3)
    # A handprint of blood on the glass.
    s.path(f"M{x + 60} {top + 110}q-6 -14 2 -20l2 -18q4 -4 6 0l0 14 4 -22q4 -4 7 0l-2 22 6 -18q4 -3 6 1l-5 20 8 -10"
           f"q5 0 4 5l-12 18q-6 10 -22 8z", fill=BLOOD, opacity="0.85")
    for k in range(2):
        vx = x + w + 8 + k * 40
        colour = ("#d8584c", "#3a6ea5")[k]
        s.rect(vx, GROUND - 100, 36, 100, rx=4, fill=colour, stroke=INK, stroke_width=3)
        s.rect(vx + 5, GROUND - 92, 26, 40, fill="#fff6c8", stroke=INK, stroke_width=2)
        s.rect(vx + 8, GROUND - 30, 20, 10, fill=INK)


def koban(s, x):
    """A little police box with its red lamp."""
    s.rect(x, GROUND - 120, 110, 120, fill="#8a90aa", stroke=INK, stroke_width=4)
    s.poly([(x - 10, GROUND - 118), (x + 55, GROUND - 150), (x + 120, GROUND - 118)], fill="#4a4e74",
           stroke=INK, stroke_width=4, stroke_linejoin="round")
    s.circle(x + 55, GROUND - 150, 10, fill="#ff4040", stroke=INK, stroke_width=3)
    s.radial("lamp", [(0, "#ff4040", 0.5), (1, "#ff4040", 0)])
    s.circle(x + 55, GROUND - 150, 50, fill="url(#lamp)")
    s.rect(x + 14, GROUND - 96, 30, 96, fill="#4a3a40", stroke=INK, stroke_width=3)
    s.rect(x + 58, GROUND - 90, 40, 34, fill=LIT, stroke=INK, stroke_width=3)


def shrine(s, x):
    """A torii gate and two pine trees at the quiet end of the street."""
    for tx, k in ((x - 150, 1.0), (x + 260, 0.85)):
        s.rect(tx - 8, GROUND - 140 * k, 16, 140 * k, fill="#4a3a40", stroke=INK, stroke_width=3)
        for j, (dy, wd) in enumerate(((-250, 70), (-200, 100), (-150, 120))):
            yy = GROUND + dy * k
            s.path(f"M{n(tx - wd * k)} {n(yy + 50 * k)}q{n(wd * k)} {n(-70 * k)} {n(2 * wd * k)} 0z",
                   fill=("#2f4a48", "#365650", "#3c6058")[j], stroke=INK, stroke_width=4, stroke_linejoin="round")
    red = "#c8423a"
    s.rect(x - 10, GROUND - 230, 24, 230, fill=red, stroke=INK, stroke_width=4)
    s.rect(x + 136, GROUND - 230, 24, 230, fill=red, stroke=INK, stroke_width=4)
    s.rect(x - 30, GROUND - 200, 210, 18, fill=red, stroke=INK, stroke_width=4)
    s.path(f"M{x - 56} {GROUND - 262}q130 20 262 0l-8 26q-123 12 -246 0z", fill="#2b2230",
           stroke=INK, stroke_width=4, stroke_linejoin="round")
    s.rect(x - 40, GROUND - 238, 230, 16, fill=red, stroke=INK, stroke_width=4)
    s.rect(x + 60, GROUND - 238, 30, 38, fill="#2b2230", stroke=INK, stroke_width=3)
    # Stone lantern.
    lx = x + 200
    s.rect(lx - 6, GROUND - 60, 12, 60, fill="#8a8aa0", stroke=INK, stroke_width=3)
    s.rect(lx - 16, GROUND - 84, 32, 26, fill=LIT, stroke=INK, stroke_width=3)
    s.poly([(lx - 24, GROUND - 84), (lx, GROUND - 104), (lx + 24, GROUND - 84)], fill="#8a8aa0",
           stroke=INK, stroke_width=3, stroke_linejoin="round")


def school(s, x, w):
    """A school with a clock and a sports-ground fence."""
    top = GROUND - 300
    s.rect(x, top, w, 300, fill="#d8d0c8", stroke=INK, stroke_width=4)
    s.rect(x + w / 2 - 50, top - 70, 100, 70, fill="#d8d0c8", stroke=INK, stroke_width=4)
    s.circle(x + w / 2, top - 32, 26, fill="#f6f2e8", stroke=INK, stroke_width=4)
    s.line([(x + w / 2, top - 32), (x + w / 2, top - 50)], stroke=INK, stroke_width=4)
    s.line([(x + w / 2, top - 32), (x + w / 2 + 12, top - 24)], stroke=INK, stroke_width=4)
    for fy in range(top + 30, GROUND - 60, 80):
        d = "".join(f"M{wx} {fy}h50v44h-50z" for wx in range(x + 20, x + w - 60, 70))
        s.path(d, fill=LIT if rng.random() < 0.5 else "#6a7aa0", stroke=INK, stroke_width=3)
    s.rect(x + w / 2 - 40, GROUND - 70, 80, 70, fill="#4a3a40", stroke=INK, stroke_width=3)
    # Blood drips from a top window.
    s.path(f"M{x + 40} {top + 74}h30v30q-3 10 -6 0v-16q-3 24 -7 0v-6q-4 30 -8 0v8q-4 12 -9 0z", fill=BLOOD)


def gas_station(s, x):
    s.rect(x, GROUND - 230, 380, 26, fill="#e9e6ee", stroke=INK, stroke_width=4)
    s.rect(x, GROUND - 204, 380, 10, fill=BLOOD, stroke=INK, stroke_width=3)
    for px in (x + 30, x + 330):
        s.rect(px, GROUND - 194, 20, 194, fill="#b0b0c0", stroke=INK, stroke_width=3)
    for px in (x + 110, x + 230):
        s.rect(px, GROUND - 90, 44, 90, rx=6, fill="#e8d36a", stroke=INK, stroke_width=3)
        s.rect(px + 8, GROUND - 80, 28, 22, fill="#2a2c44")
        s.path(f"M{px + 44} {GROUND - 60}q20 0 18 30", fill="none", stroke=INK, stroke_width=4)
    s.rect(x + 400, GROUND - 360, 30, 360, fill="#8a8aa0", stroke=INK, stroke_width=4)
    s.rect(x + 370, GROUND - 420, 90, 70, rx=8, fill="#c8323c", stroke=INK, stroke_width=4)
    s.circle(x + 415, GROUND - 385, 22, fill="#f0e6d8", stroke=INK, stroke_width=3)


def power_poles(s, xs):
    tops = []
    for x in xs:
        s.rect(x - 7, GROUND - 330, 14, 330 + 40, fill="#6a6278", stroke=INK, stroke_width=3)
        s.rect(x - 40, GROUND - 300, 80, 8, fill="#6a6278", stroke=INK, stroke_width=3)
        s.rect(x - 30, GROUND - 260, 60, 8, fill="#6a6278", stroke=INK, stroke_width=3)
        s.rect(x + 8, GROUND - 240, 22, 30, rx=4, fill="#8a8aa0", stroke=INK, stroke_width=3)
        tops.append(x)
    d = []
    for a, b in zip(tops, tops[1:]):
        for (y, ox) in ((GROUND - 300, -36), (GROUND - 300, 36), (GROUND - 260, 0)):
            mid = (a + b) / 2
            d.append(f"M{a + ox} {y}Q{n(mid)} {y + 50} {b + ox} {y}")
    s.path("".join(d), fill="none", stroke=INK, stroke_width=2)


def streetlight(s, x, broken=False):
    lean = 18 if broken else 0
    top = (x + lean, GROUND - 250)
    if not broken:
        s.linear("cone", [(0, "#f7e6a8", 0.45), (1, "#f7e6a8", 0)])
        s.poly([(x - 46, GROUND - 236), (x - 12, GROUND - 236), (x + 60, KERB + 10), (x - 160, KERB + 10)], fill="url(#cone)")
    s.line([(x, KERB - 4), top], stroke=INK, stroke_width=10)
    s.line([(x, KERB - 4), top], stroke="#7a7a92", stroke_width=4)
    s.path(f"M{n(top[0])} {n(top[1])}q0 -24 -26 -24h-8", fill="none", stroke=INK, stroke_width=6)
    s.path(f"M{n(top[0] - 52)} {n(top[1] - 20)}h34l-6 10h-22z", fill="#4a4e74", stroke=INK, stroke_width=3, stroke_linejoin="round")
    s.rect(top[0] - 44, top[1] - 10, 20, 6, fill="#4a4a5a" if broken else LIT2)


def traffic_light(s, x):
    s.line([(x, KERB - 4), (x, GROUND - 240)], stroke=INK, stroke_width=9)
    s.line([(x, KERB - 4), (x, GROUND - 240)], stroke="#7a7a92", stroke_width=4)
    s.rect(x - 60, GROUND - 262, 92, 34, rx=8, fill="#3a3a50", stroke=INK, stroke_width=3)
    for k, c in enumerate(("#305038", "#6a5a20", "#ff4a3a")):
        s.circle(x - 44 + k * 30, GROUND - 245, 10, fill=c, stroke=INK, stroke_width=2)


def car(s, x, y, colour, mode="parked", rot=0):
    """A small car, its wheels on y. mode: parked, crashed, flipped, police."""
    cx = x + 80
    tf = None
    if mode == "flipped":
        tf = f"rotate(180 {n(cx)} {n(y - 30)})"
    elif rot:
        tf = f"rotate({rot} {n(cx)} {n(y)})"
    if tf:
        s.group(transform=tf)
    body = (f"M{x} {y - 14}q0 -30 24 -32l26 -30q6 -6 16 -6h50q10 0 16 8l20 28q26 2 28 30v8q0 8 -8 8h-164q-8 0 -8 -8z")
    s.path(body, fill=colour, stroke=INK, stroke_width=4, stroke_linejoin="round")
    glass = "#9fb6d8"
    s.path(f"M{x + 32} {y - 46}l22 -26h26v26z", fill=glass, stroke=INK, stroke_width=3, stroke_linejoin="round")
    s.path(f"M{x + 88} {y - 46}v-26h20l18 26z", fill=glass, stroke=INK, stroke_width=3, stroke_linejoin="round")
    if mode in ("crashed", "flipped"):
        s.line([(x + 40, y - 50), (x + 52, y - 62), (x + 48, y - 54), (x + 62, y - 68)], stroke="#ffffff", stroke_width=2)
        s.line([(x + 96, y - 52), (x + 108, y - 64), (x + 104, y - 56)], stroke="#ffffff", stroke_width=2)
        s.path(f"M{x + 4} {y - 30}l10 -6 4 10 8 -8", fill="none", stroke=INK, stroke_width=3)
    if mode == "police":
        s.rect(x + 20, y - 30, 124, 14, fill="#f0f0f4", stroke=INK, stroke_width=2)
        s.rect(x + 66, y - 92, 14, 10, fill="#ff3a3a", stroke=INK, stroke_width=2)
        s.rect(x + 80, y - 92, 14, 10, fill="#3a7aff", stroke=INK, stroke_width=2)
    s.rect(x + 150, y - 36, 12, 8, fill=LIT2 if mode != "flipped" else "#6a6a6a", stroke=INK, stroke_width=2)
    for wx in (x + 36, x + 128):
        s.circle(wx, y - 2, 17, fill="#2a2a3a", stroke=INK, stroke_width=4)
        s.circle(wx, y - 2, 7, fill="#9a9ab0")
    if tf:
        s.end()
    if mode in ("crashed", "flipped"):
        smoke(s, cx + 30, y - 90, 4)
        if mode == "flipped":
            s.path(f"M{x + 60} {y - 66}q6 -30 16 -40q2 16 10 18q6 -20 16 -30q8 24 -2 52z",
                   fill=FIRE, stroke=INK, stroke_width=2, stroke_linejoin="round")


def bus(s, x, y):
    """A crashed bus nosed up against the pavement, on fire at the back."""
    s.group(transform=f"rotate(-4 {x + 170} {y})")
    s.path(f"M{x} {y - 12}v-120q0 -16 16 -16h300q20 0 22 20l8 104q0 12 -12 12z",
           fill="#e8b04a", stroke=INK, stroke_width=4, stroke_linejoin="round")
    s.rect(x, y - 60, 346, 14, fill=BLOOD)
    d = "".join(f"M{wx} {y - 124}h40v40h-40z" for wx in range(x + 16, x + 300, 52))
    s.path(d, fill="#9fb6d8", stroke=INK, stroke_width=3)
    s.rect(x + 304, y - 126, 36, 60, fill="#9fb6d8", stroke=INK, stroke_width=3)
    s.line([(x + 310, y - 120), (x + 330, y - 100), (x + 318, y - 96), (x + 336, y - 76)], stroke="#ffffff", stroke_width=2)
    for wx in (x + 60, x + 280):
        s.circle(wx, y - 4, 20, fill="#2a2a3a", stroke=INK, stroke_width=4)
        s.circle(wx, y - 4, 8, fill="#9a9ab0")
    s.end()
    for fx in (x + 20, x + 60):
        s.path(f"M{fx} {y - 130}q8 -40 20 -54q4 20 12 22q6 -30 20 -44q12 36 -4 76z",
               fill=FIRE, stroke=INK, stroke_width=3, stroke_linejoin="round")
        s.path(f"M{fx + 12} {y - 134}q4 -20 10 -26q3 12 8 14q3 -12 8 -18q6 20 -4 30z", fill=FLAME)
    smoke(s, x + 60, y - 200, 5)


def barrier(s, x):
    s.rect(x, KERB - 44, 130, 20, fill="#f0f0f4", stroke=INK, stroke_width=3)
    for k in range(4):
        s.path(f"M{x + 8 + k * 32} {KERB - 44}h14l-12 20h-14z", fill=BLOOD)
    for lx in (x + 14, x + 110):
        s.rect(lx, KERB - 26, 8, 26, fill="#8a8aa0", stroke=INK, stroke_width=2)


def splat(s, x, y, k=1.0):
    pts = []
    for i in range(14):
        a = i / 14 * math.tau
        r = (18 if i % 2 == 0 else 9 + rng.random() * 6) * k
        pts.append((x + math.cos(a) * r * 1.8, y + math.sin(a) * r * 0.6))
    s.poly(pts, fill=BLOOD)
    for _ in range(3):
        s.ellipse(x + rng.uniform(-50, 50) * k, y + rng.uniform(-6, 8) * k, 5 * k, 2.5 * k, fill=BLOOD)


def runner(s, x, y, k=1.0, face=1, pose=0, colour=INK):
    """A fleeing person as a silhouette, feet on y, facing +x when face is 1.

    Drawn from strokes so one routine gives many poses: pose 0 and 1 are the
    two phases of a sprint, pose 2 is arms flung up in panic.
    """
    def p(dx, dy):
        return (x + face * dx * k, y + dy * k)
    hip = p(0, -52)
    neck = p(8, -92)
    w = 11 * k
    if pose == 0:
        legs = [[hip, p(16, -28), p(24, -4)], [hip, p(-8, -26), p(-24, -16)]]
        arms = [[neck, p(22, -84), p(28, -98)], [neck, p(-8, -80), p(-18, -70)]]
    elif pose == 1:
        legs = [[hip, p(-4, -28), p(-14, -2)], [hip, p(14, -30), p(8, -10)]]
        arms = [[neck, p(-6, -78), p(6, -66)], [neck, p(20, -82), p(30, -76)]]
    else:
        legs = [[hip, p(18, -26), p(22, -2)], [hip, p(-10, -24), p(-26, -12)]]
        arms = [[neck, p(0, -116), p(-6, -128)], [neck, p(22, -114), p(30, -126)]]
    for pts in legs + arms:
        s.line(pts, stroke=colour, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")
    s.line([hip, neck], stroke=colour, stroke_width=w * 1.9, stroke_linecap="round")
    hx, hy = p(12, -108)
    s.circle(hx, hy, 11 * k, fill=colour)
    # Sweat drops of fright behind the head.
    bx, by = p(-8, -118)
    s.path(f"M{n(bx)} {n(by)}q{n(-5 * k * face)} {n(8 * k)} 0 {n(10 * k)}q{n(5 * k * face)} {n(-2 * k)} 0 {n(-10 * k)}z",
           fill="#cfe3ff")


def shadow_crowd(s, x, y, count, face):
    for i in range(count):
        runner(s, x + i * 46 * face + rng.randint(-6, 6), y - rng.randint(0, 6), k=rng.uniform(0.9, 1.1),
               face=face, pose=rng.randint(0, 2))


def street(s):
    s.rect(0, GROUND, W, KERB - GROUND, fill="#5c5674")
    tiles = "".join(f"M{x} {GROUND}l-14 {KERB - GROUND}" for x in range(40, W + 40, 80))
    s.path(tiles, stroke="#4c4664", stroke_width=3, fill="none")
    s.rect(0, GROUND, W, 5, fill="#48425e")
    s.rect(0, KERB - 8, W, 12, fill="#7a7494", stroke=INK, stroke_width=4)
    s.linear("road", [(0, "#3a3752"), (1, "#27263a")])
    s.rect(0, KERB + 4, W, H - KERB - 4, fill="url(#road)")
    dashes = "".join(f"M{x} 846h90v10h-90z" for x in range(20, W, 180))
    s.path(dashes, fill="#d8d4c0", opacity="0.8")
    for cxw in (1380, 3340):
        s.path("".join(f"M{cxw + i * 44} {KERB + 14}h26l-14 220h-26z" for i in range(7)), fill="#d8d4c0", opacity="0.55")


def main():
    s = Svg(W, H)
    sky(s)
    moon(s, 2330, 150)
    far_skyline(s)
    radio_tower(s, 2620, 170)

    # The row of buildings, left to right: shrine, downtown, shops and a
    # konbini, homes under the tower, a burning shopping street, the school,
    # and a gas station at the edge of town.
    shrine(s, 240)
    x = 560
    for w, top in ((150, 270), (120, 350), (170, 220)):
        office(s, x, w, top, fire=(top == 350))
        x += w + 14
    apartment(s, x, 200, 330)
    x += 214
    office(s, x, 140, 250)
    x += 154
    konbini(s, 1330, 260)
    koban(s, 1700)
    apartment(s, 1840, 230, 300)
    office(s, 2084, 140, 240, fire=True)
    for hx in (2250, 2420, 2590):
        house(s, hx, 140, GROUND - 180)
    shop(s, 2760, 180, GROUND - 250)
    shop(s, 2954, 160, GROUND - 290)
    office(s, 3128, 170, 230, fire=True)
    shop(s, 3312, 170, GROUND - 240)
    apartment(s, 3496, 190, 340)
    school(s, 3720, 480)
    gas_station(s, 4240)
    apartment(s, 4720, 200, 300)

    power_poles(s, [120, 780, 1240, 2000, 2700, 3450, 4120, 4680])
    for lx in (600, 1150, 1900, 2500, 3050, 3640, 4200, 4600):
        streetlight(s, lx, broken=lx in (1900, 3640))
    traffic_light(s, 1360)
    traffic_light(s, 3320)

    street(s)
    for bx in (300, 2250, 4460):
        barrier(s, bx)

    # Wrecks on the road, chases on the pavement, blood where they met.
    car(s, 700, 804, "#4a7ac8", "crashed", rot=-8)
    car(s, 1540, 800, "#d8584c", "flipped")
    car(s, 1980, 808, "#f0f0f4", "police", rot=6)
    bus(s, 2800, 808)
    car(s, 3560, 802, "#5ab08a", "crashed", rot=10)
    car(s, 4320, 806, "#e8b04a", "flipped")
    for sx, sy, k in ((460, 700, 1), (1180, 760, 1.3), (2140, 706, 0.9), (2660, 790, 1.2), (3450, 712, 1),
                      (4050, 770, 1.4), (4800, 704, 1)):
        splat(s, sx, sy, k)
    shadow_crowd(s, 80, 716, 2, 1)
    shadow_crowd(s, 980, 714, 3, -1)
    runner(s, 1260, 716, 1.0, 1, 2)
    shadow_crowd(s, 1760, 712, 2, 1)
    runner(s, 2380, 716, 1.1, -1, 0)
    shadow_crowd(s, 3390, 714, 3, 1)
    runner(s, 3900, 716, 1.0, -1, 2)
    runner(s, 3960, 712, 0.9, -1, 1)
    shadow_crowd(s, 4560, 716, 2, 1)

    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "assets", "pictures", "title", "TitleTown.svg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    s.save(out)
    print(out, os.path.getsize(out), "bytes")


if __name__ == "__main__":
    main()
