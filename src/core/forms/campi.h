#pragma once
// Shared input fields (date, amount), the check that runs when a field is left, the entry aids and key filters,
// and the status-line hints.
#include <QLineEdit>
#include <QObject>
#include <functional>
#include <optional>
#include <string>

class QKeyEvent;

#include "core/contesto.h"
#include "core/valuta.h"

namespace core::forms {

// Runs `controllo` for a field that is losing the focus. Skipped when the loss comes from another window taking
// over (the message box of a check, a menu, another program) or while another field's check runs, so a message
// never starts a second check; skipped too when the focus leaves the form (esce_dal_form), so that a refused
// value never keeps the user in. When the check fails the field takes the focus back and the result is false:
// the caller then leaves its base focus-out handling out.
bool controllo_all_uscita(QWidget* campo, QFocusEvent* e, const std::function<bool()>& controllo);

// True when the last check run on leaving a field (not on taking it) refused `campo`, which kept the focus.
bool uscita_rifiutata(const QWidget* campo);

// The same for a plain widget, through an event filter owned by the widget.
void controlla_all_uscita(QWidget* campo, std::function<bool()> controllo);

// Runs `f` whenever the widget takes the focus, for whatever reason, through an event filter owned by it.
void al_focus(QWidget* campo, std::function<void()> f);

// ---- The field being typed in, taken before a button of its form acts
//
// A save pressed by Alt and its letter, by Enter on a default button or from code leaves the focus where it is,
// so the field just typed in was never left: its check had not run, nor what it computes. `prendi_campo_in_corso`
// takes that field as if it were left: the field holding the focus in the form of `per` (a button) gets the
// focus-out its checks react to, with MOTIVO_PRESA; what its leave left for later (dopo_uscita) runs at once;
// a cell being edited in an item view commits its text. A check that refuses stops there, as it would keep the
// focus on leaving: the result is false, the focus and the typed text stay. Accepted, the field shows what it
// took (an amount formatted) and, once the press is over, is given back its editing as the focus never left it.
// Nothing is taken for a way out of the form (see esce_dal_form), nor while a check or another taking runs.
// Every push button made by `pulsante` passes here before it acts (see prendi_campo_alla_pressione).
bool prendi_campo_in_corso(QWidget* per);
// The focus-out reason of a taking: not a move to another field, so the entry aids do not run again.
inline constexpr Qt::FocusReason MOTIVO_PRESA = Qt::NoFocusReason;
// True while a field is being taken: its leave handlers keep the focus where it is.
bool presa_in_corso();
// Work a field's leave does once the field has committed its value (a focus-out filter runs before the field's
// own handler): while the field is being taken it runs before the press goes on; otherwise on the next turn of
// the event loop. Nothing runs once `contesto` is gone.
void dopo_uscita(QObject* contesto, std::function<void()> f);

// When the entry aids of a field run: when it is entered from another field (Tab, a click, the form moving the
// focus) or, as the window's first field, from the window's activation; not when the focus comes back to it from
// its own refused check, a message box, a menu, a pop-up or another window, so that a refused value stays on
// screen for correction.
class IngressoCampo {
public:
    // At focus-in: true when the entry aids run.
    bool entra(const QWidget* campo, const QFocusEvent* e);
    // At focus-out, once the field has let the focus go.
    void esce(const QFocusEvent* e);

private:
    bool uscito_ = true;
};

// `accetta_solo_cifre`: true when the key typed is refused (after the beep). Backspace passes and so do the keys
// that type nothing (Tab, arrows, Delete) and shortcuts; any other character passes only from `prima` to '9'.
bool rifiuta_non_cifra(Contesto& ctx, const QKeyEvent* e, char prima);

// The keypad's decimal key types "," (the Italian decimal separator): when `e` is that key, `bersaglio` receives
// the comma key in its place and the result is true.
bool virgola_dal_tastierino(QObject* bersaglio, const QKeyEvent* e);
// The same for every key typed into `campo`.
void virgola_dal_tastierino(QWidget* campo);

// `gestisci_tasti_modulo`: the form sees the keys before its fields. The keypad's decimal key types "," in
// every field of `modulo`; with `f6`, F6 anywhere in the form runs it.
void gestisci_tasti_modulo(QWidget* modulo, std::function<void()> f6 = {});

enum class ControlloData { nessuno, generale, ampia, esercizio };

// Date shown as "dd/mm/yyyy" through the mask "__/__/____". Its text is what is shown, mask characters included.
// However the field is entered, the next date typed begins at the day and is read whole by leggi_data_battuta
// ("2801", "28/01", "28012026", "1.1.12"), the field showing at each key what it reads: a complete date in full.
// A key that no date can follow is refused with a beep. Once the caret is put somewhere by a click, an arrow or a
// deletion inside the field, digits are typed over what is shown, in place, and a separator is refused.
class CampoData : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoData(Contesto& ctx, ControlloData controllo = ControlloData::generale, QWidget* parent = nullptr);

    void imposta_controllo(ControlloData controllo) { controllo_ = controllo; }
    // An optional date may be left untouched; the check then does not run.
    void imposta_facoltativa(bool facoltativa) { facoltativa_ = facoltativa; }
    // `prepara_campo_data`: entered from another field, an empty or partial date shows the working year's
    // template "__/__/yyyy"; a complete date stays.
    void imposta_prepara(bool prepara) { prepara_ = prepara; }
    // `accetta_solo_cifre` from `prima` to '9'; '\0' lets every key through.
    void imposta_solo_cifre(char prima = '0') { prima_cifra_ = prima; }
    // Runs when the field is entered (as its entry aids do), after the template is shown and before typing
    // starts at the day.
    void al_ingresso(std::function<void()> f) { al_ingresso_ = std::move(f); }
    // The field's name as its label shows it ("Dalla data"): its refusals say it.
    void imposta_nome(std::string nome) { nome_ = std::move(nome); }
    const std::string& nome() const { return nome_; }

    // What is shown: "dd/mm/yyyy", with "_" where nothing was typed; "" when emptied.
    QString testo() const { return displayText(); }
    // Nothing typed: the empty mask, the year mask it started with, or emptied.
    bool intatta() const;
    // Every digit typed.
    bool completa() const;
    // The value of the digits the text begins with; 0 when it begins with anything else.
    long long valore_numerico() const;
    // Back to the start: the year mask when a working year is chosen, else the empty mask.
    void azzera();
    // Emptied: no mask and no text, as a row date left without a date; entering it again gives the mask back.
    void svuota();
    bool svuotata() const { return inputMask().isEmpty(); }
    // Shows a date, the mask given back first.
    void imposta_testo(const QString& data);
    // Checks the date by `controllo`, as leaving the field does: refused, it beeps and says why ("La data inserita
    // non è valida: il mese 13 non esiste", naming the field when it has a name) and the result is false. For
    // forms that check a date themselves.
    bool verifica(ControlloData controllo);
    // Its check on leaving refused it: a message box closing gives the focus back as the window's activation,
    // which is no return to a date being typed, so the next key typed begins a date at the day.
    void rifiutata() { battitura_ = Battitura::nuova; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // How the keys typed go in: `nuova`, the next one begins a date; `in_corso`, a date is being typed
    // (`battuto_`); `modifica`, the user put the caret somewhere and types over what is shown.
    enum class Battitura { nuova, in_corso, modifica };

    bool controlla();
    std::string difetto(ControlloData controllo) const;
    void batti(char c);
    void mostra_battuto();
    void pronta();

    Battitura battitura_ = Battitura::nuova;
    std::string battuto_;
    std::optional<int> anno_mostrato_;  // the year a date typed without one takes
    QString testo_prima_;               // shown when the date began: back when every key typed is deleted
    bool clic_di_ingresso_ = false;     // the focus came by a click, whose press is still to come

    Contesto& ctx_;
    ControlloData controllo_;
    bool facoltativa_ = false;
    bool prepara_ = false;
    char prima_cifra_ = 0;
    IngressoCampo ingresso_;
    std::function<void()> al_ingresso_;
    std::string nome_;
};

// Amount in the Italian format. While the field is being edited it shows the plain number ("1234,5"); when it
// is left, the typed text becomes the value and the field shows it formatted ("1.234,50"). The value is kept as
// Valuta: it is never read back from the formatted text.
class CampoImporto : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoImporto(Contesto& ctx, int cifre_intere = 10, int decimali = 2, bool negativi = false,
                          QWidget* parent = nullptr);

    // The value as typed when the field was last left, or as set; 0 when the field is empty.
    Valuta valore() const { return valore_; }
    // The value leaving the field now would give it, the text being typed included; none when that text is not
    // an amount (leaving would refuse it).
    std::optional<Valuta> valore_digitato() const;
    void imposta_valore(Valuta v);
    void azzera();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool conferma();
    std::optional<Valuta> valore_del_testo() const;
    void mostra_formattato();

    Contesto& ctx_;
    int cifre_intere_;
    int decimali_;
    Valuta valore_;
    bool vuoto_ = true;
    QString testo_in_modifica_;  // what the field showed when it took the focus
    bool in_modifica_ = false;
};

// The status-line hint. The main window connects testoCambiato to its status label.
class BarraStato : public QObject {
    Q_OBJECT
public:
    static BarraStato& istanza();
    void mostra(const QString& testo) { emit testoCambiato(testo); }

signals:
    void testoCambiato(const QString& testo);
};

inline constexpr const char* AIUTO_RICERCA = "F5 ricerca facilitata";
void mostra_aiuto_ricerca();
void pulisci_barra_stato();
// A field that opens a search on F5 shows the hint while it has the focus.
void aiuto_ricerca_su(QWidget* campo);

}  // namespace core::forms
