#include "postings/forms/mccv2.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>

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

    const int s = carica_nota_credito(ctx_, ctx_.numero_registrazione_revisione, originale_);
    caricata_ = s == core::STATO_OK;
    if (!caricata_) {
        segnala_revisione_non_letta(ctx_, s, POS_CARICAMENTO);
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    mostra_nota(originale_.nota);
    if (originale_.incassata) {
        ctx_.beep();
        if (ctx_.messaggio(DOMANDA_NOTA_INCASSATA, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) {
            caricata_ = false;
            QTimer::singleShot(0, this, &QWidget::close);
        }
    }
}

bool mccv2::numero_occupato(const std::string& sezione, const std::string& numero) {
    return numero_nota_occupato(ctx_, originale_, sezione, numero);
}

bool mccv2::registra_movimento() {
    if (!caricata_) return false;
    NotaCredito n = nota();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RisultatoNota r = registra_revisione_nota(ctx_, originale_, n, Check2->isChecked());
    QApplication::restoreOverrideCursor();
    if (text3->intatta()) text3->imposta_testo(QString::fromStdString(n.data_documento));
    if (r.esito != EsitoNota::Registrata) {  // the form keeps what was typed
        if (r.errore) mostra_errore(*r.errore);
        return false;
    }
    close();
    return true;
}

bool mccv2::elimina_movimento() {
    if (!caricata_ || !conferma_eliminazione(ctx_)) return false;
    if (elimina_nota_credito(ctx_, originale_).esito != EsitoNota::Registrata) return false;
    close();
    return true;
}

}  // namespace postings::forms
