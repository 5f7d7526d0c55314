#include "core/forms/misure.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QTabWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace core::forms {

namespace {

// Rounding of text widths to whole pixels, which the item views and the title bars measure in fractions.
constexpr int ARROTONDAMENTO = 2;
// The buttons a window manager puts beside a window's title (close, maximise, minimise), each about as wide as
// the title bar is high, and the free space it keeps at both ends.
constexpr int PULSANTI_CORNICE = 3;
constexpr int MARGINI_CORNICE = 24;
// What a sub-window's title bar keeps free inside its label, where the title is cut.
constexpr int MARGINE_ETICHETTA = 14;
// The frame's height before fai_posto grew it, kept on the frame for togli_posto.
constexpr const char* ALTEZZA_PRIMA = "altezza_prima_di_fai_posto";

QWidget* cornice_di(const QWidget* form) {
    if (auto* s = qobject_cast<QMdiSubWindow*>(form->parentWidget())) return s;
    return const_cast<QWidget*>(form)->window();
}

// The title as the sub-window's title bar measures it: what the style leaves beside the label, plus the title.
int larghezza_titolo_sottofinestra(const QMdiSubWindow* s, const QString& titolo) {
    QStyleOptionTitleBar o;
    o.initFrom(s);
    o.titleBarFlags = s->windowFlags();
    o.titleBarState = s->windowState();
    o.text = titolo;
    const bool bordo = !s->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &o, s);
    const int b = bordo ? 4 : 0;
    const int altezza = s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, s);
    o.rect = QRect(b, b, s->width() - 2 * b, altezza);
    const int etichetta = s->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, s).width();
    // The styles draw the title of the active window in bold and cut it short of the label's end.
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    const int testo = std::max(QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(titolo),
                               QFontMetrics(f).horizontalAdvance(titolo));
    return s->width() - etichetta + testo + MARGINE_ETICHETTA + ARROTONDAMENTO;
}

// A window of its own has the window manager's title bar, whose font is not ours to know: the title bar's font in
// bold, as the managers draw it, with room for their buttons.
int larghezza_titolo_finestra(const QWidget* w, const QString& titolo) {
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    const int pulsante = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
    return QFontMetrics(f).horizontalAdvance(titolo) + PULSANTI_CORNICE * pulsante + 2 * MARGINI_CORNICE;
}

class AlTitolo : public QObject {
public:
    explicit AlTitolo(QWidget* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == form_ && (e->type() == QEvent::Show || e->type() == QEvent::WindowTitleChange)) adatta();
        return QObject::eventFilter(o, e);
    }

private:
    void adatta() {
        QWidget* c = cornice_di(form_);
        int serve = larghezza_per_titolo(form_);
        // Never wider than the screen: a title longer than that is cut rather than the window.
        if (const QScreen* schermo = c->screen()) serve = std::min(serve, schermo->availableGeometry().width());
        if (auto* s = qobject_cast<QMdiSubWindow*>(c); s && s->mdiArea())
            serve = std::min(serve, s->mdiArea()->viewport()->width());
        if (c->minimumWidth() < serve) c->setMinimumWidth(serve);
        if (c->width() < serve) c->resize(serve, c->height());
    }

    QWidget* form_;
};

// The header of a tree's or a table's columns.
QHeaderView* testata(QAbstractItemView* vista) {
    if (auto* albero = qobject_cast<QTreeView*>(vista)) return albero->header();
    if (auto* tabella = qobject_cast<QTableView*>(vista)) return tabella->horizontalHeader();
    return nullptr;
}

// The width `vista` needs for its columns side by side: the columns, its frame and its vertical scroll bar.
int larghezza_colonne(QAbstractItemView* vista) {
    const QHeaderView* h = testata(vista);
    const int colonne = h ? h->length() : 0;
    return colonne + 2 * vista->frameWidth() +
           vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista) + ARROTONDAMENTO;
}

}  // namespace

int larghezza_cella(const QAbstractItemView* vista, const QString& testo) {
    const int margine = vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
    return QFontMetrics(vista->font()).horizontalAdvance(testo) + 2 * margine + ARROTONDAMENTO;
}

void adatta_colonna(QAbstractItemView* vista, int colonna, const QString& campione) {
    QHeaderView* h = testata(vista);
    if (!h) return;
    const QString titolo = vista->model() ? vista->model()->headerData(colonna, Qt::Horizontal).toString() : QString();
    const int testata = QFontMetrics(h->font()).horizontalAdvance(titolo) +
                        2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + ARROTONDAMENTO;
    const int serve = std::max(larghezza_cella(vista, campione), testata);
    if (h->sectionSize(colonna) < serve) h->resizeSection(colonna, serve);
}

void adatta_colonna_importo(QAbstractItemView* vista, int colonna) {
    adatta_colonna(vista, colonna, QString::fromLatin1(CAMPIONE_IMPORTO));
}

void adatta_elenco(QListView* elenco, const QString& campione) {
    const int serve = larghezza_cella(elenco, campione) + 2 * elenco->frameWidth() +
                      elenco->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, elenco);
    elenco->setMinimumWidth(std::max(elenco->minimumWidth(), serve));
}

void adatta_alle_colonne(QAbstractItemView* vista) {
    vista->setMinimumWidth(std::max(vista->minimumWidth(), larghezza_colonne(vista)));
}

void allarga_alle_colonne(QWidget* form, const QList<QAbstractItemView*>& viste) {
    if (viste.isEmpty()) return;
    // What the form puts beside a list that fills its width (the lists stand alike, one a page): the margins
    // and frames around it up to the form, and the widest list a frame in the main window can then hold.
    int attorno = 0;
    for (QWidget* w = viste.front()->parentWidget(); w; w = w->parentWidget()) {
        if (const QLayout* l = w->layout()) attorno += l->contentsMargins().left() + l->contentsMargins().right();
        if (const auto* f = qobject_cast<QFrame*>(w)) attorno += 2 * f->frameWidth();
        if (qobject_cast<QTabWidget*>(w))
            attorno += 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        if (w == form) break;
    }
    const QScreen* schermo = form->screen();
    const int massimo = schermo ? schermo->availableGeometry().width() - attorno -
                                      2 * form->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, form)
                                : 0;
    for (QAbstractItemView* v : viste) {
        int serve = larghezza_colonne(v);
        if (schermo) serve = std::min(serve, massimo);
        v->setMinimumWidth(std::max(v->minimumWidth(), serve));
    }
    cresci_al_minimo(form);
}

int larghezza_per_titolo(const QWidget* form) {
    const QWidget* c = cornice_di(form);
    if (auto* s = qobject_cast<const QMdiSubWindow*>(c)) return larghezza_titolo_sottofinestra(s, form->windowTitle());
    return larghezza_titolo_finestra(c, c->windowTitle());
}

void cresci_al_minimo(QWidget* form) {
    const QSize minimo = form->minimumSizeHint();
    if (minimo.isValid()) form->resize(form->size().expandedTo(minimo));
}

void adatta_al_titolo(QWidget* form) { form->installEventFilter(new AlTitolo(form)); }

void fai_posto(QWidget* form) {
    QWidget* c = cornice_di(form);
    if (c->isMaximized() || c->isMinimized() || c->isFullScreen()) return;
    if (!c->property(ALTEZZA_PRIMA).isValid()) c->setProperty(ALTEZZA_PRIMA, c->height());
    QRect area;
    if (auto* s = qobject_cast<QMdiSubWindow*>(c); s && s->mdiArea()) area = s->mdiArea()->viewport()->rect();
    else if (const QScreen* schermo = c->screen()) area = schermo->availableGeometry();
    int altezza = std::max(c->height(), c->sizeHint().height());
    int y = c->y();
    if (area.isValid()) {
        altezza = std::min(altezza, area.height());
        y = std::max(area.top(), std::min(y, area.bottom() + 1 - altezza));
    }
    c->setGeometry(c->x(), y, c->width(), altezza);
}

void togli_posto(QWidget* form) {
    QWidget* c = cornice_di(form);
    const QVariant prima = c->property(ALTEZZA_PRIMA);
    if (!prima.isValid()) return;
    c->setProperty(ALTEZZA_PRIMA, QVariant());
    if (c->isMaximized() || c->isMinimized() || c->isFullScreen()) return;
    if (prima.toInt() < c->height()) c->resize(c->width(), prima.toInt());
}

}  // namespace core::forms
