#pragma once
// mccv2, "Revisione nota credito cliente": the credit note numbered ctx.numero_registrazione_revisione shown for
// correction. Opening and closing it change nothing; "&Registra" replaces the note with the corrected one,
// "&Elimina" removes it after a question; each in one unit of work, refused when the note changed meanwhile.
#include "postings/forms/mccv_comune.h"

namespace postings::forms {

class mccv2 : public ModuloNotaCredito {
    Q_OBJECT
public:
    explicit mccv2(core::Contesto& ctx, QWidget* parent = nullptr);

    QCheckBox* Check2;      // "Registra anche nello scadenzario"
    QPushButton* command1;  // "&Registra"
    QPushButton* command4;  // "&Elimina"

    bool registra_movimento();
    bool elimina_movimento();

protected:
    bool numero_occupato(const std::string& sezione, const std::string& numero) override;

private:
    NotaRegistrata originale_;
};

}  // namespace postings::forms
