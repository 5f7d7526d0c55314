// Leaving a posting form after a refused value: "&Annulla" (by its letter or a click), the close box and Esc close
// it whatever the refused field holds, with no message; the refused field is not checked again on the way out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/forms/coi_tasti.h"
#include "postings/forms/mcfv.h"
#include "postings/forms/vendite_avviate.h"
#include "support/forms/messaggi_veri.h"

namespace {

class LeavingPostingForms : public test::VenditeAvviate {
protected:
    QMdiSubWindow* apri(const char* chiave) {
        const auto prima = w->area()->subWindowList();
        w->esegui_voce_menu(chiave);
        for (QMdiSubWindow* s : w->area()->subWindowList())
            if (!prima.contains(s)) return s;
        return nullptr;
    }

    static void chiudi_tutto(QMdiArea* area) {
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The form's way out: its push button captioned "Annulla".
    static QPushButton* annulla_di(QMdiSubWindow* s) {
        for (QPushButton* b : s->widget()->findChildren<QPushButton*>())
            if (b->isVisible() && QString(b->text()).remove('&') == "Annulla") return b;
        return nullptr;
    }
};

// Every date field of each posting form takes an impossible date, every account field an unknown name; each one
// the form refuses on Tab (the focus stays) is then left by each of the four ways out.
TEST_F(LeavingPostingForms, EveryWayOutClosesTheFormAfterEachRefusedField) {
    const std::vector<const char*> voci{"sb1", "sb2", "sb3", "sb4", "sb5",    "sb6", "sb7",
                                        "sb8", "sb13", "sb13xx", "sb9", "sb10", "sb11"};
    using Uscita = std::function<void(QMdiSubWindow*, QPushButton*)>;
    const std::vector<std::pair<const char*, Uscita>> uscite{
        {"Alt+letter of Annulla",
         [](QMdiSubWindow*, QPushButton* annulla) {
             const QKeySequence k = QKeySequence::mnemonic(annulla->text());
             ASSERT_FALSE(k.isEmpty());
             QTest::keyClick(QApplication::focusWidget(), k[0].key(), Qt::AltModifier);
         }},
        {"click on Annulla", [](QMdiSubWindow*, QPushButton* annulla) { QTest::mouseClick(annulla, Qt::LeftButton); }},
        {"close box", [](QMdiSubWindow* s, QPushButton*) { test::clic_chiusura(s); }},
        {"Esc", [](QMdiSubWindow*, QPushButton*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    };
    test::MessaggiVeri veri(ctx);
    for (const char* voce : voci) {
        SCOPED_TRACE(voce);
        // The fields to try, by their place among the form's line edits, found in a first opening.
        std::vector<std::pair<qsizetype, QString>> campi;
        {
            QMdiSubWindow* s = apri(voce);
            ASSERT_NE(s, nullptr);
            const auto tutti = s->widget()->findChildren<QLineEdit*>();
            for (qsizetype i = 0; i < tutti.size(); ++i) {
                QLineEdit* c = tutti[i];
                if (!c->isVisible() || !c->isEnabled() || c->isReadOnly() || !(c->focusPolicy() & Qt::ClickFocus))
                    continue;
                if (qobject_cast<core::forms::CampoData*>(c)) campi.push_back({i, "3213"});
                if (qobject_cast<core::forms::CampoConto*>(c)) campi.push_back({i, "Zzz nessuno"});
            }
            chiudi_tutto(w->area());
        }
        int rifiutati_qui = 0;
        for (const auto& [indice, testo] : campi) {
            for (const auto& [nome, esci] : uscite) {
                QPointer<QMdiSubWindow> s = apri(voce);
                ASSERT_NE(s, nullptr);
                QLineEdit* campo = s->widget()->findChildren<QLineEdit*>().value(indice);
                ASSERT_NE(campo, nullptr);
                SCOPED_TRACE(campo->objectName().toStdString() + ", " + nome);
                QPushButton* annulla = annulla_di(s);
                ASSERT_NE(annulla, nullptr);
                // Into the field by a click, the value typed over what it holds, then Tab; every box answered.
                veri.con_invio([&] {
                    QTest::mouseClick(campo, Qt::LeftButton);
                    if (QApplication::focusWidget() != campo) return;
                    QTest::keyClick(campo, Qt::Key_Home);
                    if (!qobject_cast<core::forms::CampoData*>(campo)) campo->selectAll();
                    QTest::keyClicks(campo, testo);
                    QTest::keyClick(campo, Qt::Key_Tab);
                });
                attiva();  // the window manager gives the activation back after a box
                const bool rifiutato = s && QApplication::focusWidget() == campo;
                if (rifiutato) {
                    ++rifiutati_qui;
                    veri.visti.clear();
                    veri.con_invio([&] {
                        esci(s, annulla);
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    });
                    EXPECT_TRUE(!s || !s->isVisible()) << "the form stayed open";
                    EXPECT_TRUE(veri.visti.empty()) << veri.visti.front();
                }
                chiudi_tutto(w->area());
                if (HasFatalFailure()) return;
            }
        }
        EXPECT_GT(rifiutati_qui, 0) << "no field of the form was refused";
    }
}

// F5 in the customer field of the sales invoice, then Esc in the search pop-up: nothing was chosen, so the name
// typed stays for the user to go on with.
TEST_F(LeavingPostingForms, F5ThenEscKeepsTheNameTyped) {
    auto* f = test::apri_coi_tasti<postings::forms::mcfv>(w.get(), "sb2");
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->text5, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f->text5);
    QTest::keyClicks(f->text5, "Ros");
    bool aperta = false;
    test::quando_modale(w.get(), [&](QWidget* m) {
        aperta = true;
        QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Escape);
    });
    QTest::keyClick(f->text5, Qt::Key_F5);
    EXPECT_TRUE(aperta);
    EXPECT_EQ(f->text5->text(), "Ros");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

}  // namespace
