#pragma once
// sps, "Stampa parametrica clienti", and spsforn, "Stampa parametrica fornitori": the chosen columns of the
// customers (suppliers) printed as a fixed-width list, previewed, or loaded into the spreadsheet.
#include <QWidget>
#include <array>
#include <memory>

#include "accounts/parti.h"
#include "contacts/liste.h"
#include "core/contesto.h"
#include "core/print/stampa.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace contacts::forms {

class sps : public QWidget {
    Q_OBJECT
public:
    explicit sps(core::Contesto& ctx, QWidget* parent = nullptr) : sps(ctx, accounts::TipoParte::Cliente, parent) {}
    ~sps() override;

    std::array<QCheckBox*, NUMERO_COLONNE> Check2{};  // by box index, as the captions number them
    QCheckBox* Check4;                                // "Solo con saldo finale diverso da zero"
    QCheckBox* Check1;                                // "Anteprima di stampa"
    QCheckBox* Check3;                                // "Carica dati nel foglio elettronico"
    QLabel* Label13;
    QPushButton* command1;
    QPushButton* Command2;

    core::ControlloStampa& controllo() { return vsp_; }
    OpzioniLista opzioni() const;

protected:
    sps(core::Contesto& ctx, accounts::TipoParte tipo, QWidget* parent);

private:
    void ok();
    void stampa();
    void foglio();

    core::Contesto& ctx_;
    accounts::TipoParte tipo_;
    std::unique_ptr<core::Stampante> stampante_;
    core::ControlloStampa vsp_;
};

class spsforn : public sps {
    Q_OBJECT
public:
    explicit spsforn(core::Contesto& ctx, QWidget* parent = nullptr)
        : sps(ctx, accounts::TipoParte::Fornitore, parent) {}
};

}  // namespace contacts::forms
