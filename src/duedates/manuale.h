#pragma once
// One instalment entered by hand into a due-date register, outside any posting: the checks of the entry, in the
// order the user meets them, and the write of counter and entry together.
#include <string>

#include "core/contesto.h"
#include "core/valuta.h"
#include "duedates/scadenze.h"

namespace duedates {

inline constexpr long NUMERO_FATTURA_MASSIMO = 99999;
inline constexpr int LUNGHEZZA_NUMERO_FORNITORE = 16;

inline constexpr const char* MSG_CLIENTE_MANCANTE = "NON E' STATO INSERITO IL CLIENTE";
inline constexpr const char* MSG_NUMERO_FATTURA_MANCANTE = "NON E' STATO INSERITO IL NUMERO DELLA FATTURA";
inline constexpr const char* MSG_DATA_FATTURA_MANCANTE = "NON E' STATA INSERITA LA DATA DELLA FATTURA";
inline constexpr const char* MSG_IMPORTO_MANCANTE = "NON E' STATO INSERITO L'IMPORTO";
inline constexpr const char* MSG_DATA_SCADENZA_MANCANTE = "NON E' STATA INSERITA LA DATA DELLA SCADENZA";

// What the entry form holds, as shown.
struct ScadenzaManuale {
    bool fornitori = false;        // "Fornitori" rather than "Clienti"
    bool ricevute = false;         // "Ricevute bancarie" rather than "Rimesse dirette"
    std::string parte;             // the party's name in the chart
    std::string sezione = "1";     // customers: register section, one digit 1-9
    std::string numero;            // customers: invoice number, digits
    std::string numero_fornitore;  // suppliers: invoice number, free text
    std::string data_documento;    // "dd/mm/yyyy", or the mask as shown
    core::Valuta importo;
    std::string data_scadenza;     // "dd/mm/yyyy", or the mask as shown
};

// The field a refusal points at.
enum class CampoManuale { Nessuno, Text1, text10, text2, text3, text4, text5 };

enum class EsitoManuale {
    Registrata,
    Rifiutata,  // an input error: its message (or its beep) was given, nothing written
    Fallita,    // a store failure, reported; nothing written, no number used
};

struct RisultatoManuale {
    EsitoManuale esito = EsitoManuale::Rifiutata;
    CampoManuale campo = CampoManuale::Nessuno;
};

// The register an entry goes to.
RegistroScadenze registro_manuale(bool fornitori, bool ricevute);
// Whether a chart entry of kind `tipo_conto` may own an entry: customers "c"; suppliers "f" or agents "ag".
bool tipo_ammesso(bool fornitori, const std::string& tipo_conto);
// The customer document number: the section digit and the invoice number in five digits ("100023").
std::string numero_documento_cliente(const std::string& sezione, long numero);

// Checks the entry and writes it under the next number of its register's counter; counter and entry are one unit
// of work. Messages are shown here; the caller moves the focus to `campo`.
RisultatoManuale registra_scadenza_manuale(core::Contesto& ctx, const ScadenzaManuale& s);

}  // namespace duedates
