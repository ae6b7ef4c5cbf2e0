"""The pixels of a small PNG (8 bits a channel, RGB or RGBA, not interlaced), standard library only."""
import struct
import zlib


def _paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    return left if distances[0] <= distances[1] and distances[0] <= distances[2] else (
        up if distances[1] <= distances[2] else up_left)


def pixels(png):
    """(width, height, rows): each row a list of (r, g, b) tuples."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, packed, width, height, channels = 8, b"", 0, 0, 0
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB or RGBA PNGs without interlacing")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    data = zlib.decompress(packed)
    stride = width * channels
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        kind, line = data[start], bytearray(data[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up_left = previous[i - channels] if i >= channels else 0
            line[i] = (line[i] + (0, left, previous[i], (left + previous[i]) // 2,
                                  _paeth(left, previous[i], up_left))[kind]) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def looks_drawn(png):
    """Whether the image shows something: several colours, none covering all but a sliver of it."""
    _, _, rows = pixels(png)
    counts = {}
    for row in rows:
        for colour in row:
            counts[colour] = counts.get(colour, 0) + 1
    total = sum(counts.values())
    return len(counts) >= 16 and max(counts.values()) < 0.995 * total
