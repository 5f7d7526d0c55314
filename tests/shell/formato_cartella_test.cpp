// The data directory carries the format of its files: a start-up marks it with its own, and refuses, touching
// nothing, a directory a newer release has marked.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "azienda_prova.h"
#include "core/primo_avvio.h"
#include "shell/avvio.h"
#include "support/sql.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> file_della_cartella(const std::string& D) {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(D))
        if (e.is_regular_file()) m[e.path().string()] = test::byte_del_file(e.path().string());
    return m;
}

TEST(DataFolderFormat, AStartMarksTheFolderAndRefusesOneANewerReleaseMarked) {
    test::Ambiente amb;
    const std::string comuni = amb.dir.dir() + "comuni.sqlite";
    auto formato = [&] {
        int f = -1;
        EXPECT_EQ(core::leggi_formato_cartella(amb.store, f), core::STATO_OK);
        return f;
    };
    // A new folder, then one a release without the mark wrote.
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    EXPECT_EQ(formato(), core::FORMATO_ARCHIVI);
    test::esegui_sql(comuni, "PRAGMA user_version = 0");
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    EXPECT_EQ(formato(), core::FORMATO_ARCHIVI);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    test::esegui_sql(comuni, "PRAGMA user_version = " + std::to_string(core::FORMATO_ARCHIVI + 1));
    const auto prima = file_della_cartella(amb.dir.dir());
    EXPECT_FALSE(shell::prepara_dati_avvio(amb.ctx));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              core::testo_cartella_piu_recente(amb.dir.dir(), core::FORMATO_ARCHIVI + 1));
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("formato archivi " + std::to_string(core::FORMATO_ARCHIVI + 1) +
                                                   "; questa versione usa il formato " +
                                                   std::to_string(core::FORMATO_ARCHIVI)),
              std::string::npos);
    EXPECT_EQ(file_della_cartella(amb.dir.dir()), prima);
    EXPECT_EQ(formato(), core::FORMATO_ARCHIVI + 1);
}

}  // namespace
