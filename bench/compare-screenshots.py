#!/usr/bin/env python3
"""How far two screenshots of the same frame differ: the mean absolute difference of the colour
channels (0-255), and the share of pixels whose largest channel difference exceeds a threshold (48
unless --threshold). Reads the 8-bit RGB/RGBA PNGs the game writes with the standard library only.
Usage: bench/compare-screenshots.py BEFORE.png AFTER.png [--threshold N] [--diff OUT.pgm]"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    pos, idat, width, height, channels = 8, [], 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            channels = {2: 3, 6: 4}.get(colour)
            if depth != 8 or channels is None or interlace:
                sys.exit(f'{path}: only 8-bit RGB or RGBA without interlacing is read')
        elif kind == b'IDAT':
            idat.append(body)
        pos += 12 + length
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('before')
    parser.add_argument('after')
    parser.add_argument('--threshold', type=int, default=48)
    parser.add_argument('--diff', help='write the largest channel difference per pixel as a PGM image')
    args = parser.parse_args()
    w1, h1, c1, a = read_png(args.before)
    w2, h2, c2, b = read_png(args.after)
    if (w1, h1) != (w2, h2):
        sys.exit(f'sizes differ: {w1}x{h1} and {w2}x{h2}')
    total, changed, diff = 0, 0, bytearray()
    for ra, rb in zip(a, b):
        for x in range(w1):
            d = [abs(ra[x * c1 + k] - rb[x * c2 + k]) for k in range(3)]
            total += sum(d)
            largest = max(d)
            changed += largest > args.threshold
            diff.append(min(255, largest * 4))
    pixels = w1 * h1
    print(f'mean channel difference {total / (3 * pixels):.2f} / 255; '
          f'pixels changed by more than {args.threshold}: {100 * changed / pixels:.2f} % ({changed} of {pixels})')
    if args.diff:
        with open(args.diff, 'wb') as f:
            f.write(f'P5 {w1} {h1} 255\n'.encode() + bytes(diff))


if __name__ == '__main__':
    main()
