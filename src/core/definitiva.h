#pragma once
// A definitive print: a legal book whose period is stored as printed for good once its document went out (the
// journal book's numbers and final date, a VAT register's month, a settlement's balance). One sequence serves
// them all, so that no period goes into a book twice in silence:
// - an earlier print of the book still going on (its program holds the book's lock) is said, who prints since
//   when, and nothing is printed; one left unfinished (its store failed, or its program ended) is asked about
//   first: did its document go out? Yes stores it, No sets it aside;
// - an earlier print whose program cannot be told to be running or ended (its lock cannot be probed) is said as
//   such, and nothing changes unless the user says it has ended;
// - the state the window showed is read again before the document (stored anew by another PC: said, nothing
//   printed); a period printed for good already is printed so again only after a question, numbered as its
//   first print, and leaves the stored state as it is; any other print meets the book's own rule of what comes
//   next (`fuori_seguito`), whoever calls the sequence;
// - the document is numbered by the lines per page the parameters hold when the print starts, and kept when it
//   reads back (one too large to keep is said before it goes out); a reprint gives back its first print's
//   document where it was kept, naming the entries of the period changed since and what to do; otherwise, saying
//   why (the copy missing, damaged, too large, or never kept), it is made again by its first print's numbers and
//   lines per page, and refused, naming what changed, when it would not come out as its first print. A print
//   recorded before its lines per page were kept is made again only when its pages leave no doubt of where
//   their breaks fell (every lines per page that gives its pages gives the same document);
// - once the document is made, the book's lock is taken, held until the print ends, and one unit of work reads
//   the state again, checks the book's rule again and writes the print's record "in corso" (book, period,
//   numbers, when, which PC and instance) with its details beside it; the document goes out; then one unit of
//   work reads the state again and stores the print's and completes the record, or stores nothing while another
//   PC has stored since, while the book's entries as the files hold them now (`righe_ora`) differ from those
//   the document printed, which are named, or while the book's rule (`fuori_seguito`), asked again on the state
//   stored now, refuses it (a late document saved meanwhile into a period printed), its refusal said (the
//   document just made is then void, and said so).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/contesto.h"
#include "core/errori.h"
#include "core/print/stampa.h"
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

// What a print printed, entry by entry (a posting, a document), as a text kept beside its record: each entry's
// key, its name in words and a digest of its own stored fields (dates, numbers, accounts, amounts: never a name
// looked up when printing), in the order printed. A reprint compares the period as it stands with its first
// print's, and names the entries added, removed or changed.
class ImprontaStampa {
public:
    // Starts, or goes on with, the entry `chiave`; `nome` names it and is asked the first time only. The fields
    // added next go into its digest.
    ImprontaStampa& voce(std::string_view chiave, const std::function<std::string()>& nome);
    ImprontaStampa& operator<<(std::string_view campo);
    ImprontaStampa& operator<<(double campo);
    std::string testo() const;
    bool vuota() const { return voci_.empty(); }
    // Whether `testo` was written as `testo` writes it now: a print recorded earlier digested other things.
    static bool confrontabile(const std::string& testo);
    // The entries changed from `prima` to `ora` in words, each name followed by "(aggiunta)", "(modificata)" or
    // "(tolta)": "registrazione n. 12 del 20/03/2025 (aggiunta)"; empty when alike. An entry printed is named as
    // `prima` names it; one added, which no page holds, without the place its name gives after `NEL_LIBRO`.
    static constexpr std::string_view NEL_LIBRO = ", nel libro ";
    static std::vector<std::string> differenze(const std::string& prima, const std::string& ora);
    // The digest of entry `chiave` as made so far; none when it has no such entry.
    std::optional<uint64_t> digest(std::string_view chiave) const;
    // The entries of a text written by `testo`, each with its name and digest; none for a text written otherwise.
    static std::vector<std::pair<std::string, std::pair<std::string, uint64_t>>> voci(const std::string& testo);

private:
    struct Voce {
        std::string chiave, nome;
        uint64_t digest;
    };
    std::vector<Voce> voci_;
    std::unordered_map<std::string, std::size_t> indice_;
    std::size_t corrente_ = 0;
};

// What a print numbered its pages by and what it printed, kept beside its record (a record of its own in the
// record file, under the print's key after "+"). A print recorded before these were kept has none. A book's
// print keeps its document too, under its key after "=" (see `conserva_documento`).
struct DettagliStampa {
    int32_t righe_pagina = 0;  // the lines per page it numbered by; 0 not kept
    std::string impronta;      // ImprontaStampa::testo(); empty not kept
    // What the print counted and showed in figures, for its book to read back rather than work out again from
    // tables that may have changed since (a settlement's rates, shares and balance); empty: none kept.
    std::string cifre;
};
inline constexpr const char* STAMPA_DETTAGLI = "dettagli";
inline constexpr const char* STAMPA_DOCUMENTO = "documento";
// In place of a document that would not read back: why, in words, in its text.
inline constexpr const char* STAMPA_DOCUMENTO_ESCLUSO = "documento non conservato";

// What a book's definitive prints hold, entry by entry, as the details beside their records keep it: each entry's
// key (a posting's number, a register's document) with its digest, its name in words and the period of the print
// that holds it. A print recorded before its entries were kept holds its period whole, entry by entry unknown: it
// is listed apart.
struct VociStampate {
    struct Voce {
        uint64_t digest = 0;
        std::string nome;
        std::string periodo;  // as the print's record names it
        int32_t prima_riga = 0;  // of that print: tells apart two prints of one period
    };
    std::unordered_map<std::string, Voce> voci;
    std::vector<RecStampaDefinitiva> senza_voci;
    // Every period that went out, an empty one included (a month with no document holds no entry).
    std::vector<std::string> periodi;
    const Voce* trova(const std::string& chiave) const {
        const auto v = voci.find(chiave);
        return v == voci.end() ? nullptr : &v->second;
    }
};
// The entries held by the prints of book `libro` that went out (a reprint holds what its first print held). A
// year whose record file does not exist holds none. The status of a failed read, unreported: a caller inside a
// unit of work reports it once the unit has ended.
int leggi_voci_stampate(Contesto& ctx, const std::string& libro, VociStampate& out);
// The figures (`DettagliStampa::cifre`) of each print of book `libro` that went out, in the open record file `h`,
// in key order: its period as its record names it, when it went out, and its figures, empty for a print that
// kept none. The status of a failed read, unreported.
struct CifreStampate {
    std::string periodo, quando, cifre;
};
int leggi_cifre_stampate(File<RecStampaDefinitiva>& h, const std::string& libro, std::vector<CifreStampate>& out);

// The lines per page a print numbers its pages by, as the parameters hold them now (another PC may have changed
// them since the program started). A failed read is reported and its status returned.
int leggi_righe_pagina(Contesto& ctx, int32_t& righe);

// How a book's last print for good numbered its pages.
struct FogliLibro {
    bool numerati = false;
    int32_t ultima_pagina = 0;  // the last page any of its prints numbered; 0 none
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
    // (this book's prints that went out, in key order), which it names with `ristampa_di`. A text when it cannot
    // be printed again, which is said.
    virtual std::string come_prima(const std::vector<RecStampaDefinitiva>& stampate) {
        (void)stampate;
        return {};
    }
    // The book's own rule of what comes next, checked on the state read now and on `stampate`: the period a
    // definitive print (not a reprint) must start from, its numbers, what must be printed first. Empty when this
    // print goes on where the book stopped; otherwise the refusal, which is said, and nothing is printed. The
    // sequence checks it before the document and again in the unit that writes the print's record.
    virtual std::string fuori_seguito(const std::vector<RecStampaDefinitiva>& stampate) {
        (void)stampate;
        return {};
    }
    // The question before a print that meets the book's rule but goes on otherwise than the book did (its pages
    // numbered or not): No, the default, prints nothing. Empty for none. Asked once, before the document; a
    // print stored on its own (`registra_definitiva`), which asks nothing, is refused instead.
    virtual std::string domanda_seguito() const { return {}; }
    // How the book's prints that went out numbered their pages, on the state read now: what a window proposes
    // again once the book's rule refused a print or its numbering question was answered No. None before the
    // book's first print, whose pages are numbered as the user says.
    virtual std::optional<FogliLibro> fogli_libro() const { return std::nullopt; }
    // Whether the refusal `fuori_seguito` last gave was said already (a failed read its reader reported): the
    // sequence refuses without saying it again.
    virtual bool rifiuto_detto() const { return false; }
    // What is said, after the entries changed, of a reprint refused because its period changed since its first
    // print: what to do.
    virtual std::string rimedio_ristampa() const { return {}; }
    // Inside the unit that stores the print: the book's entries as the files hold them now, made as this print
    // made its document (`impronta`) and shown nowhere, in `testo`; empty for a book that gives none. Asked with
    // messages silenced and the print's lines per page. A failed read is reported by the book (it waits until
    // the unit has ended) and its status returned.
    virtual int righe_ora(std::string& testo) {
        testo.clear();
        return STATO_OK;
    }
    // Whether a print of this book keeps the document it made on the print control given by `documento_su`, and
    // its reprint gives that document back, page for page, whatever was renamed or set otherwise since. The
    // entries of its period that changed since are then named, with what to do, and the reprint goes out.
    virtual bool conserva_documento() const { return false; }
    void documento_su(ControlloStampa& vsp) { vsp_ = &vsp; }

    // The numbers of the document made, for its record; 0 for none.
    void numeri(int32_t prima_riga, int32_t ultima_riga, int32_t prima_pagina, int32_t ultima_pagina) {
        numeri_ = {prima_riga, ultima_riga, prima_pagina, ultima_pagina};
    }
    // What the document made printed, entry by entry, for the print's details.
    void impronta(std::string testo) { dettagli_.impronta = std::move(testo); }
    // What the document made showed in figures, for the print's details.
    void cifre(std::string testo) { dettagli_.cifre = std::move(testo); }
    // The lines per page the document is numbered by: read when the print starts, or a reprint's first print's.
    // Set on the context while the document is made.
    int32_t righe_pagina() const { return dettagli_.righe_pagina; }
    // Whether this print covers a period printed for good already (the question was answered Yes).
    bool ristampa() const { return ristampa_; }
    // This book's prints that went out, as the sequence read them; empty before.
    const std::vector<RecStampaDefinitiva>& stampate() const { return stampate_; }
    // The refusal the book's rule of what comes next said, or its question answered No; empty when none.
    const std::string& fuori_seguito_detto() const { return fuori_seguito_; }

    int archivio() const { return archivio_; }
    int posizione_lettura() const { return posizione_lettura_; }
    int posizione_scrittura() const { return posizione_scrittura_; }

protected:
    // In `come_prima`: the print, one of `stampate`, whose numbers and pages a reprint gives back.
    void ristampa_di(const RecStampaDefinitiva& prima);

private:
    int archivio_, posizione_lettura_, posizione_scrittura_;
    std::array<int32_t, 4> numeri_{};
    bool ristampa_ = false;
    std::vector<RecStampaDefinitiva> stampate_;
    std::vector<DettagliStampa> dettagli_stampate_;  // beside each of `stampate_`
    std::vector<std::string> chiavi_stampate_;       // the key of each of `stampate_`
    ControlloStampa* vsp_ = nullptr;
    std::optional<std::size_t> prima_;               // the first print a reprint gives back, in `stampate_`
    DettagliStampa dettagli_;
    std::string fuori_seguito_;
    std::string chiave_;  // of this print's record, once written
    friend class SequenzaDefinitiva;
};

// Before the document: the state read again and found as shown. Otherwise it is said (Superata) or the failed
// read reported (Fallita). Nothing is written.
EsitoDefinitiva controlla_definitiva(Contesto& ctx, Definitiva& d);
// Before a period printed for good already is printed for good again: the question, No the default. True to go
// on: the print covers no such period, or the user answered Yes.
bool conferma_ristampa(Contesto& ctx, const Definitiva& d);
// Once the document went out: one unit of work reads the state again and writes the print's while it stands
// as shown, the book's entries are those the document printed and the book's rule still lets a print that is no
// reprint go on, and completes the print's record (writes one, when no record was written before the document).
// What changed or failed is said once the unit has ended: no message box while a write is open. Called on its
// own, with no record written before, it stores only a print that is no reprint and meets the book's rule of
// what comes next, both checked in the unit; otherwise the refusal is said (Annullata) and nothing is stored.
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
