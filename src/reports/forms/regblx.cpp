/*
 * Edits a balance-sheet scheme kept in two parallel places: the sheet foglio_, shown through
 * ModelloSchema, and voci_righe_, which holds the signed accounts under the same row number.
 * Accounts picked from the chart go into voci_righe_, and column C is rewritten from there as a
 * summary; a save takes columns A and B from the sheet and the accounts from voci_righe_, not from
 * column C. A row has a formula or accounts: setData and eventFilter stop the formula, aggiungi
 * stops the account. Code that moves, empties or loads rows must therefore treat both places
 * alike. righe_modificate_ and schema_caricato_ decide when the user is asked before something is
 * replaced.
 */
#include "reports/forms/regblx.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "accounts/nomi_conti.h"
#include "core/forms/attesa.h"
#include "core/forms/presa_cella.h"
#include "core/forms/pulsanti.h"
#include "core/forms/scelta.h"
#include "core/store/store.h"
#include "core/testo.h"
#include "office/forms/foglio.h"

namespace reports::forms {

namespace {

constexpr int COLONNE = 3;
constexpr int32_t GRIGIO = 0xC0C0C0;  // RGB 192, 192, 192
constexpr const char* CARATTERE = "Courier New";
constexpr const char* INTESTAZIONI[COLONNE] = {"A  -  Descrizione", "B  -  Formula", "C  -  Piano dei conti"};

// The scheme's grid: 999 rows by 3 under their headings. Column A keeps what is typed as text (also "=..."),
// column B takes it as the row's formula (kept as typed when the engine refuses it, so that the save names the
// row), column C is the form's own.
class ModelloSchema : public office::forms::ModelloFoglio {
public:
    // The accounts live in the form and not in the sheet, so the model asks for them through
    // con_conti, with the row counted from 1, and reports a refused edit through rifiuta.
    ModelloSchema(office::FoglioCalcolo& f, std::function<bool(int)> con_conti, std::function<void()> rifiuta,
                  QObject* parent)
        : ModelloFoglio(f, parent), foglio_(f), con_conti_(std::move(con_conti)), rifiuta_(std::move(rifiuta)) {
        fissa_estensione(RIGHE_SCHEMA, COLONNE);
    }
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override {
        if (o == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < COLONNE)
            return QString::fromUtf8(INTESTAZIONI[sezione]);
        return ModelloFoglio::headerData(sezione, o, ruolo);
    }
    QVariant data(const QModelIndex& i, int ruolo) const override {
        // Column B shows the formula itself: the scheme's rows hold no figures to compute.
        if (ruolo == Qt::DisplayRole && i.isValid() && i.column() == 1) {
            // Qt counts rows from 0 and the sheet from 1: index row 0 is sheet row 1. A refused
            // formula is plain text with no formula behind it, so f is empty and the base class
            // shows the text.
            const std::string f = foglio_.formula(i.row() + 1, 2);
            if (!f.empty()) return QString::fromStdString(f);
        }
        return ModelloFoglio::data(i, ruolo);
    }
    // Column C is closed to typing, because colonna_c writes it from the accounts and a hand edit
    // would part the two.
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = ModelloFoglio::flags(i);
        return i.column() == 2 ? f & ~Qt::ItemIsEditable : f;
    }
    // Returns false when the edit is not taken. Column A is handled before the accounts are
    // tested, so a row with accounts can still be given a description. The view is refreshed by
    // the sheet's al_cambio callback, not from here.
    bool setData(const QModelIndex& i, const QVariant& valore, int ruolo) override {
        if (!i.isValid() || ruolo != Qt::EditRole || i.column() == 2) return false;
        const int r = i.row() + 1;
        const std::string testo = valore.toString().toStdString();
        if (i.column() == 0) {
            foglio_.imposta_testo(r, 1, testo);
            return true;
        }
        if (con_conti_(r)) {  // a row has accounts or a formula, never both
            rifiuta_();
            return false;
        }
        // Blanks alone empty the cell instead of staying as text, because aggiungi refuses
        // accounts wherever column B is not empty.
        if (core::senza_spazi(testo).empty()) {
            foglio_.imposta_testo(r, 2, "");
            return true;
        }
        // A formula the engine refuses ends in an exception. Its text then stays in the cell
        // without a formula, and registra reads it back as text for riga_formula_errata to judge.
        try {
            foglio_.imposta_formula(r, 2, testo);
        } catch (const std::exception&) {
            foglio_.imposta_testo(r, 2, testo);
        }
        return true;
    }

private:
    office::FoglioCalcolo& foglio_;
    std::function<bool(int)> con_conti_;
    std::function<void()> rifiuta_;
};

using core::forms::opzione;

QListWidget* lista(QWidget* padre, const char* nome) {
    auto* l = new QListWidget(padre);
    l->setObjectName(nome);
    l->setFont(QFont(CARATTERE));
    return l;
}

}  // namespace

// RIGHE_SCHEMA + 2 gives 1001 slots for 999 rows, so that slot r belongs to row r with no shift by
// one and slot 1000 is there past the last row. The sheet's model, the view and the connections
// are made in that order, as each needs the one before.
REGBLX::REGBLX(core::Contesto& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), voci_righe_(static_cast<std::size_t>(RIGHE_SCHEMA) + 2) {
    setObjectName("REGBLX");
    setWindowTitle("Registrazione schema bilancio");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    // A new name confirmed with Enter does not become an entry of the list, which holds stored
    // schemes.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setFont(QFont(CARATTERE));
    Combo1->setMinimumContentsLength(LUNGHEZZA_NOME_SCHEMA);

    foglio_.imposta_carattere_predefinito(CARATTERE, 9);
    modello_ = new ModelloSchema(
        foglio_, [this](int r) { return !voci_riga(r).empty(); },
        [this] {
            ctx_.beep();
            core::forms::cella_rifiutata();
        },
        this);
    F1Book2 = new QTableView(this);
    F1Book2->setObjectName("F1Book2");
    F1Book2->setModel(modello_);
    F1Book2->setColumnWidth(0, 250);
    F1Book2->setColumnWidth(1, 110);
    F1Book2->setColumnWidth(2, 320);
    F1Book2->verticalHeader()->setDefaultSectionSize(20);
    // The spreadsheet's keys: Enter takes the cell and goes one row down, Tab one cell right, so that rows are
    // typed one under the other.
    delegato_ = new office::forms::DelegatoFoglio(foglio_, F1Book2);
    F1Book2->setItemDelegate(delegato_);
    // The filter gets a key before the table does, so a refused key opens no cell editor.
    F1Book2->installEventFilter(this);
    // Many cells can change in one go, as when a scheme is loaded, so the first change queues one
    // refresh and those that follow find it pending. The changed flag is set before that test,
    // because it must not depend on the refresh.
    foglio_.al_cambio = [this] {
        righe_modificate_ = true;
        if (aggiornamento_in_attesa_) return;
        aggiornamento_in_attesa_ = true;
        QTimer::singleShot(0, this, [this] {
            aggiornamento_in_attesa_ = false;
            modello_->aggiorna();
        });
    };
    // The selection model comes into being with setModel above; setting another model later would
    // replace it and lose this connection.
    connect(F1Book2->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { mostra_riga(); });

    List1 = lista(this, "List1");
    // Letters chosen so that every button of the window has its own.
    Option = {opzione(this, "T&utti", "Option1"), opzione(this, "&Mastri", "Option2"),
              opzione(this, "Co&nti", "Option3"), opzione(this, "S&ottoc.", "Option4")};
    List2 = lista(this, "List2");
    Label1 = new QLabel("&Voci inserite nella riga:", this);
    Label1->setObjectName("Label1");
    Label1->setBuddy(List2);
    // Every field by its letter: the scheme's name, its rows and the chart list have no caption of their own.
    auto* nome = new QLabel("Nome sc&hema:", this);
    nome->setBuddy(Combo1);
    auto* righe = new QLabel("Ri&ghe dello schema:", this);
    righe->setBuddy(F1Book2);
    auto* piano = new QLabel("&Piano dei conti:", this);
    piano->setBuddy(List1);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Command7 = core::forms::pulsante(this, ">> + (&somma)", "Command7");
    Command8 = core::forms::pulsante(this, ">> - (so&ttrae)  ", "Command8");
    Command9 = core::forms::pulsante(this, "<< (elimina) ", "Command9");
    Command4 = core::forms::pulsante(this, "&Inserisci riga", "Command4");
    Command5 = core::forms::pulsante(this, "&Cancella riga", "Command5");
    Command10 = core::forms::pulsante(this, "Intestazione", "Command10");
    Command1 = core::forms::pulsante(this, "&Registra", "Command1");
    Command3 = core::forms::pulsante(this, "&Elimina", "Command3");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* livelli = new QHBoxLayout;
    for (QRadioButton* o : Option) livelli->addWidget(o);
    auto* spostamenti = new QHBoxLayout;
    for (QPushButton* b : {Command7, Command8, Command9}) spostamenti->addWidget(b);
    auto* riga = new QHBoxLayout;
    riga->addWidget(Label1);
    riga->addWidget(Label2, 1);
    auto* destra = new QVBoxLayout;
    destra->addWidget(piano);
    destra->addLayout(livelli);
    destra->addWidget(List1, 3);
    destra->addLayout(spostamenti);
    destra->addLayout(riga);
    destra->addWidget(List2, 2);
    auto* schema = new QVBoxLayout;
    schema->addWidget(righe);
    schema->addWidget(F1Book2, 1);
    auto* centro = new QHBoxLayout;
    centro->addLayout(schema, 3);
    centro->addLayout(destra, 1);
    auto* basso = new QHBoxLayout;
    for (QPushButton* b : {Command4, Command5, Command10}) basso->addWidget(b);
    basso->addStretch();
    for (QPushButton* b : {Command1, Command3, Command2}) basso->addWidget(b);
    auto* testata = new QHBoxLayout;
    testata->addWidget(nome);
    testata->addWidget(Combo1);
    testata->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(centro, 1);
    l->addLayout(basso);

    // Same order as Option, since one index reads both. The level is copied into the lambda
    // because this array ends with the constructor.
    const LivelloVoci livello[] = {LivelloVoci::Tutti, LivelloVoci::Mastri, LivelloVoci::Conti, LivelloVoci::Sottoconti};
    for (std::size_t i = 0; i < Option.size(); ++i)
        connect(Option[i], &QRadioButton::toggled, this, [this, l = livello[i]](bool acceso) {
            // toggled also fires for the button going off; answering the one going on reads the
            // chart once per change.
            if (acceso) elenca(l);
        });
    // activated comes from the user's choice and not from setCurrentIndex, so rebuilding the list
    // of names does not load a scheme.
    connect(Combo1, &QComboBox::activated, this, [this] { carica(); });
    core::forms::alla_scelta(List1, [this](QListWidgetItem*) { aggiungi('+'); });
    connect(Command7, &QPushButton::clicked, this, [this] { aggiungi('+'); });
    connect(Command8, &QPushButton::clicked, this, [this] { aggiungi('-'); });
    connect(Command9, &QPushButton::clicked, this, &REGBLX::togli);
    connect(Command4, &QPushButton::clicked, this, &REGBLX::inserisci_riga);
    connect(Command5, &QPushButton::clicked, this, &REGBLX::cancella_riga);
    connect(Command10, &QPushButton::clicked, this, &REGBLX::intestazione);
    connect(Command1, &QPushButton::clicked, this, &REGBLX::registra);
    connect(Command3, &QPushButton::clicked, this, &REGBLX::elimina);
    core::forms::pulsante_uscita(Command2, this);

    elenca_schemi_in_lista();
    grigio();
    // Checked after the connections are made, so that this first check also fills List1.
    Option[0]->setChecked(true);
    resize(1100, 620);
    vai_a(1, 1);
    // Painting column C may have passed through al_cambio and marked the rows as changed, so the
    // flag is lowered last: a grid just opened has nothing to save.
    righe_modificate_ = false;
    // The window opens where its first row is typed, the cell shown current: the name is reached by its letter.
    F1Book2->setFocus(Qt::OtherFocusReason);
}

// The first item added to an empty combo box becomes current, so the index and the text are
// cleared at the end. This also wipes the name the user typed: callers that still need it copy it
// beforehand.
void REGBLX::elenca_schemi_in_lista() {
    Combo1->clear();
    if (auto nomi = elenca_schemi(ctx_))
        for (const std::string& n : *nomi) Combo1->addItem(QString::fromStdString(n));
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

// The code travels with the item, and aggiungi takes it from there and not from the text. After a
// failed read the list stays empty.
void REGBLX::elenca(LivelloVoci livello) {
    List1->clear();
    const auto voci = elenca_voci_schema(ctx_, livello);  // a failure is reported there
    if (!voci) return;
    for (const VoceElenco& v : *voci) {
        auto* item = new QListWidgetItem(QString::fromStdString(v.descrizione), List1);
        item->setData(Qt::UserRole, QString::fromStdString(v.codice));
    }
}

// Moving to another cell fires currentChanged and so mostra_riga. Going to the cell that is
// already current fires nothing, so code that changed its accounts calls mostra_riga as well.
void REGBLX::vai_a(int riga, int colonna) {
    F1Book2->setCurrentIndex(modello_->index(riga - 1, colonna - 1));
}

// Row 1 stands in when the grid has no current cell, so that the result can index voci_righe_
// directly.
int REGBLX::riga_corrente() const {
    const QModelIndex i = F1Book2->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

// Compares the selected cells with the current row: with row 4 current, cells of row 4 alone pass,
// while cells of rows 4 and 5 do not. An empty selection passes, and the current row is then the
// one meant.
bool REGBLX::una_riga() const {
    const int r = riga_corrente();
    for (const QModelIndex& i : F1Book2->selectionModel()->selectedIndexes())
        if (i.row() + 1 != r) return false;
    return true;
}

// List2 gets the accounts in the order of voci_righe_, without sorting or skipping, because togli
// uses the line number of List2 as the index of the account to erase.
void REGBLX::mostra_riga() {
    const int r = riga_corrente();
    Label2->setText(QString::number(r));
    List2->setUpdatesEnabled(false);
    List2->clear();
    for (const Voce& v : voci_riga(r)) List2->addItem(QString::fromStdString(testo_voce(v.segno, v.descrizione)));
    List2->setUpdatesEnabled(true);
}

// Joins the first quante accounts, sign and description trimmed, with one blank between them.
// Edits pass 3 and loading passes the full count. A row without accounts gets an empty text, which
// eventFilter reads as free for a formula.
void REGBLX::colonna_c(int riga, std::size_t quante) {
    std::string testo;
    const auto& voci = voci_riga(riga);
    for (std::size_t i = 0; i < voci.size() && i < quante; ++i) {
        if (!testo.empty()) testo += ' ';
        testo += core::senza_spazi(testo_voce(voci[i].segno, voci[i].descrizione));
    }
    foglio_.imposta_testo(riga, 3, testo);
}

void REGBLX::grigio() {
    foglio_.seleziona({1, 3, RIGHE_SCHEMA, 3});
    foglio_.imposta_riempimento_selezione(GRIGIO);
}

// The accounts are cleared before vai_a, since moving the current cell redraws List2 from them;
// List2 is also cleared by hand for when the cell was already the first. The flag is lowered after
// the cell changes, which raise it. With schema_caricato_ empty, the next save under a stored name
// asks first.
void REGBLX::svuota() {
    foglio_.svuota_celle();
    grigio();
    for (auto& r : voci_righe_) r.clear();
    List2->clear();
    vai_a(1, 1);
    righe_modificate_ = false;
    schema_caricato_.clear();
}

// Adds the item chosen in List1 to the current row with the given sign. The tests run before
// anything is changed, so a refusal leaves the row as it was.
void REGBLX::aggiungi(char segno) {
    if (!una_riga()) return;
    const int r = riga_corrente();
    // The cell's text is tested and not its formula, so that a formula the engine refused also
    // keeps accounts out.
    if (!foglio_.testo(r, 2).empty()) {
        ctx_.beep();
        ctx_.messaggio("Non possono essere inseriti conti. E' stata inserita una formula nella stessa riga.",
                       core::MSG_ATTENZIONE, "");
        return;
    }
    QListWidgetItem* scelta = List1->currentItem();
    // A list can have a current item that is not selected, and that one does not count as chosen.
    if (!scelta || !scelta->isSelected()) return;
    auto& voci = voci_righe_[static_cast<std::size_t>(r)];
    if (voci.size() >= static_cast<std::size_t>(CONTI_PER_RIGA)) {
        ctx_.beep();
        ctx_.messaggio("Non si possono inserire più di 50 voci per riga", core::MSG_ATTENZIONE, "");
        return;
    }
    const std::string codice = scelta->data(Qt::UserRole).toString().toStdString();
    for (const Voce& v : voci)
        if (v.codice == codice) {  // an account is in a row once, with one sign
            ctx_.beep();
            ctx_.messaggio("La voce risulta già inserita", core::MSG_INFORMAZIONE, "Attenzione");
            return;
        }
    voci.push_back({segno, codice, scelta->text().toStdString(), true});
    righe_modificate_ = true;  // column C shows only the first three
    mostra_riga();
    colonna_c(r, 3);
}

// Erases the account selected in List2 from the current row. The index is checked against the
// row's own accounts too, as List2 is a copy of them.
void REGBLX::togli() {
    const int i = List2->currentRow();
    if (i < 0 || !List2->currentItem()->isSelected() || !una_riga()) return;
    const int r = riga_corrente();
    auto& voci = voci_righe_[static_cast<std::size_t>(r)];
    if (static_cast<std::size_t>(i) >= voci.size()) return;
    voci.erase(voci.begin() + i);
    righe_modificate_ = true;
    mostra_riga();
    colonna_c(r, 3);
}

// `righe` rows of the grid and of the accounts inserted (or deleted) at `da`; what is pushed past row 999 leaves
// the scheme, what is pulled up from below it is empty.
void REGBLX::sposta_righe(int da, int righe, bool inserisci) {
    core::forms::CursoreAttesa c;
    try {
        // The selection covers all three columns, so that description, formula and summary move
        // together.
        foglio_.seleziona({da, 1, da + righe - 1, COLONNE});
        if (inserisci) {
            foglio_.inserisci_celle(3);
            // The insertion has pushed the last rows below the scheme, and they are cut off here.
            // With four rows inserted, old rows 996 to 999 stand in 1000 to 1003, the range
            // selected now.
            foglio_.seleziona({RIGHE_SCHEMA + 1, 1, RIGHE_SCHEMA + righe, COLONNE});
            foglio_.elimina_celle(3);
        } else {
            foglio_.elimina_celle(3);
        }
    } catch (const std::exception&) {
    }
    // The accounts get the same shift as the cells, or they would end up beside another row's
    // description. Slot 0 is unused, so begin() + da is row da itself: one row inserted at 5 moves
    // the accounts of row 5 to slot 6.
    const auto inizio = voci_righe_.begin() + da;
    if (inserisci) voci_righe_.insert(inizio, static_cast<std::size_t>(righe), {});
    else voci_righe_.erase(inizio, inizio + righe);
    // Back to 1001 slots either way: after an insertion the excess is cut, after a deletion empty
    // slots are added at the end.
    voci_righe_.resize(static_cast<std::size_t>(RIGHE_SCHEMA) + 2);
    // After one row is inserted, slot 1000 holds the accounts that were in row 999. Left there,
    // they would come back into the scheme at the next deletion.
    for (std::size_t r = RIGHE_SCHEMA + 1; r < voci_righe_.size(); ++r) voci_righe_[r].clear();
    grigio();
    // The current cell may not have moved while the accounts under it did, so List2 is redrawn by
    // hand.
    mostra_riga();
}

void REGBLX::inserisci_riga() {
    if (una_riga()) sposta_righe(riga_corrente(), 1, true);
}

void REGBLX::cancella_riga() {
    if (una_riga()) sposta_righe(riga_corrente(), 1, false);
}

// Puts the company's name, address, town and VAT number in column A of four new rows at the top.
// The rows below go down by four, so row 1 becomes row 5 and what stood in the last four rows is
// lost.
void REGBLX::intestazione() {
    sposta_righe(1, 4, true);
    const core::RecAzienda& a = ctx_.rec_dataz_lettura;
    const std::string righe[] = {a.ragione_sociale, a.indirizzo, a.citta, "P.IVA " + a.partita_iva};
    for (int r = 0; r < 4; ++r) foglio_.imposta_testo(r + 1, 1, righe[r]);
    vai_a(1, 3);
}

void REGBLX::carica() {
    const std::string nome = core::senza_spazi(Combo1->currentText().toStdString());
    if (nome.empty()) return;
    // Read before the question and before the grid is touched, so that a name without a scheme
    // costs the user nothing.
    const std::optional<Schema> schema = leggi_schema(ctx_, nome, true);
    if (!schema) return;  // no row "001": the grid stays as it was
    const std::string domanda = "Caricare lo schema " + nome + " al posto delle righe inserite e non registrate ?";
    if (righe_modificate_ && ctx_.messaggio(domanda, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) return;
    vai_a(1, 1);
    core::forms::CursoreAttesa c;
    svuota();
    accounts::NomiConti nomi(ctx_, POSIZIONE_ELENCO_VOCI);
    // Scheme rows are counted from 0 and sheet rows from 1: element 0 fills row 1.
    for (int r = 1; r <= RIGHE_SCHEMA; ++r) {
        const RigaSchema& riga = (*schema)[static_cast<std::size_t>(r - 1)];
        if (!riga.descrizione.empty()) foglio_.imposta_testo(r, 1, riga.descrizione);
        if (!riga.formula.empty()) try {
                foglio_.imposta_formula(r, 2, riga.formula);
            } catch (const std::exception&) {
                foglio_.imposta_testo(r, 2, riga.formula);  // refused again at the next save
            }
        auto& voci = voci_righe_[static_cast<std::size_t>(r)];
        for (const ContoSchema& conto : riga.conti) {
            Voce v{conto.segno, conto.codice, nomi(conto.codice), true};
            // Tested before the empty description below. Otherwise a failed read would pass for an
            // account gone from the chart, and the next save would drop it.
            if (nomi.fallita()) {  // reported: nothing half loaded is left to be saved
                svuota();
                return;
            }
            // An empty name from a read that succeeded means the account is no longer in the
            // chart. It is still listed in its row, but registra leaves it out.
            if (v.descrizione.empty()) {
                v.registrata = false;
                ctx_.messaggio("Un conto non risulta più registrato", core::MSG_ATTENZIONE, "");
            }
            voci.push_back(v);
        }
        if (!voci.empty()) colonna_c(r, voci.size());
    }
    grigio();
    vai_a(1, 1);
    mostra_riga();
    // Filling the cells has raised the flag through al_cambio, so it is lowered once all are
    // written.
    righe_modificate_ = false;
    // Kept in the same folded form that registra compares, so a scheme loaded and saved again with
    // other capitals is taken as the same one.
    schema_caricato_ = core::maiuscolo(nome_schema(nome));
}

// Collects the grid into a Schema, checks the formulas, settles whether a stored scheme may be
// replaced and then writes. An early return leaves the editor untouched; a successful save empties
// it.
void REGBLX::registra() {
    const std::string nome = core::senza_spazi(Combo1->currentText().toStdString());
    if (nome.empty()) {
        ctx_.beep();
        ctx_.messaggio("Non è stato inserito il nome dello schema", core::MSG_ATTENZIONE, "");
        return;
    }
    Schema schema(RIGHE_SCHEMA);
    for (int r = 1; r <= RIGHE_SCHEMA; ++r) {
        RigaSchema& riga = schema[static_cast<std::size_t>(r - 1)];
        riga.descrizione = foglio_.testo(r, 1);
        riga.formula = foglio_.formula(r, 2);
        // A cell with text but no formula holds one the engine refused. It is passed on as typed,
        // so that the check below can find its row instead of the row being saved without it.
        if (riga.formula.empty() && !core::senza_spazi(foglio_.testo(r, 2)).empty()) riga.formula = foglio_.testo(r, 2);
        for (const Voce& v : voci_riga(r))
            if (v.registrata) riga.conti.push_back({v.segno, v.codice});
    }
    // Zero means that no row is wrong, and any other value is the row to name.
    if (const int errata = riga_formula_errata(schema)) {
        ctx_.messaggio("La formula nella riga " + std::to_string(errata) + " è errata", core::MSG_ATTENZIONE, "");
        return;
    }
    // A stored scheme the grid was not loaded from is replaced only when the user says so.
    const std::string piegato = core::maiuscolo(nome_schema(nome));
    bool solo_nuovo = false;
    if (piegato != schema_caricato_) {
        const auto nomi = elenca_schemi(ctx_);
        if (!nomi) return;  // reported: what is stored is unknown, so nothing is written
        // Assumes a new name until a stored one matches. The flag goes to registra_schema, which
        // can then answer STATO_CHIAVE_ESISTENTE instead of writing over a scheme stored after the
        // list was read.
        solo_nuovo = true;
        for (const std::string& n : *nomi) {
            if (core::maiuscolo(n) != piegato) continue;
            if (ctx_.messaggio("Lo schema " + n + " esiste già. Sostituirlo?", core::MSG_DOMANDA_NO, "") !=
                core::RISPOSTA_SI)
                return;
            solo_nuovo = false;
        }
    }
    int stato;
    {
        core::forms::CursoreAttesa c;
        stato = registra_schema(ctx_, nome, schema, solo_nuovo);
        // Emptied only after a good save. The names are read again because the scheme may be new.
        if (stato == core::STATO_OK) {
            svuota();
            elenca_schemi_in_lista();
        }
    }
    // Stored meanwhile from another PC: asked about now, as if it had been there.
    if (stato == core::STATO_CHIAVE_ESISTENTE) return registra();
    if (stato != core::STATO_OK) return;  // reported; the editor keeps it all
    Combo1->setFocus(Qt::OtherFocusReason);
}

// Works on the name in Combo1, whether or not that scheme was loaded. After a failure neither the
// list nor the grid is touched.
void REGBLX::elimina() {
    const std::string nome = core::senza_spazi(Combo1->currentText().toStdString());
    if (nome.empty()) return;
    if (ctx_.messaggio("Conferma cancellazione dello schema selezionato ?", core::MSG_DOMANDA_NO, "") !=
        core::RISPOSTA_SI)
        return;
    {
        core::forms::CursoreAttesa c;
        if (elimina_schema(ctx_, nome) != core::STATO_OK) return;  // reported
        elenca_schemi_in_lista();
        svuota();
    }
    Combo1->setFocus(Qt::OtherFocusReason);
}

bool REGBLX::eventFilter(QObject* o, QEvent* e) {
    // Typing in column B of a row that has accounts is refused: a row has a formula or accounts.
    if (o == F1Book2 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The grid's own keys come first, so that Enter and Tab still move through column B in
        // rows that have accounts.
        if (delegato_->tasto_griglia(F1Book2, k)) return true;
        const QModelIndex i = F1Book2->currentIndex();
        // Arrow keys carry no text and control keys no printable character, so they pass. An edit
        // begun without typing a character is still refused by setData. Column C stands for the
        // accounts here, as it is not empty when the row has some.
        if (i.isValid() && i.column() == 1 && !k->text().isEmpty() && k->text().at(0).isPrint() &&
            !core::senza_spazi(foglio_.testo(i.row() + 1, 3)).empty()) {
            ctx_.beep();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace reports::forms
