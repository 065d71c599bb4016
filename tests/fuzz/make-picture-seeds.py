#!/usr/bin/env python3
"""Writes small pictures of every format the shell reads (PNG, JPEG, GIF with several frames,
BMP, SVG) as seeds: resource files holding them for the resource fuzz target, and picture
files for the picture file target (a first byte choosing the file's extension, then the file):
    tests/fuzz/make-picture-seeds.py RESOURCE_CORPUS PICTURE_CORPUS"""
import os
import struct
import sys
import zlib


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


def png(width, height, colour_type, palette=None):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    channels = {0: 1, 2: 3, 3: 1, 6: 4}[colour_type]
    rows = b''.join(bytes([y % 5]) + bytes((x * 7 + y * 3 + c) % (4 if palette else 256)
                                            for x in range(width) for c in range(channels))
                    for y in range(height))
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, colour_type, 0, 0, 0))
    if palette:
        out += chunk(b'PLTE', palette) + chunk(b'tRNS', b'\x00\x80')
    return out + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')


def jpeg_grey_8x8():
    """One flat 8x8 block, with one-code Huffman tables: DC difference 0, then end of block."""
    def segment(marker, data):
        return b'\xff' + bytes([marker]) + struct.pack('>H', len(data) + 2) + data
    one_code = bytes([1] + [0] * 15) + b'\x00'
    return (b'\xff\xd8' + segment(0xdb, b'\x00' + bytes([1] * 64))
            + segment(0xc0, struct.pack('>BHHB', 8, 8, 8, 1) + b'\x01\x11\x00')
            + segment(0xc4, b'\x00' + one_code) + segment(0xc4, b'\x10' + one_code)
            + segment(0xda, b'\x01\x01\x00\x00\x3f\x00') + b'\x3f\xff\xd9')


def bmp(width, height):
    row = bytes((x * 40 + c * 90) % 256 for x in range(width) for c in range(3))
    row += b'\0' * (-len(row) % 4)
    pixels = row * height
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + len(header) + len(pixels), 0, 0, 14 + len(header)) + header + pixels


SVG = b'''<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">
<defs><linearGradient id="g"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="blue"/></linearGradient></defs>
<rect x="1" y="1" width="20" height="10" rx="2" fill="url(#g)"/>
<path d="M2 20 L10 28 Q20 10 30 28 Z" stroke="black" stroke-width="1.5" fill="none"/>
<circle cx="32" cy="8" r="5" opacity="0.5"/><text x="2" y="18" font-size="6">Az</text>
</svg>'''

# The extensions the picture file target chooses from by its first byte, in its order.
EXTENSIONS = ['svg', 'png', 'jpg', 'gif', 'bmp']


def main():
    resource_folder, picture_folder = sys.argv[1], sys.argv[2]
    pictures = {
        'gif-partial': ('gif', gif(16, 12, [(0, 0, 16, 12, None, False), (4, 4, 6, 5, 3, False), (10, 6, 6, 6, None, True)])),
        'gif-small-first': ('gif', gif(20, 20, [(2, 2, 8, 8, 0, False), (0, 0, 20, 20, None, False)], interlaced=True)),
        'gif-many': ('gif', gif(4, 4, [(0, 0, 4, 4, i % 4 if i % 3 == 0 else None, i % 5 == 0) for i in range(40)])),
        'png-rgba': ('png', png(5, 4, 6)),
        'png-palette': ('png', png(6, 3, 3, bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255]))),
        'png-grey': ('png', png(3, 3, 0)),
        'jpeg-grey': ('jpg', jpeg_grey_8x8()),
        'bmp-rgb': ('bmp', bmp(5, 3)),
        'svg-shapes': ('svg', SVG),
    }
    os.makedirs(resource_folder, exist_ok=True)
    os.makedirs(picture_folder, exist_ok=True)
    for name, (extension, data) in pictures.items():
        with open(os.path.join(resource_folder, name), 'wb') as f:
            f.write(resource_file([data]))
        with open(os.path.join(picture_folder, name), 'wb') as f:
            f.write(bytes([EXTENSIONS.index(extension)]) + data)
    with open(os.path.join(resource_folder, 'all-formats'), 'wb') as f:
        f.write(resource_file([data for _, data in pictures.values()]))


main()
