/*
 * Deletes the SQLite super-journals left in the store's folder, once the transactions that may
 * depend on them are settled. One pass over the folder groups the super-journals by company and
 * notes the databases with a journal beside them. Then, holding each company exclusively, it asks
 * for the state of those databases and removes the super-journals only if each one came out
 * settled. The order matters: SQLite takes a journal whose super-journal is gone as stale and
 * would not roll it back.
 */
#include "core/giornali_orfani.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

namespace core {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SUFFISSO_DATABASE = ".sqlite";
constexpr std::string_view SUFFISSO_GIORNALE = "-journal";
constexpr std::string_view SEGNO_SUPER = ".sqlite-mj";

bool finisce_con(const std::string& s, std::string_view fine) {
    return s.size() >= fine.size() && s.compare(s.size() - fine.size(), fine.size(), fine) == 0;
}

// The company and year of a database's file name; the year empty for a company's own database.
bool database_di(const RecordStore& store, const std::string& nome, std::string& azienda, std::string& anno) {
    if (!finisce_con(nome, SUFFISSO_DATABASE)) return false;
    const std::string base = nome.substr(0, nome.size() - SUFFISSO_DATABASE.size());
    const std::string percorso = store.cartella() + nome;
    // A name counts only if the store would build this very path from it, so unrelated files are
    // turned away.
    if (store.percorso_database(Ambito::Azienda, base) == percorso) {
        azienda = base;
        anno.clear();
        return true;
    }
    // "2023ROSSI" gives year "2023" and company "ROSSI"; more than four characters are needed, so
    // the company is never empty.
    if (base.size() > 4 && std::isdigit(static_cast<unsigned char>(base[0])) &&
        store.percorso_database(Ambito::Anno, base.substr(4), base.substr(0, 4)) == percorso) {
        azienda = base.substr(4);
        anno = base.substr(0, 4);
        return true;
    }
    return false;
}

}  // namespace

bool chiudi_giornale_sospeso(RecordStore& store, const std::string& nome_database) {
    std::string azienda, anno;
    // A name that is no database of the store has nothing to settle, so it holds nothing back.
    if (!database_di(store, nome_database, azienda, anno)) return true;
    int s = store.stato_database(anno.empty() ? Ambito::Azienda : Ambito::Anno, azienda, anno);
    return s == STATO_OK || s == STATO_ERRORE_DOS;
}

int rimuovi_super_journal_orfani(RecordStore& store, const std::string& azienda) {
    const std::string& D = store.cartella();
    std::map<std::string, std::vector<std::string>> super;  // company -> its super-journals
    std::vector<std::string> giornali;                       // the databases with a journal beside them
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(D, ec)) {
        const std::string n = e.path().filename().string();
        const auto p = n.find(SEGNO_SUPER);
        if (p != std::string::npos) {
            const std::string codice = n.substr(0, p);
            if ((azienda.empty() || codice == azienda) &&
                store.percorso_database(Ambito::Azienda, codice) == D + codice + std::string(SUFFISSO_DATABASE))
                super[codice].push_back(n);
        } else if (finisce_con(n, SUFFISSO_GIORNALE)) {
            // "ROSSI.sqlite-journal" is kept as "ROSSI.sqlite", the form database_di expects.
            giornali.push_back(n.substr(0, n.size() - SUFFISSO_GIORNALE.size()));
        }
    }
    int rimossi = 0;
    for (const auto& [codice, nomi] : super) {
        // Held by another instance: its own process may be writing one right now.
        if (!store.uso_esclusivo(codice)) continue;
        bool risolti = true;
        for (const auto& g : giornali) {
            std::string di, anno;
            // The call stands before && so that the remaining journals are still tried after one
            // has failed.
            if (database_di(store, g, di, anno) && di == codice) risolti = chiudi_giornale_sospeso(store, g) && risolti;
        }
        if (risolti) {
            for (const auto& n : nomi)
                if (fs::remove(D + n, ec)) ++rimossi;
        }
        store.fine_uso_esclusivo(codice);
    }
    return rimossi;
}

}  // namespace core
