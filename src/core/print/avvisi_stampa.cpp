#include "core/print/avvisi_stampa.h"

#include <vector>

#include "core/controlli.h"
#include "core/definitiva.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"

namespace core {

namespace {

constexpr int POSIZIONE_LETTURA = 56;
constexpr int POSIZIONE_LETTURA_LIQUIDAZIONI = 57;

// The counter's text, or nothing when it cannot be read: a failed read is reported and never compared.
bool leggi_testo(Contesto& ctx, File<RecContatore>& pr, const std::string& chiave, std::string& testo) {
    RecContatore contatore;
    int s = pr.leggi_uguale(chiave, contatore);
    if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, POSIZIONE_LETTURA) != STATO_OK)
        return false;
    testo = contatore.valore_testo;
    return true;
}

std::string due_cifre(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string giornale(Contesto& ctx, File<RecContatore>& pr, const std::string& data) {
    std::string stampato;
    if (!leggi_testo(ctx, pr, "giornale", stampato) || stampato.empty()) return {};
    if (data_a_chiave(data) > stampato) return {};
    return "Il giornale di contabilità è stato stampato al " + formatta_data(chiave_a_data(stampato));
}

std::string registro(Contesto& ctx, File<RecContatore>& pr, const LibriMovimento& l, const std::string& mese) {
    const bool acquisti = l.registro == RegistroIva::Acquisti;
    if (l.sezione.size() != 1 || l.sezione[0] < '1' || l.sezione[0] > '9') return {};
    std::string stampato;
    if (!leggi_testo(ctx, pr, (acquisti ? "regia" : "regiv") + l.sezione, stampato) || stampato.empty()) return {};
    if (mese > stampato) return {};
    // The month's name only for a month the register could have written ("01".."12").
    int n = 0;
    if (stampato.size() <= 2 && stampato.find_first_not_of("0123456789") == std::string::npos) n = std::stoi(stampato);
    return std::string("Il registro iva ") + (acquisti ? "acquisti" : "vendite") + " è stato stampato al mese di " +
           (n >= 1 && n <= 12 ? ctx.nomi_mesi[static_cast<std::size_t>(n)] : std::string{});
}

std::string liquidazione(Contesto& ctx, int mese) {
    File<RecStampaDefinitiva> h;
    int s = h.apri(*ctx.store, nome_file(ctx, STAMPE_DEFINITIVE));
    if (s == STATO_ERRORE_DOS) return {};  // nothing printed for good in the year yet
    std::vector<std::pair<std::string, RecStampaDefinitiva>> voci;
    if (s == STATO_OK) s = leggi_stampe_libro(h, LIBRO_LIQUIDAZIONE, voci);
    if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_LIQUIDAZIONI) !=
        STATO_OK)
        return {};
    const std::string del_mese = "M" + due_cifre(mese);
    const int trimestre = (mese - 1) / 3 + 1;
    const std::string del_trimestre = "T" + std::to_string(trimestre);
    // "di Marzo", "del 2° trimestre"
    auto del = [&](const std::string& periodo) {
        const int n = std::atoi(periodo.c_str() + 1);
        return periodo.front() == 'T' ? "del " + std::to_string(n) + "° trimestre"
                                      : "di " + ctx.nomi_mesi[static_cast<std::size_t>(n)];
    };
    char tipo = 0;     // the kind the year is settled by: that of its first settlement for good
    std::string dopo;  // the first later period of that kind settled for good
    for (const auto& v : voci) {
        if (v.second.stato != STAMPA_FATTA || v.second.periodo.empty()) continue;
        const std::string& p = v.second.periodo;
        if (p == del_mese || p == del_trimestre)
            return "La liquidazione iva " + del(p) + " è stata stampata in definitivo";
        if (!tipo) tipo = p.front();
        const std::string& stesso = tipo == 'T' ? del_trimestre : del_mese;
        // "M01".."M12", "T1".."T4": of one kind, the text orders them.
        if (p.front() == tipo && p.size() == stesso.size() && p > stesso && (dopo.empty() || p < dopo))
            dopo = p;
    }
    // Passed over with nothing to settle: no definitive settlement can take it any more.
    if (!dopo.empty()) {
        const std::string periodo = dopo.front() == 'T' ? "il " + std::to_string(trimestre) + "° trimestre"
                                                        : ctx.nomi_mesi[static_cast<std::size_t>(mese)];
        return "La liquidazione iva " + del(dopo) + " è stata stampata in definitivo: " + periodo +
               ", passato senza liquidazione, non si può più liquidare";
    }
    return {};
}

}  // namespace

bool avvisa_stampe_definitive(Contesto& ctx, File<RecContatore>& pr, const std::string& data,
                              const LibriMovimento& libri) {
    std::vector<std::string> stampati;
    if (libri.giornale) {
        if (std::string s = giornale(ctx, pr, data); !s.empty()) stampati.push_back(std::move(s));
    }
    // The register's months and the settlement's periods are of the working year.
    const bool dell_anno = data.size() == 10 && data.substr(6) == ctx.anno_lavoro;
    const int mese = dell_anno ? std::atoi(data.substr(3, 2).c_str()) : 0;
    if (mese >= 1 && mese <= 12) {
        if (libri.registro != RegistroIva::Nessuno) {
            if (std::string s = registro(ctx, pr, libri, data.substr(3, 2)); !s.empty()) stampati.push_back(std::move(s));
        }
        if (libri.liquidazione) {
            if (std::string s = liquidazione(ctx, mese); !s.empty()) stampati.push_back(std::move(s));
        }
    }
    if (stampati.empty()) return false;
    std::string testo;
    for (const std::string& s : stampati) testo += (testo.empty() ? "" : "\n") + s;
    ctx.beep();
    ctx.messaggio(testo, MSG_ATTENZIONE, "ATTENZIONE");
    return true;
}

}  // namespace core
