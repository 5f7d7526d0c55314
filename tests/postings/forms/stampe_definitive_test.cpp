// A posting dated in a period printed for good, as a user meets it: the books printed for good through their
// own windows, then the date of a VAT document left, or anything dated stored by its window: the books it falls
// in are named.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <functional>
#include <QTest>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/forms/campi.h"
#include "core/store/records/contatore.h"
#include "support/archivi_prova.h"
#include "journal/forms/mcmg.h"
#include "journal/forms/uscite_prova.h"
#include "postings/forms/mcco.h"
#include "postings/forms/mcfa.h"
#include "postings/forms/mcfv.h"
#include "postings/forms/mcif6.h"
#include "support/forms/programma.h"
#include "vat/forms/liqiva.h"
#include "vat/forms/rmiva.h"
#include "vat/forms/rmiva5.h"
#include "vat/forms/stri.h"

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

// What a message says once the books are named: the date to give, and from which day.
std::string fare(const std::string& cosa) { return "\nDarle, con la sua revisione, una " + cosa + "."; }

const std::string ATTENDE_LIQUIDAZIONE =
    ": non è in nessuna liquidazione, e la prossima liquidazione in definitivo la attende.";

// Receipts are settled by their document's month: the word names that date, as their save does.
TEST_F(LatePostingForms, TheDateOfAVatDocumentInASettledPeriodNamesTheSettlement) {
    marzo_per_sempre();
    const std::string anno = ctx.anno_lavoro;
    const std::string marzo =
        "L'iva registrata rientra nella liquidazione di Marzo, stampata in definitivo" + ATTENDE_LIQUIDAZIONE;
    EXPECT_EQ(data_lasciata<postings::forms::MCFA>("sb3", "20/03/" + anno),
              marzo + fare("data di registrazione non anteriore al 01/04/" + anno));
    EXPECT_EQ(data_lasciata<postings::forms::mcfv>("sb2", "31/03/" + anno),
              marzo + fare("data di registrazione non anteriore al 01/04/" + anno));
    EXPECT_EQ(data_lasciata<postings::forms::mcco>("sb4", "01/03/" + anno),
              marzo + fare("data del documento non anteriore al 01/04/" + anno));
    EXPECT_EQ(data_lasciata<postings::forms::MCFA>("sb3", "01/04/" + anno), "");
}

// January printed for good in every book through their own windows: the journal to 31/01, both VAT registers
// of section 1 and the settlement. Then each window that stores something dated stores it on 20/01, its fields
// filled in two ways: the header set as a mouse leaves it (the date set, the section and protocol never entered,
// Registra clicked), or every field typed with the date first of April and changed to January last, saved with
// Alt+R while the cursor is in it. Either way the save names every book the stored thing falls in, in one
// message, and the date its revision must give it; the date typed last is not said twice.
class LatePostingsAtTheSave : public LatePostingForms {
protected:
    std::string anno;
    void SetUp() override {
        LatePostingForms::SetUp();
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        ctx.data_oggi = "15/04/" + anno;
        for (const char* c : {"Ricavi vendite", "Merci c/acquisti", "Cassa"})
            ASSERT_EQ(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, c, "Ricavi diversi", "", {}})
                          .esito,
                      accounts::EsitoNuovaVoce::Registrata);
        for (auto [tipo, nome] : {std::pair{accounts::TipoParte::Cliente, "Bianchi Srl"},
                                  std::pair{accounts::TipoParte::Fornitore, "Neri Forniture Srl"}}) {
            accounts::SchedaParte scheda;
            scheda.descrizione = nome;
            ASSERT_EQ(accounts::registra_parte(ctx, tipo, scheda).esito, accounts::EsitoRegistrazione::Registrata);
        }
        gennaio_per_sempre();
    }
    void gennaio_per_sempre() {
        test::StampanteUscite stampante;
        auto* l = apri<vat::forms::LIQIVA>("e6");
        ASSERT_NE(l, nullptr);
        l->Check1->setChecked(true);
        l->periodo.mese[0]->click();
        test::fai_uscire(l, l->command1, l->Check3, test::Uscita::StampataDiretta, stampante, {});
        chiudi_tutto();
        for (const char* voce : {"e3", "e4"}) {
            auto* r = apri<vat::forms::STRI>(voce);
            ASSERT_NE(r, nullptr);
            r->Check1->setChecked(true);
            r->mese[0]->click();
            test::fai_uscire(r, r->command1, r->Check2, test::Uscita::StampataDiretta, stampante, {});
            chiudi_tutto();
        }
        auto* g = apri<journal::forms::STGC>("c6");
        ASSERT_NE(g, nullptr);
        for (auto [campo, giorno] : {std::pair{g->Text1, "01/01/"}, {g->text2, "31/01/"}}) {
            campo->setFocus(Qt::TabFocusReason);
            campo->setText(QString::fromStdString(giorno + anno));
        }
        g->Check4->setChecked(true);
        g->text10->setText("1");
        g->Check1->setChecked(true);
        test::fai_uscire(g, g->command1, g->Check2, test::Uscita::StampataDiretta, stampante, {});
        chiudi_tutto();
        ASSERT_EQ(stampante.stampe, 4) << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }
};

enum class Modo { Mouse, Tasti };

// A field filled: typed after entering it, or set as a click and a paste leave it.
void metti(Modo m, QLineEdit* campo, const QString& testo) {
    if (m == Modo::Mouse) {
        if (auto* d = qobject_cast<core::forms::CampoData*>(campo)) d->imposta_testo(testo);
        else if (auto* i = qobject_cast<core::forms::CampoImporto*>(campo))
            i->imposta_valore(*core::Valuta::da_testo(testo.toStdString()));
        else campo->setText(testo);
        return;
    }
    campo->setFocus(Qt::TabFocusReason);
    campo->selectAll();
    // A date is typed by its digits.
    QTest::keyClicks(campo, qobject_cast<core::forms::CampoData*>(campo) ? QString(testo).remove('/') : testo);
    QApplication::processEvents();
}

// A number of the document of mode `m`, each mode's own: `prefisso` and 1 or 2.
QString n(Modo m, const char* prefisso) { return prefisso + QString::number(m == Modo::Mouse ? 1 : 2); }

struct Caso {
    const char* nome;
    const char* voce;
    // Fills the window opened with everything but its date; gives the date field and the save button.
    std::function<std::pair<core::forms::CampoData*, QPushButton*>(QWidget*, Modo, const QString& anno)> riempi;
    std::vector<std::string> libri;  // the books named, in the message's order
    std::string fare;                 // what to do: the date, from which day
};

TEST_F(LatePostingsAtTheSave, EverySaveNamesEveryBookPrintedForGoodItFallsIn) {
    using namespace postings::forms;
    const std::string G = "Il giornale di contabilità è stampato in definitivo fino al 31/01/" + anno +
                          ": la registrazione del 20/01/" + anno +
                          " non è in nessuna stampa in definitivo, e la prossima stampa in definitivo del giornale "
                          "la attende.";
    auto registro = [](const char* tipo) {
        return std::string("Il registro iva ") + tipo +
               " è stampato in definitivo fino al mese di Gennaio: la riga di Gennaio non è in nessuna stampa in "
               "definitivo, e la prossima stampa in definitivo del registro la attende.";
    };
    const std::string V = registro("vendite");
    const std::string A = registro("acquisti");
    const std::string L =
        "L'iva registrata rientra nella liquidazione di Gennaio, stampata in definitivo" + ATTENDE_LIQUIDAZIONE;
    const std::string febbraio = fare("data di registrazione non anteriore al 01/02/" + anno);
    auto righe = [](RigheIva* r, const char* conto) {
        for (auto [campo, testo] : {std::pair<QLineEdit*, QString>{r->controp[0], conto}, {r->imponibile[0], "100"},
                                    {r->codiva[0], "22"}}) {
            campo->setFocus(Qt::TabFocusReason);
            campo->selectAll();
            QTest::keyClicks(campo, testo);
        }
        r->importoiva[0]->setFocus(Qt::TabFocusReason);
    };
    const std::vector<Caso> casi = {
        {"sales invoice", "sb2",
         [&](QWidget* w, Modo m, const QString& a) {
             auto* f = static_cast<mcfv*>(w);
             if (m == Modo::Tasti) metti(m, f->text7, "1");
             metti(m, f->text2, n(m, "7"));
             metti(m, f->text3, "10/01/" + a);
             metti(m, f->text5, "Bianchi Srl");
             righe(f->righe, "Ricavi vendite");
             return std::pair{f->Text1, f->command1};
         },
         {G, V, L},
         febbraio},
        {"purchase invoice", "sb3",
         [&](QWidget* w, Modo m, const QString& a) {
             auto* f = static_cast<MCFA*>(w);
             if (m == Modo::Tasti) metti(m, f->text8, "1");
             metti(m, f->text2, n(m, "F-7"));
             metti(m, f->text3, "10/01/" + a);
             metti(m, f->text7, n(m, ""));
             metti(m, f->text5, "Neri Forniture Srl");
             righe(f->righe, "Merci c/acquisti");
             return std::pair{f->Text1, f->command1};
         },
         {G, A, L},
         febbraio},
        {"generic posting", "sb1",
         [&](QWidget* w, Modo m, const QString&) {
             auto* f = static_cast<journal::forms::MCMG*>(w);
             metti(m, f->text4, "Giroconto");
             metti(m, f->conto[0], "Merci c/acquisti");
             metti(m, f->dare[0], "100");
             metti(m, f->conto[1], "Ricavi vendite");
             metti(m, f->avere[1], "100");
             return std::pair{f->Text1, f->command1};
         },
         {G},
         fare("data di registrazione non anteriore al 31/01/" + anno)},
        {"manual purchase register line", "e15",
         [&](QWidget* w, Modo m, const QString& a) {
             auto* f = static_cast<vat::forms::RMIVA*>(w);
             metti(m, f->text2F, n(m, "F-8"));
             metti(m, f->text3, "10/01/" + a);
             metti(m, f->text4, n(m, "5"));
             metti(m, f->text5, "Neri Forniture Srl");
             metti(m, f->text6, "100");
             metti(m, f->text7, "22");
             metti(m, f->text8, "22");
             return std::pair{f->Text9, f->command1};
         },
         {A, L},
         febbraio},
        {"manual sales register line", "e15",
         [&](QWidget* w, Modo m, const QString& a) {
             auto* f = static_cast<vat::forms::RMIVA*>(w);
             QTest::mouseClick(f->Option2, Qt::LeftButton);
             metti(m, f->text2, n(m, "8"));
             metti(m, f->text3, "10/01/" + a);
             metti(m, f->text5, "Bianchi Srl");
             metti(m, f->text6, "100");
             metti(m, f->text7, "22");
             metti(m, f->text8, "22");
             return std::pair{f->Text9, f->command1};
         },
         {V, L},
         febbraio},
        {"manual deferred item", "e18",
         [&](QWidget* w, Modo m, const QString&) {
             auto* f = static_cast<vat::forms::RMIVA5*>(w);
             metti(m, f->text2, n(m, "9"));
             metti(m, f->text5, "Bianchi Srl");
             metti(m, f->text6, "100");
             metti(m, f->text7, "22");
             metti(m, f->text8, "22");
             return std::pair{f->text3, f->command1};  // a sales item's period is its invoice's date
         },
         {L},
         fare("data del documento non anteriore al 01/02/" + anno)},
        {"collection dated", "e10b",
         [&](QWidget* w, Modo, const QString&) {
             auto* f = static_cast<MCIF6*>(w);
             EXPECT_GE(f->List1->count(), 1);
             f->List1->item(0)->setSelected(true);
             return std::pair{f->Text1, f->command1};
         },
         {G, L},
         // One date, the giro's day and the items' collection: each named to the day its book takes.
         "\nDarle, con la sua revisione, una data di registrazione non anteriore al 31/01/" + anno +
             " e una data dell'incasso non anteriore al 01/02/" + anno + "."},
    };
    const QString a = QString::fromStdString(anno);
    for (Modo m : {Modo::Mouse, Modo::Tasti}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + (m == Modo::Mouse ? ", by mouse" : ", by keys"));
            w->esegui_voce_menu(c.voce);
            QWidget* f = w->area()->activeSubWindow() ? w->area()->activeSubWindow()->widget() : nullptr;
            ASSERT_NE(f, nullptr);
            auto [data, registra] = c.riempi(f, m, a);
            if (m == Modo::Mouse) {
                data->imposta_testo("20/01/" + a);
                amb.messaggi.azzera();
                amb.messaggi.risposte = {core::RISPOSTA_SI};
                QTest::mouseClick(registra, Qt::LeftButton);
            } else {
                // First a date of April, left, then January typed over it with the cursor still there.
                metti(m, data, "15/04/" + a);
                QTest::keyClick(data, Qt::Key_Tab);
                metti(m, data, "20/01/" + a);
                amb.messaggi.azzera();
                amb.messaggi.risposte = {core::RISPOSTA_SI};
                QTest::keyClick(data, Qt::Key_R, Qt::AltModifier);
            }
            std::vector<std::string> avvisi;
            for (const auto& v : amb.messaggi.chiamate)
                if (v.titolo == "ATTENZIONE") avvisi.push_back(v.prompt);
            std::string atteso;
            for (const std::string& l : c.libri) atteso += (atteso.empty() ? "" : "\n") + l;
            atteso += c.fare;
            ASSERT_FALSE(avvisi.empty()) << amb.messaggi.tutto();
            EXPECT_EQ(avvisi.back(), atteso) << amb.messaggi.tutto();
            if (m == Modo::Tasti) {
                EXPECT_EQ(avvisi.size(), 1u) << amb.messaggi.tutto();
            }
            amb.messaggi.azzera();
            chiudi_tutto();
        }
    }
}

// The takings of 31 January registered on 2 February: the journal's day is after the print, but their VAT counts
// in January, settled for good. The save names that settlement and the document's date, which the registration
// date alone never showed.
TEST_F(LatePostingsAtTheSave, TheTakingsOfASettledDayNameTheirSettlementAtTheSave) {
    auto* f = apri<postings::forms::mcco>("sb4");
    ASSERT_NE(f, nullptr);
    const QString a = QString::fromStdString(anno);
    metti(Modo::Tasti, f->Text1, "02/02/" + a);
    metti(Modo::Tasti, f->text2, "31");
    metti(Modo::Tasti, f->text3, "31/01/" + a);
    metti(Modo::Tasti, f->text5, "Cassa");
    metti(Modo::Tasti, f->righe->controp[0], "Ricavi vendite");
    metti(Modo::Tasti, f->righe->imponibile[0], "122");
    metti(Modo::Tasti, f->righe->codiva[0], "22");
    metti(Modo::Tasti, f->righe->controp[1], "");
    EXPECT_EQ(amb.messaggi.tutto(), "");  // nothing printed for good holds February
    QTest::keyClick(f->righe->controp[1], Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "ATTENZIONE");
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "L'iva registrata rientra nella liquidazione di Gennaio, stampata in definitivo" + ATTENDE_LIQUIDAZIONE +
                  fare("data del documento non anteriore al 01/02/" + anno));
}

}  // namespace
