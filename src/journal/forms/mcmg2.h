#pragma once
// MCMG2, "Revisione movimento generico": the posting numbered ctx.numero_registrazione_revisione shown for
// correction. Opening and closing it change nothing; "&Registra" replaces the posting with the corrected one,
// "&Elimina" deletes it after a question; each in one unit of work, refused when the posting changed meanwhile.
#include "journal/forms/griglia_generica.h"

namespace journal::forms {

class MCMG2 : public GrigliaGenerica {
    Q_OBJECT
public:
    explicit MCMG2(core::Contesto& ctx, QWidget* parent = nullptr);

    QPushButton* command1;  // "&Registra"
    QPushButton* Command2;  // "&Elimina"

    // Whether the posting was found when the form loaded (otherwise it closes itself).
    bool caricata() const { return caricata_; }
    bool registra_movimento();
    bool elimina_movimento();

private:
    MovimentoRegistrato originale_;
    bool caricata_ = false;
};

}  // namespace journal::forms
