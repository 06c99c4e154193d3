#!/usr/bin/env python3
"""Copies the faces that only players' names need beside the page, to be
fetched the first time a name needs one (they are not in the data package).

    fallback-fonts.py FONT_CPP PACKAGED_DIR FONT_DIR... --out OUT_DIR

Reads the script families and the emoji and symbol faces from the game's
font table (FONT_CPP, src/engine/ui/Font.cpp), so the two lists are one.
Faces already in the data package (PACKAGED_DIR, cut down for the game's
own texts) are left out: the game finds those first.
"""
import argparse
import os
import re
import shutil


def wanted_files(font_cpp):
    """[(name served, [files that may stand for it, best first])]."""
    text = open(font_cpp, encoding="utf-8").read()
    out = []
    for regular, bold in re.findall(r'\{Tag\("\w{4}"\), "(\w+)", (?:"(\w+)"|nullptr)\}', text):
        for family in filter(None, (regular, bold)):
            serif = "NotoSerif" + family[len("NotoSans"):] if family.startswith("NotoSans") else family
            # The game asks for the weight of its font; where the family has
            # no such weight, or only a serif design, that stands in under
            # the asked-for name.
            for weight in ("Regular", "Bold"):
                out.append((f"{family}-{weight}.ttf", [f"{family}-{weight}.ttf", f"{family}-Regular.ttf",
                                                       f"{serif}-{weight}.ttf", f"{serif}-Regular.ttf"]))
    out += [(f, [f]) for f in re.findall(r'"(Noto[\w-]+\.ttf)"', text)]
    seen, unique = set(), []
    for name, sources in out:
        if name not in seen:
            seen.add(name)
            unique.append((name, sources))
    return unique


def find_font(name, dirs):
    for d in dirs:
        for root, _, names in os.walk(d):
            if name in names:
                return os.path.join(root, name)
    return None


def main():
    p = argparse.ArgumentParser()
    p.add_argument("font_cpp")
    p.add_argument("packaged")
    p.add_argument("dirs", nargs="+")
    p.add_argument("--out", required=True)
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    packaged = set(os.listdir(a.packaged)) if os.path.isdir(a.packaged) else set()
    copied = total = 0
    for name, sources in wanted_files(a.font_cpp):
        if name in packaged:
            continue
        src = next((p for p in (find_font(f, a.dirs) for f in sources) if p), None)
        if not src:
            continue
        shutil.copyfile(src, os.path.join(a.out, name))
        copied += 1
        total += os.path.getsize(src)
    print(f"fallback-fonts: {copied} faces, {total // 1024} KiB, fetched only when a name needs them")


main()
