#!/usr/bin/env python3
"""Writes the battle's layouts (assets/layouts/Battle*.json and its small symbols)."""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "layouts")
from art import GOLD, INK, KEY_COLOUR, KEY_LINES, PANEL_SHEER as PANEL, write_json  # noqa: E402
RED = "#c8323c"
BLUE = "#3a6ea5"


def text(name, s, x, y, w, h, size, color="#ffffff", align="center", bold=True, **kw):
    d = {"text": s, "x": x, "y": y, "w": w, "h": h, "size": size, "color": color, "align": align,
         "bold": bold, "outline": INK, "outlineWidth": 3, "mouse": False}
    if name:
        d["name"] = name
    d.update(kw)
    return d


def rect(x, y, w, h, fill, stroke=None, sw=0, radius=0, **kw):
    d = {"rect": [x, y, w, h], "fill": fill, "radius": radius}
    if stroke:
        d["stroke"] = stroke
        d["strokeWidth"] = sw
    d.update(kw)
    return d


def panel(w, h, border=GOLD):
    return [rect(-w / 2 + 6, -h / 2 + 8, w, h, "#00000066", radius=24, mouse=False),
            rect(-w / 2, -h / 2, w, h, PANEL, border, 4, 24)]


def button(name, label, x, y, w, h, fill, size=30, **kw):
    d = {"name": name, "x": x, "y": y, "children": [
        rect(-w / 2 + 3, -h / 2 + 5, w, h, "#00000066", radius=18, mouse=False),
        rect(-w / 2, -h / 2, w, h, fill, INK, 4, 18),
        rect(-w / 2 + 8, -h / 2 + 6, w - 16, h * 0.32, "#ffffff33", radius=12, mouse=False),
        text(None, label, -w / 2, -size * 0.7, w, size * 1.4, size)]}
    d.update(kw)
    return d


def bar(name, fill, label, x, y):
    return {"name": name, "x": x, "y": y, "children": [
        rect(-84, -8, 316, 34, PANEL, GOLD, 3, 12, mouse=False),
        text(None, label, -80, -6, 76, 30, 20, GOLD),
        rect(0, 0, 220, 18, "#0d0f1c", radius=4, mouse=False),
        {"name": "meter", **rect(0, 0, 220, 18, fill, radius=4, mouse=False)},
        rect(0, 0, 220, 18, "#00000000", INK, 2, 4, mouse=False)]}


def on(frames, items):
    """Puts each item on the given frames, so named parts stay direct children."""
    out = []
    for it in items:
        it = dict(it)
        it["on"] = frames
        out.append(it)
    return out


def battle_scene():
    road = [{"name": f"stage{i}", "picture": f"BattleRoad{i}", "x": -640, "y": y}
            for i, y in zip(range(1, 5), (200, -800, -1800, -2800))]
    town = {"name": "_in", "x": -640, "y": -2900, "frames": 18,
            "children": [{"picture": f"BattleTown{n}", "on": n} for n in range(1, 19)]}
    smoke = {"name": "smork", "x": -110, "y": 640, "alpha": 0.85, "frames": 20, "mouse": False, "children": [
        {"symbol": "Smork", "x": 494.6, "y": 56.5, "sx": -1,
         "keys": [{"f": 1, "x": 494.6, "y": 56.5, "sx": -1, "tween": False}, {"f": 11, "x": 477.1, "y": 82.15, "sx": -1}]},
        {"symbol": "Smork", "x": 376.95, "y": 96.7, "sx": -1,
         "keys": [{"f": 1, "x": 376.95, "y": 96.7, "sx": -1, "tween": False}, {"f": 11, "x": 372, "y": 86.5, "sx": -1}]}]}
    # The buttons stand clear above the maker's footer ad (the display's
    # bottom 100), and the horde stands clear above them. They keep to the
    # display's bottom, the HP box, the icon ad and the help button to its top.
    advance = {"name": "advance_btn", "x": 400, "y": 820, "frames": 8, "anchor": "bottom", "children": [
        {"on": [1, 8], "children": [rect(-190, -30, 380, 66, "#8e1f28", INK, 4, 22)]},
        {"on": [1, 7], "children": [
            rect(-190, -36, 380, 64, RED, INK, 4, 22),
            rect(-178, -31, 356, 20, "#ffffff4d", radius=12, mouse=False),
            text(None, "進撃！", -190, -34, 380, 60, 40)]},
        {"on": 8, "children": [
            rect(-190, -30, 380, 64, "#b02a35", INK, 4, 22),
            text(None, "進撃！", -190, -28, 380, 60, 40, "#f3d6d6")]}]}
    # Well clear below the icon ad's frame, so that it reads as a button of its own.
    help_btn = {"name": "help_btn", "x": 592, "y": 176, "frames": 2, "anchor": "top", "children": [
        {"ellipse": [-32, -32, 64, 64], "fill": BLUE, "stroke": GOLD, "strokeWidth": 4, "on": 1},
        {"ellipse": [-32, -32, 64, 64], "fill": "#4a4e66", "stroke": "#8d8f9c", "strokeWidth": 4, "on": 2},
        text(None, "?", -32, -26, 64, 52, 40)]}
    hp_box = {"name": "Hp_Box", "x": 8, "y": 8, "mouseChildren": False, "anchor": "top", "children": [
        rect(4, 6, 470, 104, "#00000066", radius=18),
        rect(0, 0, 470, 104, PANEL, GOLD, 4, 18),
        text("Area_Name_txt", "", 16, 8, 440, 38, 28, GOLD, "left"),
        rect(16, 50, 438, 2, "#e8d36a66"),
        text("my_HP", "0体", 6, 58, 222, 40, 28, "#ffffff", "right"),
        text("max_HP", "/ 0体", 234, 58, 232, 40, 28, "#cfd3ea", "left")]}
    enemy_pop = {"name": "enemy_pop", "x": 0, "y": 0, "frames": 30, "autoplay": True, "mouse": False, "children": [
        # The band spans the widest display, and slides in and out from beyond it.
        {"name": "banner", "x": 0, "y": 400, "children": [
            rect(-840, 0, 2320, 150, "#b3202ae6", INK, 4),
            rect(-840, 10, 2320, 4, GOLD), rect(-840, 136, 2320, 4, GOLD),
            text("name_txt", "", 0, 20, 640, 60, 46, "#ffffff"),
            text(None, "が現れた！", 0, 82, 640, 50, 34, GOLD)],
         "keys": [{"f": 1, "x": 1400}, {"f": 6, "x": 0}, {"f": 20, "x": 0}, {"f": 25, "x": -1400}]}]}
    notice = {"name": "notice_pop", "x": -3000, "y": 480, "frames": 8, "visible": False, "children": [
        {"children": panel(560, 560) + [
            text(None, "防衛軍 出現！", -260, -248, 520, 60, 44, GOLD),
            rect(-240, -180, 480, 3, "#e8d36a88"),
            text(None, "ゾンビ軍を進めて\n防衛軍をやっつけよう！", -260, -160, 520, 110, 32),
            text(None, "「進撃！」で前進、敵の前でもう一度\n押すと戦闘開始。連打で攻撃だ！\n"
                       "敵の攻撃を受けるたびに\nゾンビが減っていくぞ。", -260, -30, 520, 190, 26, "#dfe3f5"),
            text(None, "タップでとじる", -260, 200, 520, 40, 24, "#9fa6c8")],
         "keys": [{"f": 1, "scale": 0.4, "alpha": 0}, {"f": 6, "scale": 1.06}, {"f": 8, "scale": 1}]}]}
    help_page = {"name": "help", "x": -3000, "y": 480, "frames": 2, "visible": False, "children": [
        {"on": 2, "children": [rect(-960, -900, 1920, 1800, "#000000aa")] + panel(580, 700) + [
            text(None, "たたかいかた", -270, -330, 540, 60, 42, GOLD),
            rect(-250, -262, 500, 3, "#e8d36a88"),
            text(None, "1. 「進撃！」で道を進む", -260, -230, 520, 44, 28, "#ffffff", "left"),
            text(None, "2. 敵の前で止まったら\n　 もう一度押して戦闘開始", -260, -170, 520, 84, 28, "#ffffff", "left"),
            text(None, "3. 連打して攻撃！\n　 敵が白く光ったら攻撃がくる", -260, -70, 520, 84, 28, "#ffffff", "left"),
            text(None, "4. 3体倒したら「進撃！」で\n　 町へなだれこもう", -260, 30, 520, 84, 28, "#ffffff", "left"),
            text(None, "ゾンビが0体になると敗北。\n倒した敵までの進み具合はセーブされる。", -260, 140, 520, 70, 24, "#dfe3f5", "left"),
            text(None, "タップでとじる", -270, 280, 540, 40, 24, "#9fa6c8")]},
        # The keys, between the last lines and the close hint.
        {"name": "keys", "on": 2, "children": [
            text(None, s, -270, 214 + i * 25, 540, 26, 18, KEY_COLOUR) for i, s in enumerate(KEY_LINES)]}]}
    pop = {"name": "battle_pop", "x": -3000, "y": 480, "frames": 3, "visible": False, "children": [
        rect(-960, -900, 1920, 1800, "#1b1b2f99", on=[1, 3]),
        *on(1, panel(580, 600) + [
            {"ellipse": [-90, -350, 180, 110], "fill": GOLD, "stroke": INK, "strokeWidth": 4},
            text(None, "勝利", -90, -326, 180, 60, 46, "#b3202a", outline="#ffffff"),
            text("battle_msg1", "", -270, -220, 540, 60, 44, GOLD),
            text("battle_msg2", "", -270, -140, 540, 120, 38),
            text(None, "友だちに知らせよう", -270, 0, 540, 36, 24, "#9fa6c8"),
            button("tw_btn", "Twitter", -130, 80, 220, 76, "#1d9bf0", 28),
            button("line_btn", "LINE", 130, 80, 220, 76, "#06c755", 28),
            button("close_btn", "地図へ戻る", 0, 210, 300, 84, RED, 32)]),
        *on(2, panel(580, 640, "#b3202a") + [
            text("battle_msg1", "", -270, -290, 540, 60, 44, "#ff8a8a"),
            text("battle_msg2", "", -270, -215, 540, 50, 32),
            {"name": "icon2", "rect": [-260, -150, 160, 160], "fill": "#00000000", "mouse": False},
            {"name": "icon3", "rect": [-80, -150, 160, 160], "fill": "#00000000", "mouse": False},
            {"name": "icon4", "rect": [100, -150, 160, 160], "fill": "#00000000", "mouse": False},
            {"picture": "BattleLossArt", "x": -260, "y": -150, "mouse": False},
            text(None, "ゾンビを増やして再挑戦しよう", -270, 50, 540, 40, 26, "#dfe3f5"),
            button("close_btn", "地図へ戻る", 0, 220, 300, 84, BLUE, 32)]),
        *on(3, panel(560, 420) + [
            text(None, "撤退しますか？", -260, -170, 520, 60, 42, GOLD),
            text(None, "失ったゾンビは戻りません。", -260, -90, 520, 44, 28, "#dfe3f5"),
            button("yes_btn", "はい", -125, 100, 210, 84, RED, 34),
            button("no_btn", "いいえ", 125, 100, 210, 84, BLUE, 34)])]}
    return {"frames": 1, "children": [
        rect(-640, -400, 1920, 1760, "#3d5a3a", mouse=False),
        {"name": "Haikei", "x": 0, "y": 0, "mouseChildren": False, "children": road + [town]},
        {"name": "goal", "x": 320, "y": -2060, "mouse": False, "children": [
            {"picture": "BattleGate", "x": -110, "y": -190}]},
        {"name": "hantei_line", "x": 0, "y": 320, "children": [rect(0, 0, 640, 2, "#00000000", mouse=False)], "mouse": False},
        smoke,
        {"name": "zombie_Army", "x": 320, "y": 695, "mouseChildren": False, "children": [
            {"name": "sh", "picture": "BattleShadow", "x": 0, "y": 70, "anchor": "center", "w": 480, "h": 80},
            {"name": "Contents", "x": -195, "y": -49, "scale": 0.65}]},
        bar("Army_HP_meter", "#5fbf4a", "ゾンビ", 253, 583),
        bar("enemy_HP_meter", "#e0483e", "防衛軍", 253, 335),
        text("save_txt", "", 20, 510, 600, 44, 28, "#ffe680"),
        hp_box,
        {"name": "icon1", "x": 492, "y": 8, "children": [rect(0, 0, 140, 104, "#00000000", mouse=False)], "mouse": False,
         "anchor": "top"},
        {"name": "waku1", "x": 488, "y": 4, "visible": False, "mouse": False, "anchor": "top",
         "children": [rect(0, 0, 148, 112, "#00000000", GOLD, 4, 10)]},
        help_btn,
        button("Esc_btn", "撤退", 92, 820, 160, 64, BLUE, 30, anchor="bottom"),
        advance,
        enemy_pop,
        notice,
        pop,
        help_page]}


def small():
    digits = {"frames": 10, "children": [
        text(None, str(d % 10), -17, 0, 34, 52, 48, "#ff5040", on=d) for d in range(1, 11)]}
    for c in digits["children"]:
        c["outline"] = "#ffffff"
    # Frame 1 is the area scene's gold plus of a catch; frame 2 the battle's red minus.
    # Both hang from their middle, as the area's digits do: the pops keep a sign
    # inside the screen by half its width.
    plus = {"text": "+", "x": -12, "y": -44, "w": 24, "h": 44, "size": 36, "color": "#e8d36a", "align": "center",
            "bold": True, "outline": INK, "mouse": False, "outlineWidth": 3, "on": 1}
    fugou = {"frames": 2, "children": [plus, text(None, "-", -8, 0, 17, 26, 24, "#ff5040", on=2, outline="#ffffff")]}
    return {
        "DMGNum": digits,
        "Fugou": fugou,
        "Smork": {"frames": 1, "children": [{"picture": "BattleSmoke", "anchor": "center", "mouse": False}]},
        "army": {"children": [{"name": "dummy", "rect": [-45, -55, 90, 110], "fill": "#ff00ff80"}]},
        "ZombieParts": {"children": [{"name": f"t{k}", "symbol": "army", "x": 0, "y": 0} for k in range(1, 11)]},
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    layouts = {"BattleScene": battle_scene(), **small()}
    for name, d in layouts.items():
        write_json(os.path.join(OUT, name + ".json"), d)


if __name__ == "__main__":
    main()
