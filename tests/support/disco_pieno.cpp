/*
 * Puts a forwarding layer between SQLite and its default file layer, so that chosen writes can be
 * refused. Opening a file through it pairs a wrapper with the real file, and each file call is
 * handed on to the real one; only the write call may answer by itself. The path fragment and the
 * refusal count are shared by the whole process: a DiscoPieno sets them, and the write call reads
 * the one and raises the other.
 */
#include "support/disco_pieno.h"

#include <sqlite3.h>

#include <cstring>

namespace test {

namespace {

// Null until installation; afterwards the layer that every forwarded call goes to.
sqlite3_vfs* reale = nullptr;
sqlite3_vfs finto;
std::string parte;  // empty: the disk has room
int rifiutate_ = 0;

// SQLite allocates this block and knows it only as a sqlite3_file, so base must stay the first
// member for the casts to hold.
struct File {
    sqlite3_file base;
    const char* nome;
    sqlite3_file* vero;  // the real file layer's file, right after this struct
};

sqlite3_file* vero(sqlite3_file* f) { return reinterpret_cast<File*>(f)->vero; }

// A real file whose open left no methods has nothing to close.
int chiudi(sqlite3_file* f) { return vero(f)->pMethods ? vero(f)->pMethods->xClose(vero(f)) : SQLITE_OK; }
int leggi(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return vero(f)->pMethods->xRead(vero(f), b, n, o); }
// Refuses a write only when it would end past the present size. With 8192 bytes in the file, 4096
// bytes at offset 4096 end at 8192 and pass; at offset 8192 they end at 12288 and get SQLITE_FULL.
// A size that can't be read counts as a refusal too, and a file opened without a name is never
// matched.
int scrivi(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    File* p = reinterpret_cast<File*>(f);
    if (!parte.empty() && p->nome && std::strstr(p->nome, parte.c_str())) {
        sqlite3_int64 dimensione = 0;
        if (p->vero->pMethods->xFileSize(p->vero, &dimensione) != SQLITE_OK || o + n > dimensione) {
            ++rifiutate_;
            return SQLITE_FULL;
        }
    }
    return p->vero->pMethods->xWrite(p->vero, b, n, o);
}
int tronca(sqlite3_file* f, sqlite3_int64 s) { return vero(f)->pMethods->xTruncate(vero(f), s); }
int sincronizza(sqlite3_file* f, int fl) { return vero(f)->pMethods->xSync(vero(f), fl); }
int dimensione(sqlite3_file* f, sqlite3_int64* s) { return vero(f)->pMethods->xFileSize(vero(f), s); }
int blocca(sqlite3_file* f, int l) { return vero(f)->pMethods->xLock(vero(f), l); }
int sblocca(sqlite3_file* f, int l) { return vero(f)->pMethods->xUnlock(vero(f), l); }
int riservato(sqlite3_file* f, int* r) { return vero(f)->pMethods->xCheckReservedLock(vero(f), r); }
int controllo(sqlite3_file* f, int op, void* a) { return vero(f)->pMethods->xFileControl(vero(f), op, a); }
int settore(sqlite3_file* f) { return vero(f)->pMethods->xSectorSize(vero(f)); }
int caratteristiche(sqlite3_file* f) { return vero(f)->pMethods->xDeviceCharacteristics(vero(f)); }
int shm_map(sqlite3_file* f, int i, int s, int e, void volatile** p) {
    return vero(f)->pMethods->xShmMap(vero(f), i, s, e, p);
}
int shm_lock(sqlite3_file* f, int o, int n, int fl) { return vero(f)->pMethods->xShmLock(vero(f), o, n, fl); }
void shm_barrier(sqlite3_file* f) { vero(f)->pMethods->xShmBarrier(vero(f)); }
int shm_unmap(sqlite3_file* f, int d) { return vero(f)->pMethods->xShmUnmap(vero(f), d); }
int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return vero(f)->pMethods->xFetch(vero(f), o, n, p); }
int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return vero(f)->pMethods->xUnfetch(vero(f), o, p); }

// The order follows the sqlite3_io_methods fields. Version 3 tells SQLite that the shared-memory
// and fetch entries are present.
const sqlite3_io_methods metodi = {3,        chiudi,   leggi,       scrivi,    tronca,          sincronizza,
                                   dimensione, blocca, sblocca,     riservato, controllo,       settore,
                                   caratteristiche,   shm_map,     shm_lock,  shm_barrier,     shm_unmap,
                                   fetch,    unfetch};

int apri(sqlite3_vfs*, const char* nome, sqlite3_file* f, int flag, int* uscita) {
    File* p = reinterpret_cast<File*>(f);
    // Kept without a copy: SQLite holds the name valid until the file is closed.
    p->nome = nome;
    p->vero = reinterpret_cast<sqlite3_file*>(p + 1);
    int rc = reale->xOpen(reale, nome, p->vero, flag, uscita);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so the wrapper shows
    // methods only if the real file has them.
    p->base.pMethods = p->vero->pMethods ? &metodi : nullptr;
    return rc;
}

}  // namespace

bool installa_disco_pieno() {
    // Once finto is the default, a second lookup would return finto itself and its calls would
    // forward to themselves without end.
    if (reale) return true;
    reale = sqlite3_vfs_find(nullptr);
    if (!reale) return false;
    finto = *reale;
    finto.zName = "disco-pieno";
    // Room for the wrapper and, right behind it, the real layer's own file structure, which apri
    // reaches as p + 1.
    finto.szOsFile = static_cast<int>(sizeof(File)) + reale->szOsFile;
    finto.pAppData = nullptr;
    finto.xOpen = apri;
    // The rest (delete, access, full path, randomness, time) is the real layer's, called with its own object.
    finto.xDelete = [](sqlite3_vfs*, const char* n, int s) { return reale->xDelete(reale, n, s); };
    finto.xAccess = [](sqlite3_vfs*, const char* n, int fl, int* r) { return reale->xAccess(reale, n, fl, r); };
    finto.xFullPathname = [](sqlite3_vfs*, const char* n, int l, char* o) { return reale->xFullPathname(reale, n, l, o); };
    finto.xDlOpen = [](sqlite3_vfs*, const char* n) { return reale->xDlOpen(reale, n); };
    finto.xDlError = [](sqlite3_vfs*, int n, char* m) { reale->xDlError(reale, n, m); };
    finto.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return reale->xDlSym(reale, h, s); };
    finto.xDlClose = [](sqlite3_vfs*, void* h) { reale->xDlClose(reale, h); };
    finto.xRandomness = [](sqlite3_vfs*, int n, char* o) { return reale->xRandomness(reale, n, o); };
    finto.xSleep = [](sqlite3_vfs*, int m) { return reale->xSleep(reale, m); };
    finto.xCurrentTime = [](sqlite3_vfs*, double* t) { return reale->xCurrentTime(reale, t); };
    finto.xGetLastError = [](sqlite3_vfs*, int n, char* m) { return reale->xGetLastError(reale, n, m); };
    finto.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return reale->xCurrentTimeInt64(reale, t); };
    // The structure copy brought over the real layer's pointers; these three are cleared instead
    // of forwarded.
    finto.xSetSystemCall = nullptr;
    finto.xGetSystemCall = nullptr;
    finto.xNextSystemCall = nullptr;
    // The 1 makes this layer the default for later connections.
    return sqlite3_vfs_register(&finto, 1) == SQLITE_OK;
}

// There is one fragment and one count, so a second object replaces the first one's fragment and
// restarts the count. An empty fragment refuses nothing.
DiscoPieno::DiscoPieno(const std::string& parte_del_percorso) {
    parte = parte_del_percorso;
    rifiutate_ = 0;
}

// Clearing the fragment lets writes grow files again; the count stays until the next construction.
DiscoPieno::~DiscoPieno() { parte.clear(); }

int DiscoPieno::rifiutate() const { return rifiutate_; }

}  // namespace test
