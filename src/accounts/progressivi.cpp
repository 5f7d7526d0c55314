#include "accounts/progressivi.h"

#include <algorithm>

#include "core/store/catalogo.h"
#include "core/errori.h"
#include "core/valuta.h"

namespace accounts {

using namespace core;

void calcola_saldo_finale(RecPianoConti& rec) {
    rec.saldo_finale = (Valuta::da_double(rec.saldo_iniziale) + Valuta::da_double(rec.progressivo_dare) -
                        Valuta::da_double(rec.progressivo_avere))
                           .in_double();
}

namespace {

// Error positions of the three levels: posted entry, mastro, conto.
struct Posizioni {
    int lettura;
    int scrittura;
};
constexpr Posizioni POSIZIONI[3] = {{10, 11}, {13, 14}, {16, 17}};

double somma(double a, Valuta b) { return (Valuta::da_double(a) + b).in_double(); }

}  // namespace

int aggiorna_progressivi(Contesto& ctx, File<RecPianoConti>& pc, const std::string& conto_progressivi,
                         Valuta dare_progressivi, Valuta avere_progressivi, Segnalazioni* rinvio) {
    Segnalazioni proprie;
    Segnalazioni& segnala = rinvio ? *rinvio : proprie;
    int esito = STATO_OK;
    {
        UnitaDiLavoro unita(pc);
        if (unita.stato() != STATO_OK) {
            esito = unita.stato();
            segnala.errore_archivio(esito, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI,
                                    POSIZIONI[0].scrittura);
        } else {
            // The mastro and conto keys come from the posted entry as read, never from an earlier record.
            std::string chiavi[3] = {conto_progressivi, {}, {}};
            std::vector<std::string> aggiornate;
            // What the totals need of each level: its opening balance and totals, and the entry's levels above.
            static const Selezione<RecPianoConti> campi = [] {
                Selezione<RecPianoConti> sel;
                sel.campi(&RecPianoConti::codice_mastro, &RecPianoConti::codice_conto, &RecPianoConti::saldo_iniziale,
                          &RecPianoConti::progressivo_dare, &RecPianoConti::progressivo_avere);
                return sel;
            }();
            bool scrittura_fallita = false;
            for (int livello = 0; livello < 3 && !scrittura_fallita; ++livello) {
                const std::string chiave = chiavi[livello];
                // A mastro names itself as its mastro, a conto itself as its conto: each record once.
                if (chiave.empty() ||
                    std::find(aggiornate.begin(), aggiornate.end(), chiave) != aggiornate.end())
                    continue;
                RecPianoConti rec;
                int s = pc.leggi_uguale(chiave, rec, campi);
                if (s != STATO_OK) {
                    segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI,
                                            POSIZIONI[livello].lettura);
                    if (esito == STATO_OK) esito = s;
                    if (livello == 0) break;  // without the entry there is no mastro or conto to follow
                    continue;
                }
                if (livello == 0) {
                    chiavi[1] = rec.codice_mastro;
                    chiavi[2] = rec.codice_conto;
                }
                rec.progressivo_dare = somma(rec.progressivo_dare, dare_progressivi);
                rec.progressivo_avere = somma(rec.progressivo_avere, avere_progressivi);
                calcola_saldo_finale(rec);
                // Only the totals go back: no other field is read or written, so none can slip in stale.
                s = pc.aggiorna_campi(chiave, rec, &RecPianoConti::progressivo_dare, &RecPianoConti::progressivo_avere,
                                      &RecPianoConti::saldo_finale);
                if (s != STATO_OK) {
                    segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI,
                                            POSIZIONI[livello].scrittura);
                    esito = s;
                    scrittura_fallita = true;  // the unit rolls back: no level keeps half a line
                    break;
                }
                aggiornate.push_back(chiave);
            }
            if (!scrittura_fallita) {
                int s = unita.conferma();
                if (s != STATO_OK) {
                    segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI,
                                            POSIZIONI[0].scrittura);
                    esito = s;
                }
            }
        }
    }
    if (!rinvio) proprie.mostra(ctx);
    ctx.stato_archivio = esito;
    return esito;
}

}  // namespace accounts
