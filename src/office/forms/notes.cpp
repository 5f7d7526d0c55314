/*
 * Shows stored pages of formatted text under a tab strip that paints itself, in one window with
 * two boxes and in another with one. A page turn leaves the strip as girata and reaches carica(),
 * which fills the boxes from notes_; an edit travels back through textChanged to notes_. Both ways
 * share caricando_, which keeps a page being loaded from being taken for typing. The common base
 * holds the popup menu, Esc and the first placing, and finds the boxes through casella(). notes_
 * is opened in the constructors, before a page is loaded, and closed in closeEvent.
 */
#include "office/forms/notes.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/forms/chiusura.h"
#include "core/forms/renderer.h"
#include "core/forms/twips.h"
#include "core/print/stampa.h"
#include "office/forms/aqwrite.h"
#include "office/forms/parnote.h"

namespace office::forms {

namespace {
QColor da_windows(int32_t c) { return QColor::fromRgb(rgb_da_windows(c)); }
}  // namespace

// ---- tab strip ----

BarraNotes::BarraNotes(int schede, bool con_pagine, QWidget* parent)
    : QTabBar(parent), colori_(static_cast<std::size_t>(schede), Qt::white),
      testi_(static_cast<std::size_t>(schede), Qt::black), con_pagine_(con_pagine) {
    setObjectName("vaTabPro1");
    setDrawBase(false);
    setExpanding(false);
    // The tabs come before the connection below: adding the first one makes it current and emits
    // currentChanged, which would otherwise send out girata during construction.
    for (int i = 0; i < schede; ++i) addTab(QString());
    // A tab picked by the user opens at its page 0; vai() is the way to land on another page.
    connect(this, &QTabBar::currentChanged, this, [this](int t) {
        pagina_ = 0;
        emit girata(t, pagina_);
    });
}

// Emits girata once per call, even when tab and page stay the same, so it also serves to load the
// page already selected.
void BarraNotes::vai(int scheda, int pagina) {
    pagina_ = con_pagine_ ? std::clamp(pagina, 0, PAGINE_SCHEDA_NOTEBOOK) : 0;
    if (scheda != currentIndex()) {
        // Without the blocker, currentChanged would reset pagina_ to 0 and emit a girata of its
        // own. It ends with this block, so that the girata below still goes out.
        const QSignalBlocker b(this);
        setCurrentIndex(scheda);
    }
    update();
    emit girata(currentIndex(), pagina_);
}

void BarraNotes::imposta_scheda(int scheda, const QString& etichetta, QColor colore, int16_t colore_testo) {
    setTabText(scheda, etichetta);
    // at() throws std::out_of_range for a tab the strip does not have.
    colori_.at(static_cast<std::size_t>(scheda)) = colore;
    // Other label colours leave the strip's own.
    if (colore_testo == ETICHETTA_BIANCA) testi_.at(static_cast<std::size_t>(scheda)) = Qt::white;
    if (colore_testo == ETICHETTA_NERA) testi_.at(static_cast<std::size_t>(scheda)) = Qt::black;
    update();
}

void BarraNotes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
        // The current tab reaches the top edge and the others start 3 pixels lower, so it seems to
        // stand in front.
        QRect r = tabRect(i).adjusted(1, i == currentIndex() ? 0 : 3, -1, 0);
        p.fillRect(r, colori_[static_cast<std::size_t>(i)]);
        p.setPen(i == currentIndex() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
        // drawRect with a thin pen reaches one pixel past the width and height given, hence the
        // smaller rectangle.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(testi_[static_cast<std::size_t>(i)]);
        QFont f = font();
        f.setBold(i == currentIndex());
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, tabText(i));
    }
}

void BarraNotes::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && !trascina_) {
        // Kept in screen coordinates, so that it can be compared with the point of release
        // wherever the strip lies.
        origine_ = e->globalPosition().toPoint();
        trascina_ = true;
    }
    // The base class still gets the press, as it is what selects tabs.
    QTabBar::mousePressEvent(e);
}

void BarraNotes::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && trascina_) {
        trascina_ = false;
        // The window moves once, at release. From a press at (100, 50) to a release at (130, 40)
        // the shift is (30, -10), and a window at (10, 5) goes to (40, 0), its top held at the
        // edge.
        QPoint d = e->globalPosition().toPoint() - origine_;
        // Inside an MDI area it is the enclosing subwindow that has to move; elsewhere the window
        // itself does.
        if (QWidget* w = parentWidget()) {
            // Moved within the work area, never past its left or top edge.
            QWidget* f = w->parentWidget() && w->parentWidget()->inherits("QMdiSubWindow") ? w->parentWidget() : w;
            f->move(std::max(0, f->x() + d.x()), std::max(0, f->y() + d.y()));
        }
    }
    QTabBar::mouseReleaseEvent(e);
}

// ---- shared ----

FinestraNotes::FinestraNotes(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx), notes_(ctx) {}

// Defined here because the header forward declares core::Stampante, and deleting stampante_qt_
// needs the complete type.
FinestraNotes::~FinestraNotes() = default;

// The number `foglio` must be one that casella() of the same window answers to, since the menu
// finds the box again through it.
CasellaLimitata* FinestraNotes::nuova_casella(const char* nome, int foglio, int massimo) {
    auto* box = new CasellaLimitata(ctx_, massimo, this);
    box->setObjectName(nome);
    box->setDocument(new DocumentoTesto(box));
    box->setAcceptRichText(true);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QTextEdit::customContextMenuRequested, this, [this, box, foglio](const QPoint& p) {
        // Recorded before the menu opens: "Font" and "Stampa" act on the box this number names, so
        // they follow the right click.
        ctx_.foglio_attivo = static_cast<int16_t>(foglio);
        box->setFocus();
        menu_notes(box->viewport()->mapToGlobal(p));
    });
    return box;
}

void FinestraNotes::menu_notes(const QPoint& dove) {
    QMenu m(this);
    m.setObjectName("PopMenu7");
    const char* voci[][2] = {{"pop7a", "Taglia"}, {"pop7b", "Copia"}, {"pop7c", "Incolla"},
                             {"pop7d", "Seleziona tutto"}, {"", ""}, {"pop7e", "Font"},
                             {"pop7f", "Stampa"}, {"pop7g", "Parametri"}};
    // An empty key stands for a separator. The other keys serve both as object name and as
    // argument of esegui_voce_notes().
    for (auto& v : voci) {
        if (!*v[0]) {
            m.addSeparator();
            continue;
        }
        QString k = v[0];
        m.addAction(QString::fromUtf8(v[1]), this, [this, k] { esegui_voce_notes(k); })->setObjectName(k);
    }
    m.exec(dove);
}

void FinestraNotes::esegui_voce_notes(const QString& chiave) {
    // The editing entries prefer the text box with the focus. If the focus is elsewhere or in
    // another window, the box of foglio_attivo takes its place.
    auto* attivo = qobject_cast<QTextEdit*>(QApplication::focusWidget());
    if (!attivo || !isAncestorOf(attivo)) attivo = casella(ctx_.foglio_attivo);
    // Keys are compared as text: "pop7a" to "pop7d" pass here, "pop7e" to "pop7g" go on below.
    if (chiave <= "pop7d") {
        if (!attivo) return;
        QClipboard* cb = QApplication::clipboard();
        QTextCursor c = attivo->textCursor();
        if (chiave == "pop7a" || chiave == "pop7b") {
            // Plain text only: formatting never reaches the clipboard.
            cb->clear();
            // Qt parts the paragraphs of a selection with U+2029, which becomes a newline here so
            // that other programs see separate lines.
            cb->setText(c.selectedText().replace(QChar::ParagraphSeparator, '\n'));
            // In a read-only box "Taglia" only copies.
            if (chiave == "pop7a" && !attivo->isReadOnly()) c.removeSelectedText();
        } else if (chiave == "pop7c") {
            // A limited box is asked first whether it takes the text; if it refuses, nothing is
            // inserted, not even a part.
            auto* limitata = qobject_cast<CasellaLimitata*>(attivo);
            if (!attivo->isReadOnly() && (!limitata || limitata->accoglie(cb->text())))
                attivo->insertPlainText(cb->text());
        } else {
            attivo->selectAll();
        }
        return;
    }
    if (chiave == "pop7g") {
        // An empty type counts as "1"; a value other than "1" and "2" opens no window.
        const std::string& tipo = ctx_.rec_param_lettura.tipo_notes;
        if (tipo.empty() || tipo == "1") {
            PARNOTE1 d(ctx_, this);
            d.exec();
        } else if (tipo == "2") {
            PARNOTE2 d(ctx_, this);
            d.exec();
        }
        return;
    }
    // NOTES answers to 1 and 2, NOTES2 to 3. A number left by the other window gives nullptr, and
    // the entry does nothing.
    QTextEdit* box = casella(ctx_.foglio_attivo);
    if (!box) return;
    if (chiave == "pop7e") {
        QTextCharFormat attuale = box->currentCharFormat();
        // On Cancel getFont returns the font it was given, so `ok` need not be looked at.
        QFont f = scegli_font ? scegli_font(attuale.font()) : [&] {
            bool ok = false;
            return QFontDialog::getFont(&ok, attuale.font(), this);
        }();
        if (box->isReadOnly()) return;
        // Only font and text colour are merged, into the selection if there is one and otherwise
        // into what is typed next.
        QTextCharFormat n;
        n.setFont(f);
        n.setForeground(attuale.foreground());
        box->mergeCurrentCharFormat(n);
    } else if (chiave == "pop7f") {
        // A printer already set is kept; otherwise one is made at the first print and used again
        // for later ones.
        if (!stampante) {
            if (!stampante_qt_) stampante_qt_ = std::make_unique<core::forms::StampanteQt>(this);
            stampante = stampante_qt_.get();
        }
        // Straight to the printer: the page's own fonts, no heading.
        core::ControlloStampa c(ctx_, stampante);
        c.margine_sinistro(ctx_.margine_sinistro);
        c.margine_superiore(ctx_.margine_superiore);
        c.orientamento(ctx_.rec_param_lettura.orientamento);
        c.anteprima(false);
        c.inizia_documento();
        c.stampa_testo(box->toHtml().toStdString(), true);
        c.fine_documento();
    }
}

void FinestraNotes::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void FinestraNotes::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (posizionata_) return;
    // Set before the frame is changed, so that a further show event finds the placing done and
    // does not repeat it.
    posizionata_ = true;
    // Inside the work area: no border or caption (the tab strip moves it), centred across.
    QWidget* cornice = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : nullptr;
    if (!cornice || !cornice->parentWidget()) return;
    cornice->setWindowFlags(cornice->windowFlags() | Qt::FramelessWindowHint);
    // The larger of hint and present size is taken, separately for width and height.
    cornice->resize(sizeHint().expandedTo(size()));
    const QWidget* area = cornice->parentWidget();
    const int x = (area->width() - cornice->width()) / 2;
    // With an area 1000 high and a window 400 high, a divisor of 8 gives 75 and one of 1.7 gives
    // 352. A window larger than the area gives a negative number, raised to 0 below.
    const int y = static_cast<int>((area->height() - cornice->height()) / divisore_altezza());
    cornice->move(std::max(0, x), std::max(0, y));
    cornice->show();
}

// ---- NOTES ----

NOTES::NOTES(core::Contesto& ctx, QWidget* parent) : FinestraNotes(ctx, parent) {
    setObjectName("NOTES");
    setWindowTitle("Notes");
    setWindowFlag(Qt::FramelessWindowHint);
    vaTabPro1 = new BarraNotes(SCHEDE_NOTEBOOK, true, this);
    RichTextBox1 = nuova_casella("RichTextBox1", 1, CARATTERI_PAGINA_NOTEBOOK);
    RichTextBox2 = nuova_casella("RichTextBox2", 2, CARATTERI_PAGINA_NOTEBOOK);
    Indietro = new QToolButton(this);
    Indietro->setObjectName("Indietro");
    Indietro->setText("<");
    Avanti = new QToolButton(this);
    Avanti->setObjectName("Avanti");
    Avanti->setText(">");
    auto* v = new QVBoxLayout(this);
    auto* strip = new QHBoxLayout;
    strip->addWidget(vaTabPro1, 1);
    strip->addWidget(Indietro);
    strip->addWidget(Avanti);
    v->addLayout(strip);
    auto* pagine = new QHBoxLayout;
    pagine->addWidget(RichTextBox1);
    pagine->addWidget(RichTextBox2);
    v->addLayout(pagine, 1);

    connect(vaTabPro1, &BarraNotes::girata, this, &NOTES::carica);
    // Going back from page 10 the stops are 9, 7, 5, 3, 1 and 0, since two facing pages are passed
    // at a time. Page 0 leads to the last page of the tab before; on the first tab it stays put.
    connect(Indietro, &QToolButton::clicked, this, [this] {
        int t = vaTabPro1->scheda(), p = vaTabPro1->pagina();
        if (p > 0)
            vaTabPro1->vai(t, p <= 2 ? p - 1 : (p % 2 ? p - 2 : p - 1));
        else if (t > 0)
            vaTabPro1->vai(t - 1, PAGINE_SCHEDA_NOTEBOOK);
    });
    // Going on from page 0 the stops are 1, 2, 4, 6, 8 and 10. An odd page such as 3, reached by
    // going back, steps to 4, so both directions keep the same pairs. The last page leads to page
    // 0 of the next tab, if there is one.
    connect(Avanti, &QToolButton::clicked, this, [this] {
        int t = vaTabPro1->scheda(), p = vaTabPro1->pagina();
        if (p < PAGINE_SCHEDA_NOTEBOOK)
            vaTabPro1->vai(t, p < 2 ? p + 1 : (p % 2 ? p + 1 : p + 2));
        else if (t < SCHEDE_NOTEBOOK - 1)
            vaTabPro1->vai(t + 1, 0);
    });
    connect(RichTextBox1, &QTextEdit::textChanged, this, [this] { scrivi(RichTextBox1, true); });
    connect(RichTextBox2, &QTextEdit::textChanged, this, [this] { scrivi(RichTextBox2, false); });

    resize(core::forms::px(10170), core::forms::px(5970));
    leggi_parametri_notes(ctx_, rec_parnot_lettura_);
    applica_parametri(rec_parnot_lettura_);
    notes_.apri();
    // Nothing shows before the first page turn: both boxes empty and closed to typing.
    for (QTextEdit* b : {RichTextBox1, RichTextBox2}) b->setReadOnly(true);
}

QTextEdit* NOTES::casella(int foglio) const {
    return foglio == 1 ? RichTextBox1 : foglio == 2 ? RichTextBox2 : nullptr;
}

void NOTES::applica_parametri(const core::RecParametriNotes& p) {
    // The parameter arrays are read from index 1: tab 0 takes entry 1.
    for (int t = 0; t < SCHEDE_NOTEBOOK; ++t)
        vaTabPro1->imposta_scheda(t, QString::fromStdString(p.etichette_notebook[t + 1]),
                                  da_windows(p.colori_notebook[t + 1]), p.colore_testo_notebook[t + 1]);
    copertina_ = da_windows(p.colore_copertina);
    // A child widget does not paint its palette's window colour unless this is set.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, copertina_);
    setPalette(pal);
}

void NOTES::carica(int t, int p) {
    caricando_ = true;
    // What a box shows and where its text is stored are asked separately. A box can thus show a
    // page it has no key to write, and is then read-only.
    const PagineAperte lette = pagine_lette(t, p), scritte = pagine_scritte(t, p);
    // A box with no page of its own is empty and read-only, so nothing typed there is lost unseen.
    auto riempi = [this](CasellaLimitata* box, const std::optional<std::string>& letta, bool scrivibile) {
        box->mostra(letta ? QString::fromStdString(notes_.leggi(*letta)) : QString());
        box->setReadOnly(!scrivibile);
    };
    riempi(RichTextBox1, lette.sinistra, scritte.sinistra.has_value());
    riempi(RichTextBox2, lette.destra, scritte.destra.has_value());
    // Cleared before the writes below, which scrivi() would otherwise skip.
    caricando_ = false;
    // A loaded page is written back at once, so a missing page is stored empty.
    if (scritte.sinistra) scrivi(RichTextBox1, true);
    if (scritte.destra) scrivi(RichTextBox2, false);
}

void NOTES::scrivi(QTextEdit* box, bool sinistra) {
    if (caricando_) return;
    // The key comes from the strip's present tab and page, so the strip must hold the new page
    // before girata goes out, as both places that emit it ensure. Without a key nothing is stored.
    const PagineAperte s = pagine_scritte(vaTabPro1->scheda(), vaTabPro1->pagina());
    const auto& chiave = sinistra ? s.sinistra : s.destra;
    if (chiave) notes_.scrivi(*chiave, box->toHtml().toStdString());
}

void NOTES::closeEvent(QCloseEvent* e) {
    notes_.chiudi();
    QWidget::closeEvent(e);
}

// ---- NOTES2 ----

NOTES2::NOTES2(core::Contesto& ctx, QWidget* parent) : FinestraNotes(ctx, parent) {
    setObjectName("NOTES2");
    setWindowTitle("Notes");
    setWindowFlag(Qt::FramelessWindowHint);
    vaTabPro1 = new BarraNotes(SCHEDE_NOTECARDS, false, this);
    // No maximum is passed, so this box has no limit of characters.
    RichTextBox1 = nuova_casella("RichTextBox1", 3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(vaTabPro1);
    v->addWidget(RichTextBox1, 1);
    // The page is dropped, as a strip made without pages always reports 0.
    connect(vaTabPro1, &BarraNotes::girata, this, [this](int t, int) { carica(t); });
    connect(RichTextBox1, &QTextEdit::textChanged, this, [this] {
        if (!caricando_) notes_.scrivi(chiave_notecard(vaTabPro1->scheda()), RichTextBox1->toHtml().toStdString());
    });

    resize(core::forms::px(10875), core::forms::px(3420));
    leggi_parametri_notes(ctx_, rec_parnot_lettura_);
    applica_parametri(rec_parnot_lettura_);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    // White is kept unless mostra_immagine_principale is 0, in which case the background colour of
    // the settings is used.
    if (ctx_.rec_param_lettura.mostra_immagine_principale == 0)
        pal.setColor(QPalette::Window, da_windows(static_cast<int32_t>(ctx_.rec_param_lettura.colore_sfondo)));
    setPalette(pal);
    notes_.apri();
    // This loads the first card shown, so it must follow the connection to girata and
    // notes_.apri(). The remembered tab is held within range: a negative one opens tab 0.
    vaTabPro1->vai(std::clamp<int>(ultima_scheda_notecards, 0, SCHEDE_NOTECARDS - 1), 0);
}

QTextEdit* NOTES2::casella(int foglio) const { return foglio == 3 ? RichTextBox1 : nullptr; }

void NOTES2::applica_parametri(const core::RecParametriNotes& p) {
    for (int t = 0; t < SCHEDE_NOTECARDS; ++t)
        vaTabPro1->imposta_scheda(t, QString::fromStdString(p.etichette_schede[t + 1]),
                                  da_windows(p.colori_schede[t + 1]), p.colore_testo_schede[t + 1]);
}

void NOTES2::carica(int t) {
    caricando_ = true;
    RichTextBox1->setHtml(QString::fromStdString(notes_.leggi(chiave_notecard(t))));
    // The write below goes straight to notes_ and stores the HTML the box makes of the card, not
    // the text as it was read.
    caricando_ = false;
    notes_.scrivi(chiave_notecard(t), RichTextBox1->toHtml().toStdString());
}

void NOTES2::closeEvent(QCloseEvent* e) {
    notes_.chiudi();
    // The constructor reads this back, so the next window opens on the card left here.
    ultima_scheda_notecards = static_cast<int16_t>(vaTabPro1->scheda());
    QWidget::closeEvent(e);
}

}  // namespace office::forms
