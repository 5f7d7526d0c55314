#pragma once
// Text fields with the typing aids of the posting forms: the text field (whole text selected on entry, digits
// only, description completion, a form's own step on entry) and the account field (name completion, F5 search
// pop-up, F9 most-used accounts, the "F5 ricerca facilitata" hint).
//
//   auto* cliente = new CampoConto(ctx, {core::IndicePianoConti::ChiaveTipo, "c", {"c"}, 2}, this);
//   cliente->imposta_all_ingresso([this] { List1->clear(); });   // what depends on the customer
//   auto* descrizione = new CampoTesto(ctx, this);
//   descrizione->imposta_completamento_descrizione();
//
// The aids change only the field's text and selection: they look no code up, check nothing and move no focus;
// that is the form's check when the field is left. Completion and the pop-ups belong to the chart area, which
// core cannot link: they are reached through the services it registers at start-up (installa_servizi_campi).
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/store/records/piano_conti.h"

namespace core::forms {

// Where an account field completes from and which list F5 opens: the chart index read, the prefix put before
// the typed text, the kinds accepted (empty: every kind) and the search pop-up (`ricerca<n>`).
struct FonteCampoConto {
    IndicePianoConti indice = IndicePianoConti::Descrizione;
    std::string prefisso;
    std::vector<std::string> tipi;
    int ricerca = 1;
};

// What one key does to a field under completion: nothing (the field edits the key itself) or the text to show
// with its caret and selection, in characters.
struct EsitoCompletamento {
    bool consumato = false;
    std::string testo;
    int cursore = 0;
    int selezione = 0;
};

// What the fields need of the chart area. A service left empty makes its aid do nothing.
struct ServiziCampi {
    // `completa_nome_conto` and `completa_descrizione`: one key typed into the field holding `testo`, the caret
    // (or the start of the selection) at `cursore`; `tasto` is the character, 8 Backspace, 13 Enter.
    std::function<EsitoCompletamento(Contesto&, const FonteCampoConto&, const std::string& testo, int cursore,
                                     char32_t tasto)>
        completa_nome_conto;
    std::function<EsitoCompletamento(Contesto&, const std::string& testo, int cursore, char32_t tasto)>
        completa_descrizione;
    // Shows search pop-up `membro` modally for ctx.chiave_ricerca; the choice comes back in ctx.risultato_ricerca.
    std::function<void(Contesto&, int membro, QWidget* padre)> apri_ricerca;
    // Shows the most-used accounts (RICERCAF) modally; the choice comes back in ctx.risultato_ricerca.
    std::function<void(Contesto&, QWidget* padre)> apri_conti_frequenti;
};
void installa_servizi_campi(ServiziCampi servizi);
const ServiziCampi& servizi_campi();

class CampoTesto : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoTesto(Contesto& ctx, QWidget* parent = nullptr);

    // `seleziona_contenuto`: entering the field selects its whole text, so that typing replaces it.
    void imposta_seleziona_contenuto(bool si = true) { seleziona_ = si; }
    // `accetta_solo_cifre` from `prima` to '9'; '\0' lets every key through.
    void imposta_solo_cifre(char prima = '0') { prima_cifra_ = prima; }
    // `completa_descrizione`: proposes the descriptions saved before, while the parameter
    // `completamento_automatico` is 1.
    void imposta_completamento_descrizione(bool si = true) { descrizione_ = si; }
    // A form's own step when the field is entered from another field (emptying what depends on it).
    void imposta_all_ingresso(std::function<void()> f) { all_ingresso_ = std::move(f); }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    // Hands a typed key to a completion and shows its outcome; true when the key was taken.
    using Completa = std::function<EsitoCompletamento(const std::string& testo, int cursore, char32_t tasto)>;
    bool completa(QKeyEvent* e, const Completa& f);
    // Puts a text handed over by an aid; a text longer than the field takes is refused with a beep, never cut.
    bool imposta_se_entra(const std::string& testo);

    Contesto& ctx_;

private:
    bool seleziona_ = false;
    char prima_cifra_ = 0;
    bool descrizione_ = false;
    std::function<void()> all_ingresso_;
    IngressoCampo ingresso_;
};

// What F9 does in an account field.
enum class ContiFrequenti {
    apri,           // RICERCAF, the field takes the choice
    svuota_e_apri,  // the field is emptied first
    nessuno,        // nothing
};

// The account field: `completa_nome_conto` over its source, `apri_ricerca_conto` on F5 and F9 (whatever Shift,
// Ctrl or Alt), and `suggerisci_ricerca`: the hint in the status line while it has the focus.
class CampoConto : public CampoTesto {
    Q_OBJECT
public:
    CampoConto(Contesto& ctx, FonteCampoConto fonte, QWidget* parent = nullptr);

    void imposta_conti_frequenti(ContiFrequenti f9) { f9_ = f9; }
    // For forms that look the choice of a pop-up up at once: runs after a pop-up handed its choice over.
    void imposta_dopo_ricerca(std::function<void()> f) { dopo_ricerca_ = std::move(f); }
    const FonteCampoConto& fonte() const { return fonte_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool apri_ricerca_conto(int tasto);

    FonteCampoConto fonte_;
    ContiFrequenti f9_ = ContiFrequenti::apri;
    std::function<void()> dopo_ricerca_;
};

}  // namespace core::forms
