#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""compare_shots.py BEFORE AFTER: compares the PNG screenshots of two `make shots`
folders pixel by pixel and prints every file that is missing or differs.

Exit status 0 when both folders hold the same files with the same pixels.
Needs only the Python standard library (8-bit, non-interlaced PNG, as Qt writes).
"""

import os
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(path):
    """Returns (width, height, colour type, palette, rows of raw samples)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, palette = 8, b"", b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0:
                raise ValueError(f"{path}: only 8-bit non-interlaced PNG is read")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    bpp = CHANNELS[colour]
    stride = width * bpp
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                line[x] = (line[x] + paeth(a, b, c)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, colour, palette, rows


def rgba(image):
    """The pixels as one RGBA byte string, whatever the colour type."""
    width, height, colour, palette, rows = image
    out = bytearray()
    for row in rows:
        for x in range(width):
            if colour == 6:
                out += row[4 * x:4 * x + 4]
            elif colour == 2:
                out += row[3 * x:3 * x + 3] + b"\xff"
            elif colour == 3:
                i = row[x]
                out += palette[3 * i:3 * i + 3] + b"\xff"
            elif colour == 0:
                out += bytes((row[x],) * 3) + b"\xff"
            elif colour == 4:
                out += bytes((row[2 * x],) * 3) + row[2 * x + 1:2 * x + 2]
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    before, after = sys.argv[1], sys.argv[2]
    names_before = {n for n in os.listdir(before) if n.endswith(".png")}
    names_after = {n for n in os.listdir(after) if n.endswith(".png")}
    faults = 0
    for name in sorted(names_before ^ names_after):
        print(f"only in {'before' if name in names_before else 'after'}: {name}")
        faults += 1
    for name in sorted(names_before & names_after):
        a = decode(os.path.join(before, name))
        b = decode(os.path.join(after, name))
        if a[:2] != b[:2]:
            print(f"{name}: size {a[0]}x{a[1]} before, {b[0]}x{b[1]} after")
            faults += 1
            continue
        pa, pb = rgba(a), rgba(b)
        if pa != pb:
            changed = sum(1 for i in range(0, len(pa), 4) if pa[i:i + 4] != pb[i:i + 4])
            print(f"{name}: {changed} of {a[0] * a[1]} pixels differ")
            faults += 1
    compared = len(names_before & names_after)
    print(f"{compared} screenshots compared, {faults} differ or are missing")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
