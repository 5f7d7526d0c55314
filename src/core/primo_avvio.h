#pragma once
// The files the program ships, made on a new data directory: the company list, VAT codes, parameters, notes
// parameters, payment terms and notes. A file that exists is left as it is, so running it again changes nothing.
#include <string>

#include "core/contesto.h"

namespace core {

// True when the folder holds none of the program's database files.
bool cartella_dati_nuova(const std::string& cartella);

// Makes what is missing; the company list only on a new data directory (elsewhere a missing list means damage
// that the start-up reports). Returns the first failure's status.
int prepara_cartella_dati(Contesto& ctx);

}  // namespace core
