/*
 * Ties an asset description field to the search pop-up and to the checks made when the field is
 * left. F5 makes a round trip through the context: the typed text goes out in ctx.chiave_ricerca,
 * and the pop-up's choice comes back through ctx.risultato_ricerca into the field. Both checks are
 * lambdas given to controlla_all_uscita, and false from them means the field is refused.
 */
#include "assets/forms/ricercab.h"

#include <QEvent>
#include <QKeyEvent>

#include "accounts/forms/ricerca.h"
#include "assets/beni.h"
#include "assets/registrazione.h"
#include "assets/ricerca.h"
#include "core/forms/campi.h"

namespace assets::forms {

namespace {

// The field is the filter's parent, so Qt deletes the filter with it; ctx must outlive both.
class FiltroF5 : public QObject {
public:
    FiltroF5(core::Contesto& ctx, QLineEdit* campo, std::function<void()> dopo)
        : QObject(campo), ctx_(ctx), campo_(campo), dopo_(std::move(dopo)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != campo_ || e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F5)
            return false;
        // Must come before clear(): this text is the key the pop-up searches by.
        ctx_.chiave_ricerca = campo_->text().toStdString();
        campo_->clear();
        campo_->setText(QString::fromStdString(apri_ricercab(ctx_, campo_->window())));
        if (dopo_) dopo_();
        // Swallows the key, so neither the field nor the form handles F5 a second time.
        return true;
    }

private:
    core::Contesto& ctx_;
    QLineEdit* campo_;
    std::function<void()> dopo_;
};

}  // namespace

std::string apri_ricercab(core::Contesto& ctx, QWidget* parent) {
    ElencoBeni e = elenca_beni(ctx, ctx.chiave_ricerca);
    // A list widget shows "&" as it is: no doubling, nothing to undo on the way back.
    accounts::forms::ricerca r(ctx, "ricercab", e.righe, e.selezionata, parent);
    r.exec();
    return ctx.risultato_ricerca;
}

void ricerca_beni_su(core::Contesto& ctx, QLineEdit* campo, std::function<void()> dopo) {
    campo->installEventFilter(new FiltroF5(ctx, campo, std::move(dopo)));
    core::forms::aiuto_ricerca_su(campo);
}

void controlla_bene_su(core::Contesto& ctx, QLineEdit* campo) {
    core::forms::controlla_all_uscita(campo, [&ctx, campo] {
        core::forms::pulisci_barra_stato();
        if (campo->text().isEmpty() || bene_presente(ctx, campo->text().toStdString())) return true;
        ctx.beep();
        return false;
    });
}

void carica_bene_su(core::Contesto& ctx, QLineEdit* campo,
                    std::function<void(const core::RecBeneAmmortizzabile&, const std::string&)> carica) {
    core::forms::controlla_all_uscita(campo, [&ctx, campo, carica = std::move(carica)] {
        core::forms::pulisci_barra_stato();
        if (campo->text().isEmpty()) return true;
        core::RecBeneAmmortizzabile rec;
        std::string chiave;
        switch (carica_bene_attivo(ctx, campo->text().toStdString(), rec, chiave)) {
            case EsitoCaricamento::NonTrovato:
                return false;
            case EsitoCaricamento::Dismesso:
                // A disposed asset lets the focus move on, but `carica` is not called and the form
                // keeps what it showed.
                return true;
            case EsitoCaricamento::Caricato:
                break;
        }
        carica(rec, chiave);
        return true;
    });
}

}  // namespace assets::forms
