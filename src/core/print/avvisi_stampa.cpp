#include "core/print/avvisi_stampa.h"

#include "core/store/catalogo.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/store/records/contatore.h"

namespace core {

namespace {

constexpr int POSIZIONE_LETTURA = 56;

// The counter's text, or nothing when it cannot be read: a failed read is reported and never compared.
bool leggi_testo(Contesto& ctx, File<RecContatore>& pr, const std::string& chiave, std::string& testo) {
    RecContatore contatore;
    int s = pr.leggi_uguale(chiave, contatore);
    if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, POSIZIONE_LETTURA) != STATO_OK)
        return false;
    testo = contatore.valore_testo;
    return true;
}

}  // namespace

bool controlla_stampa_giornale(Contesto& ctx, File<RecContatore>& pr, const std::string& data) {
    std::string stampato;
    if (!leggi_testo(ctx, pr, "giornale", stampato) || stampato.empty()) return false;
    if (data_a_chiave(data) > stampato) return false;
    ctx.beep();
    ctx.messaggio("Il giornale di contabilità è stato stampato al " + formatta_data(chiave_a_data(stampato)),
                  MSG_ATTENZIONE, "ATTENZIONE");
    return true;
}

bool controlla_stampa_registro_acquisti(Contesto& ctx, File<RecContatore>& pr, const std::string& data) {
    const std::string& serie = ctx.serie_registro;
    if (serie.size() != 5 || serie.compare(0, 4, "prot") != 0 || serie[4] < '1' || serie[4] > '9')
        return false;
    std::string stampato;
    if (!leggi_testo(ctx, pr, std::string("regia") + serie[4], stampato) || stampato.empty()) return false;
    if (data.size() < 5) return false;
    if (data.substr(3, 2) > stampato) return false;
    // The month's name only for a month the register could have written ("01".."12").
    int mese = 0;
    if (stampato.size() <= 2 && stampato.find_first_not_of("0123456789") == std::string::npos)
        mese = std::stoi(stampato);
    ctx.beep();
    ctx.messaggio("Il registro iva acquisti è stato stampato al mese di " +
                      (mese >= 1 && mese <= 12 ? ctx.nomi_mesi[static_cast<size_t>(mese)] : std::string{}),
                  MSG_ATTENZIONE, "ATTENZIONE");
    return true;
}

}  // namespace core
