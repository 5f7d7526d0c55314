// The journal revision list, the dispatch of "&Varia" and the direct annulments.
#include "journal/revisione.h"

#include <gtest/gtest.h>

#include <map>

#include "accounts/iva_sospesa.h"
#include "core/store/file_dati.h"
#include "core/store/records/controllo_anno.h"
#include "journal/annullamenti.h"
#include "prima_nota_prova.h"
#include "support/archivi_prova.h"

namespace {

using namespace core;
using namespace journal;
using test::euro;

// Checks the way from the journal list to the handling of one posting: elenca_registrazioni turns
// journal lines into list rows, smista decides from a single record whether a posting is revised,
// annulled or left alone, and annulla_registrazione takes an annullable one back. Postings are
// made by registra, or by posta in the derived fixture, and the number they return is what the
// list shows and the annulment asks for. The annulment tests share one order: snapshot the
// archives, post and set the matching flag or collection date, annul, then compare with the
// snapshot.
class JournalRevisionTest : public ::testing::Test {
protected:
    test::PrimaNotaProva p;

    // A posting of `tipo` on the rent and the bank, through the posting service.
    std::string registra(const std::string& tipo, const std::string& data, const std::string& documento,
                         const std::string& descrizione, const char* importo, int16_t differita = 0) {
        Movimento m;
        m.data_registrazione = data;
        m.tipo_documento = tipo;
        // The debit on the rent is added first, so the rent line is listed before the bank line.
        // Date and document number are the same on both.
        for (bool dare : {true, false}) {
            RigaMovimento r;
            r.codice_conto = dare ? p.fitti : p.banca;
            (dare ? r.dare : r.avere) = euro(importo);
            r.descrizione = descrizione;
            r.numero_documento = documento;
            r.data_documento = data;
            r.iva_differita = differita;
            m.righe.push_back(r);
        }
        PrimaNota pn(p.ctx);
        std::string numero;
        EXPECT_EQ(pn.registra(m, numero), STATO_OK);
        return numero;
    }
};

TEST_F(JournalRevisionTest, ListLinesHaveTheirColumnsABlankRowBeforeEachPostingAndFollowTheFilter) {
    registra("fv", "20250110", "000045", "Fattura R&S", "100");
    registra("fa", "20250111", "AB/77", "Acquisto carta", "1234,5");
    registra("mg", "20250112", "", "Affitto", "10");
    registra("ce", "20251231", "", "Chiusura", "5");
    // Dated outside the ranges asked for below, so it must not appear even under tt or mg.
    registra("mg", "20260105", "", "Anno dopo", "1");

    auto riga = [&](const char* data, const char* doc, const char* data_doc, const char* descr, const char* conto,
                    const char* dare, const char* avere, const char* numero) {
        char buf[256];
        // The widths add up to 129 characters before the number: 5+1+17+10+1+27+1+30+12+12+13. In
        // printf they are minimum widths, so a longer text would push the later columns to the
        // right; the texts used here fit.
        std::snprintf(buf, sizeof buf, "%-5s %-17s%-10s %-27s %-30s%12s%12s%13s%s", data, doc, data_doc, descr, conto,
                      dare, avere, "", numero);
        return RigaElenco{buf, numero};
    };
    const RigaElenco vuota{" ", ""};
    // Document 000045 is listed as 45 for an fv, while AB/77 below stays as typed. Each of these
    // variables is an initializer_list whose array lives as long as the variable, so unisci can
    // copy from it later.
    const auto fv = {vuota, riga("10/01", "45", "10/01/2025", "Fattura R&S", "Fitti passivi", "100,00", "", "1"),
                     riga("10/01", "45", "10/01/2025", "Fattura R&S", "Banca c/c", "", "100,00", "1")};
    const auto fa = {vuota, riga("11/01", "AB/77", "11/01/2025", "Acquisto carta", "Fitti passivi", "1234,50", "", "3"),
                     riga("11/01", "AB/77", "11/01/2025", "Acquisto carta", "Banca c/c", "", "1234,50", "3")};
    const auto mg = {vuota, riga("12/01", "", "12/01/2025", "Affitto", "Fitti passivi", "10,00", "", "5"),
                     riga("12/01", "", "12/01/2025", "Affitto", "Banca c/c", "", "10,00", "5")};
    const auto ce = {vuota, riga("31/12", "", "31/12/2025", "Chiusura", "Fitti passivi", "5,00", "", "7"),
                     riga("31/12", "", "31/12/2025", "Chiusura", "Banca c/c", "", "5,00", "7")};
    auto unisci = [](std::initializer_list<std::initializer_list<RigaElenco>> parti) {
        std::vector<RigaElenco> v;
        for (auto& parte : parti) v.insert(v.end(), parte.begin(), parte.end());
        return v;
    };
    struct Caso {
        const char* filtro;
        const char* dal;
        const char* al;
        std::vector<RigaElenco> atteso;
    };
    // Both ends of the range are included: 20250111 to 20250111 still finds the posting of the
    // 11th, and mg up to 20250112 finds that of the 12th. A type without postings gives an empty
    // list, not a blank row.
    const Caso casi[] = {
        {"tt", "20250101", "20251231", unisci({fv, fa, mg, ce})},
        {"fv", "20250101", "20251231", unisci({fv})},
        {"fa", "20250101", "20251231", unisci({fa})},
        {"mg", "20250101", "20251231", unisci({mg})},
        {"mg", "20250111", "20250112", unisci({mg})},
        {"if", "20250101", "20251231", {}},
        {"tt", "20250111", "20250111", unisci({fa})},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.filtro) + " " + c.dal);
        EXPECT_EQ(elenca_registrazioni(p.ctx, c.dal, c.al, c.filtro), c.atteso);
    }
    // The posting number stands from column 130 on.
    EXPECT_EQ(riga("10/01", "45", "10/01/2025", "x", "y", "1,00", "", "123").testo.substr(129), "123");
}

TEST_F(JournalRevisionTest, EachFilterListsItsOwnTypeOnlyAndNumbersOfIssuedDocumentsShowTheirValue) {
    struct Caso {
        const char* tipo;
        const char* documento;
        const char* mostrato;  // the document number as listed
    };
    // fv, cv, if and co list the number by its value: leading zeros go and an empty one becomes 0.
    // The others keep the text, so fa shows 0045 and pf 00077.
    const Caso casi[] = {{"fv", "000045", "45"}, {"fa", "0045", "0045"}, {"ca", "NC/3", "NC/3"},
                         {"cv", "000012", "12"}, {"if", "", "0"},         {"pf", "00077", "00077"},
                         {"co", "000300", "300"}, {"mg", "A&B", "A&B"}};
    std::map<std::string, std::string> numeri;
    int giorno = 10;
    // Starting at 10 keeps the day at two digits, and so the date at eight. Each type occurs once,
    // so no number in the map is overwritten.
    for (const Caso& c : casi) numeri[c.tipo] = registra(c.tipo, "202502" + std::to_string(giorno++), c.documento, "x", "1");
    registra("ap", "20250101", "", "Apertura", "1");
    // Nine postings of two lines, each with its blank row: 9 x 3 = 27. The ap posting has no case
    // of its own, so the three rows per type below also show that it stays out.
    EXPECT_EQ(elenca_registrazioni(p.ctx, "20250101", "20251231", FILTRO_TUTTE_LE_CAUSALI).size(), 27u);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        auto v = elenca_registrazioni(p.ctx, "20250101", "20251231", c.tipo);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[1].numero, numeri[c.tipo]);
        // The column starts at position 6, after five characters of date and a blank. The expected
        // text is padded with blanks and cut to the column's 17 characters.
        EXPECT_EQ(v[1].testo.substr(6, 17), (std::string(c.mostrato) + std::string(17, ' ')).substr(0, 17));
    }
}

TEST_F(JournalRevisionTest, ListStopsAfterTenThousandLines) {
    Movimento m;
    m.data_registrazione = "20250301";
    m.tipo_documento = "mg";
    // 5001 pairs make 10002 lines in a single posting, two over the limit, so the list has to stop
    // in the middle of it.
    for (int i = 0; i < 5001; ++i) {
        RigaMovimento r;
        r.codice_conto = p.fitti;
        r.dare = euro("1");
        m.righe.push_back(r);
        r.codice_conto = p.banca;
        r.dare = {};
        r.avere = euro("1");
        m.righe.push_back(r);
    }
    PrimaNota pn(p.ctx);
    std::string numero;
    ASSERT_EQ(pn.registra(m, numero), STATO_OK);
    auto v = elenca_registrazioni(p.ctx, "20250101", "20251231", "tt");
    EXPECT_EQ(v.size(), RIGHE_ELENCO_MASSIME + 1);  // and the blank row before the posting
}

TEST_F(JournalRevisionTest, DispatchByTheFirstLine) {
    struct Caso {
        const char* tipo;
        int16_t differita;
        const char* data;
        Smistamento atteso;
    };
    using A = Azione;
    using T = TipoAnnullamento;
    // With iva_differita at 0 the type picks the revision program. Value 2 turns if and pf into
    // annulments, 1 leads to EmissioneDocumenti for both types tried, and 3 leads nowhere. Types
    // are case-sensitive, so MG isn't known. A date before the year 2025 overrides the type, while
    // a later one doesn't.
    const Caso casi[] = {
        {"mg", 0, "20250105", {A::Revisione, "MCMG2", {}}},
        {"fa", 0, "20250105", {A::Revisione, "MCFA2", {}}},
        {"ca", 0, "20250105", {A::Revisione, "mcca2", {}}},
        {"fv", 0, "20250105", {A::Revisione, "mcfv2", {}}},
        {"cv", 0, "20250105", {A::Revisione, "mccv2", {}}},
        {"if", 0, "20250105", {A::Revisione, "MCIF2", {}}},
        {"pf", 0, "20250105", {A::Revisione, "MCPF2", {}}},
        {"co", 0, "20250105", {A::Revisione, "mcco2", {}}},
        {"if", 2, "20250105", {A::Annullamento, "", T::IncassoIvaDifferita}},
        {"pf", 2, "20250105", {A::Annullamento, "", T::PagamentoIvaDifferita}},
        {"ce", 0, "20251231", {A::Annullamento, "", T::ChiusuraEconomici}},
        {"cp", 0, "20251231", {A::Annullamento, "", T::ChiusuraPatrimoniali}},
        {"ap", 0, "20250101", {A::Annullamento, "", T::BilancioApertura}},
        {"fv", 1, "20250105", {A::EmissioneDocumenti, "", {}}},
        {"mg", 1, "20250105", {A::EmissioneDocumenti, "", {}}},
        {"if", 3, "20250105", {A::Nessuna, "", {}}},
        {"nc", 0, "20250105", {A::Nessuna, "", {}}},
        {"MG", 0, "20250105", {A::Nessuna, "", {}}},
        {"fv", 0, "20241231", {A::AnnoPrecedente, "", {}}},  // carried over from the previous year
        {"mg", 0, "20260105", {A::Revisione, "MCMG2", {}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + std::to_string(c.differita) + " " + c.data);
        RecMovContabile r;
        r.tipo_documento = c.tipo;
        r.iva_differita = c.differita;
        r.data_registrazione = c.data;
        EXPECT_EQ(smista(r, "2025"), c.atteso);
    }
}

// Adds the archive snapshot, access to the year's control record and lines built by hand; posta
// takes a whole Movimento where registra builds its own.
class DirectAnnulmentTest : public JournalRevisionTest {
protected:
    // Unlike stato_archivi, this takes in ct and the company-wide is and if archives, and leaves
    // out pr, so "as before" says nothing about pr.
    std::string archivi() {
        std::string s;
        for (const char* f : {"mc", "tt", "pc", "ct"})
            s += test::contenuto(p.amb.store, NomeArchivio::di_anno("2025", "AB", f));
        for (const char* f : {"is", "if"}) s += test::contenuto(p.amb.store, NomeArchivio::di_azienda("AB", f));
        return s;
    }
    // Reads record "1", changes it through the callback and writes it back, so fields the callback
    // doesn't touch keep their values. A plain function pointer accepts only lambdas without
    // captures.
    void flag(void (*imposta)(RecControlloAnno&)) {
        RecControlloAnno ct;
        ASSERT_EQ(p.ctx.hnd_ct.leggi_uguale("1", ct), STATO_OK);
        imposta(ct);
        ASSERT_EQ(test::scrivi_da_solo(p.ctx.hnd_ct, "1", ct, AGGIORNA), STATO_OK);
    }
    RecControlloAnno controllo() {
        RecControlloAnno ct;
        EXPECT_EQ(p.ctx.hnd_ct.leggi_uguale("1", ct), STATO_OK);
        return ct;
    }
    std::string posta(Movimento m) {
        PrimaNota pn(p.ctx);
        std::string numero;
        EXPECT_EQ(pn.registra(m, numero), STATO_OK);
        return numero;
    }
    // A null pointer leaves that side unset, so callers pass nullptr rather than a zero amount.
    // With senza the line goes into the journal but stays out of the account totals.
    static RigaMovimento riga(const std::string& conto, const char* dare, const char* avere, bool senza = false) {
        RigaMovimento r;
        r.codice_conto = conto;
        if (dare) r.dare = euro(dare);
        if (avere) r.avere = euro(avere);
        r.senza_progressivi = senza;
        return r;
    }
    // Runs after the fixture is constructed and before each test body, so both suspended-VAT
    // archives have been opened before a test takes its first snapshot.
    void SetUp() override {
        accounts::predisponi_iva_sospesa(p.ctx);
        accounts::predisponi_iva_sospesa_fornitori(p.ctx);
        File<RecIvaSospesa> f;
        ASSERT_EQ(accounts::apri_iva_sospesa(p.ctx, f), STATO_OK);
        ASSERT_EQ(accounts::apri_iva_sospesa_fornitori(p.ctx, f), STATO_OK);
        // Something already on the accounts, so that "as before" is not just zeros.
        registra("mg", "20250105", "", "Prima", "50");
    }
};

TEST_F(DirectAnnulmentTest, ClosingAndOpeningEntriesLeaveJournalTotalsAndFlagsAsBefore) {
    // Closing of income-statement accounts: every line in the totals, flag "n".
    const std::string prima = archivi();
    Movimento ce{"20251231", "ce", {riga(p.banca, "30", nullptr), riga(p.fitti, nullptr, "30")}, {}};
    std::string numero = posta(ce);
    flag([](RecControlloAnno& c) { c.chiusura_economici = "n"; });
    // Without this the final comparison would also pass if the posting and the flag had changed
    // nothing.
    ASSERT_NE(archivi(), prima);
    EXPECT_EQ(annulla_registrazione(p.ctx, TipoAnnullamento::ChiusuraEconomici, numero), EsitoAnnullamento::Annullata);
    EXPECT_EQ(archivi(), prima);

    // Opening entry of pairs: the opening balances never entered the totals, their counterparts did; only the
    // counterparts carry an item reference.
    RigaMovimento contro_fitti = riga(p.banca, nullptr, "70"), contro_banca = riga(p.fitti, "20", nullptr);
    contro_fitti.riferimento_partita = p.banca + "20250101";
    contro_banca.riferimento_partita = p.fitti + "20250101";
    // Debits and credits both come to 90, but only the counterpart of 20 reaches the rent's debit
    // total, which goes from 50 to 70. Taking back both rent lines would leave 70 - 90 = -20, so
    // the annulment has to skip the opening balances.
    Movimento ap{"20250101",
                 "ap",
                 {riga(p.fitti, "70", nullptr, true), contro_fitti, riga(p.banca, nullptr, "20", true), contro_banca},
                 {}};
    numero = posta(ap);
    flag([](RecControlloAnno& c) {
        c.bilancio_apertura = "n";
        c.data_bilancio_apertura = "20250101";
    });
    flag([](RecControlloAnno& c) { c.chiusura_patrimoniali = "n"; });
    const std::string con_patrimoniali = archivi();
    EXPECT_EQ(annulla_registrazione(p.ctx, TipoAnnullamento::BilancioApertura, numero), EsitoAnnullamento::Annullata);
    RecControlloAnno ct = controllo();
    EXPECT_EQ(ct.bilancio_apertura, "");
    EXPECT_EQ(ct.data_bilancio_apertura, "");
    EXPECT_EQ(ct.chiusura_patrimoniali, "n");  // the other flags stay
    // A posting already gone still empties its flag.
    EXPECT_EQ(annulla_registrazione(p.ctx, TipoAnnullamento::ChiusuraPatrimoniali, "999"),
              EsitoAnnullamento::Annullata);
    // Holds only after both annulments, since the second flag would still differ after the first.
    EXPECT_EQ(archivi(), prima);
    EXPECT_NE(con_patrimoniali, prima);
}

TEST_F(DirectAnnulmentTest, DeferredVatCollectionReopensItsItem) {
    // Two open items; the collection releases the second.
    File<RecIvaSospesa> is;
    ASSERT_EQ(accounts::apri_iva_sospesa(p.ctx, is), STATO_OK);
    RecIvaSospesa item;
    item.numero_documento = "00045";
    item.data_documento = "20250110";
    item.registro = "1";
    item.imposta = 22;
    ASSERT_EQ(test::scrivi_da_solo(is, "00000001", item, INSERISCI), STATO_OK);
    // Same document, date and register as the first item, with a tax of 11 instead of 22. The
    // annulment must therefore not settle for the first item that matches the document.
    item.imposta = 11;
    ASSERT_EQ(test::scrivi_da_solo(is, "00000002", item, INSERISCI), STATO_OK);
    const std::string prima = archivi();

    // Marks the second item as collected. The snapshot was taken before, so the annulment must
    // empty this date again.
    item.data_incasso = "20250301";
    ASSERT_EQ(test::scrivi_da_solo(is, "00000002", item, AGGIORNA), STATO_OK);
    Movimento m{"20250301", "if", {riga(p.banca, "61", nullptr), riga(p.fitti, nullptr, "61")}, {}};
    // Of the four lines, this one carries the document, date, register and tax that lead back to
    // the item; the others have no document data.
    RigaMovimento iva = riga("00025", "11", nullptr);
    iva.numero_documento = "00045";
    iva.data_documento = "20250110";
    iva.registro_iva = "1";
    m.righe.push_back(iva);
    m.righe.push_back(riga(p.fitti, nullptr, "11"));
    for (auto& r : m.righe) r.iva_differita = 2;
    std::string numero = posta(m);
    // The test's own handle is closed before the annulment works on the same archive.
    is.chiudi();

    EXPECT_EQ(annulla_registrazione(p.ctx, TipoAnnullamento::IncassoIvaDifferita, numero),
              EsitoAnnullamento::Annullata);
    EXPECT_TRUE(p.amb.messaggi.chiamate.empty()) << p.amb.messaggi.tutto();
    EXPECT_EQ(archivi(), prima);
}

TEST_F(DirectAnnulmentTest, DeferredVatPaymentComparesTheWholeSupplierNumber) {
    File<RecIvaSospesa> fi;
    ASSERT_EQ(accounts::apri_iva_sospesa_fornitori(p.ctx, fi), STATO_OK);
    RecIvaSospesa item;
    // The number has letters and a slash, so it can't be compared by value as an issued one could;
    // the whole text has to match.
    item.numero_documento = "FT-2025/000123";
    item.data_documento = "20250110";
    item.registro = "2";
    item.imposta = -8;  // a negative VAT sits on the debit side of the payment
    ASSERT_EQ(test::scrivi_da_solo(fi, "00000001", item, INSERISCI), STATO_OK);
    const std::string prima = archivi();
    item.data_incasso = "20250401";
    ASSERT_EQ(test::scrivi_da_solo(fi, "00000001", item, AGGIORNA), STATO_OK);
    // The item's -8 appears here as a debit of 8, so matching the tax depends on the side: credit
    // minus debit gives 0 - 8 = -8.
    RigaMovimento iva = riga("00026", "8", nullptr);
    iva.numero_documento = "FT-2025/000123";
    iva.data_documento = "20250110";
    iva.registro_iva = "2";
    Movimento m{"20250401", "pf", {riga(p.fitti, nullptr, "8"), iva}, {}};
    for (auto& r : m.righe) r.iva_differita = 2;
    std::string numero = posta(m);
    fi.chiudi();
    EXPECT_EQ(annulla_registrazione(p.ctx, TipoAnnullamento::PagamentoIvaDifferita, numero),
              EsitoAnnullamento::Annullata);
    EXPECT_EQ(archivi(), prima);
}

}  // namespace
