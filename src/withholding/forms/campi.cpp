/*
 * Builds a date field whose exit handler first puts today's date into an untouched field and then
 * runs the caller's check, so that the check already reads the date filled in.
 */
#include "withholding/forms/campi.h"

#include "core/controlli.h"

namespace withholding::forms {

core::forms::CampoData* campo_data_oggi(core::Contesto& ctx, QWidget* padre, const char* nome,
                                        std::function<bool()> controllo, bool dell_anno) {
    auto* c = new core::forms::CampoData(ctx, core::forms::ControlloData::nessuno, padre);
    c->setObjectName(nome);
    core::forms::controlla_all_uscita(c, [&ctx, c, controllo = std::move(controllo), dell_anno] {
        if (c->intatta())
            c->imposta_testo(QString::fromStdString(dell_anno ? core::oggi_se_nell_anno_di_lavoro(ctx) : ctx.data_oggi));
        return controllo();
    });
    return c;
}

}  // namespace withholding::forms
