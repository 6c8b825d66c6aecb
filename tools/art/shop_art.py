"""Writes the shop's pictures into assets/pictures/shop/: the counter with its
zombie shopkeeper, the item cards in their three states and the nine item
icons. Run: python3 tools/art/shop_art.py"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from title_svg import (BLOOD, GOLD, INK, PANEL, RED, ZSHADE, ZSKIN, Svg, limb,  # noqa: E402
                       round_rect_path)

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "pictures", "shop")
WALL_TOP = "#2e2440"
WALL = "#4f4466"
WOOD = "#8a5a3a"
WOOD_DARK = "#5a3826"
FRONT = ("#3b2a2a", "#46302c")
FLOOR = "#2a1d1f"
GREY = "#7a7a8a"
GREY_LIP = "#4a4a58"


def jar(s, x, y, w, h, liquid, thing=None):
    """A glass jar standing on y with its liquid and something floating in it."""
    s.path(round_rect_path(x, y - h, w, h, 8), fill="#ffffff", fill_opacity="0.12", stroke=INK, stroke_width=3)
    s.path(round_rect_path(x + 4, y - h * 0.7, w - 8, h * 0.7 - 4, 6), fill=liquid, opacity="0.85")
    if thing == "brain":
        cx, cy = x + w / 2, y - h * 0.38
        s.ellipse(cx, cy, w * 0.3, h * 0.2, fill="#e8a0b0", stroke=INK, stroke_width=2)
        s.path(f"M{cx - w * 0.2} {cy}q{w * 0.1} -6 {w * 0.2} 0t{w * 0.2} 0", fill="none", stroke=INK, stroke_width=2)
    elif thing == "eye":
        cx, cy = x + w / 2, y - h * 0.35
        s.circle(cx, cy, w * 0.18, fill="#ffffff", stroke=INK, stroke_width=2)
        s.circle(cx + 2, cy, w * 0.08, fill=BLOOD)
    s.rect(x - 3, y - h - 8, w + 6, 10, fill=WOOD_DARK, stroke=INK, stroke_width=3)
    s.rect(x + 6, y - h + 6, 5, h * 0.5, fill="#ffffff", opacity="0.3")


def bottle(s, x, y, colour):
    s.path(f"M{x} {y}v-34q0 -10 8 -14v-14h8v14q8 4 8 14v34z", fill=colour, stroke=INK, stroke_width=3)
    s.rect(x + 6, y - 62, 12, 6, fill=WOOD_DARK, stroke=INK, stroke_width=2)
    s.rect(x + 4, y - 30, 5, 18, fill="#ffffff", opacity="0.3")


def shopkeeper(s, cx, top):
    """A zombie behind the counter: head, shoulders in an apron, hands on the board."""
    # shoulders and apron
    s.path(f"M{cx - 78} 360q4 -52 40 -62h76q36 10 40 62z", fill="#5b4f7a", stroke=INK, stroke_width=3)
    s.path(f"M{cx - 40} 360v-50q40 -10 80 0v50z", fill="#d8cfb8", stroke=INK, stroke_width=3)
    s.path(f"M{cx - 22} 330q6 -8 10 2q4 10 10 -2", fill="none", stroke=BLOOD, stroke_width=4, stroke_linecap="round")
    s.circle(cx + 20, 342, 4, fill=BLOOD)
    # neck
    s.rect(cx - 14, top + 84, 28, 20, fill=ZSHADE, stroke=INK, stroke_width=3)
    # head
    s.linear("zhead", [(0, "#b3d993"), (1, ZSKIN)])
    s.path(f"M{cx - 46} {top + 50}q0 -50 46 -50q46 0 46 50q0 44 -46 46q-46 -2 -46 -46z",
           fill="url(#zhead)", stroke=INK, stroke_width=3)
    # headband with its knot
    s.path(f"M{cx - 46} {top + 30}q46 -14 92 0v12q-46 -14 -92 0z", fill=RED, stroke=INK, stroke_width=3)
    s.path(f"M{cx + 44} {top + 34}l18 -10l-2 14l16 6l-20 4z", fill=RED, stroke=INK, stroke_width=3,
           stroke_linejoin="round")
    # eyes: one wide, one stitched shut
    s.circle(cx - 18, top + 58, 12, fill="#fffbe8", stroke=INK, stroke_width=3)
    s.circle(cx - 15, top + 60, 4, fill=INK)
    s.line([(cx + 10, top + 52), (cx + 28, top + 64)], stroke=INK, stroke_width=3, stroke_linecap="round")
    s.line([(cx + 28, top + 52), (cx + 10, top + 64)], stroke=INK, stroke_width=3, stroke_linecap="round")
    # grin with teeth
    s.path(f"M{cx - 22} {top + 78}q22 16 44 0q-22 6 -44 0z", fill=INK, stroke=INK, stroke_width=3,
           stroke_linejoin="round")
    for tx in (-12, -2, 8):
        s.rect(cx + tx, top + 80, 6, 5, fill="#fffbe8")
    # cheek stitches
    s.line([(cx + 30, top + 72), (cx + 40, top + 82)], stroke=INK, stroke_width=2)
    for k in range(3):
        sx, sy = cx + 31 + k * 4, top + 73 + k * 4
        s.line([(sx - 3, sy + 3), (sx + 3, sy - 3)], stroke=INK, stroke_width=2)
    # arms down to the counter and hands on it
    limb(s, [(cx - 66, 326), (cx - 78, 344)], 18, "#5b4f7a")
    limb(s, [(cx + 66, 326), (cx + 80, 344)], 18, "#5b4f7a")
    for hx in (cx - 82, cx + 82):
        s.ellipse(hx, 346, 16, 10, fill=ZSKIN, stroke=INK, stroke_width=3)
        for f in (-8, 0, 8):
            s.line([(hx + f, 350), (hx + f, 356)], stroke=INK, stroke_width=2, stroke_linecap="round")


def backdrop():
    s = Svg(640, 960)
    s.linear("wall", [(0, WALL_TOP), (1, WALL)])
    s.rect(0, 0, 640, 340, fill="url(#wall)")
    for x in (0, 212, 428, 636):  # beams
        s.rect(x - 2, 0, 8, 340, fill=WOOD_DARK, opacity="0.6")
    # the shopkeeper behind the counter
    shopkeeper(s, 168, 240)
    # speech bubble; its words are a text field on top
    s.path("M356 248H596A18 18 0 0 1 614 266V316A18 18 0 0 1 596 334H372L352 346L356 330"
           "A18 18 0 0 1 340 316V266A18 18 0 0 1 356 248Z", fill="#fffbe8", stroke=INK, stroke_width=4,
           stroke_linejoin="round")
    # counter board
    s.rect(0, 352, 640, 608, fill=FRONT[0])
    for i, x in enumerate(range(0, 640, 80)):
        s.rect(x, 372, 80, 588, fill=FRONT[i % 2])
        s.line([(x, 372), (x, 960)], stroke=INK, stroke_width=2, stroke_opacity="0.6")
    s.rect(-4, 336, 648, 24, fill=WOOD, stroke=INK, stroke_width=4)
    s.rect(-4, 358, 648, 14, fill=WOOD_DARK, stroke=INK, stroke_width=4)
    s.rect(0, 340, 640, 4, fill="#ffffff", opacity="0.18")
    for x, h in ((70, 26), (300, 40), (318, 18), (590, 30)):  # drips over the edge
        s.path(f"M{x} 370q-5 {h * 0.6} 0 {h}q5 -{h * 0.4} 0 -{h}z", fill=BLOOD, stroke=INK, stroke_width=2)
    s.rect(0, 840, 640, 120, fill=FLOOR)
    s.rect(0, 838, 640, 6, fill=INK, opacity="0.7")
    return s


def shelves():
    """The shelves with jars and bottles beside the sign, and the cobwebs in
    the top corners: a picture of their own in the header, so that on a tall
    display they rise with the header instead of hiding behind the stock bar."""
    s = Svg(640, 170)
    # cobwebs in the top corners
    for cx, sx in ((0, 1), (640, -1)):
        for r in (30, 52, 74):
            s.path(f"M{cx} {r}Q{cx + sx * r * 0.55} {r * 0.55} {cx + sx * r} 0", fill="none", stroke="#ffffff",
                   stroke_opacity="0.25", stroke_width=2)
        for a in (20, 45, 70):
            t = math.radians(a)
            s.line([(cx, 0), (cx + sx * 80 * math.cos(t), 80 * math.sin(t))], stroke="#ffffff",
                   stroke_opacity="0.25", stroke_width=2)
    # shelves with jars and bottles, left and right of the sign
    for x0 in (14, 436):
        s.rect(x0, 140, 190, 12, fill=WOOD, stroke=INK, stroke_width=4)
        s.path(f"M{x0 + 14} 152l10 16h-20z", fill=WOOD_DARK, stroke=INK, stroke_width=3)
        s.path(f"M{x0 + 176} 152l10 16h-20z", fill=WOOD_DARK, stroke=INK, stroke_width=3)
    jar(s, 30, 140, 54, 72, ZSKIN, "brain")
    bottle(s, 96, 140, "#b3202a")
    jar(s, 130, 140, 48, 60, "#6b4a6e", "eye")
    bottle(s, 458, 140, "#3a6ea5")
    jar(s, 490, 140, 56, 78, BLOOD, "eye")
    jar(s, 556, 140, 48, 56, "#f08a24", "brain")
    return s


def wing():
    """The shop going on past the stage, for wide displays: wall, beams,
    shelves, the counter's front and the floor, without the keeper."""
    s = Svg(640, 960)
    s.linear("wall", [(0, WALL_TOP), (1, WALL)])
    s.rect(0, 0, 640, 340, fill="url(#wall)")
    for x in (0, 212, 428, 636):
        s.rect(x - 2, 0, 8, 340, fill=WOOD_DARK, opacity="0.6")
    for x0 in (14, 226, 436):
        s.rect(x0, 140, 190, 12, fill=WOOD, stroke=INK, stroke_width=4)
        s.path(f"M{x0 + 14} 152l10 16h-20z", fill=WOOD_DARK, stroke=INK, stroke_width=3)
        s.path(f"M{x0 + 176} 152l10 16h-20z", fill=WOOD_DARK, stroke=INK, stroke_width=3)
    jar(s, 40, 140, 50, 66, "#6b4a6e", "brain")
    bottle(s, 110, 140, "#3a6ea5")
    jar(s, 250, 140, 54, 74, BLOOD, "eye")
    bottle(s, 330, 140, "#b3202a")
    jar(s, 470, 140, 48, 58, ZSKIN, "eye")
    bottle(s, 560, 140, "#f08a24")
    for y in (210, 290):  # a lower shelf of the same wood
        s.rect(0, y, 640, 10, fill=WOOD, stroke=INK, stroke_width=3, opacity="0.8")
    s.rect(0, 352, 640, 608, fill=FRONT[0])
    for i, x in enumerate(range(0, 640, 80)):
        s.rect(x, 372, 80, 588, fill=FRONT[i % 2])
        s.line([(x, 372), (x, 960)], stroke=INK, stroke_width=2, stroke_opacity="0.6")
    s.rect(-4, 336, 648, 24, fill=WOOD, stroke=INK, stroke_width=4)
    s.rect(-4, 358, 648, 14, fill=WOOD_DARK, stroke=INK, stroke_width=4)
    s.rect(0, 340, 640, 4, fill="#ffffff", opacity="0.18")
    for x, h in ((150, 22), (420, 34)):
        s.path(f"M{x} 370q-5 {h * 0.6} 0 {h}q5 -{h * 0.4} 0 -{h}z", fill=BLOOD, stroke=INK, stroke_width=2)
    s.rect(0, 840, 640, 120, fill=FLOOR)
    s.rect(0, 838, 640, 6, fill=INK, opacity="0.7")
    return s


def card(kind):
    """An item card: an upper face for the icon and effect, a band for the price or note."""
    s = Svg(198, 112)
    face = {"sale": ("#3a3f66", PANEL), "sold": ("#34364a", "#25273a"), "active": ("#3f5a4a", "#25352e")}[kind]
    band, lip = {"sale": (RED, "#8e1f28"), "sold": (GREY, GREY_LIP), "active": (ZSHADE, "#4a6d35")}[kind]
    border = {"sale": GOLD, "sold": "#5a5a6a", "active": ZSKIN}[kind]
    s.linear("face" + kind, [(0, face[0]), (1, face[1])])
    s.path(round_rect_path(2, 4, 194, 106, 16), fill=INK, opacity="0.5")
    s.path(round_rect_path(2, 2, 194, 104, 16), fill="url(#face" + kind + ")", stroke=INK, stroke_width=4)
    s.path(round_rect_path(7, 7, 184, 94, 12), fill="none", stroke=border, stroke_width=3)
    s.path("M10 70H188V88A12 12 0 0 1 176 100H22A12 12 0 0 1 10 88Z", fill=lip)
    s.path("M10 68H188V84A12 12 0 0 1 176 96H22A12 12 0 0 1 10 84Z", fill=band)
    s.rect(12, 10, 174, 6, fill="#ffffff", opacity="0.3" if kind != "sold" else "0.12")
    if kind == "active":
        for x, y in ((178, 22), (186, 40)):
            s.path(f"M{x} {y - 7}l2 5l5 2l-5 2l-2 5l-2 -5l-5 -2l5 -2z", fill="#f7e6a8")
    return s


def icon(draw):
    s = Svg(64, 64)
    draw(s)
    return s


def blood_pack(s):
    s.path("M30 50v8q0 4 4 4h10", fill="none", stroke=INK, stroke_width=5, stroke_linecap="round")
    s.path("M30 50v8q0 4 4 4h10", fill="none", stroke="#e8e8f0", stroke_width=2, stroke_linecap="round")
    s.path(round_rect_path(12, 6, 36, 46, 10), fill=BLOOD, stroke=INK, stroke_width=3)
    s.rect(18, 4, 24, 6, fill="#e8e8f0", stroke=INK, stroke_width=2)
    s.rect(18, 20, 24, 16, fill="#fffbe8", stroke=INK, stroke_width=2)
    s.rect(27, 22, 6, 12, fill=BLOOD)
    s.rect(24, 25, 12, 6, fill=BLOOD)
    s.rect(16, 12, 4, 30, fill="#ffffff", opacity="0.35")


def cooking_pot(s):
    for x in (22, 32, 42):
        s.path(f"M{x} 16q-5 -6 0 -12", fill="none", stroke="#ffffff", stroke_opacity="0.6", stroke_width=3,
               stroke_linecap="round")
    s.path("M6 28h52v6q0 22 -26 22q-26 0 -26 -22z", fill="#4a4e74", stroke=INK, stroke_width=3)
    s.ellipse(32, 28, 26, 7, fill=ZSKIN, stroke=INK, stroke_width=3)
    s.circle(24, 27, 3, fill=ZSHADE)
    s.circle(38, 28, 4, fill="#e8e8f0", stroke=INK, stroke_width=1.5)
    s.rect(1, 32, 8, 6, fill=INK)
    s.rect(55, 32, 8, 6, fill=INK)
    s.rect(12, 38, 5, 12, fill="#ffffff", opacity="0.25")


def mottainai(s):
    s.radial("aura", [(0, "#f7d14c", 0.9), (1, "#f08a24", 0)])
    s.circle(32, 30, 30, fill="url(#aura)")
    s.path("M14 26q4 -16 18 -16q14 0 18 16z", fill="#ffffff", stroke=INK, stroke_width=3)
    s.path("M8 26h48q0 26 -24 26q-24 0 -24 -26z", fill=BLOOD, stroke=INK, stroke_width=3)
    s.path("M22 50h20v6h-20z", fill="#7a1019", stroke=INK, stroke_width=3)
    s.line([(40, 8), (58, 20)], stroke=INK, stroke_width=5, stroke_linecap="round")
    s.line([(40, 8), (58, 20)], stroke="#d9a47a", stroke_width=2, stroke_linecap="round")
    s.line([(36, 10), (56, 24)], stroke=INK, stroke_width=5, stroke_linecap="round")
    s.line([(36, 10), (56, 24)], stroke="#d9a47a", stroke_width=2, stroke_linecap="round")
    s.path("M12 32q20 6 40 0", fill="none", stroke=GOLD, stroke_width=2)


def stopwatch(s, face, hand_colour):
    s.rect(27, 2, 10, 8, fill=INK)
    s.circle(32, 36, 24, fill=face, stroke=INK, stroke_width=3)
    s.circle(32, 36, 18, fill="#fffbe8", stroke=INK, stroke_width=2)
    s.line([(32, 36), (32, 22)], stroke=hand_colour, stroke_width=3, stroke_linecap="round")
    s.line([(32, 36), (42, 40)], stroke=INK, stroke_width=3, stroke_linecap="round")
    s.circle(32, 36, 3, fill=INK)


def time_boost(s):
    stopwatch(s, RED, BLOOD)
    s.path("M50 2l-10 16h7l-6 14l14 -18h-7l6 -12z", fill="#f7d14c", stroke=INK, stroke_width=2,
           stroke_linejoin="round")


def hourglass(s, frame, sand):
    s.rect(12, 4, 40, 7, fill=frame, stroke=INK, stroke_width=3)
    s.rect(12, 53, 40, 7, fill=frame, stroke=INK, stroke_width=3)
    s.path("M17 11h30q0 14 -12 21q12 7 12 21h-30q0 -14 12 -21q-12 -7 -12 -21z", fill="#dfe8f0",
           fill_opacity="0.7", stroke=INK, stroke_width=3)
    s.path("M22 16h20q-2 8 -10 12q-8 -4 -10 -12z", fill=sand)
    s.path("M20 51q12 -12 24 0z", fill=sand)
    s.line([(32, 30), (32, 48)], stroke=sand, stroke_width=2)


def time_machine(s):
    hourglass(s, WOOD, "#f2d27a")


def time_machine2(s):
    s.path("M32 32m-28 0a28 28 0 1 0 56 0a28 28 0 1 0 -56 0", fill="none", stroke="#6b4a6e", stroke_width=5)
    s.path("M10 18a26 26 0 0 1 44 0", fill="none", stroke="#c08ae0", stroke_width=3, stroke_linecap="round")
    hourglass(s, GOLD, "#c8323c")
    s.path("M56 44l2 5l5 2l-5 2l-2 5l-2 -5l-5 -2l5 -2z", fill="#f7e6a8", stroke=INK, stroke_width=1)


def shoes(s):
    s.path("M6 44q0 -18 10 -26l14 2q2 10 14 12q16 2 16 14v4h-54z", fill=ZSKIN, stroke=INK, stroke_width=3,
           stroke_linejoin="round")
    s.rect(4, 48, 58, 8, fill="#fffbe8", stroke=INK, stroke_width=3)
    for x in (22, 28, 34):
        s.line([(x, 26), (x + 4, 32)], stroke=INK, stroke_width=2)
    s.path("M40 38q6 -4 12 0", fill="none", stroke=BLOOD, stroke_width=3, stroke_linecap="round")
    s.rect(10, 30, 4, 12, fill="#ffffff", opacity="0.35")


def move_art(s):
    for y, w in ((18, 18), (30, 26), (42, 16)):
        s.line([(2, y), (2 + w, y)], stroke="#ffffff", stroke_opacity="0.7", stroke_width=3, stroke_linecap="round")
    s.path("M26 50q-4 -18 8 -30q10 -8 18 0q6 8 -2 18q-8 12 -4 16z", fill=ZSKIN, stroke=INK, stroke_width=3)
    for i, (x, y) in enumerate(((44, 10), (52, 12), (58, 18), (60, 26))):
        s.circle(x, y, 3.5 - i * 0.3, fill=ZSKIN, stroke=INK, stroke_width=2)
    s.path("M28 56q8 4 16 0", fill="none", stroke=INK, stroke_width=3, stroke_linecap="round")


def teleport(s):
    s.radial("portal", [(0, "#1b1b2f"), (0.6, "#5b2f7a"), (1, "#c08ae0")])
    s.ellipse(32, 44, 28, 14, fill="url(#portal)", stroke=INK, stroke_width=3)
    s.path("M24 44q-2 -16 2 -26l-4 -6m4 6l2 -8m-2 8l6 -6m-6 6q8 0 10 6q-2 12 -6 20", fill=ZSKIN, stroke=INK,
           stroke_width=3, stroke_linejoin="round", stroke_linecap="round")
    for x, y, r in ((50, 12, 5), (12, 20, 4), (56, 28, 3)):
        s.path(f"M{x} {y - r}l{r * 0.3} {r * 0.7}l{r * 0.7} {r * 0.3}l-{r * 0.7} {r * 0.3}l-{r * 0.3} {r * 0.7}"
               f"l-{r * 0.3} -{r * 0.7}l-{r * 0.7} -{r * 0.3}l{r * 0.7} -{r * 0.3}z", fill="#f7e6a8")


def sign():
    """The shop sign on two chains, a picture of its own placed at (206, -400):
    it moves up with the stock bar on tall displays, and its chains reach 400
    units above the stage so they always hang from the display's top edge.
    Its name is a text field on top."""
    s = Svg(228, 522)
    for x in (34, 194):
        s.line([(x, 0), (x, 440)], stroke=INK, stroke_width=4)
        s.line([(x, 0), (x, 440)], stroke="#9a9aa8", stroke_width=2)
    s.path(round_rect_path(2, 436, 224, 84, 12), fill=WOOD, stroke=INK, stroke_width=4)
    s.path(round_rect_path(10, 446, 208, 66, 8), fill=WOOD_DARK, stroke=GOLD, stroke_width=3)
    s.path("M198 446q10 4 12 14q-6 -2 -8 2q-2 -8 -10 -8z", fill=BLOOD, opacity="0.85")
    return s


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {"ShopBackdrop": backdrop(), "ShopShelves": shelves(), "ShopWing": wing(), "ShopSign": sign()}
    for kind, name in (("sale", "ShopCardSale"), ("sold", "ShopCardSold"), ("active", "ShopCardActive")):
        pictures[name] = card(kind)
    for name, draw in (("ShopIconBlood", blood_pack), ("ShopIconPot", cooking_pot),
                       ("ShopIconMottainai", mottainai), ("ShopIconTimeBoost", time_boost),
                       ("ShopIconTimeMachine", time_machine), ("ShopIconTimeMachine2", time_machine2),
                       ("ShopIconShoes", shoes), ("ShopIconMoveArt", move_art), ("ShopIconTeleport", teleport)):
        pictures[name] = icon(draw)
    for name, svg in pictures.items():
        svg.save(os.path.join(OUT, name + ".svg"))


if __name__ == "__main__":
    main()
