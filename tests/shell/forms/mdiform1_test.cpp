#include "shell/forms/mdiform1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "core/store/file_dati.h"
#include "core/forms/principale.h"
#include "core/primo_avvio.h"
#include "core/store/records/parametri.h"
#include "shell/avvio.h"
#include "shell/menu.h"
#include "support/ambiente.h"
#include "support/sql.h"

namespace {

using namespace core;
namespace fs = std::filesystem;

// Reads in binary so that "\r\n" reaches the comparisons untouched. A file that cannot be opened
// gives an empty string, not an error.
std::string leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class MDIForm1Test : public ::testing::Test {
protected:
    // The context and the registry are declared before the window that is built on them, so they
    // are destroyed after it.
    test::Ambiente amb;
    forms::RegistroForm registro;
    // Counts runs of the dialog factories, so it rises when a dialog is built, whatever its
    // result.
    int modali_aperti = 0;
    std::unique_ptr<shell::forms::MDIForm1> w;
    // Raised by the callback that takes the place of ending the process, which lets a test go on
    // after an exit and even exit twice.
    int terminazioni = 0;

    void SetUp() override {
        for (const char* f : {"VMC", "RUBRICA"}) registro.registra(f, [](Contesto&) { return new QWidget; });
        // The blanks and the line break around the text are deliberate: the message shown for a
        // failed load is expected to carry it trimmed, as "(archivio mancante)".
        registro.registra("STMC", [](Contesto&) -> QWidget* { throw std::runtime_error("  archivio mancante \n"); });
        auto modale = [this](Contesto&) {
            ++modali_aperti;
            auto* d = new QDialog;
            // The zero timer fires only once an event loop runs, which for a modal form is the
            // dialog's own, so the dialog closes itself and the test never waits for a user. With
            // the dialog as context, the timer dies with it.
            QTimer::singleShot(0, d, &QDialog::accept);
            return d;
        };
        for (const char* f : {"AMC", "SCELTA", "APRIAZ", "BACK1", "DUPLICA"}) registro.registra(f, modale);
    }
    // The main window on a data directory that has been through the first start.
    void avvia(bool con_scelta = true) {
        // Has to come before the window is built: the window then starts with an empty registry,
        // without the forms registered in SetUp().
        if (!con_scelta) registro = forms::RegistroForm{};
        w = std::make_unique<shell::forms::MDIForm1>(amb.ctx, registro);
        // Set before loading, because loading itself can end the program.
        w->imposta_terminazione([this](int) { ++terminazioni; });
        ASSERT_TRUE(w->carica(amb.dir.dir()));
        // Whatever loading opened or reported is dropped here, so a test counts just its own
        // dialogs and messages.
        modali_aperti = 0;
        amb.messaggi.azzera();
    }
    // Puts the choice straight into the context, without the company form. Code and year also make
    // up file names checked later: "2025" and "AB" give "2025AB--.isx".
    void scegli_azienda() {
        amb.scegli("AB", "2025");
        amb.ctx.rec_dataz_lettura.ragione_sociale = "Azienda di prova";
    }
};

TEST_F(MDIForm1Test, MenuBarHasTheTenMenusAndOnlyRegisteredFormsAreEnabled) {
    avvia();
    QStringList titoli;
    for (QAction* a : w->menuBar()->actions()) titoli << a->text();
    EXPECT_EQ(titoli, (QStringList{"&Azienda", "&Prima nota", "&Contabilità", "Pia&no conti", "&Iva", "&Scadenzari",
                                   "C&lienti", "&Fornitori", "&Varie", "&?"}));
    // Sub-menus sit under their openers, not on the bar.
    QMenu* prima_nota = w->menuBar()->actions()[1]->menu();
    ASSERT_NE(prima_nota, nullptr);
    QAction* registrazione = prima_nota->actions()[1];
    ASSERT_NE(registrazione->menu(), nullptr);
    EXPECT_EQ(registrazione->text(), "&Registrazione");
    EXPECT_EQ(registrazione->menu()->actions()[1]->objectName(), "sb2");
    EXPECT_EQ(w->azione("e6")->text(), "&Liquidazione ");

    EXPECT_TRUE(w->azione("b1")->isEnabled());
    EXPECT_TRUE(w->azione("a1")->isEnabled());
    EXPECT_FALSE(w->azione("sb2")->isEnabled());  // its form does not exist yet
    // Counts by object name because a QToolBar also holds a QToolButton of its own, the one that
    // shows entries that do not fit.
    int pulsanti = 0;
    for (auto* b : w->findChild<QToolBar*>("Picture5")->findChildren<QToolButton*>())
        if (b->objectName().startsWith("Button")) ++pulsanti;
    EXPECT_EQ(pulsanti, 19);
}

TEST_F(MDIForm1Test, GuardedEntriesRefuseWhileAnotherWindowIsVisible) {
    avvia();
    scegli_azienda();
    w->esegui_voce_menu("b1");  // a modeless window
    // Two means the main window itself plus the one opened by "b1", so the guards below have to
    // tolerate a count of one.
    ASSERT_EQ(w->conta_finestre_visibili(), 2);
    struct Caso {
        const char* chiave;
        const char* testo;
    };
    // The three texts differ in wording and in the final full stop, and the comparison is exact,
    // so they cannot be merged into one constant.
    for (auto c : {Caso{"b2", "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta"},
                   Caso{"a1", "Tutte le finestre devono essere chiuse."},
                   Caso{"a2", "Tutte le finestre devono essere chiuse"}}) {
        // Clearing inside the loop ties the single message and the single beep to the entry under
        // test.
        amb.messaggi.azzera();
        w->esegui_voce_menu(c.chiave);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << c.chiave;
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, c.testo);
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, 48);
        EXPECT_EQ(amb.messaggi.beeps, 1);
    }
    EXPECT_EQ(modali_aperti, 0);

    // A hidden window does not count; with only the main window the entry opens modally.
    for (QWidget* f : w->area()->subWindowList()) f->hide();
    amb.messaggi.azzera();
    w->esegui_voce_menu("b2");
    EXPECT_EQ(modali_aperti, 1);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

TEST_F(MDIForm1Test, UnknownKeysFailedLoadsAndSingleInstances) {
    avvia();
    scegli_azienda();
    w->esegui_voce_menu("xx9");
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "non identificato xx9");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, 64);

    amb.messaggi.azzera();
    w->esegui_voce_menu("b3");
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (archivio mancante)");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, 16);
    // A factory that throws must not leave an empty sub-window behind.
    EXPECT_TRUE(w->area()->subWindowList().empty());

    w->esegui_voce_menu("b1");
    // The second call has to reuse the window already open; a second sub-window would make the
    // count 2.
    w->esegui_voce_menu("b1");
    EXPECT_EQ(w->area()->subWindowList().size(), 1);
}

TEST_F(MDIForm1Test, CompanyEntriesRefuseBeforeACompanyIsChosen) {
    avvia();
    // The address book reads the chart, the duplication copies the current company's files.
    for (const char* chiave : {"b1", "v9", "v15"}) {
        amb.messaggi.azzera();
        w->esegui_voce_menu(chiave);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << chiave;
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, shell::TESTO_NESSUNA_AZIENDA) << chiave;
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, 48) << chiave;
        EXPECT_EQ(amb.messaggi.beeps, 1) << chiave;
        // A form opens here either as a sub-window or as a self-closing dialog, so both the window
        // list and the counter must show that nothing started.
        EXPECT_TRUE(w->area()->subWindowList().empty()) << chiave;
        EXPECT_EQ(modali_aperti, 0) << chiave;
    }
    amb.messaggi.azzera();
    w->esegui_voce_menu("a1");  // the company choice stays available
    EXPECT_EQ(modali_aperti, 1);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

TEST_F(MDIForm1Test, BackupReminderAsksFromTheDayItIsDue) {
    avvia();
    scegli_azienda();
    amb.ctx.data_oggi = "10/03/2025";
    amb.ctx.rec_param_lettura.giorni_segnalazione_backup = 7;
    // Each call replaces the file's content. The stream is a temporary, so the file is flushed and
    // closed before the exit code reads it.
    auto bk = [&](const char* data) { std::ofstream(shell::percorso_bk(amb.ctx), std::ios::binary) << data << "\r\n"; };

    bk("04/03/2025");  // six days: no question, the program ends without a log line
    EXPECT_TRUE(w->esci_dal_programma());
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_FALSE(fs::exists(amb.dir.dir() + "2025AB--.isx"));

    bk("03/03/2025");  // seven days: asked; "NO" logs and ends
    // With today at 10/03 and a limit of 7, 04/03 gives 6 and stays silent, while 03/03 gives 7
    // and asks: the limit itself counts as due.
    amb.messaggi.risposte = {RISPOSTA_NO};
    EXPECT_TRUE(w->esci_dal_programma());
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "L'ultimo backup degli archivi è stato effettuato il 03/03/2025. Effettuarlo ora?");
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Attenzione");
    EXPECT_NE(leggi(amb.dir.dir() + "2025AB--.isx").find("Uscita dal programma senza fare backup"),
              std::string::npos);
    EXPECT_EQ(terminazioni, 2);
}

TEST_F(MDIForm1Test, AcceptedBackupKeepsTheProgramOpen) {
    avvia();
    scegli_azienda();
    amb.messaggi.risposte = {RISPOSTA_SI};  // no "BK.DAT": the "never" question
    // False means the program stays open: the backup form was shown instead, so the company file
    // must still be open and the callback not called.
    EXPECT_FALSE(w->esci_dal_programma());
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?");
    EXPECT_EQ(modali_aperti, 1);  // the backup form
    EXPECT_EQ(terminazioni, 0);
    EXPECT_TRUE(amb.ctx.hnd_dataz.aperto());

    // "NO" on the "never" question ends without a log line and writes the company's name, comma and all.
    amb.messaggi.azzera();
    amb.messaggi.risposte = {RISPOSTA_NO};
    amb.ctx.rec_dataz_lettura.ragione_sociale = "Rossi, Bianchi & C. Snc";
    EXPECT_TRUE(w->esci_dal_programma());
    EXPECT_FALSE(fs::exists(amb.dir.dir() + "2025AB--.isx"));
    EXPECT_EQ(leggi(amb.dir.dir() + "www"), "Rossi, Bianchi & C. Snc\r\n");
    EXPECT_FALSE(amb.ctx.hnd_dataz.aperto());
}

TEST_F(MDIForm1Test, ExitWithWindowsOpenAsksFirst) {
    avvia();
    scegli_azienda();
    w->esegui_voce_menu("b1");
    amb.messaggi.risposte = {RISPOSTA_NO};
    EXPECT_FALSE(w->esci_dal_programma());
    // Just one message: the refusal stops the exit before the backup question, which a directory
    // without "BK.DAT" would otherwise bring.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Le finestre non risultano tutte chiuse. Terminare Brixo");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, 292);
    EXPECT_EQ(terminazioni, 0);
}

// The first start fills the screen; a later one shows the window as the last run left it.
TEST_F(MDIForm1Test, MainWindowFillsTheScreenFirstAndComesBackAsItWasLeft) {
    // Default settings outlive the fixture, so anything stored by an earlier run would turn this
    // into a later start.
    QSettings().clear();
    // Ends the program with nothing to ask, and starts it again.
    auto riavvia = [this] {
        scegli_azienda();
        amb.ctx.rec_param_lettura.giorni_segnalazione_backup = 7;
        // A backup dated today is zero days old, under the limit of 7, so the exit asks nothing.
        std::ofstream(shell::percorso_bk(amb.ctx), std::ios::binary) << amb.ctx.data_oggi << "\r\n";
        ASSERT_TRUE(w->esci_dal_programma());
        // The old window is destroyed first; avvia() alone would build the new one while the old
        // still existed.
        w.reset();
        avvia();
    };
    avvia();
    const QRect schermo = w->screen()->availableGeometry();
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(w->frameGeometry().size(), schermo.size());

    riavvia();
    EXPECT_TRUE(w->isMaximized());

    // Leaves the maximized state before the geometry is set, so that the exit has a normal window
    // to remember.
    w->showNormal();
    const QRect lasciata(schermo.topLeft() + QPoint(40, 30), QSize(640, 480));
    w->setGeometry(lasciata);
    riavvia();
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(w->geometry(), lasciata);
}

TEST_F(MDIForm1Test, FirstStartMakesTheShippedFilesAndWritesTheDisplayDefaults) {
    avvia(false);
    EXPECT_TRUE(amb.store.esiste(NomeArchivio::globale("dataz")));
    EXPECT_TRUE(amb.ctx.hnd_dataz.aperto());
    EXPECT_TRUE(amb.ctx.hnd_civa.aperto());
    EXPECT_EQ(amb.ctx.rec_param_lettura.parametri_inizializzati, 1);
    EXPECT_EQ(amb.ctx.rec_param_lettura.mostra_toolbar, 2);
    EXPECT_EQ(amb.ctx.margine_sinistro, "10mm");
    EXPECT_EQ(amb.ctx.rec_param_lettura.max_descrizioni_ricerca, 30);
    for (const char* c : {"Temp", "Immagini", "Spesometro"}) EXPECT_TRUE(fs::is_directory(amb.dir.dir() + c)) << c;
    // Reads the record back through a separate handle, which proves the defaults were stored and
    // not just set in the context.
    File<RecParametri> param;
    ASSERT_EQ(apri_parametri(amb.ctx, param), STATO_OK);
    RecParametri p;
    ASSERT_EQ(param.leggi_uguale("1", p), STATO_OK);
    EXPECT_EQ(p.parametri_inizializzati, 1);
    EXPECT_EQ(p.mostra_immagine_principale, 1.0);
    EXPECT_EQ(terminazioni, 0);
}

TEST_F(MDIForm1Test, MissingCompanyListOnAnOldDataDirectoryEndsTheProgram) {
    ASSERT_EQ(crea_file(amb.ctx, NomeArchivio::globale("dx"), 1), STATO_OK);  // not a new directory
    w = std::make_unique<shell::forms::MDIForm1>(amb.ctx, registro);
    w->imposta_terminazione([this](int) { ++terminazioni; });
    EXPECT_FALSE(w->carica(amb.dir.dir()));
    EXPECT_EQ(terminazioni, 1);
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    // Searching backwards from position 0 is a "starts with" test, so the rest of the message may
    // vary. The last message is taken because others may come before it.
    EXPECT_EQ(amb.messaggi.chiamate.back().prompt.rfind("Non è possibile proseguire con il programma.", 0), 0u);
    EXPECT_EQ(amb.messaggi.chiamate.back().stile, 16);
    EXPECT_EQ(modali_aperti, 0);
}

// A folder a newer release wrote: the start-up ends after one message, naming both formats and saying what to do.
TEST_F(MDIForm1Test, AFolderOfANewerFormatEndsTheStartInOneMessageSayingWhatToDo) {
    // Builds a complete folder in the current format first; raising the version of a single file
    // is then enough to make the whole folder count as newer.
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    test::esegui_sql(amb.dir.dir() + "comuni.sqlite", "PRAGMA user_version = " + std::to_string(FORMATO_ARCHIVI + 1));
    amb.messaggi.azzera();
    w = std::make_unique<shell::forms::MDIForm1>(amb.ctx, registro);
    w->imposta_terminazione([this](int) { ++terminazioni; });
    EXPECT_FALSE(w->carica(amb.dir.dir()));
    EXPECT_EQ(terminazioni, 1);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    const std::string& detto = amb.messaggi.chiamate[0].prompt;
    EXPECT_EQ(detto, testo_cartella_piu_recente(amb.dir.dir(), FORMATO_ARCHIVI + 1));
    // The check above compares with the function that builds the text, so the wording is also
    // checked literally here.
    EXPECT_NE(detto.find("(formato archivi " + std::to_string(FORMATO_ARCHIVI + 1) + "; questa versione usa il formato " +
                         std::to_string(FORMATO_ARCHIVI) + ")"),
              std::string::npos)
        << detto;
    EXPECT_NE(detto.find("Installare su questo PC la versione del programma che usano gli altri PC"), std::string::npos)
        << detto;
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_CRITICO);
}

TEST_F(MDIForm1Test, StatusBarShowsYearCompanyAndLaysOutSeparators) {
    avvia();
    scegli_azienda();
    amb.ctx.data_oggi = "01/02/2026";
    w->aggiorna_barra_stato();
    auto* anno = w->findChild<QLabel*>("Label3");
    // The label shows the chosen company's year, not today's; with today in 2026 the two differ,
    // and the text is red.
    EXPECT_EQ(anno->text(), "2025");
    EXPECT_EQ(anno->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->findChild<QLabel*>("Label4")->text(), "Azienda di prova");

    // For 10000 the separators stand 960 apart (4040, 5000, 5960), their twins 9 further on; the
    // labels start 120, 120 and 240 after their separators.
    auto d = shell::disposizione_barra_stato(10000);
    EXPECT_EQ(d.linea1, 4040);
    EXPECT_EQ(d.linea5, 5000);
    EXPECT_EQ(d.linea6, 5960);
    EXPECT_EQ(d.linea2, 4049);
    EXPECT_EQ(d.linea3, 5009);
    EXPECT_EQ(d.linea4, 5969);
    EXPECT_EQ(d.label2, 4160);
    EXPECT_EQ(d.label3, 5120);
    EXPECT_EQ(d.label4, 6200);
}

}  // namespace

namespace {

TEST_F(MDIForm1Test, PurchaseInvoiceAndSupplierCreditNoteSwitchEachOther) {
    // Registered before avvia(), because entries whose form is missing come up disabled and the
    // switching could not be seen.
    registro.registra("MCFA", [](Contesto&) { return new QWidget; });
    registro.registra("mcca", [](Contesto&) { return new QWidget; });
    avvia();
    auto* nota = w->findChild<QToolButton*>("Button16");
    ASSERT_TRUE(w->azione("sb6")->isEnabled());
    ASSERT_TRUE(nota->isEnabled());
    // Takes no window, yet has to reach both the menu entry and its toolbar button, and leave
    // "sb3" alone.
    forms::disabilita_nota_credito_fornitore();
    EXPECT_FALSE(w->azione("sb6")->isEnabled());
    EXPECT_FALSE(nota->isEnabled());
    EXPECT_TRUE(w->azione("sb3")->isEnabled());
    forms::abilita_nota_credito_fornitore();
    EXPECT_TRUE(w->azione("sb6")->isEnabled());
    EXPECT_TRUE(nota->isEnabled());
    // Enabling never wakes an entry whose form does not exist.
    w->abilita_voce("sb2", true);
    EXPECT_FALSE(w->azione("sb2")->isEnabled());
}

TEST_F(MDIForm1Test, DocumentImageIsOfferedAsTheParameterSays) {
    registro.registra("SCANN", [this](Contesto&) {
        ++modali_aperti;
        auto* d = new QDialog;
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    avvia();
    struct Caso {
        int parametro, tipo;
        std::vector<int> risposte;
        int domande, aperture;
    };
    // Read as parameter, document type, queued answers, questions, openings. 3 opens without
    // asking; 13 asks once, so NO gives 1 question and 0 openings, and SI gives 1 and 1; 2, 0 and
    // 11 do nothing.
    const Caso casi[] = {
        {3, 1, {}, 0, 1}, {3, 2, {}, 0, 1}, {13, 1, {RISPOSTA_NO}, 1, 0}, {13, 2, {RISPOSTA_SI}, 1, 1},
        {2, 1, {}, 0, 0}, {0, 2, {}, 0, 0}, {11, 2, {}, 0, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.parametro) + "/" + std::to_string(c.tipo));
        amb.messaggi.azzera();
        amb.messaggi.risposte = c.risposte;
        modali_aperti = 0;
        amb.ctx.rec_param_lettura.registrazione_immagine = static_cast<int16_t>(c.parametro);
        amb.ctx.tipo_documento_immagine = static_cast<int16_t>(c.tipo);
        forms::proponi_immagine_documento(amb.ctx);
        EXPECT_EQ(static_cast<int>(amb.messaggi.chiamate.size()), c.domande);
        EXPECT_EQ(modali_aperti, c.aperture);
        // The flag left in the context must match what happened: 1 when the form opened, 0 when it
        // was declined or not offered, even right after a case that set it.
        EXPECT_EQ(amb.ctx.registra_immagine, c.aperture);
    }
}

}  // namespace
