"""RGB pictures for the contact sheets, read from and written to PNG with the standard library only:
8-bit RGB, RGBA, grey and grey-alpha images without interlacing (what the game's screenshots and our
generators write), boxes shrunk by a whole factor, pictures pasted and glyphs laid over them."""

import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS_OF_COLOUR_TYPE = {0: 1, 2: 3, 4: 2, 6: 4}


class Picture:
    """Rows of RGB bytes; `alpha` holds one byte a pixel when the file had an alpha channel."""

    def __init__(self, width, height, rgb=None, alpha=None, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.rgb = rgb if rgb is not None else bytearray(bytes(colour) * (width * height))
        self.alpha = alpha

    def fill(self, left, top, width, height, colour):
        row = bytes(colour) * width
        for y in range(max(top, 0), min(top + height, self.height)):
            start = (y * self.width + left) * 3
            self.rgb[start : start + len(row)] = row

    def paste(self, other, left, top):
        stride = other.width * 3
        for y in range(other.height):
            start = ((top + y) * self.width + left) * 3
            self.rgb[start : start + stride] = other.rgb[y * stride : (y + 1) * stride]

    def shrunk(self, factor):
        """Every factor x factor box of pixels averaged into one."""
        if factor == 1:
            return self
        width, height = self.width // factor, self.height // factor
        stride = self.width * 3
        out = bytearray()
        area = factor * factor
        for y in range(height):
            sums = [0] * (width * 3)
            for dy in range(factor):
                row = self.rgb[(y * factor + dy) * stride : (y * factor + dy + 1) * stride]
                for dx in range(factor):
                    for channel in range(3):
                        column = row[dx * 3 + channel :: factor * 3][:width]
                        sums[channel::3] = [a + b for a, b in zip(sums[channel::3], column)]
            out += bytes(value // area for value in sums)
        return Picture(width, height, out)

    def blend(self, x, y, colour, coverage):
        """One pixel of `colour` laid over the picture with coverage 0-255."""
        if coverage == 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        at = (y * self.width + x) * 3
        for channel in range(3):
            old = self.rgb[at + channel]
            self.rgb[at + channel] = (colour[channel] * coverage + old * (255 - coverage)) // 255


def _paeth(left, up, up_left):
    estimate = left + up - up_left
    to_left, to_up, to_up_left = abs(estimate - left), abs(estimate - up), abs(estimate - up_left)
    if to_left <= to_up and to_left <= to_up_left:
        return left
    return up if to_up <= to_up_left else up_left


def _unfiltered(data, width, height, pixel_bytes):
    stride = width * pixel_bytes
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = data[at]
        row = bytearray(data[at + 1 : at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(pixel_bytes, stride):
                row[i] = (row[i] + row[i - pixel_bytes]) & 255
        elif kind == 2:
            row = bytearray((a + b) & 255 for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - pixel_bytes] if i >= pixel_bytes else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = row[i - pixel_bytes] if i >= pixel_bytes else 0
                up_left = previous[i - pixel_bytes] if i >= pixel_bytes else 0
                row[i] = (row[i] + _paeth(left, previous[i], up_left)) & 255
        elif kind != 0:
            raise ValueError(f"unknown PNG row filter {kind}")
        rows.append(row)
        previous = row
    return rows


def read_png(path):
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError(f"{path} is not a PNG")
    at, header, compressed = len(PNG_SIGNATURE), None, bytearray()
    while at < len(data):
        (length,) = struct.unpack(">I", data[at : at + 4])
        kind, body = data[at + 4 : at + 8], data[at + 8 : at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or interlace or colour_type not in CHANNELS_OF_COLOUR_TYPE:
        raise ValueError(f"{path}: only 8-bit non-interlaced grey, RGB or RGBA PNGs are read")
    channels = CHANNELS_OF_COLOUR_TYPE[colour_type]
    pixels = b"".join(_unfiltered(zlib.decompress(compressed), width, height, channels))
    if channels >= 3:
        rgb = bytearray(width * height * 3)
        for channel in range(3):
            rgb[channel::3] = pixels[channel::channels]
    else:
        rgb = bytearray(value for value in pixels[::channels] for _ in range(3))
    alpha = pixels[channels - 1 :: channels] if channels in (2, 4) else None
    return Picture(width, height, rgb, alpha)


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_png(picture, path):
    stride = picture.width * 3
    # The Up filter: the rows of a sheet repeat their neighbours, which it turns into zeros.
    raw = bytearray()
    previous = bytes(stride)
    for y in range(picture.height):
        row = picture.rgb[y * stride : (y + 1) * stride]
        raw += b"\x02" + bytes((a - b) & 255 for a, b in zip(row, previous))
        previous = row
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as file:
        file.write(PNG_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        file.write(_chunk(b"IEND", b""))
