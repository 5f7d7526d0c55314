#pragma once
// The search pop-up (`ricerca1`..`ricerca8`) and the two helpers every account, customer and supplier field uses.
//
//   accounts::forms::collega_ricerca(ctx, campo, 2);                        // F5 opens the customers' list
//   accounts::forms::collega_ricerca(ctx, campo, 1, [this] { mostra(); });  // ... and looks the choice up
//   accounts::forms::attacca_completamento(ctx, campo, accounts::fonte_tipo(accounts::TIPO_CLIENTE));
//
// F5 hands the field's text to the pop-up, empties the field, shows the list modally and writes the chosen line's
// result back into the field: Esc (or closing the list) leaves the field empty. `dopo` runs afterwards, for
// callers that look the chosen entry up at once. The field also shows "F5 ricerca facilitata" while it has the
// focus. The member numbers and what each returns are in accounts/ricerca.h.
#include <QDialog>
#include <functional>
#include <string>

#include "accounts/completamento.h"
#include "core/contesto.h"

class QLineEdit;
class QListWidget;
class QStyledItemDelegate;

namespace accounts::forms {

class ricerca : public QDialog {
    Q_OBJECT
public:
    // Lists the entries of `membro` for ctx.chiave_ricerca; ctx.risultato_ricerca starts empty.
    ricerca(core::Contesto& ctx, int membro, QWidget* parent = nullptr);

    QListWidget* List1;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void scegli();

    core::Contesto& ctx_;
    int membro_;
};

// The hand-over: shows member `membro` for `testo` and returns what the user chose ("" after Esc).
std::string apri_ricerca(core::Contesto& ctx, int membro, const std::string& testo, QWidget* parent = nullptr);

// F5 on `campo` opens member `membro`; F9 opens the most-used accounts (RICERCAF) through the form registry.
void collega_ricerca(core::Contesto& ctx, QLineEdit* campo, int membro, std::function<void()> dopo = {});

// Completion while typing into `campo`, from the chart (`completa_nome_conto`) or from any source given as a
// function; it acts only while the parameter `completamento_automatico` is 1.
using FunzioneCompletamento = std::function<Completamento(const std::string& testo, int cursore, char32_t tasto)>;
void attacca_completamento(core::Contesto& ctx, QLineEdit* campo, FunzioneCompletamento completa);
void attacca_completamento(core::Contesto& ctx, QLineEdit* campo, const FonteConti& fonte);
// For grid cells: a delegate whose editors complete from `fonte`.
QStyledItemDelegate* delegato_completamento(core::Contesto& ctx, const FonteConti& fonte, QObject* parent);

}  // namespace accounts::forms
