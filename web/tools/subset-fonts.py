#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters the language tables use.

    subset-fonts.py LANG_DIR FONT_DIR... --out OUT_DIR

Reads LANG_DIR/fonts.json (which faces each language draws with, first
choice first) and every language table beside it. Each face keeps the
characters of the languages whose chain names it, every language's own name
(the language list shows them all), and printable ASCII (numbers, scores,
names). Collections (.ttc) are cut face by face with hb-subset and put back
together as a collection under the same file name, so the game opens the
same file and face index as on the desktop.
"""
import argparse
import hashlib
import json
import os
import struct
import subprocess
import sys
import tempfile


def table_chars(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, dict):
        for v in value.values():
            table_chars(v, out)
    elif isinstance(value, list):
        for v in value:
            table_chars(v, out)


def read_tables(lang_dir):
    """{code: set of characters} and the set of every language's own name."""
    per_code, names = {}, set()
    for name in sorted(os.listdir(lang_dir)):
        if not name.endswith(".json") or name == "fonts.json":
            continue
        with open(os.path.join(lang_dir, name), encoding="utf-8") as f:
            table = json.load(f)
        chars = set()
        table_chars(table.get("texts", {}), chars)
        table_chars(table.get("language", ""), chars)
        names.update(table.get("language", ""))
        per_code[table["code"]] = chars
    return per_code, names


def face_chars(lang_dir):
    """{(file, face index): set of characters} for every face fonts.json names."""
    per_code, names = read_tables(lang_dir)
    with open(os.path.join(lang_dir, "fonts.json"), encoding="utf-8") as f:
        fonts = json.load(f)["fonts"]
    base = set(chr(c) for c in range(0x20, 0x7F)) | names | {"\u00a0", "\u2026"}
    faces = {}
    for code, roles in fonts.items():
        chars = per_code.get(code, set())
        for chain in roles.values():
            for face in chain:
                key = (face["file"], int(face.get("face", 0)))
                faces.setdefault(key, set(base)).update(chars)
    return faces


def find_font(name, dirs):
    for d in dirs:
        for root, _, files in os.walk(d):
            if name in files:
                return os.path.join(root, name)
    return None


def subset(src, index, chars, dst):
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as t:
        t.write("".join(sorted(c for c in chars if c >= " ")))
        text_file = t.name
    try:
        subprocess.run(["hb-subset", "--font-file=" + src, "--face-index=%d" % index, "--text-file=" + text_file,
                        "--no-hinting", "--output-file=" + dst], check=True)
    finally:
        os.unlink(text_file)


def sfnt_tables(data):
    """[(tag, bytes)] of one OpenType font file."""
    num = struct.unpack(">H", data[4:6])[0]
    tables = []
    for i in range(num):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables.append((tag, data[offset:offset + length]))
    return data[0:4], tables


def checksum(data):
    data = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def write_collection(fonts, dst):
    """Puts single-face font files back together as one collection; equal
    tables are stored once."""
    parsed = [sfnt_tables(f) for f in fonts]
    header_len = 12 + 4 * len(parsed)
    dirs_len = sum(12 + 16 * len(tables) for _, tables in parsed)
    blob, where = bytearray(), {}
    offset0 = header_len + dirs_len
    for _, tables in parsed:
        for _, body in tables:
            h = hashlib.sha256(body).digest()
            if h not in where:
                while len(blob) % 4:
                    blob.append(0)
                where[h] = offset0 + len(blob)
                blob += body
    out = bytearray(b"ttcf" + struct.pack(">HHI", 1, 0, len(parsed)))
    dir_offset = header_len
    dirs = bytearray()
    for version, tables in parsed:
        out += struct.pack(">I", dir_offset)
        n = len(tables)
        entry_selector = max(0, n.bit_length() - 1)
        search_range = (1 << entry_selector) * 16
        dirs += version + struct.pack(">HHHH", n, search_range, entry_selector, n * 16 - search_range)
        for tag, body in sorted(tables):
            dirs += struct.pack(">4sIII", tag, checksum(body), where[hashlib.sha256(body).digest()], len(body))
        dir_offset += 12 + 16 * n
    out += dirs + blob
    with open(dst, "wb") as f:
        f.write(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("lang_dir")
    ap.add_argument("font_dirs", nargs="+")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    by_file = {}
    for (name, index), chars in face_chars(args.lang_dir).items():
        by_file.setdefault(name, {})[index] = chars
    with tempfile.TemporaryDirectory() as tmp:
        for name, faces in sorted(by_file.items()):
            src = find_font(name, args.font_dirs)
            if not src:
                sys.exit("subset-fonts: %s not found in %s" % (name, " ".join(args.font_dirs)))
            dst = os.path.join(args.out, name)
            if not name.lower().endswith(".ttc"):
                subset(src, 0, faces[0], dst)
                continue
            # Every face up to the highest one named, so face numbers stay.
            parts = []
            for index in range(max(faces) + 1):
                part = os.path.join(tmp, "%s.%d" % (name, index))
                subset(src, index, faces.get(index, set(chr(c) for c in range(0x20, 0x7F))), part)
                with open(part, "rb") as f:
                    parts.append(f.read())
            write_collection(parts, dst)
    return 0


if __name__ == "__main__":
    sys.exit(main())
