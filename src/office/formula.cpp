/*
 * Turns the text of a sheet formula into a tree of nodes, then prints, evaluates or rewrites that
 * tree. The parser descends one precedence level at a time, from comparisons down to single
 * operands, and throws on text it cannot accept. The evaluator reads cells through the caller's
 * LettoreCelle and passes errors along as values. Formula owns the root and hands it to recursive
 * functions, which rely on the node shapes and argument counts the parser has enforced. Moves edit
 * references in place; one that loses its cell is marked invalid and from then on prints and
 * evaluates as #REF!.
 */
#include "office/formula.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>

#include "core/testo.h"

namespace office {

// The parser never builds a tree deeper than its nesting limit: copying, printing, evaluating and freeing a
// tree recurse once per level.
struct Nodo {
    enum class Tipo { numero, testo, cella, area, errore_rif, unario, catena, funzione, parentesi };
    Tipo tipo = Tipo::numero;
    double numero = 0;
    std::string testo;  // text literal, sign, function name
    // A cell uses a alone, a range both. The ends keep the order in which they were written, so
    // "B5:A1" stays as it is and code that needs the smaller end has to compare them.
    Riferimento a, b;
    std::vector<std::unique_ptr<Nodo>> figli;
    // A chain, left to right: figli[0] operatori[0] figli[1] operatori[1] figli[2] ...
    std::vector<std::string> operatori;

    // Fields are copied one by one because the children are unique pointers; a field added to the
    // node must be added here too, or copied formulas lose it.
    std::unique_ptr<Nodo> copia() const {
        auto n = std::make_unique<Nodo>();
        n->tipo = tipo;
        n->numero = numero;
        n->testo = testo;
        n->a = a;
        n->b = b;
        n->operatori = operatori;
        for (const auto& f : figli) n->figli.push_back(f->copia());
        return n;
    }
};

namespace {

// A name added here also needs a branch in Valutatore::funzione, which would otherwise compute it
// as MAX, and its argument count belongs in the checks of primario.
const char* const FUNZIONI[] = {"SUM", "ABS", "ROUND", "MIN", "MAX", "AVERAGE", "IF"};

bool funzione_nota(const std::string& nome) {
    return std::find(std::begin(FUNZIONI), std::end(FUNZIONI), nome) != std::end(FUNZIONI);
}

std::string maiuscolo(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Without a format, to_chars writes the shortest text that reads back to the same double, so
// printing and parsing again does not change a number. It may choose an exponent, which the parser
// accepts.
std::string numero_testo(double v) {
    char buf[64];
    auto fine = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, fine);
}

// Recursive descent over one cursor, p_, which never goes past the end of the text. Each
// precedence level asks the next tighter one for its operands: confronto, somma, prodotto,
// potenza, unario, primario. The text is held by reference and must outlive the parser.
class Analizzatore {
public:
    explicit Analizzatore(const std::string& s) : s_(s) {}

    std::unique_ptr<Nodo> tutto() {
        salta();
        if (p_ < s_.size() && s_[p_] == '=') ++p_;
        auto n = confronto();
        salta();
        // Parsing stops at the first character that cannot continue the formula, so leftovers such
        // as the second "2" of "1 2" are caught here.
        if (p_ != s_.size()) errore(s_[p_] == ')' ? "parentesi chiusa di troppo" : "testo non previsto");
        return n;
    }

private:
    // The reason, and where the formula stopped making sense; a long formula is quoted by its start, so that
    // the message stays readable.
    [[noreturn]] void errore(const char* perche = "formula errata") const {
        constexpr std::size_t CITATI = 80;
        std::string citata = core::primi_caratteri(s_, CITATI);
        if (citata.size() < s_.size()) citata += "...";
        throw ErroreFormula(std::string(perche) + " (carattere " + std::to_string(std::min(p_, s_.size()) + 1) +
                            " di \"" + citata + "\")");
    }
    void salta() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
    }
    bool prendi(const char* op) {
        // Blanks are skipped even when the operator then does not match; this does no harm, since
        // blanks between tokens carry no meaning.
        salta();
        std::size_t n = std::char_traits<char>::length(op);
        if (s_.compare(p_, n, op) == 0) {
            p_ += n;
            return true;
        }
        return false;
    }
    // Every parsing call that can nest counts one level, and a node's children come from deeper calls: the
    // tree is never deeper than MASSIMA_PROFONDITA, and a depth no sheet formula needs is refused before any
    // recursion can exhaust the stack.
    class Livello {
    public:
        explicit Livello(Analizzatore& a) : a_(a) {
            // When this throws, the destructor does not run and the count stays raised; the
            // exception ends the whole parse, so the count is not used again.
            if (++a_.profondita_ > MASSIMA_PROFONDITA) a_.errore("formula troppo annidata");
        }
        ~Livello() { --a_.profondita_; }
        Livello(const Livello&) = delete;
        Livello& operator=(const Livello&) = delete;

    private:
        Analizzatore& a_;
    };

    // Operands of one precedence joined by its operators, left to right, in one flat node however many.
    std::unique_ptr<Nodo> catena(std::initializer_list<const char*> operatori,
                                 std::unique_ptr<Nodo> (Analizzatore::*operando)()) {
        Livello livello(*this);
        auto x = (this->*operando)();
        std::unique_ptr<Nodo> n;
        for (;;) {
            const char* op = nullptr;
            for (const char* o : operatori) {
                if (prendi(o)) {
                    op = o;
                    break;
                }
            }
            // A lone operand comes back as it is, with no chain node around it: "5" passes through
            // all four operator levels and remains a plain number node.
            if (!op) return n ? std::move(n) : std::move(x);
            if (!n) {
                n = std::make_unique<Nodo>();
                n->tipo = Nodo::Tipo::catena;
                n->figli.push_back(std::move(x));
            }
            n->operatori.emplace_back(op);
            n->figli.push_back((this->*operando)());
        }
    }
    // The two-character operators come first because the first match wins: with "<" ahead of "<=",
    // the "=" of "A1<=2" would be left over and refused as the start of an operand.
    std::unique_ptr<Nodo> confronto() { return catena({"<=", ">=", "<>", "=", "<", ">"}, &Analizzatore::somma); }
    std::unique_ptr<Nodo> somma() { return catena({"+", "-"}, &Analizzatore::prodotto); }
    std::unique_ptr<Nodo> prodotto() { return catena({"*", "/"}, &Analizzatore::potenza); }
    // Powers group left to right and a sign binds tighter than "^": "2^3^2" is 64 and "-2^2" is 4.
    // Since each operand is a signed one, "2^-1" is accepted.
    std::unique_ptr<Nodo> potenza() { return catena({"^"}, &Analizzatore::unario); }
    std::unique_ptr<Nodo> unario() {
        Livello livello(*this);
        if (prendi("-") || prendi("+")) {
            auto n = std::make_unique<Nodo>();
            n->tipo = Nodo::Tipo::unario;
            // The sign just consumed is the character right before the cursor.
            n->testo = s_[p_ - 1];
            n->figli.push_back(unario());
            return n;
        }
        return primario();
    }

    // "$B$5" at the position, or false (the position unchanged).
    bool riferimento(Riferimento& r) {
        std::size_t q = p_;
        auto dollaro = [&] {
            if (q < s_.size() && s_[q] == '$') {
                ++q;
                return true;
            }
            return false;
        };
        r.colonna_assoluta = dollaro();
        std::size_t inizio_lettere = q;
        long colonna = 0;
        // At most four letters are read: the fourth is enough to show that this is no column, and
        // the number stays small.
        while (q < s_.size() && std::isalpha(static_cast<unsigned char>(s_[q])) && q - inizio_lettere < 4) {
            // Letters are digits from 1 to 26 with no zero: "AB" gives 1 * 26 + 2 = 28.
            // lettere_colonna does the reverse.
            colonna = colonna * 26 + (std::toupper(static_cast<unsigned char>(s_[q])) - 'A' + 1);
            ++q;
        }
        if (q == inizio_lettere || q - inizio_lettere > 3) return false;
        r.riga_assoluta = dollaro();
        std::size_t inizio_cifre = q;
        long riga = 0;
        // Eight digits at most keep the row well within a long; a ninth is still an alphanumeric
        // character, so the check below rejects the text.
        while (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q])) && q - inizio_cifre < 8) {
            riga = riga * 10 + (s_[q] - '0');
            ++q;
        }
        if (q == inizio_cifre) return false;
        // One of these characters means the letters and digits belong to something longer, such as
        // "A1B", a function call or a sheet prefix. The caller gets false and no part of the text
        // is consumed.
        if (q < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[q])) || s_[q] == '_' || s_[q] == '(' ||
                              s_[q] == '!' || s_[q] == '.'))
            return false;
        // Here the text has the form of a cell, so it is refused outright and not tried as a
        // function name: "XFE1" is column 16385, one past the last.
        if (riga < 1 || riga > MASSIMO_RIGHE || colonna < 1 || colonna > MASSIMO_COLONNE)
            errore("riferimento fuori dal foglio");
        r.riga = static_cast<int>(riga);
        r.colonna = static_cast<int>(colonna);
        p_ = q;
        return true;
    }

    std::unique_ptr<Nodo> primario() {
        Livello livello(*this);
        salta();
        if (p_ >= s_.size()) errore("formula incompleta");
        auto n = std::make_unique<Nodo>();
        char c = s_[p_];
        if (c == '(') {
            ++p_;
            n->tipo = Nodo::Tipo::parentesi;
            n->figli.push_back(confronto());
            if (!prendi(")")) errore("manca una parentesi chiusa");
            return n;
        }
        if (c == '"') {
            ++p_;
            n->tipo = Nodo::Tipo::testo;
            for (;;) {
                if (p_ >= s_.size()) errore("testo senza virgolette di chiusura");
                if (s_[p_] == '"') {
                    // A doubled quote stands for one quote inside the text, and stampa doubles it
                    // again when printing.
                    if (p_ + 1 < s_.size() && s_[p_ + 1] == '"') {
                        n->testo += '"';
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    return n;
                }
                n->testo += s_[p_++];
            }
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            std::size_t q = p_;
            while (q < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[q])) || s_[q] == '.')) ++q;
            // The "E" counts as an exponent only if a digit follows, with or without a sign;
            // otherwise the number ends before it and the letter is left for the caller to refuse.
            if (q < s_.size() && (s_[q] == 'E' || s_[q] == 'e')) {
                std::size_t e = q + 1;
                if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
                if (e < s_.size() && std::isdigit(static_cast<unsigned char>(s_[e]))) {
                    q = e;
                    while (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q]))) ++q;
                }
            }
            auto [fine, ec] = std::from_chars(s_.data() + p_, s_.data() + q, n->numero);
            // The scan above takes any run of digits and points, so the number must use up all of
            // it: "1.2.3" stops at 1.2 and is refused. A value too large for a double, such as
            // 1E999, is refused as well.
            if (ec != std::errc() || fine != s_.data() + q || !std::isfinite(n->numero)) errore("numero non valido");
            p_ = q;
            n->tipo = Nodo::Tipo::numero;
            return n;
        }
        // Accepted because stampa writes it for a lost reference: a formula damaged by a deletion
        // can still be printed and parsed again.
        if (s_.compare(p_, 5, "#REF!") == 0) {
            p_ += 5;
            n->tipo = Nodo::Tipo::errore_rif;
            return n;
        }
        if (c == '$' || std::isalpha(static_cast<unsigned char>(c))) {
            Riferimento r;
            // A reference is tried before a name. "SUM(" fails there for want of digits, with the
            // cursor unmoved, and is then read again as a function.
            if (riferimento(r)) {
                n->a = r;
                n->tipo = Nodo::Tipo::cella;
                if (prendi(":")) {
                    salta();
                    if (!riferimento(n->b)) errore("area incompleta");
                    n->tipo = Nodo::Tipo::area;
                }
                return n;
            }
            std::size_t q = p_;
            while (q < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[q])) || s_[q] == '_')) ++q;
            n->testo = maiuscolo(s_.substr(p_, q - p_));
            p_ = q;
            if (!funzione_nota(n->testo)) errore("funzione o riferimento sconosciuto");
            if (!prendi("(")) errore("manca la parentesi dopo la funzione");
            n->tipo = Nodo::Tipo::funzione;
            if (prendi(")")) {
                // Only these three give a result with no numbers at all, namely 0.
                if (n->testo != "SUM" && n->testo != "MIN" && n->testo != "MAX") errore("argomenti mancanti");
                return n;
            }
            do {
                n->figli.push_back(confronto());
            } while (prendi(",") || prendi(";"));
            if (!prendi(")")) errore("manca una parentesi chiusa");
            std::size_t k = n->figli.size();
            // The evaluator indexes the arguments without counting them again, so these limits are
            // what keeps its accesses within the vector.
            if ((n->testo == "ABS" && k != 1) || (n->testo == "ROUND" && k != 2) ||
                (n->testo == "IF" && (k < 2 || k > 3)))
                errore("numero di argomenti errato");
            return n;
        }
        errore("carattere non previsto");
    }

    // Six levels a bracket or an argument: about a hundred nested brackets.
    static constexpr int MASSIMA_PROFONDITA = 600;

    const std::string& s_;
    std::size_t p_ = 0;
    int profondita_ = 0;
};

std::string testo_riferimento(const Riferimento& r) {
    if (!r.valido) return ERRORE_RIFERIMENTO;
    return (r.colonna_assoluta ? "$" : "") + lettere_colonna(r.colonna) + (r.riga_assoluta ? "$" : "") +
           std::to_string(r.riga);
}

// Brackets are nodes of their own, so the text needs no precedence rules: they are printed just
// where they were written, and "(1+2)*3" comes back unchanged.
void stampa(const Nodo& n, std::string& s) {
    switch (n.tipo) {
        case Nodo::Tipo::numero: s += numero_testo(n.numero); break;
        case Nodo::Tipo::testo: {
            s += '"';
            for (char c : n.testo) s += c == '"' ? std::string("\"\"") : std::string(1, c);
            s += '"';
            break;
        }
        case Nodo::Tipo::cella: s += testo_riferimento(n.a); break;
        case Nodo::Tipo::area:
            // One lost end turns the whole range into a single "#REF!"; a text like "#REF!:B2"
            // could not be parsed again.
            if (!n.a.valido || !n.b.valido) s += ERRORE_RIFERIMENTO;
            else s += testo_riferimento(n.a) + ":" + testo_riferimento(n.b);
            break;
        case Nodo::Tipo::errore_rif: s += ERRORE_RIFERIMENTO; break;
        case Nodo::Tipo::unario:
            s += n.testo;
            stampa(*n.figli[0], s);
            break;
        case Nodo::Tipo::catena:
            for (std::size_t i = 0; i < n.figli.size(); ++i) {
                if (i) s += n.operatori[i - 1];
                stampa(*n.figli[i], s);
            }
            break;
        case Nodo::Tipo::parentesi:
            s += '(';
            stampa(*n.figli[0], s);
            s += ')';
            break;
        case Nodo::Tipo::funzione:
            s += n.testo + "(";
            for (std::size_t i = 0; i < n.figli.size(); ++i) {
                if (i) s += ',';
                stampa(*n.figli[i], s);
            }
            s += ')';
            break;
    }
}

// A value as a number for arithmetic: empty is 0; a text or an error is an error.
bool come_numero(const Valore& v, double& n, Valore& errore) {
    switch (v.tipo) {
        case Valore::Tipo::vuoto: n = 0; return true;
        case Valore::Tipo::numero: n = v.numero; return true;
        case Valore::Tipo::errore: errore = v; return false;
        // Digits inside a text are not read as a number: "5"+1 with the 5 in quotes gives #VALUE!.
        case Valore::Tipo::testo: errore = Valore::di_errore(ERRORE_VALORE); return false;
    }
    return false;
}

// Overflow and undefined results become #VALUE! here, so infinities and NaN do not reach a cell:
// 1E308*10 and (-8)^0.5 both end this way.
Valore risultato(double v) {
    return std::isfinite(v) ? Valore::di_numero(v) : Valore::di_errore(ERRORE_VALORE);
}

double arrotonda(double v, int cifre) {
    // Negative digits round to the left of the point: 1234 with -2 is scaled to 12.34, rounded to
    // 12 and scaled back to 1200.
    double scala = std::pow(10.0, cifre);
    // Through 15 significant digits first, so that 2.675 rounds as written (half away from zero).
    char buf[64];
    // Example: 1.005 * 100 is held as 100.49999999999999, which would round down to 100. At 15
    // digits it reads 100.5, which rounds to 101 and gives 1.01.
    auto fine = std::to_chars(buf, buf + sizeof buf, v * scala, std::chars_format::general, 15).ptr;
    double x = 0;
    std::from_chars(buf, fine, x);
    return std::round(x) / scala;
}

// Evaluates by walking the tree. Errors are returned as ordinary values, so each operation has to
// test its operands before using them. An empty cell stays empty until something needs a number.
class Valutatore {
public:
    explicit Valutatore(const LettoreCelle& leggi) : leggi_(leggi) {}

    Valore valuta(const Nodo& n) {
        switch (n.tipo) {
            case Nodo::Tipo::numero: return Valore::di_numero(n.numero);
            case Nodo::Tipo::testo: return Valore::di_testo(n.testo);
            case Nodo::Tipo::errore_rif: return Valore::di_errore(ERRORE_RIFERIMENTO);
            case Nodo::Tipo::cella:
                if (!n.a.valido) return Valore::di_errore(ERRORE_RIFERIMENTO);
                return leggi_.cella(n.a.riga, n.a.colonna);
            case Nodo::Tipo::area: {
                if (!n.a.valido || !n.b.valido) return Valore::di_errore(ERRORE_RIFERIMENTO);
                // A range of a single cell, such as A1:A1, is taken as that cell.
                if (n.a.riga == n.b.riga && n.a.colonna == n.b.colonna) return leggi_.cella(n.a.riga, n.a.colonna);
                return Valore::di_errore(ERRORE_VALORE);  // a range where one value is wanted
            }
            case Nodo::Tipo::parentesi: return valuta(*n.figli[0]);
            case Nodo::Tipo::unario: {
                Valore v = valuta(*n.figli[0]);
                double x = 0;
                Valore e;
                if (!come_numero(v, x, e)) return e;
                // Even a plus sign demands a number, so +A1 on a text cell is #VALUE!, while A1
                // alone gives the text.
                return Valore::di_numero(n.testo == "-" ? -x : x);
            }
            case Nodo::Tipo::catena: return catena(n);
            case Nodo::Tipo::funzione: return funzione(n);
        }
        return Valore::di_errore(ERRORE_VALORE);
    }

private:
    // Left to right, whatever the length; the first error met is the result.
    Valore catena(const Nodo& n) {
        Valore v = valuta(*n.figli[0]);
        // The loop ends at an error, so the operands after it are not evaluated and their cells
        // are not read.
        for (std::size_t i = 1; i < n.figli.size() && !v.errore(); ++i)
            v = binario(n.operatori[i - 1], v, valuta(*n.figli[i]));
        return v;
    }

    static Valore binario(const std::string& op, const Valore& va, const Valore& vb) {
        if (va.errore()) return va;
        if (vb.errore()) return vb;
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            int cmp = 0;
            bool testo_a = va.tipo == Valore::Tipo::testo, testo_b = vb.tipo == Valore::Tipo::testo;
            if (testo_a || testo_b) {
                if (testo_a && testo_b) {
                    // Case is ignored by comparing upper-case copies: "abc" equals "ABC".
                    std::string x = maiuscolo(va.testo), y = maiuscolo(vb.testo);
                    cmp = x < y ? -1 : x > y ? 1 : 0;
                } else {
                    cmp = testo_a ? 1 : -1;  // texts come after numbers
                }
            } else {
                // An empty cell has 0 in its numeric field, so against a number it compares as 0.
                double x = va.numero, y = vb.numero;
                cmp = x < y ? -1 : x > y ? 1 : 0;
            }
            bool esito = op == "=" ? cmp == 0 : op == "<>" ? cmp != 0 : op == "<" ? cmp < 0 : op == ">" ? cmp > 0
                       : op == "<=" ? cmp <= 0 : cmp >= 0;
            // There is no boolean type: a comparison gives 1 or 0 and can go on into arithmetic.
            // In a chain, "3>2>1" is (3>2)>1, that is 1>1, hence 0.
            return Valore::di_numero(esito ? 1 : 0);
        }
        double x = 0, y = 0;
        Valore e;
        if (!come_numero(va, x, e) || !come_numero(vb, y, e)) return e;
        if (op == "+") return risultato(x + y);
        if (op == "-") return risultato(x - y);
        if (op == "*") return risultato(x * y);
        if (op == "/") return y == 0 ? Valore::di_errore(ERRORE_DIVISIONE) : risultato(x / y);
        // Only "^" is left here. Zero to a negative power is a division by zero and gets that
        // error, where pow would give an infinity reported as #VALUE!.
        if (x == 0 && y < 0) return Valore::di_errore(ERRORE_DIVISIONE);
        return risultato(std::pow(x, y));
    }

    // The numbers of the arguments: ranges give their numbers (texts and empty cells skipped), single values
    // count as numbers. The first error met is the result.
    bool raccogli(const Nodo& n, std::vector<double>& numeri, Valore& errore) {
        for (const auto& f : n.figli) {
            // A bare cell is treated like a range, so a text in A1 is skipped by SUM(A1). In
            // brackets it is a single value instead: SUM((A1)) gives #VALUE! for the same text and
            // counts an empty cell as 0.
            if (f->tipo == Nodo::Tipo::area || f->tipo == Nodo::Tipo::cella) {
                if (!f->a.valido || (f->tipo == Nodo::Tipo::area && !f->b.valido)) {
                    errore = Valore::di_errore(ERRORE_RIFERIMENTO);
                    return false;
                }
                Riferimento b = f->tipo == Nodo::Tipo::area ? f->b : f->a;
                // The ends may be written in any order, while the reader expects the smaller row
                // and column first.
                int r1 = std::min(f->a.riga, b.riga), r2 = std::max(f->a.riga, b.riga);
                int c1 = std::min(f->a.colonna, b.colonna), c2 = std::max(f->a.colonna, b.colonna);
                bool riuscita = true;
                leggi_.area(r1, c1, r2, c2, [&](const Valore& v) {
                    if (v.errore()) {
                        errore = v;
                        riuscita = false;
                    } else if (v.tipo == Valore::Tipo::numero) {
                        numeri.push_back(v.numero);
                    }
                    // Returning false stops the reader at the first error, so the cells after it
                    // are not visited.
                    return riuscita;
                });
                if (!riuscita) return false;
            } else {
                Valore v = valuta(*f);
                double x = 0;
                if (!come_numero(v, x, errore)) return false;
                numeri.push_back(x);
            }
        }
        return true;
    }

    Valore funzione(const Nodo& n) {
        const std::string& f = n.testo;
        if (f == "IF") {
            Valore c = valuta(*n.figli[0]);
            double x = 0;
            Valore e;
            if (!come_numero(c, x, e)) return e;
            // Only the chosen branch is evaluated, so IF(A1=0,0,10/A1) gives 0 and no division
            // error when A1 is 0. Without a third argument, a false condition gives 0.
            if (x != 0) return valuta(*n.figli[1]);
            return n.figli.size() > 2 ? valuta(*n.figli[2]) : Valore::di_numero(0);
        }
        if (f == "ABS" || f == "ROUND") {
            double x = 0, cifre = 0;
            Valore e;
            if (!come_numero(valuta(*n.figli[0]), x, e)) return e;
            if (f == "ABS") return Valore::di_numero(std::fabs(x));
            if (!come_numero(valuta(*n.figli[1]), cifre, e)) return e;
            cifre = std::trunc(cifre);
            // Checked before the conversion to int, which is undefined for a double out of range.
            // The digits are truncated first, so 1.9 counts as 1.
            if (cifre > 15 || cifre < -15) return Valore::di_errore(ERRORE_VALORE);
            return risultato(arrotonda(x, static_cast<int>(cifre)));
        }
        std::vector<double> numeri;
        Valore e;
        if (!raccogli(n, numeri, e)) return e;
        if (f == "SUM") {
            double s = 0;
            for (double x : numeri) s += x;
            return risultato(s);
        }
        if (f == "AVERAGE") {
            // Possible even though the parser demands an argument: a range may hold only texts or
            // empty cells.
            if (numeri.empty()) return Valore::di_errore(ERRORE_DIVISIONE);
            double s = 0;
            for (double x : numeri) s += x;
            return risultato(s / static_cast<double>(numeri.size()));
        }
        if (numeri.empty()) return Valore::di_numero(0);
        return Valore::di_numero(f == "MIN" ? *std::min_element(numeri.begin(), numeri.end())
                                            : *std::max_element(numeri.begin(), numeri.end()));
    }

    const LettoreCelle& leggi_;
};

// Lists references in reading order, repeated ones included, with range ends as written. Both
// branches of an IF are listed, whichever would be evaluated; lost references are left out.
void aree_di(const Nodo& n, std::vector<Formula::Area>& v) {
    if (n.tipo == Nodo::Tipo::cella && n.a.valido) v.push_back({n.a, n.a});
    if (n.tipo == Nodo::Tipo::area && n.a.valido && n.b.valido) v.push_back({n.a, n.b});
    for (const auto& f : n.figli) aree_di(*f, v);
}

// One routine serves both directions: lungo picks the coordinate that moves, fuori the one across
// it, which decides whether the reference lies in the moving band. The "$" marks are not
// consulted, since an absolute reference follows its cell too.
void sposta_nodo(Nodo& n, const Spostamento& s) {
    auto lungo = [&](Riferimento& r) -> int& { return s.righe ? r.riga : r.colonna; };
    auto fuori = [&](const Riferimento& r) { return s.righe ? r.colonna : r.riga; };
    auto dentro = [&](int x) { return x >= s.limite_da && x <= s.limite_a; };
    if (n.tipo == Nodo::Tipo::cella && n.a.valido && dentro(fuori(n.a))) {
        if (!sposta_coordinata(lungo(n.a), s)) n.a.valido = false;
    } else if (n.tipo == Nodo::Tipo::area && n.a.valido && n.b.valido) {
        int f1 = std::min(fuori(n.a), fuori(n.b)), f2 = std::max(fuori(n.a), fuori(n.b));
        // A range moves only if its whole width lies in the band. If just part of it did, the
        // moved and unmoved cells would no longer form one rectangle, so the range stays as it is.
        if (dentro(f1) && dentro(f2)) {
            // These refer to the ends themselves, so "A5:A1" is adjusted in place and keeps its
            // written order.
            Riferimento& primo = lungo(n.a) <= lungo(n.b) ? n.a : n.b;
            Riferimento& ultimo = &primo == &n.a ? n.b : n.a;
            int x1 = lungo(primo), x2 = lungo(ultimo);
            if (s.inserisci) {
                // Inserting inside a range moves only its far end, so it grows: A2:A5 with rows 3
                // to 4 inserted becomes A2:A7. If even the near end is pushed off the sheet, the
                // whole range is lost.
                if (!sposta_coordinata(lungo(primo), s)) n.a.valido = n.b.valido = false;
                else if (!sposta_coordinata(lungo(ultimo), s)) lungo(ultimo) = s.righe ? MASSIMO_RIGHE : MASSIMO_COLONNE;
            } else if (x1 >= s.da && x2 <= s.a) {
                n.a.valido = n.b.valido = false;  // the whole range was deleted
            } else {
                int d = s.a - s.da + 1;
                // A range shrinks by the deleted part it covers.
                lungo(primo) = x1 > s.a ? x1 - d : std::min(x1, s.da);
                // An end inside the deleted part falls back to the row before it; the near end is
                // then smaller than s.da, or the case above would have applied. For A2:A10,
                // deleting rows 4 to 5 gives A2:A8, rows 1 to 3 A1:A7, and rows 8 to 12 A2:A7.
                lungo(ultimo) = x2 > s.a ? x2 - d : x2 >= s.da ? s.da - 1 : x2;
            }
        }
    }
    for (auto& f : n.figli) sposta_nodo(*f, s);
}

// Each end is tested by itself: with da 2 and a 4, A1:B1 becomes A1:D1, while A1:C1 stays although
// it covers column B. The target is stored unchecked, so it must be a column of the sheet.
void sposta_colonna_nodo(Nodo& n, int da, int a) {
    if (n.tipo == Nodo::Tipo::cella || n.tipo == Nodo::Tipo::area) {
        if (n.a.valido && n.a.colonna == da) n.a.colonna = a;
        if (n.tipo == Nodo::Tipo::area && n.b.valido && n.b.colonna == da) n.b.colonna = a;
    }
    for (auto& f : n.figli) sposta_colonna_nodo(*f, da, a);
}

void trasla_nodo(Nodo& n, int righe, int colonne) {
    auto trasla = [&](Riferimento& r) {
        // A lost reference stays lost: shifting back the other way does not revive it.
        if (!r.valido) return;
        const long riga = r.riga + (r.riga_assoluta ? 0 : righe);
        const long colonna = r.colonna + (r.colonna_assoluta ? 0 : colonne);
        if (riga < 1 || riga > MASSIMO_RIGHE || colonna < 1 || colonna > MASSIMO_COLONNE) {
            // Only this end is marked, which is enough, since printing, evaluating and listing
            // treat a range with one invalid end as lost.
            r.valido = false;
        } else {
            r.riga = static_cast<int>(riga);
            r.colonna = static_cast<int>(colonna);
        }
    };
    if (n.tipo == Nodo::Tipo::cella || n.tipo == Nodo::Tipo::area) trasla(n.a);
    if (n.tipo == Nodo::Tipo::area) trasla(n.b);
    for (auto& f : n.figli) trasla_nodo(*f, righe, colonne);
}

}  // namespace

std::string lettere_colonna(int colonna) {
    std::string s;
    // Subtracting 1 first makes up for the missing zero digit: 28 gives 27 % 26 = 1, "B", then 27
    // / 26 = 1, "A", so "AB"; 26 gives "Z" and stops. Zero or less gives an empty string.
    for (; colonna > 0; colonna = (colonna - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (colonna - 1) % 26));
    return s;
}

std::string nome_cella(int riga, int colonna) { return lettere_colonna(colonna) + std::to_string(riga); }

bool leggi_nome_cella(const std::string& testo, int& riga, int& colonna) {
    // The parser throws on a reference beyond the sheet, so that case also ends as false, with
    // riga and colonna untouched.
    try {
        Formula f = Formula::analizza(testo);
        auto aree = f.aree();
        std::string canonico = f.testo();
        if (aree.size() != 1 || canonico.find(':') != std::string::npos) return false;
        riga = aree[0].inizio.riga;
        colonna = aree[0].inizio.colonna;
        return true;
    } catch (const ErroreFormula&) {
        return false;
    }
}

bool sposta_coordinata(int& lungo, const Spostamento& s) {
    const int n = s.a - s.da + 1;
    if (s.inserisci) {
        if (lungo < s.da) return true;
        // Compared before adding, so the coordinate is still unchanged on failure. With two rows
        // inserted, row 1048574 can still move to the last one, 1048576, but row 1048575 cannot.
        if (lungo > (s.righe ? MASSIMO_RIGHE : MASSIMO_COLONNE) - n) return false;
        lungo += n;
        return true;
    }
    // With rows 4 to 5 deleted, row 6 becomes 4, row 3 stays, and rows 4 and 5 give false.
    if (lungo > s.a) lungo -= n;
    else if (lungo >= s.da) return false;
    return true;
}

// These are defaulted here and not in the header because destroying a unique_ptr needs the
// complete Nodo, which the header only declares.
Formula::Formula() = default;
Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;
// The copy gets a tree of its own, because sposta, trasla and sposta_colonna edit nodes in place
// and must not change another formula.
Formula::Formula(const Formula& o) : radice_(o.radice_ ? o.radice_->copia() : nullptr) {}
Formula& Formula::operator=(const Formula& o) {
    // The new tree is complete before the old one is released, so a failed allocation leaves this
    // formula as it was.
    if (this != &o) radice_ = o.radice_ ? o.radice_->copia() : nullptr;
    return *this;
}

Formula Formula::analizza(const std::string& testo) {
    Formula f;
    f.radice_ = Analizzatore(testo).tutto();
    return f;
}

std::string Formula::testo() const {
    std::string s;
    if (radice_) stampa(*radice_, s);
    return s;
}

std::vector<Formula::Area> Formula::aree() const {
    std::vector<Area> v;
    if (radice_) aree_di(*radice_, v);
    return v;
}

Valore Formula::calcola(const LettoreCelle& leggi) const {
    // A formula that was never parsed has no tree and gives an empty value, not the 0 of a formula
    // reading an empty cell.
    if (!radice_) return {};
    Valore v = Valutatore(leggi).valuta(*radice_);
    if (v.tipo == Valore::Tipo::vuoto) return Valore::di_numero(0);  // "=A9" on an empty cell shows 0
    return v;
}

void Formula::sposta(const Spostamento& s) {
    if (radice_) sposta_nodo(*radice_, s);
}

void Formula::trasla(int righe, int colonne) {
    if (radice_) trasla_nodo(*radice_, righe, colonne);
}

void Formula::sposta_colonna(int da, int a) {
    if (radice_) sposta_colonna_nodo(*radice_, da, a);
}

}  // namespace office
