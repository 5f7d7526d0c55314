#pragma once
// VISSCA, "Scadenzario", and VARSCA, "Variazione scadenzario": one register listed from a start date; VARSCA also
// changes the amount and due date of the chosen instalment or deletes it. Esc closes either.
#include <QWidget>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "duedates/registro.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace duedates::forms {

// What the two windows share: start date, register options, heading and list.
class ElencoScadenze : public QWidget {
    Q_OBJECT
public:
    QLabel* Label1;
    core::forms::CampoData* Text1;  // start due date
    QRadioButton *Option1, *Option2, *Option3;
    QLabel* Label2;  // column heading
    QListWidget* List1;

    RegistroScadenze registro() const;

protected:
    ElencoScadenze(core::Contesto& ctx, const char* nome, const char* titolo, Impaginazione impaginazione,
                   QWidget* parent);
    // The list of the chosen register from the start date shown.
    void riempi_elenco();
    virtual void svuota_elenco() = 0;

    core::Contesto& ctx_;
    Impaginazione impaginazione_;
};

class VISSCA : public ElencoScadenze {
    Q_OBJECT
public:
    explicit VISSCA(core::Contesto& ctx, QWidget* parent = nullptr);

protected:
    void svuota_elenco() override;
};

class VARSCA : public ElencoScadenze {
    Q_OBJECT
public:
    explicit VARSCA(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoImporto* text2;  // amount of the chosen instalment
    core::forms::CampoData* text3;     // its due date
    QPushButton* command1;             // "&Varia"
    QPushButton* Command2;             // "&Elimina"
    QPushButton* Command3;             // "&Annulla"

protected:
    void svuota_elenco() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void scegli_riga();
    void varia();
    void elimina();
};

}  // namespace duedates::forms
