/*
 * Runs the window that settles a party's invoices, for new postings and for revisions, with lato_
 * supplying the titles, the number of rows and the names of related forms. Accepting a party fills
 * List1 with its open items; choosing one copies it into a row and remembers it in scelte_. Saving
 * reads header, rows and remembered items through incasso(), and svuota() then readies the form
 * for the next posting. A revision skips the list and instead loads originale_, without which it
 * can be neither saved nor deleted.
 */
#include "postings/forms/mcif.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/errori.h"
#include "core/forms/misure.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"
#include "core/forms/scelta.h"
#include "core/forms/stampe_definitive.h"
#include "core/messaggi.h"
#include "journal/libro_giornale.h"
#include "journal/movimento_generico.h"
#include "postings/forms/mcif_comune.h"
#include "postings/forms/righe_iva.h"
#include "postings/forms/salvataggio.h"

namespace postings::forms {

namespace {

constexpr int CIFRE_INTERE = 8;
// Length of the item key that ends each line from partite_aperte. controlla_intestatario cuts it
// off and scegli_partita_aperta hands it back, so it must match the way those lines are built.
constexpr int LUNGHEZZA_CHIAVE_PARTITA = 8;

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// scelte_ gets one empty slot per row here and is never resized, so it can be indexed with the
// same i as the cell vectors filled below.
MCIF::MCIF(core::Contesto& ctx, const Lato& lato, QWidget* parent)
    : QWidget(parent), ctx_(ctx), lato_(lato), scelte_(static_cast<std::size_t>(lato.righe)) {
    setObjectName(lato_.nome_form);
    setWindowTitle(lato_.titolo);
    const bool rivede = lato_.revisione;
    // With lato_.incasso set, the invoice number has six places and is limited to digits further
    // down; otherwise the width comes from lato_.
    const int cifre_numero = lato_.incasso ? 6 : lato_.larghezza_numero;

    // Assigns only the header part of this object, which sets all the header field pointers in one
    // step. It must come before the first use of text5 below. The address of letta_ is passed now,
    // although a revision fills the record only later.
    static_cast<TestataIncasso&>(*this) = crea_testata(ctx_, lato_, this, &letta_);

    List1 = lista_partite(this);
    // Hidden until command5 shows it. In a revision it joins no layout and has no button, so it
    // stays hidden.
    List1->hide();
    core::forms::alla_scelta(List1, [this](QListWidgetItem* r) { scegli_partita_aperta(r); });
    // The revisions list no items: entering the party selects it instead.
    if (rivede) text5->imposta_seleziona_contenuto();
    else text5->imposta_all_ingresso([this] { List1->clear(); });
    core::forms::controlla_all_uscita(text5, [this] { return controlla_intestatario(); });

    auto* griglia = new QGridLayout;
    griglia->addWidget(etichetta(this, "N. fattura", "Label8"), 0, 0);
    griglia->addWidget(etichetta(this, "Data fattura", "Label9"), 0, 1);
    griglia->addWidget(etichetta(this, "Importo", "Label10"), 0, 2);
    griglia->addWidget(etichetta(this, "Abbuono", "Label11"), 0, 3);
    if (!rivede) griglia->addWidget(etichetta(this, "Scadenza", "Label12"), 0, 4);
    for (int i = 0; i < lato_.righe; ++i) {
        auto* n = new core::forms::CampoTesto(ctx_, this);
        n->setObjectName(QString("nfatt_%1").arg(i));
        n->setMaxLength(cifre_numero);
        n->imposta_seleziona_contenuto();
        if (lato_.incasso) n->imposta_solo_cifre('0');
        // Shared by invoice dates and due dates. Both are optional: the field starts empty with
        // its own check turned off, and controlla_data_riga, which accepts an empty date, takes
        // its place.
        auto data_riga = [this](const QString& nome) {
            auto* d = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
            d->setObjectName(nome);
            d->imposta_prepara(true);
            d->svuota();
            core::forms::controlla_all_uscita(d, [this, d] { return controlla_data_riga(d); });
            return d;
        };
        auto* df = data_riga(QString("dfatt_%1").arg(i));
        auto* imp = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, false, this);
        imp->setObjectName(QString("impfatt_%1").arg(i));
        // Only the amount cells carry the filter, so leaving a discount does not by itself
        // recompute the total.
        imp->installEventFilter(this);
        senza_segno(ctx_, imp);
        // Discounts keep their sign: a negative one is posted on the other side.
        auto* abb = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, this);
        abb->setObjectName(QString("abbuono_%1").arg(i));
        nfatt.push_back(n);
        dfatt.push_back(df);
        impfatt.push_back(imp);
        abbuono.push_back(abb);
        griglia->addWidget(n, i + 1, 0);
        griglia->addWidget(df, i + 1, 1);
        griglia->addWidget(imp, i + 1, 2);
        griglia->addWidget(abb, i + 1, 3);
        // The revisions have no due dates: the posting's rows never kept them.
        if (!rivede) {
            // In a revision dscad stays an empty vector, which is why the other methods test
            // dscad.empty() before indexing it.
            auto* ds = data_riga(QString("dscad_%1").arg(i));
            dscad.push_back(ds);
            griglia->addWidget(ds, i + 1, 4);
        }
    }

    command1 = core::forms::pulsante(this, "&Registra", "command1");
    command4 = core::forms::pulsante(this, rivede ? "&Elimina" : "&Annulla", "command4");
    connect(command1, &QPushButton::clicked, this, &MCIF::registra_movimento);
    std::vector<QPushButton*> pulsanti{command1};
    if (rivede) {
        connect(command4, &QPushButton::clicked, this, &MCIF::elimina_movimento);
        pulsanti.push_back(command4);
    } else {
        Command2 = core::forms::pulsante(this, lato_.pulsante_parte, "Command2");
        command3 = core::forms::pulsante(this, "Nuovo &sottoc.", "command3");
        command5 = core::forms::pulsante(this, "S&cadenzario", "command5");
        connect(Command2, &QPushButton::clicked, this, [this] {
            if (auto* p = core::forms::principale()) p->mostra_form(lato_.form_parte, false);
        });
        connect(command3, &QPushButton::clicked, this, [] {
            if (auto* p = core::forms::principale()) p->mostra_form("RPC", false);
        });
        core::forms::pulsante_uscita(command4, this);
        connect(command5, &QPushButton::clicked, this, [this] {
            // Visibility is read again after the toggle, so the test below sees the new state:
            // hiding gives the room back and stops, showing makes room and moves the focus.
            List1->setVisible(!List1->isVisible());
            // The rows keep their height: the window grows for the list, and closes up again without it.
            if (!List1->isVisible()) {
                core::forms::togli_posto(this);
                return;
            }
            core::forms::fai_posto(this);
            List1->setFocus(Qt::OtherFocusReason);  // the list opened is where the next keys go
        });
        pulsanti.insert(pulsanti.end(), {Command2, command3, command4, command5});
    }

    auto* l = new QVBoxLayout(this);
    l->addLayout(griglia_testata(*this, lato_, this));
    l->addLayout(griglia);
    // The list takes the room the window has beyond the fields; without it, that room stays below the buttons
    // rather than opening gaps between the rows.
    if (!rivede) l->addWidget(List1, 1);
    auto* riga = core::forms::riga_pulsanti({});
    for (QPushButton* b : pulsanti) riga->addWidget(b);
    l->addLayout(riga);
    l->addStretch();

    // Loading comes last because it writes into the widgets built above, and the return keeps the
    // defaults of a new posting from replacing what was loaded.
    if (rivede) {
        core::forms::gestisci_tasti_modulo(this);  // no F6 total in the revisions
        carica_revisione();
        return;
    }
    core::forms::gestisci_tasti_modulo(this, [this] { ricalcola_totale(); });
    text4->setText(lato_.descrizione);
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

// The dialog does not exist yet when the constructor runs, so the filter is installed when the
// parent changes. Qt keeps a single registration per filter object, so repeated parent changes do
// no harm.
bool MCIF::event(QEvent* e) {
    // Shown modally, a revision is framed by a dialog: it gets no close box (Esc still leaves, changing nothing).
    if (lato_.revisione && e->type() == QEvent::ParentChange && window() != this) window()->installEventFilter(this);
    return QWidget::event(e);
}

bool MCIF::eventFilter(QObject* o, QEvent* e) {
    // The filter serves two kinds of object, the surrounding window and the amount cells. The
    // window is handled first and returns, so that its focus events never trigger a new total.
    if (o == window() && o != this) {
        auto* w = static_cast<QWidget*>(o);
        // Changing the flags of a visible window would hide it, so this is done only while it is
        // still hidden. Testing the hint first means that a further ParentChange, once the close
        // box is gone, does nothing.
        if (e->type() == QEvent::ParentChange && w->isHidden() && (w->windowFlags() & Qt::WindowCloseButtonHint))
            w->setWindowFlag(Qt::WindowCloseButtonHint, false);
        return QWidget::eventFilter(o, e);
    }
    // The cell commits its value on its own focus-out, after this filter: the total follows it.
    if (e->type() == QEvent::FocusOut) core::forms::dopo_uscita(this, [this] { ricalcola_totale(); });
    return QWidget::eventFilter(o, e);
}

// Recomputed from all the rows each time, with no running sum that could drift when a row is
// overwritten.
void MCIF::ricalcola_totale() { text6->imposta_valore(totale_righe(incasso().righe)); }

bool MCIF::controlla_data_riga(core::forms::CampoData* campo) {
    if (campo->valore_numerico() == 0) {  // the untouched mask, or no digit first: no date
        campo->svuota();
        return true;
    }
    std::string data = campo->testo().toStdString();
    return core::controlla_data(ctx_, data);
}

bool MCIF::controlla_intestatario() {
    core::forms::pulisci_barra_stato();
    // An empty party may be left, but nothing is looked up: the remembered code stays as it was.
    if (text5->text().isEmpty()) return true;
    auto codice = parte_accettata(ctx_, lato_, text5->text());
    // A refused party returns before codice_intestatario_ and the list are touched.
    if (!codice) return false;
    if (lato_.revisione) return true;  // no items and no proposal in the revisions
    codice_intestatario_ = *codice;
    // Emptied here too: a field left twice without being entered again must not list its items twice.
    List1->clear();
    for (const std::string& riga : partite_aperte(ctx_, lato_, codice_intestatario_)) {
        auto* item = new QListWidgetItem(q(riga), List1);
        // Keeps the tail of the line as the item's key: for a line of 60 characters, those from
        // position 52 to 59. Every line must have at least 8 characters, since for a shorter one
        // the unsigned subtraction wraps round and substr throws.
        item->setData(Qt::UserRole, q(riga.substr(riga.size() - LUNGHEZZA_CHIAVE_PARTITA)));
    }
    const std::string proposta = ultima_contropartita(ctx_, lato_, codice_intestatario_);
    // With no earlier counter-account to propose, the field is left alone.
    if (!proposta.empty()) contropartita_proposta->proponi({q(proposta)});
    return true;
}

void MCIF::scegli_partita_aperta(QListWidgetItem* riga) {
    if (!riga) return;
    // The rows as they stand on screen go along, so that an item already in a row can be refused
    // and a full grid noticed.
    const SceltaPartita s =
        scegli_partita(ctx_, lato_, riga->data(Qt::UserRole).toString().toStdString(), incasso().righe);
    // Nothing chosen leaves every field as it is, the total typed included.
    switch (s.esito) {
        // Only this outcome goes on to fill a row; each of the others beeps and returns.
        case EsitoScelta::Scelta: break;
        case EsitoScelta::NotaCredito:
            ctx_.beep();
            ctx_.messaggio(MSG_NOTA_CREDITO_NON_SCELTA, core::MSG_INFORMAZIONE, "");
            return;
        case EsitoScelta::GiaInRiga:
            ctx_.beep();
            ctx_.messaggio(MSG_PARTITA_GIA_IN_RIGA, core::MSG_ATTENZIONE, "Attenzione");
            return;
        case EsitoScelta::NonAperta:
        case EsitoScelta::RigheComplete: ctx_.beep(); return;
    }
    const Partita& p = s.partita;
    const auto i = static_cast<std::size_t>(s.riga);
    nfatt[i]->setText(q(numero_mostrato(lato_, p.numero_documento)));
    // The item holds its dates as keys, which are turned into dates and then into the shown
    // format.
    dfatt[i]->imposta_testo(q(core::formatta_data(core::chiave_a_data(p.data_documento))));
    impfatt[i]->imposta_valore(p.importo);
    if (!dscad.empty()) dscad[i]->imposta_testo(q(core::formatta_data(core::chiave_a_data(p.data_scadenza))));
    // Remembered beside the cells because they do not hold the whole item. It stays until another
    // item is put in this row or svuota() runs, even if the cells are edited meanwhile.
    scelte_[i] = p;
    // Values set by code cause no focus-out, so the filter would not bring the total up to date.
    ricalcola_totale();
}

Incasso MCIF::incasso() const {
    Incasso f;
    leggi_testata(*this, f);
    // Blank rows are included, so that a row's position in the result is its position on screen;
    // campo() relies on this when an error names a row.
    for (int i = 0; i < lato_.righe; ++i) {
        RigaIncasso r;
        r.nfatt = nfatt[i]->text().toStdString();
        r.dfatt = dfatt[i]->svuotata() ? std::string{} : dfatt[i]->testo().toStdString();
        r.impfatt = impfatt[i]->valore();
        r.testo_impfatt = impfatt[i]->text().toStdString();
        r.abbuono = abbuono[i]->valore();
        r.testo_abbuono = abbuono[i]->text().toStdString();
        if (!dscad.empty()) r.dscad = dscad[i]->svuotata() ? std::string{} : dscad[i]->testo().toStdString();
        r.scelta = scelte_[static_cast<std::size_t>(i)];
        f.righe.push_back(std::move(r));
    }
    return f;
}

QWidget* MCIF::campo(CampoIncasso c, int riga) const {
    // An error without a valid row gives null for a cell field instead of indexing the vectors.
    // Header fields ignore the row and are resolved by campo_testata.
    const bool in_griglia = riga >= 0 && riga < lato_.righe;
    switch (c) {
        case CampoIncasso::nfatt: return in_griglia ? nfatt[riga] : nullptr;
        case CampoIncasso::dfatt: return in_griglia ? dfatt[riga] : nullptr;
        case CampoIncasso::impfatt: return in_griglia ? impfatt[riga] : nullptr;
        case CampoIncasso::abbuono: return in_griglia ? abbuono[riga] : nullptr;
        case CampoIncasso::dscad: return in_griglia && !dscad.empty() ? dscad[riga] : nullptr;
        default: return campo_testata(*this, c);
    }
}

bool MCIF::registra_movimento() {
    if (lato_.revisione && !caricata_) return false;
    // Comes before incasso() because a cell commits its value only on focus-out: reading first
    // could miss what was just typed. A refusal here stops the save.
    if (!lascia_campo_attivo(this, command1)) return false;
    Incasso f = incasso();
    const journal::MovimentoRegistrato* originale = lato_.revisione ? &originale_.movimento : nullptr;
    // The lambda holds f by reference, so each attempt works on the same document, and the date
    // shown afterwards is read from it.
    const RisultatoIncasso r =
        registra_chiedendo(ctx_, lato_, f, [&] { return registra_incasso(ctx_, lato_, f, originale); });
    // The document date the save completed stays on screen, also when a later check failed.
    mostra_data_completata(text3, f.data_documento);
    if (r.esito == EsitoIncasso::Registrato)
        core::forms::avvisa_registrato(ctx_, r.registrato);
    return concludi_registrazione(
        this, r.esito == EsitoIncasso::Registrato, lato_.revisione,
        [&] {
            if (r.errore) mostra_rifiuto(ctx_, *r.errore, campo(r.errore->campo, r.errore->riga));
        },
        [&] {
            // The credit notes are offered before the form is emptied, using the party code from
            // the result and not the one svuota() clears.
            if (r.note_credito) proponi_note_credito(r.codice_parte);
            svuota();
        },
        Text1);
}

bool MCIF::elimina_movimento() {
    // Besides refusing a revision that was not loaded, this ensures that front() below has a row
    // to return.
    if (!caricata_ || originale_.movimento.righe.empty()) return false;
    if (journal::eliminazione_rifiutata(ctx_, originale_.movimento.righe.front().rec)) return false;
    ctx_.beep();
    // Any answer other than yes leaves the posting and the form as they are.
    if (ctx_.messaggio(journal::DOMANDA_ELIMINAZIONE, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) return false;
    if (elimina_incasso(ctx_, lato_, originale_) != journal::EsitoMovimento::Fatto) return false;
    close();
    return true;
}

// Opening a revision reads the posting and changes nothing; a posting that has gone closes the form.
void MCIF::carica_revisione() {
    const int s = carica_incasso(ctx_, lato_, ctx_.numero_registrazione_revisione, originale_);
    if (s != core::STATO_OK) {
        core::errore_archivio(ctx_, s, core::OP_LETTURA_DATI, core::ARCHIVIO_MOV_CONTABILI,
                              lato_.pos_lettura_revisione);
        // The constructor is still running and the window is not yet shown, so the close waits for
        // the event loop. Until then caricata_ is false and both buttons do nothing.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    caricata_ = true;
    // Fills, from the first row of the posting, the record whose address the constructor gave to
    // the header fields; done before the fields are shown and focused.
    if (!originale_.movimento.righe.empty()) letta_ = originale_.movimento.righe.front().rec;
    mostra(originale_.incasso);
    if (originale_.righe_eccedenti) ctx_.messaggio(messaggio_righe_eccedenti(lato_), core::MSG_ATTENZIONE, "Attenzione");
    ctx_.messaggio(MSG_SCADENZARIO_NON_AGGIORNATO, core::MSG_INFORMAZIONE, "");
    Text1->setFocus(Qt::OtherFocusReason);
}

void MCIF::mostra(const Incasso& f) {
    Text1->imposta_testo(q(f.data_registrazione));
    text2->setText(q(f.numero));
    text3->imposta_testo(q(f.data_documento));
    text4->setText(q(f.descrizione));
    text5->setText(q(f.parte));
    text6->imposta_valore(f.importo);
    text7->setText(q(f.contropartita));
    // Stops at the shorter of the two, so a posting with more rows than the grid shows only the
    // first ones.
    for (std::size_t i = 0; i < f.righe.size() && i < nfatt.size(); ++i) {
        const RigaIncasso& r = f.righe[i];
        nfatt[i]->setText(q(r.nfatt));
        if (r.dfatt.empty()) dfatt[i]->svuota();
        else dfatt[i]->imposta_testo(q(r.dfatt));
        // The stored text, not the value, decides whether the cell is blank: a zero that has text
        // is shown as an amount.
        if (r.testo_impfatt.empty()) impfatt[i]->azzera();
        else impfatt[i]->imposta_valore(r.impfatt);
        if (r.testo_abbuono.empty()) abbuono[i]->azzera();
        else abbuono[i]->imposta_valore(r.abbuono);
    }
}

// `proponi_note_credito`: the due-date register's credit-note form, found by name, lists the party's open credit
// notes (the party's code handed over in ctx.chiave_dettaglio) for deletion.
void MCIF::proponi_note_credito(const std::string& codice_parte) {
    // The previous key is put back only if the form could not be shown. After a successful call
    // ctx_.chiave_dettaglio keeps the party's code.
    const std::string prima = ctx_.chiave_dettaglio;
    ctx_.chiave_dettaglio = codice_parte;
    auto* p = core::forms::principale();
    if (!p || !p->mostra_form(lato_.form_note_credito, true)) {
        ctx_.chiave_dettaglio = prima;
        ctx_.messaggio(MSG_NOTE_CREDITO_NON_DISPONIBILI, core::MSG_INFORMAZIONE, "");
    }
}

void MCIF::svuota() {
    svuota_testata(*this);
    text6->azzera();
    for (int i = 0; i < lato_.righe; ++i) {
        nfatt[i]->clear();
        dfatt[i]->svuota();
        impfatt[i]->azzera();
        abbuono[i]->azzera();
        if (!dscad.empty()) dscad[i]->svuota();
    }
    // Every slot is emptied but the length is kept, since the row index is used on it unchecked.
    // Without this the next posting would carry the items chosen for the last one.
    scelte_.assign(scelte_.size(), std::nullopt);
    codice_intestatario_.clear();
    List1->clear();
    List1->hide();
    core::forms::togli_posto(this);
}

}  // namespace postings::forms
