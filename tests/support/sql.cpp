/*
 * Changes SQLite files by raw SQL, without going through the store. The helpers build their
 * statements as text and pass them to esegui_sql, which opens a connection of its own and closes
 * it again, so nothing stays open between calls. A failed statement is a fatal failure that
 * returns from esegui_sql alone: its caller goes on unless it checks.
 */
#include "support/sql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <regex>

namespace test {

void esegui_sql(const std::string& percorso, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* errore = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &errore);
    // The text is copied before it is freed, and the connection closed before the assertion, which
    // returns at once when it fails.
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
    // The view goes first, since the table cannot take back a name still in use.
    esegui_sql(percorso, "DROP VIEW \"" + tabella + "\"; ALTER TABLE \"" + tabella + "_guasta\" RENAME TO \"" +
                             tabella + "\";");
}

void togli_campi(const std::string& percorso, const std::string& tabella, const std::vector<std::string>& campi) {
    std::string sql, elenco;
    // For fields a and b, elenco becomes ",a,b" and the template loses its last 2 * 2 = 4
    // characters.
    for (const std::string& c : campi) {
        sql += "ALTER TABLE \"" + tabella + "\" DROP COLUMN " + c + ";";
        elenco += "," + c;
    }
    // Each field is one symbol and its comma in the template.
    sql += "UPDATE _archivi SET tracciato = substr(tracciato, 1, length(tracciato) - " +
           std::to_string(2 * campi.size()) + "), campi = replace(campi, '" + elenco + "', '') WHERE nome = '" +
           tabella + "';";
    esegui_sql(percorso, sql);
}

void registro_acquisti_formato_1(const std::string& percorso) {
    togli_campi(percorso, "ia", {"percentuale_indetraibile", "periodo_liquidazione"});
    for (const char* t : {"iv", "ic"}) togli_campi(percorso, t, {"periodo_liquidazione"});
    esegui_sql(percorso, "PRAGMA user_version = 0");
}

void marchi_formato(const std::string& cartella, int formato) {
    esegui_sql(cartella + "comuni.sqlite", "PRAGMA user_version = " + std::to_string(formato));
    // Matches 2024AB.sqlite but not comuni.sqlite, whose mark was just set.
    const std::regex anno("[0-9]{4}[A-Z0-9]{2}\\.sqlite");
    for (const auto& e : std::filesystem::directory_iterator(cartella))
        if (std::regex_match(e.path().filename().string(), anno))
            esegui_sql(e.path().string(), "PRAGMA user_version = 0");
}

}  // namespace test
