#pragma once
// The catalogue of data files: code, scope, archive number and name (for the error reporter), template and key
// length, and the record type's field names. Table and column names reach SQL only from here.
#include <string>
#include <string_view>
#include <vector>

#include "core/store.h"

namespace core {

struct VoceCatalogo {
    std::string codice;
    Ambito ambito;
    int archivio;
    std::string tracciato;
    int lunghezza_chiave;
    std::vector<std::string> nomi_campi;
};

// nullptr when the code is not in the catalogue.
const VoceCatalogo* voce_catalogo(std::string_view codice);
const std::vector<VoceCatalogo>& catalogo();

// Archive name shown by the error reporter; empty for a number that names no file.
std::string nome_archivio(int archivio);

// Order in which a new company's files are made ("pr" last, once "pc" holds its entries).
const std::vector<std::string>& ordine_creazione_azienda();
// The year files among them, in the same order.
std::vector<std::string> file_anno();

}  // namespace core
