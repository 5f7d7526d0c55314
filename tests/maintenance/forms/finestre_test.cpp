#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <fstream>
#include <gtest/gtest.h>
#include <zip.h>

#include "core/forms/registro.h"
#include "core/primo_avvio.h"
#include "companies/azienda_nuova.h"
#include "companies/forms/parges.h"
#include "maintenance/forms/finestre.h"
#include "office/forms/scann.h"
#include "maintenance/archivio.h"
#include "maintenance/in_uso.h"
#include "maintenance/indici.h"
#include "maintenance/ripristino.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "support/ambiente.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"
#include "support/processi.h"
#include "../archivi_bugiardi.h"
#include "../azienda_backup.h"
#include "../database_danneggiato.h"
#include "../disco_iso.h"

namespace {

namespace fs = std::filesystem;
using namespace maintenance::forms;

// The program started on a fresh data directory, its demonstration company chosen through the choice window.
class MaintenanceWindows : public ::testing::Test {
protected:
    test::Ambiente amb;
    core::Contesto& ctx = amb.ctx;
    core::forms::RegistroForm registro;
    std::unique_ptr<shell::forms::MDIForm1> w;
    test::TempDir fuori;

    void SetUp() override {
        shell::forms::registra_tutto(registro);
        for (const char* m : {"sugg5.dat", "sugg6.dat"})
            std::ofstream(amb.dir.dir() + m, std::ios::binary) << "n\r\n";
        w = std::make_unique<shell::forms::MDIForm1>(ctx, registro);
        w->imposta_terminazione([](int) {});
        test::quando_modale(w.get(), [](QWidget* m) {
            auto* s = qobject_cast<shell::forms::SCELTA*>(m);
            ASSERT_NE(s, nullptr);
            s->Combo1->setCurrentIndex(s->Combo1->findText("Azienda di prova"));
            s->elenca_anni_lavoro(true);
            QTest::mouseClick(s->command1, Qt::LeftButton);
        });
        ASSERT_TRUE(w->carica(amb.dir.dir()));
        ASSERT_EQ(ctx.codice_azienda, "AB");
        amb.messaggi.azzera();
    }
    // "Ripristino archivi" from its menu entry on `zip`; `limite`, when given, bounds every file the run writes.
    void ripristina(const std::string& zip, std::optional<std::size_t> limite = std::nullopt) {
        amb.messaggi.azzera();
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* b = qobject_cast<BACK2*>(m);
            ASSERT_NE(b, nullptr);
            b->text1->setText(QString::fromStdString(zip));
            std::optional<test::LimiteFile> limitato;
            if (limite) limitato.emplace(*limite);
            QTest::mouseClick(b->command2, Qt::LeftButton);
            if (b->isVisible()) b->reject();
        });
        w->esegui_voce_menu("v17");
    }
    std::string log() {
        std::ifstream f(amb.dir.dir() + ctx.anno_lavoro + "AB--.isx", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::string backup() {
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* b = qobject_cast<BACK1*>(m);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->Combo1->currentText(), "Azienda di prova");
            EXPECT_EQ(b->Text1->text(), "Backup archivi Azienda di prova " + QString::fromStdString(ctx.anno_lavoro));
            EXPECT_TRUE(b->check2->isChecked());
            b->apri_cartella(QString::fromStdString(fuori.dir()));
            EXPECT_EQ(b->cartella_corrente().toStdString(), fuori.path().string());
            QTest::mouseClick(b->command1, Qt::LeftButton);
            QTest::mouseClick(b->Command2, Qt::LeftButton);
        });
        w->esegui_voce_menu("v16");
        return fuori.dir() + "Backup archivi Azienda di prova " + ctx.anno_lavoro + ".zip";
    }
};

TEST_F(MaintenanceWindows, BackupAndRestoreFromTheirMenuEntries) {
    std::string zip = backup();
    ASSERT_TRUE(fs::exists(zip)) << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.tutto().find("Operazione effettuata"), std::string::npos);
    EXPECT_NE(log().find("Effettuato backup Azienda di prova"), std::string::npos);

    amb.messaggi.azzera();
    bool chiusa = false;
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* b = qobject_cast<BACK2*>(m);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->Option1->isChecked());
        EXPECT_TRUE(b->Check1->isChecked());
        EXPECT_FALSE(b->text2->isEnabled());
        b->text1->setText(QString::fromStdString(zip));
        b->Check1->setChecked(false);
        QTest::mouseClick(b->command2, Qt::LeftButton);
        chiusa = !b->isVisible();
        if (!chiusa) b->reject();
    });
    w->esegui_voce_menu("v17");
    EXPECT_TRUE(chiusa);
    EXPECT_EQ(amb.messaggi.tutto(), maintenance::TESTO_RIPRISTINO_EFFETTUATO);
    EXPECT_NE(log().find("Effettuato ripristino dati (senza dataz) " + zip), std::string::npos);
    EXPECT_TRUE(ctx.hnd_pc.aperto());
}

// A backup made on one PC restored by the program of another, whose data folder lies elsewhere: every file of
// the archive lands in that folder whole, the company list with the companies the first PC made.
TEST_F(MaintenanceWindows, ABackupRestoresOnAnotherPcWhoseDataFolderIsElsewhere) {
    auto rossi = companies::crea_azienda(ctx, {"Rossi Srl", "Via Roma 1", "Milano", "01234567890", ctx.anno_lavoro});
    ASSERT_EQ(rossi.esito, companies::EsitoCreazione::Creata) << amb.messaggi.tutto();
    std::string zip = backup();
    ASSERT_TRUE(fs::exists(zip)) << amb.messaggi.tutto();
    std::map<std::string, std::string> archiviati;
    for (const auto& m : test::membri(zip))
        archiviati[fs::path(m).filename().string()] = test::contenuto_membro(zip, m);
    for (const std::string& n : std::vector<std::string>{"comuni.sqlite", "AB.sqlite", ctx.anno_lavoro + "AB.sqlite"})
        ASSERT_TRUE(archiviati.count(n)) << n;

    test::Ambiente nuovo;
    core::forms::RegistroForm registro_nuovo;
    shell::forms::registra_tutto(registro_nuovo);
    for (const char* m : {"sugg5.dat", "sugg6.dat"})
        std::ofstream(nuovo.dir.dir() + m, std::ios::binary) << "n\r\n";
    shell::forms::MDIForm1 altro(nuovo.ctx, registro_nuovo);
    altro.imposta_terminazione([](int) {});
    test::quando_modale(&altro, [](QWidget* m) { test::scegli_azienda(m, "Azienda di prova"); });
    ASSERT_TRUE(altro.carica(nuovo.dir.dir()));
    ASSERT_NE(nuovo.dir.dir(), amb.dir.dir());
    std::string codice;
    EXPECT_NE(companies::codice_da_nome(nuovo.ctx.hnd_dataz, "Rossi Srl", codice), core::STATO_OK);

    // The year at work on the new PC has no log yet, and the archive brings none.
    const std::string log_nuovo = nuovo.dir.dir() + nuovo.ctx.anno_lavoro + "AB--.isx";
    ASSERT_FALSE(fs::exists(log_nuovo));
    ASSERT_FALSE(archiviati.count(nuovo.ctx.anno_lavoro + "AB--.isx"));

    nuovo.messaggi.azzera();
    test::quando_modale(&altro, [&](QWidget* m) {
        auto* b = qobject_cast<BACK2*>(m);
        ASSERT_NE(b, nullptr);
        b->text1->setText(QString::fromStdString(zip));
        EXPECT_TRUE(b->Check1->isChecked());
        QTest::mouseClick(b->command2, Qt::LeftButton);
        if (b->isVisible()) b->reject();
    });
    altro.esegui_voce_menu("v17");
    EXPECT_EQ(nuovo.messaggi.tutto(), maintenance::TESTO_RIPRISTINO_EFFETTUATO);
    for (const auto& [nome, byte] : archiviati) {
        if (nome == "comuni.sqlite") continue;  // shared tables merged
        EXPECT_EQ(test::byte_del_file(nuovo.dir.dir() + nome), byte) << nome;
    }
    // Nothing but what the restore restores stays: it starts no log of its own.
    EXPECT_FALSE(fs::exists(log_nuovo));
    EXPECT_EQ(companies::codice_da_nome(nuovo.ctx.hnd_dataz, "Rossi Srl", codice), core::STATO_OK);
    EXPECT_EQ(codice, rossi.codice);
    EXPECT_TRUE(nuovo.ctx.hnd_pc.aperto());
}

// Every file under the data directory with its bytes.
std::map<std::string, std::string> file_della_cartella(const std::string& D) {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(D)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        m[fs::relative(e.path(), D).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return m;
}

// The files of the data directory that one of its two states has and the other has not, or has other bytes
// in.
std::set<std::string> file_cambiati(const std::map<std::string, std::string>& prima,
                                    const std::map<std::string, std::string>& dopo) {
    std::set<std::string> out;
    for (const auto& [nome, byte] : prima)
        if (!dopo.count(nome) || dopo.at(nome) != byte) out.insert(nome);
    for (const auto& [nome, byte] : dopo)
        if (!prima.count(nome)) out.insert(nome);
    return out;
}

TEST_F(MaintenanceWindows, ABackupOfADamagedDatabaseIsRefusedByTheRestoreNamingItAndReplacesNothing) {
    // The company's database was already damaged when the backup was taken.
    std::string zip = backup();
    ASSERT_TRUE(fs::exists(zip)) << amb.messaggi.tutto();
    {
        const std::string danneggiato = test::database_danneggiato();  // read by zip_close
        int e = 0;
        zip_t* z = zip_open(zip.c_str(), 0, &e);
        ASSERT_NE(z, nullptr);
        const std::string membro = maintenance::nome_membro(amb.dir.dir(), "AB.sqlite");
        const zip_int64_t i = zip_name_locate(z, membro.c_str(), 0);
        ASSERT_GE(i, 0) << membro;
        zip_source_t* s = zip_source_buffer(z, danneggiato.data(), danneggiato.size(), 0);
        ASSERT_EQ(zip_file_replace(z, static_cast<zip_uint64_t>(i), s, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    const std::string nome_log = ctx.anno_lavoro + "AB--.isx";
    auto prima = file_della_cartella(amb.dir.dir());
    const std::string log_prima = prima[nome_log];
    prima.erase(nome_log);

    ripristina(zip);
    EXPECT_EQ(amb.messaggi.tutto(), maintenance::testo_archivio_danneggiato("AB.sqlite"));
    auto dopo = file_della_cartella(amb.dir.dir());
    // The log alone gains the failed run's entry.
    EXPECT_EQ(dopo[nome_log].substr(0, log_prima.size()), log_prima);
    EXPECT_NE(dopo[nome_log].find("Ripristino dati non effettuato " + zip, log_prima.size()), std::string::npos);
    dopo.erase(nome_log);
    EXPECT_EQ(dopo, prima);
    EXPECT_TRUE(ctx.hnd_pc.aperto());
}

// A backup a newer release made: the restore from its menu entry says so once, naming both formats and what to do,
// and replaces nothing.
TEST_F(MaintenanceWindows, ABackupOfANewerFormatIsRefusedInOneMessageSayingWhatToDo) {
    std::string zip = backup();
    ASSERT_TRUE(fs::exists(zip)) << amb.messaggi.tutto();
    {
        int e = 0;
        zip_t* z = zip_open(zip.c_str(), 0, &e);
        ASSERT_NE(z, nullptr);
        const std::string commento = maintenance::commento_formato(core::FORMATO_ARCHIVI + 1);
        ASSERT_EQ(zip_set_archive_comment(z, commento.data(), static_cast<zip_uint16_t>(commento.size())), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    const std::string nome_log = ctx.anno_lavoro + "AB--.isx";
    auto prima = file_della_cartella(amb.dir.dir());
    prima.erase(nome_log);

    ripristina(zip);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    const std::string& detto = amb.messaggi.chiamate[0].prompt;
    for (const std::string& parte : {"(formato archivi " + std::to_string(core::FORMATO_ARCHIVI + 1) +
                                         "; questa versione usa il formato " + std::to_string(core::FORMATO_ARCHIVI) + ")",
                                     std::string("Installare su questo PC la versione del programma che usano gli "
                                                 "altri PC")})
        EXPECT_NE(detto.find(parte), std::string::npos) << detto;
    auto dopo = file_della_cartella(amb.dir.dir());
    dopo.erase(nome_log);
    EXPECT_EQ(dopo, prima);
    EXPECT_TRUE(ctx.hnd_pc.aperto());
}

// Every restore from the menu entry leaves in the data folder what it restores and nothing else: on a year
// at work without a log it starts none, whether the backup holds the shared files or not and whether it is
// whole or split; on a year with a log the log alone gains the run's entry.
TEST_F(MaintenanceWindows, ARestoreFromTheMenuLeavesNoFileButWhatItRestores) {
    const std::string D = amb.dir.dir(), log_anno = D + ctx.anno_lavoro + "AB--.isx";
    auto backup_con = [&](bool comuni, const std::string& nome) {
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* b = qobject_cast<BACK1*>(m);
            ASSERT_NE(b, nullptr);
            b->Text1->setText(QString::fromStdString(nome));
            b->check2->setChecked(comuni);
            b->apri_cartella(QString::fromStdString(fuori.dir()));
            QTest::mouseClick(b->command1, Qt::LeftButton);
            QTest::mouseClick(b->Command2, Qt::LeftButton);
        });
        w->esegui_voce_menu("v16");
        // The backup's own entry starts the log: gone again, as on a PC that never made one.
        EXPECT_TRUE(fs::remove(log_anno));
        return fuori.dir() + nome + ".zip";
    };
    const std::string con_comuni = backup_con(true, "Con comuni");
    const std::string senza_comuni = backup_con(false, "Senza comuni");
    ASSERT_TRUE(test::membri(con_comuni).count(maintenance::nome_membro(D, "comuni.sqlite")));
    ASSERT_FALSE(test::membri(senza_comuni).count(maintenance::nome_membro(D, "comuni.sqlite")));
    // The first archive again, in two volumes.
    const std::string intero = test::byte_del_file(con_comuni);
    std::ofstream(fuori.dir() + "Volumi.z01", std::ios::binary) << intero.substr(0, intero.size() / 2);
    std::ofstream(fuori.dir() + "Volumi.zip", std::ios::binary) << intero.substr(intero.size() / 2);

    auto nomi = [&] {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(D))
            out.insert(fs::relative(e.path(), D).string());
        return out;
    };
    const std::pair<std::string, bool> casi[] = {
        {con_comuni, false}, {senza_comuni, false}, {fuori.dir() + "Volumi.zip", false}, {con_comuni, true}};
    for (const auto& [zip, con_log] : casi) {
        if (con_log) std::ofstream(log_anno, std::ios::binary) << "inizio\r\n";
        const auto prima = nomi();
        ripristina(zip);
        EXPECT_EQ(amb.messaggi.tutto(), maintenance::TESTO_RIPRISTINO_EFFETTUATO) << zip;
        EXPECT_EQ(nomi(), prima) << zip;
        EXPECT_EQ(fs::exists(log_anno), con_log) << zip;
    }
    EXPECT_NE(log().find("inizio\r\n---------------"), std::string::npos) << log();
    EXPECT_NE(log().find("Effettuato ripristino dati (con dataz) " + con_comuni), std::string::npos) << log();
}

// Archives whose members hold more than they declare, restored from the menu entry into the data folder the
// program made, whose year at work has no log yet: each is refused as damaged, naming the member, while no
// file may grow past 2 MB; the data folder stays as it was, byte for byte, with no log started and nothing
// left of the run's staging, and nothing is written beside the archive.
TEST_F(MaintenanceWindows, ArchivesWhoseMembersHoldMoreThanTheyDeclareAreRefusedFromTheMenuAndLeaveNoTrace) {
    const std::string D = amb.dir.dir();
    ASSERT_FALSE(fs::exists(D + ctx.anno_lavoro + "AB--.isx"));
    // The data folder's own databases as a backup names them, the year's declared as 100 bytes.
    const std::string anno_db = ctx.anno_lavoro + "AB.sqlite";
    std::vector<test::MembroProva> voci;
    for (const std::string& n : {std::string("comuni.sqlite"), std::string("AB.sqlite"), anno_db})
        voci.push_back({maintenance::nome_membro(D, n), test::byte_del_file(D + n)});
    ASSERT_GT(voci.back().byte.size(), 100u);
    // A backup of format 1 (the comment of the same length) and volumes of a split archive.
    std::string formato_1 = test::ARCHIVIO_64_MB;
    const auto commento = formato_1.rfind(maintenance::commento_formato(2));
    ASSERT_NE(commento, std::string::npos);
    formato_1.replace(commento, maintenance::commento_formato(1).size(), maintenance::commento_formato(1));
    struct Caso {
        const char* nome;
        std::vector<std::pair<std::string, std::string>> file;  // name and bytes in the archive's folder
        std::string membro;
    };
    const Caso casi[] = {
        {"64 MB", {{"64mb.zip", test::ARCHIVIO_64_MB}}, "2026ABBK.DAT"},
        {"1 GB", {{"1gb.zip", test::ARCHIVIO_1_GB}}, "2026ABBK.DAT"},
        {"database", {{"database.zip", {}}}, anno_db},
        {"format 1", {{"formato1.zip", formato_1}}, "2026ABBK.DAT"},
        {"split",
         {{"volumi.z01", test::ARCHIVIO_1_GB.substr(0, 500)},
          {"volumi.zip", test::ARCHIVIO_1_GB.substr(500)}},
         "2026ABBK.DAT"},
    };
    auto nomi_in = [](const fs::path& cartella) {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(cartella)) out.insert(e.path().filename().string());
        return out;
    };
    for (const Caso& c : casi) {
        test::TempDir cartella;
        for (const auto& [nome, byte] : c.file)
            std::ofstream(cartella.dir() + nome, std::ios::binary) << byte;
        const std::string zip = cartella.dir() + c.file.back().first;
        if (c.file.back().second.empty()) {
            test::scrivi_archivio(zip, voci);
            test::dichiara_dimensione(zip, voci.back().nome, 100);
        }
        const std::set<std::string> archivio = nomi_in(cartella.path());
        const auto prima = file_della_cartella(D);
        ripristina(zip, 2u << 20);
        EXPECT_EQ(amb.messaggi.tutto(), maintenance::testo_archivio_danneggiato(c.membro)) << c.nome;
        EXPECT_EQ(file_cambiati(prima, file_della_cartella(D)), std::set<std::string>{}) << c.nome;
        EXPECT_TRUE(fs::is_empty(D + "Temp")) << c.nome;
        EXPECT_EQ(nomi_in(cartella.path()), archivio) << c.nome;
    }
    EXPECT_TRUE(ctx.hnd_pc.aperto());
}

// A CD backup from the menu entry onto the file-backed drive of the settings; the window kept until the write ends.
class CdBackupWindow : public MaintenanceWindows {
protected:
    std::string bk() {
        std::ifstream f(amb.dir.dir() + ctx.anno_lavoro + "ABBK.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::string nome() { return "Backup archivi Azienda di prova " + ctx.anno_lavoro; }
    // Ticks the CD option, picks the file drive and presses OK; `prima` may change the window first.
    void backup_cd(const std::string& unita, const QString& etichetta,
                   std::function<void(BACK1*)> prima = {}) {
        QSettings().setValue(CHIAVE_UNITA_FILE, QString::fromStdString(unita));
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* b = qobject_cast<BACK1*>(m);
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->text90->isEnabled());
            b->Check1->setChecked(true);
            b->Check4->click();
            EXPECT_TRUE(b->text90->isEnabled());
            EXPECT_FALSE(b->Dir1->isEnabled());
            EXPECT_FALSE(b->Check1->isChecked());
            EXPECT_FALSE(b->Check1->isEnabled());
            int i = b->cboDevices->count() - 1;
            if (!unita.empty()) {
                b->cboDevices->setCurrentIndex(i);
                b->cboDevices->activated(i);
                EXPECT_GT(b->cboWriteSpeed->count(), 0);
            }
            b->text90->setText(etichetta);
            if (prima) prima(b);
            QTest::mouseClick(b->command1, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !b->in_scrittura(); }, 60000));
            EXPECT_TRUE(b->command1->isEnabled());
            EXPECT_TRUE(b->Label50->text().isEmpty());
            b->reject();
        });
        w->esegui_voce_menu("v16");
        QSettings().remove(CHIAVE_UNITA_FILE);
    }
};

TEST_F(CdBackupWindow, ArchiveIsWrittenToTheDiscUnderItsLabelThenLoggedAndDated) {
    std::string iso = fuori.dir() + "cd.iso";
    std::string prima = bk();
    backup_cd("stdio:" + iso, "BACKUP AB");
    EXPECT_NE(amb.messaggi.tutto().find(maintenance::TESTO_SCRITTURA_COMPLETATA), std::string::npos)
        << amb.messaggi.tutto();
    std::string staged = amb.dir.dir() + "Temp/" + nome() + ".zip";
    ASSERT_TRUE(fs::exists(staged));
    auto letto = test::leggi_disco(iso, nome() + ".zip");
    ASSERT_TRUE(letto.has_value());
    EXPECT_EQ(letto->etichetta, "BACKUP AB");
    ASSERT_TRUE(letto->file.has_value());
    std::ifstream f(staged, std::ios::binary);
    EXPECT_EQ(*letto->file, std::string(std::istreambuf_iterator<char>(f), {}));
    EXPECT_NE(log().find("Effettuato backup Azienda di prova"), std::string::npos);
    EXPECT_EQ(bk(), ctx.data_oggi + "\r\n");
    EXPECT_TRUE(ctx.hnd_pc.aperto() && ctx.hnd_dataz.aperto());
}

TEST_F(CdBackupWindow, FailedWriteIsReportedAndLeavesNoLogNorDate) {
    // A drive whose every write fails for want of space.
    std::string prima = bk();
    backup_cd("stdio:/dev/full", "X");
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    const auto& ultimo = amb.messaggi.chiamate.back();
    EXPECT_EQ(ultimo.titolo, maintenance::TITOLO_SCRITTURA_FALLITA);
    EXPECT_EQ(ultimo.stile, core::MSG_ATTENZIONE);
    EXPECT_EQ(log().find("Effettuato backup"), std::string::npos);
    EXPECT_EQ(bk(), prima);
}

TEST_F(CdBackupWindow, RefusedWithoutAWriterOrWithABadNameBeforeAnythingIsWritten) {
    backup_cd("", "X");
    EXPECT_EQ(amb.messaggi.tutto(), maintenance::TESTO_NESSUN_MASTERIZZATORE);
    amb.messaggi.azzera();
    // The name is checked first.
    backup_cd("", "X", [](BACK1* b) { b->Text1->setText("a.b"); });
    EXPECT_EQ(amb.messaggi.tutto(), maintenance::TESTO_CARATTERI_VIETATI);
    amb.messaggi.azzera();
    backup_cd("stdio:", "X");  // libburn's null drive: no medium
    EXPECT_EQ(amb.messaggi.tutto(), maintenance::TESTO_INSERIRE_CD);
    EXPECT_FALSE(fs::exists(amb.dir.dir() + "Temp/" + nome() + ".zip"));
    EXPECT_EQ(log().find("Effettuato backup"), std::string::npos);
}

TEST_F(MaintenanceWindows, RebuildsRunFromTheirMenuEntries) {
    bool chiusa = false;
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* r = qobject_cast<RICO*>(m);
        ASSERT_NE(r, nullptr);
        QTest::mouseClick(r->command1, Qt::LeftButton);
        chiusa = !r->isVisible();
    });
    w->esegui_voce_menu("d6");
    EXPECT_TRUE(chiusa);
    // On the data directory of the first start, before the agenda was ever opened: every file reads as sound.
    QStringList righe;
    chiusa = false;
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* v = qobject_cast<VALL2*>(m);
        ASSERT_NE(v, nullptr);
        QTest::mouseClick(v->command1, Qt::LeftButton);
        for (int i = 0; i < v->List1->count(); ++i) righe << v->List1->item(i)->text();
        chiusa = !v->isVisible();
        if (!chiusa) v->reject();
    });
    w->esegui_voce_menu("v18");
    ASSERT_EQ(righe.size(), 22);
    for (const QString& r : righe) EXPECT_TRUE(r.startsWith("OK archivio ")) << r.toStdString();
    EXPECT_TRUE(chiusa);
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(amb.messaggi.chiamate.back().prompt, maintenance::TESTO_INDICI_EFFETTUATA) << amb.messaggi.tutto();
    EXPECT_NE(log().find("Effettuata ricostruzione indici \r\n"), std::string::npos);
    EXPECT_TRUE(ctx.hnd_pc.aperto() && ctx.hnd_dataz.aperto());
}

// The index rebuild needs the company to itself: with another PC in it, the message says what to do there.
TEST_F(MaintenanceWindows, IndexRebuildWhileAnotherPcHasTheCompanyOpenSaysToCloseItThere) {
    test::AltraIstanza altra(amb.dir.dir(), "AB");
    ASSERT_TRUE(altra.presa());
    int righe = -1;
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* v = qobject_cast<VALL2*>(m);
        ASSERT_NE(v, nullptr);
        QTest::mouseClick(v->command1, Qt::LeftButton);
        righe = v->List1->count();
        if (v->isVisible()) v->reject();
    });
    w->esegui_voce_menu("v18");
    EXPECT_EQ(righe, 0);
    EXPECT_EQ(amb.messaggi.tutto(), maintenance::MESSAGGIO_ARCHIVI_IN_USO);
    EXPECT_EQ(log().find("ricostruzione indici"), std::string::npos);
}

TEST_F(MaintenanceWindows, FolderChooserReturnsTheFolderOrNothing) {
    ctx.rec_param_lettura.cartella_immagini = fuori.path().string();
    {
        SCANN2 s(ctx);
        EXPECT_EQ(s.cartella_corrente().toStdString(), fuori.path().string());
        QTest::mouseClick(s.command1, Qt::LeftButton);
        EXPECT_EQ(ctx.percorso_immagine, fuori.path().string());
    }
    {
        SCANN2 s(ctx);
        QTest::mouseClick(s.Command2, Qt::LeftButton);
        EXPECT_EQ(ctx.percorso_immagine, "");
    }
    {
        // The root keeps its separator; a drive that cannot be read leaves the list on the folder's drive.
        SCANN2 s(ctx);
        ASSERT_EQ(s.Drive1->itemText(0), "/");
        s.scegli_unita(0);
        EXPECT_EQ(s.cartella_corrente(), "/");
        s.apri_cartella(fuori.path().c_str());
        s.Drive1->addItem((fuori.path() / "manca").c_str());
        s.scegli_unita(s.Drive1->count() - 1);
        EXPECT_EQ(s.Drive1->currentIndex(), 0);
        EXPECT_EQ(s.cartella_corrente().toStdString(), fuori.path().string());
    }
}

TEST_F(MaintenanceWindows, ImageWindowsAndParametersTakeTheirFolderFromTheChooser) {
    // Each caller: its window, its "Sfoglia" or "..." button and the path field the answer goes to.
    struct Chiamante {
        std::unique_ptr<QWidget> finestra;
        QAbstractButton* pulsante;
        QLineEdit* campo;
    };
    auto chiamante = [](auto* f) { return Chiamante{std::unique_ptr<QWidget>(f), f->command11, f->Text1}; };
    auto* parges = new companies::forms::Parges(ctx);
    std::vector<Chiamante> chiamanti;
    chiamanti.push_back({std::unique_ptr<QWidget>(parges), parges->command11, parges->Text700});
    chiamanti.push_back(chiamante(new office::forms::SCANN(ctx)));
    chiamanti.push_back(chiamante(new office::forms::SCANN1(ctx)));
    fs::create_directories(fuori.path() / "immagini");
    std::string scelta = (fuori.path() / "immagini").string();
    for (auto& c : chiamanti) {
        SCOPED_TRACE(c.finestra->objectName().toStdString());
        for (bool ok : {true, false}) {
            c.campo->setText("prima");
            test::quando_modale(w.get(), [&](QWidget* m) {
                auto* s = qobject_cast<SCANN2*>(m);
                ASSERT_NE(s, nullptr);
                s->apri_cartella(QString::fromStdString(scelta));
                QTest::mouseClick(ok ? s->command1 : s->Command2, Qt::LeftButton);
            });
            c.pulsante->click();
            EXPECT_EQ(c.campo->text().toStdString(), ok ? scelta : "");
        }
    }
}

}  // namespace
