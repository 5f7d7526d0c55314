// Runs a fuzz target once over files and folders of inputs, in the ordinary build, so that the seed corpus and the
// inputs of mended faults stay mended without clang. Options: --max-rss-mb=N fails when the peak memory passes N MB.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// A sanitizer's shadow memory and quarantine multiply what a process holds: the limit speaks of a plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MEMORIA_MISURABILE = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MEMORIA_MISURABILE = false;
#else
constexpr bool MEMORIA_MISURABILE = true;
#endif
#else
constexpr bool MEMORIA_MISURABILE = true;
#endif

// The input being run, named on a crash: the signal handler may only write() it.
char input_corrente[4096];

void alla_caduta(int segnale) {
  const char testo[] = "replay: crash on input ";
  [[maybe_unused]] auto a = write(2, testo, sizeof testo - 1);
  [[maybe_unused]] auto b = write(2, input_corrente, std::strlen(input_corrente));
  [[maybe_unused]] auto c = write(2, "\n", 1);
  std::signal(segnale, SIG_DFL);
  std::raise(segnale);
}

long picco_mb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss / 1024;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  long massimo_mb = 0;
  std::vector<std::filesystem::path> file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--max-rss-mb=", 0) == 0) {
      if (MEMORIA_MISURABILE) massimo_mb = std::atol(arg.c_str() + 13);
    } else if (std::filesystem::is_directory(arg)) {
      std::vector<std::filesystem::path> cartella;
      for (const auto& voce : std::filesystem::directory_iterator(arg))
        if (voce.is_regular_file()) cartella.push_back(voce.path());
      std::sort(cartella.begin(), cartella.end());
      file.insert(file.end(), cartella.begin(), cartella.end());
    } else {
      file.emplace_back(arg);
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "replay: no input\n");
    return 2;
  }
  for (int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) std::signal(s, alla_caduta);
  for (const auto& percorso : file) {
    std::snprintf(input_corrente, sizeof input_corrente, "%s", percorso.c_str());
    std::ifstream in(percorso, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "replay: cannot read %s\n", percorso.c_str());
      return 2;
    }
    const std::vector<char> dati((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dati.data()), dati.size());
    if (massimo_mb > 0 && picco_mb() > massimo_mb) {
      std::fprintf(stderr, "replay: %s took the peak memory to %ld MB (limit %ld MB)\n", percorso.c_str(),
                   picco_mb(), massimo_mb);
      return 1;
    }
  }
  std::printf("replay: %zu inputs, peak memory %ld MB\n", file.size(), picco_mb());
  return 0;
}
