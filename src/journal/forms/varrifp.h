#pragma once
// VARRIFP, "Variazione riferimento partita": a party's journal lines by item reference; the selected lines are
// regrouped under one reference or lose theirs.
#include <QWidget>

#include "core/contesto.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace journal::forms {

class VARRIFP : public QWidget {
    Q_OBJECT
public:
    explicit VARRIFP(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* Text1;
    QListWidget* List1;
    QPushButton* command1;  // "&Raggruppa"
    QPushButton* Command2;  // "&Annulla"
    QPushButton* Command3;  // "&Elimina"

    // Lists the party named in Text1; false when the name is not a customer, supplier or agent.
    bool elenca();
    void raggruppa();
    void elimina();

private:
    std::vector<std::string> chiavi_selezionate() const;
    core::Contesto& ctx_;
};

}  // namespace journal::forms
