/*
 * Shows a message in a modal box and returns the button pressed. The constructor does the layout:
 * the text's unwrapped width selects the horizontal arrangement, the height it needs once wrapped
 * there sets the window's height, and the style selects buttons, first focus and icon. A button's
 * click goes through rispondi, which stores the answer and ends the modal loop, and
 * MessaggiFinestra reads the stored answer afterwards. Design measures are in twips and pass
 * through px before reaching a widget; altezze_messaggio works in pixels.
 */
#include "core/forms/messagg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "core/forms/modale.h"
#include "core/forms/pulsanti.h"
#include "core/forms/twips.h"

namespace core::forms {

namespace {

// The window's border takes this much of its outer width.
constexpr int BORDO_TWIP = 120;
constexpr int ALTEZZA_CLIENT_TWIP = 2145;
constexpr int TOP_PULSANTI_TWIP = 1560;
// Starting at 480, this height would reach 1815, below the buttons' top at 1560; the room for text
// is therefore measured up to the buttons.
constexpr int ALTEZZA_LABEL_TWIP = 1335;
// Between the text's last line and the buttons.
constexpr int STACCO_TWIP = 60;
// What a window manager's title bar and borders take, and some screen left around the box.
constexpr int CORNICE_PIXEL = 64;

bool stile_ok(int s) { return s == MSG_CRITICO || s == MSG_ATTENZIONE || s == MSG_INFORMAZIONE; }
bool stile_si_no(int s) {
    return s == MSG_SI_NO || s == MSG_DOMANDA || s == MSG_DOMANDA_NO || s == MSG_ATTENZIONE_NO ||
           s == MSG_DOMANDA_ANNULLA;
}

// All four icons share one place and start hidden; the constructor later shows at most one.
QLabel* icona(QWidget* parent, const char* nome, QStyle::StandardPixmap tipo) {
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setGeometry(px(240), px(360), px(540), px(540));
    l->setAlignment(Qt::AlignCenter);
    l->setPixmap(parent->style()->standardIcon(tipo, nullptr, parent).pixmap(36, 36));
    l->hide();
    return l;
}

QPushButton* pulsante(QWidget* parent, const char* nome, const char* testo, int left, int width) {
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(nome);
    b->setGeometry(px(left), px(1560), px(width), px(375));
    b->setAutoDefault(true);  // Enter presses the button that has the focus
    return b;
}

}  // namespace

// Widths in twips: a text of 20000 falls in the 18000 band and gets a window of 9015 with a label
// of 7575, so it wraps over about three lines. The bands are tested from the widest down, because
// a wide text satisfies the lower limits too.
DisposizioneMessaggio disposizione_messaggio(int w) {
    DisposizioneMessaggio d{4785, 960, 480, 3375, false, 1665, 1050, 2385};
    if (w >= 27000)
        d = {11235, 960, 240, 9855, false, 4890, 4282, 5617};
    else if (w >= 18000)
        d = {9015, 960, 360, 7575, false, 3780, 3172, 4507};
    else if (w >= 6750)
        d = {6795, 960, 300, 5295, false, 2670, 2062, 3397};
    // Can only adjust the narrowest layout, as the other bands start at 6750. The label then spans
    // nearly the whole window, so that centring the text in it centres it in the window.
    if (w < 2800) {
        d.label1_width = 4780;
        d.label1_left = 1;
        d.centrato = true;
    }
    return d;
}

// With 68 pixels free and a text of 100, in_piu is 32: window and buttons both move down by 32 and
// the text gets its 100.
AltezzeMessaggio altezze_messaggio(int label1_top, int altezza_testo, int altezza_schermo) {
    AltezzeMessaggio a{px(ALTEZZA_CLIENT_TWIP), px(ALTEZZA_LABEL_TWIP), px(TOP_PULSANTI_TWIP), false};
    const int spazio = a.pulsanti - px(STACCO_TWIP) - label1_top;
    if (altezza_testo <= spazio) return a;
    const int massima = altezza_schermo - CORNICE_PIXEL;
    int in_piu = altezza_testo - spazio;
    if (a.finestra + in_piu > massima) {
        // With a window of 143, 900 more wanted and a screen of 1000, the limit is 936, so it
        // grows by 793 and the text scrolls. The floor of 0 keeps the design height on a screen
        // too low even for that.
        in_piu = std::max(0, massima - a.finestra);
        a.scorre = true;
    }
    a.finestra += in_piu;
    a.pulsanti += in_piu;
    a.testo = spazio + in_piu;
    return a;
}

MESSAGG::MESSAGG(const QString& testo, int stile, const QString& titolo, QWidget* parent)
    : QDialog(parent, CORNICE_MODALE | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("MESSAGG");
    setModal(true);
    QFont carattere("MS Sans Serif");
    carattere.setPointSizeF(9.75);
    // Set before the labels are made and measured: they inherit this font, and both the width band
    // and the wrapped height depend on it.
    setFont(carattere);
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, QColor(237, 237, 232));
    setPalette(tavolozza);
    setAutoFillBackground(true);

    // An hourglass left by the caller would hide that the program waits for the user.
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();

    Label1 = new QLabel(testo, this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(px(960), px(480), px(3375), px(1335));

    // Label2 is never shown: its width is the one the text needs on one line.
    Label2 = new QLabel(testo, this);
    Label2->setObjectName("Label2");
    Label2->setTextFormat(Qt::PlainText);
    Label2->hide();
    // The huge rectangle prevents wrapping, but line breaks in the text still count, so the width
    // is that of its longest line.
    QRect misura = QFontMetrics(font()).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop,
                                                     testo);
    Label2->setGeometry(px(960), 0, misura.width(), std::max(misura.height(), px(240)));
    larghezza_testo_ = twips(misura.width());

    Image1 = icona(this, "Image1", QStyle::SP_MessageBoxWarning);
    Image2 = icona(this, "Image2", QStyle::SP_MessageBoxInformation);
    Image3 = icona(this, "Image3", QStyle::SP_MessageBoxQuestion);
    Image4 = icona(this, "Image4", QStyle::SP_MessageBoxCritical);

    command1 = pulsante(this, "command1", "OK", 1665, 1335);
    Command2 = pulsante(this, "Command2", "SI", 1050, 1230);
    command3 = pulsante(this, "command3", "NO", 2385, 1215);
    command4 = pulsante(this, "command4", "Annulla", 3720, 1215);
    command1->setDefault(true);
    connect(command1, &QPushButton::clicked, this, [this] { rispondi(RISPOSTA_OK); });
    connect(Command2, &QPushButton::clicked, this, [this] { rispondi(RISPOSTA_SI); });
    connect(command3, &QPushButton::clicked, this, [this] { rispondi(RISPOSTA_NO); });
    connect(command4, &QPushButton::clicked, this, [this] { rispondi(RISPOSTA_ANNULLA); });

    completa_mnemonici(this);
    setWindowTitle(titolo.isEmpty() ? QString::fromUtf8(TITOLO_APPLICAZIONE) : titolo);

    if (stile_ok(stile)) {
        Command2->hide();
        command3->hide();
    }
    if (stile_si_no(stile)) command1->hide();
    const bool annulla = stile == MSG_DOMANDA_ANNULLA;
    if (!annulla) command4->hide();
    // The order decides both Tab and the first focus: the first button not hidden gets it. The
    // styles ending in _NO put command3 first, so Enter on a freshly opened box answers "NO".
    QList<QPushButton*> ordine{command1, Command2, command3, command4};
    if (stile == MSG_DOMANDA_NO || stile == MSG_ATTENZIONE_NO) ordine = {command3, command1, Command2, command4};
    if (stile == MSG_DOMANDA) ordine = {Command2, command1, command3, command4};
    if (annulla) ordine = {Command2, command3, command4, command1};
    for (int i = 0; i + 1 < ordine.size(); ++i) setTabOrder(ordine[i], ordine[i + 1]);
    // isHidden() reports only buttons hidden explicitly; isVisible() would be false for every one
    // until the dialog is shown.
    for (QPushButton* b : ordine)
        if (!b->isHidden()) {
            b->setFocus();
            break;
        }

    const DisposizioneMessaggio d = disposizione_messaggio(larghezza_testo_);
    if (d.centrato) Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The text wraps at the label's width; the window grows to show it whole, within the screen.
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (parent && parent->screen()) schermo = parent->screen();
    // With no screen known the height is practically unlimited, so the text never scrolls.
    const int altezza_schermo = schermo ? schermo->availableGeometry().height() : 1 << 20;
    const QRect riquadro(px(d.label1_left), px(d.label1_top), px(d.label1_width), 0);
    const AltezzeMessaggio h =
        altezze_messaggio(riquadro.top(), Label1->heightForWidth(riquadro.width()), altezza_schermo);
    // The layout gives the outer width, while setFixedSize takes the client area: 4785 becomes
    // 4665 twips.
    setFixedSize(px(d.larghezza_finestra - BORDO_TWIP), h.finestra);
    if (h.scorre) {
        scorrimento = new QScrollArea(this);
        scorrimento->setObjectName("scorrimento");
        scorrimento->setFrameShape(QFrame::NoFrame);
        scorrimento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scorrimento->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scorrimento->setWidgetResizable(true);
        // See-through, as the label alone is: a centred text's area reaches over the icon.
        scorrimento->viewport()->setAutoFillBackground(false);
        scorrimento->setWidget(Label1);
        Label1->setAutoFillBackground(false);  // which setWidget turned on
        const int barra = scorrimento->verticalScrollBar()->sizeHint().width();
        // The bar's width is added so that the text keeps the wrapping width it was measured at,
        // as far as the window's right edge allows. width() is already final here, thanks to
        // setFixedSize above.
        const int larghezza = std::min(riquadro.width() + barra, width() - riquadro.left());
        scorrimento->setGeometry(riquadro.left(), riquadro.top(), larghezza, h.testo);
        // Tab reaches it after the buttons, for the arrows and page keys; the focus starts on a button.
        scorrimento->setFocusPolicy(Qt::TabFocus);
    } else {
        Label1->setGeometry(riquadro.left(), riquadro.top(), riquadro.width(), h.testo);
    }
    command1->move(px(d.ok_left), h.pulsanti);
    // Three buttons keep the two's middle: each moves left by half the step from one to the next.
    const int passo = d.no_left - d.si_left, spostamento = annulla ? passo / 2 : 0;
    // In the narrowest layout the step is 2385 - 1050 = 1335 and the shift 667, which puts the
    // three buttons at 383, 1718 and 3053.
    Command2->move(px(d.si_left - spostamento), h.pulsanti);
    command3->move(px(d.no_left - spostamento), h.pulsanti);
    command4->move(px(d.no_left + passo - spostamento), h.pulsanti);

    QLabel* immagine = nullptr;
    if (stile == MSG_ATTENZIONE || stile == MSG_ATTENZIONE_NO) immagine = Image1;
    if (stile == MSG_INFORMAZIONE) immagine = Image2;
    if (stile == MSG_CRITICO) immagine = Image4;
    if (stile == MSG_SI_NO || stile == MSG_DOMANDA || stile == MSG_DOMANDA_NO || annulla) immagine = Image3;
    if (immagine) immagine->show();

    centra();
}

void MESSAGG::centra() {
    const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QRect area = schermo->geometry();
    // The area's origin is added because a secondary screen need not start at 0. The size must
    // already be fixed, so the constructor calls this last.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

// Stores the answer before done() ends exec(), since messaggio returns risposta() and not exec's
// result.
void MESSAGG::rispondi(int risposta) {
    risposta_ = risposta;
    done(risposta);
}

// Clicks the button rather than ending the dialog directly, so the answer is recorded through
// rispondi like any other.
void MESSAGG::reject() {
    if (!command4->isHidden()) {
        command4->click();
    } else if (!command1->isHidden()) {
        command1->click();
    } else if (!command3->isHidden()) {
        command3->click();
    }
}

// QDialog's own handler would call reject(), which here presses a button and so gives an answer;
// ending with risposta_ leaves it unset.
void MESSAGG::closeEvent(QCloseEvent* e) {
    e->accept();
    done(risposta_);
}

int MessaggiFinestra::messaggio(const std::string& prompt, int stile, const std::string& titolo) {
    try {
        beep();
        // Over the window it speaks for: a box of its own with no owner would get the window manager's
        // minimise and maximise buttons.
        QWidget* padre = QApplication::activeModalWidget();
        // May still be null when no window of the program is active; the box then has no owner and
        // takes the primary screen's height as its limit.
        if (!padre) padre = QApplication::activeWindow();
        MESSAGG finestra(QString::fromStdString(prompt), stile, QString::fromStdString(titolo), padre);
        finestra.exec();
        return finestra.risposta();
    } catch (...) {
        return RISPOSTA_NESSUNA;  // a window that cannot be shown leaves the answer unset
    }
}

void MessaggiFinestra::beep() { QApplication::beep(); }

}  // namespace core::forms
