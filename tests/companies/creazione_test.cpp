/*
 * Checks the creation of a company from the outside: the outcome and code returned, the messages
 * shown, the registry "dataz" and the database files on disk. Each test starts from a directory
 * where only the demonstration company has a name and "AC" is free, so the first company made
 * normally gets "AC". The cases go from a full inventory of a new company to refused input, the
 * limit on companies, the choice of the code, leftovers of an earlier company, a failing registry
 * and a second running instance.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "aiuti.h"
#include "companies/azienda_nuova.h"
#include "companies/comuni.h"
#include "core/store/catalogo.h"
#include "core/codici.h"
#include "core/contatori.h"
#include "core/store/file_dati.h"
#include "support/processi.h"

namespace {

using namespace core;
using companies::EsitoCreazione;
using test::chiavi;
using test::leggi;

// The data directory is prepared anew for every test, so codes and counts do not depend on the
// order in which tests run.
struct CompanyCreation : ::testing::Test {
    test::Ambiente a;
    void SetUp() override { test::prepara_solo_azienda_prova(a); }

    // Only name and year vary; address, city and VAT number are fixed, and the first test reads
    // them back from the registry.
    companies::RisultatoCreazione crea(const std::string& nome, const std::string& anno = "2025") {
        return companies::crea_azienda(a.ctx, {nome, "Via Roma 1", "Milano", "12345678903", anno});
    }
    // Every database file of the data directory that belongs to a company code.
    std::set<std::string> database_di(const std::string& codice) {
        // The search finds the code anywhere before ".sqlite", so it takes both "AC.sqlite" and
        // the year's "2025AC.sqlite". A name that goes on after the extension, such as an SQLite
        // journal, is found as well and would upset the exact comparisons.
        std::set<std::string> s;
        for (const auto& e : std::filesystem::directory_iterator(a.dir.path())) {
            std::string n = e.path().filename().string();
            if (n.find(codice + ".sqlite") != std::string::npos) s.insert(n);
        }
        return s;
    }
    // Slots without a name are free or deleted codes and do not count; the demonstration company
    // does, so the count starts at 1.
    int aziende_nominate() {
        int n = 0;
        File<RecAzienda> h;
        EXPECT_EQ(h.apri(a.store, NomeArchivio::globale("dataz")), STATO_OK);
        for (const RecAzienda& r : h.scorri()) n += !r.ragione_sociale.empty();
        return n;
    }
};

TEST_F(CompanyCreation, MakesTheCompanyWithEveryFileAndWhatItStartsWith) {
    // The current company and year differ from those being created, so the two checks further down
    // would notice if creation switched to the new company.
    a.ctx.codice_azienda = "AB";
    a.ctx.anno_lavoro = "2024";
    auto r = crea("Rossi Srl");
    ASSERT_EQ(r.esito, EsitoCreazione::Creata);
    EXPECT_EQ(r.codice, "AC");
    EXPECT_TRUE(a.messaggi.chiamate.empty()) << a.messaggi.tutto();
    EXPECT_EQ(a.ctx.codice_azienda, "AB");  // the current company stays current
    EXPECT_EQ(a.ctx.anno_lavoro, "2024");

    auto slot = leggi<RecAzienda>(a.store, NomeArchivio::globale("dataz"), "AC");
    EXPECT_EQ(slot.ragione_sociale, "Rossi Srl");
    EXPECT_EQ(slot.indirizzo, "Via Roma 1");
    EXPECT_EQ(slot.citta, "Milano");
    EXPECT_EQ(slot.partita_iva, "12345678903");
    EXPECT_EQ(slot.codice_usato, 1);
    EXPECT_EQ(slot.azienda_attiva, 1);
    EXPECT_EQ(slot.password, "");

    // Exactly the 23 files: 15 of the year, 8 of the company, in two database files.
    EXPECT_EQ(database_di("AC"), (std::set<std::string>{"2025AC.sqlite", "AC.sqlite"}));
    const std::set<std::string> di_anno = {"ct", "pc", "iv", "ia", "ic", "tt", "mc", "si",
                                           "sd", "st", "sf", "ff", "ra", "bp", "pr"};
    const std::set<std::string> di_azienda = {"ax", "ce", "ba", "is", "if", "cx", "nx", "pd"};
    // Goes through the whole catalogue, so it catches a file made needlessly as well as one left
    // out. Global archives are skipped because they belong to no company.
    for (const auto& v : catalogo()) {
        if (v.ambito == Ambito::Globale) continue;
        bool atteso = (v.ambito == Ambito::Anno ? di_anno : di_azienda).count(v.codice) > 0;
        NomeArchivio n = v.ambito == Ambito::Anno ? NomeArchivio::di_anno("2025", "AC", v.codice)
                                                  : NomeArchivio::di_azienda("AC", v.codice);
        EXPECT_EQ(a.store.esiste(n), atteso) << v.codice;
    }
    // Same 23 codes as the two sets above, but here their order is fixed too, with the counters
    // "pr" last. A new company file has to be added to both places.
    EXPECT_EQ(ordine_creazione_azienda(),
              (std::vector<std::string>{"ct", "pc", "iv", "ia", "ic", "tt", "mc", "ax", "si", "sd", "st",
                                        "sf", "ff", "ce", "ba", "is", "if", "cx", "nx", "pd", "ra", "bp", "pr"}));

    // Names a file of the new company explicitly, since the context still points to company "AB"
    // and year 2024.
    auto y = [](const char* c) { return NomeArchivio::di_anno("2025", "AC", c); };
    EXPECT_EQ(chiavi(a.store, y("ct")), std::vector<std::string>{"1"});
    auto ct = leggi<RecControlloAnno>(a.store, y("ct"), "1");
    // The fields are joined so that one comparison covers them: the result is empty only if each
    // of them is.
    EXPECT_EQ(ct.chiusura_economici + ct.chiusura_patrimoniali + ct.bilancio_apertura +
                  ct.trasferimento_partite + ct.riservato_5 + ct.data_bilancio_apertura,
              "");
    EXPECT_EQ(chiavi(a.store, y("si")), std::vector<std::string>{"1"});
    RecSaldiIva si = leggi<RecSaldiIva>(a.store, y("si"), "1");
    // campi visits the fields of the record one after the other, so a field added to it is checked
    // without changing this line.
    si.campi([](const char*, double v) { EXPECT_EQ(v, 0.0); });
    for (const char* vuoto : {"iv", "ia", "ic", "tt", "mc", "sd", "st", "sf", "ff", "ra", "bp"})
        EXPECT_TRUE(chiavi(a.store, y(vuoto)).empty()) << vuoto;
    for (const char* vuoto : {"ax", "ce", "ba", "is", "if", "nx"})
        EXPECT_TRUE(chiavi(a.store, NomeArchivio::di_azienda("AC", vuoto)).empty()) << vuoto;
    // The schemes shipped with the program, copied from "wwcx".
    EXPECT_EQ(chiavi(a.store, NomeArchivio::di_azienda("AC", "cx")), chiavi(a.store, NomeArchivio::globale("wwcx")));
    // Two empty lists would also be equal, so the copy of the schemes proves something only if
    // there are some.
    EXPECT_FALSE(chiavi(a.store, NomeArchivio::di_azienda("AC", "cx")).empty());

    // The full code joins three groups of five digits: master, account and the entry's own code.
    // "Iva acquisti" is 00002, 00008 and 00011, hence 000020000800011. Where a level is missing
    // its group is zeros: master 00001 gives 000010000000000, and account 00005 under it
    // 000010000500000. A master has no account code, so its last column is empty.
    struct Riga {
        const char *codice, *completo, *descrizione, *tipo, *natura, *mastro, *conto;
    };
    const Riga piano[] = {
        {"00001", "000010000000000", "Crediti", "m", "p", "00001", ""},
        {"00002", "000020000000000", "Debiti", "m", "p", "00002", ""},
        {"00003", "000030000000000", "Ricavi", "m", "e", "00003", ""},
        {"00004", "000040000000000", "Costi", "m", "e", "00004", ""},
        {"00005", "000010000500000", "Crediti clienti", "cc", "p", "00001", "00005"},
        {"00006", "000020000600000", "Debiti verso fornitori", "cc", "p", "00002", "00006"},
        {"00008", "000020000800000", "Imposta Valore Aggiunto", "cc", "p", "00002", "00008"},
        {"00009", "000030000900000", "Ricavi diversi", "cc", "e", "00003", "00009"},
        {"00010", "000040001000000", "Costi diversi", "cc", "e", "00004", "00010"},
        {"00011", "000020000800011", "Iva acquisti", "s", "p", "00002", "00008"},
        {"00012", "000020000800012", "Iva vendite", "s", "p", "00002", "00008"},
        {"00013", "000020000800013", "Iva corrispettivi", "s", "p", "00002", "00008"},
        {"00014", "000020000800014", "Iva indetraibile", "s", "p", "00002", "00008"},
        {"00015", "000030000900015", "Abbuoni su acquisti", "s", "e", "00003", "00009"},
        {"00020", "000040001000020", "Abbuoni su vendite", "s", "e", "00004", "00010"},
        {"00025", "000020000800025", "Iva ad esigibilità differita", "s", "p", "00002", "00008"},
        {"00026", "000020000800026", "Iva a detraibilità differita", "s", "p", "00002", "00008"},
        // The year-end postings' transit accounts, by the descriptions their forms propose.
        {"00030", "000300000000000", "Conti di apertura e chiusura", "m", "p", "00030", ""},
        {"00031", "000300003100000", "Bilanci di apertura e chiusura", "cc", "p", "00030", "00031"},
        {"00032", "000300003100032", "Bilancio apertura", "s", "p", "00030", "00031"},
        {"00033", "000300003100033", "Bilancio di chiusura", "s", "p", "00030", "00031"},
        {"00035", "000350000000000", "Risultato economico", "m", "e", "00035", ""},
        {"00036", "000350003600000", "Riepilogo del conto economico", "cc", "e", "00035", "00036"},
        {"00037", "000350003600037", "Profitti e perdite", "s", "e", "00035", "00036"},
    };
    // The table is in key order, as chiavi returns it, so this comparison also fails on an entry
    // that should not be there. New rows must keep that order.
    std::vector<std::string> attese;
    for (const auto& p : piano) attese.push_back(p.codice);
    EXPECT_EQ(chiavi(a.store, y("pc")), attese);
    for (const auto& p : piano) {
        SCOPED_TRACE(p.codice);
        auto v = leggi<RecPianoConti>(a.store, y("pc"), p.codice);
        EXPECT_EQ(v.codice_completo, p.completo);
        EXPECT_EQ(v.descrizione, p.descrizione);
        EXPECT_EQ(v.tipo_conto, p.tipo);
        EXPECT_EQ(v.natura, p.natura);
        EXPECT_EQ(v.codice_mastro, p.mastro);
        EXPECT_EQ(v.codice_conto, p.conto);
        // Subaccounts get the key prefix "s" and masters and accounts "x": "sIva acquisti", but
        // "xCrediti". The other key has "ss" before the description whatever the type.
        std::string prefisso = std::string(p.tipo) == "s" ? "s" : "x";
        EXPECT_EQ(v.chiave_tipo, prefisso + p.descrizione);
        EXPECT_EQ(v.chiave_nominativo, std::string("ss") + p.descrizione);
        EXPECT_EQ(v.saldo_iniziale + v.progressivo_dare + v.progressivo_avere + v.saldo_finale, 0.0);
        EXPECT_EQ(v.indirizzo + v.note + v.partita_iva + v.condizione_pagamento, "");
    }

    // Counters with a single series. The five numbered families below add nine each, 31 + 5 * 9 =
    // 76 in all; "co" exists both alone and as "co1" to "co9".
    const char* contatori[] = {
        "of",       "co",       "bp",     "bv",    "fp",       "or",       "bc",      "rr",
        "mc",       "mm",       "ia",     "ic",    "iv",       "is",       "isf",     "mp",
        "conto",    "dati",     "xx",     "yy",    "scaclird", "scaclitr", "agente",  "scafornrd",
        "giornale", "destinaz", "codpag", "magaz", "ba",       "mra",      "paggiorn"};
    std::set<std::string> attesi(std::begin(contatori), std::end(contatori));
    for (const char* serie : {"fv", "prot", "co", "regiv", "regia"})
        for (int i = 1; i <= 9; ++i) attesi.insert(serie + std::to_string(i));
    auto trovati = chiavi(a.store, y("pr"));
    EXPECT_EQ(std::set<std::string>(trovati.begin(), trovati.end()), attesi);
    // The set comparison above ignores repeated keys; the size of the list excludes them.
    EXPECT_EQ(trovati.size(), 76u);
    for (const auto& k : trovati) {
        auto c = leggi<RecContatore>(a.store, y("pr"), k);
        // The chart counter starts at 50, past the highest predefined code 00037, so that new
        // entries cannot take a predefined code. "magaz" starts at 1 and the others at 0.
        EXPECT_EQ(c.valore, k == "conto" ? 50 : k == "magaz" ? 1 : 0) << k;
        EXPECT_EQ(c.valore_testo, "") << k;
    }

    // The first entry registered afterwards takes 00051.
    File<RecContatore> pr;
    ASSERT_EQ(pr.apri(a.store, y("pr")), STATO_OK);
    int32_t numero = 0;
    ASSERT_EQ(prendi_numero(a.ctx, pr, "conto", numero), STATO_OK);
    // prendi_numero returns the number after the stored one: 50 in the file gives 51.
    EXPECT_EQ(numero, 51);

    // 2050 is the last year accepted; the next test has 2051 refused. The code after "AC" is taken
    // because "AC" now has a name.
    EXPECT_EQ(crea("Bianchi Spa", "2050").codice, "AD");
    EXPECT_TRUE(a.store.esiste(NomeArchivio::di_anno("2050", "AD", "pc")));
}

// A wrong year only beeps, which a null messaggio stands for; the other cases beep and show one
// message. A name of blanks counts as missing. The demonstration company's name is recognised in
// capitals and with blanks after it, so a second company cannot differ from the first in those
// alone.
TEST_F(CompanyCreation, RefusesWhatWasTypedWrongAndWritesNothing) {
    struct Caso {
        const char* nome;
        const char* anno;
        EsitoCreazione esito;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"Rossi Srl", "", EsitoCreazione::AnnoNonValido, nullptr},
        {"Rossi Srl", "0", EsitoCreazione::AnnoNonValido, nullptr},
        {"Rossi Srl", "1989", EsitoCreazione::AnnoNonValido, nullptr},
        {"Rossi Srl", "2051", EsitoCreazione::AnnoNonValido, nullptr},
        {"", "2025", EsitoCreazione::RagioneSocialeMancante, "La ragione sociale non è stata inserita"},
        {"   ", "2025", EsitoCreazione::RagioneSocialeMancante, "La ragione sociale non è stata inserita"},
        {"Azienda di prova", "2025", EsitoCreazione::Rifiutata, "Archivi già creati"},
        {"AZIENDA DI PROVA  ", "2025", EsitoCreazione::Rifiutata, "Archivi già creati"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.nome) + "/" + c.anno);
        // Messages and beeps add up in the environment, so they are cleared for each case before
        // the exact counts.
        a.messaggi.azzera();
        EXPECT_EQ(crea(c.nome, c.anno).esito, c.esito);
        EXPECT_EQ(a.messaggi.beeps, 1);
        if (c.messaggio) {
            ASSERT_EQ(a.messaggi.chiamate.size(), 1u);
            EXPECT_EQ(a.messaggi.chiamate[0].prompt, c.messaggio);
            EXPECT_EQ(a.messaggi.chiamate[0].stile, MSG_ATTENZIONE);
            EXPECT_EQ(a.messaggi.chiamate[0].titolo, "Errore");
        } else {
            EXPECT_TRUE(a.messaggi.chiamate.empty());
        }
        // "AC" is the code a successful creation would have taken, so files left by a refusal
        // would appear under it.
        EXPECT_TRUE(database_di("AC").empty());
        EXPECT_EQ(aziende_nominate(), 1);
    }
}

TEST_F(CompanyCreation, AHundredCompaniesAtMost) {
    // The demonstration company counts: with 99 named companies the 100th is still made.
    for (int i = 0; i < 99; ++i)
        ASSERT_FALSE(test::nuova_azienda(a, "Azienda " + std::to_string(i), "2025").empty());
    EXPECT_EQ(aziende_nominate(), 100);
    a.messaggi.azzera();
    // The 99 companies made here and the demonstration one fill the limit of 100, so this would be
    // the 101st. Unlike the input errors, this message has no title.
    EXPECT_EQ(crea("Una di troppo").esito, EsitoCreazione::Rifiutata);
    ASSERT_EQ(a.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(a.messaggi.chiamate[0].prompt, "Non si possono aprire più di 100 aziende");
    EXPECT_EQ(a.messaggi.chiamate[0].titolo, "");
    EXPECT_EQ(aziende_nominate(), 100);
}

// The used mark in the slot decides: "ZZ" comes first although it is the last in line, because it
// alone has no mark. When no unmarked code remains, the freed ones follow in code order, "AC" and
// then "AD".
TEST_F(CompanyCreation, NeverUsedCodesComeBeforeFreedOnes) {
    // Every code but the demonstration one has been given and freed again, except "ZZ".
    for (const auto& codice : codici_azienda())
        if (codice != "AB") test::libera_slot(a, codice, codice != "ZZ");
    EXPECT_EQ(crea("Prima").codice, "ZZ");
    EXPECT_EQ(crea("Seconda").codice, "AC");
    EXPECT_EQ(crea("Terza").codice, "AD");
}

// Freeing the slot changes only the registry, so "2025AC.sqlite", "2026AC.sqlite" and "AC.sqlite"
// are still on disk when the code is given out again.
TEST_F(CompanyCreation, AReusedCodeStartsWithoutTheFilesLeftBehind) {
    ASSERT_EQ(crea("Vecchia").codice, "AC");
    // The old company kept more than a new one has: a second year, an entry, a company record.
    a.ctx.codice_azienda = "AC";
    a.ctx.anno_lavoro = "2025";
    ASSERT_EQ(crea_file(a.ctx, NomeArchivio::di_anno("2026", "AC", "ct"), 1), STATO_OK);
    ASSERT_EQ(test::scrivi(a.store, NomeArchivio::di_azienda("AC", "nx"), "1", RecUltimeRighe{}), STATO_OK);
    // The context goes back to the demonstration company, so that the code about to be reused is
    // not the current one.
    a.ctx.codice_azienda = "AB";
    // Freed without the used mark, so the code counts as never given and is the first choice
    // again.
    test::libera_slot(a, "AC", false);

    auto r = crea("Nuova", "2027");
    ASSERT_EQ(r.esito, EsitoCreazione::Creata) << a.messaggi.tutto();
    EXPECT_EQ(r.codice, "AC");
    // Both old years are gone. The company file has the same name as before, so only its content,
    // the empty "nx" below, tells that the old record did not survive.
    EXPECT_EQ(database_di("AC"), (std::set<std::string>{"2027AC.sqlite", "AC.sqlite"}));
    EXPECT_TRUE(chiavi(a.store, NomeArchivio::di_azienda("AC", "nx")).empty());
}

TEST_F(CompanyCreation, CopiesTheSuppliedBalanceSheetSchemes) {
    // The first start wrote the shipped scheme; two rows more go beside it.
    NomeArchivio ww = NomeArchivio::globale("wwcx");
    const std::vector<std::string> forniti = chiavi(a.store, ww);
    ASSERT_FALSE(forniti.empty());
    RecSchemaBilancio riga;
    riga.descrizione_voce = "Totale attivo";
    // One account cell is filled besides the description, so that the copy is checked on the
    // content of a row and not on its key alone.
    riga.conti[1] = "+00005";
    ASSERT_EQ(test::scrivi(a.store, ww, "Standard001", riga), STATO_OK);
    ASSERT_EQ(test::scrivi(a.store, ww, "Standard002", RecSchemaBilancio{}), STATO_OK);

    ASSERT_EQ(crea("Rossi Srl").esito, EsitoCreazione::Creata);
    NomeArchivio nuovo = NomeArchivio::di_azienda("AC", "cx");
    std::vector<std::string> attese = forniti;
    // Appending is enough only because the "Standard" keys sort after the shipped ones; chiavi
    // returns key order.
    attese.insert(attese.end(), {"Standard001", "Standard002"});
    EXPECT_EQ(chiavi(a.store, nuovo), attese);
    auto letta = leggi<RecSchemaBilancio>(a.store, nuovo, "Standard001");
    EXPECT_EQ(letta.descrizione_voce, "Totale attivo");
    EXPECT_EQ(letta.conti[1], "+00005");
}

// The trigger aborts updates of "dataz" and nothing else, so reading the registry still works and
// the checks below can look at the slot. Since "AC" already has a row there, giving it a name is
// an update and fails. The creation must then leave no database file and no name behind.
TEST_F(CompanyCreation, AFailureLeavesNeitherFilesNorTheRegistryEntry) {
    // The registry refuses the update, as a damaged or busy list would.
    test::esegui_sql(a.dir.dir() + "comuni.sqlite",
                     "CREATE TRIGGER blocca BEFORE UPDATE ON dataz BEGIN SELECT RAISE(ABORT, 'no'); END;");
    EXPECT_EQ(crea("Rossi Srl").esito, EsitoCreazione::Fallita);
    // The position in the message tells which step failed, so the test also fixes where the error
    // is reported; the two blanks belong to the text.
    EXPECT_NE(a.messaggi.tutto().find("Posizione:  654"), std::string::npos) << a.messaggi.tutto();
    EXPECT_TRUE(database_di("AC").empty());
    EXPECT_EQ(leggi<RecAzienda>(a.store, NomeArchivio::globale("dataz"), "AC").ragione_sociale, "");
    EXPECT_EQ(aziende_nominate(), 1);
}

// The other instance holds "AC" for the whole test. Creation must pass over it without a message,
// take "AD" and leave no file under the code being held.
TEST_F(CompanyCreation, TakesTheNextFreeCodeWhileAnotherInstanceCreatesTheChosenOne) {
    test::AltraIstanza altra(a.dir.dir(), "AC", true);
    // Without this check a hold that was never obtained would show up only as a wrong code further
    // down.
    ASSERT_TRUE(altra.presa());
    auto esito = crea("Rossi Srl");
    EXPECT_EQ(esito.esito, EsitoCreazione::Creata) << a.messaggi.tutto();
    EXPECT_EQ(esito.codice, "AD");
    EXPECT_TRUE(a.messaggi.tutto().empty()) << a.messaggi.tutto();
    EXPECT_TRUE(database_di("AC").empty());
    EXPECT_EQ(leggi<RecAzienda>(a.store, NomeArchivio::globale("dataz"), "AD").ragione_sociale, "Rossi Srl");
}

}  // namespace
