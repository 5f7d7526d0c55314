/*
 * Draws numbers from stored counters and, for numbered inserts, writes the record in the same
 * transaction as the raised counter. Both public paths open a UnitaDiLavoro, raise the counter
 * through alza_contatore and call conferma() last; leaving the block before that drops the work.
 * Messages wait until the block has closed.
 */
#include "core/contatori.h"

#include <cstdio>

#include "core/errori.h"

namespace core {

std::string chiave_con_zeri(int64_t numero, int cifre) {
    char buf[32];
    // `cifre` is a minimum width: 123456789 with 8 comes out as nine characters, so the range must
    // be checked first with numero_nella_chiave.
    std::snprintf(buf, sizeof buf, "%0*lld", cifre, static_cast<long long>(numero));
    return buf;
}

std::string chiave_con_spazio(int64_t numero) { return " " + std::to_string(numero); }

bool numero_nella_chiave(int64_t numero, FormatoChiave formato) {
    // Seven digits for the blank format, because the blank takes one of the eight characters.
    return numero >= 0 && numero <= (formato == FormatoChiave::Zeri8 ? 99999999 : 9999999);
}

void copia_contatore(const RecContatore& letto, RecContatore& da_scrivere) { da_scrivere.valore = letto.valore; }

namespace {

// Raises the counter inside the caller's transaction; on failure the operation and position to report.
int alza_contatore(File<RecContatore>& pr, const std::string& chiave, int32_t& numero, int& operazione) {
    RecContatore c;
    int s = pr.leggi_uguale(chiave, c);
    if (s != STATO_OK) {
        operazione = OP_LETTURA_DATI;
        return s;
    }
    // Tested before the increment, since raising INT32_MAX would overflow a signed integer.
    if (c.valore == INT32_MAX) {
        operazione = OP_REGISTRAZIONE_DATI;
        return STATO_CHIAVE_TROPPO_LUNGA;
    }
    ++c.valore;
    s = pr.scrivi(chiave, c, SCRIVI);
    if (s != STATO_OK) {
        operazione = OP_REGISTRAZIONE_DATI;
        return s;
    }
    // Set before the commit, so a caller may use `numero` only when the whole call returns
    // STATO_OK.
    numero = c.valore;
    return STATO_OK;
}

}  // namespace

int prendi_numero(Contesto& ctx, File<RecContatore>& pr, const std::string& chiave, int32_t& numero,
                  int posizione_lettura, int posizione_scrittura) {
    int operazione = OP_REGISTRAZIONE_DATI;
    int s;
    {
        UnitaDiLavoro u(pr);
        s = u.stato();
        if (s == STATO_OK) s = alza_contatore(pr, chiave, numero, operazione);
        if (s == STATO_OK) s = u.conferma();
    }
    // Reported once the transaction is over: no message box while other PCs wait on us.
    return errore_archivio(ctx, s, operazione, 4,
                           operazione == OP_LETTURA_DATI ? posizione_lettura : posizione_scrittura);
}

int inserisci_numerato(Contesto& ctx, File<RecContatore>& pr, const std::function<int(const std::string&)>& scrivi,
                       const std::string& contatore, FormatoChiave formato, int posizione_lettura,
                       int posizione_scrittura, int32_t& numero) {
    int operazione = OP_REGISTRAZIONE_DATI;
    int s;
    bool esaurito = false;
    {
        UnitaDiLavoro u(pr);
        s = u.stato();
        // Each pass reads back the value raised by the pass before. With the counter at 41 and
        // keys 42 and 43 taken, the third pass writes under 44, and counter and record are
        // committed together.
        while (s == STATO_OK) {
            s = alza_contatore(pr, contatore, numero, operazione);
            if (s != STATO_OK) break;
            if (!numero_nella_chiave(numero, formato)) {
                esaurito = true;
                s = STATO_CHIAVE_TROPPO_LUNGA;
                break;
            }
            std::string chiave = formato == FormatoChiave::Zeri8 ? chiave_con_zeri(numero) : chiave_con_spazio(numero);
            int w = scrivi(chiave);
            if (w == STATO_CHIAVE_ESISTENTE) continue;  // the counter lagged behind the file
            if (w != STATO_OK) {  // nothing stays written; the caller reports the failed write
                ctx.stato_archivio = w;
                return w;
            }
            // A failed commit goes back without a message from here, like a failed record write.
            s = u.conferma();
            ctx.stato_archivio = s;
            return s;
        }
    }
    if (esaurito) {
        avviso(ctx,
               "Il contatore \"" + contatore + "\" ha superato il numero più alto che l'archivio " +
                   "può registrare: registrazione non eseguita.",
               MSG_CRITICO, "Errore");
        ctx.stato_archivio = s;
        return s;
    }
    return errore_archivio(ctx, s, operazione, 4,
                           operazione == OP_LETTURA_DATI ? posizione_lettura : posizione_scrittura);
}

}  // namespace core
