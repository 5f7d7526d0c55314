/*
 * Checks how the content of a marker file decides whether an information window is modal,
 * non-modal or not shown, and which help file path goes with a system name. The marker test starts
 * before its file exists, then rewrites that one file for each case.
 */
#include "shell/informazioni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "azienda_prova.h"

namespace {

TEST(Information, MarkerDecidesHowTheWindowShows) {
    test::TempDir dir;
    const std::string m = dir.dir() + "sugg5.dat";
    using M = shell::MostraInformazione;
    EXPECT_EQ(shell::come_mostrare(m), M::Modale);
    struct Caso {
        const char* contenuto;
        M atteso;
    };
    // Only a lower-case n in the first field of the first line hides the window, quoted or not,
    // with or without a line end. An upper-case N, an empty file or an n on the second line gives
    // the non-modal window.
    for (auto c : {Caso{"n\r\n", M::Nessuna}, Caso{"n", M::Nessuna}, Caso{"\"n\",x\r\n", M::Nessuna},
                   Caso{"N\r\n", M::NonModale}, Caso{"s\r\n", M::NonModale}, Caso{"", M::NonModale},
                   Caso{"\r\nn\r\n", M::NonModale}}) {
        std::ofstream(m, std::ios::binary | std::ios::trunc) << c.contenuto;
        EXPECT_EQ(shell::come_mostrare(m), c.atteso) << c.contenuto;
    }

    shell::scrivi_marcatore(m);
    EXPECT_EQ(test::byte_del_file(m), "n\r\n");
    EXPECT_EQ(shell::come_mostrare(m), M::Nessuna);
    // A folder that is not there: nothing written, nothing thrown.
    shell::scrivi_marcatore(dir.dir() + "manca/sugg6.dat");
    EXPECT_FALSE(std::filesystem::exists(dir.dir() + "manca"));
}

TEST(Information, HelpFileFollowsTheSystemName) {
    EXPECT_EQ(shell::file_guida("Vista", "/opt/brixo"), "/opt/brixo/brixo.chm");
    EXPECT_EQ(shell::file_guida("Linux", "/opt/brixo/"), "/opt/brixo/Brixo.HLP");
    EXPECT_EQ(shell::file_guida("", "/opt/brixo"), "/opt/brixo/Brixo.HLP");
}

}  // namespace
