#pragma once
// A full disk for SQLite in this process: while a DiscoPieno is alive, a write that would make a file whose path
// contains the given text grow fails with SQLITE_FULL, as on a disk without free blocks; writes inside a file's
// present size (a rollback putting pages back) still pass. The pass-through file layer is the default for every
// connection opened after `installa_disco_pieno`, so a test program installs it before its first connection.
#include <string>

namespace test {

bool installa_disco_pieno();

class DiscoPieno {
public:
    explicit DiscoPieno(const std::string& parte_del_percorso);
    ~DiscoPieno();
    DiscoPieno(const DiscoPieno&) = delete;
    DiscoPieno& operator=(const DiscoPieno&) = delete;
    int rifiutate() const;  // writes refused so far
};

}  // namespace test
