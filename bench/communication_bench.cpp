// The VAT transactions communication on a year of 100 000 sales and purchase register lines (3 per document) of
// 5 000 parties, written by the manual register entry: the three loads from the registers against one SQLite
// GROUP BY each on the same rows (target: within 3x), then "Salva", "Apri" and the yearly file against stdio
// writing the same bytes, flushed to disk and renamed as the program does, or reading them back line by line
// (target: within 2x). Last, the payment mode changed on every sales row at once, on the list as loaded and on ten
// copies of its rows, against rewriting the list's text once (target: within 2x).
// Prints the best of several runs and the ratios. An argument gives another number of lines (one party every 20); a
// second one a folder where the yearly file and the working files are copied, to compare them across versions.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "communication/caricamento.h"
#include "communication/file_spesometro.h"
#include "communication/lavoro.h"
#include "vat/registri_manuali.h"
#include "giornale_prova.h"

namespace {

using banco::migliore;
using communication::TipoElenco;
constexpr const char* ANNO = "2026";
constexpr int RIGHE = 100000, RIGHE_PARTE = 20, RIGHE_DOCUMENTO = 3, GIRI = 3;
const char* CODICI[] = {"22", "10", "4", "ES"};
const int ALIQUOTE[] = {22, 10, 4, 0};
const char* ESCLUSO = "ES";

void esigi(bool ok, const char* cosa) {
    if (ok) return;
    std::fprintf(stderr, "communication_bench: %s failed\n", cosa);
    std::exit(1);
}

std::string due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The parties through their cards: customers with a P.IVA, every seventh one with a fiscal code only (the list
// without P.IVA), and suppliers with a P.IVA. Their names, by which the register entry finds them.
void registra_parti(core::Contesto& ctx, int parti, std::vector<std::string>& clienti,
                    std::vector<std::string>& fornitori) {
    for (int i = 0; i < parti; ++i) {
        const bool cliente = i % 10 >= 3;
        accounts::SchedaParte s;
        s.descrizione = (cliente ? "Cliente " : "Fornitore ") + std::to_string(100000 + i);
        if (cliente && i % 7 == 0)
            s.codice_fiscale = "RSSMRA80A01F" + std::to_string(1000 + i % 9000) + "X";
        else
            s.partita_iva = std::to_string(10000000000LL + i * 7919LL);
        auto r = accounts::registra_parte(ctx, cliente ? accounts::TipoParte::Cliente : accounts::TipoParte::Fornitore, s);
        esigi(r.esito == accounts::EsitoRegistrazione::Registrata, "party");
        (cliente ? clienti : fornitori).push_back(s.descrizione);
    }
}

// Documents of three lines, two of sales (sections 1 and 2 in turn) for one of purchases; every fifth line of an
// excluded code. All in one unit of work, which each entry joins.
void registra_righe(core::Contesto& ctx, int righe, const std::vector<std::string>& clienti,
                    const std::vector<std::string>& fornitori) {
    core::UnitaDiLavoro u(ctx.hnd_pr);
    int vendite = 0, acquisti = 0;
    // Numbers have five digits: a year larger than the default spreads its documents over nine sections.
    const bool grande = righe > RIGHE;
    const int sezioni = grande ? 9 : 2;
    for (int d = 0; d * RIGHE_DOCUMENTO < righe; ++d) {
        const bool acquisto = d % 3 == 2;
        const int n = acquisto ? acquisti++ : vendite++;
        const std::string data = due(1 + n / 12 % 28) + "/" + due(1 + n % 12) + "/" + ANNO;
        vat::RigaManuale r;
        r.data_registrazione = r.data_documento = data;
        if (acquisto) {
            r.registro = vat::Registro::Acquisti;
            if (grande) r.sezione = std::to_string(1 + n % sezioni);
            r.protocollo = std::to_string(1 + (grande ? n / sezioni : n));
            r.documento_fornitore = "F/" + std::to_string(1 + n);
            r.intestatario = fornitori[static_cast<std::size_t>(n * 17) % fornitori.size()];
        } else {
            r.registro = vat::Registro::Vendite;
            r.sezione = std::to_string(1 + n % sezioni);
            r.numero = std::to_string(1 + n / sezioni);
            r.intestatario = clienti[static_cast<std::size_t>(n * 31) % clienti.size()];
        }
        for (int k = 0; k < RIGHE_DOCUMENTO && d * RIGHE_DOCUMENTO + k < righe; ++k) {
            const int i = d * RIGHE_DOCUMENTO + k;
            const int codice = i % 5 == 4 ? 3 : i % 3;
            r.codice_iva = CODICI[codice];
            r.imponibile = core::Valuta::da_centesimi(10000 + i * 7919LL % 300000);
            r.imposta = core::Valuta::da_centesimi((10000 + i * 7919LL % 300000) * ALIQUOTE[codice] / 100);
            auto esito = vat::registra_riga_manuale(ctx, r);
            esigi(esito.esito == vat::EsitoManuale::Registrata, "register line");
        }
    }
    esigi(u.conferma() == core::STATO_OK, "register lines");
}

// One GROUP BY per list over the same lines: documents by section and number of the year, the excluded code left
// out, the least taxable of the box, the party joined from the chart; every column read as text.
struct Query {
    const char* nome;
    std::string sql;
};

std::vector<Query> query() {
    auto documenti = [](const char* tabella, const char* numero, const char* parte, const char* campi) {
        return std::string("SELECT p.descrizione, p.partita_iva, p.codice_fiscale, d.* FROM (SELECT substr(registro, 1, 1) "
                           "AS sezione, ") +
               numero + " AS numero, " + parte + " AS parte, MAX(data_registrazione), " + campi +
               " SUM(imponibile), SUM(imposta) FROM " + tabella +
               " WHERE data_registrazione LIKE '%/" + ANNO + "' AND upper(trim(codice_iva)) <> '" + ESCLUSO +
               "' GROUP BY sezione, CAST(" + numero + " AS INTEGER) HAVING SUM(imponibile) >= 1) d "
               "JOIN pc p ON p.chiave = d.parte ";
    };
    return {{"sales, residents with P.IVA",
             documenti("iv", "numero_fattura", "codice_cliente", "") + "WHERE trim(p.partita_iva) <> '' ORDER BY 4, 5"},
            {"purchases, residents with P.IVA",
             documenti("ia", "numero_protocollo", "codice_fornitore", "MAX(numero_documento),") +
                 "WHERE trim(p.partita_iva) <> '' ORDER BY 4, 5"},
            {"sales without P.IVA",
             documenti("iv", "numero_fattura", "codice_cliente", "") +
                 "WHERE trim(p.partita_iva) = '' AND trim(p.codice_fiscale) <> '' ORDER BY 4, 5"}};
}

// The rows of one query, every column handed over as text.
std::size_t righe_sql(sqlite3* db, const std::string& sql) {
    std::size_t n = 0;
    auto conta = [](void* righe, int, char**, char**) {
        ++*static_cast<std::size_t*>(righe);
        return 0;
    };
    esigi(sqlite3_exec(db, sql.c_str(), conta, &n, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    return n;
}

// The same bytes as the program's files, each written under a temporary name, flushed to disk and renamed.
void scrivi_stdio(const std::vector<std::pair<std::string, std::string>>& file) {
    for (const auto& [percorso, dati] : file) {
        const std::string provvisorio = percorso + ".tmp";
        std::FILE* f = std::fopen(provvisorio.c_str(), "wb");
        esigi(f && std::fwrite(dati.data(), 1, dati.size(), f) == dati.size() && std::fflush(f) == 0 &&
                  ::fsync(fileno(f)) == 0,
              "stdio write");
        esigi(std::fclose(f) == 0 && std::rename(provvisorio.c_str(), percorso.c_str()) == 0, "stdio rename");
    }
}

// The same files read back line by line, each line without its CR LF, as "Apri" hands them on.
std::size_t leggi_stdio(const std::vector<std::pair<std::string, std::string>>& file) {
    std::size_t letti = 0;
    char* linea = nullptr;
    std::size_t spazio = 0;
    for (const auto& [percorso, dati] : file) {
        std::FILE* f = std::fopen(percorso.c_str(), "rb");
        esigi(f != nullptr, "stdio read");
        std::vector<std::string> righe;
        for (ssize_t n; (n = ::getline(&linea, &spazio, f)) > 0;) {
            letti += static_cast<std::size_t>(n);
            while (n > 0 && (linea[n - 1] == '\n' || linea[n - 1] == '\r')) --n;
            righe.emplace_back(linea, static_cast<std::size_t>(n));
        }
        std::fclose(f);
    }
    std::free(linea);
    return letti;
}

// The payment mode of every row of a list changed at once, against rewriting the list's text once: each line
// copied to a new text, found by its CR LF, the mode's line replaced. Both give the same text.
void cambia_modalita(communication::Elenco& e, std::array<double, 2>& tempi) {
    const int colonna = 6;  // the mode on the sales list
    std::vector<int> tutte(static_cast<std::size_t>(e.numero_righe()));
    for (int r = 0; r < e.numero_righe(); ++r) tutte[static_cast<std::size_t>(r)] = r;
    const std::size_t linea_modo = 1 + colonna, per_riga = e.linee_per_riga();
    std::string riscritto;
    int giro = 0;
    tempi[0] = migliore(GIRI, [&] {
        e.imposta_colonna(tutte, colonna, communication::MODALITA_PAGAMENTO[static_cast<std::size_t>(giro++ % 3)]);
    });
    giro = 0;
    tempi[1] = migliore(GIRI, [&] {
        const std::string_view testo = e.linee(), modo = communication::MODALITA_PAGAMENTO[static_cast<std::size_t>(giro++ % 3)];
        std::string nuovo;
        nuovo.reserve(testo.size() + static_cast<std::size_t>(e.numero_righe()) * modo.size());
        std::size_t linea = 0;
        for (std::size_t da = 0; da < testo.size(); ++linea) {
            const std::size_t fine = testo.find("\r\n", da);
            nuovo.append(linea % per_riga == linea_modo ? modo : testo.substr(da, fine - da));
            nuovo.append("\r\n");
            da = fine + 2;
        }
        riscritto = std::move(nuovo);
    });
    esigi(riscritto == e.linee(), "mode change");
}

void stampa(const char* cosa, double programma, double altro) {
    std::printf("%-40s %10.4f %10.4f %7.2f\n", cosa, programma, altro, programma / altro);
}

}  // namespace

int main(int argc, char** argv) {
    const int righe = argc > 1 ? std::atoi(argv[1]) : RIGHE;
    const auto dir = std::filesystem::temp_directory_path() / "communication_bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "stdio");
    banco::AziendaScelta az(dir.string() + "/", ANNO, "31/12/2026");
    core::Contesto& ctx = az.ctx;
    // The codes 22, 10, 4 and ES are among those the program ships.
    auto t0 = banco::Orologio::now();
    std::vector<std::string> clienti, fornitori;
    const int parti = std::max(10, righe / RIGHE_PARTE);
    {
        // One unit of work that each registration joins: the chart is not what is timed.
        core::UnitaDiLavoro u(ctx.hnd_pr);
        registra_parti(ctx, parti, clienti, fornitori);
        esigi(u.conferma() == core::STATO_OK, "parties");
    }
    std::printf("%d parties registered in %.1f s\n", parti, banco::secondi(t0));
    t0 = banco::Orologio::now();
    registra_righe(ctx, righe, clienti, fornitori);
    std::printf("%d register lines written in %.1f s\n", righe, banco::secondi(t0));

    // The box ticked: every document of the year counts, the excluded code left out.
    communication::OpzioniCaricamento o;
    o.esclusi[0] = ESCLUSO;
    o.anche_piccole = true;
    const std::array<TipoElenco, 3> caricate{TipoElenco::ResidentiVendite, TipoElenco::ResidentiAcquisti,
                                             TipoElenco::SenzaPartitaIva};
    communication::Elenchi elenchi;
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak from here on: the loads, not the set-up
    std::array<double, 3> t_caricamento{}, t_sql{};
    std::array<std::size_t, 3> n_caricate{}, n_sql{};
    for (std::size_t k = 0; k < caricate.size(); ++k)
        t_caricamento[k] = migliore(GIRI, [&] {
            auto r = communication::carica_righe(ctx, caricate[k], o);
            esigi(r.has_value(), "load");
            n_caricate[k] = r->size();
            elenchi[caricate[k]].sostituisci(std::move(*r));
        });

    // The peak of the loads, before the files and their copies kept here for the comparisons.
    std::size_t picco_kb = 0;
    {
        std::ifstream stato("/proc/self/status");
        for (std::string riga; std::getline(stato, riga);)
            if (riga.rfind("VmHWM:", 0) == 0) picco_kb = std::strtoull(riga.c_str() + 6, nullptr, 10);
    }

    sqlite3* db = nullptr;
    esigi(sqlite3_open_v2(az.store.percorso_database(core::Ambito::Anno, ctx.codice_azienda, ANNO).c_str(), &db,
                          SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
          "open");
    const std::vector<Query> q = query();
    for (std::size_t k = 0; k < q.size(); ++k) t_sql[k] = migliore(GIRI, [&] { n_sql[k] = righe_sql(db, q[k].sql); });
    sqlite3_close(db);
    for (std::size_t k = 0; k < q.size(); ++k)
        if (n_caricate[k] != n_sql[k])
            std::fprintf(stderr, "communication_bench: %s: %zu rows loaded, %zu by the query\n", q[k].nome,
                         n_caricate[k], n_sql[k]);

    communication::Generale g;
    g.contribuente.codice_fiscale = "01234567897";
    g.contribuente.partita_iva = "01234567897";
    g.contribuente.denominazione = "Alfa & Beta S.r.l.";
    g.contribuente.comune_sede = "Milano";
    g.contribuente.provincia_sede = "MI";
    g.contribuente.anno = ANNO;
    g.esclusi.fill(-1);

    // "Salva" over an earlier set (the question answered Yes), then the same bytes by stdio.
    const double t_salva = migliore(GIRI, [&] { esigi(communication::salva_lavoro(ctx, g, elenchi), "Salva"); });
    std::vector<std::pair<std::string, std::string>> lavoro, lavoro_stdio;
    for (const char* p : {"SPG", "SP1", "SP2", "SP3", "SP4", "SP5", "SP6"}) {
        const std::string percorso = communication::percorso_lavoro(ctx, p);
        lavoro.emplace_back(percorso, leggi(percorso));
        lavoro_stdio.emplace_back((dir / "stdio" / std::filesystem::path(percorso).filename()).string(),
                                  lavoro.back().second);
    }
    const double s_salva = migliore(GIRI, [&] { scrivi_stdio(lavoro_stdio); });

    std::size_t righe_aperte = 0, letti = 0;
    const double t_apri = migliore(GIRI, [&] {
        auto l = communication::apri_lavoro(ctx);
        esigi(l.has_value(), "Apri");
        righe_aperte = 0;
        for (const auto& r : l->righe) righe_aperte += r.size();
    });
    const double s_apri = migliore(GIRI, [&] { letti = leggi_stdio(lavoro_stdio); });

    const double t_file = migliore(GIRI, [&] {
        esigi(communication::genera_file(ctx, g.contribuente, elenchi) == communication::EsitoGenerazione::Generato,
              "file generation");
    });
    const std::string percorso_file = communication::percorso_file(ctx.cartella_dati, g.contribuente);
    const std::vector<std::pair<std::string, std::string>> file_stdio{
        {(dir / "stdio" / std::filesystem::path(percorso_file).filename()).string(), leggi(percorso_file)}};
    const double s_file = migliore(GIRI, [&] { scrivi_stdio(file_stdio); });
    if (argc > 2) {
        std::filesystem::create_directories(argv[2]);
        auto copie = lavoro;
        copie.push_back(file_stdio[0]);
        for (const auto& [percorso, dati] : copie) {
            std::ofstream copia(std::filesystem::path(argv[2]) / std::filesystem::path(percorso).filename(),
                                std::ios::binary);
            copia << dati;
            esigi(copia.flush().good(), "copy of a file");
        }
    }

    // The mode of every sales row changed at once, on the list as loaded and on ten copies of its rows: after the
    // files, which keep the modes as loaded.
    std::array<double, 2> t_modo{}, t_modo_10{};
    communication::Elenco& vendite = elenchi[TipoElenco::ResidentiVendite];
    communication::Elenco dieci(TipoElenco::ResidentiVendite);
    {
        std::vector<communication::Riga> copie;
        copie.reserve(static_cast<std::size_t>(vendite.numero_righe()) * 10);
        for (int volta = 0; volta < 10; ++volta)
            for (int r = 0; r < vendite.numero_righe(); ++r) copie.push_back(vendite.riga(r));
        dieci.sostituisci(std::move(copie));
    }
    cambia_modalita(vendite, t_modo);
    cambia_modalita(dieci, t_modo_10);

    std::printf("rows loaded: %zu sales, %zu purchases, %zu without P.IVA; %zu rows reopened, %zu bytes of working "
                "files, %zu bytes of yearly file\n",
                n_caricate[0], n_caricate[1], n_caricate[2], righe_aperte, letti, file_stdio[0].second.size());
    std::printf("peak memory through the loads: %zu kB\n", picco_kb);
    std::printf("best of %d runs (target: ratio within 3 for the loads, 2 for the files and the mode change)\n%-40s %10s %10s %7s\n", GIRI,
                "", "program s", "other s", "ratio");
    for (std::size_t k = 0; k < q.size(); ++k) stampa(q[k].nome, t_caricamento[k], t_sql[k]);
    stampa("Salva (7 files)", t_salva, s_salva);
    stampa("Apri (7 files)", t_apri, s_apri);
    stampa("yearly file generation", t_file, s_file);
    const std::string modo = "mode on every row (" + std::to_string(vendite.numero_righe()) + ")",
                      modo_10 = "mode on every row (" + std::to_string(dieci.numero_righe()) + ")";
    stampa(modo.c_str(), t_modo[0], t_modo[1]);
    stampa(modo_10.c_str(), t_modo_10[0], t_modo_10[1]);
    std::filesystem::remove_all(dir);
    return 0;
}
