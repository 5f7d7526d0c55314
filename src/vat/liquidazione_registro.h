#pragma once
// The settlement of one register section for a month or quarter (LIQIVASR): the periodic settlement's sections
// with every scan kept to the section, the section's receipts VAT subtracted, pro-rata and notes. Reads only.
#include <string>

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "vat/liquidazione.h"

namespace vat {

inline constexpr int POSIZIONE_SALDI_REGISTRO = 1136;

struct OpzioniLiquidazioneRegistro {
    std::string sezione = "1";  // "1".."9"
    TipoPeriodo tipo = TipoPeriodo::Mensile;
    int numero = 1;
    int righe_salto = 0;
    bool pro_rata = false;
    int percentuale_pro_rata = 0;
    bool intestazione = true;
    bool anteprima = false;
    std::string nota1, nota2;
};

// "LIQUIDAZIONE IVA  Mese: Maggio  Anno: 2024  Registro: 2".
std::string titolo_liquidazione_registro(const core::Contesto& ctx, const OpzioniLiquidazioneRegistro& o);

// One press of OK of LIQIVASR. Options no form gives (a section other than one digit 1-9, a period, blank
// lines or a percentage out of range) are refused with no message; nothing is started.
RisultatoLiquidazione liquida_registro(core::Contesto& ctx, core::ControlloStampa& vsp,
                                       const OpzioniLiquidazioneRegistro& o);

}  // namespace vat
