#include "core/forms/campi_conto.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

namespace core::forms {

namespace {

ServiziCampi& servizi() {
    static ServiziCampi s;
    return s;
}

constexpr char32_t TASTO_BACKSPACE = 8;
constexpr char32_t TASTO_INVIO = 13;

// The character code the completion sees for a key, or 0 for a key it leaves to the field (arrows, Delete, Esc,
// shortcuts, keys that type nothing).
char32_t codice_tasto(const QKeyEvent* k) {
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    switch (k->key()) {
        case Qt::Key_Backspace: return TASTO_BACKSPACE;
        case Qt::Key_Return:
        case Qt::Key_Enter: return TASTO_INVIO;
        case Qt::Key_Delete:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 0;
        default: break;
    }
    const QString t = k->text();
    if (t.isEmpty() || !t.at(0).isPrint()) return 0;
    return t.toUcs4().value(0);
}

// Characters to UTF-16 units of `testo`.
int unita(const QString& testo, int caratteri) {
    int i = 0;
    for (int n = 0; i < testo.size() && n < caratteri; ++n) i += testo.at(i).isHighSurrogate() ? 2 : 1;
    return i;
}

int caratteri(const QString& testo) { return static_cast<int>(testo.toUcs4().size()); }

}  // namespace

void installa_servizi_campi(ServiziCampi s) { servizi() = std::move(s); }
const ServiziCampi& servizi_campi() { return servizi(); }

// ---- CampoTesto

CampoTesto::CampoTesto(Contesto& ctx, QWidget* parent) : QLineEdit(parent), ctx_(ctx) {}

void CampoTesto::focusInEvent(QFocusEvent* e) {
    const bool ingresso = ingresso_.entra(this, e);
    QLineEdit::focusInEvent(e);
    if (!ingresso) return;
    if (seleziona_) selectAll();
    if (all_ingresso_) all_ingresso_();
}

void CampoTesto::focusOutEvent(QFocusEvent* e) {
    ingresso_.esce(e);
    QLineEdit::focusOutEvent(e);
}

void CampoTesto::keyPressEvent(QKeyEvent* e) {
    if (prima_cifra_ && rifiuta_non_cifra(ctx_, e, prima_cifra_)) return;
    if (descrizione_ && servizi().completa_descrizione) {
        const auto& f = servizi().completa_descrizione;
        if (completa(e, [this, &f](const std::string& t, int c, char32_t k) { return f(ctx_, t, c, k); })) return;
    }
    QLineEdit::keyPressEvent(e);
}

bool CampoTesto::completa(QKeyEvent* e, const Completa& f) {
    // The parameter is read at every key: a change in the parameters applies at once.
    if (ctx_.rec_param_lettura.completamento_automatico != 1 || isReadOnly()) return false;
    const char32_t tasto = codice_tasto(e);
    if (!tasto) return false;
    const QString attuale = text();
    const int inizio = hasSelectedText() ? selectionStart() : cursorPosition();
    const int cursore = caratteri(attuale.left(inizio));
    EsitoCompletamento c = f(attuale.toStdString(), cursore, tasto);
    if (!c.consumato) return false;
    QString nuovo = QString::fromStdString(c.testo);
    if (nuovo.size() > maxLength() && c.selezione > 0) {
        // A proposal longer than the field is not made: the typed text alone, when it fits.
        nuovo = nuovo.left(unita(nuovo, c.cursore));
        c.selezione = 0;
    }
    if (nuovo.size() > maxLength()) return true;  // the field's limit holds: the key is refused
    setText(nuovo);
    const int da = unita(nuovo, c.cursore);
    if (c.selezione > 0) {
        setSelection(da, unita(nuovo, c.cursore + c.selezione) - da);
    } else {
        setCursorPosition(da);
    }
    return true;
}

bool CampoTesto::imposta_se_entra(const std::string& testo) {
    const QString t = QString::fromStdString(testo);
    if (t.size() > maxLength()) {
        ctx_.beep();
        return false;
    }
    setText(t);
    return true;
}

// ---- CampoConto

CampoConto::CampoConto(Contesto& ctx, FonteCampoConto fonte, QWidget* parent)
    : CampoTesto(ctx, parent), fonte_(std::move(fonte)) {
    aiuto_ricerca_su(this);
}

void CampoConto::keyPressEvent(QKeyEvent* e) {
    if (apri_ricerca_conto(e->key())) return;
    const auto& f = servizi().completa_nome_conto;
    if (f && completa(e, [this, &f](const std::string& t, int c, char32_t k) { return f(ctx_, fonte_, t, c, k); }))
        return;
    CampoTesto::keyPressEvent(e);
}

bool CampoConto::apri_ricerca_conto(int tasto) {
    const ServiziCampi& s = servizi();
    QPointer<CampoConto> campo(this);
    // The search left without a choice (Esc, the close box) gives back nothing: the name typed stays.
    QString digitato;
    if (tasto == Qt::Key_F5) {
        if (!s.apri_ricerca) return true;
        digitato = text();
        ctx_.chiave_ricerca = digitato.toStdString();
        clear();
        s.apri_ricerca(ctx_, fonte_.ricerca, window());
    } else if (tasto == Qt::Key_F9) {
        if (f9_ == ContiFrequenti::nessuno || !s.apri_conti_frequenti) return true;
        if (f9_ == ContiFrequenti::svuota_e_apri) clear();
        s.apri_conti_frequenti(ctx_, window());
    } else {
        return false;
    }
    if (!campo) return true;  // the form went away meanwhile
    if (tasto == Qt::Key_F5 && ctx_.risultato_ricerca.empty()) {
        setText(digitato);
        return true;
    }
    imposta_se_entra(ctx_.risultato_ricerca);
    if (dopo_ricerca_) dopo_ricerca_();
    return true;
}

}  // namespace core::forms
