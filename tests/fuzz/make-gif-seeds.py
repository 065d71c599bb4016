#!/usr/bin/env python3
"""Writes resource files holding small animated GIFs into a folder, as seeds from which the
resource fuzz target reaches the GIF reader's every-frame path:
    tests/fuzz/make-gif-seeds.py CORPUS_FOLDER"""
import os
import struct
import sys


def compressed_int(value):
    data = struct.pack('<i', value).rstrip(b'\0') or b''
    return bytes([len(data)]) + data


def var_string(text):
    data = text.encode() + b'\0'
    return compressed_int(len(data) + 1) + b'\x05' + data


def var_int(value):
    return compressed_int(5) + b'\x01' + struct.pack('<i', value)


def var_binary(data):
    return compressed_int(len(data) + 1) + b'\x08' + data


def tree(name, properties, children):
    out = name.encode() + b'\0' + compressed_int(len(properties))
    for key, value in properties:
        out += key.encode() + b'\0' + value
    out += compressed_int(len(children))
    for child in children:
        out += child
    return out


def lzw_uncompressed(indexes, code_size):
    """Codes of code_size + 1 bits, a clear code before the table would grow."""
    clear, end, width = 1 << code_size, (1 << code_size) + 1, code_size + 1
    codes, run = [clear], 0
    for index in indexes:
        if run == clear - 2:
            codes.append(clear)
            run = 0
        codes.append(index)
        run += 1
    codes.append(end)
    bits, count, out = 0, 0, bytearray()
    for code in codes:
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xff)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xff)
    blocks = bytearray([code_size])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b'\0')


def gif(width, height, images, interlaced=False):
    out = b'GIF89a' + struct.pack('<HHBBB', width, height, 0xf1, 0, 0)
    out += bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])
    for left, top, w, h, transparent, local in images:
        if transparent is not None:
            out += b'!\xf9\x04' + bytes([9, 5, 0, transparent, 0])
        flags = (0x40 if interlaced else 0) | (0x81 if local else 0)
        out += b',' + struct.pack('<HHHHB', left, top, w, h, flags)
        if local:
            out += bytes([10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120])
        out += lzw_uncompressed([(x * 3 + y) % 4 for y in range(h) for x in range(w)], 2)
    return out + b';'


def resource_file(pictures):
    entries = []
    for n, data in enumerate(pictures):
        entries.append(tree('resource', [('id', var_string('00000000-0000-0000-0000-0000000000%02x' % (n + 1))),
                                         ('type', var_int(1)), ('data', var_binary(data))], []))
    return tree('resourceFile', [], [tree('resources', [], entries)])


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    seeds = {
        'gif-partial': [gif(16, 12, [(0, 0, 16, 12, None, False), (4, 4, 6, 5, 3, False), (10, 6, 6, 6, None, True)])],
        'gif-small-first': [gif(20, 20, [(2, 2, 8, 8, 0, False), (0, 0, 20, 20, None, False)], interlaced=True)],
        'gif-many': [gif(4, 4, [(0, 0, 4, 4, i % 4 if i % 3 == 0 else None, i % 5 == 0) for i in range(40)])],
    }
    for name, pictures in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(resource_file(pictures))


main()
