// Lists and prints of the chart area over a file that cannot be read to its end: each reports the store error
// once and shows or prints nothing, never a part that would pass for the whole.
#include <gtest/gtest.h>

#include <functional>

#include "accounts/albero.h"
#include "accounts/frequenti.h"
#include "accounts/schede.h"
#include "accounts/stampa_piano.h"
#include "accounts/trova.h"
#include "piano_prova.h"
#include "support/sql.h"

namespace {

using namespace accounts;

TEST(ChartAreaReads, AFileThatCannotBeReadIsReportedAndNothingIsShownOrPrinted) {
    test::PianoProva p;
    core::Contesto& ctx = p.ctx;
    const std::string cliente = p.parte(true, "Cliente Uno");
    core::ControlloStampa vsp(ctx);
    auto stampa = [&](OrdineStampa ordine) {
        vsp.anteprima(true);
        OpzioniStampaPiano o;
        o.ordine = ordine;
        return !stampa_piano_conti(ctx, vsp, o, "03/02/2026") && vsp.documento().operazioni.empty() &&
               !vsp.in_corso();
    };
    struct Lettura {
        const char* nome;
        std::function<bool()> nulla_mostrato;
    };
    const std::vector<Lettura> sul_piano{
        {"print by name", [&] { return stampa(OrdineStampa::Alfabetico); }},
        {"print by ledger", [&] { return stampa(OrdineStampa::PerMastro); }},
        {"tree", [&] { return !albero_piano_conti(ctx).has_value(); }},
        {"find", [&] { return trova_parti(ctx, TipoParte::Cliente, "*").empty(); }},
        {"owners", [&] { return descrizioni_del_tipo(ctx, TIPO_MASTRO).empty(); }},
    };
    auto prova = [&](const std::vector<Lettura>& letture) {
        for (const Lettura& l : letture) {
            SCOPED_TRACE(l.nome);
            p.amb.messaggi.azzera();
            EXPECT_TRUE(l.nulla_mostrato());
            ASSERT_EQ(p.amb.messaggi.chiamate.size(), 1u) << p.amb.messaggi.tutto();
            EXPECT_EQ(p.amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
        }
    };
    ASSERT_FALSE(trova_parti(ctx, TipoParte::Cliente, "*").empty());
    ASSERT_FALSE(descrizioni_del_tipo(ctx, TIPO_MASTRO).empty());
    const std::string anno = p.amb.store.percorso_database(core::Ambito::Anno, "AB", "2025");
    // The new company's chart holds 18 entries: a scan reads the first eight, then fails on the tenth.
    test::guasta_letture(anno, "pc", "00010");
    prova(sul_piano);
    test::ripara_letture(anno, "pc");
    test::guasta_letture(anno, "pc", cliente);
    prova({{"find", sul_piano[3].nulla_mostrato}});
    test::ripara_letture(anno, "pc");

    // Files that cannot be read at all.
    test::esegui_sql(anno, "DROP TABLE sd; DROP TABLE ff;");
    test::esegui_sql(p.amb.store.percorso_database(core::Ambito::Globale, ""), "DROP TABLE cpag;");
    prova({
        {"customer's open due dates", [&] { return rimesse_aperte(ctx, cliente).righe.empty(); }},
        {"most-used accounts", [&] { return elenca_conti_frequenti(ctx).empty(); }},
        {"payment terms", [&] { return condizioni_pagamento(ctx).empty(); }},
    });
}

}  // namespace
