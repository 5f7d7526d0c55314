#pragma once
// Raw SQL on a data file, for tests that plant a fault (a trigger that refuses a write) or a stored state the
// program cannot produce.
#include <string>
#include <vector>

namespace test {

void esegui_sql(const std::string& percorso, const std::string& sql);

// A file whose reads fail part-way: `tabella` is put behind a view of the same name that fails on every record
// whose key is `da_chiave` or above, so a scan in key order hands out what comes before and then stops on an
// error. The records stay as they were, under "<tabella>_guasta".
void guasta_letture(const std::string& percorso, const std::string& tabella, const std::string& da_chiave);
// Puts the table back in place of the view.
void ripara_letture(const std::string& percorso, const std::string& tabella);

// A data file as a release that did not have its last fields wrote it: `campi`, the last fields of `tabella` in
// their order (each of one symbol in its template), dropped with their catalogue entry.
void togli_campi(const std::string& percorso, const std::string& tabella, const std::vector<std::string>& campi);
// The register lines of a year database as format 1 wrote them: without the settlement period that counted them,
// nor (purchases) their non-deductible share; the database without a mark of its own.
void registro_acquisti_formato_1(const std::string& percorso);
// The marks of a data folder as an earlier release of `formato` left them: the shared database's, and no year
// database's.
void marchi_formato(const std::string& cartella, int formato);

}  // namespace test
