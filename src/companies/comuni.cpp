#include "companies/comuni.h"

#include "core/store/catalogo.h"

namespace companies {

long valore_numerico(const std::string& testo) {
    std::size_t i = 0;
    while (i < testo.size() && testo[i] == ' ') ++i;
    long n = 0;
    for (; i < testo.size() && testo[i] >= '0' && testo[i] <= '9'; ++i) {
        if (n > 100000000) break;  // far beyond any year; keeps the value from overflowing
        n = n * 10 + (testo[i] - '0');
    }
    return n;
}

namespace {
std::string ultime_quattro(long n) {
    std::string s = std::to_string(n);
    return s.size() > 4 ? s.substr(s.size() - 4) : s;
}
}  // namespace

std::string anno_successivo(const std::string& anno) { return ultime_quattro(valore_numerico(anno) + 1); }
std::string anno_precedente(const std::string& anno) { return ultime_quattro(valore_numerico(anno) - 1); }

UsoEsclusivo::UsoEsclusivo(core::RecordStore& store, std::string azienda)
    : store_(store), azienda_(std::move(azienda)) {
    preso_ = store_.uso_esclusivo(azienda_);
}

UsoEsclusivo::~UsoEsclusivo() {
    if (preso_) store_.fine_uso_esclusivo(azienda_);
}

}  // namespace companies
