#!/usr/bin/env python3
"""Draws the library's bitmaps, icons and cursors into resources/images/.

The generated files are committed; the build only reads them. Run again after
changing a drawing:  python3 resources/make_images.py
Pillow (Debian's python3-pil) writes the bitmaps and icons; cursors are written here,
since Pillow does not write the hot spot.
"""
import os
import struct

from PIL import Image

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images")

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
RED = (200, 0, 0)
GREEN = (0, 150, 0)
BLUE = (0, 0, 200)
YELLOW = (255, 220, 0)
NAVY = (0, 0, 128)


class Canvas:
    """A w x h RGBA image, transparent where nothing is drawn; (0, 0) is top-left."""

    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.im = Image.new("RGBA", (w, h), _rgba(fill))

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.im.putpixel((x, y), _rgba(c))

    def get(self, x, y):
        r, g, b, a = self.im.getpixel((x, y))
        return (r, g, b) if a else None

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.set(x, y, c)
                elif fill is not None:
                    self.set(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if (x0, y0) == (x1, y1):
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def circle(self, cx, cy, r, c, fill=None):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if abs(d - r * r) <= r:
                    self.set(x, y, c)
                elif fill is not None and d < r * r:
                    self.set(x, y, fill)

    def scaled(self, f):
        out = Canvas(self.w * f, self.h * f)
        out.im = self.im.resize((out.w, out.h), Image.Resampling.NEAREST)
        return out


def _rgba(c):
    return (0, 0, 0, 0) if c is None else (*c, 255)


# ---- file writers ------------------------------------------------------------------

def bmp24(cv, path, background=WHITE):
    im = Image.new("RGB", (cv.w, cv.h), background)
    im.paste(cv.im, mask=cv.im)
    im.save(path, "BMP", dpi=(72, 72))


def ico(canvases, path):
    """32-bit images with alpha (PNG-compressed), one per size; the largest carries the others."""
    canvases = sorted(canvases, key=lambda cv: cv.w)
    largest = canvases[-1].im
    largest.save(path, "ICO", sizes=[(cv.w, cv.h) for cv in canvases],
                 append_images=[cv.im for cv in canvases[:-1]])


def _stride(nbytes):
    return (nbytes + 3) & ~3


def _rows_bottom_up(cv):
    return [[cv.get(x, y) for x in range(cv.w)] for y in range(cv.h - 1, -1, -1)]


def _and_mask(cv):
    row_len = _stride((cv.w + 7) // 8)
    data = bytearray()
    for row in _rows_bottom_up(cv):
        line = bytearray(row_len)
        for x, p in enumerate(row):
            if p is None:
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    return data


def cur(cv, hotspot, path):
    """Monochrome cursor: black and white pixels, None transparent."""
    row_len = _stride((cv.w + 7) // 8)
    xor = bytearray()
    for row in _rows_bottom_up(cv):
        line = bytearray(row_len)
        for x, p in enumerate(row):
            if p == WHITE:
                line[x // 8] |= 0x80 >> (x % 8)
        xor += line
    info = struct.pack("<IiiHHIIiiII", 40, cv.w, cv.h * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    img = info + palette + xor + _and_mask(cv)
    head = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", cv.w % 256, cv.h % 256, 2, 0, hotspot[0], hotspot[1], len(img), 22)
    with open(path, "wb") as f:
        f.write(head + entry + img)


# ---- drawings ----------------------------------------------------------------------

def axes(cv, ox, oy, n):
    cv.line(ox, oy, ox + n, oy, RED)
    cv.line(ox, oy, ox, oy - n, GREEN)
    cv.line(ox, oy, ox - n // 2, oy + n // 2, BLUE)


def down_arrow(cv, cx, top, half, c=BLACK):
    for i in range(half + 1):
        cv.line(cx - half + i, top + i, cx + half - i, top + i, c)


def check(cv, c=GREEN):
    for d in (0, 1):
        cv.line(3, 8 + d, 6, 11 + d, c)
        cv.line(6, 11 + d, 12, 4 + d, c)


def toolbox_vec3d():
    cv = Canvas(16, 15, SILVER)
    for i, x in enumerate((0, 5, 10)):
        cv.rect(x, 4, x + 5, 10, BLACK, WHITE)
        cv.set(x + 2 + (i % 2), 7, (RED, GREEN, BLUE)[i])
    return cv


def toolbox_edit():
    cv = Canvas(16, 15, SILVER)
    cv.rect(0, 3, 15, 11, BLACK, WHITE)
    cv.line(4, 5, 4, 9, BLACK)
    cv.line(3, 5, 5, 5, BLACK)
    cv.line(3, 9, 5, 9, BLACK)
    return cv


def toolbox_combo():
    cv = toolbox_edit()
    cv.rect(10, 3, 15, 11, BLACK, SILVER)
    down_arrow(cv, 12, 6, 2)
    return cv


def toolbox_frame(with_arrow):
    cv = Canvas(16, 15, SILVER)
    cv.rect(0, 2, 15, 12, BLACK, WHITE)
    axes(cv, 4, 9, 5)
    if with_arrow:
        cv.rect(10, 2, 15, 12, BLACK, SILVER)
        down_arrow(cv, 12, 6, 2)
    return cv


def toolbox_list():
    cv = Canvas(16, 15, SILVER)
    cv.rect(0, 0, 15, 14, BLACK, WHITE)
    for y in (3, 6, 9, 12):
        cv.line(3, y, 12, y, NAVY)
    return cv


def cell(draw):
    cv = Canvas(16, 16, WHITE)
    draw(cv)
    return cv


def cell_question(cv):
    for x, y in ((6, 3), (7, 2), (8, 2), (9, 2), (10, 3), (10, 4), (10, 5), (9, 6), (8, 7), (8, 8), (8, 9)):
        cv.set(x, y, BLUE)
        cv.set(x - 1, y, BLUE)
    cv.rect(7, 11, 8, 12, BLUE, BLUE)


def cell_cross(cv):
    for d in (0, 1):
        cv.line(3 + d, 3, 12 + d, 12, RED)
        cv.line(12 + d, 3, 3 + d, 12, RED)


def cell_check_minus(cv):
    check(cv, GREEN)
    cv.line(10, 12, 14, 12, BLACK)
    cv.line(10, 13, 14, 13, BLACK)


def cell_relabs(cv):
    axes(cv, 3, 12, 6)
    cv.line(9, 4, 14, 4, BLACK)
    cv.line(12, 2, 14, 4, BLACK)
    cv.line(12, 6, 14, 4, BLACK)


def cell_warning(cv):
    for y in range(2, 14):
        half = (y - 2) // 2
        cv.line(7 - half, y, 8 + half, y, YELLOW)
    cv.line(2, 13, 13, 13, BLACK)
    cv.line(7, 2, 2, 13, BLACK)
    cv.line(8, 2, 13, 13, BLACK)
    cv.rect(7, 5, 8, 9, BLACK, BLACK)
    cv.rect(7, 11, 8, 11, BLACK)


def cell_box(checked):
    def draw(cv):
        cv.rect(2, 2, 13, 13, GREY)
        if checked:
            check(cv, BLACK)
    return draw


def cell_arrow(up):
    def draw(cv):
        for i in range(5):
            y = 4 + i if up else 11 - i
            cv.line(7 - i, y, 8 + i, y, BLACK)
        cv.rect(6, 9 if up else 3, 9, 12 if up else 6, BLACK, BLACK)
    return draw


def icon(draw):
    cv = Canvas(16, 16)
    draw(cv)
    return [cv, cv.scaled(2)]


def icon_axes(cv):
    axes(cv, 5, 11, 9)


def icon_options(cv):
    down_arrow(cv, 7, 6, 4)


def icon_three_points(cv):
    pts = ((2, 13), (8, 2), (13, 12))
    for a, b in zip(pts, pts[1:] + pts[:1]):
        cv.line(*a, *b, GREY)
    for x, y in pts:
        cv.rect(x - 1, y - 1, x + 1, y + 1, RED, RED)


def icon_two_points(cv):
    cv.line(3, 12, 12, 3, GREY)
    for x, y in ((3, 12), (12, 3)):
        cv.rect(x - 1, y - 1, x + 1, y + 1, RED, RED)


def icon_six_values(cv):
    for r in range(2):
        for c in range(3):
            cv.rect(c * 5, 3 + r * 5, c * 5 + 5, 8 + r * 5, BLACK, WHITE)


def icon_circle_centre(cv):
    cv.circle(7, 7, 6, BLUE)
    cv.rect(6, 6, 8, 8, RED, RED)


def icon_flip(cv):
    cv.line(2, 5, 13, 5, BLACK)
    cv.line(2, 5, 5, 2, BLACK)
    cv.line(2, 5, 5, 8, BLACK)
    cv.line(2, 11, 13, 11, BLACK)
    cv.line(13, 11, 10, 8, BLACK)
    cv.line(13, 11, 10, 14, BLACK)


def icon_frame_box(cv):
    cv.rect(0, 0, 15, 15, GREY, WHITE)
    axes(cv, 5, 11, 8)


def cursor(with_axes):
    """A cross hair, black on a white outline so it shows on any background."""
    cv = Canvas(32, 32)
    for a, b in ((2, 12), (20, 30)):
        for off in (-1, 1):
            cv.line(a, 16 + off, b, 16 + off, WHITE)
            cv.line(16 + off, a, 16 + off, b, WHITE)
        cv.line(a, 16, b, 16, BLACK)
        cv.line(16, a, 16, b, BLACK)
    cv.rect(13, 13, 19, 19, BLACK)
    if with_axes:
        cv.line(22, 28, 30, 28, BLACK)
        cv.line(22, 28, 22, 20, BLACK)
    return cv


def main():
    os.makedirs(OUT, exist_ok=True)
    files = [
        ("toolbox_vec3d.bmp", bmp24, (toolbox_vec3d(),)),
        ("toolbox_nameedit.bmp", bmp24, (toolbox_edit(),)),
        ("toolbox_namecombo.bmp", bmp24, (toolbox_combo(),)),
        ("toolbox_framecombo.bmp", bmp24, (toolbox_frame(True),)),
        ("toolbox_namelist.bmp", bmp24, (toolbox_list(),)),
        ("toolbox_frameedit.bmp", bmp24, (toolbox_frame(False),)),
        ("cell_blank.bmp", bmp24, (cell(lambda cv: None),)),
        ("cell_question.bmp", bmp24, (cell(cell_question),)),
        ("cell_cross.bmp", bmp24, (cell(cell_cross),)),
        ("cell_check.bmp", bmp24, (cell(check),)),
        ("cell_check_minus.bmp", bmp24, (cell(cell_check_minus),)),
        ("cell_relabs.bmp", bmp24, (cell(cell_relabs),)),
        ("cell_warning.bmp", bmp24, (cell(cell_warning),)),
        ("cell_box_checked.bmp", bmp24, (cell(cell_box(True)),)),
        ("cell_box_empty.bmp", bmp24, (cell(cell_box(False)),)),
        ("cell_arrow_up.bmp", bmp24, (cell(cell_arrow(True)),)),
        ("cell_arrow_down.bmp", bmp24, (cell(cell_arrow(False)),)),
        ("locator.ico", ico, (icon(icon_axes),)),
        ("frame_options.ico", ico, (icon(icon_options),)),
        ("three_points.ico", ico, (icon(icon_three_points),)),
        ("six_values.ico", ico, (icon(icon_six_values),)),
        ("circle_centre.ico", ico, (icon(icon_circle_centre),)),
        ("flip.ico", ico, (icon(icon_flip),)),
        ("two_points.ico", ico, (icon(icon_two_points),)),
        ("frame_box.ico", ico, (icon(icon_frame_box),)),
        ("pick.cur", cur, (cursor(False), (16, 16),)),
        ("frame_pick.cur", cur, (cursor(True), (16, 16),)),
    ]
    for name, write, args in files:
        write(*args, os.path.join(OUT, name))


if __name__ == "__main__":
    main()
