#pragma once
// The share of a purchase register line written before lines carried it, taken from what the line's own
// posting shows: the VAT of a deductible code went to "Iva acquisti" (or "Iva a detraibilità differita"),
// that of a non-deductible one to "Iva indetraibile" (or the row's own account). A code's share could be
// changed since, so the table is asked only where the posting does not say. Sales and receipts lines always
// carried their rate, which every count reads from them: they need nothing.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/store/records/iva_acquisti.h"
#include "core/store/store.h"
#include "core/valuta.h"
#include "vat/codici_registrati.h"
#include "vat/formato_periodi.h"

namespace vat {

// The VAT one posting put on deductible and on non-deductible accounts, signed as its register lines are (a
// credit note's negative).
struct IvaPostata {
    core::Valuta detraibile, indetraibile;
};

// What each purchase posting of a year's journal `giornale` put where, by its document's register key
// (section & protocol, `chiave_registro_protocollo`), read in one pass. A key that more than one posting
// bears is left out: it says nothing of either. No journal reads as no postings. STATO_OK, or the status of
// the failed read.
int leggi_iva_postata(core::RecordStore& store, const core::NomeArchivio& giornale,
                      std::map<std::string, IvaPostata>& out);

// Which codes of one document its posting shows as non-deductible (true) or deductible (false), `iva` being
// the VAT its register lines hold by folded code: the codes split as the posting's two sums split them. A
// code without VAT, or that the sums could put on either side, or every code when no split gives the sums, is
// left out.
std::map<std::string, bool> indetraibili_postati(const IvaPostata& postata,
                                                 const std::map<std::string, core::Valuta>& iva);

// Gives each line of `righe` (one company's year of lines of an earlier release, with their keys) the share it
// was registered with: none for a line of deferred VAT (only a deductible row is one); else the one its posting
// shows (for a non-deductible one, the other's below when that is not 0 too, else the whole); else, for lines
// that carry none, the one its settlement printed for good that counted it (`periodi`) kept, else the table's
// (`codici`); for lines that carry one (`portate`: a release between may have taken it from the table), the one
// they carry. A line whose posting and that other disagree is named in `nominate` (company `azienda`, year
// `anno`), with what it keeps. Writes nothing.
void quote_dai_movimenti(std::vector<std::pair<std::string, core::RecIvaAcquisti>>& righe,
                         const std::map<std::string, IvaPostata>& postate, const CodiciRegistrati& codici,
                         const PeriodiStampati& periodi, bool portate, const std::string& azienda,
                         const std::string& anno, std::vector<std::string>& nominate);

}  // namespace vat
