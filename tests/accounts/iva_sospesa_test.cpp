/*
 * Checks how the two deferred-VAT files are opened and seeded. Opening a missing file creates it,
 * with a counter at 0 and a chart entry, and raises no message; seeding leaves alone what is
 * already there. Each test runs the same steps for both rows of TIPI through their function
 * pointers, on a single PianoProva, so the second row works on the data left by the first.
 */
#include "accounts/iva_sospesa.h"

#include <gtest/gtest.h>

#include "piano_prova.h"
#include "support/archivi_prova.h"

namespace {

using namespace core;

// Both deferred-VAT files, each with its counter and chart entry.
struct Tipo {
    const char* file;
    // Kept apart from the file name because the two can differ: the file "if" has its counter
    // under "isf".
    const char* contatore;
    const char* conto;
    const char* descrizione;
    int (*apri)(Contesto&, File<RecIvaSospesa>&);
    void (*predisponi)(Contesto&);
};
const Tipo TIPI[] = {
    {"is", "is", "00025", "Iva ad esigibilità differita", accounts::apri_iva_sospesa,
     accounts::predisponi_iva_sospesa},
    {"if", "isf", "00026", "Iva a detraibilità differita", accounts::apri_iva_sospesa_fornitori,
     accounts::predisponi_iva_sospesa_fornitori},
};

class DeferredVatFiles : public ::testing::Test {
protected:
    test::PianoProva p;
    // Must stay below p: members are initialised in the order of declaration, and this reference
    // binds to a part of p.
    Contesto& ctx = p.ctx;

    // A company from before deferred VAT: no file, no counter, no chart entry.
    void come_azienda_vecchia(const Tipo& t) {
        ASSERT_EQ(p.amb.store.elimina(nome_file(ctx, t.file)), STATO_OK);
        ASSERT_EQ(test::cancella_da_solo(ctx.hnd_pr, t.contatore), STATO_OK);
        ASSERT_EQ(test::cancella_da_solo(ctx.hnd_pc, t.conto), STATO_OK);
    }
    // c is meaningful only when this returns true, so callers assert the result before reading the
    // value.
    bool contatore(const Tipo& t, RecContatore& c) { return ctx.hnd_pr.leggi_uguale(t.contatore, c) == STATO_OK; }
};

TEST_F(DeferredVatFiles, CreatingAMissingFileSeedsItsCounterAndChartEntrySilently) {
    for (const Tipo& t : TIPI) {
        SCOPED_TRACE(t.file);
        come_azienda_vecchia(t);
        File<RecIvaSospesa> h;
        EXPECT_EQ(t.apri(ctx, h), STATO_OK);
        EXPECT_TRUE(h.aperto());
        EXPECT_TRUE(p.amb.store.esiste(nome_file(ctx, t.file)));
        RecContatore c;
        ASSERT_TRUE(contatore(t, c));
        EXPECT_EQ(c.valore, 0);
        RecPianoConti v = p.voce(t.conto);
        EXPECT_EQ(v.descrizione, t.descrizione);
        EXPECT_EQ(v.tipo_conto, "s");
        EXPECT_EQ(v.natura, "p");
        EXPECT_EQ(v.codice_mastro, "00002");
        EXPECT_EQ(v.codice_conto, "00008");
        // Ledger, account and own code in a row: for 00025 this gives 000020000800025.
        EXPECT_EQ(v.codice_completo, std::string("0000200008") + t.conto);
        EXPECT_EQ(v.chiave_tipo, std::string("s") + t.descrizione);
        EXPECT_EQ(v.chiave_nominativo, std::string("ss") + t.descrizione);
        EXPECT_TRUE(p.amb.messaggi.chiamate.empty()) << p.amb.messaggi.tutto();

        // Only a creation seeds: opening an existing file leaves a missing entry missing.
        ASSERT_EQ(h.chiudi(), STATO_OK);
        ASSERT_EQ(test::cancella_da_solo(ctx.hnd_pc, t.conto), STATO_OK);
        EXPECT_EQ(t.apri(ctx, h), STATO_OK);
        EXPECT_FALSE(p.esiste(t.conto));
    }
}

TEST_F(DeferredVatFiles, SeedingWritesOnlyWhatIsMissing) {
    for (const Tipo& t : TIPI) {
        SCOPED_TRACE(t.file);
        RecContatore c;
        // Seeding writes 0, so a 7 that survives shows that the counter was not touched. The
        // closing balance of 10 plays the same part for the chart entry.
        c.valore = 7;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, t.contatore, c, SCRIVI), STATO_OK);
        RecPianoConti v = p.voce(t.conto);
        v.saldo_finale = 10;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pc, t.conto, v, SCRIVI), STATO_OK);
        t.predisponi(ctx);
        ASSERT_TRUE(contatore(t, c));
        EXPECT_EQ(c.valore, 7);
        EXPECT_EQ(p.voce(t.conto).saldo_finale, 10);

        // The file itself stays in place here: called directly, predisponi fills the gaps even
        // though apri would seed nothing for an existing file.
        ASSERT_EQ(test::cancella_da_solo(ctx.hnd_pr, t.contatore), STATO_OK);
        ASSERT_EQ(test::cancella_da_solo(ctx.hnd_pc, t.conto), STATO_OK);
        t.predisponi(ctx);
        ASSERT_TRUE(contatore(t, c));
        // c still held 7 from the check above, so the 0 has to come from the newly written record.
        EXPECT_EQ(c.valore, 0);
        EXPECT_EQ(p.voce(t.conto).descrizione, t.descrizione);
        EXPECT_TRUE(p.amb.messaggi.chiamate.empty()) << p.amb.messaggi.tutto();
    }
}

}  // namespace
