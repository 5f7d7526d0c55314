#pragma once
// ANTEP, "Anteprima di stampa": the modal preview of the document held by the print control. The user pages
// through it, zooms, prints it (on the current printer or on one chosen in the printer dialog), saves it as
// PDF, or closes it. Closing it, however, discards the document. It tells whether the document went out, so that
// a run that stores a state for its print (a definitive register, settlement or journal) stores it only then.
#include <QDialog>
#include <QPrinter>
#include <QString>
#include <functional>
#include <vector>

#include "core/print/stampa.h"

class QAbstractScrollArea;
class QKeyEvent;
class QLabel;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;

namespace core {
struct Contesto;
}

namespace core::forms {

// An arrows-only spin button: up and down, no value of its own.
class FrecceSpin : public QWidget {
    Q_OBJECT
public:
    explicit FrecceSpin(QWidget* parent = nullptr);
    QWidget* freccia_su() const { return su_; }
    QWidget* freccia_giu() const { return giu_; }
signals:
    void su();
    void giu();

private:
    QWidget* su_;
    QWidget* giu_;
};

// The status line after "&Crea PDF", followed by the file's full path.
inline constexpr const char* MSG_PDF_CREATO = "File PDF creato: ";

class ANTEP : public QDialog {
    Q_OBJECT
public:
    ANTEP(Contesto& ctx, ControlloStampa& controllo, QWidget* parent = nullptr);

    // The save dialog of "&Crea PDF": the chosen file, empty when cancelled. Tests replace it.
    std::function<QString()> scegli_file_pdf;

    double zoom() const;  // the preview's zoom read back, in percent
    int conta_pagine() const;
    // Whether the document was printed or written as PDF while the preview showed.
    bool emesso() const { return emesso_; }

    QLabel* Label2;
    FrecceSpin* Spin2;
    QLabel* Label3;
    QLabel* Label4;
    QSpinBox* Spin;
    QLabel* Label1;
    FrecceSpin* Spin3;
    QLabel* Label5;
    QPushButton* command1;
    QPushButton* Command2;
    QPushButton* Commad5;
    QPushButton* command3;
    QPrintPreviewWidget* VSPrinter;

protected:
    void showEvent(QShowEvent* event) override;
    // The page view's keys: PgUp/PgDn and the arrows scroll it, Home and End go to the document's top and
    // bottom, Ctrl+plus and Ctrl+minus zoom. In the page view and wherever the focused control leaves them.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool tasto_pagina(const QKeyEvent* e);
    void imposta_zoom(double zoom);
    void pagina_cambiata();
    void anteprima_cambiata();
    void stampa();
    void stampante();
    void crea_pdf();
    QString dialogo_salva_pdf();

    Contesto& ctx_;
    ControlloStampa& controllo_;
    QPrinter stampante_anteprima_;
    std::vector<PaginaImpaginata> pagine_;
    QAbstractScrollArea* vista_ = nullptr;  // the scrolling page view inside VSPrinter
    bool centrata_ = false;
    bool emesso_ = false;
};

// Shows the preview of the control's document modally; when the preview closes the document is discarded.
// True when the document was printed or written as PDF from the preview.
bool mostra_anteprima(Contesto& ctx, ControlloStampa& controllo, QWidget* parent = nullptr);

}  // namespace core::forms
