// The sales and purchase VAT registers printed for "Rossi Srl" 2012, with customers, suppliers, VAT codes and
// register lines written by the program's own saves; the document is read back page by page. Then the month
// printed for good.
#include <gtest/gtest.h>

#include "companies/azienda_nuova.h"
#include "support/istanza.h"
#include "support/sql.h"
#include "support/archivi_prova.h"
#include "vat/registri_iva.h"
#include "vat/registri_iva_prova.h"
#include "vat/stampe_per_sempre.h"
#include "vat/stampa_registri.h"
#include "vat/stampa_registro_acquisti.h"
#include "vat/stampa_registro_vendite.h"

namespace {

using namespace vat;
using core::EsitoDefinitiva;

using test::ripeti;

class VatRegisters : public ::testing::Test {
protected:
    test::AziendaIva a{"2012"};
    core::Contesto& ctx = a.ctx;
    core::ControlloStampa vsp{ctx};
    test::PartiRegistri parti;

    void SetUp() override {
        parti = test::registra_parti_registri(a.amb);
        ctx.righe_pagina = 60;
        a.amb.messaggi.azzera();
    }
    OpzioniRegistro marzo(const char* titolo) {
        OpzioniRegistro o;
        o.mese = "03";
        o.anteprima = true;  // held, not sent to a printer
        o.titolo = titolo;
        return o;
    }
    std::vector<std::string> testa(int larghezza, const char* regola, const OpzioniRegistro& o,
                                   const std::string& azienda) {
        return {ripeti(regola, larghezza), titolo_centrato(o.titolo, larghezza),  azienda,
                ctx.rec_dataz_lettura.indirizzo, ctx.rec_dataz_lettura.citta,
                "P.IVA " + ctx.rec_dataz_lettura.partita_iva, ripeti(regola, larghezza)};
    }
    std::string pr() { return test::contenuto(a.amb.store, core::NomeArchivio::di_anno("2012", "AB", "pr")); }
    static std::string testo(const core::DocumentoStampa& d) {
        std::string t;
        for (const auto& pagina : d.pagine())
            for (const std::string& r : pagina) t += r + "\n";
        return t;
    }
    std::string mese_stampato(const char* chiave, int32_t* valore = nullptr) {
        core::RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(chiave, c), core::STATO_OK) << chiave;
        if (valore) *valore = c.valore;
        return c.valore_testo;
    }
};

// The one rule every report reads a register's sections by: the section, and the section with the deferred mark.
TEST(VatRegisterSections, ASectionTakesItsDeferredMarkAndNothingElse) {
    struct Caso {
        const char* registro;
        const char* sezione;
        bool con_differite, presa;
    };
    const Caso casi[] = {
        {"1", "1", true, true},   {"1x", "1", true, true},  {"1x", "1", false, false}, {"2", "1", true, false},
        {"2x", "1", true, false}, {"1y", "1", true, false}, {"x", "", true, true},     {"1x", "", false, false},
        {"2", "", false, true},   {"", "", false, true},    {"", "1", true, false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(della_sezione(c.registro, c.sezione, c.con_differite), c.presa)
            << c.registro << " / " << c.sezione << " / " << c.con_differite;
}

// Where a stored line falls for the settlements, by the same rule they read it: a deferred line by its item, an
// item collected by its collection's month (not before its reference date's), an open one by its reference date.
TEST(VatRegisterSections, EachStoredLineFallsInTheSettlementThatReadsIt) {
    core::RecIvaVendite vendita;
    vendita.mese = "03";
    vendita.registro = "2x";
    core::Registrato r;
    registrata(r, vendita);
    ASSERT_EQ(r.righe.size(), 1u);
    EXPECT_EQ(r.righe[0].registro, core::RegistroIva::Vendite);
    EXPECT_EQ(r.righe[0].sezione, "2");  // the register of section 2 prints it
    EXPECT_EQ(r.righe[0].mese_liquidazione, "");

    struct Caso {
        const char* nome;
        bool fornitori;
        const char *riferimento, *incasso;
        std::string mese;
        const char* data;
    };
    const Caso casi[] = {
        {"a sale collected later", false, "20120115", "20120310", "03", core::DATA_INCASSO},
        {"a purchase paid before its registration", true, "20120220", "20120131", "02", core::DATA_PAGAMENTO},
        // Still open, no settlement waits for it: that of its collection will take it.
        {"a sale still open", false, "20120115", "", "", nullptr},
        {"a purchase still open", true, "20120220", "", "", nullptr},
        {"collected in another year", false, "20110115", "20110310", "", nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        core::RecIvaSospesa voce;
        (c.fornitori ? voce.data_registrazione : voce.data_documento) = c.riferimento;
        voce.data_incasso = c.incasso;
        core::Registrato v;
        registrata(v, voce, c.fornitori, "2012");
        if (c.mese.empty()) {
            EXPECT_TRUE(v.vuoto());
            continue;
        }
        ASSERT_EQ(v.righe.size(), 1u);
        EXPECT_EQ(v.righe[0].mese_liquidazione, c.mese);
        EXPECT_STREQ(v.righe[0].data, c.data);
    }
}

// ---- Sales ----

TEST_F(VatRegisters, SalesMonthWithGapDeferredShareAndTotals) {
    test::esempio_vendite(ctx, a.registri, parti);
    const core::NomeArchivio is = core::NomeArchivio::di_azienda("AB", "is");
    ASSERT_EQ(a.amb.store.elimina(is), core::STATO_OK);
    a.amb.messaggi.azzera();
    const std::string prima = pr();
    OpzioniRegistro o = marzo("REGISTRO IVA VENDITE 1   Mese: Marzo  Anno: 2012");
    o.numera_pagine = true;
    o.pagina_iniziale = 5;
    ASSERT_EQ(stampa_registro_iva_vendite(ctx, vsp, o), EsitoRegistro::Stampato);
    auto pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    const std::string nome = ctx.rec_dataz_lettura.ragione_sociale;
    std::vector<std::string> attese = testa(98, "-", o, nome + std::string(92 - nome.size(), ' ') + " 5");
    const std::string m50 = ripeti(MACRON, 50);
    for (std::string r : std::initializer_list<std::string>{
             "Data reg.   Fatt. Data   ",
             "                Ragione sociale               Imponibile Aliq.  Imposta     Totale Note      ",
             "05/03/2012      5 05/03/2012",
             "                Beta Spa                         1000,00   22    220,00    1220,00 Iva 22%",
             "12/03/2012      8 12/03/2012",
             "                Gamma Snc                         500,00   22    110,00     610,00 Esig. Differita",
             "                                                  200,00   10     20,00     220,00 Esig. Differita",
             std::string(98, '-'),
             "T O T A L I",
             "Aliquota             Imponibile       Imposta",
             "22                     1.500,00        330,00",
             "10                       200,00         20,00",
             m50,
             "                       1.700,00        350,00",
             m50,
             "",
             "Esig. Differita          700,00        130,00",
             m50,
         })
        attese.push_back(r);
    EXPECT_EQ(pagine[0], attese);
    EXPECT_EQ(pagine[0][2].find('5'), 93u);  // column 94
    ASSERT_EQ(a.amb.messaggi.chiamate.size(), 1u) << a.amb.messaggi.tutto();
    EXPECT_EQ(a.amb.messaggi.chiamate[0].prompt, "Salto fattura dal numero: 5- 8");
    EXPECT_EQ(a.amb.messaggi.chiamate[0].stile, core::MSG_INFORMAZIONE);
    EXPECT_EQ(a.amb.messaggi.chiamate[0].titolo, "");
    EXPECT_EQ(pr(), prima);  // the print itself writes nothing
    EXPECT_EQ(a.amb.store.stato_file(is), core::STATO_OK);  // but makes the deferred-VAT file when missing

    // Invoice number with the year.
    o.numera_pagine = false;
    o.numero_anno = true;
    ASSERT_EQ(stampa_registro_iva_vendite(ctx, vsp, o), EsitoRegistro::Stampato);
    auto p = vsp.documento().pagine()[0];
    EXPECT_EQ(p[7], "Data reg.   Fatt.      Data   ");
    EXPECT_EQ(p[9], "05/03/2012      5/2012 05/03/2012");
}

TEST_F(VatRegisters, SalesBadLinesPrintWholeWithoutStaleTextAndWarn) {
    vat::TabellaIva t{};
    t[1] = test::riga("22", "22", false, "Iva 22%");
    ASSERT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata);
    const std::string strano = test::registra_parte(a.amb, accounts::TipoParte::Cliente, "Bar & \"Figli\" L'Orto");
    using test::riga_vendita;
    a.registri.vendita(riga_vendita("03", "00000", "01/03/2012", "99999", 10, "22", " 22", 2.2, "1"));
    a.registri.vendita(riga_vendita("03", "00001", "02/03/2012", strano, 9000000, "22", " 22", 1980000, "1"));
    // A code the table lacks: an earlier version let a code in use go.
    a.registri.vendita(riga_vendita("03", "00002", "03/03/2012", strano, 10000000, "10", " 5.5", 1000000, "1"));
    a.amb.messaggi.azzera();
    const std::string prima = pr();
    const OpzioniRegistro o = marzo("x");
    ASSERT_EQ(stampa_registro_iva_vendite(ctx, vsp, o), EsitoRegistro::Stampato);
    auto p = vsp.documento().pagine()[0];
    const std::string blank46(46, ' ');
    const std::string nome = "                Bar & \"Figli\" L'Orto          ";
    std::vector<std::string> righe(p.begin() + 9, p.begin() + 15);
    EXPECT_EQ(righe, (std::vector<std::string>{
                         "01/03/2012      0 01/03/2012",  // number 00000 printed
                         blank46 + "     10,00   22      2,20      12,20 Iva 22%",  // unknown customer: no name
                         "02/03/2012      1 02/03/2012",
                         nome + "9000000,00   221980000,0010980000,00 Iva 22%",  // nothing cut
                         "03/03/2012      2 03/03/2012",
                         nome + "10000000,00  5.51000000,0011000000,00 ",  // a code civa lacks: no note
                     }));
    EXPECT_EQ(p[18], "22                 9.000.010,00  1.980.002,20");
    EXPECT_EQ(p[19], "5.5               10.000.000,00  1.000.000,00");  // the lost code counts as its line carries it
    EXPECT_EQ(p[20], ripeti(MACRON, 50));
    ASSERT_EQ(a.amb.messaggi.chiamate.size(), 3u) << a.amb.messaggi.tutto();
    EXPECT_NE(a.amb.messaggi.chiamate[0].prompt.find("Posizione:  802"), std::string::npos)
        << a.amb.messaggi.chiamate[0].prompt;
    EXPECT_NE(a.amb.messaggi.chiamate[1].prompt.find("Posizione:  803"), std::string::npos);
    EXPECT_EQ(a.amb.messaggi.chiamate[2].prompt, testo_codice_mancante("10"));
    EXPECT_EQ(a.amb.messaggi.chiamate[2].titolo, "Errore");
    EXPECT_EQ(pr(), prima);
}

TEST_F(VatRegisters, SalesTotalsTakeANewPageAboveLinesLessFifteen) {
    ctx.righe_pagina = 65;
    struct Caso {
        int salto;
        std::size_t pagine;
    } casi[] = {{42, 2u}, {41, 1u}};  // the counter at 51 or 50 after the header
    for (const Caso& c : casi) {
        OpzioniRegistro o = marzo("x");
        o.righe_salto = c.salto;
        o.numera_pagine = true;
        o.pagina_iniziale = 1;
        ASSERT_EQ(stampa_registro_iva_vendite(ctx, vsp, o), EsitoRegistro::Stampato);
        auto pagine = vsp.documento().pagine();
        ASSERT_EQ(pagine.size(), c.pagine) << c.salto;
        const std::vector<std::string>& ultima = pagine.back();
        const std::size_t t = c.pagine == 2 ? c.salto + 8u : c.salto + 10u;
        ASSERT_GT(ultima.size(), t);
        EXPECT_EQ(ultima[t], "T O T A L I") << c.salto;
        if (c.pagine == 2) {
            EXPECT_EQ(ultima[c.salto + 2u].substr(ultima[c.salto + 2u].size() - 2), " 2");
            EXPECT_EQ(ultima[t - 1], "");  // an empty line in place of the column headings
        }
        EXPECT_EQ(ultima[t + 3], "                           0,00          0,00");
        EXPECT_EQ(ultima.size(), t + 5);  // no deferred share
    }
}

// ---- Purchases ----

TEST_F(VatRegisters, PurchaseMonthWithGapAndTheSummaryPage) {
    test::esempio_acquisti(ctx, a.registri, parti);
    a.amb.messaggi.azzera();
    const std::string prima = pr();
    OpzioniRegistro o = marzo("REGISTRO IVA ACQUISTI 1   Mese: Marzo  Anno: 2012");
    ASSERT_EQ(stampa_registro_iva_acquisti(ctx, vsp, o), EsitoRegistro::Stampato);
    auto pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine.size(), 2u);
    const std::string nome = ctx.rec_dataz_lettura.ragione_sociale;
    const std::string m50 = ripeti(MACRON, 50);
    std::vector<std::string> attese = testa(91, MACRON, o, nome);
    for (std::string r : std::initializer_list<std::string>{
             "N.Reg. Data Reg.   N.Fatt.          Data fatt.",
             "       Ragione sociale                Imponibile Aliq.  Imposta     Totale Note",
             "     3 05/03/2012 A/17              01/03/2012",
             "       Rossi Forniture srl               1000,00 22      220,00    1220,00 Iva 22%",
             "     4 08/03/2012 B-9               06/03/2012",
             "       Verdi Spa                          300,00 22       66,00     366,00 Iva 22% indetraibile",
             "                                          100,00 0                  100,00 Esente art.10",
             "     7 20/03/2012 FT/45             15/03/2012",
             "       Rossi Forniture srl                500,00 22      110,00     610,00 Detr. Differita",
         })
        attese.push_back(r);
    attese.push_back(ripeti(MACRON, 91));
    EXPECT_EQ(pagine[0], attese);

    attese = testa(91, MACRON, o, nome);
    for (std::string r : std::initializer_list<std::string>{
             "  ",
             "IVA NORMALE",
             "Aliquota             Imponibile       Imposta",
             "22                     1.500,00        330,00",
             m50,
             "                       1.500,00        330,00",
             m50,
             "  ",
             "  ",
             "IVA INDETRAIBILE",
             "Aliquota             Imponibile       Imposta",
             "22                       300,00         66,00",
             m50,
             "                         300,00         66,00",
             m50,
             "  ",
             "  ",
             "ESENTE - NON SOGGETTO",
             "Articolo             Imponibile  ",
             "Esente art.10            100,00",
             m50,
             "                         100,00",
             m50,
             "",
             "Detr. Differita          500,00        110,00",
             m50,
         })
        attese.push_back(r);
    EXPECT_EQ(pagine[1], attese);
    ASSERT_EQ(a.amb.messaggi.chiamate.size(), 1u) << a.amb.messaggi.tutto();
    EXPECT_EQ(a.amb.messaggi.chiamate[0].prompt, "Salto protocollo dal numero: 4- 7");
    EXPECT_EQ(a.amb.messaggi.chiamate[0].stile, core::MSG_INFORMAZIONE);
    EXPECT_EQ(pr(), prima);
}

TEST_F(VatRegisters, AnEmptyPurchaseMonthStillHasItsSummaryPage) {
    test::esempio_acquisti(ctx, a.registri, parti);
    OpzioniRegistro o = marzo("x");
    o.mese = "05";
    ASSERT_EQ(stampa_registro_iva_acquisti(ctx, vsp, o), EsitoRegistro::Stampato);
    auto pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].size(), 10u);  // header, headings, closing rule
    const auto& p = pagine[1];
    ASSERT_EQ(p.size(), 7u + 1u + 5u + 2u + 5u + 2u + 5u);  // header, "  ", sections without rows
    EXPECT_EQ(p[8], "IVA NORMALE");
    EXPECT_EQ(p[11], "                           0,00          0,00");
    EXPECT_EQ(p[15], "IVA INDETRAIBILE");
    EXPECT_EQ(p[18], "                           0,00          0,00");
    EXPECT_EQ(p[22], "ESENTE - NON SOGGETTO");
    EXPECT_EQ(p[25], "                           0,00");
    EXPECT_EQ(p.back(), ripeti(MACRON, 50));  // no deferred line
}

// ---- The month printed for good ----

TEST_F(VatRegisters, TheMonthStoredChangesOnlyTheCounterText) {
    struct Caso {
        TipoRegistro tipo;
        const char* chiave;
    } casi[] = {{TipoRegistro::Vendite, "regiv3"}, {TipoRegistro::Acquisti, "regia3"}};
    for (const Caso& c : casi) {
        const FormatoRegistro& f = formato_registro(c.tipo);
        OpzioniRegistro o = marzo("x");
        o.sezione = "3";
        o.mese = "05";
        int32_t valore_prima = -1, valore = -2;
        std::string ora;
        ASSERT_EQ(registra_mese_definitivo(ctx, f, o, mese_stampato(c.chiave, &valore_prima), ora),
                  EsitoDefinitiva::Valida);
        EXPECT_EQ(ora, "05");
        EXPECT_EQ(mese_stampato(c.chiave, &valore), "05");
        EXPECT_EQ(valore, valore_prima);
        EXPECT_EQ(mese_stampato(c.tipo == TipoRegistro::Vendite ? "regiv1" : "regia1"), "");
        // An earlier month is a reprint, and the store on its own never takes the register back to it; nor
        // does it skip a month.
        EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();
        for (const char* mese : {"03", "07"}) {
            o.mese = mese;
            a.amb.messaggi.azzera();
            EXPECT_EQ(registra_mese_definitivo(ctx, f, o, "05", ora), EsitoDefinitiva::Annullata);
            EXPECT_EQ(mese_stampato(c.chiave), "05");
            EXPECT_EQ(a.amb.messaggi.chiamate.size(), 1u) << a.amb.messaggi.tutto();
        }
        EXPECT_NE(a.amb.messaggi.tutto().find("la stampa in definitivo riprende da Giugno"),
                  std::string::npos)
            << a.amb.messaggi.tutto();
        a.amb.messaggi.azzera();
    }
}

// A month stored since the dialog read it, as another PC stores it: the check before the register and the unit
// that stores both refuse, say so and give the month stored; nothing is written.
TEST_F(VatRegisters, AMonthStoredSinceTheDialogReadItIsNeverOverwritten) {
    const FormatoRegistro& f = formato_registro(TipoRegistro::Acquisti);
    OpzioniRegistro o = marzo("x");
    std::string ora;
    ASSERT_EQ(registra_mese_definitivo(ctx, f, o, "", ora), EsitoDefinitiva::Valida);
    const std::string prima = pr();
    o.mese = "04";
    for (auto prova : {controlla_mese_definitivo, registra_mese_definitivo}) {
        a.amb.messaggi.azzera();
        ora.clear();
        EXPECT_EQ(prova(ctx, f, o, "02", ora), EsitoDefinitiva::Superata);
        EXPECT_EQ(ora, "03");
        EXPECT_EQ(a.amb.messaggi.tutto(),
                  "Il registro è stato stampato in definitivo da un'altra postazione fino al mese di Marzo: "
                  "ripetere la stampa da Aprile");
        EXPECT_EQ(pr(), prima);
    }
    a.amb.messaggi.azzera();
    EXPECT_EQ(controlla_mese_definitivo(ctx, f, o, "03", ora), EsitoDefinitiva::Valida);
    EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();
}

// The question before a month not later than the one printed for good, and where another PC's register is gone
// on from: none after December.
TEST_F(VatRegisters, TheQuestionAndTheMessageFollowTheMonthShown) {
    const FormatoRegistro& f = formato_registro(TipoRegistro::Vendite);
    struct Caso {
        const char* mostrato;
        const char* mese;
        const char* domanda;
    } casi[] = {
        {"", "01", ""},
        {"03", "04", ""},
        {"03", "03", "Il registro iva vendite (sezione 2) è già stampato in definitivo fino a Marzo: stampare di "
                     "nuovo in definitivo?"},
        {"08", "01", "Il registro iva vendite (sezione 2) è già stampato in definitivo fino ad Agosto: stampare di "
                     "nuovo in definitivo?"},
    };
    for (const Caso& c : casi) {
        OpzioniRegistro o = marzo("x");
        o.sezione = "2";
        o.mese = c.mese;
        EXPECT_EQ(MeseDefinitivo(ctx, f, o, c.mostrato, nullptr).domanda_ristampa(), c.domanda) << c.mostrato << c.mese;
    }
    EXPECT_EQ(testo_registro_stampato_altrove(ctx, "12"),
              "Il registro è stato stampato in definitivo da un'altra postazione fino al mese di Dicembre");
    EXPECT_EQ(mese_successivo("09"), "10");
    EXPECT_EQ(mese_successivo("12"), std::nullopt);
}

// A definitive print goes on from the month shown and, once a print numbered its pages, from the page after the
// last one recorded; a month the register holds is a reprint, numbered by its first print. The year's first print
// numbers its pages freely and starts in January, or later when the section has no line before (a register
// kept elsewhere until then). Anything else is refused with what the register goes on with.
TEST_F(VatRegisters, ADefinitivePrintGoesOnFromTheMonthShownAndTheLastPageRecorded) {
    // Section 2 has a line in February only.
    a.registri.vendita(test::riga_vendita("02", "00004", "20/02/2012", parti.beta, 400, "22", " 22", 88, "2"));
    const FormatoRegistro& f = formato_registro(TipoRegistro::Vendite);
    const std::string registro = "Il registro iva vendite (sezione 2) ";
    const std::string marzo_stampato = registro + "è stampato in definitivo fino a Marzo: la stampa in definitivo "
                                                  "riprende da Aprile, il primo mese non stampato";
    const std::string pagina_6 = "L'ultimo foglio del registro iva vendite (sezione 2) stampato in definitivo è il "
                                 "numero 6: la stampa in definitivo numera i fogli dal numero 7";
    const struct {
        const char* mostrato;
        const char* mese;
        bool pagine;
        int32_t prima;
        int32_t ultima;
        std::string testo;
    } casi[] = {
        {"", "01", true, 1, 0, ""},
        {"", "01", true, 41, 0, ""},  // carried on from elsewhere: any first page
        {"", "02", true, 41, 0, ""},  // nothing before February: January was kept elsewhere
        {"", "03", false, 0, 0,
         registro +
             "non è ancora stampato in definitivo e ha righe in Febbraio: la stampa in definitivo inizia "
             "da Gennaio, il primo mese dell'anno"},
        {"03", "04", true, 7, 6, ""},
        {"03", "05", true, 7, 6, marzo_stampato},
        {"03", "04", true, 1, 6, pagina_6},
        {"03", "04", true, 8, 6, pagina_6},
        {"03", "04", false, 0, 6, ""},  // pages not numbered
        {"03", "04", true, 12, 0, ""},  // no page recorded: the numbering may come from elsewhere
        {"03", "02", true, 1, 6, ""},   // a reprint
        {"12", "06", true, 1, 40, ""},  // the year printed whole: every month is a reprint
        {"03", "05", true, 2, 6, marzo_stampato + "\n" + pagina_6},  // both wrong: one message
        {"", "03", true, 0, 0,
         registro +
             "non è ancora stampato in definitivo e ha righe in Febbraio: la stampa in definitivo inizia "
             "da Gennaio, il primo mese dell'anno\n" +
             MSG_PAGINA_ZERO},
        {"", "01", true, 0, 0, MSG_PAGINA_ZERO},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.mostrato) + " " + c.mese + " " + std::to_string(c.prima));
        OpzioniRegistro o = marzo("x");
        o.sezione = "2";
        o.mese = c.mese;
        o.numera_pagine = c.pagine;
        o.pagina_iniziale = c.prima;
        EXPECT_EQ(seguito_registro(ctx, f, o, c.mostrato, c.ultima), c.testo);
    }
    EXPECT_EQ(primo_mese_non_stampato(""), "01");
    EXPECT_EQ(primo_mese_non_stampato("12"), std::nullopt);

    // The last page among the prints that went out: unnumbered ones count nothing, a reprint its first pages.
    auto stampa = [](int32_t prima, int32_t ultima) {
        core::RecStampaDefinitiva r;
        r.prima_pagina = prima;
        r.ultima_pagina = ultima;
        return r;
    };
    EXPECT_EQ(ultima_pagina({}), 0);
    EXPECT_EQ(ultima_pagina({stampa(1, 2), stampa(0, 0), stampa(3, 4), stampa(1, 2)}), 4);
}

// The rule holds in the unit that stores a month, whoever stores it. Months recorded before prints kept the
// documents they printed hold their lines whole: a late March invoice does not hold April. April printed with
// its documents kept: a late April invoice holds May, named in the refusal, and nothing is stored.
TEST_F(VatRegisters, AMonthWaitsForALateDocumentOnlyWhereThePrintsKeptTheirDocuments) {
    test::esempio_vendite(ctx, a.registri, parti);
    const FormatoRegistro& f = formato_registro(TipoRegistro::Vendite);
    std::string ora;
    auto mese = [&](const char* m) {
        OpzioniRegistro o = marzo("x");
        o.mese = m;
        return o;
    };
    for (const char* m : {"01", "02", "03"}) {
        const std::string prima = ora;
        ASSERT_EQ(registra_mese_definitivo(ctx, f, mese(m), prima, ora), EsitoDefinitiva::Valida)
            << a.amb.messaggi.tutto();
    }
    a.registri.vendita(test::riga_vendita("03", "00010", "20/03/2012", parti.beta, 100, "22", " 22", 22, "1"));
    MeseDefinitivo aprile(ctx, f, mese("04"), "03", &vsp);
    const EsitoDefinitiva stampata = core::stampa_definitiva(
        ctx, aprile,
        [&] {
            core::ImprontaStampa documenti;
            OpzioniRegistro o = aprile.opzioni();
            o.impronta = &documenti;
            if (stampa_registro_iva_vendite(ctx, vsp, o) != EsitoRegistro::Stampato) return false;
            aprile.fatto(vsp.documento().pagine().size(), documenti);
            return true;
        },
        [] { return true; });
    ASSERT_EQ(stampata, EsitoDefinitiva::Valida) << a.amb.messaggi.tutto();

    a.registri.vendita(test::riga_vendita("04", "00011", "25/04/2012", parti.beta, 100, "22", " 22", 22, "1"));
    const std::string prima = pr();
    a.amb.messaggi.azzera();
    EXPECT_EQ(registra_mese_definitivo(ctx, f, mese("05"), "04", ora), EsitoDefinitiva::Annullata);
    EXPECT_NE(a.amb.messaggi.tutto().find("nessuna sua stampa in definitivo riporta: fattura n. 11 del 25/04/2012, "
                                          "registrata il 25/04/2012. "),
              std::string::npos)
        << a.amb.messaggi.tutto();
    EXPECT_EQ(pr(), prima);
}

// A deferred document's rows wait for their items, not for the settlement of their month: a late one is named the
// register's next month by its save and by the register's refusal alike, whatever quarter was settled since.
TEST_F(VatRegisters, ALateDeferredDocumentIsNamedTheDateItsSaveNamedOnceItsQuarterIsSettled) {
    ASSERT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Vendite, "01"), EsitoDefinitiva::Valida)
        << a.amb.messaggi.tutto();
    const core::RecIvaVendite riga = test::riga_vendita("01", "00010", "10/01/2012", parti.beta, 100, "22", " 22", 22, "1x");
    a.registri.vendita(riga);
    core::Registrato salvato;
    registrata(salvato, riga);
    const std::vector<core::PrimaData> detta = core::prime_date(ctx, ctx.hnd_pr, salvato);
    ASSERT_EQ(detta, (std::vector<core::PrimaData>{{core::DATA_REGISTRAZIONE, "20120201"}}));
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 1, {}, TipoPeriodo::Trimestrale), EsitoDefinitiva::Valida)
        << a.amb.messaggi.tutto();

    a.amb.messaggi.azzera();
    EXPECT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Vendite, "02", "1", "01"), EsitoDefinitiva::Annullata);
    const std::string detto = a.amb.messaggi.tutto();
    EXPECT_NE(detto.find("nessuna sua stampa in definitivo riporta: fattura n. 10 del 10/01/2012, registrata il "
                         "10/01/2012. "),
              std::string::npos)
        << detto;
    EXPECT_NE(detto.find("una data di registrazione non anteriore al 01/02/2012"), std::string::npos) << detto;
}

// A month printed for good is reprinted as it went out, page for page, whatever the table says since: the
// description of a code its lines and totals print changed.
TEST_F(VatRegisters, AReprintGivesBackThePagesThatWentOut) {
    test::esempio_vendite(ctx, a.registri, parti);
    core::DocumentoStampa uscito;
    for (const auto& [mese, stampato] : {std::pair{"01", ""}, std::pair{"02", "01"}, std::pair{"03", "02"}})
        ASSERT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Vendite, mese, "1", stampato, {}, &uscito),
                  EsitoDefinitiva::Valida)
            << a.amb.messaggi.tutto();
    ASSERT_NE(testo(uscito).find("Iva 22%"), std::string::npos);
    TabellaIva t = carica_tabella(ctx);
    t[1].descrizione = "Ordinaria";
    ASSERT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata) << a.amb.messaggi.tutto();
    a.amb.messaggi.azzera();

    core::DocumentoStampa ristampa;
    EXPECT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Vendite, "03", "1", "03", {}, &ristampa),
              EsitoDefinitiva::Valida)
        << a.amb.messaggi.tutto();
    EXPECT_EQ(testo(ristampa), testo(uscito));
    EXPECT_EQ(mese_stampato("regiv1"), "03");
}

// A month whose print for good kept no pages (an earlier release kept none) is made again by its reprint: its
// codes are named as the table stood when the month was settled for good, by the codes that print kept.
TEST_F(VatRegisters, AReprintMadeAgainNamesTheCodesAsTheMonthsSettlementKeptThem) {
    test::esempio_vendite(ctx, a.registri, parti);
    const FormatoRegistro& f = formato_registro(TipoRegistro::Vendite);
    std::string uscito;
    for (const auto& [mese, stampato] : {std::pair{"01", ""}, std::pair{"02", "01"}, std::pair{"03", "02"}}) {
        // As the reprint below is asked for: no title.
        OpzioniRegistro o;
        o.mese = mese;
        o.anteprima = true;
        o.definitiva = true;
        MeseDefinitivo d(ctx, f, o, stampato, nullptr);
        ASSERT_EQ(core::stampa_definitiva(
                      ctx, d,
                      [&] {
                          core::ImprontaStampa documenti;
                          OpzioniRegistro corsa = d.opzioni();
                          corsa.impronta = &documenti;
                          if (stampa_registro_iva_vendite(ctx, vsp, corsa) != EsitoRegistro::Stampato) return false;
                          d.fatto(vsp.documento().pagine().size(), documenti);
                          uscito = testo(vsp.documento());
                          return true;
                      },
                      [] { return true; }),
                  EsitoDefinitiva::Valida)
            << a.amb.messaggi.tutto();
    }
    for (int mese = 1; mese <= 3; ++mese)
        ASSERT_EQ(test::liquidazione_per_sempre(ctx, mese), EsitoDefinitiva::Valida) << a.amb.messaggi.tutto();
    ASSERT_NE(uscito.find("Iva 22%"), std::string::npos);
    TabellaIva t = carica_tabella(ctx);
    t[1].descrizione = "Ordinaria";
    ASSERT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata) << a.amb.messaggi.tutto();
    a.amb.messaggi.azzera();

    core::DocumentoStampa ristampa;
    EXPECT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Vendite, "03", "1", "03", {}, &ristampa),
              EsitoDefinitiva::Valida)
        << a.amb.messaggi.tutto();
    EXPECT_EQ(testo(ristampa), uscito);
}

// A month whose print for good kept no pages, and over which no settlement was printed for good, is made again
// by its reprint naming each code as another print for good kept it with the line's rate and share: a
// settlement of another period, or of another company sharing the table; of several, the one that went out
// nearest the month's print. The table has since made the code non-deductible and described it anew, as an
// earlier release let it.
TEST(VatRegisterReprint, AMonthMadeAgainNamesACodeAsAnotherPrintForGoodKeptIt) {
    auto testo = [](const core::DocumentoStampa& d) {
        std::string t;
        for (const auto& pagina : d.pagine())
            for (const std::string& r : pagina) t += r + "\n";
        return t;
    };
    struct Caso {
        const char* nome;
        bool trimestre;  // Rossi's first quarter settled for good after the registers
        bool bianchi;    // Bianchi's April settled for good after the registers
        bool rinomina;   // first Rossi's first quarter, a day before, then the code described anew
    };
    const Caso casi[] = {
        {"il primo trimestre", true, false, false},
        {"l'aprile di un'altra azienda", false, true, false},
        {"la stampa più vicina", false, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        test::AziendaIva rossi{"2012"};
        core::Contesto& x = rossi.ctx;
        x.righe_pagina = 60;
        test::esempio_acquisti(x, rossi.registri, test::registra_parti_registri(rossi.amb));
        ASSERT_EQ(companies::crea_azienda(x, {"Bianchi Spa", "Via Po 2", "Torino", "01234567890", "2012"}).esito,
                  companies::EsitoCreazione::Creata)
            << rossi.amb.messaggi.tutto();
        auto trimestre = [&] {
            ASSERT_EQ(test::liquidazione_per_sempre(x, 1, {}, TipoPeriodo::Trimestrale), EsitoDefinitiva::Valida)
                << rossi.amb.messaggi.tutto();
        };
        if (c.rinomina) {
            trimestre();
            TabellaIva t = carica_tabella(x);
            t[1].descrizione = "Iva ordinaria";
            ASSERT_EQ(registra_tabella(x, t), EsitoTabella::Registrata) << rossi.amb.messaggi.tutto();
        }
        std::string uscito;
        for (const auto& [mese, stampato] :
             {std::pair{"01", ""}, std::pair{"02", "01"}, std::pair{"03", "02"}, std::pair{"04", "03"}}) {
            OpzioniRegistro o;
            o.mese = mese;
            o.anteprima = true;
            o.definitiva = true;
            core::ControlloStampa v{x};
            MeseDefinitivo d(x, formato_registro(TipoRegistro::Acquisti), o, stampato, nullptr);
            ASSERT_EQ(core::stampa_definitiva(
                          x, d,
                          [&] {
                              core::ImprontaStampa documenti;
                              OpzioniRegistro corsa = d.opzioni();
                              corsa.impronta = &documenti;
                              if (stampa_registro_iva_acquisti(x, v, corsa) != EsitoRegistro::Stampato) return false;
                              d.fatto(v.documento().pagine().size(), documenti);
                              uscito = testo(v.documento());
                              return true;
                          },
                          [] { return true; }),
                      EsitoDefinitiva::Valida)
                << rossi.amb.messaggi.tutto();
        }
        ASSERT_NE(uscito.find(c.rinomina ? "Iva ordinaria" : "Iva 22%"), std::string::npos) << uscito;
        if (c.trimestre) trimestre();
        if (c.bianchi) {
            ASSERT_EQ(shell::apri_scelta(x, "Bianchi Spa", "2012"), shell::EsitoConferma::Aperta)
                << rossi.amb.messaggi.tutto();
            ASSERT_EQ(test::liquidazione_per_sempre(x, 4), EsitoDefinitiva::Valida) << rossi.amb.messaggi.tutto();
            ASSERT_EQ(shell::apri_scelta(x, test::NOME_ROSSI, "2012"), shell::EsitoConferma::Aperta)
                << rossi.amb.messaggi.tutto();
        }
        if (c.rinomina)
            test::esegui_sql(rossi.amb.dir.dir() + "2012AB.sqlite",
                             "UPDATE sp SET quando = '01/01/2012 09:00:00' WHERE chiave = 'liquidazione/T1/00'");
        rossi.cambia_codice_come_prima(1, 22, true);
        test::esegui_sql(rossi.amb.dir.dir() + "comuni.sqlite",
                         "UPDATE civa SET descrizione = 'Iva 22% indetraibile' WHERE chiave = '01'");
        rossi.amb.messaggi.azzera();

        core::DocumentoStampa ristampa;
        EXPECT_EQ(test::registro_per_sempre(x, TipoRegistro::Acquisti, "04", "1", "04", {}, &ristampa),
                  EsitoDefinitiva::Valida)
            << rossi.amb.messaggi.tutto();
        EXPECT_EQ(testo(ristampa), uscito);
    }
}

TEST_F(VatRegisters, AFailedWriteOfTheMonthIsReported) {
    test::esegui_sql(a.amb.dir.dir() + "2012AB.sqlite",
                     "CREATE TRIGGER blocca_i BEFORE INSERT ON pr WHEN NEW.chiave LIKE 'reg%' BEGIN "
                     "SELECT RAISE(ABORT, 'no'); END; CREATE TRIGGER blocca_u BEFORE UPDATE ON pr WHEN "
                     "NEW.chiave LIKE 'reg%' BEGIN SELECT RAISE(ABORT, 'no'); END;");
    const std::string prima = pr();
    for (TipoRegistro tipo : {TipoRegistro::Vendite, TipoRegistro::Acquisti}) {
        a.amb.messaggi.azzera();
        std::string ora;
        EXPECT_EQ(registra_mese_definitivo(ctx, formato_registro(tipo), marzo("x"), "", ora), EsitoDefinitiva::Fallita);
        const std::string posizione = tipo == TipoRegistro::Vendite ? "Posizione:  804" : "Posizione:  834";
        EXPECT_NE(a.amb.messaggi.tutto().find(posizione), std::string::npos) << a.amb.messaggi.tutto();
    }
    EXPECT_EQ(pr(), prima);
}

// A sales register of March that went out while its store was refused: said in plain words, nothing stored; the
// other PC's next definitive March asks whether it went out, No prints it and stores it once, and this PC's
// dialog, still showing February, is then told March is printed.
TEST_F(VatRegisters, ARegisterWhoseStoreFailedIsAskedAboutOnTheOtherPc) {
    test::esempio_vendite(ctx, a.registri, parti);
    // Printed for good up to February: March comes next.
    ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, "regiv1", core::RecContatore{0, "02"}, core::SCRIVI), core::STATO_OK);
    const FormatoRegistro& f = formato_registro(TipoRegistro::Vendite);
    const std::string anno = a.amb.dir.dir() + "2012AB.sqlite";
    auto definitiva = [&](core::Contesto& c, const std::function<bool()>& emetti) {
        core::ControlloStampa v{c};
        MeseDefinitivo d(c, f, marzo("x"), "02", &v);
        return core::stampa_definitiva(
            c, d,
            [&] {
                OpzioniRegistro corsa = d.opzioni();
                core::ImprontaStampa documenti;
                corsa.impronta = &documenti;
                if (stampa_registro_iva_vendite(c, v, corsa) != EsitoRegistro::Stampato) return false;
                d.fatto(v.documento().pagine().size(), documenti);
                return true;
            },
            emetti);
    };
    EXPECT_EQ(definitiva(ctx,
                         [&] {
                             test::esegui_sql(anno, "CREATE TRIGGER blocca BEFORE INSERT ON pr WHEN NEW.chiave = "
                                                    "'regiv1' BEGIN SELECT RAISE(ABORT, 'no'); END;");
                             return true;
                         }),
              EsitoDefinitiva::Fallita);
    EXPECT_NE(a.amb.messaggi.tutto().find("La stampa in definitivo del registro iva vendite (sezione 1) di Marzo "
                                          "è uscita ma non è stata registrata"),
              std::string::npos)
        << a.amb.messaggi.tutto();
    EXPECT_EQ(mese_stampato("regiv1"), "02");
    test::esegui_sql(anno, "DROP TRIGGER blocca;");

    test::IstanzaProva altro(a.amb.dir.dir());
    core::MessaggiRegistrati detto;
    altro.ctx.messaggi = &detto;
    ASSERT_EQ(altro.scegli(test::NOME_ROSSI, "2012"), 0);
    detto.risposte = {core::RISPOSTA_NO};
    EXPECT_EQ(definitiva(altro.ctx, [] { return true; }), EsitoDefinitiva::Valida) << detto.tutto();
    ASSERT_FALSE(detto.chiamate.empty());
    EXPECT_NE(detto.chiamate[0].prompt.find("La stampa in definitivo del registro iva vendite (sezione 1) di Marzo, "
                                            "iniziata il "),
              std::string::npos)
        << detto.tutto();
    EXPECT_EQ(mese_stampato("regiv1"), "03");

    a.amb.messaggi.azzera();
    EXPECT_EQ(definitiva(ctx, [] { return true; }), EsitoDefinitiva::Superata);
    EXPECT_EQ(a.amb.messaggi.tutto(), "Il registro è stato stampato in definitivo da un'altra postazione fino al mese "
                                      "di Marzo: ripetere la stampa da Aprile");
}

}  // namespace
