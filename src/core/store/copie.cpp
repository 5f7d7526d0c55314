/*
 * Copies records field by field or whole, depending on how much of the target must survive. The
 * account and parameter copies assign everything and then put back what the target keeps; the two
 * due-date copies name each field they take. A field added to a record is therefore carried by the
 * first kind without a change here, but by the second only once it is listed.
 */
#include "core/store/copie.h"

namespace core {

namespace {
template <class T, std::size_t N>
void copia_da_uno(const std::array<T, N>& da, std::array<T, N>& a, std::size_t ultimo) {
    // Slot 0 is skipped, and the test on `N` keeps a table shorter than `ultimo` within bounds.
    for (std::size_t i = 1; i <= ultimo && i < N; ++i) a[i] = da[i];
}
}  // namespace

void copia_conto(const RecPianoConti& da, RecPianoConti& a) {
    // Taken before the whole assignment, which overwrites the tables. Restored after it, they
    // leave slot 0 and any slot past 30 as the target had them.
    auto t1 = a.tabella_riservata_1, t2 = a.tabella_riservata_2, t3 = a.tabella_riservata_3;
    a = da;
    a.tabella_riservata_1 = t1;
    a.tabella_riservata_2 = t2;
    a.tabella_riservata_3 = t3;
    copia_da_uno(da.tabella_riservata_1, a.tabella_riservata_1, 30);
    copia_da_uno(da.tabella_riservata_2, a.tabella_riservata_2, 30);
    copia_da_uno(da.tabella_riservata_3, a.tabella_riservata_3, 30);
}

// Fields not named here keep the target's value, so the target should already hold the record
// being rewritten.
void copia_scadenza_cliente(const RecScadenzaClienteRd& da, RecScadenzaClienteRd& a) {
    a.numero_documento = da.numero_documento;
    a.data_documento = da.data_documento;
    a.codice_cliente = da.codice_cliente;
    a.importo = da.importo;
    a.data_scadenza = da.data_scadenza;
    a.riferimento_incasso = da.riferimento_incasso;
    a.chiave_cliente_scadenza = da.chiave_cliente_scadenza;
    a.data_pagamento = da.data_pagamento;
    a.registrazione_pagamento = da.registrazione_pagamento;
    a.anno_pagamento = da.anno_pagamento;
}

void copia_scadenza_fornitore(const RecScadenzaFornitore& da, RecScadenzaFornitore& a) {
    a.numero_documento = da.numero_documento;
    a.data_documento = da.data_documento;
    a.codice_fornitore = da.codice_fornitore;
    a.importo = da.importo;
    a.data_scadenza = da.data_scadenza;
    a.riferimento_pagamento = da.riferimento_pagamento;
    a.chiave_fornitore_scadenza = da.chiave_fornitore_scadenza;
    a.tipo_pagamento = da.tipo_pagamento;
    a.data_pagamento = da.data_pagamento;
    a.registrazione_pagamento = da.registrazione_pagamento;
    a.anno_pagamento = da.anno_pagamento;
}

void copia_bene(const RecBeneAmmortizzabile& da, RecBeneAmmortizzabile& a) { a = da; }

void copia_parametri(const RecParametri& da, RecParametri& a) {
    // The copy must come before the assignment: afterwards the target's own values are gone.
    RecParametri prima = a;
    a = da;
    // What is not copied keeps the target's value.
    a.riservato_tabella_1[0] = prima.riservato_tabella_1[0];
    a.riservato_tabella_2[0] = prima.riservato_tabella_2[0];
    a.riservato_tabella_3[0] = prima.riservato_tabella_3[0];
    a.riservato_tabella_4[0] = prima.riservato_tabella_4[0];
    a.riservato_stringa_10 = prima.riservato_stringa_10;
    a.riservato_stringa_11 = prima.riservato_stringa_11;
    a.riservato_stringa_12 = prima.riservato_stringa_12;
}

}  // namespace core
