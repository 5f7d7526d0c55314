// Every registered form, opened from its menu entry in the real main window after the demo company was chosen:
// it fits a small screen, and each way of closing it (its cancelling buttons, Esc) takes its window away with it,
// leaving the main window open and nothing behind, without the question that ends the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <iostream>
#include <set>

#include "core/forms/modale.h"
#include "shell/menu.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"

namespace {

constexpr int SCHERMO_L = 1366;
constexpr int SCHERMO_A = 768;
constexpr const char* DOMANDA_USCITA = "Le finestre non risultano tutte chiuse";

QString senza_mnemonico(QString t) { return t.remove('&').trimmed(); }

// The buttons that take the user back without doing anything: the cancelling ones, else a lone "OK" of a window
// that only shows.
QStringList pulsanti_di_chiusura(QWidget* form) {
    QStringList annulla, ok;
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(form) || !b->isEnabled() || b->objectName().isEmpty()) continue;
        const QString t = senza_mnemonico(b->text());
        if (t == "Annulla" || t == "Chiudi" || t == "Esci") annulla << b->objectName();
        if (t == "OK" || t == "Ok") ok << b->objectName();
    }
    return annulla.isEmpty() ? ok : annulla;
}

// The form inside what a menu entry opened: the widget of a sub-window, or the form in a modal frame.
QWidget* form_in(QWidget* finestra) {
    if (auto* s = qobject_cast<QMdiSubWindow*>(finestra)) return s->widget();
    if (auto* c = qobject_cast<core::forms::CorniceModale*>(finestra)) return c->form();
    return finestra;
}

QSize ingombro(QWidget* finestra) {
    QSize s = finestra->size().expandedTo(finestra->minimumSize());
    if (finestra->sizeHint().isValid()) s = s.expandedTo(finestra->sizeHint());
    if (finestra->minimumSizeHint().isValid()) s = s.expandedTo(finestra->minimumSizeHint());
    return s;
}

class FormChiuse : public test::ProgrammaAvviato {
protected:
    // One way of opening a form: its menu entry, or (for the forms other windows open) the registry.
    struct Apertura {
        std::string form;
        std::string chiave;  // menu key; empty: opened by name
        bool modale = false;
    };

    std::vector<Apertura> aperture() {
        std::vector<Apertura> a;
        std::set<std::string> dal_menu;
        for (const auto& voce : shell::azioni_menu()) {
            QAction* azione = w->azione(voce.chiave);
            if (!azione || !azione->isEnabled()) continue;
            const std::string form = shell::form_della_voce(voce, ctx.rec_param_lettura);
            if (form.empty() || !registro.registrata(form)) continue;
            a.push_back({form, voce.chiave, voce.mostra == shell::Mostra::Modale});
            dal_menu.insert(form);
        }
        // Shown modeless from the menu under another parameter (payment terms, notes), modal from elsewhere.
        const std::set<std::string> non_modali{"REGPAG", "REGPAG2", "NOTES", "NOTES2", "Foglio"};
        for (const auto& n : registro.nomi())
            if (!dal_menu.count(n)) a.push_back({n, "", !non_modali.count(n)});
        return a;
    }

    void apri(const Apertura& a) {
        if (a.chiave.empty()) {
            w->mostra_form(a.form, a.modale);
        } else {
            w->azione(a.chiave)->trigger();
        }
    }

    // Opens the form and closes it in the given way; returns the closing buttons it found, empty when the form
    // did not open. `modo`: a button's object name, or "Esc".
    QStringList apri_e_chiudi(const Apertura& a, const QString& modo, bool misura) {
        QStringList pulsanti;
        bool aperta = false;
        auto chiudi = [&](QWidget* finestra) {
            QWidget* form = form_in(finestra);
            if (!form) return;
            aperta = true;
            pulsanti = pulsanti_di_chiusura(form);
            if (misura) {
                const QSize s = ingombro(finestra);
                EXPECT_LE(s.width(), SCHERMO_L) << "wide " << s.width();
                EXPECT_LE(s.height(), SCHERMO_A) << "high " << s.height();
            }
            QPointer<QWidget> f(finestra);
            auto* b = modo == "Esc" ? nullptr : form->findChild<QPushButton*>(modo);
            const bool per_ok = b && senza_mnemonico(b->text()) == "OK";
            if (modo == "Esc") {
                QWidget* fuoco = QApplication::focusWidget();
                if (!fuoco || !finestra->isAncestorOf(fuoco)) fuoco = form;
                QTest::keyClick(fuoco, Qt::Key_Escape);
            } else if (b) {
                QTest::mouseClick(b, Qt::LeftButton);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The company choice has no way back (closed, the program ends): Esc leaves it, a choice ends it.
            if (a.form == "SCELTA" && f && f->isVisible()) {
                EXPECT_EQ(terminazioni, 0);
                test::scegli_azienda_prova(f);
            }
            const bool rimasta = f && f->isVisible();
            // An "OK" that checks what was typed may keep the window: it is not a way out then.
            if (rimasta && !per_ok) ADD_FAILURE() << "still open after " << modo.toStdString();
            if (f && f->isVisible()) {
                if (auto* d = qobject_cast<QDialog*>(f.data())) d->done(QDialog::Rejected);
                else if (auto* s = qobject_cast<QMdiSubWindow*>(f.data())) s->close();
            }
        };
        if (a.modale) {
            // The wait ends with this opening: a form that did not show modally leaves nothing pending.
            QObject attesa;
            test::quando_modale(&attesa, chiudi);
            apri(a);
        } else {
            const auto prima = w->area()->subWindowList();
            apri(a);
            for (QMdiSubWindow* s : w->area()->subWindowList())
                if (!prima.contains(s)) chiudi(s);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->terminato());
        EXPECT_EQ(terminazioni, 0);
        EXPECT_EQ(amb.messaggi.tutto().find(DOMANDA_USCITA), std::string::npos);
        EXPECT_TRUE(w->area()->subWindowList().isEmpty()) << "a sub-window is left";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != w.get() && t->isVisible() && !(t->windowFlags() & Qt::Popup))
                ADD_FAILURE() << "window left: " << t->objectName().toStdString() << " "
                              << t->metaObject()->className();
        EXPECT_EQ(w->conta_finestre_visibili(), 1);
        // Whatever is left is cleared, so that one failure does not spill over the next form.
        w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        amb.messaggi.azzera();
        terminazioni = 0;
        return aperta ? pulsanti : QStringList{"-"};
    }
};

TEST_F(FormChiuse, EveryFormFitsTheScreenAndClosesByItsButtonsAndByEsc) {
    int aperte = 0, chiusure = 0;
    std::vector<std::string> mai_aperte;
    for (const Apertura& a : aperture()) {
        SCOPED_TRACE(a.form + (a.chiave.empty() ? "" : " from " + a.chiave));
        QStringList pulsanti = apri_e_chiudi(a, "Esc", true);
        if (pulsanti == QStringList{"-"}) {
            mai_aperte.push_back(a.form);
            continue;
        }
        ++aperte;
        ++chiusure;
        for (const QString& p : pulsanti) {
            SCOPED_TRACE(p.toStdString());
            apri_e_chiudi(a, p, false);
            ++chiusure;
        }
        if (HasFatalFailure()) return;
    }
    std::string elenco;
    for (const auto& n : mai_aperte) elenco += n + " ";
    std::cout << "opened " << aperte << ", closed " << chiusure << " times; not opened without data: " << elenco
              << "\n";
    EXPECT_GE(aperte, 80);
}

}  // namespace
