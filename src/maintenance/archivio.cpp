#include "maintenance/archivio.h"

#include <sys/statvfs.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "core/codici.h"

namespace maintenance {

namespace fs = std::filesystem;

namespace {

bool finisce_con(const std::string& s, const std::string& fine) {
    return s.size() >= fine.size() && s.compare(s.size() - fine.size(), fine.size(), fine) == 0;
}

bool anno_di_archivio(const std::string& s) {
    if (s.size() != 4 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    int a = std::stoi(s);
    return a >= core::ANNO_MINIMO && a <= core::ANNO_MASSIMO;
}

void progresso(zip_t*, double fatto, void* ud) {
    auto* f = static_cast<std::function<void(int)>*>(ud);
    if (f && *f) (*f)(static_cast<int>(fatto * 100 + 0.5));
}

std::string volume(const std::string& base, int n) {
    char s[16];
    std::snprintf(s, sizeof s, ".z%02d", n);
    return base + s;
}

uint64_t spazio(const EventiZip& e, const std::string& cartella) {
    return e.spazio_libero ? e.spazio_libero(cartella) : spazio_libero_cartella(cartella);
}

}  // namespace

const std::vector<std::string>& file_comuni_archiviati() {
    static const std::vector<std::string> v{"gg", "civa", "cpag", "param", "dataz", "nn", "parnot"};
    return v;
}

std::vector<std::string> file_da_archiviare(const std::string& cartella, const std::string& azienda,
                                            const std::string& anno, bool comuni, bool tutti) {
    std::vector<std::string> out;
    std::error_code ec;
    if (tutti) {
        for (const auto& e : fs::directory_iterator(cartella, ec)) {
            std::string n = e.path().filename().string();
            if (e.is_regular_file(ec) && !e.is_symlink(ec) && (finisce_con(n, ".sqlite") || finisce_con(n, ".isx")))
                out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> nomi{anno + azienda + ".sqlite", anno + azienda + "--.isx", anno + azienda + "BK.DAT",
                                  azienda + ".sqlite"};
    if (comuni) nomi.push_back("comuni.sqlite");
    for (const auto& n : nomi)
        if (fs::is_regular_file(cartella + n, ec)) out.push_back(n);
    return out;
}

std::string nome_membro(const std::string& cartella, const std::string& file) {
    std::string p = fs::absolute(fs::path(cartella) / file).lexically_normal().string();
    while (!p.empty() && p.front() == '/') p.erase(0, 1);
    return p;
}

bool nome_di_archivio(const std::string& nome, std::string* azienda) {
    std::string codice;
    bool ok = false;
    if (nome == "comuni.sqlite") {
        ok = true;
    } else if (finisce_con(nome, ".sqlite")) {
        std::string base = nome.substr(0, nome.size() - 7);
        if (base.size() == 2) {
            codice = base;
        } else if (base.size() == 6 && anno_di_archivio(base.substr(0, 4))) {
            codice = base.substr(4);
        }
        ok = !codice.empty() && core::indice_codice_azienda(codice) >= 0;
    } else {
        for (const char* fine : {"--.isx", "BK.DAT"}) {
            if (nome.size() == 12 && finisce_con(nome, fine) && anno_di_archivio(nome.substr(0, 4))) {
                codice = nome.substr(4, 2);
                ok = core::indice_codice_azienda(codice) >= 0;
            }
        }
    }
    if (ok && azienda) *azienda = codice;
    return ok;
}

bool membro_di_archivio(const std::string& membro, std::string& cartella, std::string& nome, std::string* azienda) {
    const auto barra = membro.rfind('/');
    cartella = barra == std::string::npos ? std::string{} : membro.substr(0, barra);
    nome = barra == std::string::npos ? membro : membro.substr(barra + 1);
    if (!nome_di_archivio(nome, azienda)) return false;
    if (cartella.empty()) return barra == std::string::npos;
    std::size_t da = 0;
    while (da <= cartella.size()) {
        std::size_t fine = std::min(cartella.find('/', da), cartella.size());
        std::string parte = cartella.substr(da, fine - da);
        if (parte.empty() || parte == "." || parte == "..") return false;
        da = fine + 1;
    }
    return true;
}

uint64_t spazio_libero_cartella(const std::string& cartella) {
    struct statvfs s {};
    if (statvfs(cartella.c_str(), &s) != 0) return 0;
    return static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
}

constexpr zip_uint32_t LIVELLO_COMPRESSIONE = 6;

namespace {
constexpr std::string_view PREFISSO_FORMATO = "formato archivi ";
}

std::string commento_formato(int formato) { return std::string(PREFISSO_FORMATO) + std::to_string(formato); }

int formato_da_commento(const std::string& commento) {
    if (!commento.starts_with(PREFISSO_FORMATO)) return 0;
    const std::string cifre = commento.substr(PREFISSO_FORMATO.size());
    if (cifre.empty() || cifre.size() > 6 || !std::all_of(cifre.begin(), cifre.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return 0;
    return std::stoi(cifre);
}

int scrivi_zip(const std::vector<std::pair<std::string, std::string>>& voci, const std::string& archivio,
               const EventiZip& eventi, const std::string& commento) {
    const std::string parte = archivio + ".part";
    std::error_code ec;
    fs::remove(parte, ec);
    int errore = 0;
    zip_t* z = zip_open(parte.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!z) return ZIP_ERRORE_APERTURA;
    std::function<void(int)> avanzamento = eventi.avanzamento;
    zip_register_progress_callback_with_state(z, 0.01, progresso, nullptr, &avanzamento);
    int esito = ZIP_OK;
    for (const auto& [file, membro] : voci) {
        zip_source_t* s = zip_source_file(z, file.c_str(), 0, -1);
        if (!s) {
            esito = ZIP_ERRORE_LETTURA;
            break;
        }
        zip_int64_t i = zip_file_add(z, membro.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (i < 0) {
            zip_source_free(s);
            esito = ZIP_ERRORE;
            break;
        }
        // libzip's default is deflate's slowest level; the usual level 6 packs databases nearly as tight.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, LIVELLO_COMPRESSIONE);
    }
    if (esito == ZIP_OK && !commento.empty() &&
        zip_set_archive_comment(z, commento.data(), static_cast<zip_uint16_t>(commento.size())) != 0)
        esito = ZIP_ERRORE;
    if (esito != ZIP_OK) {
        zip_discard(z);
        fs::remove(parte, ec);
        return esito;
    }
    if (zip_close(z) != 0) {
        zip_error_t* e = zip_get_error(z);
        int sys = zip_error_code_zip(e);
        zip_discard(z);
        fs::remove(parte, ec);
        return sys == ZIP_ER_READ || sys == ZIP_ER_OPEN ? ZIP_ERRORE_LETTURA : ZIP_ERRORE_SCRITTURA;
    }
    fs::rename(parte, archivio, ec);
    if (ec) {
        fs::remove(parte, ec);
        return ZIP_ERRORE_SCRITTURA;
    }
    return ZIP_OK;
}

int scrivi_volumi(const std::string& sorgente, const std::string& base, const EventiZip& eventi) {
    std::error_code ec;
    uint64_t totale = fs::file_size(sorgente, ec);
    if (ec) return ZIP_ERRORE_LETTURA;
    std::ifstream in(sorgente, std::ios::binary);
    if (!in) return ZIP_ERRORE_LETTURA;
    const std::string cartella = fs::path(base).parent_path().string();
    uint64_t restanti = totale;
    std::vector<char> buf(1 << 16);
    for (int disco = 1;; ++disco) {
        if (disco > 1 && eventi.chiedi_disco && !eventi.chiedi_disco(disco)) return ZIP_ANNULLATO;
        if (disco > 99) return ZIP_ERRORE_SCRITTURA;
        uint64_t libero = spazio(eventi, cartella.empty() ? "." : cartella);
        if (libero == 0) return ZIP_ERRORE_SCRITTURA;
        bool ultimo = restanti <= libero;
        std::string nome = ultimo ? base + ".zip" : volume(base, disco);
        std::string parte = nome + ".part";
        uint64_t quanti = ultimo ? restanti : libero;
        {
            std::ofstream out(parte, std::ios::binary | std::ios::trunc);
            if (!out) return ZIP_ERRORE_APERTURA;
            uint64_t scritti = 0;
            while (scritti < quanti) {
                std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(buf.size(), quanti - scritti));
                if (!in.read(buf.data(), static_cast<std::streamsize>(n))) return ZIP_ERRORE_LETTURA;
                if (!out.write(buf.data(), static_cast<std::streamsize>(n))) {
                    out.close();
                    fs::remove(parte, ec);
                    return ZIP_ERRORE_SCRITTURA;
                }
                scritti += n;
            }
            out.flush();
            if (!out) {
                out.close();
                fs::remove(parte, ec);
                return ZIP_ERRORE_SCRITTURA;
            }
        }
        fs::rename(parte, nome, ec);
        if (ec) return ZIP_ERRORE_SCRITTURA;
        restanti -= quanti;
        if (eventi.avanzamento && totale > 0) eventi.avanzamento(static_cast<int>((totale - restanti) * 100 / totale));
        if (ultimo) return ZIP_OK;
    }
}

int unisci_volumi(const std::string& archivio, const std::string& unione, std::string& leggere) {
    std::error_code ec;
    // Files only: a device or a pipe in the place of the last volume has no end, and its join would fill the
    // disk.
    if (!fs::is_regular_file(archivio, ec)) return ZIP_ERRORE_APERTURA;
    std::string base = archivio;
    if (finisce_con(base, ".zip")) base.resize(base.size() - 4);
    if (!fs::is_regular_file(volume(base, 1), ec)) {
        leggere = archivio;
        return ZIP_OK;
    }
    std::ofstream out(unione, std::ios::binary | std::ios::trunc);
    if (!out) return ZIP_ERRORE_SCRITTURA;
    std::vector<std::string> parti;
    for (int n = 1; fs::is_regular_file(volume(base, n), ec); ++n) parti.push_back(volume(base, n));
    parti.push_back(archivio);
    for (const auto& p : parti) {
        std::ifstream in(p, std::ios::binary);
        if (!in) return ZIP_ERRORE_LETTURA;
        out << in.rdbuf();
        if (!out) return ZIP_ERRORE_SCRITTURA;
    }
    leggere = unione;
    return ZIP_OK;
}

uint64_t dimensione_unione(const std::string& archivio) {
    std::error_code ec;
    std::string base = archivio;
    if (finisce_con(base, ".zip")) base.resize(base.size() - 4);
    if (!fs::is_regular_file(volume(base, 1), ec)) return 0;
    uint64_t totale = 0;
    for (int n = 1; fs::is_regular_file(volume(base, n), ec); ++n) totale += fs::file_size(volume(base, n), ec);
    const auto ultimo = fs::file_size(archivio, ec);
    return totale + (ec ? 0 : ultimo);
}

std::string testo_messaggio_zip(int codice, int disco) {
    switch (codice) {
        case 0:
            // The number as the number-to-text conversion writes it: a blank before a positive one.
            if (disco == -1) disco = 1;
            return "Inserire il disco numero" + (disco >= 0 ? " " + std::to_string(disco) : std::to_string(disco));
        case 2:
            return "Non è possibile aprire il file";
        case 3:
            return "Non è possibile leggere il file";
        case 4:
            return "Non è possibile scrivere il file";
        case 5:
            return "L'unità di destinazione selezionata non è removibile (non usare l'opzione multivolume) oppure "
                   "l'unità non è valida";
        case 11:
            return "Il backup è stato annullato";
        case 13:
            return "Errore non identificato";
        default:
            return {};
    }
}

std::string testo_messaggio_unzip(int codice, int secondo) {
    if (codice == 11) return "Il ripristino è stato annullato";
    if (codice != 13) return {};
    switch (secondo) {
        case 2: return "Inserire il primo disco ";
        case 3: return "Inserire il disco %d. ";
        case 4: return "Inserire il disco %d di %d. ";
        case 5: return "Disco non leggibile";
        case 6: return "Invalido primo disco";
        case 7: return "Inserire l'ultimo disco del set di dischi";
        case 63: return "L'operazione è stata annullata";
        default: return {};
    }
}

}  // namespace maintenance
