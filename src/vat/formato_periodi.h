#pragma once
// The upgrade of a year written before register lines carried the settlement period that counted them: each
// line is given, once, the period of the settlement printed for good that counted it, as that print's entries
// say. A line an earlier release's print held but did not count is given none and named: the first period
// still open settles it, as a late document.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/store/store.h"

namespace vat {

// Which settlement printed for good counted a document, as the prints of one company's year hold them: the
// first print whose entries hold its settlement key (a late document in the period that took it), else the
// print kept without entries whose months hold its month.
class PeriodiStampati {
  public:
    // From the open record file of prints `h`; the status of a failed read, unreported.
    int leggi(core::File<core::RecStampaDefinitiva>& h);
    // "M03", "T1"; empty when no print counted it.
    std::string periodo(const std::string& chiave, const std::string& mese) const;
    // The name the print's entry gives the document; empty for none.
    std::string nome(const std::string& chiave) const;

  private:
    std::map<std::string, std::pair<std::string, std::string>> voci_;  // key -> period, name
    std::vector<std::string> senza_voci_;                              // periods kept without entries
};

// Gives the register lines ("ia", "iv", "ic") of one company's year the field of the period, and each line
// the settlement printed for good that counted it. Which lines a print counted is told by the rule of the
// release that made it: format 1 compared a line's code as typed, upper-cased, with the codes the print read,
// so a line whose code matched none (a trailing blank) was in no sum; format 2 counted every line with a code.
// A folder marked 2 (`da`) keeps the prints format 1 made before its upgrade: a settlement whose kept figures
// are the sums format 1's rule gives, not all its lines', is judged by that rule. A line left out so is given
// no period and named in `nominate`, in words. Deferred lines, counted through their items, are given none. All
// in one unit of work; STATO_OK, or the status of the failure, unreported (nothing written). The lines each
// register print that kept no copy of its pages (made before the windows kept them, by format 1's rule) listed
// but left out of its totals by that rule, the table it read being the one the month's settlement printed for
// good kept, else the table as it stands, are kept beside that print (fuori_totali.h).
int aggiorna_periodi_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno,
                          int da, std::vector<std::string>& nominate);

// In place of the copy of its pages that a print for good of a book whose reprint gives back its first
// print's pages (the journal, the VAT registers) kept none of, why, as a print that could not keep it says:
// its reprint, made again from the period's data, says that its first print kept no copy of its pages, not
// that a copy kept is lost. Written for each such print recorded with its lines per page and with no copy, nor
// why, beside it; in one unit of work. STATO_OK, or the status of the failure, unreported (nothing written).
int aggiorna_copie_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno);

}  // namespace vat
