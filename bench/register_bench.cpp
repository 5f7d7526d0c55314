// The sales, purchase and receipts VAT registers of one month of section 1 on a year of 120 000 sales, 60 000
// purchase and 30 000 receipts register lines, each against one SQL query of the same lines in register order
// joined with the chart and the VAT codes. Prints the median times of several runs, their ratio (target: within
// 3x) and PDF pages written per second.
#include <sqlite3.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "companies/azienda_nuova.h"
#include "core/contatori.h"
#include "core/forms/renderer.h"
#include "core/primo_avvio.h"
#include "core/store/file_dati.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_vendite.h"
#include "vat/codici_iva.h"
#include "vat/registro_corrispettivi.h"
#include "vat/stampa_registro_acquisti.h"
#include "vat/stampa_registro_vendite.h"
#include "giornale_prova.h"

namespace {

using banco::mediana;
using banco::Orologio;
using banco::secondi;
// Besides the record dates, this year makes up the name of the database file that main opens for
// the raw queries. ctx.data_oggi repeats it as a literal, so the two must change together.
constexpr const char* ANNO = "2024";
// Not constexpr because main may overwrite them; that has to happen before prepara, whose
// generators divide by them to spread the lines over the months.
int VENDITE = 120000, ACQUISTI = 60000, CORRISPETTIVI = 30000;  // the first argument gives the sales lines
constexpr int GIRI = 5;

// Runs in every build, unlike assert, so calls with side effects can stand in its argument.
// std::exit does not unwind main, so a failed run leaves its temporary directory behind for the
// next run to clear.
void esigi(bool ok, const char* cosa) {
    if (ok) return;
    std::fprintf(stderr, "register_bench: %s failed\n", cosa);
    std::exit(1);
}

// Two digits, so 3 gives "03", the form in which marzo and the SQL texts ask for the month.
std::string due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// Zero padding makes text order equal numeric order, which ORDER BY on the invoice and protocol
// numbers relies on: 42 gives "00042". n must have at most five digits, since 5 - t.size() is
// unsigned and would wrap.
std::string cinque(int n) {
    std::string t = std::to_string(n);
    return std::string(5 - t.size(), '0') + t;
}

// Parallel to ALIQUOTE: the same index picks the code and its rate, both in the records and in the
// VAT table.
const char* CODICI[] = {"22", "10", "4", "ES"};
const char* ALIQUOTE[] = {" 22", " 10", " 4", " 0"};

// Gives each record default values by its index, lets genera replace some of them, then inserts
// it. All n inserts share one unit of work, confirmed once at the end.
template <class R, class Genera>
void riempi(core::Contesto& ctx, const core::Archivio<R>& archivio, const char* contatore, int n, Genera genera) {
    core::File<R> h;
    esigi(core::apri_o_crea_file(ctx, h, archivio, 1, 1) == core::STATO_OK, archivio.codice);
    core::UnitaDiLavoro u(h);
    for (int i = 0; i < n; ++i) {
        R r{};
        // Only the receipts keep this month and the section below. Section 1 of March is then i =
        // 2, 38, 74 and so on, one line in 36: 834 of the default 30,000.
        r.mese = due(1 + i % 12);
        r.codice_iva = CODICI[i % 4];
        r.aliquota = ALIQUOTE[i % 4];
        r.imponibile = 100 + i % 997;
        r.imposta = r.imponibile * 0.22;
        r.registro = std::to_string(1 + (i / 12) % 3);
        // Called after the defaults and before the insert, so whatever genera sets is what gets
        // stored.
        genera(i, r);
        int32_t numero = 0;
        esigi(core::inserisci_numerato(ctx, ctx.hnd_pr, h, contatore, core::FormatoChiave::Spazio, r, 0, 0, numero) ==
                  core::STATO_OK,
              archivio.codice);
    }
    esigi(u.conferma() == core::STATO_OK, archivio.codice);
}

// The order matters: the company exists before its chart is opened, and the parties are registered
// before the lines, which carry the codes their registration returns.
void prepara(core::Contesto& ctx) {
    esigi(banco::crea_azienda_rossi(ctx, ANNO), "company");
    esigi(core::apri_file(ctx, ctx.hnd_pc, core::PIANO_CONTI, 1) == core::STATO_OK, "chart");
    ctx.rec_dataz_lettura.ragione_sociale = "Rossi Srl";
    vat::TabellaIva t{};
    for (int k = 0; k < 4; ++k) {
        // The four codes go into rows 1 to 4; row 0 stays empty. atof skips the leading space of
        // the rates.
        t[static_cast<std::size_t>(k + 1)].codice = CODICI[k];
        t[static_cast<std::size_t>(k + 1)].aliquota = core::Valuta::da_double(std::atof(ALIQUOTE[k]));
        t[static_cast<std::size_t>(k + 1)].descrizione = std::string("Aliquota ") + CODICI[k];
    }
    esigi(vat::registra_tabella(ctx, t) == vat::EsitoTabella::Registrata, "VAT table");
    // Invoices of two lines and purchase documents of one, numbered per section through the year, so that a
    // section's month has no numbering gap; every seventh document deferred.
    std::vector<std::string> clienti, fornitori;
    for (int k = 0; k < 20; ++k) {
        accounts::SchedaParte scheda;
        scheda.descrizione = "Cliente " + std::to_string(k);
        auto c = accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda);
        scheda.descrizione = "Fornitore " + std::to_string(k);
        auto f = accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda);
        esigi(c.esito == accounts::EsitoRegistrazione::Registrata && f.esito == accounts::EsitoRegistrazione::Registrata,
              "parties");
        clienti.push_back(c.codice);
        fornitori.push_back(f.codice);
    }
    riempi<core::RecIvaVendite>(ctx, core::IVA_VENDITE, "iv", VENDITE, [&](int i, core::RecIvaVendite& r) {
        const int fattura = i / 2, mese = 1 + fattura * 12 / (VENDITE / 2);
        r.mese = due(mese);
        r.registro = std::to_string(1 + fattura % 3) + (fattura % 7 == 0 ? "x" : "");
        r.numero_fattura = cinque(fattura / 3 + 1);
        r.data_fattura = r.data_registrazione = "15/" + due(mese) + "/" + ANNO;
        r.codice_cliente = clienti[static_cast<std::size_t>(fattura % 20)];
    });
    riempi<core::RecIvaAcquisti>(ctx, core::IVA_ACQUISTI, "ia", ACQUISTI, [&](int i, core::RecIvaAcquisti& r) {
        // Multiplying before dividing keeps the integer division from giving 0 for every i; i =
        // 10000 of 60,000 gives month 3.
        const int mese = 1 + i * 12 / ACQUISTI;
        r.mese = due(mese);
        r.registro = std::to_string(1 + i % 3) + (i % 7 == 0 ? "x" : "");
        r.numero_protocollo = cinque(i / 3 + 1);
        r.numero_documento = "F" + std::to_string(i);
        r.data_documento = r.data_registrazione = "15/" + due(mese) + "/" + ANNO;
        r.codice_fornitore = fornitori[static_cast<std::size_t>(i % 20)];
    });
    riempi<core::RecIvaCorrispettivi>(ctx, core::IVA_CORRISPETTIVI, "ic", CORRISPETTIVI,
                                      [](int i, core::RecIvaCorrispettivi& r) {
                                          // Year, month and day in that order, so sorting the text
                                          // sorts by date: i = 38 gives "20240304". The month
                                          // repeats the formula of riempi and must agree with it;
                                          // days stop at 28, so they exist in every month.
                                          r.data_documento = std::string(ANNO) + due(1 + i % 12) + due(1 + (i / 12) % 28);
                                      });
}

// The month must stay the one written in the SQL texts, or the two timings would cover different
// lines.
vat::OpzioniRegistro marzo(const char* titolo) {
    vat::OpzioniRegistro o;
    o.mese = "03";
    o.anteprima = true;  // held for the PDF, not sent to a printer
    o.titolo = titolo;
    return o;
}

struct Registro {
    const char* nome;
    vat::EsitoRegistro (*stampa)(core::Contesto&, core::ControlloStampa&, const vat::OpzioniRegistro&);
    const char* titolo;
    const char* sql;  // the same lines in register order; amounts in columns 1 and 2
};

// Sales and purchases compare only the first character of the section, so that deferred lines such
// as "1x" are included; receipts never get the suffix. The prefix g is the database main attaches.
const Registro REGISTRI[] = {
    {"sales register, March, section 1", vat::stampa_registro_iva_vendite, "REGISTRO IVA VENDITE 1   Mese: Marzo",
     "SELECT i.imponibile, i.imposta, i.numero_fattura, i.data_fattura, p.descrizione, i.aliquota, c.descrizione "
     "FROM iv i LEFT JOIN pc p ON p.chiave = i.codice_cliente LEFT JOIN g.civa c ON c.codice_iva = i.codice_iva "
     "WHERE substr(i.registro, 1, 1) = '1' AND i.mese = '03' ORDER BY i.numero_fattura"},
    {"purchase register, March, section 1", vat::stampa_registro_iva_acquisti,
     "REGISTRO IVA ACQUISTI 1   Mese: Marzo",
     "SELECT i.imponibile, i.imposta, i.numero_protocollo, i.numero_documento, p.descrizione, i.aliquota, "
     "c.descrizione FROM ia i LEFT JOIN pc p ON p.chiave = i.codice_fornitore LEFT JOIN g.civa c ON "
     "c.codice_iva = i.codice_iva WHERE substr(i.registro, 1, 1) = '1' AND i.mese = '03' "
     "ORDER BY i.numero_protocollo"},
    {"receipts register, March, section 1", vat::stampa_registro_corrispettivi,
     "REGISTRO IVA CORRISPETTIVI 1   Mese: Marzo",
     "SELECT i.imponibile, i.imposta, i.data_documento, i.aliquota, c.descrizione FROM ic i "
     "LEFT JOIN g.civa c ON c.codice_iva = i.codice_iva WHERE i.registro = '1' AND i.mese = '03' "
     "ORDER BY i.data_documento"},
};

// Runs one query to its end; gives the lines read.
int query(sqlite3* db, const char* sql, double* somma) {
    sqlite3_stmt* st = nullptr;
    esigi(sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    int n = 0;
    *somma = 0;
    // SQLite counts result columns from 0, so these are the first two of each SELECT.
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++n;
        *somma += sqlite3_column_double(st, 0) + sqlite3_column_double(st, 1);
    }
    sqlite3_finalize(st);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QGuiApplication, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1) {
        // The minimum, also taken for a non-numeric argument, keeps the divisors above zero and
        // gives 12 invoices and 12 purchase lines, one a month.
        VENDITE = std::max(24, std::atoi(argv[1]));
        ACQUISTI = VENDITE / 2;
        CORRISPETTIVI = VENDITE / 4;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "brixo-register-bench").string() + "/";
    // The name is fixed, so remains of an interrupted run are cleared here, and two runs must not
    // overlap.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    core::RecordStore store(dir);
    core::MessaggiConsole messaggi;
    core::Contesto ctx;
    ctx.store = &store;
    ctx.messaggi = &messaggi;
    ctx.cartella_dati = dir;
    ctx.data_oggi = "31/12/2024";
    auto a = Orologio::now();
    prepara(ctx);
    std::printf("data written in %.1f s\n", secondi(a));

    sqlite3* db = nullptr;
    // Opened only after prepara, which creates the company and writes the data to be queried. A
    // separate read-only connection keeps the queries outside the store.
    esigi(sqlite3_open_v2((dir + ANNO + ctx.codice_azienda + ".sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
              SQLITE_OK,
          "open");
    esigi(sqlite3_exec(db, ("ATTACH '" + dir + "comuni.sqlite' AS g;").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK,
          "attach");
    core::ControlloStampa vsp(ctx);
    std::printf("median of %d runs (target: ratio within 3)\n%-40s %8s %8s %8s %7s %7s %9s\n", GIRI, "", "lines",
                "pages", "store s", "sql s", "ratio", "PDF p/s");
    for (const Registro& r : REGISTRI) {
        const vat::OpzioniRegistro o = marzo(r.titolo);
        std::vector<double> ts, tq, tp;
        std::size_t pagine = 0;
        int lette = 0;
        for (int g = 0; g < GIRI; ++g) {
            a = Orologio::now();
            esigi(r.stampa(ctx, vsp, o) == vat::EsitoRegistro::Stampato, r.nome);
            ts.push_back(secondi(a));
            double somma = 0;
            a = Orologio::now();
            lette = query(db, r.sql, &somma);
            tq.push_back(secondi(a));
            // Read between the timed steps, so it counts in none of them.
            pagine = vsp.documento().pagine().size();
            a = Orologio::now();
            esigi(core::forms::scrivi_pdf(vsp.documento(), QString::fromStdString(dir + "registro.pdf")), "pdf");
            tp.push_back(secondi(a));
        }
        // Each step has its own median, so the ratio compares typical runs, not the two halves of
        // one run.
        const double ms = mediana(ts), mq = mediana(tq), mp = mediana(tp);
        std::printf("%-40s %8d %8zu %8.3f %7.3f %7.2f %9.1f\n", r.nome, lette, pagine, ms, mq, ms / mq,
                    static_cast<double>(pagine) / mp);
    }
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
    return 0;
}
