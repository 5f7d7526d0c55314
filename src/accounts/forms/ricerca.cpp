#include "accounts/forms/ricerca.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "accounts/ricerca.h"

namespace accounts::forms {

namespace {
constexpr double PIXEL_PER_MM = 96 / 25.4;
}  // namespace

ricerca::ricerca(core::Contesto& ctx, int membro, QWidget* parent) : QDialog(parent), ctx_(ctx), membro_(membro) {
    setObjectName(QString("ricerca%1").arg(membro));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ctx_.risultato_ricerca.clear();
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    List1->setFont(f);
    ElencoRicerca e = elenca_ricerca(ctx_, membro_, ctx_.chiave_ricerca);
    for (const auto& r : e.righe) List1->addItem(QString::fromStdString(r));
    List1->setCurrentRow(e.selezionata);
    List1->setFixedSize(static_cast<int>((e.larga ? 127 : 72) * PIXEL_PER_MM), static_cast<int>(34 * PIXEL_PER_MM));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(List1);
    connect(List1, &QListWidget::itemDoubleClicked, this, &ricerca::scegli);
}

void ricerca::scegli() {
    QListWidgetItem* riga = List1->currentRow() >= 0 ? List1->currentItem() : nullptr;
    ctx_.risultato_ricerca = riga ? risultato_riga(membro_, riga->text().toStdString()) : std::string{};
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

std::string apri_ricerca(core::Contesto& ctx, int membro, const std::string& testo, QWidget* parent) {
    ctx.chiave_ricerca = testo;
    ricerca r(ctx, membro, parent);
    r.exec();
    return ctx.risultato_ricerca;
}

}  // namespace accounts::forms
