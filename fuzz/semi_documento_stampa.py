#!/usr/bin/env python3
# Makes the kept-print seeds that expand far beyond their bytes (fuzz/corpus/documento_stampa/), as a kept print is
# stored: the document's bytes deflated and written as base64. A table of 33.554.409 empty cells (174 KB of text),
# one of exactly the cells a document may hold, and a million lines each holding a copy of a font name of a
# kilobyte. Run again only to remake them: python3 fuzz/semi_documento_stampa.py
import base64
import os
import struct
import zlib

CARTELLA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "documento_stampa")
RIGA, TABELLA, CON_STILE = 0, 3, 0x80


def testo(b):
    return struct.pack("<I", len(b)) + b


def documento(operazioni, n):
    pagina = struct.pack("<6d", 595.0, 842.0, 20.0, 20.0, 20.0, 20.0)
    return b"BXDS" + bytes([1]) + pagina + bytes([0, 0]) + struct.pack("<I", n) + operazioni


def tabella(righe, colonne):
    return bytes([TABELLA]) + struct.pack("<iiddiB", righe, colonne, 10.0, 10.0, 6, 0) + b"\0\0\0\0" * (righe * colonne)


def scrivi(nome, byte):
    with open(os.path.join(CARTELLA, nome), "wb") as f:
        f.write(base64.b64encode(zlib.compress(byte, 9)))


scrivi("tabella_oltre_le_celle", documento(tabella(1, 33554409), 1))
scrivi("tabella_al_limite_delle_celle", documento(tabella(2000, 1000), 1))
stile = testo(b"F" * 1024) + struct.pack("<d", 10.0) + bytes([0])
righe = 1000000
scrivi("nome_carattere_per_ogni_riga",
       documento(bytes([RIGA | CON_STILE]) + stile + testo(b"") + (bytes([RIGA]) + testo(b"")) * (righe - 1), righe))
