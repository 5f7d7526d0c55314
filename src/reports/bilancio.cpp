/*
 * Turns the chart of accounts, with either a period's journal sums or the chart's own balances,
 * into the two statements of a balance sheet. `prepara_bilancio` drives a run: the chart comes
 * first, since both sources need it to tell an account's kind and nature, then each statement's
 * lines are collected and totalled. `piano_sezione` later picks one section's lines out of that
 * table by their sign, so amounts have to stay signed, debit above zero, until they reach it. Only
 * `PianoBilancio` holds state; the other functions work on what they are passed.
 */
#include "reports/bilancio.h"

#include <algorithm>

#include "accounts/piano_conti.h"
#include "core/errori.h"
#include "core/store/file_dati.h"

namespace reports {

using core::Valuta;

void ordina_righe_bilancio(RigheBilancio& righe) {
    // Both passes of the form's bubble sort exchange only on strict inequality: a stable sort gives their result.
    std::stable_sort(righe.begin(), righe.end(), [](const RigaBilancio& a, const RigaBilancio& b) {
        // `a` has to be tested first: two lines without a key then compare as equal, where the
        // other order would put each before the other and break the strict ordering that the sort
        // requires. Keys "", "0002", "0001" come out as "0001", "0002", "".
        if (a.chiave.empty()) return false;
        if (b.chiave.empty()) return true;
        return a.chiave < b.chiave;
    });
}

// The status is looked at after the loop, which a failed read can end early. On failure `voci_` is
// emptied again; `ordine_` is still empty then, as it is filled only past that check.
int PianoBilancio::leggi(core::Contesto& ctx, int posizione) {
    voci_.clear();
    ordine_.clear();
    using R = core::RecPianoConti;
    core::Selezione<R> sel;
    // The scan reads only the fields named here: one added to `VoceBilancio` has to be added to
    // this list too.
    sel.campi(&R::descrizione, &R::tipo_conto, &R::natura, &R::codice_conto, &R::codice_completo, &R::saldo_finale);
    std::vector<std::pair<std::string, std::string>> completi;
    auto voci = ctx.hnd_pc.scorri(core::IndicePianoConti::Primaria, sel);
    for (const R& r : voci) {
        const std::string& codice = ctx.hnd_pc.chiave_record();
        voci_.emplace(codice, VoceBilancio{r.descrizione, r.tipo_conto, r.natura, r.codice_conto, r.codice_completo,
                                           Valuta::da_double(r.saldo_finale)});
        // As the full-code index lists them: an entry without a full code is not in it.
        if (!r.codice_completo.empty()) completi.emplace_back(r.codice_completo, codice);
    }
    if (voci.stato() != core::STATO_OK) {
        voci_.clear();
        core::errore_archivio(ctx, voci.stato(), core::OP_LETTURA_DATI, core::ARCHIVIO_PIANO_CONTI, posizione);
        return voci.stato();
    }
    // Pairs compare by full code and then by account code, so entries sharing a full code still
    // come in a fixed order.
    std::sort(completi.begin(), completi.end());
    ordine_.reserve(completi.size());
    for (auto& [completo, codice] : completi) ordine_.push_back(std::move(codice));
    return core::STATO_OK;
}

// Null when the chart lacks the code. The pointer leads into the map, so it holds only until the
// next `leggi` on the same object.
const VoceBilancio* PianoBilancio::voce(const std::string& codice) const {
    auto it = voci_.find(codice);
    return it == voci_.end() ? nullptr : &it->second;
}

std::string PianoBilancio::descrizione(const std::string& codice) const {
    const VoceBilancio* v = voce(codice);
    return v ? v->descrizione : codice;
}

// Dates written "yyyymmdd" sort as text in calendar order, so max and min clip the period: with
// working year 2025, "20241115" to "20250331" becomes "20250101" to "20250331".
int somme_bilancio(core::Contesto& ctx, const std::string& dalla, const std::string& alla,
                   journal::SommePeriodo& out, int posizione) {
    // Lines carried over from another year stand in the journal too: only the working year's count.
    journal::Periodo p{std::max(dalla, ctx.anno_lavoro + "0101"), std::min(alla, ctx.anno_lavoro + "1231"), {}};
    return journal::somme_periodo(ctx, p, out, posizione);
}

namespace {

const char* natura_di(Prospetto p) {
    return p == Prospetto::Patrimoniale ? accounts::NATURA_PATRIMONIALE : accounts::NATURA_ECONOMICA;
}

bool sottoconto_di(const VoceBilancio& v, Prospetto p) {
    return v.tipo_conto == accounts::TIPO_SOTTOCONTO && v.natura == natura_di(p);
}

}  // namespace

RigheBilancio raccogli_movimenti(const PianoBilancio& piano, const journal::SommePeriodo& somme, Prospetto p) {
    RigheBilancio righe;
    if (p == Prospetto::Patrimoniale) {
        // The loop below adds to these two lines by index, 0 and 1, so they must be pushed first
        // and the sort must wait until the loop is over.
        righe.push_back({accounts::CONTO_CREDITI_CLIENTI, {}, "000010000500000"});
        righe.push_back({accounts::CONTO_DEBITI_FORNITORI, {}, "000020000600000"});
    } else {
        // As a prefix, "0" sorts ahead of any longer key beginning with 0. Its amount stays zero,
        // so it changes no total and shows in no section.
        righe.push_back({"0", {}, "0"});
    }
    // The sums come by account code, one per account: no line needs merging into an earlier one.
    for (const auto& [codice, s] : somme.conti) {
        const VoceBilancio* v = piano.voce(codice);
        if (!v) continue;  // not in the chart: no kind to place it by
        if (p == Prospetto::Patrimoniale && v->tipo_conto == accounts::TIPO_CLIENTE)
            righe[0].importo += s.saldo();
        else if (p == Prospetto::Patrimoniale && v->tipo_conto == accounts::TIPO_FORNITORE)
            righe[1].importo += s.saldo();
        else if (sottoconto_di(*v, p))
            righe.push_back({codice, s.saldo(), v->codice_completo});
    }
    ordina_righe_bilancio(righe);
    return righe;
}

RigheBilancio raccogli_saldi(const PianoBilancio& piano, Prospetto p) {
    RigheBilancio righe;
    if (p == Prospetto::Patrimoniale) {
        for (const char* conto : {accounts::CONTO_CREDITI_CLIENTI, accounts::CONTO_DEBITI_FORNITORI}) {
            const VoceBilancio* v = piano.voce(conto);
            // A conto missing from the chart still takes its place, at zero, and `piano_sezione`
            // passes over it.
            righe.push_back({conto, v ? v->saldo_finale : Valuta{}, "0"});
        }
    }
    for (const std::string& codice : piano.per_codice_completo()) {
        // The pointer cannot be null: each code in the order list entered the map during the same
        // read.
        const VoceBilancio& v = *piano.voce(codice);
        if (sottoconto_di(v, p)) righe.push_back({codice, v.saldo_finale, "0"});
    }
    return righe;
}

// Amounts of 100, -30 and -20 give `positivi` 100, `negativi` 50 and `differenza` 50; a zero
// amount touches neither side.
TotaliProspetto totali_prospetto(const RigheBilancio& righe) {
    TotaliProspetto t;
    for (const RigaBilancio& r : righe) {
        if (r.importo > Valuta{}) t.positivi += r.importo;
        if (r.importo < Valuta{}) t.negativi -= r.importo;
    }
    t.differenza = t.positivi - t.negativi;
    return t;
}

Prospetto prospetto_di(Sezione s) {
    return s == Sezione::Attivita || s == Sezione::Passivita ? Prospetto::Patrimoniale : Prospetto::Economico;
}

PianoSezione piano_sezione(Sezione s, const RigheBilancio& righe, const TotaliProspetto& t,
                           const PianoBilancio& piano) {
    PianoSezione out;
    out.sezione = s;
    const bool dare = s == Sezione::Attivita || s == Sezione::Costi;
    const bool patrimoniale = prospetto_di(s) == Prospetto::Patrimoniale;
    // "0" stands for no line shown yet. Lines skipped by the sign test leave it alone, so the
    // first line is the first one shown.
    std::string ultimo_conto = "0";
    for (const RigaBilancio& r : righe) {
        if (dare ? !(r.importo > Valuta{}) : !(r.importo < Valuta{})) continue;
        const VoceBilancio* v = piano.voce(r.codice);
        const std::string conto = v ? v->codice_conto : std::string{};
        // The customers', suppliers' and agents' lines stand for their conto: no heading above the first of them.
        const bool senza_prima = patrimoniale && (conto == accounts::CONTO_CREDITI_CLIENTI ||
                                                  conto == accounts::CONTO_DEBITI_FORNITORI ||
                                                  conto == accounts::CONTO_AGENTI);
        // With contos 00005, 00010, 00010, 00020 in the assets, the first line has no heading, the
        // second opens 00010, the third stays under it and the fourth opens 00020.
        if (ultimo_conto == "0" ? !senza_prima : ultimo_conto != conto) {
            if (!conto.empty()) out.voci.push_back({true, conto, piano.descrizione(conto), {}});
        }
        // An account the chart lacks leaves an empty conto here: it gets no heading of its own,
        // and the next line with a conto gets one.
        ultimo_conto = conto;
        out.voci.push_back({false, r.codice, piano.descrizione(r.codice), dare ? r.importo : -r.importo});
    }
    out.risultato = t.differenza.assoluto();
    // The two names fit the balance sheet. In the income statement a difference below zero means
    // revenues above costs, which is why the costs section below turns `perdita` into a profit.
    const bool perdita = t.differenza < Valuta{};
    const bool utile = t.differenza > Valuta{};
    // The result goes on the smaller side and both sections close on the larger total. Assets 1000
    // and liabilities 800 put a profit of 200 under the liabilities, and both balance at 1000.
    // With no difference `utile` stays unset.
    switch (s) {
        case Sezione::Attivita:
            if (perdita) out.utile = false;
            out.pareggio = perdita ? t.negativi : t.positivi;
            break;
        case Sezione::Passivita:
            if (utile) out.utile = true;
            out.pareggio = utile ? t.positivi : t.negativi;
            break;
        case Sezione::Costi:
            if (perdita) out.utile = true;
            out.pareggio = perdita ? t.negativi : t.positivi;
            break;
        case Sezione::Ricavi:
            if (utile) out.utile = false;
            out.pareggio = utile ? t.positivi : t.negativi;
            break;
    }
    return out;
}

int prepara_bilancio(core::Contesto& ctx, Origine origine, const std::string& dalla, const std::string& alla,
                     Bilancio& out) {
    // Clearing first keeps an earlier run's figures out: if the journal read fails, the chart is
    // loaded but the lines are empty and the totals zero.
    out = {};
    int s = out.piano.leggi(ctx, POSIZIONE_LETTURA_PIANO);
    if (s != core::STATO_OK) return s;
    if (origine == Origine::PianoConti) {
        for (Prospetto p : {Prospetto::Patrimoniale, Prospetto::Economico})
            out.righe[static_cast<int>(p)] = raccogli_saldi(out.piano, p);
    } else {
        journal::SommePeriodo somme;
        s = somme_bilancio(ctx, dalla, alla, somme, POSIZIONE_LETTURA_GIORNALE);
        if (s != core::STATO_OK) return s;
        for (Prospetto p : {Prospetto::Patrimoniale, Prospetto::Economico})
            out.righe[static_cast<int>(p)] = raccogli_movimenti(out.piano, somme, p);
    }
    for (int i = 0; i < 2; ++i) out.totali[i] = totali_prospetto(out.righe[i]);
    return core::STATO_OK;
}

}  // namespace reports
