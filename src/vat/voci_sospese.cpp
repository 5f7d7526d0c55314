#include "vat/voci_sospese.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <set>

#include "accounts/iva_sospesa.h"
#include "core/errori.h"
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

namespace {

int apri_voci(Contesto& ctx, File<RecIvaSospesa>& is, bool fornitori) {
    return fornitori ? accounts::apri_iva_sospesa_fornitori(ctx, is) : accounts::apri_iva_sospesa(ctx, is);
}

}  // namespace

bool scorri_voci_iva_sospesa(Contesto& ctx, Selezione<RecIvaSospesa> sel, const std::string& dalla, bool fornitori,
                             const std::function<bool(const std::string&, const RecIvaSospesa&)>& per_voce) {
    File<RecIvaSospesa> is;
    if (apri_voci(ctx, is, fornitori) != STATO_OK) return false;
    // The store hands the items out in the invoice-date index's (date, key) order, walking it from the first
    // date wanted a batch at a time: what is held does not grow with the file. An item without a date is not in
    // the index, so not listed.
    if (dalla.empty()) sel.dove(&RecIvaSospesa::data_documento, Confronto::Diverso, "");
    auto scansione = is.scorri_da(dalla, IndiceIvaSospesa::DataDocumento, sel);
    for (const RecIvaSospesa& r : scansione)
        if (!per_voce(is.chiave_record(), r)) return false;
    // A part of the items would pass for all of them.
    return errore_archivio(ctx, scansione.stato(), OP_LETTURA_DATI,
                           fornitori ? ARCHIVIO_IVA_SOSPESA_FORNITORI : ARCHIVIO_IVA_SOSPESA,
                           POS_LETTURA_VOCI) == STATO_OK;
}

std::vector<VoceSospesa> voci_iva_sospesa(Contesto& ctx, Selezione<RecIvaSospesa> sel, const std::string& dalla,
                                          bool fornitori) {
    std::vector<VoceSospesa> voci;
    File<RecIvaSospesa> is;
    if (apri_voci(ctx, is, fornitori) != STATO_OK) return voci;
    // Read in key order, the file's own, then put in the invoice-date index's (date, key) order by a stable sort
    // on the date: walking that index would look up every item of the file one by one, however few the
    // selection keeps. An item without a date is not in the index, so not listed. Positions are sorted, not the
    // items: moving whole records about costs more than reading them.
    sel.dove(&RecIvaSospesa::data_documento, dalla.empty() ? Confronto::Diverso : Confronto::AlMeno, dalla);
    std::deque<VoceSospesa> lette;  // grows without moving what it holds
    auto scansione = is.scorri(IndiceIvaSospesa::Primaria, sel);
    for (const RecIvaSospesa& r : scansione) lette.push_back({is.chiave_record(), r});
    // A part of the items would pass for all of them.
    if (errore_archivio(ctx, scansione.stato(), OP_LETTURA_DATI,
                        fornitori ? ARCHIVIO_IVA_SOSPESA_FORNITORI : ARCHIVIO_IVA_SOSPESA, POS_LETTURA_VOCI) != STATO_OK)
        return voci;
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

std::set<std::string> clienti_delle_voci(const std::vector<VoceSospesa>& voci) {
    std::set<std::string> codici;
    for (const VoceSospesa& v : voci)
        if (!v.rec.codice_conto.empty()) codici.insert(v.rec.codice_conto);
    return codici;
}

}  // namespace vat
