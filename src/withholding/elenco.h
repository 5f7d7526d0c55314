#pragma once
// Reading the withholding-tax entries of "ra": the one reader in date order that the view, the annulment, the
// summary and the certificates share; the view's rows with their total; the annulment's lines and the deletion.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/ritenuta.h"
#include "core/store/store.h"
#include "core/valuta.h"

namespace withholding {

// Which entries a reading takes; an empty member does not restrict.
struct FiltroRitenute {
    std::string dal;               // "yyyymmdd": from that date on
    std::string al;                // "yyyymmdd": up to that date included
    std::string anno;              // the entries whose date begins with these four digits
    std::string codice_fornitore;  // one payee's entries
    // Date order; a reading whose order does not matter takes the entries by number, with no sorting.
    bool per_numero = false;
};

// Hands every entry that passes `filtro` to `voce`, in date order (index 1; entries of one date in key order) or by
// number,
// reading only the fields `campi` names (all of them when it names none). A failed read is reported and its
// status returned: it never passes for the end of the file. `ra` must be open.
int leggi_ritenute(core::Contesto& ctx, core::File<core::RecRitenuta>& ra, const FiltroRitenute& filtro,
                   core::Selezione<core::RecRitenuta> campi,
                   const std::function<void(const std::string& chiave, const core::RecRitenuta&)>& voce);

// ---- VISRA ----

inline constexpr int COLONNE_VISUALIZZAZIONE = 8;

struct ColonnaVisualizzazione {
    const char* intestazione;
    int allineamento;  // 0 left, 1 right, 2 right as the amounts are
    int larghezza;
};
const std::array<ColonnaVisualizzazione, COLONNE_VISUALIZZAZIONE>& colonne_visualizzazione();

struct Visualizzazione {
    std::vector<std::array<std::string, COLONNE_VISUALIZZAZIONE>> righe;
    core::Valuta totale;  // of the withheld amounts shown
};

// `carica_registrazioni_ritenute`: the entries dated from `dal` to `al` ("yyyymmdd", compared as text), each with
// its payee's name (blank when the payee is no longer in the chart). Nothing when a read failed (reported).
std::optional<Visualizzazione> registrazioni_ritenute(core::Contesto& ctx, const std::string& dal,
                                                      const std::string& al);

// ---- ANNRA ----

// The list's heading, over the columns of its lines.
inline constexpr const char* INTESTAZIONE_ANNULLAMENTO = " Data       Fornitore                          Ritenuta ";
inline constexpr const char* DOMANDA_ANNULLAMENTO = "Cancellare la registrazione selezionata?";

struct RigaAnnullamento {
    std::string testo;   // date, payee, withheld amount, entry number
    std::string chiave;  // the entry's number
};

// One line: date, a blank, the name padded to 30, the withheld amount right-aligned in 13 (a wider one pushes the
// rest right), 30 blanks, the entry number.
std::string riga_annullamento(const std::string& data_registrazione, const std::string& nome, core::Valuta ritenuta,
                              const std::string& chiave);

// `carica_elenco_annullamento`: every entry from `dal` ("yyyymmdd") on, in date order. Nothing when a read failed
// (reported).
std::optional<std::vector<RigaAnnullamento>> elenco_annullamento(core::Contesto& ctx, const std::string& dal);

enum class EsitoAnnullamento {
    Cancellata,
    NonTrovata,  // another PC deleted it meanwhile: nothing happens
    Fallita,     // reported
};

// Deletes the entry `chiave`, in a unit of work of its own. The counter "mra" is left as it is.
EsitoAnnullamento annulla_ritenuta(core::Contesto& ctx, const std::string& chiave);

}  // namespace withholding
