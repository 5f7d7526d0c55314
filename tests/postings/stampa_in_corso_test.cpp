// A purchase removed or re-dated on another PC while this PC's definitive print of its month goes out: the
// print stores nothing, names the document and says to print again; printed again, it holds the month as it is.
// A late purchase saved on another PC meanwhile, into a month the book printed: the print stores nothing, so
// that the date that save named stays the one every book takes. One revised meanwhile and left as the preview
// shows it is held by the print, and waits for no date.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "core/messaggi.h"
#include "core/print/avvisi_stampa.h"
#include "postings/acquisti_prova.h"
#include "postings/revisione_acquisti.h"
#include "support/istanza.h"
#include "vat/stampa_registri.h"
#include "vat/stampe_per_sempre.h"

namespace {

using core::EsitoDefinitiva;

// What the other PC does to a purchase while the print goes out, through the revision's own engine paths.
using Cambio = std::function<void(core::Contesto&, const std::string& numero)>;

void elimina(core::Contesto& altro, const std::string& numero) {
    postings::AcquistoRegistrato o;
    ASSERT_EQ(postings::carica_acquisto(altro, numero, postings::TipoAcquisto::Fattura, o), core::STATO_OK);
    EXPECT_EQ(postings::elimina_acquisto(altro, o), journal::EsitoMovimento::Fatto);
}

void ad_agosto(core::Contesto& altro, const std::string& numero) {
    postings::AcquistoRegistrato o;
    ASSERT_EQ(postings::carica_acquisto(altro, numero, postings::TipoAcquisto::Fattura, o), core::STATO_OK);
    postings::DocumentoAcquisto d = o.documento;
    d.data_registrazione = "02/08/2024";
    EXPECT_EQ(postings::registra_acquisto(altro, d, &o).esito, postings::EsitoAcquisto::Registrato);
}

struct Libro {
    const char* caso;
    std::string libro;  // as the record of prints names it
    std::function<EsitoDefinitiva(core::Contesto&, const std::function<void()>&)> luglio;
    std::string descrizione;  // the print, as its messages name it
    // A purchase of protocol `protocollo` registered on `giorno` ("dd/mm/"), as the book names it.
    std::function<std::string(const char* protocollo, const char* giorno, const char* numero)> nome;
};

// Purchase A10, registered on 10/07/2024 (protocol 42), dated 08/07/2024.
postings::DocumentoAcquisto a10_di_luglio() {
    postings::DocumentoAcquisto a = test::AcquistiProva::fattura();
    a.numero = "A10";
    a.data_registrazione = "10/07/2024";
    a.data_documento = "08/07/2024";
    return a;
}

// The register and the settlement of July.
const Libro libri[] = {
    {"register", "regia1",
     [](core::Contesto& c, const std::function<void()>& mentre) {
         return test::registro_per_sempre(c, vat::TipoRegistro::Acquisti, "07", "1", "", mentre);
     },
     "del registro iva acquisti (sezione 1) di Luglio",
     [](const char* protocollo, const char* giorno, const char* numero) {
         return std::string("registrazione con protocollo ") + protocollo + " del " + giorno +
                "2024, documento n. " + numero + " del 08/07/2024";
     }},
    {"settlement", core::LIBRO_LIQUIDAZIONE,
     [](core::Contesto& c, const std::function<void()>& mentre) {
         return test::liquidazione_per_sempre(c, 7, mentre);
     },
     "della liquidazione iva di Luglio",
     [](const char* protocollo, const char* giorno, const char* numero) {
         return std::string("l'acquisto con protocollo ") + protocollo + " (sezione 1) registrato il " + giorno +
                "2024, documento n. " + numero + " del 08/07/2024";
     }},
};

TEST(PrintInProgress, APurchaseRemovedOrReDatedOnAnotherPcVoidsTheRegisterAndTheSettlementOfItsMonth) {
    const std::pair<const char*, Cambio> cambi[] = {{"deleted", elimina}, {"re-dated", ad_agosto}};
    for (const Libro& l : libri) {
        for (const auto& [come, cambia] : cambi) {
            SCOPED_TRACE(std::string(l.caso) + ", " + come);
            test::AcquistiProva p;
            p.ctx.data_oggi = "31/07/2024";
            postings::DocumentoAcquisto a10 = a10_di_luglio();
            const auto r10 = postings::registra_acquisto(p.ctx, a10);
            ASSERT_EQ(r10.esito, postings::EsitoAcquisto::Registrato) << p.amb.messaggi.tutto();
            postings::DocumentoAcquisto a11 = a10;
            a11.numero = "A11";
            a11.protocollo = "43";
            a11.data_registrazione = "20/07/2024";
            ASSERT_EQ(postings::registra_acquisto(p.ctx, a11).esito, postings::EsitoAcquisto::Registrato);
            p.amb.messaggi.azzera();

            std::string dopo;  // the files once the other PC has done
            auto archivi = [&] {
                std::string s;
                for (const char* f : {"pr", "si"}) s += test::contenuto(p.amb.store, core::NomeArchivio::di_anno("2024", "AB", f));
                return s;
            };
            const EsitoDefinitiva e = l.luglio(p.ctx, [&] {
                test::IstanzaProva altro(p.amb.dir.dir());
                core::MessaggiRegistrati detto;
                altro.ctx.messaggi = &detto;
                ASSERT_EQ(altro.scegli("Rossi Srl", "2024"), 0) << detto.tutto();
                cambia(altro.ctx, r10.numero);
                EXPECT_EQ(detto.tutto(), "");
                dopo = archivi();
            });
            EXPECT_EQ(e, EsitoDefinitiva::Superata);
            EXPECT_EQ(p.amb.messaggi.tutto(),
                      "La stampa in definitivo " + l.descrizione +
                          " non è registrata: mentre era in corso sono cambiate: " + l.nome("42", "10/07/", "A10") +
                          " (tolta). Il documento appena stampato è nullo: non va conservato nel libro. Ripetere la "
                          "stampa in definitivo, che riporta il periodo come è ora.");
            // Nothing stored: no counter, no balance, no print of the month.
            EXPECT_EQ(archivi(), dopo);
            std::vector<core::RecStampaDefinitiva> stampate;
            ASSERT_EQ(vat::leggi_stampate(p.ctx, l.libro, stampate, 0), core::STATO_OK);
            EXPECT_TRUE(stampate.empty());

            // Printed again, the month goes out as it stands: A11 alone.
            p.amb.messaggi.azzera();
            EXPECT_EQ(l.luglio(p.ctx, {}), EsitoDefinitiva::Valida) << p.amb.messaggi.tutto();
            core::VociStampate voci;
            ASSERT_EQ(core::leggi_voci_stampate(p.ctx, l.libro, voci), core::STATO_OK);
            std::vector<std::string> nomi;
            for (const auto& [k, v] : voci.voci) nomi.push_back(v.nome);
            EXPECT_EQ(nomi, std::vector<std::string>{l.nome("43", "20/07/", "A11")});
        }
    }
}

// Revised meanwhile on another PC and left as the preview shows it: the print goes out holding it, and neither
// that revision's word nor any later one names a date the book would wait for.
TEST(PrintInProgress, APurchaseRevisedOnAnotherPcAsThePreviewShowsItIsHeldAndWaitsForNoDate) {
    // The purchase revised as it stands; the word its save gives.
    auto rivedi = [](core::Contesto& c, const std::string& numero) {
        postings::AcquistoRegistrato o;
        EXPECT_EQ(postings::carica_acquisto(c, numero, postings::TipoAcquisto::Fattura, o), core::STATO_OK);
        const auto r = postings::registra_acquisto(c, o.documento, &o);
        EXPECT_EQ(r.esito, postings::EsitoAcquisto::Registrato);
        return std::pair{r.numero, core::testo_stampe_definitive(c, c.hnd_pr, r.registrato)};
    };
    for (const Libro& l : libri) {
        SCOPED_TRACE(l.caso);
        test::AcquistiProva p;
        p.ctx.data_oggi = "31/07/2024";
        postings::DocumentoAcquisto a10 = a10_di_luglio();
        std::string numero = postings::registra_acquisto(p.ctx, a10).numero;
        ASSERT_FALSE(numero.empty()) << p.amb.messaggi.tutto();
        p.amb.messaggi.azzera();

        std::string detto = "(nessuna revisione)";
        const EsitoDefinitiva e = l.luglio(p.ctx, [&] {
            test::IstanzaProva altro(p.amb.dir.dir());
            core::MessaggiRegistrati m;
            altro.ctx.messaggi = &m;
            ASSERT_EQ(altro.scegli("Rossi Srl", "2024"), 0) << m.tutto();
            std::tie(numero, detto) = rivedi(altro.ctx, numero);
        });
        EXPECT_EQ(detto, "");
        EXPECT_EQ(e, EsitoDefinitiva::Valida) << p.amb.messaggi.tutto();
        core::VociStampate voci;
        ASSERT_EQ(core::leggi_voci_stampate(p.ctx, l.libro, voci), core::STATO_OK);
        ASSERT_EQ(voci.voci.size(), 1u);
        EXPECT_EQ(voci.voci.begin()->second.nome, l.nome("42", "10/07/", "A10"));
        // Held as printed: revised again as it stands, its word names no date, since no book waits for it.
        EXPECT_EQ(rivedi(p.ctx, numero).second, "");
    }
}

TEST(PrintInProgress, ALatePurchaseSavedOnAnotherPcMeanwhileKeepsTheNextMonthFromGoingOutWithoutIt) {
    struct Caso {
        const char* caso;
        std::string libro;
        std::function<EsitoDefinitiva(core::Contesto&)> gennaio;
        std::function<EsitoDefinitiva(core::Contesto&, const std::function<void()>&)> febbraio;
        std::string descrizione, nome;  // the print, the late purchase as its refusal names it
    };
    const Caso casi[] = {
        {"register", "regia1",
         [](core::Contesto& c) { return test::registro_per_sempre(c, vat::TipoRegistro::Acquisti, "01"); },
         [](core::Contesto& c, const std::function<void()>& mentre) {
             return test::registro_per_sempre(c, vat::TipoRegistro::Acquisti, "02", "1", "01", mentre);
         },
         "del registro iva acquisti (sezione 1) di Febbraio",
         "registrazione con protocollo 44 del 20/01/2024, documento n. A12 del 18/01/2024"},
        {"settlement", core::LIBRO_LIQUIDAZIONE, [](core::Contesto& c) { return test::liquidazione_per_sempre(c, 1); },
         [](core::Contesto& c, const std::function<void()>& mentre) {
             return test::liquidazione_per_sempre(c, 2, mentre);
         },
         "della liquidazione iva di Febbraio",
         "l'acquisto con protocollo 44 (sezione 1) registrato il 20/01/2024, documento n. A12 del 18/01/2024"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        test::AcquistiProva p;
        p.ctx.data_oggi = "28/02/2024";
        postings::DocumentoAcquisto a = test::AcquistiProva::fattura();
        for (const auto& [numero, giorno] : {std::pair{"A10", "10/01/2024"}, std::pair{"A11", "10/02/2024"}}) {
            a.numero = numero;
            a.data_registrazione = a.data_documento = giorno;
            a.protocollo = numero == std::string("A10") ? "42" : "43";
            ASSERT_EQ(postings::registra_acquisto(p.ctx, a).esito, postings::EsitoAcquisto::Registrato)
                << p.amb.messaggi.tutto();
        }
        ASSERT_EQ(c.gennaio(p.ctx), EsitoDefinitiva::Valida) << p.amb.messaggi.tutto();
        p.amb.messaggi.azzera();

        core::Registrato tardivo;  // what the other PC's save stored, and the date it named
        std::vector<core::PrimaData> detta;
        const EsitoDefinitiva e = c.febbraio(p.ctx, [&] {
            test::IstanzaProva altro(p.amb.dir.dir());
            core::MessaggiRegistrati detto;
            altro.ctx.messaggi = &detto;
            ASSERT_EQ(altro.scegli("Rossi Srl", "2024"), 0) << detto.tutto();
            altro.ctx.data_oggi = "28/02/2024";
            postings::DocumentoAcquisto t = a;
            t.numero = "A12";
            t.protocollo = "44";
            t.data_registrazione = "20/01/2024";
            t.data_documento = "18/01/2024";
            const auto r = postings::registra_acquisto(altro.ctx, t);
            ASSERT_EQ(r.esito, postings::EsitoAcquisto::Registrato) << detto.tutto();
            tardivo = r.registrato;
            detta = core::prime_date(altro.ctx, altro.ctx.hnd_pr, tardivo);
        });
        ASSERT_EQ(detta, (std::vector<core::PrimaData>{{core::DATA_REGISTRAZIONE, "20240201"}}));
        EXPECT_EQ(e, EsitoDefinitiva::Superata);
        const std::string detto = p.amb.messaggi.tutto();
        EXPECT_NE(detto.find("La stampa in definitivo " + c.descrizione +
                             " non è registrata: mentre era in corso il libro è cambiato su un'altra postazione."),
                  std::string::npos)
            << detto;
        EXPECT_NE(detto.find(c.nome), std::string::npos) << detto;
        EXPECT_NE(detto.find("01/02/2024"), std::string::npos) << detto;
        EXPECT_NE(detto.find("Il documento appena stampato è nullo"), std::string::npos) << detto;
        // February not stored: the date the save named is still the one every book takes.
        std::vector<core::RecStampaDefinitiva> stampate;
        ASSERT_EQ(vat::leggi_stampate(p.ctx, c.libro, stampate, 0), core::STATO_OK);
        ASSERT_EQ(stampate.size(), 1u);
        EXPECT_EQ(stampate.front().periodo, c.libro == "regia1" ? "01" : "M01");
        EXPECT_EQ(core::prime_date(p.ctx, p.ctx.hnd_pr, tardivo), detta);
    }
}

}  // namespace
