#pragma once
// The collection or payment that moved a deferred item's VAT: the journal posting whose line on 00025 (a
// sale's item) or 00026 (a purchase's), dated the item's collection or payment, names the item's document and
// its VAT. While that posting stands the item is neither removed nor written again open: the VAT the posting
// moved would stay in the journal, counted by no settlement, and a new payment would move it twice. The
// posting is annulled first ("Prima nota" > "Revisione"), which reopens the item. An item dated without a
// giro moved nothing.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/iva_sospesa.h"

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
inline constexpr OggettoVociPagate VOCE_PAGATA{"questa voce", "annullarla"};
inline constexpr const char* CONSERVA_VENDITA = "sezione, numero e data del documento, cliente, totale e importi";
inline constexpr OggettoVociPagate FATTURA_INCASSATA_RIVISTA{"questa fattura", nullptr, CONSERVA_VENDITA};
inline constexpr OggettoVociPagate NOTA_INCASSATA_RIVISTA{"questa nota di credito", nullptr, CONSERVA_VENDITA};
inline constexpr OggettoVociPagate DOCUMENTO_PAGATO_RIVISTO{
    "questo documento", nullptr, "sezione, protocollo, numero e data del documento, fornitore, totale e importi"};
inline constexpr OggettoVociPagate REGISTRAZIONE_INCASSATA{"questa fattura", "annullarne le righe di registro"};

// Which of items `voci` a collection or payment with the giro moved (`girata`, by position), the postings'
// journal numbers in number order, and their names ("dall'incasso n. 5 del 28/01/2024 (Rossi)", joined by
// " e "). Read on the store as it stands; a failed read gives its status in `stato`, unreported.
struct VociGirate {
    std::vector<bool> girata;
    std::vector<std::string> registrazioni;
    std::string nomi;
};
VociGirate voci_girate(core::Contesto& ctx, bool fornitori, const std::vector<core::RecIvaSospesa>& voci,
                       int& stato);

// The refusal naming `g`'s postings, empty when there are none.
std::string rifiuto_voci_girate(const VociGirate& g, const OggettoVociPagate& oggetto);

// What the revision and the removal of a paid or collected document know of its dated items: the postings that
// hold some (`girate`), which a revision leaves as they are and a removal waits for; whether some item is dated
// with none holding it (`senza_giro`), which a revision writes again open; and the removal's refusal naming those
// postings (`rifiuto`), empty when none holds any.
struct VociDatate {
    VociGirate girate;
    bool senza_giro = false;
    std::string rifiuto;
};
// Reads it of items `datate`, the document's with a collection or payment date, for a document `oggetto` names.
// A failed read gives its status in `stato`, unreported.
VociDatate voci_datate(core::Contesto& ctx, bool fornitori, const std::vector<core::RecIvaSospesa>& datate,
                       const OggettoVociPagate& oggetto, int& stato);

// Why items `voci` (of purchases: `fornitori`) can be neither removed nor written again: the collections or
// payments posted in the journal that moved their VAT, each named by its date, number and party, to be
// annulled first. Empty when no posting holds any of them (open items, or dated without a giro). Read on the
// store as it stands, inside the caller's unit of work too; a failed read gives its status in `stato`,
// unreported. The postings' journal numbers, in number order, go to `registrazioni` when given.
std::string rifiuto_voci_pagate(core::Contesto& ctx, bool fornitori,
                                const std::vector<core::RecIvaSospesa>& voci,
                                const OggettoVociPagate& oggetto, int& stato,
                                std::vector<std::string>* registrazioni = nullptr);

}  // namespace vat
