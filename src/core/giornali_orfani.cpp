#include "core/giornali_orfani.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

namespace core {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SUFFISSO_DATABASE = ".sqlite";
constexpr std::string_view SUFFISSO_GIORNALE = ".sqlite-journal";
constexpr std::string_view SEGNO_SUPER = ".sqlite-mj";

bool finisce_con(const std::string& s, std::string_view fine) {
    return s.size() >= fine.size() && s.compare(s.size() - fine.size(), fine.size(), fine) == 0;
}

// Plays back a hot journal beside one of the company's databases: any read does. False when the database could
// not be looked at.
bool risolvi_giornale(RecordStore& store, const std::string& codice, const std::string& nome_giornale) {
    const std::string db = nome_giornale.substr(0, nome_giornale.size() - SUFFISSO_GIORNALE.size());
    int s;
    if (db == codice) {
        s = store.stato_database(Ambito::Azienda, codice);
    } else if (db.size() == 4 + codice.size() && db.compare(4, codice.size(), codice) == 0 &&
               std::isdigit(static_cast<unsigned char>(db[0]))) {
        s = store.stato_database(Ambito::Anno, codice, db.substr(0, 4));
    } else {
        return true;  // another company's
    }
    return s == STATO_OK || s == STATO_ERRORE_DOS;
}

}  // namespace

int rimuovi_super_journal_orfani(RecordStore& store, const std::string& azienda) {
    const std::string& D = store.cartella();
    std::map<std::string, std::vector<std::string>> super;  // company -> its super-journals
    std::vector<std::string> giornali;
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
            giornali.push_back(n);
        }
    }
    int rimossi = 0;
    for (const auto& [codice, nomi] : super) {
        // Held by another instance: its own process may be writing one right now.
        if (!store.uso_esclusivo(codice)) continue;
        bool risolti = true;
        for (const auto& g : giornali) risolti = risolvi_giornale(store, codice, g) && risolti;
        if (risolti) {
            for (const auto& n : nomi)
                if (fs::remove(D + n, ec)) ++rimossi;
        }
        store.fine_uso_esclusivo(codice);
    }
    return rimossi;
}

}  // namespace core
