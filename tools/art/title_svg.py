"""Small helpers shared by the title art generators.

Everything written here stays inside what nanosvg draws: plain shapes, groups
with transforms and gradients, presentation attributes only.
"""

from art import BLOOD, GOLD, INK, PANEL, write_text  # noqa: F401 (the title scripts take them from here)

ZSKIN = "#8fbf6a"
ZSHADE = "#6d9a4f"
SKIN = ("#f2c9a0", "#d9a47a", "#a8734f")
NIGHT = "#2b2d4a"
DUSK = "#6b4a6e"
RED = "#c8323c"
BLUE = "#3a6ea5"


def n(v):
    """Shortest text for a coordinate: whole numbers without a point."""
    r = round(v, 1)
    return str(int(r)) if r == int(r) else str(r)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{n(v) if isinstance(v, float) else v}"')
    return (" " + " ".join(out)) if out else ""


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []

    def add(self, s):
        self.body.append(s)

    def rect(self, x, y, w, h, **kw):
        self.add(f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{attrs(**kw)}/>')

    def circle(self, cx, cy, r, **kw):
        self.add(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"{attrs(**kw)}/>')

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}"{attrs(**kw)}/>')

    def path(self, d, **kw):
        self.add(f'<path d="{d}"{attrs(**kw)}/>')

    def poly(self, pts, **kw):
        self.add(f'<polygon points="{pts_text(pts)}"{attrs(**kw)}/>')

    def line(self, pts, **kw):
        self.add(f'<polyline points="{pts_text(pts)}" fill="none"{attrs(**kw)}/>')

    def group(self, transform=None, **kw):
        self.add(f"<g{attrs(transform=transform, **kw)}>")

    def end(self):
        self.add("</g>")

    def has(self, gid):
        return any(f'id="{gid}"' in d for d in self.defs)

    def linear(self, gid, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        if self.has(gid):
            return
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = "".join(f'<stop offset="{o}" stop-color="{c}"{stop_op(c2)}/>' for o, c, *c2 in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}"{units}>{s}</linearGradient>')

    def radial(self, gid, stops, cx=0.5, cy=0.5, r=0.5, user=False):
        if self.has(gid):
            return
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = "".join(f'<stop offset="{o}" stop-color="{c}"{stop_op(c2)}/>' for o, c, *c2 in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"{units}>{s}</radialGradient>')

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(self.w)}" height="{n(self.h)}" '
                f'viewBox="0 0 {n(self.w)} {n(self.h)}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"

    def save(self, path):
        write_text(path, self.text())


def stop_op(extra):
    return f' stop-opacity="{extra[0]}"' if extra else ""


def pts_text(pts):
    return " ".join(f"{n(x)},{n(y)}" for x, y in pts)


def round_rect_path(x, y, w, h, r):
    return (f"M{n(x + r)} {n(y)}H{n(x + w - r)}A{n(r)} {n(r)} 0 0 1 {n(x + w)} {n(y + r)}"
            f"V{n(y + h - r)}A{n(r)} {n(r)} 0 0 1 {n(x + w - r)} {n(y + h)}H{n(x + r)}"
            f"A{n(r)} {n(r)} 0 0 1 {n(x)} {n(y + h - r)}V{n(y + r)}A{n(r)} {n(r)} 0 0 1 {n(x + r)} {n(y)}Z")


def limb(svg, pts, width, colour, outline=3):
    """A limb as a thick round-capped polyline: ink underneath, colour on top."""
    svg.line(pts, stroke=INK, stroke_width=width + 2 * outline, stroke_linecap="round", stroke_linejoin="round")
    svg.line(pts, stroke=colour, stroke_width=width, stroke_linecap="round", stroke_linejoin="round")
