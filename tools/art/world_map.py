#!/usr/bin/env python3
"""Draws the world map's pictures and writes its layout.

Writes assets/pictures/world/*.svg and assets/layouts/World.json: a flat
world map centred on the Pacific, wider than the stage (1360 units, scrolled
inside MAP), with the nine countries and Japan as pressable shapes in roughly
their places, their three overlay sets, the arrow, and the same panel, header,
menu, help and notice as the Japan map. Edit the script, not the output.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import write_json, write_svg  # noqa: E402
from japan_map import INK, FLAG, SKULL, text, button, controls, header_places, notice_pop, tap_to_close, WORLD  # noqa: E402
from japan_map import help_panel as japan_help  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
PIC = os.path.join(ROOT, "pictures", "world")
W, H = 1360, 960  # the map; MAP's origin is its centre
# The sea picture reaches this far past the map's ends, so that a wide display
# (up to twice as wide as tall) shows sea and land wherever the map is scrolled.
PAD = 640

# Longitude to map x: 3.2 units a degree around the Pacific; west of 30°E the
# map is squeezed so that Europe and Africa fit before the wrap.
def px(lon):
    if lon < -20:
        lon += 360
    if lon >= 30:
        return (lon - 150) * 3.2
    return -384 + (lon - 30) * 1.8


# The land lies between the round buttons along the top and the menu, which
# stands above the maker's footer ad: a marker over Russia clears the
# buttons and Australia's south coast the menu.
def py(lat):
    return 149 - 2.7 * lat


# A padlock with its shackle lifted free on one side.
UNLOCKED = (f'<path d="M-8 -4 v-13 a8 8 0 0 1 16 0 v3" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
            f'<rect x="-11" y="-4" width="22" height="16" rx="3" fill="#e8d36a" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="0" cy="3" r="2.5" fill="{INK}"/>')

PERIOD = px(-20.0001) - px(-20)  # the width of one whole turn of the earth

# Land that only sets the scene (lon, lat).
BASE = {
    "NorthAmerica": [(-165, 62), (-160, 70), (-140, 70), (-125, 72), (-100, 75), (-80, 74), (-70, 65), (-62, 58), (-56, 50),
                     (-65, 45), (-70, 42), (-76, 36), (-81, 30), (-80, 25), (-83, 29), (-90, 30), (-97, 27), (-97, 22),
                     (-94, 18), (-88, 16), (-83, 10), (-78, 8), (-82, 8), (-86, 12), (-92, 15), (-105, 20), (-110, 24),
                     (-114, 31), (-117, 33), (-122, 38), (-124, 44), (-125, 49), (-132, 55), (-140, 60), (-150, 60),
                     (-158, 57), (-165, 55)],
    "Greenland": [(-55, 60), (-45, 60), (-22, 70), (-21, 80), (-40, 83), (-65, 80), (-72, 77), (-58, 70)],
    "SouthAmerica": [(-80, 10), (-72, 12), (-62, 10), (-50, 2), (-35, -5), (-39, -15), (-48, -26), (-58, -35), (-65, -42),
                     (-68, -54), (-74, -50), (-74, -40), (-71, -25), (-70, -18), (-77, -12), (-81, -5), (-79, 2)],
    "Eurasia": [(-10, 36), (-9, 43), (-2, 44), (-4, 48), (2, 51), (8, 54), (8, 58), (5, 62), (14, 68), (22, 71), (32, 70),
                (42, 67), (55, 70), (70, 73), (90, 76), (110, 77), (130, 72), (150, 71), (170, 70), (179, 66), (178, 62),
                (162, 58), (158, 52), (150, 60), (140, 58), (136, 54), (140, 48), (132, 43), (128, 38), (126, 35),
                (122, 32), (120, 26), (112, 21), (108, 20), (106, 16), (109, 12), (105, 9), (100, 13), (100, 3),
                (104, 1), (98, 8), (98, 16), (94, 20), (90, 22), (86, 20), (80, 15), (77, 8), (73, 18), (70, 22),
                (66, 25), (57, 25), (56, 27), (50, 30), (48, 28), (52, 24), (56, 24), (59, 22), (52, 16), (44, 12),
                (43, 16), (39, 21), (35, 28), (34, 31), (36, 36), (30, 37), (26, 40), (23, 36), (20, 40), (14, 42),
                (16, 38), (12, 40), (8, 44), (3, 43), (-2, 37), (-6, 36)],
    "Africa": [(-17, 15), (-16, 24), (-12, 29), (-6, 35), (10, 37), (20, 32), (30, 31), (34, 31), (33, 27), (39, 16),
               (43, 12), (51, 12), (48, 4), (40, -5), (40, -15), (35, -24), (32, -29), (27, -34), (20, -35), (17, -29),
               (13, -18), (12, -6), (9, 0), (9, 4), (3, 6), (-8, 4), (-13, 8), (-17, 12)],
    "Ireland": [(-10, 52), (-6, 52), (-6, 55), (-9, 55)],
    "Iceland": [(-19, 63.5), (-14, 64.5), (-15, 66.5), (-19, 66.5)],
    "Madagascar": [(44, -25), (48, -25), (50, -15), (47, -13)],
    "Borneo": [(109, 1), (117, 7), (119, 0), (116, -4), (110, -3)],
    "Sumatra": [(95, 5), (106, -6), (104, -6), (96, 2)],
    "Java": [(106, -6), (114, -7), (114, -8.5), (106, -7.5)],
    "NewGuinea": [(131, -1), (141, -3), (150, -10), (141, -9), (133, -4)],
    "Philippines": [(120, 18), (122, 18), (126, 7), (122, 7)],
    "NewZealand": [(172, -34), (178, -38), (174, -42), (167, -46), (171, -43)],
    "Sakhalin": [(142, 46), (143, 54), (144, 54), (143, 46)],
}

# The map's buttons: 1 Japan, 2 to 10 the countries of areas 10 to 18.
# (outline, centre of the button, scale of the outline about its centre)
COUNTRIES = {
    # Japan drawn large, and a little out in the Pacific so that it stands clear of China's coast.
    1: ([(lon + 4, lat) for lon, lat in [(130, 31), (131, 34), (135, 34), (137, 35), (140, 36), (141, 38), (141, 41),
                                          (142, 43), (145, 44), (142, 45.5), (140, 43), (139, 40), (138, 37), (135, 35.5),
                                          (132, 35), (130, 33)]], (142, 37), 1.9),
    2: ([(-123, 49), (-95, 49), (-83, 45), (-70, 45), (-67, 44), (-70, 42), (-76, 36), (-81, 30), (-80, 25), (-83, 29),
         (-90, 30), (-97, 27), (-100, 29), (-106, 31), (-114, 31), (-117, 33), (-122, 38), (-124, 44)], (-97, 39), 1),
    3: ([(-5, 50), (1, 51), (2, 53), (-1, 55), (-2, 57), (-3, 58.5), (-6, 58), (-5, 55), (-3, 54), (-5, 52), (-6, 51)],
        (-2, 54), 2.4),
    4: ([(28, 70), (42, 67), (55, 70), (70, 73), (90, 76), (110, 77), (130, 72), (150, 71), (170, 70), (179, 66),
         (178, 62), (162, 58), (158, 52), (150, 60), (140, 58), (136, 54), (134, 48), (128, 49), (120, 53), (105, 51),
         (90, 50), (80, 51), (70, 55), (60, 52), (50, 47), (40, 47), (37, 50), (32, 52), (28, 56), (28, 62), (30, 66)],
        (75, 62), 1),
    5: ([(-140, 70), (-125, 72), (-100, 75), (-80, 74), (-70, 65), (-62, 58), (-56, 50), (-65, 45), (-70, 45), (-83, 45),
         (-95, 49), (-123, 49), (-128, 52), (-132, 55), (-140, 60)], (-108, 58), 1),
    6: ([(114, -22), (114, -34), (118, -35), (124, -33), (131, -31), (138, -35), (141, -38), (146, -39), (150, -37),
         (153, -30), (153, -25), (146, -19), (143, -11), (141, -13), (136, -12), (131, -12), (126, -14), (122, -18)],
        (134, -25), 1),
    7: ([(-70, 2), (-60, 5), (-50, 4), (-35, -5), (-39, -15), (-48, -26), (-54, -33), (-57, -30), (-58, -20), (-60, -14),
         (-66, -10), (-73, -9), (-70, -4)], (-52, -12), 1),
    8: ([(74, 39), (80, 45), (87, 49), (90, 46), (97, 42), (105, 42), (112, 45), (118, 48.5), (126, 49.5), (134, 48),
         (131, 43), (125, 40), (122, 39), (121, 31), (120, 26), (112, 21), (108, 21), (102, 22), (98, 24), (97, 28),
         (92, 28), (86, 28), (80, 30), (78, 35)], (106, 34), 1),
    9: ([(68, 24), (72, 21), (73, 17), (77, 8), (80, 13), (80, 16), (87, 21), (89, 22), (92, 24), (88, 26), (80, 28.5),
         (75, 31), (74, 32.5), (70, 29)], (79, 21), 1.15),
    10: ([(25, 31.5), (30, 31.5), (34, 31.3), (34.5, 28), (36, 24), (37, 22), (25, 22)], (30, 26.5), 1.5),
}


# Where a button stands, when not at its land's centre (lon, lat): カナダ's
# marker hangs east of its name, エジプト's south-east, clear of イギリス's.
# The names are drawn above the markers as well, and slide back onto the
# display at its edges (World keeps them there).
ANCHORS = {4: (95, 57), 5: (-90, 58), 10: (39, 20.5)}
# Where a name stands (its top centre, lon and lat) when not under the land's
# centre: ロシア's north-west of its middle and エジプト's under its own
# markers, so that no marker over another land covers a name.
LABELS = {4: (56, 65), 5: (-134, 67), 10: (33, 19)}


def hull(points):
    """The convex hull of points, counter-clockwise."""
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


# Slender or ragged lands take a press on their whole hull, so that a press
# between their own coasts still lands on them (and on no other land).
HULLED = {1, 3}


def hit_area(k):
    return hull(outline(k)) if k in HULLED else outline(k)


def inside(poly, p):
    x, y = p
    hit = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[i - 1]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            hit = not hit
    return hit


def shared(a, b, step=2.0):
    """How much of the map both polygons cover, in square units (sampled):
    neighbours that only share a border share none."""
    ax, ay = [p[0] for p in a], [p[1] for p in a]
    bx, by = [p[0] for p in b], [p[1] for p in b]
    x0, x1 = max(min(ax), min(bx)), min(max(ax), max(bx))
    y0, y1 = max(min(ay), min(by)), min(max(ay), max(by))
    n = 0
    y = y0 + step / 2
    while y < y1:
        x = x0 + step / 2
        while x < x1:
            n += inside(a, (x, y)) and inside(b, (x, y))
            x += step
        y += step
    return n * step * step


def crossing(a, b):
    return shared(a, b) > 16


def name_box(k):
    """The name's drawn extent (x, y, w, h): full-width glyphs of the name's size."""
    x, y = label_at(k)
    w = len(WORLD[k - 1]) * 20 + 6
    return (x - w / 2, y, w, 28)


def marker_boxes(k):
    """Where the markers over button k stand: the boss and the selection marker."""
    x, y = anchor(k)
    return [(x - 42, y - 84, 84, 84), (x - 30, y - 50, 60, 50)]


def meet(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check():
    """The map's promises: no land takes a press meant for another's, no name
    lies over another name or over a marker."""
    faults = []
    for k in COUNTRIES:
        for j in COUNTRIES:
            if j > k and (crossing(hit_area(k), outline(j)) or crossing(hit_area(j), outline(k))
                          or crossing(hit_area(k), hit_area(j))):
                faults.append(f"{WORLD[k - 1]} and {WORLD[j - 1]} meet")
            if j > k and meet(name_box(k), name_box(j)):
                faults.append(f"the names {WORLD[k - 1]} and {WORLD[j - 1]} meet")
            if any(meet(name_box(k), m) for m in marker_boxes(j)):
                faults.append(f"the name {WORLD[k - 1]} lies under a marker of {WORLD[j - 1]}")
    return faults


def anchor(k):
    if k in ANCHORS:
        lon, lat = ANCHORS[k]
        return px(lon), py(lat)
    return centre(k)


def label_at(k):
    if k in LABELS:
        lon, lat = LABELS[k]
        return px(lon), py(lat)
    cx, cy = centre(k)
    return cx, cy + 10


def centre(k):
    lon, lat = COUNTRIES[k][1]
    return px(lon), py(lat)


def outline(k):
    pts, (clon, clat), s = COUNTRIES[k]
    cx, cy = px(clon), py(clat)
    return [(cx + (px(lon) - cx) * s, cy + (py(lat) - cy) * s) for lon, lat in pts]


def box(k):
    pts = outline(k)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return math.floor(min(xs)) - 6, math.floor(min(ys)) - 6, math.ceil(max(xs) - min(xs)) + 12, math.ceil(max(ys) - min(ys)) + 12


def svg(name, w, h, body, defs=""):
    write_svg(os.path.join(PIC, name + ".svg"), w, h, body, defs)


def poly(points, fill, stroke=INK, width=3, dx=0.0, dy=0.0, extra=""):
    pts = " ".join(f"{x + dx:.1f},{y + dy:.1f}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round"{extra}/>'


def country_picture(k, fill, mark=""):
    x0, y0, w, h = box(k)
    body = poly(outline(k), fill, width=4, dx=-x0, dy=-y0)
    if mark:
        cx, cy = centre(k)
        body += f'<g transform="translate({cx - x0:.1f},{cy - y0:.1f})">{mark}</g>'
    return w, h, body


def draw():
    os.makedirs(PIC, exist_ok=True)
    WW = W + 2 * PAD  # the picture
    ox, oy = WW / 2, H / 2  # map origin inside the picture
    body = f'<rect width="{WW}" height="960" fill="url(#sea)"/>'
    # Meridians and parallels, faint, as on a chart.
    for lon in range(-180, 180, 30):
        for x in (px(lon) + ox + n * PERIOD for n in (-2, -1, 0, 1, 2)):
            if 0 <= x <= WW:
                body += f'<path d="M{x:.1f} 0 V{H}" stroke="#3a4f7a" stroke-width="1" opacity="0.5"/>'
    for lat in range(-60, 90, 30):
        body += f'<path d="M0 {py(lat) + oy:.1f} H{WW}" stroke="#3a4f7a" stroke-width="1" opacity="{0.9 if lat == 0 else 0.5}"/>'
    # Waves on the open sea.
    for x, y in [(120, 560), (240, 720), (520, 420), (700, 640), (820, 560), (960, 760), (1000, 420), (1280, 560),
                 (60, 820), (620, 860), (1180, 860), (380, 880)]:
        for dx in (-W, 0, W):
            if 0 <= x + dx + PAD <= WW - 40:
                body += f'<path d="M{x + dx + PAD} {y} q10 -6 20 0 q10 6 20 0" fill="none" stroke="#4a6a9a" stroke-width="2" opacity="0.6"/>'
    # Scenery land, and the countries' land beneath their own shapes: the
    # earth once, from one side of the Atlantic to the other. Past it lies
    # open sea: a second turn of grey land would read as a second world whose
    # countries never take their colours.
    land = list(BASE.values()) + [c[0] for c in COUNTRIES.values()]
    for pts in land:
        body += poly([(px(lon) + ox, py(lat) + oy) for lon, lat in pts], "#4f5570", width=3)
    # Outbreak dots scattered on the land, the map's mood.
    for lon, lat in [(100, 62), (60, 58), (120, 60), (45, 40), (20, 10), (25, -20), (-110, 64), (-150, 64), (-60, -30),
                     (-100, 20), (-40, 75), (12, 50), (55, 25), (140, 60), (125, -22), (-68, -40)]:
        body += f'<circle cx="{px(lon) + ox:.1f}" cy="{py(lat) + oy:.1f}" r="4" fill="#b3202a" stroke="{INK}" stroke-width="1" opacity="0.8"/>'
    # The rest of the earth's land as it looks once the whole world is taken:
    # shown over the sea at the end, so that no land stays grey at 100 %.
    taken = "".join(poly([(px(lon) + ox, py(lat) + oy) for lon, lat in pts], "#b3202a", width=3) for pts in BASE.values())
    svg("WdEarthTaken", WW, H, taken)
    svg("WdSea", WW, H, body,
        '<linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1d2b4f"/>'
        '<stop offset="1" stop-color="#2b4a78"/></linearGradient>')
    for k in COUNTRIES:
        w, h, b = country_picture(k, "#e9dcb5")
        svg(f"WdLand{k}", w, h, b)
        # On this map `kaikin` marks a country that is open: warm land and an unlocked padlock.
        w, h, b = country_picture(k, "#f0b050", UNLOCKED)
        svg(f"WdOpen{k}", w, h, b)
        w, h, b = country_picture(k, "#8fbf6a", FLAG)
        svg(f"WdSeiha{k}", w, h, b)
        w, h, b = country_picture(k, "#b3202a", SKULL)
        svg(f"WdComplete{k}", w, h, b)
    # The arrow, pointing right as drawn; the map mirrors it for the left edge.
    svg("WdArrow", 80, 96,
        f'<path d="M6 30 H40 V6 L76 48 L40 90 V66 H6 Z" fill="#c8323c" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        '<path d="M14 38 H46 V24 L64 46" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.3"/>')


def overlay_set(name, prefix, picture, first):
    kids = []
    for k in range(1, 11):
        x0, y0, _, _ = box(k)
        kids.append({"name": f"{prefix}{k - 1 + first}", "picture": f"{picture}{k}", "x": x0, "y": y0})
    return {"name": name, "mouse": False, "mouseChildren": False, "children": kids}


def notice():
    # 10: the last country's army was beaten.
    last = [text(None, "大勝利！", -230, -170, 460, 60, 44, colour="#e8d36a", on=10),
            text("Won_enemyName", "", -240, -90, 480, 50, 32, on=10),
            text("kaihou_txt", "", -230, -20, 460, 110, 34, colour="#8fbf6a", on=10),
            text(None, "もう防衛軍はいない。", -230, 96, 460, 40, 26, on=10), tap_to_close(10)]
    return notice_pop((1, 3, 4, 5, 6, 8, 9), [], last)


def help_panel():
    return japan_help(("世界地図のみかた", "指でなぞると地図が動く。\n国をタップで選び、\nもう一度タップでその国へ。\n矢印の先に次の防衛軍がいる。\n全世界を感染率100％にしよう！"))


def layout():
    inside = [{"name": "haikei", "picture": "WdSea", "x": -W / 2 - PAD, "y": -H / 2},
              {"name": "earth_complete", "picture": "WdEarthTaken", "x": -W / 2 - PAD, "y": -H / 2, "visible": False,
               "mouse": False}]
    for k in range(1, 11):
        x0, y0, _, _ = box(k)
        cx, cy = anchor(k)
        inside.append({"name": f"t{k}", "x": round(cx, 1), "y": round(cy, 1), "children": [
            {"picture": f"WdLand{k}", "x": round(x0 - cx, 1), "y": round(y0 - cy, 1), "mouse": False},
            {"polygon": [[round(x - cx, 1), round(y - cy, 1)] for x, y in hit_area(k)]}]})
    inside.append(overlay_set("kaikin", "kaikin", "WdOpen", 1))
    inside.append(overlay_set("seiha", "seiha", "WdSeiha", 1))
    inside.append(overlay_set("complete_Wrd", "complete", "WdComplete", 0))
    # The markers never take a press meant for the country under them.
    inside.append({"name": "boss_icon", "x": -3000, "y": 0, "frames": 12, "autoplay": True, "mouse": False, "mouseChildren": False, "children": [
        {"picture": "JpBoss", "anchor": "center", "keys": [{"f": 1, "x": 0, "y": 0}, {"f": 6, "x": 0, "y": -8}, {"f": 12, "x": 0, "y": 0}]}]})
    inside.append({"name": "select_icon", "x": -3000, "y": 0, "frames": 12, "autoplay": True, "mouse": False, "mouseChildren": False, "children": [
        {"picture": "JpSelect", "anchor": "center", "keys": [{"f": 1, "x": 0, "y": -6}, {"f": 6, "x": 0, "y": 2}, {"f": 12, "x": 0, "y": -6}]}]})
    # Names above the markers, so that a marker never hides one; named, so
    # that the map can keep a name that reaches the display's edge on it.
    inside.append({"name": "labels", "mouse": False, "mouseChildren": False, "children": [
        text(f"label{k}", WORLD[k - 1], round(label_at(k)[0] - 80, 1), round(label_at(k)[1], 1), 160, 28, 20)
        for k in range(1, 11)]})
    kids = [{"name": "haikei_dummy", "rect": [0, 0, 640, 960], "fill": "#00000000", "mouse": False},
            {"name": "MAP", "x": 320, "y": 480, "children": inside},
            # Beyond the map's top and bottom edges on tall screens: the sea's own end colours.
            {"name": "sea_top", "rect": [-640, -400, 1920, 400], "fill": "#1d2b4f", "mouse": False},
            {"name": "sea_bottom", "rect": [-640, 960, 1920, 400], "fill": "#2b4a78", "mouse": False},
            # Drawn above its place, in the open sea north of the land, so that it covers no country's name.
            {"name": "yajirushi", "x": 600, "y": 500, "frames": 12, "visible": False, "mouse": False, "mouseChildren": False, "children": [
                {"picture": "WdArrow", "anchor": "center", "w": 64, "h": 77,
                 "keys": [{"f": 1, "x": 0, "y": -72}, {"f": 6, "x": 10, "y": -72}, {"f": 12, "x": 0, "y": -72}]}]}]
    kids += header_places()
    kids.append({"name": "major_data", "x": 150, "y": 24, "mouse": False, "mouseChildren": False, "anchor": "top", "children": [
        {"picture": "JpHeader"},
        text("world_percent", "全世界の感染率:0%", 46, 16, 286, 40, 26, align="left"),
        text("stock_txt", "0体", 46, 64, 280, 44, 32, colour="#8fbf6a", align="right")]})
    names = ["関東", "東北", "北海道", "中部", "関西", "四国", "中国地方", "九州", "沖縄"] + WORLD
    map_name = {"name": "map_name", "x": 20, "y": 14, "frames": 19, "mouse": False, "children": [
        # A long name (オーストラリア) takes a smaller size to stay inside its 280.
        text(None, names[f - 1], 0, 0, 280, 56, 40 if len(names[f - 1]) <= 6 else 34, colour="#e8d36a", align="left", on=f)
        for f in range(1, 20)]}
    kids += controls(map_name)
    kids.append(help_panel())
    kids.append(notice())
    return {"children": kids}


def main():
    faults = check()
    if faults:
        sys.exit("world_map.py: " + "; ".join(faults))
    draw()
    write_json(os.path.join(ROOT, "layouts", "World.json"), layout())


if __name__ == "__main__":
    main()
