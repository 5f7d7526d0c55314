#include "duedates/trasferimento.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "companies/nuovo_anno.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "duedates/manuale.h"
#include "journal/movimenti.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"
#include "support/sql.h"

namespace {

using namespace core;
using duedates::EsitoTrasferimento;

const char* const AZIENDA = "Azienda di prova";

// Every field of a record as text, for whole-record comparisons.
template <class R>
std::string campi(const R& r) {
    Riga riga;
    detail::record_in_riga(r, riga);
    std::string out;
    for (const auto& v : riga) out += v.testo + "|" + std::to_string(v.intero) + "|" + std::to_string(v.reale) + ";";
    return out;
}

// A company made in 2023 with open and balanced items, then its 2024 opened by the program and chosen.
struct TransferOfOpenItems : ::testing::Test {
    test::Ambiente amb;
    Contesto& ctx = amb.ctx;
    std::string rossi, bianchi, ricavi;

    void SetUp() override {
        test::elenco_libero(amb);
        ASSERT_EQ(prepara_cartella_dati(ctx), STATO_OK);
        ASSERT_EQ(test::nuova_azienda(amb, AZIENDA, "2023"), "AB");
        ASSERT_EQ(apri_file(ctx, ctx.hnd_dataz, AZIENDE, 1), STATO_OK);
        ASSERT_EQ(apri_file(ctx, ctx.hnd_civa, CODICI_IVA, 1), STATO_OK);
        shell::imposta_stato_avvio(ctx);
        ASSERT_EQ(shell::apri_scelta(ctx, AZIENDA, "2023"), shell::EsitoConferma::Aperta);
        rossi = parte(accounts::TipoParte::Cliente, "ROSSI MARIO SRL");
        bianchi = parte(accounts::TipoParte::Fornitore, "BIANCHI FORNITURE SPA");
        for (const RecPianoConti& v : ctx.hnd_pc.scorri())
            if (v.tipo_conto == accounts::TIPO_SOTTOCONTO) {
                ricavi = ctx.hnd_pc.chiave_record();
                break;
            }
        ASSERT_FALSE(ricavi.empty());

        // Invoice 1 of 1000,00 collected for 400,00: open. Invoice 2 of 500,00 fully collected: closed.
        posta("fv", "20230510", {riga(rossi, "1000", "0", "1", "20230510"), riga(ricavi, "0", "1000", "1", "20230510")});
        posta("if", "20230601", {riga(rossi, "0", "400", "1", "20230510"), riga(ricavi, "400", "0", "1", "20230510")});
        posta("fv", "20230512", {riga(rossi, "500", "0", "2", "20230512"), riga(ricavi, "0", "500", "2", "20230512")});
        posta("if", "20230612", {riga(rossi, "0", "500", "2", "20230512"), riga(ricavi, "500", "0", "2", "20230512")});
        // Cents that balance only when added exactly.
        posta("fa", "20230701", {riga(bianchi, "0", "0,30", "F9", "20230701"), riga(ricavi, "0,30", "0", "F9", "20230701")});
        posta("pf", "20230702", {riga(bianchi, "0,10", "0", "F9", "20230701"), riga(ricavi, "0", "0,10", "F9", "20230701")});
        posta("pf", "20230703", {riga(bianchi, "0,20", "0", "F9", "20230701"), riga(ricavi, "0", "0,20", "F9", "20230701")});

        scadenza(false, "ROSSI MARIO SRL", "1", "600,00");
        scadenza(true, "BIANCHI FORNITURE SPA", "FT 7", "300,00");

        ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
        ASSERT_EQ(shell::apri_scelta(ctx, AZIENDA, "2024"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }

    std::string parte(accounts::TipoParte tipo, const std::string& nome) {
        accounts::SchedaParte scheda;
        scheda.descrizione = nome;
        auto r = accounts::registra_parte(ctx, tipo, scheda);
        EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
        return r.codice;
    }
    static journal::RigaMovimento riga(const std::string& conto, const char* dare, const char* avere,
                                       const char* numero, const char* data) {
        journal::RigaMovimento r;
        r.codice_conto = conto;
        r.dare = *Valuta::da_testo(dare);
        r.avere = *Valuta::da_testo(avere);
        r.numero_documento = numero;
        r.data_documento = data;
        r.descrizione = "RIGA " + conto;
        return r;
    }
    void posta(const char* tipo, const char* data, std::vector<journal::RigaMovimento> righe) {
        journal::PrimaNota pn(ctx);
        std::string numero;
        ASSERT_EQ(pn.registra({data, tipo, std::move(righe), {}}, numero), STATO_OK) << amb.messaggi.tutto();
    }
    void scadenza(bool fornitori, const char* nome, const char* numero, const char* importo) {
        duedates::ScadenzaManuale s;
        s.fornitori = fornitori;
        s.parte = nome;
        (fornitori ? s.numero_fornitore : s.numero) = numero;
        s.data_documento = "10/05/2023";
        s.data_scadenza = "30/06/2023";
        s.importo = *Valuta::da_testo(importo);
        ASSERT_EQ(duedates::registra_scadenza_manuale(ctx, s).esito, duedates::EsitoManuale::Registrata)
            << amb.messaggi.tutto();
    }

    std::string file(const char* anno, const char* codice) {
        return test::contenuto(amb.store, NomeArchivio::di_anno(anno, "AB", codice));
    }
    std::string anno_precedente() {
        std::string s;
        for (const char* f : {"ct", "mc", "sd", "sf", "st", "pr", "pc"}) s += file("2023", f);
        return s;
    }
    std::string anno_corrente() {
        std::string s;
        for (const char* f : {"ct", "mc", "sd", "sf", "st", "pr", "pc"}) s += file("2024", f);
        return s;
    }
    template <class R>
    std::vector<std::pair<std::string, R>> tutti(const char* anno, const char* codice) {
        File<R> h;
        EXPECT_EQ(h.apri(amb.store, NomeArchivio::di_anno(anno, "AB", codice)), STATO_OK);
        std::vector<std::pair<std::string, R>> v;
        for (const R& r : h.scorri()) v.push_back({h.chiave_record(), r});
        return v;
    }
    int32_t contatore(const char* chiave) {
        RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(chiave, c), STATO_OK);
        return c.valore;
    }
};

TEST_F(TransferOfOpenItems, CarriesTheOpenItemLinesAndInstalmentsOnceAndMarksTheYear) {
    const std::string prima = anno_precedente();
    const std::string piano = file("2024", "pc");
    const int32_t mc = contatore("mc"), sd = contatore("scaclird"), sf = contatore("scafornrd");
    auto righe_2023 = tutti<RecMovContabile>("2023", "mc");

    amb.messaggi.risposte = {RISPOSTA_SI};
    ASSERT_EQ(duedates::trasferisci_partite_aperte(ctx), EsitoTrasferimento::Fatto) << amb.messaggi.tutto();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Conferma l'operazione.");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_DOMANDA_NO);

    // Only the two customer lines of invoice 1, each a posting of its own, every other field as read.
    auto righe = tutti<RecMovContabile>("2024", "mc");
    ASSERT_EQ(righe.size(), 2u);
    std::vector<RecMovContabile> attese;
    for (const auto& [k, r] : righe_2023)
        if (r.codice_conto == rossi && r.numero_documento == "1") attese.push_back(r);
    ASSERT_EQ(attese.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string n = std::to_string(mc + 1 + static_cast<int32_t>(i));
        EXPECT_EQ(righe[i].first, std::string(8 - n.size(), '0') + n);
        RecMovContabile atteso = attese[i];
        atteso.numero_registrazione = n;
        EXPECT_EQ(campi(righe[i].second), campi(atteso)) << i;
    }
    EXPECT_EQ(contatore("mc"), mc + 2);
    EXPECT_EQ(file("2024", "pc"), piano);  // no running total moved

    auto sd_2023 = tutti<RecScadenzaClienteRd>("2023", "sd");
    auto sd_2024 = tutti<RecScadenzaClienteRd>("2024", "sd");
    ASSERT_EQ(sd_2024.size(), 1u);
    EXPECT_EQ(campi(sd_2024[0].second), campi(sd_2023[0].second));
    EXPECT_EQ(sd_2024[0].first, "0000000" + std::to_string(sd + 1));
    auto sf_2023 = tutti<RecScadenzaFornitore>("2023", "sf");
    auto sf_2024 = tutti<RecScadenzaFornitore>("2024", "sf");
    ASSERT_EQ(sf_2024.size(), 1u);
    EXPECT_EQ(campi(sf_2024[0].second), campi(sf_2023[0].second));
    EXPECT_EQ(contatore("scafornrd"), sf + 1);

    RecControlloAnno ct;
    File<RecControlloAnno> h;
    ASSERT_EQ(h.apri(amb.store, NomeArchivio::di_anno("2024", "AB", "ct")), STATO_OK);
    ASSERT_EQ(h.leggi_uguale("1", ct), STATO_OK);
    EXPECT_EQ(ct.trasferimento_partite, "n");
    EXPECT_EQ(anno_precedente(), prima);  // the previous year is only read

    // A second run is refused and writes nothing.
    const std::string dopo = anno_corrente();
    amb.messaggi.azzera();
    EXPECT_EQ(duedates::trasferisci_partite_aperte(ctx), EsitoTrasferimento::GiaEffettuato);
    EXPECT_EQ(amb.messaggi.tutto().find("Operazione già effettuata") != std::string::npos, true)
        << amb.messaggi.tutto();
    EXPECT_EQ(anno_corrente(), dopo);
}

TEST_F(TransferOfOpenItems, NoToTheQuestionWritesNothing) {
    const std::string prima = anno_corrente();
    amb.messaggi.risposte = {RISPOSTA_NO};
    EXPECT_EQ(duedates::trasferisci_partite_aperte(ctx), EsitoTrasferimento::Annullato);
    EXPECT_EQ(anno_corrente(), prima);
}

TEST_F(TransferOfOpenItems, WithoutThePreviousYearSaysSoAndCreatesNothing) {
    ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
    ASSERT_EQ(shell::apri_scelta(ctx, AZIENDA, "2025"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
    amb.messaggi.azzera();
    // 2024 exists; a company year whose predecessor does not: delete 2024's control file by the store.
    ASSERT_EQ(amb.store.elimina(NomeArchivio::di_anno("2024", "AB", "ct")), STATO_OK);
    EXPECT_EQ(duedates::trasferisci_partite_aperte(ctx), EsitoTrasferimento::AnnoPrecedenteAssente);
    EXPECT_EQ(amb.messaggi.tutto(), "Archivi anno precedente non presenti");
    EXPECT_EQ(file("2024", "ct"), "(assente)");
    RecControlloAnno ct;
    ASSERT_EQ(ctx.hnd_ct.leggi_uguale("1", ct), STATO_OK);
    EXPECT_EQ(ct.trasferimento_partite, "");
}

TEST_F(TransferOfOpenItems, AFailingWriteLeavesEverythingAsItWas) {
    const std::string prima = anno_corrente();
    // The supplier instalment, the last copy before the mark, is refused.
    test::esegui_sql(amb.dir.dir() + "2024AB.sqlite",
                     "CREATE TRIGGER rifiuta BEFORE INSERT ON sf BEGIN SELECT RAISE(ABORT, 'no'); END;");
    amb.messaggi.risposte = {RISPOSTA_SI, RISPOSTA_OK, RISPOSTA_OK, RISPOSTA_OK};
    EXPECT_EQ(duedates::trasferisci_partite_aperte(ctx), EsitoTrasferimento::Fallito);
    EXPECT_GT(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(anno_corrente(), prima);
}

}  // namespace
