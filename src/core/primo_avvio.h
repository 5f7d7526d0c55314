#pragma once
// The files the program ships, made on a new data directory: the company list, VAT codes, parameters, notes
// parameters, payment terms and notes. A file that exists is left as it is, so running it again changes nothing.
#include <string>

#include "core/contesto.h"
#include "core/store/store.h"

namespace core {

// The format of the data files this program writes. A release whose files an earlier one would read wrong
// raises it; no program writes a data directory, or restores a backup, of a format newer than its own.
// 2: a purchase register line carries its non-deductible share.
// 3: codes stored folded; what a part and a line carry of what counted or closed them.
// 4: the company's record of what paid each document.
// vat::aggiorna_archivi brings older files to it.
inline constexpr int FORMATO_ARCHIVI = 4;

// "una versione più recente del programma (formato archivi N; questa versione usa il formato M)", then what to
// do: install the release the other PCs run. Ends every refusal of files of a newer format.
std::string testo_versione_piu_recente(int formato);

// The refusal of the start-up on a data directory marked with a newer format than this program's: one message.
std::string testo_cartella_piu_recente(const std::string& cartella, int formato);

// The format the data directory's files were last written in, as its shared database carries it (SQLite's
// user_version; 0 when never marked): STATO_OK, or STATO_ERRORE_DOS without a shared database, or the status
// of a database that cannot be read (STATO_IN_USO when another PC keeps it busy and the user gave up
// waiting). Creates nothing. A year database carries its own mark once an upgrade has brought it to this
// format.
int leggi_formato_cartella(RecordStore& store, int& formato);
// Marks the shared database with this program's format. Inside an open unit of work on the shared database it
// is part of the unit.
int segna_formato_cartella(RecordStore& store);

// The refusal of the start-up on a data directory whose mark cannot be read (`stato`, of the shared database
// at `percorso`): a newer release's files would be read wrong and the upgrade would write over them. One
// message: what happened, why the program stops, what to do.
std::string testo_formato_illeggibile(const std::string& cartella, const std::string& percorso, int stato);

// The format of a newer release that the data directory's mark, or the mark of the company's year `anno` when
// both are given, carries; 0 when neither is newer than this program's (or neither can be read). Asked where
// a program that started before another PC's newer release upgraded the folder first meets its files.
int formato_piu_recente(RecordStore& store, const std::string& azienda = {}, const std::string& anno = {});

// Whether the company's year `anno` still waits for the upgrade to this program's format: neither the data
// directory's mark nor the year's own reaches it, as when the start could not upgrade it. This program would read
// it wrong. False when the year's mark cannot be read.
bool anno_da_aggiornare(RecordStore& store, const std::string& azienda, const std::string& anno);

// True when the shared database holds no file and no database but the demo company's is there: a new
// directory, or one whose first start was cut short.
bool cartella_dati_nuova(RecordStore& store);

// Makes what is missing, all in one unit of work, so that a start cut short leaves everything or nothing: the
// company list only on a new data directory (elsewhere a missing list means damage that the start-up
// reports). A file that could not be looked at (damaged, busy) is reported and never made anew. Returns the
// first failure's status.
int prepara_cartella_dati(Contesto& ctx);

// The company list's rows: "AB" the demo company, "AC" the placeholder, every other slot never used.
int scrivi_elenco_aziende(File<RecAzienda>& dataz);

}  // namespace core
