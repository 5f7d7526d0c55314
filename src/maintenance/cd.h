#pragma once
// Writing a backup archive to CD through libburn: the writers found, their speeds, an ISO image holding the archive
// at its root under a volume label, and the write, which runs in libburn's own thread and is polled by the window.
// File-backed "stdio:" drives (an address such as "stdio:/tmp/cd.iso") stand for a writer wherever a real one is not
// at hand.
#include <memory>
#include <string>
#include <vector>

namespace maintenance {

inline constexpr const char* TESTO_NESSUN_MASTERIZZATORE =
    "Non esiste, o non è stato selezionato, un masterizzatore supportato";
inline constexpr const char* TESTO_INSERIRE_CD = "Inserire un CD registrabile prima di proseguire";
inline constexpr const char* TESTO_SCRITTURA_NON_AVVIATA = "Disc Write could not be started.";
inline constexpr const char* TESTO_SCRITTURA_COMPLETATA = "Operazione di scrittura su CD completata";
inline constexpr const char* TITOLO_SCRITTURA_FALLITA = "Operazione di scrittura non effettuata causa errore";

// Failure kinds of a write, as the texts below name them.
enum TipoErroreCD : int {
    CD_BUFFER_LETTURA = 0,
    CD_BUFFER_SCRITTURA = 1,
    CD_ERRORE_FILE = 2,
    CD_ERRORE_UNITA = 3,
};
// The device error whose text is the drive's own report.
inline constexpr int CD_ERRORE_SCONOSCIUTO = 1051;

std::string messaggio_errore_masterizzatore(int codice);
// `esteso`: the drive's last report, shown under code 1051.
std::string descrivi_errore_masterizzatore(int tipo, int codice, const std::string& esteso);

// The speed list from a writer's highest speed (in "x"): empty below 1, meaning the drive's default.
std::vector<int> velocita_scrittura(int massima);

struct Masterizzatore {
    std::string indirizzo;  // libburn's drive address
    std::string produttore, modello, revisione;
    std::string etichetta() const { return produttore + ": " + modello + " " + revisione; }
};

// The system's writers, then the file-backed drive `unita_file` ("stdio:..."), when given.
std::vector<Masterizzatore> elenco_masterizzatori(const std::string& unita_file);

// One chosen writer, held from the choice until the object goes; one write at a time.
class ScritturaCD {
public:
    ScritturaCD();
    ~ScritturaCD();
    ScritturaCD(const ScritturaCD&) = delete;
    ScritturaCD& operator=(const ScritturaCD&) = delete;

    // Takes the writer at `indirizzo`, giving back any held before; false when the drive refused.
    bool scegli(const std::string& indirizzo);
    bool scelto() const;
    // Highest write speed in "x" (1x = 176.4 kB/s); 0 when the drive cannot tell.
    int velocita_massima() const;
    // Whether a blank recordable disc is in the writer.
    bool disco_registrabile() const;

    // Builds the ISO image (volume label `etichetta`, `file` at its root as `nome_su_disco`) and starts the write
    // at `velocita` "x" (0: the drive's default). False when nothing was started; the failure is in `errore`.
    bool avvia(const std::string& file, const std::string& nome_su_disco, const std::string& etichetta,
               int velocita);

    enum class Stato { Inattiva, InCorso, Completata, Fallita };
    // Polled while the write runs: the state, the progress in percent, and on failure the kind and code.
    struct Avanzamento {
        Stato stato = Stato::Inattiva;
        int percento = 0;
        int tipo = 0;
        int codice = 0;
    };
    Avanzamento controlla();
    // The drive's last report, for a device error.
    const std::string& errore_esteso() const { return esteso_; }
    // After a completed write: gives the writer back (ejecting a real disc).
    void concludi();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    std::string esteso_;
};

}  // namespace maintenance
