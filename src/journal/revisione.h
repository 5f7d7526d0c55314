#pragma once
// The journal revision (`AMC`): the list of journal lines between two dates, grouped by posting, and the choice
// of what "&Varia" does with a posting, decided by its first line: a revision form, a direct annulment
// (annullamenti.h) or a refusal.
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/mov_contabile.h"
#include "journal/movimenti.h"  // FILTRO_TUTTE_LE_CAUSALI

namespace journal {

inline constexpr std::size_t RIGHE_ELENCO_MASSIME = 10000;

inline constexpr const char* MSG_NESSUN_ARTICOLO = "Non è stato scelto un articolo";
inline constexpr const char* MSG_EMISSIONE_DOCUMENTI = "La registrazione è stata effettuata con l'emissione documenti";
inline constexpr const char* MSG_ANNO_PRECEDENTE =
    "La registrazione è stata riportata dall'anno precedente: non può essere rivista";
inline constexpr const char* MSG_REVISIONE_NON_DISPONIBILE =
    "La revisione di questa registrazione non è ancora disponibile";

// One line of the list: the text shown and the posting it belongs to; a separator has a blank text and no number.
struct RigaElenco {
    std::string testo;
    std::string numero;
    bool operator==(const RigaElenco&) const = default;
};

// The text of one journal line in the list: "dd/mm", document number (numeric value for "fv", "cv", "if", "co"),
// document date, the description's first 27 characters, the account's description, debit and credit ("0,00",
// blank when 0), and the posting number from column 130. Nothing is cut: a wider value pushes the line.
std::string riga_elenco(const core::RecMovContabile& r, const std::string& descrizione_conto);

// `elenca_registrazioni`: the lines whose registration date lies between `dal` and `al` ("yyyymmdd"), in journal
// order, of type `filtro` (every type with FILTRO_TUTTE_LE_CAUSALI); a separator before each posting. At most
// RIGHE_ELENCO_MASSIME journal lines. A failed read ends the list.
std::vector<RigaElenco> elenca_registrazioni(core::Contesto& ctx, const std::string& dal, const std::string& al,
                                             const std::string& filtro);

enum class TipoAnnullamento {
    IncassoIvaDifferita,
    PagamentoIvaDifferita,
    ChiusuraEconomici,
    ChiusuraPatrimoniali,
    BilancioApertura,
};

enum class Azione {
    Revisione,          // the revision form `form`, shown modally
    Annullamento,       // the direct annulment `annullamento`
    EmissioneDocumenti, // refused with MSG_EMISSIONE_DOCUMENTI
    AnnoPrecedente,     // a line carried over from the previous year: refused with MSG_ANNO_PRECEDENTE
    Nessuna,            // nothing happens
};

struct Smistamento {
    Azione azione = Azione::Nessuna;
    std::string form;
    std::optional<TipoAnnullamento> annullamento;
    bool operator==(const Smistamento&) const = default;
};

// What "&Varia" does with the posting whose first line is `prima`, in the working year `anno_lavoro`.
Smistamento smista(const core::RecMovContabile& prima, const std::string& anno_lavoro);

// The first line of posting `numero` (journal index 8). STATO_NON_TROVATO when it has none.
int prima_riga(core::Contesto& ctx, const std::string& numero, core::RecMovContabile& out);

}  // namespace journal
