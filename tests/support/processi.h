#pragma once
// Other programs in tests: the worker instances of the concurrency tests and command-line readers of output.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

// Starts a program (argv[0] is its path) without a shell; -1 when it cannot start.
pid_t avvia_processo(const std::vector<std::string>& argomenti);
// Waits for it; its exit code, -1 when it did not exit normally.
int attendi_processo(pid_t pid);
// Rounds of a kill test: 25, or BRIXO_GIRI_INTERRUZIONI for a longer run by hand.
int giri_interruzioni();
// Runs `comando` once whole to time it, then `giri_interruzioni()` times killed at a random moment within that
// time (`seme` seeds the moments), calling `controlla` after every run; stops at a fatal failure. Returns how
// many killed runs had finished anyway.
int uccidi_a_caso(const std::vector<std::string>& comando, unsigned seme, const std::function<void()>& controlla);
// Whether a command is on the PATH.
bool strumento_presente(const char* nome);
// Runs a shell command line and returns what it printed.
std::string esegui_comando(const std::string& comando);

// How a program run under limits ended.
struct EsitoLimitato {
    int codice = -1;           // its exit code, -1 when it did not exit normally (killed, or a signal)
    bool fuori_tempo = false;  // killed at the time limit
    std::string uscita;        // what it printed on standard output
};
// Runs a program (argv[0] is its path, no shell) with its data memory limited to `memoria` bytes (RLIMIT_DATA:
// heap and private mappings), killed after `secondi` of its own processor time (a loaded machine slows it
// without failing it; twenty times that in wall time ends a child that waits): a reader that expands past the
// limit fails in the child, not in the test. Under AddressSanitizer, whose shadow memory the limit would refuse,
// only the time is limited, ten times over for its unoptimised build.
EsitoLimitato esegui_limitato(const std::vector<std::string>& argomenti, std::size_t memoria, int secondi);

// Another running instance of the program on the same data directory: a child process that holds the
// session lock of a company (shared, or exclusive as a whole-file operation does) until it is let go.
class AltraIstanza {
public:
    AltraIstanza(const std::string& cartella, const std::string& azienda, bool esclusiva = false);
    ~AltraIstanza();
    AltraIstanza(const AltraIstanza&) = delete;
    AltraIstanza& operator=(const AltraIstanza&) = delete;
    bool presa() const { return presa_; }

private:
    int pronta_[2] = {-1, -1};
    int fine_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool presa_ = false;
};

// Whether another instance could take the exclusive use of a company right now.
bool esclusiva_per_altri(const std::string& cartella, const std::string& azienda);
// Whether another instance finds a byte of a lock file of the data directory held right now.
bool blocco_per_altri(const std::string& cartella, const std::string& file, int64_t posizione);

}  // namespace test
