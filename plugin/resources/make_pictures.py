#!/usr/bin/env python3
"""Draws the module's pictures with ImageMagick: as 8-bit palette bitmaps
the About box picture (342 x 195), the dialog's background (621 x 360) and
the progress bars (254 x 21) shown while the effect runs; as 24-bit bitmaps
the web button's two faces (117 x 26), whose top-left colour is the key
colour the dialog draws transparent.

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


def about_picture(tmp, target):
    stripes = ' '.join('rectangle 0,%d 342,%d' % (y, y + 2) for y in range(3, 118, 6))
    magick(['-size', '342x118', 'gradient:#0b1836-#1d6f8f',
            '(', '-size', '342x118', 'xc:none', '-fill', 'rgba(0,0,0,0.22)', '-draw', stripes, ')',
            '-composite',
            '-fill', '#2fb8d6', '-draw', 'rectangle 0,116 342,118',
            *font('DejaVu-Sans-Bold'), '-pointsize', '30', '-fill', 'white',
            '-gravity', 'north', '-annotate', '+0+22', 'Rivelstrand Free',
            *font('DejaVu-Sans'), '-pointsize', '12', '-fill', '#bfe6f0',
            '-annotate', '+0+64', 'interlaced line effect for your photos',
            '(', '-size', '342x77', 'gradient:#f4f8fa-#dfe9ee',
            *font('DejaVu-Sans'), '-pointsize', '10', '-fill', '#5a7482',
            '-gravity', 'southeast', '-annotate', '+8+5', '\u00a9 quorvane', ')', '-append'],
           os.path.join(tmp, 'about.bmp'))
    as_8bit(os.path.join(tmp, 'about.bmp'), target)


def background_picture(tmp, target):
    """The dialog's face: the title and the captions of the two sliders, which
    carry no labels of their own."""
    glow = ' '.join('line 0,%d 621,%d' % (y, y) for y in range(0, 360, 4))
    magick(['-size', '621x360', 'gradient:#00004d-#000066',
            '-stroke', 'rgba(255,255,255,0.03)', '-draw', glow, '-stroke', 'none',
            '-fill', '#1a1a80', '-draw', 'rectangle 356,0 620,4',
            *font('DejaVu-Sans-Bold'), '-pointsize', '26', '-fill', 'white',
            '-annotate', '+362+62', 'Rivelstrand Free',
            '-pointsize', '11', '-fill', '#c8d0ff',
            '-annotate', '+362+101', 'OPACITY', '-annotate', '+362+133', 'WIDTH',
            *font('DejaVu-Sans'), '-pointsize', '10', '-fill', '#7f88c8',
            '-annotate', '+362+300', 'interlaced line effect'],
           os.path.join(tmp, 'background.bmp'))
    as_8bit(os.path.join(tmp, 'background.bmp'), target)


def web_button_picture(lit, target):
    face, text = ('#3a46c8', 'white') if lit else ('#1a1a80', '#c8d0ff')
    # The edge is drawn without smoothing: blends with the key colour would
    # show as a magenta fringe.
    subprocess.run(['convert', '-size', '117x26', 'xc:#ff00ff', '-fill', face, '+antialias',
                    '-draw', 'roundrectangle 1,1 115,24 8,8', '-antialias',
                    *font('DejaVu-Sans-Bold'), '-pointsize', '13', '-fill', text,
                    '-gravity', 'center', '-annotate', '+0+0', 'quorvane',
                    '-type', 'TrueColor', '-compress', 'None', 'BMP3:' + target], check=True)


def progress_picture(tmp, percent, target):
    inner = 250
    filled = inner * percent // 100
    args = ['-size', '254x21', 'gradient:#fbfcfd-#e3e9ed', '-fill', 'none', '-stroke', '#8ea3af',
            '-draw', 'rectangle 0,0 253,20', '-stroke', 'none']
    if filled > 0:
        stripes = ' '.join('rectangle 2,%d %d,%d' % (y, 1 + filled, y) for y in range(3, 19, 2))
        args += ['(', '-size', '%dx17' % filled, 'gradient:#3cc7e6-#12708f', ')',
                 '-geometry', '+2+2', '-composite',
                 '-fill', 'rgba(0,0,0,0.18)', '-draw', stripes]
    name = os.path.join(tmp, 'p%d.bmp' % percent)
    magick(args, name)
    as_8bit(name, target)


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        about_picture(tmp, os.path.join(out_dir, 'about.bmp'))
        background_picture(tmp, os.path.join(out_dir, 'rivelstrand-free-background.bmp'))
        web_button_picture(False, os.path.join(out_dir, 'newurloff.bmp'))
        web_button_picture(True, os.path.join(out_dir, 'newurlon.bmp'))
        for name, percent in PROGRESS_STEPS.items():
            progress_picture(tmp, percent, os.path.join(out_dir, name + '.bmp'))


if __name__ == '__main__':
    main(sys.argv[1])
