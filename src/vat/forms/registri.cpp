#include "vat/forms/registri.h"

#include <QGroupBox>
#include <QHBoxLayout>

#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"

namespace vat::forms {

QWidget* OpzioniRegistro::crea(QWidget* padre, std::function<void()> scelta) {
    auto* box = new QGroupBox(padre);
    auto* l = new QHBoxLayout(box);
    const char* testi[] = {"Acquisti", "Vendite", "Corrispettivi"};
    QRadioButton** opzioni[] = {&Option1, &Option2, &Option3};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(testi[i], box);
        o->setObjectName(QString("Option%1").arg(i + 1));
        l->addWidget(o);
        *opzioni[i] = o;
    }
    Option1->setChecked(true);
    for (QRadioButton** o : opzioni)
        QObject::connect(*o, &QRadioButton::toggled, box, [scelta](bool scelto) {
            if (scelto) scelta();
        });
    return box;
}

Registro OpzioniRegistro::registro() const {
    if (Option2->isChecked()) return Registro::Vendite;
    if (Option3->isChecked()) return Registro::Corrispettivi;
    return Registro::Acquisti;
}

core::forms::CampoTesto* campo_sezione(core::Contesto& ctx, QWidget* padre) {
    auto* c = new core::forms::CampoTesto(ctx, padre);
    c->setObjectName("Text1");
    c->setMaxLength(1);
    c->imposta_solo_cifre('1');
    c->setText("1");
    core::forms::controlla_all_uscita(c, [c] {
        if (c->text().toInt() == 0) c->setText("1");
        return true;
    });
    return c;
}

}  // namespace vat::forms
