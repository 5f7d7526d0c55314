// Every registered form, opened from its menu entry in the real main window after the demo company was chosen:
// it fits a small screen, and each way of closing it (its cancelling buttons, Esc) takes its window away with it,
// leaving the main window open and nothing behind, without the question that ends the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <iostream>

#include "form_registrate.h"

namespace {

using test::senza_mnemonico;

constexpr int SCHERMO_L = 1366;
constexpr int SCHERMO_A = 768;
constexpr const char* DOMANDA_USCITA = "Le finestre non risultano tutte chiuse";
// What Qt's message boxes leave beside their title for the window manager: a title bar's own measure.
constexpr int SPAZIO_CORNICE = 50;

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

// The title as the sub-window's title bar draws it: in bold when the window is active, cut 14 pixels short of the
// end of the style's label, as the styles draw it.
QString titolo_mostrato(QMdiSubWindow* s) {
    QStyleOptionTitleBar o;
    o.initFrom(s);
    o.titleBarFlags = s->windowFlags();
    o.titleBarState = s->windowState();
    const int b = s->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &o, s) ? 0 : 4;
    o.rect = QRect(b, b, s->width() - 2 * b, s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, s));
    const int etichetta = s->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, s).width();
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    return QFontMetrics(f).elidedText(s->windowTitle(), Qt::ElideRight, etichetta - 14);
}

// A window shows its title whole: a sub-window's title bar does not cut it, and a window of its own leaves room
// beside it for the window manager's buttons.
void titolo_intero(QWidget* finestra) {
    if (finestra->windowFlags() & Qt::FramelessWindowHint) return;  // no title bar: the notes draw their own
    if (auto* s = qobject_cast<QMdiSubWindow*>(finestra)) {
        EXPECT_EQ(titolo_mostrato(s).toStdString(), s->windowTitle().toStdString());
    } else {
        const QFontMetrics m(QApplication::font("QMdiSubWindowTitleBar"));
        EXPECT_GE(finestra->width(), m.horizontalAdvance(finestra->windowTitle()) + SPAZIO_CORNICE)
            << finestra->windowTitle().toStdString();
    }
}

QSize ingombro(QWidget* finestra) {
    QSize s = finestra->size().expandedTo(finestra->minimumSize());
    if (finestra->sizeHint().isValid()) s = s.expandedTo(finestra->sizeHint());
    if (finestra->minimumSizeHint().isValid()) s = s.expandedTo(finestra->minimumSizeHint());
    return s;
}

class FormChiuse : public test::FormRegistrate {
protected:
    // Opens the form and closes it in the given way; returns the closing buttons it found, {"-"} when the form
    // did not open. `modo`: a button's object name, or "Esc".
    QStringList apri_e_chiudi(const Apertura& a, const QString& modo, bool misura) {
        QStringList pulsanti;
        auto chiudi = [&](QWidget* finestra) {
            QWidget* form = test::form_in(finestra);
            pulsanti = pulsanti_di_chiusura(form);
            if (misura) {
                const QSize s = ingombro(finestra);
                EXPECT_LE(s.width(), SCHERMO_L) << "wide " << s.width();
                EXPECT_LE(s.height(), SCHERMO_A) << "high " << s.height();
                titolo_intero(finestra);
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
            // The company choice's "OK" confirms it: one still open is answered with a choice.
            if (a.form == "SCELTA" && f && f->isVisible()) {
                EXPECT_EQ(terminazioni, 0);
                test::scegli_azienda_prova(f);
            }
            const bool rimasta = f && f->isVisible();
            // An "OK" that checks what was typed may keep the window: it is not a way out then.
            if (rimasta && !per_ok) ADD_FAILURE() << "still open after " << modo.toStdString();
        };
        const bool aperta = con_form(a, chiudi);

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
        pulisci();
        return aperta ? pulsanti : QStringList{"-"};
    }
};

TEST_F(FormChiuse, EveryFormFitsTheScreenAndClosesByItsButtonsAndByEsc) {
    // Run under a font configuration of its own, the sizes are measured with its fonts only.
    test::controlla_caratteri_di_base();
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
