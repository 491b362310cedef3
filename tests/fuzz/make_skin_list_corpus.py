#!/usr/bin/env python3
"""Writes the seed corpus of the skin list cache fuzz target: caches of program version 1.0 with no
file, files without skins, skins with every kind of text, and counts and lengths beyond the bytes.
The fuzz target makes the checksum right itself; these files carry the right one too. Run it from
this folder; the files are committed."""
import os
import struct
import zlib

VERSION = "1.0"


def text(value, units=None):
    data = value.encode("utf-16-le", "surrogatepass")
    return struct.pack("<I", len(data) // 2 if units is None else units) + data


def skin(texts=("Zima", "QX3.0", "Opis", "Autor", "zima.css"), qxver=3, xs=range(10), ys=range(10),
         colours=(0xFFFFFF, 0, 0x00FF00, 0xFF0000)):
    return (b"".join(text(t) for t in texts) + bytes([qxver]) + struct.pack("<10i", *xs)
            + struct.pack("<10i", *ys) + struct.pack("<4I", *colours))


def entry(path, skins, key=(2049, 131073, 73000, 1700000000123456789, 1700000000123456789), count=None):
    return (text(path) + struct.pack("<QQqqq", *key) + struct.pack("<I", len(skins) if count is None else count)
            + b"".join(skins))


def raw(body, fmt=1):
    return b"RZSKLIST" + struct.pack("<II", fmt, zlib.crc32(body)) + body


def cache(entries, count=None, version=VERSION, fmt=1):
    return raw(text(version) + struct.pack("<I", len(entries) if count is None else count) + b"".join(entries), fmt)


files = {
    "empty": cache([]),
    "one": cache([entry("/home/ola/.local/share/rozbudzik/zima.qxskin", [skin()])]),
    "two-files": cache([
        entry("/d/a.qxskin", [skin(), skin(texts=("Lato", "QX2.0", "", "", "lato.css"), qxver=255,
                                                xs=[-2**31] * 10, ys=[2**31 - 1] * 10,
                                                colours=[0xFFFFFFFF] * 4)]),
        entry("/d/pusta.qxskin", []),
    ]),
    "polish-and-lone-surrogate": cache([entry("/skóry/żółw.qxskin",
                                              [skin(texts=("Żółw\ud800", "QX3.0", "ąęśćźńół", "Ł", "z.css"))])]),
    "file-count-too-big": cache([entry("/a", [])], count=1000),
    "skin-count-too-big": cache([entry("/a", [skin()], count=2**32 - 1)]),
    "text-too-long": raw(text(VERSION) + struct.pack("<I", 1) + text("/a", units=2**31) + bytes(44)),
    "other-version": cache([entry("/a", [])], version="0.9"),
    "other-format": cache([], fmt=2),
    "cut": cache([entry("/d/a.qxskin", [skin()])])[:-7],
}

os.makedirs("corpus/skin-list", exist_ok=True)
for name, data in files.items():
    with open(os.path.join("corpus/skin-list", name), "wb") as out:
        out.write(data)
