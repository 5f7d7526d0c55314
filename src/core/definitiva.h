#pragma once
// A definitive print: a legal book whose period is stored as printed for good once its document went out (the
// journal book's numbers and final date, a VAT register's month, a settlement's balance). One sequence serves
// them all, so that no period goes into a book twice in silence: the state the window showed is read again
// before the document (stored anew by another PC: said, nothing printed); a period that state holds as printed
// for good already is printed so again only after a question; the document is made, held and sent out; only
// then one unit of work reads the state again and stores the print's, or stores nothing while another PC has
// stored since.
#include <functional>
#include <string>

#include "core/contesto.h"
#include "core/errori.h"

namespace core {

enum class EsitoDefinitiva {
    Valida,     // the state stands as shown; after the store: stored
    Superata,   // another PC stored another since: said, nothing stored
    Fallita,    // a read or write failed: reported, nothing stored
    Annullata,  // the user chose not to print the period again, or the document did not go out: nothing stored
};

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
    // The question before a period the shown state holds as printed for good is printed for good again; empty
    // when the print covers no such period.
    virtual std::string domanda_ristampa() const { return {}; }
    // Inside the unit, the state found as shown: writes the print's own, which becomes the state now. A failed
    // write is noted in `s` and its status returned.
    virtual int scrivi(Segnalazioni& s) = 0;
    // Runs `lavoro` in one unit of work (BEGIN IMMEDIATE) on the file that holds the state; committed when it
    // returns 0. STATO_SILENZIOSO when the file could not be opened, which the opening has reported.
    virtual int in_unita(const std::function<int()>& lavoro) = 0;
    // Whether the window showed the state before the document. The settlement's run reads the state it settles
    // itself: it is checked only when storing.
    virtual bool mostrato_prima() const { return true; }

    int archivio() const { return archivio_; }
    int posizione_lettura() const { return posizione_lettura_; }
    int posizione_scrittura() const { return posizione_scrittura_; }

private:
    int archivio_, posizione_lettura_, posizione_scrittura_;
};

// Before the document: the state read again and found as shown. Otherwise it is said (Superata) or the failed
// read reported (Fallita). Nothing is written.
EsitoDefinitiva controlla_definitiva(Contesto& ctx, Definitiva& d);
// Before a period printed for good already is printed for good again: the question, No the default. True to go
// on: the print covers no such period, or the user answered Yes.
bool conferma_ristampa(Contesto& ctx, const Definitiva& d);
// Once the document went out: one unit of work reads the state again and writes the print's while it stands as
// shown. What changed or failed is said once the unit has ended: no message box while a write is open.
EsitoDefinitiva registra_definitiva(Contesto& ctx, Definitiva& d);
// The whole sequence: the check and the question (when the window showed the state), `documento`, which makes the
// document, holds it and lets it go out (true once it went out: printed, or written as PDF from the preview),
// then the store.
EsitoDefinitiva stampa_definitiva(Contesto& ctx, Definitiva& d, const std::function<bool()>& documento);

}  // namespace core
