#pragma once
// STARA, "Riepilogo ritenute d'acconto": the year's totals per payee written into the spreadsheet window and,
// with the parameter `usa_excel` at 1, sent on to the spreadsheet program.
#include <QWidget>

#include "core/contesto.h"
#include "core/print/foglio_export.h"

class QPushButton;

namespace withholding::forms {

class STARA : public QWidget {
    Q_OBJECT
public:
    explicit STARA(core::Contesto& ctx, QWidget* parent = nullptr);

    QPushButton* command1;  // "OK"
    QPushButton* Command2;  // "&Annulla"

    // `genera_riepilogo_ritenute`
    void genera_riepilogo_ritenute();
    void imposta_avviatore(core::Avviatore* a) { avviatore_ = a; }

private:
    core::Contesto& ctx_;
    core::AvviatoreSistema processo_;
    core::Avviatore* avviatore_ = &processo_;
};

}  // namespace withholding::forms
