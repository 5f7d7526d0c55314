/*
 * Offers the most-used accounts in a modal list and returns the picked one's description through
 * the shared context. The lines are built from the stored entries, and on a pick the code and the
 * description are both cut back out of the line's text, so the line format must stay readable by
 * those two functions.
 */
#include "accounts/forms/ricercaf.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "accounts/frequenti.h"
#include "core/forms/scelta.h"

namespace accounts::forms {

namespace {
constexpr int RIGHE_VISIBILI = 15;
}

RICERCAF::RICERCAF(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("RICERCAF");
    setModal(true);
    // Emptied at the start, so accepting with nothing selected or closing the dialog leaves "".
    ctx_.risultato_ricerca.clear();
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    List1->setFont(f);
    std::vector<ContoFrequente> conti = elenca_conti_frequenti(ctx_);
    for (const auto& c : conti) List1->addItem(QString::fromStdString(riga_conto_frequente(c)));
    // The preselected position is an index into conti and fits the rows because the lines were
    // added in that same order.
    List1->setCurrentRow(conto_preselezionato(conti));
    QFontMetrics m(List1->font());
    // In a fixed-pitch font one M is as wide as any other letter, so this leaves room for the
    // description plus 8 more characters, by 15 lines.
    List1->setMinimumSize(m.horizontalAdvance(QString(LARGHEZZA_DESCRIZIONE_FREQUENTE + 8, 'M')),
                          m.lineSpacing() * RIGHE_VISIBILI);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(List1);
    core::forms::alla_scelta(List1, [this](QListWidgetItem*) { scegli(); });
}

void RICERCAF::scegli() {
    QListWidgetItem* riga = List1->currentItem();
    // Only a selected line is picked: the current row alone may be one the user never chose.
    if (riga && riga->isSelected()) {
        const std::string testo = riga->text().toStdString();
        conta_utilizzo(ctx_, codice_riga_frequente(testo));  // the count only orders the list: not reported
        ctx_.risultato_ricerca = descrizione_riga_frequente(testo);
    }
    accept();
}

void RICERCAF::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        scegli();
    } else if (e->key() == Qt::Key_Escape) {
        ctx_.risultato_ricerca.clear();
        reject();
    } else {
        // Other keys go on to QDialog; Enter and Esc stop above because they must settle the
        // result before the dialog closes.
        QDialog::keyPressEvent(e);
    }
}

}  // namespace accounts::forms
