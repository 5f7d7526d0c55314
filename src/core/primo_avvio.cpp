#include "core/primo_avvio.h"

#include <filesystem>
#include <sstream>

#include "core/aziende.h"
#include "core/catalogo.h"
#include "core/errori.h"
#include "core/file_dati.h"
#include "core/records/tutti.h"
#include "core/semi.h"

namespace core {

namespace fs = std::filesystem;

bool cartella_dati_nuova(const std::string& cartella) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(cartella, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".sqlite") return false;
    }
    return true;
}

namespace {

// Rows of a shipped table: tab-separated fields, "#" lines are comments.
std::vector<std::vector<std::string>> righe_tsv(const char* testo) {
    std::vector<std::vector<std::string>> righe;
    std::istringstream in(testo);
    std::string linea;
    while (std::getline(in, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.empty() || linea[0] == '#') continue;
        std::vector<std::string> campi;
        std::string campo;
        for (char c : linea) {
            if (c == '\t') {
                campi.push_back(campo);
                campo.clear();
            } else {
                campo += c;
            }
        }
        campi.push_back(campo);
        righe.push_back(std::move(campi));
    }
    return righe;
}

// Creates a global file and fills it in one unit of work; nothing when it exists already.
template <class Riempi>
int crea_se_manca(Contesto& ctx, const char* codice, Riempi riempi) {
    NomeArchivio nome = NomeArchivio::globale(codice);
    if (ctx.store->esiste(nome)) return STATO_OK;
    if (crea_file(ctx, nome, 4339) != STATO_OK) return ctx.stato_archivio;
    FileHandle h;
    int s = h.apri(*ctx.store, nome);
    if (s == STATO_OK) {
        UnitaDiLavoro u(h);
        s = u.stato();
        if (s == STATO_OK) s = riempi(h);
        if (s == STATO_OK) s = u.conferma();
    }
    if (s != STATO_OK) {
        h.chiudi();
        ctx.store->elimina(nome);  // a half-filled file would be taken as complete at the next start
    }
    return errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, voce_catalogo(codice)->archivio, 4340);
}

}  // namespace

int prepara_cartella_dati(Contesto& ctx) {
    int primo = STATO_OK;
    auto annota = [&](int s) {
        if (primo == STATO_OK) primo = s;
    };
    if (cartella_dati_nuova(ctx.cartella_dati)) annota(ricrea_elenco_aziende(ctx));

    annota(crea_se_manca(ctx, "civa", [](FileHandle& h) {
        for (const auto& r : righe_tsv(semi::CIVA)) {
            if (r.size() < 5) continue;
            RecCodiceIva c;
            c.codice_iva = r[1];
            imposta_campo(c, "aliquota", r[2]);
            imposta_campo(c, "percentuale_indetraibile", r[3]);
            c.descrizione = r[4];
            if (int s = h.scrivi(r[0], c, SCRIVI)) return s;
        }
        return static_cast<int>(STATO_OK);
    }));
    annota(crea_se_manca(ctx, "cpag", [](FileHandle& h) {
        for (const auto& r : righe_tsv(semi::CPAG)) {
            if (r.size() < 8) continue;
            RecCondizionePagamento c;
            const char* nomi[] = {"descrizione",     "tipo_pagamento", "numero_rate", "intervallo_rate",
                                  "giorno_scadenza", "regola_agosto",  "salta_agosto"};
            for (int i = 0; i < 7; ++i) imposta_campo(c, nomi[i], r[i + 1]);
            if (int s = h.scrivi(r[0], c, SCRIVI)) return s;
        }
        return static_cast<int>(STATO_OK);
    }));
    annota(crea_se_manca(ctx, "param", [](FileHandle& h) {
        RecParametri p;
        for (const auto& r : righe_tsv(semi::PARAM))
            if (r.size() >= 2) imposta_campo(p, r[0], r[1]);
        return h.scrivi("1", p, SCRIVI);
    }));
    annota(crea_se_manca(ctx, "parnot", [](FileHandle& h) {
        RecParametriNotes p;
        for (int i = 1; i <= 5; ++i) {
            p.colori_notebook[i] = 0xFFFFFF;
            p.etichette_notebook[i] = "Note " + std::to_string(i);
        }
        for (int i = 1; i <= 8; ++i) {
            p.colori_schede[i] = 0xFFFFFF;
            p.etichette_schede[i] = "Scheda " + std::to_string(i);
        }
        p.colore_copertina = 0x808080;
        return h.scrivi("1", p, SCRIVI);
    }));
    annota(crea_se_manca(ctx, "nn", [](FileHandle&) { return static_cast<int>(STATO_OK); }));
    return primo;
}

}  // namespace core
