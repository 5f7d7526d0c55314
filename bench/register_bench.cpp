// The receipts VAT register of one month of section 1 on a year of 120 000 sales, 60 000 purchase and 30 000
// receipts register lines, against one SQL query of the same lines in register order joined with the VAT codes.
// Prints the median times of several runs, their ratio (target: within 3x) and PDF pages written per second.
#include <sqlite3.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
#include "giornale_prova.h"

namespace {

using banco::mediana;
using banco::Orologio;
using banco::secondi;
constexpr const char* ANNO = "2024";
constexpr int VENDITE = 120000, ACQUISTI = 60000, CORRISPETTIVI = 30000;
constexpr int GIRI = 5;

void esigi(bool ok, const char* cosa) {
    if (ok) return;
    std::fprintf(stderr, "register_bench: %s failed\n", cosa);
    std::exit(1);
}

std::string due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

const char* CODICI[] = {"22", "10", "4", "ES"};
const char* ALIQUOTE[] = {" 22", " 10", " 4", " 0"};

template <class R, class Genera>
void riempi(core::Contesto& ctx, const core::Archivio<R>& archivio, const char* contatore, int n, Genera genera) {
    core::File<R> h;
    esigi(core::apri_o_crea_file(ctx, h, archivio, 1, 1) == core::STATO_OK, archivio.codice);
    core::UnitaDiLavoro u(h);
    for (int i = 0; i < n; ++i) {
        R r = genera(i);
        r.mese = due(1 + i % 12);
        r.codice_iva = CODICI[i % 4];
        r.aliquota = ALIQUOTE[i % 4];
        r.imponibile = 100 + i % 997;
        r.imposta = r.imponibile * 0.22;
        r.registro = std::to_string(1 + (i / 12) % 3);
        int32_t numero = 0;
        esigi(core::inserisci_numerato(ctx, ctx.hnd_pr, h, contatore, core::FormatoChiave::Spazio, r, 0, 0, numero) ==
                  core::STATO_OK,
              archivio.codice);
    }
    esigi(u.conferma() == core::STATO_OK, archivio.codice);
}

void prepara(core::Contesto& ctx) {
    esigi(banco::crea_azienda_rossi(ctx, ANNO), "company");
    ctx.rec_dataz_lettura.ragione_sociale = "Rossi Srl";
    vat::TabellaIva t{};
    for (int k = 0; k < 4; ++k) {
        t[static_cast<std::size_t>(k + 1)].codice = CODICI[k];
        t[static_cast<std::size_t>(k + 1)].aliquota = core::Valuta::da_double(std::atof(ALIQUOTE[k]));
        t[static_cast<std::size_t>(k + 1)].descrizione = std::string("Aliquota ") + CODICI[k];
    }
    esigi(vat::registra_tabella(ctx, t) == vat::EsitoTabella::Registrata, "VAT table");
    riempi<core::RecIvaVendite>(ctx, core::IVA_VENDITE, "iv", VENDITE, [](int) { return core::RecIvaVendite{}; });
    riempi<core::RecIvaAcquisti>(ctx, core::IVA_ACQUISTI, "ia", ACQUISTI, [](int) { return core::RecIvaAcquisti{}; });
    riempi<core::RecIvaCorrispettivi>(ctx, core::IVA_CORRISPETTIVI, "ic", CORRISPETTIVI, [](int i) {
        core::RecIvaCorrispettivi r;
        r.data_documento = std::string(ANNO) + due(1 + i % 12) + due(1 + (i / 12) % 28);
        return r;
    });
}

vat::OpzioniRegistro marzo() {
    vat::OpzioniRegistro o;
    o.mese = "03";
    o.anteprima = true;  // held for the PDF, not sent to a printer
    o.titolo = "REGISTRO IVA CORRISPETTIVI 1   Mese: Marzo  Anno: 2024";
    return o;
}

// The same lines in register order with their codes' descriptions; gives the lines read.
int query(sqlite3* db, double* somma) {
    static const char* sql =
        "SELECT i.data_documento, i.imponibile, i.aliquota, i.imposta, c.descrizione FROM ic i "
        "LEFT JOIN g.civa c ON c.codice_iva = i.codice_iva WHERE i.registro = '1' AND i.mese = '03' "
        "ORDER BY i.data_documento";
    sqlite3_stmt* st = nullptr;
    esigi(sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    int n = 0;
    *somma = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++n;
        *somma += sqlite3_column_double(st, 1) + sqlite3_column_double(st, 3);
    }
    sqlite3_finalize(st);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::string dir = (std::filesystem::temp_directory_path() / "brixo-register-bench").string() + "/";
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
    esigi(sqlite3_open_v2((dir + ANNO + ctx.codice_azienda + ".sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
              SQLITE_OK,
          "open");
    esigi(sqlite3_exec(db, ("ATTACH '" + dir + "comuni.sqlite' AS g;").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK,
          "attach");
    core::ControlloStampa vsp(ctx);
    const vat::OpzioniRegistro o = marzo();
    std::vector<double> ts, tq, tp;
    std::size_t pagine = 0, righe = 0;
    int lette = 0;
    for (int g = 0; g < GIRI; ++g) {
        a = Orologio::now();
        esigi(vat::stampa_registro_corrispettivi(ctx, vsp, o) == vat::EsitoRegistro::Stampato, "register");
        ts.push_back(secondi(a));
        double somma = 0;
        a = Orologio::now();
        lette = query(db, &somma);
        tq.push_back(secondi(a));
        pagine = vsp.documento().pagine().size();
        righe = vsp.documento().operazioni.size();
        a = Orologio::now();
        esigi(core::forms::scrivi_pdf(vsp.documento(), QString::fromStdString(dir + "registro.pdf")), "pdf");
        tp.push_back(secondi(a));
    }
    sqlite3_close(db);
    const double ms = mediana(ts), mq = mediana(tq), mp = mediana(tp);
    std::printf("%d lines selected, %zu printed lines, %zu pages\n", lette, righe, pagine);
    std::printf("median of %d runs (target: ratio within 3)\n%-40s %10s %10s %7s\n", GIRI, "", "store s", "sql s",
                "ratio");
    std::printf("%-40s %10.3f %10.3f %7.2f\n", "receipts register, March, section 1", ms, mq, ms / mq);
    std::printf("PDF: %.3f s, %.1f pages per second\n", mp, static_cast<double>(pagine) / mp);
    std::filesystem::remove_all(dir);
    return 0;
}
