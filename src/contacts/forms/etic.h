#pragma once
// ETIC, "Etichette": address labels. Tab "Etichette" holds the sheet layout and the source, tab "Nominativi"
// the customers or suppliers to print, tab "Anteprima" one sheet of manual labels.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "contacts/etichette.h"
#include "core/contesto.h"
#include "core/print/stampa.h"

class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace contacts::forms {

// The dialogs of the window, replaceable by tests.
struct DialoghiEtichette {
    std::function<QString(QWidget*)> apri;          // "" when cancelled
    std::function<QString(QWidget*)> salva;         // "" when cancelled; empty: the program's save dialog
    std::function<void(QWidget*, QFont&)> carattere;  // changes the font when confirmed
};

class ETIC : public QWidget {
    Q_OBJECT
public:
    explicit ETIC(core::Contesto& ctx, QWidget* parent = nullptr);
    ~ETIC() override;

    QTabWidget* TabPro1;
    QRadioButton *Option8, *Option9, *Option10, *Option11;  // "A4", "11 pollici", "12 pollici", "Altezza mm:"
    QLineEdit* text25;
    QPushButton* command1;  // "Font"
    QLabel* Label2;
    QLineEdit *Text1, *text2, *text3, *text4, *text5, *text6;
    QComboBox* Combo1;
    QRadioButton *Option1, *Option2, *Option12;  // "Manuale", "Clienti", "Fornitori"
    std::array<QLineEdit*, 5> testo{};
    QRadioButton *Option6, *Option7;  // "Singola", "Circolare"
    QLineEdit* text7;
    QLabel* Label13;
    QPushButton *Command3, *Command2;  // "Apri", "Salva"
    QListWidget* List1;
    QPushButton* Command6;
    QPrintPreviewWidget* VSPrinter1;
    QPushButton *Command4, *Command5;  // "&Stampa", "&Annulla"
    QLabel* Label39;

    // The settings as the fields hold them, and the fields from settings.
    ImpostazioniEtichette impostazioni() const;
    void mostra(const ImpostazioniEtichette& e);

    core::ControlloStampa& controllo() { return vsp_; }
    const core::ControlloStampa& controllo_anteprima() const { return anteprima_; }
    static DialoghiEtichette& dialoghi();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void scegli_foglio(int scelta);
    void modo_manuale();
    void modo_nominativi(accounts::TipoParte tipo);
    void aggiorna_carattere();
    void stampa();
    void salva();
    void apri();
    void seleziona_tutti();
    void mostra_anteprima();

    core::Contesto& ctx_;
    core::StileCarattere carattere_;
    std::unique_ptr<core::Stampante> stampante_;
    core::ControlloStampa vsp_;
    core::ControlloStampa anteprima_;
    std::unique_ptr<QPrinter> stampante_anteprima_;
};

}  // namespace contacts::forms
