#pragma once
#include "core/store/record.h"

namespace core {

// VAT balances, year file "si": one record, key "1"; positive = credit carried forward.
struct RecSaldiIva {
    BRIXO_CAMPI(
        (double, saldo_periodo_01),
        (double, saldo_periodo_02),
        (double, saldo_periodo_03),
        (double, saldo_periodo_04),
        (double, saldo_periodo_05),
        (double, saldo_periodo_06),
        (double, saldo_periodo_07),
        (double, saldo_periodo_08),
        (double, saldo_periodo_09),
        (double, saldo_periodo_10),
        (double, saldo_periodo_11),
        (double, saldo_periodo_12),
        (double, credito_anno_precedente))
};

}  // namespace core
