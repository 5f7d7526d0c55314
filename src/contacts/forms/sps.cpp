/*
 * Lets the user tick columns of the customer or supplier list and sends them to the printer, the
 * preview or the spreadsheet. The constructor builds the column boxes from colonne_lista(), and
 * each click on one writes the summed width to Label13. ok() reads that label to learn whether a
 * column is ticked, then calls foglio() or stampa(). Both take the choices from opzioni() and
 * leave the scan and the layout to the list functions.
 */
#include "contacts/forms/sps.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/anteprima.h"
#include "core/forms/pulsanti.h"
#include "core/forms/renderer.h"
#include "core/forms/twips.h"
#include "core/messaggi.h"
#include "core/print/foglio_export.h"
#include "office/foglio.h"
#include "office/forms/foglio.h"

namespace contacts::forms {

using core::forms::px;

// vsp_ is handed the raw pointer held by stampante_, so stampante_ must stay declared before it:
// members are built in declaration order and destroyed in reverse.
sps::sps(core::Contesto& ctx, accounts::TipoParte tipo, QWidget* parent)
    : QWidget(parent), ctx_(ctx), tipo_(tipo), stampante_(std::make_unique<core::forms::StampanteQt>(this)),
      vsp_(ctx, stampante_.get()) {
    const bool clienti = tipo == accounts::TipoParte::Cliente;
    setObjectName(clienti ? "sps" : "spsforn");
    setWindowTitle(clienti ? "Stampa parametrica clienti" : "Stampa parametrica fornitori");
    const auto& colonne = colonne_lista();
    for (int i = 0; i < NUMERO_COLONNE; ++i) {
        const ColonnaLista& c = colonne[static_cast<std::size_t>(i)];
        auto* b = new QCheckBox(QString::fromUtf8(c.didascalia), this);
        b->setObjectName(QString("Check2_%1").arg(c.casella));
        // Seven boxes go in each of two columns: position 8 lands at left 3000, top 240 + 360 * 1
        // = 600.
        b->setGeometry(px(i < 7 ? 240 : 3000), px(240 + 360 * (i % 7)), px(2700), px(300));
        // Stored by box index, which differs from the position from the eleventh column on:
        // "Cellulare" has position 10 but box 12.
        Check2[static_cast<std::size_t>(c.casella)] = b;
        connect(b, &QCheckBox::clicked, this, [this] {
            Label13->setText(QString::number(larghezza_selezionata(opzioni().colonne)));
        });
    }
    auto casella = [this](const char* testo, const char* nome, int top) {
        auto* b = new QCheckBox(QString::fromUtf8(testo), this);
        b->setObjectName(nome);
        b->setGeometry(px(240), px(top), px(4400), px(300));
        return b;
    };
    Check4 = casella("Solo con saldo finale diverso da zero", "Check4", 3000);
    Check1 = casella("Anteprima di stampa", "Check1", 3360);
    Check3 = casella("Carica dati nel foglio elettronico", "Check3", 3720);
    Label13 = new QLabel(this);
    Label13->setObjectName("Label13");
    Label13->setGeometry(px(4800), px(3720), px(900), px(300));
    command1 = core::forms::pulsante(this, "OK", "command1");
    command1->setGeometry(px(1800), px(4560), px(1215), px(375));
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    Command2->setGeometry(px(3120), px(4560), px(1215), px(375));
    setFixedSize(px(6000), px(5300));

    // Preview and spreadsheet exclude each other.
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
        // setChecked() emits no clicked, so the two handlers do not set each other off.
        if (on) Check3->setChecked(false);
        Check3->setEnabled(!on);
    });
    connect(Check3, &QCheckBox::clicked, this, [this](bool on) {
        if (on) Check1->setChecked(false);
        Check1->setEnabled(!on);
    });
    connect(command1, &QPushButton::clicked, this, &sps::ok);
    core::forms::pulsante_uscita(Command2, this);
}

sps::~sps() = default;

OpzioniLista sps::opzioni() const {
    OpzioniLista o;
    o.tipo = tipo_;
    // Turns box indexes back into column positions: Check2[12] fills colonne[10].
    for (int i = 0; i < NUMERO_COLONNE; ++i)
        o.colonne[static_cast<std::size_t>(i)] =
            Check2[static_cast<std::size_t>(colonne_lista()[static_cast<std::size_t>(i)].casella)]->isChecked();
    o.solo_saldo_non_zero = Check4->isChecked();
    return o;
}

void sps::ok() {
    // No counted width is below 3, so 0 means no column is ticked. The label starts empty and
    // empty text also converts to 0, so OK before any click on a column ends here.
    if (Label13->text().toInt() == 0) {
        ctx_.beep();
        ctx_.messaggio(MSG_NESSUN_DATO, core::MSG_ATTENZIONE, "");
        return;
    }
    if (Check3->isChecked()) {
        foglio();
    } else {
        stampa();
    }
}

void sps::stampa() {
    core::forms::CursoreAttesa attesa;
    const bool anteprima = Check1->isChecked();
    // Set on each run, before stampa_lista() begins the document, because the same control serves
    // both printer and preview.
    vsp_.anteprima(anteprima);
    const bool stampata = stampa_lista(ctx_, vsp_, opzioni(), ctx_.data_oggi);
    // Ends the wait before the preview is shown.
    attesa.fine();
    if (!stampata) return;
    if (anteprima) {
        core::forms::mostra_anteprima(ctx_, vsp_, this);
    } else {
        vsp_.anteprima(false);
    }
}

void sps::foglio() {
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx_);
    if (!finestra) return;
    core::forms::CursoreAttesa attesa;
    try {
        // A changed sheet the user kept is left as it is.
        if (core::Foglio* g = core::inizia_esportazione(ctx_, *finestra)) {
            auto* f = dynamic_cast<office::FoglioCalcolo*>(g);
            // When the read fails, the sheet has been emptied and the export is not concluded.
            if (!f || carica_lista_foglio(ctx_, *f, opzioni()))
                core::concludi_esportazione(ctx_, *finestra, *office::forms::Foglio::avviatore());
        }
    } catch (const std::exception&) {
    }
}

}  // namespace contacts::forms
