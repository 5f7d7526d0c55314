/*
 * Lists the open items of a customer or supplier and lets the user group or delete the selected
 * ones. Leaving the name field resolves the name to an account code and fills the list, where an
 * item shows a line of text and carries its storage key out of sight. The two actions collect the
 * keys of the selected items, pass them to the journal's functions and then list the party again,
 * so the window shows what is stored.
 */
#include "journal/forms/varrifp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/completamento.h"
#include "accounts/forms/ricerca.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/pulsanti.h"
#include "core/store/store.h"
#include "journal/riferimenti.h"

namespace journal::forms {

namespace {

constexpr int RICERCA_CLIENTI_FORNITORI = 7;

// Heading and rows are plain text whose columns line up only in a fixed-pitch font. The hint makes
// Qt look for another such font where Courier New is not installed.
QFont courier() {
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    return f;
}

}  // namespace

VARRIFP::VARRIFP(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("VARRIFP");
    setWindowTitle("Variazione riferimento partita");
    Text1 = new core::forms::CampoConto(
        ctx, {core::IndicePianoConti::ChiaveNominativo, "cf", {"c", "f", "ag"}, RICERCA_CLIENTI_FORNITORI}, this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(30);
    Text1->setFont(courier());
    auto* Label2 = new QLabel(INTESTAZIONE_PARTITE, this);
    Label2->setFont(courier());
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(courier());
    // In this mode a plain click toggles one item and leaves the others selected.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    command1 = core::forms::pulsante(this, "&Raggruppa", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    Command3 = core::forms::pulsante(this, "&Elimina", "Command3");
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("Cliente/Fornitore", this));
    l->addWidget(Text1);
    l->addWidget(Label2);
    l->addWidget(List1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command3, Command2}));

    // Entering the name empties the list; leaving it lists the party.
    class Filtro : public QObject {
    public:
        explicit Filtro(VARRIFP* f) : QObject(f), f_(f) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusIn) {
                // Coming back from another window or from a popup menu is not a new entry, so the
                // list and its selection survive it.
                auto r = static_cast<QFocusEvent*>(e)->reason();
                if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) f_->List1->clear();
            } else if (e->type() == QEvent::FocusOut) {
                // The result is inverted: when the check does not let the field go, the filter
                // returns true and the event does not reach Text1.
                return !core::forms::controllo_all_uscita(f_->Text1, static_cast<QFocusEvent*>(e),
                                                          [this] { return f_->elenca(); });
            }
            return false;
        }
        VARRIFP* f_;
    };
    // The filter is a child of the window and is deleted with it. List1 must exist by now, because
    // the filter clears it.
    Text1->installEventFilter(new Filtro(this));
    connect(command1, &QPushButton::clicked, this, &VARRIFP::raggruppa);
    connect(Command3, &QPushButton::clicked, this, &VARRIFP::elimina);
    core::forms::pulsante_uscita(Command2, this);
    resize(760, 480);
}

// Returns whether the name field may be left: true for an empty name, with an empty list, and
// false after a beep for a name that gives no code.
bool VARRIFP::elenca() {
    List1->clear();
    const std::string nome = Text1->text().toStdString();
    if (nome.empty()) return true;
    const std::string codice = codice_parte(ctx_, nome);
    if (codice.empty()) {
        ctx_.beep();
        return false;
    }
    ctx_.codice_conto_scelto = codice;
    core::forms::CursoreAttesa attesa;
    // Repainting is held back while the rows are added and must be switched on again, or the list
    // would stay frozen.
    List1->setUpdatesEnabled(false);
    for (const RigaPartita& r : elenca_partite(ctx_, codice)) {
        // Built with the list as parent, the item is appended to it and owned by it.
        auto* item = new QListWidgetItem(QString::fromStdString(r.testo), List1);
        item->setData(Qt::UserRole, QString::fromStdString(r.chiave));
    }
    List1->setUpdatesEnabled(true);
    return true;
}

// Goes through the rows from the top, so the keys come in list order whatever order they were
// clicked in: rows 2 and 0 give the key of row 0 first.
std::vector<std::string> VARRIFP::chiavi_selezionate() const {
    std::vector<std::string> chiavi;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->isSelected()) chiavi.push_back(List1->item(i)->data(Qt::UserRole).toString().toStdString());
    return chiavi;
}

void VARRIFP::raggruppa() {
    // The current row is -1 when there is no current item, as in an empty list.
    if (List1->currentRow() < 0) return;
    journal::raggruppa(ctx_, chiavi_selezionate());
    // Grouping changes the stored items, so the rows are read again.
    elenca();
}

void VARRIFP::elimina() {
    if (List1->currentRow() < 0) return;
    // The keys are collected once, so the check, the question and the deletion work on the same
    // items.
    const std::vector<std::string> chiavi = chiavi_selezionate();
    // A paid document's item is refused before the question.
    int stato = core::STATO_OK;
    const std::string rifiuto = rifiuto_riferimenti(ctx_, chiavi, false, stato);
    // A failed check is told apart from a refusal: it ends here without a message, while a refusal
    // brings a text to show.
    if (stato != core::STATO_OK) return;
    if (!rifiuto.empty()) {
        ctx_.messaggio(rifiuto, core::MSG_ATTENZIONE, "Attenzione");
        return;
    }
    // Any answer other than an explicit yes leaves the items alone.
    if (ctx_.messaggio(DOMANDA_ELIMINA_PARTITE, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) return;
    elimina_riferimenti(ctx_, chiavi);
    elenca();
}

}  // namespace journal::forms
