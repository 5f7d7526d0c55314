/*
 * Gives the form tests a base fixture that works the withholding forms through focus, keys and
 * clicks. SetUp starts the program, sets today's date and puts the payees in the chart, so that
 * names typed later are found. The helpers build on one another: registra_tre opens the
 * registration form and calls registra, which fills the fields through data and scrivi. The
 * results are then read from the data files and not from the form. A derived fixture with its own
 * SetUp or TearDown has to call the ones here too.
 */
#pragma once
// The program started on the demo company with the withholding-tax payees: suppliers ROSSI MARIO and NERI SPA,
// agent VERDI ANNA, customer Gamma S.p.A.; helpers that type into the forms. Header only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/store/file_dati.h"
#include "support/archivi_prova.h"
#include "support/forms/programma.h"
#include "withholding/forms/regra.h"
#include "withholding/registrazione.h"

namespace test {

using withholding::forms::REGRA;

class WithholdingForms : public test::ProgrammaAvviato {
protected:
    std::string anno;
    std::string rossi, neri, verdi;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // The base reports a failed start by a fatal failure, which ends its own SetUp but not
        // this one.
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        // The form proposes today's date, so tests that expect 15/03 rely on this line.
        ctx.data_oggi = "15/03/" + anno;
        rossi = parte(accounts::TipoParte::Fornitore, "ROSSI MARIO");
        neri = parte(accounts::TipoParte::Fornitore, "NERI SPA");
        parte(accounts::TipoParte::Cliente, "Gamma S.p.A.");
        core::RecPianoConti agente;
        agente.descrizione = "VERDI ANNA";
        agente.tipo_conto = accounts::TIPO_AGENTE;
        // The agent is written straight into the chart under a fixed code. This key repeats the
        // name after "ag", so it must change together with descrizione.
        agente.chiave_tipo = "agVERDI ANNA";
        verdi = "00900";
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pc, verdi, agente, core::INSERISCI), core::STATO_OK);
        attiva();
        amb.messaggi.azzera();
    }
    void TearDown() override {
        // The window may be missing if SetUp stopped early.
        if (w) w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string parte(accounts::TipoParte tipo, const char* nome) {
        accounts::SchedaParte s;
        s.descrizione = nome;
        auto r = accounts::registra_parte(ctx, tipo, s);
        EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata);
        return r.codice;
    }
    QString giorno(const char* gg_mm) const { return QString(gg_mm) + "/" + QString::fromStdString(anno); }
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        // Selecting the old content makes the typed keys replace it instead of adding to it.
        if (auto* l = qobject_cast<QLineEdit*>(campo)) l->selectAll();
        QTest::keyClicks(campo, testo);
    }
    static void data(core::forms::CampoData* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        // Sets the text at once, without key presses; the date is checked when the focus later
        // leaves the field.
        campo->imposta_testo(testo);
    }
    // One fee typed field by field, then "&Registra".
    void registra(REGRA* f, const QString& giorno_, const char* fornitore, const char* soggetto, const char* aliquota,
                  const char* non_soggetto, const char* causale) {
        // An empty day keeps the date already in the form. The withheld amount is not typed at
        // all, so the form's own figure is saved.
        if (!giorno_.isEmpty()) data(f->Text1, giorno_);
        scrivi(f->text50, fornitore);
        scrivi(f->text2, soggetto);
        scrivi(f->text4, aliquota);
        scrivi(f->text3, non_soggetto);
        scrivi(f->text6, causale);
        QTest::mouseClick(f->command1, Qt::LeftButton);
    }
    // REGRA from its menu entry, with fees of January (ROSSI MARIO), February (VERDI ANNA) and March (ROSSI MARIO)
    // typed into it; the form stays open.
    REGRA* registra_tre(const char* causale_febbraio = "Provvigioni") {
        auto* r = apri<REGRA>("sc12");
        if (!r) return nullptr;
        registra(r, giorno("02/01"), "ROSSI MARIO", "333,33", "20", "50", "Compenso gennaio");
        registra(r, giorno("10/02"), "VERDI ANNA", "500", "20", "0", causale_febbraio);
        registra(r, giorno("15/03"), "ROSSI MARIO", "1000", "20", "0", "Compenso marzo");
        EXPECT_EQ(voci().size(), 3u) << amb.messaggi.tutto();
        return r;
    }
    std::vector<std::pair<std::string, core::RecRitenuta>> voci() { return test::tutti_i_record(ctx, core::RITENUTE); }
    int32_t contatore() {
        core::RecContatore c;
        // A counter that cannot be read gives -1, which no test can take for the starting value 0.
        return ctx.hnd_pr.leggi_uguale(withholding::CHIAVE_CONTATORE_MRA, c) == core::STATO_OK ? c.valore : -1;
    }
};

}  // namespace test
