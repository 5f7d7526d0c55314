/*
 * Moves a posting scheme between the widgets and the journal's storage functions. causale()
 * gathers the rows into a CausaleAutomatica and mostra() writes one back, while the scheme's code
 * stays in Text1 and is passed separately. Loading shows what was read and enables deletion. After
 * a successful save, and after a delete, svuota() blanks the form and returns to the code field,
 * ready for the next scheme.
 */
#include "journal/forms/regxx.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"

namespace journal::forms {

namespace {

// Unchecks both options of a row (exclusive buttons cannot be unchecked one by one).
void nessun_lato(QToolButton* dare, QToolButton* avere) {
    // Exclusivity is lifted just for the uncheck and then put back, so that the next click on one
    // side again releases the other.
    for (QToolButton* b : {dare, avere}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

// Auto-exclusive buttons exclude each other among children of the same parent. The caller passes
// the row's own group box, so a choice in one row leaves the other rows alone.
QToolButton* lato(QWidget* padre, const char* testo, const QString& nome) {
    auto* b = new QToolButton(padre);
    b->setText(testo);
    b->setObjectName(nome);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    // By default a tool button takes focus from Tab but not from a click; with StrongFocus a click
    // also moves the focus out of the field being typed in.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

}  // namespace

regxx::regxx(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("regxx");
    setWindowTitle("Registrazione schema causale automatizzata");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(LUNGHEZZA_CODICE_CAUSALE);
    text2 = new QLineEdit(this);
    text2->setObjectName("text2");
    text2->setMaxLength(LUNGHEZZA_DESCRIZIONE_CAUSALE);

    auto* testata = new QGridLayout;
    testata->addWidget(new QLabel("Causale:", this), 0, 0);
    testata->addWidget(Text1, 0, 1);
    testata->addWidget(new QLabel("Descrizione  movimento:", this), 1, 0);
    testata->addWidget(text2, 1, 1);

    auto* griglia = new QGridLayout;
    griglia->addWidget(new QLabel("Sottoconto", this), 0, 0);
    griglia->addWidget(new QLabel("Descr.aggiuntiva", this), 0, 1);
    for (int r = 0; r < RIGHE_CAUSALE; ++r) {
        conto[r] = new core::forms::CampoConto(ctx_, accounts::forms::campo_movimentabili(), this);
        conto[r]->setObjectName(QString("conto_%1").arg(r));
        conto[r]->setMaxLength(LUNGHEZZA_CONTO);
        conto[r]->imposta_conti_frequenti(core::forms::ContiFrequenti::nessuno);
        // The row index is captured by value, because the check runs long after the loop has
        // ended. Returning false, after the beep, reports the account as not accepted for a
        // scheme.
        core::forms::controlla_all_uscita(conto[r], [this, r] {
            core::forms::pulisci_barra_stato();
            if (conto_di_causale(ctx_, conto[r]->text().toStdString())) return true;
            ctx_.beep();
            return false;
        });
        agg[r] = new QLineEdit(this);
        agg[r]->setObjectName(QString("agg_%1").arg(r));
        agg[r]->setMaxLength(LUNGHEZZA_AGGIUNTA);
        Frame1[r] = new QGroupBox(this);
        Frame1[r]->setObjectName(QString("Frame1_%1").arg(r));
        Option1[r] = lato(Frame1[r], "Dare", QString("Option1_%1").arg(r));
        Option2[r] = lato(Frame1[r], "Avere", QString("Option2_%1").arg(r));
        auto* lati = new QHBoxLayout(Frame1[r]);
        lati->setContentsMargins(2, 0, 2, 0);
        lati->addWidget(Option1[r]);
        lati->addWidget(Option2[r]);
        // Grid row 0 holds the headings, so scheme row 0 sits in grid row 1.
        griglia->addWidget(conto[r], r + 1, 0);
        griglia->addWidget(agg[r], r + 1, 1);
        griglia->addWidget(Frame1[r], r + 1, 2);
    }

    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Elimina", "Command2");
    command3 = core::forms::pulsante(this, "Nuovo &sottoc.", "command3");
    command4 = core::forms::pulsante(this, "&Annulla", "command4");
    connect(command1, &QPushButton::clicked, this, &regxx::registra_causale);
    connect(Command2, &QPushButton::clicked, this, &regxx::elimina_causale);
    // The form is opened by name through the main window; where there is no main window the button
    // does nothing.
    connect(command3, &QPushButton::clicked, this, [] {
        if (auto* p = core::forms::principale()) p->mostra_form("RPC", false);
    });
    core::forms::pulsante_uscita(command4, this);

    // "&Elimina" acts only on the scheme that was loaded.
    core::forms::al_focus(Text1, [this] { Command2->setEnabled(false); });
    // editingFinished comes with Return as well as on leaving the field, so both load the scheme.
    connect(Text1, &QLineEdit::editingFinished, this, &regxx::carica_causale);
    Command2->setEnabled(false);

    // setTabOrder links one pair at a time, so the chain is built front to back: code,
    // description, then account, addition, Dare and Avere of row 0, then the same four of row 1,
    // and so on.
    QWidget::setTabOrder(Text1, text2);
    QWidget* prima = text2;
    for (int r = 0; r < RIGHE_CAUSALE; ++r) {
        for (QWidget* w : std::initializer_list<QWidget*>{conto[r], agg[r], Option1[r], Option2[r]}) {
            QWidget::setTabOrder(prima, w);
            prima = w;
        }
    }

    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(griglia);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, command3, command4}));
    Text1->setFocus(Qt::OtherFocusReason);
}

// The code is not part of the result: callers read it from Text1. A row with neither side checked
// keeps the segno a new RigaCausale starts with.
CausaleAutomatica regxx::causale() const {
    CausaleAutomatica c;
    c.descrizione = text2->text().toStdString();
    for (int r = 0; r < RIGHE_CAUSALE; ++r) {
        c.righe[r].conto = conto[r]->text().toStdString();
        c.righe[r].aggiunta = agg[r]->text().toStdString();
        if (Option1[r]->isChecked()) c.righe[r].segno.assign(SEGNO_DARE);
        else if (Option2[r]->isChecked()) c.righe[r].segno.assign(SEGNO_AVERE);
    }
    return c;
}

// Overwrites the description and the rows but leaves Text1 alone, so the code just typed stays.
// svuota relies on this full overwrite when it passes a default scheme to blank the form.
void regxx::mostra(const CausaleAutomatica& c) {
    text2->setText(QString::fromStdString(c.descrizione));
    for (int r = 0; r < RIGHE_CAUSALE; ++r) {
        const RigaCausale& riga = c.righe[r];
        conto[r]->setText(QString::fromStdString(riga.conto));
        agg[r]->setText(QString::fromStdString(riga.aggiunta));
        // Both sides are released first; otherwise a row without an account would keep the side of
        // the scheme shown before.
        nessun_lato(Option1[r], Option2[r]);
        // A row without an account has no side; a stored row without side shows "Avere", as it always did.
        if (riga.conto.empty()) continue;
        (riga.segno == SEGNO_DARE ? Option1[r] : Option2[r])->setChecked(true);
    }
}

// Focus goes back last: entering Text1 runs the focus handler set in the constructor, which
// disables Command2 until a scheme is loaded again.
void regxx::svuota() {
    Text1->clear();
    mostra(CausaleAutomatica{});
    Text1->setFocus(Qt::OtherFocusReason);
}

// The read fills a local scheme, shown only on STATO_OK, so a failed read cannot leave half a
// scheme on screen.
bool regxx::carica_causale() {
    CausaleAutomatica c;
    if (leggi_causale(ctx_, Text1->text().toStdString(), c) != core::STATO_OK) return false;
    mostra(c);
    Command2->setEnabled(true);
    return true;
}

bool regxx::registra_causale() {
    ErroreCausale errore;
    // The journal:: qualifier is needed: inside the class the plain name finds this method and
    // hides the function that stores.
    switch (journal::registra_causale(ctx_, Text1->text().toStdString(), causale(), &errore)) {
        case EsitoCausale::Registrata: svuota(); return true;
        case EsitoCausale::Rifiutata:
            // The string_view makes this a comparison of the text, not of two pointers.
            if (errore.messaggio == std::string_view(MSG_CAUSALE_MANCANTE)) Text1->setFocus(Qt::OtherFocusReason);
            // riga counts from zero and is negative when the refusal concerns no row: 2 puts the
            // cursor in the third account field.
            if (errore.riga >= 0) conto[errore.riga]->setFocus(Qt::OtherFocusReason);
            return false;
        case EsitoCausale::Fallita: return false;  // reported; the form keeps what was typed
    }
    return false;
}

void regxx::elimina_causale() {
    // The code must be read before svuota, which clears Text1.
    journal::elimina_causale(ctx_, Text1->text().toStdString());
    svuota();
}

}  // namespace journal::forms
