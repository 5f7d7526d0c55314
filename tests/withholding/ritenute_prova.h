#pragma once
// A company "Alfa & Beta S.r.l." made by the program's own creation and chosen through the company choice, with
// the payees of the withholding-tax tests: suppliers ROSSI MARIO and NERI SPA, agent VERDI ANNA, customer
// Gamma S.p.A. Entries are registered as the registration form saves them. Header only.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "companies/azienda_nuova.h"
#include "core/contatori.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"
#include "support/archivi_prova.h"
#include "withholding/registrazione.h"

namespace test {

inline constexpr const char* NOME_ALFA = "Alfa & Beta S.r.l.";

struct AziendaRitenute {
    Ambiente amb;
    core::Contesto& ctx = amb.ctx;
    std::string anno;
    std::string rossi, neri, verdi, gamma;  // codes

    explicit AziendaRitenute(const std::string& anno_lavoro = "2011") : anno(anno_lavoro) {
        elenco_libero(amb);
        EXPECT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        auto esito = companies::crea_azienda(ctx, {NOME_ALFA, "Via Dante 5", "Milano", "01234567897", anno});
        EXPECT_EQ(esito.esito, companies::EsitoCreazione::Creata) << amb.messaggi.tutto();
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        EXPECT_EQ(shell::apri_scelta(ctx, NOME_ALFA, anno), shell::EsitoConferma::Aperta);
        ctx.data_oggi = "15/03/" + anno;

        accounts::SchedaParte r;
        r.descrizione = "ROSSI MARIO";
        r.codice_fiscale = "RSSMRA70A01H501S";
        r.citta = "MILANO";
        r.provincia = "MI";
        r.indirizzo = "VIA ROMA 1";
        r.comune_nascita = "ROMA";
        r.data_nascita = "01/01/1970";
        rossi = parte(accounts::TipoParte::Fornitore, r);
        accounts::SchedaParte n;
        n.descrizione = "NERI SPA";
        neri = parte(accounts::TipoParte::Fornitore, n);
        accounts::SchedaParte g;
        g.descrizione = "Gamma S.p.A.";
        gamma = parte(accounts::TipoParte::Cliente, g);
        // No procedure registers agents: the entry as the chart keeps one.
        core::RecPianoConti agente;
        agente.descrizione = "VERDI ANNA";
        agente.tipo_conto = accounts::TIPO_AGENTE;
        agente.chiave_tipo = "agVERDI ANNA";
        agente.comune_nascita = "MILANO";
        agente.data_nascita = accounts::DATA_NASCITA_VUOTA;
        verdi = "00900";
        EXPECT_EQ(scrivi_da_solo(ctx.hnd_pc, verdi, agente, core::INSERISCI), core::STATO_OK);
        amb.messaggi.azzera();
    }

    std::string parte(accounts::TipoParte tipo, const accounts::SchedaParte& s) {
        auto r = accounts::registra_parte(ctx, tipo, s);
        EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
        return r.codice;
    }

    std::string percorso_anno() const { return amb.dir.dir() + anno + "AB.sqlite"; }

    // What the form holds for a fee; the save computes the withheld amount and the amount paid.
    static withholding::DatiRitenuta dati(const std::string& data, const std::string& fornitore, int64_t soggetto_cent,
                                          int64_t aliquota, int64_t non_soggetto_cent, const std::string& causale) {
        withholding::DatiRitenuta d;
        d.data = data;
        d.fornitore = fornitore;
        d.soggetto = core::Valuta::da_centesimi(soggetto_cent);
        d.aliquota = core::Valuta::da_centesimi(aliquota * 100);
        d.non_soggetto = core::Valuta::da_centesimi(non_soggetto_cent);
        d.causale = causale;
        return d;
    }
    // Saves it; the key.
    std::string registra(const withholding::DatiRitenuta& d) {
        auto r = withholding::registra_ritenuta(ctx, d);
        EXPECT_EQ(r.esito, withholding::EsitoRitenuta::Registrata) << d.fornitore << " " << amb.messaggi.tutto();
        return r.chiave;
    }
    // The four entries of March, January and February.
    void registra_quattro() {
        registra(dati("15/03/" + anno, "ROSSI MARIO", 100000, 20, 0, "Compenso marzo"));
        registra(dati("02/01/" + anno, "ROSSI MARIO", 33333, 20, 5000, "Compenso gennaio"));
        registra(dati("10/02/" + anno, "VERDI ANNA", 50000, 20, 0, "Provvigioni"));
        registra(dati("20/02/" + anno, "NERI SPA", 30000, 0, 0, "Rimborso"));
    }

    // The counter "mra"; -1 when it is missing.
    int32_t contatore() {
        core::RecContatore c;
        return ctx.hnd_pr.leggi_uguale(withholding::CHIAVE_CONTATORE_MRA, c) == core::STATO_OK ? c.valore : -1;
    }
    void imposta_contatore(int32_t v) {
        core::RecContatore c;
        c.valore = v;
        ASSERT_EQ(scrivi_da_solo(ctx.hnd_pr, withholding::CHIAVE_CONTATORE_MRA, c, core::SCRIVI), core::STATO_OK);
    }
    std::vector<std::pair<std::string, core::RecRitenuta>> voci() { return tutti_i_record(ctx, core::RITENUTE); }
};

}  // namespace test
