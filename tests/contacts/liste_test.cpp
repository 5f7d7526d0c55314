// The parametric customer and supplier lists and the address book, on a company made by the program.
#include <gtest/gtest.h>

#include "accounts/piano_prova.h"
#include "contacts/etichette.h"
#include "contacts/liste.h"
#include "core/testo.h"
#include "office/foglio.h"
#include "clienti_prova.h"
#include "support/archivi_prova.h"
#include "support/sql.h"

namespace {

using namespace contacts;
using core::lunghezza_utf8;

std::string bl(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

Selezione colonne(std::initializer_list<int> posizioni) {
    // The braces set every place to false, so only the positions listed, counted from 0, are
    // chosen.
    Selezione s{};
    for (int p : posizioni) s[static_cast<std::size_t>(p)] = true;
    return s;
}

// The order of the members matters: ctx refers into p and the print control is built on ctx, so p
// has to come first.
class Lists : public ::testing::Test {
protected:
    test::PianoProva p;
    core::Contesto& ctx = p.ctx;
    core::ControlloStampa vsp{ctx};

    void SetUp() override {
        test::registra_clienti_prova(ctx);
        ctx.righe_pagina = 65;
    }
    // Prints to the preview and returns the lines page by page; vsp is shared, so a later print
    // shows its own document.
    std::vector<std::vector<std::string>> stampa(const OpzioniLista& o) {
        vsp.anteprima(true);
        stampa_lista(ctx, vsp, o, "12/12/2026");
        return vsp.documento().pagine();
    }
};

TEST_F(Lists, CustomersWithNonZeroBalancePrintNameAndBalanceWithTotal) {
    OpzioniLista o{TipoParte::Cliente, colonne({0, COLONNA_SALDO}), true};
    // 31 for the name and 14 for the balance. The lines come out two longer, at 47, because the
    // amount is printed in 16 places.
    EXPECT_EQ(larghezza_selezionata(o.colonne), 45);
    auto pagine = stampa(o);
    // 45 is narrower than the least line width, so rule and title use 70.
    const std::string linea = regola(70);
    EXPECT_EQ(lunghezza_utf8(linea), 70u);
    std::vector<std::string> attese{
        linea,
        "Data: 12/12/2026" + bl(18) + "STAMPA CLIENTI" + bl(14) + "Pag. 1",
        "Rossi Srl",
        linea,
        "Ragione sociale" + bl(16) + "          Saldo ",
        "Bianchi Srl" + bl(20) + "        -200,00 ",
        "Rossi Mario" + bl(20) + "       1.234,50 ",
        linea,
        bl(31) + "       1.034,50 ",
    };
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0], attese);
    EXPECT_EQ(pagine[0][1].size(), 68u);
    EXPECT_EQ(pagine[0][4].size(), 47u);

    // Without the filter the zero balance is listed too.
    o.solo_saldo_non_zero = false;
    pagine = stampa(o);
    EXPECT_EQ(pagine[0][7], "Zeta Snc" + bl(23) + "           0,00 ");
}

TEST_F(Lists, AStoredBalanceResidueCountsAsNotZeroAndPrintsAsZero) {
    // Files kept by the other program carry balances summed in floating point; the program's own sums never
    // leave such a residue, so it is stored here directly.
    core::RecPianoConti zeta;
    // The record is read first and written back whole, so the name and the other fields stay as
    // registered.
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale("00103", zeta), core::STATO_OK);
    zeta.saldo_finale = 0.0000001;
    ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pc, "00103", zeta, core::SCRIVI), core::STATO_OK);
    auto pagine = stampa({TipoParte::Cliente, colonne({0, COLONNA_SALDO}), true});
    ASSERT_EQ(pagine[0].size(), 10u);
    // The filter tests the stored value, so 0.0000001 passes it, while the amount is shown with
    // two decimals.
    EXPECT_EQ(pagine[0][7], "Zeta Snc" + bl(23) + "           0,00 ");
    EXPECT_EQ(pagine[0][9], bl(31) + "       1.034,50 ");
}

TEST_F(Lists, SuppliersListOnlySuppliersUnderTheirTitle) {
    auto pagine = stampa({TipoParte::Fornitore, colonne({0}), false});
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][1], "Data: 12/12/2026" + bl(18) + "STAMPA FORNITORI" + bl(14) + "Pag. 1");
    ASSERT_EQ(pagine[0].size(), 8u);
    EXPECT_EQ(pagine[0][5], "Verdi Spa" + bl(22));
    EXPECT_EQ(pagine[0][7], bl(31));  // no balance column: the totals line is blanks only
}

TEST_F(Lists, PageBreaksAfterRighePaginaAndLaterTitlesAreWider) {
    ctx.righe_pagina = 6;  // the header counts 5: the second entry passes it
    auto pagine = stampa({TipoParte::Cliente, colonne({0}), false});
    ASSERT_EQ(pagine.size(), 2u);
    // Header 5, first entry 6, second entry 7, which is over 6: the page closes with a rule,
    // giving five header lines, two entries and the rule.
    EXPECT_EQ(pagine[0].size(), 8u);
    EXPECT_EQ(pagine[0][6].substr(0, 11), "Rossi Mario");
    EXPECT_EQ(pagine[0][7], regola(70));
    EXPECT_EQ(pagine[1][1], "Data: 12/12/2026" + bl(20) + "STAMPA CLIENTI" + bl(14) + "Pag. 2");
    EXPECT_EQ(pagine[1][5].substr(0, 8), "Zeta Snc");
    // The totals line comes once, after the last entry, so page one has none.
    EXPECT_EQ(pagine[1].back(), bl(31));
}

TEST_F(Lists, WidthsOfSelections) {
    Selezione tutte;
    tutte.fill(true);
    EXPECT_EQ(larghezza_selezionata(tutte), 302);
    // One narrow column does not make a narrow line: 70 is the lower bound.
    EXPECT_EQ(larghezza_riga(colonne({5})), 70);
    EXPECT_EQ(riga_titolo(TipoParte::Cliente, "12/12/2026", 1, 70).find(bl(14) + "Pag."), 48u);
    core::RecPianoConti v;
    v.saldo_finale = 5;
    // Empty fields are still padded to their column, so an almost blank record is as long as the
    // headings: 302 and the two extra places of the balance.
    EXPECT_EQ(lunghezza_utf8(riga_parte(v, tutte)), 304u);
    EXPECT_EQ(lunghezza_utf8(riga_intestazioni(tutte)), 304u);
}

TEST_F(Lists, LongTextsAreCutToTheirColumnButAmountsNever) {
    core::RecPianoConti v;
    v.descrizione = "Società Cooperativa Agricola del Nord Est";
    v.provincia = "MILANO";
    v.saldo_finale = 123456789012345.0;
    std::string r = riga_parte(v, colonne({0, 5, COLONNA_SALDO}));
    // The name is cut to 31 characters, not bytes, with à counting as one, and the province to 3.
    // The amount takes 23 places and widens the line rather than lose digits. The three literals
    // mark the column borders.
    EXPECT_EQ(r, "Società Cooperativa Agricola de" "MIL" "123.456.789.012.345,00 ");
}

TEST_F(Lists, SheetHoldsHeadingsInRowTwoAndBalancesAsNumbers) {
    // Registered last with the highest customer code, yet listed first: the list goes by name, not
    // by code.
    test::registra_parte_prova(ctx, TipoParte::Cliente, 104, [] {
        accounts::SchedaParte s;
        s.descrizione = "Alfa & Beta";
        return s;
    }(), "10");
    office::FoglioCalcolo f;
    carica_lista_foglio(ctx, f, {TipoParte::Cliente, colonne({0, COLONNA_SALDO}), true});
    EXPECT_EQ(f.testo(1, 1), "");
    EXPECT_EQ(f.testo(2, 1), "Ragione sociale");
    EXPECT_EQ(f.testo(2, 2), "Saldo");
    EXPECT_EQ(f.testo(3, 1), "Alfa & Beta");
    EXPECT_EQ(f.testo(4, 1), "Bianchi Srl");
    EXPECT_EQ(f.cella(4, 2).tipo, core::Cella::Tipo::numero);
    EXPECT_EQ(f.cella(4, 2).numero, -200);
    EXPECT_EQ(f.cella(5, 2).numero, 1234.5);
    EXPECT_EQ(f.testo_mostrato(5, 2), "1.234,50");
    // Row 6 is empty because Zeta Snc is filtered out and the sheet gets no totals line.
    EXPECT_EQ(f.testo(6, 1), "");
    EXPECT_EQ(f.cella_attiva(), std::make_pair(1, 1));
    EXPECT_EQ(f.selezione(), (core::Area{1, 1, 1, 1}));
    EXPECT_GT(f.larghezza_colonna(1), office::LARGHEZZA_PREDEFINITA);
}

TEST_F(Lists, AddressBookListsEntriesWithTelephoneOrMobile) {
    auto clienti = rubrica(ctx, TipoParte::Cliente);
    ASSERT_EQ(clienti.size(), 2u);  // Zeta has a fax only
    EXPECT_EQ(clienti[0].nominativo, "Bianchi Srl");
    EXPECT_EQ(clienti[1].nominativo, "Rossi Mario");
    EXPECT_EQ(clienti[1].telefono, "");
    EXPECT_EQ(clienti[1].cellulare, "333 1234");
    EXPECT_EQ(clienti[1].citta, "Milano");
    EXPECT_EQ(clienti[1].indirizzo, "Via Roma 1");
    EXPECT_EQ(clienti[1].fax, "02 999");
    auto fornitori = rubrica(ctx, TipoParte::Fornitore);
    ASSERT_EQ(fornitori.size(), 1u);  // a telephone of one blank counts
    EXPECT_EQ(fornitori[0].nominativo, "Verdi Spa");

    office::FoglioCalcolo f;
    carica_rubrica_foglio(f, clienti);
    // Sheet columns count from 1, the headings array from 0.
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(f.testo(1, c), INTESTAZIONI_RUBRICA[static_cast<std::size_t>(c - 1)]);
    EXPECT_EQ(f.testo(3, 1), "Rossi Mario");
    EXPECT_EQ(f.testo(3, 3), "333 1234");
    EXPECT_EQ(f.ultima_riga(), 3);
    EXPECT_EQ(f.cella_attiva(), std::make_pair(1, 1));
}

TEST_F(Lists, AChartThatCannotBeReadIsReportedAndNothingIsPrintedOrListed) {
    // The names are taken while the chart can still be read, because the label texts need real
    // lines to look up.
    const std::vector<std::string> nominativi = elenca_nominativi(ctx, TipoParte::Cliente);
    ASSERT_EQ(nominativi.size(), 3u);
    // The table is removed behind the program's back, in the database file itself, so that the
    // next reading fails.
    test::esegui_sql(p.amb.store.percorso_database(core::Ambito::Anno, "AB", "2025"), "DROP TABLE pc");
    const OpzioniLista o{TipoParte::Cliente, colonne({0, COLONNA_SALDO}), false};
    office::FoglioCalcolo f;
    // Each entry is true when its reading gave nothing. The print must also leave an empty
    // document and not stay in progress, and the sheet must have no rows.
    const std::vector<std::pair<const char*, std::function<bool()>>> letture{
        {"print", [&] {
             vsp.anteprima(true);
             return !stampa_lista(ctx, vsp, o, "12/12/2026") && vsp.documento().operazioni.empty() && !vsp.in_corso();
         }},
        {"sheet", [&] { return !carica_lista_foglio(ctx, f, o) && f.ultima_riga() == 0; }},
        {"address book", [&] { return rubrica(ctx, TipoParte::Cliente).empty(); }},
        {"label names", [&] { return elenca_nominativi(ctx, TipoParte::Cliente).empty(); }},
        {"label texts", [&] { return prepara_etichette(ctx, nominativi, 1).empty(); }},
    };
    for (const auto& [nome, leggi] : letture) {
        // Cleared for each reading, so that one message is counted per failure and not the sum.
        p.amb.messaggi.azzera();
        EXPECT_TRUE(leggi()) << nome;
        ASSERT_EQ(p.amb.messaggi.chiamate.size(), 1u) << nome << ": " << p.amb.messaggi.tutto();
        EXPECT_EQ(p.amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi") << nome;
    }
}

}  // namespace
