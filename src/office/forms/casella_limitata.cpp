#include "office/forms/casella_limitata.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocumentFragment>
#include <algorithm>

namespace office::forms {

namespace {

// What a key types into a text box: nothing for the keys that edit or move (Backspace, Delete, arrows) and for
// the shortcuts; Enter types one paragraph break.
QString testo_del_tasto(const QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return QStringLiteral("\n");
    const QString t = e->text();
    if (t.isEmpty()) return {};
    const QChar c = t.front();
    if (c.category() == QChar::Other_Format) return t;
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)) return {};
    if (c.isPrint() || c == u'\t' || c.isSurrogate() || c.category() == QChar::Other_PrivateUse) return t;
    return {};
}

// The text a paste or a drop brings, read from the data as the text box itself reads it.
QString testo_dei_dati(const QMimeData* m, bool ricco) {
    const QStringList formati = m->formats();
    if (!formati.isEmpty() && formati.front() == QLatin1String("text/markdown"))
        return QTextDocumentFragment::fromMarkdown(QString::fromUtf8(m->data("text/markdown"))).toPlainText();
    if (ricco && m->hasFormat("application/x-qrichtext"))
        return QTextDocumentFragment::fromHtml(QString::fromUtf8(m->data("application/x-qrichtext"))).toPlainText();
    if (ricco && m->hasHtml()) return QTextDocumentFragment::fromHtml(m->html()).toPlainText();
    return QTextDocumentFragment::fromPlainText(m->text()).toPlainText();
}

}  // namespace

CasellaLimitata::CasellaLimitata(core::Contesto& ctx, int massimo, QWidget* parent)
    : QTextEdit(parent), ctx_(ctx), massimo_(massimo) {
    if (massimo_ > 0) connect(this, &QTextEdit::textChanged, this, &CasellaLimitata::controlla_modifica);
}

bool CasellaLimitata::accoglie(const QString& testo) {
    if (massimo_ <= 0) return true;
    const auto selezione = textCursor().selectedText().size();
    // A change that does not lengthen the text always passes, also on a page stored longer than the limit.
    if (testo.size() <= selezione || toPlainText().size() - selezione + testo.size() <= massimo_) return true;
    ctx_.beep();
    return false;
}

void CasellaLimitata::mostra(const QString& html) {
    mostrando_ = true;
    if (html.isEmpty())
        clear();
    else
        setHtml(html);
    mostrando_ = false;
    if (massimo_ > 0) {
        accettato_ = toHtml();
        lunghezza_accettata_ = static_cast<int>(toPlainText().size());
    }
}

void CasellaLimitata::keyPressEvent(QKeyEvent* e) {
    if (!isReadOnly() && !accoglie(testo_del_tasto(e))) {
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void CasellaLimitata::inputMethodEvent(QInputMethodEvent* e) {
    if (!isReadOnly() && !accoglie(e->commitString())) {
        e->accept();
        return;
    }
    QTextEdit::inputMethodEvent(e);
}

void CasellaLimitata::insertFromMimeData(const QMimeData* m) {
    if (massimo_ > 0 && !accoglie(testo_dei_dati(m, acceptRichText()))) return;
    QTextEdit::insertFromMimeData(m);
}

void CasellaLimitata::controlla_modifica() {
    if (mostrando_) return;
    const int lunghezza = static_cast<int>(toPlainText().size());
    if (lunghezza <= massimo_ || lunghezza <= lunghezza_accettata_) {
        accettato_ = toHtml();
        lunghezza_accettata_ = lunghezza;
        return;
    }
    // Inserted past the limit by a way that asks no one first: the text goes back as it was, the caret where the
    // insertion began.
    ctx_.beep();
    const int inizio = std::max(0, textCursor().position() - (lunghezza - lunghezza_accettata_));
    const int scorrimento = verticalScrollBar()->value();
    {
        const QSignalBlocker blocco(this);
        mostrando_ = true;
        setHtml(accettato_);
        mostrando_ = false;
    }
    QTextCursor c = textCursor();
    c.setPosition(std::min(inizio, static_cast<int>(document()->characterCount()) - 1));
    setTextCursor(c);
    verticalScrollBar()->setValue(scorrimento);
}

}  // namespace office::forms
