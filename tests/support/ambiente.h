#pragma once
// A program context on a fresh data directory, with a message box that records every message.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/store.h"
#include "support/temp_dir.h"

namespace test {

struct Ambiente {
    TempDir dir;
    core::RecordStore store{dir.dir()};
    core::MessaggiRegistrati messaggi;
    core::Contesto ctx;
    // Files of the row writes and deletes the store refused for lack of a unit of work; each one also fails the
    // running test, since every write of the program and of its fixtures belongs in a unit.
    std::vector<std::string> fuori_unita;

    Ambiente();
    // Chooses a company and year for the context (no files are made).
    void scegli(const std::string& azienda, const std::string& anno);
    // Makes the given year files of the chosen company with the program's own create procedure, and seeds the
    // counters "pr" needs for numbering.
    void crea_file_anno(const std::vector<std::string>& codici);
};

}  // namespace test
