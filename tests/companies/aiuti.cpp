/*
 * Builds the data the company tests start from, going through the program's own procedures where
 * one exists and writing records directly otherwise. prepara_azienda_con_movimenti() ties the
 * helpers together: it prepares the directory, creates and chooses a company, registers chart
 * entries and posts amounts to them. The order matters, because file names follow the chosen
 * company and year, and an entry needs its parent to be stored first.
 */
#include "aiuti.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "accounts/piano_conti.h"
#include "companies/azienda_nuova.h"
#include "core/contatori.h"
#include "core/store/file_dati.h"
#include "core/primo_avvio.h"
#include "accounts/progressivi.h"
#include "support/archivi_prova.h"
#include "support/sql.h"

namespace test {

using namespace core;

void prepara_solo_azienda_prova(Ambiente& a) {
    // ASSERT leaves only this helper; a caller that must stop has to check for the failure itself.
    ASSERT_EQ(prepara_cartella_dati(a.ctx), STATO_OK);
    // The first start names "AC" as a placeholder: free it as if it had never been given.
    libera_slot(a, "AC", false);
}

std::string nuova_azienda(Ambiente& a, const std::string& nome, const std::string& anno) {
    companies::DatiNuovaAzienda d{nome, "Via Roma 1", "Milano", "12345678903", anno};
    auto r = companies::crea_azienda(a.ctx, d);
    // Every outcome other than Creata becomes an empty string, so callers can test for success
    // with empty().
    return r.esito == companies::EsitoCreazione::Creata ? r.codice : std::string{};
}

void libera_slot(Ambiente& a, const std::string& codice, bool usato) {
    // A fresh record replaces the whole slot, name included. Only the registry is touched:
    // database files of the code stay on disk.
    RecAzienda r;
    r.codice_usato = usato ? 1 : 0;
    ASSERT_EQ(scrivi(a.store, NomeArchivio::globale("dataz"), codice, r), STATO_OK);
}

std::vector<std::string> chiavi(RecordStore& store, const NomeArchivio& nome) {
    std::vector<std::string> v;
    // The archive code selects the record type at run time; the generic lambda then opens the file
    // with that type.
    con_archivio(nome.codice, [&](const auto& archivio) {
        File<typename std::decay_t<decltype(archivio)>::Record> h;
        if (h.apri(store, nome) != STATO_OK) return;
        for (const auto& r : h.scorri()) {
            (void)r;
            // The key is asked of the file handle, which stands on the current record, so it must
            // be taken inside the loop.
            v.push_back(h.chiave_record());
        }
    });
    return v;
}

std::string registra_voce(Ambiente& a, const std::function<RecPianoConti(const std::string&)>& componi) {
    File<RecContatore> pr;
    File<RecPianoConti> pc;
    EXPECT_EQ(pr.apri(a.store, nome_file(a.ctx, PROGRESSIVI)), STATO_OK);
    EXPECT_EQ(pc.apri(a.store, nome_file(a.ctx, PIANO_CONTI)), STATO_OK);
    int32_t numero = 0;
    EXPECT_EQ(prendi_numero(a.ctx, pr, "conto", numero), STATO_OK);
    // The code is made before the entry because componi needs it; the same code is then the key.
    // In a new company the counter stands at 50, so the first entry gets 00051.
    std::string codice = accounts::codice_locale(numero);
    EXPECT_EQ(test::scrivi_da_solo(pc, codice, componi(codice), INSERISCI), STATO_OK);
    return codice;
}

void registra_movimento(Ambiente& a, const std::string& conto, double dare, double avere) {
    File<RecPianoConti> pc;
    ASSERT_EQ(pc.apri(a.store, nome_file(a.ctx, PIANO_CONTI)), STATO_OK);
    ASSERT_EQ(accounts::aggiorna_progressivi(a.ctx, pc, conto, Valuta::da_double(dare), Valuta::da_double(avere)), STATO_OK);
}

AziendaConMovimenti prepara_azienda_con_movimenti(Ambiente& a) {
    AziendaConMovimenti v;
    prepara_solo_azienda_prova(a);
    EXPECT_EQ(nuova_azienda(a, "Rossi Srl", "2025"), "AC");
    // Must come before nome_file, which builds the name from the chosen company and year.
    a.scegli("AC", "2025");
    NomeArchivio pc = nome_file(a.ctx, "pc");
    auto crediti = leggi<RecPianoConti>(a.store, pc, accounts::CONTO_CREDITI);
    auto costi_diversi = leggi<RecPianoConti>(a.store, pc, accounts::CONTO_COSTI_DIVERSI);
    v.liquidi = registra_voce(a, [&](const std::string& c) {
        return accounts::nuovo_conto(c, "Disponibilità liquide", crediti);
    });
    auto liquidi = leggi<RecPianoConti>(a.store, pc, v.liquidi);
    v.banca = registra_voce(a, [&](const std::string& c) {
        auto r = accounts::nuovo_sottoconto(c, "Banca", liquidi);
        // Nothing is posted yet, so opening and final balance agree; the postings below bring the
        // final one to 1000 + 500 - 200 = 1300.
        r.saldo_iniziale = r.saldo_finale = 1000;
        return r;
    });
    v.costo = registra_voce(a, [&](const std::string& c) {
        return accounts::nuovo_sottoconto(c, "Spese varie", costi_diversi);
    });
    v.fornitore = registra_voce(a, [&](const std::string& c) { return accounts::nuovo_fornitore(c, "Fornitore Alfa"); });
    v.senza_natura = registra_voce(a, [&](const std::string& c) {
        auto r = accounts::nuovo_sottoconto(c, "Varie", liquidi);
        // Emptied after nuovo_sottoconto, so whatever nature that call gave the entry is dropped.
        r.natura = "";
        return r;
    });
    v.cliente = registra_voce(a, [&](const std::string& c) {
        auto r = accounts::nuovo_cliente(c, "Cliente Beta");
        r.indirizzo = "Via Po 3";
        r.citta = "Torino";
        r.note = "<p>Paga a 60 giorni</p>";
        r.telefono = "011 123456";
        return r;
    });
    registra_movimento(a, v.banca, 500, 0);
    registra_movimento(a, v.banca, 0, 200);
    registra_movimento(a, v.costo, 800, 0);
    registra_movimento(a, v.fornitore, 0, 350);
    registra_movimento(a, v.senza_natura, 75.5, 0);
    registra_movimento(a, v.cliente, 1220, 0);
    return v;
}


}  // namespace test
