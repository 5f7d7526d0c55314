/*
 * Builds the window in which the yearly VAT list is prepared: a taxpayer tab, a tab of VAT codes
 * to leave out, six list tabs, a generation tab and a guide. The rows live in `elenchi_`; the
 * load, the entry blocks and `apri` change them through the models' `modifica` or
 * `modifica_celle`, while generating, saving and copying read `elenchi_` directly. Taxpayer data
 * stays in the widgets until `contribuente` or `generale` gathers it, and `applica` puts a saved
 * state back. The constructor depends on its order: models before views, tabs before the signals
 * of the buttons they create. A button's work starts in a small handler here, and the file, the
 * working data and the loaded rows are handled by free functions called from it.
 */
#include "communication/forms/elenco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QGridLayout>
#include <QVBoxLayout>

#include "accounts/completamento.h"
#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "communication/caricamento.h"
#include "communication/copia_foglio.h"
#include "communication/forms/elenco_manuale.h"
#include "communication/righe_manuali.h"
#include "core/forms/attesa.h"
#include "core/forms/campi_conto.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/forms/chiusura.h"
#include "core/forms/misure.h"
#include "core/forms/pulsanti.h"
#include "core/testo.h"
#include "vat/codici_iva.h"

namespace communication::forms {

namespace {

// Where a failed read of a VAT-code slot is reported from.
constexpr int POSIZIONE_CODICI_ESCLUSI = 1264;

// Wording only: the thresholds quoted here drive nothing, so a change of the load's limits has to
// be repeated in this text by hand.
const char* const TESTO_GUIDA =
    "La procedura genera il file per la trasmissione telematica secondo le specifiche tecniche\n"
    "rilasciate dall'agenzia delle entrate.\n\n"
    "Gli elenchi vengono compilati, dove possibile, con le registrazioni effettuate con la procedura e vanno "
    "completati manualmente. La procedura non può verificare la coerenza delle registrazioni, i codici IVA errati, "
    "i contratti con corrispettivi periodici le cui fatture nel complesso superano la soglia, i pagamenti con "
    "strumenti che escludono l'operazione, i dati già comunicati con altre dichiarazioni, né quali note di credito e "
    "di debito vadano comunicate.\n"
    "L'UTENTE E' TENUTO A CONTROLLARE L'ESATTEZZA E LA CORRISPONDENZA DEI DATI INSERITI.\n\n"
    "Residenti con P.IVA: il pulsante \"Carica dati\" carica le fatture dei registri IVA vendite e acquisti, "
    "escluse quelle registrate con i codici IVA indicati in \"Parametri Iva\" e quelle dei nominativi senza partita "
    "iva, con imponibile di almeno 25000 euro per l'anno 2010 e di 3000 euro per gli anni successivi, tutte come "
    "\"Importo non frazionato\", da modificare manualmente dove necessario.\n"
    "Residenti senza P.IVA: sono caricate le fatture vendita dei clienti con codice fiscale registrato e senza "
    "partita iva, con le stesse soglie.\n"
    "Non residenti e note di variazione: si inseriscono solo manualmente.\n\n"
    "Il file viene generato nel percorso indicato, con il nome formato dal codice fiscale e dall'anno, e viene "
    "sovrascritto da una nuova generazione; va controllato con il software di controllo dell'agenzia delle "
    "entrate.\n"
    "\"Salva\" conserva i dati come sono visualizzati e \"Apri\" li ricarica. Il salvataggio dei dati NON "
    "corrisponde alla generazione del file da trasmettere.";

using core::forms::pulsante;

// `massimo` also cuts text set by code, not just typing, which is why `apri` measures saved values
// before it fills the fields. The object name is what `didascalia` falls back on.
QLineEdit* campo(QWidget* padre, const char* nome, int massimo) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(nome);
    e->setMaxLength(massimo);
    return e;
}

// Qt makes the first entry added to an empty combo the current one, so a combo made here starts at
// position 0; a caller that wants no choice must set -1 itself, as is done for `combo2`.
QComboBox* scelta(QWidget* padre, const char* nome, std::initializer_list<const char*> voci) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nome);
    for (const char* v : voci) c->addItem(QString::fromUtf8(v));
    return c;
}

// The same for the shared tables of captions (`TIPOLOGIE`, `MODALITA_PAGAMENTO`, `VARIAZIONI`): a
// `std::array` does not convert to an initializer list, so it needs its own overload, with N
// deduced.
template <std::size_t N>
QComboBox* scelta(QWidget* padre, const char* nome, const std::array<const char*, N>& voci) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nome);
    for (const char* v : voci) c->addItem(QString::fromUtf8(v));
    return c;
}

// Only digits and backspace reach the field; anything else beeps.
class SoloCifre : public QObject {
public:
    // The context is held by reference and must outlive the filter; the parent given is the field
    // itself, so the two go together.
    SoloCifre(core::Contesto& ctx, QObject* padre) : QObject(padre), ctx_(ctx) {}

protected:
    // Returning true swallows the key before the field sees it. Only key presses are examined:
    // text set by code, as when saved data is put back, does not pass here.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && core::forms::rifiuta_non_cifra(ctx_, static_cast<QKeyEvent*>(e), '0'))
            return true;
        return QObject::eventFilter(o, e);
    }

private:
    core::Contesto& ctx_;
};

// The Delete key clears the choice of an excluded-code list.
class CancellaScelta : public QObject {
public:
    using QObject::QObject;

protected:
    // The cast holds only because this filter is installed on the combos of `Combo1A` and on
    // nothing else. Position -1 means no code, and `codici_esclusi` then leaves that slot empty.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            static_cast<QComboBox*>(o)->setCurrentIndex(-1);
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

// For the plain fields of the taxpayer tab; its two dates are read through `testo()` of their own
// field type instead.
std::string testo(const QLineEdit* e) { return e->text().toStdString(); }

// The taxpayer fields "Apri" fills, in the order it fills them, each with what the working file holds for it.
std::vector<std::pair<QLineEdit*, const std::string*>> campi_salvati(const ELENCO& f, const Contribuente& c) {
    // The pointers lead into `c`, so the result must not outlive it. Left out are the values not
    // put back as field text: the kind of person, the sex and the commitment, which are restored
    // as choices, and the year, which stays the working year. The length check and `applica` share
    // this list, so a field added here is both checked and filled.
    return {{f.Text1, &c.codice_fiscale}, {f.text2, &c.partita_iva},       {f.text3, &c.denominazione},
            {f.text4, &c.comune_sede},    {f.text5, &c.provincia_sede},    {f.text500, &c.cognome},
            {f.text501, &c.nome},         {f.text502, &c.data_nascita},    {f.text503, &c.comune_nascita},
            {f.text504, &c.provincia_nascita}, {f.text7, &c.intermediario}, {f.text8, &c.numero_caf},
            {f.Text9, &c.data_impegno}};
}

// The caption of a field on its tab, as messages name it.
QString didascalia(QWidget* campo) {
    // Works for fields laid out in a form layout, such as those of the taxpayer tab; anywhere else
    // the object name is returned. The caption keeps its colon, as in "Codice fiscale:".
    auto* griglia = campo->parentWidget() ? qobject_cast<QFormLayout*>(campo->parentWidget()->layout()) : nullptr;
    auto* etichetta = griglia ? qobject_cast<QLabel*>(griglia->labelForField(campo)) : nullptr;
    return etichetta ? etichetta->text() : campo->objectName();
}

// The first field whose saved value is longer than the field takes: the field would cut it, and the file would
// carry a value nobody typed.
QWidget* campo_troppo_corto(const ELENCO& f, const Contribuente& c) {
    // Lengths are compared as QString sizes, the unit `maxLength` uses too. A saved fiscal code of
    // 17 characters against the 16 of `Text1` returns `Text1`; one of 16 passes.
    for (auto [campo, valore] : campi_salvati(f, c)) {
        // A date field is measured by its mask, 10 characters, rather than by its `maxLength`.
        const qsizetype larghezza = qobject_cast<core::forms::CampoData*>(campo)
                                        ? QString(MASCHERA_DATA_VUOTA).size()
                                        : campo->maxLength();
        if (QString::fromStdString(*valore).size() > larghezza) return campo;
    }
    return nullptr;
}

}  // namespace

// Builds all tabs, then the data-dependent contents, then the connections. Moving a step up risks
// using a widget pointer that is not set yet.
ELENCO::ELENCO(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("ELENCO");
    setWindowTitle("Comunicazione Operazioni IVA Spesometro");
    // Each model is bound to its own list inside `elenchi_`, and the array position is the enum
    // value. The views made next take these models, so they must exist first.
    for (TipoElenco t : TUTTI_GLI_ELENCHI) {
        auto i = static_cast<std::size_t>(t);
        modelli_[i] = new ModelloElenco(elenchi_[t], this);
    }
    // Indexed by the value of `TipoElenco`, while the named members below are set by type: a
    // reordered enum would give the views each other's object names unless this table follows.
    static constexpr std::array<const char*, NUMERO_ELENCHI> NOMI_VISTE{"XPLV1", "FXPLV1", "XPLV2",
                                                                        "XPLV6", "XPLV7",  "XPLV8"};
    for (TipoElenco t : TUTTI_GLI_ELENCHI) {
        auto i = static_cast<std::size_t>(t);
        viste_[i] = new VistaElenco(modelli_[i], NOMI_VISTE[i], this);
    }
    XPLV1 = vista(TipoElenco::ResidentiVendite);
    FXPLV1 = vista(TipoElenco::ResidentiAcquisti);
    XPLV2 = vista(TipoElenco::SenzaPartitaIva);
    XPLV6 = vista(TipoElenco::NonResidenti);
    XPLV7 = vista(TipoElenco::NoteResidenti);
    XPLV8 = vista(TipoElenco::NoteNonResidenti);

    // The order of the `addTab` calls fixes the tab numbers: taxpayer 0, parameters 1, the six
    // lists 2 to 7, generation 8, guide 9. The tab shown at the start is chosen by number, so a
    // tab inserted in between shifts it.
    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName("TabPro1");
    TabPro1->addTab(crea_contribuente(), "Dati contribuente");
    TabPro1->addTab(crea_parametri(), "Parametri Iva");

    // The operations of the list tabs. A tab lays its buttons out in the order of their operations; they are
    // made, and so take the focus, in the order listed.
    enum Operazione { Manuale, Elimina, Copia, Frazionato, Periodici };
    // Indexed by `Operazione`, so both must keep the same order. The ampersand marks the shortcut
    // letter.
    static constexpr std::array<const char*, 5> DICITURE{
        "Inserime&nto dati manuale", "&Elimina riga", "C&opia nel foglio elettr.",
        "Cambia le righe selezionate come Importo f&razionato",
        "Cambia le righe selezionate come Corris&pettivi periodici"};
    // A button is named by a pointer to member, not by its address, so that one static table can
    // serve any instance of the window.
    struct Pulsante {
        QPushButton* ELENCO::*membro;
        const char* nome;
        Operazione operazione;
    };
    // One list tab as data. `carica` decides whether the load controls are made, and the box and
    // the names beside it must then be set as well; `blocco` is set for the lists filled by hand
    // only.
    struct Scheda {
        TipoElenco tipo;
        std::vector<Pulsante> pulsanti;
        // The resident lists' load: its box for the smaller invoices and its button, with a note above them.
        QCheckBox* ELENCO::*tutte = nullptr;
        const char* nome_tutte = nullptr;
        QPushButton* ELENCO::*carica = nullptr;
        const char* nome_carica = nullptr;
        const char* dicitura_carica = nullptr;
        const char* nota = nullptr;
        // The other lists' entry block, above the buttons.
        QWidget* (ELENCO::*blocco)() = nullptr;
    };
    using T = TipoElenco;
    // The order of the entries is the order of the list tabs. Within an entry the buttons stand in
    // creation order, which may differ from the layout: for the list without VAT number
    // `XPButton205` (delete) is made before `XPButton206` (manual entry), yet is placed after it.
    static const std::array<Scheda, NUMERO_ELENCHI> SCHEDE{{
        {.tipo = T::ResidentiVendite,
         .pulsanti = {{&ELENCO::command3, "command3", Manuale}, {&ELENCO::command4, "command4", Elimina},
                      {&ELENCO::XPButton201, "XPButton201", Copia},
                      {&ELENCO::Command110, "Command110", Frazionato},
                      {&ELENCO::Command111, "Command111", Periodici}},
         .tutte = &ELENCO::Check1,
         .nome_tutte = "Check1",
         .carica = &ELENCO::Command2,
         .nome_carica = "Command2",
         .dicitura_carica = "Carica &dati"},
        {.tipo = T::ResidentiAcquisti,
         .pulsanti = {{&ELENCO::command11, "command11", Manuale}, {&ELENCO::command12, "command12", Elimina},
                      {&ELENCO::command13, "command13", Copia},
                      {&ELENCO::XPButton202, "XPButton202", Frazionato},
                      {&ELENCO::XPButton203, "XPButton203", Periodici}},
         .tutte = &ELENCO::check2,
         .nome_tutte = "check2",
         .carica = &ELENCO::command10,
         .nome_carica = "command10",
         .dicitura_carica = "Carica &dati"},
        {.tipo = T::SenzaPartitaIva,
         .pulsanti = {{&ELENCO::XPButton205, "XPButton205", Elimina},
                      {&ELENCO::XPButton206, "XPButton206", Manuale},
                      {&ELENCO::XPButton207, "XPButton207", Copia},
                      {&ELENCO::XPButton209, "XPButton209", Frazionato},
                      {&ELENCO::XPButton2010, "XPButton2010", Periodici}},
         .tutte = &ELENCO::Check3,
         .nome_tutte = "Check3",
         .carica = &ELENCO::XPButton204,
         .nome_carica = "XPButton204",
         .dicitura_carica = "Carica &dati ",
         .nota = "(Sono caricate le fatture vendita registrate nel registro iva vendite, relative a clienti "
                 "senza p.iva registrata e con codice fiscale registrato)"},
        {.tipo = T::NonResidenti,
         .pulsanti = {{&ELENCO::XPButton2011, "XPButton2011", Elimina},
                      {&ELENCO::XPButton2012, "XPButton2012", Copia}},
         .blocco = &ELENCO::crea_non_residenti},
        {.tipo = T::NoteResidenti,
         .pulsanti = {{&ELENCO::XPButton2014, "XPButton2014", Elimina},
                      {&ELENCO::XPButton2015, "XPButton2015", Copia}},
         .blocco = &ELENCO::crea_note_residenti},
        {.tipo = T::NoteNonResidenti,
         .pulsanti = {{&ELENCO::XPButton2017, "XPButton2017", Elimina},
                      {&ELENCO::XPButton2018, "XPButton2018", Copia}},
         .blocco = &ELENCO::crea_note_non_residenti},
    }};
    // First of two passes over the table: here the widgets are made and connected, and the second
    // pass places them. Doing both at once would tie the focus order to the layout order.
    for (const Scheda& s : SCHEDE) {
        if (s.carica) {
            this->*s.tutte = new QCheckBox("&Includi anche fatture < 3000 euro", this);
            (this->*s.tutte)->setObjectName(s.nome_tutte);
            QPushButton* b = this->*s.carica = pulsante(this, s.dicitura_carica, s.nome_carica);
            // The captures are copies taken now, so the member for the box must already be set, as
            // it is a few lines above. Passing the button lets `carica` disable the very one that
            // was clicked.
            connect(b, &QPushButton::clicked, this,
                    [this, t = s.tipo, b, c = this->*s.tutte] { carica(t, b, c); });
        }
        for (const Pulsante& p : s.pulsanti) {
            this->*p.membro = pulsante(this, DICITURE[p.operazione], p.nome);
            // Type and operation are copied into the lambda, since the loop variables are gone
            // when the click comes. The 1 and 2 given to `cambia_modalita` are positions in
            // `MODALITA_PAGAMENTO`.
            connect(this->*p.membro, &QPushButton::clicked, this, [this, t = s.tipo, o = p.operazione] {
                switch (o) {
                    case Manuale: inserimento_manuale(t); break;
                    case Elimina: elimina_riga(t); break;
                    case Copia: copia(t); break;
                    case Frazionato: cambia_modalita(t, 1); break;
                    case Periodici: cambia_modalita(t, 2); break;
                }
            });
        }
    }
    // Buttons three to a line, so the form fits a small screen.
    auto riga = [this](const std::vector<QWidget*>& w) {
        auto* r = new QWidget(this);
        auto* l = new QGridLayout(r);
        l->setContentsMargins(0, 0, 0, 0);
        int n = 0;
        for (QWidget* x : w) {
            // Row and column come from the running count: with five buttons, numbers 0 to 2 fill
            // the first line and 3 and 4 start the second.
            l->addWidget(x, n / 3, n % 3);
            ++n;
        }
        // Column 3 holds no widget and takes all the spare width, which keeps the buttons together
        // on the left.
        l->setColumnStretch(3, 1);
        return r;
    };
    // Stacks the widgets from top to bottom in the order given; none of them may be null.
    auto colonna = [this](std::initializer_list<QWidget*> w) {
        auto* c = new QWidget(this);
        auto* l = new QVBoxLayout(c);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget* x : w) l->addWidget(x);
        return c;
    };
    // Second pass: each tab is put together as load controls, view, then entry block and buttons.
    for (const Scheda& s : SCHEDE) {
        QWidget* sopra = nullptr;
        if (s.carica) sopra = riga({this->*s.tutte, this->*s.carica});
        if (s.nota) {
            auto* nota = new QLabel(s.nota, this);
            nota->setWordWrap(true);
            // The note is stacked on the load line, so an entry with a note must also have a load
            // button; otherwise `sopra` would still be null here.
            sopra = colonna({nota, sopra});
        }
        std::vector<QWidget*> pulsanti;
        // Going through the operations outside and the buttons inside sorts the buttons by
        // operation. An operation the tab lacks simply adds nothing, so the last three tabs show
        // just delete and copy.
        for (int o = Manuale; o <= Periodici; ++o)
            for (const Pulsante& p : s.pulsanti)
                if (p.operazione == o) pulsanti.push_back(this->*p.membro);
        QWidget* sotto = riga(pulsanti);
        // Calling the entry-block builder here is also what creates its insert button, which the
        // connections at the end of the constructor rely on.
        if (s.blocco) sotto = colonna({(this->*s.blocco)(), sotto});
        TabPro1->addTab(crea_scheda_elenco(s.tipo, sopra, sotto), nome_scheda(s.tipo));
    }

    auto* generazione = new QWidget(this);
    auto* lg = new QVBoxLayout(generazione);
    Command50 = pulsante(generazione, "&Generazione file", "Command50");
    Label5 = new QLabel(generazione);
    Label5->setObjectName("Label5");
    Label5->setWordWrap(true);
    // Hidden until there is a fiscal code to build a path from; `aggiorna_destinazione` shows and
    // hides it.
    Label5->setVisible(false);
    lg->addWidget(Command50, 0, Qt::AlignLeft);
    lg->addWidget(Label5);
    lg->addStretch();
    TabPro1->addTab(generazione, "Generazione file");

    Text1ww = new QPlainTextEdit(this);
    Text1ww->setObjectName("Text1ww");
    Text1ww->setReadOnly(true);
    Text1ww->setPlainText(QString::fromUtf8(TESTO_GUIDA));
    TabPro1->addTab(Text1ww, "Guida");

    // Held by the window because `copia` passes it on at each export.
    avviatore_ = std::make_unique<core::AvviatoreSistema>();
    command51 = pulsante(this, "&Apri", "command51");
    command52 = pulsante(this, "&Salva", "command52");
    command1 = pulsante(this, "&Chiudi", "command1");
    auto* l = new QVBoxLayout(this);
    l->addWidget(TabPro1);
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(command51);
    sotto->addWidget(command52);
    sotto->addStretch();
    sotto->addWidget(command1);
    l->addLayout(sotto);

    // The year of the communication is always the working year.
    text10->setText(QString::fromStdString(ctx_.anno_lavoro));
    // Each code is offered in each of the combos, so the same one can be chosen twice. The combos
    // were created empty by `crea_parametri`, which must have run before this.
    for (const auto& s : vat::codici_usati(ctx_, POSIZIONE_CODICI_ESCLUSI))
        for (QComboBox* c : Combo1A) c->addItem(QString::fromStdString(s.codice.codice_iva));
    // Adding the first entry to an empty combo selects it. Without this reset the first code would
    // count as excluded from the start, with no choice made by the user.
    for (QComboBox* c : Combo1A) c->setCurrentIndex(-1);
    TabPro1->setCurrentIndex(SchedaGuida);

    core::forms::pulsante_uscita(command1, this);
    // The connections come last because `Command60`, `XPButton2013` and `XPButton2016` are made by
    // the entry-block builders while the tabs are assembled.
    connect(Command50, &QPushButton::clicked, this, [this] { genera(); });
    connect(command52, &QPushButton::clicked, this, [this] { salva(); });
    connect(Command60, &QPushButton::clicked, this, [this] { inserisci_non_residente(); });
    connect(XPButton2013, &QPushButton::clicked, this, [this] { inserisci_nota_residente(); });
    connect(XPButton2016, &QPushButton::clicked, this, [this] { inserisci_nota_non_residente(); });
    connect(command51, &QPushButton::clicked, this, [this] { apri(); });
    resize(1000, 640);
    core::forms::allarga_alle_colonne(this, QList<QAbstractItemView*>(viste_.begin(), viste_.end()));
}

// Makes the taxpayer fields, lays them out with their captions and connects their checks. The
// captions matter beyond display: `didascalia` reads them back for the message about a saved value
// that is too long.
QWidget* ELENCO::crea_contribuente() {
    auto* w = new QWidget(this);
    auto* f = new QFormLayout(w);
    Option1 = new QRadioButton("Persona &giuridica", w);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Persona &fisica", w);
    Option2->setObjectName("Option2");
    Option1->setChecked(true);
    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(Option1);
    opzioni->addWidget(Option2);
    opzioni->addStretch();
    f->addRow(opzioni);
    // The maximum lengths here are also the limits saved data is measured against in
    // `campo_troppo_corto`; narrowing one makes `apri` refuse working files that hold a longer
    // value.
    Text1 = campo(w, "Text1", 16);
    text2 = campo(w, "text2", 11);
    text3 = campo(w, "text3", 60);
    text4 = campo(w, "text4", 40);
    text5 = campo(w, "text5", 2);
    text500 = campo(w, "text500", 24);
    text501 = campo(w, "text501", 20);
    text502 = new core::forms::CampoData(ctx_, core::forms::ControlloData::generale, w);
    text502->setObjectName("text502");
    text502->imposta_facoltativa(true);
    text502->imposta_testo(QString());
    text503 = campo(w, "text503", 40);
    text504 = campo(w, "text504", 2);
    Combo500 = scelta(w, "Combo500", {"M", "F"});
    text7 = campo(w, "text7", 16);
    text8 = campo(w, "text8", 5);
    combo2 = scelta(w, "combo2",
                    {"Comunicazione predisposta dal contribuente", "Comunicazione predisposta da chi effettua l'invio"});
    // Undoes the automatic choice of the first entry, so that a commitment counts as given only
    // when the user picks one.
    combo2->setCurrentIndex(-1);
    Text9 = new core::forms::CampoData(ctx_, core::forms::ControlloData::generale, w);
    Text9->setObjectName("Text9");
    Text9->imposta_facoltativa(true);
    // The field takes its mask when it is first entered.
    Text9->svuota();
    // Never shown, but still the source of the year for `contribuente`, and through it for the
    // file name. The constructor fills it.
    text10 = campo(w, "text10", 4);
    text10->setVisible(false);

    f->addRow("Codice fiscale:", Text1);
    f->addRow("Partita IVA:", text2);
    f->addRow("Denominazione:", text3);
    f->addRow("Comune della sede legale:", text4);
    f->addRow("Provincia della sede legale:", text5);
    f->addRow("Cognome:", text500);
    f->addRow("Nome:", text501);
    f->addRow("Data di nascita:", text502);
    f->addRow("Comune di nascita:", text503);
    f->addRow("Prov. di nascita:", text504);
    f->addRow("Sesso:", Combo500);
    auto* titolo = new QLabel("IMPEGNO ALLA TRASMISSIONE TELEMATICA", w);
    f->addRow(titolo);
    f->addRow("Codice fiscale dell'intermediario che presenta la dichiarazione:", text7);
    f->addRow("Numero di iscrizione all'albo del C.A.F.:", text8);
    f->addRow("Impegno a trasmettere in via telematica la comunicazione:", combo2);
    f->addRow("Data dell'impegno:", Text9);

    // Each field owns its own filter. `text8` takes at most five digits, which matches the limit
    // of 99999 for the C.A.F. number.
    for (QLineEdit* e : {text2, text8}) e->installEventFilter(new SoloCifre(ctx_, e));
    // The callback answers true whatever number was typed: the VAT number is checked here, but
    // this answer does not depend on the outcome.
    core::forms::controlla_all_uscita(text2, [this] {
        core::controlla_partita_iva(ctx_, testo(text2));
        return true;
    });
    // `Label5` is created after this tab. The call is fine inside the callback, which runs once
    // the window is in use, but would fail if made directly here.
    core::forms::controlla_all_uscita(Text1, [this] {
        aggiorna_destinazione();
        return true;
    });
    // `clicked` comes from the user, not from `setChecked`. Code that sets the choice itself must
    // therefore call `stato_persona` as well, as the next line and `applica` do.
    connect(Option1, &QRadioButton::clicked, this, [this] { stato_persona(false); });
    connect(Option2, &QRadioButton::clicked, this, [this] { stato_persona(true); });
    stato_persona(false);
    return w;
}

// Makes the combos without entries; the constructor adds the VAT codes afterwards.
QWidget* ELENCO::crea_parametri() {
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* testa = new QLabel(
        "Escludere le registrazioni effettuate con i seguenti codici IVA. (Per cancellare un codice selezionato: "
        "tasto canc)",
        w);
    testa->setWordWrap(true);
    l->addWidget(testa);
    auto* griglia = new QHBoxLayout;
    for (std::size_t i = 0; i < Combo1A.size(); ++i) {
        Combo1A[i] = new QComboBox(w);
        // The names count from 1: `Combo1A[0]` is called "Combo1A(1)".
        Combo1A[i]->setObjectName(QString("Combo1A(%1)").arg(i + 1));
        Combo1A[i]->installEventFilter(new CancellaScelta(Combo1A[i]));
        griglia->addWidget(Combo1A[i]);
    }
    l->addLayout(griglia);
    l->addStretch();
    return w;
}

// Either extra part may be null and is then left out. The view alone has a stretch factor, so
// extra height goes to the rows.
QWidget* ELENCO::crea_scheda_elenco(TipoElenco t, QWidget* sopra, QWidget* sotto) {
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    if (sopra) l->addWidget(sopra);
    l->addWidget(vista(t), 1);
    if (sotto) l->addWidget(sotto);
    return w;
}

// Switches between two groups of fields: birth data for a natural person, company name and seat
// for a legal one. The disabled group keeps its text, so switching back loses nothing, and
// `contribuente` still reads both groups.
void ELENCO::stato_persona(bool fisica) {
    const QString grigio = "background-color: rgb(224, 224, 224);";
    for (QWidget* c : std::initializer_list<QWidget*>{text500, text501, text502, text503, text504, Combo500}) {
        c->setEnabled(fisica);
        c->setStyleSheet(fisica ? QString() : grigio);
    }
    for (QWidget* c : std::initializer_list<QWidget*>{text3, text4, text5}) {
        c->setEnabled(!fisica);
        c->setStyleSheet(fisica ? grigio : QString());
    }
}

// Shows where the file will go. With the code 12345678901 and the year 2011 the path ends in
// "Spesometro/12345678901-2011.spe". It has to be called whenever the code changes without the
// user leaving the field, as after `apri`.
void ELENCO::aggiorna_destinazione() {
    if (Text1->text().isEmpty()) {
        Label5->setVisible(false);
        return;
    }
    Label5->setText("Il file sarà salvato nella cartella: " +
                    QString::fromStdString(percorso_file(ctx_.cartella_dati, contribuente())));
    Label5->setVisible(true);
}

// The result keeps the positions of the combos: a code chosen only in the third one is at index 2,
// and the other slots are empty strings. Repeated codes are not merged.
std::array<std::string, 12> ELENCO::codici_esclusi() const {
    std::array<std::string, 12> codici;
    for (std::size_t i = 0; i < Combo1A.size(); ++i)
        if (Combo1A[i]->currentIndex() >= 0) codici[i] = Combo1A[i]->currentText().toStdString();
    return codici;
}

// Takes the fields as they stand, with no trimming or checking, including those disabled for the
// current kind of person. Both the generation and the displayed path start from here.
Contribuente ELENCO::contribuente() const {
    Contribuente c;
    c.persona_fisica = Option2->isChecked();
    c.codice_fiscale = testo(Text1);
    c.partita_iva = testo(text2);
    c.denominazione = testo(text3);
    c.comune_sede = testo(text4);
    c.provincia_sede = testo(text5);
    c.cognome = testo(text500);
    c.nome = testo(text501);
    c.data_nascita = text502->testo().toStdString();
    c.comune_nascita = testo(text503);
    c.provincia_nascita = testo(text504);
    c.sesso = Combo500->currentText().toStdString();
    c.intermediario = testo(text7);
    c.numero_caf = testo(text8);
    // Shifts the position so that 0 can mean no choice: -1 becomes 0, the first entry 1, the
    // second 2.
    c.impegno = combo2->currentIndex() + 1;
    c.data_impegno = Text9->testo().toStdString();
    c.anno = testo(text10);
    return c;
}

// The outcome is not looked at, because `genera_file` shows its own messages for success and
// failure.
void ELENCO::genera() { genera_file(ctx_, contribuente(), elenchi_); }

// Replaces the whole list, rows entered by hand included, which is why a list that is not empty
// asks first; any answer but yes leaves everything as it was. An empty list is loaded without a
// question.
void ELENCO::carica(TipoElenco t, QPushButton* pulsante, QCheckBox* tutte) {
    if (elenchi_[t].numero_righe() > 0 &&
        ctx_.messaggio(MSG_SOSTITUIRE_CARICATI, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI)
        return;
    // The codes and the box are read before events are processed and the scan starts, so the load
    // works on one fixed set of options.
    OpzioniCaricamento o{codici_esclusi(), tutte->isChecked()};
    // While the load runs its button takes no second click; waiting window events run once before the scan.
    pulsante->setEnabled(false);
    core::forms::CursoreAttesa attesa;
    // User input is left out of this round, so a waiting click cannot start another operation in
    // the middle of the load, while repaints can still show the disabled button and the cursor.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    auto righe = carica_righe(ctx_, t, o);
    // The wait ends before the rows are put in the list, so the cursor covers the scan alone.
    attesa.fine();
    pulsante->setEnabled(true);
    // A failed scan was reported; the list keeps its rows.
    if (righe) modello(t)->modifica([&](Elenco& e) { e.sostituisci(std::move(*righe)); });
}

// Gathers what the working file keeps. Choices are stored as combo positions here, beside the
// values in `contribuente`: with the second commitment chosen, `g.impegno` is 1 while
// `g.contribuente.impegno` is 2.
Generale ELENCO::generale() const {
    Generale g;
    g.contribuente = contribuente();
    g.sesso = Combo500->currentIndex();
    g.impegno = combo2->currentIndex();
    for (std::size_t i = 0; i < Combo1A.size(); ++i) g.esclusi[i] = Combo1A[i]->currentIndex();
    return g;
}

// The reverse of `generale`, except for the year: the saved one is not put back, since the window
// works on the current working year. Lengths must have been checked before, because `setText`
// would cut a longer value.
void ELENCO::applica(const Generale& g) {
    const Contribuente& c = g.contribuente;
    (c.persona_fisica ? Option2 : Option1)->setChecked(true);
    // `setChecked` does not emit `clicked`, so the enabled group of fields has to be switched by
    // hand.
    stato_persona(c.persona_fisica);
    for (auto [campo, valore] : campi_salvati(*this, c)) {
        const QString v = QString::fromStdString(*valore);
        // An empty commitment date goes back to the state the field had at the start, without its
        // mask; the birth date takes an empty text instead. The order of the three branches
        // matters, since `Text9` would also match the second.
        if (campo == Text9 && v.isEmpty()) Text9->svuota();
        else if (auto* data = qobject_cast<core::forms::CampoData*>(campo)) data->imposta_testo(v);
        else campo->setText(v);
    }
    // A position the combo does not have leaves it as it was.
    auto posizione = [](QComboBox* b, int p) {
        if (p >= -1 && p < b->count()) b->setCurrentIndex(p);
    };
    // These two come from the saved positions, not from `c.sesso` and `c.impegno`, whose numbering
    // differs for the commitment.
    posizione(Combo500, g.sesso);
    posizione(combo2, g.impegno);
    for (std::size_t i = 0; i < Combo1A.size(); ++i) posizione(Combo1A[i], g.esclusi[i]);
}

// Saves what is on the screen, without the checks made for the generation, so unfinished work can
// be kept.
void ELENCO::salva() { salva_lavoro(ctx_, generale(), elenchi_); }

// Reads, checks, then fills. Until the check on lengths has passed nothing in the window has
// changed, so a refused file leaves the current work as it was.
void ELENCO::apri() {
    auto lavoro = apri_lavoro(ctx_);
    if (!lavoro) return;
    if (QWidget* campo = campo_troppo_corto(*this, lavoro->generale.contribuente)) {
        ctx_.messaggio("Dati salvati: valore troppo lungo (" + didascalia(campo).toStdString() + ")",
                       core::MSG_ATTENZIONE, "");
        return;
    }
    // There is no return between this and the restore below; one added in between would leave the
    // wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    applica(lavoro->generale);
    // All the lists are replaced, also by an empty set of rows. The rows are moved out of
    // `lavoro`, which must not be asked for them again afterwards.
    for (TipoElenco t : TUTTI_GLI_ELENCHI)
        modello(t)->modifica(
            [&](Elenco& e) { e.sostituisci(std::move(lavoro->righe[static_cast<std::size_t>(t)])); });
    // The path is otherwise refreshed when the user leaves the fiscal code field, which filling it
    // by code does not do.
    aggiorna_destinazione();
    QApplication::restoreOverrideCursor();
    // Comes last, after the normal cursor is back, so that the message is read over the data
    // already loaded.
    if (!lavoro->mancanti.empty()) ctx_.messaggio(testo_mancanti(lavoro->mancanti), core::MSG_ATTENZIONE, "");
}

}  // namespace communication::forms

namespace communication::forms {

namespace {

// Made with no check of its own: the insert handlers check the required dates when the button is
// pressed, so the user can move around a half-filled block.
core::forms::CampoData* data_libera(core::Contesto& ctx, QWidget* padre, const char* nome) {
    auto* d = new core::forms::CampoData(ctx, core::forms::ControlloData::nessuno, padre);
    d->setObjectName(nome);
    d->imposta_testo(QString());
    return d;
}

// All six amounts of the entry blocks are made here and so share one format. They are read with
// `valore()` and emptied with `azzera()`, not as text.
core::forms::CampoImporto* importo(core::Contesto& ctx, QWidget* padre, const char* nome) {
    auto* i = new core::forms::CampoImporto(ctx, 10, 2, true, padre);
    i->setObjectName(nome);
    return i;
}

// Fields of an entry block laid out two pairs to a line.
class Blocco {
public:
    // The grid belongs to `w`, so a `Blocco` can be a local variable that ends with the builder.
    explicit Blocco(QWidget* w) : g_(new QGridLayout(w)) { g_->setContentsMargins(0, 0, 0, 0); }
    // The label is made without a parent and gets one from the layout. An empty caption still
    // takes its cell, which keeps the insert button in the column of the fields.
    void aggiungi(const QString& etichetta, QWidget* campo) {
        auto* l = new QLabel(etichetta);
        l->setWordWrap(true);
        // A pair takes two columns: pair 3 goes to row 1, with the label in column 2 and the field
        // in column 3.
        g_->addWidget(l, n_ / 2, (n_ % 2) * 2);
        g_->addWidget(campo, n_ / 2, (n_ % 2) * 2 + 1);
        ++n_;
    }

private:
    QGridLayout* g_;
    int n_ = 0;
};

// The counterparty fields of both non-resident blocks, in column order.
ControparteEstera controparte(std::initializer_list<QLineEdit*> campi) {
    // Values are stored by position with no check on the count, so callers must pass exactly the
    // ten fields in column order, the birth date included as the seventh.
    ControparteEstera c;
    std::size_t i = 0;
    for (QLineEdit* e : campi) c[i++] = e->displayText().toStdString();
    return c;
}

// The ten counterparty fields of a non-resident block, named from `base` (601 or 801) in column order.
struct CampiControparte {
    // Addresses of the window's own pointers, so that `crea_controparte` can set the members
    // themselves.
    std::array<QLineEdit**, 9> testi;  // every field but the birth date, in column order
    core::forms::CampoData** nascita;
};
// Two counters run together: `i` over all ten fields and `t` over the nine text ones. At `i` 6 the
// date is made and `t` stays put, so with base 601 the date is "Text607" and "Text608" goes to
// `testi[6]`. The order of `testi` must therefore match the captions with the date skipped.
void crea_controparte(core::Contesto& ctx, QWidget* w, Blocco& b, int base, const CampiControparte& c) {
    static constexpr std::array<const char*, 10> ETICHETTE{
        "Ragione sociale:", "Indirizzo sede legale:", "Città estera sede legale:", "Codice stato estero:",
        "Cognome:", "Nome:", "Data di nascita:", "Comune o stato estero di nascita:", "Prov. di nascita:",
        "Codice stato estero del domicilio:"};
    std::size_t t = 0;
    for (int i = 0; i < 10; ++i) {
        const std::string nome = "Text" + std::to_string(base + i);
        QWidget* campo_creato;
        if (i == 6) {
            *c.nascita = data_libera(ctx, w, nome.c_str());
            campo_creato = *c.nascita;
        } else {
            *c.testi[t] = campo(w, nome.c_str(), 32767);
            campo_creato = *c.testi[t++];
        }
        b.aggiungi(QString::fromUtf8(ETICHETTE[static_cast<std::size_t>(i)]), campo_creato);
    }
}

}  // namespace

// Makes the block for operations with non-residents. `Command60` is only created here; the
// constructor connects it later.
QWidget* ELENCO::crea_non_residenti() {
    auto* w = new QWidget(this);
    Blocco b(w);
    crea_controparte(ctx_, w, b, 601,
                     {{&Text601, &Text602, &Text603, &Text604, &Text605, &Text606, &Text608, &Text609, &Text610},
                      &Text607});
    // Starts on its first entry, like `Combo601`, so an inserted row carries a type and a payment
    // mode even if the user touches neither.
    Combo600 = scelta(w, "Combo600", TIPOLOGIE);
    Text611 = data_libera(ctx_, w, "Text611");
    Text612 = campo(w, "Text612", 32767);
    Text613 = importo(ctx_, w, "Text613");
    Text614 = importo(ctx_, w, "Text614");
    Combo601 = scelta(w, "Combo601", MODALITA_PAGAMENTO);
    Command60 = pulsante(w, "&Inserisci", "Command60");
    b.aggiungi("Tipologia dell'operazione:", Combo600);
    b.aggiungi("Data operazione:", Text611);
    b.aggiungi("Numero fattura:", Text612);
    b.aggiungi("Imponibile:", Text613);
    b.aggiungi("Imposta", Text614);
    b.aggiungi("Modalità di pagamento:", Combo601);
    b.aggiungi({}, Command60);
    return w;
}

// Makes the block for notes to residents. The name field is a search aid that fills the VAT number
// and fiscal code, both of which can still be typed by hand.
QWidget* ELENCO::crea_note_residenti() {
    auto* w = new QWidget(this);
    Blocco b(w);
    Text700 = new core::forms::CampoConto(
        ctx_, accounts::forms::fonte_campo(accounts::fonte_clienti_fornitori(), 7), w);
    Text700->setObjectName("Text700");
    Text700->imposta_seleziona_contenuto();
    Text700->imposta_conti_frequenti(core::forms::ContiFrequenti::nessuno);
    Text701 = campo(w, "Text701", 32767);
    Text702 = campo(w, "Text702", 32767);
    Text703 = data_libera(ctx_, w, "Text703");
    Text704 = campo(w, "Text704", 32767);
    Text705 = importo(ctx_, w, "Text705");
    Text706 = importo(ctx_, w, "Text706");
    Combo700 = scelta(w, "Combo700", VARIAZIONI);
    Text707 = data_libera(ctx_, w, "Text707");
    Text708 = campo(w, "Text708", 32767);
    XPButton2013 = pulsante(w, "&Inserisci", "XPButton2013");
    b.aggiungi("Nominativo: (Non viene inserito nella comunicazione. Ricerca con F5 se registrato)", Text700);
    b.aggiungi("Partita IVA:", Text701);
    b.aggiungi("Codice fiscale:", Text702);
    b.aggiungi("Data nota variaz.:", Text703);
    b.aggiungi("Numero nota var.:", Text704);
    b.aggiungi("Imponibile:", Text705);
    b.aggiungi("Imposta", Text706);
    b.aggiungi("Variazione a:", Combo700);
    b.aggiungi("Data fattura: (Dato obbligatorio. In caso di variazione di più fatture relative allo stesso anno "
               "ovvero quando nella nota non è presente il numero di fattura, inserire nel campo il valore "
               "'31/12/AAAA'",
               Text707);
    b.aggiungi("Numero fattura: (Non obbligatorio)", Text708);
    b.aggiungi({}, XPButton2013);
    // The lookup is tied to two events, leaving the field and finishing a search, so a name typed
    // in full and one picked from the search both fill the codes.
    core::forms::controlla_all_uscita(Text700, [this] {
        cerca_nota_residente();
        return true;
    });
    Text700->imposta_dopo_ricerca([this] { cerca_nota_residente(); });
    return w;
}

QWidget* ELENCO::crea_note_non_residenti() {
    auto* w = new QWidget(this);
    Blocco b(w);
    // Inside this method the name hides the helper `testo` that reads a field: here it creates
    // one.
    auto testo = [&](const char* nome) { return campo(w, nome, 32767); };
    crea_controparte(ctx_, w, b, 801,
                     {{&Text801, &Text802, &Text803, &Text804, &Text805, &Text806, &Text808, &Text809, &Text810},
                      &Text807});
    Text811 = data_libera(ctx_, w, "Text811");
    Text812 = testo("Text812");
    Text813 = importo(ctx_, w, "Text813");
    Text814 = importo(ctx_, w, "Text814");
    Text815 = data_libera(ctx_, w, "Text815");
    Text816 = testo("Text816");
    Combo800 = scelta(w, "Combo800", VARIAZIONI);
    XPButton2016 = pulsante(w, "&Inserisci", "XPButton2016");
    b.aggiungi("Data nota variazione:", Text811);
    b.aggiungi("Numero nota:", Text812);
    b.aggiungi("Imponibile:", Text813);
    b.aggiungi("Imposta", Text814);
    b.aggiungi("Data fattura:", Text815);
    b.aggiungi("Numero fattura: (Non obbligatorio)", Text816);
    b.aggiungi("Variazione a:", Combo800);
    b.aggiungi({}, XPButton2016);
    return w;
}

// Copies both codes of the entry found, overwriting what was typed, even with an empty value. With
// an empty name or no match the two fields stay as they are, so a party that is not registered can
// be entered by hand.
void ELENCO::cerca_nota_residente() {
    core::forms::pulisci_barra_stato();
    const std::string nome = Text700->text().toStdString();
    if (nome.empty()) return;
    // Any kind of entry: the note may be of a customer or of a supplier.
    if (auto v = accounts::cerca_voce(ctx_, nome)) {
        Text701->setText(QString::fromStdString(v->voce.partita_iva));
        Text702->setText(QString::fromStdString(v->voce.codice_fiscale));
    }
}

namespace {

// A date the entry block requires: controlla_data shows its own message, the field takes the focus.
bool data_accettata(core::Contesto& ctx, core::forms::CampoData* campo) {
    // The check works on a copy of the text, so nothing it might do to the string reaches the
    // field.
    std::string d = campo->testo().toStdString();
    if (core::controlla_data(ctx, d)) return true;
    campo->setFocus();
    return false;
}

// A birth date may stay as the bare mask.
bool nascita_accettata(core::Contesto& ctx, core::forms::CampoData* campo) {
    // Only the untouched mask passes without a check; a date begun and left incomplete goes
    // through `data_accettata` like a required one.
    return campo->testo() == MASCHERA_DATA_VUOTA || data_accettata(ctx, campo);
}

// Used for building rows. It reads the displayed text, dates included, where the helper `testo`
// reads `text()`. Methods with a parameter called `t` hide it.
std::string t(const QLineEdit* e) { return e->displayText().toStdString(); }

}  // namespace

// Checks, builds the row, adds it, then empties the block for the next one. A failed check returns
// before anything is cleared, so the input stays. Only the taxable amount must differ from zero;
// the tax may be zero.
void ELENCO::inserisci_non_residente() {
    if (Text613->valore().zero()) {
        ctx_.messaggio(MSG_NO_IMPONIBILE, core::MSG_ATTENZIONE, "");
        return;
    }
    // The tests stop at the first failure, so one message appears and the focus stays on the date
    // that caused it.
    if (!data_accettata(ctx_, Text611) || !nascita_accettata(ctx_, Text607)) return;
    Riga r = riga_non_residente(
        controparte({Text601, Text602, Text603, Text604, Text605, Text606, Text607, Text608, Text609, Text610}),
        Combo600->currentText().toStdString(), t(Text611), t(Text612), Text613->valore(), Text614->valore(),
        Combo601->currentText().toStdString());
    modello(TipoElenco::NonResidenti)->modifica([&](Elenco& e) { e.aggiungi(std::move(r)); });
    // Texts, dates and amounts are emptied each in their own way. The two combos are not touched,
    // so the next row starts with the same type and payment mode.
    for (QLineEdit* e : {Text601, Text602, Text603, Text604, Text605, Text606, Text608, Text609, Text610, Text612})
        e->clear();
    for (auto* d : {Text607, Text611}) d->imposta_testo(QString());
    for (auto* i : {Text613, Text614}) i->azzera();
    Text601->setFocus();
}

// Follows the same steps as the non-resident block, with other fields. The partner's codes and
// both numbers are taken as typed, with no check here.
void ELENCO::inserisci_nota_residente() {
    if (Text705->valore().zero()) {
        ctx_.messaggio(MSG_NO_IMPONIBILE, core::MSG_ATTENZIONE, "");
        return;
    }
    // Both dates are required, that of the invoice too, even though its number may be left out.
    if (!data_accettata(ctx_, Text703) || !data_accettata(ctx_, Text707)) return;
    Riga r = riga_nota_residente(t(Text700), t(Text701), t(Text702), t(Text703), t(Text704), Text705->valore(),
                                 Text706->valore(), Combo700->currentText().toStdString(), t(Text707), t(Text708));
    modello(TipoElenco::NoteResidenti)->modifica([&](Elenco& e) { e.aggiungi(std::move(r)); });
    // The cast gives all the list's elements one type, which the loop over a braced list needs;
    // `Text700` is of a derived type.
    for (QLineEdit* e : {Text701, Text702, Text704, Text708, static_cast<QLineEdit*>(Text700)}) e->clear();
    for (auto* d : {Text703, Text707}) d->imposta_testo(QString());
    for (auto* i : {Text705, Text706}) i->azzera();
    Text700->setFocus();
}

// Combines the two handlers above: counterparty fields of a non-resident, and the dates of both
// the note and the invoice.
void ELENCO::inserisci_nota_non_residente() {
    if (Text813->valore().zero()) {
        ctx_.messaggio(MSG_NO_IMPONIBILE, core::MSG_ATTENZIONE, "");
        return;
    }
    // The birth date is tested last although it stands higher in the block, so a wrong required
    // date is reported before it.
    if (!data_accettata(ctx_, Text811) || !data_accettata(ctx_, Text815) || !nascita_accettata(ctx_, Text807))
        return;
    Riga r = riga_nota_non_residente(
        controparte({Text801, Text802, Text803, Text804, Text805, Text806, Text807, Text808, Text809, Text810}),
        t(Text811), t(Text812), Text813->valore(), Text814->valore(), t(Text815), t(Text816),
        Combo800->currentText().toStdString());
    modello(TipoElenco::NoteNonResidenti)->modifica([&](Elenco& e) { e.aggiungi(std::move(r)); });
    for (QLineEdit* e : {Text801, Text802, Text803, Text804, Text805, Text806, Text808, Text809, Text810, Text812,
                         Text816})
        e->clear();
    for (auto* d : {Text807, Text811, Text815}) d->imposta_testo(QString());
    for (auto* i : {Text813, Text814}) i->azzera();
    Text801->setFocus();
}

// The dialog is given the model itself, so it works on this tab's list directly and nothing has to
// be taken over when it closes.
void ELENCO::inserimento_manuale(TipoElenco t) {
    ElencoManuale d(ctx_, modello(t), this);
    d.exec();
}

void ELENCO::elimina_riga(TipoElenco t) {
    // The question comes first, also with no row selected.
    if (ctx_.messaggio("Eliminare dall'elenco la riga selezionata? ", core::MSG_DOMANDA_NO, "Attenzione") !=
        core::RISPOSTA_SI)
        return;
    // Read after the answer, so the row removed is the one selected at that moment.
    const std::vector<int> scelte = vista(t)->righe_selezionate();
    if (scelte.empty()) return;
    // Only the first of the selected rows goes, even when several are selected; the question
    // speaks of a single row too.
    modello(t)->modifica([&](Elenco& e) { e.rimuovi(scelte.front()); });
}

void ELENCO::cambia_modalita(TipoElenco t, int modo) {
    // The payment-mode column: 6 on sales, 5 on purchases, 4 without VAT number.
    const int colonna = t == TipoElenco::ResidentiVendite ? 6 : t == TipoElenco::ResidentiAcquisti ? 5 : 4;
    // Here all the selected rows are changed, unlike in `elimina_riga`, and with none selected
    // nothing happens.
    const std::vector<int> scelte = vista(t)->righe_selezionate();
    if (scelte.empty()) return;
    // Only cells change: the rows stay selected as they were.
    modello(t)->modifica_celle(
        [&](Elenco& e) { e.imposta_colonna(scelte, colonna, MODALITA_PAGAMENTO[static_cast<std::size_t>(modo)]); });
}

// Exports the list shown on the tab to the spreadsheet window. Without such a window it returns
// before the wait cursor is set.
void ELENCO::copia(TipoElenco t) {
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx_);
    if (!finestra) return;
    core::forms::CursoreAttesa attesa;
    try {
        // A changed sheet the user keeps is left as it is.
        if (core::Foglio* foglio = core::inizia_esportazione(ctx_, *finestra)) {
            // Reads the rows straight from `elenchi_`, since the copy changes nothing in the list.
            copia_nel_foglio(elenchi_[t], *foglio);
            // Reached only when the copy has gone through without an exception.
            core::concludi_esportazione(ctx_, *finestra, *avviatore_);
        }
    } catch (const std::exception&) {
        // A step the grid cannot take is skipped, as every other failure of the copy.
    }
}

}  // namespace communication::forms
