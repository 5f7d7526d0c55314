/*
 * Gives a collection or payment date to open deferred-VAT items picked from one list covering the
 * whole side, not a single party. The constructor fills the list, and registra_movimento sends the
 * date, the description, the state of Check1 and the selected keys to registra_data_incasso. The
 * list is then read again, so it keeps showing what is still open. As in the other deferred-VAT
 * form, the LatoDifferito decides sales or purchases and must outlive the window, which holds it
 * by reference.
 */
#include "postings/forms/mcif6.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/pulsanti.h"
#include "core/forms/stampe_definitive.h"
#include "core/messaggi.h"
#include "postings/forms/salvataggio.h"
#include "postings/iva_differita.h"
#include "vat/forms/comune.h"
#include "vat/forms/liste_sospese.h"

namespace postings::forms {

namespace {
constexpr int LUNGHEZZA_DESCRIZIONE = 25;
}

MCIF6::MCIF6(core::Contesto& ctx, QWidget* parent) : MCIF6(ctx, differita_incasso(), parent) {}

MCIF6::MCIF6(core::Contesto& ctx, const LatoDifferito& lato, QWidget* parent)
    : QWidget(parent), ctx_(ctx), lato_(lato) {
    const bool vendite = lato_.incasso;
    setObjectName(vendite ? "MCIF6" : "MCIF6F");
    setWindowTitle(vendite ? "Registrazione data incasso fattura con Iva ad esigibilità differita"
                           : "Registrazione data pagamento fattura con Iva a detraibilità differita");

    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    List1 = vat::forms::lista_fissa(this, "List1");
    Check1 = new QCheckBox(vendite ? "Registrazione movimento giroconto Iva ad esig. differita/Iva vendite"
                                   : "Registrazione movimento giroconto Iva a detr. differita/Iva acquisti",
                           this);
    Check1->setObjectName("Check1");
    Check1->setChecked(true);
    text4 = new core::forms::CampoTesto(ctx_, this);
    text4->setObjectName("text4");
    text4->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    text4->imposta_completamento_descrizione();
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    command4 = core::forms::pulsante(this, "&Annulla", "command4");
    connect(command1, &QPushButton::clicked, this, &MCIF6::registra_movimento);
    core::forms::pulsante_uscita(command4, this);

    // An untouched date takes today's day within the working year before the check, so leaving the
    // field without typing does not fail for want of a date.
    core::forms::controlla_all_uscita(Text1, [this] {
        if (Text1->intatta()) Text1->imposta_testo(QString::fromStdString(core::oggi_nell_anno_di_lavoro(ctx_)));
        std::string data = Text1->testo().toStdString();
        return core::controlla_data_esercizio(ctx_, data);
    });

    auto* testata = new QHBoxLayout;
    testata->addWidget(vat::forms::etichetta_fissa(this, "Data reg.:", "Label1"));
    testata->addWidget(Text1);
    testata->addWidget(vat::forms::etichetta_fissa(
        this,
        vendite ? "Selezionare gli importi da considerare incassati" : "Selezionare gli importi da considerare pagati",
        vendite ? "Label2" : "Label9"));
    auto* descrizione = new QHBoxLayout;
    descrizione->addWidget(vat::forms::etichetta_fissa(this, "Descrizione:", "Label4"));
    descrizione->addWidget(text4);
    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    // The captions are spaced by hand to stand over the columns of the rows from
    // righe_voci_aperte. The purchase side leaves more room for the number, which pushes the date
    // further right; a change to the row layout has to be matched here.
    l->addWidget(vat::forms::etichetta_fissa(
        this,
        vendite ? "   Numero  Data        Cliente                              Importo"
                : "   Numero             Data        Fornitore                            Importo",
        vendite ? "Label3" : "Label8", true));
    l->addWidget(List1, 1);
    l->addWidget(Check1);
    l->addLayout(descrizione);
    l->addLayout(core::forms::riga_pulsanti({command1, command4}));

    core::forms::gestisci_tasti_modulo(this);
    // Filled in at opening too, so a date is already there before the field is first left.
    Text1->imposta_testo(QString::fromStdString(core::oggi_nell_anno_di_lavoro(ctx_)));
    text4->setText(QString::fromUtf8(lato_.descrizione));
    elenca_iva_differita();
    Text1->setFocus(Qt::OtherFocusReason);
}

// Reads the open items afresh and drops any selection, since the keys live only in the list lines.
void MCIF6::elenca_iva_differita() {
    List1->clear();
    for (const std::string& riga : righe_voci_aperte(ctx_, lato_)) vat::forms::aggiungi_riga(List1, riga);
}

bool MCIF6::registra_movimento() {
    if (!vat::forms::conferma_campo_attivo(this, command1)) return false;
    std::string data = Text1->testo().toStdString();
    // Checked here as well as on leaving Text1, so the save does not depend on the focus having
    // passed through the field.
    if (!core::controlla_data_esercizio(ctx_, data)) {
        Text1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Any answer but yes returns before anything is written, with the list and its selection as
    // they were.
    if (ctx_.messaggio(lato_.incasso ? DOMANDA_DATA_INCASSO : DOMANDA_DATA_PAGAMENTO, core::MSG_DOMANDA_NO,
                       "Attenzione") != core::RISPOSTA_SI)
        return false;
    // The values are given by position: date, description, VAT giro, keys. Reordering the members
    // of DataIncassoDifferito means reordering them here.
    DataIncassoDifferito f{Text1->testo().toStdString(), text4->text().toStdString(), Check1->isChecked(),
                           vat::forms::chiavi_scelte(List1)};
    // With no line selected registra_data_incasso is not called. A ready-made Registrato result
    // with nothing in it takes its place, so the form goes on along the path of a successful save.
    const RisultatoDifferito r = core::forms::in_attesa([&] {
        return f.voci.empty() ? RisultatoDifferito{EsitoDifferito::Registrato, {}, {}, {}}
                              : registra_data_incasso(ctx_, f, lato_);
    });
    if (r.esito == EsitoDifferito::Registrato) core::forms::avvisa_registrato(ctx_, r.registrato);
    // The list follows the file: dated items leave it, and a refusal shows what changed meanwhile. The form
    // stays as it is otherwise.
    return concludi_registrazione(
        this, r.esito == EsitoDifferito::Registrato, false,
        [&] {
            // An unsuccessful outcome that carries no error ends without a message and leaves the
            // list alone.
            if (!r.errore) return;
            vat::forms::mostra_rifiuto(ctx_, r.errore->messaggio, r.errore->titolo, r.errore->mostrato);
            if (r.errore->rielencare) elenca_iva_differita();
        },
        [&] { elenca_iva_differita(); }, nullptr);
}

}  // namespace postings::forms
