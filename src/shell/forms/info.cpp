/*
 * Builds the product-information windows in code, with positions given in twips and turned into
 * pixels by px, and with pictures painted at run time. Each constructor fills its form, showEvent
 * places it, and the form closes itself through chiudi_form. SUGGER6 and INFO5 lead both the OK
 * button and the confirming keys to conferma, which first writes a marker file if the box is
 * ticked.
 */
#include "shell/forms/info.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "core/forms/chiusura.h"
#include "shell/forms/about.h"
#include "shell/forms/aspetto.h"
#include "shell/informazioni.h"

namespace shell::forms {

namespace {

// The adjacent literals join into one text. A literal without a final \n runs on into the next
// one, so a long paragraph stays a single line that the text box wraps.
constexpr const char* NOTE_VERSIONE =
    "MODIFICHE IVA PER CASSA (iva ad esigibilità e detraibilità differita)\n"
    "\n"
    "Funzioni nuove o variate inserite:\n"
    "\n"
    "Menù Iva:\n"
    "- Situazione iva ad esigibilità differita\n"
    "- Registrazione data incasso fattura con iva ad esigibilità differita\n"
    "- Reg. manuale solo dell'iva ad esigibilità differita\n"
    "- Annullamento solo dell'iva ad esigibilità differita\n"
    "- Situazione iva a detraibilità differita\n"
    "- Registrazione data pagamento fattura con iva a detraibilità differita\n"
    "- Reg. manuale solo dell'iva a detraibilità differita\n"
    "- Annullamento solo dell'iva a detraibilità differita\n"
    "- Liquidazione annuale senza iva differita\n"
    "- Liquidazione annuale con iva differita\n"
    "\n"
    "Menù Prima nota:\n"
    "- Incasso fattura con iva ad esigibilità differita\n"
    "- Pagamento fattura con iva a detrailità differita\n"
    "\n"
    "Piano dei conti:\n"
    "- nuovo sottoconto predefinito \"Iva a detraibilità differita\"\n"
    "\n"
    "Le fatture di vendita con iva ad esigibilità differita si registrano con la normale registrazione della "
    "fattura di vendita, scegliendo l'opzione dell'iva differita.\n"
    "Le fatture di acquisto con iva a detraibilità differita si registrano con la normale registrazione della "
    "fattura di acquisto, scegliendo l'opzione dell'iva differita.\n"
    "La voce di menù separata per le fatture di vendita con iva ad esigibilità differita non c'è più.\n"
    "Gli incassi e i pagamenti di queste fatture si registrano con le due nuove voci del menù Prima nota, "
    "scegliendo le fatture del cliente o del fornitore.\n"
    "\n"
    "Le due funzioni di registrazione della data di incasso e di pagamento registrano nel registro iva solo la "
    "data dell'incasso o del pagamento, senza alcuna registrazione in prima nota.\n"
    "\n"
    "Per ulteriori informazioni si rimanda al manuale aggiornato.\n"
    "\n"
    "Per copiare il testo selezionarlo e usare il tasto destro del mouse.";

constexpr const char* DESCRIZIONE_PRODOTTO =
    "<p><b>Brixo 7 Fatturazione</b> prepara fatture, note di credito e documenti di trasporto, tiene "
    "l'anagrafica di clienti e articoli e il magazzino con carichi, scarichi e inventario.</p>"
    "<p>I documenti emessi si passano alla contabilità senza doverli registrare una seconda volta.</p>";

// A drawn picture standing in for a screenshot of the other product.
QPixmap quadro(int larghezza, int altezza, const QString& testo, const QColor& colore) {
    // A new pixmap holds undefined pixels, so the gradient has to cover the whole rectangle before
    // anything else is drawn.
    QPixmap p(larghezza, altezza);
    QPainter g(&p);
    QLinearGradient sfumatura(0, 0, 0, altezza);
    sfumatura.setColorAt(0, colore.lighter(150));
    sfumatura.setColorAt(1, colore);
    g.fillRect(p.rect(), sfumatura);
    g.setPen(QPen(colore.darker(160), 2));
    // The pen is 2 pixels wide and straddles the rectangle's edge; the inset keeps the whole
    // border inside the picture.
    g.drawRect(p.rect().adjusted(1, 1, -2, -2));
    QFont f = g.font();
    // The letters follow the height within limits: 320 pixels give 20, while 160 give 10, raised
    // to 14, and 600 give 37, cut to 28.
    f.setPixelSize(std::clamp(altezza / 16, 14, 28));
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(p.rect(), Qt::AlignCenter | Qt::TextWordWrap, testo);
    return p;
}

QLabel* etichetta(QWidget* parent, const char* nome, const QString& testo, int left, int top) {
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    l->move(px(left), px(top));
    // The size is fitted to the text and font of this moment; a caller that changes either must
    // call adjustSize again.
    l->adjustSize();
    return l;
}

QLabel* figura(QWidget* parent, const char* nome, int top, const QString& testo) {
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setGeometry(px(600), px(top), px(10800), px(9000));
    // Painted at the label's own pixel size, so it fits without scaling; the geometry has to be
    // set first.
    l->setPixmap(quadro(l->width(), l->height(), testo, QColor(70, 110, 170)));
    return l;
}

bool tasto_di_conferma(const QKeyEvent* e) {
    // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter.
    return e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

}  // namespace

// ---- INFO1

INFO1::INFO1(core::Contesto&, QWidget* parent) : QWidget(parent) {
    setObjectName("INFO1");
    setWindowTitle("Brixo 7 Fatturazione");
    resize(px(15075), px(9135));
    colore_sfondo(this, Qt::white);

    VSViewPort1 = new QScrollArea(this);
    VSViewPort1->setObjectName("VSViewPort1");
    VSViewPort1->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VSViewPort1);
    auto* area = new QWidget;
    // The page has a fixed size, far taller than the form, and this is what makes the scroll area
    // scroll.
    area->setFixedSize(px(12000), px(53000));
    // The page carries its own white, so it stays white even when mostra_form puts a style brush
    // on the form around it.
    colore_sfondo(area, Qt::white);
    // The scroll area takes ownership of the page, and with it of the labels and pictures created
    // on it below.
    VSViewPort1->setWidget(area);

    Label1 = etichetta(area, "Label1", "Brixo 7 Fatturazione: documenti e magazzino", 120, 120);
    QFont titolo = Label1->font();
    titolo.setPointSize(titolo.pointSize() + 6);
    titolo.setBold(true);
    Label1->setFont(titolo);
    // Measured again, because etichetta fitted the label to the smaller, lighter font.
    Label1->adjustSize();
    RichTextBox1 = new QTextEdit(area);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setGeometry(px(120), px(720), px(11500), px(1800));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setFrameShape(QFrame::NoFrame);
    RichTextBox1->setHtml(DESCRIZIONE_PRODOTTO);
    // Each picture is 9000 twips high, so the tops leave room for it: the first runs from 3000 to
    // 12000 and the next heading is at 13700. The last ends at 48000, inside the page's 53000. A
    // taller picture means moving all that follows.
    Label2 = etichetta(area, "Label2", "1. Emissione dei documenti", 120, 2700);
    Picture1 = figura(area, "Picture1", 3000, "Emissione di fatture e documenti di trasporto");
    Label3 = etichetta(area, "Label3", "2. Anagrafica clienti e articoli", 120, 13700);
    Picture2 = figura(area, "Picture2", 14000, "Clienti e articoli");
    Label4 = etichetta(area, "Label4", "3. Magazzino", 120, 24700);
    Picture3 = figura(area, "Picture3", 25000, "Carichi, scarichi e inventario");
    Picture4 = figura(area, "Picture4", 39000, "Passaggio dei documenti alla contabilità");

    // Esc closes the window from wherever the focus is inside it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits the key to this form and its children, so Esc pressed in another window does not
    // close this one.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { core::forms::chiudi_form(this); });
}

void INFO1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Inside the main window the form goes to the top left corner instead of the centre; without
    // such a frame its place is left alone.
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(parentWidget())) cornice->move(0, 0);
}

// ---- SUGGER6

SUGGER6::SUGGER6(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("SUGGER6");
    setWindowTitle("Informazioni upgrade");
    setFixedSize(px(7320), px(6945));
    colore_sfondo(this, QColor(237, 237, 232));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(px(240), px(240), px(6855), px(5895));
    Text1->setReadOnly(true);
    // No sideways scrolling is needed, as the text box wraps long lines at its width by default.
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setPlainText(QString::fromUtf8(NOTE_VERSIONE));
    Check1 = new QCheckBox("Non mostrare più in futuro", this);
    Check1->setObjectName("Check1");
    Check1->move(px(240), px(6360));
    Check1->adjustSize();
    command1 = new QPushButton("OK", this);
    command1->setObjectName("command1");
    command1->setGeometry(px(5760), px(6360), px(1335), px(375));
    setTabOrder(Check1, command1);
    connect(command1, &QPushButton::clicked, this, &SUGGER6::conferma);
}

void SUGGER6::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Done on showing and not in the constructor: mostra_form puts the form in its frame only
    // after building it, and the centring looks for that frame.
    centra_sullo_schermo(this);
    // With the focus on the box, Space ticks it and Enter then confirms, without the mouse.
    Check1->setFocus();
}

void SUGGER6::keyPressEvent(QKeyEvent* e) {
    // Keys arrive here when the focused child leaves them unhandled. The confirming ones stop
    // here; the others go on to the base class.
    if (tasto_di_conferma(e)) {
        conferma();
        return;
    }
    QWidget::keyPressEvent(e);
}

void SUGGER6::conferma() {
    // The box is read before closing, since mostra_form has the form deleted on close. An unticked
    // box writes nothing and leaves an existing marker as it is.
    if (Check1->isChecked()) scrivi_marcatore(percorso_marcatore(ctx_, MARCATORE_SUGGER6));
    core::forms::chiudi_form(this);
}

// ---- INFO5

INFO5::INFO5(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("INFO5");
    setWindowTitle("");
    setFixedSize(px(10515), px(6945));
    colore_sfondo(this, Qt::white);

    Image1 = new Immagine(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, px(10500), px(6000));
    // Uses the size set just above, so the picture fills the label exactly.
    Image1->setPixmap(quadro(Image1->width(), Image1->height(),
                             "Presto disponibile\nBrixo 8 Contabilità Dedodurud\n\nScopri le novità nel catalogo",
                             QColor(40, 90, 150)));
    Check1 = new QCheckBox("Non mostrare più in futuro", this);
    Check1->setObjectName("Check1");
    Check1->move(px(120), px(6360));
    Check1->adjustSize();
    command1 = new QPushButton("OK", this);
    command1->setObjectName("command1");
    command1->setGeometry(px(4590), px(6360), px(1335), px(375));
    // The button comes before the box here, the reverse of SUGGER6, in line with the focus given
    // in showEvent.
    setTabOrder(command1, Check1);
    connect(command1, &QPushButton::clicked, this, &INFO5::conferma);
    // The address is looked up at each click, not when the window is built. The window stays open
    // afterwards, and a click writes no marker.
    connect(Image1, &Immagine::cliccata, this, [] { apri_link(pagina_catalogo()); });
}

void INFO5::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    centra_sullo_schermo(this);
    // The focus starts on OK, so Space or Enter dismisses the window with the box still unticked,
    // and it can show again.
    command1->setFocus();
}

void INFO5::keyPressEvent(QKeyEvent* e) {
    if (tasto_di_conferma(e)) {
        conferma();
        return;
    }
    QWidget::keyPressEvent(e);
}

void INFO5::conferma() {
    // INFO5 has a marker of its own, so ticking this box does not silence SUGGER6.
    if (Check1->isChecked()) scrivi_marcatore(percorso_marcatore(ctx_, MARCATORE_INFO5));
    core::forms::chiudi_form(this);
}

}  // namespace shell::forms
