/*
 * Builds and runs the grid of VAT rows of a document, with helpers for the windows around it:
 * heading, registration date check, deletion question, read errors. Typing in a row goes through
 * segui_digitazione, leaving its code through calcola_iva_riga; both let calcolo_riga work out the
 * figures and mostra_calcolo write them, then refresh the total. Beside the cells, each row keeps
 * its gross amount, whether it is still to be split, and the figures of its last code. Code that
 * fills or empties cells must set these too, as mostra and svuota do.
 */
#include "postings/forms/righe_iva.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/store/records/piano_conti.h"
#include "core/store/store.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/forms/stampe_definitive.h"
#include "core/messaggi.h"
#include "journal/movimento_generico.h"
#include "postings/corrispettivi.h"
#include "vat/codici_iva.h"

namespace postings::forms {

namespace {

constexpr int CIFRE_INTERE = 8;

}  // namespace

QLabel* etichetta(QWidget* padre, const QString& testo, const char* nome) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

// Read-only and without focus, so neither Tab nor a click stops on it: its value comes from the
// code, through RigheIva::ricalcola_totale.
core::forms::CampoImporto* campo_totale(core::Contesto& ctx, QWidget* padre) {
    auto* t = new core::forms::CampoImporto(ctx, CIFRE_INTERE, 2, true, padre);
    t->setObjectName("text6");
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setStyleSheet(SFONDO_CALCOLATO);
    return t;
}

QGridLayout* testata_documento(QWidget* modulo, QWidget* data, QWidget* registro, QWidget* numero, QWidget* data_doc,
                               QWidget* descrizione, const QString& didascalia_descrizione) {
    auto* testata = new QGridLayout;
    testata->addWidget(etichetta(modulo, "Data reg.:", "Label1"), 0, 0);
    testata->addWidget(data, 0, 1);
    testata->addWidget(etichetta(modulo, "Registro:", "Label11"), 0, 2);
    testata->addWidget(registro, 0, 3);
    testata->addWidget(etichetta(modulo, "N. doc.:", "Label2"), 0, 4);
    testata->addWidget(numero, 0, 5);
    testata->addWidget(etichetta(modulo, "Data doc.:", "Label3"), 0, 6);
    testata->addWidget(data_doc, 0, 7);
    testata->addWidget(etichetta(modulo, didascalia_descrizione, "Label4"), 1, 0);
    testata->addWidget(descrizione, 1, 1, 1, 3);
    return testata;
}

// Fills in today's date where none was typed, checks it, then warns about definitive prints
// already holding that date. Only the check can refuse: after the warning the result is still
// true.
bool accetta_data_registrazione(core::Contesto& ctx, core::forms::CampoData* campo, bool maschera_vale_oggi,
                                core::LibriMovimento libri, const std::vector<core::Tenuta>& tenute,
                                const std::function<core::Registrato(const std::string&)>& anche) {
    if (campo->intatta() || (maschera_vale_oggi && campo->testo() == QString::fromStdString(ctx.maschera_data_anno)))
        campo->imposta_testo(QString::fromStdString(core::oggi_se_nell_anno_di_lavoro(ctx)));
    const std::string data = campo->testo().toStdString();
    // The check gets its own copy, so the lookups below use the date exactly as the field holds
    // it.
    std::string copia = data;
    if (!core::controlla_data_esercizio(ctx, copia)) return false;
    // The journal is looked up whatever books the caller asked for; libri is a copy, so the
    // caller's own is unchanged.
    libri.giornale = true;
    // While a save is taking the fields, the lookup and its warning are skipped, but the date has
    // been checked all the same.
    if (!core::forms::presa_in_corso()) {
        core::Registrato r = core::registrato_il(ctx, data, libri);
        if (anche) r.unisci(anche(data));
        core::avvisa_stampe_definitive(ctx, ctx.hnd_pr, r, tenute);
    }
    return true;
}

RigheIva::RigheIva(core::Contesto& ctx, QWidget* modulo, core::forms::CampoImporto* totale,
                   const OpzioniRigheIva& opzioni)
    : QObject(modulo), griglia(new QGridLayout), ctx_(ctx), totale_(totale), opzioni_(opzioni),
      lordi_(opzioni.righe), da_scorporare_(opzioni.righe), imponibile_all_ingresso_(opzioni.righe),
      calcolati_(opzioni.righe) {
    // Rows packed a little closer than the style's spacing: sixteen of them fit a laptop's screen.
    griglia->setVerticalSpacing(4);
    griglia->addWidget(etichetta(modulo, "Contropartita", "Label7"), 0, 0);
    griglia->addWidget(etichetta(modulo, "Imponibile", "Label8"), 0, 1);
    griglia->addWidget(etichetta(modulo, "Codice iva", "Label9"), 0, 2);
    griglia->addWidget(etichetta(modulo, "Importo iva", "Label10"), 0, 3);
    for (int i = 0; i < opzioni_.righe; ++i) {
        // Counter-accounts complete sub-accounts; a party's name is accepted as typed.
        auto* c = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("s"), modulo);
        c->setObjectName(QString("controp_%1").arg(i));
        c->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
        c->imposta_seleziona_contenuto(opzioni_.seleziona_contropartita);
        core::forms::controlla_all_uscita(c, [this, i] { return controlla_contropartita(i); });
        auto* imp = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, modulo);
        imp->setObjectName(QString("imponibile_%1").arg(i));
        // A typed amount is a new gross amount.
        connect(imp, &QLineEdit::textEdited, this, [this, i] {
            lordi_[i].reset();
            da_scorporare_[i] = true;
            segui_digitazione(i, true);
        });
        auto* cod = new core::forms::CampoTesto(ctx_, modulo);
        cod->setObjectName(QString("codiva_%1").arg(i));
        cod->setMaxLength(2);
        cod->setAlignment(Qt::AlignCenter);
        cod->imposta_seleziona_contenuto();
        core::forms::controlla_all_uscita(cod, [this, i] { return calcola_iva_riga(i); });
        connect(cod, &QLineEdit::textEdited, this, [this, i] { segui_digitazione(i, false); });
        auto* iva = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, modulo);
        iva->setObjectName(QString("importoiva_%1").arg(i));
        // VAT typed by hand changes only the total; the taxable amount and the remembered figures
        // of the code stay.
        connect(iva, &QLineEdit::textEdited, this, [this] { ricalcola_totale(); });
        controp.push_back(c);
        imponibile.push_back(imp);
        codiva.push_back(cod);
        importoiva.push_back(iva);
        griglia->addWidget(c, i + 1, 0);
        griglia->addWidget(imp, i + 1, 1);
        griglia->addWidget(cod, i + 1, 2);
        griglia->addWidget(iva, i + 1, 3);
    }
    // Needs at least one row. Amounts are not part of the group, so one already typed does not
    // hold back a proposal for the account and code.
    prima_riga_ = new CampiProposti(this, {controp[0], codiva[0]});
    // Locking a cell sends it events: the filter goes on only once every row it walks is there.
    for (int i = 0; i < opzioni_.righe; ++i) {
        imponibile[i]->installEventFilter(this);
        importoiva[i]->installEventFilter(this);
        blocca_iva(i);
    }
}

// Chains account, taxable amount and code row by row, leaving out the VAT cells. The last code is
// returned so that the caller can link its next field to it.
QWidget* RigheIva::ordina_tabulazione(QWidget* precedente) {
    for (int i = 0; i < opzioni_.righe; ++i) {
        QWidget::setTabOrder(precedente, controp[i]);
        QWidget::setTabOrder(controp[i], imponibile[i]);
        QWidget::setTabOrder(imponibile[i], codiva[i]);
        precedente = codiva[i];
    }
    return precedente;
}

// Watches the taxable and VAT cells for three things: the click that unlocks a VAT cell, the
// amount held on entry, and the leaving of a cell.
bool RigheIva::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < static_cast<int>(importoiva.size()); ++i) {
        const bool clic = e->type() == QEvent::MouseButtonDblClick ||
                          (opzioni_.sblocca_al_clic && e->type() == QEvent::MouseButtonPress);
        // Applies only while the cell is locked. The click is consumed, so the focus is given by
        // hand; later clicks reach the cell as usual.
        if (o == importoiva[i] && importoiva[i]->isReadOnly() && clic) {
            sblocca_iva(i);
            importoiva[i]->setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (o == imponibile[i] && e->type() == QEvent::FocusIn) imponibile_all_ingresso_[i] = imponibile[i]->valore();
        // The cell commits its value on its own focus-out, after this filter: the total follows it.
        if ((o == importoiva[i] || o == imponibile[i]) && e->type() == QEvent::FocusOut && !appena_svuotate_) {
            // Taken for a save, a changed taxable amount gets the VAT that Tab and leaving its code would give it.
            if (o == imponibile[i] && core::forms::presa_in_corso()) {
                // Unchanged amounts keep their VAT, so a figure corrected by hand survives the
                // save; a change from 100.00 to 200.00 has it computed again. The early return
                // also skips the move to the code, which would pull the focus away during the
                // save.
                core::forms::dopo_uscita(this, [this, i] {
                    if (imponibile[i]->valore() != imponibile_all_ingresso_[i]) calcola_iva_riga(i);
                    else ricalcola_totale();
                });
                return QObject::eventFilter(o, e);
            }
            core::forms::dopo_uscita(this, [this] { ricalcola_totale(); });
            // The VAT code is passed after the taxable amount, so that leaving it computes the VAT; not when
            // another window (a message, a menu, a pop-up) takes the focus, nor on Shift+Tab, which goes back.
            const auto motivo = static_cast<QFocusEvent*>(e)->reason();
            // With sempre_al_codice even a mouse click elsewhere leads to the code; without it
            // only Tab or a focus set by the program does, and a click goes where the user aimed.
            const bool al_codice =
                motivo != Qt::BacktabFocusReason &&
                (opzioni_.sempre_al_codice ? motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason
                                           : motivo == Qt::TabFocusReason || motivo == Qt::OtherFocusReason);
            // Put off to the next turn of the event loop, because the focus change under way would
            // otherwise finish after this one and override it.
            if (o == imponibile[i] && al_codice)
                QTimer::singleShot(0, this, [this, i] { codiva[i]->setFocus(Qt::OtherFocusReason); });
        }
    }
    return QObject::eventFilter(o, e);
}

// ClickFocus keeps Tab from stopping here. sblocca_iva does not restore the policy, so an unlocked
// cell is still reached by mouse or by the program only.
void RigheIva::blocca_iva(int i) {
    importoiva[i]->setReadOnly(true);
    importoiva[i]->setFocusPolicy(Qt::ClickFocus);
    importoiva[i]->setStyleSheet(SFONDO_CALCOLATO);
}

void RigheIva::sblocca_iva(int i) {
    importoiva[i]->setReadOnly(false);
    importoiva[i]->setStyleSheet({});
}

std::vector<RigaFattura> RigheIva::righe() const {
    std::vector<RigaFattura> v(controp.size());
    leggi(v);
    return v;
}

// Fills as many rows as both the grid and the span have. Text goes along with value because an
// empty cell and a typed zero can have the same value; mostra relies on the text to tell them
// apart.
void RigheIva::leggi(std::span<RigaFattura> righe) const {
    for (int i = 0; i < opzioni_.righe && i < static_cast<int>(righe.size()); ++i) {
        RigaFattura& r = righe[i];
        r.controp = controp[i]->text().toStdString();
        r.imponibile = imponibile[i]->valore();
        r.codiva = codiva[i]->text().toStdString();
        r.importoiva = importoiva[i]->valore();
        r.testo_imponibile = imponibile[i]->text().toStdString();
        r.testo_iva = importoiva[i]->text().toStdString();
        r.cifre.reset();
        // The figures are passed on only if they belong to the code now in the cell: those worked
        // out for one code are dropped once another is typed.
        if (calcolati_[i] && calcolati_[i]->codice == vat::codice_piegato(r.codiva))
            r.cifre = calcolati_[i]->cifre;
    }
}

// The amounts are taken as already net, so the total does not split them. The total is not
// refreshed here; a caller that needs it must call ricalcola_totale afterwards.
void RigheIva::mostra(std::span<const RigaFattura> righe) {
    for (int i = 0; i < opzioni_.righe && i < static_cast<int>(righe.size()); ++i) {
        const RigaFattura& r = righe[i];
        lordi_[i].reset();
        da_scorporare_[i] = false;
        calcolati_[i].reset();
        if (r.cifre) calcolati_[i] = Calcolato{vat::codice_piegato(r.codiva), *r.cifre};
        controp[i]->setText(QString::fromStdString(r.controp));
        codiva[i]->setText(QString::fromStdString(r.codiva));
        if (r.testo_imponibile.empty()) imponibile[i]->azzera();
        else imponibile[i]->imposta_valore(r.imponibile);
        if (r.testo_iva.empty()) importoiva[i]->azzera();
        else importoiva[i]->imposta_valore(r.importoiva);
    }
}

void RigheIva::svuota() {
    for (int i = 0; i < opzioni_.righe; ++i) {
        controp[i]->clear();
        imponibile[i]->azzera();
        codiva[i]->clear();
        importoiva[i]->azzera();
        blocca_iva(i);
        lordi_[i].reset();
        da_scorporare_[i] = false;
        calcolati_[i].reset();
    }
    totale_->azzera();
    // The cell the save was pressed from is left next, for the first field of the next document: nothing of the
    // document just stored is computed again, and the focus stays where the form puts it.
    appena_svuotate_ = true;
    // The flag lasts until the event loop's next turn, long enough for the pending focus-out to be
    // ignored; later ones count again.
    QTimer::singleShot(0, this, [this] { appena_svuotate_ = false; });
}

// Works on a copy of the rows, so it can run at each keystroke without disturbing the cells.
void RigheIva::ricalcola_totale() {
    std::vector<RigaFattura> v = righe();
    const bool scorporo = opzioni_.scorporo && opzioni_.scorporo();
    for (int i = 0; i < opzioni_.righe; ++i) {
        // An amount still being typed counts at once; when the text is not yet an amount, the
        // committed value stands in.
        v[i].imponibile = imponibile[i]->valore_digitato().value_or(v[i].imponibile);
        v[i].importoiva = importoiva[i]->valore_digitato().value_or(v[i].importoiva);
        // A gross amount its code has not split yet counts as the split its save will store.
        if (scorporo && da_scorporare_[i])
            if (const CalcoloRiga c = calcolo_riga(i, v[i].imponibile); c.scorporato) {
                v[i].imponibile = c.imponibile;
                v[i].importoiva = *c.iva;
            }
    }
    // The qualified name is needed: the member of the same name hides the free function that does
    // the sum.
    totale_->imposta_valore(postings::ricalcola_totale(v));
}

// Computes without touching cells or stored state, which lets the total call it freely. No code
// gives the amount back with no VAT and no refusal. An unknown code is refused, as is one with a
// non-deductible share outside purchases.
RigheIva::CalcoloRiga RigheIva::calcolo_riga(int i, core::Valuta importo) const {
    CalcoloRiga c;
    c.imponibile = importo;
    const std::string codice = codiva[i]->text().toStdString();
    if (codice.empty()) return c;
    auto rec = vat::cerca_codice(ctx_, codice);
    if (!rec || (!opzioni_.acquisti && rec->percentuale_indetraibile > 0)) {
        c.rifiutato = true;
        return c;
    }
    c.codice = vat::codice_piegato(codice);
    c.cifre = vat::cifre_codice(*rec);
    if (rec->aliquota == 0) {
        c.esente = rec->descrizione;
    } else if (opzioni_.scorporo && opzioni_.scorporo()) {
        c.lordo = importo;
        // After a split the cell shows the net, so splitting it again would shrink it. While the
        // cell still holds that net, the gross is used: 122.00 at 22% shows 100.00, and changing
        // to a 10% code splits 122.00 afresh into 110.91 and 11.09.
        if (lordi_[i] && lordi_[i]->netto == importo) c.lordo = lordi_[i]->lordo;
        const Scorporo s = scorpora_iva(c.lordo, rec->aliquota);
        c.scorporato = true;
        c.imponibile = s.imponibile;
        c.iva = s.imposta;
    } else if (core::Valuta iva = vat::iva_riga(importo, rec->aliquota); !iva.zero()) {
        // VAT that comes to zero is left unset, so mostra_calcolo blanks the cell instead of
        // showing a zero.
        c.iva = iva;
    }
    return c;
}

// With imponibile_compreso false the taxable cell is left alone, since the user is typing in it.
// Its gross then stays marked as unsplit, and ricalcola_totale accounts for the split in the
// meantime.
void RigheIva::mostra_calcolo(int i, const CalcoloRiga& c, bool imponibile_compreso) {
    if (c.cifre) calcolati_[i] = Calcolato{c.codice, *c.cifre};
    if (c.scorporato && imponibile_compreso) {
        imponibile[i]->imposta_valore(c.imponibile);
        lordi_[i] = Lordo{c.lordo, c.imponibile};
        da_scorporare_[i] = false;
    }
    if (c.iva) importoiva[i]->imposta_valore(*c.iva);
    else importoiva[i]->azzera();
}

bool RigheIva::calcola_iva_riga(int i) {
    const CalcoloRiga c = calcolo_riga(i, imponibile[i]->valore());
    // A refusal changes no cell: the previous VAT stays, and callers that must not keep it have to
    // clear it, as proponi_prima_riga does.
    if (c.rifiutato) {
        ctx_.beep();
        return false;
    }
    if (c.esente) ctx_.messaggio(*c.esente, core::MSG_INFORMAZIONE, "CODICE IVA");
    mostra_calcolo(i, c, true);
    if (opzioni_.acquisti || opzioni_.sblocca_dopo_calcolo) sblocca_iva(i);
    ricalcola_totale();
    return true;
}

// The quiet version for each keystroke: a code refused halfway through typing gives no beep and
// leaves the VAT as it was, and an exempt code shows no message until it is left.
void RigheIva::segui_digitazione(int i, bool nell_imponibile) {
    const std::optional<core::Valuta> importo =
        nell_imponibile ? imponibile[i]->valore_digitato() : std::optional(imponibile[i]->valore());
    if (!importo) return;  // not an amount yet
    if (const CalcoloRiga c = calcolo_riga(i, *importo); !c.rifiutato) mostra_calcolo(i, c, !nell_imponibile);
    ricalcola_totale();
}

// Starts from the party's last rows and turns the stored account code into its description, which
// is what the cell shows. A failed read or an empty account ends it without a word.
void RigheIva::proponi_prima_riga(const std::string& tipo, const std::string& codice_parte) {
    core::RecUltimeRighe ultime;
    if (leggi_ultime_righe(ctx_, tipo, codice_parte, ultime) != core::STATO_OK) return;
    core::RecPianoConti conto;
    if (ultime.ultima_contropartita.empty() ||
        ctx_.hnd_pc.leggi_uguale(ultime.ultima_contropartita, conto) != core::STATO_OK)
        return;
    proponi_prima_riga(QString::fromStdString(conto.descrizione), QString::fromStdString(ultime.ultimo_codice_iva));
}

void RigheIva::proponi_prima_riga(const QString& contropartita, const QString& codice) {
    // Read before proponi overwrites the cell. If the code is the same, the VAT is not computed
    // again and a figure typed by hand stays.
    const QString prima = codiva[0]->text();
    if (!prima_riga_->proponi({contropartita, codice}) || codice == prima) return;
    // A code the rates no longer take leaves no VAT of another code behind.
    if (!calcola_iva_riga(0)) {
        importoiva[0]->azzera();
        ricalcola_totale();
    }
}

bool RigheIva::controlla_contropartita(int i) {
    core::forms::pulisci_barra_stato();
    const std::string nome = controp[i]->text().toStdString();
    if (nome.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, nome);
    if (voce) {
        const std::string& t = voce->voce.tipo_conto;
        // Sub-accounts pass in every case. Unless only they are allowed, purchases also take types
        // "f" and "ag", other documents type "c"; anything else gets the beep below.
        if (t == "s" || (!opzioni_.solo_sottoconti && (opzioni_.acquisti ? t == "f" || t == "ag" : t == "c")))
            return true;
    }
    ctx_.beep();
    return false;
}

// A date the user typed is never replaced; only a field emptied or not yet touched receives the
// completed one.
void mostra_data_completata(core::forms::CampoData* campo, const std::string& data) {
    if (campo->svuotata() || campo->intatta()) campo->imposta_testo(QString::fromStdString(data));
}

bool conferma_eliminazione(core::Contesto& ctx) {
    ctx.beep();
    // Any answer other than yes, closing the question included, counts as a no.
    return ctx.messaggio(journal::DOMANDA_ELIMINAZIONE, core::MSG_DOMANDA_NO, "") == core::RISPOSTA_SI;
}

void segnala_revisione_non_letta(core::Contesto& ctx, int stato, int posizione) {
    // A posting that is not there gets its own message; other failures are reported as archive
    // errors, the only case that uses posizione.
    if (stato == core::STATO_NON_TROVATO) {
        ctx.beep();
        ctx.messaggio(journal::MSG_REGISTRAZIONE_ASSENTE, core::MSG_ATTENZIONE, "Errore");
    } else {
        core::errore_archivio(ctx, stato, core::OP_LETTURA_DATI, core::ARCHIVIO_MOV_CONTABILI, posizione);
    }
}

}  // namespace postings::forms
