#pragma once
// Shared state of the program: one instance, owned by the program and passed by reference.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/messaggi.h"
#include "core/store/records/azienda.h"
#include "core/store/records/parametri.h"

namespace core {

class RecordStore;
class Segnalazioni;
template <class R>
class File;
struct FileTenuti;
struct RecPianoConti;
struct RecContatore;
struct RecControlloAnno;
struct RecCodiceIva;

struct Contesto {
    Contesto();
    ~Contesto();
    Contesto(const Contesto&) = delete;
    Contesto& operator=(const Contesto&) = delete;

    // Services.
    RecordStore* store = nullptr;
    Messaggi* messaggi = nullptr;

    // Location and working context.
    std::string cartella_dati;  // data directory, ends in "/"
    std::string codice_azienda;
    std::string anno_lavoro;
    std::string maschera_data_anno;  // "__/__/" & anno_lavoro
    std::string inizio_anno;         // "01/01/" & anno_lavoro
    std::string data_oggi;           // "dd/mm/yyyy", taken at start-up
    std::string utente = "amministratore";
    std::string sistema_operativo = "Linux";
    std::array<std::string, 13> nomi_mesi{"",       "Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                          "Maggio", "Giugno",    "Luglio",   "Agosto",   "Settembre",
                                          "Ottobre", "Novembre", "Dicembre"};
    int16_t modo_euro = 1;
    RecParametri rec_param_lettura;
    RecAzienda rec_dataz_lettura;

    // Print settings.
    std::string carattere_stampa_corrente = "Courier New";
    double dimensione_carattere_stampa = 10;
    double righe_pagina = 65;
    std::string margine_sinistro = "10mm";
    std::string margine_superiore = "10mm";

    // Search hand-over.
    std::string chiave_ricerca;
    std::string risultato_ricerca;
    std::string nominativo_trovato;
    int16_t modo_ricerca_facilitata = 0;
    std::string chiave_dettaglio;
    std::string codice_conto_scelto;

    // Posting hand-over.
    std::string numero_registrazione_revisione;
    std::string serie_registro;
    int32_t contatore_appoggio = 0;
    int16_t sbilancio = 0;
    std::array<double, 5> scadenze_generate{};

    // Document images.
    std::string percorso_immagine;
    double chiave_immagine = 0;
    int16_t protocollo_immagine = 0;
    int16_t tipo_documento_immagine = 0;
    int16_t registra_immagine = 0;

    // Files kept open: "dataz" and "civa" while the program runs, "pc", "pr" and "ct" while a company is chosen.
    // They live in `tenuti` (file_dati.h), so that this header needs no store.
    std::unique_ptr<FileTenuti> tenuti;
    File<RecAzienda>& hnd_dataz;
    File<RecCodiceIva>& hnd_civa;
    File<RecPianoConti>& hnd_pc;
    File<RecContatore>& hnd_pr;
    File<RecControlloAnno>& hnd_ct;

    // Status and log.
    int stato_archivio = 0;
    std::string testo_log;
    // Reports held back while a write transaction is open (installa_segnalazioni).
    std::shared_ptr<Segnalazioni> segnalazioni_differite;

    // Flags.
    int16_t resta_nel_programma = 0;
    int16_t modo_nota_integrativa = 0;
    int16_t modo_foglio = 0;
    int16_t foglio_attivo = 0;
    int16_t scostamento_finestre = 0;

    bool azienda_scelta() const { return !codice_azienda.empty() && !anno_lavoro.empty(); }
    int messaggio(const std::string& prompt, int stile, const std::string& titolo = {}) {
        return messaggi ? messaggi->messaggio(prompt, stile, titolo) : RISPOSTA_OK;
    }
    void beep() {
        if (messaggi) messaggi->beep();
    }
};

}  // namespace core
