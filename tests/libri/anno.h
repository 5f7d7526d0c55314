#pragma once
// A working year of bookkeeping driven at random through the engine: documents of every kind saved, often late
// (before the journal's last day printed, in a register month printed, in a settled period), the legal books
// printed for good, removals and revisions, a second PC deleting while the first prints. After every step the
// books are checked from the files; at the end the year is finished by following the program's own words. A
// sequence that breaks a check is shrunk to its fewest steps.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace libri {

enum class Azione {
    Acquisto,          // a purchase invoice, sometimes with deferred VAT, section 1 or 2
    Vendita,           // a sales invoice, sometimes with deferred VAT, section 1 or 2
    NotaCredito,       // a supplier's credit note
    Generico,          // a general posting
    Incasso,           // the collection, with VAT giro, of an open deferred sales item
    Pagamento,         // the payment of an open deferred purchase item
    Giornale,          // the journal printed for good to a month's end, or to 31/12
    Registro,          // the next month of a VAT register (purchases or sales, section 1 or 2) for good
    Liquidazione,      // the next settlement period for good
    Elimina,           // a posting removed, as its revision's "Elimina" or its annulment does
    Rivedi,            // a posting revised to another date
    AnnullaRiga,       // one journal line annulled
    GiornaleAltrove,   // the journal printed for good while the other PC deletes a posting it shows
    Corrispettivo,     // a day's receipts, section 1
    RigaManuale,       // a line entered by hand in a VAT register (purchases, sales, receipts)
    AnnullaDocumento,  // a document's register lines annulled (one with no posting, or a posting's)
    Chiusura,          // the closing of the income-statement or balance-sheet accounts, or the opening entry
    Annulla,           // a posting the journal only annuls (collection, payment, closing, opening entry)
    RegistroAltrove,   // a VAT register's next month for good while the other PC deletes a posting
    RistampaLiquidazione,  // a period settled for good printed for good again
    AcquistoCondiviso,     // another supplier's purchase, in instalments, with the number and date of one saved
    VenditaRate,           // a sale to another customer, in instalments
    PagamentoRata,         // an open instalment paid on the day another of its document was paid or collected
    CodiceIva,             // the code the instalment supplier bills with made non-deductible or given another rate
    ModificaPagato,        // a deferred document one of whose items was paid or collected, revised or deleted
    SalvaAltrove,          // a late document saved on the other PC while a book's print for good is in progress
    RivediAltrove,         // a posting revised to another date on the other PC while a print is in progress
    LiquidazioneAnnuale,   // the yearly settlement with deferred VAT, which reads only
    AnnoDopo,              // an open deferred item paid or collected in January of the next year, on its PC
    RiapriPagato,          // a paid or collected document deleted, revised keeping its amounts, an instalment or VAT line annulled
    CodiceNuovo,           // a new VAT code for the instalment supplier's new documents, or that code's rate or share changed
    CodiceBattuto,         // a purchase or sale whose code is typed in lower case or with a blank ("i2", "4 ")
    CodiceTolto,           // a code in use emptied, renamed or entered again with another share, as the table's window saves it
    TabellaAltrove,        // the table saved on the other PC from a window opened before this PC entered a code and used it
    RivediCodice,          // a document revised onto another code with the same sums
    ToccaPagato,           // a part of a paid document written another way: a due date, a register line, an item reference
    Ripristino,            // another company's backup with the shared files, taken at the start, restored
    Trasferimento,         // the open items carried into the next year, there; once, a second run refused
    ToccaDopo,             // a part of a document written from the next year (after the transfer) or this one: a
                           // carried due date, a due date or item added by hand, an item annulled, a carried line's
                           // item reference, a payment's own party line; or a payment of the next year annulled
    RiferimentoProprio,    // a collection under its own reference joined to a sale's item, in either year
};

// `tardi`: a date before what the books printed; `a`, `b`: what picks the date, the posting, the section.
struct Passo {
    Azione azione = Azione::Acquisto;
    bool tardi = false;
    uint32_t a = 0, b = 0;
    bool operator==(const Passo&) const = default;
};

struct Anno {
    bool trimestrale = false;  // settled by quarters
    bool aprile = false;       // the books begun on 1 April
    std::vector<Passo> passi;
};

// One step a line: "acquisto tardi 812 3"; the year's options on a line of their own.
std::string testo(const Passo& p);
std::optional<Passo> leggi_passo(const std::string& riga);
std::string testo(const Anno& a);

// The year of seed `seme`: 30 to 80 steps of the kinds up to GiornaleAltrove, about one in five more of the
// kinds up to RistampaLiquidazione, one in six of those up to LiquidazioneAnnuale, one in eight of those up to
// CodiceNuovo, one in eight of those up to ToccaPagato, one in thirty a restore, one in twenty the transfer of
// open items and one in eight the parts of a document written from either year, each group from a stream of its own so that a seed keeps the steps it had before a group was added.
Anno genera(uint64_t seme);

// What a run found: the first check broken (none: `rotto` false), at which step (-1: at the year's end), and
// what each step did, in words.
struct Esito {
    bool rotto = false;
    std::string invariante;
    std::string dettaglio;
    int passo = -1;
    std::vector<std::string> diario;
};
Esito esegui(const Anno& a);

// The fewest steps of `a` that still break the check `e` broke.
Anno riduci(const Anno& a, const Esito& e);

}  // namespace libri
