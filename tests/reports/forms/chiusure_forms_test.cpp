// The year-end forms the way a user reaches them: the demo company made by the program's first start and chosen,
// then "sv3", "sv4" and "sv6" from the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/detto.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "companies/comuni.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "journal/movimenti.h"
#include "reports/chiusure.h"
#include "reports/forms/chiusure.h"
#include "shell/azienda_prova.h"
#include "support/archivi_prova.h"
#include "support/forms/programma.h"
#include "support/processi.h"
#include "support/sql.h"

namespace {

using reports::forms::ChiusuraAnno;

// Starts from one balanced entry that leaves 1200 in debit on a cost account and 1200 in credit on
// the bank. Each closing therefore has one account to empty, and its result can be checked by
// hand.
class YearEndForms : public test::ProgrammaAvviato {
protected:
    std::string anno, profitti, merci, banca;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        // The transit accounts come with the demo company's chart.
        profitti = accounts::CONTO_PROFITTI_PERDITE;
        // The default level makes this a sottoconto, which can take postings; "Banche" below is
        // registered as a conto so that "Banca c/c" can go under it, and its own code is not
        // needed.
        merci = voce("Merci c/acquisti", "Costi diversi");
        voce("Banche", "Crediti", accounts::Livello::Conto);
        banca = voce("Banca c/c", "Banche");
        // A cost of 1200 paid from the bank.
        std::vector<journal::RigaMovimento> righe(2);
        righe[0].codice_conto = merci;
        righe[0].dare = *core::Valuta::da_testo("1200");
        righe[1].codice_conto = banca;
        righe[1].avere = *core::Valuta::da_testo("1200");
        journal::PrimaNota pn(ctx);
        std::string numero;
        // The braces fill the movement in order: date, document type, lines and an empty last
        // member. A fatal failure in SetUp makes the framework skip the test body.
        ASSERT_EQ(pn.registra({anno + "0301", journal::CAUSALE_MOVIMENTO_GENERICO, righe, {}}, numero),
                  core::STATO_OK);
        attiva();
        // Clears what the preparation may have logged, since the tests compare the whole log or
        // count its entries.
        amb.messaggi.azzera();
    }

    std::string voce(const std::string& descrizione, const std::string& proprietario,
                     accounts::Livello livello = accounts::Livello::Sottoconto) {
        // Reports a refused registration without stopping, because a function that returns a value
        // cannot use ASSERT.
        auto r = accounts::registra_nuova_voce(ctx, {livello, descrizione, proprietario, "", {}});
        EXPECT_EQ(r.esito, accounts::EsitoNuovaVoce::Registrata) << descrizione;
        return r.codice;
    }

    // Runs a year-end menu entry; `azione` works on its dialog while it is shown.
    void esegui(const char* chiave, std::function<void(ChiusuraAnno*)> azione) {
        // Set inside the callback, so an entry that opens no dialog, or one of another type, is
        // caught after the menu call returns.
        bool visto = false;
        // The callback is armed before the menu entry runs, because a modal dialog holds that call
        // until it closes.
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* f = qobject_cast<ChiusuraAnno*>(m);
            // This leaves the callback alone; visto then stays false and the check at the end
            // fails too.
            ASSERT_NE(f, nullptr);
            visto = true;
            azione(f);
            // A form that refused its input is still open here and is dismissed with its other
            // button so that the menu call can return. A test that wants to know whether the form
            // stayed open must therefore look inside `azione`, not after esegui.
            if (f->isVisible()) QTest::mouseClick(f->Command2, Qt::LeftButton);
        });
        w->esegui_voce_menu(chiave);
        EXPECT_TRUE(visto) << chiave;
    }
    static void ok(ChiusuraAnno* f) { QTest::mouseClick(f->command1, Qt::LeftButton); }

    // Collects the journal lines of one document type in the order the file yields them; the tests
    // rely on that order when they index the result.
    std::vector<core::RecMovContabile> righe(const char* tipo) {
        std::vector<core::RecMovContabile> v;
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(ctx, mc), core::STATO_OK);
        for (const auto& r : mc.scorri())
            if (r.tipo_documento == tipo) v.push_back(r);
        return v;
    }
    // Reads the account's stored final balance. Debits count as positive and credits as negative,
    // so the bank stands at -1200 after the fixture's entry.
    double saldo(const std::string& codice) {
        core::RecPianoConti r;
        EXPECT_EQ(ctx.hnd_pc.leggi_uguale(codice, r), core::STATO_OK);
        return r.saldo_finale;
    }
    // Joins the contents of four of the company's archives for the year into one string. Comparing
    // it before and after an operation shows whether anything in them changed, without checking
    // single records.
    std::string stato_anno() {
        std::string s;
        for (const char* f : {"ct", "mc", "pr", "pc"})
            s += test::contenuto(amb.store, core::NomeArchivio::di_anno(anno, "AB", f));
        return s;
    }
};

// The closing credits the cost account with its 1200 and debits the transit account with the same
// sum, leaving the bank alone. A second run must refuse and change nothing.
TEST_F(YearEndForms, IncomeStatementClosingPostsOnceThenRefuses) {
    // Widget values are copied out while the dialog is shown and checked once esegui has returned.
    QString caption, transito;
    bool chiuso = false;
    esegui("sv3", [&](ChiusuraAnno* f) {
        caption = f->windowTitle();
        transito = f->text2->text();
        f->Text1->imposta_testo(QString::fromStdString("31/12/" + anno));
        f->text3->setText("CH1");
        ok(f);
        chiuso = !f->isVisible();
    });
    EXPECT_EQ(caption.toStdString(), "Chiusura conti economici");
    EXPECT_EQ(transito.toStdString(), "Profitti e perdite");
    EXPECT_TRUE(chiuso);
    // Comparing the whole log also rules out any further message.
    EXPECT_EQ(amb.messaggi.tutto(), reports::MSG_PASSO_SUCCESSIVO);
    auto ce = righe("ce");
    ASSERT_EQ(ce.size(), 2u);
    EXPECT_EQ(ce[0].codice_conto, merci);
    // The account stood at 1200 in debit, so a credit of 1200 brings it to zero; the debit on the
    // next line moves the cost to the transit account.
    EXPECT_EQ(ce[0].importo_avere, 1200);
    EXPECT_EQ(ce[1].codice_conto, profitti);
    EXPECT_EQ(ce[1].importo_dare, 1200);
    // The reference is made of the account code, the date as yyyymmdd and the number typed in the
    // form, here "CH1".
    EXPECT_EQ(ce[1].riferimento_partita, profitti + anno + "1231CH1");
    EXPECT_EQ(saldo(merci), 0);
    EXPECT_EQ(saldo(profitti), 1200);
    EXPECT_EQ(saldo(banca), -1200);

    // Taken after the first closing, so it already holds the two "ce" lines that the second run
    // must not add again.
    const std::string prima = stato_anno();
    amb.messaggi.azzera();
    chiuso = false;
    esegui("sv3", [&](ChiusuraAnno* f) {
        f->Text1->imposta_testo(QString::fromStdString("31/12/" + anno));
        ok(f);
        chiuso = !f->isVisible();
    });
    // Unlike the refusals that keep the form open for a correction, this one closes it, as no
    // other input would help.
    EXPECT_TRUE(chiuso);
    EXPECT_EQ(amb.messaggi.tutto(), "Operazione già effettuata");
    EXPECT_EQ(stato_anno(), prima);
}

// Covers a name that is not in the chart, one that is there at the wrong level and an empty one.
// In each case the form must stay open with the focus on the account, and the archives must not
// change.
TEST_F(YearEndForms, AnUnusableTransitAccountIsNamedAndKeepsTheFormOnIt) {
    const std::string prima = stato_anno();
    // The same unknown name is tried twice because the two ways differ: text set by code never
    // gives the field the focus, while typed text is left with the focus in it when "OK" is
    // clicked. Both must end in a single message.
    struct Caso {
        const char* testo;
        bool digitato;  // typed with the focus in the field, then "OK" clicked
        std::string messaggio;
    } casi[] = {
        {"Nessuno", false, reports::testo_transitorio_mancante(reports::TipoChiusura::ChiusuraEconomici, "Nessuno")},
        {"Nessuno", true, reports::testo_transitorio_mancante(reports::TipoChiusura::ChiusuraEconomici, "Nessuno")},
        {"Crediti", false, reports::testo_transitorio_non_sottoconto("Crediti")},  // a mastro
        {"", false, reports::MSG_TRANSITORIO_VUOTO},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.testo) + (c.digitato ? " typed" : ""));
        // The counts below are exact, so each case starts from an empty log.
        amb.messaggi.azzera();
        bool aperto = false, sul_conto = false;
        esegui("sv3", [&](ChiusuraAnno* f) {
            f->Text1->imposta_testo(QString::fromStdString("31/12/" + anno));
            if (c.digitato) {
                f->text2->setFocus();
                // Selecting first makes the typed name replace the proposed one instead of being
                // added to it.
                f->text2->selectAll();
                QTest::keyClicks(f->text2, c.testo);
            } else {
                f->text2->setText(c.testo);
            }
            ok(f);
            aperto = f->isVisible();
            // Has to be read here: once the callback ends, esegui dismisses the form and the focus
            // is gone.
            sul_conto = QApplication::focusWidget() == f->text2;
        });
        EXPECT_TRUE(aperto);
        EXPECT_TRUE(sul_conto);
        // One beep and one message, even where leaving the field and pressing "OK" could both
        // object to the name.
        EXPECT_EQ(amb.messaggi.beeps, 1);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, c.messaggio);
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
    }
    // One comparison after the loop is enough, since a write by any of the cases would still show.
    EXPECT_EQ(stato_anno(), prima);
}

// A chart made before the transit accounts came with it: leaving the proposed account names the account to
// register and where, and writes nothing; registered as said, the closing posts on it.
TEST_F(YearEndForms, AChartWithoutTheTransitAccountSaysWhichToRegisterAndWhere) {
    // Removes the account that the demo chart brings, before the snapshot is taken, so the removal
    // is not counted as a change.
    ASSERT_EQ(test::cancella_da_solo(ctx.hnd_pc, accounts::CONTO_PROFITTI_PERDITE), core::STATO_OK);
    const std::string prima = stato_anno();
    bool aperto = false, sul_conto = false;
    esegui("sv3", [&](ChiusuraAnno* f) {
        // Keyboard focus needs an active window; without one focusWidget() could be null and the
        // Tab presses below would have no target.
        f->activateWindow();
        f->Text1->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(f->Text1, QString::fromStdString("3112" + anno));
        // Each Tab goes to whichever widget has the focus at that moment, so the keys follow the
        // form's own tab order. Within the three presses the account field is left and the refusal
        // brings the focus back to it, without "OK" being pressed.
        for (int campo = 0; campo < 3; ++campo) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        aperto = f->isVisible();
        sul_conto = QApplication::focusWidget() == f->text2;
    });
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(sul_conto);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "Il conto transitorio \"Profitti e perdite\" non esiste nel piano dei conti: va registrato, con questa "
              "descrizione, come sottoconto di un conto economico dal menù Piano conti, voce Registrazione; poi si "
              "ripete l'operazione");
    EXPECT_EQ(stato_anno(), prima);

    // The message asks for exactly this description under an income statement account. The new
    // code replaces the fixture's one, so the checks below hold whatever code the registration
    // assigns.
    profitti = voce("Profitti e perdite", "Costi diversi");
    amb.messaggi.azzera();
    esegui("sv3", [&](ChiusuraAnno* f) {
        f->Text1->imposta_testo(QString::fromStdString("31/12/" + anno));
        ok(f);
    });
    EXPECT_EQ(amb.messaggi.tutto(), reports::MSG_PASSO_SUCCESSIVO);
    const auto ce = righe("ce");
    ASSERT_EQ(ce.size(), 2u);
    EXPECT_EQ(ce[1].codice_conto, profitti);
    EXPECT_EQ(saldo(profitti), 1200);
}

// The count is taken as soon as the callback starts, before any input, which proves that the
// notice comes ahead of the user's work and not after "OK".
TEST_F(YearEndForms, BalanceSheetClosingShowsItsNoticeFirst) {
    QString transito;
    std::size_t messaggi_all_apertura = 0;
    esegui("sv4", [&](ChiusuraAnno* f) {
        messaggi_all_apertura = amb.messaggi.chiamate.size();
        transito = f->text2->text();
        f->Text1->imposta_testo(QString::fromStdString("31/12/" + anno));
        ok(f);
    });
    // Fatal, because the next lines read the first entry of the log.
    ASSERT_EQ(messaggi_all_apertura, 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, reports::MSG_AVVISO_PATRIMONIALI);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, reports::TITOLO_AVVISO_PATRIMONIALI);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_INFORMAZIONE);
    EXPECT_EQ(amb.messaggi.chiamate.size(), 1u);  // no final message
    EXPECT_EQ(transito.toStdString(), "Bilancio di chiusura");
    // One line empties the bank, from -1200 to 0, and the other is its counterpart on the transit
    // account.
    EXPECT_EQ(righe("cp").size(), 2u);
    EXPECT_EQ(saldo(banca), 0);
}

// "OK" is pressed on the untouched form: the transit account is proposed but the date is not, so
// the form must object, put the focus on the date and post no "ap" line.
TEST_F(YearEndForms, OpeningEntryWantsItsDateTyped) {
    QString transito;
    bool aperto = false, sulla_data = false;
    esegui("sv6", [&](ChiusuraAnno* f) {
        transito = f->text2->text();
        ok(f);
        aperto = f->isVisible();
        sulla_data = QApplication::focusWidget() == f->Text1;
    });
    EXPECT_EQ(transito.toStdString(), "Bilancio apertura");
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(sulla_data);
    EXPECT_TRUE(test::detto(amb.messaggi.tutto(), core::MSG_DATA_NON_VALIDA));
    EXPECT_TRUE(righe("ap").empty());
}

TEST_F(YearEndForms, AFailureKeepsTheFormAndItsInput) {
    // The trigger makes the database itself refuse the closing lines, so the failure comes during
    // the writing, after the input was accepted. It matches only "ce" lines. ABORT undoes just the
    // failing statement, so an unchanged state also shows that the rest of the operation was
    // rolled back.
    test::esegui_sql(amb.dir.dir() + anno + "AB.sqlite",
                     "CREATE TRIGGER blocca BEFORE INSERT ON mc WHEN NEW.tipo_documento = 'ce' "
                     "BEGIN SELECT RAISE(ABORT, 'no'); END;");
    const std::string prima = stato_anno();
    bool aperto = false;
    QString data, numero;
    esegui("sv3", [&](ChiusuraAnno* f) {
        f->Text1->imposta_testo(QString::fromStdString("30/12/" + anno));
        f->text3->setText("CH9");
        ok(f);
        aperto = f->isVisible();
        // The typed values must survive the failure so that the user can try again without
        // entering them anew.
        data = f->Text1->testo();
        numero = f->text3->text();
    });
    EXPECT_TRUE(aperto);
    EXPECT_EQ(data.toStdString(), "30/12/" + anno);
    EXPECT_EQ(numero.toStdString(), "CH9");
    // Only the first message is checked; others may follow it.
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
    EXPECT_EQ(stato_anno(), prima);
}

TEST_F(YearEndForms, AnotherInstanceOnTheCompanyWritesNothing) {
    // Holds the company for as long as the object lives, so it has to stay in scope until the
    // closing was tried. The assertion after it makes sure that the hold was really obtained;
    // otherwise the test would prove nothing.
    test::AltraIstanza altra(amb.dir.dir(), "AB");
    ASSERT_TRUE(altra.presa());
    const std::string prima = stato_anno();
    bool aperto = false;
    esegui("sv3", [&](ChiusuraAnno* f) {
        f->Text1->imposta_testo(QString::fromStdString("31/12/" + anno));
        ok(f);
        aperto = f->isVisible();
    });
    EXPECT_TRUE(aperto);
    EXPECT_EQ(amb.messaggi.tutto(), companies::MESSAGGIO_ARCHIVI_IN_USO);
    EXPECT_EQ(stato_anno(), prima);
}

}  // namespace
