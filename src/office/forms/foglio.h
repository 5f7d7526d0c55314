#pragma once
// The spreadsheet window `Foglio` ("Foglio elettronico"): the grid `F1Book1` over the sheet, the tool bar,
// the border panel, the zoom list and the sheet-name field. One window at a time: the menu, the exports, the
// cell menu and the dialogs all reach it through `finestra()`, which makes it when it does not exist.
#include <QAbstractTableModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/print/foglio_export.h"
#include "office/cartella.h"
#include "office/foglio.h"
#include "office/forms/comandi_file.h"

class QKeyEvent;
class QMenu;

namespace office::forms {

class ModelloFoglio : public QAbstractTableModel {
    Q_OBJECT
public:
    ModelloFoglio(FoglioCalcolo& foglio, QObject* parent);
    int rowCount(const QModelIndex& = {}) const override { return righe_; }
    int columnCount(const QModelIndex& = {}) const override { return colonne_; }
    QVariant data(const QModelIndex& indice, int ruolo) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore, int ruolo) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override;
    // After the sheet changed: extent, values and formats shown again.
    void aggiorna();
    // A grid of fixed size that no longer follows the sheet's extent (the scheme editor's 999 rows by 3).
    void fissa_estensione(int righe, int colonne);
    // A cell the user typed into; the window sets its modified flag from here.
    std::function<void()> modificato_da_utente;
    std::function<void(const std::string&)> errore_immissione;

private:
    FoglioCalcolo& foglio_;
    int righe_ = 0, colonne_ = 0;
    int righe_fisse_ = 0, colonne_fisse_ = 0;
};

// Paints fills and borders; the cell editor types "," for the keypad's decimal key.
class DelegatoFoglio : public QStyledItemDelegate {
    Q_OBJECT
public:
    DelegatoFoglio(const FoglioCalcolo& foglio, QObject* parent) : QStyledItemDelegate(parent), foglio_(foglio) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The text of the cell being edited in `vista` taken into the sheet, as leaving the cell takes it; false when
    // it is a formula refused (the editor stays open on it, the user told). True when no cell is being edited.
    bool prendi_modifica(QAbstractItemView* vista);

    // Told why a formula typed in a cell was refused; the cell editor stays open on it. Without it the cell
    // takes any text and its model decides (the scheme editor keeps a formula the engine refuses as typed).
    std::function<void(const std::string& perche)> formula_rifiutata;

    // The move a key makes from a cell, as in every spreadsheet: Tab one cell right (+1), Shift+Tab one left (-1),
    // Enter one row down (0); NESSUN_PASSO for any other key (Ctrl+Tab leaves the grid).
    static constexpr int NESSUN_PASSO = 2;
    static int passo_tasto(const QKeyEvent* k);
    // Moves `vista`'s current cell by `passo`, the grid keeping the focus. Enter after a run of Tabs goes down to
    // the column the run began in; at the grid's edge the cell stays.
    void sposta(QAbstractItemView* vista, int passo);
    // A key pressed on the grid itself, no cell being edited: Tab, Shift+Tab and Enter move as from the editor.
    // True when the key was taken.
    bool tasto_griglia(QAbstractItemView* vista, const QKeyEvent* k);

private:
    bool accettabile(QLineEdit* editor);

    const FoglioCalcolo& foglio_;
    bool avvisando_ = false;
    // Where the last Tab landed, and the column its run began in.
    int riga_tab_ = -1, colonna_tab_ = -1, colonna_inizio_ = -1;
};

// The file dialogs of "Apri" and "Salva", replaceable by tests.
struct DialoghiFile {
    std::function<QString(QWidget*)> apri;                              // "" when cancelled
    DialogoSalva salva;
};

class Foglio : public QWidget {
    Q_OBJECT
public:
    explicit Foglio(core::Contesto& ctx, QWidget* parent = nullptr);
    ~Foglio() override;

    QToolBar* Toolbar1;
    QWidget* pannello_bordi;
    std::array<QToolButton*, 12> bordo{};  // tool buttons, like the tool bar's
    QComboBox* Combo1;
    QLineEdit* TEXT1;
    QTableView* F1Book1;
    // The workbook's sheets, one tab each, under the grid; Ctrl+PgDown and Ctrl+PgUp switch too.
    QTabBar* schede;

    int modificato = 0;
    int griglia = 1;
    int bordi_visibili = 0;

    FoglioCalcolo& sheet() { return foglio_; }
    ModelloFoglio* modello() const { return modello_; }
    QAction* pulsante(const QString& chiave) const;
    // The tool bar's click (or its shortcut, or its letter), and "salva_con_nome" (Ctrl+Shift+S): the cell being
    // edited taken first, as leaving it would (a formula refused stops the command), then acts by the key; an
    // unknown key does nothing, errors are ignored.
    void esegui_pulsante(const QString& chiave);
    void applica_bordo(int indice);
    // F5: the chart-of-accounts search on the active cell.
    void ricerca_cella();
    // Opens PopMenu3 at the mouse pointer (`menu_foglio`).
    void menu_foglio();
    // A cell-menu command ("pop3a".."pop3r") on this window's grid; errors are ignored.
    void esegui_voce(const QString& chiave);
    QMenu* PopMenu3() const { return menu_; }
    void imposta_zoom(double percento);
    double zoom() const { return zoom_; }
    // The name field's text to the shown sheet, its tab and the title; refused names (another sheet's among
    // them) leave the old one.
    void applica_nome();
    // Shows the workbook's sheet at that place (from 0); the one shown before keeps what it holds.
    void mostra_foglio(int indice);
    int numero_fogli() const { return static_cast<int>(fogli_.size()); }

    // Dialogs, launcher and printer, replaceable by tests; no printer means the system's.
    static DialoghiFile& dialoghi();
    static core::Avviatore*& avviatore();
    static core::Stampante*& stampante();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void aggiorna_vista();
    void segui_selezione();
    void applica_dimensioni();
    // What the questions call the work: the file it came from or was saved as, else (a new sheet, also after
    // "Nuovo" has emptied the name field) the sheet's name as its tab shows it.
    std::string nome_lavoro() const;
    // Whether the sheet may be replaced ("Nuovo", "Apri"): unchanged, or the user says so.
    bool sostituibile();
    void nuovo();
    void apri();
    // Over the file the sheet came from or was last saved as, when it is a kind this window writes back
    // (`riscrivibile`: xlsx, or CSV as it was read); otherwise, or `con_nome`, where the user says.
    void salva(bool con_nome = false);
    bool riscrivibile() const;
    void copia(bool taglia);
    void incolla();

    void mostra_schede();
    // Every sheet, the shown one in its place.
    std::vector<const FoglioCalcolo*> fogli_da_salvare() const;

    core::Contesto& ctx_;
    FoglioCalcolo foglio_;  // the sheet shown: the grid, the model and the exports see this one
    // The workbook's sheets in order; the shown one's place holds nothing while `foglio_` has it.
    std::vector<FoglioCalcolo> fogli_ = std::vector<FoglioCalcolo>(1);
    int attivo_ = 0;
    // The file the sheet came from or was last saved as, and what it holds that the sheets cannot (charts,
    // pictures...).
    QString file_;
    std::vector<std::string> non_lette_;
    // How that file is written when it is CSV (separator, decimal mark, character set), which a save over it
    // keeps; nothing when it is a workbook.
    std::optional<OpzioniCsv> csv_;
    ModelloFoglio* modello_;
    QMenu* menu_;
    double zoom_ = 100;
    bool aggiornamento_in_attesa_ = false;
    bool sincronizza_ = false;
};

// The single window, made with its defaults (and shown in the main window) when it does not exist.
Foglio* finestra(core::Contesto& ctx);
// The window as the exports see it.
core::FinestraFoglio& finestra_esportazione();
// Makes the exports of every report use this window.
void installa_esportazione();

}  // namespace office::forms
