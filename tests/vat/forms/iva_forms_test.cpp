// The VAT windows reached as a user reaches them: a data directory made by the program, "Rossi Srl" 2024
// chosen in the choice window at start-up, then each window from its menu entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QFontInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "companies/azienda_nuova.h"
#include "vat/azienda_iva.h"
#include "vat/registri_manuali.h"
#include "vat/forms/finestre_iva.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/store/records/saldi_iva.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "shell/menu.h"
#include "support/archivi_prova.h"
#include "support/forms/finestre.h"
#include "vat/forms/regcred.h"
#include "vat/forms/riepcorr.h"
#include "vat/forms/rtiva.h"
#include "vat/forms/stri.h"
#include "vat/stampa_registri.h"
#include "vat/stampe_per_sempre.h"
#include "core/forms/anteprima.h"
#include "support/istanza.h"
#include "support/processi.h"
#include "support/sql.h"
#include "vat/forms/varsi.h"
#include "vat/forms/vistiva.h"
#include "vat/forms/viva.h"

namespace {

using namespace vat;
using namespace vat::forms;
using core::Valuta;

TEST_F(VatForms, RtivaRefusesADuplicateThenSavesTheRowsAsShown) {
    const std::string prima = civa();
    apri_modale<rtiva>("e1", [&](rtiva* f) {
        EXPECT_EQ(f->windowTitle(), "Registrazione tabella Iva");
        // Tab: code, rate and description of rows 0-24, their check boxes, then rows 25-35 one at a time.
        std::vector<std::pair<QWidget*, QWidget*>> passi = {
            {f->Text1[0], f->text2[0]},   {f->text2[0], f->text4[0]},   {f->text4[0], f->Text1[1]},
            {f->text4[24], f->Check1[0]}, {f->Check1[24], f->Check1[25]}, {f->Check1[25], f->Text1[25]},
            {f->text4[25], f->Check1[26]}, {f->text4[35], f->command1}};
        for (auto [da, a] : passi) {
            QWidget* dopo = da->nextInFocusChain();
            while (dopo->focusPolicy() == Qt::NoFocus) dopo = dopo->nextInFocusChain();  // a field's inner parts
            EXPECT_EQ(dopo, a) << da->objectName().toStdString();
        }
        const TabellaIva esempio = test::tabella_esempio();
        for (int n = 0; n < NUMERO_SLOT; ++n) {
            f->Text1[n]->setText(QString::fromStdString(esempio[n].codice));
            f->text2[n]->imposta_valore(esempio[n].aliquota);
            f->Check1[n]->setChecked(esempio[n].indetraibile);
            f->text4[n]->setText(QString::fromStdString(esempio[n].descrizione));
        }
        // Rates above 99 or with two decimals cannot be typed.
        f->text2[20]->setFocus();
        f->text2[20]->clear();
        QTest::keyClicks(f->text2[20], "123,45");
        EXPECT_EQ(f->text2[20]->text(), "12,4");
        f->text2[20]->clear();
        digita(f->text4[20], "Una descrizione troppo lunga");
        EXPECT_EQ(f->text4[20]->text().size(), LUNGHEZZA_DESCRIZIONE_IVA);
        f->text4[20]->clear();

        f->Text1[12]->setText("in");
        f->command1->click();
        EXPECT_EQ(amb.messaggi.tutto(), "Il codice IN è stato inserito  2 volte");
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(civa(), prima);

        f->Text1[12]->clear();
        f->Check1[7]->setChecked(true);  // ticked without a code
        f->command1->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(cerca_codice(ctx, "in")->percentuale_indetraibile, 100);
    EXPECT_FALSE(cerca_codice(ctx, "XX"));

    apri_modale<rtiva>("e1", [&](rtiva* f) {
        EXPECT_EQ(f->Text1[4]->text(), "IN");
        EXPECT_TRUE(f->Check1[4]->isChecked());
        EXPECT_EQ(f->text2[4]->text(), "22,0");
        EXPECT_EQ(f->text2[5]->text(), "0,0");
        EXPECT_FALSE(f->Check1[7]->isChecked());
        // Changes closed with "&Annulla" are not written.
        f->Text1[0]->setText("99");
        const std::string salvata = civa();
        f->Command2->click();
        EXPECT_EQ(civa(), salvata);
    });
    EXPECT_EQ(cerca_codice(ctx, "22")->descrizione, "Ordinaria 22%");
}

// A code the postings use, typed over ("22" turned into "Ri") or emptied, beside a code no posting uses: Alt+R
// refuses before any question, naming the registers that use it and what to do; the code is shown again, the
// focus on it, and nothing is written.
TEST_F(VatForms, RtivaRefusesRenamingOrEmptyingACodeThePostingsUse) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    registri.vendita("03", "22", 100, 22, "1");
    registri.acquisto("04", "22", 50, 11, "1");
    const std::string prima = civa();
    const std::string usato = "Il codice iva 22 è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro "
                              "iva vendite e 1 riga del registro iva acquisti): non si può ";
    const std::string coda = ", perché quei documenti sono stati registrati con questo codice. Per i nuovi documenti "
                             "inserire un nuovo codice iva.";
    for (const char* nuovo : {"Ri", ""}) {
        SCOPED_TRACE(nuovo);
        apri_modale<rtiva>("e1", [&](rtiva* f) {
            for (auto [riga, codice] : {std::pair{1, "11"}, std::pair{0, nuovo}}) {
                f->Text1[riga]->setFocus(Qt::TabFocusReason);
                f->Text1[riga]->selectAll();
                if (*codice)
                    QTest::keyClicks(f->Text1[riga], codice);
                else
                    QTest::keyClick(f->Text1[riga], Qt::Key_Delete);
            }
            amb.messaggi.azzera();
            amb.messaggi.risposte = {core::RISPOSTA_SI};
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
            ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
            EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                      usato + (*nuovo ? "cambiare in Ri" : "togliere dalla tabella") + coda);
            EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
            EXPECT_EQ(civa(), prima);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->Text1[0]->text(), "22");
            EXPECT_EQ(QApplication::focusWidget(), f->Text1[0]);
        });
    }
    EXPECT_EQ(cerca_codice(ctx, "22")->descrizione, "Ordinaria 22%");
    EXPECT_FALSE(cerca_codice(ctx, "Ri"));
}

// Code 10, used by a sale at 10 %, went from the table under an earlier release. Typed again in a free row at 9 %,
// Alt+R is refused naming its use, writes nothing, and puts back the rate its line carries.
TEST_F(VatForms, RtivaRefusesACodeInUseEnteredAgainWithAnotherRate) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    registri.vendita("03", "10", 100, 10, "1");
    test::esegui_sql(amb.dir.dir() + "comuni.sqlite",
                     "UPDATE civa SET codice_iva = '', ix_codice_iva = NULL WHERE chiave = '01'");
    const std::string prima = civa();
    apri_modale<rtiva>("e1", [&](rtiva* f) {
        f->Text1[9]->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f->Text1[9], "10");
        f->text2[9]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->text2[9], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->text2[9], "9");
        amb.messaggi.azzera();
        QTest::keyClick(f->text2[9], Qt::Key_R, Qt::AltModifier);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                  "Il codice iva 10 è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro iva "
                  "vendite): non se ne può cambiare l'aliquota da 10% a 9%, con cui quei documenti sono stati "
                  "registrati. Per i nuovi documenti inserire un nuovo codice iva.");
        EXPECT_EQ(civa(), prima);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->text2[9]->text(), "10,0");
        EXPECT_EQ(QApplication::focusWidget(), f->text2[9]);
    });
}

// Two PCs: this one opens the table; the other adds code 23, registers a sale with it and gives I4 the rate 4,5.
// Alt+R here is refused before any question, naming both codes and what to do, and writes nothing: neither code 23
// goes nor I4's rate is put back. Opened again, the window shows the table as the other PC left it.
TEST_F(VatForms, RtivaOpenedBeforeAnotherPcSavedTheTableRefusesToUndoItsChange) {
    apri_modale<rtiva>("e1", [&](rtiva* f) {
        ASSERT_EQ(f->Text1[16]->text(), "I4");
        ASSERT_EQ(f->Text1[17]->text(), "");
        {
            test::IstanzaProva altro(amb.dir.dir());
            core::MessaggiRegistrati messaggi;
            altro.ctx.messaggi = &messaggi;
            ASSERT_EQ(altro.scegli(test::NOME_ROSSI, anno), 0) << messaggi.tutto();
            TabellaIva t = carica_tabella(altro.ctx);
            t[17] = test::riga("23", "23", false, "Aliquota 23%");
            t[16].aliquota = *Valuta::da_testo("4,5");
            ASSERT_EQ(registra_tabella(altro.ctx, t), EsitoTabella::Registrata) << messaggi.tutto();
            test::Registri{altro.ctx}.vendita("02", "23", 1000, 230, "1");
        }
        const std::string dopo = civa();
        f->text4[1]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->text4[1], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->text4[1], "Ridotta");
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI, core::RISPOSTA_SI};
        QTest::keyClick(f->text4[1], Qt::Key_R, Qt::AltModifier);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                  "Dopo l'apertura di questa finestra un altro utente ha cambiato nella tabella i codici iva I4 e 23: "
                  "la tabella non è stata registrata, per non disfare quel cambiamento. Chiudere la finestra e aprirla "
                  "di nuovo, poi ripetere le modifiche.");
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
        EXPECT_EQ(civa(), dopo);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->text4[1]->text(), "Ridotta");  // as typed, to be typed again
    });
    EXPECT_EQ(cerca_codice(ctx, "23")->aliquota, 23);
    EXPECT_EQ(cerca_codice(ctx, "I4")->aliquota, 4.5);
    apri_modale<rtiva>("e1", [&](rtiva* f) {
        EXPECT_EQ(f->Text1[17]->text(), "23");
        EXPECT_EQ(f->text2[16]->text(), "4,5");
    });
}

// A new rate or non-deductible share for a code the postings use is refused before any question, naming where the
// code is used: the row shows the stored figure again (a description typed with it stays), the focus on it, and
// nothing is written. Its description (which says the kind of a code without a rate) is asked first, naming where
// it is used: No (the default) shows it as stored again, the focus on it, and writes nothing; Yes stores it.
TEST_F(VatForms, RtivaRefusesANewRateOrShareOfACodeInUseAndAsksBeforeANewDescription) {
    registri.vendita("03", "10", 100, 10, "1");
    const std::string usato =
        "Il codice iva 10 è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro iva vendite): ";
    auto scrivi_sopra = [](QWidget* campo, const char* testo) {
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, testo);
    };
    struct Rifiuto {
        const char* nome;
        std::function<QWidget*(rtiva*)> campo;
        std::function<void(QWidget*)> cambia;
        const char* figura;
        std::function<bool(rtiva*)> come_salvato;
    };
    const Rifiuto rifiuti[] = {
        {"rate", [](rtiva* f) -> QWidget* { return f->text2[1]; }, [&](QWidget* c) { scrivi_sopra(c, "9"); },
         "l'aliquota da 10% a 9%", [](rtiva* f) { return f->text2[1]->text() == "10,0"; }},
        {"rate to 0", [](rtiva* f) -> QWidget* { return f->text2[1]; }, [&](QWidget* c) { scrivi_sopra(c, "0"); },
         "l'aliquota da 10% a 0%", [](rtiva* f) { return f->text2[1]->text() == "10,0"; }},
        {"share", [](rtiva* f) -> QWidget* { return f->Check1[1]; },
         [](QWidget* c) { QTest::keyClick(c, Qt::Key_Space); }, "la parte indetraibile da 0% a 100%",
         [](rtiva* f) { return !f->Check1[1]->isChecked(); }},
    };
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    const std::string prima = civa();
    for (const Rifiuto& c : rifiuti) {
        SCOPED_TRACE(c.nome);
        apri_modale<rtiva>("e1", [&](rtiva* f) {
            scrivi_sopra(f->text4[1], "Ridotta");
            QWidget* campo = c.campo(f);
            campo->setFocus(Qt::TabFocusReason);
            c.cambia(campo);
            amb.messaggi.azzera();
            amb.messaggi.risposte = {core::RISPOSTA_SI};
            QTest::keyClick(campo, Qt::Key_R, Qt::AltModifier);
            ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
            EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                      usato + "non se ne può cambiare " + c.figura +
                          ", con cui quei documenti sono stati registrati. Per i nuovi documenti inserire un nuovo "
                          "codice iva.");
            EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
            EXPECT_EQ(civa(), prima);
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(c.come_salvato(f));
            EXPECT_EQ(f->text4[1]->text(), "Ridotta");
            EXPECT_EQ(QApplication::focusWidget(), campo);
        });
    }

    for (int risposta : {core::RISPOSTA_NO, core::RISPOSTA_SI}) {
        apri_modale<rtiva>("e1", [&](rtiva* f) {
            scrivi_sopra(f->text4[1], "Esente art.10");
            f->text4[1]->setFocus(Qt::TabFocusReason);
            amb.messaggi.azzera();
            amb.messaggi.risposte = {risposta};
            QTest::keyClick(f->text4[1], Qt::Key_R, Qt::AltModifier);
            ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
            EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                      usato + "cambiarne la descrizione da \"Ridotta 10%\" a \"Esente art.10\"?");
            EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
            if (risposta == core::RISPOSTA_SI) {
                EXPECT_FALSE(f->isVisible());
                return;
            }
            EXPECT_EQ(civa(), prima);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->text4[1]->text(), "Ridotta 10%");
            EXPECT_EQ(QApplication::focusWidget(), f->text4[1]);
        });
    }
    EXPECT_EQ(cerca_codice(ctx, "10")->descrizione, "Esente art.10");
}

// The table serves every company: a code only another company's year uses is refused a new name, naming that
// company and year; once that year's file cannot be read, the save is refused, saying so, and the table stays as it was.
TEST_F(VatForms, RtivaCountsTheCodesOfEveryCompanyAndRefusesWhenAYearCannotBeRead) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    auto bianchi = companies::crea_azienda(ctx, {"Bianchi Spa", "Via Po 2", "Torino", "01234567890", "2023"});
    ASSERT_EQ(bianchi.esito, companies::EsitoCreazione::Creata) << amb.messaggi.tutto();
    auto scegli = [&](const char* nome, const char* anno_scelto) {
        test::quando_modale(w.get(), [&](QWidget* m) { test::scegli_azienda(m, nome, anno_scelto); });
        w->esegui_voce_menu("a1");
        EXPECT_EQ(ctx.anno_lavoro, anno_scelto);
    };
    // A receipts line of Bianchi's 2023 by the manual entry's own save.
    scegli("Bianchi Spa", "2023");
    RigaManuale r;
    r.registro = Registro::Corrispettivi;
    r.data_registrazione = r.data_documento = "15/05/2023";
    r.numero = "7";
    r.imponibile = Valuta::da_centesimi(10000);
    r.codice_iva = "10";
    r.imposta = Valuta::da_centesimi(1000);
    ASSERT_EQ(registra_riga_manuale(ctx, r).esito, EsitoManuale::Registrata) << amb.messaggi.tutto();
    scegli(test::NOME_ROSSI, "2024");

    const std::string prima = civa();
    auto rinomina = [&](rtiva* f, int risposta) {
        f->Text1[1]->setFocus(Qt::TabFocusReason);
        f->Text1[1]->selectAll();
        QTest::keyClicks(f->Text1[1], "11");
        amb.messaggi.azzera();
        amb.messaggi.risposte = {risposta};
        QTest::keyClick(f->Text1[1], Qt::Key_R, Qt::AltModifier);
    };
    apri_modale<rtiva>("e1", [&](rtiva* f) {
        rinomina(f, core::RISPOSTA_NO);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                  "Il codice iva 10 è usato nelle registrazioni di Bianchi Spa del 2023 (1 riga del registro dei "
                  "corrispettivi): non si può cambiare in 11, perché quei documenti sono stati registrati con questo "
                  "codice. Per i nuovi documenti inserire un nuovo codice iva.");
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(civa(), prima);
    });

    std::ofstream(amb.store.percorso_database(core::Ambito::Anno, bianchi.codice, "2023"),
                  std::ios::binary | std::ios::trunc)
        << std::string(8192, 'x');
    apri_modale<rtiva>("e1", [&](rtiva* f) {
        rinomina(f, core::RISPOSTA_SI);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_NE(amb.messaggi.chiamate[0].prompt.find(
                      "Il codice iva 10 non viene cambiato: le registrazioni di Bianchi Spa del 2023 non si possono "
                      "leggere."),
                  std::string::npos)
            << amb.messaggi.tutto();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Text1[1]->text(), "11");  // left as typed
        EXPECT_EQ(civa(), prima);
    });
    EXPECT_TRUE(cerca_codice(ctx, "10"));
}

// A code box takes two characters, as the posting forms' code boxes do; a longer code that an older table holds is
// shown whole, can be shortened but not lengthened, and is written back as it stands when left alone.
TEST_F(VatForms, RtivaCodesTakeTwoCharactersAndAnOlderLongerCodeStaysWhole) {
    TabellaIva vecchia = test::tabella_esempio();
    vecchia[5] = test::riga("E10", "0", false, "Esente art.10");
    vecchia[6] = test::riga("NI8", "0", false, "Non imponibile");
    ASSERT_EQ(registra_tabella(ctx, vecchia), EsitoTabella::Registrata);
    apri_modale<rtiva>("e1", [&](rtiva* f) {
        EXPECT_EQ(f->Text1[5]->text(), "E10");
        EXPECT_EQ(f->Text1[6]->text(), "NI8");
        digita(f->Text1[7], "X10");
        EXPECT_EQ(f->Text1[7]->text(), "X1");
        // Pasted or typed over, a text past two characters is refused whole, never cut.
        f->Text1[8]->setFocus();
        f->Text1[8]->insert("ABC");
        EXPECT_EQ(f->Text1[8]->text(), "");

        QLineEdit* lunga = f->Text1[5];
        lunga->setFocus();
        lunga->end(false);
        QTest::keyClicks(lunga, "5");
        EXPECT_EQ(lunga->text(), "E10");
        lunga->home(false);
        QTest::keyClick(lunga, Qt::Key_Delete);
        EXPECT_EQ(lunga->text(), "10");
        QTest::keyClicks(lunga, "E");
        EXPECT_EQ(lunga->text(), "10");
        QTest::keyClicks(lunga, "1");
        EXPECT_EQ(lunga->text(), "10");
        lunga->clear();
        QTest::keyClicks(lunga, "E1");
        EXPECT_EQ(lunga->text(), "E1");
        f->command1->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(cerca_codice(ctx, "E1"));
    EXPECT_TRUE(cerca_codice(ctx, "X1"));
    EXPECT_EQ(cerca_codice(ctx, "NI8")->descrizione, "Non imponibile");
}

TEST_F(VatForms, ModalEntriesWaitUntilEveryOtherWindowIsClosed) {
    apri<vistiva>("e2");
    for (const char* chiave : {"e1", "e17"}) {
        amb.messaggi.azzera();
        w->esegui_voce_menu(chiave);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << chiave;
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, shell::TESTO_FINESTRE_APERTE);
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "");
        EXPECT_EQ(amb.messaggi.beeps, 1);
    }
    EXPECT_EQ(w->findChild<rtiva*>(), nullptr);
    EXPECT_EQ(w->findChild<varsi*>(), nullptr);
}

TEST_F(VatForms, VistivaShowsEverySlotAndEscClosesIt) {
    TabellaIva t = test::tabella_esempio();
    t[10] = test::riga("R5", "4,5", false, "Ridotta 4,5");
    ASSERT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata);
    vistiva* f = apri<vistiva>("e2");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Tabella Iva");
    struct Riga {
        int slot;
        const char *codice, *aliquota;
        bool x;
        const char* descrizione;
    } righe[] = {{0, "22", "22", false, "Ordinaria 22%"}, {3, "N1", "0", false, "Esente art.10"},
                 {4, "IN", "22", true, "Indetraibile"},    {5, "", "", false, ""},
                 {10, "R5", "4,5", false, "Ridotta 4,5"},  {35, "", "", false, ""}};
    for (const auto& r : righe) {
        EXPECT_EQ(f->Label1[r.slot]->text(), r.codice) << r.slot;
        EXPECT_EQ(f->Label2[r.slot]->text(), r.aliquota) << r.slot;
        EXPECT_EQ(f->Label3[r.slot]->isVisibleTo(f), r.x) << r.slot;
        EXPECT_EQ(f->Label4[r.slot]->text(), r.descrizione) << r.slot;
    }
    QPointer<vistiva> finestra(f);
    QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!finestra || !finestra->isVisible());
    EXPECT_EQ(w->conta_finestre_visibili(), 1);
}

TEST_F(VatForms, VivaShowsTheMonthAndTheQuarterAndBlanksOnANewChoice) {
    registri.esempio_situazione();
    amb.messaggi.azzera();
    ctx.data_oggi = "15/11/2026";  // the computer's date chooses the options, not the working year
    VIVA* f = apri<VIVA>("e9");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->opzioni.Option1->isChecked());
    EXPECT_TRUE(f->opzioni.mese[10]->isChecked());
    EXPECT_TRUE(f->opzioni.trim[3]->isChecked());

    auto valori = [f] {
        return QStringList{f->Label6->text(), f->Label7->text(), f->Label8->text(), f->Label9->text(),
                           f->Label5->text(), f->Label10->text()};
    };
    f->opzioni.mese[2]->click();  // "Marzo"
    f->command1->click();
    EXPECT_EQ(valori(), (QStringList{"150,00", "250,00", "440,00", "80,00", "Iva a debito:", "120,00"}));

    f->opzioni.Option2->click();
    EXPECT_EQ(valori(), (QStringList{"", "", "", "", "Iva a debito:", ""}));
    f->opzioni.trim[0]->click();
    f->command1->click();
    EXPECT_EQ(valori(), (QStringList{"1.000,00", "350,00", "490,00", "100,00", "Iva a credito:", "760,00"}));
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    f->Command2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->conta_finestre_visibili(), 1);
}

// By keys only: Tab enters the months on the one chosen, the arrows choose as they move, OK shows that month.
TEST_F(VatForms, VivaShowsTheMonthTheArrowsChose) {
    registri.esempio_situazione();
    ctx.data_oggi = "15/11/2026";
    VIVA* f = apri<VIVA>("e9");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->opzioni.Option1->hasFocus());
    QTest::keyClick(f->opzioni.Option1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->opzioni.mese[10]);  // "Novembre", not "Gennaio"
    frecce_fino_a_marzo();
    EXPECT_FALSE(f->opzioni.mese[10]->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);  // "&OK"
    EXPECT_EQ(f->Label6->text(), "150,00");
    EXPECT_EQ(f->Label10->text(), "120,00");
}

TEST_F(VatForms, RegcredStoresTheCreditAloneAndRefusesWhatIsNotAnAmount) {
    ASSERT_EQ(varia_saldo_liquidazione(ctx, TipoPeriodo::Mensile, 5, Valuta::da_centesimi(777)), EsitoSaldo::Registrato);
    REGCRED* f = apri<REGCRED>("e12");
    ASSERT_TRUE(f);
    struct Caso {
        const char *digitato, *mostrato;
    } casi[] = {{"-5", "5"}, {"1a2", "12"}, {"1,2,3", "1,23"}, {"123456789", "12345678"}};
    for (const auto& c : casi) {
        f->Text1->clear();
        digita(f->Text1, c.digitato);
        EXPECT_EQ(f->Text1->text(), c.mostrato) << c.digitato;
    }
    f->Text1->clear();
    digita(f->Text1, "1000,5");
    f->Command2->click();  // "&Annulla" after typing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(saldi().credito_anno_precedente, 0);

    f = apri<REGCRED>("e12");
    ASSERT_TRUE(f);
    digita(f->Text1, "1000,5");
    QTest::keyClick(f->Text1, Qt::Key_Period, Qt::KeypadModifier);  // the keypad's decimal key types ","
    EXPECT_EQ(f->Text1->text(), "1000,5");
    QTest::keyClick(f->Text1, Qt::Key_Backspace);
    QTest::keyClick(f->Text1, Qt::Key_Backspace);
    QTest::keyClick(f->Text1, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(f->Text1, "5");
    f->command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core::RecSaldiIva s = saldi();
    EXPECT_EQ(s.credito_anno_precedente, 1000.5);
    EXPECT_EQ(s.saldo_periodo_05, 7.77);
    EXPECT_EQ(w->findChild<REGCRED*>(), nullptr);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(VatForms, RegcredAndVarsiReportAMissingRecordAndStayOpen) {
    {
        core::File<core::RecSaldiIva> si;
        ASSERT_EQ(core::apri_saldi_iva(ctx, si), core::STATO_OK);
        ASSERT_EQ(test::cancella_da_solo(si, "1"), core::STATO_OK);
    }
    REGCRED* f = apri<REGCRED>("e12");
    ASSERT_TRUE(f);
    digita(f->Text1, "10");
    f->command1->click();
    EXPECT_NE(amb.messaggi.tutto().find("Posizione:  446"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_TRUE(f->isVisible());
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    apri_modale<varsi>("e17", [&](varsi* v) {
        digita(v->Text1, "10");
        v->command1->click();
        EXPECT_NE(amb.messaggi.tutto().find("Posizione:  994"), std::string::npos) << amb.messaggi.tutto();
        EXPECT_TRUE(v->isVisible());
    });
    core::File<core::RecSaldiIva> si;
    core::RecSaldiIva r;
    ASSERT_EQ(core::apri_saldi_iva(ctx, si), core::STATO_OK);
    EXPECT_EQ(si.leggi_uguale("1", r), core::STATO_NON_TROVATO);
}

TEST_F(VatForms, VarsiAsksFirstAndChangesOnlyTheChosenPeriod) {
    ASSERT_EQ(registra_credito_anno_precedente(ctx, Valuta::da_centesimi(4200)), EsitoSaldo::Registrato);
    ctx.data_oggi = "03/11/2026";
    amb.messaggi.risposte = {core::RISPOSTA_NO, core::RISPOSTA_SI};
    apri_modale<varsi>("e17", [&](varsi* f) {
        EXPECT_EQ(f->windowTitle(), "Variazione saldo liquidazione iva");
        EXPECT_TRUE(f->opzioni.Option1->isChecked());
        EXPECT_TRUE(f->opzioni.mese[10]->isChecked());
        EXPECT_TRUE(f->opzioni.trim[3]->isChecked());
        f->opzioni.mese[2]->click();
        digita(f->Text1, "1500");
        f->command1->click();  // No: nothing stored, the window stays
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, DOMANDA_VARIAZIONE_SALDO);
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Attenzione");
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(saldi().saldo_periodo_03, 0);
        f->command1->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(saldi().saldo_periodo_03, 1500);

    amb.messaggi.risposte = {core::RISPOSTA_SI};
    apri_modale<varsi>("e17", [&](varsi* f) {
        f->opzioni.Option2->click();
        f->opzioni.trim[1]->click();
        digita(f->Text1, "-250");
        f->command1->click();
    });
    core::RecSaldiIva s = saldi();
    EXPECT_EQ(s.saldo_periodo_02, -250);
    EXPECT_EQ(s.saldo_periodo_03, 1500);
    EXPECT_EQ(s.credito_anno_precedente, 42);
    for (int n : {1, 4, 5, 6, 7, 8, 9, 10, 11, 12}) EXPECT_EQ(campo_saldi(s, n), 0) << n;
}

TEST_F(VatForms, RiepcorrTotalsTheReceiptsByRateAndChecksItsDates) {
    registri.corrispettivo("20240305", " 22", 100, 22);
    registri.corrispettivo("20240306", " 22", 50, 11);
    registri.corrispettivo("20240306", " 10", 200, 20);
    registri.corrispettivo("20240331", " 4", 0, 0);
    registri.corrispettivo("20240401", " 10", 999, 99);
    for (int i = 0; i < 9; ++i) registri.corrispettivo("20240515", testo_aliquota(i + 0.5), 1, 1);
    RIEPCORR* f = apri<RIEPCORR>("e11");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Text1->testo().toStdString(), ctx.data_oggi);

    auto righe = [f] {
        QStringList v;
        for (int r = 0; r < f->Griglia->rowCount(); ++r) {
            QStringList celle;
            for (int c = 0; c < 4; ++c) celle << f->Griglia->item(r, c)->text();
            v << celle.join("|");
        }
        return v;
    };
    f->Text1->setText("01/03/2024");
    f->text2->setText("31/03/2024");
    f->command1->click();
    EXPECT_EQ(righe(), (QStringList{" 22|183,00|150,00|33,00", " 10|220,00|200,00|20,00", " 4|||"}));
    EXPECT_EQ(f->Label3->text(), "403,00");

    f->text2->setFocus();  // entering a date clears the result
    EXPECT_EQ(f->Griglia->rowCount(), 0);
    EXPECT_EQ(f->Label3->text(), "");
    EXPECT_EQ(f->text2->testo(), "31/03/2024");  // a complete date stays

    // The second date left at its mask: one day.
    f->text2->setText("__/__/2024");
    f->Text1->setText("31/03/2024");
    f->command1->click();
    EXPECT_EQ(righe(), (QStringList{" 4|||"}));
    EXPECT_EQ(f->Label3->text(), "0,00");

    // More rates than the old seven rows.
    f->Text1->setText("01/05/2024");
    f->text2->setText("31/05/2024");
    f->command1->click();
    EXPECT_EQ(f->Griglia->rowCount(), 9);
    EXPECT_EQ(f->Label3->text(), "18,00");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    struct Caso {
        const char *da, *a;
        std::string perche;  // the field being typed in and the window's own check of both say why alike
    } sbagliati[] = {{"01/03/2024", "31/02/2024", "febbraio 2024 ha 29 giorni"},
                     {"01/03/2023", "31/03/2024", "la data non è nell'anno di lavoro 2024"},
                     {"32/01/2024", "31/03/2024", "il giorno 32 non esiste"},
                     {"01/03/2024", "01/01/2025", "la data non è nell'anno di lavoro 2024"}};
    for (const auto& c : sbagliati) {
        SCOPED_TRACE(std::string(c.da) + " " + c.a);
        amb.messaggi.azzera();
        f->Griglia->setRowCount(0);
        f->Text1->setText(c.da);
        f->text2->setText(c.a);
        f->command1->click();
        EXPECT_EQ(amb.messaggi.tutto(), std::string(core::MSG_DATA_NON_VALIDA) + ": " + c.perche);
        EXPECT_EQ(f->Griglia->rowCount(), 0);
    }
}

}  // namespace

// ---- STRIC, the receipts VAT register print, from "e5"

namespace {

std::string una_spaziatura(const std::string& t) {  // pdftotext spaces columns its own way
    std::string out;
    for (char c : t)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

TEST_F(VatForms, StricPrintsTheMonthInThePreviewAndAsPdfAndStaysOpen) {
    vat::TabellaIva t{};
    t[1] = test::riga("22", "22", false, "Iva 22%");
    t[3] = test::riga("E10", "0", false, "Esente art.10");
    ASSERT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata);
    registri.corrispettivo("20240301", " 22", 1000, 220, "1", "22");
    registri.corrispettivo("20240305", " 22", 80, 17.6, "2", "22");
    const std::string prima = civa();
    STRI* f = apri<STRI>("e5");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Stampa registro iva corrispettivi");
    EXPECT_EQ(f->Text1->text(), "1");
    EXPECT_EQ(f->Label2, nullptr);  // no month printed for good
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(f->Check5->isEnabled());
    EXPECT_FALSE(f->text10->isEnabled());
    EXPECT_EQ(f->Check5->text().remove(QChar('&')), "Stampa: 2024/numero");

    // The box rules hold when a box is set from code.
    f->Check4->setChecked(true);
    f->Check5->setChecked(true);
    EXPECT_TRUE(f->text10->isEnabled());
    f->Check1->setChecked(false);
    EXPECT_FALSE(f->Check4->isChecked());
    EXPECT_FALSE(f->Check4->isEnabled());
    EXPECT_FALSE(f->Check5->isChecked());
    EXPECT_FALSE(f->text10->isEnabled());
    f->Check1->setChecked(true);

    // Only one digit 1-9 gets in, typed or pasted; an empty field becomes "1" on leaving.
    digita(f->Text1, "0");
    EXPECT_EQ(f->Text1->text(), "1");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    for (const char* incolla : {"0", "a", "12", "1' OR '1'='1"}) {
        QApplication::clipboard()->setText(incolla);
        f->Text1->selectAll();
        f->Text1->paste();
        EXPECT_EQ(f->Text1->text(), "1") << incolla;
    }
    f->Text1->setFocus();
    QTest::keyClick(f->Text1, Qt::Key_Backspace);
    f->text40->setFocus();
    EXPECT_EQ(f->Text1->text(), "1");
    QTest::keyClicks(f->text40, "a");
    EXPECT_EQ(f->text40->text(), "0");

    f->mese[2]->click();
    EXPECT_EQ(f->text50->text(), "REGISTRO IVA CORRISPETTIVI 1   Mese: Marzo  Anno: 2024");
    f->text50->setText("modificato");
    f->mese[2]->setChecked(false);
    f->mese[3]->click();
    f->mese[2]->click();
    EXPECT_EQ(f->text50->text(), "REGISTRO IVA CORRISPETTIVI 1   Mese: Marzo  Anno: 2024");

    // Numbering from page 0 is refused before anything starts.
    f->Check4->setChecked(true);
    amb.messaggi.azzera();
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), MSG_PAGINA_ZERO);
    EXPECT_TRUE(f->controllo().documento().operazioni.empty());
    f->Check4->setChecked(false);
    amb.messaggi.azzera();

    f->Check2->setChecked(true);
    std::vector<std::vector<std::string>> pagine;
    const std::string pdf = amb.dir.dir() + "corrispettivi.pdf";
    pagine = stampa_in_anteprima(f, pdf);
    EXPECT_FALSE(f->controllo().anteprima());
    ASSERT_EQ(pagine.size(), 1u);
    ASSERT_GE(pagine[0].size(), 10u);
    EXPECT_EQ(pagine[0][7], "Data        Imponibile  Aliq.      Imposta     Totale Note");
    EXPECT_EQ(pagine[0][8], "01/03/2024     1000,00   22         220,00    1220,00 Iva 22%");
    EXPECT_EQ(pagine[0][9], pagine[0][0]);  // the closing rule
    EXPECT_EQ(civa(), prima);  // nothing written
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    if (!test::strumento_presente("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
    const std::string testo = una_spaziatura(test::esegui_comando("pdftotext -layout '" + pdf + "' -"));
    for (std::size_t i : {1u, 2u, 7u, 8u})
        EXPECT_NE(testo.find(una_spaziatura(pagine[0][i].substr(pagine[0][i].find_first_not_of(' ')))),
                  std::string::npos)
            << pagine[0][i] << "\n" << testo;
}

TEST(VatRegisterFont, ThePrintFontDrawsTheMacronOfTheRules) {
    core::Contesto ctx;
    QFont carattere(QString::fromStdString(ctx.carattere_stampa_corrente));
    carattere.setStyleHint(QFont::Monospace);
    EXPECT_TRUE(QFontMetrics(carattere).inFont(QChar(0x00AF))) << QFontInfo(carattere).family().toStdString();
}
