#pragma once
// Opening, creating and closing data files by the naming rule. Each form or procedure owns its handles.
#include <string_view>

#include "core/contesto.h"
#include "core/store/archivi.h"
#include "core/store/records/azienda.h"
#include "core/store/records/bilancio_previsionale.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/condizione_pagamento.h"
#include "core/store/records/contatore.h"
#include "core/store/records/conto_frequente.h"
#include "core/store/records/controllo_anno.h"
#include "core/store/records/descrizione.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/parametri.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/saldi_iva.h"
#include "core/store/records/scadenza_cliente_rb.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/store/records/schema_bilancio.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/riga_documento.h"
#include "core/store/records/ritenuta.h"
#include "core/store/records/ultime_righe.h"
#include "core/store/store.h"

namespace core {

// The files the shared state keeps open.
struct FileTenuti {
    File<RecAzienda> dataz;
    File<RecCodiceIva> civa;
    File<RecPianoConti> pc;
    File<RecContatore> pr;
    File<RecControlloAnno> ct;
};

// The name of a catalogue file for the current company and year.
NomeArchivio nome_file(const Contesto& ctx, std::string_view codice);
NomeArchivio nome_file(const Contesto& ctx, Ambito ambito, std::string_view codice);
template <class R>
NomeArchivio nome_file(const Contesto& ctx, const Archivio<R>& archivio) {
    return nome_file(ctx, archivio.ambito, archivio.codice);
}

// Reports the status of an open (stored in ctx.stato_archivio); returns it.
int esito_apertura(Contesto& ctx, int stato, int archivio, int posizione);

// Opens a file; a missing file is reported ("ERRORE DOS") and not created.
template <class R>
int apri_file(Contesto& ctx, File<R>& h, const Archivio<R>& archivio, int posizione) {
    return esito_apertura(ctx, h.apri(*ctx.store, nome_file(ctx, archivio)), archivio.numero, posizione);
}
// Closes a file that is open (a closed one is left alone); failures are reported.
int esito_chiusura(Contesto& ctx, int stato, const NomeArchivio& nome, int posizione);
template <class R>
int chiudi_file(Contesto& ctx, File<R>& h, int posizione) {
    if (!h.aperto()) return STATO_OK;
    NomeArchivio nome = h.nome();
    return esito_chiusura(ctx, h.chiudi(), nome, posizione);
}
// Creates a catalogue file empty with its template and key length; failures are reported, a file that
// exists among them (it is never replaced).
int crea_file(Contesto& ctx, const NomeArchivio& nome, int posizione);

namespace detail {
// Creates a missing file with what goes with it (the counters that mark it); reported.
int crea_file_mancante(Contesto& ctx, std::string_view codice, int posizione_creazione);
}  // namespace detail

// Opens a file that older companies or years may lack, creating it first when it is missing; after a creation
// `predisponi` (when given) seeds what goes with the new file.
template <class R>
int apri_o_crea_file(Contesto& ctx, File<R>& h, const Archivio<R>& archivio, int posizione_creazione,
                     int posizione_apertura, void (*predisponi)(Contesto&) = nullptr) {
    NomeArchivio nome = nome_file(ctx, archivio);
    int s = h.apri(*ctx.store, nome);
    if (s != STATO_ERRORE_DOS) return esito_apertura(ctx, s, archivio.numero, posizione_apertura);
    if (detail::crea_file_mancante(ctx, archivio.codice, posizione_creazione) != STATO_OK)
        return ctx.stato_archivio;
    s = h.apri(*ctx.store, nome);
    ctx.stato_archivio = s;
    if (s != STATO_OK) return s;
    if (predisponi) predisponi(ctx);
    ctx.stato_archivio = s;
    return s;
}

// Opens and closes with the positions of their callers.
inline int apri_parametri(Contesto& c, File<RecParametri>& h) { return apri_file(c, h, PARAMETRI, 1310); }
inline int chiudi_parametri(Contesto& c, File<RecParametri>& h) { return chiudi_file(c, h, 1313); }
inline int apri_descrizioni(Contesto& c, File<RecDescrizione>& h) {
    return apri_o_crea_file(c, h, DESCRIZIONI, 4339, 9721);
}
inline int chiudi_descrizioni(Contesto& c, File<RecDescrizione>& h) { return chiudi_file(c, h, 3008); }
inline int apri_schemi_bilancio(Contesto& c, File<RecSchemaBilancio>& h) {
    return apri_o_crea_file(c, h, SCHEMI_BILANCIO, 4337, 9721);
}
inline int chiudi_schemi_bilancio(Contesto& c, File<RecSchemaBilancio>& h) { return chiudi_file(c, h, 3008); }
// A missing "ra" is made with its counter "mra" at 0; a counter already there keeps its value.
inline int apri_ritenute(Contesto& c, File<RecRitenuta>& h) { return apri_o_crea_file(c, h, RITENUTE, 2340, 9721); }
inline int chiudi_ritenute(Contesto& c, File<RecRitenuta>& h) { return chiudi_file(c, h, 3008); }
inline int apri_bilancio_previsionale(Contesto& c, File<RecBilancioPrevisionale>& h) {
    return apri_o_crea_file(c, h, BILANCIO_PREVISIONALE, 21340, 21721);
}
inline int chiudi_bilancio_previsionale(Contesto& c, File<RecBilancioPrevisionale>& h) {
    return chiudi_file(c, h, 3008);
}
inline int apri_conti_frequenti(Contesto& c, File<RecContoFrequente>& h) {
    return apri_file(c, h, CONTI_FREQUENTI, 19);
}
inline int chiudi_conti_frequenti(Contesto& c, File<RecContoFrequente>& h) { return chiudi_file(c, h, 42); }
inline int apri_iva_acquisti(Contesto& c, File<RecIvaAcquisti>& h) { return apri_file(c, h, IVA_ACQUISTI, 23); }
inline int chiudi_iva_acquisti(Contesto& c, File<RecIvaAcquisti>& h) { return chiudi_file(c, h, 42); }
inline int apri_iva_corrispettivi(Contesto& c, File<RecIvaCorrispettivi>& h) {
    return apri_file(c, h, IVA_CORRISPETTIVI, 24);
}
inline int chiudi_iva_corrispettivi(Contesto& c, File<RecIvaCorrispettivi>& h) { return chiudi_file(c, h, 43); }
inline int apri_iva_vendite(Contesto& c, File<RecIvaVendite>& h) { return apri_file(c, h, IVA_VENDITE, 25); }
inline int chiudi_iva_vendite(Contesto& c, File<RecIvaVendite>& h) { return chiudi_file(c, h, 44); }
inline int apri_saldi_iva(Contesto& c, File<RecSaldiIva>& h) { return apri_file(c, h, SALDI_IVA, 34); }
inline int chiudi_saldi_iva(Contesto& c, File<RecSaldiIva>& h) { return chiudi_file(c, h, 52); }
inline int apri_scadenze_clienti_rd(Contesto& c, File<RecScadenzaClienteRd>& h) {
    return apri_file(c, h, SCADENZE_CLIENTI_RD, 32);
}
inline int chiudi_scadenze_clienti_rd(Contesto& c, File<RecScadenzaClienteRd>& h) { return chiudi_file(c, h, 50); }
inline int apri_scadenze_fornitori(Contesto& c, File<RecScadenzaFornitore>& h) {
    return apri_file(c, h, SCADENZE_FORNITORI, 33);
}
inline int chiudi_scadenze_fornitori(Contesto& c, File<RecScadenzaFornitore>& h) { return chiudi_file(c, h, 51); }
inline int apri_scadenze_clienti_rb(Contesto& c, File<RecScadenzaClienteRb>& h) {
    return apri_file(c, h, SCADENZE_CLIENTI_RB, 35);
}
inline int chiudi_scadenze_clienti_rb(Contesto& c, File<RecScadenzaClienteRb>& h) { return chiudi_file(c, h, 53); }
inline int apri_condizioni_pagamento(Contesto& c, File<RecCondizionePagamento>& h) {
    return apri_file(c, h, CONDIZIONI_PAGAMENTO, 21);
}
inline int chiudi_condizioni_pagamento(Contesto& c, File<RecCondizionePagamento>& h) { return chiudi_file(c, h, 40); }
inline int apri_mov_contabili(Contesto& c, File<RecMovContabile>& h) { return apri_file(c, h, MOV_CONTABILI, 27); }
inline int chiudi_mov_contabili(Contesto& c, File<RecMovContabile>& h) { return chiudi_file(c, h, 46); }
inline int apri_righe_documento(Contesto& c, File<RecRigaDocumento>& h) {
    return apri_file(c, h, RIGHE_DOCUMENTO, 36);
}
inline int chiudi_righe_documento(Contesto& c, File<RecRigaDocumento>& h) { return chiudi_file(c, h, 54); }
inline int apri_ultime_righe(Contesto& c, File<RecUltimeRighe>& h) { return apri_o_crea_file(c, h, ULTIME_RIGHE, 4336, 4337); }

}  // namespace core
