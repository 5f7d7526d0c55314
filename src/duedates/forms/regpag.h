#pragma once
// REGPAG and REGPAG2, "Registrazione condizioni pagamento": payment terms listed, shown, registered and deleted.
// The two windows differ only in how their option groups are drawn (REGPAG2 puts each group in a frame); what
// they do is the base class's.
#include <QWidget>
#include <array>
#include <map>

#include "core/contesto.h"
#include "duedates/condizioni.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace duedates::forms {

class ModuloCondizioni : public QWidget {
    Q_OBJECT
public:
    QLabel* Label1;
    QLineEdit* Text1;
    QListWidget* List1;
    QRadioButton *tipord, *tiporb;
    QRadioButton *rate0, *rate1, *rate2, *rate3, *rate4;
    QRadioButton *salto30, *salto60, *salto90, *salto120, *salto150;
    QRadioButton *giornodf, *giorno10, *giorno15, *giorno20, *giornofm;
    QCheckBox *Check1, *Check2, *Check3, *Check4;
    QLabel* Label2;
    QPushButton* command1;  // "&Inserisci"
    QPushButton* Command2;  // "&Elimina"
    QPushButton* Command3;  // "&Annulla"

    // What the controls show, and setting it as clicks would.
    SceltaCondizione scelta() const;
    void mostra_scelta(const SceltaCondizione& s);

protected:
    ModuloCondizioni(core::Contesto& ctx, const char* nome, bool cornici, QWidget* parent);
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void riempi_elenco();
    void mostra_voce();
    void registra();
    void elimina();
    void applica_solo_descrizione(bool solo);
    void applica_rate();
    void togli_e_commerciale();
    void abilita(QRadioButton* o, bool si);

    core::Contesto& ctx_;
    std::array<QRadioButton*, 2> tipi_;
    std::array<QRadioButton*, 5> rate_, salti_, giorni_;
    std::map<QRadioButton*, QLabel*> didascalie_;  // captions shown beside their option
};

class REGPAG : public ModuloCondizioni {
    Q_OBJECT
public:
    explicit REGPAG(core::Contesto& ctx, QWidget* parent = nullptr);
};

class REGPAG2 : public ModuloCondizioni {
    Q_OBJECT
public:
    explicit REGPAG2(core::Contesto& ctx, QWidget* parent = nullptr);
};

}  // namespace duedates::forms
