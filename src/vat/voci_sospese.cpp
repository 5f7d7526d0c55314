#include "vat/voci_sospese.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <set>

#include "accounts/iva_sospesa.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"

namespace vat {

using namespace core;

long long valore_cifre(const std::string& t) {
    long long v = 0;
    for (char c : t) {
        if (c < '0' || c > '9' || v > 99'999'999'999LL) break;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::vector<VoceSospesa> voci_iva_sospesa(Contesto& ctx, Selezione<RecIvaSospesa> sel, const std::string& dalla) {
    std::vector<VoceSospesa> voci;
    File<RecIvaSospesa> is;
    if (accounts::apri_iva_sospesa(ctx, is) != STATO_OK) return voci;
    // Read in key order, the file's own, then put in the invoice-date index's (date, key) order by a stable sort
    // on the date: walking that index would look up every item of the file one by one, however few the
    // selection keeps. An item without a date is not in the index, so not listed. Positions are sorted, not the
    // items: moving whole records about costs more than reading them.
    sel.dove(&RecIvaSospesa::data_documento, dalla.empty() ? Confronto::Diverso : Confronto::AlMeno, dalla);
    std::deque<VoceSospesa> lette;  // grows without moving what it holds
    for (const RecIvaSospesa& r : is.scorri(IndiceIvaSospesa::Primaria, sel)) lette.push_back({is.chiave_record(), r});
    std::vector<std::size_t> ordine(lette.size());
    std::iota(ordine.begin(), ordine.end(), std::size_t{0});
    std::stable_sort(ordine.begin(), ordine.end(), [&](std::size_t a, std::size_t b) {
        return lette[a].rec.data_documento < lette[b].rec.data_documento;
    });
    voci.reserve(lette.size());
    for (std::size_t i : ordine) voci.push_back(std::move(lette[i]));
    return voci;
}

std::string numero_cinque(const std::string& numero_documento) {
    const long long v = valore_cifre(numero_documento);
    const std::string t = v == 0 ? std::string{} : std::to_string(v);
    return t.size() < 5 ? std::string(5 - t.size(), ' ') + t : t.substr(0, 5);
}

std::string nome_conto(Contesto& ctx, const std::string& codice) {
    RecPianoConti c;
    if (codice.empty() || ctx.hnd_pc.leggi_uguale(codice, c) != STATO_OK) return {};
    return c.descrizione;
}

NomiConti::NomiConti(Contesto& ctx, const std::vector<VoceSospesa>& voci) : ctx_(ctx) {
    // A look-up costs about as much as reading some tens of chart records: few codes are looked up one by one.
    constexpr std::size_t LETTURA_UNICA = 64;
    std::set<std::string> codici;
    for (const VoceSospesa& v : voci)
        if (!v.rec.codice_conto.empty()) codici.insert(v.rec.codice_conto);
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
        nomi_.clear();  // looked up one by one
        return;
    }
    for (const std::string& k : codici) nomi_.emplace(k, std::string{});  // not in the chart
}

const std::string& NomiConti::operator()(const std::string& codice) {
    auto it = nomi_.find(codice);
    if (it == nomi_.end()) it = nomi_.emplace(codice, nome_conto(ctx_, codice)).first;
    return it->second;
}

}  // namespace vat
