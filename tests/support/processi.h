#pragma once
// Other programs in tests: the worker instances of the concurrency tests and command-line readers of output.
#include <sys/types.h>

#include <string>
#include <vector>

namespace test {

// Starts a program (argv[0] is its path) without a shell; -1 when it cannot start.
pid_t avvia_processo(const std::vector<std::string>& argomenti);
// Waits for it; its exit code, -1 when it did not exit normally.
int attendi_processo(pid_t pid);
// Whether a command is on the PATH.
bool strumento_presente(const char* nome);
// Runs a shell command line and returns what it printed.
std::string esegui_comando(const std::string& comando);

}  // namespace test
