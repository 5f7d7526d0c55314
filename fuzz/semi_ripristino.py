#!/usr/bin/env python3
# Makes the restore's seeds of archives whose members hold more than they declare (fuzz/corpus/ripristino/): one
# member of zeros, bzip2 (a few hundred bytes for a gigabyte), its local and central headers saying 100 bytes.
# A year's data file of 64 MB, one of 1 GB, and a database of 8 MB. Run again only to remake them:
# python3 fuzz/semi_ripristino.py
import io
import os
import struct
import zipfile

CARTELLA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "ripristino")
DATI = "dev/shm/brixo-fuzz-ripristino/Dati/"


def bugiardo(nome, membro, vere, dichiarati, metodo=zipfile.ZIP_BZIP2):
    b = io.BytesIO()
    with zipfile.ZipFile(b, "w", metodo) as z:
        info = zipfile.ZipInfo(DATI + membro)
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


bugiardo("fault-membro-oltre-dichiarato-64mb.zip", "2026ABBK.DAT", 64 << 20, 100)
bugiardo("fault-membro-oltre-dichiarato-1gb.zip", "2026ABBK.DAT", 1 << 30, 100)
bugiardo("fault-database-oltre-dichiarato.zip", "2026AB.sqlite", 8 << 20, 100)
