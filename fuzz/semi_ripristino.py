#!/usr/bin/env python3
# Makes the restore's seeds of archives whose members hold more than they declare (fuzz/corpus/ripristino/): one
# member of zeros, bzip2 (a few hundred bytes for a gigabyte), its local and central headers saying 100 bytes.
# A year's data file of 64 MB, one of 1 GB, and a database of 8 MB; the first two again as they came, in 228
# and 934 bytes; and sizes declared in zip64 fields that add up past 2^64. Run again only to remake them:
# python3 fuzz/semi_ripristino.py
import bz2
import io
import os
import struct
import zipfile
import zlib

CARTELLA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "ripristino")
DATI = "dev/shm/brixo-fuzz-ripristino/Dati/"


def bugiardo(nome, membro, vere, dichiarati, metodo=zipfile.ZIP_BZIP2, cartella=DATI, commento=b""):
    b = io.BytesIO()
    with zipfile.ZipFile(b, "w", metodo) as z:
        z.comment = commento
        info = zipfile.ZipInfo(cartella + membro)
        info.compress_type = metodo
        with z.open(info, "w", force_zip64=False) as f:
            blocco = bytes(1 << 24)
            resta = vere
            while resta:
                f.write(blocco[: min(resta, len(blocco))])
                resta -= min(resta, len(blocco))
    a = bytearray(b.getvalue())
    assert a[:4] == b"PK\x03\x04"
    struct.pack_into("<I", a, 22, dichiarati)  # the local header's uncompressed size
    centrale = a.rfind(b"PK\x01\x02")
    struct.pack_into("<I", a, centrale + 24, dichiarati)  # the central directory's
    with open(os.path.join(CARTELLA, nome), "wb") as f:
        f.write(a)


def zip64(nome, membri):
    """Members of `vere` zeros in bzip2 whose zip64 fields declare `dichiarati` bytes each."""
    out, centrale = bytearray(), bytearray()
    for membro, vere, dichiarati in membri:
        c, crc = bz2.BZ2Compressor(9), 0
        dati = bytearray()
        for n in range(0, vere, 1 << 24):
            blocco = bytes(min(1 << 24, vere - n))
            dati += c.compress(blocco)
            crc = zlib.crc32(blocco, crc)
        dati += c.flush()
        posizione, n = len(out), (DATI + membro).encode()
        extra = struct.pack("<HHQQ", 1, 16, dichiarati, len(dati))
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 46, 0, 12, 0, 0x21, crc, 0xFFFFFFFF, 0xFFFFFFFF,
                           len(n), len(extra)) + n + extra + dati
        extra = struct.pack("<HHQQQ", 1, 24, dichiarati, len(dati), posizione)
        centrale += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 46, 46, 0, 12, 0, 0x21, crc, 0xFFFFFFFF,
                                0xFFFFFFFF, len(n), len(extra), 0, 0, 0, 0, 0xFFFFFFFF) + n + extra
    inizio = len(out)
    fine = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(membri), len(membri), len(centrale), inizio, 0)
    out += centrale + fine
    with open(os.path.join(CARTELLA, nome), "wb") as f:
        f.write(out)


bugiardo("fault-membro-oltre-dichiarato-64mb.zip", "2026ABBK.DAT", 64 << 20, 100)
bugiardo("fault-membro-oltre-dichiarato-1gb.zip", "2026ABBK.DAT", 1 << 30, 100)
bugiardo("fault-database-oltre-dichiarato.zip", "2026AB.sqlite", 8 << 20, 100)
# The archives as they came: a folder of their own and the comment of the format, 228 and 934 bytes.
COME_VENNERO = {"cartella": "Dati/", "commento": b"formato archivi 2"}
bugiardo("fault-228-byte-64mb.zip", "2026ABBK.DAT", 64 << 20, 100, **COME_VENNERO)
bugiardo("fault-934-byte-1gb.zip", "2026ABBK.DAT", 1 << 30, 100, **COME_VENNERO)
# Two members of 2^63 bytes each: in 64 bits their sizes add up to nothing.
zip64("fault-dimensioni-zip64-somma-nulla.zip",
      [("2026ABBK.DAT", 64 << 20, 1 << 63), ("2026AB--.isx", 0, 1 << 63)])
