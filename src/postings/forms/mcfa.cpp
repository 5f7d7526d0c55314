/*
 * Holds the common behaviour of the purchase document forms and two forms built on it, one
 * entering a new invoice and one revising a posted one. The base class creates the shared widgets,
 * but each derived constructor arranges the page, because header lines and tab order differ.
 * Entering the protocol field proposes the next number of the section, and leaving it checks the
 * number. Saving goes from the widgets through the virtual documento to registra_acquisto. A
 * revision also loads originale_, which the save, the deletion and the protocol check then use as
 * their reference.
 */
#include "postings/forms/mcfa.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/parti.h"
#include "core/controlli.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"
#include "core/forms/stampe_definitive.h"
#include "core/messaggi.h"
#include "core/store/records/piano_conti.h"
#include "core/store/store.h"
#include "journal/movimento_generico.h"

namespace postings::forms {

namespace {

constexpr int CIFRE_INTERE = 8;
// Report positions of the protocol proposal.
constexpr int POS_PROPOSTA_FATTURA = 274;
constexpr int POS_PROPOSTA_NOTA = 343;

}  // namespace

// ---- What the purchase forms share ----

ModuloAcquisto::ModuloAcquisto(core::Contesto& ctx, TipoAcquisto tipo, int n_righe, const char* sezione,
                               bool revisione, QWidget* parent)
    : ModuloDocumentoIva(ctx,
                         {.sezione = sezione,
                          .cifre_numero = LUNGHEZZA_NUMERO_DOCUMENTO,
                          .numero_solo_cifre = false,
                          .intestatario = "f",
                          .revisione = revisione,
                          .registro = core::RegistroIva::Acquisti},
                         parent),
      tipo_(tipo) {
    // Set before any proposal can run, since proponi_protocollo gives up on an empty section.
    sezione_->setText("1");
    text7 = new core::forms::CampoTesto(ctx_, this);
    text7->setObjectName("text7");
    text7->setMaxLength(CIFRE_PROTOCOLLO);
    text7->imposta_solo_cifre('0');
    // Proposing on entry rather than on construction means the section chosen by then decides the
    // counter. prepara_revisione removes this hook.
    text7->imposta_all_ingresso([this] { proponi_protocollo(); });
    righe = new RigheIva(ctx_, this, text6,
                         {.righe = n_righe, .sblocca_al_clic = true, .sempre_al_codice = true, .acquisti = true});

    core::forms::controlla_all_uscita(text7, [this] { return controlla_protocollo(); });

    Check1 = new QCheckBox("Iva a detraibilità differita", this);
    Check1->setObjectName("Check1");
    Check1->setFocusPolicy(Qt::NoFocus);
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "Nuovo &fornitore", "Command2");
    command3 = core::forms::pulsante(this, "Nuovo &sottoc.", "command3");
    command4 = core::forms::pulsante(this, "&Annulla", "command4");
    connect(command1, &QPushButton::clicked, this, &ModuloAcquisto::registra_movimento);
    connect(Command2, &QPushButton::clicked, this, [] {
        if (auto* p = core::forms::principale()) p->mostra_form("regforn", false);
    });
    connect(command3, &QPushButton::clicked, this, [] {
        if (auto* p = core::forms::principale()) p->mostra_form("RPC", false);
    });
    // A revision's command4 is "&Elimina" (prepara_revisione).
    if (!revisione) core::forms::pulsante_uscita(command4, this);
    core::forms::gestisci_tasti_modulo(this);
}

QGridLayout* ModuloAcquisto::impagina_testata(const QString& didascalia_totale) {
    QGridLayout* testata = testata_documento(this, Text1, sezione_, text2, text3, text4);
    testata->addWidget(etichetta(this, "Protocollo:", "Label12"), 1, 4);
    testata->addWidget(text7, 1, 5);
    testata->addWidget(etichetta(this, "Fornitore:", "Label5"), 2, 0);
    testata->addWidget(text5, 2, 1, 1, 3);
    testata->addWidget(etichetta(this, didascalia_totale, "Label6"), 2, 4);
    testata->addWidget(text6, 2, 5);
    return testata;
}

// Links each widget of catena to the one before it: {A, B, C} gives A to B and B to C, and the
// rows then follow C. The widgets must exist already, and catena should not be empty, because its
// last element is the starting point for the rows. The layout is returned so that the caller can
// append its own boxes and buttons.
QVBoxLayout* ModuloAcquisto::impagina(QGridLayout* testata, std::initializer_list<QWidget*> catena) {
    QWidget* precedente = nullptr;
    for (QWidget* w : catena) {
        if (precedente) setTabOrder(precedente, w);
        precedente = w;
    }
    righe->ordina_tabulazione(precedente);
    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(righe->griglia);
    l->addWidget(Check1);
    return l;
}

void ModuloAcquisto::date_caricate(std::initializer_list<core::forms::CampoData*> date) {
    for (core::forms::CampoData* d : date) {
        d->imposta_prepara(false);
        d->imposta_testo({});
    }
}

// Proposes the number after the last one used in the section. serie_registro_ holds the full
// counter key, prefix included, while ultimo_protocollo receives just the part after the prefix.
void ModuloAcquisto::proponi_protocollo() {
    const std::string sezione = sezione_->text().toStdString();
    if (sezione.empty()) return;
    // Only a one-character section from "1" to "9" selects a counter. Other non-empty text leaves
    // the previous key in place: after "3", entering "12" still proposes from the counter of "3".
    // If no key was ever set, the next line ends the proposal.
    if (sezione.size() == 1 && sezione[0] >= '1' && sezione[0] <= '9') serie_registro_ = contatore_protocollo(sezione);
    if (serie_registro_.empty()) return;
    // A counter that cannot be read proposes nothing: what the field holds stays.
    auto ultimo = ultimo_protocollo(ctx_, serie_registro_.substr(std::string(PREFISSO_CONTATORE_PROTOCOLLO).size()),
                                    tipo_ == TipoAcquisto::Fattura ? POS_PROPOSTA_FATTURA : POS_PROPOSTA_NOTA);
    if (!ultimo) return;
    ultimo_protocollo_letto_ = *ultimo;
    // With 41 as the last protocol read, 42 is kept here and shown. The text is then selected, so
    // typing a different number replaces it.
    contatore_appoggio_ = *ultimo + 1;
    text7->setText(QString::number(contatore_appoggio_));
    text7->selectAll();
}

bool ModuloAcquisto::controlla_protocollo() {
    const std::string sezione = sezione_->text().toStdString();
    // A loaded revision hands over its own protocol key, so the lookup can tell the document's own
    // entry from another one's. A new document passes an empty string.
    const std::string propria = caricata_ ? originale_.chiave_protocollo : std::string{};
    if (protocollo_registrato(ctx_, sezione, text7->text().toStdString(), propria)) {
        ctx_.beep();
        ctx_.messaggio(testo_protocollo_registrato(ctx_, sezione, text7->text().toStdString(), propria),
                       core::MSG_ATTENZIONE, "Errore");
        return false;
    }
    // Reached once the protocol is found free, and it does not affect the result: the field can be
    // left whatever this finds.
    if (!revisione_) avvisa_altra_sezione();
    return true;
}

bool ModuloAcquisto::iva_differita() const { return Check1->isChecked(); }
bool ModuloAcquisto::riga_differita(const RigaFattura& r) const {
    // The namespace qualifier is required: inside the class the bare name finds this member, which
    // hides the free function of the same name.
    return postings::riga_differita(ctx_, iva_differita(), r);
}

void ModuloAcquisto::intestatario_accettato(const accounts::VoceTrovata& voce) {
    if (revisione_) return;  // the rows stay as loaded
    righe->proponi_prima_riga(ULTIME_FATTURA_ACQUISTO, voce.codice);
}

DocumentoAcquisto ModuloAcquisto::documento() const {
    DocumentoAcquisto d;
    d.tipo = tipo_;
    d.data_registrazione = Text1->testo().toStdString();
    d.numero = text2->text().toStdString();
    d.data_documento = text3->svuotata() ? std::string{} : text3->testo().toStdString();
    d.descrizione = text4->text().toStdString();
    d.fornitore = text5->text().toStdString();
    d.totale = text6->valore();
    d.protocollo = text7->text().toStdString();
    d.sezione = sezione_->text().toStdString();
    d.differita = Check1->isChecked();
    // Without a due-date box, as in registration, scadenze_ is null and due dates are requested; a
    // revision follows its box.
    d.scadenze = !scadenze_ || scadenze_->isChecked();
    d.righe = righe->righe();
    return d;
}

void ModuloAcquisto::mostra(const DocumentoAcquisto& d) {
    Text1->imposta_testo(QString::fromStdString(d.data_registrazione));
    text2->setText(QString::fromStdString(d.numero));
    text3->imposta_testo(QString::fromStdString(d.data_documento));
    text4->setText(QString::fromStdString(d.descrizione));
    text5->setText(QString::fromStdString(d.fornitore));
    text7->setText(QString::fromStdString(d.protocollo));
    sezione_->setText(QString::fromStdString(d.sezione));
    Check1->setChecked(d.differita);
    righe->mostra(d.righe);
    // After the rows, which recompute the total from their cells: the total as posted.
    text6->imposta_valore(d.totale);
}

// To be called from the derived constructor once its widgets and layout exist. Loading calls the
// virtual mostra, and during construction C++ dispatches to the class whose constructor is
// running, so a call from the base constructor would miss a derived override.
void ModuloAcquisto::prepara_revisione(QCheckBox* scadenze) {
    scadenze_ = scadenze;
    // Drops the proposal hook, otherwise entering the field would overwrite the protocol loaded
    // from the posting.
    text7->imposta_all_ingresso({});
    command4->setText("&Elimina");
    // For a revision the constructor did not make command4 an exit button, so this connection does
    // not compete with a close.
    connect(command4, &QPushButton::clicked, this, &ModuloAcquisto::elimina_movimento);
    Command2->hide();
    command3->hide();
    carica_revisione();
}

core::Registrato ModuloAcquisto::scritte_alla_data(const std::string& data) {
    core::Registrato r;
    // A new document, or a revision that did not load, has no earlier posting to look at and
    // yields an empty result.
    if (!revisione_ || !caricata_) return r;
    const int s = voci_alla_data(ctx_, originale_, core::data_a_chiave(data), r);
    if (s == core::STATO_OK) return r;
    core::errore_archivio(ctx_, s, core::OP_LETTURA_DATI, core::ARCHIVIO_IVA_SOSPESA_FORNITORI,
                          tipo_ == TipoAcquisto::Fattura ? 566 : 484);
    // A fresh empty value instead of r, which the failed read may have filled in part.
    return {};
}

// Opening a revision reads the posting and changes nothing; a posting that has gone, or a paid document the user
// leaves alone, closes the form.
void ModuloAcquisto::carica_revisione() {
    const int s = carica_acquisto(ctx_, ctx_.numero_registrazione_revisione, tipo_, originale_);
    if (!revisione_letta(s, tipo_ == TipoAcquisto::Fattura ? 566 : 484)) return;
    if (!revisione_pagata_confermata(originale_.movimento, originale_.pagato, domanda_documento_pagato(originale_),
                                     "Attenzione"))
        return;
    // Set after both the read and the question have passed. The early returns above leave it
    // false, and registra_movimento and scritte_alla_data then do nothing with originale_.
    caricata_ = true;
    // Points into a member, so it stays valid for as long as the form exists.
    letta_ = &originale_.movimento;
    mostra(originale_.documento);
    Text1->setFocus(Qt::OtherFocusReason);
}

bool ModuloAcquisto::elimina_movimento() {
    return elimina_revisione(originale_.movimento, [this] { return elimina_acquisto(ctx_, originale_) == journal::EsitoMovimento::Fatto; });
}

QWidget* ModuloAcquisto::campo(CampoAcquisto c, int riga) const {
    switch (c) {
        case CampoAcquisto::Text1: return Text1;
        case CampoAcquisto::numero: return text2;
        case CampoAcquisto::data_documento: return text3;
        case CampoAcquisto::fornitore: return text5;
        case CampoAcquisto::totale: return text6;
        case CampoAcquisto::protocollo: return text7;
        case CampoAcquisto::sezione: return sezione_;
        // Row codes are resolved by RigheIva, the one place where riga counts; the header codes
        // above ignore it.
        default: return righe->cella(c, riga);
    }
}

bool ModuloAcquisto::registra_movimento() {
    if (revisione_ && !caricata_) return false;
    DocumentoAcquisto d = documento();
    // The null pointer marks a new document; a revision passes the posting it was loaded from,
    // which the save is to replace.
    RisultatoAcquisto r = in_attesa([&] { return registra_acquisto(ctx_, d, revisione_ ? &originale_ : nullptr); });
    // The protocol the save moved to stays on screen.
    text7->setText(QString::fromStdString(d.protocollo));
    return concludi_salvataggio(r.esito == EsitoAcquisto::Registrato, r.registrato, r.errore, d,
                                [this](CampoAcquisto c, int riga) { return campo(c, riga); });
}

void ModuloAcquisto::svuota() {
    ModuloDocumentoIva::svuota();
    text7->clear();
}

// ---- The purchase invoice ----

MCFA::MCFA(core::Contesto& ctx, QWidget* parent)
    : ModuloAcquisto(ctx, TipoAcquisto::Fattura, RIGHE_FATTURA_ACQUISTO, "text8", false, parent) {
    setObjectName("MCFA");
    setWindowTitle("Registrazione fattura acquisto");
    // Another name for the base's section field, which was created as "text8" through the
    // constructor argument.
    text8 = sezione_;
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    for (const std::string& c : accounts::condizioni_pagamento(ctx_)) Combo1->addItem(QString::fromStdString(c));
    // Starts with no terms selected. Unless the user or the supplier's card sets them, documento
    // reports con_pagamento as false.
    Combo1->setCurrentIndex(-1);
    command5 = core::forms::pulsante(this, "Aggiorna sc&heda", "command5");
    connect(command5, &QPushButton::clicked, this, [this] {
        // There is no supplier card to update while the field is empty. Otherwise the terms on
        // screen are passed, which is an empty string when none are selected.
        if (text5->text().isEmpty()) return;
        aggiorna_condizione_fornitore(ctx_, text5->text().toStdString(), Combo1->currentText().toStdString());
    });

    QGridLayout* testata = impagina_testata("Totale:");
    testata->addWidget(etichetta(this, "Pagamento:", "Label13"), 3, 0);
    testata->addWidget(Combo1, 3, 1, 1, 3);
    testata->addWidget(command5, 3, 4);

    // The section before the protocol, whose proposal depends on it. Tab goes on from the terms to the rows:
    // "Aggiorna scheda" stands after them, out of the way of a Space typed as the entry goes on.
    QVBoxLayout* l = impagina(testata, {Text1, text8, text2, text3, text4, text7, text5, Combo1});
    setTabOrder(righe->codiva.back(), command5);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, command3, command4}));

    text4->setText("Fattura acquisto");
    Text1->azzera();
    // Paired with the call in closeEvent that enables it again, so the supplier credit note stays
    // disabled while this form is open. A new way of ending the form must keep the pair.
    core::forms::disabilita_nota_credito_fornitore();
    Text1->setFocus(Qt::OtherFocusReason);
}

void MCFA::closeEvent(QCloseEvent* e) {
    core::forms::abilita_nota_credito_fornitore();
    ModuloAcquisto::closeEvent(e);
}

DocumentoAcquisto MCFA::documento() const {
    DocumentoAcquisto d = ModuloAcquisto::documento();
    // Records just whether terms are chosen; their text does not go into the document.
    d.con_pagamento = !Combo1->currentText().isEmpty();
    return d;
}

void MCFA::svuota() {
    ModuloAcquisto::svuota();
    Combo1->setCurrentIndex(-1);
}

void MCFA::intestatario_accettato(const accounts::VoceTrovata& voce) {
    // The card's terms must match a list entry exactly. An unknown text gives -1 and empty terms
    // are excluded by the test below, and in both cases the current selection stays.
    int i = Combo1->findText(QString::fromStdString(voce.voce.condizione_pagamento), Qt::MatchExactly);
    if (i >= 0 && !voce.voce.condizione_pagamento.empty()) Combo1->setCurrentIndex(i);
    ModuloAcquisto::intestatario_accettato(voce);
}

// ---- The purchase invoice revision ----

MCFA2::MCFA2(core::Contesto& ctx, QWidget* parent)
    : ModuloAcquisto(ctx, TipoAcquisto::Fattura, RIGHE_FATTURA_ACQUISTO, "text8", true, parent) {
    setObjectName("MCFA2");
    setWindowTitle("Revisione fattura acquisto");
    text8 = sezione_;
    check2 = new QCheckBox("Registra anche nello scadenzario", this);
    check2->setObjectName("check2");
    check2->setFocusPolicy(Qt::NoFocus);
    check2->setChecked(true);
    // Has to come before prepara_revisione: it blanks both dates, so running it after the load
    // would wipe those of the posting.
    date_caricate({Text1, text3});

    QVBoxLayout* l = impagina(impagina_testata("Totale:"), {Text1, text8, text2, text3, text4, text7, text5});
    l->addWidget(check2);
    l->addLayout(core::forms::riga_pulsanti({command1, command4}));
    // Comes last because it loads the posting into the finished page. It also hands over check2,
    // whose state documento reads at each save.
    prepara_revisione(check2);
}

}  // namespace postings::forms
