// The scheme editor `REGBLX` from its menu entry on the demo company of the program's first start: schemes built
// in the grid with accounts from the chart list, saved, loaded, replaced and deleted through the scheme file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>

#include "accounts/piano_conti.h"
#include "bilancio_prova.h"
#include "core/store/file_dati.h"
#include "core/testo.h"
#include "reports/forms/regblx.h"
#include "reports/schemi_bilancio.h"

namespace {

using reports::forms::REGBLX;

class EditorSchemi : public test::BilancioForms {
protected:
    REGBLX* f = nullptr;
    std::string abbuoni = accounts::CONTO_ABBUONI_ACQUISTI;

    void SetUp() override {
        BilancioForms::SetUp();
        if (HasFatalFailure()) return;
        f = apri<REGBLX>("c8");
        ASSERT_NE(f, nullptr);
        amb.messaggi.azzera();
    }
    void TearDown() override {
        if (w) {
            w->area()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        BilancioForms::TearDown();
    }

    // What the cell editor commits when the user types `testo` into a cell.
    bool scrivi(int r, int c, const char* testo) {
        f->vai_a(r, c);
        QAbstractItemModel* m = f->F1Book2->model();
        return m->setData(m->index(r - 1, c - 1), QString::fromUtf8(testo), Qt::EditRole);
    }
    void scegli_voce(const std::string& codice) {
        for (int i = 0; i < f->List1->count(); ++i)
            if (f->List1->item(i)->data(Qt::UserRole).toString().toStdString() == codice) {
                f->List1->setCurrentRow(i);
                return;
            }
        ADD_FAILURE() << "not listed: " << codice;
    }
    // Row `r` chosen, the account chosen in the chart list, then ">> +" or ">> -".
    void aggiungi(int r, char segno, const std::string& codice) {
        f->vai_a(r, 1);
        scegli_voce(codice);
        (segno == '+' ? f->Command7 : f->Command8)->click();
    }
    void nome(const std::string& n) { f->Combo1->setEditText(QString::fromStdString(n)); }
    void scegli_schema(const std::string& n) {
        const int i = f->Combo1->findText(QString::fromStdString(n));
        ASSERT_GE(i, 0) << n;
        f->Combo1->setCurrentIndex(i);
        emit f->Combo1->activated(i);
    }
    std::vector<std::string> elencati() {
        std::vector<std::string> v;
        for (int i = 0; i < f->Combo1->count(); ++i) v.push_back(f->Combo1->itemText(i).toStdString());
        return v;
    }
    // The stored rows of `schema` (exactly that spelling), by key.
    std::map<std::string, core::RecSchemaBilancio> righe(const std::string& schema) {
        std::map<std::string, core::RecSchemaBilancio> out;
        core::File<core::RecSchemaBilancio> cx;
        EXPECT_EQ(core::apri_schemi_bilancio(ctx, cx), core::STATO_OK);
        for (const core::RecSchemaBilancio& r : cx.scorri())
            if (cx.chiave_record().substr(3) == schema) out[cx.chiave_record()] = r;
        core::chiudi_schemi_bilancio(ctx, cx);
        return out;
    }
    std::vector<std::string> codici(int riga) {
        std::vector<std::string> v;
        for (const auto& voce : f->voci_riga(riga)) v.push_back(voce.segno + voce.codice);
        return v;
    }
    std::vector<std::string> lista2() {
        std::vector<std::string> v;
        for (int i = 0; i < f->List2->count(); ++i) v.push_back(f->List2->item(i)->text().toStdString());
        return v;
    }
    // The accepted scheme: descriptions, signed accounts, a formula, a row of accounts without description.
    void componi_ridotto() {
        scrivi(1, 1, "Ricavi");
        aggiungi(1, '+', ricavi);
        scrivi(2, 1, "Costi netti");
        aggiungi(2, '+', merci);
        aggiungi(2, '-', abbuoni);
        scrivi(3, 1, "Margine");
        scrivi(3, 2, "B1-B2");
        scrivi(4, 1, "Banca");
        aggiungi(4, '+', banca);
        aggiungi(5, '+', ricavi);
        scrivi(6, 1, "Nota");
    }
};

TEST_F(EditorSchemi, TheSchemeIsSavedWholeLoadedAgainAndReplacedInAnyCase) {
    EXPECT_EQ(f->windowTitle(), "Registrazione schema bilancio");
    componi_ridotto();
    EXPECT_EQ(amb.messaggi.tutto(), "");
    EXPECT_EQ(f->sheet().testo(2, 3), "+ Merci c/acquisti - Abbuoni su acquisti");
    f->vai_a(2, 1);
    EXPECT_EQ(f->Label2->text(), "2");
    EXPECT_EQ(lista2(), (std::vector<std::string>{reports::testo_voce('+', "Merci c/acquisti"),
                                                  reports::testo_voce('-', "Abbuoni su acquisti")}));
    nome("  Ridotto  ");
    f->Command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "");

    auto r = righe("Ridotto");
    ASSERT_EQ(r.size(), 999u);
    EXPECT_TRUE(r.count("001Ridotto") && r.count("999Ridotto"));
    EXPECT_EQ(r["001Ridotto"].descrizione_voce, "Ricavi");
    EXPECT_EQ(r["001Ridotto"].conti[1], "+" + ricavi);
    EXPECT_EQ(r["002Ridotto"].conti[1], "+" + merci);
    EXPECT_EQ(r["002Ridotto"].conti[2], "-" + abbuoni);
    EXPECT_EQ(r["002Ridotto"].conti[3], "");
    EXPECT_EQ(r["003Ridotto"].formula, "B1-B2");
    EXPECT_EQ(r["005Ridotto"].descrizione_voce, "");
    EXPECT_EQ(r["005Ridotto"].conti[1], "+" + ricavi);
    for (int n = 7; n <= 999; ++n) {
        const core::RecSchemaBilancio& v = r[reports::chiave_schema(n, "Ridotto")];
        EXPECT_EQ(v.descrizione_voce + v.formula + v.conti[1], "") << n;
    }
    // After a save the editor is empty and the list fresh.
    EXPECT_EQ(f->sheet().testo(1, 1) + f->sheet().testo(2, 3), "");
    EXPECT_TRUE(f->voci_riga(2).empty());
    EXPECT_EQ(f->List2->count(), 0);
    EXPECT_EQ(f->Combo1->currentText(), "");
    EXPECT_GE(f->Combo1->findText("Ridotto"), 0);

    // Loading shows every row again, column C with all of the row's accounts.
    scegli_schema("Ridotto");
    EXPECT_EQ(f->sheet().testo(1, 1), "Ricavi");
    EXPECT_EQ(f->sheet().formula(3, 2), "B1-B2");
    EXPECT_EQ(codici(2), (std::vector<std::string>{"+" + merci, "-" + abbuoni}));
    EXPECT_EQ(codici(5), std::vector<std::string>{"+" + ricavi});
    EXPECT_EQ(f->sheet().testo(2, 3), "+ Merci c/acquisti - Abbuoni su acquisti");
    EXPECT_TRUE(f->sheet().formato_cella(999, 3).riempimento);

    // The same name in capitals replaces it, keeping its spelling; one entry in the list.
    aggiungi(6, '-', capitale);
    nome("RIDOTTO");
    f->Command1->click();
    EXPECT_TRUE(righe("RIDOTTO").empty());
    r = righe("Ridotto");
    ASSERT_EQ(r.size(), 999u);
    EXPECT_EQ(r["006Ridotto"].conti[1], "-" + capitale);
    int volte = 0;
    for (const auto& n : elencati()) volte += core::maiuscolo(n) == "RIDOTTO";
    EXPECT_EQ(volte, 1);
}

TEST_F(EditorSchemi, RefusalsLeaveTheRowAndTheFileAsTheyWere) {
    // 49 more sub-accounts, so that a row can be offered a 51st.
    std::vector<std::string> altri;
    for (int i = 0; i < 49; ++i)
        altri.push_back(voce(accounts::Livello::Sottoconto, ("Voce " + std::to_string(100 + i)).c_str(), "Costi diversi"));
    f->Option[3]->setChecked(true);
    f->Option[0]->setChecked(true);
    componi_ridotto();
    amb.messaggi.azzera();
    struct Caso {
        const char* cosa;
        std::function<void()> fai;
        const char* messaggio;
        const char* titolo;
        int beeps;
    };
    const Caso casi[] = {
        {"the same account with the other sign", [&] { aggiungi(1, '-', ricavi); }, "La voce risulta già inserita",
         "Attenzione", 1},
        {"the same account again", [&] { aggiungi(2, '+', merci); }, "La voce risulta già inserita", "Attenzione", 1},
        {"an account on a formula row", [&] { aggiungi(3, '+', banca); },
         "Non possono essere inseriti conti. E' stata inserita una formula nella stessa riga.", "", 1},
        {"a 51st account",
         [&] {
             aggiungi(8, '+', ricavi);
             for (const auto& c : altri) aggiungi(8, '+', c);
             ASSERT_EQ(f->voci_riga(8).size(), 50u);
             aggiungi(8, '+', merci);
         },
         "Non si possono inserire più di 50 voci per riga", "", 1},
        {"a formula typed on a row with accounts",
         [&] {
             EXPECT_FALSE(scrivi(2, 2, "B1"));
             f->vai_a(2, 2);
             QTest::keyClick(f->F1Book2, Qt::Key_1);
         },
         "", "", 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        c.fai();
        EXPECT_EQ(amb.messaggi.tutto(), c.messaggio);
        if (!amb.messaggi.chiamate.empty()) {
            EXPECT_EQ(amb.messaggi.chiamate[0].titolo, c.titolo);
        }
        EXPECT_EQ(amb.messaggi.beeps, c.beeps);
        amb.messaggi.azzera();
    }
    EXPECT_EQ(codici(1), std::vector<std::string>{"+" + ricavi});
    EXPECT_EQ(codici(2), (std::vector<std::string>{"+" + merci, "-" + abbuoni}));
    EXPECT_TRUE(f->voci_riga(3).empty());
    EXPECT_EQ(f->sheet().formula(2, 2), "");
    EXPECT_EQ(f->sheet().testo(8, 3), "+ Ricavi vendite + Voce 100 + Voce 101");  // the first three

    // Removing the chosen entry of the row.
    f->vai_a(2, 1);
    f->List2->setCurrentRow(0);
    f->Command9->click();
    EXPECT_EQ(codici(2), std::vector<std::string>{"-" + abbuoni});
    EXPECT_EQ(f->sheet().testo(2, 3), "- Abbuoni su acquisti");

    // A description that starts with "=" stays text; a formula the engine refuses stops the save whole.
    scrivi(7, 1, "=1+1");
    EXPECT_EQ(f->sheet().formula(7, 1), "");
    scrivi(12, 2, "B1+");
    nome("Ridotto");
    f->Command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "La formula nella riga 12 è errata");
    EXPECT_TRUE(righe("Ridotto").empty());
    EXPECT_EQ(f->sheet().testo(1, 1), "Ricavi");  // the editor keeps what was typed
    amb.messaggi.azzera();
    scrivi(12, 2, "");
    f->Command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "");
    auto r = righe("Ridotto");
    EXPECT_EQ(r["007Ridotto"].descrizione_voce, "=1+1");
    EXPECT_EQ(r["007Ridotto"].formula, "");
    EXPECT_EQ(r["008Ridotto"].conti[50], "+" + altri.back());

    // Without a name nothing is saved.
    amb.messaggi.azzera();
    scrivi(1, 1, "Senza nome");
    f->Command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "Non è stato inserito il nome dello schema");
    EXPECT_EQ(amb.messaggi.beeps, 1);
}

TEST_F(EditorSchemi, NamesAreStoredAsTypedCutTo40AndDeletedAlone) {
    const std::string lungo(45, 'x');
    for (const std::string& n : {std::string("O'Brien"), std::string("100%"), std::string("x'; DROP TABLE cx; --"),
                                std::string("a/b"), std::string(".."), lungo, std::string("Ridotto"),
                                std::string("Ridotto2")}) {
        SCOPED_TRACE(n);
        scrivi(1, 1, n.c_str());
        if (f->voci_riga(1).empty()) aggiungi(1, '+', banca);
        nome(n);
        f->Command1->click();
        EXPECT_EQ(amb.messaggi.tutto(), "");
        const std::string stored = n.substr(0, 40);
        EXPECT_EQ(righe(stored).size(), 999u);
        scegli_schema(stored);
        EXPECT_EQ(f->sheet().testo(1, 1), n);
        EXPECT_EQ(codici(1), std::vector<std::string>{"+" + banca});
    }
    EXPECT_TRUE(righe(lungo).empty());

    // "&Elimina": No keeps it, Sì removes its 999 rows and nothing of "Ridotto2".
    nome("Ridotto");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    f->Command3->click();
    EXPECT_EQ(righe("Ridotto").size(), 999u);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Conferma cancellazione dello schema selezionato ?");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    nome("Ridotto");
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    f->Command3->click();
    EXPECT_TRUE(righe("Ridotto").empty());
    EXPECT_EQ(righe("Ridotto2").size(), 999u);
    EXPECT_EQ(f->Combo1->findText("Ridotto"), -1);
    EXPECT_GE(f->Combo1->findText("Ridotto2"), 0);
    EXPECT_EQ(f->sheet().testo(1, 1), "");
}

TEST_F(EditorSchemi, InsertedAndDeletedRowsMoveTheirAccountsWithThem) {
    scrivi(1, 1, "Uno");
    aggiungi(1, '+', ricavi);
    scrivi(2, 1, "Due");
    aggiungi(2, '-', merci);
    scrivi(3, 2, "B1+B2");
    scrivi(999, 1, "Ultima");
    aggiungi(999, '+', banca);

    f->vai_a(1, 1);
    f->Command4->click();
    EXPECT_EQ(f->sheet().testo(1, 1) + f->sheet().testo(1, 3), "");
    EXPECT_TRUE(f->voci_riga(1).empty());
    EXPECT_EQ(f->sheet().testo(2, 1), "Uno");
    EXPECT_EQ(codici(2), std::vector<std::string>{"+" + ricavi});
    EXPECT_EQ(codici(3), std::vector<std::string>{"-" + merci});
    EXPECT_EQ(f->sheet().testo(3, 3), "- Merci c/acquisti");
    EXPECT_EQ(f->sheet().formula(4, 2), "B2+B3");
    // Row 999 left the scheme, in the grid and in the accounts.
    EXPECT_EQ(f->sheet().testo(999, 1), "");
    EXPECT_TRUE(f->voci_riga(999).empty());
    EXPECT_EQ(f->sheet().testo(1000, 1), "");
    EXPECT_TRUE(f->sheet().formato_cella(1, 3).riempimento);

    f->vai_a(2, 1);
    f->Command5->click();
    EXPECT_EQ(f->sheet().testo(2, 1), "Due");
    EXPECT_EQ(codici(2), std::vector<std::string>{"-" + merci});
    EXPECT_EQ(f->sheet().formula(3, 2), "#REF!+B2");
    EXPECT_TRUE(f->voci_riga(3).empty());
    EXPECT_EQ(f->Label2->text(), "2");
    EXPECT_EQ(f->List2->count(), 1);

    // With several rows selected neither insert nor delete does anything.
    f->F1Book2->selectionModel()->select(
        QItemSelection(f->F1Book2->model()->index(0, 0), f->F1Book2->model()->index(1, 0)),
        QItemSelectionModel::ClearAndSelect);
    f->Command4->click();
    f->Command5->click();
    aggiungi(1, '+', banca);  // reselects one row
    EXPECT_EQ(f->sheet().testo(2, 1), "Due");

    // "Intestazione": the company's data above the scheme, four rows pushed down.
    f->Command10->click();
    const core::RecAzienda& a = ctx.rec_dataz_lettura;
    EXPECT_EQ(f->sheet().testo(1, 1), a.ragione_sociale);
    EXPECT_EQ(f->sheet().testo(2, 1), a.indirizzo);
    EXPECT_EQ(f->sheet().testo(3, 1), a.citta);
    EXPECT_EQ(f->sheet().testo(4, 1), "P.IVA " + a.partita_iva);
    EXPECT_FALSE(a.ragione_sociale.empty());
    EXPECT_EQ(codici(5), std::vector<std::string>{"+" + banca});
    EXPECT_EQ(f->sheet().testo(6, 1), "Due");
    EXPECT_EQ(codici(6), std::vector<std::string>{"-" + merci});
    for (int r : {1, 4, 999}) EXPECT_EQ(f->sheet().formato_cella(r, 3).colore_sfondo, 0xC0C0C0) << r;
}

TEST_F(EditorSchemi, AnAccountThatLeftTheChartIsShownBySignAndDroppedAtTheNextSave) {
    const std::string sparita = voce(accounts::Livello::Sottoconto, "Conto da chiudere", "Costi diversi");
    f->Option[3]->setChecked(true);  // the list read again with the new account
    scrivi(1, 1, "Righe");
    aggiungi(1, '+', banca);
    aggiungi(1, '-', sparita);
    nome("Con voce sparita");
    f->Command1->click();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(accounts::cancella_voce(ctx, "Conto da chiudere"), accounts::EsitoCancellazione::Cancellata)
        << amb.messaggi.tutto();
    amb.messaggi.azzera();

    // A name whose row "001" is missing loads nothing: the grid stays as it was.
    scrivi(1, 1, "Bozza");
    nome("Inesistente");
    emit f->Combo1->activated(-1);
    EXPECT_EQ(f->sheet().testo(1, 1), "Bozza");

    // "Bozza" was typed: asked first.
    scegli_schema("Con voce sparita");
    EXPECT_EQ(amb.messaggi.tutto(),
              "Caricare lo schema Con voce sparita al posto delle righe inserite e non registrate ?\n"
              "Un conto non risulta più registrato");
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(amb.messaggi.chiamate[1].stile, core::MSG_ATTENZIONE);
    f->vai_a(1, 1);
    EXPECT_EQ(lista2(), (std::vector<std::string>{reports::testo_voce('+', "Banca c/c"), reports::testo_voce('-', "")}));
    nome("Con voce sparita");
    f->Command1->click();
    const auto r = righe("Con voce sparita");
    EXPECT_EQ(r.at("001Con voce sparita").conti[1], "+" + banca);
    EXPECT_EQ(r.at("001Con voce sparita").conti[2], "");
}

TEST_F(EditorSchemi, TheChartListOffersEachLevelInDescriptionOrderWithoutParties) {
    struct Caso {
        int opzione;
        std::vector<std::string> presenti, assenti;
    };
    const Caso casi[] = {
        {0, {"Crediti", "Banche", "Banca c/c"}, {"Verdi Spa", "Neri Srl"}},
        {1, {"Crediti", "Costi"}, {"Banche", "Banca c/c"}},
        {2, {"Banche", "Crediti clienti"}, {"Crediti", "Banca c/c"}},
        {3, {"Banca c/c", "Abbuoni su acquisti"}, {"Banche", "Crediti", "Verdi Spa"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.opzione);
        f->Option[static_cast<std::size_t>(c.opzione)]->setChecked(true);
        std::vector<std::string> voci;
        for (int i = 0; i < f->List1->count(); ++i) voci.push_back(f->List1->item(i)->text().toStdString());
        for (const auto& p : c.presenti) EXPECT_NE(std::find(voci.begin(), voci.end(), p), voci.end()) << p;
        for (const auto& a : c.assenti) EXPECT_EQ(std::find(voci.begin(), voci.end(), a), voci.end()) << a;
        std::vector<std::string> ordinate = voci;
        std::stable_sort(ordinate.begin(), ordinate.end(),
                         [](const std::string& x, const std::string& y) { return core::maiuscolo(x) < core::maiuscolo(y); });
        EXPECT_EQ(voci, ordinate);
    }
}

// Alt+R with a formula typed in the cell editor of a row that has accounts: the cell refuses it and the press stops
// there, the editor still holding the text; nothing is stored.
// As the menu opens it, the window takes its first row: typed by keys, Enter takes each row and goes one down,
// Tab one cell right, and Enter after a Tab back to the column the row began in.
TEST_F(EditorSchemi, RowsAreTypedOneUnderTheOtherFromTheWindowsOpening) {
    attiva();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->F1Book2);
    EXPECT_EQ(f->F1Book2->currentIndex(), f->F1Book2->model()->index(0, 0));
    auto digita = [](const char* testo) {
        for (const char* c = testo; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
    };
    auto tasto = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    digita("Totale ricavi");
    tasto(Qt::Key_Return);
    digita("Totale costi");
    tasto(Qt::Key_Return);
    digita("Margine");
    tasto(Qt::Key_Tab);
    digita("B1-B2");
    tasto(Qt::Key_Return);
    digita("Nota");
    tasto(Qt::Key_Enter);
    EXPECT_EQ(f->sheet().testo(1, 1), "Totale ricavi");
    EXPECT_EQ(f->sheet().testo(2, 1), "Totale costi");
    EXPECT_EQ(f->sheet().testo(3, 1), "Margine");
    EXPECT_EQ(f->sheet().formula(3, 2), "B1-B2");
    EXPECT_EQ(f->sheet().testo(4, 1), "Nota");
    EXPECT_EQ(f->Combo1->currentText(), "");
    EXPECT_EQ(f->F1Book2->currentIndex(), f->F1Book2->model()->index(4, 0));
    // Column A keeps a text that reads as a formula, as typed, without a word.
    amb.messaggi.azzera();
    digita("=non una formula");
    tasto(Qt::Key_Return);
    EXPECT_EQ(f->sheet().testo(5, 1), "=non una formula");
    EXPECT_EQ(amb.messaggi.tutto(), "");
}

TEST_F(EditorSchemi, AltRStopsOnARefusedCellAndStoresNothing) {
    componi_ridotto();
    nome("Ridotto");
    f->vai_a(2, 2);
    f->F1Book2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(f->F1Book2, Qt::Key_F2);
    auto* editore = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editore, nullptr);
    QTest::keyClicks(editore, "B1");
    amb.messaggi.azzera();
    QTest::keyClick(editore, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(righe("Ridotto").empty());
    EXPECT_EQ(QApplication::focusWidget(), editore);
    EXPECT_EQ(editore->text(), "B1");
    EXPECT_EQ(f->sheet().formula(2, 2), "");
    EXPECT_EQ(codici(2), (std::vector<std::string>{"+" + merci, "-" + abbuoni}));
}

// Rows typed, then a stored scheme's name typed in "Schema" and Alt+R with the cursor still there: leaving the name
// asks before loading that scheme over them. Yes (the scheme loaded) stores it again unasked; No keeps the rows
// typed, and the press asks before they replace the stored scheme, naming it (No by default): No writes nothing.
TEST_F(EditorSchemi, AStoredSchemesNameOverTypedRowsAsksBeforeLoadingAndBeforeReplacingIt) {
    auto per_tasti = [&](const std::string& nome, std::vector<int> risposte) {
        f->Combo1->setFocus(Qt::TabFocusReason);
        f->Combo1->setEditText({});
        QTest::keyClicks(f->Combo1, QString::fromStdString(nome));
        amb.messaggi.azzera();
        amb.messaggi.risposte = std::move(risposte);
        QApplication::processEvents();  // as between the keys a user types
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        std::vector<std::pair<std::string, int>> domande;
        for (const auto& c : amb.messaggi.chiamate) domande.emplace_back(c.prompt, c.stile);
        return domande;
    };
    auto caricare = [](const std::string& n) {
        return std::pair<std::string, int>(
            "Caricare lo schema " + n + " al posto delle righe inserite e non registrate ?", core::MSG_DOMANDA_NO);
    };
    auto sostituire = [](const std::string& n) {
        return std::pair<std::string, int>("Lo schema " + n + " esiste già. Sostituirlo?", core::MSG_DOMANDA_NO);
    };
    using Domande = std::vector<std::pair<std::string, int>>;

    // A stored scheme: No and No leave it whole and the rows typed on screen.
    const std::string fornito = "Vecchio";
    scrivi(1, 1, "Vecchia riga");
    aggiungi(1, '+', banca);
    nome(fornito);
    f->Command1->click();
    const auto intero = righe(fornito);
    ASSERT_EQ(intero.size(), 999u);
    componi_ridotto();
    EXPECT_EQ(per_tasti(fornito, {core::RISPOSTA_NO, core::RISPOSTA_NO}),
              (Domande{caricare(fornito), sostituire(fornito)}));
    const auto dopo = righe(fornito);
    EXPECT_TRUE(dopo.size() == intero.size() &&
                std::equal(dopo.begin(), dopo.end(), intero.begin(), [](const auto& x, const auto& y) {
                    return x.first == y.first && x.second.descrizione_voce == y.second.descrizione_voce &&
                           x.second.formula == y.second.formula && x.second.conti == y.second.conti;
                }));
    EXPECT_EQ(dopo.at("001" + fornito).descrizione_voce, "Vecchia riga");
    EXPECT_EQ(f->sheet().testo(1, 1), "Ricavi");
    EXPECT_EQ(codici(2), (std::vector<std::string>{"+" + merci, "-" + abbuoni}));
    // Alt+R again, the name as it was: asked again, "Sì" replaces it with the rows typed.
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(amb.messaggi.tutto(), sostituire(fornito).first);
    EXPECT_EQ(righe(fornito)["001" + fornito].descrizione_voce, "Ricavi");

    // Yes to the load: the scheme the grid now holds is its own, stored again without a question.
    componi_ridotto();
    EXPECT_EQ(per_tasti(fornito, {core::RISPOSTA_SI}), Domande{caricare(fornito)});
    EXPECT_EQ(righe(fornito)["002" + fornito].conti[2], "-" + abbuoni);
    // Nothing typed since the last load or save: loaded without a word.
    amb.messaggi.azzera();
    scegli_schema(fornito);
    EXPECT_EQ(amb.messaggi.tutto(), "");
}

// By keys alone: a row typed in the grid and Ctrl+Tab with the cell still being typed (kept, the grid left for the
// chart list), Ctrl+Shift+Tab from the grid back to the scheme's name, Alt+H to the name from anywhere, Alt+R: the
// scheme is stored under the name typed.
TEST_F(EditorSchemi, TheGridIsLeftByCtrlTabAndTheNameReachedByItsLetter) {
    auto tasto = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    };
    auto digita = [](const char* testo) {
        for (const char* c = testo; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
    };
    f->vai_a(1, 1);
    f->F1Book2->setFocus(Qt::TabFocusReason);
    digita("Ricavi");
    ASSERT_TRUE(f->F1Book2->isAncestorOf(QApplication::focusWidget()));  // the cell's editor
    tasto(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f->sheet().testo(1, 1), "Ricavi");
    QWidget* fuori = QApplication::focusWidget();
    ASSERT_NE(fuori, nullptr);
    EXPECT_TRUE(fuori != f->F1Book2 && !f->F1Book2->isAncestorOf(fuori) && f->isAncestorOf(fuori))
        << fuori->objectName().toStdString();
    tasto(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), f->F1Book2);
    tasto(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Combo1);

    f->F1Book2->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_H, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), f->Combo1);
    digita("Per tasti");
    tasto(Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(righe("Per tasti")["001Per tasti"].descrizione_voce, "Ricavi") << amb.messaggi.tutto();
}

}  // namespace
