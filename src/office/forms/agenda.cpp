#include "office/forms/agenda.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QSpinBox>
#include <QDate>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "core/forms/chiusura.h"
#include "core/forms/renderer.h"
#include "core/print/stampa.h"
#include "office/forms/aqwrite.h"

namespace office::forms {

long giorno_di(const QDate& d) { return numero_giorno(d.year(), d.month(), d.day()); }

namespace {
QDate data_di(long g) {
    int a, m, d;
    data_del_giorno(g, a, m, d);
    return QDate(a, m, d);
}

const char* const MESI[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                            "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

std::optional<QTextCharFormat> dialogo_carattere(QWidget* padre, const QTextCharFormat& attuale) {
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, attuale.font(), padre, "Font e colore");
    if (!ok) return std::nullopt;
    QColor c = QColorDialog::getColor(attuale.foreground().color(), padre, "Font e colore");
    QTextCharFormat r;
    r.setFont(f);
    r.setForeground(c.isValid() ? QBrush(c) : attuale.foreground());
    return r;
}
}  // namespace

AGENDA::AGENDA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx), agenda_(ctx) {
    setObjectName("AGENDA");
    setWindowTitle("Agenda");
    auto* g = new QGridLayout(this);
    CSCalendar1 = new QCalendarWidget(this);
    CSCalendar1->setObjectName("CSCalendar1");
    CSCalendar1->setDateRange(QDate(1995, 1, 1), QDate(2050, 12, 31));
    CSCalendar1->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    CSCalendar1->setFirstDayOfWeek(Qt::Sunday);  // after the locale, which brings its own
    CSCalendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);  // D L M M G V S
    CSCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The month and year heading of our own: the locale's month names are not capitalised.
    CSCalendar1->setNavigationBarVisible(false);
    auto* intestazione = new QHBoxLayout;
    auto* indietro = new QToolButton(this);
    indietro->setObjectName("btnMesePrecedente");
    indietro->setText("<");
    auto* avanti = new QToolButton(this);
    avanti->setObjectName("btnMeseSuccessivo");
    avanti->setText(">");
    cboMese = new QComboBox(this);
    cboMese->setObjectName("cboMese");
    for (const char* m : MESI) cboMese->addItem(m);
    spnAnno = new QSpinBox(this);
    spnAnno->setObjectName("spnAnno");
    spnAnno->setRange(1995, 2050);
    intestazione->addWidget(indietro);
    intestazione->addWidget(cboMese, 1);
    intestazione->addWidget(spnAnno);
    intestazione->addWidget(avanti);
    connect(indietro, &QToolButton::clicked, CSCalendar1, &QCalendarWidget::showPreviousMonth);
    connect(avanti, &QToolButton::clicked, CSCalendar1, &QCalendarWidget::showNextMonth);
    connect(cboMese, &QComboBox::activated, this,
            [this](int i) { CSCalendar1->setCurrentPage(spnAnno->value(), i + 1); });
    connect(spnAnno, &QSpinBox::valueChanged, this,
            [this](int a) { CSCalendar1->setCurrentPage(a, cboMese->currentIndex() + 1); });
    connect(CSCalendar1, &QCalendarWidget::currentPageChanged, this, [this](int a, int m) {
        QSignalBlocker b1(cboMese), b2(spnAnno);
        cboMese->setCurrentIndex(m - 1);
        spnAnno->setValue(a);
    });
    HPScroll = new QScrollBar(Qt::Horizontal, this);
    HPScroll->setObjectName("HPScroll");
    HPScroll->setRange(PRIMO_GIORNO_AGENDA, ULTIMO_GIORNO_AGENDA);
    HPScroll->setSingleStep(30);
    HPScroll->setPageStep(30);
    auto* strumenti = new QHBoxLayout;
    auto pulsante = [&](const char* nome, const char* tip, const char* testo) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome);
        b->setToolTip(tip);
        b->setText(testo);
        strumenti->addWidget(b);
        return b;
    };
    XPButton203 = pulsante("XPButton203", "Font e colore", "F");
    XPButton201 = pulsante("XPButton201", "Allinea a sinistra", "S");
    XPButton202 = pulsante("XPButton202", "Centra", "C");
    XPButton204 = pulsante("XPButton204", "Allinea a destra", "D");
    XPButton206 = pulsante("XPButton206", "Stampa", "P");
    XPButton207 = pulsante("XPButton207", "Data odierna", "Oggi");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(100);
    Text1->setToolTip("Testo da ricercare");
    strumenti->addWidget(Text1);
    XPButton2013 = pulsante("XPButton2013", "Ricerca indietro", "<");
    XPButton2012 = pulsante("XPButton2012", "Ricerca avanti", ">");
    RichTextBox1 = new CasellaLimitata(ctx_, CARATTERI_PAGINA_AGENDA, this);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setDocument(new DocumentoTesto(RichTextBox1));
    RichTextBox1->setStyleSheet("background: white");
    RichTextBox1->installEventFilter(this);
    auto* calendario = new QVBoxLayout;
    calendario->addLayout(intestazione);
    calendario->addWidget(CSCalendar1);
    g->addLayout(calendario, 0, 0, 2, 1);
    g->addWidget(HPScroll, 2, 0);
    g->addLayout(strumenti, 0, 1);
    g->addWidget(RichTextBox1, 1, 1, 2, 1);

    connect(CSCalendar1, &QCalendarWidget::selectionChanged, this, [this] {
        giorno_ = giorno_di(CSCalendar1->selectedDate());
        carica_pagina();
        HPScroll->setValue(static_cast<int>(giorno_));
    });
    connect(HPScroll, &QScrollBar::valueChanged, this, [this](int v) {
        QDate d = data_di(v);
        if (d != CSCalendar1->selectedDate()) CSCalendar1->setSelectedDate(d);
    });
    connect(RichTextBox1, &QTextEdit::textChanged, this, [this] {
        if (!caricando_) registragg();
    });
    auto allinea = [this](Qt::Alignment a) {
        return [this, a] {
            RichTextBox1->setAlignment(a);
            registragg();
        };
    };
    connect(XPButton201, &QToolButton::clicked, this, allinea(Qt::AlignLeft));
    connect(XPButton202, &QToolButton::clicked, this, allinea(Qt::AlignHCenter));
    connect(XPButton204, &QToolButton::clicked, this, allinea(Qt::AlignRight));
    connect(XPButton203, &QToolButton::clicked, this, [this] { font_e_colore(); });
    connect(XPButton207, &QToolButton::clicked, this, [this] { CSCalendar1->setSelectedDate(QDate::currentDate()); });
    connect(XPButton2012, &QToolButton::clicked, this, [this] { cerca(true); });
    connect(XPButton2013, &QToolButton::clicked, this, [this] { cerca(false); });
    connect(XPButton206, &QToolButton::clicked, this, [this] { stampa(); });

    agenda_.apri();
    resize(9720 / 15, 4920 / 15);
    QDate oggi = QDate::currentDate();
    giorno_ = giorno_di(oggi);
    CSCalendar1->setSelectedDate(oggi);
    carica_pagina();
    HPScroll->setValue(static_cast<int>(giorno_));
    QSignalBlocker b1(cboMese), b2(spnAnno);
    cboMese->setCurrentIndex(oggi.month() - 1);
    spnAnno->setValue(oggi.year());
}

AGENDA::~AGENDA() = default;

void AGENDA::font_e_colore() {
    QTextCharFormat attuale = RichTextBox1->currentCharFormat();
    auto scelta = scegli_carattere ? scegli_carattere(attuale) : dialogo_carattere(this, attuale);
    // A cancelled dialog leaves the selection as it was.
    if (scelta) {
        QTextCharFormat n;
        n.setFont(scelta->font());
        n.setForeground(scelta->foreground());
        RichTextBox1->mergeCurrentCharFormat(n);
    }
    registragg();
}

void AGENDA::stampa() {
    core::Stampante* s = stampante;
    if (!s) {
        if (!stampante_qt_) stampante_qt_ = std::make_unique<core::forms::StampanteQt>(this);
        s = stampante_qt_.get();
    }
    core::ControlloStampa c(ctx_, s);
    c.margine_sinistro(ctx_.margine_sinistro);
    c.margine_superiore(ctx_.margine_superiore);
    c.orientamento(ctx_.rec_param_lettura.orientamento);
    c.carattere(ctx_.carattere_stampa_corrente);
    c.dimensione_carattere(ctx_.dimensione_carattere_stampa);
    c.anteprima(false);
    c.inizia_documento();
    c.grassetto(true);
    c.stampa_riga("");
    c.stampa_riga("Data: " + CSCalendar1->selectedDate().toString("dd/MM/yyyy").toStdString());
    c.stampa_riga("");
    c.grassetto(false);
    c.stampa_testo(RichTextBox1->toHtml().toStdString(), true);
    c.fine_documento();
}

void AGENDA::carica_pagina() {
    caricando_ = true;
    auto r = agenda_.leggi(giorno_di(CSCalendar1->selectedDate()));
    RichTextBox1->mostra(r ? QString::fromStdString(r->testo_formattato) : QString());
    caricando_ = false;
}

void AGENDA::registragg() {
    QString testo = RichTextBox1->toPlainText();
    agenda_.registra(giorno_, testo.toStdString(), testo.isEmpty() ? std::string() : RichTextBox1->toHtml().toStdString());
}

void AGENDA::cerca(bool avanti) {
    std::string t = Text1->text().toStdString();
    if (t.empty()) return;
    auto r = agenda_.cerca(giorno_di(CSCalendar1->selectedDate()), t, avanti);
    if (!r) {
        ctx_.beep();
        ctx_.messaggio("Fine ricerca", core::MSG_INFORMAZIONE, "Agenda");
        return;
    }
    CSCalendar1->setSelectedDate(data_di(r->giorno));
    // Positions counted in characters; the box counts UTF-16 units, equal for the Latin texts of a page.
    QTextCursor c = RichTextBox1->textCursor();
    c.setPosition(static_cast<int>(r->posizione));
    c.setPosition(static_cast<int>(r->posizione) + static_cast<int>(QString::fromStdString(t).size()),
                  QTextCursor::KeepAnchor);
    RichTextBox1->setTextCursor(c);
}

bool AGENDA::eventFilter(QObject* o, QEvent* e) {
    if (o == RichTextBox1) {
        if (e->type() == QEvent::FocusIn) giorno_ = giorno_di(CSCalendar1->selectedDate());
        if (e->type() == QEvent::FocusOut && !caricando_) registragg();
    }
    return QWidget::eventFilter(o, e);
}

void AGENDA::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void AGENDA::closeEvent(QCloseEvent* e) {
    registragg();
    agenda_.chiudi();
    e->accept();
}

}  // namespace office::forms
