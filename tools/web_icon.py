#!/usr/bin/env python3
"""Draws the home-screen icon from the game's own look: the first level's sky, its terraced layers
in their colours, a brick bridge and the yellow loader. Writes icon-<size>.png for each size.

usage: web_icon.py LEVEL_JSON OUT_DIR SIZE...
"""
import json
import struct
import sys
import zlib


def hex_colour(text):
    text = text.lstrip('#')
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def png(path, size, pixels):
    rows = b''.join(b'\0' + bytes(pixels[y * size * 3:(y + 1) * size * 3]) for y in range(size))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(rows, 9)))
        f.write(chunk(b'IEND', b''))


def draw(size, layers):
    sky, water, brick = (126, 200, 227), (72, 149, 239), (200, 85, 61)
    body, dark, window = (255, 190, 11), (43, 45, 66), (173, 232, 244)
    px = bytearray(size * size * 3)

    def fill(x0, y0, x1, y1, colour):  # fractions of the icon, y down
        for y in range(max(0, int(y0 * size)), min(size, int(y1 * size))):
            row = y * size * 3
            for x in range(max(0, int(x0 * size)), min(size, int(x1 * size))):
                px[row + x * 3:row + x * 3 + 3] = bytes(colour)

    def disc(cx, cy, r, colour):
        for y in range(int((cy - r) * size), int((cy + r) * size) + 1):
            for x in range(int((cx - r) * size), int((cx + r) * size) + 1):
                if 0 <= x < size and 0 <= y < size and ((x + .5) / size - cx) ** 2 + ((y + .5) / size - cy) ** 2 <= r * r:
                    px[y * size * 3 + x * 3:y * size * 3 + x * 3 + 3] = bytes(colour)

    fill(0, 0, 1, 1, sky)
    # The pit: each deeper layer a narrower terrace, in the level's layer colours.
    top, depth = 0.5, 0.5 / len(layers)
    for i, colour in enumerate(layers):
        inset = 0.06 * i
        fill(inset, top + i * depth, 1 - inset, 1, colour)
    # The river on the right with the bridge's bricks across it.
    fill(0.72, 0.42, 1, 0.5, water)
    for i in range(4):
        fill(0.73 + i * 0.07, 0.37, 0.73 + i * 0.07 + 0.06, 0.42, brick)
    # The loader: body, cab window, scoop and wheels.
    fill(0.22, 0.33, 0.56, 0.45, body)
    fill(0.40, 0.24, 0.54, 0.34, body)
    fill(0.43, 0.26, 0.52, 0.32, window)
    fill(0.12, 0.38, 0.23, 0.46, dark)
    disc(0.30, 0.47, 0.055, dark)
    disc(0.48, 0.47, 0.055, dark)
    return px


def main():
    level, out, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
    with open(level) as f:
        text = f.read()
    colours = None
    # The level's layer colours, wherever its manager lists them.
    def find(node):
        nonlocal colours
        if isinstance(node, dict):
            for k, v in node.items():
                if k == 'layersColors' and isinstance(v, list) and colours is None:
                    colours = [hex_colour(c) for c in v if isinstance(c, str)]
                find(v)
        elif isinstance(node, list):
            for v in node:
                find(v)
    find(json.loads(text))
    layers = colours or [(255, 209, 102), (244, 132, 95), (156, 102, 68)]
    for size in sizes:
        png(f'{out}/icon-{size}.png', size, draw(size, layers))


if __name__ == '__main__':
    main()
