/*
 * Builds the header fields and the twenty-row grid a generic posting is typed into, and moves
 * their contents to and from a row store of five pages. The cells show one page at a time, so
 * pagina_ ties them to the store: cell r stands for row pagina_ * RIGHE_PAGINA + r. impegna_pagina
 * copies the cells to the store and mostra_pagina copies the store to the cells; a page change
 * needs them in that order. Derived forms take the whole posting with raccogli and put one on
 * screen with mostra_movimento.
 */
#include "journal/forms/griglia_generica.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

#include "accounts/forms/campi.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "journal/libro_giornale.h"

namespace journal::forms {

namespace {

constexpr const char* AIUTO_F6_AVERE = "F6 inserisce importo precedente 'avere'";
constexpr const char* AIUTO_F6_DARE = "F6 inserisce importo precedente 'dare'";

// An event filter from a function: true eats the event.
class Filtro : public QObject {
public:
    Filtro(QObject* padre, std::function<bool(QEvent*)> f) : QObject(padre), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override { return f_(e); }

private:
    std::function<bool(QEvent*)> f_;
};

// The filter is a child of the widget it watches, so Qt deletes it with the widget and it needs no
// other owner. Whatever `f` captures must live as long as that widget.
void filtra(QWidget* w, std::function<bool(QEvent*)> f) { w->installEventFilter(new Filtro(w, std::move(f))); }

// An account that a row may post to: in the chart, and neither a mastro nor a conto.
bool conto_movimentabile(core::Contesto& ctx, const std::string& testo) {
    auto voce = accounts::cerca_voce(ctx, testo);
    return voce && voce->voce.tipo_conto != accounts::TIPO_MASTRO && voce->voce.tipo_conto != accounts::TIPO_CONTO;
}

QLabel* etichetta(QWidget* padre, const QString& testo) { return new QLabel(testo, padre); }

}  // namespace

GrigliaGenerica::GrigliaGenerica(core::Contesto& ctx, const char* etichetta_conto, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    text2 = new QLineEdit(this);
    text2->setObjectName("text2");
    text2->setMaxLength(LUNGHEZZA_NUMERO_DOCUMENTO);
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text3->setText("__/__/____");
    text4 = new core::forms::CampoTesto(ctx_, this);
    text4->setObjectName("text4");
    text4->setMaxLength(LUNGHEZZA_DESCRIZIONE_MOVIMENTO);

    // False keeps the focus in the field. The text is written back from `data` before the result
    // is returned, so the field shows what the check left there even when the date is refused.
    core::forms::controlla_all_uscita(Text1, [this] {
        std::string data = Text1->testo().toStdString();
        // Taken for a press, the field leaves the word about printed books to the save. A posting a print holds
        // is refused whatever its date: that is said instead.
        const bool avvisa = !core::forms::presa_in_corso();
        // letta_ is filled by a revision once its posting is loaded, so a new posting skips
        // revisione_rifiutata, and so does a press.
        const bool rifiutata = avvisa && letta_ && revisione_rifiutata(ctx_, *letta_);
        bool ok = controlla_data_registrazione(ctx_, data, avvisa && !rifiutata);
        Text1->setText(QString::fromStdString(data));
        return ok;
    });
    core::forms::controlla_all_uscita(text3, [this] {
        // An untouched document date takes the registration date when the field is left. A field
        // still untouched at the save gives an empty date instead (see raccogli).
        if (text3->intatta()) text3->setText(Text1->testo());
        std::string data = text3->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });

    campi_ = new QGridLayout;
    campi_->addWidget(etichetta(this, "Data registrazione:"), 0, 0);
    campi_->addWidget(Text1, 0, 1);
    campi_->addWidget(etichetta(this, "N. doc.:"), 0, 2);
    campi_->addWidget(text2, 0, 3);
    campi_->addWidget(etichetta(this, "Data doc.:"), 0, 4);
    campi_->addWidget(text3, 0, 5);
    campi_->addWidget(etichetta(this, "Descrizione  movimento:"), 1, 0);
    campi_->addWidget(text4, 1, 1, 1, 3);

    auto* griglia = new QGridLayout;
    // Twenty rows close together: the window fits a 768-pixel screen.
    griglia->setVerticalSpacing(2);
    griglia->addWidget(etichetta(this, etichetta_conto), 0, 1);
    griglia->addWidget(etichetta(this, "Descr.aggiunt."), 0, 2);
    griglia->addWidget(etichetta(this, "Dare"), 0, 3);
    griglia->addWidget(etichetta(this, "Avere"), 0, 4);
    for (int r = 0; r < RIGHE_PAGINA; ++r) {
        // LabelX counts from 1 and the cell arrays from 0, so LabelX[0] stays null. The same shift
        // leaves grid row 0 to the column headings.
        LabelX[r + 1] = etichetta(this, QString::number(r + 1));
        LabelX[r + 1]->setObjectName(QString("LabelX_%1").arg(r + 1));
        conto[r] = new core::forms::CampoConto(ctx_, accounts::forms::campo_movimentabili(), this);
        conto[r]->setObjectName(QString("conto_%1").arg(r));
        conto[r]->setMaxLength(LUNGHEZZA_CONTO);
        core::forms::controlla_all_uscita(conto[r], [this, r] { return controlla_contropartita(r); });
        agg[r] = new QLineEdit(this);
        agg[r]->setObjectName(QString("agg_%1").arg(r));
        agg[r]->setMaxLength(LUNGHEZZA_AGGIUNTA);
        dare[r] = new core::forms::CampoImporto(ctx_, 10, 2, false, this);
        dare[r]->setObjectName(QString("dare_%1").arg(r));
        avere[r] = new core::forms::CampoImporto(ctx_, 10, 2, false, this);
        avere[r]->setObjectName(QString("avere_%1").arg(r));
        // One handler serves both amount cells. `r` and `in_dare` are captured by value because
        // the loop variables are gone when the events arrive. The help names the opposite column,
        // since F6 in Dare copies from Avere.
        for (bool in_dare : {true, false}) {
            core::forms::CampoImporto* cella = in_dare ? dare[r] : avere[r];
            filtra(cella, [this, r, in_dare](QEvent* e) {
                if (e->type() == QEvent::FocusIn)
                    core::forms::BarraStato::istanza().mostra(in_dare ? AIUTO_F6_AVERE : AIUTO_F6_DARE);
                if (e->type() == QEvent::FocusOut) core::forms::pulisci_barra_stato();
                if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
                    ripeti_importo_precedente(r, in_dare);
                    return true;
                }
                // Focus events go on to the cell, which needs them for its own work; F6 alone is
                // eaten.
                return false;
            });
        }
        griglia->addWidget(LabelX[r + 1], r + 1, 0);
        griglia->addWidget(conto[r], r + 1, 1);
        griglia->addWidget(agg[r], r + 1, 2);
        griglia->addWidget(dare[r], r + 1, 3);
        griglia->addWidget(avere[r], r + 1, 4);
    }
    Spin1 = new QSpinBox(this);
    Spin1->setObjectName("Spin1");
    Spin1->setToolTip("Pagina precedente/seguente");
    Spin1->setRange(0, PAGINE_GENERICO - 1);
    griglia->addWidget(Spin1, 1, 5);
    connect(Spin1, &QSpinBox::valueChanged, this, [this](int pagina) {
        // The cell being edited is committed to the page it was typed on.
        conto[0]->setFocus(Qt::OtherFocusReason);
        // The commit must come while pagina_ still names the page being left. Going from page 0 to
        // page 1, the cells are saved to rows 0 to 19, then rows 20 to 39 are shown; with pagina_
        // changed first, the old cells would overwrite rows 20 to 39.
        impegna_pagina();
        pagina_ = pagina;
        mostra_pagina();
    });

    // The keypad's decimal key types the comma in every field.
    core::forms::gestisci_tasti_modulo(this);

    auto* l = new QVBoxLayout(this);
    l->addLayout(campi_);
    l->addLayout(griglia);
}

// Runs when an account cell is left. An empty account is accepted as well as one that can be
// posted to, and goes straight to the store; a refused one beeps and leaves the stored account as
// it was, though the cell still shows the typed text.
bool GrigliaGenerica::controlla_contropartita(int r) {
    core::forms::pulisci_barra_stato();
    const std::string testo = conto[r]->text().toStdString();
    if (!senza_conto(testo) && !conto_movimentabile(ctx_, testo)) {
        ctx_.beep();
        return false;  // the row keeps its previous account
    }
    righe_[pagina_ * RIGHE_PAGINA + r].conto = testo;
    return true;
}

void GrigliaGenerica::ripeti_importo_precedente(int r, bool in_dare) {
    // The source is the row above on screen, in the opposite column: with 150,00 in avere[3], F6
    // in dare[4] enters 150,00. The top row of a page has none above it, and a zero source leaves
    // the cell alone.
    if (r == 0) return;
    core::forms::CampoImporto* sorgente = in_dare ? avere[r - 1] : dare[r - 1];
    core::forms::CampoImporto* cella = in_dare ? dare[r] : avere[r];
    if (!sorgente->valore().zero()) cella->imposta_valore(sorgente->valore());
}

void GrigliaGenerica::impegna_pagina() {
    for (int r = 0; r < RIGHE_PAGINA; ++r) {
        RigaGenerica& riga = righe_[pagina_ * RIGHE_PAGINA + r];
        const std::string testo = conto[r]->text().toStdString();
        // A page can be committed without its account cells having passed their check, so the
        // account is tested again here. A refused one is dropped and the stored account kept,
        // while the other three cells of the row are saved regardless.
        if (senza_conto(testo) || conto_movimentabile(ctx_, testo)) riga.conto = testo;
        riga.aggiunta = agg[r]->text().toStdString();
        riga.dare = dare[r]->valore();
        riga.avere = avere[r]->valore();
    }
}

void GrigliaGenerica::mostra_pagina() {
    for (int r = 0; r < RIGHE_PAGINA; ++r) {
        // The store counts from 0 and the label from 1: on page 2, cell 3 is row 43 and is
        // labelled 44.
        const int n = pagina_ * RIGHE_PAGINA + r;
        LabelX[r + 1]->setText(QString::number(n + 1));
        const RigaGenerica& riga = righe_[n];
        conto[r]->setText(QString::fromStdString(riga.conto == " " ? std::string{} : riga.conto));
        agg[r]->setText(QString::fromStdString(riga.aggiunta));
        // The cell may still hold an amount from the page shown before, so a zero has to clear it
        // rather than be skipped.
        if (riga.dare.zero()) dare[r]->azzera(); else dare[r]->imposta_valore(riga.dare);
        if (riga.avere.zero()) avere[r]->azzera(); else avere[r]->imposta_valore(riga.avere);
    }
}

bool GrigliaGenerica::raccogli(MovimentoGenerico& g) {
    // The field being edited goes first, because its leaving check may change its text or refuse
    // it. On refusal nothing has been committed and `g` is untouched.
    if (!core::forms::prendi_campo_in_corso(this)) return false;
    if (Text1->intatta()) Text1->setText(QString::fromStdString(ctx_.data_oggi));
    impegna_pagina();
    g.data_registrazione = Text1->testo().toStdString();
    g.numero_documento = text2->text().toStdString();
    g.data_documento = text3->intatta() ? std::string{} : text3->testo().toStdString();
    g.descrizione = text4->text().toStdString();
    g.righe = righe_;
    return true;
}

void GrigliaGenerica::mostra_movimento(const MovimentoGenerico& g) {
    Text1->setText(QString::fromStdString(g.data_registrazione));
    text2->setText(QString::fromStdString(g.numero_documento));
    text3->setText(QString::fromStdString(g.data_documento));
    text4->setText(QString::fromStdString(g.descrizione));
    righe_ = g.righe;
    pagina_ = 0;
    // Without the blocker, a spin box standing on another page would signal the change to 0, and
    // its handler would commit the cells, still showing the old posting, over rows 0 to 19 of the
    // new one.
    const QSignalBlocker blocca(Spin1);
    Spin1->setValue(0);
    mostra_pagina();
}

void GrigliaGenerica::svuota() {
    // Showing a blank posting resets the store, the page and the cells together. The registration
    // date is copied into it first, or it would be wiped with the rest.
    MovimentoGenerico g;
    g.data_registrazione = Text1->testo().toStdString();
    mostra_movimento(g);
    // The blank posting has put its own document date in the field, so the mask is set again
    // afterwards.
    text3->setText("__/__/____");
}

}  // namespace journal::forms
