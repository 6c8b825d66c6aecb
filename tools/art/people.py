#!/usr/bin/env python3
"""Draws the 40 human kinds and their zombies as SVG.

Every figure is put together from the same rig (head, torso, arms, legs) and
a few parameterised parts (hair, hat, clothes, decorations, props), so the
160 pictures stay consistent.  Three views are drawn:

  side   walking, facing left (the game mirrors it to face right)  H<N>a, H<N>b
  front  caught, arms up, bitten                                   H<N>c
  back   the zombie seen from behind as the horde marches up       Z<N>

Only the SVG subset our loader renders is used: path, rect, circle,
ellipse, line, polygon, g with transform, fill/stroke/opacity attributes.

Usage: tools/art/people.py [output dir]

Without an argument it writes assets/pictures/people (with its README) and
assets/layouts/Target.json; with one it writes only the pictures there.
"""

import json
import os
import random
import sys

from art import BLOOD, INK, write_json, write_text  # noqa: E402

SKINS = ["#f2c9a0", "#d9a47a", "#a8734f"]
ZSKIN = "#8fbf6a"
ZSHADE = "#6d9a4f"
WHITE = "#f7f5ef"

HUMAN_W, HUMAN_H = 80, 110
ZOMBIE_W, ZOMBIE_H = 90, 110

# Rig, in picture units. The head is big (chibi); feet rest at y 108.
HEAD_Y, HEAD_R = 36, 18
TORSO_TOP, TORSO_BOT = 52, 82
SHOULDER_Y, HIP_Y = 57, 80
LEG_LEN, ARM_LEN = 24, 22


def n(v):
    """Numbers without trailing zeros keep the files small."""
    s = ("%.1f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, n(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def wrapped(tag, a):
    # transforms live on groups only, the one place our loader is sure to honour them
    t = a.pop("transform", None)
    el = "<%s %s/>" % (tag, attrs(a))
    return '<g transform="%s">%s</g>' % (t, el) if t else el


def path(d, fill, **a):
    return wrapped("path", dict(d=d, fill=fill, **a))


def rect(x, y, w, h, fill, rx=0, **a):
    return wrapped("rect", dict(x=x, y=y, width=w, height=h, rx=rx or None, fill=fill, **a))


def circle(cx, cy, r, fill, **a):
    return wrapped("circle", dict(cx=cx, cy=cy, r=r, fill=fill, **a))


def ellipse(cx, cy, rx, ry, fill, **a):
    return wrapped("ellipse", dict(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **a))


def line(x1, y1, x2, y2, **a):
    a.setdefault("fill", "none")
    return wrapped("line", dict(x1=x1, y1=y1, x2=x2, y2=y2, **a))


def poly(pts, fill, **a):
    return wrapped("polygon", dict(points=" ".join("%s,%s" % (n(x), n(y)) for x, y in pts), fill=fill, **a))


def g(content, transform=None, **a):
    if not content:
        return ""
    head = "<g"
    if transform:
        head += ' transform="%s"' % transform
    if a:
        head += " " + attrs(a)
    return head + ">" + "".join(content) + "</g>"


NS = dict(stroke="none")          # flat detail without outline
THIN = dict(stroke_width=1.5)     # finer ink for small details


def darker(c, f=0.75):
    c = c.lstrip("#")
    r, gg, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * f), int(gg * f), int(b * f))


def lighter(c, f=0.35):
    c = c.lstrip("#")
    r, gg, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % tuple(int(v + (255 - v) * f) for v in (r, gg, b))


# ---------------------------------------------------------------- hair
# Drawn around the head centre (0, 0), radius 18. Each style gives the parts
# behind the head and the parts on top of it, per view.

def hair(style, col, view, acc):
    back, front = [], []
    if style in ("none", "bald"):
        return back, front
    cap = {
        "side": "M-17,-4 C-18,-19 -5,-23 5,-21 C16,-19 21,-7 18,8 L13,11 C12,3 9,-3 5,-6 C-1,-9 -9,-9 -17,-4 Z",
        "front": "M-18,3 C-20,-16 -9,-21 0,-21 C9,-21 20,-16 18,3 L15,-5 C11,-10 4,-10 1,-7 C-3,-11 -11,-11 -15,-5 Z",
        "back": "M-19,8 C-21,-16 -9,-21 0,-21 C9,-21 21,-16 19,8 C16,15 6,16 0,13 C-6,16 -16,15 -19,8 Z",
    }
    if style == "oldbald":
        tuft = {"side": [path("M7,-9 C16,-9 21,0 18,9 L14,12 L13,7 L10,8 L9,3 L6,2 Z", col, **THIN)],
                "front": [path("M%d,-7 C%d,-11 %d,-10 %d,-6 L%d,-1 L%d,1 L%d,4 Z" % (19 * s, 17 * s, 12 * s, 11 * s, 14 * s, 12 * s, 19 * s),
                               col, **THIN) for s in (-1, 1)],
                "back": [path("M-19,5 Q0,1 19,5 L17,12 Q0,19 -17,12 Z", col)]}
        return back, tuft[view]
    if style == "spiky":
        cap = {
            "side": "M-17,-4 L-21,-14 L-12,-16 L-12,-25 L-2,-20 L4,-28 L9,-19 L18,-22 L16,-12 L23,-6 L18,8 L13,11 C12,3 9,-3 5,-6 C-1,-9 -9,-9 -17,-4 Z",
            "front": "M-18,3 L-22,-10 L-14,-14 L-13,-25 L-5,-19 L0,-28 L5,-19 L13,-25 L14,-14 L22,-10 L18,3 L15,-5 L8,-9 L3,-5 L-3,-9 L-10,-5 Z",
            "back": "M-19,5 L-23,-8 L-15,-14 L-14,-25 L-5,-19 L0,-28 L5,-19 L14,-25 L15,-14 L23,-8 L19,8 C16,15 6,16 0,13 C-6,16 -16,15 -19,8 Z",
        }
    if style == "mohawk":
        crest = {"side": "M-12,-14 L-19,-27 L-7,-22 L-4,-35 L4,-23 L12,-33 L13,-20 L22,-24 L17,-10 Q2,-20 -12,-14 Z",
                 "front": "M-6,-16 L-8,-33 L-2,-28 L0,-37 L2,-28 L8,-33 L6,-16 Z",
                 "back": "M-6,-16 L-8,-33 L-2,-28 L0,-37 L2,-28 L8,-33 L6,-16 Z"}
        parts = [path(crest[view], col)]
        if view == "back":
            parts.insert(0, path("M-4,-18 L4,-18 L3,12 L-3,12 Z", col, **THIN))
        return back, parts
    if style in ("perm", "curly"):
        rr = 6.5 if style == "perm" else 5
        shape = [path(cap[view], col)]
        if view == "side":
            angs = [190, 215, 240, 265, 290, 315, 340, 5, 30]
        elif view == "front":
            angs = [175, 200, 225, 250, 275, 300, 325, 350, 5]
        else:
            angs = [170, 195, 220, 245, 270, 295, 320, 345, 10, 35, 145]
        import math
        for a in angs:
            ra = math.radians(a)
            shape.append(circle(16 * math.cos(ra), -2 + 16 * math.sin(ra), rr, col))
        if view == "back":
            shape.append(path("M-17,6 Q0,18 17,6 L15,-6 L-15,-6 Z", col, **NS))
        return back, shape
    front.append(path(cap[view], col))
    if style in ("long", "bob", "braidlong"):
        low = 34 if style == "long" else (14 if style == "bob" else 22)
        if view == "side":
            back.append(path("M-4,-14 C14,-19 23,-6 21,8 L22,%d C14,%d 5,%d 1,%d Z" % (low, low + 3, low + 2, low - 3), col))
        elif view == "front":
            back.append(path("M-21,-2 C-22,-21 22,-21 21,-2 L22,%d L12,%d L12,6 L-12,6 L-12,%d L-22,%d Z" % (low, low + 2, low + 2, low), col))
        elif style != "braidlong":
            front[-1] = path("M-20,4 C-21,-16 -9,-21 0,-21 C9,-21 21,-16 20,4 L22,%d C8,%d -8,%d -22,%d Z" % (low, low + 4, low + 4, low), col)
    if style == "ponytail":
        tail = {"side": [path("M12,-10 C28,-12 32,8 26,22 C22,12 16,4 10,0 Z", col)],
                "front": [path("M15,-6 C24,-4 26,10 22,18 C20,10 18,4 14,2 Z", col)],
                "back": []}
        back += tail[view]
        if view == "back":
            front.append(path("M-5,-8 C-9,6 -6,20 0,28 C6,20 9,6 5,-8 Z", col))
            front.append(circle(0, -8, 3.5, acc or darker(col)))
    if style == "twintails":
        if view == "side":
            back.append(path("M8,-14 C30,-14 32,14 26,30 C20,18 14,6 8,0 Z", col))
            front.append(circle(10, -14, 4, acc))
        else:
            for s in (-1, 1):
                back.append(path("M%d,-12 C%d,-12 %d,14 %d,30 C%d,18 %d,6 %d,0 Z" % (
                    14 * s, 30 * s, 33 * s, 27 * s, 20 * s, 16 * s, 14 * s), col))
            for s in (-1, 1):
                front.append(circle(15 * s, -13, 4, acc))
    if style == "buns":
        spots = {"side": [(4, -20), (15, -13)], "front": [(-14, -15), (14, -15)], "back": [(-14, -15), (14, -15)]}
        for x, y in spots[view]:
            back.append(circle(x, y, 7.5, col))
            front.append(line(x - 7, y + 4, x + 7, y - 4, stroke=acc, stroke_width=2))
    if style in ("braid", "braidlong"):
        links = {"side": [(18, 8), (20, 17), (21, 26), (21, 34)], "front": [],
                 "back": [(0, 10), (0, 19), (0, 28), (0, 37)]}
        target = back if view == "side" else front
        for x, y in links[view]:
            target.append(ellipse(x, y, 4.5, 5.5, col))
        if links[view]:
            x, y = links[view][-1]
            target.append(circle(x, y + 5, 2.5, acc or "#d23a4a"))
    if view == "back":
        # the crown's whorl and a few strands say "back of the head"
        hl = lighter(col)
        front.append(path("M-4,-12 Q2,-18 6,-12 Q4,-8 0,-10", "none", stroke=hl, stroke_width=1.5))
        if style in ("long", "bob"):
            low = 30 if style == "long" else 10
            for x in (-11, 0, 11):
                front.append(path("M%d,0 Q%d,%d %d,%d" % (x, x + 2, low // 2, x, low), "none", stroke=hl, stroke_width=1.3))
    return back, front


# ---------------------------------------------------------------- hats
# Same head-centred frame. Returns (behind the head, on top of the head).

def hat(style, c, c2, view):
    b, f = [], []
    side = view == "side"
    if style == "none":
        return b, f
    if style in ("cap", "cricket"):
        f.append(path("M-18,-3 C-19,-23 19,-23 18,-3 Z", c))
        if side:
            f.append(path("M-17,-4 L-32,-1 C-31,-6 -25,-8 -15,-8 Z", c2))
        elif view == "front":
            f.append(path("M-19,-4 Q0,4 19,-4 Q0,-2 -19,-4 Z", c2))
        else:
            f.append(path("M-5,-3 Q0,-10 5,-3 Z", WHITE, **THIN))
        if style == "cricket":
            f.append(circle(-6 if side else 0, -13, 2.5, c2, **NS))
    elif style == "yellowhat":
        f.append(ellipse(-3 if side else 0, -5, 24, 5, c))
        f.append(path("M-17,-5 C-18,-24 18,-24 17,-5 Z", c))
        f.append(path("M-17,-7 Q0,-3 17,-7", "none", stroke=c2, stroke_width=2.5))
    elif style in ("straw", "sunhat"):
        f.append(ellipse(-2 if side else 0, -7, 31, 6, c))
        f.append(path("M-13,-8 C-14,-26 14,-26 13,-8 Z", c))
        f.append(path("M-13,-11 Q0,-8 13,-11 L13,-8 Q0,-5 -13,-8 Z", c2, **THIN))
        if style == "sunhat":
            f.append(circle(10, -10, 4, c2, **THIN))
    elif style == "cowboy":
        f.append(path("M-13,-7 L-15,-24 Q-8,-30 0,-25 Q8,-30 15,-24 L13,-7 Z", c))
        f.append(path("M-13,-11 L13,-11 L13,-7 L-13,-7 Z", c2, **THIN))
        f.append(path("M-32,-15 Q-28,-2 0,-4 Q28,-2 32,-15 Q24,-7 0,-9 Q-24,-7 -32,-15 Z", c))
    elif style in ("police", "schoolcap"):
        f.append(path("M-18,-8 L-21,-19 Q0,-27 21,-19 L18,-8 Z", c))
        f.append(rect(-18, -12, 36, 5, c2, **THIN))
        if side:
            f.append(path("M-17,-7 L-30,-4 Q-27,-10 -16,-10 Z", INK))
            f.append(circle(-9, -17, 3, "#e8c040", **THIN))
        elif view == "front":
            f.append(path("M-17,-7 Q0,1 17,-7 Q0,-4 -17,-7 Z", INK))
            f.append(circle(0, -17, 3, "#e8c040", **THIN))
    elif style == "hardhat":
        f.append(path("M-19,-6 C-20,-27 20,-27 19,-6 Z", c))
        f.append(rect(-26 if side else -22, -8, 48 if side else 44, 5, c, rx=2))
        f.append(line(0, -22, 0, -8, stroke=darker(c), stroke_width=3))
        if view != "back":
            f.append(rect(-5, -19, 10, 6, c2, rx=1, **THIN))
    elif style == "helmet":
        f.append(path("M-22,1 C-23,-27 23,-27 22,1 Q0,-5 -22,1 Z", c))
        for x, y in [(-10, -14), (6, -18), (12, -6), (-4, -6)]:
            f.append(ellipse(x, y, 4, 2.5, c2, **NS))
        if view != "back":
            f.append(path("M-17,0 Q-12,16 0,17 Q12,16 17,0", "none", stroke=INK, stroke_width=1.5))
    elif style == "bowler":
        f.append(ellipse(-1 if side else 0, -10, 21, 4.5, c))
        f.append(path("M-14,-10 C-15,-30 15,-30 14,-10 Z", c))
        f.append(rect(-14, -14, 28, 4, c2, **NS))
    elif style == "nurse":
        f.append(path("M-13,-13 L-11,-24 L11,-24 L13,-13 Q0,-16 -13,-13 Z", c))
        if view != "back":
            f.append(rect(-1.5, -23, 3, 8, c2, **NS))
            f.append(rect(-4, -20.5, 8, 3, c2, **NS))
    elif style == "hachimaki":
        f.append(path("M-18.5,-9 Q0,-14 18.5,-9 L18.5,-3 Q0,-8 -18.5,-3 Z", c))
        f.append(path("M-18.5,-9 Q0,-14 18.5,-9", "none", stroke=c2, stroke_width=2))
        if side:
            f.append(path("M16,-7 L29,-13 L27,-4 Z", c))
            f.append(path("M16,-5 L27,3 L21,5 Z", c))
        elif view == "back":
            f.append(path("M0,-9 L-6,8 L-1,9 Z", c))
            f.append(path("M0,-9 L7,7 L2,9 Z", c))
    elif style == "bearskin":
        f.append(path("M-18,-2 C-23,-18 -17,-34 0,-35 C17,-34 23,-18 18,-2 Z", c))
        for x in (-9, 0, 9):
            f.append(path("M%d,-28 Q%d,-18 %d,-8" % (x, x + 3, x), "none", stroke="#3a3a4a", stroke_width=1.5))
        if view != "back":
            f.append(path("M-16,0 Q-10,18 0,19 Q10,18 16,0", "none", stroke="#e8c040", stroke_width=2))
    elif style == "turban":
        f.append(path("M-20,-1 C-24,-20 -12,-30 0,-30 C12,-30 24,-20 20,-1 Q0,-8 -20,-1 Z", c))
        f.append(path("M-19,-7 Q-2,-24 17,-20", "none", stroke=darker(c), stroke_width=2))
        f.append(path("M-18,-13 Q2,-27 15,-26", "none", stroke=darker(c), stroke_width=2))
        if view != "back":
            f.append(path("M-3,-10 L0,-18 L3,-10 Z", c2, **THIN))
    elif style == "ushanka":
        flaps = [(9, 5)] if side else ([(-18, 4), (18, 4)])
        for x, y in flaps:
            f.append(ellipse(x, y, 6, 10, c2))
        f.append(path("M-17,-10 C-17,-28 17,-28 17,-10 Z", c))
        f.append(rect(-22 if not side else -23, -15, 44 if not side else 42, 10, c2, rx=5))
    elif style == "bush":
        f.append(path("M-15,-9 C-15,-25 15,-25 15,-9 Z", c))
        f.append(path("M-25,-3 L-15,-11 L15,-11 L25,-3 Q0,-7 -25,-3 Z", c))
        f.append(path("M-15,-12 Q0,-9 15,-12", "none", stroke=c2, stroke_width=2.5))
    elif style == "pith":
        f.append(ellipse(-2 if side else 0, -7, 27, 5.5, c))
        f.append(path("M-16,-8 C-17,-33 17,-33 16,-8 Z", c))
        f.append(path("M-16,-12 Q0,-9 16,-12 L16,-8 Q0,-5 -16,-8 Z", c2, **THIN))
        f.append(circle(0, -27, 2.5, c, **THIN))
    elif style == "sailorcap":
        f.append(path("M-14,-12 Q-15,-25 0,-25 Q15,-25 14,-12 Z", c))
        f.append(rect(-18, -15, 36, 6, c, rx=3))
        f.append(line(-16, -12, 16, -12, stroke=c2, stroke_width=1.5))
    elif style == "flatcap":
        f.append(path("M-19,-9 Q-20,-25 0,-25 Q20,-25 19,-9 Z", c))
        f.append(rect(-18, -12, 36, 4, darker(c), **THIN))
        if side:
            f.append(path("M-17,-9 L-29,-6 Q-26,-12 -15,-12 Z", darker(c)))
        elif view == "front":
            f.append(path("M-15,-9 Q0,-3 15,-9 Z", darker(c)))
    elif style == "feathers":
        import math
        cols = [c, c2, "#e83a8a", c2, c]
        for i, a in enumerate(range(-60, 61, 30)):
            ra = math.radians(a)
            x, y = 15 * math.sin(ra), -10 - 15 * math.cos(ra)
            b.append(ellipse(0, 0, 5, 12, cols[i], transform="translate(%s,%s) rotate(%d)" % (n(x), n(y), a)))
        f.append(path("M-18,-7 Q0,-15 18,-7 L18,-2 Q0,-10 -18,-2 Z", c2))
        if view != "back":
            f.append(circle(0, -10, 3.5, "#e83a8a", **THIN))
    elif style == "lifeguard":
        f.append(path("M-18,-3 C-19,-24 19,-24 18,-3 Z", c))
        f.append(path("M0,-3 L0,-21 C10,-21 18,-14 18,-3 Z", c2, **THIN))
        f.append(path("M0,-3 L0,-21 C-10,-21 -18,-14 -18,-3 Z", c2, **THIN) if view == "back" else "")
        if view != "back":
            f.append(path("M-17,-3 Q-10,17 0,17", "none", stroke=INK, stroke_width=1.5))
    elif style == "keffiyeh":
        if view == "back":
            f.append(path("M-21,-4 C-23,-25 23,-25 21,-4 C22,6 24,11 24,17 Q0,22 -24,17 C-24,11 -22,6 -21,-4 Z", c))
            f.append(path("M-8,-18 L-9,19 M8,-18 L9,19", "none", stroke=c2, stroke_width=1.5))
        else:
            off = 6 if side else 0
            b.append(path("M%d,-8 C%d,-24 %d,-24 %d,-8 L%d,24 L%d,24 Z" % (
                -20 + off, -21 + off, 21 + off, 21 + off, 25 + off, -25 + off * 2), c))
            f.append(path("M-20,-3 C-21,-24 21,-24 20,-3 Q0,-12 -20,-3 Z", c))
            f.append(path("M-10,-19 L-12,-7 M0,-21 L0,-10 M10,-19 L12,-7", "none", stroke=c2, stroke_width=1.5))
        f.append(rect(-20, -17, 40, 5, INK, rx=2.5, **NS))
    elif style == "basket":
        f.append(path("M-18,-3 C-19,-23 19,-23 18,-3 Q0,-9 -18,-3 Z", c2))
        for x, col in [(-9, "#f08c1a"), (9, "#e8c020"), (0, "#c8283a")]:
            f.append(circle(x, -30, 5.5, col, **THIN))
        f.append(circle(-3, -33, 4, "#5aa03a", **THIN))
        f.append(path("M-19,-27 L19,-27 L15,-17 L-15,-17 Z", c))
        f.append(path("M-17,-22 L17,-22", "none", stroke=darker(c), stroke_width=1.5))
    else:
        raise ValueError(style)
    return b, f


# ---------------------------------------------------------------- torso

def torso_path(view, build, length, torn=False, flare=0):
    """Outline of the top from neck to hem; length is the hem's y."""
    w = 11 + (4 if build == "fat" else 0)
    cx = 40 if view == "front" else (40 if view == "side" else 45)
    top = TORSO_TOP
    bw = w + 2 + flare + (0 if length <= TORSO_BOT else (length - TORSO_BOT) * 0.22)
    if build == "fat":
        sides = "C%s,%s %s,%s %s,%s" % (n(cx + w + 6), 62, n(cx + w + 6), 76, n(cx + bw), length)
        lsides = "C%s,%s %s,%s %s,%s" % (n(cx - w - 6), 76, n(cx - w - 6), 62, n(cx - w), top + 2)
    else:
        sides = "L%s,%s" % (n(cx + bw), length)
        lsides = "L%s,%s" % (n(cx - w), top + 2)
    if torn:
        rnd = random.Random(length * 7 + int(bw))
        hem = []
        x = cx + bw
        steps = 7
        for i in range(1, steps + 1):
            xx = cx + bw - 2 * bw * i / steps
            yy = length + (rnd.uniform(3, 7) if i % 2 else rnd.uniform(-3, 0))
            hem.append("L%s,%s" % (n(xx), n(yy)))
        hem_s = " ".join(hem)
    else:
        hem_s = "Q%s,%s %s,%s" % (n(cx), n(length + 3), n(cx - bw), length)
    return "M%s,%s Q%s,%s %s,%s %s %s %s Z" % (
        n(cx - w), top + 2, n(cx), top - 3, n(cx + w), top + 2, sides, hem_s, lsides)


# ---------------------------------------------------------------- decorations
# Details on the torso; each knows how it looks in each view. x0 is the
# torso centre, fx the centre of the chest as seen (left of centre in the
# walking view, where the figure faces left).

def decor(kind, args, view, x0, build):
    side, back = view == "side", view == "back"
    fx = x0 - 3 if side else x0
    w = 11 + (4 if build == "fat" else 0)
    out = []
    a = args
    if kind == "v":
        if not back:
            out.append(path("M%s,52 L%s,52 L%s,64 Z" % (n(fx - 5), n(fx + 5), n(fx)), a[0], **THIN))
    elif kind == "tie":
        if not back:
            out.append(path("M%s,53 L%s,53 L%s,65 L%s,68 L%s,65 Z" % (
                n(fx - 1.8), n(fx + 1.8), n(fx + 2.5), n(fx), n(fx - 2.5)), a[0], **THIN))
    elif kind == "lapels":
        if not back:
            out.append(path("M%s,52 L%s,67 M%s,52 L%s,67" % (n(fx - 6), n(fx), n(fx + 6), n(fx)),
                            "none", stroke_width=1.5))
    elif kind == "open":
        # an open jacket: the inner colour shows down the front
        if not back:
            out.append(path("M%s,52 L%s,52 L%s,%d L%s,%d Z" % (n(fx - 5), n(fx + 5), n(fx + 3), a[1],
                                                               n(fx - 3), a[1]), a[0], **THIN))
    elif kind == "buttons":
        if not back:
            for y in range(58, int(a[1]) - 1, 6):
                out.append(circle(fx, y, 1.6, a[0], **NS))
    elif kind == "frogs":
        if not back:
            for y in (58, 64, 70, 76):
                out.append(line(fx - 4, y, fx + 4, y, stroke=a[0], stroke_width=2))
    elif kind == "sailor":
        col, scarf = a
        if side:
            out.append(path("M44,51 L54,52 L53,63 L44,61 Z", col, **THIN))
            out.append(path("M46,54 L51,55 L51,60", "none", stroke=WHITE, stroke_width=1))
            out.append(path("M31,52 L37,60 L43,52", "none", stroke=col, stroke_width=3.5))
            out.append(path("M33,57 L41,57 L37,65 Z", scarf, **THIN))
        elif back:
            out.append(path("M%s,51 L%s,51 L%s,66 L%s,66 Z" % (n(x0 - 11), n(x0 + 11), n(x0 + 11), n(x0 - 11)), col, **THIN))
            out.append(path("M%s,53 L%s,64 L%s,64 L%s,53" % (n(x0 - 9), n(x0 - 9), n(x0 + 9), n(x0 + 9)),
                            "none", stroke=WHITE, stroke_width=1))
        else:
            out.append(path("M%s,52 L%s,63 L%s,52" % (n(x0 - 10), n(x0), n(x0 + 10)), "none", stroke=col, stroke_width=4))
            out.append(path("M%s,61 L%s,61 L%s,68 Z" % (n(x0 - 5), n(x0 + 5), n(x0)), scarf, **THIN))
    elif kind == "spots":
        col, big = a
        rnd = random.Random(len(view) * 13 + len(col))
        for i in range(9 if big else 12):
            x = x0 + rnd.uniform(-w + 2, w - 2)
            y = rnd.uniform(57, 79)
            if big:
                out.append(ellipse(x, y, 2.6, 2, col, **NS))
                out.append(circle(x, y, 0.9, "#f5e6b0", **NS))
            else:
                out.append(circle(x, y, 1.3, col, **NS))
    elif kind == "flowers":
        rnd = random.Random(7 + len(view))
        for i in range(6):
            x = x0 + rnd.uniform(-w + 3, w - 3)
            y = rnd.uniform(58, 78)
            out.append(circle(x, y, 3, a[i % 2], **NS))
            out.append(circle(x, y, 1.2, "#fff6c0", **NS))
    elif kind == "camo":
        rnd = random.Random(3 + len(view))
        for i in range(8):
            x = x0 + rnd.uniform(-w + 2, w - 2)
            y = rnd.uniform(56, 80)
            out.append(ellipse(x, y, rnd.uniform(2.5, 4), rnd.uniform(1.5, 2.5), a[i % 2], **NS))
    elif kind == "hivis":
        col, stripe = a
        if back:
            out.append(path("M%s,53 L%s,53 L%s,81 L%s,81 Z" % (n(x0 - 11), n(x0 + 11), n(x0 + 13), n(x0 - 13)), col, **THIN))
        else:
            for s in (-1, 1):
                xa = fx + s * 3
                xb = x0 + s * (w + (3 if s < 0 or not side else 2))
                out.append(path("M%s,53 L%s,54 L%s,81 L%s,81 Z" % (n(xa), n(x0 + s * w), n(xb), n(xa)), col, **THIN))
        for y in (66, 74):
            out.append(rect(x0 - w - 1, y, 2 * w + 2, 2.5, stripe, **NS))
    elif kind == "vest":
        col = a[0]
        if back:
            out.append(path("M%s,53 L%s,53 L%s,80 L%s,80 Z" % (n(x0 - 11), n(x0 + 11), n(x0 + 12), n(x0 - 12)), col, **THIN))
        else:
            out.append(path("M%s,53 L%s,56 L%s,80 L%s,80 Z" % (n(x0 - w), n(fx - 4), n(fx - 2), n(x0 - w - 1)), col, **THIN))
            out.append(path("M%s,53 L%s,56 L%s,80 L%s,80 Z" % (n(x0 + w), n(fx + 4), n(fx + 2), n(x0 + w + 1)), col, **THIN))
    elif kind == "bib":
        col = a[0]
        if back:
            out.append(path("M%s,53 L%s,72 M%s,53 L%s,72" % (n(x0 - 8), n(x0 + 6), n(x0 + 8), n(x0 - 6)), "none",
                            stroke=col, stroke_width=4))
            out.append(rect(x0 - 12, 72, 24, 10, col, **THIN))
        else:
            out.append(rect(fx - 8, 62, 16, 20, col, rx=1, **THIN))
            out.append(path("M%s,62 L%s,53 M%s,62 L%s,53" % (n(fx - 7), n(fx - 8), n(fx + 7), n(fx + 8)), "none",
                            stroke=col, stroke_width=3))
            out.append(rect(fx - 4, 66, 8, 5, darker(col), **NS))
    elif kind == "sash":
        col = a[0]
        if back:
            out.append(path("M%s,52 L%s,52 L%s,82 L%s,82 Z" % (n(x0 + 4), n(x0 + 11), n(x0 - 6), n(x0 - 13)), col, **THIN))
        else:
            out.append(path("M%s,52 L%s,52 L%s,82 L%s,82 Z" % (n(x0 - 11), n(x0 - 4), n(x0 + 13), n(x0 + 6)), col, **THIN))
    elif kind == "belt":
        out.append(rect(x0 - w - 1, 76, 2 * w + 2, 4.5, a[0], **THIN))
        if len(a) > 1 and not back:
            out.append(rect(fx - 3, 75.5, 6, 5.5, a[1], **THIN))
    elif kind == "crossbelt":
        out.append(path("M%s,53 L%s,79" % (n(x0 - 9), n(x0 + 10)) if not back else
                        "M%s,53 L%s,79" % (n(x0 + 9), n(x0 - 10)), "none", stroke=a[0], stroke_width=3.5))
    elif kind == "badge":
        if not back:
            out.append(poly([(fx + 6, 58), (fx + 8, 61), (fx + 6, 64), (fx + 4, 61)], a[0], **THIN))
    elif kind == "pockets":
        if not back:
            for s in (-1, 1):
                out.append(rect(fx + s * 6 - 3, 59, 6, 5, a[0], **THIN))
    elif kind == "stethoscope":
        if not back:
            out.append(path("M%s,52 Q%s,66 %s,64 Q%s,66 %s,52" % (n(fx - 7), n(fx - 7), n(fx), n(fx + 7), n(fx + 7)),
                            "none", stroke="#4a4a5a", stroke_width=1.8))
            out.append(circle(fx, 65, 2.5, "#c8c8d0", **THIN))
    elif kind == "camera":
        if not back:
            out.append(path("M%s,53 L%s,66 L%s,53" % (n(fx - 8), n(fx), n(fx + 8)), "none", stroke=INK, stroke_width=1.5))
            out.append(rect(fx - 6, 63, 12, 8, "#3a3a48", rx=1.5, **THIN))
            out.append(circle(fx - 1, 67, 2.6, "#8ab0d8", **THIN))
        else:
            out.append(path("M%s,53 L%s,53" % (n(x0 - 8), n(x0 + 8)), "none", stroke=INK, stroke_width=1.5))
    elif kind in ("scarf", "bandana", "towel"):
        col = a[0]
        out.append(path("M%s,50 Q%s,57 %s,50 L%s,55 Q%s,62 %s,55 Z" % (
            n(x0 - 11), n(x0), n(x0 + 11), n(x0 + 11), n(x0), n(x0 - 11)), col, **THIN))
        if kind == "scarf":
            tail_x = x0 + 6 if not side else x0 + 5
            out.append(rect(tail_x - 3, 56, 6, 14, col, rx=1, **THIN))
        elif kind == "bandana":
            if not back:
                out.append(path("M%s,56 L%s,56 L%s,65 Z" % (n(fx - 6), n(fx + 6), n(fx)), col, **THIN))
            else:
                out.append(path("M%s,53 L%s,60 L%s,59 Z" % (n(x0), n(x0 - 4), n(x0 + 3)), col, **THIN))
        else:
            if not back:
                for s in (-1, 1):
                    out.append(rect(fx + s * 5 - 2.5, 56, 5, 12, col, rx=1, **THIN))
    elif kind == "ribbon":
        if not back:
            out.append(path("M%s,54 L%s,51 L%s,57 Z M%s,54 L%s,51 L%s,57 Z" % (
                n(fx), n(fx - 6), n(fx - 6), n(fx), n(fx + 6), n(fx + 6)), a[0], **THIN))
            out.append(circle(fx, 54, 1.8, a[0], **THIN))
    elif kind == "frill":
        col = a[0]
        y = a[1]
        for i in range(-3, 4):
            out.append(circle(x0 + i * 4.2, y, 2.6, col, **THIN))
    elif kind == "bra":
        col = a[0]
        out.append(path("M%s,60 Q%s,57 %s,60 L%s,66 Q%s,69 %s,66 Z" % (
            n(x0 - w), n(x0), n(x0 + w), n(x0 + w), n(x0), n(x0 - w)), col, **THIN))
        if not back:
            out.append(circle(fx, 63, 2, "#e83a8a", **THIN))
    elif kind == "drape":
        col, border = a
        if back:
            out.append(path("M%s,51 L%s,51 L%s,86 L%s,86 Z" % (n(x0 + 2), n(x0 + 11), n(x0 + 8), n(x0 - 6)), col, **THIN))
            out.append(line(x0 - 6, 86, x0 + 2, 51, stroke=border, stroke_width=2))
        else:
            out.append(path("M%s,51 L%s,51 L%s,82 L%s,82 Z" % (n(x0 + 3), n(x0 + 11), n(x0 - 4), n(x0 - 13)), col, **THIN))
            out.append(line(x0 - 13, 82, x0 + 3, 51, stroke=border, stroke_width=2))
    elif kind == "dupatta":
        col = a[0]
        if back:
            out.append(path("M%s,51 Q%s,62 %s,51 L%s,57 Q%s,70 %s,57 Z" % (
                n(x0 - 12), n(x0), n(x0 + 12), n(x0 + 12), n(x0), n(x0 - 12)), col, **THIN))
        else:
            out.append(path("M%s,51 Q%s,64 %s,51 L%s,58 Q%s,72 %s,58 Z" % (
                n(x0 - 12), n(fx), n(x0 + 12), n(x0 + 12), n(fx), n(x0 - 12)), col, **THIN))
    elif kind == "necklace":
        if not back:
            for i in range(-2, 3):
                out.append(circle(fx + i * 2.8, 56 + abs(i) * -0.8 + 2, 1.4, a[0], **NS))
    elif kind == "studs":
        if not back:
            for y in (56, 61, 66, 71):
                out.append(circle(fx - 6, y, 1.1, "#d8d8e0", **NS))
                out.append(circle(fx + 6, y, 1.1, "#d8d8e0", **NS))
        else:
            for x, y in [(-6, 58), (0, 56), (6, 58), (-3, 63), (3, 63)]:
                out.append(circle(x0 + x, y, 1.3, "#d8d8e0", **NS))
    elif kind == "trim":
        col = a[0]
        if not back:
            out.append(path("M%s,52 Q%s,56 %s,52" % (n(fx - 6), n(fx), n(fx + 6)), "none", stroke=col, stroke_width=2.5))
            out.append(path("M%s,55 Q%s,60 %s,66" % (n(fx + 1), n(fx + 7), n(x0 + w - 1)), "none", stroke=col, stroke_width=2))
        else:
            out.append(path("M%s,52 Q%s,55 %s,52" % (n(x0 - 6), n(x0), n(x0 + 6)), "none", stroke=col, stroke_width=2.5))
    elif kind == "collar":
        col = a[0]
        if not back:
            out.append(path("M%s,52 L%s,58 L%s,53 L%s,58 L%s,52" % (n(fx - 7), n(fx - 4), n(fx), n(fx + 4), n(fx + 7)),
                            col, **THIN))
        else:
            out.append(path("M%s,51 Q%s,56 %s,51 L%s,54 Q%s,58 %s,54 Z" % (
                n(x0 - 8), n(x0), n(x0 + 8), n(x0 + 8), n(x0), n(x0 - 8)), col, **THIN))
    elif kind == "vstripe":
        if not back:
            for i, col in enumerate(a):
                out.append(path("M%s,%s L%s,%s L%s,%s" % (n(fx - 7 + i), 52, n(fx), 61 - i * 2.5, n(fx + 7 - i), 52),
                                "none", stroke=col, stroke_width=1.8))
        for i, col in enumerate(a):
            out.append(line(x0 - w, 78 - i * 2.5, x0 + w, 78 - i * 2.5, stroke=col, stroke_width=1.6))
    elif kind == "number":
        if back:
            # a shirt number drawn as two bars keeps the back of the jersey readable
            out.append(rect(x0 - 6, 58, 4, 14, a[0], **NS))
            out.append(rect(x0 + 1, 58, 4, 14, a[0], **NS))
        else:
            out.append(rect(fx + 3, 58, 4, 5, a[0], **NS))
    elif kind == "hemline":
        out.append(line(x0 - w - 2, a[1], x0 + w + 2, a[1], stroke=a[0], stroke_width=2))
    else:
        raise ValueError(kind)
    return out


# ---------------------------------------------------------------- props
# Held in the near hand; coordinates from the hand centre, arm hanging down.

def prop_in_hand(kind, view):
    p = []
    if kind == "briefcase":
        p.append(path("M-4,1 L-4,-2 L4,-2 L4,1", "none", stroke_width=2))
        p.append(rect(-10, 1, 20, 14, "#6b4a2b", rx=2))
        p.append(line(-10, 6, 10, 6, stroke="#4a321c", stroke_width=1.5))
    elif kind == "schoolbag":
        p.append(rect(-10, 0, 20, 13, "#2e2e3a", rx=2))
        p.append(rect(-3, 4, 6, 3, "#c8a040", **NS))
    elif kind == "shopbag":
        p.append(line(-3, -14, -8, 4, stroke="#5aa03a", stroke_width=4))
        p.append(path("M-5,-10 L-9,-16 L-4,-14 Z", "#3a8a2a", **THIN))
        p.append(path("M-11,2 L11,2 L9,18 L-9,18 Z", "#f2f2ea"))
        p.append(path("M-4,2 Q0,-4 4,2", "none", stroke_width=2))
    elif kind == "fish":
        p.append(path("M-2,0 C-12,2 -14,12 -2,20 C-2,16 2,14 4,18 C4,10 6,4 -2,0 Z", "#6fa0c8",
                      transform="rotate(-10)"))
        p.append(circle(-4, 6, 1.2, INK, **NS))
    elif kind == "lasso":
        p.append(ellipse(-2, 12, 8, 10, "none", stroke="#d9b36a", stroke_width=3))
        p.append(ellipse(-2, 12, 8, 10, "none", stroke=INK, stroke_width=0.8))
    elif kind == "clipboard":
        p.append(rect(-9, -4, 14, 18, "#b88a50", rx=1.5))
        p.append(rect(-7, -1, 10, 13, WHITE, **NS))
        p.append(line(-5, 3, 1, 3, stroke=INK, stroke_width=1))
        p.append(line(-5, 7, 1, 7, stroke=INK, stroke_width=1))
    elif kind == "firstaid":
        p.append(rect(-9, 1, 18, 13, WHITE, rx=2))
        p.append(rect(-1.5, 3, 3, 9, BLOOD, **NS))
        p.append(rect(-5, 6, 10, 3, BLOOD, **NS))
    elif kind == "mic":
        p.append(rect(-2, -10, 4, 10, "#3a3a48", rx=1.5, transform="rotate(-25)"))
        p.append(circle(3.8, -11, 4, "#d8d8e0", transform="rotate(-25)"))
    elif kind == "floatring":
        p.append(circle(-3, 10, 11, "#ff6a8a"))
        p.append(circle(-3, 10, 4.5, "#bfe6f5"))
        for a in (0, 90, 180, 270):
            p.append(rect(-5.5, -1, 5, 6, WHITE, **NS, transform="rotate(%d,-3,10)" % a))
    elif kind == "bowl":
        p.append(path("M-9,0 L9,0 Q8,10 0,10 Q-8,10 -9,0 Z", "#3a2a1e"))
    elif kind == "rifle":
        p.append(rect(-2, -22, 4.5, 38, "#3a3a30", rx=1.5, transform="rotate(20)"))
        p.append(rect(-3, 8, 6, 10, "#6b4a2b", rx=1.5, transform="rotate(20)"))
    elif kind == "map":
        p.append(path("M-11,-2 L-3,0 L3,-2 L11,0 L11,12 L3,10 L-3,12 L-11,10 Z", "#f5e6b0", **THIN))
        p.append(line(-3, 0, -3, 12, stroke=INK, stroke_width=1))
        p.append(line(3, -2, 3, 10, stroke=INK, stroke_width=1))
        p.append(path("M-8,4 L-5,6 L0,3 L6,7", "none", stroke=BLOOD, stroke_width=1))
    elif kind == "bat":
        p.append(rect(-3, -4, 6, 28, "#e0c080", rx=2.5, transform="rotate(15)"))
        p.append(rect(-1.5, -8, 3, 8, "#3a3a48", rx=1, transform="rotate(15)"))
    elif kind == "kettle":
        p.append(path("M-7,4 Q-9,16 0,16 Q9,16 7,4 Z", "#c0c0c8"))
        p.append(path("M-7,8 L-14,4", "none", stroke_width=2.5))
        p.append(path("M-4,4 Q0,-2 4,4", "none", stroke_width=2))
    elif kind == "fan":
        p.append(path("M0,2 L-14,-8 A17,17 0 0 1 5,-14 Z", "#e83a4a", transform="rotate(-10)"))
        p.append(path("M0,2 L-7,-11 M0,2 L-1,-14", "none", stroke="#f5c040", stroke_width=1))
    elif kind == "ball":
        p.append(circle(-2, 10, 8, WHITE))
        p.append(poly([(-2, 7), (1, 9.5), (0, 13), (-4, 13), (-5, 9.5)], INK, **NS))
    elif kind == "magnifier":
        p.append(line(0, 0, 0, 10, stroke="#6b4a2b", stroke_width=3.5, transform="rotate(-30)"))
        p.append(circle(0, 16, 7, "#bfe6f5", transform="rotate(-30)"))
    elif kind == "umbrella":
        p.append(path("M-2,-30 L2,-30 L3,-4 L0,2 L-3,-4 Z", "#2a2a36"))
        p.append(path("M0,2 L0,8 Q0,12 -4,12", "none", stroke="#6b4a2b", stroke_width=2.5))
    elif kind == "cane":
        p.append(path("M-4,2 Q0,-3 3,2 L3,26", "none", stroke="#8a5a2b", stroke_width=4))
        p.append(path("M-4,2 Q0,-3 3,2 L3,26", "none", stroke=INK, stroke_width=0.8))
    elif kind == "hoe":
        p.append(line(0, -24, 0, 18, stroke="#a87a48", stroke_width=3.5))
        p.append(path("M-1,-24 L-12,-21 L-11,-17 L-1,-19 Z", "#9aa0a8", **THIN))
    elif kind == "shovel":
        p.append(line(0, -12, 0, 16, stroke="#a87a48", stroke_width=3.5))
        p.append(path("M-5,16 L5,16 L5,24 L0,29 L-5,24 Z", "#9aa0a8", **THIN))
    elif kind == "trekpole":
        p.append(line(0, -4, -2, 27, stroke="#3a3a48", stroke_width=2.5))
    elif kind == "baton":
        p.append(rect(-2, -2, 4, 18, INK, rx=1.5, **NS, transform="rotate(10)"))
    elif kind == "bag":
        p.append(path("M-7,2 L7,2 L9,16 L-9,16 Z", "#c8b07a"))
        p.append(path("M-4,2 Q0,-4 4,2", "none", stroke_width=2))
    elif kind == "files":
        p.append(rect(-8, -8, 13, 17, "#f2a8c0", rx=1, transform="rotate(-8)"))
        p.append(rect(-6, -6, 13, 17, WHITE, rx=1, transform="rotate(-8)"))
    elif kind in ("none", "backpack", "randoseru", "bigpack", "surfboard"):
        pass
    else:
        raise ValueError(kind)
    return p


def pack_shape(kind, view, x0):
    """Things worn on the back: seen beside the torso when walking, whole from behind."""
    col = {"backpack": "#3f6f9f", "randoseru": "#c8283a", "bigpack": "#e07a2a"}[kind]
    big = kind == "bigpack"
    out = []
    if view == "side":
        if kind == "randoseru":
            out.append(rect(43, 53, 16, 22, col, rx=4))
        else:
            if big:
                out.append(rect(46, 42, 18, 40, col, rx=4))
                out.append(rect(58, 58, 7, 14, darker(col), rx=2, **THIN))
                out.append(ellipse(56, 41, 10, 5, "#6a9a4a"))
            else:
                out.append(rect(45, 50, 15, 28, col, rx=4))
                out.append(rect(55, 62, 6, 11, darker(col), rx=2, **THIN))
    elif view == "back":
        if kind == "randoseru":
            out.append(rect(x0 - 12, 54, 24, 24, col, rx=5))
            out.append(path("M%s,54 L%s,66 Q%s,70 %s,66 L%s,54" % (n(x0 - 12), n(x0 - 12), n(x0), n(x0 + 12), n(x0 + 12)),
                            darker(col), **THIN))
            out.append(rect(x0 - 2, 64, 4, 4, "#e8c040", **THIN))
        else:
            top = 44 if big else 53
            out.append(rect(x0 - 12, top, 24, 30 if not big else 38, col, rx=5))
            out.append(rect(x0 - 8, top + 16, 16, 10 if not big else 14, darker(col), rx=2, **THIN))
            if big:
                out.append(ellipse(x0, top - 2, 13, 5, "#6a9a4a"))
    return out


def straps(kind, view):
    if view != "side" or kind not in ("backpack", "randoseru", "bigpack"):
        return []
    return [path("M44,53 Q38,60 41,75", "none", stroke="#2a2a36", stroke_width=2.5)]


# ---------------------------------------------------------------- characters
# Fields: skin (0-2), hair, hair colour, hat, hat colours, top colour,
# sleeve (long/short/none), top length (hem y), decorations, bottom (pants,
# shorts, skirt, long) and its colour, legs (socks colour), shoes
# (shoe, boots, sandal, bare) and colour, prop, build (adult, child, fat,
# old), face extras.

def kind(who, **k):
    base = dict(who=who, skin=0, hair="short", hair_col="#2a2a35", acc="#e85a8a", hat="none", hat_c="#222", hat_c2="#444",
                top="#888", sleeve="long", length=TORSO_BOT, flare=0, decor=[], bottom="pants", bottom_c="#444",
                socks=None, shoes="shoe", shoe_c="#3a2a20", prop="none", build="adult", face=[])
    base.update(k)
    return base


KINDS = [
    None,
    kind("Salaryman: navy suit, red tie, briefcase", top="#2f3b5c", decor=[("v", [WHITE]), ("tie", ["#c8323c"]), ("lapels", [])],
         bottom_c="#2f3b5c", shoe_c="#3a2a20", prop="briefcase"),
    kind("Schoolgirl in a sailor uniform with a school bag", hair="long", hair_col="#1f1f2a", top=WHITE,
         decor=[("sailor", ["#23305a", "#d23a4a"])], bottom="skirt", bottom_c="#23305a", socks=WHITE,
         shoe_c="#5a3a22", prop="schoolbag"),
    kind("Grandpa: cardigan, grey tufts, glasses, cane", skin=1, hair="oldbald", hair_col="#dcdcdc", top="#c9a77c",
         decor=[("collar", [WHITE]), ("buttons", ["#6b4a2b", 80])], bottom_c="#6e6a60", shoe_c="#4a3a2a",
         prop="cane", build="old", face=["glasses", "moustache_grey"]),
    kind("Schoolchild: yellow safety hat, red randoseru, shorts", hair="short", hair_col="#2a2020", hat="yellowhat",
         hat_c="#f5d22e", hat_c2="#e8a020", top=WHITE, sleeve="short", decor=[("collar", [WHITE])], bottom="shorts",
         bottom_c="#2b4a8a", socks=WHITE, shoe_c="#e24a3a", prop="randoseru", build="child"),
    kind("Farmer: straw hat, neck towel, blue work clothes, hoe", skin=1, hair="short", hat="straw", hat_c="#e8c66a",
         hat_c2="#c8323c", top="#5d7ea8", decor=[("towel", [WHITE])], bottom_c="#3f5a80", shoes="boots", shoe_c="#2a2a30",
         prop="hoe"),
    kind("Cowboy: brown hat, vest, neckerchief, jeans, lasso", skin=1, hair="short", hair_col="#6a4020", hat="cowboy",
         hat_c="#8a5a2e", hat_c2="#4a2e16", top="#c8443a", decor=[("vest", ["#6b4423"]), ("bandana", ["#e0b030"]),
                                                                    ("belt", ["#4a2e16", "#e8c040"])],
         bottom_c="#3a5a9a", shoes="boots", shoe_c="#6b3e1f", prop="lasso"),
    kind("Mountain hiker: bucket hat, red jacket, backpack, trekking pole", hair="short", hair_col="#4a3020", hat="bush",
         hat_c="#4f7a3a", hat_c2="#2f4a22", top="#e2572f", decor=[("pockets", ["#c8401f"])], bottom_c="#5a5048",
         shoes="boots", shoe_c="#5a3a22", prop="trekpole", face=["pack:backpack"]),
    kind("Osaka auntie: purple perm, leopard print, shopping bag with leek", hair="perm", hair_col="#8a4fa8", top="#e8b040",
         decor=[("spots", ["#5a3a1a", True]), ("necklace", ["#f5f0d0"])], bottom_c="#4a3a5a", shoe_c="#2a2a30",
         prop="shopbag", build="fat", face=["lipstick"]),
    kind("Fisherman: headband, yellow oilskin overalls, fish", skin=2, hair="short", hair_col="#1f1f2a", hat="hachimaki",
         hat_c=WHITE, hat_c2="#3a6ab0", top="#3a4a6a", decor=[("bib", ["#f0c230"])], bottom_c="#f0c230", shoes="boots",
         shoe_c="#2a2a30", prop="fish"),
    kind("Schoolboy in a black gakuran and cap", hair="short", hair_col="#1f1f2a", hat="schoolcap", hat_c="#1e1e28",
         hat_c2="#2e2e3a", top="#1e1e28", decor=[("buttons", ["#e8c040", 80]), ("hemline", ["#3a3a48", 53])],
         bottom_c="#1e1e28", shoe_c="#2a2a2a", prop="schoolbag"),
    kind("Office lady: brown bob, blue vest and skirt, files", hair="bob", hair_col="#6a4028", top=WHITE,
         decor=[("vest", ["#3a5fa0"]), ("ribbon", ["#d23a4a"])], bottom="skirt", bottom_c="#3a5fa0", socks=None,
         shoe_c="#202028", prop="files"),
    kind("Police officer: peaked cap, light blue shirt, baton", skin=1, hair="short", hat="police", hat_c="#23305a",
         hat_c2="#2e2e3a", top="#8fb3e0", decor=[("pockets", ["#7fa3d0"]), ("badge", ["#e8c040"]),
                                                  ("belt", ["#2a2a30", "#c0c0c8"])],
         bottom_c="#23305a", shoe_c="#202028", prop="baton"),
    kind("Construction worker: hard hat, hi-vis vest, shovel", skin=1, hair="short", hat="hardhat", hat_c="#f5c400",
         hat_c2="#2a8a4a", top="#6a7a8a", sleeve="short", decor=[("hivis", ["#ff7a1a", "#f0f0f0"])], bottom_c="#7a7a5a",
         shoes="boots", shoe_c="#3a3a3a", prop="shovel"),
    kind("Tourist in an aloha shirt with sunglasses and camera", hair="short", hair_col="#5a3a20", top="#2aa8a0",
         sleeve="short", decor=[("flowers", ["#ff6a8a", "#ffef6a"]), ("camera", [])], bottom="shorts",
         bottom_c="#d8c89a", shoes="sandal", shoe_c="#6b4a2b", build="fat", face=["sunglasses"]),
    kind("Doctor: white coat, stethoscope, glasses, clipboard", hair="short", hair_col="#3a2a20", top=WHITE, length=94,
         decor=[("open", ["#8fb3e0", 70]), ("tie", ["#3a5a9a"]), ("stethoscope", []), ("pockets", [WHITE])],
         bottom_c="#50505a", shoe_c="#2a2a30", prop="clipboard", face=["glasses"]),
    kind("Nurse: pink uniform, white cap, first-aid box", hair="bob", hair_col="#7a4a2a", hat="nurse", hat_c=WHITE,
         hat_c2=BLOOD, top="#f4a8c0", sleeve="short", decor=[("collar", [WHITE]), ("buttons", [WHITE, 78])], bottom="skirt",
         bottom_c="#f4a8c0", socks=WHITE, shoe_c=WHITE, prop="firstaid"),
    kind("British gentleman: bowler hat, grey suit, moustache, umbrella", hair="short", hair_col="#8a6a40", hat="bowler",
         hat_c="#1e1e28", hat_c2="#4a4a58", top="#6a6a74", decor=[("v", [WHITE]), ("tie", ["#3a3a8a"]), ("lapels", [])],
         bottom_c="#55555e", shoe_c="#1e1e28", prop="umbrella", face=["moustache"]),
    kind("Idol singer: twin tails, pink frilly dress, microphone", hair="twintails", hair_col="#3a2a2a", acc="#ff5aa0",
         top="#ff7ab0", sleeve="short", decor=[("ribbon", [WHITE]), ("frill", [WHITE, 80])], bottom="skirt",
         bottom_c="#ff7ab0", socks=WHITE, shoes="boots", shoe_c=WHITE, prop="mic", face=["blush"]),
    kind("Beach girl: ponytail, hibiscus, pink tank top, swim ring", skin=2, hair="ponytail", hair_col="#3a2418",
         acc="#e8303a", top="#ff8ab0", sleeve="none", decor=[], bottom="shorts", bottom_c="#ffffff", shoes="sandal",
         shoe_c="#3ab0e0", prop="floatring", face=["flower"]),
    kind("Russian in a fur ushanka, long grey coat and red scarf", hair="short", hair_col="#6a4a2a", hat="ushanka",
         hat_c="#5a3e26", hat_c2="#8a6a4a", top="#4a5058", length=94, decor=[("buttons", ["#1e1e28", 90]), ("scarf", ["#b83030"])],
         bottom_c="#2e2e36", shoes="boots", shoe_c="#1e1e28", face=["beard_brown"]),
    kind("Buddhist monk: shaved head, saffron robe, alms bowl", skin=1, hair="bald", top="#f08c1a", sleeve="short",
         length=102, decor=[("sash", ["#c8641a"])], bottom="long", bottom_c="#f08c1a", shoes="sandal", shoe_c="#6b4a2b",
         prop="bowl"),
    kind("Soldier: helmet, camouflage, rifle", skin=1, hair="short", hat="helmet", hat_c="#5a6b3a", hat_c2="#3f4d28",
         top="#6b7a45", decor=[("camo", ["#4a5530", "#8a8a5a"]), ("belt", ["#3a3a2a"])], bottom_c="#5f6e3c",
         shoes="boots", shoe_c="#2a2a22", prop="rifle"),
    kind("Kung fu master: red tang suit, queue braid", hair="braid", hair_col="#1f1f2a", acc="#c8283a", top="#c8283a",
         decor=[("frogs", ["#f5c040"]), ("collar", ["#c8283a"])], bottom_c="#1e1e28", shoe_c="#1e1e28"),
    kind("Woman in a magenta sari with a gold border", skin=2, hair="braidlong", hair_col="#1f1f2a", acc="#f5c040",
         top="#f5b020", sleeve="short", length=103, decor=[("drape", ["#e03a8a", "#f5c040"]), ("necklace", ["#f5c040"])],
         bottom="long", bottom_c="#e03a8a", shoes="sandal", shoe_c="#c8a040", face=["bindi"]),
    kind("Backpacker: blond, green T-shirt, huge pack, map", hair="short", hair_col="#f0d060", top="#3aa05a",
         sleeve="short", bottom="shorts", bottom_c="#c8b07a", socks="#e8e0d0", shoes="boots", shoe_c="#6b4a2b", prop="map",
         face=["pack:bigpack"]),
    kind("Royal guard: bearskin hat, red tunic, white belt", hair="short", hat="bearskin", hat_c="#1a1a22",
         top="#d0202a", decor=[("buttons", ["#f5c040", 80]), ("belt", [WHITE]), ("crossbelt", [WHITE])],
         bottom_c="#1e1e28", shoe_c="#101018", prop="none"),
    kind("Man in a blue turban and white kurta, full beard", skin=2, hair="none", hat="turban", hat_c="#2f6fd0",
         hat_c2="#f5c040", top="#f2efe6", length=94, decor=[("buttons", ["#c8b07a", 70])], bottom_c="#f2efe6",
         shoes="sandal", shoe_c="#6b4a2b", face=["beard_black"]),
    kind("Cricketer: navy cap, cream sweater, white trousers, bat", skin=1, hair="short", hat="cricket", hat_c="#23305a",
         hat_c2="#23305a", top="#f6f2e4", decor=[("vstripe", ["#23305a", "#c8323c"])], bottom_c="#f6f2e4", shoe_c=WHITE,
         prop="bat"),
    kind("Chai seller: moustache, white vest, green checked lungi, kettle", skin=2, hair="short", hair_col="#1f1f2a",
         top="#eeeeea", sleeve="none", decor=[], bottom="long", bottom_c="#4a8a4a", shoes="sandal", shoe_c="#6b4a2b",
         prop="kettle", face=["moustache"]),
    kind("Girl in a green salwar kameez with a pink dupatta", skin=2, hair="braidlong", hair_col="#1f1f2a", acc="#f5c040",
         top="#2fae6a", length=92, decor=[("dupatta", ["#f08ac0"]), ("trim", ["#f5d040"])], bottom_c="#f2d040",
         shoes="sandal", shoe_c="#c8a040", face=["bindi"]),
    kind("Navy sailor: white cap and uniform, blue collar", hair="short", hair_col="#6a4020", hat="sailorcap",
         hat_c=WHITE, hat_c2="#23305a", top=WHITE, decor=[("sailor", ["#23305a", "#1e1e28"])], bottom_c=WHITE,
         shoe_c="#101018"),
    kind("Woman in a red qipao with hair buns and a fan", hair="buns", hair_col="#1f1f2a", acc="#f5c040", top="#d02a3a",
         sleeve="short", length=101, decor=[("trim", ["#f5c040"])], bottom="long", bottom_c="#d02a3a", shoe_c="#1e1e28",
         prop="fan"),
    kind("Factory worker: blue cap and blue work suit, cloth bag", hair="short", hat="flatcap", hat_c="#3a5a8a",
         top="#3a5a8a", decor=[("pockets", ["#2f4a75"]), ("buttons", ["#1e1e28", 80])], bottom_c="#3a5a8a",
         shoe_c="#1e1e28", prop="bag"),
    kind("Samba dancer: feather headdress, gold costume", skin=2, hair="bob", hair_col="#2a1a14", hat="feathers",
         hat_c="#2ab04a", hat_c2="#f5c020", top="SKIN", sleeve="none", decor=[("bra", ["#f5c020"]), ("frill", ["#2ab04a", 80])],
         bottom="skirt", bottom_c="#f5c020", shoes="boots", shoe_c="#f5c020"),
    kind("Football player: yellow and green jersey, blue shorts, ball", skin=2, hair="curly", hair_col="#1f1f2a",
         top="#f5d020", sleeve="short", decor=[("collar", ["#2a9a4a"]), ("number", ["#2a9a4a"])], bottom="shorts",
         bottom_c="#2a5ab0", socks=WHITE, shoe_c="#1e1e28", prop="ball"),
    kind("Punk: magenta mohawk, studded leather jacket, ripped jeans", hair="mohawk", hair_col="#d8208a", top="#262630",
         decor=[("open", ["#c8283a", 80]), ("studs", [])], bottom_c="#3a4a7a", shoes="boots", shoe_c="#101018",
         face=["earring"]),
    kind("Lifeguard: red and yellow cap, surfboard", skin=1, hair="short", hair_col="#c89050", hat="lifeguard",
         hat_c="#d8302a", hat_c2="#f5d020", top="#f5d020", sleeve="none", decor=[], bottom="shorts", bottom_c="#d8302a",
         shoes="bare", prop="surfboard"),
    kind("Archaeologist: pith helmet, khaki shirt, magnifying glass", hair="short", hair_col="#8a5a30", hat="pith",
         hat_c="#e0d0a0", hat_c2="#8a6a40", top="#c8b07a", sleeve="short", decor=[("pockets", ["#b89a60"]), ("bandana", ["#c8323c"])],
         bottom_c="#8a7a55", shoes="boots", shoe_c="#6b4a2b", prop="magnifier", face=["moustache"]),
    kind("Man in a long light-blue galabeya and white keffiyeh", skin=2, hair="none", hat="keffiyeh", hat_c=WHITE,
         hat_c2="#c8323c", top="#a8c8e0", length=103, decor=[("buttons", ["#6a8aa0", 70])], bottom="long", bottom_c="#a8c8e0",
         shoes="sandal", shoe_c="#6b4a2b", face=["beard_black"]),
    kind("Market woman: fruit basket on her head, teal top, orange skirt", skin=2, hair="none", hat="basket",
         hat_c="#b07a3a", hat_c2="#e05a2a", top="#2ab0a0", sleeve="short", decor=[("necklace", ["#f5c040"])],
         bottom="long", bottom_c="#f0a020", shoes="sandal", shoe_c="#6b4a2b"),
]

assert len(KINDS) == 41


# ---------------------------------------------------------------- the rig

def limb(x, y, length, width, angle, fill, parts_after=(), lower=None):
    """A limb hanging from (x, y), turned by angle (positive swings the end to the left)."""
    body = [rect(x - width / 2, y - 3, width, length + 3, fill, rx=width / 2)]
    if lower:
        col, start = lower
        body.append(rect(x - width / 2, y + start, width, length - start, col, rx=width / 2))
    return g(body + list(parts_after), "rotate(%s,%s,%s)" % (n(angle), n(x), n(y)))


def leg(ch, x, angle, view, skin, zombie=False, torn=False):
    bottom = ch["bottom"]
    pants_c = ch["bottom_c"]
    parts = []
    y = HIP_Y
    foot_dx = -2.5 if view == "side" else 0
    if bottom == "pants":
        col, lower = pants_c, None
        if torn:
            lower = (skin, 15)
    elif bottom == "shorts":
        col, lower = pants_c, (skin, 8)
    else:
        col, lower = skin, None
    if ch["socks"] and bottom != "pants":
        lower2 = (ch["socks"], 15)
    else:
        lower2 = None
    body = [rect(x - 4.5, y - 3, 9, LEG_LEN + 3, col, rx=4.5)]
    if lower:
        body.append(rect(x - 4.5, y + lower[1], 9, LEG_LEN - lower[1], lower[0], rx=4))
    if lower2:
        body.append(rect(x - 4.5, y + lower2[1], 9, LEG_LEN - lower2[1], lower2[0], rx=4))
    if torn and bottom == "pants":
        body.append(path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s" % (
            n(x - 4.5), y + 15, n(x - 2), y + 19, n(x), y + 15, n(x + 2.5), y + 19, n(x + 4.5), y + 15),
            pants_c, **THIN))
    shoes, shoe_c = ch["shoes"], ch["shoe_c"]
    fy = y + LEG_LEN
    if shoes == "boots":
        body.append(rect(x - 5, fy - 9, 10, 10, shoe_c, rx=2))
    if shoes in ("sandal", "bare"):
        body.append(ellipse(x + foot_dx, fy + 1, 6, 3.3, skin))
        if shoes == "sandal":
            body.append(line(x + foot_dx - 3, fy, x + foot_dx + 3, fy, stroke=shoe_c, stroke_width=2.2))
    else:
        body.append(ellipse(x + foot_dx, fy + 1, 6.5, 3.6, shoe_c))
    if view == "back" and shoes not in ("sandal", "bare"):
        body.append(line(x - 3.5, fy - 0.5, x + 3.5, fy - 0.5, stroke=darker(shoe_c, 0.6), stroke_width=1.2))
    return g(body, "rotate(%s,%s,%s)" % (n(angle), n(x), n(y)))


def arm(ch, x, y, angle, skin, prop_parts=(), length=ARM_LEN):
    ARM_LEN = length
    sleeve = ch["sleeve"]
    col = skin if (sleeve == "none" or ch["top"] == "SKIN") else ch["top"]
    body = [rect(x - 4, y - 3, 8, ARM_LEN + 2, col, rx=4)]
    if sleeve == "short" and ch["top"] != "SKIN":
        body.append(rect(x - 4, y + 7, 8, ARM_LEN - 7, skin, rx=4))
        body.append(rect(x - 4, y - 3, 8, 11, col, rx=3.5))
    body.append(circle(x, y + ARM_LEN, 4.6, skin))
    parts = [g(list(prop_parts), "translate(%s,%s)" % (n(x), n(y + ARM_LEN)))] if prop_parts else []
    return g(body + parts, "rotate(%s,%s,%s)" % (n(angle), n(x), n(y)))


def pack_kind(ch):
    for f in ch["face"]:
        if f.startswith("pack:"):
            return f[5:]
    return "randoseru" if ch["prop"] == "randoseru" else None


def skirt_or_robe(ch, view, x0, skin, torn, sway=0):
    b = ch["bottom"]
    col = ch["bottom_c"]
    fat = 4 if ch["build"] == "fat" else 0
    if b == "skirt":
        w = 15 + fat
        hem = 92
        if torn:
            hem_s = "L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s" % (n(x0 + 7), hem - 2, n(x0 + 2), hem + 3, n(x0 - 4), hem - 1,
                                                          n(x0 - 9), hem + 4, n(x0 - w), hem)
        else:
            hem_s = "Q%s,%s %s,%s" % (n(x0), hem + 3, n(x0 - w), hem)
        return [path("M%s,74 L%s,74 L%s,%s %s Z" % (n(x0 - 11 - fat), n(x0 + 11 + fat), n(x0 + w), hem, hem_s), col)]
    if b == "long":
        hem = 103
        w = 15 + fat
        if torn:
            hem_s = "L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s" % (n(x0 + 8), hem - 4, n(x0 + 2), hem + 1, n(x0 - 4), hem - 5,
                                                          n(x0 - 10), hem, n(x0 - w), hem - 3)
        else:
            hem_s = "Q%s,%s %s,%s" % (n(x0 + sway), hem + 2, n(x0 - w + sway), hem)
        return [path("M%s,74 L%s,74 L%s,%s %s Z" % (n(x0 - 11 - fat), n(x0 + 11 + fat), n(x0 + w + sway), hem, hem_s), col)]
    return []


def face(ch, view, skin):
    """Face details for the walking (side) and caught (front) views, around the head centre."""
    out = []
    extras = ch["face"]
    side = view == "side"
    ex = [-10, 0] if side else [-7, 7]
    caught = view == "front"
    if "beard_black" in extras or "beard_brown" in extras:
        col = "#1f1f2a" if "beard_black" in extras else "#6a4a2a"
        if side:
            out.append(path("M-16,2 Q-16,20 -2,20 Q8,18 10,6 L6,4 Q-2,12 -12,4 Z", col))
        else:
            out.append(path("M-16,2 Q-14,22 0,22 Q14,22 16,2 L12,2 Q6,8 0,12 Q-6,8 -12,2 Z", col))
    if caught:
        for x in ex:
            out.append(circle(x, 0, 4.6, WHITE, stroke_width=1.5))
            out.append(circle(x, 0.5, 1.8, INK, **NS))
        out.append(path("M-11,-8 L-4,-6 M11,-8 L4,-6", "none", stroke_width=1.8))
        out.append(ellipse(0, 11, 4.2, 5, "#7a1a24", stroke_width=1.8))
        out.append(ellipse(0, 13.5, 2.5, 1.5, "#e86a7a", **NS))
    else:
        for x in ex:
            out.append(ellipse(x, 1, 2.1, 3, INK, **NS))
            out.append(circle(x - 0.7, 0, 0.8, WHITE, **NS))
        if "moustache" in extras or "moustache_grey" in extras:
            col = "#dcdcdc" if "moustache_grey" in extras else "#4a3020"
            out.append(path("M-11,8 Q-6,5 -2,8 Q-6,11 -11,8 Z", col, **THIN))
        else:
            mx = -6 if side else 0
            out.append(path("M%s,9 Q%s,12 %s,9" % (n(mx - 3), n(mx), n(mx + 3)), "none", stroke_width=1.6))
            if "lipstick" in extras:
                out.append(ellipse(mx, 9.8, 2.8, 1.3, "#d8304a", **NS))
    if "blush" in extras or caught is False:
        bx = [-13, 3] if side else [-12, 12]
        for x in bx:
            out.append(ellipse(x, 6, 3, 1.7, "#f08a8a", opacity=0.55 if "blush" in extras else 0.3, **NS))
    if "glasses" in extras:
        for x in ex:
            out.append(circle(x, 0.5 if not caught else 0, 5 if caught else 4.3, "none", stroke_width=1.5))
        out.append(line(ex[0] + 4.3, 0, ex[1] - 4.3, 0, stroke_width=1.5))
        if side:
            out.append(line(ex[1] + 4.3, 0, 7, -1, stroke_width=1.5))
    if "sunglasses" in extras and not caught:
        for x in ex:
            out.append(ellipse(x, 0.5, 5, 3.6, "#202030", stroke_width=1.5))
        out.append(line(ex[0] + 4, 0, ex[1] - 4, 0, stroke_width=1.5))
    if "sunglasses" in extras and caught:
        out.append(path("M-16,-12 L-2,-11 L-3,-8 L-15,-9 Z M2,-11 L16,-12 L15,-9 L3,-8 Z", "#202030", **THIN))
    if "bindi" in extras:
        out.append(circle(ex[0] + 5 if side else 0, -6, 1.5, BLOOD, **NS))
    return out


def ear_and_extras(ch, view, skin):
    out = []
    extras = ch["face"]
    if ch["hat"] in ("ushanka", "keffiyeh", "turban") or ch["hair"] in ("long",):
        ears = []
    elif view == "side":
        ears = [(8, 3)]
    else:
        ears = [(-18, 3), (18, 3)]
    for x, y in ears:
        out.append(ellipse(x, y, 3.2, 4.2, skin, stroke_width=2))
    if "earring" in extras:
        for x, y in ears:
            out.append(circle(x, y + 6, 2, "#d8d8e0", stroke_width=1.2))
    if "flower" in extras:
        fx, fy = (10, -13) if view == "side" else (-13, -12)
        for k in range(5):
            import math
            a = math.radians(72 * k)
            out.append(circle(fx + 3.3 * math.cos(a), fy + 3.3 * math.sin(a), 2.8, ch["acc"], **THIN))
        out.append(circle(fx, fy, 1.7, "#f5d040", **NS))
    return out


def head_group(ch, view, hx, hy, skin, zombie=False, tilt=0):
    back_h, front_h = hair(ch["hair"], ch["hair_col"], view, ch["acc"])
    hat_b, hat_f = hat(ch["hat"], ch["hat_c"], ch["hat_c2"], view)
    parts = hat_b + back_h
    parts.append(circle(0, 0, HEAD_R, skin))
    if view != "back":
        parts += face(ch, view, skin)
    parts += ear_and_extras(ch, view, skin) if view != "back" else []
    parts += front_h
    if view == "back" and ch["hair"] in ("bald", "oldbald", "mohawk", "none") and ch["hat"] in ("none", "nurse"):
        # a bare scalp from behind needs a little shading to read as a head
        parts.insert(len(hat_b + back_h) + 1, path("M-12,8 Q0,16 12,8 Q0,12 -12,8 Z", ZSHADE, **NS))
    if view == "back":
        parts += ear_and_extras(ch, view, skin)
    if view == "front" and hat_f and ch["hat"] not in ("bearskin", "basket"):
        # startled: the hat jumps off the head a little and stays clear of the eyes
        parts.append(g(hat_f, "translate(0,-4) rotate(-6)"))
    else:
        parts += hat_f
    return g(parts, "translate(%s,%s)%s" % (n(hx), n(hy), " rotate(%s)" % n(tilt) if tilt else ""))


def top_fill(ch, skin):
    return skin if ch["top"] == "SKIN" else ch["top"]


def scale_for(ch, cx):
    if ch["build"] == "child":
        return "translate(%s,108) scale(0.84) translate(%s,-108)" % (n(cx), n(-cx))
    return None


def human_walk(ch, pose):
    skin = SKINS[ch["skin"]]
    x0 = 40
    old = ch["build"] == "old"
    # two strides; the near limbs swing opposite to the far ones
    if pose == "a":
        nl, fl, na, fa = 22, -20, -24, 22
    else:
        nl, fl, na, fa = -18, 20, 20, -22
    if ch["bottom"] == "long":
        nl, fl = nl * 0.45, fl * 0.45
    if ch["prop"] == "cane":
        na = 8 if pose == "a" else 2
    if ch["prop"] in ("umbrella", "rifle"):
        na = na * 0.3
    parts = []
    pk = pack_kind(ch)
    parts.append(arm(ch, 46, SHOULDER_Y, fa, skin))
    if ch["prop"] == "surfboard":
        # carried under the far arm, behind the body
        parts.append(g([ellipse(0, 0, 7, 31, "#f2f6fa"), line(0, -28, 0, 28, stroke=BLOOD, stroke_width=2.5)],
                       "translate(55,70) rotate(%d)" % (10 if pose == "a" else 6)))
    parts.append(leg(ch, 43, fl, "side", skin))
    parts.append(leg(ch, 37, nl, "side", skin))
    if pk:
        parts += pack_shape(pk, "side", x0)
    tb = ch["length"]
    long_top = tb > TORSO_BOT
    parts += skirt_or_robe(ch, "side", x0, skin, False, sway=3 if pose == "a" else -3)
    parts.append(path(torso_path("side", ch["build"], tb, flare=ch["flare"]), top_fill(ch, skin)))
    for k, a in ch["decor"]:
        parts += decor(k, a, "side", x0, ch["build"])
    if not long_top and ch["bottom"] in ("pants", "shorts"):
        pass
    parts += straps(pk, "side")
    parts.append(arm(ch, 37, SHOULDER_Y, na, skin, prop_in_hand(ch["prop"], "side")))
    hx = 40 - (3 if old else 0)
    parts.append(head_group(ch, "side", hx, HEAD_Y + (2 if old else 0), skin))
    body = g(parts, scale_for(ch, 40))
    bob = "translate(0,-1)" if pose == "b" else None
    return svg(HUMAN_W, HUMAN_H, [g([body], bob) if bob else body])


def splash(cx, cy, r, seed):
    rnd = random.Random(seed)
    import math
    pts = []
    spikes = 9
    for i in range(spikes * 2):
        a = math.pi * 2 * i / (spikes * 2)
        rr = r * (rnd.uniform(1.0, 1.5) if i % 2 == 0 else rnd.uniform(0.45, 0.6))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, BLOOD, stroke_width=1.5)


def human_caught(ch, kind_no):
    skin = SKINS[ch["skin"]]
    x0 = 40
    parts = []
    pk = pack_kind(ch)
    parts.append(leg(ch, 35, 10, "front", skin))
    parts.append(leg(ch, 45, -10, "front", skin))
    if pk:
        # only the shoulder straps' tops show from the front
        pass
    parts += skirt_or_robe(ch, "front", x0, skin, False)
    parts.append(path(torso_path("front", ch["build"], ch["length"], flare=ch["flare"]), top_fill(ch, skin)))
    for k, a in ch["decor"]:
        parts += decor(k, a, "front", x0, ch["build"])
    if pk:
        parts.append(path("M31,53 L31,70 M49,53 L49,70", "none", stroke="#2a2a36", stroke_width=2.5))
    w = 11 + (4 if ch["build"] == "fat" else 0)
    parts.append(arm(ch, x0 - w + 2, SHOULDER_Y, 148, skin))
    parts.append(arm(ch, x0 + w - 2, SHOULDER_Y, -148, skin))
    parts.append(head_group(ch, "front", 40, HEAD_Y - 1, skin))
    # the bite on the shoulder
    parts.append(splash(x0 + 8, 55, 7.5, kind_no))
    parts.append(path("M%s,52 Q%s,57 %s,52" % (n(x0 + 4), n(x0 + 8), n(x0 + 12)), "none", stroke=WHITE, stroke_width=1.3))
    for dx, dy, r in [(17, 47, 2.4), (22, 55, 2), (16, 64, 1.8), (3, 46, 1.5), (21, 62, 1.3)]:
        parts.append(circle(x0 + dx, dy, r, BLOOD, **NS))
    body = g(parts, scale_for(ch, 40))
    fx = []
    # fright marks: a sweat drop and an exclamation mark
    fx.append(path("M63,26 Q59,33 63,35 Q67,33 63,26 Z", "#8ad0f0", stroke_width=1.5))
    fx.append(path("M13,4 L19,4 L17,19 L15,19 Z", "#f5c020", stroke_width=1.5))
    fx.append(circle(16, 24, 2.4, "#f5c020", stroke_width=1.5))
    return svg(HUMAN_W, HUMAN_H, [body] + fx)


def zombie_back(ch, kind_no):
    skin = ZSKIN
    x0 = 45
    w = 11 + (4 if ch["build"] == "fat" else 0)
    parts = []
    # arms reach ahead of the body, so from behind only their outer parts show
    zch = dict(ch)
    drip = [circle(1.5, 4, 2.2, BLOOD, **NS)]
    hi, lo = (128, -112) if kind_no % 2 else (112, -128)
    parts.append(arm(zch, x0 - w + 3, SHOULDER_Y, hi, skin, drip if kind_no % 2 else (), length=16))
    parts.append(arm(zch, x0 + w - 3, SHOULDER_Y, lo, skin, () if kind_no % 2 else drip, length=16))
    parts.append(leg(ch, x0 - 5, 6, "back", ZSHADE, torn=True))
    parts.append(g([leg(ch, x0 + 5, -4, "back", skin, torn=False)], "translate(0,-3)"))
    parts += skirt_or_robe(ch, "back", x0, skin, True)
    parts.append(path(torso_path("back", ch["build"], ch["length"], torn=True, flare=ch["flare"]), top_fill(ch, skin)))
    for k, a in ch["decor"]:
        parts += decor(k, a, "back", x0, ch["build"])
    # a rip showing green skin and a few stains
    rnd = random.Random(kind_no * 31)
    rx, ry = x0 + rnd.uniform(-6, 4), rnd.uniform(62, 72)
    parts.append(poly([(rx - 4, ry - 2), (rx, ry - 5), (rx + 5, ry - 1), (rx + 3, ry + 3), (rx - 1, ry + 5), (rx - 5, ry + 2)],
                      ZSHADE, stroke_width=1.5))
    parts.append(ellipse(x0 + rnd.uniform(-8, 8), rnd.uniform(56, 76), 3.2, 2.2, BLOOD, opacity=0.9, **NS))
    parts.append(ellipse(x0 + rnd.uniform(-8, 8), rnd.uniform(56, 76), 2.2, 1.6, BLOOD, opacity=0.9, **NS))
    pk = pack_kind(ch)
    if pk:
        parts += pack_shape(pk, "back", x0)
    parts.append(rect(x0 - 5, TORSO_TOP - 6, 10, 8, ZSHADE, rx=3, stroke_width=2))
    parts.append(head_group(ch, "back", x0, HEAD_Y, skin, zombie=True, tilt=-7 if kind_no % 2 else 7))
    body = g(parts, scale_for(ch, x0))
    return svg(ZOMBIE_W, ZOMBIE_H, [body])


def svg(w, h, content):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<g stroke="%s" stroke-width="3" stroke-linejoin="round" stroke-linecap="round">%s</g></svg>\n'
            % (w, h, w, h, INK, "".join(content)))


# Which maps show each kind: only used to write the README's table.
MAP_KINDS = {
    1: [1, 10, 1, 1, 25, 2, 2, 2, 3, 4], 2: [1, 2, 2, 21, 3, 3, 4, 4, 5, 5],
    3: [3, 4, 5, 15, 6, 6, 9, 9, 9, 9], 4: [4, 4, 5, 16, 7, 7, 7, 8, 11, 12],
    5: [10, 2, 4, 8, 8, 8, 10, 11, 11, 12], 6: [1, 4, 15, 8, 10, 11, 11, 11, 13, 13],
    7: [3, 3, 4, 8, 9, 10, 10, 10, 18, 18], 8: [13, 13, 13, 13, 14, 19, 19, 14, 15, 16],
    9: [10, 10, 19, 11, 12, 19, 13, 13, 14, 14], 10: [6, 6, 6, 6, 6, 12, 12, 12, 22, 18],
    11: [15, 25, 35, 16, 26, 36, 17, 28, 39, 3], 12: [31, 23, 13, 3, 22, 21, 33, 33, 20, 15],
    13: [11, 2, 13, 20, 25, 6, 26, 16, 17, 17], 14: [31, 32, 33, 34, 35, 36, 37, 38, 39, 40],
    15: [35, 35, 34, 34, 34, 31, 13, 40, 40, 4], 16: [33, 33, 33, 32, 32, 32, 23, 23, 23, 6],
    17: [21, 22, 23, 24, 25, 26, 27, 28, 29, 30], 18: [11, 12, 13, 14, 15, 38, 39, 39, 40, 40],
}
MAP_NAMES = ["", "関東", "東北", "北海道", "中部", "関西", "四国", "中国地方", "九州", "沖縄", "アメリカ",
             "イギリス", "ロシア", "カナダ", "オーストラリア", "ブラジル", "中国", "インド", "エジプト"]


def target_layout():
    """The area scene's human: feet at the registration point, one body frame per kind and pose."""
    frames = []
    for k in range(1, 41):
        for i, pose in enumerate("abc"):
            frames.append('      { "picture": "H%d%s", "x": -40, "y": -110, "on": %d }' % (k, pose, 3 * (k - 1) + i + 1))
    return ('{\n  "frames": 1,\n  "children": [\n'
            '    { "name": "shadow", "ellipse": [-20, -7, 40, 10], "fill": "#1b1b2f40", "mouse": false },\n'
            '    { "name": "body", "frames": 120, "children": [\n%s\n    ] }\n  ]\n}\n' % ",\n".join(frames))


def readme():
    rows = []
    for k in range(1, 41):
        where = [MAP_NAMES[m] for m in range(1, 19) if k in MAP_KINDS[m]]
        rows.append("| %d | %s | %s | %d–%d |" % (k, KINDS[k]["who"], "、".join(where) or "—",
                                                3 * (k - 1) + 1, 3 * (k - 1) + 3))
    return """# People

Generated by `tools/art/people.py` (run it from anywhere; it rewrites this
folder, this README and `assets/layouts/Target.json`). Edit the script, not
the SVGs.

## Pictures

| Picture | Size | What | Anchor |
|---|---|---|---|
| `H<N>a`, `H<N>b` | 80×110 | kind N walking, two strides, facing **left** (mirror with scaleX −1 to face right) | feet at (40, 108) |
| `H<N>c` | 80×110 | kind N caught: front view, arms up, bitten on the shoulder | feet at (40, 108) |
| `Z<N>` | 90×110 | kind N as a zombie, seen from **behind** (the horde marches up the road) | centred at x 45, feet at y 108 |

Palette: ink `#1b1b2f` (3 units), skins `#f2c9a0` `#d9a47a` `#a8734f`,
zombie skin `#8fbf6a` / `#6d9a4f`, blood `#b3202a`.

## `Target` layout

`Target` has its registration point at the feet centre; a translucent
`shadow` ellipse sits under the feet. Its inner clip `body` has 120 frames;
each frame holds one picture placed at (−40, −110):

- frame `3(N−1)+1`: kind N, stride a
- frame `3(N−1)+2`: kind N, stride b
- frame `3(N−1)+3`: kind N, caught

Walking alternates the first two frames of a kind; the scene mirrors
`Target` (not `body`) to turn the human around.

## Kinds

| N | Who | Seen in (kind lists) | `body` frames |
|---|---|---|---|
%s
""" % "\n".join(rows)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "pictures", "people")
    os.makedirs(out, exist_ok=True)
    for k in range(1, 41):
        ch = KINDS[k]
        files = {
            "H%da" % k: human_walk(ch, "a"),
            "H%db" % k: human_walk(ch, "b"),
            "H%dc" % k: human_caught(ch, k),
            "Z%d" % k: zombie_back(ch, k),
        }
        for name, text in files.items():
            write_text(os.path.join(out, name + ".svg"), text)
    if len(sys.argv) <= 1:
        write_text(os.path.join(out, "README.md"), readme())
        layouts = os.path.join(root, "assets", "layouts")
        os.makedirs(layouts, exist_ok=True)
        write_json(os.path.join(layouts, "Target.json"), json.loads(target_layout()))


if __name__ == "__main__":
    main()
