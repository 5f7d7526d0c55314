#pragma once
// The deferred-VAT items of "is" (sales) or "if" (purchases) as every list of them reads them: the items, or the
// lines made of them, in invoice-date order, and their number as the lists show it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contesto.h"
#include "core/testo.h"
#include "core/nomi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/store.h"

namespace vat {

inline constexpr int POS_LETTURA_VOCE = 23456;
inline constexpr int POS_LETTURA_VOCI = 23458;
// Where a failed read of the customers' names is reported.
inline constexpr int POS_NOMI_VOCI = 23459;

// One item of "is" or "if" with its key.
struct VoceSospesa {
    std::string chiave;
    core::RecIvaSospesa rec;
};

// The items in invoice-date order, from the invoice date `dalla` ("yyyymmdd") on, that `sel` keeps, each with
// the fields `sel` reads, which must include the invoice date. The store filters: items left out are never
// decoded. None when the file could not be read to its end (reported). `fornitori` reads "if" in place of "is".
std::vector<VoceSospesa> voci_iva_sospesa(core::Contesto& ctx, core::Selezione<core::RecIvaSospesa> sel,
                                          const std::string& dalla = {}, bool fornitori = false);
// The lines of the same items (all dates), each made by `riga` from its item as it is read: only the lines are
// kept, not the items. None when the file could not be read to its end (reported) or `riga` returned false.
std::vector<std::string> righe_voci_iva_sospesa(
    core::Contesto& ctx, core::Selezione<core::RecIvaSospesa> sel, bool fornitori,
    const std::function<bool(const VoceSospesa& voce, std::string& riga)>& riga);
// The same items handed one by one to `per_voce` (key, record) as they are read along the invoice-date index,
// none kept, for a list of most of the items: every entry of the index from `dalla` on is looked up, those the
// selection leaves out too. `per_voce` returns false to stop. False when the file could not be read to its end
// (reported) or `per_voce` stopped.
bool scorri_voci_iva_sospesa(
    core::Contesto& ctx, core::Selezione<core::RecIvaSospesa> sel, const std::string& dalla, bool fornitori,
    const std::function<bool(const std::string& chiave, const core::RecIvaSospesa& rec)>& per_voce);

using core::voce_della_registrazione;

using core::valore_cifre;
// The invoice number as the lists show it: its value right-aligned in five characters, blanks for 0 or no number.
std::string numero_cinque(const std::string& numero_documento);

}  // namespace vat
