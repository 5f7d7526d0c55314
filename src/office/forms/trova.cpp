/*
 * Finds and replaces text in a QTextEdit while leaving alone the ranges that the in_campo callback
 * claims. Both searches step through QTextDocument::find and skip a match inside such a range by
 * searching on from its end. The single replace works on the editor's selection, which a
 * successful search has set, so finding comes before replacing; the full replace uses cursors of
 * its own and starts at the top of the document. modo() switches the one dialog between plain
 * search and replacing.
 */
#include "office/forms/trova.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "core/forms/chiusura.h"

namespace office::forms {

// The editor is held by reference and must outlive the dialog. in_campo receives the start and end
// positions of a match.
TrovaSostituisci::TrovaSostituisci(core::Contesto& ctx, QTextEdit& testo, std::function<bool(int, int)> in_campo,
                                   QWidget* parent)
    : QDialog(parent), ctx_(ctx), testo_(testo), in_campo_(std::move(in_campo)) {
    setObjectName("TrovaSostituisci");
    auto* g = new QGridLayout(this);
    txtTrova = new QLineEdit(this);
    txtTrova->setObjectName("txtTrova");
    txtSostituisci = new QLineEdit(this);
    txtSostituisci->setObjectName("txtSostituisci");
    etichetta_sostituisci_ = new QLabel("Sostituisci con:", this);
    chkMaiuscole = new QCheckBox("Maiuscole/minuscole", this);
    chkParole = new QCheckBox("Solo parole intere", this);
    btnTrova = new QPushButton("Trova successivo", this);
    btnSostituisci = new QPushButton("Sostituisci", this);
    btnTutti = new QPushButton("Sostituisci tutto", this);
    btnChiudi = new QPushButton("Chiudi", this);
    g->addWidget(new QLabel("Trova:", this), 0, 0);
    g->addWidget(txtTrova, 0, 1);
    g->addWidget(btnTrova, 0, 2);
    g->addWidget(etichetta_sostituisci_, 1, 0);
    g->addWidget(txtSostituisci, 1, 1);
    g->addWidget(btnSostituisci, 1, 2);
    g->addWidget(chkMaiuscole, 2, 0, 1, 2);
    g->addWidget(btnTutti, 2, 2);
    g->addWidget(chkParole, 3, 0, 1, 2);
    g->addWidget(btnChiudi, 3, 2);
    btnTrova->setDefault(true);
    connect(btnTrova, &QPushButton::clicked, this, [this] { trova_successivo(); });
    connect(btnSostituisci, &QPushButton::clicked, this, [this] { sostituisci(); });
    connect(btnTutti, &QPushButton::clicked, this, [this] { sostituisci_tutto(); });
    core::forms::pulsante_uscita(btnChiudi, this);
    modo(false);
}

void TrovaSostituisci::modo(bool sost) {
    setWindowTitle(sost ? "Sostituisci" : "Trova");
    for (QWidget* w : {static_cast<QWidget*>(etichetta_sostituisci_), static_cast<QWidget*>(txtSostituisci),
                       static_cast<QWidget*>(btnSostituisci), static_cast<QWidget*>(btnTutti)})
        w->setVisible(sost);
}

namespace {
QTextDocument::FindFlags opzioni(const QCheckBox* maiuscole, const QCheckBox* parole) {
    QTextDocument::FindFlags f;
    if (maiuscole->isChecked()) f |= QTextDocument::FindCaseSensitively;
    if (parole->isChecked()) f |= QTextDocument::FindWholeWords;
    return f;
}
}  // namespace

// Selects the first match after posizione that lies outside a field. A cursor with a selection
// makes find() go on from the selection's end, so a skipped match is not met again.
bool TrovaSostituisci::trova_da(int posizione, bool ricomincia) {
    const QString cerca = txtTrova->text();
    if (cerca.isEmpty()) return false;
    QTextDocument* doc = testo_.document();
    QTextCursor c(doc);
    c.setPosition(posizione);
    for (;;) {
        c = doc->find(cerca, c, opzioni(chkMaiuscole, chkParole));
        if (c.isNull()) break;
        if (!in_campo_(c.selectionStart(), c.selectionEnd())) {
            testo_.setTextCursor(c);
            return true;
        }
    }
    // Wraps round once: the second pass gets false and so cannot recurse again. From position 0
    // the whole text has already been searched.
    if (ricomincia && posizione > 0) return trova_da(0, false);
    ctx_.beep();
    return false;
}

// Starting at the end of the selection keeps the current match from being found again.
bool TrovaSostituisci::trova_successivo() { return trova_da(testo_.textCursor().selectionEnd(), true); }

// Guards the replace: a selection the user made of some other text, or inside a field, is not
// overwritten.
bool TrovaSostituisci::selezione_trovata() const {
    QTextCursor c = testo_.textCursor();
    if (!c.hasSelection() || in_campo_(c.selectionStart(), c.selectionEnd())) return false;
    return QString::compare(c.selectedText(), txtTrova->text(),
                            chkMaiuscole->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// What replaces, cleaned as typed or pasted text is: a plain string holds no picture, so its U+FFFC stands for
// nothing, and U+FEFF is read as a byte-order mark and dropped by the files.
QString TrovaSostituisci::testo_sostitutivo() const {
    return txtSostituisci->text().remove(QChar(0xFEFF)).remove(QChar::ObjectReplacementCharacter);
}

// With no match selected, the first click only finds one and the next replaces it. The cursor then
// stands after the new text, so the search does not look into it.
bool TrovaSostituisci::sostituisci() {
    if (selezione_trovata()) {
        QTextCursor c = testo_.textCursor();
        c.insertText(testo_sostitutivo());
        testo_.setTextCursor(c);
    }
    return trova_successivo();
}

int TrovaSostituisci::sostituisci_tutto() {
    const QString cerca = txtTrova->text();
    if (cerca.isEmpty()) return 0;
    const QString con = testo_sostitutivo();
    QTextDocument* doc = testo_.document();
    QTextCursor c(doc);
    QTextCursor modifica(doc);
    // A second cursor holds the block open, because c is reassigned on each search.
    modifica.beginEditBlock();  // one undo step
    int n = 0;
    for (;;) {
        c = doc->find(cerca, c, opzioni(chkMaiuscole, chkParole));
        if (c.isNull()) break;
        if (in_campo_(c.selectionStart(), c.selectionEnd())) continue;
        // Leaves c behind the inserted text, so the loop ends even when the replacement contains
        // the search text: replacing "a" with "aa" turns "aa" into "aaaa" and counts 2.
        c.insertText(con);
        ++n;
    }
    modifica.endEditBlock();
    if (n == 0) ctx_.beep();
    return n;
}

}  // namespace office::forms
