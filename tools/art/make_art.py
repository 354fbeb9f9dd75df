#!/usr/bin/python3
"""Draws the gauges' bitmaps from their descriptions.

Each module has one description file, tools/art/<module>.art; every row
describes one bitmap and the tool writes it to assets/art/<module>/<id>.png
at exactly the size the row gives.

Usage: tools/art/make_art.py [--out DIR] [--scale N] [--check] [DESCRIPTION.art ...]
With no files, every .art file next to this script is drawn. --scale 2
draws the same rows at twice the size into assets/art@2x/<module>/ for
high-density screens; the modules carry the 1x images. Beside each module's
folder, <module>.text lists every text drawn (bitmap id, box, font size).
--check draws into a scratch folder and fails when the committed images are
not what the rows draw.

Description rows (blank lines, and text from a '#' that starts a word, are
ignored):

    scale NAME VALUE@X,Y VALUE@X,Y ...
        A needle scale: values and the points on the background the needle
        points at, copied from the gauge's own calibration table.

    overlap ID TEXT
        A text drawn on bitmap ID that another element of its gauge covers
        on purpose (the art tests fail on any other such overlap).

    ID KIND WxH [key=value ...]
        One bitmap. Values with spaces are quoted ("LOW PRESS"). A key may be
        given more than once where it makes sense (label=...).

Each kind is drawn by the function KINDS below names, whose docstring lists
the kind's keys; colours are names from PALETTE or #rrggbb / #rrggbbaa.
The render tests check that every bitmap the plug-ins name has a row here
and an image of its size, and that each dial's marks agree with the needle
tables of its gauge.
"""

import argparse
import math
import os
import re
import shlex
import sys

try:
    import cairo
except ImportError:
    sys.exit("make_art: needs Python's cairo module (Debian: apt-get install python3-cairo)")

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DEFAULT_OUT = os.path.join(REPO, "assets", "art")

PALETTE = {
    "black": (0.04, 0.04, 0.04),
    "face": (0.09, 0.09, 0.10),          # instrument face
    "panel": (0.30, 0.33, 0.36),         # panel plate grey
    "panel_dark": (0.20, 0.22, 0.24),
    "bezel": (0.14, 0.14, 0.15),
    "white": (0.95, 0.95, 0.92),
    "grey": (0.60, 0.62, 0.64),
    "dark_grey": (0.35, 0.36, 0.38),
    "red": (0.85, 0.12, 0.10),
    "amber": (1.00, 0.65, 0.05),
    "yellow": (0.98, 0.88, 0.15),
    "green": (0.15, 0.85, 0.25),
    "blue": (0.25, 0.55, 0.95),
    "cyan": (0.30, 0.85, 0.90),
    "magenta": (0.90, 0.30, 0.85),
    "sky": (0.22, 0.55, 0.85),
    "ground": (0.50, 0.33, 0.16),
    "backlit": (1.00, 0.90, 0.58),       # lit legends, glowing warm
    "legend": (0.88, 0.88, 0.84),        # painted legends, unlit
    "orange": (1.00, 0.45, 0.10),
}

SANS = "DejaVu Sans"

# Proportions of a dial, as fractions of its face radius unless said otherwise.
FACE_OF_BEZEL = 0.94        # the face inside its bezel ring
MINOR_TICK = 0.09           # length of a minor mark
MAJOR_TICK_OF_MINOR = 1.6   # a major mark against a minor one
RED_TICK_OF_MINOR = 2.2     # a red radial against a minor one
NUMBER_SIZE = 0.13          # height of the scale numbers
MAJOR_WIDTH = 0.018         # line widths of major, minor and red marks
MINOR_WIDTH = 0.01
RED_WIDTH = 0.03
TITLE_HEIGHT = 0.16         # the title box, and its default place above the centre
TITLE_ABOVE = 0.38
UNITS_HEIGHT = 0.10         # the units box, and its default place below the centre
UNITS_BELOW = 0.45


COMMENT = re.compile(r"(^|\s)#.*$")


class DescriptionError(Exception):
    pass


# ---------------------------------------------------------------- parsing

def colour(text, where):
    if text in PALETTE:
        return PALETTE[text] + (1.0,)
    if text.startswith("#") and len(text) in (7, 9):
        try:
            parts = [int(text[i:i + 2], 16) / 255.0 for i in range(1, len(text), 2)]
        except ValueError:
            parts = None
        if parts:
            return tuple(parts) + ((1.0,) if len(parts) == 3 else ())
    raise DescriptionError(f"{where}: unknown colour \"{text}\"")


def numbers(text, count, where, what):
    try:
        values = [float(v) for v in text.split(",")]
    except ValueError:
        values = []
    if len(values) != count:
        raise DescriptionError(f"{where}: {what} needs {count} numbers separated by commas, got \"{text}\"")
    return values


class Row:
    """One bitmap row; `opts` maps each key to the list of its values."""

    def __init__(self, where, ident, kind, width, height, opts):
        self.where, self.id, self.kind, self.w, self.h, self.opts = where, ident, kind, width, height, opts

    def get(self, key, default=None):
        values = self.opts.get(key)
        return values[-1] if values else default

    def all(self, key):
        return self.opts.get(key, [])

    def num(self, key, default):
        v = self.get(key)
        if v is None:
            return default
        try:
            return float(v)
        except ValueError:
            raise DescriptionError(f"{self.where}: {key} must be a number, got \"{v}\"")

    def pair(self, key, default=None):
        v = self.get(key)
        return default if v is None else numbers(v, 2, self.where, key)

    def col(self, key, default):
        return colour(self.get(key, default), self.where)


def read_description(path):
    rows, scales, overlaps = [], {}, []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            where = f"{path}:{number}"
            try:
                # '#' starts a comment at the start of a word; inside one it is a colour.
                words = shlex.split(COMMENT.sub("", line))
            except ValueError as e:
                raise DescriptionError(f"{where}: {e}")
            if not words:
                continue
            if words[0] == "overlap":
                # overlap ID TEXT: a text of bitmap ID that the gauge's element
                # table covers with another element on purpose.
                if len(words) != 3 or not words[1].isdigit():
                    raise DescriptionError(f"{where}: an overlap row is overlap ID TEXT")
                overlaps.append((where, int(words[1]), words[2]))
                continue
            if words[0] == "scale":
                if len(words) < 3:
                    raise DescriptionError(f"{where}: a scale needs a name and at least one VALUE@X,Y point")
                points = []
                for p in words[2:]:
                    value, _, at = p.partition("@")
                    if not at:
                        raise DescriptionError(f"{where}: scale point \"{p}\" is not VALUE@X,Y")
                    x, y = numbers(at, 2, where, "scale point")
                    points.append((numbers(value, 1, where, "scale value")[0], x, y))
                scales[words[1]] = points
                continue
            if len(words) < 3:
                raise DescriptionError(f"{where}: a row needs ID KIND WxH")
            if not words[0].isdigit():
                raise DescriptionError(f"{where}: bitmap id \"{words[0]}\" is not a number")
            if words[1] not in KINDS:
                raise DescriptionError(f"{where}: unknown kind \"{words[1]}\" (known: {', '.join(sorted(KINDS))})")
            w, _, h = words[2].partition("x")
            if not (w.isdigit() and h.isdigit() and int(w) > 0 and int(h) > 0):
                raise DescriptionError(f"{where}: size \"{words[2]}\" is not WxH in whole pixels")
            opts = {}
            for word in words[3:]:
                key, eq, value = word.partition("=")
                if not eq:
                    raise DescriptionError(f"{where}: \"{word}\" is not key=value")
                opts.setdefault(key, []).append(value)
            rows.append(Row(where, int(words[0]), words[1], int(w), int(h), opts))
    seen = {}
    for r in rows:
        if r.id in seen:
            raise DescriptionError(f"{r.where}: bitmap {r.id} is already described at {seen[r.id]}")
        seen[r.id] = r.where
    for where, ident, _ in overlaps:
        if ident not in seen:
            raise DescriptionError(f"{where}: overlap names bitmap {ident}, which no row describes")
    return rows, scales


# ---------------------------------------------------------------- drawing helpers

def set_rgba(cr, c):
    cr.set_source_rgba(*c)


# Every text the current row draws: (x, y, w, h, font size, text) in the
# bitmap's own pixels, written beside the images for the art tests.
TEXT_LOG = []
# Pixels per bitmap pixel of the images being drawn (--scale).
RENDER_SCALE = 1


def text(cr, s, x, y, size, c, align="centre", font=SANS, bold=True, narrow=1.0, glow=False):
    """Draws `s` centred (or left/right aligned) on (x, y), vertically centred;
    `narrow` squeezes it across (1: the font's own width); `glow` gives it
    the halo of a backlit legend."""
    cr.save()
    cr.translate(x, y)
    cr.scale(narrow, 1)
    cr.select_font_face(font, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    ext = cr.text_extents(s)
    x0 = {"centre": -ext.x_advance / 2, "right": -ext.x_advance}.get(align, 0)
    y0 = -ext.y_bearing - ext.height / 2
    if glow:
        cr.move_to(x0, y0)
        cr.text_path(s)
        cr.set_source_rgba(c[0], c[1], c[2], 0.28)
        cr.set_line_width(max(1.5, size * 0.22))
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.stroke()
    set_rgba(cr, c)
    cr.move_to(x0, y0)
    cr.show_text(s)
    if ext.width > 0:
        corners = [cr.user_to_device(x0 + ext.x_bearing + dx, y0 + ext.y_bearing + dy)
                   for dx in (0, ext.width) for dy in (0, ext.height)]
        xs, ys = [p[0] / RENDER_SCALE for p in corners], [p[1] / RENDER_SCALE for p in corners]
        m = cr.get_matrix()
        seen_size = size * math.sqrt(abs(m.xx * m.yy - m.xy * m.yx) / max(narrow, 1e-9)) / RENDER_SCALE
        TEXT_LOG.append((min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys), seen_size, s))
    cr.restore()


# A legend squeezes across down to this much of its font's width before its
# letters get smaller, and its letters get no smaller than READABLE pixels.
NARROWEST = 0.72
READABLE = 6.0


def lines_fit(cr, lines, width, height, font=SANS):
    """Font size and squeeze at which every line fits the box: as tall as the
    box allows, squeezed across where a line is too wide, smaller only when
    squeezing is not enough."""
    size = height / max(1, len(lines)) * 0.78
    cr.select_font_face(font, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(size)
    widest = max(cr.text_extents(line).x_advance for line in lines)
    room = width * 0.92
    if widest <= room:
        return max(READABLE, size), 1.0
    narrow = max(NARROWEST, room / widest)
    if widest * narrow > room:
        size = max(READABLE, size * room / (widest * narrow))
    return size, narrow


def legend(cr, s, x, y, w, h, c, font=SANS):
    if not s:
        return
    lines = s.split("|")
    size, narrow = lines_fit(cr, lines, w, h, font)
    step = h / len(lines)
    for i, line in enumerate(lines):
        text(cr, line, x + w / 2, y + step * (i + 0.5), size, c, font=font, narrow=narrow)


def rounded(cr, x, y, w, h, r):
    r = max(0, min(r, w / 2, h / 2))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def labels_of(row):
    """label=TEXT@X,Y[,SIZE] rows: plate legends at a point, centred."""
    out = []
    for item in row.all("label"):
        s, _, at = item.rpartition("@")
        if not s:
            raise DescriptionError(f"{row.where}: label \"{item}\" is not TEXT@X,Y[,SIZE]")
        parts = at.split(",")
        if len(parts) not in (2, 3):
            raise DescriptionError(f"{row.where}: label \"{item}\" is not TEXT@X,Y[,SIZE]")
        try:
            vals = [float(p) for p in parts]
        except ValueError:
            raise DescriptionError(f"{row.where}: label \"{item}\" has a position that is not numbers")
        out.append((s, vals[0], vals[1], vals[2] if len(vals) == 3 else None))
    return out


def draw_labels(cr, row, default_colour="legend"):
    c = row.col("label_colour", default_colour)
    glow = row.get("label_colour") == "backlit"
    for s, x, y, size in labels_of(row):
        # Lines split by '|' stack about the point.
        size = size or max(7.0, min(row.w, row.h) * 0.09)
        lines = s.split("|")
        for i, line in enumerate(lines):
            text(cr, line, x, y + (i - (len(lines) - 1) / 2) * size * 1.15, size, c, glow=glow)


def scale_angles(points, pivot):
    """Clockwise angles (radians) of each point from the pivot, unwrapped so
    that the scale turns clockwise from point to point, and their radii."""
    out, prev_raw, prev = [], None, None
    for value, x, y in points:
        raw = math.atan2(y - pivot[1], x - pivot[0])
        if prev is None:
            a = raw
        else:
            d = (raw - prev_raw) % (2 * math.pi)
            if d == 0:
                d = 2 * math.pi
            a = prev + d
        out.append((value, a, math.hypot(x - pivot[0], y - pivot[1])))
        prev_raw, prev = raw, a
    return out


def value_text(value, div, digits=None):
    v = value / div
    if digits is not None:
        return f"{v:.{int(digits)}f}"
    return str(int(round(v))) if abs(v - round(v)) < 1e-6 else f"{v:g}"


# ---------------------------------------------------------------- kinds

def draw_blank(cr, row, scales):
    """Fully transparent (an invisible hot spot, or a gauge drawn by others)."""


def draw_plate(cr, row, scales):
    """A flat panel plate: fill, border, legends. Keys: fill, border, radius,
    label, label_colour, head=X,Y,W,H (a control head's face, under the
    windows), box=X,Y,W,H (windows, box_colour: black), stripes=X,Y,W,H (warning
    flags), ring=X,Y,R (a black round opening), switch=X,Y,W,H,STATE (a
toggle switch drawn on the plate, as the switch kind draws one)."""
    fill = row.col("fill", "panel")
    rounded(cr, 0.5, 0.5, row.w - 1, row.h - 1, row.num("radius", 3))
    set_rgba(cr, fill)
    cr.fill_preserve()
    set_rgba(cr, row.col("border", "panel_dark"))
    cr.set_line_width(1)
    cr.stroke()
    for item in row.all("head"):
        x, y, w, h = numbers(item, 4, row.where, "head")
        rounded(cr, x, y, w, h, 6)
        set_rgba(cr, PALETTE["panel"] + (1.0,))
        cr.fill_preserve()
        set_rgba(cr, PALETTE["black"] + (1.0,))
        cr.set_line_width(1.5)
        cr.stroke()
    for item in row.all("box"):
        x, y, w, h = numbers(item, 4, row.where, "box")
        rounded(cr, x, y, w, h, 2)
        set_rgba(cr, row.col("box_colour", "black"))
        cr.fill()
    for item in row.all("stripes"):
        draw_hatch(cr, *numbers(item, 4, row.where, "stripes"))
    for item in row.all("ring"):
        x, y, r = numbers(item, 3, row.where, "ring")
        set_rgba(cr, PALETTE["black"] + (1.0,))
        cr.arc(x, y, r, 0, 2 * math.pi)
        cr.fill()
    for item in row.all("switch"):
        # A toggle drawn on the plate itself (the position no element draws).
        *box, state = item.split(",")
        x, y, w, h = numbers(",".join(box), 4, row.where, "switch")
        cr.save()
        cr.translate(x, y)
        draw_switch(cr, Row(row.where, row.id, "switch", w, h, {"state": [state]}), scales)
        cr.restore()
    draw_labels(cr, row)


def draw_dial(cr, row, scales):
    """A round instrument: face, scale marks and numbers from a named scale.
    Keys: scale, pivot, centre, radius, minor, labels (values with numbers,
    'all' or 'none'), div (number shown = value / div), digits (decimals
    shown), title, title_at, units, units_at, red (values of red radials),
    arc=FROM,TO,COLOUR (coloured band between two values), face, fill (the
    corners outside the face), label, box."""
    cx, cy = row.pair("centre", (row.w / 2, row.h / 2))
    radius = row.num("radius", min(row.w, row.h) / 2 - 1)
    corners = row.get("fill")
    if corners:
        set_rgba(cr, colour(corners, row.where))
        cr.paint()
    set_rgba(cr, PALETTE["bezel"] + (1.0,))
    cr.arc(cx, cy, radius, 0, 2 * math.pi)
    cr.fill()
    set_rgba(cr, row.col("face", "face"))
    cr.arc(cx, cy, radius * FACE_OF_BEZEL, 0, 2 * math.pi)
    cr.fill()
    for item in row.all("box"):
        x, y, w, h = numbers(item, 4, row.where, "box")
        set_rgba(cr, PALETTE["black"] + (1.0,))
        cr.rectangle(x, y, w, h)
        cr.fill()
        set_rgba(cr, PALETTE["grey"] + (1.0,))
        cr.set_line_width(1)
        cr.rectangle(x - 0.5, y - 0.5, w + 1, h + 1)
        cr.stroke()
    name = row.get("scale")
    if name:
        if name not in scales:
            raise DescriptionError(f"{row.where}: no scale named \"{name}\" above this row")
        pivot = row.pair("pivot", (cx, cy))
        marks = scale_angles(scales[name], pivot)
        white = PALETTE["white"] + (1.0,)
        tick = max(4.0, radius * MINOR_TICK)
        size = max(7.0, radius * NUMBER_SIZE)
        div = row.num("div", 1)
        wanted = row.get("labels", "all")
        if wanted == "all":
            shown = None
        elif wanted == "none":
            shown = set()
        else:
            shown = {numbers(v, 1, row.where, "labels")[0] for v in wanted.split(",") if v}
        for band in row.all("arc"):
            parts = band.split(",")
            if len(parts) != 3:
                raise DescriptionError(f"{row.where}: arc \"{band}\" is not FROM,TO,COLOUR")
            lo, hi = (numbers(parts[i], 1, row.where, "arc")[0] for i in (0, 1))
            a0, a1 = angle_of(marks, lo), angle_of(marks, hi)
            r = radius_of(marks, lo) - tick * 0.6
            set_rgba(cr, colour(parts[2], row.where))
            cr.set_line_width(tick * 0.7)
            cr.arc(pivot[0], pivot[1], r, min(a0, a1), max(a0, a1))
            cr.stroke()
        minor = int(row.num("minor", 0))
        cr.set_line_cap(cairo.LINE_CAP_BUTT)
        for i, (value, a, r) in enumerate(marks):
            if i > 0 and a - marks[i - 1][1] >= 2 * math.pi - 1e-9:
                continue   # the same point again after a full turn
            ux, uy = math.cos(a), math.sin(a)
            r_out = r - 1
            set_rgba(cr, white)
            major = tick * MAJOR_TICK_OF_MINOR
            cr.set_line_width(max(1.5, radius * MAJOR_WIDTH))
            cr.move_to(pivot[0] + ux * r_out, pivot[1] + uy * r_out)
            cr.line_to(pivot[0] + ux * (r_out - major), pivot[1] + uy * (r_out - major))
            cr.stroke()
            if shown is None or value in shown:
                rl = r_out - major - size * 0.75
                text(cr, value_text(value, div, row.get("digits")), pivot[0] + ux * rl, pivot[1] + uy * rl, size, white)
            if i + 1 < len(marks) and minor > 0:
                _, a2, r2 = marks[i + 1]
                for k in range(1, minor):
                    t = k / minor
                    am, rm = a + (a2 - a) * t, r + (r2 - r) * t - 1
                    cr.set_line_width(max(1.0, radius * MINOR_WIDTH))
                    cr.move_to(pivot[0] + math.cos(am) * rm, pivot[1] + math.sin(am) * rm)
                    cr.line_to(pivot[0] + math.cos(am) * (rm - tick), pivot[1] + math.sin(am) * (rm - tick))
                    cr.stroke()
        for v in row.all("red"):
            value = numbers(v, 1, row.where, "red")[0]
            a, r = angle_of(marks, value), radius_of(marks, value) - 1
            set_rgba(cr, PALETTE["red"] + (1.0,))
            red = tick * RED_TICK_OF_MINOR
            cr.set_line_width(max(2.5, radius * RED_WIDTH))
            cr.move_to(pivot[0] + math.cos(a) * r, pivot[1] + math.sin(a) * r)
            cr.line_to(pivot[0] + math.cos(a) * (r - red), pivot[1] + math.sin(a) * (r - red))
            cr.stroke()
    title = row.get("title")
    if title:
        tx, ty = row.pair("title_at", (cx, cy - radius * TITLE_ABOVE))
        h = max(radius * TITLE_HEIGHT, READABLE * len(title.split("|")) / 0.78)
        legend(cr, title, tx - h * 2.5, ty - h / 2, h * 5, h, PALETTE["white"] + (1.0,))
    units = row.get("units")
    if units:
        ux, uy = row.pair("units_at", (cx, cy + radius * UNITS_BELOW))
        h = radius * UNITS_HEIGHT
        legend(cr, units, ux - h * 3.5, uy - h / 2, h * 7, h, PALETTE["grey"] + (1.0,))
    draw_labels(cr, row, "white")


def angle_of(marks, value):
    for (v0, a0, _), (v1, a1, _) in zip(marks, marks[1:]):
        if min(v0, v1) <= value <= max(v0, v1) and v0 != v1:
            return a0 + (value - v0) / (v1 - v0) * (a1 - a0)
    return marks[0][1] if abs(value - marks[0][0]) < abs(value - marks[-1][0]) else marks[-1][1]


def radius_of(marks, value):
    for (v0, _, r0), (v1, _, r1) in zip(marks, marks[1:]):
        if min(v0, v1) <= value <= max(v0, v1) and v0 != v1:
            return r0 + (value - v0) / (v1 - v0) * (r1 - r0)
    return marks[0][2]


DIRECTIONS = {"right": 0.0, "down": math.pi / 2, "left": math.pi, "up": -math.pi / 2}


def draw_needle(cr, row, scales):
    """A pointer that points away from its pivot (the element's pivot in the
    bitmap, which may lie outside it). Keys: pivot, colour, style (pointer,
    bug, index, bar, barber: a red and white striped bar, arrow: a course
    arrow through the pivot), dir (right/down/left/up; default: from the
    pivot towards the bitmap's centre), tail (pointer: length behind the
    pivot), width (half the width of a pointer or bar), gap (arrow: half the
    length left open about the pivot, where a deviation bar moves), head=L,W
    (arrow: the head's length and half its width)."""
    px, py = row.pair("pivot", (0, row.h / 2))
    c = row.col("colour", "white")
    style = row.get("style", "pointer")
    d = row.get("dir")
    if d is not None and d not in DIRECTIONS:
        raise DescriptionError(f"{row.where}: dir must be one of {', '.join(DIRECTIONS)}, got \"{d}\"")
    cx, cy = row.w / 2, row.h / 2
    a = DIRECTIONS[d] if d else (math.atan2(cy - py, cx - px) if (cx, cy) != (px, py) else 0.0)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    # Extent of the bitmap along the pointing direction, measured from the pivot.
    corners = [(0, 0), (row.w, 0), (0, row.h), (row.w, row.h)]
    along = [(x - px) * ux + (y - py) * uy for x, y in corners]
    across = [(x - px) * nx + (y - py) * ny for x, y in corners]
    far, near = max(along) - 0.5, max(0.0, min(along) + 0.5)
    half = (max(across) - min(across)) / 2 - 0.5
    mid = (max(across) + min(across)) / 2

    def pt(s, t):
        return px + ux * s + nx * (t + mid), py + uy * s + ny * (t + mid)

    set_rgba(cr, c)
    if style == "bug":
        # A notched marker filling the bitmap.
        for s, t in ((near, -half), (far, -half), (far, -half * 0.35), (near + (far - near) * 0.45, 0),
                     (far, half * 0.35), (far, half), (near, half)):
            cr.line_to(*pt(s, t))
        cr.close_path()
        cr.fill()
    elif style == "index":
        # A triangle pointing away from the pivot.
        for s, t in ((near, -half), (far, 0), (near, half)):
            cr.line_to(*pt(s, t))
        cr.close_path()
        cr.fill()
    elif style in ("bar", "barber"):
        width = min(half, row.num("width", max(1.5, half * 0.5)))
        for s, t in ((near, -width), (far, -width), (far, width), (near, width)):
            cr.line_to(*pt(s, t))
        cr.close_path()
        cr.fill()
        if style == "barber":
            # White bands across the bar, a bar's width apart.
            set_rgba(cr, PALETTE["white"] + (1.0,))
            s = near + 2 * width
            while s + 2 * width <= far:
                for a, t in ((s, -width), (s + 2 * width, -width), (s + width, width), (s - width, width)):
                    cr.line_to(*pt(a, t))
                cr.close_path()
                cr.fill()
                s += 4 * width
    elif style == "arrow":
        # A course arrow through the pivot: head at the far end, tail behind.
        back = max(along) - 0.5
        tail = -back
        w = row.num("width", max(1.5, half * 0.12))
        head_length, head_half = row.pair("head", (half * 0.9, half * 0.45))
        head = back - head_length
        gap = row.num("gap", 0)
        if gap <= 0:
            for s, t in ((tail, -w), (head, -w), (head, -head_half), (back, 0), (head, head_half), (head, w), (tail, w)):
                cr.line_to(*pt(s, t))
            cr.close_path()
            cr.fill()
        else:
            # Head and tail apart, open across the pivot.
            for s, t in ((gap, -w), (head, -w), (head, -head_half), (back, 0), (head, head_half), (head, w), (gap, w)):
                cr.line_to(*pt(s, t))
            cr.close_path()
            cr.fill()
            for s, t in ((tail, -w), (-gap, -w), (-gap, w), (tail, w)):
                cr.line_to(*pt(s, t))
            cr.close_path()
            cr.fill()
    else:
        # A tapered pointer from behind the pivot to the far end.
        start = near if near > 0 else -min(row.num("tail", far * 0.2), -min(along) - 0.5)
        base = max(1.2, min(half * 0.6, row.num("width", max(1.5, far * 0.05))))
        for s, t in ((start, -base * 0.7), (far - base * 2.5, -base), (far, 0), (far - base * 2.5, base), (start, base * 0.7)):
            cr.line_to(*pt(s, t))
        cr.close_path()
        cr.fill()
        if near <= 0 and 0 <= px <= row.w and 0 <= py <= row.h:
            set_rgba(cr, PALETTE["dark_grey"] + (1.0,))
            cr.arc(px, py, min(base * 1.4, half), 0, 2 * math.pi)
            cr.fill()


def draw_drum(cr, row, scales):
    """A drum strip: digits placed where the moving image shows them. Keys:
    window (the window's length along the strip; default: the row id+1's
    size), range=FROM,TO (the element's range), unit (value per digit step),
    axis (y or x), fill, colour, blank (values drawn empty, e.g. a leading
    zero), hatch (values drawn as a striped flag), dash (values drawn as a
    dash), font."""
    axis = row.get("axis", "y")
    length, across = (row.h, row.w) if axis == "y" else (row.w, row.h)
    window = row.num("window", row.window_length if row.window_length else length)
    lo, hi = row.pair("range", (0, 9))
    unit = row.num("unit", 1)
    set_rgba(cr, row.col("fill", "black"))
    cr.paint()
    c = row.col("colour", "white")
    blanks = {numbers(v, 1, row.where, "blank")[0] for v in row.all("blank")}
    hatches = {numbers(v, 1, row.where, "hatch")[0] for v in row.all("hatch")}
    dashes = {numbers(v, 1, row.where, "dash")[0] for v in row.all("dash")}
    travel = length - window
    span = hi - lo
    if span == 0:
        raise DescriptionError(f"{row.where}: range must not be empty")
    per_unit = travel / span if travel > 0 else 0
    size = min(window * 0.8, abs(per_unit) * unit * 0.95 if per_unit else window * 0.8, across * 1.35)
    font = row.get("font", SANS)
    first, last = sorted((lo, hi))
    v = math.floor(first / unit) * unit - 2 * unit
    while v <= last + 2 * unit:
        centre = (v - lo) * per_unit + window / 2
        digit = int(math.floor(v / unit + 1e-9)) % 10
        x, y = (across / 2, centre) if axis == "y" else (centre, across / 2)
        if round(v, 6) in hatches:
            draw_hatch(cr, x - across / 2, y - size / 2, across, size) if axis == "y" else \
                draw_hatch(cr, x - size / 2, 0, size, across)
        elif round(v, 6) in dashes:
            text(cr, "-", x, y, size, c, font=font)
        elif round(v, 6) not in blanks:
            text(cr, str(digit), x, y, size, c, font=font)
        v += unit


def draw_hatch(cr, x, y, w, h):
    cr.save()
    cr.rectangle(x, y, w, h)
    cr.clip()
    set_rgba(cr, PALETTE["white"] + (1.0,))
    cr.paint()
    set_rgba(cr, PALETTE["red"] + (1.0,))
    step = max(4.0, min(w, h) / 2)
    k = -h
    while k < w + h:
        cr.move_to(x + k, y + h)
        cr.line_to(x + k + h, y)
        cr.line_to(x + k + h + step / 2, y)
        cr.line_to(x + k + step / 2, y + h)
        cr.close_path()
        cr.fill()
        k += step
    cr.restore()


def draw_mask(cr, row, scales):
    """The window a moving image or sprite is seen through: opaque where it
    shows. Keys: shape (rect, circle), inset=X,Y (a rect's margin left closed,
    so that a pointer at the end of its travel is out of view)."""
    set_rgba(cr, PALETTE["white"] + (1.0,))
    if row.get("shape", "rect") == "circle":
        cr.arc(row.w / 2, row.h / 2, min(row.w, row.h) / 2, 0, 2 * math.pi)
        cr.fill()
    else:
        ix, iy = row.pair("inset", (0, 0))
        cr.rectangle(ix, iy, row.w - 2 * ix, row.h - 2 * iy)
        cr.fill()


def draw_lamp(cr, row, scales):
    """An annunciator lamp. Keys: legend (lines split by '|'), colour, state
    (off: dark glass; dim and bright: lit, dim at two thirds of bright),
    shape (rect, round)."""
    c = row.col("colour", "amber")
    state = row.get("state", "bright")
    glow = {"off": None, "dim": 0.62, "bright": 1.0}
    if state not in glow:
        raise DescriptionError(f"{row.where}: state must be off, dim or bright, got \"{state}\"")
    lit = glow[state]
    round_lamp = row.get("shape", "rect") == "round"

    def face(inset):
        if round_lamp:
            cr.arc(row.w / 2, row.h / 2, min(row.w, row.h) / 2 - inset, 0, 2 * math.pi)
        else:
            rounded(cr, inset, inset, row.w - 2 * inset, row.h - 2 * inset, 2)

    set_rgba(cr, PALETTE["black"] + (1.0,))
    face(0)
    cr.fill()
    if lit is None:
        glass = tuple(0.06 + c[i] * 0.12 for i in range(3)) + (1.0,)
        ink = tuple(0.12 + c[i] * 0.3 for i in range(3)) + (1.0,)
    else:
        glass = tuple(c[i] * lit for i in range(3)) + (1.0,)
        ink = PALETTE["black"] + (1.0,)
    if lit is None:
        set_rgba(cr, glass)
    else:
        # Lit glass is brightest in the middle, where the bulb is.
        g = cairo.RadialGradient(row.w / 2, row.h / 2, 0, row.w / 2, row.h / 2, max(row.w, row.h) * 0.6)
        g.add_color_stop_rgba(0, *(min(1.0, v * 1.12 + 0.05 * lit) for v in glass[:3]), 1)
        g.add_color_stop_rgba(1, *(v * 0.86 for v in glass[:3]), 1)
        cr.set_source(g)
    face(1.5)
    cr.fill()
    legend(cr, row.get("legend", ""), 2, 2, row.w - 4, row.h - 4, ink)


def draw_flag(cr, row, scales):
    """A warning flag: red and white stripes or plain red, with a legend.
    Keys: legend, style (stripes, plain), fill."""
    if row.get("style", "plain") == "stripes":
        draw_hatch(cr, 0, 0, row.w, row.h)
    else:
        set_rgba(cr, row.col("fill", "red"))
        cr.paint()
    legend(cr, row.get("legend", ""), 1, 1, row.w - 2, row.h - 2, PALETTE["white"] + (1.0,))


def shaded(cr, x0, y0, x1, y1, c, light=0.35, dark=0.45):
    """A linear gradient across a part, lit from one side: metal and plastic."""
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgba(0, *(min(1.0, v + (1 - v) * light) for v in c[:3]), c[3])
    g.add_color_stop_rgba(0.45, *c)
    g.add_color_stop_rgba(1, *(v * (1 - dark) for v in c[:3]), c[3])
    cr.set_source(g)


SWITCH_STATES = {"up": (0, -1), "down": (0, 1), "centre": (0, 0), "left": (-1, 0), "right": (1, 0)}


def draw_switch(cr, row, scales):
    """A toggle switch seen from the front: a square escutcheon, a hex nut
    and a bat lever that leans to its position, its knurled tip far out so
    that the position reads at a glance. Keys: state (up, centre, down,
    left, right), base (draw the escutcheon and nut: yes/no), colour (the
    lever), guard (closed, open: a red hinged cover over the switch;
    closed hides the lever), fill (paint the whole bitmap first)."""
    state = row.get("state", "up")
    if state not in SWITCH_STATES:
        raise DescriptionError(f"{row.where}: state must be up, centre, down, left or right, got \"{state}\"")
    dx, dy = SWITCH_STATES[state]
    cx, cy = row.w / 2, row.h / 2
    if row.get("fill"):
        # Opaque: hides a switch the background draws in the other position.
        set_rgba(cr, row.col("fill", "panel"))
        cr.rectangle(0, 0, row.w, row.h)
        cr.fill()
    r = min(row.w, row.h) / 2
    guard = row.get("guard")
    if guard not in (None, "closed", "open"):
        raise DescriptionError(f"{row.where}: guard must be closed or open, got \"{guard}\"")
    if row.get("base", "yes") == "yes":
        e = r * 0.62
        rounded(cr, cx - e, cy - e, 2 * e, 2 * e, e * 0.25)
        shaded(cr, cx - e, cy - e, cx + e, cy + e, PALETTE["dark_grey"] + (1.0,))
        cr.fill_preserve()
        set_rgba(cr, PALETTE["black"] + (0.8,))
        cr.set_line_width(max(0.8, r * 0.05))
        cr.stroke()
        n = r * 0.36
        cr.new_path()
        for k in range(6):
            a = math.pi / 6 + k * math.pi / 3
            cr.line_to(cx + math.cos(a) * n, cy + math.sin(a) * n)
        cr.close_path()
        shaded(cr, cx - n, cy - n, cx + n, cy + n, PALETTE["grey"] + (1.0,))
        cr.fill()
    if guard == "closed":
        draw_guard(cr, row, cx, cy, r, closed=True)
        return
    reach = (row.w / 2 - r * 0.32) if dx else (row.h / 2 - r * 0.32)
    tip_x, tip_y = cx + dx * reach, cy + dy * reach
    lever = row.col("colour", "grey")
    width = max(2.5, r * 0.32)
    if dx == 0 and dy == 0:
        # Straight out at the viewer: the lever end-on, a ring round a ball.
        set_rgba(cr, PALETTE["black"] + (0.5,))
        cr.arc(cx + 1, cy + 1.5, max(2.0, r * 0.34), 0, 2 * math.pi)
        cr.fill()
        shaded(cr, cx - r * 0.3, cy - r * 0.3, cx + r * 0.3, cy + r * 0.3, lever)
        cr.arc(cx, cy, max(2.0, r * 0.32), 0, 2 * math.pi)
        cr.fill()
    else:
        # The lever tapers from its pivot to the tip; a shadow falls below it.
        nx, ny = -dy, dx
        for off, col in ((1.2, PALETTE["black"] + (0.45,)), (0, None)):
            cr.new_path()
            cr.move_to(cx + nx * width * 0.65 + off, cy + ny * width * 0.65 + off)
            cr.line_to(tip_x + nx * width * 0.42 + off, tip_y + ny * width * 0.42 + off)
            cr.line_to(tip_x - nx * width * 0.42 + off, tip_y - ny * width * 0.42 + off)
            cr.line_to(cx - nx * width * 0.65 + off, cy - ny * width * 0.65 + off)
            cr.close_path()
            if col:
                set_rgba(cr, col)
            else:
                shaded(cr, cx + nx * width, cy + ny * width, cx - nx * width, cy - ny * width, lever)
            cr.fill()
        tip = max(1.8, r * 0.27)
        set_rgba(cr, PALETTE["black"] + (0.5,))
        cr.arc(tip_x + 1, tip_y + 1.5, tip, 0, 2 * math.pi)
        cr.fill()
        g = cairo.RadialGradient(tip_x - tip * 0.35, tip_y - tip * 0.35, tip * 0.1, tip_x, tip_y, tip)
        g.add_color_stop_rgba(0, 1, 1, 1, 1)
        g.add_color_stop_rgba(1, *(v * 0.7 for v in PALETTE["white"]), 1)
        cr.set_source(g)
        cr.arc(tip_x, tip_y, tip, 0, 2 * math.pi)
        cr.fill()
    if guard == "open":
        draw_guard(cr, row, cx, cy, r, closed=False)


def draw_guard(cr, row, cx, cy, r, closed):
    """A red switch guard: closed, a cover over the whole switch with its
    hinge at the top; open, the cover swung up, seen edge-on above it."""
    red = PALETTE["red"] + (1.0,)
    if closed:
        x0, y0, x1, y1 = 1, 1, row.w - 1, row.h - 1
        rounded(cr, x0, y0, x1 - x0, y1 - y0, min(row.w, row.h) * 0.15)
        shaded(cr, x0, y0, x1, y1, red)
        cr.fill_preserve()
        set_rgba(cr, PALETTE["black"] + (0.9,))
        cr.set_line_width(1)
        cr.stroke()
        # The cover's raised rim and its hinge.
        inset = min(row.w, row.h) * 0.2
        rounded(cr, inset, inset, row.w - 2 * inset, row.h - 2 * inset, inset * 0.5)
        set_rgba(cr, (0.55, 0.06, 0.05, 1.0))
        cr.set_line_width(max(1.0, r * 0.08))
        cr.stroke()
    else:
        h = max(3.0, row.h * 0.12)
        rounded(cr, 1, 0.5, row.w - 2, h, h * 0.4)
        shaded(cr, 0, 0, 0, h, red)
        cr.fill_preserve()
        set_rgba(cr, PALETTE["black"] + (0.9,))
        cr.set_line_width(1)
        cr.stroke()
        for x in (1.5, row.w - 1.5 - max(2.0, row.w * 0.08)):
            cr.rectangle(x, h, max(2.0, row.w * 0.08), row.h * 0.35)
            set_rgba(cr, (0.65, 0.08, 0.06, 1.0))
            cr.fill()


def draw_knob(cr, row, scales):
    """A round knob with a pointer. Keys: angle (degrees clockwise from up),
    colour, style (round: a round knob with a white index line; bar: a
    pointer bar across the knob, its pointed end showing the position)."""
    cx, cy = row.w / 2, row.h / 2
    r = min(row.w, row.h) / 2 - 0.5
    a = math.radians(row.num("angle", 0)) - math.pi / 2
    ux, uy = math.cos(a), math.sin(a)
    body = row.col("colour", "dark_grey")
    # Skirt, shadow and body.
    set_rgba(cr, PALETTE["black"] + (1.0,))
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.fill()
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r * 0.86)
    g.add_color_stop_rgba(0, *(min(1.0, v * 1.6 + 0.08) for v in body[:3]), 1)
    g.add_color_stop_rgba(1, *(v * 0.6 for v in body[:3]), 1)
    cr.set_source(g)
    cr.arc(cx, cy, r * 0.86, 0, 2 * math.pi)
    cr.fill()
    if row.get("style", "round") == "bar":
        # A pointer bar: tapered to a point at the position, blunt behind.
        w = r * 0.26
        nx, ny = -uy, ux
        cr.new_path()
        for s, t in ((-r * 0.8, -w), (r * 0.55, -w), (r * 0.95, 0), (r * 0.55, w), (-r * 0.8, w)):
            cr.line_to(cx + ux * s + nx * t, cy + uy * s + ny * t)
        cr.close_path()
        shaded(cr, cx + nx * w, cy + ny * w, cx - nx * w, cy - ny * w, PALETTE["black"] + (1.0,), light=0.3, dark=0)
        cr.fill()
    # The index line, white to the rim.
    set_rgba(cr, PALETTE["white"] + (1.0,))
    cr.set_line_width(max(1.6, r * 0.13))
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.move_to(cx + ux * r * 0.3, cy + uy * r * 0.3)
    cr.line_to(cx + ux * r * 0.88, cy + uy * r * 0.88)
    cr.stroke()


def draw_lever(cr, row, scales):
    """A lever in the quadrant, seen from above, along its length. Keys:
    part (shaft: the lever's arm; grip: its handle across the arm; knob: a
    handle standing in a slot at the end that `state` names), colour,
    legend (on a grip), state (up, down: a knob's end of the slot),
    shape (knob: tee, round, flap, spoiler)."""
    part = row.get("part", "knob")
    c = row.col("colour", "grey")
    if part == "shaft":
        rounded(cr, 1, 0, row.w - 2, row.h, (row.w - 2) * 0.3)
        shaded(cr, 1, 0, row.w - 1, 0, c)
        cr.fill_preserve()
        set_rgba(cr, PALETTE["black"] + (0.9,))
        cr.set_line_width(1)
        cr.stroke()
        return
    if part == "grip":
        rounded(cr, 1, 1, row.w - 2, row.h - 2, (row.h - 2) * 0.45)
        shaded(cr, 0, 1, 0, row.h - 1, c, light=0.45, dark=0.6)
        cr.fill_preserve()
        set_rgba(cr, PALETTE["black"] + (1.0,))
        cr.set_line_width(1.2)
        cr.stroke()
        legend(cr, row.get("legend", ""), row.w * 0.2, 3, row.w * 0.6, row.h - 6, row.col("ink", "white"))
        return
    if part != "knob":
        raise DescriptionError(f"{row.where}: part must be shaft, grip or knob, got \"{part}\"")
    state = row.get("state", "up")
    if state not in ("up", "down"):
        raise DescriptionError(f"{row.where}: state must be up or down, got \"{state}\"")
    cx = row.w / 2
    slot = max(3.0, row.w * 0.12)
    if row.get("slot", "yes") == "yes":
        rounded(cr, cx - slot / 2, 2, slot, row.h - 4, slot / 2)
        set_rgba(cr, PALETTE["black"] + (1.0,))
        cr.fill()
    shape = row.get("shape", "tee")
    kw, kh = row.w * 0.86, min(row.h * 0.3, row.w * 0.55)
    ky = kh / 2 + 2 if state == "up" else row.h - kh / 2 - 2
    # The arm from the slot's pivot end to the knob.
    arm_y0 = row.h - 4 if state == "up" else 4
    cr.rectangle(cx - slot * 0.4, min(arm_y0, ky), slot * 0.8, abs(ky - arm_y0))
    shaded(cr, cx - slot, 0, cx + slot, 0, PALETTE["grey"] + (1.0,))
    cr.fill()
    set_rgba(cr, PALETTE["black"] + (0.5,))
    if shape == "round":
        cr.arc(cx + 1.5, ky + 2, kh * 0.55, 0, 2 * math.pi)
        cr.fill()
        g = cairo.RadialGradient(cx - kh * 0.2, ky - kh * 0.2, 1, cx, ky, kh * 0.55)
        g.add_color_stop_rgba(0, *(min(1.0, v + 0.35) for v in c[:3]), 1)
        g.add_color_stop_rgba(1, *(v * 0.6 for v in c[:3]), 1)
        cr.set_source(g)
        cr.arc(cx, ky, kh * 0.55, 0, 2 * math.pi)
        cr.fill()
        return
    if shape == "flap":
        # The flap handle's knob: an aerofoil section, so a hand finds it blind.
        cr.save()
        cr.translate(cx, ky)
        for off, col in ((2, PALETTE["black"] + (0.5,)), (0, None)):
            cr.new_path()
            cr.move_to(-kw / 2 + off, off)
            cr.curve_to(-kw / 2 + off, -kh * 0.7 + off, kw * 0.1 + off, -kh * 0.55 + off, kw / 2 + off, -kh * 0.1 + off)
            cr.line_to(kw / 2 + off, kh * 0.1 + off)
            cr.curve_to(kw * 0.1 + off, kh * 0.45 + off, -kw / 2 + off, kh * 0.6 + off, -kw / 2 + off, off)
            cr.close_path()
            if col:
                set_rgba(cr, col)
            else:
                shaded(cr, 0, -kh / 2, 0, kh / 2, c)
            cr.fill_preserve() if not col else cr.fill()
        set_rgba(cr, PALETTE["black"] + (1.0,))
        cr.set_line_width(1)
        cr.stroke()
        cr.restore()
        return
    # tee / spoiler: a bar across the arm; the spoiler handle's has a ridge.
    for off, col in ((2, PALETTE["black"] + (0.5,)), (0, None)):
        rounded(cr, cx - kw / 2 + off, ky - kh / 2 + off, kw, kh, kh * 0.4)
        if col:
            set_rgba(cr, col)
            cr.fill()
        else:
            shaded(cr, 0, ky - kh / 2, 0, ky + kh / 2, c)
            cr.fill_preserve()
            set_rgba(cr, PALETTE["black"] + (1.0,))
            cr.set_line_width(1)
            cr.stroke()
    if shape == "spoiler":
        for k in (-1, 0, 1):
            cr.move_to(cx - kw * 0.35, ky + k * kh * 0.22)
            cr.line_to(cx + kw * 0.35, ky + k * kh * 0.22)
        set_rgba(cr, PALETTE["black"] + (0.6,))
        cr.set_line_width(1)
        cr.stroke()


def draw_handle(cr, row, scales):
    """A fire handle seen from the front: a T grip on a stem, its legend on
    the grip. Keys: legend (lines split by '|'), fill (the grip), colour
    (the legend), state (in, pulled: out towards the pilot, drawn larger
    and lower; left, right: turned to discharge a bottle)."""
    state = row.get("state", "in")
    turns = {"in": 0, "pulled": 0, "left": -22, "right": 22}
    if state not in turns:
        raise DescriptionError(f"{row.where}: state must be in, pulled, left or right, got \"{state}\"")
    fill = row.col("fill", "#d8d8d0")
    pulled = state == "pulled"
    grow = 1.0 if pulled else 0.88
    cx, cy = row.w / 2, row.h * (0.42 if pulled else 0.38)
    gw, gh = row.w * 0.96 * grow, row.h * 0.42 * grow
    # The stem into the panel, longer when pulled out.
    stem = row.w * 0.22
    cr.rectangle(cx - stem / 2, cy, stem, row.h - cy - 1)
    shaded(cr, cx - stem / 2, 0, cx + stem / 2, 0, PALETTE["grey"] + (1.0,))
    cr.fill()
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(math.radians(turns[state]))
    set_rgba(cr, PALETTE["black"] + (0.55,))
    rounded(cr, -gw / 2 + 2, -gh / 2 + (4 if pulled else 2), gw, gh, gh * 0.3)
    cr.fill()
    rounded(cr, -gw / 2, -gh / 2, gw, gh, gh * 0.3)
    shaded(cr, 0, -gh / 2, 0, gh / 2, fill, light=0.3, dark=0.35)
    cr.fill_preserve()
    set_rgba(cr, PALETTE["black"] + (1.0,))
    cr.set_line_width(1.2)
    cr.stroke()
    legend(cr, row.get("legend", ""), -gw / 2 + 3, -gh / 2 + 2, gw - 6, gh - 4, row.col("colour", "black"))
    cr.restore()


def draw_button(cr, row, scales):
    """A push button with a legend. Keys: legend, fill, colour (legend)."""
    set_rgba(cr, PALETTE["black"] + (1.0,))
    rounded(cr, 0, 0, row.w, row.h, 3)
    cr.fill()
    set_rgba(cr, row.col("fill", "dark_grey"))
    rounded(cr, 1.5, 1.5, row.w - 3, row.h - 3, 2)
    cr.fill()
    legend(cr, row.get("legend", ""), 2, 2, row.w - 4, row.h - 4, row.col("colour", "white"))


def draw_ball(cr, row, scales):
    """An attitude ball texture: sky over ground with a pitch ladder. Keys:
    degree (texture pixels per degree of pitch)."""
    cx, cy = row.w / 2, row.h / 2
    ppd = row.num("degree", 4.8)
    set_rgba(cr, PALETTE["sky"] + (1.0,))
    cr.rectangle(0, 0, row.w, cy)
    cr.fill()
    set_rgba(cr, PALETTE["ground"] + (1.0,))
    cr.rectangle(0, cy, row.w, row.h - cy)
    cr.fill()
    set_rgba(cr, PALETTE["white"] + (1.0,))
    cr.set_line_width(2)
    cr.move_to(0, cy)
    cr.line_to(row.w, cy)
    cr.stroke()
    step = 5
    deg = step
    while deg * ppd < cy:
        for sign in (-1, 1):
            y = cy - sign * deg * ppd
            half = row.w * (0.12 if deg % 10 else 0.2)
            cr.set_line_width(1.5)
            cr.move_to(cx - half, y)
            cr.line_to(cx + half, y)
            cr.stroke()
            if deg % 10 == 0:
                for x, align in ((cx - half - 4, "right"), (cx + half + 4, "left")):
                    text(cr, str(deg), x, y, max(9.0, row.w * 0.035), PALETTE["white"] + (1.0,), align=align)
        deg += step


def draw_bars(cr, row, scales):
    """Flight-director command bars: two wedges that meet at the texture's
    centre in an upturned V, its wings sloping down and out. Keys: colour,
    length (of each wing), width (a wing's depth), slope (degrees below the
    horizontal)."""
    cx, cy = row.w / 2, row.h / 2
    length = row.num("length", min(row.w, row.h) * 0.35)
    width = row.num("width", 4)
    slope = math.radians(row.num("slope", 15))
    dx, dy = math.cos(slope) * length, math.sin(slope) * length
    cr.set_line_width(0.8)
    for side in (-1, 1):
        cr.move_to(cx, cy)
        cr.line_to(cx + side * dx, cy + dy)
        cr.line_to(cx + side * dx, cy + dy + width)
        cr.line_to(cx, cy + width * 1.6)
        cr.close_path()
        set_rgba(cr, row.col("colour", "magenta"))
        cr.fill_preserve()
        set_rgba(cr, PALETTE["black"] + (1.0,))
        cr.stroke()


def draw_card(cr, row, scales):
    """A compass card: ticks every 5 degrees and headings every 30, north up.
    Keys: face, colour."""
    cx, cy = row.w / 2, row.h / 2
    r = min(row.w, row.h) / 2 - 0.5
    set_rgba(cr, row.col("face", "face"))
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.fill()
    ink = row.col("colour", "white")
    names = {0: "N", 90: "E", 180: "S", 270: "W"}
    for deg in range(0, 360, 5):
        a = math.radians(deg) - math.pi / 2
        length = r * (0.12 if deg % 10 == 0 else 0.07)
        set_rgba(cr, ink)
        cr.set_line_width(max(1.0, r * 0.012))
        cr.move_to(cx + math.cos(a) * r, cy + math.sin(a) * r)
        cr.line_to(cx + math.cos(a) * (r - length), cy + math.sin(a) * (r - length))
        cr.stroke()
        if deg % 30 == 0:
            label = names.get(deg, str(deg // 10))
            rl = r * 0.74
            cr.save()
            cr.translate(cx + math.cos(a) * rl, cy + math.sin(a) * rl)
            cr.rotate(math.radians(deg))
            text(cr, label, 0, 0, r * 0.14, ink)
            cr.restore()


def draw_runway(cr, row, scales):
    """The rising runway symbol: a green trapezoid centred across its strip.
    Keys: colour, width, height, top (the symbol's top edge in the strip)."""
    set_rgba(cr, row.col("colour", "green"))
    w = row.num("width", row.w * 0.3)
    h = row.num("height", row.h * 0.2)
    y0 = row.num("top", 0)
    x0 = row.w / 2
    cr.move_to(x0 - w * 0.3, y0)
    cr.line_to(x0 + w * 0.3, y0)
    cr.line_to(x0 + w / 2, y0 + h)
    cr.line_to(x0 - w / 2, y0 + h)
    cr.close_path()
    cr.fill()


def draw_pointer_strip(cr, row, scales):
    """A strip with one marker at its centre (glideslope pointers and the
    like). Keys: colour, shape (diamond, triangle, bar)."""
    set_rgba(cr, row.col("colour", "magenta"))
    cx, cy = row.w / 2, row.h / 2
    s = min(row.w, row.h) * 0.45
    shape = row.get("shape", "diamond")
    if shape == "bar":
        cr.rectangle(cx - row.w * 0.45, cy - 2, row.w * 0.9, 4)
    elif shape == "triangle":
        cr.move_to(cx - s, cy - s)
        cr.line_to(cx + s, cy)
        cr.line_to(cx - s, cy + s)
        cr.close_path()
    else:
        cr.move_to(cx, cy - s)
        cr.line_to(cx + s, cy)
        cr.line_to(cx, cy + s)
        cr.line_to(cx - s, cy)
        cr.close_path()
    cr.fill()


KINDS = {
    "blank": draw_blank,
    "plate": draw_plate,
    "dial": draw_dial,
    "needle": draw_needle,
    "drum": draw_drum,
    "mask": draw_mask,
    "lamp": draw_lamp,
    "flag": draw_flag,
    "switch": draw_switch,
    "knob": draw_knob,
    "lever": draw_lever,
    "handle": draw_handle,
    "button": draw_button,
    "ball": draw_ball,
    "bars": draw_bars,
    "card": draw_card,
    "runway": draw_runway,
    "marker": draw_pointer_strip,
}


# ---------------------------------------------------------------- main

def draw_module(path, out_root, scale=1):
    global RENDER_SCALE
    RENDER_SCALE = scale
    rows, scales = read_description(path)
    module = os.path.splitext(os.path.basename(path))[0]
    out_dir = os.path.join(out_root, module)
    os.makedirs(out_dir, exist_ok=True)
    by_id = {r.id: r for r in rows}
    log = []
    for r in rows:
        # A drum's window is the next bitmap: its length along the strip.
        win = by_id.get(r.id + 1)
        r.window_length = (win.h if r.get("axis", "y") == "y" else win.w) if win else None
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, r.w * scale, r.h * scale)
        cr = cairo.Context(surface)
        # Unhinted metrics: texts are laid out alike at every scale.
        options = cairo.FontOptions()
        options.set_hint_metrics(cairo.HINT_METRICS_OFF)
        cr.set_font_options(options)
        cr.scale(scale, scale)
        TEXT_LOG.clear()
        KINDS[r.kind](cr, r, scales)
        surface.flush()
        surface.write_to_png(os.path.join(out_dir, f"{r.id}.png"))
        # Texts clipped away by the bitmap's edge are not seen; the part inside is.
        for x, y, w, h, size, s in TEXT_LOG:
            x0, y0, x1, y1 = max(0.0, x), max(0.0, y), min(float(r.w), x + w), min(float(r.h), y + h)
            if x1 > x0 and y1 > y0:
                log.append(f"{r.id}\t{x0:.1f}\t{y0:.1f}\t{x1 - x0:.1f}\t{y1 - y0:.1f}\t{size:.1f}\t{s}")
    keep = {f"{r.id}.png" for r in rows}
    for name in os.listdir(out_dir):
        if name.endswith(".png") and name not in keep:
            os.remove(os.path.join(out_dir, name))
    # The texts drawn, for the art tests: id, box x, y, w, h and font size in
    # the bitmap's own pixels, and the text.
    with open(os.path.join(out_root, f"{module}.text"), "w", encoding="utf-8") as f:
        f.write("# written by tools/art/make_art.py: bitmap id, text box x y w h, font size, text\n")
        f.write("".join(line + "\n" for line in log))
    return module, len(rows)


def check(files, out, scale):
    """Draws into a scratch folder and compares with `out`, byte for byte."""
    import filecmp
    import tempfile
    stale = []
    with tempfile.TemporaryDirectory() as scratch:
        try:
            for path in files:
                module, _ = draw_module(path, scratch, scale)
                fresh, kept = os.path.join(scratch, module), os.path.join(out, module)
                names = set(os.listdir(fresh)) | (set(os.listdir(kept)) if os.path.isdir(kept) else set())
                for name in sorted(n for n in names if n.endswith(".png")):
                    a, b = os.path.join(fresh, name), os.path.join(kept, name)
                    if not (os.path.exists(a) and os.path.exists(b) and filecmp.cmp(a, b, shallow=False)):
                        stale.append(f"{module}/{name}")
                a, b = os.path.join(scratch, f"{module}.text"), os.path.join(out, f"{module}.text")
                if not (os.path.exists(b) and filecmp.cmp(a, b, shallow=False)):
                    stale.append(f"{module}.text")
        except DescriptionError as e:
            print(f"make_art: {e}", file=sys.stderr)
            return 1
    for name in stale:
        print(f"make_art: {os.path.join(out, name)} is not what the rows draw", file=sys.stderr)
    if stale:
        print(f"make_art: {len(stale)} stale; run tools/art/make_art.py", file=sys.stderr)
        return 1
    print("make_art: the images are what the rows draw", file=sys.stderr)
    return 0


def main():
    parser = argparse.ArgumentParser(description="Draws the gauges' bitmaps from their descriptions.")
    parser.add_argument("--out", default=None, help="output folder (default: assets/art, or assets/art@2x at --scale 2)")
    parser.add_argument("--scale", type=int, default=1, choices=range(1, 5), metavar="N",
                        help="draw every bitmap N times its size, for high-density screens (default: 1)")
    parser.add_argument("--check", action="store_true",
                        help="draw into a scratch folder and report images that differ from the output folder's")
    parser.add_argument("files", nargs="*", help="description files (default: tools/art/*.art)")
    args = parser.parse_args()
    out = args.out or (DEFAULT_OUT if args.scale == 1 else f"{DEFAULT_OUT}@{args.scale}x")
    files = args.files or sorted(os.path.join(HERE, f) for f in os.listdir(HERE) if f.endswith(".art"))
    if args.check:
        return check(files, out, args.scale)
    try:
        for path in files:
            module, count = draw_module(path, out, args.scale)
            print(f"{module}: {count} bitmaps", file=sys.stderr)
    except DescriptionError as e:
        print(f"make_art: {e}", file=sys.stderr)
        return 1
    except OSError as e:
        print(f"make_art: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
