#include "office/salvataggio.h"

#include <zip.h>

#include <filesystem>
#include <unordered_set>

#include "core/testo.h"
#include "office/formato.h"

namespace office {

namespace {

std::string migliaia(std::size_t n) { return formatta_numero(static_cast<double>(n), "#.##0"); }

// What the bookkeeper can do with a sheet no file of its kind reopens whole.
constexpr const char* DIVIDERE =
    "dividerne i dati in più file, ciascuno entro questo limite, e salvarli uno alla volta";
constexpr const char* IMPOSSIBILE_SCRIVERE =
    "impossibile scrivere il file: controllare che la cartella esista, che vi si possa scrivere e che il "
    "disco non sia pieno, o salvarlo in un'altra cartella";

// Why the sheets cannot go into a file of that kind that reopens whole; "" when it can. The readers count the
// cells of the whole workbook.
std::string oltre_i_limiti(const std::vector<const FoglioCalcolo*>& fogli, TipoFile tipo) {
    std::size_t celle = 0;
    double byte = 0;  // of texts and formulas, as the workbook reader counts them
    std::string errore;
    // The number formats of an xlsx workbook: past what the readers keep, past what the library numbers right.
    std::unordered_set<std::string> formati;
    const std::string* ultimo_formato = nullptr;
    for (const FoglioCalcolo* foglio : fogli) {
        foglio->per_celle([&](int r, int c) {
            const CellaFoglio* x = foglio->trova(r, c);
            // A workbook keeps formatted empty cells, CSV only values: each as the reader counts them.
            if (!x || (x->tipo == CellaFoglio::Tipo::vuota && (tipo == TipoFile::csv || x->senza_formato())))
                return true;
            if (++celle > MASSIMO_CELLE_LETTE) {
                errore = "il foglio ha più di " + migliaia(MASSIMO_CELLE_LETTE) +
                         " celle, più di quante un file ne riapra: " + DIVIDERE;
                return false;
            }
            if (const std::string& f = foglio->formato_cella(r, c).formato;
                tipo == TipoFile::xlsx && !f.empty() && &f != ultimo_formato) {
                ultimo_formato = &f;
                if (formati.insert(f).second && formati.size() > MASSIMO_FORMATI) {
                    errore = "il foglio ha più di " + migliaia(MASSIMO_FORMATI) +
                             " formati numerici diversi, più di quanti una cartella xlsx ne riapra: ridurli (il "
                             "formato CSV tiene i valori)";
                    return false;
                }
            }
            if (tipo == TipoFile::xlsx) {
                byte += x->tipo == CellaFoglio::Tipo::formula ? byte_formula(foglio->formula(r, c).size())
                                                              : static_cast<double>(x->testo.size());
                if (byte > static_cast<double>(MASSIMO_BYTE_CELLE)) {
                    errore = "il foglio ha più di " + migliaia(MASSIMO_BYTE_CELLE / (1024 * 1024)) +
                             " MB di testi e formule, più di quanti una cartella xlsx ne riapra (il formato CSV "
                             "tiene i testi e i valori delle formule)";
                    return false;
                }
            }
            const Valore v = foglio->valore(r, c);
            if (tipo == TipoFile::xlsx && v.tipo != Valore::Tipo::numero && !core::entro_il_limite(v.testo)) {
                errore = "la cella " + (fogli.size() > 1 ? foglio->nome() + "!" : std::string()) + nome_cella(r, c) +
                         " contiene " + migliaia(core::lunghezza_utf8(v.testo)) +
                         " caratteri: una cartella xlsx ne tiene al massimo " + migliaia(core::MASSIMO_TESTO_CELLA) +
                         " per cella (il formato CSV li tiene tutti)";
                return false;
            }
            return true;
        });
        if (!errore.empty()) break;
    }
    return errore;
}

// What the reader unpacks of the file: the CSV file, or every member of the workbook.
std::size_t byte_da_leggere(const std::string& file, TipoFile tipo) {
    std::error_code ec;
    if (tipo == TipoFile::csv) return static_cast<std::size_t>(std::filesystem::file_size(file, ec));
    int errore = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &errore);
    if (!z) return 0;
    std::size_t totale = 0;
    const zip_int64_t membri = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < membri; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            totale += static_cast<std::size_t>(st.size);
    }
    zip_discard(z);
    return totale;
}

}  // namespace

EsitoScrittura salva_foglio(const FoglioCalcolo& foglio, const std::string& file, TipoFile tipo) {
    return salva_foglio(std::vector<const FoglioCalcolo*>{&foglio}, file, tipo);
}

namespace {

// The sheets checked, written by `scrivi` beside the file and measured before they take its place.
template <class Scrivi>
EsitoScrittura salva(const std::vector<const FoglioCalcolo*>& fogli, const std::string& file, TipoFile tipo, Scrivi scrivi) {
    if (std::string e = oltre_i_limiti(fogli, tipo); !e.empty()) return {false, e};
    const std::string provvisorio = file + ".salva";
    std::error_code ec;
    EsitoScrittura esito{true, {}};
    if (!scrivi(provvisorio)) {
        esito = {false, IMPOSSIBILE_SCRIVERE};
    } else if (byte_da_leggere(provvisorio, tipo) > MASSIMO_BYTE_SCOMPATTATI) {
        // A workbook takes many times the bytes of the same values as CSV.
        const char* come_csv =
            tipo == TipoFile::xlsx ? ", o salvarlo come CSV (che tiene i valori in meno spazio)" : "";
        esito = {false, "il file supererebbe " + migliaia(MASSIMO_BYTE_SCOMPATTATI / (1024 * 1024)) +
                            " MB, più di quanti il foglio ne riapra: " + DIVIDERE + come_csv};
    } else {
        std::filesystem::rename(provvisorio, file, ec);
        if (ec) esito = {false, IMPOSSIBILE_SCRIVERE};
    }
    if (!esito.riuscita) std::filesystem::remove(provvisorio, ec);
    return esito;
}

}  // namespace

EsitoScrittura salva_foglio(const std::vector<const FoglioCalcolo*>& fogli, const std::string& file, TipoFile tipo,
                            const core::Avanzamento& avanzamento) {
    if (fogli.empty() || (tipo == TipoFile::csv && fogli.size() > 1))
        return {false, "un file CSV contiene un foglio solo"};
    if (tipo == TipoFile::csv) return salva_csv(*fogli.front(), file, OpzioniCsv{});
    return salva(fogli, file, tipo,
                 [&](const std::string& f) { return scrivi_cartella(fogli, f, tipo, avanzamento); });
}

EsitoScrittura salva_csv(const FoglioCalcolo& foglio, const std::string& file, const OpzioniCsv& opzioni) {
    if (!codifica_nota(opzioni.codifica.nome))
        return {false, "la codifica dei caratteri " + opzioni.codifica.nome + " non è conosciuta"};
    if (const std::string manca = carattere_mancante_csv(foglio, opzioni); !manca.empty())
        return {false, "la codifica " + opzioni.codifica.nome + " non ha " + manca};
    return salva({&foglio}, file, TipoFile::csv, [&](const std::string& f) { return scrivi_csv(foglio, f, opzioni); });
}

}  // namespace office
