#pragma once
// Creation of a new company: its slot in the company list, the data files of its first working year and of
// the company, and what they start with.
#include <string>
#include <vector>

#include "core/contesto.h"

namespace companies {

inline constexpr int MAX_AZIENDE = 100;

// What the user typed.
struct DatiNuovaAzienda {
    std::string ragione_sociale;
    std::string indirizzo;
    std::string citta;
    std::string partita_iva;
    std::string anno;  // the year field as typed: digits only
};

enum class EsitoCreazione {
    Creata,
    AnnoNonValido,          // missing or outside 1990-2050: a beep only
    RagioneSocialeMancante, // the message was shown
    Rifiutata,              // too many companies, same name, files in use: the message was shown
    Fallita,                // a store failure: reported, nothing left behind
};

struct RisultatoCreazione {
    EsitoCreazione esito = EsitoCreazione::Fallita;
    std::string codice;  // the new company's code when created
};

// Checks what was typed, then makes the company: all its files and records, or nothing. The company that is
// current stays current, and its kept-open files are not touched.
RisultatoCreazione crea_azienda(core::Contesto& ctx, const DatiNuovaAzienda& dati);

// On a new installation the demo company ("AB", already in the company list) gets its files for the given
// year, so that there is a company to choose and work with. Nothing when its files exist already.
bool crea_archivi_azienda_prova(core::Contesto& ctx, const std::string& anno);

// The counters a new company's year starts with, in writing order: "conto" 50, "magaz" 1, every other 0.
struct ContatoreIniziale {
    const char* chiave;
    int32_t valore;
    int posizione;  // reported when its write fails
};
const std::vector<ContatoreIniziale>& contatori_azienda_nuova();

}  // namespace companies
