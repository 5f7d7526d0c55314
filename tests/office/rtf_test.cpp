// RTF tables and pictures in the model: what we write reads back the same, the forms other writers use read the
// same way, and the bounds hold whatever the file says. Text in the file's code pages, and what is not read named.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "office/codici_pagina.h"
#include "office/documento.h"
#include "office/rtf.h"

namespace {

using namespace office;

rtf::Paragrafo& testo(rtf::Documento& d, const std::string& t) {
    rtf::Paragrafo& p = d.aggiungi({});
    p.segmenti = {{t, {}, {}}};
    return p;
}

TEST(RtfTabelle, TablesNestedAndPicturesReadBackTheSame) {
    rtf::Documento d;
    testo(d, "prima");
    rtf::Immagine png{rtf::FormatoImmagine::Png, std::string("\x89PNG\r\n\x1a\n\0\xff", 10), 1134, 850};
    rtf::Immagine jpeg{rtf::FormatoImmagine::Jpeg, "\xff\xd8\xff\xe0", 0, 0};
    // Row 1: "a" | "b", a nested 1x2 table, "c" | "d"; row 2: a picture in one cell across the row.
    testo(d, "a");
    testo(d, "b");
    testo(d, "x");
    testo(d, "y");
    testo(d, "c");
    testo(d, "d");
    rtf::Paragrafo& figura = d.aggiungi({});
    figura.segmenti = {{"foto ", {}, {}}, {"", {}, png}, {"", {}, jpeg}};
    testo(d, "dopo");
    rtf::Tabella esterna;
    esterna.bordo = 15;
    esterna.margine_celle = 30;
    esterna.righe = {{{1, 2, 3000}, {2, 6, 6000}, {6, 7, 9000}}, {{7, 8, 9000}}};
    rtf::Tabella annidata;
    annidata.livello = 2;
    annidata.larghezze_libere = true;
    annidata.righe = {{{3, 4, 1000}, {4, 5, 2000}}};
    d.tabelle = {esterna, annidata};
    const std::string s = rtf::scrivi(d);
    auto l = rtf::leggi(s);
    ASSERT_TRUE(l.documento) << l.errore;
    EXPECT_EQ(l.documento->paragrafi, d.paragrafi);
    EXPECT_EQ(l.documento->tabelle, d.tabelle);
}

// Writer gives a row's definition before its cells, Word repeats it before "\row" and puts a nested table's in
// "\*\nesttableprops"; pictures come as hex or "\bin", with a copy for old readers that is not read twice.
TEST(RtfTabelle, ReadsTheFormsOtherWritersUse) {
    auto l = rtf::leggi(
        "{\\rtf1 intro\\par"
        "\\trowd\\cellx1000\\cellx2000"
        "\\pard\\intbl a\\cell\\pard\\intbl\\itap2 x\\nestcell y\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx400\\cellx800\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap1 b\\cell"
        "\\trowd\\trpaddl55\\trpaddfl3\\clbrdrt\\brdrs\\brdrw10\\cellx1000\\clbrdrt\\brdrnone\\cellx2000\\row"
        "\\pard{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 00}}}\\picscalex200\\picwgoal60\\pichgoal45"
        "\\pngblip 89504e47\n0d0a}}{\\nonshppict{\\pict\\wmetafile8 0102}}"
        "{\\pict\\jpegblip\\bin3 \xff\xd8}}\\par}");
    ASSERT_TRUE(l.documento) << l.errore;
    const auto& d = *l.documento;
    ASSERT_EQ(d.paragrafi.size(), 6u);
    EXPECT_EQ(d.paragrafi[1].segmenti[0].testo, "a");
    EXPECT_EQ(d.paragrafi[4].segmenti[0].testo, "b");
    ASSERT_EQ(d.tabelle.size(), 2u);
    const rtf::Tabella& t = d.tabelle[0];
    EXPECT_EQ(t.livello, 1);
    EXPECT_EQ(t.bordo, 10);
    EXPECT_EQ(t.margine_celle, 55);
    ASSERT_EQ(t.righe.size(), 1u);
    EXPECT_EQ(t.righe[0], (std::vector<rtf::Cella>{{1, 2, 1000}, {2, 5, 2000}}));
    EXPECT_EQ(d.tabelle[1].livello, 2);
    EXPECT_EQ(d.tabelle[1].righe, (std::vector<std::vector<rtf::Cella>>{{{2, 3, 400}, {3, 4, 800}}}));
    const auto& figure = d.paragrafi[5].segmenti;
    ASSERT_EQ(figure.size(), 2u);
    ASSERT_TRUE(figure[0].immagine && figure[1].immagine);
    EXPECT_EQ(figure[0].immagine->dati, "\x89PNG\r\n");
    EXPECT_EQ(figure[0].immagine->larghezza, 120);  // 60 twips at 200 %
    EXPECT_EQ(figure[0].immagine->altezza, 45);
    EXPECT_EQ(figure[1].immagine->formato, rtf::FormatoImmagine::Jpeg);
    EXPECT_EQ(figure[1].immagine->dati, "\xff\xd8}");
    // The metafile copy for old readers is no picture lost.
    EXPECT_TRUE(l.non_letti.empty());
}

// A row's end with no cell before it, at either level, ends no table and loses no text.
TEST(RtfTabelle, ARowEndWithoutCellsIsPassedOver) {
    for (const char* fine : {"\\row", "\\nestrow"}) {
        SCOPED_TRACE(fine);
        auto l = rtf::leggi(std::string("{\\rtf1 prima\\par\\trowd\\cellx2000\\pard") + fine + "\\pard dopo\\par}");
        ASSERT_TRUE(l.documento) << l.errore;
        EXPECT_TRUE(l.documento->tabelle.empty());
        ASSERT_EQ(l.documento->paragrafi.size(), 2u);
        EXPECT_EQ(l.documento->paragrafi[0].segmenti[0].testo, "prima");
        EXPECT_EQ(l.documento->paragrafi[1].segmenti[0].testo, "dopo");
    }
}

TEST(RtfTabelle, BoundsRefuseWithTheirReason) {
    std::string annidate = "{\\rtf1 ";
    for (int l = 1; l <= rtf::TABELLE_ANNIDATE_MASSIME; ++l)
        annidate += "\\pard\\intbl\\itap" + std::to_string(l) + " x\\par";
    auto al_limite = rtf::leggi(annidate + "}");
    ASSERT_TRUE(al_limite.documento) << al_limite.errore;
    EXPECT_EQ(al_limite.documento->tabelle.size(), std::size_t(rtf::TABELLE_ANNIDATE_MASSIME));
    EXPECT_EQ(al_limite.documento->tabelle.back().livello, rtf::TABELLE_ANNIDATE_MASSIME);

    // A grid of one wide row over many short ones.
    std::string larga = "{\\rtf1 ";
    for (int c = 0; c < 1000; ++c) larga += "\\intbl\\cell";
    larga += "\\row";
    for (std::size_t r = 0; r < rtf::CELLE_MASSIME / 1000; ++r) larga += "\\intbl\\cell\\row";
    // Tables each cost the two paragraphs a text control puts around them.
    std::string tante = "{\\rtf1 ";
    for (std::size_t t = 0; t < PARAGRAFI_MASSIMI / 3; ++t) tante += "\\intbl\\cell\\row\\pard\\par";
    struct Caso {
        std::string rtf;
        bool tabelle, paragrafi;
    } casi[] = {{annidate + "\\pard\\intbl\\itap" + std::to_string(rtf::TABELLE_ANNIDATE_MASSIME + 1) + " oltre\\par}", true, false},
                {larga + "}", true, false},
                {tante + "}", false, true}};
    for (const auto& c : casi) {
        auto l = rtf::leggi(c.rtf);
        EXPECT_FALSE(l.documento);
        EXPECT_EQ(l.tabelle_oltre, c.tabelle) << l.errore;
        EXPECT_EQ(l.troppi_paragrafi, c.paragrafi) << l.errore;
    }
}

// The paragraph's text, its runs joined.
std::string testo_di(const rtf::Paragrafo& p) {
    std::string t;
    for (const auto& s : p.segmenti) t += s.testo;
    return t;
}

// Bytes read in the document's code page, or in that of the font they are in; a "\uN" with its stand-in bytes
// read once; a code page the platform does not convert read as Windows-1252 and named, when a byte needed it.
TEST(RtfCodifiche, BytesReadInTheCodePageOfTheDocumentOrOfTheirFont) {
    const std::string tabella_font = "{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb;}"
                                     "{\\f2\\fcharset128 MS Mincho;}}";
    struct Caso {
        std::string corpo, testo, non_letto;
    } casi[] = {
        {"\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2", "Привет", ""},
        {"\\ansi caf\\'e9 \\'80", "café €", ""},
        {"\\ansi\\ansicpg1252\\deff0" + tabella_font + "\\f0 caf\\'e9 \\f1\\'cf\\'f0\\'e8 \\f2\\'82\\'a0\\plain\\'e9",
         "café При あé", ""},
        // A Western font (charset 0) in a Cyrillic document keeps its own code page.
        {"\\ansi\\ansicpg1251\\deff1" + tabella_font + "\\f0\\'e9\\plain\\'e9", "éй", ""},
        {"\\ansi\\ansicpg1251\\deff1" + tabella_font + "\\f1\\'cf\\'f0\\'e8 {\\f0 caff\\'e8} \\'ec\\'e8\\'f0",
         "При caffè мир", ""},
        // A font's own code page before its character set's, in either order; a number listed again the later's.
        {"{\\fonttbl{\\f0\\cpg1251\\fcharset0 a;}{\\f1\\fcharset0\\cpg1251 b;}{\\f2\\fcharset204 c;}{\\f2\\fcharset0 c;}}"
         "\\f0\\'e9\\f1\\'e9\\f2\\'e9", "ййé", ""},
        // Vietnamese and Hebrew converters hold a letter back for an accent: the last one of each run comes out.
        {"\\ansi\\ansicpg1258 ab", "ab", ""},
        {"\\ansi\\ansicpg1258 a\\'ec {\\b o}\\'cc", "á o\u0300", ""},
        {"{\\fonttbl{\\f0\\fcharset177 David;}}\\f0\\'e0\\'e1 {\\b\\'e2}", "אב ג", ""},
        {"\\ansi\\ansicpg932\\uc2 \\u12354\\'82\\'a0 \\'82\\'a2 a\\'ff b", "あ い a\uFFFD b", ""},
        {"\\ansi\\ansicpg65001 \\'d0\\'9f", "П", ""},
        {"\\ansi\\ansicpg42 solo ascii", "solo ascii", ""},
        {"\\ansi\\ansicpg42 caf\\'e9", "café", "testo nella codifica 42 (il sistema non la converte: letto come Windows-1252)"},
        {"{\\fonttbl{\\f0\\cpg42 a;}{\\f1\\cpg43 b;}{\\f2\\cpg44 c;}{\\f3\\cpg45 d;}{\\f4\\cpg4000000000 e;}{\\f5\\cpg1251 f;}}"
         "\\f0\\'e9\\f1\\'e9\\f2\\'e9\\f3\\'e9\\f4\\'e9\\f0\\'e9\\f5\\'e9",
         "ééééééй", "testo nelle codifiche 42, 43, 44, 45 e altre (il sistema non le converte: letto come Windows-1252)"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.corpo);
        auto l = rtf::leggi("{\\rtf1" + c.corpo + "\\par}");
        ASSERT_TRUE(l.documento) << l.errore;
        ASSERT_EQ(l.documento->paragrafi.size(), 1u);
        EXPECT_EQ(testo_di(l.documento->paragrafi[0]), c.testo);
        EXPECT_EQ(l.non_letti, c.non_letto.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.non_letto});
    }
    // A font's name in its own code page.
    auto l = rtf::leggi("{\\rtf1\\ansi" + tabella_font + "\\f1 x\\par}");
    ASSERT_TRUE(l.documento) << l.errore;
    EXPECT_EQ(l.documento->paragrafi[0].segmenti[0].carattere.font, "Ариал");
}

// After "\uN" the "\ucN" characters standing in for it are skipped: a "\'hh", a control word or symbol
// ("\bin" with its bytes) is one each, and the group's end or start ends the skip. Paragraphs joined by "|".
TEST(RtfCodifiche, StandInsOfAUnicodeCharacterSkippedAndNoMore) {
    struct Caso {
        std::string corpo, testo;
    } casi[] = {
        {"a\\u8226\\'95 b", "a• b"},  // as Writer and Word write it
        {"\\uc2\\u8364\\'80\\'80 y", "€ y"},
        {"a\\u8226\\tab b", "a•b"},  // the tab is the stand-in, not the "b"
        {"a\\u8226\\par b", "a•b"},  // so is the paragraph's end: one paragraph
        {"\\uc2\\u8226\\tab?x", "•x"},
        {"\\u8226\\~x", "•x"},
        {"\\u8226\\bin1 ?x", "•x"},
        {"c{\\u8226}d", "c•d"},
        {"{\\uc2\\u8226 ?}x", "•x"},
        {"\\u8226{\\*\\bkmkstart m}y", "•y"},       // the group's "\*" is no stand-in: its words stay unread
        {"{\\uc2 a\\u8226??}b\\u8226?c", "a•b•c"},  // "\uc" holds in its group only
        {"\\uc0\\u8226\\tab x", "•\tx"},
        {"\\u-4064?z", "\uF020z"},
        {"\\u-10179?\\u-8704?!", "\U0001F600!"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.corpo);
        auto l = rtf::leggi("{\\rtf1\\ansi " + c.corpo + "\\par}");
        ASSERT_TRUE(l.documento) << l.errore;
        const auto& ps = l.documento->paragrafi;
        std::string t;
        for (std::size_t i = 0; i < ps.size(); ++i) t += (i ? "|" : "") + testo_di(ps[i]);
        EXPECT_EQ(t, c.testo);
    }
}

// Every code page RTF files name that the platform converts gives each byte, and two runs one after the other,
// whole at their end: a converter holding a letter back for an accent that may follow lets it go.
TEST(RtfCodifiche, EveryCodePageGivesTheLastLetterOfARun) {
    std::vector<long> codici = {437, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, 864, 865, 866, 869, 874, 932,
                                936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1361, 10000,
                                10007, 20127, 20866, 20932, 21866, 50220, 50221, 50222, 51932, 51949, 54936, 65001};
    for (long c = 28591; c <= 28606; ++c) codici.push_back(c);
    for (long charset : {0, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 254})
        EXPECT_NE(codice_pagina_del_charset(charset), 0) << charset;
    ConvertitoreCodici conv;
    int aperti = 0;
    for (long codice : codici) {
        SCOPED_TRACE(codice);
        std::string ab;
        if (!conv.converti(codice, "ab", ab)) continue;
        ++aperti;
        EXPECT_EQ(ab, "ab");
        std::string a, b;
        conv.converti(codice, "a", a);
        conv.converti(codice, "b", b);
        EXPECT_EQ(a + b, "ab");
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            std::string uno;
            conv.converti(codice, std::string(1, static_cast<char>(byte)), uno);
            EXPECT_FALSE(uno.empty()) << byte;  // a character, or U+FFFD for a byte that starts one
        }
    }
    EXPECT_GE(aperti, 40);  // glibc's iconv opens nearly all of them
    std::string ebraico;
    conv.converti(1255, "\xe0\xe1", ebraico);
    EXPECT_EQ(ebraico, "אב");
}

// Headers, footers, notes, pictures of kinds the document does not hold, shapes and objects are named, each once,
// those of the body only: a page style's copy of the header and a picture inside a header are the header's.
TEST(RtfNonLetti, HeadersFootersNotesAndPicturesOfOtherKindsAreNamed) {
    auto l = rtf::leggi(
        "{\\rtf1\\ansi{\\*\\pgdsctbl{\\pgdsc0{\\header intestazione}}}"
        "{\\header\\pard intestazione{\\pict\\emfblip 0102}\\par}{\\headerf\\pard prima pagina\\par}"
        "{\\footer\\pard piede\\par}"
        "\\pard Testo con nota{\\super\\chftn{\\*\\footnote\\chftn\\pard nota uno\\par}} e"
        "{\\footnote\\pard nota due\\par} seguito.\\par"
        "{\\*\\shppict{\\pict\\wmetafile8 0102}}{\\nonshppict{\\pict\\wmetafile8 0102}}"
        "{\\pict\\wmetafile8 03}{\\pict\\emfblip 04}{\\pict\\picw10 05}{\\pict\\pngblip 89504e47}"
        "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv{\\pict\\pngblip 89504e47}}}}}{\\object\\objemb{\\*\\objdata 01}"
        "{\\result{\\pict\\pngblip 89504e47}}}\\par}");
    ASSERT_TRUE(l.documento) << l.errore;
    ASSERT_EQ(l.documento->paragrafi.size(), 2u);
    EXPECT_EQ(testo_di(l.documento->paragrafi[0]), "Testo con nota e seguito.");
    EXPECT_EQ(l.documento->paragrafi[1].segmenti.size(), 1u);  // the PNG
    EXPECT_EQ(l.non_letti, (std::vector<std::string>{"l'intestazione di pagina", "il piè di pagina",
                                                     "2 note a piè di pagina", "2 immagini WMF", "1 immagine EMF",
                                                     "1 immagine di tipo sconosciuto",
                                                     "1 oggetto mobile (immagine, forma o casella di testo)",
                                                     "1 oggetto incorporato"}));
    // None of them: nothing named.
    auto semplice = rtf::leggi("{\\rtf1 testo\\par}");
    ASSERT_TRUE(semplice.documento);
    EXPECT_TRUE(semplice.non_letti.empty());
}

// A font's name is held once, however many runs have it, and cut to a name's length at a character's edge; the
// fonts the text uses, the font table's entries and the runs a file gives are bounded, each refusal with its reason.
TEST(RtfCaratteri, NamesSharedCutAndBounded) {
    const std::string lungo = "\x01 ;" + std::string(rtf::LUNGHEZZA_NOME_FONT - 1, 'N') + "\xC3\xA8" + "coda";
    EXPECT_EQ(rtf::nome_font(lungo), std::string(rtf::LUNGHEZZA_NOME_FONT - 1, 'N'));
    EXPECT_EQ(rtf::nome_font(" ;\tArial ; "), "Arial");

    // Two numbers for one name, over runs of another format between them.
    const auto l = rtf::leggi("{\\rtf1{\\fonttbl{\\f1 Nome;}{\\f2 Nome;}}\\f1 a\\b b\\f2 c\\par\\f1 d\\par}");
    ASSERT_TRUE(l.documento) << l.errore;
    const auto& p = l.documento->paragrafi;
    ASSERT_EQ(p.size(), 2u);
    ASSERT_EQ(p[0].segmenti.size(), 2u);  // "a" and "bc": the same font by either number
    EXPECT_EQ(p[0].segmenti[1].testo, "bc");
    EXPECT_EQ(&p[0].segmenti[0].carattere.font.str(), &p[1].segmenti[0].carattere.font.str());
    EXPECT_EQ(p[1].segmenti[0].carattere.font, "Nome");

    // A word processor's letter: each of 30 fonts in nine character sets, and 70 entries for its themes, of which
    // the text uses a few.
    std::string lettera = "{\\rtf1\\ansi{\\fonttbl";
    for (int k = 0; k < 30 * 9; ++k)
        lettera += "{\\f" + std::to_string(k) + "\\fcharset" + std::to_string(k % 9 ? 160 + k % 9 : 0) + " Font " +
                   std::to_string(k / 9) + (k % 9 ? " CE" : "") + ";}";
    for (int k = 0; k < 70; ++k) lettera += "{\\flomajor\\f" + std::to_string(31500 + k) + " Tema " + std::to_string(k % 7) + ";}";
    const auto l_lettera = rtf::leggi(lettera + "}\\f9 Egregio\\f18  signore\\f31505 ,\\par}");
    ASSERT_TRUE(l_lettera.documento) << l_lettera.errore;
    EXPECT_EQ(testo_di(l_lettera.documento->paragrafi[0]), "Egregio signore,");
    EXPECT_EQ(l_lettera.documento->paragrafi[0].segmenti[2].carattere.font, "Tema 5");

    // The fonts the text uses: as many as NOMI_FONT_MASSIMI, whatever the table lists.
    std::string font = "{\\rtf1{\\fonttbl", usati, corse = "{\\rtf1 ";
    for (std::size_t k = 0; k <= NOMI_FONT_MASSIMI; ++k) {
        font += "{\\f" + std::to_string(k) + " F" + std::to_string(k) + ";}";
        usati += "\\f" + std::to_string(k) + " x";
    }
    for (std::size_t k = 0; k < TAG_MASSIMI / 4; ++k) corse += "\\b a \\b0 b ";
    EXPECT_TRUE(rtf::leggi(font + "}x}").documento);
    EXPECT_TRUE(rtf::leggi(font + "}" + usati.substr(0, usati.rfind("\\f")) + "}").documento);
    EXPECT_TRUE(rtf::leggi(corse + "}").documento);
    const auto troppi_font = rtf::leggi(font + "}" + usati + "}");
    EXPECT_FALSE(troppi_font.documento);
    EXPECT_TRUE(troppi_font.troppi_font);
    EXPECT_EQ(troppi_font.errore, "Il file RTF usa troppi tipi di carattere");
    // The table itself within its memory.
    std::string tabella = "{\\rtf1{\\fonttbl";
    for (std::size_t k = 0; k <= rtf::FONT_IN_TABELLA_MASSIMI; ++k) tabella += "{\\f" + std::to_string(k) + " F;}";
    const auto troppe_voci = rtf::leggi(tabella + "}x}");
    EXPECT_FALSE(troppe_voci.documento);
    EXPECT_FALSE(troppe_voci.troppi_font);
    EXPECT_EQ(troppe_voci.errore, "Il file RTF elenca troppi tipi di carattere");
    const auto troppe_corse = rtf::leggi(corse + "\\b c}");
    EXPECT_FALSE(troppe_corse.documento);
    EXPECT_TRUE(troppe_corse.troppi_segmenti);
    EXPECT_EQ(troppe_corse.errore, "Il file RTF ha troppi cambi di carattere");

    // A word spans as many runs as a line may break between, a blank or a paragraph's end starting another.
    std::string parola;
    for (std::size_t k = 0; k < CAMBI_PER_PAROLA / 2; ++k) parola += "\\b a\\b0 b";
    EXPECT_TRUE(rtf::leggi("{\\rtf1 " + parola + " " + parola + "\\par " + parola + "}").documento);
    const auto lunga = rtf::leggi("{\\rtf1 " + parola + "\\b c}");
    EXPECT_FALSE(lunga.documento);
    EXPECT_TRUE(lunga.parola_lunga);
    EXPECT_EQ(lunga.errore, "Il file RTF ha una parola in troppi cambi di carattere");
}

// Numbers of ten digits are read whole, the sign apart, and held to what a paragraph's measure can be.
TEST(RtfCaratteri, NumbersReadWholeAndMeasuresBounded) {
    const auto l = rtf::leggi("{\\rtf1\\pard\\tx-1000000000\\tx2475555555\\li-2147483649\\ri77 a\\par}");
    ASSERT_TRUE(l.documento) << l.errore;
    const auto& p = l.documento->paragrafi.at(0);
    EXPECT_EQ(p.imp().tabulazioni, (std::vector<int>{-rtf::MISURA_PARAGRAFO_MASSIMA, rtf::MISURA_PARAGRAFO_MASSIMA}));
    EXPECT_EQ(p.imp().rientro_sx, -rtf::MISURA_PARAGRAFO_MASSIMA);
    EXPECT_EQ(p.imp().rientro_dx, 77);
    ASSERT_EQ(p.segmenti.size(), 1u);
    EXPECT_EQ(p.segmenti[0].testo, "a");
}

// Tracked changes read as accepted: deleted text, pictures, paragraph ends (as "\par" or "\" and a line break)
// and page breaks left out, inserted text kept, and the file said to hold them; also when only a format's change
// was tracked.
TEST(RtfRevisioni, DeletionsLeftOutInsertionsKeptAndNamed) {
    const std::string nome = "modifiche registrate (il testo è mostrato con le modifiche accettate)";
    auto l = rtf::leggi("{\\rtf1{\\*\\revtbl{Unknown;}{Mario;}}\\pard Totale: {\\deleted\\revauthdel1 999,99 euro}"
                        "{\\revised\\revauth1 1.000,00 euro}{\\deleted{\\pict\\pngblip 89504e47}\\tab x\\u8364?} dovuti"
                        "{\\deleted .\\par}{\\deleted ,\\\n}{\\deleted ;\\\r}{\\deleted\\page}{\\deleted\\deleted0  Saluti}\\par"
                        "\\pard{\\deleted\\b tolto\\plain resta}\\par}");
    ASSERT_TRUE(l.documento) << l.errore;
    ASSERT_EQ(l.documento->paragrafi.size(), 2u);
    EXPECT_EQ(testo_di(l.documento->paragrafi[0]), "Totale: 1.000,00 euro dovuti Saluti");
    EXPECT_EQ(testo_di(l.documento->paragrafi[1]), "resta");
    EXPECT_EQ(l.non_letti, std::vector<std::string>{nome});
    auto formato = rtf::leggi("{\\rtf1\\pard{\\b{\\*\\oldcprops\\plain} grassetto}\\par}");
    ASSERT_TRUE(formato.documento);
    EXPECT_EQ(testo_di(formato.documento->paragrafi[0]), " grassetto");
    EXPECT_EQ(formato.non_letti, std::vector<std::string>{nome});
}

// Superscript and subscript, as the words give them, read and written back.
TEST(RtfApici, RaisedAndLoweredTextReadAndWrittenBack) {
    auto l = rtf::leggi("{\\rtf1 m{\\super 2} H{\\sub 2}O 1.234,56{\\up6 3}{\\dn4 x}{\\super a\\nosupersub b}"
                        "{\\super c\\plain d}{\\sub e\\sub0 f}{\\up0 g}\\par}");
    ASSERT_TRUE(l.documento) << l.errore;
    using P = rtf::Posizione;
    const std::vector<std::pair<std::string, P>> attesi = {
        {"m", P::Normale}, {"2", P::Apice}, {" H", P::Normale}, {"2", P::Pedice}, {"O 1.234,56", P::Normale},
        {"3", P::Apice}, {"x", P::Pedice}, {"a", P::Apice}, {"b", P::Normale}, {"c", P::Apice},
        {"d", P::Normale}, {"e", P::Pedice}, {"fg", P::Normale}};
    std::vector<std::pair<std::string, P>> letti;
    for (const auto& s : l.documento->paragrafi.at(0).segmenti) {
        if (!letti.empty() && letti.back().second == s.carattere.posizione) letti.back().first += s.testo;
        else letti.emplace_back(s.testo, s.carattere.posizione);
    }
    EXPECT_EQ(letti, attesi);
    auto riletto = rtf::leggi(rtf::scrivi(*l.documento));
    ASSERT_TRUE(riletto.documento);
    EXPECT_EQ(riletto.documento->paragrafi, l.documento->paragrafi);
}

// A link's field gives its result the target, in the forms writers use; other fields keep their result as text.
// Targets of any characters are written back as they were read.
TEST(RtfCollegamenti, TargetsOfLinksReadInEveryFormAndWrittenBack) {
    struct Caso {
        std::string campo, testo, destinazione;
    } casi[] = {
        {"{\\field{\\*\\fldinst HYPERLINK \"https://www.example.com/listino?anno=2024\" }"
         "{\\fldrslt {\\ul\\cf1 il listino}{}}}", "il listino", "https://www.example.com/listino?anno=2024"},
        {"{\\field{\\fldinst {\\rtlch hyperlink} {\\rtlch \"http://a.it/\"  \\\\o \"suggerimento\" \\\\l \"punto\"}}"
         "{\\fldrslt\\plain qui}}", "qui", "http://a.it/#punto"},
        {"{\\field{\\*\\fldinst HYPERLINK \\\\l \"_Toc1\"}{\\fldrslt Indice}}", "Indice", "#_Toc1"},
        {"{\\field{\\*\\fldinst HYPERLINK \"C:\\\\\\\\dati\\\\\\\\f\\\\\\\"1\\\\\\\".pdf\"}{\\fldrslt f}}", "f", "C:\\dati\\f\"1\".pdf"},
        {"{\\field{\\*\\fldinst HYPERLINK \"http://x/\\u232?\"}{\\fldrslt \\u232?}}", "è", "http://x/è"},
        {"{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}", "3", ""},
        {"{\\field{\\*\\fldinst HYPERLINKX \"http://b\"}{\\fldrslt t}}", "t", ""},
        {"{\\field{\\*\\fldinst HYPERLINK \"http://c\"}{\\fldrslt a{\\field{\\*\\fldinst PAGE}{\\fldrslt 2}}}}", "a2",
         "http://c"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.campo);
        auto l = rtf::leggi("{\\rtf1 prima " + c.campo + " dopo\\par}");
        ASSERT_TRUE(l.documento) << l.errore;
        EXPECT_TRUE(l.non_letti.empty());
        const auto& seg = l.documento->paragrafi.at(0).segmenti;
        std::string testo, destinazione;
        for (const auto& s : seg) {
            testo += s.testo;
            if (s.testo.find_first_not_of("prima dopo") != std::string::npos) destinazione = s.carattere.collegamento;
        }
        EXPECT_EQ(testo, "prima " + c.testo + " dopo");
        EXPECT_EQ(destinazione, c.destinazione);
        EXPECT_TRUE(seg.front().carattere.collegamento.empty());
        EXPECT_TRUE(seg.back().carattere.collegamento.empty());
    }
    // Written back: runs of a target, whatever their format, in one field; any character of a target the same.
    rtf::Documento d;
    rtf::Paragrafo& p = d.aggiungi({});
    rtf::Carattere a, b, c;
    a.collegamento = "http://x/\"q\"\\\\{}\t\n è€ 𝄞#p";
    b = a;
    b.grassetto = true;
    c.collegamento = "#altro";
    p.segmenti = {{"uno", a, {}}, {"due", b, {}}, {"tre", c, {}}, {"fuori", {}, {}}};
    const std::string scritto = rtf::scrivi(d);
    std::size_t campi = 0;
    for (std::size_t i = scritto.find("HYPERLINK"); i != std::string::npos; i = scritto.find("HYPERLINK", i + 1)) ++campi;
    EXPECT_EQ(campi, 2u) << scritto;
    auto l = rtf::leggi(scritto);
    ASSERT_TRUE(l.documento) << l.errore;
    EXPECT_EQ(l.documento->paragrafi, d.paragrafi) << scritto;
    // A target past what an instruction holds is named, not kept.
    auto lungo = rtf::leggi("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x/" +
                            std::string(rtf::LUNGHEZZA_ISTRUZIONE_MASSIMA, 'a') + "\"}{\\fldrslt t}}\\par}");
    ASSERT_TRUE(lungo.documento);
    EXPECT_TRUE(lungo.documento->paragrafi.at(0).segmenti.at(0).carattere.collegamento.empty());
    EXPECT_EQ(lungo.non_letti, std::vector<std::string>{"1 collegamento con un indirizzo troppo lungo"});
}

// Comments, in the forms writers give them, are named, their text and author not shown.
TEST(RtfNonLetti, CommentsAreNamed) {
    auto l = rtf::leggi("{\\rtf1 Testo commentato{\\*\\atnid }{\\*\\atnauthor Anna}\\chatn{\\*\\annotation"
                        "{\\*\\atndate 1203835456}\\pard Controllare la cifra\\par} qui"
                        "{\\*\\atrfstart 1}, e{\\*\\atrfend 1}{\\atnid KF}{\\atnauthor Karl}\\chatn"
                        "{\\annotation{\\*\\atnref 1}\\pard altro\\par}.\\par}");
    ASSERT_TRUE(l.documento) << l.errore;
    ASSERT_EQ(l.documento->paragrafi.size(), 1u);
    EXPECT_EQ(testo_di(l.documento->paragrafi[0]), "Testo commentato qui, e.");
    EXPECT_EQ(l.non_letti, std::vector<std::string>{"2 commenti"});
}

// A list item's label as writers give it before the item's text ("\\listtext", Word's older "\\pntext"), in a file
// that defines no lists: a bullet, whatever font draws it (Writer's U+2022, a font of signs' byte, the private
// character such a byte is read as), makes the paragraph a bulleted list's item and is no text; a number stays text.
// Written back, the paragraph reads back the same.
TEST(RtfElenchi, BulletLabelsAreTheItemsBulletNumbersStayText) {
    struct Caso {
        const char* etichetta;
        bool elenco;
        const char* testo;
    } casi[] = {
        {"{\\listtext\\pard\\plain  \\u8226\\'95\\tab}", true, "Voce 1,00"},
        {"{\\listtext\\pard\\plain\\f1 \\u-3947\\'95\\tab}", true, "Voce 1,00"},
        {"{\\listtext \\u61623\\'b7\\tab}", true, "Voce 1,00"},
        {"{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}", true, "Voce 1,00"},
        {"{\\listtext 1.\\tab}", false, "1.\tVoce 1,00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.etichetta);
        const std::string file = std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\pard ") +
                                 c.etichetta + "Voce 1,00\\par\\pard Fine\\par}";
        auto l = rtf::leggi(file);
        ASSERT_TRUE(l.documento) << l.errore;
        ASSERT_EQ(l.documento->paragrafi.size(), 2u);
        EXPECT_EQ(l.documento->paragrafi[0].elenco.has_value(), c.elenco);
        EXPECT_EQ(l.documento->elenchi, c.elenco ? std::vector<rtf::Elenco>{{}} : std::vector<rtf::Elenco>{});
        EXPECT_EQ(testo_di(l.documento->paragrafi[0]), c.testo);
        EXPECT_FALSE(l.documento->paragrafi[1].elenco);
        auto riletto = rtf::leggi(rtf::scrivi(*l.documento));
        ASSERT_TRUE(riletto.documento);
        EXPECT_EQ(riletto.documento->paragrafi, l.documento->paragrafi);
        EXPECT_EQ(riletto.documento->elenchi, l.documento->elenchi);
    }
}

// Each paragraph's label as a list draws it ("" for no list's item): the items of a list numbered in text order.
std::vector<std::string> etichette(const rtf::Documento& d) {
    std::vector<int> voci(d.elenchi.size(), 0);
    std::vector<std::string> r;
    for (const rtf::Paragrafo& p : d.paragrafi) {
        if (!p.elenco) {
            r.emplace_back();
            continue;
        }
        const rtf::Elenco& e = d.elenchi.at(*p.elenco);
        r.push_back(std::to_string(e.livello) + ":" + rtf::etichetta_voce(e.stile, e.inizio + voci[*p.elenco]++));
    }
    return r;
}

// Lists of every style, nested 1-2-3-2 and back, one starting at 3, one at 27 ("AA."), one going on after a
// paragraph outside it, an item with its own indents: what we write reads back the same, labels and indents as
// they were.
TEST(RtfElenchi, NumberedAndNestedListsReadBackTheSame) {
    rtf::Documento d;
    d.elenchi = {{rtf::StileElenco::Decimale, 1, 1},        {rtf::StileElenco::LettereMinuscole, 2, 1},
                 {rtf::StileElenco::RomaniMinuscoli, 3, 1}, {rtf::StileElenco::Decimale, 1, 3},
                 {rtf::StileElenco::Cerchio, 1, 1},         {rtf::StileElenco::Quadrato, 2, 1},
                 {rtf::StileElenco::LettereMaiuscole, 1, 27}, {rtf::StileElenco::RomaniMaiuscoli, 1, 14},
                 {rtf::StileElenco::Punto, 1, 1}};
    const std::vector<std::pair<const char*, int>> voci = {
        {"Voce uno", 0}, {"Dettaglio", 1}, {"Sotto", 2}, {"Altro", 1}, {"Voce due", 0}, {"Fuori", -1},
        {"Voce tre", 0}, {"Terza", 3}, {"Quarta", 3}, {"Cerchio", 4}, {"Quadrato", 5}, {"AA", 6}, {"XIV", 7},
        {"Punto", 8}, {"Fine", -1}};
    for (const auto& [t, e] : voci) {
        rtf::Paragrafo& p = testo(d, t);
        if (e >= 0) p.elenco = static_cast<std::size_t>(e);
    }
    rtf::Impostazioni rientri;
    rientri.rientro_sx = 300;
    rientri.prima_riga = -120;
    rtf::Paragrafo& proprio = d.aggiungi(rientri);
    proprio.segmenti = {{"Rientrata", {}, {}}};
    proprio.elenco = 8;
    const auto l = rtf::leggi(rtf::scrivi(d));
    ASSERT_TRUE(l.documento) << l.errore;
    EXPECT_EQ(l.documento->paragrafi, d.paragrafi);
    EXPECT_EQ(l.documento->elenchi, d.elenchi);
    EXPECT_EQ(etichette(*l.documento),
              (std::vector<std::string>{"1:1.", "2:a.", "3:i.", "2:b.", "1:2.", "", "1:3.", "1:3.", "1:4.",
                                        "1:\u25e6", "2:\u25aa", "1:AA.", "1:XIV.", "1:\u2022", "", "1:\u2022"}));
}

// A list's first number as a file gives it, from 0 to the largest the window holds; one outside is taken as the
// nearer of the two and named.
TEST(RtfElenchi, AFirstNumberTheWindowCannotHoldIsNamed) {
    struct Caso {
        const char* inizio;
        int letto;
        bool nominato;
    } casi[] = {{"0", 0, false}, {"32768", 32768, false}, {"65535", 65535, false}, {"65536", 65535, true},
                {"70000", 65535, true}, {"-3", 0, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.inizio);
        const std::string file = std::string("{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat") +
                                 c.inizio + "}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
                                 "\\pard\\ls1 Voce\\par\\pard Fine\\par}";
        const auto l = rtf::leggi(file);
        ASSERT_TRUE(l.documento) << l.errore;
        ASSERT_EQ(l.documento->elenchi.size(), 1u);
        EXPECT_EQ(l.documento->elenchi[0].inizio, c.letto);
        EXPECT_EQ(l.non_letti, c.nominato ? std::vector<std::string>{"1 numero di elenco fuori dai limiti (da 0 a 65535)"}
                                          : std::vector<std::string>{});
    }
}

// Writer's RTF of a list nested 1-2-3-2 and back, a list starting at 3 and a bulleted one: each item read with the
// label Writer shows before it in its own reading of the same text, and with no label of its own.
TEST(RtfElenchi, WriterListsReadWithWritersNumbers) {
    auto leggi_file = [](const std::string& nome) {
        std::ifstream in(std::string(DATI_DOCUMENTI) + "/" + nome, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto l = rtf::leggi(leggi_file("elenchi.rtf"));
    ASSERT_TRUE(l.documento) << l.errore;
    std::vector<std::string> nostre;
    const std::vector<std::string> e = etichette(*l.documento);
    for (std::size_t k = 0; k < e.size(); ++k) {
        const std::string etichetta = e[k].empty() ? "" : e[k].substr(e[k].find(':') + 1) + " ";
        nostre.push_back(etichetta + testo_di(l.documento->paragrafi[k]));
    }
    std::vector<std::string> di_writer;
    std::istringstream testo(leggi_file("elenchi.txt"));
    for (std::string riga; std::getline(testo, riga);) {
        if (riga.starts_with("\xEF\xBB\xBF")) riga.erase(0, 3);
        riga.erase(0, riga.find_first_not_of(' '));
        if (!riga.empty()) di_writer.push_back(riga);
    }
    EXPECT_EQ(nostre, di_writer);
    // The levels as Writer nests them.
    std::vector<int> livelli;
    for (const rtf::Paragrafo& p : l.documento->paragrafi)
        livelli.push_back(p.elenco ? l.documento->elenchi[*p.elenco].livello : 0);
    EXPECT_EQ(livelli, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 1, 1, 0}));
}

// A page break before a paragraph as Writer writes it ("\\pagebb"), a setting of the paragraph kept to the next
// "\\pard" ("\\pagebb0" none): the paragraph starts a new page, and so it reads back from what we write. Writer's
// own file breaks the page before its total.
TEST(RtfPagine, PageBreakBeforeAParagraphStartsANewPage) {
    struct Caso {
        const char* corpo;
        std::vector<bool> pagina;
    } casi[] = {
        {"\\pard Uno\\par\\pard\\pagebb Due\\par", {false, true}},
        {"\\pard\\pagebb Uno\\par Due\\par", {true, true}},
        {"\\pard\\pagebb Uno\\par\\pard Due\\par", {true, false}},
        {"\\pard\\pagebb\\pagebb0 Uno\\par", {false}},
        {"\\pard Uno\\page Due\\par", {false, true}},
    };
    auto pagine = [](const rtf::Documento& d) {
        std::vector<bool> r;
        for (const rtf::Paragrafo& p : d.paragrafi) r.push_back(p.pagina_prima);
        return r;
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.corpo);
        const auto l = rtf::leggi(std::string("{\\rtf1\\ansi ") + c.corpo + "}");
        ASSERT_TRUE(l.documento) << l.errore;
        EXPECT_EQ(pagine(*l.documento), c.pagina);
        const auto riletto = rtf::leggi(rtf::scrivi(*l.documento));
        ASSERT_TRUE(riletto.documento);
        EXPECT_EQ(pagine(*riletto.documento), c.pagina);
    }
    std::ifstream in(std::string(DATI_DOCUMENTI) + "/numeri.rtf", std::ios::binary);
    const auto writer = rtf::leggi(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(writer.documento) << writer.errore;
    const std::vector<bool> attese = {false, false, false, false, false, false, false, true};
    EXPECT_EQ(pagine(*writer.documento), attese);
}

}  // namespace
