#pragma once
// Document images: one file per scanned page of a purchase or sales document, named after the year, the
// company, the register side and number, the document's number and the page. SCANN writes them, SCANN1 finds
// them again by the same rule.
#include <optional>
#include <string>
#include <vector>

namespace office {

// ".jpg", ".bmp", ".tif" for `formato_immagine` 1 to 3; any other value counts as 1.
std::string estensione_immagine(int formato);
int formato_valido(int formato);

// folder + "/" + year + company + "-A-" or "-V-" + register + number ("00000") + "-".
std::string radice_immagine(const std::string& cartella, const std::string& anno, const std::string& azienda,
                            bool acquisto, long registro, long numero);
// The page's file: page "0" when the document has one page, else the page from 1.
std::string nome_file_immagine(const std::string& radice, int totale, int pagina, int formato);

// The save's checks in their order; the first failing one's warning, or nothing.
struct DatiRegistrazione {
    bool immagine = false;
    std::string cartella;
    long registro = 0;
    long numero = 0;
    bool acquisto = true;
};
std::optional<std::string> controlla_registrazione(const DatiRegistrazione& d);

// What follows a stored page: the total T and the page P of the cycle.
enum class Avanzamento { Chiudi, NuovoDocumento, Prossima, Nessuno };
// `da_registrazione`: opened after a posting (`registra_immagine` 1). Updates `pagina`.
Avanzamento avanza_pagina(bool da_registrazione, int totale, int& pagina);

// The stored pages of a document: "-0" alone, else "-1" onward up to the first gap.
std::vector<std::string> pagine_immagine(const std::string& radice, int formato);

}  // namespace office
