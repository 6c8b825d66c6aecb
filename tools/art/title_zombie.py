"""Draws the title zombie's walk: TitleZombie1..4 (240 x 336 each).

The zombie faces left (the way it shuffles while the town pans right); its
feet centre is at (120, 328) so the layout can hang it from its feet. Legs are
solved from the hip to each planted foot so the four poses keep one length.

    python3 tools/art/title_zombie.py
"""

import math
import os

from title_svg import BLOOD, INK, ZSHADE, ZSKIN, Svg, limb, n

W, H = 240, 336
DROP = 16  # head room above the hair; the feet centre ends at (120, 328)
THIGH = SHIN = 54
SHIRT, SHIRT_FAR = "#4a7ab0", "#3a5f8c"
PANTS, PANTS_FAR = "#6a5a48", "#54483a"
SHOE = "#3a3040"

# Per pose: body bob, near ankle, far ankle, near hand lift, far hand lift.
POSES = [
    (0, (152, 298), (80, 296), 0, -6),
    (-5, (116, 300), (104, 280), -4, 2),
    (0, (80, 296), (152, 298), -6, 0),
    (-5, (104, 280), (116, 300), 2, -4),
]


def knee(hip, ankle):
    """The knee of a two-bone leg, bent forward (+x)."""
    dx, dy = ankle[0] - hip[0], ankle[1] - hip[1]
    d = min(math.hypot(dx, dy), THIGH + SHIN - 0.01)
    a = math.acos((THIGH ** 2 + d ** 2 - SHIN ** 2) / (2 * THIGH * d))
    base = math.atan2(dy, dx)
    k = base - a  # screen y is down: subtracting bends the knee towards +x
    return (hip[0] + THIGH * math.cos(k), hip[1] + THIGH * math.sin(k))


def leg(s, hip, ankle, cloth, skin, torn):
    k = knee(hip, ankle)
    limb(s, [hip, k, ankle], 22, cloth)
    if torn:  # ripped trouser leg: green shin shows below the knee
        mid = ((k[0] + ankle[0]) / 2, (k[1] + ankle[1]) / 2)
        s.line([mid, ankle], stroke=skin, stroke_width=16, stroke_linecap="round")
        s.path(f"M{n(mid[0] - 12)} {n(mid[1] - 4)}l6 8 5 -7 6 8 5 -8", fill="none", stroke=INK, stroke_width=3,
               stroke_linejoin="round")
    lifted = ankle[1] < 292
    tilt = -18 if lifted else 0
    s.group(transform=f"rotate({tilt} {n(ankle[0])} {n(ankle[1])})")
    s.path(f"M{n(ankle[0] - 10)} {n(ankle[1] - 8)}h16q22 2 24 14v2h-42q-4 0 -4 -6z",
           fill=SHOE, stroke=INK, stroke_width=3, stroke_linejoin="round")
    s.end()


def arm(s, shoulder, lift, skin, sleeve):
    elbow = (shoulder[0] + 42, shoulder[1] + 12 + lift)
    hand = (elbow[0] + 40, elbow[1] - 4 + lift)
    limb(s, [shoulder, elbow, hand], 17, skin)
    upper = ((shoulder[0] + elbow[0]) / 2, (shoulder[1] + elbow[1]) / 2)
    limb(s, [shoulder, upper], 24, sleeve)
    # Clawed fingers reaching out.
    hx, hy = hand
    for dy, dx in ((-7, 16), (0, 19), (7, 15)):
        s.line([(hx + 4, hy + dy * 0.6), (hx + dx, hy + dy), (hx + dx + 4, hy + dy + 4)], stroke=INK,
               stroke_width=9, stroke_linecap="round", stroke_linejoin="round")
        s.line([(hx + 4, hy + dy * 0.6), (hx + dx, hy + dy), (hx + dx + 4, hy + dy + 4)], stroke=skin,
               stroke_width=4, stroke_linecap="round", stroke_linejoin="round")
    s.circle(hx, hy, 11, fill=skin, stroke=INK, stroke_width=3)


def torso(s, hip, bob):
    x, y = hip
    d = (f"M{n(x - 26)} {n(y + 6)}L{n(x - 12)} {n(y - 88)}Q{n(x + 14)} {n(y - 104)} {n(x + 46)} {n(y - 84)}"
         f"L{n(x + 36)} {n(y + 8)}l-8 -8 -7 10 -8 -9 -8 10 -8 -9 -7 10 -8 -10z")
    s.path(d, fill=SHIRT, stroke=INK, stroke_width=3, stroke_linejoin="round")
    # A rip showing green skin and old blood down the front.
    s.path(f"M{n(x + 6)} {n(y - 52)}l10 -6 6 10 8 -4 -4 14 -12 4z", fill=ZSKIN, stroke=INK, stroke_width=3,
           stroke_linejoin="round")
    s.path(f"M{n(x + 22)} {n(y - 80)}q12 4 14 16q-2 14 4 26q-8 4 -10 -8q-4 10 -9 0q-6 -16 1 -34z", fill=BLOOD)
    s.path(f"M{n(x - 20)} {n(y - 8)}h52", fill="none", stroke=INK, stroke_width=3)
    s.rect(x - 22, y - 12, 58, 10, fill="#3a3040", stroke=INK, stroke_width=3)


def head(s, cx, cy):
    skull = (f"M{n(cx - 36)} {n(cy - 8)}Q{n(cx - 38)} {n(cy - 48)} {n(cx)} {n(cy - 50)}Q{n(cx + 40)} {n(cy - 50)} "
             f"{n(cx + 42)} {n(cy - 8)}L{n(cx + 40)} {n(cy + 18)}Q{n(cx + 30)} {n(cy + 40)} {n(cx + 4)} {n(cy + 44)}"
             f"Q{n(cx - 26)} {n(cy + 42)} {n(cx - 34)} {n(cy + 18)}z")
    s.path(skull, fill=ZSKIN, stroke=INK, stroke_width=3, stroke_linejoin="round")
    # Shade on the back of the head, an ear, a few hairs.
    s.path(f"M{n(cx - 34)} {n(cy - 6)}q-2 30 18 44q-22 0 -26 -24z", fill=ZSHADE)
    s.ellipse(cx - 26, cy + 2, 8, 12, fill=ZSHADE, stroke=INK, stroke_width=3)
    s.path(f"M{n(cx - 28)} {n(cy - 34)}q10 -22 38 -20q22 2 32 22q-14 -10 -28 -6q-4 -8 -14 -4q-10 -4 -28 8z",
           fill="#3a2f3a", stroke=INK, stroke_width=3, stroke_linejoin="round")
    s.line([(cx - 6, cy - 50), (cx - 12, cy - 66)], stroke=INK, stroke_width=3, stroke_linecap="round")
    s.line([(cx + 4, cy - 50), (cx + 8, cy - 64), (cx + 14, cy - 62)], stroke=INK, stroke_width=3,
           stroke_linecap="round", stroke_linejoin="round")
    # Stitched scar across the brow.
    s.line([(cx - 14, cy - 30), (cx + 22, cy - 22)], stroke=INK, stroke_width=3)
    for k in range(4):
        px = cx - 10 + k * 9
        py = cy - 29 + k * 2
        s.line([(px, py - 5), (px + 2, py + 5)], stroke=INK, stroke_width=2)
    # Eyes: one bulging, one drooping.
    s.circle(cx + 22, cy - 4, 13, fill="#f6f2d8", stroke=INK, stroke_width=3)
    s.circle(cx + 27, cy - 2, 4.5, fill=INK)
    s.circle(cx + 28, cy - 3.5, 1.5, fill="#ffffff")
    s.ellipse(cx + 2, cy - 2, 8, 6, fill="#f6f2d8", stroke=INK, stroke_width=3)
    s.path(f"M{n(cx - 7)} {n(cy - 5)}q9 -6 18 0", fill=ZSHADE, stroke=INK, stroke_width=3)
    s.circle(cx + 5, cy, 2.5, fill=INK)
    # Gaping mouth with teeth and a red drool.
    mouth = f"M{n(cx + 4)} {n(cy + 16)}q18 -4 34 2q-2 18 -16 22q-14 0 -18 -24z"
    s.path(mouth, fill="#4a1a24", stroke=INK, stroke_width=3, stroke_linejoin="round")
    s.path(f"M{n(cx + 10)} {n(cy + 15)}l3 7 4 -7 4 7 4 -7 4 6 3 -5", fill="#f6f2d8", stroke=INK, stroke_width=1.5,
           stroke_linejoin="round")
    s.path(f"M{n(cx + 16)} {n(cy + 36)}q4 8 0 14q-5 -4 -3 -13z", fill=BLOOD)


def zombie(pose):
    bob, near, far, near_lift, far_lift = POSES[pose]
    s = Svg(W, H)
    # Drawn facing right, then mirrored so the picture faces left.
    s.group(transform=f"translate({W} {DROP}) scale(-1 1)")
    s.ellipse(118, 312, 62, 7, fill=INK, opacity="0.35")
    hip = (104, 200 + bob)
    shoulder_far = (hip[0] + 30, hip[1] - 82)
    shoulder_near = (hip[0] + 22, hip[1] - 78)
    arm(s, shoulder_far, far_lift, ZSHADE, SHIRT_FAR)
    leg(s, hip, far, PANTS_FAR, ZSHADE, torn=False)
    leg(s, (hip[0] + 8, hip[1]), near, PANTS, ZSKIN, torn=True)
    torso(s, hip, bob)
    head(s, hip[0] + 52, hip[1] - 128)
    arm(s, shoulder_near, near_lift, ZSKIN, SHIRT)
    s.end()
    return s


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "assets", "pictures", "title")
    os.makedirs(out, exist_ok=True)
    for i in range(len(POSES)):
        zombie(i).save(os.path.join(out, f"TitleZombie{i + 1}.svg"))


if __name__ == "__main__":
    main()
