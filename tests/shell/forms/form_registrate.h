#pragma once
// Every registered form, opened from its menu entry in the real main window after the demo company was chosen
// (the forms other windows open, by name through the registry), and whatever it left cleared afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/forms/modale.h"
#include "shell/menu.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"

namespace test {

inline QString senza_mnemonico(QString t) { return t.remove('&').trimmed(); }

// The form inside what a menu entry opened: the widget of a sub-window, or the form in a modal frame.
inline QWidget* form_in(QWidget* finestra) {
    if (auto* s = qobject_cast<QMdiSubWindow*>(finestra)) return s->widget();
    if (auto* c = qobject_cast<core::forms::CorniceModale*>(finestra)) return c->form();
    return finestra;
}

// Ends whatever modal window is showing or closes a window, as the tests do once they are through with it.
inline void chiudi_finestra(QWidget* f) {
    if (!f || !f->isVisible()) return;
    if (auto* d = qobject_cast<QDialog*>(f)) {
        d->done(QDialog::Rejected);
    } else if (auto* s = qobject_cast<QMdiSubWindow*>(f)) {
        s->close();
    } else {
        f->close();
    }
}

class FormRegistrate : public ProgrammaAvviato {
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

    // Opens the form and runs `azione` on the window it stands in while it shows (inside its exec() when modal);
    // a window the action leaves open is closed afterwards. False when the form did not open.
    bool con_form(const Apertura& a, const std::function<void(QWidget* finestra)>& azione) {
        bool aperta = false;
        auto su_finestra = [&](QWidget* finestra) {
            if (!form_in(finestra)) return;
            aperta = true;
            QPointer<QWidget> f(finestra);
            azione(finestra);
            chiudi_finestra(f);
        };
        if (a.modale) {
            // The wait ends with this opening: a form that did not show modally leaves nothing pending.
            QObject attesa;
            quando_modale(&attesa, su_finestra);
            apri(a);
        } else {
            const auto prima = w->area()->subWindowList();
            apri(a);
            for (QMdiSubWindow* s : w->area()->subWindowList())
                if (!prima.contains(s)) su_finestra(s);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return aperta;
    }

    // The window a form stands in brought to the front and active, as a click on it does.
    void in_primo_piano(QWidget* finestra) {
        if (auto* s = qobject_cast<QMdiSubWindow*>(finestra)) w->area()->setActiveSubWindow(s);
        finestra->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra->window()));
    }

    // Whatever is left is cleared, so that one failure does not spill over the next form.
    void pulisci() {
        w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        amb.messaggi.azzera();
        terminazioni = 0;
    }
};

}  // namespace test
