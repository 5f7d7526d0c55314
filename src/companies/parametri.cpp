/*
 * Keeps two kinds of settings: the parameter record, shared in memory through
 * ctx.rec_param_lettura, and a one-line text file. Each access to the record opens and closes its
 * file, and a write is followed by a read that refills the shared buffer. The text file is handled
 * apart from the store, by leggi_rr and scrivi_rr.
 */
#include "companies/parametri.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/store/copie.h"
#include "core/errori.h"
#include "core/store/file_dati.h"

namespace companies {

using namespace core;

namespace {
constexpr const char* CHIAVE_PARAMETRI = "1";

// Reads record "1" on an open handle into the shared read buffer; the buffer is kept when the read fails.
int rileggi(Contesto& ctx, File<RecParametri>& h, int posizione) {
    RecParametri letto;
    int s = errore_archivio(ctx, h.leggi_uguale(CHIAVE_PARAMETRI, letto), OP_LETTURA_DATI, ARCHIVIO_PARAMETRI,
                            posizione);
    if (s == STATO_OK) ctx.rec_param_lettura = letto;
    return s;
}
}  // namespace

int leggi_parametri(Contesto& ctx, int posizione_lettura) {
    File<RecParametri> h;
    int s = apri_parametri(ctx, h);
    if (s != STATO_OK) return s;
    s = rileggi(ctx, h, posizione_lettura);
    int c = chiudi_parametri(ctx, h);
    // The file is closed even after a failed read, and the read's status wins over that of
    // closing.
    return s != STATO_OK ? s : c;
}

int scrivi_parametri(Contesto& ctx, const RecParametri& rec, int posizione_scrittura, int posizione_rilettura) {
    RecParametri scrittura;
    copia_parametri(rec, scrittura);
    File<RecParametri> h;
    int s = apri_parametri(ctx, h);
    if (s != STATO_OK) return s;
    s = errore_archivio(ctx, in_unita(h, [&] { return h.scrivi(CHIAVE_PARAMETRI, scrittura, SCRIVI); }),
                        OP_REGISTRAZIONE_DATI, ARCHIVIO_PARAMETRI, posizione_scrittura);
    // Read back even after a failed write, so the buffer holds what the file holds.
    int r = rileggi(ctx, h, posizione_rilettura);
    int c = chiudi_parametri(ctx, h);
    // The earliest failure is returned: the write, then the reading back, then the closing.
    return s != STATO_OK ? s : r != STATO_OK ? r : c;
}

// Changes the shared buffer in place before writing it. If the write fails but the reading back
// succeeds, the buffer takes the file's values again, so a later call finds the record not
// initialised and retries.
int applica_valori_primo_avvio(Contesto& ctx) {
    RecParametri& p = ctx.rec_param_lettura;
    if (p.parametri_inizializzati != 0) return STATO_OK;
    p.parametri_inizializzati = 1;
    p.mostra_toolbar = 2;
    p.mostra_immagine_principale = 1.0;
    return scrivi_parametri(ctx, p, 13119, 13129);
}

// A line reading `"a,b",c` gives `a,b`, and ` a ,b` gives `a`. Blanks around an unquoted field are
// dropped, while those inside quotes are kept.
std::string leggi_rr(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    if (!f) return {};
    std::string riga;
    if (!std::getline(f, riga)) return {};
    while (!riga.empty() && (riga.back() == '\r' || riga.back() == '\n')) riga.pop_back();
    std::size_t i = 0;
    while (i < riga.size() && (riga[i] == ' ' || riga[i] == '\t')) ++i;
    std::string campo;
    if (i < riga.size() && riga[i] == '"') {
        // A quoted field runs to the closing quote, commas included.
        std::size_t fine = riga.find('"', i + 1);
        // Without a closing quote the field runs to the end of the line.
        return riga.substr(i + 1, fine == std::string::npos ? std::string::npos : fine - i - 1);
    }
    std::size_t virgola = riga.find(',', i);
    campo = riga.substr(i, virgola == std::string::npos ? std::string::npos : virgola - i);
    while (!campo.empty() && (campo.back() == ' ' || campo.back() == '\t')) campo.pop_back();
    return campo;
}

bool scrivi_rr(const std::string& percorso, const std::string& testo) {
    // Written aside and renamed over the old file, so a failure never leaves half a setting behind.
    std::string provvisorio = percorso + ".nuovo";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream f(provvisorio, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f << testo << "\r\n";
        // Flushing brings out a failure, such as a full disk, while the old file is still
        // untouched.
        f.flush();
        if (!f) {
            // Closed first because Windows does not normally delete a file that is still open.
            f.close();
            std::remove(provvisorio.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(provvisorio, percorso, ec);
    if (ec) {
        std::filesystem::remove(provvisorio, ec);
        return false;
    }
    return true;
}

}  // namespace companies
