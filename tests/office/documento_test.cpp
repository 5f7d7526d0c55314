#include <gtest/gtest.h>

#include "core/store/file_dati.h"
#include "office/agenda.h"
#include "office/documento.h"
#include "office/rtf.h"
#include "office/segnaposti.h"
#include "support/ambiente.h"

namespace {

using namespace office;

PaginaDocumento a4() {
    PaginaDocumento p = pagina_vecchio_tipo();
    return p;
}

TEST(AqwHeader, CurrentLayoutBytesAndReadBack) {
    std::string h = intestazione_aqw(a4());
    const unsigned char atteso[30] = {0x17, 0, 0, 0, 0xA0, 5, 0, 0, 0xA0, 5, 0, 0, 0xA0, 5, 0, 0, 0xA0, 5, 0, 0,
                                      0xC5, 0x41, 0, 0, 0x82, 0x2E, 0, 0, 0, 0};
    ASSERT_EQ(h.size(), 30u);
    EXPECT_EQ(h, std::string(reinterpret_cast<const char*>(atteso), 30));
    auto l = leggi_intestazione_aqw(h + "corpo");
    ASSERT_TRUE(l && l->pagina);
    EXPECT_EQ(*l->pagina, a4());
    EXPECT_EQ(l->inizio_corpo, 30u);
}

TEST(AqwHeader, OldLayoutAndNonDocuments) {
    auto vecchio = leggi_intestazione_aqw(std::string("\x14\0\0\0corpo", 9));
    ASSERT_TRUE(vecchio);
    EXPECT_EQ(vecchio->inizio_corpo, 4u);
    EXPECT_FALSE(vecchio->pagina);
    EXPECT_EQ(pagina_vecchio_tipo().larghezza, 11906);
    EXPECT_EQ(pagina_vecchio_tipo().altezza, 16837);
    EXPECT_FALSE(leggi_intestazione_aqw(std::string("\x05\0\0\0", 4)));
    EXPECT_FALSE(leggi_intestazione_aqw(intestazione_aqw(a4()).substr(0, 29)));  // under 30 bytes
    EXPECT_FALSE(leggi_intestazione_aqw(""));
}

TEST(FileFormat, ChosenByName) {
    struct Caso {
        const char* nome;
        int caricamento, salvataggio;
    } casi[] = {{"LETTERA.AQW", 3, 3}, {"a.Html", 4, 4}, {"a.htm", 4, 4}, {"a.rtf", 5, 5},
                {"a.txt", 1, 1},       {"a.doc", 1, 3}};
    for (const auto& c : casi) {
        EXPECT_EQ(formato_caricamento(c.nome), c.caricamento) << c.nome;
        EXPECT_EQ(formato_salvataggio(c.nome), c.salvataggio) << c.nome;
    }
    EXPECT_EQ(senza_virgolette("\"/tmp/a.aqw\""), "/tmp/a.aqw");
    EXPECT_EQ(senza_virgolette("\"/tmp/a.aqw"), "\"/tmp/a.aqw");
}

TEST(PageMeasures, CentimetresAndTwips) {
    EXPECT_EQ(cm_in_twips("2,5"), 1418);
    EXPECT_EQ(cm_in_twips("2.5"), 1418);
    EXPECT_EQ(cm_in_twips("1,2,3"), 680);
    EXPECT_EQ(cm_in_twips("21"), 11907);
    EXPECT_EQ(cm_in_twips("abc"), 0);
    EXPECT_FALSE(cm_in_twips("99999999"));
    EXPECT_EQ(twips_in_cm(1440), "2,54");
    EXPECT_EQ(twips_in_cm(11906), "21,00");
    EXPECT_EQ(twips_in_cm(16837), "29,69");
    std::string t = "1,5";
    EXPECT_DOUBLE_EQ(testo_in_numero(t), 1.5);
    EXPECT_EQ(t, "1.5");
}

TEST(PageMeasures, ValidationAndPaperRecognition) {
    auto cm = [](const char* s) { return cm_in_twips(s); };
    EXPECT_TRUE(valida_formato(cm("2"), cm("2"), cm("2"), cm("2"), cm("21"), cm("29,7")));
    EXPECT_TRUE(valida_formato(cm("15"), cm("2"), cm("15"), cm("2"), cm("21"), cm("29,7")));
    EXPECT_FALSE(valida_formato(cm("2"), cm("2"), cm("2"), cm("2"), cm("29"), cm("29,7")));  // wider than 16383
    EXPECT_FALSE(valida_formato(cm("0"), cm("2"), cm("2"), cm("2"), cm("21"), cm("29,7")));
    EXPECT_FALSE(valida_formato(cm("22"), cm("2"), cm("2"), cm("2"), cm("21"), cm("29,7")));
    EXPECT_FALSE(valida_formato(cm("2"), cm("2"), cm("2"), cm("2"), cm("21"), std::nullopt));
    EXPECT_EQ(riconosci_formato_carta(*cm("21"), *cm("29,7")), 0);
    EXPECT_EQ(riconosci_formato_carta(12240, 15840), 3);
    EXPECT_EQ(riconosci_formato_carta(10000, 10000), INDICE_PERSONALIZZATO);
}

TEST(TextFiles, Utf8KeptCp1252Converted) {
    EXPECT_EQ(testo_da_file("città"), "città");
    EXPECT_EQ(testo_da_file("citt\xE0 \x80"), "città €");
    EXPECT_FALSE(utf8_valido("\xC3"));
    // What an XML reader refuses is not UTF-8: overlong forms, surrogates, code points past U+10FFFF.
    for (const char* no : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF0\x80\x80\xAF", "\xF4\x90\x80\x80", "a\xE2\x82"})
        EXPECT_FALSE(utf8_valido(no)) << no;
    for (const char* si : {"\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF", "\xF0\x90\x80\x80"})
        EXPECT_TRUE(utf8_valido(si)) << si;
    EXPECT_EQ(testo_da_file("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xE2\x82\xAC");
    auto p = pagina_da_html("<html><head>" + meta_pagina(a4()) + "</head>");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->larghezza, 11906);
    EXPECT_EQ(p->margine_basso, 1440);
    EXPECT_FALSE(pagina_da_html("<html></html>"));
}

TEST(TextFiles, TabStopsTravelInAMetaOfOurs) {
    const std::vector<TabulazioniParagrafi> runs = {{0, 4, {12, 24.5}}, {9, 9, {1.0 / 3, -2}}};
    std::string html = "<html><head>" + meta_tabulazioni(runs) + "</head><body></body></html>";
    auto letti = [](std::string_view h) {
        std::vector<TabulazioniParagrafi> r;
        leggi_tabulazioni(h, [&](const TabulazioniParagrafi& t) {
            r.push_back(t);
            return true;
        });
        return r;
    };
    EXPECT_EQ(letti(html), runs);
    EXPECT_EQ(meta_tabulazioni({}), "");
    EXPECT_EQ(meta_tabulazioni({{3, 3, {}}}), "");
    // Reading ends at the first run that does not read or does not follow the one before; a run keeps at most
    // TABULAZIONI_MASSIME stops.
    auto meta = [](const std::string& c) { return "<meta name=\"brixo-tabulazioni\" content=\"" + c + "\">"; };
    EXPECT_EQ(letti(meta("0-1:5;2-3:x;4-4:6")), (std::vector<TabulazioniParagrafi>{{0, 1, {5}}}));
    EXPECT_EQ(letti(meta("3-4:5;2-2:6")), (std::vector<TabulazioniParagrafi>{{3, 4, {5}}}));
    EXPECT_EQ(letti(meta("1-0:5")), std::vector<TabulazioniParagrafi>{});
    EXPECT_EQ(letti(meta("-1-0:5")), std::vector<TabulazioniParagrafi>{});
    EXPECT_EQ(letti(meta("0-0:nan;1-1:2")), std::vector<TabulazioniParagrafi>{});
    std::string molte = "0-0:1";
    for (std::size_t i = 0; i < TABULAZIONI_MASSIME; ++i) molte += ",2";
    auto l = letti(meta(molte));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].posizioni.size(), TABULAZIONI_MASSIME);
    // Whoever applies them stops the reading where the text ends.
    int chiamate = 0;
    leggi_tabulazioni(meta("0-0:1;1-1:2;2-2:3"), [&](const TabulazioniParagrafi&) { return ++chiamate < 2; });
    EXPECT_EQ(chiamate, 2);
}

TEST(Rtf, RoundTripKeepsParagraphsFormatsAndPage) {
    rtf::Documento d;
    d.pagina = {12240, 15840, 720, 720, 720, 720};
    rtf::Impostazioni centro;
    centro.allineamento = rtf::Allineamento::Centro;
    centro.rientro_sx = 567;
    centro.tabulazioni = {1440};
    rtf::Paragrafo& p = d.aggiungi(centro);
    rtf::Carattere grassetto;
    grassetto.grassetto = true;
    grassetto.font = "Arial";
    grassetto.colore = 0xFF0000;
    p.segmenti = {{"Città {x}\\ \t€ 😀", grassetto, {}}, {"normale\nriga", {}, {}}};
    rtf::Paragrafo& q = d.aggiungi({});
    q.pagina_prima = true;
    q.segmenti = {{"pagina due", {}, {}}};
    std::string s = rtf::scrivi(d);
    EXPECT_NE(s.find("\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720"), std::string::npos);
    auto l = rtf::leggi(s);
    ASSERT_TRUE(l.documento) << l.errore;
    EXPECT_EQ(*l.documento, d);
}

TEST(Rtf, ReadsForeignText) {
    auto l = rtf::leggi(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue255;}"
        "{\\*\\generator x;}\\pard\\qr\\f0\\cf1 Caf\\'e8 \\b bold\\b0\\par"
        "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}\\u8364?\\par}");
    ASSERT_TRUE(l.documento) << l.errore;
    const auto& ps = l.documento->paragrafi;
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[0].imp().allineamento, rtf::Allineamento::Destra);
    EXPECT_EQ(ps[0].segmenti[0].testo, "Cafè ");
    EXPECT_EQ(ps[0].segmenti[0].carattere.font, "Arial");
    EXPECT_EQ(ps[0].segmenti[0].carattere.colore, 0x0000FFu);
    EXPECT_TRUE(ps[0].segmenti[1].carattere.grassetto);
    ASSERT_EQ(ps[1].segmenti.size(), 2u);
    EXPECT_EQ(ps[1].segmenti[0].testo, "link");
    EXPECT_EQ(ps[1].segmenti[0].carattere.collegamento, "http://x");
    EXPECT_EQ(ps[1].segmenti[1].testo, "€");
    EXPECT_EQ(l.documento->pagina, rtf::Pagina{});  // no page words: the page stays as it is
}

TEST(Rtf, BadInputIsBounded) {
    std::string profondo = "{\\rtf1 " + std::string(10000, '{') + "x" + std::string(10000, '}') + "}";
    EXPECT_FALSE(rtf::leggi(profondo).documento);
    EXPECT_FALSE(rtf::leggi(std::string(rtf::DIMENSIONE_MASSIMA + 1, ' ')).documento);
    EXPECT_FALSE(rtf::leggi("not rtf").documento);
    auto oggetto = rtf::leggi("{\\rtf1 a{\\object{\\*\\objdata 0102 secret}}{\\pict\\wmetafile8 0102}b\\par}");
    ASSERT_TRUE(oggetto.documento);
    ASSERT_EQ(oggetto.documento->paragrafi.size(), 1u);
    EXPECT_EQ(oggetto.documento->paragrafi[0].segmenti[0].testo, "ab");
}

// Paragraphs take the settings of the one before; a run of them holds one copy, however long, and a change
// makes a new copy without touching the run's.
TEST(Rtf, ParagraphsShareTheirSettingsUntilOneChangesThem) {
    std::string tabulazioni;
    for (int t = 1; t <= 64; ++t) tabulazioni += "\\tx" + std::to_string(t * 100);
    std::string rtf = "{\\rtf1\\pard\\qc\\li300" + tabulazioni + " a\\par";
    for (int i = 0; i < 5000; ++i) rtf += "\\par";
    rtf += "\\qr b\\par c\\par\\pard d\\par\\pard\\qc\\li300" + tabulazioni + " e\\par}";
    auto l = rtf::leggi(rtf);
    ASSERT_TRUE(l.documento) << l.errore;
    const auto& ps = l.documento->paragrafi;
    ASSERT_EQ(ps.size(), 5005u);
    const auto& corsa = ps[0].impostazioni;
    EXPECT_EQ(corsa->allineamento, rtf::Allineamento::Centro);
    EXPECT_EQ(corsa->rientro_sx, 300);
    EXPECT_EQ(corsa->tabulazioni.size(), 64u);
    for (std::size_t i = 1; i <= 5000; ++i) ASSERT_EQ(ps[i].impostazioni, corsa) << i;
    EXPECT_EQ(corsa.use_count(), 5001);  // one object for the run: not a copy per paragraph

    // "\\qr" in the paragraph of "b": its own settings, which "c" then shares; the run's stay as they were.
    ASSERT_NE(ps[5001].impostazioni, corsa);
    EXPECT_EQ(ps[5001].imp().allineamento, rtf::Allineamento::Destra);
    EXPECT_EQ(ps[5001].imp().tabulazioni, corsa->tabulazioni);
    EXPECT_EQ(corsa->allineamento, rtf::Allineamento::Centro);
    EXPECT_EQ(ps[5002].impostazioni, ps[5001].impostazioni);
    EXPECT_EQ(ps[5003].impostazioni, rtf::impostazioni_predefinite());
    // Equal to the first run's settings again: equal by value, a paragraph of its own.
    EXPECT_EQ(ps[5004].imp(), *corsa);
    EXPECT_EQ(ps[5004].segmenti[0].testo, "e");

    // Our writer gives every paragraph its settings; reading the file back shares them again.
    auto riletto = rtf::leggi(rtf::scrivi(*l.documento));
    ASSERT_TRUE(riletto.documento) << riletto.errore;
    EXPECT_EQ(*riletto.documento, *l.documento);
    EXPECT_EQ(riletto.documento->paragrafi[1].impostazioni.use_count(), 5001);
}

TEST(Rtf, ParagraphsAreBoundedAndOnlyParEndsOne) {
    std::string pieno = "{\\rtf1\\tx100\\tx200 ";
    for (std::size_t i = 0; i < PARAGRAFI_MASSIMI; ++i) pieno += "\\par";
    auto l = rtf::leggi(pieno + "}");
    ASSERT_TRUE(l.documento) << l.errore;
    EXPECT_EQ(l.documento->paragrafi.size(), PARAGRAFI_MASSIMI);
    auto oltre = rtf::leggi(pieno + " x\\par}");
    EXPECT_FALSE(oltre.documento);
    EXPECT_EQ(oltre.errore, "Il file RTF ha troppi paragrafi");

    // What the text control would take for a paragraph's end stays inside the paragraph.
    auto altri = rtf::leggi("{\\rtf1 a\\'0db\\'0ac\\u8233?d\\u-560?\\u-559?e\\line f\\par}");
    ASSERT_TRUE(altri.documento) << altri.errore;
    ASSERT_EQ(altri.documento->paragrafi.size(), 1u);
    EXPECT_EQ(altri.documento->paragrafi[0].segmenti[0].testo, "ab\nc\nde\nf");
}

// `s` `volte` times over.
std::string ripeti(std::string_view s, std::size_t volte) {
    std::string r;
    for (std::size_t i = 0; i < volte; ++i) r += s;
    return r;
}

TEST(WordProcessorLimits, TextLinesAndHtmlTags) {
    const std::size_t n = PARAGRAFI_MASSIMI;
    struct Caso {
        const char* nome;
        std::string testo;
        bool entro;
    } casi[] = {
        {"righe sotto il limite", ripeti("\n", n - 1), true},
        {"righe al limite", ripeti("\n", n), false},
        {"CR LF come una", ripeti("a\r\n", n - 1), true},
        {"CR da solo", ripeti("\r", n), false},
        {"separatori di paragrafo", ripeti("\xE2\x80\xA9", n), false},
        {"separatori di cornice", ripeti("\xEF\xB7\x90\xEF\xB7\x91", n / 2), false},
    };
    for (const auto& c : casi) EXPECT_EQ(testo_entro_i_limiti(c.testo), c.entro) << c.nome;
    // HTML: its tags, and the paragraphs its text starts with separators, written or referred to.
    Caso html[] = {
        {"tag al limite", ripeti("<", TAG_MASSIMI), true},
        {"un tag di troppo", ripeti("<", TAG_MASSIMI + 1), false},
        {"riferimenti ai separatori", ripeti("&#8233;&#x2029;&#XFDD0;", TAG_MASSIMI / 2), false},
        {"separatori nel testo", ripeti("\xEF\xB7\x91", TAG_MASSIMI + 1), false},
        {"altri riferimenti", ripeti("&#8217;&#x2028;&#;&#x;", TAG_MASSIMI), true},
    };
    for (const auto& c : html) EXPECT_EQ(html_entro_i_limiti(c.testo), c.entro) << c.nome;
}

// How deep an HTML's tables nest and how many font names it gives, as the text control would read them: what a
// comment, a quoted attribute or a style element holds is no tag, and each name counts once.
TEST(WordProcessorLimits, HtmlTableDepthAndFontNames) {
    struct Caso {
        const char* nome;
        std::string html;
        int livelli;
        std::size_t font, parola;
    } casi[] = {
        {"annidate e chiuse", "<TABLE><tr><td><table></table></td></tr></table><table>", 2, 0, 0},
        {"chiusura in un commento", "<table><td><!-- </table> --><table><td><table>", 3, 0, 0},
        {"chiusura in un attributo", "<table><td title=\"a></table>\"><table>", 2, 0, 0},
        {"chiusura in un attributo tra blank", "<table><td title = 'a></table>'><table>", 2, 0, 0},
        {"chiusura in uno stile", "<table><style></table></style><table>", 2, 0, 2},
        {"nomi ripetuti", "<span style=\"font-family:'A'\">x</span><p style=\"font-family : 'A'; color:red\">", 0, 1, 2},
        {"punto e virgola tra apici", "<span style=\"font-family:'a;1'\"><span style=\"font-family:'a;2'\">", 0, 2, 2},
        {"face", "<font face=\"Times New Roman\"><font face='Times New Arial'><font face=Mono>", 0, 3, 3},
        // Tags within a word, which a blank or a block ends (a comment's blank too).
        {"parola", "<p>a<b>b</b>c<i>d</i>e f<b>g</b><br>h<b>i</b>j<!-- -->k<b>l</b>m</p>", 0, 0, 4},
    };
    for (const auto& c : casi) {
        const MisureHtml m = misure_html(c.html);
        EXPECT_EQ(m.tabelle_annidate, c.livelli) << c.nome;
        EXPECT_EQ(m.nomi_font, c.font) << c.nome;
        EXPECT_EQ(m.tag_in_parola, c.parola) << c.nome;
    }
}

// How deep an HTML's elements nest as a browser's tree holds them (a table's implied sections apart): end tags a
// browser does not need (paragraphs, list items, cells) and end tags of what is not open change nothing, and an
// element left open inside a cell ends with the cell.
TEST(WordProcessorLimits, HtmlElementDepthAsABrowsersTree) {
    const struct {
        const char* nome;
        std::string html;
        int livelli;
    } casi[] = {
        {"chiusi", "<html><body><div><div><b>x</b></div></div><br><img src=a.png></body></html>", 3},
        {"paragrafi senza fine", ripeti("<p>riga <b>uno</b>", 3000), 2},
        {"un blocco chiude il paragrafo", "<p>a<div>b</div><p>c<table><tr><td><p>d<p>e</table>", 4},
        {"voci senza fine", "<ul>" + ripeti("<li>voce", 3000) + "</ul>", 2},
        {"elenchi annidati", ripeti("<ul><li>voce", 3), 6},
        {"carattere lasciato aperto in una cella",
         "<table><tr>" + ripeti("<td><font size=2>x</td>", 3000) + "</tr>" + ripeti("<tr><td>y", 3000) + "</table>",
         4},
        {"fine di ciò che non è aperto", ripeti("</b></div>", 3000) + "<div><div>", 2},
        {"div mai chiusi", ripeti("<div>", 40000), 40000},
    };
    for (const auto& c : casi) EXPECT_EQ(misure_html(c.html).livelli, c.livelli) << c.nome;
}

TEST(Placeholders, MergeByExactText) {
    core::RecPianoConti v;
    v.descrizione = "Rossi Mario";
    v.indirizzo = "Via Roma 1";
    v.telefono = "02 1234567";
    std::vector<std::string> campi = {"[Ragione sociale 1°]", "[Indirizzo]", "[Telefono]", "[indirizzo]", "x"};
    EXPECT_EQ(unisci_segnaposti(campi, v, SEGNAPOSTI_STAMPA),
              (std::vector<std::string>{"Rossi Mario", "Via Roma 1", "02 1234567", "[indirizzo]", "x"}));
    EXPECT_EQ(unisci_segnaposti(campi, v, SEGNAPOSTI_CAMPI),
              (std::vector<std::string>{"Rossi Mario", "Via Roma 1", "[Telefono]", "[indirizzo]", "x"}));
    std::string riga = riga_circolare(v, "00042");
    EXPECT_EQ(riga.substr(0, 31), "Rossi Mario" + std::string(20, ' '));
    EXPECT_EQ(riga.substr(31, 10), "Via Roma 1");
    EXPECT_EQ(codice_da_riga(riga), "00042");
}

TEST(AgendaKeys, DayNumbers) {
    EXPECT_EQ(chiave_agenda(numero_giorno(2000, 1, 1), "amministratore"), "00036526amministratore");
    EXPECT_EQ(chiave_agenda(numero_giorno(2026, 12, 11), "amministratore"), "00046367amministratore");
    EXPECT_EQ(numero_giorno(1995, 1, 1), PRIMO_GIORNO_AGENDA);
    EXPECT_EQ(numero_giorno(2050, 12, 31), ULTIMO_GIORNO_AGENDA);
    int a, m, g;
    data_del_giorno(numero_giorno(2024, 2, 29), a, m, g);
    EXPECT_EQ((std::tuple{a, m, g}), (std::tuple{2024, 2, 29}));
    EXPECT_EQ(trova_senza_maiuscole("Da Mario ROSSI", "rossi"), 9u);
    EXPECT_EQ(trova_senza_maiuscole("perché È", "è"), 7u);
    EXPECT_EQ(trova_senza_maiuscole("x È", "è"), 2u);
}

TEST(AgendaFile, CreatedWhenMissingWritesDeletesAndSearches) {
    test::Ambiente amb;
    Agenda ag(amb.ctx);
    ASSERT_EQ(ag.apri(), core::STATO_OK);  // gg did not exist: made empty
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_FALSE(ag.leggi(40000));
    ASSERT_EQ(ag.registra(40000, "Chiamare ROSSI", "<p>Chiamare ROSSI</p>"), core::STATO_OK);
    ASSERT_EQ(ag.registra(40010, "rossi ancora", "r"), core::STATO_OK);
    ASSERT_EQ(ag.registra(40020, "altro", "a"), core::STATO_OK);
    EXPECT_EQ(ag.leggi(40000)->testo_formattato, "<p>Chiamare ROSSI</p>");
    auto t = ag.cerca(40000, "Rossi", true);  // the selected day is skipped
    ASSERT_TRUE(t);
    EXPECT_EQ(t->giorno, 40010);
    EXPECT_EQ(t->posizione, 0u);
    EXPECT_EQ(ag.cerca(40015, "rossi", false)->giorno, 40010);
    EXPECT_FALSE(ag.cerca(40010, "rossi", true));
    ASSERT_EQ(ag.registra(40010, "", ""), core::STATO_OK);  // an emptied page goes
    EXPECT_FALSE(ag.leggi(40010));
    EXPECT_EQ(ag.cerca(39000, "rossi", true)->giorno, 40000);
}

}  // namespace

namespace {

// The body of the HTML the text control is given.
std::string corpo(const std::string& html) { return "<html><body>" + html + "</body></html>"; }

// Tabs of an HTML, as we write them for other programs and as we read other programs' HTML: the text's tabs are
// kept, the source's indentation is not.
TEST(HtmlBlanks, TabsOfTheTextKeptIndentationOfTheSourceNot) {
    const std::string tab = "<span style=\"white-space:pre\">\t</span>";
    struct Caso {
        std::string html, letto;
    } casi[] = {
        // A paragraph's text on a line of its own, starting with a tab (Writer's HTML).
        {"<body><p style=\"x\">\n\tRientro\tfine</p>", corpo("<p style=\"x\">\n" + tab + "Rientro" + tab + "fine</p>")},
        // Inside a table each line is indented by the tables, rows and cells open there.
        {"<body><table>\n\t<tr>\n\t\t<td><p>\n\t\t\ta\tb</p>\n\t\t</td>\n\t</tr>\n</table>\n<p>c</p>",
         corpo("<table><tbody><tr><td><p>\na" + tab + "b</p></td></tr></tbody></table><p>c</p>")},
        {"<body><p>x&#9;y&#x09;z&Tab;w&#90;</p>", corpo("<p>x" + tab + "y" + tab + "z" + tab + "wZ</p>")},
        // Blanks between words of different formats are text; styles, scripts and comments are not.
        {"<body><b>x</b>\n<i>y</i>", corpo("<b>x</b>\n<i>y</i>")},
        {"<head><style>\n\tp {}\n</style></head><body><p>a</p>",
         "<html><head><style>\n\tp {}\n</style></head><body><p>a</p></body></html>"},
        {"<body><style>\ta\t</style><script>\t</script><!-- \t --><p>\t</p>",
         corpo("<style>\ta\t</style><script>\t</script><p>" + tab + "</p>")},
    };
    for (const Caso& c : casi) EXPECT_EQ(html_da_leggere(c.html), c.letto) << c.html;
    // Comments go, each blank beside them kept and the comments named; those of the head and Word's conditional
    // ones are no one's notes. They end where HTML ends them: "<!-->" and "<!--->" at once, else at "-->" or
    // "--!>"; one that never ends hides the rest, named from its line.
    std::vector<std::string> non_letti;
    EXPECT_EQ(html_da_leggere("<head><!-- x --></head><body><p>\nuno<!-- nota --> due <!--\n--> tre<!--[if x]>"
                              "<![endif]-->.</p>\n<!-- fine -->\n</body>",
                              &non_letti),
              "<html><head></head><body><p>\nuno due  tre.</p></body></html>");
    EXPECT_EQ(non_letti, std::vector<std::string>{"3 commenti"});
    non_letti.clear();
    EXPECT_EQ(html_da_leggere("<head><!--></head><body><p>uno<!--> due</p><p>tre<!---> quattro</p>"
                              "<p>cinque<!-- a -- b --!> sei</p>\n<p>7,00</p>\n<!-- resto\n<p>99,00</p>-- >",
                              &non_letti),
              "<html><head></head><body><p>uno due</p><p>tre quattro</p><p>cinque sei</p><p>7,00</p></body></html>");
    EXPECT_EQ(non_letti, (std::vector<std::string>{"3 commenti", "il resto del documento, dalla riga 3"}));
    // The text of a title, a style or a script is no markup: its "<" and "&" go to the text control as references,
    // which it reads back as they were.
    non_letti.clear();
    EXPECT_EQ(html_da_leggere("<head><title>a &amp; <!-- b</title><style>/* <!-- */ a&b</style></head>"
                              "<body><script>if (a <!--b) x;</script><p>c</p>",
                              &non_letti),
              "<html><head><title>a &amp; &lt;!-- b</title><style>/* &lt;!-- */ a&amp;b</style></head>"
              "<body><script>if (a &lt;!--b) x;</script><p>c</p></body></html>");
    EXPECT_TRUE(non_letti.empty());
    EXPECT_EQ(tabulazioni_in_entita("<p style=\"a\">x\ty</p><img alt=\"a\tb\">"),
              "<p style=\"a\">x&#9;y</p><img alt=\"a\tb\">");
}

// Tags and values are read as a browser reads them, and written again so that the text control reads them so: a
// value's ">", "<!--" or tab is its text, never markup nor a comment that hides what follows, and a backslash is no
// escape; an end tag goes without its attributes. The body's declarations go, the blank after them kept. A "<" that
// opens no tag is text; "</>", "</ x>" and "<?x?>" are nothing. Qt's mark that drops the source's line breaks goes.
TEST(HtmlBlanks, AttributeValuesAndDeclarationsAreNoMarkup) {
    const std::string tab = "<span style=\"white-space:pre\">\t</span>";
    struct Caso {
        std::string html, letto;
    } casi[] = {
        {"<body><p title=\"a > b <!-- c\">uno</p><p>sei</p>", corpo("<p title=\"a &gt; b &lt;!-- c\">uno</p><p>sei</p>")},
        {"<body><p title = 'x\t>' lang=it>a\tb</p>", corpo("<p title=\"x\t&gt;\" lang=\"it\">a" + tab + "b</p>")},
        {"<body><p title='C:\\Fatture\\'>Dell'anno</p>", corpo("<p title=\"C:\\Fatture\\\">Dell'anno</p>")},
        // An end tag's attributes go, and a quote inside a name makes a name no reader takes.
        {"<body><p>x</p title=\">\t\">y</P\n>", corpo("<p>x</p>y")},
        {"<body><p a\"b>\t\">x", corpo("<p>" + tab + "\"&gt;x</p>")},
        {"<body><p>a <100 <= 5 <- 3 a < b <\tc</p>", corpo("<p>a &lt;100 &lt;= 5 &lt;- 3 a &lt; b &lt;" + tab + "c</p>")},
        {"<body><p>a</> b</ x> c<?x y?> d</p></", corpo("<p>a b c d</p>&lt;/")},
        {"<head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /></head><body>x",
         "<html><head><meta charset=\"utf-8\"></head><body>x</body></html>"},
        {"<body><ol><li><![if !supportLists]>1.<![endif]> Primo</li></ol>", corpo("<ol><li>1. Primo</li></ol>")},
        {"<!DOCTYPE html>\n<html><body><p>x</p>", corpo("<p>x</p>")},
    };
    for (const Caso& c : casi) {
        std::vector<std::string> non_letti;
        EXPECT_EQ(html_da_leggere(c.html, &non_letti), c.letto) << c.html;
        EXPECT_TRUE(non_letti.empty()) << c.html;
    }
    // A quote or a tag that never closes would take the rest with it: what is before it is read, the rest named.
    for (const char* aperto : {"<p title=\"a>\tb</p>\n<p>c</p>", "<p\n", "</p title='x>\n", "</ x\n"}) {
        std::vector<std::string> non_letti;
        EXPECT_EQ(html_da_leggere("<body><p>uno</p>\n" + std::string(aperto), &non_letti), corpo("<p>uno</p>")) << aperto;
        EXPECT_EQ(non_letti, std::vector<std::string>{"il resto del documento, dalla riga 2"}) << aperto;
    }
}

TEST(HtmlBlanks, FontNamesTravelInOurMeta) {
    const std::vector<std::string> nomi = {"Barra\\Rovescia", "a;b%c", "G'\"H", ""};
    EXPECT_EQ(leggi_caratteri("<head>" + meta_caratteri(nomi) + "</head>"), nomi);
    EXPECT_EQ(meta_caratteri({}), "");
    EXPECT_TRUE(leggi_caratteri("<p>nessuna</p>").empty());
}

// A picture's "data:" URL gives the bytes a browser reads from it: blanks around the URL, tabs and line breaks in
// it and blanks in its base64 are left out, its data percent-decoded first; any other character in the base64, or
// "=" where a browser takes none, refuses it whole.
TEST(PictureUrls, DataReadAsABrowserReadsIt) {
    struct Caso {
        std::string url;
        std::optional<std::string> dati;
        std::string tipo = "image/png";
    } casi[] = {
        {"data:image/png;base64,QUJD", "ABC"},
        {" \x01\x1f" "DATA:image/png;BASE64,QU JD\x01 ", "ABC"},
        {"data:image/png;base64,Q\tU\nJ\rD\f", "ABC"},
        {"da\nta:image/png;base\t64,QUJD", "ABC"},
        {"data:image/png;base64,QU\vJD", std::nullopt},
        {std::string("data:image/png;base64,QU\0JD", 27), std::nullopt},
        {"data:image/png;base64,QU\x01JD", std::nullopt},
        {"data:image/png;base64,QU\xEF\xBF\xBDJD", std::nullopt},
        {"data:image/png;base64,QU%4aD", "ABC"},
        {"data:image/png;base64,QU%0BJD", std::nullopt},
        {"data:image/png;base64,QUJD#frammento", "ABC"},
        {"data:image/png;base64,QUI=", "AB"},
        {"data:image/png;base64,QUI", "AB"},
        {"data:image/png;base64,QQ==", "A"},
        {"data:image/png;base64,Q", std::nullopt},
        {"data:image/png;base64,QUI==", std::nullopt},
        {"data:image/png;base64,QQ=A", std::nullopt},
        {"data:image/png;base64,QQ===", std::nullopt},
        {"data:image/png;  base64 ,QUJD", "ABC"},
        {"data: image/png ;base64,QUJD", "ABC", "image/png "},
        {"data:image/png,%41B C", "AB C"},
        {"data:image/png;base64QUJD", std::nullopt},
        {"data:im\xC3\xA0ge\x01;base64,QUJD", "ABC", "im%C3%A0ge%01"},
        {"foto/data:image/png;base64,QUJD", std::nullopt},
        {"http://localhost/a.png", std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.url);
        const auto letto = leggi_url_dati(c.url);
        ASSERT_EQ(letto.has_value(), c.dati.has_value());
        if (!letto) continue;
        EXPECT_EQ(letto->dati, *c.dati);
        EXPECT_EQ(letto->tipo, c.tipo);
    }
}

TEST(PageMeasures, APageFromAFileWithinTheRange) {
    const PaginaDocumento a4 = pagina_vecchio_tipo();
    EXPECT_TRUE(pagina_nei_limiti(a4));
    EXPECT_TRUE(pagina_nei_limiti({1, 1, 32767, 32767, 32767, 32767, 0}));
    auto con = [&](auto campo, int32_t v) {
        PaginaDocumento p = a4;
        p.*campo = v;
        return p;
    };
    for (auto campo : {&PaginaDocumento::margine_sx, &PaginaDocumento::margine_alto, &PaginaDocumento::margine_dx,
                       &PaginaDocumento::margine_basso, &PaginaDocumento::altezza, &PaginaDocumento::larghezza})
        for (int32_t v : {0, -1, 32768, INT32_MAX}) EXPECT_FALSE(pagina_nei_limiti(con(campo, v))) << v;
    EXPECT_FALSE(pagina_nei_limiti(con(&PaginaDocumento::margine_basso, a4.altezza + 1)));
    EXPECT_FALSE(pagina_nei_limiti(con(&PaginaDocumento::margine_sx, a4.larghezza + 1)));
}

}  // namespace
