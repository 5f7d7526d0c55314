#include "postings/forms/mcif.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"
#include "core/messaggi.h"
#include "core/print/avvisi_stampa.h"

namespace postings::forms {

namespace {

constexpr int CIFRE_INTERE = 8;
constexpr int LUNGHEZZA_DESCRIZIONE = 25;
constexpr int LUNGHEZZA_CHIAVE_PARTITA = 8;

QLabel* etichetta(QWidget* padre, const QString& testo, const char* nome) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

MCIF::MCIF(core::Contesto& ctx, const Lato& lato, QWidget* parent) : QWidget(parent), ctx_(ctx), lato_(lato) {
    setObjectName(lato_.nome_form);
    setWindowTitle(lato_.titolo);
    const int cifre_numero = lato_.incasso ? 6 : lato_.larghezza_numero;

    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    text2 = new core::forms::CampoTesto(ctx_, this);
    text2->setObjectName("text2");
    text2->setMaxLength(cifre_numero);
    text2->imposta_seleziona_contenuto();
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text3->imposta_prepara(true);
    text3->svuota();
    if (lato_.incasso) {
        text2->imposta_solo_cifre('0');
        text3->imposta_solo_cifre('0');
    }
    text4 = new core::forms::CampoTesto(ctx_, this);
    text4->setObjectName("text4");
    text4->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    text4->imposta_seleziona_contenuto();
    text4->imposta_completamento_descrizione();
    text5 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo(lato_.prefisso_ricerca), this);
    text5->setObjectName("text5");
    text5->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    text6 = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, false, this);
    text6->setObjectName("text6");
    text6->installEventFilter(this);
    text7 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("s"), this);
    text7->setObjectName("text7");
    text7->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    text7->imposta_seleziona_contenuto();

    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    QFont fisso("Courier New");
    fisso.setStyleHint(QFont::Monospace);
    List1->setFont(fisso);
    List1->hide();
    connect(List1, &QListWidget::itemDoubleClicked, this, &MCIF::scegli_partita_aperta);
    text5->imposta_all_ingresso([this] { List1->clear(); });

    core::forms::controlla_all_uscita(Text1, [this] {
        if (Text1->intatta()) Text1->imposta_testo(q(ctx_.data_oggi));
        std::string data = Text1->testo().toStdString();
        if (!core::controlla_data_esercizio(ctx_, data)) return false;
        core::controlla_stampa_giornale(ctx_, ctx_.hnd_pr, Text1->testo().toStdString());
        return true;
    });
    core::forms::controlla_all_uscita(text3, [this] {
        if (text3->intatta()) text3->imposta_testo(Text1->testo());
        std::string data = text3->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });
    core::forms::controlla_all_uscita(text5, [this] { return controlla_intestatario(); });
    core::forms::controlla_all_uscita(text7, [this] { return controlla_contropartita(); });

    auto* testata = new QGridLayout;
    testata->addWidget(etichetta(this, "Data reg.:", "Label1"), 0, 0);
    testata->addWidget(Text1, 0, 1);
    testata->addWidget(etichetta(this, "N. doc.:", "Label2"), 0, 2);
    testata->addWidget(text2, 0, 3);
    testata->addWidget(etichetta(this, "Data doc.:", "Label3"), 0, 4);
    testata->addWidget(text3, 0, 5);
    testata->addWidget(etichetta(this, "Descrizione:", "Label4"), 1, 0);
    testata->addWidget(text4, 1, 1, 1, 3);
    testata->addWidget(etichetta(this, lato_.etichetta_parte, "Label5"), 2, 0);
    testata->addWidget(text5, 2, 1, 1, 3);
    testata->addWidget(etichetta(this, "Importo:", "Label6"), 2, 4);
    testata->addWidget(text6, 2, 5);
    testata->addWidget(etichetta(this, "Contropartita:", "Label7"), 3, 0);
    testata->addWidget(text7, 3, 1, 1, 3);

    auto* griglia = new QGridLayout;
    griglia->addWidget(etichetta(this, "N. fattura", "Label8"), 0, 0);
    griglia->addWidget(etichetta(this, "Data fattura", "Label9"), 0, 1);
    griglia->addWidget(etichetta(this, "Importo", "Label10"), 0, 2);
    griglia->addWidget(etichetta(this, "Abbuono", "Label11"), 0, 3);
    griglia->addWidget(etichetta(this, "Scadenza", "Label12"), 0, 4);
    for (int i = 0; i < lato_.righe; ++i) {
        auto* n = new core::forms::CampoTesto(ctx_, this);
        n->setObjectName(QString("nfatt_%1").arg(i));
        n->setMaxLength(cifre_numero);
        n->imposta_seleziona_contenuto();
        if (lato_.incasso) n->imposta_solo_cifre('0');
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
        imp->installEventFilter(this);
        // Discounts keep their sign: a negative one is posted on the other side.
        auto* abb = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, this);
        abb->setObjectName(QString("abbuono_%1").arg(i));
        auto* ds = data_riga(QString("dscad_%1").arg(i));
        nfatt.push_back(n);
        dfatt.push_back(df);
        impfatt.push_back(imp);
        abbuono.push_back(abb);
        dscad.push_back(ds);
        griglia->addWidget(n, i + 1, 0);
        griglia->addWidget(df, i + 1, 1);
        griglia->addWidget(imp, i + 1, 2);
        griglia->addWidget(abb, i + 1, 3);
        griglia->addWidget(ds, i + 1, 4);
    }

    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, lato_.pulsante_parte, "Command2");
    command3 = core::forms::pulsante(this, "Nuovo &sottoc.", "command3");
    command4 = core::forms::pulsante(this, "&Annulla", "command4");
    command5 = core::forms::pulsante(this, "S&cadenzario", "command5");
    connect(command1, &QPushButton::clicked, this, &MCIF::registra_movimento);
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (auto* p = core::forms::principale()) p->mostra_form(lato_.form_parte, false);
    });
    connect(command3, &QPushButton::clicked, this, [] {
        if (auto* p = core::forms::principale()) p->mostra_form("RPC", false);
    });
    connect(command4, &QPushButton::clicked, this, &QWidget::close);
    connect(command5, &QPushButton::clicked, this, [this] { List1->setVisible(!List1->isVisible()); });

    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(griglia);
    l->addWidget(List1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, command3, command4, command5}));

    core::forms::gestisci_tasti_modulo(this, [this] { ricalcola_totale(); });
    text4->setText(lato_.descrizione);
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

bool MCIF::eventFilter(QObject* o, QEvent* e) {
    // Amounts collected or paid take no sign: a minus is refused as any other wrong key.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == "-") {
        ctx_.beep();
        return true;
    }
    // The cell commits its value on its own focus-out, after this filter: the total follows it.
    if (e->type() == QEvent::FocusOut && o != text6) QTimer::singleShot(0, this, [this] { ricalcola_totale(); });
    return QWidget::eventFilter(o, e);
}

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
    const std::string nome = text5->text().toStdString();
    if (nome.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, nome);
    if (!voce || std::find(lato_.tipi.begin(), lato_.tipi.end(), voce->voce.tipo_conto) == lato_.tipi.end()) {
        ctx_.beep();
        return false;
    }
    codice_intestatario_ = voce->codice;
    // Emptied here too: a field left twice without being entered again must not list its items twice.
    List1->clear();
    for (const std::string& riga : partite_aperte(ctx_, lato_, codice_intestatario_)) {
        auto* item = new QListWidgetItem(q(riga), List1);
        item->setData(Qt::UserRole, q(riga.substr(riga.size() - LUNGHEZZA_CHIAVE_PARTITA)));
    }
    const std::string proposta = ultima_contropartita(ctx_, lato_, codice_intestatario_);
    if (!proposta.empty()) text7->setText(q(proposta));
    return true;
}

bool MCIF::controlla_contropartita() {
    core::forms::pulisci_barra_stato();
    const std::string nome = text7->text().toStdString();
    if (nome.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, nome);
    if (voce && voce->voce.tipo_conto == "s") return true;
    ctx_.beep();
    return false;
}

void MCIF::scegli_partita_aperta(QListWidgetItem* riga) {
    if (riga) {
        for (int i = 0; i < lato_.righe; ++i) {
            if (!impfatt[i]->valore().zero()) continue;
            // An item of 0 or less (a credit note) is listed but never chosen.
            auto p = leggi_partita(ctx_, lato_, riga->data(Qt::UserRole).toString().toStdString());
            if (p && p->importo > core::Valuta{}) {
                nfatt[i]->setText(q(numero_mostrato(lato_, p->numero_documento)));
                dfatt[i]->imposta_testo(q(core::formatta_data(core::chiave_a_data(p->data_documento))));
                impfatt[i]->imposta_valore(p->importo);
                dscad[i]->imposta_testo(q(core::formatta_data(core::chiave_a_data(p->data_scadenza))));
            }
            break;
        }
    }
    ricalcola_totale();
}

Incasso MCIF::incasso() const {
    Incasso f;
    f.data_registrazione = Text1->testo().toStdString();
    f.numero = text2->text().toStdString();
    f.data_documento = text3->svuotata() ? std::string{} : text3->testo().toStdString();
    f.descrizione = text4->text().toStdString();
    f.parte = text5->text().toStdString();
    f.importo = text6->valore();
    f.importo_vuoto = text6->text().isEmpty();
    f.contropartita = text7->text().toStdString();
    for (int i = 0; i < lato_.righe; ++i) {
        RigaIncasso r;
        r.nfatt = nfatt[i]->text().toStdString();
        r.dfatt = dfatt[i]->svuotata() ? std::string{} : dfatt[i]->testo().toStdString();
        r.impfatt = impfatt[i]->valore();
        r.testo_impfatt = impfatt[i]->text().toStdString();
        r.abbuono = abbuono[i]->valore();
        r.testo_abbuono = abbuono[i]->text().toStdString();
        r.dscad = dscad[i]->svuotata() ? std::string{} : dscad[i]->testo().toStdString();
        f.righe.push_back(std::move(r));
    }
    return f;
}

QWidget* MCIF::campo(CampoIncasso c, int riga) const {
    const bool in_griglia = riga >= 0 && riga < lato_.righe;
    switch (c) {
        case CampoIncasso::Text1: return Text1;
        case CampoIncasso::text2: return text2;
        case CampoIncasso::text3: return text3;
        case CampoIncasso::text5: return text5;
        case CampoIncasso::text6: return text6;
        case CampoIncasso::text7: return text7;
        case CampoIncasso::nfatt: return in_griglia ? nfatt[riga] : nullptr;
        case CampoIncasso::dfatt: return in_griglia ? dfatt[riga] : nullptr;
        case CampoIncasso::impfatt: return in_griglia ? impfatt[riga] : nullptr;
        case CampoIncasso::abbuono: return in_griglia ? abbuono[riga] : nullptr;
        case CampoIncasso::dscad: return in_griglia ? dscad[riga] : nullptr;
        case CampoIncasso::Nessuno: return nullptr;
    }
    return nullptr;
}

bool MCIF::registra_movimento() {
    // Alt+R leaves the focus where it is: the field being typed in is left first, so that its value counts.
    QWidget* attuale = QApplication::focusWidget();
    if (attuale && attuale != command1 && isAncestorOf(attuale)) {
        command1->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != command1) return false;  // the field refused what it holds
    }
    Incasso f = incasso();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RisultatoIncasso r = registra_incasso(ctx_, lato_, f);
    QApplication::restoreOverrideCursor();
    // The document date the save completed stays on screen, also when a later check failed.
    if (text3->svuotata() || text3->intatta()) text3->imposta_testo(q(f.data_documento));
    if (r.esito != EsitoIncasso::Registrato) {
        if (r.errore) {
            if (!r.errore->mostrato) {
                ctx_.beep();
                if (!r.errore->messaggio.empty())
                    ctx_.messaggio(r.errore->messaggio, core::MSG_ATTENZIONE, r.errore->titolo);
            }
            if (QWidget* w = campo(r.errore->campo, r.errore->riga)) w->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    if (r.note_credito) proponi_note_credito(r.codice_parte);
    svuota();
    Text1->setFocus(Qt::OtherFocusReason);
    return true;
}

// `proponi_note_credito`: the due-date register's credit-note form, found by name, lists the party's open credit
// notes (the party's code handed over in ctx.chiave_dettaglio) for deletion.
void MCIF::proponi_note_credito(const std::string& codice_parte) {
    const std::string prima = ctx_.chiave_dettaglio;
    ctx_.chiave_dettaglio = codice_parte;
    auto* p = core::forms::principale();
    if (!p || !p->mostra_form(lato_.form_note_credito, true)) {
        ctx_.chiave_dettaglio = prima;
        ctx_.messaggio(MSG_NOTE_CREDITO_NON_DISPONIBILI, core::MSG_INFORMAZIONE, "");
    }
}

void MCIF::svuota() {
    text2->clear();
    text3->svuota();
    text5->clear();
    text6->azzera();
    text7->clear();
    for (int i = 0; i < lato_.righe; ++i) {
        nfatt[i]->clear();
        dfatt[i]->svuota();
        impfatt[i]->azzera();
        abbuono[i]->azzera();
        dscad[i]->svuota();
    }
    codice_intestatario_.clear();
    List1->clear();
    List1->hide();
}

}  // namespace postings::forms
