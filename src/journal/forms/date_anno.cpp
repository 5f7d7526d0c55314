#include "journal/forms/date_anno.h"

#include <QEvent>
#include <QFocusEvent>

#include "core/controlli.h"

namespace journal::forms {

namespace {

// What leaving the field does; entering it is the date field's own (see campo_data_anno).
class FiltroDataAnno : public QObject {
public:
    FiltroDataAnno(core::forms::CampoData* campo, std::function<std::string()> vuota, std::function<bool()> uscita)
        : QObject(campo), campo_(campo), vuota_(std::move(vuota)), uscita_(std::move(uscita)) {}

    void proponi() {
        if (campo_->intatta()) campo_->setText(QString::fromStdString(vuota_()));
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            return !core::forms::controllo_all_uscita(campo_, static_cast<QFocusEvent*>(e), [this] {
                proponi();
                return uscita_ ? uscita_() : true;
            });
        }
        return false;
    }

private:
    core::forms::CampoData* campo_;
    std::function<std::string()> vuota_;
    std::function<bool()> uscita_;
};

}  // namespace

core::forms::CampoData* campo_data_anno(core::Contesto& ctx, QWidget* padre, const char* nome,
                                        std::function<std::string()> vuota, std::function<bool()> uscita,
                                        std::function<void()> entrata) {
    auto* c = new core::forms::CampoData(ctx, core::forms::ControlloData::nessuno, padre);
    c->setObjectName(nome);
    // Entered as every date field is (from another field, or first in its window as the window shows), never
    // when the focus comes back from a message or its own refusal: what was typed stays.
    c->al_ingresso([c, &ctx, entrata = std::move(entrata)] {
        if (entrata) entrata();
        // A complete date stays in sight, the one proposed or one typed: left as it is, the field keeps it.
        if (!c->completa()) c->setText(QString::fromStdString(ctx.maschera_data_anno));
    });
    c->installEventFilter(new FiltroDataAnno(c, std::move(vuota), std::move(uscita)));
    return c;
}

void proponi_se_intatta(core::forms::CampoData* campo) {
    for (QObject* o : campo->children())
        if (auto* filtro = dynamic_cast<FiltroDataAnno*>(o)) filtro->proponi();
}

std::string chiave_campo(const core::forms::CampoData* campo) {
    std::string t = campo->testo().toStdString();
    return t.find('_') == std::string::npos ? core::data_a_chiave(t) : std::string{};
}

bool controlla_campo(core::forms::CampoData* campo, core::forms::ControlloData controllo) {
    return campo->verifica(controllo);
}

bool lascia_alla_data(core::forms::CampoData* dalla, core::forms::CampoData* alla,
                      core::forms::CampoData* rifiutata, const std::function<void()>& riempi) {
    if (rifiutata == alla) return false;
    if (rifiutata) {
        core::forms::dopo_uscita(dalla, [dalla] { dalla->setFocus(Qt::OtherFocusReason); });
        return !core::forms::presa_in_corso();
    }
    riempi();
    return true;
}

}  // namespace journal::forms
