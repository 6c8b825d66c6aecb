#!/usr/bin/env python3
"""Draws the opening's pictures and writes its storyboard layout.

Writes assets/pictures/story/*.svg and assets/layouts/Openning.json. The
storyboard is a table of scenes: each scene lists the pictures it shows over a
frame range, with keys for their movement, and the captions at its tap stops.
Run it from anywhere; edit the script, not the output.
"""
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
PIC = os.path.join(ROOT, "pictures", "story")
from art import INK, write_json, write_svg  # noqa: E402

STOPS = [45, 65, 66, 96, 97, 180, 181, 182, 183, 233, 282, 312, 325, 440, 441, 468, 469, 492, 493, 494, 570]
FRAMES = 571


def svg(name, w, h, body, defs=""):
    write_svg(os.path.join(PIC, name + ".svg"), w, h, body, defs)


def grad(gid, stops, vertical=True):
    a = 'x1="0" y1="0" x2="0" y2="1"' if vertical else 'x1="0" y1="0" x2="1" y2="0"'
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" {a}>{s}</linearGradient>'


def rgrad(gid, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.5">{s}</radialGradient>'


def stars(rng, n, w, h):
    out = []
    for _ in range(n):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.choice([1, 1, 1.5, 2])
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r}" fill="#ffffff" opacity="{rng.uniform(0.4, 1):.2f}"/>')
    return "".join(out)


def skyline(rng, w, base, lo, hi, colour, lit, step=(30, 70)):
    out, x = [], 0
    while x < w:
        bw, bh = rng.randint(*step), rng.randint(lo, hi)
        out.append(f'<rect x="{x}" y="{base - bh}" width="{bw}" height="{bh}" fill="{colour}" stroke="{INK}" stroke-width="3"/>')
        for wy in range(base - bh + 10, base - 10, 16):
            for wx in range(x + 6, x + bw - 8, 12):
                if rng.random() < lit:
                    out.append(f'<rect x="{wx}" y="{wy}" width="6" height="8" fill="#f6d76b"/>')
        x += bw + rng.randint(0, 6)
    return "".join(out)


def tiling(body, w=640):
    """A drawing that runs over its picture's sides, drawn again a picture's
    width to either side: copies of the picture side by side then meet
    without a cut, each showing the other's overhang."""
    return body + f'<g transform="translate({-w},0)">{body}</g><g transform="translate({w},0)">{body}</g>'


def draw_pictures():
    rng = random.Random(2030)
    os.makedirs(PIC, exist_ok=True)
    # Night sky: the backdrop of the outdoor scenes, repeated side by side on
    # wide displays, so the moon is a picture of its own, shown once.
    svg("OpSky", 640, 960,
        f'<rect width="640" height="960" fill="url(#sky)"/>{stars(rng, 90, 640, 600)}',
        grad("sky", [(0, "#15162b"), (0.55, "#2b2d4a"), (1, "#6b4a6e")]))
    svg("OpMoon", 140, 140,
        '<circle cx="70" cy="70" r="70" fill="#f3efc8" opacity="0.25"/>'
        f'<circle cx="70" cy="70" r="52" fill="#f3efc8" stroke="{INK}" stroke-width="3"/>'
        '<circle cx="52" cy="55" r="10" fill="#dcd6a4"/><circle cx="85" cy="88" r="7" fill="#dcd6a4"/>')
    # Tokyo-like skyline with a red tower, 1920 wide with the tower over the stage.
    tower = (f'<path d="M940 120 L958 120 L980 420 L918 420 Z" fill="#c8323c" stroke="{INK}" stroke-width="4"/>'
             f'<path d="M930 260 H968 M925 330 H973" stroke="#f2f2f2" stroke-width="6"/>'
             f'<path d="M949 60 V120" stroke="{INK}" stroke-width="4"/>')
    svg("OpCity", 1920, 420,
        skyline(rng, 1920, 420, 120, 260, "#3b3f66", 0.25, (40, 80)) + tower +
        skyline(rng, 1920, 420, 60, 170, "#262944", 0.35, (30, 60)))
    # The research institute at night: a dome, a tower block, a fence and a lamp.
    # 1920 wide: the grounds and fence run on to the widest display's edges.
    lab = [f'<rect x="110" y="200" width="420" height="280" fill="#c9ccd6" stroke="{INK}" stroke-width="4"/>',
           f'<path d="M250 200 A70 70 0 0 1 390 200 Z" fill="#9aa3b8" stroke="{INK}" stroke-width="4"/>',
           f'<rect x="300" y="120" width="40" height="80" fill="#9aa3b8" stroke="{INK}" stroke-width="4"/>',
           f'<circle cx="320" cy="115" r="8" fill="#b3202a" stroke="{INK}" stroke-width="3"/>',
           f'<rect x="280" y="390" width="80" height="90" fill="#5a6078" stroke="{INK}" stroke-width="4"/>',
           # The sign's name is a text field of the storyboard, moving with the picture.
           f'<rect x="230" y="228" width="180" height="30" rx="4" fill="#3a6ea5" stroke="{INK}" stroke-width="3"/>']
    for row in range(2):
        for col in range(6):
            lit = "#f6d76b" if (row, col) in ((0, 1), (1, 4), (0, 5)) else "#51587a"
            lab.append(f'<rect x="{135 + col * 65}" y="{285 + row * 55}" width="40" height="34" fill="{lit}" stroke="{INK}" stroke-width="3"/>')
    # Biohazard-like trefoil, drawn as three circles around a hub.
    for a in (90, 210, 330):
        cx, cy = 470 + 14 * math.cos(math.radians(a)), 420 - 14 * math.sin(math.radians(a))
        lab.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="11" fill="#e8d36a" stroke="{INK}" stroke-width="2"/>')
    lab.append(f'<circle cx="470" cy="420" r="6" fill="{INK}"/>')
    grounds = [f'<rect x="-4" y="470" width="1928" height="94" fill="#2a2c3f" stroke="{INK}" stroke-width="4"/>']
    for x in range(0, 1920, 26):
        grounds.append(f'<path d="M{x} 560 V500" stroke="#7b7f99" stroke-width="4"/>')
    grounds.append(f'<path d="M0 512 H1920 M0 540 H1920" stroke="#7b7f99" stroke-width="4"/>')
    svg("OpLab", 1920, 560, grounds[0] + f'<g transform="translate(640,0)">{"".join(lab)}</g>' + "".join(grounds[1:]))
    # Inside the laboratory: tiled wall and floor, a bench, shelves with flasks, a monitor.
    # 1920 wide, the floor's lines running to one vanishing point over the stage,
    # so a wide display sees one room rather than three.
    inside = [f'<rect width="1920" height="960" fill="#9fb3b5"/>']
    for y in range(0, 600, 40):
        inside.append(f'<path d="M0 {y} H1920" stroke="#8aa0a2" stroke-width="2"/>')
    inside.append(f'<rect y="600" width="1920" height="360" fill="#5d6a78"/>')
    for x in range(-1020, 2980, 80):
        inside.append(f'<path d="M{x} 960 L{960 + (x - 960) * 0.45:.0f} 600" stroke="#4c5866" stroke-width="3"/>')
    for y in (640, 700, 790, 900):
        inside.append(f'<path d="M0 {y} H1920" stroke="#4c5866" stroke-width="3"/>')
    # Beyond the stage: a door and a cabinet on the left, a chart board and lockers on the right.
    inside.append(f'<rect x="170" y="330" width="150" height="270" fill="#7d8a96" stroke="{INK}" stroke-width="4"/>')
    inside.append(f'<rect x="190" y="350" width="110" height="80" fill="#c9dce0" stroke="{INK}" stroke-width="3"/>')
    inside.append(f'<circle cx="296" cy="480" r="7" fill="#e8d36a" stroke="{INK}" stroke-width="2"/>')
    inside.append(f'<rect x="420" y="250" width="150" height="350" fill="#b9bec7" stroke="{INK}" stroke-width="4"/>')
    for y in (270, 370, 470):
        inside.append(f'<rect x="434" y="{y}" width="122" height="86" fill="#dfe9ec" stroke="{INK}" stroke-width="3"/>')
    inside.append(f'<rect x="1340" y="150" width="280" height="170" fill="#f4f4ee" stroke="{INK}" stroke-width="4"/>')
    inside.append('<polyline points="1360,290 1410,250 1460,270 1510,210 1560,230 1600,180" fill="none" stroke="#c8323c" stroke-width="4"/>')
    for x in (1680, 1760):
        inside.append(f'<rect x="{x}" y="300" width="76" height="300" fill="#6b7f96" stroke="{INK}" stroke-width="4"/>')
        inside.append(f'<path d="M{x + 20} 330 h36 M{x + 20} 344 h36" stroke="{INK}" stroke-width="3"/>')
    lab_core = len(inside)
    inside.append(f'<rect x="40" y="150" width="250" height="16" fill="#d8d2c4" stroke="{INK}" stroke-width="3"/>')
    inside.append(f'<rect x="40" y="290" width="250" height="16" fill="#d8d2c4" stroke="{INK}" stroke-width="3"/>')
    cols = ["#8fbf6a", "#3a6ea5", "#c8323c", "#e8d36a", "#8fbf6a", "#b07ad6"]
    for i in range(6):
        for shelf in (150, 290):
            x = 56 + i * 38
            c = cols[(i + shelf // 10) % 6]
            inside.append(f'<path d="M{x} {shelf} l-8 0 l6 -22 v-22 h14 v22 l6 22 z" fill="{c}" stroke="{INK}" stroke-width="3"/>')
    inside.append(f'<rect x="390" y="160" width="200" height="140" rx="8" fill="#2b2d4a" stroke="{INK}" stroke-width="4"/>')
    inside.append(f'<rect x="405" y="175" width="170" height="110" fill="#1e7a6a"/>')
    inside.append('<polyline points="410,240 440,240 450,200 465,270 480,230 495,240 570,240" fill="none" stroke="#9ff2c9" stroke-width="3"/>')
    inside.append(f'<rect x="470" y="300" width="40" height="40" fill="#55607a" stroke="{INK}" stroke-width="3"/>')
    inside.append(f'<rect x="20" y="560" width="600" height="36" fill="#e3e6ea" stroke="{INK}" stroke-width="4"/>')
    inside.append(f'<rect x="40" y="596" width="24" height="170" fill="#b9bec7" stroke="{INK}" stroke-width="4"/>')
    inside.append(f'<rect x="576" y="596" width="24" height="170" fill="#b9bec7" stroke="{INK}" stroke-width="4"/>')
    inside.append(f'<rect x="420" y="500" width="120" height="60" fill="#55607a" stroke="{INK}" stroke-width="4"/>')
    inside.append(f'<circle cx="450" cy="530" r="14" fill="#2b2d4a" stroke="{INK}" stroke-width="3"/>')
    svg("OpLabInside", 1920, 960,
        "".join(inside[:lab_core]) + f'<g transform="translate(640,0)">{"".join(inside[lab_core:])}</g>')
    # A flask of glowing virus.
    svg("OpFlask", 60, 90,
        f'<path d="M22 4 h16 v30 l18 44 q2 8 -6 8 h-40 q-8 0 -6 -8 l18 -44 z" fill="#e8f4f8" fill-opacity="0.8" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M12 58 h36 l8 20 q2 8 -6 8 h-40 q-8 0 -6 -8 z" fill="#7dff5a" stroke="{INK}" stroke-width="3"/>'
        '<circle cx="26" cy="70" r="4" fill="#d9ffc9"/><circle cx="36" cy="64" r="3" fill="#d9ffc9"/>')
    # A round close-up window: what the lab is hiding, seen from the night outside.
    svg("OpInset", 132, 132,
        f'<circle cx="66" cy="66" r="62" fill="#9fb3b5" stroke="#e8d36a" stroke-width="4"/>'
        f'<circle cx="66" cy="66" r="56" fill="none" stroke="{INK}" stroke-width="3"/>'
        '<circle cx="66" cy="80" r="34" fill="#7dff5a" opacity="0.3"/>'
        f'<path d="M10 96 H122" stroke="#8aa0a2" stroke-width="2"/>')
    # Shattered glass in a green puddle.
    svg("OpBroken", 160, 60,
        f'<ellipse cx="80" cy="40" rx="76" ry="16" fill="#6fe04e" stroke="{INK}" stroke-width="3"/>'
        + "".join(f'<path d="M{x} {y} l10 -16 l6 14 z" fill="#e8f4f8" stroke="{INK}" stroke-width="2"/>'
                  for x, y in ((30, 40), (70, 34), (104, 44), (128, 36))))
    # The green cloud of virus.
    blobs = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#7dff5a" opacity="{o}"/>'
                    for x, y, r, o in ((100, 120, 70, 0.45), (170, 90, 80, 0.4), (240, 130, 60, 0.45),
                                       (150, 150, 60, 0.5), (60, 150, 40, 0.4), (270, 80, 30, 0.35)))
    svg("OpGas", 320, 220, blobs + '<circle cx="120" cy="110" r="6" fill="#d9ffc9"/><circle cx="210" cy="140" r="5" fill="#d9ffc9"/>')
    # The alarm light: red flooding in from above and below. It changes only
    # from top to bottom, so copies side by side make one light on any display.
    svg("OpAlarm", 640, 960, '<rect width="640" height="960" fill="url(#al)"/>',
        '<linearGradient id="al" x1="0" y1="0" x2="0" y2="1">'
        + "".join(f'<stop offset="{o}" stop-color="#b3202a" stop-opacity="{a}"/>'
                  for o, a in ((0, 0.75), (0.3, 0.3), (0.5, 0.1), (0.7, 0.3), (1, 0.75)))
        + '</linearGradient>')
    # A zombie seen from the side, arms reaching forward (facing right).
    def zombie(name, coat, trousers, hair):
        body = (f'<g stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round">'
                f'<path d="M44 150 l-10 58 h14 l8 -44 l8 44 h14 l-8 -58 z" fill="{trousers}"/>'
                f'<path d="M30 206 h20 v8 h-24 z M60 206 h20 v8 h-22 z" fill="#3a2a22"/>'
                f'<path d="M36 80 q20 -10 40 0 l6 74 h-52 z" fill="{coat}"/>'
                f'<path d="M60 92 q30 0 56 6 q4 6 -2 12 q-28 -2 -52 0 z" fill="{coat}"/>'
                f'<path d="M112 98 l10 -2 q4 4 0 8 l-6 6 z" fill="#8fbf6a"/>'
                f'<path d="M52 100 q26 8 52 12 q2 6 -4 10 q-26 -2 -50 -10 z" fill="{coat}"/>'
                f'<path d="M100 112 l12 0 q3 4 -1 8 l-11 1 z" fill="#8fbf6a"/>'
                f'<circle cx="60" cy="50" r="30" fill="#8fbf6a"/>'
                f'<path d="M32 44 q4 -28 30 -26 q22 0 28 20 q-10 -6 -18 -4 q-8 -8 -14 0 q-12 -4 -26 10 z" fill="{hair}"/>'
                f'<circle cx="72" cy="48" r="7" fill="#f7f3d9"/><circle cx="74" cy="49" r="2.5" fill="#b3202a" stroke="none"/>'
                f'<path d="M66 66 q10 4 20 -2" fill="none"/>'
                f'<path d="M48 60 l4 6 M44 38 l6 6" stroke="#6d9a4f"/>'
                f'<path d="M80 72 l2 8 l3 -6" fill="#b3202a" stroke="none"/>'
                f'<path d="M40 120 q6 6 2 14 M70 130 l4 8" stroke="#b3202a"/>'
                '</g>')
        svg(name, 130, 220, body)
    zombie("OpZombieDoctor", "#f4f4f4", "#55607a", "#5a4636")
    zombie("OpZombie", "#6d7f96", "#3b4a63", "#2a2a2a")
    # Blood splash of the first bite.
    svg("OpBite", 120, 120,
        '<path d="M60 10 q8 30 30 14 q-10 24 20 30 q-28 8 -10 30 q-26 -10 -32 24 q-8 -30 -34 -14 q14 -22 -14 -34 q30 -6 14 -30 q22 10 26 -20 z" fill="#b3202a" stroke="#1b1b2f" stroke-width="3"/>'
        '<circle cx="20" cy="100" r="6" fill="#b3202a"/><circle cx="104" cy="100" r="5" fill="#b3202a"/>')
    # The night street: a road, shop fronts and street lamps.
    # No sky of its own: it stands in front of the night sky, which runs on across the display.
    street = []
    street.append(tiling(skyline(rng, 640, 380, 140, 300, "#4a4064", 0.3, (60, 110))))
    shops = ["#c8323c", "#3a6ea5", "#e8d36a", "#6a9a5a", "#b07ad6"]
    for i, x in enumerate(range(0, 640, 128)):
        street.append(f'<rect x="{x}" y="300" width="124" height="82" fill="#efe6d2" stroke="{INK}" stroke-width="4"/>')
        street.append(f'<path d="M{x} 300 h124 l-8 22 h-108 z" fill="{shops[i % 5]}" stroke="{INK}" stroke-width="3"/>')
        street.append(f'<rect x="{x + 14}" y="330" width="96" height="44" fill="#f6d76b" opacity="0.8" stroke="{INK}" stroke-width="3"/>')
    street.append(f'<rect x="-4" y="382" width="648" height="182" fill="#3c3e52" stroke="{INK}" stroke-width="4"/>')
    street.append(f'<rect x="-4" y="382" width="648" height="26" fill="#8a8ea3" stroke="{INK}" stroke-width="3"/>')
    for x in range(20, 640, 128):  # five to a picture, so the copies side by side keep the beat
        street.append(f'<rect x="{x}" y="480" width="60" height="8" fill="#e8e8e8"/>')
    for x in (90, 400):
        street.append(f'<path d="M{x} 400 V210 q0 -14 16 -14 h16" fill="none" stroke="{INK}" stroke-width="6"/>')
        street.append(f'<ellipse cx="{x + 34}" cy="198" rx="14" ry="8" fill="#fff3b0" stroke="{INK}" stroke-width="3"/>')
        street.append(f'<path d="M{x + 34} 206 l-50 190 h100 z" fill="#fff3b0" opacity="0.12"/>')
    svg("OpStreet", 640, 560, "".join(street))
    # A fire glow for the panic scene.
    svg("OpFire", 200, 200,
        '<circle cx="100" cy="120" r="90" fill="url(#fg)"/>'
        f'<path d="M100 20 q40 50 20 80 q30 -10 20 -40 q40 40 0 100 h-80 q-40 -50 0 -100 q0 30 20 40 q-20 -40 20 -80 z" fill="#f08a24" stroke="{INK}" stroke-width="3"/>'
        '<path d="M100 90 q20 30 10 50 q14 -6 12 -20 q16 26 -6 50 h-36 q-20 -26 0 -46 q0 14 10 20 q-10 -24 10 -54 z" fill="#f6d76b"/>',
        rgrad("fg", [(0, "#f6a43c", 0.6), (1, "#f6a43c", 0)]))
    # The television with the breaking news.
    svg("OpTV", 560, 440,
        f'<rect x="10" y="10" width="540" height="380" rx="24" fill="#3a3a48" stroke="{INK}" stroke-width="4"/>'
        f'<rect x="34" y="34" width="492" height="332" fill="url(#tv)" stroke="{INK}" stroke-width="3"/>'
        f'<rect x="34" y="34" width="492" height="70" fill="#c8323c"/>'
        f'<rect x="34" y="300" width="492" height="66" fill="#20243a" opacity="0.9"/>'
        f'<circle cx="470" cy="200" r="60" fill="#8fbf6a" opacity="0.5"/>'
        f'<path d="M120 300 q0 -70 60 -80 q-30 -10 -30 -40 q0 -34 34 -34 q34 0 34 34 q0 30 -30 40 q60 10 60 80 z" fill="#3a6ea5" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M180 150 q-24 0 -30 20 q10 -10 30 -10 q20 0 30 10 q-6 -20 -30 -20 z" fill="#2a2a2a"/>'
        f'<rect x="230" y="400" width="100" height="30" fill="#3a3a48" stroke="{INK}" stroke-width="4"/>',
        grad("tv", [(0, "#5a7fa8"), (1, "#2b3f5a")]))
    # A defence-force truck with a searchlight.
    svg("OpTruck", 320, 200,
        f'<rect x="10" y="50" width="200" height="100" rx="6" fill="#5b6b3a" stroke="{INK}" stroke-width="4"/>'
        f'<path d="M210 80 h60 l40 36 v34 h-100 z" fill="#6b7b46" stroke="{INK}" stroke-width="4"/>'
        f'<rect x="230" y="90" width="36" height="26" fill="#9fc4e0" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M30 70 h60 M30 100 h160 M110 70 h60" stroke="#4a5830" stroke-width="6"/>'
        f'<circle cx="60" cy="160" r="26" fill="#2a2a2a" stroke="{INK}" stroke-width="4"/><circle cx="60" cy="160" r="9" fill="#888"/>'
        f'<circle cx="250" cy="160" r="26" fill="#2a2a2a" stroke="{INK}" stroke-width="4"/><circle cx="250" cy="160" r="9" fill="#888"/>'
        f'<rect x="80" y="26" width="30" height="24" fill="#8a8ea3" stroke="{INK}" stroke-width="3"/>')
    svg("OpBeam", 400, 300, '<path d="M400 300 L0 0 L0 140 Z" fill="#fff3b0" opacity="0.25"/>')
    svg("OpFlash", 80, 80,
        '<path d="M40 0 L50 28 L80 40 L50 52 L40 80 L30 52 L0 40 L30 28 Z" fill="#fff3b0" stroke="#f08a24" stroke-width="3"/>')
    # Rubble under the moon, where the player's zombie wakes.
    rubble = [f'<rect x="-4" y="250" width="648" height="314" fill="#3c3440" stroke="{INK}" stroke-width="4"/>']
    heap = []
    for _ in range(40):
        x, y = rng.randint(-20, 640), rng.randint(240, 540)
        w, h = rng.randint(40, 110), rng.randint(20, 50)
        c = rng.choice(["#5a5266", "#6d6478", "#4a4456", "#7b7288"])
        heap.append(f'<path d="M{x} {y + h} l{w * 0.2:.0f} {-h} h{w * 0.6:.0f} l{w * 0.2:.0f} {h} z" fill="{c}" stroke="{INK}" stroke-width="3"/>')
    rubble.append(tiling("".join(heap)))
    for x in (80, 520):
        rubble.append(f'<path d="M{x} 260 l8 -140 l20 10 l-4 60 l16 -4 l-6 80 z" fill="#4a4456" stroke="{INK}" stroke-width="4"/>')
        rubble.append(f'<path d="M{x + 10} 140 l30 -30" stroke="#8a8ea3" stroke-width="5"/>')
    svg("OpRubble", 640, 560, "".join(rubble))
    svg("OpHand", 80, 120,
        f'<g stroke="{INK}" stroke-width="3" stroke-linejoin="round">'
        '<path d="M26 120 v-60 l-10 -30 q0 -8 8 -4 l10 24 v-36 q2 -8 8 0 v34 l4 -40 q4 -8 8 0 l-2 42 l8 -32 q6 -6 8 2 l-6 40 q14 -20 18 -10 l-18 36 v34 z" fill="#8fbf6a"/>'
        '<path d="M22 104 h40 v16 h-40 z" fill="#6d7f96"/><path d="M36 80 l6 6" stroke="#b3202a"/></g>')
    # The earth, green where the outbreak has spread.
    svg("OpEarth", 360, 360,
        '<circle cx="180" cy="180" r="178" fill="#3a6ea5" opacity="0.3"/>'
        f'<circle cx="180" cy="180" r="160" fill="url(#sea)" stroke="{INK}" stroke-width="4"/>'
        f'<path d="M90 80 q40 -20 70 10 q-10 30 20 40 q-20 40 -60 30 q-40 -10 -40 -40 q-20 -20 10 -40 z" fill="#8fbf6a" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M210 60 q50 0 70 40 q10 40 -20 50 q-40 0 -40 -30 q-30 -20 -10 -60 z" fill="#6d9a4f" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M150 210 q40 -10 60 20 q20 50 -20 80 q-30 10 -40 -30 q-20 -40 0 -70 z" fill="#8fbf6a" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M262 200 q20 -8 30 10 q4 20 -14 28 q-20 -10 -16 -38 z" fill="#6d9a4f" stroke="{INK}" stroke-width="3"/>'
        '<circle cx="248" cy="150" r="9" fill="#b3202a" stroke="#1b1b2f" stroke-width="2"/>',
        "<radialGradient id=\"sea\" cx=\"0.35\" cy=\"0.35\" r=\"0.75\"><stop offset=\"0\" stop-color=\"#6ea7de\"/><stop offset=\"1\" stop-color=\"#23407a\"/></radialGradient>")
    # The caption band and the tap cue.
    svg("OpCaption", 600, 170,
        '<path d="M24 2H576A22 22 0 0 1 598 24V146A22 22 0 0 1 576 168H24A22 22 0 0 1 2 146V24A22 22 0 0 1 24 2Z" fill="#20243a" fill-opacity="0.9" stroke="#e8d36a" stroke-width="4"/>')
    svg("OpTapCue", 40, 30, f'<path d="M4 4 H36 L20 26 Z" fill="#e8d36a" stroke="{INK}" stroke-width="3"/>')


# --- storyboard ---------------------------------------------------------------

def pic(name, on, x=0, y=0, keys=None, **extra):
    item = {"picture": name, "on": on, "x": x, "y": y, "mouse": False}
    if keys:
        item["keys"] = [dict(k) for k in keys]
    item.update(extra)
    return item


def k(f, x, y, s=1.0, a=1.0, r=0.0, sx=None, tween=True):
    key = {"f": f, "x": x, "y": y, "alpha": a, "rotation": r}
    if sx is None:
        key["scale"] = s
    else:
        key["sx"], key["sy"] = sx, s
    if not tween:
        key["tween"] = False
    return key


def caption(text, on, big=False):
    if big:
        return {"text": text, "on": on, "x": 20, "y": 560, "w": 600, "h": 180, "size": 54, "bold": True,
                "align": "center", "color": "#ffffff", "outline": "#b3202a", "outlineWidth": 5, "mouse": False}
    return {"text": text, "on": on, "x": 40, "y": 800, "w": 560, "h": 120, "size": 30, "bold": True,
            "align": "center", "color": "#ffffff", "outline": INK, "outlineWidth": 3, "mouse": False,
            "anchor": "bottom"}


def human(kind, pose, on, keys):
    return pic(f"H{kind}{pose}", on, keys=keys)


def storyboard():
    items = [{"name": "bg", "rect": [-640, 0, 1920, 960], "fill": "#0d0e1c"}]
    add = items.append

    def add_wide(name, on, y=0):
        """A backdrop as wide as the stage, repeated on either side for wide displays."""
        add(pic(name, on, y=y))
        add(pic(name, on, x=-640, y=y))
        add(pic(name, on, x=640, y=y))

    def band(colour, on, above):
        """The colour a backdrop ends in, carried on beyond the stage for tall
        displays. It takes no press: one there reaches the tap area beneath."""
        add({"rect": [-640, -400 if above else 960, 1920, 400], "fill": colour, "on": on, "mouse": False})

    def sky(on):
        add_wide("OpSky", on)
        band("#15162b", on, True)
        add(pic("OpMoon", on, x=430, y=100))

    # 1. 1-45: January 2030, the night over Kanto, days before the first report.
    sky([1, 66])
    band(INK, [1, 45], False)
    add(pic("OpCity", [1, 45], keys=[k(1, -640, 640), k(30, -640, 560)]))
    add({"text": "2030年1月", "on": [1, 45], "x": 20, "y": 260, "w": 600, "h": 80, "size": 60, "bold": True,
         "align": "center", "color": "#e8d36a", "outline": INK, "outlineWidth": 5, "mouse": False,
         "keys": [k(1, 20, 280, a=0), k(24, 20, 260), k(45, 20, 260)]})
    add({"text": "関東", "on": [1, 45], "x": 20, "y": 350, "w": 600, "h": 60, "size": 40, "bold": True,
         "align": "center", "color": "#ffffff", "outline": INK, "outlineWidth": 4, "mouse": False,
         "keys": [k(1, 20, 350, a=0), k(12, 20, 350, a=0), k(34, 20, 350)]})
    # 2. 46-66: the research institute.
    # The picture is 1920 wide: its stage part starts 640 in, at every scale.
    band("#2a2c3f", [46, 66], False)
    add(pic("OpLab", [46, 66], keys=[k(46, -640, 420, s=1.0), k(66, -32 - 640 * 1.1, 380, s=1.1)]))
    # The sign over the door, at the sign's place in the picture (230, 228), 180 x 30.
    add({"text": "ウイルス研究所", "on": [46, 66], "x": 230, "y": 648, "w": 180, "h": 30, "size": 22, "bold": True,
         "align": "center", "color": "#ffffff", "outline": INK, "outlineWidth": 2, "mouse": False,
         "keys": [k(46, 230, 420 + 228, s=1.0), k(66, -32 + 230 * 1.1, 380 + 228 * 1.1, s=1.1)]})
    add(pic("OpInset", [46, 66], x=368, y=265, keys=[k(46, 368, 265, a=0), k(60, 368, 265, a=1), k(66, 368, 265, a=1)]))
    add(pic("OpFlask", [46, 66], x=404, y=286, keys=[k(46, 404, 286, a=0), k(60, 404, 286, a=1), k(66, 404, 286, a=1)]))

    # 3-4. 67-140: inside, the flask falls and breaks; the alarm sounds and the gas spreads.
    add(pic("OpLabInside", [67, 183], x=-640))
    band("#9fb3b5", [67, 183], True)
    band("#5d6a78", [67, 183], False)
    add(human(15, "a", [67, 70], [k(67, 210, 560, s=2.2, sx=-2.2), k(70, 250, 560, s=2.2, sx=-2.2)]))
    add(pic("OpFlask", [67, 70], keys=[k(67, 300, 610, r=0), k(70, 330, 760, r=120)]))
    add(human(15, "c", [71, 140], [k(71, 200, 540, s=2.2), k(140, 200, 540, s=2.2)]))
    add(pic("OpBroken", [71, 183], x=260, y=780))
    add(pic("OpGas", [71, 140], keys=[k(71, 250, 700, s=0.4, a=0.6), k(100, 120, 520, s=1.2), k(140, 0, 380, s=2.0, a=0.9)]))
    # The alarm's light, side by side across wide displays, its edge colour on above and below.
    edge = "#b3202abf"
    glow = [*[pic("OpAlarm", None, x=x) for x in (-640, 0, 640)],
            *[{"rect": r, "fill": edge, "mouse": False} for r in ([-640, -400, 1920, 400], [-640, 960, 1920, 400])]]
    for g in glow:
        g.pop("on", None)
    for start in (71, 102, 120):
        add({"on": [start, start + 15], "mouse": False, "children": [dict(g) for g in glow],
             "keys": [k(start, 0, 0, a=1), k(start + 7, 0, 0, a=0.2), k(start + 15, 0, 0, a=1)]})
    add({"text": "ガシャン！", "on": [71, 80], "x": 200, "y": 640, "w": 300, "h": 80, "size": 56, "bold": True,
         "align": "center", "color": "#e8d36a", "outline": INK, "outlineWidth": 5, "mouse": False,
         "keys": [k(71, 200, 660, s=0.6), k(76, 170, 620, s=1.2), k(80, 170, 620, s=1.2)]})
    # 5. 141-183: the scientist falls, and rises again as a zombie.
    add(human(15, "c", [141, 168], [k(141, 200, 540, s=2.2, r=0), k(150, 160, 740, s=2.2, r=-90), k(168, 160, 740, s=2.2, r=-90)]))
    add(pic("OpGas", [141, 183], keys=[k(141, 0, 380, s=2.0, a=0.9), k(183, 0, 400, s=2.0, a=0.5)]))
    add(pic("OpZombieDoctor", [169, 183], keys=[k(169, 150, 700, s=2.0, r=-60, a=0.6), k(180, 190, 480, s=2.0, r=0)]))
    add({"text": "ウウ・・・", "on": [169, 183], "x": 360, "y": 420, "w": 240, "h": 70, "size": 44, "bold": True,
         "color": "#8fbf6a", "outline": INK, "outlineWidth": 4, "mouse": False})

    # 6. 184-233: out on the street, the first bite.
    sky([184, 441])
    add_wide("OpStreet", [184, 325], y=400)
    band("#3c3e52", [184, 441], False)
    add(pic("OpZombieDoctor", [184, 202], keys=[k(184, -160, 538), k(202, 190, 538)]))
    add(human(1, "a", [184, 202], [k(184, 420, 560, s=1.8), k(202, 400, 560, s=1.8)]))
    add(pic("OpZombieDoctor", [203, 233], x=210, y=538))
    add(human(1, "c", [203, 233], [k(203, 320, 560, s=1.8), k(233, 320, 560, s=1.8)]))
    add(pic("OpBite", [203, 224], keys=[k(203, 330, 620, s=0.4), k(208, 290, 580, s=1.1), k(224, 290, 580, s=1.1, a=0.3)]))
    add({"text": "ガブッ！", "on": [203, 224], "x": 160, "y": 470, "w": 320, "h": 90, "size": 64, "bold": True,
         "align": "center", "color": "#ffffff", "outline": "#b3202a", "outlineWidth": 6, "mouse": False})
    add({"text": "ギャーッ！", "on": [225, 233], "x": 300, "y": 520, "w": 300, "h": 70, "size": 48, "bold": True,
         "align": "center", "color": "#e8d36a", "outline": INK, "outlineWidth": 5, "mouse": False})
    # 7. 234-282: panic; the infection spreads.
    add(pic("OpFire", [234, 282], keys=[k(234, 430, 400, s=0.8), k(258, 420, 390, s=1.0), k(282, 430, 400, s=0.8)]))
    runners = [(2, 470, 700), (10, 560, 640), (8, 660, 730), (3, 760, 680), (4, 840, 760)]
    for i, (kind, x0, y0) in enumerate(runners):
        add(human(kind, "ab"[i % 2], [234, 282], [k(234, x0, y0, s=1.5), k(282, x0 - 620, y0, s=1.5)]))
    for i, (zk, zx, zy) in enumerate([("OpZombieDoctor", 700, 560), ("OpZombie", 880, 600), ("OpZombie", 1040, 560)]):
        add(pic(zk, [234, 282], keys=[k(234, zx, zy, s=1.4, sx=-1.4), k(282, zx - 420, zy, s=1.4, sx=-1.4)]))
    add({"text": "キャーッ！", "on": [255, 270], "x": 60, "y": 540, "w": 300, "h": 70, "size": 44, "bold": True,
         "color": "#ffffff", "outline": "#b3202a", "outlineWidth": 5, "mouse": False})
    add({"text": "たすけて！", "on": [278, 282], "x": 300, "y": 480, "w": 300, "h": 70, "size": 44, "bold": True,
         "color": "#ffffff", "outline": "#b3202a", "outlineWidth": 5, "mouse": False})
    # 8. 283-325: breaking news on television.
    add({"rect": [-640, -400, 1920, 1760], "fill": "#000000a0", "on": [283, 325], "mouse": False})
    add(pic("OpTV", [283, 325], keys=[k(283, 320, 420, s=0.2), k(290, 40, 190, s=1.0), k(325, 40, 190, s=1.0)]))
    add({"text": "緊急速報", "on": [291, 325], "x": 80, "y": 236, "w": 480, "h": 60, "size": 44, "bold": True,
         "align": "left", "color": "#ffffff", "outline": INK, "outlineWidth": 3, "mouse": False})
    add({"text": "関東で謎の感染症　人が人をおそう", "on": [291, 325], "x": 80, "y": 500, "w": 480, "h": 50, "size": 26,
         "bold": True, "align": "center", "color": "#ffffff", "mouse": False})

    # 9. 326-441: the defence force seals the town; gunfire; silence.
    add_wide("OpStreet", [326, 441], y=400)
    add(pic("OpTruck", [326, 441], keys=[k(326, 660, 560), k(338, 330, 560), k(441, 330, 560)]))
    add(pic("OpBeam", [330, 441], keys=[k(330, -60, 420, a=0), k(338, -60, 420, a=1), k(441, -60, 420, a=1)]))
    for i, x in enumerate((360, 450, 540)):
        add(human(22, "a", [326, 441], [k(326, x + 300, 640 + i * 12, s=1.5), k(338, x, 640 + i * 12, s=1.5), k(441, x, 640 + i * 12, s=1.5)]))
    for i, (x, y) in enumerate(((60, 610), (150, 640), (0, 660))):
        add(pic("OpZombie", [326, 426], keys=[k(326, x - 120, y, s=1.3), k(339, x, y, s=1.3), k(360, x, y, s=1.3),
                                                 k(380, x - 30, y + 120, s=1.3, r=-80, a=1), k(426, x - 30, y + 120, s=1.3, r=-80, a=0)]))
    for i, x in enumerate((340, 430, 520)):
        add(pic("OpFlash", [340 + i * 3, 380], keys=[k(340 + i * 3, x - 60, 640, s=0.6), k(345 + i * 3, x - 70, 630, s=1.1),
                                                     k(350 + i * 3, x - 60, 640, s=0.6), k(380, x - 60, 640, s=0.6, a=0)]))
    add({"text": "ダダダダッ！", "on": [340, 380], "x": 120, "y": 470, "w": 400, "h": 80, "size": 56, "bold": True,
         "align": "center", "color": "#e8d36a", "outline": INK, "outlineWidth": 5, "mouse": False})

    # 10. 442-494: under the rubble, the player's zombie wakes.
    sky([442, 571])
    add_wide("OpRubble", [442, 494], y=400)
    band("#3c3440", [442, 494], False)
    band("#6b4a6e", [495, 571], False)
    add(pic("OpHand", [442, 469], keys=[k(442, 290, 720, s=1.4, a=0), k(452, 290, 720, s=1.4), k(468, 290, 600, s=1.4)]))
    add(pic("OpZombie", [470, 494], keys=[k(470, 190, 760, s=2.2), k(490, 190, 430, s=2.2), k(494, 190, 430, s=2.2)]))
    # The front heap: its ground runs on below the stage, hiding the zombie's
    # lower body while it climbs out; the zombie stands in front of the back heap.
    add({"rect": [-640, 760, 1920, 600], "fill": "#3c3440", "on": [470, 494], "mouse": False})
    for x in (-640, 0, 640):
        add(pic("OpRubble", [470, 494], x=x, y=600, sy=0.6))
    # 11. 495-571: from this town to the whole world.
    add(pic("OpEarth", [495, 571], keys=[k(495, 320, 700, s=0.3, a=0), k(520, 140, 200, s=1.0), k(571, 140, 190, s=1.0)]))
    add(pic("OpZombie", [495, 571], keys=[k(495, 60, 980, s=2.4), k(515, 60, 560, s=2.4), k(571, 60, 560, s=2.4)]))
    add(pic("OpZombie", [500, 571], keys=[k(500, 420, 1000, s=2.0, sx=-2.0), k(522, 600, 600, s=2.0, sx=-2.0), k(571, 600, 600, s=2.0, sx=-2.0)]))
    add(caption("この街から、\n世界を感染させろ！", [530, 571], big=True))

    # Captions, one per stretch of the story; each stop may show its own line.
    # The box, its lines and its cue keep to the display's bottom edge, so that
    # a tall display shows no strip of floor under the box.
    add(pic("OpCaption", [46, 569], x=20, y=776, anchor="bottom"))
    lines = [
        ([46, 65], "関東のとある研究所で、ひそかに\n新型ウイルスの研究が進められていた。"),
        ([66, 66], "そして、ある夜――"),
        ([67, 95], "研究員の手から、\nフラスコがすべり落ちた。"),
        ([96, 96], "実験中の事故！\n未知のウイルスがもれ出した！"),
        ([97, 97], "研究所に警報が鳴りひびく。"),
        ([98, 140], "研究員は、ウイルスを\n吸いこんでしまった・・・"),
        ([141, 179], "バタリ・・・"),
        ([180, 180], "研究員はたおれ、動かなくなった。"),
        ([181, 181], "・・・しかし、ふたたび起き上がった。"),
        ([182, 182], "その目に、もう人の心はない。"),
        ([183, 183], "ゾンビの誕生である。"),
        ([184, 232], "研究所をぬけ出したゾンビは、\n夜の街へ――"),
        ([233, 233], "最初の犠牲者。\nかまれた者もまた、ゾンビになる。"),
        ([234, 281], "パニックになる人々。\n感染は、またたく間に広がった。"),
        ([282, 282], "街は、悲鳴につつまれた。"),
        ([283, 311], "緊急速報です！"),
        ([312, 312], "政府は緊急事態を宣言。"),
        ([313, 324], "街は封鎖され・・・"),
        ([325, 325], "「防衛軍」が出動した！"),
        ([326, 439], "防衛軍の一斉射撃が、\nゾンビたちを打ちたおしていく。"),
        ([440, 440], "ゾンビは全滅したかに見えた。"),
        ([441, 441], "だが――"),
        ([442, 467], "がれきの下で、なにかが動いた。"),
        ([468, 468], "まだ、終わっていない。"),
        ([469, 491], "一体のゾンビが、目を覚ました。"),
        ([492, 492], "それが、キミだ。"),
        ([493, 493], "人間をおそい、なかまを増やせ。"),
        ([494, 494], "立ちはだかる防衛軍を打ち破れ。"),
        ([495, 529], "関東から日本全国へ、\nそして世界へ――"),
    ]
    for on, text in lines:
        add(caption(text, on))
    # Below the two zombies' clasped hands, so the handshake stays in sight.
    add({"text": "タップしてはじめる", "on": 570, "x": 90, "y": 872, "w": 460, "h": 56, "size": 32, "bold": True,
         "align": "center", "color": "#e8d36a", "outline": INK, "outlineWidth": 3, "mouse": False})
    # A blinking cue on every stop: the opening waits for a tap there. It
    # stands in the box's corner, and with the box where there is one.
    for stop in STOPS:
        cue = {"name": "tap_cue", "on": stop, "x": 560, "y": 900, "frames": 24, "autoplay": True, "mouse": False,
               "children": [{"picture": "OpTapCue", "on": [1, 14]}]}
        if 46 <= stop <= 569:
            cue["anchor"] = "bottom"
        add(cue)
    return items


def main():
    draw_pictures()
    layout = {"frames": FRAMES, "children": storyboard()}
    write_json(os.path.join(ROOT, "layouts", "Openning.json"), layout)


if __name__ == "__main__":
    main()
