/*
 * Adds the save, new-account and cancel buttons to the shared grid and saves what is typed there
 * as a new posting. The grid's raccogli gathers the data, registra_movimento_generico decides the
 * outcome, and a success empties the form for the next posting.
 */
#include "journal/forms/mcmg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"
#include "core/forms/stampe_definitive.h"

namespace journal::forms {

MCMG::MCMG(core::Contesto& ctx, QWidget* parent) : GrigliaGenerica(ctx, "Sottoconto", parent) {
    setObjectName("MCMG");
    setWindowTitle("Registrazione movimento generico");
    text3->imposta_prepara(true);
    text4->imposta_completamento_descrizione();
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    command3 = core::forms::pulsante(this, "Nuovo &sottoc.", "command3");
    command4 = core::forms::pulsante(this, "&Annulla", "command4");
    // The cast relies on the base constructor having installed a QVBoxLayout as the widget's
    // layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(core::forms::riga_pulsanti({command1, command3, command4}));
    connect(command1, &QPushButton::clicked, this, &MCMG::registra_movimento);
    connect(command3, &QPushButton::clicked, this, [] {
        if (auto* p = core::forms::principale()) p->mostra_form("RPC", false);
    });
    core::forms::pulsante_uscita(command4, this);
    Text1->azzera();
}

bool MCMG::registra_movimento() {
    MovimentoGenerico g;
    if (!raccogli(g)) return false;
    core::forms::CursoreAttesa attesa;
    RisultatoRegistrazione r = registra_movimento_generico(ctx_, g);
    // The wait cursor ends before the outcome is handled, so it is not left over the notice that
    // follows a save.
    attesa.fine();
    if (r.esito != EsitoRegistrazione::Registrata) return false;  // the form keeps what was typed
    core::forms::avvisa_registrato(ctx_, r.registrato);
    // Clearing waits for a confirmed save; both earlier returns leave the typed rows in place.
    svuota();
    Text1->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace journal::forms
