#include "vat/voci_sospese.h"

#include <algorithm>
#include <cstdint>

#include "accounts/iva_sospesa.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "core/testo.h"

namespace vat {

using namespace core;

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

namespace {

// Where an item comes in the invoice-date index's (date, key) order: the index compares a date's first eight
// characters, packed here so that the numbers compare as the texts do; items read in key order keep it among
// equal dates by their place.
struct Posto {
    uint64_t data;
    uint32_t n;
    bool operator<(const Posto& b) const { return data != b.data ? data < b.data : n < b.n; }
};

uint64_t data_in_numero(const std::string& data) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i) v = v << 8 | (i < data.size() ? static_cast<unsigned char>(data[i]) : 0u);
    return v;
}

// What `fai` makes of each item `sel` keeps into `out`, in invoice-date order. The file is read in its own key
// order and only what `fai` keeps is put in order: walking the date index would look every item up by its key,
// those the selection leaves out too. An item without a date is not in the index, so not listed. False (and
// `out` empty) when the file could not be read to its end (reported) or `fai` returned false.
template <class T, class Fai>
bool in_ordine_di_data(Contesto& ctx, Selezione<RecIvaSospesa> sel, const std::string& dalla, bool fornitori,
                       std::vector<T>& out, Fai&& fai) {
    out.clear();
    File<RecIvaSospesa> is;
    if (apri_voci(ctx, is, fornitori) != STATO_OK) return false;
    sel.dove(&RecIvaSospesa::data_documento, dalla.empty() ? Confronto::Diverso : Confronto::AlMeno, dalla);
    // What is made goes into blocks of a fixed size, never moved as they fill, then once into `out`, sized once.
    constexpr std::size_t BLOCCO = 1024;
    std::vector<std::vector<T>> blocchi;
    std::vector<Posto> ordine;
    VoceSospesa v;  // read into in place, its texts kept from one item to the next
    std::string k;
    int s = is.inizio(IndiceIvaSospesa::Primaria);
    while (s == STATO_OK &&
           (s = is.leggi(IndiceIvaSospesa::Primaria, LEGGI_SUCCESSIVO, k, v.rec, &sel.filtro())) == STATO_OK) {
        v.chiave = is.chiave_record();
        if (ordine.size() % BLOCCO == 0) blocchi.emplace_back().reserve(BLOCCO);
        ordine.push_back({data_in_numero(v.rec.data_documento), static_cast<uint32_t>(ordine.size())});
        if (!fai(v, blocchi.back().emplace_back())) return false;
    }
    // A part of the items would pass for all of them.
    if (errore_archivio(ctx, s == STATO_NON_TROVATO ? STATO_OK : s, OP_LETTURA_DATI,
                        fornitori ? ARCHIVIO_IVA_SOSPESA_FORNITORI : ARCHIVIO_IVA_SOSPESA, POS_LETTURA_VOCI) != STATO_OK)
        return false;
    std::sort(ordine.begin(), ordine.end());
    out.reserve(ordine.size());
    for (const Posto& p : ordine) out.push_back(std::move(blocchi[p.n / BLOCCO][p.n % BLOCCO]));
    return true;
}

}  // namespace

std::vector<VoceSospesa> voci_iva_sospesa(Contesto& ctx, Selezione<RecIvaSospesa> sel, const std::string& dalla,
                                          bool fornitori) {
    std::vector<VoceSospesa> voci;
    in_ordine_di_data(ctx, std::move(sel), dalla, fornitori, voci, [](VoceSospesa& v, VoceSospesa& dove) {
        dove = std::move(v);
        return true;
    });
    return voci;
}

std::vector<std::string> righe_voci_iva_sospesa(Contesto& ctx, Selezione<RecIvaSospesa> sel, bool fornitori,
                                                const std::function<bool(const VoceSospesa&, std::string&)>& riga) {
    std::vector<std::string> righe;
    in_ordine_di_data(ctx, std::move(sel), {}, fornitori, righe, riga);
    return righe;
}

std::string numero_cinque(const std::string& numero_documento) {
    const long long v = valore_cifre(numero_documento);
    const std::string t = v == 0 ? std::string{} : std::to_string(v);
    return t.size() < 5 ? std::string(5 - t.size(), ' ') + t : t.substr(0, 5);
}

}  // namespace vat
