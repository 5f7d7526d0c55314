#pragma once
// Asset cards: for each chosen asset its register data, its whole plan row by row and three totals, drawn as
// fixed-width lines on the print control. One asset, a category and class, or every asset with sheet numbers.
#include <string>
#include <vector>

#include "assets/beni.h"
#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/valuta.h"

namespace assets {

inline constexpr std::size_t LARGHEZZA_SCHEDA = 96;
inline constexpr std::size_t LARGHEZZA_AZIENDA_NUMERATA = 92;       // then the sheet number
inline constexpr std::size_t LARGHEZZA_AZIENDA_NUMERATA_ANNO = 88;  // then year "/" number
inline constexpr const char* MSG_PRIMO_FOGLIO_ZERO = "Il numero di pagina iniziale non può essere zero";
inline constexpr const char* INTESTAZIONE_PIANO_SCHEDA =
    "anno          costo  %ord. -ri+an  %tot.   quota ordin. %ant.   quota antic.   quota totale";

// The macron rule above and below the company.
std::string riga_macron(std::size_t n);
// Left-aligned in n characters: blanks added, a longer text cut to its first n.
std::string testo_colonna(const std::string& testo, std::size_t n);
// Right-aligned in n characters; a longer text (an amount) is kept whole.
std::string a_destra_intero(const std::string& testo, std::size_t n);

// The page set-up of the asset prints: margins, orientation, preview only when asked, then the document
// started in the print font.
void inizia_stampa_beni(core::Contesto& ctx, core::ControlloStampa& vsp, bool anteprima);

// The plan's rows 0 to `numero_rate` summed, and the booked ones: each row's share taken to four decimals first.
struct SommePiano {
    core::Valuta piano;
    core::Valuta ammortizzato;
};
SommePiano somme_piano(const RecBeneAmmortizzabile& rec);

struct TotaliScheda {
    core::Valuta piano;
    core::Valuta ammortizzato;
    core::Valuta residuo;  // under 0,006 past the cent cut down, from 0,006 up raised to the next cent
};
TotaliScheda totali_scheda(const RecBeneAmmortizzabile& rec);

// The company line with its sheet number: the name in 92 characters then the number with a leading blank, or,
// with the year, the name in 88 characters then year "/" number. A longer name is cut so the number stays.
std::string riga_azienda_numerata(const std::string& ragione_sociale, int numero, const std::string& anno);

struct OpzioniScheda {
    bool intestazione_completa = true;  // address, town and VAT number under the company
    bool note_rate = false;             // a line for each plan row's note
};
// The card's lines; `riga_azienda` is the company line as the run makes it.
std::vector<std::string> righe_scheda(const core::Contesto& ctx, const RecBeneAmmortizzabile& rec,
                                      const std::string& riga_azienda, const OpzioniScheda& opzioni);

enum class GiroSchede { Singolo, CategoriaClasse, Tutti };

struct RichiestaSchede {
    GiroSchede giro = GiroSchede::Singolo;
    std::string descrizione;  // the single asset
    std::string categoria;    // filters of the category/class run; empty passes everything
    std::string classe;
    OpzioniScheda opzioni;
    bool numerazione = false;  // sheet numbers (all-assets run only; the zero check holds for every run)
    bool con_anno = false;     // the number as working year "/" number
    int primo_foglio = 1;
    bool anteprima = false;
};

enum class EsitoSchede {
    PrimoFoglioZero,  // beeped and told; nothing started
    Vuoto,            // single run without a description: nothing at all
    NonTrovato,       // single run, unknown description: beeped, no document
    Stampate,         // the document is ended (sent to the printer unless previewing)
    Fallite,          // the asset file could not be read (reported): no document, nothing printed
};

// A run on `vsp`. Cards of several assets start each on a page of their own.
EsitoSchede stampa_schede(core::Contesto& ctx, core::ControlloStampa& vsp, const RichiestaSchede& r);

}  // namespace assets
