#pragma once
// The word about a posting stored in a period a legal book has already printed for good: the journal, a VAT
// register, the VAT settlement. A save reports where each line it stored falls; the one message is made from that
// report. It never stops the posting: it says that no page (or settlement) holds it, that the next definitive
// print of that book waits for it, and which date its revision must give it.
#include <string>
#include <string_view>
#include <vector>

#include "core/contesto.h"

namespace core {

// The book of the VAT settlement in the record of prints; its periods are "M01".."M12" and "T1".."T4".
inline constexpr const char* LIBRO_LIQUIDAZIONE = "liquidazione";

// Receipts have a register of their own, which is never printed for good.
enum class RegistroIva { Nessuno, Acquisti, Vendite, Corrispettivi };

// The date of a posting that places a line in its books, as the revision's field names it.
inline constexpr const char* DATA_REGISTRAZIONE = "data di registrazione";
inline constexpr const char* DATA_DOCUMENTO = "data del documento";
inline constexpr const char* DATA_INCASSO = "data dell'incasso";
inline constexpr const char* DATA_PAGAMENTO = "data del pagamento";

// Where one stored line falls. Register months and settlement periods are of the working year (the year's files).
struct RigaRegistrata {
    std::string giorno{};                         // a journal line's day, "yyyymmdd"; empty: none
    RegistroIva registro = RegistroIva::Nessuno;  // a register line's kind, section ("1".."9") and month ("01"..)
    std::string sezione{};
    std::string mese{};
    std::string mese_liquidazione{};  // the month ("01".."12") whose settlement takes its VAT; empty: none
    const char* data = DATA_REGISTRAZIONE;  // the date that placed it
    // By the texts' value: two copies of one literal may have two addresses.
    bool operator==(const RigaRegistrata& o) const {
        return giorno == o.giorno && registro == o.registro && sezione == o.sezione && mese == o.mese &&
               mese_liquidazione == o.mese_liquidazione && std::string_view(data) == o.data;
    }
};

// What a save stored, line by line; each placement once.
struct Registrato {
    std::vector<RigaRegistrata> righe;

    void aggiungi(const RigaRegistrata& r);
    // A journal line of day `giorno` ("yyyymmdd").
    void giornale(const std::string& giorno) { aggiungi({.giorno = giorno}); }
    // A register line of month `mese`; `liquidata` when the settlement of that month takes its VAT (a line of
    // deferred VAT waits for its collection instead).
    void registro(RegistroIva r, const std::string& sezione, const std::string& mese, bool liquidata,
                  const char* data = DATA_REGISTRAZIONE) {
        aggiungi({.registro = r, .sezione = sezione, .mese = mese, .mese_liquidazione = liquidata ? mese : "",
                  .data = data});
    }
    // VAT that the settlement of month `mese` takes without a register line of its own (deferred VAT collected).
    void liquidazione(const std::string& mese, const char* data) {
        aggiungi({.mese_liquidazione = mese, .data = data});
    }
    // Everything of `altro`, once.
    void unisci(const Registrato& altro) {
        for (const RigaRegistrata& r : altro.righe) aggiungi(r);
    }
    bool vuoto() const { return righe.empty(); }
};

// One print that holds a line: its book ("giornale", "regia1", "regiv2", "liquidazione") and its period as its
// record names it.
struct Tenuta {
    std::string libro, periodo;
    bool operator==(const Tenuta&) const = default;
};

// The books a posting goes into, as a window knows them before the save: what a field may say early.
struct LibriMovimento {
    bool giornale = false;
    RegistroIva registro = RegistroIva::Nessuno;
    std::string sezione{};  // "1".."9", the register's section
    bool liquidazione = false;
    const char* data_liquidazione = DATA_REGISTRAZIONE;  // the date the settlement takes the month of
};

// A posting dated `data` ("dd/mm/yyyy") into the books of `libri`, as its save would report it. A date of another
// year reaches the journal alone.
Registrato registrato_il(const Contesto& ctx, const std::string& data, const LibriMovimento& libri);

// The first day a date of a document must take for every book its lines go into to take them.
struct PrimaData {
    const char* data = DATA_REGISTRAZIONE;  // which of the document's dates
    std::string dal;                        // "yyyymmdd"; of a later year once the working year takes it nowhere
    bool operator==(const PrimaData& o) const { return std::string_view(data) == o.data && dal == o.dal; }
};

// For each date of `r` that places a line in a period some book printed for good, the first day every book of
// the lines it places takes: not before the journal's last day printed, in a month their register has not
// printed, in a period the settlement has not settled (by month or quarter, as the year is settled). Nothing
// when every book takes the lines as they are. A failed read is reported and never compared.
std::vector<PrimaData> prime_date(Contesto& ctx, File<RecContatore>& pr, const Registrato& r);

// Whether some date of `date` lies past the working year: the year takes the document nowhere any more.
bool oltre_l_anno(const Contesto& ctx, const std::vector<PrimaData>& date);

// The refusal of lines `r`, not yet written, that no period of the working year can take any more (the first
// dates every book takes lie in the next year): what each book printed, then where to register them. A save that
// can refuse before it writes asks it, so that no line stays that the yearly settlement alone would count. Empty
// when the year still takes them; a failed read is reported and never compared.
std::string rifiuto_fuori_anno(Contesto& ctx, File<RecContatore>& pr, const Registrato& r);

// What to do with a document whose dates must become `date`: after `chi` ("Darle, con la sua revisione,"), "una
// data di registrazione non anteriore al 31/05/2026"; when the working year takes it nowhere, its removal from
// this year (the way `r`'s lines are removed) and its registration in the next year's first period, each menu
// named (`plurale`: of several documents). Empty for no date.
std::string testo_prime_date(const Contesto& ctx, const std::vector<PrimaData>& date, const Registrato& r,
                             const std::string& chi, bool plurale = false);

// Where a reprint's remedy sends a late document: to the one date its save and every book's refusal name.
inline constexpr const char* DATA_DETTA =
    "con la data che il suo salvataggio e i rifiuti dei libri nominano, la prima che ogni libro prende";

// When a correction of what a print holds goes, after "registrare una rettifica": " con una data di registrazione
// non anteriore al 01/07/2026" (each of `date`), or, when the working year takes it nowhere, " nel 2027: nessun
// periodo del 2026 la può più prendere". Empty for no date.
std::string testo_rettifica(const Contesto& ctx, const std::vector<PrimaData>& date);

// The message for the lines of `r` that fall in a period printed for good, one paragraph per book: the journal
// printed up to their day or later (counter "giornale" of `pr`), the register of their kind and section printed
// up to their month or later (counters "regia1".."regia9", "regiv1".."regiv9"), the settlement of their month or
// quarter printed for good, or of a later period of the same kind (the month was passed over and can be settled
// no more). Then what to do, once: the dates of `prime_date`. A book none falls in gives
// nothing; a failed read is reported and never compared. Empty when nothing is to be said.
// `tenute`: the prints for good that hold the document already (its revision's): a line of a register month or a
// settlement period one of them holds is named as in that print, and asks no date.
std::string testo_stampe_definitive(Contesto& ctx, File<RecContatore>& pr, const Registrato& r,
                                    const std::vector<Tenuta>& tenute = {});

// Shows that message (with a beep, "ATTENZIONE"). True when it warned.
bool avvisa_stampe_definitive(Contesto& ctx, File<RecContatore>& pr, const Registrato& r,
                              const std::vector<Tenuta>& tenute = {});

// The same for a date about to be stored in `libri`.
inline bool avvisa_stampe_definitive(Contesto& ctx, File<RecContatore>& pr, const std::string& data,
                                     const LibriMovimento& libri, const std::vector<Tenuta>& tenute = {}) {
    return avvisa_stampe_definitive(ctx, pr, registrato_il(ctx, data, libri), tenute);
}

// The journal alone.
inline bool controlla_stampa_giornale(Contesto& ctx, File<RecContatore>& pr, const std::string& data) {
    return avvisa_stampe_definitive(ctx, pr, data, {.giornale = true});
}

}  // namespace core
