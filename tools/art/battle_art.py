#!/usr/bin/env python3
"""Draws the battle's pictures: road pieces, the towns of the 18 areas, the town
gate, smoke, the horde's shadow and the 27 defence-army units."""
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "pictures", "battle")
from art import INK, svg_document as svg, write_text



def lg(id_, stops, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def r(x, y, w, h, fill, sw=3, rx=0, stroke=INK, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw}"' if sw else ""
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx}" fill="{fill}"{st}{extra}/>'


def c(x, y, rad, fill, sw=3, stroke=INK):
    st = f' stroke="{stroke}" stroke-width="{sw}"' if sw else ""
    return f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rad:.1f}" fill="{fill}"{st}/>'


def e(x, y, rx, ry, fill, sw=3, stroke=INK, op=1):
    st = f' stroke="{stroke}" stroke-width="{sw}"' if sw else ""
    return f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{fill}" opacity="{op}"{st}/>'


def poly(pts, fill, sw=3, stroke=INK, op=1):
    p = " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    st = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if sw else ""
    return f'<polygon points="{p}" fill="{fill}" opacity="{op}"{st}/>'


def ln(x1, y1, x2, y2, stroke=INK, sw=3):
    return f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round"/>'


def write(name, text):
    write_text(os.path.join(OUT, name + ".svg"), text)


# ---------------------------------------------------------------- road

def tree(x, y, s, rnd):
    g = rnd.choice(["#2f5a34", "#37663a", "#2a4f30"])
    return (e(x + 6, y + 8 * s, 26 * s, 10 * s, "#00000040", 0) + r(x - 4 * s, y, 8 * s, 20 * s, "#5a3d2b", 2)
            + c(x, y - 8 * s, 24 * s, g) + c(x - 10 * s, y - 2 * s, 14 * s, g, 0) + c(x + 8 * s, y - 16 * s, 10 * s, "#4f8050", 0))


def car(x, y, rnd, wreck=False):
    col = rnd.choice(["#8c3b3b", "#3b5a8c", "#cfcfcf", "#6b6b6b", "#c2a23b"])
    body = r(x - 22, y - 40, 44, 80, col, 3, 10) + r(x - 16, y - 26, 32, 20, "#2a3450", 2, 4) + r(x - 16, y + 10, 32, 16, "#2a3450", 2, 4)
    if wreck:
        body += poly([(x - 8, y - 10), (x + 12, y - 4), (x + 2, y + 6)], "#1b1b2f", 0, op=0.6)
        body += e(x + 4, y - 30, 14, 10, "#555060", 0, op=0.5)
    return e(x + 5, y + 6, 30, 46, "#00000033", 0) + body


def barricade(x, y, w):
    out = ""
    for i in range(int(w // 28)):
        out += r(x + i * 28, y, 28, 16, "#c9b27a" if i % 2 else "#b59c62", 2, 6)
    for i in range(int(w // 28) - 1):
        out += r(x + 14 + i * 28, y - 12, 28, 16, "#d4bd84", 2, 6)
    return out


# The road and town pictures are 1920 wide, hung 640 left of the stage, so the
# widest display still shows fields and walls at its sides; the middle 960 is
# the part a portrait stage sees.
SIDE = 480


def side_props(rnd, n, x0, x1, rows=5):
    b = ""
    # Rows kept 70 units inside the piece, so no prop is cut where pieces meet.
    for i in range(rows):
        y = 100 + i * 190 + rnd.uniform(-30, 30)
        x = rnd.uniform(x0, x1)
        kind = rnd.random()
        if n >= 3 and kind < 0.3:
            b += barricade(x - 60, y, 120)
        elif kind < 0.55:
            b += tree(x, y, rnd.uniform(0.8, 1.3), rnd)
        elif kind < 0.7:
            b += car(x, y, rnd, wreck=n >= 2)
        else:
            # A streetlight and a bush.
            b += r(x - 3, y - 40, 6, 60, "#5a5d6e", 2) + c(x, y - 44, 9, "#f4e7a1") + e(x + 30, y + 14, 22, 12, "#2f5a34")
    return b


def road_piece(n):
    rnd = random.Random(100 + n)
    W, H = 960 + 2 * SIDE, 1000
    defs = lg("grass", [(0, "#456b3e"), (1, "#3a5c36")], 1, 0) + lg("asph", [(0, "#3b3d4a"), (0.5, "#474a58"), (1, "#3b3d4a")], 1, 0)
    b = r(0, 0, W, H, "url(#grass)", 0)
    # Grass texture and earth patches, kept off the top and bottom edges so
    # the pieces stacked above each other show no cut patch.
    for _ in range(120):
        x, y = rnd.uniform(0, W), rnd.uniform(12, H - 12)
        b += e(x, y, rnd.uniform(8, 26), rnd.uniform(3, 8), rnd.choice(["#4f7845", "#355232", "#5b8450"]), 0, op=0.7)
    m = ""
    # Shoulders, road, kerbs, centre dashes (period 100 so pieces join).
    m += r(300, -4, 360, H + 8, "#7a6a52", 0)
    m += r(330, -4, 300, H + 8, "url(#asph)", 0)
    m += ln(330, -4, 330, H + 4, INK, 4) + ln(630, -4, 630, H + 4, INK, 4)
    m += ln(342, -4, 342, H + 4, "#d9d4c0", 4) + ln(618, -4, 618, H + 4, "#d9d4c0", 4)
    for y in range(0, H, 100):
        m += r(474, y + 20, 12, 56, "#e8d36a", 0, 3)
    # Cracks and stains.
    for _ in range(10):
        x, y = rnd.uniform(350, 610), rnd.uniform(0, H)
        m += f'<polyline points="{x:.0f},{y:.0f} {x+rnd.uniform(-20,20):.0f},{y+15:.0f} {x+rnd.uniform(-25,25):.0f},{y+32:.0f}" fill="none" stroke="#2b2d38" stroke-width="2"/>'
    for _ in range(3):
        m += e(rnd.uniform(360, 600), rnd.uniform(40, H - 40), rnd.uniform(14, 30), rnd.uniform(8, 14), "#b3202a", 0, op=0.35)
    # Side props: more war the closer to the town (higher pieces).
    m += side_props(rnd, n, 60, 280) + side_props(rnd, n, 680, 900)
    # Road furniture: a tank trap row or a wreck on the road for the last pieces.
    if n == 2:
        m += car(400, 420, rnd, wreck=True)
    if n == 3:
        m += barricade(330, 640, 100) + barricade(530, 640, 100)
    if n == 4:
        for x in (360, 430, 530, 600):
            m += poly([(x - 16, 780), (x + 16, 780), (x, 752)], "#8a8d9c") + ln(x - 16, 770, x + 16, 770, INK, 2)
    b += f'<g transform="translate({SIDE},0)">{m}</g>'
    # The fields beyond, seen only on wide displays.
    b += side_props(rnd, n, 60, SIDE - 60, 4) + side_props(rnd, n, W - SIDE + 60, W - 60, 4)
    write(f"BattleRoad{n}", svg(W, H, b, defs))


# ---------------------------------------------------------------- towns

SKY = [("#2b2d4a", "#6b4a6e")]


def building(x, base, w, h, col, rnd, roof=None):
    out = r(x, base - h, w, h, col, 4)
    for wy in range(int(base - h + 14), int(base - 18), 26):
        for wx in range(int(x + 10), int(x + w - 16), 22):
            lit = rnd.random() < 0.35
            out += r(wx, wy, 10, 14, "#f6d978" if lit else "#2a2c44", 0)
    if roof == "tri":
        out += poly([(x - 6, base - h), (x + w + 6, base - h), (x + w / 2, base - h - w * 0.45)], "#7a3b3b", 4)
    elif roof == "jp":
        out += poly([(x - 14, base - h), (x + w + 14, base - h), (x + w - 6, base - h - 22), (x + 6, base - h - 22)], "#3b3f52", 4)
    return out


def landmark(area):
    """The town's sign, drawn behind the wall around x = 700."""
    o = ""
    if area == 1:  # lattice tower
        o += poly([(690, 700), (750, 700), (726, 300), (714, 300)], "#d8482f", 4)
        for y in (420, 560):
            o += r(694 + (700 - y) * 0.05, y, 52 - (700 - y) * 0.1, 14, "#f0f0f0", 3)
        o += ln(720, 300, 720, 250, INK, 4)
    elif area == 2:  # mountains and farmhouses
        o += poly([(540, 700), (700, 420), (860, 700)], "#5b6a8a", 4) + poly([(660, 490), (700, 420), (740, 490), (700, 470)], "#e8ecf5", 3)
    elif area == 3:  # snowy peaks and a clock tower
        o += poly([(580, 700), (760, 380), (940, 700)], "#6e7fa8", 4) + poly([(720, 450), (760, 380), (800, 450), (760, 430)], "#ffffff", 3)
        o += r(640, 520, 70, 180, "#e9e2cf", 4) + poly([(630, 520), (720, 520), (675, 450)], "#b3202a", 4) + c(675, 560, 18, "#ffffff")
    elif area == 4:  # the tall volcano and a castle
        o += poly([(480, 700), (700, 360), (920, 700)], "#5a6b9a", 4) + poly([(650, 430), (700, 360), (750, 430), (725, 445), (700, 425), (675, 445)], "#ffffff", 3)
    elif area in (5, 6):  # castle keep
        for i, (w, h) in enumerate([(200, 70), (160, 60), (120, 60), (80, 50)]):
            y = 700 - 70 * i - h
            o += r(700 - w / 2, y, w, h, "#f0ece0", 4) + poly([(700 - w / 2 - 20, y), (700 + w / 2 + 20, y), (700 + w / 2 - 10, y - 20), (700 - w / 2 + 10, y - 20)], "#3f5b5a", 4)
        if area == 6:
            o += poly([(820, 700), (900, 560), (960, 700)], "#3f6a44", 4)
    elif area == 7:  # a shrine gate in the water
        o += r(560, 660, 300, 40, "#4a6a9a", 0)
        o += r(640, 480, 22, 200, "#d8482f", 4) + r(760, 480, 22, 200, "#d8482f", 4)
        o += poly([(600, 470), (820, 470), (830, 450), (590, 450)], "#d8482f", 4) + r(620, 500, 180, 14, "#d8482f", 4)
    elif area == 8:  # smoking volcano
        o += poly([(520, 700), (660, 440), (740, 440), (900, 700)], "#6a4f4f", 4)
        for i in range(4):
            o += c(690 + i * 18, 410 - i * 40, 26 + i * 8, "#8a8296", 0)
    elif area == 9:  # palms and a red gate
        o += r(620, 560, 160, 140, "#c8323c", 4) + poly([(600, 560), (800, 560), (760, 520), (640, 520)], "#a0282f", 4)
        for x in (560, 860):
            o += f'<path d="M{x} 700 Q{x+10} 600 {x+4} 520" fill="none" stroke="#6b4a2b" stroke-width="10"/>'
            for a in range(5):
                ang = math.radians(a * 72)
                o += ln(x + 4, 520, x + 4 + 50 * math.cos(ang), 520 + 30 * math.sin(ang), "#2f7a3a", 10)
    elif area == 10:  # skyscrapers
        for i, (x, w, h) in enumerate([(560, 80, 420), (650, 90, 520), (750, 70, 380), (830, 100, 460)]):
            o += r(x, 700 - h, w, h, "#4a5a78", 4)
            o += "".join(r(x + 10, 700 - h + 20 + k * 40, w - 20, 8, "#f6d978", 0) for k in range(int(h / 40) - 1))
        o += poly([(695, 180), (705, 180), (700, 140)], "#c9ccd8", 3)
    elif area == 11:  # clock tower
        o += r(680, 340, 80, 360, "#c9a66b", 4) + r(672, 320, 96, 40, "#b08d56", 4) + c(720, 400, 30, "#f4efe0") + poly([(676, 320), (764, 320), (720, 240)], "#5a6a5a", 4)
        o += ln(720, 400, 720, 380, INK, 3) + ln(720, 400, 736, 406, INK, 3)
    elif area == 12:  # onion domes
        for x, s in ((620, 0.8), (720, 1.1), (830, 0.9)):
            o += r(x - 30 * s, 700 - 200 * s, 60 * s, 200 * s, "#e8dcc8", 4)
            o += f'<path d="M{x-40*s:.0f} {700-200*s:.0f} Q{x-50*s:.0f} {700-260*s:.0f} {x:.0f} {700-300*s:.0f} Q{x+50*s:.0f} {700-260*s:.0f} {x+40*s:.0f} {700-200*s:.0f} Z" fill="{["#c8323c", "#3a8a5a", "#3a6ea5"][int(s*10)%3]}" stroke="{INK}" stroke-width="4"/>'
    elif area == 13:  # needle tower
        o += poly([(705, 700), (735, 700), (726, 260), (714, 260)], "#b8bcc8", 4) + e(720, 380, 40, 18, "#8a8ea0") + ln(720, 260, 720, 160, INK, 4)
    elif area == 14:  # shell roofs by the water
        o += r(520, 660, 420, 40, "#4a6a9a", 0)
        for x, s in ((600, 1.0), (690, 1.3), (790, 1.0), (860, 0.8)):
            o += f'<path d="M{x-50*s:.0f} 670 Q{x-30*s:.0f} {670-150*s:.0f} {x+40*s:.0f} {670-170*s:.0f} Q{x+10*s:.0f} {670-80*s:.0f} {x+30*s:.0f} 670 Z" fill="#f4f1e6" stroke="{INK}" stroke-width="4"/>'
    elif area == 15:  # statue on the mountain
        o += poly([(560, 700), (700, 420), (860, 700)], "#3f6a44", 4)
        o += r(692, 330, 16, 90, "#e8e4da", 3) + r(650, 350, 100, 14, "#e8e4da", 3) + c(700, 322, 10, "#e8e4da")
    elif area == 16:  # pagoda
        for i in range(5):
            w = 180 - i * 28
            y = 690 - i * 70
            o += r(720 - w / 2 + 16, y - 46, w - 32, 46, "#c8323c", 4)
            o += poly([(720 - w / 2 - 10, y - 46), (720 + w / 2 + 10, y - 46), (720 + w / 2 - 20, y - 74), (720 - w / 2 + 20, y - 74)], "#2f4a3f", 4)
        o += ln(720, 346, 720, 290, INK, 4)
    elif area == 17:  # white domed palace
        o += r(600, 560, 240, 140, "#f4f1ea", 4)
        o += f'<path d="M650 560 Q650 440 720 410 Q790 440 790 560 Z" fill="#f4f1ea" stroke="{INK}" stroke-width="4"/>'
        for x in (570, 870):
            o += r(x - 10, 420, 20, 280, "#f4f1ea", 4) + c(x, 414, 14, "#f4f1ea")
    elif area == 18:  # pyramids
        o += poly([(520, 700), (660, 480), (800, 700)], "#d9b36a", 4) + poly([(700, 700), (820, 520), (940, 700)], "#c9a35a", 4)
        o += poly([(660, 480), (800, 700), (730, 700)], "#b08a48", 0, op=0.6)
    return o


def town(area):
    rnd = random.Random(area * 7)
    W, H = 960 + 2 * SIDE, 900
    dusk = ["#6b4a6e", "#7a4a5a", "#5a4a7a"][area % 3]
    defs = lg("sky", [(0, "#2b2d4a"), (0.75, dusk), (1, "#c8705a")]) + lg("wall", [(0, "#8a8ca0"), (1, "#5e6078")])
    b = r(0, 0, W, H, "url(#sky)", 0)
    for _ in range(60):
        b += c(rnd.uniform(0, W), rnd.uniform(0, 300), rnd.uniform(1, 2.5), "#fff7d6", 0)
    b += c(SIDE + 180, 130, 46, "#f2e6b8", 0) + c(SIDE + 196, 120, 40, "#2b2d4a", 0, ) if area % 2 else c(SIDE + 820, 120, 40, "#f2e6b8", 0)
    # Far hills and the town.
    hills = " ".join(f"Q{x + 80} {560 if (x // 160) % 2 == 0 else 540} {x + 160} {620 if (x // 160) % 2 == 0 else 600}"
                     for x in range(0, W, 160))
    b += f'<path d="M0 640 {hills} L{W} 900 L0 900 Z" fill="#3a3a5a"/>'
    b += f'<g transform="translate({SIDE},0)">{landmark(area)}</g>'
    palette = ["#6e6a86", "#7d6a6a", "#5f7283", "#857a66", "#6a7a6a"]
    jp = area <= 9
    for i in range(-1, W // 60 + 1):
        x = i * 60 + rnd.uniform(-10, 10)
        if SIDE + 600 < x < SIDE + 840 and area not in (2,):
            continue
        h = rnd.uniform(60, 200) if not jp else rnd.uniform(50, 130)
        b += building(x, 720, rnd.uniform(50, 80), h, rnd.choice(palette), rnd, "jp" if jp and rnd.random() < 0.6 else ("tri" if rnd.random() < 0.3 else None))
    # Fires and smoke: the town is already in a panic.
    for _ in range(5):
        x = rnd.uniform(60, W - 60)
        b += e(x, 600, 40, 70, "#4a4458", 0, op=0.6) + poly([(x - 18, 720), (x + 18, 720), (x + 4, 660), (x - 2, 680), (x - 8, 650)], "#f08a2a", 0, op=0.9)
    # The wall with its battlements; the gate (a picture of its own) stands at x SIDE + 480.
    b += r(-10, 720, W + 20, 130, "url(#wall)", 4)
    for x in range(0, W, 48):
        b += r(x + 4, 700, 30, 26, "#8a8ca0", 4)
    for x in range(0, W, 64):
        for y in (748, 792):
            b += ln(x + (0 if y == 748 else 32), y, x + 56 + (0 if y == 748 else 32), y, "#4e5068", 2)
    b += r(-10, 846, W + 20, 60, "#6b5a48", 0)  # the square before the gate
    # Flags of the defence army on the wall.
    for x in (SIDE - 330, SIDE + 150, SIDE + 810, SIDE + 1290):
        b += ln(x, 700, x, 620, INK, 4) + poly([(x, 620), (x + 50, 634), (x, 648)], "#b3202a", 3)
    write(f"BattleTown{area}", svg(W, H, b, defs))


def gate():
    W, H = 220, 200
    defs = lg("stone", [(0, "#9a9cb0"), (1, "#6a6c84")])
    b = r(10, 40, 200, 158, "url(#stone)", 4, 6)
    b += poly([(0, 44), (220, 44), (200, 14), (20, 14)], "#4e5068", 4)
    b += f'<path d="M50 198 L50 110 Q110 50 170 110 L170 198 Z" fill="#1b1b2f" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M60 198 L60 116 Q110 66 160 116 L160 198 Z" fill="#5a3d2b" stroke="{INK}" stroke-width="3"/>'
    for x in (85, 110, 135):
        b += ln(x, 90 if x == 110 else 100, x, 198, "#3a2a1f", 3)
    b += ln(60, 150, 160, 150, "#3a2a1f", 4)
    for x in (20, 60, 100, 140, 180):
        b += r(x, 0, 24, 18, "#8a8ca0", 3)
    write("BattleGate", svg(W, H, b, defs))


def smoke():
    W, H = 130, 90
    b = (c(40, 55, 30, "#d8d2c4", 3) + c(72, 42, 32, "#e8e2d4", 3) + c(100, 58, 24, "#d0c9ba", 3)
         + c(60, 64, 22, "#efe9dc", 0) + c(78, 36, 12, "#ffffff", 0))
    write("BattleSmoke", svg(W, H, b))


def loss_art():
    """The retreat: graves of the fallen horde under the moon."""
    W, H = 520, 170
    defs = lg("night", [(0, "#2b2d4a"), (1, "#6b4a6e")])
    b = r(0, 0, W, H, "url(#night)", 4, 16) + c(430, 44, 26, "#f2e6b8", 0)
    b += f'<path d="M2 130 Q130 100 260 124 Q390 104 518 128 L518 154 Q518 168 504 168 L16 168 Q2 168 2 154 Z" fill="#2f3f34" stroke="{INK}" stroke-width="4"/>'
    for x, h in ((120, 70), (220, 84), (320, 66)):
        b += f'<path d="M{x-28} 140 L{x-28} {140-h+24} Q{x} {140-h-8} {x+28} {140-h+24} L{x+28} 140 Z" fill="#8a8ca0" stroke="{INK}" stroke-width="4"/>'
        b += ln(x, 140 - h + 18, x, 140 - h + 44, "#5e6078", 4) + ln(x - 10, 140 - h + 28, x + 10, 140 - h + 28, "#5e6078", 4)
    # A zombie hand still reaching out of the ground.
    b += f'<path d="M404 142 L404 112 Q404 104 410 104 L410 90 Q414 84 418 90 L418 100 L420 86 Q424 80 428 86 L426 102 L432 92 Q437 88 438 95 L430 114 L430 142 Z" fill="#8fbf6a" stroke="{INK}" stroke-width="3"/>'
    b += e(417, 144, 26, 6, "#1f2a22", 0)
    for x, y in ((60, 40), (90, 30)):
        b += f'<path d="M{x-12} {y} Q{x-6} {y-8} {x} {y} Q{x+6} {y-8} {x+12} {y}" fill="none" stroke="{INK}" stroke-width="3"/>'
    write("BattleLossArt", svg(W, H, b, defs))


def shadow():
    W, H = 520, 90
    defs = '<radialGradient id="s" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#000000" stop-opacity="0.45"/><stop offset="1" stop-color="#000000" stop-opacity="0"/></radialGradient>'
    write("BattleShadow", svg(W, H, e(260, 45, 258, 44, "url(#s)", 0), defs))


# ---------------------------------------------------------------- the defence army

W_E, H_E = 260, 220


def shade(col, k):
    col = col.lstrip("#")
    v = [int(col[i:i + 2], 16) for i in (0, 2, 4)]
    v = [max(0, min(255, int(x * k))) for x in v]
    return "#%02x%02x%02x" % tuple(v)


def person(x, y, uni, cap, kind, skin="#f2c9a0"):
    """One defender seen from the front, feet at y."""
    o = e(x, y, 24, 7, "#00000040", 0)
    o += r(x - 14, y - 40, 11, 40, shade(uni, 0.8), 3, 3) + r(x + 3, y - 40, 11, 40, shade(uni, 0.8), 3, 3)
    o += r(x - 20, y - 84, 40, 48, uni, 3, 8)
    o += r(x - 28, y - 80, 10, 34, uni, 3, 4) + r(x + 18, y - 80, 10, 34, uni, 3, 4)
    o += c(x, y - 100, 16, skin)
    o += c(x - 5, y - 101, 2.2, INK, 0) + c(x + 5, y - 101, 2.2, INK, 0) + ln(x - 5, y - 93, x + 5, y - 93, INK, 2)
    if kind == "police":
        o += r(x - 18, y - 120, 36, 10, cap, 3, 3) + r(x - 14, y - 128, 28, 10, cap, 3, 3) + c(x, y - 123, 3, "#e8d36a", 0)
        o += ln(x + 24, y - 50, x + 36, y - 18, INK, 5)
    elif kind == "riot":
        o += f'<path d="M{x-18} {y-104} Q{x} {y-132} {x+18} {y-104} Z" fill="{cap}" stroke="{INK}" stroke-width="3"/>'
        o += r(x - 16, y - 108, 32, 8, "#a9c6e8", 2, 2, extra=' opacity="0.8"')
        o += r(x - 30, y - 90, 44, 80, "#cfe4f7", 3, 6, extra=' opacity="0.55"')
    else:  # soldier
        o += f'<path d="M{x-19} {y-102} Q{x} {y-134} {x+19} {y-102} Z" fill="{cap}" stroke="{INK}" stroke-width="3"/>'
        o += ln(x - 24, y - 60, x + 30, y - 72, "#2b2b33", 6)
    return o


def squad(uni, cap, kind):
    return (person(70, 200, uni, cap, kind) + person(190, 200, uni, cap, kind) + person(130, 212, uni, cap, kind))


def wheels(x, y, w):
    return r(x, y, 26, 30, "#22232c", 3, 6) + r(x + w - 26, y, 26, 30, "#22232c", 3, 6)


def car_front(body, top, light=True, stripe=None):
    o = e(130, 206, 110, 12, "#00000044", 0)
    o += wheels(28, 172, 204)
    o += poly([(40, 110), (220, 110), (240, 190), (20, 190)], body)
    o += poly([(70, 60), (190, 60), (215, 112), (45, 112)], top)
    o += poly([(80, 70), (180, 70), (200, 106), (60, 106)], "#8fb4d6")
    o += r(36, 140, 36, 18, "#fff4c2", 3, 6) + r(188, 140, 36, 18, "#fff4c2", 3, 6) + r(90, 150, 80, 20, "#2b2d38", 3, 4)
    if stripe:
        o += r(24, 120, 212, 12, stripe, 0)
    if light:
        o += r(96, 44, 34, 16, "#e0483e", 3, 4) + r(130, 44, 34, 16, "#3a6ea5", 3, 4)
    return o


def truck_front(body, cannon=False):
    o = e(130, 208, 118, 12, "#00000044", 0)
    o += wheels(22, 176, 216)
    o += r(18, 60, 224, 128, body, 4, 10)
    o += r(40, 76, 180, 50, "#8fb4d6", 3, 6) + ln(130, 76, 130, 126, INK, 3)
    for x in range(40, 220, 30):
        o += r(x, 150, 20, 26, "#2b2d38", 2, 3)
    o += r(26, 138, 30, 16, "#fff4c2", 3, 4) + r(204, 138, 30, 16, "#fff4c2", 3, 4)
    if cannon:
        o += r(100, 22, 60, 40, shade(body, 0.8), 3, 8) + c(130, 40, 12, "#2b2d38") + r(124, 0, 12, 30, "#9a9cb0", 3, 3)
    else:
        o += r(70, 44, 120, 18, shade(body, 0.8), 3, 4)
    return o


def jeep(body):
    o = e(130, 206, 110, 12, "#00000044", 0) + wheels(26, 168, 208)
    o += r(24, 104, 212, 80, body, 4, 8) + r(54, 50, 152, 58, "none", 4, 6) + r(60, 58, 140, 44, "#8fb4d6", 0)
    o += r(40, 124, 40, 20, "#fff4c2", 3, 10) + r(180, 124, 40, 20, "#fff4c2", 3, 10)
    for x in range(92, 170, 16):
        o += ln(x, 120, x, 170, shade(body, 0.6), 4)
    o += ln(200, 60, 232, 20, INK, 4)
    return o


def apc(body):
    o = e(130, 208, 122, 12, "#00000044", 0) + wheels(14, 170, 232)
    o += poly([(20, 100), (240, 100), (250, 184), (10, 184)], body) + poly([(50, 60), (210, 60), (240, 100), (20, 100)], shade(body, 1.15))
    o += r(96, 30, 68, 36, shade(body, 0.85), 3, 6) + r(124, 12, 12, 26, "#2b2d38", 3, 2)
    o += r(44, 76, 50, 14, "#2b2d38", 2, 3) + r(166, 76, 50, 14, "#2b2d38", 2, 3)
    o += r(30, 150, 30, 16, "#fff4c2", 3, 4) + r(200, 150, 30, 16, "#fff4c2", 3, 4)
    return o


def camo(body, rnd, x0, y0, w, h, n=8):
    o = ""
    for _ in range(n):
        o += e(rnd.uniform(x0 + 10, x0 + w - 10), rnd.uniform(y0 + 8, y0 + h - 8), rnd.uniform(10, 22), rnd.uniform(6, 12), shade(body, rnd.choice([0.7, 1.25])), 0, op=0.9)
    return o


def tank(body, rnd, heavy=False, mark=None):
    o = e(130, 208, 128, 12, "#00000050", 0)
    # Tracks both sides, hull, turret and the barrel pointed at the horde.
    o += r(4, 96, 54, 108, "#2e2f38", 4, 10) + r(202, 96, 54, 108, "#2e2f38", 4, 10)
    for y in range(104, 200, 14):
        o += ln(10, y, 52, y, "#55576a", 3) + ln(208, y, 250, y, "#55576a", 3)
    o += poly([(50, 110), (210, 110), (224, 196), (36, 196)], body)
    o += camo(body, rnd, 50, 116, 160, 76)
    tw = 150 if heavy else 128
    o += f'<path d="M{130-tw/2:.0f} 150 L{130-tw/2+14:.0f} 70 Q130 40 {130+tw/2-14:.0f} 70 L{130+tw/2:.0f} 150 Z" fill="{shade(body, 1.1)}" stroke="{INK}" stroke-width="4"/>'
    o += camo(body, rnd, 130 - tw / 2 + 20, 70, tw - 40, 70, 4)
    o += c(130, 118, 22 if heavy else 18, shade(body, 0.8)) + c(130, 118, 10 if heavy else 8, "#14141c")
    o += r(150, 64, 30, 14, "#2b2d38", 3, 3) + ln(90, 70, 80, 30, INK, 3)
    if heavy:
        o += r(40, 156, 180, 12, shade(body, 0.75), 3, 3)
    if mark:
        o += mark(96, 88)
    return o


def artillery_truck(body, rnd):
    o = truck_front(body)
    for i, x in enumerate((70, 100, 130, 160, 190)):
        o += r(x - 12, 4 + (i % 2) * 6, 24, 44, "#4e5068", 3, 4) + c(x, 12 + (i % 2) * 6, 7, "#14141c", 0)
    return o


def heli(body, rnd, mark=None):
    o = e(130, 212, 80, 8, "#00000033", 0)
    o += ln(10, 30, 250, 30, INK, 6) + ln(12, 30, 248, 30, "#6a6c84", 3) + r(124, 28, 12, 26, "#2b2d38", 3, 3)
    o += f'<path d="M60 120 Q60 50 130 50 Q200 50 200 120 Q200 170 130 176 Q60 170 60 120 Z" fill="{body}" stroke="{INK}" stroke-width="4"/>'
    o += camo(body, rnd, 70, 60, 120, 100, 5)
    o += f'<path d="M84 110 Q86 70 130 68 Q174 70 176 110 Z" fill="#8fb4d6" stroke="{INK}" stroke-width="3"/>'
    o += r(30, 120, 40, 14, "#2b2d38", 3, 4) + r(190, 120, 40, 14, "#2b2d38", 3, 4)
    o += ln(80, 176, 70, 196, INK, 4) + ln(180, 176, 190, 196, INK, 4) + ln(50, 196, 110, 196, INK, 5) + ln(150, 196, 210, 196, INK, 5)
    o += c(130, 160, 8, "#14141c")
    if mark:
        o += mark(116, 124)
    return o


def jet(body, rnd, mark=None):
    o = e(130, 212, 110, 8, "#00000033", 0)
    o += poly([(0, 130), (110, 96), (150, 96), (260, 130), (250, 146), (150, 130), (110, 130), (10, 146)], body)
    o += poly([(112, 40), (148, 40), (140, 100), (120, 100)], shade(body, 0.85))
    o += e(130, 112, 34, 40, body, 4) + e(130, 96, 18, 16, "#8fb4d6", 3)
    o += e(96, 134, 16, 12, "#14141c", 3) + e(164, 134, 16, 12, "#14141c", 3)
    o += r(40, 140, 10, 24, "#4e5068", 2, 2) + r(210, 140, 10, 24, "#4e5068", 2, 2)
    o += ln(118, 160, 118, 186, INK, 3) + ln(142, 160, 142, 186, INK, 3) + c(118, 190, 5, "#22232c") + c(142, 190, 5, "#22232c")
    if mark:
        o += mark(34, 116) + mark(202, 116)
    return o


def bomber(body, rnd, mark=None):
    o = e(130, 212, 124, 8, "#00000033", 0)
    o += poly([(0, 118), (100, 100), (160, 100), (260, 118), (258, 132), (2, 132)], body)
    for x in (26, 70, 190, 234):
        o += e(x, 134, 14, 14, shade(body, 0.8), 3) + c(x, 134, 6, "#14141c", 0)
    o += poly([(116, 30), (144, 30), (138, 98), (122, 98)], shade(body, 0.85))
    o += e(130, 112, 38, 44, body, 4) + e(130, 92, 22, 14, "#8fb4d6", 3)
    o += r(106, 150, 48, 14, "#2b2d38", 3, 4)
    for x in (118, 142):
        o += c(x, 180, 6, "#4e5068")
    if mark:
        o += mark(40, 104) + mark(196, 104)
    return o


def roundel(outer, inner):
    def m(x, y):
        return c(x + 12, y + 12, 12, outer, 2) + c(x + 12, y + 12, 5, inner, 0)
    return m


# Each area's army: three units, heavier from area to area. Countries wear their own colours.
OLIVE = "#6b7a4a"
ARMIES = {
    "J2": [("squad", "#2e4a8c", "police"), ("police_car",), ("squad", "#3a4a6a", "riot")],
    "J3": [("squad", "#3a4a6a", "riot"), ("truck", "#3a5078"), ("water", "#3a5078")],
    "J4": [("squad", OLIVE, "soldier"), ("jeep", OLIVE), ("apc", OLIVE)],
    "J5": [("squad", OLIVE, "soldier"), ("apc", OLIVE), ("tank", OLIVE)],
    "J6": [("apc", OLIVE), ("tank", OLIVE), ("heli", OLIVE)],
    "J7": [("tank", OLIVE), ("heli", OLIVE), ("heavy", OLIVE)],
    "J8": [("heli", OLIVE), ("rocket", OLIVE), ("jet", "#6a7890")],
    "J9": [("heavy", OLIVE), ("jet", "#6a7890"), ("bomber", "#5a6070")],
}
COUNTRIES = [  # (body, roundel outer, inner)
    ("#5e6b48", "#3a6ea5", "#ffffff"),  # America
    ("#59644f", "#c8323c", "#ffffff"),  # Britain
    ("#4d6246", "#c8323c", "#e8d36a"),  # Russia
    ("#6f7d58", "#c8323c", "#ffffff"),  # Canada
    ("#9a8454", "#3a6ea5", "#c8323c"),  # Australia
    ("#4a6a3e", "#2f8a3a", "#e8d36a"),  # Brazil
    ("#5a6e4a", "#c8323c", "#e8d36a"),  # China
    ("#8a7a58", "#e8903a", "#2f8a3a"),  # India
    ("#c2a56b", "#c8323c", "#1b1b2f"),  # Egypt
]
WORLD_KINDS = [
    ("squad", "tank", "heli"), ("tank", "heli", "jet"), ("heavy", "heli", "jet"),
    ("apc", "heavy", "jet"), ("heli", "heavy", "bomber"), ("heavy", "jet", "bomber"),
    ("heavy", "jet", "bomber"), ("heavy", "jet", "bomber"), ("jet", "bomber", "bomber"),
]
for i, kinds in enumerate(WORLD_KINDS, start=1):
    body, outer, inner = COUNTRIES[i - 1]
    ARMIES[f"W{i}"] = [("squad", body, "soldier") if k == "squad" else (k, body, outer, inner) for k in kinds]


def unit(kit, rnd, big=False):
    kind = kit[0]
    mark = roundel(kit[2], kit[3]) if len(kit) == 4 else None
    if kind == "squad":
        return squad(kit[1], shade(kit[1], 0.8), kit[2])
    if kind == "police_car":
        return car_front("#f4f4f4", "#1b1b2f", True, "#1b1b2f")
    if kind == "truck":
        return truck_front(kit[1])
    if kind == "water":
        return truck_front(kit[1], cannon=True)
    if kind == "jeep":
        return jeep(kit[1])
    if kind == "apc":
        return apc(kit[1])
    if kind == "tank":
        return tank(kit[1], rnd, mark=mark)
    if kind == "heavy":
        return tank(kit[1], rnd, heavy=True, mark=mark)
    if kind == "rocket":
        return artillery_truck(kit[1], rnd)
    if kind == "heli":
        return heli(kit[1], rnd, mark)
    if kind == "jet":
        return jet(kit[1], rnd, mark)
    if kind == "bomber":
        return bomber(kit[1], rnd, mark)
    raise ValueError(kind)


def enemies():
    for army, units in ARMIES.items():
        for n, kit in enumerate(units, start=1):
            rnd = random.Random(hash((army, n)) & 0xffff)
            rnd.seed(f"{army}-{n}")
            write(f"{army}-{n}", svg(W_E, H_E, unit(kit, rnd)))


def main():
    os.makedirs(OUT, exist_ok=True)
    for n in range(1, 5):
        road_piece(n)
    for area in range(1, 19):
        town(area)
    gate()
    smoke()
    shadow()
    loss_art()
    enemies()


if __name__ == "__main__":
    main()
