#pragma once
// AGENDA: a month calendar and the selected day's page, written to "gg" on every change.
#include <QTextCharFormat>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/contesto.h"
#include "office/agenda.h"
#include "office/forms/casella_limitata.h"

class QCalendarWidget;
class QScrollBar;
class QLineEdit;
class QToolButton;
class QDate;
class QComboBox;
class QSpinBox;

namespace core {
class Stampante;
}

namespace office::forms {

class AGENDA : public QWidget {
    Q_OBJECT
public:
    explicit AGENDA(core::Contesto& ctx, QWidget* parent = nullptr);
    ~AGENDA() override;

    QCalendarWidget* CSCalendar1;
    QScrollBar* HPScroll;
    CasellaLimitata* RichTextBox1;  // at most CARATTERI_PAGINA_AGENDA characters
    QLineEdit* Text1;
    QToolButton *XPButton203, *XPButton201, *XPButton202, *XPButton204, *XPButton206, *XPButton207,
        *XPButton2013, *XPButton2012;

    // The calendar's own heading: month names and year, in Italian whatever the system's language.
    QComboBox* cboMese;
    QSpinBox* spnAnno;

    // Hooks of the font dialog (nothing: cancelled) and of the printer; tests replace them.
    std::function<std::optional<QTextCharFormat>(const QTextCharFormat& attuale)> scegli_carattere;
    core::Stampante* stampante = nullptr;

    void registragg();
    void cerca(bool avanti);
    void font_e_colore();  // "Font e colore"
    void stampa();         // "Stampa"
    long giorno_corrente() const { return giorno_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carica_pagina();
    core::Contesto& ctx_;
    std::unique_ptr<core::Stampante> stampante_qt_;
    Agenda agenda_;
    long giorno_ = 0;
    bool caricando_ = false;
};

long giorno_di(const QDate& d);

}  // namespace office::forms
