// Purchase invoices without a screen, for the tests that run several posting processes at once:
//   postings_acquisti_worker DIR N TAG    "Rossi Srl" (2024) chosen on DIR, then N invoices "TAG-1".."TAG-N" of
//                                         "Rossi Forniture Srl" in section 1, each with the protocol the form
//                                         would propose (the section counter + 1); every question answered Yes.
//   postings_acquisti_worker DIR N rev    the same chosen, then deferred invoices "R-1".."R-N" of "Bianchi Spa" (an
//                                         invoice already in the journal is passed over), every invoice in the
//                                         journal revised unchanged, then every "R-" of odd number deleted.
// Exit 0 when every invoice was registered.
#include <set>
#include <string>

#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "postings/acquisti.h"
#include "postings/revisione_acquisti.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

namespace {

std::set<std::string> registrazioni(core::Contesto& ctx, std::set<std::string>* numeri_documento = nullptr) {
    std::set<std::string> numeri;
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return numeri;
    for (const core::RecMovContabile& r : mc.scorri()) {
        numeri.insert(r.numero_registrazione);
        if (numeri_documento) numeri_documento->insert(r.numero_documento);
    }
    return numeri;
}

int rivedi(core::Contesto& ctx, int n) {
    std::set<std::string> documenti;
    registrazioni(ctx, &documenti);
    for (int i = 1; i <= n; ++i) {
        postings::DocumentoAcquisto d;
        d.data_registrazione = "20/03/2024";
        d.numero = "R-" + std::to_string(i);
        if (documenti.count(d.numero)) continue;
        auto ultimo = postings::ultimo_protocollo(ctx, "1", 274);
        if (!ultimo) return 5;
        d.data_documento = "12/03/2024";
        d.descrizione = "Fattura acquisto";
        d.fornitore = "Bianchi Spa";
        d.con_pagamento = true;
        d.differita = true;
        d.protocollo = std::to_string(*ultimo + 1);
        d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
        d.righe[0] = {"Merci c/acquisti", core::Valuta::da_centesimi(10000 + i), "22",
                      core::Valuta::da_centesimi(2200), "", ""};
        // The cells as the form shows them: the revision reads the rows back from them.
        d.righe[0].testo_imponibile = d.righe[0].imponibile.formatta();
        d.righe[0].testo_iva = d.righe[0].importoiva.formatta();
        d.totale = postings::ricalcola_totale(d.righe);
        if (postings::registra_acquisto(ctx, d).esito != postings::EsitoAcquisto::Registrato) return 6;
    }
    for (const std::string& numero : registrazioni(ctx)) {
        postings::AcquistoRegistrato o;
        if (postings::carica_acquisto(ctx, numero, postings::TipoAcquisto::Fattura, o) != core::STATO_OK) return 7;
        postings::DocumentoAcquisto d = o.documento;
        if (postings::registra_acquisto(ctx, d, &o).esito != postings::EsitoAcquisto::Registrato) return 8;
    }
    for (const std::string& numero : registrazioni(ctx)) {
        postings::AcquistoRegistrato o;
        if (postings::carica_acquisto(ctx, numero, postings::TipoAcquisto::Fattura, o) != core::STATO_OK) return 7;
        const std::string& doc = o.documento.numero;
        if (doc.rfind("R-", 0) != 0 || std::stoi(doc.substr(2)) % 2 == 0) continue;
        if (postings::elimina_acquisto(ctx, o) != journal::EsitoMovimento::Fatto) return 9;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "20/03/2024";
    if (const int e = istanza.scegli("Rossi Srl", "2024")) return e;
    const int n = std::stoi(argv[2]);
if (std::string(argv[3]) == "rev") return rivedi(ctx, n);
    for (int i = 1; i <= n; ++i) {
        auto ultimo = postings::ultimo_protocollo(ctx, "1", 274);
        if (!ultimo) return 5;
        postings::DocumentoAcquisto d;
        d.data_registrazione = "20/03/2024";
        d.numero = std::string(argv[3]) + "-" + std::to_string(i);
        d.descrizione = "Fattura acquisto";
        d.fornitore = "Rossi Forniture Srl";
        d.protocollo = std::to_string(*ultimo + 1);
        d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
        d.righe[0] = {"Merci c/acquisti", core::Valuta::da_centesimi(10000), "22", core::Valuta::da_centesimi(2200),
                      "", ""};
        d.totale = postings::ricalcola_totale(d.righe);
        if (postings::registra_acquisto(ctx, d).esito != postings::EsitoAcquisto::Registrato) return 6;
    }
    return 0;
}
