#pragma once
// The rows of a VAT document form (counter-account, taxable amount, VAT code, VAT amount) with their handlers:
// the VAT computed on leaving the code and followed while the taxable amount or the code is typed, the VAT cell
// locked and grey until the user unlocks it, the total kept on the header's field as every amount is typed, so
// that a save pressed from a cell stores what the screen shows. Sales invoices, customer credit notes, receipts
// and the purchase forms share them.
#include <QObject>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/forms/proposta.h"
#include "postings/vendite.h"

class QGridLayout;
class QLabel;

namespace postings::forms {

// Computed cells, read-only: light grey.
inline constexpr const char* SFONDO_CALCOLATO = "background-color: #E0E0E0;";

// A caption with the control name the forms give it.
QLabel* etichetta(QWidget* padre, const QString& testo, const char* nome);
// The header's total: read-only, grey, never reached by Tab.
core::forms::CampoImporto* campo_totale(core::Contesto& ctx, QWidget* padre);

struct OpzioniRigheIva {
    int righe = RIGHE_FATTURA;
    // A single press on a locked VAT cell unlocks it (otherwise a double click only).
    bool sblocca_al_clic = false;
    // Leaving a taxable cell goes to its VAT code whatever the key, unless another window takes the focus
    // (otherwise by Tab, Shift+Tab or from code only).
    bool sempre_al_codice = false;
    // Entering a counter-account selects its text.
    bool seleziona_contropartita = true;
    // Purchase rows: supplier and agent accounts as counter-accounts, non-deductible codes accepted, and a VAT
    // cell opens once its code has put a value in it. Sales rows take customer accounts and refuse them.
    bool acquisti = false;
    // Counter-accounts of kind "s" only, never a party.
    bool solo_sottoconti = false;
    // A VAT cell opens once its code has computed it (purchases do so too).
    bool sblocca_dopo_calcolo = false;
    // When set and answering true, the taxable cells hold gross amounts: leaving the code splits the VAT out.
    std::function<bool()> scorporo{};
};

class RigheIva : public QObject {
public:
    // The cells are children of `modulo`; `totale` is the header's read-only total.
    RigheIva(core::Contesto& ctx, QWidget* modulo, core::forms::CampoImporto* totale, const OpzioniRigheIva& opzioni);

    QGridLayout* griglia;  // headings and cells
    std::vector<core::forms::CampoConto*> controp;
    std::vector<core::forms::CampoImporto*> imponibile;
    std::vector<core::forms::CampoTesto*> codiva;
    std::vector<core::forms::CampoImporto*> importoiva;

    // Chains the rows' tab order after `precedente`; gives the last field of the rows.
    QWidget* ordina_tabulazione(QWidget* precedente);
    // The rows as the save reads them, the amount cells as shown.
    std::vector<RigaFattura> righe() const;
    void leggi(std::span<RigaFattura> righe) const;
    void mostra(std::span<const RigaFattura> righe);
    // Empties every cell and the total, and locks the VAT cells again. A cell left as the form then moves the focus
    // to its next document (a save's tail) computes nothing and keeps the focus from the VAT code.
    void svuota();
    // The total of the rows, an amount cell being typed counted as it stands.
    void ricalcola_totale();
    void blocca_iva(int i);
    void sblocca_iva(int i);
    // Row 0 from the party's last document of that type ("nx"): its counter-account and VAT code, only while
    // row 0 holds neither a counter-account nor a code of the user's (see CampiProposti).
    void proponi_prima_riga(const std::string& tipo, const std::string& codice_parte);
    // The same with the values given; a code that changes gives the row its VAT, as leaving the code does.
    void proponi_prima_riga(const QString& contropartita, const QString& codice);

    // The cell a save's refusal names, for any form's field enum with `controp`, `imponibile`, `codiva`.
    template <class Campo>
    QWidget* cella(Campo c, int riga) const {
        if (riga < 0 || riga >= static_cast<int>(controp.size())) return nullptr;
        if (c == Campo::controp) return controp[riga];
        if (c == Campo::imponibile) return imponibile[riga];
        if (c == Campo::codiva) return codiva[riga];
        return nullptr;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // What leaving the code gives row `i` whose taxable cell holds `importo`: refused (an unknown code, or one the
    // rows do not take), or the taxable amount and VAT the row then holds; a gross amount is split.
    struct CalcoloRiga {
        bool rifiutato = false;
        std::optional<std::string> esente;  // a code without rate: its description, told on leaving it
        core::Valuta imponibile;
        std::optional<core::Valuta> iva;  // none: the VAT cell is emptied
        bool scorporato = false;
        core::Valuta lordo;
        std::string codice;                     // folded
        std::optional<vat::CifreCodice> cifre;  // what the VAT was computed with
    };
    CalcoloRiga calcolo_riga(int i, core::Valuta importo) const;
    // Shows the VAT; with `imponibile_compreso`, a split gross amount's taxable part too.
    void mostra_calcolo(int i, const CalcoloRiga& c, bool imponibile_compreso);
    bool calcola_iva_riga(int i);
    // Row `i` as leaving its code would make it, from the cells as they are being typed: no message, no beep,
    // nothing unlocked. The taxable cell being typed keeps its text; its split part counts in the total.
    // A code not taken leaves the VAT as it is.
    void segui_digitazione(int i, bool nell_imponibile);
    bool controlla_contropartita(int i);

    core::Contesto& ctx_;
    core::forms::CampoImporto* totale_;
    OpzioniRigheIva opzioni_;
    CampiProposti* prima_riga_ = nullptr;
    // The gross amount each row was split from and the taxable part it left, so that leaving the code again
    // splits the gross, not its taxable part.
    struct Lordo {
        core::Valuta lordo, netto;
    };
    std::vector<std::optional<Lordo>> lordi_;
    // The taxable cell holds an amount typed since its code last split one: with gross amounts, a gross one.
    std::vector<bool> da_scorporare_;
    // Each taxable amount as its cell was entered: taken for a save, a changed one computes its row's VAT.
    std::vector<core::Valuta> imponibile_all_ingresso_;
    // The code each row's VAT was last computed with, and its figures as the table then gave them: the save
    // registers the code with them, or is refused when the table gives others by then.
    struct Calcolato {
        std::string codice;  // folded
        vat::CifreCodice cifre;
    };
    std::vector<std::optional<Calcolato>> calcolati_;
    // Set by svuota until the event loop turns: the rows were just emptied for the next document.
    bool appena_svuotate_ = false;
};

// A document form's header grid with its first two rows: registration date, register section, number, document
// date, then the description; the form adds its own rows under them.
QGridLayout* testata_documento(QWidget* modulo, QWidget* data, QWidget* registro, QWidget* numero, QWidget* data_doc,
                               QWidget* descrizione, const QString& didascalia_descrizione = "Descrizione:");

// The registration date on leaving: untouched (or, with `maschera_vale_oggi`, still the year's mask) it takes today;
// it must fall in the working year, and a date one of the books of `libri` (the journal always) printed for good
// already covers is warned about, as the save will say it (not when the field is taken for a press: the save says
// it). `tenute`: the prints that hold the revised document, named as holding it; `anche`, when given, what else
// the save writes on the date accepted.
bool accetta_data_registrazione(core::Contesto& ctx, core::forms::CampoData* campo, bool maschera_vale_oggi,
                                core::LibriMovimento libri, const std::vector<core::Tenuta>& tenute = {},
                                const std::function<core::Registrato(const std::string&)>& anche = {});

// A save's refusal on a document form: its beep, its message, then the focus on the field it names, which
// `campo(e.campo, e.riga)` finds (none: the focus stays).
template <class Errore, class Trova>
void mostra_rifiuto(core::Contesto& ctx, const Errore& e, const Trova& campo) {
    if (e.beep) ctx.beep();
    if (!e.messaggio.empty()) ctx.messaggio(e.messaggio, e.stile, e.titolo);
    if (QWidget* w = campo(e.campo, e.riga)) w->setFocus(Qt::OtherFocusReason);
}

// After a save, refused too: a document date left empty or untouched shows the date the save completed it with.
void mostra_data_completata(core::forms::CampoData* campo, const std::string& data);

// "&Elimina" of a revision form: the beep and the question; true when the user answers Si.
bool conferma_eliminazione(core::Contesto& ctx);

// A revision whose posting could not be read: gone is told as such, any other failure is reported at `posizione`.
void segnala_revisione_non_letta(core::Contesto& ctx, int stato, int posizione);

// Copies the row widgets into a form's fixed arrays, which its callers and tests address by index.
template <class T, std::size_t N>
void copia_righe(std::array<T*, N>& destinazione, const std::vector<T*>& origine) {
    for (std::size_t i = 0; i < N && i < origine.size(); ++i) destinazione[i] = origine[i];
}

}  // namespace postings::forms
