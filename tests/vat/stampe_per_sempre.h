#pragma once
// The journal, a month of a VAT register, or a month's settlement, printed for good through the definitive
// sequence with its document going out at once, as the windows run it: the sequence's outcome. `mentre`, when
// given, runs while the document goes out (what another PC does meanwhile).
#include <functional>
#include <string>

#include "core/definitiva.h"
#include "core/print/stampa.h"
#include "journal/libro_giornale.h"
#include "journal/libro_numerato.h"
#include "vat/liquidazione.h"
#include "vat/stampa_registri.h"
#include "vat/stampa_registro_acquisti.h"
#include "vat/stampa_registro_vendite.h"

namespace test {

// The journal from `dalla` to `alla` ("yyyymmdd"), as its window proposes it.
inline core::EsitoDefinitiva giornale_per_sempre(core::Contesto& ctx, const std::string& dalla,
                                                 const std::string& alla) {
    const journal::StatoGiornale st = journal::leggi_stato_giornale(ctx);
    journal::GiornaleDefinitivo d(ctx, libro_numerato(st, dalla, alla), st.letti);
    core::ControlloStampa vsp{ctx};
    return core::stampa_definitiva(
        ctx, d,
        [&] {
            d.fatto(journal::stampa_giornale(ctx, vsp, d.opzioni()));
            return d.libro.stampato;
        },
        [] { return true; });
}

// `stampato` is the register's last month printed for good, as its window would show it ("" for none);
// `uscito`, when given, gets the document that went out.
inline core::EsitoDefinitiva registro_per_sempre(core::Contesto& ctx, vat::TipoRegistro tipo,
                                                 const std::string& mese, const std::string& sezione = "1",
                                                 const std::string& stampato = "",
                                                 const std::function<void()>& mentre = {},
                                                 core::DocumentoStampa* uscito = nullptr) {
    vat::OpzioniRegistro o;
    o.mese = mese;
    o.sezione = sezione;
    o.anteprima = true;  // held, not sent to a printer
    o.definitiva = true;  // as the window's "definitiva" box sets it
    core::ControlloStampa vsp{ctx};
    vat::MeseDefinitivo d(ctx, vat::formato_registro(tipo), o, stampato, &vsp);
    return core::stampa_definitiva(
        ctx, d,
        [&] {
            vat::OpzioniRegistro corsa = d.opzioni();
            core::ImprontaStampa documenti;
            corsa.impronta = &documenti;
            const vat::EsitoRegistro e = tipo == vat::TipoRegistro::Acquisti
                                             ? vat::stampa_registro_iva_acquisti(ctx, vsp, corsa)
                                             : vat::stampa_registro_iva_vendite(ctx, vsp, corsa);
            if (e != vat::EsitoRegistro::Stampato) return false;
            d.fatto(vsp.documento().pagine().size(), documenti);
            return true;
        },
        [&] {
            if (mentre) mentre();
            if (uscito) *uscito = vsp.documento();
            return true;
        });
}

// Monthly unless `tipo` says otherwise: then `mese` is the quarter.
inline core::EsitoDefinitiva liquidazione_per_sempre(core::Contesto& ctx, int mese,
                                                     const std::function<void()>& mentre = {},
                                                     vat::TipoPeriodo tipo = vat::TipoPeriodo::Mensile) {
    vat::OpzioniLiquidazione o;
    o.tipo = tipo;
    o.numero = mese;
    o.definitiva = true;
    vat::SaldoLiquidazione d(ctx, o);
    core::ControlloStampa vsp{ctx};
    return core::stampa_definitiva(
        ctx, d,
        [&] {
            const vat::RisultatoLiquidazione r = vat::liquida_periodo(ctx, vsp, o);
            d.da_liquidazione(r);
            return r.esito == vat::EsitoLiquidazione::Stampata;
        },
        [&] {
            if (mentre) mentre();
            return true;
        });
}

}  // namespace test
