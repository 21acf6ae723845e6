"""A strip of PNG pictures of one size in rows (8-bit RGB or RGBA, not interlaced), in plain Python."""
import struct
import sys
import zlib


def read(path):
    """(width, height, rows of RGB bytes) of a PNG file."""
    data = open(path, "rb").read()
    pos, idat, w, h, colour = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            w, h, _, colour = struct.unpack(">IIBB", chunk[:10])
        elif kind == b"IDAT":
            idat += chunk
    raw = zlib.decompress(idat)
    bpp = {2: 3, 6: 4}[colour]
    stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[j] for k in range(0, stride, bpp) for j in range(k, k + 3)))
        prev = line
    return w, h, rows


def write(path, w, h, rows):
    """Writes RGB rows as a PNG file."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def crop(img, x, y, w, h):
    """The part of a read picture `w` x `h` from its column `x` and row `y` (top-left origin)."""
    iw, ih, rows = img
    x, y = max(0, min(x, iw - 1)), max(0, min(y, ih - 1))
    w, h = min(w, iw - x), min(h, ih - y)
    return w, h, [r[x * 3:(x + w) * 3] for r in rows[y:y + h]]


def write_strip(out, cols, files, gap=4, part=None):
    """Writes the pictures `files` into `out`, `cols` to a row, on a dark ground; with `part`
    (x, y, w, h), only that part of each."""
    imgs = [read(f) for f in files]
    if part:
        imgs = [crop(i, *part) for i in imgs]
    w, h = imgs[0][0], imgs[0][1]
    nrows = (len(imgs) + cols - 1) // cols
    W = cols * w + (cols - 1) * gap
    H = nrows * h + (nrows - 1) * gap
    canvas = [bytearray(b"\x20" * W * 3) for _ in range(H)]
    for n, (iw, ih, rows) in enumerate(imgs):
        r, c = divmod(n, cols)
        x0, y0 = c * (w + gap), r * (h + gap)
        for y in range(ih):
            canvas[y0 + y][x0 * 3:(x0 + iw) * 3] = rows[y]
    write(out, W, H, [bytes(r) for r in canvas])


if __name__ == "__main__":
    # pngstrip.py OUT.png COLUMNS [--crop X,Y,W,H] FILE...
    args = sys.argv[3:]
    part = None
    if args and args[0] == "--crop":
        part = tuple(int(v) for v in args[1].split(","))
        args = args[2:]
    write_strip(sys.argv[1], int(sys.argv[2]), args, part=part)
