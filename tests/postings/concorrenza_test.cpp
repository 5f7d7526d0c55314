// Sales invoices posted by several processes at once, and by processes killed at random moments: every invoice
// is whole (three journal lines, two register lines, two entry rows) or absent, and no number is taken twice.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "postings/vendite_prova.h"
#include "support/processi.h"

namespace {

using namespace std::chrono;

// Checks the files of the company; returns the number of invoices found.
std::size_t controlla_fatture(test::VenditeProva& p) {
    // Groups journal lines by registration number, then checks the other files against those
    // groups.
    std::map<std::string, int> righe_per_movimento;
    std::map<std::string, std::string> fattura_del_movimento;
    core::Valuta iva_giornale;
    for (const auto& [k, r] : p.tutti(core::MOV_CONTABILI)) {
        ++righe_per_movimento[r.numero_registrazione];
        // Rebuilds the key of the sales register from a journal line: the register code plus the
        // document number without its first character.
        fattura_del_movimento[r.numero_registrazione] = r.registro_iva + r.numero_documento.substr(1);
        if (r.codice_conto == postings::CONTO_IVA_VENDITE) iva_giornale += core::Valuta::da_double(r.importo_avere);
    }
    for (const auto& [n, righe] : righe_per_movimento) EXPECT_EQ(righe, 3) << n;

    std::map<std::string, int> righe_iva;
    for (const auto& [k, r] : p.tutti(core::IVA_VENDITE)) ++righe_iva[r.chiave_registro_numero];
    std::map<std::string, int> righe_documento;
    for (const auto& [k, r] : p.tutti(core::RIGHE_DOCUMENTO)) ++righe_documento[r.numero_registrazione];
    // Sizes are compared before the loop below, whose operator[] would add missing keys. They
    // catch register or entry rows that belong to no journal entry.
    EXPECT_EQ(righe_iva.size(), righe_per_movimento.size());
    EXPECT_EQ(righe_documento.size(), righe_per_movimento.size());
    for (const auto& [n, fattura] : fattura_del_movimento) {
        EXPECT_EQ(righe_iva[fattura], 2) << fattura;
        EXPECT_EQ(righe_documento[n], 2) << n;
    }
    // The running totals follow the lines exactly.
    core::RecPianoConti iva;
    EXPECT_EQ(p.ctx.hnd_pc.leggi_uguale(postings::CONTO_IVA_VENDITE, iva), core::STATO_OK);
    // Compared as Valuta, not as raw doubles, so the sum of the lines and the stored total meet as
    // amounts.
    EXPECT_EQ(core::Valuta::da_double(iva.progressivo_avere), iva_giornale);
    return righe_per_movimento.size();
}

TEST(SalesConcurrency, TwoProcessesPostingTogetherTakeDistinctNumbers) {
    test::VenditeProva p;
    // Both workers start before either is awaited, so their postings can overlap.
    pid_t a = test::avvia_processo({POSTINGS_WORKER, p.amb.dir.dir(), "200", "1", "1"});
    pid_t b = test::avvia_processo({POSTINGS_WORKER, p.amb.dir.dir(), "200", "2", "1"});
    EXPECT_EQ(test::attendi_processo(a), 0);
    EXPECT_EQ(test::attendi_processo(b), 0);
    // A number taken twice would merge two invoices under one key, giving six lines instead of
    // three and a count below 400.
    EXPECT_EQ(controlla_fatture(p), 400u);
    // Two register lines for each of the 400 invoices make 800.
    EXPECT_EQ(p.contatore("iv"), 41 + 800);
}

TEST(SalesConcurrency, KilledPostingLeavesEveryInvoiceWholeOrAbsent) {
    test::VenditeProva p;
    const int fatture = 20;
    auto inizio = steady_clock::now();
    // An undisturbed run, timed to set the range of the random delays.
    ASSERT_EQ(test::attendi_processo(test::avvia_processo({POSTINGS_WORKER, p.amb.dir.dir(), std::to_string(fatture),
                                                           "1", "1"})), 0);
    auto durata = duration_cast<microseconds>(steady_clock::now() - inizio);
    controlla_fatture(p);
    // A fixed seed repeats the generator's sequence, though the delays still scale with the
    // measured time.
    std::mt19937 caso(200324);
    std::uniform_int_distribution<long> ritardo(0, durata.count());
    for (int giro = 1; giro <= 8; ++giro) {
        SCOPED_TRACE("round " + std::to_string(giro));
        pid_t pid = test::avvia_processo({POSTINGS_WORKER, p.amb.dir.dir(), std::to_string(fatture), "1",
                                          std::to_string(giro * 1000)});
        std::this_thread::sleep_for(microseconds(ritardo(caso)));
        kill(pid, SIGKILL);
        // The killed process must be gone before its files are read; its exit status is expected
        // to vary, so it is ignored.
        test::attendi_processo(pid);
        controlla_fatture(p);
        // Rounds build on the same archives, so going on after a failure would only repeat it.
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
