#pragma once
// A cell of an item view taken before a press (prendi_campo_in_corso, core/forms/campi.h) and refused by its model.

namespace core::forms {

// Said by a model whose setData refuses what a cell editor commits (after its own beep or message): a press that
// is taking that cell stops there, as for a refused field, with the editor and its text left as they are.
void cella_rifiutata();

}  // namespace core::forms
