// The journal revision (menu "b2", AMC) the way a user reaches it: the list filled, a line chosen, "&Varia".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <optional>

#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "core/store/records/controllo_anno.h"
#include "journal/forms/amc.h"
#include "journal/annullamento_riga.h"
#include "journal/forms/annsr.h"
#include "journal/forms/mcmg.h"
#include "journal/forms/mcmg2.h"
#include "journal/movimenti.h"
#include "journal/revisione.h"
#include "shell/menu.h"
#include "support/archivi_prova.h"
#include "support/forms/messaggi_veri.h"
#include "support/forms/programma.h"

namespace {

using namespace journal;
using journal::forms::AMC;

// How each widget took the focus, to show that a test types where a desktop would.
class MotiviFocus : public QObject {
public:
    MotiviFocus() { qApp->installEventFilter(this); }
    std::optional<Qt::FocusReason> primo(const QObject* o) const {
        for (const auto& [w, r] : motivi)
            if (w == o) return r;
        return std::nullopt;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::FocusIn) return false;
        // A widget gone is forgotten: another one may be made at its address.
        if (!primo(o))
            connect(o, &QObject::destroyed, this, [this, o] {
                std::erase_if(motivi, [o](const auto& m) { return m.first == o; });
            });
        motivi.emplace_back(o, static_cast<QFocusEvent*>(e)->reason());
        return false;
    }

private:
    std::vector<std::pair<const QObject*, Qt::FocusReason>> motivi;
};

class JournalRevisionForms : public test::ProgrammaAvviato {
protected:
    std::string fitti, banca;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        for (auto [nome, proprietario] : {std::pair{"Fitti passivi", "Costi diversi"}, {"Banca c/c", "Ricavi diversi"}})
            ASSERT_EQ(accounts::registra_nuova_voce(amb.ctx, {accounts::Livello::Sottoconto, nome, proprietario, "", {}})
                          .esito,
                      accounts::EsitoNuovaVoce::Registrata);
        fitti = accounts::cerca_voce(amb.ctx, "Fitti passivi")->codice;
        banca = accounts::cerca_voce(amb.ctx, "Banca c/c")->codice;
        amb.ctx.data_oggi = "15/03/" + amb.ctx.anno_lavoro;
        attiva();
        amb.messaggi.azzera();
    }
    std::string posta(const char* tipo, const char* giorno) {
        Movimento m;
        m.data_registrazione = amb.ctx.anno_lavoro + giorno;
        m.tipo_documento = tipo;
        RigaMovimento d;
        d.codice_conto = fitti;
        d.dare = *core::Valuta::da_testo("10");
        RigaMovimento a;
        a.codice_conto = banca;
        a.avere = d.dare;
        m.righe = {d, a};
        PrimaNota pn(amb.ctx);
        std::string numero;
        EXPECT_EQ(pn.registra(m, numero), core::STATO_OK);
        return numero;
    }
    std::size_t righe_giornale() {
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(amb.ctx, mc), core::STATO_OK);
        std::size_t n = 0;
        for (const auto& r : mc.scorri()) (void)r, ++n;
        return n;
    }
    // Runs "b2" and, inside the modal revision, `azione` on the list filled for the whole year.
    void in_revisione(std::function<void(AMC*)> azione) {
        test::quando_modale(w.get(), [this, azione](QWidget* m) {
            auto* f = qobject_cast<AMC*>(m);
            ASSERT_NE(f, nullptr);
            f->Text1->setText(QString::fromStdString("01/01/" + amb.ctx.anno_lavoro));
            f->text2->setText(QString::fromStdString("31/12/" + amb.ctx.anno_lavoro));
            ASSERT_TRUE(f->elenca_registrazioni());
            azione(f);
            if (f->isVisible()) f->reject();
        });
        w->esegui_voce_menu("b2");
    }
    static void scegli(AMC* f, const std::string& numero) {
        for (int i = 0; i < f->List1->count(); ++i)
            if (f->List1->item(i)->data(Qt::UserRole).toString().toStdString() == numero) {
                f->List1->setCurrentRow(i);
                return;
            }
        ADD_FAILURE() << "posting " << numero << " not listed";
    }
};

// The ways every date field takes a day of January: "2801", "28/01" and "28012026" (the working year).
std::vector<std::string> forme(const std::string& giorno, const std::string& anno) {
    return {giorno + "01", giorno + "/01", giorno + "01" + anno};
}

void digita(const std::string& testo) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(testo));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// Opened from the menu, a window's first date field takes the focus from the window's activation, as on a
// desktop: typed at once, in each way the date fields take, the date is the one typed, never today's. So in both
// dates of the revision list, in the registration date of the revision it opens, and in the date of the
// single-line annulment.
TEST_F(JournalRevisionForms, DatesTypedAsAWindowOpensAreTakenAsTyped) {
    const std::string anno = amb.ctx.anno_lavoro;
    const std::string numero = posta("mg", "0128");
    const std::vector<std::string> lista = forme("28", anno), revisione = forme("30", anno);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const std::string& t = lista[i];
        SCOPED_TRACE(t);
        MotiviFocus motivi;
        const std::string atteso = "28/01/" + anno;
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* f = qobject_cast<AMC*>(m);
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(QApplication::focusWidget(), f->Text1);
            EXPECT_EQ(motivi.primo(f->Text1), Qt::ActiveWindowFocusReason);
            digita(t);
            EXPECT_EQ(f->Text1->testo().toStdString(), atteso);
            ASSERT_EQ(QApplication::focusWidget(), f->text2);
            digita(t);
            EXPECT_EQ(f->text2->testo().toStdString(), atteso);
            EXPECT_EQ(amb.messaggi.tutto(), "");
            scegli(f, numero);
            test::quando_modale(f, [&](QWidget* r) {
                auto* g = r->findChild<journal::forms::MCMG2*>();
                ASSERT_NE(g, nullptr);
                ASSERT_EQ(QApplication::focusWidget(), g->Text1);
                EXPECT_EQ(g->Text1->testo().toStdString(), atteso);
                digita(revisione[i]);
                EXPECT_EQ(g->Text1->testo().toStdString(), "30/01/" + anno) << amb.messaggi.tutto();
                test::chiudi_dalla_cornice(r);
            });
            f->Command2->click();
            f->reject();
        });
        w->esegui_voce_menu("b2");

        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_OK};
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* f = qobject_cast<journal::forms::annsr*>(m);
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(QApplication::focusWidget(), f->Text1);
            EXPECT_EQ(motivi.primo(f->Text1), Qt::ActiveWindowFocusReason);
            digita(t);
            EXPECT_EQ(f->Text1->testo().toStdString(), atteso);
            EXPECT_EQ(f->List1->count(), 3);  // a blank row and the posting's two lines
            f->reject();
        });
        w->esegui_voce_menu("b8");
        EXPECT_EQ(amb.messaggi.tutto(), AVVISO_ANNULLAMENTO_RIGA);
        amb.messaggi.azzera();
    }
}

// A date is refused in its own field as it is left, by Tab or by a click on the other date, naming the field,
// with the program's own box; the field at fault keeps the focus, and only it. A "Dalla data" that was left
// unchecked (for the way out of the window, which the user did not take) is named when "Alla data" is left, and
// the focus goes back to it.
TEST_F(JournalRevisionForms, ADateIsRefusedInItsOwnFieldNamingItAndTheFocusGoesToTheFieldAtFault) {
    const std::string anno = amb.ctx.anno_lavoro;
    posta("mg", "0128");
    const std::string dalla = core::data_non_valida("il giorno 00 non esiste", "Dalla data");
    const std::string alla = core::data_non_valida("il giorno 00 non esiste", "Alla data");
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* f = qobject_cast<AMC*>(m);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), f->Text1);
        // `azione` with the program's own box, answered by Enter; what it said once the window manager gave the
        // window back, and where the focus is then.
        auto con_box = [&](const std::function<void()>& azione) {
            test::MessaggiVeri veri(amb.ctx);
            veri.con_invio(azione);
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            QCoreApplication::processEvents();
            return veri.visti;
        };
        using Detti = std::vector<std::string>;

        QTest::keyClicks(f->Text1, "0000");
        EXPECT_EQ(con_box([&] { QTest::keyClick(f->Text1, Qt::Key_Tab); }), Detti{dalla});
        EXPECT_EQ(QApplication::focusWidget(), f->Text1);
        EXPECT_EQ(con_box([&] { QTest::mouseClick(f->text2, Qt::LeftButton); }), Detti{dalla});
        ASSERT_EQ(QApplication::focusWidget(), f->Text1);
        EXPECT_EQ(f->Text1->testo().toStdString(), "00/00/" + anno);

        QTest::keyClicks(f->Text1, "0101");
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), f->text2);
        QTest::keyClicks(f->text2, "0000");
        EXPECT_EQ(con_box([&] { QTest::keyClick(f->text2, Qt::Key_Tab); }), Detti{alla});
        ASSERT_EQ(QApplication::focusWidget(), f->text2);
        QTest::keyClicks(f->text2, "3112");
        QTest::keyClick(f->text2, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), f->text2);
        EXPECT_EQ(amb.messaggi.tutto(), "");
        EXPECT_EQ(f->List1->count(), 3);  // a blank row and the posting's two lines

        // Left for "Annulla" (pressed, and the mouse let go elsewhere), "Dalla data" is not checked.
        QTest::mouseClick(f->Text1, Qt::LeftButton);
        QTest::keyClicks(f->Text1, "0000");
        QTest::mousePress(f->command1, Qt::LeftButton);
        QTest::mouseRelease(f->command1, Qt::LeftButton, {}, QPoint(-20, -20));
        ASSERT_TRUE(f->isVisible());
        EXPECT_EQ(amb.messaggi.tutto(), "");
        QTest::mouseClick(f->text2, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), f->text2);
        EXPECT_EQ(con_box([&] { QTest::keyClick(f->text2, Qt::Key_Tab); }), Detti{dalla});
        ASSERT_EQ(QApplication::focusWidget(), f->Text1);
        // Shift+Tab or a click on "Dalla data" go back to it as well: named once, and the focus is there.
        const std::pair<const char*, std::function<void()>> indietro[] = {
            {"Shift+Tab", [&] { QTest::keyClick(f->text2, Qt::Key_Backtab, Qt::ShiftModifier); }},
            {"a click on Dalla data", [&] { QTest::mouseClick(f->Text1, Qt::LeftButton); }},
        };
        for (const auto& [come, torna] : indietro) {
            SCOPED_TRACE(come);
            QTest::mousePress(f->command1, Qt::LeftButton);
            QTest::mouseRelease(f->command1, Qt::LeftButton, {}, QPoint(-20, -20));
            QTest::mouseClick(f->text2, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), f->text2);
            EXPECT_EQ(con_box(torna), Detti{dalla});
            ASSERT_EQ(QApplication::focusWidget(), f->Text1);
        }
        // Back at fault, it is typed right and the list is filled again.
        QTest::keyClicks(f->Text1, "0101");
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        QTest::keyClick(f->text2, Qt::Key_Tab);
        EXPECT_EQ(amb.messaggi.tutto(), "");
        EXPECT_EQ(f->List1->count(), 3);

        // Esc leaves the window from a date just refused, without a further word.
        QTest::mouseClick(f->Text1, Qt::LeftButton);
        QTest::keyClicks(f->Text1, "0000");
        EXPECT_EQ(con_box([&] { QTest::keyClick(f->Text1, Qt::Key_Tab); }), Detti{dalla});
        ASSERT_EQ(QApplication::focusWidget(), f->Text1);
        test::MessaggiVeri veri(amb.ctx);
        veri.con_invio([&] { QTest::keyClick(f->Text1, Qt::Key_Escape); });
        EXPECT_EQ(veri.visti, Detti{});
        EXPECT_FALSE(f->isVisible());
        if (f->isVisible()) f->reject();
    });
    w->esegui_voce_menu("b2");
}

TEST_F(JournalRevisionForms, OpenOnlyWithEveryWindowClosed) {
    ASSERT_TRUE(w->azione("b2")->isEnabled());
    w->esegui_voce_menu("sb1");
    ASSERT_NE(w->findChild<journal::forms::MCMG*>(), nullptr);
    w->esegui_voce_menu("b2");
    EXPECT_EQ(amb.messaggi.tutto(), shell::TESTO_FINESTRE_APERTE);
    EXPECT_EQ(w->findChild<AMC*>(), nullptr);
}

TEST_F(JournalRevisionForms, VariaDispatchesByThePostingsFirstLine) {
    const std::string generico = posta("mg", "0201");
    const std::string corrispettivo = posta("co", "0202");
    const std::string chiusura = posta("ce", "1231");
    in_revisione([&](AMC* f) {
        // A last date before the first takes the first: one day listed.
        f->Text1->setText(QString::fromStdString("02/02/" + amb.ctx.anno_lavoro));
        f->text2->setText(QString::fromStdString("01/01/" + amb.ctx.anno_lavoro));
        ASSERT_TRUE(f->elenca_registrazioni());
        EXPECT_EQ(f->text2->testo(), f->Text1->testo());
        EXPECT_EQ(f->List1->count(), 3);
        // A first date outside the working year is refused and lists nothing.
        f->Text1->setText("01/01/1999");
        EXPECT_FALSE(f->elenca_registrazioni());
        EXPECT_EQ(amb.messaggi.tutto(),
                  core::data_non_valida("la data non è nell'anno di lavoro " + amb.ctx.anno_lavoro, "Dalla data"));
        amb.messaggi.azzera();
        f->Text1->setText(QString::fromStdString("01/01/" + amb.ctx.anno_lavoro));
        f->text2->setText(QString::fromStdString("31/12/" + amb.ctx.anno_lavoro));
        ASSERT_TRUE(f->elenca_registrazioni());
        EXPECT_EQ(f->List1->count(), 9);
        EXPECT_EQ(f->List1->item(0)->text(), " ");
        // A blank row is no choice.
        f->List1->setCurrentRow(0);
        f->Command2->click();
        EXPECT_EQ(amb.messaggi.tutto(), MSG_NESSUN_ARTICOLO);
        EXPECT_EQ(amb.messaggi.beeps, 1);
        // Daily receipts open their own revision form with the posting's number; closed, nothing changes.
        amb.messaggi.azzera();
        test::quando_modale(f, [&](QWidget* m) {
            EXPECT_NE(m->findChild<QWidget*>("mcco2"), nullptr);
            EXPECT_EQ(amb.ctx.numero_registrazione_revisione, corrispettivo);
            test::chiudi_dalla_cornice(m);
        });
        scegli(f, corrispettivo);
        f->Command2->click();
        EXPECT_EQ(amb.ctx.numero_registrazione_revisione, "");
        // The filter lists one type only.
        f->Option[9]->click();
        EXPECT_EQ(f->List1->count(), 3);
        // A generic posting opens its revision; closed unsaved, the list is filled again.
        amb.messaggi.azzera();
        test::quando_modale(f, [&](QWidget* m) {
            auto* r = m->findChild<journal::forms::MCMG2*>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(amb.ctx.numero_registrazione_revisione, generico);
            test::chiudi_dalla_cornice(m);
        });
        f->List1->setCurrentRow(2);
        f->Command2->click();
        EXPECT_EQ(amb.ctx.numero_registrazione_revisione, "");
        EXPECT_EQ(f->List1->count(), 3);
        EXPECT_TRUE(f->isVisible());
    });
    EXPECT_EQ(righe_giornale(), 6u);

    // "No" to the annulment: nothing changes and the revision closes.
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    bool chiusa = false;
    in_revisione([&](AMC* f) {
        scegli(f, chiusura);
        f->Command2->click();
        chiusa = !f->isVisible();
    });
    EXPECT_TRUE(chiusa);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Si vogliono annullare le registrazioni della chiusura conti economici ?");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(righe_giornale(), 6u);

    // "Sì": the posting is gone and the flag emptied.
    core::RecControlloAnno ct;
    ASSERT_EQ(amb.ctx.hnd_ct.leggi_uguale("1", ct), core::STATO_OK);
    ct.chiusura_economici = "n";
    ASSERT_EQ(test::scrivi_da_solo(amb.ctx.hnd_ct, "1", ct, core::AGGIORNA), core::STATO_OK);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    in_revisione([&](AMC* f) {
        scegli(f, chiusura);
        f->Command2->click();
    });
    EXPECT_EQ(righe_giornale(), 4u);
    ASSERT_EQ(amb.ctx.hnd_ct.leggi_uguale("1", ct), core::STATO_OK);
    EXPECT_EQ(ct.chiusura_economici, "");
}

}  // namespace
