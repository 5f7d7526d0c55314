#pragma once
// A company "Rossi Srl" (2026) made by the program's own creation and chosen through the company choice, with
// helpers on its asset file and its counter "ba".
#include <gtest/gtest.h>

#include <string>

#include "assets/beni.h"
#include "assets/calcolo.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"

namespace test {

inline constexpr const char* NOME_ROSSI = "Rossi Srl";

struct AziendaBeni {
    Ambiente amb;
    core::Contesto& ctx = amb.ctx;

    explicit AziendaBeni(const std::string& anno = "2026") {
        elenco_libero(amb);
        EXPECT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        EXPECT_EQ(nuova_azienda(amb, NOME_ROSSI, anno), "AB");
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        EXPECT_EQ(shell::apri_scelta(ctx, NOME_ROSSI, anno), shell::EsitoConferma::Aperta);
        amb.messaggi.azzera();
    }

    core::NomeArchivio nome_beni() const { return core::NomeArchivio::di_azienda("AB", "ba"); }

    // The counter "ba" of the chosen year; -1 when it is missing.
    int32_t contatore() {
        core::RecContatore c;
        return ctx.hnd_pr.leggi_uguale(assets::CHIAVE_CONTATORE_BA, c) == core::STATO_OK ? c.valore : -1;
    }
    void imposta_contatore(int32_t v) {
        core::RecContatore c;
        c.valore = v;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, assets::CHIAVE_CONTATORE_BA, c, core::SCRIVI), core::STATO_OK);
    }

    // An asset of 1000 at 20 % bought on 15/03/2026, as the registration fills it.
    static assets::RecBeneAmmortizzabile bene(const std::string& descrizione) {
        assets::RecBeneAmmortizzabile r;
        r.descrizione = descrizione;
        r.aliquota = 20;
        r.data_acquisto = "15/03/2026";
        r.costo = 1000;
        r.importo_da_ammortizzare = 1000;
        assets::piano_in_record(*assets::calcola_piano(core::Valuta::da_centesimi(100000),
                                                       core::Valuta::da_centesimi(2000), 2026, false),
                                r);
        return r;
    }
    // Registers it under the next number; its key.
    std::string registra(const std::string& descrizione) {
        assets::ArchivioBeni ba(ctx);
        std::string chiave;
        EXPECT_EQ(ba.inserisci(bene(descrizione), chiave), core::STATO_OK) << amb.messaggi.tutto();
        return chiave;
    }
};

}  // namespace test
