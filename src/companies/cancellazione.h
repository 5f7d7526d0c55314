#pragma once
// Deletion of one working year of a company other than the current one; with its last year, the company's
// own files go too and its slot in the company list is freed.
#include <string>
#include <vector>

#include "companies/comuni.h"
#include "core/contesto.h"

namespace companies {

// The companies offered: every registered one but the current.
std::vector<std::string> aziende_da_cancellare(core::Contesto& ctx);
// The years of the named company; a name not in the list is reported (`posizione`) and lists nothing.
std::vector<std::string> anni_da_cancellare(core::Contesto& ctx, const std::string& nome, int posizione);

enum class EsitoCancellazione {
    Cancellato,
    Rifiutato,   // a missing choice, "NO" to a question, a wrong password, the company in use: nothing deleted
    Fallito,     // a store failure: reported
};

// Asks twice, then the company's password when it has one, and deletes year `anno` of the named company
// under exclusive use. When it is the company's only year, every company file of that code goes too and its
// slot is freed (name, address, city, VAT number and password emptied, code marked used, not active).
EsitoCancellazione cancella_archivi(core::Contesto& ctx, const std::string& nome, const std::string& anno,
                                    const VerificaPassword& verifica);

}  // namespace companies
