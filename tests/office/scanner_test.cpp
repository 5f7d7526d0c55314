// Scanning through SANE's "test" backend, configured in a folder of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "office/scanner.h"
#include "support/temp_dir.h"

namespace office {
namespace {

TEST(SaneScanner, TestBackendListsItsDeviceAndScansAPage) {
    test::TempDir conf;
    std::ofstream(conf.dir() + "dll.conf") << "test\n";
    std::ofstream(conf.dir() + "test.conf") << "number_of_devices 1\n";
    setenv("SANE_CONFIG_DIR", conf.dir().c_str(), 1);
    auto s = scanner_sane();
    const auto elenco = s->sorgenti();
    bool trovato = false;
    for (const auto& d : elenco)
        if (d.nome == "test:0") {
            trovato = true;
            EXPECT_NE(d.etichetta.find("(test:0)"), std::string::npos) << d.etichetta;
        }
    if (!trovato) GTEST_SKIP() << "no SANE test backend on this machine";
    PaginaAcquisita p;
    ASSERT_EQ(s->acquisisci("test:0", p), 0);
    EXPECT_GT(p.larghezza, 0);
    EXPECT_GT(p.altezza, 0);
    EXPECT_EQ(p.pixel.size(), static_cast<std::size_t>(p.larghezza) * p.altezza * p.canali);
    EXPECT_NE(s->acquisisci("nessuno:9", p), 0);
}

}  // namespace
}  // namespace office
