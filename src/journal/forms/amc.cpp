/*
 * Lists the postings between two dates, filtered by document type, and routes the chosen one to
 * revision or annulment. Leaving the second date or clicking a type button validates the dates
 * through data_rifiutata and then refills the list. Each list item carries its posting number as
 * hidden data, which rivedi_registrazione reads back. That number is also placed in the shared
 * context while the choice is dealt with, and is cleared again on each way out.
 */
#include "journal/forms/amc.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/errori.h"
#include "core/forms/attesa.h"
#include "core/store/store.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"
#include "journal/annullamenti.h"
#include "journal/forms/date_anno.h"
#include "journal/revisione.h"

namespace journal::forms {

namespace {

constexpr const char* INTESTAZIONE =
    " Data  N. doc.          Data doc.  Descrizione mov.            Sottoconto                           Dare"
    "       Avere";

// One type button: its caption and the filter value handed to the listing.
struct Opzione {
    const char* testo;
    const char* filtro;
};
// Entry i belongs to Option[i + 1], so the order here is the order of the buttons, and the first
// entry is the one checked at the start. Option[0] stays null.
constexpr std::array<Opzione, 9> OPZIONI{{{"Tutti", FILTRO_TUTTE_LE_CAUSALI},
                                          {"Fattura vendita", "fv"},
                                          {"Fattura acquisto", "fa"},
                                          {"Nota credito forn.", "ca"},
                                          {"Nota cred. cliente", "cv"},
                                          {"Incasso fattura", "if"},
                                          {"Pagamento fattura", "pf"},
                                          {"Corrispettivo", "co"},
                                          {"Mov. generico", "mg"}}};

}  // namespace

AMC::AMC(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("AMC");
    setWindowTitle("Revisione prima nota");
    QFont f("Courier New", 9);
    f.setStyleHint(QFont::Monospace);
    Text1 = campo_data_anno(ctx, this, "Text1", [&ctx] { return core::oggi_se_nell_anno_di_lavoro(ctx); },
                            [this] { return controlla_campo(Text1, core::forms::ControlloData::esercizio); });
    Text1->imposta_nome("Dalla data");
    // Proposes whatever the first date holds at that moment. Leaving the field fills the list, and
    // the last callback empties it.
    text2 = campo_data_anno(
        ctx, this, "text2", [this] { return Text1->testo().toStdString(); }, [this] { return lascia_alla_data(); },
        [this] { List1->clear(); });
    text2->imposta_nome("Alla data");
    auto* Label3 = new QLabel(INTESTAZIONE, this);
    Label3->setObjectName("Label3");
    Label3->setFont(f);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(f);
    Command2 = core::forms::pulsante(this, "&Varia", "Command2");
    command1 = core::forms::pulsante(this, "&Annulla", "command1");
    // Buttons in a QDialog are auto-default, so without this Enter in a date field could press one
    // of them.
    Command2->setAutoDefault(false);
    command1->setAutoDefault(false);

    auto* opzioni = new QGridLayout;
    for (std::size_t i = 0; i < OPZIONI.size(); ++i) {
        Option[i + 1] = new QRadioButton(OPZIONI[i].testo, this);
        Option[i + 1]->setObjectName(QString("Option%1").arg(i + 1));
        opzioni->addWidget(Option[i + 1], static_cast<int>(i / 5), static_cast<int>(i % 5));
        // Connected to clicked, not toggled: checking the first button in code below does not
        // start a listing before the dates exist, and a change of choice lists once instead of
        // once for each of the two buttons that toggle.
        connect(Option[i + 1], &QRadioButton::clicked, this, [this] { elenca_registrazioni(); });
    }
    Option[1]->setChecked(true);

    auto* date = new QGridLayout;
    date->addWidget(new QLabel("Dalla data:", this), 0, 0);
    date->addWidget(Text1, 0, 1);
    date->addWidget(new QLabel("Alla data:", this), 0, 2);
    date->addWidget(text2, 0, 3);
    auto* l = new QVBoxLayout(this);
    l->addLayout(date);
    l->addLayout(opzioni);
    l->addWidget(Label3);
    l->addWidget(List1);
    l->addLayout(core::forms::riga_pulsanti({Command2, command1}));
    connect(Command2, &QPushButton::clicked, this, &AMC::rivedi_registrazione);
    core::forms::pulsante_annulla(command1, this);
    resize(1100, 560);
}

// The buttons share one parent, so Qt keeps them exclusive and the first checked one is the only
// one.
std::string AMC::filtro() const {
    for (std::size_t i = 0; i < OPZIONI.size(); ++i)
        if (Option[i + 1]->isChecked()) return OPZIONI[i].filtro;
    return FILTRO_TUTTE_LE_CAUSALI;
}

// The order matters: the first date is completed and checked before it serves as proposal and
// lower limit for the second. It can rewrite both fields, so callers must read the dates after
// this call, not before.
core::forms::CampoData* AMC::data_rifiutata() {
    if (Text1->intatta()) Text1->setText(QString::fromStdString(core::oggi_se_nell_anno_di_lavoro(ctx_)));
    if (!controlla_campo(Text1, core::forms::ControlloData::esercizio)) return Text1;
    if (text2->intatta()) text2->setText(Text1->testo());
    // Checked before it is compared: a date that is none is refused for what it is, never replaced.
    if (!controlla_campo(text2, core::forms::ControlloData::generale)) return text2;
    // A valid but earlier end date is raised to the start: from 10/03 to 01/03 becomes 10/03 to
    // 10/03, a one-day list.
    if (chiave_campo(text2) < chiave_campo(Text1)) text2->setText(Text1->testo());
    return nullptr;
}

bool AMC::lascia_alla_data() {
    return journal::forms::lascia_alla_data(Text1, text2, data_rifiutata(), [this] { riempi_elenco(); });
}

bool AMC::elenca_registrazioni() {
    if (core::forms::CampoData* rifiutata = data_rifiutata()) {
        rifiutata->setFocus(Qt::OtherFocusReason);
        return false;
    }
    riempi_elenco();
    return true;
}

// Expects dates already accepted by data_rifiutata, as it does no checking of its own.
void AMC::riempi_elenco() {
    core::forms::CursoreAttesa attesa;
    // Repainting is suspended while the rows are added and must be switched back on at the end, or
    // the list would stay frozen on screen.
    List1->setUpdatesEnabled(false);
    List1->clear();
    for (const RigaElenco& r : journal::elenca_registrazioni(ctx_, chiave_campo(Text1), chiave_campo(text2), filtro())) {
        auto* item = new QListWidgetItem(QString::fromStdString(r.testo), List1);
        // The posting number travels with the row, so the displayed text never has to be parsed.
        item->setData(Qt::UserRole, QString::fromStdString(r.numero));
    }
    List1->setUpdatesEnabled(true);
}

void AMC::rivedi_registrazione() {
    QListWidgetItem* item = List1->currentItem();
    const std::string numero = item ? item->data(Qt::UserRole).toString().toStdString() : std::string{};
    // Covers both no selection and a row that carries no posting number.
    if (numero.empty()) {
        ctx_.beep();
        ctx_.messaggio(MSG_NESSUN_ARTICOLO, core::MSG_ATTENZIONE, "Errore");
        return;
    }
    ctx_.numero_registrazione_revisione = numero;
    core::RecMovContabile prima;
    if (prima_riga(ctx_, numero, prima) != core::STATO_OK) {  // removed meanwhile
        ctx_.numero_registrazione_revisione.clear();
        return;
    }
    // The posting's first line is enough to decide what happens to the whole posting.
    const Smistamento s = smista(prima, ctx_.anno_lavoro);
    switch (s.azione) {
        case Azione::AnnoPrecedente:
        case Azione::EmissioneDocumenti:
            ctx_.beep();
            ctx_.messaggio(s.azione == Azione::AnnoPrecedente ? MSG_ANNO_PRECEDENTE : MSG_EMISSIONE_DOCUMENTI,
                           core::MSG_ATTENZIONE, "Attenzione");
            break;
        case Azione::Revisione: {
            auto* p = core::forms::principale();
            if (!p || !p->mostra_form(s.form, true)) {
                ctx_.messaggio(MSG_REVISIONE_NON_DISPONIBILE, core::MSG_INFORMAZIONE, "");
                break;
            }
            // Cleared only after the form call has returned; the list is then read again, since
            // the revision may have changed its rows.
            ctx_.numero_registrazione_revisione.clear();
            elenca_registrazioni();
            return;
        }
        case Azione::Annullamento: {
            bool fallita = false;
            // Two separate results: a text says why the posting must stay, while fallita marks a
            // check that could not be completed. The question is asked only when neither is
            // present.
            const std::string rifiuto = rifiuto_annullamento(ctx_, *s.annullamento, numero, fallita);
            if (!rifiuto.empty()) ctx_.messaggio(rifiuto, core::MSG_ATTENZIONE, "Attenzione");
            if (rifiuto.empty() && !fallita &&
                ctx_.messaggio(domanda_annullamento(*s.annullamento), core::MSG_DOMANDA_NO,
                               titolo_annullamento(*s.annullamento)) == core::RISPOSTA_SI)
                annulla_registrazione(ctx_, *s.annullamento, numero);
            ctx_.numero_registrazione_revisione.clear();
            // The dialog closes after this branch whether the posting was annulled, refused or the
            // user said no.
            accept();
            return;
        }
        case Azione::Nessuna: break;
    }
    ctx_.numero_registrazione_revisione.clear();
}

}  // namespace journal::forms
