// The journal's views, check, item references, single-line deletion and prints the way a user reaches them: the
// program's first start, the demo company chosen in the choice window, postings made through the posting service,
// then the menu entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <functional>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/data.h"
#include "core/forms/chiusura.h"
#include "core/forms/renderer.h"
#include "core/store/file_dati.h"
#include "journal/annullamento_riga.h"
#include "journal/forms/annsr.h"
#include "journal/forms/mcmg2.h"
#include "journal/forms/stampe_giornale.h"
#include "journal/forms/uscite_prova.h"
#include "journal/forms/varrifp.h"
#include "journal/forms/verpn.h"
#include "journal/forms/vmc.h"
#include "journal/libro_giornale.h"
#include "journal/movimenti.h"
#include "journal/movimento_generico.h"
#include "shell/azienda_prova.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "journal/altra_postazione.h"
#include "support/ambiente.h"
#include "support/archivi_prova.h"
#include "support/forms/finestre.h"
#include "support/forms/messaggi_veri.h"
#include "support/forms/programma.h"
#include "support/processi.h"
#include "support/testo_pdf.h"

namespace {

using namespace journal;
using namespace journal::forms;

struct StampanteFinta : core::Stampante {
    int stampati = 0;
    std::function<void()> alla_stampa;  // what happens elsewhere while the document goes out
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const core::DocumentoStampa&) override {
        if (alla_stampa) alla_stampa();
        return ++stampati, true;
    }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

class JournalForms : public test::ProgrammaAvviato {
protected:
    std::string anno, fitti, banca, cliente;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        anno = amb.ctx.anno_lavoro;
        fitti = accounts::registra_nuova_voce(amb.ctx, {accounts::Livello::Sottoconto, "Fitti passivi", "Costi diversi", "", {}}).codice;
        banca = accounts::registra_nuova_voce(amb.ctx, {accounts::Livello::Sottoconto, "Banca c/c", "Ricavi diversi", "", {}}).codice;
        accounts::SchedaParte scheda;
        scheda.descrizione = "Verdi Spa";
        cliente = accounts::registra_parte(amb.ctx, accounts::TipoParte::Cliente, scheda).codice;
        ASSERT_FALSE(cliente.empty());
        amb.ctx.data_oggi = "15/03/" + anno;
        attiva();
        amb.messaggi.azzera();
    }

    // The document date is the registration's unless given (`documento_mmdd`).
    void posta(const std::string& mmdd, std::vector<std::tuple<std::string, const char*, const char*>> righe,
               const char* tipo = CAUSALE_MOVIMENTO_GENERICO, const std::string& numero = {},
               const std::string& documento_mmdd = {}) {
        Movimento m;
        m.data_registrazione = anno + mmdd;
        m.tipo_documento = tipo;
        for (auto& [conto, dare, avere] : righe) {
            RigaMovimento r;
            r.codice_conto = conto;
            r.dare = *core::Valuta::da_testo(dare);
            r.avere = *core::Valuta::da_testo(avere);
            r.descrizione = "Riga";
            r.numero_documento = numero;
            r.data_documento = documento_mmdd.empty() ? m.data_registrazione : anno + documento_mmdd;
            m.righe.push_back(r);
        }
        PrimaNota pn(amb.ctx);
        std::string n;
        ASSERT_EQ(pn.registra(m, n), core::STATO_OK);
    }
    template <class F>
    F* apri(const char* chiave) {
        w->esegui_voce_menu(chiave);
        auto* f = w->findChild<F*>();
        EXPECT_NE(f, nullptr) << chiave;
        return f;
    }
    static void scrivi(QLineEdit* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        campo->setText(testo);
    }
    // A print form from its menu entry, on `stampante`, with its dates ("dd/mm/") of the working year typed.
    template <class F>
    F* apri_stampa(const char* chiave, core::Stampante& stampante, const std::string& dalla, const std::string& alla) {
        F* f = apri<F>(chiave);
        if (!f) return nullptr;
        f->controllo().imposta_stampante(&stampante);
        scrivi(f->Text1, QString::fromStdString(dalla + anno));
        scrivi(f->text2, QString::fromStdString(alla + anno));
        return f;
    }
    // A posting in February and one in March, two lines each, and the book's window set to print its first book
    // for good, up to February, pages numbered from 1.
    STGC* febbraio_definitivo(core::Stampante& stampante) {
        posta("0215", {{fitti, "100", "0"}, {banca, "0", "100"}});
        posta("0315", {{fitti, "200", "0"}, {banca, "0", "200"}});
        STGC* f = apri_stampa<STGC>("c6", stampante, "01/01/", "28/02/");
        if (!f) return nullptr;
        f->Check4->setChecked(true);
        f->text10->setText("1");
        f->Check1->setChecked(true);
        return f;
    }
    // OK pressed from the keyboard.
    static void premi_ok(STGC* f) {
        f->command1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->command1, Qt::Key_Space);
    }
    std::string progressivi() { return test::contenuto(amb.store, core::NomeArchivio::di_anno(anno, "AB", "pr")); }
    ContatoriGiornale contatori() { return leggi_stato_giornale(amb.ctx).letti; }
    std::vector<core::RecMovContabile> giornale() {
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(amb.ctx, mc), core::STATO_OK);
        std::vector<core::RecMovContabile> v;
        for (const auto& r : mc.scorri()) v.push_back(r);
        return v;
    }
};

TEST_F(JournalForms, CheckFromItsMenuEntryReportsTheUnbalancedDayAndCloses) {
    posta("0310", {{fitti, "12,5", "0"}});
    posta("0311", {{fitti, "3", "0"}, {banca, "0", "3"}});
    VERPN* f = apri<VERPN>("b6");
    ASSERT_NE(f, nullptr);
    QPointer<VERPN> guardia(f);
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "Sbilancio di 12,50 il giorno 10/03/" + anno + "\nOperazione effettuata");
    QApplication::processEvents();
    EXPECT_TRUE(!guardia || !guardia->isVisible());
}

TEST_F(JournalForms, ViewListsTheRangeAndItsTypeAndASeparatorOpensNothing) {
    posta("0310", {{cliente, "10", "0"}, {fitti, "0", "10"}}, CAUSALE_FATTURA_VENDITA, "000045");
    posta("0312", {{fitti, "5", "0"}, {banca, "0", "5"}}, CAUSALE_MOVIMENTO_GENERICO, "X");
    VMC* f = apri<VMC>("b1");
    ASSERT_NE(f, nullptr);
    scrivi(f->Text1, QString::fromStdString("10/03/" + anno));
    // Leaving the end date lists; an end before the start becomes the start.
    scrivi(f->text2, QString::fromStdString("01/03/" + anno));
    f->Option[0]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->text2->testo(), f->Text1->testo());
    ASSERT_EQ(f->XPLV1->topLevelItemCount(), 3);
    EXPECT_EQ(f->XPLV1->topLevelItem(1)->text(1), "45");
    // The dates show whole in the list's font.
    for (int c : {0, 2}) {
        const QString data = f->XPLV1->topLevelItem(1)->text(c);
        if (c == 2 && data.isEmpty()) continue;  // no document date
        EXPECT_EQ(data.size(), 10) << data.toStdString();
        EXPECT_GT(f->XPLV1->columnWidth(c), QFontMetrics(f->XPLV1->font()).horizontalAdvance(data));
    }
    scrivi(f->text2, QString::fromStdString("31/03/" + anno));
    f->Option[8]->click();  // "Mov. generico"
    ASSERT_EQ(f->XPLV1->topLevelItemCount(), 3);
    EXPECT_EQ(f->XPLV1->topLevelItem(1)->text(5), "Fitti passivi");
    amb.messaggi.azzera();
    f->apri_dettaglio(f->XPLV1->topLevelItem(0));
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

// "Dalla data" of the view is checked as "Alla data" is left: Tab, Shift+Tab or a click on "Dalla data" say what is
// wrong with it, naming it, once, with the program's own box, and the focus goes to it. "Alla data" that is no date
// is refused in its own field, naming it.
TEST_F(JournalForms, ViewRefusesADateNamingItsFieldAndTheFocusGoesToIt) {
    posta("0310", {{fitti, "5", "0"}, {banca, "0", "5"}}, CAUSALE_MOVIMENTO_GENERICO, "X");
    VMC* f = apri<VMC>("b1");
    ASSERT_NE(f, nullptr);
    using Detti = std::vector<std::string>;
    auto con_box = [&](const std::function<void()>& azione) {
        test::MessaggiVeri veri(amb.ctx);
        veri.con_invio(azione);
        f->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f->window()));
        QCoreApplication::processEvents();
        return veri.visti;
    };
    const Detti dalla{core::data_non_valida("il giorno 00 non esiste", "Dalla data")};
    const std::pair<const char*, std::function<void()>> vie[] = {
        {"Tab", [&] { QTest::keyClick(f->text2, Qt::Key_Tab); }},
        {"Shift+Tab", [&] { QTest::keyClick(f->text2, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"a click on Dalla data", [&] { QTest::mouseClick(f->Text1, Qt::LeftButton); }},
    };
    f->Text1->setFocus(Qt::TabFocusReason);
    for (const auto& [come, via] : vie) {
        SCOPED_TRACE(come);
        ASSERT_EQ(QApplication::focusWidget(), f->Text1);
        QTest::keyClicks(f->Text1, "0000");
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), f->text2);
        EXPECT_EQ(con_box(via), dalla);
        EXPECT_EQ(QApplication::focusWidget(), f->Text1);
    }
    QTest::keyClicks(f->Text1, "0103");
    QTest::keyClick(f->Text1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->text2);
    QTest::keyClicks(f->text2, "0000");
    EXPECT_EQ(con_box([&] { QTest::keyClick(f->text2, Qt::Key_Tab); }),
              Detti{core::data_non_valida("il giorno 00 non esiste", "Alla data")});
    ASSERT_EQ(QApplication::focusWidget(), f->text2);
    QTest::keyClicks(f->text2, "3103");
    EXPECT_EQ(con_box([&] { QTest::keyClick(f->text2, Qt::Key_Tab); }), Detti{});
    EXPECT_NE(QApplication::focusWidget(), f->text2);
    EXPECT_EQ(f->XPLV1->topLevelItemCount(), 3);
}

// On a laptop's screen the view opens wide enough for every column whole, the widest amount included: the list
// scrolls only downwards and the window stays inside the main window's area. CTest runs it once more with only the
// fonts of a freshly installed machine.
TEST_F(JournalForms, ViewShowsEveryColumnWholeOnALaptopScreen) {
    test::controlla_caratteri_di_base();
    posta("0310", {{fitti, "99999999999,99", "0"}, {banca, "0", "99999999999,99"}}, CAUSALE_MOVIMENTO_GENERICO, "X-1");
    w->resize(1366, 738);
    QApplication::processEvents();
    VMC* f = apri<VMC>("b1");
    ASSERT_NE(f, nullptr);
    scrivi(f->Text1, QString::fromStdString("01/03/" + anno));
    scrivi(f->text2, QString::fromStdString("31/03/" + anno));
    f->Option[0]->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(f->XPLV1->topLevelItemCount(), 3);  // the separator and the posting's two lines
    EXPECT_EQ(f->XPLV1->topLevelItem(1)->text(6), "99.999.999.999,99");
    EXPECT_EQ(f->XPLV1->topLevelItem(2)->text(7), "99.999.999.999,99");
    QApplication::processEvents();
    auto* s = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(w->area()->viewport()->rect().contains(s->geometry()));
    // The list inside the window: a window narrower than the list cuts its last column with no scroll bar.
    EXPECT_TRUE(f->rect().contains(f->XPLV1->geometry())) << f->width() << " " << f->XPLV1->geometry().right();
    EXPECT_EQ(f->XPLV1->horizontalScrollBar()->maximum(), 0);
    const QAbstractItemView* vista = f->XPLV1;
    for (int c = 0; c < f->XPLV1->columnCount(); ++c) {
        EXPECT_GE(f->XPLV1->columnWidth(c), vista->sizeHintForColumn(c)) << c;
        EXPECT_GE(f->XPLV1->columnWidth(c), f->XPLV1->header()->sectionSizeHint(c)) << c;
    }
}

// The rows shown are those of the dates shown: a start date left changed (emptied by the user, it becomes
// today's) empties the list, one left as it was keeps it.
TEST_F(JournalForms, ViewNeverShowsRowsOfAnotherStartDate) {
    posta("0302", {{fitti, "10", "0"}, {banca, "0", "10"}});
    VMC* f = apri<VMC>("b1");
    ASSERT_NE(f, nullptr);
    struct Caso {
        const char* nome;
        std::function<void()> digita;  // with the start date listed in the field
        int righe;
    } casi[] = {{"left as it was listed", [&] { f->Text1->setText(QString::fromStdString("01/03/" + anno)); }, 3},
                {"emptied", [&] { f->Text1->setText(QString::fromStdString("__/__/" + anno)); }, 0},
                {"another date", [&] { f->Text1->setText(QString::fromStdString("02/03/" + anno)); }, 0}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(f->Text1, QString::fromStdString("01/03/" + anno));
        scrivi(f->text2, QString::fromStdString("31/03/" + anno));
        f->Option[0]->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(f->XPLV1->topLevelItemCount(), 3);
        f->Text1->setFocus(Qt::TabFocusReason);
        c.digita();
        f->Option[0]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(f->XPLV1->topLevelItemCount(), c.righe) << f->Text1->testo().toStdString();
    }
    EXPECT_EQ(f->Text1->testo().toStdString(), "02/03/" + anno);
}

TEST_F(JournalForms, ItemReferencesRegroupTheSelectedLinesOfTheNamedParty) {
    posta("0310", {{cliente, "10", "0"}, {fitti, "0", "10"}}, CAUSALE_FATTURA_VENDITA, "000045");
    // Posted by hand: no collection of a document.
    posta("0320", {{banca, "10", "0"}, {cliente, "0", "10"}}, CAUSALE_MOVIMENTO_GENERICO, "46");
    VARRIFP* f = apri<VARRIFP>("b7");
    ASSERT_NE(f, nullptr);
    scrivi(f->Text1, "Verdi Spa");
    f->List1->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(f->List1->count(), 4);
    f->List1->setCurrentRow(1);
    f->List1->item(3)->setSelected(true);
    f->command1->click();
    std::set<std::string> riferimenti;
    for (const auto& r : giornale())
        if (r.codice_conto == cliente) riferimenti.insert(r.riferimento_partita);
    EXPECT_EQ(riferimenti.size(), 1u);
    EXPECT_EQ(f->List1->count(), 3);
    // A name that is not a party: a beep and the focus back.
    amb.messaggi.azzera();
    scrivi(f->Text1, "Fitti passivi");
    f->List1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(f->Text1->hasFocus());
}

// Invoice 45 collected: its collection's line is neither emptied ("&Elimina", refused before its question) nor
// grouped under invoice 44 ("&Raggruppa"), each refused naming the collection; nothing is written.
TEST_F(JournalForms, ItemReferencesOfACollectionStayWhileItStands) {
    posta("0305", {{cliente, "20", "0"}, {fitti, "0", "20"}}, CAUSALE_FATTURA_VENDITA, "000044");
    posta("0310", {{cliente, "10", "0"}, {fitti, "0", "10"}}, CAUSALE_FATTURA_VENDITA, "000045");
    posta("0320", {{banca, "10", "0"}, {cliente, "0", "10"}}, CAUSALE_INCASSO_FATTURA, "000045", "0310");
    VARRIFP* f = apri<VARRIFP>("b7");
    ASSERT_NE(f, nullptr);
    scrivi(f->Text1, "Verdi Spa");
    f->List1->setFocus(Qt::TabFocusReason);
    // Invoice 44; then invoice 45 and its collection; each item after a separator.
    ASSERT_EQ(f->List1->count(), 5);
    auto riferimenti = [this] {
        std::string t;
        for (const auto& r : giornale()) t += r.riferimento_partita + "\n";
        return t;
    };
    const std::string prima = riferimenti();
    const std::string rifiuto = "Le scadenze di questo documento sono state chiuse dall'incasso n. 45 del 20/03/" +
                                anno + " (Verdi Spa): annullare prima questa registrazione (\"Prima nota\" > "
                                       "\"Revisione\"); poi cambiarne il riferimento partita.";
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    auto clic = [f](int riga) {
        QTest::mouseClick(f->List1->viewport(), Qt::LeftButton, {},
                          f->List1->visualItemRect(f->List1->item(riga)).center());
    };
    clic(4);
    f->Command3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->Command3, Qt::Key_Space);
    EXPECT_EQ(amb.messaggi.tutto(), rifiuto);
    EXPECT_EQ(riferimenti(), prima);

    amb.messaggi.azzera();
    f->List1->clearSelection();
    clic(1);
    clic(4);
    f->command1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->command1, Qt::Key_Space);
    EXPECT_EQ(amb.messaggi.tutto(), rifiuto);
    EXPECT_EQ(riferimenti(), prima);
}

// A collection posted under a reference of its own (document 7 of 20/02, which nothing else knows) pays no document:
// "&Raggruppa" joins it to the item of invoice 45, which it pays.
TEST_F(JournalForms, ItemReferencesJoinACollectionUnderItsOwnReferenceToTheInvoice) {
    posta("0210", {{cliente, "10", "0"}, {fitti, "0", "10"}}, CAUSALE_FATTURA_VENDITA, "000045");
    posta("0220", {{banca, "10", "0"}, {cliente, "0", "10"}}, CAUSALE_INCASSO_FATTURA, "000007");
    VARRIFP* f = apri<VARRIFP>("b7");
    ASSERT_NE(f, nullptr);
    scrivi(f->Text1, "Verdi Spa");
    f->List1->setFocus(Qt::TabFocusReason);
    // Invoice 45, then the collection, each after a separator.
    ASSERT_EQ(f->List1->count(), 4);
    amb.messaggi.azzera();
    f->List1->setCurrentRow(1);
    f->List1->item(3)->setSelected(true);
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "");
    std::set<std::string> riferimenti;
    for (const auto& r : giornale())
        if (r.codice_conto == cliente) riferimenti.insert(r.riferimento_partita);
    EXPECT_EQ(riferimenti, std::set<std::string>{cliente + anno + "0210000045"});
    EXPECT_EQ(f->List1->count(), 3);
}

// Invoice 45 collected: the collection's customer line, chosen in "Annullamento singola registrazione", is refused
// before the question, naming the collection and what to do; nothing is deleted.
TEST_F(JournalForms, SingleLineDeletionKeepsACollectionsLineWhileItStands) {
    posta("0310", {{cliente, "10", "0"}, {fitti, "0", "10"}}, CAUSALE_FATTURA_VENDITA, "000045");
    posta("0320", {{banca, "10", "0"}, {cliente, "0", "10"}}, CAUSALE_INCASSO_FATTURA, "000045", "0310");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_OK, core::RISPOSTA_SI, core::RISPOSTA_SI};
    std::string anno_ = anno;
    test::quando_modale(w.get(), [anno_](QWidget* m) {
        auto* f = qobject_cast<annsr*>(m);
        ASSERT_NE(f, nullptr);
        f->Text1->setFocus(Qt::TabFocusReason);
        f->Text1->setText(QString::fromStdString("01/03/" + anno_));
        f->List1->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(f->List1->count(), 6);
        // The collection's customer line: the last of Verdi Spa.
        int riga = -1;
        for (int i = 0; i < f->List1->count(); ++i)
            if (f->List1->item(i)->text().contains("Verdi Spa")) riga = i;
        ASSERT_GT(riga, 3);
        f->List1->setCurrentRow(riga);
        f->Command2->click();
        EXPECT_EQ(f->List1->count(), 6);
        f->command1->click();
    });
    ASSERT_TRUE(w->mostra_form("annsr", true));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, AVVISO_ANNULLAMENTO_RIGA);
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt,
              "Questa riga è dell'incasso n. 45 del 20/03/" + anno +
                  " (Verdi Spa), che ha chiuso le scadenze del documento n. 45 del 10/03/" + anno +
                  ": da sola non si annulla. Annullare l'intera registrazione (\"Prima nota\" > \"Revisione\").");
    EXPECT_EQ(giornale().size(), 4u);
}

TEST_F(JournalForms, SingleLineDeletionRefusedWithOtherWindowsThenDeletesOnlyTheChosenLine) {
    posta("0310", {{fitti, "10", "0"}, {banca, "0", "10"}});
    apri<VMC>("b1");
    amb.messaggi.azzera();
    w->esegui_voce_menu("b8");
    EXPECT_EQ(amb.messaggi.tutto(), "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");
    w->area()->closeAllSubWindows();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_OK, core::RISPOSTA_SI, core::RISPOSTA_SI};
    std::string anno_ = anno;
    test::quando_modale(w.get(), [anno_](QWidget* m) {
        auto* f = qobject_cast<annsr*>(m);
        ASSERT_NE(f, nullptr);
        f->Text1->setFocus(Qt::TabFocusReason);
        f->Text1->setText(QString::fromStdString("01/03/" + anno_));
        f->List1->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(f->List1->count(), 3);
        f->List1->setCurrentRow(0);  // the blank row
        f->Command2->click();
        f->List1->setCurrentRow(2);
        f->Command2->click();
        EXPECT_EQ(f->List1->count(), 2);
        f->command1->click();
    });
    ASSERT_TRUE(w->mostra_form("annsr", true));
    ASSERT_GE(amb.messaggi.chiamate.size(), 4u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, AVVISO_ANNULLAMENTO_RIGA);
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt, MSG_NESSUNA_REGISTRAZIONE_SCELTA);
    EXPECT_EQ(amb.messaggi.chiamate[2].prompt, DOMANDA_ANNULLAMENTO_RIGA);
    EXPECT_EQ(amb.messaggi.chiamate[3].prompt, DOMANDA_RICONFERMA);
    auto resto = giornale();
    ASSERT_EQ(resto.size(), 1u);
    EXPECT_EQ(resto[0].codice_conto, fitti);
}

TEST_F(JournalForms, JournalBookDefinitivePrintStoresItsCountersAndThePdfHoldsItsLines) {
    posta("0215", {{fitti, "100", "0"}, {banca, "0", "100"}});
    posta("0315", {{fitti, "1234,5", "0"}, {banca, "0", "1234,5"}});
    amb.ctx.dimensione_carattere_stampa = 8;  // 99 columns across a portrait sheet
    STGC* f = apri<STGC>("c6");
    ASSERT_NE(f, nullptr);
    StampanteFinta stampante;
    f->controllo().imposta_stampante(&stampante);
    EXPECT_EQ(f->Label4->text(), "");  // never printed for good
    EXPECT_EQ(f->text3->text(), "1");
    EXPECT_FALSE(f->text10->isEnabled());
    // Left untouched, the first date is the year's first day: the first book starts with the year. Entering the
    // field keeps that proposal in sight.
    f->Text1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/01/" + anno);
    QTest::keyClick(f->Text1, Qt::Key_Tab);
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/01/" + anno);
    scrivi(f->text2, QString::fromStdString("31/03/" + anno));
    f->Check4->setChecked(true);
    EXPECT_TRUE(f->Check5->isEnabled());
    f->text10->setText("0");
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), MSG_PAGINA_ZERO);
    f->text10->setText("8");
    f->Check5->setChecked(true);
    f->Check1->setChecked(true);
    f->command1->click();
    EXPECT_EQ(stampante.stampati, 1);
    core::RecContatore g;
    ASSERT_EQ(amb.ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_GIORNALE, g), core::STATO_OK);
    EXPECT_EQ(g.valore, 4);
    EXPECT_EQ(g.valore_testo, anno + "0331");
    auto pagine = f->controllo().documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][2].substr(89), anno + "/8");

    if (!test::strumento_presente("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
    std::string pdf = amb.dir.dir() + "giornale.pdf";
    ASSERT_TRUE(core::forms::scrivi_pdf(f->controllo().documento(), QString::fromStdString(pdf)));
    std::string testo = test::parole(test::testo_pdf(pdf));
    for (std::size_t i : {1u, 2u, 10u, 11u, 13u, 15u, 16u, 17u})
        EXPECT_NE(testo.find(test::parole(pagine[0][i])), std::string::npos) << pagine[0][i] << "\n" << testo;
}

TEST_F(JournalForms, TheBookStoresItsCountersOnlyOnceItWentOut) {
    posta("0315", {{fitti, "100", "0"}, {banca, "0", "100"}});
    test::StampanteUscite stampante;
    for (const test::CasoUscita& c : test::CASI_USCITA) {
        SCOPED_TRACE(c.nome);
        // The book never printed for good, and a window opened on that.
        for (const char* k : {CHIAVE_CONTATORE_GIORNALE, CHIAVE_CONTATORE_PAGINA_GIORNALE})
            ASSERT_EQ(test::scrivi_da_solo(amb.ctx.hnd_pr, k, core::RecContatore{}, core::SCRIVI), core::STATO_OK);
        core::forms::chiudi_form_aperta("STGC");
        STGC* f = apri_stampa<STGC>("c6", stampante, "01/01/", "31/03/");
        ASSERT_NE(f, nullptr);
        f->Check4->setChecked(true);
        f->text10->setText("8");
        f->Check1->setChecked(true);
        const std::string prima = progressivi();
        amb.messaggi.azzera();
        test::fai_uscire(f, f->command1, f->Check2, c.uscita, stampante, amb.dir.dir() + "libro.pdf");
        if (c.emesso) {
            core::RecContatore g, p;
            ASSERT_EQ(amb.ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_GIORNALE, g), core::STATO_OK);
            ASSERT_EQ(amb.ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_PAGINA_GIORNALE, p), core::STATO_OK);
            EXPECT_EQ(g.valore, 2);
            EXPECT_EQ(g.valore_testo, anno + "0331");
            EXPECT_EQ(p.valore, 8);
        } else {
            EXPECT_EQ(progressivi(), prima);
        }
        EXPECT_EQ(amb.messaggi.tutto(), c.uscita == test::Uscita::SenzaStampante ? core::MSG_NESSUNA_STAMPANTE : "");
    }
}

// One PC alone: a second definitive print from the same window numbers its lines and pages on from the first,
// as a window opened afresh does.
TEST_F(JournalForms, ASecondDefinitivePrintNumbersOnFromTheFirst) {
    StampanteFinta stampante;
    STGC* f = febbraio_definitivo(stampante);
    ASSERT_NE(f, nullptr);
    f->command1->click();
    EXPECT_EQ(contatori(), (ContatoriGiornale{2, anno + "0228", 1}));
    EXPECT_EQ(f->Label4->text().toStdString(), "28/02/" + anno);
    EXPECT_EQ(f->text3->text(), "3");
    EXPECT_EQ(f->text10->text(), "2");
    scrivi(f->Text1, QString::fromStdString("01/03/" + anno));
    scrivi(f->text2, QString::fromStdString("31/03/" + anno));
    f->command1->click();
    EXPECT_EQ(stampante.stampati, 2);
    const auto pagine = f->controllo().documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][2].substr(94), " 2");
    EXPECT_EQ(pagine[0][10].substr(0, 7), "0000003");
    EXPECT_EQ(pagine[0][12].substr(0, 7), "0000004");
    EXPECT_EQ(contatori(), (ContatoriGiornale{4, anno + "0331", 2}));
    EXPECT_EQ(amb.messaggi.tutto(), "");
    core::forms::chiudi_form_aperta("STGC");
    f = apri<STGC>("c6");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->text3->text(), "5");
    EXPECT_EQ(f->text10->text(), "3");
}

// The book stored to 28/02 (lines 1-2, page 1): a definitive book from 15/03 would leave the posting of 05/03 out
// of every book, one from line 1 or page 1 would number them again. Each is refused, names what the book goes on
// with and stores nothing; the window shows it, and OK then prints the days skipped, numbered on.
TEST_F(JournalForms, ADefinitiveBookNeverSkipsDaysNorNumbersItsLinesOrPagesAgain) {
    StampanteFinta stampante;
    STGC* f = febbraio_definitivo(stampante);
    ASSERT_NE(f, nullptr);
    auto ok = [&] { premi_ok(f); };
    ok();
    ASSERT_EQ(contatori(), (ContatoriGiornale{2, anno + "0228", 1}));
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/03/" + anno);  // proposed: the first day not printed
    posta("0305", {{fitti, "30", "0"}, {banca, "0", "30"}});
    const std::string stampato = progressivi();

    scrivi(f->Text1, QString::fromStdString("15/03/" + anno));
    scrivi(f->text2, QString::fromStdString("31/03/" + anno));
    amb.messaggi.azzera();
    ok();
    EXPECT_EQ(amb.messaggi.tutto(), "Il giornale è stampato in definitivo fino al 28/02/" + anno +
                                        ": la stampa in definitivo riprende dal 01/03/" + anno +
                                        ", il primo giorno non stampato");
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/03/" + anno);
    EXPECT_EQ(f->text2->testo().toStdString(), "31/03/" + anno);

    const struct {
        QLineEdit* campo;
        const char* battuto;
        const char* atteso;
        std::string testo;
    } numeri[] = {
        {f->text3, "1", "3",
         "L'ultima riga stampata in definitivo è la numero 2: la stampa in definitivo numera le righe dal numero 3"},
        {f->text10, "1", "2",
         "L'ultimo foglio stampato in definitivo è il numero 1: la stampa in definitivo numera i fogli dal numero 2"},
    };
    for (const auto& n : numeri) {
        SCOPED_TRACE(n.campo->objectName().toStdString());
        scrivi(n.campo, n.battuto);
        amb.messaggi.azzera();
        ok();
        EXPECT_EQ(amb.messaggi.tutto(), n.testo);
        EXPECT_EQ(n.campo->text(), n.atteso);
        EXPECT_TRUE(n.campo->hasFocus());
    }
    EXPECT_EQ(stampante.stampati, 1);
    EXPECT_EQ(progressivi(), stampato);

    amb.messaggi.azzera();
    ok();
    EXPECT_EQ(amb.messaggi.tutto(), "");
    ASSERT_EQ(stampante.stampati, 2);
    std::vector<std::string> numerate;
    for (const auto& pagina : f->controllo().documento().pagine())
        for (const auto& riga : pagina)
            if (riga.size() > 18 && riga.compare(0, 4, "0000") == 0) numerate.push_back(riga.substr(0, 18));
    EXPECT_EQ(numerate, (std::vector<std::string>{"0000003 05/03/" + anno, "0000004 05/03/" + anno,
                                                  "0000005 15/03/" + anno, "0000006 15/03/" + anno}));
    EXPECT_EQ(f->controllo().documento().pagine()[0][2].substr(94), " 2");
    EXPECT_EQ(contatori(), (ContatoriGiornale{6, anno + "0331", 2}));
}

// The window left open while another PC prints the book for good: before the book is made, and again when its
// counters are stored once it went out, the window stores nothing, says so and proposes what is stored.
TEST_F(JournalForms, AWindowLeftOpenNeverStoresOverAnotherPcsDefinitiveBook) {
    StampanteFinta stampante;
    STGC* f = febbraio_definitivo(stampante);
    ASSERT_NE(f, nullptr);
    auto altrove = [&](const char* dalla, const char* alla) {
        return test::giornale_stampato_altrove(amb.dir.dir(), "Azienda di prova", anno, anno + dalla, anno + alla);
    };
    const ContatoriGiornale febbraio = altrove("0201", "0228");
    ASSERT_EQ(febbraio.ultimo_numero, 2);
    ASSERT_TRUE(febbraio.ultima_pagina);
    std::string prima = progressivi();
    amb.messaggi.azzera();
    f->command1->click();
    EXPECT_EQ(stampante.stampati, 0);
    EXPECT_EQ(amb.messaggi.tutto(),
              "Il giornale è stato stampato in definitivo da un'altra postazione fino al 28/02/" + anno +
                  ": ripetere la stampa dal 01/03/" + anno);
    EXPECT_EQ(progressivi(), prima);
    EXPECT_EQ(f->Label4->text().toStdString(), "28/02/" + anno);
    EXPECT_EQ(f->text3->text(), "3");
    EXPECT_EQ(f->text10->text().toInt(), *febbraio.ultima_pagina + 1);

    // March, from what it proposes; the other PC prints March too while this book goes to the printer.
    scrivi(f->Text1, QString::fromStdString("01/03/" + anno));
    scrivi(f->text2, QString::fromStdString("31/03/" + anno));
    ContatoriGiornale marzo;
    stampante.alla_stampa = [&] {
        marzo = altrove("0301", "0331");
        prima = progressivi();
    };
    amb.messaggi.azzera();
    f->command1->click();
    EXPECT_EQ(stampante.stampati, 1);
    EXPECT_EQ(marzo.ultimo_numero, 4);
    EXPECT_EQ(marzo.ultima_data, anno + "0331");
    ASSERT_TRUE(marzo.ultima_pagina);
    EXPECT_EQ(amb.messaggi.tutto(),
              "Il giornale è stato stampato in definitivo da un'altra postazione fino al 31/03/" + anno +
                  ": ripetere la stampa dal 01/04/" + anno +
                  ". Il documento appena stampato è nullo: non va conservato nel libro.");
    EXPECT_EQ(progressivi(), prima);
    // A whole period proposed: April, its final date not before its first.
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/04/" + anno);
    EXPECT_EQ(f->text2->testo().toStdString(), "30/04/" + anno);
    EXPECT_EQ(f->text3->text(), "5");
    EXPECT_EQ(f->text10->text().toInt(), *marzo.ultima_pagina + 1);
}

// Another PC prints part of the period for good while the window is open: after the refusal the window goes on
// from the day after the other PC's book, so pressing OK again never prints those postings a second time.
TEST_F(JournalForms, AfterARefusalTheSecondOkGoesOnWhereTheOtherPcsBookEnds) {
    StampanteFinta stampante;
    STGC* f = febbraio_definitivo(stampante);
    ASSERT_NE(f, nullptr);
    posta("0220", {{fitti, "50", "0"}, {banca, "0", "50"}});
    const ContatoriGiornale altrove = test::giornale_stampato_altrove(amb.dir.dir(), "Azienda di prova", anno,
                                                                      anno + "0201", anno + "0215");
    ASSERT_EQ(altrove.ultimo_numero, 2);
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(stampante.stampati, 0);
    EXPECT_EQ(amb.messaggi.tutto(), "Il giornale è stato stampato in definitivo da un'altra postazione fino al 15/02/" +
                                        anno + ": ripetere la stampa dal 16/02/" + anno);
    EXPECT_EQ(f->Text1->testo().toStdString(), "16/02/" + anno);

    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), "");
    ASSERT_EQ(stampante.stampati, 1);
    std::vector<std::string> numeri;
    for (const auto& pagina : f->controllo().documento().pagine())
        for (const auto& riga : pagina)
            if (riga.size() > 18 && riga.compare(0, 4, "0000") == 0) numeri.push_back(riga.substr(0, 18));
    // Only the posting of the 20th, numbered on from the other PC's book.
    EXPECT_EQ(numeri, (std::vector<std::string>{"0000003 20/02/" + anno, "0000004 20/02/" + anno}));
    EXPECT_EQ(contatori(), (ContatoriGiornale{4, anno + "0228", altrove.ultima_pagina.value_or(0) + 1}));
}

// One PC: a book from a date already printed for good asks first, No the default. No prints and stores
// nothing; Yes prints February again as it first came out (a jammed page printed again), lines 1-2 on page 1,
// while March's counters stay stored and shown. OK pressed from the keyboard.
TEST_F(JournalForms, ABookPrintedAgainAsksFirstAndComesOutAsFirstPrinted) {
    StampanteFinta stampante;
    STGC* f = febbraio_definitivo(stampante);
    ASSERT_NE(f, nullptr);
    auto ok = [&] { premi_ok(f); };
    ok();  // never printed: no question
    ASSERT_EQ(stampante.stampati, 1);
    EXPECT_EQ(amb.messaggi.tutto(), "");
    const auto febbraio = f->controllo().documento().pagine();
    scrivi(f->Text1, QString::fromStdString("01/03/" + anno));
    scrivi(f->text2, QString::fromStdString("31/03/" + anno));
    ok();
    ASSERT_EQ(stampante.stampati, 2);
    const ContatoriGiornale marzo{4, anno + "0331", 2};
    ASSERT_EQ(contatori(), marzo);
    const std::string stampato = progressivi();
    const std::string domanda =
        "Il giornale è già stampato in definitivo fino al 31/03/" + anno + ": stampare di nuovo in definitivo?";

    scrivi(f->Text1, QString::fromStdString("01/01/" + anno));
    scrivi(f->text2, QString::fromStdString("28/02/" + anno));
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    ok();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, domanda);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(stampante.stampati, 2);
    EXPECT_EQ(progressivi(), stampato);

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    ok();
    EXPECT_EQ(amb.messaggi.tutto(), domanda);
    ASSERT_EQ(stampante.stampati, 3);
    const auto di_nuovo = f->controllo().documento().pagine();
    EXPECT_EQ(di_nuovo, febbraio);
    ASSERT_FALSE(di_nuovo.empty());
    EXPECT_EQ(di_nuovo[0][2].substr(94), " 1");
    EXPECT_EQ(di_nuovo[0][10].substr(0, 7), "0000001");
    EXPECT_EQ(contatori(), marzo);
    EXPECT_EQ(progressivi(), stampato);
    EXPECT_EQ(f->Label4->text().toStdString(), "31/03/" + anno);
    EXPECT_EQ(f->text3->text(), "5");
    EXPECT_EQ(f->text10->text(), "3");

    // From a date inside February: refused, the window proposes February whole.
    amb.messaggi.azzera();
    scrivi(f->Text1, QString::fromStdString("10/02/" + anno));
    ok();
    EXPECT_EQ(stampante.stampati, 3);
    EXPECT_EQ(amb.messaggi.tutto(), "Il 10/02/" + anno + " è nella stampa in definitivo del giornale dal 01/01/" +
                                        anno + " al 28/02/" + anno +
                                        ": una ristampa in definitivo ripete quel periodo, con i suoi numeri e le "
                                        "sue pagine");
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/01/" + anno);
    EXPECT_EQ(f->text2->testo().toStdString(), "28/02/" + anno);
}

// February printed for good (lines 1-2, page 1), then March (lines 3-4, page 2); a posting dated 20/02 saved
// afterwards. February printed again gives back its first print, the late posting left out (its lines and page
// are March's), and names it with what to do; nothing stored. March, whose totals go on from February's book,
// comes out as printed.
TEST_F(JournalForms, AReprintAfterALatePostingGivesBackTheFirstPrintAndNamesThePosting) {
    StampanteFinta stampante;
    STGC* f = febbraio_definitivo(stampante);
    ASSERT_NE(f, nullptr);
    premi_ok(f);
    const core::DocumentoStampa febbraio = f->controllo().documento();
    scrivi(f->Text1, QString::fromStdString("01/03/" + anno));
    scrivi(f->text2, QString::fromStdString("31/03/" + anno));
    premi_ok(f);
    ASSERT_EQ(stampante.stampati, 2);
    const core::DocumentoStampa marzo = f->controllo().documento();
    const ContatoriGiornale stampato{4, anno + "0331", 2};
    ASSERT_EQ(contatori(), stampato);
    posta("0220", {{fitti, "70", "0"}, {banca, "0", "70"}});
    const std::string prima = progressivi();

    struct Caso {
        const char *dalla, *alla;
        const core::DocumentoStampa& prima_stampa;
        std::string detto;
    };
    const Caso casi[] = {
        {"01/01/", "28/02/", febbraio,
         "sono cambiate: la registrazione del 20/02/" + anno +
             " Riga, Fitti passivi (aggiunta); la riga dei totali progressivi (modificata). "},
        // March's totals continue February's book, which the late posting is not in: March comes out unchanged.
        {"01/03/", "31/03/", marzo, ""},
    };
    int stampati = 2;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dalla);
        scrivi(f->Text1, QString::fromStdString(c.dalla + anno));
        scrivi(f->text2, QString::fromStdString(c.alla + anno));
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        premi_ok(f);
        EXPECT_EQ(stampante.stampati, ++stampati);
        EXPECT_EQ(f->controllo().documento(), c.prima_stampa);
        if (c.detto.empty()) {
            EXPECT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
            continue;
        }
        // The question, then what changed and what to do, before the document goes out.
        ASSERT_EQ(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
        const std::string& detto = amb.messaggi.chiamate[1].prompt;
        EXPECT_EQ(detto.rfind("La stampa in definitivo del giornale dal " + (c.dalla + anno) + " al " + c.alla + anno, 0),
                  0u)
            << detto;
        EXPECT_NE(detto.find("esce di nuovo com'era"), std::string::npos) << detto;
        EXPECT_NE(detto.find(c.detto), std::string::npos) << detto;
        EXPECT_NE(detto.find(std::string("una registrazione tardiva va datata, con la sua revisione, ") + core::DATA_DETTA),
                  std::string::npos)
            << detto;
        EXPECT_EQ(contatori(), stampato);
        EXPECT_EQ(progressivi(), prima);
    }
}

// February printed for good with the company's heading and its pages numbered "yyyy/n"; then the cost account is
// renamed and the window set otherwise (no heading, no numbered pages). February printed again for good comes out
// as first printed, page for page and word for word, the account's old name included: a rename or a layout
// changed since neither blocks a reprint nor shows in it.
TEST_F(JournalForms, AReprintIsItsFirstPrintWhateverWasRenamedOrUntickedSince) {
    StampanteFinta stampante;
    STGC* f = febbraio_definitivo(stampante);
    ASSERT_NE(f, nullptr);
    f->Check5->setChecked(true);
    premi_ok(f);
    ASSERT_EQ(stampante.stampati, 1);
    const core::DocumentoStampa febbraio = f->controllo().documento();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(accounts::varia_voce(amb.ctx, fitti, "Fitti passivi", "Fitti passivi", "Affitti passivi", {}),
              accounts::EsitoVariazione::Variata)
        << amb.messaggi.tutto();
    f->Check3->setChecked(false);
    f->Check5->setChecked(false);
    f->Check4->setChecked(false);
    scrivi(f->Text1, QString::fromStdString("01/01/" + anno));
    scrivi(f->text2, QString::fromStdString("28/02/" + anno));
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    premi_ok(f);
    EXPECT_EQ(amb.messaggi.tutto(),
              "Il giornale è già stampato in definitivo fino al 28/02/" + anno + ": stampare di nuovo in definitivo?");
    ASSERT_EQ(stampante.stampati, 2);
    const core::DocumentoStampa di_nuovo = f->controllo().documento();
    EXPECT_EQ(di_nuovo, febbraio);
    const auto pagine = di_nuovo.pagine();
    ASSERT_FALSE(pagine.empty());
    EXPECT_EQ(pagine[0][2].substr(89), anno + "/1");
    EXPECT_NE(pagine[0][11].find("Fitti passivi"), std::string::npos) << pagine[0][11];
    EXPECT_EQ(contatori(), (ContatoriGiornale{2, anno + "0228", 1}));

    if (!test::strumento_presente("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
    const std::string pdf1 = amb.dir.dir() + "prima.pdf", pdf2 = amb.dir.dir() + "ristampa.pdf";
    ASSERT_TRUE(core::forms::scrivi_pdf(febbraio, QString::fromStdString(pdf1)));
    ASSERT_TRUE(core::forms::scrivi_pdf(di_nuovo, QString::fromStdString(pdf2)));
    const std::string parole = test::parole(test::testo_pdf(pdf2));
    EXPECT_EQ(parole, test::parole(test::testo_pdf(pdf1)));
    EXPECT_NE(parole.find("Fitti passivi"), std::string::npos) << parole;
    EXPECT_EQ(parole.find("Affitti"), std::string::npos) << parole;
}

// Another PC sets "Righe per pagina" to 10 after this program started: the book printed for good here numbers its
// pages by 10 lines (February's posting takes three pages), and its reprint, once the setting is back at 65,
// gives back those three pages.
TEST_F(JournalForms, ADefinitiveBookNumbersItsPagesByTheLinesPerPageSetNow) {
    auto righe = [&](const char* n) {
        EXPECT_EQ(test::attendi_processo(test::avvia_processo({JOURNAL_WORKER, "righe", amb.dir.dir(), n})), 0);
    };
    StampanteFinta stampante;
    STGC* f = febbraio_definitivo(stampante);
    ASSERT_NE(f, nullptr);
    const double all_avvio = amb.ctx.righe_pagina;
    ASSERT_GT(all_avvio, 20);
    righe("10");
    premi_ok(f);
    ASSERT_EQ(stampante.stampati, 1) << amb.messaggi.tutto();
    const auto febbraio = f->controllo().documento().pagine();
    EXPECT_EQ(febbraio.size(), 3u);
    EXPECT_EQ(febbraio.back()[2].substr(94), " 3");
    EXPECT_EQ(contatori(), (ContatoriGiornale{2, anno + "0228", 3}));
    EXPECT_EQ(amb.ctx.righe_pagina, all_avvio);  // the other prints keep theirs

    righe("65");
    scrivi(f->Text1, QString::fromStdString("01/01/" + anno));
    scrivi(f->text2, QString::fromStdString("28/02/" + anno));
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    premi_ok(f);
    ASSERT_EQ(stampante.stampati, 2) << amb.messaggi.tutto();
    EXPECT_EQ(f->controllo().documento().pagine(), febbraio);

    // The same print as one recorded before its details and document were kept: its record's numbers and pages
    // alone tell how it was numbered (only 10 lines a page give its three pages), and its reprint says so and
    // gives back its three pages whatever the setting says.
    core::File<core::RecStampaDefinitiva> sp;
    ASSERT_EQ(core::apri_stampe_definitive(amb.ctx, sp), core::STATO_OK);
    const std::string chiave = "giornale/" + anno + "0101-" + anno + "0228/00";
    for (const char* davanti : {"+", "="})
        ASSERT_EQ(test::cancella_da_solo(sp, davanti + chiave), core::STATO_OK) << davanti;
    scrivi(f->Text1, QString::fromStdString("01/01/" + anno));
    scrivi(f->text2, QString::fromStdString("28/02/" + anno));
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    premi_ok(f);
    ASSERT_EQ(stampante.stampati, 3) << amb.messaggi.tutto();
    EXPECT_EQ(f->controllo().documento().pagine(), febbraio);
    EXPECT_EQ(contatori(), (ContatoriGiornale{2, anno + "0228", 3}));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.chiamate[1].prompt.find(
                  ": fu registrata prima che se ne conservassero le pagine. La ristampa è rifatta dai dati del "
                  "periodo, che ne ridanno le righe e le pagine."),
              std::string::npos)
        << amb.messaggi.chiamate[1].prompt;
}

// A book carried on from elsewhere: the year's first print numbers from the line and page typed, and the next
// one goes on from them.
TEST_F(JournalForms, TheYearsFirstBookIsNumberedFromTheTypedLineAndPage) {
    StampanteFinta stampante;
    STGC* f = febbraio_definitivo(stampante);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->text3->text(), "1");
    scrivi(f->text3, "1201");
    scrivi(f->text10, "31");
    premi_ok(f);
    EXPECT_EQ(amb.messaggi.tutto(), "");
    ASSERT_EQ(stampante.stampati, 1);
    const auto pagine = f->controllo().documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][2].substr(94), " 31");
    EXPECT_EQ(pagine[0][10].substr(0, 7), "0001201");
    EXPECT_EQ(pagine[0][12].substr(0, 7), "0001202");
    EXPECT_EQ(contatori(), (ContatoriGiornale{1202, anno + "0228", 31}));
    EXPECT_EQ(f->text3->text(), "1203");
    EXPECT_EQ(f->text10->text(), "32");
}

// The revision window of posting `numero`, shown modally, driven by `fai`.
void in_revisione(shell::forms::MDIForm1* w, core::Contesto& ctx, const std::string& numero,
                  const std::function<void(MCMG2*)>& fai) {
    ctx.numero_registrazione_revisione = numero;
    test::quando_modale(w, [&](QWidget* m) {
        auto* f = m->findChild<MCMG2*>();
        ASSERT_NE(f, nullptr);
        m->activateWindow();
        if (!QTest::qWaitForWindowActive(m)) ADD_FAILURE() << "the revision window never became active";
        fai(f);
        if (m->isVisible()) test::chiudi_dalla_cornice(m);
    });
    ASSERT_TRUE(w->mostra_form("MCMG2", true));
}

// February and March printed for good from the window, which proposes each next month whole; a sale dated 20/02
// saved afterwards. April waits, naming the sale; its revision, dated in April, lets April go out, the sale after
// the book's last line and April's totals March's plus April's lines. March's posting, in the book, is neither
// deleted nor revised: the revision window keeps what was typed.
TEST_F(JournalForms, ALatePostingHoldsTheBookUntilItsRevisionDatesItOn) {
    StampanteFinta stampante;
    STGC* f = febbraio_definitivo(stampante);
    ASSERT_NE(f, nullptr);
    premi_ok(f);
    ASSERT_EQ(stampante.stampati, 1) << amb.messaggi.tutto();
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/03/" + anno);
    EXPECT_EQ(f->text2->testo().toStdString(), "31/03/" + anno);
    premi_ok(f);
    ASSERT_EQ(stampante.stampati, 2) << amb.messaggi.tutto();
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/04/" + anno);
    EXPECT_EQ(f->text2->testo().toStdString(), "30/04/" + anno);
    const auto marzo = f->controllo().documento().pagine();
    std::string chiusura_marzo;
    for (const auto& riga : marzo.back())
        if (riga.rfind("Dare : ", 0) == 0) chiusura_marzo = riga.substr(7);
    ASSERT_EQ(chiusura_marzo, "300,00");
    const std::string marzo_stampata = giornale().back().numero_registrazione;

    MovimentoGenerico g;
    g.data_registrazione = "20/02/" + anno;
    g.descrizione = "Vendita tardiva";
    g.righe[0] = {"Fitti passivi", "", *core::Valuta::da_testo("70"), {}};
    g.righe[1] = {"Banca c/c", "", {}, *core::Valuta::da_testo("70")};
    const std::string tardiva = registra_movimento_generico(amb.ctx, g).numero;
    ASSERT_FALSE(tardiva.empty());
    posta("0410", {{fitti, "50", "0"}, {banca, "0", "50"}});
    const ContatoriGiornale stampato{4, anno + "0331", 2};

    amb.messaggi.azzera();
    premi_ok(f);
    EXPECT_EQ(stampante.stampati, 2);
    EXPECT_EQ(amb.messaggi.tutto(), "Il giornale è stampato in definitivo fino al 31/03/" + anno +
                                        " e ha registrazioni di giorni già stampati che nessuna stampa in definitivo "
                                        "contiene:\nn. " + tardiva + " del 20/02/" + anno +
                                        " Vendita tardiva\nDare a ciascuna, con la sua revisione, una data di "
                                        "registrazione non anteriore al 31/03/" + anno +
                                        ": la stampa in definitivo la riporta dopo l'ultima riga stampata");
    EXPECT_EQ(contatori(), stampato);

    // March's posting: deletion and revision refused, once, nothing changed, the window as typed.
    const auto giornale_stampato = giornale();
    const std::string rifiuto = "La registrazione n. " + marzo_stampata + " del 15/03/" + anno +
                                " è nella stampa in definitivo del giornale dal 01/03/" + anno + " al 31/03/" + anno +
                                ": non si può eliminare né modificare. Per correggerla registrare una rettifica con "
                                "una data di registrazione non anteriore al 31/03/" + anno;
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    in_revisione(w.get(), amb.ctx, marzo_stampata, [&](MCMG2* r) {
        r->Command2->click();
        EXPECT_TRUE(r->isVisible());
        for (auto* c : {static_cast<QLineEdit*>(r->dare[0]), static_cast<QLineEdit*>(r->avere[1])}) {
            c->setFocus(Qt::TabFocusReason);
            c->selectAll();
            QTest::keyClicks(c, "250");
        }
        r->command1->click();
        EXPECT_TRUE(r->isVisible());
        EXPECT_TRUE(r->dare[0]->text().startsWith("250")) << r->dare[0]->text().toStdString();
    });
    EXPECT_EQ(amb.messaggi.chiamate.back().prompt, rifiuto);
    int rifiuti = 0;
    for (const auto& m : amb.messaggi.chiamate) rifiuti += m.prompt == rifiuto;
    // One as the date is left, in place of a word about it; one for the deletion, one for the revision.
    EXPECT_EQ(rifiuti, 3) << amb.messaggi.tutto();
    EXPECT_EQ(giornale().size(), giornale_stampato.size());
    EXPECT_EQ(giornale().back().importo_dare, giornale_stampato.back().importo_dare);

    // The late sale dated 15/04 through its revision.
    amb.messaggi.azzera();
    in_revisione(w.get(), amb.ctx, tardiva, [&](MCMG2* r) {
        r->Text1->setFocus(Qt::TabFocusReason);
        r->Text1->imposta_testo(QString::fromStdString("15/04/" + anno));
        r->command1->click();
    });
    amb.messaggi.azzera();
    premi_ok(f);
    ASSERT_EQ(stampante.stampati, 3) << amb.messaggi.tutto();
    std::vector<std::string> numerate;
    std::string chiusura_aprile;
    for (const auto& pagina : f->controllo().documento().pagine())
        for (const auto& riga : pagina) {
            if (riga.size() > 18 && riga.compare(0, 4, "0000") == 0) numerate.push_back(riga.substr(0, 18));
            if (riga.rfind("Dare : ", 0) == 0) chiusura_aprile = riga.substr(7);
        }
    EXPECT_EQ(numerate, (std::vector<std::string>{"0000005 10/04/" + anno, "0000006 10/04/" + anno,
                                                  "0000007 15/04/" + anno, "0000008 15/04/" + anno}));
    EXPECT_EQ(chiusura_aprile, "420,00");  // March's 300,00, then 50 and 70
    EXPECT_EQ(contatori(), (ContatoriGiornale{8, anno + "0430", 3}));
}

// January printed for good with numbered pages: the window opened again proposes February numbered, from page 2.
// Unticked, or the heading unticked with it, the print asks first; No prints nothing, stores nothing and shows the
// book's numbering again, which OK then prints.
TEST_F(JournalForms, TheNextMonthIsProposedNumberedAsTheBookWas) {
    StampanteFinta stampante;
    posta("0115", {{fitti, "10", "0"}, {banca, "0", "10"}});
    posta("0215", {{fitti, "20", "0"}, {banca, "0", "20"}});
    STGC* f = apri_stampa<STGC>("c6", stampante, "01/01/", "31/01/");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Check4->isChecked());  // never printed for good: as the user says
    f->Check4->setChecked(true);
    f->text10->setText("1");
    f->Check1->setChecked(true);
    premi_ok(f);
    ASSERT_EQ(stampante.stampati, 1) << amb.messaggi.tutto();
    core::forms::chiudi_form_aperta("STGC");
    f = apri<STGC>("c6");
    ASSERT_NE(f, nullptr);
    f->controllo().imposta_stampante(&stampante);
    EXPECT_TRUE(f->Check4->isChecked());
    EXPECT_TRUE(f->text10->isEnabled());
    EXPECT_EQ(f->text10->text(), "2");
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/02/" + anno);
    // The whole month, to its last day: "Alla data" is not left empty for OK to refuse.
    const core::Data febbraio{std::stoi(anno), 2, 1};
    EXPECT_EQ(f->text2->testo().toStdString(), febbraio.fine_mese().schermo());

    scrivi(f->text2, QString::fromStdString("28/02/" + anno));
    f->Check1->setChecked(true);
    f->Check4->setChecked(false);
    const std::string prima = progressivi();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    premi_ok(f);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Il giornale è stampato in definitivo con i fogli numerati: stampare "
                                               "in definitivo senza numerazione dei fogli?");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(stampante.stampati, 1);
    EXPECT_EQ(progressivi(), prima);
    EXPECT_TRUE(f->Check4->isChecked());
    EXPECT_EQ(f->text10->text(), "2");

    // The heading unticked by the keyboard unticks the numbering with it.
    f->Check3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->Check3, Qt::Key_Space);
    EXPECT_FALSE(f->Check4->isChecked());
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    premi_ok(f);
    EXPECT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(progressivi(), prima);
    EXPECT_TRUE(f->Check3->isChecked());
    EXPECT_TRUE(f->Check4->isChecked());
    EXPECT_EQ(f->text10->text(), "2");

    amb.messaggi.azzera();
    premi_ok(f);
    EXPECT_EQ(amb.messaggi.tutto(), "");
    EXPECT_EQ(stampante.stampati, 2);
    EXPECT_EQ(contatori(), (ContatoriGiornale{4, anno + "0228", 2}));
}

// "Alla data" never entered takes the first date at OK, as leaving it untouched does.
TEST_F(JournalForms, AnUntouchedFinalDateTakesTheFirstDateAtOk) {
    posta("0310", {{fitti, "10", "0"}, {banca, "0", "10"}});
    StampanteFinta stampante;
    STMC* s = apri<STMC>("b3");
    ASSERT_NE(s, nullptr);
    s->controllo().imposta_stampante(&stampante);
    ASSERT_TRUE(s->text2->intatta());
    s->Text1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(s->Text1, "1003");
    s->command1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s->command1, Qt::Key_Space);
    EXPECT_EQ(amb.messaggi.tutto(), "");
    EXPECT_EQ(s->text2->testo().toStdString(), "10/03/" + anno);
    EXPECT_EQ(stampante.stampati, 1);
}

TEST_F(JournalForms, JournalBookAtTheDefaultFontPrintsEveryLineWholeAndOnceInThePdf) {
    // Every second line of a journal line and every rule take the 99 columns; enough postings for several pages.
    for (int g = 1; g <= 40; ++g) {
        char mmdd[5];
        std::snprintf(mmdd, sizeof mmdd, "03%02d", 1 + g % 28);
        posta(mmdd, {{fitti, "12345678,9", "0"}, {banca, "0", "12345678,9"}}, CAUSALE_MOVIMENTO_GENERICO,
              std::to_string(1000 + g));
    }
    ASSERT_EQ(amb.ctx.dimensione_carattere_stampa, 10);
    StampanteFinta stampante;
    STGC* f = apri_stampa<STGC>("c6", stampante, "01/01/", "31/03/");
    ASSERT_NE(f, nullptr);
    f->Check4->setChecked(true);
    f->Check1->setChecked(true);
    f->command1->click();
    ASSERT_EQ(stampante.stampati, 1);
    const auto& documento = f->controllo().documento();
    ASSERT_GT(documento.pagine().size(), 2u);

    if (!test::strumento_presente("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
    std::string pdf = amb.dir.dir() + "libro.pdf";
    ASSERT_TRUE(core::forms::scrivi_pdf(documento, QString::fromStdString(pdf)));
    std::string stampate;
    for (const auto& pagina : documento.pagine())
        for (const auto& riga : pagina) stampate += riga + "\n";
    EXPECT_EQ(test::parole(test::testo_pdf(pdf)), test::parole(stampate));
}

TEST_F(JournalForms, WorkingPrintsFromTheirMenuEntries) {
    posta("0310", {{fitti, "10", "0"}, {banca, "0", "10"}}, CAUSALE_FATTURA_VENDITA, "000007");
    posta("0311", {{fitti, "5", "0"}, {banca, "0", "5"}});
    StampanteFinta stampante;
    STMC* s = apri_stampa<STMC>("b3", stampante, "01/03/", "31/03/");
    ASSERT_NE(s, nullptr);
    s->Option[1]->setChecked(true);  // "Fattura vendita"
    s->command1->click();
    auto p = s->controllo().documento().pagine();
    ASSERT_EQ(p[0].size(), 16u);
    EXPECT_EQ(p[0][12], "Totali periodo     ");

    STMC1* c = apri<STMC1>("b4");
    ASSERT_NE(c, nullptr);
    c->controllo().imposta_stampante(&stampante);
    QTest::keyClicks(c->Text1, "x123456789");
    EXPECT_EQ(c->Text1->text(), "12345678");
    c->Text1->setText("4");
    c->command1->click();
    auto q = c->controllo().documento().pagine();
    ASSERT_EQ(q[0].size(), 10u);
    EXPECT_EQ(q[0][7].substr(0, 6), "000004");
    EXPECT_EQ(stampante.stampati, 2);
}

}  // namespace
