// The transfer of open items killed at random moments in another process: the new year holds all of it (every
// carried line, both instalments, the year mark, the counters raised) or none of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/processi.h"
#include "support/temp_dir.h"
#include "trasferimento_prova.h"

namespace {

using namespace core;
namespace fs = std::filesystem;

// Open items beside the fixture's own, so that a kill can land inside the journal pass, between two of the
// batches it writes as it goes.
constexpr int PARTITE_IN_PIU = 600;

struct TransferInterruptions : test::TransferOfOpenItems {
    test::TempDir lavoro;  // the workers' data directory, put back to `amb.dir` after every round
    int32_t mc = 0, sd = 0, sf = 0;

    void SetUp() override {
        TransferOfOpenItems::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(shell::apri_scelta(ctx, test::AZIENDA, "2023"), shell::EsitoConferma::Aperta);
        std::vector<journal::RigaMovimento> righe;
        for (int i = 1; i <= PARTITE_IN_PIU; ++i) righe.push_back(riga(rossi, "10", "0", std::to_string(i + 100).c_str(), "20230801"));
        righe.push_back(riga(ricavi, "0", std::to_string(PARTITE_IN_PIU * 10).c_str(), "100", "20230801"));
        posta("fv", "20230801", std::move(righe));
        ASSERT_EQ(shell::apri_scelta(ctx, test::AZIENDA, "2024"), shell::EsitoConferma::Aperta);
        mc = contatore("mc");
        sd = contatore("scaclird");
        sf = contatore("scafornrd");
        for (const auto& f : fs::directory_iterator(amb.dir.path()))
            if (f.is_regular_file()) fs::copy_file(f.path(), lavoro.path() / f.path().filename());
    }

    // All or nothing, then the new year as it was before the transfer for the next round.
    void controlla() {
        {
            RecordStore store(lavoro.dir());
            auto conta = [&](auto h, const char* codice) {
                EXPECT_EQ(h.apri(store, NomeArchivio::di_anno("2024", "AB", codice)), STATO_OK) << codice;
                int n = 0;
                for (const auto& r : h.scorri()) n += (static_cast<void>(r), 1);
                return n;
            };
            File<RecControlloAnno> ct;
            RecControlloAnno controllo;
            ASSERT_EQ(ct.apri(store, NomeArchivio::di_anno("2024", "AB", "ct")), STATO_OK);
            ASSERT_EQ(ct.leggi_uguale("1", controllo), STATO_OK);
            const bool fatto = controllo.trasferimento_partite == "n";
            const int righe = fatto ? PARTITE_IN_PIU + 2 : 0;
            EXPECT_EQ(conta(File<RecMovContabile>{}, "mc"), righe);
            EXPECT_EQ(conta(File<RecScadenzaClienteRd>{}, "sd"), fatto ? 1 : 0);
            EXPECT_EQ(conta(File<RecScadenzaFornitore>{}, "sf"), fatto ? 1 : 0);
            File<RecContatore> pr;
            ASSERT_EQ(pr.apri(store, NomeArchivio::di_anno("2024", "AB", "pr")), STATO_OK);
            for (auto [chiave, prima, in_piu] : {std::tuple{"mc", mc, righe}, {"scaclird", sd, fatto ? 1 : 0},
                                                 {"scafornrd", sf, fatto ? 1 : 0}}) {
                RecContatore c;
                ASSERT_EQ(pr.leggi_uguale(chiave, c), STATO_OK) << chiave;
                EXPECT_EQ(c.valore, prima + in_piu) << chiave;
            }
        }
        for (const auto& f : fs::directory_iterator(amb.dir.path()))
            if (f.is_regular_file() && f.path().extension() == ".sqlite") {
                fs::remove(lavoro.path() / (f.path().filename().string() + "-journal"));
                fs::copy_file(f.path(), lavoro.path() / f.path().filename(), fs::copy_options::overwrite_existing);
            }
    }
};

TEST_F(TransferInterruptions, KilledTransfersLeaveAllOfItOrNothing) {
    int completi =
        test::uccidi_a_caso({DUEDATES_WORKER, lavoro.dir(), "trasferisci"}, 100724, [&] { controlla(); });
    std::printf("transfers killed %d times, %d had finished\n", test::giri_interruzioni(), completi);
}

}  // namespace
