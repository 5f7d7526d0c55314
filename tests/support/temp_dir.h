#pragma once
#include <filesystem>
#include <string>

namespace test {

// A fresh folder under the system temp dir, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // The path with a trailing "/", as the program keeps its data directory.
    std::string dir() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

}  // namespace test
