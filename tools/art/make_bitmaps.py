#!/usr/bin/python3
"""Turns a module's generated art into the BITMAP resources of its Windows build.

Usage: tools/art/make_bitmaps.py DESCRIPTION.art ART_DIR OUT_DIR

Every bitmap row of DESCRIPTION.art (tools/art/<module>.art) names one image
ART_DIR/<id>.png that make_art.py drew from that row; each becomes
OUT_DIR/<id>.bmp, a 24-bit bottom-up BMP of the same size, and OUT_DIR/bitmaps.rc
lists them all as `<id> BITMAP "OUT_DIR/<id>.bmp"` for windres.

The panel system has no alpha: pixels of a bitmap drawn with the transparency
flag are see-through where they hold the key colour, pure black. So a pixel
less than half covered becomes the key, every other pixel is composed over
black, and an opaque pixel that would come out pure black is raised to the
nearest colour that is not the key. Bitmaps drawn without the flag look the
same either way, so every bitmap is written this way.

Only the standard library is used (the PNGs are decoded here), so the build
needs nothing but Python.
"""

import os
import re
import struct
import sys
import zlib
from concurrent.futures import ProcessPoolExecutor

KEY = (0, 0, 0)             # the transparency key colour
NOT_KEY = (1, 1, 1)         # what an opaque pixel of the key colour becomes
ROW = re.compile(r"^\s*(\d+)\s+\S+\s+(\d+)x(\d+)(\s|$)")
COMMENT = re.compile(r"(^|\s)#.*$")


class ArtError(Exception):
    pass


def rows(description):
    """(id, width, height, where) of every bitmap row of a description file."""
    out = []
    with open(description, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = ROW.match(COMMENT.sub("", line))
            if m:
                out.append((int(m.group(1)), int(m.group(2)), int(m.group(3)), f"{description}:{number}"))
    return out


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(data, width, height, channels):
    """The raw scanlines of a non-interlaced 8-bit PNG."""
    stride = width * channels
    lines = []
    prev = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = data[at]
        line = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up_left = prev[i - channels] if i >= channels else 0
                line[i] = (line[i] + paeth(left, prev[i], up_left)) & 0xFF
        elif kind != 0:
            raise ArtError(f"unknown PNG filter {kind}")
        lines.append(line)
        prev = line
    return lines


def read_png(path):
    """(width, height, channels, scanlines) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        b = f.read()
    if b[:8] != b"\x89PNG\r\n\x1a\n":
        raise ArtError(f"{path}: not a PNG file")
    at, header, idat = 8, None, bytearray()
    while at + 8 <= len(b):
        length, kind = struct.unpack(">I4s", b[at:at + 8])
        body = b[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if not header:
        raise ArtError(f"{path}: no PNG header chunk")
    width, height, depth, colour_type, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour_type)
    if depth != 8 or not channels or interlace:
        raise ArtError(f"{path}: only 8-bit, non-interlaced RGB and RGBA PNGs are read")
    return width, height, channels, unfilter(zlib.decompress(bytes(idat)), width, height, channels)


def bmp(width, height, channels, lines):
    """A 24-bit bottom-up BMP file of the scanlines, alpha resolved as the module docstring says."""
    pad = (-3 * width) % 4
    body = bytearray()
    for line in reversed(lines):
        for x in range(0, width * channels, channels):
            r, g, b = line[x], line[x + 1], line[x + 2]
            if channels == 4:
                a = line[x + 3]
                if a < 128:
                    r, g, b = KEY
                else:
                    r, g, b = (r * a + 127) // 255, (g * a + 127) // 255, (b * a + 127) // 255
            if (r, g, b) == KEY and (channels == 3 or line[x + 3] >= 128):
                r, g, b = NOT_KEY
            body += bytes((b, g, r))
        body += bytes(pad)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return head + info + body


def convert(job):
    ident, width, height, where, png, out = job
    if not os.path.exists(png):
        return f"{where}: bitmap {ident} has no image {png} (run tools/art/make_art.py)"
    try:
        w, h, channels, lines = read_png(png)
    except (ArtError, zlib.error, struct.error) as e:
        return f"{where}: bitmap {ident}: {e}"
    if (w, h) != (width, height):
        return f"{where}: bitmap {ident} is {w}x{h} in {png}, described as {width}x{height} (run tools/art/make_art.py)"
    data = bmp(w, h, channels, lines)
    if not os.path.exists(out) or open(out, "rb").read() != data:
        with open(out, "wb") as f:
            f.write(data)
    return None


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    description, art_dir, out_dir = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    described = rows(description)
    jobs = [(i, w, h, where, os.path.join(art_dir, f"{i}.png"), os.path.join(out_dir, f"{i}.bmp"))
            for i, w, h, where in described]
    with ProcessPoolExecutor(max_workers=min(3, os.cpu_count() or 1)) as pool:
        errors = [e for e in pool.map(convert, jobs, chunksize=8) if e]
    if errors:
        sys.exit("make_bitmaps: " + "\nmake_bitmaps: ".join(errors))
    # Written every time: it is the build's output and its date says it is current.
    folder = os.path.abspath(out_dir).replace("\\", "/")
    with open(os.path.join(out_dir, "bitmaps.rc"), "w") as f:
        f.write("".join(f'{i} BITMAP "{folder}/{i}.bmp"\n' for i, _, _, _ in described))


if __name__ == "__main__":
    main()
