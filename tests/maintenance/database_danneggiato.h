#pragma once
// A damaged database as a backup taken of one would carry it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace test {

// A database that SQLite opens and its quick check rejects: 512-byte pages, a table of ten rows on page 2,
// whose page-type byte is then spoiled. 1 KB.
inline std::string database_danneggiato() {
    TempDir t;
    const std::string p = t.dir() + "d.sqlite";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "PRAGMA page_size=512; CREATE TABLE t(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                           "SELECT i + 1 FROM n WHERE i < 10) INSERT INTO t SELECT i FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::ifstream in(p, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(b.size(), 1024u);
    if (b.size() > 512) b[512] = static_cast<char>(0xFF);
    return b;
}

}  // namespace test
