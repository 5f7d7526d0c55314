#include "postings/forms/mcfv.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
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

namespace {

constexpr int CIFRE_INTERE = 8;
const char* const GRIGIO = "background-color: #E0E0E0;";

QLabel* etichetta(QWidget* padre, const QString& testo, const char* nome) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

void beep(core::Contesto& ctx) { ctx.beep(); }

}  // namespace

mcfv::mcfv(core::Contesto& ctx, QWidget* parent)
    : mcfv(ctx, Variante::Fattura, "mcfv", "Registrazione fattura vendita", parent) {}

mcfv::mcfv(core::Contesto& ctx, Variante variante, const char* nome, const char* titolo, QWidget* parent)
    : QWidget(parent), ctx_(ctx), variante_(variante) {
    setObjectName(nome);
    setWindowTitle(titolo);
    const bool rivede = revisione(variante_);

    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    text7 = new core::forms::CampoTesto(ctx_, this);
    text7->setObjectName("text7");
    text7->setMaxLength(1);
    text7->imposta_solo_cifre('1');
    text7->imposta_seleziona_contenuto();
    text2 = new core::forms::CampoTesto(ctx_, this);
    text2->setObjectName("text2");
    text2->setMaxLength(5);
    text2->imposta_solo_cifre('0');
    text2->imposta_seleziona_contenuto();
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text3->imposta_prepara(!rivede);
    text3->svuota();
    text4 = new core::forms::CampoTesto(ctx_, this);
    text4->setObjectName("text4");
    text4->setMaxLength(25);
    text4->imposta_seleziona_contenuto();
    text4->imposta_completamento_descrizione(!rivede);
    text5 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("c"), this);
    text5->setObjectName("text5");
    text5->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    text6 = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, this);
    text6->setObjectName("text6");
    text6->setReadOnly(true);
    text6->setFocusPolicy(Qt::NoFocus);
    text6->setStyleSheet(GRIGIO);

    core::forms::controlla_all_uscita(Text1, [this] {
        if (Text1->testo() == QString::fromStdString(ctx_.maschera_data_anno) || Text1->intatta())
            Text1->imposta_testo(QString::fromStdString(ctx_.data_oggi));
        std::string data = Text1->testo().toStdString();
        std::string copia = data;
        if (!core::controlla_data_esercizio(ctx_, copia)) return false;
        core::controlla_stampa_giornale(ctx_, ctx_.hnd_pr, data);
        return true;
    });
    core::forms::controlla_all_uscita(text7, [this] {
        if (text7->text().isEmpty() || text7->text() == "0") text7->setText("1");
        return true;
    });
    core::forms::controlla_all_uscita(text2, [this] { return controlla_numero_documento(); });
    core::forms::controlla_all_uscita(text3, [this] {
        if (text3->intatta()) text3->imposta_testo(Text1->testo());
        std::string data = text3->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });
    core::forms::controlla_all_uscita(text5, [this] { return controlla_intestatario(); });

    auto* testata = new QGridLayout;
    testata->addWidget(etichetta(this, "Data reg.:", "Label1"), 0, 0);
    testata->addWidget(Text1, 0, 1);
    testata->addWidget(etichetta(this, "Registro:", "Label11"), 0, 2);
    testata->addWidget(text7, 0, 3);
    testata->addWidget(etichetta(this, "N. doc.:", "Label2"), 0, 4);
    testata->addWidget(text2, 0, 5);
    testata->addWidget(etichetta(this, "Data doc.:", "Label3"), 0, 6);
    testata->addWidget(text3, 0, 7);
    testata->addWidget(etichetta(this, "Descrizione:", "Label4"), 1, 0);
    testata->addWidget(text4, 1, 1, 1, 3);
    testata->addWidget(etichetta(this, "Cliente:", "Label5"), 2, 0);
    testata->addWidget(text5, 2, 1, 1, 3);
    testata->addWidget(etichetta(this, "Totale:", "Label6"), 2, 4);
    testata->addWidget(text6, 2, 5);

    auto* griglia = new QGridLayout;
    griglia->addWidget(etichetta(this, "Contropartita", "Label7"), 0, 0);
    griglia->addWidget(etichetta(this, "Imponibile", "Label8"), 0, 1);
    griglia->addWidget(etichetta(this, "Codice iva", "Label9"), 0, 2);
    griglia->addWidget(etichetta(this, "Importo iva", "Label10"), 0, 3);
    QWidget* precedente = text5;
    for (int i = 0; i < RIGHE_FATTURA; ++i) {
        controp[i] = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("s"), this);
        controp[i]->setObjectName(QString("controp_%1").arg(i));
        controp[i]->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
        controp[i]->imposta_seleziona_contenuto(variante_ != Variante::RevisioneDifferita);
        core::forms::controlla_all_uscita(controp[i], [this, i] { return controlla_contropartita(i); });
        imponibile[i] = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, this);
        imponibile[i]->setObjectName(QString("imponibile_%1").arg(i));
        imponibile[i]->installEventFilter(this);
        codiva[i] = new core::forms::CampoTesto(ctx_, this);
        codiva[i]->setObjectName(QString("codiva_%1").arg(i));
        codiva[i]->setMaxLength(2);
        codiva[i]->setAlignment(Qt::AlignCenter);
        codiva[i]->imposta_seleziona_contenuto();
        core::forms::controlla_all_uscita(codiva[i], [this, i] { return calcola_iva_riga(i); });
        importoiva[i] = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, this);
        importoiva[i]->setObjectName(QString("importoiva_%1").arg(i));
        importoiva[i]->installEventFilter(this);
        blocca_iva(i);
        griglia->addWidget(controp[i], i + 1, 0);
        griglia->addWidget(imponibile[i], i + 1, 1);
        griglia->addWidget(codiva[i], i + 1, 2);
        griglia->addWidget(importoiva[i], i + 1, 3);
        setTabOrder(precedente, controp[i]);
        setTabOrder(controp[i], imponibile[i]);
        setTabOrder(imponibile[i], codiva[i]);
        precedente = codiva[i];
    }

    auto casella = [this](const char* testo, const char* nome, bool spuntata) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(nome);
        c->setFocusPolicy(Qt::NoFocus);
        c->setChecked(spuntata);
        return c;
    };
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
    else connect(command4, &QPushButton::clicked, this, &QWidget::close);
    pulsanti.push_back(command4);

    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(griglia);
    for (QCheckBox* c : {Check1, Check2})
        if (c) l->addWidget(c);
    auto* riga = core::forms::riga_pulsanti({});
    for (QPushButton* b : pulsanti) riga->addWidget(b);
    l->addLayout(riga);

    core::forms::gestisci_tasti_modulo(this);
    if (rivede) {
        carica_revisione();
        return;
    }
    text4->setText("Fattura vendita");
    text7->setText("1");
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

bool mcfv::eventFilter(QObject* o, QEvent* e) {
    for (int i = 0; i < RIGHE_FATTURA; ++i) {
        if (o == importoiva[i] && importoiva[i]->isReadOnly() &&
            (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
            sblocca_iva(i);
            importoiva[i]->setFocus(Qt::MouseFocusReason);
            return true;
        }
        // The cell commits its value on its own focus-out, after this filter: the total follows it.
        if ((o == importoiva[i] || o == imponibile[i]) && e->type() == QEvent::FocusOut) {
            QTimer::singleShot(0, this, [this] { ricalcola_totale(); });
            auto* fe = static_cast<QFocusEvent*>(e);
            if (o == imponibile[i] && (fe->reason() == Qt::TabFocusReason || fe->reason() == Qt::BacktabFocusReason ||
                                       fe->reason() == Qt::OtherFocusReason))
                QTimer::singleShot(0, this, [this, i] { codiva[i]->setFocus(Qt::OtherFocusReason); });
        }
    }
    return QWidget::eventFilter(o, e);
}

void mcfv::blocca_iva(int i) {
    importoiva[i]->setReadOnly(true);
    importoiva[i]->setFocusPolicy(Qt::ClickFocus);
    importoiva[i]->setStyleSheet(GRIGIO);
}

void mcfv::sblocca_iva(int i) {
    importoiva[i]->setReadOnly(false);
    importoiva[i]->setStyleSheet({});
}

void mcfv::ricalcola_totale() {
    text6->imposta_valore(postings::ricalcola_totale(fattura().righe));
}

bool mcfv::calcola_iva_riga(int i) {
    const std::string codice = codiva[i]->text().toStdString();
    if (codice.empty()) {
        importoiva[i]->azzera();
        ricalcola_totale();
        return true;
    }
    auto rec = vat::cerca_codice(ctx_, codice);
    if (!rec || rec->percentuale_indetraibile > 0) {
        beep(ctx_);
        return false;
    }
    if (rec->aliquota == 0) {
        ctx_.messaggio(rec->descrizione, core::MSG_INFORMAZIONE, "CODICE IVA");
        importoiva[i]->azzera();
    } else {
        core::Valuta iva = vat::iva_riga(imponibile[i]->valore(), rec->aliquota);
        if (iva.zero()) importoiva[i]->azzera();
        else importoiva[i]->imposta_valore(iva);
    }
    ricalcola_totale();
    return true;
}

bool mcfv::controlla_contropartita(int i) {
    core::forms::pulisci_barra_stato();
    const std::string testo = controp[i]->text().toStdString();
    if (testo.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, testo);
    if (voce && (voce->voce.tipo_conto == "s" || voce->voce.tipo_conto == "c")) return true;
    beep(ctx_);
    return false;
}

bool mcfv::controlla_intestatario() {
    core::forms::pulisci_barra_stato();
    const std::string nome = text5->text().toStdString();
    if (nome.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, nome);
    if (!voce || voce->voce.tipo_conto != "c") {
        beep(ctx_);
        return false;
    }
    if (revisione(variante_)) return true;  // the rows stay as loaded
    core::RecUltimeRighe ultime;
    if (leggi_ultime_righe(ctx_, ULTIME_FATTURA_VENDITA, voce->codice, ultime) != core::STATO_OK) return true;
    core::RecPianoConti conto;
    if (ultime.ultima_contropartita.empty() ||
        ctx_.hnd_pc.leggi_uguale(ultime.ultima_contropartita, conto) != core::STATO_OK)
        return true;
    controp[0]->setText(QString::fromStdString(conto.descrizione));
    codiva[0]->setText(QString::fromStdString(ultime.ultimo_codice_iva));
    return true;
}

bool mcfv::controlla_numero_documento() {
    const bool rivede = revisione(variante_);
    if (!rivede) text3->imposta_testo(Text1->testo());
    const std::string numero = text2->text().toStdString();
    if (numero.empty()) return true;
    if (!fattura_registrata(ctx_, text7->text().toStdString(), numero, rivede ? chiave_propria(originale_) : ""))
        return true;
    beep(ctx_);
    ctx_.messaggio(MSG_FATTURA_REGISTRATA, core::MSG_ATTENZIONE, "Errore");
    return false;
}

FatturaVendita mcfv::fattura() const {
    FatturaVendita f;
    f.data_registrazione = Text1->testo().toStdString();
    f.numero = text2->text().toStdString();
    f.data_documento = text3->svuotata() ? std::string{} : text3->testo().toStdString();
    f.descrizione = text4->text().toStdString();
    f.cliente = text5->text().toStdString();
    f.totale = text6->valore();
    f.sezione = text7->text().toStdString();
    f.differita = differita_ && differita_->isChecked();
    f.scadenze = !scadenze_ || scadenze_->isChecked();
    for (int i = 0; i < RIGHE_FATTURA; ++i) {
        RigaFattura& r = f.righe[i];
        r.controp = controp[i]->text().toStdString();
        r.imponibile = imponibile[i]->valore();
        r.codiva = codiva[i]->text().toStdString();
        r.importoiva = importoiva[i]->valore();
        r.testo_imponibile = imponibile[i]->text().toStdString();
        r.testo_iva = importoiva[i]->text().toStdString();
    }
    return f;
}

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
    if (rivede && !caricata_) return false;
    FatturaVendita f = fattura();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RisultatoVendita r = registra_fattura(ctx_, f, variante_, rivede ? &originale_ : nullptr);
    QApplication::restoreOverrideCursor();
    // The document date the save completed stays on screen, as when a check fails.
    if (text3->svuotata() || text3->intatta()) text3->imposta_testo(QString::fromStdString(f.data_documento));
    if (r.esito != EsitoVendita::Registrata) {
        if (r.errore) {
            if (r.errore->beep) beep(ctx_);
            if (!r.errore->messaggio.empty()) ctx_.messaggio(r.errore->messaggio, r.errore->stile, r.errore->titolo);
            if (QWidget* w = campo(r.errore->campo, r.errore->riga)) w->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    if (rivede) {
        close();
        return true;
    }
    svuota();
    core::forms::proponi_immagine_documento(ctx_);
    Text1->setFocus(Qt::OtherFocusReason);
    return true;
}

void mcfv::svuota() {
    text2->clear();
    text3->svuota();
    text5->clear();
    text6->azzera();
    for (int i = 0; i < RIGHE_FATTURA; ++i) {
        controp[i]->clear();
        imponibile[i]->azzera();
        codiva[i]->clear();
        importoiva[i]->azzera();
        blocca_iva(i);
    }
}

bool mcfv::elimina_movimento() {
    if (!caricata_) return false;
    beep(ctx_);
    if (ctx_.messaggio(journal::DOMANDA_ELIMINAZIONE, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) return false;
    if (elimina_fattura(ctx_, originale_) != journal::EsitoMovimento::Fatto) return false;
    close();
    return true;
}

// Opening a revision reads the posting and changes nothing; a posting that has gone, or a collected invoice
// the user leaves alone, closes the form.
void mcfv::carica_revisione() {
    const int s = carica_fattura(ctx_, ctx_.numero_registrazione_revisione, variante_, originale_);
    if (s != core::STATO_OK) {
        if (s == core::STATO_NON_TROVATO) {
            beep(ctx_);
            ctx_.messaggio(journal::MSG_REGISTRAZIONE_ASSENTE, core::MSG_ATTENZIONE, "Errore");
        } else {
            core::errore_archivio(ctx_, s, core::OP_LETTURA_DATI, core::ARCHIVIO_MOV_CONTABILI, 593);
        }
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (originale_.incassata &&
        ctx_.messaggio(DOMANDA_FATTURA_INCASSATA, core::MSG_DOMANDA_NO, "Attenzione") != core::RISPOSTA_SI) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (originale_.righe_eccedenti) ctx_.messaggio(MSG_RIGHE_ECCEDENTI, core::MSG_ATTENZIONE, "Attenzione");
    caricata_ = true;
    mostra(originale_.fattura);
    Text1->setFocus(Qt::OtherFocusReason);
}

void mcfv::mostra(const FatturaVendita& f) {
    Text1->imposta_testo(QString::fromStdString(f.data_registrazione));
    text2->setText(QString::fromStdString(f.numero));
    text3->imposta_testo(QString::fromStdString(f.data_documento));
    text4->setText(QString::fromStdString(f.descrizione));
    text5->setText(QString::fromStdString(f.cliente));
    text6->imposta_valore(f.totale);
    text7->setText(QString::fromStdString(f.sezione));
    if (differita_) differita_->setChecked(f.differita);
    for (int i = 0; i < RIGHE_FATTURA; ++i) {
        const RigaFattura& r = f.righe[i];
        controp[i]->setText(QString::fromStdString(r.controp));
        codiva[i]->setText(QString::fromStdString(r.codiva));
        if (r.testo_imponibile.empty()) imponibile[i]->azzera();
        else imponibile[i]->imposta_valore(r.imponibile);
        if (r.testo_iva.empty()) importoiva[i]->azzera();
        else importoiva[i]->imposta_valore(r.importoiva);
    }
}

}  // namespace postings::forms
