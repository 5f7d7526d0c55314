#pragma once
// Backup archives: which data files go in, the member names, snapshots, the zip written whole or over volumes,
// and the reading back of the members a restore may take.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace maintenance {

// The files of the data directory `cartella` (ends in "/") an archive holds, by name, in archive order; only
// those that exist. Year item: <year><code>.sqlite, <year><code>--.isx, <year><code>BK.DAT; company item:
// <code>.sqlite; with `comuni` the shared database. `tutti` replaces the list with every ".sqlite" and ".isx"
// of the folder.
std::vector<std::string> file_da_archiviare(const std::string& cartella, const std::string& azienda,
                                            const std::string& anno, bool comuni, bool tutti);

// The shared files a backup of one company carries; the rest of the shared database stays out.
const std::vector<std::string>& file_comuni_archiviati();

// A member's name: the file's absolute path less its leading "/".
std::string nome_membro(const std::string& cartella, const std::string& file);

// Whether a name is one of the data directory's own files as an archive may hold them: comuni.sqlite,
// <code>.sqlite, <year><code>.sqlite, <year><code>--.isx, <year><code>BK.DAT (code from the company list,
// year 1990-2050). The company code goes to `azienda` ("" for the shared database).
bool nome_di_archivio(const std::string& nome, std::string* azienda = nullptr);

// A member naming one of those files: the folder the backup named it under (any data directory's, "" at the
// top) into `cartella`, the file's name into `nome`. False for every other member, and for a folder that climbs
// ("..") or is not relative.
bool membro_di_archivio(const std::string& membro, std::string& cartella, std::string& nome,
                        std::string* azienda = nullptr);

// Free bytes where a folder lies; 0 when it cannot be told.
uint64_t spazio_libero_cartella(const std::string& cartella);

struct EventiZip {
    std::function<void(int percento)> avanzamento;
    // Asked before volume `disco` (2, 3, ...) of a split archive: false cancels.
    std::function<bool(int disco)> chiedi_disco;
    // Free bytes of the folder a volume goes to; by default the file system's.
    std::function<uint64_t(const std::string& cartella)> spazio_libero;
};

enum EsitoZip : int {
    ZIP_OK = 0,
    ZIP_ERRORE_APERTURA = 2,   // "Non è possibile aprire il file"
    ZIP_ERRORE_LETTURA = 3,    // "Non è possibile leggere il file"
    ZIP_ERRORE_SCRITTURA = 4,  // "Non è possibile scrivere il file"
    ZIP_ANNULLATO = 11,        // "Il backup è stato annullato"
    ZIP_ERRORE = 13,           // "Errore non identificato"
};

// Writes the zip `archivio` from (file on disk, member name) pairs, with `commento` as the archive's comment:
// first as `archivio` & ".part", renamed over the old archive only when whole, so a failure leaves the old
// archive as it was.
int scrivi_zip(const std::vector<std::pair<std::string, std::string>>& voci, const std::string& archivio,
               const EventiZip& eventi, const std::string& commento = {});

// The comment of a backup archive: the format of the data files it holds ("formato archivi 1").
std::string commento_formato(int formato);
// The format a backup archive's comment names; 0 for any other comment (an archive of a release that wrote none).
int formato_da_commento(const std::string& commento);

// Splits a whole zip `sorgente` into volumes `base`.z01, .z02, ... and `base`.zip last, each sized to the free
// space of its folder, asking for every disk after the first; joined by plain concatenation.
int scrivi_volumi(const std::string& sorgente, const std::string& base, const EventiZip& eventi);

// The archive to read: `archivio` itself, or, when volumes `base`.z01... stand beside it, their join into
// `unione`. ZIP_OK with the path in `leggere`.
int unisci_volumi(const std::string& archivio, const std::string& unione, std::string& leggere);

// The bytes `unisci_volumi` writes for `archivio`: its volumes' sizes and its own added up; 0 when it is whole.
uint64_t dimensione_unione(const std::string& archivio);

// Texts of the zip component's prompts ("" for codes without one).
std::string testo_messaggio_zip(int codice, int disco);
std::string testo_messaggio_unzip(int codice, int secondo);

}  // namespace maintenance
