#pragma once
// A rich-text box that holds at most a given number of characters. What would pass the limit (a key, a paste,
// a drop, an input-method text) is refused whole with a beep, before it reaches the text: what is already
// typed never changes. A change that reaches the text by another way (the shared edit menu inserts through the
// cursor) and passes the limit is taken back to the last text the box accepted.
#include <QTextEdit>

#include "core/contesto.h"

namespace office::forms {

class CasellaLimitata : public QTextEdit {
    Q_OBJECT
public:
    // `massimo` characters of plain text; 0: no limit.
    CasellaLimitata(core::Contesto& ctx, int massimo, QWidget* parent = nullptr);

    int massimo() const { return massimo_; }
    // True when `testo` may replace the selection; otherwise a beep and false.
    bool accoglie(const QString& testo);
    // A page shown by the program (an empty text clears the box): never refused, and the text to go back to.
    void mostra(const QString& html);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* m) override;

private:
    void controlla_modifica();
    core::Contesto& ctx_;
    int massimo_;
    bool mostrando_ = false;
    QString accettato_;  // the last text within the limit, as HTML
    int lunghezza_accettata_ = 0;
};

}  // namespace office::forms
