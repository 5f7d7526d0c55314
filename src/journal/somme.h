#pragma once
// The journal as the reports read it: the lines of a range of registration dates (every posting type, or some),
// their debit and credit summed by account and, from the chart, by conto and mastro; and the lines of one account
// from a date, in the order of its card. Balance sheets, settlements, account cards, statements and the year-end
// closing take their passes over the journal from here instead of each scanning "mc" its own way.
//
// Each read asks the store for the fields it uses and lets the store's own query pick the lines (dates, one type),
// so lines left out are never decoded; amounts are summed as `Valuta`. A read that fails, also part-way, is
// reported (operation 5 on the journal, at the caller's position) and its status returned: the caller then prints
// and shows nothing, not even what it received before the failure.
//
//   journal::Periodo p{"20260101", "20260331"};                   // "yyyymmdd", both days included
//   p.tipi = {journal::CAUSALE_FATTURA_VENDITA};                   // empty: every type
//   journal::SommePeriodo somme;
//   if (journal::somme_periodo(ctx, p, somme, POSIZIONE) != core::STATO_OK) return;  // reported
//   somme.conti["00023"].dare, somme.totale.saldo() ...            // by account posted; all lines
//   std::map<std::string, journal::Somme> voci;
//   if (journal::somme_per_livello(ctx, somme, voci, POSIZIONE) != core::STATO_OK) return;
//   voci["00004"].avere ...                                        // each account, conto and mastro
//   // Another year's: its journal and chart opened by the caller.
//   journal::somme_periodo(ctx, mc_2025, {"20250101", "20251231", {}}, somme, POSIZIONE);
//   journal::somme_per_livello(ctx, pc_2025, somme, voci, POSIZIONE);
//
//   // Lines by date or in line-number order, whichever reads less, with the named fields besides date and type:
//   journal::righe_periodo(ctx, p, POSIZIONE, [&](const core::RecMovContabile& r, const std::string& chiave) {...},
//                          &core::RecMovContabile::codice_conto, &core::RecMovContabile::importo_dare);
//   // Lines in journal order (index 12: date, the type's number part, line number), as the journal prints them:
//   journal::righe_giornale(ctx, p, POSIZIONE, [&](const core::RecMovContabile& r, const std::string&) {...},
//                           &core::RecMovContabile::descrizione, &core::RecMovContabile::codice_conto);
//   // Lines of one account from a date to a date, by date then line number (index 11):
//   journal::righe_conto(ctx, "00023", p, POSIZIONE, [&](const core::RecMovContabile& r, const std::string&) {...},
//                        &core::RecMovContabile::descrizione, &core::RecMovContabile::importo_dare);
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/store.h"
#include "core/valuta.h"

namespace journal {

struct Periodo {
    std::string dalla;  // "yyyymmdd", included
    std::string alla;   // "yyyymmdd", included
    std::vector<std::string> tipi;  // posting types (`tipo_documento`); empty: every type
};

struct Somme {
    core::Valuta dare;
    core::Valuta avere;
    long righe = 0;
    core::Valuta saldo() const { return dare - avere; }
    void aggiungi(double importo_dare, double importo_avere) {
        // A line moves one side: the other's zero needs no conversion.
        if (importo_dare != 0) dare += core::Valuta::da_double(importo_dare);
        if (importo_avere != 0) avere += core::Valuta::da_double(importo_avere);
        ++righe;
    }
    void aggiungi(const Somme& altre) {
        dare += altre.dare;
        avere += altre.avere;
        righe += altre.righe;
    }
};

struct SommePeriodo {
    std::map<std::string, Somme> conti;  // by the account posted (`codice_conto`)
    Somme totale;                        // of every line of the period
};

// A line as read, with its primary key (the line number "00000000").
using LetturaRiga = std::function<void(const core::RecMovContabile& riga, const std::string& chiave)>;

namespace detail {
int righe_periodo(core::Contesto& ctx, const Periodo& p, int posizione, core::Selezione<core::RecMovContabile>& sel,
                  const LetturaRiga& riga);
int righe_giornale(core::Contesto& ctx, const Periodo& p, int posizione, core::Selezione<core::RecMovContabile>& sel,
                   const LetturaRiga& riga);
int righe_conto(core::Contesto& ctx, const std::string& codice, const Periodo& p, int posizione,
                core::Selezione<core::RecMovContabile>& sel, const LetturaRiga& riga);
}  // namespace detail

// The working year's days before `dalla` ("yyyymmdd"): what a print from `dalla` carries in its progressive
// totals. Its range is empty when `dalla` is the year's first day or not a date.
Periodo prima_del(const core::Contesto& ctx, const std::string& dalla);

// Every line of the period, with `campi` read besides `data_registrazione` and `tipo_documento` (the other fields
// read as empty or zero): by date then line number when that is the cheaper read (as for the sums), otherwise in
// line-number order.
template <class... T>
int righe_periodo(core::Contesto& ctx, const Periodo& p, int posizione, const LetturaRiga& riga,
                  T core::RecMovContabile::*... campi) {
    core::Selezione<core::RecMovContabile> sel;
    sel.campi(&core::RecMovContabile::data_registrazione, &core::RecMovContabile::tipo_documento, campi...);
    return detail::righe_periodo(ctx, p, posizione, sel, riga);
}

// The lines of the period in journal order (index 12: registration date, the number part of the posting type,
// line number), with `campi` read besides `data_registrazione`, `tipo_documento` and `chiave_giornale`.
template <class... T>
int righe_giornale(core::Contesto& ctx, const Periodo& p, int posizione, const LetturaRiga& riga,
                   T core::RecMovContabile::*... campi) {
    core::Selezione<core::RecMovContabile> sel;
    sel.campi(&core::RecMovContabile::data_registrazione, &core::RecMovContabile::tipo_documento, campi...);
    return detail::righe_giornale(ctx, p, posizione, sel, riga);
}

// The lines of account `codice` in the period, by registration date and then line number, with `campi` read
// besides `codice_conto`, `data_registrazione`, `tipo_documento` and `chiave_conto_data`.
template <class... T>
int righe_conto(core::Contesto& ctx, const std::string& codice, const Periodo& p, int posizione,
                const LetturaRiga& riga, T core::RecMovContabile::*... campi) {
    core::Selezione<core::RecMovContabile> sel;
    sel.campi(&core::RecMovContabile::codice_conto, &core::RecMovContabile::data_registrazione,
              &core::RecMovContabile::tipo_documento, campi...);
    return detail::righe_conto(ctx, codice, p, posizione, sel, riga);
}

// The sums of the period's lines of the working year's journal by the account posted, reading only the fields
// summed: a period shorter than a month along the date index, a longer one in a plain pass over the table with
// the dates in the query (cheaper than looking its lines up one by one). On a failure `out` is left empty.
int somme_periodo(core::Contesto& ctx, const Periodo& p, SommePeriodo& out, int posizione);
// The same from `mc`, the journal of any year, open.
int somme_periodo(core::Contesto& ctx, core::File<core::RecMovContabile>& mc, const Periodo& p, SommePeriodo& out,
                  int posizione);

// The sums of every chart entry: each account posted with its own lines, each conto and mastro with the lines of
// the accounts below it (as the running totals add them: a line posted to a conto or mastro counts there once).
// An account that the chart lacks keeps its own sums and adds to no level. On a failed chart read `out` is empty.
int somme_per_livello(core::Contesto& ctx, const SommePeriodo& somme, std::map<std::string, Somme>& out,
                      int posizione);
// The same over `pc`, the chart of any year, open.
int somme_per_livello(core::Contesto& ctx, core::File<core::RecPianoConti>& pc, const SommePeriodo& somme,
                      std::map<std::string, Somme>& out, int posizione);

}  // namespace journal
