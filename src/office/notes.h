#pragma once
// Notebook and notecards: free rich-text pages in the global file "nn", shared by every company and year;
// their tab captions and colours in the one record "1" of "parnot".
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/store/records/nota.h"
#include "core/store/records/parametri_notes.h"
#include "core/store/store.h"

namespace office {

inline constexpr int SCHEDE_NOTEBOOK = 5;
inline constexpr int PAGINE_SCHEDA_NOTEBOOK = 10;
inline constexpr int SCHEDE_NOTECARDS = 8;
inline constexpr int CARATTERI_PAGINA_NOTEBOOK = 3000;
inline constexpr int CARATTERI_ETICHETTA_NOTES = 9;
inline constexpr int16_t ETICHETTA_BIANCA = 1;
inline constexpr int16_t ETICHETTA_NERA = 2;

// The notecard tab shown last, kept until the program ends.
inline int16_t ultima_scheda_notecards = 0;

// Keys: "1" tab page ("1001" to "1410") and "2" tab "00" ("2000" to "2700").
std::string chiave_notebook(int scheda, int pagina);
std::string chiave_notecard(int scheda);

// The pages the two notebook boxes show at (tab, page of the tab strip, 0 to 10); nothing where a box shows
// no page. The divider's left page is the previous tab's page 10: shown, never written from there.
struct PagineAperte {
    std::optional<std::string> sinistra;
    std::optional<std::string> destra;
};
PagineAperte pagine_lette(int scheda, int pagina);
// Where an edit of each box is written at (tab, page); nothing where an edit is stored nowhere.
PagineAperte pagine_scritte(int scheda, int pagina);

// The pages of nn. A missing nn is made empty, as the first start makes it; failures to open are reported
// (position 1291), reads and writes never are.
class Notes {
public:
    explicit Notes(core::Contesto& ctx) : ctx_(ctx) {}
    ~Notes();
    int apri();
    void chiudi();
    bool aperto() const { return nn_.aperto(); }
    // The page's rich text; empty when it has none or cannot be read.
    std::string leggi(const std::string& chiave);
    // Writes the page, an empty one too (insert or replace). Returns the status.
    int scrivi(const std::string& chiave, const std::string& testo);

private:
    core::Contesto& ctx_;
    core::File<core::RecNota> nn_;
};

// `apri_parametri_notes` (1310) and `chiudi_parametri_notes` (1313); a missing parnot is made first, with the
// first start's defaults.
int apri_parametri_notes(core::Contesto& ctx, core::File<core::RecParametriNotes>& h);
int chiudi_parametri_notes(core::Contesto& ctx, core::File<core::RecParametriNotes>& h);

// Reads record "1" into `rec` (left as it was when it cannot be read: the caller's buffer); reported at 1312.
int leggi_parametri_notes(core::Contesto& ctx, core::RecParametriNotes& rec);

// One tab's settings as the dialogs edit them.
struct SchedaNotes {
    int32_t colore = 0;
    std::string etichetta;
    int16_t colore_testo = ETICHETTA_NERA;
};

// Saves one group: re-reads "1", keeps the other group (and, for the notecards, the cover) as stored, writes
// every unused slot and reserved field empty, then reads the record back into `letto`. `copertina` counts
// only for the notebook. Failures are reported (1312, 1311). Returns the write's status.
int salva_parametri_notebook(core::Contesto& ctx, const std::array<SchedaNotes, SCHEDE_NOTEBOOK>& schede,
                             int32_t copertina, core::RecParametriNotes& letto);
int salva_parametri_notecards(core::Contesto& ctx, const std::array<SchedaNotes, SCHEDE_NOTECARDS>& schede,
                              core::RecParametriNotes& letto);

// A Windows RGB value (red in the low byte) as 0xRRGGBB and back.
uint32_t rgb_da_windows(int32_t colore);
int32_t windows_da_rgb(uint32_t rgb);

}  // namespace office
