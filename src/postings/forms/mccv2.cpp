/*
 * Shows a posted customer credit note in the shared note fields and lets the user replace or
 * delete it. The constructor builds the controls first, then loads the posting into originale_ and
 * displays it. caricata_ records whether that went through, and saving depends on it. Both saving
 * and deleting are given originale_, the note as it was loaded.
 */
#include "postings/forms/mccv2.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

#include "core/forms/pulsanti.h"
#include "core/messaggi.h"
#include "journal/movimento_generico.h"

namespace postings::forms {

namespace {
constexpr int POS_CARICAMENTO = 540;
}  // namespace

mccv2::mccv2(core::Contesto& ctx, QWidget* parent) : ModuloNotaCredito(ctx, ModuloNota::Revisione, parent) {
    setObjectName("mccv2");
    setWindowTitle("Revisione nota credito cliente");
    Check2 = new QCheckBox("Registra anche nello scadenzario", this);
    Check2->setObjectName("Check2");
    Check2->setFocusPolicy(Qt::NoFocus);
    Check2->setChecked(true);
    piede()->addWidget(Check2, 0, 1);
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    command4 = core::forms::pulsante(this, "&Elimina", "command4");
    piede()->addLayout(core::forms::riga_pulsanti({command1, command4}), 1, 0, 1, 2);
    connect(command1, &QPushButton::clicked, this, &mccv2::registra_movimento);
    connect(command4, &QPushButton::clicked, this, &mccv2::elimina_movimento);

    caricata_ = revisione_letta(carica_nota_credito(ctx_, ctx_.numero_registrazione_revisione, originale_),
                                POS_CARICAMENTO);
    // The buttons are already connected here, so after a failed load the form exists but
    // registra_movimento returns false at once.
    if (!caricata_) return;
    letta_ = &originale_.movimento;
    mostra_nota(originale_.nota);
    // Asked after the fields are filled, with the note already in them. A negative answer takes
    // caricata_ back to false, which blocks the save.
    if (!revisione_pagata_confermata(originale_.movimento, originale_.incassata, domanda_nota_incassata(originale_),
                                     "", true))
        caricata_ = false;
}

bool mccv2::numero_occupato(const std::string& sezione, const std::string& numero) {
    // The loaded note goes along, so the lookup can take its own number into account.
    return numero_nota_occupato(ctx_, originale_, sezione, numero);
}

bool mccv2::registra_movimento() {
    if (!caricata_) return false;
    NotaCredito n = nota();
    RisultatoNota r = in_attesa([&] { return registra_revisione_nota(ctx_, originale_, n, Check2->isChecked()); });
    // Refused, the form keeps what was typed.
    return concludi_salvataggio(r.esito == EsitoNota::Registrata, r.registrato, r.errore, n,
                                [this](CampoNota c, int riga) { return campo(c, riga); });
}

bool mccv2::elimina_movimento() {
    return elimina_revisione(originale_.movimento,
                             [this] { return elimina_nota_credito(ctx_, originale_).esito == EsitoNota::Registrata; });
}

}  // namespace postings::forms
