/*
 * Builds the sales-invoice window and carries its data between the fields and the posting
 * functions. One constructor serves new invoices and revisions, and variante_ decides which boxes,
 * buttons and checks apply. Saving gathers the fields with fattura(), passes them to
 * registra_fattura and hands the outcome to concludi_salvataggio, which can ask campo() for the
 * widget of a given field. A revision must first be loaded into originale_ by carica_revisione;
 * until caricata_ is set, saving is refused.
 */
#include "postings/forms/mcfv.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"
#include "core/messaggi.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/piano_conti.h"
#include "core/store/store.h"
#include "journal/movimento_generico.h"
#include "vat/codici_iva.h"

namespace postings::forms {

mcfv::mcfv(core::Contesto& ctx, QWidget* parent)
    : mcfv(ctx, Variante::Fattura, "mcfv", "Registrazione fattura vendita", parent) {}

// The base class is initialised before variante_, so its options are computed from the parameter
// and not from the member.
mcfv::mcfv(core::Contesto& ctx, Variante variante, const char* nome, const char* titolo, QWidget* parent)
    : ModuloDocumentoIva(ctx, {.sezione = "text7", .revisione = revisione(variante), .registro = core::RegistroIva::Vendite}, parent), variante_(variante) {
    setObjectName(nome);
    setWindowTitle(titolo);
    const bool rivede = revisione(variante_);
    // Another name for the base's section field, not a second widget.
    text7 = sezione_;
    // The revision's invoice date stays empty until the posting is shown.
    if (rivede) text3->svuota();
    core::forms::controlla_all_uscita(text2, [this] { return controlla_numero_documento(); });

    QGridLayout* testata = testata_documento(this, Text1, text7, text2, text3, text4);
    testata->addWidget(etichetta(this, "Cliente:", "Label5"), 2, 0);
    testata->addWidget(text5, 2, 1, 1, 3);
    testata->addWidget(etichetta(this, "Totale:", "Label6"), 2, 4);
    testata->addWidget(text6, 2, 5);

    // The rows receive text6, the header total. Choosing a counter-account on entry is switched
    // off for RevisioneDifferita alone.
    righe = new RigheIva(ctx_, this, text6,
                         {.sblocca_al_clic = true, .seleziona_contropartita = variante_ != Variante::RevisioneDifferita});
    righe->ordina_tabulazione(text5);
    // The form's arrays hold pointers to the cells that righe manages, so a change made through
    // either name is seen through the other.
    copia_righe(controp, righe->controp);
    copia_righe(imponibile, righe->imponibile);
    copia_righe(codiva, righe->codiva);
    copia_righe(importoiva, righe->importoiva);

    auto casella = [this](const char* testo, const char* nome, bool spuntata) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(nome);
        // The boxes answer to the mouse only, so Tab goes past them.
        c->setFocusPolicy(Qt::NoFocus);
        c->setChecked(spuntata);
        return c;
    };
    // Check1 changes meaning with the variant: it is the deferred-VAT box for Revisione, which has
    // the due-date box in Check2, but the due-date box for RevisioneDifferita. The methods below
    // therefore test differita_ and scadenze_, which stay null where the form lacks that box.
    if (!sempre_differita(variante_)) differita_ = Check1 = casella("Iva ad esigibilità differita", "Check1", false);
    if (variante_ == Variante::Revisione)
        scadenze_ = Check2 = casella("Registra anche nello scadenzario", "Check2", true);
    if (variante_ == Variante::RevisioneDifferita)
        scadenze_ = Check1 = casella("Registra anche nello scadenzario", "Check1", true);
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    connect(command1, &QPushButton::clicked, this, &mcfv::registra_movimento);
    std::vector<QPushButton*> pulsanti{command1};
    if (!rivede) {
        Command2 = core::forms::pulsante(this, "&Nuovo cliente", "Command2");
        command3 = core::forms::pulsante(this, "Nuovo &sottoc.", "command3");
        connect(Command2, &QPushButton::clicked, this, [] {
            if (auto* p = core::forms::principale()) p->mostra_form("RCLIENTE", false);
        });
        connect(command3, &QPushButton::clicked, this, [] {
            if (auto* p = core::forms::principale()) p->mostra_form("RPC", false);
        });
        pulsanti.insert(pulsanti.end(), {Command2, command3});
    }
    command4 = core::forms::pulsante(this, rivede ? "&Elimina" : "&Annulla", "command4");
    if (rivede) connect(command4, &QPushButton::clicked, this, &mcfv::elimina_movimento);
    else core::forms::pulsante_uscita(command4, this);
    pulsanti.push_back(command4);

    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(righe->griglia);
    // A null entry is a box this variant does not have.
    for (QCheckBox* c : {Check1, Check2})
        if (c) l->addWidget(c);
    if (differita_ && !rivede) l->addWidget(avviso_differita(differita_));
    auto* riga = core::forms::riga_pulsanti({});
    for (QPushButton* b : pulsanti) riga->addWidget(b);
    l->addLayout(riga);

    core::forms::gestisci_tasti_modulo(this);
    // Loading comes last because mostra() writes into the widgets built above. The return keeps
    // the defaults for a new invoice from overwriting the loaded posting.
    if (rivede) {
        carica_revisione();
        return;
    }
    text4->setText("Fattura vendita");
    text7->setText("1");
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

void mcfv::intestatario_accettato(const accounts::VoceTrovata& voce) {
    if (revisione(variante_)) return;  // the rows stay as loaded
    righe->proponi_prima_riga(ULTIME_FATTURA_VENDITA, voce.codice);
}

bool mcfv::controlla_numero_documento() {
    const bool rivede = revisione(variante_);
    // On a new invoice, each time the number is left the document date is set again to the
    // registration date, even if the number is empty. A revision keeps the date it loaded.
    if (!rivede) text3->imposta_testo(Text1->testo());
    const std::string numero = text2->text().toStdString();
    if (numero.empty()) return true;
    // The number is looked up together with the section. A revision also passes the key of its own
    // posting, so that its unchanged number is not taken for a duplicate.
    if (!fattura_registrata(ctx_, text7->text().toStdString(), numero, rivede ? chiave_propria(originale_) : ""))
        return true;
    ctx_.beep();
    ctx_.messaggio(MSG_FATTURA_REGISTRATA, core::MSG_ATTENZIONE, "Errore");
    return false;
}

bool mcfv::iva_differita() const {
    return sempre_differita(variante_) || (differita_ && differita_->isChecked());
}

FatturaVendita mcfv::fattura() const {
    FatturaVendita f;
    f.data_registrazione = Text1->testo().toStdString();
    f.numero = text2->text().toStdString();
    // An emptied date field is passed on as an empty string, not as whatever text the field shows.
    f.data_documento = text3->svuotata() ? std::string{} : text3->testo().toStdString();
    f.descrizione = text4->text().toStdString();
    f.cliente = text5->text().toStdString();
    f.totale = text6->valore();
    f.sezione = text7->text().toStdString();
    // Carries the box alone: in a variant that is always deferred this stays false, and the save
    // learns of the deferral from the variante_ passed beside it.
    f.differita = differita_ && differita_->isChecked();
    // Without a due-date box the answer is true; only an unticked box turns the due dates off.
    f.scadenze = !scadenze_ || scadenze_->isChecked();
    righe->leggi(f.righe);
    return f;
}

// For the four cell fields riga must be a valid row index, as it is used unchecked; for the header
// fields it is ignored.
QWidget* mcfv::campo(Campo c, int riga) const {
    switch (c) {
        case Campo::Text1: return Text1;
        case Campo::text2: return text2;
        case Campo::text3: return text3;
        case Campo::text5: return text5;
        case Campo::text6: return text6;
        case Campo::text7: return text7;
        case Campo::controp: return controp[riga];
        case Campo::imponibile: return imponibile[riga];
        case Campo::codiva: return codiva[riga];
        case Campo::Nessuno: return nullptr;
    }
    return nullptr;
}

bool mcfv::registra_movimento() {
    const bool rivede = revisione(variante_);
    // A revision whose posting was not loaded has no original to replace.
    if (rivede && !caricata_) return false;
    FatturaVendita f = fattura();
    // The original goes along only for a revision; a null pointer marks a new invoice.
    RisultatoVendita r = in_attesa([&] { return registra_fattura(ctx_, f, variante_, rivede ? &originale_ : nullptr); });
    return concludi_salvataggio(r.esito == EsitoVendita::Registrata, r.registrato, r.errore, f,
                                [this](Campo c, int riga) { return campo(c, riga); });
}

bool mcfv::elimina_movimento() {
    return elimina_revisione(originale_.movimento, [this] { return elimina_fattura(ctx_, originale_) == journal::EsitoMovimento::Fatto; });
}

// Opening a revision reads the posting and changes nothing; a posting that has gone, or a collected invoice the
// user leaves alone, closes the form.
void mcfv::carica_revisione() {
    // Either early return leaves caricata_ false, so registra_movimento does nothing in the time
    // before the form closes.
    if (!revisione_letta(carica_fattura(ctx_, ctx_.numero_registrazione_revisione, variante_, originale_), 593)) return;
    if (!revisione_pagata_confermata(originale_.movimento, originale_.incassata, domanda_fattura_incassata(originale_),
                                     "Attenzione"))
        return;
    if (originale_.righe_eccedenti) ctx_.messaggio(MSG_RIGHE_ECCEDENTI, core::MSG_ATTENZIONE, "Attenzione");
    caricata_ = true;
    // Points into originale_ and is no copy, so it follows any change to that member.
    letta_ = &originale_.movimento;
    mostra(originale_.fattura);
    Text1->setFocus(Qt::OtherFocusReason);
}

// The due-date box is not touched here: it keeps the tick it was built with, whatever was loaded.
void mcfv::mostra(const FatturaVendita& f) {
    Text1->imposta_testo(QString::fromStdString(f.data_registrazione));
    text2->setText(QString::fromStdString(f.numero));
    text3->imposta_testo(QString::fromStdString(f.data_documento));
    text4->setText(QString::fromStdString(f.descrizione));
    text5->setText(QString::fromStdString(f.cliente));
    text6->imposta_valore(f.totale);
    text7->setText(QString::fromStdString(f.sezione));
    if (differita_) differita_->setChecked(f.differita);
    righe->mostra(f.righe);
}

}  // namespace postings::forms
