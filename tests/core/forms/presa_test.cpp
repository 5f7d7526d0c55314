// A button pressed while a field is being typed in: whatever way presses it, the field is first taken as if it were
// left (its check, what it computes), the button then acts on what the screen shows, and the focus stays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"

using core::Valuta;
using core::forms::CampoImporto;

namespace {

// A dialog with an amount whose leave computes a total, a code checked on leaving ("x" is refused), a grid
// whose cells are typed in, "&Salva" (its default button) and "&Annulla".
class Modulo : public QDialog {
public:
    explicit Modulo(core::Contesto& ctx) {
        importo = new CampoImporto(ctx, 8, 2, false, this);
        importo->setObjectName("importo");
        importo->imposta_valore(*Valuta::da_testo("100"));
        totale = new QLabel(this);
        // The total follows the amount once the amount has committed its value.
        importo->installEventFilter(this);
        codice = new core::forms::CampoTesto(ctx, this);
        codice->setObjectName("codice");
        core::forms::controlla_all_uscita(codice, [this, &ctx] {
            ++controlli;
            if (codice->text() != "x") return true;
            ctx.messaggio("Codice errato", core::MSG_ATTENZIONE, "Errore");
            return false;
        });
        griglia = new QTableWidget(1, 1, this);
        griglia->setItem(0, 0, new QTableWidgetItem("1"));
        salva = core::forms::pulsante(this, "&Salva", "salva");
        salva->setDefault(true);
        annulla = core::forms::pulsante(this, "&Annulla", "annulla");
        core::forms::pulsante_annulla(annulla, this);
        connect(salva, &QPushButton::clicked, this, [this] {
            salvati.push_back({importo->valore(), importo->text(), totale->text(), codice->text(),
                               griglia->item(0, 0)->text(), QApplication::focusWidget()});
        });
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{importo, totale, codice, griglia, salva, annulla})
            l->addWidget(w);
    }

    struct Salvato {
        Valuta importo;
        QString testo_importo, totale, codice, cella;
        QWidget* fuoco;
    };
    std::vector<Salvato> salvati;
    int controlli = 0;
    CampoImporto* importo;
    QLabel* totale;
    core::forms::CampoTesto* codice;
    QTableWidget* griglia;
    QPushButton* salva;
    QPushButton* annulla;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == importo && e->type() == QEvent::FocusOut)
            core::forms::dopo_uscita(this, [this] { totale->setText(QString::number(importo->valore().in_double())); });
        return QDialog::eventFilter(o, e);
    }
};

class PressingAButton : public ::testing::Test {
protected:
    PressingAButton() { ctx.messaggi = &msg; }
    void SetUp() override {
        m = std::make_unique<Modulo>(ctx);
        m->show();
        m->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
    }
    // Into `campo` by Tab from the field before it, `testo` typed over what it shows.
    void scrivi(QLineEdit* campo, const QString& testo) {
        campo->previousInFocusChain()->setFocus(Qt::OtherFocusReason);
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClicks(campo, testo);
        ASSERT_EQ(QApplication::focusWidget(), campo);
    }

    core::MessaggiRegistrati msg;
    core::Contesto ctx;
    std::unique_ptr<Modulo> m;
};

using Pressione = std::function<void(Modulo*)>;
const std::vector<std::pair<const char*, Pressione>> PRESSIONI{
    {"Alt+S", [](Modulo*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); }},
    {"Enter on the default button", [](Modulo*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
    {"click() from code", [](Modulo* m) { m->salva->click(); }},
    {"click on a button that takes no focus",
     [](Modulo* m) {
         m->salva->setFocusPolicy(Qt::NoFocus);
         QTest::mouseClick(m->salva, Qt::LeftButton);
     }},
};

// The amount typed over is what the button sees, with the total its leave computes; the focus stays in the field,
// which then edits again the value it took.
TEST_F(PressingAButton, TakesTheAmountBeingTypedWithWhatItComputes) {
    for (const auto& [nome, premi] : PRESSIONI) {
        SCOPED_TRACE(nome);
        SetUp();
        scrivi(m->importo, "1234");
        premi(m.get());
        ASSERT_EQ(m->salvati.size(), 1u);
        const Modulo::Salvato& s = m->salvati[0];
        EXPECT_EQ(s.importo, *Valuta::da_testo("1234"));
        EXPECT_EQ(s.testo_importo, "1.234,00");  // as shown once left
        EXPECT_EQ(s.totale, "1234");
        EXPECT_EQ(s.fuoco, m->importo);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), m->importo);
        EXPECT_EQ(m->importo->text(), "1234,00");  // edited again
        m->importo->selectAll();
        QTest::keyClicks(m->importo, "5");
        QTest::keyClick(m->importo, Qt::Key_Tab);
        EXPECT_EQ(m->importo->valore(), *Valuta::da_testo("5"));
        EXPECT_TRUE(msg.chiamate.empty()) << msg.tutto();
    }
}

// A value the field refuses on leaving: nothing is pressed, the message is shown once, the focus and the text stay.
TEST_F(PressingAButton, ARefusedValueStopsThePress) {
    std::vector<std::pair<const char*, Pressione>> pressioni = PRESSIONI;
    pressioni.push_back({"click on the button", [](Modulo* m) { QTest::mouseClick(m->salva, Qt::LeftButton); }});
    for (const auto& [nome, premi] : pressioni) {
        SCOPED_TRACE(nome);
        SetUp();
        msg.azzera();
        scrivi(m->codice, "x");
        premi(m.get());
        QApplication::processEvents();
        EXPECT_TRUE(m->salvati.empty());
        EXPECT_EQ(m->controlli, 1);
        ASSERT_EQ(msg.chiamate.size(), 1u) << msg.tutto();
        EXPECT_EQ(msg.chiamate[0].prompt, "Codice errato");
        EXPECT_EQ(QApplication::focusWidget(), m->codice);
        EXPECT_EQ(m->codice->text(), "x");
        EXPECT_FALSE(m->salva->isDown());
        // Corrected, the same way presses it.
        m->codice->selectAll();
        QTest::keyClicks(m->codice, "y");
        premi(m.get());
        ASSERT_EQ(m->salvati.size(), 1u);
        EXPECT_EQ(m->salvati[0].codice, "y");
    }
}

// The way out takes nothing: the refused value does not keep the user in.
TEST_F(PressingAButton, TheWayOutTakesNothing) {
    scrivi(m->codice, "x");
    QTest::keyClick(m->codice, Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(m->controlli, 0);
    EXPECT_TRUE(msg.chiamate.empty()) << msg.tutto();
}

// A grid cell being typed in is committed: the button reads the cell as shown, and the editor stays open.
TEST_F(PressingAButton, CommitsTheCellBeingEdited) {
    m->griglia->setFocus(Qt::OtherFocusReason);
    m->griglia->setCurrentCell(0, 0);
    m->griglia->editItem(m->griglia->item(0, 0));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "42");
    QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(m->salvati.size(), 1u);
    EXPECT_EQ(m->salvati[0].cella, "42");
    EXPECT_EQ(QApplication::focusWidget(), editor);
}

}  // namespace
