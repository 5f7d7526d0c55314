// The posting service: numbering, the stored line, running totals, entry rows, all or nothing.
#include "journal/movimenti.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/descrizioni.h"
#include "core/store/file_dati.h"
#include "core/store/records/descrizione.h"
#include "prima_nota_prova.h"
#include "support/processi.h"

namespace {

using namespace core;
using namespace journal;
using test::euro;

class PostingServiceTest : public ::testing::Test {
protected:
    test::PrimaNotaProva p;

    // A posting of `n` lines alternating the two accounts, balanced.
    Movimento movimento(int n, bool righe_documento = true) {
        Movimento m{"20250315", CAUSALE_MOVIMENTO_GENERICO, {}, {}};
        for (int i = 0; i < n; ++i) {
            RigaMovimento r;
            r.codice_conto = i % 2 ? p.banca : p.fitti;
            (i % 2 ? r.avere : r.dare) = euro("10");
            r.data_documento = "20250315";
            m.righe.push_back(r);
            if (righe_documento) m.righe_documento.push_back({"riga " + std::to_string(i), "", "", ""});
        }
        return m;
    }
    std::string registra(const Movimento& m) {
        PrimaNota pn(p.ctx);
        std::string numero;
        EXPECT_EQ(pn.registra(m, numero), STATO_OK) << p.amb.messaggi.tutto();
        return numero;
    }
};

TEST_F(PostingServiceTest, PostingNumberIsItsFirstLineAndTakenNumbersArePassedOver) {
    // Counter 0: the first posting of the year is 1.
    EXPECT_EQ(registra(movimento(2)), "1");
    EXPECT_EQ(p.chiavi_giornale(), (std::vector<std::string>{"00000001/1", "00000002/1"}));
    EXPECT_EQ(p.contatore("mc"), 2);

    // Counter 10: three lines are 11-13 under posting 11, the next posting starts at 14.
    p.imposta("mc", 10);
    EXPECT_EQ(registra(movimento(3)), "11");
    EXPECT_EQ(registra(movimento(2)), "14");
    EXPECT_EQ(p.contatore("mc"), 15);

    // A counter fallen behind the file: line 11 is taken, so is 12 and 13; posting 16 would merge nothing.
    p.imposta("mc", 10);
    EXPECT_EQ(registra(movimento(2)), "16");
    // A taken number inside the posting is skipped; the line keeps the posting number.
    p.imposta("mc", 8);
    EXPECT_EQ(registra(movimento(3)), "9");
    auto righe = p.chiavi_giornale();
    EXPECT_EQ(std::vector<std::string>(righe.begin() + 2, righe.begin() + 5),
              (std::vector<std::string>{"00000009/9", "00000010/9", "00000011/11"}));
    EXPECT_EQ(righe.back(), "00000018/9");
    EXPECT_EQ(p.contatore("mc"), 18);

    // A posting without lines writes nothing.
    std::string numero = "x";
    PrimaNota pn(p.ctx);
    EXPECT_EQ(pn.registra(Movimento{"20250315", "mg", {}, {}}, numero), STATO_OK);
    EXPECT_EQ(numero, "");
    EXPECT_EQ(p.contatore("mc"), 18);
}

TEST_F(PostingServiceTest, FirstStartCompanyCreationChoiceAndAPostingWriteOnlyInsideUnitsOfWork) {
    // The fixture ran the first start, the company creation, the company choice and three chart entries; the
    // store refuses and reports any row write outside a unit of work.
    EXPECT_EQ(registra(movimento(2)), "1");
    EXPECT_EQ(p.giornale().size(), 2u);
    EXPECT_TRUE(p.amb.fuori_unita.empty());
}

TEST_F(PostingServiceTest, StoredLineFollowsThePostingTypeAndSignedAmountsReachTheTotals) {
    struct Caso {
        const char* tipo;
        const char* protocollo;
        std::optional<std::string> parte;
        const char* chiave_giornale;
        const char* partita;
    };
    const Caso casi[] = {
        {"mg", "", {}, "20250315123", "0011120250310123"},
        {"fv", "", {}, "20250315123", "0011120250310123"},
        {"fa", "00042", {}, "20250315000042", "0011120250310123"},
        {"pf", "", {}, "2025031599990", "0011120250310123"},
        {"ap", "", {}, "20250315123", ""},
        {"mg", "", std::string("0123"), "202503150123", "0011120250310123"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.chiave_giornale);
        Movimento m{"20250315", c.tipo, {}, {}};
        RigaMovimento r;
        r.codice_conto = "00111";
        r.numero_documento = "123";
        r.data_documento = "20250310";
        r.numero_protocollo = c.protocollo;
        r.parte_giornale = c.parte;
        r.registro_iva = "2";
        r.iva_differita = 2;
        r.dare = euro("-5,25");
        RecMovContabile rec = riga_giornale(m, r, "77");
        EXPECT_EQ(rec.chiave_giornale, c.chiave_giornale);
        EXPECT_EQ(rec.riferimento_partita, c.partita);
        EXPECT_EQ(rec.chiave_conto_data, "0011120250315");
        EXPECT_EQ(rec.numero_registrazione, "77");
        EXPECT_EQ(rec.numero_protocollo, c.protocollo);
        EXPECT_EQ(rec.registro_iva, "2");
        EXPECT_EQ(rec.iva_differita, 2);
        EXPECT_DOUBLE_EQ(rec.importo_dare, -5.25);
        EXPECT_EQ(rec.campo_riservato, "");
    }

    // A negative debit and a line that leaves the totals alone.
    Movimento m = movimento(2);
    m.righe[0].dare = euro("-7,5");
    m.righe[1].avere = euro("-7,5");
    RigaMovimento riporto = m.righe[0];
    riporto.dare = euro("1000");
    riporto.senza_progressivi = true;
    m.righe.push_back(riporto);
    registra(m);
    EXPECT_EQ(p.totali(p.fitti), "-7,50/0,00/-7,50");
    EXPECT_EQ(p.totali("00010"), "-7,50/0,00/-7,50");
    EXPECT_EQ(p.totali("00004"), "-7,50/0,00/-7,50");
    EXPECT_EQ(p.totali(p.banca), "0,00/-7,50/7,50");
    EXPECT_EQ(p.giornale().size(), 3u);
}

TEST_F(PostingServiceTest, AFailureAnywhereLeavesNothingWrittenAndIsReported) {
    registra(movimento(2));
    const std::string prima = p.stato_archivi();
    // The totals of the second line's mastro, the first entry row, the counter "dati", the first line's conto.
    for (const char* bersaglio :
         {"UPDATE ON pc WHEN NEW.chiave = '00001'", "INSERT ON tt", "INSERT ON pr WHEN NEW.chiave = 'dati'",
          "UPDATE ON pc WHEN NEW.chiave = '00010'"}) {
        SCOPED_TRACE(bersaglio);
        p.sql(std::string("CREATE TRIGGER blocca BEFORE ") + bersaglio + " BEGIN SELECT RAISE(ABORT, 'no'); END;");
        p.amb.messaggi.azzera();
        PrimaNota pn(p.ctx);
        std::string numero;
        EXPECT_NE(pn.registra(movimento(4), numero), STATO_OK);
        EXPECT_EQ(numero, "");
        EXPECT_NE(p.amb.messaggi.tutto().find("Operazione: registrazione dati"), std::string::npos)
            << p.amb.messaggi.tutto();
        EXPECT_EQ(p.stato_archivi(), prima);
        p.sql("DROP TRIGGER blocca;");
    }
    EXPECT_EQ(registra(movimento(4)), "3");
}

TEST_F(PostingServiceTest, EntryRowsComeBackInTheOrderWrittenAcrossEveryDigitBoundary) {
    for (int32_t partenza : {97, 997}) {
        SCOPED_TRACE(partenza);
        p.imposta("dati", partenza);
        std::string numero = registra(movimento(6));
        PrimaNota pn(p.ctx);
        MovimentoRegistrato letto;
        ASSERT_EQ(pn.leggi(numero, letto), STATO_OK);
        ASSERT_EQ(letto.righe_documento.size(), 6u);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(letto.righe_documento[i][0], "riga " + std::to_string(i));
        EXPECT_EQ(p.contatore("dati"), partenza + 6);
    }
}

TEST_F(PostingServiceTest, RemovalChecksTheLinesAndTakesTheTotalsBack) {
    std::string numero = registra(movimento(2));
    PrimaNota pn(p.ctx);
    MovimentoRegistrato letto;
    ASSERT_EQ(pn.leggi(numero, letto), STATO_OK);

    // Another PC changes an amount meanwhile: nothing is removed.
    p.sql("UPDATE mc SET importo_dare = 11 WHERE chiave = '00000001';");
    EXPECT_EQ(pn.elimina(letto), EsitoMovimento::Cambiato);
    EXPECT_EQ(p.giornale().size(), 2u);
    ASSERT_EQ(pn.leggi(numero, letto), STATO_OK);
    EXPECT_EQ(pn.elimina(letto), EsitoMovimento::Fatto);
    EXPECT_TRUE(p.giornale().empty());
    EXPECT_EQ(p.totali(p.fitti), "-1,00/0,00/-1,00");  // 10 posted, 11 taken back: what the line said
    EXPECT_EQ(p.totali(p.banca), "0,00/0,00/0,00");
    EXPECT_EQ(p.stato_archivi().find("riga 0"), std::string::npos);  // its entry rows went with it
    // Gone already: a second removal finds nothing to remove.
    EXPECT_EQ(pn.elimina(letto), EsitoMovimento::Cambiato);
}

TEST_F(PostingServiceTest, ALockHeldByAnotherInstanceIsWaitedForWhileTheWindowRepaints) {
    const std::string prima = p.stato_archivi();
    const std::string segnale = p.amb.dir.dir() + "occupato";
    pid_t altro = test::avvia_processo({JOURNAL_WORKER, "blocca", p.percorso_anno(), segnale});
    for (int i = 0; i < 500 && !std::filesystem::exists(segnale); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(segnale));

    // The user is asked after each interval; the first time they wait on, the second time they give up.
    int ripassi = 0, domande = 0;
    p.amb.store.imposta_attesa([&] { ++ripassi; }, [&] { return ++domande < 2; }, std::chrono::milliseconds(100));
    {
        PrimaNota pn(p.ctx);
        std::string numero;
        EXPECT_NE(pn.registra(movimento(2), numero), STATO_OK);
        EXPECT_EQ(numero, "");
    }
    EXPECT_EQ(domande, 2);
    EXPECT_GT(ripassi, 10);
    kill(altro, SIGKILL);
    test::attendi_processo(altro);
    EXPECT_EQ(p.stato_archivi(), prima);

    // Once the other instance has let go, the same posting goes through.
    p.amb.store.imposta_attesa(nullptr, [] { return true; });
    EXPECT_EQ(registra(movimento(2)), "1");
}

TEST(EntryRows, AmountsInTheStoredFormAndBack) {
    struct Caso {
        const char* importo;
        const char* testo;
    };
    const Caso casi[] = {{"1000,5", " 1000.5"}, {"0,25", " .25"}, {"-3", "-3"}, {"0", " 0"}, {"-0,5", "-.5"},
                         {"12,3456", " 12.3456"}};
    for (const auto& c : casi) {
        EXPECT_EQ(testo_importo_riga(euro(c.importo)), c.testo);
        EXPECT_EQ(importo_da_riga(c.testo), euro(c.importo));
    }
    EXPECT_EQ(importo_da_riga("1.000,00"), euro("1000"));
    EXPECT_EQ(importo_da_riga(" 1000"), euro("1000"));
    EXPECT_EQ(importo_da_riga(" 33.333333"), euro("33,3333"));
    EXPECT_EQ(importo_da_riga("abc"), Valuta{});
    EXPECT_EQ(importo_da_riga(""), Valuta{});
}

}  // namespace
