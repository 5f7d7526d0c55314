/*
 * Splits a document total into dated instalments and stores each as a numbered record in one of
 * three due-date files. genera_scadenze reads the party and its payment terms, gets the list from
 * calcola_rate, picks a Destinazione and passes both to scrivi_scadenze; registra_rata takes the
 * same writing path with a single instalment entered by hand. Each entry's number comes from a
 * counter record that is read and rewritten through `pr` in the same unit of work as the inserts,
 * so `pr` must be open beforehand. Failures collect in a Segnalazioni, because nothing is shown to
 * the user while the unit is running.
 */
#include "duedates/scadenze.h"

#include <algorithm>
#include <type_traits>

#include "core/store/catalogo.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/data.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "core/store/records/scadenza_cliente_rb.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"

namespace duedates {

using namespace core;

namespace {

// Also keeps genera_scadenze inside ctx.scadenze_generate, where instalment i goes to slot i + 1,
// so 4 at the highest.
constexpr int RATE_MASSIME = 4;

// Where a document's entries go, with the error positions of the counter read, the counter write and the
// entry insert, at sight and by instalments.
struct Destinazione {
    // Key of the counter record in `pr`, not of the entry file.
    const char* contatore;
    int archivio;
    int posizioni_vista[3];
    int posizioni_rate[3];
    // Positions for opening and closing the entry file, the same at sight, by instalments and by
    // hand.
    int posizione_apertura;
    int posizione_chiusura;
};
constexpr Destinazione CLIENTI_RD{"scaclird", 17, {66, 67, 68}, {69, 70, 71}, 32, 50};
constexpr Destinazione CLIENTI_RB{"scaclitr", 18, {72, 73, 74}, {75, 76, 77}, 35, 53};
constexpr Destinazione FORNITORI{"scafornrd", 19, {78, 79, 80}, {81, 82, 83}, 33, 51};
// The hand-made entries report under positions of their own.
constexpr int POSIZIONI_MANUALI_RD[3] = {1137, 1138, 1139};
constexpr int POSIZIONI_MANUALI_RB[3] = {1140, 1141, 1142};
constexpr int POSIZIONI_MANUALI_FORNITORI[3] = {1143, 1144, 1145};

// Null means that no file takes this combination; genera_scadenze then ends with success and
// writes nothing. The payment type decides only for customers.
const Destinazione* destinazione(const std::string& tipo_conto, const std::string& tipo_pagamento) {
    if (tipo_conto == "c") {
        if (tipo_pagamento == "rd") return &CLIENTI_RD;
        if (tipo_pagamento == "rb") return &CLIENTI_RB;
        return nullptr;
    }
    if (tipo_conto == "f" || tipo_conto == "ag") return &FORNITORI;
    return nullptr;
}

// The fields of an entry that differ between the three files.
void compila(RecScadenzaClienteRd& r, const std::string& parte, const RataScadenza& rata, const std::string&) {
    r.codice_cliente = parte;
    // The date is "yyyymmdd", so among one customer's entries the text order of this key is the
    // order of the due dates.
    r.chiave_cliente_scadenza = parte + rata.data_scadenza;
}
// The unused parameters keep the three overloads alike, so that scadenza<R> can call compila
// without knowing the record type.
void compila(RecScadenzaClienteRb& r, const std::string& parte, const RataScadenza&, const std::string&) {
    r.codice_cliente = parte;
}
void compila(RecScadenzaFornitore& r, const std::string& parte, const RataScadenza& rata,
             const std::string& tipo_pagamento) {
    r.codice_fornitore = parte;
    r.chiave_fornitore_scadenza = parte + rata.data_scadenza;
    // Any other payment type leaves the field as the new record has it.
    if (tipo_pagamento == "rd" || tipo_pagamento == "rb") r.tipo_pagamento = tipo_pagamento;
}

template <class R>
R scadenza(const std::string& numero_documento, const std::string& data_documento, const std::string& parte,
           const RataScadenza& rata, const std::string& tipo_pagamento, const std::string& registrazione) {
    R r;
    // Only supplier entries carry the registration; for the customer types it is dropped here.
    if constexpr (std::is_same_v<R, RecScadenzaFornitore>) r.riservato_9 = registrazione;
    r.numero_documento = numero_documento;
    r.data_documento = data_documento;
    r.importo = rata.importo.in_double();
    r.data_scadenza = rata.data_scadenza;
    compila(r, parte, rata, tipo_pagamento);
    return r;
}

// Inserts one entry under the next number of its counter, skipping numbers already in the file. Runs inside
// the caller's transaction on `pr`; failures are kept for after it.
template <class R>
int inserisci_scadenza(File<RecContatore>& pr, File<R>& file, const Destinazione& d, const int (&posizioni)[3],
                       const R& rec, Segnalazioni& segnala) {
    // Each pass reads the counter again, since the pass before has moved it. With the counter at
    // 41 and entry 42 already in the file, the first pass writes 42 to the counter and fails to
    // insert, and the second writes 43 and inserts under it. The loop ends with an insert, an
    // error or the end of the number range.
    for (;;) {
        RecContatore contatore;
        int s = pr.leggi_uguale(d.contatore, contatore);
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, posizioni[0]);
            return s;
        }
        // Widened before adding, so that a counter at the top of 32 bits cannot overflow; it is
        // narrowed again only after the range check below.
        int64_t numero = static_cast<int64_t>(contatore.valore) + 1;
        if (!numero_nella_chiave(numero, FormatoChiave::Zeri8)) {
            segnala.messaggio(std::string("Il contatore \"") + d.contatore +
                                  "\" ha superato il numero più alto che l'archivio può registrare: " +
                                  "registrazione non eseguita.",
                              MSG_CRITICO, "Errore");
            return STATO_CHIAVE_TROPPO_LUNGA;
        }
        contatore.valore = static_cast<int32_t>(numero);  // the counter's text stays as read
        // The counter moves before the insert. If the insert then fails, the caller leaves its
        // unit unconfirmed and the counter goes back too.
        s = pr.scrivi(d.contatore, contatore, SCRIVI);
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, posizioni[1]);
            return s;
        }
        const std::string chiave = chiave_con_zeri(numero);
        s = inserimento_verificato(file, chiave, file.scrivi(chiave, rec, INSERISCI));
        if (s == STATO_CHIAVE_ESISTENTE)
            continue;  // a number taken without the counter (transfer of open items)
        segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, d.archivio, posizioni[2]);
        return s;
    }
}

// Writes a document's entries all together or not at all; the status of the first failure.
template <class R>
int scrivi_scadenze(Contesto& ctx, File<RecContatore>& pr, const Archivio<R>& archivio, const Destinazione& d,
                    const int (&posizioni)[3], const std::vector<RataScadenza>& rate,
                    const std::string& numero_documento, const std::string& data_documento,
                    const std::string& codice_parte, const std::string& tipo_pagamento, Segnalazioni& segnala,
                    const std::string& registrazione = {}) {
    File<R> file;
    // Opened before the unit of work starts, because a year database cannot be attached inside
    // one.
    int s = file.apri(*ctx.store, nome_file(ctx, archivio));
    if (s != STATO_OK) {
        segnala.errore_archivio(s, OP_APERTURA_FILE, d.archivio, d.posizione_apertura);
        return s;
    }
    {
        // Leaving this block without conferma() undoes the counter and all entries written so far.
        // The block also ends the unit before the file is closed.
        UnitaDiLavoro unita(pr);
        s = unita.stato();
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, posizioni[1]);
        } else {
            for (const RataScadenza& rata : rate) {
                R rec = scadenza<R>(numero_documento, data_documento, codice_parte, rata, tipo_pagamento,
                                    registrazione);
                s = inserisci_scadenza(pr, file, d, posizioni, rec, segnala);
                if (s != STATO_OK) break;
            }
            if (s == STATO_OK) {
                // The status of the confirmation replaces `s`, so entries that were inserted but
                // not confirmed count as a failure.
                s = unita.conferma();
                segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, d.archivio, posizioni[2]);
            }
        }
    }
    // A close failure is returned only when the writing succeeded: in that case the entries are
    // already confirmed.
    int chiusura = file.chiudi();
    segnala.errore_archivio(chiusura, OP_CHIUSURA_FILE, d.archivio, d.posizione_chiusura);
    return s != STATO_OK ? s : chiusura;
}

}  // namespace

// For 100.00 dated 20240131, three instalments, an interval of 1 and no day or month rules, the
// result is 33.34 on 20240229, 33.33 on 20240331 and 33.33 on 20240430.
std::vector<RataScadenza> calcola_rate(const RecCondizionePagamento& condizione, double importo,
                                       const std::string& data_documento) {
    auto data = Data::da_chiave(data_documento);
    if (!data) return {};
    Valuta totale = Valuta::da_double(importo);
    // A negative count becomes 0, which means at sight, and a count above the maximum is cut to
    // it.
    int n = std::clamp<int>(condizione.numero_rate, 0, RATE_MASSIME);
    // At sight the document date is returned as it came: the fixed day and the August and December
    // rules do not touch it.
    if (n == 0) return {{totale, data_documento}};

    std::vector<Valuta> importi = totale.ripartisci(n);
    std::vector<RataScadenza> rate;
    // Year, month and day are carried from one instalment to the next: a rule that moves one instalment moves
    // the later ones too, and a day of 31 keeps giving the last day of each later month.
    int anno = data->anno, mese = data->mese, giorno = data->giorno;
    // The interval sets only the distance of the first instalment; the later ones follow a month
    // apart. A January document with an interval of 2 starts in March, then goes on to April and
    // May.
    Data::avanza_mesi(anno, mese, condizione.intervallo_rate);
    const int giorno_fisso = condizione.giorno_scadenza;
    for (int i = 0; i < n; ++i) {
        if (condizione.salta_agosto == 1 && mese == 8) mese = 9;
        // Here 30 stands for the end of the month, worked out anew each time: 31 in January, 29 in
        // February 2024.
        if (giorno_fisso == 30) {
            giorno = Data::giorni_del_mese(anno, mese);
        } else if (giorno_fisso == 10 || giorno_fisso == 15 || giorno_fisso == 20) {
            // A day already past the fixed one goes to the next month, so that the due date never
            // moves backwards: the 20th with a fixed day of 15 becomes the 15th of the month
            // after. Later passes find the day equal to the fixed one and stay put, unless a rule
            // below has changed it.
            if (giorno > giorno_fisso) Data::avanza_mesi(anno, mese, 1);
            giorno = giorno_fisso;
        }
        if (mese == 8 && condizione.regola_agosto == 1) giorno = 31;
        // August goes to 15 September and December to 15 January of the next year. The move
        // carries on: with no fixed day, an instalment due in December 2024 falls on 20250115 and
        // the next on 20250215.
        if (condizione.regola_agosto == 2) {
            if (mese == 8) {
                mese = 9;
                giorno = 15;
            }
            if (mese == 12) {
                mese = 1;
                ++anno;
                giorno = 15;
            }
        }
        // The cap applies to this date only; `giorno` keeps its value for the months that follow.
        Data scadenza{anno, mese, std::min(giorno, Data::giorni_del_mese(anno, mese))};
        rate.push_back({importi[static_cast<size_t>(i)], scadenza.chiave()});
        Data::avanza_mesi(anno, mese, 1);
    }
    return rate;
}

int genera_scadenze(Contesto& ctx, File<RecPianoConti>& pc, File<RecContatore>& pr, const std::string& nominativo,
                    double importo, const std::string& numero_documento, const std::string& data_documento,
                    EsitoScadenze* esito, Segnalazioni* rinvio, const std::string& registrazione) {
    // Nothing of an earlier document may reach the caller.
    ctx.scadenze_generate.fill(0);
    if (esito) *esito = EsitoScadenze{};
    Segnalazioni proprie;
    Segnalazioni& segnala = rinvio ? *rinvio : proprie;
    // Every return below goes through here. Without `rinvio` the messages are shown now; with it
    // they are left for the caller to show. The status is also left in ctx.stato_archivio.
    auto fine = [&](int stato) {
        if (!rinvio) proprie.mostra(ctx);
        ctx.stato_archivio = stato;
        return stato;
    };

    RecPianoConti parte;
    int s = pc.leggi_uguale(nominativo, parte, IndicePianoConti::Descrizione);
    if (s != STATO_OK) {
        segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, 64);
        return fine(s);
    }
    // The party was looked up by description, so its code is taken from the key of the record just
    // read, before `pc` is used again.
    const std::string codice_parte = pc.chiave_record();
    if (esito) esito->parte = parte;
    if (parte.condizione_pagamento.empty()) return fine(STATO_OK);

    RecCondizionePagamento condizione;
    bool trovata = false;
    {
        File<RecCondizionePagamento> cpag;
        s = cpag.apri(*ctx.store, nome_file(ctx, CONDIZIONI_PAGAMENTO));
        segnala.errore_archivio(s, OP_APERTURA_FILE, ARCHIVIO_CONDIZIONI_PAGAMENTO, 21);
        if (s == STATO_OK) {
            // Any status but success counts as not found, and so does a file that could not be
            // opened: both lead to the fallback below.
            trovata = cpag.leggi_uguale(parte.condizione_pagamento, condizione, IndiceCondizionePagamento::Descrizione) == STATO_OK;
            segnala.errore_archivio(cpag.chiudi(), OP_CHIUSURA_FILE, ARCHIVIO_CONDIZIONI_PAGAMENTO, 40);
        }
    }
    if (!trovata) {
        segnala.messaggio(
            "La condizione di pagamento " + parte.condizione_pagamento + " non risulta più registrata",
            MSG_ATTENZIONE, "Errore");
        // The open item must exist all the same: the whole amount, at sight.
        condizione = RecCondizionePagamento{};
        // The description is kept so that `esito` still names the terms the party refers to.
        condizione.descrizione = parte.condizione_pagamento;
        condizione.tipo_pagamento = "rd";
    }
    // This comes before the test for an empty payment type, so a credit note gets its entry even
    // when the terms have no type.
    if (importo < 0) {  // a credit note: one entry at sight, customers' always by direct remittance
        condizione.numero_rate = 0;
        condizione.tipo_pagamento = "rd";
    }
    if (esito) esito->condizione = condizione;
    if (condizione.tipo_pagamento.empty()) return fine(STATO_OK);

    std::vector<RataScadenza> rate = calcola_rate(condizione, importo, data_documento);
    // Only an invalid date gives an empty list, since terms without instalments still yield one
    // entry.
    if (rate.empty()) {
        segnala.messaggio(rifiuto_data(ctx, formatta_data(chiave_a_data(data_documento)), RegolaAnno::generale),
                          MSG_ATTENZIONE, "Errore");
        return fine(-1);
    }
    const bool a_vista = condizione.numero_rate <= 0;
    if (!a_vista) {
        // Slot 0 keeps the zero set at the start.
        for (size_t i = 0; i < rate.size(); ++i) ctx.scadenze_generate[i + 1] = rate[i].importo.in_double();
    }

    // When there is no destination, the amounts just put in ctx.scadenze_generate stay there.
    const Destinazione* d = destinazione(parte.tipo_conto, condizione.tipo_pagamento);
    if (!d) return fine(STATO_OK);
    const int(&posizioni)[3] = a_vista ? d->posizioni_vista : d->posizioni_rate;

    // The document's entries are written all together or not at all.
    auto scrivi = [&](const auto& archivio) {
        return scrivi_scadenze(ctx, pr, archivio, *d, posizioni, rate, numero_documento, data_documento,
                               codice_parte, condizione.tipo_pagamento, segnala, registrazione);
    };
    // Comparing addresses works because destinazione returns pointers to these very constants.
    // Each file has its own record type, so the choice has to be made in branches.
    if (d == &CLIENTI_RD) {
        s = scrivi(SCADENZE_CLIENTI_RD);
    } else if (d == &CLIENTI_RB) {
        s = scrivi(SCADENZE_CLIENTI_RB);
    } else {
        s = scrivi(SCADENZE_FORNITORI);
    }
    return fine(s);
}

// Messages are left in `segnala` for the caller to show, and ctx.stato_archivio is not touched. No
// registration is passed, so a supplier entry made here is later recognised by number and date
// alone.
int registra_rata(Contesto& ctx, File<RecContatore>& pr, RegistroScadenze registro, const std::string& codice_parte,
                  const std::string& numero_documento, const std::string& data_documento, const RataScadenza& rata,
                  const std::string& tipo_pagamento, Segnalazioni& segnala) {
    const std::vector<RataScadenza> rate{rata};
    switch (registro) {
        case RegistroScadenze::ClientiRd:
            return scrivi_scadenze(ctx, pr, SCADENZE_CLIENTI_RD, CLIENTI_RD, POSIZIONI_MANUALI_RD, rate,
                                   numero_documento, data_documento, codice_parte, {}, segnala);
        case RegistroScadenze::ClientiRb:
            return scrivi_scadenze(ctx, pr, SCADENZE_CLIENTI_RB, CLIENTI_RB, POSIZIONI_MANUALI_RB, rate,
                                   numero_documento, data_documento, codice_parte, {}, segnala);
        case RegistroScadenze::Fornitori:
            break;
    }
    return scrivi_scadenze(ctx, pr, SCADENZE_FORNITORI, FORNITORI, POSIZIONI_MANUALI_FORNITORI, rate,
                           numero_documento, data_documento, codice_parte, tipo_pagamento, segnala);
}

bool scadenza_della_registrazione(const RecScadenzaFornitore& r, const std::string& registrazione,
                                  const std::string& numero, const std::string& data) {
    // Number and date besides: an open entry carried into the next year keeps its registration, whose protocol
    // that year may give again.
    if (r.numero_documento != numero || r.data_documento != data) return false;
    // An entry holding "100044" matches that registration only, while one with an empty field
    // matches any registration of the same number and date.
    return r.riservato_9.empty() || r.riservato_9 == registrazione;
}

}  // namespace duedates
