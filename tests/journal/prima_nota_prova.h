#pragma once
// "Rossi Srl" (2025) made and chosen by the program, with a cost sub-account "Fitti passivi" under "Costi
// diversi" and a bank "Banca c/c" under a new conto "Banche" of "Crediti", registered as the chart form does.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "accounts/piano_prova.h"
#include "journal/movimenti.h"
#include "journal/movimento_generico.h"
#include "support/archivi_prova.h"

namespace test {

struct PrimaNotaProva : PianoProva {
    std::string fitti, banche, banca;

    PrimaNotaProva() {
        fitti = registra(accounts::Livello::Sottoconto, "Fitti passivi", "Costi diversi", accounts::NATURA_ECONOMICA);
        banche = registra(accounts::Livello::Conto, "Banche", "Crediti");
        banca = registra(accounts::Livello::Sottoconto, "Banca c/c", "Banche");
        amb.messaggi.azzera();
    }

    int32_t contatore(const std::string& chiave) {
        core::RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(chiave, c), core::STATO_OK) << chiave;
        return c.valore;
    }
    void imposta(const std::string& chiave, int32_t valore) {
        core::RecContatore c;
        c.valore = valore;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, chiave, c, core::SCRIVI), core::STATO_OK);
    }
    // Every journal line, in line-number order.
    std::vector<journal::RigaGiornale> giornale() {
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(ctx, mc), core::STATO_OK);
        std::vector<journal::RigaGiornale> v;
        for (const core::RecMovContabile& r : mc.scorri()) v.push_back({mc.chiave_record(), r});
        return v;
    }
    std::vector<std::string> chiavi_giornale() {
        std::vector<std::string> v;
        for (const auto& r : giornale()) v.push_back(r.chiave + "/" + r.rec.numero_registrazione);
        return v;
    }
    // Debit and credit totals of an entry, as "dare/avere/saldo".
    std::string totali(const std::string& codice) {
        core::RecPianoConti r = voce(codice);
        return core::Valuta::da_double(r.progressivo_dare).formatta_semplice() + "/" +
               core::Valuta::da_double(r.progressivo_avere).formatta_semplice() + "/" +
               core::Valuta::da_double(r.saldo_finale).formatta_semplice();
    }
    // Everything a posting touches, for "nothing changed" comparisons.
    std::string stato_archivi() {
        std::string s;
        for (const char* f : {"mc", "tt", "pc", "pr"})
            s += contenuto(amb.store, core::NomeArchivio::di_anno("2025", "AB", f));
        return s;
    }
    // A generic posting as the form fills it: rows of (account, extra, debit, credit).
    journal::MovimentoGenerico generico(const std::string& descrizione,
                                        const std::vector<journal::RigaGenerica>& righe,
                                        const std::string& data = "15/03/2025", const std::string& documento = {}) {
        journal::MovimentoGenerico g;
        g.data_registrazione = data;
        g.numero_documento = documento;
        g.descrizione = descrizione;
        for (std::size_t i = 0; i < righe.size(); ++i) g.righe[i] = righe[i];
        return g;
    }
    std::string registra_generico(journal::MovimentoGenerico g) {
        auto r = journal::registra_movimento_generico(ctx, g);
        EXPECT_EQ(r.esito, journal::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
        return r.numero;
    }
    std::string percorso_anno() { return amb.store.percorso_database(core::Ambito::Anno, "AB", "2025"); }
    // SQL run on the year's database from a connection of its own, as another program would.
    void sql(const std::string& testo) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(percorso_anno().c_str(), &db), SQLITE_OK);
        char* errore = nullptr;
        EXPECT_EQ(sqlite3_exec(db, testo.c_str(), nullptr, nullptr, &errore), SQLITE_OK) << (errore ? errore : "");
        sqlite3_free(errore);
        sqlite3_close(db);
    }
};

inline core::Valuta euro(const char* testo) { return *core::Valuta::da_testo(testo); }

}  // namespace test
