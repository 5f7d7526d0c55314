#include "office/immagini.h"

#include <cstdio>
#include <filesystem>

namespace office {

namespace fs = std::filesystem;

int formato_valido(int formato) { return formato >= 1 && formato <= 3 ? formato : 1; }

std::string estensione_immagine(int formato) {
    static const char* const estensioni[] = {".jpg", ".bmp", ".tif"};
    return estensioni[formato_valido(formato) - 1];
}

std::string radice_immagine(const std::string& cartella, const std::string& anno, const std::string& azienda,
                            bool acquisto, long registro, long numero) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%ld%05ld", registro, numero);
    return cartella + "/" + anno + azienda + (acquisto ? "-A-" : "-V-") + buf + "-";
}

std::string nome_file_immagine(const std::string& radice, int totale, int pagina, int formato) {
    return radice + (totale == 1 ? std::string("0") : std::to_string(pagina)) + estensione_immagine(formato);
}

std::optional<std::string> controlla_registrazione(const DatiRegistrazione& d) {
    if (!d.immagine) return "Non esiste l'immagine da registrare";
    if (d.cartella.empty()) return "Non è stato indicato il percorso";
    if (d.registro == 0) return "Non è stato inserito il numero del registro";
    if (!d.acquisto && d.numero == 0) return "Non è stato inserito il numero della fattura";
    if (d.acquisto && d.numero == 0) return "Non è stato inserito il numero del protocollo";
    std::error_code ec;
    if (!fs::is_directory(d.cartella, ec)) return "Il percorso non esiste";
    return std::nullopt;
}

Avanzamento avanza_pagina(bool da_registrazione, int totale, int& pagina) {
    if (pagina == totale) {
        if (da_registrazione) return Avanzamento::Chiudi;
        pagina = 1;
        return Avanzamento::NuovoDocumento;
    }
    if (pagina < totale) {
        ++pagina;
        return Avanzamento::Prossima;
    }
    return Avanzamento::Nessuno;  // the total was lowered below the page: kept as it is
}

std::vector<std::string> pagine_immagine(const std::string& radice, int formato) {
    std::error_code ec;
    const std::string unica = nome_file_immagine(radice, 1, 0, formato);
    if (fs::is_regular_file(unica, ec)) return {unica};
    std::vector<std::string> r;
    for (int p = 1; p <= 99; ++p) {
        std::string f = nome_file_immagine(radice, 2, p, formato);
        if (!fs::is_regular_file(f, ec)) break;
        r.push_back(f);
    }
    return r;
}

}  // namespace office
