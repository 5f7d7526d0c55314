#pragma once
// Statements of a customer or supplier: the party's journal lines item by item, every item ("Storico") or the open
// ones ("Partite aperte"), on screen as 109-character lines with their keys and in print ("ESTRATTO CONTO") with
// the party's stored year figures. Both take their items from journal::scorri_partite.
#include <optional>
#include <string>
#include <vector>

#include "accounts/voci.h"
#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/store/records/mov_contabile.h"
#include "journal/partite.h"

namespace reports {

inline constexpr int POSIZIONE_LETTURA_ESTRATTO = 1110;  // the party's lines
inline constexpr const char* INTESTAZIONE_ESTRATTO =
    " N.doc.           Data doc.  Descrizione movimento                         Dare         Avere";

// The party named `nome` (index 1, exactly): a customer, supplier or agent; with `sottoconti`, also an ordinary
// sub-account (the print takes them). Nothing for any other kind or a name not in the chart.
std::optional<accounts::VoceTrovata> parte_estratto(core::Contesto& ctx, const std::string& nome, bool sottoconti);

// A statement line, 109 characters: document number (17, cut), document date (10), a blank, description (36,
// cut), debit and credit right-aligned in 14 (blank when 0; a wider amount pushes the line), nine blanks, the key.
std::string riga_estratto(const core::RecMovContabile& r, const std::string& chiave);

// A list entry: a line and its key, or the separator before an item (" ", no key).
struct RigaEstratto {
    std::string testo;
    std::string chiave;
};
// The party's items as the screen lists them. A failed read is reported and leaves `out` empty.
int righe_estratto(core::Contesto& ctx, const std::string& codice, journal::ModoPartite modo,
                   std::vector<RigaEstratto>& out);

// 94 macrons.
std::string regola_estratto();
// The statement of the party `codice` on `vsp`, ended; `oggi` "dd/mm/yyyy". False when a read failed (reported):
// the document is dropped.
bool stampa_estratto(core::Contesto& ctx, core::ControlloStampa& vsp, const std::string& codice,
                     const core::RecPianoConti& voce, journal::ModoPartite modo, const std::string& oggi);

}  // namespace reports
