#pragma once
// What the settlement windows share: named fields, the light grey of a disabled field, and the
// pro-rata box with its percentage (ticked: the field enabled; unticked: greyed and set to 0).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <array>
#include <functional>

#include "core/contesto.h"
#include "core/forms/attesa.h"
#include "vat/liquidazione.h"

namespace core::forms {
class CampoImporto;
}

namespace vat::forms {

// A text field of at most `lunghezza` characters; `ammessi`, when given, is the pattern its whole text must match.
QLineEdit* campo_liquidazione(QWidget* padre, const char* nome, const QString& ammessi, int lunghezza);
void abilita_grigio(QWidget* campo, bool on);
// "Pro-rata:  %" and its whole percentage up to 100, wired on `toggled`.
struct ProRata {
    QCheckBox* Check7;
    QLineEdit* text900;
    void crea(QWidget* padre);
    int percentuale() const;
};

// The receipts apportionment: its box, the amount and the five codes left out, shown only while it is ticked.
// It and the pro-rata exclude each other: ticking one unticks and disables the other.
struct Ventilazione {
    QCheckBox* casella;
    QLabel* etichetta_importo;
    QLabel* etichetta_codici;
    core::forms::CampoImporto* importo;
    std::array<QLineEdit*, 5> codici;
    struct Nomi {
        const char* casella;
        const char* testo;
        const char* etichetta_importo;
        const char* etichetta_codici;
        std::array<const char*, 5> codici;
    };
    void crea(QWidget* padre, core::Contesto& ctx, const Nomi& nomi, ProRata& pro_rata);
    std::array<std::string, 5> esclusi() const;
};

// Runs a settlement under the caller's hourglass (its conclusion ends it); an exception, after which the run
// has dropped its document, is told. Whether the document was ended.
bool esegui_liquidazione(core::Contesto& ctx, core::forms::CursoreAttesa& attesa,
                         const std::function<RisultatoLiquidazione()>& esegui);

}  // namespace vat::forms
