#pragma once
// "Azienda di prova" (2024) made and chosen by the program, with the parties of the due-date registers:
// customers "ROSSI MARIO SRL", "D'ANGELO SRL", "A & B SRL", supplier "BIANCHI FORNITURE SPA" and the
// sub-account "CASSA CONTANTI".
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"
#include "support/archivi_prova.h"
#include "support/parti_prova.h"

namespace test {

struct ScadenzarioProva {
    Ambiente amb;
    core::Contesto& ctx = amb.ctx;
    std::string rossi, dangelo, ab, bianchi;

    ScadenzarioProva() {
        elenco_libero(amb);
        EXPECT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        EXPECT_EQ(nuova_azienda(amb, "Azienda di prova", "2024"), "AB");
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        EXPECT_EQ(shell::apri_scelta(ctx, "Azienda di prova", "2024"), shell::EsitoConferma::Aperta);
        rossi = parte(accounts::TipoParte::Cliente, "ROSSI MARIO SRL");
        dangelo = parte(accounts::TipoParte::Cliente, "D'ANGELO SRL");
        ab = parte(accounts::TipoParte::Cliente, "A & B SRL");
        bianchi = parte(accounts::TipoParte::Fornitore, "BIANCHI FORNITURE SPA");
        EXPECT_EQ(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "CASSA CONTANTI",
                                                      "Ricavi diversi", "", {}}).esito,
                  accounts::EsitoNuovaVoce::Registrata);
        amb.messaggi.azzera();
    }

    std::string parte(accounts::TipoParte tipo, const std::string& nome) { return registra_parte(amb, tipo, nome); }

    int32_t contatore(const std::string& chiave) {
        core::RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(chiave, c), core::STATO_OK) << chiave;
        return c.valore;
    }

    // Every record of a file with its key, in key order.
    template <class R>
    std::vector<std::pair<std::string, R>> tutti(const core::Archivio<R>& a) {
        return tutti_i_record(ctx, a);
    }

    // The three registers and their counters, for "nothing written" comparisons.
    std::string stato_registri() {
        std::string s;
        for (const char* f : {"sd", "st", "sf", "pr"})
            s += contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", f));
        return s;
    }

    // Runs SQL on the year's database, to inject failures.
    void sql_anno(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((amb.dir.dir() + "2024AB.sqlite").c_str(), &db), SQLITE_OK);
        char* errore = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &errore), SQLITE_OK) << (errore ? errore : "");
        sqlite3_free(errore);
        sqlite3_close(db);
    }
};

}  // namespace test
