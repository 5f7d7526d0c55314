#pragma once
// The journal's posting service: the only writer of journal lines ("mc"), entry rows ("tt") and the running
// totals that follow them. Every posting form builds a `Movimento` and calls `PrimaNota`:
//
//   journal::PrimaNota prima_nota(ctx);               // opens "mc" and "tt"
//   journal::Movimento m{data, journal::CAUSALE_FATTURA_VENDITA, righe, righe_documento};
//   core::UnitaDiLavoro unita(ctx.hnd_pr);            // the form's own unit: register lines, due dates...
//   std::string numero;
//   if (prima_nota.registra(m, numero, &segnalazioni) == core::STATO_OK && ...) s = unita.conferma();
//
// A posting is written, removed or replaced whole or not at all: each call runs in a unit of work of its own
// that joins the caller's when one is open on the company's connection. No message is shown while it runs:
// failures go to the caller's `Segnalazioni`, or are shown once the call's own unit has ended.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/errori.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/riga_documento.h"
#include "core/store/store.h"
#include "core/valuta.h"

namespace journal {

// Posting types (`tipo_documento`).
inline constexpr const char* CAUSALE_MOVIMENTO_GENERICO = "mg";
inline constexpr const char* CAUSALE_FATTURA_VENDITA = "fv";
inline constexpr const char* CAUSALE_NOTA_CREDITO_CLIENTE = "cv";
inline constexpr const char* CAUSALE_CORRISPETTIVO = "co";
inline constexpr const char* CAUSALE_FATTURA_ACQUISTO = "fa";
inline constexpr const char* CAUSALE_NOTA_CREDITO_FORNITORE = "ca";
inline constexpr const char* CAUSALE_COSTO_IVA_INDETRAIBILE_NC = "nc";
inline constexpr const char* CAUSALE_INCASSO_FATTURA = "if";
inline constexpr const char* CAUSALE_PAGAMENTO_FATTURA = "pf";
inline constexpr const char* CAUSALE_CHIUSURA_ECONOMICI = "ce";
inline constexpr const char* CAUSALE_CHIUSURA_PATRIMONIALI = "cp";
inline constexpr const char* CAUSALE_BILANCIO_APERTURA = "ap";
// The type filter of the journal lists and prints meaning every type (never stored).
inline constexpr const char* FILTRO_TUTTE_LE_CAUSALI = "tt";

// Counters of journal lines and of entry rows.
inline constexpr const char* CHIAVE_CONTATORE_MC = "mc";
inline constexpr const char* CHIAVE_CONTATORE_DATI = "dati";
// Number part of the journal-order key of payments: after every number part that begins with a digit below 9.
inline constexpr const char* PARTE_GIORNALE_PAGAMENTI = "99990";

inline constexpr const char* MSG_REGISTRAZIONE_MODIFICATA = "La registrazione è stata modificata da un altro utente";

// Whether postings of a type pay the documents their party lines name (a collection, a payment): they write the
// company's record of what paid each document.
bool paga_documenti(const std::string& tipo);

// Whether a posting type is a purchase's or a supplier credit note's, numbered by its protocol.
bool tipo_acquisto(const std::string& tipo);

// The number part of the journal-order key (field 12) as the posting type gives it: the protocol after a "0" for
// purchases and supplier credit notes, "99990" for payments, the document number for every other type.
std::string parte_giornale(const std::string& tipo_documento, const std::string& numero_documento,
                           const std::string& numero_protocollo);

// One journal line to write. Amounts carry their sign on either side.
struct RigaMovimento {
    std::string codice_conto;  // the chart entry's 5-digit code
    core::Valuta dare;
    core::Valuta avere;
    std::string descrizione;
    std::string numero_documento;
    std::string data_documento;  // "yyyymmdd"
    std::string numero_protocollo;
    std::string registro_iva;    // "1".."9" on the lines of VAT documents
    int16_t iva_differita = 0;
    // When the type's rule does not hold (the VAT giro of deferred sales VAT): the number part of field 12...
    std::optional<std::string> parte_giornale;
    // ... and the item reference (default: account & document date & document number; empty on "ce", "cp", "ap").
    std::optional<std::string> riferimento_partita;
    // Carried-over lines and the opening-balance lines of the opening entry leave the running totals alone.
    bool senza_progressivi = false;
    // On a collection's or payment's VAT line: the key of the deferred item it released, so that two instalments
    // of one document released on one day by two postings are each found back by their own posting.
    std::string voce_rilasciata;
};

// The cells of one entry row as the posting form showed them.
using RigaDocumento = std::array<std::string, 4>;

struct Movimento {
    std::string data_registrazione;  // "yyyymmdd"
    std::string tipo_documento;
    std::vector<RigaMovimento> righe;  // written in this order
    std::vector<RigaDocumento> righe_documento;
};

// Where a posting's lines fall in the books, added to `r`: the journal, on the posting's day.
inline void registrato(core::Registrato& r, const Movimento& m) {
    if (!m.righe.empty()) r.giornale(m.data_registrazione);
}

// Where failures are reported (error positions of the call site; archive and operation come from the call).
struct PosizioniErrore {
    int lettura_contatore = 224;
    int scrittura_contatore = 225;
    int scrittura_riga = 227;
    int lettura_dati = 228;
    int scrittura_dati = 229;
    int scrittura_riga_documento = 230;
    int cancellazione_riga = 463;
};

// A journal line as stored, with its line number.
struct RigaGiornale {
    std::string chiave;
    core::RecMovContabile rec;
};

// A posting read back: its lines in line-number order and its entry rows in the order they were written.
struct MovimentoRegistrato {
    std::string numero;
    std::vector<RigaGiornale> righe;
    std::vector<RigaDocumento> righe_documento;
};

// The stored line of `riga` in posting `numero_registrazione`: every field as the journal keeps it.
core::RecMovContabile riga_giornale(const Movimento& m, const RigaMovimento& riga,
                                    const std::string& numero_registrazione);

// Amounts in entry rows: the decimal text with a point, a leading blank unless negative, no trailing zeros
// and no zero before the point (" 1000.5", " .25", "-3", " 0").
std::string testo_importo_riga(core::Valuta v);
// Reads such a text back; also the Italian form ("1.000,00"). Unreadable text reads as 0.
core::Valuta importo_da_riga(const std::string& testo);

enum class EsitoMovimento {
    Fatto,
    Cambiato,  // the posting is no longer as it was read: nothing written
    Fallito,   // a store failure, or a posting the journal book printed for good, reported: nothing written
};

class PrimaNota {
public:
    // Opens "mc" and "tt" of the current company and year (failures reported); works with ctx.hnd_pc and
    // ctx.hnd_pr, which are open while a company is chosen.
    explicit PrimaNota(core::Contesto& ctx);
    ~PrimaNota();
    PrimaNota(const PrimaNota&) = delete;
    PrimaNota& operator=(const PrimaNota&) = delete;

    int stato() const { return stato_; }
    void imposta_posizioni(const PosizioniErrore& p) { posizioni_ = p; }
    // For documents whose entry rows outlive their posting (sales invoices): removals leave "tt" alone.
    void conserva_righe_documento() { conserva_righe_ = true; }

    // Writes the posting: the posting number is the first free line number from the counter "mc" on (a number
    // that some line, or some posting, already bears is passed over), each line takes the next free number, each
    // line enters the running totals of its account, conto and mastro unless it says otherwise, and the entry
    // rows go to "tt" under the counter "dati". A posting without lines writes nothing and leaves `numero` empty.
    int registra(const Movimento& m, std::string& numero, core::Segnalazioni* rinvio = nullptr);

    // Writes lines carried over from another year, each as a posting of its own: every field as given but the
    // posting number, which is the line's new number; running totals untouched. `numero` gets the last line's
    // number. Joins the caller's unit of work.
    // The lines are taken, not copied.
    int registra_riportate(std::vector<core::RecMovContabile> righe, std::string& numero,
                           core::Segnalazioni* rinvio = nullptr);

    // Reads posting `numero`: STATO_NON_TROVATO when it has no line.
    int leggi(const std::string& numero, MovimentoRegistrato& out);

    // Removes the posting read as `letto` after checking that its lines are still there unchanged and that no
    // definitive print of the journal holds it (refused, named, Fallito): totals taken
    // back (for the lines `con_progressivi` accepts; every line when it is empty), lines and entry rows deleted.
    EsitoMovimento elimina(const MovimentoRegistrato& letto, core::Segnalazioni* rinvio = nullptr,
                           const std::function<bool(const core::RecMovContabile&)>& con_progressivi = {});

    // The revision: removes `letto` as `elimina` does and writes `nuovo`, in one unit of work. The due dates and
    // items a collection, payment or giro paid carry the new posting; one that would take the payment off a document
    // it closed is refused before anything is written (Fallito, reported in the gate's words).
    EsitoMovimento sostituisci(const MovimentoRegistrato& letto, const Movimento& nuovo, std::string& numero,
                               core::Segnalazioni* rinvio = nullptr);

private:
    int scrivi(const Movimento& m, std::string& numero, core::Segnalazioni& s);
    int scrivi_riportate(std::vector<core::RecMovContabile>& righe, std::string& numero, core::Segnalazioni& s);
    int esegui(std::string& numero, core::Segnalazioni* rinvio,
               const std::function<int(core::Segnalazioni&)>& scrittura,
               core::Estensione estensione = core::Estensione::SoloDatabase);
    EsitoMovimento togli(const MovimentoRegistrato& letto, core::Segnalazioni& s,
                         const std::function<bool(const core::RecMovContabile&)>& con_progressivi);
    int numero_libero(int32_t numero, int& archivio);
    int prossimo_libero(int64_t& ultimo, core::Segnalazioni& s);
    void fine(core::Segnalazioni& proprie, core::Segnalazioni* rinvio);

    core::Contesto& ctx_;
    core::File<core::RecMovContabile> mc_;
    core::File<core::RecRigaDocumento> tt_;
    int stato_ = core::STATO_OK;
    PosizioniErrore posizioni_;
    bool conserva_righe_ = false;
};

}  // namespace journal
