#pragma once
// A definitive print: a legal book whose period is stored as printed for good once its document went out (the
// journal book's numbers and final date, a VAT register's month, a settlement's balance). One sequence serves
// them all, so that no period goes into a book twice in silence:
// - an earlier print of the book still going on (its program holds the book's lock) is said, who prints since
//   when, and nothing is printed; one left unfinished (its store failed, or its program ended) is asked about
//   first: did its document go out? Yes stores it, No sets it aside;
// - the state the window showed is read again before the document (stored anew by another PC: said, nothing
//   printed); a period printed for good already is printed so again only after a question, numbered as its
//   first print, and leaves the stored state as it is;
// - once the document is made, the book's lock is taken, held until the print ends, and one unit of work reads
//   the state again and writes the print's record "in corso" (book, period, numbers, when, which PC and
//   instance); the document goes out; then one unit of work reads the state again and stores the print's and
//   completes the record, or stores nothing while another PC has stored since (the document just made is then
//   void, and said so).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/contesto.h"
#include "core/errori.h"
#include "core/store/records/stampa_definitiva.h"
#include "core/store/store.h"

namespace core {

enum class EsitoDefinitiva {
    Valida,     // the state stands as shown; after the store: stored
    Superata,   // the state changed (another PC stored since, or an unfinished print was stored): nothing stored
    Fallita,    // a read or write failed: reported, nothing stored
    Annullata,  // the user chose not to print the period again, or the document did not go out: nothing stored
};

// What the record of a print says of it.
inline constexpr const char* STAMPA_IN_CORSO = "in corso";
inline constexpr const char* STAMPA_FATTA = "stampata";
inline constexpr const char* STAMPA_NULLA = "nulla";              // stored by nobody: another print came first
inline constexpr const char* STAMPA_NON_USCITA = "non stampata";  // its document did not go out

// What one definitive print stores and how it reads it back. Each print keeps two states of its own: the one its
// window showed, and the one `rileggi` finds now.
class Definitiva {
public:
    // The archive and report positions of the state's read and write (a unit that cannot start or commit is
    // reported as a write).
    Definitiva(int archivio, int posizione_lettura, int posizione_scrittura)
        : archivio_(archivio), posizione_lettura_(posizione_lettura), posizione_scrittura_(posizione_scrittura) {}
    virtual ~Definitiva() = default;

    // Reads the state as it stands now; a state never stored reads as empty, not as a failure. The status of any
    // other failed read, unreported.
    virtual int rileggi() = 0;
    // Whether the state read now is the one the window showed.
    virtual bool come_mostrato() const = 0;
    // What is said when another PC has stored the state read now: up to where it printed, from where to go on.
    virtual std::string testo_superata() const = 0;
    // The question before a period printed for good already is printed for good again; empty when the print
    // covers no such period.
    virtual std::string domanda_ristampa() const { return {}; }
    // Inside the unit, the state found as shown: writes the print's own, which becomes the state now. A failed
    // write is noted in `s` and its status returned.
    int scrivi(Segnalazioni& s) { return scrivi_testo(s, testo_stampa()); }
    // Runs `lavoro` in one unit of work (BEGIN IMMEDIATE) on the file that holds the state; committed when it
    // returns 0. STATO_SILENZIOSO when the file could not be opened, which the opening has reported.
    virtual int in_unita(const std::function<int()>& lavoro) = 0;
    // Whether the window showed the state before the document. The settlement's run reads the state it settles
    // itself: it is checked only when storing.
    virtual bool mostrato_prima() const { return true; }

    // ---- The record of each print. A print with no book keeps none (a balance changed by hand).
    // The book ("giornale", "regiv1") and the period this print covers, as the record names them.
    virtual std::string nome_libro() const { return {}; }
    virtual std::string periodo() const { return {}; }
    // A period in words, after "La stampa in definitivo": "del giornale dal 01/01/2025 al 31/01/2025".
    virtual std::string descrizione(const std::string& periodo) const { return periodo; }
    // The state read now, and the one this print stores, as the record keeps them.
    virtual std::string testo_ora() const { return {}; }
    virtual std::string testo_stampa() const = 0;
    // The state read now in the form of `registrato`, the state a print of this book recorded (a book whose
    // periods are stored apart compares the part that print stored).
    virtual std::string testo_ora_come(const std::string& registrato) const {
        (void)registrato;
        return testo_ora();
    }
    // Inside the unit: writes a state as the record keeps it, the print's own or an unfinished print's said to
    // have gone out.
    virtual int scrivi_testo(Segnalazioni& s, const std::string& testo) = 0;
    // A period printed for good already, printed again: numbers the print as its first print among `stampate`
    // (this book's prints that went out, in key order). A text when it cannot be printed again, which is said.
    virtual std::string come_prima(const std::vector<RecStampaDefinitiva>& stampate) {
        (void)stampate;
        return {};
    }
    // The book's own rule of what comes next, checked on the state read now and on `stampate`: the period a
    // definitive print (not a reprint) must start from, its numbers, what must be printed first. Empty when this
    // print goes on where the book stopped; otherwise the refusal, which is said, and nothing is printed.
    virtual std::string fuori_seguito(const std::vector<RecStampaDefinitiva>& stampate) {
        (void)stampate;
        return {};
    }
    // Whether a period printed again stores its state as a new print does (a settlement's balance); a book's
    // reprint leaves the state as it stands.
    virtual bool ristampa_registra() const { return false; }
    // Said once a period printed again is stored (what it leaves stale); empty for nothing.
    virtual std::string dopo_ristampa() const { return {}; }

    // The numbers of the document made, for its record; 0 for none.
    void numeri(int32_t prima_riga, int32_t ultima_riga, int32_t prima_pagina, int32_t ultima_pagina) {
        numeri_ = {prima_riga, ultima_riga, prima_pagina, ultima_pagina};
    }
    // Whether this print covers a period printed for good already (the question was answered Yes).
    bool ristampa() const { return ristampa_; }
    // This book's prints that went out, as the sequence read them; empty before.
    const std::vector<RecStampaDefinitiva>& stampate() const { return stampate_; }

    int archivio() const { return archivio_; }
    int posizione_lettura() const { return posizione_lettura_; }
    int posizione_scrittura() const { return posizione_scrittura_; }

private:
    int archivio_, posizione_lettura_, posizione_scrittura_;
    std::array<int32_t, 4> numeri_{};
    bool ristampa_ = false;
    std::vector<RecStampaDefinitiva> stampate_;
    std::string chiave_;  // of this print's record, once written
    friend class SequenzaDefinitiva;
};

// Before the document: the state read again and found as shown. Otherwise it is said (Superata) or the failed
// read reported (Fallita). Nothing is written.
EsitoDefinitiva controlla_definitiva(Contesto& ctx, Definitiva& d);
// Before a period printed for good already is printed for good again: the question, No the default. True to go
// on: the print covers no such period, or the user answered Yes.
bool conferma_ristampa(Contesto& ctx, const Definitiva& d);
// Once the document went out: one unit of work reads the state again and writes the print's while it stands as
// shown, and completes the print's record (writes one, when no record was written before the document). What
// changed or failed is said once the unit has ended: no message box while a write is open.
EsitoDefinitiva registra_definitiva(Contesto& ctx, Definitiva& d);
// The whole sequence: the unfinished prints, the check and the question, `prepara`, which makes the document and
// holds it (false: it could not be made, reported) and gives `d` its numbers, the record "in corso", `emetti`,
// which lets the document go out (true once it went out: printed, or written as PDF from the preview), then the
// store.
EsitoDefinitiva stampa_definitiva(Contesto& ctx, Definitiva& d, const std::function<bool()>& prepara,
                                  const std::function<bool()>& emetti);

// "Il documento appena stampato è nullo" said after `testo`: the document of a print another has overtaken.
std::string testo_documento_nullo(const std::string& testo);
// The record file of the chosen year, made when it is missing (by this PC or another at the same time); failures
// reported.
int apri_stampe_definitive(Contesto& ctx, File<RecStampaDefinitiva>& h);
// The records of book `libro` in the open record file, in key order, each with its key; the scan's status,
// unreported.
int leggi_stampe_libro(File<RecStampaDefinitiva>& h, const std::string& libro,
                      std::vector<std::pair<std::string, RecStampaDefinitiva>>& voci);
// A print of a book holds its book's byte (`byte_libro`) of a lock file beside the year's data from just before
// its record is written "in corso" until the record is completed: the lock dies with its process, so a record
// "in corso" whose byte nobody holds is a print whose program ended. The file's name in the data directory,
// empty for a company or year that names none.
std::string file_blocco_stampe(const Contesto& ctx);
int64_t byte_libro(const std::string& libro);
// This PC's name as a record names it: its host name and this instance's process number.
std::string nome_postazione();

}  // namespace core
