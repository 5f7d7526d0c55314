/*
 * Fills a data directory with its starting files and judges whether existing ones are of a format
 * this program can use. prepara_cartella_dati first asks whether the directory is new, then opens
 * one unit of work in which crea_se_manca makes each absent file from the built-in tables. A
 * single status, `primo`, runs through those steps: once it holds a failure, the later ones do
 * nothing and the unit is not confirmed. The format functions compare the marks in the shared and
 * year databases with FORMATO_ARCHIVI.
 */
#include "core/primo_avvio.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/store/catalogo.h"
#include "core/codici.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "core/semi.h"

namespace core {

namespace fs = std::filesystem;

namespace {
// Database files a cut-short first start may have left: the shared one and the demo company's.
bool file_del_primo_avvio(const std::string& nome) {
    const std::string prova(CODICE_AZIENDA_PROVA);
    if (nome == "comuni.sqlite" || nome == prova + ".sqlite") return true;
    // Four year digits, the company code and the seven characters of ".sqlite": with a two-letter
    // code, "2024AB.sqlite" has 4 + 2 + 7 = 13. The length test must stay first, since substr(4)
    // throws on a name shorter than four.
    return nome.size() == 4 + prova.size() + 7 && anno_valido(nome.substr(0, 4)) &&
           nome.substr(4) == prova + ".sqlite";
}
}  // namespace

// Ends without a full stop, so that the sentence built around it can add its own.
std::string testo_versione_piu_recente(int formato) {
    return "una versione più recente del programma (formato archivi " + std::to_string(formato) +
           "; questa versione usa il formato " + std::to_string(FORMATO_ARCHIVI) +
           "). Installare su questo PC la versione del programma che usano gli altri PC";
}

std::string testo_cartella_piu_recente(const std::string& cartella, int formato) {
    return "La cartella dei dati " + cartella + " è stata scritta da " + testo_versione_piu_recente(formato) + ".";
}

std::string testo_formato_illeggibile(const std::string& cartella, const std::string& percorso, int stato) {
    const std::string rimedio = stato == STATO_IN_USO
                                    ? "Avviare di nuovo il programma quando il file non è più in uso."
                                    : "Avviare di nuovo il programma; se il messaggio si ripete, "
                                      "ripristinare gli archivi da una copia di backup.";
    return "Non si può sapere con quale versione del programma sono stati scritti gli archivi della "
           "cartella dei dati " +
           cartella + ": il programma non prosegue, per non scriverli con un formato diverso dal loro. " +
           testo_file_illeggibile(percorso, stato) + " " + rimedio;
}

int leggi_formato_cartella(RecordStore& store, int& formato) {
    return store.formato_database(Ambito::Globale, {}, {}, formato);
}

int segna_formato_cartella(RecordStore& store) {
    return store.segna_formato_database(Ambito::Globale, {}, {}, FORMATO_ARCHIVI);
}

// An unreadable mark counts as 0 and the higher of the two is judged. With FORMATO_ARCHIVI at 4, a
// folder at 4 and a year at 5 give 5, while 4 and 3 give 0.
int formato_piu_recente(RecordStore& store, const std::string& azienda, const std::string& anno) {
    int piu_recente = 0;
    int formato = 0;
    if (leggi_formato_cartella(store, formato) == STATO_OK) piu_recente = formato;
    if (!azienda.empty() && !anno.empty() &&
        store.formato_database(Ambito::Anno, azienda, anno, formato) == STATO_OK)
        piu_recente = std::max(piu_recente, formato);
    return piu_recente > FORMATO_ARCHIVI ? piu_recente : 0;
}

bool anno_da_aggiornare(RecordStore& store, const std::string& azienda, const std::string& anno) {
    int proprio = 0;
    if (store.formato_database(Ambito::Anno, azienda, anno, proprio) != STATO_OK) return false;
    int cartella = 0;
    if (leggi_formato_cartella(store, cartella) != STATO_OK) cartella = 0;
    // Either mark is enough: folder 4 with year 0 is up to date, folder 3 with year 0 is not. A
    // folder mark that cannot be read counts as 0, leaving the year's own to decide.
    return std::max(proprio, cartella) < FORMATO_ARCHIVI;
}

bool cartella_dati_nuova(RecordStore& store) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(store.cartella(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // One database of another name settles the answer, even when the shared database is
        // missing.
        if (it->path().extension() == ".sqlite" && !file_del_primo_avvio(it->path().filename().string()))
            return false;
    }
    // The shipped files are made together: a shared database with any file at all is not new.
    return store.stato_database(Ambito::Globale, {}) == STATO_ERRORE_DOS;
}

int scrivi_elenco_aziende(File<RecAzienda>& dataz) {
    for (const auto& codice : codici_azienda()) {
        RecAzienda r;
        if (codice == "AB") r.ragione_sociale = "Azienda di prova";
        if (codice == "AC") r.ragione_sociale = "Azienda AAAAAAAAA";
        // Both flags follow from the name: 1 for "AB" and "AC", 0 for the other codes.
        r.codice_usato = r.azienda_attiva = r.ragione_sociale.empty() ? 0 : 1;
        if (int s = dataz.scrivi(codice, r, SCRIVI)) return s;
    }
    return STATO_OK;
}

namespace {

// Rows of a shipped table: tab-separated fields, "#" lines are comments.
std::vector<std::vector<std::string>> righe_tsv(const char* testo) {
    std::vector<std::vector<std::string>> righe;
    std::istringstream in(testo);
    std::string linea;
    while (std::getline(in, linea)) {
        // getline leaves the "\r" of a CRLF ending, which would otherwise stick to the last field.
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
        // The last field has no tab after it, so it is added here. A closing tab therefore yields
        // one more, empty field, which counts in the callers' size checks.
        campi.push_back(campo);
        righe.push_back(std::move(campi));
    }
    return righe;
}

// Creates a global file and fills it, inside the caller's unit of work. A file that is there is left alone;
// one that could not be looked at is reported and not made.
template <class R, class Riempi>
void crea_se_manca(RecordStore& store, const Archivio<R>& file, Segnalazioni& segnala, int& primo, Riempi riempi) {
    // After a failure the remaining calls fall through, so `primo` keeps the first status.
    if (primo != STATO_OK) return;
    NomeArchivio nome = NomeArchivio::globale(file.codice);
    int archivio = file.numero;
    int s = store.stato_file(nome);
    if (s == STATO_OK) return;
    if (s != STATO_ERRORE_DOS) {
        segnala.errore_archivio(s, OP_APERTURA_FILE, archivio, 4339);
        primo = s;
        return;
    }
    // Follows the step under way, so that a failure is reported as one of creation or of writing.
    int operazione = OP_CREAZIONE_ARCHIVI;
    s = crea_archivio(store, nome);
    File<R> h;
    if (s == STATO_OK) {
        operazione = OP_REGISTRAZIONE_DATI;
        s = h.apri(store, nome);
    }
    if (s == STATO_OK) s = riempi(h);
    segnala.errore_archivio(s, operazione, archivio, 4340);
    primo = s;
}

}  // namespace

int prepara_cartella_dati(Contesto& ctx) {
    RecordStore& store = *ctx.store;
    // Asked before the unit creates anything, because a shared database that already holds a file
    // no longer counts as new.
    const bool nuova = cartella_dati_nuova(store);
    Segnalazioni segnala;
    int primo = STATO_OK;
    {
        UnitaDiLavoro unita(store, NomeArchivio::globale("dataz"), true);
        primo = unita.stato();
        segnala.errore_archivio(primo, OP_CREAZIONE_ARCHIVI, ARCHIVIO_AZIENDE, 4339);
        if (nuova) crea_se_manca(store, AZIENDE, segnala, primo, scrivi_elenco_aziende);
        crea_se_manca(store, CODICI_IVA, segnala, primo, [](File<RecCodiceIva>& h) {
        for (const auto& r : righe_tsv(semi::CIVA)) {
            if (r.size() < 5) continue;
            RecCodiceIva c;
            c.codice_iva = r[1];
            imposta_campo(c, "aliquota", r[2]);
            imposta_campo(c, "percentuale_indetraibile", r[3]);
            c.descrizione = r[4];
            if (int s = h.scrivi(r[0], c, SCRIVI)) return s;
        }
        // The cast gives both returns of the lambda the type int, as its deduced return type
        // requires.
        return static_cast<int>(STATO_OK);
    });
        crea_se_manca(store, CONDIZIONI_PAGAMENTO, segnala, primo, [](File<RecCondizionePagamento>& h) {
        for (const auto& r : righe_tsv(semi::CPAG)) {
            if (r.size() < 8) continue;
            RecCondizionePagamento c;
            const char* nomi[] = {"descrizione",     "tipo_pagamento", "numero_rate", "intervallo_rate",
                                  "giorno_scadenza", "regola_agosto",  "salta_agosto"};
            // Names pair with columns by position, column 0 being the key: nomi[0] takes r[1],
            // nomi[6] takes r[7]. Reordering either side would put values in the wrong fields.
            for (int i = 0; i < 7; ++i) imposta_campo(c, nomi[i], r[i + 1]);
            if (int s = h.scrivi(r[0], c, SCRIVI)) return s;
        }
        return static_cast<int>(STATO_OK);
    });
        crea_se_manca(store, PARAMETRI, segnala, primo, [](File<RecParametri>& h) {
        RecParametri p;
        // Here a row is one field, name then value, and all rows go into the single record "1".
        for (const auto& r : righe_tsv(semi::PARAM))
            if (r.size() >= 2) imposta_campo(p, r[0], r[1]);
        return h.scrivi("1", p, SCRIVI);
    });
        // The supplied balance-sheet schemes, which every new company copies into its "cx".
        crea_se_manca(store, SCHEMI_FORNITI, segnala, primo, [](File<RecSchemaBilancio>& h) {
        for (const auto& r : righe_tsv(semi::WWCX)) {
            // The first field opens the key, joined to the second with no separator, so its width
            // must stay at three.
            if (r.size() < 5 || r[0].size() != 3) continue;
            RecSchemaBilancio c;
            c.descrizione_voce = r[2];
            c.formula = r[3];
            std::istringstream conti(r[4]);
            std::string conto;
            // Accounts start at index 1, and those beyond the array's end are dropped.
            for (std::size_t i = 1; i < c.conti.size() && conti >> conto; ++i) c.conti[i] = conto;
            if (int s = h.scrivi(r[0] + r[1], c, SCRIVI)) return s;
        }
        return static_cast<int>(STATO_OK);
    });
        crea_se_manca(store, PARAMETRI_NOTES, segnala, primo, [](File<RecParametriNotes>& h) {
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
    });
        crea_se_manca(store, NOTES, segnala, primo, [](File<RecNota>&) { return static_cast<int>(STATO_OK); });
        if (primo == STATO_OK) {
            // Reached only when each step succeeded, and its own failure becomes the result.
            primo = unita.conferma();
            segnala.errore_archivio(primo, OP_REGISTRAZIONE_DATI, ARCHIVIO_AZIENDE, 4340);
        }
    }
    // Shown after the block has closed the unit of work, so no message holds it open while the
    // user reads.
    segnala.mostra(ctx);
    ctx.stato_archivio = primo;
    return primo;
}

}  // namespace core
