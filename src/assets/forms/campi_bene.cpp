#include "assets/forms/campi_bene.h"

#include "assets/calcolo.h"
#include "assets/registrazione.h"

namespace assets::forms {

void aggiorna_importo_da_ammortizzare(core::forms::CampoImporto* costo, core::forms::CampoImporto* gia,
                                      core::forms::CampoImporto* da_ammortizzare) {
    if (gia->valore() < core::Valuta()) gia->imposta_valore(core::Valuta());
    da_ammortizzare->imposta_valore(importo_da_ammortizzare(costo->valore(), gia->valore()));
}

bool controlla_aliquota_campo(core::Contesto& ctx, const core::forms::CampoImporto* aliquota) {
    QString t = aliquota->text();
    t.remove('.');
    auto v = core::Valuta::da_testo(t.toStdString());
    if (!v) return true;  // the field's own check beeps at it
    if (auto r = controlla_aliquota(*v)) {
        mostra_rifiuto(ctx, *r);
        return false;
    }
    return true;
}

void data_oggi_all_uscita(core::Contesto& ctx, core::forms::CampoData* data) {
    core::forms::controlla_all_uscita(data, [&ctx, data] {
        if (data->intatta()) data->imposta_testo(QString::fromStdString(ctx.data_oggi));
        return true;
    });
}

}  // namespace assets::forms
