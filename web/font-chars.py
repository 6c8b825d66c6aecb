#!/usr/bin/env python3
"""Prints every character the game draws, for subsetting its font: printable
ASCII, the kana, and every non-ASCII character of the layouts, the text tables
and the string literals of the game's code."""
import json
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
chars = set(chr(c) for c in range(0x20, 0x7F))
chars |= set(chr(c) for c in range(0x3000, 0x3100))  # CJK punctuation, hiragana, katakana
chars |= set(chr(c) for c in range(0xFF01, 0xFF5F))  # full-width forms
chars |= set("あア漢体感")  # what the game's font lookup asks a Japanese font for


def strings(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, dict):
        for v in node.values():
            yield from strings(v)
    elif isinstance(node, list):
        for v in node:
            yield from strings(v)


for path in sorted((root / "assets").rglob("*.json")):
    for s in strings(json.loads(path.read_text(encoding="utf-8"))):
        chars |= set(s)
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
for path in sorted((root / "src").rglob("*.[ch]pp")):
    for m in literal.finditer(path.read_text(encoding="utf-8")):
        text = re.sub(r"\\u([0-9a-fA-F]{4})", lambda u: chr(int(u.group(1), 16)), m.group(1))
        chars |= set(text)
chars = sorted(c for c in chars if c >= " " and c != "\x7f")
sys.stdout.write("".join(chars))
