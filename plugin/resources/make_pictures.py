#!/usr/bin/env python3
"""Draws the module's pictures with ImageMagick: as 8-bit palette bitmaps
the About box picture (342 x 195), the dialog's background (621 x 360) and
the progress bars (254 x 21) shown while the effect runs; as 24-bit bitmaps
the web button's two faces (117 x 26), whose top-left colour is the key
colour the dialog draws transparent. Each is drawn again at twice its size
(NAME-2x.bmp), from which the module takes its pictures on scaled screens.

usage: make_pictures.py OUTPUT_DIR
"""
import os
import struct
import subprocess
import sys
import tempfile

PROGRESS_STEPS = {'progress0': 0, 'progress02': 2, 'progress20': 20, 'progress40': 40,
                  'progress60': 60, 'progress80': 80, 'progress100': 100}


def installed_fonts():
    listing = subprocess.run(['convert', '-list', 'font'], capture_output=True, text=True).stdout
    return {line.split(':', 1)[1].strip() for line in listing.splitlines() if line.strip().startswith('Font:')}


FONTS = installed_fonts()


def font(name):
    """The font option, or none (ImageMagick's default font) when it is not installed."""
    return ['-font', name] if name in FONTS else []


def magick(args, out):
    subprocess.run(['convert'] + args + ['-colors', '256', '-type', 'Palette', '-compress', 'None',
                                         'BMP3:' + out], check=True)


def read_palette_bmp(path):
    """Reads an uncompressed 1/4/8-bit bitmap: (width, height, palette, rows top first)."""
    data = open(path, 'rb').read()
    offset, = struct.unpack_from('<I', data, 10)
    header_size, width, height, _, bpp, compression, _, _, _, colours = struct.unpack_from('<IiiHHIIiiI', data, 14)
    if compression != 0 or bpp not in (1, 4, 8):
        raise SystemExit('%s: unexpected bitmap format (%d bpp)' % (path, bpp))
    colours = colours or (1 << bpp)
    base = 14 + header_size
    palette = [data[base + 4 * i: base + 4 * i + 4] for i in range(colours)]
    stride = (width * bpp + 31) // 32 * 4
    rows = []
    for r in range(abs(height)):
        line = data[offset + r * stride: offset + (r + 1) * stride]
        if bpp == 8:
            px = list(line[:width])
        else:
            per = 8 // bpp
            px = [(line[x // per] >> (8 - bpp * (x % per + 1))) & ((1 << bpp) - 1) for x in range(width)]
        rows.append(px)
    if height > 0:
        rows.reverse()
    return width, abs(height), palette, rows


def write_8bit_bmp(path, width, height, palette, rows):
    palette = (palette + [b'\0\0\0\0'] * 256)[:256]
    stride = (width + 3) // 4 * 4
    pixels = b''.join(bytes(row) + b'\0' * (stride - width) for row in reversed(rows))
    offset = 14 + 40 + 1024
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset))
        f.write(struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0))
        f.write(b''.join(palette) + pixels)


def as_8bit(source, target):
    write_8bit_bmp(target, *read_palette_bmp(source))


def about_picture(tmp, target, k=1):
    stripes = ' '.join('rectangle 0,%d %d,%d' % (k * y, 342 * k, k * (y + 2)) for y in range(3, 118, 6))
    magick(['-size', '%dx%d' % (342 * k, 118 * k), 'gradient:#0b1836-#1d6f8f',
            '(', '-size', '%dx%d' % (342 * k, 118 * k), 'xc:none', '-fill', 'rgba(0,0,0,0.22)', '-draw', stripes,
            ')', '-composite',
            '-fill', '#2fb8d6', '-draw', 'rectangle 0,%d %d,%d' % (116 * k, 342 * k, 118 * k),
            *font('DejaVu-Sans-Bold'), '-pointsize', str(30 * k), '-fill', 'white',
            '-gravity', 'north', '-annotate', '+0+%d' % (22 * k), 'Rivelstrand Free',
            *font('DejaVu-Sans'), '-pointsize', str(12 * k), '-fill', '#bfe6f0',
            '-annotate', '+0+%d' % (64 * k), 'interlaced line effect for your photos',
            '(', '-size', '%dx%d' % (342 * k, 77 * k), 'gradient:#f4f8fa-#dfe9ee',
            *font('DejaVu-Sans'), '-pointsize', str(10 * k), '-fill', '#5a7482',
            '-gravity', 'southeast', '-annotate', '+%d+%d' % (8 * k, 5 * k), '\u00a9 quorvane', ')', '-append'],
           os.path.join(tmp, 'about%d.bmp' % k))
    as_8bit(os.path.join(tmp, 'about%d.bmp' % k), target)


def background_picture(tmp, target, k=1):
    """The dialog's face: the title and the captions of the two sliders, which
    carry no labels of their own."""
    glow = ' '.join('line 0,%d %d,%d' % (k * y, 621 * k, k * y) for y in range(0, 360, 4))
    magick(['-size', '%dx%d' % (621 * k, 360 * k), 'gradient:#00004d-#000066',
            '-stroke', 'rgba(255,255,255,0.03)', '-strokewidth', str(k), '-draw', glow, '-stroke', 'none',
            '-fill', '#1a1a80', '-draw', 'rectangle %d,0 %d,%d' % (356 * k, 621 * k - 1, 5 * k - 1),
            *font('DejaVu-Sans-Bold'), '-pointsize', str(26 * k), '-fill', 'white',
            '-annotate', '+%d+%d' % (362 * k, 62 * k), 'Rivelstrand Free',
            '-pointsize', str(11 * k), '-fill', '#c8d0ff',
            '-annotate', '+%d+%d' % (362 * k, 101 * k), 'OPACITY',
            '-annotate', '+%d+%d' % (362 * k, 133 * k), 'WIDTH',
            *font('DejaVu-Sans'), '-pointsize', str(10 * k), '-fill', '#7f88c8',
            '-annotate', '+%d+%d' % (362 * k, 300 * k), 'interlaced line effect'],
           os.path.join(tmp, 'background%d.bmp' % k))
    as_8bit(os.path.join(tmp, 'background%d.bmp' % k), target)


def web_button_picture(lit, target, k=1):
    face, text = ('#3a46c8', 'white') if lit else ('#1a1a80', '#c8d0ff')
    # The edge is drawn without smoothing: blends with the key colour would
    # show as a magenta fringe.
    subprocess.run(['convert', '-size', '%dx%d' % (117 * k, 26 * k), 'xc:#ff00ff', '-fill', face, '+antialias',
                    '-draw', 'roundrectangle %d,%d %d,%d %d,%d' % (k, k, 116 * k - 1, 25 * k - 1, 8 * k, 8 * k),
                    '-antialias',
                    *font('DejaVu-Sans-Bold'), '-pointsize', str(13 * k), '-fill', text,
                    '-gravity', 'center', '-annotate', '+0+0', 'quorvane',
                    '-type', 'TrueColor', '-compress', 'None', 'BMP3:' + target], check=True)


def progress_picture(tmp, percent, target, k=1):
    inner = 250
    filled = inner * percent // 100
    args = ['-size', '%dx%d' % (254 * k, 21 * k), 'gradient:#fbfcfd-#e3e9ed', '-fill', 'none',
            '-stroke', '#8ea3af', '-strokewidth', str(k),
            '-draw', 'rectangle %d,%d %d,%d' % (k // 2, k // 2, 254 * k - 1 - k // 2, 21 * k - 1 - k // 2),
            '-stroke', 'none']
    if filled > 0:
        stripes = ' '.join('rectangle %d,%d %d,%d' % (2 * k, k * y, k * (2 + filled) - 1, k * y + k - 1)
                           for y in range(3, 19, 2))
        args += ['(', '-size', '%dx%d' % (filled * k, 17 * k), 'gradient:#3cc7e6-#12708f', ')',
                 '-geometry', '+%d+%d' % (2 * k, 2 * k), '-composite',
                 '-fill', 'rgba(0,0,0,0.18)', '-draw', stripes]
    name = os.path.join(tmp, 'p%d-%d.bmp' % (percent, k))
    magick(args, name)
    as_8bit(name, target)


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for k, suffix in ((1, ''), (2, '-2x')):
            def out(name):
                return os.path.join(out_dir, name + suffix + '.bmp')
            about_picture(tmp, out('about'), k)
            background_picture(tmp, out('rivelstrand-free-background'), k)
            web_button_picture(False, out('newurloff'), k)
            web_button_picture(True, out('newurlon'), k)
            for name, percent in PROGRESS_STEPS.items():
                progress_picture(tmp, percent, out(name), k)


if __name__ == '__main__':
    main(sys.argv[1])
