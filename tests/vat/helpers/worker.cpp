// Manual sales register lines without a screen, for the test that runs several processes at once:
//   vat_worker DIR N SECTION FIRST    "Rossi Srl" (2024) chosen on DIR, then N lines of SECTION numbered from
//                                     FIRST to "Bianchi Srl"
//   vat_worker DIR credito CENTS      the previous year's VAT credit of "Rossi Srl" (2024) set to CENTS
//   vat_worker DIR saldo M CENTS      the balance carried out of month M set to CENTS
// Exit 0 when every line was written.
#include <string>

#include "core/store/file_dati.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"
#include "vat/saldi.h"
#include "vat/registri_manuali.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "12/03/2024";
    if (const int e = istanza.scegli("Rossi Srl", "2024")) return e;
    if (std::string(argv[2]) == "credito")
        return vat::registra_credito_anno_precedente(ctx, core::Valuta::da_centesimi(std::stoll(argv[3]))) ==
                       vat::EsitoSaldo::Registrato
                   ? 0
                   : 5;
    if (argc < 5) return 2;
    if (std::string(argv[2]) == "saldo")
        return vat::varia_saldo_liquidazione(ctx, vat::TipoPeriodo::Mensile, std::stoi(argv[3]),
                                             core::Valuta::da_centesimi(std::stoll(argv[4]))) ==
                       vat::EsitoSaldo::Registrato
                   ? 0
                   : 5;
    const int n = std::stoi(argv[2]);
    const int primo = std::stoi(argv[4]);
    for (int i = primo; i < primo + n; ++i) {
        vat::RigaManuale r;
        r.registro = vat::Registro::Vendite;
        r.sezione = argv[3];
        r.data_registrazione = "12/03/2024";
        r.numero = std::to_string(i);
        r.data_documento = "10/03/2024";
        r.intestatario = "Bianchi Srl";
        r.imponibile = core::Valuta::da_centesimi(10000 + i);
        r.codice_iva = "22";
        r.imposta = core::Valuta::da_centesimi(2200);
        if (vat::registra_riga_manuale(ctx, r).esito != vat::EsitoManuale::Registrata) return 5;
    }
    return 0;
}
