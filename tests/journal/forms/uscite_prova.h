#pragma once
// The ways a print window's document goes out, or does not: closed unprinted in the preview, saved as PDF or
// printed from the preview, sent to the printer without it, or refused for want of a printer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "core/forms/anteprima.h"
#include "core/forms/renderer.h"
#include "journal/forms/stampe_giornale.h"
#include "support/forms/finestre.h"

namespace test {

// Prints when installed; writes real PDFs.
struct StampanteUscite : core::Stampante {
    bool installata = true;
    int stampe = 0;
    bool disponibile() override { return installata; }
    bool dialogo() override { return true; }
    bool stampa(const core::DocumentoStampa&) override { return ++stampe, true; }
    bool salva_pdf(const core::DocumentoStampa& d, const std::string& file) override {
        return core::forms::scrivi_pdf(d, QString::fromStdString(file));
    }
};

enum class Uscita { AnnullataInAnteprima, PdfDallAnteprima, StampataDallAnteprima, StampataDiretta, SenzaStampante };

struct CasoUscita {
    const char* nome;
    Uscita uscita;
    bool emesso;  // the document went out
};
inline constexpr CasoUscita CASI_USCITA[] = {
    {"preview closed unprinted", Uscita::AnnullataInAnteprima, false},
    {"saved as PDF from the preview", Uscita::PdfDallAnteprima, true},
    {"printed from the preview", Uscita::StampataDallAnteprima, true},
    {"printed without preview", Uscita::StampataDiretta, true},
    {"no printer", Uscita::SenzaStampante, false},
};

// Presses `ok` of `f` with its preview box set for `u`, on `stampante`, and lets the document go as `u` says
// (`pdf` the file of a PDF). Whether a preview showed is checked against `u`.
inline void fai_uscire(journal::forms::FormStampa* f, QAbstractButton* ok, QCheckBox* anteprima, Uscita u,
                       StampanteUscite& stampante, const std::string& pdf) {
    const bool con_anteprima = u == Uscita::AnnullataInAnteprima || u == Uscita::PdfDallAnteprima ||
                               u == Uscita::StampataDallAnteprima;
    stampante.installata = u != Uscita::SenzaStampante;
    f->controllo().imposta_stampante(&stampante);
    anteprima->setChecked(con_anteprima);
    bool vista = false;
    {
        // The watch ends with this press: left running, it would take a later step's window.
        QObject passo;
        quando_modale(&passo, [&](QWidget* m) {
            auto* a = qobject_cast<core::forms::ANTEP*>(m);
            ASSERT_NE(a, nullptr) << m->objectName().toStdString();
            vista = true;
            if (u == Uscita::PdfDallAnteprima) {
                a->scegli_file_pdf = [&] { return QString::fromStdString(pdf); };
                a->Commad5->click();
            }
            if (u == Uscita::StampataDallAnteprima) a->command1->click();
            if (a->isVisible()) a->command3->click();
        });
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    EXPECT_EQ(vista, con_anteprima);
}

}  // namespace test
