#pragma once
// Spreadsheet export of reports and the sheet commands "Aggiorna dati" and "Somma automatica".
// Reports fill the sheet of the spreadsheet window `Foglio`; with the parameter `usa_excel` at 1 the filled
// sheet is written as an Excel workbook (libxlsxwriter) and opened in the external spreadsheet program.
// The window, its grid and the program launcher are interfaces: core/forms and subsystem 23 supply the real
// ones, tests recording ones.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Contesto;

// A range of cells, rows and columns counted from 1.
struct Area {
    int prima_riga = 1;
    int prima_colonna = 1;
    int ultima_riga = 1;
    int ultima_colonna = 1;
    bool operator==(const Area&) const = default;
};

// What the workbook writer reads of one cell.
struct Cella {
    enum class Tipo { vuota, testo, numero, formula };
    Tipo tipo = Tipo::vuota;
    std::string testo;             // a text cell; a formula whose value is a text: that value
    double numero = 0;             // a number cell; a formula's computed number
    std::string formula;           // a formula cell, in the grid's notation, with or without the leading "="
    bool risultato_testo = false;  // the formula's value is `testo`, not `numero`
    std::string formato;  // number format in the grid's notation ("#.##0,00"); empty or "general": none
    bool grassetto = false;
    std::string carattere;  // font name; empty: the sheet's default
    double dimensione = 0;  // font size in points; 0: the sheet's default
    bool bordo_superiore = false;
    std::string collegamento;  // hyperlink target: a URL, or "#Foglio2!A1" a place in the workbook; "" none
};

// The grid of the spreadsheet window. Rows and columns from 1. An operation the grid cannot carry out
// throws (std::exception).
class Foglio {
public:
    virtual ~Foglio() = default;
    virtual std::string nome() const = 0;  // name of the sheet
    // The used extent: every cell that holds something lies within these.
    virtual int ultima_riga() const = 0;
    virtual int ultima_colonna() const = 0;
    virtual std::string testo(int riga, int colonna) const = 0;  // as the cell shows it
    virtual Cella cella(int riga, int colonna) const = 0;
    virtual void imposta_numero(int riga, int colonna, double valore) = 0;
    virtual void imposta_formula(int riga, int colonna, const std::string& formula) = 0;
    virtual void imposta_cella_attiva(int riga, int colonna) = 0;  // the cell also becomes the selection
    virtual void imposta_formato_selezione(const std::string& formato) = 0;
    virtual Area selezione() const = 0;                     // the first range of the selection
    virtual std::string riferimento_selezione() const = 0;  // that range as a reference, "B2:B9"
    virtual void imposta_testo(int riga, int colonna, const std::string& testo) = 0;  // always a text
    virtual void seleziona(const Area& area) = 0;
    // Font of every cell of the range: name, size in points, bold (not italic, underlined or struck out).
    virtual void imposta_carattere(const Area& area, const std::string& nome, double dimensione, bool grassetto) = 0;
    // A line on the top edge of every cell of the range; the other edges stay as they are.
    virtual void imposta_bordo_superiore(const Area& area) = 0;
    // Each column of the range as wide as the longest shown text of the range's rows.
    virtual void adatta_colonne(const Area& area) = 0;
    // In characters; 0 when the column keeps the sheet's default.
    virtual double larghezza_colonna(int colonna) const = 0;
    // Each cell that may hold something, row by row and left to right, until `visita` returns false: every
    // cell of the used extent unless the grid knows which ones it keeps.
    virtual void per_celle(const std::function<bool(int riga, int colonna)>& visita) const;
    // The merged areas, each shown as its first cell; none unless the grid merges cells.
    virtual std::vector<Area> celle_unite() const { return {}; }
    // A sheet the workbook keeps out of sight: written hidden, unless every sheet is.
    virtual bool nascosto() const { return false; }
    // A sheet protected against changes: the workbook's short password hash (four hexadecimal digits, "" for
    // none); nothing when the sheet is not protected.
    virtual std::optional<std::string> protezione() const { return std::nullopt; }
};

// "A" for 1, "AB" for 28.
std::string lettere_colonna(int colonna);
// "D4:D9"; a range of one cell still as "D4:D4".
std::string riferimento_area(const Area& area);

// The one spreadsheet window `Foglio`, created with a fresh sheet at its first use after it was unloaded.
class FinestraFoglio {
public:
    virtual ~FinestraFoglio() = default;
    virtual bool visibile() const = 0;
    virtual void scarica() = 0;            // unload: the sheet is discarded
    virtual void nascondi() = 0;           // minimised and hidden, then one pass of the event loop
    virtual void ripristina() = 0;         // normal window state, visible
    virtual std::string nome() const = 0;  // the sheet-name field `Text1`
    virtual Foglio& foglio() = 0;
};

// Where exports find the spreadsheet window: the office forms install the real one at start-up. Nothing when
// none is installed.
using FornitoreFinestraFoglio = std::function<FinestraFoglio*(Contesto& ctx)>;
void imposta_finestra_foglio(FornitoreFinestraFoglio fornitore);
FinestraFoglio* finestra_foglio(Contesto& ctx);

// Starts an external program with its arguments, without a shell and without waiting for it.
class Avviatore {
public:
    virtual ~Avviatore() = default;
    virtual bool avvia(const std::string& programma, const std::vector<std::string>& argomenti) = 0;
};

// The real launcher: posix_spawn in a session of its own; the child is reaped in the background.
class AvviatoreSistema : public Avviatore {
public:
    bool avvia(const std::string& programma, const std::vector<std::string>& argomenti) override;
};

inline constexpr const char* CARTELLA_TEMP = "Temp/";
inline constexpr const char* ESTENSIONE_FOGLIO = ".xlsx";
inline constexpr const char* NOME_FILE_ESPORTAZIONE = "Foglio1";

// cartella_dati & "Temp/Foglio1.xlsx": the workbook that every export writes.
std::string file_esportazione(const Contesto& ctx);
// The file name (without folder) under which `salva_foglio_xls` saves a sheet: the name field trimmed, every
// blank turned into "_", any character that is not a letter (Latin, accented ones included), a digit, "_",
// "-" or "." turned into "_", so that the file stays in "Temp".
std::string nome_file_foglio(const std::string& nome_campo);

// The most characters a workbook's cell holds, the escapes of the format not counted.
inline constexpr std::size_t MASSIMO_TESTO_CELLA = 32767;
bool entro_il_limite(std::string_view testo);

// Writes the sheet as an Excel workbook, replacing the file. Texts are written as texts, numbers as numbers,
// formulas with their computed values; every text reads back as it was. False when the file could not be
// written (it is then left as it was), a text longer than MASSIMO_TESTO_CELLA among the reasons.
bool scrivi_cartella_xlsx(const Foglio& foglio, const std::string& file);
// The same with several sheets, in order, each under its own name (names must differ), with merged areas,
// hidden and protected sheets (the first one shown is the active one) and the cells' hyperlinks (a URL the
// library refuses is left out). `avanzamento`, when given, hears how much is written, from 0 to 1, now and then.
using Avanzamento = std::function<void(double frazione)>;
bool scrivi_cartella_xlsx(const std::vector<const Foglio*>& fogli, const std::string& file,
                          const Avanzamento& avanzamento = {});
// Rewrites the XML of sheet `numero` (from 1) of a workbook `scrivi_cartella_xlsx` wrote, for what the workbook
// library cannot write: `riscrivi` gets the XML and makes the new one, false when it cannot. False when nothing
// changed.
bool riscrivi_foglio_xlsx(const std::string& file, std::size_t numero,
                          const std::function<bool(const std::string& xml, std::string& nuovo)>& riscrivi);
// A text read from a workbook with the format's escapes of characters XML cannot hold undone ("_x000D_" a
// carriage return, "_x005F_" a "_"). The writer escapes whatever this would undo, so texts read back as
// written.
std::string testo_da_xlsx(const std::string& testo);
// A number format in the grid's notation ("." thousands, "," decimals) in the workbook's (the other way
// round).
std::string formato_numero_xlsx(const std::string& formato);

// Export protocol of a report: `inizia_esportazione` unloads a visible window (a fresh sheet) and, with
// `usa_excel` at 1, hides it; the report fills the sheet it returns; `concludi_esportazione` then exports it
// with `usa_excel` at 1 and otherwise leaves it on screen. When the user keeps a changed sheet (No to the
// window's question), nothing is returned: the report stops, writing nothing over that sheet.
Foglio* inizia_esportazione(const Contesto& ctx, FinestraFoglio& finestra);
void concludi_esportazione(const Contesto& ctx, FinestraFoglio& finestra, Avviatore& avviatore);

// Writes the sheet to `file_esportazione`, opens it with `percorso_excel` and unloads the window. On any
// failure the window is shown again instead, without a message. True when the program was started.
bool esporta_foglio_excel(const Contesto& ctx, FinestraFoglio& finestra, Avviatore& avviatore);
// The window's "Excel" button: saves the sheet as cartella_dati & "Temp/" & name & ".xlsx" and opens it with
// `percorso_excel`; the window stays. A sheet that could not be written is not opened: what to show the
// bookkeeper (the cell too long, or the file) is returned; "" when written, the program started or not.
std::string salva_foglio_xls(const Contesto& ctx, FinestraFoglio& finestra, Avviatore& avviatore);

// "Aggiorna dati": every non-empty cell that names an account (by description) gets the account's final
// balance in the cell to its right. `saldo_conto` gives the balance of the account found by that description,
// nothing when there is none.
using CercaSaldoConto = std::function<std::optional<double>(const std::string& descrizione)>;
void inserisci_saldi_foglio(const Contesto& ctx, Foglio& foglio, const CercaSaldoConto& saldo_conto);
// "Somma automatica": the sum of the selected row (to its right) or column (below it); a single cell, or a
// failure of the grid, beeps; a block of several rows and columns is left alone.
void somma_automatica_foglio(Contesto& ctx, Foglio& foglio);

}  // namespace core
