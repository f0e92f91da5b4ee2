#!/usr/bin/env python3
"""Writes the seed files of the `archive` and `pictures` fuzz targets into fuzz/corpus: the
bundle's own Caches.zip and small archives made to test the unpacker's rules (nested paths, "..",
absolute names, folders, links, sizes declared far beyond the data, a small bomb), and small
pictures of each kind the game reads (PNG, JPEG, BMP), within and beyond the size limits. Run it
again after changing it; the files it writes are committed."""
import io
import pathlib
import struct
import zipfile
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz/corpus"


def zip_bytes(entries):
    """entries: (name, data, compression, external attributes or None)."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, data, compression, attributes in entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = compression
            if attributes is not None:
                info.create_system = 3  # Unix, so that the mode bits count
                info.external_attr = attributes << 16
            archive.writestr(info, data)
    return out.getvalue()


def declare_huge(data, name):
    """The archive with the entry's uncompressed size claimed as 0xFFFFFFFE in both headers."""
    data = bytearray(data)
    encoded = name.encode()
    at = 0
    while (at := data.find(b"PK\x03\x04", at)) >= 0:  # local headers: size at 22, name length at 26
        if data[at + 30:at + 30 + len(encoded)] == encoded:
            struct.pack_into("<I", data, at + 22, 0xFFFFFFFE)
        at += 4
    at = 0
    while (at := data.find(b"PK\x01\x02", at)) >= 0:  # central records: size at 24, name at 46
        if data[at + 46:at + 46 + len(encoded)] == encoded:
            struct.pack_into("<I", data, at + 24, 0xFFFFFFFE)
        at += 4
    return bytes(data)


def archives():
    stored, deflated = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED
    plain = zip_bytes([("1.png", b"\x89PNG not really", stored, None),
                       ("res1.json", b'{"source":"http://x/","files":[]}', deflated, None),
                       ("CLog.txt", b"\nline", deflated, 0o100644)])
    return {
        "bundle-caches.zip": (ROOT / "bundle/Caches.zip").read_bytes(),
        "plain-files.zip": plain,
        "nested-paths.zip": zip_bytes([("map/1.png", b"inside a folder", stored, None),
                                       ("a/b/c/deep.txt", b"deep", deflated, None),
                                       ("folder/", b"", stored, 0o40755),
                                       ("top.txt", b"top", stored, None)]),
        "dot-dot.zip": zip_bytes([("../escape.txt", b"out", stored, None),
                                  ("a/../../up.txt", b"up", stored, None),
                                  ("..", b"", stored, None),
                                  ("/etc/absolute.txt", b"abs", stored, None),
                                  ("ok.txt", b"in", stored, None)]),
        "links.zip": zip_bytes([("link-out", b"../../outside", stored, 0o120777),
                                ("link-abs", b"/etc/passwd", stored, 0o120777),
                                ("file.txt", b"after the links", stored, 0o100644)]),
        "huge-declared.zip": declare_huge(zip_bytes([("big.bin", b"small data", stored, None),
                                                     ("next.txt", b"next", stored, None)]), "big.bin"),
        "small-bomb.zip": zip_bytes([("zeros.bin", bytes(1 << 20), deflated, None)]),
    }


def png(width, height, colour_type, rows, depth=8, extra=b""):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    data = zlib.compress(b"".join(b"\x00" + row for row in rows))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def jpeg(width, height):
    """A baseline grey JPEG of one flat colour: every block is a zero DC difference and an end."""
    def segment(marker, body):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(body) + 2) + body
    tables = segment(0xDB, b"\x00" + bytes([1] * 64))
    frame = segment(0xC0, struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00")
    dc = segment(0xC4, b"\x00" + bytes([1] + [0] * 15) + b"\x00")  # one code of length 1: size 0
    ac = segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")  # one code of length 1: end of block
    scan = segment(0xDA, b"\x01\x01\x00\x00\x3f\x00")
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    bits = "00" * blocks
    bits += "1" * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)).replace(b"\xff", b"\xff\x00")
    return b"\xff\xd8" + tables + frame + dc + ac + scan + data + b"\xff\xd9"


def bmp(width, height, bits, top_down=False):
    row = (width * bits // 8 + 3) // 4 * 4
    pixels = bytes((x * 37 + y * 91) % 256 for y in range(height) for x in range(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0, len(pixels),
                       2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def pictures():
    rgba = [bytes(v for x in range(4) for v in (x * 60, y * 60, 128, 255)) for y in range(4)]
    grey = [bytes(x * 30 for x in range(8)) for _ in range(8)]
    palette = png(3, 2, 3, [b"\x00\x01\x02", b"\x02\x01\x00"],
                  extra=struct.pack(">I", 9) + b"PLTE" + b"\xff\x00\x00\x00\xff\x00\x00\x00\xff" +
                  struct.pack(">I", zlib.crc32(b"PLTE\xff\x00\x00\x00\xff\x00\x00\x00\xff")))
    big = png(1024, 1024, 6, [bytes(4 * 1024)] * 2)  # declares a large picture, holds two rows
    return {
        "bundle-fire.png": (ROOT / "bundle/fire.png").read_bytes(),
        "bundle-scrollbar.png": (ROOT / "bundle/scrollbar_line.png").read_bytes(),
        "rgba-4x4.png": png(4, 4, 6, rgba),
        "grey-8x8.png": png(8, 8, 0, grey),
        "palette-3x2.png": palette,
        "declared-1024-truncated.png": big,
        "over-the-side-limit.png": png(8193, 1, 0, [bytes(8193)]),
        # A finding: a data chunk that claims 1.4 GB of a small file held the decoder for 15 s.
        "slow-idat-past-the-end.png": (ROOT / "tests/platform/engine/data/idat-past-the-end.png").read_bytes(),
        "grey-8x8.jpg": jpeg(8, 8),
        "grey-24x16.jpg": jpeg(24, 16),
        "rgb-3x2.bmp": bmp(3, 2, 24),
        "rgba-2x2-top-down.bmp": bmp(2, 2, 32, top_down=True),
    }


def write(target, files):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (folder / name).write_bytes(data)


def main():
    write("archive", archives())
    write("pictures", pictures())


if __name__ == "__main__":
    main()
