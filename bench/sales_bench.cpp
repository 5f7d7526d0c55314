// Sales invoices through their save against the journal's posting service writing the same journal lines alone.
//
//   sales_bench [INVOICES]      (default 20000)
// Each invoice has 2 or 3 rows on two revenue sub-accounts and two VAT codes, for one of 50 customers, and is
// saved as the form saves it (checks, journal lines, register lines, entry rows, "nx") on the demo company made
// by the program's first start. Targets: the last thousand invoices within 1.5x of the first thousand's rate,
// and the save within 2x of the posting service alone. Raw SQLite writes the rows the saves wrote, one
// transaction per invoice (banco::RigheScritte).
#include <unistd.h>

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
#include "journal/movimenti.h"
#include "postings/vendite.h"
#include "giornale_prova.h"

namespace {

using banco::Orologio;
using banco::secondi;
using core::Valuta;

// The customers are named "Cliente 0" to "Cliente 49"; the constructor below, fattura and the list
// of codes in main all count on the same numbering.
constexpr int CLIENTI = 50;
constexpr int BLOCCO = 1000;
constexpr const char* ANNO = "2026";

// Both sides build one of these in a folder of their own, so the saves and the posting service
// start from the same accounts. A sub-account or customer that isn't registered aborts the run,
// because the invoices refer to them by name.
struct Azienda : banco::AziendaScelta {
    explicit Azienda(const std::string& dir) : AziendaScelta(dir, ANNO, "20/03/2026") {
        for (const char* nome : {"Ricavi vendite", "Ricavi servizi"}) {
            accounts::DatiNuovaVoce d{accounts::Livello::Sottoconto, nome, "Ricavi diversi", "", {}};
            if (accounts::registra_nuova_voce(ctx, d).esito != accounts::EsitoNuovaVoce::Registrata) std::abort();
        }
        for (int i = 0; i < CLIENTI; ++i) {
            accounts::SchedaParte scheda;
            scheda.descrizione = "Cliente " + std::to_string(i);
            if (accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda).esito !=
                accounts::EsitoRegistrazione::Registrata)
                std::abort();
        }
    }
};

// The invoice depends only on i, so the second side can build the same one again without keeping
// the first side's invoices in memory.
postings::FatturaVendita fattura(int i) {
    postings::FatturaVendita f;
    f.data_registrazione = "20/03/2026";
    // The number goes from 1 to 99999 and then starts again in the next section: i = 99998 gives
    // 99999 in section 1, i = 99999 gives 1 in section 2. The pair of number and section therefore
    // doesn't repeat.
    f.numero = std::to_string(i % 99999 + 1);
    f.sezione = std::to_string(i / 99999 + 1);
    f.descrizione = "Fattura vendita";
    f.cliente = "Cliente " + std::to_string(i % CLIENTI);
    // VAT is worked out in whole cents and the division drops the fraction: 10001 cents at 22 give
    // 220022 / 100 = 2200 cents.
    auto riga = [](const char* conto, int64_t centesimi, const char* codice, int aliquota) {
        Valuta imponibile = Valuta::da_centesimi(centesimi);
        Valuta iva = Valuta::da_centesimi(centesimi * aliquota / 100);
        return postings::RigaFattura{conto, imponibile, codice, iva, imponibile.formatta(), iva.formatta()};
    };
    f.righe[0] = riga("Ricavi vendite", 10000 + i % 997, "22", 22);
    f.righe[1] = riga("Ricavi servizi", 5000 + i % 313, "10", 10);
    // Odd invoices get a third row, so the load alternates between 2 and 3 rows. It reuses the
    // first row's sub-account with the second row's VAT code.
    if (i % 2) f.righe[2] = riga("Ricavi vendite", 2500, "10", 10);
    f.totale = postings::ricalcola_totale(f.righe);
    return f;
}

// The same journal lines and entry rows, as the posting service alone writes them.
journal::Movimento movimento(const postings::FatturaVendita& f, const std::string& cliente,
                             const std::string& vendite, const std::string& servizi) {
    journal::Movimento m;
    m.data_registrazione = "20260320";
    m.tipo_documento = journal::CAUSALE_FATTURA_VENDITA;
    auto riga = [&](const std::string& conto, Valuta dare, Valuta avere) {
        journal::RigaMovimento r;
        r.codice_conto = conto;
        r.dare = dare;
        r.avere = avere;
        r.descrizione = f.descrizione;
        r.numero_documento = postings::numero_zeri(f.numero, 6);
        r.data_documento = "20260320";
        r.registro_iva = f.sezione;
        return r;
    };
    // Rows on the same sub-account are added into one credit line, so a third row adds no journal
    // line. Invoice 0 has rows of 100.00 and 50.00 with VAT of 22.00 and 5.00, which gives credits
    // of 100.00, 50.00 and 27.00.
    Valuta ricavi, servizi_somma, iva;
    for (const auto& r : f.righe) {
        (r.controp == "Ricavi servizi" ? servizi_somma : ricavi) += r.imponibile;
        iva += r.importoiva;
        // A row with no sub-account is an unused slot of the invoice and must not become an entry
        // row.
        if (!r.controp.empty()) m.righe_documento.push_back({r.controp, r.testo_imponibile, r.codiva, r.testo_iva});
    }
    m.righe.push_back(riga(cliente, f.totale, {}));
    m.righe.push_back(riga(vendite, {}, ricavi));
    m.righe.push_back(riga(servizi, {}, servizi_somma));
    m.righe.push_back(riga(postings::CONTO_IVA_VENDITE, {}, iva));
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
    // With fewer than 2 invoices the block size below would be 0. Text that isn't a number reads
    // as 0 and stops here too.
    if (n < 2) return 2;
    const int lotto = std::min(BLOCCO, n / 2);  // a small run compares smaller blocks
    const auto base = std::filesystem::temp_directory_path() / ("sales_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(base / "vendite");
    std::filesystem::create_directories(base / "servizio");

    double primo = 0, ultimo = 0, totale_vendite = 0, grezzo = 0;
    std::string righe;
    {
        Azienda a((base / "vendite").string() + "/");
        // Set up before the first save, and read only after the timings are taken, so that
        // collecting the rows doesn't count against the saves.
        banco::RigheScritte scritte(a, ANNO, base / "grezzo");
        auto inizio = Orologio::now();
        auto blocco = inizio;
        for (int i = 0; i < n; ++i) {
            auto f = fattura(i);
            auto r = postings::registra_fattura(a.ctx, f);
            if (r.esito != postings::EsitoVendita::Registrata) {
                std::fprintf(stderr, "invoice %d refused: %s (field %d)\n", i,
                             r.errore ? r.errore->messaggio.c_str() : "store failure",
                             r.errore ? static_cast<int>(r.errore->campo) : -1);
                return 1;
            }
            // The order of these two tests matters when the blocks touch: with n = 2000 both are
            // true at i = 999, and the first block's rate must be taken before its start time is
            // overwritten.
            if (i + 1 == lotto) primo = lotto / secondi(blocco);
            if (i + 1 == n - lotto) blocco = Orologio::now();
        }
        ultimo = lotto / secondi(blocco);
        totale_vendite = n / secondi(inizio);
        scritte.raccogli();
        righe = scritte.sommario();
        grezzo = n / scritte.riproduci(n);
    }
    double servizio = 0;
    {
        Azienda b((base / "servizio").string() + "/");
        // The lookup result is used without a test; it relies on the constructor having registered
        // each name asked for here.
        auto codice = [&](const std::string& nome) { return accounts::cerca_voce(b.ctx, nome)->codice; };
        const std::string vendite = codice("Ricavi vendite"), servizi = codice("Ricavi servizi");
        std::vector<std::string> clienti;
        for (int i = 0; i < CLIENTI; ++i) clienti.push_back(codice("Cliente " + std::to_string(i)));
        journal::PrimaNota prima_nota(b.ctx);
        // The clock starts after the account codes are looked up, so the rate covers building the
        // invoice and its movement and posting them, not the searches.
        auto inizio = Orologio::now();
        for (int i = 0; i < n; ++i) {
            auto f = fattura(i);
            std::string numero;
            if (prima_nota.registra(movimento(f, clienti[i % CLIENTI], vendite, servizi), numero) != core::STATO_OK)
                return 1;
        }
        servizio = n / secondi(inizio);
    }
    std::filesystem::remove_all(base);
    std::printf("sales invoices: %d, %.0f/s overall\n", n, totale_vendite);
    // The older rate is divided by the newer one, so a value above 1 means saving slowed down as
    // the journal grew: 600/s falling to 400/s prints 1.50.
    std::printf("first %d: %.0f/s, last %d: %.0f/s, ratio %.2f (target <= 1.5)\n", lotto, primo, lotto, ultimo,
                primo / ultimo);
    std::printf("posting service alone: %.0f/s, ratio %.2f (target <= 2)\n", servizio, servizio / totale_vendite);
    std::printf("raw SQLite writing the same rows (%s): %.0f/s, ratio %.2f\n", righe.c_str(), grezzo,
                grezzo / totale_vendite);
    return 0;
}
