#pragma once
// The current company's name, address, city and VAT number in the company list.
#include <string>

#include "core/contesto.h"

namespace companies {

struct DatiAzienda {
    std::string ragione_sociale;
    std::string indirizzo;
    std::string citta;
    std::string partita_iva;
};

// The current company's data as stored; a failed read is reported and gives empty fields.
DatiAzienda carica_dati_azienda(core::Contesto& ctx);

enum class EsitoDatiAzienda {
    Salvati,
    NomeMancante,   // "La ragione sociale non è stata inserita"
    NomeDiAltra,    // "Ragione sociale già registrata"
    Fallito,        // a store failure: reported, nothing written
};

// Writes the four fields of the current company. The slot is read again inside one unit of work and only
// these fields change, so a password set meanwhile on another PC is kept. The shared copy of the record takes
// the new data only once written. A name is refused only when another company has it.
EsitoDatiAzienda salva_dati_azienda(core::Contesto& ctx, const DatiAzienda& dati);

}  // namespace companies
