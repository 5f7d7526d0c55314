#pragma once
// Opening, creating and closing data files by the naming rule. Each form or procedure owns its handles.
#include <string_view>

#include "core/contesto.h"

namespace core {

// The name of a catalogue file for the current company and year.
NomeArchivio nome_file(const Contesto& ctx, std::string_view codice);

// Opens a file; a missing file is reported ("ERRORE DOS") and not created.
int apri_file(Contesto& ctx, FileHandle& h, std::string_view codice, int posizione);
// Closes a file that is open (a closed one is left alone); failures are reported.
int chiudi_file(Contesto& ctx, FileHandle& h, int posizione);
// Creates a catalogue file empty with its template and key length; failures are reported, a file that
// exists among them (it is never replaced).
int crea_file(Contesto& ctx, const NomeArchivio& nome, int posizione);
// Opens a file that older companies or years may lack, creating it first when it is missing; after a creation
// `predisponi` (when given) seeds what goes with the new file.
int apri_o_crea_file(Contesto& ctx, FileHandle& h, std::string_view codice, int posizione_creazione,
                     int posizione_apertura, void (*predisponi)(Contesto&) = nullptr);

// Plain opens and closes.
inline int apri_causali_automatiche(Contesto& c, FileHandle& h) { return apri_file(c, h, "ax", 20); }
inline int apri_parametri(Contesto& c, FileHandle& h) { return apri_file(c, h, "param", 1310); }
inline int apri_parametri_notes(Contesto& c, FileHandle& h) { return apri_file(c, h, "parnot", 1310); }
inline int apri_condizioni_pagamento(Contesto& c, FileHandle& h) { return apri_file(c, h, "cpag", 21); }
inline int apri_iva_acquisti(Contesto& c, FileHandle& h) { return apri_file(c, h, "ia", 23); }
inline int apri_conti_frequenti(Contesto& c, FileHandle& h) { return apri_file(c, h, "ff", 19); }
inline int apri_iva_corrispettivi(Contesto& c, FileHandle& h) { return apri_file(c, h, "ic", 24); }
inline int apri_iva_vendite(Contesto& c, FileHandle& h) { return apri_file(c, h, "iv", 25); }
inline int apri_mov_contabili(Contesto& c, FileHandle& h) { return apri_file(c, h, "mc", 27); }
inline int apri_scadenze_clienti_rd(Contesto& c, FileHandle& h) { return apri_file(c, h, "sd", 32); }
inline int apri_scadenze_fornitori(Contesto& c, FileHandle& h) { return apri_file(c, h, "sf", 33); }
inline int apri_saldi_iva(Contesto& c, FileHandle& h) { return apri_file(c, h, "si", 34); }
inline int apri_scadenze_clienti_rb(Contesto& c, FileHandle& h) { return apri_file(c, h, "st", 35); }
inline int apri_righe_documento(Contesto& c, FileHandle& h) { return apri_file(c, h, "tt", 36); }

inline int chiudi_parametri(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 1313); }
inline int chiudi_parametri_notes(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 1313); }
inline int chiudi_conti_frequenti(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 42); }
inline int chiudi_causali_automatiche(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 39); }
inline int chiudi_condizioni_pagamento(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 40); }
inline int chiudi_iva_acquisti(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 42); }
inline int chiudi_iva_corrispettivi(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 43); }
inline int chiudi_iva_vendite(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 44); }
inline int chiudi_mov_contabili(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 46); }
inline int chiudi_scadenze_clienti_rd(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 50); }
inline int chiudi_scadenze_fornitori(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 51); }
inline int chiudi_saldi_iva(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 52); }
inline int chiudi_scadenze_clienti_rb(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 53); }
inline int chiudi_righe_documento(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 54); }
inline int chiudi_iva_sospesa_fornitori(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 3008); }
inline int chiudi_descrizioni(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 3008); }
inline int chiudi_ultime_righe(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 3008); }
inline int chiudi_schemi_bilancio(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 3008); }
inline int chiudi_iva_sospesa(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 3008); }
inline int chiudi_beni(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 3008); }
inline int chiudi_ritenute(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 3008); }
inline int chiudi_bilancio_previsionale(Contesto& c, FileHandle& h) { return chiudi_file(c, h, 3008); }

// Opens that create a missing file (and seed what goes with it).
inline int apri_descrizioni(Contesto& c, FileHandle& h) { return apri_o_crea_file(c, h, "dx", 4339, 9721); }
inline int apri_ultime_righe(Contesto& c, FileHandle& h) { return apri_o_crea_file(c, h, "nx", 4338, 9721); }
inline int apri_schemi_bilancio(Contesto& c, FileHandle& h) { return apri_o_crea_file(c, h, "cx", 4337, 9721); }
inline int apri_beni(Contesto& c, FileHandle& h) { return apri_o_crea_file(c, h, "ba", 2339, 9720); }
inline int apri_ritenute(Contesto& c, FileHandle& h) { return apri_o_crea_file(c, h, "ra", 2340, 9721); }
inline int apri_bilancio_previsionale(Contesto& c, FileHandle& h) {
    return apri_o_crea_file(c, h, "bp", 21340, 21721);
}

}  // namespace core
