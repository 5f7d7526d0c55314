#include "accounts/albero.h"

#include <algorithm>
#include <map>

#include "accounts/piano_conti.h"
#include "core/store/records/piano_conti.h"
#include "core/store/tracciato.h"
#include "core/store/store.h"

namespace accounts {

using namespace core;

namespace {

// Every entry of one kind, in index order.
template <class F>
void per_tipo(File<RecPianoConti>& pc, const std::string& tipo, F&& f) {
    for (const RecPianoConti& r : pc.scorri_da(tipo, IndicePianoConti::TipoConto)) {
        if (r.tipo_conto != tipo) break;
        f(r);
    }
}

void ordina(NodoAlbero& n) {
    std::stable_sort(n.figli.begin(), n.figli.end(), [](const NodoAlbero& a, const NodoAlbero& b) {
        return maiuscolo(a.testo) < maiuscolo(b.testo);
    });
    for (auto& f : n.figli) ordina(f);
}

}  // namespace

NodoAlbero albero_piano_conti(Contesto& ctx) {
    File<RecPianoConti>& pc = ctx.hnd_pc;
    NodoAlbero radice{"Piano dei conti", "piano", {}};
    NodoAlbero patrimoniali{"Mastri patrimoniali", "patrimoniale", {}};
    NodoAlbero economici{"Mastri economici", "economico", {}};

    // Children by the parent's key; nodes are placed once everything is read.
    std::map<std::string, std::vector<NodoAlbero>> figli;
    std::map<std::string, bool> esiste;
    per_tipo(pc, TIPO_MASTRO, [&](const RecPianoConti& r) {
        std::string chiave = "x" + r.codice_mastro;
        if (esiste[chiave]) return;  // a duplicate key adds nothing
        NodoAlbero* padre = r.natura == NATURA_PATRIMONIALE ? &patrimoniali
                            : r.natura == NATURA_ECONOMICA  ? &economici
                                                            : nullptr;
        if (!padre) return;
        esiste[chiave] = true;
        padre->figli.push_back({r.descrizione, chiave, {}});
    });
    per_tipo(pc, TIPO_CONTO, [&](const RecPianoConti& r) {
        std::string chiave = "x" + r.codice_completo;
        std::string padre = "x" + r.codice_mastro;
        if (esiste[chiave] || !esiste[padre]) return;
        esiste[chiave] = true;
        figli[padre].push_back({r.descrizione, chiave, {}});
    });
    per_tipo(pc, TIPO_SOTTOCONTO, [&](const RecPianoConti& r) {
        std::string padre = "x" + r.codice_completo.substr(0, 10) + "00000";
        if (!esiste[padre]) return;
        figli[padre].push_back({r.descrizione, {}, {}});
    });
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
