// The VAT situation, the receipts summary and the settlements (the periodic one of each month and quarter, the two
// annual ones, the single section for every section and month, each built as a print document) on a year of
// register lines, against SQL aggregates per period on the same tables (for the settlement one GROUP BY code per
// register and the sums of the deferred items).
//
//   vat_bench [LINES]   (default 100000: 60% sales, 30% purchases, 10% receipts, and LINES/20 deferred-VAT items
//                        of each side)
// Prints the median times of several runs and the ratios (target: within 3x).
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "companies/azienda_nuova.h"
#include "core/contatori.h"
#include "core/errori.h"
#include "core/primo_avvio.h"
#include "core/store/file_dati.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "core/print/stampa.h"
#include "vat/codici_iva.h"
#include "vat/liquidazione.h"
#include "vat/liquidazione_annuale.h"
#include "vat/liquidazione_registro.h"
#include "vat/riepilogo_corrispettivi.h"
#include "vat/situazione.h"
#include "giornale_prova.h"

namespace {

using Orologio = std::chrono::steady_clock;
// The year of the company and of the periods. data() and the annual queries spell 2024 out on
// their own, so the year has to change in all of these places together.
constexpr const char* ANNO = "2024";
// The defaults are the split for 100000 lines. They are not constants because main replaces them
// from the argument, which has to happen before prepara reads them.
int VENDITE = 60000, ACQUISTI = 30000, CORRISPETTIVI = 10000, SOSPESE = 5000;  // items: sales and purchases each
constexpr int GIRI = 5;

double secondi(Orologio::time_point a) { return std::chrono::duration<double>(Orologio::now() - a).count(); }

// The vector is taken by value, so sorting leaves the caller's run order alone. Five runs give
// index 2, the middle one; an even number would give the upper of the two middle values. The
// vector must not be empty.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Unlike assert, this is an ordinary function, so the calls written inside its argument run in
// every build. A failure ends the process with status 1, without unwinding the callers.
void esigi(bool ok, const char* cosa) {
    if (ok) return;
    std::fprintf(stderr, "vat_bench: %s failed\n", cosa);
    std::exit(1);
}

// Two digits with a leading zero, 7 giving "07". Months and dates are compared as text in the
// queries, and the padding makes text order the same as calendar order.
std::string due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// A yyyymmdd key: the month moves with every i and the day with every twelfth. For example i = 13
// gives month 2 and day 2, "20240202". Days stop at 28, so the date exists in every month.
std::string data(int i, int anno = 2024) { return std::to_string(anno) + due(1 + i % 12) + due(1 + (i / 12) % 28); }

// CODICI and ALIQUOTE are read with the same index and must stay aligned. Index 3 becomes the
// non-deductible code and index 4 the zero-rated one when prepara writes the table.
const char* CODICI[] = {"22", "10", "4", "I2", "ES"};
const char* ALIQUOTE[] = {" 22", " 10", " 4", " 22", " 0"};

// Writes a record under the next number of its counter, all of a file in one unit of work.
template <class R, class Genera>
void riempi(core::Contesto& ctx, const core::Archivio<R>& archivio, const char* contatore, core::FormatoChiave formato,
            int n, Genera genera) {
    const char* codice = archivio.codice;
    core::File<R> h;
    esigi(core::apri_o_crea_file(ctx, h, archivio, 1, 1) == core::STATO_OK, codice);
    // The unit opens once the file is open and is confirmed after the loop, so n inserts cost one
    // commit instead of n.
    core::UnitaDiLavoro u(h);
    for (int i = 0; i < n; ++i) {
        // The generators depend on i alone, so two executions with the same counts write the same
        // lines and their timings can be compared.
        R r = genera(i);
        int32_t numero = 0;
        esigi(core::inserisci_numerato(ctx, ctx.hnd_pr, h, contatore, formato, r, 0, 0, numero) == core::STATO_OK,
              codice);
    }
    esigi(u.conferma() == core::STATO_OK, codice);
}

// The order matters: the company comes first because the files belong to it, and the VAT table is
// written before any measurement because the queries find deductibility and rate by joining on its
// codes.
void prepara(core::Contesto& ctx) {
    esigi(banco::crea_azienda_rossi(ctx, ANNO), "company");
    esigi(core::apri_file(ctx, ctx.hnd_pc, core::PIANO_CONTI, 1) == core::STATO_OK, "pc");
    vat::TabellaIva t{};
    for (int k = 0; k < 5; ++k) {
        t[k].codice = CODICI[k];
        // atof skips the leading blank of the rate text, so " 22" becomes 22.
        t[k].aliquota = core::Valuta::da_double(k == 4 ? 0 : std::atof(ALIQUOTE[k]));
        t[k].indetraibile = k == 3;
    }
    esigi(vat::registra_tabella(ctx, t) == vat::EsitoTabella::Registrata, "VAT table");

    // Sales use the first three codes only. Since 12 is a multiple of 3, each month holds a single
    // code: January has i = 0, 12, 24 and so on, all "22". A quarter therefore groups into three
    // codes.
    riempi<core::RecIvaVendite>(ctx, core::IVA_VENDITE, "iv", core::FormatoChiave::Spazio, VENDITE, [](int i) {
        core::RecIvaVendite r;
        r.mese = due(1 + i % 12);
        r.codice_iva = CODICI[i % 3];
        r.aliquota = ALIQUOTE[i % 3];
        r.imponibile = 100 + i % 997;
        // The tax is 22% of the base whatever rate the line shows. The SQL side adds up the stored
        // tax and does not work it out again from the rate.
        r.imposta = r.imponibile * 0.22;
        // The first character is the section and a final "x" is the deferred mark, which the
        // queries test with substr. One line in ten has it.
        r.registro = i % 10 == 0 ? "1x" : "1";
        return r;
    });
    // Five codes against twelve months have no common factor, so given enough lines every month
    // gets all five, the non-deductible and the zero-rated one included.
    riempi<core::RecIvaAcquisti>(ctx, core::IVA_ACQUISTI, "ia", core::FormatoChiave::Spazio, ACQUISTI, [](int i) {
        core::RecIvaAcquisti r;
        r.mese = due(1 + i % 12);
        r.codice_iva = CODICI[i % 5];
        r.aliquota = ALIQUOTE[i % 5];
        r.imponibile = 50 + i % 613;
        // Lines under I2 and ES carry tax too, so a side that counted them where the other leaves
        // them out would show up in the control sums.
        r.imposta = r.imponibile * 0.1;
        r.registro = i % 10 == 0 ? "2x" : "2";
        return r;
    });
    riempi<core::RecIvaCorrispettivi>(ctx, core::IVA_CORRISPETTIVI, "ic", core::FormatoChiave::Spazio, CORRISPETTIVI, [](int i) {
        core::RecIvaCorrispettivi r;
        r.data_documento = data(i);
        // The month is cut from the date, "20240315" giving "03", so that the periods, which
        // filter by month, and the summary, which filters by date, see the same receipts.
        r.mese = r.data_documento.substr(4, 2);
        r.aliquota = ALIQUOTE[i % 5];
        r.imponibile = 10 + i % 211;
        r.imposta = r.imponibile * 0.04;
        r.registro = "1";
        return r;
    });
    riempi<core::RecIvaSospesa>(ctx, core::IVA_SOSPESA, "is", core::FormatoChiave::Zeri8, SOSPESE, [](int i) {
        core::RecIvaSospesa r;
        r.data_documento = data(i, i % 5 == 0 ? 2023 : 2024);
        // One item in four stays uncollected. The others are collected at data(i + 3), which can
        // fall before the document: i = 11 is dated 20241201 and collected 20240302. The March
        // query drops it because the document is later than the period's end, while the annual one
        // counts it.
        r.data_incasso = i % 4 == 0 ? "" : data(i + 3);
        r.imposta = 5 + i % 37;
        return r;
    });
    riempi<core::RecIvaSospesa>(ctx, core::IVA_SOSPESA_FORNITORI, "isf", core::FormatoChiave::Zeri8, SOSPESE, [](int i) {
        core::RecIvaSospesa r;
        // Supplier items get a registration date, which is what the period queries compare with
        // the end of the period; customer items are compared by document date.
        r.data_registrazione = data(i);
        r.data_incasso = i % 4 == 0 ? "" : data(i + 5);
        r.imposta = 3 + i % 41;
        return r;
    });
}

// A month's lines come back in its quarter, so the control sum counts them twice. That is harmless
// as long as both sides walk this same list.
std::vector<vat::PeriodoIva> periodi() {
    std::vector<vat::PeriodoIva> p;
    for (int m = 1; m <= 12; ++m) p.push_back(vat::periodo_iva(ANNO, vat::TipoPeriodo::Mensile, m));
    for (int q = 1; q <= 4; ++q) p.push_back(vat::periodo_iva(ANNO, vat::TipoPeriodo::Trimestrale, q));
    return p;
}

// Both measuring functions fill one of these per round. main reaches the times through pointers to
// members, so each phase needs its time and its control sum under the same meaning on both sides.
struct Tempi {
    double situazioni = 0, riepilogo = 0, liquidazioni = 0, annuali = 0, registri = 0;
    // sums, to compare the two sides
    double controllo_situazioni = 0, controllo_riepilogo = 0, controllo_liquidazioni = 0, controllo_annuali = 0,
           controllo_registri = 0;
};

struct Periodo {
    vat::TipoPeriodo tipo;
    int numero;
};
// The same sixteen periods as periodi(), kept as type and number because the settlement options
// take those two instead of a computed period.
std::vector<Periodo> periodi_liquidazione() {
    std::vector<Periodo> p;
    for (int m = 1; m <= 12; ++m) p.push_back({vat::TipoPeriodo::Mensile, m});
    for (int q = 1; q <= 4; ++q) p.push_back({vat::TipoPeriodo::Trimestrale, q});
    return p;
}

// Each phase restarts the clock in `a` and leaves a sum behind. The sums let main check that the
// store and the SQL worked on the same figures before their times are compared.
Tempi misura_store(core::Contesto& ctx) {
    Tempi t;
    auto a = Orologio::now();
    // The codes are loaded once for the sixteen periods, but inside the timed span, so their cost
    // is part of the situations.
    const vat::CodiciRegistrati codici(vat::carica_codici_liquidazione(ctx).value());
    for (const auto& p : periodi())
        t.controllo_situazioni += vat::calcola_situazione(ctx, p, codici).value().risultato().in_double();
    t.situazioni = secondi(a);
    a = Orologio::now();
    t.controllo_riepilogo = vat::calcola_riepilogo_corrispettivi(ctx, "20240101", "20241231").value().totale.in_double();
    t.riepilogo = secondi(a);
    // Built between two clock readings, so setting up the print control is charged to no phase.
    core::ControlloStampa vsp(ctx);
    a = Orologio::now();
    for (const auto& p : periodi_liquidazione()) {
        vat::OpzioniLiquidazione o;
        o.tipo = p.tipo;
        o.numero = p.numero;
        o.anteprima = true;  // the document is kept, not printed
        auto r = vat::liquida_periodo(ctx, vsp, o);
        esigi(r.esito == vat::EsitoLiquidazione::Stampata, "settlement");
        // Purchases count as credit, sales and receipts as debit. The SQL side has to keep the
        // same signs or the comparison in main fails.
        t.controllo_liquidazioni += (r.saldo.acquisti - r.saldo.vendite - r.saldo.corrispettivi).in_double();
    }
    t.liquidazioni = secondi(a);

    a = Orologio::now();
    vat::OpzioniLiquidazioneAnnuale annuale;
    annuale.anteprima = true;
    auto r = vat::liquida_anno(ctx, vsp, annuale);
    esigi(r.esito == vat::EsitoLiquidazione::Stampata, "annual settlement");
    // Receipts are not subtracted here, and the annual callbacks on the SQL side skip part 3 to
    // match. Both annual settlements add into this one control.
    t.controllo_annuali += (r.saldo.acquisti - r.saldo.vendite).in_double();
    vat::OpzioniLiquidazioneDifferita differita;
    differita.anteprima = true;
    r = vat::liquida_anno_differita(ctx, vsp, differita);
    esigi(r.esito == vat::EsitoLiquidazione::Stampata, "annual settlement with deferred VAT");
    t.controllo_annuali += (r.saldo.acquisti - r.saldo.vendite).in_double();
    t.annuali = secondi(a);

    a = Orologio::now();
    // This makes 108 documents. The generated register lines lie in sections 1 and 2 only, so the
    // settlements of 3 to 9 have none of them and must still come out as printed.
    for (int sezione = 1; sezione <= 9; ++sezione)
        for (int m = 1; m <= 12; ++m) {
            vat::OpzioniLiquidazioneRegistro o;
            o.sezione = std::to_string(sezione);
            o.numero = m;
            o.anteprima = true;
            r = vat::liquida_registro(ctx, vsp, o);
            esigi(r.esito == vat::EsitoLiquidazione::Stampata, "single-section settlement");
            t.controllo_registri += (r.saldo.acquisti - r.saldo.vendite).in_double();
        }
    t.registri = secondi(a);
    return t;
}

Tempi misura_sql(const std::string& dir, const std::string& azienda) {
    sqlite3* db = nullptr;
    // The names are joined without a separator, so dir must end with one. The year's file is the
    // main database; az adds the company's file with the deferred items and g the common one with
    // the VAT codes.
    esigi(sqlite3_open_v2((dir + ANNO + azienda + ".sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "open");
    esigi(sqlite3_exec(db, ("ATTACH '" + dir + azienda + ".sqlite' AS az; ATTACH '" + dir + "comuni.sqlite' AS g;").c_str(),
                       nullptr, nullptr, nullptr) == SQLITE_OK,
          "attach");
    // ?1 first month, ?2 last month, ?3 start key, ?4 end key, ?5 the field carried in.
    const char* sql =
        "SELECT (SELECT CASE ?5 WHEN 13 THEN credito_anno_precedente WHEN 1 THEN saldo_periodo_01 "
        "  WHEN 2 THEN saldo_periodo_02 WHEN 3 THEN saldo_periodo_03 ELSE 0 END FROM si WHERE chiave = '1')"
        " + (SELECT IFNULL(SUM(a.imposta), 0) FROM ia a JOIN g.civa c ON c.codice_iva = a.codice_iva"
        "    WHERE a.mese BETWEEN ?1 AND ?2 AND substr(a.registro, -1) <> 'x' AND c.percentuale_indetraibile = 0)"
        " + (SELECT IFNULL(SUM(imposta), 0) FROM az.\"if\" WHERE data_incasso <> '' AND data_registrazione <= ?4"
        "    AND data_incasso BETWEEN ?3 AND ?4)"
        " - (SELECT IFNULL(SUM(imposta), 0) FROM iv WHERE mese BETWEEN ?1 AND ?2 AND substr(registro, -1) <> 'x')"
        " - (SELECT IFNULL(SUM(imposta), 0) FROM az.\"is\" WHERE data_incasso <> '' AND data_documento <= ?4"
        "    AND data_incasso BETWEEN ?3 AND ?4)"
        " - (SELECT IFNULL(SUM(imposta), 0) FROM ic WHERE mese BETWEEN ?1 AND ?2)";
    // Scalar subqueries give exactly one row per period. SUM over no rows is NULL and would turn
    // the whole expression NULL, so each sum goes through IFNULL.
    sqlite3_stmt* st = nullptr;
    esigi(sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    Tempi t;
    auto a = Orologio::now();
    for (const auto& p : periodi()) {
        // The first and last month bound the BETWEEN: "01" and "03" for the first quarter, the
        // same value twice for a month. SQLITE_TRANSIENT makes SQLite copy the text.
        sqlite3_bind_text(st, 1, p.mesi.front().c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, p.mesi.back().c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, p.inizio.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, p.fine.c_str(), -1, SQLITE_TRANSIENT);
        // The number picks the balance carried in: 13 is the previous year's credit, 1 to 3 are
        // the saved period balances, and anything else adds 0.
        sqlite3_bind_int(st, 5, p.campo_saldo);
        esigi(sqlite3_step(st) == SQLITE_ROW, "situation query");
        t.controllo_situazioni += sqlite3_column_double(st, 0);
        // The statement stopped on its row and is not finished. Without the reset the next round's
        // binds would be refused.
        sqlite3_reset(st);
    }
    t.situazioni = secondi(a);
    sqlite3_finalize(st);

    esigi(sqlite3_prepare_v2(db,
                             "SELECT aliquota, SUM(imponibile), SUM(imposta) FROM ic WHERE data_documento BETWEEN "
                             "'20240101' AND '20241231' GROUP BY aliquota",
                             -1, &st, nullptr) == SQLITE_OK,
          "summary query");
    // The clock starts after the statement is prepared. Base and tax are added together because
    // the sum is compared with the grand total of the store's summary.
    a = Orologio::now();
    while (sqlite3_step(st) == SQLITE_ROW) t.controllo_riepilogo += sqlite3_column_double(st, 1) + sqlite3_column_double(st, 2);
    t.riepilogo = secondi(a);
    sqlite3_finalize(st);

    // The settlement: rows by code of each register, then the deferred items of the period and of later periods.
    // ?1 first month, ?2 last month, ?3 start key, ?4 end key.
    // ?5 one section ('' every one), ?6 1 when the lines with the deferred mark count too.
    const char* per_codice =
        "SELECT 1, a.codice_iva, SUM(a.imponibile), SUM(a.imposta),"
        "  c.percentuale_indetraibile = 0 AND c.aliquota <> 0, c.percentuale_indetraibile = 0 FROM ia a "
        "  LEFT JOIN g.civa c ON c.codice_iva = a.codice_iva"
        "  WHERE a.mese BETWEEN ?1 AND ?2 AND (?6 = 1 OR substr(a.registro, -1) <> 'x')"
        "  AND (?5 = '' OR substr(a.registro, 1, 1) = ?5) GROUP BY a.codice_iva "
        "UNION ALL SELECT 2, v.codice_iva, SUM(v.imponibile), SUM(v.imposta),"
        "  c.percentuale_indetraibile = 0 AND c.aliquota <> 0, 1 FROM iv v "
        "  LEFT JOIN g.civa c ON c.codice_iva = v.codice_iva"
        "  WHERE v.mese BETWEEN ?1 AND ?2 AND (?6 = 1 OR substr(v.registro, -1) <> 'x')"
        "  AND (?5 = '' OR substr(v.registro, 1, 1) = ?5) GROUP BY v.codice_iva "
        "UNION ALL SELECT 3, codice_iva, SUM(imponibile), SUM(imposta), 1, 1 FROM ic"
        "  WHERE mese BETWEEN ?1 AND ?2 AND codice_iva <> '' AND (?5 = '' OR registro = ?5) GROUP BY codice_iva "
        "UNION ALL SELECT 4, '', SUM(CASE WHEN data_incasso BETWEEN ?3 AND ?4 THEN imponibile END),"
        "  SUM(CASE WHEN data_incasso BETWEEN ?3 AND ?4 THEN imposta END),"
        "  SUM(CASE WHEN data_registrazione >= ?3 AND NOT (data_incasso BETWEEN ?3 AND ?4) THEN imposta END), 1"
        "  FROM az.\"if\" WHERE data_registrazione <= ?4 AND (?5 = '' OR registro = ?5) "
        "UNION ALL SELECT 5, '', SUM(CASE WHEN data_incasso BETWEEN ?3 AND ?4 THEN imponibile END),"
        "  SUM(CASE WHEN data_incasso BETWEEN ?3 AND ?4 THEN imposta END),"
        "  SUM(CASE WHEN data_documento >= ?3 AND NOT (data_incasso BETWEEN ?3 AND ?4) THEN imposta END), 1"
        "  FROM az.\"is\" WHERE data_documento <= ?4 AND (?5 = '' OR registro = ?5)";
    // `per_riga` sees part, VAT, the deductible-and-rated flag and the deductible flag of every row.
    auto esegui = [&](sqlite3_stmt* q, const std::string& da, const std::string& a, const std::string& inizio,
                      const std::string& fine, const std::string& sezione, int differite, auto&& per_riga) {
        // A reset keeps the old bindings, so all six parameters are set at each call and nothing
        // of the previous period or section remains.
        sqlite3_bind_text(q, 1, da.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(q, 2, a.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(q, 3, inizio.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(q, 4, fine.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(q, 5, sezione.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(q, 6, differite);
        while (sqlite3_step(q) == SQLITE_ROW)
            per_riga(sqlite3_column_int(q, 0), sqlite3_column_double(q, 3), sqlite3_column_int(q, 4) == 1,
                     sqlite3_column_int(q, 5) == 1);
        sqlite3_reset(q);
    };
    // Column 0 tells the parts of the union apart: 1 purchases, 2 sales, 3 receipts, each with a
    // row per code; 4 supplier and 5 customer deferred items, one row each even with nothing to
    // sum, whose NULL reads as 0. A code absent from the table leaves NULL flags, which read as
    // false.
    esigi(sqlite3_prepare_v2(db, per_codice, -1, &st, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    a = Orologio::now();
    for (const auto& pl : periodi_liquidazione()) {
        const vat::PeriodoIva p = vat::periodo_iva(ANNO, pl.tipo, pl.numero);
        // An empty section means all of them, and 0 leaves out the marked lines, whose tax counts
        // through the deferred items instead. Parts 1 and 4 are credit, parts 2, 3 and 5 debit.
        esegui(st, p.mesi.front(), p.mesi.back(), p.inizio, p.fine, "", 0, [&](int parte, double iva, bool detraibile, bool) {
            if ((parte == 1 && detraibile) || parte == 4) t.controllo_liquidazioni += iva;
            if ((parte == 2 && detraibile) || parte == 3 || parte == 5) t.controllo_liquidazioni -= iva;
        });
    }
    t.liquidazioni = secondi(a);

    // The annual settlements: every line of the year by code; with deferred VAT the lines without the mark and
    // the items collected or paid in the year.
    sqlite3_stmt* voci = nullptr;
    // A handle of its own, because st must stay prepared for the two annual passes and for the
    // sections after them. It is prepared before the clock starts.
    esigi(sqlite3_prepare_v2(db,
                             "SELECT (SELECT IFNULL(SUM(imposta), 0) FROM az.\"if\" WHERE data_incasso <> '' AND "
                             "data_incasso BETWEEN ?1 AND ?2 AND data_documento <= ?2) - (SELECT IFNULL(SUM(imposta), 0) "
                             "FROM az.\"is\" WHERE data_incasso <> '' AND data_incasso BETWEEN ?1 AND ?2 AND "
                             "data_documento <= ?2)",
                             -1, &voci, nullptr) == SQLITE_OK,
          sqlite3_errmsg(db));
    a = Orologio::now();
    // Without deferral the marked lines count like the others, hence the 1. The empty dates serve
    // only the deferred items, parts 4 and 5, which this callback ignores.
    esegui(st, "01", "12", "", "", "", 1, [&](int parte, double iva, bool detraibile, bool) {
        if (parte == 1 && detraibile) t.controllo_annuali += iva;
        if (parte == 2 && detraibile) t.controllo_annuali -= iva;
    });
    // With deferral purchases are chosen by the deductible flag alone, so zero-rated ones count as
    // well: purchase i = 4, code ES, base 54 and tax 5.40, enters here but not in the pass above.
    esegui(st, "01", "12", "", "", "", 0, [&](int parte, double iva, bool, bool senza_indetraibile) {
        if (parte == 1 && senza_indetraibile) t.controllo_annuali += iva;
        if (parte == 2) t.controllo_annuali -= iva;
    });
    // SQLITE_STATIC skips the copy, which is allowed because string literals outlive the
    // statement.
    sqlite3_bind_text(voci, 1, "20240101", -1, SQLITE_STATIC);
    sqlite3_bind_text(voci, 2, "20241231", -1, SQLITE_STATIC);
    esigi(sqlite3_step(voci) == SQLITE_ROW, "items query");
    t.controllo_annuali += sqlite3_column_double(voci, 0);
    sqlite3_finalize(voci);
    t.annuali = secondi(a);

    // The single section: every section and month.
    a = Orologio::now();
    for (int sezione = 1; sezione <= 9; ++sezione)
        for (int m = 1; m <= 12; ++m) {
            const vat::PeriodoIva p = vat::periodo_iva(ANNO, vat::TipoPeriodo::Mensile, m);
            // Registers match by first character, so "1" and "1x" both belong to section 1, though
            // the 0 still excludes the marked ones. Part 3 is passed over because the store's
            // control for this phase has no receipts.
            esegui(st, p.mesi.front(), p.mesi.back(), p.inizio, p.fine, std::to_string(sezione), 0,
                   [&](int parte, double iva, bool detraibile, bool) {
                       if ((parte == 1 && detraibile) || parte == 4) t.controllo_registri += iva;
                       if ((parte == 2 && detraibile) || parte == 5) t.controllo_registri -= iva;
                   });
        }
    t.registri = secondi(a);
    // Statements go before the connection: sqlite3_close refuses to close while one is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        // At least 20 lines, so that no group is empty: 12 sales, 6 purchases, 2 receipts and 1
        // deferred item. Text that is not a number reads as 0 and gets the same minimum.
        const int righe = std::max(20, std::atoi(argv[1]));
        VENDITE = righe * 6 / 10;
        ACQUISTI = righe * 3 / 10;
        // Receipts take what the integer divisions leave, so the three always add up to the
        // request: 25 gives 15, 7 and 3.
        CORRISPETTIVI = righe - VENDITE - ACQUISTI;
        SOSPESE = righe / 20;
    }
    // Declared first and so destroyed last: dir is a reference into it, and the store works on
    // that folder until its own end.
    const banco::CartellaBanco cartella("brixo-vat-bench");
    const std::string& dir = cartella.dati;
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

    std::vector<Tempi> s, q;
    // Store and SQL alternate within each round, so a slow spell of the machine tends to weigh on
    // both sides and not on one.
    for (int g = 0; g < GIRI; ++g) {
        s.push_back(misura_store(ctx));
        q.push_back(misura_sql(dir, ctx.codice_azienda));
    }
    // The first round is enough, since previews and read-only queries start from the same data
    // each time. The margin absorbs the rounding of long sums of doubles. A difference is reported
    // on stderr and the timings are printed all the same.
    if (std::abs(s[0].controllo_situazioni - q[0].controllo_situazioni) > 0.05 ||
        std::abs(s[0].controllo_riepilogo - q[0].controllo_riepilogo) > 0.05 ||
        std::abs(s[0].controllo_liquidazioni - q[0].controllo_liquidazioni) > 0.05 ||
        std::abs(s[0].controllo_annuali - q[0].controllo_annuali) > 0.05 ||
        std::abs(s[0].controllo_registri - q[0].controllo_registri) > 0.05)
        std::fprintf(stderr, "vat_bench: results differ: %.2f/%.2f, %.2f/%.2f, %.2f/%.2f, %.2f/%.2f, %.2f/%.2f\n",
                     s[0].controllo_situazioni, q[0].controllo_situazioni, s[0].controllo_riepilogo,
                     q[0].controllo_riepilogo, s[0].controllo_liquidazioni, q[0].controllo_liquidazioni,
                     s[0].controllo_annuali, q[0].controllo_annuali, s[0].controllo_registri,
                     q[0].controllo_registri);
    std::printf("%d register lines, %d deferred-VAT items of each side\n", VENDITE + ACQUISTI + CORRISPETTIVI,
                SOSPESE);
    // The pointer to member selects the phase, so one function serves all the rows. The ratio is
    // store time over SQL time, and above 1 the store is slower.
    auto riga = [&](const char* cosa, double Tempi::*campo) {
        std::vector<double> vs, vq;
        for (const auto& t : s) vs.push_back(t.*campo);
        for (const auto& t : q) vq.push_back(t.*campo);
        double ms = mediana(vs), mq = mediana(vq);
        std::printf("%-44s %10.3f %10.3f %7.2f\n", cosa, ms, mq, ms / mq);
    };
    std::printf("median of %d runs (target: ratio within 3)\n%-44s %10s %10s %7s\n", GIRI, "", "store s", "sql s",
                "ratio");
    riga("situation of 12 months and 4 quarters", &Tempi::situazioni);
    riga("receipts summary of the year", &Tempi::riepilogo);
    riga("settlement of 12 months and 4 quarters", &Tempi::liquidazioni);
    riga("annual settlements without and with deferred", &Tempi::annuali);
    riga("single section: 9 sections x 12 months", &Tempi::registri);
    return 0;
}
