#include "support/sql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace test {

void esegui_sql(const std::string& percorso, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* errore = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &errore);
    const std::string testo = errore ? errore : "";
    sqlite3_free(errore);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << testo;
}

}  // namespace test
