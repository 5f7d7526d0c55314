#pragma once
// Draws print documents with QPainter: on the preview, on a printer and as PDF. Every output lays the
// document out the same way, in points, with the measures of one reference device (1200 dpi), so preview,
// paper and PDF agree.
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/print/stampa.h"

class QPagedPaintDevice;
class QWidget;

namespace core::forms {

// Print fonts of the other platform mapped to their metric-compatible Debian fonts (fonts-liberation):
// "Courier New" to "Liberation Mono", "Arial" to "Liberation Sans", "Times New Roman" to "Liberation Serif".
// Idempotent; every function below calls it.
void registra_sostituzioni_caratteri();

// The font of a style, its size given in points. Not shaped, so that no ligature glyph replaces its letters.
QFont carattere_stampa(const StileCarattere& stile);

// Measures on the reference device, in points.
class MetricheQt : public Metriche {
public:
    MetricheQt();
    double altezza_riga(const StileCarattere& stile) override;
    double larghezza_testo(const std::string& testo, const StileCarattere& stile) override;
    std::vector<double> righe_blocco(const std::string& testo, bool ricco, const StileCarattere& stile,
                                     double larghezza) override;

private:
    QImage riferimento_;
};

std::vector<PaginaImpaginata> impagina_documento(const DocumentoStampa& documento);

// The page of a document as Qt sets it on a printer or a PDF writer (no margins: the document places
// everything from the sheet's corner).
QPageLayout layout_pagina(const ImpostazionePagina& pagina);

// Draws the laid-out pages on a device whose page layout was already set (a new page between pages).
// False when painting could not start.
bool disegna_documento(QPagedPaintDevice& dispositivo, const DocumentoStampa& documento,
                       const std::vector<PaginaImpaginata>& pagine);
// Sets the document's page layout on the printer, then draws.
bool stampa_su(QPrinter& stampante, const DocumentoStampa& documento,
               const std::vector<PaginaImpaginata>& pagine);
// Writes the document as a PDF file. False when the file could not be written.
bool scrivi_pdf(const DocumentoStampa& documento, const QString& file);

// The real printer of the print control: the default printer, or the one chosen in the printer dialog.
class StampanteQt : public Stampante {
public:
    explicit StampanteQt(QWidget* finestra = nullptr);
    ~StampanteQt() override;
    bool disponibile() override;
    bool dialogo() override;
    bool stampa(const DocumentoStampa& documento) override;
    bool salva_pdf(const DocumentoStampa& documento, const std::string& file) override;

private:
    QWidget* finestra_;
    std::unique_ptr<QPrinter> stampante_;
    bool scelta_ = false;  // the user confirmed a printer (or a file) in the dialog
};

}  // namespace core::forms
