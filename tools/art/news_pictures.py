#!/usr/bin/env python3
"""Draws the news reports' pictures (assets/pictures/news/<n>-<f>.svg, or the
animated pairs <n>-<f>-1/-2) and the viewer's own art (studio frames, the TV
noise, the list icon) from shared scene parts, so the nineteen reports keep one
look. Run it from anywhere; it rewrites the folder."""
import math
import pathlib
import random

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "pictures" / "news"

W, H = 560, 420
from art import BLOOD, GOLD, INK, PANEL, write_text  # noqa: E402
ZSKIN, ZDARK = "#8fbf6a", "#6d9a4f"
SKINS = ["#f2c9a0", "#d9a47a", "#a8734f"]
RED, BLUE = "#c8323c", "#3a6ea5"
LIT = "#f2d27a"
WALLS = ["#4a4e74", "#5b4f7a", "#3f5a6e", "#6a5a7e", "#55607e", "#4f4466", "#5e6a86"]
SHIRTS = ["#3a6ea5", "#c8323c", "#e8d36a", "#5a8f5a", "#8a5aa5", "#e0e0e0", "#d9823a", "#2f3556"]
PANTS = ["#2f3556", "#4a4a5e", "#3b2f2a", "#25304a"]


def n(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def pts(p):
    return " ".join(f"{n(x)},{n(y)}" for x, y in p)


def st(fill, stroke, sw, extra=""):
    s = f' fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{n(sw)}" stroke-linejoin="round"'
    return s + extra


def rect(x, y, w, h, fill, stroke=INK, sw=4, rx=0, op=None):
    r = f' rx="{n(rx)}"' if rx else ""
    o = f' opacity="{op}"' if op is not None else ""
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{r}{st(fill, stroke, sw)}{o}/>'


def poly(p, fill, stroke=INK, sw=4, op=None):
    o = f' opacity="{op}"' if op is not None else ""
    return f'<polygon points="{pts(p)}"{st(fill, stroke, sw)}{o}/>'


def path(d, fill, stroke=INK, sw=4, op=None, cap=False):
    o = f' opacity="{op}"' if op is not None else ""
    c = ' stroke-linecap="round"' if cap else ""
    return f'<path d="{d}"{st(fill, stroke, sw)}{o}{c}/>'


def circ(x, y, r, fill, stroke=INK, sw=3, op=None):
    o = f' opacity="{op}"' if op is not None else ""
    return f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}"{st(fill, stroke, sw)}{o}/>'


def ell(x, y, rx, ry, fill, stroke=INK, sw=3, op=None):
    o = f' opacity="{op}"' if op is not None else ""
    return f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(ry)}"{st(fill, stroke, sw)}{o}/>'


def line(x1, y1, x2, y2, color=INK, sw=3, op=None):
    o = f' opacity="{op}"' if op is not None else ""
    return (f'<line x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}" stroke="{color}" '
            f'stroke-width="{n(sw)}" stroke-linecap="round"{o}/>')


def g(body, x=0, y=0, s=1, sx=None, rot=0, op=None):
    sx = s if sx is None else sx
    t = []
    if x or y:
        t.append(f"translate({n(x)} {n(y)})")
    if rot:
        t.append(f"rotate({n(rot)})")
    if sx != 1 or s != 1:
        t.append(f"scale({n(sx)} {n(s)})")
    tr = f' transform="{" ".join(t)}"' if t else ""
    o = f' opacity="{op}"' if op is not None else ""
    return f"<g{tr}{o}>{''.join(body) if isinstance(body, list) else body}</g>"


def boxes(cells, fill, op=None):
    """Many small rectangles as one path (windows, bricks, lights)."""
    if not cells:
        return ""
    d = "".join(f"M{n(x)} {n(y)}h{n(w)}v{n(h)}h{n(-w)}z" for x, y, w, h in cells)
    return path(d, fill, None, 0, op)


class Pic:
    """One picture: gradients collected in defs, then the drawing."""

    def __init__(self, w=W, h=H):
        self.w, self.h = w, h
        self.defs, self.body = [], []

    def grad(self, gid, stops, vertical=True):
        x2, y2 = ("0", "1") if vertical else ("1", "0")
        s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, gid, stops):
        s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.5">{s}</radialGradient>')
        return f"url(#{gid})"

    def add(self, *items):
        self.body.extend(i for i in items if i)
        return self

    def svg(self):
        d = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">{d}\n' + "\n".join(self.body) + "\n</svg>\n")


# ---------------------------------------------------------------- skies

SKIES = {
    "night": [("0", "#1d1f38"), ("0.6", "#2b2d4a"), ("1", "#4a3d62")],
    "dusk": [("0", "#2b2d4a"), ("0.55", "#6b4a6e"), ("1", "#d9825a")],
    "day": [("0", "#5f9fd6"), ("1", "#bfe0f2")],
    "grey": [("0", "#6f7688"), ("1", "#b8bcc6")],
    "snow": [("0", "#5d6a8a"), ("1", "#c9d3e6")],
    "fog": [("0", "#8a8fa0"), ("1", "#c8c8cc")],
    "desert": [("0", "#e9a35a"), ("0.6", "#f4cf86"), ("1", "#f9e3b0")],
    "tropic": [("0", "#3d9ad8"), ("1", "#a8e4f0")],
    "red": [("0", "#2b1d38"), ("0.6", "#6b2a3e"), ("1", "#c8503c")],
    "space": [("0", "#05060f"), ("1", "#141833")],
    "studio": [("0", "#1f3a6e"), ("1", "#0f1c3a")],
}


def sky(p, kind, stars=0, seed=1):
    p.add(rect(0, 0, W, H, p.grad("sky", SKIES[kind]), None))
    if stars:
        r = random.Random(seed)
        p.add(boxes([(r.uniform(0, W), r.uniform(0, 220), 2, 2) for _ in range(stars)], "#f4ecc2", 0.8))


def moon(p, x, y, r=26):
    p.add(circ(x, y, r * 2.2, p.radial("moonglow", [("0", "#f4ecc2", 0.35), ("1", "#f4ecc2", 0)]), None),
          circ(x, y, r, "#f4ecc2", INK, 3))


def ground(p, y, fill, top=None):
    p.add(rect(-4, y, W + 8, H - y + 4, fill, INK, 4))
    if top:
        p.add(rect(-4, y, W + 8, 8, top, None))


def snowfall(p, seed, count=70, op=0.85):
    r = random.Random(seed)
    p.add(*[circ(r.uniform(0, W), r.uniform(0, H), r.uniform(1.5, 3.5), "#ffffff", None, 0, op) for _ in range(count)])


def fog(p, y, op=0.45, bands=3):
    for i in range(bands):
        p.add(rect(-10, y + i * 40, W + 20, 70, "#d8d8dc", None, 0, 0, op))


# ---------------------------------------------------------------- buildings

def skyline(p, seed, x0, x1, base, hmin, hmax, fill="night", lit=0.35, wmin=36, wmax=70, win=True):
    r = random.Random(seed)
    x = x0
    lit_cells, dark_cells = [], []
    while x < x1:
        w = r.uniform(wmin, wmax)
        h = r.uniform(hmin, hmax)
        top = base - h
        wall = r.choice(WALLS) if fill == "night" else fill
        p.add(rect(x, top, w, h + 6, wall, INK, 4))
        if r.random() < 0.25:
            p.add(rect(x + w * 0.35, top - 14, w * 0.3, 14, wall, INK, 3))
        if win:
            for wy in range(int(top + 10), int(base - 12), 16):
                for wx in range(int(x + 7), int(x + w - 12), 13):
                    (lit_cells if r.random() < lit else dark_cells).append((wx, wy, 6, 8))
        x += w + r.uniform(-6, 4)
    p.add(boxes(dark_cells, "#1f2238", 0.7), boxes(lit_cells, LIT))


def house(p, x, y, w, h, wall, roof, door=True):
    p.add(rect(x, y - h, w, h, wall, INK, 4),
          poly([(x - 8, y - h), (x + w / 2, y - h - h * 0.6), (x + w + 8, y - h)], roof, INK, 4))
    if door:
        p.add(rect(x + w * 0.4, y - h * 0.45, w * 0.2, h * 0.45, "#5a3b2a", INK, 3))


def cross_building(p, x, y, w, h):
    """A hospital: white block with a red cross."""
    p.add(rect(x, y - h, w, h, "#e8e6e0", INK, 4))
    cells = [(x + 14 + i * 30, y - h + 60 + j * 34, 16, 18) for i in range(int((w - 20) / 30)) for j in range(int((h - 90) / 34))]
    p.add(boxes(cells, "#9cc3e0"))
    cx = x + w / 2
    p.add(rect(cx - 24, y - h + 12, 48, 40, "#ffffff", INK, 3),
          path(f"M{cx - 5} {y - h + 18}h10v11h11v10h-11v11h-10v-11h-11v-10h11z", RED, None, 0))


# ---------------------------------------------------------------- figures

def limb(x1, y1, x2, y2, color, w=5):
    return line(x1, y1, x2, y2, INK, w + 5) + line(x1, y1, x2, y2, color, w)


def figure(x, y, s=1.0, skin=SKINS[0], shirt=BLUE, pants=PANTS[0], pose="stand", hair=INK,
           hat=None, flip=False, zombie=False, mouth=False, op=None):
    """A person or zombie standing on (x, y), about 64 units tall at scale 1."""
    if zombie:
        skin = ZSKIN if skin in SKINS else skin
    b = []
    if pose == "run":
        b += [limb(-3, -24, -14, -2, pants, 7), limb(3, -24, 12, -4, pants, 7)]
    elif pose == "walk":
        b += [limb(-3, -24, -8, 0, pants, 7), limb(3, -24, 8, 0, pants, 7)]
    else:
        b += [limb(-4, -24, -5, 0, pants, 7), limb(4, -24, 5, 0, pants, 7)]
    arms = {
        "stand": [(-9, -42, -12, -26), (9, -42, 12, -26)],
        "walk": [(-9, -42, -14, -28), (9, -42, 13, -28)],
        "run": [(-9, -42, -20, -34), (9, -42, 20, -48)],
        "up": [(-9, -42, -18, -64), (9, -42, 18, -64)],
        "zombie": [(-6, -42, 20, -42), (6, -40, 22, -36)],
        "zup": [(-6, -42, 16, -62), (6, -40, 24, -40)],
        "bite": [(-6, -42, 16, -44), (6, -40, 18, -34)],
    }[pose if pose in ("stand", "walk", "run", "up", "zombie", "zup", "bite") else "stand"]
    back, front = arms
    b.append(limb(*back, shirt if not zombie else skin, 6))
    top = ZDARK if zombie and shirt == BLUE else shirt
    b.append(rect(-10, -47, 20, 26, top, INK, 3, 6))
    if zombie:
        b.append(poly([(-10, -24), (-5, -19), (0, -24), (5, -19), (10, -24)], top, None, 0))
        b.append(circ(4, -36, 3, BLOOD, None, 0))
    hy = -57 if not zombie else -55
    hx = 0 if not zombie else 4
    b.append(circ(hx, hy, 10, skin, INK, 3))
    if not zombie:
        b.append(path(f"M{hx - 10} {hy - 1}a10 10 0 0 1 20 0q-6 -5 -12 -3z", hair, INK, 2))
        b.append(circ(hx + 4, hy + 1, 1.5, INK, None, 0))
        if mouth:
            b.append(ell(hx + 6, hy + 5, 2.5, 3, INK, None, 0))
    else:
        b.append(path(f"M{hx - 9} {hy - 4}l4 -6l3 3l4 -5l3 4l4 -2", "none", ZDARK, 2, cap=True))
        b.append(circ(hx + 3, hy - 1, 2.6, "#ffffff", INK, 1.2))
        b.append(circ(hx + 8, hy - 1, 2.2, "#ffffff", INK, 1.2))
        b.append(path(f"M{hx + 2} {hy + 5}h8", "none", INK, 2))
        b.append(line(hx + 5, hy + 5, hx + 6, hy + 9, BLOOD, 2))
    if hat == "sugegasa":
        b.append(poly([(-17, hy - 4), (hx, hy - 18), (17 + hx, hy - 4)], "#d9b56a", INK, 3))
    elif hat == "helmet":
        b.append(path(f"M{hx - 11} {hy - 1}a11 11 0 0 1 22 0z", "#4f6b3a", INK, 3))
    elif hat == "bearskin":
        b.append(rect(hx - 10, hy - 30, 20, 26, "#15151f", INK, 3, 8))
    elif hat == "cap":
        b.append(path(f"M{hx - 10} {hy - 3}a10 9 0 0 1 20 0h6v3h-26z", "#2f3556", INK, 2))
    elif hat == "ushanka":
        b.append(rect(hx - 12, hy - 14, 24, 12, "#7a5a3a", INK, 3, 5))
    elif hat == "feather":
        b.append(path(f"M{hx - 12} {hy - 6}q-10 -24 4 -34q4 16 8 -2q4 18 8 2q14 10 4 34z", "#e8d36a", INK, 2))
        b.append(path(f"M{hx - 6} {hy - 10}q-2 -14 6 -18q6 4 6 18z", RED, None, 0))
    if pose != "run" and pose != "walk":
        b.append(limb(*front, shirt if not zombie else skin, 6))
    else:
        b.append(limb(*front, shirt, 6))
    if zombie or pose in ("zombie", "zup", "bite"):
        hand = front[2:]
        b.append(circ(hand[0], hand[1], 3.5, skin, INK, 2))
    return g(b, x, y, s, -s if flip else s, op=op)


def zombie(x, y, s=1.0, pose="zombie", flip=False, shirt=None, r=None, **kw):
    r = r or random
    return figure(x, y, s, shirt=shirt or r.choice(["#5a6a7a", "#7a5a4a", "#4a5a6a", "#6a4a6a", ZDARK, "#8a7a5a"]),
                  pants=r.choice(PANTS), pose=pose, flip=flip, zombie=True, **kw)


def human(x, y, s=1.0, pose="stand", flip=False, r=None, **kw):
    r = r or random
    kw.setdefault("skin", r.choice(SKINS))
    kw.setdefault("shirt", r.choice(SHIRTS))
    kw.setdefault("pants", r.choice(PANTS))
    kw.setdefault("hair", r.choice([INK, "#4a2f20", "#2a2a2a", "#6a4a2a"]))
    return figure(x, y, s, pose=pose, flip=flip, **kw)


def horde(p, seed, x0, x1, y0, y1, count, s0=0.6, s1=1.1, zfrac=1.0, flip=None, pose=None, **kw):
    """A crowd between two depths: far ones small and high, near ones big and low; drawn back to front."""
    r = random.Random(seed)
    items = []
    for _ in range(count):
        t = r.random()
        items.append((t, r.uniform(x0, x1)))
    items.sort()
    for t, x in items:
        y = y0 + (y1 - y0) * t
        s = s0 + (s1 - s0) * t
        f = r.random() < 0.5 if flip is None else flip
        if r.random() < zfrac:
            p.add(zombie(x, y, s, pose or r.choice(["zombie", "zombie", "zup"]), f, r=r, **kw))
        else:
            p.add(human(x, y, s, pose or r.choice(["run", "up", "stand"]), f, r=r, **kw))


def silhouettes(p, seed, x0, x1, y, count, s=0.8, color="#3a3d5c", op=0.8):
    r = random.Random(seed)
    for _ in range(count):
        x = r.uniform(x0, x1)
        ss = s * r.uniform(0.8, 1.15)
        b = [circ(4, -55, 9, color, None, 0), rect(-9, -46, 20, 26, color, None, 0, 6),
             line(-4, -22, -6, 0, color, 8), line(5, -22, 7, 0, color, 8),
             line(-4, -42, 20, -42, color, 6), line(6, -40, 22, -36, color, 6)]
        p.add(g(b, x, y, ss, ss if r.random() < 0.5 else -ss, op=op))


# ---------------------------------------------------------------- vehicles and things

def car(x, y, w=90, color=RED, lamp=None):
    h = w * 0.32
    b = [path(f"M0 {-h * 0.35}q0 -{h * 0.3} {w * 0.15} -{h * 0.35}l{w * 0.15} -{h * 0.45}h{w * 0.4}l{w * 0.15} {h * 0.45}"
              f"q{w * 0.15} 0 {w * 0.15} {h * 0.35}v{h * 0.25}h-{w}z", color, INK, 3),
         poly([(w * 0.33, -h * 0.72), (w * 0.48, -h * 1.08), (w * 0.48, -h * 0.72)], "#9cc3e0", INK, 2),
         poly([(w * 0.53, -h * 0.72), (w * 0.53, -h * 1.08), (w * 0.7, -h * 1.08), (w * 0.78, -h * 0.72)], "#9cc3e0", INK, 2),
         circ(w * 0.22, 0, w * 0.1, "#2a2a3a", INK, 3), circ(w * 0.78, 0, w * 0.1, "#2a2a3a", INK, 3)]
    if lamp:
        b.append(rect(w * 0.42, -h * 1.3, w * 0.16, h * 0.22, lamp, INK, 2, 2))
    return g(b, x, y)


def ambulance(x, y, flash):
    b = [rect(0, -58, 130, 52, "#f4f4f0", INK, 4, 6), rect(130, -40, 34, 34, "#f4f4f0", INK, 4, 6),
         rect(138, -34, 20, 14, "#9cc3e0", INK, 2), rect(0, -30, 164, 8, RED, None, 0),
         path("M54 -52h10v10h10v10h-10v10h-10v-10h-10v-10h10z", RED, None, 0),
         circ(30, -4, 11, "#2a2a3a", INK, 3), circ(136, -4, 11, "#2a2a3a", INK, 3),
         rect(100, -68, 26, 10, RED if flash else "#6a2a2a", INK, 2, 3)]
    if flash:
        b.insert(0, circ(113, -64, 46, "#ff4040", None, 0, 0.35))
    return g(b, x, y)


def police_car(x, y, flash, w=120):
    b = [car(0, 0, w, "#f4f4f0"), rect(w * 0.02, -w * 0.14, w * 0.96, w * 0.07, INK, None, 0)]
    c1, c2 = (RED, "#2a3a7a") if flash else ("#6a2a2a", "#4a8aff")
    b += [rect(w * 0.38, -w * 0.45, w * 0.12, w * 0.07, c1, INK, 2), rect(w * 0.5, -w * 0.45, w * 0.12, w * 0.07, c2, INK, 2)]
    glow = (w * 0.44, "#ff4040") if flash else (w * 0.56, "#4a8aff")
    b.insert(0, circ(glow[0], -w * 0.42, w * 0.35, glow[1], None, 0, 0.35))
    return g(b, x, y)


def truck(x, y, color="#4f6b3a", w=150):
    b = [rect(0, -60, w * 0.7, 52, color, INK, 4, 4),
         path(f"M{w * 0.72} -8v-40h{w * 0.16}l{w * 0.12} 18v22z", color, INK, 4),
         rect(w * 0.75, -44, w * 0.1, 14, "#9cc3e0", INK, 2),
         circ(w * 0.18, -4, 12, "#2a2a3a", INK, 3), circ(w * 0.5, -4, 12, "#2a2a3a", INK, 3),
         circ(w * 0.86, -4, 12, "#2a2a3a", INK, 3)]
    return g(b, x, y)


def tank(x, y, s=1.0, color="#5a6b3a", flip=False):
    b = [rect(-60, -22, 120, 22, "#3a3a3a", INK, 4, 11),
         *[circ(-46 + i * 18.4, -11, 6, "#5a5a5a", INK, 2) for i in range(6)],
         path("M-56 -22l8 -18h96l8 18z", color, INK, 4),
         path("M-26 -40q0 -22 26 -22q26 0 26 22z", color, INK, 4),
         rect(20, -56, 70, 9, color, INK, 3, 3)]
    return g(b, x, y, s, -s if flip else s)


def helicopter(x, y, s, phase):
    blade = [line(-70, -42, 70, -42, INK, 4)] if phase == 0 else [line(-24, -46, 24, -38, INK, 4), line(-10, -48, 10, -36, INK, 3, 0.5)]
    tail = [line(92, -30, 92, -14, INK, 3), line(84, -22, 100, -22, INK, 3)] if phase == 0 else [line(86, -28, 98, -16, INK, 3)]
    b = [path("M-36 -20q0 -20 30 -20h20q24 0 30 20q-4 12 -24 12h-40q-16 0 -16 -12z", "#4a5a6a", INK, 3),
         path("M-34 -22q0 -14 22 -14h6v14z", "#9cc3e0", INK, 2),
         poly([(40, -26), (92, -24), (92, -18), (40, -14)], "#4a5a6a", INK, 3),
         line(-20, 0, 30, 0, INK, 3), line(-10, -8, -14, 0, INK, 3), line(20, -8, 24, 0, INK, 3),
         line(4, -40, 4, -44, INK, 4), *blade, *tail,
         circ(-20, -4, 16, "#f7e08a", None, 0, 0.0)]
    return g(b, x, y, s)


def ship(x, y, s, hull=RED, containers=True):
    b = [path("M-200 -40h400l-30 40h-330z", hull, INK, 4), rect(-200, -46, 400, 8, "#e8e6e0", INK, 3),
         rect(110, -110, 60, 64, "#e8e6e0", INK, 4), rect(120, -130, 14, 20, INK, None, 0),
         boxes([(118 + i * 14, -100, 8, 8) for i in range(3)], "#9cc3e0")]
    if containers:
        colors = [BLUE, RED, "#e8d36a", "#5a8f5a", "#d9823a"]
        for i in range(8):
            for j in range(2 + (i % 3 == 0)):
                b.append(rect(-180 + i * 36, -70 - j * 22, 34, 22, colors[(i * 3 + j) % 5], INK, 2))
    return g(b, x, y, s)


def sea(p, y, c1="#2f5f8f", c2="#1f3f6a", waves=True):
    p.add(rect(-4, y, W + 8, H - y + 4, p.grad("sea", [("0", c1), ("1", c2)]), INK, 4))
    if waves:
        r = random.Random(int(y))
        for i in range(14):
            wx, wy = r.uniform(0, W), r.uniform(y + 10, H - 10)
            p.add(path(f"M{n(wx)} {n(wy)}q8 -6 16 0q8 6 16 0", "none", "#ffffff", 2, 0.5, True))


def pine(x, y, h, color="#2f5a3a", snow=False):
    w = h * 0.45
    b = [rect(-4, -h * 0.18, 8, h * 0.18, "#5a3b2a", INK, 2)]
    for i in range(3):
        yy = -h * 0.15 - i * h * 0.27
        ww = w * (1 - i * 0.25)
        b.append(poly([(-ww, yy), (0, yy - h * 0.42), (ww, yy)], color, INK, 3))
        if snow:
            b.append(poly([(-ww * 0.35, yy - h * 0.27), (0, yy - h * 0.42), (ww * 0.35, yy - h * 0.27)], "#ffffff", None, 0))
    return g(b, x, y)


def round_tree(x, y, r, color="#4f8a4a", trunk="#5a3b2a"):
    return g([rect(-4, -r, 8, r, trunk, INK, 2), circ(0, -r * 1.6, r, color, INK, 3)], x, y)


def palm(x, y, h, lean=10):
    b = [path(f"M-4 0q{lean / 2} {-h / 2} {lean} {-h}h8q{-lean / 2 + 4} {h / 2} 4 {h}z", "#8a6a3a", INK, 3)]
    tx, ty = lean + 4, -h
    for a in (-160, -120, -60, -20, 200):
        rad = math.radians(a)
        ex, ey = tx + math.cos(rad) * 46, ty + math.sin(rad) * 30 + 14
        mx, my = tx + math.cos(rad) * 22, ty - 14
        b.append(path(f"M{n(tx)} {n(ty)}Q{n(mx)} {n(my)} {n(ex)} {n(ey)}Q{n(mx)} {n(my + 10)} {n(tx)} {n(ty)}z", "#3f8a3a", INK, 2))
    b.append(circ(tx, ty + 4, 5, "#6a4a2a", INK, 2))
    return g(b, x, y)


def flag(x, y, h, cloth, w=44):
    return g([line(0, 0, 0, -h, "#9a9aa6", 4), g(cloth, 2, -h, 1)], x, y)


def jp_flag(w=44):
    hh = w * 0.66
    return rect(0, 0, w, hh, "#ffffff", INK, 2) + circ(w / 2, hh / 2, hh * 0.3, RED, None, 0)


def barricade(p, x0, x1, y):
    for x in range(int(x0), int(x1), 70):
        p.add(rect(x, y - 40, 64, 12, "#f4f4f0", INK, 3),
              boxes([(x + 8 + i * 20, y - 40, 10, 12) for i in range(3)], RED),
              line(x + 8, y - 28, x + 4, y, INK, 4), line(x + 56, y - 28, x + 60, y, INK, 4))


def tape(p, y, x0=-10, x1=W + 10, dy=0):
    p.add(poly([(x0, y), (x1, y + dy), (x1, y + dy + 14), (x0, y + 14)], "#f4d03a", INK, 2))
    d = "".join(f"M{x} {y + (x - x0) / (x1 - x0) * dy + 14}l12 -14h10l-12 14z" for x in range(int(x0), int(x1), 34))
    p.add(path(d, INK, None, 0))


def sandbags(p, x0, x1, y, rows=2):
    for j in range(rows):
        for x in range(int(x0) + (j % 2) * 18, int(x1), 36):
            p.add(ell(x, y - 10 - j * 16, 19, 9, "#b89a64", INK, 3))


def blood_splat(x, y, s=1):
    return g([path("M0 0q8 -12 16 -2q10 -6 10 6q8 6 -2 10q2 10 -10 6q-6 8 -12 0q-12 2 -8 -8q-10 -6 0 -12z", BLOOD, None, 0)], x, y, s)


def tv_bug(p, corner="tr"):
    """The channel's corner mark and a breaking-news bar, the TV clip look (no lettering)."""
    x = W - 78 if corner == "tr" else 14
    p.add(rect(x, 12, 64, 30, "#20243a", "#ffffff", 2, 6, 0.75),
          circ(x + 16, 27, 9, RED, "#ffffff", 2), path(f"M{x + 12} 22l9 5l-9 5z", "#ffffff", None, 0),
          rect(x + 30, 20, 26, 5, "#ffffff", None, 0, 2, 0.9), rect(x + 30, 29, 18, 5, GOLD, None, 0, 2, 0.9))


def frame_edge(p):
    p.add(rect(2, 2, W - 4, H - 4, "none", INK, 4))


# ---------------------------------------------------------------- landmarks

def tokyo_tower(x, y, h):
    w = h * 0.36
    col, white = "#e0502a", "#f4f4f0"
    b = [poly([(-w / 2, 0), (-w * 0.06, -h), (w * 0.06, -h), (w / 2, 0), (w * 0.3, 0), (0, -h * 0.3), (-w * 0.3, 0)], col, INK, 3)]
    for t, c in [(0.22, white), (0.45, col), (0.62, white), (0.8, col)]:
        hw = w / 2 * (1 - t) + w * 0.06 * t
        b.append(rect(-hw - 3, -h * t - 6, hw * 2 + 6, 10, c, INK, 2))
    b.append(line(0, -h, 0, -h - h * 0.12, INK, 3))
    for t in (0.1, 0.3, 0.5, 0.7):
        hw = w / 2 * (1 - t) + w * 0.06 * t
        b.append(line(-hw, -h * t, hw * 0.6, -h * (t + 0.1), white, 1.5))
        b.append(line(hw, -h * t, -hw * 0.6, -h * (t + 0.1), white, 1.5))
    return g(b, x, y)


def sapporo_tower(x, y, h):
    w = h * 0.22
    b = [poly([(-w / 2, 0), (-w * 0.15, -h * 0.8), (w * 0.15, -h * 0.8), (w / 2, 0), (w * 0.3, 0), (0, -h * 0.4), (-w * 0.3, 0)], "#c85a3a", INK, 3),
         rect(-w * 0.3, -h * 0.62, w * 0.6, h * 0.1, "#f4f4f0", INK, 2),
         rect(-w * 0.18, -h * 0.96, w * 0.36, h * 0.16, "#c85a3a", INK, 3), line(0, -h * 0.96, 0, -h * 1.1, INK, 3)]
    return g(b, x, y)


def snow_castle(x, y, s, tilt=0):
    b = [rect(-80, -60, 160, 60, "#f4f8ff", INK, 3), rect(-56, -110, 112, 50, "#f4f8ff", INK, 3),
         poly([(-70, -110), (0, -150), (70, -110)], "#e0e8f6", INK, 3),
         rect(-30, -170, 60, 30, "#f4f8ff", INK, 3), poly([(-44, -170), (0, -196), (44, -170)], "#e0e8f6", INK, 3),
         rect(-14, -40, 28, 40, "#c9d3e6", INK, 2),
         boxes([(-44 + i * 24, -96, 12, 16) for i in range(4)], "#c9d3e6")]
    return g(g(b, 0, 0, 1, rot=tilt), x, y, s)


def fuji(p, x, y, w, h, snow=True, color="#4a6aa0"):
    p.add(poly([(x - w / 2, y), (x - w * 0.08, y - h), (x + w * 0.08, y - h), (x + w / 2, y)], color, INK, 4))
    if snow:
        p.add(poly([(x - w * 0.08, y - h), (x + w * 0.08, y - h), (x + w * 0.2, y - h * 0.62), (x + w * 0.1, y - h * 0.68),
                    (x + w * 0.03, y - h * 0.58), (x - w * 0.06, y - h * 0.7), (x - w * 0.14, y - h * 0.6), (x - w * 0.2, y - h * 0.64)],
                   "#f4f8ff", INK, 3))


def pagoda(x, y, h, color="#5a3b2a"):
    b = []
    levels = 5
    lh = h * 0.8 / levels
    for i in range(levels):
        yy = -i * lh
        ww = 48 - i * 6
        b.append(rect(-ww * 0.5, yy - lh, ww, lh, "#c8504a", INK, 3))
        b.append(path(f"M{-ww - 12} {yy - lh + 4}q{ww + 12} -14 {2 * ww + 24} 0l-8 -10h{-2 * ww - 8}z", color, INK, 3))
    b.append(line(0, -levels * lh - 6, 0, -h, INK, 4))
    for i in range(4):
        b.append(line(-5, -levels * lh - 12 - i * 7, 5, -levels * lh - 12 - i * 7, GOLD, 3))
    return g(b, x, y)


def torii(x, y, h, color="#d8432c"):
    w = h * 1.1
    b = [rect(-w * 0.36, -h * 0.8, h * 0.09, h * 0.8, color, INK, 3), rect(w * 0.36 - h * 0.09, -h * 0.8, h * 0.09, h * 0.8, color, INK, 3),
         rect(-w * 0.44, -h * 0.72, w * 0.88, h * 0.07, color, INK, 3),
         path(f"M{-w / 2} {-h * 0.88}q{w / 2} 10 {w} 0l-4 {-h * 0.1}q{-w / 2 + 4} 8 {-w + 8} 0z", INK, INK, 3),
         rect(-w / 2 + 4, -h * 0.88, w - 8, h * 0.06, color, INK, 2)]
    return g(b, x, y)


def temple_gate(x, y, w, h):
    b = [rect(-w / 2, -h * 0.6, w, h * 0.6, "#c8504a", INK, 4),
         rect(-w * 0.2, -h * 0.5, w * 0.4, h * 0.5, "#3a2a2a", INK, 3),
         path(f"M{-w / 2 - 30} {-h * 0.6}q{w / 2 + 30} -30 {w + 60} 0l-20 {-h * 0.3}h{-w - 20}z", "#4a4a5a", INK, 4),
         path(f"M{-w / 2 - 10} {-h * 0.9}q{w / 2 + 10} -18 {w + 20} 0l-16 {-h * 0.1}h{-w + 12}z", "#4a4a5a", INK, 3)]
    return g(b, x, y)


def suspension_bridge(p, y_deck, color="#c8c8d0", towers=(150, 430)):
    t1, t2 = towers
    top = y_deck - 150
    for t in towers:
        p.add(rect(t - 12, top, 10, 190, color, INK, 3), rect(t + 4, top, 10, 190, color, INK, 3), rect(t - 12, top + 30, 26, 10, color, INK, 2))
    mid = (t1 + t2) / 2
    p.add(path(f"M-20 {y_deck - 20}Q{(t1 - 20) / 2} {y_deck - 30} {t1 + 1} {top}Q{mid} {y_deck + 40} {t2 + 1} {top}Q{(t2 + W + 20) / 2} {y_deck - 30} {W + 20} {y_deck - 20}",
               "none", INK, 5))
    cells = []
    for x in range(0, W, 16):
        if x < t1:
            cy = top + (y_deck - 20 - top) * ((t1 - x) / t1) ** 1.5
        elif x < t2:
            u = (x - mid) / ((t2 - t1) / 2)
            cy = top + (y_deck - top - 8) * (1 - u * u) * 0.85
        else:
            cy = top + (y_deck - 20 - top) * ((x - t2) / (W - t2)) ** 1.5
        if cy < y_deck:
            cells.append((x, cy, 2, y_deck - cy))
    p.add(boxes(cells, INK, 0.6))
    p.add(rect(-10, y_deck, W + 20, 16, color, INK, 4), rect(-10, y_deck + 16, W + 20, 8, "#8a8a96", INK, 2))


def yatai(x, y, lantern_on=True):
    b = [rect(0, -50, 110, 50, "#7a4a2a", INK, 4), rect(-6, -56, 122, 10, "#5a3a2a", INK, 3),
         line(4, -56, 4, -110, INK, 4), line(106, -56, 106, -110, INK, 4),
         path("M-10 -110h130l-8 -16h-114z", "#b33a2a", INK, 3),
         *[rect(6 + i * 26, -104, 22, 26, "#f0e8d0", INK, 2) for i in range(4)],
         ell(-2, -80, 9, 13, "#e0502a" if lantern_on else "#7a3a2a", INK, 2),
         ell(112, -80, 9, 13, "#e0502a" if lantern_on else "#7a3a2a", INK, 2)]
    if lantern_on:
        b.insert(0, circ(55, -80, 90, "#ffb040", None, 0, 0.18))
    return g(b, x, y)


def volcano(p, x, y, w, h, color="#6a5a4a", smoke=True, glow=True):
    p.add(poly([(x - w / 2, y), (x - w * 0.12, y - h), (x + w * 0.14, y - h * 0.96), (x + w / 2, y)], color, INK, 4))
    if glow:
        p.add(path(f"M{x - w * 0.1} {y - h}l{w * 0.04} {h * 0.25}l{w * 0.05} {-h * 0.15}l{w * 0.06} {h * 0.2}l{w * 0.08} {-h * 0.3}z", "#e0502a", INK, 2))
    if smoke:
        for i, (dx, r) in enumerate([(0, 26), (20, 34), (-6, 42), (30, 50)]):
            p.add(circ(x + dx, y - h - 20 - i * 38, r, "#8a8a96", INK, 2, 0.85))


def liberty(x, y, h, color="#6fb5a0"):
    s = h / 300
    b = [rect(-50, -60, 100, 60, "#b8a88a", INK, 4), rect(-36, -100, 72, 40, "#c8b89a", INK, 4),
         path("M-26 -100l6 -120q20 -10 40 0l6 120z", color, INK, 4),
         path("M-20 -150q-14 30 -8 50h20z", color, INK, 3),
         circ(0, -232, 14, color, INK, 3),
         path("M-16 -240l-10 -14l10 6l-2 -16l8 12l10 -16l2 16l10 -12l-2 16l12 -8l-10 14z", color, INK, 2),
         path("M16 -214l14 -60h10l-10 60z", color, INK, 3),
         path("M28 -274l6 -20l6 20z", "#f7c84a", INK, 2), circ(34, -296, 8, "#ffd860", "#ffffff", 2),
         rect(-34, -180, 16, 22, "#8fc7b0", INK, 2, 3)]
    return g(b, x, y, s)


def empire_state(x, y, h, fill="#4a4d6c", lit=0.4, seed=3):
    r = random.Random(seed)
    b = [rect(-40, -h * 0.55, 80, h * 0.55, fill, INK, 4), rect(-30, -h * 0.75, 60, h * 0.2, fill, INK, 4),
         rect(-18, -h * 0.88, 36, h * 0.13, fill, INK, 4), rect(-8, -h * 0.95, 16, h * 0.07, fill, INK, 3),
         line(0, -h * 0.95, 0, -h, INK, 3)]
    cells = [(-34 + i * 12, -h * 0.53 + j * 16, 6, 8) for i in range(6) for j in range(int(h * 0.5 / 16)) if r.random() < lit]
    b.append(boxes(cells, LIT))
    return g(b, x, y)


def big_ben(x, y, h, clock=True):
    s = h / 320
    b = [rect(-30, -230, 60, 230, "#c8a86a", INK, 4),
         boxes([(-22 + i * 16, -200 + j * 24, 8, 14) for i in range(3) for j in range(8)], "#7a6a4a"),
         rect(-36, -290, 72, 60, "#c8a86a", INK, 4),
         circ(0, -260, 24, "#f4ecd0", INK, 3), line(0, -260, 0, -276, INK, 3), line(0, -260, 12, -254, INK, 3),
         rect(-30, -310, 60, 20, "#b8985a", INK, 3),
         poly([(-30, -310), (0, -380), (30, -310)], "#4a5a5a", INK, 4), line(0, -380, 0, -396, INK, 3)]
    return g(b, x, y, s)


def tower_bridge(p, y, color="#a8a8b6", op=1.0):
    b = []
    for tx in (170, 390):
        b += [rect(tx - 28, y - 180, 56, 180, color, INK, 4), poly([(tx - 34, y - 180), (tx, y - 232), (tx + 34, y - 180)], "#6a7a8a", INK, 4),
              rect(tx - 14, y - 150, 28, 40, "#6a6a7a", INK, 2)]
    b += [rect(198, y - 160, 164, 14, color, INK, 3), rect(198, y - 40, 164, 16, color, INK, 3),
          rect(-10, y - 40, 152, 16, color, INK, 3), rect(418, y - 40, 152, 16, color, INK, 3),
          path(f"M-10 {y - 110}Q80 {y - 40} 142 {y - 170}", "none", "#5a7aa0", 6),
          path(f"M418 {y - 170}Q480 {y - 40} 570 {y - 110}", "none", "#5a7aa0", 6)]
    p.add(g(b, op=op))


def onion_domes(x, y, s):
    b = [rect(-130, -120, 260, 120, "#c8504a", INK, 4),
         boxes([(-110 + i * 26, -90, 10, 30) for i in range(9)], "#f4ecd0")]
    domes = [(-90, -120, 70, 26, "#3a8a5a", "#e8d36a"), (90, -120, 70, 26, "#3a6ea5", "#f4f4f0"),
             (-45, -150, 90, 30, "#e8d36a", RED), (45, -150, 90, 30, RED, "#f4f4f0"), (0, -170, 150, 34, "#5a8f5a", GOLD)]
    for dx, base, th, r, c1, c2 in domes:
        b.append(rect(dx - r * 0.55, base - th, r * 1.1, th, "#e8c8a0", INK, 3))
        top = base - th
        b.append(path(f"M{dx - r} {top}q0 -{r * 1.1} {r} -{r * 1.6}q{r} {r * 0.5} {r} {r * 1.6}z", c1, INK, 3))
        b.append(path(f"M{dx - r * 0.5} {top - r * 0.3}q{r * 0.5} -{r} {r} 0", "none", c2, 3))
        b.append(line(dx, top - r * 1.6, dx, top - r * 2.1, INK, 3))
    return g(b, x, y, s)


def opera_house(x, y, s):
    b = [rect(-170, -30, 340, 30, "#d8c8a0", INK, 4)]
    for dx, hh, ww in [(-120, 110, 90), (-50, 150, 110), (30, 130, 100), (100, 96, 80)]:
        b.append(path(f"M{dx - ww / 2} -30q{ww * 0.2} -{hh} {ww} -{hh}q-{ww * 0.1} {hh * 0.6} 0 {hh}z", "#f4f4f0", INK, 4))
        b.append(path(f"M{dx - ww / 2 + 12} -30q{ww * 0.2} -{hh * 0.8} {ww * 0.75} -{hh * 0.85}", "none", "#c8c8d0", 2))
    return g(b, x, y, s)


def harbour_bridge(p, y, color="#6a7a8a"):
    p.add(path(f"M-10 {y}Q280 {y - 200} 570 {y}", "none", color, 10),
          path(f"M-10 {y}Q280 {y - 170} 570 {y}", "none", color, 5),
          rect(-10, y - 50, 580, 8, color, INK, 2),
          rect(20, y - 80, 30, 80, "#b8a88a", INK, 3), rect(510, y - 80, 30, 80, "#b8a88a", INK, 3))


def christ(x, y, h):
    s = h / 200
    b = [rect(-14, -30, 28, 30, "#d8d8d0", INK, 3),
         path("M-12 -30l-4 -120h32l-4 120z", "#e8e8e0", INK, 3),
         path("M-80 -148h160v14h-160z", "#e8e8e0", INK, 3),
         circ(0, -164, 13, "#e8e8e0", INK, 3)]
    return g(b, x, y, s)


def great_wall(p, y, seed=5):
    r = random.Random(seed)
    ptsl = []
    for i in range(0, 15):
        xx = -20 + i * 44
        ptsl.append((xx, y - 40 - 40 * math.sin(i * 0.9) - r.uniform(0, 20)))
    top = " ".join(f"L{n(x)} {n(yy)}" for x, yy in ptsl)
    bot = " ".join(f"L{n(x)} {n(yy + 34)}" for x, yy in reversed(ptsl))
    p.add(path(f"M{n(ptsl[0][0])} {n(ptsl[0][1])}{top}{bot}z", "#c8a878", INK, 4))
    cren = []
    for x, yy in ptsl:
        cren.append((x - 6, yy - 8, 8, 8))
    p.add(boxes(cren, "#b8986a"))
    for i in (2, 7, 12):
        x, yy = ptsl[i]
        p.add(rect(x - 22, yy - 46, 44, 80, "#c8a878", INK, 4), rect(x - 8, yy - 30, 16, 20, INK, None, 0),
              poly([(x - 28, yy - 46), (x, yy - 66), (x + 28, yy - 46)], "#8a3a2a", INK, 3))
    return ptsl


def pearl_tower(x, y, h):
    b = [rect(-16, -h * 0.95, 6, h * 0.95, "#b8b8c8", INK, 2), rect(10, -h * 0.95, 6, h * 0.95, "#b8b8c8", INK, 2),
         rect(-4, -h, 8, h, "#c8c8d6", INK, 2),
         line(-30, 0, -8, -h * 0.3, "#b8b8c8", 5), line(30, 0, 8, -h * 0.3, "#b8b8c8", 5),
         circ(0, -h * 0.3, 30, "#d84a8a", INK, 3), circ(0, -h * 0.68, 20, "#d84a8a", INK, 3),
         circ(0, -h * 0.86, 9, "#d84a8a", INK, 3), line(0, -h, 0, -h * 1.1, INK, 3)]
    return g(b, x, y)


def taj_mahal(x, y, s, color="#f4f0ea"):
    b = [rect(-170, -20, 340, 20, "#e0d8cc", INK, 4)]
    for mx in (-150, 150):
        b += [rect(mx - 8, -200, 16, 180, color, INK, 3), circ(mx, -206, 11, color, INK, 3),
              rect(mx - 12, -150, 24, 6, color, INK, 2), rect(mx - 12, -100, 24, 6, color, INK, 2)]
    b += [rect(-100, -120, 200, 100, color, INK, 4),
          path("M-30 -20v-60q30 -40 60 0v60z", "#d8d0c4", INK, 3),
          path("M-80 -20v-40q10 -20 20 0v40zM60 -20v-40q10 -20 20 0v40z", "#d8d0c4", INK, 2),
          rect(-44, -140, 88, 20, color, INK, 3),
          path("M-56 -140q-6 -70 56 -90q62 20 56 90z", color, INK, 4), line(0, -230, 0, -252, INK, 3), circ(0, -252, 4, GOLD, INK, 2)]
    for cx in (-76, 76):
        b += [rect(cx - 14, -150, 28, 30, color, INK, 3), path(f"M{cx - 16} -150q0 -28 16 -32q16 4 16 32z", color, INK, 3)]
    return g(b, x, y, s)


def pyramid(p, x, y, w, shade=True):
    h = w * 0.62
    p.add(poly([(x - w / 2, y), (x, y - h), (x + w / 2, y)], "#e0b060", INK, 4))
    if shade:
        p.add(poly([(x, y - h), (x + w / 2, y), (x + w * 0.12, y)], "#b8884a", INK, 3))
    p.add(boxes([(x - w * 0.5 + i * w / 10 + 6, y - h * t, w / 14, 2) for t in (0.25, 0.5, 0.75)
                 for i in range(10) if abs((i + 0.5) / 10 - 0.5) < (1 - t) / 2], "#b8884a", 0.7))


def sphinx(x, y, s):
    b = [path("M-120 0v-30q0 -16 30 -18h90q10 -40 40 -44q30 4 32 44v48z", "#d8a860", INK, 4),
         path("M4 -48q2 -34 36 -44q30 6 32 44z", "#c89850", INK, 3),
         rect(-130, -14, 60, 14, "#d8a860", INK, 3), circ(46, -66, 3, INK, None, 0)]
    return g(b, x, y, s)


def globe(p, cx, cy, r, land="#5a9a4a", ocean="#2f6fb0", night=False, lights=0.0, seed=9, infected=0.0):
    oc = p.grad("ocean", [("0", ocean), ("1", "#10284a" if night else "#1f4f8a")])
    p.add(circ(cx, cy, r + 14, p.radial("atmo", [("0.85", "#6ac0ff", 0.5), ("1", "#6ac0ff", 0)]), None))
    p.add(circ(cx, cy, r, oc, INK, 4))
    k = r / 150
    blobs = [
        [(-120, -80), (-60, -110), (-20, -96), (-30, -60), (-70, -30), (-90, 10), (-110, -20), (-130, -50)],
        [(-60, 20), (-20, 30), (-10, 70), (-40, 120), (-60, 90), (-70, 50)],
        [(20, -110), (90, -118), (130, -70), (110, -40), (70, -30), (40, -50), (20, -70)],
        [(20, -30), (60, -20), (70, 30), (40, 90), (20, 60), (10, 10)],
        [(90, 40), (130, 40), (128, 80), (96, 80)],
    ]
    land_fill = "#2a3a2a" if night else land
    for b in blobs:
        p.add(poly([(cx + x * k, cy + y * k) for x, y in b], land_fill, INK, 3))
    if lights:
        r2 = random.Random(seed)
        cells = []
        for b in blobs:
            xs, ys = [q[0] for q in b], [q[1] for q in b]
            for _ in range(int(40 * lights)):
                x, y = r2.uniform(min(xs), max(xs)), r2.uniform(min(ys), max(ys))
                if x * x + y * y < 140 * 140:
                    cells.append((cx + x * k, cy + y * k, 3, 3))
        p.add(boxes(cells, "#ffd860"))
    if infected:
        r3 = random.Random(seed + 1)
        for b in blobs:
            xs, ys = [q[0] for q in b], [q[1] for q in b]
            for _ in range(int(6 * infected)):
                x, y = r3.uniform(min(xs), max(xs)), r3.uniform(min(ys), max(ys))
                p.add(circ(cx + x * k, cy + y * k, 8 * k * r3.uniform(0.6, 1.4), "#b3202a", None, 0, 0.55))
    p.add(path(f"M{cx - r * 0.7} {cy - r * 0.5}a{r} {r} 0 0 1 {r * 0.6} {-r * 0.4}", "none", "#ffffff", 4, 0.35, True))


# ---------------------------------------------------------------- maps (TV graphics)

JAPAN = {
    "hokkaido": [(408, 62), (440, 40), (470, 66), (512, 78), (498, 108), (462, 118), (440, 140), (420, 122), (400, 100)],
    "tohoku": [(415, 150), (442, 150), (450, 200), (440, 245), (400, 250), (392, 222), (400, 190)],
    "honshu": [(400, 250), (440, 245), (425, 275), (400, 292), (370, 300), (340, 302), (310, 312), (280, 316), (250, 322),
               (220, 332), (180, 336), (150, 330), (142, 316), (172, 300), (220, 294), (262, 284), (300, 270), (332, 254), (362, 240), (392, 222)],
    "shikoku": [(206, 350), (214, 344), (226, 346), (240, 338), (258, 336), (272, 338), (284, 344), (280, 352), (274, 356),
                (268, 368), (262, 360), (250, 362), (240, 366), (232, 376), (226, 368), (218, 362), (212, 356)],
    "kyushu": [(120, 332), (152, 342), (162, 372), (146, 402), (120, 396), (104, 364)],
    "okinawa": [(52, 350), (62, 340), (70, 346), (60, 362), (50, 372), (44, 366)],
}

WORLD = {
    "namerica": [(40, 90), (120, 66), (200, 74), (192, 112), (166, 140), (146, 172), (126, 194), (104, 184), (82, 146), (50, 126)],
    "greenland": [(204, 48), (246, 42), (240, 70), (214, 76)],
    "samerica": [(146, 204), (188, 214), (208, 244), (188, 292), (168, 326), (156, 286), (140, 236)],
    "europe": [(262, 86), (304, 74), (324, 96), (302, 116), (272, 124), (256, 110)],
    "africa": [(262, 134), (314, 128), (344, 164), (334, 214), (304, 266), (288, 256), (272, 194), (252, 164)],
    "asia": [(322, 72), (424, 62), (504, 84), (524, 116), (484, 146), (452, 176), (426, 184), (404, 170), (394, 196), (380, 164), (362, 154), (332, 134), (318, 104)],
    "australia": [(452, 236), (504, 226), (524, 258), (502, 288), (462, 282)],
}


def zoomed(regions, s, fx, fy, tx=W / 2, ty=H / 2):
    """The regions scaled by s about (fx, fy), that point moved to (tx, ty)."""
    return {k: [(tx + (x - fx) * s, ty + (y - fy) * s) for x, y in v] for k, v in regions.items()}


def map_screen(p, regions, colors, base="#4a6a8a", sea_color="#16284a", grid=True, pulse=None):
    p.add(rect(0, 0, W, H, p.grad("mapsea", [("0", sea_color), ("1", "#0c1630")]), None))
    if grid:
        p.add(boxes([(x, 0, 1, H) for x in range(0, W, 40)] + [(0, y, W, 1) for y in range(0, H, 40)], "#5a8ac0", 0.25))
    for name, poly_pts in regions.items():
        p.add(poly(poly_pts, colors.get(name, base), "#e8f0ff", 3))
    if pulse:
        x, y, r = pulse
        p.add(circ(x, y, r, "none", "#f4d03a", 4), circ(x, y, r * 0.6, "none", "#f4d03a", 3, 0.6))


def infection_dots(p, seed, region, count, r=7, color="#b3202a"):
    rr = random.Random(seed)
    xs, ys = [q[0] for q in region], [q[1] for q in region]
    cx, cy = sum(xs) / len(xs), sum(ys) / len(ys)
    for _ in range(count):
        t = rr.uniform(0, 1)
        q = rr.choice(region)
        x, y = cx + (q[0] - cx) * t * 0.8, cy + (q[1] - cy) * t * 0.8
        p.add(circ(x, y, r * rr.uniform(0.6, 1.3), color, None, 0, 0.7))


def warning_band(p, y, h=34):
    p.add(rect(-4, y, W + 8, h, "#f4d03a", INK, 3))
    d = "".join(f"M{x} {y + h}l{h} {-h}h18l{-h} {h}z" for x in range(-40, W + 40, 44))
    p.add(path(d, INK, None, 0))


def arrow(x1, y1, x2, y2, color=BLOOD, w=10):
    a = math.atan2(y2 - y1, x2 - x1)
    hx, hy = x2 - math.cos(a) * 22, y2 - math.sin(a) * 22
    px, py = -math.sin(a) * 16, math.cos(a) * 16
    return line(x1, y1, hx, hy, INK, w + 4) + line(x1, y1, hx, hy, color, w) + \
        poly([(x2, y2), (hx + px, hy + py), (hx - px, hy - py)], color, INK, 3)


# ---------------------------------------------------------------- the reports

def tokyo_street(p, seed, lit=0.45):
    sky(p, "night", 60, seed)
    moon(p, 470, 70)
    p.add(tokyo_tower(300, 300, 250))
    skyline(p, seed, -20, 580, 300, 60, 170, lit=lit)
    ground(p, 300, "#3a3752", "#4a4766")
    p.add(boxes([(x, 356, 40, 6) for x in range(10, W, 80)], "#e8e6e0", 0.7))


def r1(f, p):
    if f == 1:
        tokyo_street(p, 11)
        p.add(car(30, 330, 110, "#f4f4f0"))
        r = random.Random(1)
        for i, x in enumerate((40, 90, 500)):
            p.add(human(x, 400, 0.9, "run", flip=x > 300, mouth=True, r=r))
        p.add(human(300, 408, 1.5, "up", flip=True, shirt="#f4f4f0", mouth=True, r=r))
        p.add(zombie(262, 408, 1.55, "bite", r=r, shirt="#2f3556"))
        p.add(blood_splat(296, 410, 1.2), blood_splat(320, 312, 0.6))
        p.add(zombie(430, 392, 1.1, "zombie", flip=True, r=r))
    elif f == 2:
        sky(p, "dusk")
        skyline(p, 22, -20, 580, 260, 40, 90, fill="#4a4d6c", lit=0.2)
        cross_building(p, 120, 300, 320, 230)
        ground(p, 300, "#5a5a6c", "#6a6a7c")
        p.add(rect(230, 240, 100, 60, "#9cc3e0", INK, 4))
        r = random.Random(2)
        horde(p, 21, 20, 540, 310, 418, 18, 0.7, 1.2, zfrac=0.2, pose=None)
        p.add(human(360, 414, 1.2, "stand", shirt="#f4f4f0", pants="#f4f4f0", r=r))
    else:
        press_room(p, jp_flag())


def press_room(p, flag_cloth, curtain="#2f4a8a", skin=SKINS[0]):
    p.add(rect(0, 0, W, H, p.grad("curtain", [("0", curtain), ("1", "#152448")]), None))
    p.add(boxes([(x, 0, 10, H) for x in range(20, W, 48)], "#000000", 0.15))
    p.add(flag(110, 330, 270, flag_cloth, 60), flag(450, 330, 270, flag_cloth, 60))
    p.add(figure(280, 330, 2.6, skin, "#2f3556", "#2f3556", "stand", mouth=True))
    p.add(path("M240 420v-120h80v120z", "#6a4a2a", INK, 4), rect(226, 290, 108, 18, "#7a5a3a", INK, 4))
    p.add(circ(280, 350, 20, GOLD, INK, 3), circ(280, 350, 11, "#c8a040", None, 0))
    for i, dx in enumerate((-34, -16, 0, 16, 34)):
        p.add(line(280 + dx * 0.4, 292, 280 + dx, 250, INK, 3), ell(280 + dx, 246, 6, 9, ["#2a2a3a", RED, BLUE, "#e8e6e0", "#2a2a3a"][i], INK, 2))
    for x in range(-20, 600, 70):
        p.add(circ(x, 430, 44, "#2a2a3a", INK, 3), circ(x, 380, 22, "#2a2a3a", INK, 3))
    p.add(circ(90, 60, 30, "#ffffff", None, 0, 0.25), circ(470, 80, 22, "#ffffff", None, 0, 0.25))


def r2(f, p):
    if f == 1:
        sky(p, "snow")
        for x in (60, 160, 480):
            p.add(pine(x, 250, 110, snow=True))
        ground(p, 250, "#e8eef8")
        p.add(path("M180 250L40 420H520L380 250z", "#9aa0b0", INK, 4))
        r = random.Random(3)
        items = sorted((r.random(), i) for i in range(16))
        for t, i in items:
            x = 280 + (r.random() - 0.5) * (80 + 260 * t)
            y = 260 + 150 * t
            if i == 7:
                p.add(zombie(x, y, 0.5 + 0.8 * t, "walk", r=r, shirt="#7a5a4a"))
            else:
                p.add(human(x, y, 0.5 + 0.8 * t, "walk", r=r))
                p.add(rect(x - 12 * (0.5 + 0.8 * t), y - 30 * (0.5 + 0.8 * t), 14 * (0.5 + 0.8 * t), 12 * (0.5 + 0.8 * t), "#7a5a3a", INK, 2))
        snowfall(p, 3)
    else:
        sky(p, "grey")
        ground(p, 280, "#e8eef8")
        horde(p, 31, -20, 580, 250, 300, 30, 0.5, 0.7)
        sandbags(p, -20, 600, 330, 3)
        p.add(truck(40, 330, "#4f6b3a", 150), g(truck(0, 0, "#4f6b3a", 150), 520, 330, 1, -1))
        p.add(line(380, 300, 460, 230, INK, 3), line(380, 300, 470, 240, "#a8a8a8", 2))
        horde(p, 32, 60, 500, 340, 418, 12, 0.9, 1.4)
        p.add(figure(460, 418, 1.3, SKINS[1], "#4f6b3a", "#4f6b3a", "run", hat="helmet", flip=True))
        snowfall(p, 4, 50)


def sendai_night(p, lit):
    sky(p, "night", 50, 2)
    skyline(p, 24, -20, 580, 290, 60, 180, lit=lit)
    ground(p, 290, "#e8eef8")
    horse = [path("M-40 0v-50q-10 -30 10 -40h60q20 -20 30 0l8 20h-16l-10 -10v30h6v50h-10v-40h-50v40z", "#3a4a4a", INK, 3),
             figure(0, -70, 1.2, "#3a4a4a", "#3a4a4a", "#3a4a4a", "stand"),
             path("M-10 -154q10 10 20 0q-6 6 -10 -6z", GOLD, INK, 2), path("M-16 -152q16 -20 32 0", "none", GOLD, 3)]
    p.add(rect(220, 250, 120, 40, "#8a8a96", INK, 4), g(horse, 280, 250, 1.0))
    silhouettes(p, 25, 20, 540, 360, 6, 1.1, "#2a2d4a", 0.85)
    snowfall(p, 5)


def r3(f, p):
    if f == 1:
        sky(p, "snow")
        sea(p, 250, "#4a6a8a", "#2a3a5a")
        p.add(ship(300, 250, 0.9, "#f4f4f0", containers=False), rect(150, 140, 300, 70, "#f4f4f0", INK, 4),
              boxes([(170 + i * 22, 160, 12, 12) for i in range(13)], "#9cc3e0"), rect(360, 120, 30, 20, BLUE, INK, 3))
        p.add(rect(-4, 300, W + 8, 124, "#9aa0b0", INK, 4))
        for x in range(-10, W, 30):
            p.add(line(x, 310, x, 360, INK, 3))
        p.add(line(-10, 318, W + 10, 318, INK, 3), line(-10, 340, W + 10, 340, INK, 3))
        horde(p, 33, 20, 540, 360, 418, 14, 0.9, 1.2, zfrac=0.0, pose="stand")
        snowfall(p, 6)
    elif f == 3:
        sky(p, "snow")
        p.add(poly([(-10, 230), (80, 150), (160, 210), (260, 120), (380, 220), (470, 160), (570, 230)], "#c9d3e6", INK, 4))
        ground(p, 230, "#f4f8ff")
        d = ""
        for i in range(12):
            t = i / 11
            x = 300 + 180 * (1 - t) * math.sin(i)
            y = 240 + 170 * t
            s = 0.4 + t
            d += f"M{n(x - 6 * s)} {n(y)}a{n(4 * s)} {n(6 * s)} 0 1 0 1 0zM{n(x + 10 * s)} {n(y + 10 * s)}a{n(4 * s)} {n(6 * s)} 0 1 0 1 0z"
        p.add(path(d, "#8a9ab8", None, 0))
        horde(p, 34, 80, 480, 232, 260, 10, 0.4, 0.6)
        snowfall(p, 7)


def sapporo(p, tilt):
    sky(p, "snow")
    p.add(sapporo_tower(450, 260, 210))
    skyline(p, 35, -20, 580, 260, 40, 100, fill="#5a6080", lit=0.5)
    ground(p, 260, "#f4f8ff")
    p.add(snow_castle(200, 350, 1.1, tilt))
    p.add(g([rect(-40, -60, 80, 60, "#f4f8ff", INK, 3), circ(0, -84, 26, "#f4f8ff", INK, 3)], 420, 350, 1, rot=-tilt * 0.6))
    horde(p, 36, 40, 540, 360, 416, 9, 0.9, 1.2, pose="zup" if tilt else "zombie")
    snowfall(p, 8)


def r4(f, p):
    if f == 2:
        sky(p, "day")
        fuji(p, 300, 280, 520, 230)
        p.add(poly([(-10, 280), (100, 250), (200, 275), (320, 260), (450, 280), (570, 262), (570, 300), (-10, 300)], "#5a8f5a", INK, 4))
        ground(p, 300, "#7aaa5a")
        for x in (40, 110, 470, 530):
            p.add(pine(x, 320, 90))
        horde(p, 41, 100, 460, 320, 410, 10, 0.7, 1.2)
        p.add(figure(500, 410, 1.2, SKINS[0], RED, "#4a4a5e", "run", hat="cap", flip=True))
    elif f == 3:
        sky(p, "dusk")
        skyline(p, 42, -20, 580, 230, 30, 80, fill="#4a4d6c", lit=0.1)
        p.add(rect(-10, 230, W + 20, 30, "#8a8a96", INK, 4), boxes([(x, 260, 14, 40) for x in (60, 260, 460)], "#8a8a96"))
        ground(p, 300, "#5a5a6c")
        p.add(path("M-10 300L-10 420H570V300z", "#4a4a5a", INK, 4),
              boxes([(x, 356, 34, 5) for x in range(0, W, 70)], "#e8e6e0", 0.8))
        r = random.Random(4)
        colors = [RED, BLUE, "#f4f4f0", GOLD, "#5a8f5a", "#8a5aa5"]
        for row, (yy, w) in enumerate([(250, 46), (330, 80), (404, 110)]):
            x = -30 + r.uniform(0, 30)
            while x < W:
                p.add(car(x, yy, w, r.choice(colors)))
                x += w * r.uniform(1.05, 1.4)
        horde(p, 43, 0, 560, 300, 380, 8, 0.7, 1.0)


def nagoya(p, flash):
    sky(p, "night", 40, 4)
    for x, h in ((200, 330), (330, 300)):
        p.add(rect(x, 320 - h, 90, h, "#5a6a8a", INK, 4), path(f"M{x} {320 - h}q45 -30 90 0z", "#6a7a9a", INK, 3))
        p.add(boxes([(x + 8 + i * 14, 320 - h + 20 + j * 16, 7, 8) for i in range(6) for j in range(int((h - 40) / 16)) if (i + j) % 5], "#1f2238"))
    skyline(p, 44, -20, 580, 320, 40, 110, lit=0.1)
    p.add(rect(120, 250, 320, 70, "#8a8aa6", INK, 4), rect(140, 270, 280, 30, "#9cc3e0", INK, 3))
    ground(p, 320, "#3a3752")
    barricade(p, 10, 560, 372)
    tape(p, 300, dy=10)
    p.add(police_car(30, 410, flash, 140), g(police_car(0, 0, not flash, 140), 530, 410, 1, -1))
    p.add(figure(280, 414, 1.3, SKINS[0], "#5a7ab0", "#25304a", "up" if flash else "stand", hat="cap"))


def r5(f, p):
    if f == 1:
        sky(p, "dusk")
        p.add(g([rect(-14, -200, 28, 200, "#8a8aa6", INK, 4), rect(-30, -230, 60, 36, "#c8c8d6", INK, 4),
                 path("M-20 -230q20 -30 40 0z", "#c8c8d6", INK, 3), line(0, -250, 0, -262, INK, 3)], 280, 200))
        p.add(path("M-10 120Q280 20 570 120V140H-10z", "#8a8aa6", INK, 4))
        for x in range(10, W, 60):
            p.add(line(x, 140, x, 110 - 60 * math.sin(math.pi * x / W), INK, 2))
        for side in (0, 1):
            for i in range(4):
                x0 = 0 if side == 0 else W
                dx = 1 if side == 0 else -1
                xa, xb = x0 + dx * (i * 50), x0 + dx * (i * 50 + 48)
                top, bot = 140 + i * 40, 420
                p.add(poly([(xa, 140 + i * 20), (xb, 150 + i * 20), (xb, bot), (xa, bot)], ["#c8504a", "#d9823a", "#5a8f5a", "#3a6ea5"][i], INK, 3))
                p.add(rect(min(xa, xb) + 6, 160 + i * 20, 36, 22, ["#f4d03a", "#ffffff", "#f4d03a", "#ffffff"][i], INK, 2, 3, 0.8))
        p.add(poly([(200, 420), (250, 190), (310, 190), (360, 420)], "#8a8a96", INK, 3))
        p.add(boxes([(230, 330, 10, 3), (300, 300, 14, 3), (320, 380, 12, 3)], "#f4f4f0", 0.8))
        p.add(zombie(290, 300, 0.8, "zombie", r=random.Random(5)))
        p.add(line(214, 220, 214, 260, INK, 2), ell(214, 270, 10, 14, "#e0502a", INK, 2), ell(344, 268, 10, 14, "#7a3a2a", INK, 2))
    elif f == 2:
        kyoto(p, 0)
    else:
        sky(p, "day")
        ground(p, 250, "#7a8a5a")
        for x in (60, 200, 340, 480):
            p.add(path(f"M{x - 50} 290l50 -50l50 50z", "#5a6b3a", INK, 4))
        p.add(helicopter(140, 110, 1.0, 0), helicopter(420, 80, 0.8, 1))
        p.add(rect(380, 270, 140, 90, "#f4f4f0", INK, 4), rect(388, 278, 124, 74, "#cfe0c0", INK, 2))
        p.add(poly([(400, 300), (430, 290), (470, 300), (490, 330), (440, 340)], "#b3202a", INK, 2, 0.8))
        p.add(line(450, 360, 440, 400, INK, 4), line(450, 360, 460, 400, INK, 4))
        p.add(truck(20, 340, "#4f6b3a", 170))
        for i, x in enumerate((220, 270, 320, 360)):
            p.add(figure(x, 400 + (i % 2) * 10, 1.3, SKINS[i % 2], "#4f6b3a", "#4f6b3a", "stand", hat="helmet", flip=i % 2 == 0))


def kyoto(p, zombies_out):
    sky(p, "dusk")
    p.add(round_tree(40, 260, 40, "#3f6a3a"), round_tree(520, 260, 44, "#3f6a3a"))
    p.add(pagoda(430, 260, 230))
    ground(p, 260, "#b8a88a")
    p.add(temple_gate(240, 330, 220, 170))
    p.add(rect(-10, 300, 130, 40, "#e8e0d0", INK, 3), rect(360, 300, 210, 40, "#e8e0d0", INK, 3))
    horde(p, 51, 170, 310, 320, 330, 6, 0.55, 0.6, zfrac=0.0, pose="stand")
    horde(p, 52, 0, 560, 360, 418, 12, 1.0, 1.4, pose="zup" if zombies_out else "zombie", flip=None)


def r6(f, p):
    if f == 1:
        sky(p, "day")
        sea(p, 250)
        p.add(poly([(-10, 250), (40, 200), (100, 230), (120, 250)], "#5a8f5a", INK, 3), poly([(440, 250), (500, 190), (570, 220), (570, 250)], "#5a8f5a", INK, 3))
        suspension_bridge(p, 250)
        p.add(rect(-10, 330, W + 20, 100, "#8a8a96", INK, 4))
        barricade(p, 40, 540, 380)
        p.add(police_car(40, 416, True, 110), figure(300, 416, 1.3, SKINS[0], "#5a7ab0", "#25304a", "up", hat="cap"))
        p.add(rect(400, 330, 120, 60, "#c8323c", INK, 4), boxes([(412, 350, 96, 8)], "#ffffff"))
    elif f == 2:
        pilgrims(p, 1)
    else:
        sky(p, "red")
        near = zoomed({k: JAPAN[k] for k in ("honshu", "shikoku", "kyushu")}, 3.2, 246, 354, 330, 250)
        map_screen(p, near, {"shikoku": "#c8323c", "honshu": "#8a4a6a", "kyushu": "#8a4a6a"})
        # the four prefectures
        borders = zoomed({"a": [(250, 338), (254, 345), (258, 350)], "b": [(258, 350), (270, 346), (281, 347)],
                          "c": [(216, 357), (232, 354), (246, 352), (258, 350), (267, 354), (272, 357)]}, 3.2, 246, 354, 330, 250)
        for b in borders.values():
            p.add(f'<polyline points="{pts(b)}" fill="none" stroke="#e8f0ff" stroke-width="3" stroke-linejoin="round"/>')
        infection_dots(p, 63, near["shikoku"], 14, 12, "#5a1a20")
        p.add(circ(330, 250, 150, "none", "#f4d03a", 4, 0.8))
        warning_band(p, 0)
        warning_band(p, H - 34)
        p.add(circ(80, 320, 40, "#f4d03a", INK, 4), rect(75, 294, 10, 32, INK, None, 0, 4), circ(80, 340, 6, INK, None, 0))


def pilgrims(p, k):
    sky(p, "day")
    p.add(poly([(-10, 200), (120, 120), (260, 190), (400, 110), (570, 190), (570, 240), (-10, 240)], "#5a8f5a", INK, 4))
    ground(p, 240, "#c8b88a")
    p.add(path("M-10 300Q280 230 570 300V350Q280 280 -10 350z", "#a8986a", INK, 3))
    for i in range(8):
        x = 20 + i * 72
        y = 330 - 10 * math.sin(i / 7 * math.pi)
        z = i >= 3
        p.add(line(x + 16, y - 2, x + 20, y - 52, "#8a6a3a", 3))
        p.add(figure(x, y, 1.15, ZSKIN if z else SKINS[0], "#f4f4f0", "#f4f4f0", ("zup" if k == 2 else "zombie") if z and i % 2 else ("zombie" if z else "walk"),
                     hat="sugegasa", zombie=z))


def r7(f, p):
    if f == 2:
        sky(p, "desert")
        p.add(path("M-10 200Q140 150 300 190T570 170V230H-10z", "#e8c890", INK, 4))
        p.add(path("M-10 260Q200 190 400 250T570 240V420H-10z", "#f0d8a0", INK, 4))
        p.add(path("M60 320q80 -20 160 10M300 300q100 -30 200 0", "none", "#d8b878", 3, cap=True))
        p.add(rect(-4, 150, W + 8, 16, "#5a9ad0", INK, 3))
        silhouettes(p, 71, 30, 530, 250, 8, 0.7, "#5a4a3a", 0.85)
        horde(p, 72, 20, 540, 330, 418, 6, 1.0, 1.3)
        camel = [path("M-40 0v-40q0 -20 20 -24q10 -20 24 0q10 -16 20 2v22l14 -30h14v10l-10 6l-10 40v14h-8v-30h-40v30h-8z", "#c8985a", INK, 3)]
        p.add(g(camel, 470, 300, 1.2))
    else:
        map_screen(p, {k: JAPAN[k] for k in ("hokkaido", "tohoku", "honshu", "shikoku", "kyushu")},
                   {"tohoku": "#8a3a4a", "honshu": "#c8323c", "shikoku": "#c8323c", "hokkaido": "#c8323c"})
        for k in ("honshu", "tohoku", "hokkaido"):
            infection_dots(p, 7 + len(k), JAPAN[k], 14, 8, "#f4d03a")
        p.add(arrow(240, 300, 150, 336, "#f4d03a", 8))


def hiroshima(p, boom):
    sky(p, "red")
    skyline(p, 73, -20, 580, 230, 30, 90, fill="#4a3d52", lit=0.05)
    sea(p, 230, "#4a4a7a", "#2a2a4a")
    p.add(torii(280, 330, 150))
    p.add(rect(-10, 340, W + 20, 90, "#5a4a4a", INK, 4))
    p.add(tank(120, 400, 0.9, "#5a6b3a"), g(tank(0, 0, 0.8), 430, 395, 1, rot=12))
    r = random.Random(7 + boom)
    for i in range(5):
        x, y = r.uniform(40, 520), r.uniform(120, 260)
        rr = r.uniform(20, 40) * (1.3 if boom else 0.9)
        p.add(circ(x, y, rr, "#f4a03a" if boom else "#8a8a96", INK, 2, 0.85))
        p.add(circ(x, y, rr * 0.5, "#f4e06a" if boom else "#6a6a76", None, 0, 0.85))
    horde(p, 74, 0, 560, 360, 418, 9, 0.9, 1.2)


def r8(f, p):
    if f == 1:
        sky(p, "night", 40, 8)
        skyline(p, 81, -20, 580, 230, 60, 150, lit=0.3)
        sea(p, 230, "#2a2d5a", "#1a1a3a", waves=False)
        p.add(boxes([(x, 240 + (x * 7) % 40, 20, 3) for x in range(0, W, 34)], LIT, 0.6))
        p.add(rect(-10, 290, W + 20, 140, "#4a4766", INK, 4))
        for i, x in enumerate((20, 210, 400)):
            p.add(yatai(x, 380, i != 1))
        horde(p, 82, 0, 560, 360, 418, 8, 1.0, 1.3)
    elif f == 2:
        sky(p, "dusk")
        volcano(p, 300, 270, 560, 200)
        p.add(poly([(-10, 270), (120, 250), (300, 262), (460, 248), (570, 260), (570, 290), (-10, 290)], "#5a8f5a", INK, 4))
        ground(p, 290, "#6a8a4a")
        for i, x in enumerate(range(0, 560, 90)):
            house(p, x, 330, 60, 40, "#e8e0d0", ["#8a3a2a", "#3a4a6a"][i % 2])
        horde(p, 83, 0, 560, 340, 418, 16, 0.8, 1.3)
    else:
        map_screen(p, JAPAN, {k: "#c8323c" for k in JAPAN if k != "okinawa"} | {"okinawa": "#5a9ad0"}, pulse=(58, 356, 40))
        for k in ("honshu", "kyushu", "shikoku", "tohoku", "hokkaido"):
            infection_dots(p, 80 + len(k), JAPAN[k], 10, 7, "#5a1a20")
        p.add(rect(30, 320, 60, 70, "none", "#f4d03a", 3))
        p.add(arrow(120, 380, 80, 366, "#f4d03a", 6))


def r9(f, p):
    if f == 1:
        sky(p, "tropic")
        p.add(g([rect(-120, -50, 240, 50, "#c8323c", INK, 4), path("M-140 -50q140 -50 280 0l-20 -20h-240z", "#c8504a", INK, 4),
                 rect(-60, -90, 120, 30, "#c8323c", INK, 3), path("M-80 -90q80 -30 160 0l-14 -14h-132z", "#c8504a", INK, 3),
                 boxes([(-100 + i * 30, -40, 14, 24) for i in range(7)], "#e8d36a")], 420, 200, 0.8))
        p.add(poly([(-10, 200), (560, 200), (570, 230), (-10, 230)], "#5a9a5a", INK, 3))
        sea(p, 230, "#3ab0d0", "#1a7ab0")
        p.add(path("M-10 330Q280 300 570 340V420H-10z", "#f4e0b0", INK, 4))
        p.add(g([path("M-70 0h140l-20 24h-100z", "#f4f4f0", INK, 3), rect(-20, -24, 40, 24, "#f4f4f0", INK, 3)], 140, 300))
        horde(p, 91, 60, 540, 280, 300, 6, 0.5, 0.6)
        horde(p, 92, 40, 520, 350, 418, 7, 1.0, 1.3)
        p.add(palm(520, 360, 150))
    elif f == 2:
        beach(p, 0)
    else:
        map_screen(p, JAPAN, {k: "#c8323c" for k in JAPAN})
        for k in JAPAN:
            infection_dots(p, 90 + len(k), JAPAN[k], 6, 6, "#5a1a20")
        for x, y in ((60, 60), (160, 120), (520, 220), (480, 380), (300, 400), (40, 250)):
            p.add(g([path("M-26 0h52l-8 10h-36z", "#4a5a6a", INK, 2), rect(-8, -12, 16, 12, "#4a5a6a", INK, 2)], x, y))
        p.add(circ(300, 220, 200, "none", "#f4d03a", 4, 0.7))


def beach(p, k):
    sky(p, "tropic")
    p.add(circ(470, 70, 34, "#f7e08a", INK, 3))
    sea(p, 190, "#3ab0d0", "#1a7ab0")
    p.add(path("M-10 260Q280 230 570 270V420H-10z", "#f4e0b0", INK, 4))
    p.add(palm(60, 300, 170, 16), palm(500, 290, 150, -12))
    for x, c in ((170, RED), (380, BLUE)):
        p.add(line(x, 330, x + 6, 250, INK, 4), path(f"M{x - 56} 260q62 -50 124 0z", c, INK, 3), path(f"M{x - 14} 254q20 -30 40 0z", "#f4f4f0", None, 0))
    r = random.Random(93)
    for i, x in enumerate((120, 220, 300, 420)):
        p.add(zombie(x, 370 + (i % 2) * 30, 1.2, ("zup" if (i + k) % 2 else "zombie"), r=r, shirt=["#e07aa0", "#5ab0d0", "#f4d03a", "#e0502a"][i]))
    p.add(ell(250, 402, 22, 10, "#e0502a", INK, 3), ell(250, 402, 10, 4, "#f4e0b0", None, 0))
    p.add(human(520, 410, 1.1, "run", flip=True, shirt="#3ab0d0", r=r, mouth=True))


def r10(f, p):
    if f == 1:
        sky(p, "dusk")
        skyline(p, 101, 100, 580, 220, 40, 130, fill="#4a4d6c", lit=0.3)
        p.add(empire_state(430, 220, 190))
        sea(p, 220, "#3a5a8a", "#1a2a4a")
        p.add(ship(260, 320, 1.1, "#3a6ea5"))
        horde(p, 102, 120, 360, 230, 236, 5, 0.6, 0.6)
        p.add(g([liberty(0, 0, 120)], 60, 240))
    elif f == 3:
        sky(p, "dusk")
        skyline(p, 103, 250, 580, 250, 40, 120, fill="#4a4d6c", lit=0.1)
        sea(p, 250, "#3a5a8a", "#1a2a4a")
        p.add(liberty(150, 360, 340))
        p.add(rect(-10, 350, W + 20, 80, "#8a8a96", INK, 4))
        horde(p, 104, 250, 560, 370, 418, 12, 1.0, 1.3)


def new_york(p, phase):
    sky(p, "dusk")
    skyline(p, 105, -20, 580, 300, 80, 200, fill="#4a4d6c", lit=0.35)
    p.add(empire_state(280, 300, 280, lit=0.3))
    ground(p, 300, "#3a3752")
    p.add(car(30, 350, 120, "#f4c83a"), car(380, 360, 130, "#f4c83a"))
    horde(p, 106, 0, 560, 360, 418, 14, 0.9, 1.3, zfrac=0.45)
    p.add(helicopter(420, 110, 1.1, phase))
    p.add(poly([(380, 150), (300, 300), (420, 300)], "#f7e08a", None, 0, 0.2))


def r11(f, p):
    if f == 1:
        sky(p, "fog")
        tower_bridge(p, 280, op=0.55)
        sea(p, 280, "#6a7a8a", "#4a5a6a", waves=False)
        p.add(rect(-10, 330, W + 20, 100, "#7a7a86", INK, 4))
        fog(p, 180, 0.35)
        silhouettes(p, 111, 0, 560, 340, 16, 0.9, "#4a4d5c", 0.7)
        horde(p, 112, 20, 540, 380, 418, 6, 1.1, 1.3)
        fog(p, 330, 0.25, 2)
    elif f == 2:
        sky(p, "grey")
        p.add(rect(-10, 120, W + 20, 180, "#d8ccb0", INK, 4), boxes([(20 + i * 44, 150 + j * 50, 20, 30) for i in range(12) for j in range(3)], "#7a7a8a"),
              rect(-10, 110, W + 20, 14, "#c8bca0", INK, 3), flag(280, 110, 60, rect(0, 0, 40, 24, BLUE, INK, 2) + line(0, 0, 40, 24, "#ffffff", 4) + line(40, 0, 0, 24, "#ffffff", 4) + line(20, 0, 20, 24, RED, 5) + line(0, 12, 40, 12, RED, 5), 40))
        p.add(rect(-10, 300, W + 20, 130, "#b8b0a0", INK, 4))
        for x in range(0, W, 30):
            p.add(line(x, 300, x, 350, INK, 3))
        p.add(line(-10, 312, W + 10, 312, GOLD, 3))
        for x in (140, 420):
            p.add(rect(x - 24, 300, 48, 100, "#2a3a5a", INK, 4), poly([(x - 30, 300), (x, 276), (x + 30, 300)], "#2a3a5a", INK, 3))
        p.add(g([rect(-10, -26, 20, 26, "#15151f", INK, 3, 8)], 170, 412, 1, rot=80))
        p.add(figure(300, 414, 1.4, ZSKIN, "#c8323c", "#15151f", "zombie", hat="bearskin", zombie=True))
        horde(p, 113, 20, 540, 350, 400, 5, 0.9, 1.1)
    else:
        sky(p, "dusk")
        skyline(p, 114, -20, 580, 330, 30, 80, fill="#4a3d52", lit=0.05)
        p.add(big_ben(300, 340, 330))
        p.add(rect(-10, 330, W + 20, 100, "#6a6a7a", INK, 4))
        for i in range(6):
            x, y = 100 + i * 70, 70 + (i % 3) * 20
            p.add(path(f"M{x - 10} {y}q5 -6 10 0q5 -6 10 0", "none", INK, 3, cap=True))
        horde(p, 115, 0, 560, 350, 418, 10, 0.9, 1.2)


def r12(f, p):
    if f == 1:
        sky(p, "snow")
        ground(p, 260, "#f4f8ff")
        for x in (60, 500):
            p.add(pine(x, 270, 120, "#2f4a3a", True))
        r = random.Random(12)
        for i, x in enumerate((120, 240, 360)):
            y = 330 + i * 30
            p.add(zombie(x, y, 1.3 + i * 0.15, "zombie", r=r, shirt="#7a6a8a", hat="ushanka"))
            s = 1.3 + i * 0.15
            p.add(boxes([(x + (10 + k * 4) * s, y - 40 * s, 2 * s, (6 + k * 3) * s) for k in range(3)], "#c8e8ff"))
            p.add(path(f"M{x - 10 * s} {y - 62 * s}h{22 * s}", "none", "#ffffff", 4 * s, 0.9, True))
        snowfall(p, 121, 160, 0.95)
        r = random.Random(122)
        p.add(boxes([(r.uniform(-20, W), r.uniform(0, H), r.uniform(20, 50), 2) for _ in range(40)], "#ffffff", 0.6))
    elif f == 3:
        sky(p, "snow")
        for i in range(18):
            p.add(pine(-10 + i * 34, 230 + (i % 2) * 6, 80 + (i * 13) % 30, "#2f4a3a", True))
        ground(p, 240, "#f4f8ff")
        p.add(rect(-10, 300, W + 20, 10, "#6a5a4a", INK, 2), boxes([(x, 306, 4, 10) for x in range(0, W, 14)], "#4a3a2a"))
        p.add(g([rect(0, -40, 120, 36, "#3a6a4a", INK, 3), rect(124, -36, 120, 32, "#3a6a4a", INK, 3), rect(248, -36, 120, 32, "#3a6a4a", INK, 3),
                 boxes([(10 + i * 24, -32, 12, 10) for i in range(15)], "#9cc3e0"), rect(-40, -44, 40, 40, RED, INK, 3)], 150, 300))
        p.add(path("M-10 380Q100 330 200 370T420 350T570 370V420H-10z", "#6d9a4f", INK, 3, 0.75))
        horde(p, 123, 20, 540, 330, 418, 10, 0.8, 1.2, hat="ushanka")


def moscow(p, k):
    sky(p, "grey")
    p.add(onion_domes(280, 270, 1.0))
    p.add(rect(-10, 150, 140, 120, "#b83a3a", INK, 4), rect(440, 150, 140, 120, "#b83a3a", INK, 4),
          boxes([(x, 138, 10, 12) for x in list(range(-10, 130, 20)) + list(range(440, 580, 20))], "#b83a3a"))
    ground(p, 270, "#8a8a96")
    p.add(boxes([(x, 270 + j * 30, 40, 2) for x in range(0, W, 60) for j in range(5)], "#6a6a76"))
    horde(p, 124, 0, 560, 290, 418, 16, 0.7, 1.2)
    tx = 80 - 60 * k
    p.add(tank(tx, 340, 0.9, flip=True), tank(tx + 180, 360, 1.0, flip=True))
    snowfall(p, 125, 40)


def r13(f, p):
    if f == 1:
        sky(p, "day")
        for i in range(16):
            p.add(pine(-10 + i * 38, 250 + (i % 3) * 8, 110 + (i * 17) % 40, "#2f5a3a"))
        ground(p, 260, "#6a8a4a")
        p.add(path("M180 260L80 420H480L380 260z", "#9a8a6a", INK, 3))
        leaf = path("M22 4l3 7l4 -2l-1 7l5 -3l-2 6h-18l-2 -6l5 3l-1 -7l4 2z", RED, None, 0)
        p.add(flag(470, 360, 150, rect(0, 0, 60, 36, "#ffffff", INK, 2) + rect(0, 0, 14, 36, RED, None, 0) + rect(46, 0, 14, 36, RED, None, 0) + g(leaf, 8, 4, 1), 60))
        p.add(rect(120, 300, 60, 40, "#e8e0c0", INK, 3), line(130, 340, 130, 370, INK, 4), line(170, 340, 170, 370, INK, 4))
        p.add(rect(200, 330, 200, 10, "#f4f4f0", INK, 3), boxes([(210 + i * 40, 330, 20, 10) for i in range(5)], RED))
        horde(p, 131, 200, 400, 270, 418, 12, 0.5, 1.3)
    elif f == 2:
        sky(p, "dusk")
        for i in range(9):
            p.add(round_tree(-20 + i * 70, 250 + (i % 2) * 10, 36, ["#c8323c", "#e0602a", "#d8432c"][i % 3], "#4a2f20"))
        ground(p, 270, "#8a5a3a")
        r = random.Random(132)
        p.add(boxes([(r.uniform(0, W), r.uniform(270, 420), 8, 8) for _ in range(40)], "#e0602a"))
        for i in range(5):
            p.add(round_tree(30 + i * 130, 420, 50, ["#c8323c", "#e0602a"][i % 2], "#4a2f20"))
        horde(p, 133, 20, 540, 300, 400, 8, 0.8, 1.2)
        for i in range(3):
            x = 140 + i * 130
            p.add(path(f"M{x} 120q20 -10 40 0M{x + 6} 110q14 -8 28 0M{x + 12} 100q8 -5 16 0", "none", "#ffffff", 3, 0.6, True))
    else:
        map_screen(p, {k: WORLD[k] for k in ("namerica", "greenland", "samerica", "europe")},
                   {"namerica": "#c8323c", "greenland": "#8a4a6a", "samerica": "#8a4a6a"})
        infection_dots(p, 134, WORLD["namerica"], 16, 8, "#5a1a20")
        p.add(arrow(130, 110, 100, 60, "#f4d03a", 7), arrow(140, 170, 170, 200, "#f4d03a", 7))


def r14(f, p):
    if f == 1:
        map_screen(p, {"australia": [(140, 140), (300, 100), (420, 160), (420, 260), (330, 330), (220, 300), (140, 240)],
                       "tas": [(320, 350), (350, 350), (340, 380)]}, {"australia": "#c89a5a", "tas": "#c89a5a"}, grid=True)
        p.add(circ(260, 210, 18, "#c8603a", INK, 3))
        for x, y in ((90, 300), (480, 120), (470, 320)):
            p.add(g([path("M-26 0h52l-8 10h-36z", "#4a5a6a", INK, 2), rect(-8, -12, 16, 12, "#4a5a6a", INK, 2)], x, y))
        p.add(arrow(60, 60, 150, 150, BLOOD, 9), arrow(520, 40, 400, 150, BLOOD, 9))
        infection_dots(p, 141, [(200, 150), (300, 130), (380, 200), (300, 280)], 6, 9, "#8a1a20")
    elif f == 3:
        map_screen(p, {k: WORLD[k] for k in WORLD}, {"australia": "#c8323c", "samerica": "#c8323c", "africa": "#8a4a6a",
                                                     "namerica": "#c8323c", "asia": "#8a4a6a", "europe": "#c8323c", "greenland": "#c8323c"})
        p.add(rect(0, 200, W, 2, "#f4d03a"), rect(0, 202, W, H - 202, "#c8323c", None, 0, 0, 0.18))
        infection_dots(p, 142, WORLD["australia"], 8, 7, "#5a1a20")


def sydney(p, k):
    sky(p, "day")
    harbour_bridge(p, 230)
    sea(p, 230, "#3a8ac0", "#1a5a90")
    p.add(opera_house(250, 300, 1.0))
    p.add(rect(-10, 300, W + 20, 130, "#c8b8a0", INK, 4))
    horde(p, 143, 20, 440, 320, 418, 12, 0.9, 1.3)
    hop = -40 if k == 1 else 0
    roo = [path("M0 0q-30 -10 -20 -50q8 -24 30 -20l6 -20q2 -12 12 -8l4 -8l4 10q6 8 -4 16l-8 14q10 20 -4 40l30 8h-30z", "#c8885a", INK, 3),
           path("M-18 -20q-40 10 -60 30q30 -6 54 -14z", "#c8885a", INK, 3), circ(30, -82, 2, INK, None, 0)]
    p.add(g(roo, 500, 410 + hop, 0.9, -0.9))


def r15(f, p):
    if f == 2:
        sky(p, "dusk")
        p.add(poly([(340, 300), (420, 140), (470, 150), (540, 300)], "#3f6a3a", INK, 4))
        p.add(path("M-10 300q80 -120 160 -60q40 -60 80 0v60z", "#3f6a3a", INK, 4))
        p.add(christ(440, 150, 110))
        r = random.Random(151)
        for j in range(5):
            for i in range(14):
                x, y = i * 42 + (j % 2) * 20 - 10, 290 + j * 26 - (i % 3) * 8
                p.add(rect(x, y, 36, 24, r.choice(["#e0a060", "#e07aa0", "#f4d03a", "#5ab0d0", "#f4f4f0"]), INK, 2))
                p.add(rect(x + 8, y + 8, 8, 8, LIT if r.random() < 0.15 else "#2a2a3a", None, 0))
        horde(p, 152, 0, 560, 380, 418, 6, 1.1, 1.3)
    elif f == 3:
        map_screen(p, {k: WORLD[k] for k in ("namerica", "samerica", "africa", "greenland")},
                   {"samerica": "#c8323c", "namerica": "#c8323c", "greenland": "#c8323c"}, pulse=(176, 256, 70))
        infection_dots(p, 153, WORLD["samerica"], 14, 8, "#5a1a20")


def carnival(p, k):
    sky(p, "night", 30, 15)
    r = random.Random(154)
    for i in range(12):
        x = i * 50
        p.add(line(x, 0, x + 25, 40 + (i % 2) * 10, GOLD, 2), circ(x + 25, 44 + (i % 2) * 10, 6, ["#e07aa0", "#5ab0d0", GOLD, RED][i % 4], INK, 2))
    p.add(g([rect(-150, -90, 300, 90, "#e07aa0", INK, 4), path("M-150 -90q150 -120 300 0z", GOLD, INK, 4),
             circ(-100, -4, 16, "#2a2a3a", INK, 3), circ(100, -4, 16, "#2a2a3a", INK, 3),
             boxes([(-130 + i * 40, -70, 20, 20) for i in range(7)], "#5ab0d0")], 280, 300))
    ground(p, 300, "#5a4a6a")
    for i in range(5):
        x = 60 + i * 110
        y = 400 - (i % 2) * 20
        p.add(zombie(x, y, 1.3, "up" if (i + k) % 2 == 0 else "zombie", r=r, shirt=["#e07aa0", GOLD, "#5ab0d0", RED, "#5a8f5a"][i], hat="feather"))
    p.add(boxes([(r.uniform(0, W), r.uniform(0, H), 5, 5) for _ in range(50)], GOLD, 0.8))
    p.add(boxes([(r.uniform(0, W), r.uniform(0, H), 5, 5) for _ in range(40)], "#e07aa0", 0.8))


def r16(f, p):
    if f == 1:
        sky(p, "day")
        p.add(poly([(-10, 260), (60, 150), (140, 220), (240, 120), (340, 210), (440, 130), (570, 240), (570, 300), (-10, 300)], "#5a7a4a", INK, 4))
        great_wall(p, 300)
        ground(p, 320, "#6a8a4a")
        horde(p, 161, 0, 560, 230, 300, 18, 0.4, 0.7)
        horde(p, 162, 0, 560, 340, 418, 10, 1.0, 1.3)
    elif f == 3:
        map_screen(p, {k: WORLD[k] for k in ("asia", "europe", "africa", "australia")},
                   {"asia": "#c8323c", "europe": "#8a4a6a"})
        infection_dots(p, 163, WORLD["asia"], 22, 9, "#5a1a20")
        p.add(path("M330 140L360 180L400 200L430 200L470 170L520 140", "none", "#f4d03a", 5, cap=True))
        for x, y in ((360, 180), (430, 200), (500, 150)):
            p.add(line(x - 10, y - 10, x + 10, y + 10, "#ffffff", 4), line(x + 10, y - 10, x - 10, y + 10, "#ffffff", 4))


def shanghai(p, lit):
    sky(p, "night", 40, 16)
    skyline(p, 164, -20, 580, 300, 100, 230, fill="#3a3d5c", lit=lit, wmin=30, wmax=56)
    p.add(pearl_tower(180, 300, 280))
    p.add(rect(380, 40, 50, 260, "#4a4d6c", INK, 4), path("M380 40l25 -20l25 20z", "#4a4d6c", INK, 3),
          rect(460, 70, 56, 230, "#4a4d6c", INK, 4), path("M466 90h44v14h-44z", "#1f2238", None, 0))
    p.add(boxes([(388 + i * 12, 60 + j * 16, 6, 8) for i in range(3) for j in range(14) if (i * 7 + j) % 10 < lit * 20], LIT))
    sea(p, 300, "#2a2d5a", "#1a1a3a", waves=False)
    p.add(boxes([(x, 310 + (x * 13) % 60, 24, 3) for x in range(0, W, 30)], LIT, lit))
    horde(p, 165, 0, 560, 400, 418, 5, 1.0, 1.1)


def r17(f, p):
    if f == 1:
        sky(p, "desert")
        r = random.Random(171)
        for i in range(12):
            x = -10 + i * 50
            h = r.uniform(80, 160)
            p.add(rect(x, 280 - h, 48, h, r.choice(["#e0a070", "#d8c8a0", "#e07aa0", "#8ac0c0"]), INK, 3))
            p.add(boxes([(x + 8 + k * 14, 290 - h + j * 24, 8, 12) for k in range(3) for j in range(int(h / 24) - 1)], "#5a4a3a"))
        ground(p, 280, "#c8a878")
        p.add(g([rect(0, -30, 60, 30, "#3a8a5a", INK, 3), path("M0 -30q30 -30 60 0z", "#f4d03a", INK, 3),
                 circ(10, 0, 8, "#2a2a3a", INK, 2), circ(50, 0, 8, "#2a2a3a", INK, 2)], 460, 340))
        horde(p, 172, 0, 560, 290, 418, 28, 0.6, 1.2, zfrac=0.5)
    elif f == 2:
        sky(p, "dusk")
        p.add(taj_mahal(280, 260, 1.0))
        p.add(rect(230, 260, 100, 160, "#5a9ad0", INK, 3))
        ground(p, 260, "#7a9a5a")
        p.add(rect(230, 260, 100, 160, "#5a9ad0", INK, 3))
        for x in (200, 360):
            for y in (290, 340, 400):
                p.add(g([path("M-6 0q-10 -30 6 -50q16 20 6 50z", "#2f5a3a", INK, 2)], x, y))
        horde(p, 173, 0, 560, 300, 418, 14, 0.8, 1.3)
    else:
        sky(p, "space", 120, 174)
        globe(p, 280, 210, 170, infected=3)
        p.add(path("M280 40a170 170 0 0 1 0 340z", "#b3202a", None, 0, 0.25))


def r18(f, p):
    if f == 1:
        sky(p, "desert")
        p.add(circ(440, 90, 40, "#fff4c0", INK, 3))
        p.add(path("M-10 260Q140 200 300 250T570 230V420H-10z", "#f0c880", INK, 4))
        p.add(path("M-10 330Q200 280 400 330T570 320V420H-10z", "#e8b870", INK, 4))
        p.add(palm(80, 300, 110, 10), palm(130, 310, 90, -8), ell(110, 314, 50, 10, "#3a8ac0", INK, 3))
        horde(p, 181, 160, 540, 260, 418, 12, 0.6, 1.3)
    elif f == 3:
        sky(p, "red")
        p.add(path("M-10 250Q200 220 400 250T570 240V420H-10z", "#c89a60", INK, 4))
        pyramid(p, 420, 250, 160)
        p.add(tank(120, 330, 1.0, "#a88a5a"), g(tank(0, 0, 0.9, "#a88a5a"), 330, 360, 1, rot=-14))
        for x, y in ((120, 260), (330, 300)):
            p.add(circ(x, y, 30, "#4a4a5a", None, 0, 0.6), circ(x + 20, y - 40, 24, "#4a4a5a", None, 0, 0.5))
        p.add(g([line(0, 0, 0, -70, "#9a9aa6", 4), rect(2, -70, 36, 22, "#f4f4f0", INK, 2)], 480, 390, 1, rot=60))
        horde(p, 182, 0, 560, 370, 418, 8, 1.0, 1.3)


def pyramids(p, k):
    sky(p, "desert")
    p.add(circ(480, 70, 34, "#fff4c0", INK, 3))
    pyramid(p, 150, 260, 260)
    pyramid(p, 380, 260, 340)
    pyramid(p, 520, 270, 150)
    p.add(path("M-10 250Q280 240 570 260V420H-10z", "#e8c080", INK, 4))
    p.add(sphinx(130, 310, 0.9))
    horde(p, 183, 0, 560, 280, 418, 26, 0.5, 1.3, pose="zup" if k else "zombie")


def r19(f, p):
    if f == 1:
        map_screen(p, WORLD, {k: "#c8323c" for k in WORLD}, sea_color="#2a1020")
        for k in WORLD:
            infection_dots(p, 190 + len(k), WORLD[k], 8, 7, "#5a1a20")
    elif f == 3:
        sky(p, "space", 140, 193)
        globe(p, 280, 250, 150, land="#6d9a4f", ocean="#3a7a5a")
        p.add(path("M196 180q12 -14 28 -4M336 176q16 -10 28 4", "none", INK, 6, cap=True))
        p.add(circ(220, 210, 16, "#ffffff", INK, 3), circ(350, 210, 16, "#ffffff", INK, 3),
              circ(224, 214, 5, INK, None, 0), circ(346, 214, 5, INK, None, 0),
              path("M220 300q60 30 120 0l-10 14h-100z", INK, INK, 3),
              path("M234 302l8 10l8 -8l8 10l8 -8l8 10l8 -8l8 10l8 -10", "none", "#f4f4f0", 3))
        p.add(zombie(280, 106, 0.9, "up", r=random.Random(3)))


def earth_night(p, lights):
    sky(p, "space", 160, 192)
    p.add(circ(460, 80, 30, "#f4ecc2", INK, 3, 0.8))
    globe(p, 250, 230, 180, night=True, lights=lights)
    p.add(path("M250 50a180 180 0 0 1 0 360a150 180 0 0 0 0 -360z", "#6ac0ff", None, 0, 0.18))


def hospital(p, flash):
    r1(2, p)
    p.add(ambulance(40, 372, flash), g(ambulance(0, 0, not flash), 520, 396, 1, -1))


PAIRS = {
    (1, 2): hospital,
    (2, 2): lambda p, k: sendai_night(p, 0.5 if k == 0 else 0.08),
    (3, 2): lambda p, k: sapporo(p, 0 if k == 0 else -22),
    (4, 1): nagoya,
    (5, 2): kyoto,
    (6, 2): lambda p, k: pilgrims(p, k + 1),
    (7, 1): hiroshima,
    (9, 2): beach,
    (10, 2): new_york,
    (12, 2): moscow,
    (14, 2): sydney,
    (15, 1): carnival,
    (16, 2): lambda p, k: shanghai(p, 0.45 if k == 0 else 0.05),
    (18, 2): pyramids,
    (19, 2): lambda p, k: earth_night(p, 1.2 if k == 0 else 0.25),
}

STILLS = {1: r1, 2: r2, 3: r3, 4: r4, 5: r5, 6: r6, 7: r7, 8: r8, 9: r9, 10: r10, 11: r11, 12: r12, 13: r13,
          14: r14, 15: r15, 16: r16, 17: r17, 18: r18, 19: r19}


def finish(p):
    tv_bug(p)
    frame_edge(p)
    return p.svg()


def reports():
    out = {}
    for rep in range(1, 20):
        for f in (1, 2, 3):
            if (rep, f) in PAIRS:
                for k in (0, 1):
                    p = Pic()
                    PAIRS[(rep, f)](p, k)
                    out[f"{rep}-{f}-{k + 1}"] = finish(p)
            else:
                p = Pic()
                STILLS[rep](f, p)
                if not p.body:
                    raise SystemExit(f"report {rep} frame {f} draws nothing")
                out[f"{rep}-{f}"] = finish(p)
    return out


# ---------------------------------------------------------------- viewer art

def studio_wing(earth=False):
    """The studio's wall going on past the stage, for wide displays."""
    p = Pic(640, 960)
    if earth:
        top, mid, bot = "#05060f", "#141833", "#0a0c1e"
    else:
        top, mid, bot = "#1f3a6e", "#16284a", "#0c1630"
    p.add(rect(0, 0, 640, 960, p.grad("bg", [("0", top), ("0.5", mid), ("1", bot)]), None))
    if earth:
        r = random.Random(23)
        p.add(boxes([(r.uniform(0, 640), r.uniform(0, 960), 2, 2) for _ in range(160)], "#f4ecc2", 0.8))
    else:
        p.add(boxes([(x, 0, 2, 960) for x in range(0, 640, 40)] + [(0, y, 640, 2) for y in range(0, 960, 40)], "#5a8ac0", 0.12))
    desk(p, earth, GOLD if not earth else "#6d9a4f")
    return p.svg()


def studio(earth=False):
    p = Pic(640, 960)
    if earth:
        top, mid, bot, trim, band = "#05060f", "#141833", "#0a0c1e", "#6d9a4f", "#2a4a2a"
    else:
        top, mid, bot, trim, band = "#1f3a6e", "#16284a", "#0c1630", GOLD, "#20243a"
    p.add(rect(0, 0, 640, 960, p.grad("bg", [("0", top), ("0.5", mid), ("1", bot)]), None))
    if earth:
        r = random.Random(19)
        p.add(boxes([(r.uniform(0, 640), r.uniform(0, 960), 2, 2) for _ in range(160)], "#f4ecc2", 0.8))
        p.add(circ(560, 880, 200, "#3a7a5a", INK, 4, 0.35), circ(100, 100, 40, "#6d9a4f", INK, 3, 0.4))
    else:
        p.add(boxes([(x, 0, 2, 960) for x in range(0, 640, 40)] + [(0, y, 640, 2) for y in range(0, 960, 40)], "#5a8ac0", 0.12))
        p.add(circ(320, 380, 330, p.radial("spot", [("0", "#6a9ad0", 0.35), ("1", "#6a9ad0", 0)]), None))
    # date band and title band
    p.add(rect(10, 26, 620, 58, band, trim, 3, 12, None))
    p.add(rect(24, 94, 592, 68, "#c8323c" if not earth else "#3a6a3a", trim, 4, 10))
    p.add(rect(24, 94, 592, 20, "#ffffff", None, 0, 10, 0.12))
    # TV set around the picture (40..600, 170..590)
    # frame as four bars so the picture area stays open
    fr = "#3a3f5a" if not earth else "#2a3a2a"
    p.add(rect(22, 160, 596, 12, fr, INK, 3, 4), rect(22, 588, 596, 18, fr, INK, 3, 4),
          rect(22, 160, 20, 446, fr, INK, 3, 4), rect(598, 160, 20, 446, fr, INK, 3, 4))
    p.add(rect(38, 168, 564, 424, "none", trim, 3, 2))
    for x in (60, 90):
        p.add(circ(x, 597, 5, "#6ad06a" if x == 60 else "#c8323c", INK, 1.5))
    p.add(boxes([(470 + i * 10, 594, 6, 6) for i in range(10)], "#6a6f8a"))
    # lower third for the caption (620..740)
    p.add(rect(14, 616, 612, 130, band, trim, 4, 14, None))
    p.add(rect(14, 616, 612, 130, band, None, 0, 14, 0.0))
    p.add(rect(14, 616, 120, 12, "#c8323c", None, 0, 4), rect(506, 734, 120, 12, "#3a6ea5" if not earth else trim, None, 0, 4))
    desk(p, earth, trim)
    return p.svg()


def desk(p, earth, trim):
    """The desk along the bottom, running on into the wings: no ink at its
    sides, so the studio and its wings join without a line."""
    p.add(path("M-4 770H644V964H-4Z", p.grad("desk", [("0", "#2f3556" if not earth else "#1a2a1a"), ("1", "#141833")]), None, 0))
    p.add(rect(-4, 766, 648, 10, trim, INK, 3))


def noise(seed):
    p = Pic()
    r = random.Random(seed)
    p.add(rect(0, 0, W, H, "#8a8a96", None))
    greys = ["#2a2a36", "#5a5a66", "#c8c8d0", "#f0f0f4"]
    for gi, c in enumerate(greys):
        cells = []
        for _ in range(520):
            cells.append((r.randrange(0, W, 8), r.randrange(0, H, 6), r.choice((8, 16, 24)), 6))
        p.add(boxes(cells, c))
    band = r.uniform(60, 340)
    p.add(rect(0, band, W, 26, "#ffffff", None, 0, 0, 0.35), rect(0, band + 26, W, 8, "#000000", None, 0, 0, 0.3))
    p.add(boxes([(0, y, W, 1) for y in range(0, H, 4)], "#000000", 0.18))
    return p.svg()


def thumb():
    p = Pic(64, 48)
    p.add(line(22, 2, 30, 10, INK, 3), line(42, 2, 34, 10, INK, 3))
    p.add(rect(3, 9, 58, 37, "#3a3f5a", INK, 3, 7), rect(8, 13, 40, 29, p.grad("scr", [("0", "#5a9ad0"), ("1", "#2a4a7a")]), INK, 2, 4))
    p.add(path("M10 36l10 -10l8 6l8 -10l10 14v4h-36z", "#6d9a4f", None, 0), circ(20, 20, 3, "#f7e08a", None, 0))
    p.add(circ(54, 20, 3, GOLD, INK, 1), circ(54, 30, 3, RED, INK, 1))
    return p.svg()


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.glob("*.svg"):
        old.unlink()
    files = reports()
    files["NewsStudio"] = studio(False)
    files["NewsStudioEarth"] = studio(True)
    files["NewsStudioWing"] = studio_wing(False)
    files["NewsStudioEarthWing"] = studio_wing(True)
    for i in range(1, 5):
        files[f"NewsNoise{i}"] = noise(i * 17)
    files["NewsThumb"] = thumb()
    total = 0
    for name, text in files.items():
        write_text(str(OUT / f"{name}.svg"), text)
        total += len(text.encode())
    print(f"{len(files)} pictures, {total // 1024} KB in {OUT}")


if __name__ == "__main__":
    main()
