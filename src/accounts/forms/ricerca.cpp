#include "accounts/forms/ricerca.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "accounts/ricerca.h"
#include "core/forms/campi.h"
#include "core/forms/principale.h"

namespace accounts::forms {

namespace {

constexpr int TASTO_RICERCA = Qt::Key_F5;
constexpr int TASTO_CONTI_FREQUENTI = Qt::Key_F9;
constexpr double PIXEL_PER_MM = 96 / 25.4;

class FiltroRicerca : public QObject {
public:
    FiltroRicerca(core::Contesto& ctx, QLineEdit* campo, int membro, std::function<void()> dopo)
        : QObject(campo), ctx_(ctx), campo_(campo), membro_(membro), dopo_(std::move(dopo)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        int tasto = static_cast<QKeyEvent*>(e)->key();
        if (tasto == TASTO_RICERCA) {
            std::string testo = campo_->text().toStdString();
            campo_->clear();
            campo_->setText(QString::fromStdString(apri_ricerca(ctx_, membro_, testo, campo_->window())));
        } else if (tasto == TASTO_CONTI_FREQUENTI) {
            ctx_.risultato_ricerca.clear();
            auto* p = core::forms::principale();
            if (!p || !p->mostra_form("RICERCAF", true)) return true;  // not available: nothing changes
            campo_->setText(QString::fromStdString(ctx_.risultato_ricerca));
        } else {
            return false;
        }
        if (dopo_) dopo_();
        return true;
    }

private:
    core::Contesto& ctx_;
    QLineEdit* campo_;
    int membro_;
    std::function<void()> dopo_;
};

class FiltroCompletamento : public QObject {
public:
    FiltroCompletamento(core::Contesto& ctx, QLineEdit* campo, FunzioneCompletamento f)
        : QObject(campo), ctx_(ctx), campo_(campo), completa_(std::move(f)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || ctx_.rec_param_lettura.completamento_automatico != 1) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        QString t = k->text();
        if (t.isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        char32_t tasto = k->key() == Qt::Key_Backspace                          ? TASTO_BACKSPACE
                         : k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ? TASTO_INVIO
                         : k->key() == Qt::Key_Tab                              ? TASTO_TAB
                                                                                : t.toUcs4().value(0);
        int cursore = campo_->hasSelectedText() ? campo_->selectionStart() : campo_->cursorPosition();
        cursore = static_cast<int>(campo_->text().left(cursore).toUcs4().size());
        Completamento c = completa_(campo_->text().toStdString(), cursore, tasto);
        if (!c.consumato) return false;
        QString nuovo = QString::fromStdString(c.testo);
        if (nuovo.size() > campo_->maxLength()) return true;  // the field's limit holds: the key is refused
        campo_->setText(nuovo);
        // Positions count characters; a QString counts UTF-16 units.
        auto unita = [&nuovo](int caratteri) {
            int i = 0;
            for (int n = 0; i < nuovo.size() && n < caratteri; ++n) i += nuovo.at(i).isHighSurrogate() ? 2 : 1;
            return i;
        };
        int inizio = unita(c.cursore);
        int fine = unita(c.cursore + c.selezione);
        if (c.selezione > 0) {
            campo_->setSelection(inizio, fine - inizio);
        } else {
            campo_->setCursorPosition(inizio);
        }
        return true;
    }

private:
    core::Contesto& ctx_;
    QLineEdit* campo_;
    FunzioneCompletamento completa_;
};

class DelegatoCompletamento : public QStyledItemDelegate {
public:
    DelegatoCompletamento(core::Contesto& ctx, FonteConti fonte, QObject* parent)
        : QStyledItemDelegate(parent), ctx_(ctx), fonte_(std::move(fonte)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto* campo = qobject_cast<QLineEdit*>(w)) attacca_completamento(ctx_, campo, fonte_);
        return w;
    }

private:
    core::Contesto& ctx_;
    FonteConti fonte_;
};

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

void collega_ricerca(core::Contesto& ctx, QLineEdit* campo, int membro, std::function<void()> dopo) {
    campo->installEventFilter(new FiltroRicerca(ctx, campo, membro, std::move(dopo)));
    core::forms::aiuto_ricerca_su(campo);
}

void attacca_completamento(core::Contesto& ctx, QLineEdit* campo, FunzioneCompletamento completa) {
    campo->installEventFilter(new FiltroCompletamento(ctx, campo, std::move(completa)));
}

void attacca_completamento(core::Contesto& ctx, QLineEdit* campo, const FonteConti& fonte) {
    attacca_completamento(ctx, campo, [&ctx, fonte](const std::string& t, int c, char32_t k) {
        return completa_nome_conto(ctx, t, c, k, fonte);
    });
}

QStyledItemDelegate* delegato_completamento(core::Contesto& ctx, const FonteConti& fonte, QObject* parent) {
    return new DelegatoCompletamento(ctx, fonte, parent);
}

}  // namespace accounts::forms
