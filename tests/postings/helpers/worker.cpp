// Sales invoices without a screen, for the tests that run several posting processes and kill them:
//   postings_worker DIR N SECTION FIRST    "Rossi Srl" (2024) chosen on DIR, then N invoices of SECTION numbered
//                                          from FIRST to "Bianchi Srl", each of two rows on "Ricavi vendite"
//   postings_worker DIR rivedi N           the same company, then N times the posting of invoice 42 of section 1
//                                          read and saved again unchanged, as "&Registra" of its revision does
// Exit 0 when every invoice was registered.
#include <string>

#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "postings/revisione_vendite.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

namespace {

// The posting that holds invoice 42 of section 1 now.
std::string movimento_42(core::Contesto& ctx) {
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return {};
    for (const core::RecMovContabile& r : mc.scorri())
        if (r.numero_documento == "000042" && r.registro_iva == "1") return r.numero_registrazione;
    return {};
}

int rivedi(core::Contesto& ctx, int volte) {
    for (int i = 0; i < volte; ++i) {
        postings::FatturaRegistrata o;
        if (postings::carica_fattura(ctx, movimento_42(ctx), postings::Variante::Revisione, o) != core::STATO_OK)
            return 5;
        postings::FatturaVendita f = o.fattura;
        if (postings::registra_fattura(ctx, f, postings::Variante::Revisione, &o).esito !=
            postings::EsitoVendita::Registrata)
            return 6;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool revisioni = argc == 4 && std::string(argv[2]) == "rivedi";
    if (argc < 5 && !revisioni) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "20/03/2024";
    if (const int e = istanza.scegli("Rossi Srl", "2024")) return e;
    if (revisioni) return rivedi(ctx, std::stoi(argv[3]));
    const int n = std::stoi(argv[2]);
    const int primo = std::stoi(argv[4]);
    for (int i = primo; i < primo + n; ++i) {
        postings::FatturaVendita f;
        f.data_registrazione = "20/03/2024";
        f.numero = std::to_string(i);
        f.descrizione = "Fattura vendita";
        f.cliente = "Bianchi Srl";
        f.sezione = argv[3];
        f.righe[0] = {"Ricavi vendite", core::Valuta::da_centesimi(10000 + i), "22", {}, "", ""};
        f.righe[0].importoiva = core::Valuta::da_centesimi(2200);
        f.righe[1] = {"Ricavi vendite", core::Valuta::da_centesimi(5000), "10", core::Valuta::da_centesimi(500), "", ""};
        f.totale = postings::ricalcola_totale(f.righe);
        auto r = postings::registra_fattura(ctx, f);
        if (r.esito != postings::EsitoVendita::Registrata) return 5;
    }
    return 0;
}
