#pragma once
// NOTES (the notebook: five tabs of ten facing pages) and NOTES2 (eight notecards): every change of a page is
// written to "nn" at once; a right click opens the notes menu (PopMenu7).
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/contesto.h"
#include "office/forms/casella_limitata.h"
#include "office/notes.h"

class QTextEdit;
class QToolButton;
class QMenu;

namespace core {
class Stampante;
}

namespace office::forms {

// The tab strip: coloured tabs of our own painting and, for the notebook, the page turned within the tab
// (0 the divider, 1 to 10). Dragging on it moves its window.
class BarraNotes : public QTabBar {
    Q_OBJECT
public:
    BarraNotes(int schede, bool con_pagine, QWidget* parent);
    int scheda() const { return currentIndex(); }
    int pagina() const { return pagina_; }
    void vai(int scheda, int pagina);
    void imposta_scheda(int scheda, const QString& etichetta, QColor colore, int16_t colore_testo);
    QColor colore_scheda(int scheda) const { return colori_.at(static_cast<std::size_t>(scheda)); }
    QColor colore_etichetta(int scheda) const { return testi_.at(static_cast<std::size_t>(scheda)); }

signals:
    void girata(int scheda, int pagina);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::vector<QColor> colori_, testi_;
    int pagina_ = 0;
    bool con_pagine_;
    bool trascina_ = false;
    QPoint origine_;
};

// What NOTES and NOTES2 share: the notes menu, the drag, Esc.
class FinestraNotes : public QWidget {
    Q_OBJECT
public:
    FinestraNotes(core::Contesto& ctx, QWidget* parent);
    ~FinestraNotes() override;
    // The box that `foglio_attivo` names in this window, or nullptr.
    virtual QTextEdit* casella(int foglio) const = 0;
    virtual void applica_parametri(const core::RecParametriNotes& p) = 0;
    // `menu_notes`: PopMenu7 at `dove`.
    void menu_notes(const QPoint& dove);
    // The menu's entries, by key ("pop7a" to "pop7g").
    void esegui_voce_notes(const QString& chiave);

    // Test hooks: the printer of "Stampa" and the font dialog of "Font".
    core::Stampante* stampante = nullptr;
    std::function<QFont(const QFont&)> scegli_font;

    // A page box of `foglio`, holding at most `massimo` characters (0: no limit).
    CasellaLimitata* nuova_casella(const char* nome, int foglio, int massimo = 0);
    BarraNotes* vaTabPro1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The top is placed at (height of the work area - window height) / this.
    virtual double divisore_altezza() const = 0;
    core::Contesto& ctx_;
    Notes notes_;
    core::RecParametriNotes rec_parnot_lettura_;
    bool caricando_ = false;
    std::unique_ptr<core::Stampante> stampante_qt_;
    bool posizionata_ = false;
};

class NOTES : public FinestraNotes {
    Q_OBJECT
public:
    explicit NOTES(core::Contesto& ctx, QWidget* parent = nullptr);
    CasellaLimitata *RichTextBox1, *RichTextBox2;  // at most CARATTERI_PAGINA_NOTEBOOK characters each
    QToolButton *Indietro, *Avanti;
    QTextEdit* casella(int foglio) const override;
    void applica_parametri(const core::RecParametriNotes& p) override;
    QColor copertina() const { return copertina_; }

protected:
    double divisore_altezza() const override { return 8; }
    void closeEvent(QCloseEvent* e) override;

private:
    void carica(int scheda, int pagina);
    void scrivi(QTextEdit* box, bool sinistra);
    QColor copertina_;
};

class NOTES2 : public FinestraNotes {
    Q_OBJECT
public:
    explicit NOTES2(core::Contesto& ctx, QWidget* parent = nullptr);
    CasellaLimitata* RichTextBox1;
    QTextEdit* casella(int foglio) const override;
    void applica_parametri(const core::RecParametriNotes& p) override;

protected:
    double divisore_altezza() const override { return 1.7; }
    void closeEvent(QCloseEvent* e) override;

private:
    void carica(int scheda);
};

}  // namespace office::forms
