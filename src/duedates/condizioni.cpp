/*
 * Translates between the choices on the payment-terms forms and the stored record, and reads, adds
 * and deletes those records. The two mapping functions are near inverses that work on positions
 * within option groups, while the store functions open the file, look terms up through the
 * description index and close the file again. Adding and deleting run inside a unit of work and
 * collect their messages in a Segnalazioni, shown only after the unit has ended and the file is
 * closed.
 */
#include "duedates/condizioni.h"

#include "core/contatori.h"
#include "core/errori.h"
#include "core/store/file_dati.h"

namespace duedates {

using namespace core;

namespace {

constexpr int POSIZIONE_LETTURA = 1149;
constexpr int POSIZIONE_INSERIMENTO = 1146;
constexpr int POSIZIONE_CANCELLAZIONE = 1147;

// Linear search for the place of a value in a fixed array: in GIORNI_SCADENZA 15 gives 2, while 25
// gives -1. Callers must test for -1 before using the result as an index.
template <std::size_t N>
int posto_di(const int (&valori)[N], int v) {
    for (std::size_t i = 0; i < N; ++i)
        if (valori[i] == v) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Positions become stored values here: salto 2 is written as interval 3, and giorno 3 becomes day
// 20 through GIORNI_SCADENZA, so s.giorno must be a valid index of that array.
RecCondizionePagamento condizione_da_scelta(const std::string& descrizione, const SceltaCondizione& s) {
    RecCondizionePagamento r;
    r.descrizione = descrizione;
    // The empty payment type left by this early return is what scelta_da_condizione later
    // recognises as description only.
    if (s.solo_descrizione) return r;
    r.tipo_pagamento = s.tipo == 1 ? "rb" : "rd";
    r.numero_rate = static_cast<int16_t>(s.rate);
    r.intervallo_rate = static_cast<int16_t>(s.salto + 1);
    r.giorno_scadenza = static_cast<int16_t>(GIORNI_SCADENZA[s.giorno]);
    r.regola_agosto = s.agosto_dicembre_15 ? 2 : s.agosto_fine_mese ? 1 : 0;
    r.salta_agosto = s.salta_agosto ? 1 : 0;
    return r;
}

// Works on its own copy of the earlier choice and overwrites only what the record can express. An
// interval of 3 becomes salto 2; an interval of 7 fails the range test and keeps the old salto.
// The range tests also keep the results usable as indexes into the forms' option arrays.
SceltaCondizione scelta_da_condizione(const RecCondizionePagamento& rec, SceltaCondizione s) {
    s.solo_descrizione = rec.tipo_pagamento.empty();
    if (rec.tipo_pagamento == "rd") s.tipo = 0;
    if (rec.tipo_pagamento == "rb") s.tipo = 1;
    if (rec.numero_rate >= 0 && rec.numero_rate <= 4) s.rate = rec.numero_rate;
    if (rec.intervallo_rate >= 1 && rec.intervallo_rate <= 5) s.salto = rec.intervallo_rate - 1;
    if (int i = posto_di(GIORNI_SCADENZA, static_cast<int>(rec.giorno_scadenza)); i >= 0) s.giorno = i;
    s.agosto_fine_mese = rec.regola_agosto == 1;
    s.salta_agosto = rec.salta_agosto == 1;
    s.agosto_dicembre_15 = rec.regola_agosto == 2;
    // Comes after the day lookup, so terms at sight drop even a valid stored day.
    if (s.rate == 0) s.giorno = 0;
    return s;
}

bool regole_agosto_in_conflitto(const SceltaCondizione& s) {
    return int(s.agosto_fine_mese) + int(s.salta_agosto) + int(s.agosto_dicembre_15) > 1;
}

std::optional<RecCondizionePagamento> leggi_condizione(Contesto& ctx, const std::string& descrizione) {
    File<RecCondizionePagamento> cpag;
    if (apri_condizioni_pagamento(ctx, cpag) != STATO_OK) return std::nullopt;
    RecCondizionePagamento r;
    int s = cpag.leggi_uguale(descrizione, r, IndiceCondizionePagamento::Descrizione);
    errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_CONDIZIONI_PAGAMENTO, POSIZIONE_LETTURA);
    chiudi_condizioni_pagamento(ctx, cpag);
    if (s != STATO_OK) return std::nullopt;
    return r;
}

EsitoCondizione registra_condizione(Contesto& ctx, const std::string& descrizione, const SceltaCondizione& scelta) {
    if (descrizione.empty()) {
        avviso(ctx, MSG_DESCRIZIONE_MANCANTE, MSG_ATTENZIONE, "Errore");
        return EsitoCondizione::DescrizioneMancante;
    }
    File<RecCondizionePagamento> cpag;
    if (apri_condizioni_pagamento(ctx, cpag) != STATO_OK) return EsitoCondizione::Fallita;

    Segnalazioni segnala;
    EsitoCondizione esito = EsitoCondizione::Fallita;
    {
        // The inner scope ends the unit before the file is closed and before any message waits for
        // the user.
        UnitaDiLavoro unita(cpag);
        int s = unita.stato();
        RecCondizionePagamento letto;
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CONDIZIONI_PAGAMENTO, POSIZIONE_INSERIMENTO);
        } else if (cpag.leggi_uguale(descrizione, letto, IndiceCondizionePagamento::Descrizione) == STATO_OK) {
            segnala.messaggio(MSG_DESCRIZIONE_REGISTRATA, MSG_ATTENZIONE, "Errore");
            esito = EsitoCondizione::DescrizioneRegistrata;
        } else if (regole_agosto_in_conflitto(scelta)) {
            segnala.messaggio(MSG_UNA_CONDIZIONE_AGOSTO, MSG_ATTENZIONE, "");
            esito = EsitoCondizione::AgostoDoppio;
        } else {
            // The first free number; with none left the last one is tried and its insert refused.
            std::string chiave;
            for (int n = 1; n <= NUMERO_MASSIMO_CONDIZIONI; ++n) {
                chiave = chiave_con_zeri(n, 4);
                // Gaps left by deletions are used again: with 0001 and 0003 taken, the search
                // stops at 0002.
                if (cpag.leggi_uguale(chiave, letto) == STATO_NON_TROVATO) break;
            }
            s = cpag.scrivi(chiave, condizione_da_scelta(descrizione, scelta), INSERISCI);
            // The outcome of the commit replaces that of the insert, so a commit that fails is
            // reported too and the result stays Fallita.
            if (s == STATO_OK) s = unita.conferma();
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CONDIZIONI_PAGAMENTO, POSIZIONE_INSERIMENTO);
            if (s == STATO_OK) esito = EsitoCondizione::Registrata;
        }
    }
    chiudi_condizioni_pagamento(ctx, cpag);
    segnala.mostra(ctx);
    return esito;
}

bool elimina_condizione(Contesto& ctx, const std::string& descrizione) {
    File<RecCondizionePagamento> cpag;
    if (apri_condizioni_pagamento(ctx, cpag) != STATO_OK) return false;
    Segnalazioni segnala;
    int s = in_unita(cpag, [&] {
        RecCondizionePagamento letto;
        // The read through the description index also establishes the current record, whose
        // primary key chiave_record then supplies for the deletion.
        int t = cpag.leggi_uguale(descrizione, letto, IndiceCondizionePagamento::Descrizione);
        // Terms removed meanwhile elsewhere: nothing to delete under an empty key.
        return t == STATO_OK ? cpag.cancella(cpag.chiave_record()) : STATO_NON_TROVATO;
    });
    segnala.errore_archivio(s, OP_CANCELLAZIONE_DATI, ARCHIVIO_CONDIZIONI_PAGAMENTO, POSIZIONE_CANCELLAZIONE);
    chiudi_condizioni_pagamento(ctx, cpag);
    segnala.mostra(ctx);
    return s == STATO_OK;
}

}  // namespace duedates
