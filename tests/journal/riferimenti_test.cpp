// Change of item reference: the party's lines grouped by reference; regroup and remove change field 10 only,
// in one unit of work.
#include <gtest/gtest.h>

#include "giornale_prova.h"
#include "journal/riferimenti.h"

namespace {

using namespace journal;

struct ItemReferences : ::testing::Test, test::GiornaleProva {
    std::string cliente;
    std::string fattura, incasso;  // line numbers of the customer's lines

    ItemReferences() {
        cliente = parte(true, "Verdi Spa");
        posta("20250310", {{cliente, "1500"}, {fitti, "0", "1500"}}, CAUSALE_FATTURA_VENDITA, "000045");
        // A collection posted by hand, as the item's change is there for: no collection of a document.
    posta("20250405", {{banca, "1500"}, {cliente, "0", "1500", "Incasso fattura 45"}}, CAUSALE_MOVIMENTO_GENERICO,
          "46");
        for (const auto& r : giornale()) {
            if (r.rec.codice_conto != cliente) continue;
            (r.rec.tipo_documento == "fv" ? fattura : incasso) = r.chiave;
        }
        amb.messaggi.azzera();
    }
    std::vector<std::string> elenco() {
        std::vector<std::string> v;
        for (const auto& r : elenca_partite(ctx, cliente)) v.push_back(r.testo + "#" + r.chiave);
        return v;
    }
    // Every line with its reference blanked out, and the other files the action must leave alone.
    std::string senza_riferimenti() {
        std::string s;
        for (auto r : giornale()) {
            r.rec.riferimento_partita.clear();
            core::Riga riga;
            core::detail::record_in_riga(r.rec, riga);
            s += r.chiave;
            for (const auto& v : riga) s += "|" + v.testo + core::detail::numero_in_testo(v.reale);
            s += "\n";
        }
        for (const char* f : {"tt", "pc", "pr"}) s += test::contenuto(amb.store, core::NomeArchivio::di_anno("2025", "AB", f));
        return s;
    }
    std::string riferimento(const std::string& chiave) {
        for (const auto& r : giornale())
            if (r.chiave == chiave) return r.rec.riferimento_partita;
        return "?";
    }
};

TEST_F(ItemReferences, ListsThePartyByReferenceWithItsOwnRowLayout) {
    EXPECT_EQ(codice_parte(ctx, "verdi spa"), cliente);
    EXPECT_EQ(codice_parte(ctx, "Fitti passivi"), "");
    EXPECT_EQ(codice_parte(ctx, "Nessuno"), "");
    std::vector<std::string> atteso = {
        " #",
        "45                10/03/2025 Riga                                      1.500,00              #" + fattura,
        " #",
        "46                05/04/2025 Incasso fattura 45                                      1.500,00#" + incasso,
    };
    EXPECT_EQ(elenco(), atteso);
    EXPECT_TRUE(elenca_partite(ctx, parte(false, "Senza righe")).empty());
}

TEST_F(ItemReferences, RegroupAndRemoveChangeTheReferenceOnly) {
    const std::string prima = senza_riferimenti();
    const std::string rif_fattura = riferimento(fattura);
    // Separator rows carry no key; the first selected line gives its reference.
    EXPECT_EQ(raggruppa(ctx, {"", fattura, "", incasso}), EsitoRiferimento::Fatto);
    EXPECT_EQ(riferimento(incasso), rif_fattura);
    EXPECT_EQ(riferimento(fattura), rif_fattura);
    EXPECT_EQ(elenco().size(), 3u);
    EXPECT_EQ(senza_riferimenti(), prima);

    EXPECT_EQ(raggruppa(ctx, {"", ""}), EsitoRiferimento::Nessuna);
    EXPECT_EQ(elimina_riferimenti(ctx, {incasso}), EsitoRiferimento::Fatto);
    EXPECT_EQ(riferimento(incasso), "");
    EXPECT_EQ(elenco().size(), 2u);
    EXPECT_EQ(senza_riferimenti(), prima);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(ItemReferences, AGoneFirstLineOrAFailedWriteChangesNothing) {
    const std::string rif_incasso = riferimento(incasso);
    sql("DELETE FROM mc WHERE chiave = '" + fattura + "';");
    EXPECT_EQ(raggruppa(ctx, {fattura, incasso}), EsitoRiferimento::PrimaAssente);
    EXPECT_EQ(riferimento(incasso), rif_incasso);
    EXPECT_EQ(amb.messaggi.tutto(), MSG_REGISTRAZIONE_ASSENTE);

    // The second write fails: the first is rolled back with it.
    posta("20250406", {{banca, "1"}, {cliente, "0", "1"}}, CAUSALE_MOVIMENTO_GENERICO, "47");
    std::string terza;
    for (const auto& r : giornale())
        if (r.rec.codice_conto == cliente && r.rec.numero_documento == "47") terza = r.chiave;
    sql("CREATE TRIGGER blocca BEFORE UPDATE ON mc WHEN NEW.chiave = '" + terza +
        "' BEGIN SELECT RAISE(ABORT, 'no'); END;");
    amb.messaggi.azzera();
    EXPECT_EQ(elimina_riferimenti(ctx, {incasso, terza}), EsitoRiferimento::Fallito);
    EXPECT_EQ(riferimento(incasso), rif_incasso);
    EXPECT_NE(amb.messaggi.tutto().find("299"), std::string::npos) << amb.messaggi.tutto();
}

// A collection and a payment posted under references of their own (document 7 of 20/02, which no posting, register,
// due date or item knows) pay no document: each joins the item of the invoice it pays. Joined, it is that invoice's
// payment, and taking it off the invoice is refused as every write of a paid document's parts, nothing written.
TEST_F(ItemReferences, APaymentUnderAReferenceOfItsOwnJoinsTheInvoiceItPays) {
    const std::string fornitore = parte(false, "Neri Srl");
    posta("20250312", {{fitti, "300"}, {fornitore, "0", "300"}}, CAUSALE_FATTURA_ACQUISTO, "F-45");
    posta("20250220", {{banca, "1500"}, {cliente, "0", "1500"}}, CAUSALE_INCASSO_FATTURA, "000007");
    posta("20250220", {{fornitore, "300"}, {banca, "0", "300"}}, CAUSALE_PAGAMENTO_FATTURA, "7");
    std::string acquisto, incassata, pagata;
    for (const auto& r : giornale()) {
        if (r.rec.tipo_documento == CAUSALE_INCASSO_FATTURA && r.rec.codice_conto == cliente) incassata = r.chiave;
        if (r.rec.codice_conto != fornitore) continue;
        (r.rec.tipo_documento == CAUSALE_FATTURA_ACQUISTO ? acquisto : pagata) = r.chiave;
    }
    const struct {
        std::string documento, pagamento, nome;
    } casi[] = {{fattura, incassata, "dall'incasso n. 7 del 20/02/2025 (Verdi Spa)"},
                {acquisto, pagata, "dal pagamento n. 7 del 20/02/2025 (Neri Srl)"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        amb.messaggi.azzera();
        int stato = -1;
        EXPECT_EQ(rifiuto_riferimenti(ctx, {c.documento, c.pagamento}, true, stato), "");
        EXPECT_EQ(stato, core::STATO_OK);
        EXPECT_EQ(raggruppa(ctx, {c.documento, c.pagamento}), EsitoRiferimento::Fatto) << amb.messaggi.tutto();
        const std::string rif = riferimento(c.documento);
        EXPECT_EQ(riferimento(c.pagamento), rif);

        const std::string prima = senza_riferimenti();
        EXPECT_EQ(elimina_riferimenti(ctx, {c.pagamento}), EsitoRiferimento::Rifiutato);
        EXPECT_EQ(amb.messaggi.tutto(), "Le scadenze di questo documento sono state chiuse " + c.nome +
                                            ": annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"); "
                                            "poi cambiarne il riferimento partita.");
        EXPECT_EQ(riferimento(c.pagamento), rif);
        EXPECT_EQ(senza_riferimenti(), prima);
    }
}

}  // namespace
