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
#include <algorithm>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <QTest>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/definitiva.h"
#include "core/forms/campi.h"
#include "core/store/records/contatore.h"
#include "core/testo.h"
#include "support/archivi_prova.h"
#include "journal/annullamento_riga.h"
#include "journal/forms/annsr.h"
#include "journal/forms/mcmg.h"
#include "journal/forms/mcmg2.h"
#include "journal/voci_rilasciate.h"
#include "journal/forms/uscite_prova.h"
#include "journal/libro_giornale.h"
#include "postings/acquisti.h"
#include "postings/forms/archivi_anno.h"
#include "postings/forms/documento_iva.h"
#include "postings/forms/varia.h"
#include "postings/iva_differita.h"
#include "postings/forms/mcco.h"
#include "postings/forms/mcfa.h"
#include "postings/forms/mcfv.h"
#include "postings/forms/mcif6.h"
#include "support/forms/programma.h"
#include "support/stampe_prova.h"
#include "vat/forms/liqiva.h"
#include "vat/forms/rmiva.h"
#include "vat/forms/rmiva5.h"
#include "vat/forms/stri.h"
#include "vat/forms/viva.h"
#include "vat/iva_sospesa_manuale.h"
#include "vat/liquidazione.h"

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
    // Month `mese` (1..12) settled for good from the settlement's menu entry, its document sent to `stampante`.
    void liquida_per_sempre(int mese, test::StampanteUscite& stampante) {
        auto* f = apri<vat::forms::LIQIVA>("e6");
        ASSERT_NE(f, nullptr);
        f->Check1->setChecked(true);
        f->periodo.mese[static_cast<std::size_t>(mese - 1)]->click();
        test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
        chiudi_tutto();
    }
    // March settled for good, its document printed.
    void marzo_per_sempre() {
        test::StampanteUscite stampante;
        liquida_per_sempre(3, stampante);
        ASSERT_EQ(stampante.stampe, 1) << amb.messaggi.tutto();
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

// Receipts are settled by their document's month: their document's date says it (below), as their save does.
TEST_F(LatePostingForms, TheDateOfAVatDocumentInASettledPeriodNamesTheSettlement) {
    marzo_per_sempre();
    const std::string anno = ctx.anno_lavoro;
    const std::string marzo =
        "L'iva registrata cade nel periodo della liquidazione di Marzo, stampata in definitivo senza di essa" +
        ATTENDE_LIQUIDAZIONE;
    EXPECT_EQ(data_lasciata<postings::forms::MCFA>("sb3", "20/03/" + anno),
              marzo + fare("data di registrazione non anteriore al 01/04/" + anno));
    EXPECT_EQ(data_lasciata<postings::forms::mcfv>("sb2", "31/03/" + anno),
              marzo + fare("data di registrazione non anteriore al 01/04/" + anno));
    // Receipts count in their document's month: their registration date names no settlement.
    EXPECT_EQ(data_lasciata<postings::forms::mcco>("sb4", "01/03/" + anno), "");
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
        conti_e_parti();
        if (HasFatalFailure()) return;
        ctx.data_oggi = "15/04/" + anno;
        gennaio_per_sempre();
    }
    // The accounts and parties the documents name.
    void conti_e_parti() {
        anno = ctx.anno_lavoro;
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
    }
    void gennaio_per_sempre() {
        test::StampanteUscite stampante;
        liquida_per_sempre(1, stampante);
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
        "L'iva registrata cade nel periodo della liquidazione di Gennaio, stampata in definitivo senza di essa" +
        ATTENDE_LIQUIDAZIONE;
    const std::string febbraio = fare("data di registrazione non anteriore al 01/02/" + anno);
    // A register line registered by hand can only be annulled and registered again.
    const std::string a_mano = "\nAnnullarla (Iva > Annullamento registrazione) e registrarla di nuovo con una data di "
                               "registrazione non anteriore al 01/02/" + anno + ".";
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
         a_mano},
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
         a_mano},
        {"manual deferred item", "e18",
         [&](QWidget* w, Modo m, const QString&) {
             auto* f = static_cast<vat::forms::RMIVA5*>(w);
             metti(m, f->text2, n(m, "9"));
             metti(m, f->text5, "Bianchi Srl");
             metti(m, f->text6, "100");
             metti(m, f->text7, "22");
             metti(m, f->text8, "22");
             return std::pair{f->text3, f->command1};
         },
         // Open, no settlement waits for it: the one of its collection takes it.
         {},
         ""},
        {"collection dated", "e10b",
         [&](QWidget* w, Modo, const QString&) {
             auto* f = static_cast<MCIF6*>(w);
             EXPECT_GE(f->List1->count(), 1);
             f->List1->item(0)->setSelected(true);
             return std::pair{f->Text1, f->command1};
         },
         {G, L},
         // One date, the giro's day and the items' collection, the day both books take; annulled and made again.
         "\nAnnullarla (Prima nota > Revisione, poi Varia) e registrarla di nuovo con una data di registrazione non "
         "anteriore al 01/02/" + anno + "."},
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
            if (atteso.empty()) {
                EXPECT_TRUE(avvisi.empty()) << amb.messaggi.tutto();
                amb.messaggi.azzera();
                chiudi_tutto();
                continue;
            }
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
// in January, settled for good, and so does February's. Leaving the registration date says nothing of a
// settlement; leaving the document's date names January's, as the save does, with the document's date.
TEST_F(LatePostingsAtTheSave, TheTakingsOfASettledDayNameTheirSettlementAtTheSave) {
    test::StampanteUscite stampante;
    liquida_per_sempre(2, stampante);
    ASSERT_EQ(stampante.stampe, 1) << amb.messaggi.tutto();
    amb.messaggi.azzera();

    auto* f = apri<postings::forms::mcco>("sb4");
    ASSERT_NE(f, nullptr);
    const QString a = QString::fromStdString(anno);
    const std::string gennaio =
        "L'iva registrata cade nel periodo della liquidazione di Gennaio, stampata in definitivo senza di essa" +
        ATTENDE_LIQUIDAZIONE +
        fare("data del documento non anteriore al 01/03/" + anno);
    metti(Modo::Tasti, f->Text1, "02/02/" + a);
    metti(Modo::Tasti, f->text2, "31");
    EXPECT_EQ(amb.messaggi.tutto(), "");  // the journal holds no 2 February
    metti(Modo::Tasti, f->text3, "31/01/" + a);
    metti(Modo::Tasti, f->text5, "Cassa");
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, gennaio);
    amb.messaggi.azzera();
    metti(Modo::Tasti, f->righe->controp[0], "Ricavi vendite");
    metti(Modo::Tasti, f->righe->imponibile[0], "122");
    metti(Modo::Tasti, f->righe->codiva[0], "22");
    metti(Modo::Tasti, f->righe->controp[1], "");
    QTest::keyClick(f->righe->controp[1], Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "ATTENZIONE");
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, gennaio);
}

// The journal printed for good to 31/05, the VAT registers to February, the settlements to February; a document
// of 28/01 found late. Every book names the one date all of them take (31/05), and none takes what another waits
// for: revised to 16/03 the journal still waits for it, so March's register and settlement wait too. Revised to
// 31/05 it goes into March's settlement and register no more, and June's journal prints it first, after the book's
// last line, its totals going on from May's.
class OneDateForEveryBook : public LatePostingsAtTheSave {
protected:
    test::StampanteUscite stampante;

    void SetUp() override {
        // No January prints of the base: this case prints its own.
        LatePostingForms::SetUp();
        if (HasFatalFailure()) return;
        conti_e_parti();
        ctx.data_oggi = "10/06/" + anno;
    }

    struct Documento {
        const char* voce;           // its menu entry
        const char* registro;       // its register's menu entry
        int numero;                 // its number (a purchase's protocol too)
    };
    // A document of `d` dated `data` saved through its window: the words said.
    std::string registra(const Documento& d, const std::string& data, const std::string& descrizione) {
        w->esegui_voce_menu(d.voce);
        QWidget* f = w->area()->activeSubWindow() ? w->area()->activeSubWindow()->widget() : nullptr;
        if (!f) return "no window";
        const QString n = QString::number(d.numero);
        const QString a = QString::fromStdString(anno);
        postings::forms::RigheIva* righe = nullptr;
        if (auto* v = qobject_cast<postings::forms::mcfv*>(f)) {
            metti(Modo::Mouse, v->text2, n);
            metti(Modo::Mouse, v->text5, "Bianchi Srl");
            righe = v->righe;
        } else if (auto* c = qobject_cast<postings::forms::MCFA*>(f)) {
            metti(Modo::Mouse, c->text2, "F-" + n);
            metti(Modo::Mouse, c->text7, n);
            metti(Modo::Mouse, c->text5, "Neri Forniture Srl");
            righe = c->righe;
        }
        auto* doc = qobject_cast<postings::forms::ModuloDocumentoIva*>(f);
        if (!righe || !doc) return "no document window";
        metti(Modo::Mouse, doc->text3, QString::fromStdString(data).left(6) + a);
        metti(Modo::Mouse, doc->text4, QString::fromStdString(descrizione));
        for (auto [campo, testo] : {std::pair<QLineEdit*, QString>{righe->controp[0], qobject_cast<postings::forms::MCFA*>(f) ? "Merci c/acquisti" : "Ricavi vendite"},
                                    {righe->imponibile[0], "100"}, {righe->codiva[0], "22"}}) {
            campo->setFocus(Qt::TabFocusReason);
            campo->selectAll();
            QTest::keyClicks(campo, testo);
        }
        righe->importoiva[0]->setFocus(Qt::TabFocusReason);
        doc->Text1->imposta_testo(QString::fromStdString(data));
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        QTest::mouseClick(f->findChild<QPushButton*>("command1"), Qt::LeftButton);
        const std::string detto = amb.messaggi.tutto();
        amb.messaggi.azzera();
        chiudi_tutto();
        return detto;
    }
    // The year's files of `codici`, as text.
    std::string archivi(std::initializer_list<const char*> codici) { return test::archivi_anno(amb.store, anno, codici); }
    // The posting of `descrizione`, as the journal holds it now.
    std::string numero_di(const std::string& descrizione) {
        std::string numero;
        for (const auto& r : test::righe_giornale(ctx))
            if (core::senza_spazi(r.descrizione) == descrizione) numero = r.numero_registrazione;
        return numero;
    }
    // Its registration date changed to `data` through "Prima nota" > "Revisione": the words said.
    std::string rivedi(const std::string& descrizione, const std::string& data) {
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI, core::RISPOSTA_SI};
        test::varia(w.get(), anno, numero_di(descrizione), [&](QWidget* m) {
            auto* f = m->findChild<postings::forms::ModuloDocumentoIva*>();
            ASSERT_NE(f, nullptr);
            f->Text1->imposta_testo(QString::fromStdString(data));
            f->findChild<QPushButton*>("command1")->click();
            EXPECT_FALSE(f->isVisible()) << amb.messaggi.tutto();
            if (m->isVisible()) test::chiudi_dalla_cornice(m);
        });
        const std::string detto = amb.messaggi.tutto();
        amb.messaggi.azzera();
        return detto;
    }
    // Month `mese` (1..12) settled for good from "Iva" > "Liquidazione": what was said; `uscita` whether it went out.
    std::string liquida(int mese, bool uscita) {
        const int prima = stampante.stampe;
        amb.messaggi.azzera();
        liquida_per_sempre(mese, stampante);
        EXPECT_EQ(stampante.stampe, prima + (uscita ? 1 : 0)) << amb.messaggi.tutto();
        return esito();
    }
    // Month `mese` of the register of menu entry `voce` printed for good.
    std::string registro(const char* voce, int mese, bool uscita) {
        const int prima = stampante.stampe;
        auto* r = apri<vat::forms::STRI>(voce);
        if (!r) return "no window";
        r->Check1->setChecked(true);
        r->mese[static_cast<std::size_t>(mese - 1)]->click();
        amb.messaggi.azzera();
        test::fai_uscire(r, r->command1, r->Check2, test::Uscita::StampataDiretta, stampante, {});
        EXPECT_EQ(stampante.stampe, prima + (uscita ? 1 : 0)) << amb.messaggi.tutto();
        return esito();
    }
    // Month `numero`, or quarter `numero` when `trimestre`, settled for good from "Iva" > "Liquidazione", its
    // questions answered `risposte`: what was said; `righe` gets the lines of its document when it went out.
    std::string liquida_periodo(bool trimestre, int numero, bool uscita, std::vector<std::string>* righe = nullptr,
                                const std::vector<int>& risposte = {}) {
        const int prima = stampante.stampe;
        auto* f = apri<vat::forms::LIQIVA>("e6");
        if (!f) return "no window";
        f->Check1->setChecked(true);
        (trimestre ? f->periodo.Option2 : f->periodo.Option1)->click();
        const auto i = static_cast<std::size_t>(numero - 1);
        (trimestre ? f->periodo.trim[i] : f->periodo.mese[i])->click();
        amb.messaggi.azzera();
        amb.messaggi.risposte = risposte;
        test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
        EXPECT_EQ(stampante.stampe, prima + (uscita ? 1 : 0)) << amb.messaggi.tutto();
        if (righe) {
            righe->clear();
            if (uscita)
                for (const auto& pagina : f->controllo().documento().pagine())
                    righe->insert(righe->end(), pagina.begin(), pagina.end());
        }
        return esito();
    }
    // "Iva" > "Situazione Iva" of month `numero`, or quarter when `trimestre`: the VAT of purchases and of sales shown.
    std::pair<std::string, std::string> situazione(bool trimestre, int numero) {
        auto* f = apri<vat::forms::VIVA>("e9");
        if (!f) return {"no window", ""};
        (trimestre ? f->opzioni.Option2 : f->opzioni.Option1)->click();
        const auto i = static_cast<std::size_t>(numero - 1);
        (trimestre ? f->opzioni.trim[i] : f->opzioni.mese[i])->click();
        QTest::mouseClick(f->command1, Qt::LeftButton);
        const std::pair<std::string, std::string> iva{f->Label7->text().toStdString(), f->Label8->text().toStdString()};
        esito();
        return iva;
    }
    // The journal from `dal` to `al` printed for good from "Contabilità" > "Giornale contabilità": its pages.
    std::vector<std::vector<std::string>> giornale(const std::string& dal, const std::string& al, bool uscita,
                                                   std::string& detto) {
        const int prima = stampante.stampe;
        auto* g = apri<journal::forms::STGC>("c6");
        if (!g) return {};
        for (auto [campo, giorno] : {std::pair{g->Text1, dal}, {g->text2, al}}) {
            campo->setFocus(Qt::TabFocusReason);
            campo->setText(QString::fromStdString(giorno));
        }
        g->Check1->setChecked(true);
        amb.messaggi.azzera();
        test::fai_uscire(g, g->command1, g->Check2, test::Uscita::StampataDiretta, stampante, {});
        EXPECT_EQ(stampante.stampe, prima + (uscita ? 1 : 0)) << amb.messaggi.tutto();
        auto pagine = uscita ? g->controllo().documento().pagine() : decltype(g->controllo().documento().pagine()){};
        detto = esito();
        return {pagine.begin(), pagine.end()};
    }
    // The case run for a document of `d`'s kind.
    void caso(const Documento& d);
    // The journal's last day printed set to `giorno` ("mmdd"), as an earlier version could leave it.
    void giornale_fino_al(const std::string& giorno) {
        core::UnitaDiLavoro unita(ctx.hnd_pr);
        core::RecContatore g;
        ASSERT_EQ(ctx.hnd_pr.leggi_uguale("giornale", g), core::STATO_OK);
        g.valore_testo = anno + giorno;
        ASSERT_EQ(ctx.hnd_pr.scrivi("giornale", g, core::SCRIVI), core::STATO_OK);
        ASSERT_EQ(unita.conferma(), core::STATO_OK);
    }
    void sposta_stampe(const std::string& libro, const std::string& altro) { test::sposta_stampe(ctx, libro, altro); }
    // A deferred-VAT item of 08/01 registered by hand for Bianchi Srl and one for Neri Forniture Srl, collected
    // and paid with the VAT giro on `giorno` ("dd/mm/"): "Incasso tardivo", "Pagamento tardivo".
    void incasso_e_pagamento(const std::string& giorno) {
        for (bool pagamento : {false, true}) {
            vat::VoceManuale v;
            v.numero = pagamento ? "F-9" : "9";
            v.data_documento = v.data_registrazione = "08/01/" + anno;
            v.cliente = pagamento ? "Neri Forniture Srl" : "Bianchi Srl";
            v.imponibile = *core::Valuta::da_testo("100");
            v.codice_iva = "22";
            v.imposta = *core::Valuta::da_testo("22");
            const auto voce =
                vat::registra_voce_manuale(ctx, v, pagamento ? vat::sospese_acquisti() : vat::sospese_vendite());
            ASSERT_FALSE(voce.chiave.empty()) << amb.messaggi.tutto();
            postings::IncassoDifferito p;
            p.data_registrazione = p.data_documento = giorno + anno;
            p.numero = pagamento ? "P1" : "3";
            p.descrizione = pagamento ? "Pagamento tardivo" : "Incasso tardivo";
            p.cliente = v.cliente;
            p.contropartita = "Cassa";
            p.voci = {voce.chiave};
            const auto r = postings::registra_incasso_differito(
                ctx, p, pagamento ? postings::differita_pagamento() : postings::differita_incasso());
            ASSERT_EQ(r.esito, postings::EsitoDifferito::Registrato) << amb.messaggi.tutto();
        }
        amb.messaggi.azzera();
    }
    // A purchase of 10/01, the journal printed for good to `fino_al` ("dd/mm"), January and February settled;
    // then the collection and the payment of `giorno` found late.
    void tardivi(const std::string& fino_al, const std::string& giorno) {
        const std::string a = "/" + anno;
        std::string detto;
        ASSERT_EQ(registra({"sb3", "e4", 1}, "10/01" + a, "A tempo"), "");
        giornale("01/01" + a, fino_al + a, true, detto);
        ASSERT_EQ(detto, "");
        for (int m : {1, 2}) ASSERT_EQ(liquida(m, true), "");
        incasso_e_pagamento(giorno);
    }
    // The posting of `descrizione` chosen in "Prima nota" > "Revisione" and its annulment answered "Sì": what was
    // said.
    std::string annulla(const std::string& descrizione) {
        const std::string numero = numero_di(descrizione);
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* a = qobject_cast<journal::forms::AMC*>(m);
            ASSERT_NE(a, nullptr);
            test::scegli_registrazione(a, anno, numero);
            if (HasFatalFailure()) return;
            a->Command2->click();
            if (a->isVisible()) a->reject();
        });
        w->esegui_voce_menu("b2");
        return esito();
    }
    // The collection and the payment annulled, no print holding them.
    void annulla_incasso_e_pagamento() {
        for (const char* d : {"Incasso tardivo", "Pagamento tardivo"}) {
            const std::string detto = annulla(d);
            EXPECT_NE(detto.find("Confermare l'annullamento?"), std::string::npos) << detto;
            EXPECT_EQ(numero_di(d), "");
        }
    }
    // A posting as the books name it: "n. 12 del 10/03/2026 Incasso tardivo".
    std::string nome(const std::string& descrizione, const std::string& giorno) {
        return "n. " + std::to_string(std::stoi(numero_di(descrizione))) + " del " + giorno + anno + " " + descrizione;
    }
    std::string esito() {
        const std::string detto = amb.messaggi.tutto();
        amb.messaggi.azzera();
        chiudi_tutto();
        return detto;
    }
    // The key of the journal line of `descrizione` on account `conto` (any of its lines for none).
    std::string chiave_riga(const std::string& descrizione, const std::string& conto = {}) {
        std::string chiave;
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(ctx, mc), core::STATO_OK);
        for (const auto& r : mc.scorri())
            if (core::senza_spazi(r.descrizione) == descrizione && (conto.empty() || r.codice_conto == conto))
                chiave = mc.chiave_record();
        core::chiudi_mov_contabili(ctx, mc);
        return chiave;
    }
    // Line `chiave` deleted through "Prima nota" > "Annullamento singola riga", the notice and every question
    // answered: what was said after the notice.
    std::string annulla_riga(const std::string& chiave) {
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_OK, core::RISPOSTA_SI, core::RISPOSTA_SI};
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* f = qobject_cast<journal::forms::annsr*>(m);
            ASSERT_NE(f, nullptr);
            f->Text1->setFocus(Qt::TabFocusReason);
            f->Text1->selectAll();
            QTest::keyClicks(f->Text1, QString::fromStdString("0101" + anno));
            QTest::keyClick(f->Text1, Qt::Key_Tab);
            for (int i = 0; i < f->List1->count(); ++i)
                if (f->List1->item(i)->data(Qt::UserRole).toString().toStdString() == chiave) f->List1->setCurrentRow(i);
            ASSERT_NE(f->List1->currentItem(), nullptr);
            ASSERT_EQ(f->List1->currentItem()->data(Qt::UserRole).toString().toStdString(), chiave);
            QTest::keyClick(f->List1, Qt::Key_E, Qt::AltModifier);
            if (f->isVisible()) f->reject();
        });
        w->esegui_voce_menu("b8");
        std::string detto;
        for (std::size_t i = 1; i < amb.messaggi.chiamate.size(); ++i)
            detto += (detto.empty() ? "" : "\n") + amb.messaggi.chiamate[i].prompt;
        amb.messaggi.azzera();
        chiudi_tutto();
        return detto;
    }
};

// Every "non anteriore al dd/mm/yyyy" a text names.
std::set<std::string> date_nominate(const std::string& testo) {
    std::set<std::string> date;
    const std::regex data("non anteriore al ([0-9]{2}/[0-9]{2}/[0-9]{4})");
    for (auto i = std::sregex_iterator(testo.begin(), testo.end(), data); i != std::sregex_iterator(); ++i)
        date.insert((*i)[1]);
    return date;
}

// The numbered lines of journal pages ("0000012 28/01/..."), and the debit of their progressive totals.
struct Libro {
    std::vector<std::string> righe;
    std::string dare;
};
Libro libro(const std::vector<std::vector<std::string>>& pagine) {
    Libro l;
    for (const auto& p : pagine)
        for (const std::string& r : p) {
            if (r.size() > 8 && std::isdigit(static_cast<unsigned char>(r[0])) && r[7] == ' ') l.righe.push_back(r);
            if (r.rfind("Dare : ", 0) == 0) l.dare = r.substr(7);
        }
    return l;
}

void OneDateForEveryBook::caso(const Documento& d) {
    {
        const std::string a = "/" + anno;
        ASSERT_EQ(registra(d, "10/01" + a, "A tempo"), "");
        std::string detto;
        const Libro maggio = libro(giornale("01/01" + a, "31/05" + a, true, detto));
        ASSERT_EQ(detto, "");
        ASSERT_EQ(maggio.righe.size(), 3u);
        for (int m : {1, 2}) {
            ASSERT_EQ(liquida(m, true), "");
            ASSERT_EQ(registro(d.registro, m, true), "");
        }

        // Found late: the save, the journal, the register and the settlement all name 31/05.
        Documento tardivo = d;
        tardivo.numero = 2;
        const std::string salvato = registra(tardivo, "28/01" + a, "Tardiva");
        EXPECT_EQ(date_nominate(salvato), std::set<std::string>{"31/05" + a}) << salvato;
        EXPECT_NE(salvato.find("Il giornale di contabilità è stampato in definitivo fino al 31/05" + a), std::string::npos)
            << salvato;
        giornale("01/06" + a, "30/06" + a, false, detto);
        EXPECT_EQ(detto, "Il giornale è stampato in definitivo fino al 31/05" + a +
                             " e ha registrazioni di giorni già stampati che nessuna stampa in definitivo contiene:\nn. " +
                             std::to_string(std::stoi(numero_di("Tardiva"))) + " del 28/01" + a +
                             " Tardiva\nDare a ciascuna, con la sua revisione, una data di registrazione non anteriore "
                             "al 31/05" + a + ": la stampa in definitivo la riporta dopo l'ultima riga stampata");
        for (const std::string& rifiuto : {liquida(3, false), registro(d.registro, 3, false)})
            EXPECT_EQ(date_nominate(rifiuto), std::set<std::string>{"31/05" + a}) << rifiuto;

        // Revised to 16/03, the day an earlier word proposed: the journal still waits, and so do March's books.
        const std::string marzo = rivedi("Tardiva", "16/03" + a);
        EXPECT_EQ(date_nominate(marzo), std::set<std::string>{"31/05" + a}) << marzo;
        for (const std::string& rifiuto : {liquida(3, false), registro(d.registro, 3, false)}) {
            EXPECT_EQ(date_nominate(rifiuto), std::set<std::string>{"31/05" + a}) << rifiuto;
            EXPECT_NE(rifiuto.find("n. " + std::to_string(std::stoi(numero_di("Tardiva"))) + " del 16/03" + a +
                                   " Tardiva"),
                      std::string::npos)
                << rifiuto;
        }

        // Revised to the date named: March's books go out without it, June's journal takes it first.
        const std::string ultimo = rivedi("Tardiva", "31/05" + a);
        EXPECT_TRUE(date_nominate(ultimo).empty()) << ultimo;
        EXPECT_EQ(liquida(3, true), "");
        EXPECT_EQ(registro(d.registro, 3, true), "");
        const Libro giugno = libro(giornale("01/06" + a, "30/06" + a, true, detto));
        EXPECT_EQ(detto, "");
        ASSERT_EQ(giugno.righe.size(), 3u);
        EXPECT_EQ(giugno.righe[0].substr(0, 18), "0000004 31/05" + a);
        EXPECT_EQ(giugno.righe[2].substr(0, 7), "0000006");
        EXPECT_EQ(maggio.dare, "122,00");
        EXPECT_EQ(giugno.dare, "244,00");
    }
}

TEST_F(OneDateForEveryBook, APurchaseAndThePurchasesRegister) { caso({"sb3", "e4", 1}); }

// The journal printed to 31/01, the settlements to February: a purchase of 20/01 takes 01/03, the first day both
// books take, in the save's word and in the journal's refusal alike.
TEST_F(OneDateForEveryBook, TheJournalNamesTheDayTheSettlementTakesToo) {
    const std::string a = "/" + anno;
    std::string detto;
    giornale("01/01" + a, "31/01" + a, true, detto);
    ASSERT_EQ(detto, "");
    for (int m : {1, 2}) ASSERT_EQ(liquida(m, true), "");
    const std::string salvato = registra({"sb3", "e4", 1}, "20/01" + a, "Tardiva");
    EXPECT_EQ(date_nominate(salvato), std::set<std::string>{"01/03" + a}) << salvato;
    giornale("01/02" + a, "28/02" + a, false, detto);
    EXPECT_EQ(detto, "Il giornale è stampato in definitivo fino al 31/01" + a +
                         " e ha registrazioni di giorni già stampati che nessuna stampa in definitivo contiene:\nn. " +
                         std::to_string(std::stoi(numero_di("Tardiva"))) + " del 20/01" + a +
                         " Tardiva\nDare a ciascuna, con la sua revisione, una data di registrazione non anteriore "
                         "al 01/03" + a);
}

// The journal printed to 31/01, the purchase register and the settlements to February: a purchase of 10/02 saved
// late is in no page of the journal yet, but February's register and settlement went out without it. February's
// journal waits for it too, naming 01/03: once in a page it could never move where those books take it.
TEST_F(OneDateForEveryBook, TheJournalWaitsForADocumentTheVatBooksWaitFor) {
    const std::string a = "/" + anno;
    std::string detto;
    giornale("01/01" + a, "31/01" + a, true, detto);
    ASSERT_EQ(detto, "");
    for (int m : {1, 2}) {
        ASSERT_EQ(liquida(m, true), "");
        ASSERT_EQ(registro("e4", m, true), "");
    }
    const std::string salvato = registra({"sb3", "e4", 1}, "10/02" + a, "Tardiva");
    EXPECT_EQ(date_nominate(salvato), std::set<std::string>{"01/03" + a}) << salvato;
    giornale("01/02" + a, "28/02" + a, false, detto);
    EXPECT_NE(detto.find("nel periodo da stampare, registrazioni di documenti che un registro iva o una liquidazione"),
              std::string::npos)
        << detto;
    EXPECT_NE(detto.find("n. " + std::to_string(std::stoi(numero_di("Tardiva"))) + " del 10/02" + a + " Tardiva"),
              std::string::npos)
        << detto;
    EXPECT_EQ(date_nominate(detto), std::set<std::string>{"01/03" + a}) << detto;

    // Revised to the date named, February's journal goes out without it and March's books take it.
    EXPECT_TRUE(date_nominate(rivedi("Tardiva", "01/03" + a)).empty());
    const Libro febbraio = libro(giornale("01/02" + a, "28/02" + a, true, detto));
    EXPECT_EQ(detto, "");
    EXPECT_TRUE(febbraio.righe.empty());
    EXPECT_EQ(liquida(3, true), "");
    EXPECT_EQ(registro("e4", 3, true), "");
    const Libro marzo = libro(giornale("01/03" + a, "31/03" + a, true, detto));
    EXPECT_EQ(detto, "");
    EXPECT_EQ(marzo.righe.size(), 3u);
}

// A purchase that March's settlement counted while the journal, printed to 31/05, held it in no page (the state an
// earlier settlement could leave, built here by setting the journal's counter back while March went out): it can
// no longer move, so June's journal takes it after the book's last line, says so, and the totals count it.
TEST_F(OneDateForEveryBook, APostingAVatPrintHoldsIsTakenAfterTheBooksLastLine) {
    const std::string a = "/" + anno;
    std::string detto;
    ASSERT_EQ(registra({"sb3", "e4", 1}, "10/01" + a, "A tempo"), "");
    const Libro maggio = libro(giornale("01/01" + a, "31/05" + a, true, detto));
    ASSERT_EQ(detto, "");
    for (int m : {1, 2}) ASSERT_EQ(liquida(m, true), "");
    ASSERT_FALSE(registra({"sb3", "e4", 2}, "16/03" + a, "Presa").empty());
    giornale_fino_al("0228");
    ASSERT_EQ(liquida(3, true), "");
    giornale_fino_al("0531");

    const Libro giugno = libro(giornale("01/06" + a, "30/06" + a, true, detto));
    EXPECT_NE(detto.find("La stampa in definitivo ha riportato dopo l'ultima riga stampata la registrazione"),
              std::string::npos)
        << detto;
    EXPECT_NE(detto.find(" del 16/03" + a + " Presa"), std::string::npos) << detto;
    ASSERT_EQ(giugno.righe.size(), 3u);
    EXPECT_EQ(giugno.righe[0].substr(0, 18), "0000004 16/03" + a);
    EXPECT_EQ(maggio.dare, "122,00");
    EXPECT_EQ(giugno.dare, "244,00");
}

// A settlement counts a collection's or payment's VAT by the items it released, not by its posting: the books ask
// each other through them. The journal printed to 31/05, the settlements to February; a collection and a payment
// with the VAT giro dated 10/03 found late. March's settlement waits for them, naming 31/05: counted, they could
// never move where the journal takes them, since a settlement holding their items refuses their annulment. Annulled
// and made again on 31/05, March goes out without them and June's journal prints them first.
TEST_F(OneDateForEveryBook, ASettlementWaitsForACollectionAndAPaymentTheJournalWaitsFor) {
    const std::string a = "/" + anno;
    std::string detto;
    tardivi("31/05", "10/03/");
    if (HasFatalFailure()) return;

    const std::string rifiuto = liquida(3, false);
    for (const char* d : {"Incasso tardivo", "Pagamento tardivo"})
        EXPECT_NE(rifiuto.find(nome(d, "10/03/")), std::string::npos) << rifiuto;
    EXPECT_EQ(date_nominate(rifiuto), std::set<std::string>{"31/05" + a}) << rifiuto;

    annulla_incasso_e_pagamento();
    incasso_e_pagamento("31/05/");
    EXPECT_EQ(liquida(3, true), "");
    const Libro giugno = libro(giornale("01/06" + a, "30/06" + a, true, detto));
    EXPECT_EQ(detto, "");
    ASSERT_FALSE(giugno.righe.empty());
    EXPECT_EQ(giugno.righe[0].substr(0, 18), "0000004 31/05" + a);
}

// The journal printed to 31/01, the settlements to February: a collection and a payment dated 10/02 found late are
// in no page yet, but February's settlement went out without their items. February's journal waits for them,
// naming 01/03, the first day both books take.
TEST_F(OneDateForEveryBook, TheJournalWaitsForACollectionAndAPaymentTheSettlementWaitsFor) {
    const std::string a = "/" + anno;
    std::string detto;
    tardivi("31/01", "10/02/");
    if (HasFatalFailure()) return;

    giornale("01/02" + a, "28/02" + a, false, detto);
    for (const char* d : {"Incasso tardivo", "Pagamento tardivo"})
        EXPECT_NE(detto.find(nome(d, "10/02/")), std::string::npos) << detto;
    EXPECT_EQ(date_nominate(detto), std::set<std::string>{"01/03" + a}) << detto;

    annulla_incasso_e_pagamento();
    incasso_e_pagamento("01/03/");
    EXPECT_TRUE(libro(giornale("01/02" + a, "28/02" + a, true, detto)).righe.empty());
    EXPECT_EQ(detto, "");
    EXPECT_EQ(liquida(3, true), "");
}

// A collection and a payment whose items March's settlement counted while the journal, printed to 31/05, held them
// in no page (built as an earlier version could leave it): their annulment is refused, so June's journal takes
// them after the book's last line and says so.
TEST_F(OneDateForEveryBook, ACollectionAndAPaymentASettlementHoldsAreTakenAfterTheBooksLastLine) {
    const std::string a = "/" + anno;
    std::string detto;
    tardivi("31/05", "16/03/");
    if (HasFatalFailure()) return;
    giornale_fino_al("0228");
    ASSERT_EQ(liquida(3, true), "");
    giornale_fino_al("0531");
    for (const char* d : {"Incasso tardivo", "Pagamento tardivo"}) {
        EXPECT_NE(annulla(d).find("liquidazione iva in definitivo di Marzo"), std::string::npos);
        EXPECT_NE(numero_di(d), "");
    }

    const Libro giugno = libro(giornale("01/06" + a, "30/06" + a, true, detto));
    EXPECT_NE(detto.find("La stampa in definitivo ha riportato dopo l'ultima riga stampata"), std::string::npos)
        << detto;
    for (const char* d : {"Incasso tardivo", "Pagamento tardivo"})
        EXPECT_NE(detto.find(nome(d, "16/03/")), std::string::npos) << detto;
    ASSERT_FALSE(giugno.righe.empty());
    EXPECT_EQ(giugno.righe[0].substr(0, 18), "0000004 16/03" + a);
}

// December settled for good: a purchase of 15/12 found late has no day of the year left. The save and December's
// purchase register say to remove it from this year and register it in the next one's first period.
TEST_F(OneDateForEveryBook, DecemberSettledSendsALateDocumentToTheNextYear) {
    const std::string a = "/" + anno;
    ASSERT_EQ(liquida(12, true), "");
    const std::string dopo = std::to_string(std::stoi(anno) + 1);
    // The posting's way out; the register, which cannot tell a posting's line from one registered by hand, names
    // both.
    auto nuovo = [&](const std::string& come) {
        return "Nessun periodo del " + anno + " può più prendere il documento: va eliminato da quest'anno (" + come +
               ") e registrato nel " + dopo + ", con una data del suo primo periodo, dal 01/01/" + dopo +
               " (Azienda > Scelta azienda, anno " + dopo;
    };
    const std::string salvato = registra({"sb3", "e4", 1}, "15/12" + a, "Tardiva");
    EXPECT_NE(salvato.find("e nessuna liquidazione del " + anno + " la può più prendere.\n" +
                           nuovo("Prima nota > Revisione, poi Elimina")),
              std::string::npos)
        << salvato;
    EXPECT_TRUE(date_nominate(salvato).empty()) << salvato;
    const std::string rifiuto = registro("e4", 12, false);
    EXPECT_NE(rifiuto.find("nessuna liquidazione contiene: l'acquisto con protocollo 1 (sezione 1) registrato il 15/12" +
                           a),
              std::string::npos)
        << rifiuto;
    EXPECT_NE(rifiuto.find(nuovo("Prima nota > Revisione, poi Elimina, o, per una riga registrata a mano, Iva > "
                                 "Annullamento registrazione")),
              std::string::npos)
        << rifiuto;
}
TEST_F(OneDateForEveryBook, ASaleAndTheSalesRegister) { caso({"sb2", "e3", 1}); }

// The journal, the purchases register and the settlements printed for good to March; a purchase dated 31/03 saved
// late names 01/04. April's journal does not take it after its last line, as the last day printed would have it:
// the register and the settlement wait for it, and once in a page it could never move. Its refusal names 01/04;
// revised to that day, April goes out in every book with it.
TEST_F(OneDateForEveryBook, TheJournalTakesNoPostingOfItsLastDayTheVatBooksWaitFor) {
    const std::string a = "/" + anno;
    std::string detto;
    ASSERT_EQ(registra({"sb3", "e4", 1}, "10/01" + a, "A tempo"), "");
    giornale("01/01" + a, "31/03" + a, true, detto);
    ASSERT_EQ(detto, "");
    for (int m : {1, 2, 3}) {
        ASSERT_EQ(liquida(m, true), "");
        ASSERT_EQ(registro("e4", m, true), "");
    }
    const std::string salvato = registra({"sb3", "e4", 2}, "31/03" + a, "Tardiva");
    EXPECT_EQ(date_nominate(salvato), std::set<std::string>{"01/04" + a}) << salvato;

    giornale("01/04" + a, "30/04" + a, false, detto);
    EXPECT_NE(detto.find(nome("Tardiva", "31/03/")), std::string::npos) << detto;
    EXPECT_EQ(date_nominate(detto), std::set<std::string>{"01/04" + a}) << detto;
    for (const std::string& rifiuto : {liquida(4, false), registro("e4", 4, false)})
        EXPECT_EQ(date_nominate(rifiuto), std::set<std::string>{"01/04" + a}) << rifiuto;

    EXPECT_TRUE(date_nominate(rivedi("Tardiva", "01/04" + a)).empty());
    const Libro aprile = libro(giornale("01/04" + a, "30/04" + a, true, detto));
    EXPECT_EQ(detto, "");
    ASSERT_EQ(aprile.righe.size(), 3u);
    EXPECT_EQ(aprile.righe[0].substr(0, 18), "0000004 01/04" + a);
    EXPECT_EQ(registro("e4", 4, true), "");
    EXPECT_EQ(liquida(4, true), "");
}

// The same with a sale dated 31/01 after January's journal and settlement: February's journal waits for it,
// naming 01/02, the day the settlement takes.
TEST_F(OneDateForEveryBook, TheJournalTakesNoSaleOfItsLastDayASettlementWaitsFor) {
    const std::string a = "/" + anno;
    std::string detto;
    giornale("01/01" + a, "31/01" + a, true, detto);
    ASSERT_EQ(detto, "");
    ASSERT_EQ(liquida(1, true), "");
    const std::string salvato = registra({"sb2", "e3", 1}, "31/01" + a, "Tardiva");
    EXPECT_EQ(date_nominate(salvato), std::set<std::string>{"01/02" + a}) << salvato;
    giornale("01/02" + a, "28/02" + a, false, detto);
    EXPECT_NE(detto.find(nome("Tardiva", "31/01/")), std::string::npos) << detto;
    EXPECT_EQ(date_nominate(detto), std::set<std::string>{"01/02" + a}) << detto;
}

// The purchases register's January printed for good with nothing in it; a purchase dated 31/01 saved late: the
// register waits for it, naming 01/02. January's settlement waits for it too: counted, it could no longer move to
// February, and the register could take it no more. Revised to 01/02, both books go on.
TEST_F(OneDateForEveryBook, ASettlementWaitsForADocumentTheRegisterWaitsFor) {
    const std::string a = "/" + anno;
    ASSERT_EQ(registro("e4", 1, true), "");
    const std::string salvato = registra({"sb3", "e4", 1}, "31/01" + a, "Tardiva");
    EXPECT_EQ(date_nominate(salvato), std::set<std::string>{"01/02" + a}) << salvato;
    const std::string rifiuto = liquida(1, false);
    EXPECT_NE(rifiuto.find("registrazione con protocollo 1 del 31/01" + a), std::string::npos) << rifiuto;
    EXPECT_EQ(date_nominate(rifiuto), std::set<std::string>{"01/02" + a}) << rifiuto;

    EXPECT_TRUE(date_nominate(rivedi("Tardiva", "01/02" + a)).empty());
    EXPECT_EQ(liquida(1, true), "");
    EXPECT_EQ(registro("e4", 2, true), "");
    EXPECT_EQ(liquida(2, true), "");
}

// A purchase of 31/01 the register waits for, whose journal lines were then all deleted one by one: its register
// lines have no posting and so no revision. January's settlement names the way there is: their annulment and a
// new registration, on 01/02.
TEST_F(OneDateForEveryBook, ADocumentWhosePostingWentLineByLineIsAnnulledAndRegisteredAgain) {
    const std::string a = "/" + anno;
    ASSERT_EQ(registro("e4", 1, true), "");
    ASSERT_FALSE(registra({"sb3", "e4", 1}, "31/01" + a, "Tardiva").empty());
    const std::string numero = numero_di("Tardiva");
    std::vector<std::string> righe;
    for (const auto& r : test::righe_giornale(ctx))
        if (r.numero_registrazione == numero) righe.push_back(chiave_riga("Tardiva", r.codice_conto));
    ASSERT_FALSE(righe.empty());
    for (const std::string& riga : righe) annulla_riga(riga);
    ASSERT_EQ(numero_di("Tardiva"), "");

    const std::string rifiuto = liquida(1, false);
    EXPECT_NE(rifiuto.find("Va annullato (Iva > Annullamento registrazione) e registrato di nuovo con una data di "
                           "registrazione non anteriore al 01/02" + a),
              std::string::npos)
        << rifiuto;
    EXPECT_EQ(rifiuto.find("revisione"), std::string::npos) << rifiuto;
}

// January's settlement counted a purchase of 31/01 that the register's January, printed before it, does not hold
// (the state an earlier version left, built by hiding the register's print while January was settled). The
// document can no longer move, so the register's next print takes it before February's lines and says so.
TEST_F(OneDateForEveryBook, ARegisterTakesADocumentASettlementHoldsInItsNextPrint) {
    const std::string a = "/" + anno;
    ASSERT_EQ(registro("e4", 1, true), "");
    ASSERT_FALSE(registra({"sb3", "e4", 1}, "31/01" + a, "Tardiva").empty());
    sposta_stampe("regia1", "nascosto");
    ASSERT_EQ(liquida(1, true), "");
    sposta_stampe("nascosto", "regia1");
    ASSERT_EQ(registra({"sb3", "e4", 2}, "10/02" + a, "Febbraio"), "");

    const std::string febbraio = registro("e4", 2, true);
    EXPECT_NE(febbraio.find("ha riportato prima delle righe del mese il documento"), std::string::npos) << febbraio;
    EXPECT_NE(febbraio.find("protocollo 1 del 31/01" + a), std::string::npos) << febbraio;
    // Held now by the register too: nothing waits for it.
    EXPECT_EQ(liquida(2, true), "");
    EXPECT_EQ(registro("e4", 3, true), "");
}

// The journal printed for good to 31/12, then a posting that March's settlement holds and the journal does not
// (built as an earlier version could leave it): the window proposes 31/12 again, and a print of that day takes it
// after the book's last line.
TEST_F(OneDateForEveryBook, PastTheLastDayTheJournalStillTakesAPostingAVatPrintHolds) {
    const std::string a = "/" + anno;
    std::string detto;
    ASSERT_EQ(registra({"sb3", "e4", 1}, "10/01" + a, "A tempo"), "");
    libro(giornale("01/01" + a, "31/12" + a, true, detto));
    ASSERT_EQ(detto, "");
    for (int m : {1, 2}) ASSERT_EQ(liquida(m, true), "");
    ASSERT_FALSE(registra({"sb3", "e4", 2}, "16/03" + a, "Presa").empty());
    giornale_fino_al("0228");
    ASSERT_EQ(liquida(3, true), "");
    giornale_fino_al("1231");

    auto* g = apri<journal::forms::STGC>("c6");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Text1->text().toStdString(), "31/12" + a);
    chiudi_tutto();
    const Libro dicembre = libro(giornale("31/12" + a, "31/12" + a, true, detto));
    EXPECT_NE(detto.find(nome("Presa", "16/03/")), std::string::npos) << detto;
    ASSERT_EQ(dicembre.righe.size(), 3u);
    EXPECT_EQ(dicembre.righe[0].substr(0, 18), "0000004 16/03" + a);
    EXPECT_EQ(dicembre.dare, "244,00");
}


// A first journal print from 01/04 is refused while the journal has a posting of February: the refused step
// writes nothing, not even the year's empty record of prints.
TEST_F(OneDateForEveryBook, ARefusedFirstPrintWritesNothing) {
    const std::string a = "/" + anno;
    std::string detto;
    ASSERT_EQ(registra({"sb3", "e4", 1}, "10/02" + a, "Febbraio"), "");
    const std::string prima = archivi({"pr", "sp", "mc"});
    giornale("01/04" + a, "30/04" + a, false, detto);
    EXPECT_NE(detto.find("ha registrazioni dal 10/02" + a), std::string::npos) << detto;
    EXPECT_EQ(archivi({"pr", "sp", "mc"}), prima);
    core::File<core::RecStampaDefinitiva> h;
    EXPECT_EQ(h.apri(*ctx.store, core::nome_file(ctx, core::STAMPE_DEFINITIVE)), core::STATO_ERRORE_DOS);
}

// 31/12 printed for good twice: first with a purchase of that day, then, numbered on, with one saved after. Each
// print is reprinted as it went out, chosen by the number it began at: neither takes the other's lines.
TEST_F(OneDateForEveryBook, EachPrintOfADayPrintedTwiceIsReprintedAsItWentOut) {
    const std::string a = "/" + anno;
    std::string detto;
    ASSERT_EQ(registra({"sb3", "e4", 1}, "10/01" + a, "A tempo"), "");
    giornale("01/01" + a, "30/12" + a, true, detto);
    ASSERT_EQ(registra({"sb3", "e4", 2}, "31/12" + a, "Prima"), "");
    const Libro prima = libro(giornale("31/12" + a, "31/12" + a, true, detto));
    ASSERT_FALSE(registra({"sb3", "e4", 3}, "31/12" + a, "Seconda").empty());
    const Libro seconda = libro(giornale("31/12" + a, "31/12" + a, true, detto));
    ASSERT_EQ(prima.righe.size(), 3u);
    ASSERT_EQ(seconda.righe.size(), 3u);
    ASSERT_EQ(seconda.righe[0].substr(0, 7), "0000007");

    // The reprint asks first: "Sì".
    auto ristampa = [&](const char* numero) {
        const int stampe = stampante.stampe;
        auto* g = apri<journal::forms::STGC>("c6");
        if (!g) return Libro{};
        for (auto [campo, giorno] : {std::pair{g->Text1, "31/12" + a}, {g->text2, "31/12" + a}}) {
            campo->setFocus(Qt::TabFocusReason);
            campo->setText(QString::fromStdString(giorno));
        }
        g->text3->setText(numero);
        g->Check1->setChecked(true);
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        test::fai_uscire(g, g->command1, g->Check2, test::Uscita::StampataDiretta, stampante, {});
        EXPECT_EQ(stampante.stampe, stampe + 1) << amb.messaggi.tutto();
        const auto pagine = g->controllo().documento().pagine();
        esito();
        return libro({pagine.begin(), pagine.end()});
    };
    EXPECT_EQ(ristampa("4").righe, prima.righe);
    EXPECT_EQ(ristampa("7").righe, seconda.righe);
    EXPECT_EQ(ristampa("7").dare, seconda.dare);
}

// A deferred purchase registered on 01/06 and paid with the VAT giro on 30/05, the journal printed for good to 31/05
// holding the payment: the item is settled with its registration, by June, which then holds it; July goes out.
TEST_F(OneDateForEveryBook, AnItemPaidBeforeItsRegistrationIsSettledByTheMonthOfItsRegistration) {
    const std::string a = "/" + anno;
    vat::VoceManuale v;
    v.numero = "F-9";
    v.data_documento = "28/05" + a;
    v.data_registrazione = "01/06" + a;
    v.cliente = "Neri Forniture Srl";
    v.imponibile = *core::Valuta::da_testo("100");
    v.codice_iva = "22";
    v.imposta = *core::Valuta::da_testo("22");
    const auto voce = vat::registra_voce_manuale(ctx, v, vat::sospese_acquisti());
    ASSERT_FALSE(voce.chiave.empty()) << amb.messaggi.tutto();
    postings::IncassoDifferito p;
    p.data_registrazione = p.data_documento = "30/05" + a;
    p.numero = "P1";
    p.descrizione = "Pagamento anticipato";
    p.cliente = v.cliente;
    p.contropartita = "Cassa";
    p.voci = {voce.chiave};
    ASSERT_EQ(postings::registra_incasso_differito(ctx, p, postings::differita_pagamento()).esito,
              postings::EsitoDifferito::Registrato)
        << amb.messaggi.tutto();
    amb.messaggi.azzera();
    std::string detto;
    giornale("01/01" + a, "31/05" + a, true, detto);
    ASSERT_EQ(detto, "");
    for (int m = 1; m <= 5; ++m) ASSERT_EQ(liquida(m, true), "");

    EXPECT_EQ(liquida(6, true), "");
    const std::optional<core::RecSaldiIva> saldi = vat::leggi_saldi_liquidazione(ctx);
    ASSERT_TRUE(saldi);
    EXPECT_EQ(saldi->saldo_periodo_05, 0);
    EXPECT_EQ(saldi->saldo_periodo_06, 22);
    EXPECT_EQ(liquida(7, true), "");
    EXPECT_NE(annulla("Pagamento anticipato").find("liquidazione iva in definitivo di Giugno"), std::string::npos);
}

// A deferred purchase with an exempt row, dated 20/01 and found late: the journal printed to 31/01, the settlements
// to March. The exempt row carries no deferred mark and goes into January's settlement, settled: the save and
// February's journal both name 01/04, the first day the settlement takes too.
TEST_F(OneDateForEveryBook, TheExemptRowOfADeferredPurchaseWaitsForTheSettlementInEveryWord) {
    const std::string a = "/" + anno;
    std::string detto;
    giornale("01/01" + a, "31/01" + a, true, detto);
    ASSERT_EQ(detto, "");
    for (int m : {1, 2, 3}) ASSERT_EQ(liquida(m, true), "");
    postings::DocumentoAcquisto d;
    d.tipo = postings::TipoAcquisto::Fattura;
    d.data_registrazione = d.data_documento = "20/01" + a;
    d.numero = "F-1";
    d.descrizione = "Tardiva";
    d.fornitore = "Neri Forniture Srl";
    d.protocollo = "1";
    d.differita = true;
    d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
    d.righe[0] = {"Merci c/acquisti", *core::Valuta::da_testo("100"), "22", *core::Valuta::da_testo("22"), {}, {}};
    d.righe[1] = {"Merci c/acquisti", *core::Valuta::da_testo("50"), "ES", {}, {}, {}};
    for (int i : {0, 1}) {
        d.righe[i].testo_imponibile = d.righe[i].imponibile.formatta();
        d.righe[i].testo_iva = d.righe[i].importoiva.formatta();
    }
    d.totale = postings::ricalcola_totale(d.righe);
    const postings::RisultatoAcquisto salvato = postings::registra_acquisto(ctx, d);
    ASSERT_EQ(salvato.esito, postings::EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    amb.messaggi.azzera();
    const std::string parola = core::testo_stampe_definitive(ctx, ctx.hnd_pr, salvato.registrato);
    EXPECT_EQ(date_nominate(parola), std::set<std::string>{"01/04" + a}) << parola;

    giornale("01/02" + a, "28/02" + a, false, detto);
    EXPECT_NE(detto.find(nome("Tardiva", "20/01/")), std::string::npos) << detto;
    EXPECT_EQ(date_nominate(detto), std::set<std::string>{"01/04" + a}) << detto;
}

// A collection and a payment with the VAT giro of 10/03, in the journal printed to 31/05, their items in March's
// settlement: the annulment of an item names the day the revision of its posting names, 31/05, not the settlement's
// next day alone: its correction is a posting.
TEST_F(OneDateForEveryBook, AnItemOfAPrintedCollectionIsNamedTheDateItsPostingIsNamed) {
    const std::string a = "/" + anno;
    incasso_e_pagamento("10/03/");
    if (HasFatalFailure()) return;
    std::string detto;
    giornale("01/01" + a, "31/05" + a, true, detto);
    ASSERT_EQ(detto, "");
    for (int m : {1, 2, 3}) ASSERT_EQ(liquida(m, true), "");
    for (const bool pagamento : {false, true}) {
        SCOPED_TRACE(pagamento ? "payment" : "collection");
        const std::string numero = numero_di(pagamento ? "Pagamento tardivo" : "Incasso tardivo");
        std::optional<core::RecMovContabile> prima;
        for (const auto& r : test::righe_giornale(ctx))
            if (!prima && r.numero_registrazione == numero) prima = r;
        ASSERT_TRUE(prima);
        int stato = core::STATO_OK;
        const std::string revisione = journal::rifiuto_registrazione(ctx, *prima, stato, true);
        ASSERT_EQ(stato, core::STATO_OK);
        EXPECT_EQ(date_nominate(revisione), std::set<std::string>{"31/05" + a}) << revisione;

        const vat::LatoSospesa& lato = pagamento ? vat::sospese_acquisti() : vat::sospese_vendite();
        core::File<core::RecIvaSospesa> h;
        ASSERT_EQ(vat::apri_sospese(ctx, lato, h), core::STATO_OK);
        std::string chiave;
        for (const auto& r : h.scorri())
            if (!r.data_incasso.empty()) chiave = h.chiave_record();
        ASSERT_FALSE(chiave.empty());
        const std::string voce = vat::rifiuto_annullamento_voce(ctx, chiave, lato, stato);
        ASSERT_EQ(stato, core::STATO_OK);
        EXPECT_NE(voce.find("liquidazione iva in definitivo di Marzo"), std::string::npos) << voce;
        EXPECT_EQ(date_nominate(voce), date_nominate(revisione)) << voce;
    }
}

// A deferred purchase with an exempt row, its rows on screen before its date: the date field names February's
// settlement, which counts the exempt row, as the save does.
TEST_F(OneDateForEveryBook, TheDateFieldOfADeferredPurchaseWithAnExemptRowNamesItsSettlementAsTheSaveDoes) {
    const std::string a = "/" + anno;
    for (int m : {1, 2}) ASSERT_EQ(liquida(m, true), "");
    auto* f = apri<postings::forms::MCFA>("sb3");
    ASSERT_NE(f, nullptr);
    f->Check1->setChecked(true);
    metti(Modo::Mouse, f->text2, "F-1");
    metti(Modo::Mouse, f->text7, "1");
    metti(Modo::Mouse, f->text5, "Neri Forniture Srl");
    metti(Modo::Mouse, f->text3, "15/02" + QString::fromStdString(a));
    metti(Modo::Mouse, f->text4, "Tardiva");
    for (int i : {0, 1})
        for (auto [c, testo] : {std::pair<QLineEdit*, QString>{f->righe->controp[i], "Merci c/acquisti"},
                                {f->righe->imponibile[i], i ? "50" : "100"},
                                {f->righe->codiva[i], i ? "ES" : "22"}})
            metti(Modo::Tasti, c, testo);
    QTest::keyClick(f->righe->codiva[1], Qt::Key_Tab);
    amb.messaggi.azzera();
    metti(Modo::Tasti, f->Text1, "15/02" + QString::fromStdString(a));
    QTest::keyClick(f->Text1, Qt::Key_Tab);
    const std::string campo = amb.messaggi.tutto();
    amb.messaggi.azzera();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    std::string salvato;
    for (const auto& m : amb.messaggi.chiamate)
        if (m.titolo == "ATTENZIONE") salvato = m.prompt;
    EXPECT_NE(numero_di("Tardiva"), "") << amb.messaggi.tutto();
    EXPECT_NE(salvato.find("L'iva registrata cade nel periodo della liquidazione di Febbraio"), std::string::npos)
        << salvato;
    EXPECT_EQ(campo, salvato);
}

// A collection with the VAT giro of 10/03 whose items March's settlement holds: one line of it, its giro line
// above all, is refused by "Annullamento singola riga" as the annulment of the whole collection is, naming the
// settlement and the first day it takes a correction; nothing is deleted.
TEST_F(OneDateForEveryBook, OneLineOfACollectionASettlementHoldsIsNotDeleted) {
    const std::string a = "/" + anno;
    incasso_e_pagamento("10/03/");
    if (HasFatalFailure()) return;
    for (int m : {1, 2, 3}) ASSERT_EQ(liquida(m, true), "");
    const std::string riga = chiave_riga("Incasso tardivo", journal::CONTO_IVA_ESIGIBILITA_DIFFERITA);
    ASSERT_FALSE(riga.empty());
    const std::string prima = test::archivi_anno(amb.store, anno, {"mc", "pc"});

    const std::string detto = annulla_riga(riga);
    EXPECT_EQ(detto, "La registrazione n. " + std::to_string(std::stoi(numero_di("Incasso tardivo"))) + " del 10/03" +
                         a + " è nella liquidazione iva in definitivo di Marzo (l'ultimo periodo liquidato è Marzo): "
                             "non si può eliminare né modificare. Per correggerla registrare una rettifica con una "
                             "data di registrazione non anteriore al 01/04" + a);
    EXPECT_EQ(test::archivi_anno(amb.store, anno, {"mc", "pc"}), prima);
    EXPECT_NE(annulla("Incasso tardivo").find("liquidazione iva in definitivo di Marzo"), std::string::npos);
}

// A collection and a payment with the VAT giro that no print holds: the giro line of each, chosen in "Annullamento
// singola riga", is refused before the question, naming the posting and the annulment of the whole of it, which
// reopens the item; reopened alone, the item would be collected again under a posting that still stands.
TEST_F(OneDateForEveryBook, TheGiroLineOfACollectionIsNotDeletedAlone) {
    incasso_e_pagamento("10/03/");
    if (HasFatalFailure()) return;
    auto aperte = [&](const postings::LatoDifferito& lato) {
        std::vector<std::string> v;
        for (const vat::VoceSospesa& x : postings::voci_aperte(ctx, lato)) v.push_back(x.rec.numero_documento);
        return v;
    };
    const std::string incasso = chiave_riga("Incasso tardivo", journal::CONTO_IVA_ESIGIBILITA_DIFFERITA);
    const std::string pagamento = chiave_riga("Pagamento tardivo", journal::CONTO_IVA_DETRAIBILITA_DIFFERITA);
    ASSERT_FALSE(incasso.empty());
    ASSERT_FALSE(pagamento.empty());

    for (const std::string& riga : {incasso, pagamento}) {
        const std::string detto = annulla_riga(riga);
        EXPECT_NE(detto.find(": da sola non si annulla. Annullare l'intera registrazione (\"Prima nota\" > "
                             "\"Revisione\"), che riapre l'Iva sospesa."),
                  std::string::npos)
            << detto;
        EXPECT_EQ(detto.find(journal::DOMANDA_ANNULLAMENTO_RIGA), std::string::npos) << detto;
    }
    EXPECT_EQ(chiave_riga("Incasso tardivo", journal::CONTO_IVA_ESIGIBILITA_DIFFERITA), incasso);
    EXPECT_EQ(chiave_riga("Pagamento tardivo", journal::CONTO_IVA_DETRAIBILITA_DIFFERITA), pagamento);
    EXPECT_TRUE(aperte(postings::differita_incasso()).empty());
    EXPECT_TRUE(aperte(postings::differita_pagamento()).empty());
}

// A purchase of 10/03 in the journal printed to 30/06 and in the purchases register printed to June, June's page
// empty: the refusal of deleting one of its lines names June as the register's last month and 01/07, the first day
// both books take, never 30/06, a month the register printed.
TEST_F(OneDateForEveryBook, TheRefusalOfOneLineNamesTheLastMonthPrintedAndADayEveryBookTakes) {
    const std::string a = "/" + anno;
    ASSERT_EQ(registra({"sb3", "e4", 1}, "10/03" + a, "A tempo"), "");
    std::string detto;
    giornale("01/01" + a, "30/06" + a, true, detto);
    ASSERT_EQ(detto, "");
    for (int m = 1; m <= 6; ++m) ASSERT_EQ(registro("e4", m, true), "");
    const std::string prima = test::archivi_anno(amb.store, anno, {"mc", "pc"});

    EXPECT_EQ(annulla_riga(chiave_riga("A tempo", "")),
              "La registrazione n. " + std::to_string(std::stoi(numero_di("A tempo"))) + " del 10/03" + a +
                  " è nella stampa in definitivo del giornale dal 01/01" + a + " al 30/06" + a +
                  " e nella stampa in definitivo del registro iva acquisti (sezione 1) di Marzo (l'ultimo mese "
                  "stampato è Giugno): non si può eliminare né modificare. Per correggerla registrare una rettifica "
                  "con una data di registrazione non anteriore al 01/07" + a);
    EXPECT_EQ(test::archivi_anno(amb.store, anno, {"mc", "pc"}), prima);
}

// The journal printed to 31/05, the settlements to March, both registers to June: a purchase and a sale of 15/02.
// Leaving the registration date says what the save says, word for word: every book, one date, 01/07.
TEST_F(OneDateForEveryBook, TheDateFieldSaysWhatTheSaveSays) {
    const std::string a = "/" + anno;
    std::string detto;
    giornale("01/01" + a, "31/05" + a, true, detto);
    ASSERT_EQ(detto, "");
    for (int m : {1, 2, 3}) ASSERT_EQ(liquida(m, true), "");
    for (const char* r : {"e3", "e4"})
        for (int m = 1; m <= 6; ++m) ASSERT_EQ(registro(r, m, true), "");

    for (const Documento& d : {Documento{"sb3", "e4", 1}, Documento{"sb2", "e3", 1}}) {
        SCOPED_TRACE(d.voce);
        w->esegui_voce_menu(d.voce);
        auto* f = w->area()->activeSubWindow()
                      ? qobject_cast<postings::forms::ModuloDocumentoIva*>(w->area()->activeSubWindow()->widget())
                      : nullptr;
        ASSERT_NE(f, nullptr);
        amb.messaggi.azzera();
        metti(Modo::Tasti, f->Text1, "15/02" + QString::fromStdString(a));
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        std::vector<std::string> campo;
        for (const auto& m : amb.messaggi.chiamate) campo.push_back(m.prompt);
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        std::string salvato;
        {
            // The rest filled as `registra` fills it; saved with Alt+R.
            const QString n = QString::number(d.numero);
            postings::forms::RigheIva* righe = nullptr;
            if (auto* v = qobject_cast<postings::forms::mcfv*>(f)) {
                metti(Modo::Mouse, v->text2, n);
                metti(Modo::Mouse, v->text5, "Bianchi Srl");
                righe = v->righe;
            } else if (auto* c = qobject_cast<postings::forms::MCFA*>(f)) {
                metti(Modo::Mouse, c->text2, "F-" + n);
                metti(Modo::Mouse, c->text7, n);
                metti(Modo::Mouse, c->text5, "Neri Forniture Srl");
                righe = c->righe;
            }
            ASSERT_NE(righe, nullptr);
            metti(Modo::Mouse, f->text3, "15/02" + QString::fromStdString(a));
            metti(Modo::Mouse, f->text4, "Tardiva");
            const QString conto = qobject_cast<postings::forms::MCFA*>(f) ? "Merci c/acquisti" : "Ricavi vendite";
            for (auto [c, testo] : {std::pair<QLineEdit*, QString>{righe->controp[0], conto},
                                    {righe->imponibile[0], "100"}, {righe->codiva[0], "22"}})
                metti(Modo::Tasti, c, testo);
            QTest::keyClick(righe->codiva[0], Qt::Key_Tab);
            amb.messaggi.azzera();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
            for (const auto& m : amb.messaggi.chiamate)
                if (m.titolo == "ATTENZIONE") salvato = m.prompt;
        }
        ASSERT_EQ(campo.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(campo[0], salvato);
        EXPECT_EQ(date_nominate(salvato), std::set<std::string>{"01/07" + a}) << salvato;
        EXPECT_NE(numero_di("Tardiva"), "") << amb.messaggi.tutto();
        amb.messaggi.azzera();
        chiudi_tutto();
    }
}

// A sale of 10/01 in the journal, the sales register and the settlement printed for good for January. Its revision
// says so as its date is left, instead of calling it in no print; "Elimina" refuses before any question, naming
// every book that holds it and the one date a correction takes.
TEST_F(OneDateForEveryBook, APrintedSaleIsRefusedBeforeAnyQuestionNamingEveryBook) {
    const std::string a = "/" + anno;
    ASSERT_EQ(registra({"sb2", "e3", 1}, "10/01" + a, "Venduta"), "");
    std::string detto;
    giornale("01/01" + a, "31/01" + a, true, detto);
    ASSERT_EQ(detto, "");
    ASSERT_EQ(liquida(1, true), "");
    ASSERT_EQ(registro("e3", 1, true), "");
    const std::string prima = test::archivi_anno(amb.store, anno, {"mc", "tt", "pc", "iv"});
    const std::string rifiuto =
        "La registrazione n. " + std::to_string(std::stoi(numero_di("Venduta"))) + " del 10/01" + a +
        " è nella stampa in definitivo del giornale dal 01/01" + a + " al 31/01" + a +
        " e nella stampa in definitivo del registro iva vendite (sezione 1) di Gennaio (l'ultimo mese stampato è "
        "Gennaio) e nella liquidazione iva in definitivo di Gennaio (l'ultimo periodo liquidato è Gennaio): non si "
        "può eliminare né modificare. Per correggerla registrare una rettifica con una data di registrazione non "
        "anteriore al 01/02" + a;

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI, core::RISPOSTA_SI};
    test::varia(w.get(), anno, numero_di("Venduta"), [&](QWidget* m) {
        auto* f = m->findChild<postings::forms::mcfv*>();
        ASSERT_NE(f, nullptr);
        amb.messaggi.azzera();
        f->Text1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, rifiuto);

        amb.messaggi.azzera();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, rifiuto);
        EXPECT_TRUE(f->isVisible());
        test::chiudi_dalla_cornice(m);
    });
    EXPECT_EQ(test::archivi_anno(amb.store, anno, {"mc", "tt", "pc", "iv"}), prima);
}

// A purchase of 10/10 that October's settlement counted, the year settled to December, neither the journal
// nor the register printed. Its revision's date left as it is names October's settlement as holding it: no
// date to take, nothing to remove from the year and register again, which "Elimina" would refuse.
TEST_F(OneDateForEveryBook, TheRevisionOfAPurchaseASettlementCountedNamesItAsCounted) {
    const std::string a = "/" + anno;
    ASSERT_EQ(registra({"sb3", "e4", 1}, "10/10" + a, "Contata"), "");
    for (int m = 1; m <= 12; ++m) ASSERT_EQ(liquida(m, true), "") << m;
    amb.messaggi.azzera();
    test::varia(w.get(), anno, numero_di("Contata"), [&](QWidget* m) {
        auto* f = m->findChild<postings::forms::ModuloDocumentoIva*>();
        ASSERT_NE(f, nullptr);
        amb.messaggi.azzera();
        f->Text1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                  "L'iva registrata è nella liquidazione di Ottobre, stampata in definitivo.");
        amb.messaggi.azzera();
        test::chiudi_dalla_cornice(m);
    });
}

// A deferred purchase of 10/03 paid with the giro on 20/03, both found late: the journal printed to 31/05, the
// settlements to June. Its revision's date, left as it is, names the date the journal takes and the payment's
// date the settlement takes for its paid item, which the revision writes again: the first word names every date,
// and the save, moved to the journal's day, names no new one.
TEST_F(OneDateForEveryBook, TheDateOfAPaidPurchasesRevisionNamesItsItemsSettlementAsTheSaveDoes) {
    const std::string a = "/" + anno;
    std::string detto;
    giornale("01/01" + a, "31/05" + a, true, detto);
    ASSERT_EQ(detto, "");
    for (int m = 1; m <= 6; ++m) ASSERT_EQ(liquida(m, true), "") << m;
    postings::DocumentoAcquisto d;
    d.tipo = postings::TipoAcquisto::Fattura;
    d.data_registrazione = d.data_documento = "10/03" + a;
    d.numero = "F-1";
    d.descrizione = "Pagata";
    d.fornitore = "Neri Forniture Srl";
    d.protocollo = "1";
    d.differita = true;
    d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
    d.righe[0] = {"Merci c/acquisti", *core::Valuta::da_testo("100"), "22", *core::Valuta::da_testo("22"), {}, {}};
    d.righe[0].testo_imponibile = d.righe[0].imponibile.formatta();
    d.righe[0].testo_iva = d.righe[0].importoiva.formatta();
    d.totale = postings::ricalcola_totale(d.righe);
    ASSERT_EQ(postings::registra_acquisto(ctx, d).esito, postings::EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    std::string voce;
    {
        core::File<core::RecIvaSospesa> h;
        ASSERT_EQ(vat::apri_sospese(ctx, vat::sospese_acquisti(), h), core::STATO_OK);
        for (const auto& r : h.scorri())
            if (r.numero_documento == "F-1") voce = h.chiave_record();
    }
    ASSERT_FALSE(voce.empty());
    postings::IncassoDifferito p;
    p.data_registrazione = p.data_documento = "20/03" + a;
    p.numero = "P1";
    p.descrizione = "Pagamento tardivo";
    p.cliente = d.fornitore;
    p.contropartita = "Cassa";
    p.voci = {voce};
    ASSERT_EQ(postings::registra_incasso_differito(ctx, p, postings::differita_pagamento()).esito,
              postings::EsitoDifferito::Registrato)
        << amb.messaggi.tutto();

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    std::string campo;
    test::varia(w.get(), anno, numero_di("Pagata"), [&](QWidget* m) {
        auto* f = m->findChild<postings::forms::ModuloDocumentoIva*>();
        ASSERT_NE(f, nullptr);
        amb.messaggi.azzera();
        f->Text1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        for (const auto& c : amb.messaggi.chiamate)
            if (c.titolo == "ATTENZIONE") campo = c.prompt;
        amb.messaggi.azzera();
        test::chiudi_dalla_cornice(m);
    });
    EXPECT_EQ(date_nominate(campo), (std::set<std::string>{"31/05" + a, "01/07" + a})) << campo;
    EXPECT_NE(campo.find("data del pagamento non anteriore al 01/07" + a), std::string::npos) << campo;
    const std::string salvato = rivedi("Pagata", "31/05" + a);
    EXPECT_EQ(date_nominate(salvato), date_nominate(campo)) << salvato;
}

// Whether `righe` hold a line that holds every one of `parti`.
bool ha_riga(const std::vector<std::string>& righe, std::initializer_list<std::string> parti) {
    return std::any_of(righe.begin(), righe.end(), [&](const std::string& r) {
        return std::all_of(parti.begin(), parti.end(), [&](const std::string& p) { return r.find(p) != std::string::npos; });
    });
}

// A period settled for good, then a document of it found late that its register's print holds (the state an earlier
// version could leave, built by hiding the settlements while the register went out). It can no longer move, so the
// next settlement counts it, in its sums, in what it holds and in the situation, and says so in its print and on
// screen; a document of the same period that no print holds still waits for its new date. Reprinted, each
// settlement gives back what it took, the period settled first without the document, and the one after takes
// nothing more.
struct CasoPreso {
    const char* voce;      // the document's menu entry
    const char* registro;  // its register's menu entry
    bool trimestre;
    const char* nome;  // how a settlement names document number N, up to N
};

class SettlementTakesWhatAnotherBookHolds : public OneDateForEveryBook {
protected:
    void caso(const CasoPreso& c) {
        const std::string a = "/" + anno;
        const bool acquisto = std::string(c.voce) == "sb3";
        auto nome = [&](int n) { return c.nome + std::to_string(n) + " (sezione 1)"; };
        ASSERT_EQ(registra({c.voce, c.registro, 1}, "10/01" + a, "A tempo"), "");
        std::vector<std::string> primo;
        ASSERT_EQ(liquida_periodo(c.trimestre, 1, true, &primo), "");
        const auto situazione_primo = situazione(c.trimestre, 1);
        ASSERT_FALSE(registra({c.voce, c.registro, 2}, "20/01" + a, "Tardiva").empty());
        sposta_stampe(core::LIBRO_LIQUIDAZIONE, "nascosto");
        ASSERT_EQ(registro(c.registro, 1, true), "");
        sposta_stampe("nascosto", core::LIBRO_LIQUIDAZIONE);
        ASSERT_FALSE(registra({c.voce, c.registro, 3}, "25/01" + a, "Libera").empty());

        // The one no print holds still moves: the settlement waits for it alone.
        const std::string rifiuto = liquida_periodo(c.trimestre, 2, false);
        EXPECT_NE(rifiuto.find(nome(3)), std::string::npos) << rifiuto;
        EXPECT_EQ(rifiuto.find(nome(2)), std::string::npos) << rifiuto;
        const std::set<std::string> date = date_nominate(rifiuto);
        ASSERT_EQ(date.size(), 1u) << rifiuto;
        EXPECT_TRUE(date_nominate(rivedi("Libera", *date.begin())).empty());

        // The situation of the next period counts both.
        const auto [acquisti, vendite] = situazione(c.trimestre, 2);
        EXPECT_EQ(acquisto ? acquisti : vendite, "44,00");

        std::vector<std::string> prima;
        const std::string detto = liquida_periodo(c.trimestre, 2, true, &prima);
        EXPECT_NE(detto.find(" ha compreso il documento, di un periodo già liquidato, che una stampa in definitivo del "
                             "giornale o di un registro iva contiene e che non si può più spostare:\n"),
                  std::string::npos)
            << detto;
        EXPECT_NE(detto.find(nome(2)), std::string::npos) << detto;
        EXPECT_EQ(detto.find(nome(3)), std::string::npos) << detto;
        EXPECT_TRUE(ha_riga(prima, {"Comprende il documento di un periodo già liquidato"}));
        EXPECT_TRUE(ha_riga(prima, {"- ", nome(2)}));
        EXPECT_TRUE(ha_riga(prima, {"22 ", "200,00", "44,00"}));

        // Reprinted, as it went out; the next period takes nothing of it again.
        std::vector<std::string> ristampa;
        const std::string domanda = liquida_periodo(c.trimestre, 2, true, &ristampa, {core::RISPOSTA_SI});
        EXPECT_TRUE(domanda.ends_with("è già stampata in definitivo: stampare di nuovo in definitivo?")) << domanda;
        EXPECT_EQ(ristampa, prima);
        std::vector<std::string> primo_di_nuovo;
        liquida_periodo(c.trimestre, 1, true, &primo_di_nuovo, {core::RISPOSTA_SI});
        EXPECT_EQ(primo_di_nuovo, primo);
        EXPECT_EQ(situazione(c.trimestre, 1), situazione_primo);
        std::vector<std::string> dopo;
        EXPECT_EQ(liquida_periodo(c.trimestre, 3, true, &dopo), "");
        EXPECT_FALSE(ha_riga(dopo, {"Comprende"}));
        EXPECT_EQ(situazione(c.trimestre, 3), std::make_pair(std::string("0,00"), std::string("0,00")));
    }
};

TEST_F(SettlementTakesWhatAnotherBookHolds, APurchaseMonthly) { caso({"sb3", "e4", false, "protocollo "}); }
TEST_F(SettlementTakesWhatAnotherBookHolds, ASaleMonthly) { caso({"sb2", "e3", false, "fattura n. "}); }
TEST_F(SettlementTakesWhatAnotherBookHolds, APurchaseQuarterly) { caso({"sb3", "e4", true, "protocollo "}); }

// The journal printed for good to 31/01, the settlements to February; a collection and a payment with the VAT giro
// dated 16/02 found late, then February's journal printed over them (built by hiding the settlements while it went
// out). Their annulment is refused, so March's settlement counts the items they released and says so.
TEST_F(SettlementTakesWhatAnotherBookHolds, TheItemsOfACollectionAndAPaymentTheJournalHolds) {
    const std::string a = "/" + anno;
    std::string detto;
    tardivi("31/01", "16/02/");
    if (HasFatalFailure()) return;
    sposta_stampe(core::LIBRO_LIQUIDAZIONE, "nascosto");
    giornale("01/02" + a, "28/02" + a, true, detto);
    ASSERT_EQ(detto, "");
    sposta_stampe("nascosto", core::LIBRO_LIQUIDAZIONE);
    for (const char* d : {"Incasso tardivo", "Pagamento tardivo"})
        EXPECT_NE(annulla(d).find("stampa in definitivo del giornale"), std::string::npos);

    EXPECT_EQ(situazione(false, 3), std::make_pair(std::string("22,00"), std::string("22,00")));
    std::vector<std::string> marzo;
    detto = liquida_periodo(false, 3, true, &marzo);
    EXPECT_NE(detto.find(" ha compreso i documenti, di periodi già liquidati,"), std::string::npos) << detto;
    for (const char* voce : {"l'iva sospesa del documento n. 9 del 08/01", "l'iva sospesa del documento n. F-9 del 08/01"})
        EXPECT_TRUE(ha_riga(marzo, {"- ", voce, "il 16/02" + a})) << voce;
    // Deductible and due, each in its section.
    EXPECT_EQ(std::count_if(marzo.begin(), marzo.end(),
                            [](const std::string& r) {
                                return r.starts_with("corrente periodo") && r.find("100,00") != std::string::npos &&
                                       r.find("22,00") != std::string::npos;
                            }),
              2);
    std::vector<std::string> aprile;
    EXPECT_EQ(liquida_periodo(false, 4, true, &aprile), "");
    EXPECT_FALSE(ha_riga(aprile, {"Comprende"}));
    // February, settled before the items were collected, still shows what its print held.
    EXPECT_EQ(situazione(false, 2), std::make_pair(std::string("0,00"), std::string("0,00")));
}

// January settled for good, then a purchase of 20/01 found late that January's journal printed (built by hiding the
// settlements while the journal went out): it can no longer move, so the register's January prints it rather than
// wait for a date no revision can give, and February's settlement takes it.
TEST_F(SettlementTakesWhatAnotherBookHolds, TheRegisterPrintsADocumentTheJournalHoldsAndTheNextSettlementTakes) {
    const std::string a = "/" + anno;
    std::string detto;
    ASSERT_EQ(registra({"sb3", "e4", 1}, "10/01" + a, "A tempo"), "");
    ASSERT_EQ(liquida_periodo(false, 1, true), "");
    ASSERT_FALSE(registra({"sb3", "e4", 2}, "20/01" + a, "Tardiva").empty());
    sposta_stampe(core::LIBRO_LIQUIDAZIONE, "nascosto");
    giornale("01/01" + a, "31/01" + a, true, detto);
    ASSERT_EQ(detto, "");
    sposta_stampe("nascosto", core::LIBRO_LIQUIDAZIONE);

    EXPECT_EQ(registro("e4", 1, true), "");
    detto = liquida_periodo(false, 2, true);
    EXPECT_NE(detto.find(" ha compreso il documento"), std::string::npos) << detto;
    EXPECT_NE(detto.find("protocollo 2 (sezione 1)"), std::string::npos) << detto;
}

}  // namespace
