// Duplication of the chosen company in its working year.
#include <gtest/gtest.h>

#include "aiuti.h"
#include "companies/duplicazione.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "shell/password.h"
#include "shell/scelta.h"

namespace {

using namespace core;
using namespace companies;

// Every test starts with "Rossi Srl" open on 2025 and protected by the password "segreta".
// Messages are cleared last, so a test sees only those raised by its own calls.
struct Duplication : ::testing::Test {
    test::Ambiente a;
    void SetUp() override {
        test::prepara_azienda_con_movimenti(a);
        ASSERT_EQ(shell::apri_scelta(a.ctx, "Rossi Srl", "2025"), shell::EsitoConferma::Aperta);
        ASSERT_EQ(shell::scrivi_password(a.ctx, *shell::cifra_password("segreta")), STATO_OK);
        a.messaggi.azzera();
    }
    // Every row of a file, key and fields, in key order.
    std::vector<std::string> righe(const NomeArchivio& nome) {
        // con_archivio hands the lambda the archive description that matches nome.codice, and its
        // Record type picks the right File<R>. One function can therefore dump files of any record
        // layout.
        std::vector<std::string> v;
        con_archivio(nome.codice, [&](const auto& archivio) {
            using R = typename std::decay_t<decltype(archivio)>::Record;
            File<R> h;
            // A file that does not open gives an empty list, the same as a file without rows, so
            // callers have to compare existence separately.
            if (h.apri(a.store, nome) != STATO_OK) return;
            Riga riga;
            std::string k;
            while (h.leggi_riga(File<R>::Indice::Primaria, LEGGI_SUCCESSIVO, k, riga) == STATO_OK) {
                std::string r = h.chiave_record();
                // Text, integer and real parts are all appended whatever the field holds, so no
                // switch on the field type is needed.
                for (const auto& c : riga) r += "|" + c.testo + std::to_string(c.intero) + std::to_string(c.reale);
                v.push_back(r);
            }
        });
        return v;
    }
};

TEST_F(Duplication, DuplicateOpensInTheChoiceWithIdenticalData) {
    EXPECT_EQ(nome_duplicato(a.ctx), "COPIA Rossi Srl");
    a.messaggi.risposte = {RISPOSTA_SI};
    RisultatoDuplicazione r = duplica_azienda(a.ctx, nome_duplicato(a.ctx));
    ASSERT_EQ(r.esito, EsitoDuplicazione::Duplicata) << a.messaggi.tutto();
    EXPECT_EQ(a.messaggi.tutto(), "Confermare l'operazione ?");
    EXPECT_NE(r.codice, "AC");
    // The current company stays chosen.
    EXPECT_EQ(a.ctx.codice_azienda, "AC");
    EXPECT_TRUE(a.ctx.hnd_pc.aperto());

    int confrontati = 0;
    for (const auto& v : catalogo()) {
        // Global files carry no company code in their name, so they have no counterpart to
        // compare.
        if (v.ambito == Ambito::Globale) continue;
        NomeArchivio da = v.ambito == Ambito::Anno ? NomeArchivio::di_anno("2025", "AC", v.codice)
                                                   : NomeArchivio::di_azienda("AC", v.codice);
        // Same name, with only the company code swapped: a year file keeps 2025.
        NomeArchivio a_ = da;
        a_.azienda = r.codice;
        EXPECT_EQ(a.store.esiste(a_), a.store.esiste(da)) << v.codice;
        EXPECT_EQ(righe(a_), righe(da)) << v.codice;
        // Two empty files also compare equal. Counting the pairs with rows, at least four of them,
        // keeps the loop from passing on nothing.
        confrontati += !righe(da).empty();
    }
    EXPECT_GT(confrontati, 3);
    auto slot = test::leggi<RecAzienda>(a.store, NomeArchivio::globale("dataz"), r.codice);
    EXPECT_EQ(slot.ragione_sociale, "COPIA Rossi Srl");
    // The address stays behind while the password goes along with the copy.
    EXPECT_EQ(slot.indirizzo, "");
    EXPECT_TRUE(shell::password_corretta(slot.password, "segreta"));

    ASSERT_EQ(shell::apri_scelta(a.ctx, "COPIA Rossi Srl", "2025"), shell::EsitoConferma::Aperta);
    EXPECT_EQ(a.ctx.codice_azienda, r.codice);
    EXPECT_EQ(shell::anni_lavoro(a.store, r.codice), std::vector<std::string>{"2025"});
}

TEST_F(Duplication, ProposedNameIsCutToFortyCharacters) {
    // "COPIA " takes 6 of the 40 places, leaving 34 for the name, which end at the "N" of "Nord".
    // The accented "à" counts as one character although UTF-8 stores it in two bytes.
    a.ctx.rec_dataz_lettura.ragione_sociale = "Società Cooperativa Agricola del Nord Est àèìòù";
    std::string n = nome_duplicato(a.ctx);
    EXPECT_EQ(n, "COPIA Società Cooperativa Agricola del N");
}

TEST_F(Duplication, RefusalsMakeNothing) {
    // Blank names are refused before the question, so those cases queue no answer. A name already
    // taken is noticed only after the yes, and "rossi srl" shows that letter case is ignored.
    struct Caso {
        std::string nome;
        std::vector<int> risposte;
        std::string messaggio;
    } casi[] = {
        {"", {}, "Non è stata inserita la descrizione"},
        {" \t", {}, "Non è stata inserita la descrizione"},
        {"Copia", {RISPOSTA_NO}, "Confermare l'operazione ?"},
        {"rossi srl", {RISPOSTA_SI}, "Confermare l'operazione ?\nArchivi già creati con la stessa descrizione"},
    };
    // Opens the company list afresh at each call, so the comparison reads what is stored now.
    auto nomi = [&] {
        File<RecAzienda> d;
        EXPECT_EQ(d.apri(a.store, NomeArchivio::globale("dataz")), STATO_OK);
        return shell::nomi_aziende(d);
    };
    const auto prima = nomi();
    for (const auto& c : casi) {
        a.messaggi.azzera();
        a.messaggi.risposte = c.risposte;
        EXPECT_NE(duplica_azienda(a.ctx, c.nome).esito, EsitoDuplicazione::Duplicata) << c.nome;
        EXPECT_EQ(a.messaggi.tutto(), c.messaggio);
        EXPECT_EQ(nomi(), prima);
    }
}

}  // namespace
