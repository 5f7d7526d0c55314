#include "journal/forms/date_anno.h"

#include <QEvent>
#include <QFocusEvent>

#include "core/controlli.h"

namespace journal::forms {

namespace {

class FiltroDataAnno : public QObject {
public:
    FiltroDataAnno(core::forms::CampoData* campo, core::Contesto& ctx, std::function<std::string()> vuota,
                   std::function<bool()> uscita, std::function<void()> entrata)
        : QObject(campo), campo_(campo), ctx_(ctx), vuota_(std::move(vuota)), uscita_(std::move(uscita)),
          entrata_(std::move(entrata)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            auto r = static_cast<QFocusEvent*>(e)->reason();
            // Back from a message box, a menu or another window: what the user typed stays.
            if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return false;
            if (entrata_) entrata_();
            // The date the form proposes stays in sight: left as it is, the field takes it all the same.
            if (!campo_->completa() || campo_->testo().toStdString() != vuota_())
                campo_->setText(QString::fromStdString(ctx_.maschera_data_anno));
            campo_->setCursorPosition(0);
            return false;
        }
        if (e->type() == QEvent::FocusOut) {
            return !core::forms::controllo_all_uscita(campo_, static_cast<QFocusEvent*>(e), [this] {
                if (campo_->intatta()) campo_->setText(QString::fromStdString(vuota_()));
                return uscita_ ? uscita_() : true;
            });
        }
        return false;
    }

private:
    core::forms::CampoData* campo_;
    core::Contesto& ctx_;
    std::function<std::string()> vuota_;
    std::function<bool()> uscita_;
    std::function<void()> entrata_;
};

}  // namespace

core::forms::CampoData* campo_data_anno(core::Contesto& ctx, QWidget* padre, const char* nome,
                                        std::function<std::string()> vuota, std::function<bool()> uscita,
                                        std::function<void()> entrata) {
    auto* c = new core::forms::CampoData(ctx, core::forms::ControlloData::nessuno, padre);
    c->setObjectName(nome);
    c->installEventFilter(new FiltroDataAnno(c, ctx, std::move(vuota), std::move(uscita), std::move(entrata)));
    return c;
}

std::string chiave_campo(const core::forms::CampoData* campo) {
    std::string t = campo->testo().toStdString();
    return t.find('_') == std::string::npos ? core::data_a_chiave(t) : std::string{};
}

bool controlla_campo(core::forms::CampoData* campo, bool (*controllo)(core::Contesto&, std::string&),
                     core::Contesto& ctx) {
    std::string t = campo->testo().toStdString();
    return controllo(ctx, t);
}

}  // namespace journal::forms
