/*
 * Enters one day's receipts and, through the derived form, revises or deletes posted ones. On
 * entry, leaving the registration date proposes accounts, entering the number proposes the next
 * one, and leaving it copies the date and refuses a number already taken. A save gathers the
 * fields into a Corrispettivo, runs under the hourglass and passes its result to
 * esito_salvataggio, which ends in the tail shared by the document forms. The revision loads its
 * posting while being constructed, and saving or deleting depends on that load having succeeded.
 */
#include "postings/forms/mcco.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/forms/pulsanti.h"
#include "core/messaggi.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/piano_conti.h"
#include "core/store/store.h"
#include "journal/movimento_generico.h"
#include "postings/comuni.h"
#include "postings/forms/proposta.h"

namespace postings::forms {

namespace {

// Report positions of the number proposal and of the revision's load.
constexpr int POS_PROPOSTA = 274;
constexpr int POS_CARICAMENTO = 510;

}  // namespace

mcco::mcco(core::Contesto& ctx, QWidget* parent) : mcco(ctx, false, parent) {}

// The named options must keep the order in which OpzioniTestata declares them, or the initializer
// does not compile. Those left out keep their defaults, so the number still takes digits only.
mcco::mcco(core::Contesto& ctx, bool revisione, QWidget* parent)
    : ModuloDocumentoIva(ctx,
                         {.sezione = "text7",
                          .sezione_zero_vale_uno = false,
                          .cifre_numero = CIFRE_NUMERO_CORRISPETTIVO,
                          .intestatario = "s",
                          .revisione = revisione,
                          .documento_nell_esercizio = true,
                          .liquidazione_dal_documento = true,
                          .proponi_immagine = false},
                         parent) {
    setObjectName(revisione ? "mcco2" : "mcco");
    setWindowTitle(revisione ? "Revisione corrispettivo" : "Registrazione corrispettivo");
    text7 = sezione_;
    // The revision keeps the number it loaded; a new one proposes the next.
    if (!revisione_) {
        // proponi_numero selects the text itself after writing the proposal, so the field's own
        // selection on entry is turned off.
        text2->imposta_seleziona_contenuto(false);
        text2->imposta_all_ingresso([this] { proponi_numero(); });
    }
    Check1 = new QCheckBox("Scorporo Iva ", this);
    Check1->setObjectName("Check1");
    Check1->setChecked(!revisione_);
    // The split is passed as a function, so the rows read the box as it stands when they ask, not
    // as it was at construction.
    righe = new RigheIva(ctx_, this, text6,
                         {.righe = RIGHE_CORRISPETTIVO,
                          .sempre_al_codice = true,
                          .solo_sottoconti = true,
                          .sblocca_dopo_calcolo = true,
                          .scorporo = [this] { return Check1->isChecked(); }});

    core::forms::controlla_all_uscita(text2, [this] { return controlla_numero(); });
    cassa_proposta_ = new CampiProposti(this, {text5});

    command1 = core::forms::pulsante(this, "&Registra", "command1");
    command4 = core::forms::pulsante(this, revisione_ ? "&Elimina" : "&Annulla", "command4");
    // registra_movimento is virtual, so in the revision this same connection runs the override of
    // mcco2.
    connect(command1, &QPushButton::clicked, this, &mcco::registra_movimento);
    // In the revision command4 is left unconnected here; the constructor of mcco2 ties it to the
    // deletion.
    if (!revisione_) core::forms::pulsante_uscita(command4, this);

    QGridLayout* testata = testata_documento(this, Text1, text7, text2, text3, text4, "Descrizione :");
    testata->addWidget(etichetta(this, "Sottoconto:", "Label5"), 2, 0);
    testata->addWidget(text5, 2, 1, 1, 3);
    testata->addWidget(etichetta(this, "Importo: ", "Label6"), 2, 4);
    testata->addWidget(text6, 2, 5);

    for (auto [a, b] : {std::pair<QWidget*, QWidget*>{Text1, text7}, {text7, text2}, {text2, text3}, {text3, text4},
                        {text4, text5}})
        setTabOrder(a, b);
    // The rows continue the chain from text5 and hand back its last widget, from which the buttons
    // go on.
    QWidget* ultimo = righe->ordina_tabulazione(text5);
    setTabOrder(ultimo, command1);
    setTabOrder(command1, command4);
    setTabOrder(command4, Check1);

    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(righe->griglia);
    l->addWidget(Check1);
    l->addLayout(core::forms::riga_pulsanti({command1, command4}));

    core::forms::gestisci_tasti_modulo(this);
    if (!revisione_) {
        text4->setText("Corrispettivo");
        text7->setText("1");
        Text1->azzera();
    }
    Text1->setFocus(Qt::OtherFocusReason);
}

void mcco::data_registrazione_accettata() {
    if (!revisione_) proponi_ultimi_conti();
}

// The accounts and code of the last receipts, each time the date is accepted, into the fields that hold nothing
// of the user's; a chart entry gone since leaves its field as it is.
void mcco::proponi_ultimi_conti() {
    core::RecUltimeRighe u;
    if (leggi_ultime_righe(ctx_, ULTIME_CORRISPETTIVI, PARTE_ULTIME_CORRISPETTIVI, u) != core::STATO_OK) return;
    // Turns a stored account code into its chart description. With an empty code or a failed read
    // it returns the text the field already has, so proposing it changes nothing.
    auto descrizione = [this](const std::string& codice, const QString& altrimenti) {
        core::RecPianoConti voce;
        if (codice.empty() || ctx_.hnd_pc.leggi_uguale(codice, voce) != core::STATO_OK) return altrimenti;
        return QString::fromStdString(voce.descrizione);
    };
    cassa_proposta_->proponi({descrizione(u.ultimo_conto_cassa, text5->text())});
    righe->proponi_prima_riga(descrizione(u.ultima_contropartita, righe->controp[0]->text()),
                              QString::fromStdString(u.ultimo_codice_iva));
}

// Runs each time the number field is entered and replaces its content once a last number is found.
// It needs the section first: an empty one proposes nothing, and serie_registro_ changes only for
// a section that passes sezione_valida.
void mcco::proponi_numero() {
    const std::string sezione = text7->text().toStdString();
    if (sezione.empty()) return;
    if (sezione_valida(sezione)) serie_registro_ = contatore_corrispettivi(sezione);
    if (serie_registro_.empty()) return;
    // serie_registro_ is the whole counter key; the lookup wants only what follows the prefix,
    // hence the substr.
    auto ultimo =
        ultimo_corrispettivo(ctx_, serie_registro_.substr(std::string(PREFISSO_CONTATORE_CORRISPETTIVI).size()),
                             POS_PROPOSTA);
    if (!ultimo) return;
    // With 41 as the last number, ultimo_protocollo_letto_ becomes 41, while contatore_appoggio_
    // and the field become 42.
    ultimo_protocollo_letto_ = *ultimo;
    contatore_appoggio_ = *ultimo + 1;
    text2->setText(QString::number(contatore_appoggio_));
    text2->selectAll();
}

bool mcco::controlla_numero() {
    // On a new form the document date follows the registration date each time the number is left,
    // even when the number is then refused.
    if (!revisione_) text3->imposta_testo(Text1->testo());
    // propria_ is empty on a new form. In the revision it holds the posting's own key, without
    // which its unchanged number would be refused as taken.
    if (corrispettivo_registrato(ctx_, text7->text().toStdString(), text2->text().toStdString(), propria_)) {
        ctx_.beep();
        ctx_.messaggio(MSG_CORRISPETTIVO_REGISTRATO, core::MSG_ATTENZIONE, "Errore");
        return false;
    }
    return true;
}

QWidget* mcco::campo(CampoCorrispettivo c, int riga) const {
    switch (c) {
        case CampoCorrispettivo::Text1: return Text1;
        case CampoCorrispettivo::text2: return text2;
        case CampoCorrispettivo::text3: return text3;
        case CampoCorrispettivo::text5: return text5;
        case CampoCorrispettivo::text6: return text6;
        // Values without a header field above are looked up in the grid, where riga picks the row.
        default: return righe->cella(c, riga);
    }
}

Corrispettivo mcco::corrispettivo() const {
    Corrispettivo c;
    c.data_registrazione = Text1->testo().toStdString();
    c.numero = text2->text().toStdString();
    c.data_documento = text3->svuotata() ? std::string{} : text3->testo().toStdString();
    c.descrizione = text4->text().toStdString();
    c.cassa = text5->text().toStdString();
    c.totale = text6->valore();
    c.sezione = text7->text().toStdString();
    righe->leggi(c.righe);
    return c;
}

// Fill the rows before the total: the grid shares text6, and setting the total last lets the
// posted amount stand.
void mcco::mostra(const Corrispettivo& c) {
    Text1->imposta_testo(QString::fromStdString(c.data_registrazione));
    text7->setText(QString::fromStdString(c.sezione));
    text2->setText(QString::fromStdString(c.numero));
    text3->imposta_testo(QString::fromStdString(c.data_documento));
    text4->setText(QString::fromStdString(c.descrizione));
    text5->setText(QString::fromStdString(c.cassa));
    righe->mostra(c.righe);
    // The total as posted, not the grid's sum.
    text6->imposta_valore(c.totale);
}

bool mcco::esito_salvataggio(const Corrispettivo& c, const RisultatoCorrispettivo& r) {
    // Must come before the tail, which empties the form after a save; set later, the saved number
    // would reappear in the cleared field.
    text2->setText(QString::fromStdString(c.numero));
    return concludi_salvataggio(r.esito == EsitoCorrispettivo::Registrato, r.registrato, r.errore, c,
                                [this](CampoCorrispettivo c, int riga) { return campo(c, riga); });
}

bool mcco::registra_movimento() {
    // The same c goes through the save and on to esito_salvataggio, so a number or document date
    // completed there reaches the screen.
    Corrispettivo c = corrispettivo();
    RisultatoCorrispettivo r = in_attesa([&] { return registra_corrispettivo(ctx_, c); });
    return esito_salvataggio(c, r);
}

// ---- The revision ----

mcco2::mcco2(core::Contesto& ctx, QWidget* parent) : mcco(ctx, true, parent) {
    connect(command4, &QPushButton::clicked, this, &mcco2::elimina_movimento);
    // On a failed load the error is told, the form closes once shown, and caricata_ stays false,
    // which makes both saving and deleting return at once.
    if (!revisione_letta(carica_corrispettivo(ctx_, ctx_.numero_registrazione_revisione, originale_), POS_CARICAMENTO))
        return;
    caricata_ = true;
    // Points into the member originale_, so it stays valid as long as the form does.
    letta_ = &originale_.movimento;
    propria_ = originale_.chiave;
    mostra(originale_.corrispettivo);
    Text1->setFocus(Qt::OtherFocusReason);
}

bool mcco2::registra_movimento() {
    if (!caricata_) return false;
    Corrispettivo c = corrispettivo();
    // The posting as loaded goes along with the corrected receipts, so the save knows what it
    // replaces.
    RisultatoCorrispettivo r = in_attesa([&] { return registra_revisione_corrispettivo(ctx_, originale_, c); });
    return esito_salvataggio(c, r);  // refused, the form keeps what was typed
}

bool mcco2::elimina_movimento() {
    // The lambda runs only after the shared checks and the user's confirmation; any result but
    // Fatto leaves the form open.
    return elimina_revisione(originale_.movimento, [this] { return elimina_corrispettivo(ctx_, originale_) == journal::EsitoMovimento::Fatto; });
}

}  // namespace postings::forms
