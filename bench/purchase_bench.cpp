// Deletion of deferred-VAT purchase invoices while the deferred-VAT file holds many other items: a document's items
// are found through their document date, so the time of a removal should not grow with the file.
//
//   purchase_bench [OTHER_INVOICES]   (default 20000, three items each: 60,000)
// 1,000 deferred invoices of three instalments are read back and deleted as the revision form deletes them, beside
// OTHER_INVOICES other invoices of the same suppliers: once all of them deferred, once only 200 of them (600
// items), so that the journal, the register and the due dates are alike and only the deferred-VAT file differs.
// Target: the time per removal beside the large file within 2x of the small one.
// The OTHER_INVOICES saves of the large run are timed too, as the form saves them, against raw SQLite writing
// the rows they wrote, one transaction per invoice (banco::RigheScritte).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "postings/acquisti.h"
#include "postings/revisione_acquisti.h"
#include "acquisti_prova.h"
#include "giornale_prova.h"

namespace {

using banco::Orologio;
using banco::secondi;

constexpr int DA_ELIMINARE = 1000;  // fewer when fewer other invoices are asked for
constexpr int FORNITORI = 50;
constexpr const char* ANNO = "2026";

struct Azienda : banco::AziendaScelta {
    explicit Azienda(const std::string& dir) : AziendaScelta(dir, ANNO, "20/03/2026") {
        accounts::DatiNuovaVoce merci{accounts::Livello::Sottoconto, "Merci", "Costi diversi", "", {}};
        if (accounts::registra_nuova_voce(ctx, merci).esito != accounts::EsitoNuovaVoce::Registrata) std::abort();
        core::File<core::RecCondizionePagamento> cpag;
        if (core::apri_condizioni_pagamento(ctx, cpag) != core::STATO_OK) std::abort();
        core::RecCondizionePagamento c;
        c.descrizione = "30-60-90 gg df";
        c.tipo_pagamento = "rd";
        c.numero_rate = 3;
        c.intervallo_rate = 1;
        // A write of the global file, in a unit of work of its own as every write must be.
        if (core::in_unita(cpag, [&] { return cpag.scrivi("0998", c, core::SCRIVI); }) != core::STATO_OK) std::abort();
        for (int i = 0; i < FORNITORI; ++i) {
            accounts::SchedaParte scheda;
            scheda.descrizione = "Fornitore " + std::to_string(i);
            scheda.condizione_pagamento = c.descrizione;
            if (accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).esito !=
                accounts::EsitoRegistrazione::Registrata)
                std::abort();
        }
    }

    // Deferred invoices "PREFIX-1".. of the suppliers in turn, dated over the year, each with the next protocol of
    // section 1.
    std::vector<std::string> registra(const std::string& prefisso, int n, int differite, int& protocollo) {
        std::vector<std::string> numeri;
        for (int i = 0; i < n; ++i) {
            postings::DocumentoAcquisto d;
            d.data_registrazione = "20/03/2026";
            d.numero = prefisso + "-" + std::to_string(i + 1);
            const int giorno = i % 28 + 1, mese = i / 28 % 12 + 1;
            d.data_documento = (giorno < 10 ? "0" : "") + std::to_string(giorno) + (mese < 10 ? "/0" : "/") +
                               std::to_string(mese) + "/2025";
            d.fornitore = "Fornitore " + std::to_string(i % FORNITORI);
            d.protocollo = std::to_string(++protocollo);
            d.differita = i < differite;
            numeri.push_back(registra_acquisto_merci(ctx, std::move(d), i));
        }
        return numeri;
    }
};

// The saves of the other invoices, and raw SQLite writing what they wrote.
struct Salvataggi {
    double store = 0, grezzo = 0;  // seconds
    std::string righe;
};

// Seconds per removal of `eliminate` invoices beside `altre` other invoices, `differite` of them deferred;
// with `salvataggi`, the saves of the others timed against raw SQLite.
double per_rimozione(const std::filesystem::path& dir, int altre, int differite, int eliminate,
                     Salvataggi* salvataggi = nullptr) {
    std::filesystem::create_directories(dir);
    Azienda a(dir.string() + "/");
    int protocollo = 0;
    if (salvataggi) {
        banco::RigheScritte scritte(a, ANNO, dir.string() + "_grezzo");
        const auto inizio = Orologio::now();
        a.registra("A", altre, differite, protocollo);
        salvataggi->store = secondi(inizio);
        scritte.raccogli();
        salvataggi->righe = scritte.sommario();
        salvataggi->grezzo = scritte.riproduci(altre);
    } else {
        a.registra("A", altre, differite, protocollo);
    }
    const std::vector<std::string> numeri = a.registra("E", eliminate, eliminate, protocollo);
    auto inizio = Orologio::now();
    for (const std::string& numero : numeri) {
        postings::AcquistoRegistrato o;
        if (postings::carica_acquisto(a.ctx, numero, postings::TipoAcquisto::Fattura, o) != core::STATO_OK ||
            postings::elimina_acquisto(a.ctx, o) != journal::EsitoMovimento::Fatto) {
            std::fprintf(stderr, "posting %s not deleted\n", numero.c_str());
            std::exit(1);
        }
    }
    return secondi(inizio) / eliminate;
}

}  // namespace

int main(int argc, char** argv) {
    const int altre = argc > 1 ? std::atoi(argv[1]) : 20000;
    if (altre <= 0) return 2;
    const int eliminate = std::min(DA_ELIMINARE, altre);
    const auto base = std::filesystem::temp_directory_path() / ("purchase_bench_" + std::to_string(getpid()));
    const double piccolo = per_rimozione(base / "piccolo", altre, std::min(200, altre), eliminate);
    Salvataggi salvataggi;
    const double grande = per_rimozione(base / "grande", altre, altre, eliminate, &salvataggi);
    std::filesystem::remove_all(base);
    std::printf("deferred purchase invoices deleted: %d per run\n", eliminate);
    std::printf("beside %d items: %.2f ms each; beside %d items: %.2f ms each; ratio %.2f (target <= 2)\n",
                std::min(200, altre) * 3, piccolo * 1000, altre * 3, grande * 1000, grande / piccolo);
    std::printf("deferred purchase invoices saved: %d, %.0f/s\n", altre, altre / salvataggi.store);
    std::printf("raw SQLite writing the same rows (%s): %.0f/s, ratio %.2f\n", salvataggi.righe.c_str(),
                altre / salvataggi.grezzo, salvataggi.store / salvataggi.grezzo);
    return 0;
}
