#!/usr/bin/python3
"""The art drawn at twice the size: every row gives an image of exactly twice
its 1x size, and every text of the 1x images is drawn at 2x at the same place
and size (in the bitmap's own pixels), so the 2x images show what the 1x
images show."""
import os
import struct
import subprocess
import sys
import tempfile

repo, tool = sys.argv[1], sys.argv[2]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def texts(path):
    with open(path, encoding="utf-8") as f:
        return [line.split("\t") for line in f if not line.startswith("#")]


failures = []
with tempfile.TemporaryDirectory() as out:
    subprocess.run([sys.executable, tool, "--scale", "2", "--out", out], check=True)
    one_x = os.path.join(repo, "assets", "art")
    for module in sorted(os.listdir(out)):
        folder = os.path.join(out, module)
        if not os.path.isdir(folder):
            continue
        names = sorted(os.listdir(folder))
        if sorted(os.listdir(os.path.join(one_x, module))) != names:
            failures.append(f"{module}: the 2x images are not the same set as the 1x images")
        for name in names:
            w, h = png_size(os.path.join(one_x, module, name))
            w2, h2 = png_size(os.path.join(folder, name))
            if (w2, h2) != (2 * w, 2 * h):
                failures.append(f"{module}/{name}: {w2}x{h2} at 2x, {w}x{h} at 1x")
        # Glyph metrics are hinted to whole pixels at each size: boxes agree
        # to a couple of pixels, sizes exactly.
        at_2x = {}
        for t in texts(os.path.join(out, f"{module}.text")):
            at_2x.setdefault((t[0], t[-1]), []).append([float(v) for v in t[1:6]])
        for t in texts(os.path.join(one_x, f"{module}.text")):
            box = [float(v) for v in t[1:6]]
            near = [b for b in at_2x.get((t[0], t[-1]), [])
                    if b[4] == box[4] and all(abs(p - q) <= 2.5 for p, q in zip(box[:4], b[:4]))]
            if not near:
                failures.append(f"{module}: text {t[-1].strip()!r} of bitmap {t[0]} is not where it is at 1x")
for f in failures[:20]:
    print(f)
sys.exit(1 if failures else 0)
