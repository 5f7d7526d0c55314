#pragma once
// The customer and supplier forms: registration (RCLIENTE, regforn), change (VARCLI, VARFORN), card (VISCLI,
// visforn). Each pair is one window class told apart by the kind of party; the registration and change windows
// hold the shared card (SchedaAnagrafica).
#include <QWidget>
#include <string>

#include "accounts/parti.h"
#include "core/contesto.h"
#include "core/forms/campi_conto.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace accounts::forms {

class SchedaAnagrafica;
class NoteRicche;

// "Registrazione cliente" / "Registrazione fornitore": one new party at a time; after a save the card is empty.
class RegistrazioneParte : public QWidget {
    Q_OBJECT
public:
    RegistrazioneParte(core::Contesto& ctx, TipoParte tipo, QWidget* parent = nullptr);

    SchedaAnagrafica* scheda;

private:
    void registra();

    core::Contesto& ctx_;
    TipoParte tipo_;
};

class RCLIENTE : public RegistrazioneParte {
    Q_OBJECT
public:
    explicit RCLIENTE(core::Contesto& ctx, QWidget* parent = nullptr);
};

class regforn : public RegistrazioneParte {
    Q_OBJECT
public:
    explicit regforn(core::Contesto& ctx, QWidget* parent = nullptr);
};

// "Variazione cliente" / "Viariazione fornitore": the party named in text17 is loaded into the card and saved back.
class VariazioneParte : public QWidget {
    Q_OBJECT
public:
    VariazioneParte(core::Contesto& ctx, TipoParte tipo, QWidget* parent = nullptr);

    core::forms::CampoConto* text17;  // the party to change, by name
    SchedaAnagrafica* scheda;

    // Loads the party named in text17; false (beep) when there is none of this kind.
    bool carica();
    // Code of the party loaded; empty when none is.
    const std::string& codice() const { return codice_; }

private:
    void registra();

    core::Contesto& ctx_;
    TipoParte tipo_;
    std::string codice_;
    std::string nome_;
};

class VARCLI : public VariazioneParte {
    Q_OBJECT
public:
    explicit VARCLI(core::Contesto& ctx, QWidget* parent = nullptr);
};

class VARFORN : public VariazioneParte {
    Q_OBJECT
public:
    explicit VARFORN(core::Contesto& ctx, QWidget* parent = nullptr);
};

// "Scheda cliente" / "Scheda fornitore": one party's data, totals and open items; it writes nothing. It opens on
// the name handed over in ctx.nominativo_trovato, when there is one.
class SchedaVista : public QWidget {
    Q_OBJECT
public:
    SchedaVista(core::Contesto& ctx, TipoParte tipo, QWidget* parent = nullptr);

    core::forms::CampoConto* Text1;
    QTabWidget* TabPro1;
    QLabel *Label1, *Label2, *Label5, *Label7, *Label8, *Label9, *Label13, *Label17, *Label29, *Label25, *Label27,
        *Label40, *Label41, *Label41A, *Label54, *Label55, *Label56, *Label57;
    QLabel* Label14;  // heading of List2
    QListWidget* List2;
    QLabel* Label83;
    // Customers only (nullptr for suppliers): bank receipts.
    QLabel* Label16;
    QListWidget* List3;
    QLabel* Label85;
    NoteRicche* RichTextBox1;
    // Suppliers only: birth data.
    QLabel *Label201, *Label202, *Label203;

    // Shows the party named in Text1; false (beep) when there is none of this kind.
    bool carica();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    core::Contesto& ctx_;
    TipoParte tipo_;
};

class VISCLI : public SchedaVista {
    Q_OBJECT
public:
    explicit VISCLI(core::Contesto& ctx, QWidget* parent = nullptr);
};

class visforn : public SchedaVista {
    Q_OBJECT
public:
    explicit visforn(core::Contesto& ctx, QWidget* parent = nullptr);
};

}  // namespace accounts::forms
