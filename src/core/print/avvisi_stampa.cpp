#include "core/print/avvisi_stampa.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/controlli.h"
#include "core/definitiva.h"
#include "core/errori.h"
#include "core/nomi.h"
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

// "01".."12" as a number, 0 for anything else.
int numero_mese(const std::string& m) {
    if (m.size() != 2 || m.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int n = std::stoi(m);
    return n >= 1 && n <= 12 ? n : 0;
}

// The first day after month `mese` (1..12) of the working year, "yyyymmdd": after December, the next year's.
std::string primo_giorno_dopo(const Contesto& ctx, int mese) {
    const int anno = std::atoi(ctx.anno_lavoro.c_str());
    return mese >= 12 ? std::to_string(anno + 1) + "0101" : ctx.anno_lavoro + due_cifre(mese + 1) + "01";
}

// What one book says of the lines in it, and the first day ("yyyymmdd") the date `data` must be given for the
// book to take them; no day when the book takes them as they are.
struct Detto {
    std::string testo;
    const char* data = DATA_REGISTRAZIONE;
    std::string dal{};
};

// `attesa`: a VAT book waits for the posting's lines, and so does the journal's next print, its last day printed
// notwithstanding.
Detto giornale(Contesto& ctx, File<RecContatore>& pr, const Registrato& r, bool attesa) {
    std::optional<std::string> primo;
    for (const RigaRegistrata& l : r.righe)
        if (!l.giorno.empty() && (!primo || l.giorno < *primo)) primo = l.giorno;
    if (!primo) return {};
    std::string stampato;
    if (!leggi_testo(ctx, pr, "giornale", stampato) || stampato.empty() || *primo > stampato) return {};
    const std::string al = formatta_data(chiave_a_data(stampato));
    // The last day printed goes on: the next print takes it first, after the book's last line.
    const std::string giornale = "Il giornale di contabilità è stampato in definitivo fino al " + al + ": ";
    if (*primo == stampato && !attesa)
        return {giornale + "la prossima stampa in definitivo riporta la registrazione del " + al +
                " dopo l'ultima riga stampata."};
    return {giornale + "la registrazione del " + formatta_data(chiave_a_data(*primo)) +
                " non è in nessuna stampa in definitivo, e la prossima stampa in definitivo del giornale la attende.",
            DATA_REGISTRAZIONE, stampato};
}

// Whether one of `tenute` is the print of register `libro` of month `mese` ("01".."12").
bool registro_tenuto(const std::vector<Tenuta>& tenute, const std::string& libro, const std::string& mese) {
    return std::any_of(tenute.begin(), tenute.end(), [&](const Tenuta& t) {
        return t.libro == libro && std::atoi(t.periodo.c_str()) == numero_mese(mese);
    });
}

// Every register of `r` (kind and section) printed for good up to the month of one of its lines.
std::vector<Detto> registri(Contesto& ctx, File<RecContatore>& pr, const Registrato& r,
                            const std::vector<Tenuta>& tenute) {
    std::vector<Detto> detti;
    std::vector<std::pair<RegistroIva, std::string>> visti;
    for (const RigaRegistrata& l : r.righe) {
        if (l.registro != RegistroIva::Acquisti && l.registro != RegistroIva::Vendite) continue;
        if (l.sezione.size() != 1 || l.sezione[0] < '1' || l.sezione[0] > '9' || !numero_mese(l.mese)) continue;
        const std::pair<RegistroIva, std::string> chi{l.registro, l.sezione};
        if (std::find(visti.begin(), visti.end(), chi) != visti.end()) continue;
        visti.push_back(chi);
        // The earliest line of this register.
        const RigaRegistrata* prima = &l;
        for (const RigaRegistrata& a : r.righe)
            if (a.registro == l.registro && a.sezione == l.sezione && numero_mese(a.mese) && a.mese < prima->mese)
                prima = &a;
        const bool acquisti = l.registro == RegistroIva::Acquisti;
        std::string stampato;
        if (!leggi_testo(ctx, pr, (acquisti ? "regia" : "regiv") + l.sezione, stampato) || stampato.empty())
            continue;
        if (prima->mese > stampato) continue;
        // Only a month the register could have written ("01".."12") is named.
        const int fino = numero_mese(stampato.size() == 1 ? "0" + stampato : stampato);
        if (!fino) continue;
        const std::string nome = std::string("registro iva ") + (acquisti ? "acquisti" : "vendite") +
                                 (l.sezione == "1" ? "" : " sezione " + l.sezione);
        const std::string di_mese = ctx.nomi_mesi[static_cast<std::size_t>(numero_mese(prima->mese))];
        // Its print holds it: it stands where it is printed.
        if (registro_tenuto(tenute, libro_registro(acquisti, l.sezione), prima->mese)) {
            detti.push_back({"La riga di " + di_mese + " è nella stampa in definitivo del " + nome + "."});
            continue;
        }
        detti.push_back({"Il " + nome + " è stampato in definitivo fino al mese di " +
                             ctx.nomi_mesi[static_cast<std::size_t>(fino)] + ": la riga di " +
                             ctx.nomi_mesi[static_cast<std::size_t>(numero_mese(prima->mese))] +
                             " non è in nessuna stampa in definitivo, e " +
                             (fino == 12 ? "nessuna stampa del " + ctx.anno_lavoro + " la può più prendere."
                                         : std::string("la prossima stampa in definitivo del registro la attende.")),
                         prima->data, primo_giorno_dopo(ctx, fino)});
    }
    return detti;
}

// "M03", "T1": the periods of the settlement that take month `mese` (1..12).
std::string mese_liquidazione(int mese) { return "M" + due_cifre(mese); }
std::string trimestre_liquidazione(int mese) { return "T" + std::to_string((mese - 1) / 3 + 1); }

// The settlement among `tenute` that holds a line of month `mese` ("01".."12"); empty for none.
std::string liquidazione_tenuta(const std::vector<Tenuta>& tenute, const std::string& mese) {
    const int m = numero_mese(mese);
    for (const Tenuta& t : tenute)
        if (t.libro == LIBRO_LIQUIDAZIONE &&
            (t.periodo == mese_liquidazione(m) || t.periodo == trimestre_liquidazione(m)))
            return t.periodo;
    return {};
}

// "di Marzo", "del 2° trimestre"
std::string del_periodo(const Contesto& ctx, const std::string& periodo) {
    const int n = std::atoi(periodo.c_str() + 1);
    return periodo.front() == 'T' ? "del " + std::to_string(n) + "° trimestre"
                                  : "di " + ctx.nomi_mesi[static_cast<std::size_t>(n)];
}

Detto liquidazione(Contesto& ctx, const Registrato& r, const std::vector<Tenuta>& tenute) {
    const RigaRegistrata* prima = nullptr;
    std::string tenuta;  // the settlement that holds a line already
    for (const RigaRegistrata& l : r.righe) {
        if (!numero_mese(l.mese_liquidazione)) continue;
        if (const std::string t = liquidazione_tenuta(tenute, l.mese_liquidazione); !t.empty()) {
            if (tenuta.empty()) tenuta = t;
            continue;
        }
        if (!prima || l.mese_liquidazione < prima->mese_liquidazione) prima = &l;
    }
    if (!prima) {
        if (tenuta.empty()) return {};
        return {"L'iva registrata è nella liquidazione " + del_periodo(ctx, tenuta) +
                ", stampata in definitivo."};
    }
    const int mese = numero_mese(prima->mese_liquidazione);
    File<RecStampaDefinitiva> h;
    int s = h.apri(*ctx.store, nome_file(ctx, STAMPE_DEFINITIVE));
    if (s == STATO_ERRORE_DOS) return {};  // nothing printed for good in the year yet
    std::vector<std::pair<std::string, RecStampaDefinitiva>> voci;
    if (s == STATO_OK) s = leggi_stampe_libro(h, LIBRO_LIQUIDAZIONE, voci);
    if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_LIQUIDAZIONI) !=
        STATO_OK)
        return {};
    const std::string del_mese = mese_liquidazione(mese);
    const std::string del_trimestre = trimestre_liquidazione(mese);
    auto del = [&](const std::string& periodo) { return del_periodo(ctx, periodo); };
    char tipo = 0;         // the kind the year is settled by: that of its first settlement for good
    std::string proprio;   // the line's own period, settled for good
    std::string ultimo;    // the last period of that kind settled for good
    for (const auto& v : voci) {
        if (v.second.stato != STAMPA_FATTA || v.second.periodo.empty()) continue;
        const std::string& p = v.second.periodo;
        if (p == del_mese || p == del_trimestre) proprio = p;
        if (!tipo) tipo = p.front();
        // "M01".."M12", "T1".."T4": of one kind, the text orders them.
        if (p.front() == tipo && (ultimo.empty() || p > ultimo)) ultimo = p;
    }
    if (!proprio.empty()) tipo = proprio.front();
    const std::string& stesso = tipo == 'T' ? del_trimestre : del_mese;
    if (ultimo.empty() || ultimo.front() != tipo || ultimo < stesso) ultimo = proprio;
    if (ultimo.empty()) return {};
    const int n = std::atoi(ultimo.c_str() + 1);
    const std::string dopo = primo_giorno_dopo(ctx, ultimo.front() == 'T' ? n * 3 : n);
    // Its period's settlement went out without it.
    std::string testo =
        "L'iva registrata cade nel periodo della liquidazione " + del(proprio.empty() ? stesso : proprio);
    if (!proprio.empty())
        testo += ", stampata in definitivo senza di essa";
    else  // passed over with nothing to settle: no definitive settlement can take it any more
        testo += ", che non si può più stampare in definitivo perché quella " + del(ultimo) + " lo è già";
    const bool chiuso = dopo.substr(0, 4) != ctx.anno_lavoro;  // the year's last period is settled
    return {testo + ": non è in nessuna liquidazione, e " +
                (chiuso ? "nessuna liquidazione del " + ctx.anno_lavoro + " la può più prendere."
                        : std::string("la prossima liquidazione in definitivo la attende.")),
            prima->data, dopo};
}

}  // namespace

void Registrato::aggiungi(const RigaRegistrata& r) {
    if (std::find(righe.begin(), righe.end(), r) == righe.end()) righe.push_back(r);
}

Registrato registrato_il(const Contesto& ctx, const std::string& data, const LibriMovimento& libri) {
    Registrato r;
    if (libri.giornale) r.giornale(data_a_chiave(data));
    // The register's months and the settlement's periods are of the working year.
    if (data.size() != 10 || data.substr(6) != ctx.anno_lavoro) return r;
    const std::string mese = data.substr(3, 2);
    // A register line the settlement of its month takes is one line, as the save reports it.
    const bool del_registro = libri.liquidazione && std::string(libri.data_liquidazione) == DATA_REGISTRAZIONE;
    if (libri.registro != RegistroIva::Nessuno) r.registro(libri.registro, libri.sezione, mese, del_registro);
    if (libri.liquidazione && !(del_registro && libri.registro != RegistroIva::Nessuno))
        r.liquidazione(mese, libri.data_liquidazione);
    return r;
}

namespace {

std::vector<Detto> detti(Contesto& ctx, File<RecContatore>& pr, const Registrato& r,
                         const std::vector<Tenuta>& tenute = {}) {
    std::vector<Detto> iva = registri(ctx, pr, r, tenute);
    if (Detto l = liquidazione(ctx, r, tenute); !l.testo.empty()) iva.push_back(std::move(l));
    const bool attesa = std::any_of(iva.begin(), iva.end(), [](const Detto& x) { return !x.dal.empty(); });
    std::vector<Detto> d;
    if (Detto g = giornale(ctx, pr, r, attesa); !g.testo.empty()) d.push_back(std::move(g));
    for (Detto& g : iva) d.push_back(std::move(g));
    return d;
}

bool incasso_o_pagamento(const RigaRegistrata& l) {
    return std::string(l.data) == DATA_INCASSO || std::string(l.data) == DATA_PAGAMENTO;
}

// The lines of a collection's or payment's posting with VAT giro: its day in the journal and the items it dated,
// no register line. Its one date is both.
bool incasso_registrato(const Registrato& r) {
    bool giornale = false, incasso = false;
    for (const RigaRegistrata& l : r.righe) {
        if (l.registro != RegistroIva::Nessuno) return false;
        giornale = giornale || !l.giorno.empty();
        incasso = incasso || incasso_o_pagamento(l);
    }
    return giornale && incasso;
}

// Each date named to the latest first day that some book asks of it; a collection's posting has one date.
std::vector<PrimaData> da_dare(const std::vector<Detto>& detti, const Registrato& r) {
    const bool una = incasso_registrato(r);
    std::vector<PrimaData> date;
    for (const Detto& d : detti) {
        if (d.dal.empty()) continue;
        const char* quale = una ? DATA_REGISTRAZIONE : d.data;
        auto stessa = std::find_if(date.begin(), date.end(),
                                   [&](const PrimaData& x) { return std::string(x.data) == quale; });
        if (stessa == date.end()) date.push_back({quale, d.dal});
        else if (d.dal > stessa->dal) stessa->dal = d.dal;
    }
    return date;
}

// How a document of the lines of `r` leaves the year, by the menus.
std::string come_eliminare(const Registrato& r) {
    bool registro = false, incasso = false, pagamento = false;
    for (const RigaRegistrata& l : r.righe) {
        if (!l.giorno.empty()) return "Prima nota > Revisione, poi Elimina";
        registro = registro || l.registro != RegistroIva::Nessuno;
        incasso = incasso || std::string(l.data) == DATA_INCASSO;
        pagamento = pagamento || std::string(l.data) == DATA_PAGAMENTO;
    }
    // A register line may be a posting's or one registered by hand.
    if (registro) return "Prima nota > Revisione, poi Elimina, o, per una riga registrata a mano, Iva > Annullamento "
                         "registrazione";
    if (incasso) return "Iva > Annullamento solo dell'iva ad esigibilità differita";
    if (pagamento) return "Iva > Annullamento solo dell'iva a detraibilità differita";
    return "Prima nota > Revisione, poi Elimina";
}

// How the lines of `r` take a new date, by the menus: a posting by its revision; a collection's or payment's
// posting, a register line or a deferred item registered by hand only by an annulment and a new registration.
std::string come_ridatare(const Registrato& r) {
    bool giornale = false, registro = false, incasso = false, pagamento = false;
    for (const RigaRegistrata& l : r.righe) {
        giornale = giornale || !l.giorno.empty();
        registro = registro || l.registro != RegistroIva::Nessuno;
        incasso = incasso || std::string(l.data) == DATA_INCASSO;
        pagamento = pagamento || std::string(l.data) == DATA_PAGAMENTO;
    }
    const std::string di_nuovo = " e registrarla di nuovo con";
    if (incasso_registrato(r)) return "Annullarla (Prima nota > Revisione, poi Varia)" + di_nuovo;
    if (giornale) return "Darle, con la sua revisione,";
    if (registro) return "Annullarla (Iva > Annullamento registrazione)" + di_nuovo;
    if (incasso) return "Annullarla (Iva > Annullamento solo dell'iva ad esigibilità differita)" + di_nuovo;
    if (pagamento) return "Annullarla (Iva > Annullamento solo dell'iva a detraibilità differita)" + di_nuovo;
    return "Darle, con la sua revisione,";
}

// Where such a document goes: " nel 2027, con una data del suo primo periodo, dal 01/01/2027 (...)".
std::string nel_prossimo_anno(const Contesto& ctx) {
    const std::string dopo_anno = std::to_string(std::atoi(ctx.anno_lavoro.c_str()) + 1);
    return " nel " + dopo_anno + ", con una data del suo primo periodo, dal 01/01/" + dopo_anno +
           " (Azienda > Scelta azienda, anno " + dopo_anno +
           "; un anno non ancora aperto si apre con Varie > Gestione fine/inizio anno > Apertura archivi nuovo "
           "anno)";
}

}  // namespace

bool oltre_l_anno(const Contesto& ctx, const std::vector<PrimaData>& date) {
    return std::any_of(date.begin(), date.end(),
                       [&](const PrimaData& d) { return d.dal.compare(0, 4, ctx.anno_lavoro) > 0; });
}

std::vector<PrimaData> prime_date(Contesto& ctx, File<RecContatore>& pr, const Registrato& r) {
    return da_dare(detti(ctx, pr, r), r);
}

std::string rifiuto_fuori_anno(Contesto& ctx, File<RecContatore>& pr, const Registrato& r) {
    const std::vector<Detto> d = detti(ctx, pr, r);
    if (!oltre_l_anno(ctx, da_dare(d, r))) return {};
    std::string testo;
    for (const Detto& x : d) testo += x.testo + "\n";
    return testo + "La riga non è stata registrata: va registrata" + nel_prossimo_anno(ctx) + ".";
}

std::string testo_prime_date(const Contesto& ctx, const std::vector<PrimaData>& date, const Registrato& r,
                             const std::string& chi, bool plurale) {
    if (date.empty()) return {};
    if (!oltre_l_anno(ctx, date)) {
        std::string testo;
        for (std::size_t i = 0; i < date.size(); ++i)
            testo += (i == 0 ? chi + " una " : std::string(" e una ")) + date[i].data + " non anteriore al " +
                     formatta_data(chiave_a_data(date[i].dal));
        return testo;
    }
    // Every book has closed the year: the document belongs to the next one.
    return "Nessun periodo del " + ctx.anno_lavoro + " può più prendere " +
           (plurale ? "questi documenti: vanno eliminati" : "il documento: va eliminato") + " da quest'anno (" +
           come_eliminare(r) + ") e " + (plurale ? "registrati" : "registrato") + nel_prossimo_anno(ctx);
}

std::string testo_rettifica(const Contesto& ctx, const std::vector<PrimaData>& date) {
    if (oltre_l_anno(ctx, date))
        return " nel " + std::to_string(std::atoi(ctx.anno_lavoro.c_str()) + 1) + ": nessun periodo del " +
               ctx.anno_lavoro + " la può più prendere";
    std::string testo;
    for (std::size_t i = 0; i < date.size(); ++i)
        testo += std::string(i == 0 ? " con una " : " e una ") + date[i].data + " non anteriore al " +
                 formatta_data(chiave_a_data(date[i].dal));
    return testo;
}

std::string testo_stampe_definitive(Contesto& ctx, File<RecContatore>& pr, const Registrato& r,
                                    const std::vector<Tenuta>& tenute) {
    const std::vector<Detto> d = detti(ctx, pr, r, tenute);
    std::string testo;
    for (const Detto& x : d) testo += (testo.empty() ? "" : "\n") + x.testo;
    const std::string fare = testo_prime_date(ctx, da_dare(d, r), r, come_ridatare(r));
    if (!fare.empty()) testo += "\n" + fare + ".";
    return testo;
}

bool avvisa_stampe_definitive(Contesto& ctx, File<RecContatore>& pr, const Registrato& r,
                              const std::vector<Tenuta>& tenute) {
    const std::string testo = testo_stampe_definitive(ctx, pr, r, tenute);
    if (testo.empty()) return false;
    ctx.beep();
    ctx.messaggio(testo, MSG_ATTENZIONE, "ATTENZIONE");
    return true;
}

}  // namespace core
