#pragma once
// Small pieces shared by the whole-company operations.
#include <string>

#include "core/contesto.h"

namespace companies {

// Shown when another running instance has the company chosen.
inline constexpr const char* MESSAGGIO_ARCHIVI_IN_USO =
    "Archivi in uso su un altro computer. Operazione non effettuabile.";

// Numeric value of the leading digits of a text ("2025" 2025, "" and "abc" 0), as a typed year is read.
long valore_numerico(const std::string& testo);

// The year after / before a four-digit year, as four characters.
std::string anno_successivo(const std::string& anno);
std::string anno_precedente(const std::string& anno);

// Exclusive use of a company for the length of a whole-file operation.
class UsoEsclusivo {
public:
    UsoEsclusivo(core::RecordStore& store, std::string azienda);
    ~UsoEsclusivo();
    UsoEsclusivo(const UsoEsclusivo&) = delete;
    UsoEsclusivo& operator=(const UsoEsclusivo&) = delete;
    bool preso() const { return preso_; }

private:
    core::RecordStore& store_;
    std::string azienda_;
    bool preso_ = false;
};

}  // namespace companies
