#pragma once
// ELENCO, "Comunicazione Operazioni IVA Spesometro": the taxpayer data, the VAT codes left out of the loads, the
// six transaction lists with their operations, the generation of the yearly file and the working files.
#include <QWidget>
#include <array>
#include <memory>

#include "communication/elenchi.h"
#include "communication/file_spesometro.h"
#include "communication/forms/modello_elenco.h"
#include "communication/lavoro.h"
#include "core/contesto.h"
#include "core/print/foglio_export.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace core::forms {
class CampoConto;
class CampoData;
class CampoImporto;
}  // namespace core::forms

namespace communication::forms {

class ELENCO : public QWidget {
    Q_OBJECT
public:
    explicit ELENCO(core::Contesto& ctx, QWidget* parent = nullptr);

    // Tabs, in order.
    enum Scheda {
        SchedaContribuente,
        SchedaParametri,
        SchedaVendite,
        SchedaAcquisti,
        SchedaSenzaPartitaIva,
        SchedaNonResidenti,
        SchedaNoteResidenti,
        SchedaNoteNonResidenti,
        SchedaGenerazione,
        SchedaGuida,
    };

    // What the form holds, for the engine.
    Contribuente contribuente() const;
    const Elenchi& elenchi() const { return elenchi_; }
    ModelloElenco* modello(TipoElenco t) const { return modelli_[static_cast<std::size_t>(t)]; }
    VistaElenco* vista(TipoElenco t) const { return viste_[static_cast<std::size_t>(t)]; }
    // The codes chosen in Combo1A(1)-(12), empty where nothing is chosen.
    std::array<std::string, 12> codici_esclusi() const;

    QTabWidget* TabPro1 = nullptr;
    QPushButton* command51 = nullptr;  // "Apri"
    QPushButton* command52 = nullptr;  // "Salva"
    QPushButton* command1 = nullptr;   // "Chiudi"

    // "Dati contribuente"
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* text2 = nullptr;
    QLineEdit* text3 = nullptr;
    QLineEdit* text4 = nullptr;
    QLineEdit* text5 = nullptr;
    QLineEdit* text500 = nullptr;
    QLineEdit* text501 = nullptr;
    core::forms::CampoData* text502 = nullptr;
    QLineEdit* text503 = nullptr;
    QLineEdit* text504 = nullptr;
    QComboBox* Combo500 = nullptr;
    QLineEdit* text7 = nullptr;
    QLineEdit* text8 = nullptr;
    QComboBox* combo2 = nullptr;
    core::forms::CampoData* Text9 = nullptr;
    QLineEdit* text10 = nullptr;

    // "Parametri Iva": Combo1A[0] is Combo1A(1).
    std::array<QComboBox*, 12> Combo1A{};

    // Resident lists and their buttons.
    VistaElenco* XPLV1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* command3 = nullptr;
    QPushButton* command4 = nullptr;
    QPushButton* XPButton201 = nullptr;
    QPushButton* Command110 = nullptr;
    QPushButton* Command111 = nullptr;

    VistaElenco* FXPLV1 = nullptr;
    QCheckBox* check2 = nullptr;
    QPushButton* command10 = nullptr;
    QPushButton* command11 = nullptr;
    QPushButton* command12 = nullptr;
    QPushButton* command13 = nullptr;
    QPushButton* XPButton202 = nullptr;
    QPushButton* XPButton203 = nullptr;

    VistaElenco* XPLV2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QPushButton* XPButton204 = nullptr;
    QPushButton* XPButton205 = nullptr;
    QPushButton* XPButton206 = nullptr;
    QPushButton* XPButton207 = nullptr;
    QPushButton* XPButton209 = nullptr;
    QPushButton* XPButton2010 = nullptr;

    // Non-resident and note lists, with their entry blocks.
    QLineEdit *Text601 = nullptr, *Text602 = nullptr, *Text603 = nullptr, *Text604 = nullptr, *Text605 = nullptr,
              *Text606 = nullptr, *Text608 = nullptr, *Text609 = nullptr, *Text610 = nullptr, *Text612 = nullptr;
    core::forms::CampoData *Text607 = nullptr, *Text611 = nullptr;
    core::forms::CampoImporto *Text613 = nullptr, *Text614 = nullptr;

    core::forms::CampoConto* Text700 = nullptr;
    QLineEdit *Text701 = nullptr, *Text702 = nullptr, *Text704 = nullptr, *Text708 = nullptr;
    core::forms::CampoData *Text703 = nullptr, *Text707 = nullptr;
    core::forms::CampoImporto *Text705 = nullptr, *Text706 = nullptr;

    QLineEdit *Text801 = nullptr, *Text802 = nullptr, *Text803 = nullptr, *Text804 = nullptr, *Text805 = nullptr,
              *Text806 = nullptr, *Text808 = nullptr, *Text809 = nullptr, *Text810 = nullptr, *Text812 = nullptr,
              *Text816 = nullptr;
    core::forms::CampoData *Text807 = nullptr, *Text811 = nullptr, *Text815 = nullptr;
    core::forms::CampoImporto *Text813 = nullptr, *Text814 = nullptr;

    VistaElenco* XPLV6 = nullptr;
    QComboBox* Combo600 = nullptr;
    QComboBox* Combo601 = nullptr;
    QPushButton* Command60 = nullptr;
    QPushButton* XPButton2011 = nullptr;
    QPushButton* XPButton2012 = nullptr;

    VistaElenco* XPLV7 = nullptr;
    QComboBox* Combo700 = nullptr;
    QPushButton* XPButton2013 = nullptr;
    QPushButton* XPButton2014 = nullptr;
    QPushButton* XPButton2015 = nullptr;

    VistaElenco* XPLV8 = nullptr;
    QComboBox* Combo800 = nullptr;
    QPushButton* XPButton2016 = nullptr;
    QPushButton* XPButton2017 = nullptr;
    QPushButton* XPButton2018 = nullptr;

    // "Generazione file"
    QPushButton* Command50 = nullptr;
    QLabel* Label5 = nullptr;

    // "Guida"
    QPlainTextEdit* Text1ww = nullptr;

    // Leaving Text1: the destination of the file, hidden while there is no code.
    void aggiorna_destinazione();
    // A click on Option1 (false) or Option2 (true).
    void stato_persona(bool fisica);

    // What "Salva" keeps of the form, and "Apri" puts back.
    Generale generale() const;
    void applica(const Generale& g);

    // Leaving Text700: a name of the chart fills the VAT number and the fiscal code, whatever its kind.
    void cerca_nota_residente();

private:
    QWidget* crea_contribuente();
    QWidget* crea_parametri();
    QWidget* crea_scheda_elenco(TipoElenco t, QWidget* sopra, QWidget* sotto);
    void genera();
    void carica(TipoElenco t, QPushButton* pulsante, QCheckBox* tutte);
    void salva();
    void apri();
    QWidget* crea_non_residenti();
    QWidget* crea_note_residenti();
    QWidget* crea_note_non_residenti();
    void inserisci_non_residente();
    void inserisci_nota_residente();
    void inserisci_nota_non_residente();
    void inserimento_manuale(TipoElenco t);
    void elimina_riga(TipoElenco t);
    void cambia_modalita(TipoElenco t, int modo);
    void copia(TipoElenco t);

    core::Contesto& ctx_;
    Elenchi elenchi_;
    std::array<ModelloElenco*, NUMERO_ELENCHI> modelli_{};
    std::array<VistaElenco*, NUMERO_ELENCHI> viste_{};
    std::unique_ptr<core::Avviatore> avviatore_;
};

}  // namespace communication::forms
