"""Rough preview of a layout as a PNG, for judging art before the game can
take its own screenshots. Needs rsvg-convert and ImageMagick's convert.

Draws frame 1 (or --frame N) of each clip with position, scale and mirroring;
rotation is ignored. Hidden children are skipped unless --all.

    python3 tools/art/title_preview.py HomeScene out.png [--frame N] [--all] [--height 1136]
"""

import argparse
import glob
import json
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"


def picture_file(name):
    found = glob.glob(os.path.join(ASSETS, "pictures", "**", name + ".svg"), recursive=True)
    return found[0] if found else None


def svg_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True).stdout.split()
    return float(out[0]), float(out[1])


def colour(c):
    if not c:
        return "none"
    c = c.lstrip("#")
    if len(c) == 8:
        return f"rgba({int(c[0:2], 16)},{int(c[2:4], 16)},{int(c[4:6], 16)},{int(c[6:8], 16) / 255:.3f})"
    return "#" + c


class Preview:
    def __init__(self, args):
        self.args = args
        self.tmp = tempfile.mkdtemp()
        self.ops = []
        self.count = 0

    def tmpfile(self):
        self.count += 1
        return os.path.join(self.tmp, f"{self.count}.png")

    def place(self, png, x, y):
        self.ops += [png, "-geometry", f"{x:+.0f}{y:+.0f}", "-composite"]

    def layout(self, symbol, ox, oy, sx, sy, frame):
        path = os.path.join(ASSETS, "layouts", symbol + ".json")
        if not os.path.exists(path):
            return
        with open(path, encoding="utf-8") as f:
            self.clip(json.load(f), ox, oy, sx, sy, frame)

    def clip(self, d, ox, oy, sx, sy, frame):
        self.content(d, ox, oy, sx, sy)
        for item in d.get("children", []):
            on = item.get("on")
            if isinstance(on, int) and on != frame:
                continue
            if isinstance(on, list) and not on[0] <= frame <= on[1]:
                continue
            if item.get("visible", True) is False and not self.args.all:
                continue
            x, y = item.get("x", 0), item.get("y", 0)
            keys = [k for k in item.get("keys", []) if k.get("f", 1) <= frame]
            if keys:
                x, y = keys[-1].get("x", x), keys[-1].get("y", y)
            s = item.get("scale", 1)
            csx, csy = item.get("sx", s), item.get("sy", s)
            nx, ny = ox + x * sx, oy + y * sy
            if "symbol" in item:
                self.layout(item["symbol"], nx, ny, sx * csx, sy * csy, item.get("frame", 1))
            else:
                self.clip(item, nx, ny, sx * csx, sy * csy, 1)

    def content(self, d, ox, oy, sx, sy):
        if "picture" in d:
            src = picture_file(d["picture"])
            if not src:
                print("missing picture", d["picture"])
                return
            w0, h0 = svg_size(src)
            w, h = d.get("w", w0), d.get("h", h0)
            ax, ay = (-w / 2, -h / 2) if d.get("anchor") == "center" else (0, 0)
            png = self.tmpfile()
            subprocess.run(["rsvg-convert", "-w", str(max(1, round(w * abs(sx)))), "-h",
                            str(max(1, round(h * abs(sy)))), src, "-o", png], check=True)
            if sx < 0:
                subprocess.run(["convert", png, "-flop", png], check=True)
            left = min(ox + ax * sx, ox + (ax + w) * sx)
            top = min(oy + ay * sy, oy + (ay + h) * sy)
            self.place(png, left, top)
        elif "rect" in d or "ellipse" in d:
            x, y, w, h = d.get("rect") or d.get("ellipse")
            x0, y0, x1, y1 = ox + x * sx, oy + y * sy, ox + (x + w) * sx, oy + (y + h) * sy
            shape = (f"rectangle {x0},{y0} {x1},{y1}" if "rect" in d else
                     f"ellipse {(x0 + x1) / 2},{(y0 + y1) / 2} {abs(x1 - x0) / 2},{abs(y1 - y0) / 2} 0,360")
            self.ops += ["-fill", colour(d.get("fill")), "-stroke", colour(d.get("stroke")),
                         "-strokewidth", str(d.get("strokeWidth", 0)), "-draw", shape, "-stroke", "none"]
        elif "text" in d and d["text"]:
            size = d.get("size", 24) * abs(sy)
            w = d.get("w", 100) * abs(sx)
            png = self.tmpfile()
            ow = d.get("outlineWidth", 2 if "outline" in d else 0) * abs(sy)
            cmd = ["convert", "-background", "none", "-font", FONT, "-pointsize", str(size)]
            if ow:
                cmd += ["-stroke", colour(d.get("outline")), "-strokewidth", str(ow * 2),
                        "-fill", colour(d.get("outline")), f"label:{d['text']}"]
                cmd += ["-stroke", "none", "-fill", colour(d.get("color", "#ffffff")), f"label:{d['text']}",
                        "-gravity", "center", "-compose", "over", "-composite"]
            else:
                cmd += ["-fill", colour(d.get("color", "#ffffff")), f"label:{d['text']}"]
            subprocess.run(cmd + [png], check=True)
            tw, _ = svg_size(png)
            align = d.get("align", "left")
            left = ox if align == "left" else ox + w - tw if align == "right" else ox + (w - tw) / 2
            self.place(png, left, oy)

    def render(self, symbol, out):
        extra = (self.args.height - 960) / 2
        self.ops = ["convert", "-size", f"640x{self.args.height}", "xc:black", "-page", "+0+0"]
        # Draw in stage units, shifted down by half the surplus height.
        self.layout(symbol, 0, extra, 1, 1, self.args.frame)
        subprocess.run(self.ops + [out], check=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("symbol")
    p.add_argument("out")
    p.add_argument("--frame", type=int, default=1)
    p.add_argument("--all", action="store_true")
    p.add_argument("--height", type=int, default=960)
    Preview(p.parse_args()).render(p.parse_args().symbol, p.parse_args().out)


if __name__ == "__main__":
    main()
