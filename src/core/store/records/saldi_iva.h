#pragma once
#include "core/store/record.h"

namespace core {

// VAT balances, year file "si": one record, key "1"; positive = credit carried forward.
struct RecSaldiIva {
    double saldo_periodo_01 = 0;
    double saldo_periodo_02 = 0;
    double saldo_periodo_03 = 0;
    double saldo_periodo_04 = 0;
    double saldo_periodo_05 = 0;
    double saldo_periodo_06 = 0;
    double saldo_periodo_07 = 0;
    double saldo_periodo_08 = 0;
    double saldo_periodo_09 = 0;
    double saldo_periodo_10 = 0;
    double saldo_periodo_11 = 0;
    double saldo_periodo_12 = 0;
    double credito_anno_precedente = 0;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(saldo_periodo_01);
        BRIXO_CAMPO(saldo_periodo_02);
        BRIXO_CAMPO(saldo_periodo_03);
        BRIXO_CAMPO(saldo_periodo_04);
        BRIXO_CAMPO(saldo_periodo_05);
        BRIXO_CAMPO(saldo_periodo_06);
        BRIXO_CAMPO(saldo_periodo_07);
        BRIXO_CAMPO(saldo_periodo_08);
        BRIXO_CAMPO(saldo_periodo_09);
        BRIXO_CAMPO(saldo_periodo_10);
        BRIXO_CAMPO(saldo_periodo_11);
        BRIXO_CAMPO(saldo_periodo_12);
        BRIXO_CAMPO(credito_anno_precedente);
    }
};

}  // namespace core
