#pragma once
// The menu bar, the tool bar and what each of their entries opens: one table, read by the main window and by
// the dispatcher.
#include <string>
#include <vector>

#include "core/store/records/parametri.h"

namespace shell {

struct VoceMenu {
    enum Tipo { Comando, Separatore, Sottomenu } tipo = Comando;
    std::string chiave;       // command: its key; opener: the key of the sub-menu
    std::string didascalia;
};

struct Menu {
    std::string chiave;
    std::string didascalia;  // empty for a sub-menu; "&" marks the letter that opens it with Alt
    bool sottomenu = false;
    std::vector<VoceMenu> voci;
};

// The menus in building order: each top menu, then right after it the sub-menus it opens.
const std::vector<Menu>& barra_menu();

enum class Guardia { Nessuna, Lunga, SceltaAzienda, NuovaAzienda };
enum class Mostra { NonModale, Modale };

struct AzioneMenu {
    std::string chiave;
    std::string form;  // "" when a parameter chooses it (v2, v6)
    Mostra mostra = Mostra::NonModale;
    Guardia guardia = Guardia::Nessuna;
    bool richiede_azienda = true;  // refused before a company is chosen
};

// Entry of a menu key, nullptr for a key that is not in the table.
const AzioneMenu* azione_menu(const std::string& chiave);
const std::vector<AzioneMenu>& azioni_menu();

// The form an entry opens, given the parameters ("v2" and "v6" choose by parameter); empty when it opens
// nothing (a notes kind other than "", "1" or "2").
std::string form_della_voce(const AzioneMenu& azione, const core::RecParametri& parametri);

// Refusal text of the open-windows guard.
std::string testo_rifiuto(Guardia guardia);
inline constexpr const char* TESTO_FINESTRE_APERTE =
    "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta";
inline constexpr const char* TESTO_NESSUNA_AZIENDA =
    "Nessuna azienda selezionata. Scegliere prima l'azienda con \"Scelta azienda\" del menu Azienda.";

// Tool-bar buttons, left to right.
struct PulsanteBarra {
    int indice;
    std::string suggerimento;
    std::string chiave;  // the menu key whose action it runs, or "esci", "disponi", "calcolatrice", "backup"
    std::string icona;   // freedesktop icon name matching the tooltip
};
const std::vector<PulsanteBarra>& barra_strumenti();

// Status-bar layout for a main window `larghezza` twips wide: x of the separators and left of the labels.
struct DisposizioneBarraStato {
    int linea1, linea2, linea3, linea4, linea5, linea6;
    int label2, label3, label4;
};
DisposizioneBarraStato disposizione_barra_stato(double larghezza);

}  // namespace shell
