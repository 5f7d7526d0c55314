/*
 * Runs child processes for tests and turns the way they end into plain values. One path starts
 * another program and hands its pid from start to wait, with -1 standing for a failure in both.
 * The other forks the test itself: the child opens its own store on the data directory and answers
 * through a pipe or its exit code, as a second instance would see the locks. Forked children that
 * do not execute another program leave with _exit, so the test's own cleanup does not run twice.
 */
#include "support/processi.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "core/store/store.h"

extern char** environ;

namespace test {

int giri_interruzioni() {
    const char* e = std::getenv("BRIXO_GIRI_INTERRUZIONI");
    // atoi gives 0 for text that does not start with a number, so such a value falls back to 25
    // like zero and negative ones.
    return e && std::atoi(e) > 0 ? std::atoi(e) : 25;
}

int uccidi_a_caso(const std::vector<std::string>& comando, unsigned seme, const std::function<void()>& controlla) {
    using namespace std::chrono;
    auto inizio = steady_clock::now();
    if (attendi_processo(avvia_processo(comando)) != 0) {
        ADD_FAILURE() << "the run that is not killed failed";
        return 0;
    }
    auto durata = duration_cast<microseconds>(steady_clock::now() - inizio);
    controlla();
    std::mt19937 caso(seme);
    // A whole run of 80 ms gives delays from 0 to 80000 microseconds, so a kill can land anywhere
    // from the start to about the end.
    std::uniform_int_distribution<long> ritardo(0, durata.count());
    int completi = 0;
    // A fatal assertion inside controlla returns only from controlla, so the loop has to look for
    // it.
    for (int giro = 0; giro < giri_interruzioni() && !::testing::Test::HasFatalFailure(); ++giro) {
        SCOPED_TRACE("round " + std::to_string(giro));
        pid_t pid = avvia_processo(comando);
        std::this_thread::sleep_for(microseconds(ritardo(caso)));
        kill(pid, SIGKILL);
        // A child that ended before the signal stays a zombie until this wait, so its exit code 0
        // can still be read; a killed one gives -1.
        if (attendi_processo(pid) == 0) ++completi;
        controlla();
    }
    return completi;
}

pid_t avvia_processo(const std::vector<std::string>& argomenti) {
    std::vector<char*> argv;
    for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int attendi_processo(pid_t pid) {
    int st = 0;
    // waitpid takes -1 as any child and 0 as any in the process group, so a failed start must not
    // reach it.
    if (pid <= 0 || waitpid(pid, &st, 0) != pid) return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

bool strumento_presente(const char* nome) {
    return std::system((std::string("command -v ") + nome + " >/dev/null 2>&1").c_str()) == 0;
}

std::string esegui_comando(const std::string& comando) {
    std::string uscita;
    FILE* p = popen(comando.c_str(), "r");
    if (!p) return uscita;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0) uscita.append(buffer.data(), n);
    pclose(p);
    return uscita;
}

EsitoLimitato esegui_limitato(const std::vector<std::string>& argomenti, std::size_t memoria, int secondi) {
    EsitoLimitato esito;
#if defined(__SANITIZE_ADDRESS__)
    secondi *= 10;
#endif
    const int secondi_cpu = secondi;
    std::vector<char*> argv;
    for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int tubo[2];
    if (argv.size() < 2 || pipe(tubo) != 0) return esito;
    const pid_t pid = fork();
    if (pid < 0) {
        close(tubo[0]);
        close(tubo[1]);
        return esito;
    }
    if (pid == 0) {
        dup2(tubo[1], STDOUT_FILENO);
        close(tubo[0]);
        close(tubo[1]);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limite{memoria, memoria};
        if (setrlimit(RLIMIT_DATA, &limite) != 0) _exit(126);
#else
        (void)memoria;
#endif
        // The time limit counts the child's own processor time: a busy machine slows it without stopping it,
        // an endless loop still ends.
        const rlimit cpu{static_cast<rlim_t>(secondi_cpu), static_cast<rlim_t>(secondi_cpu) + 1};
        if (setrlimit(RLIMIT_CPU, &cpu) != 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While this copy of the write end is open, read would not see the end of the output.
    close(tubo[1]);
    using namespace std::chrono;
    // Wall time only for a child that waits on something and never uses its processor time.
    const auto scadenza = steady_clock::now() + seconds(secondi) * 20;
    std::array<char, 4096> buffer{};
    for (;;) {
        const auto resta = duration_cast<milliseconds>(scadenza - steady_clock::now()).count();
        if (resta <= 0) {
            esito.fuori_tempo = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd pf{tubo[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check above; with 5 seconds
        // asked, resta starts near 100000 ms.
        if (poll(&pf, 1, static_cast<int>(resta)) <= 0) continue;
        const ssize_t n = read(tubo[0], buffer.data(), buffer.size());
        if (n <= 0) break;  // the child closed its output: it has ended, or is about to
        esito.uscita.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(tubo[0]);
    int st = 0;
    if (waitpid(pid, &st, 0) != pid) return esito;
    esito.codice = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // Past its processor time the child gets SIGXCPU, past the hard limit SIGKILL.
    if (WIFSIGNALED(st) && (WTERMSIG(st) == SIGXCPU || WTERMSIG(st) == SIGKILL)) esito.fuori_tempo = true;
    return esito;
}

AltraIstanza::AltraIstanza(const std::string& cartella, const std::string& azienda, bool esclusiva) {
    if (pipe(pronta_) != 0 || pipe(fine_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // Without this the child's own copy would hold the pipe open, and the read loop below
        // would not end when the parent closes its end.
        close(fine_[1]);
        core::RecordStore store(cartella);
        char c = (esclusiva ? store.uso_esclusivo(azienda) : store.prendi_sessione(azienda)) ? 'y' : 'n';
        if (write(pronta_[1], &c, 1) != 1) _exit(2);
        // Until the parent lets go: its end of the pipe closes.
        while (read(fine_[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    char c = 0;
    // Waits for the child's answer, so the lock is settled when the constructor returns.
    if (read(pronta_[0], &c, 1) == 1) presa_ = c == 'y';
}

AltraIstanza::~AltraIstanza() {
    // Closing comes first because it ends the child's read; waiting before it would hang. After
    // the wait the child is gone, and its descriptors with it.
    close(fine_[1]);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    for (int fd : {pronta_[0], pronta_[1], fine_[0]}) close(fd);
}

bool esclusiva_per_altri(const std::string& cartella, const std::string& azienda) {
    pid_t pid = fork();
    if (pid == 0) {
        core::RecordStore store(cartella);
        _exit(store.uso_esclusivo(azienda) ? 0 : 1);
    }
    int stato = 0;
    waitpid(pid, &stato, 0);
    return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

bool blocco_per_altri(const std::string& cartella, const std::string& file, int64_t posizione) {
    pid_t pid = fork();
    if (pid == 0) {
        core::RecordStore store(cartella);
        _exit(store.blocco_tenuto(file, posizione) ? 0 : 1);
    }
    int stato = 0;
    waitpid(pid, &stato, 0);
    return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

}  // namespace test
