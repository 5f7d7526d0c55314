// Customer credit notes: the worked example down to every record, signs and merging, deferred VAT, the refusals
// that write nothing, and the revision that replaces or removes a note in one unit of work.
#include <gtest/gtest.h>

#include "accounts/voci.h"
#include "core/controlli.h"
#include "duedates/scadenze.h"
#include "postings/note_prova.h"

namespace {

using namespace postings;
using core::Valuta;
using test::euro;

struct CreditNote : ::testing::Test, test::NoteProva {
    RisultatoNota registra(NotaCredito n) { return registra_nota_credito(ctx, n); }
    NotaRegistrata carica(const std::string& numero) {
        NotaRegistrata o;
        EXPECT_EQ(carica_nota_credito(ctx, numero, o), core::STATO_OK) << numero;
        return o;
    }
};

TEST_F(CreditNote, WorkedExampleWritesEveryRecord) {
    auto r = registra(esempio());
    ASSERT_EQ(r.esito, EsitoNota::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(r.numero, "1001");

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    struct Atteso { const char* chiave; const char* conto; double dare, avere; const char* riferimento; };
    const Atteso attese[] = {{"00001001", "00150", 0, 183, "0015020240210000012"},
                             {"00001002", "00300", 150, 0, "0030020240314000027"},
                             {"00001003", "00012", 33, 0, "0001220240314000027"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [k, l] = mc[i];
        EXPECT_EQ(k, attese[i].chiave);
        EXPECT_EQ(l.codice_conto, attese[i].conto);
        EXPECT_DOUBLE_EQ(l.importo_dare, attese[i].dare);
        EXPECT_DOUBLE_EQ(l.importo_avere, attese[i].avere);
        EXPECT_EQ(l.riferimento_partita, attese[i].riferimento);
        EXPECT_EQ(std::tie(l.numero_registrazione, l.numero_documento, l.data_documento, l.data_registrazione,
                           l.tipo_documento, l.registro_iva, l.chiave_giornale, l.descrizione),
                  std::make_tuple("1001", "000027", "20240314", "20240315", "cv", "1", "20240315000027",
                                  "Nota credito"));
        EXPECT_EQ(l.iva_differita, 0);
    }

    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_EQ(iv[0].first, " 51");
    const auto& a = iv[0].second;
    EXPECT_EQ(std::tie(a.mese, a.numero_fattura, a.data_fattura, a.codice_cliente, a.codice_iva, a.aliquota,
                       a.registro, a.chiave_registro_numero, a.data_registrazione),
              std::make_tuple("03", "00027", "14/03/2024", "00150", "22", " 22", "1", "100027", "15/03/20242024"));
    EXPECT_DOUBLE_EQ(a.imponibile, -150);
    EXPECT_DOUBLE_EQ(a.imposta, -33);

    auto tt = tutti(core::RIGHE_DOCUMENTO);
    ASSERT_EQ(tt.size(), 2u);
    EXPECT_EQ(tt[0].first, " 201");
    EXPECT_EQ(tt[1].first, " 202");
    EXPECT_EQ(std::tie(tt[1].second.numero_registrazione, tt[1].second.colonna_1, tt[1].second.colonna_2),
              std::make_tuple("1001", "Ricavi vendite", "50,00"));

    // Bank-receipt terms still give one item at sight in "sd", never in "st".
    auto sd = tutti(core::SCADENZE_CLIENTI_RD);
    ASSERT_EQ(sd.size(), 1u);
    EXPECT_EQ(sd[0].first, "00000006");
    const auto& s = sd[0].second;
    EXPECT_EQ(std::tie(s.numero_documento, s.data_documento, s.codice_cliente, s.data_scadenza),
              std::make_tuple("100027", "20240314", "00150", "20240314"));
    EXPECT_DOUBLE_EQ(s.importo, -183);
    EXPECT_TRUE(tutti(core::SCADENZE_CLIENTI_RB).empty());

    EXPECT_EQ(contatore("mc"), 1003);
    EXPECT_EQ(contatore("iv"), 51);
    EXPECT_EQ(contatore("dati"), 202);
    EXPECT_EQ(contatore("scaclird"), 6);
    const Valuta zero;
    EXPECT_EQ(progressivi(rossi), (std::array<Valuta, 6>{zero, euro("183"), zero, euro("183"), zero, euro("183")}));
    EXPECT_EQ(progressivi(CONTO_IVA_VENDITE)[0], euro("33"));
    EXPECT_EQ(progressivi(ricavi)[4], euro("150"));
    EXPECT_EQ(ctx.tipo_documento_immagine, 2);
    EXPECT_DOUBLE_EQ(ctx.chiave_immagine, 27);
}

TEST_F(CreditNote, SignsAndMergingFollowTheRows) {
    accounts::DatiNuovaVoce d{accounts::Livello::Sottoconto, "Resi su vendite", "Ricavi diversi",
                              accounts::NATURA_ECONOMICA, {}};
    const std::string resi = accounts::registra_nuova_voce(ctx, d).codice;
    NotaCredito n = esempio();
    n.righe = {};
    n.righe[0] = riga("Ricavi vendite", "100", "22", "22");
    n.righe[1] = riga("Resi su vendite", "50", "22", "11");
    n.righe[2] = riga("Ricavi vendite", "-100", "10", "-10");
    n.totale = ricalcola_totale(n.righe);  // 73
    ASSERT_EQ(registra(n).esito, EsitoNota::Registrata) << amb.messaggi.tutto();

    // Ricavi nets to nothing and gets no line; the VAT nets to 23 in debit.
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    EXPECT_EQ(mc[0].second.codice_conto, rossi);
    EXPECT_DOUBLE_EQ(mc[0].second.importo_avere, 73);
    EXPECT_EQ(mc[1].second.codice_conto, resi);
    EXPECT_DOUBLE_EQ(mc[1].second.importo_dare, 50);
    EXPECT_EQ(mc[2].second.codice_conto, CONTO_IVA_VENDITE);
    EXPECT_DOUBLE_EQ(mc[2].second.importo_dare, 23);

    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 2u);
    EXPECT_EQ(iv[0].second.codice_iva, "22");
    EXPECT_DOUBLE_EQ(iv[0].second.imponibile, -150);
    EXPECT_DOUBLE_EQ(iv[0].second.imposta, -33);
    EXPECT_EQ(iv[1].second.codice_iva, "10");
    EXPECT_DOUBLE_EQ(iv[1].second.imponibile, 100);
    EXPECT_DOUBLE_EQ(iv[1].second.imposta, 10);
    EXPECT_EQ(tutti(core::RIGHE_DOCUMENTO).size(), 3u);
}

TEST_F(CreditNote, DeferredNoteMarksItsLinesAndWritesOneNegativeItem) {
    NotaCredito n = esempio();
    n.differita = true;
    n.righe[1] = riga("Ricavi vendite", "50", "E", "0");  // exempt: no VAT, no "x"
    n.totale = ricalcola_totale(n.righe);                  // 172
    ASSERT_EQ(registra(n).esito, EsitoNota::Registrata) << amb.messaggi.tutto();

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    EXPECT_EQ(mc[2].second.codice_conto, CONTO_IVA_ESIGIBILITA_DIFFERITA);
    for (const auto& [k, l] : mc) EXPECT_EQ(l.iva_differita, 2) << k;
    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 2u);
    EXPECT_EQ(iv[0].second.registro, "1x");
    EXPECT_EQ(iv[1].second.registro, "1");

    auto is = tutti(core::IVA_SOSPESA);
    ASSERT_EQ(is.size(), 1u);
    const auto& v = is[0].second;
    EXPECT_EQ(std::tie(v.chiave_documento, v.numero_documento, v.data_documento, v.registro, v.codice_conto,
                       v.data_incasso),
              std::make_tuple("10002720240314", "00027", "20240314", "1", "00150", ""));
    EXPECT_DOUBLE_EQ(v.imponibile, -100);  // only the rows with VAT
    EXPECT_DOUBLE_EQ(v.imposta, -22);
    EXPECT_DOUBLE_EQ(v.totale_documento, -172);
}

TEST_F(CreditNote, RefusedNotesWriteNothing) {
    fornitore("Neri Forniture");
    struct Caso {
        const char* nome;
        std::function<void(NotaCredito&)> cambia;
        ErroreNota atteso;
    };
    auto riga_sola = [](NotaCredito& n, RigaFattura r) {
        n.righe = {};
        n.righe[0] = r;
        n.totale = ricalcola_totale(n.righe);
    };
    const auto non_valida = [](const char* perche) { return std::string(core::MSG_DATA_NON_VALIDA) + ": " + perche; };
    using C = CampoNota;
    const Caso casi[] = {
        {"document after registration", [](NotaCredito& n) { n.data_documento = "16/03/2024"; },
         {MSG_DATA_PRECEDENTE, 48, "", C::Nessuno}},
        {"no customer", [](NotaCredito& n) { n.cliente = ""; }, {MSG_NO_CLIENTE, 48, "Errore", C::text5}},
        {"no number", [](NotaCredito& n) { n.numero = ""; }, {MSG_NO_NUMERO, 48, "Errore", C::text2}},
        {"no rows", [](NotaCredito& n) { n.righe = {}; n.totale = {}; }, {MSG_NO_IMPORTO, 48, "Errore", C::text6}},
        {"no invoice number", [](NotaCredito& n) { n.numero_fattura = ""; },
         {MSG_NO_RIFERIMENTO_NUMERO, 48, "Errore", C::text7}},
        {"no invoice date", [](NotaCredito& n) { n.data_fattura = "__/__/____"; },
         {MSG_NO_RIFERIMENTO_DATA, 48, "Errore", C::text8}},
        {"impossible invoice date", [](NotaCredito& n) { n.data_fattura = "31/02/2024"; },
         {non_valida("febbraio 2024 ha 29 giorni"), 48, "Errore", C::text8}},
        {"off by a cent", [](NotaCredito& n) { n.totale = euro("183,01"); }, {"0,01", 48, "SBILANCIO", C::Nessuno}},
        {"negative taxable without account", [&](NotaCredito& n) { riga_sola(n, riga("", "-10", "22", "0")); },
         {MSG_IMPONIBILE_SENZA_CONTROPARTITA, 48, "Errore", C::controp, 0}},
        {"negative VAT without code", [&](NotaCredito& n) { riga_sola(n, riga("Ricavi vendite", "10", "", "-2")); },
         {MSG_IMPONIBILE_SENZA_CODICE, 48, "Errore", C::codiva, 0}},
        {"negative VAT alone", [&](NotaCredito& n) { riga_sola(n, riga("", "0", "22", "-2")); },
         {MSG_IVA_SENZA_CONTROPARTITA, 48, "Errore", C::controp, 0}},
        {"impossible date", [](NotaCredito& n) { n.data_registrazione = "30/02/2024"; },
         {non_valida("febbraio 2024 ha 29 giorni"), 48, "Errore", C::Text1}},
        {"section 0", [](NotaCredito& n) { n.sezione = "0"; }, {"", 48, "", C::Text9}},
        {"section letter", [](NotaCredito& n) { n.sezione = "A"; }, {"", 48, "", C::Text9}},
        {"code not in the table", [](NotaCredito& n) { n.righe[1].codiva = "09"; }, {"", 48, "", C::codiva, 1}},
        {"non-deductible code", [](NotaCredito& n) { n.righe[1].codiva = "I2"; }, {"", 48, "", C::codiva, 1}},
        {"supplier as customer", [](NotaCredito& n) { n.cliente = "Neri Forniture"; }, {"", 48, "", C::text5}},
        {"supplier row", [](NotaCredito& n) { n.righe[1].controp = "Neri Forniture"; }, {"", 48, "", C::controp, 1}},
        {"customer gone", [](NotaCredito& n) { n.cliente = "D'ANGELO SRL"; },
         {messaggio_sottoconto_mancante("D'ANGELO SRL"), 48, "", C::text5, -1, false}},
        {"account gone", [](NotaCredito& n) { n.righe[1].controp = "x' OR '1'='1"; },
         {messaggio_sottoconto_mancante("x' OR '1'='1"), 48, "", C::controp, 1, false}},
    };
    const std::string prima = stato_archivi();
    for (const Caso& c : casi) {
        NotaCredito n = esempio();
        c.cambia(n);
        auto r = registra(n);
        EXPECT_EQ(r.esito, EsitoNota::Rifiutata) << c.nome;
        ASSERT_TRUE(r.errore) << c.nome;
        EXPECT_EQ(*r.errore, c.atteso) << c.nome << ": " << r.errore->messaggio;
        EXPECT_EQ(stato_archivi(), prima) << c.nome;
    }
    // Less than half a cent is no imbalance.
    NotaCredito n = esempio();
    n.totale = euro("183,004");
    EXPECT_EQ(registra(n).esito, EsitoNota::Registrata) << amb.messaggi.tutto();
    // A name with a quote is found exactly.
    cliente("D'ANGELO SRL");
    n = esempio();
    n.numero = "30";
    n.cliente = "D'ANGELO SRL";
    EXPECT_EQ(registra(n).esito, EsitoNota::Registrata) << amb.messaggi.tutto();
}

TEST_F(CreditNote, NumberTakenInTheSectionIsRefusedAfterTheCheck) {
    // A sales invoice shares the numbering of its section.
    FatturaVendita f = VenditeProva::esempio();
    f.numero = "27";
    ASSERT_EQ(registra_fattura(ctx, f).esito, EsitoVendita::Registrata);
    const std::string prima = stato_archivi();
    auto r = registra(esempio());
    EXPECT_EQ(r.esito, EsitoNota::Rifiutata);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(*r.errore, (ErroreNota{MSG_FATTURA_REGISTRATA, 48, "", CampoNota::text2}));
    EXPECT_EQ(stato_archivi(), prima);
    NotaCredito n = esempio();
    n.sezione = "2";
    EXPECT_EQ(registra(n).esito, EsitoNota::Registrata);
}

// ---- Revision ----

struct CreditNoteRevision : CreditNote {
    std::string altro_sd;
    void SetUp() override {
        // An older open item of the same customer under the same number, which no revision may touch.
        ASSERT_EQ(duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, "ROSSI MARIO SRL", -40, "100027", "20230110"),
                  core::STATO_OK);
        ASSERT_EQ(registra(esempio()).esito, EsitoNota::Registrata) << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }
    std::vector<std::string> scadenze() {
        std::vector<std::string> v;
        for (const auto& [k, s] : tutti(core::SCADENZE_CLIENTI_RD)) v.push_back(k + " " + s.data_documento);
        return v;
    }
};

TEST_F(CreditNoteRevision, OpeningShowsTheNoteAndChangesNothing) {
    const std::string prima = stato_archivi();
    NotaRegistrata o = carica("1001");
    const NotaCredito& n = o.nota;
    EXPECT_EQ(std::tie(n.data_registrazione, n.sezione, n.numero, n.data_documento, n.descrizione, n.numero_fattura,
                       n.data_fattura, n.cliente),
              std::make_tuple("15/03/2024", "1", "27", "14/03/2024", "Nota credito", "12", "10/02/2024",
                              "ROSSI MARIO SRL"));
    EXPECT_EQ(n.totale, euro("183"));
    EXPECT_FALSE(n.differita);
    EXPECT_EQ(n.righe[1].controp, "Ricavi vendite");
    EXPECT_EQ(n.righe[1].imponibile, euro("50"));
    EXPECT_EQ(n.righe[1].importoiva, euro("11"));
    EXPECT_TRUE(n.righe[2].controp.empty());
    EXPECT_FALSE(o.incassata);
    EXPECT_EQ(stato_archivi(), prima);
}

TEST_F(CreditNoteRevision, SavingUnchangedRepostsUnderANewNumber) {
    const auto totali = progressivi(rossi);
    NotaRegistrata o = carica("1001");
    NotaCredito n = o.nota;
    auto r = registra_revisione_nota(ctx, o, n, true);
    ASSERT_EQ(r.esito, EsitoNota::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(r.numero, "1004");

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    EXPECT_EQ(mc[0].first, "00001004");
    EXPECT_EQ(mc[2].first, "00001006");
    EXPECT_EQ(mc[0].second.riferimento_partita, "0015020240210000012");
    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_EQ(iv[0].first, " 52");
    // The old entry rows stay beside the new ones.
    auto tt = tutti(core::RIGHE_DOCUMENTO);
    ASSERT_EQ(tt.size(), 4u);
    EXPECT_EQ(tt[0].second.numero_registrazione, "1001");
    EXPECT_EQ(tt[2].first, " 203");
    EXPECT_EQ(tt[3].first, " 204");
    EXPECT_EQ(tt[3].second.numero_registrazione, "1004");
    EXPECT_EQ(scadenze(), (std::vector<std::string>{"00000006 20230110", "00000008 20240314"}));
    EXPECT_EQ(contatore("mc"), 1006);
    EXPECT_EQ(contatore("iv"), 52);
    EXPECT_EQ(contatore("dati"), 204);
    EXPECT_EQ(contatore("scaclird"), 8);
    EXPECT_EQ(progressivi(rossi), totali);
}

TEST_F(CreditNoteRevision, DeletingLeavesOnlyTheEntryRows) {
    NotaRegistrata o = carica("1001");
    ASSERT_EQ(elimina_nota_credito(ctx, o).esito, EsitoNota::Registrata) << amb.messaggi.tutto();
    EXPECT_TRUE(tutti(core::MOV_CONTABILI).empty());
    EXPECT_TRUE(tutti(core::IVA_VENDITE).empty());
    EXPECT_EQ(tutti(core::RIGHE_DOCUMENTO).size(), 2u);
    EXPECT_EQ(scadenze(), (std::vector<std::string>{"00000006 20230110"}));
    const std::array<Valuta, 6> zero{};
    EXPECT_EQ(progressivi(rossi), zero);
    EXPECT_EQ(progressivi(ricavi), zero);
    EXPECT_EQ(progressivi(CONTO_IVA_VENDITE), zero);
    EXPECT_FALSE(numero_nota_occupato(ctx, o, "1", "27"));
}

TEST_F(CreditNoteRevision, ChangesAreRepostedAsTyped) {
    NotaRegistrata o = carica("1001");
    // Its own number is free; another document's is not.
    EXPECT_FALSE(numero_nota_occupato(ctx, o, "1", "27"));
    FatturaVendita f = VenditeProva::esempio();
    f.numero = "28";
    ASSERT_EQ(registra_fattura(ctx, f).esito, EsitoVendita::Registrata);
    EXPECT_TRUE(numero_nota_occupato(ctx, o, "1", "28"));
    const std::string prima = stato_archivi();
    NotaCredito n = o.nota;
    n.numero = "28";
    auto r = registra_revisione_nota(ctx, o, n, true);
    EXPECT_EQ(r.esito, EsitoNota::Rifiutata);
    EXPECT_EQ(r.errore->messaggio, MSG_FATTURA_REGISTRATA);
    EXPECT_EQ(stato_archivi(), prima);

    // Deferred now, without due dates, and dated before its document: the revision takes it.
    n = o.nota;
    n.differita = true;
    n.data_documento = "16/03/2024";
    ASSERT_EQ(registra_revisione_nota(ctx, o, n, false).esito, EsitoNota::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(scadenze(), (std::vector<std::string>{"00000006 20230110"}));
    ASSERT_EQ(tutti(core::IVA_SOSPESA).size(), 1u);
    NotaRegistrata o2 = carica(std::to_string(contatore("mc") - 2));
    EXPECT_TRUE(o2.differita);
    // Back again: the deferred item goes with it.
    n = o2.nota;
    n.differita = false;
    ASSERT_EQ(registra_revisione_nota(ctx, o2, n, true).esito, EsitoNota::Registrata) << amb.messaggi.tutto();
    EXPECT_TRUE(tutti(core::IVA_SOSPESA).empty());
    EXPECT_EQ(tutti(core::MOV_CONTABILI).back().second.codice_conto, CONTO_IVA_VENDITE);
}

TEST_F(CreditNoteRevision, NoteChangedMeanwhileIsNotTouched) {
    NotaRegistrata o = carica("1001");
    NotaRegistrata stessa = carica("1001");
    ASSERT_EQ(registra_revisione_nota(ctx, stessa, stessa.nota, true).esito, EsitoNota::Registrata);
    amb.messaggi.azzera();
    const std::string prima = stato_archivi();
    NotaCredito n = o.nota;
    EXPECT_EQ(registra_revisione_nota(ctx, o, n, true).esito, EsitoNota::Modificata);
    EXPECT_EQ(elimina_nota_credito(ctx, o).esito, EsitoNota::Modificata);
    EXPECT_EQ(stato_archivi(), prima);
    EXPECT_NE(amb.messaggi.tutto().find(journal::MSG_REGISTRAZIONE_MODIFICATA), std::string::npos);
}

}  // namespace
