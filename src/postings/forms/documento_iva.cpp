/*
 * Builds the header fields of a VAT document form and hooks a check to the exit of the dates, the
 * section and the party. Each check answers false to turn the value down, and may first fill in or
 * normalise what was typed. One method works out which books the document touches, and both the
 * registration date check and the section warning use it, sharing sezione_detta_ as the last
 * section dealt with. When letta_ holds a posting under revision, the journal is also asked
 * whether a print holds it. The row grid righe is not created here, and svuota() needs it in
 * place.
 */
#include "postings/forms/documento_iva.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "accounts/forms/campi.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/stampe_tenute.h"

namespace postings::forms {

namespace {

// Limits text4 only; text5 holds an account name and takes its limit from
// accounts::LUNGHEZZA_DESCRIZIONE.
constexpr int LUNGHEZZA_DESCRIZIONE = 25;

// Created without a built-in date check, since the constructor hooks a different exit check to
// each of the two dates.
core::forms::CampoData* campo_data(core::Contesto& ctx, QWidget* padre, const char* nome) {
    auto* d = new core::forms::CampoData(ctx, core::forms::ControlloData::nessuno, padre);
    d->setObjectName(nome);
    return d;
}

}  // namespace

core::forms::CampoTesto* campo_testo(core::Contesto& ctx, QWidget* padre, const char* nome, int lunghezza) {
    auto* t = new core::forms::CampoTesto(ctx, padre);
    t->setObjectName(nome);
    t->setMaxLength(lunghezza);
    t->imposta_seleziona_contenuto();
    return t;
}

ModuloDocumentoIva::ModuloDocumentoIva(core::Contesto& ctx, const OpzioniTestata& o, QWidget* parent)
    : QWidget(parent), ctx_(ctx), revisione_(o.revisione), registro_(o.registro),
      liquidazione_dal_documento_(o.liquidazione_dal_documento), intestatario_(o.intestatario),
      proponi_immagine_(o.proponi_immagine) {
    Text1 = campo_data(ctx_, this, "Text1");
    sezione_ = campo_testo(ctx_, this, o.sezione, 1);
    sezione_->imposta_solo_cifre('1');
    text2 = campo_testo(ctx_, this, "text2", o.cifre_numero);
    if (o.numero_solo_cifre) text2->imposta_solo_cifre('0');
    text3 = campo_data(ctx_, this, "text3");
    if (!revisione_) {
        text3->imposta_prepara(true);
        text3->svuota();
    }
    text4 = campo_testo(ctx_, this, "text4", LUNGHEZZA_DESCRIZIONE);
    text4->imposta_completamento_descrizione(!revisione_);
    text5 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo(intestatario_), this);
    text5->setObjectName("text5");
    text5->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    text6 = campo_totale(ctx_, this);

    // The option is copied into the lambda because o is only a reference to the caller's object,
    // while the check runs long after the constructor has returned.
    core::forms::controlla_all_uscita(Text1, [this, oggi = o.oggi_da_maschera] {
        // The posting a print holds is refused whatever its date: that is said, not a word about the date.
        if (letta_ && !letta_->righe.empty() && !core::forms::presa_in_corso() &&
            journal::revisione_rifiutata(ctx_, letta_->righe.front().rec)) {
            std::string data = Text1->testo().toStdString();
            return core::controlla_data_esercizio(ctx_, data);
        }
        const core::LibriMovimento libri = libri_della_data();
        if (!accetta_data_registrazione(ctx_, Text1, oggi, libri, tenute_della_letta(),
                                        [this](const std::string& data) { return scritte_alla_data(data); }))
            return false;
        // Reached only once the date is accepted, so a refused date leaves the previous section on
        // record for avvisa_altra_sezione().
        sezione_detta_ = libri.sezione;
        data_registrazione_accettata();
        return true;
    });
    // Never refuses: an empty section becomes "1", and so does "0" when the option asks for it.
    core::forms::controlla_all_uscita(sezione_, [this, zero = o.sezione_zero_vale_uno] {
        if (sezione_->text().isEmpty() || (zero && sezione_->text() == "0")) sezione_->setText("1");
        return true;
    });
    core::forms::controlla_all_uscita(text3, [this, esercizio = o.documento_nell_esercizio,
                                              dal = o.liquidazione_dal_documento] {
        // An untouched mask takes the registration date before the check, so the copied date is
        // validated like a typed one.
        if (text3->intatta()) text3->imposta_testo(Text1->testo());
        std::string data = text3->testo().toStdString();
        if (!(esercizio ? core::controlla_data_esercizio(ctx_, data) : core::controlla_data(ctx_, data))) return false;
        if (dal)
            core::forms::avvisa_all_uscita(ctx_, text3->testo().toStdString(),
                                           {.liquidazione = true, .data_liquidazione = core::DATA_DOCUMENTO});
        return true;
    });
    core::forms::controlla_all_uscita(text5, [this] { return controlla_intestatario(); });
}

// The first line stands for the whole posting. The list is empty for a new document, for a posting
// without lines and while presa_in_corso() is true.
std::vector<core::Tenuta> ModuloDocumentoIva::tenute_della_letta() {
    std::vector<core::Tenuta> tenute;
    if (!letta_ || letta_->righe.empty() || core::forms::presa_in_corso()) return tenute;
    core::StampeTenute stampe(ctx_);
    core::Registrato dove;
    const int s = journal::tenute_della_registrazione(ctx_, stampe, letta_->righe.front().rec, tenute, dove);
    if (s != core::STATO_OK) {
        core::errore_archivio(ctx_, s, core::OP_LETTURA_DATI, core::ARCHIVIO_STAMPE_DEFINITIVE,
                              journal::POSIZIONE_RIFIUTO_ELIMINAZIONE);
        // After a reported read failure no partly filled list reaches the date check.
        tenute.clear();
    }
    return tenute;
}

core::LibriMovimento ModuloDocumentoIva::libri_della_data() const {
    // Settled by the document's month, the document's date says it.
    core::LibriMovimento l{.giornale = true, .registro = registro_, .liquidazione = !liquidazione_dal_documento_};
    if (registro_ != core::RegistroIva::Nessuno) {
        l.sezione = sezione_->text().isEmpty() ? "1" : sezione_->text().toStdString();
        // With a VAT register this replaces the initial value, and the rows can then only turn it
        // on. For example, a deferred document starts at false; a row with a deferred code leaves
        // it so, and one coded row that is not deferred makes it true. Rows without a code do not
        // count.
        l.liquidazione = !iva_differita();
        // A deferred document's exempt or non-deductible row goes into the settlement of its month.
        if (righe)
            for (const RigaFattura& r : righe->righe())
                l.liquidazione = l.liquidazione || (!r.codiva.empty() && !riga_differita(r));
    }
    return l;
}

// Warns only on a change: with "1" on record, leaving "1" is silent, while "2" is warned about
// once and becomes the section on record.
void ModuloDocumentoIva::avvisa_altra_sezione() {
    const core::LibriMovimento libri = libri_della_data();
    if (libri.sezione == sezione_detta_) return;
    sezione_detta_ = libri.sezione;
    core::forms::avvisa_all_uscita(ctx_, Text1->testo().toStdString(), libri);
}

// An empty name passes and leaves parte_accettata_ as it was. An unknown name gives an empty type,
// and a wrong type is refused with the same beep.
bool ModuloDocumentoIva::controlla_intestatario() {
    core::forms::pulisci_barra_stato();
    const std::string nome = text5->text().toStdString();
    if (nome.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, nome);
    // A supplier's field takes agents too.
    const std::string tipo = voce ? voce->voce.tipo_conto : std::string{};
    if (!voce || (tipo != intestatario_ && !(intestatario_ == "f" && tipo == "ag"))) {
        ctx_.beep();
        return false;
    }
    if (voce->codice == parte_accettata_) return true;
    // Comparing codes means that leaving the field again with the same party does not repeat
    // intestatario_accettato().
    parte_accettata_ = voce->codice;
    intestatario_accettato(*voce);
    return true;
}

void ModuloDocumentoIva::intestatario_accettato(const accounts::VoceTrovata&) {}

void ModuloDocumentoIva::svuota() {
    text2->clear();
    text3->svuota();
    text5->clear();
    // Forgetting the party lets the next document run intestatario_accettato() even for the same
    // one.
    parte_accettata_.clear();
    righe->svuota();
}

// On false the form is already due to close, so the caller should stop loading.
bool ModuloDocumentoIva::revisione_letta(int stato, int posizione) {
    if (stato == core::STATO_OK) return true;
    segnala_revisione_non_letta(ctx_, stato, posizione);
    chiudi_appena_mostrato();
    return false;
}

QLabel* ModuloDocumentoIva::avviso_differita(QCheckBox* casella) {
    differita_mantenuta_ = casella;
    avviso_differita_ = new QLabel(TESTO_DIFFERITA_MANTENUTA, this);
    avviso_differita_->setObjectName("avviso_differita");
    avviso_differita_->setWordWrap(true);
    QFont grassetto = avviso_differita_->font();
    grassetto.setBold(true);
    avviso_differita_->setFont(grassetto);
    avviso_differita_->hide();
    // Any toggle hides the notice, whether the box is ticked or cleared; only
    // segnala_differita_mantenuta() shows it again.
    connect(casella, &QCheckBox::toggled, avviso_differita_, &QWidget::hide);
    return avviso_differita_;
}

void ModuloDocumentoIva::segnala_differita_mantenuta() {
    if (avviso_differita_) avviso_differita_->setVisible(differita_mantenuta_->isChecked());
}

// The zero timer closes the form only when control is back in the event loop, so the code now
// running finishes first.
void ModuloDocumentoIva::chiudi_appena_mostrato() { QTimer::singleShot(0, this, &QWidget::close); }

// An unpaid document passes without a question. Any answer but yes schedules the close and returns
// false.
bool ModuloDocumentoIva::revisione_pagata_confermata(const journal::MovimentoRegistrato& letto, bool pagato,
                                                     const std::string& domanda, const char* titolo, bool suona) {
    if (!pagato) return true;
    // A question whose Yes the journal's print would refuse anyway is never put.
    const bool rifiutata = !letto.righe.empty() && journal::revisione_rifiutata(ctx_, letto.righe.front().rec);
    if (!rifiutata && suona) ctx_.beep();
    if (rifiutata || ctx_.messaggio(domanda, core::MSG_DOMANDA_NO, titolo) != core::RISPOSTA_SI) {
        chiudi_appena_mostrato();
        return false;
    }
    return true;
}

}  // namespace postings::forms
