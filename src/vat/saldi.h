#pragma once
// The VAT balances record ("si", key "1") changed by hand: the previous year's credit and a period's
// settlement balance. One field is set; the others stay as stored.
#include <functional>
#include <vector>

#include "core/contesto.h"
#include "core/definitiva.h"
#include "core/store/records/saldi_iva.h"
#include "core/store/store.h"
#include "core/valuta.h"
#include "vat/situazione.h"

namespace vat {

inline constexpr const char* CHIAVE_SALDI_IVA = "1";

// Report positions of the previous year's credit and of the change of a settlement balance.
inline constexpr int POSIZIONE_CREDITO_LETTURA = 446;
inline constexpr int POSIZIONE_CREDITO_SCRITTURA = 448;
inline constexpr int POSIZIONE_VARIAZIONE_LETTURA = 994;
inline constexpr int POSIZIONE_VARIAZIONE_SCRITTURA = 1000;

inline constexpr const char* DOMANDA_VARIAZIONE_SALDO = "Variare il saldo iva con il valore inserito?";
inline constexpr const char* TITOLO_VARIAZIONE_SALDO = "Attenzione";

enum class EsitoSaldo {
    Registrato,
    Mancante,  // no record "1": reported, nothing written
    Fallito,   // a store failure: reported, nothing written
    Cambiato,  // a field the caller read was stored anew meanwhile: said, nothing written
};

inline constexpr const char* MSG_SALDI_CAMBIATI =
    "I saldi iva della liquidazione sono stati registrati da un'altra postazione: ripetere la stampa";

// A field of the balances record as the caller read it.
struct CampoLetto {
    int campo;  // 1-13
    double valore;
};

// Field `campo` (1-13) of the balances record set to `importo`, through core::registra_definitiva: the record is
// read again and rewritten in one unit of work, so a settlement saved meanwhile on another PC keeps its other
// fields; while any of `letti` no longer holds what the caller read, nothing is written and MSG_SALDI_CAMBIATI
// is said. Failures are reported on archive 11.
class SaldoIva : public core::Definitiva {
public:
    SaldoIva(core::Contesto& ctx, int campo, int posizione_lettura, int posizione_scrittura);
    core::Valuta importo;
    std::vector<CampoLetto> letti;
    // The record "1" was missing at the last read.
    bool mancante() const { return stato_lettura_ == core::STATO_NON_TROVATO; }

    int rileggi() override;
    bool come_mostrato() const override;
    std::string testo_superata() const override { return MSG_SALDI_CAMBIATI; }
    int in_unita(const std::function<int()>& lavoro) override;
    // No window shows the balances: what the caller read is checked in the unit that stores.
    bool mostrato_prima() const override { return false; }
    // The field as read now and as this store sets it, as a print's record keeps them: "field:value".
    std::string testo_ora() const override;
    std::string testo_stampa() const override;
    std::string testo_ora_come(const std::string& registrato) const override;
    int scrivi_testo(core::Segnalazioni& s, const std::string& testo) override;

protected:
    // This store's field as it was before it wrote it.
    double prima() const { return prima_; }

private:
    core::Contesto& ctx_;
    int campo_;
    core::File<core::RecSaldiIva>* si_ = nullptr;  // open while a unit runs
    core::RecSaldiIva saldi_;
    int stato_lettura_ = core::STATO_OK;
    double prima_ = 0;
};

// The outcome of a store through SaldoIva.
EsitoSaldo esito_saldo(const SaldoIva& d, core::EsitoDefinitiva e);

// Sets field `campo` of the balances record to `importo` as SaldoIva says, and gives its outcome.
EsitoSaldo imposta_saldo_iva(core::Contesto& ctx, int campo, core::Valuta importo, int posizione_lettura,
                             int posizione_scrittura, const std::vector<CampoLetto>& letti = {});

// The field a settlement balance goes to: month m in field m, quarter q in field q.
int campo_del_periodo(TipoPeriodo tipo, int numero);

// The previous year's credit (field 13).
inline EsitoSaldo registra_credito_anno_precedente(core::Contesto& ctx, core::Valuta credito) {
    return imposta_saldo_iva(ctx, CAMPO_CREDITO_ANNO_PRECEDENTE, credito, POSIZIONE_CREDITO_LETTURA,
                             POSIZIONE_CREDITO_SCRITTURA);
}
// The balance carried out of a month or quarter.
inline EsitoSaldo varia_saldo_liquidazione(core::Contesto& ctx, TipoPeriodo tipo, int numero, core::Valuta saldo) {
    return imposta_saldo_iva(ctx, campo_del_periodo(tipo, numero), saldo, POSIZIONE_VARIAZIONE_LETTURA,
                             POSIZIONE_VARIAZIONE_SCRITTURA);
}

}  // namespace vat
