/*
 * Windows to register, change and view a customer or supplier, with one class for each task
 * steered by TipoParte. Registration and change keep their data in a SchedaAnagrafica: leggi
 * passes it to registra_parte or varia_parte, and the outcome decides whether the card is emptied.
 * Change and view find the party by name with cerca_parte when the name field is left or a search
 * ends. The change window also remembers the code and name found, which go to varia_parte together
 * with the new data.
 */
#include "accounts/forms/parti.h"

#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/forms/scheda_anagrafica.h"
#include "accounts/schede.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/testo.h"

namespace accounts::forms {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
QString importo(double v) { return q(core::Valuta::da_double(v).formatta()); }

QFont monospazio() {
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    return f;
}

// Esc in a field closes its form.
class EscChiude : public QObject {
public:
    using QObject::QObject;

protected:
    // The cast of o holds only for widgets, so install this filter on nothing else. Returning true
    // keeps Esc from the field; other events go on as usual.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
        core::forms::chiudi_form(static_cast<QWidget*>(o));
        return true;
    }
};

}  // namespace

// ---- Registration

RegistrazioneParte::RegistrazioneParte(core::Contesto& ctx, TipoParte tipo, QWidget* parent)
    : QWidget(parent), ctx_(ctx), tipo_(tipo) {
    setObjectName(tipo == TipoParte::Cliente ? "RCLIENTE" : "regforn");
    setWindowTitle(tipo == TipoParte::Cliente ? "Registrazione cliente" : "Registrazione fornitore");
    scheda = new SchedaAnagrafica(ctx_, tipo_, this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(scheda);
    // Tests the name as soon as its field is left, before the rest of the card is filled in;
    // registra_parte can still refuse it on saving.
    core::forms::controlla_all_uscita(scheda->Text1, [this] { return nome_libero(ctx_, scheda->Text1->text().toStdString()); });
    connect(scheda->command1, &QPushButton::clicked, this, &RegistrazioneParte::registra);
}

void RegistrazioneParte::registra() {
    if (!scheda->conferma_senza_condizioni()) return;
    RisultatoRegistrazione r = registra_parte(ctx_, tipo_, scheda->leggi());
    if (r.esito == EsitoRegistrazione::Rifiutata) {  // the name: missing, too long or taken
        // The name is on the first tab, which must be in front before its field can take the
        // focus.
        scheda->TabPro1->setCurrentIndex(0);
        scheda->Text1->setFocus();
    }
    if (r.esito != EsitoRegistrazione::Registrata) return;  // the card keeps what was typed
    scheda->svuota();
    scheda->Text1->setFocus();
}

RCLIENTE::RCLIENTE(core::Contesto& ctx, QWidget* parent) : RegistrazioneParte(ctx, TipoParte::Cliente, parent) {}
regforn::regforn(core::Contesto& ctx, QWidget* parent) : RegistrazioneParte(ctx, TipoParte::Fornitore, parent) {}

// ---- Change

VariazioneParte::VariazioneParte(core::Contesto& ctx, TipoParte tipo, QWidget* parent)
    : QWidget(parent), ctx_(ctx), tipo_(tipo) {
    const bool cliente = tipo == TipoParte::Cliente;
    setObjectName(cliente ? "VARCLI" : "VARFORN");
    setWindowTitle(cliente ? "Variazione cliente" : "Viariazione fornitore");
    // The kind of party picks the field's source, so both completion and the search pop-up offer
    // that kind.
    text17 = new core::forms::CampoConto(ctx_, campo_di_tipo(tipo_conto_di(tipo_)), this);
    text17->setObjectName("text17");
    text17->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    auto* Label27 = new QLabel(cliente ? "Cliente:" : "Fornitore::", this);
    Label27->setObjectName("Label27");
    scheda = new SchedaAnagrafica(ctx_, tipo_, this);
    auto* cerca = new QFormLayout;
    cerca->addRow(Label27, text17);
    auto* l = new QVBoxLayout(this);
    l->addLayout(cerca);
    l->addWidget(scheda);

    text17->imposta_dopo_ricerca([this] { carica(); });
    // The filter is a child of text17 and is destroyed with it.
    text17->installEventFilter(new EscChiude(text17));
    core::forms::controlla_all_uscita(text17, [this] { return carica(); });
    connect(scheda->command1, &QPushButton::clicked, this, &VariazioneParte::registra);
}

// An empty name is accepted and leaves the card, codice_ and nome_ as they are, so a party already
// loaded can still be saved.
bool VariazioneParte::carica() {
    core::forms::pulisci_barra_stato();
    const std::string nome = text17->text().toStdString();
    if (nome.empty()) return true;
    auto p = cerca_parte(ctx_, tipo_, nome);
    if (!p) {
        ctx_.beep();
        return false;
    }
    // Kept apart from the card, where the name itself can be edited: varia_parte needs the code
    // and name as they were found.
    codice_ = p->codice;
    nome_ = p->voce.descrizione;
    scheda->mostra(scheda_da_voce(p->voce));
    // Put off to the next turn of the event loop, because carica can run while text17 is still
    // losing the focus and the change under way could override this one. With scheda->Text1 as
    // context object, the call is dropped if that field is destroyed first.
    QTimer::singleShot(0, scheda->Text1, [t = scheda->Text1] { t->setFocus(); });
    return true;
}

void VariazioneParte::registra() {
    // With no party loaded the question is skipped, and varia_parte receives an empty code.
    if (!codice_.empty() && !scheda->conferma_senza_condizioni()) return;
    EsitoVariazione e = varia_parte(ctx_, tipo_, codice_, nome_, scheda->leggi());
    if (e == EsitoVariazione::Rifiutata) {
        scheda->TabPro1->setCurrentIndex(0);
        scheda->Text1->setFocus();
        return;
    }
    if (e != EsitoVariazione::Variata && e != EsitoVariazione::NessunaVoce) return;  // kept for another try
    // NessunaVoce covers two cases. With an empty codice_ nothing had been loaded, and what was
    // typed stays; with a code the entry is no longer there, and the card is emptied as after a
    // save.
    if (e == EsitoVariazione::NessunaVoce && codice_.empty()) return;
    // Saved, or gone meanwhile: the card empties and forgets the party.
    scheda->svuota();
    // If these stayed set, the next click would send the emptied card to varia_parte under the old
    // code.
    codice_.clear();
    nome_.clear();
    text17->clear();
    text17->setFocus();
}

VARCLI::VARCLI(core::Contesto& ctx, QWidget* parent) : VariazioneParte(ctx, TipoParte::Cliente, parent) {}
VARFORN::VARFORN(core::Contesto& ctx, QWidget* parent) : VariazioneParte(ctx, TipoParte::Fornitore, parent) {}

// ---- Card

namespace {
QLabel* etichetta(QWidget* padre, const char* nome, const char* testo = "") {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}
QListWidget* elenco(QWidget* padre, const char* nome) {
    auto* l = new QListWidget(padre);
    l->setObjectName(nome);
    // Each row is a single string and the headings are spaced out with blanks, so both need a
    // fixed-width font for the columns to line up.
    l->setFont(monospazio());
    return l;
}
}  // namespace

SchedaVista::SchedaVista(core::Contesto& ctx, TipoParte tipo, QWidget* parent)
    : QWidget(parent), ctx_(ctx), tipo_(tipo) {
    const bool cliente = tipo == TipoParte::Cliente;
    setObjectName(cliente ? "VISCLI" : "visforn");
    setWindowTitle(cliente ? "Scheda cliente" : "Scheda fornitore");
    Text1 = new core::forms::CampoConto(ctx_, campo_di_tipo(tipo_conto_di(tipo_)), this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName("TabPro1");

    auto* anagrafica = new QWidget;
    auto* g = new QGridLayout(anagrafica);
    int riga = 0;
    // riga is captured by reference and moves on with each call, so the order of the calls below
    // is the order on screen. altro, when given, goes in a third column.
    auto aggiungi = [&](const char* testo, QLabel* valore, QLabel* altro = nullptr) {
        g->addWidget(new QLabel(testo, anagrafica), riga, 0);
        g->addWidget(valore, riga, 1);
        if (altro) g->addWidget(altro, riga, 2);
        ++riga;
    };
    Label1 = etichetta(anagrafica, "Label1");
    Label2 = etichetta(anagrafica, "Label2");
    Label5 = etichetta(anagrafica, "Label5");
    Label7 = etichetta(anagrafica, "Label7");
    Label8 = etichetta(anagrafica, "Label8");
    Label9 = etichetta(anagrafica, "Label9");
    Label13 = etichetta(anagrafica, "Label13");
    Label17 = etichetta(anagrafica, "Label17");
    Label29 = etichetta(anagrafica, "Label29");
    Label25 = etichetta(anagrafica, "Label25");
    Label27 = etichetta(anagrafica, "Label27");
    Label40 = etichetta(anagrafica, "Label40");
    Label41 = etichetta(anagrafica, "Label41");
    // Customers have a second e-mail label. carica tests this pointer to choose between splitting
    // the address over two labels and showing it whole.
    Label41A = cliente ? etichetta(anagrafica, "Label41A") : nullptr;
    Label54 = etichetta(anagrafica, "Label54");
    Label55 = etichetta(anagrafica, "Label55");
    Label56 = etichetta(anagrafica, "Label56");
    Label57 = etichetta(anagrafica, "Label57");
    aggiungi("Ragione sociale", Label1, Label2);
    aggiungi("Indirizzo", Label5);
    aggiungi("CAP", Label7);
    aggiungi("Città", Label8);
    aggiungi("Prov.", Label9);
    aggiungi("Partita iva ", Label13);
    aggiungi("Codice fiscale", Label17);
    aggiungi("Condizioni di pagamento", Label29);
    aggiungi("Tel.", Label25);
    aggiungi("Fax", Label27);
    aggiungi("Cellulare", Label40);
    aggiungi("e-mail", Label41, Label41A);
    aggiungi("Saldo iniziale:", Label54);
    aggiungi("Prog. dare:", Label55);
    aggiungi("Prog. avere:", Label56);
    aggiungi("Saldo finale:", Label57);
    TabPro1->addTab(anagrafica, "Anagrafica");

    auto* scadenze = new QWidget;
    auto* fs = new QVBoxLayout(scadenze);
    // Adds one block (title, heading, list, total) to the tab and hands its widgets back through
    // the reference parameters, so each call fills its own set of members.
    auto sezione = [&](const char* titolo, const char* intestazione, const char* n_int, const char* n_lista,
                       const char* n_tot, QLabel*& lab, QListWidget*& lista, QLabel*& totale) {
        fs->addWidget(new QLabel(titolo, scadenze));
        lab = etichetta(scadenze, n_int, intestazione);
        lab->setFont(monospazio());
        lista = elenco(scadenze, n_lista);
        totale = etichetta(scadenze, n_tot);
        auto* t = new QHBoxLayout;
        t->addStretch();
        t->addWidget(new QLabel("Totale", scadenze));
        t->addWidget(totale);
        fs->addWidget(lab);
        fs->addWidget(lista);
        fs->addLayout(t);
    };
    // These pointers have no initialiser in the class, and carica tests List3 for both kinds of
    // party, so they must be null before the branch.
    Label16 = nullptr;
    List3 = nullptr;
    Label85 = nullptr;
    if (cliente) {
        sezione("Rimesse dir.", "N. e data fatt.            Importo Scadenza ", "Label14", "List2", "Label83", Label14,
                List2, Label83);
        sezione("Ric. bancarie", "N. e data fatt.            Importo Scadenza ", "Label16", "List3", "Label85",
                Label16, List3, Label85);
    } else {
        sezione("", " N. e data fatt.                  Importo   Scadenza ", "Label14", "List2", "Label83", Label14,
                List2, Label83);
    }
    TabPro1->addTab(scadenze, "Scadenze");

    RichTextBox1 = new NoteRicche;
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setReadOnly(true);
    // Mouse events of a scrolling text box arrive at its viewport, not at the box, so the filter
    // goes there; eventFilter compares against the same object.
    RichTextBox1->viewport()->installEventFilter(this);
    TabPro1->addTab(RichTextBox1, "Note");

    Label201 = Label202 = Label203 = nullptr;
    if (!cliente) {
        auto* nascita = new QWidget;
        auto* fn = new QFormLayout(nascita);
        Label201 = etichetta(nascita, "Label201");
        Label202 = etichetta(nascita, "Label202");
        Label203 = etichetta(nascita, "Label203");
        fn->addRow("Data di nascita", Label201);
        fn->addRow("Comune di nascita", Label202);
        fn->addRow("Prov.", Label203);
        TabPro1->addTab(nascita, "Dati per rit. d'acconto");
    }

    auto* cerca = new QFormLayout;
    cerca->addRow(cliente ? "Cliente:" : "Fornitore:", Text1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(cerca);
    l->addWidget(TabPro1);

    Text1->imposta_dopo_ricerca([this] { carica(); });
    core::forms::controlla_all_uscita(Text1, [this] { return carica(); });
    // Enter does not move the focus out of the field, so it needs its own way to carica.
    connect(Text1, &QLineEdit::returnPressed, this, [this] {
        if (!carica()) Text1->setFocus();
    });

    // The name handed over is used once: clearing it keeps the next card from opening on the same
    // party. This stays at the end of the constructor because carica writes to the labels and
    // lists built above.
    Text1->setText(q(ctx_.nominativo_trovato));
    ctx_.nominativo_trovato.clear();
    if (!Text1->text().isEmpty()) carica();
}

bool SchedaVista::carica() {
    core::forms::pulisci_barra_stato();
    const std::string nome = Text1->text().toStdString();
    if (nome.empty()) return true;
    // Emptied before the lookup, since elenca only appends: otherwise the rows of the party shown
    // before would stay above the new ones.
    List2->clear();
    Label83->clear();
    if (List3) {
        List3->clear();
        Label85->clear();
    }
    auto p = cerca_parte(ctx_, tipo_, nome);
    if (!p) {
        ctx_.beep();
        return false;
    }
    const core::RecPianoConti& v = p->voce;
    Label1->setText(q(v.descrizione));
    Label2->setText(q(v.ragione_sociale_2));
    Label5->setText(q(v.indirizzo));
    Label7->setText(q(v.cap));
    Label8->setText(q(v.citta));
    Label9->setText(q(v.provincia));
    Label13->setText(q(v.partita_iva));
    Label17->setText(q(v.codice_fiscale));
    Label29->setText(q(v.condizione_pagamento));
    Label25->setText(q(v.telefono));
    Label27->setText(q(v.fax));
    Label40->setText(q(v.cellulare));
    if (Label41A) {
        auto [primi, resto] = dividi_email(v.email);
        Label41->setText(q(primi));
        Label41A->setText(q(resto));
    } else {
        Label41->setText(q(v.email));
    }
    Label54->setText(importo(v.saldo_iniziale));
    Label55->setText(importo(v.progressivo_dare));
    Label56->setText(importo(v.progressivo_avere));
    Label57->setText(importo(v.saldo_finale));
    RichTextBox1->mostra(v.note);
    // Rows and total come from the same ScadenzeAperte, so the figure under a list belongs to the
    // rows in it.
    auto elenca = [](QListWidget* lista, QLabel* totale, const ScadenzeAperte& s) {
        for (const auto& r : s.righe) lista->addItem(q(r));
        totale->setText(q(s.totale.formatta()));
    };
    if (tipo_ == TipoParte::Cliente) {
        elenca(List2, Label83, rimesse_aperte(ctx_, p->codice));
        // Today is passed as eight digits, year first, a form in which text order is also date
        // order.
        elenca(List3, Label85,
               ricevute_aperte(ctx_, p->codice, QDate::currentDate().toString("yyyyMMdd").toStdString()));
    } else {
        // A date that data_nascita_vuota counts as empty is shown as a blank label instead of its
        // stored text.
        Label201->setText(data_nascita_vuota(v.data_nascita) ? QString() : q(v.data_nascita));
        Label202->setText(q(v.comune_nascita));
        Label203->setText(q(v.provincia_nascita));
        elenca(List2, Label83, scadenze_fornitore_aperte(ctx_, p->codice));
    }
    // Puts the stored name back in the field, so that it reads the same as the card even if it was
    // typed with other capitals.
    Text1->setText(q(v.descrizione));
    return true;
}

// A key reaches the window when the focused child has not accepted it. Esc returns at once, as the
// window is closing; the other keys go to QWidget.
void SchedaVista::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

// Clears the status bar so that a message left by a lookup does not outlive the window.
void SchedaVista::closeEvent(QCloseEvent* e) {
    core::forms::pulisci_barra_stato();
    QWidget::closeEvent(e);
}

bool SchedaVista::eventFilter(QObject* o, QEvent* e) {
    // The notes are only shown here: a click goes back to the name.
    if (o == RichTextBox1->viewport() && e->type() == QEvent::MouseButtonPress) {
        Text1->setFocus();
        // Stops the press, so no selection starts in the notes. Wheel events are not caught, so
        // long notes can still be scrolled.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

VISCLI::VISCLI(core::Contesto& ctx, QWidget* parent) : SchedaVista(ctx, TipoParte::Cliente, parent) {}
visforn::visforn(core::Contesto& ctx, QWidget* parent) : SchedaVista(ctx, TipoParte::Fornitore, parent) {}

}  // namespace accounts::forms
