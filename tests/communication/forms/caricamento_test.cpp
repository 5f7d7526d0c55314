// "Carica dati", "Salva" and "Apri" on the communication form, on registers written by the program's own
// manual register entry and parties registered through the chart's own procedure.
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <unistd.h>

#include "accounts/parti.h"
#include "communication/caricamento.h"
#include "core/store/file_dati.h"
#include "communication/forms/spesometro_avviato.h"
#include "support/sql.h"
#include "vat/registri_manuali.h"

namespace {

using communication::Riga;
using communication::TipoElenco;
using communication::forms::ELENCO;
using core::Valuta;
using test::leggi_tutto;

const std::string M1 = "1 - Importo non frazionato";

class Caricamento : public test::SpesometroAvviato {
protected:
    std::string gamma, bianchi, delta, omega, rossi;

    std::string parte(accounts::TipoParte tipo, const std::string& nome, const std::string& piva,
                      const std::string& cf = {}) {
        accounts::SchedaParte s;
        s.descrizione = nome;
        s.partita_iva = piva;
        s.codice_fiscale = cf;
        auto r = accounts::registra_parte(ctx, tipo, s);
        EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
        return r.codice;
    }
    void vendita(const std::string& sezione, const std::string& numero, const std::string& cliente,
                 const char* imponibile, const std::string& codice, const char* imposta, const std::string& data,
                 bool differita = false) {
        vat::RigaManuale r;
        r.registro = vat::Registro::Vendite;
        r.sezione = sezione;
        r.numero = numero;
        r.data_registrazione = data;
        r.data_documento = data;
        r.intestatario = cliente;
        r.imponibile = *Valuta::da_testo(imponibile);
        r.codice_iva = codice;
        r.imposta = *Valuta::da_testo(imposta);
        r.differita = differita;
        ASSERT_EQ(vat::registra_riga_manuale(ctx, r).esito, vat::EsitoManuale::Registrata) << amb.messaggi.tutto();
    }
    void acquisto(const std::string& protocollo, const std::string& fornitore, const std::string& documento,
                  const char* imponibile, const std::string& codice, const char* imposta, const std::string& data) {
        vat::RigaManuale r;
        r.registro = vat::Registro::Acquisti;
        r.protocollo = protocollo;
        r.documento_fornitore = documento;
        r.data_registrazione = data;
        r.data_documento = data;
        r.intestatario = fornitore;
        r.imponibile = *Valuta::da_testo(imponibile);
        r.codice_iva = codice;
        r.imposta = *Valuta::da_testo(imposta);
        ASSERT_EQ(vat::registra_riga_manuale(ctx, r).esito, vat::EsitoManuale::Registrata) << amb.messaggi.tutto();
    }

    void prepara() override {
        gamma = parte(accounts::TipoParte::Cliente, "Gamma S.p.A.", "09876543217");
        bianchi = parte(accounts::TipoParte::Cliente, "Bianchi Luca", "   ", "BNCLCU80A01F205X");
        delta = parte(accounts::TipoParte::Cliente, "Delta & C. Srl", "11122233346");
        omega = parte(accounts::TipoParte::Fornitore, "Omega Spa", "55566677781");
        rossi = parte(accounts::TipoParte::Fornitore, "ROSSI MARIO", "");
        registri();
    }
    virtual void registri() {
        vendita("1", "1", "Gamma S.p.A.", "2000,30", "20", "400,06", "10/01/2011");
        vendita("1", "1", "Gamma S.p.A.", "1000,30", "10", "100,03", "10/01/2011");
        vendita("1", "2", "Gamma S.p.A.", "2999,99", "20", "600", "12/01/2011");
        vendita("1", "3", "Bianchi Luca", "3000", "20", "600", "15/01/2011");
        vendita("1", "4", "Gamma S.p.A.", "2500", "20", "500", "20/01/2011");
        vendita("1", "4", "Gamma S.p.A.", "1000", "e15", "0", "20/01/2011");
        vendita("1", "5", "Gamma S.p.A.", "-4000", "20", "-800", "25/01/2011");
        vendita("2", "1", "Delta & C. Srl", "5000", "20", "1000", "05/02/2011", true);
        acquisto("1", "Omega Spa", "F/123", "4000", "20", "800", "20/04/2011");
        acquisto("1", "Omega Spa", "F/123", "1000", "10", "100", "20/04/2011");
        acquisto("2", "ROSSI MARIO", "77", "4000", "20", "800", "20/04/2011");
    }

    std::vector<std::string> celle(TipoElenco t, int r) {
        const auto& c = f->elenchi()[t].riga(r).celle;
        return {c.begin(), c.end() - 1};
    }
    std::vector<std::string> colonna(TipoElenco t, int k) {
        std::vector<std::string> v;
        for (const Riga& r : f->elenchi()[t].righe()) v.push_back(r.celle[k]);
        return v;
    }
    void escludi_e15() { f->Combo1A[0]->setCurrentIndex(f->Combo1A[0]->findText("E15")); }
};

TEST_F(Caricamento, SalesAreSummedPerDocumentAndFilteredByThresholdCodeAndParty) {
    escludi_e15();
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    const auto& e = f->elenchi()[TipoElenco::ResidentiVendite];
    ASSERT_EQ(e.numero_righe(), 2);
    EXPECT_EQ(celle(TipoElenco::ResidentiVendite, 0),
              (std::vector<std::string>{"Gamma S.p.A.", "09876543217", "10/01/2011", "1", "3000", "500", M1, " 1", ""}));
    EXPECT_EQ(e.riga(0).chiave, gamma);
    EXPECT_EQ(celle(TipoElenco::ResidentiVendite, 1),
              (std::vector<std::string>{"Delta && C. Srl", "11122233346", "05/02/2011", "1", "5000", "1000", M1, " 2",
                                        ""}));
    EXPECT_EQ(e.riga(1).chiave, delta);

    // Box ticked: every document of at least 1, the credit note never.
    f->Check1->setChecked(true);
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_SOSTITUIRE_CARICATI);
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 3), (std::vector<std::string>{"1", "2", "4", "1"}));
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 4), (std::vector<std::string>{"3000", "2999", "2500", "5000"}));
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 5), (std::vector<std::string>{"500", "600", "500", "1000"}));

    // No exclusion: document 4 has both its lines.
    f->Check1->setChecked(false);
    f->Combo1A[0]->setCurrentIndex(-1);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 3), (std::vector<std::string>{"1", "4", "1"}));
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 4), (std::vector<std::string>{"3000", "3500", "5000"}));

    // Answered No: every row stays.
    f->Check1->setChecked(true);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 3);
    EXPECT_TRUE(f->Command2->isEnabled());
}

TEST_F(Caricamento, PurchasesAndSalesWithoutVatNumber) {
    escludi_e15();
    QTest::mouseClick(f->command10, Qt::LeftButton);
    ASSERT_EQ(f->elenchi()[TipoElenco::ResidentiAcquisti].numero_righe(), 1);
    EXPECT_EQ(celle(TipoElenco::ResidentiAcquisti, 0),
              (std::vector<std::string>{"Omega Spa", "55566677781", "20/04/2011", "5000", "900", M1, "1", "F/123", " 1",
                                        ""}));
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiAcquisti].riga(0).chiave, omega);

    QTest::mouseClick(f->XPButton204, Qt::LeftButton);
    ASSERT_EQ(f->elenchi()[TipoElenco::SenzaPartitaIva].numero_righe(), 1);
    EXPECT_EQ(celle(TipoElenco::SenzaPartitaIva, 0),
              (std::vector<std::string>{"Bianchi Luca", "BNCLCU80A01F205X", "15/01/2011", "3600", M1, "3", " 1", ""}));
    EXPECT_EQ(f->elenchi()[TipoElenco::SenzaPartitaIva].riga(0).chiave, bianchi);
}

TEST_F(Caricamento, AFailingRegisterIsReportedAndTheRowsStay) {
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 3);
    // The register fails from its third line on: the scan stops halfway.
    test::guasta_letture(amb.store.percorso_database(core::Ambito::Anno, "AB", "2011"), "iv", " 3");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_GE(amb.messaggi.chiamate.size(), 2u);
    EXPECT_NE(amb.messaggi.tutto().find("iva vendite"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 3);
    EXPECT_TRUE(f->Command2->isEnabled());
    test::ripara_letture(amb.store.percorso_database(core::Ambito::Anno, "AB", "2011"), "iv");
}

TEST_F(Caricamento, SaveAndOpenGiveBackTheSameFile) {
    contribuente_t();
    f->TabPro1->setCurrentIndex(ELENCO::SchedaParametri);
    escludi_e15();
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    QTest::mouseClick(f->command10, Qt::LeftButton);
    QTest::mouseClick(f->XPButton204, Qt::LeftButton);
    amb.messaggi.azzera();
    QTest::mouseClick(f->command52, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_OPERAZIONE_EFFETTUATA);
    const std::string spg = leggi_tutto(amb.dir.dir() + "SPG2011AB.dat");
    std::string atteso = "True\r\nFalse\r\n01234567897\r\n01234567897\r\nAlfa & Beta S.r.l.\r\nMilano\r\nmi\r\n\r\n\r\n"
                         "__/__/____\r\n\r\n\r\n0\r\n\r\n\r\n\r\n-1\r\n 3\r\n";
    for (int i = 0; i < 11; ++i) atteso += "-1\r\n";
    EXPECT_EQ(spg, atteso);
    const std::string sp1 = leggi_tutto(amb.dir.dir() + "SP12011AB.dat");
    EXPECT_EQ(std::count(sp1.begin(), sp1.end(), '\n'), 22);
    EXPECT_EQ(sp1.substr(0, gamma.size() + 2 + 14), gamma + "\r\nGamma S.p.A.\r\n");
    genera();
    const std::string file = leggi_tutto(file_t());
    ASSERT_EQ(file.size(), 6u * 1800);

    // A second form, opened afresh: "Apri" puts everything back.
    w->area()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = apri_elenco();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 0);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command51, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_CONFERMA_APRI);
    EXPECT_EQ(f->Combo1A[0]->currentText(), "E15");
    EXPECT_EQ(f->text3->text(), "Alfa & Beta S.r.l.");
    EXPECT_TRUE(!f->Label5->isHidden());
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].riga(1).celle[0], "Delta && C. Srl");
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].riga(1).chiave, delta);
    std::remove(file_t().c_str());
    amb.messaggi.azzera();
    genera();
    EXPECT_EQ(leggi_tutto(file_t()), file);

    // Saving again asks first; No changes nothing.
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    f->text3->setText("Altro");
    QTest::mouseClick(f->command52, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_SOVRASCRIVERE);
    EXPECT_EQ(leggi_tutto(amb.dir.dir() + "SPG2011AB.dat"), spg);
}

TEST_F(Caricamento, DamagedOrMissingFilesChangeNothing) {
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command51, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_NESSUN_SALVATAGGIO);

    QTest::mouseClick(f->Command2, Qt::LeftButton);
    contribuente_t();
    amb.messaggi.azzera();
    QTest::mouseClick(f->command52, Qt::LeftButton);
    const std::string sp1 = amb.dir.dir() + "SP12011AB.dat";
    const std::string spg = amb.dir.dir() + "SPG2011AB.dat";
    const std::string righe_sp1 = leggi_tutto(sp1);
    const std::string righe_spg = leggi_tutto(spg);
    f->text3->setText("Cambiato");

    struct Caso {
        std::string file;
        std::string contenuto;
        std::string messaggio;
    };
    const std::vector<Caso> casi{
        {sp1, righe_sp1 + "x\r\n", "I dati salvati sono danneggiati (SP12011AB.dat)"},
        {spg, righe_spg + "x\r\n", "I dati salvati sono danneggiati (SPG2011AB.dat)"},
        {spg, righe_spg.substr(0, righe_spg.size() - 4) + "a\r\n", "I dati salvati sono danneggiati (SPG2011AB.dat)"},
    };
    for (const auto& c : casi) {
        std::ofstream(c.file, std::ios::binary | std::ios::trunc) << c.contenuto;
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        QTest::mouseClick(f->command51, Qt::LeftButton);
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt, c.messaggio);
        EXPECT_EQ(f->text3->text(), "Cambiato");
        EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 3);
        std::ofstream(sp1, std::ios::binary | std::ios::trunc) << righe_sp1;
        std::ofstream(spg, std::ios::binary | std::ios::trunc) << righe_spg;
    }
    // A missing list file empties its list and is named.
    std::remove((amb.dir.dir() + "SP22011AB.dat").c_str());
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command51, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find("SP22011AB.dat"), std::string::npos);
    EXPECT_EQ(f->text3->text(), "Alfa & Beta S.r.l.");

    // A data directory the program may not write into: the old set stays whole.
    if (::geteuid() != 0) {
        f->text3->setText("Cambiato");
        std::filesystem::permissions(amb.dir.dir(), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        QTest::mouseClick(f->command52, Qt::LeftButton);
        std::filesystem::permissions(amb.dir.dir(), std::filesystem::perms::owner_all);
        EXPECT_EQ(amb.messaggi.chiamate.back().titolo, "Errore");
        EXPECT_EQ(leggi_tutto(spg), righe_spg);
    }
}

TEST(CaricamentoRighe, ListFilesHoldWholeRows) {
    std::vector<std::string> righe(33, "x");
    auto r = communication::elenco_da_righe(TipoElenco::ResidentiVendite, righe);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 3u);
    righe.push_back("y");
    EXPECT_FALSE(communication::elenco_da_righe(TipoElenco::ResidentiVendite, righe));
    EXPECT_EQ(communication::euro_interi(Valuta::da_testo("2999,99").value()), "2999");
    EXPECT_EQ(communication::euro_interi(Valuta::da_testo("-0,5").value()), "-1");
    EXPECT_EQ(communication::euro_interi(Valuta::da_testo("-3").value()), "-3");
    EXPECT_EQ(communication::soglia("2010", false), 25000);
    EXPECT_EQ(communication::soglia("2011", false), 3000);
    EXPECT_EQ(communication::soglia("2010", true), 1);
}

// Only two invoices numbered 1 in two sections: never summed as one.
class SezioniDiverse : public Caricamento {
protected:
    void registri() override {
        vendita("1", "1", "Gamma S.p.A.", "1000", "20", "200", "10/01/2011");
        vendita("2", "1", "Delta & C. Srl", "2500", "20", "500", "05/02/2011");
    }
};

TEST_F(SezioniDiverse, ASectionChangeEndsADocument) {
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 0);
    f->Check1->setChecked(true);
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 2);
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 4), (std::vector<std::string>{"1000", "2500"}));
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 7), (std::vector<std::string>{" 1", " 2"}));
}

}  // namespace
