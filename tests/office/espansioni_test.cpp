// Small workbooks that name one thing many times: each opens in a process of its own under 256 MB and ends in
// time, read (and saved, where that was what cost) or refused with the reason.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>

#include "office/cartella.h"
#include "support/processi.h"
#include "support/temp_dir.h"

namespace office {
namespace {

using Membri = std::vector<std::pair<std::string, std::string>>;

// A zip whose members are deflated, as the programs that make workbooks write them.
void scrivi_zip(const std::string& percorso, const Membri& membri) {
    int e = 0;
    zip_t* z = zip_open(percorso.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    ASSERT_NE(z, nullptr);
    for (const auto& [nome, contenuto] : membri) {
        zip_source_t* s = zip_source_buffer(z, contenuto.data(), contenuto.size(), 0);
        ASSERT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);  // the buffers are read here, while `membri` lives
}

std::string volte(const std::string& s, int n) {
    std::string r;
    r.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

Membri xlsx(const std::string& foglio, const std::string& stringhe = {}, const std::string& stili = {}) {
    Membri m = {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"Dati\" sheetId=\"1\" id=\"r1\"/></sheets></workbook>"},
                {"xl/_rels/workbook.xml.rels",
                 "<Relationships><Relationship Id=\"r1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + foglio + "</sheetData></worksheet>"}};
    if (!stringhe.empty()) m.push_back({"xl/sharedStrings.xml", "<sst>" + stringhe + "</sst>"});
    if (!stili.empty()) m.push_back({"xl/styles.xml", "<styleSheet>" + stili + "</styleSheet>"});
    return m;
}

Membri ods(const std::string& tabelle, const std::string& stili = {}) {
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml", "<office:document-content><office:automatic-styles>" + stili +
                                "</office:automatic-styles><office:body><office:spreadsheet>" + tabelle +
                                "</office:spreadsheet></office:body></office:document-content>"}};
}

std::string tabella(const std::string& righe, const std::string& nome = "Dati") {
    return "<table:table table:name=\"" + nome + "\">" + righe + "</table:table>";
}

const std::string NUMERO = "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>";

// The row's cells from its last column to the first, each holding its column's number.
std::string da_destra(int riga) {
    std::string r = "<row r=\"" + std::to_string(riga) + "\">";
    for (int c = MASSIMO_COLONNE; c >= 1; --c)
        r += "<c r=\"" + nome_cella(riga, c) + "\"><v>" + std::to_string(c) + "</v></c>";
    return r + "</row>";
}

struct Espansione {
    const char* nome;
    Membri membri;
    std::string uscita;  // what the reader prints: "refused: ..." whole, or how "read" begins
    bool salva = false;  // the sheets read then saved as xlsx
    std::size_t byte_file = 64u << 10;
    int secondi = 60;  // the watchdog
};

std::vector<Espansione> espansioni() {
    const std::string rifiuto = std::string("refused: ") + FILE_TROPPO_GRANDE + "\n";
    std::vector<Espansione> v;
    // One shared string of 32,000 characters named by 100,000 cells: 3.2 GB of texts.
    v.push_back({"stringa_condivisa.xlsx",
                 xlsx(volte("<row>" + volte("<c t=\"s\"><v>0</v></c>", 1000) + "</row>", 100),
                      "<si><t>" + std::string(32000, 'x') + "</t></si>"),
                 rifiuto});
    // 5,000 runs of 1,024 spaces in each of 60 cells of a row.
    v.push_back({"spazi.ods",
                 ods(tabella("<table:table-row>" +
                             volte("<table:table-cell office:value-type=\"string\"><text:p>" +
                                       volte("<text:s text:c=\"1024\"/>", 5000) + "</text:p></table:table-cell>",
                                   60) +
                             "</table:table-row>")),
                 rifiuto});
    // A number style with a text of a million characters, and 1,000 styles each showing its negative numbers
    // their own way and the others as the one before.
    std::string catena = "<number:number-style style:name=\"N0\"><number:text>" + std::string(1000000, 'x') +
                         "</number:text></number:number-style>";
    for (int i = 1; i < 1000; ++i)
        catena += "<number:number-style style:name=\"N" + std::to_string(i) +
                  "\"><number:text>-</number:text><number:number/><style:map style:condition=\"value()&gt;=0\" "
                  "style:apply-style-name=\"N" + std::to_string(i - 1) + "\"/></number:number-style>";
    catena += "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N999\"/>";
    v.push_back({"stili_a_catena.ods",
                 ods(tabella("<table:table-row><table:table-cell table:style-name=\"ce1\" office:value-type=\"float\" "
                             "office:value=\"-2\"/></table:table-row>"),
                     catena),
                 "read 1 sheets, 1 cells"});
    // A text of 30,000 characters repeated across the 16,384 columns of a row: 490 MB.
    v.push_back({"testo_ripetuto.ods",
                 ods(tabella("<table:table-row><table:table-cell table:number-columns-repeated=\"16384\" "
                             "office:value-type=\"string\"><text:p>" + std::string(30000, 'y') +
                             "</text:p></table:table-cell></table:table-row>")),
                 rifiuto});
    // 16,384 column entries, and 300,000 cells at the far right of their rows.
    v.push_back({"colonne.ods",
                 ods(tabella(volte("<table:table-column table:default-cell-style-name=\"ce1\"/>", 16384) +
                             volte("<table:table-row><table:table-cell table:number-columns-repeated=\"16000\"/>" +
                                       volte(NUMERO, 300) + "</table:table-row>",
                                   1000))),
                 "read 1 sheets, 300000 cells"});
    // A formula of 6,000 characters filled down 100,000 cells.
    v.push_back({"formula_condivisa.xlsx",
                 xlsx("<row><c><f t=\"shared\" ref=\"A1:XFD1\" si=\"0\">" + volte("B1+", 2000) + "B1</f></c>" +
                      volte("<c><f t=\"shared\" si=\"0\"/></c>", 9999) + "</row>" +
                      volte("<row>" + volte("<c><f t=\"shared\" si=\"0\"/></c>", 10000) + "</row>", 9)),
                 rifiuto});
    // 100,000 number formats, each on its own cell, then the first cell written again 300,000 times with the
    // last format.
    std::string formati = "<numFmts>", xf = "<cellXfs>", righe;
    for (int i = 0; i < 100000; ++i) {
        const std::string n = std::to_string(i);
        formati += "<numFmt numFmtId=\"" + std::to_string(i + 200) + "\" formatCode=\"0&quot;" + n + "&quot;\"/>";
        xf += "<xf numFmtId=\"" + std::to_string(i + 200) + "\"/>";
        righe += (i % 10000 == 0 ? "<row>" : "") + ("<c s=\"" + n + "\"><v>1</v></c>") + (i % 10000 == 9999 ? "</row>" : "");
    }
    righe += "<row>" + volte("<c r=\"A1\" s=\"99999\"><v>2</v></c>", 300000) + "</row>";
    // Each format is written out: this file cannot be a small one.
    v.push_back({"formati.xlsx", xlsx(righe, {}, formati + "</numFmts>" + xf + "</cellXfs>"),
                 "read 1 sheets, 100000 cells", false, 2u << 20});
    // Four sheets, each with a cell merged across the whole sheet, read and saved.
    std::string fogli;
    for (int i = 1; i <= 4; ++i)
        fogli += tabella("<table:table-row><table:table-cell table:number-columns-spanned=\"16384\" "
                         "table:number-rows-spanned=\"1048576\" office:value-type=\"float\" office:value=\"1\"/>"
                         "</table:table-row>",
                         "Foglio" + std::to_string(i));
    v.push_back({"unioni.ods", ods(fogli), "read 4 sheets, 4 cells\nsaved\n", true});
    // Nearly a million cells in rows written right to left, each cell going before all the others of its row:
    // about a second when each is put in one pass, over half a minute when each moves its row.
    std::string da_destra_61;
    for (int r = 1; r <= 61; ++r) da_destra_61 += da_destra(r);
    v.push_back({"da_destra.xlsx", xlsx(da_destra_61), "read 1 sheets, 999424 cells", false, 8u << 20, 20});
    return v;
}

TEST(SmallFilesThatExpand, EachReadOrRefusedWithinMemoryAndTime) {
    test::TempDir dir;
    for (const Espansione& x : espansioni()) {
        const std::string file = dir.dir() + x.nome;
        scrivi_zip(file, x.membri);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_LT(std::filesystem::file_size(file), x.byte_file) << x.nome;
        std::vector<std::string> argomenti = {LETTORE_CARTELLA, file};
        if (x.salva) argomenti.push_back(dir.dir() + "salvato.xlsx");
        const auto inizio = std::chrono::steady_clock::now();
        const test::EsitoLimitato e = test::esegui_limitato(argomenti, 256u << 20, x.secondi);
        const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        RecordProperty(x.nome, std::to_string(secondi));
        EXPECT_FALSE(e.fuori_tempo) << x.nome;
        EXPECT_EQ(e.codice, 0) << x.nome;
        EXPECT_EQ(e.uscita.substr(0, x.uscita.size()), x.uscita) << x.nome;
    }
}

// What a repeat, a column's style and a style naming another's stand for, cell by cell: a text repeated across
// three columns of a row repeated twice; columns 4 and 5 styled by their entry (the second entry repeated); a
// style for negative numbers naming one that names a third, whose first section shows the others.
TEST(SmallFilesThatExpand, RepeatsAndStylesNamedLandWhereTheFileSays) {
    test::TempDir dir;
    const std::string stili =
        "<number:number-style style:name=\"N0\"><number:number number:decimal-places=\"2\" "
        "number:min-integer-digits=\"1\"/></number:number-style>"
        "<number:number-style style:name=\"N1\"><number:text>-</number:text><number:number/>"
        "<style:map style:condition=\"value()&gt;=0\" style:apply-style-name=\"N0\"/></number:number-style>"
        "<number:number-style style:name=\"N2\"><number:text>(</number:text><number:number/><number:text>)</number:text>"
        "<style:map style:condition=\"value()&gt;=0\" style:apply-style-name=\"N1\"/></number:number-style>"
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N0\"/>"
        "<style:style style:name=\"ce2\" style:family=\"table-cell\" style:data-style-name=\"N2\"/>";
    const std::string righe =
        "<table:table-column table:number-columns-repeated=\"3\"/>"
        "<table:table-column table:default-cell-style-name=\"ce1\"/>"
        "<table:table-column table:number-columns-repeated=\"2\" table:default-cell-style-name=\"ce2\"/>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell table:number-columns-repeated=\"3\" "
        "office:value-type=\"string\"><text:p>ab<text:s text:c=\"2\"/>c</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"1.5\"/>"
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"float\" office:value=\"-7\"/>"
        "</table:table-row><table:table-row><table:table-cell table:number-columns-repeated=\"5\"/>"
        "<table:table-cell office:value-type=\"float\" office:value=\"7\"/></table:table-row>";
    const std::string file = dir.dir() + "ripetute.ods";
    scrivi_zip(file, ods(tabella(righe), stili));
    ASSERT_FALSE(HasFatalFailure());
    FoglioCalcolo f;
    const EsitoLettura e = leggi_cartella(file, f);
    ASSERT_TRUE(e.riuscita) << e.errore;
    std::vector<std::string> celle;
    f.per_celle([&](int r, int c) {
        celle.push_back(nome_cella(r, c) + "=" + f.testo_mostrato(r, c));
        return true;
    });
    EXPECT_EQ(celle, (std::vector<std::string>{"A1=ab  c", "B1=ab  c", "C1=ab  c", "D1=1,50", "E1=(7)", "F1=(7)",
                                               "A2=ab  c", "B2=ab  c", "C2=ab  c", "D2=1,50", "E2=(7)", "F2=(7)",
                                               "F3=7,00"}));
}

// Cells written in any order land as if written left to right, row by row: rows 3, 1, 2 each right to left
// (more cells than wait at once), then B1 written again as a text, a formula on cells of its row and a format
// on a cell before them.
TEST(SmallFilesThatExpand, CellsWrittenOutOfOrderReadByValue) {
    test::TempDir dir;
    const std::string righe = da_destra(3) + da_destra(1) + da_destra(2) +
                              "<row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is><t>due</t></is></c></row>"
                              "<row r=\"2\"><c r=\"C2\"><f>D2*2</f></c><c r=\"A2\" s=\"1\"><v>0.5</v></c></row>";
    const std::string stili = "<numFmts><numFmt numFmtId=\"200\" formatCode=\"0.00\"/></numFmts>"
                              "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"200\"/></cellXfs>";
    const std::string file = dir.dir() + "disordine.xlsx";
    scrivi_zip(file, xlsx(righe, {}, stili));
    ASSERT_FALSE(HasFatalFailure());
    FoglioCalcolo f;
    const EsitoLettura e = leggi_cartella(file, f);
    ASSERT_TRUE(e.riuscita) << e.errore;
    int riga = 1, colonna = 0, celle = 0, diverse = 0;
    f.per_celle([&](int r, int c) {
        // Each cell once, in order, with its column's number.
        if (std::pair(r, c) != (colonna == MASSIMO_COLONNE ? std::pair(riga + 1, 1) : std::pair(riga, colonna + 1)))
            ++diverse;
        riga = r;
        colonna = c;
        ++celle;
        const bool altra = (r == 1 && c == 2) || (r == 2 && c <= 3);
        if (!altra && f.valore(r, c).numero != c) ++diverse;
        return true;
    });
    EXPECT_EQ(celle, 3 * MASSIMO_COLONNE);
    EXPECT_EQ(diverse, 0);
    EXPECT_EQ(f.testo_mostrato(1, 2), "due");
    EXPECT_EQ(f.formula(2, 3), "D2*2");
    EXPECT_EQ(f.valore(2, 3).numero, 8);
    EXPECT_EQ(f.testo_mostrato(2, 1), "0,50");
    EXPECT_EQ(f.testo_mostrato(2, 2), "2");
    EXPECT_EQ(f.testo_mostrato(3, 1), "1");
}

}  // namespace
}  // namespace office
