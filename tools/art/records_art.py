#!/usr/bin/env python3
"""Draws the records screen: its graveyard backdrop and its layout.

Writes assets/pictures/ui/RecordsGraveyard.svg and assets/layouts/DataScene.json.
The backdrop reaches far beyond the stage on both sides, so a wide display
still shows the graveyard; flat rects of its top and bottom colours continue
it above and below for tall displays. Edit the script, not the output.
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import write_json  # noqa: E402
from title_svg import INK, GOLD, BLOOD, ZSKIN, ZSHADE, Svg, limb, n  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
# The backdrop's extent in stage units: 560 beyond each side of the stage.
LEFT, WIDTH, HEIGHT = -560, 1760, 960
SKY_TOP, GROUND = "#1d1e36", "#2a2232"


def tomb(svg, x, base, w, h, kind, tilt):
    """A gravestone standing on `base`, its centre at x."""
    svg.group(transform=f"rotate({n(tilt)} {n(x)} {n(base)})")
    if kind == "cross":
        svg.rect(x - 8, base - h, 16, h, fill="#8a8ea3", stroke=INK, stroke_width=4)
        svg.rect(x - w / 2, base - h * 0.72, w, 16, fill="#8a8ea3", stroke=INK, stroke_width=4)
    else:
        r = w / 2
        svg.path(f"M{n(x - r)} {n(base)}V{n(base - h + r)}A{n(r)} {n(r)} 0 0 1 {n(x + r)} {n(base - h + r)}V{n(base)}Z",
                 fill="#7b7f99", stroke=INK, stroke_width=4)
        svg.path(f"M{n(x - r + 8)} {n(base - h + r)}A{n(r - 8)} {n(r - 8)} 0 0 1 {n(x)} {n(base - h + 8)}",
                 fill="none", stroke="#a3a7bd", stroke_width=3, stroke_linecap="round")
        for k in range(2):
            y = base - h + r + 14 + k * 14
            svg.path(f"M{n(x - r * 0.5)} {n(y)}H{n(x + r * 0.5)}", stroke="#5b5f78", stroke_width=3, stroke_linecap="round")
        svg.path(f"M{n(x + r * 0.2)} {n(base - h * 0.4)}l6 10l-4 8", fill="none", stroke="#5b5f78", stroke_width=2)
    svg.end()
    svg.ellipse(x, base + 2, w * 0.7, 7, fill=INK, opacity=0.35)


def hand(svg, x, base, sx):
    """A zombie hand clawing out of the ground."""
    svg.group(transform=f"translate({n(x)} {n(base)}) scale({n(sx)} 1)")
    limb(svg, [(0, 4), (2, -34)], 14, ZSKIN)
    for dx, dy in ((-10, -50), (-3, -56), (4, -55), (11, -48)):
        limb(svg, [(2, -36), (dx, dy)], 6, ZSKIN)
    svg.path("M-4 -20l5 4", stroke=BLOOD, stroke_width=3)
    svg.end()
    svg.ellipse(x, base + 2, 22, 7, fill="#4a3a44", stroke=INK, stroke_width=3)


def backdrop():
    rng = random.Random(2033)
    svg = Svg(WIDTH, HEIGHT)
    ox = -LEFT  # the stage's left edge inside the picture
    # The sky in flat bands from the top colour down to the dusk at the horizon
    # (bands, not a gradient: the top band must match the rect above the stage).
    top, dusk = (0x1d, 0x1e, 0x36), (0x6b, 0x4a, 0x6e)
    for i in range(10):
        t = (i / 9) ** 1.6
        c = "#" + "".join(f"{round(a + (b - a) * t):02x}" for a, b in zip(top, dusk))
        svg.rect(0, i * 64, WIDTH, 66 if i < 9 else 64, fill=c)
    for _ in range(150):
        x, y = rng.uniform(0, WIDTH), rng.uniform(10, 520)
        svg.circle(x, y, rng.choice((1, 1.5, 2)), fill="#ffffff", opacity=rng.choice((0.35, 0.55, 0.8)))
    # The moon above the panel, between the two icon ads.
    svg.circle(ox + 320, 72, 70, fill="#f3efc8", opacity=0.18)
    svg.circle(ox + 320, 72, 50, fill="#f3efc8", stroke=INK, stroke_width=3)
    svg.circle(ox + 304, 60, 9, fill="#dcd6a4")
    svg.circle(ox + 336, 90, 6, fill="#dcd6a4")
    # Far hills and a dead tree on each side of the stage.
    pts = [(0, 640)]
    for i in range(0, WIDTH + 80, 80):
        pts.append((i, 560 + 30 * ((i // 80) % 3) - rng.uniform(0, 30)))
    pts.append((WIDTH, 640))
    svg.poly(pts, fill="#3b3552", stroke=INK, stroke_width=4)
    for tx in (ox - 230, ox + 870, ox - 520, ox + 1120):
        svg.path(f"M{n(tx)} 640V470M{n(tx)} 540l-40 -46M{n(tx)} 512l34 -40M{n(tx - 28)} 508l-18 -6",
                 fill="none", stroke=INK, stroke_width=12, stroke_linecap="round")
    # The ground, then its rows of graves: the far row small, the near row large.
    svg.path(f"M0 640Q{n(WIDTH / 4)} 610 {n(WIDTH / 2)} 630T{n(WIDTH)} 628V{HEIGHT}H0Z", fill=GROUND,
             stroke=INK, stroke_width=4)
    # An iron fence along the far edge.
    for x in range(0, WIDTH, 22):
        svg.path(f"M{x} 668V626l4 -8l4 8V668", fill="#4a4456", stroke=INK, stroke_width=2)
    svg.path(f"M0 636H{WIDTH}M0 660H{WIDTH}", stroke=INK, stroke_width=4)
    for x in range(30, WIDTH, 120):
        tomb(svg, x + rng.uniform(-20, 20), 700, 40, 56, rng.choice(("round", "round", "cross")), rng.uniform(-6, 6))
    for x in range(-40, WIDTH, 170):
        if ox + 40 < x < ox + 600 and rng.random() < 0.5:
            continue  # keep the middle calm under the panel's lower edge
        tomb(svg, x + rng.uniform(-30, 30), 780, 64, 92, rng.choice(("round", "round", "cross")), rng.uniform(-8, 8))
    for x, base, sx in ((ox + 28, 726, 1), (ox + 612, 726, -1), (ox - 120, 800, 1), (ox + 980, 800, -1),
                        (ox - 420, 760, -1), (ox + 1160, 760, 1)):
        hand(svg, x, base, sx)
    # Grass tufts, then a flat band of ground for the buttons and the footer ad.
    for x in range(10, WIDTH, 46):
        y = rng.uniform(820, 900)
        svg.path(f"M{n(x)} {n(y)}l-6 -14l9 10l2 -16l4 16l8 -10l-5 14z", fill="#4f5a3e", stroke=INK,
                 stroke_width=2, stroke_linejoin="round")
    svg.rect(0, 900, WIDTH, 60, fill=GROUND)
    return svg


def text(name, s, x, y, w, h, size, colour="#ffffff", align="left", outline=INK, outline_width=2, bold=True):
    item = {"text": s, "size": size, "color": colour, "align": align, "x": x, "y": y, "w": w, "h": h,
            "bold": bold, "outline": outline, "outlineWidth": outline_width, "mouse": False}
    if name:
        item = {"name": name, **item}
    return item


def layout():
    kids = [
        {"name": "sky_top", "rect": [LEFT, -400, WIDTH, 400], "fill": SKY_TOP, "mouse": False},
        {"name": "ground_bottom", "rect": [LEFT, HEIGHT, WIDTH, 400], "fill": GROUND, "mouse": False},
        {"name": "bg", "picture": "RecordsGraveyard", "x": LEFT, "y": 0, "mouse": False},
        # The panel keeps clear of the icon ads in the top corners (down to y 144).
        {"name": "panel", "picture": "PopupPanel", "x": 60, "y": 150, "w": 520, "h": 600, "mouse": False},
        text("heading_txt", "ゾンビのきろく", 60, 172, 520, 62, 44, colour=GOLD, align="center", outline_width=4),
        text("shougou_label", "称号", 60, 240, 520, 34, 24, colour=GOLD, align="center"),
        # One field for every title: as wide as the panel allows, at the one
        # size at which the longest title fits, so that the title neither
        # moves nor changes size from one rank to the next.
        text("shougou_txt", "ただのゾンビ", 72, 282, 496, 40, 28, align="center", outline=BLOOD, outline_width=3),
        {"name": "rule1", "rect": [100, 344, 440, 3], "fill": "#e8d36a80", "mouse": False},
    ]

    def row(name, s, y, h=40, size=28):
        """A record line: the game writes the whole line into `name`, which
        stays hidden; it is shown as a label on the left and its value ending
        at the panel's right, so that the values of all lines stand in one column."""
        return [{**text(name, s, 100, y, 440, h, size), "visible": False},
                text(name + "_label", "", 100, y, 440, h, size),
                text(name + "_value", "", 100, y, 440, h, size, align="right")]

    lines = [("kaihou_txt", "エリア開放率　0％"), ("complete_txt", "完全感染済みエリア数　0ヶ所"),
             ("rush_cnt_txt", "フィーバー突入回数 0回")]
    for i, (name, s) in enumerate(lines):
        kids += row(name, s, 364 + i * 54)
    kids.append(text("allZombie_label", "あつめたゾンビの数", 100, 364 + 3 * 54, 440, 40, 28))
    kids.append(text("get_allZombie_txt", "0体", 100, 574, 440, 56, 40, colour=ZSKIN, align="right", outline_width=3))
    kids.append({"name": "rule2", "rect": [100, 640, 440, 3], "fill": "#e8d36a80", "mouse": False})
    kids += row("playTime_txt", "プレイ時間　00:00:00", 658)
    # The menu keeps to the display's bottom, the icon ads to its top.
    kids.append({"name": "osusume_btn", "x": 400, "y": 812, "anchor": "bottom", "children": [
        {"picture": "BtnRed", "x": -110, "y": -40, "w": 220, "h": 80},
        text("label_txt", "おすすめアプリ", -110, -24, 220, 40, 26, align="center", outline_width=3)]})
    kids.append({"name": "menu_box", "x": 0, "y": 0, "anchor": "bottom", "children": [
        {"name": "back_btn", "symbol": "BackBtn", "x": 150, "y": 812},
        {"name": "sound_btn", "symbol": "SoundBtn", "x": 570, "y": 812},
        {"name": "help_btn", "symbol": "HelpBtn", "x": 570, "y": 812}]})
    for i, x in ((1, 20), (2, 500)):
        kids.append({"name": f"icon{i}", "rect": [0, 0, 120, 120], "fill": "#00000000", "x": x, "y": 24, "mouse": False,
                     "anchor": "top"})
    for i, x in ((1, 10), (2, 490)):
        kids.append({"name": f"waku{i}", "picture": "Waku", "x": x, "y": 14, "visible": False, "mouse": False,
                     "anchor": "top"})
    return {"children": kids}


def main():
    ui = os.path.join(ASSETS, "pictures", "ui")
    backdrop().save(os.path.join(ui, "RecordsGraveyard.svg"))
    write_json(os.path.join(ASSETS, "layouts", "DataScene.json"), layout())


if __name__ == "__main__":
    main()
