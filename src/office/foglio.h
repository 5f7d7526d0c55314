#pragma once
// The sheet: the grid behind the spreadsheet window and the reports' exports. Cells hold a text, a number or
// a formula with its computed value, and a format (number format, font, fill, borders, alignment). Formulas
// are computed again, in dependency order, the first time a value is read after a change.
// Rows and columns count from 1. An operation the sheet refuses throws (std::invalid_argument, or
// ErroreFormula for a formula) and changes nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/print/foglio_export.h"
#include "office/formula.h"

namespace office {

using core::Area;

// Line styles of the workbook format: 0 none, 1 thin, 2 medium, 4 dotted, 6 double. -1 in a call: unchanged.
struct Bordi {
    int sinistro = 0, destro = 0, superiore = 0, inferiore = 0;
    int32_t colore_sinistro = 0, colore_destro = 0, colore_superiore = 0, colore_inferiore = 0;
    bool operator==(const Bordi&) const = default;
};

// Colours are Windows RGB values (red in the low byte).
struct Carattere {
    std::string nome;      // empty: the sheet's default font
    double dimensione = 0;  // 0: the default size
    bool grassetto = false, corsivo = false, sottolineato = false, barrato = false;
    int32_t colore = 0;
    bool operator==(const Carattere&) const = default;
};

// Horizontal alignment codes: 0 general (texts left, numbers right), 2 left, 3 centre, 4 right, 7 centred
// across the selected cells.
inline constexpr int ALLINEA_GENERALE = 0, ALLINEA_SINISTRA = 2, ALLINEA_CENTRO = 3, ALLINEA_DESTRA = 4,
                     ALLINEA_CENTRO_CELLE = 7;

// A cell's format. The sheet keeps each different format once and cells refer to it by number: a format set
// on a range of thousands of cells costs a number per cell.
struct FormatoCella {
    std::string formato;  // empty: general
    Carattere carattere;
    bool riempimento = false;
    int32_t colore_sfondo = 0xFFFFFF;
    Bordi bordi;
    int allineamento = ALLINEA_GENERALE;
    bool operator==(const FormatoCella&) const = default;
};

struct FormulaCella {
    Formula formula;
    Valore valore;  // as last computed
};

struct CellaFoglio {
    enum class Tipo : uint8_t { vuota, testo, numero, formula };
    Tipo tipo = Tipo::vuota;
    // The span of a "centred across the cells" alignment, set on its first cell.
    int colonne_centrate = 1;
    uint32_t formato = 0;  // the sheet's format number; 0 the default (no format)
    double numero = 0;
    std::string testo;
    std::unique_ptr<FormulaCella> calcolo;  // set exactly when the cell holds a formula
    // The target of the cell's hyperlink (a URL, or "#Foglio2!A1" a place in the workbook); kept while the
    // value changes, as the workbooks keep it.
    std::unique_ptr<std::string> collegamento;

    bool senza_formato() const { return formato == 0; }
};

// What a workbook's writer takes of hyperlinks: so many a sheet, so many characters a target.
inline constexpr std::size_t MASSIMO_COLLEGAMENTI = 65530;
inline constexpr std::size_t MASSIMA_LUNGHEZZA_COLLEGAMENTO = 2079;

// A sheet protected against changes in the workbook it came from, and written so. `chiave`: the workbook's
// short password hash (four hexadecimal digits), "" without a password.
struct Protezione {
    bool attiva = false;
    std::string chiave;
    bool operator==(const Protezione&) const = default;
};

// A format set on a selection of more cells than this reaches only the cells the sheet keeps: a whole sheet
// holds 17 billion.
inline constexpr double MASSIMO_CELLE_FORMATO = 1'000'000;

// The most cells one paste fills: as many cells as a file of the sheet may hold, so that one paste never makes
// a sheet that "Salva" must refuse.
inline constexpr std::size_t MASSIMO_CELLE_INCOLLA = 1'000'000;
inline constexpr const char* INCOLLA_TROPPO_GRANDE = "Impossibile incollare: il testo supera 1.000.000 di celle";
// Each new merged area is checked against every other one: the bound keeps that quick.
inline constexpr std::size_t MASSIMO_UNIONI = 10000;

inline constexpr double LARGHEZZA_PREDEFINITA = 10;  // characters
inline constexpr double ALTEZZA_PREDEFINITA = 15;    // points
inline constexpr double MASSIMA_DIMENSIONE = 32000;

class FoglioCalcolo : public core::Foglio {
public:
    FoglioCalcolo();

    // core::Foglio
    std::string nome() const override { return nome_; }
    int ultima_riga() const override;
    int ultima_colonna() const override;
    // The cell's contents as text without its number format: "0" for the number zero, a formula's value.
    std::string testo(int riga, int colonna) const override;
    core::Cella cella(int riga, int colonna) const override;
    void imposta_numero(int riga, int colonna, double valore) override;
    // An empty formula text leaves the cell as it is.
    void imposta_formula(int riga, int colonna, const std::string& formula) override;
    // A formula parsed already (a workbook's formula filled down, moved to each cell): not parsed again.
    void imposta_formula(int riga, int colonna, Formula formula);
    void imposta_cella_attiva(int riga, int colonna) override;
    void imposta_formato_selezione(const std::string& formato) override;
    Area selezione() const override { return selezione_; }
    std::string riferimento_selezione() const override;

    // Cells. Texts and formulas hold UTF-8: other bytes are read as Windows-1252.
    void imposta_testo(int riga, int colonna, const std::string& testo) override;  // also one starting with "="
    // What the user typed: "=..." a formula, a number in Italian notation, else a text; "" empties the cell.
    void imposta_da_utente(int riga, int colonna, const std::string& immesso);
    // The clipboard's text, rows of tab-separated fields, from the given cell on: each field as the user types
    // it, a formula the sheet refuses as a text. An empty field empties a cell that holds something and makes
    // none. A field outside the sheet throws, the fields before it pasted; more than MASSIMO_CELLE_INCOLLA
    // fields that are not empty throw std::length_error (INCOLLA_TROPPO_GRANDE) before anything is pasted.
    void incolla(int riga, int colonna, const std::string& testo);
    // As the cell shows it: the value in its number format.
    std::string testo_mostrato(int riga, int colonna) const;
    // What the user edits and "Copia" copies: "=" and the formula, the number in Italian notation with every
    // digit (so that it reads back the same, here and in other spreadsheets), the text.
    std::string testo_modifica(int riga, int colonna) const;
    std::string formula(int riga, int colonna) const;  // canonical, "" when the cell holds no formula
    Valore valore(int riga, int colonna) const;
    const CellaFoglio* trova(int riga, int colonna) const;
    // The cell's hyperlink target, "" for none. Setting one on a cell that holds nothing makes no link;
    // refused: a target longer than MASSIMA_LUNGHEZZA_COLLEGAMENTO.
    std::string collegamento(int riga, int colonna) const;
    void imposta_collegamento(int riga, int colonna, const std::string& destinazione);
    // The cells the sheet keeps within the area, row by row and left to right, until `visita` returns false:
    // every cell that holds something or has a format is among them, and so may be a few emptied ones. What
    // is far apart costs nothing in between. `visita` must not change the sheet.
    void per_celle(const Area& area, const std::function<bool(int riga, int colonna)>& visita) const;
    void per_celle(const std::function<bool(int riga, int colonna)>& visita) const override {
        per_celle({1, 1, MASSIMO_RIGHE, MASSIMO_COLONNE}, visita);
    }
    // The cell's format, the default one for a cell never formatted.
    const FormatoCella& formato_cella(int riga, int colonna) const;
    // Makes the row's cells at `colonne` (ascending, each once, within the sheet), empty where none is, in one
    // pass over the row: cells then set there in any order find their place without moving the row's others.
    void fai_posto(int riga, const std::vector<int>& colonne);
    void svuota_celle();  // every value and format, and the protection (clear "everything")

    // Selection.
    void seleziona(const Area& area) override;
    void imposta_carattere(const Area& area, const std::string& nome, double dimensione, bool grassetto) override;
    void imposta_bordo_superiore(const Area& area) override;
    std::pair<int, int> cella_attiva() const { return attiva_; }

    // Formats of the selected cells; of a selection beyond MASSIMO_CELLE_FORMATO, only of those kept.
    std::string formato_selezione() const;  // the first selected cell's
    void imposta_bordi_selezione(int sinistro, int destro, int superiore, int inferiore, int32_t colore_sinistro,
                                 int32_t colore_destro, int32_t colore_superiore, int32_t colore_inferiore);
    void imposta_carattere_selezione(const Carattere& c);
    void imposta_riempimento_selezione(int32_t colore);
    void imposta_allineamento_selezione(int orizzontale);
    std::string carattere_predefinito() const { return carattere_predefinito_; }
    double dimensione_predefinita() const { return dimensione_predefinita_; }
    void imposta_carattere_predefinito(const std::string& nome, double dimensione);

    // Sizes, in the sheet's units (column widths in characters, row heights in points). Refused: 0 or less.
    double larghezza_colonna(int colonna) const override;
    double altezza_riga(int riga) const;
    void imposta_larghezze(int prima, int ultima, double larghezza);
    void imposta_altezze(int prima, int ultima, double altezza);
    // Each column of the range as wide as the longest shown text of the given rows.
    void adatta_colonne(const Area& area) override;

    // Insert or delete at the selection: 1 cells moving right (left), 2 cells moving down (up), 3 whole
    // rows, 4 whole columns. The references behind move with the cells.
    void inserisci_celle(int modo);
    void elimina_celle(int modo);

    // Sorts the range. By rows: the rows are reordered on the column `chiave` (a column of the range, or
    // counted from the range's first column when it lies left of it); by columns the same with rows. A
    // positive key sorts ascending, a negative one descending; empty cells stay last.
    void ordina(const Area& area, bool per_righe, int chiave);

    // Merged cells: an area shown as its first cell. Refused: a single cell, an area outside the sheet or
    // overlapping one already merged, more than MASSIMO_UNIONI areas. Insertions and deletions move an area
    // with its cells; one that loses a corner, or that a moving band cuts through, is no longer merged.
    void unisci(const Area& area);
    std::vector<Area> celle_unite() const override { return unite_; }

    // Sheet and print settings.
    void imposta_nome(const std::string& nome);  // refused when empty or not a valid sheet name
    std::string titolo() const { return titolo_; }
    void imposta_titolo(const std::string& titolo) { titolo_ = titolo; }
    // Hidden in the workbook it came from, and written so.
    bool nascosto() const override { return nascosto_; }
    void imposta_nascosto(bool nascosto) { nascosto_ = nascosto; }
    std::optional<std::string> protezione() const override {
        return protezione_.attiva ? std::optional<std::string>(protezione_.chiave) : std::nullopt;
    }
    const Protezione& protetto() const { return protezione_; }
    void imposta_protezione(const Protezione& p) { protezione_ = p; }
    // Called after every change (values, formats, sizes, selection, name): the window refreshes its view.
    std::function<void()> al_cambio;

    std::string intestazione = "&A";
    std::string pie_pagina = "Pag. &P";
    bool orizzontale = false;
    bool griglia_stampa = true;

private:
    // A row's cells in column order, only those that exist.
    using RigaCelle = std::vector<std::pair<int, CellaFoglio>>;

    CellaFoglio* cerca(int riga, int colonna);
    const CellaFoglio* cerca(int riga, int colonna) const;
    template <class F>
    void per_memorizzate(const Area& area, F visita) const;
    CellaFoglio& cella_scrivibile(int riga, int colonna);
    std::string mostrato(const CellaFoglio& c) const;
    uint32_t numero_formato(const FormatoCella& f);
    void controlla(int riga, int colonna) const;
    void cambiato() {
        da_calcolare_ = true;
        notifica();
    }
    void notifica() const {
        if (al_cambio) al_cambio();
    }
    void ricalcola() const;
    void sposta(const Spostamento& s);
    template <class F, class G>
    void per_selezione(F formato, G cella);
    template <class F>
    void per_selezione(F formato) {
        per_selezione(formato, [](CellaFoglio&, int) {});
    }

    std::map<int, RigaCelle> righe_;
    std::vector<FormatoCella> formati_{FormatoCella{}};  // [0] the default
    // Each format's number by the format: a sheet of many formats finds one at once.
    struct ChiaveFormato {
        std::size_t operator()(const FormatoCella& f) const;
    };
    std::unordered_map<FormatoCella, uint32_t, ChiaveFormato> numeri_formato_{{FormatoCella{}, 0}};
    bool formule_ = false;  // false: no cell holds a formula
    std::map<int, double> larghezze_, altezze_;
    std::vector<Area> unite_;
    std::string nome_ = "Foglio1";
    std::string titolo_ = "Foglio1";
    bool nascosto_ = false;
    Protezione protezione_;
    std::string carattere_predefinito_ = "arial";
    double dimensione_predefinita_ = 10;
    Area selezione_;
    std::pair<int, int> attiva_{1, 1};
    mutable bool da_calcolare_ = false;
};

// The value as the cell's "contents without format" show it: general notation, Italian decimals.
std::string testo_valore(const Valore& v);

}  // namespace office
