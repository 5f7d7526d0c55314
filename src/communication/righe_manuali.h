#pragma once
// Rows typed by hand: the three manual-entry forms of the resident lists and the entry blocks of the non-resident
// and note lists. Amounts become plain decimal text ("1234.5", ".75", "-3"); the form checks what it asks for.
#include <array>
#include <string>

#include "communication/elenchi.h"
#include "core/valuta.h"

namespace communication {

inline constexpr const char* MSG_NO_NOMINATIVO = "Non è stato inserito il nominativo";
inline constexpr const char* MSG_NO_IMPONIBILE = "Non è stato inserito l'imponibile";
inline constexpr const char* MSG_NO_CODICE_FISCALE = "Non è stato inserito il codice fiscale";
inline constexpr const char* MSG_NO_IMPORTO = "Non è stato inserito l'importo";
inline constexpr const char* MSG_SENZA_PARTITA_IVA = "Il nominativo inserito non ha la p.iva registrata";
inline constexpr const char* MSG_CON_PARTITA_IVA = "Il nominativo inserito ha la p.iva registrata";

// The decimal text of an amount: a point, no grouping, no leading blank, no trailing zeros, no zero before the
// point ("1234.5", ".75", "-3", "0").
std::string testo_importo(core::Valuta v);

// The first-column text of a typed name: "&" doubled, a single blank for an empty name.
std::string nome_digitato(const std::string& nome);

// What a manual-entry form (ELENCO2, ELENCO3, ELENCO4) holds at "&Inserisci".
struct VoceManuale {
    std::string nome;
    std::string chiave;  // Label2: the code of the last lookup
    std::string codice;  // Label4 (the VAT number), or Text9 (the fiscal code) on ELENCO4
    std::string data;
    std::string numero;  // ELENCO2 only
    core::Valuta imponibile;
    core::Valuta imposta;
    std::string modalita;
};
// The row of `elenco`, one of the three resident lists.
Riga riga_manuale(TipoElenco elenco, const VoceManuale& v);

// The counterparty of both non-resident lists, columns 0-9: company name, address, city, state code, surname,
// first name, birth date (the bare mask is no date), town and province of birth, state of the domicile.
using ControparteEstera = std::array<std::string, 10>;

Riga riga_non_residente(const ControparteEstera& c, const std::string& tipologia, const std::string& data,
                        const std::string& numero, core::Valuta imponibile, core::Valuta imposta,
                        const std::string& modalita);
Riga riga_nota_residente(const std::string& nome, const std::string& partita_iva, const std::string& codice_fiscale,
                         const std::string& data, const std::string& numero, core::Valuta imponibile,
                         core::Valuta imposta, const std::string& variazione, const std::string& data_fattura,
                         const std::string& numero_fattura);
Riga riga_nota_non_residente(const ControparteEstera& c, const std::string& data, const std::string& numero,
                             core::Valuta imponibile, core::Valuta imposta, const std::string& data_fattura,
                             const std::string& numero_fattura, const std::string& variazione);

}  // namespace communication
