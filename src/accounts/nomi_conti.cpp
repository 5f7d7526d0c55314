#include "accounts/nomi_conti.h"

#include "core/errori.h"
#include "core/store/file_dati.h"

namespace accounts {

using namespace core;

std::optional<std::string> nome_voce(Contesto& ctx, const std::string& codice, int posizione) {
    if (codice.empty()) return std::string{};
    RecPianoConti c;
    const int s = ctx.hnd_pc.leggi_uguale(codice, c);
    if (s == STATO_NON_TROVATO) return std::string{};
    if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, posizione) != STATO_OK) return std::nullopt;
    return std::move(c.descrizione);
}

NomiConti::NomiConti(Contesto& ctx, int posizione, const std::set<std::string>& codici) : NomiConti(ctx, posizione) {
    // A look-up costs about as much as reading some tens of chart records: few codes are looked up one by one.
    constexpr std::size_t LETTURA_UNICA = 64;
    if (codici.size() < LETTURA_UNICA) return;
    File<RecPianoConti> pc;
    if (pc.apri(*ctx.store, nome_file(ctx, PIANO_CONTI)) != STATO_OK) return;
    Selezione<RecPianoConti> sel;
    sel.campi(&RecPianoConti::descrizione);
    auto conti = pc.scorri_da(*codici.begin(), IndicePianoConti::Primaria, sel);
    for (const RecPianoConti& c : conti) {
        if (pc.chiave_record() > *codici.rbegin()) break;
        if (codici.count(pc.chiave_record())) nomi_.emplace(pc.chiave_record(), c.descrizione);
    }
    if (conti.stato() != STATO_OK) {
        nomi_.clear();  // looked up one by one, where a failure is reported
        return;
    }
    for (const std::string& k : codici) nomi_.emplace(k, std::string{});  // not in the chart
}

const std::string& NomiConti::operator()(const std::string& codice) {
    static const std::string vuoto;
    if (fallita_) return vuoto;
    auto it = nomi_.find(codice);
    if (it != nomi_.end()) return it->second;
    std::optional<std::string> nome = nome_voce(ctx_, codice, posizione_);
    if (!nome) {
        fallita_ = true;
        return vuoto;
    }
    return nomi_.emplace(codice, std::move(*nome)).first->second;
}

}  // namespace accounts
