#!/usr/bin/env python3
"""Writes the module's property list (PiPL resource data).

usage: make_pipl.py OUTPUT CODEKEY   (CODEKEY: wx86 for 32-bit, 8664 for 64-bit)
"""
import struct
import sys


def code(four):
    """A four-character code as stored in the resource: little-endian."""
    return struct.pack('<I', int.from_bytes(four.encode('ascii'), 'big'))


def pstring(text):
    return bytes([len(text)]) + text.encode('ascii')


def cstring(text):
    return text.encode('ascii') + b'\0'


def prop(key, data):
    data += b'\0' * (-len(data) % 4)
    return code('8BIM') + code(key) + struct.pack('<ii', 0, len(data)) + data


def pipl(code_key):
    cases = [(1, 1, 1), (1, 1, 1), (10, 1, 1), (10, 1, 3), (10, 1, 3), (10, 1, 1), (10, 1, 1)]
    properties = [
        prop('kind', code('8BFM')),
        prop('name', pstring('Rivelstrand Free...')),
        prop('catg', pstring('quorvane')),
        prop('vers', struct.pack('<i', 0x00040000)),
        prop(code_key, cstring('ENTRYPOINT')),
        prop('mode', bytes([0x10, 0x00, 0, 0])),
        prop('hstm', struct.pack('<i', 0) + code('Rive') + code('Rive') + struct.pack('<h', 16000)
             + cstring('quorvane Rivelstrand Free')),
        prop('flly', struct.pack('<i', 128)),
        prop('enbl', cstring('in (PSHOP_ImageMode, RGBMode, RGB48Mode)')),
        prop('fici', b''.join(bytes([i, o, f, 0]) for i, o, f in cases)),
    ]
    return struct.pack('<hii', 1, 0, len(properties)) + b''.join(properties)


if __name__ == '__main__':
    if sys.argv[2] not in ('wx86', '8664'):
        sys.exit('code key must be wx86 or 8664')
    with open(sys.argv[1], 'wb') as f:
        f.write(pipl(sys.argv[2]))
