#include "journal/voci_rilasciate.h"

#include <unordered_set>

#include "core/store/file_dati.h"
#include "core/store/store.h"
#include "core/stampe_tenute.h"
#include "journal/libro_giornale.h"
#include "journal/movimenti.h"

namespace journal {

using namespace core;

std::optional<bool> incasso_differito(const RecMovContabile& r) {
    if (r.iva_differita != 2) return std::nullopt;
    if (r.tipo_documento == CAUSALE_INCASSO_FATTURA) return true;
    if (r.tipo_documento == CAUSALE_PAGAMENTO_FATTURA) return false;
    return std::nullopt;
}

std::optional<RigaIva> riga_iva(bool incasso, const RecMovContabile& r) {
    if (r.codice_conto != (incasso ? CONTO_IVA_ESIGIBILITA_DIFFERITA : CONTO_IVA_DETRAIBILITA_DIFFERITA))
        return std::nullopt;
    // The releasing posting put the item's VAT on the debit side of a collection, on the credit side of a
    // payment, and a negative VAT on the other side.
    Valuta dare = Valuta::da_double(r.importo_dare), avere = Valuta::da_double(r.importo_avere);
    Valuta imposta = incasso ? (avere.zero() ? dare : -avere) : (avere.zero() ? -dare : avere);
    return RigaIva{r.data_registrazione, r.numero_documento, r.data_documento, r.registro_iva, r.numero_protocollo,
                   r.campo_riservato, imposta};
}

bool corrisponde(const RecIvaSospesa& item, const RigaIva& riga, bool vendite) {
    const std::string& n = riga.numero_documento;
    const std::string numero = vendite && n.size() > 5 ? n.substr(n.size() - 5) : n;
    return (riga.voce.empty() || item.chiave_archivio == riga.voce) &&
           item.data_incasso == riga.data_incasso && item.numero_documento == numero &&
           item.data_documento == riga.data_documento && item.registro == riga.registro &&
           (vendite || riga.numero_protocollo.empty() || item.numero_protocollo == riga.numero_protocollo) &&
           Valuta::da_double(item.imposta) == riga.imposta;
}

int VociRilasciate::voci(bool incasso, const std::vector<RecIvaSospesa>*& out) {
    std::optional<std::vector<RecIvaSospesa>>& v = incasso ? vendite_ : acquisti_;
    if (!v) {
        std::vector<RecIvaSospesa> lette;
        File<RecIvaSospesa> h;
        // Read only: a company that never had a deferred item has no file, and no item.
        int s = h.apri(*ctx_.store, nome_file(ctx_, incasso ? IVA_SOSPESA : IVA_SOSPESA_FORNITORI));
        if (s != STATO_OK && s != STATO_ERRORE_DOS) return s;
        if (s == STATO_OK) {
            auto tutte = h.scorri();
            for (const RecIvaSospesa& r : tutte)
                if (!r.data_incasso.empty()) lette.push_back(r);
            if (tutte.stato() != STATO_OK) return tutte.stato();
        }
        v = std::move(lette);
    }
    out = &*v;
    return STATO_OK;
}

int VociRilasciate::della_registrazione(const RecMovContabile& prima, std::vector<RecIvaSospesa>& out,
                                        bool& fornitori) {
    out.clear();
    const std::optional<bool> incasso = incasso_differito(prima);
    fornitori = incasso == false;
    if (!incasso) return STATO_OK;
    int s = STATO_OK;
    if (!mc_) {
        mc_.emplace();
        if ((s = mc_->apri(*ctx_.store, nome_file(ctx_, MOV_CONTABILI))) != STATO_OK) {
            mc_.reset();
            return s;
        }
    }
    std::vector<RigaIva> righe;
    auto scorri = mc_->scorri_da(prima.numero_registrazione, IndiceMovContabile::NumeroRegistrazione);
    for (const RecMovContabile& r : scorri) {
        if (r.numero_registrazione != prima.numero_registrazione) break;
        if (auto riga = riga_iva(*incasso, r)) righe.push_back(std::move(*riga));
    }
    if (scorri.stato() != STATO_OK) return scorri.stato();
    const std::vector<RecIvaSospesa>* dell_archivio = nullptr;
    if ((s = voci(*incasso, dell_archivio)) != STATO_OK) return s;
    std::unordered_set<std::size_t> prese;
    for (const RigaIva& riga : righe)
        for (std::size_t i = 0; i < dell_archivio->size(); ++i)
            if (!prese.count(i) && corrisponde((*dell_archivio)[i], riga, *incasso)) {
                prese.insert(i);
                out.push_back((*dell_archivio)[i]);
                break;
            }
    return STATO_OK;
}

int VociRilasciate::del_documento(const RecMovContabile& prima, bool acquisto, std::vector<RecIvaSospesa>& out) {
    out.clear();
    const std::vector<RecIvaSospesa>* dell_archivio = nullptr;
    const int s = voci(!acquisto, dell_archivio);
    if (s != STATO_OK) return s;
    const std::string chiave = chiave_iva_della_registrazione(prima);
    for (const RecIvaSospesa& r : *dell_archivio)
        if (documento_della_voce(acquisto, r, ctx_.anno_lavoro) == chiave) out.push_back(r);
    return STATO_OK;
}

}  // namespace journal
