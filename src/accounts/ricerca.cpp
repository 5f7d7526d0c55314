/*
 * Lists the lines of a search pop-up by finding the typed key on an index of the chart and walking
 * outward from it, then turns a chosen line back into the field's value. A fixed table gives the
 * index, key prefix and line layout for a member number, and both steps look up their row there.
 * The walk depends on the current position of ctx.hnd_pc, so the order of the reads matters and a
 * call leaves that file positioned elsewhere. Member 4 takes a path of its own.
 */
#include "accounts/ricerca.h"

#include <algorithm>

#include "accounts/piano_conti.h"
#include "core/store/catalogo.h"
#include "core/errori.h"
#include "core/store/records/piano_conti.h"
#include "core/testo.h"

namespace accounts {

using namespace core;

namespace {

enum class FormaRiga { ValoreIndice, Descrizione, NomeCitta };

struct Membro {
    IndicePianoConti indice;
    const char* prefisso;  // put before the typed text; entries whose key does not begin with it end the list
    FormaRiga forma;
    bool trenta;           // the result is the line's first 30 characters
    int posizione;         // of the failed positioning
    bool solo_movimentabili = false;  // member 6: mastri and conti are skipped, not counted
    int extra = 0;                    // member 1 reads N+1 times
};

// Row n - 1 serves member n, so rows must stay in member order. Numbers outside the range give
// null, which callers must test.
const Membro* membro_di(int n) {
    static const Membro membri[] = {
        {IndicePianoConti::Descrizione, "", FormaRiga::ValoreIndice, false, 1105, false, 1},
        {IndicePianoConti::ChiaveTipo, "c", FormaRiga::NomeCitta, true, 1106},
        {IndicePianoConti::ChiaveTipo, "f", FormaRiga::NomeCitta, true, 1107},
        {IndicePianoConti::TipoConto, "ag", FormaRiga::Descrizione, false, 0},
        {IndicePianoConti::ChiaveTipo, "s", FormaRiga::Descrizione, false, 1109},
        {IndicePianoConti::Descrizione, "", FormaRiga::ValoreIndice, false, 1110, true},
        {IndicePianoConti::ChiaveNominativo, "cf", FormaRiga::NomeCitta, true, 1107},
        {IndicePianoConti::ChiaveTipo, "f", FormaRiga::NomeCitta, true, 1107},
    };
    if (n < PRIMO_MEMBRO_RICERCA || n > ULTIMO_MEMBRO_RICERCA) return nullptr;
    return &membri[n - 1];
}

// Members on the description index get chiave_tipo too, which makes no difference: their prefix is
// empty, and an empty prefix fits whatever key is given.
const std::string& chiave_letta(const Membro& m, const RecPianoConti& r) {
    return m.indice == IndicePianoConti::ChiaveNominativo ? r.chiave_nominativo : r.chiave_tipo;
}

bool movimentabile(const RecPianoConti& r) {
    return r.tipo_conto == TIPO_CLIENTE || r.tipo_conto == TIPO_SOTTOCONTO || r.tipo_conto == TIPO_FORNITORE ||
           r.tipo_conto == TIPO_AGENTE;
}

std::string riga_di(const Membro& m, const RecPianoConti& r, const std::string& valore_indice) {
    switch (m.forma) {
        case FormaRiga::ValoreIndice: return valore_indice;
        case FormaRiga::Descrizione: return r.descrizione;
        // The city starts at the 32nd character, so the 30 characters kept by risultato_riga hold
        // none of it.
        case FormaRiga::NomeCitta: return riempi(r.descrizione, 31) + r.citta;
    }
    return {};
}

// Agents: every entry of kind "ag", in index order.
ElencoRicerca elenca_agenti(Contesto& ctx) {
    ElencoRicerca e;
    RecPianoConti r;
    std::string k = TIPO_AGENTE;
    int s = ctx.hnd_pc.leggi(IndicePianoConti::TipoConto, LEGGI_UGUALE, k, r);
    // The index keeps a kind together, so the first entry of another kind ends the list, as does a
    // failed read.
    while (s == STATO_OK && r.tipo_conto == TIPO_AGENTE) {
        e.righe.push_back(r.descrizione);
        s = ctx.hnd_pc.leggi(IndicePianoConti::TipoConto, LEGGI_SUCCESSIVO, k, r);
    }
    return e;
}

}  // namespace

// Counts characters, not bytes: a five-character name with one accented letter takes six bytes but
// still gets two blanks for a width of 7.
std::string riempi(const std::string& testo, int larghezza) {
    int n = static_cast<int>(lunghezza_utf8(testo));
    return n >= larghezza ? testo : testo + std::string(static_cast<std::size_t>(larghezza - n), ' ');
}

ElencoRicerca elenca_ricerca(Contesto& ctx, int numero, const std::string& testo) {
    const Membro* pm = membro_di(numero);
    if (!pm) return {};
    const Membro& m = *pm;
    if (numero == 4) return elenca_agenti(ctx);

    ElencoRicerca e;
    e.larga = m.forma == FormaRiga::NomeCitta;
    File<RecPianoConti>& pc = ctx.hnd_pc;
    // With the parameter at 0, member 1 gets 30 + 1 = 31 and the others 30. The limit holds
    // separately for the lines before and after the key.
    const int n = (ctx.rec_param_lettura.max_descrizioni_ricerca > 0 ? ctx.rec_param_lettura.max_descrizioni_ricerca
                                                                     : RIGHE_RICERCA_PREDEFINITE) +
                  m.extra;
    const std::string prefisso = m.prefisso;
    const std::string chiave = prefisso + testo;

    errore_archivio(ctx, pc.inizio(m.indice), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, m.posizione);

    // Whether an entry read belongs to the list (false ends it) and whether it is shown.
    auto dentro = [&](const RecPianoConti& r) { return chiave_letta(m, r).rfind(prefisso, 0) == 0; };
    auto accettata = [&](const RecPianoConti& r) { return !m.solo_movimentabili || movimentabile(r); };

    RecPianoConti r;
    std::string k = chiave;
    std::vector<std::string> esatta;
    // A miss is no error here: the typed text is often just the start of a key, and the walks go
    // on from where this find leaves the file.
    if (pc.leggi(m.indice, LEGGI_UGUALE, k, r) == STATO_OK && accettata(r)) esatta.push_back(riga_di(m, r, k));

    std::vector<std::string> prima;
    if (ctx.rec_param_lettura.ricerca_con_precedenti == 1) {
        for (int letti = 0; letti < n;) {
            if (pc.leggi(m.indice, LEGGI_PRECEDENTE, k, r) != STATO_OK || !dentro(r)) break;
            // Skipped entries do not raise `letti`, so they use up none of the n lines.
            if (!accettata(r)) continue;
            prima.push_back(riga_di(m, r, k));
            ++letti;
        }
        // Reading backwards collects the nearest entry first; the list needs index order.
        std::reverse(prima.begin(), prima.end());
        // The backward walk has moved both the key and the file position, so the find is repeated
        // before reading forward. Its status is not needed, as a hit is already in `esatta`.
        k = chiave;
        pc.leggi(m.indice, LEGGI_UGUALE, k, r);
    }

    std::vector<std::string> dopo;
    for (int letti = 0; letti < n;) {
        if (pc.leggi(m.indice, LEGGI_SUCCESSIVO, k, r) != STATO_OK || !dentro(r)) break;
        if (!accettata(r)) continue;
        dopo.push_back(riga_di(m, r, k));
        ++letti;
    }

    e.righe = std::move(prima);
    const int precedenti = static_cast<int>(e.righe.size());
    e.righe.insert(e.righe.end(), esatta.begin(), esatta.end());
    e.righe.insert(e.righe.end(), dopo.begin(), dopo.end());
    if (precedenti < static_cast<int>(e.righe.size())) e.selezionata = precedenti;
    return e;
}

std::string risultato_riga(int numero, const std::string& riga) {
    const Membro* m = membro_di(numero);
    if (!m) return {};
    return m->trenta ? primi_caratteri(riga, 30) : riga;
}

}  // namespace accounts
