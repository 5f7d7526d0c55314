#pragma once
// Workbook files of the sheet: xlsx workbooks written through core's writer (every sheet, formulas with their
// computed values, number formats, merged cells) and read back, .ods workbooks read (Calc's own), and CSV.
// Reading never touches the sheets unless the whole file was read: a damaged file, one over the limits, or a
// formula the sheet cannot compute (another sheet or file, an unknown function) leaves them as they were.
#include <cstddef>
#include <string>
#include <vector>

#include "office/foglio.h"

namespace office {

// What a workbook read may make, for the whole workbook, each counted before it is made: the cells, and what
// their texts and formulas keep (a text its bytes, a formula its parsed form: `byte_formula`). The readers take
// no more than the members unpacked, MASSIMO_BYTE_SCOMPATTATI, hold, so that a small file never becomes a
// large sheet by what it repeats or names again.
inline constexpr std::size_t MASSIMO_CELLE_LETTE = 1000000;
inline constexpr std::size_t MASSIMO_BYTE_CELLE = 64u * 1024 * 1024;
inline constexpr std::size_t MASSIMO_BYTE_SCOMPATTATI = 50u * 1024 * 1024;
// With what the bookkeeper can do: the sheet cannot grow, the file can be split.
inline constexpr const char* FILE_TROPPO_GRANDE =
    "il file supera i limiti del foglio (1.000.000 di celle, 64 MB di testi e formule, 50 MB): "
    "dividerne i dati in più file, ciascuno entro questi limiti, e aprirli uno alla volta";
// A file within the limits that the memory left cannot hold, with what the bookkeeper can do.
inline constexpr const char* MEMORIA_INSUFFICIENTE =
    "il file è troppo grande per la memoria disponibile: dividerne i dati in più file e aprirli uno alla volta";
// A file gone or unreadable since it was chosen (another PC moved it, a network folder dropped).
inline constexpr const char* FILE_ILLEGGIBILE =
    "impossibile leggere il file: controllare che esista ancora e che si possa leggere, e aprirlo di nuovo";
inline constexpr std::size_t MASSIMO_FOGLI = 256;
inline constexpr const char* TROPPI_FOGLI =
    "il file ha più di 256 fogli, più di quanti il foglio ne apra: dividerne i fogli in più file, ciascuno di non più "
    "di 256, e aprirli uno alla volta";
// Of the cells, those an .ods file makes by repeating a cell or a row ("the next 1000 rows alike").
inline constexpr std::size_t MASSIMO_CELLE_RIPETUTE = 100000;
// What the sheet keeps of a formula of that many characters, parsed: some 30 to 100 bytes a character.
constexpr double byte_formula(std::size_t caratteri) { return 64.0 * (static_cast<double>(caratteri) + 4); }

enum class TipoFile { xlsx, csv };

// Names a workbook gives to ranges or formulas, which the sheets do not keep: named at "Apri".
inline constexpr const char* NOMI_DEFINITI = "nomi definiti";
// What else a workbook holds that the sheets do not keep, as "Apri" names it.
inline constexpr const char* GRAFICI = "grafici";
inline constexpr const char* IMMAGINI = "immagini";
inline constexpr const char* FILTRI = "filtri";
inline constexpr const char* CONVALIDE = "elenchi e regole di convalida dei dati";
inline constexpr const char* FORMATI_CONDIZIONALI = "formattazioni condizionali";
// A protection's password the writer cannot write back: the sheet is saved protected without it.
inline constexpr const char* PASSWORD_PROTEZIONE = "password di protezione dei fogli";
// Links a workbook's writer cannot write (past MASSIMO_COLLEGAMENTI a sheet, or too long): left out.
inline constexpr const char* COLLEGAMENTI_OLTRE = "collegamenti ipertestuali oltre i limiti (65.530 a foglio, 2.079 caratteri)";

// The most different number formats a workbook read keeps, as many as the other programs do: the cells of
// the formats beyond show their values in general notation, and the opening says so.
inline constexpr std::size_t MASSIMO_FORMATI = 64000;
inline constexpr const char* FORMATI_OLTRE =
    "più di 64.000 formati numerici diversi (le celle dei formati oltre i primi 64.000 mostrano i valori senza "
    "formato: ridurre i formati nel programma che ha creato il file)";

struct EsitoLettura {
    bool riuscita = false;
    std::string errore;  // why it was refused, for the message
};

// A workbook read: its sheets in order, and what the file held that the sheets cannot (GRAFICI, IMMAGINI,
// "tabelle pivot", "commenti", FILTRI, CONVALIDE...), which a save over the file would lose.
struct Cartella {
    std::vector<FoglioCalcolo> fogli;
    std::vector<std::string> non_lette;
};

// Reads by content: a zip is an xlsx or ods workbook, anything else CSV (".csv" and ".txt" names only); an
// .xls file (or any other kind) is refused with its name and what to do.
EsitoLettura leggi_cartella(const std::string& file, Cartella& cartella);
// The first sheet of the workbook.
EsitoLettura leggi_cartella(const std::string& file, FoglioCalcolo& foglio);
EsitoLettura leggi_xlsx(const std::string& file, FoglioCalcolo& foglio);

bool scrivi_cartella(const FoglioCalcolo& foglio, const std::string& file, TipoFile tipo);
// The sheet takes a file read whole; the window's link to it stays.
void sostituisci_foglio(FoglioCalcolo& foglio, FoglioCalcolo& nuovo);
// Every sheet, in order, as xlsx; CSV holds one sheet and refuses more. `avanzamento` hears how much of an
// xlsx workbook is written.
bool scrivi_cartella(const std::vector<const FoglioCalcolo*>& fogli, const std::string& file, TipoFile tipo,
                     const core::Avanzamento& avanzamento = {});

}  // namespace office

#include "office/csv.h"  // the CSV reader and writer, which the callers of the workbook files reach from here
