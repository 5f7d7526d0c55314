#include "office/foglio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "core/testo.h"
#include "office/formato.h"

namespace office {

namespace {

using Posizione = std::pair<int, int>;

std::string maiuscolo(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool nel_foglio(int riga, int colonna) {
    return riga >= 1 && riga <= MASSIMO_RIGHE && colonna >= 1 && colonna <= MASSIMO_COLONNE;
}

// The value a cell holds, formulas as last computed.
Valore valore_cella(const CellaFoglio& c) {
    switch (c.tipo) {
        case CellaFoglio::Tipo::vuota: return {};
        case CellaFoglio::Tipo::testo: return Valore::di_testo(c.testo);
        case CellaFoglio::Tipo::numero: return Valore::di_numero(c.numero);
        case CellaFoglio::Tipo::formula: return c.valore;
    }
    return {};
}

// The text a cell shows: a number in the cell's format.
std::string testo_mostrato_cella(const CellaFoglio& c) {
    Valore v = valore_cella(c);
    if (v.tipo == Valore::Tipo::numero) return formatta_numero(v.numero, c.formato.empty() ? FORMATO_GENERALE : c.formato);
    return testo_valore(v);
}

Area normalizzata(Area a) {
    if (a.prima_riga > a.ultima_riga) std::swap(a.prima_riga, a.ultima_riga);
    if (a.prima_colonna > a.ultima_colonna) std::swap(a.prima_colonna, a.ultima_colonna);
    return a;
}

}  // namespace

bool CellaFoglio::senza_formato() const {
    return formato.empty() && carattere == Carattere{} && !riempimento && bordi == Bordi{} &&
           allineamento == ALLINEA_GENERALE;
}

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

CellaFoglio& FoglioCalcolo::cella_scrivibile(int riga, int colonna) {
    controlla(riga, colonna);
    return celle_[{riga, colonna}];
}

int FoglioCalcolo::ultima_riga() const {
    int n = 0;
    for (const auto& [p, c] : celle_)
        if (c.tipo != CellaFoglio::Tipo::vuota || !c.senza_formato()) n = std::max(n, p.first);
    return n;
}

int FoglioCalcolo::ultima_colonna() const {
    int n = 0;
    for (const auto& [p, c] : celle_)
        if (c.tipo != CellaFoglio::Tipo::vuota || !c.senza_formato()) n = std::max(n, p.second);
    return n;
}

const CellaFoglio* FoglioCalcolo::trova(int riga, int colonna) const {
    ricalcola();
    auto it = celle_.find({riga, colonna});
    return it == celle_.end() ? nullptr : &it->second;
}

Valore FoglioCalcolo::valore(int riga, int colonna) const {
    const CellaFoglio* c = trova(riga, colonna);
    return c ? valore_cella(*c) : Valore{};
}

std::string FoglioCalcolo::testo(int riga, int colonna) const { return testo_valore(valore(riga, colonna)); }

std::string FoglioCalcolo::testo_mostrato(int riga, int colonna) const {
    const CellaFoglio* c = trova(riga, colonna);
    return c ? testo_mostrato_cella(*c) : std::string{};
}

std::string FoglioCalcolo::testo_modifica(int riga, int colonna) const {
    const CellaFoglio* c = trova(riga, colonna);
    if (!c) return {};
    switch (c->tipo) {
        case CellaFoglio::Tipo::formula: return "=" + c->formula.testo();
        case CellaFoglio::Tipo::numero: return formatta_numero(c->numero, FORMATO_GENERALE);
        default: return c->testo;
    }
}

std::string FoglioCalcolo::formula(int riga, int colonna) const {
    auto it = celle_.find({riga, colonna});
    if (it == celle_.end() || it->second.tipo != CellaFoglio::Tipo::formula) return {};
    return it->second.formula.testo();
}

core::Cella FoglioCalcolo::cella(int riga, int colonna) const {
    core::Cella x;
    const CellaFoglio* c = trova(riga, colonna);
    if (!c) return x;
    x.formato = c->formato;
    x.grassetto = c->carattere.grassetto;
    x.carattere = c->carattere.nome;
    x.dimensione = c->carattere.dimensione;
    x.bordo_superiore = c->bordi.superiore != 0;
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
            x.formula = c->formula.testo();
            if (c->valore.tipo == Valore::Tipo::numero) {
                x.numero = c->valore.numero;
            } else {
                x.risultato_testo = true;
                x.testo = c->valore.testo;
            }
            break;
    }
    return x;
}

void FoglioCalcolo::imposta_numero(int riga, int colonna, double valore) {
    if (!std::isfinite(valore)) throw std::invalid_argument("numero non valido");
    CellaFoglio& c = cella_scrivibile(riga, colonna);
    c.tipo = CellaFoglio::Tipo::numero;
    c.numero = valore;
    c.testo.clear();
    c.formula = Formula();
    cambiato();
}

void FoglioCalcolo::imposta_testo(int riga, int colonna, const std::string& testo) {
    CellaFoglio& c = cella_scrivibile(riga, colonna);
    c.tipo = testo.empty() ? CellaFoglio::Tipo::vuota : CellaFoglio::Tipo::testo;
    c.testo = testo;
    c.formula = Formula();
    cambiato();
}

void FoglioCalcolo::imposta_formula(int riga, int colonna, const std::string& formula) {
    if (core::senza_spazi(formula).empty()) return;
    controlla(riga, colonna);
    Formula f = Formula::analizza(formula);  // throws before anything changes
    CellaFoglio& c = cella_scrivibile(riga, colonna);
    c.tipo = CellaFoglio::Tipo::formula;
    c.formula = std::move(f);
    c.testo.clear();
    cambiato();
}

void FoglioCalcolo::imposta_da_utente(int riga, int colonna, const std::string& immesso) {
    if (!immesso.empty() && immesso[0] == '=' && immesso.size() > 1) {
        imposta_formula(riga, colonna, immesso);
    } else if (auto n = leggi_numero_italiano(immesso)) {
        imposta_numero(riga, colonna, *n);
    } else {
        imposta_testo(riga, colonna, immesso);
    }
}

void FoglioCalcolo::svuota_celle() {
    celle_.clear();
    larghezze_.clear();
    altezze_.clear();
    cambiato();
}

void FoglioCalcolo::seleziona(const Area& area) {
    Area a = normalizzata(area);
    controlla(a.prima_riga, a.prima_colonna);
    controlla(a.ultima_riga, a.ultima_colonna);
    selezione_ = a;
    attiva_ = {a.prima_riga, a.prima_colonna};
    notifica();
}

void FoglioCalcolo::imposta_cella_attiva(int riga, int colonna) { seleziona({riga, colonna, riga, colonna}); }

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
    imposta_bordi_selezione(-1, -1, 2, -1, -1, -1, 0, -1);
}

std::string FoglioCalcolo::riferimento_selezione() const {
    std::string a = nome_cella(selezione_.prima_riga, selezione_.prima_colonna);
    std::string b = nome_cella(selezione_.ultima_riga, selezione_.ultima_colonna);
    return a == b ? a : a + ":" + b;
}

template <class F>
void FoglioCalcolo::per_selezione(F f) {
    // Row by row along the map, a cell made where there is none: a range of thousands of rows costs one
    // search per row, not one per cell.
    for (int r = selezione_.prima_riga; r <= selezione_.ultima_riga; ++r) {
        auto it = celle_.lower_bound({r, selezione_.prima_colonna});
        for (int c = selezione_.prima_colonna; c <= selezione_.ultima_colonna; ++c, ++it) {
            controlla(r, c);
            if (it == celle_.end() || it->first != Posizione{r, c}) it = celle_.try_emplace(it, Posizione{r, c});
            f(it->second);
        }
    }
    notifica();
}

std::string FoglioCalcolo::formato_selezione() const {
    auto it = celle_.find({selezione_.prima_riga, selezione_.prima_colonna});
    if (it == celle_.end() || it->second.formato.empty()) return FORMATO_GENERALE;
    return it->second.formato;
}

void FoglioCalcolo::imposta_formato_selezione(const std::string& formato) {
    if (!formato_valido(formato)) throw std::invalid_argument("formato non valido: " + formato);
    std::string f = formato;
    if (f.size() == 7 && maiuscolo(f) == "GENERAL") f.clear();
    per_selezione([&](CellaFoglio& c) { c.formato = f; });
}

void FoglioCalcolo::imposta_bordi_selezione(int sinistro, int destro, int superiore, int inferiore,
                                            int32_t colore_sinistro, int32_t colore_destro,
                                            int32_t colore_superiore, int32_t colore_inferiore) {
    auto imposta = [](int& dove, int valore) {
        if (valore >= 0) dove = valore;
    };
    auto colore = [](int32_t& dove, int32_t valore) {
        if (valore >= 0) dove = valore;
    };
    per_selezione([&](CellaFoglio& c) {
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

void FoglioCalcolo::imposta_carattere_selezione(const Carattere& carattere) {
    if (carattere.dimensione < 0) throw std::invalid_argument("dimensione non valida");
    per_selezione([&](CellaFoglio& c) { c.carattere = carattere; });
}

void FoglioCalcolo::imposta_riempimento_selezione(int32_t colore) {
    per_selezione([&](CellaFoglio& c) {
        c.riempimento = true;
        c.colore_sfondo = colore & 0xFFFFFF;
    });
}

void FoglioCalcolo::imposta_allineamento_selezione(int orizzontale) {
    if (orizzontale != ALLINEA_GENERALE && orizzontale != ALLINEA_SINISTRA && orizzontale != ALLINEA_CENTRO &&
        orizzontale != ALLINEA_DESTRA && orizzontale != ALLINEA_CENTRO_CELLE)
        throw std::invalid_argument("allineamento non valido");
    int colonne = selezione_.ultima_colonna - selezione_.prima_colonna + 1;
    per_selezione([&](CellaFoglio& c) {
        c.allineamento = orizzontale;
        c.colonne_centrate = 1;
    });
    if (orizzontale == ALLINEA_CENTRO_CELLE)
        for (int r = selezione_.prima_riga; r <= selezione_.ultima_riga; ++r)
            celle_[{r, selezione_.prima_colonna}].colonne_centrate = colonne;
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

void FoglioCalcolo::adatta_colonne(const Area& area) {
    Area a = normalizzata(area);
    // One pass over the area's rows, the longest shown text kept per column.
    std::map<int, std::size_t> massimi;
    ricalcola();
    for (auto it = celle_.lower_bound({a.prima_riga, 0}); it != celle_.end() && it->first.first <= a.ultima_riga; ++it) {
        const int c = it->first.second;
        if (c < a.prima_colonna || c > a.ultima_colonna) continue;
        std::size_t& m = massimi[c];
        m = std::max(m, core::lunghezza_utf8(testo_mostrato_cella(it->second)));
    }
    for (const auto& [c, massimo] : massimi)
        if (massimo > 0) larghezze_[c] = std::min<double>(static_cast<double>(massimo) + 2, MASSIMA_DIMENSIONE);
    notifica();
}

void FoglioCalcolo::imposta_nome(const std::string& nome) {
    std::string n = core::senza_spazi(nome);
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
    if (!da_calcolare_) return;
    da_calcolare_ = false;
    auto& celle = const_cast<std::map<Posizione, CellaFoglio>&>(celle_);
    enum Stato : unsigned char { nuova, in_corso, fatta };
    std::map<Posizione, Stato> stato;
    std::vector<Posizione> formule;
    for (auto& [p, c] : celle)
        if (c.tipo == CellaFoglio::Tipo::formula) {
            stato[p] = nuova;
            formule.push_back(p);
        }
    auto leggi = [&](int r, int c) -> Valore {
        auto it = celle.find({r, c});
        return it == celle.end() ? Valore{} : valore_cella(it->second);
    };
    // The formulas a formula reads.
    auto dipendenze = [&](const Posizione& p, std::vector<Posizione>& v) {
        v.clear();
        for (const auto& a : celle.at(p).formula.aree()) {
            int r1 = std::min(a.inizio.riga, a.fine.riga), r2 = std::max(a.inizio.riga, a.fine.riga);
            int c1 = std::min(a.inizio.colonna, a.fine.colonna), c2 = std::max(a.inizio.colonna, a.fine.colonna);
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
            Posizione p = pila.back().first;
            Stato& s = stato[p];
            if (s == fatta) {
                pila.pop_back();
            } else if (s == nuova) {
                s = in_corso;
                dipendenze(p, dip);
                for (const auto& d : dip) {
                    Stato sd = stato[d];
                    if (sd == in_corso) ciclica[p] = true;
                    else if (sd == nuova) pila.push_back({d, false});
                }
            } else {
                pila.pop_back();
                CellaFoglio& c = celle.at(p);
                c.valore = ciclica.count(p) ? Valore::di_errore(ERRORE_VALORE) : c.formula.calcola(leggi);
                s = fatta;
            }
        }
    }
    // Every member of a cycle shows the error, whatever its own formula would make of it.
    if (!ciclica.empty()) {
        for (int giro = 0; giro < 2; ++giro)
            for (const auto& f : formule) {
                CellaFoglio& c = celle.at(f);
                Valore v = c.formula.calcola(leggi);
                if (v.errore()) c.valore = v;
            }
    }
}

void FoglioCalcolo::sposta(const Spostamento& s) {
    std::map<Posizione, CellaFoglio> nuove;
    int n = s.a - s.da + 1;
    for (auto& [p, c] : celle_) {
        int riga = p.first, colonna = p.second;
        int& lungo = s.righe ? riga : colonna;
        int fuori = s.righe ? colonna : riga;
        if (fuori >= s.limite_da && fuori <= s.limite_a) {
            if (s.inserisci) {
                if (lungo >= s.da) lungo += n;
            } else if (lungo > s.a) {
                lungo -= n;
            } else if (lungo >= s.da) {
                continue;  // deleted
            }
        }
        if (!nel_foglio(riga, colonna)) continue;  // pushed off the sheet
        nuove.emplace(Posizione{riga, colonna}, std::move(c));
    }
    for (auto& [p, c] : nuove)
        if (c.tipo == CellaFoglio::Tipo::formula) c.formula.sposta(s);
    celle_ = std::move(nuove);
    // Whole rows or columns take their sizes with them.
    if (s.limite_da <= 1 && s.limite_a >= (s.righe ? MASSIMO_COLONNE : MASSIMO_RIGHE)) {
        auto& dimensioni = s.righe ? altezze_ : larghezze_;
        std::map<int, double> nuove_dim;
        for (const auto& [indice, v] : dimensioni) {
            int i = indice;
            if (s.inserisci) {
                if (i >= s.da) i += n;
            } else if (i > s.a) {
                i -= n;
            } else if (i >= s.da) {
                continue;
            }
            nuove_dim[i] = v;
        }
        dimensioni = std::move(nuove_dim);
    }
    cambiato();
}

namespace {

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

void FoglioCalcolo::inserisci_celle(int modo) { sposta(spostamento(modo, selezione_, true)); }
void FoglioCalcolo::elimina_celle(int modo) { sposta(spostamento(modo, selezione_, false)); }

void FoglioCalcolo::ordina(const Area& area, bool per_righe, int chiave) {
    Area a = normalizzata(area);
    controlla(a.prima_riga, a.prima_colonna);
    controlla(a.ultima_riga, a.ultima_colonna);
    if (chiave == 0) throw std::invalid_argument("chiave non valida");
    bool decrescente = chiave < 0;
    int k = std::abs(chiave);
    int primo = per_righe ? a.prima_colonna : a.prima_riga;
    int ultimo = per_righe ? a.ultima_colonna : a.ultima_riga;
    if (k < primo) k = primo + k - 1;  // counted from the range's first column (row)
    if (k < primo || k > ultimo) throw std::invalid_argument("chiave fuori dall'area");

    int linee_da = per_righe ? a.prima_riga : a.prima_colonna;
    int linee_a = per_righe ? a.ultima_riga : a.ultima_colonna;
    struct Linea {
        Valore chiave;
        std::vector<std::pair<int, CellaFoglio>> celle;  // offset across the line, cell
    };
    std::vector<Linea> linee;
    for (int l = linee_da; l <= linee_a; ++l) {
        Linea linea;
        linea.chiave = per_righe ? valore(l, k) : valore(k, l);
        for (int x = primo; x <= ultimo; ++x) {
            Posizione p = per_righe ? Posizione{l, x} : Posizione{x, l};
            auto it = celle_.find(p);
            if (it != celle_.end()) {
                linea.celle.emplace_back(x, std::move(it->second));
                celle_.erase(it);
            }
        }
        linee.push_back(std::move(linea));
    }
    // Numbers, then texts (case ignored), then errors; empty cells always last.
    auto classe = [](const Valore& v) {
        switch (v.tipo) {
            case Valore::Tipo::numero: return 0;
            case Valore::Tipo::testo: return 1;
            case Valore::Tipo::errore: return 2;
            case Valore::Tipo::vuoto: return 3;
        }
        return 3;
    };
    std::stable_sort(linee.begin(), linee.end(), [&](const Linea& x, const Linea& y) {
        int cx = classe(x.chiave), cy = classe(y.chiave);
        if (cx == 3 || cy == 3) return cx < cy;
        int cmp = 0;
        if (cx != cy) cmp = cx < cy ? -1 : 1;
        else if (cx == 0) cmp = x.chiave.numero < y.chiave.numero ? -1 : x.chiave.numero > y.chiave.numero ? 1 : 0;
        else {
            std::string tx = maiuscolo(x.chiave.testo), ty = maiuscolo(y.chiave.testo);
            cmp = tx < ty ? -1 : tx > ty ? 1 : 0;
        }
        return decrescente ? cmp > 0 : cmp < 0;
    });
    for (int i = 0; i < static_cast<int>(linee.size()); ++i) {
        int l = linee_da + i;
        for (auto& [x, c] : linee[static_cast<std::size_t>(i)].celle)
            celle_[per_righe ? Posizione{l, x} : Posizione{x, l}] = std::move(c);
    }
    cambiato();
}

}  // namespace office
