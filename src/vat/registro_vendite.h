#pragma once
// The sales register's lines ("iv") and the deferred-VAT items ("is") as every sales document fills them: the
// posted invoices and credit notes and the lines typed straight into the register.
#include <string>

#include "core/stampe_tenute.h"
#include "core/nomi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "core/valuta.h"

namespace vat {

using core::SUFFISSO_IVA_DIFFERITA;
inline constexpr const char* CHIAVE_CONTATORE_IV = "iv";
inline constexpr const char* CHIAVE_CONTATORE_IS = "is";

// Section digit & five-digit number: index 10 of "iv".
std::string chiave_registro_numero(const std::string& sezione, const std::string& numero5);
using core::chiave_documento;
// The section with "x" when the invoice's VAT is deferred and this line's VAT is not 0.
std::string registro_riga(const std::string& sezione, bool differita, core::Valuta imposta);
// The invoice number with zeros to `cifre` digits.
std::string numero_zeri(const std::string& numero, int cifre);

// What every record of one invoice shares.
struct TestataVendita {
    std::string data_registrazione;  // "dd/mm/yyyy"
    std::string data_documento;      // "dd/mm/yyyy"
    std::string numero;              // digits as typed
    std::string sezione;             // "1".."9"
    std::string codice_cliente;
    bool differita = false;          // every deferred line is marked (manual entries too)
};

// A sales register line: its code folded (codice_piegato) and its rate, as it carries them from now on.
core::RecIvaVendite riga_iva_vendite(const TestataVendita& t, const std::string& codice_iva, double aliquota,
                                     core::Valuta imponibile, core::Valuta imposta);
core::RecIvaSospesa voce_iva_sospesa(const TestataVendita& t, core::Valuta imponibile, core::Valuta imposta,
                                     core::Valuta totale);

}  // namespace vat
