#include <sane/sane.h>

#include <mutex>

#include "office/scanner.h"

namespace office {

namespace {

// SANE is initialised once per process and left open: its backends are not meant to be loaded twice.
bool inizializza_sane() {
    static std::once_flag una;
    static bool ok = false;
    std::call_once(una, [] {
        SANE_Int versione = 0;
        ok = sane_init(&versione, nullptr) == SANE_STATUS_GOOD;
    });
    return ok;
}

class ScannerSane : public Scanner {
public:
    std::vector<SorgenteScanner> sorgenti() override {
        std::vector<SorgenteScanner> r;
        if (!inizializza_sane()) return r;
        const SANE_Device** elenco = nullptr;
        if (sane_get_devices(&elenco, SANE_FALSE) != SANE_STATUS_GOOD || !elenco) return r;
        for (const SANE_Device** d = elenco; *d; ++d) {
            auto testo = [](const char* s) { return std::string(s ? s : ""); };
            r.push_back({testo((*d)->name),
                         testo((*d)->vendor) + " " + testo((*d)->model) + " (" + testo((*d)->name) + ")"});
        }
        return r;
    }

    int acquisisci(const std::string& nome, PaginaAcquisita& pagina) override {
        if (!inizializza_sane()) return SANE_STATUS_INVAL;
        SANE_Handle h = nullptr;
        SANE_Status s = sane_open(nome.c_str(), &h);
        if (s != SANE_STATUS_GOOD) return s;
        s = leggi(h, pagina);
        sane_close(h);
        return s == SANE_STATUS_GOOD ? 0 : static_cast<int>(s);
    }

private:
    static SANE_Status leggi(SANE_Handle h, PaginaAcquisita& pagina) {
        SANE_Status s = sane_start(h);
        if (s != SANE_STATUS_GOOD) return s;
        SANE_Parameters par{};
        s = sane_get_parameters(h, &par);
        if (s != SANE_STATUS_GOOD) {
            sane_cancel(h);
            return s;
        }
        // Single-frame 8-bit grey or RGB only: anything else is refused rather than misread.
        const bool grigio = par.format == SANE_FRAME_GRAY;
        if ((!grigio && par.format != SANE_FRAME_RGB) || par.depth != 8 || !par.last_frame ||
            par.pixels_per_line <= 0) {
            sane_cancel(h);
            return SANE_STATUS_UNSUPPORTED;
        }
        std::vector<uint8_t> dati;
        SANE_Byte buf[32768];
        const std::size_t massimo = std::size_t{1} << 30;  // no page is larger than a gigabyte
        for (;;) {
            SANE_Int n = 0;
            s = sane_read(h, buf, sizeof buf, &n);
            if (s == SANE_STATUS_EOF) break;
            if (s != SANE_STATUS_GOOD) {
                sane_cancel(h);
                return s;
            }
            dati.insert(dati.end(), buf, buf + n);
            if (dati.size() > massimo) {
                sane_cancel(h);
                return SANE_STATUS_NO_MEM;
            }
        }
        sane_cancel(h);
        const int canali = grigio ? 1 : 3;
        const std::size_t riga = static_cast<std::size_t>(par.pixels_per_line) * static_cast<std::size_t>(canali);
        if (static_cast<std::size_t>(par.bytes_per_line) != riga || dati.size() < riga) return SANE_STATUS_IO_ERROR;
        pagina.larghezza = par.pixels_per_line;
        pagina.altezza = static_cast<int>(dati.size() / riga);
        pagina.canali = canali;
        dati.resize(riga * static_cast<std::size_t>(pagina.altezza));
        pagina.pixel = std::move(dati);
        return SANE_STATUS_GOOD;
    }
};

}  // namespace

std::unique_ptr<Scanner> scanner_sane() { return std::make_unique<ScannerSane>(); }

}  // namespace office
