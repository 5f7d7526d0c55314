#pragma once
// The real program on a data directory of its own: the main window started, the demo company chosen in the
// company choice, as a user does. Header only: the tests that use it link the shell's forms.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <functional>
#include <memory>

#include "core/forms/registro.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "support/ambiente.h"
#include "support/forms/finestre.h"

namespace test {

// Chooses company `nome` in the choice window, with year `anno` or, when empty, the year the window proposes.
inline void scegli_azienda(QWidget* m, const QString& nome, const QString& anno = {}) {
    auto* s = qobject_cast<shell::forms::SCELTA*>(m);
    ASSERT_NE(s, nullptr);
    s->Combo1->setCurrentIndex(s->Combo1->findText(nome));
    s->elenca_anni_lavoro(true);
    if (!anno.isEmpty()) {
        // The year list takes the focus first, as a click on it does: leaving the company lists its years again.
        s->combo2->setFocus(Qt::MouseFocusReason);
        s->combo2->setCurrentIndex(s->combo2->findText(anno));
    }
    QTest::mouseClick(s->command1, Qt::LeftButton);
    if (s->isVisible()) {
        ADD_FAILURE() << "the choice did not go through";
        s->done(QDialog::Rejected);
    }
}

// Chooses the demo company with its proposed year.
inline void scegli_azienda_prova(QWidget* m) { scegli_azienda(m, "Azienda di prova"); }

class ProgrammaAvviato : public ::testing::Test {
protected:
    Ambiente amb;
    core::Contesto& ctx = amb.ctx;
    core::forms::RegistroForm registro;
    std::unique_ptr<shell::forms::MDIForm1> w;
    int terminazioni = 0;

    void SetUp() override {
        avvia(scegli_azienda_prova);
        if (HasFatalFailure()) return;
        ASSERT_EQ(ctx.codice_azienda, "AB");
        amb.messaggi.azzera();
    }

    // The main window started on the data directory, its choice window answered by `scelta`.
    void avvia(const std::function<void(QWidget*)>& scelta) {
        shell::forms::registra_tutto(registro);
        // The product-information windows were dismissed for good: the start-up shows only the choice.
        for (const char* m : {"sugg5.dat", "sugg6.dat"})
            std::ofstream(amb.dir.dir() + m, std::ios::binary) << "n\r\n";
        w = std::make_unique<shell::forms::MDIForm1>(ctx, registro);
        w->imposta_terminazione([this](int) { ++terminazioni; });
        quando_modale(w.get(), scelta);
        ASSERT_TRUE(w->carica(amb.dir.dir()));
    }

    void attiva() {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Runs a menu entry and returns the modeless window it opened.
    template <class F>
    F* apri(const char* chiave) {
        w->esegui_voce_menu(chiave);
        F* f = w->area()->findChild<F*>();
        EXPECT_NE(f, nullptr) << chiave;
        return f;
    }
};

}  // namespace test
