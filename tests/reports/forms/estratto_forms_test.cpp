// The statement windows the way a user reaches them: the program's first start, the demo company chosen, the
// statement's company posted through the posting service, then the menu entries "c3" and "c4".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/forms/renderer.h"
#include "office/forms/scann.h"
#include "reports/estratto.h"
#include "reports/forms/estratto.h"
#include "reports/forms/prova_forms.h"
#include "support/processi.h"
#include "support/testo_pdf.h"

namespace {

using namespace reports::forms;

class EstrattoForms : public test::FormsSchede {
protected:
    // Returns the key stored behind every row, in row order, so a key's position in the result is
    // also its row in the list. Separator rows have an empty key.
    static QStringList chiavi(const QListWidget* l) {
        QStringList v;
        for (int i = 0; i < l->count(); ++i) v << l->item(i)->data(Qt::UserRole).toString();
        return v;
    }
};

// Follows one customer from open items to full history, then changes party in the same window to
// see that nothing of the first one is left.
TEST_F(EstrattoForms, OpenItemsAndHistoryOfACustomer) {
    auto* f = apri<vec>("c3");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Option1->isChecked());
    scrivi(f->Text1, "GAMMA SNC");
    // The list and the balance are filled when the name field is left, not while it is being typed
    // in.
    esci(f->List1);
    EXPECT_EQ(f->Label5->text(), "310,00");
    // A separator row comes first, with an empty key and a single blank as text, then the two open
    // lines.
    EXPECT_EQ(chiavi(f->List1), (QStringList{"", QString::fromStdString(az->riga[30]),
                                              QString::fromStdString(az->riga[40])}));
    EXPECT_EQ(f->List1->item(0)->text(), " ");
    f->Option2->click();
    ASSERT_EQ(f->List1->count(), 10);
    // The whole row is compared, blanks included, because the columns are kept by padding; the
    // line's key closes the row after 23 blanks.
    EXPECT_EQ(f->List1->item(1)->text().toStdString(),
              "1                10/01/" + anno + " Fattura n. 1                              1.220,00" +
                  std::string(23, ' ') + az->riga[11]);
    EXPECT_TRUE(amb.messaggi.tutto().empty()) << amb.messaggi.tutto();

    // Entering the name again empties it and the balance.
    f->Text1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Text1->text(), "");
    EXPECT_EQ(f->Label5->text(), "");
    EXPECT_EQ(f->List1->count(), 0);
    // A supplier's balance keeps its sign.
    f->Text1->setText("BETA SPA");
    esci(f->List1);
    EXPECT_EQ(f->Label5->text(), "-1.400,00");
}

TEST_F(EstrattoForms, NamesThatAreNoPartyBeep) {
    auto* f = apri<vec>("c3");
    ASSERT_NE(f, nullptr);
    // The first three names are accounts, not parties. % and _ are wildcards in an SQL LIKE, where
    // "GAMMA%" and "GAMMA_SNC" would both match "GAMMA SNC"; here they must count as plain
    // characters, and so must the quotes.
    for (const char* nome : {"RICAVI VENDITE", "Crediti clienti", "Crediti", "GAMMA%", "GAMMA_SNC", "O'BRIEN",
                             "x' OR '1'='1"}) {
        amb.messaggi.azzera();
        scrivi(f->Text1, nome);
        esci(f->List1);
        EXPECT_EQ(amb.messaggi.beeps, 1) << nome;
        // The focus stays on the name so that it can be corrected, and no rows are listed for it.
        EXPECT_TRUE(f->Text1->hasFocus()) << nome;
        EXPECT_EQ(f->List1->count(), 0) << nome;
    }
    // An empty name: nothing happens.
    amb.messaggi.azzera();
    f->Text1->clear();
    esci(f->List1);
    EXPECT_EQ(amb.messaggi.beeps, 0);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

TEST_F(EstrattoForms, DoubleClickOnAnInvoiceLineShowsItsImage) {
    auto* f = apri<vec>("c3");
    ASSERT_NE(f, nullptr);
    // The history is chosen before the name is entered, so the list is filled once with all ten
    // rows and the keys looked up below are among them.
    f->Option2->setChecked(true);
    scrivi(f->Text1, "GAMMA SNC");
    esci(f->List1);
    const QStringList k = chiavi(f->List1);
    ASSERT_EQ(k.size(), 10);
    // A separator and a collection: nothing.
    doppio(f->List1, 0);
    doppio(f->List1, static_cast<int>(k.indexOf(QString::fromStdString(az->riga[60]))));
    EXPECT_EQ(w->area()->findChild<office::forms::SCANN1*>(), nullptr);
    doppio(f->List1, static_cast<int>(k.indexOf(QString::fromStdString(az->riga[50]))));
    auto* s = w->area()->findChild<office::forms::SCANN1*>();
    // The image window opens already filled in from the clicked line.
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Option2->isChecked());
    EXPECT_EQ(s->text2->text(), "1");
    EXPECT_EQ(s->text3->text(), "3");
}

TEST_F(EstrattoForms, PrintFromItsMenuEntry) {
    auto* f = apri<STEC>("c4");
    ASSERT_NE(f, nullptr);
    f->controllo().imposta_stampante(&stampante);
    // An empty name prints nothing; an account beeps.
    f->command1->click();
    scrivi(f->Text1, "Crediti clienti");
    f->command1->click();
    // One beep after two clicks: the empty name was passed over in silence and the account name
    // alone was refused.
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(stampante.stampati.size(), 0u);

    f->Text1->setText("GAMMA SNC");
    f->command1->click();
    ASSERT_EQ(stampante.stampati.size(), 1u) << amb.messaggi.tutto();
    // A copy of the first print's pages, needed at the end because the later prints replace the
    // document.
    const auto pagine = f->controllo().documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][1], "Data: 15/04/" + anno + "                    ESTRATTO CONTO                            Pag. 1");
    EXPECT_EQ(pagine[0][3], "Cliente: GAMMA SNC");
    EXPECT_EQ(pagine[0].size(), 16u);

    // An ordinary sub-account prints too, as "Fornitore: ".
    f->Text1->setText("RICAVI VENDITE");
    // The label follows the chosen option and not the kind of account, so a sales account is
    // headed "Fornitore: " as well.
    f->Option2->setChecked(true);
    f->command1->click();
    ASSERT_EQ(stampante.stampati.size(), 2u);
    EXPECT_EQ(f->controllo().documento().pagine()[0][3], "Fornitore: RICAVI VENDITE");

    // Prints the customer again so that the document matches the saved pages before it goes to
    // PDF.
    f->Text1->setText("GAMMA SNC");
    f->Option1->setChecked(true);
    f->command1->click();
    // Without the tool only the PDF comparison is left out; the checks above have already run.
    if (!test::strumento_presente("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
    std::string pdf = amb.dir.dir() + "estratto.pdf";
    ASSERT_TRUE(core::forms::scrivi_pdf(f->controllo().documento(), QString::fromStdString(pdf)));
    std::string stampate;
    for (const auto& riga : pagine[0]) stampate += riga + "\n";
    // Compared word by word, as text taken from a PDF does not keep the blanks between columns.
    EXPECT_EQ(test::parole(test::testo_pdf(pdf)), test::parole(stampate));
}

}  // namespace
