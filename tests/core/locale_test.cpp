// Numbers in print documents and workbooks do not follow the process locale. The program runs under Qt,
// which takes the environment's locale at start; this test process does the same, so that a run with
// LC_ALL=it_IT.UTF-8 (decimal comma) checks every test under it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/foglio_prova.h"
#include "core/print/foglio_export.h"
#include "core/print/stampa.h"
#include "core/valuta.h"
#include "support/processi.h"
#include "support/temp_dir.h"

namespace core {
namespace {

// As the program at start: the environment's locale, when LC_ALL names one that exists.
class LocaleDellAmbiente : public ::testing::Environment {
  public:
    void SetUp() override {
        const char* lc_all = std::getenv("LC_ALL");
        if (lc_all && *lc_all) std::setlocale(LC_ALL, "");  // an unknown locale fails and changes nothing
    }
};
[[maybe_unused]] auto* const locale_ambiente = ::testing::AddGlobalTestEnvironment(new LocaleDellAmbiente);

constexpr const char* ITALIANO = "it_IT.UTF-8";

// The process locale for the life of the object; the previous one comes back afterwards.
class LocaleProcesso {
  public:
    explicit LocaleProcesso(const char* nome) : precedente_(std::setlocale(LC_ALL, nullptr)) {
        impostato_ = std::setlocale(LC_ALL, nome) != nullptr;
    }
    ~LocaleProcesso() { std::setlocale(LC_ALL, precedente_.c_str()); }
    LocaleProcesso(const LocaleProcesso&) = delete;
    LocaleProcesso& operator=(const LocaleProcesso&) = delete;
    bool impostato() const { return impostato_; }

  private:
    std::string precedente_;
    bool impostato_ = false;
};

bool italiano_disponibile() { return LocaleProcesso(ITALIANO).impostato(); }

// ---- print documents ----

class MetricheFisse : public Metriche {
  public:
    double altezza_riga(const StileCarattere& s) override { return s.dimensione * 1.25; }
    double larghezza_testo(const std::string& t, const StileCarattere& s) override {
        return static_cast<double>(t.size()) * s.dimensione * 0.5;
    }
    std::vector<double> righe_blocco(const std::string&, bool, const StileCarattere& s, double) override {
        return {s.dimensione * 1.25};
    }
};

// What a report leaves: page set-up, lines and their placement, and the preview's zoom.
struct Risultato {
    ImpostazionePagina pagina;
    std::vector<std::vector<std::string>> pagine;
    std::vector<double> posizioni;  // x, y, width and height of every placed element
    double zoom = 0;
};

Risultato stampa_di_prova() {
    Contesto ctx;
    MessaggiRegistrati messaggi;
    ctx.messaggi = &messaggi;
    ControlloStampa vsp(ctx);
    vsp.margine_sinistro("1.5cm");
    vsp.margine_superiore("2,25mm");
    vsp.margine_destro("1234.56");  // twips
    vsp.margine_inferiore("2.25in");
    vsp.anteprima(true);
    vsp.inizia_documento();
    vsp.dimensione_carattere(*misura_in_punti("10.5pt"));
    vsp.stampa_riga("Totale " + Valuta::da_double(1234.56).formatta());
    vsp.stampa_riga("Quantità " + formato_intero(1.5) + " " + formato_intero(2.25));
    vsp.inizia_tabella(1, 2, *misura_in_punti("2.25cm"), 12, 8);
    vsp.cella(1, 2, Valuta::da_testo("1.234,56")->formatta());
    vsp.fine_documento();

    Risultato r;
    r.pagina = vsp.documento().pagina;
    r.pagine = vsp.documento().pagine();
    MetricheFisse metriche;
    for (const auto& pagina : impagina(vsp.documento(), metriche))
        for (const auto& e : pagina.elementi)
            r.posizioni.insert(r.posizioni.end(), {e.x, e.y, e.larghezza, e.altezza});
    r.zoom = zoom_iniziale("112.5");
    return r;
}

TEST(PrintLocale, ADocumentInItalianAsInC) {
    if (!italiano_disponibile()) GTEST_SKIP() << ITALIANO << " missing";
    Risultato c;
    {
        LocaleProcesso locale("C");
        c = stampa_di_prova();
    }
    EXPECT_DOUBLE_EQ(c.pagina.margine_sinistro, 15 * PUNTI_PER_MM);
    EXPECT_DOUBLE_EQ(c.pagina.margine_superiore, 2.25 * PUNTI_PER_MM);
    EXPECT_DOUBLE_EQ(c.pagina.margine_destro, 1234.56 / TWIP_PER_PUNTO);
    EXPECT_DOUBLE_EQ(c.pagina.margine_inferiore, 2.25 * 72);
    EXPECT_DOUBLE_EQ(c.zoom, 112.5);
    ASSERT_EQ(c.pagine.size(), 1u);
    EXPECT_EQ(c.pagine[0], (std::vector<std::string>{"Totale 1.234,56", "Quantità 2 2"}));

    LocaleProcesso locale(ITALIANO);
    Risultato it = stampa_di_prova();
    EXPECT_EQ(it.pagina, c.pagina);
    EXPECT_EQ(it.pagine, c.pagine);
    EXPECT_EQ(it.posizioni, c.posizioni);
    EXPECT_EQ(it.zoom, c.zoom);
}

// ---- workbooks ----

using FoglioSemplice = test::FoglioProva;

FoglioSemplice foglio_di_prova() {
    FoglioSemplice f;
    f.imposta_numero(1, 1, 1.5);
    f.imposta_numero(2, 1, 2.25);
    f.imposta_numero(3, 1, 1234.56);
    f.celle[{3, 1}].formato = "#.##0,00";
    Cella somma;
    somma.tipo = Cella::Tipo::formula;
    somma.formula = "Sum(A1:A3)";
    somma.numero = 1238.31;
    f.celle[{4, 1}] = somma;
    Cella importo;
    importo.tipo = Cella::Tipo::testo;
    importo.testo = Valuta::da_double(1234.56).formatta();
    f.celle[{5, 1}] = importo;
    return f;
}

// The members of a workbook that carry its cells and formats (the others hold the time of writing).
std::map<std::string, std::string> contenuto(const std::string& file) {
    std::map<std::string, std::string> membri;
    for (const char* m :
         {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml"})
        membri[m] = test::esegui_comando("unzip -p '" + file + "' " + m);
    return membri;
}

TEST(SheetLocale, AWorkbookWrittenInItalianAsInC) {
    if (!italiano_disponibile()) GTEST_SKIP() << ITALIANO << " missing";
    if (!test::strumento_presente("unzip")) GTEST_SKIP() << "unzip missing";
    test::TempDir dir;
    FoglioSemplice f = foglio_di_prova();
    std::map<std::string, std::string> c;
    {
        LocaleProcesso locale("C");
        ASSERT_TRUE(scrivi_cartella_xlsx(f, dir.dir() + "c.XLS"));
        c = contenuto(dir.dir() + "c.XLS");
    }
    const std::string& foglio = c["xl/worksheets/sheet1.xml"];
    for (const char* atteso :
         {"<v>1.5</v>", "<v>2.25</v>", "<v>1234.56</v>", "<f>SUM(A1:A3)</f><v>1238.31</v>"})
        EXPECT_NE(foglio.find(atteso), std::string::npos) << atteso;
    EXPECT_NE(c["xl/sharedStrings.xml"].find("1.234,56"), std::string::npos);
    EXPECT_NE(c["xl/styles.xml"].find("formatCode=\"#,##0.00\""), std::string::npos);

    LocaleProcesso locale(ITALIANO);
    ASSERT_TRUE(scrivi_cartella_xlsx(f, dir.dir() + "it.XLS"));
    auto it = contenuto(dir.dir() + "it.XLS");
    for (const auto& [membro, testo] : c) EXPECT_EQ(it[membro], testo) << membro;
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "writing the workbook left the locale changed";
}

}  // namespace
}  // namespace core
