// Lines written by hand into the VAT registers and the annulment of a document's lines, on "Rossi Srl" 2024
// made by the program, with the counters of the worked examples.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <tuple>

#include "core/controlli.h"
#include "postings/vendite_prova.h"
#include "vat/registri_manuali.h"
#include "vat/stampe_per_sempre.h"
#include "support/archivi_prova.h"
#include "support/sql.h"

namespace {

using namespace vat;
using core::Valuta;
using test::euro;

using test::esegui_sql;

// Fixture for manual lines in the sales, purchase and takings registers. Each sample line below is
// complete and acceptable as it stands, so a test copies one, changes the field it cares about and
// attributes any different outcome to that change. Every expected key in the tests depends on the
// counters set here and in VenditeProva: a key is the counter plus one.
class ManualRegister : public ::testing::Test, public test::VenditeProva {
protected:
    // Holds whatever code fornitore() gives the supplier, so the expected codice_fornitore is
    // compared with the real one and not with a literal.
    std::string rossi_mario;

    ManualRegister() {
        imposta("conto", 399);
        rossi_mario = fornitore("Rossi Mario");
        // With 24 and 9 as the last numbers used, the first purchase line gets key " 25" and the
        // first takings line " 10".
        imposta("ia", 24);
        imposta("ic", 9);
        // Messages raised during the setup must not reach the tests, which look at the collected
        // text and in places expect it to be empty.
        amb.messaggi.azzera();
    }

    // A deferred sale: 22% of 100,10 is 22,022, typed as 22,02, which gives a document total of
    // 122,12. Being deferred it writes two records, the register line and a suspended VAT item, so
    // tests that want the line alone set differita to false.
    static RigaManuale vendita() {
        RigaManuale r;
        r.registro = Registro::Vendite;
        r.sezione = "3";
        r.data_registrazione = "12/03/2024";
        r.numero = "12";
        r.data_documento = "10/03/2024";
        r.intestatario = "Bianchi Srl";
        r.imponibile = euro("100,10");
        r.codice_iva = "22";
        r.imposta = euro("22,02");
        r.differita = true;
        return r;
    }
    // The protocol typed here is 25 and the first key is also " 25", but the two are independent:
    // the key comes from the counter "ia". A second line with the same protocol gets key " 26".
    static RigaManuale acquisto() {
        RigaManuale r;
        r.registro = Registro::Acquisti;
        r.sezione = "1";
        r.data_registrazione = "12/03/2024";
        r.documento_fornitore = "FT/2024/77";
        r.data_documento = "08/03/2024";
        r.protocollo = "25";
        r.intestatario = "Rossi Mario";
        r.imponibile = euro("200");
        r.codice_iva = "22";
        r.imposta = euro("44");
        return r;
    }
    // Leaves intestatario empty on purpose: takings have no named party, and the line is accepted
    // without one.
    static RigaManuale corrispettivo() {
        RigaManuale r;
        r.registro = Registro::Corrispettivi;
        r.sezione = "2";
        r.data_registrazione = "05/03/2024";
        r.numero = "7";
        r.data_documento = "05/03/2024";
        r.imponibile = euro("100");
        r.codice_iva = "22";
        r.imposta = euro("22");
        return r;
    }
    // Registers a line that is expected to succeed and hands back its result. It uses EXPECT, so a
    // failure prints the program's messages and the test still goes on to its own checks.
    RisultatoManuale registra(const RigaManuale& r) {
        RisultatoManuale esito = registra_riga_manuale(ctx, r);
        EXPECT_EQ(esito.esito, EsitoManuale::Registrata) << amb.messaggi.tutto();
        return esito;
    }
    // Returns the content of one 2024 archive of company "AB" as a string. Comparing the strings
    // taken before and after a call shows whether anything in that archive was touched.
    std::string anno(const char* codice) { return test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", codice)); }
};

// Writes one line into each register and then checks every archive involved, including those that
// must stay empty.
TEST_F(ManualRegister, EachRegisterGetsItsLineAndNothingElse) {
    RisultatoManuale v = registra(vendita());
    EXPECT_EQ(v.chiave, " 42");
    // A deferred sale returns two keys: chiave for the register line, from counter "iv", and
    // chiave_sospesa for the suspended item, from counter "is", padded to eight digits.
    EXPECT_EQ(v.chiave_sospesa, "00001001");
    RisultatoManuale a = registra(acquisto());
    EXPECT_EQ(a.chiave, " 25");
    RisultatoManuale c = registra(corrispettivo());
    EXPECT_EQ(c.chiave, " 10");

    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 1u);
    const core::RecIvaVendite& l = iv[0].second;
    EXPECT_EQ(iv[0].first, " 42");
    // The deferred mark "x" goes into registro, giving "3x", but not into chiave_registro_numero,
    // which joins the bare section and the number padded to five digits: "3" + "00012" = "300012".
    // The rate is padded to three characters, " 22".
    EXPECT_EQ(std::tie(l.mese, l.numero_fattura, l.data_fattura, l.codice_cliente, l.codice_iva, l.aliquota,
                       l.registro, l.chiave_registro_numero, l.data_registrazione),
              std::make_tuple("03", "00012", "10/03/2024", bianchi, "22", " 22", "3x", "300012", "12/03/2024"));
    EXPECT_DOUBLE_EQ(l.imponibile, 100.10);
    EXPECT_DOUBLE_EQ(l.imposta, 22.02);

    auto is = tutti(core::IVA_SOSPESA);
    ASSERT_EQ(is.size(), 1u);
    const core::RecIvaSospesa& s = is[0].second;
    EXPECT_EQ(is[0].first, "00001001");
    // The document key of an item is section, padded number and date turned to year-month-day: "3"
    // + "00012" + "20240310". The register line keeps the same date as typed, 10/03/2024.
    // data_incasso is empty at this point.
    EXPECT_EQ(std::tie(s.chiave_documento, s.numero_documento, s.data_documento, s.registro, s.codice_conto,
                       s.data_incasso, s.campo_riservato_1),
              std::make_tuple("30001220240310", "00012", "20240310", "3", bianchi, "", ""));
    EXPECT_DOUBLE_EQ(s.imponibile, 100.10);
    EXPECT_DOUBLE_EQ(s.imposta, 22.02);
    // The total is derived, since the typed line has no such field: 100.10 + 22.02.
    EXPECT_DOUBLE_EQ(s.totale_documento, 122.12);
    EXPECT_EQ(s.campo_riservato_2, 0);

    auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 1u);
    const core::RecIvaAcquisti& p = ia[0].second;
    EXPECT_EQ(ia[0].first, " 25");
    // The protocol is padded to five digits and joined to the section as "100025", while the
    // supplier's own document number is stored exactly as typed.
    EXPECT_EQ(std::tie(p.mese, p.numero_protocollo, p.numero_documento, p.data_documento, p.codice_fornitore,
                       p.codice_iva, p.aliquota, p.registro, p.chiave_registro_protocollo, p.data_registrazione,
                       p.campo_riservato),
              std::make_tuple("03", "00025", "FT/2024/77", "08/03/2024", rossi_mario, "22", " 22", "1", "100025",
                              "12/03/2024", ""));
    EXPECT_DOUBLE_EQ(p.imponibile, 200);
    EXPECT_DOUBLE_EQ(p.imposta, 44);

    auto ic = tutti(core::IVA_CORRISPETTIVI);
    ASSERT_EQ(ic.size(), 1u);
    const core::RecIvaCorrispettivi& k = ic[0].second;
    EXPECT_EQ(ic[0].first, " 10");
    // Takings store the document date as year-month-day, unlike the sales and purchase lines,
    // which keep the typed form. Code that reads dates across registers has to allow for both.
    EXPECT_EQ(std::tie(k.mese, k.numero_documento, k.data_documento, k.codice_iva, k.aliquota, k.campo_riservato_1,
                       k.registro, k.chiave_registro_numero, k.campo_riservato_2),
              std::make_tuple("03", "00007", "20240305", "22", " 22", "", "2", "200007", ""));
    EXPECT_DOUBLE_EQ(k.imponibile, 100);
    EXPECT_DOUBLE_EQ(k.imposta, 22);

    // Each counter ends on the last number handed out, one above its starting value. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::tuple{contatore("iv"), contatore("ia"), contatore("ic"), contatore("is")}),
              (std::tuple{42, 25, 10, 1001}));
    // No journal, entry rows or due dates behind a manual line.
    EXPECT_TRUE(tutti(core::MOV_CONTABILI).empty());
    EXPECT_TRUE(tutti(core::RIGHE_DOCUMENTO).empty());
    EXPECT_EQ(contatore("mc"), 500);
}

// Whether an item is created depends on differita and not on the amount of VAT: a zero tax still
// gives the "3x" mark and an item whose total is the taxable amount alone, 100.10 + 0.
TEST_F(ManualRegister, DeferredLineWithoutVatKeepsTheMarkAndItsItem) {
    RigaManuale r = vendita();
    r.imposta = {};
    registra(r);
    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_EQ(iv[0].second.registro, "3x");
    auto is = tutti(core::IVA_SOSPESA);
    ASSERT_EQ(is.size(), 1u);
    EXPECT_DOUBLE_EQ(is[0].second.imposta, 0);
    EXPECT_DOUBLE_EQ(is[0].second.totale_documento, 100.10);

    // Not deferred: no mark, no item; 0 and negative amounts as typed.
    r.differita = false;
    // Negative amounts are accepted and stored with their sign. The item count stays at 1 below
    // because this second line is not deferred.
    r.imponibile = euro("-50");
    r.imposta = euro("-11");
    registra(r);
    iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 2u);
    EXPECT_EQ(iv[1].second.registro, "3");
    EXPECT_DOUBLE_EQ(iv[1].second.imposta, -11);
    EXPECT_EQ(tutti(core::IVA_SOSPESA).size(), 1u);
}

// December settled for good: no period of 2024 can take a line of November or December any more, so each
// register refuses it before writing anything (the yearly settlement alone would count it); a line of a month a
// later settlement still takes is written and waited for.
TEST_F(ManualRegister, ALineNoPeriodOfTheYearCanTakeIsRefusedBeforeItIsWritten) {
    // This must hold before the loop means anything: without the December settlement the same
    // lines would be accepted, hence ASSERT.
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 12), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    // "pr" holds the counters, so the comparison also proves that a refused line does not use up a
    // number.
    auto stato = [&] { return anno("ia") + anno("iv") + anno("ic") + anno("is") + anno("pr"); };
    RigaManuale immediata = vendita();
    immediata.differita = false;
    // Three registers by two dates, six cases. Each r is a copy, because elements of an
    // initializer list are const and the date has to be changed.
    for (RigaManuale r : {acquisto(), immediata, corrispettivo()})
        for (const char* giorno : {"15/12/2024", "29/11/2024"}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(r.registro)) + " " + giorno);
            r.data_registrazione = giorno;
            amb.messaggi.azzera();
            const std::string prima = stato();
            const RisultatoManuale esito = registra_riga_manuale(ctx, r);
            EXPECT_EQ(esito.esito, EsitoManuale::Rifiutata);
            ASSERT_TRUE(esito.errore);
            EXPECT_EQ(esito.errore->campo, CampoRegistro::Text9);
            // Only the end of the message is matched. It must tell the user both that nothing was
            // written and where the line belongs instead, in the first period of 2025.
            EXPECT_NE(esito.errore->messaggio.find("nessuna liquidazione del 2024 la può più prendere.\nLa riga non "
                                                   "è stata registrata: va registrata nel 2025, con una data del suo "
                                                   "primo periodo, dal 01/01/2025"),
                      std::string::npos)
                << esito.errore->messaggio;
            EXPECT_TRUE(esito.chiave.empty() && esito.registrato.vuoto());
            EXPECT_EQ(stato(), prima);
            // A refusal travels back in esito.errore for the caller to show; the function itself
            // must not raise a message.
            EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
        }
}

// The counterpart of the refusal above: March is settled, yet a line of 12/03/2024 is still
// written because later periods of 2024 remain open to take it. Here registrato is filled, whereas
// a refused line leaves it empty.
TEST_F(ManualRegister, ALineOfASettledMonthALaterSettlementTakesIsWritten) {
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 3), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    const RisultatoManuale esito = registra(acquisto());
    EXPECT_FALSE(esito.chiave.empty());
    EXPECT_FALSE(esito.registrato.vuoto());
}

TEST_F(ManualRegister, KeyTakenMeanwhilePassesToTheNextNumber) {
    registra(vendita());
    // The next number from 41 would be 42, which the first line already holds. The write has to
    // skip to 43 and leave the counter there, and the first line must survive, as the count of two
    // shows.
    imposta("iv", 41);  // a counter left behind its file
    RigaManuale r = vendita();
    r.differita = false;
    EXPECT_EQ(registra(r).chiave, " 43");
    EXPECT_EQ(contatore("iv"), 43);
    EXPECT_EQ(tutti(core::IVA_VENDITE).size(), 2u);
}

// Starts from an almost empty line and repairs one field at a time. Each call must report the
// first check still failing, so the table below has to follow the order of the checks in the
// program.
TEST_F(ManualRegister, SaveChecksComeInOrderAndWriteNothing) {
    const std::string prima = stato_archivi() + anno("ia") + anno("ic");
    RigaManuale r;
    r.registro = Registro::Vendite;
    // An entry mask with day and month not filled in counts as a missing date, not as an invalid
    // one, and gives MSG_NO_DATA.
    r.data_registrazione = "__/__/2024";
    // One step: the message and field expected now, and the repair that lets the next call get as
    // far as the following check.
    struct Passo {
        const char* messaggio;
        CampoRegistro campo;
        std::function<void(RigaManuale&)> correggi;
    };
    const Passo passi[] = {
        {MSG_NO_INTESTATARIO, CampoRegistro::text5, [](RigaManuale& x) { x.intestatario = "Bianchi Srl"; }},
        {MSG_NO_DATA, CampoRegistro::Text9, [](RigaManuale& x) { x.data_registrazione = "12/03/2024"; }},
        {MSG_NO_DATA, CampoRegistro::text3, [](RigaManuale& x) { x.data_documento = "10/03/2024"; }},
        {"Non è stato inserito il documento", CampoRegistro::text2, [](RigaManuale& x) { x.numero = "12"; }},
        {"Non è stato inserito il codice iva", CampoRegistro::text7,
         [](RigaManuale& x) { x.codice_iva = "22"; }},
    };
    for (const Passo& p : passi) {
        RisultatoManuale e = registra_riga_manuale(ctx, r);
        ASSERT_EQ(e.esito, EsitoManuale::Rifiutata);
        // The whole error is compared, including the field, which tells the form where the user
        // has to correct.
        EXPECT_EQ(*e.errore, (ErroreRegistro{p.messaggio, "Errore", p.campo}));
        p.correggi(r);
    }
    // Compared before the final call, which does write.
    EXPECT_TRUE(stato_archivi() + anno("ia") + anno("ic") == prima);
    RigaManuale a = acquisto();
    // A protocol of "0" is treated the same as a missing one.
    a.protocollo = "0";
    EXPECT_EQ(*controlla_riga_manuale(ctx, a),
              (ErroreRegistro{"Non è stato inserito il protocollo", "Errore", CampoRegistro::text4}));
    // After the five repairs the line is accepted, although its section and amounts were never
    // set: the defaults of RigaManuale pass the checks.
    EXPECT_EQ(registra_riga_manuale(ctx, r).esito, EsitoManuale::Registrata);
}

TEST_F(ManualRegister, BadInputIsRefusedAndWritesNothing) {
    const std::string prima = stato_archivi() + anno("ia") + anno("ic");
    using Modifica = void (*)(RigaManuale&);
    // Each case spoils one thing in a valid line. An expected error with empty texts means that
    // only the field is reported, with no message; dates are the exception in this table and
    // always explain the reason.
    const std::tuple<const char*, Modifica, ErroreRegistro> casi[] = {
        {"section 0", [](RigaManuale& r) { r.sezione = "0"; }, {"", "", CampoRegistro::Text1}},
        {"section letter", [](RigaManuale& r) { r.sezione = "a"; }, {"", "", CampoRegistro::Text1}},
        {"customer on purchases",
         [](RigaManuale& r) { r = acquisto(), r.intestatario = "Bianchi Srl"; }, {"", "", CampoRegistro::text5}},
        {"supplier on sales", [](RigaManuale& r) { r.intestatario = "Rossi Mario"; }, {"", "", CampoRegistro::text5}},
        {"unknown party", [](RigaManuale& r) { r.intestatario = "Nessuno"; }, {"", "", CampoRegistro::text5}},
        // A refused date says why, as its field does.
        {"impossible date", [](RigaManuale& r) { r.data_registrazione = "30/02/2024"; },
         {core::data_non_valida("febbraio 2024 ha 29 giorni"), "Errore", CampoRegistro::Text9}},
        {"date out of the year", [](RigaManuale& r) { r.data_registrazione = "12/03/2023"; },
         {core::data_non_valida("la data non è nell'anno di lavoro 2024"), "Errore", CampoRegistro::Text9}},
        {"month typed in part", [](RigaManuale& r) { r.data_registrazione = "12/0_/2024"; },
         {core::data_non_valida("il mese è incompleto"), "Errore", CampoRegistro::Text9}},
        {"impossible document date", [](RigaManuale& r) { r.data_documento = "31/04/2024"; },
         {core::data_non_valida("aprile ha 30 giorni"), "Errore", CampoRegistro::text3}},
        {"document date of 1899", [](RigaManuale& r) { r.data_documento = "31/12/1899"; },
         {core::data_non_valida("l'anno deve essere tra il 1900 e il 2099"), "Errore", CampoRegistro::text3}},
        {"document date without its day", [](RigaManuale& r) { r.data_documento = "__/03/2024"; },
         {core::data_non_valida("manca il giorno"), "Errore", CampoRegistro::text3}},
        {"code not in the table", [](RigaManuale& r) { r.codice_iva = "ZZ"; }, {"", "", CampoRegistro::text7}},
        {"17-character document",
         [](RigaManuale& r) { r = acquisto(), r.documento_fornitore = "FT/2024/77-ABCDEF"; },
         {"", "", CampoRegistro::text2F}},
        {"six-digit number", [](RigaManuale& r) { r.numero = "123456"; }, {"", "", CampoRegistro::text2}},
    };
    // Each case starts from a fresh sale, so the cases do not influence one another; those about
    // purchases replace the whole line with acquisto() before spoiling it.
    for (const auto& [nome, modifica, atteso] : casi) {
        RigaManuale r = vendita();
        modifica(r);
        RisultatoManuale e = registra_riga_manuale(ctx, r);
        EXPECT_EQ(e.esito, EsitoManuale::Rifiutata) << nome;
        if (e.errore) {
            EXPECT_EQ(*e.errore, atteso) << nome;
        }
    }
    // One comparison after the loop covers all the cases, since a write by any of them would still
    // be visible here.
    EXPECT_TRUE(stato_archivi() + anno("ia") + anno("ic") == prima);
    // Sixteen characters are still a document number; an agent may stand on purchases.
    RigaManuale r = acquisto();
    // The limit is 16 characters: "FT/2024/77-ABCDE" fits exactly, and the 17-character case above
    // differs from it by the final "F".
    r.documento_fornitore = "FT/2024/77-ABCDE";
    EXPECT_FALSE(controlla_riga_manuale(ctx, r));
    EXPECT_TRUE(intestatario_ammesso(Registro::Acquisti, "ag"));
    EXPECT_FALSE(intestatario_ammesso(Registro::Vendite, "ag"));
    EXPECT_FALSE(intestatario_ammesso(Registro::Acquisti, "c"));
}

TEST_F(ManualRegister, AFailedItemWriteLeavesNeitherLineNorCounters) {
    const std::string prima = stato_archivi();
    // The counter "is" cannot be raised: the line and the counter "iv" written before it go too.
    esegui_sql(amb.dir.dir() + "2024AB.sqlite",
               "CREATE TRIGGER blocca BEFORE INSERT ON pr WHEN NEW.chiave = 'is' BEGIN SELECT RAISE(ABORT, 'no'); "
               "END;");
    // Fallita is a write that broke halfway, as opposed to Rifiutata, input turned down before any
    // write. It is reported through the program's messages, as the next check shows. Line, item
    // and both counters must therefore be written as one unit, or the sale would stay without its
    // item.
    EXPECT_EQ(registra_riga_manuale(ctx, vendita()).esito, EsitoManuale::Fallita);
    EXPECT_NE(amb.messaggi.tutto().find("Posizione:  245"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_TRUE(stato_archivi() == prima);
}

// ---- Annulment ----

class RegisterAnnulment : public ManualRegister {
protected:
    // The date may be left out because purchases and takings are matched without it; a sale needs
    // it.
    DocumentoRegistro documento(Registro r, const char* sezione, const char* numero, const char* data = "") {
        return {r, sezione, numero, data};
    }
    // Counts the lines an annulment would remove, without removing them. When the caller passes
    // sospesa, it also learns whether a suspended item would go with them.
    int conta(const DocumentoRegistro& d, bool* sospesa = nullptr) {
        ConteggioAnnullamento c;
        EXPECT_EQ(conta_righe_documento(ctx, d, c), core::STATO_OK);
        if (sospesa) *sospesa = c.sospesa;
        return c.righe;
    }
};

// Three lines share protocol 25: two in section 1 with different VAT codes, one in section 2. A
// document is all the lines with its section and protocol, whatever their codes, so two go and the
// third stays.
TEST_F(RegisterAnnulment, PurchaseLinesOfTheSectionAndProtocolGo) {
    RigaManuale r = acquisto();
    registra(r);
    r.codice_iva = "10";
    registra(r);
    r.sezione = "2";
    registra(r);
    const DocumentoRegistro d = documento(Registro::Acquisti, "1", "25");
    // Starts as true so that the check proves the count really set it to false.
    bool sospesa = true;
    EXPECT_EQ(conta(d, &sospesa), 2);
    EXPECT_FALSE(sospesa);
    EXPECT_EQ(testo_conferma_annullamento(2, false), "Sono state trovate n. 2 registrazione/i. Si vogliono annullare?");
    int cancellate = 0;
    EXPECT_EQ(annulla_righe_documento(ctx, d, &cancellate), core::STATO_OK);
    EXPECT_EQ(cancellate, 2);
    auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(ia[0].second.registro, "2");
}

// Exercises the matching rule directly on records, without archives. Purchases and sales ignore
// the deferred mark, so "3x" belongs to section "3", and the padded "00025" matches the typed
// "25". Sales also require the same date.
TEST_F(RegisterAnnulment, MatchingRuleOfEachRegister) {
    core::RecIvaAcquisti a;
    a.registro = "3x";
    a.numero_protocollo = "00025";
    core::RecIvaVendite v;
    v.registro = "3x";
    v.numero_fattura = "00012";
    v.data_fattura = "10/03/2024";
    core::RecIvaCorrispettivi c;
    c.registro = "3";
    c.numero_documento = "00007";
    c.data_documento = "20240305";
    EXPECT_TRUE(appartiene(a, documento(Registro::Acquisti, "3", "25")));
    EXPECT_FALSE(appartiene(a, documento(Registro::Acquisti, "3", "26")));
    EXPECT_TRUE(appartiene(v, documento(Registro::Vendite, "3", "12", "10/03/2024")));
    EXPECT_FALSE(appartiene(v, documento(Registro::Vendite, "3", "12", "11/03/2024")));
    EXPECT_TRUE(appartiene(c, documento(Registro::Corrispettivi, "3", "7")));  // whatever the date
    c.registro = "3x";
    EXPECT_FALSE(appartiene(c, documento(Registro::Corrispettivi, "3", "7")));  // the whole field
}

TEST_F(RegisterAnnulment, DeferredSalesLineGoesWithItsItem) {
    registra(vendita());
    bool sospesa = false;
    // Same section and number but one day later: a different sales document, so nothing is found.
    EXPECT_EQ(conta(documento(Registro::Vendite, "3", "12", "11/03/2024")), 0);
    EXPECT_EQ(conta(documento(Registro::Vendite, "3", "12", "10/03/2024"), &sospesa), 1);
    EXPECT_TRUE(sospesa);
    EXPECT_EQ(testo_conferma_annullamento(1, true),
              "Sono state trovate n. 1 registrazione/i. E' stata trovata anche una registrazione di Iva ad "
              "esigibilità differita. Confermare solo se si è sicuri dell'operazione. Si vogliono annullare?");
    // The line and its suspended item go in one call. An item left behind would keep VAT in
    // suspense for a sale no longer in the register.
    EXPECT_EQ(annulla_righe_documento(ctx, documento(Registro::Vendite, "3", "12", "10/03/2024")), core::STATO_OK);
    EXPECT_TRUE(tutti(core::IVA_VENDITE).empty());
    EXPECT_TRUE(tutti(core::IVA_SOSPESA).empty());

    // An item whose lines went some other way stays: there is nothing to annul.
    const std::string chiave = registra(vendita()).chiave;
    // Deletes just the register line, directly in its archive, to leave the item alone. The search
    // starts from the lines, so it finds 0, and annulling zero lines is a success that touches
    // nothing.
    core::File<core::RecIvaVendite> iv;
    ASSERT_EQ(core::apri_iva_vendite(ctx, iv), core::STATO_OK);
    ASSERT_EQ(test::cancella_da_solo(iv, chiave), core::STATO_OK);
    EXPECT_EQ(conta(documento(Registro::Vendite, "3", "12", "10/03/2024"), &sospesa), 0);
    EXPECT_EQ(annulla_righe_documento(ctx, documento(Registro::Vendite, "3", "12", "10/03/2024")), core::STATO_OK);
    EXPECT_EQ(tutti(core::IVA_SOSPESA).size(), 1u);
}

// Uses an invoice posted by the sales program instead of a manual line, because one invoice can
// have several suspended items while a manual line creates one.
TEST_F(RegisterAnnulment, InstalmentInvoiceLosesEveryItem) {
    postings::FatturaVendita f = esempio();
    f.numero = "44";
    f.cliente = "Verdi Spa";
    f.differita = true;
    f.righe = {};
    f.righe[0] = riga("Ricavi vendite", "100", "22", "22");
    // The rows were replaced, so the total has to be recomputed to agree with them before posting.
    f.totale = postings::ricalcola_totale(f.righe);
    ASSERT_EQ(postings::registra_fattura(ctx, f).esito, postings::EsitoVendita::Registrata) << amb.messaggi.tutto();
    // Three items for a single register line: the annulment has to look for every item of the
    // document and not stop at the first.
    ASSERT_EQ(tutti(core::IVA_SOSPESA).size(), 3u);
    const auto mc = tutti(core::MOV_CONTABILI);

    EXPECT_EQ(annulla_righe_documento(ctx, documento(Registro::Vendite, "1", "44", "15/03/2024")), core::STATO_OK);
    EXPECT_TRUE(tutti(core::IVA_VENDITE).empty());
    EXPECT_TRUE(tutti(core::IVA_SOSPESA).empty());
    EXPECT_EQ(tutti(core::MOV_CONTABILI).size(), mc.size());  // the journal stays
}

// The purchase register of March, section 1, printed for good, then March settled for good: the purchase both
// hold and the sale the settlement holds keep their lines, each refused naming what holds it; a line of April,
// held by nothing, goes.
TEST_F(RegisterAnnulment, ALineAPrintForGoodHoldsStays) {
    registra(acquisto());
    RigaManuale v = vendita();
    v.differita = false;
    registra(v);
    // Same protocol 25 as the held purchase, but in section 2 and dated April, so neither the
    // March print nor the March settlement covers it.
    RigaManuale aprile = acquisto();
    aprile.sezione = "2";
    aprile.data_registrazione = "02/04/2024";
    registra(aprile);
    ASSERT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Acquisti, "03"), core::EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 3), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    // The check below compares the beginning of the collected text, so anything left by the two
    // prints would make it fail.
    amb.messaggi.azzera();
    const std::string prima = anno("ia") + anno("iv");
    const std::string ma = ": non si può eliminare né cambiare in ciò che è stato stampato";
    // The purchase is held twice and its message must name both the register print and the
    // settlement. The sale is held by the settlement alone, because the sales register was not
    // printed.
    const std::vector<std::pair<DocumentoRegistro, std::string>> tenuti = {
        {documento(Registro::Acquisti, "1", "25"),
         "Registrazione con protocollo 25 del 12/03/2024, documento n. FT/2024/77 del 08/03/2024 è nella stampa in "
         "definitivo del registro iva acquisti (sezione 1) di Marzo (l'ultimo mese stampato è Marzo) e nella "
         "liquidazione iva in definitivo di Marzo (l'ultimo periodo liquidato è Marzo)" + ma},
        {documento(Registro::Vendite, "3", "12", "10/03/2024"),
         "La fattura n. 12 (sezione 3) del 10/03/2024, registrata il 12/03/2024 è nella liquidazione iva in "
         "definitivo di Marzo (l'ultimo periodo liquidato è Marzo)" + ma},
    };
    for (const auto& [d, detto] : tenuti) {
        EXPECT_NE(annulla_righe_documento(ctx, d), core::STATO_OK);
        // Compares only as many characters as expected, so further text after the refusal is
        // allowed.
        EXPECT_EQ(amb.messaggi.tutto().substr(0, detto.size()), detto);
        EXPECT_EQ(anno("ia") + anno("iv"), prima);
        amb.messaggi.azzera();
    }
    int cancellate = 0;
    EXPECT_EQ(annulla_righe_documento(ctx, documento(Registro::Acquisti, "2", "25"), &cancellate), core::STATO_OK);
    EXPECT_EQ(cancellate, 1);
}

// The two lines get keys " 25" and " 26", and the trigger blocks the second. Deleting a document
// is all or nothing: if " 25" goes first it must come back when " 26" fails, or half a document
// would remain in the register.
TEST_F(RegisterAnnulment, AFailedDeleteDeletesNothing) {
    RigaManuale r = acquisto();
    registra(r);
    r.codice_iva = "10";
    registra(r);
    const std::string prima = anno("ia");
    esegui_sql(amb.dir.dir() + "2024AB.sqlite",
               "CREATE TRIGGER blocca BEFORE DELETE ON ia WHEN OLD.chiave = ' 26' BEGIN SELECT RAISE(ABORT, 'no'); "
               "END;");
    EXPECT_NE(annulla_righe_documento(ctx, documento(Registro::Acquisti, "1", "25")), core::STATO_OK);
    EXPECT_NE(amb.messaggi.tutto().find("cancellazione dati"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(anno("ia"), prima);
}

// Checks on the document to annul, made before any search. Section and number are required, and
// "0" counts as no number. A missing purchase protocol is reported on text2 here, while saving a
// line reports it on text4.
TEST_F(RegisterAnnulment, ChecksOfTheDeleteButton) {
    EXPECT_EQ(*controlla_documento(documento(Registro::Acquisti, "", "25")), (ErroreRegistro{"", "", CampoRegistro::Text1}));
    EXPECT_EQ(*controlla_documento(documento(Registro::Acquisti, "1", "0")), (ErroreRegistro{"", "", CampoRegistro::text2}));
    EXPECT_EQ(*controlla_documento(documento(Registro::Vendite, "1", "12", "")),
              (ErroreRegistro{core::data_non_valida("manca la data"), "Errore", CampoRegistro::text3}));
    EXPECT_EQ(
        *controlla_documento(documento(Registro::Vendite, "1", "12", "32/01/2024")),
        (ErroreRegistro{core::data_non_valida("il giorno 32 non esiste"), "Errore", CampoRegistro::text3}));
    // An empty date is accepted for takings, in keeping with their matching rule, which ignores
    // the date.
    EXPECT_FALSE(controlla_documento(documento(Registro::Corrispettivi, "1", "12", "")));
}

}  // namespace
