"""What the art scripts share: the palette and the SVG document around a
drawing. Every script draws with these colours, so the game's pictures read
as one set."""

INK = "#1b1b2f"           # outlines and dark text
GOLD = "#e8d36a"          # titles, highlights, the buttons' rims
BLOOD = "#b3202a"
PANEL = "#20243a"         # the dark panels behind texts
PANEL_SHEER = "#20243ae6"  # the same panel over a picture, as layouts draw it


def svg_document(w, h, body, defs=""):
    """A whole SVG picture of w by h units, defs always written."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<defs>{defs}</defs>{body}</svg>\n')


def write_svg(path, w, h, body, defs=""):
    """Writes an SVG picture of w by h units to path, with defs only when there are some."""
    with open(path, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">')
        if defs:
            f.write(f"<defs>{defs}</defs>")
        f.write(body + "</svg>\n")
