// The due-date register's windows the way a user reaches them: the view "f3", the change "f2", the print "f4",
// and the credit-note window a collection or payment opens. Instalments are entered through the manual entry.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/detto.h"
#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "duedates/forms/elenco_scadenze.h"
#include "duedates/forms/scadnc.h"
#include "duedates/forms/stscad.h"
#include "duedates/manuale.h"
#include "duedates/registro.h"
#include "postings/incassi.h"
#include "support/forms/programma.h"
#include "support/processi.h"
#include "support/testo_pdf.h"

namespace {

using namespace duedates::forms;

// Prepares two customers with one instalment each: invoice 7 for 1220 and credit note 8 for -75,5.
// Tests rely on these numbers, on their due dates and on their sum.
class RegisterWindows : public test::ProgrammaAvviato {
protected:
    // Code of the first customer registered, which the credit-note test puts into ctx to say whose
    // notes to show.
    std::string rossi;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        // The customers come before the instalments that name them. The "&" in the second name
        // must reach the lists unchanged, with the columns after it still aligned.
        for (const char* nome : {"ROSSI MARIO SRL", "A & B SRL"}) {
            accounts::SchedaParte scheda;
            scheda.descrizione = nome;
            auto r = accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda);
            ASSERT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata);
            if (rossi.empty()) rossi = r.codice;
        }
        rata("ROSSI MARIO SRL", "7", "1220", "29/02/2024");
        rata("A & B SRL", "8", "-75,5", "30/04/2024");
        // Fixes the program's current day, which the view takes as its start when none is typed.
        // The expected lists would otherwise depend on the day the tests run.
        ctx.data_oggi = "01/02/2024";
        attiva();
        amb.messaggi.azzera();
    }
    // Enters one customer instalment through the manual entry. The document date is the same for
    // each call and appears in the expected lines; importo must be text that da_testo accepts,
    // since the result is dereferenced unchecked.
    void rata(const char* parte, const char* numero, const char* importo, const char* scadenza) {
        duedates::ScadenzaManuale s;
        s.parte = parte;
        s.numero = numero;
        s.data_documento = "20/01/2024";
        s.importo = *core::Valuta::da_testo(importo);
        s.data_scadenza = scadenza;
        ASSERT_EQ(duedates::registra_scadenza_manuale(ctx, s).esito, duedates::EsitoManuale::Registrata);
    }
    // Reads the instalments from a newly opened file, independent of what a window shows. Tests
    // use positions in this list: invoice 7 comes first and credit note 8 second, whatever their
    // due dates.
    std::vector<core::RecScadenzaClienteRd> sd() {
        core::File<core::RecScadenzaClienteRd> h;
        EXPECT_EQ(core::apri_file(ctx, h, core::SCADENZE_CLIENTI_RD, 1), core::STATO_OK);
        std::vector<core::RecScadenzaClienteRd> v;
        for (const auto& r : h.scorri()) v.push_back(r);
        return v;
    }
    // Clicks a row by its position. The row must exist, because item() returns null for a position
    // outside the list.
    static void clic_riga(QListWidget* l, int riga) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(riga)).center());
    }
    // The start date entered, typed (or left untouched) and left.
    static void dalla_scadenza(ElencoScadenze* f, const QString& data) {
        // Moving the focus away is the step that counts: the windows check the start date and fill
        // their list when the field is left, so typing alone shows nothing.
        f->Text1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f->Text1, data);
        f->Option1->setFocus(Qt::TabFocusReason);
    }
};

// Goes through the view from opening to Escape: the default start, the change to suppliers, a
// refused date and the closing.
TEST_F(RegisterWindows, ViewListsFromTodayWhenTheStartIsLeftUntouched) {
    auto* f = apri<VISSCA>("f3");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Scadenzario");
    EXPECT_EQ(f->Label2->text(), duedates::INTESTAZIONE_CLIENTI);
    EXPECT_EQ(f->List1->count(), 0);
    // Both instalments fall due after 01/02/2024, so the default start must list the two of them.
    dalla_scadenza(f, "");
    EXPECT_EQ(f->Text1->testo(), "01/02/2024");
    ASSERT_EQ(f->List1->count(), 2);
    EXPECT_EQ(f->List1->item(1)->text(),
              "100008 20/01/2024 A & B SRL                             -75,50 30/04/2024");

    // Changing to suppliers replaces the heading and empties both the list and the start date, so
    // nothing of the customers remains under the new heading.
    f->Option3->click();
    EXPECT_EQ(f->Label2->text(), duedates::INTESTAZIONE_FORNITORI);
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_TRUE(f->Text1->testo().isEmpty());

    // An impossible start is refused and keeps the focus.
    f->Option1->click();
    // April has 30 days, so the date is complete but does not exist.
    dalla_scadenza(f, "31042024");
    EXPECT_TRUE(test::detto(amb.messaggi.tutto(), "La data inserita non è valida"));
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);

    QTest::keyClick(f->Text1, Qt::Key_Escape);
    // Qt deletes a closed window later, from the event loop. The pending deletion is carried out
    // here, or the search below could still find the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->area()->findChild<VISSCA*>(), nullptr);
}

// Clicked into (at its right end, past the year) and typed, the start date is what was typed; at its first size
// the view shows every column of the widest heading, the supplier's.
TEST_F(RegisterWindows, ViewTakesADateTypedAfterAClickAndShowsEveryColumn) {
    auto* f = apri<VISSCA>("f3");
    ASSERT_NE(f, nullptr);
    // Three pixels from the right edge puts the click beyond the date's last character, where the
    // cursor would not normally start.
    QTest::mouseClick(f->Text1, Qt::LeftButton, {}, QPoint(f->Text1->width() - 3, f->Text1->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), f->Text1);
    QTest::keyClicks(f->Text1, "01042024");
    f->Option1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Text1->testo(), "01/04/2024");
    // Only credit note 8 falls due on or after 1 April; invoice 7, due on 29/02/2024, must be
    // gone.
    ASSERT_EQ(f->List1->count(), 1);
    EXPECT_NE(f->List1->item(0)->text().indexOf("30/04/2024"), -1);
    // The viewport is measured rather than the list, since frame and scroll bar take width away
    // from the text.
    EXPECT_GE(f->List1->viewport()->width(),
              QFontMetrics(f->List1->font()).horizontalAdvance(duedates::INTESTAZIONE_FORNITORI));
}

// Changes credit note 8, tries a zero amount on it and then deletes it, checking list and file
// along the way.
TEST_F(RegisterWindows, ChangeTakesTheChosenLineAndRewritesIt) {
    auto* f = apri<VARSCA>("f2");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Label2->text().size(), 75);
    dalla_scadenza(f, "01012024");
    ASSERT_EQ(f->List1->count(), 2);

    // No line chosen: a beep only.
    f->command1->click();
    f->Command2->click();
    EXPECT_EQ(amb.messaggi.beeps, 2);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());

    clic_riga(f->List1, 1);  // "A & B SRL": the columns stay in place
    EXPECT_EQ(f->text2->valore(), *core::Valuta::da_testo("-75,5"));
    EXPECT_EQ(f->text3->testo(), "30/04/2024");
    // The new date comes before invoice 7's 29/02/2024, so the rebuilt list must show the credit
    // note first. In the file it remains second, which is why v[1] is read below and its date is
    // expected as 20240215.
    f->text3->imposta_testo("15/02/2024");
    f->text2->imposta_valore(*core::Valuta::da_testo("-80"));
    f->command1->click();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    auto v = sd();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_DOUBLE_EQ(v[1].importo, -80);
    EXPECT_EQ(v[1].data_scadenza, "20240215");
    // The list is rebuilt in due-date order and the fields emptied.
    ASSERT_EQ(f->List1->count(), 2);
    EXPECT_TRUE(f->List1->item(0)->text().contains("A & B SRL"));
    EXPECT_TRUE(f->text3->svuotata());

    // Amount 0 is refused before anything is read.
    clic_riga(f->List1, 0);
    // An empty Valuta is zero. Nothing else on the line is changed, so the message can only
    // concern the amount.
    f->text2->imposta_valore({});
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), duedates::MSG_IMPORTO_NON_INSERITO);
    EXPECT_EQ(QApplication::focusWidget(), f->text2);

    // Deleted at once: the line goes, the other stays.
    clic_riga(f->List1, 0);
    f->Command2->click();
    ASSERT_EQ(f->List1->count(), 1);
    EXPECT_TRUE(f->List1->item(0)->text().contains("ROSSI MARIO SRL"));
    ASSERT_EQ(sd().size(), 1u);
}

// A list read before a collection still shows the instalment the collection closed: "&Elimina" and "&Varia",
// pressed from the keyboard, are refused naming the collection, and nothing is written.
TEST_F(RegisterWindows, ChangeRefusesAnInstalmentItsCollectionClosedMeanwhile) {
    auto* f = apri<VARSCA>("f2");
    ASSERT_NE(f, nullptr);
    // The list is filled now, before the collection, and is not read again, so it goes on offering
    // invoice 7 as open.
    dalla_scadenza(f, "01012024");
    ASSERT_EQ(f->List1->count(), 2);
    ASSERT_TRUE(f->List1->item(0)->text().contains("ROSSI MARIO SRL"));

    // Meanwhile invoice 7 is collected.
    ASSERT_FALSE(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Banca Popolare", "Ricavi diversi",
                                                     "", {}})
                     .codice.empty());
    const postings::Lato& lato = postings::lato_incasso();
    postings::Incasso i;
    // The collection is dated in the working year of ctx, so the expected reference and message
    // below are built from the same year.
    i.data_registrazione = i.data_documento = "01/02/" + ctx.anno_lavoro;
    i.numero = "5";
    i.descrizione = lato.descrizione;
    i.parte = "ROSSI MARIO SRL";
    i.importo = *core::Valuta::da_testo("1220");
    i.contropartita = "Banca Popolare";
    // The rows are sized to the number the collection side provides, and only the first is filled:
    // invoice 7 with its document date, full amount and due date.
    i.righe.resize(static_cast<std::size_t>(lato.righe));
    i.righe[0] = {"7", "20/01/2024", i.importo, i.importo.formatta(), {}, {}, "29/02/2024"};
    ASSERT_EQ(postings::registra_incasso(ctx, lato, i).esito, postings::EsitoIncasso::Registrato)
        << amb.messaggi.tutto();
    // Puts the fields a change could touch into one text, so that the file before and after can be
    // compared at once. std::to_string writes six decimals, hence 1220.000000 below.
    auto registro = [this] {
        std::string t;
        for (const auto& r : sd())
            t += r.numero_documento + " " + r.data_scadenza + " " + std::to_string(r.importo) + " " +
                 r.riferimento_incasso + "\n";
        return t;
    };
    const std::string prima = registro();
    // Proves that the collection really marked the instalment, with a reference starting with its
    // date. Without this, the refusals below could have another cause.
    ASSERT_NE(prima.find("100007 20240229 1220.000000 " + ctx.anno_lavoro + "0201"), std::string::npos) << prima;
    amb.messaggi.azzera();
    const std::string rifiuto =
        "Le scadenze di questo documento sono state chiuse dall'incasso n. 5 del 01/02/" + ctx.anno_lavoro +
        " (ROSSI MARIO SRL): "
        "annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"); poi variarne o eliminarne le "
        "scadenze.";

    clic_riga(f->List1, 0);
    f->Command2->setFocus(Qt::TabFocusReason);
    // Space presses the button that has the focus, so the refusal is tested without the mouse.
    QTest::keyClick(f->Command2, Qt::Key_Space);
    EXPECT_EQ(amb.messaggi.tutto(), rifiuto);
    EXPECT_EQ(f->List1->count(), 2);

    amb.messaggi.azzera();
    clic_riga(f->List1, 0);
    f->text3->setFocus(Qt::TabFocusReason);
    // Selecting everything makes the typed date replace the old one. The new date is valid, so it
    // gives no reason of its own for a refusal.
    f->text3->selectAll();
    QTest::keyClicks(f->text3, "30042024");
    f->command1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->command1, Qt::Key_Space);
    EXPECT_EQ(amb.messaggi.tutto(), rifiuto);
    // One comparison covers both attempts: neither the deletion nor the change may have altered a
    // record.
    EXPECT_EQ(registro(), prima);
}

// Two refused periods come first and must produce no print. Then a period covering both
// instalments is previewed and its pages are compared line by line.
TEST_F(RegisterWindows, PrintRefusesAnEndBeforeTheStartAndPreviewsThePeriod) {
    auto* f = apri<STSCAD>("f4");
    ASSERT_NE(f, nullptr);
    f->Text1->imposta_testo("01/03/2024");
    f->text2->imposta_testo("01/02/2024");
    EXPECT_FALSE(f->stampa());
    EXPECT_EQ(amb.messaggi.tutto(), duedates::MSG_DATA_FINALE_MINORE);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
    // The refusal must come before anything is drawn, so the document still has no operations.
    EXPECT_TRUE(f->controllo().documento().operazioni.empty());

    // An end date never typed is refused as well.
    amb.messaggi.azzera();
    f->text2->azzera();
    EXPECT_FALSE(f->stampa());
    EXPECT_TRUE(test::detto(amb.messaggi.tutto(), "La data inserita non è valida"));

    f->Text1->imposta_testo("01/01/2024");
    f->text2->imposta_testo("31/12/2024");
    f->Check1->setChecked(true);
    std::vector<std::vector<std::string>> pagine;
    std::string pdf;
    // Has to be set up before stampa(), which does not return until the preview is closed. The
    // function runs while the preview is open, collects the pages and the PDF text, and closes the
    // window so that the test can go on.
    test::quando_modale(w.get(), [&](QWidget* m) {
        pagine = f->controllo().documento().pagine();
        // Without pdftotext the PDF part is skipped and pdf stays empty. The same condition
        // therefore guards the checks at the end.
        if (test::strumento_presente("pdftotext")) {
            const std::string file = amb.dir.dir() + "scadenzario.pdf";
            if (f->controllo().converti_pdf(file)) pdf = test::parole(test::testo_pdf(file));
        }
        test::chiudi_dalla_cornice(m);
    });
    amb.messaggi.azzera();
    EXPECT_TRUE(f->stampa());
    // An empty result here also reveals that the preview never opened, and it protects the reads
    // by index that follow.
    ASSERT_EQ(pagine.size(), 1u) << amb.messaggi.tutto();
    ASSERT_EQ(pagine[0].size(), 9u);
    const std::string riga = "100007 20/01/2024  ROSSI MARIO SRL                     1.220,00  29/02/2024";
    EXPECT_EQ(pagine[0][5], riga);
    // The total is the sum of both instalments: 1220 less 75,50 is 1.144,50.
    EXPECT_EQ(pagine[0][8], "Totale importo: 1.144,50");
    if (test::strumento_presente("pdftotext")) {
        // The PDF's text, compared by words, carries the same lines.
        EXPECT_NE(pdf.find(test::parole(riga)), std::string::npos) << pdf;
        EXPECT_NE(pdf.find("Totale importo: 1.144,50"), std::string::npos) << pdf;
    }
}

// Adds three credit notes for the first customer, five instalments in all. The window must list
// three: note 8 is negative too but belongs to the other customer.
TEST_F(RegisterWindows, CreditNotesChosenInTheWindowAreDeleted) {
    rata("ROSSI MARIO SRL", "9", "-10", "01/03/2024");
    rata("ROSSI MARIO SRL", "10", "-20", "02/03/2024");
    rata("ROSSI MARIO SRL", "11", "-30", "03/03/2024");
    // Makes the window known under its name, so that mostra_form can open it.
    duedates::forms::registra_note_credito(registro);

    // "&Annulla" deletes nothing; OK with no line clicked leaves the window open.
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* d = qobject_cast<SCADNC2*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->List1->count(), 3);
        d->command1->click();
        EXPECT_TRUE(d->isVisible());
        d->Command2->click();
    });
    // Tells the window which customer's notes to list. It is set before the first opening and
    // serves for the second as well.
    ctx.chiave_dettaglio = rossi;
    EXPECT_TRUE(w->mostra_form("SCADNC2", true));
    EXPECT_EQ(sd().size(), 5u);

    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* d = qobject_cast<SCADNC2*>(m);
        ASSERT_NE(d, nullptr);
        // Two plain clicks choose two lines, so the second must not undo the first. Rows 0 and 2
        // are notes 9 and 11.
        clic_riga(d->List1, 0);
        clic_riga(d->List1, 2);
        d->command1->click();
    });
    EXPECT_TRUE(w->mostra_form("SCADNC2", true));
    auto v = sd();
    ASSERT_EQ(v.size(), 3u);
    // Invoice 7, note 8 and note 10 remain in that order, so the third must be the -20 of the line
    // that was not clicked.
    EXPECT_DOUBLE_EQ(v[2].importo, -20);
}

}  // namespace
