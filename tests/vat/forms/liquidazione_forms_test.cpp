// The periodic VAT settlement (menu "e6") as a user reaches it: "ALFA SRL" made by the program, chosen at
// start-up, its registers and deferred items written by the program's numbered inserts, then the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>

#include "accounts/iva_sospesa.h"
#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "companies/azienda_nuova.h"
#include "core/contatori.h"
#include "core/forms/anteprima.h"
#include "core/forms/campi.h"
#include "core/primo_avvio.h"
#include "core/store/file_dati.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/records/saldi_iva.h"
#include "journal/forms/uscite_prova.h"
#include "postings/acquisti.h"
#include "shell/azienda_prova.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "support/archivi_prova.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"
#include "support/processi.h"
#include "support/sql.h"
#include "vat/azienda_iva.h"
#include "vat/codici_iva.h"
#include "vat/forms/liqiva.h"
#include "vat/forms/liqiva1.h"
#include "vat/forms/liqivasr.h"
#include "vat/liquidazione.h"
#include "vat/saldi.h"

namespace test {

// One constant for both uses: the company is created under this name and then looked up by it in
// the choice window.
inline constexpr const char* NOME_ALFA = "ALFA SRL";

// "ALFA SRL" 2024 made by the program's creation and chosen in the choice window at start-up; the minimum
// payment 25,82; the window opened from its menu entry.
class ProgrammaAlfa : public ProgrammaAvviato {
protected:
    // Does its own start-up instead of calling the base SetUp, because the company must be on disk
    // before the program starts for the choice window to offer it. The data folder is prepared
    // first, since the company is created in it.
    void SetUp() override {
        elenco_libero(amb);
        ASSERT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        auto esito = companies::crea_azienda(ctx, {NOME_ALFA, "VIA ROMA 1", "20100 MILANO", "01234567890", "2024"});
        ASSERT_EQ(esito.esito, companies::EsitoCreazione::Creata) << amb.messaggi.tutto();
        amb.scegli("", "");
        avvia([](QWidget* m) { scegli_azienda(m, NOME_ALFA, "2024"); });
        if (HasFatalFailure()) return;
        // Lines and dates in these tests are written for 2024, so another work year would make the
        // figures meaningless.
        ASSERT_EQ(ctx.anno_lavoro, "2024");
        ctx.rec_param_lettura.importo_minimo_iva = 25.82;
        attiva();
        amb.messaggi.azzera();
    }
    void TearDown() override {
        if (w) w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class F>
    F* apri(const char* chiave) {
        // Opens the window through its menu entry and then finds it by type. It returns null when
        // nothing of that type is there, with the key in the failure, so callers still have to
        // check before using it.
        w->esegui_voce_menu(chiave);
        F* f = w->findChild<F*>();
        EXPECT_NE(f, nullptr) << chiave;
        return f;
    }

    // ---- Register lines and items, written by the program's numbered inserts

    Registri registri_iva{ctx};
    // `mese` is the month as two digits and `registro` the section, with an "x" added for lines of
    // deferred VAT. The periodic settlement keeps "x" lines out of the ordinary table and takes
    // their VAT from the deferred items; the annual one without deferred VAT counts them like the
    // others.
    void acquisto(const char* mese, const char* codice, double imponibile, double imposta, const char* registro) {
        registri_iva.acquisto(mese, codice, imponibile, imposta, registro);
    }
    void vendita(const char* mese, const char* codice, double imponibile, double imposta, const char* registro) {
        registri_iva.vendita(mese, codice, imponibile, imposta, registro);
    }
    // Receipts are dated the 15th of the given month. The code may be empty, as in `esempio`.
    void corrispettivo(const char* mese, const char* codice, double imponibile, double imposta,
                       const char* registro = "1") {
        registri_iva.corrispettivo(std::string("2024") + mese + "15", "", imponibile, imposta, registro, codice);
    }
    // Purchase items by registration date (the document dated the same), sales items by document date; ""
    // leaves an item open.
    void sospesa(bool acquisto, const char* data, const char* incasso, double imponibile, double imposta,
                 const char* registro = "1") {
        // The inserts take the VAT before the taxable, the reverse of this helper's own
        // parameters, so the two are swapped on the way.
        if (acquisto)
            registri_iva.sospesa_acquisto(data, incasso, imposta, imponibile, registro);
        else
            registri_iva.sospesa_vendita(data, incasso, imposta, imponibile, registro);
    }

    // The whole content of "si", where the balances are kept, as one string: comparing it before
    // and after a run shows whether anything in it was written.
    std::string si() { return contenuto(amb.store, core::NomeArchivio::di_anno("2024", ctx.codice_azienda, "si")); }
    core::RecSaldiIva saldi() {
        core::File<core::RecSaldiIva> f;
        // If the record can't be read the failure is reported and this empty record is returned,
        // so a zero balance counts only when no failure came with it.
        core::RecSaldiIva r;
        EXPECT_EQ(core::apri_saldi_iva(ctx, f), core::STATO_OK);
        EXPECT_EQ(f.leggi_uguale(vat::CHIAVE_SALDI_IVA, r), core::STATO_OK);
        core::chiudi_saldi_iva(ctx, f);
        return r;
    }
    std::string registri() {
        std::string s;
        // The three registers belong to the year, while the deferred items in the next loop belong
        // to the company, because an item of one year may be paid or collected in another.
        for (const char* f : {"ia", "iv", "ic"})
            s += contenuto(amb.store, core::NomeArchivio::di_anno("2024", ctx.codice_azienda, f));
        for (const char* f : {"is", "if"}) s += contenuto(amb.store, core::NomeArchivio::di_azienda(ctx.codice_azienda, f));
        return s;
    }

    // The fixture of the settlement's acceptance: four codes, balances, every register and item file.
    void esempio() {
        // The figures are chosen so that a line put in the wrong place changes a total: each kind
        // of line has its own amount, and the tests' expected rows are worked out from them.
        vat::TabellaIva t{};
        t[0] = riga("22", "22", false, "Ordinaria 22%");
        // `true` marks the code as non-deductible: its VAT is listed apart and stays out of the
        // purchases' total.
        t[1] = riga("10", "10", false, "Ridotta 10%");
        t[2] = riga("ND", "22", true, "Indetraibile");
        t[3] = riga("ES", "0", false, "Esente art.10");
        ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata);
        // A positive balance is a credit. These 150,00 of February are what March starts from,
        // while the first quarter starts from the previous year's 1.000,00 registered next.
        ASSERT_EQ(vat::varia_saldo_liquidazione(ctx, vat::TipoPeriodo::Mensile, 2, core::Valuta::da_centesimi(15000)),
                  vat::EsitoSaldo::Registrato);
        ASSERT_EQ(vat::registra_credito_anno_precedente(ctx, core::Valuta::da_centesimi(100000)),
                  vat::EsitoSaldo::Registrato);
        acquisto("03", "22", 1000, 220, "1");
        acquisto("03", "22", 500, 110, "2");
        // Deferred, so March leaves it out of the ordinary purchases; the annual settlement
        // without deferred VAT counts it.
        acquisto("03", "22", 200, 44, "1x");
        acquisto("03", "ND", 100, 22, "1");
        acquisto("03", "ES", 300, 0, "1");
        // The one February line: absent from March, counted in the first quarter.
        acquisto("02", "22", 999, 219.78, "1");
        // Registered in March and still open: it goes to the amounts deductible in later periods.
        sospesa(true, "20240310", "", 200, 44);
        // Registered in the year before and paid in March: its 22 of VAT is deductible in March.
        sospesa(true, "20231215", "20240320", 100, 22);
        vendita("03", "22", 3000, 660, "1");
        vendita("03", "22", 1000, 220, "1x");
        vendita("03", "10", 400, 40, "1");
        vendita("03", "ES", 250, 0, "1");
        sospesa(false, "20240305", "", 1000, 220);
        // Collected in March, so its 110 is due in March, while the sale above it is still open
        // and is put off.
        sospesa(false, "20240115", "20240325", 500, 110);
        corrispettivo("03", "22", 819.67, 180.33);
        // Receipts without a code: they get no row in the print and add nothing to its totals.
        corrispettivo("03", "", 50, 0);
    }

    // The fixture of the annual settlement with deferred VAT: items by document date and payment or collection.
    void esempio_differito() {
        vat::TabellaIva t{};
        t[0] = riga("22", "22", false, "Ordinaria 22%");
        t[1] = riga("10", "10", false, "Ridotta 10%");
        t[2] = riga("ND", "22", true, "Indetraibile");
        t[3] = riga("ES", "0", false, "Esente art.10");
        ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata);
        acquisto("03", "22", 1000, 220, "1");
        acquisto("03", "22", 400, 88, "1x");
        acquisto("03", "ND", 100, 22, "1");
        // The purchase items cover each case of the annual print in turn: document and payment in
        // the year, document of the year before paid in the year, still open, and paid in the year
        // after. The last two end up in the same row, 450,00 and 99,00.
        sospesa(true, "20240110", "20240315", 400, 88);
        sospesa(true, "20231220", "20240110", 200, 44);
        sospesa(true, "20240601", "", 300, 66);
        sospesa(true, "20240701", "20250105", 150, 33);
        vendita("03", "22", 5000, 1100, "1");
        vendita("03", "22", 1000, 220, "1x");
        // The same for the sales: collected in the year, collected in the year on an older
        // invoice, and still open.
        sospesa(false, "20240201", "20240401", 1000, 220);
        sospesa(false, "20231115", "20240220", 500, 110);
        sospesa(false, "20241201", "", 2000, 440);
    }
};

}  // namespace test

namespace {

using vat::forms::LIQIVA;

// The rows of the print, as laid out: rate (or description) in 17, amounts right-aligned in 14.
std::string aliquota(const std::string& a, const std::string& imp, const std::string& iva) {
    // Builds a row of 17 + 14 + 14 characters. A rate longer than 17 or an amount longer than 14
    // must not be passed, because the unsigned subtraction would wrap round. For "22", "1.500,00"
    // and "330,00" the row has 15, 6 and 8 spaces in these three places.
    auto destra = [](const std::string& s) { return std::string(14 - s.size(), ' ') + s; };
    return a + std::string(17 - a.size(), ' ') + destra(imp) + destra(iva);
}
// A total is a row with the rate column left blank.
std::string totale(const std::string& imp, const std::string& iva) { return aliquota("", imp, iva); }
std::string esente(const std::string& d, const std::string& imp) {
    return d + std::string(17 - d.size(), ' ') + std::string(14 - imp.size(), ' ') + imp;
}
// `n` counts the signs, not the bytes: each macron is two bytes in UTF-8, so `macron(50)` is a
// string of 100.
std::string macron(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\xC2\xAF";
    return s;
}

std::string una_spaziatura(const std::string& t) {  // pdftotext spaces columns its own way
    std::string out;
    // Line ends become spaces, a space is added just after a character that is not one, and none
    // opens the text. "Iva a debito:" and "488,33" thus end up one space apart however far the
    // columns were.
    for (char c : t)
        if ((c != ' ' && c != '\n') || (!out.empty() && out.back() != ' ')) out += c == '\n' ? ' ' : c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

class VatSettlementForm : public test::ProgrammaAlfa {
protected:
    template <class F>
    std::vector<std::string> righe(F* f) {
        // Runs the pages together, so an index into the result counts rows from the start of the
        // document and not of a page.
        std::vector<std::string> r;
        for (const auto& p : f->controllo().documento().pagine()) r.insert(r.end(), p.begin(), p.end());
        return r;
    }
    // OK with the preview ticked (`anteprima`): the lines the preview showed; the PDF saved there when `pdf` is
    // given. `pagine` receives them page by page.
    std::vector<std::string> liquida(LIQIVA* f, const std::string& pdf = {}) {
        return anteprima(f, f->Check3, pdf);
    }
    // The ordinary rate alone in the code table, a purchase of month `mese` closing it on a credit of 220, and the
    // periodic settlement opened from its menu entry, "Definitiva" ticked.
    LIQIVA* definitiva_su_un_acquisto(const char* mese) {
        vat::TabellaIva t{};
        t[0] = test::riga("22", "22", false, "Ordinaria 22%");
        // EXPECT, as the helper returns a pointer; the window may come back null, so the tests
        // check it. The month is not chosen here: each test clicks its own.
        EXPECT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata);
        acquisto(mese, "22", 1000, 220, "1");
        LIQIVA* f = apri<LIQIVA>("e6");
        if (f) f->Check1->setChecked(true);
        return f;
    }
    template <class F>
    std::vector<std::string> anteprima(F* f, QCheckBox* casella, const std::string& pdf = {},
                                       std::vector<std::vector<std::string>>* pagine = nullptr) {
        // The preview box is passed in because it differs by window: `Check3` in the periodic
        // settlement, `Check1` in the others, whereas the periodic window's `Check1` means
        // "Definitiva".
        casella->setChecked(true);
        std::vector<std::string> r;
        bool vista = false;
        // Must be set up before the click: the preview is modal, so the click does not return
        // until this handler has closed it.
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* a = qobject_cast<core::forms::ANTEP*>(m);
            ASSERT_NE(a, nullptr);
            vista = true;
            // The rows are read while the preview is open, from the document the window has just
            // built.
            r = righe(f);
            if (pagine) *pagine = f->controllo().documento().pagine();
            if (!pdf.empty()) {
                // Replaces the choice of the file, so the save button gets the path at once and no
                // file dialog waits for a user.
                a->scegli_file_pdf = [&] { return QString::fromStdString(pdf); };
                a->Commad5->click();
            }
            // Closes the preview if it is still showing; left open, it would hold the click below
            // for good.
            if (a->isVisible()) a->command3->click();
        });
        QTest::mouseClick(f->command1, Qt::LeftButton);
        // Without this a preview that did not open would pass for a document without rows.
        EXPECT_TRUE(vista);
        return r;
    }
};

// Compares the March print row by row, then its PDF, then runs the first quarter in the same
// window. It is a trial run throughout, so the balances and registers must come out as they went
// in.
TEST_F(VatSettlementForm, MarchDefinitiveThenTheFirstQuarter) {
    esempio();
    const std::string si_prima = si();
    const std::string registri_prima = registri();
    LIQIVA* f = apri<LIQIVA>("e6");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Liquidazione Iva");
    // Months and quarters are indexed from 0, so `mese[2]` is March.
    f->periodo.mese[2]->click();
    // A free line the user adds; it is printed as it stands at the very end.
    f->Text1->setText("Versamento entro il 16/04/2024");
    const std::string pdf = amb.dir.dir() + "liquidazione.pdf";
    const auto r = liquida(f, pdf);
    ASSERT_GE(r.size(), 60u);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_TRUE(f->isVisible());

    // How the balance comes out: sales 700,00 + 110,00 collected in March = 810,00; purchases
    // 330,00 + 22,00 paid in March = 352,00. Then 810,00 + 180,33 of receipts - 352,00 - 150,00 of
    // February's credit = 488,33 to pay.
    const std::vector<std::string> attese = {
        macron(91),
        std::string(28, ' ') + "LIQUIDAZIONE IVA  Mese: Marzo  Anno: 2024",
        "ALFA SRL",
        "VIA ROMA 1",
        "20100 MILANO",
        "P.IVA 01234567890",
        macron(91),
        " ",
        "                   IVA ACQUISTI",
        macron(50),
        "IVA NORMALE",
        "Aliquota             Imponibile       Imposta",
        aliquota("22", "1.500,00", "330,00"),
        macron(50),
        totale("1.500,00", "330,00"),
        macron(50),
        "Operazioni con",
        "iva differita ",
        "e con imposta",
        "detraibile nel",
        "corrente periodo " + aliquota("", "100,00", "22,00").substr(17),
        std::string(17, ' ') + macron(33),
        totale("1.600,00", "352,00"),
        macron(50),
        "  ",
        "IVA INDETRAIBILE",
        "Aliquota             Imponibile       Imposta",
        aliquota("22", "100,00", "22,00"),
        macron(50),
        totale("100,00", "22,00"),
        macron(50),
        "  ",
        "ESENTE - NON SOGGETTO",
        "Articolo             Imponibile  ",
        esente("Esente art.10", "300,00"),
        macron(50),
        esente("", "300,00"),
        macron(50),
        " ",
        "                   IVA VENDITE ",
        macron(50),
        "IVA NORMALE",
        "Aliquota             Imponibile       Imposta",
        aliquota("22", "3.000,00", "660,00"),
        aliquota("10", "400,00", "40,00"),
        macron(50),
        totale("3.400,00", "700,00"),
        "Operazioni con",
        "iva differita ",
        "e con imposta",
        "esigibile nel",
        "corrente periodo " + aliquota("", "500,00", "110,00").substr(17),
        std::string(17, ' ') + macron(33),
        totale("3.900,00", "810,00"),
        macron(50),
        "  ",
        "ESENTE - NON SOGGETTO",
        "Articolo             Imponibile  ",
        esente("Esente art.10", "250,00"),
        macron(50),
        esente("", "250,00"),
        macron(50),
        " ",
        "                  CORRISPETTIVI",
        macron(50),
        "Aliquota             Imponibile       Imposta",
        aliquota("22", "819,67", "180,33"),
        macron(50),
        totale("819,67", "180,33"),
        macron(50),
        "  ",
        "Credito precedente:         150,00",
        "Iva acquisti:               352,00",
        "Iva vendite:                810,00",
        "Iva corrispettivi:          180,33",
        macron(50),
        "Iva a debito:               488,33",
        macron(50),
        " ",
        "Operazioni effettuate nel",
        "periodo corrente ma con",
        "imposta detraibile nei         Imp.       Imposta",
        "periodi successivi           200,00         44,00",
        macron(50),
        " ",
        "Operazioni effettuate nel",
        "periodo corrente ma con",
        "imposta esigibile nei          Imp.       Imposta",
        "periodi successivi         1.000,00        220,00",
        macron(50),
        "Versamento entro il 16/04/2024",
    };
    EXPECT_EQ(r.size(), attese.size());
    // Goes as far as the shorter of the two, so a print with a row missing still shows where it
    // first departs from the expected one.
    for (std::size_t i = 0; i < std::min(r.size(), attese.size()); ++i) EXPECT_EQ(r[i], attese[i]) << "line " << i;
    // A run not for good writes nothing.
    EXPECT_EQ(si(), si_prima);
    EXPECT_EQ(registri(), registri_prima);

    // The PDF is read back when the tool is installed; without it the rest of the test still runs.
    if (test::strumento_presente("pdftotext")) {
        const std::string testo = una_spaziatura(test::esegui_comando("pdftotext -layout '" + pdf + "' -"));
        for (const char* parole : {"LIQUIDAZIONE IVA Mese: Marzo Anno: 2024", "Iva a debito: 488,33",
                                   "Credito precedente: 150,00", "corrente periodo 100,00 22,00",
                                   "Versamento entro il 16/04/2024"})
            EXPECT_NE(testo.find(parole), std::string::npos) << parole << "\n" << testo;
    }

    // The first quarter: previous year's credit, February counted.
    f->periodo.Option2->click();
    // The window stays open between the runs, so the period chosen here must replace March
    // completely.
    f->periodo.trim[0]->click();
    f->Check1->setChecked(false);
    const auto q = liquida(f);
    ASSERT_GE(q.size(), 13u);
    EXPECT_EQ(q[1], std::string(28, ' ') + "LIQUIDAZIONE IVA  1° Trimestre  Anno: 2024");
    // March's 1.500,00 and February's 999,00; their VAT is 330,00 + 219,78 = 549,78.
    EXPECT_EQ(q[12], aliquota("22", "2.499,00", "549,78"));
    // The first quarter opens with the credit of the year before, not with the 150,00 stored for
    // February that March used.
    EXPECT_NE(std::find(q.begin(), q.end(), "Credito precedente:       1.000,00"), q.end());
    EXPECT_EQ(si(), si_prima);
}

// A deferred sale invoiced on 18/11 and collected on 30/09, settled by quarters: the third quarter leaves it out,
// the fourth counts its 186,82 with the invoice.
TEST_F(VatSettlementForm, ADeferredSaleCollectedBeforeItsInvoiceIsSettledByTheInvoicesQuarter) {
    vat::TabellaIva t{};
    t[0] = test::riga("22", "22", false, "Ordinaria 22%");
    ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata);
    // The invoice stands in the register as a deferred line of November, and the item below
    // carries both of its dates. What decides is the later of the two, here the invoice.
    vendita("11", "22", 849.18, 186.82, "1x");
    sospesa(false, "20241118", "20240930", 849.18, 186.82);
    LIQIVA* f = apri<LIQIVA>("e6");
    ASSERT_NE(f, nullptr);
    f->periodo.Option2->click();
    // The label takes up the 17 characters of the rate column, so that blank column is cut from
    // the row before joining them.
    const std::string esigibile = "corrente periodo " + aliquota("", "849,18", "186,82").substr(17);
    for (auto [trimestre, conta] : {std::pair{3, false}, {4, true}}) {
        SCOPED_TRACE(trimestre);
        f->periodo.trim[static_cast<std::size_t>(trimestre - 1)]->click();
        const auto r = liquida(f);
        // Compared with `conta` instead of simply expected, so the third quarter fails if the row
        // is there and the fourth if it is not.
        EXPECT_EQ(std::find(r.begin(), r.end(), esigibile) != r.end(), conta);
        // "  0,00" has the six characters of "186,82", which keeps the amount in its column.
        EXPECT_EQ(std::find(r.begin(), r.end(), std::string("Iva vendite:                ") +
                                                    (conta ? "186,82" : "  0,00")) != r.end(),
                  true);
    }
}

// Drives the controls without data: each option must enable, clear or hide the ones that depend on
// it, whether it is changed by a click or from code.
TEST_F(VatSettlementForm, OptionsFollowEachOtherAndBadInputIsRefused) {
    LIQIVA* f = apri<LIQIVA>("e6");
    ASSERT_NE(f, nullptr);
    // Loaded: monthly, interest off; today's month and quarter.
    EXPECT_TRUE(f->periodo.Option1->isChecked());
    // Interest belongs to the quarterly settlement: its box is enabled with the quarters, and the
    // rate beside it once the box is ticked.
    EXPECT_FALSE(f->Check5->isEnabled());
    EXPECT_FALSE(f->text600->isEnabled());
    EXPECT_TRUE(f->Check4->isChecked());
    EXPECT_FALSE(f->text3->isVisible());

    f->periodo.Option2->setChecked(true);
    EXPECT_TRUE(f->Check5->isEnabled());
    EXPECT_FALSE(f->text600->isEnabled());
    f->Check5->setChecked(true);
    EXPECT_TRUE(f->text600->isEnabled());
    f->text600->setFocus();
    // Three digits are typed, but after the field is left the rate must not exceed 99,99.
    QTest::keyClicks(f->text600, "123");
    f->text40->setFocus();
    EXPECT_LE(f->text600->valore(), core::Valuta::da_centesimi(9999));
    // Going back to the months also clears what was set for the quarters, so no rate is left
    // behind in a disabled field.
    f->periodo.Option1->setChecked(true);
    EXPECT_FALSE(f->Check5->isChecked());
    EXPECT_FALSE(f->Check5->isEnabled());
    EXPECT_EQ(f->text600->valore(), core::Valuta());

    // Pro-rata and apportionment exclude each other, also when set from code.
    f->Check7->setChecked(true);
    EXPECT_FALSE(f->check2->isEnabled());
    EXPECT_TRUE(f->text900->isEnabled());
    f->text900->selectAll();
    f->text900->setFocus();
    QTest::keyClicks(f->text900, "101");
    // The third key would make 101, more than a percentage can be, so it is dropped and 10 stays.
    EXPECT_EQ(f->text900->text(), "10");
    f->Check7->setChecked(false);
    EXPECT_EQ(f->text900->text(), "0");
    f->Check7->setChecked(true);
    // Enabling the box by hand gets past the block, so the rule has to hold on the ticking too:
    // the apportionment then switches the pro-rata off.
    f->check2->setEnabled(true);
    f->check2->setChecked(true);
    EXPECT_FALSE(f->Check7->isChecked());
    EXPECT_FALSE(f->Check7->isEnabled());
    EXPECT_TRUE(f->text3->isVisible());
    EXPECT_TRUE(f->codici[4]->isVisible());
    f->text40->setFocus();
    QTest::keyClicks(f->text40, "a123");
    // Two characters of the four typed are kept.
    EXPECT_EQ(f->text40->text().size(), 2);

    // The apportionment without an amount: the message alone, no document.
    f->text3->setFocus();
    QTest::keyClicks(f->text3, "abc");
    // Takes the focus away from the amount, so that its text is settled before it is read: letters
    // give zero.
    f->command1->setFocus();
    EXPECT_EQ(f->text3->valore(), core::Valuta());
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), vat::MSG_IMPORTO_MANCANTE);
    // No drawing operations means that no page was even begun.
    EXPECT_TRUE(f->controllo().documento().operazioni.empty());
}

// With the apportionment the receipts are split over the rates in proportion to the purchases. One
// purchase here should take part and the others each have a reason to stay out, so a wrong one
// would change the single expected row.
TEST_F(VatSettlementForm, ApportionmentLeavesOutTheTypedCodesWhateverTheirCase) {
    vat::TabellaIva t{};
    t[0] = test::riga("22", "22");
    t[1] = test::riga("10", "10");
    // The apostrophe is the character that closes a text in SQL, and the "%" typed below is a
    // wildcard in it; both have to be compared as ordinary characters.
    t[2] = test::riga("V'", "4");
    t[3] = test::riga("IN", "22", true);
    ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata);
    // A January purchase counts for a March settlement: the apportionment looks at the purchases
    // from the start of the year up to the period.
    acquisto("01", "22", 1000, 220, "1");
    acquisto("03", "10", 500, 50, "1x");
    acquisto("04", "22", 5000, 1100, "1");  // after the period
    acquisto("02", "V'", 100, 4, "2");
    acquisto("02", "IN", 100, 22, "1");    // non-deductible
    corrispettivo("03", "22", 9999, 999);  // not read with the apportionment
    LIQIVA* f = apri<LIQIVA>("e6");
    ASSERT_NE(f, nullptr);
    f->periodo.mese[2]->click();
    // Ticked before the amount is typed, because the amount field is hidden until then.
    f->check2->setChecked(true);
    f->text3->setFocus();
    QTest::keyClicks(f->text3, "3540");
    // "10" leaves its purchases out, "v'" those of "V'" as the lines carry it, and "%" matches nothing.
    f->codici[0]->setText("10");
    f->codici[1]->setText("v'");
    f->codici[2]->setText("%");
    const auto r = liquida(f);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    const auto inizio = std::find(r.begin(), r.end(), "           VENTILAZIONE IVA CORRISPETTIVI");
    ASSERT_NE(inizio, r.end());
    // The comparison below takes seven rows from the heading on, so they must exist first.
    ASSERT_GE(r.end() - inizio, 8);
    EXPECT_EQ(std::find(r.begin(), r.end(), "                  CORRISPETTIVI"), r.end());
    // Only the 1220 of 22 % purchases share 3540: less its VAT at four decimals, the VAT to the cent.
    const std::vector<std::string> attese{
        "           VENTILAZIONE IVA CORRISPETTIVI",
        macron(50),
        "Aliquota             Imponibile       Imposta",
        aliquota("22", "2.901,64", "638,36"),
        macron(50),
        totale("2.901,64", "638,36"),
        " ",
    };
    EXPECT_EQ(std::vector<std::string>(inizio, inizio + 7), attese);
    EXPECT_NE(std::find(r.begin(), r.end(), "Iva corrispettivi:          638,36"), r.end());
}

// ---- The annual and single-section settlements

std::string destra(const std::string& s, std::size_t n) { return std::string(n > s.size() ? n - s.size() : 0, ' ') + s; }

std::vector<std::string> intestazione_annuale() {
    // The first eight rows of a page. They are repeated on each of the three pages, so a page
    // compared whole has to start with them.
    return {macron(91), std::string(35, ' ') + "LIQUIDAZIONE IVA Anno: 2024", "ALFA SRL", "VIA ROMA 1", "20100 MILANO",
            "P.IVA 01234567890", macron(91), " "};
}

// The print has one page for the purchases, one for the sales and one for the balance. The first
// and the last are compared whole, the second by its telling rows.
TEST_F(VatSettlementForm, AnnualWithDeferredVatOnThreePages) {
    esempio_differito();
    ASSERT_EQ(vat::registra_credito_anno_precedente(ctx, core::Valuta::da_centesimi(50000)), vat::EsitoSaldo::Registrato);
    const std::string si_prima = si();
    const std::string registri_prima = registri();
    auto* f = apri<vat::forms::LIQIVA2>("e7x");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Label1->text(), "Dati riepilogativi iva 2024");
    EXPECT_TRUE(f->Check20->isChecked());
    EXPECT_TRUE(f->Check3->isChecked());
    f->Check20->setChecked(false);
    std::vector<std::vector<std::string>> pagine;
    // In this window `Check1` is the preview. The rows returned are ignored, because what matters
    // here is how they fall on the pages.
    anteprima(f, f->Check1, {}, &pagine);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    ASSERT_EQ(pagine.size(), 3u);
    for (const auto& p : pagine) {
        ASSERT_GE(p.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(p[i], intestazione_annuale()[i]) << i;
    }
    const std::string r33 = std::string(17, ' ') + macron(33);
    const std::string colonne_detraibile = "detraibile nel" + std::string(14, ' ') + "Imp." + std::string(7, ' ') + "Imposta";
    std::vector<std::string> acquisti = intestazione_annuale();
    // The general table counts deferred lines as well, 1.000,00 + 400,00. Below it the deductible
    // VAT is built up in three parts: 220,00 not deferred, 88,00 deferred and paid in the year,
    // 44,00 from the year before; together the 352,00 of the last page.
    for (const std::string& r : std::vector<std::string>{
             "                   IVA ACQUISTI", macron(50), "IVA NORMALE  (riepilogo generale registrazioni) ",
             "Aliquota             Imponibile       Imposta", aliquota("22", "1.400,00", "308,00"), macron(50),
             aliquota("Totale", "1.400,00", "308,00"), macron(50), "  ", "IVA INDETRAIBILE",
             "Aliquota             Imponibile       Imposta", aliquota("22", "100,00", "22,00"), macron(50),
             aliquota("Totale", "100,00", "22,00"), macron(50), "  ", "ESENTE - NON SOGGETTO",
             "Articolo                       Imponibile  ", macron(50), "Totale" + destra("0,00", 35), macron(50), " ",
             "Operazioni con iva", "non differita ", "effettuate nell'anno",
             "corrente e con  " + std::string(12, ' ') + "Imp." + std::string(7, ' ') + "Imposta",
             "imposta detraibile" + destra("1.000,00", 14) + destra("220,00", 14), r33,
             "Operazioni con iva", "differita effettuate", "nell'anno corrente", "e con imposta", colonne_detraibile,
             "corrente anno     " + destra("400,00", 14) + destra("88,00", 14), r33,
             "Operazioni con iva", "differita effettuate", "in anni precedenti ", "ma con imposta", colonne_detraibile,
             "corrente anno     " + destra("200,00", 14) + destra("44,00", 14), r33, " ", " "})
        acquisti.push_back(r);
    EXPECT_EQ(pagine[0], acquisti);

    const auto& vendite = pagine[1];
    // Likewise 5.000,00 + 1.000,00 in the general table, and 1.100,00 + 220,00 + 110,00 = 1.430,00
    // due.
    for (const std::string& r : {aliquota("Totale", "6.000,00", "1.320,00"),
                                 "imposta esigibile " + destra("5.000,00", 14) + destra("1.100,00", 14),
                                 "corrente anno     " + destra("1.000,00", 14) + destra("220,00", 14),
                                 "corrente anno     " + destra("500,00", 14) + destra("110,00", 14),
                                 std::string("IVA NORMALE (riepilogo generale registrazioni)")})
        EXPECT_NE(std::find(vendite.begin(), vendite.end(), r), vendite.end()) << r;
    EXPECT_EQ(std::find(vendite.begin(), vendite.end(), "                  CORRISPETTIVI"), vendite.end());

    std::vector<std::string> saldo = intestazione_annuale();
    // 1.430,00 - 352,00 - 500,00 of previous credit = 578,00 to pay.
    for (const std::string& r : std::vector<std::string>{
             "Credito precedente:         500,00", "Iva acquisti:               352,00",
             "Iva vendite:              1.430,00", "Iva corrispettivi:            0,00", macron(50),
             "Iva a debito:               578,00", macron(50), " ", "Operazioni effettuate ", "nell'anno corrente ma ",
             "con imposta detraibile   " + std::string(6, ' ') + "Imp." + std::string(7, ' ') + "Imposta",
             // the item of July paid in January of the next year with the one still open
             "in anni successivi    " + destra("450,00", 13) + destra("99,00", 14), macron(50), " ",
             "Operazioni effettuate ", "nell'anno corrente ma ",
             "con imposta esigibile    " + std::string(6, ' ') + "Imp." + std::string(7, ' ') + "Imposta",
             "in anni successivi    " + destra("2.000,00", 13) + destra("440,00", 14), macron(50), " "})
        saldo.push_back(r);
    EXPECT_EQ(pagine[2], saldo);

    // The year's receipts close the sales page and are subtracted.
    corrispettivo("06", "22", 819.67, 180.33);
    // Taken again after the new receipts, because the snapshot from the start no longer matches
    // the registers.
    const std::string con_corrispettivi = registri();
    // The same window is run again: it reads the registers anew, and 578,00 becomes 578,00 +
    // 180,33 = 758,33. `pagine` is overwritten, not added to.
    anteprima(f, f->Check1, {}, &pagine);
    ASSERT_EQ(pagine.size(), 3u);
    const auto corr = std::find(pagine[1].begin(), pagine[1].end(), "                  CORRISPETTIVI");
    ASSERT_NE(corr, pagine[1].end());
    EXPECT_NE(std::find(corr, pagine[1].end(), aliquota("22", "819,67", "180,33")), pagine[1].end());
    for (const char* r : {"Iva corrispettivi:          180,33", "Iva a debito:               758,33"})
        EXPECT_NE(std::find(pagine[2].begin(), pagine[2].end(), r), pagine[2].end()) << r;
    EXPECT_EQ(si(), si_prima);
    EXPECT_EQ(registri(), con_corrispettivi);
    // Shows that the snapshot does notice a new line, without which the equality above would prove
    // little.
    EXPECT_NE(con_corrispettivi, registri_prima);
}

// Sections 1 and 2 both have lines in May and only section 2 is settled; section 3, which has
// none, follows.
TEST_F(VatSettlementForm, SingleSectionOfMay) {
    vat::TabellaIva t{};
    t[0] = test::riga("22", "22", false, "Ordinaria 22%");
    ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata);
    // A negative balance is a debit: April leaves 10,00 to pay, printed as "Debito precedente" and
    // added to May.
    ASSERT_EQ(vat::varia_saldo_liquidazione(ctx, vat::TipoPeriodo::Mensile, 4, -core::Valuta::da_centesimi(1000)),
              vat::EsitoSaldo::Registrato);
    acquisto("05", "22", 1000, 220, "2");
    acquisto("05", "22", 500, 110, "1");
    acquisto("05", "22", 150, 33, "2x");
    // Registered in April and paid in May in section 2: its 66 counts in May. The item after it is
    // open and is put off, and the one of section 1 is left out.
    sospesa(true, "20240410", "20240520", 300, 66, "2");
    sospesa(true, "20240515", "", 150, 33, "2");
    sospesa(true, "20240505", "20240525", 80, 17.6, "1");
    vendita("05", "22", 2000, 440, "2");
    sospesa(false, "20240505", "", 500, 110, "2");
    corrispettivo("05", "22", 227.27, 50, "2");
    corrispettivo("05", "22", 1000, 220, "1");
    const std::string si_prima = si();
    const std::string registri_prima = registri();

    auto* f = apri<vat::forms::LIQIVASR>("e8");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Text3->text(), "1");
    // One digit 1-9: other keys beep and are dropped; left empty it shows "1" again.
    f->Text3->setFocus();
    amb.messaggi.azzera();
    // Neither key is a digit from 1 to 9, so each gives a beep and the "1" is left untouched.
    QTest::keyClicks(f->Text3, "0a");
    EXPECT_EQ(amb.messaggi.beeps, 2);
    EXPECT_EQ(f->Text3->text(), "1");
    QTest::keyClick(f->Text3, Qt::Key_Backspace);
    f->text40->setFocus();
    EXPECT_EQ(f->Text3->text(), "1");
    f->Text3->setFocus();
    f->Text3->selectAll();
    QTest::keyClicks(f->Text3, "2");
    // Index 4 is May.
    f->periodo.mese[4]->click();
    f->Check2->setChecked(false);
    amb.messaggi.azzera();
    const auto r = anteprima(f, f->Check1);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    ASSERT_GE(r.size(), 9u);
    EXPECT_EQ(r[1], std::string(22, ' ') + "LIQUIDAZIONE IVA  Mese: Maggio  Anno: 2024  Registro: 2");
    // The four rows that carry the company's name, address, town and VAT number in the periodic
    // print are blank here, but they keep their place.
    EXPECT_EQ(std::vector<std::string>(r.begin() + 2, r.begin() + 6), std::vector<std::string>(4, ""));
    // A selection of the rows, in the order of the print. The debit is 440,00 + 50,00 - 286,00 +
    // 10,00 = 214,00, where 286,00 is 220,00 from the register and 66,00 from the item paid in
    // May.
    const std::vector<std::string> attese{
        aliquota("22", "1.000,00", "220,00"),
        "corrente periodo " + destra("300,00", 14) + destra("66,00", 14),
        totale("1.300,00", "286,00"),
        "IVA INDETRAIBILE",
        "Articolo           Imponibile  ",
        std::string(15, ' ') + destra("0,00", 14),
        aliquota("22", "2.000,00", "440,00"),
        "Debito precedente :          10,00",
        "Iva acquisti:               286,00",
        "Iva vendite:                440,00",
        "Iva corrispettivi:           50,00",
        "Iva a debito:               214,00",
        "periodi successivi           150,00         33,00",
        "periodi successivi           500,00        110,00",
    };
    auto da = r.begin();
    // Each search starts from the row found before, so the order is checked while the rows between
    // may be anything. A missing row leaves the start where it was, and the ones after it are
    // still looked for.
    for (const std::string& a : attese) {
        auto trovata = std::find(da, r.end(), a);
        EXPECT_NE(trovata, r.end()) << a;
        if (trovata != r.end()) da = trovata;
    }
    EXPECT_EQ(si(), si_prima);
    EXPECT_EQ(registri(), registri_prima);

    // Without receipts of the section the balance has no receipts line.
    f->Text3->setFocus();
    f->Text3->selectAll();
    QTest::keyClicks(f->Text3, "3");
    const auto vuota = anteprima(f, f->Check1);
    // `rfind` with position 0 matches at the start of the row alone, so this asks whether any row
    // begins with that label.
    EXPECT_EQ(std::find_if(vuota.begin(), vuota.end(),
                           [](const std::string& l) { return l.rfind("Iva corrispettivi:", 0) == 0; }),
              vuota.end());
    // The previous balance is not kept by section: April's 10,00 is all that is left to pay for
    // the empty section 3.
    EXPECT_NE(std::find(vuota.begin(), vuota.end(), "Iva a debito:                10,00"), vuota.end());
}

// Here the deferred lines count like the others, by register and not by payment, so the totals
// differ from those of March on the same fixture.
TEST_F(VatSettlementForm, AnnualWithoutDeferredVatCountsEveryLineOfTheYear) {
    esempio();
    const std::string si_prima = si();
    auto* f = apri<vat::forms::LIQIVA1>("e7");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Label1->text(), "Dati riepilogativi Iva 2024");
    // Apportionment and pro-rata exclude each other.
    f->pro_rata.Check7->setChecked(true);
    EXPECT_FALSE(f->ventilazione.casella->isEnabled());
    f->pro_rata.Check7->setChecked(false);
    // The two boxes are tried in both directions, and the amount must show as soon as this one is
    // ticked.
    f->ventilazione.casella->setChecked(true);
    EXPECT_FALSE(f->pro_rata.Check7->isEnabled());
    EXPECT_TRUE(f->ventilazione.importo->isVisible());
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), vat::MSG_IMPORTO_MANCANTE);
    EXPECT_TRUE(f->controllo().documento().operazioni.empty());
    // Switched off again, otherwise the run that follows would be stopped by the missing amount
    // too.
    f->ventilazione.casella->setChecked(false);

    amb.messaggi.azzera();
    auto r = anteprima(f, f->Check1);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[1], std::string(35, ' ') + "LIQUIDAZIONE IVA Anno: 2024");
    // Purchases at 22% are 1.000 + 500 + 200 + 999 = 2.699,00, with VAT 593,78. The balance is
    // 1.000,00 + 593,78 - 920,00 - 180,33 = 493,45, a credit this time.
    const std::vector<std::string> attese{
        aliquota("22", "2.699,00", "593,78"),  // February and the deferred line counted
        "Articolo           Imponibile  ",
        "Esente art.10  " + destra("300,00", 14),
        aliquota("22", "4.000,00", "880,00"),
        aliquota("10", "400,00", "40,00"),
        "Esente art.10  " + destra("250,00", 14),
        "                  CORRISPETTIVI",
        aliquota("22", "819,67", "180,33"),
        "Credito precedente:       1.000,00",
        "Iva acquisti:               593,78",
        "Iva vendite:                920,00",
        "Iva corrispettivi:          180,33",
        "Iva a credito:              493,45",
    };
    auto da = r.begin();
    for (const std::string& a : attese) {
        auto trovata = std::find(da, r.end(), a);
        EXPECT_NE(trovata, r.end()) << a;
        if (trovata != r.end()) da = trovata;
    }
    // No row about operations put off to other periods: without deferred VAT nothing is put off.
    EXPECT_EQ(std::find(r.begin(), r.end(), "Operazioni effettuate nel"), r.end());

    // The apportionment over every purchase of the year.
    w->activateWindow();
    // The modal preview took the activation, and typed keys need an active window with the focus
    // in the right field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    f->ventilazione.casella->setChecked(true);
    f->ventilazione.importo->setFocus();
    QTest::keyClicks(f->ventilazione.importo, "2000");
    r = anteprima(f, f->Check1);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    // The whole 2.000,00 falls on the 22%: 2000 x 22 / 122 = 360,66 of VAT and 1.639,34 of
    // taxable. The exempt purchases take no share, and the result stands in for the 180,33 of the
    // receipts register.
    EXPECT_NE(std::find(r.begin(), r.end(), aliquota("22", "1.639,34", "360,66")), r.end());
    EXPECT_NE(std::find(r.begin(), r.end(), "Iva corrispettivi:          360,66"), r.end());
    EXPECT_EQ(si(), si_prima);
}

// First the ways a print can end, one after the other, then a print that went out while its
// balance could not be written. What is stored must follow what really left the printer.
TEST_F(VatSettlementForm, ADefinitiveBalanceIsStoredOnlyOnceTheSettlementWentOut) {
    LIQIVA* f = definitiva_su_un_acquisto("03");
    ASSERT_NE(f, nullptr);
    f->periodo.mese[2]->click();
    test::StampanteUscite stampante;
    // Once March went out for good, each further run asks first (answered Yes here) and stores nothing.
    const std::string domanda = "La liquidazione iva di Marzo è già stampata in definitivo: stampare di nuovo in "
                                "definitivo?";
    bool liquidato = false;
    // `emesso` says whether the document went out in that case. The first case that did is the one
    // that stores the balance; cases that did not leave "si" alone.
    for (const test::CasoUscita& c : test::CASI_USCITA) {
        SCOPED_TRACE(c.nome);
        // The balance is put back to zero in each round, so a 220 found afterwards was written by
        // that round.
        ASSERT_EQ(vat::varia_saldo_liquidazione(ctx, vat::TipoPeriodo::Mensile, 3, core::Valuta()),
                  vat::EsitoSaldo::Registrato);
        const std::string prima = si();
        amb.messaggi.azzera();
        test::fai_uscire(f, f->command1, f->Check3, c.uscita, stampante, amb.dir.dir() + "marzo.pdf");
        if (c.emesso && !liquidato) {
            EXPECT_EQ(saldi().saldo_periodo_03, 220);
        } else {
            // Covers two different situations: the document did not go out, or March had already
            // been settled for good.
            EXPECT_EQ(si(), prima);
        }
        // The expected messages in the order they come: the question if March is settled already,
        // then the missing printer on a line of its own.
        std::string detto = liquidato ? domanda : "";
        if (c.uscita == test::Uscita::SenzaStampante) detto += (detto.empty() ? "" : "\n") + std::string(core::MSG_NESSUNA_STAMPANTE);
        EXPECT_EQ(amb.messaggi.tutto(), detto);
        liquidato = liquidato || c.emesso;
    }

    // April printed, but the store fails: said in plain words, and "si" as it was; the next run asks whether it
    // went out.
    ASSERT_EQ(vat::varia_saldo_liquidazione(ctx, vat::TipoPeriodo::Mensile, 3, core::Valuta::da_centesimi(22000)),
              vat::EsitoSaldo::Registrato);
    // April has no lines, so its balance is March's credit carried over; that is why the 220 just
    // put back is needed.
    f->periodo.mese[3]->click();
    const std::string prima = si();
    // The triggers make both ways of writing a row fail, while reading goes on working: the
    // settlement can be computed and printed, but not stored.
    test::esegui_sql(amb.dir.dir() + "2024" + ctx.codice_azienda + ".sqlite",
                     "CREATE TRIGGER blocca BEFORE UPDATE ON si BEGIN SELECT RAISE(ABORT, 'no'); END;"
                     "CREATE TRIGGER blocca_nuovi BEFORE INSERT ON si BEGIN SELECT RAISE(ABORT, 'no'); END;");
    amb.messaggi.azzera();
    test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    // The store reports its error first, then the settlement says what follows from it for the
    // user.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt,
              "La stampa in definitivo della liquidazione iva di Aprile è uscita ma non è stata registrata: la "
              "prossima stampa in definitivo chiederà se il documento è stato stampato.");
    EXPECT_EQ(si(), prima);
    // Writing works again from here, as the answer about April has to be stored.
    test::esegui_sql(amb.dir.dir() + "2024" + ctx.codice_azienda + ".sqlite",
                     "DROP TRIGGER blocca; DROP TRIGGER blocca_nuovi;");
    // Asked by the next definitive settlement, here May's: Yes stores April's balance, May's stays.
    f->periodo.mese[4]->click();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    // The count before the run, since the same printer has been in use since the loop.
    const int stampe = stampante.stampe;
    test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("La stampa in definitivo della liquidazione iva di Aprile, "
                                                   "iniziata il "),
              std::string::npos)
        << amb.messaggi.tutto();
    // Nothing more is printed: the run closes the open matter of April and May is left for another
    // one.
    EXPECT_EQ(stampante.stampe, stampe);
    EXPECT_EQ(saldi().saldo_periodo_04, 220);
    EXPECT_EQ(saldi().saldo_periodo_05, 0);
}

// January settled for good, then February on January's credit; then the previous year's credit is corrected.
// January settled again asks first; Yes prints it again as it went out and stores nothing.
TEST_F(VatSettlementForm, AMonthSettledAgainAsksFirstAndStoresNothing) {
    LIQIVA* f = definitiva_su_un_acquisto("01");
    ASSERT_NE(f, nullptr);
    test::StampanteUscite stampante;
    f->periodo.mese[0]->click();
    test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    // February holds nothing of its own and takes over January's 220, which is why both balances
    // come out equal.
    f->periodo.mese[1]->click();
    test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    ASSERT_EQ(amb.messaggi.tutto(), "");
    ASSERT_EQ(saldi().saldo_periodo_01, 220);
    ASSERT_EQ(saldi().saldo_periodo_02, 220);
    const std::string domanda = "La liquidazione iva di Gennaio è già stampata in definitivo: stampare di nuovo in "
                                "definitivo?";

    // With this credit a fresh computation of January would give 330 and no longer 220, so an
    // overwritten balance could not go unnoticed.
    ASSERT_EQ(vat::registra_credito_anno_precedente(ctx, core::Valuta::da_centesimi(11000)),
              vat::EsitoSaldo::Registrato);
    f->periodo.mese[0]->click();
    // Taken after the correction of the credit, which itself writes to the balances.
    const std::string prima = si();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    EXPECT_EQ(amb.messaggi.tutto(), domanda);
    EXPECT_EQ(amb.messaggi.chiamate.at(0).stile, core::MSG_DOMANDA_NO);
    // Two prints, January and February; the No added none.
    EXPECT_EQ(stampante.stampe, 2);
    EXPECT_EQ(si(), prima);

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    // The Yes prints once more, and the balances still match the snapshot.
    EXPECT_EQ(stampante.stampe, 3);
    EXPECT_EQ(si(), prima);
    EXPECT_EQ(amb.messaggi.tutto(), domanda);
}

// January to April settled by months for good; then "Trimestrale", "2°" for good: refused, saying the year is
// settled by months, nothing printed, the balances as they were (February's credit kept); the window then proposes
// May, the month the settlement goes on with.
TEST_F(VatSettlementForm, AQuarterForGoodIsRefusedInAYearSettledByMonths) {
    vat::TabellaIva t{};
    t[0] = test::riga("22", "22", false, "Ordinaria 22%");
    ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata);
    // January leaves a credit of 110 and February has no lines, so February's balance can only be
    // that credit carried on.
    acquisto("01", "22", 500, 110, "1");
    vendita("03", "22", 1000, 220, "1");
    vendita("04", "22", 1457.91, 320.74, "1");
    vendita("05", "22", 845, 185.90, "1");
    LIQIVA* f = apri<LIQIVA>("e6");
    ASSERT_NE(f, nullptr);
    f->Check1->setChecked(true);
    test::StampanteUscite stampante;
    // In calendar order, because each month starts from the balance of the one before.
    for (std::size_t m = 0; m < 4; ++m) {
        f->periodo.mese[m]->click();
        test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    }
    ASSERT_EQ(amb.messaggi.tutto(), "");
    ASSERT_EQ(stampante.stampe, 4);
    ASSERT_EQ(saldi().saldo_periodo_02, 110);
    const std::string prima = si();

    f->periodo.Option2->click();
    f->periodo.trim[1]->click();
    // A plain click is enough: the run is refused before anything can come out, and the print
    // count below confirms it.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), "La liquidazione iva del 2024 è stampata in definitivo per mesi: nello stesso "
                                    "anno non si può stampare in definitivo una liquidazione trimestrale");
    EXPECT_EQ(stampante.stampe, 4);
    EXPECT_EQ(si(), prima);
    // The window goes back to the months by itself and stands on May, index 4, the first one not
    // settled.
    EXPECT_TRUE(f->periodo.Option1->isChecked());
    EXPECT_TRUE(f->periodo.mese[4]->isChecked());
}

// The other way round: the first quarter for good, then April for good is refused, saying the year is settled by
// quarters; the window goes back to the quarters and proposes the second.
TEST_F(VatSettlementForm, AMonthForGoodIsRefusedInAYearSettledByQuarters) {
    LIQIVA* f = definitiva_su_un_acquisto("02");
    ASSERT_NE(f, nullptr);
    test::StampanteUscite stampante;
    f->periodo.Option2->click();
    f->periodo.trim[0]->click();
    test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    ASSERT_EQ(amb.messaggi.tutto(), "");
    // The first quarter's balance goes in the same field January would use. Months and quarters
    // share their places, so mixing them in one year would overwrite balances.
    ASSERT_EQ(saldi().saldo_periodo_01, 220);
    const std::string prima = si();

    f->periodo.Option1->click();
    f->periodo.mese[3]->click();
    // The click is refused, so nothing is printed and the count stays at the one print of the
    // quarter.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), "La liquidazione iva del 2024 è stampata in definitivo per trimestri: nello "
                                    "stesso anno non si può stampare in definitivo una liquidazione mensile");
    EXPECT_EQ(stampante.stampe, 1);
    EXPECT_EQ(si(), prima);
    EXPECT_TRUE(f->periodo.Option2->isChecked());
    // `trim[1]` is the second quarter, the one that follows what is settled.
    EXPECT_TRUE(f->periodo.trim[1]->isChecked());
}

// On 16/02 the window opens on January, which holds VAT, not on today's month; February for good is refused until
// January is settled, naming it, and the window goes back to January; then both go.
TEST_F(VatSettlementForm, OnTheSixteenthOfFebruaryJanuaryIsSettledFirst) {
    // Set before the window is opened, since the proposed month is chosen while it loads.
    ctx.data_oggi = "16/02/2024";
    vendita("02", "22", 500, 110, "1");
    LIQIVA* f = definitiva_su_un_acquisto("01");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->periodo.Option1->isChecked());
    EXPECT_TRUE(f->periodo.mese[0]->isChecked());
    test::StampanteUscite stampante;
    // The refused run does not go through `fai_uscire`, so the recording printer is set here by
    // hand and the preview switched off; a print that slipped through would be counted.
    f->controllo().imposta_stampante(&stampante);
    f->Check3->setChecked(false);
    const std::string prima = si();

    f->periodo.mese[1]->click();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), "La liquidazione iva di Gennaio non è stampata in definitivo e ha registrazioni "
                                    "iva: va stampata in definitivo prima di quella di Febbraio, perché ogni "
                                    "periodo riporta il saldo del precedente");
    EXPECT_EQ(stampante.stampe, 0);
    EXPECT_EQ(si(), prima);
    // The window is back on January, so the next run settles it without another click on the
    // month.
    EXPECT_TRUE(f->periodo.mese[0]->isChecked());

    amb.messaggi.azzera();
    test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    f->periodo.mese[1]->click();
    test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    EXPECT_EQ(amb.messaggi.tutto(), "");
    EXPECT_EQ(stampante.stampe, 2);
    EXPECT_EQ(saldi().saldo_periodo_01, 220);
    // January's credit of 220 less the 110 of February's sale.
    EXPECT_EQ(saldi().saldo_periodo_02, 110);
}

// February settled for good while January held nothing, so passed over; a January purchase saved since
// through the purchase save; January for good is then refused, naming February and what to do, nothing
// printed, the balances as they were (the credit would be lost to the chain); the window proposes March.
TEST_F(VatSettlementForm, NoPeriodIsSettledForGoodAfterALaterOne) {
    LIQIVA* f = definitiva_su_un_acquisto("02");
    ASSERT_NE(f, nullptr);
    test::StampanteUscite stampante;
    // January holds no registration at this point, so February can be settled without it.
    f->periodo.mese[1]->click();
    test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
    ASSERT_EQ(amb.messaggi.tutto(), "");
    ASSERT_EQ(saldi().saldo_periodo_02, 220);

    // The purchase is saved the way a user would save it, and this needs the supplier and the cost
    // account on file beforehand.
    accounts::SchedaParte fornitore;
    fornitore.descrizione = "Rossi Forniture Srl";
    ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, fornitore).esito,
              accounts::EsitoRegistrazione::Registrata);
    ASSERT_EQ(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto,
                                                  "Merci c/acquisti",
                                                  "Ricavi diversi",
                                                  accounts::NATURA_ECONOMICA,
                                                  {}})
                  .esito,
              accounts::EsitoNuovaVoce::Registrata);
    postings::DocumentoAcquisto d;
    // Both dates fall in January, a period that the settlement has already passed.
    d.data_registrazione = d.data_documento = "15/01/2024";
    d.numero = "F-1";
    d.descrizione = "Fattura acquisto";
    d.fornitore = "Rossi Forniture Srl";
    d.protocollo = "1";
    // The rows are brought to the size of the purchase form before the first is filled; the others
    // stay empty.
    d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
    // Each amount is given twice, as a value and as the text shown in the form, and the two must
    // agree.
    d.righe[0] = {"Merci c/acquisti",
                  core::Valuta::da_centesimi(100000),
                  "22",
                  core::Valuta::da_centesimi(22000),
                  "1.000,00",
                  "220,00"};
    d.totale = postings::ricalcola_totale(d.righe);
    ASSERT_EQ(postings::registra_acquisto(ctx, d).esito, postings::EsitoAcquisto::Registrato)
        << amb.messaggi.tutto();

    amb.messaggi.azzera();
    const std::string prima = si();
    f->controllo().imposta_stampante(&stampante);
    f->Check3->setChecked(false);
    f->periodo.mese[0]->click();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(
        amb.messaggi.tutto(),
        "La liquidazione iva di Febbraio è stampata in definitivo: quella di Gennaio non si può più stampare "
        "in "
        "definitivo, perché la liquidazione di Febbraio ha già riportato il saldo senza di essa. Un "
        "documento "
        "che cade in un periodo liquidato va registrato con una data di registrazione non anteriore al 01/03/2024");
    // February's print is the one counted; January's did not come out.
    EXPECT_EQ(stampante.stampe, 1);
    EXPECT_EQ(si(), prima);
    EXPECT_TRUE(f->periodo.mese[2]->isChecked());
}

// Each window is tried with the preview and with the printer, because both must stop before they
// produce anything when the previous balances cannot be read.
TEST_F(VatSettlementForm, AFailedReadOfTheBalancesStopsEverySettlement) {
    esempio();
    const std::string si_prima = si();
    const std::string db = amb.dir.dir() + "2024" + ctx.codice_azienda + ".sqlite";
    auto* periodica = apri<LIQIVA>("e6");
    ASSERT_NE(periodica, nullptr);
    periodica->periodo.mese[2]->click();
    // For good, the case in which a balance read wrongly would also be written.
    periodica->Check1->setChecked(true);
    auto* annuale = apri<vat::forms::LIQIVA1>("e7");
    ASSERT_NE(annuale, nullptr);
    auto* differita = apri<vat::forms::LIQIVA2>("e7x");
    ASSERT_NE(differita, nullptr);
    test::StampanteUscite stampante;
    // What the three windows have in common for the loop; the preview is a different box in each
    // kind, so it is listed with the button.
    struct Corsa {
        const char* nome;
        journal::forms::FormStampa* f;
        QPushButton* ok;
        QCheckBox* anteprima;
    } corse[] = {
        {"periodic, definitive", periodica, periodica->command1, periodica->Check3},
        {"annual", annuale, annuale->command1, annuale->Check1},
        {"annual with deferred VAT", differita, differita->command1, differita->Check1},
    };
    // The windows are already open, so the failure meets the run and not their loading.
    test::guasta_letture(db, "si", vat::CHIAVE_SALDI_IVA);
    for (const Corsa& c : corse) {
        for (bool anteprima : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (anteprima ? ", preview" : ", printer"));
            amb.messaggi.azzera();
            stampante.stampe = 0;
            c.f->controllo().imposta_stampante(&stampante);
            c.anteprima->setChecked(anteprima);
            bool vista = false;
            {
                // Handed to the watcher as its owner and gone at the end of this block, so a
                // watcher whose window did not appear does not stay on for the next run.
                QObject passo;
                test::quando_modale(&passo, [&](QWidget* m) {
                    vista = true;
                    // Closes the window if one does appear; the click can then return and the test
                    // fail on `vista` instead of hanging.
                    m->close();
                });
                QTest::mouseClick(c.ok, Qt::LeftButton);
            }
            EXPECT_FALSE(vista);
            EXPECT_EQ(stampante.stampe, 0);
            EXPECT_TRUE(c.f->controllo().documento().operazioni.empty());
            // The reader's report alone: nothing said again of the periods before.
            ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
            EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
        }
    }
    // Reading has to work again before the balances can be compared with the snapshot.
    test::ripara_letture(db, "si");
    EXPECT_EQ(si(), si_prima);
}

}  // namespace
