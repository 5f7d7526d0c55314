#pragma once
// A plain in-memory sheet, its window and a launcher that records what it is asked to start: what a report or
// the sheet commands leave in them can be read back.
#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/print/foglio_export.h"
#include "core/testo.h"

namespace test {

using core::Area;
using core::Cella;
using core::lettere_colonna;
using core::lunghezza_utf8;

// An in-memory grid: what a report or the sheet commands leave in it can be read back.
class FoglioProva : public core::Foglio {
public:
    std::string nome_foglio = "Foglio1";
    std::map<std::pair<int, int>, Cella> celle;
    Area sel;
    std::string formato_selezione;
    bool guasto = false;  // every operation fails
    int limite_colonne = 256;
    std::map<int, double> larghezze;

    void testo_in(int r, int c, const std::string& t) {
        Cella x;
        x.tipo = Cella::Tipo::testo;
        x.testo = t;
        celle[{r, c}] = x;
    }

    std::string nome() const override { return nome_foglio; }
    int ultima_riga() const override {
        int n = 0;
        for (const auto& [k, v] : celle) n = std::max(n, k.first);
        return n;
    }
    int ultima_colonna() const override {
        int n = 0;
        for (const auto& [k, v] : celle) n = std::max(n, k.second);
        return n;
    }
    std::string testo(int r, int c) const override {
        auto it = celle.find({r, c});
        if (it == celle.end()) return {};
        if (it->second.tipo == Cella::Tipo::numero) {
            char buf[64];  // as std::to_string shows it under "C", whatever the locale
            auto fine = std::to_chars(buf, buf + sizeof buf, it->second.numero, std::chars_format::fixed, 6).ptr;
            return std::string(buf, fine);
        }
        return it->second.tipo == Cella::Tipo::formula ? "=" + it->second.formula : it->second.testo;
    }
    Cella cella(int r, int c) const override {
        auto it = celle.find({r, c});
        return it == celle.end() ? Cella{} : it->second;
    }
    // Writing a value keeps the cell's formats.
    void imposta_numero(int r, int c, double v) override {
        controlla(c);
        Cella x = formati(r, c);
        x.tipo = Cella::Tipo::numero;
        x.numero = v;
        celle[{r, c}] = x;
    }
    void imposta_formula(int r, int c, const std::string& f) override {
        controlla(c);
        Cella x = formati(r, c);
        x.tipo = Cella::Tipo::formula;
        x.formula = f;
        celle[{r, c}] = x;
    }
    void imposta_cella_attiva(int r, int c) override { sel = {r, c, r, c}; }
    void imposta_formato_selezione(const std::string& f) override {
        formato_selezione = f;
        for (int r = sel.prima_riga; r <= sel.ultima_riga; ++r)
            for (int c = sel.prima_colonna; c <= sel.ultima_colonna; ++c) celle[{r, c}].formato = f;
    }
    Area selezione() const override {
        if (guasto) throw std::runtime_error("grid");
        return sel;
    }
    std::string riferimento_selezione() const override {
        std::string a = lettere_colonna(sel.prima_colonna) + std::to_string(sel.prima_riga);
        std::string b = lettere_colonna(sel.ultima_colonna) + std::to_string(sel.ultima_riga);
        return a == b ? a : a + ":" + b;
    }
    void imposta_testo(int r, int c, const std::string& t) override {
        controlla(c);
        Cella x = formati(r, c);
        x.tipo = Cella::Tipo::testo;
        x.testo = t;
        celle[{r, c}] = x;
    }
    void seleziona(const Area& a) override {
        controlla(a.ultima_colonna);
        sel = a;
    }
    void imposta_carattere(const Area& a, const std::string& nome, double dimensione, bool grassetto) override {
        per_area(a, [&](Cella& x) {
            x.carattere = nome;
            x.dimensione = dimensione;
            x.grassetto = grassetto;
        });
    }
    void imposta_bordo_superiore(const Area& a) override {
        per_area(a, [](Cella& x) { x.bordo_superiore = true; });
    }
    // The longest text as `testo` shows it.
    void adatta_colonne(const Area& a) override {
        controlla(a.ultima_colonna);
        for (int c = a.prima_colonna; c <= a.ultima_colonna; ++c) {
            std::size_t massimo = 0;
            for (int r = a.prima_riga; r <= a.ultima_riga; ++r) massimo = std::max(massimo, lunghezza_utf8(testo(r, c)));
            if (massimo > 0) larghezze[c] = static_cast<double>(massimo);
        }
    }
    double larghezza_colonna(int c) const override {
        auto it = larghezze.find(c);
        return it == larghezze.end() ? 0 : it->second;
    }

private:
    Cella formati(int r, int c) const {
        Cella x;
        Cella v = cella(r, c);
        x.formato = v.formato;
        x.grassetto = v.grassetto;
        x.carattere = v.carattere;
        x.dimensione = v.dimensione;
        x.bordo_superiore = v.bordo_superiore;
        return x;
    }
    template <class F>
    void per_area(const Area& a, F f) {
        controlla(a.ultima_colonna);
        for (int r = a.prima_riga; r <= a.ultima_riga; ++r)
            for (int c = a.prima_colonna; c <= a.ultima_colonna; ++c) f(celle[{r, c}]);
    }
    void controlla(int c) const {
        if (guasto || c > limite_colonne) throw std::runtime_error("grid");
    }
};

class FinestraProva : public core::FinestraFoglio {
public:
    FoglioProva grid;
    std::string nome_campo = "Foglio1";
    bool mostrata = true;
    bool tenuta = false;  // the user answers No to "Uscire senza registrare il foglio ": the window stays
    std::vector<std::string> chiamate;

    bool visibile() const override { return mostrata; }
    void scarica() override {
        chiamate.push_back("scarica");
        if (tenuta) return;
        mostrata = false;
        grid = FoglioProva{};
    }
    void nascondi() override {
        chiamate.push_back("nascondi");
        mostrata = false;
    }
    void ripristina() override {
        chiamate.push_back("ripristina");
        mostrata = true;
    }
    std::string nome() const override { return nome_campo; }
    core::Foglio& foglio() override { return grid; }
};

class AvviatoreRegistrato : public core::Avviatore {
public:
    bool riesce = true;
    std::vector<std::pair<std::string, std::vector<std::string>>> avviati;
    bool avvia(const std::string& p, const std::vector<std::string>& a) override {
        avviati.emplace_back(p, a);
        return riesce;
    }
};

}  // namespace test
