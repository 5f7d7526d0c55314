/*
 * Lays the print control's document out into pages once, shows them in a print preview widget and
 * lets the user zoom, page, print or write a PDF. Buttons, arrows and keys all end in a few
 * private methods that drive VSPrinter and then refresh the labels beside it. Drawing happens when
 * the preview asks for it, from the stored pages and the document still held by the control, so
 * that document has to stay in place while the dialog lives. The output actions set emesso_ on
 * success, and mostra_anteprima reads it before emptying the control.
 */
#include "core/forms/anteprima.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/dialogo_salva.h"
#include "core/forms/renderer.h"
#include "core/forms/twips.h"

namespace core::forms {

namespace {

QString testo_qt(const std::string& s) { return QString::fromStdString(s); }

QToolButton* freccia(QWidget* parent, Qt::ArrowType verso, const char* nome) {
    auto* b = new QToolButton(parent);
    b->setArrowType(verso);
    b->setObjectName(nome);
    // A held arrow keeps emitting clicked, so the zoom goes on stepping until the button is
    // released.
    b->setAutoRepeat(true);
    b->setFixedSize(20, 14);
    return b;
}

}  // namespace

FrecceSpin::FrecceSpin(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* su = freccia(this, Qt::UpArrow, "su");
    auto* giu = freccia(this, Qt::DownArrow, "giu");
    layout->addWidget(su);
    layout->addWidget(giu);
    su_ = su;
    giu_ = giu;
    // The local su and giu hide the signals of the same name; the qualified FrecceSpin::su is the
    // signal, and the click is passed straight on to it.
    connect(su, &QToolButton::clicked, this, &FrecceSpin::su);
    connect(giu, &QToolButton::clicked, this, &FrecceSpin::giu);
}

ANTEP::ANTEP(Contesto& ctx, ControlloStampa& controllo, QWidget* parent)
    : QDialog(parent), ctx_(ctx), controllo_(controllo), stampante_anteprima_(QPrinter::HighResolution) {
    setObjectName("ANTEP");
    setWindowTitle("Anteprima di stampa");
    resize(px(13500), px(8580));

    // The layout is computed once and reused at each repaint, so pagine_ matches the document only
    // as long as the document does not change under the open dialog.
    const DocumentoStampa& documento = controllo_.documento();
    pagine_ = impagina_documento(documento);
    stampante_anteprima_.setFullPage(true);
    stampante_anteprima_.setPageLayout(layout_pagina(documento.pagina));

    auto crea_etichetta = [this](const char* nome, const char* testo) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(nome);
        return l;
    };
    auto crea_pulsante = [this](const char* nome, const char* testo) {
        auto* b = new QPushButton(testo, this);
        b->setObjectName(nome);
        // Push buttons in a QDialog are auto-default: without this, Enter pressed in the page box
        // could set off one of them, printing included.
        b->setAutoDefault(false);
        b->setFixedSize(px(1335), px(375));
        return b;
    };

    Label2 = crea_etichetta("Label2", "Zoom");
    Spin2 = new FrecceSpin(this);
    Spin2->setObjectName("Spin2");
    Label3 = crea_etichetta("Label3", "80");
    Label4 = crea_etichetta("Label4", "Pagina");
    Spin = new QSpinBox(this);
    Spin->setObjectName("Spin");
    // A provisional upper limit: pagina_cambiata and anteprima_cambiata bring it down to the real
    // page count.
    Spin->setRange(1, 10000);
    Spin->setValue(1);
    Label1 = crea_etichetta("Label1", "1");
    Spin3 = new FrecceSpin(this);
    Spin3->setObjectName("Spin3");
    Label5 = crea_etichetta("Label5", "1/1");
    command1 = crea_pulsante("command1", "&Stampa");
    Command2 = crea_pulsante("Command2", "S&tampante");
    Commad5 = crea_pulsante("Commad5", "&Crea PDF");
    command3 = crea_pulsante("command3", "&Annulla");

    VSPrinter = new QPrintPreviewWidget(&stampante_anteprima_, this);
    VSPrinter->setObjectName("VSPrinter");
    VSPrinter->setViewMode(QPrintPreviewWidget::SinglePageView);
    // The widget does not expose its inner view, so it is looked up among the children. The result
    // may be null, which is why vista_ is tested before each use.
    vista_ = VSPrinter->findChild<QAbstractScrollArea*>();
    if (vista_) {
        vista_->setFocusPolicy(Qt::StrongFocus);
        vista_->installEventFilter(this);
    }

    auto* colonna = new QGridLayout;
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(Label2, 0, 0, 1, 2);
    colonna->addWidget(Spin2, 1, 0);
    colonna->addWidget(Label3, 1, 1);
    colonna->addWidget(Label4, 2, 0, 1, 2);
    colonna->addWidget(Spin, 3, 0);
    colonna->addWidget(Label1, 3, 1);
    colonna->addWidget(Spin3, 4, 0);
    colonna->addWidget(Label5, 4, 1);
    int riga = 5;
    for (QPushButton* b : {command1, Command2, Commad5, command3}) colonna->addWidget(b, riga++, 0, 1, 2);
    // After the four buttons riga is 9: that empty row takes the spare height and keeps the
    // controls packed at the top.
    colonna->setRowStretch(riga, 1);

    // The gaps around the print control are all equal (the gap above it).
    auto* principale = new QHBoxLayout(this);
    principale->setContentsMargins(8, 8, 8, 8);
    principale->addLayout(colonna);
    principale->addWidget(VSPrinter, 1);

    connect(VSPrinter, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { disegna_documento(*p, controllo_.documento(), pagine_); });
    connect(VSPrinter, &QPrintPreviewWidget::previewChanged, this, &ANTEP::anteprima_cambiata);
    connect(Spin2, &FrecceSpin::su, this, [this] { imposta_zoom(passo_zoom(zoom(), true)); });
    connect(Spin2, &FrecceSpin::giu, this, [this] { imposta_zoom(passo_zoom(zoom(), false)); });
    connect(Spin, &QSpinBox::valueChanged, this, &ANTEP::pagina_cambiata);
    connect(Spin3, &FrecceSpin::giu, this, [this] {
        // setValue signals only a real change. If Spin already says 1 while the view was scrolled
        // elsewhere, only this direct call brings the view back.
        VSPrinter->setCurrentPage(1);
        Spin->setValue(1);
    });
    connect(Spin3, &FrecceSpin::su, this, [this] {
        int n = conta_pagine();
        VSPrinter->setCurrentPage(n);
        Spin->setValue(n);
    });
    connect(command1, &QPushButton::clicked, this, &ANTEP::stampa);
    connect(Command2, &QPushButton::clicked, this, &ANTEP::stampante);
    connect(Commad5, &QPushButton::clicked, this, &ANTEP::crea_pdf);
    connect(command3, &QPushButton::clicked, this, &ANTEP::reject);

    scegli_file_pdf = [this] { return dialogo_salva_pdf(); };
    // Needs VSPrinter and Label3 to exist already, since it writes to both.
    imposta_zoom(zoom_iniziale(ctx_.rec_param_lettura.zoom_anteprima));
}

double ANTEP::zoom() const { return VSPrinter->zoomFactor() * 100; }

int ANTEP::conta_pagine() const { return static_cast<int>(pagine_.size()); }

// Takes a percentage, while the widget works with a factor: 80 becomes 0.8. CustomZoom keeps the
// chosen factor when the window is resized, where the fit modes would compute their own. The label
// shows the zoom read back from the widget, not the one asked for.
void ANTEP::imposta_zoom(double zoom) {
    VSPrinter->setZoomMode(QPrintPreviewWidget::CustomZoom);
    VSPrinter->setZoomFactor(zoom / 100);
    Label3->setText(testo_qt(formato_intero(this->zoom())));
}

void ANTEP::pagina_cambiata() {
    // Lowering the maximum first clamps the value: with 3 pages, a 9 becomes 3 before it is read
    // below. The clamp signals again, and that nested call finds the limit already set.
    Spin->setMaximum(conta_pagine());
    VSPrinter->setCurrentPage(Spin->value());
    Label1->setText(testo_qt(formato_intero(Spin->value())));
}

void ANTEP::anteprima_cambiata() {
    Spin->setMaximum(conta_pagine());
    Label5->setText("1/" + QString::number(conta_pagine()));
}

void ANTEP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can get more than one show event; only the first sets focus and position, so a
    // window the user has moved stays where it is.
    if (centrata_) return;
    centrata_ = true;
    // The page view takes the keys from the start: it is what a preview is opened to read.
    if (vista_) vista_->setFocus(Qt::OtherFocusReason);
    if (QScreen* schermo = screen()) {
        QRect area = schermo->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

// Takes the paging and zoom keys before the view handles them itself; returning true stops them
// there.
bool ANTEP::eventFilter(QObject* o, QEvent* e) {
    if (o == vista_ && e->type() == QEvent::KeyPress && tasto_pagina(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void ANTEP::keyPressEvent(QKeyEvent* event) {
    // Reached by keys the focused control ignored. Those not used here go on to QDialog, which
    // closes on Esc.
    if (!tasto_pagina(event)) QDialog::keyPressEvent(event);
}

bool ANTEP::tasto_pagina(const QKeyEvent* e) {
    if (!vista_) return false;
    // Keypad keys carry an extra modifier; dropping it makes keypad plus, minus and arrows count
    // like the main ones.
    const Qt::KeyboardModifiers modificatori = e->modifiers() & ~Qt::KeypadModifier;
    if (modificatori == Qt::ControlModifier) {
        // Ctrl+plus is Ctrl+"=" on keyboards where plus needs Shift.
        if (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal) imposta_zoom(passo_zoom(zoom(), true));
        else if (e->key() == Qt::Key_Minus) imposta_zoom(passo_zoom(zoom(), false));
        else return false;
        return true;
    }
    if (modificatori != Qt::NoModifier) return false;
    QScrollBar* v = vista_->verticalScrollBar();
    QScrollBar* h = vista_->horizontalScrollBar();
    switch (e->key()) {
        case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Right: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_Left: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Home:
            v->setValue(v->minimum());
            h->setValue(h->minimum());
            break;
        case Qt::Key_End: v->setValue(v->maximum()); break;
        default: return false;
    }
    // The page counter follows the page the view now shows most of, without moving the view again.
    const QSignalBlocker fermo(Spin);
    Spin->setValue(VSPrinter->currentPage());
    // With Spin's signals blocked pagina_cambiata does not run, so the label is updated by hand.
    Label1->setText(testo_qt(formato_intero(Spin->value())));
    return true;
}

void ANTEP::stampa() {
    // A failed print leaves the preview open and emesso_ as it was.
    if (!controllo_.stampa_documento()) return;
    emesso_ = true;
    accept();
}

void ANTEP::stampante() {
    // The short circuit matters: nothing is printed unless the printer dialog returns true.
    if (!controllo_.dialogo_stampante() || !controllo_.stampa_documento()) return;
    emesso_ = true;
    accept();
}

void ANTEP::crea_pdf() {
    QString file = scegli_file_pdf ? scegli_file_pdf() : QString();
    if (file.isEmpty() || !controllo_.converti_pdf(file.toStdString())) return;
    // Unlike printing, this does not close the dialog. The flag stays set, so leaving later with
    // command3 still reports the document as issued.
    emesso_ = true;
    BarraStato::istanza().mostra(QString::fromUtf8(MSG_PDF_CREATO) +
                                 QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

QString ANTEP::dialogo_salva_pdf() { return dialogo_salva(ctx_, this, {}, {"*.pdf"}).file; }

bool mostra_anteprima(Contesto& ctx, ControlloStampa& controllo, QWidget* parent) {
    bool emesso = false;
    {
        // The inner block destroys the dialog before azzera() runs, because its paint handler
        // reads the control's document.
        ANTEP antep(ctx, controllo, parent);
        antep.exec();
        emesso = antep.emesso();
    }
    controllo.azzera();
    return emesso;
}

}  // namespace core::forms
