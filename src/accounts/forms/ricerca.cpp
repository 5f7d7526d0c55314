/*
 * Shows a frameless modal list and passes the chosen line back through the shared context. Both
 * constructors end in prepara, which empties the result before the list appears; scegli or Esc
 * then settles it and closes the dialog. A caller must therefore set the search key before
 * construction and read the result after exec returns.
 */
#include "accounts/forms/ricerca.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "accounts/ricerca.h"
#include "core/forms/scelta.h"

namespace accounts::forms {

namespace {
// Converts millimetres to pixels at 96 per inch, 25.4 mm to the inch: 72 mm gives 272.1, cut to
// 272 pixels.
constexpr double PIXEL_PER_MM = 96 / 25.4;
}  // namespace

ricerca::ricerca(core::Contesto& ctx, int membro, QWidget* parent) : QDialog(parent), ctx_(ctx), membro_(membro) {
    setObjectName(QString("ricerca%1").arg(membro));
    ElencoRicerca e = elenca_ricerca(ctx_, membro_, ctx_.chiave_ricerca);
    prepara(e.righe, e.selezionata, e.larga);
}

// Member 0 marks lines supplied by the caller, which scegli returns unchanged instead of passing
// them through risultato_riga.
ricerca::ricerca(core::Contesto& ctx, const char* nome, const std::vector<std::string>& righe, int selezionata,
                 QWidget* parent)
    : QDialog(parent), ctx_(ctx), membro_(0) {
    setObjectName(nome);
    prepara(righe, selezionata, false);
}

void ricerca::prepara(const std::vector<std::string>& righe, int selezionata, bool larga) {
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ctx_.risultato_ricerca.clear();
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    List1->setFont(f);
    for (const auto& r : righe) List1->addItem(QString::fromStdString(r));
    List1->setCurrentRow(selezionata);
    List1->setFixedSize(static_cast<int>((larga ? 127 : 72) * PIXEL_PER_MM), static_cast<int>(34 * PIXEL_PER_MM));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(List1);
    core::forms::alla_scelta(List1, [this](QListWidgetItem*) { scegli(); });
}

// With no current row, as in an empty list, the result is "" and the dialog is still accepted, so
// the exit code alone does not tell a choice was made.
void ricerca::scegli() {
    QListWidgetItem* riga = List1->currentRow() >= 0 ? List1->currentItem() : nullptr;
    const std::string testo = riga ? riga->text().toStdString() : std::string{};
    ctx_.risultato_ricerca = !riga ? std::string{} : membro_ == 0 ? testo : risultato_riga(membro_, testo);
    accept();
}

void ricerca::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        scegli();
    } else if (e->key() == Qt::Key_Escape) {
        ctx_.risultato_ricerca.clear();
        reject();
    }
}

// The order matters: the constructor reads chiave_ricerca, and the result is complete only once
// exec has returned.
std::string apri_ricerca(core::Contesto& ctx, int membro, const std::string& testo, QWidget* parent) {
    ctx.chiave_ricerca = testo;
    ricerca r(ctx, membro, parent);
    r.exec();
    return ctx.risultato_ricerca;
}

}  // namespace accounts::forms
