/*
 * Checks the message box MESSAGG, from its looks to the number it answers with. Table-driven tests
 * pair style numbers with the buttons, icon, focus and key answers they must give; others compare
 * the real geometry with what disposizione_messaggio and altezze_messaggio compute, converted by
 * px. The answers are 1 for OK, 6 for SI, 7 for NO, 2 for Annulla and 0 when no button was used.
 * The last tests go through messaggio(), which returns only when the box has closed, so the code
 * that answers the box must be queued before the call.
 */
#include "core/forms/messagg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <QTimer>

#include "core/forms/twips.h"
#include "support/forms/finestre.h"

using core::forms::MESSAGG;

namespace {

// Shows the window and gives it the keyboard, as exec() would.
void mostra(MESSAGG& m) {
    // show() returns at once, unlike exec(), so the test can inspect the open box and send it keys
    // itself.
    m.show();
    m.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
}

TEST(MessageBox, ButtonsFocusAndIconByStyle) {
    // Style 292 is 36 plus 256: both show SI and NO with Image3, but the focus moves from Command2
    // to command3. Styles 0 and 32 show OK, SI and NO together with no icon, and 35 is the one row
    // that also shows command4.
    struct Caso {
        int stile;
        bool ok, si, no;
        const char* fuoco;
        const char* icona;  // nullptr: none
    } casi[] = {
        {16, true, false, false, "command1", "Image4"}, {48, true, false, false, "command1", "Image1"},
        {64, true, false, false, "command1", "Image2"}, {4, false, true, true, "Command2", "Image3"},
        {36, false, true, true, "Command2", "Image3"},  {292, false, true, true, "command3", "Image3"},
        {308, false, true, true, "command3", "Image1"}, {0, true, true, true, "command1", nullptr},
        {32, true, true, true, "command1", nullptr},    {35, false, true, true, "Command2", "Image3"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.stile);
        MESSAGG m("Testo di prova", c.stile, "Titolo");
        mostra(m);
        EXPECT_EQ(m.command1->isVisible(), c.ok);
        EXPECT_EQ(m.Command2->isVisible(), c.si);
        EXPECT_EQ(m.command3->isVisible(), c.no);
        // The way back of the question that has one, beside "NO" and inside the window.
        EXPECT_EQ(m.command4->isVisible(), c.stile == 35);
        if (c.stile == 35) {
            EXPECT_EQ(m.command4->text(), "&Annulla");
            EXPECT_TRUE(m.rect().contains(m.command4->geometry()));
            EXPECT_LT(m.command3->geometry().right(), m.command4->x());
            EXPECT_GE(m.Command2->x(), 0);
        }
        EXPECT_EQ(m.command1->text(), "&OK");
        EXPECT_EQ(m.Command2->text(), "&SI");
        EXPECT_EQ(m.command3->text(), "&NO");
        // ASSERT, because the next line dereferences the focused widget.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.fuoco);
        for (const char* nome : {"Image1", "Image2", "Image3", "Image4"}) {
            auto* img = m.findChild<QLabel*>(nome);
            ASSERT_NE(img, nullptr);
            // The test on c.icona comes first so that a row without an icon never compares a
            // string with a null pointer; for such a row all four images must be hidden. The
            // hidden ones still need a loaded pixmap.
            EXPECT_EQ(img->isVisible(), c.icona && std::string(nome) == c.icona) << nome;
            EXPECT_FALSE(img->pixmap().isNull()) << nome;
        }
        EXPECT_FALSE(m.Label2->isVisible());
        EXPECT_EQ(m.Label1->text(), "Testo di prova");
        m.done(0);
    }
}

// Enter presses the button with the focus; Esc presses "OK", or "NO" in a question, or "Annulla" where it is shown:
// it never answers yes.
TEST(MessageBox, EnterAndEsc) {
    // Enter depends on where the focus starts: 36 starts on SI and answers 6, 292 starts on NO and
    // answers 7. Esc ignores the focus, so both answer 7, while 35 answers 2 through its extra
    // button.
    struct Caso {
        int stile;
        Qt::Key tasto;
        int risposta;
    } casi[] = {
        {48, Qt::Key_Return, 1}, {48, Qt::Key_Escape, 1}, {16, Qt::Key_Enter, 1},  {64, Qt::Key_Escape, 1},
        {36, Qt::Key_Return, 6}, {4, Qt::Key_Return, 6},  {292, Qt::Key_Return, 7}, {308, Qt::Key_Return, 7},
        {36, Qt::Key_Escape, 7}, {4, Qt::Key_Escape, 7},  {292, Qt::Key_Escape, 7}, {308, Qt::Key_Escape, 7},
        {35, Qt::Key_Return, 6}, {35, Qt::Key_Escape, 2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.stile) + " " + std::to_string(c.tasto));
        MESSAGG m("Confermi?", c.stile, "");
        mostra(m);
        // Sent to the focused button rather than to the box, as a typed key would arrive.
        QTest::keyClick(QApplication::focusWidget(), c.tasto);
        EXPECT_EQ(m.risposta(), c.risposta);
        EXPECT_FALSE(m.isVisible());
    }
    // Tab runs over the visible buttons from "NO" to "SI".
    MESSAGG m("Confermi?", 292, "");
    // Style 292 starts on "NO", so a single Tab has to wrap round to "SI", and Space then answers
    // 6.
    mostra(m);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m.Command2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(m.risposta(), 6);
}

TEST(MessageBox, Title) {
    EXPECT_EQ(MESSAGG("x", 48, "").windowTitle(), "Brixo 7 Cont. Dedodurud");
    // Blanks count as a title: they are neither trimmed nor replaced by the default.
    EXPECT_EQ(MESSAGG("x", 48, "   ").windowTitle(), "   ");
    EXPECT_EQ(MESSAGG("x", 48, "SBILANCIO").windowTitle(), "SBILANCIO");
}

TEST(MessageBox, WidthBandsAtTheirBounds) {
    // Each band starts at its lower bound: 2799 still gets the narrowest layout, 2800 already the
    // next. The rows sit on both sides of 2800, 6750, 18000 and 27000. Only the narrowest band
    // centres the text, in a label 4780 wide from 1; at 2800 the label starts at 960 and is 3375
    // wide.
    struct Caso {
        int w;
        core::forms::DisposizioneMessaggio d;
    } casi[] = {
        {0, {4785, 1, 480, 4780, true, 1665, 1050, 2385}},
        {2799, {4785, 1, 480, 4780, true, 1665, 1050, 2385}},
        {2800, {4785, 960, 480, 3375, false, 1665, 1050, 2385}},
        {6749, {4785, 960, 480, 3375, false, 1665, 1050, 2385}},
        {6750, {6795, 960, 300, 5295, false, 2670, 2062, 3397}},
        {17999, {6795, 960, 300, 5295, false, 2670, 2062, 3397}},
        {18000, {9015, 960, 360, 7575, false, 3780, 3172, 4507}},
        {26999, {9015, 960, 360, 7575, false, 3780, 3172, 4507}},
        {27000, {11235, 960, 240, 9855, false, 4890, 4282, 5617}},
        {90000, {11235, 960, 240, 9855, false, 4890, 4282, 5617}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.w);
        auto d = core::forms::disposizione_messaggio(c.w);
        EXPECT_EQ(d.larghezza_finestra, c.d.larghezza_finestra);
        EXPECT_EQ(d.label1_left, c.d.label1_left);
        EXPECT_EQ(d.label1_top, c.d.label1_top);
        EXPECT_EQ(d.label1_width, c.d.label1_width);
        EXPECT_EQ(d.centrato, c.d.centrato);
        EXPECT_EQ(d.ok_left, c.d.ok_left);
        EXPECT_EQ(d.si_left, c.d.si_left);
        EXPECT_EQ(d.no_left, c.d.no_left);
    }
}

// The expected layout is computed from the text width the box itself measured, so the checks do
// not depend on the font in use.
TEST(MessageBox, TheWindowLaysOutOnTheTextWidth) {
    using core::forms::px;
    // Repeated so that the text reaches the widest band; the check against 27000 below confirms
    // that it does.
    const QString lungo = QString("Il giornale di contabilità è stato stampato al 31/03/2013. ").repeated(6);
    for (const QString& testo : {QString("Sì"), QString("La data inserita non è valida"),
                                 QString("La partita iva inserita non è corretta, controllare"), lungo}) {
        SCOPED_TRACE(testo.toStdString());
        MESSAGG m(testo, 48, "");
        auto d = core::forms::disposizione_messaggio(m.larghezza_testo());
        // The tabled width is 120 units more than the width inside the frame: a 4785 layout gives
        // a widget of px(4665).
        EXPECT_EQ(m.width(), px(d.larghezza_finestra - 120));
        EXPECT_EQ(m.Label1->geometry(), QRect(px(d.label1_left), px(d.label1_top), px(d.label1_width), px(1335)));
        EXPECT_EQ(m.command1->x(), px(d.ok_left));
        EXPECT_EQ(m.Label1->alignment().testFlag(Qt::AlignHCenter), d.centrato);
        // As tall as designed, the text whole in it.
        EXPECT_EQ(m.height(), px(2145));
        EXPECT_EQ(m.command1->y(), px(1560));
        EXPECT_EQ(m.scorrimento, nullptr);
        // The label is taller than the gap above the buttons, so its own height proves nothing;
        // what must fit in that gap is the height the wrapped text needs.
        EXPECT_LE(m.Label1->heightForWidth(m.Label1->width()), m.command1->y() - m.Label1->y());
    }
    EXPECT_TRUE(MESSAGG("Sì", 48, "").Label1->alignment().testFlag(Qt::AlignHCenter));
    MESSAGG largo(lungo, 48, "");
    EXPECT_GE(largo.larghezza_testo(), 27000);
    EXPECT_TRUE(largo.Label1->wordWrap());
    EXPECT_EQ(largo.Label1->width(), px(9855));
}

// The design's heights while the text fits above the buttons; taller by what the text needs, up to what the
// screen leaves room for with the window's frame; past that the text scrolls. A screen lower than the design
// keeps the design.
TEST(MessageBox, HeightsFollowTheTextWithinTheScreen) {
    using core::forms::px;
    const int finestra = px(2145), label = px(1335), pulsanti = px(1560), top = px(480);
    // `spazio` is the room for text between the label's top and the buttons, less a gap of px(60).
    // On a screen 768 high, 64 are set aside and the box may reach 704, so `in_piu` is how far it
    // can grow beyond the design height.
    const int spazio = pulsanti - px(60) - top, massima = 768 - 64, in_piu = massima - finestra;
    // A text of `spazio` keeps the design; one pixel more makes the window taller and the buttons
    // lower by one, and the label takes the height of the text. At `spazio + in_piu` the box is
    // full but does not scroll yet; one pixel later the heights stay and scrolling starts. A
    // screen of 150 leaves 86, less than the design needs, so nothing grows and even one extra
    // pixel scrolls.
    struct Caso {
        int testo, schermo;
        core::forms::AltezzeMessaggio a;
    } casi[] = {
        {0, 768, {finestra, label, pulsanti, false}},
        {spazio, 768, {finestra, label, pulsanti, false}},
        {spazio + 1, 768, {finestra + 1, spazio + 1, pulsanti + 1, false}},
        {spazio + in_piu, 768, {massima, spazio + in_piu, pulsanti + in_piu, false}},
        {spazio + in_piu + 1, 768, {massima, spazio + in_piu, pulsanti + in_piu, true}},
        {100000, 768, {massima, spazio + in_piu, pulsanti + in_piu, true}},
        {spazio + 1, 150, {finestra, spazio, pulsanti, true}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.testo) + " " + std::to_string(c.schermo));
        const auto a = core::forms::altezze_messaggio(top, c.testo, c.schermo);
        EXPECT_EQ(a.finestra, c.a.finestra);
        EXPECT_EQ(a.testo, c.a.testo);
        EXPECT_EQ(a.pulsanti, c.a.pulsanti);
        EXPECT_EQ(a.scorre, c.a.scorre);
    }
}

// A message of many lines makes the box taller with every line above the buttons; one longer than the screen
// makes it as tall as the screen allows, its text scrolling by the keys once Tab reaches it.
TEST(MessageBox, ALongTextShowsWholeOrScrollsWithinTheScreen) {
    QStringList righe;
    for (int i = 1; i <= 12; ++i) righe << QString("Riga %1 del messaggio").arg(i);
    MESSAGG dodici(righe.join('\n'), 48, "");
    mostra(dodici);
    QLabel* l = dodici.Label1;
    EXPECT_EQ(dodici.scorrimento, nullptr);
    EXPECT_GT(dodici.height(), core::forms::px(2145));
    EXPECT_GE(l->height(), l->heightForWidth(l->width()));
    EXPECT_LT(l->geometry().bottom(), dodici.command1->y());
    // The strip from the top of the buttons to the bottom edge keeps its design height, so all the
    // growth goes to the text.
    EXPECT_EQ(dodici.height() - dodici.command1->y(), core::forms::px(2145) - core::forms::px(1560));

    // Carries on with the same list, so the second box holds all 400 lines. Style 292 puts the
    // first focus on "NO".
    for (int i = 13; i <= 400; ++i) righe << QString("Riga %1 del messaggio").arg(i);
    MESSAGG lungo(righe.join('\n'), 292, "");
    mostra(lungo);
    ASSERT_NE(lungo.scorrimento, nullptr);
    // Once the text scrolls, the label is the scroll area's content, so its position against the
    // buttons is checked on the scroll area instead.
    EXPECT_EQ(lungo.scorrimento->widget(), lungo.Label1);
    const QRect schermo = lungo.screen()->availableGeometry();
    EXPECT_TRUE(schermo.contains(lungo.geometry())) << lungo.height() << " in " << schermo.height();
    EXPECT_LT(lungo.scorrimento->geometry().bottom(), lungo.command3->y());
    EXPECT_TRUE(lungo.rect().contains(lungo.scorrimento->geometry()));
    QScrollBar* barra = lungo.scorrimento->verticalScrollBar();
    EXPECT_GT(barra->maximum(), 0);
    EXPECT_EQ(QApplication::focusWidget(), lungo.command3);
    // At most three Tabs, so the loop ends even if the focus never reaches the scroll area; the
    // ASSERT after it then reports that.
    for (int i = 0; i < 3 && QApplication::focusWidget() != lungo.scorrimento; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), lungo.scorrimento);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(barra->value(), 0);
    // Moving the focus and scrolling must not count as an answer.
    EXPECT_EQ(lungo.risposta(), 0);
}

// Answers the next modal window from the event loop.
void rispondi_con(std::function<void(MESSAGG*)> azione) {
    test::quando_modale(qApp, [azione](QWidget* w) {
        auto* m = qobject_cast<MESSAGG*>(w);
        ASSERT_NE(m, nullptr);
        azione(m);
    });
}

// Replaces the sound with a counter, which lets the tests check for one beep per message.
class MessaggiContati : public core::forms::MessaggiFinestra {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

TEST(MessageBox, ModalMessage) {
    MessaggiContati finestra;
    // The override cursor must be gone while the box is open, and it is not put back afterwards:
    // both checks expect null.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rispondi_con([](MESSAGG* m) {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass gave way to the normal pointer
        EXPECT_TRUE(m->isModal());
        EXPECT_EQ(m->Label1->text(), "Eliminare la registrazione?");
        m->command3->click();
    });
    EXPECT_EQ(finestra.messaggio("Eliminare la registrazione?", 292, "ATTENZIONE"), 7);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(finestra.beeps, 1);

    // The key goes to the box itself, not to its focused button, and must still answer OK.
    rispondi_con([](MESSAGG* m) { QTest::keyClick(m, Qt::Key_Return); });
    EXPECT_EQ(finestra.messaggio("Operazione terminata", 64, ""), 1);
    EXPECT_EQ(finestra.beeps, 2);

    // Closed without a button: no answer, however the previous message was answered.
    rispondi_con([](MESSAGG* m) { m->close(); });
    // Differs from Esc, which answers 7 for this same style: closing the window gives 0.
    EXPECT_EQ(finestra.messaggio("Confermi?", 36, ""), 0);
    EXPECT_EQ(finestra.beeps, 3);
}

// A message belongs to the window it speaks for, so the window manager gives it a dialog's frame: a title and a
// close box, no minimise or maximise.
TEST(MessageBox, OwnedByTheActiveWindowWithoutMinimiseOrMaximise) {
    QWidget finestra;
    finestra.show();
    finestra.activateWindow();
    // messaggio() is given no parent, so the owner can only be found as the active window; without
    // this wait there might be none.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    MessaggiContati messaggi;
    rispondi_con([&](MESSAGG* m) {
        EXPECT_EQ(m->parentWidget(), &finestra);
        ASSERT_NE(m->windowHandle(), nullptr);
        // The Qt parent and the native transient parent are checked separately, because the window
        // manager sees only the second.
        EXPECT_EQ(m->windowHandle()->transientParent(), finestra.windowHandle());
        EXPECT_FALSE(m->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(m->windowFlags() & Qt::WindowCloseButtonHint);
        m->command1->click();
    });
    EXPECT_EQ(messaggi.messaggio("Operazione terminata", 64, ""), 1);
}

}  // namespace
