"""Draws the title logo and the shared UI pictures.

Writes into assets/pictures/title/ (TitleLogo, TitleRibbon, StartBtnBg,
StartBtnBgPressed) and assets/pictures/ui/ (buttons, ad frame, pop-up panel,
round buttons, loading cover pieces, the plain backdrop). No picture carries
text: the layouts put text fields on top.

    python3 tools/art/title_pieces.py
"""

import math
import os
import random

from title_svg import (BLOOD, BLUE, DUSK, GOLD, INK, NIGHT, PANEL, RED, ZSHADE, ZSKIN, Svg, limb, n,
                       round_rect_path)

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets", "pictures")

# Letters of the logo in a 100 x 140 box; holes use the even-odd rule.
LETTERS = {
    "M": ("M0 140V0H30L50 46L70 0H100V140H72V62L50 108L28 62V140Z", [(2, 22, 40), (74, 22, 26)]),
    "U": ("M0 0H30V94Q30 112 50 112Q70 112 70 94V0H100V96Q100 142 50 142Q0 142 0 96Z", [(34, 20, 52), (66, 14, 22)]),
    "R": ("M0 140V0H60Q100 0 100 42Q100 70 76 80L102 140H70L48 86H30V140Z"
          "M30 26V62H58Q72 62 72 44Q72 26 58 26Z", [(4, 22, 30), (76, 22, 58)]),
    "K": ("M0 0H30V56L66 0H100L56 64L102 140H68L38 88L30 98V140H0Z", [(6, 20, 62), (72, 24, 24)]),
    "O": ("M50 0C80 0 100 30 100 70C100 110 80 140 50 140C20 140 0 110 0 70C0 30 20 0 50 0Z"
          "M50 30C38 30 30 46 30 70C30 94 38 110 50 110C62 110 70 94 70 70C70 46 62 30 50 30Z", [(38, 22, 44)]),
}
GLINTS = {
    "M": [(10, 14), (10, 50)], "U": [(10, 14), (10, 60)], "R": [(10, 14), (10, 50)],
    "K": [(10, 14), (10, 50)], "O": [(22, 26), (12, 56)],
}
TOP = 58  # room above the letters for the hand on the K
JITTER = {"M": (-5, -4), "U": (4, 6), "R": (-3, -2), "K": (5, 5), "O": (-4, -5)}


def drips(specs, bottom=138):
    """Drips hanging from a letter's foot: (x, width, length)."""
    d = []
    for x, w, length in specs:
        r = w / 2
        y = bottom + length
        d.append(f"M{n(x)} {bottom - 12}V{n(y)}A{n(r)} {n(r)} 0 0 0 {n(x + w)} {n(y)}V{bottom - 12}Z")
    return "".join(d)


def logo():
    s = Svg(600, 290)
    s.linear("blood", [(0, "#ee5a5e"), (0.45, BLOOD), (1, "#6e0f18")], y1=0, y2=200, user=True)
    order = "MURKO"
    layers = []
    for i, ch in enumerate(order):
        rot, dy = JITTER[ch]
        layers.append((f"translate({24 + i * 114} {TOP + dy}) rotate({rot} 50 70)", ch))
    # Shadow, then one thick ink outline for letter and drips together, then
    # the fill, so the drips join their letter without a seam.
    for tf, ch in layers:
        body, drip_kit = LETTERS[ch]
        s.group(transform=f"translate(8 10) {tf}")
        s.path(body, fill=INK, fill_rule="evenodd", stroke=INK, stroke_width=14, stroke_linejoin="round")
        s.path(drips(drip_kit), fill=INK, stroke=INK, stroke_width=14)
        s.end()
    for tf, ch in layers:
        body, drip_kit = LETTERS[ch]
        s.group(transform=tf)
        s.path(body, fill=INK, fill_rule="evenodd", stroke=INK, stroke_width=12, stroke_linejoin="round")
        s.path(drips(drip_kit), fill=INK, stroke=INK, stroke_width=12)
        for x, w, length in drip_kit:
            s.circle(x + w / 2, 138 + length + 22, w * 0.28 + 4, fill=INK)
        s.end()
    for tf, ch in layers:
        body, drip_kit = LETTERS[ch]
        s.group(transform=tf)
        s.path(body, fill="url(#blood)", fill_rule="evenodd")
        s.path(drips(drip_kit), fill="url(#blood)")
        for x, w, length in drip_kit:
            s.circle(x + w / 2, 138 + length + 22, w * 0.28, fill="#7a1019")
        s.line(GLINTS[ch], stroke="#ffffff", stroke_width=6, stroke_linecap="round", opacity="0.55")
        s.end()
    # A zombie hand grabbing the top of the K.
    s.group(transform=f"translate({24 + 3 * 114 + 16} {TOP + JITTER['K'][1] + 6}) rotate(-12)")
    s.path("M-14 6q-2 -26 4 -40l-4 -20q0 -8 8 -6l6 20 2 -28q4 -7 9 0l1 28 6 -24q6 -5 9 2l-4 26 10 -14"
           "q7 -2 7 5l-12 26q-2 14 -6 25z", fill=ZSKIN, stroke=INK, stroke_width=4, stroke_linejoin="round")
    s.path("M-8 0q12 -6 24 0", fill="none", stroke=ZSHADE, stroke_width=4)
    s.end()
    return s


def ribbon():
    """The banner under the logo that carries the subtitle."""
    s = Svg(460, 64)
    s.poly([(4, 14), (44, 14), (44, 58), (4, 58), (20, 36)], fill="#7a1019", stroke=INK, stroke_width=4,
           stroke_linejoin="round")
    s.poly([(456, 14), (416, 14), (416, 58), (456, 58), (440, 36)], fill="#7a1019", stroke=INK, stroke_width=4,
           stroke_linejoin="round")
    s.path(round_rect_path(30, 4, 400, 50, 10), fill=INK)
    s.path(round_rect_path(30, 4, 400, 46, 10), fill=BLOOD, stroke=INK, stroke_width=4)
    s.rect(40, 10, 380, 6, rx=3, fill="#ffffff", opacity="0.2")
    return s


def button(w, h, face, lip, pressed=False, r=18, drips_at=()):
    """A rounded button: a darker lip under a lighter face; pressed sinks the face."""
    s = Svg(w, h + (30 if drips_at else 0))
    gid = "face"
    s.linear(gid, [(0, lighten(face, 0.25)), (1, face)])
    inset = 2
    sink = 6 if pressed else 0
    s.path(round_rect_path(inset, inset + 6, w - 2 * inset, h - 2 * inset - 6, r), fill=lip, stroke=INK,
           stroke_width=4)
    for x, length in drips_at:
        s.path(f"M{x} {h - 12}V{h + length - 8}a8 8 0 0 0 16 0V{h - 12}Z", fill=lip, stroke=INK, stroke_width=4)
        s.rect(x + 2, h - 16, 12, 10, fill=lip)
    s.path(round_rect_path(inset, inset + sink, w - 2 * inset, h - 2 * inset - 10, r),
           fill=f"url(#{gid})", stroke=INK, stroke_width=4)
    if not pressed:
        s.path(round_rect_path(inset + 12, inset + 7, w - 2 * inset - 24, 10, 5), fill="#ffffff", opacity="0.3")
    return s


def lighten(hex_colour, k):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    r, g, b = (round(v + (255 - v) * k) for v in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def darken(hex_colour, k):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    r, g, b = (round(v * (1 - k)) for v in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def waku():
    """Gold frame for an icon ad: a 10-unit ring round a 120 x 120 hole."""
    s = Svg(140, 140)
    s.linear("gold", [(0, "#f7ea9e"), (0.5, GOLD), (1, "#b89a34")])
    ring = round_rect_path(2, 2, 136, 136, 20) + round_rect_path(11, 11, 118, 118, 12)
    s.path(ring, fill="url(#gold)", fill_rule="evenodd", stroke=INK, stroke_width=4, stroke_linejoin="round")
    for cx, cy in ((8, 8), (132, 8), (8, 132), (132, 132)):
        s.circle(cx, cy, 5, fill="#fff6c8", stroke=INK, stroke_width=2)
    return s


def popup_panel():
    s = Svg(520, 420)
    s.path(round_rect_path(6, 10, 512, 408, 26), fill=INK, opacity="0.5")
    s.path(round_rect_path(2, 2, 512, 408, 26), fill=PANEL, fill_opacity="0.9", stroke=GOLD, stroke_width=4)
    s.path(round_rect_path(10, 10, 496, 392, 20), fill="none", stroke=INK, stroke_width=3)
    # A splash in one corner so panels are not bare.
    s.path("M468 24q20 4 24 24q-8 -6 -12 -4q4 16 -2 28q-4 -14 -10 -16q-2 10 -8 12q2 -12 -4 -22q-10 4 -14 -2"
           "q10 -4 12 -12q-8 -2 -10 -8q12 -2 24 0z", fill=BLOOD, opacity="0.85")
    return s


def close_btn():
    s = Svg(60, 60)
    s.circle(30, 32, 26, fill="#8e1f28", stroke=INK, stroke_width=4)
    s.circle(30, 29, 26, fill=RED, stroke=INK, stroke_width=4)
    for a, b in (((19, 18), (41, 40)), ((41, 18), (19, 40))):
        s.line([a, b], stroke=INK, stroke_width=11, stroke_linecap="round")
        s.line([a, b], stroke="#ffffff", stroke_width=6, stroke_linecap="round")
    return s


def round_btn(face=BLUE):
    s = Svg(88, 88)
    s.circle(44, 47, 40, fill=darken(face, 0.35), stroke=INK, stroke_width=4)
    s.linear("rface", [(0, lighten(face, 0.25)), (1, face)])
    s.circle(44, 42, 40, fill="url(#rface)", stroke=INK, stroke_width=4)
    s.path("M22 28q22 -20 44 0", fill="none", stroke="#ffffff", stroke_width=5, stroke_linecap="round", opacity="0.35")
    return s


def speaker(muted):
    s = round_btn(BLUE if not muted else "#6a6a7e")
    s.path("M22 34h12l16 -14v44l-16 -14h-12z", fill="#ffffff", stroke=INK, stroke_width=3, stroke_linejoin="round")
    if muted:
        for a, b in (((56, 32), (72, 50)), ((72, 32), (56, 50))):
            s.line([a, b], stroke=INK, stroke_width=10, stroke_linecap="round")
            s.line([a, b], stroke="#ff6a6a", stroke_width=5, stroke_linecap="round")
    else:
        for r in (10, 20):
            s.path(f"M{56} {42 - r}a{r} {r} 0 0 1 0 {2 * r}", fill="none", stroke=INK, stroke_width=8,
                   stroke_linecap="round")
            s.path(f"M{56} {42 - r}a{r} {r} 0 0 1 0 {2 * r}", fill="none", stroke="#ffffff", stroke_width=4,
                   stroke_linecap="round")
    return s


def back_arrow():
    s = Svg(48, 48)
    s.path("M4 24L24 6V16H44V32H24V42Z", fill="#ffffff", stroke=INK, stroke_width=4, stroke_linejoin="round")
    return s


def loading_hand():
    """A zombie hand clawing out of the ground; the wrist is at (60, 190)."""
    s = Svg(120, 200)
    limb(s, [(60, 196), (58, 120)], 34, ZSKIN)
    s.path("M40 110l4 -10 6 8 6 -10 6 10 6 -8 6 10 -6 12h-28z", fill="#4a7ab0", stroke=INK, stroke_width=3,
           stroke_linejoin="round")
    s.path("M40 104q-6 -30 8 -44l-8 -28q0 -8 8 -6l10 26 0 -36q4 -8 10 0l2 36 8 -30q6 -6 10 2l-6 34 14 -18"
           "q8 -2 8 6l-18 34q-2 18 -10 24z", fill=ZSKIN, stroke=INK, stroke_width=3, stroke_linejoin="round")
    s.path("M48 80q14 -8 28 0", fill="none", stroke=ZSHADE, stroke_width=4)
    s.path("M60 140q8 6 4 16", fill="none", stroke=BLOOD, stroke_width=5, stroke_linecap="round")
    return s


def loading_grave():
    """A heap of earth and a tombstone, drawn over the hand's wrist."""
    s = Svg(280, 110)
    s.path("M178 78V22q0 -20 26 -20t26 20v56z", fill="#8a8aa0", stroke=INK, stroke_width=4, stroke_linejoin="round")
    s.path("M190 30h28M204 18v30", fill="none", stroke="#5a5a70", stroke_width=6, stroke_linecap="round")
    s.path("M4 106q10 -40 60 -44q40 -30 90 -6q50 -12 76 16q40 4 46 34z", fill="#5a4638", stroke=INK, stroke_width=4,
           stroke_linejoin="round")
    s.path("M40 92q6 -4 14 0M120 82q8 -4 16 0M200 92q6 -4 14 0", fill="none", stroke="#3e3028", stroke_width=4,
           stroke_linecap="round")
    return s


def backdrop():
    """Plain night backdrop for scenes still being built."""
    rng = random.Random(7)
    s = Svg(640, 960)
    s.linear("bd", [(0, NIGHT), (1, DUSK)])
    s.rect(0, 0, 640, 960, fill="url(#bd)")
    stars = "".join(f"M{rng.randint(0, 640)} {rng.randint(0, 600)}h3v3h-3z" for _ in range(60))
    s.path(stars, fill="#ffffff", opacity="0.6")
    d, x = [], -10
    while x < 640:
        w = rng.randint(50, 110)
        d.append(f"M{x} 960V{rng.randint(700, 840)}h{w}V960z")
        x += w - 4
    s.path("".join(d), fill="#3a3256")
    s.rect(0, 900, 640, 60, fill=INK, opacity="0.6")
    return s


def main():
    title = os.path.join(ASSETS, "title")
    ui = os.path.join(ASSETS, "ui")
    os.makedirs(title, exist_ok=True)
    os.makedirs(ui, exist_ok=True)
    logo().save(os.path.join(title, "TitleLogo.svg"))
    ribbon().save(os.path.join(title, "TitleRibbon.svg"))
    start_drips = ((60, 16), (150, 26), (290, 12))
    button(380, 124, RED, "#8e1f28", drips_at=start_drips).save(os.path.join(title, "StartBtnBg.svg"))
    button(380, 124, darken(RED, 0.12), "#8e1f28", pressed=True, drips_at=start_drips).save(
        os.path.join(title, "StartBtnBgPressed.svg"))
    pieces = {
        "BtnRed": button(260, 84, RED, "#8e1f28"),
        "BtnRedPressed": button(260, 84, darken(RED, 0.12), "#8e1f28", pressed=True),
        "BtnBlue": button(260, 84, BLUE, "#24466e"),
        "BtnBluePressed": button(260, 84, darken(BLUE, 0.12), "#24466e", pressed=True),
        "BtnLocked": button(260, 84, "#7a7a8a", "#4a4a58"),
        "Waku": waku(),
        "PopupPanel": popup_panel(),
        "CloseBtn": close_btn(),
        "RoundBtn": round_btn(),
        "SoundOn": speaker(False),
        "SoundOff": speaker(True),
        "BackArrow": back_arrow(),
        "LoadingHand": loading_hand(),
        "LoadingGrave": loading_grave(),
        "UiBackdrop": backdrop(),
    }
    for name, svg in pieces.items():
        svg.save(os.path.join(ui, f"{name}.svg"))


if __name__ == "__main__":
    main()
