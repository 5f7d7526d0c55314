#pragma once
// The working files of the communication: "SPG" (taxpayer data and excluded codes, 29 lines) and "SP1"-"SP6"
// (one per list) of the company and working year, in the data directory, Windows-1252 with CR LF. Saved as a set
// (written aside, renamed once all are written) and read back only when every file is whole.
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "communication/elenchi.h"
#include "communication/file_spesometro.h"
#include "core/contesto.h"

namespace communication {

inline constexpr int RIGHE_GENERALE = 29;
inline constexpr const char* MSG_SOVRASCRIVERE = "Esistono già dei dati salvati, sovrascrivere ?";
inline constexpr const char* MSG_OPERAZIONE_EFFETTUATA = "Operazione effettuata";
inline constexpr const char* MSG_NESSUN_SALVATAGGIO = "Non esistono dati salvati";
inline constexpr const char* MSG_CONFERMA_APRI =
    "I dati salvati saranno caricati al posto di quelli eventualmente già visualizzati. Confermare l'operazione ?";

// What "SPG" keeps: the taxpayer fields and the selected positions of the combos (-1 for none).
struct Generale {
    Contribuente contribuente;     // anno, sesso and impegno are not taken from here
    int sesso = 0;                 // Combo500
    int impegno = -1;              // combo2
    std::array<int, 12> esclusi{};  // Combo1A(1)-(12)
};

// "<data directory><prefix><year><company>.dat"; the prefix is "SPG" or "SP1"-"SP6".
std::string percorso_lavoro(const core::Contesto& ctx, const std::string& prefisso);
// "SP1" for the first list, ... "SP6" for the last.
std::string prefisso_elenco(TipoElenco t);

std::vector<std::string> righe_generale(const Generale& g);
// Nothing when the lines are not 29 or a position is not a whole number.
std::optional<Generale> generale_da_righe(const std::vector<std::string>& righe);
// Nothing when the lines are not whole rows (N + 2 lines a row on the resident lists, the hidden key first; N + 1
// on the others).
std::optional<std::vector<Riga>> elenco_da_righe(TipoElenco t, std::vector<std::string> righe);

// `command52` "Salva": the question when a set exists, then the seven files. Shows every message; true when the
// set was written.
bool salva_lavoro(core::Contesto& ctx, const Generale& g, const Elenchi& elenchi);

struct Lavoro {
    Generale generale;
    std::array<std::vector<Riga>, NUMERO_ELENCHI> righe;
    std::vector<std::string> mancanti;  // list files not found: their lists are emptied
};
// `command51` "Apri" up to the form: the existence test, the question, then every file read and checked before
// anything is handed back. Shows the messages of a refusal; nothing when the form must not change.
std::optional<Lavoro> apri_lavoro(core::Contesto& ctx);
// The message naming the missing list files, shown after the form took the rest.
std::string testo_mancanti(const std::vector<std::string>& mancanti);

}  // namespace communication
