#pragma once
// Address labels: the names list, the label texts, the layout of labels on sheets (one table per sheet on the
// print control) and the ".eti" layout files.
#include <array>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/store/records/piano_conti.h"

namespace contacts {

inline constexpr double TWIP_PER_MILLIMETRO = 56.7;
inline constexpr int MAX_ETICHETTE = 20000;
inline constexpr std::size_t DIMENSIONE_MASSIMA_ETI = 64 * 1024;
inline constexpr int RIGHE_ETI = 20;

inline constexpr const char* MSG_ALTEZZA_FOGLIO = "Non è stata inserita l'altezza del foglio personalizzato";
inline constexpr const char* MSG_COLONNE = "Non è stato inserito il numero di colonne";
inline constexpr const char* MSG_RIGHE = "Non è stato inserito il numero di righe";
inline constexpr const char* MSG_TROPPE_ETICHETTE = "Il numero di etichette supera il massimo di 20000";
inline constexpr const char* MSG_ETI_ILLEGGIBILE = "Il file non è un file di etichette leggibile:\r";  // & file
inline constexpr const char* MSG_ETI_NON_SCRITTO = "Impossibile scrivere il file:\r";             // & file

enum class FormatoFoglio { A4 = 1, Pollici11 = 2, Pollici12 = 3, Personalizzato = 4 };

inline constexpr std::array<const char*, 9> ALLINEAMENTI{
    "in alto a sinistra",  "in alto e centrato",  "in alto a destra",    "in basso a sinistra", "in basso e centrato",
    "in basso a destra",   "centrato a sinistra", "centrato",            "centrato a destra"};

// The settings of the labels window. Lengths in tenths of a millimetre (the fields hold one decimal).
struct ImpostazioniEtichette {
    FormatoFoglio foglio = FormatoFoglio::A4;
    int altezza_foglio = 0;  // whole millimetres, only for FormatoFoglio::Personalizzato
    int colonne = 0;
    int righe = 0;
    int larghezza = 0;
    int altezza = 0;
    int margine_sinistro = 0;
    int margine_superiore = 0;
    core::StileCarattere carattere;  // "Courier New" 10
    int allineamento = 6;
    std::array<std::string, 5> testo;
    bool operator==(const ImpostazioniEtichette&) const = default;
};

// Limits of the fields, also applied to what a layout file holds.
inline constexpr int MAX_ALTEZZA_FOGLIO = 999;
inline constexpr int MAX_COLONNE_RIGHE = 99;
inline constexpr int MAX_DIMENSIONE = 9999;  // 999,9 mm
inline constexpr int MAX_MARGINE = 999;      // 99,9 mm
inline constexpr double MAX_PUNTI_CARATTERE = 400;
inline constexpr std::size_t MAX_TESTO = 30;
inline constexpr std::size_t MAX_NOME_CARATTERE = 64;

// Sheet height in twips; 0 for a custom height of 0.
double altezza_foglio_twips(const ImpostazioniEtichette& e);

// The first failing check of "&Stampa", or nullptr (the count is checked by the caller: 0 does nothing).
const char* controlla_impostazioni(const ImpostazioniEtichette& e);

// ---- Names and label texts ----

// `descrizione` and `indirizzo` each filled to 31, `citta`, 50 blanks, the 5-digit code. Nothing is cut:
// the line always ends with the code.
std::string riga_nominativo(const core::RecPianoConti& voce, const std::string& codice);
std::string codice_di_riga(const std::string& riga);  // its last five characters
// Every entry of the kind in name order; none when the chart could not be read (reported).
std::vector<std::string> elenca_nominativi(core::Contesto& ctx, accounts::TipoParte tipo);

// Lines joined by "\r": name, second name line when not empty, address, "cap citta provincia".
std::string testo_etichetta(const core::RecPianoConti& voce);
std::string testo_manuale(const ImpostazioniEtichette& e);
// `copie` texts for each selected line in order; a line whose entry is not found gives none, and a chart that
// could not be read none at all (reported).
std::vector<std::string> prepara_etichette(core::Contesto& ctx, const std::vector<std::string>& righe_scelte,
                                           int copie);

// ---- Printing ----

// The print surface: font, page height, margins (right and bottom 0), then the start of the document.
void imposta_superficie(core::ControlloStampa& vsp, const ImpostazioniEtichette& e);
// Labels filled row by row on tables of colonne x righe, one per sheet, a new page between sheets; the
// document is ended (and so, out of preview mode, printed). Nothing is drawn for no label.
void stampa_etichette(core::ControlloStampa& vsp, const ImpostazioniEtichette& e,
                      const std::vector<std::string>& testi);
// The preview: one sheet whose every label holds the manual text. The document is ended.
void mostra_anteprima(core::ControlloStampa& vsp, const ImpostazioniEtichette& e);

// ---- Layout files ----

// The 20 lines, each ending in CR LF.
std::string testo_eti(const ImpostazioniEtichette& e);
bool scrivi_eti(const std::string& file, const ImpostazioniEtichette& e);
enum class EsitoLettura { Letto, Illeggibile };
// Applies the file's first 20 lines to `e`; a value that does not read or is out of its field's range leaves
// its field as it was. A file that cannot be opened, is over DIMENSIONE_MASSIMA_ETI or is not text is
// Illeggibile and changes nothing.
EsitoLettura leggi_eti(const std::string& file, ImpostazioniEtichette& e);
void applica_eti(const std::string& contenuto, ImpostazioniEtichette& e);

// A number as the layout file and the font label write it: a blank (or "-"), then the digits; "," decimals.
std::string testo_numero(double v);
// A length in tenths of a millimetre as the fields show it: "70,0".
std::string mm_da_decimi(int decimi);
// A field's text ("70,5", "70.5", "70") in tenths; -1 when it is not such a number.
int decimi_da_mm(const std::string& testo);

}  // namespace contacts
