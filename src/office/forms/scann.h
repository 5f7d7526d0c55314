#pragma once
// SCANN, "Acquisizione immagine": scans the pages of a purchase or sales document and stores each page as an
// image file named after the document; SCANN1, "Immagine": finds those pages again and shows them.
#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/contesto.h"
#include "office/scanner.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QPagedPaintDevice;

namespace office::forms {

// The scanner SCANN uses; tests put a fake in its place.
std::function<std::unique_ptr<Scanner>()>& fabbrica_scanner();

// Reads an image file with a memory limit; a null image when it is not an image or too large.
QImage leggi_immagine(const QString& file);

class SCANN : public QDialog {
    Q_OBJECT
public:
    explicit SCANN(core::Contesto& ctx, QWidget* parent = nullptr);
    ~SCANN() override;
    QComboBox *Combo1, *combo2;
    QLineEdit *text50, *Text1, *text2, *text3;
    QLabel *Label4, *Label8, *Lead1;
    QRadioButton *Option1, *Option2;
    QSpinBox* CSSpin1;
    QPushButton *Command13, *Command12, *command11, *Command9, *Command1;

    void acquisisci();
    void registra();
    const QImage& immagine() const { return immagine_; }
    int pagina() const { return pagina_; }

protected:
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostra();
    core::Contesto& ctx_;
    std::unique_ptr<Scanner> scanner_;
    std::vector<SorgenteScanner> sorgenti_;
    QImage immagine_;
    int pagina_ = 1;
};

}  // namespace office::forms

namespace core {
class Stampante;
}

namespace office::forms {

class SCANN1 : public QWidget {
    Q_OBJECT
public:
    explicit SCANN1(core::Contesto& ctx, QWidget* parent = nullptr);
    ~SCANN1() override;
    QLineEdit *Text1, *text2, *text3;
    QRadioButton *Option1, *Option2;
    QSpinBox *Spin2, *CSSpin1;
    QLabel *Label1, *Label8, *Lead1;
    QPushButton *Command2, *Command3, *Command4, *command11, *Command9, *Command1;

    void ok();
    void cerca_documento();
    // "Ap&ri" on a chosen file (empty: cancelled).
    void apri_file(const QString& file);
    void stampa();
    const QImage& immagine() const { return immagine_; }

    // Test hooks: the open-file dialog and the printer.
    std::function<QString()> scegli_file;
    core::Stampante* stampante = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::string radice() const;
    bool carica(const QString& file);
    void mostra();
    core::Contesto& ctx_;
    std::unique_ptr<core::Stampante> stampante_qt_;
    QImage immagine_;   // as shown, turned when rotated
    QString caricato_;  // the file last loaded: what the print draws
    bool armata_ = false;
};

}  // namespace office::forms
