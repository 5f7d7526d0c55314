#pragma once
// Duplication of the current company in its working year: a new company with a copy of the year's files and
// of the company files.
#include <string>

#include "core/contesto.h"

namespace companies {

// A consistent copy of a database file through SQLite's online backup: what it copies is one committed state,
// even while another instance writes. SQLITE_OK, or the failure.
int copia_istantanea(const std::string& da, const std::string& a);

// The name the window proposes: "COPIA " and the current company's name, cut to 40 characters.
std::string nome_duplicato(const core::Contesto& ctx);

enum class EsitoDuplicazione {
    Duplicata,
    DescrizioneMancante,  // "Non è stata inserita la descrizione"
    Rifiutata,            // "NO", 100 companies, the same name, no free slot: nothing done
    Fallita,              // a copy or the registration failed: said, nothing of the duplicate left
};

struct RisultatoDuplicazione {
    EsitoDuplicazione esito = EsitoDuplicazione::Fallita;
    std::string codice;
};

// Takes a free code (never-used ones first), copies the working year's database and the company's database as
// consistent snapshots (other instances may be working on them), then registers the name with the current
// company's stored password. A missing source database is skipped; a failed copy removes what was copied and
// names the files not copied. The current company stays chosen.
RisultatoDuplicazione duplica_azienda(core::Contesto& ctx, const std::string& nome);

}  // namespace companies
