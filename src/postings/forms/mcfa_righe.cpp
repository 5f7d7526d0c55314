/*
 * Builds the grid of purchase rows and keeps each row's VAT and the header total in step with what
 * is typed. The four cell vectors run in parallel: index i is the same row in each of them, and
 * the object names carry the same number. Leaving a VAT code looks up its rate and fills the row's
 * VAT cell; leaving an amount recomputes the total. Both paths end in ricalcola_totale, which
 * reads the cells back through righe() and writes the total field handed in by the form.
 */
#include "postings/forms/mcfa_righe.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/messaggi.h"
#include "vat/codici_iva.h"

namespace postings::forms {

namespace {

constexpr int CIFRE_INTERE = 8;

}  // namespace

QLabel* etichetta(QWidget* padre, const QString& testo, const char* nome) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

RigheAcquisto::RigheAcquisto(core::Contesto& ctx, int righe, core::forms::CampoImporto* totale, QWidget* modulo)
    : QObject(modulo), griglia(new QGridLayout), ctx_(ctx), totale_(totale) {
    griglia->addWidget(etichetta(modulo, "Contropartita", "Label7"), 0, 0);
    griglia->addWidget(etichetta(modulo, "Imponibile", "Label8"), 0, 1);
    griglia->addWidget(etichetta(modulo, "Codice iva", "Label9"), 0, 2);
    griglia->addWidget(etichetta(modulo, "Importo iva", "Label10"), 0, 3);
    for (int i = 0; i < righe; ++i) {
        auto* c = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("s"), modulo);
        c->setObjectName(QString("controp_%1").arg(i));
        c->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
        c->imposta_seleziona_contenuto();
        // The handler runs long after the loop has ended, so i is captured by value; a reference
        // would dangle.
        core::forms::controlla_all_uscita(c, [this, i] { return controlla_contropartita(i); });
        auto* t = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, modulo);
        t->setObjectName(QString("imponibile_%1").arg(i));
        t->installEventFilter(this);
        auto* k = new core::forms::CampoTesto(ctx_, modulo);
        k->setObjectName(QString("codiva_%1").arg(i));
        k->setMaxLength(2);
        k->setAlignment(Qt::AlignCenter);
        k->imposta_seleziona_contenuto();
        core::forms::controlla_all_uscita(k, [this, i] { return calcola_iva_riga(i); });
        auto* v = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, modulo);
        v->setObjectName(QString("importoiva_%1").arg(i));
        v->installEventFilter(this);
        controp.push_back(c);
        imponibile.push_back(t);
        codiva.push_back(k);
        importoiva.push_back(v);
        // Must follow the push_back calls: blocca_iva reaches the cell through importoiva[i].
        blocca_iva(i);
        // Grid row 0 holds the captions, so posting row 0 sits in grid row 1.
        griglia->addWidget(c, i + 1, 0);
        griglia->addWidget(t, i + 1, 1);
        griglia->addWidget(k, i + 1, 2);
        griglia->addWidget(v, i + 1, 3);
    }
}

// The VAT amounts are left out of the chain, which goes from a row's code straight to the next
// counter-account. With no rows the widget passed in comes back unchanged.
QWidget* RigheAcquisto::ordina_tab(QWidget* precedente) {
    for (std::size_t i = 0; i < controp.size(); ++i) {
        QWidget::setTabOrder(precedente, controp[i]);
        QWidget::setTabOrder(controp[i], imponibile[i]);
        QWidget::setTabOrder(imponibile[i], codiva[i]);
        precedente = codiva[i];
    }
    return precedente;
}

bool RigheAcquisto::eventFilter(QObject* o, QEvent* e) {
    for (std::size_t n = 0; n < controp.size(); ++n) {
        const int i = static_cast<int>(n);
        // The first click on a locked VAT cell only unlocks and focuses it. Returning true
        // swallows that click; once the cell is no longer read-only, later clicks reach it
        // normally.
        if (o == importoiva[i] && importoiva[i]->isReadOnly() &&
            (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
            sblocca_iva(i);
            importoiva[i]->setFocus(Qt::MouseFocusReason);
            return true;
        }
        // The cell commits its value on its own focus-out, after this filter: the total follows it.
        if ((o == importoiva[i] || o == imponibile[i]) && e->type() == QEvent::FocusOut) {
            QTimer::singleShot(0, this, [this] { ricalcola_totale(); });
            // After a taxable amount the row's code is always passed, so that leaving it computes the VAT; not
            // when another window (a message, a menu, a pop-up) takes the focus.
            auto r = static_cast<QFocusEvent*>(e)->reason();
            // Only the taxable amount forces the move to the code. Other focus reasons count too,
            // so Shift+Tab or a click elsewhere also ends on the code of the same row.
            if (o == imponibile[i] && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, [this, i] { codiva[i]->setFocus(Qt::OtherFocusReason); });
        }
    }
    return QObject::eventFilter(o, e);
}

void RigheAcquisto::blocca_iva(int i) {
    importoiva[i]->setReadOnly(true);
    // Keeps Tab from stopping here. sblocca_iva does not restore the policy, so an unlocked cell
    // is still entered by mouse or by an explicit setFocus.
    importoiva[i]->setFocusPolicy(Qt::ClickFocus);
    importoiva[i]->setStyleSheet(SFONDO_CALCOLATO);
}

void RigheAcquisto::sblocca_iva(int i) {
    importoiva[i]->setReadOnly(false);
    importoiva[i]->setStyleSheet({});
}

// Blank rows are returned too, so that index i of the result is row i on screen. Amounts travel
// both as value and as shown text.
std::vector<RigaFattura> RigheAcquisto::righe() const {
    std::vector<RigaFattura> v(controp.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        RigaFattura& r = v[i];
        r.controp = controp[i]->text().toStdString();
        r.imponibile = imponibile[i]->valore();
        r.codiva = codiva[i]->text().toStdString();
        r.importoiva = importoiva[i]->valore();
        r.testo_imponibile = imponibile[i]->text().toStdString();
        r.testo_iva = importoiva[i]->text().toStdString();
    }
    return v;
}

// The namespace must be spelled out: inside the class the bare name would find this method instead
// of the free function that adds up the rows.
void RigheAcquisto::ricalcola_totale() { totale_->imposta_valore(postings::ricalcola_totale(righe())); }

bool RigheAcquisto::calcola_iva_riga(int i) {
    const std::string codice = codiva[i]->text().toStdString();
    // Without a code there is no rate to apply: the VAT is blanked and the cell opened for typing,
    // and the field may be left.
    if (codice.empty()) {
        importoiva[i]->azzera();
        sblocca_iva(i);
        ricalcola_totale();
        return true;
    }
    auto rec = vat::cerca_codice(ctx_, codice);
    // An unknown code returns before anything is written, so the row's VAT and the total stay as
    // they were.
    if (!rec) {
        ctx_.beep();
        return false;
    }
    // A zero rate shows the code's description and leaves the VAT blank, yet still unlocks the
    // cell below.
    if (rec->aliquota == 0) {
        ctx_.messaggio(rec->descrizione, core::MSG_INFORMAZIONE, "CODICE IVA");
        importoiva[i]->azzera();
    } else {
        core::Valuta iva = vat::iva_riga(imponibile[i]->valore(), rec->aliquota);
        // A computed VAT of zero is blanked just as for a zero rate, so both cases look the same
        // on screen.
        if (iva.zero()) importoiva[i]->azzera();
        else importoiva[i]->imposta_valore(iva);
    }
    sblocca_iva(i);
    ricalcola_totale();
    return true;
}

bool RigheAcquisto::controlla_contropartita(int i) {
    core::forms::pulisci_barra_stato();
    const std::string testo = controp[i]->text().toStdString();
    // An empty counter-account is accepted, since rows may stay unused. Otherwise the entry must
    // exist and be of type "s", "f" or "ag", although the field itself is set up for "s".
    if (testo.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, testo);
    if (voce && (voce->voce.tipo_conto == "s" || voce->voce.tipo_conto == "f" || voce->voce.tipo_conto == "ag"))
        return true;
    ctx_.beep();
    return false;
}

void RigheAcquisto::svuota() {
    for (std::size_t n = 0; n < controp.size(); ++n) {
        const int i = static_cast<int>(n);
        controp[i]->clear();
        imponibile[i]->azzera();
        codiva[i]->clear();
        importoiva[i]->azzera();
        blocca_iva(i);
    }
    totale_->azzera();
}

QWidget* RigheAcquisto::cella(CampoAcquisto c, int riga) const {
    // The range is checked before the switch, so a row of -1 or one past the last gives null
    // instead of indexing the vectors. Fields that are not among the three cells below give null
    // as well.
    if (riga < 0 || riga >= static_cast<int>(controp.size())) return nullptr;
    switch (c) {
        case CampoAcquisto::controp: return controp[riga];
        case CampoAcquisto::imponibile: return imponibile[riga];
        case CampoAcquisto::codiva: return codiva[riga];
        default: return nullptr;
    }
}

}  // namespace postings::forms
