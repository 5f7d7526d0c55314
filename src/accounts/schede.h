#pragma once
// The customer and supplier cards: the open due dates of a party as the cards list them, with their totals.
// Customers: direct remittances ("sd") not yet collected, and bank receipts ("st") due today or later. Suppliers:
// due dates ("sf") not yet paid. The due-date files are only read; each is opened and closed here. A file that
// cannot be read to the party's last entry is reported and lists nothing.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/valuta.h"

namespace accounts {

struct ScadenzeAperte {
    std::vector<std::string> righe;  // as listed
    core::Valuta totale;             // of the amounts listed
};

// A customer's line, 44 characters: the document number's numeric value left-aligned in 7, the document date,
// the amount right-aligned in 14 and the due date (dates stored "yyyymmdd"). Nothing is cut: a wider number or
// amount pushes the line wider.
std::string riga_scadenza_cliente(const std::string& numero_documento, const std::string& data_documento,
                                  double importo, const std::string& data_scadenza);
// A supplier's line, 53 characters: the document number as stored left-aligned in 16, then as for customers.
std::string riga_scadenza_fornitore(const std::string& numero_documento, const std::string& data_documento,
                                    double importo, const std::string& data_scadenza);

// Direct remittances of the customer `codice` not yet collected, in due-date order.
ScadenzeAperte rimesse_aperte(core::Contesto& ctx, const std::string& codice);
// Bank receipts of the customer `codice` due on `oggi` ("yyyymmdd") or later.
ScadenzeAperte ricevute_aperte(core::Contesto& ctx, const std::string& codice, const std::string& oggi);
// Due dates of the supplier `codice` not yet paid, in due-date order.
ScadenzeAperte scadenze_fornitore_aperte(core::Contesto& ctx, const std::string& codice);

// The customer card's e-mail in its two labels: the first 24 characters and the rest.
std::pair<std::string, std::string> dividi_email(const std::string& email);

}  // namespace accounts
