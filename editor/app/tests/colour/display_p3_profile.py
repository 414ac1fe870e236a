#!/usr/bin/env python3
"""Writes a Display P3 monitor profile (ICC version 2, matrix and curves):
the P3 primaries with a D65 white, adapted to the D50 connection space by
the Bradford transform, and the sRGB tone curve as a table."""
import struct
import sys

D50 = (0.9642, 1.0, 0.8249)
PRIMARIES = ((0.680, 0.320), (0.265, 0.690), (0.150, 0.060))
WHITE = (0.3127, 0.3290)


def xyz(x, y):
    return (x / y, 1.0, (1 - x - y) / y)


def solve(m, v):  # 3x3 linear system by Cramer's rule
    def det(a):
        return (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
    d = det(m)
    out = []
    for c in range(3):
        a = [row[:] for row in m]
        for r in range(3):
            a[r][c] = v[r]
        out.append(det(a) / d)
    return out


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def inverse(m):
    cols = [solve(m, [1 if r == c else 0 for r in range(3)]) for c in range(3)]
    return [[cols[c][r] for c in range(3)] for r in range(3)]


def colorants():
    p = [xyz(*xy) for xy in PRIMARIES]
    m = [[p[c][r] for c in range(3)] for r in range(3)]
    s = solve(m, xyz(*WHITE))
    rgb_to_xyz = [[m[r][c] * s[c] for c in range(3)] for r in range(3)]
    bradford = [[0.8951, 0.2664, -0.1614], [-0.7502, 1.7135, 0.0367], [0.0389, -0.0685, 1.0296]]
    src, dst = [sum(bradford[r][k] * xyz(*WHITE)[k] for k in range(3)) for r in range(3)], \
        [sum(bradford[r][k] * D50[k] for k in range(3)) for r in range(3)]
    scale = [[dst[i] / src[i] if i == j else 0 for j in range(3)] for i in range(3)]
    adapt = mul(inverse(bradford), mul(scale, bradford))
    adapted = mul(adapt, rgb_to_xyz)
    return [[adapted[r][c] for r in range(3)] for c in range(3)]  # one XYZ per primary


def s15(v):
    return struct.pack('>i', int(round(v * 65536)))


def xyz_tag(v):
    return b'XYZ \0\0\0\0' + b''.join(s15(c) for c in v)


def curve_tag():
    values = []
    for i in range(1024):
        v = i / 1023
        lin = v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
        values.append(int(round(lin * 65535)))
    return b'curv\0\0\0\0' + struct.pack('>I', len(values)) + b''.join(struct.pack('>H', v) for v in values)


def desc_tag(text):
    ascii_text = text.encode('ascii') + b'\0'
    return (b'desc\0\0\0\0' + struct.pack('>I', len(ascii_text)) + ascii_text + b'\0' * 8 + b'\0' * 3 + b'\0' * 67)


def text_tag(text):
    return b'text\0\0\0\0' + text.encode('ascii') + b'\0'


def profile():
    r, g, b = colorants()
    curve = curve_tag()
    tags = [(b'desc', desc_tag('Display P3')), (b'cprt', text_tag('No copyright, use freely')),
            (b'wtpt', xyz_tag(D50)), (b'rXYZ', xyz_tag(r)), (b'gXYZ', xyz_tag(g)), (b'bXYZ', xyz_tag(b)),
            (b'rTRC', curve), (b'gTRC', curve), (b'bTRC', curve)]
    table_size = 4 + 12 * len(tags)
    offset = 128 + table_size
    table, data, placed = struct.pack('>I', len(tags)), b'', {}
    for sig, body in tags:
        if body not in placed:  # the three curves share one copy
            while (offset + len(data)) % 4:
                data += b'\0'
            placed[body] = offset + len(data)
            data += body
        table += sig + struct.pack('>II', placed[body], len(body))
    body = table + data
    while len(body) % 4:
        body += b'\0'
    size = 128 + len(body)
    header = (struct.pack('>I', size) + b'\0\0\0\0' + struct.pack('>I', 0x02100000) + b'mntrRGB XYZ ' +
              struct.pack('>6H', 2020, 1, 1, 0, 0, 0) + b'acsp' + b'\0' * 4 + b'\0' * 4 + b'\0' * 4 + b'\0' * 4 +
              b'\0' * 8 + b'\0' * 4 + b''.join(s15(c) for c in D50) + b'\0' * 4 + b'\0' * 16 + b'\0' * 28)
    assert len(header) == 128
    return header + body


if __name__ == '__main__':
    with open(sys.argv[1], 'wb') as out:
        out.write(profile())
