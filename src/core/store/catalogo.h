#pragma once
// The catalogue of data files, made from the table of files (archivi.h): code, scope, archive number and
// name (for the error reporter), template and key length, and the record type's fields. Table and column
// names reach SQL only from here.
#include <string>
#include <string_view>
#include <vector>

#include "core/store/archivi.h"
#include "core/store/record.h"
#include "core/store/store.h"

namespace core {

struct VoceCatalogo {
    std::string codice;
    Ambito ambito;
    int archivio;
    std::string nome_archivio;
    std::string tracciato;
    int lunghezza_chiave;
    int ordine_creazione;
    bool anno_nuovo;
    std::vector<FormaCampo> forma;  // the record type's fields
    std::vector<std::string> nomi_campi;
    std::string coperture;  // what some indexes' entries carry
};

template <class R>
VoceCatalogo voce_di(const Archivio<R>& a) {
    VoceCatalogo v{a.codice,           a.ambito,           a.numero,     a.nome,            a.tracciato,
                   a.lunghezza_chiave, a.ordine_creazione, a.anno_nuovo, forma_record<R>(), {},
                   a.coperture};
    for (const auto& f : v.forma) v.nomi_campi.push_back(f.nome);
    return v;
}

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
// A catalogue file written by an earlier release with fewer fields given those its entry adds (RecordStore::allunga).
int allunga_archivio(RecordStore& store, const NomeArchivio& nome);
// The same for a declared file, in or out of the catalogue.
template <class R>
int crea_archivio(RecordStore& store, const Archivio<R>& a, const NomeArchivio& nome) {
    if (nome.ambito != a.ambito) return STATO_NOME_NON_VALIDO;
    return store.crea(nome, a.lunghezza_chiave, a.tracciato, voce_di(a).nomi_campi, a.coperture);
}

// Order in which a new company's files are made ("pr" last, once "pc" holds its entries).
const std::vector<std::string>& ordine_creazione_azienda();
// The files a new year makes, in the same order.
const std::vector<std::string>& file_anno();

}  // namespace core
