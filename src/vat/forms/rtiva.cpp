#include "vat/forms/rtiva.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"
#include "core/messaggi.h"
#include "vat/forms/comune.h"

namespace vat::forms {

namespace {
constexpr int RIGHE_PER_COLONNA = 18;
// Slots 25-35 came later: the tab order takes them one row at a time after the first 25.
constexpr int SLOT_ORIGINALI = 25;
// What the posting forms' code boxes take: a longer code could never be typed there.
constexpr int LUNGHEZZA_CODICE_DIGITATO = 2;

// Typing stops at LUNGHEZZA_CODICE_DIGITATO characters, refusing what goes past it rather than cutting it. A longer
// code read from an older table stays whole and can only be shortened.
class LimiteCodice : public QValidator {
public:
    explicit LimiteCodice(QLineEdit* campo) : QValidator(campo), attuale_(campo->text()) {
        connect(campo, &QLineEdit::textChanged, this, [this](const QString& t) { attuale_ = t; });
    }
    State validate(QString& testo, int&) const override {
        const bool corto = testo.size() <= LUNGHEZZA_CODICE_DIGITATO;
        return corto || testo == attuale_ || testo.size() < attuale_.size() ? Acceptable : Invalid;
    }

private:
    QString attuale_;
};
}  // namespace

rtiva::rtiva(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("rtiva");
    setWindowTitle("Registrazione tabella Iva");
    setModal(true);

    auto* griglia = new QGridLayout;
    const char* intestazioni[2][4] = {{"Label1", "Label2", "Label3", "Label4"}, {"Label8", "Label7", "Label6", "Label5"}};
    const char* testi[4] = {"Codice", "Aliquota", "Indetraibile", "Descrizione"};
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 4; ++k) griglia->addWidget(etichetta(this, intestazioni[c][k], testi[k]), 0, c * 5 + k);
    griglia->setColumnMinimumWidth(4, 20);
    QFont courier("Courier New");
    courier.setStyleHint(QFont::Monospace);

    aperta_ = carica_tabella(ctx_);
    const TabellaIva& t = aperta_;
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        const QString i = QString("(%1)").arg(n);
        Text1[n] = new QLineEdit(QString::fromStdString(t[n].codice), this);
        Text1[n]->setObjectName("Text1" + i);
        Text1[n]->setValidator(new LimiteCodice(Text1[n]));
        Text1[n]->installEventFilter(this);
        text2[n] = new core::forms::CampoImporto(ctx_, 2, 1, false, this);
        text2[n]->setObjectName("text2" + i);
        text2[n]->imposta_valore(t[n].aliquota);
        Check1[n] = new QCheckBox(this);
        Check1[n]->setObjectName("Check1" + i);
        Check1[n]->setChecked(t[n].indetraibile);
        text4[n] = new QLineEdit(QString::fromStdString(t[n].descrizione), this);
        text4[n]->setObjectName("text4" + i);
        text4[n]->setMaxLength(LUNGHEZZA_DESCRIZIONE_IVA);
        text4[n]->setFont(courier);
        const int riga = 1 + n % RIGHE_PER_COLONNA;
        const int colonna = n < RIGHE_PER_COLONNA ? 0 : 5;
        griglia->addWidget(Text1[n], riga, colonna);
        griglia->addWidget(text2[n], riga, colonna + 1);
        griglia->addWidget(Check1[n], riga, colonna + 2, Qt::AlignCenter);
        griglia->addWidget(text4[n], riga, colonna + 3);
    }
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    for (auto* b : {command1, Command2}) b->setAutoDefault(false);
    auto* l = new QVBoxLayout(this);
    l->addLayout(griglia);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    std::vector<QWidget*> ordine;
    for (int n = 0; n < SLOT_ORIGINALI; ++n) ordine.insert(ordine.end(), {Text1[n], text2[n], text4[n]});
    for (int n = 0; n < SLOT_ORIGINALI; ++n) ordine.push_back(Check1[n]);
    for (int n = SLOT_ORIGINALI; n < NUMERO_SLOT; ++n) ordine.insert(ordine.end(), {Check1[n], Text1[n], text2[n], text4[n]});
    ordine.insert(ordine.end(), {command1, Command2});
    for (size_t k = 1; k < ordine.size(); ++k) setTabOrder(ordine[k - 1], ordine[k]);

    connect(command1, &QPushButton::clicked, this, &rtiva::registra);
    core::forms::pulsante_annulla(Command2, this);
}

TabellaIva rtiva::tabella() const {
    TabellaIva t{};
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        t[n].codice = Text1[n]->text().toStdString();
        t[n].aliquota = text2[n]->valore();
        t[n].indetraibile = Check1[n]->isChecked();
        t[n].descrizione = text4[n]->text().toStdString();
    }
    return t;
}

void rtiva::registra() {
    if (!conferma_campo_attivo(this, command1)) return;
    const TabellaIva t = tabella();
    // A new description of a code the postings use is saved only when the user says so (a slip of Tab must not
    // change it); asked before anything is written, after the save's own refusals (a code twice, a table another
    // PC changed, a code in use removed, renamed or given a new rate or share), which come before any question. No
    // puts the stored description back and writes nothing; a read or count that failed (reported) changes nothing.
    if (!trova_duplicato(t)) {
        const auto altrove = codici_cambiati_altrove(ctx_, aperta_, t);
        if (!altrove) return;
        if (altrove->empty()) {
            const auto cambiati = codici_in_uso_cambiati(ctx_, t);
            if (!cambiati) return;
            if (!cambio_rifiutato(*cambiati))
                for (const CodiceCambiato& c : *cambiati) {
                    if (ctx_.messaggio(domanda_codice_in_uso(c), core::MSG_DOMANDA_NO, "") == core::RISPOSTA_SI)
                        continue;
                    rimetti(c);
                    return;
                }
        }
    }
    CodiceDuplicato d;
    CodiceCambiato in_uso;
    switch (registra_tabella(ctx_, t, aperta_, &d, &in_uso)) {
        case EsitoTabella::Registrata:
            accept();
            return;
        case EsitoTabella::Duplicato:
            Text1[d.riga]->setFocus();
            return;
        case EsitoTabella::InUso:
            rimetti(in_uso);
            return;
        case EsitoTabella::Cambiata:  // the rows stay as typed, for the user to repeat on the table as it is now
        case EsitoTabella::Fallita:
            return;  // reported; the rows stay as typed
    }
}

void rtiva::rimetti(const CodiceCambiato& c) {
    if (c.riga < 0) {
        Text1[c.slot]->setText(QString::fromStdString(c.prima));
        Text1[c.slot]->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int n = c.riga;
    const core::Valuta aliquota = core::Valuta::da_double(c.salvato.aliquota);
    const int16_t quota = Check1[n]->isChecked() ? IVA_INDETRAIBILE_TOTALE : 0;
    QWidget* primo = text2[n]->valore() != aliquota                ? static_cast<QWidget*>(text2[n])
                     : quota != c.salvato.percentuale_indetraibile ? static_cast<QWidget*>(Check1[n])
                                                                   : static_cast<QWidget*>(text4[n]);
    text2[n]->imposta_valore(aliquota);
    Check1[n]->setChecked(c.salvato.percentuale_indetraibile == IVA_INDETRAIBILE_TOTALE);
    // A refused rate or share leaves the description typed with it, which the save would take.
    if (!c.aliquota && !c.indetraibile) text4[n]->setText(QString::fromStdString(c.salvato.descrizione));
    primo->setFocus(Qt::OtherFocusReason);
}

bool rtiva::eventFilter(QObject* o, QEvent* e) {
    // Entering a code box selects its whole text, also by the mouse.
    if (e->type() == QEvent::FocusIn)
        if (auto* campo = qobject_cast<QLineEdit*>(o)) QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
    return QDialog::eventFilter(o, e);
}

}  // namespace vat::forms
