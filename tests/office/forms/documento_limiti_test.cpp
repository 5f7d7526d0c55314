// Small files that would cost the word processor gigabytes or minutes, each opened with "Apri" in a process of its
// own, its data memory limited to 256 MB: the process ends on its own, the file read or refused with its reason.
// The child is this same test program, run with BRIXO_APRI_LIMITATO naming the file.
#include <QTextDocument>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "office/documento.h"
#include "office/forms/aqwrite.h"
#include "support/forms/programma.h"
#include "support/processi.h"

namespace {

namespace fs = std::filesystem;
using namespace office;
using office::forms::AQWRITE;

constexpr const char* VARIABILE = "BRIXO_APRI_LIMITATO";

// The child: "Apri" on the file through the window, then the text laid out as for its page count; it prints
// "letto" or "rifiutato: " and the message.
class AperturaLimitata : public test::ProgrammaAvviato {};

TEST_F(AperturaLimitata, Figlio) {
    const char* file = std::getenv(VARIABILE);
    if (!file) GTEST_SKIP() << "run by the tests below in a process of its own";
    auto* f = apri<AQWRITE>("v4");
    ASSERT_NE(f, nullptr);
    amb.messaggi.azzera();
    f->dialogo_apri = [file] { return QString::fromUtf8(file); };
    QTest::mouseClick(f->CSCmdBtn[2], Qt::LeftButton);
    const std::string messaggi = amb.messaggi.tutto();
    if (messaggi.empty()) office::forms::conta_pagine(*f->VisualWriter1->document(), f->pagina());
    std::printf("%s\n", messaggi.empty() ? "letto" : ("rifiutato: " + messaggi).c_str());
    std::fflush(stdout);
}

class DocumentoLimitato : public test::ProgrammaAvviato {
protected:
    // "Apri" on `dati` saved as `nome`, in a process of its own; what it printed. Its time goes to the log.
    std::string apri_limitato(const std::string& nome, const std::string& dati, std::size_t memoria = 256u << 20) {
        const std::string p = amb.dir.dir() + nome;
        std::ofstream(p, std::ios::binary) << dati;
        setenv(VARIABILE, p.c_str(), 1);
        const auto inizio = std::chrono::steady_clock::now();
        const auto esito = test::esegui_limitato(
            {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=AperturaLimitata.Figlio"}, memoria, 60);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio);
        unsetenv(VARIABILE);
        std::fprintf(stderr, "%s (%zu bytes): %lld ms\n", nome.c_str(), dati.size(), static_cast<long long>(ms.count()));
        EXPECT_FALSE(esito.fuori_tempo) << nome;
        EXPECT_EQ(esito.codice, 0) << nome << "\n" << esito.uscita;
        for (const char* esiti : {"\nletto\n", "\nrifiutato: "})
            if (const auto k = esito.uscita.find(esiti); k != std::string::npos) {
                const auto fine = esito.uscita.find("\n[", k + 1);
                return esito.uscita.substr(k + 1, fine == std::string::npos ? std::string::npos : fine - k - 1);
            }
        ADD_FAILURE() << nome << ": no outcome in\n" << esito.uscita;
        return {};
    }
    std::string rifiutato(const std::string& nome, const std::string& perche) {
        return "rifiutato: Impossibile caricare il file: " + amb.dir.dir() + nome + "\n" + perche +
               ": questa finestra non lo apre.";
    }
};

// An RTF's font of a long name over many runs, each of which used to copy the name and compare it for every
// character: as many runs as a document keeps are read, more refused.
TEST_F(DocumentoLimitato, LongFontNameOverManyRuns) {
    const std::string tabella = "{\\rtf1{\\fonttbl{\\f1 " + std::string(500000, 'N') + ";}}\\f1 ";
    auto corse = [](std::size_t n) {
        std::string r;
        for (std::size_t k = 0; k < n / 2; ++k) r += "\\b a \\b0 b ";
        return r;
    };
    EXPECT_EQ(apri_limitato("font.rtf", tabella + corse(TAG_MASSIMI / 2 - 10) + "}"), "letto");
    EXPECT_EQ(apri_limitato("corse.rtf", tabella + corse(400000) + "}"),
              rifiutato("corse.rtf", "Il documento ha più di 400.000 elementi (paragrafi, celle, cambi di carattere)"));
}

// One word over many runs, which the layout would go through again for each line it fills: refused in RTF and
// in HTML.
TEST_F(DocumentoLimitato, OneWordOverManyRuns) {
    std::string rtf = "{\\rtf1 ", html = "<p>";
    for (int k = 0; k < 100000; ++k) {
        rtf += "\\b a\\b0 b";
        html += "<b>a</b>b";
    }
    const std::string perche = "Il documento ha una parola in più di 1.000 cambi di carattere";
    EXPECT_EQ(apri_limitato("parola.rtf", rtf + "}"), rifiutato("parola.rtf", perche));
    EXPECT_EQ(apri_limitato("parola.htm", html), rifiutato("parola.htm", perche));
}

// Tables nested 25 deep, or of more cells than RTF reads, in HTML and in our own format: refused at once.
TEST_F(DocumentoLimitato, TablesNestedDeepOrLarge) {
    std::string html;
    for (int l = 0; l < 25; ++l) html += "<table><tr><td>";
    html += "x";
    for (int l = 0; l < 25; ++l) html += "</td></tr></table>";
    const std::string perche = "Il documento ha tabelle annidate su più di 8 livelli o più di 100.000 celle";
    EXPECT_EQ(apri_limitato("annidate.htm", html), rifiutato("annidate.htm", perche));
    EXPECT_EQ(apri_limitato("annidate.aqw", intestazione_aqw(pagina_vecchio_tipo()) + html),
              rifiutato("annidate.aqw", perche));
    std::string grande = "<table>";
    for (std::size_t r = 0; r <= rtf::CELLE_MASSIME / 2; ++r) grande += "<tr><td>" + std::to_string(r) + "<td>x";
    EXPECT_EQ(apri_limitato("grande.htm", grande), rifiutato("grande.htm", perche));
    EXPECT_EQ(apri_limitato("grande.aqw", intestazione_aqw(pagina_vecchio_tipo()) + grande),
              rifiutato("grande.aqw", perche));
}

// Elements nested deeper than the text control reads in time (unclosed <div>s, each level costing it a pass over
// all of them for every element inside): refused in HTML and in our own format, saying so; as deep as a document
// may nest, with many paragraphs inside, read.
TEST_F(DocumentoLimitato, ElementsNestedDeep) {
    auto annidati = [](int livelli) {
        std::string h;
        for (int k = 0; k < livelli; ++k) h += "<div>";
        for (int k = 0; k < 10000; ++k) h += "<p>riga " + std::to_string(k) + "</p>";
        return h;
    };
    const std::string perche = "Il documento ha elementi annidati su più di 512 livelli";
    EXPECT_EQ(apri_limitato("livelli.htm", annidati(10000)), rifiutato("livelli.htm", perche));
    EXPECT_EQ(apri_limitato("livelli.aqw", intestazione_aqw(pagina_vecchio_tipo()) + annidati(10000)),
              rifiutato("livelli.aqw", perche));
    // Within the bound with the body and the paragraph around the text.
    EXPECT_EQ(apri_limitato("profondo.htm", annidati(LIVELLI_MASSIMI - 4)), "letto");
}

// Many distinct font names: a text using 50,000 refused in RTF and in HTML, saying what to do; a font table of as
// many entries as RTF lists, and a text using as many fonts as a document keeps over as many runs as it keeps, read.
TEST_F(DocumentoLimitato, ManyDistinctFontNames) {
    auto rtf = [](std::size_t font, std::size_t corse) {
        std::string r = "{\\rtf1{\\fonttbl";
        for (std::size_t k = 0; k < font; ++k) r += "{\\f" + std::to_string(k) + " Carattere " + std::to_string(k) + ";}";
        r += "}";
        for (std::size_t k = 0; k < corse; ++k) r += "\\f" + std::to_string(k % font) + " x ";
        return r + "}";
    };
    const std::string perche = "Il documento usa più di 256 tipi di carattere";
    const std::string consiglio = " Nell'altro programma dare uno stesso carattere a più parti del testo (o a tutto: "
                                  "selezionarlo e scegliere un carattere) e salvarlo di nuovo.";
    EXPECT_EQ(apri_limitato("diversi.rtf", rtf(rtf::FONT_IN_TABELLA_MASSIMI, 50000)),
              rifiutato("diversi.rtf", perche) + consiglio);
    // A table of as many entries, the text using a few of them, opens.
    EXPECT_EQ(apri_limitato("elencati.rtf", rtf(rtf::FONT_IN_TABELLA_MASSIMI, NOMI_FONT_MASSIMI)), "letto");
    EXPECT_EQ(apri_limitato("tanti.rtf", rtf(NOMI_FONT_MASSIMI, TAG_MASSIMI / 2 - 10)), "letto");
    std::string html;
    for (int k = 0; k < 50000; ++k) html += "<span style=\"font-family:'C" + std::to_string(k) + "'\">x</span>";
    EXPECT_EQ(apri_limitato("diversi.htm", html), rifiutato("diversi.htm", perche) + consiglio);
}

// A file beside an HTML that is no picture, named a hundred ways: looked at once, never read whole.
TEST_F(DocumentoLimitato, FileBesideNamedManyWays) {
    std::ofstream(amb.dir.dir() + "dati.bin", std::ios::binary) << std::string(19 << 20, 'z');
    std::string html = "<p>testo</p>";
    std::string via;
    for (int k = 0; k < 100; ++k, via += "./") html += "<img src=\"" + via + "dati.bin\">";
    EXPECT_EQ(apri_limitato("accanto.htm", html), "letto");
}

// A text within every bound that the memory does not hold (a limit of 160 MB for 20 MB of text): refused as too
// large, the program going on.
TEST_F(DocumentoLimitato, MemoryRunningOutWhileOpening) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer the child's memory is not limited";
#endif
    std::string testo;
    for (int k = 0; k < 99000; ++k) testo += std::string(199, 'x') + "\n";
    EXPECT_EQ(apri_limitato("memoria.txt", testo, 160u << 20),
              "rifiutato: Impossibile aprire il file: " + amb.dir.dir() +
                  "memoria.txt\nIl file è troppo grande per la memoria disponibile: salvarlo più piccolo "
                  "nell'altro programma, o in più file.");
}

}  // namespace
