#pragma once
// Shared input fields (date, amount), the check that runs when a field is left, and the status-line hints.
#include <QLineEdit>
#include <QObject>
#include <functional>

#include "core/contesto.h"
#include "core/valuta.h"

namespace core::forms {

// Runs `controllo` for a field that is losing the focus. Skipped when the loss comes from another window taking
// over (the message box of a check, a menu, another program) or while another field's check runs, so a message
// never starts a second check. When the check fails the field takes the focus back and the result is false:
// the caller then leaves its base focus-out handling out.
bool controllo_all_uscita(QWidget* campo, QFocusEvent* e, const std::function<bool()>& controllo);

// The same for a plain widget, through an event filter owned by the widget.
void controlla_all_uscita(QWidget* campo, std::function<bool()> controllo);

enum class ControlloData { nessuno, generale, ampia, esercizio };

// Date typed through the mask "__/__/____". Its text is what is shown, mask characters included.
class CampoData : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoData(Contesto& ctx, ControlloData controllo = ControlloData::generale, QWidget* parent = nullptr);

    void imposta_controllo(ControlloData controllo) { controllo_ = controllo; }
    // An optional date may be left untouched; the check then does not run.
    void imposta_facoltativa(bool facoltativa) { facoltativa_ = facoltativa; }

    // What is shown: "dd/mm/yyyy", with "_" where nothing was typed.
    QString testo() const { return displayText(); }
    // Nothing typed: the empty mask, or the year mask it started with.
    bool intatta() const;
    // Back to the start: the year mask when a working year is chosen, else the empty mask.
    void azzera();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool controlla();

    Contesto& ctx_;
    ControlloData controllo_;
    bool facoltativa_ = false;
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
    void imposta_valore(Valuta v);
    void azzera();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool conferma();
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
