#include "accounts/albero.h"

#include <algorithm>
#include <map>

#include "accounts/piano_conti.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/store/records/piano_conti.h"
#include "core/store/tracciato.h"
#include "core/store/store.h"

namespace accounts {

using namespace core;

namespace {

constexpr int POSIZIONE_LETTURA_ALBERO = 2111;

// Every entry of one kind, in index order; false when a read failed first (reported).
template <class F>
bool per_tipo(Contesto& ctx, const std::string& tipo, F&& f) {
    auto voci = ctx.hnd_pc.scorri_da(tipo, IndicePianoConti::TipoConto);
    for (const RecPianoConti& r : voci) {
        if (r.tipo_conto != tipo) break;
        f(r);
    }
    return errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, POSIZIONE_LETTURA_ALBERO) ==
           STATO_OK;
}

void ordina(NodoAlbero& n) {
    std::stable_sort(n.figli.begin(), n.figli.end(), [](const NodoAlbero& a, const NodoAlbero& b) {
        return maiuscolo(a.testo) < maiuscolo(b.testo);
    });
    for (auto& f : n.figli) ordina(f);
}

}  // namespace

std::optional<NodoAlbero> albero_piano_conti(Contesto& ctx) {
    NodoAlbero radice{"Piano dei conti", "piano", {}};
    NodoAlbero patrimoniali{"Mastri patrimoniali", "patrimoniale", {}};
    NodoAlbero economici{"Mastri economici", "economico", {}};

    // Children by the parent's key; nodes are placed once everything is read.
    std::map<std::string, std::vector<NodoAlbero>> figli;
    std::map<std::string, bool> esiste;
    // A part of the chart would pass for all of it.
    const bool mastri = per_tipo(ctx, TIPO_MASTRO, [&](const RecPianoConti& r) {
        std::string chiave = "x" + r.codice_mastro;
        if (esiste[chiave]) return;  // a duplicate key adds nothing
        NodoAlbero* padre = r.natura == NATURA_PATRIMONIALE ? &patrimoniali
                            : r.natura == NATURA_ECONOMICA  ? &economici
                                                            : nullptr;
        if (!padre) return;
        esiste[chiave] = true;
        padre->figli.push_back({r.descrizione, chiave, {}});
    });
    if (!mastri) return std::nullopt;
    const bool conti = per_tipo(ctx, TIPO_CONTO, [&](const RecPianoConti& r) {
        std::string chiave = "x" + r.codice_completo;
        std::string padre = "x" + r.codice_mastro;
        if (esiste[chiave] || !esiste[padre]) return;
        esiste[chiave] = true;
        figli[padre].push_back({r.descrizione, chiave, {}});
    });
    if (!conti) return std::nullopt;
    const bool sottoconti = per_tipo(ctx, TIPO_SOTTOCONTO, [&](const RecPianoConti& r) {
        std::string padre = "x" + r.codice_completo.substr(0, 10) + "00000";
        if (!esiste[padre]) return;
        figli[padre].push_back({r.descrizione, {}, {}});
    });
    if (!sottoconti) return std::nullopt;
    for (NodoAlbero* gruppo : {&patrimoniali, &economici}) {
        for (auto& mastro : gruppo->figli) {
            mastro.figli = std::move(figli[mastro.chiave]);
            for (auto& conto : mastro.figli) conto.figli = std::move(figli[conto.chiave]);
        }
        ordina(*gruppo);
    }
    radice.figli.push_back(std::move(patrimoniali));
    radice.figli.push_back(std::move(economici));
    return radice;
}

}  // namespace accounts
