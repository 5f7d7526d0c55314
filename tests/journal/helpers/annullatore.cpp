// Closings posted and annulled without a screen, for the test that kills them half way:
//   journal_annullatore DIR N   "Rossi Srl" (2025) chosen on DIR, then N operations: even ones post a closing of
//                               income-statement accounts with its year-control flag, odd ones annul it;
//                               a closing left by a killed run is annulled first
// Exit 0 when every operation completed.
#include <string>
#include <vector>

#include "accounts/voci.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "core/store/records/controllo_anno.h"
#include "journal/annullamenti.h"
#include "journal/movimenti.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "31/12/2025";
    if (const int e = istanza.scegli("Rossi Srl", "2025")) return e;
    auto fitti = accounts::cerca_voce(ctx, "Fitti passivi");
    auto banca = accounts::cerca_voce(ctx, "Banca c/c");
    if (!fitti || !banca) return 5;
    // A closing left by a killed run is annulled first, as the user would.
    std::vector<std::string> rimasti;
    {
        core::File<core::RecMovContabile> mc;
        if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return 11;
        for (const auto& r : mc.scorri())
            if (r.tipo_documento == journal::CAUSALE_CHIUSURA_ECONOMICI &&
                (rimasti.empty() || rimasti.back() != r.numero_registrazione))
                rimasti.push_back(r.numero_registrazione);
    }
    for (const auto& numero : rimasti)
        if (journal::annulla_registrazione(ctx, journal::TipoAnnullamento::ChiusuraEconomici, numero) !=
            journal::EsitoAnnullamento::Annullata)
            return 12;
    const int n = std::stoi(argv[2]);
    std::string ultimo;
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 1) {
            if (journal::annulla_registrazione(ctx, journal::TipoAnnullamento::ChiusuraEconomici, ultimo) !=
                journal::EsitoAnnullamento::Annullata)
                return 6;
            continue;
        }
        journal::Movimento m;
        m.data_registrazione = "20251231";
        m.tipo_documento = journal::CAUSALE_CHIUSURA_ECONOMICI;
        core::Valuta importo = core::Valuta::da_centesimi(5000 + 31 * i);
        core::Valuta parte = core::Valuta::da_centesimi(700 + i);
        journal::RigaMovimento r;
        r.codice_conto = banca->codice;
        r.dare = importo;
        m.righe.push_back(r);
        r = {};
        r.codice_conto = fitti->codice;
        r.avere = importo - parte;
        m.righe.push_back(r);
        r.avere = parte;
        m.righe.push_back(r);
        // The closing and its flag together, as the closing itself writes them.
        core::UnitaDiLavoro unita(ctx.hnd_pr);
        journal::PrimaNota pn(ctx);
        if (pn.registra(m, ultimo) != core::STATO_OK) return 7;
        core::RecControlloAnno ct;
        if (ctx.hnd_ct.leggi_uguale("1", ct) != core::STATO_OK) return 8;
        ct.chiusura_economici = "n";
        if (ctx.hnd_ct.scrivi("1", ct, core::AGGIORNA) != core::STATO_OK) return 9;
        if (unita.conferma() != core::STATO_OK) return 10;
    }
    return 0;
}
