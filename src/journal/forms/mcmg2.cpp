/*
 * Loads an existing posting into the shared grid, then replaces or deletes it. The constructor
 * keeps the posting as read in originale_, and both actions pass that copy on, so edits in the
 * grid never alter it. If loading fails, caricata_ stays false and both actions return at once.
 */
#include "journal/forms/mcmg2.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"
#include "core/forms/stampe_definitive.h"
#include "journal/libro_giornale.h"

namespace journal::forms {

MCMG2::MCMG2(core::Contesto& ctx, QWidget* parent) : GrigliaGenerica(ctx, "Conto", parent) {
    setObjectName("MCMG2");
    setWindowTitle("Revisione movimento generico");
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Elimina", "Command2");
    static_cast<QVBoxLayout*>(layout())->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &MCMG2::registra_movimento);
    connect(Command2, &QPushButton::clicked, this, &MCMG2::elimina_movimento);

    RevisioneGenerica r;
    caricata_ = carica_revisione(ctx_, ctx_.numero_registrazione_revisione, r) == core::STATO_OK;
    if (!caricata_) {
        ctx_.beep();
        ctx_.messaggio(MSG_REGISTRAZIONE_ASSENTE, core::MSG_ATTENZIONE, "Errore");
        // The close waits for the event loop, because the constructor is still running and its
        // caller has yet to receive the form.
        QTimer::singleShot(0, this, [this] { core::forms::chiudi_form(this); });
        return;
    }
    originale_ = std::move(r.originale);
    // The first line lets the grid's date check ask whether this posting may be revised at all.
    if (!originale_.righe.empty()) letta_ = originale_.righe.front().rec;
    mostra_movimento(r.dati);
}

bool MCMG2::registra_movimento() {
    if (!caricata_) return false;
    MovimentoGenerico g;
    if (!raccogli(g)) return false;
    RisultatoRegistrazione r = registra_revisione(ctx_, originale_, g);
    if (r.esito != EsitoRegistrazione::Registrata) return false;  // the form keeps what was typed
    core::forms::avvisa_registrato(ctx_, r.registrato);
    core::forms::chiudi_form(this);
    return true;
}

bool MCMG2::elimina_movimento() {
    // The test for rows must come first, as front() needs at least one.
    if (!caricata_ || originale_.righe.empty()) return false;
    if (eliminazione_rifiutata(ctx_, originale_.righe.front().rec)) return false;
    ctx_.beep();
    if (ctx_.messaggio(DOMANDA_ELIMINAZIONE, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) return false;
    // The namespace is spelled out because the plain name would find this member function instead.
    if (journal::elimina_movimento(ctx_, originale_) != EsitoRegistrazione::Registrata) return false;
    core::forms::chiudi_form(this);
    return true;
}

}  // namespace journal::forms
