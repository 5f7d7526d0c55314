// Every menu form on a real X display with a window manager, on a laptop's screen: a screenshot of each into the
// folder BRIXO_SCHERMATE names, and each form inside the screen with its lists whole. scripts/schermate.sh runs it
// under Xvfb and openbox; anywhere else it is skipped.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <iostream>

#include "accounts/voci.h"
#include "core/forms/misure.h"
#include "form_registrate.h"
#include "journal/forms/amc.h"
#include "journal/forms/vmc.h"
#include "journal/movimenti.h"
#include "reports/forms/schede.h"

namespace {

using test::senza_mnemonico;

constexpr const char* GRANDE = "99999999999,99";  // eleven integer digits, the most an amount field takes
constexpr const char* GRANDE_MOSTRATO = "99.999.999.999,99";

QHeaderView* testata(QAbstractItemView* v) {
    if (auto* t = qobject_cast<QTreeView*>(v)) return t->isHeaderHidden() ? nullptr : t->header();
    if (auto* t = qobject_cast<QTableView*>(v)) return t->horizontalHeader()->isHidden() ? nullptr : t->horizontalHeader();
    return nullptr;
}

// A heading of a column that holds amounts.
bool colonna_importi(const QString& titolo) {
    static const QRegularExpression importi(
        "^(Dare|Avere|Saldo|Importo|Imponibile|Iva|Totale|Imp\\.|Rit\\.|Non soggetto|Corrisposto|Residuo)",
        QRegularExpression::CaseInsensitiveOption);
    return importi.match(titolo.trimmed()).hasMatch();
}

class Schermate : public test::FormRegistrate {
protected:
    QString cartella;
    std::string anno;

    void SetUp() override {
        cartella = qEnvironmentVariable("BRIXO_SCHERMATE");
        if (cartella.isEmpty() || QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "run by scripts/schermate.sh on an X display";
        FormRegistrate::SetUp();
        if (HasFatalFailure()) return;
        QDir().mkpath(cartella);
        anno = ctx.anno_lavoro;
        ctx.data_oggi = "15/03/" + anno;
        posta_importi_grandi();
        w->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        attiva();
        QTest::qWait(300);  // the window manager's frame and the maximised size
    }

    // One posting of the largest amounts on two accounts of the chart, so that the journal view and the account
    // card show them.
    void posta_importi_grandi() {
        const std::string fitti =
            accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Fitti passivi", "Costi diversi", "", {}})
                .codice;
        const std::string banca =
            accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Banca c/c", "Ricavi diversi", "", {}})
                .codice;
        ASSERT_FALSE(fitti.empty() || banca.empty());
        journal::Movimento m;
        m.data_registrazione = anno + "0310";
        m.tipo_documento = journal::CAUSALE_MOVIMENTO_GENERICO;
        for (const auto& [conto, dare] : {std::pair{fitti, true}, std::pair{banca, false}}) {
            journal::RigaMovimento r;
            r.codice_conto = conto;
            (dare ? r.dare : r.avere) = *core::Valuta::da_testo(GRANDE);
            r.descrizione = "Canone di locazione del capannone";
            r.numero_documento = "X-1";
            r.data_documento = m.data_registrazione;
            m.righe.push_back(r);
        }
        journal::PrimaNota pn(ctx);
        std::string n;
        ASSERT_EQ(pn.registra(m, n), core::STATO_OK);
    }

    // What the user does first in the forms whose lists stay empty until asked: the journal view, the journal
    // revision and the account card list the posting.
    void riempi(QWidget* form) {
        const QString marzo = QString::fromStdString("10/03/" + anno);
        if (auto* v = qobject_cast<journal::forms::VMC*>(form)) {
            v->Text1->setText(marzo);
            v->text2->setText(marzo);
            v->elenca_movimenti();
        } else if (auto* r = qobject_cast<journal::forms::AMC*>(form)) {
            r->Text1->setText(marzo);
            r->text2->setText(marzo);
            r->elenca_registrazioni();
        } else if (auto* s = qobject_cast<reports::forms::visched*>(form)) {
            s->text2->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(s->text2, "Fitti passivi");
            QTest::keyClick(s->text2, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }

    // The form inside the screen, its frame included; a form in the main window inside the main window's area.
    void dentro_lo_schermo(QWidget* finestra) {
        const QRect schermo = finestra->screen()->geometry();
        if (auto* s = qobject_cast<QMdiSubWindow*>(finestra)) {
            EXPECT_TRUE(s->mdiArea()->viewport()->rect().contains(s->geometry()))
                << "sub-window " << s->geometry().width() << "x" << s->geometry().height() << " in an area of "
                << s->mdiArea()->viewport()->width() << "x" << s->mdiArea()->viewport()->height();
            EXPECT_TRUE(schermo.contains(w->frameGeometry()));
        } else {
            const QRect g = finestra->frameGeometry();
            EXPECT_TRUE(schermo.contains(g)) << "window " << g.x() << "," << g.y() << " " << g.width() << "x"
                                             << g.height();
        }
    }

    // The form has the room its layout asks for: nothing in it is cut by its frame.
    void intera_nella_cornice(QWidget* form) {
        const QSize minimo = form->minimumSizeHint();
        EXPECT_GE(form->width(), minimo.width()) << "form " << form->width() << " wide, needs " << minimo.width();
        EXPECT_GE(form->height(), minimo.height()) << "form " << form->height() << " high, needs " << minimo.height();
    }

    // Every list shows its columns side by side, or its horizontal scroll bar, and every amount column holds
    // the widest amount; a list of lines shows its longest line whole.
    void elenchi_interi(QWidget* form) {
        for (QAbstractItemView* v : form->findChildren<QAbstractItemView*>()) {
            if (!v->isVisible() || !v->model()) continue;
            SCOPED_TRACE(v->objectName().toStdString());
            if (auto* l = qobject_cast<QListWidget*>(v)) {
                const QFontMetrics m(l->font());
                for (int i = 0; i < l->count(); ++i)
                    EXPECT_LE(m.horizontalAdvance(l->item(i)->text()), l->viewport()->width())
                        << l->item(i)->text().toStdString();
                continue;
            }
            QHeaderView* h = testata(v);
            if (!h) continue;
            int larghezza = 0;
            for (int c = 0; c < h->count(); ++c) {
                if (h->isSectionHidden(c)) continue;
                larghezza += h->sectionSize(c);
                const QString titolo = v->model()->headerData(c, Qt::Horizontal).toString();
                if (!colonna_importi(titolo)) continue;
                EXPECT_GE(h->sectionSize(c), core::forms::larghezza_cella(v, core::forms::CAMPIONE_IMPORTO))
                    << "amount column " << titolo.toStdString();
                for (int r = 0; r < v->model()->rowCount(); ++r) {
                    const QString t = v->model()->index(r, c).data().toString();
                    EXPECT_GE(h->sectionSize(c), core::forms::larghezza_cella(v, t)) << t.toStdString();
                }
            }
            // A list wider than its place (the spreadsheet, the depreciation plan) scrolls to its last column.
            if (larghezza > v->viewport()->width() + 1) {
                EXPECT_TRUE(v->horizontalScrollBar()->isVisible())
                    << "columns " << larghezza << " in a list of " << v->viewport()->width();
            }
        }
    }

    void fotografa(const QString& nome) {
        QTest::qWait(150);
        const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(p.save(cartella + "/" + nome + ".png")) << nome.toStdString();
    }
};

TEST_F(Schermate, EveryMenuFormFitsTheScreenWithItsListsWhole) {
    test::controlla_caratteri_di_base();
    int n = 0;
    for (const Apertura& a : aperture()) {
        if (a.chiave.empty()) continue;
        SCOPED_TRACE(a.form + " from " + a.chiave);
        const QString nome = QString("%1_%2_%3")
                                 .arg(++n, 3, 10, QChar('0'))
                                 .arg(QString::fromStdString(a.chiave), QString::fromStdString(a.form));
        const bool aperta = con_form(a, [&](QWidget* finestra) {
            if (!finestra->isWindow()) w->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(finestra));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(finestra->window()));
            // The window manager frames a window of its own a moment after it shows.
            (void)QTest::qWaitFor([&] {
                const QRect g = finestra->frameGeometry();
                return g.width() > 1 && g.width() >= finestra->width() && g.height() >= finestra->height();
            });
            QWidget* form = test::form_in(finestra);
            riempi(form);
            QTest::qWait(150);
            fotografa(nome);
            dentro_lo_schermo(finestra);
            intera_nella_cornice(form);
            elenchi_interi(form);
            // The other pages of a tab widget, each with its own lists.
            for (QTabWidget* t : form->findChildren<QTabWidget*>()) {
                if (!t->isVisible()) continue;
                const int prima = t->currentIndex();
                for (int i = 0; i < t->count(); ++i) {
                    if (i == prima || !t->isTabEnabled(i)) continue;
                    SCOPED_TRACE(senza_mnemonico(t->tabText(i)).toStdString());
                    t->setCurrentIndex(i);
                    fotografa(QString("%1_%2").arg(nome).arg(i));
                    elenchi_interi(form);
                }
                t->setCurrentIndex(prima);
            }
            std::cout << nome.toStdString() << " " << finestra->frameGeometry().width() << "x"
                      << finestra->frameGeometry().height() << "\n";
            // The company choice is answered: closed without a choice, it leaves no company for the next forms.
            if (a.form == "SCELTA") test::scegli_azienda_prova(finestra);
        });
        if (!aperta) std::cout << nome.toStdString() << " not opened\n";
        pulisci();
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(n, 80);
}

}  // namespace
