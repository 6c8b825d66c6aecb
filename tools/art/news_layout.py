#!/usr/bin/env python3
"""Writes assets/layouts/NewsPop.json (the news viewer's screen and its list)
and assets/layouts/NewsNoise.json (the sandstorm between reports).

The list entries v1..v9 carry one labelled frame per report they can show
(frames 1-9 the Japan reports, 11-19 the world reports), so the layout is
generated rather than written by hand."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]

DATES = ["", "2030年1月3日", "2030年2月14日", "2030年3月5日", "2030年4月13日", "2030年5月10日",
         "2030年6月25日", "2030年9月30日", "2031年2月7日", "2031年3月2日", "2031年5月20日",
         "2031年7月15日", "2031年8月30日", "2031年10月12日", "2031年11月11日", "2031年12月24日",
         "2032年1月25日", "2032年3月2日", "2032年7月7日", "2033年3月3日"]
PLACES = ["", "関東地方", "東北地方", "北海道地方", "中部地方", "関西地方", "四国地方", "中国地方",
          "九州地方", "沖縄", "アメリカ", "イギリス", "ロシア", "カナダ", "オーストラリア", "ブラジル",
          "中国", "インド", "エジプト", "地球"]

from art import GOLD, INK, write_json  # noqa: E402


def text(name, s, x, y, w, h, size, color="#ffffff", align="center", bold=True, **kw):
    d = {"name": name, "text": s, "x": x, "y": y, "w": w, "h": h, "size": size, "color": color,
         "align": align, "bold": bold, "outline": INK, "mouse": False}
    d.update(kw)
    return d


def button(name, label, x, y, w=220, h=70, fill="#3a6ea5", frames=None):
    face = {"#3a6ea5": "BtnBlue", "#c8323c": "BtnRed"}.get(fill)
    back = ({"picture": face, "x": -w / 2, "y": -h / 2, "w": w, "h": h} if face else
            {"rect": [-w / 2, -h / 2, w, h], "fill": fill, "stroke": GOLD, "strokeWidth": 4, "radius": 18})
    # The label sits on the middle of the face: a picture's face rides above
    # its lip (about a twentieth of its height), a flat rect has none.
    middle = -h / 21 if face else 0
    kids = [back, text("label", label, -w / 2, round(middle - 16), w, 36, 28)]
    d = {"name": name, "x": x, "y": y, "children": kids}
    if frames:
        d["frames"] = frames
    return d


def entry(i):
    """List entry v<i>: one label per report it may show."""
    kids = [{"rect": [0, 0, 560, 54], "fill": "#2f3556", "stroke": GOLD, "strokeWidth": 3, "radius": 12}]
    for frame, report in [(i, i), (i + 10, i + 9)]:
        kids.append({"on": frame, "children": [
            {"picture": "NewsThumb", "x": 12, "y": 3, "w": 64, "h": 48, "mouse": False},
            # Both lines stand on the middle of the 54-unit row.
            text("date", DATES[report], 88, 14, 200, 30, 22, align="left"),
            # The longest place (オーストラリア) steps down a size to stay in its box.
            text("place", PLACES[report] + "のニュース", 290, 13 if len(PLACES[report]) <= 5 else 15, 260, 32,
                 24 if len(PLACES[report]) <= 5 else 20, align="left", color=GOLD)]})
    # The first row starts clear below the icon ads' frames.
    return {"name": f"v{i}", "x": 40, "y": 170 + (i - 1) * 58, "frames": 20, "children": kids}


def layout():
    news_main = {"name": "NewsMain", "frames": 3, "children": [
        {"name": "live", "on": 1, "children": [
            {"rect": [52, 182, 104, 36], "fill": "#c8323c", "stroke": "#ffffff", "strokeWidth": 2, "radius": 8},
            {"ellipse": [62, 194, 12, 12], "fill": "#ffffff"},
            text("bug", "LIVE", 74, 184, 80, 32, 24)]},
        {"name": "end", "on": 2, "children": [
            {"rect": [40, 170, 560, 420], "fill": "#101426"},
            text("end_txt", "このニュースは\nここまで", 40, 300, 560, 140, 44),
            text("end_hint", "▶ 一覧からほかのニュースも見られます", 40, 520, 560, 40, 22, color=GOLD)]},
        {"name": "storm", "on": 3, "children": [
            {"symbol": "NewsNoise", "x": 40, "y": 170}]}]}
    holder = lambda name, x, y: {"name": name, "x": x, "y": y, "children": [
        {"name": "dummy", "rect": [0, 0, 10, 10], "fill": "#00000000"}]}
    news = {"name": "News", "frames": 2, "children": [
        {"picture": "NewsStudio", "on": 1},
        {"picture": "NewsStudioEarth", "on": 2},
        # The studio's wall past the stage, for wide displays, and its end colours above and below it for tall ones.
        *[{"picture": f"NewsStudio{earth}Wing", "x": x, "on": f} for f, earth in ((1, ""), (2, "Earth")) for x in (-640, 640)],
        *[{"rect": [-640, y, 1920, 400], "fill": fill, "on": f}
          for f, top, bottom in ((1, "#1f3a6e", "#0c1630"), (2, "#05060f", "#0a0c1e")) for y, fill in ((-400, top), (960, bottom))],
        holder("nWipe", 40, 170),
        news_main,
        holder("title_telop", 40, 100),
        holder("news_telop", 40, 638)]}
    # The list and its menu stand clear above the maker's footer ad (the
    # display's bottom 100), which takes every press over it; the menu keeps to
    # the display's bottom.
    box_menu = {"name": "box_menu", "x": 0, "y": 772, "anchor": "bottom", "children": [
        button("back_btn", "とじる", 120, 40, w=200, h=64),
        {"name": "sound_btn", "symbol": "SoundBtn", "x": 490, "y": 40},
        {"name": "help_btn", "symbol": "HelpBtn", "x": 560, "y": 40, "visible": False}]}
    video_box = {"name": "videoBox", "x": -3000, "y": 0, "children": [
        {"rect": [-640, -400, 1920, 1760], "fill": "#20243a"},
        {"name": "midashi", "x": 0, "y": 60, "frames": 2, "children": [
            text("jp", "日本のニュース", 0, 0, 640, 60, 40, on=1),
            text("world", "世界のニュース", 0, 0, 640, 60, 40, on=2)]},
        *[entry(i) for i in range(1, 10)],
        # The list's own row: the story, the own-apps page and the other page.
        # The own-apps button keeps its place on tall displays while the menu
        # below moves down, so it stands in this row and not in the menu's.
        {"name": "_movie", "x": 40, "y": 694, "frames": 2, "children": [
            {"rect": [0, 0, 222, 62], "fill": "#c8323c", "stroke": GOLD, "strokeWidth": 3, "radius": 12},
            text("story", "オープニングを見る", 0, 15, 222, 34, 22, on=1),
            text("earth", "地球のニュース", 0, 15, 222, 34, 22, on=2)]},
        {"name": "osusume_btn", "x": 272, "y": 694, "children": [
            {"rect": [0, 0, 96, 62], "fill": "#6b4a6e", "stroke": GOLD, "strokeWidth": 3, "radius": 12},
            text("label", "おすすめ", 0, 18, 96, 28, 20)]},
        {"name": "v10", "x": 378, "y": 694, "frames": 2, "children": [
            {"rect": [0, 0, 222, 62], "fill": "#3a6ea5", "stroke": GOLD, "strokeWidth": 3, "radius": 12},
            text("to_world", "世界のニュースへ ▶", 0, 15, 222, 34, 22, on=1),
            text("to_japan", "◀ 日本のニュースへ", 0, 15, 222, 34, 22, on=2)]},
        box_menu]}
    return {"children": [
        news,
        text("news_txt", "", 20, 30, 600, 50, 30),
        {"name": "tapArea", "rect": [0, 0, 640, 960], "fill": "#00000000"},
        {"name": "next_icon", "x": 596, "y": 716, "visible": False, "mouse": False, "children": [
            {"rect": [-18, -14, 36, 28], "fill": GOLD, "radius": 6},
            text("arrow", "▼", -18, -16, 36, 30, 22, color=INK, outline="#ffffff")]},
        button("prev_btn", "◀ まえ", 110, 812, w=180, h=64),
        {"name": "video_btn", "x": 470, "y": 812, "frames": 2, "children": [
            {"picture": "BtnBlue", "x": -140, "y": -32, "w": 280, "h": 64, "on": 1},
            {"picture": "BtnLocked", "x": -140, "y": -32, "w": 280, "h": 64, "on": 2},
            text("label", "ニュース一覧", -140, -19, 280, 36, 28, on=[1, 2])]},
        # The icon ads keep to the display's top.
        {"name": "icon3", "rect": [0, 0, 120, 120], "fill": "#00000000", "x": 20, "y": 24, "mouse": False,
         "anchor": "top"},
        {"name": "icon4", "rect": [0, 0, 120, 120], "fill": "#00000000", "x": 500, "y": 24, "mouse": False,
         "anchor": "top"},
        {"name": "waku3", "picture": "Waku", "x": 10, "y": 14, "visible": False, "mouse": False, "anchor": "top"},
        {"name": "waku4", "picture": "Waku", "x": 490, "y": 14, "visible": False, "mouse": False, "anchor": "top"},
        video_box]}


def noise():
    """Four static pictures, each also mirrored, one per frame: the snow never settles."""
    kids = []
    for f in range(1, 9):
        pic = {"picture": f"NewsNoise{(f - 1) % 4 + 1}", "on": f}
        if f > 4:
            pic.update({"x": 560, "sx": -1})
        kids.append(pic)
    return {"frames": 8, "autoplay": True, "children": kids}


if __name__ == "__main__":
    for name, data in (("NewsPop", layout()), ("NewsNoise", noise())):
        out = ROOT / "assets" / "layouts" / f"{name}.json"
        write_json(out, data)
        print(out)
