#!/usr/bin/env python3
"""Draws the Japan map's pictures and writes its layout.

Writes assets/pictures/japan/*.svg and assets/layouts/Japan.json: the nine
regions as pressable shapes in roughly their places, their three overlay sets
(locked, conquered, complete), the markers, the panel, the header, the notice
with its frames, the help pages and the menu. Edit the script, not the output.
"""
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
PIC = os.path.join(ROOT, "pictures", "japan")
from art import INK, KEY_COLOUR, KEY_LINES, write_json, write_svg  # noqa: E402
from ending import ending_frame  # noqa: E402
# How far the sea and the menu bar reach past the stage on either side, for
# wide displays (up to twice as wide as tall).
WING = 640
NAMES = ["", "関東", "東北", "北海道", "中部", "関西", "四国", "中国地方", "九州", "沖縄"]
WORLD = ["日本", "アメリカ", "イギリス", "ロシア", "カナダ", "オーストラリア", "ブラジル", "中国", "インド", "エジプト"]

# Region outlines as first drawn, in stage units; the map shows them scaled
# into the band between the detail panel and the menu (see `place`).
_REGIONS = {
    3: [(410, 330), (470, 296), (540, 290), (604, 262), (616, 306), (584, 356), (566, 404), (522, 392), (492, 414), (466, 382), (436, 392), (418, 366)],
    2: [(440, 420), (482, 410), (502, 440), (510, 500), (502, 560), (484, 600), (456, 602), (440, 560), (430, 500), (426, 452)],
    1: [(456, 605), (484, 604), (506, 640), (494, 690), (458, 702), (430, 682), (426, 642)],
    4: [(428, 510), (440, 562), (454, 604), (424, 640), (426, 686), (400, 712), (364, 702), (344, 662), (330, 622), (360, 580), (396, 540)],
    5: [(330, 624), (344, 664), (362, 702), (346, 746), (316, 762), (296, 722), (286, 682), (300, 642)],
    7: [(300, 642), (286, 682), (240, 694), (190, 704), (152, 698), (168, 664), (220, 650), (262, 640)],
    6: [(200, 722), (260, 712), (292, 726), (282, 762), (236, 768), (200, 752)],
    8: [(146, 704), (182, 712), (188, 762), (172, 812), (140, 834), (112, 802), (108, 752), (124, 716)],
    9: [(366, 796), (388, 774), (408, 760), (424, 766), (402, 788), (380, 802)],
}
# The footer ad takes the display's bottom 100 units and the menu stands
# above it, so the islands are drawn smaller, from just under the detail
# panel down to just over the menu; Okinawa keeps its size in an inset box
# of its own, clear of the menu and of the records button.
SCALE = 0.74
OKINAWA_BOX = (372, 650, 116, 84)


def place(p, n=None):
    """Where a point of the first drawing stands on the map."""
    x, y = p
    if n == 9:
        bx, by, bw, bh = OKINAWA_BOX
        return (round(x - 396 + bx + bw / 2, 1), round(y - 788 + by + bh / 2, 1))
    return (round((x - 362) * SCALE + 360, 1), round((y - 262) * SCALE + 314, 1))


REGIONS = {n: [place(p, n) for p in pts] for n, pts in _REGIONS.items()}
# Okinawa is too small to hit with a finger: its whole inset box takes the press.
_bx, _by, _bw, _bh = OKINAWA_BOX
HITS = {9: [(_bx, _by), (_bx + _bw, _by), (_bx + _bw, _by + _bh), (_bx, _by + _bh)]}
# Where a button stands (and so where the markers hang over it) when that is
# not its land's centre: 四国's marker hangs from its south coast and 中国地方's
# from its west, so that neither covers 中国地方's name; 北海道's from its
# south, so that the detail panel never hides its marker.
ANCHORS = {n: place(p, n) for n, p in {6: (246, 764), 7: (172, 690), 3: (500, 384)}.items()}
# The top centre of a name when it does not sit just under its land's mark.
LABELS = {n: place(p, n) for n, p in {7: (252, 608), 6: (244, 770)}.items()}
CENTRES = {n: place(p, n) for n, p in {3: (512, 342), 2: (470, 505), 1: (466, 652), 4: (390, 630), 5: (318, 700),
                                       7: (222, 674), 6: (244, 740), 8: (148, 766), 9: (396, 782)}.items()}


def svg(name, w, h, body, defs=""):
    write_svg(os.path.join(PIC, name + ".svg"), w, h, body, defs)


def box(n):
    xs = [p[0] for p in REGIONS[n]]
    ys = [p[1] for p in REGIONS[n]]
    x0, y0 = math.floor(min(xs)) - 6, math.floor(min(ys)) - 6
    return x0, y0, math.ceil(max(xs)) + 6 - x0, math.ceil(max(ys)) + 6 - y0


def shape(n, fill, extra="", stroke=INK, width=4):
    x0, y0, w, h = box(n)
    pts = " ".join(f"{x - x0},{y - y0}" for x, y in REGIONS[n])
    return w, h, f'<polygon points="{pts}" fill="{fill}" stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round"/>' + extra


# A land's mark (padlock, flag or skull) is a picture of its own, over the
# land's centre, so that the layout knows where it stands: MARK_BOX is its
# extent about that centre.
MARK_BOX = (-18, -20, 36, 36)


def mark_box(n):
    cx, cy = CENTRES[n]
    return (cx + MARK_BOX[0], cy + MARK_BOX[1], MARK_BOX[2], MARK_BOX[3])


def mark_svg(name, body):
    svg(name, MARK_BOX[2], MARK_BOX[3], f'<g transform="translate({-MARK_BOX[0]},{-MARK_BOX[1]})">{body}</g>')


PADLOCK = (f'<path d="M-8 -4 v-6 a8 8 0 0 1 16 0 v6" fill="none" stroke="{INK}" stroke-width="3"/>'
           f'<rect x="-11" y="-4" width="22" height="16" rx="3" fill="#8a8ea3" stroke="{INK}" stroke-width="3"/>')
FLAG = (f'<path d="M-2 12 V-16" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M-2 -16 h18 l-5 6 l5 6 h-18 z" fill="#b3202a" stroke="{INK}" stroke-width="2"/>')
SKULL = (f'<circle cx="0" cy="-2" r="11" fill="#f3efe0" stroke="{INK}" stroke-width="3"/>'
         f'<rect x="-6" y="6" width="12" height="7" fill="#f3efe0" stroke="{INK}" stroke-width="2"/>'
         f'<circle cx="-4" cy="-3" r="3" fill="{INK}"/><circle cx="4" cy="-3" r="3" fill="{INK}"/>')


def draw():
    os.makedirs(PIC, exist_ok=True)
    # The sea reaches WING past the stage on either side, for wide displays.
    spots = [(40, 420), (90, 520), (30, 640), (560, 480), (590, 600), (520, 760), (380, 800), (60, 300), (300, 320), (560, 700)]
    wing_spots = [(x + dx, y) for dx in (-640, 640) for x, y in spots if not 300 <= y <= 340]
    waves = "".join(f'<path d="M{x + WING} {y} q10 -6 20 0 q10 6 20 0" fill="none" stroke="#4a6a9a" stroke-width="2" opacity="0.6"/>'
                    for x, y in spots + wing_spots)
    width = 640 + 2 * WING
    grid = "".join(f'<path d="M0 {y} H{width}" stroke="#3a4f7a" stroke-width="1" opacity="0.5"/>' for y in range(0, 960, 80))
    grid += "".join(f'<path d="M{x} 0 V960" stroke="#3a4f7a" stroke-width="1" opacity="0.5"/>' for x in range(0, width, 80))
    svg("JpSea", width, 960, f'<rect width="{width}" height="960" fill="url(#sea)"/>{grid}{waves}'
        f'<rect x="{_bx + WING}" y="{_by}" width="{_bw}" height="{_bh}" rx="8" fill="none" stroke="#8aa6d6" stroke-width="3" opacity="0.8"/>',
        '<linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1d2b4f"/><stop offset="1" stop-color="#2b4a78"/></linearGradient>')
    for n in REGIONS:
        w, h, body = shape(n, "#e9dcb5")
        svg(f"JpLand{n}", w, h, body)
        w, h, body = shape(n, "#3b3f55", stroke=INK)
        svg(f"JpLocked{n}", w, h, body)
        w, h, body = shape(n, "#8fbf6a")
        svg(f"JpSeiha{n}", w, h, body)
        w, h, body = shape(n, "#b3202a")
        svg(f"JpComplete{n}", w, h, body)
    for name, body in (("JpPadlock", PADLOCK), ("JpFlag", FLAG), ("JpSkull", SKULL)):
        mark_svg(name, body)
    svg("JpBoss", 84, 84,
        f'<circle cx="42" cy="42" r="38" fill="#c8323c" stroke="{INK}" stroke-width="4"/>'
        f'<path d="M18 46 q0 -26 24 -26 q24 0 24 26 z" fill="#5b6b3a" stroke="{INK}" stroke-width="3"/>'
        f'<rect x="14" y="44" width="56" height="8" rx="3" fill="#4a5830" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M30 58 l6 6 M54 58 l-6 6" stroke="#ffffff" stroke-width="4"/>'
        f'<path d="M42 4 l6 10 h-12 z" fill="#e8d36a" stroke="{INK}" stroke-width="2"/>')
    svg("JpSelect", 60, 50,
        f'<path d="M6 6 H54 L30 44 Z" fill="#e8d36a" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        '<path d="M16 12 H44" stroke="#ffffff" stroke-width="3" opacity="0.6"/>')
    svg("JpPanel", 600, 140,
        '<path d="M24 2H576A22 22 0 0 1 598 24V116A22 22 0 0 1 576 138H24A22 22 0 0 1 2 116V24A22 22 0 0 1 24 2Z" fill="#20243a" fill-opacity="0.92" stroke="#e8d36a" stroke-width="4"/>')
    svg("JpHeader", 340, 120,
        '<path d="M18 2H322A16 16 0 0 1 338 18V102A16 16 0 0 1 322 118H18A16 16 0 0 1 2 102V18A16 16 0 0 1 18 2Z" fill="#20243a" fill-opacity="0.9" stroke="#e8d36a" stroke-width="4"/>'
        '<circle cx="28" cy="38" r="12" fill="#8fbf6a" stroke="#1b1b2f" stroke-width="3"/>'
        '<path d="M18 84 q10 -22 20 0 z" fill="#8fbf6a" stroke="#1b1b2f" stroke-width="3"/><circle cx="28" cy="70" r="8" fill="#8fbf6a" stroke="#1b1b2f" stroke-width="3"/>')
    # The bar reaches down to the display's bottom edge: its lower 100 units
    # are where the maker's footer ad shows, under no button.
    svg("JpMenuBar", width, 220, f'<rect width="{width}" height="220" fill="#20243a" fill-opacity="0.95"/>'
        f'<rect y="120" width="{width}" height="100" fill="#161a2c"/><path d="M0 2 H{width}" stroke="#e8d36a" stroke-width="4"/>'
        f'<path d="M0 120 H{width}" stroke="#3a3f5c" stroke-width="2"/>')
    svg("JpMenuBtn", 116, 84,
        '<path d="M16 6H100A14 14 0 0 1 114 20V68A14 14 0 0 1 100 82H16A14 14 0 0 1 2 68V20A14 14 0 0 1 16 6Z" fill="#26486b" stroke="#1b1b2f" stroke-width="4"/>'
        '<path d="M16 2H100A14 14 0 0 1 114 16V62A14 14 0 0 1 100 76H16A14 14 0 0 1 2 62V16A14 14 0 0 1 16 2Z" fill="#3a6ea5" stroke="#1b1b2f" stroke-width="4"/>')
    svg("JpSmallBtn", 74, 74,
        '<circle cx="37" cy="39" r="33" fill="#8e1f28" stroke="#1b1b2f" stroke-width="4"/>'
        '<circle cx="37" cy="35" r="33" fill="#c8323c" stroke="#1b1b2f" stroke-width="4"/>')


def text(name, value, x, y, w, h, size, colour="#ffffff", align="center", outline=INK, on=None, **extra):
    t = {"text": value, "x": x, "y": y, "w": w, "h": h, "size": size, "bold": True, "align": align,
         "color": colour, "outline": outline, "outlineWidth": 3, "mouse": False}
    if name:
        t["name"] = name
    if on is not None:
        t["on"] = on
    t.update(extra)
    return t


def button(name, label, x, y, picture="JpMenuBtn", w=116, h=84, size=24, frames=None):
    item = {"name": name, "x": x, "y": y, "children": [{"picture": picture, "x": -w / 2, "y": -h / 2}]}
    if frames:
        item["frames"] = len(frames)
        item["children"] += [text(None, f, -w / 2, -h / 2 + (h - 6 - size * 1.3) / 2, w, size * 1.4, size, on=i + 1)
                             for i, f in enumerate(frames)]
    else:
        item["children"].append(text(None, label, -w / 2, -h / 2 + (h - 6 - size * 1.3) / 2, w, size * 1.4, size))
    return item


def overlay_set(name, prefix, picture, mark):
    kids = []
    for n in range(1, 10):
        x0, y0, _, _ = box(n)
        mx, my, _, _ = mark_box(n)
        kids.append({"name": f"{prefix}{n}", "x": x0, "y": y0, "children": [
            {"picture": f"{picture}{n}"},
            {"name": "mark", "picture": mark, "x": round(mx - x0, 1), "y": round(my - y0, 1)}]})
    return {"name": name, "mouse": False, "mouseChildren": False, "children": kids}


# The maps' pop-ups: centred on the stage's middle (480), they keep clear of
# the detail panel, which ends at 312, on the shortest display.
POP_H = 330
POP_SQUEEZE = 0.79


def cover(on=None):
    """Under a sheet, as wide and tall as any display: a press beside the sheet
    lands here and goes no further, so nothing beneath the sheet takes it."""
    item = {"name": "cover", "rect": [-900, -1400, 1800, 2800], "fill": "#00000000"}
    if on:
        item["on"] = on
    return item


def tap_to_close(f):
    return text(None, "タップでとじる", -200, 150, 400, 34, 22, colour="#e8d36a", on=f)


def notice_pop(tap_only, before_won, after_won):
    """The notice of both maps: frames that only say to tap, the frames both
    have (2: an area reached 100 %, 7: an army was beaten, 11: the end of the
    game) and each map's own, before and after frame 7."""
    kids = [{"picture": "PopupPanel", "anchor": "center", "x": 0, "y": 0}]
    for f in tap_only:
        kids.append(tap_to_close(f))
    kids += [text(None, "感染率100％達成！", -230, -170, 460, 60, 40, colour="#e8d36a", on=2),
             text("Area_Name_txt", "", -230, -70, 460, 56, 40, on=2),
             text(None, "の感染率が100％になりました。\nすべての人間がゾンビになった！", -230, 0, 460, 100, 26, on=2), tap_to_close(2)]
    kids += before_won
    kids += [text(None, "勝利！", -230, -170, 460, 60, 44, colour="#e8d36a", on=7),
             text("Won_enemyName", "", -240, -90, 480, 50, 30, on=7),
             text("kaihou_txt", "", -230, -10, 460, 56, 40, colour="#8fbf6a", on=7),
             text(None, "が解放された！\nさっそく感染させにいこう。", -230, 50, 460, 90, 26, on=7), tap_to_close(7)]
    kids += after_won
    # The pop-up stands at the display's middle; at its drawn height it would
    # reach over the detail panel's lower edge, so the panel is drawn shorter
    # and what is on it drawn closer together about its middle.
    kids[0]["h"] = POP_H
    for kid in kids[1:]:
        middle = kid["y"] + kid.get("h", 0) / 2
        kid["y"] = round(middle * POP_SQUEEZE - kid.get("h", 0) / 2, 1)
    # 11, the end of the game, is a screen of its own over the whole display.
    kids[0]["on"] = [1, 10]
    kids += ending_frame(text, button)
    return {"name": "notice_pop", "x": -3000, "y": 480, "frames": 11, "children": [cover([1, 11])] + kids}


def notice():
    # 6: first play, the army of 東北 stands by.
    army = [text(None, "防衛軍があらわれた！", -230, -178, 460, 60, 36, colour="#e8d36a", on=6),
            text(None, "関東の感染率が20％に達し、\n東北エリアに防衛軍が出動した。\n\n光っている東北をタップして\n防衛軍を撃退しよう！\nゾンビが多いほど有利だ。",
                 -230, -88, 460, 200, 24, on=6), tap_to_close(6)]
    # 9: first play.
    first = [text(None, "感染を広げろ！", -230, -178, 460, 60, 36, colour="#e8d36a", on=9),
             text(None, "まずは関東エリアをタップして、\n街の人間をおそおう。\n\n関東の感染率が20％になると、\n次の東北エリアに\n防衛軍があらわれる。",
                  -230, -88, 460, 200, 24, on=9), tap_to_close(9)]
    return notice_pop((1, 3, 4, 5, 8, 10), army, first)


def help_panel(map_page=("マップのみかた", "エリアをタップで選び、\nもう一度タップでそのエリアへ。\n感染率20％で次のエリアに防衛軍。\n防衛軍をたおすとエリア解放！\nショップでゾンビを強化しよう。")):
    """The help of both maps: how an area and a battle play, then how the map itself is read."""
    pages = {
        1: ("エリアのあそびかた", "画面をタップすると、ゾンビが\nその場所へ歩いていく。\n人間をつかまえるとゾンビが増える。\n感染率を上げて次のエリアへ！"),
        2: ("防衛軍とのたたかい", "ゾンビの大群が街へ進む。\n敵をタップして攻撃しよう。\n敵の攻撃でゾンビは減っていく。\n3体の敵をすべて倒せば勝利！"),
        3: map_page,
    }
    # As short as the notices, and the texts fill it: no empty lower half.
    kids = [{"picture": "PopupPanel", "anchor": "center", "x": 0, "y": 0, "h": POP_H}]
    for f, (title, body) in pages.items():
        lines = body.count("\n") + 1
        kids += [text(None, title, -230, -146, 460, 56, 36, colour="#e8d36a", on=f),
                 text(None, body, -230, 22 - lines * 17, 460, lines * 34 + 8, 26, on=f)]
    kids.append(text(None, "タップでとじる", -200, 118, 400, 34, 22, colour="#e8d36a"))
    # The keys on a strip of their own under the sheet: the sheet is as short
    # as the notices, and without a keyboard the strip goes and leaves no gap.
    kids.append({"name": "keys", "children": [
        {"rect": [-236, POP_H / 2 + 6, 472, 62], "fill": "#1b1b2fe6", "stroke": "#e8d36a", "strokeWidth": 2,
         "radius": 12},
        *[text(None, s, -230, POP_H / 2 + 12 + i * 25, 460, 26, 18, colour=KEY_COLOUR)
          for i, s in enumerate(KEY_LINES)]]})
    return {"name": "help", "x": 320, "y": 480, "frames": 3, "children": [cover()] + kids}


def held(item, edge):
    """The part, held to that edge of the display."""
    item["anchor"] = edge
    return item


def header_places():
    """The icon ads' places, at the display's top."""
    return [{"name": "icon1", "rect": [0, 0, 120, 120], "fill": "#00000000", "x": 20, "y": 24, "mouse": False, "anchor": "top"},
            {"name": "icon2", "rect": [0, 0, 120, 120], "fill": "#00000000", "x": 500, "y": 24, "mouse": False, "anchor": "top"},
            {"name": "waku1", "picture": "Waku", "x": 10, "y": 14, "visible": False, "mouse": False, "anchor": "top"},
            {"name": "waku2", "picture": "Waku", "x": 490, "y": 14, "visible": False, "mouse": False, "anchor": "top"}]


def controls(map_name, panel_extra=()):
    """What both maps have around their map: the detail panel (its name clip
    first, then `panel_extra`), the share and own-apps buttons, the records
    button and the menu bar. The panel and the buttons above the map keep to
    the display's top, the records button and the menu to its bottom."""
    return [
        # Clear of the icon ads' frames above it, with room to read as apart.
        {"name": "map_detail", "x": 20, "y": 172, "frames": 2, "anchor": "top", "children": [
            {"picture": "JpPanel"},
            map_name,
            *panel_extra,
            text("hissuKansen_txt", "", 290, 10, 300, 120, 24, on=1),
            # While the army waits the locked face offers the battle as a button (the panel takes the press).
            {"name": "army_btn", "x": 320, "y": 30, "visible": False, "mouse": False, "on": 1, "children": [
                {"picture": "BtnRed", "w": 250, "h": 80},
                text(None, "防衛軍を撃退する", 0, 16, 250, 44, 26)]},
            text("area_percent", "", 20, 74, 260, 44, 30, colour="#ffffff", align="left", on=2),
            {"picture": "BtnRed", "x": 320, "y": 30, "w": 250, "h": 80, "on": 2, "mouse": False},
            text("lock_txt", "", 320, 46, 250, 44, 28, on=2)]},
        # Share and own-apps buttons along the open sea.
        *[held(button(name, label, 62 + i * 84, 358, picture="JpSmallBtn", w=74, h=74, size=15), "top")
          for i, (name, label) in enumerate([("osusume_btn", "おすすめ"), ("review_btn", "レビュー"),
                                             ("tw_btn", "Twitter"), ("line_btn", "LINE")])],
        held(button("data_btn", "記録", 560, 690, size=28), "bottom"),
        # Above the maker's footer ad (the display's bottom 100 units), which
        # takes every press over it.
        {"name": "menu_box", "x": 0, "y": 740, "anchor": "bottom", "children": [
            {"picture": "JpMenuBar", "x": -WING},
            button("world_btn", None, 68, 60, frames=["日本へ", "世界へ"]),
            button("news_btn", "ニュース", 190, 60),
            button("shop_btn", "ショップ", 312, 60),
            {"name": "sound_btn", "symbol": "SoundBtn", "x": 440, "y": 60},
            {"name": "help_btn", "symbol": "HelpBtn", "x": 560, "y": 60}]}]


def label_at(n):
    """The top centre of a name: just under its land's mark, where the mark
    leaves it whole to read, unless LABELS places it."""
    if n in LABELS:
        return LABELS[n]
    mx, my, mw, mh = mark_box(n)
    return (mx + mw / 2, round(my + mh + 2, 1))


def name_box(n):
    """The name's drawn extent (x, y, w, h): full-width glyphs of the name's size."""
    x, y = label_at(n)
    w = len(NAMES[n]) * 20
    return (x - w / 2, y, w, 28)


def meet(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


RECORDS_BOX = (560 - 58, 690 - 42, 116, 84)


def check():
    """The map's promise: no name lies on a mark, on another name or under the records button."""
    faults = []
    for n in range(1, 10):
        for j in range(1, 10):
            if meet(name_box(n), mark_box(j)):
                faults.append(f"the name {NAMES[n]} lies on the mark of {NAMES[j]}")
            if j > n and meet(name_box(n), name_box(j)):
                faults.append(f"the names {NAMES[n]} and {NAMES[j]} meet")
        if meet(name_box(n), RECORDS_BOX):
            faults.append(f"the name {NAMES[n]} lies under the records button")
    return faults


def layout():
    kids = [{"name": "haikei", "picture": "JpSea", "x": -WING, "mouse": False},
            # Beyond the sea's top and bottom edges on tall screens: its own end colours.
            {"name": "sea_top", "rect": [-WING, -400, 640 + 2 * WING, 400], "fill": "#1d2b4f", "mouse": False},
            {"name": "sea_bottom", "rect": [-WING, 960, 640 + 2 * WING, 400], "fill": "#2b4a78", "mouse": False}]
    # Regions: each button is its land, pressed anywhere on its outline; its place anchors the markers.
    for n in range(1, 10):
        x0, y0, w, h = box(n)
        cx, cy = ANCHORS.get(n, CENTRES[n])
        kids.append({"name": f"t{n}", "x": cx, "y": cy, "children": [
            {"picture": f"JpLand{n}", "x": x0 - cx, "y": y0 - cy, "mouse": False},
            {"polygon": [[x - cx, y - cy] for x, y in HITS.get(n, REGIONS[n])]}]})
    kids.append(overlay_set("kaikin", "kaikin", "JpLocked", "JpPadlock"))
    kids.append(overlay_set("seiha", "seiha", "JpSeiha", "JpFlag"))
    kids.append(overlay_set("complete_Jpn", "complete", "JpComplete", "JpSkull"))
    kids.append({"name": "boss_icon", "x": -3000, "y": 0, "frames": 12, "autoplay": True, "mouse": False, "mouseChildren": False, "children": [
        {"picture": "JpBoss", "anchor": "center", "keys": [{"f": 1, "x": 0, "y": 0}, {"f": 6, "x": 0, "y": -8}, {"f": 12, "x": 0, "y": 0}]}]})
    kids.append({"name": "select_icon", "x": -3000, "y": 0, "frames": 12, "autoplay": True, "mouse": False, "mouseChildren": False, "children": [
        {"picture": "JpSelect", "anchor": "center", "keys": [{"f": 1, "x": 0, "y": -6}, {"f": 6, "x": 0, "y": 2}, {"f": 12, "x": 0, "y": -6}]}]})
    # Names above the markers: a marker never hides a name.
    kids.append({"name": "labels", "mouse": False, "mouseChildren": False, "children": [
        text(f"label{n}", NAMES[n], label_at(n)[0] - 60, label_at(n)[1], 120, 28, 20) for n in range(1, 10)]})
    # Header and ad places.
    kids += header_places()
    kids.append({"name": "major_data", "x": 150, "y": 24, "mouse": False, "mouseChildren": False, "anchor": "top", "children": [
        {"picture": "JpHeader"},
        text("world_percent", "全世界の感染率:0%", 46, 16, 286, 40, 26, align="left"),
        text("stock_txt", "0体", 46, 64, 280, 44, 32, colour="#8fbf6a", align="right")]})
    map_name = {"name": "map_name", "x": 20, "y": 14, "frames": 19, "mouse": False, "children": [
        # A long name (オーストラリア) takes a smaller size to stay inside its 260.
        text(None, name, 0, 0, 260, 56, 40 if len(name) <= 6 else 34, colour="#e8d36a", align="left", on=f)
        for f, name in ((f, (NAMES + WORLD)[f] if f <= 9 else WORLD[f - 10]) for f in range(1, 20))]}
    kids += controls(map_name, [text(None, "エリア", 20, 74, 120, 40, 26, align="left")])
    kids.append(help_panel())
    kids.append(notice())
    return {"children": kids}


def main():
    faults = check()
    if faults:
        sys.exit("japan_map.py: " + "; ".join(faults))
    draw()
    write_json(os.path.join(ROOT, "layouts", "Japan.json"), layout())


if __name__ == "__main__":
    main()
