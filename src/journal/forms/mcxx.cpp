/*
 * Lays out a posting from a scheme chosen by code and saves it. Leaving the scheme box calls
 * carica_causale_automatica, which shows the rows the scheme uses and locks the box;
 * registra_movimento then reads just the visible cells. pulisci_modulo hides the rows and unlocks
 * the box, and it runs at construction, after each save and on the reset button. Loading depends
 * on that clean state, since it leaves the rows a scheme does not use as they are.
 */
#include "journal/forms/mcxx.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/campi.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "core/forms/stampe_definitive.h"

namespace journal::forms {

MCXX::MCXX(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("MCXX");
    setWindowTitle("Registrazione causale automatizzata");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->lineEdit()->setMaxLength(LUNGHEZZA_CODICE_CAUSALE);
    for (const std::string& codice : codici_causali(ctx_)) Combo1->addItem(QString::fromStdString(codice));
    // Adding the first item to an empty combo box selects it, so the selection is removed to start
    // with no scheme.
    Combo1->setCurrentIndex(-1);
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);

    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    Text1->imposta_prepara(true);
    text2 = new QLineEdit(this);
    text2->setObjectName("text2");
    text2->setMaxLength(LUNGHEZZA_NUMERO_DOCUMENTO);
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text3->imposta_prepara(true);
    text3->setText("__/__/____");
    text4 = new QLineEdit(this);
    text4->setObjectName("text4");
    text4->setMaxLength(LUNGHEZZA_DESCRIZIONE_MOVIMENTO);
    Label3 = new QLabel("Data doc.:", this);
    Label3->setObjectName("Label3");

    core::forms::controlla_all_uscita(Text1, [this] {
        std::string data = Text1->intatta() ? core::oggi_se_nell_anno_di_lavoro(ctx_) : Text1->testo().toStdString();
        // The date is shown before it is checked, so a refused one is in sight while the focus
        // stays in the field. The notice about printed books comes only for a date that passed.
        Text1->setText(QString::fromStdString(data));
        if (!core::controlla_data_esercizio(ctx_, data)) return false;
        core::forms::avvisa_all_uscita(ctx_, data, {.giornale = true});
        return true;
    });
    core::forms::controlla_all_uscita(text3, [this] {
        if (text3->intatta()) text3->setText(Text1->testo());
        std::string data = text3->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });

    auto* testata = new QGridLayout;
    testata->addWidget(new QLabel("Causale", this), 0, 0);
    testata->addWidget(Combo1, 0, 1, 1, 3);
    testata->addWidget(new QLabel("Data reg.:", this), 1, 0);
    testata->addWidget(Text1, 1, 1);
    testata->addWidget(new QLabel("N. doc.:", this), 1, 2);
    testata->addWidget(text2, 1, 3);
    testata->addWidget(Label3, 1, 4);
    testata->addWidget(text3, 1, 5);
    testata->addWidget(new QLabel("Descrizione:", this), 2, 0);
    testata->addWidget(text4, 2, 1, 1, 3);

    auto* griglia = new QGridLayout;
    griglia->addWidget(new QLabel("Conto", this), 0, 0);
    griglia->addWidget(new QLabel("Descr.aggiunt.", this), 0, 1);
    griglia->addWidget(new QLabel("Dare", this), 0, 2);
    griglia->addWidget(new QLabel("Avere", this), 0, 3);
    for (int r = 0; r < RIGHE_CAUSALE; ++r) {
        // The account is a plain line edit with no check on leaving: its text comes from the
        // scheme, and the cell stays disabled.
        conto[r] = new QLineEdit(this);
        conto[r]->setObjectName(QString("conto_%1").arg(r));
        conto[r]->setMaxLength(LUNGHEZZA_CONTO);
        agg[r] = new QLineEdit(this);
        agg[r]->setObjectName(QString("agg_%1").arg(r));
        agg[r]->setMaxLength(LUNGHEZZA_AGGIUNTA);
        dare[r] = new core::forms::CampoImporto(ctx_, 10, 2, false, this);
        dare[r]->setObjectName(QString("dare_%1").arg(r));
        avere[r] = new core::forms::CampoImporto(ctx_, 10, 2, false, this);
        avere[r]->setObjectName(QString("avere_%1").arg(r));
        dare[r]->installEventFilter(this);
        avere[r]->installEventFilter(this);
        griglia->addWidget(conto[r], r + 1, 0);
        griglia->addWidget(agg[r], r + 1, 1);
        griglia->addWidget(dare[r], r + 1, 2);
        griglia->addWidget(avere[r], r + 1, 3);
    }

    command1 = core::forms::pulsante(this, "&Registra", "command1");
    command3 = core::forms::pulsante(this, "&Annulla", "command3");
    Command5 = core::forms::pulsante(this, "A&zzera", "Command5");
    connect(command1, &QPushButton::clicked, this, &MCXX::registra_movimento);
    core::forms::pulsante_uscita(command3, this);
    connect(Command5, &QPushButton::clicked, this, [this] {
        pulisci_modulo();
        QApplication::restoreOverrideCursor();
    });

    core::forms::gestisci_tasti_modulo(this);
    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(griglia);
    l->addLayout(core::forms::riga_pulsanti({command1, command3, Command5}));
    // The date is cleared here because pulisci_modulo leaves it alone. That call comes last, as it
    // touches the fields, the rows and the scheme box, which must all exist by then.
    Text1->azzera();
    pulisci_modulo();
}

bool MCXX::eventFilter(QObject* o, QEvent* e) {
    const bool combo = o == Combo1 || o == Combo1->lineEdit();
    // The scheme loads when the focus leaves, and the event is still passed on so that the box
    // does its own focus handling. Both the box and its line edit are watched; once one event has
    // loaded a scheme, the box is disabled and a second does nothing.
    if (combo && e->type() == QEvent::FocusOut) carica_causale_automatica();
    if (combo && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return true;
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        for (int r = 0; r < RIGHE_CAUSALE; ++r)
            if (o == dare[r] || o == avere[r]) {
                // The loop finds the row of the cell that has the key, and the comparison with
                // dare[r] tells its side. F6 elsewhere falls through to the base class.
                ripeti_importo_precedente(r, o == dare[r]);
                return true;
            }
    }
    return QWidget::eventFilter(o, e);
}

bool MCXX::carica_causale_automatica() {
    // A disabled box means a scheme is already laid out; loading again would overwrite the
    // description and extra descriptions typed since.
    if (!Combo1->isEnabled()) return false;
    CausaleAutomatica c;
    // On an unknown code the box stays enabled, so another can be typed.
    if (leggi_causale(ctx_, Combo1->currentText().toStdString(), c) != core::STATO_OK) return false;
    if (!c.descrizione.empty()) text4->setText(QString::fromStdString(c.descrizione));
    for (int r = 0; r < RIGHE_CAUSALE; ++r) {
        const RigaCausale& riga = c.righe[r];
        // A row without an account stays hidden, which also keeps it out of the save.
        if (riga.conto.empty()) continue;
        conto[r]->setText(QString::fromStdString(riga.conto));
        // The account is shown but not enabled, unlike the extra description, so it can be read
        // and not changed.
        conto[r]->setVisible(true);
        agg[r]->setText(QString::fromStdString(riga.aggiunta));
        agg[r]->setVisible(true);
        agg[r]->setEnabled(true);
        // The row's sign picks its one amount cell: with SEGNO_DARE, dare[r] shows and avere[r]
        // stays hidden.
        dare[r]->setVisible(riga.segno == SEGNO_DARE);
        avere[r]->setVisible(riga.segno == SEGNO_AVERE);
    }
    Combo1->setEnabled(false);
    return true;
}

void MCXX::ripeti_importo_precedente(int r, bool in_dare) {
    // Row 0 has no row above to copy from. Otherwise the amount crosses columns, so avere[0] feeds
    // dare[1], and a zero never overwrites what the cell holds. The source may be a hidden cell,
    // which is zero after pulisci_modulo and so changes nothing.
    if (r == 0) return;
    core::forms::CampoImporto* sorgente = in_dare ? avere[r - 1] : dare[r - 1];
    core::forms::CampoImporto* cella = in_dare ? dare[r] : avere[r];
    if (!sorgente->valore().zero()) cella->imposta_valore(sorgente->valore());
}

bool MCXX::registra_movimento() {
    // The field being edited is taken as if it were left; a field that refuses its value stops the save.
    if (!core::forms::prendi_campo_in_corso(command1)) return false;
    // Covers a date field that was never entered, giving it the same default as leaving it would.
    // It must come before the date is copied into `g`.
    if (Text1->intatta()) Text1->setText(QString::fromStdString(core::oggi_se_nell_anno_di_lavoro(ctx_)));
    MovimentoGenerico g;
    g.data_registrazione = Text1->testo().toStdString();
    g.numero_documento = text2->text().toStdString();
    g.data_documento = text3->intatta() ? std::string{} : text3->testo().toStdString();
    g.descrizione = text4->text().toStdString();
    for (int r = 0; r < RIGHE_CAUSALE; ++r) {
        // isVisibleTo asks whether the cell would show if the form did, so the answer holds even
        // while the form itself is hidden; isVisible would then be false for every row. Skipped
        // rows keep their defaults in `g`, and the others keep their index: a scheme using rows 0
        // and 2 fills g.righe[0] and g.righe[2].
        if (!conto[r]->isVisibleTo(this)) continue;
        g.righe[r].conto = conto[r]->text().toStdString();
        g.righe[r].aggiunta = agg[r]->text().toStdString();
        // An amount is read only from the side the scheme shows; the other keeps its default.
        if (dare[r]->isVisibleTo(this)) g.righe[r].dare = dare[r]->valore();
        if (avere[r]->isVisibleTo(this)) g.righe[r].avere = avere[r]->valore();
    }
    core::forms::CursoreAttesa attesa;
    RisultatoRegistrazione esito = registra_da_causale(ctx_, g);
    attesa.fine();
    if (esito.esito != EsitoRegistrazione::Registrata) return false;  // the form keeps what was typed
    core::forms::avvisa_registrato(ctx_, esito.registrato);
    // The scheme code stays in the box, so leaving the box again lays the same scheme out for the
    // next posting.
    pulisci_modulo();
    return true;
}

void MCXX::pulisci_modulo() {
    text2->clear();
    text3->setText("__/__/____");
    text4->clear();
    for (int r = 0; r < RIGHE_CAUSALE; ++r) {
        conto[r]->clear();
        conto[r]->setVisible(false);
        // Disabling matters as well as hiding: loading a scheme makes the account visible again
        // but never enables it.
        conto[r]->setEnabled(false);
        agg[r]->clear();
        agg[r]->setVisible(false);
        agg[r]->setEnabled(false);
        dare[r]->azzera();
        dare[r]->setVisible(false);
        avere[r]->azzera();
        avere[r]->setVisible(false);
    }
    // The box has to be enabled before it is given the focus, because a disabled widget cannot
    // take it.
    Combo1->setEnabled(true);
    Combo1->setFocus(Qt::OtherFocusReason);
}

}  // namespace journal::forms
