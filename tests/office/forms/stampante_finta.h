#pragma once
// A printer that keeps every document sent to it.
#include <vector>

#include "core/print/stampa.h"

namespace test {

class StampanteFinta : public core::Stampante {
public:
    std::vector<core::DocumentoStampa> stampati;
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const core::DocumentoStampa& d) override {
        stampati.push_back(d);
        return true;
    }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return false; }
};

}  // namespace test
