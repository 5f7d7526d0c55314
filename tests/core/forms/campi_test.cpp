/*
 * Drives date, amount and text fields with simulated keys, clicks and focus moves, then checks the
 * text shown, the value held, the messages and beeps, and where the focus ends. The usual path is
 * to fill the context, build a field on it, show it with prepara(), type, and leave with esci(),
 * which sets off the check made on leaving. A refused check leaves the focus in the field; an
 * accepted one lets it pass to the next widget. Messages and beeps add up in the fixture's
 * recorder until msg.azzera(), so a test that counts them for separate cases clears it in between.
 */
#include "core/forms/campi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/campi_conto.h"
#include "core/forms/messagg.h"
#include "support/forms/finestre.h"

using core::Valuta;
using core::forms::CampoData;
using core::forms::CampoImporto;
using core::forms::ControlloData;

namespace {

// The result is dereferenced unchecked, so pass only text that da_testo() accepts, such as
// "1234,5" or ",5".
Valuta euro(const char* testo) { return *Valuta::da_testo(testo); }

// A fresh window with the field under test and a plain field after it; the user tabs into the field.
class Fields : public ::testing::Test {
protected:
    Fields() { ctx.messaggi = &msg; }
    // The layout hands both fields to the window, so tests create them with new and do not delete
    // them. Another call replaces the window and destroys the earlier fields with it: a loop that
    // calls this needs a new field each time. The order of insertion makes Tab go from altro to
    // campo and then to the next field. A failed ASSERT_ here returns from this helper, not from
    // the test that called it.
    void prepara(QWidget* campo, QWidget* seguente = nullptr) {
        finestra = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(finestra.get());
        altro = new QLineEdit;
        layout->addWidget(altro);
        layout->addWidget(campo);
        layout->addWidget(seguente ? seguente : new QLineEdit);
        finestra->show();
        finestra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
        // The focus is parked elsewhere first: setFocus() on a widget that already has it sends no
        // focus event, and the field's entry code would not run.
        altro->setFocus(Qt::OtherFocusReason);
        campo->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), campo);
    }
    // Tab to the next field.
    void esci(QWidget* campo) { QTest::keyClick(campo, Qt::Key_Tab); }
    QWidget* dopo(QWidget* campo) { return campo->nextInFocusChain(); }

    // Members are destroyed in reverse order, so the window and its fields go before the context
    // they were built on, and the context before the recorder it points to.
    core::MessaggiRegistrati msg;
    core::Contesto ctx;
    std::unique_ptr<QWidget> finestra;
    QLineEdit* altro = nullptr;
};

TEST_F(Fields, DateStartsFromTheYearMask) {
    // With no year mask in the context, the field starts as blanks with the two slashes in place.
    EXPECT_EQ(CampoData(ctx).testo(), "__/__/____");
    ctx.maschera_data_anno = "__/__/2024";
    CampoData campo(ctx);
    EXPECT_EQ(campo.testo(), "__/__/2024");
    EXPECT_TRUE(campo.intatta());
    campo.setText("05/03/2013");
    EXPECT_FALSE(campo.intatta());
    // Goes back to the year mask, not to plain blanks; svuota(), tested further down, leaves no
    // text at all instead.
    campo.azzera();
    EXPECT_EQ(campo.testo(), "__/__/2024");
}

TEST_F(Fields, DateCheckedOnLeavingSaysWhatIsWrong) {
    // Typed digits go over the mask, so "2902" becomes 29/02/2024 under a 2024 mask and passes,
    // while under 2023 the same keys are refused. Under that mask "150375" shows 15/03/75__,
    // because neither 1975 nor 2075 lies between 1990 and 2050. The kind of check sets the
    // accepted years: 15/06/1899 passes with ampia, whereas generale refuses 1899. With nessuno
    // even the unfinished day 99 is let through.
    struct Caso {
        ControlloData controllo;
        const char* maschera;
        const char* battuto;
        // Text after leaving the field; a refused date stays as typed, ready to be corrected.
        const char* mostrato;
        const char* motivo;  // empty: valid
        // One beep for a refused key and one for a refused date: "ab" gives two for the letters
        // and one for the missing date, 3 in all.
        int beeps;
    } casi[] = {
        {ControlloData::generale, "", "15032024", "15/03/2024", "", 0},
        {ControlloData::generale, "", "31022024", "31/02/2024", "febbraio 2024 ha 29 giorni", 1},
        {ControlloData::generale, "", "00012024", "00/01/2024", "il giorno 00 non esiste", 1},
        {ControlloData::generale, "", "15132024", "15/13/2024", "il mese 13 non esiste", 1},
        {ControlloData::generale, "", "ab", "__/__/____", "manca la data", 3},  // letters beep and stay out
        {ControlloData::generale, "", "", "__/__/____", "manca la data", 1},
        {ControlloData::generale, "", "1503", "15/03/____", "manca l'anno", 1},
        {ControlloData::generale, "", "15031899", "15/03/1899", "l'anno deve essere tra il 1900 e il 2099", 1},
        {ControlloData::generale, "__/__/2024", "2902", "29/02/2024", "", 0},
        {ControlloData::generale, "__/__/2023", "2902", "29/02/2023", "febbraio 2023 ha 28 giorni", 1},
        {ControlloData::generale, "__/__/2023", "150375", "15/03/75__",
         "l'anno 75 in due cifre non è tra il 1990 e il 2050: va scritto con quattro cifre", 1},
        {ControlloData::esercizio, "__/__/2024", "0101", "01/01/2024", "", 0},
        {ControlloData::esercizio, "__/__/2024", "01012023", "01/01/2023", "la data non è nell'anno di lavoro 2024", 1},
        {ControlloData::ampia, "", "15061899", "15/06/1899", "", 0},
        {ControlloData::ampia, "", "15061849", "15/06/1849", "l'anno deve essere tra il 1850 e il 2100", 1},
        {ControlloData::nessuno, "", "99", "99/__/____", "", 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.mostrato);
        msg.azzera();
        ctx.maschera_data_anno = c.maschera;
        // The working year is cut from the mask: "__/__/2024" from position 6 gives "2024". The
        // min() keeps the start at 0 for an empty mask, where substr(6) would throw, and the
        // working year is then empty.
        ctx.anno_lavoro = std::string(c.maschera).substr(std::min<size_t>(6, strlen(c.maschera)));
        auto* campo = new CampoData(ctx, c.controllo);
        prepara(campo);
        QTest::keyClicks(campo, c.battuto);
        esci(campo);
        EXPECT_EQ(campo->testo(), c.mostrato);
        EXPECT_EQ(msg.beeps, c.beeps);
        if (!*c.motivo) {
            EXPECT_TRUE(msg.chiamate.empty()) << msg.tutto();
            EXPECT_EQ(QApplication::focusWidget(), dopo(campo));
        } else {
            // ASSERT_ rather than EXPECT_, because the next lines read element 0 and the list must
            // not be empty.
            ASSERT_EQ(msg.chiamate.size(), 1u);
            EXPECT_EQ(msg.chiamate[0].prompt, std::string("La data inserita non è valida: ") + c.motivo);
            EXPECT_EQ(msg.chiamate[0].titolo, "Errore");
            EXPECT_EQ(QApplication::focusWidget(), campo);
        }
    }
}

// A date field already showing a date (as a document date filled from the registration date), entered in every
// way a user enters it: what is typed next is read whole, from the day, and kept as read when the field is left.
TEST_F(Fields, ADateTypedIsReadWholeHoweverTheFieldWasEntered) {
    ctx.maschera_data_anno = "__/__/2026";
    ctx.anno_lavoro = "2026";
    auto* campo = new CampoData(ctx);
    campo->imposta_testo("10/03/2023");
    // Passed in by the test because it is needed by name: Shift+Tab starts from it, and Tab must
    // end on it.
    auto* seguente = new QLineEdit;
    prepara(campo, seguente);
    // A second top-level window, there to take the activation away and give it back. Showing it
    // may already do so, hence the wait for the first window before going on.
    QWidget altra_finestra;
    altra_finestra.show();
    finestra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));

    // dove is a fraction of the width, from 0 to 1, kept a few pixels inside the borders: in a
    // field 105 pixels wide, 0 clicks at x 2, 0.5 at 52 and 1 at 102.
    auto clic = [campo](double dove) {
        QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(int(2 + dove * (campo->width() - 5)), campo->height() / 2));
    };
    // Each way of entering has to start with the focus outside the field, or the step under test
    // would not be an entry.
    auto da_fuori = [&] {
        if (QApplication::focusWidget() == campo) esci(campo);
        altro->setFocus(Qt::OtherFocusReason);
    };
    // A failed ASSERT_ ends this lambda only, and the caller goes on; it also requires the lambda
    // to return void.
    auto riattiva = [&](QWidget* f) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    };
    // The name labels failures and picks out the refusal case below; entra must end with the focus
    // in the field, which the loop asserts before typing.
    struct Ingresso {
        const char* nome;
        std::function<void()> entra;
    } ingressi[] = {
        {"Tab", [&] { da_fuori(); QTest::keyClick(altro, Qt::Key_Tab); }},
        {"Shift+Tab", [&] { da_fuori(); seguente->setFocus(Qt::OtherFocusReason); QTest::keyClick(seguente, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"click at its start", [&] { da_fuori(); clic(0); }},
        {"click in its middle", [&] { da_fuori(); clic(0.5); }},
        {"click at its end", [&] { da_fuori(); clic(1); }},
        {"the window's activation", [&] {
             da_fuori();
             riattiva(&altra_finestra);
             campo->setFocus(Qt::OtherFocusReason);  // the focus the window gives the field when active again
             // Position 5 is the slash after the month. The caret is left there on purpose, to
             // prove that typing still starts from the day once the window is active again.
             campo->setCursorPosition(5);
             riattiva(finestra.get());
         }},
        {"a return from a message, the caret put in the middle", [&] {
             da_fuori();
             // The first click enters the field; the next one, now inside it, moves the caret. The
             // trip to the other window must make the field forget that position.
             clic(0);
             clic(0.5);
             riattiva(&altra_finestra);
             riattiva(finestra.get());
         }},
        {"after a refusal", [&] {
             da_fuori();
             clic(0.5);
             // Gives 32/02/2023, with the year taken from the date shown. Leaving is refused, the
             // message is cleared so that the loop can expect none, and the caret has to be back
             // at the start.
             QTest::keyClicks(campo, "3202");
             esci(campo);
             ASSERT_EQ(msg.chiamate.size(), 1u);
             EXPECT_EQ(msg.chiamate[0].prompt, "La data inserita non è valida: il giorno 32 non esiste");
             msg.azzera();
             EXPECT_EQ(campo->cursorPosition(), 0);
         }},
    };
    // What is left untyped comes from the date shown, not from the mask: "2801" gives 28/01/2023
    // although the mask says 2026. A separator closes a short part, so "1.9.12" pads day and month
    // to 01/09, and the two-digit year becomes 2012.
    struct Caso {
        const char* battuto;
        const char* data;
    } casi[] = {{"2801", "28/01/2023"},     {"28/01", "28/01/2023"},   {"28012026", "28/01/2026"},
                {"31082026", "31/08/2026"}, {"1.1.12", "01/01/2012"},  {"1.9.12", "01/09/2012"},
                {"150319", "15/03/2019"},   {"15/03/19", "15/03/2019"}};
    for (const Ingresso& i : ingressi)
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(i.nome) + ": " + c.battuto);
            // One field serves all 64 runs, 8 entries by 8 typed texts, so focus, text and
            // recorder are put back before each run.
            altro->setFocus(Qt::OtherFocusReason);
            campo->imposta_testo("10/03/2023");
            msg.azzera();
            i.entra();
            ASSERT_EQ(QApplication::focusWidget(), campo);
            // After a refusal the field still shows the refused date. The std::string makes this a
            // comparison of characters; two const char* would compare addresses.
            ASSERT_EQ(campo->testo(), i.nome == std::string("after a refusal") ? "32/02/2023" : "10/03/2023");
            QTest::keyClicks(campo, c.battuto);
            // Checked before leaving and again after: the date is already complete while typing,
            // and the check on leaving must not alter it.
            EXPECT_EQ(campo->testo(), c.data);
            esci(campo);
            EXPECT_EQ(QApplication::focusWidget(), seguente);
            EXPECT_EQ(campo->testo(), c.data);
            EXPECT_TRUE(msg.chiamate.empty()) << msg.tutto();
        }
}

// Backspace takes back the last key typed, down to the date shown before; a click inside the entered field puts
// the caret there and the digits typed go over what is shown, in place, a separator refused with a beep.
TEST_F(Fields, BackspaceUndoesTheTypingAndAClickInsideEditsInPlace) {
    ctx.maschera_data_anno = "__/__/2026";
    auto* campo = new CampoData(ctx);
    campo->imposta_testo("10/03/2023");
    prepara(campo);
    // The point closes the day, turning 1 into 01, and the second 1 opens the month, whose other
    // place goes blank. The year shown stays.
    QTest::keyClicks(campo, "1.1");
    EXPECT_EQ(campo->testo(), "01/1_/2023");
    // Takes back just the month's 1; the closed day remains, so the 2 typed next lands in the
    // month.
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, "2");
    EXPECT_EQ(campo->testo(), "01/2_/2023");
    // Three keys are still in force, the first 1, the point and the 2, so three Backspaces lead
    // back to the starting date.
    for (int i = 0; i < 3; ++i) QTest::keyClick(campo, Qt::Key_Backspace);
    EXPECT_EQ(campo->testo(), "10/03/2023");
    EXPECT_EQ(campo->cursorPosition(), 0);

    // the caret put on the month by a click: the month typed over
    QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(campo->width() / 2, campo->height() / 2));
    campo->setCursorPosition(3);  // the month, whatever the font
    QTest::keyClicks(campo, "04");
    EXPECT_EQ(campo->testo(), "10/04/2023");
    EXPECT_EQ(msg.beeps, 0);
    // The caret is moved without leaving the field, so editing stays in place: the 1 goes over the
    // 1 of 10 and changes nothing visible, and the point is refused with the single beep counted
    // below.
    campo->setCursorPosition(0);
    QTest::keyClicks(campo, "1.");
    EXPECT_EQ(campo->testo(), "10/04/2023");
    EXPECT_EQ(msg.beeps, 1);
}

TEST_F(Fields, AnUntouchedOptionalDateIsNotChecked) {
    ctx.maschera_data_anno = "__/__/2024";
    auto* campo = new CampoData(ctx);
    campo->imposta_facoltativa(true);
    prepara(campo);
    esci(campo);
    EXPECT_TRUE(msg.chiamate.empty());
    EXPECT_EQ(QApplication::focusWidget(), dopo(campo));

    // once something is typed it is checked like any other
    campo->setFocus(Qt::TabFocusReason);
    // With the year of the mask this makes 31/04/2024, a day that April does not have.
    QTest::keyClicks(campo, "31");
    QTest::keyClicks(campo, "04");
    esci(campo);
    EXPECT_EQ(msg.chiamate.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), campo);
}

// With the real message box: the window that the check opens takes the focus, and neither that nor the
// focus going back starts another check, in this field or in the next one.
TEST_F(Fields, TheMessageDoesNotRetriggerTheCheck) {
    // Shows the real message box, counts it and closes it by itself. The closing key is arranged
    // before the base call, because that call does not return while the box is open. Return goes
    // to the widget with the focus inside the box, or to the box if there is none.
    struct MessaggiContati : core::forms::MessaggiFinestra {
        int mostrati = 0;
        int messaggio(const std::string& p, int s, const std::string& t) override {
            ++mostrati;
            test::quando_modale(qApp, [](QWidget* m) {
                QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Return);
            });
            return MessaggiFinestra::messaggio(p, s, t);
        }
        void beep() override {}
    } finestra_messaggi;
    // Takes the place of the fixture's recorder, so in this test the messages are counted in
    // mostrati and msg stays empty.
    ctx.messaggi = &finestra_messaggi;

    auto* campo = new CampoData(ctx);
    auto* secondo = new CampoData(ctx);  // required and untouched: its own check would complain
    prepara(campo, secondo);
    QTest::keyClicks(campo, "31022024");
    QTest::keyClick(campo, Qt::Key_Tab);
    // The offscreen platform does not give the keyboard back to the window when the message closes: do it as a
    // window manager would.
    QTest::qWait(100);
    finestra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
    // More than one would mean that the focus, going to the box or coming back, had started the
    // check again in one of the two fields.
    EXPECT_EQ(finestra_messaggi.mostrati, 1);
    EXPECT_EQ(QApplication::focusWidget(), campo);

    // corrected, the field lets the focus go
    campo->setText("28/02/2024");
    QTest::keyClick(campo, Qt::Key_Tab);
    // Still one: the second field has the focus but has not been left, so its own check has not
    // run yet.
    EXPECT_EQ(finestra_messaggi.mostrati, 1);
    EXPECT_EQ(QApplication::focusWidget(), secondo);
}

TEST_F(Fields, AmountFormattedOnLeaving) {
    auto* campo = new CampoImporto(ctx);
    prepara(campo);
    QTest::keyClicks(campo, "1234,5");
    // No formatting while typing; the thousands point and the second decimal appear when the field
    // is left.
    EXPECT_EQ(campo->text(), "1234,5");
    esci(campo);
    EXPECT_EQ(campo->text(), "1.234,50");
    EXPECT_EQ(campo->valore(), euro("1234,5"));
    EXPECT_TRUE(msg.chiamate.empty());
    EXPECT_EQ(QApplication::focusWidget(), dopo(campo));

    // back in the field the plain number is edited
    campo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(campo->text(), "1234,50");
    // Selected so that the new digits replace the old amount instead of being added to it.
    campo->selectAll();
    QTest::keyClicks(campo, "12");
    // The point of the keypad has to come out as a decimal comma, giving 12,05.
    QTest::keyClick(campo, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(campo, "05");
    EXPECT_EQ(campo->text(), "12,05");
    esci(campo);
    EXPECT_EQ(campo->text(), "12,05");
    EXPECT_EQ(campo->valore(), euro("12,05"));

    // emptied, it is 0 and stays empty
    campo->setFocus(Qt::TabFocusReason);
    campo->clear();
    esci(campo);
    EXPECT_EQ(campo->text(), "");
    EXPECT_EQ(campo->valore(), Valuta());
}

TEST_F(Fields, AmountAcceptsOnlyWhatCanBeTyped) {
    // cifre limits the digits before the comma and decimali those after it: with 3 and 2, "12345"
    // stops at 123, and "1,234" stops at 1,23. Where decimali is 0 the comma itself is dropped, so
    // "7,5" becomes 75. A second comma, a letter, a typed point, or a minus where negativi is
    // false is dropped too, and the keys after it still count.
    struct Caso {
        int cifre, decimali;
        bool negativi;
        const char* battuto;
        const char* in_modifica;
        const char* mostrato;
    } casi[] = {
        {10, 2, false, "1,2,3", "1,23", "1,23"},        {10, 2, false, "12a3", "123", "123,00"},
        {10, 2, false, "1.234", "1234", "1.234,00"},    {3, 2, false, "12345", "123", "123,00"},
        {10, 2, false, "1,234", "1,23", "1,23"},        {10, 0, false, "7,5", "75", "75"},
        {10, 2, false, "-5", "5", "5,00"},              {10, 2, true, "-1234,5", "-1234,5", "-1.234,50"},
        {10, 2, false, "0", "0", "0,00"},               {10, 2, false, ",5", ",5", "0,50"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.battuto);
        auto* campo = new CampoImporto(ctx, c.cifre, c.decimali, c.negativi);
        prepara(campo);
        QTest::keyClicks(campo, c.battuto);
        EXPECT_EQ(campo->text(), c.in_modifica);
        esci(campo);
        EXPECT_EQ(campo->text(), c.mostrato);
        // The value is compared with the text seen while editing, before formatting: ",5" is worth
        // 0,50.
        EXPECT_EQ(campo->valore(), euro(c.in_modifica));
    }
    EXPECT_TRUE(msg.chiamate.empty()) << msg.tutto();
}

TEST_F(Fields, AnInvalidAmountKeepsTheFocus) {
    auto* campo = new CampoImporto(ctx);
    // A good value to start from: after each refusal valore() must still give this 10, not a part
    // of the bad text.
    campo->imposta_valore(euro("10"));
    prepara(campo);
    // The field is prepared once for the whole loop, since a refusal leaves the focus in it. The
    // last text is well formed, digits only, but there are eleven of them.
    for (const char* testo : {"1,2,3", "12a", ",", "-", "99999999999"}) {
        SCOPED_TRACE(testo);
        msg.azzera();
        campo->setText(testo);  // as pasted past the keyboard filter
        esci(campo);
        ASSERT_EQ(msg.chiamate.size(), 1u);
        EXPECT_EQ(msg.chiamate[0].prompt, "L'importo inserito non è valido");
        EXPECT_EQ(msg.chiamate[0].titolo, "Errore");
        EXPECT_EQ(msg.beeps, 1);
        EXPECT_EQ(QApplication::focusWidget(), campo);
        EXPECT_EQ(campo->text(), testo);
        EXPECT_EQ(campo->valore(), euro("10"));
    }
}

TEST_F(Fields, AmountIsNotReadBackFromTheShownText) {
    auto* campo = new CampoImporto(ctx);
    // The two decimals shown are a rounding of the four held. Reading the text back on leaving
    // would turn 1234,5678 into 1234,57 without a key being typed.
    campo->imposta_valore(euro("1234,5678"));
    EXPECT_EQ(campo->text(), "1.234,57");
    prepara(campo);  // in and out without typing
    EXPECT_EQ(campo->text(), "1234,57");
    esci(campo);
    EXPECT_EQ(campo->text(), "1.234,57");
    EXPECT_EQ(campo->valore(), euro("1234,5678"));

    // a displayed text changed behind the field's back is not its value
    campo->setText("9.999,99");
    EXPECT_EQ(campo->valore(), euro("1234,5678"));
}

TEST_F(Fields, SearchHelpInTheStatusBar) {
    // The spy is connected before prepara(), because the help text is sent when the field is
    // entered.
    QSignalSpy spia(&core::forms::BarraStato::istanza(), &core::forms::BarraStato::testoCambiato);
    auto* campo = new QLineEdit;
    core::forms::aiuto_ricerca_su(campo);
    prepara(campo);
    // last() needs a non-empty list, so this stops the test if no signal came.
    ASSERT_GE(spia.size(), 1);
    EXPECT_EQ(spia.last().at(0).toString(), "F5 ricerca facilitata");
    esci(campo);
    EXPECT_EQ(spia.last().at(0).toString(), "");
}

TEST_F(Fields, VatNumberWarnsAndLetsGoOn) {
    auto* campo = new QLineEdit;
    // The answer decides whether the focus may go: true lets it pass whatever the VAT check found,
    // so the message is just a warning. Returning false would hold the user in the field.
    core::forms::controlla_all_uscita(campo, [this, campo] {
        core::controlla_partita_iva(ctx, campo->text().toStdString());
        return true;
    });
    prepara(campo);
    QTest::keyClicks(campo, "A0000000000");
    esci(campo);
    ASSERT_EQ(msg.chiamate.size(), 1u);
    EXPECT_EQ(msg.chiamate[0].prompt, "La partita iva inserita non è corretta");
    EXPECT_EQ(msg.chiamate[0].stile, 64);
    EXPECT_EQ(QApplication::focusWidget(), dopo(campo));
    EXPECT_EQ(campo->text(), "A0000000000");
}

TEST_F(Fields, PreparedDateOnEntryKeepsACompleteDateAndARefusedOne) {
    ctx.maschera_data_anno = "__/__/2010";
    ctx.anno_lavoro = "2010";
    auto* campo = new CampoData(ctx);
    campo->imposta_prepara(true);
    campo->imposta_facoltativa(true);  // left untouched between the cases
    campo->setText("10/03/2010");
    prepara(campo);  // entered by Tab
    EXPECT_EQ(campo->testo(), "10/03/2010");
    // Incomplete in three ways: nothing typed, month missing, day half typed. On entry all three
    // give way to the year mask, whereas the complete date above was kept.
    for (const char* prima : {"__/__/____", "15/__/2010", "1_/03/____"}) {
        SCOPED_TRACE(prima);
        // The text is changed while the focus is elsewhere, so that the next setFocus() is a true
        // entry and prepares the date again.
        altro->setFocus(Qt::OtherFocusReason);
        campo->imposta_testo(prima);
        campo->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(campo->testo(), "__/__/2010");
    }

    // A date refused on leaving is still there, for correction, when the focus comes back.
    msg.azzera();
    QTest::keyClicks(campo, "3104");
    esci(campo);
    EXPECT_EQ(msg.chiamate.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(campo->testo(), "31/04/2010");
}

TEST_F(Fields, EmptiedRowDateGetsItsMaskBackAndReadsItsLeadingDigits) {
    ctx.maschera_data_anno = "__/__/2010";
    auto* campo = new CampoData(ctx, ControlloData::nessuno);
    prepara(campo);
    // Reading stops at the first character that is not a digit: 15/03/2010 gives 15 and 07/__/____
    // gives 7, while a blank in first place gives 0.
    struct Caso {
        const char* testo;
        long long valore;
    } casi[] = {{"__/__/2010", 0}, {"15/03/2010", 15}, {"_5/03/2010", 0}, {"07/__/____", 7}};
    for (const auto& c : casi) {
        campo->imposta_testo(c.testo);
        EXPECT_EQ(campo->valore_numerico(), c.valore) << c.testo;
    }
    // Leaves no text, not even blanks and slashes, and the field still counts as untouched.
    campo->svuota();
    EXPECT_EQ(campo->testo(), "");
    EXPECT_TRUE(campo->intatta());
    EXPECT_EQ(campo->valore_numerico(), 0);
    esci(campo);
    campo->setFocus(Qt::BacktabFocusReason);
    // Entering again ends the emptied state. The mask that comes back is the blank one, without
    // the 2010 of the context.
    EXPECT_FALSE(campo->svuotata());
    EXPECT_EQ(campo->testo(), "__/__/____");
    QTest::keyClicks(campo, "01022010");
    EXPECT_EQ(campo->testo(), "01/02/2010");
}

TEST_F(Fields, DigitFieldsRefuseOtherCharactersWithABeep) {
    // prima bears on the first digit: with '1' a 0 typed in the empty field is refused, while 19
    // goes in. In "a-,7" three keys are refused, one beep each, and the 7 remains.
    struct Caso {
        char prima;
        const char* battuto;
        const char* testo;
        int beeps;
    } casi[] = {{'0', "a-,7", "7", 3}, {'0', "0123456789", "0123456789", 0}, {'1', "0", "", 1}, {'1', "19", "19", 0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.battuto);
        msg.azzera();
        auto* campo = new core::forms::CampoTesto(ctx);
        campo->imposta_solo_cifre(c.prima);
        prepara(campo);
        QTest::keyClicks(campo, c.battuto);
        EXPECT_EQ(campo->text(), c.testo);
        EXPECT_EQ(msg.beeps, c.beeps);
    }

    // Enter is refused; Backspace, Delete, arrows and Tab still work.
    msg.azzera();
    auto* campo = new core::forms::CampoTesto(ctx);
    campo->imposta_solo_cifre();
    prepara(campo);
    QTest::keyClicks(campo, "123");
    QTest::keyClick(campo, Qt::Key_Return);
    EXPECT_EQ(msg.beeps, 1);
    // From 123, Backspace leaves 12, Left puts the caret before the 2, and Delete removes it. The
    // beep count stays at the one given by Enter.
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClick(campo, Qt::Key_Left);
    QTest::keyClick(campo, Qt::Key_Delete);
    EXPECT_EQ(campo->text(), "1");
    EXPECT_EQ(msg.beeps, 1);
    esci(campo);
    EXPECT_EQ(QApplication::focusWidget(), dopo(campo));

    // A date field filtered the same way.
    msg.azzera();
    auto* data = new CampoData(ctx, ControlloData::nessuno);
    data->imposta_solo_cifre();
    prepara(data);
    QTest::keyClicks(data, "1a");
    EXPECT_EQ(data->testo(), "1_/__/____");
    EXPECT_EQ(msg.beeps, 1);
}

TEST_F(Fields, FormKeysTypeTheKeypadCommaEverywhereAndRunF6) {
    auto* testo = new QLineEdit;
    auto* importo = new CampoImporto(ctx);
    prepara(testo, importo);
    int f6 = 0;
    // Installed on the window and not on the fields, so the plain QLineEdit gets the same keys as
    // the amount field.
    core::forms::gestisci_tasti_modulo(finestra.get(), [&f6] { ++f6; });
    // The cast gives both elements one type, without which the braced list would not compile.
    for (QLineEdit* campo : {testo, static_cast<QLineEdit*>(importo)}) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, "12");
        QTest::keyClick(campo, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(campo, "5");
        EXPECT_EQ(campo->text(), "12,5");
        QTest::keyClick(campo, Qt::Key_F6);
    }
    EXPECT_EQ(f6, 2);
    // The point of the main keyboard is a point.
    testo->clear();
    QTest::keyClicks(testo, ".");
    EXPECT_EQ(testo->text(), ".");
}

TEST_F(Fields, EntryAidsRunOnEntryFromAnotherFieldOnly) {
    auto* campo = new core::forms::CampoTesto(ctx);
    campo->setText("Incasso fattura");
    campo->imposta_seleziona_contenuto();
    int ingressi = 0;
    campo->imposta_all_ingresso([&ingressi] { ++ingressi; });
    // Refuses the text "no", so that the test can choose when leaving is refused.
    core::forms::controlla_all_uscita(campo, [campo] { return campo->text() != "no"; });
    prepara(campo);
    EXPECT_EQ(ingressi, 1);
    EXPECT_EQ(campo->selectedText(), "Incasso fattura");

    // Back from a menu or another window: no entry.
    campo->end(false);
    campo->clearFocus();
    campo->setFocus(Qt::PopupFocusReason);
    EXPECT_EQ(ingressi, 1);
    EXPECT_FALSE(campo->hasSelectedText());

    // Back from its own refused check: no entry, the text stays as typed.
    campo->setText("no");
    esci(campo);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(ingressi, 1);
    EXPECT_FALSE(campo->hasSelectedText());

    // Left for good and entered again by the form: an entry.
    campo->setText("Incasso");
    esci(campo);
    // Here the reason is OtherFocusReason, which counts as an entry, unlike the popup reason
    // above.
    campo->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ingressi, 2);
    EXPECT_EQ(campo->selectedText(), "Incasso");
}

}  // namespace
