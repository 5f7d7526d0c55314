#pragma once
// Small pieces shared by the whole-company operations.
#include <functional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/azienda.h"
#include "core/store/store.h"

namespace companies {

// Shown when another running instance has the company chosen.
inline constexpr const char* MESSAGGIO_ARCHIVI_IN_USO =
    "Archivi in uso su un altro computer. Operazione non effettuabile.";

// Numeric value of the leading digits of a text ("2025" 2025, "" and "abc" 0), as a typed year is read.
long valore_numerico(const std::string& testo);

// The year after / before a four-digit year, as four characters.
std::string anno_successivo(const std::string& anno);
std::string anno_precedente(const std::string& anno);

// The company list, on the handle kept open while the program runs or on one of its own.
class ElencoAziende {
public:
    explicit ElencoAziende(core::Contesto& ctx);
    int stato() const { return stato_; }
    core::File<core::RecAzienda>& file() { return *dataz_; }

private:
    core::File<core::RecAzienda> proprio_;
    core::File<core::RecAzienda>* dataz_;
    int stato_ = core::STATO_OK;
};

// The code of the company with that name (the name index ignores case and trailing blanks); the status of
// the look-up, unreported.
int codice_da_nome(core::File<core::RecAzienda>& dataz, const std::string& nome, std::string& codice,
                   core::RecAzienda* azienda = nullptr);

// The names of the registered companies in name order, without the one whose code is `escluso`; none when the
// list could not be read to its end (reported at `posizione`).
std::vector<std::string> nomi_altre_aziende(core::Contesto& ctx, core::File<core::RecAzienda>& dataz,
                                            const std::string& escluso, int posizione);

// The working years of a company, ascending: every year from 1990 to 2050 whose "ct" exists. Creates nothing.
std::vector<std::string> anni_azienda(core::RecordStore& store, const std::string& codice);

// Asked when a whole-file operation reaches a company that has a program password: true when the user typed
// it right. `memorizzata` is the stored form.
using VerificaPassword = std::function<bool(const std::string& memorizzata)>;
inline constexpr const char* MESSAGGIO_PASSWORD_ERRATA = "Password errata. Operazione non effettuata.";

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
