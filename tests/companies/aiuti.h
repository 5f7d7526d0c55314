#pragma once
// Fixtures of the company tests, built with the program's own procedures.
#include <functional>
#include <string>
#include <vector>

#include "core/store/records/tutti.h"
#include "core/store/store.h"
#include "support/ambiente.h"
#include "support/sql.h"

namespace test {

// The data directory as the first start leaves it, with only the demonstration company "AB" ever used.
void prepara_solo_azienda_prova(Ambiente& a);

// Creates a company through the creation procedure; its code, or "" when refused.
std::string nuova_azienda(Ambiente& a, const std::string& nome, const std::string& anno);

// A registry slot as a deleted company leaves it: no name; `usato` keeps the code's used mark.
void libera_slot(Ambiente& a, const std::string& codice, bool usato);

// Keys of a file in key order; empty when the file cannot be opened.
std::vector<std::string> chiavi(core::RecordStore& store, const core::NomeArchivio& nome);

template <class R>
R leggi(core::RecordStore& store, const core::NomeArchivio& nome, const std::string& chiave) {
    core::File<R> h;
    R r{};
    if (h.apri(store, nome) == core::STATO_OK) h.leggi_uguale(chiave, r);
    return r;
}

template <class R>
int scrivi(core::RecordStore& store, const core::NomeArchivio& nome, const std::string& chiave, const R& r,
           int modo = core::SCRIVI) {
    core::File<R> h;
    int s = h.apri(store, nome);
    return s != core::STATO_OK ? s : core::in_unita(h, [&] { return h.scrivi(chiave, r, modo); });
}

// Registers a chart entry in the chosen company and year under the next local code of "conto", as the entry
// forms do; `componi` makes the entry for the code. Returns the code.
std::string registra_voce(Ambiente& a, const std::function<core::RecPianoConti(const std::string&)>& componi);

// Posts an amount to the running totals of an entry of the chosen year.
void registra_movimento(Ambiente& a, const std::string& conto, double dare, double avere);

// Company "AC" "Rossi Srl" in year 2025, chosen, with entries of every kind and their postings:
//   banca        sottoconto "Banca" (p): opening 1000, debits 500, credits 200, final 1300
//   costo        sottoconto "Spese varie" under "Costi diversi" (e): debits 800
//   fornitore    supplier "Fornitore Alfa": credits 350, final -350
//   senza_natura sottoconto "Varie" with an empty nature: debits 75.50
//   cliente      customer "Cliente Beta" with address, notes and telephone: debits 1220
// "conto" then stands at 56.
struct AziendaConMovimenti {
    std::string liquidi, banca, costo, fornitore, senza_natura, cliente;
};
AziendaConMovimenti prepara_azienda_con_movimenti(Ambiente& a);

}  // namespace test
