// The asset view and the asset search pop-up, reached through the menu entry "sc3" with F5 in its asset field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <QTest>

#include "assets/beni.h"
#include "assets/forms/griglia_piano.h"
#include "assets/forms/visbene.h"
#include "assets/registrazione.h"
#include "core/forms/campi.h"
#include "support/forms/programma.h"

namespace {

using assets::forms::VISBENE;
using core::Valuta;

// Each test starts with four stored assets and the view already open. The assets differ only in
// their description, so a test that needs a disposed or booked one rewrites the record first and
// then loads it into the form.
class AssetViewForm : public test::ProgrammaAvviato {
protected:
    VISBENE* f = nullptr;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // The base SetUp can stop at a fatal assertion and still return here, and the archive must
        // not be touched in that case.
        if (HasFatalFailure()) return;
        for (const char* n : {"Autovettura", "Computer ufficio", "Fresatrice CNC", "Scaffalature"}) registra(n);
        attiva();
        f = apri<VISBENE>("sc3");
        ASSERT_NE(f, nullptr);
        amb.messaggi.azzera();
    }

    void registra(const std::string& descrizione) {
        assets::DatiRegistrazione d;
        d.descrizione = descrizione;
        d.data_acquisto = "15/03/2024";
        // Amounts are given in hundredths: 100000 is 1.000,00 and 2000 is a rate of 20,00. With
        // the halved first year the plan is 10 + 4 x 20 + 10, the six rows expected in the grid.
        d.costo = Valuta::da_centesimi(100000);
        d.aliquota = Valuta::da_centesimi(2000);
        d.piano = *assets::calcola_piano(d.costo, d.aliquota, 2024, true);
        ASSERT_EQ(assets::registra_bene(ctx, d).esito, assets::EsitoRegistrazione::Registrata);
    }
    // Rewrites an asset as the change and disposal forms would.
    void cambia(const std::string& descrizione, const std::function<void(core::RecBeneAmmortizzabile&)>& f) {
        assets::ArchivioBeni ba(ctx);
        core::RecBeneAmmortizzabile rec;
        ASSERT_EQ(ba.cerca(descrizione, rec), core::STATO_OK);
        // The key is taken from the archive right after the search and kept, because the update
        // below needs it to write back the record that was found.
        std::string chiave = ba.chiave();
        // This f is the function passed in, which hides the form member of the same name.
        f(rec);
        // The update runs inside a unit on the same file, and its state comes back through the
        // lambda, so a failed write stops the helper.
        ASSERT_EQ(core::in_unita(ba.file(), [&] { return ba.aggiorna(chiave, rec, 1); }), core::STATO_OK);
    }
    // F5 in the asset field; `azione` runs on the pop-up.
    void f5(const QString& testo, std::function<void(QWidget*)> azione) {
        f->text17->setFocus(Qt::TabFocusReason);
        f->text17->setText(testo);
        // Set up before the key press, because F5 opens a modal pop-up and returns only when that
        // is closed. For the same reason callbacks may refer to the caller's local variables.
        test::quando_modale(w.get(), std::move(azione));
        QTest::keyClick(f->text17, Qt::Key_F5);
    }
    // Reads the rows in the order shown. The list is looked up by object name, so the pop-up's
    // class is not needed here.
    static QStringList righe(QWidget* p) {
        QStringList l;
        auto* lista = p->findChild<QListWidget*>("List1");
        for (int i = 0; i < lista->count(); ++i) l << lista->item(i)->text();
        return l;
    }
};

TEST_F(AssetViewForm, SearchPopUpListsFromTheKeyAndHandsTheChoiceBack) {
    struct Caso {
        QString chiave;
        QStringList righe;
        Qt::Key tasto;
        QString mostrato;  // Label101 afterwards
    };
    // The cases build on each other: "Zeta" finds nothing and Escape chooses nothing, so both
    // expect the asset left by the third case. Changing the order means changing the expected
    // labels.
    const std::vector<Caso> casi = {
        {"", {"Autovettura", "Computer ufficio", "Fresatrice CNC", "Scaffalature"}, Qt::Key_Return, "Autovettura"},
        {"Co", {"Computer ufficio", "Fresatrice CNC", "Scaffalature"}, Qt::Key_Return, "Computer ufficio"},
        {"Fresatrice CNC", {"Fresatrice CNC", "Scaffalature"}, Qt::Key_Return, "Fresatrice CNC"},
        {"Zeta", {}, Qt::Key_Return, "Fresatrice CNC"},
        {"Auto", {"Autovettura", "Computer ufficio", "Fresatrice CNC", "Scaffalature"}, Qt::Key_Escape,
         "Fresatrice CNC"},
    };
    for (const auto& c : casi) {
        QStringList viste;
        f5(c.chiave, [&](QWidget* p) {
            EXPECT_EQ(p->objectName(), "ricercab");
            viste = righe(p);
            // Sent to the pop-up itself. Return accepts the first row when there is one, and
            // Escape closes without a choice.
            QTest::keyClick(p, c.tasto);
        });
        EXPECT_EQ(viste, c.righe) << c.chiave.toStdString();
        // The choice is shown at once and the field is empty again.
        EXPECT_EQ(f->Label101->text(), c.mostrato) << c.chiave.toStdString();
        EXPECT_EQ(f->text17->text(), "") << c.chiave.toStdString();
    }
}

TEST_F(AssetViewForm, AssetFieldShowsTheSearchHintWhileFocused) {
    // Takes the focus away from the asset field first, so that entering it below is a real change
    // and sends the hint.
    f->TDBGrid1->setFocus(Qt::TabFocusReason);
    // Starts with a text that is neither the hint nor empty, so a signal that never arrives cannot
    // pass for either.
    QString barra = "x";
    auto c = QObject::connect(&core::forms::BarraStato::istanza(), &core::forms::BarraStato::testoCambiato,
                              [&](const QString& t) { barra = t; });
    f->text17->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(barra, core::forms::AIUTO_RICERCA);
    f->TDBGrid1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(barra, "");
    // The status bar object is shared and outlives this test, while the lambda refers to a local
    // string, so the connection has to end here.
    QObject::disconnect(c);
}

TEST_F(AssetViewForm, ShowsTheAssetReadOnlyWithDisposalAndManualPlan) {
    // Sets the flags straight in the record before the asset is loaded, since the view reads them
    // at that moment.
    cambia("Autovettura", [](auto& r) {
        r.dismesso = 1;
        r.piano_manuale = 1;
        r.rata_contabilizzata[0] = 1;
    });
    f->text17->setFocus(Qt::TabFocusReason);
    // Typed in lower case on purpose: the lookup ignores case, and the label shows the description
    // as stored.
    QTest::keyClicks(f->text17, "autovettura");
    f->TDBGrid1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Label101->text(), "Autovettura");
    EXPECT_EQ(f->Label300->text(), "Bene dismesso");
    EXPECT_EQ(f->Label106->text(), "1.000,00");
    EXPECT_EQ(f->Label109->text(), "20,00");
    EXPECT_EQ(f->Label200->text(), "Riduzione 50% primo anno");
    EXPECT_EQ(f->didascalia_griglia->text(), "Piano ammortamento (registrato manualmente)");
    EXPECT_EQ(f->text17->text(), "");
    auto* m = f->TDBGrid1->model();
    ASSERT_EQ(m->rowCount(), 6);
    EXPECT_EQ(m->index(5, 0).data().toString(), "6");
    // Just the first row was marked as booked, so it is in italics and the second has no font of
    // its own.
    EXPECT_TRUE(m->index(0, 1).data(Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(m->index(1, 1).data(Qt::FontRole).isValid());
    // Goes through every column, as a single editable one would break the promise of a read-only
    // view.
    for (int c = 0; c < assets::COLONNE_PIANO; ++c) EXPECT_FALSE(m->flags(m->index(0, c)) & Qt::ItemIsEditable) << c;

    // The next one, not disposed, clears the mark; an unknown one beeps and keeps what is shown.
    f->text17->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->text17, "Scaffalature");
    f->TDBGrid1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Label300->text(), "");
    EXPECT_EQ(f->didascalia_griglia->text(), "Piano ammortamento");
    // The same cell was in italics for the previous asset, so this shows that the marks are
    // replaced together with the plan.
    EXPECT_FALSE(m->index(0, 1).data(Qt::FontRole).isValid());
    f->text17->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->text17, "Zeta");
    // The lookup fails when the field is left: it beeps, takes the focus back from the grid and
    // leaves the last asset on display.
    f->TDBGrid1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(f->text17->hasFocus());
    EXPECT_EQ(f->Label101->text(), "Scaffalature");

    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

}  // namespace
