#pragma once
// The catalogue of data files: code, scope, archive number and name (for the error reporter), template and
// key length, and the record type's field names. Table and column names reach SQL only from here.
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.h"

namespace core {

// Archive numbers: how the error reporter names a data file.
enum NumeroArchivio : int {
    ARCHIVIO_PIANO_CONTI = 1,
    ARCHIVIO_CT = 2,
    ARCHIVIO_AZIENDE = 3,
    ARCHIVIO_PROGRESSIVI = 4,
    ARCHIVIO_IVA_VENDITE = 5,
    ARCHIVIO_IVA_ACQUISTI = 6,
    ARCHIVIO_IVA_CORRISPETTIVI = 7,
    ARCHIVIO_MOV_CONTABILI = 8,
    ARCHIVIO_CODICI_IVA = 9,
    ARCHIVIO_CAUSALI_AUTOMATICHE = 10,
    ARCHIVIO_SALDI_IVA = 11,
    ARCHIVIO_SCADENZE_CLIENTI_RD = 17,
    ARCHIVIO_SCADENZE_CLIENTI_RB = 18,
    ARCHIVIO_SCADENZE_FORNITORI = 19,
    ARCHIVIO_CONDIZIONI_PAGAMENTO = 20,
    ARCHIVIO_AGENDA = 21,
    ARCHIVIO_PARAMETRI = 22,
    ARCHIVIO_RIGHE_DOCUMENTO = 25,
    ARCHIVIO_BILANCIO_CEE = 27,
    ARCHIVIO_CONTI_FREQUENTI = 33,
    ARCHIVIO_BENI = 34,
    ARCHIVIO_RITENUTE = 35,
    ARCHIVIO_BILANCIO_PREVISIONALE = 36,
    ARCHIVIO_PARAMETRI_NOTES = 47,
    ARCHIVIO_NOTES = 48,
    ARCHIVIO_IVA_SOSPESA = 49,
    ARCHIVIO_SCHEMI_BILANCIO = 50,
    ARCHIVIO_ULTIME_RIGHE = 51,
    ARCHIVIO_DESCRIZIONI = 52,
    ARCHIVIO_IVA_SOSPESA_FORNITORI = 53,
};

struct VoceCatalogo {
    std::string codice;
    Ambito ambito;
    int archivio;
    std::string tracciato;
    int lunghezza_chiave;
    std::vector<std::string> nomi_campi;
};

// nullptr when the code is not in the catalogue.
const VoceCatalogo* voce_catalogo(std::string_view codice);
const std::vector<VoceCatalogo>& catalogo();

// Archive name shown by the error reporter; empty for a number that names no file.
std::string nome_archivio(int archivio);

// A catalogue file made empty from its entry, unreported. `crea_archivio` leaves a file that exists as it is
// (status 2); `sostituisci_archivio` replaces it, for the rebuilds that remake a whole file. Status 22 for a
// code that is not in the catalogue or a name of another scope.
int crea_archivio(RecordStore& store, const NomeArchivio& nome);
int sostituisci_archivio(RecordStore& store, const NomeArchivio& nome);

// Order in which a new company's files are made ("pr" last, once "pc" holds its entries).
const std::vector<std::string>& ordine_creazione_azienda();
// The year files among them, in the same order.
std::vector<std::string> file_anno();

}  // namespace core
