#pragma once
// The deferred-VAT items a collection or payment with VAT giro released: its lines on 00025 (a collection) or
// 00026 (a payment), each matched to the item it dated. A settlement counts such VAT by its items, not by the
// posting, so the journal's books and the annulment ask the settlement through them.
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/nomi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/store.h"
#include "core/valuta.h"

namespace journal {

inline constexpr const char* CONTO_IVA_ESIGIBILITA_DIFFERITA = "00025";
inline constexpr const char* CONTO_IVA_DETRAIBILITA_DIFFERITA = "00026";

// A VAT line of such a posting, as the item it released holds it, and the item's key in its file (`voce`) where
// the line carries it (empty on lines written before it was kept there).
struct RigaIva {
    std::string data_incasso, numero_documento, data_documento, registro, numero_protocollo, voce;
    core::Valuta imposta;
};

// Whether the posting of line `r` is a collection with VAT giro (true) or such a payment (false); none for any
// other posting.
std::optional<bool> incasso_differito(const core::RecMovContabile& r);
// Line `r` of a collection (`incasso`) or payment as the item it released holds it; none for its other lines.
std::optional<RigaIva> riga_iva(bool incasso, const core::RecMovContabile& r);
// Whether `item` (as read from its file, its key in `chiave_archivio`) is the one `riga` dated: a line that
// carries the item's key is that item's alone. A sales item holds the register's five-digit number, compared with
// the line's last five characters; a purchase item the supplier's number as typed, compared whole, and its
// protocol, which tells two suppliers' documents of one number and date apart (a line that carries none matches
// any). A line without the key matches every item of its day, document and amount: two instalments of one
// document released on one day by such lines are told apart by none of them, and the first item is taken.
bool corrisponde(const core::RecIvaSospesa& item, const RigaIva& riga, bool vendite);

using core::documento_della_voce;

// The items postings released, each book's items read once (read again by a new object: one per unit of work).
class VociRilasciate {
public:
    explicit VociRilasciate(core::Contesto& ctx) : ctx_(ctx) {}
    // The items that the posting of first line `prima` released, each matched once, in its lines' order (with
    // `fornitori` set for a payment's); none for a posting of another kind. The status of a failed read,
    // unreported.
    int della_registrazione(const core::RecMovContabile& prima, std::vector<core::RecIvaSospesa>& out,
                            bool& fornitori);

    // The items of the deferred purchase (`acquisto`) or sale of first line `prima` that were collected or paid.
    // The status of a failed read, unreported.
    int del_documento(const core::RecMovContabile& prima, bool acquisto, std::vector<core::RecIvaSospesa>& out);

private:
    int voci(bool incasso, const std::vector<core::RecIvaSospesa>*& out);
    core::Contesto& ctx_;
    std::optional<core::File<core::RecMovContabile>> mc_;  // opened at the first posting asked about
    std::optional<std::vector<core::RecIvaSospesa>> vendite_, acquisti_;
};

}  // namespace journal
