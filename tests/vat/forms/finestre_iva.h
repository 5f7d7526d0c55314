#pragma once
// The VAT windows reached as a user reaches them: a data directory made by the program, "Rossi Srl" chosen in the
// choice window at start-up for the fixture's year, then each window from its menu entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <fstream>
#include <functional>
#include <memory>

#include "core/forms/registro.h"
#include "core/store/records/saldi_iva.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "support/archivi_prova.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"
#include "core/forms/anteprima.h"
#include "vat/azienda_iva.h"
#include "vat/forms/stri.h"

class VatForms : public test::ProgrammaAvviato {
protected:
    test::Registri registri{ctx};

    std::string anno = "2024";  // a fixture may choose another year before SetUp

    void SetUp() override {
        test::prepara_rossi(amb, anno);
        avvia([this](QWidget* m) { test::scegli_azienda(m, test::NOME_ROSSI, QString::fromStdString(anno)); });
        if (HasFatalFailure()) return;
        ASSERT_EQ(ctx.anno_lavoro, anno);
        attiva();
        amb.messaggi.azzera();
    }
    void TearDown() override {
        if (w) w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window a modeless menu entry opened.
    template <class F>
    F* apri(const char* chiave) {
        w->esegui_voce_menu(chiave);
        F* f = w->findChild<F*>();
        EXPECT_NE(f, nullptr) << chiave;
        if (f) {
            EXPECT_TRUE(f->isVisible());
        }
        return f;
    }
    // Runs a modal menu entry, acting on its window while it shows; a window left open is closed afterwards.
    template <class F>
    void apri_modale(const char* chiave, std::function<void(F*)> azione) {
        bool vista = false;
        test::quando_modale(w.get(), [&](QWidget* m) {
            vista = true;
            QPointer<QWidget> finestra(m);
            if (auto* f = qobject_cast<F*>(m)) {
                azione(f);
            } else {
                ADD_FAILURE() << "another window: " << m->objectName().toStdString();
            }
            if (finestra && finestra->isVisible()) test::chiudi_dalla_cornice(finestra);
        });
        w->esegui_voce_menu(chiave);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vista) << chiave;
    }
    // Types into a field that has the focus, as the user does.
    void digita(QWidget* campo, const QString& testo) {
        campo->setFocus();
        QTest::keyClicks(campo, testo);
    }
    // From whichever month has the focus to "Marzo" by the arrows (the months stand in two columns of six): after
    // every key the month with the focus is the month chosen.
    void frecce_fino_a_marzo() {
        const Qt::Key tasti[] = {Qt::Key_Left, Qt::Key_Up,   Qt::Key_Up,   Qt::Key_Up,
                                 Qt::Key_Up,   Qt::Key_Up,   Qt::Key_Down, Qt::Key_Down};
        for (Qt::Key k : tasti) {
            QTest::keyClick(QApplication::focusWidget(), k);
            auto* mese = qobject_cast<QRadioButton*>(QApplication::focusWidget());
            ASSERT_NE(mese, nullptr);
            EXPECT_TRUE(mese->isChecked()) << mese->text().toStdString();
        }
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "mese3");
    }
    std::string civa() { return test::contenuto(amb.store, core::NomeArchivio::globale("civa")); }
    core::RecSaldiIva saldi() {
        core::File<core::RecSaldiIva> si;
        core::RecSaldiIva r;
        EXPECT_EQ(core::apri_saldi_iva(ctx, si), core::STATO_OK);
        EXPECT_EQ(si.leggi_uguale("1", r), core::STATO_OK);
        return r;
    }

    // Presses OK of a register dialog with its preview ticked: in the preview `durante` runs, the document is
    // kept and the PDF written when a file is given; then the preview is closed. The pages previewed.
    std::vector<std::vector<std::string>> stampa_in_anteprima(vat::forms::STRI* f, const std::string& pdf = {},
                                                               const std::function<void()>& durante = {}) {
        std::vector<std::vector<std::string>> pagine;
        bool vista = false;
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* a = qobject_cast<core::forms::ANTEP*>(m);
            ASSERT_NE(a, nullptr);
            vista = true;
            pagine = f->controllo().documento().pagine();
            if (durante) durante();
            if (!pdf.empty()) {
                a->scegli_file_pdf = [&] { return QString::fromStdString(pdf); };
                a->Commad5->click();
            }
            if (a->isVisible()) a->command3->click();
        });
        f->command1->click();
        EXPECT_TRUE(vista);
        EXPECT_TRUE(f->isVisible());  // OK leaves the dialog open
        return pagine;
    }
};
