#include "vat/forms/riepcorr.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/data.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/misure.h"
#include "core/forms/pulsanti.h"
#include "vat/forms/comune.h"
#include "vat/riepilogo_corrispettivi.h"

namespace vat::forms {

namespace {
constexpr const char* MASCHERA_DATA_VUOTA = "__/__/____";
enum Colonna { COL_ALIQUOTA, COL_TOTALE, COL_IMPONIBILE, COL_IVA };

QString importo_o_niente(core::Valuta v) { return v.zero() ? QString() : QString::fromStdString(v.formatta()); }
}  // namespace

RIEPCORR::RIEPCORR(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("RIEPCORR");
    setWindowTitle("Riepilogo iva corrispettivi");
    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::esercizio, this);
    Text1->setObjectName("Text1");
    Text1->setText(QString::fromStdString(ctx_.data_oggi));
    // Checked with the period on "OK".
    text2 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text2->setObjectName("text2");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    Griglia = new QTableWidget(0, 4, this);
    Griglia->setObjectName("Griglia");
    Griglia->setHorizontalHeaderLabels({"Aliquota", "Totale", "Imponibile", "Iva"});
    Griglia->verticalHeader()->hide();
    Griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Griglia->setSelectionMode(QAbstractItemView::NoSelection);
    Griglia->setFocusPolicy(Qt::NoFocus);
    Griglia->horizontalHeader()->setStretchLastSection(true);
    for (int c = 1; c < Griglia->columnCount(); ++c) core::forms::adatta_colonna_importo(Griglia, c);
    core::forms::adatta_alle_colonne(Griglia);
    Label3 = etichetta(this, "Label3");
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* date = new QFormLayout;
    date->addRow(etichetta(this, "Label1", "Dalla data:"), Text1);
    date->addRow(etichetta(this, "Label2", "Alla data:"), text2);
    auto* totale = new QHBoxLayout;
    totale->addStretch();
    totale->addWidget(Label3);
    auto* l = new QVBoxLayout(this);
    l->addLayout(date);
    l->addWidget(Griglia);
    l->addLayout(totale);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    Text1->installEventFilter(this);
    text2->installEventFilter(this);
    connect(command1, &QPushButton::clicked, this, &RIEPCORR::calcola);
    core::forms::pulsante_uscita(Command2, this);
}

bool RIEPCORR::eventFilter(QObject* o, QEvent* e) {
    // Runs before the field's own handling, so the defaults are in place when its check runs.
    if (e->type() == QEvent::FocusIn && (o == Text1 || o == text2)) {
        // A complete date stays; anything else starts again from the year mask.
        if (o == text2 && !core::Data::da_schermo(text2->testo().toStdString()))
            text2->setText(QString::fromStdString(ctx_.maschera_data_anno));
        pulisci();
    } else if (e->type() == QEvent::FocusOut && o == Text1) {
        // Emptied, it takes today only in the working year: otherwise it stays empty, and is refused as such.
        if (Text1->testo() == MASCHERA_DATA_VUOTA)
            Text1->setText(QString::fromStdString(core::oggi_se_nell_anno_di_lavoro(ctx_)));
    } else if (e->type() == QEvent::FocusOut && o == text2) {
        if (text2->intatta()) text2->setText(Text1->testo());  // a one-day period
    }
    return QWidget::eventFilter(o, e);
}

void RIEPCORR::pulisci() {
    Griglia->setRowCount(0);
    Label3->clear();
}

void RIEPCORR::calcola() {
    if (Text1->testo() == MASCHERA_DATA_VUOTA || Text1->text().isEmpty())
        Text1->setText(QString::fromStdString(core::oggi_se_nell_anno_di_lavoro(ctx_)));
    if (text2->intatta() || text2->text() == "//") text2->setText(Text1->testo());
    // Both dates are checked here: a shortcut presses "OK" without leaving the first one.
    for (core::forms::CampoData* campo : {Text1, text2}) {
        std::string data = campo->testo().toStdString();
        if (!core::controlla_data_esercizio(ctx_, data)) {
            campo->setFocus();
            return;
        }
    }
    core::forms::CursoreAttesa attesa;
    pulisci();
    auto letto = calcola_riepilogo_corrispettivi(ctx_, core::data_a_chiave(Text1->testo().toStdString()),
                                                 core::data_a_chiave(text2->testo().toStdString()));
    if (!letto) return;  // reported; the grid stays empty
    const RiepilogoCorrispettivi& r = *letto;
    Griglia->setRowCount(static_cast<int>(r.righe.size()));
    for (int i = 0; i < static_cast<int>(r.righe.size()); ++i) {
        const RigaRiepilogo& riga = r.righe[static_cast<size_t>(i)];
        auto cella = [&](int colonna, const QString& testo, Qt::Alignment allinea) {
            auto* c = new QTableWidgetItem(testo);
            c->setTextAlignment(allinea | Qt::AlignVCenter);
            Griglia->setItem(i, colonna, c);
        };
        cella(COL_ALIQUOTA, QString::fromStdString(riga.aliquota), Qt::AlignLeft);
        cella(COL_TOTALE, importo_o_niente(riga.totale()), Qt::AlignRight);
        cella(COL_IMPONIBILE, importo_o_niente(riga.imponibile), Qt::AlignRight);
        cella(COL_IVA, importo_o_niente(riga.iva), Qt::AlignRight);
    }
    Label3->setText(QString::fromStdString(r.totale.formatta()));
}

}  // namespace vat::forms
