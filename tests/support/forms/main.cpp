// Entry point of every forms test executable: a QApplication on the offscreen platform, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Settings and standard folders of each test process stay apart from the user's and from each other's.
    test::TempDir casa;
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        std::filesystem::path p = casa.path() / v;
        std::filesystem::create_directories(p);
        setenv(v, p.c_str(), 1);
    }
    int codice;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        codice = RUN_ALL_TESTS();
    }
    return codice;
}
