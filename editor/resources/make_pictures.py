#!/usr/bin/env python3
"""Draws the editor's toolbar pictures, application picture and hand cursor.

Writes, into the folder given as the only argument:
  toolbar.bmp   32-bit premultiplied BGRA strip of 32 x 32 pictures (order of NAMES)
  toolbarN.bmp  the same strip drawn for N x N pictures (N of 16, 24, 48, 64),
                for scaled screens
  appbutton.bmp the 45 x 45 circular application button, premultiplied BGRA
  appbutton90.bmp the same button drawn at 90 x 90
  pictavo.ico   the application icon (16, 32 and 48 pixels)
  draghand.cur  the open-hand cursor used for panning
Every shape is drawn with 4 x 4 supersampling, so the edges are smooth.
"""
import math
import struct
import sys

NAMES = ["open", "saveas", "undo", "redo", "copy", "paste", "zoomin", "zoomout",
         "resize", "rotate", "filters", "help", "recent"]
SS = 4


# ---- geometry: each shape is a function (x, y) -> inside? in picture units --
def rect(x0, y0, x1, y1, r=0.0):
    def f(x, y):
        if r <= 0:
            return x0 <= x <= x1 and y0 <= y <= y1
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return f


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=None, a1=None):
    def f(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r0 <= d <= r1:
            return False
        if a0 is None:
            return True
        a = math.degrees(math.atan2(-(y - cy), x - cx)) % 360
        return (a - a0) % 360 <= (a1 - a0) % 360
    return f


def segment(x0, y0, x1, y1, w):
    def f(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (w / 2) ** 2
    return f


def polygon(*pts):
    def f(x, y):
        inside = False
        n = len(pts)
        for i in range(n):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                inside = not inside
        return inside
    return f


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# ---- paint: solid colours or vertical gradients ----------------------------
def solid(r, g, b, a=255):
    return lambda x, y: (r, g, b, a)


def vgrad(top, bottom, y0, y1):
    def f(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3)) + (255,)
    return f


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]  # premultiplied floats

    def fill(self, shape, paint, scale=1.0):
        for py in range(self.size):
            row = self.px[py]
            for px in range(self.size):
                cover = 0
                for sy in range(SS):
                    for sx in range(SS):
                        x = (px + (sx + 0.5) / SS) / scale
                        y = (py + (sy + 0.5) / SS) / scale
                        if shape(x, y):
                            cover += 1
                if not cover:
                    continue
                r, g, b, a = paint((px + 0.5) / scale, (py + 0.5) / scale)
                alpha = a / 255.0 * cover / (SS * SS)
                dr, dg, db, da = row[px]
                k = 1 - alpha
                row[px] = (r * alpha + dr * k, g * alpha + dg * k, b * alpha + db * k,
                           255 * alpha + da * k)

    def bgra_rows(self):
        """Premultiplied BGRA bytes, top row first."""
        out = []
        for row in self.px:
            line = bytearray()
            for r, g, b, a in row:
                line += bytes((round(min(b, 255)), round(min(g, 255)), round(min(r, 255)),
                               round(min(a, 255))))
            out.append(bytes(line))
        return out


# ---- the pictures, drawn on a 32-unit grid ---------------------------------
OUTLINE = (60, 60, 70)


def outlined(c, shape, paint, width=1.0, colour=OUTLINE, scale=1.0):
    """Fills `shape` with a darker rim: the shape first, then it shrunk."""
    c.fill(shape, solid(*colour), scale)
    c.fill(lambda x, y: all(shape(x + dx, y + dy) for dx, dy in
                            ((width, 0), (-width, 0), (0, width), (0, -width))), paint, scale)


def draw_open(c, s=1.0):
    outlined(c, polygon((3, 7), (12, 7), (14, 10), (27, 10), (27, 26), (3, 26)),
             vgrad((250, 214, 110), (228, 170, 50), 7, 26), scale=s)
    outlined(c, polygon((7, 14), (30, 14), (26, 27), (3, 27)),
             vgrad((255, 232, 150), (240, 190, 70), 14, 27), scale=s)


def draw_saveas(c, s=1.0):
    outlined(c, polygon((4, 4), (25, 4), (28, 7), (28, 28), (4, 28)),
             vgrad((80, 130, 210), (40, 80, 160), 4, 28), scale=s)
    c.fill(rect(8, 4.5, 22, 12, 1), solid(205, 212, 222), s)
    c.fill(rect(17, 6, 20, 11), solid(70, 80, 100), s)
    c.fill(rect(8, 16, 24, 27.5, 1.5), solid(250, 250, 250), s)
    for yy in (19, 22, 25):
        c.fill(rect(10, yy, 22, yy + 1), solid(150, 160, 180), s)


def draw_undo(c, s=1.0, mirror=False):
    m = (lambda x, y: (32 - x, y)) if mirror else (lambda x, y: (x, y))
    body = union(ring(16, 19, 5.5, 10, -90, 90), rect(9, 9, 16, 13.5))
    head = polygon((3, 11.25), (11, 3.5), (11, 19))
    shape = union(body, head)
    mshape = lambda x, y: shape(*m(x, y))
    outlined(c, mshape, vgrad((120, 200, 110), (40, 140, 50), 3, 29), scale=s)


def draw_redo(c, s=1.0):
    draw_undo(c, s, mirror=True)


def page(c, x0, y0, x1, y1, s):
    fold = 5
    outlined(c, polygon((x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)),
             solid(252, 252, 252), scale=s)
    c.fill(polygon((x1 - fold, y0), (x1, y0 + fold), (x1 - fold, y0 + fold)), solid(200, 205, 215), s)
    yy = y0 + 7
    while yy < y1 - 2:
        c.fill(rect(x0 + 3, yy, x1 - 3, yy + 1), solid(140, 160, 200), s)
        yy += 3


def draw_copy(c, s=1.0):
    page(c, 4, 3, 19, 22, s)
    page(c, 12, 10, 28, 29, s)


def draw_paste(c, s=1.0):
    outlined(c, rect(4, 5, 24, 29, 2), vgrad((200, 150, 90), (160, 110, 60), 5, 29), scale=s)
    outlined(c, rect(9, 2.5, 19, 8, 1.5), solid(190, 195, 205), scale=s)
    page(c, 13, 11, 29, 30, s)


def magnifier(c, s):
    c.fill(segment(19, 19, 28, 28, 5.5), solid(*OUTLINE), s)
    c.fill(segment(19.5, 19.5, 27.5, 27.5, 3.5), solid(150, 90, 40), s)
    c.fill(circle(13, 13, 10.5), solid(*OUTLINE), s)
    c.fill(circle(13, 13, 9.5), solid(160, 170, 185), s)
    c.fill(circle(13, 13, 8), vgrad((225, 240, 255), (160, 200, 240), 5, 21), s)


def draw_zoomin(c, s=1.0):
    magnifier(c, s)
    c.fill(union(rect(8.5, 11.75, 17.5, 14.25), rect(11.75, 8.5, 14.25, 17.5)), solid(30, 90, 170), s)


def draw_zoomout(c, s=1.0):
    magnifier(c, s)
    c.fill(rect(8.5, 11.75, 17.5, 14.25), solid(30, 90, 170), s)


def photo(c, x0, y0, x1, y1, s):
    outlined(c, rect(x0, y0, x1, y1, 1), solid(250, 250, 250), scale=s)
    c.fill(rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2), vgrad((120, 180, 240), (200, 230, 255), y0, y1), s)
    c.fill(circle(x1 - 6, y0 + 6, 2.2), solid(255, 210, 60), s)
    c.fill(lambda x, y: rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2)(x, y) and
           polygon((x0, y1), (x0 + (x1 - x0) * 0.4, y0 + (y1 - y0) * 0.45),
                   (x0 + (x1 - x0) * 0.65, y1 - (y1 - y0) * 0.3), (x0 + (x1 - x0) * 0.8, y1 - (y1 - y0) * 0.45),
                   (x1, y1))(x, y), solid(70, 150, 70), s)


def draw_resize(c, s=1.0):
    photo(c, 3, 3, 21, 21, s)
    c.fill(union(segment(15, 15, 27, 27, 3), polygon((29, 29), (20, 29), (29, 20))), solid(*OUTLINE), s)
    c.fill(union(segment(15.5, 15.5, 26, 26, 1.5), polygon((28, 28), (22, 28), (28, 22))),
           solid(230, 120, 30), s)


def draw_rotate(c, s=1.0):
    photo(c, 9, 9, 23, 23, s)
    arrow = union(ring(16, 16, 11.5, 14.5, 100, 350), polygon((16, 6), (22, 0.5), (22, 11.5)))
    outlined(c, arrow, solid(230, 120, 30), width=0.8, scale=s)


def draw_filters(c, s=1.0):
    c.fill(segment(5, 27, 19, 13, 5), solid(*OUTLINE), s)
    c.fill(segment(5.5, 26.5, 19, 13, 3), solid(60, 60, 80), s)
    c.fill(segment(16.5, 15.5, 19, 13, 3), solid(250, 250, 250), s)

    def star(cx, cy, r, colour):
        pts = []
        for i in range(8):
            a = math.pi / 4 * i
            rr = r if i % 2 == 0 else r * 0.35
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        c.fill(polygon(*pts), solid(*colour), s)
    star(23, 9, 7, (250, 190, 20))
    star(12, 6, 4, (240, 90, 160))
    star(27, 21, 4, (80, 170, 250))


def draw_help(c, s=1.0):
    c.fill(circle(16, 16, 14), solid(30, 70, 150), s)
    c.fill(circle(16, 16, 13), vgrad((90, 150, 235), (30, 90, 190), 3, 29), s)
    white = solid(255, 255, 255)
    c.fill(ring(16, 12, 3, 6.3, -90, 180), white, s)
    c.fill(rect(14.3, 15.5, 17.7, 20.5, 0.5), white, s)
    c.fill(circle(16, 24, 2.1), white, s)


def draw_recent(c, s=1.0):
    """A page with a clock face over its corner: files opened before."""
    page(c, 4, 3, 22, 27, s)
    outlined(c, circle(21, 20, 9), solid(250, 250, 250), scale=s)
    c.fill(ring(21, 20, 7.2, 8.2), solid(60, 110, 190), s)
    c.fill(segment(21, 20, 21, 14.5, 1.6), solid(40, 40, 50), s)
    c.fill(segment(21, 20, 25, 22, 1.6), solid(40, 40, 50), s)


def draw_app(c, s=1.0):
    photo(c, 2, 5, 30, 27, s)


def draw_app_button(c, s=1.0):
    """The circular button: a glassy blue disc with the application picture."""
    c.fill(circle(22.5, 22.5, 22), solid(40, 70, 120), s)
    c.fill(circle(22.5, 22.5, 21), vgrad((150, 190, 240), (40, 100, 190), 1, 44), s)
    c.fill(lambda x, y: circle(22.5, 22.5, 20)(x, y) and y < 21, vgrad((235, 245, 255), (140, 185, 240), 2, 21), s)
    photo(c, 8.5, 11.5, 36.5, 33.5, s)


DRAW = {n: globals()["draw_" + n] for n in NAMES}


# ---- file writers ----------------------------------------------------------
def bmp32(width, height, rows):
    """BITMAPINFOHEADER 32-bit BI_RGB bitmap, stored bottom-up."""
    data = b"".join(reversed(rows))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header)) + header + data


def unpremultiply(rows):
    out = []
    for row in rows:
        line = bytearray(row)
        for i in range(0, len(line), 4):
            a = line[i + 3]
            if a:
                for j in range(3):
                    line[i + j] = min(255, round(line[i + j] * 255 / a))
        out.append(bytes(line))
    return out


def icon_image(size, rows):
    """An icon directory entry's image: header with doubled height, colour, AND mask."""
    rows = unpremultiply(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x in range(size):
            if row[x * 4 + 3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + b"".join(reversed(rows)) + bytes(mask)


def icon_file(kind, images, hotspots=None):
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for i, (size, blob) in enumerate(images):
        a, b = hotspots[i] if hotspots else (1, 32)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, a, b, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    return out + b"".join(blobs)


def draw_hand(c):
    """An open hand, the panning cursor, drawn on 32 units; hot spot at its middle."""
    fingers = [(9.5, 6, 13), (13.5, 3.5, 13), (17.5, 4, 13), (21.5, 7, 14)]
    parts = [segment(x, top, x, bottom, 4) for x, top, bottom in fingers]
    parts.append(rect(8, 11, 24, 24, 4))
    parts.append(segment(6, 15, 9.5, 20, 4))
    parts.append(polygon((9, 20), (23, 20), (21, 28), (11, 28)))
    hand = union(*parts)
    outlined(c, hand, solid(255, 255, 255), width=1.2, colour=(0, 0, 0))
    for x, top, bottom in fingers[1:]:
        c.fill(segment(x - 2, 13, x - 2, 17, 0.7), solid(0, 0, 0))


def toolbar_strip(size):
    strip = [b""] * size
    for name in NAMES:
        c = Canvas(size)
        DRAW[name](c, size / 32)
        for i, row in enumerate(c.bgra_rows()):
            strip[i] += row
    return bmp32(size * len(NAMES), size, strip)


def main():
    folder = sys.argv[1]
    open(f"{folder}/toolbar.bmp", "wb").write(toolbar_strip(32))
    for size in (16, 24, 48, 64):
        open(f"{folder}/toolbar{size}.bmp", "wb").write(toolbar_strip(size))

    for size, name in ((45, "appbutton"), (90, "appbutton90")):
        button = Canvas(size)
        draw_app_button(button, size / 45)
        open(f"{folder}/{name}.bmp", "wb").write(bmp32(size, size, button.bgra_rows()))

    images = []
    for size in (16, 32, 48):
        c = Canvas(size)
        draw_app(c, size / 32)
        images.append((size, icon_image(size, c.bgra_rows())))
    open(f"{folder}/pictavo.ico", "wb").write(icon_file(1, images))

    hand = Canvas(32)
    draw_hand(hand)
    open(f"{folder}/draghand.cur", "wb").write(
        icon_file(2, [(32, icon_image(32, hand.bgra_rows()))], hotspots=[(15, 15)]))


if __name__ == "__main__":
    main()
