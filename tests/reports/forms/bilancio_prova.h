/*
 * Gives the balance sheet window tests their common ground: a printer that counts jobs, helpers
 * that build expected report lines, and a fixture with a small chart and ready-made postings.
 * SetUp runs the base start-up first, registers accounts from parent to child and keeps the
 * returned codes, which the posting helpers then use as account codes. A test posts its entries,
 * opens the window, fills its dates and reads back the pages of its document. The message log is
 * cleared as SetUp's last step, so what a test finds there comes from its own actions.
 */
#pragma once
// The demo company of the program's first start, chosen in the choice window, with the accounts of the balance
// sheet's tests registered as the chart form does and postings made through the posting service.
#include <gtest/gtest.h>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "journal/movimenti.h"
#include "reports/bilancio.h"
#include "reports/forms/bil.h"
#include "reports/stampa_bilancio.h"
#include "support/forms/programma.h"

namespace test {



// Accepts the dialog and reports success without touching a device. stampa raises the counter and
// returns true through the comma operator; salva_pdf writes no file and is not counted.
struct StampanteBilancio : core::Stampante {
    int stampati = 0;
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const core::DocumentoStampa&) override { return ++stampati, true; }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

inline std::string spazi(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// Pads the text to 30 characters and right-aligns the amount in 15, 45 in all: "Banca c/c" (9)
// gets 21 blanks, "500,00" (6) gets 9 before it. A longer text or amount would give spazi a
// negative count, which turns into a huge size and makes the string constructor throw.
inline std::string riga(const std::string& testo, const std::string& importo) {
    return testo + spazi(30 - static_cast<int>(testo.size())) + spazi(15 - static_cast<int>(importo.size())) + importo;
}
inline const std::string FILETTO = reports::filetto(95);
inline const std::string TOTALI = reports::filetto(45);

class BilancioForms : public test::ProgrammaAvviato {
protected:
    std::string anno, banche, banca, patrimonio, capitale, merci, ricavi, cliente, fornitore;
    StampanteBilancio stampante;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, so this one has to stop
        // by itself.
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        // Parents are found by description, so "Banche" must exist before "Banca c/c" can go under
        // it, and "Patrimonio netto" before "Capitale sociale".
        banche = voce(accounts::Livello::Conto, "Banche", "Crediti");
        banca = voce(accounts::Livello::Sottoconto, "Banca c/c", "Banche");
        patrimonio = voce(accounts::Livello::Conto, "Patrimonio netto", "Debiti");
        capitale = voce(accounts::Livello::Sottoconto, "Capitale sociale", "Patrimonio netto");
        merci = voce(accounts::Livello::Sottoconto, "Merci c/acquisti", "Costi diversi");
        ricavi = voce(accounts::Livello::Sottoconto, "Ricavi vendite", "Ricavi diversi");
        cliente = parte(accounts::TipoParte::Cliente, "Verdi Spa");
        fornitore = parte(accounts::TipoParte::Fornitore, "Neri Srl");
        // A fixed day in March of the working year keeps results that depend on today's date
        // stable, such as the month proposed by the forecast window.
        ctx.data_oggi = "15/03/" + anno;
        attiva();
        amb.messaggi.azzera();
    }

    std::string voce(accounts::Livello l, const char* descrizione, const char* proprietario) {
        // EXPECT is used because ASSERT needs a function returning void; a refused registration is
        // reported and the test goes on with the code it got.
        auto r = accounts::registra_nuova_voce(ctx, {l, descrizione, proprietario, "", {}});
        EXPECT_EQ(r.esito, accounts::EsitoNuovaVoce::Registrata) << descrizione;
        return r.codice;
    }
    std::string parte(accounts::TipoParte tipo, const char* nome) {
        accounts::SchedaParte s;
        s.descrizione = nome;
        auto r = accounts::registra_parte(ctx, tipo, s);
        EXPECT_FALSE(r.codice.empty()) << nome;
        return r.codice;
    }
    // `data` "yyyymmdd"; lines of (account, debit, credit).
    void posta(const std::string& data, std::vector<std::tuple<std::string, const char*, const char*>> righe) {
        journal::Movimento m;
        m.data_registrazione = data;
        m.tipo_documento = journal::CAUSALE_MOVIMENTO_GENERICO;
        for (auto& [conto, dare, avere] : righe) {
            journal::RigaMovimento r;
            r.codice_conto = conto;
            // The parsed amount is dereferenced unchecked, so callers must pass text that da_testo
            // can read.
            r.dare = *core::Valuta::da_testo(dare);
            r.avere = *core::Valuta::da_testo(avere);
            r.descrizione = "Riga";
            r.data_documento = data;
            m.righe.push_back(r);
        }
        journal::PrimaNota pn(ctx);
        std::string n;
        // A failed posting ends this helper but not the calling test.
        ASSERT_EQ(pn.registra(m, n), core::STATO_OK) << amb.messaggi.tutto();
    }
    // The chart balances of the statements: customers 1500, suppliers -800, bank 2000, capital -2500,
    // purchases 1200, sales -1400.
    void posta_saldi() {
        // Balanced at 4700 a side: 1500 + 2000 + 1200 against 800 + 2500 + 1400. The profit is
        // 1400 - 1200 = 200.
        posta(anno + "0210", {{cliente, "1500", "0"},
                              {fornitore, "0", "800"},
                              {banca, "2000", "0"},
                              {capitale, "0", "2500"},
                              {merci, "1200", "0"},
                              {ricavi, "0", "1400"}});
    }
    // The period's journal: a sale of 1000 + 220 VAT, its collection, a sale after the period and a line carried
    // over from the year before.
    void posta_movimenti() {
        // Over the first quarter the customer is left with 1220 - 500 = 720 and the bank with 500;
        // the entries of 999 and 77 fall outside it and would show up at once in a wrong period
        // filter.
        posta(anno + "0110", {{cliente, "1220", "0"}, {ricavi, "0", "1000"}, {"00012", "0", "220"}});
        posta(anno + "0205", {{banca, "500", "0"}, {cliente, "0", "500"}});
        posta(anno + "0402", {{banca, "999", "0"}, {ricavi, "0", "999"}});
        posta(std::to_string(std::stoi(anno) - 1) + "1231", {{banca, "77", "0"}, {ricavi, "0", "77"}});
    }

    reports::forms::BIL* apri_bil() {
        reports::forms::BIL* f = apri<reports::forms::BIL>("c5");
        // The counting printer goes in before the window reaches the test, so no print can go to a
        // real one.
        if (f) f->controllo().imposta_stampante(&stampante);
        return f;
    }
    static void date(reports::forms::BIL* f, const std::string& dalla, const std::string& alla,
                     const std::string& stampa) {
        f->Text1->imposta_testo(QString::fromStdString(dalla));
        f->text2->imposta_testo(QString::fromStdString(alla));
        f->text3->imposta_testo(QString::fromStdString(stampa));
    }
    std::vector<std::vector<std::string>> pagine(reports::forms::BIL* f) { return f->controllo().documento().pagine(); }
};

}  // namespace test
