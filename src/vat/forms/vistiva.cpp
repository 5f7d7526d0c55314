/*
 * Shows the VAT code table as a grid of labels, filled once when the window is built and not
 * refreshed afterwards. The constructor first lays out blank labels for every slot, then writes
 * the codes in use into the row of their own slot, so an unused slot stays as a blank row.
 */
#include "vat/forms/vistiva.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "core/forms/chiusura.h"
#include "vat/forms/comune.h"

namespace vat::forms {

vistiva::vistiva(core::Contesto& ctx, QWidget* parent) : QWidget(parent) {
    setObjectName("vistiva");
    setWindowTitle("Tabella Iva");
    // The window holds only labels, so it must accept the focus itself for Esc to reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(1);
    g->addWidget(etichetta(this, "Label61", "Codice"), 0, 0);
    g->addWidget(etichetta(this, "Label62", "Aliquota"), 0, 1);
    g->addWidget(etichetta(this, "Label63", "Indetraibile"), 0, 2);
    g->addWidget(etichetta(this, "Label64", "Descrizione"), 0, 3);
    // Grid row 0 holds the headings, so slot 0 goes to row 1.
    for (int i = 0; i < NUMERO_SLOT; ++i) {
        const QString n = QString("(%1)").arg(i);
        Label1[i] = etichetta(this, "", {});
        Label1[i]->setObjectName("Label1" + n);
        Label2[i] = etichetta(this, "", {});
        Label2[i]->setObjectName("Label2" + n);
        Label3[i] = etichetta(this, "", "X");
        Label3[i]->setObjectName("Label3" + n);
        // The "X" is written once for each row; later only its visibility changes.
        Label3[i]->setVisible(false);
        Label4[i] = etichetta(this, "", {});
        Label4[i]->setObjectName("Label4" + n);
        g->addWidget(Label1[i], i + 1, 0);
        g->addWidget(Label2[i], i + 1, 1);
        g->addWidget(Label3[i], i + 1, 2, Qt::AlignCenter);
        g->addWidget(Label4[i], i + 1, 3);
    }
    // A slot that cannot be read is reported and stays blank.
    for (const auto& s : codici_usati(ctx, POSIZIONE_VISTA_TABELLA)) {
        Label1[s.slot]->setText(QString::fromStdString(s.codice.codice_iva));
        Label2[s.slot]->setText(QString::fromStdString(aliquota_generale(s.codice.aliquota)));
        // A code deductible in part gets no mark: only the total percentage shows the "X".
        Label3[s.slot]->setVisible(s.codice.percentuale_indetraibile == IVA_INDETRAIBILE_TOTALE);
        Label4[s.slot]->setText(QString::fromStdString(s.codice.descrizione));
    }
}

void vistiva::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace vat::forms
