#include "vat/voci_pagate.h"

#include <map>

#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/piano_conti.h"
#include "core/store/store.h"
#include "core/valuta.h"
#include "journal/movimenti.h"
#include "journal/voci_rilasciate.h"
#include "vat/voci_sospese.h"

namespace vat {

using namespace core;

namespace {

// A sale's collection carries the item's number as stored, the giro of a date given by hand as a figure.
bool stesso_numero(bool fornitori, const std::string& riga, const std::string& voce) {
    if (riga == voce) return true;
    return !fornitori && valore_cifre(riga) != 0 && valore_cifre(riga) == valore_cifre(voce);
}

// Whether journal line `r` moved item `v`'s VAT: a line of a collection or payment with the giro, or of the
// giro of a date given by hand, on the item's document and for its VAT, and the item's own where the line names
// it. The caller has matched account and date.
bool muove(bool fornitori, const RecIvaSospesa& v, const RecMovContabile& r) {
    const bool giro =
        journal::incasso_differito(r).has_value() || r.tipo_documento == journal::CAUSALE_MOVIMENTO_GENERICO;
    if (!giro || r.data_documento != v.data_documento ||
        !stesso_numero(fornitori, r.numero_documento, v.numero_documento))
        return false;
    if (!r.registro_iva.empty() && r.registro_iva != v.registro) return false;
    if (fornitori && !r.numero_protocollo.empty() && r.numero_protocollo != v.numero_protocollo) return false;
    const auto riga = journal::riga_iva(!fornitori, r);
    return riga && riga->imposta == Valuta::da_double(v.imposta) &&
           (riga->voce.empty() || riga->voce == v.chiave_archivio);
}

// The posting as a bookkeeper finds it in the journal's revision list: what it is, its number, its date, and
// the party whose item it moved.
std::string nome_registrazione(Contesto& ctx, const RecMovContabile& prima, const std::string& parte) {
    std::string nome;
    std::string numero = prima.numero_documento;
    if (prima.tipo_documento == journal::CAUSALE_PAGAMENTO_FATTURA) {
        nome = "dal pagamento";
    } else if (prima.tipo_documento == journal::CAUSALE_INCASSO_FATTURA) {
        nome = "dall'incasso";
        const long long v = valore_cifre(numero);
        numero = v == 0 ? std::string{} : std::to_string(v);
    } else {
        nome = "dal giroconto";
    }
    if (!numero.empty()) nome += " n. " + numero;
    nome += " del " + formatta_data(chiave_a_data(prima.data_registrazione));
    RecPianoConti conto;
    if (ctx.hnd_pc.leggi_uguale(parte, conto) == STATO_OK && !conto.descrizione.empty())
        nome += " (" + conto.descrizione + ")";
    return nome;
}

}  // namespace

VociGirate voci_girate(Contesto& ctx, bool fornitori, const std::vector<RecIvaSospesa>& voci, int& stato) {
    stato = STATO_OK;
    VociGirate out;
    out.girata.assign(voci.size(), false);
    bool datate = false;
    for (const RecIvaSospesa& v : voci) datate = datate || !v.data_incasso.empty();
    if (!datate) return out;
    File<RecMovContabile> mc;
    stato = mc.apri(*ctx.store, nome_file(ctx, MOV_CONTABILI));
    if (stato != STATO_OK) return {};

    // Each posting once, in number order, with the party of the first item it moved.
    std::map<std::string, std::string> trovate;
    const std::string conto =
        fornitori ? journal::CONTO_IVA_DETRAIBILITA_DIFFERITA : journal::CONTO_IVA_ESIGIBILITA_DIFFERITA;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        const RecIvaSospesa& v = voci[i];
        if (v.data_incasso.empty()) continue;
        const std::string chiave = conto + v.data_incasso;
        auto righe = mc.scorri_da(chiave, IndiceMovContabile::ChiaveContoData);
        for (const RecMovContabile& r : righe) {
            if (r.chiave_conto_data != chiave) break;
            if (!muove(fornitori, v, r)) continue;
            trovate.emplace(r.numero_registrazione, v.codice_conto);
            out.girata[i] = true;
        }
        if ((stato = righe.stato()) != STATO_OK) return {};
    }
    for (const auto& [numero, parte] : trovate) {
        out.registrazioni.push_back(numero);
        auto righe = mc.scorri_da(numero, IndiceMovContabile::NumeroRegistrazione);
        for (const RecMovContabile& prima : righe) {
            if (!out.nomi.empty()) out.nomi += " e ";
            out.nomi += nome_registrazione(ctx, prima, parte);
            break;
        }
        if ((stato = righe.stato()) != STATO_OK) return {};
    }
    return out;
}

std::string rifiuto_voci_pagate(Contesto& ctx, bool fornitori, const std::vector<RecIvaSospesa>& voci,
                                const OggettoVociPagate& oggetto, int& stato,
                                std::vector<std::string>* registrazioni) {
    VociGirate g = voci_girate(ctx, fornitori, voci, stato);
    if (registrazioni) *registrazioni = g.registrazioni;
    return rifiuto_voci_girate(g, oggetto);
}

VociDatate voci_datate(Contesto& ctx, bool fornitori, const std::vector<RecIvaSospesa>& datate,
                       const OggettoVociPagate& oggetto, int& stato) {
    VociDatate out;
    out.girate = voci_girate(ctx, fornitori, datate, stato);
    for (bool g : out.girate.girata) out.senza_giro = out.senza_giro || !g;
    out.rifiuto = rifiuto_voci_girate(out.girate, oggetto);
    return out;
}

std::string rifiuto_voci_girate(const VociGirate& g, const OggettoVociPagate& oggetto) {
    if (g.registrazioni.empty()) return {};
    const bool una = g.registrazioni.size() == 1;
    const std::string annullare = std::string("annullare prima ") + (una ? "questa registrazione" : "queste registrazioni") +
                                  " (\"Prima nota\" > \"Revisione\"), che riapre l'Iva sospesa";
    std::string testo = std::string("L'Iva sospesa di ") + oggetto.cosa + " è stata girata " + g.nomi + ": ";
    if (oggetto.conserva)
        return testo + "la revisione la conserva se ne lascia come sono " + oggetto.conserva +
               "; per cambiarli " + annullare + ".";
    return testo + annullare + "; poi " + oggetto.dopo + ".";
}

}  // namespace vat
