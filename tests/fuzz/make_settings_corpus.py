#!/usr/bin/env python3
"""Writes the seed corpus of the settings record fuzz target: stored records of the right and wrong
sizes and versions, records that need repairs, and fields holding values no program writes. Run it
from this folder; the files are committed."""
import os
import struct

SIZE = 157


def record(version=30, first_run=45000.25, last_day=45351.5, auto=1, windows=1, at_time=0, startup=1 / 3,
           horoscope=0, born=30000.0, news=b"wiadomosci.test - Wiadomosci", news_length=None, news_index=1,
           skin=b"Zima", skin_length=None, auto_show=0, first_go=0, centred=0, on_top=0):
    def short_string(text, capacity, length):
        length = len(text) if length is None else length
        return bytes([length]) + text.ljust(capacity, b"\0")[:capacity]
    out = (struct.pack("<Bdd", version, first_run, last_day) + bytes([auto, windows, at_time])
           + struct.pack("<d", startup) + bytes([horoscope]) + struct.pack("<d", born)
           + short_string(news, 60, news_length) + struct.pack("<i", news_index)
           + short_string(skin, 50, skin_length) + bytes([auto_show, first_go, centred, on_top]))
    assert len(out) == SIZE
    return out


nan = float("nan")
inf = float("inf")
files = {
    "valid": record(),
    "new-day-stamp-zero": record(last_day=0.0),
    "repairs": record(born=0.0, startup=0.0),
    "negative-zero": record(born=-0.0, startup=-0.0),
    "version-29": record(version=29),
    "short-156": record()[:156],
    "long-158": record() + b"\0",
    "empty": b"",
    "one-byte": b"\x1e",
    "not-numbers": record(first_run=nan, last_day=inf, startup=-inf, born=nan),
    "huge-dates": record(first_run=1e300, last_day=-1e300, startup=1e19, born=9.3e18),
    "past-the-years": record(first_run=2958466.5, last_day=-693594.0, born=-700000.0),
    "overlong-lengths": record(news_length=255, skin_length=255),
    "odd-flags": record(auto=7, windows=0, at_time=255, first_go=2, centred=9, on_top=200, news_index=-5),
    "scheduler-only": record(windows=0, at_time=1, startup=0.999999999),
}
os.makedirs("corpus/settings", exist_ok=True)
for name, data in files.items():
    with open(os.path.join("corpus/settings", name), "wb") as f:
        f.write(data)
