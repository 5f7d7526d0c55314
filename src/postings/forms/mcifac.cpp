/*
 * Runs a window in which the user picks one open item of a party, types an advance and saves it.
 * Leaving the party field looks up its code, lists its items in List1 and partite_, and proposes a
 * counter-account. Choosing a line reads that item again and fills scelta_, the residue and the
 * due date. The save gathers fields and choice into an Acconto, hands it to registra_acconto and,
 * by the outcome, empties the form or shows the refusal. A line's row number is its index in
 * partite_, so the list and the vector must change together.
 */
#include "postings/forms/mcifac.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"
#include "core/forms/scelta.h"
#include "core/forms/stampe_definitive.h"
#include "postings/forms/mcif_comune.h"
#include "postings/forms/righe_iva.h"
#include "postings/forms/salvataggio.h"

namespace postings::forms {

namespace {

constexpr int CIFRE_INTERE = 8;

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

MCIFAC::MCIFAC(core::Contesto& ctx, const Lato& lato, QWidget* parent) : QWidget(parent), ctx_(ctx), lato_(lato) {
    setObjectName(lato_.nome_form);
    setWindowTitle(lato_.titolo);

    // Copies the created header fields into this object's TestataIncasso base. It has to come
    // first: Text1 to text7 are used below through that base and point at nothing usable before
    // this.
    static_cast<TestataIncasso&>(*this) = crea_testata(ctx_, lato_, this);
    text10 = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, false, this);
    text10->setObjectName("text10");
    text11 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text11->setObjectName("text11");
    senza_segno(ctx_, text10);

    List1 = lista_partite(this);
    connect(List1, &QListWidget::itemClicked, this, &MCIFAC::scegli_partita_aperta);
    core::forms::alla_scelta(List1, [this](QListWidgetItem* r) { scegli_partita_aperta(r); });
    // The save takes the item whose line is shown as chosen, never one left behind.
    connect(List1, &QListWidget::currentRowChanged, this, [this] { scelta_.reset(); });

    // What follows from the party goes when the party field is entered.
    text5->imposta_all_ingresso([this] {
        // The items, residue and due date belong to the party being replaced; left in place, they
        // could be taken for the next party's until its own list is read.
        List1->clear();
        partite_.clear();
        text10->azzera();
        text11->imposta_testo({});
    });
    core::forms::controlla_all_uscita(text5, [this] { return controlla_intestatario(); });
    // A due date not yet typed is left alone; one typed must be a date.
    core::forms::controlla_all_uscita(text11, [this] {
        if (text11->valore_numerico() == 0) return true;
        std::string data = text11->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });

    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, lato_.pulsante_parte, "Command2");
    command3 = core::forms::pulsante(this, "Nuovo &sottoc.", "command3");
    command4 = core::forms::pulsante(this, "&Annulla", "command4");
    connect(command1, &QPushButton::clicked, this, &MCIFAC::registra_movimento);
    connect(Command2, &QPushButton::clicked, this, [this] {
        // Without a main window the button does nothing. Which form opens depends on the side,
        // while the sub-account button below opens the same one for both.
        if (auto* p = core::forms::principale()) p->mostra_form(lato_.form_parte, false);
    });
    connect(command3, &QPushButton::clicked, this, [] {
        if (auto* p = core::forms::principale()) p->mostra_form("RPC", false);
    });
    core::forms::pulsante_uscita(command4, this);

    auto* intestazioni = new QHBoxLayout;
    const bool incasso = lato_.incasso;
    for (const char* h : {"N. fattura", "Data fattura", incasso ? "    Importo" : "Importo", incasso ? "  Scadenza" : "Scadenza"})
        intestazioni->addWidget(new QLabel(h, this));
    auto* residuo = new QGridLayout;
    residuo->addWidget(etichetta(this, "Importo residuo:", "Label10"), 0, 0);
    residuo->addWidget(text10, 0, 1);
    residuo->addWidget(etichetta(this, "Scadenza:", "Label11"), 0, 2);
    residuo->addWidget(text11, 0, 3);

    auto* l = new QVBoxLayout(this);
    l->addLayout(griglia_testata(*this, lato_, this));
    l->addLayout(intestazioni);
    l->addWidget(List1);
    l->addLayout(residuo);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, command3, command4}));

    // The list follows the counter-account, so that by keys the item is chosen before its residue is looked at.
    QWidget* ordine[] = {Text1, text2, text3, text4, text5, text6, text7, List1, text10, text11,
                         command1, Command2, command3, command4};
    // Links each widget to the one before it, so the array's order is the Tab order; a new field
    // must be put in the array at its place.
    for (std::size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    core::forms::gestisci_tasti_modulo(this);
    // Set once here and not in svuota, which does not itself touch the description or the
    // registration date.
    text4->setText(lato_.descrizione);
    svuota();
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

// Run when the party field is left. An empty name passes without a lookup; a refused one returns
// false before the stored code or the list changes. The code must be stored before elenca_partite,
// which reads it.
bool MCIFAC::controlla_intestatario() {
    core::forms::pulisci_barra_stato();
    if (text5->text().isEmpty()) return true;
    auto codice = parte_accettata(ctx_, lato_, text5->text());
    if (!codice) return false;
    codice_intestatario_ = *codice;
    elenca_partite();
    const std::string proposta = ultima_contropartita(ctx_, lato_, codice_intestatario_);
    // proponi has the last word: a counter-account the user typed stays as it is.
    if (!proposta.empty()) contropartita_proposta->proponi({q(proposta)});
    return true;
}

// Refills vector and list in one pass and in the same order, which is what lets
// scegli_partita_aperta use the row as an index. Repainting is held back until the new lines are
// in.
void MCIFAC::elenca_partite() {
    List1->setUpdatesEnabled(false);
    List1->clear();
    partite_ = voci_partite_aperte(ctx_, lato_, codice_intestatario_);
    for (const Partita& p : partite_) List1->addItem(q(riga_partita(lato_, p)));
    List1->setUpdatesEnabled(true);
}

void MCIFAC::scegli_partita_aperta(QListWidgetItem* riga) {
    // A null line gives -1 and ends here, as does a row beyond partite_.
    const int n = riga ? List1->row(riga) : -1;
    if (n < 0 || n >= static_cast<int>(partite_.size())) return;
    // Read again: the residue is the item's amount now, less the amount typed so far.
    const SceltaAcconto s =
        scegli_partita_acconto(ctx_, lato_, partite_[static_cast<std::size_t>(n)].chiave, text6->valore());
    switch (s.esito) {
        case EsitoScelta::Scelta: break;
        case EsitoScelta::NotaCredito:
            ctx_.beep();
            ctx_.messaggio(messaggio_nota_credito(lato_), core::MSG_INFORMAZIONE, "");
            return;
        default: ctx_.beep(); return;
    }
    List1->setCurrentRow(n);
    scelta_ = s.partita;
    text10->imposta_valore(s.residuo);
    text11->imposta_testo(q(core::formatta_data(core::chiave_a_data(s.partita.data_scadenza))));
}

// Takes a snapshot of the widgets without checking it. With no line chosen, f.partita is empty,
// and that is left to the save to judge.
Acconto MCIFAC::acconto() const {
    Acconto f;
    leggi_testata(*this, f);
    f.partita = scelta_;
    f.residuo = text10->valore();
    f.scadenza = text11->testo().toStdString();
    return f;
}

// Turns the field named by a failed check into the widget that gets the focus. Only the residue
// and its due date are this window's own; the rest goes to the header, which may answer with none.
QWidget* MCIFAC::campo(CampoIncasso c) const {
    switch (c) {
        case CampoIncasso::text10: return text10;
        case CampoIncasso::text11: return text11;
        default: return campo_testata(*this, c);
    }
}

bool MCIFAC::registra_movimento() {
    // Comes before the fields are read, so that a value still being typed is in the Acconto; a
    // field that refuses its content stops the save.
    if (!lascia_campo_attivo(this, command1)) return false;
    Acconto f = acconto();
    // The lambda holds f by reference: items the user confirms are written into f, and the second
    // run must see them there.
    const RisultatoIncasso r = registra_chiedendo(ctx_, lato_, f, [&] { return registra_acconto(ctx_, lato_, f); });
    // The document date the save completed stays on screen, also when a later check failed.
    mostra_data_completata(text3, f.data_documento);
    if (r.esito == EsitoIncasso::Registrato)
        core::forms::avvisa_registrato(ctx_, r.registrato);
    return concludi_registrazione(
        this, r.esito == EsitoIncasso::Registrato, false,
        [&] {
            if (r.errore) mostra_rifiuto(ctx_, *r.errore, campo(r.errore->campo));
            if (r.partita_cambiata) elenca_partite();  // to be chosen again as it stands now
        },
        [&] { svuota(); }, Text1);
}

// Drops the stored party code, the items and the choice along with the visible fields, so the next
// advance cannot be saved against the previous party's item.
void MCIFAC::svuota() {
    svuota_testata(*this);
    text6->imposta_valore({});
    text10->imposta_valore({});
    text11->imposta_testo({});
    codice_intestatario_.clear();
    partite_.clear();
    scelta_.reset();
    List1->clear();
}

}  // namespace postings::forms
