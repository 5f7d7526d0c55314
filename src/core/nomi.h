#pragma once
// The one name of every VAT document, deferred item and book a print holds: what the journal, the registers and
// the settlements ask by, and what a settlement's entries are stored under. A purchase is its section and
// protocol, a sale its section and number; a deferred item its party, its document and its own key; so two
// suppliers' documents of one number and date, and two instalments released on one day, never share a name.
#include <optional>
#include <string>

#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"

namespace core {

// Section mark of a VAT register line whose VAT is deferred.
inline constexpr char SUFFISSO_IVA_DIFFERITA = 'x';

// A section as the books name it: the register field without its deferred mark.
std::string sezione_di(const std::string& registro);
// The book of a VAT register's prints: "regia1", "regiv2".
inline std::string libro_registro(bool acquisti, const std::string& sezione) {
    return std::string(acquisti ? "regia" : "regiv") + sezione;
}

// The settlement's keys of its entries: the register and the document, a deferred item's document and day.
// The key of a purchase (`acquisti`) or sale of section `sezione` numbered `numero` among a settlement's entries.
std::string chiave_documento_iva(bool acquisti, const std::string& sezione, const std::string& numero);
// A purchase's or sale's key read back into its parts; none for another kind of entry.
struct ChiaveDocumentoIva {
    bool acquisti = false;
    std::string sezione, numero;
};
std::optional<ChiaveDocumentoIva> documento_della_chiave(const std::string& chiave);
std::string chiave_liquidazione(const RecIvaAcquisti& r);
std::string chiave_liquidazione(const RecIvaVendite& r);
std::string chiave_liquidazione(const RecIvaCorrispettivi& r);
// A deferred item collected or paid (of a purchase: `fornitori`): its party, its document, the day and its own key
// in its file, so that two suppliers' documents of one number and date, and two instalments paid on one day, are
// each settled once. `r` as read from its file (`chiave_archivio`).
std::string chiave_liquidazione(bool fornitori, const RecIvaSospesa& r);
// The key an earlier version gave such an item (its document and day alone), which the entries of the settlements
// it printed hold; and whether `chiave` is one.
std::string chiave_liquidazione_precedente(bool fornitori, const RecIvaSospesa& r);
bool chiave_sospesa_precedente(const std::string& chiave);

// The document key deferred items hold (index 1 of "is" and "isf"): section digit, the document's number (a
// sale's five-digit register number, a purchase's supplier number as typed) and date "yyyymmdd".
std::string chiave_documento(const std::string& sezione, const std::string& numero, const std::string& data_chiave);
// The settlement key of the document item `r` (of a purchase: `fornitori`) belongs to, as its posting's register
// lines give it: empty for a document of another year than `anno` (numbers start again each year; the items file
// is the company's).
std::string documento_della_voce(bool fornitori, const RecIvaSospesa& r, const std::string& anno);

// Whether purchase item `r` is of the registration in section `sezione` under `protocollo` (as stored, "00044"):
// two purchases of one supplier may share number and date, never section and protocol. An item stored without a
// protocol (entered by hand) may be of any registration of its document; the caller matches supplier, number and
// date.
bool voce_della_registrazione(const RecIvaSospesa& r, const std::string& sezione, const std::string& protocollo);
// The document and party an item is one instalment of (of a purchase, `fornitori`, of one registration).
std::string documento_delle_rate(bool fornitori, const RecIvaSospesa& r);

}  // namespace core
