#pragma once
// The product-information windows: INFO1 (another product of the maker), SUGGER6 (what changed in this
// version) and INFO5 (the next version). SUGGER6 and INFO5 stop showing once their box is ticked.
#include <QWidget>

#include "core/contesto.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTextEdit;

namespace shell::forms {

class Immagine;

class INFO1 : public QWidget {
    Q_OBJECT
public:
    explicit INFO1(core::Contesto& ctx, QWidget* parent = nullptr);

    QScrollArea* VSViewPort1;
    QTextEdit* RichTextBox1;
    QLabel* Picture1;
    QLabel* Picture2;
    QLabel* Picture3;
    QLabel* Picture4;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;

protected:
    void showEvent(QShowEvent* e) override;
};

class SUGGER6 : public QWidget {
    Q_OBJECT
public:
    explicit SUGGER6(core::Contesto& ctx, QWidget* parent = nullptr);

    QPlainTextEdit* Text1;
    QCheckBox* Check1;
    QPushButton* command1;

    // "OK", Enter or Esc.
    void conferma();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    core::Contesto& ctx_;
};

class INFO5 : public QWidget {
    Q_OBJECT
public:
    explicit INFO5(core::Contesto& ctx, QWidget* parent = nullptr);

    Immagine* Image1;
    QCheckBox* Check1;
    QPushButton* command1;

    void conferma();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    core::Contesto& ctx_;
};

}  // namespace shell::forms
