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

namespace {
// A look-up costs about as much as reading some tens of chart records by a pass that reads the name alone.
constexpr std::size_t LETTURA_UNICA = 64;
}  // namespace

NomiConti::NomiConti(Contesto& ctx, int posizione, const std::set<std::string>& codici) : NomiConti(ctx, posizione) {
    // Few codes are looked up one by one.
    if (codici.size() < LETTURA_UNICA) return;
    if (!leggi_piano(&codici)) {
        nomi_.clear();  // looked up one by one, where a failure is reported
        return;
    }
    for (const std::string& k : codici) nomi_.emplace(k, std::string{});  // not in the chart
}

NomiConti::NomiConti(Contesto& ctx, int posizione, DaLista) : NomiConti(ctx, posizione) { da_lista_ = true; }

bool NomiConti::leggi_piano(const std::set<std::string>* codici) {
    File<RecPianoConti> pc;
    if (pc.apri(*ctx_.store, nome_file(ctx_, PIANO_CONTI)) != STATO_OK) return false;
    Selezione<RecPianoConti> sel;
    sel.campi(&RecPianoConti::descrizione);
    const std::string da = codici ? *codici->begin() : std::string{};
    auto conti = pc.scorri_da(da, IndicePianoConti::Primaria, sel);
    for (const RecPianoConti& c : conti) {
        if (!codici) {
            nomi_.emplace(pc.chiave_record(), c.descrizione);
            continue;
        }
        if (pc.chiave_record() > *codici->rbegin()) break;
        if (codici->count(pc.chiave_record())) nomi_.emplace(pc.chiave_record(), c.descrizione);
    }
    return conti.stato() == STATO_OK;
}

const std::string& NomiConti::operator()(const std::string& codice) {
    static const std::string vuoto;
    if (fallita_) return vuoto;
    auto it = nomi_.find(codice);
    if (it != nomi_.end()) return it->second;
    if (piano_letto_) return vuoto;  // not in the chart
    if (da_lista_ && ++letti_uno_a_uno_ > LETTURA_UNICA) {
        da_lista_ = false;  // one pass at most: after a failed one the codes are read one by one
        piano_letto_ = leggi_piano(nullptr);
        it = nomi_.find(codice);
        if (it != nomi_.end()) return it->second;
        if (piano_letto_) return vuoto;
    }
    std::optional<std::string> nome = nome_voce(ctx_, codice, posizione_);
    if (!nome) {
        fallita_ = true;
        return vuoto;
    }
    return nomi_.emplace(codice, std::move(*nome)).first->second;
}

}  // namespace accounts
