#include "office/forms/foglio.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>

#include "accounts/forms/ricerca.h"
#include "core/forms/attesa.h"
#include "core/forms/principale.h"
#include "core/forms/twips.h"
#include "core/testo.h"
#include "office/forms/dialoghi.h"
#include "office/forms/importa_testo.h"
#include "office/formato.h"
#include "office/saldi.h"
#include "office/salvataggio.h"
#include "office/stampa_foglio.h"
#include "core/forms/renderer.h"

namespace office::forms {

namespace {

constexpr int RIGHE_IN_PIU = 200, COLONNE_IN_PIU = 26;
constexpr double MASSIMO_CELLE_COPIA = 10'000'000;
constexpr const char* COPIA_TROPPO_GRANDE = "Impossibile copiare: la selezione supera 10.000.000 di celle";

QColor colore_rgb(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t rgb_colore(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Sizes on screen: columns in characters, rows in points.
int pixel_colonna(double larghezza, double zoom) { return std::clamp(int(std::lround((larghezza * 7 + 5) * zoom / 100)), 2, 4000); }
int pixel_riga(double altezza, double zoom) { return std::clamp(int(std::lround(altezza * 4 / 3 * zoom / 100)), 2, 4000); }

// The tool bar gives way to the window: the buttons that do not fit go in its drop-down list, so that the window
// never asks for more room than the screen has, however wide the captions of buttons without a picture come out.
class BarraRiducibile : public QToolBar {
public:
    using QToolBar::QToolBar;
    QSize sizeHint() const override { return {minimumSizeHint().width(), QToolBar::sizeHint().height()}; }
};

QPointer<Foglio>& istanza() {
    static QPointer<Foglio> f;
    return f;
}

}  // namespace

void proxy_contesto(core::Contesto& ctx);

// ---- model ----

ModelloFoglio::ModelloFoglio(FoglioCalcolo& foglio, QObject* parent) : QAbstractTableModel(parent), foglio_(foglio) {
    righe_ = RIGHE_IN_PIU;
    colonne_ = COLONNE_IN_PIU;
}

void ModelloFoglio::fissa_estensione(int righe, int colonne) {
    righe_fisse_ = righe;
    colonne_fisse_ = colonne;
    aggiorna();
}

void ModelloFoglio::aggiorna() {
    int righe = std::min(foglio_.ultima_riga() + RIGHE_IN_PIU, MASSIMO_RIGHE);
    int colonne = std::min(foglio_.ultima_colonna() + COLONNE_IN_PIU, MASSIMO_COLONNE);
    righe = std::max(righe, foglio_.selezione().ultima_riga);
    colonne = std::max(colonne, foglio_.selezione().ultima_colonna);
    if (righe_fisse_ > 0) righe = righe_fisse_;
    if (colonne_fisse_ > 0) colonne = colonne_fisse_;
    if (righe != righe_ || colonne != colonne_) {
        beginResetModel();
        righe_ = righe;
        colonne_ = colonne;
        endResetModel();
    } else if (righe_ > 0 && colonne_ > 0) {
        emit dataChanged(index(0, 0), index(righe_ - 1, colonne_ - 1));
    }
}

QVariant ModelloFoglio::data(const QModelIndex& i, int ruolo) const {
    if (!i.isValid()) return {};
    int r = i.row() + 1, c = i.column() + 1;
    const FormatoCella& cella = foglio_.formato_cella(r, c);
    switch (ruolo) {
        case Qt::DisplayRole: return QString::fromStdString(foglio_.testo_mostrato(r, c));
        case Qt::EditRole: return QString::fromStdString(foglio_.testo_modifica(r, c));
        case Qt::FontRole: {
            const Carattere& k = cella.carattere;
            QFont f(QString::fromStdString(!k.nome.empty() ? k.nome : foglio_.carattere_predefinito()));
            f.setPointSizeF(k.dimensione > 0 ? k.dimensione : foglio_.dimensione_predefinita());
            f.setBold(k.grassetto);
            f.setItalic(k.corsivo);
            f.setUnderline(k.sottolineato);
            f.setStrikeOut(k.barrato);
            return f;
        }
        case Qt::ForegroundRole:
            if (cella.carattere.colore) return QBrush(colore_rgb(cella.carattere.colore));
            return {};
        case Qt::BackgroundRole:
            if (cella.riempimento) return QBrush(colore_rgb(cella.colore_sfondo));
            return {};
        case Qt::TextAlignmentRole: {
            int a = cella.allineamento;
            Qt::Alignment h = a == ALLINEA_SINISTRA ? Qt::AlignLeft
                            : a == ALLINEA_CENTRO || a == ALLINEA_CENTRO_CELLE ? Qt::AlignHCenter
                            : a == ALLINEA_DESTRA ? Qt::AlignRight
                            : foglio_.valore(r, c).tipo == Valore::Tipo::numero ? Qt::AlignRight : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        default: return {};
    }
}

bool ModelloFoglio::setData(const QModelIndex& i, const QVariant& valore, int ruolo) {
    if (!i.isValid() || ruolo != Qt::EditRole) return false;
    std::string prima = foglio_.testo_modifica(i.row() + 1, i.column() + 1);
    std::string dopo = valore.toString().toStdString();
    if (prima == dopo) return false;
    try {
        foglio_.imposta_da_utente(i.row() + 1, i.column() + 1, dopo);
    } catch (const std::exception&) {
        if (errore_immissione) errore_immissione(dopo);
        return false;
    }
    if (modificato_da_utente) modificato_da_utente();
    return true;
}

Qt::ItemFlags ModelloFoglio::flags(const QModelIndex& i) const {
    return QAbstractTableModel::flags(i) | Qt::ItemIsEditable;
}

QVariant ModelloFoglio::headerData(int sezione, Qt::Orientation o, int ruolo) const {
    if (ruolo != Qt::DisplayRole) return QAbstractTableModel::headerData(sezione, o, ruolo);
    return o == Qt::Horizontal ? QString::fromStdString(lettere_colonna(sezione + 1)) : QString::number(sezione + 1);
}

// ---- delegate ----

int DelegatoFoglio::passo_tasto(const QKeyEvent* k) {
    // Ctrl+Tab is the way out of the grid, Alt+Tab the desktop's.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return NESSUN_PASSO;
    switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 0;
        case Qt::Key_Tab: return (k->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        case Qt::Key_Backtab: return -1;
        default: return NESSUN_PASSO;
    }
}

void DelegatoFoglio::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    QStyledItemDelegate::paint(p, o, i);
    const Bordi& b = foglio_.formato_cella(i.row() + 1, i.column() + 1).bordi;
    if (b == Bordi{}) return;
    auto linea = [&](int stile, int32_t colore, QPoint a, QPoint b) {
        if (stile <= 0) return;
        QPen penna(colore_rgb(colore));
        penna.setWidth(stile == 2 || stile == 6 ? 2 : 1);
        if (stile == 4) penna.setStyle(Qt::DotLine);
        p->setPen(penna);
        p->drawLine(a, b);
    };
    QRect r = o.rect.adjusted(0, 0, -1, -1);
    p->save();
    linea(b.sinistro, b.colore_sinistro, r.topLeft(), r.bottomLeft());
    linea(b.destro, b.colore_destro, r.topRight(), r.bottomRight());
    linea(b.superiore, b.colore_superiore, r.topLeft(), r.topRight());
    linea(b.inferiore, b.colore_inferiore, r.bottomLeft(), r.bottomRight());
    if (b.inferiore == 6) linea(1, b.colore_inferiore, r.bottomLeft() - QPoint(0, 3), r.bottomRight() - QPoint(0, 3));
    if (b.superiore == 6) linea(1, b.colore_superiore, r.topLeft() + QPoint(0, 3), r.topRight() + QPoint(0, 3));
    p->restore();
}

QWidget* DelegatoFoglio::createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    QWidget* e = QStyledItemDelegate::createEditor(parent, o, i);
    if (e) e->installEventFilter(const_cast<DelegatoFoglio*>(this));
    return e;
}

bool DelegatoFoglio::eventFilter(QObject* o, QEvent* e) {
    auto* l = qobject_cast<QLineEdit*>(o);
    // The message about a refused formula takes the focus for a while: the editor stays as it is.
    if (avvisando_ && e->type() == QEvent::FocusOut) return true;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & Qt::KeypadModifier) && (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma)) {
            if (l) {
                l->insert(",");
                return true;
            }
        }
        const int passo = passo_tasto(k);
        if (l && passo != NESSUN_PASSO) {
            if (!accettabile(l)) return true;
            emit commitData(l);
            emit closeEditor(l, QAbstractItemDelegate::NoHint);
            if (auto* vista = qobject_cast<QAbstractItemView*>(parent())) sposta(vista, passo);
            return true;
        }
    }
    if (l && e->type() == QEvent::FocusOut) {
        // Leaving for another place of the sheet's window checks the formula first; the window closing does not.
        QWidget* verso = QApplication::focusWidget();
        auto* vista = qobject_cast<QWidget*>(parent());
        if (verso && vista && vista->window()->isAncestorOf(verso) && !accettabile(l)) return true;
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

void DelegatoFoglio::sposta(QAbstractItemView* vista, int passo) {
    const QModelIndex i = vista->currentIndex();
    if (!i.isValid()) return;
    const bool dopo_tab = i.row() == riga_tab_ && i.column() == colonna_tab_;
    QModelIndex verso;
    if (passo == 0) {
        verso = i.sibling(i.row() + 1, dopo_tab ? colonna_inizio_ : i.column());
        riga_tab_ = colonna_tab_ = -1;
    } else {
        if (!dopo_tab) colonna_inizio_ = i.column();
        verso = i.sibling(i.row(), i.column() + passo);
        if (!verso.isValid()) verso = i;  // at the grid's edge the cell stays where it is
        riga_tab_ = verso.row();
        colonna_tab_ = verso.column();
    }
    if (verso.isValid()) vista->setCurrentIndex(verso);
    vista->setFocus(Qt::OtherFocusReason);
}

bool DelegatoFoglio::tasto_griglia(QAbstractItemView* vista, const QKeyEvent* k) {
    const int passo = passo_tasto(k);
    if (passo == NESSUN_PASSO) return false;
    sposta(vista, passo);
    return true;
}

bool DelegatoFoglio::prendi_modifica(QAbstractItemView* vista) {
    auto* l = qobject_cast<QLineEdit*>(vista->indexWidget(vista->currentIndex()));
    if (!l) return true;
    if (!accettabile(l)) return false;
    emit commitData(l);
    emit closeEditor(l, QAbstractItemDelegate::NoHint);
    return true;
}

bool DelegatoFoglio::accettabile(QLineEdit* editor) {
    const std::string t = editor->text().toStdString();
    if (!formula_rifiutata || t.size() < 2 || t[0] != '=') return true;
    try {
        Formula::analizza(t);
        return true;
    } catch (const ErroreFormula& errore) {
        QPointer<QLineEdit> e(editor);
        avvisando_ = true;
        if (formula_rifiutata) formula_rifiutata(errore.what());
        avvisando_ = false;
        if (e) e->setFocus(Qt::OtherFocusReason);
        return false;
    }
}

// ---- window ----

DialoghiFile& Foglio::dialoghi() {
    static DialoghiFile d{
        [](QWidget* w) { return QFileDialog::getOpenFileName(w, "", {}, "Cartelle di lavoro (*.xlsx *.ods *.csv);;Tutti i file (*)"); },
        {}};
    return d;
}

core::Avviatore*& Foglio::avviatore() {
    static core::AvviatoreSistema sistema;
    static core::Avviatore* a = &sistema;
    return a;
}

core::Stampante*& Foglio::stampante() {
    static core::Stampante* s = nullptr;
    return s;
}

Foglio::Foglio(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("Foglio");
    setWindowTitle("Foglio elettronico");
    istanza() = this;
    proxy_contesto(ctx);

    Toolbar1 = new BarraRiducibile(this);
    Toolbar1->setObjectName("Toolbar1");
    struct P {
        const char* chiave;
        const char* suggerimento;
        const char* icona;
    };
    for (const P& p : {P{"p1", "Nuovo", "document-new"}, P{"p2", "Apri", "document-open"}, P{"p3", "Salva", "document-save"},
                       P{"p4", "Stampa", "document-print"}, P{"p5", "Taglia", "edit-cut"}, P{"p6", "Copia", "edit-copy"},
                       P{"p7", "Incolla", "edit-paste"}, P{"p8", "Ordina crescente", "view-sort-ascending"},
                       P{"p9", "Ordina decrescente", "view-sort-descending"}, P{"p10", "Font", "preferences-desktop-font"},
                       P{"p11", "Colore sfondo", "format-fill-color"}, P{"p12", "Allinea a sinistra", "format-justify-left"},
                       P{"p13", "Centra", "format-justify-center"}, P{"p14", "Allinea a destra", "format-justify-right"},
                       P{"p15", "Centra fra le celle", "format-justify-fill"}, P{"p16", "Griglia", "view-grid"},
                       P{"p17", "Bordi", "format-border-set-all"}, P{"p19", "Excel", "x-office-spreadsheet"}}) {
        QAction* a = Toolbar1->addAction(QIcon::fromTheme(p.icona), p.suggerimento);
        a->setObjectName(p.chiave);
        a->setToolTip(p.suggerimento);
        QString chiave = p.chiave;
        connect(a, &QAction::triggered, this, [this, chiave] { esegui_pulsante(chiave); });
    }
    // "Salva" writes over the file the sheet came from: a copy under another name or kind is asked for apart.
    auto* con_nome = new QAction(this);
    con_nome->setObjectName("salva_con_nome");
    tasti_file(this, pulsante("p2"), pulsante("p3"), pulsante("p4"), con_nome);
    connect(con_nome, &QAction::triggered, this, [this] { esegui_pulsante("salva_con_nome"); });

    pannello_bordi = new QWidget(this);
    pannello_bordi->setObjectName("pannello_bordi");
    auto* lb = new QHBoxLayout(pannello_bordi);
    lb->setContentsMargins(0, 0, 0, 0);
    const char* testi[12] = {"Nessuno", "Sin.", "Sup.", "Des.", "Inf.", "Sin. spesso", "Sup. spesso", "Des. spesso",
                             "Inf. spesso", "Sup. doppio", "Inf. doppio", "Inf. punti"};
    for (int i = 0; i < 12; ++i) {
        bordo[static_cast<std::size_t>(i)] = new QToolButton(pannello_bordi);
        bordo[static_cast<std::size_t>(i)]->setText(testi[i]);
        bordo[static_cast<std::size_t>(i)]->setObjectName(QString("bordo_%1").arg(i));
        lb->addWidget(bordo[static_cast<std::size_t>(i)]);
        connect(bordo[static_cast<std::size_t>(i)], &QToolButton::clicked, this, [this, i] { applica_bordo(i); });
    }
    pannello_bordi->hide();

    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    for (const char* z : {"25", "50", "60", "70", "80", "90", "100", "150", "200", "300", "400"}) Combo1->addItem(z);
    TEXT1 = new QLineEdit(this);
    TEXT1->setObjectName("TEXT1");
    TEXT1->setToolTip("Nome del foglio");
    TEXT1->installEventFilter(this);

    modello_ = new ModelloFoglio(foglio_, this);
    modello_->modificato_da_utente = [this] { modificato = 1; };
    modello_->errore_immissione = [this](const std::string& t) {
        ctx_.beep();
        ctx_.messaggio("Formula non valida: " + t, core::MSG_ATTENZIONE, "");
    };
    F1Book1 = new QTableView(this);
    F1Book1->setObjectName("F1Book1");
    F1Book1->setModel(modello_);
    auto* delegato = new DelegatoFoglio(foglio_, F1Book1);
    delegato->formula_rifiutata = [this](const std::string& perche) {
        ctx_.beep();
        ctx_.messaggio("Formula non valida: " + perche, core::MSG_ATTENZIONE, "");
    };
    F1Book1->setItemDelegate(delegato);
    F1Book1->setContextMenuPolicy(Qt::CustomContextMenu);
    F1Book1->installEventFilter(this);
    connect(F1Book1, &QTableView::customContextMenuRequested, this, [this] { menu_foglio(); });
    connect(F1Book1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { segui_selezione(); });
    connect(F1Book1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { segui_selezione(); });

    schede = new QTabBar(this);
    schede->setObjectName("schede");
    schede->setShape(QTabBar::RoundedSouth);
    schede->setExpanding(false);
    schede->setFocusPolicy(Qt::NoFocus);
    connect(schede, &QTabBar::currentChanged, this, [this](int i) { mostra_foglio(i); });

    auto* alto = new QHBoxLayout;
    alto->addWidget(Toolbar1, 1);
    alto->addWidget(Combo1);
    alto->addWidget(TEXT1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(alto);
    l->addWidget(pannello_bordi);
    l->addWidget(F1Book1, 1);
    l->addWidget(schede);

    menu_ = new QMenu(this);
    menu_->setObjectName("PopMenu3");
    struct V {
        const char* chiave;
        const char* testo;
        bool separatore_dopo;
    };
    for (const V& v : {V{"pop3a", "Inserisci cella (sposta a destra)", false}, V{"pop3b", "Inserisci cella (sposta in basso)", false},
                       V{"pop3c", "Inserisci riga", false}, V{"pop3d", "Inserisci colonna", true},
                       V{"pop3e", "Elimina cella (sposta a sinistra)", false}, V{"pop3f", "Elimina cella (sposta in alto)", false},
                       V{"pop3g", "Elimina riga", false}, V{"pop3h", "Elimina colonna", true},
                       V{"pop3i", "Altezza riga", false}, V{"pop3l", "Larghezza colonna", false},
                       V{"pop3m", "Larghezza colonna automatica", true}, V{"pop3n", "Formato numero", false},
                       V{"pop3o", "Ordinamento", false}, V{"pop3p", "Somma automatica", true},
                       V{"pop3q", "Aggiorna dati", true}, V{"pop3r", "Impostazioni stampa", false}}) {
        QAction* a = menu_->addAction(v.testo);
        a->setObjectName(v.chiave);
        QString chiave = v.chiave;
        connect(a, &QAction::triggered, this, [this, chiave] { esegui_voce(chiave); });
        if (v.separatore_dopo) menu_->addSeparator();
    }

    // Creation defaults.
    Combo1->setCurrentIndex(Combo1->findText("100"));
    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        bool ok = false;
        double z = t.toDouble(&ok);
        if (ok && z > 0) imposta_zoom(z);
    });
    foglio_.imposta_titolo("Foglio1");
    foglio_.imposta_nome("Foglio1");
    TEXT1->setText("Foglio1");
    foglio_.imposta_carattere_predefinito("arial", 10);
    mostra_schede();
    F1Book1->setShowGrid(true);
    foglio_.al_cambio = [this] {
        if (aggiornamento_in_attesa_) return;
        aggiornamento_in_attesa_ = true;
        QTimer::singleShot(0, this, [this] { aggiorna_vista(); });
    };
    imposta_zoom(100);
    // Typing starts in the first cell, as every form starts on its first field; the zoom and the name come after.
    F1Book1->setCurrentIndex(modello_->index(0, 0));
    F1Book1->setFocus(Qt::OtherFocusReason);
    resize(core::forms::px(10200), 480);
    move(core::forms::px(5), core::forms::px(5));
}

Foglio::~Foglio() {
    foglio_.al_cambio = nullptr;
}

QAction* Foglio::pulsante(const QString& chiave) const { return Toolbar1->findChild<QAction*>(chiave); }

void Foglio::aggiorna_vista() {
    aggiornamento_in_attesa_ = false;
    modello_->aggiorna();
    applica_dimensioni();
    F1Book1->clearSpans();
    for (const Area& a : foglio_.celle_unite())
        F1Book1->setSpan(a.prima_riga - 1, a.prima_colonna - 1, a.ultima_riga - a.prima_riga + 1,
                         a.ultima_colonna - a.prima_colonna + 1);
    // The view follows the sheet's selection.
    sincronizza_ = true;
    Area a = foglio_.selezione();
    auto [r, c] = foglio_.cella_attiva();
    QItemSelection s(modello_->index(a.prima_riga - 1, a.prima_colonna - 1), modello_->index(a.ultima_riga - 1, a.ultima_colonna - 1));
    F1Book1->selectionModel()->setCurrentIndex(modello_->index(r - 1, c - 1), QItemSelectionModel::NoUpdate);
    F1Book1->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
    sincronizza_ = false;
}

void Foglio::segui_selezione() {
    if (sincronizza_) return;
    // The selection's ranges, not its cells: a whole sheet selected is one range of billions of cells.
    const QItemSelection scelte = F1Book1->selectionModel()->selection();
    QModelIndex corrente = F1Book1->currentIndex();
    if (scelte.isEmpty() && !corrente.isValid()) return;
    Area a{corrente.row() + 1, corrente.column() + 1, corrente.row() + 1, corrente.column() + 1};
    if (!scelte.isEmpty()) {
        a = {scelte[0].top() + 1, scelte[0].left() + 1, scelte[0].bottom() + 1, scelte[0].right() + 1};
        for (const QItemSelectionRange& i : scelte) {
            a.prima_riga = std::min(a.prima_riga, i.top() + 1);
            a.ultima_riga = std::max(a.ultima_riga, i.bottom() + 1);
            a.prima_colonna = std::min(a.prima_colonna, i.left() + 1);
            a.ultima_colonna = std::max(a.ultima_colonna, i.right() + 1);
        }
    }
    auto al_cambio = std::move(foglio_.al_cambio);
    foglio_.al_cambio = nullptr;
    try {
        foglio_.seleziona(a);
    } catch (const std::exception&) {
    }
    foglio_.al_cambio = std::move(al_cambio);
}

void Foglio::applica_dimensioni() {
    QHeaderView* o = F1Book1->horizontalHeader();
    QHeaderView* v = F1Book1->verticalHeader();
    // A header that draws itself finds the section's place after each resize, at the cost of all the sections
    // before it: a million rows resized one by one would take minutes.
    o->setUpdatesEnabled(false);
    v->setUpdatesEnabled(false);
    o->setDefaultSectionSize(pixel_colonna(LARGHEZZA_PREDEFINITA, zoom_));
    v->setDefaultSectionSize(pixel_riga(ALTEZZA_PREDEFINITA, zoom_));
    for (int c = 0; c < modello_->columnCount(); ++c) {
        double l = foglio_.larghezza_colonna(c + 1);
        if (l != LARGHEZZA_PREDEFINITA) o->resizeSection(c, pixel_colonna(l, zoom_));
        else if (o->sectionSize(c) != o->defaultSectionSize()) o->resizeSection(c, o->defaultSectionSize());
    }
    int ultima = std::min(modello_->rowCount(), foglio_.ultima_riga() + RIGHE_IN_PIU);
    for (int r = 0; r < ultima; ++r) {
        double h = foglio_.altezza_riga(r + 1);
        if (h != ALTEZZA_PREDEFINITA || v->sectionSize(r) != v->defaultSectionSize()) v->resizeSection(r, pixel_riga(h, zoom_));
    }
    o->setUpdatesEnabled(true);
    v->setUpdatesEnabled(true);
}

void Foglio::imposta_zoom(double percento) {
    zoom_ = percento;
    QFont f = F1Book1->font();
    f.setPointSizeF(std::max(1.0, 10 * percento / 100));
    F1Book1->setFont(f);
    applica_dimensioni();
}

void Foglio::applica_nome() {
    const std::string nome = TEXT1->text().toStdString();
    for (std::size_t i = 0; i < fogli_.size(); ++i)
        if (static_cast<int>(i) != attivo_ && QString::fromStdString(fogli_[i].nome()).compare(TEXT1->text().trimmed(), Qt::CaseInsensitive) == 0)
            return;  // two sheets of a workbook never share a name
    try {
        foglio_.imposta_nome(nome);
        foglio_.imposta_titolo(foglio_.nome());
        schede->setTabText(attivo_, QString::fromStdString(foglio_.nome()));
    } catch (const std::exception&) {
        // An empty or refused name: the sheet keeps its name.
    }
}

void Foglio::mostra_schede() {
    QSignalBlocker blocco(schede);
    while (schede->count() > 0) schede->removeTab(0);
    for (int i = 0; i < numero_fogli(); ++i) {
        const FoglioCalcolo& f = i == attivo_ ? foglio_ : fogli_[static_cast<std::size_t>(i)];
        schede->addTab(QString::fromStdString(f.nome()));
        // A sheet the workbook hides stays reachable here, greyed, and is saved hidden.
        if (f.nascosto()) {
            schede->setTabTextColor(i, palette().color(QPalette::Disabled, QPalette::WindowText));
            schede->setTabToolTip(i, "Foglio nascosto nella cartella di lavoro");
        }
    }
    schede->setCurrentIndex(attivo_);
}

void Foglio::mostra_foglio(int indice) {
    if (indice < 0 || indice >= numero_fogli() || indice == attivo_) return;
    applica_nome();
    auto al_cambio = std::move(foglio_.al_cambio);
    foglio_.al_cambio = nullptr;
    fogli_[static_cast<std::size_t>(attivo_)] = std::move(foglio_);
    foglio_ = std::move(fogli_[static_cast<std::size_t>(indice)]);
    fogli_[static_cast<std::size_t>(indice)] = FoglioCalcolo();
    attivo_ = indice;
    foglio_.al_cambio = std::move(al_cambio);
    TEXT1->setText(QString::fromStdString(foglio_.nome()));
    {
        QSignalBlocker blocco(schede);
        schede->setCurrentIndex(indice);
    }
    griglia = foglio_.griglia_stampa ? 1 : 0;
    F1Book1->setShowGrid(griglia == 1);
    aggiorna_vista();
}

std::vector<const FoglioCalcolo*> Foglio::fogli_da_salvare() const {
    std::vector<const FoglioCalcolo*> v;
    for (std::size_t i = 0; i < fogli_.size(); ++i)
        v.push_back(static_cast<int>(i) == attivo_ ? &foglio_ : &fogli_[i]);
    return v;
}

bool Foglio::eventFilter(QObject* o, QEvent* e) {
    if (o == TEXT1 && e->type() == QEvent::FocusOut) applica_nome();
    if (o == F1Book1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F5) {
            ricerca_cella();
            return true;
        }
        if ((k->modifiers() & Qt::KeypadModifier) && k->key() == Qt::Key_Period) {
            // The keypad's decimal key starts an edit with ",".
            QKeyEvent virgola(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",");
            QApplication::sendEvent(F1Book1, &virgola);
            return true;
        }
        if ((k->modifiers() & Qt::ControlModifier) && (k->key() == Qt::Key_PageDown || k->key() == Qt::Key_PageUp)) {
            mostra_foglio(attivo_ + (k->key() == Qt::Key_PageDown ? 1 : -1));
            return true;
        }
        // The grid itself has the keys only when no cell is being edited.
        if (auto* delegato = qobject_cast<DelegatoFoglio*>(F1Book1->itemDelegate());
            delegato && delegato->tasto_griglia(F1Book1, k))
            return true;
    }
    return QWidget::eventFilter(o, e);
}

void Foglio::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }

void Foglio::closeEvent(QCloseEvent* e) {
    // The cell being edited counts, as leaving it would; a formula it refuses keeps the window.
    auto* delegato = qobject_cast<DelegatoFoglio*>(F1Book1->itemDelegate());
    if (delegato && !delegato->prendi_modifica(F1Book1)) {
        e->ignore();
        return;
    }
    if (modificato == 1 && ctx_.messaggio(file_.isEmpty() ? "Uscire senza registrare il foglio " + nome_lavoro()
                                                          : "Uscire senza registrare il file " + nome_lavoro(),
                                          core::MSG_ATTENZIONE_NO, "") == core::RISPOSTA_NO) {
        e->ignore();
        return;
    }
    e->accept();
    if (istanza() == this) istanza() = nullptr;  // the next use makes a fresh window
}

void Foglio::ricerca_cella() {
    auto [r, c] = foglio_.cella_attiva();
    try {
        foglio_.imposta_cella_attiva(std::min(r + 1, MASSIMO_RIGHE), c);
        aggiorna_vista();
        std::string scelto = accounts::forms::apri_ricerca(ctx_, 1, foglio_.testo(r, c), this);
        foglio_.imposta_testo(r, c, scelto);
        modificato = 1;
    } catch (const std::exception&) {
    }
}

void Foglio::menu_foglio() { menu_->popup(QCursor::pos()); }

void Foglio::applica_bordo(int i) {
    static const int stili[12][4] = {{0, 0, 0, 0},   {1, -1, -1, -1}, {-1, -1, 1, -1}, {-1, 1, -1, -1},
                                     {-1, -1, -1, 1}, {2, -1, -1, -1}, {-1, -1, 2, -1}, {-1, 2, -1, -1},
                                     {-1, -1, -1, 2}, {-1, -1, 6, -1}, {-1, -1, -1, 6}, {-1, -1, -1, 4}};
    if (i < 0 || i > 11) return;
    int32_t colore = i == 0 ? -1 : 4;
    const int* s = stili[i];
    foglio_.imposta_bordi_selezione(s[0], s[1], s[2], s[3], colore, colore, colore, colore);
    F1Book1->setFocus();
}

std::string Foglio::nome_lavoro() const {
    if (!file_.isEmpty()) return QFileInfo(file_).fileName().toStdString();
    return foglio_.nome();
}

bool Foglio::sostituibile() {
    if (modificato != 1) return true;
    const std::string domanda = file_.isEmpty()
                                    ? "Cancellare il foglio " + nome_lavoro()
                                    : "Cancellare le modifiche non registrate al file " + nome_lavoro();
    return ctx_.messaggio(domanda, core::MSG_DOMANDA_NO, "") == core::RISPOSTA_SI;
}

void Foglio::nuovo() {
    if (!sostituibile()) return;
    foglio_.svuota_celle();
    fogli_ = std::vector<FoglioCalcolo>(1);
    attivo_ = 0;
    non_lette_.clear();
    file_.clear();
    csv_.reset();
    mostra_schede();
    TEXT1->clear();
    F1Book1->setFocus();
    modificato = 0;
}

void Foglio::apri() {
    if (!sostituibile()) return;
    QString file = dialoghi().apri(this);
    if (file.isEmpty()) return;
    Cartella cartella;
    EsitoLettura e;
    std::optional<OpzioniCsv> csv;
    // A large file takes seconds to read and to show, the window taking no input meanwhile: the hourglass
    // says it is at work, and gives way whenever the user is asked.
    core::forms::CursoreAttesa attesa;
    try {
        if (file_csv(file.toStdString())) {
            // A CSV file that leaves its separator, decimal mark or character set open is read as the user chooses.
            std::string dati;
            e = carica_csv(file.toStdString(), dati);
            if (e.riuscita) {
                const AnalisiCsv analisi = analizza_csv(dati);
                OpzioniCsv opzioni = analisi.opzioni;
                // Past the sheet's limits with the separator the file settles, or with each one where it
                // leaves it open, no choice in the import window could bring it within them: refused
                // before asking.
                const auto oltre = [&](char separatore) {
                    OpzioniCsv o = opzioni;
                    o.separatore = separatore;
                    return csv_oltre_limiti(dati, o);
                };
                if (analisi.dubbia() &&
                    (analisi.separatore_certo ? oltre(opzioni.separatore)
                                              : oltre(';') && oltre(',') && oltre('\t'))) {
                    e = {false, FILE_TROPPO_GRANDE};
                } else {
                    if (analisi.dubbia()) {
                        ImportaTesto d(dati, analisi, this);  // which weighs the whole file
                        attesa.fine();
                        if (d.exec() != QDialog::Accepted) return;
                        attesa.riprendi();
                        opzioni = d.opzioni();
                    }
                    cartella.fogli.emplace_back();
                    e = leggi_dati_csv(dati, opzioni, cartella.fogli.front(), &cartella.non_lette);
                    csv = opzioni;
                }
            }
        } else {
            e = leggi_cartella(file.toStdString(), cartella);
        }
    } catch (const std::bad_alloc&) {  // what was read so far is let go with `cartella`
        e = {false, MEMORIA_INSUFFICIENTE};
    }
    if (!e.riuscita) {
        attesa.fine();
        ctx_.messaggio("Impossibile aprire il file " + file.toStdString() + ": " + e.errore, core::MSG_ATTENZIONE, "");
        return;
    }
    // The window opens on the first sheet the workbook shows.
    std::size_t primo = 0;
    while (primo + 1 < cartella.fogli.size() && cartella.fogli[primo].nascosto()) ++primo;
    auto al_cambio = std::move(foglio_.al_cambio);
    foglio_ = std::move(cartella.fogli[primo]);
    cartella.fogli[primo] = FoglioCalcolo();
    fogli_ = std::move(cartella.fogli);
    attivo_ = static_cast<int>(primo);
    foglio_.al_cambio = std::move(al_cambio);
    non_lette_ = cartella.non_lette;
    file_ = file;
    csv_ = csv;
    mostra_schede();
    aggiorna_vista();
    attesa.fine();
    if (!non_lette_.empty())
        ctx_.messaggio("Il file " + file.toStdString() + " contiene " + core::elenco(non_lette_) +
                           ", che il foglio non mostra: salvandolo andranno persi.",
                       core::MSG_INFORMAZIONE, "");
    griglia = 1;
    F1Book1->setShowGrid(true);
    foglio_.griglia_stampa = true;
    foglio_.imposta_titolo(foglio_.nome());
    TEXT1->setText(QString::fromStdString(foglio_.nome()));
    modificato = 0;  // what was changed went with the sheet the user let go
}

namespace {
const QStringList& filtri_salva() {
    static const QStringList f{"Cartella di lavoro (*.xlsx)", "CSV (*.csv)"};
    return f;
}
}  // namespace

bool Foglio::riscrivibile() const {
    return csv_ || QFileInfo(file_).suffix().compare("xlsx", Qt::CaseInsensitive) == 0;
}

void Foglio::salva(bool con_nome) {
    // A name typed and not yet left: the toolbar's buttons take no focus, so TEXT1 has not applied it.
    applica_nome();
    // Asked for: the file the sheet came from is proposed, as a workbook where it is one this window does not
    // write (.ods).
    QString proposto = TEXT1->text();
    if (!file_.isEmpty()) {
        const QFileInfo aperto(file_);
        proposto = riscrivibile() ? file_ : aperto.path() + "/" + aperto.completeBaseName() + ".xlsx";
    }
    const QString file = file_da_salvare(ctx_, file_, riscrivibile() && !con_nome, this, proposto, dialoghi().salva, filtri_salva());
    if (file.isEmpty()) return;
    const bool sopra = QFileInfo(file) == QFileInfo(file_);
    // Over the CSV file it came from: CSV again, whatever its name ends in (.txt).
    const TipoFile tipo = (sopra && csv_) || file.endsWith(".csv", Qt::CaseInsensitive) ? TipoFile::csv : TipoFile::xlsx;
    if (!non_lette_.empty() && sopra &&
        ctx_.messaggio("Il file " + file.toStdString() + " contiene " + core::elenco(non_lette_) +
                           ", che il foglio non ha letto: salvandolo sopra andranno persi. Salvare comunque?",
                       core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI)
        return;
    std::vector<const FoglioCalcolo*> fogli = fogli_da_salvare();
    const bool tutti = !(tipo == TipoFile::csv && fogli.size() > 1);
    if (!tutti) {
        if (ctx_.messaggio("Un file CSV contiene un foglio solo: salvare il foglio " + foglio_.nome() + "?",
                           core::MSG_DOMANDA, "") != core::RISPOSTA_SI)
            return;
        fogli = {&foglio_};
    }
    EsitoScrittura e;
    // A large sheet takes seconds to check and write, the window taking no input meanwhile: the hourglass,
    // giving way whenever the user is asked or told.
    core::forms::CursoreAttesa attesa;
    if (tipo == TipoFile::csv) {
        // Over the CSV file opened: its separator, decimal mark and character set; the user chooses UTF-8 where
        // its set lacks a character of the sheet.
        OpzioniCsv csv = sopra && csv_ ? *csv_ : OpzioniCsv{};
        if (const std::string manca = carattere_mancante_csv(*fogli.front(), csv); !manca.empty()) {
            attesa.fine();
            if (ctx_.messaggio("Il file " + file.toStdString() + " è scritto in " + csv.codifica.nome + ", che non ha " +
                                   manca + ": salvarlo in UTF-8?",
                               core::MSG_DOMANDA, "") != core::RISPOSTA_SI)
                return;
            attesa.riprendi();
            csv.codifica = Codifica{UTF8, true};
        }
        e = salva_csv(*fogli.front(), file.toStdString(), csv);
        if (e.riuscita) csv_ = csv;
    } else {
        // A workbook of many cells or formats takes a while: the window shows how far it has got.
        QProgressDialog avanzamento("Salvataggio di " + file + "...", QString(), 0, 100, this);
        avanzamento.setObjectName("avanzamento_salva");
        avanzamento.setWindowTitle("Salva");
        avanzamento.setWindowModality(Qt::WindowModal);
        avanzamento.setMinimumDuration(500);
        avanzamento.setAutoClose(false);
        avanzamento.setValue(0);
        e = salva_foglio(fogli, file.toStdString(), tipo, [&](double frazione) {
            avanzamento.setValue(static_cast<int>(frazione * 100));
        });
        avanzamento.close();
    }
    attesa.fine();
    if (!e.riuscita) {
        ctx_.beep();
        ctx_.messaggio("Impossibile salvare il file " + file.toStdString() + ": " + e.errore, core::MSG_ATTENZIONE, "");
        return;
    }
    // The next "Salva" writes here again; the file holds all the sheet has.
    if (tipo == TipoFile::xlsx) csv_.reset();
    file_ = file;
    non_lette_.clear();
    // Saved: unchanged until edited again, unless the other sheets of the workbook were left out of a CSV file.
    if (tutti) modificato = 0;
}

void Foglio::copia(bool taglia) {
    const Area a = foglio_.selezione();
    // The text holds a tab or a line break for every selected cell, filled or not.
    const double celle = static_cast<double>(a.ultima_riga - a.prima_riga + 1) *
                         static_cast<double>(a.ultima_colonna - a.prima_colonna + 1);
    if (celle > MASSIMO_CELLE_COPIA) {
        ctx_.beep();
        ctx_.messaggio(COPIA_TROPPO_GRANDE, core::MSG_ATTENZIONE, "");
        return;
    }
    // Only the kept cells are read (and emptied by a cut); the cells between them are tabs and line breaks.
    QString testo;
    std::vector<std::pair<int, int>> tenute;
    int riga = a.prima_riga, colonna = a.prima_colonna;  // where the text has got to
    auto a_capo = [&] {
        testo += QString(a.ultima_colonna - colonna, '\t') + '\n';
        ++riga;
        colonna = a.prima_colonna;
    };
    foglio_.per_celle(a, [&](int r, int c) {
        while (riga < r) a_capo();
        testo += QString(c - colonna, '\t') + QString::fromStdString(foglio_.testo_modifica(r, c));
        colonna = c;
        tenute.emplace_back(r, c);
        return true;
    });
    while (riga <= a.ultima_riga) a_capo();
    QApplication::clipboard()->setText(testo);
    if (taglia) {
        for (auto [r, c] : tenute) foglio_.imposta_testo(r, c, "");
        modificato = 1;
    }
}

void Foglio::incolla() {
    auto [r0, c0] = foglio_.cella_attiva();
    const QString testo = QApplication::clipboard()->text();
    if (testo.isEmpty()) return;
    const int prima = modificato;
    modificato = 1;
    try {
        foglio_.incolla(r0, c0, testo.toStdString());
    } catch (const std::length_error& e) {  // refused whole: nothing changed
        modificato = prima;
        ctx_.beep();
        ctx_.messaggio(e.what(), core::MSG_ATTENZIONE, "");
    }
}

void Foglio::esegui_pulsante(const QString& k) {
    // A shortcut or a tool button leaves the cell editor open: what it shows is taken first.
    auto* delegato = qobject_cast<DelegatoFoglio*>(F1Book1->itemDelegate());
    if (delegato && !delegato->prendi_modifica(F1Book1)) return;
    try {
        Area a = foglio_.selezione();
        if (k == "p1") nuovo();
        else if (k == "p2") apri();
        else if (k == "p3") salva();
        else if (k == "salva_con_nome") salva(true);
        else if (k == "p4") {
            core::DocumentoStampa documento;
            try {
                documento = documento_foglio(foglio_);
            } catch (const std::length_error& e) {
                ctx_.beep();
                ctx_.messaggio(e.what(), core::MSG_ATTENZIONE, "");
                return;
            }
            std::unique_ptr<core::Stampante> sistema;
            core::Stampante* s = stampante();
            if (!s) s = (sistema = std::make_unique<core::forms::StampanteQt>(this)).get();
            if (s->dialogo()) s->stampa(documento);
        } else if (k == "p5" || k == "p6") {
            copia(k == "p5");
            F1Book1->setFocus();
        } else if (k == "p7") {
            incolla();
            F1Book1->setFocus();
        } else if (k == "p8" || k == "p9") {
            F1Book1->setFocus();
            foglio_.ordina(a, true, k == "p8" ? 1 : -1);
        } else if (k == "p10") {
            F1Book1->setFocus();
            bool ok = false;
            QFont f = QFontDialog::getFont(&ok, F1Book1->font(), this);
            if (ok) {
                Carattere c;
                c.nome = f.family().toStdString();
                c.dimensione = f.pointSizeF() > 0 ? f.pointSizeF() : 10;
                c.grassetto = f.bold();
                c.corsivo = f.italic();
                c.sottolineato = f.underline();
                c.barrato = f.strikeOut();
                foglio_.imposta_carattere_selezione(c);
            }
        } else if (k == "p11") {
            QColor c = QColorDialog::getColor(Qt::white, this);
            if (c.isValid()) foglio_.imposta_riempimento_selezione(rgb_colore(c));
            F1Book1->setFocus();
        } else if (k == "p12" || k == "p13" || k == "p14" || k == "p15") {
            int codice = k == "p12" ? ALLINEA_SINISTRA : k == "p13" ? ALLINEA_CENTRO : k == "p14" ? ALLINEA_DESTRA : ALLINEA_CENTRO_CELLE;
            foglio_.imposta_allineamento_selezione(codice);
            F1Book1->setFocus();
        } else if (k == "p16") {
            griglia = griglia == 1 ? 0 : 1;
            F1Book1->setShowGrid(griglia == 1);
            foglio_.griglia_stampa = griglia == 1;
        } else if (k == "p17") {
            bordi_visibili = bordi_visibili == 1 ? 0 : 1;
            pannello_bordi->setVisible(bordi_visibili == 1);
            F1Book1->setFocus();
        } else if (k == "p19") {
            applica_nome();
            // A large sheet takes seconds to write for the other program: the hourglass until it is started.
            core::forms::CursoreAttesa attesa;
            const std::string errore = core::salva_foglio_xls(ctx_, finestra_esportazione(), *avviatore());
            attesa.fine();
            if (!errore.empty()) ctx_.messaggio("Impossibile aprire il foglio in Excel: " + errore, core::MSG_ATTENZIONE, "");
        }
    } catch (const std::exception&) {
    }
}

void Foglio::esegui_voce(const QString& k) {
    try {
        static const char* inserisci[] = {"pop3a", "pop3b", "pop3c", "pop3d"};
        static const char* elimina[] = {"pop3e", "pop3f", "pop3g", "pop3h"};
        for (int m = 0; m < 4; ++m) {
            if (k == inserisci[m]) {
                try {
                    foglio_.inserisci_celle(m + 1);
                } catch (const std::invalid_argument& e) {  // a value would leave the sheet
                    ctx_.beep();
                    ctx_.messaggio(e.what(), core::MSG_ATTENZIONE, "");
                } catch (const std::bad_alloc&) {
                    ctx_.beep();
                    ctx_.messaggio("Impossibile inserire: il foglio è troppo grande per la memoria disponibile",
                                   core::MSG_ATTENZIONE, "");
                }
                return;
            }
            if (k == elimina[m]) return foglio_.elimina_celle(m + 1);
        }
        if (k == "pop3i" || k == "pop3l") {
            ctx_.modo_foglio = k == "pop3i" ? 1 : 2;
            fogliod1(ctx_, this).exec();
        } else if (k == "pop3m") {
            foglio_.adatta_colonne({1, 1, std::max(1, foglio_.ultima_riga()), std::max(1, foglio_.ultima_colonna())});
        } else if (k == "pop3n") {
            fogliod2(ctx_, this).exec();
        } else if (k == "pop3o") {
            fogliod3(ctx_, this).exec();
        } else if (k == "pop3p") {
            core::somma_automatica_foglio(ctx_, foglio_);
        } else if (k == "pop3q") {
            core::inserisci_saldi_foglio(ctx_, foglio_, saldo_da_piano_conti(ctx_));
        } else if (k == "pop3r") {
            FOGLIO2(ctx_, this).exec();
        }
    } catch (const std::exception&) {
    }
}

// ---- the single window ----

Foglio* finestra(core::Contesto& ctx) {
    if (istanza()) return istanza();
    if (core::forms::Principale* p = core::forms::principale()) p->mostra_form("Foglio", false);
    if (!istanza()) {
        auto* f = new Foglio(ctx);
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
    }
    return istanza();
}

namespace {

class FinestraEsportazione : public core::FinestraFoglio {
public:
    core::Contesto* ctx = nullptr;

    bool visibile() const override { return istanza() && contenitore()->isVisible(); }
    void scarica() override {
        if (!istanza()) return;
        contenitore()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void nascondi() override {
        Foglio* f = finestra(*ctx);
        contenitore(f)->showMinimized();
        contenitore(f)->hide();
        QCoreApplication::processEvents();
    }
    void ripristina() override {
        Foglio* f = finestra(*ctx);
        contenitore(f)->showNormal();
        contenitore(f)->show();
        f->show();
    }
    std::string nome() const override { return istanza() ? istanza()->TEXT1->text().toStdString() : "Foglio1"; }
    core::Foglio& foglio() override { return finestra(*ctx)->sheet(); }

private:
    static QWidget* contenitore(Foglio* f = nullptr) {
        if (!f) f = istanza();
        if (auto* s = qobject_cast<QMdiSubWindow*>(f->parentWidget())) return s;
        return f;
    }
};

FinestraEsportazione& proxy() {
    static FinestraEsportazione p;
    return p;
}

}  // namespace

void proxy_contesto(core::Contesto& ctx) { proxy().ctx = &ctx; }

namespace {

}  // namespace

core::FinestraFoglio& finestra_esportazione() { return proxy(); }

void installa_esportazione() {
    core::imposta_finestra_foglio([](core::Contesto& c) -> core::FinestraFoglio* {
        proxy().ctx = &c;
        return &proxy();
    });
}

}  // namespace office::forms
