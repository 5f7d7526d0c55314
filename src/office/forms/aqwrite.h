#pragma once
// AQWRITE: the word processor on a QTextEdit. Documents are ".aqw" (our header, then the document's Qt rich
// text with its images embedded), RTF, HTML or plain text. Placeholders are anchors "campo:N" of the text kept
// whole by the editor (the caret never stops inside one, deleting takes it all, typing never joins it); field N is
// the N-th of them in the text.
#include <QHash>
#include <QImage>
#include <QToolButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextEdit>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contesto.h"
#include "office/documento.h"
#include "office/forms/comandi_file.h"
#include "office/rtf.h"

class QComboBox;
class QLineEdit;
class QLabel;
class QPagedPaintDevice;
class QKeyEvent;
class QTimer;

namespace office::forms {

// The page settings, and the document last loaded or saved (which "Salva" proposes), for the whole run.
PaginaDocumento& pagina_documento();
std::string& nome_documento();

// A document that never fetches a resource: images come only from "data:" URLs inside it; a picture named otherwise
// shows empty.
// Each picture is decoded once, at its first drawing, and kept until the text is cleared or another file opened;
// together they hold at most PIXEL_MASSIMI pixels, whatever their headers promise.
class DocumentoTesto : public QTextDocument {
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;
    static constexpr qint64 PIXEL_MASSIMI = 32 * 1024 * 1024;  // 128 MB, what Qt allows one picture
    void clear() override;
    // A picture decoded already ("Inserisci immagine"), kept and counted as one the text names; false, and nothing
    // kept, when it does not fit what is left of the allowance.
    bool aggiungi_immagine(const QUrl& nome, const QImage& img);
    // The pictures `altro` decoded, with its allowance: a copy to lay out draws them without decoding them again.
    void prendi_immagini(const DocumentoTesto& altro);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHash<QUrl, QImage> immagini_;  // a null one was refused
    qint64 pixel_ = 0;
};

// A list's first number, which the text control's own list format does not hold; 1 when not given.
inline constexpr int INIZIO_ELENCO = QTextFormat::UserProperty + 1;
int inizio_elenco(const QTextListFormat& f);
// The label the window draws before a list item: "3.", "c.", a bullet; "" for no list's.
QString etichetta_voce(const QTextBlock& b);

// What "Apri" makes of a file's bytes of kind `formato` (FORMATO_*): the text into `doc`, the page settings the
// file carries into `pagina`. On a refusal neither changes.
// A picture an HTML names by a relative address is read from the file's folder `cartella` (or below it), when given.
struct Caricamento {
    const char* errore = nullptr;     // the message's opening, followed by the path; nothing when loaded
    std::string consiglio;            // why, or what the user can do, on a line after the path
    bool pagina_aqw = false;          // the page came from an ".aqw" header
    std::vector<std::string> non_letti;  // what the file holds that the text does not, in words (RTF)
};
Caricamento carica_dati(std::string_view dati, int formato, QTextDocument& doc, PaginaDocumento& pagina,
                        const std::string& cartella = {});
// The document as the RTF writer takes it: paragraphs, their settings and runs of formatted text and pictures,
// and the tables over them.
rtf::Documento in_rtf(const QTextDocument& doc, const PaginaDocumento& pagina);
// What "Salva" writes of `doc` as a file of kind `formato`.
std::string dati_documento(const QTextDocument& doc, const PaginaDocumento& pagina, int formato);
// Why carica_dati would refuse the bytes of a file of kind `formato`, for the user; nothing when it takes them.
std::optional<std::string> non_riapribile(std::string_view dati, int formato);
// The list numbers in the bytes "Salva" wrote that carica_dati would take as others (a list going on after a
// paragraph past the largest first number, written as a list of its own from the number it reached).
std::size_t numeri_elenco_non_riapribili(std::string_view dati, int formato);

// A copy to lay out on its own (print, preview), fields looking as in the text. `prepara` sets up the empty copy
// (its page, margin, device) before the text goes in, in one edit: the copy is laid out once, not again for each.
std::unique_ptr<DocumentoTesto> copia_documento(const QTextDocument& doc,
                                                const std::function<void(QTextDocument&)>& prepara = {});

struct OpzioniStampa {
    int copie = 1;
    int da = 1;
    int a = 1;
};

// Draws pages (from 1) of `doc` laid out on `pagina` on a device whose page is set here; false when painting
// could not start.
bool stampa_pagine(const QTextDocument& doc, const PaginaDocumento& pagina, QPagedPaintDevice& dispositivo,
                   const std::vector<int>& pagine);
int conta_pagine(const QTextDocument& doc, const PaginaDocumento& pagina);

class TrovaSostituisci;

class AQWRITE : public QWidget {
    Q_OBJECT
public:
    explicit AQWRITE(core::Contesto& ctx, QWidget* parent = nullptr);
    ~AQWRITE() override;

    QWidget* Picture1;
    QToolButton* CSCmdBtn[17] = {};  // 1..16
    QComboBox* Combo1;
    QLineEdit* Text1;
    QTextEdit* VisualWriter1;
    QLabel* VWStatusBar1;

    int16_t testo_variato = 0;
    std::string file_salvato;
    int16_t modo_sovrascrittura = 0;

    // Hooks of the dialogs and of the printer; tests replace them.
    DialogoSalva dialogo_salva;
    std::function<QString()> dialogo_apri;
    std::function<bool(int pagine, OpzioniStampa& opzioni)> dialogo_stampa;
    std::function<std::unique_ptr<QPagedPaintDevice>()> nuovo_lavoro;

    // Page settings of the text (twips).
    PaginaDocumento pagina() const { return pagina_; }
    void imposta_pagina(const PaginaDocumento& p) { pagina_ = p; }

    void apri_documento(std::string& percorso);
    bool carica_documento(std::string& percorso, int formato);
    bool salva();  // "Salva": asks the name, the kind chosen giving a name typed without one its extension
    bool salva_in(const std::string& nome);

    void aqwrite_dialog1();
    void aqwrite_inserisci_immagine();
    void Inserisci_testo();
    // One letter for the entry in Text1, or for the entry of `codice` when given.
    void Circolare(const std::string& codice = {});
    void inserisci_campo(const QString& segnaposto);
    void inserisci_immagine(const QString& file);
    void inserisci_testo_da(const QString& file);
    // The table dialog's sizes only: 2 to 100 rows, 2 to 20 columns; others are refused with a message.
    bool inserisci_tabella(int righe, int colonne);

    // Texts of fields 1..n in text order.
    std::vector<QString> campi() const;
    bool scrivi_campo(int n, const QString& testo);

    // Find and replace of the text's pop-up menu; the dialog stays open beside the text.
    void trova(bool sostituisci);
    TrovaSostituisci* dialogo_trova() const { return trova_; }

    // Display zoom in per cent: the text is laid out as on a screen of that many times the resolution, the
    // document itself is not touched.
    void imposta_zoom(int percento);
    // Status panels: page of the caret on the printed layout / pages, line, column.
    void aggiorna_stato();

    void stampa();             // "Stampa"
    void inserisci_dati();     // "Inserisce dati nei campi"
    int pagine() const { return conta_pagine(*VisualWriter1->document(), pagina_); }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Merges the entry named in Text1 into the fields; false (and a beep) when Text1 names no entry.
    bool unisci(int quanti, const std::string& codice = {});
    bool stampa_lavoro(const std::vector<int>& pagine);
    void menu_testo(const QPoint& dove);
    void cursore_fuori_dai_campi();
    bool tasto_testo(QKeyEvent* e);
    void campi_nuovi(int inizio, int fine);
    QString nuovo_riferimento() const;
    void aggiorna_titolo(const std::string& percorso);
    void carica_nota_integrativa();  // when the menu asked for the notes document
    // Before the text is replaced or the window closes: a changed text is asked about ("Sì" saves it). False
    // when the text stays: the question left by "Annulla" or Esc, or the save not done.
    bool controllo_variazioni();

    core::Contesto& ctx_;
    DocumentoTesto* doc_;
    // The file the text came from or was last saved as, and what it holds that the text does not: "Salva" over it
    // asks first.
    std::string file_;
    std::vector<std::string> non_letti_;
    PaginaDocumento pagina_;
    int ultima_posizione_ = 0;
    bool sistemando_ = false;
    std::unique_ptr<QImage> zoom_;
    TrovaSostituisci* trova_ = nullptr;
    QTimer* stato_ = nullptr;
};

}  // namespace office::forms
