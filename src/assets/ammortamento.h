#pragma once
// The yearly booking of depreciation and its annulment: the booked flag of a year's plan rows set, or cleared,
// on every asset matching a category and a class. Nothing else of the record changes and nothing is posted.
#include <string>
#include <vector>

#include "assets/beni.h"
#include "core/contesto.h"
#include "core/valuta.h"

namespace assets {

inline constexpr const char* DOMANDA_AMMORTAMENTO =
    "Viene effettuato l'ammortamento dei beni per l'anno indicato. Confermare l'operazione?";
inline constexpr const char* DOMANDA_ANNULLAMENTO_AMMORTAMENTO =
    "Viene effettuato l'annullamento dell'ammortamento registrato dei beni per l'anno indicato. Confermare "
    "l'operazione?";
inline constexpr const char* DOMANDA_RICONFERMA = "Riconfermare l'operazione?";
inline constexpr const char* TITOLO_ANNULLAMENTO_AMMORTAMENTO = "Attenzione";

// A plan year, not a working year: plans reach back and forward beyond the years the program opens.
inline constexpr int ANNO_RATA_MINIMO = 1940;
inline constexpr int ANNO_RATA_MASSIMO = 2100;

inline constexpr int POSIZIONE_AMMORTAMENTO = 1155;

// Width of the label of a list or summary line; the amount follows, right-aligned in LARGHEZZA_IMPORTO_RIGA.
inline constexpr std::size_t LARGHEZZA_ETICHETTA_RIGA = 31;
inline constexpr std::size_t LARGHEZZA_IMPORTO_RIGA = 14;

enum class TipoAmmortamento {
    Registrazione,  // rows of the year not booked yet get the flag
    Annullamento,   // booked rows of the year lose it
};

// The year field of the booking and summary forms.
enum class EsitoAnno {
    Vuoto,     // nothing typed: the click does nothing
    Fuori,     // not a year of 1940-2100: beep, focus on the field
    Valido,
};
EsitoAnno controlla_anno_rata(const std::string& testo, int& anno);
// The same, beeping at a year out of range.
EsitoAnno leggi_anno_rata(core::Contesto& ctx, const std::string& testo, int& anno);

// The label padded to 31 characters (a longer one keeps its first 31), then the amount "###,###,##0.00"
// right-aligned in 14; an amount wider than that makes the line longer, it is never cut.
std::string riga_importo(const std::string& etichetta, core::Valuta importo);

// Category and class filters: empty passes everything, otherwise the whole text compared upper-cased
// (accented letters too), blanks included.
bool filtro_uguale(const std::string& filtro, const std::string& valore);

struct FiltroAmmortamento {
    int anno = 0;
    std::string categoria;
    std::string classe;
};

// One plan row a run would change.
struct RigaAmmortamento {
    std::string chiave;
    int slot = 0;
    std::string descrizione;
    core::Valuta quota_totale;
};

// The slots of `rec` a run of `tipo` changes: none for a disposed asset or one outside the filters; otherwise
// each slot 0 to `numero_rate` of the year whose flag is 0 (booking) or 1 (annulment).
std::vector<int> slot_da_cambiare(const RecBeneAmmortizzabile& rec, TipoAmmortamento tipo,
                                  const FiltroAmmortamento& filtro);

// "&Visualizza": the rows a run would change, assets in description order, rows in slot order. A failed read
// ends the scan silently with what was gathered.
std::vector<RigaAmmortamento> elenca_ammortamento(core::Contesto& ctx, TipoAmmortamento tipo,
                                                  const FiltroAmmortamento& filtro);

// The run, in one unit of work: every asset is read and rewritten inside it, so every flag of the year changes
// or none does. A failure is reported once the unit has rolled back (operation 4, archive 34, position 1155).
// Returns the status; STATO_OK also when there was nothing to change.
int esegui_ammortamento(core::Contesto& ctx, TipoAmmortamento tipo, const FiltroAmmortamento& filtro);

// What a click on "&Registra" of the booking forms comes to, for the form's focus and closing.
enum class EsitoAmmortamento {
    Ignorata,       // empty year
    AnnoNonValido,  // beeped; the year field takes the focus
    NonConfermata,  // the form stays open
    Eseguita,       // the form closes
    Fallita,        // reported; the form closes all the same
};
// The year check, the questions of `tipo`, then the run.
EsitoAmmortamento registra_ammortamento(core::Contesto& ctx, TipoAmmortamento tipo, const std::string& anno,
                                        const std::string& categoria, const std::string& classe);

}  // namespace assets
