// Customer credit notes without a screen, for the kill test:
//   postings_note_worker DIR N     "Rossi Srl" (2024) chosen on DIR; deferred notes numbered 1 to N posted to
//                                  "ROSSI MARIO SRL" (a number already taken is passed over), then every note
//                                  in the journal revised unchanged
// Exit 0 when every save went through.
#include <set>
#include <string>

#include "core/store/file_dati.h"
#include "postings/note_credito.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "20/03/2024";
    if (const int e = istanza.scegli("Rossi Srl", "2024")) return e;
    const int n = std::stoi(argv[2]);
    for (int i = 1; i <= n; ++i) {
        postings::NotaCredito nota;
        nota.data_registrazione = "15/03/2024";
        nota.numero = std::to_string(i);
        nota.data_documento = "14/03/2024";
        nota.descrizione = "Nota credito";
        nota.numero_fattura = "12";
        nota.data_fattura = "10/02/2024";
        nota.cliente = "ROSSI MARIO SRL";
        nota.differita = true;
        nota.righe[0] = {"Ricavi vendite", core::Valuta::da_centesimi(10000 + i), "22", {}, "", ""};
        nota.righe[0].importoiva = core::Valuta::da_centesimi(2200);
        nota.righe[1] = {"Ricavi vendite", core::Valuta::da_centesimi(5000), "10", core::Valuta::da_centesimi(500),
                         "", ""};
        for (postings::RigaFattura& r : nota.righe) {  // the cells as the form shows them
            if (r.controp.empty()) continue;
            r.testo_imponibile = r.imponibile.formatta();
            r.testo_iva = r.importoiva.formatta();
        }
        nota.totale = postings::ricalcola_totale(nota.righe);
        if (postings::fattura_registrata(ctx, "1", nota.numero)) continue;
        if (postings::registra_nota_credito(ctx, nota).esito != postings::EsitoNota::Registrata) return 5;
    }
    std::set<std::string> numeri;
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return 3;
    for (const core::RecMovContabile& r : mc.scorri()) numeri.insert(r.numero_registrazione);
    for (const std::string& numero : numeri) {
        postings::NotaRegistrata o;
        if (postings::carica_nota_credito(ctx, numero, o) != core::STATO_OK) return 6;
        postings::NotaCredito nota = o.nota;
        if (postings::registra_revisione_nota(ctx, o, nota, true).esito != postings::EsitoNota::Registrata) return 7;
    }
    return 0;
}
