#include "journal/somme.h"

#include <algorithm>
#include <unordered_map>

#include "core/data.h"
#include "core/errori.h"
#include "core/store/file_dati.h"

namespace journal {

using namespace core;

namespace {

bool fra_i_tipi(const Periodo& p, const std::string& tipo) {
    return p.tipi.empty() || std::find(p.tipi.begin(), p.tipi.end(), tipo) != p.tipi.end();
}

// Reports a failed read and hands its status back.
int fallita(Contesto& ctx, int stato, int archivio, int posizione) {
    if (stato != STATO_OK) errore_archivio(ctx, stato, OP_LETTURA_DATI, archivio, posizione);
    return stato;
}

// The period's lines of `mc` in stored order: a plain pass over the table, the dates decided by the query.
int scorri_periodo(File<RecMovContabile>& mc, const Periodo& p, Selezione<RecMovContabile>& sel,
                   const LetturaRiga& riga) {
    sel.dove(&RecMovContabile::data_registrazione, Confronto::AlMeno, p.dalla)
        .dove(&RecMovContabile::data_registrazione, Confronto::AlPiu, p.alla);
    // One type goes to the query; several are picked here (the query's conditions all hold together).
    if (p.tipi.size() == 1) sel.dove(&RecMovContabile::tipo_documento, Confronto::Uguale, p.tipi.front());
    auto righe = mc.scorri(IndiceMovContabile::Primaria, sel);
    for (const RecMovContabile& r : righe)
        if (p.tipi.size() == 1 || fra_i_tipi(p, r.tipo_documento)) riga(r, mc.chiave_record());
    return righe.stato();
}

// The same along the date index (index 1) from the first day, as far as the last: the lines of other days are
// never looked up. The last day stays out of the query: the store would walk on to the index's end looking for
// lines that pass. The types are picked here for the same reason.
int scorri_per_data(File<RecMovContabile>& mc, const Periodo& p, Selezione<RecMovContabile>& sel,
                    const LetturaRiga& riga) {
    auto righe = mc.scorri_da(p.dalla, IndiceMovContabile::DataRegistrazione, sel);
    for (const RecMovContabile& r : righe) {
        if (r.data_registrazione > p.alla) break;
        if (fra_i_tipi(p, r.tipo_documento)) riga(r, mc.chiave_record());
    }
    return righe.stato();
}

// Whether the period's lines are best read along the date index. When its entries carry what is read, always: a
// quarter costs a quarter of the year. Otherwise each line found there is looked up in the table by its key, at
// several times the cost of passing a line in a plain pass, and the index pays off for a period shorter than a
// month only (measured: a day costs a tenth of the pass, a month about the same, a quarter twice).
bool per_data(File<RecMovContabile>& mc, const Periodo& p, const Selezione<RecMovContabile>& sel) {
    if (mc.porta(IndiceMovContabile::DataRegistrazione, sel)) return true;
    auto d = Data::da_chiave(p.dalla);
    return d && p.alla < d->aggiungi_mesi(1).chiave();
}

}  // namespace

namespace detail {

int righe_periodo(Contesto& ctx, const Periodo& p, int posizione, Selezione<RecMovContabile>& sel,
                  const LetturaRiga& riga) {
    if (p.alla < p.dalla) return STATO_OK;  // no day: nothing to read
    File<RecMovContabile> mc;
    int s = apri_mov_contabili(ctx, mc);  // a failed opening is reported there
    if (s != STATO_OK) return s;
    s = per_data(mc, p, sel) ? scorri_per_data(mc, p, sel, riga) : scorri_periodo(mc, p, sel, riga);
    chiudi_mov_contabili(ctx, mc);
    return fallita(ctx, s, ARCHIVIO_MOV_CONTABILI, posizione);
}

int righe_giornale(Contesto& ctx, const Periodo& p, int posizione, Selezione<RecMovContabile>& sel,
                   const LetturaRiga& riga) {
    if (p.alla < p.dalla) return STATO_OK;  // no day: nothing to read
    File<RecMovContabile> mc;
    int s = apri_mov_contabili(ctx, mc);
    if (s != STATO_OK) return s;
    // Along index 12 from the first day, as far as the last: the types are picked here, for the same reason as
    // the dates of an account's lines.
    {
        auto righe = mc.scorri_da(p.dalla, IndiceMovContabile::ChiaveGiornale, sel);
        for (const RecMovContabile& r : righe) {
            if (r.data_registrazione > p.alla) break;
            if (r.data_registrazione < p.dalla || !fra_i_tipi(p, r.tipo_documento)) continue;
            riga(r, mc.chiave_record());
        }
        s = righe.stato();
    }
    chiudi_mov_contabili(ctx, mc);
    return fallita(ctx, s, ARCHIVIO_MOV_CONTABILI, posizione);
}

int righe_conto(Contesto& ctx, const std::string& codice, const Periodo& p, int posizione,
                Selezione<RecMovContabile>& sel, const LetturaRiga& riga) {
    if (p.alla < p.dalla) return STATO_OK;  // no day: nothing to read
    File<RecMovContabile> mc;
    int s = apri_mov_contabili(ctx, mc);
    if (s != STATO_OK) return s;
    // Along index 11 (account & date) from the first day: the walk stops at the account's last line of the
    // period. A condition in the query would not stop it: the store would walk on looking for lines that pass.
    const std::string fine = codice + p.alla;
    {
        auto righe = mc.scorri_da(codice + p.dalla, IndiceMovContabile::ChiaveContoData, sel);
        for (const RecMovContabile& r : righe) {
            if (r.chiave_conto_data > fine) break;
            if (r.codice_conto != codice || r.data_registrazione < p.dalla || r.data_registrazione > p.alla ||
                !fra_i_tipi(p, r.tipo_documento))
                continue;
            riga(r, mc.chiave_record());
        }
        s = righe.stato();
    }
    chiudi_mov_contabili(ctx, mc);
    return fallita(ctx, s, ARCHIVIO_MOV_CONTABILI, posizione);
}

}  // namespace detail

Periodo prima_del(const Contesto& ctx, const std::string& dalla) {
    Periodo p{ctx.anno_lavoro, {}, {}};
    auto d = Data::da_chiave(dalla);
    if (!d || dalla <= ctx.anno_lavoro + "0101") return p;  // alla < dalla: no line
    if (--d->giorno == 0) {
        if (--d->mese == 0) {
            d->mese = 12;
            --d->anno;
        }
        d->giorno = Data::giorni_del_mese(d->anno, d->mese);
    }
    p.alla = d->chiave();
    return p;
}

int somme_periodo(Contesto& ctx, const Periodo& p, SommePeriodo& out, int posizione) {
    out = {};
    if (p.alla < p.dalla) return STATO_OK;  // no day: nothing to read
    File<RecMovContabile> mc;
    int s = apri_mov_contabili(ctx, mc);  // a failed opening is reported there
    if (s != STATO_OK) return s;
    s = somme_periodo(ctx, mc, p, out, posizione);
    chiudi_mov_contabili(ctx, mc);
    return s;
}

int somme_periodo(Contesto& ctx, File<RecMovContabile>& mc, const Periodo& p, SommePeriodo& out, int posizione) {
    out = {};
    if (p.alla < p.dalla) return STATO_OK;
    // Only what is summed, and the type when types are picked.
    Selezione<RecMovContabile> sel;
    if (p.tipi.empty())
        sel.campi(&RecMovContabile::codice_conto, &RecMovContabile::importo_dare, &RecMovContabile::importo_avere);
    else
        sel.campi(&RecMovContabile::tipo_documento, &RecMovContabile::codice_conto, &RecMovContabile::importo_dare,
                  &RecMovContabile::importo_avere);
    // Summed by account in a hash table while reading, then handed out in code order.
    std::unordered_map<std::string, Somme> conti;
    const std::string* ultimo_codice = nullptr;
    Somme* ultime = nullptr;
    auto somma = [&](const RecMovContabile& r, const std::string&) {
        // Consecutive lines often share their account (the lines of a posting rarely do; a card's always).
        if (!ultimo_codice || *ultimo_codice != r.codice_conto) {
            auto it = conti.try_emplace(r.codice_conto).first;
            ultimo_codice = &it->first;
            ultime = &it->second;
        }
        ultime->aggiungi(r.importo_dare, r.importo_avere);
    };
    const int s = per_data(mc, p, sel) ? scorri_per_data(mc, p, sel, somma) : scorri_periodo(mc, p, sel, somma);
    if (s != STATO_OK) return fallita(ctx, s, ARCHIVIO_MOV_CONTABILI, posizione);
    for (auto& [codice, somme] : conti) {
        out.totale.aggiungi(somme);
        out.conti.emplace(codice, somme);
    }
    return STATO_OK;
}

int somme_per_livello(Contesto& ctx, const SommePeriodo& somme, std::map<std::string, Somme>& out, int posizione) {
    return somme_per_livello(ctx, ctx.hnd_pc, somme, out, posizione);
}

int somme_per_livello(Contesto& ctx, File<RecPianoConti>& pc, const SommePeriodo& somme,
                      std::map<std::string, Somme>& out, int posizione) {
    out.clear();
    // The levels above each entry: only the two codes are read of the chart's 62 fields.
    std::unordered_map<std::string, std::pair<std::string, std::string>> superiori;
    Selezione<RecPianoConti> sel;
    sel.campi(&RecPianoConti::codice_mastro, &RecPianoConti::codice_conto);
    auto voci = pc.scorri(IndicePianoConti::Primaria, sel);
    for (const RecPianoConti& v : voci) superiori.emplace(pc.chiave_record(), std::pair{v.codice_mastro, v.codice_conto});
    if (voci.stato() != STATO_OK) return fallita(ctx, voci.stato(), ARCHIVIO_PIANO_CONTI, posizione);
    for (const auto& [codice, proprie] : somme.conti) {
        out[codice].aggiungi(proprie);
        auto it = superiori.find(codice);
        if (it == superiori.end()) continue;
        const auto& [mastro, conto] = it->second;
        // Each level once: a mastro is its own mastro, a conto may name itself or its mastro.
        for (const std::string* livello : {&mastro, &conto}) {
            if (livello->empty() || *livello == codice || (livello == &conto && conto == mastro)) continue;
            out[*livello].aggiungi(proprie);
        }
    }
    return STATO_OK;
}

}  // namespace journal
