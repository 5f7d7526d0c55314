// The forms whose titles are wider than what they hold, opened as the program opens them after the demo company was
// chosen, show their titles whole: a sub-window is as wide as its title bar needs for the title, and a form that
// opens as a window of its own leaves room beside its title for the window manager's buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <set>

#include "core/forms/modale.h"
#include "shell/menu.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"

namespace {

// What Qt's message boxes leave beside their title for the window manager: a title bar's own measure.
constexpr int SPAZIO_CORNICE = 50;

const std::set<std::string> TITOLI_LUNGHI{"REGRA", "APANNO", "AMMBENE", "ANNAMM", "ELENBENE"};

// The title as the sub-window's title bar draws it, cut where the style's label ends.
QString titolo_mostrato(QMdiSubWindow* s) {
    QStyleOptionTitleBar o;
    o.initFrom(s);
    o.titleBarFlags = s->windowFlags();
    o.titleBarState = s->windowState();
    const int b = s->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &o, s) ? 0 : 4;
    o.rect = QRect(b, b, s->width() - 2 * b, s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, s));
    const int etichetta = s->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, s).width();
    const QFontMetrics m(QApplication::font("QMdiSubWindowTitleBar"));
    return m.elidedText(s->windowTitle(), Qt::ElideRight, etichetta);
}

class TitoliForms : public test::ProgrammaAvviato {};

TEST_F(TitoliForms, LongTitlesShowWhole) {
    w->resize(1366, 738);
    std::set<std::string> dal_menu;
    std::vector<std::pair<std::string, bool>> aperture;
    for (const auto& voce : shell::azioni_menu()) {
        QAction* azione = w->azione(voce.chiave);
        if (!azione || !azione->isEnabled()) continue;
        const std::string form = shell::form_della_voce(voce, ctx.rec_param_lettura);
        if (form.empty() || !registro.registrata(form) || !dal_menu.insert(form).second) continue;
        aperture.push_back({form, voce.mostra == shell::Mostra::Modale});
    }
    const std::set<std::string> non_modali{"REGPAG", "REGPAG2", "NOTES", "NOTES2", "Foglio"};
    for (const auto& n : registro.nomi())
        if (!dal_menu.count(n)) aperture.push_back({n, !non_modali.count(n)});
    int misurate = 0;
    for (const auto& [form, modale] : aperture) {
        if (!TITOLI_LUNGHI.count(form)) continue;
        SCOPED_TRACE(form);
        auto misura = [&](QWidget* finestra) {
            ++misurate;
            EXPECT_LE(finestra->width(), 1366);
            if (auto* s = qobject_cast<QMdiSubWindow*>(finestra)) {
                EXPECT_EQ(titolo_mostrato(s), s->windowTitle());
            } else {
                const QFontMetrics m(QApplication::font("QMdiSubWindowTitleBar"));
                EXPECT_GE(finestra->width(), m.horizontalAdvance(finestra->windowTitle()) + SPAZIO_CORNICE);
            }
        };
        if (modale) {
            QObject attesa;
            test::quando_modale(&attesa, [&](QWidget* m) {
                misura(m);
                if (auto* d = qobject_cast<QDialog*>(m)) d->done(QDialog::Rejected);
                else m->close();
            });
            w->mostra_form(form, true);
        } else {
            const auto prima = w->area()->subWindowList();
            w->mostra_form(form, false);
            QApplication::processEvents();
            for (QMdiSubWindow* s : w->area()->subWindowList())
                if (!prima.contains(s)) misura(s);
        }
        w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        amb.messaggi.azzera();
    }
    EXPECT_EQ(misurate, static_cast<int>(TITOLI_LUNGHI.size()));
}

}  // namespace
