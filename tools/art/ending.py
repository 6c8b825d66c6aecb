#!/usr/bin/env python3
"""Draws the ending's picture and gives the maps the ending's frame.

Writes assets/pictures/ui/EndingEarth.svg: the earth taken, green under a
crowd of raised hands. `ending_frame()` is frame 11 of both maps' notice: the
last screen of the game, over the whole display, not a small pop-up. Edit the
script, not the output.
"""
import os

from art import INK, write_svg

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
GOLD, ZSKIN, BLOOD = "#e8d36a", "#8fbf6a", "#b3202a"
SIZE = 320


def earth():
    c = SIZE / 2
    body = [
        f'<circle cx="{c}" cy="{c}" r="{c - 2}" fill="url(#glow)"/>',
        f'<circle cx="{c}" cy="{c}" r="118" fill="url(#land)" stroke="{INK}" stroke-width="5"/>',
        # The continents, all of them taken.
        f'<path d="M100 104 q36 -22 64 6 q-8 28 18 38 q-18 38 -56 28 q-36 -8 -36 -36 q-18 -18 10 -36 z" fill="#4f7a3a" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M196 88 q46 0 62 36 q8 36 -18 46 q-36 0 -36 -28 q-28 -18 -8 -54 z" fill="#4f7a3a" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M142 196 q36 -8 54 18 q18 44 -18 70 q-26 8 -36 -26 q-18 -36 0 -62 z" fill="#4f7a3a" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M240 190 q18 -6 26 10 q4 18 -12 24 q-18 -8 -14 -34 z" fill="#4f7a3a" stroke="{INK}" stroke-width="3"/>',
        # A shine, so that the globe still reads round.
        f'<path d="M96 120 q10 -34 48 -46" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="8" stroke-linecap="round"/>',
    ]
    # Hands rising from the lower rim.
    for i, (x, tilt) in enumerate(((70, -18), (112, -6), (160, 0), (208, 6), (250, 18))):
        h = 58 if i % 2 else 72
        body.append(
            f'<g transform="translate({x} {SIZE - 8}) rotate({tilt})">'
            f'<path d="M-11 0 L-11 {-h + 18} q0 -8 5 -8 L-6 {-h + 4} q0 -6 4 -6 q4 0 4 6 L2 {-h + 2} q0 -6 4 -6 '
            f'q4 0 4 6 L10 {-h + 8} q0 -6 4 -6 q4 0 4 6 L18 {-h + 26} q0 10 -8 16 L10 0 z" '
            f'fill="{ZSKIN}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M-11 -12 L10 -12" stroke="{BLOOD}" stroke-width="4"/></g>')
    defs = (f'<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0.6" stop-color="{ZSKIN}" stop-opacity="0.55"/>'
            f'<stop offset="1" stop-color="{ZSKIN}" stop-opacity="0"/></radialGradient>'
            f'<radialGradient id="land" cx="0.35" cy="0.35" r="0.8"><stop offset="0" stop-color="#b6d98f"/>'
            f'<stop offset="1" stop-color="#4f7a3a"/></radialGradient>')
    write_svg(os.path.join(ROOT, "pictures", "ui", "EndingEarth.svg"), SIZE, SIZE, "\n".join(body), defs)


def ending_frame(text, button, frame=11):
    """The ending over the whole display, in the notice's own coordinates (its
    origin at the stage's middle): a dark cover wider and taller than any
    display, the taken earth, the completed area, and the share buttons.
    `text` and `button` are the maps' own makers, so that it reads like them."""
    on = frame
    share = []
    for name, label, x in (("tw_btn", "Twitter", -115), ("line_btn", "LINE", 115)):
        b = button(name, label, x, 214, picture="BtnBlue", w=200, h=80, size=30)
        b["children"][0].update({"w": 200, "h": 80})
        share.append(dict(b, on=on))
    return [
        {"rect": [-1200, -900, 2400, 1800], "fill": "#0d0e1cf2", "on": on},
        {"rect": [-300, -345, 600, 690], "fill": "#20243a", "stroke": GOLD, "strokeWidth": 5, "radius": 26, "on": on},
        text(None, "世界征服完了！", -290, -332, 580, 74, 56, colour=GOLD, on=on, outlineWidth=4),
        {"picture": "EndingEarth", "x": -130, "y": -252, "w": 260, "h": 260, "on": on},
        text("Area_Name_txt", "", -290, 14, 580, 92, 32, on=on),
        text(None, "全世界をゾンビで埋め尽くした！", -290, 118, 580, 48, 34, colour=ZSKIN, on=on),
        *share,
        text(None, "タップでとじる", -200, 284, 400, 36, 26, colour=GOLD, on=on),
    ]


def main():
    earth()


if __name__ == "__main__":
    main()
