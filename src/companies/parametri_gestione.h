#pragma once
// The parameters form without its screen: what each control shows for a parameter record and `rr`, and the
// record, print settings and network setting its OK makes of what the controls hold.
#include <cstdint>
#include <string>

#include "core/contesto.h"
#include "core/store/records/parametri.h"
#include "core/valuta.h"

namespace companies {

// One value per control of the form. Option groups hold the chosen option's value, NESSUNA when none is chosen;
// number fields hold their text as typed, so that the save can refuse what is not a number.
struct ValoriParges {
    static constexpr int NESSUNA = -1;

    // Ambiente
    int32_t colore_sfondo = 0;  // Label22
    int stile_sfondo = NESSUNA;  // Option5, Option6, Option19, Option20: 0-3
    bool immagine_principale = false;  // Check21
    bool toolbar = false;              // Check1
    bool pannello = false;             // Check11
    bool agenda = false;               // Check12
    bool completamento = false;        // Check4A
    bool pagamento_alternativo = false;  // Check80
    int notes = NESSUNA;                 // Option3, Option4: 1, 2
    std::string max_descrizioni;         // text100
    std::string giorni_backup;           // text800
    // Stampante
    std::string carattere;  // List3, empty when nothing is selected
    std::string dimensione;  // text50
    std::string righe;       // text51
    std::string zoom;        // Combo5
    std::string margine_sinistro;  // Text801
    std::string margine_alto;      // Text802
    int orientamento = NESSUNA;    // Option10, Option11: 0, 1
    // Contabile
    core::Valuta importo_minimo_iva;  // Text1
    bool costo_iva_indetraibile = false;  // Check28
    // Rete
    bool rete = false;           // Option2 (else Option1)
    std::string cartella_rete;   // Label29
    // Excel
    bool usa_excel = false;      // Check25
    std::string percorso_excel;  // Label32
    // Immagine
    bool immagine_acquisti = false;  // Check17
    bool immagine_vendite = false;   // Check18
    bool immagine_conferma = false;  // Check19
    int formato_immagine = NESSUNA;  // Option7, Option8, Option9: 1-3
    std::string cartella_immagini;   // Text700

    bool operator==(const ValoriParges&) const = default;
};

// The controls for a record and the first field of `rr`. A stored toolbar 2 (as designed) shows the box
// ticked; values outside a group leave its options unchosen and the image boxes off.
ValoriParges valori_da_parametri(const core::RecParametri& p, const std::string& voce_rr);

// Number fields of the form, named for the messages.
enum class CampoParges { Nessuno, MaxDescrizioni, GiorniBackup, Dimensione, Righe, MargineSinistro, MargineAlto };

// The record OK writes: `letto` (the record as read) with the form's fields replaced, the unused ones cleared
// and the zero substitutions made (no font "Courier New", size 10, lines 65, search lines 2, backup days 1).
// Turns off `v.immagine_conferma` when neither image box is ticked, as the form does. A number field that is
// not a whole number from 0 to 32767 (a decimal is rounded) stops with that field; `rec` is then unchanged.
CampoParges parametri_da_valori(ValoriParges& v, const core::RecParametri& letto, core::RecParametri& rec);

// `registrazione_immagine` for the three image boxes (0 when no row of the table has them).
int16_t codice_immagine(bool acquisti, bool vendite, bool conferma);

// The server folder chosen for network use as `rr` keeps it: absolute, without "." and "..", ending in "/";
// empty when nothing was chosen.
std::string normalizza_cartella_rete(const std::string& cartella);
// Whether a folder holds the company list of a data directory. The current data directory is looked at through
// the program's own store; nothing is created.
bool cartella_con_aziende(core::Contesto& ctx, const std::string& cartella);

// Whether a path names an existing regular file that may be run.
bool programma_eseguibile(const std::string& percorso);

// The print settings of the shared state from the parameter record in the read buffer.
void aggiorna_impostazioni_stampa(core::Contesto& ctx);

enum class EsitoParges {
    Salvati,
    CampoNonValido,     // a number field: `campo` says which
    PercorsoRete,       // network use without a folder that holds the company list
    ProgrammaExcel,     // the spreadsheet program is not an executable file
    ParametriIlleggibili,  // the record could not be read: nothing written
    ScritturaFallita,      // the record could not be written
    RrNonScritto,          // the record was written, `rr` was not
};
struct RisultatoParges {
    EsitoParges esito = EsitoParges::Salvati;
    CampoParges campo = CampoParges::Nessuno;
};

// OK of the form: checks what the controls hold, reads the record again, writes it with the controls' values,
// reads it back into the read buffer, refreshes the print settings and rewrites `rr` at `percorso_rr` ("mono",
// or the normalised server folder). Every refusal shows its message; nothing is written before the checks pass.
RisultatoParges salva_parges(core::Contesto& ctx, ValoriParges& v, const std::string& percorso_rr);

}  // namespace companies
