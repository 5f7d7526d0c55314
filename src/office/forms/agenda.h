#pragma once
// AGENDA: a month calendar and the selected day's page, written to "gg" on every change.
#include <QWidget>
#include <memory>

#include "core/contesto.h"
#include "office/agenda.h"

class QCalendarWidget;
class QScrollBar;
class QTextEdit;
class QLineEdit;
class QToolButton;
class QDate;

namespace office::forms {

class AGENDA : public QWidget {
    Q_OBJECT
public:
    explicit AGENDA(core::Contesto& ctx, QWidget* parent = nullptr);
    ~AGENDA() override;

    QCalendarWidget* CSCalendar1;
    QScrollBar* HPScroll;
    QTextEdit* RichTextBox1;
    QLineEdit* Text1;
    QToolButton *XPButton203, *XPButton201, *XPButton202, *XPButton204, *XPButton206, *XPButton207,
        *XPButton2013, *XPButton2012;

    void registragg();
    void cerca(bool avanti);
    long giorno_corrente() const { return giorno_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carica_pagina();
    core::Contesto& ctx_;
    Agenda agenda_;
    long giorno_ = 0;
    bool caricando_ = false;
};

long giorno_di(const QDate& d);

}  // namespace office::forms
