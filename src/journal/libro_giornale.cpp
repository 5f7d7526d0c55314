#include "journal/libro_giornale.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_set>

#include "core/controlli.h"
#include "core/data.h"
#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/file_dati.h"
#include "core/testo.h"
#include "core/valuta.h"
#include "journal/colonne.h"
#include "journal/movimenti.h"
#include "journal/pagamenti.h"
#include "journal/somme.h"
#include "journal/voci_rilasciate.h"

namespace journal {

using core::a_destra;
using core::a_sinistra;
using core::a_sinistra_tagliato;
using core::importo_mostrato;

std::string regola_giornale() { return std::string(LARGHEZZA_RIGA, '-'); }

std::string seconda_riga(const core::RecMovContabile& r, const std::string& nome) {
    return "  " + a_sinistra_tagliato(r.descrizione, 37) + a_sinistra_tagliato(nome, 30) +
           a_destra(importo_mostrato(r.importo_dare), 15) + a_destra(importo_mostrato(r.importo_avere), 15);
}

std::string NomiConti::nome(const std::string& codice) {
    auto it = letti_.find(codice);
    if (it != letti_.end()) return it->second;
    if (fallita_) return {};
    core::RecPianoConti conto;
    int s = ctx_.hnd_pc.leggi_uguale(codice, conto);
    if (s != core::STATO_OK) {
        core::errore_archivio(ctx_, s, core::OP_LETTURA_DATI, 1, posizione_);
        fallita_ = ferma_;
        return {};
    }
    return letti_.emplace(codice, conto.descrizione).first->second;
}

namespace {

// The five digits a register numbers a sale or a day's receipts by, of the journal's six.
std::string cinque_cifre(const std::string& n) { return n.size() > 5 ? n.substr(n.size() - 5) : n; }

std::string senza_zeri(const std::string& numero) {
    const std::size_t i = numero.find_first_not_of('0');
    return i == std::string::npos ? "0" : numero.substr(i);
}

struct Letture {
    int giornale = core::STATO_OK;
    int pagina = core::STATO_OK;
};

Letture leggi_contatori(core::Contesto& ctx, ContatoriGiornale& c) {
    c = {};
    Letture l;
    core::RecContatore g, p;
    l.giornale = ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_GIORNALE, g);
    if (l.giornale == core::STATO_OK) {
        c.ultimo_numero = g.valore;
        c.ultima_data = g.valore_testo;
    }
    l.pagina = ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_PAGINA_GIORNALE, p);
    if (l.pagina == core::STATO_OK) c.ultima_pagina = p.valore;
    return l;
}

// The counters as they stand, for the checks: a missing record is a counter never stored, any other failed
// read is returned.
int rileggi_contatori(core::Contesto& ctx, ContatoriGiornale& c) {
    const Letture l = leggi_contatori(ctx, c);
    for (int s : {l.giornale, l.pagina})
        if (s != core::STATO_OK && s != core::STATO_NON_TROVATO) return s;
    return core::STATO_OK;
}

}  // namespace

StatoGiornale proposta_giornale(const ContatoriGiornale& c, const std::string& anno) {
    StatoGiornale st;
    st.ultima_stampa = c.ultima_data.empty() ? std::string{} : data_mostrata(c.ultima_data);
    st.dalla_proposta = primo_giorno_non_stampato(anno, c);
    st.numero_proposto = c.ultimo_numero + 1;
    if (c.ultima_pagina) st.pagina_proposta = *c.ultima_pagina + 1;
    st.letti = c;
    return st;
}

StatoGiornale leggi_stato_giornale(core::Contesto& ctx) {
    ContatoriGiornale c;
    const Letture l = leggi_contatori(ctx, c);
    core::errore_archivio(ctx, l.giornale, core::OP_LETTURA_DATI, 4, POSIZIONE_RILETTURA_GIORNALE);
    return stato_giornale(ctx, c);
}

StatoGiornale stato_giornale(core::Contesto& ctx, const ContatoriGiornale& c) {
    StatoGiornale st = proposta_giornale(c, ctx.anno_lavoro);
    if (c.ultima_data.empty()) return st;
    StampeGiornale stampe;
    if (stampe.leggi(ctx, c.ultima_data) != core::STATO_OK) return st;
    st.numera_pagine = libro_numerato(stampe.stampate(), c);
    if (st.numera_pagine && !st.pagina_proposta) st.pagina_proposta = 1;
    if (st.dalla_proposta) return st;
    // Postings of 31/12 saved after December went out, or earlier ones a VAT print holds, are still to be printed.
    int s = core::STATO_OK;
    if (da_riprendere(ctx, stampe, s)) st.dalla_proposta = c.ultima_data;
    return st;
}

bool da_riprendere(core::Contesto& ctx, const StampeGiornale& stampe, int& stato) {
    FuoriDalLibro f;
    stato = fuori_dal_libro(ctx, stampe, f);
    return stato == core::STATO_OK && !(f.seguito.empty() && f.prese.empty());
}

bool libro_numerato(const std::vector<core::RecStampaDefinitiva>& stampate, const ContatoriGiornale& c) {
    if (!stampate.empty()) return stampate.back().prima_pagina > 0;
    return c.ultima_pagina.value_or(0) > 0;
}

// A posting as a bookkeeper finds it on the book's page: its day and description, its document, its first line's
// account (a document's party) and the number of its first line.
std::string nome_nel_libro(int32_t riga, const core::RecMovContabile& r, const std::string& conto) {
    std::string nome =
        "la registrazione del " + data_mostrata(r.data_registrazione) + " " + core::senza_spazi(r.descrizione);
    const std::string documento = core::senza_spazi(r.numero_documento);
    if (!documento.empty())
        nome += ", documento n. " + senza_zeri(documento) +
                (r.data_documento.empty() ? "" : " del " + data_mostrata(r.data_documento));
    if (!conto.empty()) nome += ", " + conto;
    return nome + std::string(core::ImprontaStampa::NEL_LIBRO) + "dalla riga " + std::to_string(riga);
}

std::string nome_registrazione(const std::string& numero, const std::string& data) {
    return "La registrazione n. " + senza_zeri(numero) + " del " + data_mostrata(data);
}

std::optional<std::string> prima_data_da_stampare(const ContatoriGiornale& c) {
    const std::optional<core::Data> d = core::Data::da_chiave(c.ultima_data);
    if (!d) return std::nullopt;
    core::Data dopo = *d;
    if (dopo.giorno < core::Data::giorni_del_mese(dopo.anno, dopo.mese)) {
        ++dopo.giorno;
    } else if (dopo.mese < 12) {
        ++dopo.mese;
        dopo.giorno = 1;
    } else {
        return std::nullopt;
    }
    return dopo.chiave();
}

std::optional<std::string> primo_giorno_non_stampato(const std::string& anno, const ContatoriGiornale& c) {
    if (c.ultima_data.empty()) return anno + "0101";
    return prima_data_da_stampare(c);
}

std::optional<std::pair<std::string, std::string>> periodo_dopo(const std::string& anno, const ContatoriGiornale& ora,
                                                                const std::string& alla) {
    const std::optional<std::string> da = primo_giorno_non_stampato(anno, ora);
    if (!da) return std::nullopt;
    if (alla >= *da) return std::pair{*da, alla};
    core::Data fine = *core::Data::da_chiave(*da);
    fine.giorno = core::Data::giorni_del_mese(fine.anno, fine.mese);
    return std::pair{*da, fine.chiave()};
}

std::string testo_giornale_stampato_altrove(const ContatoriGiornale& ora) {
    const std::string testo = "Il giornale è stato stampato in definitivo da un'altra postazione fino al " +
                              data_mostrata(ora.ultima_data);
    const std::optional<std::string> da = prima_data_da_stampare(ora);
    return da ? testo + ": ripetere la stampa dal " + data_mostrata(*da) : testo;
}

GiornaleDefinitivo::GiornaleDefinitivo(core::Contesto& ctx, const OpzioniGiornale& o,
                                       const ContatoriGiornale& mostrati)
    : core::Definitiva(core::ARCHIVIO_PROGRESSIVI, POSIZIONE_RILETTURA_GIORNALE, POSIZIONE_SCRITTURA_GIORNALE),
      ctx_(ctx), o_(o), mostrati_(mostrati), ora_(mostrati) {}

int GiornaleDefinitivo::rileggi() { return rileggi_contatori(ctx_, ora_); }

namespace {

// Once the book reaches 31/12, a print of that day alone goes on with the book while the day has postings no print
// holds, however many times the day was printed; otherwise it prints the day again.
bool seguito_ultimo_giorno(core::Contesto& ctx, const OpzioniGiornale& o, const ContatoriGiornale& c) {
    if (c.ultima_data.empty() || o.dalla != c.ultima_data || o.alla != c.ultima_data || prima_data_da_stampare(c))
        return false;
    StampeGiornale stampe;
    int s = stampe.leggi(ctx, c.ultima_data);
    return s == core::STATO_OK && da_riprendere(ctx, stampe, s);
}

}  // namespace

std::string GiornaleDefinitivo::domanda_ristampa() const {
    if (mostrati_.ultima_data.empty() || o_.dalla > mostrati_.ultima_data) return {};
    if (seguito_ultimo_giorno(ctx_, o_, mostrati_)) return {};
    return "Il giornale è già stampato in definitivo fino al " + data_mostrata(mostrati_.ultima_data) +
           ": stampare di nuovo in definitivo?";
}

std::optional<core::FogliLibro> GiornaleDefinitivo::fogli_libro() const {
    if (ora_.ultima_data.empty()) return std::nullopt;  // the year's first print numbers as the user says
    return core::FogliLibro{libro_numerato(stampate(), ora_), ora_.ultima_pagina.value_or(0)};
}

std::string GiornaleDefinitivo::domanda_seguito() const {
    const std::optional<core::FogliLibro> fogli = fogli_libro();
    if (!fogli) return {};
    const bool numerato = fogli->numerati;
    if (numerato == o_.numera_pagine) return {};
    return numerato ? "Il giornale è stampato in definitivo con i fogli numerati: stampare in definitivo senza "
                      "numerazione dei fogli?"
                    : "Il giornale è stampato in definitivo senza numerazione dei fogli: stampare in definitivo "
                      "con i fogli numerati?";
}

void GiornaleDefinitivo::fatto(const EsitoGiornale& e) {
    libro = e;
    numeri(o_.numero_iniziale, e.ultimo_numero, o_.numera_pagine ? o_.pagina_iniziale : 0,
           o_.numera_pagine ? e.ultima_pagina : 0);
    impronta(e.impronta.testo());
}

std::string GiornaleDefinitivo::fuori_seguito(const std::vector<core::RecStampaDefinitiva>&) {
    std::string testo;
    seguito_ = seguito_giornale(ctx_, o_, ora_, testo);
    return testo;
}

std::string GiornaleDefinitivo::rimedio_ristampa() const {
    return std::string("le registrazioni di quel periodo vanno riportate come erano, e una registrazione tardiva va "
                       "datata, con la sua revisione, ") +
           core::DATA_DETTA;
}

int GiornaleDefinitivo::righe_ora(std::string& testo) {
    testo.clear();
    core::ControlloStampa vsp(ctx_);
    const EsitoGiornale e = stampa_giornale(ctx_, vsp, o_);
    if (!e.stampato) return core::STATO_SILENZIOSO;  // the book reported what it could not read
    testo = e.impronta.testo();
    return core::STATO_OK;
}

std::string GiornaleDefinitivo::testo_contatori(const ContatoriGiornale& c) {
    return std::to_string(c.ultimo_numero) + ";" + c.ultima_data + ";" +
           (c.ultima_pagina ? std::to_string(*c.ultima_pagina) : std::string{});
}

ContatoriGiornale GiornaleDefinitivo::da_testo(const std::string& testo) {
    ContatoriGiornale c;
    const std::size_t a = testo.find(';');
    const std::size_t b = a == std::string::npos ? a : testo.find(';', a + 1);
    if (b == std::string::npos) return c;
    c.ultimo_numero = static_cast<int32_t>(std::strtol(testo.c_str(), nullptr, 10));
    c.ultima_data = testo.substr(a + 1, b - a - 1);
    if (b + 1 < testo.size()) c.ultima_pagina = static_cast<int32_t>(std::strtol(testo.c_str() + b + 1, nullptr, 10));
    return c;
}

std::string GiornaleDefinitivo::descrizione(const std::string& periodo) const { return periodo_giornale(periodo); }

std::string GiornaleDefinitivo::testo_stampa() const {
    ContatoriGiornale c = mostrati_;
    c.ultimo_numero = libro.ultimo_numero;
    c.ultima_data = o_.alla;
    if (o_.numera_pagine) c.ultima_pagina = libro.ultima_pagina;
    return testo_contatori(c);
}

int GiornaleDefinitivo::scrivi_testo(core::Segnalazioni& s, const std::string& testo) {
    const ContatoriGiornale c = da_testo(testo);
    core::RecContatore g{c.ultimo_numero, c.ultima_data};
    int st = ctx_.hnd_pr.scrivi(CHIAVE_CONTATORE_GIORNALE, g, core::SCRIVI);
    s.errore_archivio(st, core::OP_REGISTRAZIONE_DATI, archivio(), POSIZIONE_SCRITTURA_GIORNALE);
    if (st == core::STATO_OK && c.ultima_pagina && c.ultima_pagina != ora_.ultima_pagina) {
        core::RecContatore p{*c.ultima_pagina, {}};
        st = ctx_.hnd_pr.scrivi(CHIAVE_CONTATORE_PAGINA_GIORNALE, p, core::SCRIVI);
        s.errore_archivio(st, core::OP_REGISTRAZIONE_DATI, archivio(), POSIZIONE_SCRITTURA_PAGINA_GIORNALE);
    }
    if (st == core::STATO_OK) ora_ = c;
    return st;
}

std::string GiornaleDefinitivo::come_prima(const std::vector<core::RecStampaDefinitiva>& stampate) {
    // A day printed twice (the last day printed, gone on with): the print that began at the number asked for, else
    // the first.
    const core::RecStampaDefinitiva* scelta = nullptr;
    for (const core::RecStampaDefinitiva& r : stampate)
        if (r.periodo == periodo() && (!scelta || (r.prima_riga == o_.numero_iniziale &&
                                                    scelta->prima_riga != o_.numero_iniziale)))
            scelta = &r;
    for (const core::RecStampaDefinitiva& r : stampate) {
        if (&r != scelta) continue;
        // That print gives the numbers; pages as it numbered them.
        o_.numero_iniziale = r.prima_riga;
        o_.ristampa = true;
        o_.numera_pagine = r.prima_pagina > 0;
        if (o_.numera_pagine) o_.pagina_iniziale = r.prima_pagina;
        ristampa_di(r);
        return {};
    }
    const std::string da = data_mostrata(o_.dalla);
    for (const core::RecStampaDefinitiva& r : stampate) {
        const std::size_t t = r.periodo.find('-');
        if (t == std::string::npos || r.periodo.substr(0, t) > o_.dalla || r.periodo.substr(t + 1) < o_.dalla)
            continue;
        stampato_ = std::pair{r.periodo.substr(0, t), r.periodo.substr(t + 1)};
        return "Il " + da + " è nella stampa in definitivo " + descrizione(r.periodo) +
               ": una ristampa in definitivo ripete quel periodo, con i suoi numeri e le sue pagine";
    }
    return "Per il giornale dal " + da + " non è registrata una stampa in definitivo: non si può ristampare in "
           "definitivo";
}

EsitoDefinitiva controlla_contatori_giornale(core::Contesto& ctx, const ContatoriGiornale& letti,
                                             ContatoriGiornale& ora) {
    GiornaleDefinitivo d(ctx, OpzioniGiornale{}, letti);
    const EsitoDefinitiva e = core::controlla_definitiva(ctx, d);
    ora = d.ora();
    return e;
}

std::string riga_azienda(const core::Contesto& ctx, const OpzioniGiornale& o, int32_t pagina) {
    const std::string& nome = ctx.rec_dataz_lettura.ragione_sociale;
    if (!o.numera_pagine) return nome;
    if (o.anno_pagina) return a_sinistra(nome, 89) + ctx.anno_lavoro + "/" + std::to_string(pagina);
    return a_sinistra(nome, 94) + " " + std::to_string(pagina);
}

namespace {

ErroreGiornale rifiuta(core::Contesto& ctx, ErroreGiornale e, const std::string& testo) {
    ctx.beep();
    ctx.messaggio(testo, core::MSG_ATTENZIONE, "Errore");
    return e;
}

// The prints for good of its VAT books that hold the document of a posting, by its first line; of a collection
// or payment with VAT giro, the settlements that hold the items it released.
int tenute_iva(core::StampeTenute& tenute, VociRilasciate& rilasciate, const core::RecMovContabile& prima,
               std::vector<core::Tenuta>& out) {
    const std::string& t = prima.tipo_documento;
    const bool acquisto = t == CAUSALE_FATTURA_ACQUISTO || t == CAUSALE_NOTA_CREDITO_FORNITORE;
    if (acquisto || t == CAUSALE_FATTURA_VENDITA || t == CAUSALE_NOTA_CREDITO_CLIENTE) {
        int s = tenute.documento(acquisto, prima.registro_iva,
                                 acquisto ? prima.numero_protocollo : cinque_cifre(prima.numero_documento),
                                 prima.data_registrazione.substr(4, 2), prima.iva_differita != 0, out);
        if (s != core::STATO_OK || prima.iva_differita == 0) return s;
        // Of a deferred document, the settlements its items collected or paid went into hold it too.
        std::vector<core::RecIvaSospesa> voci;
        s = rilasciate.del_documento(prima, acquisto, voci);
        for (const core::RecIvaSospesa& v : voci)
            if (s == core::STATO_OK) s = tenute.voce_sospesa(acquisto, v, out);
        return s;
    }
    if (incasso_differito(prima)) {
        std::vector<core::RecIvaSospesa> voci;
        bool fornitori = false;
        int s = rilasciate.della_registrazione(prima, voci, fornitori);
        for (const core::RecIvaSospesa& v : voci)
            if (s == core::STATO_OK) s = tenute.voce_sospesa(fornitori, v, out);
        return s;
    }
    if (t != CAUSALE_CORRISPETTIVO || prima.data_documento.size() != 8) return core::STATO_OK;
    std::optional<std::string> p;
    const int s = tenute.periodo(core::LIBRO_LIQUIDAZIONE, chiave_iva_della_registrazione(prima),
                                 prima.data_documento.substr(4, 2), p);
    if (p) out.push_back({core::LIBRO_LIQUIDAZIONE, *p});
    return s;
}

// Where the lines of a posting fall (`registrato_della_registrazione`), with the items it released.
int dove_della_registrazione(core::Contesto& ctx, VociRilasciate& rilasciate, const core::RecMovContabile& prima,
                             core::Registrato& out) {
    std::vector<core::RecIvaSospesa> voci;
    bool fornitori = false;
    const int s = rilasciate.della_registrazione(prima, voci, fornitori);
    const int r = registrato_della_registrazione(ctx, prima, voci, fornitori, out);
    return s != core::STATO_OK ? s : r;
}

}  // namespace

int fuori_dal_libro(core::Contesto& ctx, const StampeGiornale& stampe, FuoriDalLibro& out) {
    out = {};
    if (stampe.ultima_data().empty()) return core::STATO_OK;
    std::vector<core::RecMovContabile> prima;
    std::unordered_set<std::string> viste;
    core::Selezione<core::RecMovContabile> sel;
    int s = detail::righe_giornale(ctx, Periodo{ctx.anno_lavoro, stampe.ultima_data(), {}},
                                   POSIZIONE_LETTURA_GIORNALE, campi_attese(sel),
                                   [&](const core::RecMovContabile& r, const std::string&) {
                                       if (!viste.insert(r.numero_registrazione).second ||
                                           stampe.periodo(r.numero_registrazione, r.data_registrazione))
                                           return;
                                       if (stampe.continua_libro(r.numero_registrazione, r.data_registrazione))
                                           out.seguito.push_back(r);
                                       else
                                           prima.push_back(r);
                                   });
    if (s != core::STATO_OK || prima.empty()) return s;
    core::StampeTenute tenute(ctx);
    VociRilasciate rilasciate(ctx);
    for (core::RecMovContabile& r : prima) {
        std::vector<core::Tenuta> iva;
        if ((s = tenute_iva(tenute, rilasciate, r, iva)) != core::STATO_OK) return s;
        (iva.empty() ? out.attese : out.prese).push_back(std::move(r));
    }
    return core::STATO_OK;
}

namespace {

// A posting the next print waits for, with the first date every book of its lines takes.
struct Attesa {
    std::string nome;
    core::Registrato dove;
    std::vector<core::PrimaData> date;
};

// The postings one a line, then what to do: one date for all, or each its own. The journal's last day printed
// (`ultima_data`) goes on in the next print, after the book's last line.
std::string elenco_attese(core::Contesto& ctx, const std::vector<Attesa>& attese, const std::string& ultima_data) {
    const Attesa& prima = attese.front();
    const bool una =
        std::all_of(attese.begin(), attese.end(), [&](const Attesa& t) { return t.date == prima.date; });
    std::string elenco;
    for (const Attesa& t : attese)
        elenco += "\n" + t.nome + (una ? "" : ": " + core::testo_prime_date(ctx, t.date, t.dove, "con la sua revisione,"));
    if (!una) return elenco;
    elenco += "\n" + core::testo_prime_date(ctx, prima.date, prima.dove, "Dare a ciascuna, con la sua revisione,",
                                            attese.size() > 1);
    if (prima.date == std::vector<core::PrimaData>{{core::DATA_REGISTRAZIONE, ultima_data}})
        elenco += ": la stampa in definitivo la riporta dopo l'ultima riga stampata";
    return elenco;
}

bool con_iva(const core::RecMovContabile& prima) {
    return !chiave_iva_della_registrazione(prima).empty() || incasso_differito(prima);
}

// The first lines of the postings from `dal` to `al` that no print of the book holds and that have a VAT document
// or released deferred items.
int prime_con_iva(core::Contesto& ctx, const StampeGiornale& stampe, const std::string& dal, const std::string& al,
                  std::vector<core::RecMovContabile>& prime) {
    std::unordered_set<std::string> viste;
    core::Selezione<core::RecMovContabile> sel;
    return detail::righe_giornale(ctx, Periodo{dal, al, {}}, POSIZIONE_LETTURA_GIORNALE, campi_attese(sel),
                                  [&](const core::RecMovContabile& r, const std::string&) {
                                      if (viste.insert(r.numero_registrazione).second && con_iva(r) &&
                                          !stampe.periodo(r.numero_registrazione, r.data_registrazione))
                                          prime.push_back(r);
                                  });
}

// Of the postings of `prime` (first lines), those whose VAT document falls in a register month or settlement
// period printed for good that holds it not: those books wait for it. One that a VAT print holds is taken as it is.
int attese_dell_iva(core::Contesto& ctx, const std::vector<core::RecMovContabile>& prime, std::vector<Attesa>& out) {
    if (prime.empty()) return core::STATO_OK;
    int s = core::STATO_OK;
    core::StampeTenute tenute(ctx);
    VociRilasciate rilasciate(ctx);
    // The VAT books' periods are few: each placement is asked once.
    std::map<std::string, bool> passati;
    for (const core::RecMovContabile& r : prime) {
        Attesa a{nome_registrazione(r), {}, {}};
        if ((s = dove_della_registrazione(ctx, rilasciate, r, a.dove)) != core::STATO_OK) return s;
        core::Registrato iva;
        std::string chiave;
        for (const core::RigaRegistrata& l : a.dove.righe)
            if (l.giorno.empty()) {
                iva.aggiungi(l);
                chiave += std::to_string(static_cast<int>(l.registro)) + l.sezione + l.mese + "/" +
                          l.mese_liquidazione + l.data + ";";
            }
        auto p = passati.find(chiave);
        if (p == passati.end()) p = passati.emplace(chiave, !core::prime_date(ctx, ctx.hnd_pr, iva).empty()).first;
        if (!p->second) continue;
        std::vector<core::Tenuta> dove;
        if ((s = tenute_iva(tenute, rilasciate, r, dove)) != core::STATO_OK) return s;
        if (!dove.empty()) continue;
        a.date = core::prime_date(ctx, ctx.hnd_pr, a.dove);
        out.push_back(std::move(a));
    }
    return core::STATO_OK;
}

}  // namespace

ErroreGiornale seguito_giornale(core::Contesto& ctx, const OpzioniGiornale& o, const ContatoriGiornale& letti,
                                std::string& testo) {
    testo.clear();
    const bool stampato = !letti.ultima_data.empty();
    const std::string illeggibile = "Il giornale non si può leggere: la stampa in definitivo non è possibile";
    StampeGiornale stampe;
    if (stampato && stampe.leggi(ctx, letti.ultima_data) != core::STATO_OK) {
        testo = illeggibile;
        return ErroreGiornale::DataIniziale;
    }
    const bool seguito = seguito_ultimo_giorno(ctx, o, letti);
    if (stampato && o.dalla <= letti.ultima_data && !seguito) return ErroreGiornale::Nessuno;  // a reprint
    // Every wrong field is named in one message; the first one is returned.
    ErroreGiornale primo = ErroreGiornale::Nessuno;
    auto rifiuta = [&](ErroreGiornale e, const std::string& t) {
        if (primo == ErroreGiornale::Nessuno) primo = e;
        testo += (testo.empty() ? "" : "\n") + t;
    };
    FuoriDalLibro fuori;
    if (fuori_dal_libro(ctx, stampe, fuori) != core::STATO_OK) {
        testo = illeggibile;
        return ErroreGiornale::DataIniziale;
    }
    if (stampato) {
        // A posting no page holds, dated before the last day printed, would leave the book's totals without it.
        std::vector<Attesa> tardive;
        int s = core::STATO_OK;
        VociRilasciate rilasciate(ctx);
        for (const core::RecMovContabile& r : fuori.attese) {
            Attesa t{nome_registrazione(r), {}, {}};
            if (s == core::STATO_OK) s = dove_della_registrazione(ctx, rilasciate, r, t.dove);
            t.date = core::prime_date(ctx, ctx.hnd_pr, t.dove);
            if (t.date.empty()) t.date.push_back({core::DATA_REGISTRAZIONE, letti.ultima_data});
            tardive.push_back(std::move(t));
        }
        if (s != core::STATO_OK) {
            testo = illeggibile;
            return ErroreGiornale::DataIniziale;
        }
        if (!tardive.empty())
            rifiuta(ErroreGiornale::Tardive,
                    "Il giornale è stampato in definitivo fino al " + data_mostrata(letti.ultima_data) +
                        " e ha registrazioni di giorni già stampati che nessuna stampa in definitivo contiene:" +
                        elenco_attese(ctx, tardive, letti.ultima_data));
    }
    {
        // A document a VAT register or settlement printed for good without it waits for: once in a page of the
        // book, its posting could no longer move to the date those books take. So for the postings of the last
        // day printed that the print takes first.
        std::vector<Attesa> dell_iva;
        std::vector<core::RecMovContabile> prime;
        for (const core::RecMovContabile& r : fuori.seguito)
            if (con_iva(r)) prime.push_back(r);
        // A print of the last day printed goes on with that day's postings alone.
        int s = stampato && o.dalla <= letti.ultima_data ? core::STATO_OK
                                                         : prime_con_iva(ctx, stampe, o.dalla, o.alla, prime);
        if (s == core::STATO_OK) s = attese_dell_iva(ctx, prime, dell_iva);
        if (s != core::STATO_OK) {
            testo = illeggibile;
            return ErroreGiornale::DataIniziale;
        }
        if (!dell_iva.empty())
            rifiuta(ErroreGiornale::Tardive,
                    "Il giornale ha, nel periodo da stampare, registrazioni di documenti che un registro iva o una "
                    "liquidazione, stampati in definitivo, non contengono e attendono:" +
                        elenco_attese(ctx, dell_iva, letti.ultima_data));
    }
    // Past 31/12 every day is in the book: a print goes on only with that day's postings no print holds.
    const std::string da = primo_giorno_non_stampato(ctx.anno_lavoro, letti).value_or(letti.ultima_data);
    if (!stampato && o.dalla > da) {
        // A later first day leaves out nothing this journal holds only when no line of the year comes before it.
        std::string prima;
        const int s = righe_giornale(ctx, prima_del(ctx, o.dalla), POSIZIONE_LETTURA_GIORNALE,
                                     [&](const core::RecMovContabile& r, const std::string&) {
                                         if (prima.empty()) prima = r.data_registrazione;
                                     });
        if (s != core::STATO_OK) {
            testo = illeggibile;
            return ErroreGiornale::DataIniziale;
        }
        if (!prima.empty())
            rifiuta(ErroreGiornale::DataIniziale,
                    "Il giornale non è ancora stampato in definitivo e ha registrazioni dal " +
                        data_mostrata(prima) + ", prima del " + data_mostrata(o.dalla) +
                        ": la stampa in definitivo inizia dal " + data_mostrata(da) +
                        ", il primo giorno dell'anno");
    } else if (o.dalla != da) {
        rifiuta(ErroreGiornale::DataIniziale, "Il giornale è stampato in definitivo fino al " +
                                                  data_mostrata(letti.ultima_data) +
                                                  ": la stampa in definitivo riprende dal " +
                                                  data_mostrata(da) + ", il primo giorno non stampato");
    }
    // Before the year's first print the book may go on with a numbering of its own (kept elsewhere until now).
    const int32_t numero = letti.ultimo_numero + 1;
    if (stampato && o.numero_iniziale != numero)
        rifiuta(ErroreGiornale::Numero,
                "L'ultima riga stampata in definitivo è la numero " + std::to_string(letti.ultimo_numero) +
                    ": la stampa in definitivo numera le righe dal numero " + std::to_string(numero));
    else if (o.numero_iniziale < 1)
        rifiuta(ErroreGiornale::Numero,
                "La stampa in definitivo numera le righe da un numero maggiore di zero");
    const int32_t pagina = letti.ultima_pagina.value_or(0);
    if (o.numera_pagine && pagina > 0 && o.pagina_iniziale != pagina + 1)
        rifiuta(ErroreGiornale::Pagina,
                "L'ultimo foglio stampato in definitivo è il numero " + std::to_string(pagina) +
                    ": la stampa in definitivo numera i fogli dal numero " + std::to_string(pagina + 1));
    else if (o.numera_pagine && o.pagina_iniziale == 0)
        rifiuta(ErroreGiornale::Pagina, MSG_PAGINA_ZERO);
    return primo;
}

ErroreGiornale controlla_opzioni_giornale(core::Contesto& ctx, std::string alla, const OpzioniGiornale& o) {
    // A definitive print stores its final date as the journal's: it must be a day of the working year.
    if (!(o.definitiva ? core::controlla_data_esercizio(ctx, alla) : core::controlla_data(ctx, alla)))
        return ErroreGiornale::DataFinale;
    if (core::data_a_chiave(alla) < o.dalla)
        return rifiuta(ctx, ErroreGiornale::DataFinaleMinore, MSG_DATA_FINALE_MINORE);
    // A definitive print's rule names it with the other numbers it finds wrong.
    if (!o.definitiva && o.numera_pagine && o.pagina_iniziale == 0)
        return rifiuta(ctx, ErroreGiornale::PaginaZero, MSG_PAGINA_ZERO);
    return ErroreGiornale::Nessuno;
}

namespace {

std::string prima_riga(int32_t numero, const core::RecMovContabile& r) {
    char n[16];
    std::snprintf(n, sizeof n, "%07d", static_cast<int>(numero));
    std::string p = protocollo_mostrato(r.numero_protocollo);
    return std::string(n) + " " + a_sinistra(data_mostrata(r.data_registrazione), 10) + "  " +
           a_sinistra(numero_documento_mostrato(r.tipo_documento, r.numero_documento), 17) +
           a_sinistra(data_mostrata(r.data_documento), 10) + (p.empty() ? std::string{} : a_destra(p, 6));
}

}  // namespace

core::Selezione<core::RecMovContabile>& campi_stampati(core::Selezione<core::RecMovContabile>& sel) {
    using R = core::RecMovContabile;
    return sel.campi(&R::data_registrazione, &R::numero_documento, &R::data_documento, &R::numero_protocollo,
                     &R::codice_conto, &R::importo_dare, &R::importo_avere, &R::numero_registrazione,
                     &R::descrizione, &R::tipo_documento);
}

EsitoGiornale stampa_giornale(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniGiornale& o) {
    EsitoGiornale e;
    e.ultimo_numero = o.numero_iniziale - 1;
    e.ultima_pagina = o.pagina_iniziale;
    // Held for the caller: the counters follow only a document that went out.
    if (o.definitiva) vsp.anteprima(true);
    inizia_stampa(ctx, vsp);
    int righe = 0;
    auto intestazione = [&] {
        vsp.stampa_riga(regola_giornale());
        vsp.stampa_riga(std::string(37, ' ') + "GIORNALE CONTABILITA'");
        if (o.intestazione) {
            vsp.stampa_riga(riga_azienda(ctx, o, e.ultima_pagina));
            vsp.stampa_riga(ctx.rec_dataz_lettura.indirizzo);
            vsp.stampa_riga(ctx.rec_dataz_lettura.citta);
            vsp.stampa_riga("P.IVA " + ctx.rec_dataz_lettura.partita_iva);
        } else {
            for (int i = 0; i < 4; ++i) vsp.stampa_riga("");
        }
        vsp.stampa_riga(regola_giornale());
        vsp.stampa_riga("Numero  Data reg.   N. doc.          Data doc.      Prot.");
        vsp.stampa_riga("  Descrizione movimento                Conto                                    Dare          Avere");
        righe = 9;
    };
    intestazione();

    core::Valuta dare, avere;
    Periodo letto_da{o.dalla, o.alla, {}};
    // A definitive print: which lines the book holds, and from which day on the lines no print holds go in it.
    StampeGiornale stampe;
    bool continua = false;  // a print of the last day printed, going on with the postings saved since
    std::unordered_set<std::string> riprese;  // the postings before its days that the print takes
    if (o.definitiva) {
        ContatoriGiornale c;
        int s = rileggi_contatori(ctx, c);
        if (s == core::STATO_OK) s = stampe.leggi(ctx, c.ultima_data);
        if (s != core::STATO_OK) {
            core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, core::ARCHIVIO_STAMPE_DEFINITIVE,
                                  POSIZIONE_LETTURA_GIORNALE);
            stampa_non_riuscita(vsp);
            return e;
        }
        continua = !o.ristampa && !c.ultima_data.empty() && o.dalla <= c.ultima_data;
        letto_da.dalla = ctx.anno_lavoro;
        // What the book finds before its own days (the last day printed going on, earlier postings a VAT print
        // holds) it takes first, after its last line.
        FuoriDalLibro fuori;
        if (!o.ristampa) s = fuori_dal_libro(ctx, stampe, fuori);
        if (s != core::STATO_OK) {
            core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, core::ARCHIVIO_STAMPE_DEFINITIVE,
                                  POSIZIONE_LETTURA_GIORNALE);
            stampa_non_riuscita(vsp);
            return e;
        }
        for (const core::RecMovContabile& r : fuori.seguito) riprese.insert(r.numero_registrazione);
        for (const core::RecMovContabile& r : fuori.prese) {
            riprese.insert(r.numero_registrazione);
            e.riprese.push_back(nome_registrazione(r));
        }
    } else {
        // The year's lines before the first date count in the progressive totals.
        SommePeriodo prima;
        if (somme_periodo(ctx, prima_del(ctx, o.dalla), prima, POSIZIONE_LETTURA_GIORNALE) != core::STATO_OK) {
            stampa_non_riuscita(vsp);
            return e;
        }
        dare = prima.totale.dare;
        avere = prima.totale.avere;
    }
    const std::string periodo = o.dalla + "-" + o.alla;
    std::string ultima = "0";
    NomiConti nomi(ctx, 773, o.definitiva);
    core::Selezione<core::RecMovContabile> sel;
    const int letto = detail::righe_giornale(
        ctx, letto_da, POSIZIONE_LETTURA_GIORNALE, campi_stampati(sel),
        [&](const core::RecMovContabile& r, const std::string&) {
            if (nomi.fallita()) return;  // the book is dropped: the rest of the scan prints nothing
            auto somma = [&] {
                if (r.importo_dare != 0) dare += core::Valuta::da_double(r.importo_dare);
                if (r.importo_avere != 0) avere += core::Valuta::da_double(r.importo_avere);
            };
            if (o.definitiva) {
                const std::optional<std::string> p = stampe.periodo(r.numero_registrazione, r.data_registrazione);
                // An earlier print's line is in the totals carried; a later print's (for a reprint) nowhere. A
                // print going on with the last day printed prints none of the lines that day's prints hold.
                if (p && (*p != periodo || continua)) {
                    if (continua || p->substr(0, p->find('-')) < o.dalla) somma();
                    return;
                }
                // A reprint of one of two prints of a day: the other's lines are before it or after it.
                if (p && o.ristampa) {
                    const std::optional<int32_t> prima = stampe.prima_riga(r.numero_registrazione);
                    if (prima && *prima != o.numero_iniziale) {
                        if (*prima < o.numero_iniziale) somma();
                        return;
                    }
                }
                // Not in the book yet, nor in this print: an earlier day's posting waits for its new date, but
                // the last day printed goes on first.
                if (!p && r.data_registrazione < o.dalla && !riprese.count(r.numero_registrazione)) return;
            }
            somma();
            if (r.numero_registrazione != ultima) {
                vsp.stampa_riga(regola_giornale());
                ++righe;
                ultima = r.numero_registrazione;
            }
            ++e.ultimo_numero;
            vsp.stampa_riga(prima_riga(e.ultimo_numero, r));
            vsp.stampa_riga(seconda_riga(r, nomi.nome(r.codice_conto)));
            // The line's own stored fields, neither its number nor its account's name: a reprint compares the
            // period as it stands with its first print, whatever was renamed since.
            if (o.definitiva)
                e.impronta.voce(r.numero_registrazione,
                                [&] { return nome_nel_libro(e.ultimo_numero, r, nomi.nome(r.codice_conto)); })
                    << r.data_registrazione << r.tipo_documento << r.numero_documento << r.data_documento
                    << r.numero_protocollo << r.codice_conto << r.descrizione << r.importo_dare << r.importo_avere;
            righe += 2;
            if (righe > ctx.righe_pagina) {
                vsp.stampa_riga(regola_giornale());
                vsp.nuova_pagina();
                if (o.numera_pagine) ++e.ultima_pagina;
                intestazione();
            }
        });
    if (letto != core::STATO_OK || nomi.fallita()) {
        // Nothing printed, and a definitive print stores no counters for a journal it did not read whole.
        stampa_non_riuscita(vsp);
        return EsitoGiornale{false, o.numero_iniziale - 1, o.pagina_iniziale, {}, {}};
    }
    e.stampato = true;
    vsp.stampa_riga(regola_giornale());
    vsp.stampa_riga("Totali progressivi ");
    vsp.stampa_riga("Dare : " + dare.formatta());
    vsp.stampa_riga("Avere: " + avere.formatta());
    // They carry every earlier posting of the year: one dated before the period and saved since changes them.
    if (o.definitiva)
        e.impronta.voce("+totali", [] { return std::string("la riga dei totali progressivi"); })
            << dare.formatta() << avere.formatta();
    vsp.stampa_riga(regola_giornale());
    vsp.fine_documento();
    return e;
}

std::string testo_riprese(const std::vector<std::string>& riprese) {
    std::string elenco;
    for (const std::string& r : riprese) elenco += "\n" + r;
    return "La stampa in definitivo ha riportato dopo l'ultima riga stampata " +
           std::string(riprese.size() == 1 ? "la registrazione" : "le registrazioni") +
           ", di giorni già stampati, che una stampa in definitivo di un registro iva o una liquidazione contiene e "
           "che non si può più spostare:" + elenco;
}

EsitoDefinitiva registra_giornale(core::Contesto& ctx, const OpzioniGiornale& o, const EsitoGiornale& e,
                                  const ContatoriGiornale& letti, ContatoriGiornale& ora) {
    GiornaleDefinitivo d(ctx, o, letti);
    d.fatto(e);
    const EsitoDefinitiva esito = core::registra_definitiva(ctx, d);
    ora = esito == EsitoDefinitiva::Fallita ? letti : d.ora();
    return esito;
}

core::Selezione<core::RecMovContabile>& campi_attese(core::Selezione<core::RecMovContabile>& sel) {
    using R = core::RecMovContabile;
    return sel.campi(&R::data_registrazione, &R::tipo_documento, &R::numero_registrazione, &R::descrizione,
                     &R::numero_documento, &R::data_documento, &R::numero_protocollo, &R::registro_iva,
                     &R::iva_differita);
}

int registrazioni_attese(core::Contesto& ctx, std::vector<core::RecMovContabile>& attese) {
    attese.clear();
    ContatoriGiornale c;
    int s = rileggi_contatori(ctx, c);
    if (s != core::STATO_OK || c.ultima_data.empty()) return s;
    StampeGiornale stampe;
    FuoriDalLibro fuori;
    s = stampe.leggi(ctx, c.ultima_data);
    if (s == core::STATO_OK) s = fuori_dal_libro(ctx, stampe, fuori);
    attese = std::move(fuori.attese);
    return s;
}

std::string chiave_iva_della_registrazione(const core::RecMovContabile& prima) {
    const std::string& t = prima.tipo_documento;
    if (t == CAUSALE_FATTURA_ACQUISTO || t == CAUSALE_NOTA_CREDITO_FORNITORE)
        return core::chiave_documento_iva(true, prima.registro_iva, prima.numero_protocollo);
    if (t == CAUSALE_FATTURA_VENDITA || t == CAUSALE_NOTA_CREDITO_CLIENTE)
        return core::chiave_documento_iva(false, prima.registro_iva, cinque_cifre(prima.numero_documento));
    if (t == CAUSALE_CORRISPETTIVO) return "C" + prima.registro_iva + cinque_cifre(prima.numero_documento);
    return {};
}

std::string nome_registrazione(const core::RecMovContabile& prima) {
    return "n. " + senza_zeri(prima.numero_registrazione) + " del " + data_mostrata(prima.data_registrazione) + " " +
           core::senza_spazi(prima.descrizione);
}

int registrato_della_voce(core::Contesto& ctx, const core::RecIvaSospesa& voce, bool fornitori,
                          core::Registrato& out) {
    core::registrata(out, voce, fornitori, ctx.anno_lavoro);
    const std::string& giorno = voce.data_incasso;
    if (giorno.size() != 8 || giorno.compare(0, 4, ctx.anno_lavoro) != 0) return core::STATO_OK;
    bool rilasciata = false;
    using R = core::RecMovContabile;
    const int s = righe_giornale(
        ctx, Periodo{giorno, giorno, {}}, POSIZIONE_LETTURA_GIORNALE,
        [&](const R& r, const std::string&) {
            if (rilasciata || incasso_differito(r) != std::optional<bool>(!fornitori)) return;
            const std::optional<RigaIva> riga = riga_iva(!fornitori, r);
            rilasciata = riga && corrisponde(voce, *riga, !fornitori);
        },
        &R::codice_conto, &R::importo_dare, &R::importo_avere, &R::numero_documento, &R::data_documento,
        &R::numero_protocollo, &R::registro_iva, &R::iva_differita, &R::campo_riservato);
    if (rilasciata) out.giornale(giorno);
    return s;
}

int registrato_della_registrazione(core::Contesto& ctx, const core::RecMovContabile& prima,
                                  const std::vector<core::RecIvaSospesa>& voci, bool fornitori, core::Registrato& r) {
    r = {};
    const std::string& giorno = prima.data_registrazione;
    r.giornale(giorno);
    if (giorno.size() != 8 || giorno.substr(0, 4) != ctx.anno_lavoro) return core::STATO_OK;
    const std::string& tipo = prima.tipo_documento;
    const bool acquisto = tipo == CAUSALE_FATTURA_ACQUISTO || tipo == CAUSALE_NOTA_CREDITO_FORNITORE;
    const bool vendita = tipo == CAUSALE_FATTURA_VENDITA || tipo == CAUSALE_NOTA_CREDITO_CLIENTE;
    int s = core::STATO_OK;
    if (acquisto || vendita) {
        // A deferred document's exempt or non-deductible rows go into its month's settlement all the same.
        bool liquidata = prima.iva_differita == 0;
        if (!liquidata)
            s = core::liquidata_nel_mese(ctx, acquisto, prima.registro_iva,
                                         acquisto ? prima.numero_protocollo : cinque_cifre(prima.numero_documento),
                                         liquidata);
        r.registro(acquisto ? core::RegistroIva::Acquisti : core::RegistroIva::Vendite, prima.registro_iva,
                   giorno.substr(4, 2), liquidata);
    } else if (tipo == CAUSALE_CORRISPETTIVO && prima.data_documento.size() == 8 &&
               prima.data_documento.substr(0, 4) == ctx.anno_lavoro) {
        r.registro(core::RegistroIva::Corrispettivi, prima.registro_iva, prima.data_documento.substr(4, 2), true,
                   core::DATA_DOCUMENTO);
    }
    for (const core::RecIvaSospesa& v : voci) core::registrata(r, v, fornitori, ctx.anno_lavoro);
    return s;
}

int tenute_della_registrazione(core::Contesto& ctx, core::StampeTenute& tenute, const core::RecMovContabile& prima,
                                std::vector<core::Tenuta>& dove, core::Registrato& registrato) {
    VociRilasciate rilasciate(ctx);
    int s = tenute.registrazione(prima.numero_registrazione, prima.data_registrazione, dove);
    if (s == core::STATO_OK) s = tenute_iva(tenute, rilasciate, prima, dove);
    if (s == core::STATO_OK) s = dove_della_registrazione(ctx, rilasciate, prima, registrato);
    return s;
}

std::string rifiuto_registrazione(core::Contesto& ctx, const core::RecMovContabile& prima, int& stato,
                                  bool se_nel_giornale) {
    core::StampeTenute tenute(ctx);
    std::vector<core::Tenuta> dove;
    core::Registrato registrato;
    stato = tenute_della_registrazione(ctx, tenute, prima, dove, registrato);
    if (stato != core::STATO_OK) return {};
    if (se_nel_giornale && std::none_of(dove.begin(), dove.end(), [](const core::Tenuta& t) {
            return t.libro == core::LIBRO_GIORNALE;
        }))
        return {};
    // A deferred document's correction is a new document after the settlements that took its items.
    if (prima.iva_differita != 0 && !dove.empty() && !chiave_iva_della_registrazione(prima).empty()) {
        const bool acquisto = prima.tipo_documento == CAUSALE_FATTURA_ACQUISTO ||
                              prima.tipo_documento == CAUSALE_NOTA_CREDITO_FORNITORE;
        std::vector<core::RecIvaSospesa> voci;
        stato = VociRilasciate(ctx).del_documento(prima, acquisto, voci);
        if (stato != core::STATO_OK) return {};
        for (const core::RecIvaSospesa& v : voci) {
            const std::string quando = core::data_liquidazione_sospesa(v, acquisto);
            if (quando.compare(0, 4, ctx.anno_lavoro) == 0)
                registrato.liquidazione(quando.substr(4, 2), core::DATA_REGISTRAZIONE);
        }
    }
    return tenute.rifiuto(nome_registrazione(prima.numero_registrazione, prima.data_registrazione), dove, registrato);
}

namespace {

// Shows `rifiuto`, or the failed read (`stato`, of file `archivio`) that stood for it; true when the step must not go
// on.
bool mostrato(core::Contesto& ctx, const std::string& rifiuto, int stato, int archivio) {
    if (stato != core::STATO_OK) {
        core::errore_archivio(ctx, stato, core::OP_LETTURA_DATI, archivio, POSIZIONE_RIFIUTO_ELIMINAZIONE);
        return true;
    }
    if (rifiuto.empty()) return false;
    ctx.beep();
    ctx.messaggio(rifiuto, core::MSG_ATTENZIONE, "Attenzione");
    return true;
}

bool rifiuto_mostrato(core::Contesto& ctx, const core::RecMovContabile& prima, bool se_nel_giornale) {
    int stato = core::STATO_OK;
    const std::string rifiuto = rifiuto_registrazione(ctx, prima, stato, se_nel_giornale);
    return mostrato(ctx, rifiuto, stato, core::ARCHIVIO_STAMPE_DEFINITIVE);
}

}  // namespace

bool eliminazione_rifiutata(core::Contesto& ctx, const core::RecMovContabile& prima) {
    if (rifiuto_mostrato(ctx, prima, false)) return true;
    // A paid document is refused before its question too, naming what paid it.
    int stato = core::STATO_OK;
    const std::string pagato = rifiuto_eliminazione_pagata(ctx, prima, stato);
    return mostrato(ctx, pagato, stato, core::ARCHIVIO_MOV_CONTABILI);
}

bool revisione_rifiutata(core::Contesto& ctx, const core::RecMovContabile& prima) {
    return rifiuto_mostrato(ctx, prima, true);
}

}  // namespace journal
