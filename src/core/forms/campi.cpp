#include "core/forms/campi.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>
#include <QVariant>
#include <vector>

#include "core/controlli.h"
#include "core/data_battuta.h"
#include "core/forms/chiusura.h"
#include "core/forms/presa_cella.h"

namespace core::forms {

namespace {

bool controllo_in_corso = false;
// The field that a refused check is giving the focus back to.
const QWidget* in_rientro = nullptr;
// The field whose last check on leaving refused it.
QPointer<const QWidget> rifiutato;
// While a field is taken before a press: whether its checks accepted it, and the work its leave left for later.
bool presa_attiva = false;
bool presa_accettata = true;
struct Rinviato {
    QPointer<QObject> contesto;
    std::function<void()> f;
};
std::vector<Rinviato> rinviati;
// The field last taken, until it is given back its editing: taken already, it is not taken again.
QPointer<QWidget> preso;
QVariant testo_preso;

constexpr const char* MASCHERA_DATA = "00/00/0000;_";

bool uscita_verso_altro_campo(Qt::FocusReason r) {
    switch (r) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            return true;
        default:
            return false;
    }
}

class FiltroVirgola : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        return e->type() == QEvent::KeyPress && virgola_dal_tastierino(o, static_cast<QKeyEvent*>(e));
    }
};

// Sees the keys of every widget of one form before the widget does.
class TastiModulo : public QObject {
public:
    TastiModulo(QWidget* modulo, std::function<void()> f6) : QObject(modulo), modulo_(modulo), f6_(std::move(f6)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w != modulo_ && !modulo_->isAncestorOf(w)) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (f6_ && k->key() == Qt::Key_F6) {
            f6_();
            return true;
        }
        return virgola_dal_tastierino(o, k);
    }

private:
    QWidget* modulo_;
    std::function<void()> f6_;
};

class FiltroUscita : public QObject {
public:
    FiltroUscita(QObject* parent, std::function<bool()> controllo) : QObject(parent), controllo_(std::move(controllo)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && o->isWidgetType())
            return !controllo_all_uscita(static_cast<QWidget*>(o), static_cast<QFocusEvent*>(e), controllo_);
        return false;
    }

private:
    std::function<bool()> controllo_;
};

class FiltroIngresso : public QObject {
public:
    FiltroIngresso(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) f_();
        return false;
    }

private:
    std::function<void()> f_;
};

class FiltroAiutoRicerca : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) mostra_aiuto_ricerca();
        if (e->type() == QEvent::FocusOut) pulisci_barra_stato();
        return false;
    }
};

// Accepts what can be typed (sign, digits, one comma, within the limits) and the formatted text the field shows.
class ValidatoreImporto : public QValidator {
public:
    ValidatoreImporto(QObject* parent, int cifre_intere, int decimali, bool negativi) : QValidator(parent) {
        QString segno = negativi ? "-?" : "";
        QString frazione = decimali > 0 ? QString("(,\\d{0,%1})?").arg(decimali) : "";
        in_modifica_.setPattern(QString("^%1\\d{0,%2}%3$").arg(segno).arg(cifre_intere).arg(frazione));
        QString frazione_fissa = decimali > 0 ? QString(",\\d{%1}").arg(decimali) : "";
        formattato_.setPattern(QString("^%1\\d{1,3}(\\.\\d{3})*%2$").arg(segno, frazione_fissa));
        cifre_intere_ = cifre_intere;
    }

    State validate(QString& testo, int&) const override {
        if (in_modifica_.match(testo).hasMatch()) return Acceptable;
        if (formattato_.match(testo).hasMatch()) {
            int cifre = 0;
            for (QChar c : testo.section(',', 0, 0))
                if (c.isDigit()) ++cifre;
            if (cifre <= cifre_intere_) return Acceptable;
        }
        return Invalid;
    }

private:
    QRegularExpression in_modifica_;
    QRegularExpression formattato_;
    int cifre_intere_;
};

}  // namespace

bool controllo_all_uscita(QWidget* campo, QFocusEvent* e, const std::function<bool()>& controllo) {
    if (controllo_in_corso) return true;
    // A field taken before a press is checked wherever the focus is: it never moved.
    const bool presa = presa_attiva && e->reason() == MOTIVO_PRESA;
    if (!presa) {
        if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return true;
        if (!campo->isVisible()) return true;
        if (esce_dal_form(campo, QApplication::focusWidget(), e->reason())) return true;
    }
    QPointer<QWidget> guardato(campo);
    controllo_in_corso = true;
    bool ok = true;
    try {
        ok = controllo();
        if (!ok && presa) presa_accettata = false;  // the focus is still there
        if (auto* data = qobject_cast<CampoData*>(guardato.data()); data && !ok) data->rifiutata();
        if (!presa) rifiutato = ok ? nullptr : campo;
        // Taking the focus back makes the field that was being entered lose it: still inside the guard.
        if (!ok && guardato && !presa) {
            in_rientro = campo;
            guardato->setFocus(Qt::OtherFocusReason);
            in_rientro = nullptr;
        }
    } catch (...) {
        controllo_in_corso = false;
        in_rientro = nullptr;
        throw;
    }
    controllo_in_corso = false;
    return ok || !guardato;
}

void controlla_all_uscita(QWidget* campo, std::function<bool()> controllo) {
    campo->installEventFilter(new FiltroUscita(campo, std::move(controllo)));
}

void al_focus(QWidget* campo, std::function<void()> f) {
    campo->installEventFilter(new FiltroIngresso(campo, std::move(f)));
}

// ---- Taking the field being typed in

namespace {

// The cell editor `campo` is, or stands in, with its view; null when it is no cell editor.
QAbstractItemView* vista_della_cella(QWidget*& campo) {
    for (QWidget* w = campo; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* p = w->parentWidget();
        auto* vista = p ? qobject_cast<QAbstractItemView*>(p->parentWidget()) : nullptr;
        if (vista && p == vista->viewport()) {
            campo = w;
            return vista;
        }
    }
    return nullptr;
}

void esegui_rinviati() {
    // Work queued by the work itself runs too, in order.
    for (std::size_t i = 0; i < rinviati.size(); ++i) {
        Rinviato r = rinviati[i];
        if (r.contesto) r.f();
    }
    rinviati.clear();
}

}  // namespace

bool presa_in_corso() { return presa_attiva; }

void cella_rifiutata() {
    if (presa_attiva) presa_accettata = false;
}

bool uscita_rifiutata(const QWidget* campo) { return campo && rifiutato == campo; }

void dopo_uscita(QObject* contesto, std::function<void()> f) {
    if (presa_attiva) {
        rinviati.push_back({contesto, std::move(f)});
        return;
    }
    QTimer::singleShot(0, contesto, std::move(f));
}

bool prendi_campo_in_corso(QWidget* per) {
    if (!per || presa_attiva || controllo_in_corso) return true;
    QWidget* campo = per->window()->focusWidget();
    if (!campo || campo == per || !campo->isVisible() || !campo->isEnabled()) return true;
    if (qobject_cast<QAbstractButton*>(campo) || qobject_cast<QAbstractItemView*>(campo)) return true;
    // Only a field of the button's own form, and not for a way out of it.
    if (cornice_di(campo) != cornice_di(per) || esce_dal_form(campo, per, Qt::OtherFocusReason)) return true;
    if (campo == preso && campo->property("text") == testo_preso) return true;
    if (QAbstractItemView* vista = vista_della_cella(campo)) {
        // An editor commits when the focus leaves the view; the focus stays, so its text is committed now.
        presa_attiva = true;
        presa_accettata = true;
        QMetaObject::invokeMethod(vista, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, campo));
        esegui_rinviati();
        presa_attiva = false;
        return presa_accettata;
    }
    QPointer<QWidget> guardato(campo);
    presa_attiva = true;
    presa_accettata = true;
    try {
        QFocusEvent uscita(QEvent::FocusOut, MOTIVO_PRESA);
        QCoreApplication::sendEvent(campo, &uscita);
        esegui_rinviati();
    } catch (...) {
        presa_attiva = false;
        rinviati.clear();
        throw;
    }
    presa_attiva = false;
    const bool accettato = presa_accettata;
    // The press goes on first; then the field, if it still has the focus, is edited again as it was.
    if (accettato && guardato) {
        preso = guardato;
        testo_preso = guardato->property("text");
        QTimer::singleShot(0, guardato, [guardato] {
            if (preso == guardato) preso = nullptr;
            if (!guardato || guardato->window()->focusWidget() != guardato) return;
            // The field's own editing only: past the filters, so that what a form does on entering a field
            // (emptying a list, proposing a value) does not run, as the field was never left.
            QFocusEvent ingresso(QEvent::FocusIn, MOTIVO_PRESA);
            static_cast<QObject*>(guardato.data())->event(&ingresso);
        });
    }
    return accettato;
}

// ---- Entry aids and key filters

bool IngressoCampo::entra(const QWidget* campo, const QFocusEvent* e) {
    if (campo == in_rientro) {
        uscito_ = false;
        return false;
    }
    // A window that shows or comes back gives the focus to the field that held it, or to its first field: the
    // latter was never entered (or was left for another field), so this is its entry.
    const bool da_altro =
        uscito_ && (uscita_verso_altro_campo(e->reason()) || e->reason() == Qt::ActiveWindowFocusReason);
    uscito_ = false;
    return da_altro;
}

void IngressoCampo::esce(const QFocusEvent* e) {
    // A message box, a pop-up or a menu takes the focus only for a while: it comes back to this field.
    if (uscita_verso_altro_campo(e->reason())) uscito_ = true;
}

bool rifiuta_non_cifra(Contesto& ctx, const QKeyEvent* e, char prima) {
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Tab ||
        e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Escape)
        return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    if (t.isEmpty()) return false;
    if (t.size() == 1 && t.at(0) >= QChar(prima) && t.at(0) <= QChar('9')) return false;
    ctx.beep();
    return true;
}

bool virgola_dal_tastierino(QObject* bersaglio, const QKeyEvent* e) {
    if (e->key() != Qt::Key_Period || !(e->modifiers() & Qt::KeypadModifier)) return false;
    QKeyEvent virgola(e->type(), Qt::Key_Comma, e->modifiers() & ~Qt::KeypadModifier, ",", e->isAutoRepeat(),
                      static_cast<ushort>(e->count()));
    QCoreApplication::sendEvent(bersaglio, &virgola);
    return true;
}

void virgola_dal_tastierino(QWidget* campo) { campo->installEventFilter(new FiltroVirgola(campo)); }

void gestisci_tasti_modulo(QWidget* modulo, std::function<void()> f6) {
    qApp->installEventFilter(new TastiModulo(modulo, std::move(f6)));
}

// ---- CampoData

CampoData::CampoData(Contesto& ctx, ControlloData controllo, QWidget* parent)
    : QLineEdit(parent), ctx_(ctx), controllo_(controllo) {
    setInputMask(MASCHERA_DATA);
    azzera();
}

bool CampoData::intatta() const {
    const QString t = displayText();
    return t.isEmpty() || t == "__/__/____" ||
           (!ctx_.maschera_data_anno.empty() && t == QString::fromStdString(ctx_.maschera_data_anno));
}

bool CampoData::completa() const {
    const QString t = displayText();
    return t.size() == 10 && !t.contains('_');
}

long long CampoData::valore_numerico() const {
    long long v = 0;
    for (QChar c : displayText()) {
        if (!c.isDigit() || c.unicode() > '9') break;
        if (v > 100000000000000LL) break;  // far beyond any date: enough to tell 0 from the rest
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

void CampoData::azzera() { imposta_testo(QString::fromStdString(ctx_.maschera_data_anno)); }

void CampoData::svuota() {
    setInputMask(QString());
    clear();
}

void CampoData::imposta_testo(const QString& data) {
    if (svuotata()) setInputMask(MASCHERA_DATA);
    setText(data);
}

namespace {

RegolaAnno regola_di(ControlloData controllo) {
    switch (controllo) {
        case ControlloData::ampia: return RegolaAnno::ampia;
        case ControlloData::esercizio: return RegolaAnno::esercizio;
        default: return RegolaAnno::generale;
    }
}

bool di_data(char c) { return (c >= '0' && c <= '9') || separatore_data(c); }

// The four digits of the year in "dd/mm/yyyy"; none when they are not all there.
std::optional<int> anno_di(const QString& testo) {
    if (testo.size() != 10) return std::nullopt;
    int anno = 0;
    for (int i = 6; i < 10; ++i) {
        if (!testo.at(i).isDigit() || testo.at(i).unicode() > '9') return std::nullopt;
        anno = anno * 10 + (testo.at(i).unicode() - '0');
    }
    return anno;
}

// Keys that neither type nor move the caret: they leave the way of typing as it is.
bool tasto_neutro(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
        case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
        case Qt::Key_CapsLock: case Qt::Key_NumLock:
            return true;
        default:
            return (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F35) || e->matches(QKeySequence::Copy);
    }
}

}  // namespace

std::string CampoData::difetto(ControlloData controllo) const {
    // What is shown says what the keys typed said of themselves: the check every form runs on the text agrees.
    return difetto_data(ctx_, testo().toStdString(), regola_di(controllo));
}

bool CampoData::verifica(ControlloData controllo) {
    if (controllo == ControlloData::nessuno) return true;
    const std::string motivo = difetto(controllo);
    if (motivo.empty()) return true;
    ctx_.beep();
    ctx_.messaggio(data_non_valida(motivo, nome_), MSG_ATTENZIONE, "Errore");
    return false;
}

bool CampoData::controlla() {
    if (controllo_ == ControlloData::nessuno || (facoltativa_ && intatta())) return true;
    return verifica(controllo_);
}

void CampoData::pronta() {
    battitura_ = Battitura::nuova;
    battuto_.clear();
    deselect();
    setCursorPosition(0);
}

void CampoData::batti(char c) {
    if (battitura_ != Battitura::in_corso) {
        testo_prima_ = displayText();
        // A date typed without its year takes the one shown, else the working year.
        anno_mostrato_ = anno_di(testo_prima_);
        if (!anno_mostrato_) anno_mostrato_ = anno_di(QString::fromStdString(ctx_.maschera_data_anno));
        battuto_.clear();
    }
    if (leggi_data_battuta(battuto_ + c, anno_mostrato_).esito == DataBattuta::Esito::fuori_forma) {
        ctx_.beep();
        return;
    }
    battuto_ += c;
    battitura_ = Battitura::in_corso;
    mostra_battuto();
}

void CampoData::mostra_battuto() {
    if (svuotata()) setInputMask(MASCHERA_DATA);
    if (battuto_.empty()) {
        setText(testo_prima_);
        pronta();
        return;
    }
    const DataBattuta letta = leggi_data_battuta(battuto_, anno_mostrato_);
    setText(QString::fromStdString(letta.data ? letta.data->schermo() : letta.testo));
    setCursorPosition(letta.cursore);
}

void CampoData::focusInEvent(QFocusEvent* e) {
    const bool entrata = ingresso_.entra(this, e);
    if (entrata) {
        if (svuotata()) setInputMask(MASCHERA_DATA);
        // Tabbing through a loaded date must not wipe it: only an empty or partial one takes the template.
        if (prepara_ && !completa()) setText(QString::fromStdString(ctx_.maschera_data_anno));
        if (al_ingresso_) al_ingresso_();
    }
    QLineEdit::focusInEvent(e);
    // Back from another window or a pop-up while a date is being typed, the typing goes on; any other way in
    // (Tab, Shift+Tab, a click anywhere on it, the form, a message closed), and after its refusal whatever brings
    // the focus back, the next key typed begins a date at the day.
    const bool ritorno = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    if (entrata || !ritorno || battitura_ != Battitura::in_corso) pronta();
    clic_di_ingresso_ = e->reason() == Qt::MouseFocusReason;
}

void CampoData::focusOutEvent(QFocusEvent* e) {
    if (!controllo_all_uscita(this, e, [this] { return controlla(); })) return;
    ingresso_.esce(e);
    QLineEdit::focusOutEvent(e);
}

void CampoData::keyPressEvent(QKeyEvent* e) {
    clic_di_ingresso_ = false;
    const QString t = e->text();
    const bool scrive = t.size() == 1 && t.at(0).isPrint() &&
                        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (scrive) {
        const char c = t.at(0).unicode() < 128 ? static_cast<char>(t.at(0).unicode()) : '\0';
        if (!di_data(c) || (prima_cifra_ && c >= '0' && c < prima_cifra_)) {
            ctx_.beep();
            return;
        }
        const bool tutto_scelto = hasSelectedText() && selectedText() == displayText();
        if (battitura_ != Battitura::modifica || tutto_scelto) {
            batti(c);
            return;
        }
        // Typed over what is shown, digit by digit: the separators are the mask's own, and one typed would only
        // move the caret past a digit left as it was.
        // Past the last digit no place is left: the key is not taken, and the user hears it.
        const bool senza_posto = !svuotata() && !hasSelectedText() && cursorPosition() >= displayText().size();
        if (c < '0' || c > '9' || senza_posto) {
            ctx_.beep();
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Backspace takes back the last key typed; over a selection it deletes what is selected, as in any field.
    if (e->key() == Qt::Key_Backspace && battitura_ == Battitura::in_corso && e->modifiers() == Qt::NoModifier &&
        !hasSelectedText()) {
        battuto_.pop_back();
        mostra_battuto();
        return;
    }
    if (prima_cifra_ && rifiuta_non_cifra(ctx_, e, prima_cifra_)) return;
    if (!tasto_neutro(e)) battitura_ = Battitura::modifica;
    QLineEdit::keyPressEvent(e);
}

void CampoData::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (clic_di_ingresso_) {
        // The click that entered the field: wherever it fell, the date typed next begins at the day.
        clic_di_ingresso_ = false;
        pronta();
        return;
    }
    battitura_ = Battitura::modifica;
    // A click past what was typed would leave the cursor where the mask takes no digit: typing starts at the
    // first free place, as after Tab.
    const qsizetype libero = displayText().indexOf('_');
    if (libero >= 0 && cursorPosition() > libero && !hasSelectedText()) setCursorPosition(static_cast<int>(libero));
}

// ---- CampoImporto

CampoImporto::CampoImporto(Contesto& ctx, int cifre_intere, int decimali, bool negativi, QWidget* parent)
    : QLineEdit(parent), ctx_(ctx), cifre_intere_(cifre_intere), decimali_(std::clamp(decimali, 0, 4)) {
    setValidator(new ValidatoreImporto(this, cifre_intere_, decimali_, negativi));
    setAlignment(Qt::AlignRight);
}

void CampoImporto::imposta_valore(Valuta v) {
    valore_ = v;
    vuoto_ = false;
    if (hasFocus()) {
        testo_in_modifica_ = QString::fromStdString(valore_.formatta_semplice(decimali_));
        setText(testo_in_modifica_);
        in_modifica_ = true;
    } else {
        mostra_formattato();
    }
}

void CampoImporto::azzera() {
    valore_ = Valuta();
    vuoto_ = true;
    testo_in_modifica_.clear();
    clear();
}

void CampoImporto::mostra_formattato() {
    setText(vuoto_ ? QString() : QString::fromStdString(valore_.formatta(decimali_)));
    in_modifica_ = false;
}

std::optional<Valuta> CampoImporto::valore_digitato() const {
    // Not being edited, it shows its value formatted, which may hold fewer decimals than the value.
    return in_modifica_ ? valore_del_testo() : valore_;
}

std::optional<Valuta> CampoImporto::valore_del_testo() const {
    const QString t = text();
    if (t == testo_in_modifica_) return valore_;  // left as it was: the value keeps all its decimals
    if (t.isEmpty()) return Valuta();
    QString copia = t;
    int pos = 0;
    if (validator()->validate(copia, pos) != QValidator::Acceptable) return std::nullopt;
    return Valuta::da_testo(t.toStdString());
}

bool CampoImporto::conferma() {
    const QString t = text();
    const std::optional<Valuta> v = valore_del_testo();
    if (!v) {
        ctx_.beep();
        ctx_.messaggio("L'importo inserito non è valido", MSG_ATTENZIONE, "Errore");
        return false;
    }
    if (t != testo_in_modifica_) {
        valore_ = *v;
        vuoto_ = t.isEmpty();
    }
    mostra_formattato();
    return true;
}

void CampoImporto::focusInEvent(QFocusEvent* e) {
    if (!in_modifica_) {
        testo_in_modifica_ = vuoto_ ? QString() : QString::fromStdString(valore_.formatta_semplice(decimali_));
        setText(testo_in_modifica_);
        in_modifica_ = true;
    }
    QLineEdit::focusInEvent(e);
}

void CampoImporto::focusOutEvent(QFocusEvent* e) {
    if (controllo_all_uscita(this, e, [this] { return conferma(); })) QLineEdit::focusOutEvent(e);
}

void CampoImporto::keyPressEvent(QKeyEvent* e) {
    // The keypad has "." where Italian amounts want the decimal comma.
    if (virgola_dal_tastierino(this, e)) return;
    QLineEdit::keyPressEvent(e);
}

// ---- Status line

BarraStato& BarraStato::istanza() {
    static BarraStato barra;
    return barra;
}

void mostra_aiuto_ricerca() { BarraStato::istanza().mostra(QString::fromUtf8(AIUTO_RICERCA)); }

void pulisci_barra_stato() { BarraStato::istanza().mostra(QString()); }

void aiuto_ricerca_su(QWidget* campo) { campo->installEventFilter(new FiltroAiutoRicerca(campo)); }

}  // namespace core::forms
