#pragma once
// The scanner behind SCANN: a list of sources ("vendor model (name)") and one page acquired from a source.
// SANE drives the real devices; a fake stands in for tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace office {

// An acquired page: 8-bit grey (1 channel) or RGB (3 channels), rows top to bottom.
struct PaginaAcquisita {
    int larghezza = 0;
    int altezza = 0;
    int canali = 0;
    std::vector<uint8_t> pixel;
    bool vuota() const { return larghezza <= 0 || altezza <= 0; }
};

struct SorgenteScanner {
    std::string nome;       // the device name the backend opens
    std::string etichetta;  // what the user sees: "vendor model (name)"
};

class Scanner {
public:
    virtual ~Scanner() = default;
    virtual std::vector<SorgenteScanner> sorgenti() = 0;
    // 0 on success, with the page in `pagina`; any other value is a failed acquisition.
    virtual int acquisisci(const std::string& nome, PaginaAcquisita& pagina) = 0;
};

// SANE's devices (local ones and those its configuration lists).
std::unique_ptr<Scanner> scanner_sane();

// A scanner that lists the given sources and hands back the given page (or fails with `esito`).
class ScannerFinto : public Scanner {
public:
    std::vector<SorgenteScanner> elenco;
    PaginaAcquisita pagina;
    int esito = 0;
    int acquisizioni = 0;
    std::vector<SorgenteScanner> sorgenti() override { return elenco; }
    int acquisisci(const std::string&, PaginaAcquisita& p) override {
        ++acquisizioni;
        if (esito == 0) p = pagina;
        return esito;
    }
};

}  // namespace office
