#pragma once
// The formula language of the sheet: A1 references (with "$"), ranges, + - * / ^, unary minus, comparisons,
// parentheses, "." decimals, texts in double quotes, and SUM, ABS, ROUND, MIN, MAX, AVERAGE, IF (any case).
// A formula is parsed once into a tree; the tree prints back in one canonical text (names in upper case, no
// leading "=", no blanks) and is evaluated against a function that gives the value of a cell.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace office {

// A formula the language does not accept (syntax, an unknown function, a reference to another sheet or file).
class ErroreFormula : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* ERRORE_VALORE = "#VALUE!";
inline constexpr const char* ERRORE_RIFERIMENTO = "#REF!";
inline constexpr const char* ERRORE_DIVISIONE = "#DIV/0!";

struct Valore {
    enum class Tipo { vuoto, numero, testo, errore };
    Tipo tipo = Tipo::vuoto;
    double numero = 0;
    std::string testo;  // a text, or the error's code ("#VALUE!")

    static Valore di_numero(double n) { return {Tipo::numero, n, {}}; }
    static Valore di_testo(std::string t) { return {Tipo::testo, 0, std::move(t)}; }
    static Valore di_errore(const char* codice) { return {Tipo::errore, 0, codice}; }
    bool errore() const { return tipo == Tipo::errore; }
};

// Rows and columns from 1. `valido` false: the cell was deleted ("#REF!").
struct Riferimento {
    int riga = 1;
    int colonna = 1;
    bool riga_assoluta = false;
    bool colonna_assoluta = false;
    bool valido = true;
};

// The largest sheet the language addresses (the workbook format's own limits).
inline constexpr int MASSIMO_RIGHE = 1048576;
inline constexpr int MASSIMO_COLONNE = 16384;

std::string lettere_colonna(int colonna);             // 1 -> "A", 28 -> "AB"
std::string nome_cella(int riga, int colonna);        // "B5"
// "B5" or "$B$5" -> row and column; false when the text is not a cell name within the limits.
bool leggi_nome_cella(const std::string& testo, int& riga, int& colonna);

struct Nodo;

// What a formula reads: one cell's value, and the cells of a range that hold something, row by row (a range
// costs the cells it holds, not its size).
class LettoreCelle {
public:
    virtual ~LettoreCelle() = default;
    virtual Valore cella(int riga, int colonna) const = 0;
    // Calls `visita` on the value of each stored cell within rows [r1, r2] and columns [c1, c2], row by row and
    // left to right within a row, until it returns false. Cells never written may be left out.
    virtual void area(int r1, int c1, int r2, int c2, const std::function<bool(const Valore&)>& visita) const = 0;
};

// How an insertion or deletion moves the cells behind it: the cells of rows [riga_da, riga_a] x columns
// [colonna_da, colonna_a] (a band of whole rows or columns for modes 3 and 4) and the cells beyond them in the
// direction of the move.
struct Spostamento {
    bool righe = true;   // true: cells move along the rows (down or up); false: along the columns
    bool inserisci = true;
    int da = 1, a = 1;   // the rows (or columns) inserted or deleted
    int limite_da = 1, limite_a = MASSIMO_COLONNE;  // the columns (or rows) that move
};

// Where a row (a column, for a move along the columns) of the moving cells goes. Gives false, the coordinate
// unchanged, when it is deleted or pushed past the sheet's last row or column.
bool sposta_coordinata(int& lungo, const Spostamento& s);

class Formula {
public:
    Formula();
    ~Formula();
    Formula(Formula&&) noexcept;
    Formula& operator=(Formula&&) noexcept;
    Formula(const Formula&);
    Formula& operator=(const Formula&);

    // Parses a formula with or without the leading "="; throws ErroreFormula. Chains of operators of one
    // precedence are kept flat, of any length; nesting (parentheses, arguments, signs, the precedence levels)
    // is refused past a fixed depth, so nothing that walks a formula recurses with its length.
    static Formula analizza(const std::string& testo);

    std::string testo() const;  // canonical
    // Every cell the formula reads (ranges expanded lazily by the caller through `aree`).
    struct Area {
        Riferimento inizio, fine;
    };
    std::vector<Area> aree() const;

    Valore calcola(const LettoreCelle& leggi) const;

    // Moves the references as the cells move; a reference into deleted cells, or pushed past the sheet's last
    // row or column, becomes "#REF!" (a range whose far end is pushed off ends at the last row or column).
    void sposta(const Spostamento& s);
    // The formula as copied `righe` rows down and `colonne` columns right: relative references move, "$" ones
    // stay; one moved off the sheet becomes "#REF!".
    void trasla(int righe, int colonne);
    // Every reference, and every end of a range, in column `da` (with or without "$") to column `a`, the row
    // kept: the previous year's column of a custom balance sheet computes as its period's column. Texts stay.
    void sposta_colonna(int da, int a);

private:
    std::unique_ptr<Nodo> radice_;
};

}  // namespace office
