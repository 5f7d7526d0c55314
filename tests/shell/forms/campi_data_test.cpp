// Every date field of every form, in the real main window after the demo company was chosen: however the field is
// entered, the date typed is the one it shows and keeps once left, or it is refused with a word.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/controlli.h"
#include "core/data_battuta.h"
#include "core/forms/campi.h"
#include "core/forms/chiusura.h"
#include "form_registrate.h"
#include "support/forms/messaggi_veri.h"

namespace {

using core::forms::CampoData;

bool raggiungibile(const QWidget* w, const QWidget* finestra) {
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && finestra->isAncestorOf(w);
}

class CampiData : public test::FormRegistrate {
protected:
    void SetUp() override {
        FormRegistrate::SetUp();
        if (HasFatalFailure()) return;
        attiva();
    }

    // The focus taken out of the form's fields to its frame, as a way out of the form: no field's check runs.
    static void fuori_dai_campi(CampoData* c) {
        const_cast<QWidget*>(core::forms::cornice_di(c))->setFocus(Qt::OtherFocusReason);
    }

    static void clic(CampoData* c, double dove) {
        fuori_dai_campi(c);
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(int(2 + dove * (c->width() - 5)), c->height() / 2));
    }

    // Shift+Tab from the field after it in the tab order, holding a date of its own when it is one.
    static void indietro(CampoData* c, QWidget* finestra, const std::string& anno) {
        fuori_dai_campi(c);
        QWidget* seguente = c->nextInFocusChain();
        while (seguente != c && !raggiungibile(seguente, finestra)) seguente = seguente->nextInFocusChain();
        if (auto* d = qobject_cast<CampoData*>(seguente)) d->imposta_testo(QString::fromStdString("01/01/" + anno));
        seguente->setFocus(Qt::TabFocusReason);
        QTest::keyClick(seguente, Qt::Key_Backtab, Qt::ShiftModifier);
    }

    // Left by Tab: kept in the field with a word, or left with a word, or left showing `mostrato`.
    void lascia(CampoData* c, const QString& mostrato) {
        QTest::keyClick(c, Qt::Key_Tab);
        const std::string detto = amb.messaggi.tutto();
        if (QApplication::focusWidget() == c) {
            EXPECT_NE(detto, "") << "kept in the field without a word";
        } else if (detto.empty()) {
            EXPECT_EQ(c->testo(), mostrato);
        }
    }

    // Runs `prova` on every date field a user can type in, in every form as its menu entry opens it, on each of its
    // pages; the number of fields.
    int per_ogni_campo(const std::function<void(CampoData*, QWidget* finestra)>& prova) {
        int campi = 0;
        for (const Apertura& a : aperture()) {
            SCOPED_TRACE(a.form + (a.chiave.empty() ? "" : " from " + a.chiave));
            con_form(a, [&](QWidget* finestra) {
                in_primo_piano(finestra);
                if (HasFatalFailure()) return;
                QWidget* form = test::form_in(finestra);
                std::set<CampoData*> provati;
                auto prova_visibili = [&] {
                    for (CampoData* c : form->findChildren<CampoData*>()) {
                        if (provati.count(c) || !raggiungibile(c, finestra) || c->isReadOnly()) continue;
                        provati.insert(c);
                        ++campi;
                        SCOPED_TRACE(c->objectName().toStdString());
                        prova(c, finestra);
                        if (HasFatalFailure()) return;
                    }
                };
                prova_visibili();
                // The fields of the other pages, each page shown as its tab does.
                for (QTabWidget* schede : form->findChildren<QTabWidget*>()) {
                    if (!schede->isVisible()) continue;
                    const int prima = schede->currentIndex();
                    for (int i = 0; i < schede->count() && !HasFatalFailure(); ++i) {
                        if (i == prima || !schede->isTabEnabled(i)) continue;
                        SCOPED_TRACE("page " + schede->tabText(i).toStdString());
                        schede->setCurrentIndex(i);
                        prova_visibili();
                    }
                    if (HasFatalFailure()) return;
                    schede->setCurrentIndex(prima);
                }
            });
            pulisci();
            if (HasFatalFailure()) break;
        }
        return campi;
    }
};

TEST_F(CampiData, EveryDateFieldTakesTheDateTypedHoweverItWasEntered) {
    const std::string anno = ctx.anno_lavoro;
    const QString atteso = QString::fromStdString("28/01/" + anno);
    struct Ingresso {
        const char* nome;
        std::function<bool(CampoData*, QWidget*)> entra;  // false: this field has no such way in
    };
    std::vector<Ingresso> ingressi = {
        {"a click at its start", [](CampoData* c, QWidget*) { clic(c, 0); return true; }},
        {"a click in its middle", [](CampoData* c, QWidget*) { clic(c, 0.5); return true; }},
        {"a click at its end", [](CampoData* c, QWidget*) { clic(c, 1); return true; }},
        {"Shift+Tab", [&](CampoData* c, QWidget* finestra) {
             indietro(c, finestra, anno);
             return QApplication::focusWidget() == c;
         }},
        {"a refusal", [&](CampoData* c, QWidget*) {
             clic(c, 0.5);
             QTest::keyClicks(c, "3202");
             QTest::keyClick(c, Qt::Key_Tab);
             if (QApplication::focusWidget() != c) return false;  // taken: the form checks it elsewhere
             EXPECT_EQ(amb.messaggi.tutto(), core::data_non_valida("il giorno 32 non esiste", c->nome()));
             amb.messaggi.azzera();
             return true;
         }},
        // The program's own box, a window of its own: closed, the focus comes back as the window's activation.
        {"a refusal in the message box", [&](CampoData* c, QWidget*) {
             clic(c, 0.5);
             QTest::keyClicks(c, "3202");
             test::MessaggiVeri veri(ctx);
             veri.con_invio([&] { QTest::keyClick(c, Qt::Key_Tab); });
             c->window()->activateWindow();  // as the window manager does once the box is gone
             EXPECT_TRUE(QTest::qWaitForWindowActive(c->window()));
             QCoreApplication::processEvents();
             if (QApplication::focusWidget() != c) return false;
             EXPECT_EQ(veri.visti, std::vector<std::string>{core::data_non_valida("il giorno 32 non esiste", c->nome())});
             return true;
         }},
    };
    const std::vector<std::string> battuti{"2801", "28/01", "2801" + anno};
    int prove = 0;
    std::map<std::string, int> mancati;
    const int campi = per_ogni_campo([&](CampoData* c, QWidget* finestra) {
        for (const Ingresso& i : ingressi)
            for (const std::string& battuto : battuti) {
                SCOPED_TRACE(std::string("entered by ") + i.nome + ": " + battuto);
                amb.messaggi.azzera();
                c->imposta_testo(QString::fromStdString("10/03/" + anno));
                if (!i.entra(c, finestra)) {
                    ++mancati[i.nome];
                    continue;
                }
                ASSERT_EQ(QApplication::focusWidget(), c);
                ++prove;
                QTest::keyClicks(c, QString::fromStdString(battuto));
                EXPECT_EQ(c->testo(), atteso);
                lascia(c, atteso);
            }
    });
    std::cout << "date fields " << campi << ", dates typed " << prove << "; ways in a field has not:";
    for (const auto& [nome, n] : mancati) std::cout << " " << nome << " " << n;
    std::cout << "\n";
    EXPECT_GE(campi, 40);
}

// One reading of what is typed gives one reason, the same in every field, whatever its check or the form's entry
// aids: a day its month has not, a two-digit year no year of 1990-2050 ends with, a date left empty (never typed in,
// or what it showed selected and deleted). Today is in the next year, so that a field left empty cannot take
// today's date in silence or refuse it for its year.
TEST_F(CampiData, EveryDateFieldRefusesADateForTheReasonItsKeysGive) {
    const std::string anno = ctx.anno_lavoro;
    ctx.data_oggi = "15/01/" + std::to_string(std::stoi(anno) + 1);
    const struct Caso {
        const char* battuto;
        const char* motivo;
        bool svuotata_a_tasti = false;  // what was shown selected and deleted, rather than never typed in
    } casi[] = {
        {"290226", "febbraio 2026 ha 28 giorni"},
        {"150365", "l'anno 65 in due cifre non è tra il 1990 e il 2050: va scritto con quattro cifre"},
        {"", "manca la data"},
        {"", "manca la data", true},
    };
    std::map<std::string, int> rifiutate;
    const int campi = per_ogni_campo([&](CampoData* c, QWidget*) {
        for (const Caso& caso : casi) {
            SCOPED_TRACE(std::string("typed \"") + caso.battuto + "\"" + (caso.svuotata_a_tasti ? ", emptied by keys" : ""));
            const std::string atteso = core::data_non_valida(caso.motivo, c->nome());
            c->imposta_testo(QString::fromStdString("10/03/" + anno));
            // Left first when it holds the focus (the window's first field, or refused): the window's frame would
            // give the focus back to it, and the click would put the caret in it rather than enter it.
            if (QApplication::focusWidget() == c) QTest::keyClick(c, Qt::Key_Tab);
            clic(c, 0.5);
            ASSERT_EQ(QApplication::focusWidget(), c);
            if (caso.svuotata_a_tasti) {
                QTest::keyClick(c, Qt::Key_Home);
                QTest::keyClick(c, Qt::Key_End, Qt::ShiftModifier);
                QTest::keyClick(c, Qt::Key_Delete);
            } else if (!*caso.battuto) {
                c->azzera();  // emptied, as the user leaves it
            }
            amb.messaggi.azzera();
            QTest::keyClicks(c, caso.battuto);
            const QString mostrato = c->testo();
            SCOPED_TRACE("shown " + mostrato.toStdString());
            QTest::keyClick(c, Qt::Key_Tab);
            const std::string detto = amb.messaggi.tutto();
            if (QApplication::focusWidget() == c) {
                EXPECT_EQ(detto, atteso);
                ++rifiutate[caso.battuto];
            } else if (detto.rfind(core::MSG_DATA_NON_VALIDA, 0) == 0) {
                EXPECT_EQ(detto, atteso);
            } else if (*caso.battuto) {
                // Not checked on leaving: it keeps what was typed, and the check of its save reads the same reason.
                EXPECT_EQ(c->testo(), mostrato);
                EXPECT_EQ(core::difetto_calendario(c->testo().toStdString()), caso.motivo);
            }
        }
        c->imposta_testo(QString::fromStdString("10/03/" + anno));  // refused, it would hold the next field up
    });
    std::cout << "date fields " << campi << "; refused on leaving:";
    for (const auto& [battuto, n] : rifiutate) std::cout << " \"" << battuto << "\" " << n;
    std::cout << "\n";
    EXPECT_GE(campi, 40);
}

// A click inside a field that has the focus puts the caret there: the digits typed go over what is shown, in
// order, and a key with no place left beeps. Another date is never kept in silence.
TEST_F(CampiData, DigitsTypedAfterAClickInsideTheFieldAreShownOrHeard) {
    const QString data = QString::fromStdString("01/03/" + ctx.anno_lavoro);
    const int campi = per_ogni_campo([&](CampoData* c, QWidget*) {
        for (double dove : {0.5, 0.9}) {
            SCOPED_TRACE(dove);
            c->imposta_testo(data);
            clic(c, 0);
            ASSERT_EQ(QApplication::focusWidget(), c);
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(int(2 + dove * (c->width() - 5)), c->height() / 2));
            amb.messaggi.azzera();
            QTest::keyClicks(c, "2601");
            const QString mostrato = c->testo();
            if (amb.messaggi.beeps == 0) {
                EXPECT_TRUE(QString(mostrato).remove('/').contains("2601")) << mostrato.toStdString();
            }
            lascia(c, mostrato);
            c->imposta_testo(data);  // a date refused would hold the next field's checks up
        }
    });
    EXPECT_GE(campi, 40);
}

// The journal's views and prints and the account card: a date typed, left by Tab and entered again by Shift+Tab,
// stays; left again untouched it is still the date typed, not the one the window proposes.
TEST_F(CampiData, ADateTypedStaysWhenItsFieldIsEnteredAgain) {
    const std::string anno = ctx.anno_lavoro;
    const std::vector<std::string> battuti{"0101", "3101", "3101"};
    for (const char* nome : {"AMC", "annsr", "VMC", "STMC", "visched"}) {
        SCOPED_TRACE(nome);
        Apertura apertura{nome, "", false};
        for (const Apertura& a : aperture())
            if (a.form == nome) apertura = a;
        int date = 0;
        const bool aperta = con_form(apertura, [&](QWidget* finestra) {
            in_primo_piano(finestra);
            if (HasFatalFailure()) return;
            amb.messaggi.azzera();  // what the window says as it opens
            for (CampoData* c : test::form_in(finestra)->findChildren<CampoData*>()) {
                if (!raggiungibile(c, finestra) || date == int(battuti.size())) continue;
                const std::string battuto = battuti[date++];
                const QString data = QString::fromStdString(battuto.substr(0, 2) + "/" + battuto.substr(2) + "/" + anno);
                SCOPED_TRACE(c->objectName().toStdString());
                clic(c, 0);
                QTest::keyClicks(c, QString::fromStdString(battuto));
                QTest::keyClick(c, Qt::Key_Tab);
                ASSERT_NE(QApplication::focusWidget(), c) << amb.messaggi.tutto();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                ASSERT_EQ(QApplication::focusWidget(), c);
                EXPECT_EQ(c->testo(), data);
                QTest::keyClick(c, Qt::Key_Tab);
                EXPECT_EQ(c->testo(), data);
                EXPECT_EQ(amb.messaggi.tutto(), "");
            }
        });
        EXPECT_TRUE(aperta);
        EXPECT_GE(date, 1);
        pulisci();
    }
}

}  // namespace
