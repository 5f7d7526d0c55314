#pragma once
// The index rebuild: the indexes of the company's, the year's and the shared data files repaired one by one,
// one result line each, then the chart of accounts copied through "temppc" and its predefined entries put back.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/catalogo.h"
#include "core/store/store.h"

namespace maintenance {

// The index tools: repair one file (with `mappa` its indexes made again first). Status 0 when done; `testo`
// "-EOF-," when the file is sound. The store's own by default; tests put a stub in their place.
class StrumentiIndici {
public:
    virtual ~StrumentiIndici() = default;
    virtual int ricostruisci(const core::NomeArchivio& nome, bool mappa, std::string& testo) = 0;
};

class StrumentiStore : public StrumentiIndici {
public:
    explicit StrumentiStore(core::RecordStore& store) : store_(store) {}
    int ricostruisci(const core::NomeArchivio& nome, bool mappa, std::string& testo) override {
        // A catalogue file's indexes made again carry what a new file's carry.
        const core::VoceCatalogo* v = core::voce_catalogo(nome.codice);
        return store_.ricostruisci_indici(nome, mappa, testo,
                                          v ? std::string_view(v->coperture) : std::string_view{});
    }

private:
    core::RecordStore& store_;
};

inline constexpr const char* TESTO_INDICI_EFFETTUATA = "La ricostruzione degli indici è stata effettuata";
inline constexpr const char* TESTO_INDICI_ERRORI =
    "Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione degli indici e verificare se il problema "
    "si risolve.";

// The files repaired, in order, with whether the map is made first.
struct FileIndici {
    const char* codice;
    core::Ambito ambito;
    bool mappa;
};
const std::vector<FileIndici>& file_indici();

// The result line of one file from the tools' final status and text; `errori` grows as counted.
std::string riga_esito(const std::string& nome_strumento, int stato, const std::string& testo, int& errori);

struct EsitoIndici {
    bool eseguita = false;  // false: another instance uses the company (said), nothing done
    std::vector<std::string> righe;
    int errori = 0;
};

// The full run under exclusive use of the current company: the four optional files, and the files of the list
// that the program makes on first use, made when missing; the kept files closed, every file repaired, the chart
// copied through "temppc", the closing message, the files reopened, the log entry, the predefined entries put
// back.
EsitoIndici ricostruisci_indici(core::Contesto& ctx, StrumentiIndici& strumenti);

// The chart copied record by record through the work file "temppc" (opening and final balances to four
// decimals); "pc" takes the copy's records in one unit of work. A read that fails ends the scan, is reported and
// leaves the chart as it was.
int ricostruisci_piano_conti(core::Contesto& ctx);
// The predefined chart entries that are missing written again; existing ones are left as they are.
void ricrea_conti_predefiniti(core::Contesto& ctx);

}  // namespace maintenance
