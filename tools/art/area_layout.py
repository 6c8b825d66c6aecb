#!/usr/bin/env python3
"""Writes the area scene's layouts: GameScene, the zombie and the digits of the
number pop (two sizes), into assets/layouts/. Its plus sign is frame 1 of
Fugou, which battle_layouts.py writes with the battle's minus."""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "layouts")
from art import GOLD, INK, KEY_COLOUR, KEY_LINES, PANEL_SHEER as PANEL, write_json  # noqa: E402
RED, BLUE, GREY = "#c8323c", "#3a6ea5", "#55596b"

NAMES = ["関東", "東北", "北海道", "中部", "関西", "四国", "中国地方", "九州", "沖縄",
         "アメリカ", "イギリス", "ロシア", "カナダ", "オーストラリア", "ブラジル", "中国", "インド", "エジプト"]


def text(name, s, x, y, w, h, size, colour="#ffffff", align="left", bold=True, outline=INK, **extra):
    t = {"text": s, "x": x, "y": y, "w": w, "h": h, "size": size, "color": colour, "align": align,
         "bold": bold, "outline": outline, "mouse": False}
    if name:
        t["name"] = name
    t.update(extra)
    return t


def panel(x, y, w, h, fill=PANEL, stroke=GOLD, radius=16, sw=4, **extra):
    p = {"rect": [x, y, w, h], "fill": fill, "stroke": stroke, "strokeWidth": sw, "radius": radius}
    p.update(extra)
    return p


def button(name, x, y, faces):
    """A menu button: one (colour, icon, label) per frame."""
    kids = []
    for f, (colour, icon, label) in enumerate(faces, start=1):
        kids.append(panel(0, 0, 92, 86, fill=colour, stroke=GOLD if colour != GREY else "#8a8fa8", radius=18, on=f))
        kids.append(panel(6, 6, 80, 30, fill="#ffffff22", stroke="#00000000", radius=10, sw=0, on=f, mouse=False))
        kids.append({"picture": icon, "x": 26, "y": 8, "on": f, "mouse": False})
        kids.append(text(None, label, 0, 52, 92, 26, 17, align="center", on=f))
    return {"name": name, "x": x, "y": y, "frames": len(faces), "children": kids}


def game_scene():
    kids = []
    # The town reaches 640 past the stage on either side (area_art.WING), for wide displays.
    kids.append({"name": "sky_top", "rect": [-640, -400, 1920, 400], "fill": "#2b2d4a", "mouse": False})
    kids.append({"name": "street_bottom", "rect": [-640, 960, 1920, 400], "fill": "#1b1b2f", "mouse": False})
    kids.append({"name": "Haikei", "mouse": False, "children": [
        {"name": "_in", "frames": 18, "children": [{"picture": f"AreaBG{n}", "x": -640, "on": n} for n in range(1, 19)]}]})
    # Edge markers: odd on the right edge, even on the left (held to the
    # display's edges, where humans walk in from), then start places inside the field.
    rows = [380, 480, 590, 700]
    for n in range(1, 9):
        x = 660 if n % 2 == 1 else -20
        kids.append({"name": f"t{n}", "x": x, "y": rows[(n - 1) // 2], "rect": [-4, -4, 8, 8],
                     "fill": "#00000000", "mouse": False, "visible": False,
                     "anchor": "right" if n % 2 == 1 else "left"})
    inner = [(100, 400), (240, 420), (400, 410), (540, 400), (80, 540), (200, 560), (440, 550), (560, 560),
             (120, 680), (280, 690), (420, 700), (540, 690)]
    for i, (x, y) in enumerate(inner, start=9):
        kids.append({"name": f"t{i}", "x": x, "y": y, "rect": [-4, -4, 8, 8], "fill": "#00000000",
                     "mouse": False, "visible": False})
    kids.append({"name": "zombie", "symbol": "AreaZombie", "x": 320, "y": 560, "mouse": False})
    kids.append({"name": "tapArea", "x": 320, "y": 535, "rect": [-320, -225, 640, 450], "fill": "#00000000"})

    kids.append({"name": "rush_BG", "mouse": False, "children": [
        {"rect": [-640, 300, 1920, 470], "fill": "#b3202a38"}]})
    kids.append({"name": "mirror1", "x": 0, "y": 238, "frames": 12, "mouse": False, "children": [
        {"picture": "RushBandTop", "x": -640, "on": [1, 12]},
        {"picture": "RushSkull", "x": 24, "y": 5, "on": [1, 12]},
        {"picture": "RushSkull", "x": 556, "y": 5, "on": [1, 12]},
        text(None, "ZOMBIE RUSH!!", 90, 8, 460, 56, 46, colour=GOLD, align="center", on=[1, 6]),
        text(None, "ZOMBIE RUSH!!", 90, 8, 460, 56, 46, colour="#ffffff", align="center", on=[7, 12])]})
    kids.append({"name": "mirror2", "x": 0, "y": 716, "frames": 12, "mouse": False, "children": [
        {"picture": "RushBandBottom", "x": -640, "y": 0, "on": [1, 12]},
        text(None, "スピード2倍！　人間が大量発生中！", 0, 8, 640, 36, 26, colour="#ffffff", align="center", on=[1, 6]),
        text(None, "スピード2倍！　人間が大量発生中！", 0, 8, 640, 36, 26, colour=GOLD, align="center", on=[7, 12])]})

    # The icon ads, the stock and the own-apps button keep to the display's
    # top, the menu and the rush button to its bottom.
    kids.append({"name": "icon1", "x": 20, "y": 24, "rect": [0, 0, 120, 120], "fill": "#00000000", "mouse": False,
                 "anchor": "top"})
    kids.append({"name": "icon2", "x": 500, "y": 24, "rect": [0, 0, 120, 120], "fill": "#00000000", "mouse": False,
                 "anchor": "top"})
    kids.append({"name": "waku1", "picture": "Waku", "x": 10, "y": 14, "visible": False, "mouse": False,
                 "anchor": "top"})
    kids.append({"name": "waku2", "picture": "Waku", "x": 490, "y": 14, "visible": False, "mouse": False,
                 "anchor": "top"})

    # The stock box hangs 56 above its registration point, so the second number
    # pop (a quarter of the box's size right of and below that point) rises in
    # the clear strip just under the box, below the stock figure, never over
    # the box's text.
    # The box stands clear between the icon ads' frames, with room to read
    # as apart from them.
    title = {"name": "Area_title", "x": -140, "y": -226, "frames": 18, "mouse": False, "children": []}
    for n, name in enumerate(NAMES, start=1):
        title["children"].append(panel(0, 0, 280, 38, fill=RED, stroke=GOLD, radius=12, sw=3, on=n))
        title["children"].append(text(None, name + "エリア", 0, 2, 280, 34, 26, align="center", on=n))
    kids.append({"name": "Stock_Box", "x": 320, "y": 248, "mouse": False, "anchor": "top", "children": [
        panel(-150, -236, 300, 180),
        title,
        # The label keeps its own strip on the left; the stock's box starts
        # after it, so a long stock shrinks instead of running over the label.
        text(None, "ゾンビ", -140, -164, 64, 26, 18, colour=GOLD, align="left"),
        text("stock_txt", "0体", -76, -186, 216, 56, 40, align="right", outlineWidth=3),
        {"rect": [-140, -128, 280, 2], "fill": "#e8d36a80"},
        text("kansen_txt", "感染率:0%", -140, -124, 280, 32, 24, colour="#ff8a8a", align="left"),
        text("HissuKansen_txt", "", -140, -90, 280, 26, 18, colour="#ffffff", align="left")]})

    kids.append({"name": "osusume_btn", "x": 20, "y": 176, "anchor": "top", "children": [
        panel(0, 0, 120, 56, fill=BLUE, stroke=GOLD, radius=18),
        {"picture": "IconApps", "x": 6, "y": 8, "mouse": False},
        text(None, "おすすめ", 42, 14, 76, 28, 17, align="center")]})

    kids.append({"name": "menu_box", "x": 0, "y": 766, "anchor": "bottom", "children": [
        button("shop_btn", 160, 0, [(RED, "IconShop", "ショップ"), (GREY, "IconLock", "ショップ")]),
        button("help_btn", 256, 0, [(BLUE, "IconHelp", "ヘルプ")]),
        button("world_btn", 352, 0, [(BLUE, "IconMap", "マップ"), (GREY, "IconLock", "マップ"),
                                     (BLUE, "IconMap", "マップ"), (GREY, "IconLock", "マップ")]),
        button("sound_btn", 448, 0, [(BLUE, "IconSoundOn", "サウンド"), (GREY, "IconSoundOff", "サウンド")]),
        button("news_btn", 544, 0, [(BLUE, "IconNews", "ニュース"), (GREY, "IconLock", "ニュース")])]})

    # The rush button is all text: no picture behind its words.
    kids.append({"name": "rush_btn", "x": 6, "y": 766, "frames": 3, "anchor": "bottom", "children": [
        panel(0, 0, 148, 86, fill="#3a3e5a", stroke="#8a8fa8", radius=18, on=1),
        text(None, "ゾンビラッシュ", 0, 6, 148, 24, 17, colour="#c8cbe0", align="center", on=1),
        panel(0, 0, 148, 86, fill=RED, stroke=GOLD, radius=18, on=2),
        text(None, "ラッシュ", 0, 10, 148, 34, 28, colour=GOLD, align="center", on=2),
        text(None, "発動できる！", 0, 48, 148, 28, 20, colour="#ffffff", align="center", on=2),
        panel(0, 0, 148, 86, fill="#e8702a", stroke=GOLD, radius=18, on=3),
        text(None, "ラッシュ中！", 0, 6, 148, 24, 17, colour="#ffffff", align="center", on=3),
        text("dispTime", "", 0, 34, 148, 40, 30, colour="#ffffff", align="center", on=[1, 3])]})

    def lines(rows, y0, step, size, colour="#ffffff", on=None):
        out = []
        for i, s in enumerate(rows):
            t = text(None, s, -240, y0 + i * step, 480, size + 10, size, colour=colour, align="center")
            if on:
                t["on"] = on
            out.append(t)
        return out

    notice = [{"rect": [-900, -1400, 1800, 2800], "fill": "#1b1b2f99", "on": [1, 4]},
              {"picture": "PopupPanel", "anchor": "center", "h": 360, "on": [1, 4]}]
    notice.append(text(None, "防衛軍出現！", -240, -150, 480, 56, 44, colour="#ff5a5a", align="center", on=1))
    notice.append(text("Next_Area_txt", "", -240, -84, 480, 48, 36, colour=GOLD, align="center", on=1))
    notice += lines(["に防衛軍が現れた！", "マップで防衛軍を倒すと", "次のエリアへ進めるぞ！"], -30, 40, 26, on=1)
    notice.append(text(None, "お知らせ", -240, -40, 480, 56, 40, colour=GOLD, align="center", on=2))
    notice.append(text(None, "はじめての捕食！", -240, -150, 480, 56, 42, colour="#ff5a5a", align="center", on=3))
    notice += lines(["人間を襲うと", "仲間のゾンビが増える！", "集めたゾンビはショップで", "強化アイテムと交換できるぞ"], -76, 40, 26, on=3)
    notice.append(text(None, "東北エリアに", -240, -150, 480, 50, 38, colour=GOLD, align="center", on=4))
    notice.append(text(None, "防衛軍出現！", -240, -104, 480, 54, 42, colour="#ff5a5a", align="center", on=4))
    notice += lines(["マップとニュースが使えるようになった", "マップで防衛軍を倒して", "次のエリアへ進もう！"], -30, 40, 24, on=4)
    notice.append(text(None, "タップしてつづける", -240, 124, 480, 30, 20, colour="#c8cbe0", align="center", on=[1, 4]))
    kids.append({"name": "notice_pop", "x": -3000, "y": 480, "frames": 4, "visible": False, "children": notice})

    # The sheet stands between the icon ads' frames and the footer ad on
    # every display: from 172 to 844, its middle 28 below the stage's.
    help_kids = [{"rect": [-900, -1400, 1800, 2800], "fill": "#1b1b2f99"},
                 {"name": "sheet", "picture": "PopupPanel", "anchor": "center", "y": 28, "w": 560, "h": 672},
                 text(None, "あそびかた", -270, -290, 540, 60, 46, colour=GOLD, align="center"),
                 # Beside the first lines, below the blood splash of the panel's corner.
                 {"picture": "AreaZombie_walk1", "x": -250, "y": -210},
                 {"picture": "AreaZombie_eat", "x": 160, "y": -210}]
    help_kids += lines(["画面をタップすると", "ゾンビがそこへ歩いていく"], -214, 38, 26)
    help_kids += lines(["人間をつかまえると", "仲間のゾンビが増える！"], -126, 38, 26)
    help_kids += lines(["エリアの感染率を上げると", "次のエリアに防衛軍が現れる"], -38, 38, 26, colour="#ff8a8a")
    help_kids += lines(["ゾンビラッシュは40分に1回", "歩く速さ2倍、人間も大量発生！"], 50, 38, 26, colour=GOLD)
    help_kids += lines(["集めたゾンビはショップで", "強化アイテムと交換できる"], 138, 38, 26)
    # The keys in the room between the last lines and the close hint.
    help_kids.append({"name": "keys", "children": [
        {"rect": [-240, 228, 480, 2], "fill": "#e8d36a66"},
        *[text(None, s, -270, 238 + i * 26, 540, 26, 18, colour=KEY_COLOUR, align="center")
         for i, s in enumerate(KEY_LINES)]]})
    help_kids.append(text(None, "タップでとじる", -270, 300, 540, 34, 24, colour="#c8cbe0", align="center"))
    kids.append({"name": "help", "x": -3000, "y": 480, "visible": False, "children": help_kids})
    return {"frames": 1, "children": kids}


def digits(size, w, h):
    """A pop digit hangs from the middle of its foot: the pop keeps a digit
    inside the field by half its width, which only works from its centre."""
    kids = [text(None, str(d), -w // 2, -h, w, h, size, colour=GOLD, align="center", outlineWidth=3, on=d)
            for d in range(1, 10)]
    kids.append(text(None, "0", -w // 2, -h, w, h, size, colour=GOLD, align="center", outlineWidth=3, on=10))
    return {"frames": 11, "children": kids}


def zombie():
    parts = [("stand", [1, 1]), ("walk1", [2, 5]), ("stand", [6, 8]), ("walk2", [9, 12]), ("stand", [13, 14]), ("eat", [15, 15])]
    return {"frames": 15, "children": [
        {"ellipse": [-30, 48, 60, 14], "fill": "#1b1b2f40", "mouse": False, "on": [1, 15]}] +
        [{"picture": f"AreaZombie_{p}", "x": -45, "y": -60, "on": on} for p, on in parts]}


def main():
    os.makedirs(OUT, exist_ok=True)
    out = {
        "GameScene": game_scene(),
        "NormalNum": digits(36, 24, 44),
        "NormalNumBig": digits(47, 31, 57),
        "AreaZombie": zombie(),
    }
    for name, layout in out.items():
        write_json(os.path.join(OUT, name + ".json"), layout)


if __name__ == "__main__":
    main()
