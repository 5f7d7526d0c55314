#pragma once
// The company's asset file "ba": opened for one user action and closed before it returns, never kept open.
// Look-ups by description go through index 1, which ignores letter case and trailing blanks; lists show the
// description as stored.
#include <cstdint>
#include <string>

#include "core/contesto.h"
#include "core/store/records/bene_ammortizzabile.h"
#include "core/store/store.h"

namespace assets {

using core::RecBeneAmmortizzabile;
using FileBeni = core::File<RecBeneAmmortizzabile>;
using IndiceBeni = core::IndiceBeneAmmortizzabile;

inline constexpr const char* CHIAVE_CONTATORE_BA = "ba";
// Keys are five digits.
inline constexpr int32_t NUMERO_BENE_MASSIMO = 99999;
// A taken key moves the counter on by this much (the counter of an older year can point at used numbers).
inline constexpr int32_t SALTO_CHIAVE_OCCUPATA = 200;
// An insert refused because the description is already registered.
inline constexpr int STATO_BENE_PRESENTE = -2;

// Report positions of the registration's save.
inline constexpr int POSIZIONE_LETTURA_CONTATORE_BA = 1150;
inline constexpr int POSIZIONE_SCRITTURA_CONTATORE_BA = 1151;
inline constexpr int POSIZIONE_INSERIMENTO_BENE = 1152;

inline constexpr const char* MSG_BENE_DISMESSO = "Bene già dismesso";

// Opens the asset file; a missing one is created silently, with the counter "ba" at 0 when the year lacks it.
// Failures are reported (operation 2, archive 34).
int apri_beni(core::Contesto& ctx, FileBeni& h);
// Closes it when open; failures are reported (operation 3, archive 34).
int chiudi_beni(core::Contesto& ctx, FileBeni& h);

// "00001" for 1.
std::string chiave_bene(int32_t numero);

// The asset file open for the length of one action.
class ArchivioBeni {
public:
    explicit ArchivioBeni(core::Contesto& ctx);
    ~ArchivioBeni();
    ArchivioBeni(const ArchivioBeni&) = delete;
    ArchivioBeni& operator=(const ArchivioBeni&) = delete;

    int stato() const { return stato_; }  // of the opening
    FileBeni& file() { return h_; }

    // Find by description: trimmed, then compared as index 1 folds it. Unreported. On a miss the position stays
    // where the description would stand: `successivo` gives the first greater one, `precedente` the last below.
    int cerca(const std::string& descrizione, RecBeneAmmortizzabile& rec);
    // Read by the five-digit key. Unreported.
    int leggi(const std::string& chiave, RecBeneAmmortizzabile& rec);
    // In description order from the position. Unreported.
    int successivo(RecBeneAmmortizzabile& rec);
    int precedente(RecBeneAmmortizzabile& rec);
    // Key of the record last read.
    const std::string& chiave() const { return h_.chiave_record(); }

    // Every asset in description order. Rewriting the record just read (aggiorna on chiave()) lets the scan go
    // on with the next one.
    core::Scorrimento<RecBeneAmmortizzabile> scorri() { return h_.scorri(IndiceBeni::Descrizione); }
    // The same, reading only the fields and assets `sel` asks for.
    core::Scorrimento<RecBeneAmmortizzabile> scorri(const core::Selezione<RecBeneAmmortizzabile>& sel) {
        return h_.scorri(IndiceBeni::Descrizione, sel);
    }

    // Writes `rec` under the next number of the counter "ba", read and raised in the same unit of work as the
    // insert. A number already used moves the counter on by 200 and is tried again, until a free one; a number
    // past 99999 is refused with a message and nothing is written. Failures are reported once the unit is over
    // (counter: archive 4, positions 1150 and 1151; insert: archive 34, position 1152). `chiave` receives the
    // key written.
    // With `descrizione_unica`, an asset of the same description found inside the unit refuses the insert with
    // STATO_BENE_PRESENTE, unreported and nothing written.
    int inserisci(const RecBeneAmmortizzabile& rec, std::string& chiave, bool descrizione_unica = false);
    // Rewrites the asset under its key; a failure is reported (operation 4, archive 34, `posizione`).
    int aggiorna(const std::string& chiave, const RecBeneAmmortizzabile& rec, int posizione);
    // Removes the asset; a failure is reported (operation 6, archive 34, `posizione`).
    int elimina(const std::string& chiave, int posizione);

private:
    core::Contesto& ctx_;
    FileBeni h_;
    int stato_ = core::STATO_OK;
};

// An asset looked up by description for a form that changes it.
enum class EsitoCaricamento {
    NonTrovato,  // beeped
    Dismesso,    // beeped and MSG_BENE_DISMESSO shown
    Caricato,
};
// `rec` and `chiave` are filled only when the asset is loaded.
EsitoCaricamento carica_bene_attivo(core::Contesto& ctx, const std::string& descrizione, RecBeneAmmortizzabile& rec,
                                    std::string& chiave);

}  // namespace assets
