/*
 * Edits one customer or supplier card as a set of tabs and converts it to and from a SchedaParte.
 * mostra writes a record into the widgets and leggi reads one back, while svuota gives the blank
 * state that both a new card and mostra start from. Saving is left to the owner of the widget, as
 * command1 is not connected here. Small event filters and leave checks on single fields handle
 * typing rules and the move of the focus towards the save button.
 */
#include "accounts/forms/scheda_anagrafica.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "core/messaggi.h"
#include "core/testo.h"

namespace accounts::forms {

namespace {

// The length limit applies to typed and pasted text alike; each field made here also gets the
// keypad comma handling.
QLineEdit* campo(QWidget* padre, const char* nome, int larghezza) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(nome);
    t->setMaxLength(larghezza);
    core::forms::virgola_dal_tastierino(t);
    return t;
}

// Digits only: any other character is dropped with a beep; editing keys pass.
class SoloCifre : public QObject {
public:
    SoloCifre(core::Contesto& ctx, QObject* padre) : QObject(padre), ctx_(ctx) {}

protected:
    // Returning true swallows the key. A "7" passes and an "a" is dropped with a beep. Backspace
    // or Tab passes because its text is a control character, and an arrow key because it has no
    // text at all.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.isEmpty() || !t.at(0).isPrint() || (t.at(0) >= '0' && t.at(0) <= '9')) return false;
        ctx_.beep();
        return true;
    }

private:
    core::Contesto& ctx_;
};

// The user leaving the opening balance (Tab, a click, a letter) moves on to "&Registra"; Shift+Tab goes back to
// the field before, where a space is text, not a save. The form moving the focus itself does not: a save puts it
// on the first field for the next card, a refusal on the field refused.
class PoiRegistra : public QObject {
public:
    // The filter is a child of the field it watches, so it is destroyed along with it.
    PoiRegistra(QWidget* campo, QWidget* registra) : QObject(campo), campo_(campo), registra_(registra) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::FocusOut) return false;
        auto r = static_cast<QFocusEvent*>(e)->reason();
        // Switching windows or opening a popup is no real leave: the user expects to come back to
        // the field, and moving on would strand the focus on the button.
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::OtherFocusReason ||
            r == Qt::BacktabFocusReason || core::forms::presa_in_corso())
            return false;
        // Only where the leave took the focus: a save that ran meanwhile has put it where the next entry starts.
        QPointer<QWidget> verso(QApplication::focusWidget());
        // The focus is still changing while FocusOut is delivered, so the move waits for the next
        // turn of the event loop. With registra_ as the context object, the call is dropped if the
        // button is gone by then, and the QPointer turns null if the widget that took the focus is
        // deleted.
        QTimer::singleShot(0, registra_, [c = campo_, b = registra_, verso] {
            if (!c->hasFocus() && QApplication::focusWidget() == verso) b->setFocus(Qt::OtherFocusReason);
        });
        // The event is only observed; the field must still receive it to finish its own focus
        // handling.
        return false;
    }

private:
    QWidget* campo_;
    QWidget* registra_;
};

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QLineEdit* t) { return t->text().toStdString(); }

}  // namespace

// ---- NoteRicche

NoteRicche::NoteRicche(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(true); }

// Stored notes may be HTML or plain text. Plain text goes through setPlainText so that its line
// breaks survive, which setHtml would fold into spaces.
void NoteRicche::mostra(const std::string& note) {
    if (!note_leggibili(note)) {
        clear();
        return;
    }
    QString t = QString::fromStdString(note);
    if (Qt::mightBeRichText(t)) {
        setHtml(t);
    } else {
        setPlainText(t);
    }
}

// toHtml returns a full HTML skeleton even for an empty document, so the plain text is tested
// first and empty notes come back as "".
std::string NoteRicche::html() const { return toPlainText().isEmpty() ? std::string{} : toHtml().toStdString(); }

QVariant NoteRicche::loadResource(int, const QUrl&) { return {}; }

// ---- SchedaAnagrafica

SchedaAnagrafica::SchedaAnagrafica(core::Contesto& ctx, TipoParte tipo, QWidget* parent)
    : QWidget(parent), ctx_(ctx), tipo_(tipo) {
    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName("TabPro1");
    auto* anagrafica = new QWidget;
    Text1 = campo(anagrafica, "Text1", LUNGHEZZA_DESCRIZIONE);
    text2 = campo(anagrafica, "text2", 30);
    text3 = campo(anagrafica, "text3", 30);
    text4 = campo(anagrafica, "text4", 5);
    text5 = campo(anagrafica, "text5", 25);
    text6 = campo(anagrafica, "text6", 2);
    text7 = campo(anagrafica, "text7", 11);
    Text9 = campo(anagrafica, "Text9", 16);
    text13 = campo(anagrafica, "text13", 24);
    text14 = campo(anagrafica, "text14", 24);
    text20 = campo(anagrafica, "text20", 24);
    text30 = campo(anagrafica, "text30", 40);
    saldoiniz = new core::forms::CampoImporto(ctx_, 8, 2, true, anagrafica);
    saldoiniz->setObjectName("saldoiniz");
    List1 = new QListWidget(anagrafica);
    List1->setObjectName("List1");
    auto* fa = new QFormLayout(anagrafica);
    fa->addRow("Ragione sociale", Text1);
    fa->addRow("", text2);
    fa->addRow("Indirizzo", text3);
    fa->addRow("CAP", text4);
    fa->addRow("Città", text5);
    fa->addRow("Prov.", text6);
    fa->addRow("Partita iva", text7);
    fa->addRow("Codice fiscale", Text9);
    fa->addRow("Tel.", text13);
    fa->addRow("Fax", text14);
    fa->addRow("Cellulare", text20);
    fa->addRow("e-mail", text30);
    fa->addRow("Saldo iniziale", saldoiniz);
    // The & gives the row an Alt+D shortcut that moves the focus to List1, since addRow makes the
    // widget the label's buddy.
    fa->addRow("Condizioni &di pagamento", List1);
    TabPro1->addTab(anagrafica, "Anagrafica");

    auto* note = new QWidget;
    RichTextBox1 = new NoteRicche(note);
    RichTextBox1->setObjectName("RichTextBox1");
    XPButton201 = core::forms::pulsante(note, "Sinistra", "XPButton201");
    XPButton202 = core::forms::pulsante(note, "Centro", "XPButton202");
    XPButton204 = core::forms::pulsante(note, "Destra", "XPButton204");
    XPButton203 = core::forms::pulsante(note, "Font", "XPButton203");
    XPButton201->setToolTip("Allinea a sinistra");
    XPButton202->setToolTip("Centra");
    XPButton204->setToolTip("Allinea a destra");
    XPButton203->setToolTip("Font e colore");
    auto* barra = new QHBoxLayout;
    for (auto* b : {XPButton201, XPButton202, XPButton204, XPButton203}) {
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    barra->addStretch();
    auto* fn = new QVBoxLayout(note);
    fn->addLayout(barra);
    fn->addWidget(RichTextBox1);
    TabPro1->addTab(note, "Note");

    // leggi, mostra and svuota test text201 alone to learn whether the supplier tab exists, so the
    // three pointers must be all null or all set.
    text201 = nullptr;
    text202 = text203 = nullptr;
    if (tipo_ == TipoParte::Fornitore) {
        auto* nascita = new QWidget;
        text201 = new core::forms::CampoData(ctx_, core::forms::ControlloData::ampia, nascita);
        text201->setObjectName("text201");
        text201->imposta_facoltativa(true);
        text202 = campo(nascita, "text202", 25);
        text203 = campo(nascita, "text203", 2);
        auto* fb = new QFormLayout(nascita);
        fb->addRow("Data di nascita", text201);
        fb->addRow("Comune di nascita", text202);
        fb->addRow("Prov.", text203);
        TabPro1->addTab(nascita, "Dati per rit. d'acconto");
    }

    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    for (auto* b : {command1, Command2}) b->setAutoDefault(false);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(TabPro1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    // Each field gets its own filter as a child, so none outlives the field it serves.
    for (auto* t : {text4, text7}) t->installEventFilter(new SoloCifre(ctx_, t));
    // The text is put in upper case on leaving the field, so "rm" becomes "RM". Returning true
    // means the leave is never refused.
    for (auto* t : {text6, Text9})
        core::forms::controlla_all_uscita(t, [t] {
            t->setText(t->text().toUpper());
            return true;
        });
    // The outcome of the check is not used: the callback returns true either way, so a doubtful
    // number does not hold the user in the field.
    core::forms::controlla_all_uscita(text7, [this] {
        core::controlla_partita_iva(ctx_, s(text7));
        return true;
    });
    saldoiniz->installEventFilter(new PoiRegistra(saldoiniz, command1));
    // A double click reads the terms again, which also drops the current selection.
    connect(List1, &QListWidget::itemDoubleClicked, this, &SchedaAnagrafica::riempi_condizioni);
    connect(XPButton201, &QPushButton::clicked, this, [this] { RichTextBox1->setAlignment(Qt::AlignLeft); });
    connect(XPButton202, &QPushButton::clicked, this, [this] { RichTextBox1->setAlignment(Qt::AlignHCenter); });
    connect(XPButton204, &QPushButton::clicked, this, [this] { RichTextBox1->setAlignment(Qt::AlignRight); });
    connect(XPButton203, &QPushButton::clicked, this, &SchedaAnagrafica::font_e_colore);
    core::forms::pulsante_uscita(Command2, this);

    // The list has to be filled before a card can be shown, because mostra only looks for the
    // terms among the lines already present. svuota then leaves the same blank state that a later
    // call to it gives.
    riempi_condizioni();
    svuota();
}

// An empty question means there is nothing to ask and the save may go on. Otherwise only a yes
// returns true, and any other answer sends the user back to the list.
bool SchedaAnagrafica::conferma_senza_condizioni() {
    const std::string domanda = domanda_senza_condizioni(tipo_, leggi());
    if (domanda.empty() || ctx_.messaggio(domanda, core::MSG_DOMANDA, "ATTENZIONE") == core::RISPOSTA_SI) return true;
    // The first tab must be in front before the focus moves, as a widget on a hidden page cannot
    // take it.
    TabPro1->setCurrentIndex(0);
    // This reason is among those PoiRegistra ignores, so the move is not mistaken for the user
    // leaving the balance.
    List1->setFocus(Qt::OtherFocusReason);
    return false;
}

void SchedaAnagrafica::riempi_condizioni() {
    List1->clear();
    for (const auto& c : condizioni_pagamento(ctx_)) List1->addItem(q(c));
    // leggi needs a line that is both current and selected, so both states are cleared and a
    // refill never leaves terms chosen by accident.
    List1->setCurrentRow(-1);
    List1->clearSelection();
}

// Copies the fields as they stand, without checking them. The record of a customer keeps its birth
// fields at their defaults, since those widgets do not exist.
SchedaParte SchedaAnagrafica::leggi() const {
    SchedaParte r;
    r.descrizione = s(Text1);
    r.ragione_sociale_2 = s(text2);
    r.indirizzo = s(text3);
    r.cap = s(text4);
    r.citta = s(text5);
    r.provincia = s(text6);
    r.partita_iva = s(text7);
    r.codice_fiscale = s(Text9);
    r.telefono = s(text13);
    r.fax = s(text14);
    r.cellulare = s(text20);
    r.email = s(text30);
    r.saldo_iniziale = saldoiniz->valore();
    QListWidgetItem* c = List1->currentItem();
    // A current line that is not selected does not count, so the terms stay empty and
    // conferma_senza_condizioni sees them as missing.
    if (c && c->isSelected()) r.condizione_pagamento = c->text().toStdString();
    r.note = RichTextBox1->html();
    if (text201) {
        std::string data = text201->testo().toStdString();
        // A date field with nothing entered can still hold text, so what data_nascita_vuota takes
        // for blank is stored as "".
        r.data_nascita = data_nascita_vuota(data) ? std::string{} : data;
        r.comune_nascita = s(text202);
        r.provincia_nascita = s(text203);
    }
    return r;
}

// Starts from svuota because some parts are written only on a condition: without it, terms missing
// from the list or a blank birth date would leave the previous card's values showing.
void SchedaAnagrafica::mostra(const SchedaParte& v) {
    svuota();
    Text1->setText(q(v.descrizione));
    text2->setText(q(v.ragione_sociale_2));
    text3->setText(q(v.indirizzo));
    text4->setText(q(v.cap));
    text5->setText(q(v.citta));
    text6->setText(q(v.provincia));
    text7->setText(q(v.partita_iva));
    Text9->setText(q(v.codice_fiscale));
    text13->setText(q(v.telefono));
    text14->setText(q(v.fax));
    text20->setText(q(v.cellulare));
    text30->setText(q(v.email));
    saldoiniz->imposta_valore(v.saldo_iniziale);
    // Terms no longer in the list leave none selected.
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->text().toStdString() == v.condizione_pagamento) List1->setCurrentRow(i);
    RichTextBox1->mostra(v.note);
    if (text201) {
        // A blank date is not written; the field then keeps the cleared state svuota gave it.
        if (!data_nascita_vuota(v.data_nascita)) text201->setText(q(v.data_nascita));
        text202->setText(q(v.comune_nascita));
        text203->setText(q(v.provincia_nascita));
    }
}

void SchedaAnagrafica::svuota() {
    for (auto* t : {Text1, text2, text3, text4, text5, text6, text7, Text9, text13, text14, text20, text30}) t->clear();
    saldoiniz->azzera();
    List1->setCurrentRow(-1);
    List1->clearSelection();
    RichTextBox1->clear();
    if (text201) {
        text201->clear();
        text202->clear();
        text203->clear();
    }
    // Puts the next entry back on the page with the main fields, whichever tab was open.
    TabPro1->setCurrentIndex(0);
}

// Cancelling the font dialog ends the whole step, so the colour is not asked. Cancelling only the
// colour dialog still applies the chosen font.
void SchedaAnagrafica::font_e_colore() {
    QTextCursor c = RichTextBox1->textCursor();
    QTextCharFormat attuale = c.charFormat();
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, attuale.font(), this, "Font e colore", QFontDialog::DontUseNativeDialog);
    if (!ok) return;
    // Starts empty so that only the font and perhaps the colour are set; the merge below then
    // leaves the other properties of the text alone.
    QTextCharFormat nuovo;
    nuovo.setFont(f);
    QColor colore = QColorDialog::getColor(attuale.foreground().color(), this, "Font e colore",
                                           QColorDialog::DontUseNativeDialog);
    // A cancelled colour dialog returns an invalid colour, and skipping it keeps the existing
    // colours of the selection.
    if (colore.isValid()) nuovo.setForeground(colore);
    // With a selection the format is applied to it; without one it affects the text typed next.
    RichTextBox1->mergeCurrentCharFormat(nuovo);
}

}  // namespace accounts::forms
