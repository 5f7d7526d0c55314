#pragma once
// The collections and payments of a paid document, as its removals and revisions name them. While such a posting
// stands no part of the document is removed or written again open: the VAT a giro moved would stay in the journal,
// counted by no settlement, and a due date or item reopened would be paid twice. The posting is annulled first
// ("Prima nota" > "Revisione"). An item dated without a giro moved nothing.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/iva_sospesa.h"
#include "journal/pagamenti.h"

namespace vat {

// What the refusal names: the item's VAT ("L'Iva sospesa di " + cosa) and what to do once the postings are
// annulled ("poi " + dopo); a revision's names instead, in `conserva`, what it may not change for the items to stay
// as the postings moved them.
struct OggettoVociPagate {
    const char* cosa;
    const char* dopo;
    const char* conserva = nullptr;
};
inline constexpr OggettoVociPagate DOCUMENTO_PAGATO{"questo documento", "rivederlo o eliminarlo"};
inline constexpr OggettoVociPagate FATTURA_INCASSATA{"questa fattura", "rivederla o eliminarla"};
inline constexpr OggettoVociPagate NOTA_INCASSATA{"questa nota di credito", "rivederla o eliminarla"};
inline constexpr OggettoVociPagate VOCE_PAGATA{"questo documento", "annullarne la voce"};
inline constexpr const char* CONSERVA_VENDITA = "sezione, numero e data del documento, cliente, totale e importi";
inline constexpr OggettoVociPagate FATTURA_INCASSATA_RIVISTA{"questa fattura", nullptr, CONSERVA_VENDITA};
inline constexpr OggettoVociPagate NOTA_INCASSATA_RIVISTA{"questa nota di credito", nullptr, CONSERVA_VENDITA};
inline constexpr OggettoVociPagate DOCUMENTO_PAGATO_RIVISTO{
    "questo documento", nullptr, "sezione, protocollo, numero e data del documento, fornitore, totale e importi"};
inline constexpr OggettoVociPagate REGISTRAZIONE_INCASSATA{"questa fattura", "annullarne le righe di registro"};
inline constexpr OggettoVociPagate REGISTRAZIONE_PAGATA{"questo documento", "annullarne le righe di registro"};

// What pays a document and by which postings: the one answer, `journal::pagamenti_documento`.
using VociGirate = journal::Pagamenti;

// The refusal naming `g`'s postings, empty when there are none.
std::string rifiuto_voci_girate(const VociGirate& g, const OggettoVociPagate& oggetto);

// What the revision and the removal of a paid or collected document know of its payments: the postings that paid
// some due date or item of it, in its year or the next (`girate`), which a revision leaves as they are and a removal
// waits for; whether some item is dated with none holding it (`senza_giro`), which a revision writes again open; and
// the removal's refusal naming those postings (`rifiuto`), empty when none stands.
struct VociDatate {
    VociGirate girate;
    bool senza_giro = false;
    std::string rifiuto;
};
// Reads it of document `d`, which `oggetto` names. A failed read gives its status in `stato`, unreported.
VociDatate voci_datate(core::Contesto& ctx, const journal::DocumentoPagabile& d, const OggettoVociPagate& oggetto,
                       int& stato);

// Why items `voci` (of purchases: `fornitori`, all of one document) can be neither removed nor written again: the
// postings that paid their document, in its year or the next, each named by its date, number and party, to be
// annulled first. Empty when none stands. Read on the store as it stands, inside the caller's unit of work too
// (from the company's record of what paid each document); a failed read gives its status in `stato`, unreported. The postings' journal
// numbers of the working year, in number order, go to `registrazioni` when given.
std::string rifiuto_voci_pagate(core::Contesto& ctx, bool fornitori,
                                const std::vector<core::RecIvaSospesa>& voci,
                                const OggettoVociPagate& oggetto, int& stato,
                                std::vector<std::string>* registrazioni = nullptr);

}  // namespace vat
