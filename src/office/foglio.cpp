/*
 * Keeps a spreadsheet's cells sparsely, in a map of rows that each hold a vector of cells sorted
 * by column, and edits, formats, shifts, sorts and recalculates them. Lookups are binary searches,
 * so an insertion has to keep that column order. A cell holds only the number of its format: the
 * formats themselves sit once each in formati_, found again through numeri_formato_. Values are
 * read through trova, which first brings formula results up to date with ricalcola, while cerca
 * gives the stored cell as it is. The formatting, insertion and deletion commands act on
 * selezione_, so the area has to be selected before them.
 */
#include "office/foglio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

#include "core/testo.h"
#include "office/formato.h"

namespace office {

namespace {

using Posizione = std::pair<int, int>;

// Works byte by byte, so in the default C locale only the letters a to z change and the bytes of
// an accented UTF-8 letter stay as they are. The cast to unsigned char is needed because toupper
// is undefined for negative values other than EOF.
std::string maiuscolo(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Rows and columns count from 1, so 0 is already outside.
bool nel_foglio(int riga, int colonna) {
    return riga >= 1 && riga <= MASSIMO_RIGHE && colonna >= 1 && colonna <= MASSIMO_COLONNE;
}

// The value a cell holds, formulas as last computed.
Valore valore_cella(const CellaFoglio& c) {
    switch (c.tipo) {
        case CellaFoglio::Tipo::vuota: return {};
        case CellaFoglio::Tipo::testo: return Valore::di_testo(c.testo);
        case CellaFoglio::Tipo::numero: return Valore::di_numero(c.numero);
        // A cell of kind formula must own a calcolo, as this reads it without a test; the setters
        // below change the two together. The value may be out of date unless ricalcola has run.
        case CellaFoglio::Tipo::formula: return c.calcolo->valore;
    }
    return {};
}

// Lets callers give the corners in any order: row 5, column 1 to row 2, column 4 becomes rows 2 to
// 5, columns 1 to 4. Rows and columns are swapped independently.
Area normalizzata(Area a) {
    if (a.prima_riga > a.ultima_riga) std::swap(a.prima_riga, a.ultima_riga);
    if (a.prima_colonna > a.ultima_colonna) std::swap(a.prima_colonna, a.ultima_colonna);
    return a;
}

}  // namespace

// Numbers go out in the general format, whatever format the cell has; mostrato is the one that
// applies the cell's own.
std::string testo_valore(const Valore& v) {
    switch (v.tipo) {
        case Valore::Tipo::vuoto: return {};
        case Valore::Tipo::numero: return formatta_numero(v.numero, FORMATO_GENERALE);
        case Valore::Tipo::testo:
        case Valore::Tipo::errore: return v.testo;
    }
    return {};
}

FoglioCalcolo::FoglioCalcolo() = default;

void FoglioCalcolo::controlla(int riga, int colonna) const {
    if (!nel_foglio(riga, colonna)) throw std::invalid_argument("cella fuori dal foglio");
}

namespace {

// Compares a stored cell with a bare column number, so that lower_bound can search a row without
// building a cell to compare with.
bool prima_colonna(const std::pair<int, CellaFoglio>& x, int colonna) { return x.first < colonna; }

// A cell can be stored and yet hold neither content nor format, for instance after its text was
// emptied, so being stored is not enough to count as used.
bool usata(const CellaFoglio& c) { return c.tipo != CellaFoglio::Tipo::vuota || !c.senza_formato(); }

// `visita(riga, colonna, cella)` on the stored cells of the area, in order, while it returns true.
template <class Righe, class F>
void memorizzate(Righe& righe, const Area& area, F visita) {
    // Jumps to the first stored row and column of the area, so gaps cost nothing. The corners must
    // be in order: with the first past the last nothing is visited. The visitor must not add or
    // remove cells, which would invalidate the iterators, and its false ends both loops.
    for (auto r = righe.lower_bound(area.prima_riga); r != righe.end() && r->first <= area.ultima_riga; ++r)
        for (auto it = std::lower_bound(r->second.begin(), r->second.end(), area.prima_colonna, prima_colonna);
             it != r->second.end() && it->first <= area.ultima_colonna; ++it)
            if (!visita(r->first, it->first, it->second)) return;
}

}  // namespace

// Gives null for a cell that is not stored, including any position outside the sheet, and never
// creates one. The pointer holds only until cells are inserted into or removed from that row's
// vector.
const CellaFoglio* FoglioCalcolo::cerca(int riga, int colonna) const {
    auto r = righe_.find(riga);
    if (r == righe_.end()) return nullptr;
    auto it = std::lower_bound(r->second.begin(), r->second.end(), colonna, prima_colonna);
    return it == r->second.end() || it->first != colonna ? nullptr : &it->second;
}

// The search is written once, in the const overload; casting const away is allowed because this
// overload runs only on a non-const sheet.
CellaFoglio* FoglioCalcolo::cerca(int riga, int colonna) {
    return const_cast<CellaFoglio*>(std::as_const(*this).cerca(riga, colonna));
}

// Finds the cell or makes an empty one in its sorted place, after checking the position. The
// reference points into the row's vector, so it must not be kept across another insertion in the
// same row.
CellaFoglio& FoglioCalcolo::cella_scrivibile(int riga, int colonna) {
    controlla(riga, colonna);
    // A sheet is mostly filled row by row, left to right: the last row's end is looked at first.
    RigaCelle* pr;
    if (!righe_.empty() && righe_.rbegin()->first == riga) {
        pr = &righe_.rbegin()->second;
    } else {
        // The last row is noted before righe_[riga] may create a new one; taken afterwards, it
        // could be the new row itself and the comparison with riga - 1 would fail.
        auto sopra = righe_.empty() ? righe_.end() : std::prev(righe_.end());
        pr = &righe_[riga];
        // A new row below the last one is likely to grow as long: room made once, not at each cell.
        if (pr->empty() && sopra != righe_.end() && sopra->first == riga - 1) pr->reserve(sopra->second.size());
    }
    RigaCelle& r = *pr;
    // A column past the row's last one is simply appended, with no search and no cells to shift.
    // With columns 1 and 4 stored, 6 is appended, while 3 goes through the search below and lands
    // before 4.
    if (r.empty() || r.back().first < colonna) return r.emplace_back(colonna, CellaFoglio{}).second;
    auto it = std::lower_bound(r.begin(), r.end(), colonna, prima_colonna);
    if (it == r.end() || it->first != colonna) it = r.emplace(it, colonna, CellaFoglio{});
    return it->second;
}

// Makes every listed column exist in the row with one merge, instead of one shifting insertion
// each. The columns must be strictly ascending: only the first and the last are checked against
// the sheet, and a missing column listed twice would be stored twice. Cells already there keep
// their content.
void FoglioCalcolo::fai_posto(int riga, const std::vector<int>& colonne) {
    if (colonne.empty()) return;
    controlla(riga, colonne.front());
    controlla(riga, colonne.back());
    RigaCelle& r = righe_[riga];
    RigaCelle unita;
    unita.reserve(r.size() + colonne.size());
    auto it = r.begin();
    // With columns 2 and 5 stored and 1, 5, 7 asked, 1 is made, 2 is moved over, 5 is found and
    // left for the next turn, which moves it before making 7: the row ends as 1, 2, 5, 7.
    for (int c : colonne) {
        for (; it != r.end() && it->first < c; ++it) unita.push_back(std::move(*it));
        if (it == r.end() || it->first != c) unita.emplace_back(c, CellaFoglio{});
    }
    // The stored cells past the last asked column still have to come over, or replacing the row
    // would lose them.
    unita.insert(unita.end(), std::make_move_iterator(it), std::make_move_iterator(r.end()));
    r = std::move(unita);
}

// Passes stored cells without recalculating and without putting the corners in order; both are
// left to the caller.
template <class F>
void FoglioCalcolo::per_memorizzate(const Area& area, F visita) const {
    memorizzate(righe_, area, visita);
}

// Visits stored cells, which include empty ones that only have a format, and stops when visita
// returns false.
void FoglioCalcolo::per_celle(const Area& area, const std::function<bool(int, int)>& visita) const {
    per_memorizzate(normalizzata(area), [&](int r, int c, const CellaFoglio&) { return visita(r, c); });
}

// Goes up from the bottom and stops at the first row with a used cell, so rows left with nothing
// but unused cells are passed over. An empty sheet gives 0.
int FoglioCalcolo::ultima_riga() const {
    for (auto r = righe_.rbegin(); r != righe_.rend(); ++r)
        for (const auto& [colonna, c] : r->second)
            if (usata(c)) return r->first;
    return 0;
}

int FoglioCalcolo::ultima_colonna() const {
    int n = 0;
    // Each row is read from its end and only while its columns could still beat n. With n at 4 and
    // a row holding 2, 7 and 9, of which 9 is unused, 9 is skipped, 7 becomes n and the row ends
    // there.
    for (const auto& [riga, celle] : righe_)
        for (auto it = celle.rbegin(); it != celle.rend() && it->first > n; ++it)
            if (usata(it->second)) n = it->first;
    return n;
}

// The way in for whatever needs a value: the recalculation comes first, so a formula's stored
// result is current when the caller reads it.
const CellaFoglio* FoglioCalcolo::trova(int riga, int colonna) const {
    ricalcola();
    return cerca(riga, colonna);
}

// A cell that is not stored reads as format 0, the default one that svuota_celle also leaves in
// place.
const FormatoCella& FoglioCalcolo::formato_cella(int riga, int colonna) const {
    const CellaFoglio* c = cerca(riga, colonna);
    return formati_[c ? c->formato : 0];
}

// The text a cell shows: a number or a text in the cell's format.
std::string FoglioCalcolo::mostrato(const CellaFoglio& c) const {
    // Reads the formula result as it stands, so callers recalculate first: testo_mostrato through
    // trova, adatta_colonne directly. An error shows its own text whatever the format, and so does
    // a text in a cell without one.
    Valore v = valore_cella(c);
    const std::string& f = formati_[c.formato].formato;
    if (v.tipo == Valore::Tipo::numero) return formatta_numero(v.numero, f.empty() ? FORMATO_GENERALE : f);
    if (v.tipo == Valore::Tipo::testo && !f.empty()) return formatta_testo(v.testo, f);
    return testo_valore(v);
}

// Folds each listed field into one hash for the lookup in numero_formato. A field left out here
// would only cost collisions, but one that the equality of formats ignores must not be added:
// equal formats would then hash apart and be stored twice.
std::size_t FoglioCalcolo::ChiaveFormato::operator()(const FormatoCella& f) const {
    const Carattere& c = f.carattere;
    const Bordi& b = f.bordi;
    std::size_t h = std::hash<std::string>()(f.formato) * 31 + std::hash<std::string>()(c.nome);
    for (const double v : {c.dimensione, double(c.grassetto), double(c.corsivo), double(c.sottolineato),
                           double(c.barrato), double(c.colore), double(f.riempimento), double(f.colore_sfondo),
                           double(f.allineamento), double(b.sinistro), double(b.destro), double(b.superiore),
                           double(b.inferiore), double(b.colore_sinistro), double(b.colore_destro),
                           double(b.colore_superiore), double(b.colore_inferiore)})
        h = h * 1000003 ^ std::hash<double>()(v);
    return h;
}

// Gives equal formats the same number. The number offered is the next free index, so with three
// formats stored a new one gets 3 and is pushed at index 3; the map and formati_ must grow
// together for this to hold.
uint32_t FoglioCalcolo::numero_formato(const FormatoCella& f) {
    auto [it, nuovo] = numeri_formato_.try_emplace(f, static_cast<uint32_t>(formati_.size()));
    if (nuovo) formati_.push_back(f);
    return it->second;
}

Valore FoglioCalcolo::valore(int riga, int colonna) const {
    const CellaFoglio* c = trova(riga, colonna);
    return c ? valore_cella(*c) : Valore{};
}

std::string FoglioCalcolo::testo(int riga, int colonna) const { return testo_valore(valore(riga, colonna)); }

std::string FoglioCalcolo::testo_mostrato(int riga, int colonna) const {
    const CellaFoglio* c = trova(riga, colonna);
    return c ? mostrato(*c) : std::string{};
}

// Gives what an edit field starts from rather than what the cell shows: the formula with its
// equals sign back in front, or the number through testo_numero_esatto instead of its display
// format.
std::string FoglioCalcolo::testo_modifica(int riga, int colonna) const {
    const CellaFoglio* c = trova(riga, colonna);
    if (!c) return {};
    switch (c->tipo) {
        case CellaFoglio::Tipo::formula: return "=" + c->calcolo->formula.testo();
        case CellaFoglio::Tipo::numero: return testo_numero_esatto(c->numero);
        default: return c->testo;
    }
}

// Uses cerca because a formula's text does not depend on computed values, so no recalculation is
// forced.
std::string FoglioCalcolo::formula(int riga, int colonna) const {
    const CellaFoglio* c = cerca(riga, colonna);
    if (!c || c->tipo != CellaFoglio::Tipo::formula) return {};
    return c->calcolo->formula.testo();
}

std::string FoglioCalcolo::collegamento(int riga, int colonna) const {
    const CellaFoglio* c = cerca(riga, colonna);
    return c && c->collegamento ? *c->collegamento : std::string();
}

// An empty destination removes the link. A new one is taken only by a cell that holds something;
// on an empty or unstored cell the call returns without a change and without notifying.
void FoglioCalcolo::imposta_collegamento(int riga, int colonna, const std::string& destinazione) {
    if (destinazione.size() > MASSIMA_LUNGHEZZA_COLLEGAMENTO)
        throw std::invalid_argument("collegamento troppo lungo");
    if (destinazione.empty()) {
        if (CellaFoglio* c = cerca(riga, colonna)) c->collegamento.reset();
    } else if (CellaFoglio* c = cerca(riga, colonna); c && c->tipo != CellaFoglio::Tipo::vuota) {
        c->collegamento = std::make_unique<std::string>(destinazione);
    } else {
        return;
    }
    notifica();
}

// Copies the cell and its format into the exchange type, with the formula's result beside its
// text. A position with nothing stored gives a default core::Cella.
core::Cella FoglioCalcolo::cella(int riga, int colonna) const {
    core::Cella x;
    const CellaFoglio* c = trova(riga, colonna);
    if (!c) return x;
    if (c->collegamento) x.collegamento = *c->collegamento;
    const FormatoCella& f = formati_[c->formato];
    x.formato = f.formato;
    x.grassetto = f.carattere.grassetto;
    x.carattere = f.carattere.nome;
    x.dimensione = f.carattere.dimensione;
    x.bordo_superiore = f.bordi.superiore != 0;
    switch (c->tipo) {
        case CellaFoglio::Tipo::vuota: break;
        case CellaFoglio::Tipo::testo:
            x.tipo = core::Cella::Tipo::testo;
            x.testo = c->testo;
            break;
        case CellaFoglio::Tipo::numero:
            x.tipo = core::Cella::Tipo::numero;
            x.numero = c->numero;
            break;
        case CellaFoglio::Tipo::formula:
            x.tipo = core::Cella::Tipo::formula;
            x.formula = c->calcolo->formula.testo();
            if (c->calcolo->valore.tipo == Valore::Tipo::numero) {
                x.numero = c->calcolo->valore.numero;
            } else {
                // Any result that is not a number comes this way, errors included, so the flag
                // does not tell an error from a text.
                x.risultato_testo = true;
                x.testo = c->calcolo->valore.testo;
            }
            break;
    }
    return x;
}

// The value is checked before cella_scrivibile, so a refused infinity or NaN leaves no new cell
// behind. Format and link stay; the old text and formula go, to keep the cell's kind and its
// contents in step.
void FoglioCalcolo::imposta_numero(int riga, int colonna, double valore) {
    if (!std::isfinite(valore)) throw std::invalid_argument("numero non valido");
    CellaFoglio& c = cella_scrivibile(riga, colonna);
    c.tipo = CellaFoglio::Tipo::numero;
    c.numero = valore;
    c.testo.clear();
    c.calcolo.reset();
    cambiato();
}

// An empty text empties the cell but leaves it stored, so its format survives. Bytes that are not
// valid UTF-8 are converted as cp1252 on the way in.
void FoglioCalcolo::imposta_testo(int riga, int colonna, const std::string& testo) {
    CellaFoglio& c = cella_scrivibile(riga, colonna);
    c.tipo = testo.empty() ? CellaFoglio::Tipo::vuota : CellaFoglio::Tipo::testo;
    c.testo = core::testo_da_file(testo);
    c.calcolo.reset();
    if (testo.empty()) c.collegamento.reset();  // a link goes with what it was on
    cambiato();
}

// A blank formula leaves the cell as it was instead of emptying it. The position is checked before
// the text is parsed, so a cell off the sheet is reported as such even when the formula is wrong
// too.
void FoglioCalcolo::imposta_formula(int riga, int colonna, const std::string& formula) {
    if (core::senza_spazi(formula).empty()) return;
    controlla(riga, colonna);
    imposta_formula(riga, colonna, Formula::analizza(core::testo_da_file(formula)));  // throws before any change
}

// The new formula starts with an empty value, filled in by the next ricalcola. Overwriting the
// sheet's last formula with something else does not clear formule_, which costs ricalcola a scan
// but changes no result.
void FoglioCalcolo::imposta_formula(int riga, int colonna, Formula formula) {
    CellaFoglio& c = cella_scrivibile(riga, colonna);
    c.tipo = CellaFoglio::Tipo::formula;
    c.calcolo = std::make_unique<FormulaCella>(FormulaCella{std::move(formula), {}});
    c.testo.clear();
    formule_ = true;
    cambiato();
}

// Tries formula, then number, then text. A lone equals sign is too short to be a formula and goes
// on to the other two. A formula that does not parse throws from here; incolla relies on that to
// store the field as text.
void FoglioCalcolo::imposta_da_utente(int riga, int colonna, const std::string& immesso) {
    if (!immesso.empty() && immesso[0] == '=' && immesso.size() > 1) {
        imposta_formula(riga, colonna, immesso);
    } else if (auto n = leggi_numero_italiano(immesso)) {
        imposta_numero(riga, colonna, *n);
    } else {
        imposta_testo(riga, colonna, immesso);
    }
}

// Fields are parted by tabs and rows by line breaks, laid out from the given cell, and each goes
// in as if typed.
void FoglioCalcolo::incolla(int riga, int colonna, const std::string& testo) {
    if (testo.empty()) return;
    const std::size_t fine = testo.back() == '\n' ? testo.size() - 1 : testo.size();  // no row after the last break
    // The fields that make a cell are counted first: a paste past the cap changes nothing.
    std::size_t pieni = 0;
    // A field is counted at its last character, the one followed by a separator or the end. In
    // "a", tab, tab, "bc", line break, the counted characters are "a" and "c", so two fields; the
    // empty one between them is not counted.
    for (std::size_t i = 0; i < fine; ++i)
        if (testo[i] != '\t' && testo[i] != '\n' && (i + 1 == fine || testo[i + 1] == '\t' || testo[i + 1] == '\n')) ++pieni;
    if (pieni > MASSIMO_CELLE_INCOLLA) throw std::length_error(INCOLLA_TROPPO_GRANDE);
    int r = riga, c = colonna;
    // The index runs up to fine itself, one past the last character, so that the last field is
    // closed without a separator after it.
    for (std::size_t i = 0, inizio = 0; i <= fine; ++i) {
        if (i < fine && testo[i] != '\t' && testo[i] != '\n') continue;
        const std::string campo = testo.substr(inizio, i - inizio);
        if (!campo.empty()) {
            try {
                imposta_da_utente(r, c, campo);
            } catch (const std::exception&) {
                imposta_testo(r, c, campo);
            }
        } else if (const CellaFoglio* x = cerca(r, c); x && x->tipo != CellaFoglio::Tipo::vuota) {
            // An empty field empties a cell that holds something, but makes no cell where there is
            // none; the cell's format stays.
            imposta_testo(r, c, "");
        }
        inizio = i + 1;
        if (i < fine && testo[i] == '\n') {
            ++r;
            c = colonna;
        } else {
            ++c;
        }
    }
}

// Cells go together with the format list, since their format numbers would point past its end once
// it is cut to the default alone. The map is reset to match, format 0 again being the default. The
// selection, the sheet's name and the default font stay.
void FoglioCalcolo::svuota_celle() {
    righe_.clear();
    unite_.clear();
    formati_.resize(1);
    numeri_formato_ = {{FormatoCella{}, 0}};
    formule_ = false;
    larghezze_.clear();
    altezze_.clear();
    protezione_ = {};
    cambiato();
}

// Both corners are checked before anything is stored, so a refused area leaves the old selection.
// The active cell becomes the top left one, whichever corner came first.
void FoglioCalcolo::seleziona(const Area& area) {
    Area a = normalizzata(area);
    controlla(a.prima_riga, a.prima_colonna);
    controlla(a.ultima_riga, a.ultima_colonna);
    selezione_ = a;
    attiva_ = {a.prima_riga, a.prima_colonna};
    notifica();
}

void FoglioCalcolo::imposta_cella_attiva(int riga, int colonna) { seleziona({riga, colonna, riga, colonna}); }

// The area stays selected afterwards. The font is built afresh, so traits not given here, such as
// italics or underline, return to their defaults in the area.
void FoglioCalcolo::imposta_carattere(const Area& area, const std::string& nome, double dimensione, bool grassetto) {
    seleziona(area);
    Carattere c;
    c.nome = nome;
    c.dimensione = dimensione;
    c.grassetto = grassetto;
    imposta_carattere_selezione(c);
}

void FoglioCalcolo::imposta_bordo_superiore(const Area& area) {
    seleziona(area);
    // The third and seventh arguments are the top border's style, 2, and its colour, 0; -1 leaves
    // the other sides as they are.
    imposta_bordi_selezione(-1, -1, 2, -1, -1, -1, 0, -1);
}

std::string FoglioCalcolo::riferimento_selezione() const {
    std::string a = nome_cella(selezione_.prima_riga, selezione_.prima_colonna);
    std::string b = nome_cella(selezione_.ultima_riga, selezione_.ultima_colonna);
    return a == b ? a : a + ":" + b;
}

// `formato` changes a format, `cella` gets each selected cell with its column. In a selection of up to
// MASSIMO_CELLE_FORMATO cells a cell is made where there is none, so that what is typed there later shows the
// format; in a larger one (a whole row, column or sheet) only the cells that hold something or have a format
// change. Each row is merged with the selected columns in one pass, and each format the selection holds is
// changed once.
template <class F, class G>
void FoglioCalcolo::per_selezione(F formato, G cella) {
    controlla(selezione_.prima_riga, selezione_.prima_colonna);
    controlla(selezione_.ultima_riga, selezione_.ultima_colonna);
    // By old format number, the new one: as many as the selection holds, whatever the sheet's number of formats.
    std::unordered_map<uint32_t, uint32_t> cambiati;
    // The format function runs once for each different old format and the result is reused: a
    // thousand cells sharing two formats call it twice.
    auto nuovo_formato = [&](uint32_t vecchio) {
        auto [it, nuovo] = cambiati.try_emplace(vecchio, 0);
        if (nuovo) {
            // Works on a copy, because the old format is still used by cells outside the selection
            // and numero_formato may grow the list while the new one is added.
            FormatoCella f = formati_[vecchio];
            formato(f);
            it->second = numero_formato(f);
        }
        return it->second;
    };
    auto applica = [&](CellaFoglio& x, int colonna) {
        x.formato = nuovo_formato(x.formato);
        cella(x, colonna);
    };
    const int c1 = selezione_.prima_colonna, c2 = selezione_.ultima_colonna;
    // Counted in double, as rows times columns of a whole sheet may not fit an int.
    const double celle = double(selezione_.ultima_riga - selezione_.prima_riga + 1) * double(c2 - c1 + 1);
    if (celle > MASSIMO_CELLE_FORMATO) {
        memorizzate(righe_, selezione_, [&](int, int colonna, CellaFoglio& x) {
            if (usata(x)) applica(x, colonna);
            return true;
        });
        notifica();
        return;
    }
    for (int r = selezione_.prima_riga; r <= selezione_.ultima_riga; ++r) {
        RigaCelle& riga = righe_[r];
        auto da = std::lower_bound(riga.begin(), riga.end(), c1, prima_colonna);
        auto a = std::lower_bound(da, riga.end(), c2 + 1, prima_colonna);
        // The cells between da and a are the selected columns already stored. For columns 2 to 5
        // in a row holding 1, 3 and 7 that is only 3, so 4 - 1 = 3 cells are missing.
        const std::size_t mancanti = static_cast<std::size_t>(c2 - c1 + 1) - static_cast<std::size_t>(a - da);
        if (mancanti > 0) {
            // The missing cells are made by merging from the end, each cell moved once.
            const std::size_t inizio = static_cast<std::size_t>(da - riga.begin());
            // From here vecchie counts the old cells not yet moved, and w is where the next one is
            // written, counting down. In the row 1, 3, 7 grown to six places, 7 moves to the end
            // first, as it lies past the selection.
            std::size_t vecchie = riga.size();
            std::size_t fine = static_cast<std::size_t>(a - riga.begin());
            riga.resize(vecchie + mancanti);
            std::size_t w = riga.size();
            while (vecchie > fine) riga[--w] = std::move(riga[--vecchie]);
            // Goes on with columns 5 to 2 for that row: 5 and 4 are made, 3 is moved, 2 is made,
            // which gives 1, 2, 3, 4, 5, 7. The gap between w and vecchie is the number of cells
            // still to make, so writing never overtakes a cell not yet moved.
            for (int c = c2; c >= c1 && w > vecchie; --c) {  // w == vecchie: the rest is in place
                if (vecchie > inizio && riga[vecchie - 1].first == c) riga[--w] = std::move(riga[--vecchie]);
                else riga[--w] = {c, CellaFoglio{}};
            }
            // The resize may have moved the vector's storage, so both iterators are taken again.
            // Every selected column is now stored, so the end is the width away from the start.
            da = riga.begin() + static_cast<std::ptrdiff_t>(inizio);
            a = da + (c2 - c1 + 1);
        }
        for (auto it = da; it != a; ++it) applica(it->second, it->first);
    }
    notifica();
}

// Only the top left cell of the selection is asked, even when the others have different formats.
std::string FoglioCalcolo::formato_selezione() const {
    const std::string& f = formato_cella(selezione_.prima_riga, selezione_.prima_colonna).formato;
    return f.empty() ? FORMATO_GENERALE : f;
}

void FoglioCalcolo::imposta_formato_selezione(const std::string& formato) {
    if (!formato_valido(formato)) throw std::invalid_argument("formato non valido: " + formato);
    std::string f = formato;
    // The general format is stored as an empty string, however its name is cased, so that it
    // shares its number with cells that never had a format.
    if (f.size() == 7 && maiuscolo(f) == "GENERAL") f.clear();
    per_selezione([&](FormatoCella& c) { c.formato = f; });
}

// A negative argument leaves that style or colour as it is in each cell; 0 is a value like the
// others and is written.
void FoglioCalcolo::imposta_bordi_selezione(int sinistro, int destro, int superiore, int inferiore,
                                            int32_t colore_sinistro, int32_t colore_destro,
                                            int32_t colore_superiore, int32_t colore_inferiore) {
    auto imposta = [](int& dove, int valore) {
        if (valore >= 0) dove = valore;
    };
    auto colore = [](int32_t& dove, int32_t valore) {
        if (valore >= 0) dove = valore;
    };
    per_selezione([&](FormatoCella& c) {
        imposta(c.bordi.sinistro, sinistro);
        imposta(c.bordi.destro, destro);
        imposta(c.bordi.superiore, superiore);
        imposta(c.bordi.inferiore, inferiore);
        colore(c.bordi.colore_sinistro, colore_sinistro);
        colore(c.bordi.colore_destro, colore_destro);
        colore(c.bordi.colore_superiore, colore_superiore);
        colore(c.bordi.colore_inferiore, colore_inferiore);
    });
}

// Replaces the whole font of each cell, not single traits. Size 0 is accepted, a negative one is
// not.
void FoglioCalcolo::imposta_carattere_selezione(const Carattere& carattere) {
    if (carattere.dimensione < 0) throw std::invalid_argument("dimensione non valida");
    per_selezione([&](FormatoCella& c) { c.carattere = carattere; });
}

void FoglioCalcolo::imposta_riempimento_selezione(int32_t colore) {
    per_selezione([&](FormatoCella& c) {
        c.riempimento = true;
        // Keeps the low 24 bits only, so anything above them in the argument does not reach the
        // stored colour.
        c.colore_sfondo = colore & 0xFFFFFF;
    });
}

void FoglioCalcolo::imposta_allineamento_selezione(int orizzontale) {
    if (orizzontale != ALLINEA_GENERALE && orizzontale != ALLINEA_SINISTRA && orizzontale != ALLINEA_CENTRO &&
        orizzontale != ALLINEA_DESTRA && orizzontale != ALLINEA_CENTRO_CELLE)
        throw std::invalid_argument("allineamento non valido");
    const int colonne = selezione_.ultima_colonna - selezione_.prima_colonna + 1;
    const bool centrate = orizzontale == ALLINEA_CENTRO_CELLE;
    per_selezione([&](FormatoCella& c) { c.allineamento = orizzontale; },
                  [&](CellaFoglio& c, int colonna) {
                      // The first selected column of each row holds how many columns its text is
                      // centred over, the others hold 1. For columns 2 to 5, column 2 gets 4. Any
                      // other alignment writes 1 everywhere, which also ends an earlier centring.
                      c.colonne_centrate = centrate && colonna == selezione_.prima_colonna ? colonne : 1;
                  });
}

void FoglioCalcolo::imposta_carattere_predefinito(const std::string& nome, double dimensione) {
    if (nome.empty() || !(dimensione > 0)) throw std::invalid_argument("carattere non valido");
    carattere_predefinito_ = nome;
    dimensione_predefinita_ = dimensione;
}

double FoglioCalcolo::larghezza_colonna(int colonna) const {
    auto it = larghezze_.find(colonna);
    return it == larghezze_.end() ? LARGHEZZA_PREDEFINITA : it->second;
}

double FoglioCalcolo::altezza_riga(int riga) const {
    auto it = altezze_.find(riga);
    return it == altezze_.end() ? ALTEZZA_PREDEFINITA : it->second;
}

void FoglioCalcolo::imposta_larghezze(int prima, int ultima, double larghezza) {
    // Written as a negation so that NaN is refused as well, since every comparison with NaN is
    // false.
    if (!(larghezza > 0) || larghezza > MASSIMA_DIMENSIONE) throw std::invalid_argument("larghezza non valida");
    controlla(1, prima);
    controlla(1, ultima);
    for (int c = std::min(prima, ultima); c <= std::max(prima, ultima); ++c) larghezze_[c] = larghezza;
    notifica();
}

void FoglioCalcolo::imposta_altezze(int prima, int ultima, double altezza) {
    if (!(altezza > 0) || altezza > MASSIMA_DIMENSIONE) throw std::invalid_argument("altezza non valida");
    controlla(prima, 1);
    controlla(ultima, 1);
    for (int r = std::min(prima, ultima); r <= std::max(prima, ultima); ++r) altezze_[r] = altezza;
    notifica();
}

// Sets each column's width from its longest shown text, counted in characters rather than measured
// in the font. Columns without content in the area keep their width.
void FoglioCalcolo::adatta_colonne(const Area& area) {
    Area a = normalizzata(area);
    // One pass over the area's rows, the longest shown text kept per column.
    a.prima_colonna = std::max(a.prima_colonna, 1);
    // The columns are held within the sheet before the vector below is sized from them; rows need
    // no such care, as only stored ones are visited.
    a.ultima_colonna = std::min(a.ultima_colonna, MASSIMO_COLONNE);
    if (a.prima_colonna > a.ultima_colonna) return;
    std::vector<std::size_t> massimi(static_cast<std::size_t>(a.ultima_colonna - a.prima_colonna + 1), 0);
    ricalcola();
    per_memorizzate(a, [&](int, int colonna, const CellaFoglio& x) {
        if (x.tipo == CellaFoglio::Tipo::vuota) return true;
        std::size_t& m = massimi[static_cast<std::size_t>(colonna - a.prima_colonna)];
        m = std::max(m, core::lunghezza_utf8(x.tipo == CellaFoglio::Tipo::testo ? x.testo : mostrato(x)));
        return true;
    });
    // Two characters of room are added, so a longest text of 10 gives a width of 12, up to
    // MASSIMA_DIMENSIONE.
    for (std::size_t i = 0; i < massimi.size(); ++i)
        if (massimi[i] > 0)
            larghezze_[a.prima_colonna + static_cast<int>(i)] =
                std::min<double>(static_cast<double>(massimi[i]) + 2, MASSIMA_DIMENSIONE);
    notifica();
}

// Only the area is recorded: the contents of the cells under it are not touched.
void FoglioCalcolo::unisci(const Area& area) {
    const Area a = normalizzata(area);
    controlla(a.prima_riga, a.prima_colonna);
    controlla(a.ultima_riga, a.ultima_colonna);
    if (a.prima_riga == a.ultima_riga && a.prima_colonna == a.ultima_colonna)
        throw std::invalid_argument("una cella sola non si unisce");
    if (unite_.size() >= MASSIMO_UNIONI) throw std::invalid_argument("troppe celle unite");
    // Two areas overlap when each starts no later than the other ends, in rows and in columns
    // alike. Rows 1 to 2, columns 1 to 2 and rows 2 to 3, columns 2 to 3 share one cell, so the
    // second is refused.
    for (const Area& u : unite_)
        if (u.prima_riga <= a.ultima_riga && a.prima_riga <= u.ultima_riga && u.prima_colonna <= a.ultima_colonna &&
            a.prima_colonna <= u.ultima_colonna)
            throw std::invalid_argument("celle unite sovrapposte: " + core::riferimento_area(a));
    unite_.push_back(a);
    notifica();
}

void FoglioCalcolo::imposta_nome(const std::string& nome) {
    std::string n = core::senza_spazi(nome);
    // The limit of 31 is in characters, not bytes, so accented letters count once.
    if (n.empty() || core::lunghezza_utf8(n) > 31 || n.find_first_of("[]:*?/\\") != std::string::npos ||
        n.front() == '\'' || n.back() == '\'')
        throw std::invalid_argument("nome del foglio non valido");
    nome_ = nome;
    notifica();
}

// Dependency order: each formula after the formulas it reads, found by a depth-first visit kept on an explicit
// stack (long chains of running totals do not exhaust the call stack). A formula that reads itself, directly
// or not, gets "#VALUE!".
void FoglioCalcolo::ricalcola() const {
    // Repeated reads cost nothing until da_calcolare_ is set again. It is cleared before the work
    // starts, and the reader below goes through cerca rather than trova, so computing a formula
    // does not start another recalculation.
    if (!da_calcolare_) return;
    da_calcolare_ = false;
    if (!formule_) return;
    auto& foglio = const_cast<FoglioCalcolo&>(*this);
    // Dereferences without a test: it may be given only positions taken from formule, which are
    // stored cells.
    auto cella = [&](const Posizione& p) -> CellaFoglio& { return *foglio.cerca(p.first, p.second); };
    enum Stato : unsigned char { nuova, in_corso, fatta };
    std::map<Posizione, Stato> stato;
    std::vector<Posizione> formule;
    for (const auto& [r, celle] : righe_)
        for (const auto& [c, x] : celle)
            if (x.tipo == CellaFoglio::Tipo::formula) {
                stato[{r, c}] = nuova;
                formule.push_back({r, c});
            }
    // A range walks the stored cells within it, not its size.
    class Lettore : public LettoreCelle {
    public:
        explicit Lettore(const FoglioCalcolo& f) : f_(f) {}
        // Gives the value as last computed. That is enough because a formula is computed only
        // after those it reads; a cell that is not stored reads as empty.
        Valore cella(int r, int c) const override {
            const CellaFoglio* x = f_.cerca(r, c);
            return x ? valore_cella(*x) : Valore{};
        }
        void area(int r1, int c1, int r2, int c2, const std::function<bool(const Valore&)>& visita) const override {
            f_.per_memorizzate({r1, c1, r2, c2},
                               [&](int, int, const CellaFoglio& x) { return visita(valore_cella(x)); });
        }

    private:
        const FoglioCalcolo& f_;
    } leggi(*this);
    // The formulas a formula reads.
    auto dipendenze = [&](const Posizione& p, std::vector<Posizione>& v) {
        v.clear();
        for (const auto& a : cella(p).calcolo->formula.aree()) {
            int r1 = std::min(a.inizio.riga, a.fine.riga), r2 = std::max(a.inizio.riga, a.fine.riga);
            int c1 = std::min(a.inizio.colonna, a.fine.colonna), c2 = std::max(a.inizio.colonna, a.fine.colonna);
            // Takes the cheaper of two ways to find the formulas in a range. With 50 formulas, a
            // range of 26000 cells is answered by going through the 50, while one of 3 cells is
            // looked up cell by cell.
            double celle_area = double(r2 - r1 + 1) * double(c2 - c1 + 1);
            if (celle_area > static_cast<double>(formule.size())) {
                for (const auto& q : formule)
                    if (q.first >= r1 && q.first <= r2 && q.second >= c1 && q.second <= c2) v.push_back(q);
            } else {
                for (int r = r1; r <= r2; ++r)
                    for (int c = c1; c <= c2; ++c)
                        if (stato.count({r, c})) v.push_back({r, c});
            }
        }
    };
    std::vector<std::pair<Posizione, bool>> pila;  // a cell, and whether it is in a cycle
    std::vector<Posizione> dip;
    std::map<Posizione, bool> ciclica;
    for (const auto& f : formule) {
        if (stato[f] != nuova) continue;
        pila.push_back({f, false});
        while (!pila.empty()) {
            // Copied, not referenced, because pushing the dependencies below may move the stack's
            // storage.
            Posizione p = pila.back().first;
            Stato& s = stato[p];
            // Two formulas may both push a cell before it is visited, so a finished one can come
            // up again and is just dropped.
            if (s == fatta) {
                pila.pop_back();
            } else if (s == nuova) {
                // The first visit marks the formula and pushes what it reads, leaving it
                // underneath; when it comes up again those are done and the last branch computes
                // it. Marking comes before the dependencies are looked at, so a formula that reads
                // itself finds itself in progress.
                s = in_corso;
                dipendenze(p, dip);
                for (const auto& d : dip) {
                    // A dependency still in progress is one that led here, so the chain has
                    // closed. With A1 reading B1 and B1 reading A1, B1 finds A1 in progress and is
                    // marked; A1 is then computed from B1's error.
                    Stato sd = stato[d];
                    if (sd == in_corso) ciclica[p] = true;
                    else if (sd == nuova) pila.push_back({d, false});
                }
            } else {
                pila.pop_back();
                CellaFoglio& c = cella(p);
                c.calcolo->valore =
                    ciclica.count(p) ? Valore::di_errore(ERRORE_VALORE) : c.calcolo->formula.calcola(leggi);
                s = fatta;
            }
        }
    }
    // Every member of a cycle shows the error, whatever its own formula would make of it.
    if (!ciclica.empty()) {
        // Computes every formula again from the stored values and keeps a result only if it is an
        // error, so an error already given is never replaced by an ordinary value.
        for (int giro = 0; giro < 2; ++giro)
            for (const auto& f : formule) {
                CellaFoglio& c = cella(f);
                Valore v = c.calcolo->formula.calcola(leggi);
                if (v.errore()) c.calcolo->valore = v;
            }
    }
}

// Rebuilds the sheet for an insertion or deletion of cells. The moving band is the range of rows
// or columns across the direction of the shift; cells outside it keep their place, but their
// formulas still have their references adjusted.
void FoglioCalcolo::sposta(const Spostamento& s) {
    struct Spostata {
        int riga, colonna;
        CellaFoglio cella;
    };
    auto nella_fascia = [&](int riga, int colonna) {
        const int fuori = s.righe ? colonna : riga;
        return fuori >= s.limite_da && fuori <= s.limite_a;
    };
    // An insertion that would push a value past the last row or column is refused, before anything moves; a
    // cell with only a format pushed off goes.
    if (s.inserisci)
        for (const auto& [r, celle] : righe_)
            for (const auto& [col, c] : celle) {
                // A copy, since sposta_coordinata changes its argument and this pass must only
                // test. Its false means that the coordinate has no place after the move.
                int lungo = s.righe ? r : col;
                if (c.tipo != CellaFoglio::Tipo::vuota && nella_fascia(r, col) && !sposta_coordinata(lungo, s))
                    throw std::invalid_argument("Impossibile inserire: la cella " + nome_cella(r, col) +
                                                " non è vuota e uscirebbe dal foglio");
            }
    std::vector<Spostata> nuove;
    for (auto& [r, celle] : righe_)
        for (auto& [col, c] : celle) {
            // Local copies take the new position. The conditional passed below is itself one of
            // these two variables, not a temporary, so the call changes the row or the column
            // directly.
            int riga = r, colonna = col;
            if (nella_fascia(riga, colonna) && !sposta_coordinata(s.righe ? riga : colonna, s))
                continue;  // deleted, or a format pushed off the sheet
            if (c.tipo == CellaFoglio::Tipo::formula) c.calcolo->formula.sposta(s);
            nuove.push_back({riga, colonna, std::move(c)});
        }
    // Moved and unmoved cells come out mixed, while the rebuilding below only appends. Sorting by
    // row and then column restores the column order that the searches need.
    std::sort(nuove.begin(), nuove.end(), [](const Spostata& x, const Spostata& y) {
        return x.riga != y.riga ? x.riga < y.riga : x.colonna < y.colonna;
    });
    righe_.clear();
    for (Spostata& x : nuove) righe_[x.riga].emplace_back(x.colonna, std::move(x.cella));
    // A merged area outside the moving band stays; one within it moves with its corners; one the band cuts
    // through stays only if the move leaves it where it is.
    std::vector<Area> unite;
    for (const Area& a : unite_) {
        const int fuori_da = s.righe ? a.prima_colonna : a.prima_riga;
        const int fuori_a = s.righe ? a.ultima_colonna : a.ultima_riga;
        Area b = a;
        // Both corners are moved along the direction of the shift. If either is deleted or leaves
        // the sheet, a merged area that touches the band is dropped.
        const bool spostata = sposta_coordinata(s.righe ? b.prima_riga : b.prima_colonna, s) &&
                              sposta_coordinata(s.righe ? b.ultima_riga : b.ultima_colonna, s);
        if (fuori_a < s.limite_da || fuori_da > s.limite_a) unite.push_back(a);
        else if (spostata && (b == a || (fuori_da >= s.limite_da && fuori_a <= s.limite_a)) &&
                 (b.prima_riga != b.ultima_riga || b.prima_colonna != b.ultima_colonna))
            unite.push_back(b);
    }
    unite_ = std::move(unite);
    // Whole rows or columns take their sizes with them.
    if (s.limite_da <= 1 && s.limite_a >= (s.righe ? MASSIMO_COLONNE : MASSIMO_RIGHE)) {
        // Reached only when the band spans the whole sheet across the shift; a partial shift
        // leaves heights and widths alone. The sizes of deleted rows or columns are dropped with
        // them.
        auto& dimensioni = s.righe ? altezze_ : larghezze_;
        std::map<int, double> nuove_dim;
        for (const auto& [indice, v] : dimensioni) {
            int i = indice;
            if (sposta_coordinata(i, s)) nuove_dim[i] = v;
        }
        dimensioni = std::move(nuove_dim);
    }
    cambiato();
}

namespace {

// Modes 1 and 2 shift columns or rows within the selection's own rows or columns only; 3 and 4
// shift whole rows or columns. For rows 2 to 3 and columns 4 to 5, mode 1 moves from columns 4 to
// 5 within rows 2 to 3.
Spostamento spostamento(int modo, const Area& a, bool inserisci) {
    Spostamento s;
    s.inserisci = inserisci;
    switch (modo) {
        case 1: s = {false, inserisci, a.prima_colonna, a.ultima_colonna, a.prima_riga, a.ultima_riga}; break;
        case 2: s = {true, inserisci, a.prima_riga, a.ultima_riga, a.prima_colonna, a.ultima_colonna}; break;
        case 3: s = {true, inserisci, a.prima_riga, a.ultima_riga, 1, MASSIMO_COLONNE}; break;
        case 4: s = {false, inserisci, a.prima_colonna, a.ultima_colonna, 1, MASSIMO_RIGHE}; break;
        default: throw std::invalid_argument("modo non valido");
    }
    return s;
}

}  // namespace

// The selection keeps its coordinates afterwards, so a second call acts on the same place, not on
// the cells that moved away.
void FoglioCalcolo::inserisci_celle(int modo) { sposta(spostamento(modo, selezione_, true)); }
void FoglioCalcolo::elimina_celle(int modo) { sposta(spostamento(modo, selezione_, false)); }

// Sorts the area's rows, or its columns when per_righe is false, by the values in one column or
// row. The key's sign gives the direction. Formulas travel with their references as written, and
// merged areas, heights and widths stay where they are.
void FoglioCalcolo::ordina(const Area& area, bool per_righe, int chiave) {
    Area a = normalizzata(area);
    controlla(a.prima_riga, a.prima_colonna);
    controlla(a.ultima_riga, a.ultima_colonna);
    if (chiave == 0) throw std::invalid_argument("chiave non valida");
    const bool decrescente = chiave < 0;
    const long chiave_assoluta = std::labs(static_cast<long>(chiave));
    const int primo = per_righe ? a.prima_colonna : a.prima_riga;
    const int ultimo = per_righe ? a.ultima_colonna : a.ultima_riga;
    // Counted from the range's first column (row) when it lies before it.
    const long k = chiave_assoluta < primo ? primo + chiave_assoluta - 1 : chiave_assoluta;
    // With an area of columns 3 to 6, key 2 lies before it and means its second column, 3 + 2 - 1
    // = 4, while key 5 is already inside and means column 5 of the sheet.
    if (k < primo || k > ultimo) throw std::invalid_argument("chiave fuori dall'area");
    const int linee_da = per_righe ? a.prima_riga : a.prima_colonna;

    // The lines (rows, or columns) holding cells within the area, their cells taken out of the sheet: a sort
    // costs the cells it moves, not the area's size.
    ricalcola();
    struct Linea {
        Valore chiave;
        std::vector<std::pair<int, CellaFoglio>> celle;  // across the line, cell
        int posizione = 0;
    };
    std::map<int, Linea> linee;
    for (auto r = righe_.lower_bound(a.prima_riga); r != righe_.end() && r->first <= a.ultima_riga; ++r) {
        RigaCelle& riga = r->second;
        auto da = std::lower_bound(riga.begin(), riga.end(), a.prima_colonna, prima_colonna);
        auto fino = std::lower_bound(da, riga.end(), a.ultima_colonna + 1, prima_colonna);
        for (auto it = da; it != fino; ++it) {
            const int l = per_righe ? r->first : it->first, x = per_righe ? it->first : r->first;
            Linea& linea = linee[l];
            // The key is read before the cell is moved out on the next line. A line with nothing
            // stored in the key column keeps the default, empty key.
            if (x == k) linea.chiave = valore_cella(it->second);
            linea.celle.emplace_back(x, std::move(it->second));
        }
        // Takes out the emptied cells, so that the area's columns are free in each row when the
        // sorted cells come back.
        riga.erase(da, fino);
    }
    // Numbers, then texts (case ignored), then errors, in the order asked; lines with an empty key stay last in
    // their order, the empty lines among them counted.
    auto classe = [](const Valore& v) {
        switch (v.tipo) {
            case Valore::Tipo::numero: return 0;
            case Valore::Tipo::testo: return 1;
            case Valore::Tipo::errore: return 2;
            case Valore::Tipo::vuoto: return 3;
        }
        return 3;
    };
    std::vector<Linea*> con_chiave;
    std::vector<std::pair<int, Linea*>> senza_chiave;  // lines before it with an empty key, line
    // Lines come in sheet order, so l - linee_da less the keyed lines so far is how many keyless
    // ones precede it, stored or not. With rows from 2, a key in row 2, nothing in row 3 and cells
    // without a key in row 4, row 4 gets 4 - 2 - 1 = 1.
    for (auto& [l, linea] : linee) {
        if (classe(linea.chiave) != 3) con_chiave.push_back(&linea);
        else senza_chiave.emplace_back(l - linee_da - static_cast<int>(con_chiave.size()), &linea);
    }
    std::stable_sort(con_chiave.begin(), con_chiave.end(), [&](const Linea* x, const Linea* y) {
        const int cx = classe(x->chiave), cy = classe(y->chiave);
        int cmp = 0;
        if (cx != cy) {
            cmp = cx < cy ? -1 : 1;
        } else if (cx == 0) {
            cmp = x->chiave.numero < y->chiave.numero ? -1 : x->chiave.numero > y->chiave.numero ? 1 : 0;
        } else {
            const std::string tx = maiuscolo(x->chiave.testo), ty = maiuscolo(y->chiave.testo);
            cmp = tx < ty ? -1 : tx > ty ? 1 : 0;
        }
        // Descending reverses the classes too: errors, then texts, then numbers. Equal keys give
        // false both ways, so the stable sort keeps their order in either direction.
        return decrescente ? cmp > 0 : cmp < 0;
    });
    const int piene = static_cast<int>(con_chiave.size());
    for (int i = 0; i < piene; ++i) con_chiave[static_cast<std::size_t>(i)]->posizione = linee_da + i;
    // Keyless lines follow all the keyed ones. If row 4 above has 1 before it and the area has two
    // keyed rows, it lands at 2 + 2 + 1 = 5, and row 4 stays free for the empty line.
    for (auto& [prima, linea] : senza_chiave) linea->posizione = linee_da + piene + prima;

    // Back in, each row's cells as one block where the area's columns were.
    struct Posata {
        int riga;
        std::pair<int, CellaFoglio> cella;
    };
    std::vector<Posata> posate;
    for (auto& [l, linea] : linee)
        for (auto& [x, c] : linea.celle)
            posate.push_back({per_righe ? linea.posizione : x, {per_righe ? x : linea.posizione, std::move(c)}});
    // No two cells share a target position, so the order is complete and the sort need not be
    // stable.
    std::sort(posate.begin(), posate.end(), [](const Posata& x, const Posata& y) {
        return x.riga != y.riga ? x.riga < y.riga : x.cella.first < y.cella.first;
    });
    for (std::size_t i = 0; i < posate.size();) {
        const int r = posate[i].riga;
        RigaCelle blocco;
        for (; i < posate.size() && posate[i].riga == r; ++i) blocco.push_back(std::move(posate[i].cella));
        RigaCelle& riga = righe_[r];
        // The area's columns were cleared from every row, so this finds the gap between the cells
        // left of the area and those right of it, and the block goes in already in column order.
        auto dove = std::lower_bound(riga.begin(), riga.end(), a.prima_colonna, prima_colonna);
        riga.insert(dove, std::make_move_iterator(blocco.begin()), std::make_move_iterator(blocco.end()));
    }
    cambiato();
}

}  // namespace office
