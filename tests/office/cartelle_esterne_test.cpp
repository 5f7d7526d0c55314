// Workbooks made by other programs (tests/office/dati/fogli, with the script that made them): every sheet,
// cell, formula, number format and merged area read as the other program shows them, and saved and read
// again the same.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "office/cartella.h"
#include "office/lettura_celle.h"
#include "support/processi.h"
#include "support/temp_dir.h"

namespace office {
namespace {

std::string dati(const char* nome) { return std::string(CARTELLA_FOGLI) + nome; }

// A cell as the user sees it: the text shown, and the formula behind it.
struct Attesa {
    const char* foglio;
    const char* cella;
    const char* mostrato;
    const char* formula;  // "" for none
};

const FoglioCalcolo& foglio_di(const Cartella& c, const std::string& nome) {
    for (const auto& f : c.fogli)
        if (f.nome() == nome) return f;
    throw std::runtime_error("no sheet " + nome);
}

void come_mostrate(const Cartella& c, const std::vector<Attesa>& attese, const std::string& origine) {
    for (const Attesa& a : attese) {
        int r = 0, k = 0;
        ASSERT_TRUE(leggi_nome_cella(a.cella, r, k));
        const FoglioCalcolo& f = foglio_di(c, a.foglio);
        EXPECT_EQ(f.testo_mostrato(r, k), a.mostrato) << origine << " " << a.foglio << "!" << a.cella;
        EXPECT_EQ(f.formula(r, k), a.formula) << origine << " " << a.foglio << "!" << a.cella;
    }
}

// Every sheet the same by value: name, visibility, merged areas, and each cell's value, formula and number
// format.
void stesse_cartelle(const Cartella& a, const Cartella& b) {
    ASSERT_EQ(a.fogli.size(), b.fogli.size());
    for (std::size_t i = 0; i < a.fogli.size(); ++i) {
        const FoglioCalcolo &x = a.fogli[i], &y = b.fogli[i];
        EXPECT_EQ(x.nome(), y.nome());
        EXPECT_EQ(x.nascosto(), y.nascosto()) << x.nome();
        EXPECT_EQ(x.celle_unite(), y.celle_unite()) << x.nome();
        EXPECT_EQ(x.protetto(), y.protetto()) << x.nome();
        for (const FoglioCalcolo* f : {&x, &y})
            f->per_celle([&](int r, int c) {
                const Valore v = x.valore(r, c), w = y.valore(r, c);
                EXPECT_TRUE(v.tipo == w.tipo && v.numero == w.numero && v.testo == w.testo)
                    << x.nome() << "!" << nome_cella(r, c);
                EXPECT_EQ(x.formula(r, c), y.formula(r, c)) << x.nome() << "!" << nome_cella(r, c);
                EXPECT_EQ(x.formato_cella(r, c).formato, y.formato_cella(r, c).formato)
                    << x.nome() << "!" << nome_cella(r, c);
                EXPECT_EQ(x.collegamento(r, c), y.collegamento(r, c)) << x.nome() << "!" << nome_cella(r, c);
                return true;
            });
    }
}

std::vector<const FoglioCalcolo*> tutti(const Cartella& c) {
    std::vector<const FoglioCalcolo*> v;
    for (const auto& f : c.fogli) v.push_back(&f);
    return v;
}

void salva_e_rileggi(const Cartella& c, const std::string& file) {
    ASSERT_TRUE(scrivi_cartella(tutti(c), file, TipoFile::xlsx));
    Cartella riletta;
    const EsitoLettura e = leggi_cartella(file, riletta);
    ASSERT_TRUE(e.riuscita) << e.errore;
    stesse_cartelle(c, riletta);
}

// Each sheet's name, or whether it is hidden.
template <class T = std::string>
std::vector<T> di_ogni_foglio(const Cartella& c, T (FoglioCalcolo::*cosa)() const) {
    std::vector<T> v;
    for (const auto& f : c.fogli) v.push_back((f.*cosa)());
    return v;
}
std::vector<std::string> nomi(const Cartella& c) { return di_ogni_foglio(c, &FoglioCalcolo::nome); }
std::vector<bool> nascosti(const Cartella& c) { return di_ogni_foglio(c, &FoglioCalcolo::nascosto); }

// Three sheets typed in Calc and saved by it as .xlsx and as .ods: both read alike.
TEST(OutsideWorkbooks, CalcWorkbookOfThreeSheetsReadsAsCalcShowsItAndSavesBack) {
    test::TempDir dir;
    for (const char* file : {"tre_fogli.xlsx", "tre_fogli.ods"}) {
        Cartella c;
        const EsitoLettura e = leggi_cartella(dati(file), c);
        ASSERT_TRUE(e.riuscita) << file << ": " << e.errore;
        EXPECT_EQ(nomi(c), (std::vector<std::string>{"Fatture", "Aliquote", "Note e testi"})) << file;
        EXPECT_TRUE(c.non_lette.empty()) << file;
        come_mostrate(c,
                      {{"Fatture", "A1", "Fatture di marzo", ""},
                       {"Fatture", "A3", "15/03/2025", ""},
                       {"Fatture", "A4", "29/02/2024", ""},
                       {"Fatture", "B3", "9.999.999.999,99", ""},
                       {"Fatture", "B4", "€ 1.234,50", ""},
                       {"Fatture", "C3", "€ 10.000.001.234,49", "B3+B4"},
                       {"Fatture", "C4", "€ 10.000.001.234,49", "SUM(B3:B4)"},
                       {"Aliquote", "B1", "12,50%", ""},
                       {"Aliquote", "A2", "Nota su due righe", ""},
                       {"Aliquote", "A4", "0,25", "B1*2"},
                       {"Note e testi", "A1", "Perché sì: «virgolette» & €", ""},
                       {"Note e testi", "C4", "-0,375", ""}},
                      file);
        EXPECT_EQ(c.fogli[0].valore(3, 1).numero, 45731);
        EXPECT_EQ(c.fogli[0].celle_unite(), (std::vector<Area>{{1, 1, 1, 3}})) << file;
        EXPECT_EQ(c.fogli[1].celle_unite(), (std::vector<Area>{{2, 1, 3, 2}})) << file;
        EXPECT_EQ(c.fogli[2].ultima_riga(), 4) << file;
        salva_e_rileggi(c, dir.dir() + "salvata.xlsx");
    }
}

// In Excel's manner: a formula filled down kept once and shared, "[$-410]" and currency formats, the short
// date and the percent by number, a text in rich-text runs.
TEST(OutsideWorkbooks, SharedFormulasAndExcelFormatsReadAndSaveBack) {
    test::TempDir dir;
    Cartella c;
    const EsitoLettura e = leggi_cartella(dati("excel_condivise.xlsx"), c);
    ASSERT_TRUE(e.riuscita) << e.errore;
    EXPECT_EQ(nomi(c), (std::vector<std::string>{"Vendite", "Riepilogo"}));
    come_mostrate(c,
                  {{"Vendite", "A1", "Vendite di marzo", ""},
                   {"Vendite", "B3", "1.234,50", ""},
                   {"Vendite", "C3", "3.703,50 €", "A3*B3"},
                   {"Vendite", "C4", "1,00 €", "A4*B4"},
                   {"Vendite", "C5", "99.999.999.999,90 €", "A5*B5"},
                   {"Vendite", "C6", "-7,00 €", "A6*B6"},
                   {"Vendite", "D3", "15/03/2025", ""},
                   {"Vendite", "D4", "01/03/2024", ""},
                   {"Riepilogo", "B1", "22,00%", ""},
                   {"Riepilogo", "B2", "22,00", "$A2*$B$1"},
                   {"Riepilogo", "B3", "11,00", "$A3*$B$1"}},
                  "excel_condivise.xlsx");
    EXPECT_EQ(c.fogli[0].celle_unite(), (std::vector<Area>{{1, 1, 1, 3}}));
    salva_e_rileggi(c, dir.dir() + "salvata.xlsx");
}


// What a workbook holds besides its values, in files made by Calc (.ods and .xlsx) and in Excel's manner: a
// hidden sheet, true/false cells, scientific, fraction and accounting formats kept as written; a named range,
// which the sheets do not keep, named. Saved and reopened, all of it comes back, the names no more.
TEST(OutsideWorkbooks, HiddenSheetsTrueFalseAndFormatsKeptNamesNamed) {
    test::TempDir dir;
    for (const char* file : {"conservati.ods", "conservati.xlsx"}) {
        Cartella c;
        const EsitoLettura e = leggi_cartella(dati(file), c);
        ASSERT_TRUE(e.riuscita) << file << ": " << e.errore;
        EXPECT_EQ(nomi(c), (std::vector<std::string>{"Conservati", "Nascosto"})) << file;
        EXPECT_EQ(nascosti(c), (std::vector<bool>{false, true})) << file;
        EXPECT_EQ(c.non_lette, std::vector<std::string>{NOMI_DEFINITI}) << file;
        come_mostrate(c,
                      {{"Conservati", "B1", "VERO", ""},
                       {"Conservati", "C1", "FALSO", ""},
                       {"Conservati", "B2", "1,23E+04", ""},
                       {"Conservati", "C2", "1 1/2", ""},
                       {"Conservati", "D2", "2 1/4", ""},
                       {"Conservati", "E2", "-1.234,50 € ", ""},
                       {"Conservati", "F2", "1.234,50 € ", ""},
                       {"Nascosto", "A1", "0,22", ""}},
                      file);
        EXPECT_EQ(c.fogli[0].valore(1, 2).numero, 1);
        EXPECT_EQ(c.fogli[0].valore(1, 3).numero, 0);
        const std::string salvata = dir.dir() + "conservati_salvata.xlsx";
        salva_e_rileggi(c, salvata);
        Cartella riletta;
        ASSERT_TRUE(leggi_cartella(salvata, riletta).riuscita);
        EXPECT_TRUE(riletta.non_lette.empty()) << file;
    }
}

// A workbook of the 1904 date system in Excel's manner: its serials are the dates they are there, ISO date
// cells are dates, a time alone and a plain number stay as they are; saved, the same dates come back.
TEST(OutsideWorkbooks, DatesOfA1904WorkbookAndIsoDatesReadAsTheirDates) {
    test::TempDir dir;
    Cartella c;
    const EsitoLettura e = leggi_cartella(dati("excel_1904.xlsx"), c);
    ASSERT_TRUE(e.riuscita) << e.errore;
    EXPECT_EQ(nomi(c), (std::vector<std::string>{"Nascosto", "Date"}));
    EXPECT_EQ(nascosti(c), (std::vector<bool>{true, false}));
    EXPECT_EQ(c.non_lette, std::vector<std::string>{NOMI_DEFINITI});
    come_mostrate(c,
                  {{"Date", "B1", "15/03/2025", ""},
                   {"Date", "C1", "15/03/2025 18:00", ""},
                   {"Date", "E1", "12:00", ""},
                   {"Date", "F1", "44269", ""},
                   {"Date", "B2", "15/03/2025", ""},
                   {"Date", "C2", "29/02/2024", ""},
                   {"Date", "D2", "15/03/2025 18:00", ""},
                   {"Date", "B3", "VERO", ""},
                   {"Date", "C3", "FALSO", ""},
                   {"Date", "B4", "1,23E+04", ""},
                   {"Date", "C4", "1 1/2", ""},
                   {"Date", "D4", "-1.234,50 ", ""},
                   {"Date", "E4", " 1.234,50 € ", ""},
                   {"Date", "F4", " -   € ", ""}},
                  "excel_1904.xlsx");
    const FoglioCalcolo& d = foglio_di(c, "Date");
    EXPECT_EQ(d.valore(1, 2).numero, 45731);
    EXPECT_EQ(d.formula(1, 4), "B1+1");
    EXPECT_EQ(d.valore(1, 4).numero, 45732);
    salva_e_rileggi(c, dir.dir() + "date_salvata.xlsx");

    // Calc read the same workbook and saved it as .ods (the dates as dates, true and false as TRUE() and
    // FALSE(), formats in a section for each sign): the same dates, the hidden sheet hidden, the other formats
    // shown alike. Calc's short date follows the locale it ran in, and a number made from a date or an ISO date
    // without a date format stays a number of its 1904 system there.
    Cartella calc;
    const EsitoLettura l = leggi_cartella(dati("excel_1904.ods"), calc);
    ASSERT_TRUE(l.riuscita) << l.errore;
    EXPECT_EQ(nascosti(calc), nascosti(c));
    ASSERT_EQ(nomi(calc), nomi(c));
    const FoglioCalcolo& dc = foglio_di(calc, "Date");
    for (const char* cella : {"B1", "C1", "E1", "B2", "D2", "B3", "C3", "B4", "C4", "D4", "E4", "F4"}) {
        int r = 0, k = 0;
        ASSERT_TRUE(leggi_nome_cella(cella, r, k));
        EXPECT_EQ(dc.valore(r, k).numero, d.valore(r, k).numero) << cella;
        // Calc made the .ods in an English locale, where the accounting format by number (D4) is in dollars'
        // manner, " (1.234,50)"; and F4's zero, whose "??" shows two blanks, keeps none in its .ods.
        const std::string_view nome(cella);
        if (nome != "B1" && nome != "B2" && nome != "D4" && nome != "F4") {
            EXPECT_EQ(dc.testo_mostrato(r, k), d.testo_mostrato(r, k)) << cella;
        }
    }
}

// The first sheet as Calc shows it in an Italian locale: its CSV of the texts as shown, "" for an empty cell.
std::vector<std::vector<std::string>> mostrate_da_calc(const std::string& csv) {
    std::ifstream in(csv, std::ios::binary);
    std::vector<std::vector<std::string>> righe;
    for (std::string riga; std::getline(in, riga);) {
        righe.emplace_back();
        std::size_t da = 0;
        for (std::size_t p; (p = riga.find(';', da)) != std::string::npos; da = p + 1)
            righe.back().push_back(riga.substr(da, p - da));
        righe.back().push_back(riga.substr(da));
    }
    return righe;
}

// `csv` in the tests' data, or a path.
void come_calc(const FoglioCalcolo& f, const std::string& csv, const std::string& origine) {
    const auto righe = mostrate_da_calc(csv.find('/') == std::string::npos ? dati(csv.c_str()) : csv);
    ASSERT_FALSE(righe.empty()) << csv;
    for (std::size_t r = 0; r < righe.size(); ++r)
        for (std::size_t c = 0; c < righe[r].size(); ++c)
            EXPECT_EQ(f.testo_mostrato(static_cast<int>(r + 1), static_cast<int>(c + 1)), righe[r][c])
                << origine << " " << nome_cella(static_cast<int>(r + 1), static_cast<int>(c + 1));
}

// Made by Calc from one flat workbook, as .xlsx and .ods: numbers shown in thousands and millions show as Calc
// shows them; hyperlinks and the protected sheet are kept; the validation list, the conditional format, the
// filter and the chart are named, each as what it is (the chart's stand-in picture no picture, the filter's
// range no name). Saved and reopened, what is kept comes back.
TEST(OutsideWorkbooks, ScaledFormatsLinksAndProtectionKeptTheRestNamed) {
    test::TempDir dir;
    for (const char* file : {"elementi.xlsx", "elementi.ods"}) {
        SCOPED_TRACE(file);
        Cartella c;
        const EsitoLettura e = leggi_cartella(dati(file), c);
        ASSERT_TRUE(e.riuscita) << e.errore;
        ASSERT_EQ(nomi(c), (std::vector<std::string>{"Importi", "Protetto", "Elenco"}));
        come_calc(c.fogli[0], "elementi_calc.csv", file);
        EXPECT_EQ(c.fogli[0].testo_mostrato(1, 1), "1.235");
        EXPECT_EQ(c.fogli[0].valore(1, 1).numero, 1234567890);
        EXPECT_EQ(c.fogli[0].collegamento(1, 2), "https://www.esempio.it/fatture/marzo%202025.pdf");
        EXPECT_EQ(c.fogli[0].collegamento(2, 2), "#Elenco!A1");
        EXPECT_EQ(c.fogli[0].collegamento(3, 2), "mailto:amministrazione@esempio.it");
        EXPECT_EQ(c.fogli[0].collegamento(1, 1), "");
        EXPECT_EQ(c.fogli[1].protetto(), (Protezione{true, ""}));
        EXPECT_FALSE(c.fogli[0].protetto().attiva);
        std::vector<std::string> nominate = c.non_lette;
        std::sort(nominate.begin(), nominate.end());
        std::vector<std::string> attese{GRAFICI, FILTRI, CONVALIDE, FORMATI_CONDIZIONALI};
        std::sort(attese.begin(), attese.end());
        EXPECT_EQ(nominate, attese);
        salva_e_rileggi(c, dir.dir() + "elementi_salvata.xlsx");
        Cartella riletta;
        ASSERT_TRUE(leggi_cartella(dir.dir() + "elementi_salvata.xlsx", riletta).riuscita);
        EXPECT_TRUE(riletta.non_lette.empty());
        come_calc(riletta.fogli[0], "elementi_calc.csv", std::string(file) + " saved");
    }
}

// Excel's currency formats by number, which the file does not spell out, show as Calc shows them in an Italian
// locale (euros, the minus before the sign); the short hash of a sheet's password is written back.
TEST(OutsideWorkbooks, CurrencyFormatsByNumberShowAsCalcShowsThemAndThePasswordHashIsKept) {
    test::TempDir dir;
    Cartella c;
    const EsitoLettura e = leggi_cartella(dati("excel_contabili.xlsx"), c);
    ASSERT_TRUE(e.riuscita) << e.errore;
    come_calc(c.fogli[0], "excel_contabili_calc.csv", "excel_contabili.xlsx");
    EXPECT_EQ(c.fogli[0].testo_mostrato(1, 4), "-€ 1.234,50 ");
    EXPECT_EQ(c.fogli[1].protetto(), (Protezione{true, "CC3D"}));
    EXPECT_TRUE(c.non_lette.empty());
    const std::string salvata = dir.dir() + "contabili_salvata.xlsx";
    salva_e_rileggi(c, salvata);
    Cartella riletta;
    ASSERT_TRUE(leggi_cartella(salvata, riletta).riuscita);
    come_calc(riletta.fogli[0], "excel_contabili_calc.csv", "saved");
}

void scrivi_file(const std::string& percorso, const std::string& contenuto) {
    std::ofstream(percorso, std::ios::binary) << contenuto;
}

// The workbook `file` of the tests' data read into `c`, its first sheet shown as Calc shows it (`csv`); saved,
// reopened the same and shown alike.
void come_calc_e_salvata(const char* file, const char* csv, Cartella& c) {
    const EsitoLettura e = leggi_cartella(dati(file), c);
    ASSERT_TRUE(e.riuscita) << e.errore;
    come_calc(c.fogli[0], csv, file);
    test::TempDir dir;
    const std::string salvata = dir.dir() + "salvata.xlsx";
    salva_e_rileggi(c, salvata);
    Cartella riletta;
    ASSERT_TRUE(leggi_cartella(salvata, riletta).riuscita);
    come_calc(riletta.fogli[0], csv, "saved");
}

// A timesheet Calc saved as .xlsx and as .ods: the totals over a day under "[HH]:MM", "[H]:MM:SS" and "[MM]:SS",
// the negative balance, and "hh:mm" wrapping past a day, shown as Calc shows them; saved and reopened alike.
TEST(OutsideWorkbooks, ElapsedTimesOfATimesheetShowAsCalcShowsThemAndSaveBack) {
    for (const char* file : {"ore.xlsx", "ore.ods"}) {
        SCOPED_TRACE(file);
        Cartella c;
        ASSERT_NO_FATAL_FAILURE(come_calc_e_salvata(file, "ore_calc.csv", c));
        EXPECT_TRUE(c.non_lette.empty());
        EXPECT_EQ(c.fogli[0].testo_mostrato(22, 2), "180:30");
        EXPECT_EQ(c.fogli[0].testo_mostrato(23, 2), "-19:30");
    }
}

// A copy of the tests' workbook `file`, as `copia`, with each text of `cambi` replaced (once) by its
// replacement in the member `membro`.
void copia_cambiata(const char* file, const std::string& copia, const char* membro,
                    const std::vector<std::pair<std::string, std::string>>& cambi) {
    std::filesystem::copy_file(dati(file), copia, std::filesystem::copy_options::overwrite_existing);
    int errore = 0;
    zip_t* z = zip_open(copia.c_str(), 0, &errore);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, membro, 0, &st), 0);
    std::string xml(static_cast<std::size_t>(st.size), '\0');
    zip_file_t* f = zip_fopen(z, membro, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(zip_fread(f, xml.data(), st.size), static_cast<zip_int64_t>(st.size));
    zip_fclose(f);
    for (const auto& [da, a] : cambi) {
        const std::size_t p = xml.find(da);
        ASSERT_NE(p, std::string::npos) << da;
        xml.replace(p, da.size(), a);
    }
    ASSERT_GE(zip_file_add(z, membro, zip_source_buffer(z, xml.data(), xml.size(), 0), ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// The same copy read into `c`: it opens.
void letta_cambiata(const char* file, const std::string& copia, const char* membro,
                    const std::vector<std::pair<std::string, std::string>>& cambi, Cartella& c) {
    ASSERT_NO_FATAL_FAILURE(copia_cambiata(file, copia, membro, cambi));
    const EsitoLettura e = leggi_cartella(copia, c);
    ASSERT_TRUE(e.riuscita) << e.errore;
}

// A reference that names the formula's own sheet, as the other programs write one made by clicking, reads as
// the same formula without the name, its case aside; one that names every sheet from one to another does not.
TEST(OutsideWorkbooks, AFormulaNamingItsOwnSheetReadsAsTheSameFormula) {
    test::TempDir dir;
    struct Caso {
        const char* file;
        const char* membro;
        std::vector<std::pair<std::string, std::string>> cambi;
        std::vector<Attesa> attese;
    };
    for (const Caso& k :
         {Caso{"tre_fogli.ods", "content.xml", {{"of:=[.B1]*2", "of:=[$Aliquote.B1]*2"}}, {{"Aliquote", "A4", "0,25", "B1*2"}}},
          Caso{"tre_fogli.xlsx",
               "xl/worksheets/sheet1.xml",
               {{">B3+B4<", ">Fatture!B3+'fatture'!B4<"}, {">SUM(B3:B4)<", ">SUM(FATTURE!B3:B4)<"}},
               {{"Fatture", "C3", "€ 10.000.001.234,49", "B3+B4"}, {"Fatture", "C4", "€ 10.000.001.234,49", "SUM(B3:B4)"}}},
          Caso{"excel_condivise.xlsx",
               "xl/worksheets/sheet1.xml",
               {{">A3*B3<", ">Vendite!A3*B3<"}},
               {{"Vendite", "C3", "3.703,50 €", "A3*B3"}, {"Vendite", "C6", "-7,00 €", "A6*B6"}}}}) {
        SCOPED_TRACE(k.file);
        Cartella originale, cambiata;
        ASSERT_TRUE(leggi_cartella(dati(k.file), originale).riuscita);
        ASSERT_NO_FATAL_FAILURE(letta_cambiata(k.file, dir.dir() + "cambiata" + std::filesystem::path(k.file).extension().string(),
                                               k.membro, k.cambi, cambiata));
        stesse_cartelle(originale, cambiata);
        come_mostrate(cambiata, k.attese, k.file);
    }
    EXPECT_EQ(lettura::senza_proprio_foglio("Aliquote:Fatture!A1+'Fatture'!A2", "Fatture"), "Aliquote:Fatture!A1+A2");
    EXPECT_EQ(lettura::senza_proprio_foglio("\"Fatture!A1\"&'O''Neil'!B1", "O'Neil"), "\"Fatture!A1\"&B1");
}

// Calc 7.4 saves times of an Excel file a hair under a whole hour as durations of a negative minute padded
// to two digits ("PT1081444H0-1M59.999999162S"): read with each component summed with its sign, the value
// they were written from (Calc itself reads such a duration back as 0 and shows 00:00:00). A value no reading
// takes costs its cell alone, which is named.
TEST(OutsideWorkbooks, CalcDurationsReadByTheirComponentsAndAnUnreadableValueCostsItsCell) {
    Cartella c;
    const EsitoLettura e = leggi_cartella(dati("durate.ods"), c);
    ASSERT_TRUE(e.riuscita) << e.errore;
    EXPECT_TRUE(c.non_lette.empty());
    const FoglioCalcolo& f = c.fogli[0];
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(f.valore(1, k).numero, 1081444.0 / 24, 1e-9) << k;
        EXPECT_EQ(f.testo_mostrato(1, k), "04:00:00") << k;
    }
    EXPECT_EQ(f.testo_mostrato(1, 4), "00:01:00");

    test::TempDir dir;
    const std::pair<std::string, std::string> illeggibile{"PT1081444H0-1M59.999998324S", "PT4H30X"};
    Cartella g;
    ASSERT_NO_FATAL_FAILURE(letta_cambiata("durate.ods", dir.dir() + "durate.ods", "content.xml", {illeggibile}, g));
    EXPECT_EQ(g.non_lette, std::vector<std::string>{"un valore che non si legge (cella Durate!C1)"});
    EXPECT_EQ(g.fogli[0].trova(1, 3), nullptr);
    EXPECT_EQ(g.fogli[0].testo_mostrato(1, 2), "04:00:00");
    ASSERT_NO_FATAL_FAILURE(letta_cambiata("durate.ods", dir.dir() + "durate.ods", "content.xml",
                                           {illeggibile, {"PT00H01M00S", "P1H"}}, g));
    EXPECT_EQ(g.non_lette, std::vector<std::string>{"2 valori che non si leggono (il primo nella cella Durate!C1)"});

    // So in an .xlsx.
    Cartella o;
    ASSERT_NO_FATAL_FAILURE(letta_cambiata("ore.xlsx", dir.dir() + "ore.xlsx", "xl/worksheets/sheet1.xml",
                                           {{"<v>0.375</v>", "<v>0,375</v>"}}, o));
    EXPECT_EQ(o.non_lette, std::vector<std::string>{"un valore che non si legge (cella Ore!B2)"});
    EXPECT_EQ(o.fogli[0].trova(2, 2), nullptr);
    EXPECT_EQ(o.fogli[0].testo_mostrato(3, 2), "09:00");
}

// Durations as an .ods may write them: days, a sign before the whole, padding zeros; anything else unread.
TEST(OutsideWorkbooks, DurationsOfEveryFormCalcWritesAreRead) {
    test::TempDir dir;
    struct Caso {
        const char* durata;
        double giorni;  // -1 for unreadable
    };
    const std::vector<Caso> casi{{"PT10H30M00S", 10.5 / 24}, {"-PT19H30M00S", -19.5 / 24}, {"P1DT12H", 1.5},
                                 {"PT0-1M", -1.0 / 1440}, {"PT00H00M1.5S", 1.5 / 86400},
                                 {"PT", -1}, {"PT1H-", -1}, {"PT1.2.3S", -1}, {"P1H", -1}, {"PTinfS", -1},
                                 {"PT1e3S", -1}, {"1H", -1}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.durata);
        Cartella c;
        ASSERT_NO_FATAL_FAILURE(
            letta_cambiata("durate.ods", dir.dir() + "una.ods", "content.xml", {{"PT00H01M00S", k.durata}}, c));
        if (k.giorni == -1) {
            EXPECT_EQ(c.fogli[0].trova(1, 4), nullptr);
            EXPECT_EQ(c.non_lette.size(), 1u);
        } else {
            EXPECT_NEAR(c.fogli[0].valore(1, 4).numero, k.giorni, 1e-12);
            EXPECT_TRUE(c.non_lette.empty());
        }
    }
}

// A percentage with "," after it (Excel's "0.0%,", Calc's "0.0%\,") and texts under a format's text section
// show as Calc shows them, from .xlsx and .ods; saved and reopened alike.
TEST(OutsideWorkbooks, TextSectionsAndASeparatorAfterThePercentShowAsCalcShowsThem) {
    for (const char* file : {"formati_excel.xlsx", "formati.xlsx", "formati.ods"}) {
        SCOPED_TRACE(file);
        Cartella c;
        ASSERT_NO_FATAL_FAILURE(come_calc_e_salvata(file, "formati_excel_calc.csv", c));
        EXPECT_EQ(c.fogli[0].valore(1, 2).testo, "libero");
    }
}

// What cannot be read is refused with its name and what to do; what the sheets cannot hold is named.
TEST(OutsideWorkbooks, WhatIsNotReadIsNamed) {
    test::TempDir dir;
    struct Caso {
        std::string file;
        std::vector<std::string> nel_messaggio;
    };
    scrivi_file(dir.dir() + "vecchia.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    scrivi_file(dir.dir() + "vecchia.xlsx", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));  // named wrongly
    scrivi_file(dir.dir() + "note.doc", "testo");
    scrivi_file(dir.dir() + "rotta.xlsx", std::string("PK\3\4", 4) + std::string(60, 'x'));
    scrivi_file(dir.dir() + "virgolette.csv", "Voce;Nota\nSconto;\"fine mese\n");
    // A Writer document: an OpenDocument archive of another kind.
    const std::string testo = dir.dir() + "testo.ods";
    {
        int errore = 0;
        zip_t* z = zip_open(testo.c_str(), ZIP_CREATE, &errore);
        ASSERT_NE(z, nullptr);
        static const char tipo[] = "application/vnd.oasis.opendocument.text";
        ASSERT_GE(zip_file_add(z, "mimetype", zip_source_buffer(z, tipo, sizeof tipo - 1, 0), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    // Calc's and another program's workbooks whose formula reads another sheet, or the sheet cannot compute.
    ASSERT_NO_FATAL_FAILURE(copia_cambiata("tre_fogli.ods", dir.dir() + "rimando.ods", "content.xml",
                                           {{"of:=[.B1]*2", "of:=[$Fatture.B1]*2"}}));
    ASSERT_NO_FATAL_FAILURE(copia_cambiata("tre_fogli.ods", dir.dir() + "funzione.ods", "content.xml",
                                           {{"of:=[.B1]*2", "of:=CUBEVALUE([.B1])"}}));
    ASSERT_NO_FATAL_FAILURE(copia_cambiata("tre_fogli.xlsx", dir.dir() + "funzione.xlsx",
                                           "xl/worksheets/sheet1.xml", {{">B3+B4<", ">CUBEVALUE(B3)<"}}));
    // More sheets than the window opens, in Calc's and another program's workbook.
    std::string fogli_xlsx, tabelle_ods;
    for (int i = 0; i <= 256; ++i) {
        fogli_xlsx += "<sheet name=\"F" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i + 4) + "\" r:id=\"rId2\"/>";
        tabelle_ods += "<table:table table:name=\"F" + std::to_string(i) + "\"/>";
    }
    ASSERT_NO_FATAL_FAILURE(copia_cambiata("tre_fogli.xlsx", dir.dir() + "fogli.xlsx", "xl/workbook.xml",
                                           {{"<sheets>", "<sheets>" + fogli_xlsx}}));
    ASSERT_NO_FATAL_FAILURE(copia_cambiata("tre_fogli.ods", dir.dir() + "fogli.ods", "content.xml",
                                           {{"</office:spreadsheet>", tabelle_ods + "</office:spreadsheet>"}}));
    const std::vector<std::string> troppi_fogli = {"più di 256 fogli", "dividerne i fogli in più file"};
    const std::vector<std::string> col_valore = {
        "non è supportata", "sostituire la formula con il suo valore", "aprire di nuovo il file"};
    for (const Caso& k :
         {Caso{dati("altro_foglio.xlsx"), {"Rimandi!A1", "Vendite!A3", "altro foglio", "con il suo valore"}},
          Caso{dir.dir() + "rimando.ods", {"Aliquote!A4", "Fatture!B1", "altro foglio", "con il suo valore"}},
          Caso{dir.dir() + "funzione.ods", col_valore},
          Caso{dir.dir() + "fogli.xlsx", troppi_fogli},
          Caso{dir.dir() + "fogli.ods", troppi_fogli},
          Caso{dir.dir() + "funzione.xlsx", col_valore},
          Caso{dir.dir() + "vecchia.xls", {".xls", ".xlsx o .ods"}},
          Caso{dir.dir() + "vecchia.xlsx", {".xls", ".xlsx o .ods"}},
          Caso{dir.dir() + "note.doc", {".xlsx, .ods o .csv", "nel programma che l'ha creato"}},
          Caso{dir.dir() + "rotta.xlsx", {"danneggiato", "salvarlo di nuovo come .xlsx o .ods"}},
          Caso{testo, {"opendocument.text", "scegliere un file .xlsx, .ods o .csv"}},
          Caso{dir.dir() + "virgolette.csv", {"virgolette non chiuse", "chiudere le virgolette"}},
          Caso{dir.dir() + "sparita.xlsx", {"controllare che esista ancora"}},
          Caso{dir.dir() + "sparito.csv", {"controllare che esista ancora"}}}) {
        Cartella c;
        c.fogli.emplace_back();
        c.fogli[0].imposta_testo(1, 1, "resta");
        const EsitoLettura e = leggi_cartella(k.file, c);
        EXPECT_FALSE(e.riuscita) << k.file;
        for (const auto& parola : k.nel_messaggio) EXPECT_NE(e.errore.find(parola), std::string::npos) << e.errore;
        ASSERT_EQ(c.fogli.size(), 1u);
        EXPECT_EQ(c.fogli[0].testo(1, 1), "resta");
    }

    // Charts and pictures in an otherwise readable workbook: read, and named.
    const std::string con_grafico = dir.dir() + "con_grafico.xlsx";
    std::filesystem::copy_file(dati("tre_fogli.xlsx"), con_grafico);
    int errore = 0;
    zip_t* z = zip_open(con_grafico.c_str(), 0, &errore);
    ASSERT_NE(z, nullptr);
    for (const char* membro : {"xl/charts/chart1.xml", "xl/media/image1.png"})
        ASSERT_GE(zip_file_add(z, membro, zip_source_buffer(z, "x", 1, 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    Cartella c;
    ASSERT_TRUE(leggi_cartella(con_grafico, c).riuscita);
    EXPECT_EQ(c.non_lette, (std::vector<std::string>{"grafici", "immagini"}));
    EXPECT_EQ(c.fogli.size(), 3u);

    // A sheet protected with a password kept as a long hash, which the writer cannot write: the sheet stays
    // protected, and the password is named.
    const std::string lunga = dir.dir() + "password_lunga.xlsx";
    std::filesystem::copy_file(dati("excel_contabili.xlsx"), lunga);
    z = zip_open(lunga.c_str(), 0, &errore);
    ASSERT_NE(z, nullptr);
    static const std::string foglio =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
        "<c r=\"A1\"><v>22</v></c></row></sheetData><sheetProtection algorithmName=\"SHA-512\" hashValue=\"aGFzaA==\" "
        "saltValue=\"c2FsZQ==\" spinCount=\"100000\" sheet=\"1\"/></worksheet>";
    ASSERT_GE(zip_file_add(z, "xl/worksheets/sheet2.xml", zip_source_buffer(z, foglio.data(), foglio.size(), 0),
                           ZIP_FL_OVERWRITE),
              0);
    ASSERT_EQ(zip_close(z), 0);
    Cartella p;
    ASSERT_TRUE(leggi_cartella(lunga, p).riuscita);
    EXPECT_EQ(p.non_lette, std::vector<std::string>{PASSWORD_PROTEZIONE});
    EXPECT_EQ(p.fogli[1].protetto(), (Protezione{true, ""}));
}

}  // namespace
}  // namespace office

namespace office {
namespace {

// Calc opens the workbook `file` and saves it as `tipo` into `dir`/`tipo`/ under the same name: that file's
// path, "" when Calc failed.
// Calc runs in an Italian locale, where it shows numbers as the sheet does. A CSV filter ("csv:...,1") writes
// the sheet it names as "<name>-<sheet>.csv": that file.
std::string salvata_da_calc(const char* soffice, const std::string& dir, const std::string& file, const std::string& tipo) {
    const std::string estensione = tipo.substr(0, tipo.find(':'));
    const std::string uscita = dir + estensione + "/";
    std::filesystem::create_directories(uscita);
    const pid_t pid = test::avvia_processo({"/usr/bin/env", "LC_ALL=it_IT.UTF-8", soffice,
                                            "-env:UserInstallation=file://" + dir + "profilo", "--headless",
                                            "--convert-to", tipo, "--outdir", uscita, file});
    if (test::attendi_processo(pid) != 0) return {};
    const std::string stem = std::filesystem::path(file).stem().string();
    if (estensione == "csv" && tipo != estensione)
        for (const auto& e : std::filesystem::directory_iterator(uscita))
            if (e.path().filename().string().rfind(stem + "-", 0) == 0) return e.path().string();
    return uscita + stem + "." + estensione;
}

// Calc itself opens what "Salva" wrote and saves it again, as .ods and as .xlsx: every sheet, merged area,
// formula and format comes back. Run by scripts/libreoffice.sh (BRIXO_SOFFICE names the program).
TEST(LibreOfficeWorkbooks, CalcReopensEverySheetSavedAndSavesItBack) {
    const char* soffice = std::getenv("BRIXO_SOFFICE");
    if (!soffice) GTEST_SKIP() << "BRIXO_SOFFICE not set: run scripts/libreoffice.sh";
    test::TempDir dir;
    Cartella c;
    ASSERT_TRUE(leggi_cartella(dati("tre_fogli.ods"), c).riuscita);
    const std::string nostro = dir.dir() + "nostro.xlsx";
    ASSERT_TRUE(scrivi_cartella(tutti(c), nostro, TipoFile::xlsx));
    for (const char* tipo : {"ods", "xlsx"}) {
        const std::string salvata = salvata_da_calc(soffice, dir.dir(), nostro, tipo);
        ASSERT_FALSE(salvata.empty()) << tipo;
        Cartella riletta;
        const EsitoLettura e = leggi_cartella(salvata, riletta);
        ASSERT_TRUE(e.riuscita) << tipo << ": " << e.errore;
        EXPECT_EQ(nomi(riletta), nomi(c)) << tipo;
        for (std::size_t i = 0; i < c.fogli.size(); ++i)
            EXPECT_EQ(riletta.fogli[i].celle_unite(), c.fogli[i].celle_unite()) << tipo << " " << c.fogli[i].nome();
        come_mostrate(riletta,
                      {{"Fatture", "A3", "15/03/2025", ""},
                       {"Fatture", "B3", "9.999.999.999,99", ""},
                       {"Fatture", "B4", "€ 1.234,50", ""},
                       {"Fatture", "C4", "€ 10.000.001.234,49", "SUM(B3:B4)"},
                       {"Aliquote", "B1", "12,50%", ""},
                       {"Aliquote", "A4", "0,25", "B1*2"},
                       {"Note e testi", "A1", "Perché sì: «virgolette» & €", ""}},
                      tipo);
    }
}

// Calc opens what "Salva" wrote of workbooks with a hidden sheet, true/false cells, kept formats and 1904 dates,
// and saves it as .ods: the hidden sheet stays hidden, every cell has its value and shows alike (true and false
// as VERO and FALSO).
TEST(LibreOfficeWorkbooks, CalcKeepsHiddenSheetsTrueFalseFormatsAndDatesSaved) {
    const char* soffice = std::getenv("BRIXO_SOFFICE");
    if (!soffice) GTEST_SKIP() << "BRIXO_SOFFICE not set: run scripts/libreoffice.sh";
    test::TempDir dir;
    for (const char* file : {"conservati.ods", "excel_1904.xlsx"}) {
        SCOPED_TRACE(file);
        Cartella c;
        ASSERT_TRUE(leggi_cartella(dati(file), c).riuscita);
        const std::string nostro = dir.dir() + std::filesystem::path(file).stem().string() + ".xlsx";
        ASSERT_TRUE(scrivi_cartella(tutti(c), nostro, TipoFile::xlsx));
        const std::string ods = salvata_da_calc(soffice, dir.dir(), nostro, "ods");
        ASSERT_FALSE(ods.empty());
        Cartella riletta;
        const EsitoLettura e = leggi_cartella(ods, riletta);
        ASSERT_TRUE(e.riuscita) << e.errore;
        EXPECT_EQ(nomi(riletta), nomi(c));
        EXPECT_EQ(nascosti(riletta), nascosti(c));
        // Calc's .ods keeps no blank of a "?" placeholder ("-"?? shows " - " there): blanks in a row count as one.
        auto spazi_uniti = [](std::string t) {
            t.erase(std::unique(t.begin(), t.end(), [](char a, char b) { return a == ' ' && b == ' '; }), t.end());
            return t;
        };
        for (std::size_t i = 0; i < c.fogli.size(); ++i)
            c.fogli[i].per_celle([&](int r, int k) {
                EXPECT_EQ(spazi_uniti(riletta.fogli[i].testo_mostrato(r, k)), spazi_uniti(c.fogli[i].testo_mostrato(r, k)))
                    << c.fogli[i].nome() << "!" << nome_cella(r, k);
                EXPECT_EQ(riletta.fogli[i].valore(r, k).numero, c.fogli[i].valore(r, k).numero)
                    << c.fogli[i].nome() << "!" << nome_cella(r, k);
                return true;
            });
    }
}

// Calc opens what "Salva" wrote of the workbooks with scaled and currency formats, links and protected sheets,
// and saves it as .ods: it shows every cell as it showed the original, and keeps the links and the protection.
TEST(LibreOfficeWorkbooks, CalcShowsScaledAndCurrencyFormatsAndKeepsLinksAndProtectionSaved) {
    const char* soffice = std::getenv("BRIXO_SOFFICE");
    if (!soffice) GTEST_SKIP() << "BRIXO_SOFFICE not set: run scripts/libreoffice.sh";
    test::TempDir dir;
    for (const auto& [file, csv] : {std::pair{"elementi.ods", "elementi_calc.csv"},
                                    std::pair{"excel_contabili.xlsx", "excel_contabili_calc.csv"}}) {
        SCOPED_TRACE(file);
        Cartella c;
        ASSERT_TRUE(leggi_cartella(dati(file), c).riuscita);
        const std::string nostro = dir.dir() + std::filesystem::path(file).stem().string() + ".xlsx";
        ASSERT_TRUE(scrivi_cartella(tutti(c), nostro, TipoFile::xlsx));
        const std::string ods = salvata_da_calc(soffice, dir.dir(), nostro, "ods");
        ASSERT_FALSE(ods.empty());
        Cartella riletta;
        const EsitoLettura e = leggi_cartella(ods, riletta);
        ASSERT_TRUE(e.riuscita) << e.errore;
        ASSERT_EQ(nomi(riletta), nomi(c));
        // Calc shows its .ods as it showed the original, but for the blanks of "?" placeholders, which its
        // .ods does not keep: what we read of it is compared with what Calc shows of it.
        const std::string come_mostra =
            salvata_da_calc(soffice, dir.dir(), ods, "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true,false,false,1");
        ASSERT_FALSE(come_mostra.empty());
        come_calc(riletta.fogli[0], come_mostra, "Calc's .ods");
        come_calc(c.fogli[0], csv, "original");
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(riletta.fogli[0].testo_mostrato(r, 1), c.fogli[0].testo_mostrato(r, 1)) << "A" << r;
        for (std::size_t i = 0; i < c.fogli.size(); ++i) {
            // Calc keeps a password as its own hash: the protection, not the short hash, comes back.
            EXPECT_EQ(riletta.fogli[i].protetto().attiva, c.fogli[i].protetto().attiva) << c.fogli[i].nome();
            c.fogli[i].per_celle([&](int r, int k) {
                EXPECT_EQ(riletta.fogli[i].collegamento(r, k), c.fogli[i].collegamento(r, k))
                    << c.fogli[i].nome() << "!" << nome_cella(r, k);
                return true;
            });
        }
    }
}

// Calc opens what "Salva" wrote of the timesheet (from its .ods and its .xlsx) and of the workbook of text
// sections and a separator after a percent: it shows every cell as it showed the original, and so does its
// .ods of it, read here.
TEST(LibreOfficeWorkbooks, CalcShowsElapsedTimesAndTextSectionsSavedAsItShowedThem) {
    const char* soffice = std::getenv("BRIXO_SOFFICE");
    if (!soffice) GTEST_SKIP() << "BRIXO_SOFFICE not set: run scripts/libreoffice.sh";
    const char* come_mostrato = "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true,false,false,1";
    for (const auto& [file, csv] : {std::pair{"ore.ods", "ore_calc.csv"}, std::pair{"ore.xlsx", "ore_calc.csv"},
                                    std::pair{"formati_excel.xlsx", "formati_excel_calc.csv"}}) {
        SCOPED_TRACE(file);
        test::TempDir dir;
        Cartella c;
        ASSERT_TRUE(leggi_cartella(dati(file), c).riuscita);
        const std::string nostro = dir.dir() + std::filesystem::path(file).stem().string() + ".xlsx";
        ASSERT_TRUE(scrivi_cartella(tutti(c), nostro, TipoFile::xlsx));
        const std::string mostrato = salvata_da_calc(soffice, dir.dir(), nostro, come_mostrato);
        ASSERT_FALSE(mostrato.empty());
        EXPECT_EQ(mostrate_da_calc(mostrato), mostrate_da_calc(dati(csv)));
        const std::string ods = salvata_da_calc(soffice, dir.dir(), nostro, "ods");
        ASSERT_FALSE(ods.empty());
        Cartella riletta;
        const EsitoLettura e = leggi_cartella(ods, riletta);
        ASSERT_TRUE(e.riuscita) << e.errore;
        come_calc(riletta.fogli[0], csv, "Calc's .ods");
    }
}

}  // namespace
}  // namespace office
