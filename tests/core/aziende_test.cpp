/*
 * Exercises the fixed table of company codes, the rebuilding of the company list, the first
 * preparation of a data directory and the store of remembered descriptions. Each test that touches
 * files builds its own environment, calls the core function under test, then reads the records
 * back through a file handle, so what is checked is what reached the store and not a return value
 * alone. The recorded message calls show whether anything was reported along the way. The
 * first-start tests run the preparation twice, because its second run must respect what it finds.
 */
#include "core/aziende.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/codici.h"
#include "core/descrizioni.h"
#include "core/store/file_dati.h"
#include "core/primo_avvio.h"
#include "core/store/records/tutti.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"

namespace {

using namespace core;

// The size follows from the letters: 21 remain without J, K, W, X and Y; the first place also
// drops O and V (19), the second drops A (20), and 19 × 20 = 380. Each first letter therefore
// spans 20 codes, which puts "BB" at index 20, right after the last code starting with A.
TEST(CompanyCodes, TheFixedListOf380) {
    const auto& c = codici_azienda();
    EXPECT_EQ(c.front(), "AB");
    EXPECT_EQ(c[1], "AC");
    EXPECT_EQ(c[20], "BB");
    EXPECT_EQ(c.back(), "ZZ");
    for (const auto& k : c) {
        EXPECT_EQ(k.find_first_of("JKWXY"), std::string::npos) << k;
        EXPECT_NE(k[0], 'O');
        EXPECT_NE(k[0], 'V');
        EXPECT_NE(k[1], 'A');
        EXPECT_EQ(c[indice_codice_azienda(k)], k);
    }
    // "AA" fails because A is never a second letter, "ab" because the lookup is case-sensitive.
    EXPECT_EQ(indice_codice_azienda("AA"), -1);
    EXPECT_EQ(indice_codice_azienda("ab"), -1);
    EXPECT_FALSE(anno_valido("1989"));
    EXPECT_TRUE(anno_valido("1990"));
    EXPECT_TRUE(anno_valido("2050"));
    EXPECT_FALSE(anno_valido("2051"));
    EXPECT_FALSE(anno_valido("20a5"));
}

TEST(CompanyList, RebuildLeavesOnlyDemoAndPlaceholder) {
    test::Ambiente amb;
    ASSERT_EQ(ricrea_elenco_aziende(amb.ctx), STATO_OK);
    File<RecAzienda> dataz;
    ASSERT_EQ(dataz.apri(amb.store, NomeArchivio::globale("dataz")), STATO_OK);
    RecAzienda r;
    // A company with a password, then a rebuild: every slot is rewritten.
    ASSERT_EQ(dataz.leggi_uguale("BB", r), STATO_OK);
    r.ragione_sociale = "Rossi Srl";
    r.password = "x";
    r.codice_usato = r.azienda_attiva = 1;
    ASSERT_EQ(test::scrivi_da_solo(dataz, "BB", r, SCRIVI), STATO_OK);
    ASSERT_EQ(ricrea_elenco_aziende(amb.ctx), STATO_OK);

    // Starts at a value other than STATO_OK, so the check below passes only if the call sets it.
    int stato = -1;
    auto elenco = elenco_aziende(dataz, &stato);
    EXPECT_EQ(stato, STATO_OK);
    ASSERT_EQ(elenco.size(), 2u);
    // The order is by company name, not by code: "Azienda AAAAAAAAA" under AC comes before
    // "Azienda di prova" under AB.
    EXPECT_EQ(elenco[0].azienda.ragione_sociale, "Azienda AAAAAAAAA");
    EXPECT_EQ(elenco[0].codice, "AC");
    EXPECT_EQ(elenco[1].azienda.ragione_sociale, "Azienda di prova");
    EXPECT_EQ(elenco[1].codice, "AB");
    EXPECT_EQ(elenco[1].azienda.codice_usato, 1);
    EXPECT_EQ(elenco[1].azienda.azienda_attiva, 1);

    int n = 0;
    std::string ultimo;
    // The scan must start from the first record, or the count would fall short of the 380 slots;
    // unlike the list above, it also meets the unused ones.
    dataz.inizio();
    while (dataz.successivo(r) == STATO_OK) {
        ++n;
        ultimo = dataz.chiave_record();
        EXPECT_TRUE(r.password.empty());
    }
    EXPECT_EQ(n, 380);
    EXPECT_EQ(ultimo, "ZZ");

    // A list that could not be read says so instead of looking empty.
    dataz.chiudi();
    EXPECT_TRUE(elenco_aziende(dataz, &stato).empty());
    EXPECT_EQ(stato, STATO_FILE_NON_APERTO);
}

TEST(FirstStart, MakesTheShippedFilesOnceAndOnlyWhatIsMissing) {
    test::Ambiente amb;
    ASSERT_TRUE(cartella_dati_nuova(amb.store));
    ASSERT_EQ(prepara_cartella_dati(amb.ctx), STATO_OK);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());

    File<RecCodiceIva> civa;
    File<RecParametri> param;
    File<RecCondizionePagamento> cpag;
    File<RecAzienda> dataz;
    ASSERT_EQ(apri_file(amb.ctx, civa, CODICI_IVA, 1), STATO_OK);
    ASSERT_EQ(apri_parametri(amb.ctx, param), STATO_OK);
    ASSERT_EQ(apri_file(amb.ctx, cpag, CONDIZIONI_PAGAMENTO, 21), STATO_OK);
    ASSERT_EQ(apri_file(amb.ctx, dataz, AZIENDE, 1), STATO_OK);
    for (const char* n : {"parnot", "nn"}) EXPECT_TRUE(amb.store.esiste(NomeArchivio::globale(n))) << n;

    // All 36 VAT slots exist; the usual rates are there, found through the code index.
    int slot = 0;
    RecCodiceIva iva;
    while (civa.successivo(iva) == STATO_OK) ++slot;
    EXPECT_EQ(slot, 36);
    // These reads go by VAT code through a secondary index, while the read of "0" after the loop
    // uses the file's default key.
    for (auto [codice, aliquota] : {std::pair{"22", 22.0}, {"10", 10.0}, {"5", 5.0}, {"4", 4.0}, {"es", 0.0}}) {
        ASSERT_EQ(civa.leggi_uguale(codice, iva, IndiceCodiceIva::CodiceIva), STATO_OK) << codice;
        EXPECT_EQ(iva.aliquota, aliquota);
    }
    ASSERT_EQ(civa.leggi_uguale("0", iva), STATO_OK);

    RecParametri p;
    ASSERT_EQ(param.leggi_uguale("1", p), STATO_OK);
    EXPECT_EQ(p.parametri_inizializzati, 0);
    EXPECT_EQ(p.carattere_stampa, "Courier New");
    EXPECT_EQ(p.zoom_anteprima, "80");
    EXPECT_EQ(p.righe_per_pagina, 65);

    RecCondizionePagamento c;
    // The description doubles as a lookup key, so its exact text matters. The 30/60 terms are held
    // as two instalments with 30 as the due day.
    ASSERT_EQ(cpag.leggi_uguale("Ri.Ba. 30/60 gg. f.m.", c, IndiceCondizionePagamento::Descrizione), STATO_OK);
    EXPECT_EQ(c.tipo_pagamento, "rb");
    EXPECT_EQ(c.numero_rate, 2);
    EXPECT_EQ(c.giorno_scadenza, 30);

    // Again: nothing changes, not even a parameter written meanwhile.
    p.zoom_anteprima = "100";
    ASSERT_EQ(test::scrivi_da_solo(param, "1", p, SCRIVI), STATO_OK);
    ASSERT_EQ(prepara_cartella_dati(amb.ctx), STATO_OK);
    // Reading into p again replaces the value set in memory, so the "100" checked next comes from
    // the file.
    ASSERT_EQ(param.leggi_uguale("1", p), STATO_OK);
    EXPECT_EQ(p.zoom_anteprima, "100");
    EXPECT_EQ(elenco_aziende(dataz).size(), 2u);
}

// With only the company list deleted, the other files still mark the directory as already in use:
// preparation succeeds but leaves the list absent.
TEST(FirstStart, CompanyListIsNotRebuiltOnAnOldDataDirectory) {
    test::Ambiente amb;
    ASSERT_EQ(prepara_cartella_dati(amb.ctx), STATO_OK);
    ASSERT_EQ(amb.store.elimina(NomeArchivio::globale("dataz")), STATO_OK);
    ASSERT_EQ(prepara_cartella_dati(amb.ctx), STATO_OK);
    EXPECT_FALSE(amb.store.esiste(NomeArchivio::globale("dataz")));
}

TEST(Descriptions, StoredOnceWithBlanksAndCompletedFromThreeLetters) {
    test::Ambiente amb;
    memorizza_descrizione(amb.ctx, "   ");
    EXPECT_FALSE(amb.store.esiste(NomeArchivio::globale("dx")));  // nothing stored, nothing created
    memorizza_descrizione(amb.ctx, "Pagamento fattura");
    memorizza_descrizione(amb.ctx, "Pagamento fattura");
    memorizza_descrizione(amb.ctx, " Pagamento fattura");
    memorizza_descrizione(amb.ctx, "Prelievo cassa");
    memorizza_descrizione(amb.ctx, std::string(51, 'a'));  // longer than the key: not remembered, no error

    File<RecDescrizione> dx;
    ASSERT_EQ(apri_descrizioni(amb.ctx, dx), STATO_OK);
    int n = 0;
    RecDescrizione r;
    while (dx.successivo(r) == STATO_OK) ++n;
    // Three remain of the six calls: "Pagamento fattura" once, the same text with a leading blank
    // as a separate entry, and "Prelievo cassa".
    EXPECT_EQ(n, 3);
    dx.chiudi();

    // Matching ignores case, since "pre" finds "Prelievo cassa". "pr" would match it too but is
    // below the three-letter minimum, and "prx" matches nothing; both give nullopt without a
    // message.
    EXPECT_EQ(completa_descrizione(amb.ctx, "pre"), "Prelievo cassa");
    EXPECT_EQ(completa_descrizione(amb.ctx, "pag"), "Pagamento fattura");
    EXPECT_EQ(completa_descrizione(amb.ctx, "pr"), std::nullopt);
    EXPECT_EQ(completa_descrizione(amb.ctx, "prx"), std::nullopt);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

}  // namespace
