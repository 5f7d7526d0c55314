#pragma once
// The sheets of a workbook as its readers (xlsx, ods) find them: cells in the workbook's notation put into
// the grid, with the checks both formats share. Every reader stops at the first cell the grid cannot hold,
// with the reason for the message.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "office/foglio.h"

namespace office::lettura {

// A cell as a reader found it. A formula without "=", in the workbook's notation (references to other sheets
// as "Foglio1!A1"); a number format as `formato_grid` gives it, "" for none.
struct CellaLetta {
    enum class Tipo { vuota, testo, numero, formula };
    Tipo tipo = Tipo::vuota;
    int riga = 0, colonna = 0;
    double numero = 0;
    std::string testo;
    std::string formula;
    // The formula parsed already: a formula filled down, its first cell's moved here (`formula` that cell's).
    std::optional<Formula> analizzata;
    std::string formato;
};

// What the cells of a whole workbook read have taken of the sheet's limits (cartella.h). A step that makes
// many cells or characters at once asks first.
class Dotazione {
public:
    // Whether `celle` cells more, keeping `byte` in all, fit in what is left; taken when they do.
    bool prendi(double celle, double byte);
    bool basta(double celle, double byte) const;
    // Whether `celle` cells more may be made by repeating others; counted when they may.
    bool ripeti(double celle);
    // Whether the number format may be kept: one of the first MASSIMO_FORMATI different ones. The workbook
    // is then said to have more (`formati_oltre`).
    bool formato(const std::string& codice);
    bool formati_oltre() const { return formati_oltre_; }

private:
    double celle_ = 0, byte_ = 0, ripetute_ = 0;
    std::unordered_set<std::string> formati_;
    bool formati_oltre_ = false;
};

// Adds `cosa` to what the workbook holds and the sheets do not, once.
void segnala(std::vector<std::string>& non_lette, const std::string& cosa);

// What the sheet keeps of the cell: its text's bytes, its formula's parsed form.
double byte_cella(const CellaLetta& c);

// One sheet being read, taking its cells from the workbook's `dotazione`.
class FoglioLetto {
public:
    FoglioLetto(std::string nome, Dotazione& dotazione) : nome(std::move(nome)), dotazione_(&dotazione) {}

    // False, with the reason, when the grid cannot take the cell. A cell that goes before one put already (a
    // row written right to left) waits, with others, to be put in order: `finisci` puts those still waiting,
    // as if each had been put when read, and must end the sheet.
    bool poni(CellaLetta c, std::string& errore);
    bool unisci(const Area& a, std::string& errore);
    // The cell's hyperlink, put on the cell when the workbook is read whole (`fogli_nominati`), if the cell
    // holds something then; one past what a workbook's writer takes (MASSIMO_COLLEGAMENTI a sheet,
    // MASSIMA_LUNGHEZZA_COLLEGAMENTO) is left out and named.
    void collega(int riga, int colonna, std::string destinazione);
    void metti_collegamenti();
    bool finisci(std::string& errore);
    // A cell whose value the reader cannot read: left empty, counted and, the first one, named
    // (`valori_illeggibili`).
    void illeggibile(int riga, int colonna);
    Dotazione& dotazione() { return *dotazione_; }

    std::string nome;
    FoglioCalcolo foglio;
    // An xlsx workbook of the 1904 date system: its serials of dates count from 1 January 1904.
    bool date_1904 = false;
    // What the sheet held that it does not keep, as `Cartella::non_lette` names it.
    std::vector<std::string> non_lette;

private:
    bool metti(CellaLetta c, std::string& errore);

    Dotazione* dotazione_;
    struct Collegamento {
        int riga, colonna;
        std::string destinazione;
    };
    std::vector<Collegamento> collegamenti_;
    std::pair<int, int> ultima_{0, 0};  // the last cell put as read, in order
    std::vector<CellaLetta> in_attesa_;
    std::size_t illeggibili_ = 0;
    std::pair<int, int> prima_illeggibile_{0, 0};

    friend std::string valori_illeggibili(const std::vector<FoglioLetto>& letti);
};

// The cells of the workbook whose values could not be read, as `Cartella::non_lette` names them: how many, and
// the first one; "" for none.
std::string valori_illeggibili(const std::vector<FoglioLetto>& letti);

// A number format in the workbook's notation as the grid keeps it; "" when the grid cannot show it (the cell
// then shows its value in general notation).
std::string formato_grid(const std::string& codice);

// What the bookkeeper can do about a formula the sheet cannot compute, in the program that made the file.
inline constexpr const char* FORMULA_COL_VALORE =
    "nel programma che ha creato il file, sostituire la formula con il suo valore (Copia, poi Incolla "
    "speciale dei soli valori)";
inline constexpr const char* SALVARE_E_RIAPRIRE = ", salvare e aprire di nuovo il file";

// The first reference of the formula to another sheet or file ("Dati!A1", "'Conto economico'!B2:B9"), "" when
// it reads only its own sheet.
std::string riferimento_esterno(const std::string& formula);
// The formula without the name of `foglio` before its own cells ("Fatture!B3", "'Conto economico'!B2", as
// another program writes a reference made by clicking), which the sheet's formulas do not take; case aside, as
// those programs compare sheets' names.
std::string senza_proprio_foglio(const std::string& formula, const std::string& foglio);

// The sheets under their names, in order: a name the grid refuses, or one taken by an earlier sheet, becomes
// "FoglioN" (N its place). Each sheet shows its first cell; when every sheet is hidden, the first is shown.
std::vector<FoglioCalcolo> fogli_nominati(std::vector<FoglioLetto>& letti);

}  // namespace office::lettura
