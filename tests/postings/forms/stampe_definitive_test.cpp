// A posting dated in a period printed for good, as a user meets it: March settled for good through the
// settlement's window, then the date of a VAT document left: its window names the settlement among the books.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QTest>

#include "core/store/records/contatore.h"
#include "support/archivi_prova.h"
#include "journal/forms/uscite_prova.h"
#include "postings/forms/mcco.h"
#include "postings/forms/mcfa.h"
#include "postings/forms/mcfv.h"
#include "support/forms/programma.h"
#include "vat/forms/liqiva.h"

namespace {

class LatePostingForms : public test::ProgrammaAvviato {
protected:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        attiva();
    }
    void chiudi_tutto() {
        w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // March settled for good from the settlement's menu entry, its document printed.
    void marzo_per_sempre() {
        auto* f = apri<vat::forms::LIQIVA>("e6");
        ASSERT_NE(f, nullptr);
        f->Check1->setChecked(true);
        f->periodo.mese[2]->click();
        test::StampanteUscite stampante;
        test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
        ASSERT_EQ(stampante.stampe, 1) << amb.messaggi.tutto();
        chiudi_tutto();
        amb.messaggi.azzera();
    }
    // The document window of menu entry `voce` opened, its registration date `data` typed and left with Tab:
    // what was said.
    template <class F>
    std::string data_lasciata(const char* voce, const std::string& data) {
        F* f = apri<F>(voce);
        if (!f) return "no window";
        f->Text1->setFocus(Qt::TabFocusReason);
        f->Text1->selectAll();
        QTest::keyClicks(f->Text1, QString::fromStdString(data).remove('/'));
        amb.messaggi.azzera();
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        EXPECT_EQ(f->Text1->testo().toStdString(), data);
        std::string detto = amb.messaggi.tutto();
        for (const auto& m : amb.messaggi.chiamate) EXPECT_EQ(m.titolo, "ATTENZIONE");
        amb.messaggi.azzera();
        chiudi_tutto();
        return detto;
    }
};

TEST_F(LatePostingForms, TheDateOfAVatDocumentInASettledPeriodNamesTheSettlement) {
    marzo_per_sempre();
    const std::string anno = ctx.anno_lavoro;
    const std::string marzo = "La liquidazione iva di Marzo è stata stampata in definitivo";
    EXPECT_EQ(data_lasciata<postings::forms::MCFA>("sb3", "20/03/" + anno), marzo);
    EXPECT_EQ(data_lasciata<postings::forms::mcfv>("sb2", "31/03/" + anno), marzo);
    EXPECT_EQ(data_lasciata<postings::forms::mcco>("sb4", "01/03/" + anno), marzo);
    EXPECT_EQ(data_lasciata<postings::forms::MCFA>("sb3", "01/04/" + anno), "");
}

// Section 1 of the sales register printed for good up to March: a sales invoice dated in March names it as its
// section is left; one of April does not.
TEST_F(LatePostingForms, TheSectionOfASalesDocumentInAPrintedMonthNamesTheSalesRegister) {
    core::RecContatore marzo;
    ASSERT_EQ(ctx.hnd_pr.leggi_uguale("regiv1", marzo), core::STATO_OK);
    marzo.valore_testo = "03";
    ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, "regiv1", marzo, core::SCRIVI), core::STATO_OK);
    const std::string anno = ctx.anno_lavoro;
    auto sezione_lasciata = [&](const std::string& data) {
        auto* f = apri<postings::forms::mcfv>("sb2");
        if (!f) return std::string("no window");
        f->Text1->setFocus(Qt::TabFocusReason);
        f->Text1->selectAll();
        QTest::keyClicks(f->Text1, QString::fromStdString(data).remove('/'));
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        amb.messaggi.azzera();
        f->text7->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->text7, Qt::Key_Tab);
        std::string detto = amb.messaggi.tutto();
        amb.messaggi.azzera();
        chiudi_tutto();
        return detto;
    };
    EXPECT_EQ(sezione_lasciata("20/03/" + anno), "Il registro iva vendite è stato stampato al mese di Marzo");
    EXPECT_EQ(sezione_lasciata("01/04/" + anno), "");
}

}  // namespace
