// The open items of the customer and supplier cards, from due dates written by the program's own generation.
#include <gtest/gtest.h>

#include "accounts/parti.h"
#include "accounts/piano_prova.h"
#include "accounts/schede.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "duedates/scadenze.h"
#include "support/archivi_prova.h"

namespace {

using namespace accounts;

// The columns are number, date, amount and due date. A customer's number takes 7 places and a
// supplier's 16, each followed by a space; the amount is right-aligned on 14. A longer value is
// printed whole and shifts what follows. The customer line reads the number as digits, so " 7/A"
// becomes 7 and "A1" becomes 0, while the supplier's "00005" keeps its zeros.
TEST(CardLines, ColumnsWidthsAndNumbers) {
    struct Caso {
        const char* nome;
        std::string riga;
        std::string attesa;
    };
    const Caso casi[] = {
        {"customer, leading zeros dropped", riga_scadenza_cliente("00012", "20250115", 1000, "20250215"),
         "12      15/01/2025       1.000,00 15/02/2025"},
        {"customer, letters after the digits", riga_scadenza_cliente(" 7/A", "20250101", -5.5, "20250101"),
         "7       01/01/2025          -5,50 01/01/2025"},
        {"customer, no digits", riga_scadenza_cliente("A1", "20250101", 0, "20250101"),
         "0       01/01/2025           0,00 01/01/2025"},
        {"customer, wide number pushes", riga_scadenza_cliente("123456789", "20250101", 1, "20250101"),
         "123456789 01/01/2025           1,00 01/01/2025"},
        {"supplier, number as stored", riga_scadenza_fornitore("00005", "20250120", 250.4, "20250228"),
         "00005            20/01/2025         250,40 28/02/2025"},
        {"supplier, wide amount pushes", riga_scadenza_fornitore("F/1", "20250120", 123456789012.0, "20250228"),
         "F/1              20/01/2025 123.456.789.012,00 28/02/2025"},
    };
    for (const Caso& c : casi) EXPECT_EQ(c.riga, c.attesa) << c.nome;
    // 7 + 1 + 10 + 1 + 14 + 1 + 10 = 44 for a customer; the supplier's number is 9 places wider,
    // hence 53. These lines are plain ASCII, so bytes equal columns.
    EXPECT_EQ(casi[0].riga.size(), 44u);
    EXPECT_EQ(casi[4].riga.size(), 53u);

    // The 40 characters are cut after the 24th; the remaining 16 form the second part.
    auto [a, b] = dividi_email(std::string(24, 'a') + std::string(16, 'b'));
    EXPECT_EQ(a, std::string(24, 'a'));
    EXPECT_EQ(b, std::string(16, 'b'));
}

class CardItems : public ::testing::Test {
protected:
    test::PianoProva p;
    // Bound to p.ctx, so it must stay declared after p: members are initialised in declaration
    // order.
    core::Contesto& ctx = p.ctx;
    std::string cliente, fornitore;

    void SetUp() override {
        cliente = parte(TipoParte::Cliente, "Alfa Costruzioni", "R.D. 30 gg. d.f.");
        fornitore = parte(TipoParte::Fornitore, "Beta Forniture", "Ri.Ba. 30 gg. f.m.");
        // Drops whatever the registrations reported, so that a later count of messages covers the
        // test body alone.
        p.amb.messaggi.azzera();
    }
    // Returns the code given to the new party. The payment terms decide where its due dates end
    // up: in the cases below R.D. items turn up among the remittances and Ri.Ba. items among the
    // receipts.
    std::string parte(TipoParte t, const std::string& nome, const std::string& termini) {
        SchedaParte s;
        s.descrizione = nome;
        s.condizione_pagamento = termini;
        return registra_parte(ctx, t, s).codice;
    }
    // The party is given by name, not by code. The helper returns void because ASSERT_EQ requires
    // it, and a failure leaves the helper but not the calling test.
    void scadenze(const std::string& nome, double importo, const std::string& numero, const std::string& data) {
        ASSERT_EQ(duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, nome, importo, numero, data), core::STATO_OK);
    }
    void cambia_termini(const std::string& codice, const std::string& nome, const std::string& termini) {
        // Starting from the stored card keeps its other fields, so the terms are the one thing
        // that changes.
        SchedaParte s = scheda_da_voce(p.voce(codice));
        s.condizione_pagamento = termini;
        ASSERT_EQ(varia_parte(ctx, TipoParte::Cliente, codice, nome, s), EsitoVariazione::Variata);
    }
    // No collection or payment posting marks items yet: the reference is set as those postings will set it.
    template <class R>
    void chiudi(const core::Archivio<R>& file, const std::string& numero, std::string R::* riferimento) {
        core::File<R> f;
        ASSERT_EQ(core::apri_file(ctx, f, file, 1), core::STATO_OK);
        R r;
        ASSERT_EQ(f.inizio(), core::STATO_OK);
        while (f.successivo(r) == core::STATO_OK) {
            // The number is compared as stored, zeros included, so "00015" must be given in full.
            // The scan goes on after a match: a document split into instalments gets the reference
            // on each of its records.
            if (r.numero_documento != numero) continue;
            r.*riferimento = "00000099";
            ASSERT_EQ(test::scrivi_da_solo(f, f.chiave_record(), r, core::AGGIORNA), core::STATO_OK);
        }
    }
};

TEST_F(CardItems, CustomerListsOpenRemittancesAndReceiptsFromTodayOn) {
    // The 30 days count as one calendar month: 15/01/2025 falls due on 15/02/2025, where thirty
    // days would give 14/02.
    scadenze("Alfa Costruzioni", 1000, "00012", "20250115");
    scadenze("Alfa Costruzioni", 500, "13", "20241220");  // due before the next one: listed first
    scadenze("Alfa Costruzioni", 70, "00015", "20250201");
    chiudi(core::SCADENZE_CLIENTI_RD, "00015", &core::RecScadenzaClienteRd::riferimento_incasso);
    // From here on the same customer's documents become receipts, while the items already written
    // stay remittances. The 300 is split into two halves of 150, due at the end of February and of
    // March.
    cambia_termini(cliente, "Alfa Costruzioni", "Ri.Ba. 30/60 gg. f.m.");
    scadenze("Alfa Costruzioni", 300, "14", "20250110");
    // Another customer's items stay out.
    std::string altro = parte(TipoParte::Cliente, "Altro", "R.D. 30 gg. d.f.");
    scadenze("Altro", 1, "1", "20250101");

    // No date is passed for remittances. The item of 70 stays out because of its reference, which
    // leaves 1000 + 500.
    ScadenzeAperte rd = rimesse_aperte(ctx, cliente);
    EXPECT_EQ(rd.righe, (std::vector<std::string>{"13      20/12/2024         500,00 20/01/2025",
                                                   "12      15/01/2025       1.000,00 15/02/2025"}));
    EXPECT_EQ(rd.totale.formatta(), "1.500,00");

    // The day passed in is itself included: the item due on 28/02/2025 is listed on that day and
    // gone on 01/03/2025, which halves the total.
    ScadenzeAperte rb = ricevute_aperte(ctx, cliente, "20250228");
    EXPECT_EQ(rb.righe, (std::vector<std::string>{"14      10/01/2025         150,00 28/02/2025",
                                                   "14      10/01/2025         150,00 31/03/2025"}));
    EXPECT_EQ(rb.totale.formatta(), "300,00");
    ScadenzeAperte dopo = ricevute_aperte(ctx, cliente, "20250301");
    EXPECT_EQ(dopo.righe, (std::vector<std::string>{"14      10/01/2025         150,00 31/03/2025"}));
    EXPECT_EQ(dopo.totale.formatta(), "150,00");
    EXPECT_EQ(p.amb.messaggi.chiamate.size(), 0u) << p.amb.messaggi.tutto();
}

TEST_F(CardItems, SupplierListsUnpaidItemsAndNoneGivesAZeroTotal) {
    EXPECT_TRUE(scadenze_fornitore_aperte(ctx, fornitore).righe.empty());
    EXPECT_EQ(scadenze_fornitore_aperte(ctx, fornitore).totale.formatta(), "0,00");
    // FA/05 is written first but listed second, as rows follow the due date: the document of
    // 05/11/2024 falls due on 31/12/2024, ahead of 28/02/2025.
    scadenze("Beta Forniture", 250.4, "FA/05", "20250120");
    scadenze("Beta Forniture", 99, "00001", "20241105");
    scadenze("Beta Forniture", 10, "PAGATA", "20250101");
    chiudi(core::SCADENZE_FORNITORI, "PAGATA", &core::RecScadenzaFornitore::riferimento_pagamento);
    ScadenzeAperte sf = scadenze_fornitore_aperte(ctx, fornitore);
    EXPECT_EQ(sf.righe, (std::vector<std::string>{"00001            05/11/2024          99,00 31/12/2024",
                                                   "FA/05            20/01/2025         250,40 28/02/2025"}));
    // 250,40 + 99,00; the paid 10 is in neither the rows nor the sum.
    EXPECT_EQ(sf.totale.formatta(), "349,40");
}

}  // namespace
