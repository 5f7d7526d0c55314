#include "maintenance/cd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "disco_iso.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using maintenance::ScritturaCD;

TEST(CdTexts, FailureKindsAndDeviceCodes) {
    struct Caso {
        int tipo, codice;
        std::string testo;
    } casi[] = {
        {0, 0, "The read buffer could not be initialized...check your memory/disc resources."},
        {1, 0, "The write buffer could not be initialized...check your memory/disc resources."},
        {2, 0, "A file error was encountered while writing the disc."},
        {3, 1000, "No additional error data was reported (1000)."},
        {3, 1002, "The drive is not ready (1002)."},
        {3, 1019, "A transfer error occurred to the drive (1019)."},
        {3, 1053, "A seek command was interrupted by another command (1053)."},
        {3, 1051, "An unknown device error has occurred (1051).\r\nExtended Error Data - lost contact"},
        {3, 999, " (999)."},
        {3, 1054, " (1054)."},
        {4, 0, "Tracks have been added the disc image...Please add tracks and try again."},
        {5, 0, "Tracks have been added the disc image with an invalid format...Please try again."},
        {7, 0, "Unknown writing error."},
        {-1, 0, "Unknown writing error."},
    };
    for (const auto& c : casi)
        EXPECT_EQ(maintenance::descrivi_errore_masterizzatore(c.tipo, c.codice, "lost contact"), c.testo)
            << c.tipo << "/" << c.codice;
}

TEST(CdSpeeds, StepDownFromTheHighest) {
    using V = std::vector<int>;
    EXPECT_EQ(maintenance::velocita_scrittura(48), (V{48, 44, 40, 36, 32, 28, 24, 20, 16, 12, 8, 4, 2, 1}));
    EXPECT_EQ(maintenance::velocita_scrittura(10), (V{10, 6, 2, 1}));
    EXPECT_EQ(maintenance::velocita_scrittura(7), (V{7, 3, 2, 1}));
    EXPECT_EQ(maintenance::velocita_scrittura(3), (V{3, 2, 1}));
    EXPECT_EQ(maintenance::velocita_scrittura(5), (V{5, 1}));
    EXPECT_EQ(maintenance::velocita_scrittura(0), V{});
    EXPECT_EQ(maintenance::velocita_scrittura(-2), V{});
}

// Polls a write to its end.
ScritturaCD::Avanzamento fino_alla_fine(ScritturaCD& s) {
    ScritturaCD::Avanzamento a;
    for (int i = 0; i < 60000; ++i) {
        a = s.controlla();
        if (a.stato != ScritturaCD::Stato::InCorso) break;
        usleep(1000);
    }
    return a;
}

class CdWrite : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string disco = dir.dir() + "cd.iso";
    std::string unita = "stdio:" + disco;
    std::string archivio = dir.dir() + "Backup archivi Azienda di prova 2024.zip";
    std::string byte;

    void SetUp() override {
        for (int i = 0; i < 50000; ++i) byte += static_cast<char>(i * 7 % 251);
        std::ofstream(archivio, std::ios::binary) << byte;
    }
};

TEST_F(CdWrite, FileDriveIsListedAfterTheSystemWriters) {
    auto senza = maintenance::elenco_masterizzatori("");
    auto con = maintenance::elenco_masterizzatori(unita);
    ASSERT_EQ(con.size(), senza.size() + 1);
    EXPECT_EQ(con.back().indirizzo, unita);
    EXPECT_NE(con.back().etichetta().find(": "), std::string::npos);
    // A drive the library cannot take is left out.
    EXPECT_EQ(maintenance::elenco_masterizzatori("stdio:" + dir.dir() + "manca/cd.iso").size(), senza.size());
}

TEST_F(CdWrite, ArchiveLandsAtTheRootUnderTheLabel) {
    for (std::string etichetta : {"BACKUP 2024", ""}) {
        SCOPED_TRACE(etichetta);
        fs::remove(disco);
        ScritturaCD s;
        ASSERT_TRUE(s.scegli(unita));
        EXPECT_TRUE(s.disco_registrabile());
        ASSERT_TRUE(s.avvia(archivio, "Backup archivi Azienda di prova 2024.zip", etichetta,
                            maintenance::velocita_scrittura(s.velocita_massima()).empty() ? 0 : 1))
            << s.errore_esteso();
        auto a = fino_alla_fine(s);
        ASSERT_EQ(a.stato, ScritturaCD::Stato::Completata) << s.errore_esteso();
        s.concludi();
        EXPECT_FALSE(s.scelto());
        auto letto = test::leggi_disco(disco, "Backup archivi Azienda di prova 2024.zip");
        ASSERT_TRUE(letto.has_value());
        EXPECT_EQ(letto->etichetta, etichetta);
        ASSERT_TRUE(letto->file.has_value());
        EXPECT_EQ(*letto->file, byte);
    }
}

TEST_F(CdWrite, DriveWithoutMediumHasNoRecordableDisc) {
    // "stdio:" with no path is libburn's null drive: no medium loaded.
    ScritturaCD s;
    ASSERT_TRUE(s.scegli("stdio:"));
    EXPECT_FALSE(s.disco_registrabile());
}

TEST_F(CdWrite, NothingStartsWithoutAWriterOrAFile) {
    ScritturaCD s;
    EXPECT_FALSE(s.disco_registrabile());
    EXPECT_FALSE(s.avvia(archivio, "a.zip", "X", 0));
    ASSERT_TRUE(s.scegli(unita));
    EXPECT_FALSE(s.avvia(dir.dir() + "manca.zip", "a.zip", "X", 0));
    EXPECT_EQ(s.controlla().stato, ScritturaCD::Stato::Inattiva);
    EXPECT_FALSE(fs::exists(disco) && fs::file_size(disco) > 0);
}

}  // namespace
