#pragma once
// Every data file, declared once. The table below gives each file its typed declaration (what handles open),
// its archive number, and its entry in the catalogue, in the creation of a new company and in a new year.
// Light on purpose: the records are only named here.

namespace core {

enum class Ambito { Globale, Azienda, Anno };

// A data file whose records are `R`.
template <class R>
struct Archivio {
    using Record = R;
    const char* codice;
    Ambito ambito;
    int numero;             // archive number: how the error reporter names the file
    const char* nome;       // the archive's name in the error reporter's text
    const char* tracciato;  // the stored template, case of "x"/"X" kept
    int lunghezza_chiave;
    int ordine_creazione = 0;  // place among the files a new company makes; 0: a new company does not make it
    bool anno_nuovo = false;   // a new year makes it again
    // What the entries of some indexes carry, for the reads along them that want no more (RecordStore::crea).
    const char* coperture = "";
};

// A work copy of a file under another code and scope.
template <class R>
constexpr Archivio<R> copia_di(const Archivio<R>& originale, const char* codice, Ambito ambito) {
    return {codice, ambito, originale.numero, originale.nome, originale.tracciato, originale.lunghezza_chiave};
}

// The deferred-VAT situation's columns, carried by the document-date index of both sides.
#define SITUAZIONE_IVA_SOSPESA \
    "data_documento=registro,numero_documento,data_incasso,codice_conto,imposta,totale_documento"

// One row per file: declaration, record, code, scope, archive number and name, template, key length, place in
// a new company's creation ("pr" last, once "pc" holds its entries), made again by a new year, and what some of
// its indexes carry.
//
// "civa", "param", "parnot", "cpag" and "nn" are shipped, never created by the program: their templates
// follow their record layouts. "civa" index 1 keeps 10 characters (the posting forms take 2-character codes,
// so any two codes they can type stay apart); "cpag" index 1 keeps 30, the length of a payment-terms
// description. The work copies of the journal re-layout and of the index rebuild take the rest from the file
// they copy.
// "ia" ends with fields of ours, the non-deductible share its line was registered with and the settlement period
// that counted it ("iv" and "ic" the period alone): the last fields, so that the upgrade of an older folder adds
// columns and moves nothing (RecordStore::allunga). "is", "if", "sd" and "sf" end with three fields of ours, the
// payment that closed the part (its date, posting and year), added the same way by the upgrade from format 2.
// "pd" is ours: what paid each document, made by a new company and by the upgrade of an older folder.
// clang-format off
#define BRIXO_ARCHIVI(FILE, COPIA)                                                                              \
    /* Global files. */                                                                                        \
    FILE(AZIENDE, RecAzienda, "dataz", Globale, 3, "azienda", "x40$,$,$,$,%,%,$", 2, 0, false)                 \
    FILE(CODICI_IVA, RecCodiceIva, "civa", Globale, 9, "codici iva", "x10$,#,%,$", 2, 0, false)                \
    FILE(PARAMETRI, RecParametri, "param", Globale, 22, "parametri",                                           \
         "A51$,A51$,A51$,&,$,$,$,$,$,A12#,#,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,&,&,#" \
         ",#,#,#,#,#,#,#,#,$,A21$,$,$,$,$,$,$,$,$,$,$,$,$,$", 1, 0, false)                                      \
    FILE(PARAMETRI_NOTES, RecParametriNotes, "parnot", Globale, 47, "param. notes",                           \
         "A11&,A11$,A11%,A11&,A11$,A11%,&,$,$,$,$,$,$,$", 1, 0, false)                                          \
    FILE(CONDIZIONI_PAGAMENTO, RecCondizionePagamento, "cpag", Globale, 20, "codici pag.", "x30$,$,%,%,%,%,%", \
         4, 0, false)                                                                                          \
    FILE(AGENDA, RecAgenda, "gg", Globale, 21, "agenda", "$,$", 30, 0, false)                                  \
    FILE(NOTES, RecNota, "nn", Globale, 48, "notes", "$,$,$,$,$,&", 4, 0, false)                               \
    FILE(DESCRIZIONI, RecDescrizione, "dx", Globale, 52, "DX", "X50$,#", 50, 0, false)                         \
    COPIA(MOV_CONTABILI_LAVORO, "tempMC", Globale, MOV_CONTABILI)                                             \
    COPIA(PIANO_CONTI_LAVORO, "temppc", Globale, PIANO_CONTI)                                                 \
    COPIA(SCHEMI_FORNITI, "wwcx", Globale, SCHEMI_BILANCIO)                                                   \
    /* Company files. */                                                                                       \
    FILE(CAUSALI_AUTOMATICHE, RecCausaleAutomatica, "ax", Azienda, 10, "auto prima nota",                      \
         "$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$", 30, 8, false)                                           \
    FILE(BILANCIO_CEE, RecBilancioCee, "ce", Azienda, 27, "bilancio cee", "$,$,$", 3, 14, false)               \
    FILE(BENI, RecBeneAmmortizzabile, "ba", Azienda, 34, "beni amm.",                                          \
         "X30$,$,$,#,$,$,#,#,#,%,$,%,%,%,$,$,A61%,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61$,A61%,$,$,$,#,#,#", \
         5, 15, false)                                                                                         \
    FILE(IVA_SOSPESA, RecIvaSospesa, "is", Azienda, 49, "iva sospesa", "X20$,$,X8$,$,$,$,#,#,#,$,#,$,$,#,#,$,$,$", \
         8, 16, false, SITUAZIONE_IVA_SOSPESA)                                                                     \
    FILE(SCHEMI_BILANCIO, RecSchemaBilancio, "cx", Azienda, 50, "bilancio pers.", "$,$,A51$,$,$,#,#", 50, 18,  \
         false)                                                                                                \
    FILE(ULTIME_RIGHE, RecUltimeRighe, "nx", Azienda, 51, "NX", "$,$,$,$,#,#", 10, 19, false)                  \
    FILE(IVA_SOSPESA_FORNITORI, RecIvaSospesa, "if", Azienda, 53, "iva sospesa forn.",                         \
         "X50$,$,X8$,$,$,$,#,#,#,$,#,$,$,#,#,$,$,$", 8, 17, false, SITUAZIONE_IVA_SOSPESA)                           \
    FILE(PAGAMENTI_DOCUMENTI, RecPagamentoDocumento, "pd", Azienda, 55, "pagamenti documenti",                  \
         "X50$,X12$,$,$,$,$,$,$,$,$,$,#,$,$,$", 80, 20, false)                                                   \
    /* Year files. */                                                                                          \
    FILE(PIANO_CONTI, RecPianoConti, "pc", Anno, 1, "piano conti",                                             \
         "x30$,$,$,X16$,$,$,x2$,$,#,#,#,#,$,$,X10$,X5$,$,X15$,$,x2$,$,$,$,$,$,$,$,$,#,%,%,%,%,%,%,%,$,#,$,$,#,%,$" \
         ",#,#,%,$,#,%,$,$,%,$,$,$,#,#,x31$,x32$,A31$,A31$,A31$", 5, 2, true)                                    \
    FILE(CT, RecControlloAnno, "ct", Anno, 2, "ct", "$,$,$,$,$,$", 1, 1, true)                                  \
    FILE(PROGRESSIVI, RecContatore, "pr", Anno, 4, "progressivi", "&,$", 10, 23, true)                         \
    FILE(IVA_VENDITE, RecIvaVendite, "iv", Anno, 5, "iva vendite", "$,x5$,$,x5$,#,$,$,#,$,x6$,$,$", 8, 3,    \
         true)                                                                                                 \
    FILE(IVA_ACQUISTI, RecIvaAcquisti, "ia", Anno, 6, "iva acquisti", "$,x5$,$,$,x5$,#,$,$,#,$,x6$,$,$,%,$", 8,  \
         4, true)                                                                                                 \
    FILE(IVA_CORRISPETTIVI, RecIvaCorrispettivi, "ic", Anno, 7, "iva corrisp.", "$,x5$,x8$,#,$,$,#,$,$,x6$,$,#,$", \
         8, 5, true)                                                                                           \
    FILE(MOV_CONTABILI, RecMovContabile, "mc", Anno, 8, "mov. contabili",                                      \
         "x8$,$,$,$,$,#,#,x8$,$,x39$,x13$,x34$,$,$,%,$", 8, 7, true,                                            \
         "data_registrazione=codice_conto,importo_dare,importo_avere,tipo_documento;"                           \
         "riferimento_partita=codice_conto,importo_dare,importo_avere")                                        \
    FILE(SALDI_IVA, RecSaldiIva, "si", Anno, 11, "saldi iva", "#############", 1, 9, true)                      \
    FILE(SCADENZE_CLIENTI_RD, RecScadenzaClienteRd, "sd", Anno, 17, "scad. clienti rd",                        \
         "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#,$,$,$", 8, 10, true)                                                       \
    FILE(SCADENZE_CLIENTI_RB, RecScadenzaClienteRb, "st", Anno, 18, "scad. clienti rb", "$,$,x5$,#,x8$,$,$,$", \
         8, 11, true)                                                                                          \
    FILE(SCADENZE_FORNITORI, RecScadenzaFornitore, "sf", Anno, 19, "scad. fornitori",                          \
         "$,$,x5$,#,x8$,$,x13$,$,$,$,$,$", 8, 12, true)                                                               \
    FILE(RIGHE_DOCUMENTO, RecRigaDocumento, "tt", Anno, 25, "tt", "x8$,$,$,$,$", 8, 6, true)                   \
    FILE(CONTI_FREQUENTI, RecContoFrequente, "ff", Anno, 33, "facil.", "$,$,#", 5, 13, true)                   \
    FILE(RITENUTE, RecRitenuta, "ra", Anno, 35, "ritenute acconto", "x8$,x5$,x13$,#,#,#,#,#,$,#,$,$,$,#,#,#,#", \
         8, 21, true)                                                                                          \
    FILE(BILANCIO_PREVISIONALE, RecBilancioPrevisionale, "bp", Anno, 36, "bilancio prev.", "$,A13#", 5, 22,    \
         true)                                                                                                 \
    FILE(STAMPE_DEFINITIVE, RecStampaDefinitiva, "sp", Anno, 54, "stampe definitive", "$,$,$,&,&,&,&,$,$,$,$", \
         40)
// clang-format on

#define BRIXO_NIENTE_(...)
#define BRIXO_NOMINA_RECORD_(nome, R, ...) struct R;
#define BRIXO_NUMERO_ARCHIVIO_(nome, R, codice, ambito, numero, ...) ARCHIVIO_##nome = numero,
#define BRIXO_DICHIARA_ARCHIVIO_(nome, R, codice, ambito, ...) \
    inline constexpr Archivio<R> nome{codice, Ambito::ambito, __VA_ARGS__};
#define BRIXO_DICHIARA_COPIA_(nome, codice, ambito, originale) \
    inline constexpr auto nome = copia_di(originale, codice, Ambito::ambito);

BRIXO_ARCHIVI(BRIXO_NOMINA_RECORD_, BRIXO_NIENTE_)

// Archive numbers: how the error reporter names a data file.
enum NumeroArchivio : int { BRIXO_ARCHIVI(BRIXO_NUMERO_ARCHIVIO_, BRIXO_NIENTE_) };

BRIXO_ARCHIVI(BRIXO_DICHIARA_ARCHIVIO_, BRIXO_NIENTE_)
BRIXO_ARCHIVI(BRIXO_NIENTE_, BRIXO_DICHIARA_COPIA_)

#undef BRIXO_NOMINA_RECORD_
#undef BRIXO_NUMERO_ARCHIVIO_
#undef BRIXO_DICHIARA_ARCHIVIO_
#undef BRIXO_DICHIARA_COPIA_

}  // namespace core
