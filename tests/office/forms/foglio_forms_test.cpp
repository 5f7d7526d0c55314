// The spreadsheet window as the user reaches it: the main window on a fresh data directory, the demo company
// chosen at start-up, "Foglio elettronico" (v5) from the menu, the cell menu and its dialogs, and the exports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QColorDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTableView>
#include <QTest>
#include <malloc.h>
#include <sys/resource.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "accounts/piano_conti.h"
#include "accounts/progressivi.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "office/forms/dialoghi.h"
#include "office/forms/foglio.h"
#include "office/forms/importa_testo.h"
#include "office/helpers/csv_calc.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "stampante_finta.h"
#include "support/ambiente.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"

namespace {

using namespace office;
using namespace office::forms;
namespace fs = std::filesystem;

class AvviatoreRegistrato : public core::Avviatore {
public:
    std::vector<std::pair<std::string, std::vector<std::string>>> avviati;
    std::vector<Qt::CursorShape> puntatori;  // as each program was started
    bool avvia(const std::string& p, const std::vector<std::string>& a) override {
        avviati.emplace_back(p, a);
        const QCursor* c = QApplication::overrideCursor();
        puntatori.push_back(c ? c->shape() : Qt::ArrowCursor);
        return !p.empty();
    }
};

class SheetForms : public test::ProgrammaAvviato {
protected:
    AvviatoreRegistrato avviatore;
    core::Avviatore* avviatore_prima = nullptr;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        avviatore_prima = Foglio::avviatore();
        Foglio::avviatore() = &avviatore;
    }
    void TearDown() override {
        if (Foglio* f = aperto()) f->modificato = 0;
        w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Foglio::avviatore() = avviatore_prima;
        Foglio::stampante() = nullptr;
    }
    Foglio* aperto() { return w->area()->findChild<Foglio*>(); }
    Foglio* apri() {
        w->esegui_voce_menu("v5");
        Foglio* f = aperto();
        EXPECT_NE(f, nullptr);
        return f;
    }
    // What the user types into a cell.
    void digita(Foglio* f, int r, int c, const QString& t) {
        f->modello()->setData(f->modello()->index(r - 1, c - 1), t, Qt::EditRole);
    }
    void seleziona(Foglio* f, Area a) {
        f->sheet().seleziona(a);
        QCoreApplication::processEvents();
    }
    // Keys as the user presses them, to whatever has the focus.
    static void premi(QKeyCombination k) {
        QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
    }
    static void scrivi(const QString& t) {
        for (QChar c : t) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // The editor of the cell being edited, if any.
    static QLineEdit* in_modifica(Foglio* f) {
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return e && f->F1Book1->isAncestorOf(e) ? e : nullptr;
    }
    static std::string nel_file(const std::string& file) {
        FoglioCalcolo salvato;
        EXPECT_TRUE(leggi_cartella(file, salvato).riuscita) << file;
        return salvato.testo(1, 1);
    }
    // "Salva" over the file the sheet came from asks for no name.
    static void nessun_dialogo() {
        Foglio::dialoghi().salva = [](QWidget*, const QString& proposto, const QStringList&) {
            ADD_FAILURE() << "the save dialog asked, proposing " << proposto.toStdString();
            return SceltaFile{};
        };
    }
};

TEST_F(SheetForms, FreshWindowFromMenuAndToolBarButton) {
    ASSERT_TRUE(w->azione("v5")->isEnabled());
    Foglio* f = apri();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Foglio elettronico");
    EXPECT_EQ(f->sheet().nome(), "Foglio1");
    EXPECT_EQ(f->sheet().titolo(), "Foglio1");
    EXPECT_EQ(f->TEXT1->text(), "Foglio1");
    EXPECT_EQ(f->Combo1->currentText(), "100");
    EXPECT_EQ(f->Combo1->count(), 11);
    EXPECT_TRUE(f->F1Book1->showGrid());
    EXPECT_FALSE(f->pannello_bordi->isVisible());
    EXPECT_EQ(f->sheet().intestazione, "&A");
    EXPECT_EQ(f->sheet().pie_pagina, "Pag. &P");
    EXPECT_EQ(f->sheet().carattere_predefinito(), "arial");
    EXPECT_EQ(f->modificato, 0);
    w->premi_pulsante(3);
    EXPECT_EQ(w->area()->findChildren<Foglio*>().size(), 1);

    f->esegui_pulsante("p17");
    EXPECT_TRUE(f->pannello_bordi->isVisible());
    seleziona(f, {2, 2, 2, 2});
    f->bordo[11]->click();
    EXPECT_EQ(f->sheet().formato_cella(2, 2).bordi.inferiore, 4);
    f->bordo[0]->click();
    const Bordi& b = f->sheet().formato_cella(2, 2).bordi;
    EXPECT_EQ(std::vector<int>({b.sinistro, b.destro, b.superiore, b.inferiore}), std::vector<int>(4, 0));
    f->Combo1->setCurrentText("200");
    EXPECT_EQ(f->zoom(), 200);
    f->esegui_pulsante("p18");  // no such button: nothing
}

// Opened from the menu, the window takes what is typed into its first cell, not into the zoom or the sheet's name.
TEST_F(SheetForms, TheFirstFigureTypedGoesIntoTheFirstCell) {
    attiva();
    Foglio* f = apri();
    ASSERT_NE(f, nullptr);
    scrivi("1200,5");
    premi(QKeyCombination(Qt::Key_Return));
    EXPECT_EQ(f->sheet().testo_modifica(1, 1), "1200,5");
    EXPECT_EQ(f->Combo1->currentText(), "100");
    EXPECT_EQ(f->TEXT1->text(), "Foglio1");
    EXPECT_EQ(f->sheet().nome(), "Foglio1");
}

TEST_F(SheetForms, AutoSumBelowColumnRightOfRowAndBeepOnOneCell) {
    Foglio* f = apri();
    for (auto [r, t] : {std::pair{2, "1"}, {3, "2"}, {4, "3,5"}}) digita(f, r, 2, t);
    seleziona(f, {2, 2, 4, 2});
    f->PopMenu3()->findChild<QAction*>("pop3p")->trigger();
    EXPECT_EQ(f->sheet().formula(5, 2), "SUM(B2:B4)");
    EXPECT_EQ(f->sheet().testo_mostrato(5, 2), "6,5");
    EXPECT_EQ(f->modello()->data(f->modello()->index(4, 1), Qt::DisplayRole).toString(), "6,5");

    for (int c = 2; c <= 4; ++c) digita(f, 2, c, QString::number(c - 1));
    seleziona(f, {2, 2, 2, 4});
    f->esegui_voce("pop3p");
    EXPECT_EQ(f->sheet().formula(2, 5), "SUM(B2:D2)");
    EXPECT_EQ(f->sheet().testo(2, 5), "6");

    amb.messaggi.azzera();
    seleziona(f, {7, 2, 7, 2});
    f->esegui_voce("pop3p");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(f->sheet().ultima_riga(), 5);
}

TEST_F(SheetForms, RefreshDataPutsFinalBalanceBesideAccountName) {
    auto voce = accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Rossi Mario", "Costi diversi", {}, {}});
    ASSERT_FALSE(voce.codice.empty());
    ASSERT_EQ(accounts::aggiorna_progressivi(ctx, ctx.hnd_pc, voce.codice, core::Valuta::da_double(1234.5), core::Valuta{}), 0);
    Foglio* f = apri();
    digita(f, 1, 1, "Rossi Mario");
    f->esegui_voce("pop3q");
    EXPECT_EQ(f->sheet().valore(1, 2).numero, 1234.5);
    EXPECT_EQ(f->sheet().testo_mostrato(1, 2), "1.234,50");
    EXPECT_EQ(f->sheet().cella_attiva(), std::make_pair(1, 2));
}

TEST_F(SheetForms, SortDialogListsKeysAndSortsOnSignedKey) {
    Foglio* f = apri();
    for (int r = 2; r <= 9; ++r)
        for (int c = 2; c <= 4; ++c) digita(f, r, c, QString::number(r * (c == 3 ? 1 : -1)));
    seleziona(f, {2, 2, 9, 4});
    auto chiavi = [](fogliod3* d) {
        QStringList v;
        for (int i = 0; i < d->Combo1->count(); ++i) v << d->Combo1->itemText(i);
        return v;
    };
    test::quando_modale(f, [&](QWidget* m) {
        auto* d = qobject_cast<fogliod3*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Ordinamento");
        EXPECT_TRUE(d->Option1->isChecked());
        EXPECT_TRUE(d->Option3->isChecked());
        EXPECT_EQ(chiavi(d), (QStringList{" 1", " 2", " 3", " 4"}));
        d->Option2->click();
        EXPECT_EQ(chiavi(d), (QStringList{" 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9"}));
        d->Option1->click();
        EXPECT_EQ(chiavi(d), (QStringList{" 2", " 3", " 4"}));
        d->Option4->click();
        d->Combo1->setCurrentIndex(1);  // " 3"
        d->command1->click();
    });
    f->esegui_voce("pop3o");
    EXPECT_EQ(f->sheet().testo(2, 3), "9");  // descending on column C
    EXPECT_EQ(f->sheet().testo(9, 3), "2");
    EXPECT_EQ(f->sheet().testo(2, 2), "-9");  // the rows moved whole

    test::quando_modale(f, [&](QWidget* m) {
        auto* d = qobject_cast<fogliod3*>(m);
        d->Combo1->setCurrentText("x");
        d->command1->click();
    });
    f->esegui_voce("pop3o");
    EXPECT_EQ(f->sheet().testo(2, 3), "9");
}

TEST_F(SheetForms, SizeDialogRoundsHalvesToEvenAndCaps) {
    Foglio* f = apri();
    seleziona(f, {5, 2, 8, 3});
    struct Caso {
        const char* voce;
        const char* scritto;
        double atteso;
    };
    for (const Caso& c : {Caso{"pop3l", "12,5", 12}, Caso{"pop3l", "13.5", 14}, Caso{"pop3i", "40000", 32000},
                          Caso{"pop3i", "0", 32000}, Caso{"pop3i", "-3", 32000}}) {
        amb.messaggi.azzera();
        bool rifiutato = c.atteso == 32000 && std::string(c.scritto) != "40000";
        test::quando_modale(f, [&](QWidget* m) {
            auto* d = qobject_cast<fogliod1*>(m);
            ASSERT_NE(d, nullptr);
            d->Text1->setText(c.scritto);
            d->command1->click();
            if (rifiutato) {
                d->Command2->click();
            } else if (std::string(c.scritto) == "40000") {
                EXPECT_EQ(d->Text1->text(), "32000");
            }
        });
        f->esegui_voce(c.voce);
        bool riga = std::string(c.voce) == "pop3i";
        for (int i = riga ? 5 : 2; i <= (riga ? 8 : 3); ++i)
            EXPECT_EQ(riga ? f->sheet().altezza_riga(i) : f->sheet().larghezza_colonna(i), c.atteso) << c.scritto;
        EXPECT_EQ(amb.messaggi.chiamate.size(), rifiutato ? 1u : 0u) << c.scritto;
    }
    EXPECT_EQ(ctx.modo_foglio, 1);
}

TEST_F(SheetForms, FormatDialogAppliesListedFormatAndRefusesUnreadable) {
    Foglio* f = apri();
    digita(f, 1, 1, "1234,5");
    seleziona(f, {1, 1, 1, 1});
    test::quando_modale(f, [&](QWidget* m) {
        auto* d = qobject_cast<fogliod2*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Text1->text(), "general");
        EXPECT_EQ(d->List1->count(), 8);
        d->List1->setCurrentRow(7);
        emit d->List1->itemClicked(d->List1->item(7));
        d->command1->click();
    });
    f->esegui_voce("pop3n");
    EXPECT_EQ(f->sheet().testo_mostrato(1, 1), "1.234,50");
    test::quando_modale(f, [&](QWidget* m) {
        auto* d = qobject_cast<fogliod2*>(m);
        EXPECT_EQ(d->Text1->text(), "#.##0,00");
        d->Text1->setText("abc");
        d->command1->click();
        d->Command2->click();
    });
    f->esegui_voce("pop3n");
    EXPECT_EQ(f->sheet().formato_selezione(), "#.##0,00");
    EXPECT_EQ(amb.messaggi.chiamate.size(), 1u);
}

TEST_F(SheetForms, PrintSettingsFollowTheGridLinesToggle) {
    Foglio* f = apri();
    f->esegui_pulsante("p16");
    EXPECT_FALSE(f->F1Book1->showGrid());
    test::quando_modale(f, [&](QWidget* m) {
        auto* d = qobject_cast<FOGLIO2*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Text1->text(), "&A");
        EXPECT_EQ(d->Text2->text(), "Pag. &P");
        EXPECT_TRUE(d->Option1->isChecked());
        EXPECT_FALSE(d->Check1->isChecked());
        d->Option2->click();
        d->Text1->setText("Bilancio &A");
        d->command1->click();
    });
    f->esegui_voce("pop3r");
    EXPECT_TRUE(f->sheet().orizzontale);
    EXPECT_EQ(f->sheet().intestazione, "Bilancio &A");
    f->esegui_pulsante("p16");
    EXPECT_TRUE(f->F1Book1->showGrid());
    EXPECT_TRUE(f->sheet().griglia_stampa);
}

// The file written under the hourglass, the pointer back once the program is started.
TEST_F(SheetForms, ExcelButtonWritesNamedFileInTempAndStartsProgram) {
    ctx.rec_param_lettura.percorso_excel = "/usr/bin/foglio-esterno";
    Foglio* f = apri();
    digita(f, 1, 1, "10");
    struct Caso {
        const char* nome;
        const char* file;
    };
    for (const Caso& c : {Caso{"Conto economico 2024", "Conto_economico_2024.xlsx"}, Caso{"../../x", ".._.._x.xlsx"}}) {
        avviatore.avviati.clear();
        f->TEXT1->setText(c.nome);
        f->esegui_pulsante("p19");
        std::string file = amb.dir.dir() + "Temp/" + c.file;
        EXPECT_TRUE(fs::exists(file)) << file;
        ASSERT_EQ(avviatore.avviati.size(), 1u);
        EXPECT_EQ(avviatore.avviati[0].first, "/usr/bin/foglio-esterno");
        EXPECT_EQ(avviatore.avviati[0].second, std::vector<std::string>{file});
        EXPECT_EQ(avviatore.puntatori, std::vector<Qt::CursorShape>{Qt::WaitCursor});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        avviatore.puntatori.clear();
    }
    EXPECT_EQ(aperto(), f);
    EXPECT_TRUE(f->isVisible());

    // A cell past what a workbook holds: clicked, the button names it and opens nothing.
    avviatore.avviati.clear();
    amb.messaggi.azzera();
    digita(f, 2, 3, QString(40000, 'x'));
    QWidget* pulsante = f->Toolbar1->widgetForAction(f->findChild<QAction*>("p19"));
    ASSERT_NE(pulsante, nullptr);
    QTest::mouseClick(pulsante, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "Impossibile aprire il foglio in Excel: la cella C2 contiene più di 32.767 caratteri, più di quanti una "
              "cartella xlsx ne tenga in una cella: accorciare il testo, o salvare il foglio come CSV con \"Salva con "
              "nome\", che li tiene tutti");
    EXPECT_TRUE(avviatore.avviati.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Typed from the keyboard as in every spreadsheet: Enter ends the entry and moves to the cell below, a formula
// starts with "=", and a formula that is refused stays in the cell's editor with the reason.
TEST_F(SheetForms, EnterMovesDownAndARefusedFormulaStaysInItsEditor) {
    Foglio* f = apri();
    attiva();
    QTableView* v = f->F1Book1;
    v->setFocus();
    v->setCurrentIndex(f->modello()->index(0, 0));
    auto scrivi = [&](const QString& t) {
        for (QChar c : t) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    auto invio = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };

    scrivi("5");
    invio();
    EXPECT_EQ(f->sheet().testo(1, 1), "5");
    EXPECT_EQ(v->currentIndex(), f->modello()->index(1, 0));
    EXPECT_EQ(QApplication::focusWidget(), v);  // no cell editor open

    scrivi("=A1*2");
    invio();
    EXPECT_FALSE(f->sheet().formula(2, 1).empty());
    EXPECT_EQ(f->sheet().testo(2, 1), "10");
    EXPECT_EQ(v->currentIndex(), f->modello()->index(2, 0));
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    scrivi("=A1+(");
    invio();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("Formula non valida: formula incompleta"), std::string::npos)
        << amb.messaggi.chiamate[0].prompt;
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(v->isAncestorOf(editor));
    EXPECT_EQ(editor->text(), "=A1+(");
    EXPECT_EQ(v->currentIndex(), f->modello()->index(2, 0));
    EXPECT_EQ(f->sheet().testo(3, 1), "");
    // Corrected in place, it goes in.
    scrivi("1)");
    invio();
    EXPECT_EQ(f->sheet().testo(3, 1), "6");
    EXPECT_EQ(v->currentIndex(), f->modello()->index(3, 0));
}

// Typed, a formula of thirty thousand terms and a range over the whole sheet compute; inserting rows that would
// push a value past the last row is refused with a message and moves nothing, a reference pushed off shows #REF!.
TEST_F(SheetForms, LongFormulasComputeAndAnInsertionPushingAValueOffIsRefused) {
    Foglio* f = apri();
    QString catena = "=1";
    for (int i = 0; i < 30000; ++i) catena += "+1";
    digita(f, 1, 1, catena);
    digita(f, 1, 2, "=SUM(A1:XFD1048576)");
    digita(f, 2, 1, "=B1048576");
    EXPECT_EQ(f->modello()->data(f->modello()->index(0, 0), Qt::DisplayRole).toString(), "30001");
    EXPECT_EQ(f->modello()->data(f->modello()->index(0, 1), Qt::DisplayRole).toString(), "#VALUE!");  // reads itself
    digita(f, 1, 2, "=SUM(A1:A1048576)");
    EXPECT_EQ(f->sheet().testo(1, 2), "30001");

    f->sheet().imposta_numero(MASSIMO_RIGHE, 1, 4);  // A1048576
    amb.messaggi.azzera();
    seleziona(f, {3, 1, 3, 1});
    f->PopMenu3()->findChild<QAction*>("pop3c")->trigger();  // insert rows
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("A1048576"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(f->sheet().testo(MASSIMO_RIGHE, 1), "4");
    EXPECT_EQ(f->sheet().formula(2, 1), "B1048576");

    f->sheet().imposta_da_utente(MASSIMO_RIGHE, 1, "");
    amb.messaggi.azzera();
    f->esegui_voce("pop3c");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(f->sheet().formula(2, 1), "#REF!");
    EXPECT_EQ(f->modello()->data(f->modello()->index(1, 0), Qt::DisplayRole).toString(), "#REF!");
    EXPECT_EQ(f->sheet().formula(1, 2), "SUM(A1:A1048576)");
}

TEST_F(SheetForms, NewAndCloseAskOnlyAfterUserEdits) {
    Foglio* f = apri();
    digita(f, 1, 1, "x");
    EXPECT_EQ(f->modificato, 1);
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    f->esegui_pulsante("p1");
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Cancellare il foglio Foglio1");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, 292);
    EXPECT_EQ(f->sheet().testo(1, 1), "x");
    EXPECT_EQ(f->TEXT1->text(), "Foglio1");

    // Closing a changed sheet asks; "NO" keeps it.
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    qobject_cast<QMdiSubWindow*>(f->parentWidget())->close();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Uscire senza registrare il foglio Foglio1");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, 308);
    EXPECT_EQ(aperto(), f);
    std::string salvato = amb.dir.dir() + "salvato.xlsx";
    Foglio::dialoghi().salva = [&](QWidget*, const QString& proposto, const QStringList&) {
        EXPECT_EQ(proposto, "Foglio1");
        return SceltaFile{QString::fromStdString(salvato)};
    };
    f->esegui_pulsante("p3");
    EXPECT_TRUE(fs::exists(salvato));
    EXPECT_EQ(f->modificato, 0);
    digita(f, 1, 1, "y");

    // Saved, the work is its file, and the questions name it.
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    qobject_cast<QMdiSubWindow*>(f->parentWidget())->close();
    EXPECT_EQ(amb.messaggi.tutto(), "Uscire senza registrare il file salvato.xlsx");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    f->esegui_pulsante("p1");
    EXPECT_EQ(amb.messaggi.tutto(), "Cancellare le modifiche non registrate al file salvato.xlsx");
    EXPECT_EQ(f->sheet().ultima_riga(), 0);
    EXPECT_EQ(f->TEXT1->text(), "");
    EXPECT_EQ(f->modificato, 0);
    f->applica_nome();  // an empty name: the sheet keeps its own
    EXPECT_EQ(f->sheet().nome(), "Foglio1");

    // "Apri" on a damaged file names it; the sheet stays as it was. The new sheet, its name field emptied, is
    // asked about by the name its tab shows.
    digita(f, 1, 1, "resta");
    std::string rotto = amb.dir.dir() + "rotto.xlsx";
    std::ofstream(rotto) << "PK\x03\x04 non zip";
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(rotto); };
    amb.messaggi.azzera();
    f->esegui_pulsante("p2");
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Cancellare il foglio Foglio1");
    EXPECT_NE(amb.messaggi.tutto().find(rotto), std::string::npos);
    EXPECT_EQ(f->sheet().testo(1, 1), "resta");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    qobject_cast<QMdiSubWindow*>(f->parentWidget())->close();
    EXPECT_EQ(amb.messaggi.tutto(), "Uscire senza registrare il foglio Foglio1");
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(salvato); };
    amb.messaggi.azzera();
    f->esegui_pulsante("p2");
    EXPECT_EQ(f->sheet().testo(1, 1), "x");
    EXPECT_EQ(f->TEXT1->text(), "Foglio1");
}

// A workbook of three sheets made by Calc: "Apri" shows the first with a tab for each, Ctrl+PgDown the next,
// and "Salva" over the file writes every sheet, which opens again as it was with what was typed.
TEST_F(SheetForms, WorkbookOfThreeSheetsOpensSwitchesSavesAndReopens) {
    Foglio* f = apri();
    const std::string copia = amb.dir.dir() + "tre_fogli.xlsx";
    fs::copy_file(CARTELLA_FOGLI "tre_fogli.xlsx", copia);
    auto mostrato = [&](int r, int c) {
        return f->modello()->data(f->modello()->index(r - 1, c - 1), Qt::DisplayRole).toString();
    };
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(copia); };
    f->pulsante("p2")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    ASSERT_EQ(f->schede->count(), 3);
    EXPECT_EQ(f->schede->tabText(2), "Note e testi");
    EXPECT_EQ(f->TEXT1->text(), "Fatture");
    EXPECT_EQ(mostrato(3, 1), "15/03/2025");
    EXPECT_EQ(mostrato(3, 2), "9.999.999.999,99");
    EXPECT_EQ(f->F1Book1->columnSpan(0, 0), 3);

    f->F1Book1->setFocus();
    QTest::keyClick(f->F1Book1, Qt::Key_PageDown, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->schede->currentIndex(), 1);
    EXPECT_EQ(f->TEXT1->text(), "Aliquote");
    EXPECT_EQ(mostrato(1, 2), "12,50%");
    EXPECT_EQ(f->F1Book1->rowSpan(1, 0), 2);
    EXPECT_EQ(f->F1Book1->columnSpan(0, 0), 1);
    digita(f, 6, 1, "=B1*4");

    nessun_dialogo();
    f->pulsante("p3")->trigger();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    QTest::keyClick(f->F1Book1, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(f->TEXT1->text(), "Fatture");

    f->modificato = 0;
    f->pulsante("p1")->trigger();  // a new sheet: one tab
    EXPECT_EQ(f->schede->count(), 1);
    f->pulsante("p2")->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->schede->count(), 3);
    EXPECT_EQ(mostrato(3, 1), "15/03/2025");
    EXPECT_EQ(mostrato(4, 2), "€ 1.234,50");
    f->schede->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->sheet().formula(6, 1), "B1*4");
    EXPECT_EQ(mostrato(6, 1), "0,5");
    EXPECT_EQ(f->F1Book1->rowSpan(1, 0), 2);
}

// While it lives, this process may take `altri` bytes of data memory more than it holds (RLIMIT_DATA).
class LimiteMemoria {
public:
    explicit LimiteMemoria(std::size_t altri) {
        malloc_trim(0);
        std::ifstream stato("/proc/self/status");
        std::size_t kb = 0;
        for (std::string riga; std::getline(stato, riga);)
            if (riga.rfind("VmData:", 0) == 0) kb = std::stoul(riga.substr(7));
        getrlimit(RLIMIT_DATA, &prima_);
        rlimit r = prima_;
        r.rlim_cur = kb * 1024 + altri;
        posto_ = kb > 0 && setrlimit(RLIMIT_DATA, &r) == 0;
    }
    ~LimiteMemoria() { setrlimit(RLIMIT_DATA, &prima_); }
    bool posto() const { return posto_; }

private:
    rlimit prima_{};
    bool posto_ = false;
};

// A workbook within the sheet's limits that the memory left cannot hold: "Apri" says so, with what to do, and the
// sheet stays.
TEST_F(SheetForms, AWorkbookPastTheMemoryLeftIsSaidAndTheSheetStays) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not run under a data limit";
#endif
    Foglio* f = apri();
    digita(f, 1, 1, "resta");
    // 900,000 rows naming one text of 60 characters: some 200 MB once read.
    const std::string grande = amb.dir.dir() + "grande.xlsx";
    {
        const std::string riga = "<row><c t=\"s\"><v>0</v></c></row>";
        std::string foglio;
        foglio.reserve(riga.size() * 900000 + 100);
        foglio = "<worksheet><sheetData>";
        for (int i = 0; i < 900000; ++i) foglio += riga;
        foglio += "</sheetData></worksheet>";
        const std::string stringhe = "<sst><si><t>" + std::string(60, 't') + "</t></si></sst>";
        int errore = 0;
        zip_t* z = zip_open(grande.c_str(), ZIP_CREATE, &errore);
        ASSERT_NE(z, nullptr);
        for (const auto& [nome, testo] : std::initializer_list<std::pair<const char*, std::string_view>>{
                 {"xl/workbook.xml", "<workbook><sheets><sheet name=\"Dati\" id=\"r1\"/></sheets></workbook>"},
                 {"xl/_rels/workbook.xml.rels",
                  "<Relationships><Relationship Id=\"r1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                 {"xl/sharedStrings.xml", stringhe},
                 {"xl/worksheets/sheet1.xml", foglio}})
            ASSERT_GE(zip_file_add(z, nome, zip_source_buffer(z, testo.data(), testo.size(), 0), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(grande); };
    amb.messaggi.azzera();
    {
        LimiteMemoria limite(48u << 20);
        ASSERT_TRUE(limite.posto());
        f->pulsante("p2")->trigger();
    }
    // The sheet typed in is let go ("Sì"), but the file cannot take its place.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Cancellare il foglio Foglio1");
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt,
              "Impossibile aprire il file " + grande +
                  ": il file è troppo grande per la memoria disponibile: dividerne i dati in più file e aprirli "
                  "uno alla volta");
    EXPECT_EQ(f->sheet().testo(1, 1), "resta");
    EXPECT_EQ(f->sheet().ultima_riga(), 1);
    // Within the limits: with the memory back it reads.
    Cartella cartella;
    EXPECT_TRUE(leggi_cartella(grande, cartella).riuscita);
}

// Sheets each merged whole: "Apri" shows the merge, "Salva" writes it as its range and it opens again.
TEST_F(SheetForms, SheetsMergedWholeOpenSaveAndReopen) {
    Foglio* f = apri();
    const std::string ods = amb.dir.dir() + "unite.ods";
    std::string tabelle;
    for (int i = 1; i <= 4; ++i)
        tabelle += "<table:table table:name=\"F" + std::to_string(i) +
                   "\"><table:table-row><table:table-cell table:number-columns-spanned=\"16384\" "
                   "table:number-rows-spanned=\"1048576\" office:value-type=\"float\" office:value=\"" +
                   std::to_string(i) + "\"/></table:table-row></table:table>";
    const std::string content = "<office:document-content><office:body><office:spreadsheet>" + tabelle +
                                "</office:spreadsheet></office:body></office:document-content>";
    int errore = 0;
    zip_t* z = zip_open(ods.c_str(), ZIP_CREATE, &errore);
    ASSERT_NE(z, nullptr);
    const std::string_view tipo = "application/vnd.oasis.opendocument.spreadsheet";
    ASSERT_GE(zip_file_add(z, "mimetype", zip_source_buffer(z, tipo.data(), tipo.size(), 0), 0), 0);
    ASSERT_GE(zip_file_add(z, "content.xml", zip_source_buffer(z, content.data(), content.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);

    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(ods); };
    f->pulsante("p2")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    ASSERT_EQ(f->schede->count(), 4);
    EXPECT_EQ(f->F1Book1->columnSpan(0, 0), 16384);
    const std::string xlsx = amb.dir.dir() + "unite.xlsx";
    Foglio::dialoghi().salva = [&](QWidget*, const QString& proposto, const QStringList&) {
        EXPECT_EQ(proposto.toStdString(), xlsx);
        return SceltaFile{proposto};
    };
    f->pulsante("p3")->trigger();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    Cartella riletta;
    ASSERT_TRUE(leggi_cartella(xlsx, riletta).riuscita);
    ASSERT_EQ(riletta.fogli.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(riletta.fogli[i].celle_unite(), (std::vector<Area>{{1, 1, MASSIMO_RIGHE, MASSIMO_COLONNE}}));
        EXPECT_EQ(riletta.fogli[i].testo(1, 1), std::to_string(i + 1));
    }
}

// A workbook holding a chart: "Apri" says it is not shown, and "Salva" over that file asks first.
TEST_F(SheetForms, ChartsNotHeldAreNamedAndSavingOverAsks) {
    Foglio* f = apri();
    const std::string file = amb.dir.dir() + "con_grafico.xlsx";
    fs::copy_file(CARTELLA_FOGLI "tre_fogli.xlsx", file);
    int errore = 0;
    zip_t* z = zip_open(file.c_str(), 0, &errore);
    ASSERT_NE(z, nullptr);
    ASSERT_GE(zip_file_add(z, "xl/charts/chart1.xml", zip_source_buffer(z, "x", 1, 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    const auto prima = fs::file_size(file);
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
    f->pulsante("p2")->trigger();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("grafici"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(f->schede->count(), 3);

    nessun_dialogo();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    f->pulsante("p3")->trigger();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("grafici"), std::string::npos);
    EXPECT_EQ(fs::file_size(file), prima);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    f->pulsante("p3")->trigger();
    EXPECT_NE(fs::file_size(file), prima);
    Cartella riletta;
    ASSERT_TRUE(leggi_cartella(file, riletta).riuscita);
    EXPECT_EQ(riletta.fogli.size(), 3u);
    EXPECT_TRUE(riletta.non_lette.empty());
}

// A workbook with a hidden first sheet and defined names: "Apri" names the names and shows the first sheet the
// workbook shows, the hidden one greyed among the tabs; "Salva" over the file asks first, and the file written
// keeps the sheet hidden and the dates.
TEST_F(SheetForms, HiddenSheetsStayHiddenAndDefinedNamesAreNamed) {
    Foglio* f = apri();
    const std::string file = amb.dir.dir() + "excel_1904.xlsx";
    fs::copy_file(CARTELLA_FOGLI "excel_1904.xlsx", file);
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
    f->pulsante("p2")->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("nomi definiti"), std::string::npos) << amb.messaggi.tutto();
    ASSERT_EQ(f->schede->count(), 2);
    EXPECT_EQ(f->schede->currentIndex(), 1);
    EXPECT_EQ(f->TEXT1->text(), "Date");
    EXPECT_NE(f->schede->tabTextColor(0), f->schede->tabTextColor(1));
    EXPECT_EQ(f->modello()->data(f->modello()->index(0, 1), Qt::DisplayRole).toString(), "15/03/2025");

    nessun_dialogo();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    f->pulsante("p3")->trigger();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("nomi definiti"), std::string::npos);
    Cartella riletta;
    ASSERT_TRUE(leggi_cartella(file, riletta).riuscita);
    ASSERT_EQ(riletta.fogli.size(), 2u);
    EXPECT_TRUE(riletta.fogli[0].nascosto());
    EXPECT_FALSE(riletta.fogli[1].nascosto());
    EXPECT_TRUE(riletta.non_lette.empty());
    EXPECT_EQ(riletta.fogli[1].testo_mostrato(1, 2), "15/03/2025");
}

// Workbooks Calc made with numbers in millions, links, a protected sheet, a validation list, a conditional
// format, a filter and a chart: "Apri" shows the numbers as Calc does and names what it does not keep, the chart
// as a chart and the filter as a filter; "Salva" over the file asks, and the file written keeps the numbers'
// scale, the links and the protection.
TEST_F(SheetForms, ScaledNumbersLinksAndProtectionKeptValidationsFormatsFiltersChartsNamed) {
    Foglio* f = apri();
    auto mostrato = [&](int r, int c) {
        return f->modello()->data(f->modello()->index(r - 1, c - 1), Qt::DisplayRole).toString().toStdString();
    };
    for (const char* nome : {"elementi.ods", "elementi.xlsx"}) {
        SCOPED_TRACE(nome);
        const std::string file = amb.dir.dir() + nome;
        fs::copy_file(std::string(CARTELLA_FOGLI) + nome, file);
        amb.messaggi.azzera();
        f->modificato = 0;
        Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
        f->pulsante("p2")->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
        const std::string detto = amb.messaggi.chiamate[0].prompt;
        for (const char* cosa : {GRAFICI, FILTRI, CONVALIDE, FORMATI_CONDIZIONALI})
            EXPECT_NE(detto.find(cosa), std::string::npos) << cosa << " in: " << detto;
        for (const char* cosa : {IMMAGINI, NOMI_DEFINITI}) EXPECT_EQ(detto.find(cosa), std::string::npos) << detto;
        EXPECT_EQ(mostrato(1, 1), "1.235");
        EXPECT_EQ(mostrato(2, 1), "1234568");
        EXPECT_EQ(mostrato(3, 1), "-1.234,6");
        EXPECT_EQ(f->sheet().collegamento(1, 2), "https://www.esempio.it/fatture/marzo%202025.pdf");
    }

    const std::string file = amb.dir.dir() + "elementi.xlsx";
    nessun_dialogo();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    f->pulsante("p3")->trigger();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find(CONVALIDE), std::string::npos) << amb.messaggi.tutto();
    Cartella riletta;
    ASSERT_TRUE(leggi_cartella(file, riletta).riuscita);
    EXPECT_TRUE(riletta.non_lette.empty());
    ASSERT_EQ(riletta.fogli.size(), 3u);
    EXPECT_EQ(riletta.fogli[0].testo_mostrato(1, 1), "1.235");
    EXPECT_EQ(riletta.fogli[0].collegamento(2, 2), "#Elenco!A1");
    EXPECT_TRUE(riletta.fogli[1].protetto().attiva);
}

// Calc's timesheet .ods: the window shows the totals past a day as Calc does, and "Salva" (proposing .xlsx)
// writes them so; texts under a format's text section show through it; a value that cannot be read is named
// with its cell at "Apri", and the rest of the workbook opens.
TEST_F(SheetForms, ElapsedTimesTextSectionsAndUnreadableValuesAsTheWindowShowsThem) {
    Foglio* f = apri();
    auto mostrato = [&](int r, int c) {
        return f->modello()->data(f->modello()->index(r - 1, c - 1), Qt::DisplayRole).toString().toStdString();
    };
    auto apri_file = [&](const std::string& file) {
        amb.messaggi.azzera();
        f->modificato = 0;
        Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
        f->pulsante("p2")->trigger();
        QCoreApplication::processEvents();
    };
    const std::string ore = amb.dir.dir() + "ore.ods";
    fs::copy_file(CARTELLA_FOGLI "ore.ods", ore);
    apri_file(ore);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(mostrato(22, 2), "180:30");
    EXPECT_EQ(mostrato(22, 4), "10830:00");
    EXPECT_EQ(mostrato(22, 5), "12:30");
    EXPECT_EQ(mostrato(23, 2), "-19:30");
    Foglio::dialoghi().salva = [&](QWidget*, const QString& proposto, const QStringList&) {
        return office::forms::SceltaFile{proposto};
    };
    f->pulsante("p3")->trigger();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    Cartella riletta;
    ASSERT_TRUE(leggi_cartella(amb.dir.dir() + "ore.xlsx", riletta).riuscita);
    EXPECT_EQ(riletta.fogli[0].testo_mostrato(22, 2), "180:30");
    EXPECT_EQ(riletta.fogli[0].formato_cella(22, 2).formato, "[hh]:mm");

    const std::string formati = amb.dir.dir() + "formati.ods";
    fs::copy_file(CARTELLA_FOGLI "formati.ods", formati);
    apri_file(formati);
    EXPECT_EQ(mostrato(1, 1), "12,5%,");
    EXPECT_EQ(mostrato(1, 2), "testo libero");
    EXPECT_EQ(mostrato(1, 3), "nota: ciao!");
    EXPECT_EQ(f->modello()->data(f->modello()->index(0, 1), Qt::EditRole).toString(), "libero");

    // A duration no reading takes, in a copy of Calc's file.
    const std::string durate = amb.dir.dir() + "durate.ods";
    fs::copy_file(CARTELLA_FOGLI "durate.ods", durate);
    int errore = 0;
    zip_t* z = zip_open(durate.c_str(), 0, &errore);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, "content.xml", 0, &st), 0);
    std::string xml(static_cast<std::size_t>(st.size), '\0');
    zip_file_t* membro = zip_fopen(z, "content.xml", 0);
    ASSERT_NE(membro, nullptr);
    ASSERT_EQ(zip_fread(membro, xml.data(), st.size), static_cast<zip_int64_t>(st.size));
    zip_fclose(membro);
    const std::size_t p = xml.find("PT00H01M00S");
    ASSERT_NE(p, std::string::npos);
    xml.replace(p, 11, "PT1M?");
    ASSERT_GE(zip_file_add(z, "content.xml", zip_source_buffer(z, xml.data(), xml.size(), 0), ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
    apri_file(durate);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("un valore che non si legge (cella Durate!D1)"), std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(mostrato(1, 1), "04:00:00");
    EXPECT_EQ(mostrato(1, 4), "");
}

TEST_F(SheetForms, ReportExportClosesWindowUnaskedOrShowsItWithoutProgram) {
    ctx.rec_param_lettura.usa_excel = 1;
    ctx.rec_param_lettura.percorso_excel = "/usr/bin/foglio-esterno";
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx);
    ASSERT_NE(finestra, nullptr);
    core::Foglio& g = *core::inizia_esportazione(ctx, *finestra);
    g.imposta_numero(1, 1, 5);
    g.imposta_formula(2, 1, "A1*2");
    EXPECT_EQ(aperto()->modificato, 0);
    core::concludi_esportazione(ctx, *finestra, avviatore);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(aperto(), nullptr);
    EXPECT_TRUE(fs::exists(amb.dir.dir() + "Temp/Foglio1.xlsx"));
    ASSERT_EQ(avviatore.avviati.size(), 1u);

    ctx.rec_param_lettura.percorso_excel = "";
    core::Foglio& h = *core::inizia_esportazione(ctx, *finestra);
    h.imposta_numero(1, 1, 7);
    core::concludi_esportazione(ctx, *finestra, avviatore);
    Foglio* f = aperto();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(finestra->visibile());
    EXPECT_EQ(f->sheet().testo(1, 1), "7");
}

// The grid grows as the user types past its last row; the window follows the selection all the same, and Qt is
// asked for no connection it refuses.
TEST_F(SheetForms, GridGrowingPastItsLastRowKeepsFollowingTheSelection) {
    static QStringList avvisi;
    avvisi.clear();
    const QtMessageHandler prima = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        avvisi << m;
    });
    Foglio* f = apri();
    const int righe = f->modello()->rowCount();
    digita(f, righe, 1, "5");
    QCoreApplication::processEvents();
    EXPECT_GT(f->modello()->rowCount(), righe);
    f->F1Book1->selectionModel()->select(f->modello()->index(righe + 2, 1),
                                         QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(f->sheet().selezione().prima_riga, righe + 3);
    EXPECT_EQ(f->sheet().selezione().prima_colonna, 2);
    digita(f, f->modello()->rowCount(), 1, "6");
    QCoreApplication::processEvents();
    qInstallMessageHandler(prima);
    for (const QString& a : avvisi)
        if (a.contains("connection", Qt::CaseInsensitive)) ADD_FAILURE() << a.toStdString();
}

// "Copia" puts the selection on the clipboard as rows of tab-separated cells, empty ones included, as the
// user edits them; "Taglia" does the same and empties the cells.
TEST_F(SheetForms, CopyAndCutTakeTheSelectionAsTabbedRows) {
    Foglio* f = apri();
    digita(f, 1, 1, "a");
    digita(f, 1, 3, "=1+1");
    digita(f, 3, 2, "2,5");
    digita(f, 4, 1, "fuori");
    seleziona(f, {1, 1, 3, 3});
    f->pulsante("p6")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "a\t\t=1+1\n\t\t\n\t2,5\t\n");
    EXPECT_EQ(f->sheet().testo(1, 1), "a");

    seleziona(f, {1, 2, 4, 3});
    f->pulsante("p5")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "\t=1+1\n\t\n2,5\t\n\t\n");
    EXPECT_EQ(f->sheet().testo(1, 3), "");
    EXPECT_EQ(f->sheet().testo(3, 2), "");
    EXPECT_EQ(f->sheet().testo(1, 1), "a");
    EXPECT_EQ(f->sheet().testo(4, 1), "fuori");
    EXPECT_EQ(f->modificato, 1);
}

// Amounts show whole up to fifteen digits and copy with every digit: pasted back, here or in another
// spreadsheet, they are the same numbers.
TEST_F(SheetForms, CopyAndPasteGiveBackTheSameAmounts) {
    Foglio* f = apri();
    const QStringList importi = {"9999999999,99", "1234567890,12", "123456789,12"};
    for (int c = 1; c <= importi.size(); ++c) digita(f, 1, c, importi[c - 1]);
    f->sheet().imposta_numero(1, 4, 0.1 + 0.2);
    auto mostrato = [&](int r, int c) { return f->modello()->data(f->modello()->index(r - 1, c - 1), Qt::DisplayRole).toString(); };
    EXPECT_EQ(mostrato(1, 1), "9999999999,99");
    EXPECT_EQ(mostrato(1, 3), "123456789,12");
    EXPECT_EQ(mostrato(1, 4), "0,3");
    f->sheet().imposta_formula(1, 5, "A1*1");  // a formula's number copies as its formula
    seleziona(f, {1, 1, 1, 5});
    f->pulsante("p6")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "9999999999,99\t1234567890,12\t123456789,12\t0,30000000000000004\t=A1*1\n");
    // The values themselves, as another program copies them.
    QApplication::clipboard()->setText("9999999999,99\t1234567890,12\t0,30000000000000004\n");
    seleziona(f, {3, 1, 3, 1});
    f->pulsante("p7")->trigger();
    EXPECT_EQ(f->sheet().valore(3, 1).numero, 9999999999.99);
    EXPECT_EQ(f->sheet().valore(3, 2).numero, 1234567890.12);
    EXPECT_EQ(f->sheet().valore(3, 3).numero, 0.1 + 0.2);
    seleziona(f, {3, 1, 3, 3});
    f->pulsante("p6")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "9999999999,99\t1234567890,12\t0,30000000000000004\n");

    // A paste past the cells a file holds is refused whole.
    amb.messaggi.azzera();
    f->modificato = 0;
    QApplication::clipboard()->setText(QString("7\n").repeated(static_cast<int>(MASSIMO_CELLE_INCOLLA) + 1));
    seleziona(f, {5, 1, 5, 1});
    f->pulsante("p7")->trigger();
    EXPECT_EQ(amb.messaggi.tutto().find(INCOLLA_TROPPO_GRANDE) != std::string::npos, true) << amb.messaggi.tutto();
    EXPECT_EQ(f->sheet().ultima_riga(), 3);
    EXPECT_EQ(f->modificato, 0);
}

// "Salva" says what it cannot write, and writes nothing: a cell longer than a workbook's, a folder that is not
// there. CSV holds the long cell, and "Apri" gives it back.
TEST_F(SheetForms, SaveSaysWhyNothingWasWritten) {
    Foglio* f = apri();
    digita(f, 1, 1, QString(40000, 'y'));
    std::string file = amb.dir.dir() + "lungo.xlsx";
    Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
        return SceltaFile{QString::fromStdString(file)};
    };
    f->pulsante("p3")->trigger();
    EXPECT_NE(amb.messaggi.tutto().find("Impossibile salvare il file " + file +
                                        ": la cella A1 contiene 40.000 caratteri"),
              std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_FALSE(fs::exists(file));

    amb.messaggi.azzera();
    file = amb.dir.dir() + "manca/lungo.csv";
    f->pulsante("p3")->trigger();
    EXPECT_NE(amb.messaggi.tutto().find(": impossibile scrivere il file"), std::string::npos) << amb.messaggi.tutto();

    amb.messaggi.azzera();
    file = amb.dir.dir() + "lungo.csv";
    f->pulsante("p3")->trigger();
    EXPECT_EQ(amb.messaggi.chiamate.size(), 0u);
    digita(f, 1, 1, "");
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
    f->pulsante("p2")->trigger();
    EXPECT_EQ(f->sheet().testo(1, 1), std::string(40000, 'y'));
}

// "Apri" asks how to read a CSV file only when the file leaves it open: the user chooses the decimal point from
// the keyboard and sees the preview change. A file that settles everything opens at once.
TEST_F(SheetForms, OpenAsksForWhatTheCsvFileLeavesOpen) {
    Foglio* f = apri();
    const std::string dubbio = amb.dir.dir() + "dubbio.csv";
    std::ofstream(dubbio) << "Voce;Tasso\nSconto;1.125\n";
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(dubbio); };
    QString prima, dopo;
    test::quando_modale(f, [&](QWidget* m) {
        auto* d = qobject_cast<ImportaTesto*>(m);
        ASSERT_NE(d, nullptr);
        prima = d->anteprima->item(1, 1)->text();
        QTest::keyClick(m, Qt::Key_D, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), d->decimale);
        QTest::keyClick(d->decimale, Qt::Key_Down);
        dopo = d->anteprima->item(1, 1)->text();
        QTest::keyClick(d->decimale, Qt::Key_Return);
    });
    f->pulsante("p2")->trigger();
    EXPECT_EQ(prima, "1125");
    EXPECT_EQ(dopo, "1,125");
    EXPECT_EQ(f->sheet().valore(2, 2).numero, 1.125);

    // Annulla leaves the sheet as it was.
    digita(f, 5, 5, "resta");
    test::quando_modale(f, [&](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); });
    f->pulsante("p2")->trigger();
    EXPECT_EQ(f->sheet().testo(5, 5), "resta");

    const std::string chiaro = amb.dir.dir() + "chiaro.csv";
    std::ofstream(chiaro) << "Voce;Tasso\nSconto;1,125\nAffitto;1234,5\n";
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(chiaro); };
    bool chiesto = false;
    test::quando_modale(f, [&](QWidget* m) {
        chiesto = true;
        qobject_cast<QDialog*>(m)->reject();
    });
    f->pulsante("p2")->trigger();
    EXPECT_FALSE(chiesto);
    EXPECT_EQ(f->sheet().valore(2, 2).numero, 1.125);
    EXPECT_EQ(f->sheet().valore(3, 2).numero, 1234.5);
}

Qt::CursorShape puntatore() {
    const QCursor* c = QApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

// The pointer each time the import window gets a part as it is made, before it shows: after the file was
// weighed.
class PuntatoreImportazione : public QObject {
public:
    std::vector<Qt::CursorShape> visti;
    PuntatoreImportazione() { qApp->installEventFilter(this); }
    ~PuntatoreImportazione() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* importa = qobject_cast<ImportaTesto*>(o);
        if (e->type() == QEvent::ChildAdded && importa && !importa->isVisible()) visti.push_back(puntatore());
        return false;
    }
};

bool tutte_attese(const std::vector<Qt::CursorShape>& v) {
    return !v.empty() &&
           std::all_of(v.begin(), v.end(), [](Qt::CursorShape s) { return s == Qt::WaitCursor; });
}

// "Apri" works under the hourglass: while it weighs a CSV file and makes the import window, and while it reads
// the file as chosen and shows it. In the import window, where the user chooses, the pointer is back, with the
// hourglass again only while a set chosen there is weighed. A workbook is read and shown under it too.
TEST_F(SheetForms, OpeningWorksUnderTheHourglassAndTheImportWindowHasThePointer) {
    Foglio* f = apri();
    std::vector<Qt::CursorShape> mostrando;  // as the grid shows what was read
    const auto registra = [&] { mostrando.push_back(puntatore()); };
    QObject::connect(f->modello(), &QAbstractItemModel::modelReset, f, registra);
    QObject::connect(f->modello(), &QAbstractItemModel::dataChanged, f, registra);

    const std::string dubbio = amb.dir.dir() + "dubbio.csv";
    std::ofstream(dubbio) << "Voce;Tasso\nSconto;1.125\n";
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(dubbio); };
    PuntatoreImportazione importazione;
    Qt::CursorShape nella_finestra = Qt::BusyCursor, tornato = Qt::BusyCursor;
    std::vector<Qt::CursorShape> pesando;
    test::quando_modale(f, [&](QWidget* m) {
        auto* d = qobject_cast<ImportaTesto*>(m);
        ASSERT_NE(d, nullptr);
        nella_finestra = puntatore();
        QTest::keyClick(m, Qt::Key_C, Qt::AltModifier);
        const auto c = QObject::connect(d->anteprima->model(), &QAbstractItemModel::modelReset, d,
                                        [&] { pesando.push_back(puntatore()); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // UTF-16, not weighed yet
        QObject::disconnect(c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // back to UTF-8, weighed already
        tornato = puntatore();
        mostrando.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    f->pulsante("p2")->trigger();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(f->sheet().testo(2, 1), "Sconto");
    EXPECT_TRUE(tutte_attese(importazione.visti));
    EXPECT_EQ(nella_finestra, Qt::ArrowCursor);
    EXPECT_TRUE(tutte_attese(pesando));
    EXPECT_EQ(tornato, Qt::ArrowCursor);
    EXPECT_TRUE(tutte_attese(mostrando));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const std::string cartella = amb.dir.dir() + "tre_fogli.xlsx";
    fs::copy_file(CARTELLA_FOGLI "tre_fogli.xlsx", cartella);
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(cartella); };
    mostrando.clear();
    f->pulsante("p2")->trigger();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(f->schede->count(), 3);
    EXPECT_TRUE(tutte_attese(mostrando));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A file "Apri" refuses says what the bookkeeper can do: a CSV file past the sheet's limits, refused before
// the import window where its separator is settled or where every separator leaves it past them (no choice
// there could bring it within them), and after it where the separator chosen there does; a workbook whose
// formula reads another sheet. The sheet stays as it was.
TEST_F(SheetForms, ARefusedFileSaysWhatToDo) {
    Foglio* f = apri();
    auto righe = [](std::size_t n, const std::string& riga) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += riga;
        return s;
    };
    const std::size_t coppie = MASSIMO_CELLE_LETTE / 2;
    const std::string fuori_limiti =
        "dividerne i dati in più file, ciascuno entro questi limiti, e aprirli uno alla volta";
    struct Caso {
        std::string file, dati;
        bool finestra;
        std::string cosa_fare;
    };
    const std::string altro_foglio = amb.dir.dir() + "altro_foglio.xlsx";
    fs::copy_file(CARTELLA_FOGLI "altro_foglio.xlsx", altro_foglio);
    for (const Caso& c : {// the set open (Windows-1252's "à"), the separator settled
                          Caso{amb.dir.dir() + "accenti.csv", "Citt\xE0;Importo\n" + righe(coppie, "1;2\n"),
                               false, fuori_limiti},
                          // "," splits every record alike, the ";" of the first one a text's: the separator open
                          Caso{amb.dir.dir() + "separatore.csv", "Voce;tipo,importo\n" + righe(coppie, "1,2\n"),
                               true, fuori_limiti},
                          // as many records as the sheet takes cells, whichever separator splits them
                          Caso{amb.dir.dir() + "righe.csv",
                               "Voce;tipo,importo\n" + righe(2 * coppie, "1,2\n"), false, fuori_limiti},
                          Caso{altro_foglio, "", false,
                               "nel programma che ha creato il file, sostituire la formula con il suo valore (Copia, "
                               "poi Incolla speciale dei soli valori) o portare nel suo foglio le celle che legge"}}) {
        SCOPED_TRACE(c.file);
        if (!c.dati.empty()) std::ofstream(c.file, std::ios::binary) << c.dati;
        Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(c.file); };
        digita(f, 1, 1, "resta");
        f->modificato = 0;
        amb.messaggi.azzera();
        int finestre = 0;
        QObject attesa_finestra;  // takes its wait for the import window with it
        test::quando_modale(&attesa_finestra, [&](QWidget*) {
            ++finestre;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        f->pulsante("p2")->trigger();
        EXPECT_EQ(finestre, c.finestra ? 1 : 0);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        const std::string& detto = amb.messaggi.chiamate[0].prompt;
        EXPECT_EQ(detto.rfind("Impossibile aprire il file " + c.file + ": ", 0), 0u) << detto;
        EXPECT_NE(detto.find(c.cosa_fare), std::string::npos) << detto;
        EXPECT_EQ(f->sheet().testo(1, 1), "resta");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The pointer each time the progress of "Salva" moves, the window drawn as it writes: its bar heard from the
// first event of its window after it was made (its title).
class PuntatoreAvanzamento : public QObject {
public:
    std::vector<Qt::CursorShape> visti;
    PuntatoreAvanzamento() { qApp->installEventFilter(this); }
    ~PuntatoreAvanzamento() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* barra = qobject_cast<QProgressDialog*>(o) ? o->findChild<QProgressBar*>() : nullptr;
        if (e->type() == QEvent::WindowTitleChange && barra)
            QObject::connect(barra, &QProgressBar::valueChanged, this,
                             [this] { visti.push_back(puntatore()); });
        return false;
    }
};

// "Salva" checks and writes the sheet under the hourglass, as a workbook with its progress shown, and gives
// the pointer back when it is done or refused.
TEST_F(SheetForms, SavingWorksUnderTheHourglass) {
    Foglio* f = apri();
    digita(f, 1, 1, "uno");
    const std::string cartella = amb.dir.dir() + "salvata.xlsx";
    Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        return SceltaFile(QString::fromStdString(cartella));
    };
    {
        PuntatoreAvanzamento avanzamento;
        f->pulsante("p3")->trigger();
        EXPECT_TRUE(tutte_attese(avanzamento.visti));
    }
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(nel_file(cartella), "uno");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Refused: the message comes with the pointer.
    const std::string manca = amb.dir.dir() + "manca/salvata.csv";
    Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
        return SceltaFile(QString::fromStdString(manca));
    };
    f->esegui_pulsante("salva_con_nome");
    EXPECT_NE(amb.messaggi.tutto().find("controllare che la cartella esista"), std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

std::string contenuto_file(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A character set typed over the import window's (Alt+C, then over the whole field), as a user types one the
// proposal missed: the warning the window then shows.
QString scrivi_codifica(ImportaTesto* d, const QString& nome) {
    QTest::keyClick(d, Qt::Key_C, Qt::AltModifier);
    QWidget* campo = QApplication::focusWidget();
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, nome);
    return d->avviso->text();
}

// Calc's CSV files in UTF-16, UTF-32 and ISO-8859-15 through "Apri": the byte-order mark settles UTF-16 or
// UTF-32 (whose mark starts as UTF-16's) and the file opens at once; the Latin-9 file and UTF-32 without its mark
// show the import window, which proposes their set and is taken with Enter.
// Each shows Calc's values; "Salva" over it keeps its character set, its mark and its separator, and the file
// reopens the same.
TEST_F(SheetForms, OpenAndSaveKeepTheCsvFilesCharacterSet) {
    Foglio* f = apri();
    struct Caso {
        const char* nome;
        bool finestra;
        std::string inizio, ultima;  // the saved file's first bytes, and "Ùltima" in its set
        const char* proposta = "";   // the import window's
    };
    using namespace std::string_literals;
    const std::string ultima32 = "\xD9\0\0\0l\0\0\0t\0\0\0i\0\0\0m\0\0\0a\0\0\0"s;
    for (const Caso& c : {Caso{"calc_utf16.csv", false, "\xFF\xFE\"\0"s, "\xD9\0l\0t\0i\0m\0a\0"s},
                          Caso{"calc_utf16_tab.csv", false, "\xFF\xFE\"\0"s, "\xD9\0l\0t\0i\0m\0a\0"s},
                          Caso{"calc_utf32.csv", false, "\xFF\xFE\0\0\"\0\0\0"s, ultima32},
                          Caso{"calc_utf32_senza_bom.csv", true, "\"\0\0\0V\0\0\0"s, ultima32, "UTF-32LE"},
                          Caso{"calc_iso8859_15.csv", true, "\"Voce\";", "\xD9ltima", "ISO-8859-15 (Latin-9, con \u20ac)"}}) {
        SCOPED_TRACE(c.nome);
        const std::string file = amb.dir.dir() + c.nome;
        fs::copy_file(std::string(DATI_CSV) + c.nome, file, fs::copy_options::overwrite_existing);
        Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
        Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
        return SceltaFile{QString::fromStdString(file)};
    };
        int finestre = 0;
        QString proposta;
        std::function<void(QWidget*)> accetta = [&](QWidget* m) {
            ++finestre;
            auto* d = qobject_cast<ImportaTesto*>(m);
            ASSERT_NE(d, nullptr);
            proposta = d->codifica->currentText();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        auto controlla = [&](int righe) {
            const FoglioCalcolo& s = f->sheet();
            EXPECT_EQ(s.ultima_riga(), righe);
            EXPECT_EQ(s.testo(2, 1), "\u0160conto");
            EXPECT_EQ(s.valore(2, 2).tipo, Valore::Tipo::numero);
            EXPECT_EQ(s.valore(2, 2).numero, 1234.56);
            EXPECT_EQ(s.testo(2, 3), "\u20ac 1.000,00");
            EXPECT_EQ(s.testo(3, 3), "\u00abcaff\u00e8\u00bb; pi\u00f9, meno");
            EXPECT_EQ(s.valore(4, 2).numero, 9999999999.99);
            // Calc wrote "?" for the Greek letters Latin-9 lacks.
            const bool greco = c.nome != std::string("calc_iso8859_15.csv");
            EXPECT_EQ(s.testo(4, 1), greco ? "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac" : "????????");
        };
        test::quando_modale(f, accetta);
        f->pulsante("p2")->trigger();
        EXPECT_EQ(finestre, c.finestra ? 1 : 0);
        EXPECT_EQ(proposta, QString::fromUtf8(c.proposta));
        controlla(4);

        amb.messaggi.azzera();
        digita(f, 5, 1, "\u00d9ltima");
        f->pulsante("p3")->trigger();
        EXPECT_EQ(amb.messaggi.chiamate.size(), 0u) << amb.messaggi.tutto();
        const std::string scritto = contenuto_file(file);
        EXPECT_EQ(scritto.substr(0, c.inizio.size()), c.inizio);
        EXPECT_NE(scritto.find(c.ultima), std::string::npos);
        digita(f, 5, 1, "");
        if (c.finestra) test::quando_modale(f, accetta);
        f->pulsante("p2")->trigger();
        EXPECT_EQ(finestre, c.finestra ? 2 : 0);
        controlla(5);
        EXPECT_EQ(f->sheet().testo(5, 1), "\u00d9ltima");
        EXPECT_EQ(f->sheet().testo(1, 2), "Importo");
    }
}

// A set the proposal misses is typed in the import window (Alt+C); a name the system does not know is said and
// cannot be taken. "Salva" over the file asks before it writes a character its set lacks: "No" leaves the
// file as it was, "Sì" writes it in UTF-8 with its mark, which reopens at once.
TEST_F(SheetForms, TheImportWindowTakesATypedSetAndSaveAsksForALackingCharacter) {
    Foglio* f = apri();
    const std::string file = amb.dir.dir() + "latino.csv";
    fs::copy_file(std::string(DATI_CSV) + "calc_iso8859_1.csv", file);
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
    Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
        return SceltaFile{QString::fromStdString(file)};
    };
    QString proposta, avviso;
    bool ok_sconosciuta = true;
    test::quando_modale(f, [&](QWidget* m) {
        auto* d = qobject_cast<ImportaTesto*>(m);
        ASSERT_NE(d, nullptr);
        proposta = d->codifica->currentText();
        QTest::keyClick(m, Qt::Key_C, Qt::AltModifier);
        QWidget* campo = QApplication::focusWidget();
        ASSERT_TRUE(campo == d->codifica || campo == d->codifica->lineEdit());
        auto scrivi = [&](const char* nome) {
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(campo, nome);
        };
        scrivi("nessuna");
        avviso = d->avviso->text();
        ok_sconosciuta = d->command1->isEnabled();
        scrivi("latin1");
        EXPECT_TRUE(d->command1->isEnabled());
        EXPECT_TRUE(d->avviso->text().isEmpty());
        EXPECT_EQ(d->anteprima->item(2, 0)->text(), "Citt\u00e0");
        QTest::keyClick(campo, Qt::Key_Return);
    });
    f->pulsante("p2")->trigger();
    EXPECT_EQ(proposta, "Windows-1252 (Europa occidentale)");
    EXPECT_NE(avviso.toStdString().find("Codifica sconosciuta"), std::string::npos);
    EXPECT_FALSE(ok_sconosciuta);
    EXPECT_EQ(f->sheet().testo(3, 1), "Citt\u00e0");
    EXPECT_EQ(f->sheet().testo(2, 1), "?conto");
    EXPECT_EQ(f->sheet().valore(2, 2).numero, 1234.56);

    const std::string prima = contenuto_file(file);
    digita(f, 5, 2, "\u03a9");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    f->pulsante("p3")->trigger();
    EXPECT_EQ(amb.messaggi.tutto(), "Il file " + file + " \u00e8 scritto in LATIN1, che non ha il carattere \u00ab\u03a9\u00bb "
                                    "(cella B5): salvarlo in UTF-8?");
    EXPECT_EQ(contenuto_file(file), prima);

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    f->pulsante("p3")->trigger();
    EXPECT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(contenuto_file(file).substr(0, 4), "\xEF\xBB\xBF\"");
    digita(f, 5, 2, "");
    bool chiesto = false;
    test::quando_modale(f, [&](QWidget* m) {
        chiesto = true;
        qobject_cast<QDialog*>(m)->reject();
    });
    f->pulsante("p2")->trigger();
    EXPECT_FALSE(chiesto);
    EXPECT_EQ(f->sheet().testo(5, 2), "\u03a9");
    EXPECT_EQ(f->sheet().testo(3, 1), "Citt\u00e0");
}

// Calc's CSV files in the sets of old PCs, IBM850 (its euro at 0xD5, code page 858) and Mac Roman, whose bytes
// include some Windows-1252 leaves undefined: the import window proposes their own set with nothing said against
// it, and Enter opens every letter as Calc wrote it. Windows-1252 typed instead is said to leave bytes unread; the
// set's own name typed back, nothing is.
TEST_F(SheetForms, CalcFilesOfOldPcsAreProposedInTheirSetAndOpenLetterForLetter) {
    Foglio* f = apri();
    struct Caso {
        const char *nome, *voce, *insieme;
    };
    for (const auto& [nome, voce, insieme] : {Caso{"calc_ibm850.csv", "IBM850 (DOS Europa occidentale, con \u20ac)", CP858},
                                              Caso{"calc_mac_roman.csv", "Mac Roman", MAC_ROMAN}}) {
        SCOPED_TRACE(nome);
        const std::string file = amb.dir.dir() + nome;
        fs::copy_file(std::string(DATI_CSV) + nome, file, fs::copy_options::overwrite_existing);
        Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
        QString proposta, avviso, avviso_1252, avviso_nome;
        test::quando_modale(f, [&](QWidget* m) {
            auto* d = qobject_cast<ImportaTesto*>(m);
            ASSERT_NE(d, nullptr);
            proposta = d->codifica->currentText();
            avviso = d->avviso->text();
            avviso_1252 = scrivi_codifica(d, "Windows-1252 (Europa occidentale)");
            avviso_nome = scrivi_codifica(d, insieme);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        amb.messaggi.azzera();
        f->pulsante("p2")->trigger();
        EXPECT_EQ(proposta, QString::fromUtf8(voce));
        EXPECT_EQ(avviso, "");
        EXPECT_TRUE(avviso_1252.startsWith("Codifica incerta: il file contiene ")) << avviso_1252.toStdString();
        EXPECT_TRUE(avviso_1252.contains("caratteri di WINDOWS-1252")) << avviso_1252.toStdString();
        EXPECT_EQ(avviso_nome, "");
        EXPECT_EQ(amb.messaggi.chiamate.size(), 0u) << amb.messaggi.tutto();
        const FoglioCalcolo& s = f->sheet();
        EXPECT_EQ(s.testo(2, 1), "Citt\u00e0");
        EXPECT_EQ(s.testo(2, 3), "\u20ac 1.000,00");
        EXPECT_EQ(s.testo(3, 1), "Perch\u00e9 cos\u00ec");
        EXPECT_EQ(s.testo(3, 3), "\u00abcaff\u00e8\u00bb; pi\u00f9, pu\u00f2");
        EXPECT_EQ(s.testo(4, 1), "\u00c8 gi\u00e0 l\u00ec: \u00c0\u00c8\u00c9\u00cc\u00d2\u00d9");
        EXPECT_EQ(s.testo(4, 3), "N\u00b0 5, \u00fc \u00f1 \u00e7 \u00df");
        EXPECT_EQ(s.valore(2, 2).numero, 1234.56);
    }
}

// Calc's Windows-1252 file whose first accent comes after its first megabyte, past the preview: the import
// window proposes Windows-1252, and UTF-8 chosen instead is said to leave those bytes unread before the file
// opens. Enter on Windows-1252 opens the accents as Calc wrote them, and "Salva" over the file writes them back.
TEST_F(SheetForms, ACsvFileWhoseAccentsComeLateIsProposedInItsSetAndUtf8IsSaidAgainst) {
    Foglio* f = apri();
    const std::string file = amb.dir.dir() + "lungo.csv";
    fs::copy_file(std::string(DATI_CSV) + "calc_1252_lungo.csv", file);
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
    Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
        return SceltaFile{QString::fromStdString(file)};
    };
    QString proposta, avviso, avviso_utf8, avviso_1252;
    test::quando_modale(f, [&](QWidget* m) {
        auto* d = qobject_cast<ImportaTesto*>(m);
        ASSERT_NE(d, nullptr);
        proposta = d->codifica->currentText();
        avviso = d->avviso->text();
        avviso_utf8 = scrivi_codifica(d, "UTF-8");
        avviso_1252 = scrivi_codifica(d, "Windows-1252 (Europa occidentale)");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    f->pulsante("p2")->trigger();
    EXPECT_EQ(proposta, "Windows-1252 (Europa occidentale)");
    EXPECT_EQ(avviso, "");
    EXPECT_EQ(avviso_utf8.toStdString(),
              "Codifica incerta: il file contiene 6 sequenze di byte che non sono caratteri di UTF-8 (mostrate come "
              "\u00ab\uFFFD\u00bb); il testo si legge anche in Windows-1252 (Europa occidentale) (\u00abCaff\u00e8\u00bb "
              "invece di \u00abCaff\uFFFD\u00bb).");
    EXPECT_EQ(avviso_1252, "");
    EXPECT_EQ(amb.messaggi.chiamate.size(), 0u) << amb.messaggi.tutto();
    EXPECT_EQ(f->sheet().testo(25002, 1), "Caff\u00e8 No\u00e8");
    EXPECT_EQ(f->sheet().testo(25003, 1), "Perch\u00e9 cos\u00ec");

    f->pulsante("p3")->trigger();
    EXPECT_EQ(amb.messaggi.chiamate.size(), 0u) << amb.messaggi.tutto();
    const std::string scritto = contenuto_file(file);
    EXPECT_NE(scritto.find("\"Caff\xE8 No\xE8\";\"1234,56\";\"Citt\xE0 di Castello\""), std::string::npos);
    EXPECT_EQ(scritto.find("\xEF\xBF\xBD"), std::string::npos);
}

// Calc's Windows-1252 files of Italian text (accented letters, capitals, "ñ ß « »") and of a word processor's
// punctuation alone, its Windows-1250 file of Slovenian names and its Windows-1257 file of Lithuanian and Latvian
// ones, its Windows-1252 file of Italian names ("Noè Rossi"), its Russian files in Windows-1251 and KOI8-R, Greek in
// Windows-1253 and Turkish in Windows-1254: the import window proposes each one's own set with nothing said against
// it, and Enter opens every letter as Calc wrote it; "Salva" over the file keeps the set, and it reopens the same.
// A close call is said, with a word each set reads its own way, naming the other set as the window lists it.
TEST_F(SheetForms, ItalianTextPunctuationAndCentralEuropeanAndBalticNamesOpenInTheirSetAndACloseCallIsSaid) {
    Foglio* f = apri();
    const std::array<std::array<const char*, 2>, 3> cirillico{
        {{"\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432", "\u041c\u043e\u0441\u043a\u0432\u0430"},
         {"\u041e\u043b\u044c\u0433\u0430 \u0421\u043c\u0438\u0440\u043d\u043e\u0432\u0430", "\u0421\u0430\u043d\u043a\u0442-\u041f\u0435\u0442\u0435\u0440\u0431\u0443\u0440\u0433"},
         {"\u0421\u0435\u0440\u0433\u0435\u0439 \u041a\u0443\u0437\u043d\u0435\u0446\u043e\u0432", "\u041d\u043e\u0432\u043e\u0441\u0438\u0431\u0438\u0440\u0441\u043a"}}};
    struct Caso {
        const char *nome, *voce, *avviso;
        std::array<std::array<const char*, 2>, 3> testi;
        std::array<double, 3> importi;
    };
    const Caso casi[] = {
        {"calc_1252_italiano.csv", "Windows-1252 (Europa occidentale)", "",
         {{{"Citt\u00e0", "\u20ac 1.000,00"}, {"Perch\u00e9 cos\u00ec", "\u00abcaff\u00e8\u00bb; pi\u00f9, pu\u00f2"},
           {"\u00c8 gi\u00e0 l\u00ec: \u00c0\u00c8\u00c9\u00cc\u00d2\u00d9", "N\u00b0 5, \u00fc \u00f1 \u00e7 \u00df"}}},
         {1234.56, -0.375, 9999999999.99}},
        {"calc_1252_punteggiatura.csv", "Windows-1252 (Europa occidentale)", "",
         {{{"Consulenza \u2014 marzo", "Fattura\u2026"}, {"\u2022 voce", "Ditta \u201cRossi\u201d"},
           {"Saldo \u2013 aprile", "l\u2019acconto"}}},
         {1250.5, -0.375, 9999999999.99}},
        {"calc_1250.csv", "Windows-1250 (Europa centrale)", "",
         {{{"Ko\u010devje", "Janez Novak"}, {"\u010crnomelj", "Mojca Kova\u010di\u010d"},
           {"\u0160kofja Loka", "\u017diga \u0160u\u0161ter\u0161i\u010d"}}},
         {1234.56, -0.375, 9999999999.99}},
        {"calc_1257.csv", "Windows-1257 (baltico)", "",
         {{{"Vilnius", "\u0104\u017euolas \u0160imkus"}, {"R\u012bga", "J\u0101nis B\u0113rzi\u0146\u0161"},
           {"\u0160iauliai", "R\u016bta \u017demait\u0117"}}},
         {1234.56, -0.375, 9999999999.99}},
        {"calc_1252_cognomi.csv", "Windows-1252 (Europa occidentale)", "",
         {{{"No\u00e8 Rossi", "Citt\u00e0 di Castello"}, {"Niccol\u00f2 Cant\u00f9", "Forl\u00ec"},
           {"Mos\u00e8 Bert\u00e8", "Canicatt\u00ec"}}},
         {1234.56, -0.375, 9999999999.99}},
        {"calc_1251.csv", "Windows-1251 (cirillico)", "", cirillico, {1234.56, -0.375, 9999999999.99}},
        {"calc_koi8r.csv", "KOI8-R (cirillico)", "", cirillico, {1234.56, -0.375, 9999999999.99}},
        {"calc_1253.csv", "Windows-1253 (greco)", "",
         {{{"\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2 \u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2", "\u0391\u03b8\u03ae\u03bd\u03b1"},
           {"\u039c\u03b1\u03c1\u03af\u03b1 \u039d\u03b9\u03ba\u03bf\u03bb\u03ac\u03bf\u03c5", "\u0398\u03b5\u03c3\u03c3\u03b1\u03bb\u03bf\u03bd\u03af\u03ba\u03b7"},
           {"\u039d\u03af\u03ba\u03bf\u03c2 \u0393\u03b5\u03c9\u03c1\u03b3\u03af\u03bf\u03c5", "\u03a0\u03ac\u03c4\u03c1\u03b1"}}},
         {1234.56, -0.375, 9999999999.99}},
        {"calc_1254.csv", "Windows-1254 (turco)", "",
         {{{"Ay\u015fe Y\u0131lmaz", "\u0130stanbul"}, {"Do\u011fan G\u00fcne\u015f", "Kad\u0131k\u00f6y"},
           {"\u00c7a\u011fr\u0131 \u00d6zt\u00fcrk", "\u015ei\u015fli"}}},
         {1234.56, -0.375, 9999999999.99}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string file = amb.dir.dir() + c.nome;
        fs::copy_file(std::string(DATI_CSV) + c.nome, file, fs::copy_options::overwrite_existing);
        Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
        Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
            return SceltaFile{QString::fromStdString(file)};
        };
        std::vector<QString> proposte, avvisi;
        const std::function<void(QWidget*)> accetta = [&](QWidget* m) {
            auto* d = qobject_cast<ImportaTesto*>(m);
            ASSERT_NE(d, nullptr);
            proposte.push_back(d->codifica->currentText());
            avvisi.push_back(d->avviso->text());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        auto controlla = [&](int righe) {
            const FoglioCalcolo& s = f->sheet();
            EXPECT_EQ(s.ultima_riga(), righe);
            for (int r = 2; r <= 4; ++r) {
                EXPECT_EQ(s.testo(r, 1), c.testi[r - 2][0]);
                EXPECT_EQ(s.testo(r, 3), c.testi[r - 2][1]);
                EXPECT_EQ(s.valore(r, 2).numero, c.importi[r - 2]);
            }
        };
        amb.messaggi.azzera();
        test::quando_modale(f, accetta);
        f->pulsante("p2")->trigger();
        controlla(4);
        digita(f, 5, 1, "fine");
        f->pulsante("p3")->trigger();
        digita(f, 5, 1, "");
        test::quando_modale(f, accetta);
        f->pulsante("p2")->trigger();
        controlla(5);
        EXPECT_EQ(f->sheet().testo(5, 1), "fine");
        // Nothing said of the file; the cell emptied after the save is a change, asked about before the file
        // replaces it.
        EXPECT_EQ(amb.messaggi.tutto(), std::string("Cancellare le modifiche non registrate al file ") + c.nome);
        EXPECT_EQ(proposte, (std::vector<QString>{c.voce, c.voce}));
        EXPECT_EQ(avvisi, (std::vector<QString>{c.avviso, c.avviso}));
    }

    // "Ecc" and a byte that is Windows' ellipsis and DOS's "à": either reads as likely. Arabic in Windows-1256:
    // proposed in its set, nothing said. Mac Roman's "c’è", whose bytes happen to be UTF-8: opened as UTF-8 with
    // no window ("cՏ").
    struct Vicina {
        const char *dati, *voce, *avviso, *testo;
    };
    for (const Vicina& v : {Vicina{"Voce;Importo\r\nEcc\x85;1,5\r\n", "Windows-1252 (Europa occidentale)",
                                   "Codifica incerta: il testo si legge anche in IBM850 (DOS Europa occidentale, con \u20ac) "
                                   "(\u00abEcc\u00e0\u00bb invece di \u00abEcc\u2026\u00bb).",
                                   "Ecc\u2026"},
                            Vicina{"Voce;Importo\r\nNon c\xD5\x8F problema;1,5\r\n", "", "", "Non c\u054f problema"},
                            Vicina{"Voce;Importo\r\nDitta \xE3\xD1\xCD\xC8\xC7 \xC7\xE1\xDA\xD1\xC8\xED\xC9;1,5\r\n",
                                   "Windows-1256 (arabo)", "",
                                   "Ditta \u0645\u0631\u062d\u0628\u0627 \u0627\u0644\u0639\u0631\u0628\u064a\u0629"}}) {
        const std::string file = amb.dir.dir() + "vicina.csv";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << v.dati;
        Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
        QString proposta, avviso;
        QObject caso;  // the watch for the window ends with the case, whether it showed or not
        test::quando_modale(&caso, [&](QWidget* m) {
            auto* d = qobject_cast<ImportaTesto*>(m);
            ASSERT_NE(d, nullptr);
            proposta = d->codifica->currentText();
            avviso = d->avviso->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        f->pulsante("p2")->trigger();
        EXPECT_EQ(proposta, v.voce);
        EXPECT_EQ(avviso, QString::fromUtf8(v.avviso));
        EXPECT_EQ(f->sheet().testo(2, 1), v.testo);
    }
}

// Calc's files of few letters beyond ASCII ("×÷²½" alone, Russian and Greek in capitals, "Москва", "İzmir",
// Hebrew, Arabic, ISO-8859-15's euro): "Apri" (Alt+R) shows the import window, its set proposed and its preview
// read in it, nothing said against it. Another set chosen (Alt+C) shows in the preview at once, and the proposed
// one typed back shows the letters again before "OK" opens them as Calc wrote them. A euro typed into the
// ISO-8859-15 file is saved over it as that set writes it (0xA4). A Greek name in UTF-8 opens with no window.
TEST_F(SheetForms, FilesOfFewLettersShowInTheImportWindowInTheirSetWhereAnotherCanBeChosen) {
    attiva();
    Foglio* f = apri();
    for (const dati_calc::FileCalc& c : dati_calc::FILE_CALC_POCHE_LETTERE) {
        SCOPED_TRACE(c.nome);
        const std::string file = amb.dir.dir() + c.nome;
        fs::copy_file(std::string(DATI_CSV) + c.nome, file, fs::copy_options::overwrite_existing);
        Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
        const QString altra = std::string_view(c.insieme) == WINDOWS1252 ? "Windows-1251 (cirillico)"
                                                                        : "Windows-1252 (Europa occidentale)";
        QString proposta, avviso, prima, con_altra, di_nuovo;
        test::quando_modale(f, [&](QWidget* m) {
            auto* d = qobject_cast<ImportaTesto*>(m);
            ASSERT_NE(d, nullptr);
            // The first record's texts as the preview shows them.
            auto anteprima = [&] {
                auto testo = [&](int c) { return d->anteprima->item(1, c) ? d->anteprima->item(1, c)->text() : QString(); };
                return testo(0) + "|" + testo(2);
            };
            proposta = d->codifica->currentText();
            avviso = d->avviso->text();
            prima = anteprima();
            QTest::keyClick(m, Qt::Key_C, Qt::AltModifier);
            QWidget* campo = QApplication::focusWidget();
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(campo, altra);
            con_altra = anteprima();
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            // As the list names it, or as the system does where the list's name holds a sign keys cannot type.
            const QString voce = QString::fromUtf8(c.voce);
            QTest::keyClicks(campo, voce.toLatin1() == voce.toUtf8() ? voce : QString(c.insieme));
            di_nuovo = anteprima();
            QTest::mouseClick(d->command1, Qt::LeftButton);
        });
        amb.messaggi.azzera();
        attiva();
        f->F1Book1->setFocus();
        premi(Qt::ALT | Qt::Key_R);
        EXPECT_EQ(proposta, QString::fromUtf8(c.voce));
        EXPECT_EQ(avviso, "");
        EXPECT_EQ(prima, QString::fromUtf8(c.testi[0][0]) + "|" + QString::fromUtf8(c.testi[0][1]));
        EXPECT_NE(con_altra, prima);
        EXPECT_EQ(di_nuovo, prima);
        EXPECT_EQ(amb.messaggi.chiamate.size(), 0u) << amb.messaggi.tutto();
        const FoglioCalcolo& s = f->sheet();
        for (int r = 2; r <= 4; ++r) {
            EXPECT_EQ(s.testo(r, 1), c.testi[r - 2][0]);
            EXPECT_EQ(s.testo(r, 3), c.testi[r - 2][1]);
            EXPECT_EQ(s.valore(r, 2).numero, dati_calc::IMPORTI_CALC[r - 2]);
        }
    }
    // The last file read is ISO-8859-15's: a euro typed is written back in it.
    const std::string latino9 = amb.dir.dir() + "calc_iso8859_15_euro.csv";
    digita(f, 5, 1, "\u20ac 7");
    nessun_dialogo();
    attiva();
    f->F1Book1->setFocus();
    premi(Qt::ALT | Qt::Key_S);
    const std::string scritto = contenuto_file(latino9);
    EXPECT_NE(scritto.find("\"\xA4 7\""), std::string::npos) << scritto;
    EXPECT_EQ(scritto.find('\x80'), std::string::npos) << scritto;

    const std::string utf8 = amb.dir.dir() + "calc_utf8_greco.csv";
    fs::copy_file(std::string(DATI_CSV) + "calc_utf8_greco.csv", utf8, fs::copy_options::overwrite_existing);
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(utf8); };
    amb.messaggi.azzera();
    attiva();
    f->F1Book1->setFocus();
    premi(Qt::ALT | Qt::Key_R);
    EXPECT_EQ(amb.messaggi.chiamate.size(), 0u) << amb.messaggi.tutto();
    EXPECT_EQ(f->sheet().testo(2, 1), "\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2 \u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2");
}

// Calc's UTF-8 file, its mark before it, holding one sequence past U+10FFFF after a "ü": "Apri" (Alt+R) reads it
// without asking, that sequence alone as U+FFFD, named; every other letter of the cell and of the file stays.
// "Salva" (Alt+S) over it asks first, and "Sì" writes the letters back in UTF-8 with the mark; the file then
// reopens the same with nothing to say.
TEST_F(SheetForms, AUtf8SequenceNoCharacterHasCostsItselfAloneAndTheLettersAreSaved) {
    attiva();
    Foglio* f = apri();
    f->F1Book1->setFocus();
    const std::string file = amb.dir.dir() + "errato.csv";
    fs::copy_file(std::string(DATI_CSV) + "calc_utf8_errato.csv", file);
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
    nessun_dialogo();
    auto controlla = [&] {
        const FoglioCalcolo& s = f->sheet();
        EXPECT_EQ(s.testo(2, 1), "Citt\u00e0");
        EXPECT_EQ(s.testo(3, 3), "\u00abcaff\u00e8\u00bb; pi\u00f9, pu\u00f2");
        EXPECT_EQ(s.testo(4, 1), "\u00c8 gi\u00e0 l\u00ec: \u00c0\u00c8\u00c9\u00cc\u00d2\u00d9");
        EXPECT_EQ(s.testo(4, 3), "N\u00b0 5, \u00fc\uFFFD \u00f1 \u00e7 \u00df");
        EXPECT_EQ(s.valore(2, 2).numero, 1234.56);
    };
    amb.messaggi.azzera();
    premi(Qt::ALT | Qt::Key_R);
    controlla();
    EXPECT_NE(amb.messaggi.tutto().find("una sequenza di byte che non \u00e8 un carattere di UTF-8 (mostrata come "
                                        "\u00ab\uFFFD\u00bb)"),
              std::string::npos)
        << amb.messaggi.tutto();

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    premi(Qt::ALT | Qt::Key_S);
    EXPECT_NE(amb.messaggi.tutto().find("che il foglio non ha letto"), std::string::npos) << amb.messaggi.tutto();
    const std::string scritto = contenuto_file(file);
    EXPECT_EQ(scritto.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(scritto.find("\"N\u00b0 5, \u00fc\uFFFD \u00f1 \u00e7 \u00df\""), std::string::npos) << scritto;
    EXPECT_NE(scritto.find("\"Perch\u00e9 cos\u00ec\""), std::string::npos) << scritto;

    amb.messaggi.azzera();
    premi(Qt::ALT | Qt::Key_R);
    controlla();
    EXPECT_EQ(amb.messaggi.chiamate.size(), 0u) << amb.messaggi.tutto();
}

// UTF-16 typed for an 8-bit file: the import window says its line breaks do not read so; taken anyway, "Apri"
// names the set the file is not in, and "Salva" over the file asks before it writes: "No" leaves it as it was.
TEST_F(SheetForms, ASetTheBytesPlainlyAreNotIsSaidBeforeSaveWritesOverThem) {
    Foglio* f = apri();
    const std::string file = amb.dir.dir() + "dos.csv";
    fs::copy_file(std::string(DATI_CSV) + "calc_ibm850.csv", file);
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
    Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
        return office::forms::SceltaFile{QString::fromStdString(file)};
    };
    QString avviso;
    test::quando_modale(f, [&](QWidget* m) {
        auto* d = qobject_cast<ImportaTesto*>(m);
        ASSERT_NE(d, nullptr);
        QTest::keyClick(m, Qt::Key_C, Qt::AltModifier);
        QWidget* campo = QApplication::focusWidget();
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, "utf16");  // as the system names it, past the list's completion
        avviso = d->avviso->text();
        QTest::keyClick(campo, Qt::Key_Return);
    });
    amb.messaggi.azzera();
    f->pulsante("p2")->trigger();
    const std::string righe = "righe che in UTF-16LE non si leggono (il file non \u00e8 scritto in questa codifica)";
    EXPECT_NE(avviso.toStdString().find(righe), std::string::npos) << avviso.toStdString();
    EXPECT_NE(amb.messaggi.tutto().find(righe), std::string::npos) << amb.messaggi.tutto();

    const std::string prima = contenuto_file(file);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    f->pulsante("p3")->trigger();
    EXPECT_NE(amb.messaggi.tutto().find(righe + ", che il foglio non ha letto"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(contenuto_file(file), prima);
}

// A workbook received with one cell in the sheet's last one (XFD1048576) and one in the middle: the grid
// spans the whole sheet, yet selecting it all costs no more than its cells. Copying or cutting billions of
// empty cells and printing billions of blanks are refused with a message and change nothing; a whole row or
// column copies and cuts at once.
TEST_F(SheetForms, AFarCellCopiesCutsAndPrintsByTheCellsKept) {
    const int meta_r = MASSIMO_RIGHE / 2, meta_c = MASSIMO_COLONNE / 2;
    const std::string lontana = amb.dir.dir() + "lontana.xlsx";
    {
        FoglioCalcolo s;
        s.imposta_testo(1, 1, "inizio");
        s.imposta_numero(meta_r, meta_c, 2.5);
        s.imposta_formula(MASSIMO_RIGHE, MASSIMO_COLONNE, "SUM(A1:XFD1048575)");
        ASSERT_TRUE(scrivi_cartella(s, lontana, TipoFile::xlsx));
    }
    Foglio* f = apri();
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(lontana); };
    f->esegui_pulsante("p2");
    QCoreApplication::processEvents();
    ASSERT_EQ(f->sheet().testo(MASSIMO_RIGHE, MASSIMO_COLONNE), "2,5");
    ASSERT_EQ(f->modello()->rowCount(), MASSIMO_RIGHE);
    ASSERT_EQ(f->modello()->columnCount(), MASSIMO_COLONNE);

    f->F1Book1->setFocus();
    QTest::keyClick(f->F1Book1, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(f->sheet().selezione(), (Area{1, 1, MASSIMO_RIGHE, MASSIMO_COLONNE}));
    for (const char* pulsante : {"p5", "p6", "p4"}) {
        QApplication::clipboard()->setText("prima");
        amb.messaggi.azzera();
        f->esegui_pulsante(pulsante);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << pulsante;
        EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("10.000.000"), std::string::npos)
            << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.beeps, 1);
        EXPECT_EQ(QApplication::clipboard()->text(), "prima");
        EXPECT_EQ(f->sheet().testo(1, 1), "inizio");
        EXPECT_EQ(f->sheet().testo(meta_r, meta_c), "2,5");
    }
    EXPECT_EQ(f->modificato, 0);

    seleziona(f, {MASSIMO_RIGHE, 1, MASSIMO_RIGHE, MASSIMO_COLONNE});
    f->pulsante("p6")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString(MASSIMO_COLONNE - 1, '\t') + "=SUM(A1:XFD1048575)\n");
    seleziona(f, {1, meta_c, MASSIMO_RIGHE, meta_c});
    f->pulsante("p5")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString(meta_r - 1, '\n') + "2,5" + QString(MASSIMO_RIGHE - meta_r + 1, '\n'));
    EXPECT_EQ(f->sheet().testo(meta_r, meta_c), "");
    EXPECT_EQ(f->sheet().testo(MASSIMO_RIGHE, MASSIMO_COLONNE), "0");
    EXPECT_EQ(f->sheet().testo(1, 1), "inizio");
}

// A workbook with an account's name in A1 and a number in XFD1048576, opened through "Apri" and selected whole
// with Ctrl+A: the alignment, the font and fill dialogs, a border, "Aggiorna dati" and the paste of a
// million-row column work on the cells kept and make no others; every row takes the height asked. A small
// block of empty cells formatted afterwards shows the format on what is typed there.
TEST_F(SheetForms, AFarCellTakesWholeSheetFormatsHeightsBalancesAndPasteByTheCellsKept) {
    auto voce = accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Rossi Mario", "Costi diversi", {}, {}});
    ASSERT_FALSE(voce.codice.empty());
    ASSERT_EQ(accounts::aggiorna_progressivi(ctx, ctx.hnd_pc, voce.codice, core::Valuta::da_double(1234.5), core::Valuta{}), 0);
    const std::string lontana = amb.dir.dir() + "lontana.xlsx";
    {
        FoglioCalcolo s;
        s.imposta_testo(1, 1, "Rossi Mario");
        s.imposta_numero(MASSIMO_RIGHE, MASSIMO_COLONNE, 2.5);
        ASSERT_TRUE(scrivi_cartella(s, lontana, TipoFile::xlsx));
    }
    Foglio* f = apri();
    Foglio::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(lontana); };
    f->esegui_pulsante("p2");
    QCoreApplication::processEvents();
    auto tenute = [&] {
        std::vector<std::pair<int, int>> v;
        f->sheet().per_celle([&](int r, int c) {
            v.emplace_back(r, c);
            return true;
        });
        return v;
    };
    ASSERT_EQ(tenute().size(), 2u);

    f->F1Book1->setFocus();
    QTest::keyClick(f->F1Book1, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(f->sheet().selezione(), (Area{1, 1, MASSIMO_RIGHE, MASSIMO_COLONNE}));
    f->pulsante("p13")->trigger();
    test::quando_modale(f, [](QWidget* d) {
        ASSERT_TRUE(qobject_cast<QFontDialog*>(d));
        QFont carattere("Liberation Mono");
        carattere.setPointSize(14);
        carattere.setBold(true);
        static_cast<QFontDialog*>(d)->setCurrentFont(carattere);
        QTest::keyClick(d, Qt::Key_Return);
    });
    f->pulsante("p10")->trigger();
    test::quando_modale(f, [](QWidget* d) {
        ASSERT_TRUE(qobject_cast<QColorDialog*>(d));
        static_cast<QColorDialog*>(d)->setCurrentColor(QColor(255, 255, 0));
        QTest::keyClick(d, Qt::Key_Return);
    });
    f->pulsante("p11")->trigger();
    f->esegui_pulsante("p17");
    f->bordo[8]->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(tenute().size(), 2u);
    for (auto [r, c] : tenute()) {
        const FormatoCella& x = f->sheet().formato_cella(r, c);
        EXPECT_EQ(x.allineamento, ALLINEA_CENTRO);
        EXPECT_TRUE(x.carattere.grassetto);
        EXPECT_EQ(x.carattere.dimensione, 14);
        EXPECT_EQ(x.colore_sfondo, 0x00FFFF);
        EXPECT_EQ(x.bordi.inferiore, 2);
    }
    test::quando_modale(f, [](QWidget* m) {
        auto* d = qobject_cast<fogliod1*>(m);
        ASSERT_NE(d, nullptr);
        d->Text1->setText("20");
        d->command1->click();
    });
    f->esegui_voce("pop3i");
    QCoreApplication::processEvents();
    EXPECT_EQ(f->sheet().altezza_riga(MASSIMO_RIGHE), 20);
    QHeaderView* righe = f->F1Book1->verticalHeader();
    EXPECT_NE(righe->sectionSize(0), righe->defaultSectionSize());
    EXPECT_EQ(righe->sectionSize(MASSIMO_RIGHE - 1), righe->sectionSize(0));

    f->PopMenu3()->findChild<QAction*>("pop3q")->trigger();
    EXPECT_EQ(f->sheet().valore(1, 2).numero, 1234.5);
    EXPECT_EQ(f->sheet().testo_mostrato(1, 2), "1.234,50");

    QApplication::clipboard()->setText("inizio" + QString(MASSIMO_RIGHE - 1, '\n') + "fine\n");
    seleziona(f, {1, 3, 1, 3});
    f->pulsante("p7")->trigger();
    EXPECT_EQ(f->sheet().testo(1, 3), "inizio");
    EXPECT_EQ(f->sheet().testo(MASSIMO_RIGHE, 3), "fine");
    EXPECT_EQ(tenute().size(), 5u);
    EXPECT_EQ(f->modificato, 1);

    seleziona(f, {2, 2, 3, 3});
    f->pulsante("p14")->trigger();
    digita(f, 3, 3, "7");
    EXPECT_EQ(f->sheet().formato_cella(3, 3).allineamento, ALLINEA_DESTRA);
    EXPECT_EQ(f->modello()->data(f->modello()->index(2, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

// The two sort buttons say which way they sort.
TEST_F(SheetForms, SortButtonsSayTheirOrder) {
    Foglio* f = apri();
    EXPECT_EQ(f->pulsante("p8")->toolTip(), "Ordina crescente");
    EXPECT_EQ(f->pulsante("p9")->toolTip(), "Ordina decrescente");
}

// Opened by a report while its option window shows, the sheet's window lies inside the main window's area, its
// bottom edge in sight.
TEST_F(SheetForms, WindowOpenedBesideAReportFormLiesInsideTheArea) {
    w->esegui_voce_menu("c9");
    ASSERT_FALSE(w->area()->subWindowList().isEmpty());
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx);
    ASSERT_NE(finestra, nullptr);
    finestra->foglio();
    Foglio* f = aperto();
    ASSERT_NE(f, nullptr);
    auto* cornice = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(cornice, nullptr);
    const QRect vista = w->area()->viewport()->rect();
    EXPECT_TRUE(vista.contains(cornice->geometry()))
        << cornice->geometry().x() << "," << cornice->geometry().y() << " " << cornice->width() << "x"
        << cornice->height() << " in " << vista.width() << "x" << vista.height();
}

// "Apri", "Salva" and "Stampa" by keys alone, the main window present: the window opened from its menu by the
// menu's letters, then each command by its shortcut and by its underlined letter, which the menu bar does not
// take. Pressed while a cell is being edited, a command takes what the cell shows first; a formula the cell
// refuses stops it. A new sheet's "Salva" asks for a name, which is written with the extension of the kind chosen
// when typed without; the next "Salva" writes over that file without asking.
TEST_F(SheetForms, FileCommandsByShortcutsAndLettersTakeTheCellBeingEdited) {
    attiva();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    auto* varie = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(varie, nullptr);
    QTest::keyClick(varie, Qt::Key_F);
    Foglio* f = aperto();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pulsante("p2")->iconText(), "Ap&ri");
    EXPECT_EQ(f->pulsante("p3")->iconText(), "&Salva");
    EXPECT_EQ(f->pulsante("p4")->iconText(), "S&tampa");
    EXPECT_EQ(f->pulsante("p3")->toolTip(), "Salva (Ctrl+S); con nome: Ctrl+Shift+S");
    for (int i = 0; i < 5 && QApplication::focusWidget() != f->F1Book1; ++i) premi(QKeyCombination(Qt::Key_Tab));
    ASSERT_EQ(QApplication::focusWidget(), f->F1Book1);
    test::StampanteFinta stampante;
    Foglio::stampante() = &stampante;
    QString chiesto;  // the name typed in the dialogs
    int dialoghi = 0;
    Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList& filtri) {
        ++dialoghi;
        return SceltaFile{chiesto, filtri.value(0)};
    };
    Foglio::dialoghi().apri = [&](QWidget*) {
        ++dialoghi;
        return chiesto;
    };

    struct Caso {
        const char* come;
        QKeyCombination salva, apri, stampa;
    } casi[] = {
        {"scorciatoie", Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::Key_P},
        {"lettere", Qt::ALT | Qt::Key_S, Qt::ALT | Qt::Key_R, Qt::ALT | Qt::Key_T},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        const std::string file = amb.dir.dir() + c.come + ".xlsx";
        const QString valore = c.come == std::string("lettere") ? "222" : "111";
        f->modificato = 0;
        f->esegui_pulsante("p1");  // a new sheet
        f->F1Book1->setFocus();
        premi(Qt::CTRL | Qt::Key_Home);
        amb.messaggi.azzera();

        // A formula the cell refuses: nothing is asked, the editor stays on it.
        scrivi("=A2+(");
        dialoghi = 0;
        premi(c.salva);
        EXPECT_EQ(dialoghi, 0);
        EXPECT_NE(amb.messaggi.tutto().find("Formula non valida"), std::string::npos) << amb.messaggi.tutto();
        ASSERT_NE(in_modifica(f), nullptr);
        in_modifica(f)->clear();

        // Typed and not left: what the cell shows is saved.
        scrivi(valore);
        ASSERT_NE(in_modifica(f), nullptr);
        chiesto = QString::fromStdString(file);
        premi(c.salva);
        EXPECT_EQ(dialoghi, 1);
        EXPECT_EQ(in_modifica(f), nullptr);
        EXPECT_EQ(f->sheet().testo(1, 1), valore.toStdString());
        EXPECT_TRUE(QDir(QString::fromStdString(amb.dir.dir())).entryList({"*.xlsx"}).contains(QString(c.come) + ".xlsx"));
        EXPECT_EQ(nel_file(file), valore.toStdString());

        // Typed again and saved again: into the same file, no name asked.
        premi(Qt::CTRL | Qt::Key_Home);
        scrivi(valore + "0");
        premi(c.salva);
        EXPECT_EQ(dialoghi, 1);
        EXPECT_EQ(nel_file(file), (valore + "0").toStdString());
        EXPECT_FALSE(fs::exists(amb.dir.dir() + c.come));

        // Something else typed over it, then the file opened again.
        premi(Qt::CTRL | Qt::Key_Home);
        scrivi("altro");
        premi(Qt::Key_Return);
        ASSERT_EQ(f->sheet().testo(1, 1), "altro");
        chiesto = QString::fromStdString(file);
        premi(c.apri);
        EXPECT_EQ(dialoghi, 2);
        EXPECT_EQ(f->sheet().testo(1, 1), (valore + "0").toStdString());

        stampante.stampati.clear();
        premi(c.stampa);
        ASSERT_EQ(stampante.stampati.size(), 1u);
        const auto pagine = stampante.stampati[0].pagine();
        ASSERT_FALSE(pagine.empty());
        EXPECT_TRUE(std::any_of(pagine[0].begin(), pagine[0].end(), [&](const std::string& riga) {
            return riga.find((valore + "0").toStdString()) != std::string::npos;
        }));

        // The letters stay the window's: no menu of the menu bar opened.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(w->menuBar()->activeAction(), nullptr);
        EXPECT_EQ(dialoghi, 2);
        EXPECT_EQ(aperto(), f);
    }

    // "Salva con nome" asks again, proposing the file, and the next "Salva" writes where it said.
    const std::string copia = amb.dir.dir() + "copia.csv";
    chiesto = QString::fromStdString(copia);
    dialoghi = 0;
    premi(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    EXPECT_EQ(dialoghi, 1);
    ASSERT_TRUE(fs::exists(copia));
    premi(Qt::CTRL | Qt::Key_Home);
    scrivi("csv");
    premi(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(dialoghi, 1);
    EXPECT_EQ(nel_file(copia), "csv");
}

// A cell still being edited when the window closes counts as a change: the closing asks, "NO" keeps the window
// with the text in the cell, for "Salva" to write. A formula the cell refuses keeps the window, saying why.
TEST_F(SheetForms, ClosingTakesTheCellBeingEditedAndAsks) {
    attiva();
    Foglio* f = apri();
    auto* cornice = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(cornice, nullptr);
    f->F1Book1->setFocus();
    scrivi("da tenere");
    ASSERT_NE(in_modifica(f), nullptr);
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    cornice->close();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Uscire senza registrare il foglio Foglio1");
    ASSERT_EQ(aperto(), f);
    EXPECT_EQ(f->sheet().testo(1, 1), "da tenere");

    const std::string file = amb.dir.dir() + "tenuto.xlsx";
    Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
        return SceltaFile{QString::fromStdString(file)};
    };
    f->F1Book1->setFocus();
    premi(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(nel_file(file), "da tenere");

    premi(Qt::CTRL | Qt::Key_Home);
    scrivi("=A2+(");
    amb.messaggi.azzera();
    cornice->close();
    EXPECT_EQ(amb.messaggi.tutto().find("Uscire"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.tutto().find("Formula non valida"), std::string::npos) << amb.messaggi.tutto();
    ASSERT_EQ(aperto(), f);
    ASSERT_NE(in_modifica(f), nullptr);
    premi(QKeyCombination(Qt::Key_Escape));
    EXPECT_EQ(in_modifica(f), nullptr);
}

// Esc that cancels a cell's edit changes nothing: the Esc after it closes the window unasked. Ctrl+F4 closes it as
// its frame's close does, asking after a change; No keeps it open.
TEST_F(SheetForms, EscAfterACancelledEditAndCtrlF4CloseAskingOnlyAfterAChange) {
    attiva();
    Foglio* f = apri();
    ASSERT_NE(f, nullptr);
    scrivi("12");
    ASSERT_NE(in_modifica(f), nullptr);
    premi(QKeyCombination(Qt::Key_Escape));
    EXPECT_EQ(in_modifica(f), nullptr);
    EXPECT_EQ(f->sheet().testo(1, 1), "");
    EXPECT_EQ(aperto(), f);
    premi(QKeyCombination(Qt::Key_Escape));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(aperto(), nullptr);

    f = apri();
    ASSERT_NE(f, nullptr);
    attiva();
    scrivi("5");
    premi(QKeyCombination(Qt::Key_Return));
    ASSERT_EQ(f->sheet().testo(1, 1), "5");
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    premi(Qt::CTRL | Qt::Key_F4);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Uscire senza registrare il foglio Foglio1");
    EXPECT_EQ(aperto(), f);
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    premi(Qt::CTRL | Qt::Key_F4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(aperto(), nullptr);
}

// "Salva" of a new sheet through the real save dialog, while "bilancio.xlsx" exists: "bilancio" typed asks about
// bilancio.xlsx and "No" writes nothing; "x.ods" is proposed as x.xlsx, which "Sì" writes. "Salva con nome" over
// the old workbook asks too, and "Sì" replaces it.
TEST_F(SheetForms, TheSaveDialogAsksAboutTheWorkbookItWillWrite) {
    attiva();
    Foglio* f = apri();
    const std::string bilancio = amb.dir.dir() + "bilancio.xlsx";
    digita(f, 1, 1, "vecchio");
    Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
        return SceltaFile{QString::fromStdString(bilancio)};
    };
    f->pulsante("p3")->trigger();
    ASSERT_EQ(nel_file(bilancio), "vecchio");

    f->esegui_pulsante("p1");  // a new sheet
    digita(f, 1, 1, "nuovo");
    Foglio::dialoghi().salva = {};  // the program's own
    const QString digitato = QString::fromStdString(amb.dir.dir() + "bilancio");
    bool chiuso_al_no = true, chiuso_all_ods = false;
    std::string dopo_il_no;
    test::quando_modale(w.get(), [&](QWidget* m) {
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        chiuso_al_no = test::digita_nome_file(m, digitato);
        dopo_il_no = nel_file(bilancio);
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        chiuso_all_ods = test::digita_nome_file(m, QString::fromStdString(amb.dir.dir() + "x.ods"));
    });
    amb.messaggi.azzera();
    f->F1Book1->setFocus();
    premi(Qt::CTRL | Qt::Key_S);
    EXPECT_FALSE(chiuso_al_no);
    EXPECT_EQ(dopo_il_no, "vecchio");
    EXPECT_TRUE(chiuso_all_ods);
    const std::string sostituire = "Il file " + bilancio + " esiste già. Sostituirlo?";
    EXPECT_EQ(amb.messaggi.tutto(), sostituire + "\nUn file .ods non si può salvare da qui: salvare come " +
                                        amb.dir.dir() + "x.xlsx?");
    EXPECT_EQ(nel_file(amb.dir.dir() + "x.xlsx"), "nuovo");
    EXPECT_FALSE(fs::exists(amb.dir.dir() + "x.ods"));
    EXPECT_FALSE(fs::exists(amb.dir.dir() + "x.ods.xlsx"));
    EXPECT_FALSE(fs::exists(amb.dir.dir() + "bilancio"));
    EXPECT_EQ(nel_file(bilancio), "vecchio");

    bool chiuso_al_si = false;
    test::quando_modale(w.get(), [&](QWidget* m) {
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        chiuso_al_si = test::digita_nome_file(m, digitato);
    });
    amb.messaggi.azzera();
    attiva();
    f->F1Book1->setFocus();
    premi(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    EXPECT_TRUE(chiuso_al_si);
    EXPECT_EQ(amb.messaggi.tutto(), sostituire);
    EXPECT_EQ(nel_file(bilancio), "nuovo");
}

// Three figures typed from A1 with Tab between them land in A1, B1 and C1, and Enter then goes to A2, the grid
// keeping the focus throughout; Shift+Tab goes back one cell, and Tab from a cell not being edited moves as well.
TEST_F(SheetForms, TabTakesTheCellAndMovesRightEnterGoesBackToTheColumnTheRunBeganIn) {
    attiva();
    Foglio* f = apri();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->F1Book1);
    auto cella = [&] { return f->F1Book1->currentIndex(); };
    auto indice = [&](int r, int c) { return f->modello()->index(r - 1, c - 1); };
    auto passa = [&](QKeyCombination k) {
        premi(k);
        QApplication::processEvents();  // the grid follows the sheet's change, as between keys typed
    };
    scrivi("10");
    passa(QKeyCombination(Qt::Key_Tab));
    EXPECT_EQ(cella(), indice(1, 2));
    EXPECT_EQ(QApplication::focusWidget(), f->F1Book1);
    scrivi("20");
    passa(QKeyCombination(Qt::Key_Tab));
    scrivi("30");
    passa(QKeyCombination(Qt::Key_Return));
    EXPECT_EQ(f->sheet().testo(1, 1), "10");
    EXPECT_EQ(f->sheet().testo(1, 2), "20");
    EXPECT_EQ(f->sheet().testo(1, 3), "30");
    EXPECT_EQ(cella(), indice(2, 1));
    EXPECT_EQ(QApplication::focusWidget(), f->F1Book1);

    // From A2: Tab without typing, a figure, Shift+Tab back to A2; Enter now goes straight down.
    passa(QKeyCombination(Qt::Key_Tab));
    EXPECT_EQ(cella(), indice(2, 2));
    scrivi("5");
    passa(Qt::SHIFT | Qt::Key_Backtab);
    EXPECT_EQ(f->sheet().testo(2, 2), "5");
    EXPECT_EQ(cella(), indice(2, 1));
    scrivi("4");
    passa(QKeyCombination(Qt::Key_Return));
    EXPECT_EQ(f->sheet().testo(2, 1), "4");
    EXPECT_EQ(cella(), indice(3, 1));
    // Shift+Tab in column A stays there.
    passa(Qt::SHIFT | Qt::Key_Backtab);
    EXPECT_EQ(cella(), indice(3, 1));
    // Ctrl+Tab leaves the grid, the cell being typed taken.
    scrivi("7");
    passa(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(f->sheet().testo(3, 1), "7");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(QApplication::focusWidget() == f->F1Book1 || f->F1Book1->isAncestorOf(QApplication::focusWidget()));
}

// Ctrl+O over a changed sheet asks first: No keeps the sheet and opens nothing. After a save the sheet is unchanged
// until edited: Esc closes the window unasked. "Sì" opens the other file, which Esc then closes unasked too.
TEST_F(SheetForms, OpenOverChangesAsksAndASavedOrOpenedSheetClosesUnasked) {
    attiva();
    Foglio* f = apri();
    ASSERT_NE(f, nullptr);
    const std::string file = amb.dir.dir() + "tenuto.xlsx";
    int aperture = 0;
    Foglio::dialoghi().apri = [&](QWidget*) {
        ++aperture;
        return QString::fromStdString(file);
    };
    Foglio::dialoghi().salva = [&](QWidget*, const QString&, const QStringList&) {
        return SceltaFile{QString::fromStdString(file)};
    };
    scrivi("da tenere");
    premi(QKeyCombination(Qt::Key_Return));
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    premi(Qt::CTRL | Qt::Key_O);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Cancellare il foglio Foglio1");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(aperture, 0);
    EXPECT_EQ(f->sheet().testo(1, 1), "da tenere");

    premi(Qt::CTRL | Qt::Key_S);
    ASSERT_EQ(nel_file(file), "da tenere");
    amb.messaggi.azzera();
    premi(QKeyCombination(Qt::Key_Escape));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(amb.messaggi.tutto(), "");
    EXPECT_EQ(aperto(), nullptr);

    f = apri();
    ASSERT_NE(f, nullptr);
    attiva();
    scrivi("altro");
    premi(QKeyCombination(Qt::Key_Return));
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    premi(Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(f->sheet().testo(1, 1), "da tenere");
    amb.messaggi.azzera();
    premi(QKeyCombination(Qt::Key_Escape));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(amb.messaggi.tutto(), "");
    EXPECT_EQ(aperto(), nullptr);
}

}  // namespace
