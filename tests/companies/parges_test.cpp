// The parameters form's load and save mappings and its save, without a screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "aiuti.h"
#include "companies/parametri.h"
#include "companies/parametri_gestione.h"
#include "core/primo_avvio.h"
#include "support/archivi_prova.h"

namespace {

using namespace core;
using companies::CampoParges;
using companies::EsitoParges;
using companies::ValoriParges;
using test::leggi;

const NomeArchivio PARAM = NomeArchivio::globale("param");
// Marks an option group in which no choice is selected.
constexpr int NESSUNA = ValoriParges::NESSUNA;

// Every field of a record as text, to compare whole records.
std::string immagine(RecParametri r) {
    std::ostringstream o;
    // The record visits its own fields and passes each name with its value, so the text covers
    // what campi lists and a mismatch shows the field's name.
    r.campi([&](const char* nome, const auto& valore) {
        o << nome << '=';
        // Tables are recognised by having size() and indexing. std::string has both too, so it is
        // excluded by type and printed whole instead of character by character.
        if constexpr (requires { valore.size(); valore[0]; } && !std::is_same_v<std::decay_t<decltype(valore)>, std::string>) {
            for (const auto& e : valore) o << e << '|';
        } else {
            o << valore;
        }
        o << '\n';
    });
    return o.str();
}

std::string contenuto(const std::string& percorso) {
    // Binary mode keeps "\r\n" as stored, which the rr comparisons depend on.
    std::ifstream f(percorso, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(PargesLoad, ControlsShowTheStoredValues) {
    struct Caso {
        const char* nome;
        // Changes just the fields the case is about. The rest stay at the record's defaults, apart
        // from the toolbar value set in the loop.
        std::function<void(RecParametri&)> record;
        std::string rr;
        std::function<void(const ValoriParges&)> verifica;
    };
    const Caso casi[] = {
        {"toolbar as designed shows ticked", [](RecParametri& p) { p.mostra_toolbar = 2; }, "",
         [](const ValoriParges& v) { EXPECT_TRUE(v.toolbar); }},
        {"toolbar hidden", [](RecParametri& p) { p.mostra_toolbar = 0; }, "",
         [](const ValoriParges& v) { EXPECT_FALSE(v.toolbar); }},
        {"status bar only for 1", [](RecParametri& p) { p.mostra_pannello = 2; }, "",
         [](const ValoriParges& v) { EXPECT_FALSE(v.pannello); }},
        {"style 2", [](RecParametri& p) { p.immagine_sfondo = 2.0; }, "",
         [](const ValoriParges& v) { EXPECT_EQ(v.stile_sfondo, 2); }},
        {"style outside the options", [](RecParametri& p) { p.immagine_sfondo = 1.5; }, "",
         [](const ValoriParges& v) { EXPECT_EQ(v.stile_sfondo, NESSUNA); }},
        {"empty notes type is the notebook", [](RecParametri& p) { p.tipo_notes = ""; }, "",
         [](const ValoriParges& v) { EXPECT_EQ(v.notes, 1); }},
        {"notecards", [](RecParametri& p) { p.tipo_notes = "2"; }, "",
         [](const ValoriParges& v) { EXPECT_EQ(v.notes, 2); }},
        {"unknown notes type", [](RecParametri& p) { p.tipo_notes = "9"; }, "",
         [](const ValoriParges& v) { EXPECT_EQ(v.notes, NESSUNA); }},
        {"landscape", [](RecParametri& p) { p.orientamento = 1; }, "",
         [](const ValoriParges& v) { EXPECT_EQ(v.orientamento, 1); }},
        {"image code outside the table leaves the boxes off", [](RecParametri& p) { p.registrazione_immagine = 5; },
         "",
         [](const ValoriParges& v) {
             // The OR is false only when all three boxes are off, so one stray tick fails the
             // case.
             EXPECT_FALSE(v.immagine_acquisti || v.immagine_vendite || v.immagine_conferma);
         }},
        {"format outside the options", [](RecParametri& p) { p.formato_immagine = 4; }, "",
         [](const ValoriParges& v) { EXPECT_EQ(v.formato_immagine, NESSUNA); }},
        {"texts and numbers",
         [](RecParametri& p) {
             p.costo_iva_indetraibile = "s";
             p.condizioni_pagamento_estese = "1";
             p.usa_excel = 1.0;
             p.percorso_excel = "/usr/bin/localc";
             p.importo_minimo_iva = 25.82;
             p.righe_per_pagina = 72;
             p.zoom_anteprima = "85";
         },
         "",
         [](const ValoriParges& v) {
             EXPECT_TRUE(v.costo_iva_indetraibile && v.pagamento_alternativo && v.usa_excel);
             EXPECT_EQ(v.percorso_excel, "/usr/bin/localc");
             // The stored double 25.82 must arrive as exactly 2582 cents, so it is compared as a
             // currency value and not as floating point.
             EXPECT_EQ(v.importo_minimo_iva, Valuta::da_centesimi(2582));
             EXPECT_EQ(v.righe, "72");
             EXPECT_EQ(v.zoom, "85");
         }},
        {"rr mono", [](RecParametri&) {}, "mono",
         [](const ValoriParges& v) { EXPECT_FALSE(v.rete); EXPECT_EQ(v.cartella_rete, ""); }},
        {"rr with a folder", [](RecParametri&) {}, "/srv/conta/",
         [](const ValoriParges& v) { EXPECT_TRUE(v.rete); EXPECT_EQ(v.cartella_rete, "/srv/conta/"); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        RecParametri p;
        // Set before the case's own change, so that the toolbar cases can override it.
        p.mostra_toolbar = 1;
        c.record(p);
        c.verifica(companies::valori_da_parametri(p, c.rr));
    }
}

TEST(PargesImages, BoxesAndStoredValueFollowTheTableBothWays) {
    struct Caso {
        bool acquisti, vendite, conferma;
        int16_t codice;
        bool conferma_dopo;
    };
    // Purchases count 1 and sales 2, and confirmation adds 10 when at least one of them is ticked:
    // all three give 1 + 2 + 10 = 13. Confirmation alone has nothing to confirm, so it is stored
    // as 0 and does not come back on loading.
    const Caso casi[] = {
        {false, false, false, 0, false}, {true, false, false, 1, false}, {false, true, false, 2, false},
        {true, true, false, 3, false},   {false, false, true, 0, false}, {true, false, true, 11, true},
        {false, true, true, 12, true},   {true, true, true, 13, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        ValoriParges v;
        v.immagine_acquisti = c.acquisti;
        v.immagine_vendite = c.vendite;
        v.immagine_conferma = c.conferma;
        RecParametri r;
        // The values are taken by reference and may be corrected by the call, which is why v is
        // examined again afterwards.
        ASSERT_EQ(companies::parametri_da_valori(v, RecParametri{}, r), CampoParges::Nessuno);
        EXPECT_EQ(r.registrazione_immagine, c.codice);
        // "Richiesta conferma" alone is unticked by the save.
        EXPECT_EQ(v.immagine_conferma, c.conferma_dopo);

        // Loads from the record just produced, so the reverse mapping is tested against the save's
        // real output and not against a hand-made code.
        ValoriParges letto = companies::valori_da_parametri(r, "");
        EXPECT_EQ(letto.immagine_acquisti, c.acquisti);
        EXPECT_EQ(letto.immagine_vendite, c.vendite);
        EXPECT_EQ(letto.immagine_conferma, c.conferma_dopo);
    }
}

TEST(PargesSave, NumberFieldsTakeWholeNumbersAndTheirZeroSubstitutions) {
    struct Caso {
        const char* testo;
        bool accettato;
        int16_t dimensione, righe, max_descrizioni, giorni, margine;
    };
    // Comma and dot both work as the decimal mark and the result is rounded to a whole number:
    // "12,5" gives 13 and "12.4" gives 12. Empty or "0" becomes 10, 65, 2 or 1 depending on the
    // field, while the left margin keeps 0. The upper limit is 32767, the largest int16_t, so
    // "32768" is refused, as are negatives, letters and a second separator. The zeros in refused
    // rows are fillers that are never compared.
    const Caso casi[] = {
        {"0", true, 10, 65, 2, 1, 0},
        {"", true, 10, 65, 2, 1, 0},
        {" 12 ", true, 12, 12, 12, 12, 12},
        {"12,5", true, 13, 13, 13, 13, 13},
        {"12.4", true, 12, 12, 12, 12, 12},
        {"32767", true, 32767, 32767, 32767, 32767, 32767},
        {"32768", false, 0, 0, 0, 0, 0},
        {"99999", false, 0, 0, 0, 0, 0},
        {"123456789012", false, 0, 0, 0, 0, 0},
        {"abc", false, 0, 0, 0, 0, 0},
        {"1a", false, 0, 0, 0, 0, 0},
        {"-5", false, 0, 0, 0, 0, 0},
        {"1,2,3", false, 0, 0, 0, 0, 0},
    };
    // The selections below use MargineSinistro as their final else. A field added here without its
    // own branch in all three would silently be tested as the left margin.
    const CampoParges campi[] = {CampoParges::Dimensione, CampoParges::Righe, CampoParges::MaxDescrizioni,
                                 CampoParges::GiorniBackup, CampoParges::MargineSinistro};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        // Each field alone, so that each one refuses on its own.
        for (CampoParges campo : campi) {
            ValoriParges v;
            // Every other number field holds a valid "7", so a refusal can come only from the
            // field under test.
            v.dimensione = v.righe = v.max_descrizioni = v.giorni_backup = v.margine_sinistro = v.margine_alto = "7";
            // Points into v, so writing through it changes the form value that is about to be
            // converted.
            std::string* t = campo == CampoParges::Dimensione       ? &v.dimensione
                             : campo == CampoParges::Righe          ? &v.righe
                             : campo == CampoParges::MaxDescrizioni ? &v.max_descrizioni
                             : campo == CampoParges::GiorniBackup   ? &v.giorni_backup
                                                                    : &v.margine_sinistro;
            *t = c.testo;
            RecParametri prima;
            // 50 differs from the "7" in the form. If a refused form had been partly copied, r
            // would show 7 lines per page instead of 50.
            prima.righe_per_pagina = 50;
            RecParametri r = prima;
            CampoParges esito = companies::parametri_da_valori(v, prima, r);
            if (!c.accettato) {
                EXPECT_EQ(esito, campo);
                EXPECT_EQ(r.righe_per_pagina, 50) << "nothing taken from a refused form";
                // Refused rows have no stored number to compare.
                continue;
            }
            ASSERT_EQ(esito, CampoParges::Nessuno);
            int16_t atteso = campo == CampoParges::Dimensione       ? c.dimensione
                             : campo == CampoParges::Righe          ? c.righe
                             : campo == CampoParges::MaxDescrizioni ? c.max_descrizioni
                             : campo == CampoParges::GiorniBackup   ? c.giorni
                                                                    : c.margine;
            // Must pair each form field with the same record field as the selection above, or the
            // wrong member would be compared with the expected number.
            int16_t salvato = campo == CampoParges::Dimensione       ? r.dimensione_carattere
                              : campo == CampoParges::Righe          ? r.righe_per_pagina
                              : campo == CampoParges::MaxDescrizioni ? r.max_descrizioni_ricerca
                              : campo == CampoParges::GiorniBackup   ? r.giorni_segnalazione_backup
                                                                     : r.margine_sinistro_mm;
            EXPECT_EQ(salvato, atteso);
        }
    }
    // The search lines and backup days substitutions show in their fields.
    ValoriParges v;
    // A default form has these fields empty, so the "2" and "1" found afterwards were written back
    // by the conversion itself.
    RecParametri r;
    ASSERT_EQ(companies::parametri_da_valori(v, RecParametri{}, r), CampoParges::Nessuno);
    EXPECT_EQ(v.max_descrizioni, "2");
    EXPECT_EQ(v.giorni_backup, "1");
}

TEST(PargesSave, ClearsTheUnusedFieldsKeepsTheOthersAndLeavesUnchosenGroupsAlone) {
    // Fills three kinds of field with recognisable values: those the save clears, those it carries
    // over from the record read, and those belonging to option groups the form leaves unchosen.
    RecParametri letto;
    letto.riservato_stringa_1 = letto.riservato_stringa_9 = "via";
    letto.riservato_importi[3] = 4.5;
    letto.riservato_int_1 = letto.riservato_int_8 = letto.riservato_int_9 = 7;
    letto.ricerca_con_precedenti = 1;
    letto.riservato_doppio_0 = 3;
    // Starts at 0 because the save is expected to turn it into 1.0. A field merely carried over
    // would remain 0.
    letto.riservato_doppio_4 = 0;
    letto.parametri_inizializzati = 1;
    letto.riservato_int_10 = letto.riservato_int_17 = 10;
    letto.riservato_dword_2 = 44;
    letto.riservato_doppio_1 = letto.riservato_doppio_5 = 5.5;
    letto.riservato_stringa_5 = letto.riservato_stringa_8 = "resta";
    // The next three belong to option groups. With no option chosen in the form, the stored choice
    // has to survive instead of being replaced by a "none" marker.
    letto.immagine_sfondo = 2.0;
    letto.formato_immagine = 3;
    letto.tipo_notes = "2";

    ValoriParges v;  // no option of the groups chosen, no font, nothing ticked
    RecParametri r;
    // The second argument supplies what the form does not show, and the third receives the
    // complete record. Without the second, carried-over fields would fall back to their defaults.
    ASSERT_EQ(companies::parametri_da_valori(v, letto, r), CampoParges::Nessuno);
    EXPECT_EQ(r.riservato_stringa_1 + r.riservato_stringa_9, "");
    EXPECT_EQ(r.riservato_importi[3], 0);
    // The four fields started at 7, 7, 7 and 1, so one left uncleared would make the sum non-zero.
    EXPECT_EQ(r.riservato_int_1 + r.riservato_int_8 + r.riservato_int_9 + r.ricerca_con_precedenti, 0);
    EXPECT_EQ(r.riservato_doppio_0, 0);
    EXPECT_EQ(r.riservato_doppio_4, 1.0);
    EXPECT_EQ(r.parametri_inizializzati, 1);
    // Both fields must still be 10 to reach 20. The sums and joined strings below work the same
    // way.
    EXPECT_EQ(r.riservato_int_10 + r.riservato_int_17, 20);
    EXPECT_EQ(r.riservato_dword_2, 44);
    EXPECT_EQ(r.riservato_doppio_1 + r.riservato_doppio_5, 11.0);
    EXPECT_EQ(r.riservato_stringa_5 + r.riservato_stringa_8, "restaresta");
    EXPECT_EQ(r.immagine_sfondo, 2.0);
    EXPECT_EQ(r.formato_immagine, 3);
    EXPECT_EQ(r.tipo_notes, "2");
    EXPECT_EQ(r.carattere_stampa, "Courier New");
    EXPECT_EQ(r.orientamento, 0);
    EXPECT_EQ(r.mostra_toolbar, 0);
    EXPECT_EQ(r.costo_iva_indetraibile, "");
    EXPECT_EQ(r.condizioni_pagamento_estese, "0");

    // Loading what was saved and saving it again changes nothing.
    ValoriParges di_nuovo = companies::valori_da_parametri(r, "");
    // Starts from a fresh record, so equality with r cannot come from values already sitting in
    // the destination.
    RecParametri r2;
    ASSERT_EQ(companies::parametri_da_valori(di_nuovo, r, r2), CampoParges::Nessuno);
    // Compares the records as text, field by field, which also catches changes in fields this test
    // does not name.
    EXPECT_EQ(immagine(r2), immagine(r));
}

TEST(PargesFolders, NetworkFolderIsNormalised) {
    EXPECT_EQ(companies::normalizza_cartella_rete(""), "");
    // Blanks count as no folder. They must not become "/" or the working directory.
    EXPECT_EQ(companies::normalizza_cartella_rete("   "), "");
    EXPECT_EQ(companies::normalizza_cartella_rete("/srv/conta"), "/srv/conta/");
    // "." is dropped, "altro/.." cancels out and the doubled slash becomes one, leaving
    // "/srv/conta/". The result ends in a single slash, so a file name can be appended directly.
    EXPECT_EQ(companies::normalizza_cartella_rete("/srv/./altro/../conta//"), "/srv/conta/");
    // A relative name is resolved against the process's working directory, so the expected value
    // is computed at run time.
    std::string relativa = companies::normalizza_cartella_rete("conta");
    EXPECT_EQ(relativa, (std::filesystem::current_path() / "conta").string() + "/");
}

struct PargesSaving : ::testing::Test {
    test::Ambiente a;
    test::TempDir config;
    std::string rr;
    void SetUp() override {
        ASSERT_EQ(prepara_cartella_dati(a.ctx), STATO_OK);
        a.ctx.cartella_dati = a.dir.dir();
        // Fills the read buffer that caricati() builds its form from, so it has to run after the
        // archive is prepared and before any test body.
        ASSERT_EQ(companies::leggi_parametri(a.ctx), STATO_OK);
        rr = config.dir() + "brixo/rr";  // its folder does not exist yet
    }
    // Gives a form matching the stored record, with the network option off because the rr text is
    // empty. Tests then change only the fields they are about.
    ValoriParges caricati() { return companies::valori_da_parametri(a.ctx.rec_param_lettura, ""); }
    // Reads the store afresh on each call and never the buffer, so it shows what was really saved.
    std::string nel_file() { return immagine(leggi<RecParametri>(a.store, PARAM, "1")); }
};

TEST_F(PargesSaving, WritesTheRecordTheRrFileAndThePrintSettings) {
    ValoriParges v = caricati();
    v.righe = "70";
    v.margine_sinistro = "15";
    v.carattere = "DejaVu Sans Mono";
    v.rete = true;
    // The extra "/./" makes sure the rr file receives the normalised folder and not the text as
    // typed.
    v.cartella_rete = a.dir.path().string() + "/./";
    ASSERT_EQ(companies::salva_parges(a.ctx, v, rr).esito, EsitoParges::Salvati);
    EXPECT_TRUE(a.messaggi.chiamate.empty()) << a.messaggi.tutto();

    auto p = leggi<RecParametri>(a.store, PARAM, "1");
    EXPECT_EQ(p.righe_per_pagina, 70);
    EXPECT_EQ(p.carattere_stampa, "DejaVu Sans Mono");
    // A whole-record comparison: after a save, the buffer and the stored record must agree in
    // every listed field, not only in the ones edited here.
    EXPECT_EQ(immagine(a.ctx.rec_param_lettura), immagine(p));
    EXPECT_EQ(a.ctx.righe_pagina, 70);
    // The session's print settings change at once, without a restart. The margin typed as "15" is
    // held there with its unit.
    EXPECT_EQ(a.ctx.margine_sinistro, "15mm");
    EXPECT_EQ(a.ctx.carattere_stampa_corrente, "DejaVu Sans Mono");
    EXPECT_EQ(contenuto(rr), a.dir.dir() + "\r\n");
    EXPECT_EQ(companies::leggi_rr(rr), a.dir.dir());

    // The folder text stays in the form, yet the file goes back to "mono": the network option
    // decides, not whether a folder is filled in.
    v.rete = false;
    ASSERT_EQ(companies::salva_parges(a.ctx, v, rr).esito, EsitoParges::Salvati);
    EXPECT_EQ(contenuto(rr), "mono\r\n");
}

TEST_F(PargesSaving, RefusalsShowTheirMessageAndWriteNothing) {
    test::TempDir vuota;
    test::TempDir altra;
    {
        // Another data directory made by the program: it holds the company list.
        RecordStore store(altra.dir());
        // This store and context live only inside the block, because the context points at the
        // store and must not outlast it. The messages object is shared with the fixture.
        Contesto ctx;
        ctx.store = &store;
        ctx.messaggi = &a.messaggi;
        ASSERT_EQ(prepara_cartella_dati(ctx), STATO_OK);
    }
    struct Caso {
        const char* nome;
        std::function<void(ValoriParges&)> cambia;
        EsitoParges esito;
        const char* messaggio;
    };
    // Declared before the table because the lambdas capture it by reference, so it has to outlive
    // them.
    const std::string cartella_vuota = vuota.dir();
    const Caso casi[] = {
        {"network without a folder", [](ValoriParges& v) { v.rete = true; }, EsitoParges::PercorsoRete,
         "Non è stato inserito il percorso di rete"},
        {"network folder without the company list",
         [&](ValoriParges& v) {
             v.rete = true;
             v.cartella_rete = cartella_vuota;
         },
         EsitoParges::PercorsoRete, "Non è stato inserito il percorso di rete"},
        {"network folder that does not exist",
         [&](ValoriParges& v) {
             // The suffix makes a path that was never created, unlike the previous case, whose
             // folder exists but is empty.
             v.rete = true;
             v.cartella_rete = cartella_vuota + "manca";
         },
         EsitoParges::PercorsoRete, "Non è stato inserito il percorso di rete"},
        {"letters in a number field", [](ValoriParges& v) { v.righe = "6x"; }, EsitoParges::CampoNonValido,
         "Il numero inserito non è valido"},
        {"number over 16 bits", [](ValoriParges& v) { v.margine_alto = "40000"; }, EsitoParges::CampoNonValido,
         "Il numero inserito non è valido"},
        {"spreadsheet program that is not executable",
         [&](ValoriParges& v) {
             // The path given is an existing directory, so existing is not enough for the
             // spreadsheet program to be accepted.
             v.usa_excel = true;
             v.percorso_excel = cartella_vuota;
         },
         EsitoParges::ProgrammaExcel, "Il programma Excel indicato non esiste o non è eseguibile"},
    };
    // Snapshot of the stored record before any attempt. Each refusal is compared with it, so
    // damage done by an earlier case would also surface.
    const std::string prima = nel_file();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        a.messaggi.azzera();
        ValoriParges v = caricati();
        // A valid change made in each case, so a save that wrote the record before refusing would
        // be noticed. It comes before the case's own edit, which may replace it with "6x".
        v.righe = "99";
        c.cambia(v);
        EXPECT_EQ(companies::salva_parges(a.ctx, v, rr).esito, c.esito);
        // rfind with position 0 matches only at the start, so this tests that the reported text
        // begins with the expected message.
        EXPECT_EQ(a.messaggi.tutto().rfind(c.messaggio, 0), 0u) << a.messaggi.tutto();
        EXPECT_EQ(nel_file(), prima);
        // The rr file must not appear either, including in the cases where the network settings
        // are fine and another field is refused.
        EXPECT_FALSE(std::filesystem::exists(rr));
    }

    // Another data directory, and an executable spreadsheet program, are accepted.
    ValoriParges v = caricati();
    v.rete = true;
    // Any folder holding the company list will do, not only the one in use. It is read back below
    // in its normalised form.
    v.cartella_rete = altra.path().string();
    v.usa_excel = true;
    v.percorso_excel = "/bin/sh";
    a.messaggi.azzera();
    ASSERT_EQ(companies::salva_parges(a.ctx, v, rr).esito, EsitoParges::Salvati) << a.messaggi.tutto();
    EXPECT_EQ(companies::leggi_rr(rr), altra.dir());
    EXPECT_EQ(leggi<RecParametri>(a.store, PARAM, "1").percorso_excel, "/bin/sh");
}

TEST_F(PargesSaving, AnUnreadableRecordStopsTheSaveWithNothingWritten) {
    // Loaded before the record is deleted, so the form itself is valid and only the missing record
    // can stop the save.
    ValoriParges v = caricati();
    {
        // The inner scope ends this handle before the save starts.
        File<RecParametri> h;
        ASSERT_EQ(h.apri(a.store, PARAM), STATO_OK);
        ASSERT_EQ(test::cancella_da_solo(h, "1"), STATO_OK);
    }
    // The buffer still holds good values, so this outcome shows that the save reads the stored
    // record again instead of relying on memory.
    EXPECT_EQ(companies::salva_parges(a.ctx, v, rr).esito, EsitoParges::ParametriIlleggibili);
    // Searched for anywhere in the text, because the failed read may add a message of its own.
    EXPECT_NE(a.messaggi.tutto().find("Non è possibile leggere i parametri: nessuna modifica è stata registrata"),
              std::string::npos)
        << a.messaggi.tutto();
    File<RecParametri> h;
    ASSERT_EQ(h.apri(a.store, PARAM), STATO_OK);
    RecParametri r;
    // A save must not recreate the missing record, unlike the first-start step, which writes a
    // whole one.
    EXPECT_EQ(h.leggi_uguale("1", r), STATO_NON_TROVATO);
    EXPECT_FALSE(std::filesystem::exists(rr));
}

}  // namespace
