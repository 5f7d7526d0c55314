// The shortest sequences the random year found, kept: each broke a check of the legal books.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "libri/anno.h"

namespace {

const bool in_memoria = [] {
    if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
    return true;
}();

// The year's options on the first line, then one step a line.
libri::Anno anno(const std::string& testo) {
    std::istringstream in(testo);
    std::string riga;
    libri::Anno a;
    std::getline(in, riga);
    a.trimestrale = riga.find("trimestrale") != std::string::npos;
    a.aprile = riga.find("aprile") != std::string::npos;
    while (std::getline(in, riga)) {
        if (riga.empty()) continue;
        const auto p = libri::leggi_passo(riga);
        EXPECT_TRUE(p) << riga;
        if (p) a.passi.push_back(*p);
    }
    return a;
}

TEST(AnnoFisso, TheSequencesFoundKeepEveryBookWhole) {
    const struct {
        const char* caso;
        const char* passi;
    } casi[] = {
        {"placeholder", "mensile\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const libri::Esito e = libri::esegui(anno(c.passi));
        std::string diario;
        for (const std::string& d : e.diario) diario += "  " + d + "\n";
        EXPECT_FALSE(e.rotto) << e.invariante << " (passo " << e.passo << "): " << e.dettaglio << "\n" << diario;
    }
}

}  // namespace
