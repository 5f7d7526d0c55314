#pragma once
// The search pop-up (`ricerca1`..`ricerca8`): lists the entries of one member around ctx.chiave_ricerca and hands
// the chosen one back in ctx.risultato_ricerca ("" after Esc). The account fields of core/forms open it on F5
// (accounts/forms/campi.h); the member numbers and what each returns are in accounts/ricerca.h.
#include <QDialog>
#include <string>
#include <vector>

#include "core/contesto.h"

class QListWidget;

namespace accounts::forms {

class ricerca : public QDialog {
    Q_OBJECT
public:
    // Lists the entries of `membro` for ctx.chiave_ricerca; ctx.risultato_ricerca starts empty.
    ricerca(core::Contesto& ctx, int membro, QWidget* parent = nullptr);
    // Lines from another area's listing, named `nome`: the chosen line comes back as it is shown.
    ricerca(core::Contesto& ctx, const char* nome, const std::vector<std::string>& righe, int selezionata,
            QWidget* parent = nullptr);

    QListWidget* List1;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void scegli();
    void prepara(const std::vector<std::string>& righe, int selezionata, bool larga);

    core::Contesto& ctx_;
    int membro_;
};

// The hand-over: shows member `membro` for `testo` and returns what the user chose ("" after Esc).
std::string apri_ricerca(core::Contesto& ctx, int membro, const std::string& testo, QWidget* parent = nullptr);

}  // namespace accounts::forms
