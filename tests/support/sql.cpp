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

void guasta_letture(const std::string& percorso, const std::string& tabella, const std::string& da_chiave) {
    // json() of a text that is not JSON is an error raised row by row, as the view reaches that row.
    esegui_sql(percorso, "ALTER TABLE \"" + tabella + "\" RENAME TO \"" + tabella + "_guasta\"; CREATE VIEW \"" +
                             tabella + "\" AS SELECT * FROM \"" + tabella +
                             "_guasta\" WHERE json(CASE WHEN chiave >= '" + da_chiave +
                             "' THEN 'guasta' ELSE '1' END) IS NOT NULL;");
}

void ripara_letture(const std::string& percorso, const std::string& tabella) {
    esegui_sql(percorso, "DROP VIEW \"" + tabella + "\"; ALTER TABLE \"" + tabella + "_guasta\" RENAME TO \"" +
                             tabella + "\";");
}

void registro_acquisti_formato_1(const std::string& percorso) {
    esegui_sql(percorso,
               "ALTER TABLE ia DROP COLUMN percentuale_indetraibile; "
               "UPDATE _archivi SET tracciato = substr(tracciato, 1, length(tracciato) - 2), "
               "campi = replace(campi, ',percentuale_indetraibile', '') WHERE nome = 'ia';");
}

}  // namespace test
