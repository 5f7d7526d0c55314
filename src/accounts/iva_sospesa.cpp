/*
 * Opens and closes the two deferred-VAT files and supplies the records that go with them. Each
 * opening function gives apri_o_crea_file its own seeding function, and both of these end in
 * predisponi(), which differs only in the counter key and the account code. Seeding works through
 * ctx.hnd_pr and ctx.hnd_pc, so these must be open before either file is opened.
 */
#include "accounts/iva_sospesa.h"

#include "accounts/piano_conti.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"

namespace accounts {

using namespace core;

namespace {

constexpr int POSIZIONE_PREDISPOSIZIONE = 22694;

// The counter and the chart entry are checked separately, each written in its own unit of work. A
// failure on the counter is reported but does not stop the chart step, and a second run leaves
// records it can read as they are.
void predisponi(Contesto& ctx, const char* contatore, const char* conto) {
    File<RecContatore>& pr = ctx.hnd_pr;
    RecContatore c;
    if (pr.leggi_uguale(contatore, c) != STATO_OK)
        errore_archivio(ctx, in_unita(pr, [&] { return pr.scrivi(contatore, RecContatore{}, INSERISCI); }),
                        OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, POSIZIONE_PREDISPOSIZIONE);
    File<RecPianoConti>& pc = ctx.hnd_pc;
    RecPianoConti letto;
    if (pc.leggi_uguale(conto, letto) == STATO_OK) return;
    // The entry exactly as a new company's chart has it.
    for (const VocePredefinita& p : conti_predefiniti()) {
        // A code that is not among the predefined entries matches nothing, and the chart stays
        // unchanged.
        if (p.codice != conto) continue;
        errore_archivio(ctx, in_unita(pc, [&] { return pc.scrivi(conto, p.voce, SCRIVI); }), OP_REGISTRAZIONE_DATI,
                        ARCHIVIO_PIANO_CONTI, POSIZIONE_PREDISPOSIZIONE);
        return;
    }
}

}  // namespace

void predisponi_iva_sospesa(Contesto& ctx) { predisponi(ctx, "is", CONTO_IVA_ESIGIBILITA_DIFFERITA); }
void predisponi_iva_sospesa_fornitori(Contesto& ctx) {
    predisponi(ctx, "isf", CONTO_IVA_DETRAIBILITA_DIFFERITA);
}

int apri_iva_sospesa(Contesto& ctx, File<RecIvaSospesa>& h) {
    return apri_o_crea_file(ctx, h, IVA_SOSPESA, 4339, 9720, predisponi_iva_sospesa);
}
int apri_iva_sospesa_fornitori(Contesto& ctx, File<RecIvaSospesa>& h) {
    return apri_o_crea_file(ctx, h, IVA_SOSPESA_FORNITORI, 4339, 9720, predisponi_iva_sospesa_fornitori);
}

int chiudi_iva_sospesa(Contesto& ctx, File<RecIvaSospesa>& h) { return chiudi_file(ctx, h, 3008); }
int chiudi_iva_sospesa_fornitori(Contesto& ctx, File<RecIvaSospesa>& h) { return chiudi_file(ctx, h, 3008); }

}  // namespace accounts
