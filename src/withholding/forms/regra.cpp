#include "withholding/forms/regra.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/piano_conti.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/pulsanti.h"
#include "withholding/forms/campi.h"
#include "withholding/registrazione.h"

namespace withholding::forms {

using core::Valuta;

namespace {

const char* const GRIGIO = "background-color: rgb(224, 224, 224);";
constexpr int CIFRE_IMPORTI = 8;
constexpr int CIFRE_ALIQUOTA = 3;
const Valuta ALIQUOTA_INIZIALE = Valuta::da_centesimi(2000);

// An amount whose leaving recomputes the withheld amount, once the typed text has become its value.
class ImportoRicalcolato : public core::forms::CampoImporto {
public:
    ImportoRicalcolato(core::Contesto& ctx, int cifre, std::function<void()> ricalcola, QWidget* parent)
        : CampoImporto(ctx, cifre, 2, true, parent), ricalcola_(std::move(ricalcola)) {}

protected:
    void focusOutEvent(QFocusEvent* e) override {
        CampoImporto::focusOutEvent(e);
        // A refused value keeps the focus; a window or menu taking it for a while changes nothing.
        if (!hasFocus() && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
            ricalcola_();
    }

private:
    std::function<void()> ricalcola_;
};

template <class W>
W* nomina(W* w, const char* nome) {
    w->setObjectName(nome);
    return w;
}

}  // namespace

REGRA::REGRA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("REGRA");
    setWindowTitle("Registrazione ritenuta d'acconto");
    auto ricalcola = [this] { calcola_ritenuta(); };

    Text1 = campo_data_oggi(ctx_, this, "Text1", [this] {
        std::string data = Text1->testo().toStdString();
        return core::controlla_data_esercizio(ctx_, data);
    });
    text50 = nomina(new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo(accounts::TIPO_FORNITORE), this),
                    "text50");
    text50->setMaxLength(LUNGHEZZA_FORNITORE);
    text2 = nomina(new ImportoRicalcolato(ctx_, CIFRE_IMPORTI, ricalcola, this), "text2");
    text4 = nomina(new ImportoRicalcolato(ctx_, CIFRE_ALIQUOTA, ricalcola, this), "text4");
    text5 = nomina(new core::forms::CampoImporto(ctx_, CIFRE_IMPORTI, 2, true, this), "text5");
    text3 = nomina(new ImportoRicalcolato(ctx_, CIFRE_IMPORTI, ricalcola, this), "text3");
    text7 = nomina(new core::forms::CampoImporto(ctx_, CIFRE_IMPORTI, 2, true, this), "text7");
    text5->setStyleSheet(GRIGIO);
    text7->setStyleSheet(GRIGIO);
    text6 = nomina(new QLineEdit(this), "text6");
    text6->setMaxLength(LUNGHEZZA_CAUSALE);
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout;
    int riga = 0;
    for (auto [etichetta, campo] : {std::pair<const char*, QWidget*>{"Data", Text1},
                                    {"Fornitore", text50},
                                    {"Imp. soggetto a r.a.", text2},
                                    {"%", text4},
                                    {"Ritenuta di acconto", text5},
                                    {"Non soggetto a r.a.", text3},
                                    {"Importo corrisposto", text7},
                                    {"Causale", text6}}) {
        g->addWidget(new QLabel(etichetta, this), riga, 0);
        g->addWidget(campo, riga++, 1);
    }
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    setTabOrder(Text1, text50);
    setTabOrder(text50, text2);
    setTabOrder(text2, text4);
    setTabOrder(text4, text5);
    setTabOrder(text5, text3);
    setTabOrder(text3, text7);
    setTabOrder(text7, text6);
    setTabOrder(text6, command1);
    setTabOrder(command1, Command2);

    core::forms::gestisci_tasti_modulo(this);
    // A name of no supplier or agent only beeps: the withheld amount is next, as after a fee typed by hand.
    core::forms::controlla_all_uscita(text50, [this] {
        if (fornitore_da_segnalare(ctx_, text50->text().toStdString())) {
            ctx_.beep();
            text5->setFocus(Qt::OtherFocusReason);
        }
        return true;
    });
    connect(command1, &QPushButton::clicked, this, &REGRA::registra_ritenuta);
    core::forms::pulsante_uscita(Command2, this);

    Text1->imposta_testo(QString::fromStdString(ctx_.data_oggi));
    for (auto* c : {text2, text5, text3, text7}) c->imposta_valore(Valuta());
    text4->imposta_valore(ALIQUOTA_INIZIALE);
    Text1->setFocus();
}

void REGRA::calcola_ritenuta() {
    const Calcolo c = withholding::calcola_ritenuta(text2->valore(), text3->valore(), text4->valore());
    text5->imposta_valore(c.ritenuta);
    text7->imposta_valore(c.corrisposto);
}

bool REGRA::registra_ritenuta() {
    DatiRitenuta d;
    d.data = Text1->testo().toStdString();
    d.fornitore = text50->text().toStdString();
    d.soggetto = text2->valore();
    d.aliquota = text4->valore();
    d.ritenuta = text5->valore();
    d.non_soggetto = text3->valore();
    d.corrisposto = text7->valore();
    d.causale = text6->text().toStdString();
    const RisultatoRitenuta r = withholding::registra_ritenuta(ctx_, d);
    switch (r.esito) {
        case EsitoRitenuta::Registrata:
            break;
        case EsitoRitenuta::Rifiutata:
            if (r.campo == CampoRitenuta::Data) Text1->setFocus(Qt::OtherFocusReason);
            if (r.campo == CampoRitenuta::Fornitore) text50->setFocus(Qt::OtherFocusReason);
            return false;
        case EsitoRitenuta::Ignorata:
        case EsitoRitenuta::Fallita:
            return false;
    }
    text50->clear();
    text6->clear();
    for (auto* c : {text2, text3, text5, text7}) c->imposta_valore(Valuta());
    text50->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace withholding::forms
