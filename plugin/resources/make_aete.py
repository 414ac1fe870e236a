#!/usr/bin/env python3
"""Writes the module's scripting terminology (AETE resource data): one
event with 256 integer parameters "ctl000".."ctl255" keyed '0000'..'0255'.

usage: make_aete.py OUTPUT
"""
import struct
import sys


def code(four):
    return struct.pack('<I', int.from_bytes(four.encode('ascii'), 'big'))


def pstring(text):
    return bytes([len(text)]) + text.encode('ascii')


def aete():
    out = struct.pack('<h', 1) + bytes([1, 0]) + struct.pack('<hhh', 0, 0, 1)
    # suite
    out += pstring('quorvane') + pstring('Rivelstrand Free') + code('Rive') + struct.pack('<hhh', 1, 1, 1)
    # event
    out += pstring('Rivelstrand Free') + pstring('Rivelstrand Free Photoshop Plugin') + code('Rive') + code('Rive')
    out += code('null') + pstring('') + struct.pack('<H', 0)
    out += code('#ImR') + pstring('') + struct.pack('<H', 0xB000)
    out += struct.pack('<h', 256)
    for n in range(256):
        out += pstring('ctl%03d' % n) + code('%04d' % n) + code('long') + pstring('') + struct.pack('<H', 0)
    # classes, comparison operators, enumerations
    out += struct.pack('<hhh', 0, 0, 0)
    return out


if __name__ == '__main__':
    with open(sys.argv[1], 'wb') as f:
        f.write(aete())
