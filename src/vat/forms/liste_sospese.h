#pragma once
// What the deferred-VAT windows share: fixed-pitch lists of items whose data is the item's key, the keys chosen
// in list order, labels, and the way a refused save is shown.
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/contesto.h"

namespace core::forms {
class CampoData;
}

namespace vat::forms {

// A list in "Courier New"; `multipla`: a click selects or deselects a line.
QListWidget* lista_fissa(QWidget* padre, const char* nome, bool multipla = true);
// A line whose data is its last eight characters, the key it is read again by.
void aggiungi_riga(QListWidget* lista, const std::string& riga);
// The keys of the selected lines, from top to bottom.
std::vector<std::string> chiavi_scelte(const QListWidget* lista);
QLabel* etichetta_fissa(QWidget* padre, const QString& testo, const char* nome, bool fissa = false);
// The from-date of the item lists: left untouched or empty it becomes 1 January of the working year; a wrong date
// is emptied and keeps the focus; a valid one runs `elenca`. Each option chosen runs `elenca` too.
void imposta_dalla_data(core::Contesto& ctx, core::forms::CampoData* campo, std::initializer_list<QRadioButton*> opzioni,
                        std::function<void()> elenca);
// The check of an account field when it is left: empty, or the name of a chart entry of kind `tipo`; anything
// else beeps and says why ("Il cliente indicato non è registrato"). The code found goes to `codice` (emptied when
// the field is empty).
bool conto_del_tipo(core::Contesto& ctx, const QString& nome, const char* tipo, std::string* codice = nullptr);
// A beep, then the message (style 48) unless the check showed its own or has none.
void mostra_rifiuto(core::Contesto& ctx, const std::string& messaggio, const std::string& titolo, bool mostrato);

}  // namespace vat::forms
