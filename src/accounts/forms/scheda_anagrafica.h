#pragma once
// The card of a customer or supplier as the registration and change forms edit it: the tabs "Anagrafica", "Note"
// and, for suppliers, "Dati per rit. d'acconto", with the field rules, the payment-terms list and the notes editor.
// The forms RCLIENTE, regforn, VARCLI and VARFORN each hold one and add their own search field and save.
#include <QTextEdit>
#include <QWidget>

#include "accounts/parti.h"
#include "core/contesto.h"

class QListWidget;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace core::forms {
class CampoData;
class CampoImporto;
}  // namespace core::forms

namespace accounts::forms {

// Rich-text notes that never fetch anything: images and links named in a note are not loaded from files or the
// network.
class NoteRicche : public QTextEdit {
    Q_OBJECT
public:
    explicit NoteRicche(QWidget* parent = nullptr);
    // Shows stored notes; notes that cannot be read show empty.
    void mostra(const std::string& note);
    std::string html() const;

protected:
    QVariant loadResource(int tipo, const QUrl& nome) override;
};

class SchedaAnagrafica : public QWidget {
    Q_OBJECT
public:
    SchedaAnagrafica(core::Contesto& ctx, TipoParte tipo, QWidget* parent = nullptr);

    QTabWidget* TabPro1;
    QLineEdit* Text1;  // "Ragione sociale"
    QLineEdit* text2;
    QLineEdit* text3;
    QLineEdit* text4;  // "CAP"
    QLineEdit* text5;
    QLineEdit* text6;  // "Prov."
    QLineEdit* text7;  // "Partita iva"
    QLineEdit* Text9;  // "Codice fiscale"
    QLineEdit* text13;
    QLineEdit* text14;
    QLineEdit* text20;
    QLineEdit* text30;
    core::forms::CampoImporto* saldoiniz;
    QListWidget* List1;  // payment terms
    NoteRicche* RichTextBox1;
    QPushButton* XPButton201;  // "Allinea a sinistra"
    QPushButton* XPButton202;  // "Centra"
    QPushButton* XPButton203;  // "Font e colore"
    QPushButton* XPButton204;  // "Allinea a destra"
    // Suppliers only (nullptr for customers).
    core::forms::CampoData* text201;
    QLineEdit* text202;
    QLineEdit* text203;
    QPushButton* command1;  // "&Registra"
    QPushButton* Command2;  // "&Annulla"

    SchedaParte leggi() const;
    void mostra(const SchedaParte& s);
    // Every field and the notes empty, no payment terms selected, the first tab shown.
    void svuota();
    // Before a save: a party without payment terms gets no due dates on its invoices. True when terms are chosen
    // or the user saves all the same; otherwise the terms list takes the focus.
    bool conferma_senza_condizioni();
    // The payment-terms list read again from the file; nothing selected.
    void riempi_condizioni();
    // The font dialog, then the colour dialog, for the notes' selection; each dialog's Cancel leaves its part as it was.
    void font_e_colore();

private:
    core::Contesto& ctx_;
    TipoParte tipo_;
};

}  // namespace accounts::forms
