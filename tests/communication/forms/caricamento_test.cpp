// "Carica dati", "Salva" and "Apri" on the communication form, on registers written by the program's own
// manual register entry and parties registered through the chart's own procedure.
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <unistd.h>

#include "accounts/parti.h"
#include "communication/caricamento.h"
#include "core/store/file_dati.h"
#include "communication/forms/registri_spesometro.h"
#include "support/sql.h"
#include "vat/registri_manuali.h"

namespace {

using communication::Riga;
using communication::TipoElenco;
using communication::forms::ELENCO;
using core::Valuta;
using test::leggi_tutto;

using test::M1;

using Caricamento = test::RegistriSpesometro;

// Document 4 shows the exclusion at work: without its E15 line it sums to 2500 and stays under the
// 3000 threshold, with it to 3500. Document 2, at exactly 3000, is left out until the box is
// ticked, so a sum has to exceed the yearly threshold.
TEST_F(Caricamento, SalesAreSummedPerDocumentAndFilteredByThresholdCodeAndParty) {
    escludi_e15();
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    const auto& e = f->elenchi()[TipoElenco::ResidentiVendite];
    ASSERT_EQ(e.numero_righe(), 2);
    EXPECT_EQ(celle(TipoElenco::ResidentiVendite, 0),
              (std::vector<std::string>{"Gamma S.p.A.", "09876543217", "10/01/2011", "1", "3001", "500", M1, " 1", ""}));
    // The party's key is kept beside the cells, not among them, so it has to be checked
    // separately.
    EXPECT_EQ(e.riga(0).chiave, gamma);
    EXPECT_EQ(celle(TipoElenco::ResidentiVendite, 1),
              (std::vector<std::string>{"Delta && C. Srl", "11122233346", "05/02/2011", "1", "5000", "1000", M1, " 2",
                                        ""}));
    EXPECT_EQ(e.riga(1).chiave, delta);

    // Box ticked: every document of at least 1, the credit note never.
    f->Check1->setChecked(true);
    // The list already has rows, so loading asks before replacing them. The answer must be queued
    // before the click, because the question comes up while the click is being handled.
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_SOSTITUIRE_CARICATI);
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 3), (std::vector<std::string>{"1", "2", "4", "1"}));
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 4), (std::vector<std::string>{"3001", "3000", "2500", "5000"}));
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 5), (std::vector<std::string>{"500", "600", "500", "1000"}));

    // No exclusion: document 4 has both its lines.
    f->Check1->setChecked(false);
    // Index -1 leaves the combo with no choice, which lifts the exclusion.
    f->Combo1A[0]->setCurrentIndex(-1);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 3), (std::vector<std::string>{"1", "4", "1"}));
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 4), (std::vector<std::string>{"3001", "3500", "5000"}));

    // Answered No: every row stays.
    f->Check1->setChecked(true);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // With the box ticked a reload would have listed four documents, so three rows prove that the
    // old ones were kept.
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 3);
    EXPECT_TRUE(f->Command2->isEnabled());
}

// Each kind of list has its own button, and the exclusion set once on the form stays in force for
// both loads.
TEST_F(Caricamento, PurchasesAndSalesWithoutVatNumber) {
    escludi_e15();
    QTest::mouseClick(f->command10, Qt::LeftButton);
    ASSERT_EQ(f->elenchi()[TipoElenco::ResidentiAcquisti].numero_righe(), 1);
    // A purchase has one cell more than a sale: the supplier's own invoice number, "F/123",
    // follows the register's number "1".
    EXPECT_EQ(celle(TipoElenco::ResidentiAcquisti, 0),
              (std::vector<std::string>{"Omega Spa", "55566677781", "20/04/2011", "5000", "900", M1, "1", "F/123", " 1",
                                        ""}));
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiAcquisti].riga(0).chiave, omega);

    QTest::mouseClick(f->XPButton204, Qt::LeftButton);
    ASSERT_EQ(f->elenchi()[TipoElenco::SenzaPartitaIva].numero_righe(), 1);
    // This list has no tax column: its single amount is the taxable sum plus the tax.
    EXPECT_EQ(celle(TipoElenco::SenzaPartitaIva, 0),
              (std::vector<std::string>{"Bianchi Luca", "BNCLCU80A01F205X", "15/01/2011", "3600", M1, "3", " 1", ""}));
    EXPECT_EQ(f->elenchi()[TipoElenco::SenzaPartitaIva].riga(0).chiave, bianchi);
}

// Rows read before the fault must not reach the form. A half-read register would otherwise look
// like a complete list with fewer documents.
TEST_F(Caricamento, AFailingRegisterIsReportedAndTheRowsStay) {
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 3);
    // The register fails from its third line on: the scan stops halfway.
    test::guasta_letture(amb.store.percorso_database(core::Ambito::Anno, "AB", "2011"), "iv", " 3");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // At least two messages are due: the question about replacing the rows, then the report of the
    // failed read.
    EXPECT_GE(amb.messaggi.chiamate.size(), 2u);
    EXPECT_NE(amb.messaggi.tutto().find("iva vendite"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 3);
    // The button has to come back after a failed load as well, or the user could not try again.
    EXPECT_TRUE(f->Command2->isEnabled());
    test::ripara_letture(amb.store.percorso_database(core::Ambito::Anno, "AB", "2011"), "iv");
}

// The round trip is judged by its final product: the yearly file generated after "Apri" must
// equal, byte for byte, the one generated before the form was closed.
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
    // The names of the working files are made of a prefix, the year and the company code: "SPG",
    // "2011" and "AB".
    const std::string spg = leggi_tutto(amb.dir.dir() + "SPG2011AB.dat");
    // The taxpayer file has one value per line, and empty values keep their line, since a value is
    // known only by its position. Combo choices are saved as indexes: " 3" is the E15 exclusion,
    // with a blank in the place of the sign, and -1 means no choice.
    std::string atteso = "True\r\nFalse\r\n01234567897\r\n01234567897\r\nAlfa & Beta S.r.l.\r\nMilano\r\nmi\r\n\r\n\r\n"
                         "__/__/____\r\n\r\n\r\n0\r\n\r\n\r\n\r\n-1\r\n 3\r\n";
    // Eleven more unset choices bring the file to 29 lines.
    for (int i = 0; i < 11; ++i) atteso += "-1\r\n";
    EXPECT_EQ(spg, atteso);
    const std::string sp1 = leggi_tutto(amb.dir.dir() + "SP12011AB.dat");
    // Two rows of eleven lines each.
    EXPECT_EQ(std::count(sp1.begin(), sp1.end(), '\n'), 22);
    // A row starts with the party's key, followed by its first cell. The 14 counts the twelve
    // letters of the name and its line end.
    EXPECT_EQ(sp1.substr(0, gamma.size() + 2 + 14), gamma + "\r\nGamma S.p.A.\r\n");
    genera();
    const std::string file = leggi_tutto(file_t());
    // Header, one customer without VAT number, two sales, one purchase and trailer: six records.
    ASSERT_EQ(file.size(), 6u * 1800);

    // A second form, opened afresh: "Apri" puts everything back.
    w->area()->closeAllSubWindows();
    // Qt puts off the deletion of a closed window until the event loop runs. Sending the pending
    // deletions now makes sure the old form is gone before the new one opens, and f must not be
    // used until it is assigned again.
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
    // isHidden reports the label's own state, whereas isVisible would also be false if a parent of
    // the label were not on show.
    EXPECT_TRUE(!f->Label5->isHidden());
    // The ampersand is doubled in the cell while the register has a single one, and the doubled
    // form must survive saving and opening.
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].riga(1).celle[0], "Delta && C. Srl");
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].riga(1).chiave, delta);
    // The earlier yearly file is removed so that the comparison below can only be met by a file
    // generated from the reopened data.
    std::remove(file_t().c_str());
    amb.messaggi.azzera();
    genera();
    EXPECT_EQ(leggi_tutto(file_t()), file);

    // Saving again asks first; No changes nothing.
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    // A changed name makes an unwanted save show up as different bytes in the file.
    f->text3->setText("Altro");
    QTest::mouseClick(f->command52, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_SOVRASCRIVERE);
    EXPECT_EQ(leggi_tutto(amb.dir.dir() + "SPG2011AB.dat"), spg);
}

// The whole set is read and checked before the form is touched. Damage in one file therefore
// leaves both the fields and the lists as they were, while a missing list file is reported and the
// rest is still opened.
TEST_F(Caricamento, DamagedOrMissingFilesChangeNothing) {
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command51, Qt::LeftButton);
    // With nothing saved, this is the only message: the user is not asked to confirm an opening
    // that cannot happen.
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_NESSUN_SALVATAGGIO);

    QTest::mouseClick(f->Command2, Qt::LeftButton);
    contribuente_t();
    amb.messaggi.azzera();
    QTest::mouseClick(f->command52, Qt::LeftButton);
    const std::string sp1 = amb.dir.dir() + "SP12011AB.dat";
    const std::string spg = amb.dir.dir() + "SPG2011AB.dat";
    const std::string righe_sp1 = leggi_tutto(sp1);
    const std::string righe_spg = leggi_tutto(spg);
    // Marks the form with a name that is not in the saved set, so a refused "Apri" can be told
    // from one that went through.
    f->text3->setText("Cambiato");

    struct Caso {
        std::string file;
        std::string contenuto;
        std::string messaggio;
    };
    // The extra line in the list file makes 34 lines, which are not whole rows of eleven. In the
    // taxpayer file, one case adds a thirtieth line and the other keeps the count but turns the
    // last index, -1, into a letter.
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
        // The confirmation comes first, so the refusal is the last message.
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt, c.messaggio);
        EXPECT_EQ(f->text3->text(), "Cambiato");
        EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 3);
        // Both files are put back, so that the next case has just its own damage.
        std::ofstream(sp1, std::ios::binary | std::ios::trunc) << righe_sp1;
        std::ofstream(spg, std::ios::binary | std::ios::trunc) << righe_spg;
    }
    // A missing list file empties its list and is named.
    std::remove((amb.dir.dir() + "SP22011AB.dat").c_str());
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command51, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find("SP22011AB.dat"), std::string::npos);
    // The saved name replaces "Cambiato", which shows that the other files were opened in spite of
    // the missing one.
    EXPECT_EQ(f->text3->text(), "Alfa & Beta S.r.l.");

    // A data directory the program may not write into: the old set stays whole.
    if (::geteuid() != 0) {
        // This part is skipped for root, whom directory permissions do not stop from writing.
        f->text3->setText("Cambiato");
        // Without write permission no file can be created or renamed in the directory, yet those
        // already there can still be read.
        std::filesystem::permissions(amb.dir.dir(), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        QTest::mouseClick(f->command52, Qt::LeftButton);
        // Access is given back before the checks, since they and the removal of the directory need
        // it.
        std::filesystem::permissions(amb.dir.dir(), std::filesystem::perms::owner_all);
        EXPECT_EQ(amb.messaggi.chiamate.back().titolo, "Errore");
        EXPECT_EQ(leggi_tutto(spg), righe_spg);
    }
}

// A disk that fills while the set is written: the file and the reason under "Errore", the old set whole, no
// temporary file left.
TEST_F(Caricamento, ASaveFailingPartWayKeepsTheOldSet) {
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    contribuente_t();
    QTest::mouseClick(f->command52, Qt::LeftButton);
    const std::string spg = leggi_tutto(amb.dir.dir() + "SPG2011AB.dat");
    const std::string sp1 = leggi_tutto(amb.dir.dir() + "SP12011AB.dat");
    // Room for the taxpayer's file, not for the first list's.
    const std::size_t limite = spg.size() + 40;
    // If the list file fitted within the limit, the save would succeed and the test would prove
    // nothing.
    ASSERT_GT(sp1.size(), limite);
    f->text3->setText("Cambiato");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    {
        // The limit is tied to this block, so it covers the save and not the reads and checks that
        // follow.
        test::LimiteFile l(limite);
        QTest::mouseClick(f->command52, Qt::LeftButton);
    }
    EXPECT_EQ(amb.messaggi.chiamate.back().titolo, "Errore");
    // The taxpayer file fits, so the first list is where writing stops. EFBIG is the system's
    // error for a file that grows past its size limit.
    EXPECT_EQ(amb.messaggi.chiamate.back().prompt, std::string("SP12011AB.dat: ") + std::strerror(EFBIG));
    EXPECT_EQ(amb.messaggi.beeps, 1);
    // The new taxpayer file could be written in full, yet the old one is still in place: no file
    // of the set is replaced until all of them have been written.
    EXPECT_EQ(leggi_tutto(amb.dir.dir() + "SPG2011AB.dat"), spg);
    EXPECT_EQ(leggi_tutto(amb.dir.dir() + "SP12011AB.dat"), sp1);
    for (const auto& voce : std::filesystem::directory_iterator(amb.dir.dir()))
        EXPECT_EQ(voce.path().string().find(".tmp"), std::string::npos) << voce.path();
}

// Working files edited by hand: cells of every length with a letter of the code page at every place, rows far
// larger than any write buffer, empty cells. "Apri" then "Salva" write back the very same bytes, and "Apri" of
// what was saved gives the same lists.
TEST_F(Caricamento, OpenThenSaveWritesBackTheSameBytes) {
    contribuente_t();
    // This first save creates the taxpayer file, which "Apri" needs beside the list files written
    // by hand below.
    QTest::mouseClick(f->command52, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.tutto(), communication::MSG_OPERAZIONE_EFFETTUATA);
    std::vector<std::pair<std::string, std::string>> file;
    for (TipoElenco t : communication::TUTTI_GLI_ELENCHI) {
        // A row takes one line per column and one more, plus a line for the party's key in the
        // lists that have it. For resident sales that makes eleven.
        const std::size_t per_riga = communication::colonne(t).size() + (communication::ha_chiave(t) ? 2 : 1);
        std::string dati;
        for (std::size_t r = 0; r < 2000; ++r)
            for (std::size_t k = 0; k < per_riga; ++k) {
                // Lengths run through 0 to 40 as the rows go on, with k added, and each position
                // in the row has its own letter. The first cell of row 1 is seven letters "a".
                std::string cella(r * 7 % 41 + k, static_cast<char>('a' + k));
                // Every third row gets one byte above 127, at a place that moves with the row. In
                // row 1 it is 0xf9 at index 5, hence the key "aaaaaùa" expected below. 0x81 is
                // undefined in the code page and must come back unchanged.
                if (r % 3 == 1 && !cella.empty()) cella[r * 5 % cella.size()] = "\xe0\xf9\x80\x81"[r % 4];
                // Rows 700, 701 and so on each have one cell of at least 300000 characters, one
                // position further along each time, so every column gets a turn.
                if (r == 700 + k) cella.assign(300000 + k, 'z');
                if (r % 11 == 0 && k == 1) cella.clear();
                dati += cella + "\r\n";
            }
        file.emplace_back(amb.dir.dir() + communication::prefisso_elenco(t) + "2011AB.dat", dati);
    }
    for (const auto& [percorso, dati] : file) std::ofstream(percorso, std::ios::binary | std::ios::trunc) << dati;

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command51, Qt::LeftButton);
    // The confirmation alone, with no warning: every file was found and accepted.
    ASSERT_EQ(amb.messaggi.tutto(), communication::MSG_CONFERMA_APRI);
    // A copy, because the second "Apri" replaces the lists held by the form.
    const communication::Elenchi aperti = f->elenchi();
    EXPECT_EQ(aperti[TipoElenco::NonResidenti].numero_righe(), 2000);
    EXPECT_EQ(aperti[TipoElenco::ResidentiVendite].riga(1).chiave, "aaaaa\u00f9a");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command52, Qt::LeftButton);
    // The set already exists, so saving asks before overwriting it and then reports success.
    EXPECT_EQ(amb.messaggi.tutto(), std::string(communication::MSG_SOVRASCRIVERE) + "\n" +
                                        communication::MSG_OPERAZIONE_EFFETTUATA);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both contents on a mismatch, and
    // these files hold megabytes.
    for (const auto& [percorso, dati] : file) EXPECT_TRUE(leggi_tutto(percorso) == dati) << percorso;

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command51, Qt::LeftButton);
    for (TipoElenco t : communication::TUTTI_GLI_ELENCHI) {
        ASSERT_EQ(f->elenchi()[t].numero_righe(), 2000);
        for (int r = 0; r < 2000; ++r) {
            // ASSERT stops at the first row that differs, where EXPECT could report thousands.
            ASSERT_EQ(f->elenchi()[t].riga(r).celle, aperti[t].riga(r).celle) << r;
            ASSERT_EQ(f->elenchi()[t].riga(r).chiave, aperti[t].riga(r).chiave) << r;
        }
    }
}

// A resident sales row takes eleven lines: 33 lines give three rows, and a 34th leaves a row
// incomplete, so the whole list is refused.
TEST(CaricamentoRighe, ListFilesHoldWholeRows) {
    std::vector<std::string> righe(33, "x");
    auto r = communication::elenco_da_righe(TipoElenco::ResidentiVendite, righe);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 3u);
    righe.push_back("y");
    EXPECT_FALSE(communication::elenco_da_righe(TipoElenco::ResidentiVendite, righe));
    EXPECT_EQ(communication::euro_interi(Valuta::da_testo("2999,99").value()), "3000");
    // An amount that rounds to zero loses its sign and is never written as "-0".
    EXPECT_EQ(communication::euro_interi(Valuta::da_testo("-0,49").value()), "0");
    EXPECT_EQ(communication::euro_interi(Valuta::da_testo("-3").value()), "-3");
    // The threshold depends on the year, but with the box ticked it drops to 1, even in 2010.
    EXPECT_EQ(communication::soglia("2010", false), 25000);
    EXPECT_EQ(communication::soglia("2011", false), 3000);
    EXPECT_EQ(communication::soglia("2010", true), 1);
}

// A working file edited by hand to hold values longer than their fields: "Apri" names the field and the form keeps
// what it showed, so no yearly file carries a value nobody typed.
TEST_F(Caricamento, OpenRefusesASavedValueLongerThanItsField) {
    contribuente_t();
    // These values fill their fields exactly, with 16, 5 and 10 characters, so the last part of
    // the test can show that the length check does not refuse a full field.
    f->text7->setText("RSSMRA80A01F205X");
    f->text8->setText("12345");
    f->combo2->setCurrentIndex(0);
    f->Text9->imposta_testo("01/02/2012");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    genera();
    ASSERT_EQ(amb.messaggi.tutto(), communication::MSG_GENERAZIONE_OK);
    // Kept to prove at the end that the refused openings did not lead to a different yearly file.
    const std::string generato = leggi_tutto(file_t());
    QTest::mouseClick(f->command52, Qt::LeftButton);
    const std::string percorso_spg = amb.dir.dir() + "SPG2011AB.dat";
    const std::string spg = leggi_tutto(percorso_spg);

    // The user comes back to the work in a form opened afresh and types a name before "Apri".
    w->area()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = apri_elenco();
    ASSERT_NE(f, nullptr);
    f->text3->setText("Mostrato");
    struct Caso {
        std::size_t riga;  // of the taxpayer file, from 0
        std::string valore;
        std::string campo;
    };
    // Each value is one character over its field: 6 for 5, 3 for 2, 17 for 16 and 11 for 10.
    const std::vector<Caso> casi{
        {14, "123456", "Numero di iscrizione all'albo del C.A.F.:"},
        {6, "MIL", "Provincia della sede legale:"},
        {2, "01234567897012345", "Codice fiscale:"},
        {15, "01/02/20120", "Data dell'impegno:"},
    };
    for (const Caso& c : casi) {
        std::vector<std::string> righe;
        // Splits the file at its line ends. The loop relies on the last line having one too, as in
        // every saved taxpayer file.
        for (std::size_t inizio = 0; inizio < spg.size();) {
            const std::size_t fine = spg.find("\r\n", inizio);
            righe.push_back(spg.substr(inizio, fine - inizio));
            inizio = fine + 2;
        }
        // The line numbers in the cases hold for this layout alone, so a change in the number of
        // lines must stop the test here.
        ASSERT_EQ(righe.size(), 29u);
        // The lines are split afresh from the saved text for each case, so just one value is too
        // long at a time.
        righe[c.riga] = c.valore;
        std::string modificato;
        for (const std::string& r : righe) modificato += r + "\r\n";
        std::ofstream(percorso_spg, std::ios::binary | std::ios::trunc) << modificato;

        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        QTest::mouseClick(f->command51, Qt::LeftButton);
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt, "Dati salvati: valore troppo lungo (" + c.campo + ")");
        EXPECT_EQ(amb.messaggi.chiamate.back().stile, core::MSG_ATTENZIONE);
        EXPECT_EQ(f->text3->text(), "Mostrato");
        EXPECT_EQ(f->Text1->text(), "");
        EXPECT_EQ(f->text8->text(), "");
        EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 0);
    }
    amb.messaggi.azzera();
    genera();
    // The form opened afresh has no tax code, so generation is refused and the earlier yearly file
    // is left alone.
    EXPECT_EQ(amb.messaggi.tutto(), "Non è stato inserito il codice fiscale");
    EXPECT_EQ(leggi_tutto(file_t()), generato);

    // Values that fill their fields exactly come back whole.
    std::ofstream(percorso_spg, std::ios::binary | std::ios::trunc) << spg;
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command51, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_CONFERMA_APRI);
    EXPECT_EQ(f->text8->text(), "12345");
    EXPECT_EQ(f->text7->text(), "RSSMRA80A01F205X");
    EXPECT_EQ(f->Text9->testo(), "01/02/2012");
    EXPECT_EQ(f->text3->text(), "Alfa & Beta S.r.l.");
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 3);
}

// Documents whose sums fall either side of half a euro: the lists and the file take them to whole euros, half
// away from zero.
class CentesimiArrotondati : public Caricamento {
protected:
    // Replaces the register entries of the base fixture. The two lines with section 1 and number 1
    // make one document. For number 4, tax and taxable amount are added before rounding: 1200,54
    // gives 1201, whereas rounding each part first would give 1000 + 200 = 1200.
    void registri() override {
        vendita("1", "1", "Gamma S.p.A.", "960", "20", "192", d("10/01"));
        vendita("1", "1", "Gamma S.p.A.", "185,50", "10", "18,55", d("10/01"));  // 1.145,50 and 210,55
        vendita("1", "2", "Delta & C. Srl", "2999,49", "20", "599,90", d("12/01"));
        vendita("1", "3", "Gamma S.p.A.", "2999,50", "20", "599,90", d("15/01"));
        vendita("1", "4", "Bianchi Luca", "1000,45", "20", "200,09", d("20/01"));  // 1.200,54 in all
        acquisto("1", "Omega Spa", "F/9", "4000,50", "20", "800,10", d("20/04"));
    }
};

TEST_F(CentesimiArrotondati, ListsAndFileCarryTheRegistersSumsInWholeEuros) {
    contribuente_t();
    // With every box ticked the threshold is 1, so documents below 3000 are listed as well.
    for (QCheckBox* tutte : {f->Check1, f->check2, f->Check3}) tutte->setChecked(true);
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    QTest::mouseClick(f->command10, Qt::LeftButton);
    QTest::mouseClick(f->XPButton204, Qt::LeftButton);
    EXPECT_EQ(celle(TipoElenco::ResidentiVendite, 0),
              (std::vector<std::string>{"Gamma S.p.A.", "09876543217", "10/01/2011", "1", "1146", "211", M1, " 1", ""}));
    // The cents decide on either side of the half: 2999,49 goes down to 2999 and 2999,50 up to
    // 3000.
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 4), (std::vector<std::string>{"1146", "2999", "3000"}));
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 5), (std::vector<std::string>{"211", "600", "600"}));
    EXPECT_EQ(colonna(TipoElenco::ResidentiAcquisti, 3), (std::vector<std::string>{"4001"}));
    EXPECT_EQ(colonna(TipoElenco::SenzaPartitaIva, 3), (std::vector<std::string>{"1201"}));
    amb.messaggi.azzera();
    genera();
    ASSERT_EQ(amb.messaggi.tutto(), communication::MSG_GENERAZIONE_OK);

    // The amounts of the file's records summed by kind: header, one without VAT number, three sales, one
    // purchase, trailer.
    const std::string file = leggi_tutto(file_t());
    ASSERT_EQ(file.size(), 7u * 1800);
    long long senza_partita_iva = 0, vendite = 0, iva_vendite = 0, acquisti = 0, iva_acquisti = 0;
    // Starts at 1 and stops one short of the end, to leave out the header and the trailer.
    for (std::size_t r = 1; r + 1 < file.size() / 1800; ++r) {
        const std::string rec = file.substr(r * 1800, 1800);
        // The first character of a record is its type. Type 1, for customers without VAT number,
        // has its nine-digit amount at offset 26.
        if (rec[0] == '1') senza_partita_iva += std::stoll(rec.substr(26, 9));
        // Sales and purchases share type 2 and are told apart at offset 54, where "1" is a sale.
        // The taxable amount is at offset 36 and the tax at 45, nine digits each.
        if (rec[0] != '2') continue;
        (rec[54] == '1' ? vendite : acquisti) += std::stoll(rec.substr(36, 9));
        (rec[54] == '1' ? iva_vendite : iva_acquisti) += std::stoll(rec.substr(45, 9));
    }
    EXPECT_EQ(senza_partita_iva, 1201);       // 1.200,54
    EXPECT_EQ(vendite, 1146 + 2999 + 3000);   // 1.145,50, 2.999,49, 2.999,50
    EXPECT_EQ(iva_vendite, 211 + 600 + 600);  // 210,55, 599,90, 599,90
    EXPECT_EQ(acquisti, 4001);                // 4.000,50
    EXPECT_EQ(iva_acquisti, 800);             // 800,10
}

// Only two invoices numbered 1 in two sections: never summed as one.
class SezioniDiverse : public Caricamento {
protected:
    // The amounts are chosen so that a wrong merge would show: 1000 + 2500 makes 3500, above the
    // 3000 threshold, while each invoice alone stays below it.
    void registri() override {
        vendita("1", "1", "Gamma S.p.A.", "1000", "20", "200", "10/01/2011");
        vendita("2", "1", "Delta & C. Srl", "2500", "20", "500", "05/02/2011");
    }
};

TEST_F(SezioniDiverse, ASectionChangeEndsADocument) {
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 0);
    f->Check1->setChecked(true);
    // The list is still empty, so there is nothing to replace and no answer has to be queued.
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 2);
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 4), (std::vector<std::string>{"1000", "2500"}));
    // The section is stored with a blank before the digit.
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 7), (std::vector<std::string>{" 1", " 2"}));
}

}  // namespace

namespace {

// The same registers in 2010, when the threshold was 25000.
class Anno2010 : public Caricamento {
protected:
    // The base fixture takes its working year from here, so the same entries are loaded against
    // the threshold of 2010.
    std::string anno() const override { return "2010"; }
};

TEST_F(Anno2010, TheThresholdOf2010IsHigher) {
    escludi_e15();
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // The largest document, 5000, would be listed in 2011 but is far below 25000.
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 0);
    f->Check1->setChecked(true);
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // With the box ticked the year no longer matters, and the same four documents as in 2011 are
    // listed.
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 4);
}

// A line whose customer code the chart does not hold, right after a listed document.
class ClienteIgnoto : public Caricamento {
protected:
    // Adds one line to the usual registers. The record is filled by hand and inserted directly,
    // since it needs a customer code that belongs to no registered party.
    void registri() override {
        Caricamento::registri();
        core::RecIvaVendite r;
        r.mese = "03";
        r.numero_fattura = "00006";
        r.data_fattura = "10/03/2011";
        r.codice_cliente = "09999";
        // Well above the threshold, so the unknown customer is the only thing that can keep this
        // document out.
        r.imponibile = 5000;
        r.codice_iva = "20";
        r.imposta = 1000;
        r.registro = "1";
        // The key joins the section "1" and the five-digit number "00006", so it must change if
        // either of them does.
        r.chiave_registro_numero = "100006";
        r.data_registrazione = "10/03/2011";
        core::File<core::RecIvaVendite> h;
        ASSERT_EQ(core::apri_iva_vendite(ctx, h), core::STATO_OK);
        int32_t n = 0;
        ASSERT_EQ(core::inserisci_iva_vendite(ctx, ctx.hnd_pr, h, r, n), core::STATO_OK);
    }
};

TEST_F(ClienteIgnoto, AnUnknownCounterpartyDropsItsDocumentOnly) {
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // The same three documents as without the extra line. Document 4 comes just before it and
    // keeps its full 3500, so dropping the unknown customer neither loses nor alters its
    // neighbour.
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 3), (std::vector<std::string>{"1", "4", "1"}));
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 4), (std::vector<std::string>{"3001", "3500", "5000"}));
}

}  // namespace
