#!/usr/bin/env python3
"""Writes the seed corpus of the skin reader fuzz target: small skin files that reach every value
tag, every picture class and the common faults. Run it from this folder; the files are committed."""
import os
import struct
import zlib


def png(width, height, rgb=(200, 120, 40)):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def png_claiming(width, height):
    """A PNG whose header claims width x height, with image data that is no zlib stream."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", b"not image data") + chunk(b"IEND", b""))


def bmp(width, height):
    row = (b"\x10\x80\xf0" * width).ljust((width * 3 + 3) // 4 * 4, b"\0")
    pixels = row * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def ico(width, height):
    image = png(width, height)
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def sstr(b):
    return bytes([len(b)]) + b


def name(n):
    return sstr(n.encode())


def i8(v): return b"\x02" + struct.pack("<b", v)
def i16(v): return b"\x03" + struct.pack("<h", v)
def i32(v): return b"\x04" + struct.pack("<i", v)
def text(b): return b"\x06" + sstr(b)
def ltext(b): return b"\x0c" + struct.pack("<I", len(b)) + b
def wtext(s): return b"\x12" + struct.pack("<I", len(s.encode("utf-16-le")) // 2) + s.encode("utf-16-le")
def utext(s): return b"\x14" + struct.pack("<I", len(s.encode())) + s.encode()
def ident(s): return b"\x07" + sstr(s.encode())
def binary(b): return b"\x0a" + struct.pack("<I", len(b)) + b
def picture(cls, data): return binary(sstr(cls) + data)


def item(props, index=None):
    head = b"" if index is None else i8(index)
    return head + b"\x01" + b"".join(name(k) + v for k, v in props) + b"\x00"


def skin_file(items, prefix=b"", root_name=b"", root_props=()):
    stream = (b"TPF0" + prefix + sstr(b"TItemsCollectionComponent") + sstr(root_name)
              + b"".join(name(k) + v for k, v in root_props)
              + name("List") + b"\x0e" + b"".join(items) + b"\x00" + b"\x00" + b"\x00")
    return b"\xff\x0a\x00" + b"QXSKIN\x00" + struct.pack("<HI", 0x1030, len(stream)) + stream


full = item([
    ("Name", utext("Domyślna")), ("Version", text(b"QX3.0")), ("QXVer", i16(300)),
    ("Description", wtext("Opis żółty")), ("Author", ltext(b"Autor")), ("Style", text(b"a.css")),
    ("Back.Data", picture(b"TPNGObject", png(3, 2))), ("DisplayX", i8(11)), ("DisplayY", i16(130)),
    ("HumourN.Data", picture(b"TBitmap", struct.pack("<I", len(bmp(2, 2))) + bmp(2, 2))),
    ("InfoN.Data", picture(b"TIcon", ico(2, 2))),
    ("EmailN.Data", picture(b"TMetafile", b"\x01\x02")),
    ("ColorConfig", i32(0x00A5643E)), ("ColorDate", ident("clWhite")), ("ColorProgressB", ident("CLBTNFACE")),
    ("ProgressY", i32(-5)),
], index=0)
plain = item([("Name", text(b"Drugi")), ("Version", text(b"QX3.0"))], index=1)

files = {
    "full.qxskin": skin_file([full, plain]),
    "prefix-and-root.qxskin": skin_file([plain], prefix=b"\xf2" + i8(3), root_name=b"Root1",
                                        root_props=[("Tag", i8(7)), ("Name", text(b"Other"))]),
    "empty-list.qxskin": skin_file([]),
    "unknown-property.qxskin": skin_file([plain, item([("Nope", i8(1))])]),
    "bad-color.qxskin": skin_file([item([("ColorDate", ident("clNothing"))])]),
    "bad-png.qxskin": skin_file([item([("Back.Data", picture(b"TPNGObject", png(2, 2)[:30] + b"xxxx"))])]),
    "huge-bitmap-count.qxskin": skin_file([item([("Back.Data", picture(b"TBitmap", b"\xff\xff\xff\xff"))])]),
    "truncated.qxskin": skin_file([full, plain])[:-40],
    "no-header.qxskin": skin_file([plain])[16:],
    "over-budget.qxskin": skin_file([item([("Back.Data", picture(b"TPNGObject", png(2, 2))),
                                           ("HumourN.Data", picture(b"TPNGObject", png_claiming(4000, 4000)))])]),
}
os.makedirs(os.path.join("corpus", "skin"), exist_ok=True)
for file_name, data in files.items():
    with open(os.path.join("corpus", "skin", file_name), "wb") as f:
        f.write(data)
