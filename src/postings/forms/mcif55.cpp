/*
 * Posts the collection of invoices with deferred VAT, or their payment on the purchase side,
 * through one window whose labels, account kinds and queries come from the LatoDifferito it was
 * built with. Leaving text5 resolves the party to a code, and that code drives the proposed
 * counter-account and both lists. Selecting lines in List1 recomputes the total, while lines
 * selected in List2 name the due dates to settle. Saving packs the fields and the selected keys
 * into an IncassoDifferito for registra_incasso_differito; a refusal comes back as a message,
 * refreshed lists if asked for, and the focus on the field concerned.
 */
#include "postings/forms/mcif55.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/menu_modifica.h"
#include "core/forms/pulsanti.h"
#include "core/forms/stampe_definitive.h"
#include "core/messaggi.h"
#include "core/print/avvisi_stampa.h"
#include "vat/forms/comune.h"
#include "vat/forms/liste_sospese.h"
#include "postings/forms/righe_iva.h"
#include "postings/forms/salvataggio.h"
#include "postings/incassi.h"

namespace postings::forms {

namespace {

constexpr int CIFRE_NUMERO = 6;
constexpr int LUNGHEZZA_DESCRIZIONE = 25;

QString q(const std::string& s) { return QString::fromStdString(s); }

// parte is the text of text5 as typed, so the question shows the name the user sees and not the
// internal code.
std::string domanda_senza_scadenze(const LatoDifferito& lato, const std::string& parte) {
    return "Nessuna scadenza aperta di " + parte + " è stata scelta: registrare " +
           (lato.incasso ? "l'incasso" : "il pagamento") + " lasciandole tutte aperte?";
}

}  // namespace

MCIF55::MCIF55(core::Contesto& ctx, QWidget* parent) : MCIF55(ctx, differita_incasso(), parent) {}

// lato is kept by reference and read again at each listing and each save, so it must outlive the
// window.
MCIF55::MCIF55(core::Contesto& ctx, const LatoDifferito& lato, QWidget* parent)
    : QWidget(parent), ctx_(ctx), lato_(lato) {
    setObjectName(lato_.nome_form);
    setWindowTitle(QString::fromUtf8(lato_.titolo));

    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    text2 = new core::forms::CampoTesto(ctx_, this);
    text2->setObjectName("text2");
    // A collection's number is a number; a payment's is the supplier's text.
    if (lato_.incasso) {
        text2->setMaxLength(CIFRE_NUMERO);
        text2->imposta_solo_cifre('0');
    }
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text3->imposta_prepara(true);
    text3->imposta_solo_cifre('0');
    // The document date starts emptied, and incasso() turns svuotata() into an empty string, so a
    // date nobody gave reaches the save as missing and not as some default day.
    text3->svuota();
    Check1 = new QCheckBox("Inserimento automatico numero e data fattura", this);
    Check1->setObjectName("Check1");
    Check1->setChecked(true);
    text4 = new core::forms::CampoTesto(ctx_, this);
    text4->setObjectName("text4");
    text4->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    text4->imposta_completamento_descrizione();
    text5 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo(lato_.tipo_ricerca), this);
    text5->setObjectName("text5");
    text5->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    text7 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("s"), this);
    text7->setObjectName("text7");
    text7->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    text7->imposta_seleziona_contenuto();
    contropartita_proposta_ = new CampiProposti(this, {text7});
    // On the payment side F9 brings the most-used accounts into an emptied counter-account.
    if (!lato_.incasso) text7->imposta_conti_frequenti(core::forms::ContiFrequenti::svuota_e_apri);
    // The total follows the chosen items; typing into it would post a sum no item justifies.
    text6 = new core::forms::CampoImporto(ctx_, 10, 2, true, this);
    text6->setObjectName("text6");
    text6->setReadOnly(true);
    text6->setFocusPolicy(Qt::NoFocus);
    text6->setStyleSheet("background: lightgray");
    core::forms::senza_menu_modifica(text6);
    List1 = vat::forms::lista_fissa(this, "List1");
    List2 = vat::forms::lista_fissa(this, "List2");
    // Connected once text6 exists, because the slot writes the total into it.
    connect(List1, &QListWidget::itemSelectionChanged, this, &MCIF55::scegli_partita_aperta);
    // Coming back to the party field drops the listed lines at once, so items of the previous
    // party cannot stay selected while another name is typed. Leaving the field with a recognised
    // name fills both lists again through elenca().
    text5->imposta_all_ingresso([this] {
        List1->clear();
        List2->clear();
    });

    // The items take the collection's day: the settlement goes by it.
    core::forms::controlla_all_uscita(Text1, [this] {
        return accetta_data_registrazione(
            ctx_, Text1, false,
            {.liquidazione = true, .data_liquidazione = lato_.incasso ? core::DATA_INCASSO : core::DATA_PAGAMENTO});
    });
    // An untouched document date takes the registration date before it is checked: with 5 March in
    // Text1, passing through text3 without typing puts 5 March there.
    core::forms::controlla_all_uscita(text3, [this] {
        if (text3->intatta()) text3->imposta_testo(Text1->testo());
        std::string data = text3->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });
    core::forms::controlla_all_uscita(text5, [this] { return controlla_intestatario(); });
    core::forms::controlla_all_uscita(text7, [this] { return controlla_contropartita(); });

    command1 = core::forms::pulsante(this, "&Registra", "command1");
    command4 = core::forms::pulsante(this, "&Annulla", "command4");
    connect(command1, &QPushButton::clicked, this, &MCIF55::registra_movimento);
    core::forms::pulsante_uscita(command4, this);

    auto* g = new QGridLayout;
    g->addWidget(vat::forms::etichetta_fissa(this, "Data reg.:", "Label1"), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(vat::forms::etichetta_fissa(this, "N. doc.:", "Label2"), 1, 0);
    g->addWidget(text2, 1, 1);
    g->addWidget(vat::forms::etichetta_fissa(this, "Data doc.:", "Label3"), 1, 2);
    g->addWidget(text3, 1, 3);
    g->addWidget(Check1, 1, 4);
    g->addWidget(vat::forms::etichetta_fissa(this, "Descrizione:", "Label4"), 2, 0);
    g->addWidget(text4, 2, 1, 1, 3);
    g->addWidget(vat::forms::etichetta_fissa(this, lato_.etichetta_parte, "Label5"), 3, 0);
    g->addWidget(text5, 3, 1, 1, 3);
    g->addWidget(vat::forms::etichetta_fissa(this, "Contropartita:", "Label7"), 4, 0);
    g->addWidget(text7, 4, 1, 1, 3);
    g->addWidget(vat::forms::etichetta_fissa(this, "Totale:", "Label6"), 4, 4);
    g->addWidget(text6, 4, 5);

    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(vat::forms::etichetta_fissa(this, lato_.intestazione_voci, "Label8", true));
    l->addWidget(vat::forms::etichetta_fissa(this, lato_.titolo_voci, "Label9"));
    l->addWidget(List1);
    l->addWidget(vat::forms::etichetta_fissa(this, lato_.intestazione_scadenze, "Label10", true));
    l->addWidget(vat::forms::etichetta_fissa(this, lato_.titolo_scadenze, "Label11"));
    l->addWidget(List2);
    l->addLayout(core::forms::riga_pulsanti({command1, command4}));

    // Each widget is chained to the one before it. text6 is left out because it takes no focus; a
    // new field must be inserted here at its place or the Tab key will reach it out of order.
    QWidget* ordine[] = {Text1, text2, text3, Check1, text4, text5, text7, List1, List2, command1, command4};
    for (std::size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    core::forms::gestisci_tasti_modulo(this);
    text4->setText(QString::fromUtf8(lato_.descrizione));
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

// Exit check of text5: false refuses the name. A true result with an empty code lets the user
// leave without listing anything; otherwise the code is stored first, since the proposal and
// elenca() both work from codice_cliente_.
bool MCIF55::controlla_intestatario() {
    std::string codice;
    // A payment takes agents as well as suppliers: the entry's own kind is checked when the side accepts it.
    std::string tipo = lato_.tipi.front();
    if (!text5->text().isEmpty()) {
        auto voce = accounts::cerca_voce(ctx_, text5->text().toStdString());
        // Only a kind listed in the side's tipi replaces the default. A supplier or agent found by
        // name is thus checked as what it is, while an unknown name, or an account of a foreign
        // kind, is still checked against the first kind and judged by that.
        if (voce && std::find(lato_.tipi.begin(), lato_.tipi.end(), voce->voce.tipo_conto) != lato_.tipi.end())
            tipo = voce->voce.tipo_conto;
    }
    if (!vat::forms::conto_del_tipo(ctx_, text5->text(), tipo.c_str(), &codice)) return false;
    if (codice.empty()) return true;
    codice_cliente_ = codice;
    const std::string proposta = ultima_contropartita(ctx_, lato_.partite(), codice_cliente_);
    // With no earlier counter-account to offer, text7 is left as it stands.
    if (!proposta.empty()) contropartita_proposta_->proponi({q(proposta)});
    elenca();
    return true;
}

// Rebuilds both lists for codice_cliente_, which must already be set. Selections do not survive,
// so after a refusal that asks for new lists the user chooses again from the current items.
void MCIF55::elenca() {
    // Emptied here too: a field left twice without being entered again must not list its items twice.
    List1->clear();
    List2->clear();
    for (const std::string& riga : scadenze_aperte_parte(ctx_, lato_, codice_cliente_)) vat::forms::aggiungi_riga(List2, riga);
    for (const VoceSospesa& v : voci_aperte_parte(ctx_, lato_, codice_cliente_))
        vat::forms::aggiungi_riga(List1, riga_voce_parte(lato_, v));
    // Called directly so that the total matches the rebuilt list without relying on a selection
    // signal from List1.
    scegli_partita_aperta();
}

bool MCIF55::controlla_contropartita() { return vat::forms::conto_del_tipo(ctx_, text7->text(), "s"); }

void MCIF55::scegli_partita_aperta() {
    // A total of the items that could be read would pass for the total of those chosen.
    if (auto totale = totale_voci(ctx_, vat::forms::chiavi_scelte(List1), lato_)) text6->imposta_valore(*totale);
    else text6->azzera();
}

// Takes the party and the counter-account as the text in the fields; codice_cliente_ is not passed
// on. The items and due dates travel as the keys of the selected lines, so the save does not
// depend on the text shown in the lists.
IncassoDifferito MCIF55::incasso() const {
    IncassoDifferito f;
    f.data_registrazione = Text1->testo().toStdString();
    f.numero = text2->text().toStdString();
    f.data_documento = text3->svuotata() ? std::string{} : text3->testo().toStdString();
    f.numero_fattura = Check1->isChecked();
    f.descrizione = text4->text().toStdString();
    f.cliente = text5->text().toStdString();
    f.contropartita = text7->text().toStdString();
    f.voci = vat::forms::chiavi_scelte(List1);
    f.scadenze = vat::forms::chiavi_scelte(List2);
    return f;
}

// Null means that no field is to blame, and rifiuta() then leaves the focus alone. The switch has
// no default, which lets the compiler warn when a new CampoDifferito is not mapped.
QWidget* MCIF55::campo(CampoDifferito c) const {
    switch (c) {
        case CampoDifferito::Text1: return Text1;
        case CampoDifferito::text2: return text2;
        case CampoDifferito::text3: return text3;
        case CampoDifferito::text5: return text5;
        case CampoDifferito::text7: return text7;
        case CampoDifferito::Nessuno: return nullptr;
    }
    return nullptr;
}

// The message comes first, then the lists, and the focus last, so that it ends on the field
// concerned whatever the earlier steps did to it.
void MCIF55::rifiuta(const ErroreDifferito& e) {
    vat::forms::mostra_rifiuto(ctx_, e.messaggio, e.titolo, e.mostrato);
    if (e.rielencare) elenca();
    if (QWidget* w = campo(e.campo)) w->setFocus(Qt::OtherFocusReason);
}

bool MCIF55::registra_movimento() {
    if (!vat::forms::conferma_campo_attivo(this, command1)) return false;
    // Read once, so the preliminary check, the question and the save all judge the same values.
    const IncassoDifferito f = incasso();
    // Money taken in or paid out that closes none of the party's open due dates leaves them all to be settled
    // again: asked, after the save's refusals, No keeping the form with the list to choose from.
    if (f.scadenze.empty() && List2->count() > 0) {
        if (const auto e = controlla_incasso_differito(ctx_, f, lato_)) {
            rifiuta(*e);
            return false;
        }
        if (ctx_.messaggio(domanda_senza_scadenze(lato_, f.cliente), core::MSG_DOMANDA_NO, "Attenzione") !=
            core::RISPOSTA_SI) {
            List2->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // The save can still refuse after the preliminary check has passed, so its own error is
    // handled below as well.
    const RisultatoDifferito r = core::forms::in_attesa([&] { return registra_incasso_differito(ctx_, f, lato_); });
    if (r.esito == EsitoDifferito::Registrato) core::forms::avvisa_registrato(ctx_, r.registrato);
    return concludi_registrazione(
        this, r.esito == EsitoDifferito::Registrato, false,
        [&] {
            if (r.errore) rifiuta(*r.errore);
        },
        [&] {
            // Clears what belongs to the posting just saved, including the party code that goes
            // with the lists. Text1, Check1, text4 and text7 are not touched here, so a run of
            // similar postings need not repeat them.
            text2->clear();
            text3->svuota();
            text5->clear();
            text6->azzera();
            List1->clear();
            List2->clear();
            codice_cliente_.clear();
        },
        text2);
}

}  // namespace postings::forms
