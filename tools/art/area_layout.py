#!/usr/bin/env python3
"""Writes the area scene's layouts: GameScene, the zombie, the digits of the
number pop (two sizes) and its plus sign, into assets/layouts/."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "layouts")
GOLD, PANEL, INK = "#e8d36a", "#20243ae6", "#1b1b2f"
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
        kids.append(panel(0, 0, 118, 84, fill=colour, stroke=GOLD if colour != GREY else "#8a8fa8", radius=14, on=f))
        kids.append(panel(6, 6, 106, 30, fill="#ffffff22", stroke="#00000000", radius=10, sw=0, on=f, mouse=False))
        kids.append({"picture": icon, "x": 39, "y": 6, "on": f, "mouse": False})
        kids.append(text(None, label, 0, 50, 118, 28, 19, align="center", on=f))
    return {"name": name, "x": x, "y": y, "frames": len(faces), "children": kids}


def game_scene():
    kids = []
    kids.append({"name": "Haikei", "mouse": False, "children": [
        {"name": "_in", "frames": 18, "children": [{"picture": f"AreaBG{n}", "on": n} for n in range(1, 19)]}]})
    # Edge markers: odd on the right edge, even on the left, then start places inside the field.
    rows = [380, 480, 590, 700]
    for n in range(1, 9):
        x = 660 if n % 2 == 1 else -20
        kids.append({"name": f"t{n}", "x": x, "y": rows[(n - 1) // 2], "rect": [-4, -4, 8, 8],
                     "fill": "#00000000", "mouse": False, "visible": False})
    inner = [(100, 400), (240, 420), (400, 410), (540, 400), (80, 540), (200, 560), (440, 550), (560, 560),
             (120, 680), (280, 690), (420, 700), (540, 690)]
    for i, (x, y) in enumerate(inner, start=9):
        kids.append({"name": f"t{i}", "x": x, "y": y, "rect": [-4, -4, 8, 8], "fill": "#00000000",
                     "mouse": False, "visible": False})
    kids.append({"name": "zombie", "symbol": "AreaZombie", "x": 320, "y": 560, "mouse": False})
    kids.append({"name": "tapArea", "x": 320, "y": 535, "rect": [-320, -225, 640, 450], "fill": "#00000000"})

    kids.append({"name": "rush_BG", "mouse": False, "children": [
        {"rect": [0, 300, 640, 470], "fill": "#b3202a38"},
        {"rect": [0, 300, 30, 470], "fill": "#b3202a50"},
        {"rect": [610, 300, 30, 470], "fill": "#b3202a50"}]})
    kids.append({"name": "mirror1", "x": 0, "y": 238, "frames": 12, "mouse": False, "children": [
        {"picture": "RushBandTop"},
        {"picture": "RushSkull", "x": 24, "y": 5, "scale": 1.0},
        {"picture": "RushSkull", "x": 556, "y": 5, "scale": 1.0},
        text(None, "ZOMBIE RUSH!!", 90, 8, 460, 56, 46, colour=GOLD, align="center", on=[1, 6]),
        text(None, "ZOMBIE RUSH!!", 90, 8, 460, 56, 46, colour="#ffffff", align="center", on=[7, 12])]})
    kids.append({"name": "mirror2", "x": 0, "y": 740, "frames": 12, "mouse": False, "children": [
        {"picture": "RushBandBottom", "y": 0},
        text(None, "スピード2倍！　人間が大量発生中！", 0, 8, 640, 36, 26, colour="#ffffff", align="center", on=[1, 6]),
        text(None, "スピード2倍！　人間が大量発生中！", 0, 8, 640, 36, 26, colour=GOLD, align="center", on=[7, 12])]})

    kids.append({"name": "icon1", "x": 10, "y": 10, "rect": [0, 0, 150, 78], "fill": "#00000000", "mouse": False})
    kids.append({"name": "icon2", "x": 170, "y": 10, "rect": [0, 0, 150, 78], "fill": "#00000000", "mouse": False})
    for n, x in ((1, 10), (2, 170)):
        kids.append({"name": f"waku{n}", "x": x, "y": 10, "visible": False, "mouse": False,
                     "rect": [-4, -4, 158, 86], "fill": "#00000000", "stroke": GOLD, "strokeWidth": 4, "radius": 8})

    title = {"name": "Area_title", "x": 12, "y": 10, "frames": 18, "mouse": False, "children": []}
    for n, name in enumerate(NAMES, start=1):
        title["children"].append(panel(0, 0, 250, 36, fill=RED, stroke=GOLD, radius=10, sw=3, on=n))
        title["children"].append(text(None, name + "エリア", 0, 2, 250, 32, 24, align="center", on=n))
    kids.append({"name": "Stock_Box", "x": 10, "y": 96, "mouse": False, "children": [
        panel(0, 0, 400, 168),
        title,
        text(None, "ゾンビ数", 272, 14, 120, 28, 18, colour=GOLD, align="right"),
        text("stock_txt", "0体", 12, 46, 376, 54, 44, align="right"),
        {"rect": [12, 104, 376, 2], "fill": "#e8d36a80"},
        text("kansen_txt", "感染率:0%", 12, 110, 376, 30, 24, colour="#ff8a8a", align="left"),
        text("HissuKansen_txt", "", 12, 138, 376, 24, 18, colour="#ffffff", align="left")]})

    kids.append({"name": "osusume_btn", "x": 546, "y": 10, "children": [
        panel(0, 0, 86, 78, fill=BLUE, stroke=GOLD, radius=14),
        {"picture": "IconApps", "x": 23, "y": 4, "mouse": False},
        text(None, "おすすめ", 0, 48, 86, 24, 17, align="center")]})

    kids.append({"name": "menu_box", "x": 0, "y": 862, "children": [
        panel(0, -8, 640, 120, fill="#151827d9", stroke="#00000000", radius=0, sw=0, mouse=False),
        button("shop_btn", 8, 4, [(RED, "IconShop", "ショップ"), (GREY, "IconLock", "ショップ")]),
        button("help_btn", 134, 4, [(BLUE, "IconHelp", "ヘルプ")]),
        button("world_btn", 260, 4, [(BLUE, "IconMap", "マップ"), (GREY, "IconLock", "マップ"),
                                     (BLUE, "IconMap", "マップ"), (GREY, "IconLock", "マップ")]),
        button("sound_btn", 386, 4, [(BLUE, "IconSoundOn", "サウンド"), (GREY, "IconSoundOff", "サウンド")]),
        button("news_btn", 512, 4, [(BLUE, "IconNews", "ニュース"), (GREY, "IconLock", "ニュース")])]})

    kids.append({"name": "rush_btn", "x": 420, "y": 784, "frames": 3, "children": [
        panel(0, 0, 210, 70, fill="#3a3e5a", stroke="#8a8fa8", radius=18, on=1),
        {"picture": "RushSkull", "x": 6, "y": 6, "alpha": 0.45, "on": 1, "mouse": False},
        text(None, "ゾンビラッシュ", 66, 6, 138, 24, 17, colour="#c8cbe0", align="center", on=1),
        panel(0, 0, 210, 70, fill=RED, stroke=GOLD, radius=18, on=2),
        {"picture": "RushSkull", "x": 6, "y": 6, "on": 2, "mouse": False},
        text(None, "ラッシュ発動！", 60, 18, 146, 36, 25, colour=GOLD, align="center", on=2),
        panel(0, 0, 210, 70, fill="#e8702a", stroke=GOLD, radius=18, on=3),
        {"picture": "RushSkull", "x": 6, "y": 6, "on": 3, "mouse": False},
        text(None, "ラッシュ中", 66, 6, 138, 24, 17, colour="#ffffff", align="center", on=3),
        text("dispTime", "", 66, 30, 138, 34, 26, colour="#ffffff", align="center")]})

    def lines(rows, y0, step, size, colour="#ffffff", on=None):
        out = []
        for i, s in enumerate(rows):
            t = text(None, s, -240, y0 + i * step, 480, size + 10, size, colour=colour, align="center")
            if on:
                t["on"] = on
            out.append(t)
        return out

    notice = [panel(-250, -170, 500, 340)]
    notice.append(text(None, "防衛軍出現！", -240, -150, 480, 56, 44, colour="#ff5a5a", align="center", on=1))
    notice.append(text("Next_Area_txt", "", -240, -84, 480, 48, 36, colour=GOLD, align="center", on=1))
    notice += lines(["に防衛軍が現れた！", "マップで防衛軍を倒すと", "次のエリアへ進めるぞ！"], -30, 40, 26, on=1)
    notice.append(text(None, "お知らせ", -240, -40, 480, 56, 40, colour=GOLD, align="center", on=2))
    notice.append(text(None, "はじめての捕食！", -240, -150, 480, 56, 42, colour="#ff5a5a", align="center", on=3))
    notice += lines(["人間を襲うと", "仲間のゾンビが増える！", "集めたゾンビはショップで", "強化アイテムと交換できるぞ"], -76, 40, 26, on=3)
    notice.append(text(None, "東北エリアに", -240, -150, 480, 50, 38, colour=GOLD, align="center", on=4))
    notice.append(text(None, "防衛軍出現！", -240, -104, 480, 54, 42, colour="#ff5a5a", align="center", on=4))
    notice += lines(["マップとニュースが使えるようになった", "マップで防衛軍を倒して", "次のエリアへ進もう！"], -30, 40, 24, on=4)
    notice.append(text(None, "タップしてつづける", -240, 120, 480, 32, 22, colour="#c8cbe0", align="center"))
    kids.append({"name": "notice_pop", "x": -3000, "y": 480, "frames": 4, "visible": False, "children": notice})

    help_kids = [panel(-280, -380, 560, 760),
                 text(None, "あそびかた", -270, -356, 540, 60, 46, colour=GOLD, align="center"),
                 {"picture": "AreaZombie_walk1", "x": -250, "y": -280},
                 {"picture": "AreaZombie_eat", "x": 160, "y": -280}]
    help_kids += lines(["画面をタップすると", "ゾンビがそこへ歩いていく"], -270, 40, 26)
    help_kids += lines(["人間をつかまえると", "仲間のゾンビが増える！"], -170, 40, 26)
    help_kids += lines(["エリアの感染率を上げると", "次のエリアに防衛軍が現れる"], -70, 40, 26, colour="#ff8a8a")
    help_kids += lines(["ゾンビラッシュは40分に1回", "歩く速さ2倍、人間も大量発生！"], 30, 40, 26, colour=GOLD)
    help_kids += lines(["集めたゾンビはショップで", "強化アイテムと交換できる"], 130, 40, 26)
    help_kids.append(text(None, "タップして閉じる", -270, 320, 540, 34, 24, colour="#c8cbe0", align="center"))
    kids.append({"name": "help", "x": -3000, "y": 480, "visible": False, "children": help_kids})
    return {"frames": 1, "children": kids}


def digits(size, w, h):
    kids = [text(None, str(d), 0, -h, w, h, size, colour=GOLD, align="center", outlineWidth=3, on=d) for d in range(1, 10)]
    kids.append(text(None, "0", 0, -h, w, h, size, colour=GOLD, align="center", outlineWidth=3, on=10))
    return {"frames": 11, "children": kids}


def zombie():
    parts = [("stand", [1, 1]), ("walk1", [2, 5]), ("stand", [6, 8]), ("walk2", [9, 12]), ("stand", [13, 14]), ("eat", [15, 15])]
    return {"frames": 15, "children": [
        {"ellipse": [-30, 48, 60, 14], "fill": "#1b1b2f40", "mouse": False}] +
        [{"picture": f"AreaZombie_{p}", "x": -45, "y": -60, "on": on} for p, on in parts]}


def main():
    os.makedirs(OUT, exist_ok=True)
    out = {
        "GameScene": game_scene(),
        "NormalNum": digits(36, 24, 44),
        "NormalNumBig": digits(47, 31, 57),
        "Fugou": {"frames": 1, "children": [text(None, "+", 0, -44, 24, 44, 36, colour=GOLD, align="center", outlineWidth=3)]},
        "AreaZombie": zombie(),
    }
    for name, layout in out.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(layout, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
