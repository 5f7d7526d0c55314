#pragma once
// The files the program ships, made on a new data directory: the company list, VAT codes, parameters, notes
// parameters, payment terms and notes. A file that exists is left as it is, so running it again changes nothing.
#include <string>

#include "core/contesto.h"
#include "core/store/store.h"

namespace core {

// True when the shared database holds no file and no database but the demo company's is there: a new
// directory, or one whose first start was cut short.
bool cartella_dati_nuova(RecordStore& store);

// Makes what is missing, all in one unit of work, so that a start cut short leaves everything or nothing: the
// company list only on a new data directory (elsewhere a missing list means damage that the start-up
// reports). A file that could not be looked at (damaged, busy) is reported and never made anew. Returns the
// first failure's status.
int prepara_cartella_dati(Contesto& ctx);

// The company list's rows: "AB" the demo company, "AC" the placeholder, every other slot never used.
int scrivi_elenco_aziende(File<RecAzienda>& dataz);

}  // namespace core
