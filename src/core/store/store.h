#pragma once
// The record store: indexed record files kept as SQLite tables.
//
// Global files live in D/comuni.sqlite, company files in D/<company>.sqlite, year files in D/<year><company>.sqlite.
// In a process each company has one connection: its company database is the main schema and each of its year
// databases is attached, so one transaction covers the company and its years. A handle keeps its position as
// key values: no statement stays open between calls, so an idle scan never holds a lock.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/store/archivi.h"
#include "core/store/record.h"
#include "core/store/tracciato.h"

namespace core {

enum StatoArchivio : int {
    STATO_OK = 0,
    STATO_NON_TROVATO = 1,
    STATO_CHIAVE_ESISTENTE = 2,
    STATO_SILENZIOSO = 4,
    STATO_DISCO_PIENO = 11,
    STATO_MEMORIA_ESAURITA = 12,
    STATO_ERRORE_DOS = 13,  // no such file
    STATO_ERRORE_DISCO = 14,
    STATO_TROPPI_FILE = 18,
    STATO_IN_USO = 19,                // another PC keeps the file busy and the user gave up waiting
    STATO_CHIAVE_TROPPO_LUNGA = 20,   // a key longer than the file's key length
    STATO_FILE_ESTRANEO = 21,         // a database that is not ours, or a record type that does not fit
    STATO_NOME_NON_VALIDO = 22,       // unknown file code, year outside 1990-2050, company code outside the list
    STATO_FILE_NON_APERTO = 23,       // a call on a handle that is not open
    STATO_SCRITTURA_RIFIUTATA = 25,   // the database refused a write for a reason other than a taken key
    STATO_FUORI_UNITA = 26,           // a row write or delete outside a unit of work: a fault of the program
};

enum OperazioneLettura : int { LEGGI_UGUALE = 1, LEGGI_SUCCESSIVO = 2, LEGGI_PRECEDENTE = 4 };
enum ModoScrittura : int { SCRIVI = 0, INSERISCI = 1, AGGIORNA = 2 };

// A data file by the naming rule: data directory & year & company & code.
struct NomeArchivio {
    Ambito ambito = Ambito::Globale;
    std::string codice;
    std::string azienda;
    std::string anno;

    static NomeArchivio globale(std::string codice) { return {Ambito::Globale, std::move(codice), {}, {}}; }
    static NomeArchivio di_azienda(std::string azienda, std::string codice) {
        return {Ambito::Azienda, std::move(codice), std::move(azienda), {}};
    }
    static NomeArchivio di_anno(std::string anno, std::string azienda, std::string codice) {
        return {Ambito::Anno, std::move(codice), std::move(azienda), std::move(anno)};
    }
    // The name as the naming rule writes it, without the data directory ("2013ABmc").
    std::string testo() const { return anno + azienda + codice; }
    bool operator==(const NomeArchivio&) const = default;
};

// One column value as SQLite holds it.
struct ValoreSql {
    enum Tipo : uint8_t { Nullo, Intero, Reale, Testo, Blob } tipo = Nullo;
    int64_t intero = 0;
    double reale = 0;
    std::string testo;  // also the bytes of a blob
};
using Riga = std::vector<ValoreSql>;  // the record's fields in template order

class Connessione;
class UnitaDiLavoro;
namespace detail {
class FileRighe;
}

class RecordStore {
public:
    explicit RecordStore(std::string cartella_dati);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    const std::string& cartella() const { return cartella_; }

    // Creates the file empty, creating its database file when needed; a file that exists stays as it is
    // (STATO_CHIAVE_ESISTENTE). Inside an open unit of work it is part of the unit. `coperture` names what the
    // entries of some indexes carry ("campo=portato,portato;campo=portato"): a read along such an index that wants
    // only those fields never looks its records up in the table.
    [[nodiscard]] int crea(const NomeArchivio& nome, int lunghezza_chiave, std::string_view tracciato,
                           const std::vector<std::string>& nomi_campi, std::string_view coperture = {});
    // Creates the file empty, dropping one that exists (its table and catalogue row go together).
    [[nodiscard]] int sostituisci(const NomeArchivio& nome, int lunghezza_chiave, std::string_view tracciato,
                                  const std::vector<std::string>& nomi_campi, std::string_view coperture = {});
    // Gives a file written with fewer fields the fields `tracciato` adds after them, each empty in every record
    // (a later release's layout that only adds fields at the end). STATO_OK when done or nothing was missing;
    // STATO_FILE_ESTRANEO when the stored fields are not the first ones of `tracciato`; STATO_NOME_NON_VALIDO for
    // an added field with an index. Inside an open unit of work it is part of the unit.
    [[nodiscard]] int allunga(const NomeArchivio& nome, std::string_view tracciato,
                              const std::vector<std::string>& nomi_campi);
    // Removes the file (its table); the database file stays.
    int elimina(const NomeArchivio& nome);
    // STATO_OK: the file is there. STATO_ERRORE_DOS: it is not (no database file, an empty one, or a database
    // without that file). Anything else: it could not be looked at (busy and given up, damaged, not ours).
    [[nodiscard]] int stato_file(const NomeArchivio& nome);
    // The same for a database file of a company or a company's year: STATO_OK a database of ours;
    // STATO_ERRORE_DOS no file, a 0-byte file or an SQLite database without any table; STATO_ERRORE_DISCO a file
    // that is not a database or is damaged (garbage, truncated); STATO_FILE_ESTRANEO an SQLite database that is
    // not ours; STATO_IN_USO busy and the user gave up waiting. A company or year outside the naming rule has no
    // file: STATO_ERRORE_DOS. Neither function creates anything.
    [[nodiscard]] int stato_database(Ambito ambito, const std::string& azienda, const std::string& anno = {});
    // The format mark of a database (SQLite's user_version; 0 when never marked), looked at as
    // `stato_database` does: STATO_OK, STATO_ERRORE_DOS without the file, or the status of one that cannot be
    // read. Creates nothing.
    [[nodiscard]] int formato_database(Ambito ambito, const std::string& azienda, const std::string& anno,
                                       int& formato);
    // Writes the mark; inside an open unit of work on the database's connection it is part of the unit.
    [[nodiscard]] int segna_formato_database(Ambito ambito, const std::string& azienda,
                                             const std::string& anno, int formato);
    // Repair of one file's indexes: with `mappa` its indexes are first made again from its template and
    // `coperture` (as `crea` takes it); then every stored fold is recomputed from its field, the indexes are
    // rebuilt and the file's integrity is checked.
    // `testo` gets "-EOF-," when the file is sound, else what the check found. 13 for a file that is not there;
    // nothing is created.
    int ricostruisci_indici(const NomeArchivio& nome, bool mappa, std::string& testo, std::string_view coperture = {});
    // Whether the file exists; creates nothing.
    bool esiste(const NomeArchivio& nome);
    // Whether the database file of a company or of a company's year exists.
    bool esiste_database(Ambito ambito, const std::string& azienda, const std::string& anno = {}) const;
    // Path of a database file, empty when company or year are not valid.
    std::string percorso_database(Ambito ambito, const std::string& azienda, const std::string& anno = {}) const;
    // Removes a database file of a company or year; refused while this process has it open.
    int elimina_database(Ambito ambito, const std::string& azienda, const std::string& anno = {});

    // Waiting on a database that another PC keeps busy. `aggiorna` runs between attempts (the forms repaint
    // there); `continua` is asked after every `intervallo` of waiting and gives up on false.
    void imposta_attesa(std::function<void()> aggiorna, std::function<bool()> continua,
                        std::chrono::milliseconds intervallo = std::chrono::seconds(10));
    std::chrono::milliseconds intervallo_domanda() const { return intervallo_; }

    // Called when a stored value cannot be decoded: the field reads as empty or zero.
    void imposta_segnalazione_valori(std::function<void(const NomeArchivio& file, const std::string& campo)> f);
    // Called when a row write or delete is refused because no unit of work is open on its connection: a fault of
    // the program, nothing is written. Without it the refusal goes to standard error.
    void imposta_segnalazione_fuori_unita(std::function<void(const NomeArchivio& file, bool cancellazione)> f);
    // Whether a write transaction is open on any connection of this store.
    bool scrittura_in_corso() const;
    // Called each time the outermost write transaction of a connection has ended (committed or not).
    void imposta_fine_scrittura(std::function<void()> f);

    // Byte locks on a lock file of the data directory (`file`, a name without a folder): fcntl locks, as SQLite
    // takes its own, which the operating system drops when the process ends, on this host or on another PC
    // sharing the folder. A byte this process holds counts as held for each of its stores.
    // The exclusive lock of a byte: STATO_OK, STATO_IN_USO when this or another process holds it, or the status
    // of a lock file that cannot be made or locked.
    int prendi_blocco(const std::string& file, int64_t posizione);
    void lascia_blocco(const std::string& file, int64_t posizione);
    // Whether a process holds the byte (this one included); false when that cannot be told.
    bool blocco_tenuto(const std::string& file, int64_t posizione) const;

    // Session lock: each instance holds a shared lock on its company's byte of D/sessioni.lck while the
    // company is chosen; whole-file operations need the exclusive lock.
    bool prendi_sessione(const std::string& azienda);
    void lascia_sessione(const std::string& azienda);
    // Exclusive use of a company: false when another instance uses it. `fine_uso_esclusivo` goes back to the
    // shared lock when this instance had chosen that company.
    bool uso_esclusivo(const std::string& azienda);
    void fine_uso_esclusivo(const std::string& azienda);

    // Internal plumbing shared with the handles and UnitaDiLavoro.
    struct Collocazione {
        Connessione* connessione = nullptr;
        std::string schema;
    };
    int collega(const NomeArchivio& nome, bool crea_database, Collocazione& out);
    void scollega(const Collocazione& c);
    bool attendi(std::chrono::milliseconds atteso);
    void valore_illeggibile(const NomeArchivio& file, const std::string& campo);
    void scrittura_fuori_unita(const NomeArchivio& file, bool cancellazione);
    void scrittura_finita();

private:
    int collega_database(Ambito ambito, const std::string& azienda, const std::string& anno, bool crea_database,
                         Collocazione& out);
    int connessione_per(const std::string& chiave, const std::string& percorso, bool crea, Connessione*& out);
    void chiudi_se_inutile(Connessione* c);
    int crea_tabella(const NomeArchivio& nome, int lunghezza_chiave, std::string_view tracciato,
                     const std::vector<std::string>& nomi_campi, std::string_view coperture, bool sostituisci);
    // Runs `esame` on the database of a scope: on this process's connection when it has the database open,
    // otherwise on a connection of its own that can create nothing.
    int esamina_database(Ambito ambito, const std::string& azienda, const std::string& anno,
                         const std::function<int(Connessione&, const std::string& schema)>& esame);
    // `tipo` on the company's byte of D/sessioni.lck; `usi` says how this store's sessions change with it.
    bool blocco_sessione(int indice, short tipo, int usi);

    std::string cartella_;
    std::map<std::string, std::unique_ptr<Connessione>> connessioni_;
    std::function<void()> aggiorna_;
    std::function<bool()> continua_;
    std::chrono::milliseconds intervallo_ = std::chrono::seconds(10);
    std::map<std::string, int> sessioni_;  // company -> 1 shared, 2 exclusive
    std::function<void(const NomeArchivio&, const std::string&)> segnala_valore_;
    std::function<void(const NomeArchivio&, bool)> segnala_fuori_unita_;
    std::function<void()> fine_scrittura_;
    friend class detail::FileRighe;
    friend class UnitaDiLavoro;
};

namespace detail {
// Array fields travel as JSON text. Decoding never throws: false when the text is not an array of the kind.
std::string tabella_in_json(const std::vector<std::string>& testi);
std::string tabella_numeri_in_json(const std::vector<double>& numeri);
bool json_in_tabella(std::string_view json, std::vector<std::string>& out);
// The same into a fixed table: its first `n` texts go to out[0..n), the rest are read and dropped; elements past
// the array's end are left as they were. On false `out` may hold part of the array.
bool json_in_tabella(std::string_view json, std::string* out, std::size_t n);
bool json_in_tabella_numeri(std::string_view json, std::vector<double>& out);
// Shortest text that reads back as the same number, whatever the process locale.
std::string numero_in_testo(double v);

// One field as its column holds it.
template <class T>
ValoreSql valore_di(const T& campo) {
    ValoreSql v;
    if constexpr (std::is_same_v<T, std::string>) {
        v.tipo = ValoreSql::Testo;
        v.testo = campo;
    } else if constexpr (std::is_same_v<T, double>) {
        v.tipo = ValoreSql::Reale;
        v.reale = campo;
    } else if constexpr (std::is_integral_v<T>) {
        v.tipo = ValoreSql::Intero;
        v.intero = campo;
    } else {
        using E = typename IsArray<T>::Elemento;
        v.tipo = ValoreSql::Testo;
        if constexpr (std::is_same_v<E, std::string>) {
            v.testo = tabella_in_json(std::vector<std::string>(campo.begin(), campo.end()));
        } else {
            v.testo = tabella_numeri_in_json(std::vector<double>(campo.begin(), campo.end()));
        }
    }
    return v;
}

template <class R>
void record_in_riga(const R& rec, Riga& riga) {
    riga.clear();
    R& r = const_cast<R&>(rec);  // the visitor only reads here
    r.campi([&](const char*, auto& campo) { riga.push_back(valore_di(campo)); });
}

// Only the fields marked in `scelti`; the others stay NULL.
template <class R>
void campi_in_riga(const R& rec, const std::vector<bool>& scelti, Riga& riga) {
    riga.clear();
    std::size_t i = 0;
    const_cast<R&>(rec).campi([&](const char*, auto& campo) {
        riga.push_back(i < scelti.size() && scelti[i] ? valore_di(campo) : ValoreSql{});
        ++i;
    });
}

inline double come_reale(const ValoreSql& v) {
    return v.tipo == ValoreSql::Reale ? v.reale : v.tipo == ValoreSql::Intero ? static_cast<double>(v.intero) : 0;
}

// A stored number into an integer field, cut toward zero; false (and the field zero) when the field cannot hold
// it: a real past the field's range or NaN would be undefined to convert, an integer past its width would wrap.
template <class T>
    requires std::is_integral_v<T>
bool numero_in_campo(double v, T& campo) {
    if (!(v > static_cast<double>(std::numeric_limits<T>::min()) - 1 &&
          v < static_cast<double>(std::numeric_limits<T>::max()) + 1)) {
        campo = 0;
        return false;
    }
    campo = static_cast<T>(v);
    return true;
}
template <class T>
    requires std::is_integral_v<T>
bool numero_in_campo(int64_t v, T& campo) {
    campo = std::in_range<T>(v) ? static_cast<T>(v) : T{};
    return std::in_range<T>(v);
}

// One field from its column; false (and the field empty or zero) when the value does not decode as the field's
// type. NULL reads as empty without complaint.
inline bool decodifica(const ValoreSql& v, std::string& campo) {
    campo = v.tipo == ValoreSql::Testo ? v.testo : std::string{};
    return v.tipo == ValoreSql::Testo || v.tipo == ValoreSql::Nullo;
}
// From a row read for this record alone: the text moves into the field.
inline bool decodifica(ValoreSql&& v, std::string& campo) {
    if (v.tipo == ValoreSql::Testo) {
        campo = std::move(v.testo);
        return true;
    }
    campo.clear();
    return v.tipo == ValoreSql::Nullo;
}
inline bool decodifica(const ValoreSql& v, double& campo) {
    campo = come_reale(v);
    return v.tipo != ValoreSql::Testo && v.tipo != ValoreSql::Blob;
}
template <class T>
    requires std::is_integral_v<T>
bool decodifica(const ValoreSql& v, T& campo) {
    if (v.tipo == ValoreSql::Intero) return numero_in_campo(v.intero, campo);
    if (v.tipo == ValoreSql::Reale) return numero_in_campo(v.reale, campo);
    campo = 0;
    return v.tipo == ValoreSql::Nullo;
}
template <class E, std::size_t N>
bool decodifica(const ValoreSql& v, std::array<E, N>& campo) {
    campo = {};
    if (v.tipo == ValoreSql::Nullo) return true;
    if (v.tipo != ValoreSql::Testo) return false;
    if constexpr (std::is_same_v<E, std::string>) {
        if (!json_in_tabella(v.testo, campo.data(), N)) {
            campo = {};
            return false;
        }
    } else {
        std::vector<double> valori;
        if (!json_in_tabella_numeri(v.testo, valori)) return false;
        for (std::size_t k = 0; k < N && k < valori.size(); ++k) {
            if constexpr (std::is_integral_v<E>) {
                if (!numero_in_campo(valori[k], campo[k])) {
                    campo = {};
                    return false;
                }
            } else {
                campo[k] = static_cast<E>(valori[k]);
            }
        }
    }
    return true;
}

// Fills the record from the row; false when the shapes differ. Fields whose value does not decode read as
// empty or zero and their positions go to `illeggibili`.
// A row given as an rvalue gives up its texts to the record.
template <class R, class RigaT>
bool riga_in_record(RigaT&& riga, R& rec, std::vector<std::size_t>* illeggibili = nullptr) {
    static_assert(std::is_same_v<std::decay_t<RigaT>, Riga>);
    std::size_t i = 0;
    bool ok = true;
    rec.campi([&](const char*, auto& campo) {
        if (i >= riga.size()) {
            ok = false;
            return;
        }
        bool letto;
        if constexpr (std::is_rvalue_reference_v<RigaT&&>) {
            letto = decodifica(std::move(riga[i]), campo);
        } else {
            letto = decodifica(riga[i], campo);
        }
        if (!letto && illeggibili) illeggibili->push_back(i);
        ++i;
    });
    return ok && i == riga.size();
}

inline void svuota(std::string& campo) { campo.clear(); }
template <class T>
    requires std::is_arithmetic_v<T>
void svuota(T& campo) {
    campo = T{};
}
template <class E, std::size_t N>
void svuota(std::array<E, N>& campo) {
    for (E& e : campo) svuota(e);
}

// The same from a row of only some fields, `mappa` giving each one's position among the record's fields in
// ascending order; the other fields read as empty or zero.
template <class R>
bool riga_parziale_in_record(Riga&& riga, const std::vector<std::size_t>& mappa, R& rec,
                             std::vector<std::size_t>* illeggibili = nullptr) {
    if (riga.size() != mappa.size()) return false;
    std::size_t i = 0, j = 0;
    rec.campi([&](const char*, auto& campo) {
        if (j < mappa.size() && mappa[j] == i) {
            if (!decodifica(std::move(riga[j]), campo) && illeggibili) illeggibili->push_back(i);
            ++j;
        } else {
            svuota(campo);
        }
        ++i;
    });
    return j == mappa.size();
}
}  // namespace detail

namespace detail {
// What a scan asks of the store beyond the order: which fields to read and which records to hand out.
struct Filtro {
    uint64_t id = 0;                // same id, same filter: rows read ahead for it serve it again
    std::vector<bool> letti;        // by field position; empty means every field
    struct Condizione {
        std::size_t campo;
        std::string operatore;      // SQL comparison
        ValoreSql valore;
    };
    std::vector<Condizione> condizioni;
};
uint64_t nuovo_id_filtro();

// Position of a member among the record's fields.
template <class R, class T>
std::size_t posizione_campo(T R::*membro) {
    static const R r{};
    const void* cercato = &(r.*membro);
    std::size_t i = 0, trovato = static_cast<std::size_t>(-1);
    const_cast<R&>(r).campi([&](const char*, auto& campo) {
        if (static_cast<const void*>(&campo) == cercato) trovato = i;
        ++i;
    });
    return trovato;
}

}  // namespace detail

namespace detail {

// The row-level handle behind `File<R>`: one open data file, its position kept as key values.
class FileRighe {
public:
    FileRighe() = default;
    ~FileRighe();
    FileRighe(const FileRighe&) = delete;
    FileRighe& operator=(const FileRighe&) = delete;
    FileRighe(FileRighe&& altro) noexcept;
    FileRighe& operator=(FileRighe&& altro) noexcept;

    [[nodiscard]] int apri(RecordStore& store, const NomeArchivio& nome);
    int chiudi();
    bool aperto() const { return store_ != nullptr; }
    const NomeArchivio& nome() const { return nome_; }
    int lunghezza_chiave() const { return lunghezza_chiave_; }
    // Whether the file's fields are these: same names, symbols and tables.
    bool di_forma(const std::vector<FormaCampo>& forma) const;

    // Reads by an index (0 primary, else the 1-based position of an indexed field). On LEGGI_UGUALE `chiave`
    // is the value sought; on success it receives the index value of the record read. A filter applies to
    // LEGGI_SUCCESSIVO: the next record that meets it, with only its chosen fields read; and to LEGGI_UGUALE by the
    // primary key, which reads only its chosen fields (its conditions do not apply).
    int leggi_riga(int indice, int operazione, std::string& chiave, Riga& riga, const Filtro* filtro = nullptr);
    // After a read with a filter that chose fields: the row holds only those, at these positions among the
    // record's fields (ascending). nullptr when the row read is whole.
    const std::vector<std::size_t>* mappa_riga() const { return riga_parziale_ ? &avanti_mappa_ : nullptr; }
    // Positions before the first record of the index.
    int inizio(int indice);
    // Positions before the first record whose index value is `valore` or above.
    int posiziona(int indice, const std::string& valore);
    // Primary key of the last record read.
    const std::string& chiave_record() const { return posizione_.chiave; }
    // Whether the entries of a secondary index carry every field the filter reads and compares: a read along it
    // then never looks a record up in the table. False for a read of whole records.
    bool porta(int indice, const Filtro& filtro);

    // Row writes and deletes: each needs a unit of work open on the file's connection (STATO_FUORI_UNITA).
    [[nodiscard]] int scrivi_riga(const std::string& chiave, const Riga& riga, int modo);
    [[nodiscard]] int cancella(const std::string& chiave);
    // Writes only the fields marked in `scelti` of an existing record, from their places in `riga`.
    [[nodiscard]] int aggiorna_campi(const std::string& chiave, const std::vector<bool>& scelti, const Riga& riga);

    void segnala_illeggibili(const std::vector<std::size_t>& campi) const;

private:
    struct Posizione {
        enum Tipo { Inizio, SuRecord, Varco } tipo = Inizio;
        int indice = 0;
        std::string piega;   // index value (fold) of the record, or the value sought for a gap
        std::string chiave;  // primary key of the record
    };
    // STATO_OK when the handle is open and a unit of work is open on its connection; otherwise the refusal,
    // reported as a fault of the program when it is the unit that is missing.
    int scrittura_ammessa(bool cancellazione) const;
    int colonna_indice(int indice) const;  // position in campi_, -1 when not an index
    int prepara_posizione(int indice);
    int leggi_successivo(int indice, Riga& riga, std::string& chiave_indice, const Filtro* filtro);
    void consegna(Riga& riga);  // the next row read ahead, as it was read
    int posto_in_riga(int col) const;  // a field's position in the row handed out last
    int leggi_precedente(int indice, Riga& riga, std::string& chiave_indice);
    int leggi_uguale_riga(int indice, const std::string& chiave, Riga& riga, std::string& chiave_indice,
                          const Filtro* filtro);
    const std::string& tabella() const { return tabella_; }
    const std::string& elenco_colonne() const { return colonne_; }
    bool avanti_valida();  // the rows read ahead still stand as the file is
    bool cache_valida();   // and some are left
    bool avanti_intatta() const;
    // Keeps the read-ahead past this handle's own write of `chiave` when the write leaves the rows ahead as they
    // were read; `nuova_piega` is the record's new index value (nullptr for a delete).
    void dopo_scrittura(bool era_valida, const std::string& chiave, const std::string* nuova_piega);

    RecordStore* store_ = nullptr;
    RecordStore::Collocazione dove_;
    int64_t* scritte_ = nullptr;  // the rows this connection's record writes changed in the handle's database
    NomeArchivio nome_;
    int lunghezza_chiave_ = 0;
    std::vector<CampoTracciato> campi_;
    std::vector<std::string> nomi_;
    // The table and its column list as the reads' SQL names them, and the writes' SQL, made once at opening.
    std::string tabella_, colonne_;
    std::array<std::string, 3> scritture_;
    void prepara_scritture();
    // Per index, the fields its entries carry (asked of the database the first time): empty when not yet asked.
    std::vector<std::vector<bool>> portati_;
    Posizione posizione_;

    // Rows read ahead by a forward scan, valid while nobody wrote. Their values lie one row after another in
    // one vector: a read of thousands of rows makes no vector per row.
    struct RigaLetta {
        std::string chiave;
        std::string piega;
    };
    std::vector<RigaLetta> avanti_;
    std::vector<ValoreSql> avanti_valori_;
    std::size_t avanti_larghezza_ = 0;  // values per row
    std::size_t avanti_pos_ = 0;
    int avanti_indice_ = -1;
    uint64_t avanti_filtro_ = 0;  // id of the filter the rows ahead were read for
    std::vector<std::size_t> avanti_condizioni_;  // the fields that filter decides on
    std::vector<std::size_t> avanti_mappa_;       // a partial read's fields, by their place in the row read
    bool riga_parziale_ = false;                  // the last row handed out holds only avanti_mappa_'s fields
    int avanti_lotto_ = 0;
    bool avanti_ordinato_ = false;  // the last batch was read in the table's order and sorted
    bool avanti_fine_ = false;      // the last batch reached the end of what its read hands out
    int64_t avanti_modifiche_ = -1;
    int64_t avanti_versione_ = -1;
    std::chrono::steady_clock::time_point avanti_letti_;
    friend class core::UnitaDiLavoro;
};

template <class R>
const std::vector<FormaCampo>& forma_di() {
    static const std::vector<FormaCampo> forma = forma_record<R>();
    return forma;
}

// The named indexes of a record; a record whose files have no secondary index has only the primary key.
template <class R>
struct IndiceDi {
    using Tipo = IndicePrimario;
};
template <class R>
    requires requires { typename R::Indice; }
struct IndiceDi<R> {
    using Tipo = typename R::Indice;
};

}  // namespace detail

template <class R>
class Scorrimento;

enum class Confronto { Uguale, Diverso, Minore, AlPiu, Maggiore, AlMeno };

// What a scan reads when not everything is wanted: only some fields, only the records whose stored values meet
// conditions. The store filters inside its own query, so records left out are never decoded.
//
//     Selezione<RecScadenza> sel;
//     sel.campi(&RecScadenza::conto, &RecScadenza::importo).dove(&RecScadenza::pagata, Confronto::Uguale, "n");
//     for (const RecScadenza& r : sd.scorri(IndiceScadenza::Data, sel)) ...
template <class R>
class Selezione {
public:
    // Only these fields are read; the others read as empty or zero. The scan's own index field is always read.
    template <class... T>
    Selezione& campi(T R::*... membri) {
        f_.letti.assign(detail::forma_di<R>().size(), false);
        ((f_.letti[detail::posizione_campo(membri)] = true), ...);
        f_.id = detail::nuovo_id_filtro();
        return *this;
    }
    // Only records whose stored field compares so with `valore`; a field never written compares as empty or 0.
    template <class T, class V>
    Selezione& dove(T R::*membro, Confronto c, const V& valore) {
        static_assert(!IsArray<T>::value, "a table field has no single value to compare");
        static const char* const operatori[] = {"=", "<>", "<", "<=", ">", ">="};
        f_.condizioni.push_back({detail::posizione_campo(membro), operatori[static_cast<int>(c)],
                                 detail::valore_di(static_cast<T>(valore))});
        f_.id = detail::nuovo_id_filtro();
        return *this;
    }
    const detail::Filtro& filtro() const { return f_; }

private:
    detail::Filtro f_;
};

// A handle on one open data file of `R` records. Each form or procedure owns its handles: closing one never
// closes another.
template <class R>
class File {
public:
    using Record = R;
    using Indice = typename detail::IndiceDi<R>::Tipo;

    // STATO_FILE_ESTRANEO when the file's records are not `R`s.
    [[nodiscard]] int apri(RecordStore& store, const NomeArchivio& nome) {
        int s = righe_.apri(store, nome);
        if (s == STATO_OK && !righe_.di_forma(detail::forma_di<R>())) {
            righe_.chiudi();
            s = STATO_FILE_ESTRANEO;
        }
        return s;
    }
    int chiudi() { return righe_.chiudi(); }
    bool aperto() const { return righe_.aperto(); }
    const NomeArchivio& nome() const { return righe_.nome(); }
    int lunghezza_chiave() const { return righe_.lunghezza_chiave(); }

    // On LEGGI_UGUALE `chiave` is the value sought; on success it receives the index value of the record read.
    int leggi(Indice indice, int operazione, std::string& chiave, R& rec, const detail::Filtro* filtro = nullptr) {
        Riga& riga = lettura_;  // kept between reads: a scan makes no row per record
        int s = righe_.leggi_riga(static_cast<int>(indice), operazione, chiave, riga, filtro);
        if (s != STATO_OK) return s;
        std::vector<std::size_t> illeggibili;
        const std::vector<std::size_t>* mappa = righe_.mappa_riga();
        if (mappa ? !detail::riga_parziale_in_record(std::move(riga), *mappa, rec, &illeggibili)
                  : !detail::riga_in_record(std::move(riga), rec, &illeggibili))
            return STATO_FILE_ESTRANEO;
        if (!illeggibili.empty()) righe_.segnala_illeggibili(illeggibili);
        // A record that keeps its own primary key beside its fields (never stored) gets it with every read.
        if constexpr (requires { rec.chiave_archivio; }) rec.chiave_archivio = righe_.chiave_record();
        return s;
    }
    int leggi_uguale(const std::string& chiave, R& rec, Indice indice = Indice::Primaria) {
        std::string k = chiave;
        return leggi(indice, LEGGI_UGUALE, k, rec);
    }
    // The record under the primary key `chiave` with only the selection's fields read, the others empty or zero
    // (the selection's conditions do not apply).
    int leggi_uguale(const std::string& chiave, R& rec, const Selezione<R>& sel) {
        std::string k = chiave;
        return leggi(Indice::Primaria, LEGGI_UGUALE, k, rec, &sel.filtro());
    }
    int successivo(R& rec, Indice indice = Indice::Primaria) {
        std::string k;
        return leggi(indice, LEGGI_SUCCESSIVO, k, rec);
    }
    int precedente(R& rec, Indice indice = Indice::Primaria) {
        std::string k;
        return leggi(indice, LEGGI_PRECEDENTE, k, rec);
    }
    // Positions before the first record of the index.
    int inizio(Indice indice = Indice::Primaria) { return righe_.inizio(static_cast<int>(indice)); }
    // Positions before the first record whose index value is `valore` or above.
    int posiziona(const std::string& valore, Indice indice = Indice::Primaria) {
        return righe_.posiziona(static_cast<int>(indice), valore);
    }
    // Primary key of the last record read.
    const std::string& chiave_record() const { return righe_.chiave_record(); }
    // Whether a scan along the index with this selection reads the index alone, never the table.
    bool porta(Indice indice, const Selezione<R>& sel) { return righe_.porta(static_cast<int>(indice), sel.filtro()); }

    [[nodiscard]] int scrivi(const std::string& chiave, const R& rec, int modo) {
        Riga riga;
        detail::record_in_riga(rec, riga);
        return righe_.scrivi_riga(chiave, riga, modo);
    }
    [[nodiscard]] int cancella(const std::string& chiave) { return righe_.cancella(chiave); }
    // Writes only these fields of an existing record (STATO_NON_TROVATO when there is none): a record with
    // large tables need not be encoded and written whole for a changed total.
    template <class... T>
    [[nodiscard]] int aggiorna_campi(const std::string& chiave, const R& rec, T R::*... membri) {
        std::vector<bool> scelti(detail::forma_di<R>().size(), false);
        ((scelti[detail::posizione_campo(membri)] = true), ...);
        Riga riga;
        detail::campi_in_riga(rec, scelti, riga);
        return righe_.aggiorna_campi(chiave, scelti, riga);
    }

    // Every record in the order of an index, from its first; or from the first whose index value is `da` or
    // above. The scan moves this handle's position.
    Scorrimento<R> scorri(Indice indice = Indice::Primaria) { return Scorrimento<R>(*this, indice, nullptr); }
    Scorrimento<R> scorri_da(const std::string& da, Indice indice = Indice::Primaria) {
        return Scorrimento<R>(*this, indice, &da);
    }
    // The same, reading only what the selection asks for.
    Scorrimento<R> scorri(Indice indice, const Selezione<R>& sel) { return Scorrimento<R>(*this, indice, nullptr, &sel); }
    Scorrimento<R> scorri_da(const std::string& da, Indice indice, const Selezione<R>& sel) {
        return Scorrimento<R>(*this, indice, &da, &sel);
    }

    // Records as stored, for copies between files of the same records that must keep every value as it is,
    // even one that would not read back as its field.
    int leggi_riga(Indice indice, int operazione, std::string& chiave, Riga& riga) {
        return righe_.leggi_riga(static_cast<int>(indice), operazione, chiave, riga);
    }
    [[nodiscard]] int scrivi_riga(const std::string& chiave, const Riga& riga, int modo) {
        return righe_.scrivi_riga(chiave, riga, modo);
    }

private:
    detail::FileRighe righe_;
    Riga lettura_;
    friend class UnitaDiLavoro;
};

// A scan as a range:
//
//     auto voci = pc.scorri(IndicePianoConti::Descrizione);
//     for (const RecPianoConti& r : voci) ...
//     if (voci.stato() != STATO_OK) ...  // stopped on an error, not at the end of the file
template <class R>
class Scorrimento {
public:
    class iterator {
    public:
        using value_type = R;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(Scorrimento* s) : s_(s) {}
        const R& operator*() const { return s_->rec_; }
        const R* operator->() const { return &s_->rec_; }
        iterator& operator++() {
            s_->avanza(s_->successivo());
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !s_->su_record_; }

    private:
        Scorrimento* s_ = nullptr;
    };

    Scorrimento(File<R>& file, typename File<R>::Indice indice, const std::string* da,
                const Selezione<R>* sel = nullptr)
        : file_(&file), indice_(indice), da_(da ? *da : std::string{}), dal_valore_(da != nullptr),
          filtro_(sel ? sel->filtro() : detail::Filtro{}), filtrato_(sel != nullptr) {}
    Scorrimento(const Scorrimento&) = delete;
    Scorrimento& operator=(const Scorrimento&) = delete;

    iterator begin() {
        int s;
        if (filtrato_) {
            // The first record at the value may not meet the filter: start from the gap before it.
            s = dal_valore_ ? file_->posiziona(da_, indice_) : file_->inizio(indice_);
            if (s == STATO_OK) s = successivo();
        } else if (dal_valore_) {
            s = file_->leggi_uguale(da_, rec_, indice_);
            if (s == STATO_NON_TROVATO) s = file_->successivo(rec_, indice_);
        } else {
            s = file_->inizio(indice_);
            if (s == STATO_OK) s = file_->successivo(rec_, indice_);
        }
        avanza(s);
        return iterator(this);
    }
    std::default_sentinel_t end() const { return {}; }

    // STATO_OK while the scan runs and once it has reached the end of the file; otherwise the status that
    // stopped it.
    int stato() const { return stato_; }

private:
    int successivo() {
        return file_->leggi(indice_, LEGGI_SUCCESSIVO, chiave_indice_, rec_, filtrato_ ? &filtro_ : nullptr);
    }
    void avanza(int s) {
        su_record_ = s == STATO_OK;
        stato_ = s == STATO_NON_TROVATO ? STATO_OK : s;
    }

    File<R>* file_;
    typename File<R>::Indice indice_;
    std::string da_;
    bool dal_valore_;
    detail::Filtro filtro_;
    bool filtrato_;
    R rec_{};
    std::string chiave_indice_;  // kept between reads: a scan makes no index value per record
    bool su_record_ = false;
    int stato_ = STATO_OK;
};

// What an outermost unit of work locks: every database of the connection (a company and its years), or only the
// database of the file it is opened on, for a unit that writes nowhere else (a write elsewhere is refused with
// STATO_FUORI_UNITA). A unit opened inside another joins it and keeps its lock.
enum class Estensione { Connessione, SoloDatabase };

// All or nothing: opens (or joins, as a savepoint) a write transaction on a handle's connection; `conferma`
// commits; leaving the scope without it rolls back.
class UnitaDiLavoro {
public:
    template <class R>
    explicit UnitaDiLavoro(File<R>& file, Estensione estensione = Estensione::Connessione)
        : UnitaDiLavoro(file.righe_, estensione) {}
    // Opens a unit of work on the connection of `file`'s database. With `crea_database` the database file is
    // made (empty) and attached first when missing, so that a caller can create files inside the unit.
    UnitaDiLavoro(RecordStore& store, const NomeArchivio& file, bool crea_database = false);
    ~UnitaDiLavoro();
    UnitaDiLavoro(const UnitaDiLavoro&) = delete;
    UnitaDiLavoro& operator=(const UnitaDiLavoro&) = delete;

    int stato() const { return stato_; }  // status of the start: not 0 means nothing can be written
    [[nodiscard]] int conferma();

private:
    UnitaDiLavoro(detail::FileRighe& file, Estensione estensione);
    void inizia(Estensione estensione = Estensione::Connessione);

    RecordStore* store_ = nullptr;
    RecordStore::Collocazione dove_;
    int64_t* scritte_ = nullptr;  // the rows this connection's record writes changed in the handle's database
    std::string savepoint_;
    int stato_ = STATO_OK;
    bool finita_ = false;
};

// Runs `lavoro` (which returns a status) in a unit of work of its own on `file`'s connection, for a write that
// stands alone: committed when it returns 0, rolled back otherwise.
template <class R, class Lavoro>
[[nodiscard]] int in_unita(File<R>& file, Lavoro&& lavoro) {
    UnitaDiLavoro unita(file);
    int s = unita.stato();
    if (s == STATO_OK) s = lavoro();
    if (s == STATO_OK) s = unita.conferma();
    return s;
}

}  // namespace core
