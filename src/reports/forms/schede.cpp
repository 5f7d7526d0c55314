/*
 * Shows an account's ledger and prints ledgers. VistaScheda holds the common part of the two
 * windows: the rows from a date on, the four totals and the posting of the current row. visched
 * lets the user choose the account, while visched1 takes the one left in ctx.chiave_dettaglio by
 * apri_scheda_conto; both set codice_, and leaving the date field calls riempi to list the rows.
 * Each row carries its key in the first column, and from that key come its posting and its image.
 * STSCHED gathers the choices for a print and checks them again before printing.
 */
#include "reports/forms/schede.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTreeView>

#include "accounts/forms/campi.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/forms/attesa.h"
#include "core/forms/campi.h"
#include "core/forms/chiusura.h"
#include "core/forms/misure.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"
#include "core/forms/scelta.h"
#include "journal/forms/date_anno.h"
#include "journal/libro_giornale.h"
#include "reports/schede.h"

namespace reports::forms {

namespace {

// Windows are opened by name, so this must be the name under which registra_schede registers
// visched1.
constexpr const char* FORM_SCHEDA_CONTO = "visched1";
constexpr const char* FORM_IMMAGINE = "SCANN1";

// The widest text of a date or amount column: the columns are widened to it in the list's font.
constexpr const char* CAMPIONE_DATA = "00/00/0000";
using core::forms::CAMPIONE_IMPORTO;

// One column of the ledger: its title, its starting width, whether it is aligned to the right and
// the sample text it is widened to. The order of COLONNE is also that of RigaScheda's celle, as
// riempi reads both with one index.
struct Colonna {
    const char* titolo;
    int larghezza;
    bool destra;
    const char* campione;
};
constexpr std::array<Colonna, 7> COLONNE{{{"Data", 75, false, CAMPIONE_DATA},
                                          {"N. doc.", 120, false, ""},
                                          {"Data doc.", 75, false, CAMPIONE_DATA},
                                          {"Prot.", 40, true, ""},
                                          {"Descrizione", 270, false, ""},
                                          {"Dare", 100, true, CAMPIONE_IMPORTO},
                                          {"Avere", 100, true, CAMPIONE_IMPORTO}}};

QFont carattere_fisso() {
    QFont f("Courier New");
    // Where Courier New is not installed, the hint makes Qt look for another fixed-pitch font. The
    // lines of List1 are plain text, so their parts line up only in such a font.
    f.setStyleHint(QFont::Monospace);
    return f;
}

QLabel* etichetta(QWidget* padre, const char* nome, const QString& testo = {}) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

// Opens a window through the main one. Without a main window, or when it cannot show that name,
// the user gets a message and the result is false.
bool mostra(core::Contesto& ctx, const char* nome) {
    auto* p = core::forms::principale();
    if (p && p->mostra_form(nome, false)) return true;
    ctx.messaggio("La finestra non è ancora disponibile", core::MSG_INFORMAZIONE, "");
    return false;
}

using core::forms::casella;

}  // namespace

// Opens the ledger of one account in its own window. The account is read first, so an unknown code
// gives a beep and leaves an open window alone.
void apri_scheda_conto(core::Contesto& ctx, const std::string& codice) {
    if (codice.empty()) return;
    core::RecPianoConti voce;
    if (ctx.hnd_pc.leggi_uguale(codice, voce) != core::STATO_OK) {
        ctx.beep();
        return;
    }
    // visched1 reads this key once, in its constructor. It must be set before the window opens,
    // and a window already open is closed so that a new one is built for the new account.
    ctx.chiave_dettaglio = codice;
    core::forms::chiudi_form_aperta(FORM_SCHEDA_CONTO);
    mostra(ctx, FORM_SCHEDA_CONTO);
}

// Without an image for the row nothing happens, and a window already open stays. Otherwise the
// image is handed over before the window that shows it opens.
void mostra_immagine_riga(core::Contesto& ctx, const std::string& chiave) {
    auto d = immagine_riga(ctx, chiave);
    if (!d) return;
    consegna_immagine(ctx, *d);
    core::forms::chiudi_form_aperta(FORM_IMMAGINE);
    mostra(ctx, FORM_IMMAGINE);
}

// ---- VistaScheda

VistaScheda::VistaScheda(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    ctx_.modo_ricerca_facilitata = 0;
    setWindowTitle(TITOLO_SCHEDA);
    const QFont f = carattere_fisso();
    modello_ = new QStandardItemModel(0, static_cast<int>(COLONNE.size()), this);
    XPLV1 = new QTreeView(this);
    XPLV1->setObjectName("XPLV1");
    XPLV1->setModel(modello_);
    XPLV1->setRootIsDecorated(false);
    XPLV1->setSortingEnabled(false);
    // The rows all have one height, so the view need not measure each of them in a long ledger.
    XPLV1->setUniformRowHeights(true);
    XPLV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    XPLV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    XPLV1->setFont(f);
    XPLV1->header()->setFont(f);
    // imposta_colonne_scheda
    for (std::size_t i = 0; i < COLONNE.size(); ++i) {
        const int c = static_cast<int>(i);
        modello_->setHeaderData(c, Qt::Horizontal, COLONNE[i].titolo);
        if (COLONNE[i].destra) modello_->setHeaderData(c, Qt::Horizontal, int(Qt::AlignRight), Qt::TextAlignmentRole);
        // The width in the table is the starting one; adatta_colonna then fits the column to its
        // sample in the font set above, which is why the font comes first.
        XPLV1->setColumnWidth(c, COLONNE[i].larghezza);
        core::forms::adatta_colonna(XPLV1, c, COLONNE[i].campione);
    }
    core::forms::adatta_alle_colonne(XPLV1);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(f);
    // Its widest line: a name of thirty characters, the widest amount on both sides, the code.
    const double grande = core::Valuta::da_testo(CAMPIONE_IMPORTO)->in_double();
    core::forms::adatta_elenco(List1, QString::fromStdString(riga_movimento(std::string(30, 'M'), grande, grande, "00000")));
    Label8 = etichetta(this, "Label8");
    Label9 = etichetta(this, "Label9");
    Label10 = etichetta(this, "Label10");
    Label11 = etichetta(this, "Label11");
    for (QLabel* l : {Label8, Label9, Label10, Label11}) {
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The current row, moved by a click or by the arrow keys, lists its posting.
    connect(XPLV1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // When the rows are removed there is no current row left, and the signal comes with an
        // invalid index whose row is -1.
        if (i.isValid()) mostra_movimento(i.row());
    });
    core::forms::alla_scelta(XPLV1, [this](const QModelIndex& i) { mostra_immagine(i.row()); });
    core::forms::gestisci_tasti_modulo(this);
    resize(840, 480);
}

// Called by the derived constructors once their fields are in row 0, which is left to them. The
// ledger takes row 1 across six columns; in row 2 the totals have the left three columns and the
// posting the right three. The window is grown last, when everything that needs room is in the
// layout.
void VistaScheda::disponi(QGridLayout* g) {
    g->addWidget(XPLV1, 1, 0, 1, 6);
    auto* saldi = new QGridLayout;
    const std::array<std::pair<const char*, const char*>, 4> titoli{
        {{"Label4", "Saldo iniz.:"}, {"Label5", "Prog. dare:"}, {"Label6", "Prog. avere:"}, {"Label7", "Saldo finale:"}}};
    const std::array<QLabel*, 4> valori{Label8, Label9, Label10, Label11};
    for (int i = 0; i < 4; ++i) {
        saldi->addWidget(etichetta(this, titoli[i].first, titoli[i].second), i, 0);
        saldi->addWidget(valori[i], i, 1);
    }
    g->addLayout(saldi, 2, 0, 1, 3);
    g->addWidget(List1, 2, 3, 1, 3);
    core::forms::cresci_al_minimo(this);
}

// The labels follow the order of saldi_scheda: opening balance, debit total, credit total, closing
// balance. A null voce gives four empty texts and so clears them.
void VistaScheda::mostra_saldi(const core::RecPianoConti* voce) {
    const std::array<QLabel*, 4> etichette{Label8, Label9, Label10, Label11};
    const auto saldi = voce ? saldi_scheda(*voce) : std::array<std::string, 4>{};
    for (std::size_t i = 0; i < etichette.size(); ++i) etichette[i]->setText(QString::fromStdString(saldi[i]));
}

// Fills the ledger from the date in campo, and is the check made when that field is left. An
// untouched field gets the first day of the year; a date that is not accepted is cleared and gives
// false.
bool VistaScheda::riempi(core::forms::CampoData* campo) {
    if (campo->intatta()) campo->setText(QString::fromStdString(ctx_.inizio_anno));
    if (!journal::forms::controlla_campo(campo, core::forms::ControlloData::esercizio)) {
        campo->svuota();
        return false;
    }
    List1->clear();
    modello_->removeRows(0, modello_->rowCount());
    // No account yet: the date is still accepted, with an empty list, so that the user can move
    // on.
    if (codice_.empty()) return true;
    core::forms::CursoreAttesa attesa;
    std::vector<RigaScheda> righe;
    righe_scheda(ctx_, codice_, journal::forms::chiave_campo(campo), righe);  // a failure is reported: no row
    // The rows are made at once and then filled, instead of growing the model row by row.
    modello_->setRowCount(static_cast<int>(righe.size()));
    for (std::size_t r = 0; r < righe.size(); ++r) {
        for (std::size_t c = 0; c < COLONNE.size(); ++c) {
            auto* item = new QStandardItem(QString::fromStdString(righe[r].celle[c]));
            if (COLONNE[c].destra) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The key is kept in the first column only, whichever column is current;
            // mostra_movimento and mostra_immagine read it from there.
            if (c == 0) item->setData(QString::fromStdString(righe[r].chiave), Qt::UserRole);
            modello_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    return true;
}

// Lists the whole posting that the row belongs to, found by the row's key. The old lines go first,
// so a posting without lines leaves the list empty.
void VistaScheda::mostra_movimento(int riga) {
    List1->clear();
    const std::string chiave = modello_->index(riga, 0).data(Qt::UserRole).toString().toStdString();
    for (const std::string& t : righe_movimento(ctx_, chiave)) List1->addItem(QString::fromStdString(t));
}

void VistaScheda::mostra_immagine(int riga) {
    mostra_immagine_riga(ctx_, modello_->index(riga, 0).data(Qt::UserRole).toString().toStdString());
}

void VistaScheda::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- visched

visched::visched(core::Contesto& ctx, QWidget* parent) : VistaScheda(ctx, parent) {
    setObjectName("visched");
    text2 = new core::forms::CampoConto(ctx, accounts::forms::campo_movimentabili(), this);
    text2->setObjectName("text2");
    text2->setFont(carattere_fisso());
    // The lambdas use Text1 when they run and not when they are made, so they may name the field
    // that this same statement is still creating.
    Text1 = journal::forms::campo_data_anno(
        ctx, this, "Text1", [&ctx] { return ctx.inizio_anno; }, [this] { return riempi(Text1); },
        [this] { modello()->removeRows(0, modello()->rowCount()); });
    Text1->setFont(carattere_fisso());
    core::forms::controlla_all_uscita(text2, [this] { return accetta_conto(); });
    // A line of the posting leads to the ledger of the account it names. The code is taken back
    // out of the line's text, so codice_riga_movimento must keep to the layout in which the lines
    // are written. A line that gives an empty code opens nothing.
    core::forms::alla_scelta(List1, [this](QListWidgetItem* i) {
        if (i) apri_scheda_conto(ctx_, codice_riga_movimento(i->text().toStdString()));
    });

    auto* g = new QGridLayout(this);
    g->addWidget(etichetta(this, "Label2", "Sottoconto:"), 0, 0);
    g->addWidget(text2, 0, 1);
    g->addWidget(etichetta(this, "Label1", "Dalla data:"), 0, 2);
    g->addWidget(Text1, 0, 3);
    // Needs the layout with the fields of row 0 already in place.
    disponi(g);
    setTabOrder(text2, Text1);
    text2->setFocus();
}

// Runs when the account field is left. Totals, posting and rows are cleared before the name is
// looked up, so that the figures of the account before do not stand beside a new name. An empty
// name is accepted; one without a ledger gives a beep and false.
bool visched::accetta_conto() {
    core::forms::pulisci_barra_stato();
    mostra_saldi(nullptr);
    List1->clear();
    modello()->removeRows(0, modello()->rowCount());
    const std::string nome = text2->text().toStdString();
    if (nome.empty()) return true;
    auto v = conto_con_scheda(ctx_, nome);
    if (!v) {
        ctx_.beep();
        return false;
    }
    // The totals appear at once, while the rows wait until riempi runs from the date field. The
    // code is also left in the context as the account last chosen.
    codice_ = v->codice;
    ctx_.codice_conto_scelto = codice_;
    mostra_saldi(&v->voce);
    return true;
}

// ---- visched1

visched1::visched1(core::Contesto& ctx, QWidget* parent) : VistaScheda(ctx, parent) {
    setObjectName("visched1");
    Label2 = etichetta(this, "Label2");
    Label2->setFont(carattere_fisso());
    // The field makes no check of its own, because riempi checks the date when the field is left.
    Text1 = new core::forms::CampoData(ctx, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    Text1->setFont(carattere_fisso());
    // The date typed stays when the field is entered again: leaving it refills from the same day.
    Text1->imposta_prepara(true);
    core::forms::al_focus(Text1, [this] { modello()->removeRows(0, modello()->rowCount()); });
    core::forms::controlla_all_uscita(Text1, [this] { return riempi(Text1); });

    core::RecPianoConti voce;
    // The account is the one apri_scheda_conto put in the context. If it cannot be read, codice_
    // stays empty, and riempi then accepts the date and lists nothing.
    const int s = ctx.hnd_pc.leggi_uguale(ctx.chiave_dettaglio, voce);
    if (s == core::STATO_OK) {
        codice_ = ctx.chiave_dettaglio;
        ctx.codice_conto_scelto = codice_;
        Label2->setText(QString::fromStdString(voce.descrizione));
        mostra_saldi(&voce);
    } else {
        // Reported; the window stays empty and lists nothing.
        core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, core::ARCHIVIO_PIANO_CONTI, POSIZIONE_CONTO_DETTAGLIO);
    }
    Text1->azzera();

    auto* g = new QGridLayout(this);
    g->addWidget(Label2, 0, 0, 1, 2);
    g->addWidget(etichetta(this, "Label1", "Dalla data:"), 0, 2);
    g->addWidget(Text1, 0, 3);
    disponi(g);
    Text1->setFocus();
}

// ---- STSCHED

STSCHED::STSCHED(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("STSCHED");
    setWindowTitle("Stampa scheda contabile");
    Text1 = new core::forms::CampoConto(ctx, accounts::forms::campo_movimentabili(), this);
    Text1->setObjectName("Text1");
    text2 = journal::forms::campo_data_anno(ctx, this, "text2", [&ctx] { return ctx.data_oggi; }, [this] {
        return journal::forms::controlla_campo(text2, core::forms::ControlloData::generale);
    });
    // Proposes as the end date whatever the start date holds at that moment, since the lambda
    // reads text2 when it is called.
    text3 = journal::forms::campo_data_anno(ctx, this, "text3", [this] { return text2->testo().toStdString(); });
    // Nothing is typed until the fields are entered.
    text2->svuota();
    text3->svuota();
    const std::array<const char*, 4> opzioni{"Solo un sottoconto", "Tutti i sottoconti", "Tutti i clienti",
                                             "Tutti i fornitori"};
    for (std::size_t i = 0; i < Option.size(); ++i) {
        Option[i] = new QRadioButton(opzioni[i], this);
        Option[i]->setObjectName(QString("Option%1").arg(i + 1));
        connect(Option[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // The account field serves the first choice alone, "Solo un sottoconto". The button
            // going off is ignored, because the one going on sets the state.
            if (on) Text1->setEnabled(i == 0);
        });
    }
    // Checked after the connections are made, so the account field starts in the matching state.
    Option[0]->setChecked(true);
    Check1 = casella(this, "Solo se con saldo finale diverso da zero", "Check1");
    check3 = casella(this, "Solo se movimentati", "check3");
    Check2 = casella(this, "Anteprima di stampa", "Check2");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    core::forms::controlla_all_uscita(Text1, [this] { return controlla_nome(); });
    core::forms::gestisci_tasti_modulo(this);

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Sottoconto", this), 0, 0);
    g->addWidget(Text1, 0, 1, 1, 3);
    g->addWidget(new QLabel("Dalla data:", this), 1, 0);
    g->addWidget(text2, 1, 1);
    g->addWidget(new QLabel("Alla data:", this), 1, 2);
    g->addWidget(text3, 1, 3);
    for (std::size_t i = 0; i < Option.size(); ++i) g->addWidget(Option[i], 2 + static_cast<int>(i), 0, 1, 2);
    g->addWidget(Check1, 2, 2, 1, 2);
    g->addWidget(check3, 3, 2, 1, 2);
    g->addWidget(Check2, 4, 2, 1, 2);
    g->addLayout(core::forms::riga_pulsanti({command1, Command2}), 6, 0, 1, 4);
    const std::array<QWidget*, 8> tab{Text1, text2, text3, Check1, check3, Check2, command1, Command2};
    for (std::size_t i = 1; i < tab.size(); ++i) setTabOrder(tab[i - 1], tab[i]);
    connect(command1, &QPushButton::clicked, this, &STSCHED::stampa);
    core::forms::pulsante_uscita(Command2, this);
}

// An empty name passes here, since the other three choices need none; stampa refuses it when a
// single account is asked for.
bool STSCHED::controlla_nome() {
    core::forms::pulisci_barra_stato();
    if (Text1->text().isEmpty() || conto_con_scheda(ctx_, Text1->text().toStdString())) return true;
    ctx_.beep();
    return false;
}

// Checks the dates, then the account, and gathers the options; the first thing refused ends the
// print, and where a field is wrong the focus goes back to it. Pressing the button does not prove
// that the fields passed their exit checks, so these are made again.
void STSCHED::stampa() {
    OpzioniSchede o;
    // A from date typed is checked again here (it may be half typed); none means the account's first line.
    if (!text2->intatta()) {
        if (!journal::forms::controlla_campo(text2, core::forms::ControlloData::generale)) {
            text2->setFocus(Qt::OtherFocusReason);
            return;
        }
        o.dalla = journal::forms::chiave_campo(text2);
        o.dalla_testo = text2->testo().toStdString();
    }
    if (!journal::forms::controlla_campo(text3, core::forms::ControlloData::generale)) {
        text3->setFocus(Qt::OtherFocusReason);
        return;
    }
    o.alla = journal::forms::chiave_campo(text3);
    o.alla_testo = text3->testo().toStdString();
    // The keys are compared and not the texts shown, so the keys must sort in the order of the
    // dates. Equal dates are accepted and give a ledger of one day.
    if (o.alla < o.dalla) {
        ctx_.beep();
        ctx_.messaggio(journal::MSG_DATA_FINALE_MINORE, core::MSG_ATTENZIONE, "Errore");
        text3->setFocus(Qt::OtherFocusReason);
        return;
    }
    // In the order of the Option buttons, as one index reads both.
    const std::array<SchedeDaStampare, 4> quali{SchedeDaStampare::Uno, SchedeDaStampare::Sottoconti,
                                                SchedeDaStampare::Clienti, SchedeDaStampare::Fornitori};
    for (std::size_t i = 0; i < Option.size(); ++i)
        if (Option[i]->isChecked()) o.quali = quali[i];
    if (o.quali == SchedeDaStampare::Uno) {
        if (Text1->text().isEmpty()) {
            ctx_.beep();
            return;
        }
        // Looked up again, both to have the code for the print and because the name may have
        // changed since the field was left.
        auto v = conto_con_scheda(ctx_, Text1->text().toStdString());
        if (!v) {
            ctx_.beep();
            Text1->setFocus(Qt::OtherFocusReason);
            return;
        }
        o.codice = v->codice;
        ctx_.codice_conto_scelto = v->codice;
    }
    o.solo_saldo_non_zero = Check1->isChecked();
    o.solo_movimentati = check3->isChecked();
    o.oggi = ctx_.data_oggi;
    core::forms::CursoreAttesa attesa;
    const bool anteprima = Check2->isChecked();
    // Preview or printer is set before the pages are made: stampa_schede draws on vsp_ and has
    // returned by the time concludi starts with its result.
    vsp_.anteprima(anteprima);
    concludi(attesa, anteprima, stampa_schede(ctx_, vsp_, o));
}

// Gives the registry a builder for each window of this group. The name visched1 is the one
// apri_scheda_conto opens, so the two must change together.
void registra_schede(core::forms::RegistroForm& r) {
    r.registra("visched", [](core::Contesto& c) -> QWidget* { return new visched(c); });
    r.registra("visched1", [](core::Contesto& c) -> QWidget* { return new visched1(c); });
    r.registra("STSCHED", [](core::Contesto& c) -> QWidget* { return new STSCHED(c); });
}

}  // namespace reports::forms
