#include "libri/anno.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <utility>
#include <variant>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/definitiva.h"
#include "core/messaggi.h"
#include "core/print/avvisi_stampa.h"
#include "core/print/stampa.h"
#include "core/stampe_tenute.h"
#include "core/store/file_dati.h"
#include "core/store/records/condizione_pagamento.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "companies/azienda_nuova.h"
#include "companies/nuovo_anno.h"
#include "duedates/manuale.h"
#include "duedates/registro.h"
#include "duedates/trasferimento.h"
#include "journal/annullamenti.h"
#include "journal/annullamento_riga.h"
#include "journal/libro_giornale.h"
#include "journal/libro_numerato.h"
#include "journal/movimento_generico.h"
#include "journal/riferimenti.h"
#include "journal/revisione.h"
#include "maintenance/backup.h"
#include "maintenance/ripristino.h"
#include "postings/acquisti.h"
#include "postings/corrispettivi.h"
#include "postings/incassi.h"
#include "postings/iva_differita.h"
#include "postings/revisione_acquisti.h"
#include "postings/revisione_incassi.h"
#include "postings/revisione_vendite.h"
#include "postings/vendite.h"
#include "reports/chiusure.h"
#include "support/archivi_prova.h"
#include "support/istanza.h"
#include "support/temp_dir.h"
#include "vat/azienda_iva.h"
#include "vat/codici_iva.h"
#include "vat/iva_sospesa_manuale.h"
#include "vat/liquidazione.h"
#include "vat/liquidazione_annuale.h"
#include "vat/liquidazione_voci.h"
#include "vat/registri_iva.h"
#include "vat/registri_manuali.h"
#include "vat/registro_vendite.h"
#include "vat/voci_pagate.h"
#include "vat/stampe_per_sempre.h"

namespace libri {

namespace {

using core::Valuta;

constexpr const char* ANNO = "2024";
constexpr const char* ANNO_DOPO = "2025";
constexpr int GIORNI_MESE[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int ULTIMO_GIORNO = 365;  // 31/12 of a leap year, counted from 0
constexpr int PRIMO_APRILE = 31 + 29 + 31;
constexpr const char* CLIENTE = "Bianchi Srl";
constexpr const char* FORNITORE = "Rossi Forniture Srl";
// The parties paid in instalments: their documents' deferred VAT is split into one item each.
constexpr const char* CLIENTE_RATE = "Neri Spa";
constexpr const char* FORNITORE_RATE = "Verdi Ingrosso Srl";
constexpr const char* CONDIZIONE_RATE = "R.D. 30/60/90 gg.";
// The code the instalment supplier buys with until the year enters a new one for its new documents; every other
// document is of code 22.
constexpr const char* CODICE_VARIATO = "10";
constexpr const char* MERCI = "Merci c/acquisti";
constexpr const char* RICAVI = "Ricavi vendite";
constexpr const char* BANCA = "Banca c/c";
// The other company of the data folder, whose backup a restore puts back.
constexpr const char* AZIENDA_COPIA = "Seconda Srl";

std::string due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Day `i` of the year (0: 1 January) as "yyyymmdd".
std::string giorno(int i) {
    i = std::clamp(i, 0, ULTIMO_GIORNO);
    int m = 0;
    while (i >= GIORNI_MESE[m]) i -= GIORNI_MESE[m++];
    return std::string(ANNO) + due(m + 1) + due(i + 1);
}
// The day's number in the year; -1 before it, 366 after.
int indice(const std::string& data) {
    if (data.size() != 8) return -1;
    if (data.substr(0, 4) < ANNO) return -1;
    if (data.substr(0, 4) > ANNO) return ULTIMO_GIORNO + 1;
    int i = 0;
    const int m = std::atoi(data.substr(4, 2).c_str()), g = std::atoi(data.substr(6, 2).c_str());
    for (int k = 0; k + 1 < m; ++k) i += GIORNI_MESE[k];
    return i + g - 1;
}
std::string schermo(const std::string& data) {
    return data.substr(6, 2) + "/" + data.substr(4, 2) + "/" + data.substr(0, 4);
}
std::string da_schermo(const std::string& data) {
    return data.substr(6, 4) + data.substr(3, 2) + data.substr(0, 2);
}
int fine_del_mese(int mese) {
    int i = -1;
    for (int k = 0; k < mese; ++k) i += GIORNI_MESE[k];
    return i;
}

const char* nome_azione(Azione a) {
    switch (a) {
        case Azione::Acquisto: return "acquisto";
        case Azione::Vendita: return "vendita";
        case Azione::NotaCredito: return "nota-credito";
        case Azione::Generico: return "generico";
        case Azione::Incasso: return "incasso";
        case Azione::Pagamento: return "pagamento";
        case Azione::Giornale: return "giornale";
        case Azione::Registro: return "registro";
        case Azione::Liquidazione: return "liquidazione";
        case Azione::Elimina: return "elimina";
        case Azione::Rivedi: return "rivedi";
        case Azione::AnnullaRiga: return "annulla-riga";
        case Azione::GiornaleAltrove: return "giornale-altrove";
        case Azione::Corrispettivo: return "corrispettivo";
        case Azione::RigaManuale: return "riga-manuale";
        case Azione::AnnullaDocumento: return "annulla-documento";
        case Azione::Chiusura: return "chiusura";
        case Azione::Annulla: return "annulla";
        case Azione::RegistroAltrove: return "registro-altrove";
        case Azione::RistampaLiquidazione: return "ristampa-liquidazione";
        case Azione::AcquistoCondiviso: return "acquisto-condiviso";
        case Azione::VenditaRate: return "vendita-rate";
        case Azione::PagamentoRata: return "pagamento-rata";
        case Azione::CodiceIva: return "codice-iva";
        case Azione::ModificaPagato: return "modifica-pagato";
        case Azione::SalvaAltrove: return "salva-altrove";
        case Azione::RivediAltrove: return "rivedi-altrove";
        case Azione::LiquidazioneAnnuale: return "liquidazione-annuale";
        case Azione::AnnoDopo: return "anno-dopo";
        case Azione::RiapriPagato: return "riapri-pagato";
        case Azione::CodiceNuovo: return "codice-nuovo";
        case Azione::CodiceBattuto: return "codice-battuto";
        case Azione::CodiceTolto: return "codice-tolto";
        case Azione::TabellaAltrove: return "tabella-altrove";
        case Azione::RivediCodice: return "rivedi-codice";
        case Azione::ToccaPagato: return "tocca-pagato";
        case Azione::Ripristino: return "ripristino";
        case Azione::Trasferimento: return "trasferimento";
        case Azione::ToccaDopo: return "tocca-dopo";
        case Azione::RiferimentoProprio: return "riferimento-proprio";
    }
    return "?";
}
constexpr Azione TUTTE[] = {
    Azione::Acquisto,        Azione::Vendita,       Azione::NotaCredito,     Azione::Generico,
    Azione::Incasso,         Azione::Pagamento,     Azione::Giornale,        Azione::Registro,
    Azione::Liquidazione,    Azione::Elimina,       Azione::Rivedi,          Azione::AnnullaRiga,
    Azione::GiornaleAltrove, Azione::Corrispettivo, Azione::RigaManuale,     Azione::AnnullaDocumento,
    Azione::Chiusura,        Azione::Annulla,       Azione::RegistroAltrove, Azione::RistampaLiquidazione,
    Azione::AcquistoCondiviso, Azione::VenditaRate, Azione::PagamentoRata,   Azione::CodiceIva,
    Azione::ModificaPagato,  Azione::SalvaAltrove,  Azione::RivediAltrove,    Azione::LiquidazioneAnnuale,
    Azione::AnnoDopo,        Azione::RiapriPagato,  Azione::CodiceNuovo,      Azione::CodiceBattuto,
    Azione::CodiceTolto,     Azione::TabellaAltrove, Azione::RivediCodice,    Azione::ToccaPagato,
    Azione::Ripristino, Azione::Trasferimento, Azione::ToccaDopo, Azione::RiferimentoProprio};

// ---- The files as they stand, read once after each step ----

struct Stampa {
    std::string chiave, libro, periodo, record;
    int32_t prima_riga = 0, ultima_riga = 0, prima_pagina = 0, ultima_pagina = 0;
    bool ristampa = false;
    std::vector<std::pair<std::string, uint64_t>> voci;  // what it holds, as its details keep it
};

// A VAT register line's money: its settlement key, its document ("A1/12", "V2/7": register, section, number;
// receipts by their settlement key), its code, its VAT, and whether its VAT waits for the document's items.
struct RigaIva {
    std::string chiave, documento, codice;
    char lato = 'A';  // 'A' purchases, 'V' sales, 'C' receipts
    Valuta imposta;
    bool differita = false;
    std::string registrazione, data_documento;  // "yyyymmdd"; receipts have their day alone
    std::optional<double> aliquota;  // the rate and, of a purchase, the non-deductible share the line carries
    int16_t indetraibile = 0;
};
// A deferred item's: its settlement key, its document as above, its party, its VAT, when it was paid or collected.
struct VoceIva {
    bool fornitori = false;
    std::string chiave, documento, parte, data_incasso, data_documento, data_registrazione;
    // The item reference a payment of its document carries: party, document date and the number as the document
    // bears it (a sale's with zeros to six digits).
    std::string riferimento;
    bool con_protocollo = false;  // of a registration: an item entered by hand carries none
    Valuta imposta;
};
// A due date by its file and key ("sf/00000003"): its document's number and date, its party, the day it was
// paid or collected (empty while open), and a supplier's the registration that generated it.
struct Scadenza {
    std::string numero_documento, data_documento, parte, pagata, registrazione;
};
Scadenza scadenza(const core::RecScadenzaFornitore& r) {
    return {r.numero_documento, r.data_documento, r.codice_fornitore, r.riferimento_pagamento, r.riservato_9};
}
Scadenza scadenza(const core::RecScadenzaClienteRd& r) {
    return {r.numero_documento, r.data_documento, r.codice_cliente, r.riferimento_incasso, {}};
}
// Each due date of the suppliers (`fornitori`) or of the customers handed to `per` with its file and key and its
// key alone, until `per` says enough.
void scorri_scadenze(core::Contesto& c, bool fornitori,
                     const std::function<bool(const std::string&, const std::string&, const Scadenza&)>& per) {
    auto scorri = [&](auto& h, auto apri, auto chiudi, const char* file) {
        if (apri(c, h) != core::STATO_OK) return;
        for (const auto& r : h.scorri())
            if (!per(std::string(file) + "/" + h.chiave_record(), h.chiave_record(), scadenza(r))) break;
        chiudi(c, h);
    };
    if (fornitori) {
        core::File<core::RecScadenzaFornitore> h;
        scorri(h, core::apri_scadenze_fornitori, core::chiudi_scadenze_fornitori, "sf");
    } else {
        core::File<core::RecScadenzaClienteRd> h;
        scorri(h, core::apri_scadenze_clienti_rd, core::chiudi_scadenze_clienti_rd, "sd");
    }
}
// A document as the money checks name it, from its settlement key: "A1/12".
std::string documento_iva(const std::string& chiave) {
    const auto d = core::documento_della_chiave(chiave);
    if (!d) return chiave;
    return (d->acquisti ? "A" : "V") + d->sezione + "/" + std::to_string(std::atoi(d->numero.c_str()));
}

struct Foto {
    std::string archivi;        // every table of the year's and the company's databases
    std::vector<Stampa> stampe;  // the prints that went out, in key order
    // The digest of every entry as the books would print it now: postings by number; register documents by
    // book and number ("regia1/00012"); settlement entries by their key.
    std::map<std::string, uint64_t> giornale, registri, liquidazione;
    std::map<std::string, core::RecMovContabile> prime;          // each posting's first line
    std::map<std::string, std::vector<std::string>> righe;       // each posting's line keys
    std::map<std::string, std::string> conti;                    // each line's account, by its key
    std::map<std::string, std::pair<Valuta, Valuta>> somme;      // each posting's debit and credit
    std::map<std::string, std::string> contatori;                // "giornale", "regia1", ...: valore_testo
    // The money: each VAT register line, each deferred item by its file and key ("if/00000003"), and each
    // posting's balance on the VAT accounts.
    std::vector<RigaIva> righe_iva;
    std::map<std::string, VoceIva> sospese;
    std::map<std::string, std::map<std::string, Valuta>> conti_iva;  // posting: account -> debit less credit
    std::map<std::string, Scadenza> scadenze;
};

// The accounts a VAT document or a collection's giro posts its VAT on.
bool conto_iva(const std::string& conto) {
    for (const char* c : {postings::CONTO_IVA_ACQUISTI, postings::CONTO_IVA_INDETRAIBILE,
                          postings::CONTO_IVA_DETRAIBILITA_DIFFERITA, postings::CONTO_IVA_VENDITE,
                          postings::CONTO_IVA_ESIGIBILITA_DIFFERITA, postings::CONTO_IVA_CORRISPETTIVI})
        if (conto == c) return true;
    return false;
}
// A date as "yyyymmdd", whichever way its file keeps it.
std::string giorno_di(const std::string& data) {
    return data.size() == 10 && data[2] == '/' ? da_schermo(data) : data;
}
template <class R>
constexpr std::string R::*data_del_documento() {
    if constexpr (std::is_same_v<R, core::RecIvaVendite>)
        return &R::data_fattura;
    else
        return &R::data_documento;
}
template <class R>
RigaIva riga_iva(char lato, const std::string& chiave, const R& r) {
    RigaIva x;
    x.lato = lato;
    x.chiave = chiave;
    x.documento = lato == 'C' ? chiave : documento_iva(chiave);
    x.codice = vat::codice_piegato(r.codice_iva);
    x.imposta = Valuta::da_double(r.imposta);
    x.aliquota = vat::aliquota_della_riga(r.aliquota);
    if constexpr (requires { r.percentuale_indetraibile; }) x.indetraibile = r.percentuale_indetraibile;
    x.differita = r.registro != core::sezione_di(r.registro);
    x.data_documento = giorno_di(r.*data_del_documento<R>());
    if constexpr (requires { r.data_registrazione; })
        x.registrazione = giorno_di(r.data_registrazione);
    else
        x.registrazione = x.data_documento;
    return x;
}

struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::string& percorso) {
        if (sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        } else {
            sqlite3_busy_timeout(db, 5000);
        }
    }
    ~Db() { sqlite3_close(db); }
    // Each row's columns as text.
    std::vector<std::vector<std::string>> righe(const std::string& sql) {
        std::vector<std::vector<std::string>> v;
        sqlite3_stmt* st = nullptr;
        if (!db || sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return v;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> r;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                r.push_back(t ? reinterpret_cast<const char*>(t) : "\x01");
            }
            v.push_back(std::move(r));
        }
        sqlite3_finalize(st);
        return v;
    }
};

std::string dump(const std::string& percorso) {
    Db d(percorso);
    std::string s;
    for (const auto& t : d.righe("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")) {
        s += "[" + t[0] + "]\n";
        for (const auto& r : d.righe("SELECT * FROM \"" + t[0] + "\" ORDER BY 1")) {
            for (const std::string& c : r) s += c + "|";
            s += "\n";
        }
    }
    return s;
}

// ---- The world: one company, its data folder, a second PC ----

std::string cifre(Valuta acquisti, Valuta vendite, Valuta corrispettivi) {
    return "acquisti " + acquisti.formatta() + ", vendite " + vendite.formatta() + ", corrispettivi " +
           corrispettivi.formatta();
}
std::string cifre(const vat::Saldo& s) {
    return "credito precedente " + s.precedente.formatta() + ", " + cifre(s.acquisti, s.vendite, s.corrispettivi) +
           ", saldo " + s.saldo.formatta();
}

// Whether day `giorno` ("yyyymmdd") falls in settlement period `periodo` ("M03", "T1") or before it.
bool entro(const std::string& giorno, const std::string& periodo) {
    return giorno.substr(0, 4) == ANNO && giorno <= std::string(ANNO) + due(core::mesi_del_periodo(periodo).second) + "31";
}

struct Incassato {
    bool fornitori = false;
    std::string parte;  // the customer's or supplier's name
    std::vector<std::string> voci;
    std::set<std::string> documenti;  // the items' document numbers
    std::vector<std::string> scadenze;  // the due dates it paid, by file and key ("sf/00000003")
};

enum class Riuscita { Fatto, Rifiutato, Nulla };

struct StampanteFinta : core::Stampante {
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const core::DocumentoStampa&) override { return true; }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

// A document in a VAT register with no posting: entered by hand, or its posting's lines all annulled one by
// one. It moves by the annulment of its register lines and a new registration: by hand, or through its
// posting's form.
struct SenzaPrima {
    vat::DocumentoRegistro documento;  // as the annulment window is filled for it
    std::string nome, data_registrazione, data_documento;
    std::variant<vat::RigaManuale, postings::DocumentoAcquisto, postings::FatturaVendita,
                 postings::Corrispettivo>
        dati;
};

class Mondo {
public:
    explicit Mondo(const Anno& a) : anno_(a) {
        core::Contesto& c = ctx();
        c.data_oggi = "31/12/2024";
        {
            core::File<core::RecCondizionePagamento> cpag;
            core::RecCondizionePagamento r;
            r.descrizione = CONDIZIONE_RATE;
            r.tipo_pagamento = "rd";
            r.numero_rate = 3;
            r.intervallo_rate = 1;
            if (core::apri_condizioni_pagamento(c, cpag) == core::STATO_OK)
                test::scrivi_da_solo(cpag, "0999", r, core::SCRIVI);
        }
        for (const auto& [tipo, nome, condizione] :
             {std::tuple{accounts::TipoParte::Cliente, CLIENTE, ""},
              std::tuple{accounts::TipoParte::Fornitore, FORNITORE, ""},
              std::tuple{accounts::TipoParte::Cliente, CLIENTE_RATE, CONDIZIONE_RATE},
              std::tuple{accounts::TipoParte::Fornitore, FORNITORE_RATE, CONDIZIONE_RATE}}) {
            accounts::SchedaParte scheda;
            scheda.descrizione = nome;
            scheda.condizione_pagamento = condizione;
            parti_[accounts::registra_parte(c, tipo, scheda).codice] = nome;
        }
        for (const char* nome : {MERCI, RICAVI})
            accounts::registra_nuova_voce(
                c, {accounts::Livello::Sottoconto, nome, "Ricavi diversi", accounts::NATURA_ECONOMICA, {}});
        accounts::registra_nuova_voce(c, {accounts::Livello::Conto, "Banche", "Crediti", accounts::NATURA_PATRIMONIALE, {}});
        // The bank opens the year with a balance, so that the opening entry has a line to post.
        accounts::registra_nuova_voce(c, {accounts::Livello::Sottoconto, BANCA, "Banche", accounts::NATURA_PATRIMONIALE,
                                          Valuta::da_centesimi(1000000)});
        // The transit accounts of the closings and of the opening entry.
        accounts::registra_nuova_voce(
            c, {accounts::Livello::Sottoconto, reports::voce_chiusura(reports::TipoChiusura::ChiusuraEconomici).transitorio,
                "Ricavi diversi", accounts::NATURA_ECONOMICA, {}});
        for (auto t : {reports::TipoChiusura::ChiusuraPatrimoniali, reports::TipoChiusura::BilancioApertura})
            accounts::registra_nuova_voce(c, {accounts::Livello::Sottoconto, reports::voce_chiusura(t).transitorio,
                                              "Banche", accounts::NATURA_PATRIMONIALE, {}});
        if (std::any_of(a.passi.begin(), a.passi.end(),
                        [](const Passo& p) { return p.azione == Azione::Ripristino; }))
            copia_altra_azienda();
        az_.amb.messaggi.azzera();
    }

    core::Contesto& ctx() { return az_.ctx; }
    core::MessaggiRegistrati& messaggi() { return az_.amb.messaggi; }
    core::MessaggiRegistrati& messaggi_altrove() { return messaggi_b_; }
    const Anno& anno() const { return anno_; }

    Foto leggi() {
        Foto f;
        core::Contesto& c = ctx();
        const std::string anno_db = az_.amb.store.percorso_database(core::Ambito::Anno, "AB", ANNO);
        f.archivi = dump(anno_db) + dump(az_.amb.store.percorso_database(core::Ambito::Azienda, "AB"));
        {
            Db d(anno_db);
            std::map<std::string, std::string> dettagli;
            const auto righe = d.righe(
                "SELECT chiave, libro, periodo, stato, prima_riga, ultima_riga, prima_pagina, ultima_pagina, "
                "stato_dopo, stato_prima FROM sp ORDER BY chiave");
            for (const auto& r : righe)
                if (r[3] == core::STAMPA_DETTAGLI) dettagli[r[0].substr(1)] = r[8];
            std::map<std::string, std::pair<int32_t, int32_t>> periodi;
            for (const auto& r : righe) {
                if (r[3] != core::STAMPA_FATTA) continue;
                Stampa s;
                s.chiave = r[0];
                s.libro = r[1];
                s.periodo = r[2];
                s.prima_riga = std::atoi(r[4].c_str());
                s.ultima_riga = std::atoi(r[5].c_str());
                s.prima_pagina = std::atoi(r[6].c_str());
                s.ultima_pagina = std::atoi(r[7].c_str());
                for (const std::string& x : r) s.record += x + "|";
                const auto [primo, nuovo] = periodi.try_emplace(s.libro + "/" + s.periodo, s.prima_riga, s.prima_pagina);
                s.ristampa = !nuovo && primo->second == std::pair{s.prima_riga, s.prima_pagina};
                s.record += dettagli[s.chiave];
                for (auto& [k, v] : core::ImprontaStampa::voci(dettagli[s.chiave])) s.voci.emplace_back(k, v.second);
                f.stampe.push_back(std::move(s));
            }
            for (const auto& r : d.righe("SELECT chiave, valore_testo FROM pr")) f.contatori[r[0]] = r[1];
        }
        {
            core::File<core::RecMovContabile> mc;
            if (core::apri_mov_contabili(c, mc) == core::STATO_OK) {
                for (const core::RecMovContabile& r : mc.scorri()) {
                    f.prime.try_emplace(r.numero_registrazione, r);
                    f.righe[r.numero_registrazione].push_back(mc.chiave_record());
                    f.conti[mc.chiave_record()] = r.codice_conto;
                    auto& [dare, avere] = f.somme[r.numero_registrazione];
                    if (r.importo_dare != 0) dare += Valuta::da_double(r.importo_dare);
                    if (r.importo_avere != 0) avere += Valuta::da_double(r.importo_avere);
                    if (conto_iva(r.codice_conto))
                        f.conti_iva[r.numero_registrazione][r.codice_conto] +=
                            Valuta::da_double(r.importo_dare) - Valuta::da_double(r.importo_avere);
                }
                core::ImprontaStampa g;
                for (const core::RecMovContabile& r : mc.scorri_da("", core::IndiceMovContabile::ChiaveGiornale))
                    g.voce(r.numero_registrazione, [] { return std::string(); })
                        << r.data_registrazione << r.tipo_documento << r.numero_documento << r.data_documento
                        << r.numero_protocollo << r.codice_conto << r.descrizione << r.importo_dare
                        << r.importo_avere;
                for (const auto& [n, _] : f.prime)
                    if (auto d = g.digest(n)) f.giornale[n] = *d;
                core::chiudi_mov_contabili(c, mc);
            }
        }
        {
            core::ImprontaStampa reg;
            std::set<std::string> chiavi;
            core::File<core::RecIvaAcquisti> ia;
            if (core::apri_iva_acquisti(c, ia) == core::STATO_OK) {
                for (const auto& r : ia.scorri_da("", core::IndiceIvaAcquisti::NumeroProtocollo)) {
                    const std::string k = core::libro_registro(true, core::sezione_di(r.registro)) + "/" +
                                          r.numero_protocollo;
                    chiavi.insert(k);
                    vat::digerisci_riga(reg.voce(k, [] { return std::string(); }), r);
                    f.righe_iva.push_back(riga_iva('A', core::chiave_liquidazione(r), r));
                }
                core::chiudi_iva_acquisti(c, ia);
            }
            core::File<core::RecIvaVendite> iv;
            if (core::apri_iva_vendite(c, iv) == core::STATO_OK) {
                for (const auto& r : iv.scorri_da("", core::IndiceIvaVendite::NumeroFattura)) {
                    const std::string k =
                        core::libro_registro(false, core::sezione_di(r.registro)) + "/" + r.numero_fattura;
                    chiavi.insert(k);
                    vat::digerisci_riga(reg.voce(k, [] { return std::string(); }), r);
                    f.righe_iva.push_back(riga_iva('V', core::chiave_liquidazione(r), r));
                }
                core::chiudi_iva_vendite(c, iv);
            }
            core::File<core::RecIvaCorrispettivi> ic;
            if (core::apri_iva_corrispettivi(c, ic) == core::STATO_OK) {
                for (const auto& r : ic.scorri()) f.righe_iva.push_back(riga_iva('C', core::chiave_liquidazione(r), r));
                core::chiudi_iva_corrispettivi(c, ic);
            }
            for (bool fornitori : {true, false}) {
                core::File<core::RecIvaSospesa> h;
                if ((fornitori ? accounts::apri_iva_sospesa_fornitori(c, h) : accounts::apri_iva_sospesa(c, h)) !=
                    core::STATO_OK)
                    continue;
                for (const core::RecIvaSospesa& r : h.scorri()) {
                    VoceIva v;
                    v.fornitori = fornitori;
                    v.chiave = core::chiave_liquidazione(fornitori, r);
                    v.documento = std::string(fornitori ? "A" : "V") + core::sezione_di(r.registro) + "/" +
                                  std::to_string(std::atoi((fornitori ? r.numero_protocollo : r.numero_documento).c_str()));
                    v.parte = r.codice_conto;
                    v.data_incasso = r.data_incasso;
                    v.data_documento = r.data_documento;
                    v.data_registrazione = giorno_di(r.data_registrazione);
                    v.con_protocollo = !fornitori || !r.numero_protocollo.empty();
                    if (fornitori) {
                        v.riferimento = r.codice_conto + r.data_documento + r.numero_documento;
                    } else {
                        std::string n = std::to_string(std::atoi(r.numero_documento.c_str()));
                        n.insert(0, 6 - std::min<std::size_t>(6, n.size()), '0');
                        v.riferimento = r.codice_conto + r.data_documento + n;
                    }
                    v.imposta = Valuta::da_double(r.imposta);
                    f.sospese[std::string(fornitori ? "if/" : "is/") + h.chiave_record()] = v;
                }
            }
            for (const std::string& k : chiavi) f.registri[k] = *reg.digest(k);
        }
        for (bool fornitori : {true, false})
            scorri_scadenze(c, fornitori, [&](const std::string& k, const std::string&, const Scadenza& x) {
                f.scadenze[k] = x;
                return true;
            });
        {
            vat::PeriodoIva p;
            for (int m = 1; m <= 12; ++m) p.mesi.push_back(due(m));
            p.inizio = std::string(ANNO) + "0101";
            p.fine = std::string(ANNO) + "1231";
            core::ImprontaStampa liq;
            std::vector<std::string> chiavi;
            vat::voci_liquidazione(c, p, liq, [&](const std::string& k, const std::string&) { chiavi.push_back(k); });
            for (const std::string& k : chiavi) f.liquidazione[k] = *liq.digest(k);
        }
        return f;
    }

    // ---- Dates ----
    int inizio() const { return anno_.aprile ? PRIMO_APRILE : 0; }
    // The last day any book printed for good.
    int fronte(const Foto& f) const {
        int x = -1;
        for (const Stampa& s : f.stampe) {
            if (s.libro == core::LIBRO_GIORNALE)
                x = std::max(x, indice(s.periodo.substr(9)));
            else if (s.libro == core::LIBRO_LIQUIDAZIONE)
                x = std::max(x, fine_del_mese(ultimo_mese(s.periodo)));
            else
                x = std::max(x, fine_del_mese(std::atoi(s.periodo.c_str())));
        }
        return std::min(x, ULTIMO_GIORNO);
    }
    static int ultimo_mese(const std::string& periodo) {
        return core::mesi_del_periodo(periodo).second;
    }
    std::string data(const Foto& f, bool tardi, uint32_t a) const {
        const int x = fronte(f);
        if (tardi && x >= inizio()) return giorno(inizio() + static_cast<int>(a % static_cast<uint32_t>(x - inizio() + 1)));
        const int lo = std::max(inizio(), x + 1), hi = std::min(ULTIMO_GIORNO, lo + 40);
        if (lo > ULTIMO_GIORNO) return giorno(ULTIMO_GIORNO);
        return giorno(lo + static_cast<int>(a % static_cast<uint32_t>(hi - lo + 1)));
    }

    // ---- Steps ----
    Riuscita esegui(const Passo& p, const Foto& f, std::string& detto);
    // The purchases and sales one of whose deferred items was paid or collected, in this year or the next.
    static std::vector<std::string> documenti_pagati(const Foto& f) {
        std::vector<std::string> v;
        for (const std::string& n : registrazioni(f)) {
            const std::string k = journal::chiave_iva_della_registrazione(f.prime.at(n));
            if (k.empty() || k.starts_with("C")) continue;
            const std::string d = documento_iva(k);
            if (std::any_of(f.sospese.begin(), f.sospese.end(), [&](const auto& x) {
                    return x.second.documento == d && !x.second.data_incasso.empty() && del_documento(f, x.second);
                }))
                v.push_back(n);
        }
        return v;
    }

    // Whether item `v` is its document's: a sale's names it by number and date, and one added by hand keeps the date
    // it was typed with when a revision moves the sale to another.
    static bool del_documento(const Foto& f, const VoceIva& v) {
        if (v.fornitori) return true;
        for (const auto& [_, prima] : f.prime)
            if (documento_iva(journal::chiave_iva_della_registrazione(prima)) == v.documento)
                return prima.data_documento == v.data_documento;
        return true;
    }

    // Postings of the year, by number.
    static std::vector<std::string> registrazioni(const Foto& f) {
        std::vector<std::string> v;
        for (const auto& [n, r] : f.prime)
            if (r.data_registrazione.substr(0, 4) == ANNO) v.push_back(n);
        return v;
    }
    // Removes posting `numero` on `c`, the way its revision's "Elimina" or its annulment does.
    Riuscita elimina(core::Contesto& c, const std::string& numero, std::string& detto);
    // The collections or payments that hold posting `numero`'s document (with the VAT giro, or joined to it by
    // reference), which its revision names and says to annul first: annulled, or deleted as their revision does (a
    // giro's items reopen). Nulla when none holds it.
    Riuscita annulla_pagamenti(const std::string& numero, std::string& detto);
    // Likewise the collections that hold the items of a sale's register lines, which their annulment names.
    Riuscita annulla_incassi(const vat::DocumentoRegistro& d, std::string& detto);
    // The postings of `g` that paid a document annulled, as `chi` asks: this year's, or else the next year's.
    Riuscita annulla_girate(const vat::VociGirate& g, const std::string& chi, std::string& detto);
    // Annuls postings `numeri` one by one, as `chi` asks; of the next year, given its `altrove`.
    Riuscita annulla_registrazioni(const std::vector<std::string>& numeri, const std::string& chi,
                                   std::string& detto, core::Contesto* altrove = nullptr);
    // Revises posting `numero` to the dates of `date`, on the other PC when `altrove` is given; a document's
    // description changed to `descrizione` when one is given.
    // `codice`: the code every row of the document is given instead, its sums as they are.
    Riuscita rivedi(const std::string& numero, const std::vector<core::PrimaData>& date, std::string& detto,
                    core::Contesto* altrove = nullptr, const std::string& descrizione = {},
                    const std::string& codice = {});
    Riuscita giornale(const std::string& dalla, const std::string& alla, const std::function<void()>& durante,
                      std::string& detto);
    Riuscita registro(bool acquisti, const std::string& sezione, std::string& detto,
                      const std::function<void()>& durante = {});
    // The next period's settlement for good.
    Riuscita liquidazione(const Foto& f, std::string& detto, const std::function<void()>& durante = {});
    // Settlement `numero` printed for good, as its window does (a reprint answered "Sì"), `durante` run while its
    // preview shows; `f`, when given, the files as they stood before.
    Riuscita liquidazione(int numero, std::string& detto, const std::function<void()>& durante = {},
                          const Foto* f = nullptr);
    // The settlement of period `numero` worked out again as its window previews it; none when refused.
    std::optional<vat::Saldo> rifai_liquidazione(int numero);
    // The yearly settlement with deferred VAT as its window previews it; none when refused.
    std::optional<vat::Saldo> liquidazione_annuale() {
        vat::OpzioniLiquidazioneDifferita o;
        o.anteprima = true;
        StampanteFinta stampante;
        core::ControlloStampa vsp(ctx(), &stampante);
        const vat::RisultatoLiquidazione r = vat::liquida_anno_differita(ctx(), vsp, o);
        if (r.esito != vat::EsitoLiquidazione::Stampata) return std::nullopt;
        return r.saldo;
    }
    // The collection (of a sale) or payment (`fornitori`) of item `voce` dated `quando`, with its VAT giro; in
    // the next year on `dopo`, the PC that works in it.
    Riuscita paga(bool fornitori, const vat::VoceSospesa& voce, const std::string& quando, std::string& detto,
                  core::Contesto* dopo = nullptr);
    // The next year as a PC that works in it chooses it, the year opened first when it is not; none when refused.
    std::unique_ptr<test::IstanzaProva> anno_dopo();
    // Item `chiave` (of a purchase: `fornitori`) annulled as "Iva" > its annulment window does: the refusal, the
    // question, the annulment.
    Riuscita annulla_voce(bool fornitori, const std::string& chiave, std::string& detto,
                          core::Contesto* altrove = nullptr);
    // A part of a document written from the next year or this one, as step `p` says; or a payment of the next year
    // annulled there.
    Riuscita tocca_dopo(const Passo& p, const Foto& f, std::string& detto);
    // A collection under a reference of its own, which names no document, joined to a sale's item with
    // "Variazione riferimento partita", in this year or the next.
    Riuscita riferimento_proprio(const Passo& p, const Foto& f, std::string& detto);
    // A purchase's or sale's posting as the forms name it: its register, its number there, its party's name.
    struct Doc {
        bool acquisti = false;
        std::string documento, sezione, numero_registro, registrazione, nome, numero, data;
    };
    Doc documento_di(const Foto& f, const std::string& n) const {
        const core::RecMovContabile& prima = f.prime.at(n);
        Doc x;
        x.acquisti = prima.tipo_documento != journal::CAUSALE_FATTURA_VENDITA;
        x.documento = documento_iva(journal::chiave_iva_della_registrazione(prima));
        x.sezione = core::sezione_di(prima.registro_iva);
        x.numero_registro =
            std::to_string(std::atoi((x.acquisti ? prima.numero_protocollo : prima.numero_documento).c_str()));
        char protocollo[8];
        std::snprintf(protocollo, sizeof protocollo, "%05d", std::atoi(x.numero_registro.c_str()));
        x.registrazione = x.sezione + protocollo;
        if (const auto i = intestatari_.find((x.acquisti ? "A" : "V") + x.sezione + "/" + x.numero_registro);
            i != intestatari_.end())
            x.nome = i->second;
        x.numero = prima.numero_documento;
        x.data = prima.data_documento;
        return x;
    }
    // Whether due date `s` is of document `x` as the gate reads it: a sale's by its number, a purchase's by the
    // registration it names, or one that names none by each registration of its number and date.
    bool della_scadenza(const Doc& x, const Scadenza& s) const {
        return !x.nome.empty() && parte(s.parte) == x.nome && giorno_di(s.data_documento) == x.data &&
               (!x.acquisti || s.registrazione.empty() || s.registrazione == x.registrazione) &&
               (x.acquisti ? s.numero_documento == x.numero
                           : std::atoi(s.numero_documento.c_str()) == std::atoi(x.numero.c_str()));
    }
    // The documents ("A1/12", "V2/7") a collection or payment the test registered still pays: by the items it paid,
    // in this year or the next, and by the sale a collection under its own reference was joined to.
    // `dopo`: as a write in the next year finds them.
    std::set<std::string> pagati_battuti(const Foto& f, bool dopo = false) const {
        std::set<std::string> v;
        auto voce = [&](const std::string& k) {
            if (const auto i = f.sospese.find(k); i != f.sospese.end() && del_documento(f, i->second))
                v.insert(i->second.documento);
        };
        // A purchase's due date closed holds each registration it is of: one that names none, every registration
        // of its number and date.
        auto scadenza = [&](const Scadenza& s) {
            for (const std::string& n : registrazioni(f))
                if (const Doc x = documento_di(f, n); x.acquisti && della_scadenza(x, s)) v.insert(x.documento);
        };
        for (const auto& [n, inc] : incassi_)
            if (f.prime.count(n)) {
                for (const std::string& k : inc.voci) voce((inc.fornitori ? "if/" : "is/") + k);
                if (inc.fornitori)
                    for (const std::string& k : inc.scadenze)
                        if (const auto i = f.scadenze.find(k); i != f.scadenze.end()) scadenza(i->second);
            }
        for (const auto& [_, k] : voci_pagate_dopo_) voce(k);
        for (const auto& [_, v] : scadenze_pagate_dopo_)
            for (const Scadenza& s : v) scadenza(s);
        // A sale joined to a collection of this year is held from both years while it stands; one joined in the
        // next year, from there. The reference it took names every sale of that customer, number and date, of
        // either section.
        std::vector<Doc> vendite;
        for (const std::string& n : registrazioni(f))
            if (Doc x = documento_di(f, n); !x.acquisti) vendite.push_back(std::move(x));
        for (const auto& [n, d] : uniti_) {
            if (!(n.second ? dopo : f.prime.count(n.first) > 0)) continue;
            v.insert(d);
            for (const Doc& unita : vendite)
                if (unita.documento == d)
                    for (const Doc& x : vendite)
                        if (x.nome == unita.nome && x.data == unita.data &&
                            std::atoi(x.numero.c_str()) == std::atoi(unita.numero.c_str()))
                            v.insert(x.documento);
        }
        return v;
    }
    // By document, the VAT of the items added to it by hand less that of those annulled: what its items hold
    // besides its register lines.
    std::map<std::string, Valuta> voci_a_mano() const {
        std::map<std::string, Valuta> v = voci_a_mano_;
        for (const auto& [d, x] : voci_annullate_) v[d] += x;
        return v;
    }
    // Whether item `chiave` ("is/00000003") was added by hand: it keeps its own date, whatever its document does.
    bool a_mano(const std::string& chiave) const { return chiavi_a_mano_.count(chiave) > 0; }
    // What the program refused of a document no payment holds, since the last call.
    std::vector<std::string> liberi_rifiutati() { return std::exchange(liberi_rifiutati_, {}); }
    // What a refused write changed of the next year's files, since the last call.
    std::vector<std::string> cambiati_dopo() { return std::exchange(cambiati_dopo_, {}); }
    // The items paid or collected in the next year, by file and key, and the day.
    const std::map<std::string, std::string>& pagate_dopo() const { return pagate_dopo_; }
    // What went of a paid document, since the last call.
    std::vector<std::string> tolti() { return std::exchange(tolti_, {}); }
    // A day's receipts of section 1 dated `quando`, as their window saves them.
    Riuscita corrispettivo(const std::string& quando, Valuta imponibile, Valuta iva, std::string& detto);
    // A line entered by hand in a VAT register, as its window saves it.
    Riuscita riga_manuale(const vat::RigaManuale& r, std::string& detto);
    // The register lines of the `i`-th document with no posting annulled, as their window does: counted,
    // asked, annulled.
    Riuscita annulla_documento(std::size_t i, std::string& detto);
    // Document `s` registered again, dated `registrazione` and `documento` ("yyyymmdd"), as its window saves
    // it.
    Riuscita registra_di_nuovo(SenzaPrima s, const std::string& registrazione, const std::string& documento,
                               std::string& detto);
    // The line `chiave` of posting `numero` annulled alone, as "Annullamento singola registrazione" does.
    // When it was the last line of a VAT document, the document stays in its register with no posting.
    Riuscita annulla_riga(const std::string& numero, const std::string& chiave, bool ultima,
                          std::string& detto);
    // The register lines of document `d` annulled so.
    Riuscita annulla_documento(const vat::DocumentoRegistro& d, std::string& detto);
    // A closing, or the opening entry, dated `quando`, as its window saves it.
    Riuscita chiusura(reports::TipoChiusura tipo, const std::string& quando, std::string& detto);
    // A posting the journal only annuls, on `c`, as the journal revision's "Varia" does: the refusal, the question,
    // the annulment.
    Riuscita annulla(core::Contesto& c, journal::TipoAnnullamento tipo, const std::string& numero);
    // Where the register lines of a document fall in the books, and the keys its register's prints
    // ("regiv1/00012") and the settlement's hold it by.
    void luogo(const vat::DocumentoRegistro& d, core::Registrato& dove, std::set<std::string>& registro,
               std::set<std::string>& liquidazione);
    // The documents with no posting still in their registers.
    const std::vector<SenzaPrima>& senza_prima() const { return senza_prima_; }
    bool liquidazione_finita(const Foto& f) const {
        const std::string ultimo = anno_.trimestrale ? "T4" : "M12";
        for (const Stampa& s : f.stampe)
            if (s.libro == core::LIBRO_LIQUIDAZIONE && s.periodo == ultimo) return true;
        return false;
    }
    std::map<std::string, Incassato>& incassi() { return incassi_; }
    // The name of the party of code `codice`.
    std::string parte(const std::string& codice) const {
        const auto i = parti_.find(codice);
        return i == parti_.end() ? codice : i->second;
    }
    // What each period settled for good printed, by period ("M03", "T1").
    struct Liquidata {
        vat::Saldo saldo;
    };
    const std::map<std::string, Liquidata>& liquidate() const { return liquidate_; }
    // Postings whose journal lines or register lines were annulled apart: their journal and registers differ.
    const std::set<std::string>& scuciti() const { return scuciti_; }
    // Purchases whose register lines were annulled, by document ("A1/12"): their deferred items stay apart.
    const std::set<std::string>& sciolti() const { return sciolti_; }

    // ---- What the test entered, kept apart from what the engine works out ----
    // A VAT document as it was entered: its VAT of the sign its register keeps (a credit note's negative), its
    // code's deductibility then, whether its VAT is deferred, its dates ("yyyymmdd") as last saved.
    struct Entrato {
        char lato = 'A';  // 'A' purchases, 'V' sales, 'C' receipts
        Valuta iva;
        bool indetraibile = false, differita = false;
        std::string registrazione, documento;
        std::string codice;  // folded, as the test typed it
    };
    // By document as the money checks name it ("A1/12", "V2/7", receipts by their settlement key).
    const std::map<std::string, Entrato>& entrati() const { return entrati_; }
    // An entry a settlement counts, as the entered documents say: a register document, or an item by its file and
    // key ("if/00000003"), with the VAT it adds (a non-deductible purchase's none) and the day whose period takes it.
    struct Attesa {
        char lato = 'A';
        Valuta iva;
        std::string giorno;
    };
    std::map<std::string, Attesa> attese(const Foto& f) const;
    // What each period settled for good counted, by entry, as the entered documents said at its first print.
    struct Contata {
        std::string periodo;
        Attesa attesa;
    };
    const std::map<std::string, Contata>& contate() const { return contate_; }
    // What a settlement printed for good against what the entered documents say, since the last call.
    std::vector<std::string> sbagli() { return std::exchange(sbagli_, {}); }
    // The due dates whose payment the test annulled and that none paid again: they may open again, or go with
    // their document's revision.
    const std::set<std::string>& liberate() const { return liberate_; }
    // What the program refused of what it had itself proposed, since the last call.
    std::vector<std::string> scoperte() { return std::exchange(scoperte_, {}); }
    // What a save changed of a paid document's amounts or codes, since the last call: each a fault.
    std::vector<std::string> pagati_cambiati() { return std::exchange(pagati_cambiati_, {}); }
    // What the transfer of open items did other than once, since the last call: each a fault.
    std::vector<std::string> trasferimenti_sbagliati() { return std::exchange(trasferimenti_sbagliati_, {}); }
    // The collections and payments the test registered that still stand, in this year (those `f` holds) or the
    // next, as a refusal names them after "da" ("dall'incasso n. 3 del 12/03/2024"), from what it typed.
    std::set<std::string> pagamenti_in_piedi(const Foto& f) const {
        std::set<std::string> v;
        for (const auto& [n, nomi] : pagamenti_battuti_)
            if (n.second ? voci_pagate_dopo_.count(n.first) || uniti_.count(n) : f.prime.count(n.first))
                v.insert(nomi.begin(), nomi.end());
        return v;
    }
    static std::string nome_pagamento(bool fornitori, const std::string& numero, const std::string& giorno) {
        return (fornitori ? "dal pagamento n. " + numero : "dall'incasso n. " + std::to_string(std::atoll(numero.c_str()))) +
               " del " + schermo(giorno);
    }
    // A payment `numero` of documents `documenti` registered on `giorno`. Its giro lines carry the number of the
    // document they pay, and the journal's list shows it: with its own first line annulled alone, that is its name.
    // Stored as posting `registrazione`, of the next year when `dopo`.
    void battuto(bool fornitori, const std::string& numero, const std::set<std::string>& documenti,
                 const std::string& giorno, const std::string& registrazione, bool dopo) {
        std::set<std::string>& nomi = pagamenti_battuti_[{registrazione, dopo}];
        nomi.insert(nome_pagamento(fornitori, numero, giorno));
        for (const std::string& d : documenti) nomi.insert(nome_pagamento(fornitori, d, giorno));
    }
    // The other PC's saves since the last call: the posting each stored, where it stored its lines, and the first
    // dates its word named.
    struct Detta {
        std::string numero;
        core::Registrato dove;
        std::vector<core::PrimaData> date;
    };
    std::vector<Detta> date_dette() { return std::exchange(date_dette_, {}); }
    // A document saved as the step `p` says (a purchase, a credit note, a sale, another party's in instalments),
    // on `c`: this PC's or the other's.
    Riuscita documento(core::Contesto& c, const Passo& p, const Foto& f, const std::string& quando, std::string& detto);
    test::IstanzaProva& altro() {
        if (!altro_) {
            altro_ = std::make_unique<test::IstanzaProva>(az_.amb.store.cartella());
            altro_->ctx.messaggi = &messaggi_b_;
            altro_->scegli(test::NOME_ROSSI, ANNO);
            messaggi_b_.azzera();
        }
        return *altro_;
    }
    // What a refused save said through its result (the window would show it), since the last call.
    std::vector<std::string> detti() { return std::exchange(detti_, {}); }
    // The backup of the other company restored as "Varie" > "Ripristino archivi" does, with the company list or
    // without, on this PC or the other.
    Riuscita ripristino(const Passo& p, const Foto& f, std::string& detto);
    // What a restore got wrong, since the last call.
    std::vector<std::string> ripristini_sbagliati() { return std::exchange(ripristini_sbagliati_, {}); }

private:
    test::AziendaIva az_{ANNO};
    Anno anno_;
    std::map<std::string, int> numeri_;  // the next document number of each kind and section
    std::map<std::string, Incassato> incassi_;
    std::vector<SenzaPrima> senza_prima_;
    // The invoice each credit note credits, by section and protocol: the paper names it when its form asks
    // again.
    std::map<std::string, std::pair<std::string, std::string>> accreditate_;
    // The party of each purchase ("A" section/protocol) and sale ("V" section/number), likewise: a form whose
    // party's line was annulled alone shows it empty.
    std::map<std::string, std::string> intestatari_;
    std::vector<std::string> detti_;
    std::unique_ptr<test::IstanzaProva> altro_;
    core::MessaggiRegistrati messaggi_b_;
    std::map<std::string, std::string> parti_;  // code: name
    std::map<std::string, Liquidata> liquidate_;
    std::set<std::string> scuciti_;
    std::set<std::string> sciolti_;
    std::vector<Detta> date_dette_;
    std::vector<std::string> scoperte_;
    std::map<std::string, Entrato> entrati_;
    std::map<std::string, Contata> contate_;
    std::vector<std::string> sbagli_;
    std::set<std::string> liberate_;
    std::map<std::string, std::string> pagate_dopo_;
    std::map<std::string, std::string> voci_pagate_dopo_;  // the item each posting of the next year paid
    std::map<std::string, std::vector<Scadenza>> scadenze_pagate_dopo_;  // and the due dates it closed
    bool aperto_dopo_ = false;
    std::vector<std::string> tolti_;
    // The code the instalment supplier's new documents take, and how many codes the year entered.
    std::string codice_rate_ = CODICE_VARIATO;
    int codici_nuovi_ = 0;
    // The code the next document is typed with, as the bookkeeper typed it; empty: its kind's own.
    std::string codice_battuto_;
    int codici_altrove_ = 0;
    std::vector<std::string> pagati_cambiati_;
    // The other company's backup with the shared files, and the VAT table it holds: taken at the start, the table
    // as the year began.
    std::unique_ptr<test::TempDir> copie_;
    std::string copia_;
    vat::TabellaIva tabella_copia_{};
    std::vector<std::string> ripristini_sbagliati_;

    // A second company made as "Gestione aziende" makes it, and its year backed up as "Varie" > "Backup archivi"
    // does by default, with the shared files.
    void copia_altra_azienda() {
        core::Contesto& c = ctx();
        const auto creata =
            companies::crea_azienda(c, {AZIENDA_COPIA, "Via Roma 1", "Milano", "01234567890", ANNO});
        if (creata.esito != companies::EsitoCreazione::Creata) {
            ripristini_sbagliati_.push_back("l'azienda " + std::string(AZIENDA_COPIA) + " non è stata creata: " +
                                            messaggi().tutto());
            return;
        }
        copie_ = std::make_unique<test::TempDir>();
        maintenance::RichiestaBackup b;
        b.azienda = AZIENDA_COPIA;
        b.anno = ANNO;
        b.nome = "Copia";
        b.cartella = copie_->dir();
        const maintenance::RisultatoBackup r = maintenance::esegui_backup(c, b, {}, {});
        if (r.esito != maintenance::EsitoBackup::Effettuato) {
            ripristini_sbagliati_.push_back("il backup di " + std::string(AZIENDA_COPIA) +
                                            " non è stato effettuato: " + messaggi().tutto());
            return;
        }
        copia_ = r.archivio;
        tabella_copia_ = vat::carica_tabella(c);
    }
    bool trasferito_ = false;
    std::vector<std::string> trasferimenti_sbagliati_;
    std::map<std::pair<std::string, bool>, std::set<std::string>> pagamenti_battuti_;  // by posting and year
    std::map<std::pair<std::string, bool>, std::string> uniti_;  // by posting and year: the sale it was joined to
    // By posting of the working year: the due dates its join to a sale closed, open again once it is annulled.
    std::map<std::string, std::vector<std::string>> chiuse_unendo_;
    // By document: the VAT of the items added by hand and still there, which its revision and deletion leave;
    // that of its own items annulled, which its revision writes again and its deletion takes.
    std::map<std::string, Valuta> voci_a_mano_, voci_annullate_;
    std::set<std::string> chiavi_a_mano_;
    std::vector<std::string> liberi_rifiutati_;
    std::vector<std::string> cambiati_dopo_;
    // The transfer of open items as "Trasferimento partite aperte" in the next year does it, answered yes.
    Riuscita trasferisci(core::Contesto& dopo) {
        if (duedates::trasferisci_partite_aperte(dopo) != duedates::EsitoTrasferimento::Fatto) {
            trasferimenti_sbagliati_.push_back("la prima volta non è fatto");
            return Riuscita::Rifiutato;
        }
        trasferito_ = true;
        return Riuscita::Fatto;
    }

    // Row `r` made non-deductible or deductible again (`quota`), or given the other of the rates 10 and 9.
    static void cambia_codice(vat::RigaTabella& r, bool quota, std::string& detto) {
        if (quota) {
            r.indetraibile = !r.indetraibile;
            detto += r.indetraibile ? " reso indetraibile" : " reso detraibile";
        } else {
            const Valuta solita = Valuta::da_centesimi(1000), altra = Valuta::da_centesimi(900);
            r.aliquota = r.aliquota == solita ? altra : solita;
            detto += " all'aliquota " + r.aliquota.formatta();
        }
    }
    // Table `t` saved as its window saves it: a new rate or share of a code in use refused by the save before
    // anything is asked, any other change of one asked about, then written.
    // `aperta`: the table as the window read it when it opened (by default, as it stands now), on `altrove`'s PC.
    Riuscita salva_tabella(const vat::TabellaIva& t, core::Contesto* altrove = nullptr,
                           const vat::TabellaIva* aperta = nullptr) {
        core::Contesto& c = altrove ? *altrove : ctx();
        const vat::TabellaIva letta = aperta ? *aperta : vat::carica_tabella(c);
        const auto cambiate = vat::codici_cambiati_altrove(c, letta, t);
        if (!cambiate) return Riuscita::Rifiutato;
        if (cambiate->empty()) {
            const auto cambiati = vat::codici_in_uso_cambiati(c, t);
            if (!cambiati) return Riuscita::Rifiutato;
            if (!vat::cambio_rifiutato(*cambiati))
                for (const vat::CodiceCambiato& x : *cambiati)
                    if (c.messaggio(vat::domanda_codice_in_uso(x), core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI)
                        return Riuscita::Rifiutato;
        }
        return vat::registra_tabella(c, t, letta) == vat::EsitoTabella::Registrata ? Riuscita::Fatto
                                                                                  : Riuscita::Rifiutato;
    }

    // Whether code `codice` is non-deductible in the table as it stands.
    static bool indetraibile(core::Contesto& c, const std::string& codice) {
        for (const vat::RigaTabella& t : vat::carica_tabella(c))
            if (!t.codice.empty() && vat::codice_piegato(t.codice) == vat::codice_piegato(codice))
                return t.indetraibile;
        return false;
    }
    // Document `documento` entered as `e`, its deductibility that of code `codice` in the table as it stands.
    void entra(core::Contesto& c, const std::string& documento, std::pair<Entrato, std::string> x) {
        auto& [e, codice] = x;
        if (documento.empty()) return;
        if (e.lato == 'C') e.registrazione = e.documento;  // receipts keep their day alone
        e.codice = vat::codice_piegato(codice);
        e.indetraibile = indetraibile(c, codice);
        entrati_[documento] = e;
    }
    // A revision of document `prima` saved as posting `numero`, as `nuovo`: the same document moved, its VAT
    // as entered; or, when its register lines were annulled, entered anew.
    Riuscita rivisto(core::Contesto& c, const std::string& prima, const std::string& numero,
                     std::pair<Entrato, std::string> nuovo, Riuscita r);
    // The payment of posting `numero` annulled: the due dates it paid may open again.
    void annullato(const std::string& numero) {
        if (const auto i = incassi_.find(numero); i != incassi_.end())
            liberate_.insert(i->second.scadenze.begin(), i->second.scadenze.end());
        if (const auto i = chiuse_unendo_.find(numero); i != chiuse_unendo_.end())
            liberate_.insert(i->second.begin(), i->second.end());
    }

    std::string prossimo(const std::string& che) { return std::to_string(++numeri_[che]); }
    // What a form shows empty once a line was annulled alone, typed again from the paper: the invoice a credit
    // note credits, the document's party.
    void ricopia(postings::DocumentoAcquisto& d) const {
        const auto i = accreditate_.find(d.sezione + "/" + d.protocollo);
        if (d.tipo == postings::TipoAcquisto::NotaCredito && d.riferimento_numero.empty() &&
            i != accreditate_.end())
            std::tie(d.riferimento_numero, d.riferimento_data) = i->second;
        if (const auto p = intestatari_.find("A" + d.sezione + "/" + d.protocollo);
            d.fornitore.empty() && p != intestatari_.end())
            d.fornitore = p->second;
    }
    void ricopia(postings::FatturaVendita& f) const {
        if (const auto p = intestatari_.find("V" + f.sezione + "/" + f.numero);
            f.cliente.empty() && p != intestatari_.end())
            f.cliente = p->second;
    }
    // What a save's window shows of result `r`: its refusal's word, or the warning about periods printed for
    // good.
    template <class Risultato, class Esito>
    Riuscita salvato(const Risultato& r, Esito registrato, core::Contesto* c = nullptr) {
        if (r.errore && !r.errore->messaggio.empty()) detti_.push_back(r.errore->messaggio);
        if (r.esito != registrato) return Riuscita::Rifiutato;
        parla(r.registrato, c);
        // What the other PC was told while this one prints: the dates its word named.
        if (c && c != &ctx() && !r.registrato.vuoto()) {
            std::string numero;  // the posting it stored; none for a register line entered by hand
            if constexpr (requires { r.numero; }) numero = r.numero;
            date_dette_.push_back({numero, r.registrato, core::prime_date(*c, c->hnd_pr, r.registrato)});
        }
        return Riuscita::Fatto;
    }
    // The word the save's window gives about what it stored in periods printed for good.
    void parla(const core::Registrato& r, core::Contesto* c = nullptr) {
        core::Contesto& x = c ? *c : ctx();
        if (!r.vuoto()) core::avvisa_stampe_definitive(x, x.hnd_pr, r);
    }
};

postings::RigaFattura riga(const std::string& conto, Valuta imponibile, Valuta iva, const char* codice = "22") {
    postings::RigaFattura r{conto, imponibile, codice, iva, {}, {}};
    r.testo_imponibile = imponibile.formatta();
    r.testo_iva = iva.formatta();
    return r;
}

// The VAT document of posting `numero` as the money checks name it; empty for a posting with none.
std::string documento_della_registrazione(core::Contesto& c, const std::string& numero) {
    core::RecMovContabile prima;
    if (numero.empty() || journal::prima_riga(c, numero, prima) != core::STATO_OK) return {};
    const std::string k = journal::chiave_iva_della_registrazione(prima);
    return k.empty() || k.starts_with("C") ? k : documento_iva(k);
}
// Likewise the document whose register lines the annulment window is filled for.
std::string documento_del_registro(const vat::DocumentoRegistro& d) {
    switch (d.registro) {
        case vat::Registro::Acquisti: return "A" + d.sezione + "/" + std::to_string(std::atoi(d.numero.c_str()));
        case vat::Registro::Vendite: return "V" + d.sezione + "/" + std::to_string(std::atoi(d.numero.c_str()));
        case vat::Registro::Corrispettivi: return "C" + postings::chiave_corrispettivo(d.sezione, d.numero);
    }
    return {};
}

// What a form or window enters, as the model keeps it, with the code of its first row.
template <class Righe>
Valuta iva_delle_righe(const Righe& righe) {
    Valuta x;
    for (const postings::RigaFattura& r : righe) x += r.importoiva;
    return x;
}
std::pair<Mondo::Entrato, std::string> entrato(const postings::DocumentoAcquisto& d) {
    const Valuta iva = iva_delle_righe(d.righe);
    return {{'A', d.tipo == postings::TipoAcquisto::NotaCredito ? -iva : iva, false, d.differita,
             da_schermo(d.data_registrazione), da_schermo(d.data_documento), {}},
            d.righe[0].codiva};
}
std::pair<Mondo::Entrato, std::string> entrato(const postings::FatturaVendita& d) {
    return {{'V', iva_delle_righe(d.righe), false, d.differita, da_schermo(d.data_registrazione),
             da_schermo(d.data_documento), {}},
            d.righe[0].codiva};
}
std::pair<Mondo::Entrato, std::string> entrato(const postings::Corrispettivo& d) {
    return {{'C', iva_delle_righe(d.righe), false, false, da_schermo(d.data_registrazione),
             da_schermo(d.data_documento), {}},
            d.righe[0].codiva};
}
std::pair<Mondo::Entrato, std::string> entrato(const vat::RigaManuale& r) {
    static constexpr char lati[] = {'A', 'V', 'C'};
    return {{lati[static_cast<int>(r.registro)], r.imposta, false, r.differita, da_schermo(r.data_registrazione),
             da_schermo(r.data_documento), {}},
            r.codice_iva};
}

// Document `d` of register `registro`, its posting gone or never made, as its form or window filled it:
// numbered `numero` (the protocol for purchases). The invoice date is what finds a sale's lines.
template <class Documento>
SenzaPrima documento_senza_prima(vat::Registro registro, const Documento& d, const std::string& numero,
                                 bool differita) {
    static const char* const registri[] = {"acquisti", "vendite", "corrispettivi"};
    SenzaPrima s;
    s.documento = {registro, d.sezione, numero,
                   registro == vat::Registro::Vendite ? d.data_documento : std::string()};
    s.nome = std::string("registro ") + registri[static_cast<int>(registro)] + " sezione " + d.sezione +
             " n. " + numero + (differita ? " (iva differita)" : "") + " del " + d.data_registrazione;
    s.data_registrazione = d.data_registrazione;
    s.data_documento = d.data_documento;
    s.dati = d;
    return s;
}

// A posting's document as the revision window `journal::smista` names loads it: a purchase or credit note, a
// sale with the variant its window saves by, a day's receipts. Empty (std::monostate) when the read failed; none
// for another window.
struct VenditaCaricata {
    postings::FatturaRegistrata o;
    postings::Variante variante = postings::Variante::Revisione;
};
using DocumentoCaricato = std::variant<std::monostate, postings::AcquistoRegistrato, VenditaCaricata,
                                       postings::CorrispettivoRegistrato>;
std::optional<DocumentoCaricato> carica_documento(core::Contesto& c, const std::string& numero,
                                                  const std::string& form) {
    if (form == "MCFA2" || form == "mcca2") {
        postings::AcquistoRegistrato o;
        const auto tipo = form == "MCFA2" ? postings::TipoAcquisto::Fattura : postings::TipoAcquisto::NotaCredito;
        if (postings::carica_acquisto(c, numero, tipo, o) != core::STATO_OK) return std::monostate{};
        return o;
    }
    if (form == "mcfv2") {
        VenditaCaricata v;
        if (postings::carica_fattura(c, numero, v.variante, v.o) != core::STATO_OK) return std::monostate{};
        if (v.o.fattura.differita) {
            v.variante = postings::Variante::RevisioneDifferita;
            if (postings::carica_fattura(c, numero, v.variante, v.o) != core::STATO_OK) return std::monostate{};
        }
        return v;
    }
    if (form == "mcco2") {
        postings::CorrispettivoRegistrato o;
        if (postings::carica_corrispettivo(c, numero, o) != core::STATO_OK) return std::monostate{};
        return o;
    }
    return std::nullopt;
}

// Receipts as their window is filled to save them: the cash account it shows empty, once its line was annulled
// alone, typed again.
postings::Corrispettivo ribattuto(postings::Corrispettivo k) {
    if (k.cassa.empty()) k.cassa = BANCA;
    return k;
}

Riuscita Mondo::corrispettivo(const std::string& quando, Valuta imponibile, Valuta iva, std::string& detto) {
    core::Contesto& c = ctx();
    postings::Corrispettivo k;
    k.data_registrazione = k.data_documento = schermo(quando);
    k.numero = prossimo("co1");
    k.descrizione = "Corrispettivi";
    k.cassa = BANCA;
    k.righe[0] = riga(RICAVI, imponibile, iva);
    k.totale = postings::ricalcola_totale(k.righe);
    const auto r = postings::registra_corrispettivo(c, k);
    detto = "corrispettivi n. " + k.numero + " del " + schermo(quando) + (r.numero.empty() ? "" : ": n. " + r.numero);
    const Riuscita e = salvato(r, postings::EsitoCorrispettivo::Registrato);
    if (e == Riuscita::Fatto) entra(c, documento_della_registrazione(c, r.numero), entrato(k));
    return e;
}

Riuscita Mondo::riga_manuale(const vat::RigaManuale& r, std::string& detto) {
    SenzaPrima s = documento_senza_prima(
        r.registro, r, r.registro == vat::Registro::Acquisti ? r.protocollo : r.numero, r.differita);
    detto = "riga a mano nel " + s.nome;
    const Riuscita e = salvato(vat::registra_riga_manuale(ctx(), r), vat::EsitoManuale::Registrata);
    if (e == Riuscita::Fatto) entra(ctx(), documento_del_registro(s.documento), entrato(r));
    if (e == Riuscita::Fatto) senza_prima_.push_back(std::move(s));
    return e;
}

Riuscita Mondo::annulla_documento(std::size_t i, std::string& detto) {
    const Riuscita r = annulla_documento(senza_prima_.at(i).documento, detto);
    detto = "annulla le righe del " + senza_prima_[i].nome + detto;
    if (r == Riuscita::Fatto) senza_prima_.erase(senza_prima_.begin() + static_cast<std::ptrdiff_t>(i));
    return r;
}

Riuscita Mondo::registra_di_nuovo(SenzaPrima s, const std::string& registrazione,
                                  const std::string& documento, std::string& detto) {
    core::Contesto& c = ctx();
    const std::string il = schermo(registrazione), del = schermo(std::min(documento, registrazione));
    return std::visit(
        [&](auto& x) {
            x.data_registrazione = il;
            x.data_documento = del;
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, vat::RigaManuale>) {
                return riga_manuale(x, detto);
            } else {
                detto = "registra di nuovo (" + s.nome + ") il " + il + " con la sua maschera";
                // Saved anew: the model takes it as entered now.
                auto nuovo = [&](const auto& r, auto registrato) {
                    const Riuscita e = salvato(r, registrato);
                    if (e == Riuscita::Fatto) entra(c, documento_della_registrazione(c, r.numero), entrato(x));
                    return e;
                };
                if constexpr (std::is_same_v<T, postings::DocumentoAcquisto>) {
                    ricopia(x);
                    return nuovo(postings::registra_acquisto(c, x), postings::EsitoAcquisto::Registrato);
                } else if constexpr (std::is_same_v<T, postings::FatturaVendita>) {
                    ricopia(x);
                    return nuovo(postings::registra_fattura(c, x), postings::EsitoVendita::Registrata);
                } else {
                    return nuovo(postings::registra_corrispettivo(c, x), postings::EsitoCorrispettivo::Registrato);
                }
            }
        },
        s.dati);
}

Riuscita Mondo::annulla_riga(const std::string& numero, const std::string& chiave, bool ultima,
                             std::string& detto) {
    core::Contesto& c = ctx();
    detto = "annulla la riga " + chiave + " della registrazione n. " + numero;
    // The last line of a VAT document: the document as its form shows it, to register it again.
    std::optional<SenzaPrima> resta;
    core::RecMovContabile prima;
    if (ultima && journal::prima_riga(c, numero, prima) == core::STATO_OK) {
        const DocumentoCaricato d =
            carica_documento(c, numero, journal::smista(prima, ANNO).form).value_or(std::monostate{});
        if (const auto* a = std::get_if<postings::AcquistoRegistrato>(&d)) {
            resta = documento_senza_prima(vat::Registro::Acquisti, a->documento, a->documento.protocollo,
                                          a->documento.differita);
        } else if (const auto* v = std::get_if<VenditaCaricata>(&d)) {
            resta = documento_senza_prima(vat::Registro::Vendite, v->o.fattura, v->o.fattura.numero,
                                          v->o.fattura.differita);
        } else if (const auto* k = std::get_if<postings::CorrispettivoRegistrato>(&d)) {
            resta = documento_senza_prima(vat::Registro::Corrispettivi, ribattuto(k->corrispettivo),
                                          k->corrispettivo.numero, false);
        }
    }
    core::Segnalazioni s;
    const int st = journal::annulla_riga(c, chiave, s);
    s.mostra(c);
    if (st != core::STATO_OK) return Riuscita::Rifiutato;
    scuciti_.insert(numero);
    if (resta) {
        detto += ": il " + resta->nome + " resta nel registro senza registrazione";
        senza_prima_.push_back(std::move(*resta));
    }
    return Riuscita::Fatto;
}

Riuscita Mondo::annulla_documento(const vat::DocumentoRegistro& d, std::string& detto) {
    core::Contesto& c = ctx();
    if (auto e = vat::controlla_documento(d)) {
        if (!e->messaggio.empty()) c.messaggio(e->messaggio, core::MSG_ATTENZIONE, e->titolo);
        return Riuscita::Rifiutato;
    }
    vat::ConteggioAnnullamento n;
    if (vat::conta_righe_documento(c, d, n) != core::STATO_OK) return Riuscita::Rifiutato;
    if (n.righe == 0) {
        c.messaggio(vat::MSG_NESSUNA_RIGA, core::MSG_ATTENZIONE, vat::TITOLO_ATTENZIONE);
        return Riuscita::Rifiutato;
    }
    if (!vat::annullabile(c, d)) return Riuscita::Rifiutato;
    if (c.messaggio(vat::testo_conferma_annullamento(n.righe, n.sospesa), core::MSG_DOMANDA_NO,
                    vat::TITOLO_ATTENZIONE) != core::RISPOSTA_SI)
        return Riuscita::Rifiutato;
    int righe = 0;
    if (vat::annulla_righe_documento(c, d, &righe) != core::STATO_OK) return Riuscita::Rifiutato;
    detto = ": " + std::to_string(righe) + " righe";
    entrati_.erase(documento_del_registro(d));
    // A purchase's items are not the register's: they stay, for the annulment of items to take.
    if (d.registro == vat::Registro::Acquisti) sciolti_.insert("A" + d.sezione + "/" + std::to_string(std::atoi(d.numero.c_str())));
    return Riuscita::Fatto;
}

void Mondo::luogo(const vat::DocumentoRegistro& d, core::Registrato& dove, std::set<std::string>& registro,
                  std::set<std::string>& liquidazione) {
    core::Contesto& c = ctx();
    // Each register line of the document: where it falls, its register entry, its settlement entry.
    auto righe = [&](auto& h, bool acquisti, auto numero) {
        for (const auto& x : h.scorri())
            if (vat::appartiene(x, d)) {
                vat::registrata(dove, x);
                registro.insert(core::libro_registro(acquisti, core::sezione_di(x.registro)) + "/" + x.*numero);
                liquidazione.insert(core::chiave_liquidazione(x));
            }
    };
    switch (d.registro) {
        case vat::Registro::Acquisti: {
            core::File<core::RecIvaAcquisti> h;
            if (core::apri_iva_acquisti(c, h) != core::STATO_OK) return;
            righe(h, true, &core::RecIvaAcquisti::numero_protocollo);
            core::chiudi_iva_acquisti(c, h);
            return;
        }
        case vat::Registro::Vendite: {
            core::File<core::RecIvaVendite> h;
            if (core::apri_iva_vendite(c, h) != core::STATO_OK) return;
            righe(h, false, &core::RecIvaVendite::numero_fattura);
            core::chiudi_iva_vendite(c, h);
            core::File<core::RecIvaSospesa> is;
            if (accounts::apri_iva_sospesa(c, is) != core::STATO_OK) return;
            const std::string chiave = vat::chiave_documento(d.sezione, vat::numero_registro(d.numero),
                                                             core::data_a_chiave(d.data_fattura));
            for (const auto& v : is.scorri())
                if (v.chiave_documento == chiave) {
                    core::registrata(dove, v, false, ANNO);
                    liquidazione.insert(core::chiave_liquidazione(false, v));
                }
            accounts::chiudi_iva_sospesa(c, is);
            return;
        }
        case vat::Registro::Corrispettivi: {
            core::File<core::RecIvaCorrispettivi> h;
            if (core::apri_iva_corrispettivi(c, h) != core::STATO_OK) return;
            for (const auto& x : h.scorri())
                if (vat::appartiene(x, d)) {
                    vat::registrata(dove, x);
                    liquidazione.insert(core::chiave_liquidazione(x));
                }
            core::chiudi_iva_corrispettivi(c, h);
            return;
        }
    }
}

Riuscita Mondo::chiusura(reports::TipoChiusura tipo, const std::string& quando, std::string& detto) {
    core::Contesto& c = ctx();
    // The closings want the company alone: the other PC leaves it first.
    altro_.reset();
    const reports::VoceChiusura& v = reports::voce_chiusura(tipo);
    detto = std::string(v.titolo) + " del " + schermo(quando);
    std::string numero;
    core::Registrato dove;
    const reports::EsitoChiusura e = reports::registra_chiusura(
        c, tipo, {schermo(quando), "CH" + prossimo("CH"), v.transitorio}, &numero, &dove);
    if (e == reports::EsitoChiusura::NessunConto) return Riuscita::Nulla;
    if (e != reports::EsitoChiusura::Registrata) return Riuscita::Rifiutato;
    detto += ": n. " + numero;
    parla(dove);
    return Riuscita::Fatto;
}

Riuscita Mondo::annulla(core::Contesto& c, journal::TipoAnnullamento tipo, const std::string& numero) {
    bool fallita = false;
    const std::string rifiuto = journal::rifiuto_annullamento(c, tipo, numero, fallita);
    if (!rifiuto.empty()) c.messaggio(rifiuto, core::MSG_ATTENZIONE, "Attenzione");
    if (!rifiuto.empty() || fallita) return Riuscita::Rifiutato;
    if (c.messaggio(journal::domanda_annullamento(tipo), core::MSG_DOMANDA_NO, journal::titolo_annullamento(tipo)) !=
        core::RISPOSTA_SI)
        return Riuscita::Rifiutato;
    if (journal::annulla_registrazione(c, tipo, numero) != journal::EsitoAnnullamento::Annullata)
        return Riuscita::Rifiutato;
    // The next year's postings are numbered apart.
    if (c.anno_lavoro == ANNO) annullato(numero);
    return Riuscita::Fatto;
}

Riuscita Mondo::elimina(core::Contesto& c, const std::string& numero, std::string& detto) {
    core::RecMovContabile prima;
    if (journal::prima_riga(c, numero, prima) != core::STATO_OK) return Riuscita::Nulla;
    const journal::Smistamento s = journal::smista(prima, ANNO);
    detto = "elimina n. " + numero + " (" + prima.tipo_documento + " del " + schermo(prima.data_registrazione) + ")";
    if (s.azione == journal::Azione::Annullamento && s.annullamento) return annulla(c, *s.annullamento, numero);
    if (const std::optional<DocumentoCaricato> d = carica_documento(c, numero, s.form)) {
        const std::string documento = documento_della_registrazione(c, numero);
        journal::EsitoMovimento e;
        if (const auto* k = std::get_if<postings::CorrispettivoRegistrato>(&*d))
            e = postings::elimina_corrispettivo(c, *k);
        else if (const auto* a = std::get_if<postings::AcquistoRegistrato>(&*d))
            e = postings::elimina_acquisto(c, *a);
        else if (const auto* v = std::get_if<VenditaCaricata>(&*d))
            e = postings::elimina_fattura(c, v->o);
        else
            return Riuscita::Nulla;
        if (e != journal::EsitoMovimento::Fatto) return Riuscita::Rifiutato;
        entrati_.erase(documento);
        voci_annullate_.erase(documento);
        return Riuscita::Fatto;
    }
    if (s.form == "MCMG2") {
        journal::RevisioneGenerica r;
        if (journal::carica_revisione(c, numero, r) != core::STATO_OK) return Riuscita::Nulla;
        return journal::elimina_movimento(c, r.originale) == journal::EsitoRegistrazione::Registrata
                   ? Riuscita::Fatto
                   : Riuscita::Rifiutato;
    }
    // A collection or payment with no deferred VAT: its revision's "Elimina", refusal and question first.
    if (s.form == "MCIF2" || s.form == "MCPF2") {
        const postings::Lato& lato =
            s.form == "MCIF2" ? postings::lato_revisione_incasso() : postings::lato_revisione_pagamento();
        postings::IncassoRegistrato r;
        if (postings::carica_incasso(c, lato, numero, r) != core::STATO_OK || r.movimento.righe.empty())
            return Riuscita::Nulla;
        if (journal::eliminazione_rifiutata(c, r.movimento.righe.front().rec)) return Riuscita::Rifiutato;
        if (c.messaggio(journal::DOMANDA_ELIMINAZIONE, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI)
            return Riuscita::Rifiutato;
        return postings::elimina_incasso(c, lato, r) == journal::EsitoMovimento::Fatto ? Riuscita::Fatto
                                                                                      : Riuscita::Rifiutato;
    }
    return Riuscita::Nulla;
}

Riuscita Mondo::annulla_pagamenti(const std::string& numero, std::string& detto) {
    core::Contesto& c = ctx();
    core::RecMovContabile prima;
    if (journal::prima_riga(c, numero, prima) != core::STATO_OK) return Riuscita::Nulla;
    const std::optional<DocumentoCaricato> d = carica_documento(c, numero, journal::smista(prima, ANNO).form);
    if (!d) return Riuscita::Nulla;
    const vat::VociGirate* girate = nullptr;
    if (const auto* a = std::get_if<postings::AcquistoRegistrato>(&*d)) girate = &a->pagamenti.girate;
    if (const auto* v = std::get_if<VenditaCaricata>(&*d)) girate = &v->o.incassi.girate;
    if (!girate) return Riuscita::Nulla;
    return annulla_girate(*girate, "la revisione di n. " + numero, detto);
}

Riuscita Mondo::annulla_girate(const vat::VociGirate& g, const std::string& chi, std::string& detto) {
    // This year's first; the next year's once none is left here, in that year.
    if (const Riuscita r = annulla_registrazioni(g.registrazioni, chi, detto); r != Riuscita::Nulla) return r;
    if (g.successive.empty()) return Riuscita::Nulla;
    const std::unique_ptr<test::IstanzaProva> dopo = anno_dopo();
    if (!dopo) return Riuscita::Nulla;
    return annulla_registrazioni(g.successive, chi + " nel " + ANNO_DOPO, detto, &dopo->ctx);
}

Riuscita Mondo::annulla_incassi(const vat::DocumentoRegistro& d, std::string& detto) {
    if (d.registro != vat::Registro::Vendite) return Riuscita::Nulla;
    core::Contesto& c = ctx();
    core::File<core::RecIvaSospesa> h;
    if (accounts::apri_iva_sospesa(c, h) != core::STATO_OK) return Riuscita::Nulla;
    const std::string chiave =
        vat::chiave_documento(d.sezione, vat::numero_registro(d.numero), da_schermo(d.data_fattura));
    std::vector<core::RecIvaSospesa> voci;
    for (const core::RecIvaSospesa& r : h.scorri())
        if (r.chiave_documento == chiave && !r.data_incasso.empty()) voci.push_back(r);
    if (voci.empty()) return Riuscita::Nulla;
    int stato = core::STATO_OK;
    const vat::VociGirate g =
        journal::pagamenti_documento(c, journal::documento_della_voce(false, voci.front()), stato);
    if (stato != core::STATO_OK) return Riuscita::Nulla;
    return annulla_girate(g, "l'annullamento delle righe del documento " + d.numero, detto);
}

Riuscita Mondo::annulla_registrazioni(const std::vector<std::string>& numeri, const std::string& chi,
                                      std::string& detto, core::Contesto* altrove) {
    if (numeri.empty()) return Riuscita::Nulla;
    detto = "annulla, come chiede " + chi + ",";
    bool annullata = false;
    for (const std::string& p : numeri) {
        std::string d;
        const Riuscita r = elimina(altrove ? *altrove : ctx(), p, d);
        detto += " " + d;
        // The postings annulled before a refusal stay annulled: a step done, not one refused.
        if (r != Riuscita::Fatto) return annullata ? Riuscita::Fatto : r;
        uniti_.erase({p, altrove != nullptr});
        if (!altrove) {
            annullato(p);
            incassi_.erase(p);
        } else if (const auto i = voci_pagate_dopo_.find(p); i != voci_pagate_dopo_.end()) {
            // The item it paid, whichever document that was, is open again.
            pagate_dopo_.erase(i->second);
            voci_pagate_dopo_.erase(i);
            scadenze_pagate_dopo_.erase(p);
        }
        annullata = true;
    }
    return Riuscita::Fatto;
}

Riuscita Mondo::rivedi(const std::string& numero, const std::vector<core::PrimaData>& date, std::string& detto,
                       core::Contesto* altrove, const std::string& descrizione, const std::string& codice) {
    core::Contesto& c = altrove ? *altrove : ctx();
    core::RecMovContabile prima;
    if (journal::prima_riga(c, numero, prima) != core::STATO_OK) return Riuscita::Nulla;
    const journal::Smistamento s = journal::smista(prima, ANNO);
    std::string registrazione = prima.data_registrazione, documento = prima.data_documento, incasso;
    for (const core::PrimaData& d : date) {
        const std::string quale = d.data;
        if (quale == core::DATA_DOCUMENTO)
            documento = d.dal;
        else if (quale == core::DATA_INCASSO || quale == core::DATA_PAGAMENTO)
            incasso = d.dal;
        else
            registrazione = d.dal;
    }
    if (documento > registrazione) registrazione = documento;
    // The document's date as the revision takes it: the one named, never after its registration.
    auto data_documento = [&](std::string& campo) {
        if (documento != prima.data_documento || da_schermo(campo) > registrazione)
            campo = schermo(std::min(documento, registrazione));
    };
    detto = "rivedi n. " + numero + " (" + prima.tipo_documento + " del " + schermo(prima.data_registrazione) +
            ") al " + schermo(registrazione) + (documento != prima.data_documento ? ", documento del " + schermo(documento) : "") +
            (descrizione.empty() ? "" : ", descrizione \"" + descrizione + "\"") +
            (codice.empty() ? "" : ", codice iva \"" + codice + "\"");
    auto ricodifica = [&](auto& righe) {
        if (!codice.empty())
            for (auto& r : righe)
                if (!r.codiva.empty()) r.codiva = codice;
    };
    if (std::optional<DocumentoCaricato> caricato = carica_documento(c, numero, s.form)) {
        const std::string vecchio = documento_della_registrazione(c, numero);
        if (const auto* o = std::get_if<postings::AcquistoRegistrato>(&*caricato)) {
            postings::DocumentoAcquisto d = o->documento;
            d.data_registrazione = schermo(registrazione);
            data_documento(d.data_documento);
            ricopia(d);
            if (!descrizione.empty()) d.descrizione = descrizione;
            ricodifica(d.righe);
            const auto r = postings::registra_acquisto(c, d, o);
            return rivisto(c, vecchio, r.numero, entrato(d),
                           salvato(r, postings::EsitoAcquisto::Registrato, &c));
        }
        if (const auto* v = std::get_if<VenditaCaricata>(&*caricato)) {
            postings::FatturaVendita f = v->o.fattura;
            ricopia(f);
            f.data_registrazione = schermo(registrazione);
            data_documento(f.data_documento);
            if (!descrizione.empty()) f.descrizione = descrizione;
            ricodifica(f.righe);
            const auto r = postings::registra_fattura(c, f, v->variante, &v->o);
            return rivisto(c, vecchio, r.numero, entrato(f),
                           salvato(r, postings::EsitoVendita::Registrata, &c));
        }
        if (const auto* o = std::get_if<postings::CorrispettivoRegistrato>(&*caricato)) {
            postings::Corrispettivo k = ribattuto(o->corrispettivo);
            k.data_registrazione = schermo(registrazione);
            data_documento(k.data_documento);
            const auto r = postings::registra_revisione_corrispettivo(c, *o, k);
            return rivisto(c, vecchio, r.numero, entrato(k),
                           salvato(r, postings::EsitoCorrispettivo::Registrato, &c));
        }
        return Riuscita::Nulla;
    }
    if (s.azione == journal::Azione::Annullamento && s.annullamento && !altrove &&
        *s.annullamento != journal::TipoAnnullamento::IncassoIvaDifferita &&
        *s.annullamento != journal::TipoAnnullamento::PagamentoIvaDifferita) {
        // A closing has no revision: annulled, and run again on the day named.
        if (annulla(c, *s.annullamento, numero) != Riuscita::Fatto) return Riuscita::Rifiutato;
        const reports::TipoChiusura tipo = *s.annullamento == journal::TipoAnnullamento::ChiusuraEconomici
                                               ? reports::TipoChiusura::ChiusuraEconomici
                                           : *s.annullamento == journal::TipoAnnullamento::ChiusuraPatrimoniali
                                               ? reports::TipoChiusura::ChiusuraPatrimoniali
                                               : reports::TipoChiusura::BilancioApertura;
        std::string d;
        const Riuscita r = chiusura(tipo, registrazione, d);
        detto += ", annullata; " + d + (r == Riuscita::Rifiutato ? " (rifiutata)" : "");
        if (r == Riuscita::Rifiutato) scoperte_.push_back("dopo l'annullamento, " + d + " è rifiutata");
        return Riuscita::Fatto;
    }
    if (s.form == "MCMG2") {
        journal::RevisioneGenerica r;
        if (journal::carica_revisione(c, numero, r) != core::STATO_OK) return Riuscita::Nulla;
        r.dati.data_registrazione = r.dati.data_documento = schermo(registrazione);
        const auto e = journal::registra_revisione(c, r.originale, r.dati);
        if (e.esito != journal::EsitoRegistrazione::Registrata) return Riuscita::Rifiutato;
        parla(e.registrato, &c);
        return Riuscita::Fatto;
    }
    if (s.azione == journal::Azione::Annullamento &&
        (s.annullamento == journal::TipoAnnullamento::IncassoIvaDifferita ||
         s.annullamento == journal::TipoAnnullamento::PagamentoIvaDifferita)) {
        // A collection has no revision: annulled, and registered again on the day named.
        const auto i = incassi_.find(numero);
        if (i == incassi_.end()) return Riuscita::Nulla;
        const Incassato inc = i->second;
        if (journal::annulla_registrazione(c, *s.annullamento, numero) != journal::EsitoAnnullamento::Annullata)
            return Riuscita::Rifiutato;
        annullato(numero);
        incassi_.erase(numero);
        const std::string giorno_nuovo = std::max(incasso.empty() ? registrazione : incasso, registrazione);
        postings::IncassoDifferito p;
        p.data_registrazione = p.data_documento = schermo(giorno_nuovo);
        p.numero = inc.fornitori ? "P" + prossimo("P") : prossimo("I");
        p.descrizione = inc.fornitori ? "Pagamento fattura" : "Incasso fattura";
        p.cliente = inc.parte;
        p.contropartita = BANCA;
        // The items its annulment reopened, or those a revision of their document made anew.
        const postings::LatoDifferito& lato =
            inc.fornitori ? postings::differita_pagamento() : postings::differita_incasso();
        for (const vat::VoceSospesa& v : postings::voci_aperte(c, lato))
            if (inc.documenti.count(v.rec.numero_documento) && parte(v.rec.codice_conto) == inc.parte)
                p.voci.push_back(v.chiave);
        detto += ", annullato";
        if (p.voci.empty()) return Riuscita::Fatto;
        detto += " e registrato di nuovo il " + schermo(giorno_nuovo);
        const auto r = postings::registra_incasso_differito(c, p, lato);
        if (r.esito != postings::EsitoDifferito::Registrato || r.numeri.empty()) {
            // The annulment stands: the items wait, open, for a collection the user can make.
            detto += " (nuova registrazione rifiutata: " + (r.errore ? r.errore->messaggio : std::string()) + ")";
            if (r.errore) detti_.push_back(r.errore->messaggio);
            scoperte_.push_back("dopo l'annullamento, la registrazione di nuovo il " + schermo(giorno_nuovo) +
                                " è rifiutata: " + (r.errore ? r.errore->messaggio : std::string()));
            return Riuscita::Fatto;
        }
        incassi_[r.numeri[0]] = {inc.fornitori, inc.parte, p.voci, inc.documenti, {}};
        battuto(inc.fornitori, p.numero, inc.documenti, giorno_nuovo, r.numeri[0], false);
        parla(r.registrato, &c);
        return Riuscita::Fatto;
    }
    return Riuscita::Nulla;
}

Riuscita Mondo::rivisto(core::Contesto& c, const std::string& prima, const std::string& numero,
                        std::pair<Entrato, std::string> nuovo, Riuscita r) {
    if (r != Riuscita::Fatto) return r;
    const std::string ora = documento_della_registrazione(c, numero);
    // The revision writes the document's own items anew from its rows; while a payment holds the document they stay
    // as stored, an instalment annulled by hand still annulled.
    if ((voci_annullate_.count(prima) || voci_annullate_.count(ora)) && !pagati_battuti(leggi()).count(ora)) {
        voci_annullate_.erase(prima);
        voci_annullate_.erase(ora);
    }
    const auto i = entrati_.find(prima);
    if (i == entrati_.end()) {
        entra(c, ora, std::move(nuovo));
        return r;
    }
    Entrato e = i->second;
    entrati_.erase(i);
    // A row given another code counts by that code's share; the rows it left keep the share they were entered with.
    if (const std::string codice = vat::codice_piegato(nuovo.second); codice != e.codice) {
        e.codice = codice;
        e.indetraibile = indetraibile(c, nuovo.second);
    }
    e.registrazione = nuovo.first.lato == 'C' ? nuovo.first.documento : nuovo.first.registrazione;
    e.documento = nuovo.first.documento;
    if (!ora.empty()) entrati_[ora] = e;
    return r;
}

std::map<std::string, Mondo::Attesa> Mondo::attese(const Foto& f) const {
    std::map<std::string, Attesa> a;
    std::set<std::string> nei_registri;
    for (const RigaIva& r : f.righe_iva) nei_registri.insert(r.documento);
    for (const auto& [d, e] : entrati_) {
        // A deferred document's deductible VAT waits for its items.
        if (e.differita && !e.indetraibile) continue;
        if (nei_registri.count(d)) a[d] = {e.lato, e.indetraibile ? Valuta() : e.iva, e.registrazione};
    }
    for (const auto& [k, v] : f.sospese) {
        if (v.data_incasso.empty()) continue;
        // Collected or paid, it falls with its document's date as entered, the register's, not its own copy; one a
        // settlement counted stays where it was counted, whatever date its document moved to since.
        const auto e = entrati_.find(v.documento);
        const bool entrata = v.con_protocollo && e != entrati_.end() && nei_registri.count(v.documento) &&
                             !contate_.count(k) && !chiavi_a_mano_.count(k);
        const std::string riferimento = entrata ? (v.fornitori ? e->second.registrazione : e->second.documento)
                                                : (v.fornitori ? v.data_registrazione : v.data_documento);
        a[k] = {v.fornitori ? 'A' : 'V', v.imposta, std::max(v.data_incasso, riferimento)};
    }
    return a;
}

std::unique_ptr<test::IstanzaProva> Mondo::anno_dopo() {
    // The company alone while its next year opens.
    altro_.reset();
    if (!aperto_dopo_) {
        if (companies::apri_nuovo_anno(ctx()) != companies::EsitoNuovoAnno::Aperto) return nullptr;
        aperto_dopo_ = true;
    }
    auto dopo = std::make_unique<test::IstanzaProva>(az_.amb.store.cartella());
    dopo->ctx.messaggi = &messaggi_b_;
    if (dopo->scegli(test::NOME_ROSSI, ANNO_DOPO) != 0) return nullptr;
    dopo->ctx.data_oggi = "31/12/" + std::string(ANNO_DOPO);
    return dopo;
}

Riuscita Mondo::annulla_voce(bool fornitori, const std::string& chiave, std::string& detto,
                             core::Contesto* altrove) {
    core::Contesto& c = altrove ? *altrove : ctx();
    const vat::LatoSospesa& lato = fornitori ? vat::sospese_acquisti() : vat::sospese_vendite();
    detto = "annulla la voce " + chiave + " dell'iva sospesa";
    int stato = core::STATO_OK;
    const std::string rifiuto = vat::rifiuto_annullamento_voce(c, chiave, lato, stato);
    if (!rifiuto.empty()) c.messaggio(rifiuto, core::MSG_ATTENZIONE, "Attenzione");
    if (stato != core::STATO_OK || !rifiuto.empty()) return Riuscita::Rifiutato;
    if (c.messaggio(lato.domanda_annulla, core::MSG_DOMANDA_NO, "Attenzione") != core::RISPOSTA_SI)
        return Riuscita::Rifiutato;
    return vat::annulla_voce(c, chiave, lato) == core::STATO_OK ? Riuscita::Fatto : Riuscita::Rifiutato;
}

// Each line of the journal of `c` with its key; of posting `numero` alone when one is given.
std::vector<std::pair<std::string, core::RecMovContabile>> righe_del_giornale(core::Contesto& c,
                                                                              const std::string& numero = {}) {
    std::vector<std::pair<std::string, core::RecMovContabile>> v;
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(c, mc) != core::STATO_OK) return v;
    for (const core::RecMovContabile& r : mc.scorri())
        if (numero.empty() || r.numero_registrazione == numero) v.emplace_back(mc.chiave_record(), r);
    core::chiudi_mov_contabili(c, mc);
    return v;
}

// The words of a refusal that holds a document paid.
bool come_pagato(const std::string& parole) {
    for (const char* x : {"è stata girata", "sono state chiuse", "Questa riga è"})
        if (parole.find(x) != std::string::npos) return true;
    return false;
}

Riuscita Mondo::tocca_dopo(const Passo& p, const Foto& f, std::string& detto) {
    const unsigned via = p.b % 8;
    std::set<std::string> pagati = pagati_battuti(f);
    // The year's purchases and sales; every other time the paid ones alone.
    std::vector<std::string> tutti, documenti, pagate;
    for (const std::string& n : registrazioni(f)) {
        const std::string k = journal::chiave_iva_della_registrazione(f.prime.at(n));
        if (k.empty() || k.starts_with("C")) continue;
        tutti.push_back(n);
        if (pagati.count(documento_iva(k))) pagate.push_back(n);
    }
    documenti = p.a % 2 && !pagate.empty() ? pagate : tutti;
    if (via == 7 && voci_pagate_dopo_.empty()) return Riuscita::Nulla;
    if (via != 7 && documenti.empty()) return Riuscita::Nulla;
    // What the transfer carries is written once the year is well on, when it holds documents enough: the transfer
    // is made then, by a PC in the next year, before the write.
    const bool trasferite = via == 0 || via == 1 || via == 5;
    if (trasferite && !trasferito_ && fronte(f) < fine_del_mese(6)) return Riuscita::Nulla;
    const bool apre = !aperto_dopo_;
    const std::unique_ptr<test::IstanzaProva> dopo = anno_dopo();
    if (!dopo) {
        detto = "anno " + std::string(ANNO_DOPO) + " rifiutato";
        return Riuscita::Rifiutato;
    }
    core::Contesto& d = dopo->ctx;
    std::string prima_detto = apre ? "aperto il " + std::string(ANNO_DOPO) + "; " : "";
    if (trasferite && !trasferito_) {
        if (trasferisci(d) != Riuscita::Fatto) {
            detto = "trasferimento partite aperte nel " + std::string(ANNO_DOPO);
            return Riuscita::Rifiutato;
        }
        prima_detto += "trasferite le partite aperte; ";
    }
    // The writes a bookkeeper makes from either year: this one's a third of the time.
    const bool qui = p.a / 2 % 3 == 0 && via != 0 && via != 1 && via != 5;
    core::Contesto& c = qui ? ctx() : d;
    if (!qui) pagati = pagati_battuti(f, true);
    const std::string db = az_.amb.store.percorso_database(core::Ambito::Anno, "AB", ANNO_DOPO);
    const std::string archivi_dopo = dump(db);

    auto doc = [&](const std::string& n) { return documento_di(f, n); };
    auto della = [&](const Doc& x, const Scadenza& s) { return della_scadenza(x, s); };
    // The documents a due date of `x` is of, which the refusal may name.
    auto documenti_di = [&](const Doc& x, const Scadenza& s) {
        std::set<std::string> v{x.documento};
        if (x.acquisti && s.registrazione.empty())
            for (const std::string& n : tutti)
                if (const Doc y = doc(n); y.acquisti && della(y, s)) v.insert(y.documento);
        return v;
    };
    // The first document from the one the step picks that has what `ha` looks for.
    auto scegli = [&](const std::function<bool(const std::string&)>& ha) -> std::optional<std::string> {
        for (std::size_t i = 0; i < documenti.size(); ++i)
            if (const std::string& n = documenti[(p.a / 6 + i) % documenti.size()]; ha(n)) return n;
        return std::nullopt;
    };
    // The document's due dates on `c`, by key.
    auto scadenze = [&](core::Contesto& c, const Doc& x) {
        std::vector<std::pair<std::string, Scadenza>> v;
        scorri_scadenze(c, x.acquisti, [&](const std::string&, const std::string& k, const Scadenza& s) {
            if (della(x, s)) v.emplace_back(k, s);
            return true;
        });
        return v;
    };

    Riuscita r = Riuscita::Nulla;
    std::set<std::string> toccati;  // the documents the write is of
    // A payment's own line, or an item, while the payment still moves that item: held whatever document the item
    // names (one added by hand keeps the date it was typed with, and may name none any more).
    bool linea_di_pagamento = false;
    // An item added by hand under a sale's old date, which names no document any more: no payment of the sale
    // holds it.
    bool di_nessuno = false;
    Valuta a_mano;                  // what it adds to a document's items by hand
    std::string voce_a_mano;        // the item it added or annulled
    switch (via) {
        case 0:
        case 1: {
            // A due date the transfer carried, changed or deleted as "Scadenzari" > "Registrazione" does.
            std::vector<std::pair<std::string, Scadenza>> v;
            const auto n = scegli([&](const std::string& n) { return !(v = scadenze(d, doc(n))).empty(); });
            if (!n) break;
            const Doc x = doc(*n);
            const auto& [chiave, s] = v[p.a / 7 % v.size()];
            toccati = documenti_di(x, s);
            const auto registro =
                x.acquisti ? duedates::RegistroScadenze::Fornitori : duedates::RegistroScadenze::ClientiRd;
            const duedates::EsitoModifica e =
                via == 0 ? duedates::varia_scadenza(d, registro, chiave, Valuta::da_centesimi(100),
                                                    std::string("30/04/") + ANNO_DOPO)
                         : duedates::elimina_scadenza(d, registro, chiave);
            detto = std::string(via == 0 ? "varia" : "elimina") + " la scadenza trasferita " + chiave;
            r = e == duedates::EsitoModifica::Fatta ? Riuscita::Fatto : Riuscita::Rifiutato;
            break;
        }
        case 2: {
            // A due date added by hand.
            const auto n = scegli([&](const std::string& n) { return !doc(n).nome.empty(); });
            if (!n) break;
            const Doc x = doc(*n);
            duedates::ScadenzaManuale m;
            m.fornitori = x.acquisti;
            m.parte = x.nome;
            m.sezione = x.sezione;
            m.numero = x.numero_registro;
            m.numero_fornitore = x.numero;
            m.data_documento = schermo(x.data);
            m.importo = Valuta::da_centesimi(100);
            m.data_scadenza = "30/06/" + c.anno_lavoro;
            std::string codice;
            for (const auto& [k, nome] : parti_)
                if (nome == x.nome) codice = k;
            toccati = documenti_di(x, {x.numero, x.data, codice, {}, {}});
            detto = "aggiunge una scadenza da 1,00";
            r = duedates::registra_scadenza_manuale(c, m).esito == duedates::EsitoManuale::Registrata
                    ? Riuscita::Fatto
                    : Riuscita::Rifiutato;
            break;
        }
        case 3: {
            // An item added by hand to a sale with deferred VAT.
            const auto n = scegli([&](const std::string& n) {
                const Doc x = doc(n);
                const auto e = entrati_.find(x.documento);
                return !x.acquisti && !x.nome.empty() && e != entrati_.end() && e->second.differita;
            });
            if (!n) break;
            const Doc x = doc(*n);
            vat::VoceManuale v;
            v.sezione = x.sezione;
            v.numero = x.numero_registro;
            v.data_documento = schermo(x.data);
            v.cliente = x.nome;
            v.imponibile = Valuta::da_centesimi(10000);
            v.codice_iva = "22";
            v.imposta = Valuta::da_centesimi(2200);
            toccati = {x.documento};
            detto = "aggiunge una voce d'iva sospesa da 22,00";
            const vat::RisultatoVoce e = vat::registra_voce_manuale(c, v, vat::sospese_vendite());
            if (e.errore && !e.errore->messaggio.empty()) detti_.push_back(e.errore->messaggio);
            r = e.esito == vat::EsitoVoce::Registrata ? Riuscita::Fatto : Riuscita::Rifiutato;
            if (r == Riuscita::Fatto) {
                a_mano = v.imposta;
                voce_a_mano = "is/" + e.chiave;
                parla(e.registrato, &c);
            }
            break;
        }
        case 4: {
            // One of its deferred items annulled.
            std::vector<std::string> voci;
            const auto n = scegli([&](const std::string& n) {
                voci.clear();
                for (const auto& [k, v] : f.sospese)
                    if (v.documento == doc(n).documento) voci.push_back(k);
                return !voci.empty();
            });
            if (!n) break;
            const std::string k = voci[p.a / 7 % voci.size()];
            const VoceIva& v = f.sospese.at(k);
            toccati = {v.documento};
            di_nessuno = !del_documento(f, v);
            if (!v.data_incasso.empty()) {
                for (const auto& [n, inc] : incassi_)
                    if (f.prime.count(n) && inc.fornitori == v.fornitori &&
                        std::find(inc.voci.begin(), inc.voci.end(), k.substr(3)) != inc.voci.end())
                        linea_di_pagamento = true;
                for (const auto& [n, x] : voci_pagate_dopo_) linea_di_pagamento = linea_di_pagamento || x == k;
            }
            r = annulla_voce(v.fornitori, k.substr(3), detto, &c);
            if (r == Riuscita::Fatto) a_mano = -v.imposta, voce_a_mano = k;
            break;
        }
        case 5: {
            // The item reference of a line the transfer carried, emptied as "Variazione riferimento partita" does.
            const auto dopo_righe = righe_del_giornale(d);
            std::map<std::string, std::set<std::pair<std::string, std::string>>> riferimenti;  // by posting
            for (const auto& [k, r] : righe_del_giornale(ctx()))
                if (!r.riferimento_partita.empty())
                    riferimenti[r.numero_registrazione].emplace(r.codice_conto, r.riferimento_partita);
            std::string chiave;
            std::pair<std::string, std::string> voce;
            const auto n = scegli([&](const std::string& n) {
                const auto& voci = riferimenti[n];
                for (const auto& [k, r] : dopo_righe)
                    if (voci.count({r.codice_conto, r.riferimento_partita})) {
                        chiave = k;
                        voce = {r.codice_conto, r.riferimento_partita};
                        return true;
                    }
                return false;
            });
            if (!n) break;
            // Every document whose lines carry that item: the same invoice registered twice shares it. And every
            // one its items name by that party, date and number: a sale of the other section, one registered by hand.
            for (const std::string& x : tutti)
                if (riferimenti[x].count(voce)) toccati.insert(doc(x).documento);
            for (const auto& [k, v] : f.sospese)
                if (v.riferimento == voce.second) toccati.insert(v.documento);
            detto = "toglie il riferimento partita della riga trasferita " + chiave;
            r = journal::elimina_riferimenti(d, {chiave}) == journal::EsitoRiferimento::Fatto ? Riuscita::Fatto
                                                                                              : Riuscita::Rifiutato;
            break;
        }
        case 6: {
            // A payment's own party line annulled alone, as "Annullamento singola registrazione" does: this year's
            // or the next year's payment.
            std::vector<std::pair<std::string, std::string>> righe;  // posting, party line
            if (qui) {
                for (const auto& [n, inc] : incassi_)
                    if (f.prime.count(n))
                        for (const std::string& k : f.righe.at(n))
                            if (parte(f.conti.at(k)) == inc.parte) righe.emplace_back(n, k);
                if (righe.empty()) break;
                const auto& [n, k] = righe[p.a / 7 % righe.size()];
                for (const std::string& v : incassi_.at(n).voci)
                    if (const auto i = f.sospese.find((incassi_.at(n).fornitori ? "if/" : "is/") + v);
                        i != f.sospese.end()) {
                        toccati.insert(i->second.documento);
                        linea_di_pagamento = linea_di_pagamento || !i->second.data_incasso.empty();
                    }
                r = annulla_riga(n, k, false, detto);
            } else {
                for (const auto& [n, v] : voci_pagate_dopo_)
                    if (const auto i = f.sospese.find(v); i != f.sospese.end())
                        for (const auto& [k, x] : righe_del_giornale(d, n))
                            if (x.codice_conto == i->second.parte) righe.emplace_back(n, k);
                if (righe.empty()) break;
                const auto& [n, k] = righe[p.a / 7 % righe.size()];
                toccati = {f.sospese.at(voci_pagate_dopo_.at(n)).documento};
                linea_di_pagamento = !f.sospese.at(voci_pagate_dopo_.at(n)).data_incasso.empty();
                detto = "annulla la riga " + k + " della registrazione n. " + n + " del " + ANNO_DOPO;
                core::Segnalazioni s;
                const int st = journal::annulla_riga(d, k, s);
                s.mostra(d);
                r = st == core::STATO_OK ? Riuscita::Fatto : Riuscita::Rifiutato;
            }
            detto += ", riga della parte di un pagamento";
            break;
        }
        default: {
            // A payment of the next year annulled there.
            auto i = voci_pagate_dopo_.begin();
            std::advance(i, static_cast<std::ptrdiff_t>(p.a / 7 % voci_pagate_dopo_.size()));
            r = annulla_registrazioni({i->first}, "la postazione del " + std::string(ANNO_DOPO), detto, &d);
            detto = prima_detto + detto;
            return r == Riuscita::Nulla && (apre || !prima_detto.empty()) ? Riuscita::Fatto : r;
        }
    }
    if (r == Riuscita::Nulla) {
        detto = prima_detto + "nulla da scrivere";
        return apre || !prima_detto.empty() ? Riuscita::Fatto : Riuscita::Nulla;
    }
    std::string parole;
    for (const auto& x : messaggi().chiamate) parole += x.prompt;
    for (const auto& x : messaggi_b_.chiamate) parole += x.prompt;
    for (const std::string& x : detti_) parole += x;
    bool pagato = linea_di_pagamento;
    std::string nomi;
    for (const std::string& t : toccati) {
        nomi += (nomi.empty() ? "" : ", ") + t;
        pagato = pagato || (!di_nessuno && pagati.count(t));
    }
    detto = prima_detto + detto + " di " + nomi + (pagato ? ", pagato," : "") + " nel " + c.anno_lavoro;
    if (r == Riuscita::Fatto && pagato) pagati_cambiati_.push_back(detto);
    if (r != Riuscita::Fatto && !pagato && come_pagato(parole)) liberi_rifiutati_.push_back(detto);
    if (r != Riuscita::Fatto && dump(db) != archivi_dopo)
        cambiati_dopo_.push_back(detto + ": rifiutato, ha cambiato gli archivi del " + ANNO_DOPO);
    if (r == Riuscita::Fatto && !a_mano.zero()) {
        if (!voce_a_mano.empty() && a_mano > Valuta()) {
            voci_a_mano_[*toccati.begin()] += a_mano;
            chiavi_a_mano_.insert(voce_a_mano);
        } else if (chiavi_a_mano_.erase(voce_a_mano)) {
            voci_a_mano_[*toccati.begin()] += a_mano;
        } else {
            voci_annullate_[*toccati.begin()] += a_mano;
        }
    }
    // The year opened or its items carried are a step done whatever the write met.
    return r == Riuscita::Rifiutato && (apre || !prima_detto.empty()) ? Riuscita::Fatto : r;
}

Riuscita Mondo::riferimento_proprio(const Passo& p, const Foto& f, std::string& detto) {
    // The year's sales, with their customer's line.
    std::vector<std::pair<std::string, std::string>> vendite;  // posting, customer line
    for (const std::string& n : registrazioni(f)) {
        const core::RecMovContabile& prima = f.prime.at(n);
        if (prima.tipo_documento != journal::CAUSALE_FATTURA_VENDITA) continue;
        const std::string d = documento_iva(journal::chiave_iva_della_registrazione(prima));
        const auto i = intestatari_.find(d);
        if (i == intestatari_.end()) continue;
        for (const std::string& k : f.righe.at(n))
            if (parte(f.conti.at(k)) == i->second) vendite.emplace_back(n, k);
    }
    if (vendite.empty()) return Riuscita::Nulla;
    const auto& [n, riga] = vendite[p.a % vendite.size()];
    const std::string documento = documento_iva(journal::chiave_iva_della_registrazione(f.prime.at(n)));
    const std::string cliente = intestatari_.at(documento);
    // In the next year, once the transfer carried the sale's line there.
    std::unique_ptr<test::IstanzaProva> dopo;
    std::string fattura = riga;
    if (p.b / 2 % 2 && trasferito_) {
        std::string rif, conto;
        for (const auto& [k, r] : righe_del_giornale(ctx(), n))
            if (k == riga) rif = r.riferimento_partita, conto = r.codice_conto;
        dopo = anno_dopo();
        if (!dopo) return Riuscita::Nulla;
        fattura.clear();
        for (const auto& [k, r] : righe_del_giornale(dopo->ctx))
            if (!rif.empty() && r.codice_conto == conto && r.riferimento_partita == rif) {
                fattura = k;
                break;
            }
        if (fattura.empty()) dopo.reset();
        if (fattura.empty()) fattura = riga;
    }
    core::Contesto& c = dopo ? dopo->ctx : ctx();
    // A day no print holds: the year's end moves no collection of this kind.
    const std::string giorno = dopo ? std::string(ANNO_DOPO) + "02" + due(1 + p.a % 28) : data(f, false, p.a);
    const postings::Lato& lato = postings::lato_incasso();
    postings::Incasso i;
    i.data_registrazione = i.data_documento = schermo(giorno);
    i.numero = prossimo("I");
    i.descrizione = lato.descrizione;
    i.parte = cliente;
    i.importo = Valuta::da_centesimi(1000 * (1 + p.a % 9));
    i.contropartita = BANCA;
    i.righe.resize(static_cast<std::size_t>(lato.righe));
    // Its one row names a document of its own number, which no sale has.
    const std::string proprio = std::to_string(90000 + std::atoi(i.numero.c_str()));
    i.righe[0].nfatt = proprio;
    i.righe[0].dfatt = schermo(giorno);
    i.righe[0].impfatt = i.importo;
    i.righe[0].testo_impfatt = i.importo.formatta();
    const postings::RisultatoIncasso r = postings::registra_incasso(c, lato, i);
    detto = "incasso n. " + i.numero + " del " + schermo(giorno) + " di " + cliente + " sotto il suo riferimento";
    if (r.errore && !r.errore->messaggio.empty()) detti_.push_back(r.errore->messaggio);
    if (r.esito != postings::EsitoIncasso::Registrato) return Riuscita::Rifiutato;
    parla(r.registrato, &c);
    detto += ": n. " + r.numero;
    std::string mia;
    for (const auto& [k, x] : righe_del_giornale(c, r.numero))
        if (x.codice_conto == r.codice_parte) mia = k;
    if (mia.empty()) return Riuscita::Fatto;
    detto += ", raggruppato con la riga " + fattura + " di " + documento;
    if (journal::raggruppa(c, {fattura, mia}) != journal::EsitoRiferimento::Fatto) {
        liberi_rifiutati_.push_back(detto + ": rifiutato");
        return Riuscita::Fatto;
    }
    uniti_[{r.numero, dopo != nullptr}] = documento;
    // The join closes the sale's open due dates with the collection, as a collection naming them does.
    if (!dopo) {
        core::File<core::RecScadenzaClienteRd> sd;
        if (sd.apri(*c.store, core::nome_file(c, core::SCADENZE_CLIENTI_RD)) == core::STATO_OK)
            for (const core::RecScadenzaClienteRd& x : sd.scorri())
                if (x.registrazione_pagamento == r.numero && x.anno_pagamento == c.anno_lavoro) {
                    chiuse_unendo_[r.numero].push_back("sd/" + sd.chiave_record());
                    liberate_.erase(chiuse_unendo_[r.numero].back());
                }
    }
    battuto(false, i.numero, {proprio}, giorno, r.numero, dopo != nullptr);
    return Riuscita::Fatto;
}

Riuscita Mondo::paga(bool fornitori, const vat::VoceSospesa& voce, const std::string& quando, std::string& detto,
                     core::Contesto* dopo) {
    core::Contesto& c = dopo ? *dopo : ctx();
    const postings::LatoDifferito& lato = fornitori ? postings::differita_pagamento() : postings::differita_incasso();
    postings::IncassoDifferito i;
    i.data_registrazione = i.data_documento = schermo(quando);
    i.numero = fornitori ? "P" + prossimo("P") : prossimo("I");
    i.descrizione = fornitori ? "Pagamento fattura" : "Incasso fattura";
    i.cliente = parte(voce.rec.codice_conto);
    i.contropartita = BANCA;
    i.voci = {voce.chiave};
    // With it, the first due date its document still has open, as the window lists the party's.
    std::vector<std::string> scadenze;
    std::vector<Scadenza> chiuse;
    // A purchase's registration (section and protocol) as its item stores it: the list leaves it out.
    std::string registrazione;
    if (core::File<core::RecIvaSospesa> h; fornitori && accounts::apri_iva_sospesa_fornitori(c, h) == core::STATO_OK) {
        if (core::RecIvaSospesa r; h.leggi_uguale(voce.chiave, r) == core::STATO_OK)
            registrazione = core::sezione_di(r.registro) + r.numero_protocollo;
        accounts::chiudi_iva_sospesa_fornitori(c, h);
    }
    scorri_scadenze(c, fornitori, [&](const std::string& k, const std::string& chiave, const Scadenza& x) {
        // A sale's number as its register keeps it, a supplier's as typed.
        const bool numero = fornitori ? x.numero_documento == voce.rec.numero_documento
                                      : std::atoi(x.numero_documento.c_str()) ==
                                            std::atoi(voce.rec.numero_documento.c_str());
        if (!x.pagata.empty() || x.parte != voce.rec.codice_conto || !numero ||
            x.data_documento != voce.rec.data_documento ||
            (!x.registrazione.empty() && x.registrazione != registrazione))
            return true;
        i.scadenze.push_back(chiave);
        scadenze.push_back(k);
        chiuse.push_back(x);
        return false;
    });
    const auto r = postings::registra_incasso_differito(c, i, lato);
    if (r.errore) detti_.push_back(r.errore->messaggio);
    detto = std::string(fornitori ? "pagamento" : "incasso") + " del " + schermo(quando) +
            " dell'iva sospesa del documento " + voce.rec.numero_documento + " del " +
            schermo(voce.rec.data_documento) + " di " + i.cliente + (scadenze.empty() ? "" : " e la scadenza " + scadenze[0]) +
            (r.numeri.empty() ? "" : ": n. " + r.numeri[0]);
    if (r.esito != postings::EsitoDifferito::Registrato) return Riuscita::Rifiutato;
    if (!r.numeri.empty()) battuto(fornitori, i.numero, {voce.rec.numero_documento}, quando, r.numeri[0], dopo);
    // The next year's due dates are its own file's, under keys of their own: this year's stay as they are.
    if (!dopo)
        for (const std::string& k : scadenze) liberate_.erase(k);
    if (dopo) {
        const std::string k = std::string(fornitori ? "if/" : "is/") + voce.chiave;
        pagate_dopo_[k] = quando;
        if (!r.numeri.empty()) {
            voci_pagate_dopo_[r.numeri[0]] = k;
            scadenze_pagate_dopo_[r.numeri[0]] = chiuse;
        }
    } else if (!r.numeri.empty()) {
        incassi_[r.numeri[0]] = {fornitori, i.cliente, i.voci, {voce.rec.numero_documento}, scadenze};
    }
    parla(r.registrato, &c);
    return Riuscita::Fatto;
}

Riuscita Mondo::giornale(const std::string& dalla, const std::string& alla, const std::function<void()>& durante,
                         std::string& detto) {
    core::Contesto& c = ctx();
    const journal::StatoGiornale st = journal::leggi_stato_giornale(c);
    const journal::OpzioniGiornale o = test::libro_numerato(st, dalla, alla);
    detto = "giornale dal " + schermo(dalla) + " al " + schermo(alla);
    journal::GiornaleDefinitivo d(c, o, st.letti);
    StampanteFinta s;
    core::ControlloStampa v(c, &s);
    const core::EsitoDefinitiva e = core::stampa_definitiva(
        c, d,
        [&] {
            d.fatto(journal::stampa_giornale(c, v, d.opzioni()));
            return d.libro.stampato;
        },
        [&] {
            if (durante) durante();
            return v.stampa_documento();
        });
    return e == core::EsitoDefinitiva::Valida ? Riuscita::Fatto : Riuscita::Rifiutato;
}

Riuscita Mondo::registro(bool acquisti, const std::string& sezione, std::string& detto,
                         const std::function<void()>& durante) {
    core::Contesto& c = ctx();
    const std::string libro = core::libro_registro(acquisti, sezione);
    core::RecContatore letto;
    const std::string stampato = c.hnd_pr.leggi_uguale(libro, letto) == core::STATO_OK ? letto.valore_testo : "";
    const int mese = stampato.empty() ? (anno_.aprile ? 4 : 1) : std::atoi(stampato.c_str()) + 1;
    if (mese > 12) return Riuscita::Nulla;
    detto = std::string("registro ") + (acquisti ? "acquisti" : "vendite") + " sezione " + sezione + " di " + due(mese);
    const core::EsitoDefinitiva e = test::registro_per_sempre(
        c, acquisti ? vat::TipoRegistro::Acquisti : vat::TipoRegistro::Vendite, due(mese), sezione, stampato, durante);
    return e == core::EsitoDefinitiva::Valida ? Riuscita::Fatto : Riuscita::Rifiutato;
}

Riuscita Mondo::liquidazione(const Foto& f, std::string& detto, const std::function<void()>& durante) {
    int ultimo = 0;
    for (const Stampa& s : f.stampe)
        if (s.libro == core::LIBRO_LIQUIDAZIONE) ultimo = std::max(ultimo, std::atoi(s.periodo.c_str() + 1));
    const int fine = anno_.trimestrale ? 4 : 12;
    const int numero = ultimo ? ultimo + 1 : (anno_.aprile ? (anno_.trimestrale ? 2 : 4) : 1);
    if (numero > fine) return Riuscita::Nulla;
    return liquidazione(numero, detto, durante, &f);
}

Riuscita Mondo::liquidazione(int numero, std::string& detto, const std::function<void()>& durante, const Foto* f) {
    core::Contesto& c = ctx();
    vat::OpzioniLiquidazione o;
    o.tipo = anno_.trimestrale ? vat::TipoPeriodo::Trimestrale : vat::TipoPeriodo::Mensile;
    o.numero = numero;
    o.definitiva = true;
    const std::string periodo = vat::periodo_liquidazione(o.tipo, numero);
    // What the entered documents say the first print counts, from the files as they stood before it.
    std::optional<std::map<std::string, Attesa>> prima;
    if (!liquidate_.count(periodo)) prima = attese(f ? *f : leggi());
    detto = "liquidazione " + std::string(anno_.trimestrale ? "T" : "M") + std::to_string(numero);
    vat::SaldoLiquidazione d(c, o);
    StampanteFinta stampante;
    core::ControlloStampa vsp(c, &stampante);
    vat::Saldo stampato;
    const core::EsitoDefinitiva e = core::stampa_definitiva(
        c, d,
        [&] {
            const vat::RisultatoLiquidazione r = vat::liquida_periodo(c, vsp, o);
            d.da_liquidazione(r);
            stampato = r.saldo;
            return r.esito == vat::EsitoLiquidazione::Stampata;
        },
        [&] {
            if (durante) durante();
            return vsp.stampa_documento();
        });
    if (e != core::EsitoDefinitiva::Valida) return Riuscita::Rifiutato;
    if (!prima) return Riuscita::Fatto;
    // What the period's first print showed, against what the entered documents say: the entries no period
    // counted yet that fall in it or before (a period takes those of earlier months that another book's print
    // no longer lets move; the others keep it from going out). The other PC's save during the print may be in.
    liquidate_[periodo] = {stampato};
    auto da_contare = [&](const std::map<std::string, Attesa>& a) {
        std::map<std::string, Attesa> x;
        for (const auto& [k, v] : a)
            if (!contate_.count(k) && entro(v.giorno, periodo)) x.emplace(k, v);
        return x;
    };
    auto somme = [](const std::map<std::string, Attesa>& a) {
        std::map<char, Valuta> x;
        for (const auto& [_, v] : a) x[v.lato] += v.iva;
        return x;
    };
    const std::map<char, Valuta> stampate{
        {'A', stampato.acquisti}, {'V', stampato.vendite}, {'C', stampato.corrispettivi}};
    auto uguali = [&](const std::map<char, Valuta>& x) {
        return std::all_of(stampate.begin(), stampate.end(), [&](const auto& s) {
            const auto i = x.find(s.first);
            return s.second == (i == x.end() ? Valuta() : i->second);
        });
    };
    std::map<std::string, Attesa> contare = da_contare(*prima);
    if (!uguali(somme(contare)) && durante) contare = da_contare(attese(leggi()));
    if (std::map<char, Valuta> x = somme(contare); !uguali(x)) {
        std::string voci;
        for (const auto& [k, v] : contare) voci += " " + k + " " + v.iva.formatta() + " del " + schermo(v.giorno);
        sbagli_.push_back("la liquidazione " + periodo + " ha stampato " +
                          cifre(stampato.acquisti, stampato.vendite, stampato.corrispettivi) +
                          "; i documenti registrati dicono " + cifre(x['A'], x['V'], x['C']) + ":" + voci);
    }
    for (const auto& [k, v] : contare) contate_[k] = {periodo, v};
    return Riuscita::Fatto;
}

std::optional<vat::Saldo> Mondo::rifai_liquidazione(int numero) {
    core::Contesto& c = ctx();
    vat::OpzioniLiquidazione o;
    o.tipo = anno_.trimestrale ? vat::TipoPeriodo::Trimestrale : vat::TipoPeriodo::Mensile;
    o.numero = numero;
    o.anteprima = true;
    StampanteFinta stampante;
    core::ControlloStampa vsp(c, &stampante);
    const vat::RisultatoLiquidazione r = vat::liquida_periodo(c, vsp, o);
    if (r.esito != vat::EsitoLiquidazione::Stampata) return std::nullopt;
    return r.saldo;
}

Riuscita Mondo::documento(core::Contesto& c, const Passo& p, const Foto& f, const std::string& quando,
                          std::string& detto) {
    const std::string sezione = p.b % 4 == 3 ? "2" : "1";
    const int64_t k = 1 + static_cast<int64_t>(p.a % 20);
    const Valuta imponibile = Valuta::da_centesimi(5000 * k);
    const std::string codice = !codice_battuto_.empty()                  ? codice_battuto_
                               : p.azione == Azione::AcquistoCondiviso ? codice_rate_
                                                                       : "22";
    // The VAT at the code's rate as it stands.
    const Valuta iva = vat::iva_del_codice(c, codice, imponibile).value_or(Valuta::da_centesimi(1100 * k));
    switch (p.azione) {
        case Azione::Acquisto:
        case Azione::AcquistoCondiviso:
        case Azione::NotaCredito: {
            postings::DocumentoAcquisto d;
            d.data_registrazione = d.data_documento = schermo(quando);
            d.fornitore = FORNITORE;
            d.sezione = sezione;
            d.protocollo = prossimo("prot" + sezione);
            if (p.azione == Azione::Acquisto) {
                d.numero = "F-" + prossimo("F");
                d.descrizione = "Fattura acquisto";
                d.differita = p.b % 3 == 0;
                d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
            } else if (p.azione == Azione::AcquistoCondiviso) {
                // Another supplier's invoice, paid in instalments, with the number and date of one saved before.
                d.fornitore = FORNITORE_RATE;
                d.descrizione = "Fattura acquisto";
                d.differita = p.b % 3 != 1;
                d.con_pagamento = true;
                d.numero = "F-" + prossimo("F");
                std::vector<const core::RecMovContabile*> fatture;
                for (const auto& [n, r] : f.prime)
                    if (r.tipo_documento == journal::CAUSALE_FATTURA_ACQUISTO) fatture.push_back(&r);
                if (!fatture.empty()) {
                    const core::RecMovContabile& r = *fatture[p.a % fatture.size()];
                    d.numero = r.numero_documento;
                    d.data_documento = schermo(r.data_documento);
                    if (r.data_documento > quando) d.data_registrazione = d.data_documento;
                }
                d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
            } else {
                // Against the first purchase still posted.
                const core::RecMovContabile* fattura = nullptr;
                for (const auto& [n, r] : f.prime)
                    if (r.tipo_documento == journal::CAUSALE_FATTURA_ACQUISTO) {
                        fattura = &r;
                        break;
                    }
                if (!fattura) return Riuscita::Nulla;
                d.tipo = postings::TipoAcquisto::NotaCredito;
                d.numero = "NC-" + prossimo("NC");
                d.descrizione = "Nota credito";
                d.riferimento_numero = fattura->numero_documento;
                d.riferimento_data = schermo(fattura->data_documento);
                d.righe.resize(postings::RIGHE_NOTA_CREDITO_FORNITORE);
            }
            d.righe[0] = riga(MERCI, imponibile, iva, codice.c_str());
            d.totale = postings::ricalcola_totale(d.righe);
            const auto r = postings::registra_acquisto(c, d);
            detto = (p.azione == Azione::NotaCredito ? std::string("nota di credito ") : "acquisto ") + d.numero +
                    " di " + d.fornitore + " del " + d.data_documento + (d.differita ? " (iva differita)" : "") +
                    " protocollo " + d.protocollo + " sezione " + sezione + " registrato il " +
                    d.data_registrazione + (r.numero.empty() ? "" : ": n. " + r.numero);
            if (r.esito == postings::EsitoAcquisto::Registrato &&
                d.tipo == postings::TipoAcquisto::NotaCredito)
                accreditate_[d.sezione + "/" + d.protocollo] = {d.riferimento_numero, d.riferimento_data};
            if (r.esito == postings::EsitoAcquisto::Registrato)
                intestatari_["A" + d.sezione + "/" + d.protocollo] = d.fornitore;
            const Riuscita e = salvato(r, postings::EsitoAcquisto::Registrato, &c);
            if (e == Riuscita::Fatto) entra(c, documento_della_registrazione(c, r.numero), entrato(d));
            return e;
        }
        case Azione::Vendita:
        case Azione::VenditaRate: {
            postings::FatturaVendita v;
            v.data_registrazione = v.data_documento = schermo(quando);
            v.numero = prossimo("fv" + sezione);
            v.descrizione = "Fattura vendita";
            v.cliente = p.azione == Azione::Vendita ? CLIENTE : CLIENTE_RATE;
            v.sezione = sezione;
            v.differita = p.azione == Azione::Vendita ? p.b % 3 == 0 : p.b % 3 != 1;
            v.righe[0] = riga(RICAVI, imponibile, iva);
            v.totale = postings::ricalcola_totale(v.righe);
            const auto r = postings::registra_fattura(c, v);
            detto = "vendita " + v.numero + " a " + v.cliente + (v.differita ? " (iva differita)" : "") +
                    " sezione " + sezione + " del " + schermo(quando) + (r.numero.empty() ? "" : ": n. " + r.numero);
            if (r.esito == postings::EsitoVendita::Registrata) intestatari_["V" + v.sezione + "/" + v.numero] = v.cliente;
            const Riuscita e = salvato(r, postings::EsitoVendita::Registrata, &c);
            if (e == Riuscita::Fatto) entra(c, documento_della_registrazione(c, r.numero), entrato(v));
            return e;
        }
        default: return Riuscita::Nulla;
    }
}

Riuscita Mondo::esegui(const Passo& p, const Foto& f, std::string& detto) {
    core::Contesto& c = ctx();
    const std::vector<std::string> numeri = registrazioni(f);
    auto scelta = [&](uint32_t x) { return numeri.empty() ? std::string() : numeri[x % numeri.size()]; };
    const std::string quando = data(f, p.tardi, p.a);
    const std::string sezione = p.b % 4 == 3 ? "2" : "1";
    const int64_t k = 1 + static_cast<int64_t>(p.a % 20);
    const Valuta imponibile = Valuta::da_centesimi(5000 * k), iva = Valuta::da_centesimi(1100 * k);
    switch (p.azione) {
        case Azione::Acquisto:
        case Azione::NotaCredito:
        case Azione::Vendita:
        case Azione::AcquistoCondiviso:
        case Azione::VenditaRate:
            return documento(c, p, f, quando, detto);
        case Azione::Generico: {
            journal::MovimentoGenerico g;
            g.data_registrazione = schermo(quando);
            g.descrizione = "Giroconto";
            g.righe[0] = {MERCI, "", imponibile, {}};
            g.righe[1] = {BANCA, "", {}, imponibile};
            const auto r = journal::registra_movimento_generico(c, g);
            detto = "generico del " + schermo(quando) + (r.numero.empty() ? "" : ": n. " + r.numero);
            if (r.esito != journal::EsitoRegistrazione::Registrata) return Riuscita::Rifiutato;
            parla(r.registrato);
            return Riuscita::Fatto;
        }
        case Azione::Incasso:
        case Azione::Pagamento: {
            const bool fornitori = p.azione == Azione::Pagamento;
            const std::vector<vat::VoceSospesa> aperte =
                postings::voci_aperte(c, fornitori ? postings::differita_pagamento() : postings::differita_incasso());
            if (aperte.empty()) return Riuscita::Nulla;
            return paga(fornitori, aperte[p.b % aperte.size()], quando, detto);
        }
        case Azione::PagamentoRata: {
            // An open item of a document another of whose items was paid or collected: paid on that day.
            const bool fornitori = p.b % 2 == 0;
            const std::vector<vat::VoceSospesa> aperte =
                postings::voci_aperte(c, fornitori ? postings::differita_pagamento() : postings::differita_incasso());
            std::vector<std::pair<const vat::VoceSospesa*, std::string>> rate;
            for (const vat::VoceSospesa& v : aperte)
                for (const auto& [_, x] : f.sospese)
                    if (x.fornitori == fornitori && !x.data_incasso.empty() && x.parte == v.rec.codice_conto &&
                        x.data_documento == v.rec.data_documento &&
                        x.documento == std::string(fornitori ? "A" : "V") + core::sezione_di(v.rec.registro) + "/" +
                                           std::to_string(std::atoi((fornitori ? v.rec.numero_protocollo
                                                                               : v.rec.numero_documento).c_str()))) {
                        rate.emplace_back(&v, x.data_incasso);
                        break;
                    }
            if (rate.empty()) return Riuscita::Nulla;
            const auto& [voce, giorno] = rate[p.a % rate.size()];
            return paga(fornitori, *voce, giorno, detto);
        }
        case Azione::Giornale:
        case Azione::GiornaleAltrove: {
            const journal::StatoGiornale st = journal::leggi_stato_giornale(c);
            if (!st.dalla_proposta) return Riuscita::Nulla;
            std::string dalla = *st.dalla_proposta;
            if (anno_.aprile && st.letti.ultima_data.empty()) dalla = giorno(PRIMO_APRILE);
            const int mese = std::atoi(dalla.substr(4, 2).c_str());
            const int fino = p.b % 5 == 4 ? 12 : std::min(12, mese + static_cast<int>(p.b % 2));
            const std::string alla = std::max(dalla, giorno(fine_del_mese(fino)));
            std::function<void()> durante;
            std::string tolto;
            Riuscita altrove = Riuscita::Nulla;
            if (p.azione == Azione::GiornaleAltrove) {
                const std::string numero = scelta(p.a);
                if (numero.empty()) return Riuscita::Nulla;
                durante = [&, numero] {
                    std::string d;
                    altrove = elimina(altro().ctx, numero, d);
                    tolto = "; l'altra postazione, durante la stampa: " + d +
                            (altrove == Riuscita::Fatto ? ""
                                                        : altrove == Riuscita::Rifiutato ? " (rifiutata)" : " (nulla)");
                };
            }
            const Riuscita r = giornale(dalla, alla, durante, detto);
            detto += tolto;
            // The other PC's removal is a step done, whatever the print's fate: a refused print is checked by
            // what the prints hold, not by files unchanged.
            return r == Riuscita::Rifiutato && altrove == Riuscita::Fatto ? Riuscita::Fatto : r;
        }
        case Azione::Registro:
            return registro(p.a % 2 == 0, p.b % 3 == 2 ? "2" : "1", detto);
        case Azione::RegistroAltrove: {
            // The other PC removes a purchase or sale of the register while its month goes out.
            const bool acquisti = p.a % 2 == 0;
            std::vector<std::string> documenti;
            for (const std::string& n : numeri) {
                const core::RecMovContabile& r = f.prime.at(n);
                if (r.registro_iva.empty()) continue;
                if (acquisti ? r.tipo_documento != journal::CAUSALE_FATTURA_VENDITA
                             : r.tipo_documento == journal::CAUSALE_FATTURA_VENDITA)
                    documenti.push_back(n);
            }
            if (documenti.empty()) return Riuscita::Nulla;
            const std::string numero = documenti[p.b % documenti.size()];
            const std::string sezione_doc = core::sezione_di(f.prime.at(numero).registro_iva);
            std::string tolto;
            Riuscita altrove = Riuscita::Nulla;
            const Riuscita r = registro(acquisti, sezione_doc, detto, [&] {
                std::string d;
                altrove = elimina(altro().ctx, numero, d);
                tolto = "; l'altra postazione, durante la stampa: " + d +
                        (altrove == Riuscita::Fatto ? "" : altrove == Riuscita::Rifiutato ? " (rifiutata)" : " (nulla)");
            });
            detto += tolto;
            return r == Riuscita::Rifiutato && altrove == Riuscita::Fatto ? Riuscita::Fatto : r;
        }
        case Azione::Liquidazione:
            return liquidazione(f, detto);
        case Azione::Elimina: {
            const std::string numero = scelta(p.a);
            if (numero.empty()) return Riuscita::Nulla;
            return elimina(c, numero, detto);
        }
        case Azione::Rivedi: {
            const std::string numero = scelta(p.b);
            if (numero.empty()) return Riuscita::Nulla;
            return rivedi(numero, {{core::DATA_REGISTRAZIONE, quando}, {core::DATA_DOCUMENTO, quando}}, detto);
        }
        case Azione::Corrispettivo:
            return corrispettivo(quando, imponibile, iva, detto);
        case Azione::RigaManuale: {
            vat::RigaManuale r;
            r.registro = static_cast<vat::Registro>(p.b % 3);
            r.sezione = r.registro == vat::Registro::Corrispettivi ? "1" : sezione;
            r.data_registrazione = r.data_documento = schermo(quando);
            r.imponibile = imponibile;
            r.imposta = iva;
            r.codice_iva = "22";
            switch (r.registro) {
                case vat::Registro::Acquisti:
                    r.protocollo = prossimo("prot" + r.sezione);
                    r.documento_fornitore = "M-" + prossimo("M");
                    r.intestatario = FORNITORE;
                    break;
                case vat::Registro::Vendite:
                    r.numero = prossimo("fv" + r.sezione);
                    r.intestatario = CLIENTE;
                    r.differita = p.b % 5 == 0;
                    break;
                case vat::Registro::Corrispettivi: r.numero = prossimo("co" + r.sezione); break;
            }
            return riga_manuale(r, detto);
        }
        case Azione::AnnullaDocumento: {
            if (p.b % 3 != 0) {
                if (senza_prima_.empty()) return Riuscita::Nulla;
                return annulla_documento(p.a % senza_prima_.size(), detto);
            }
            // The register lines of a posted purchase or sale: the journal keeps the posting.
            std::vector<const core::RecMovContabile*> documenti;
            for (const std::string& n : numeri) {
                const core::RecMovContabile& r = f.prime.at(n);
                if (!r.registro_iva.empty() && (r.tipo_documento == journal::CAUSALE_FATTURA_ACQUISTO ||
                                                r.tipo_documento == journal::CAUSALE_NOTA_CREDITO_FORNITORE ||
                                                r.tipo_documento == journal::CAUSALE_FATTURA_VENDITA))
                    documenti.push_back(&r);
            }
            if (documenti.empty()) return Riuscita::Nulla;
            const core::RecMovContabile& r = *documenti[p.a % documenti.size()];
            const bool acquisti = r.tipo_documento != journal::CAUSALE_FATTURA_VENDITA;
            const vat::DocumentoRegistro d{acquisti ? vat::Registro::Acquisti : vat::Registro::Vendite,
                                           core::sezione_di(r.registro_iva),
                                           // as the register shows it, without the journal's zeros
                                           std::to_string(std::atoi((acquisti ? r.numero_protocollo
                                                                               : r.numero_documento).c_str())),
                                           acquisti ? std::string() : schermo(r.data_documento)};
            const Riuscita x = annulla_documento(d, detto);
            if (x == Riuscita::Fatto) {
                scuciti_.insert(r.numero_registrazione);
                // Its register lines gone, so are its items: one annulled by hand before is no difference any more.
                const std::string documento = documento_iva(journal::chiave_iva_della_registrazione(r));
                voci_annullate_.erase(documento);
                // A sale's items of its date go, those added by hand too.
                for (const auto& [k, v] : f.sospese)
                    if (!acquisti && v.documento == documento && v.data_documento == r.data_documento &&
                        chiavi_a_mano_.erase(k))
                        voci_a_mano_[documento] -= v.imposta;
            }
            detto = "annulla le righe iva della registrazione n. " + r.numero_registrazione + " (" + r.tipo_documento +
                    " del " + schermo(r.data_registrazione) + ")" + detto;
            return x;
        }
        case Azione::Chiusura:
            return chiusura(static_cast<reports::TipoChiusura>(p.b % 3), p.a % 4 == 0 ? giorno(ULTIMO_GIORNO) : quando,
                            detto);
        case Azione::Annulla: {
            std::vector<std::pair<std::string, journal::TipoAnnullamento>> sole;
            for (const std::string& n : numeri) {
                const journal::Smistamento s = journal::smista(f.prime.at(n), ANNO);
                if (s.azione == journal::Azione::Annullamento && s.annullamento) sole.emplace_back(n, *s.annullamento);
            }
            if (sole.empty()) return Riuscita::Nulla;
            const auto& [numero, tipo] = sole[p.a % sole.size()];
            detto = "annulla n. " + numero + " (" + f.prime.at(numero).tipo_documento + " del " +
                    schermo(f.prime.at(numero).data_registrazione) + ")";
            return annulla(c, tipo, numero);
        }
        case Azione::RistampaLiquidazione: {
            std::vector<int> liquidati;
            for (const Stampa& s : f.stampe)
                if (s.libro == core::LIBRO_LIQUIDAZIONE && !s.ristampa)
                    liquidati.push_back(std::atoi(s.periodo.c_str() + 1));
            if (liquidati.empty()) return Riuscita::Nulla;
            const Riuscita r = liquidazione(liquidati[p.a % liquidati.size()], detto);
            detto += " di nuovo";
            return r;
        }
        case Azione::CodiceIva: {
            // The code made non-deductible or deductible again, or its rate changed, as the table's window saves it.
            vat::TabellaIva t = vat::carica_tabella(c);
            const auto riga = std::find_if(t.begin(), t.end(), [](const vat::RigaTabella& x) {
                return vat::codice_piegato(x.codice) == vat::codice_piegato(CODICE_VARIATO);
            });
            if (riga == t.end()) return Riuscita::Nulla;
            detto = "codice iva " + std::string(CODICE_VARIATO);
            cambia_codice(*riga, p.b % 2 == 0, detto);
            return salva_tabella(t);
        }
        case Azione::CodiceNuovo: {
            // The instalment supplier's new documents' code: its rate or share changed, or a new one entered in the
            // first empty row, for the documents to come.
            vat::TabellaIva t = vat::carica_tabella(c);
            if (p.b % 3 == 0) {
                const auto riga = std::find_if(t.begin(), t.end(), [&](const vat::RigaTabella& x) {
                    return vat::codice_piegato(x.codice) == vat::codice_piegato(codice_rate_);
                });
                if (riga == t.end()) return Riuscita::Nulla;
                detto = "codice iva " + codice_rate_;
                cambia_codice(*riga, p.a % 2 == 0, detto);
                return salva_tabella(t);
            }
            const auto riga =
                std::find_if(t.begin(), t.end(), [](const vat::RigaTabella& x) { return x.codice.empty(); });
            if (riga == t.end() || codici_nuovi_ >= 9) return Riuscita::Nulla;
            const std::string codice = "N" + std::to_string(codici_nuovi_ + 1);
            *riga = {codice, Valuta::da_centesimi(p.a % 2 ? 1000 : 900), p.a % 3 == 0, "Codice nuovo"};
            detto = "nuovo codice iva " + codice + " all'aliquota " + riga->aliquota.formatta() +
                    (riga->indetraibile ? ", indetraibile" : "") + ", per i documenti nuovi";
            const Riuscita r = salva_tabella(t);
            if (r == Riuscita::Fatto) {
                ++codici_nuovi_;
                codice_rate_ = codice;
            }
            return r;
        }
        case Azione::ModificaPagato: {
            // A purchase or sale one of whose deferred items was paid or collected: deleted, or revised.
            const std::vector<std::string> pagati = documenti_pagati(f);
            if (pagati.empty()) return Riuscita::Nulla;
            const std::string numero = pagati[p.a % pagati.size()];
            if (p.b % 2 == 0) return elimina(c, numero, detto);
            return rivedi(numero, {{core::DATA_REGISTRAZIONE, quando}, {core::DATA_DOCUMENTO, quando}}, detto);
        }
        case Azione::AnnoDopo: {
            // An open item of this year's documents paid or collected in January of the next year.
            const bool fornitori = p.b % 2 == 0;
            const std::vector<vat::VoceSospesa> aperte =
                postings::voci_aperte(c, fornitori ? postings::differita_pagamento() : postings::differita_incasso());
            if (aperte.empty()) return Riuscita::Nulla;
            const std::unique_ptr<test::IstanzaProva> dopo = anno_dopo();
            if (!dopo) {
                detto = "anno " + std::string(ANNO_DOPO) + " rifiutato";
                return Riuscita::Rifiutato;
            }
            return paga(fornitori, aperte[p.b / 2 % aperte.size()], std::string(ANNO_DOPO) + "01" + due(1 + p.a % 31),
                        detto, &dopo->ctx);
        }
        case Azione::RiapriPagato: {
            // A paid or collected document, in this year or the next: a revision that leaves its amounts goes
            // through; a deletion, the annulment of its open instalment or of its VAT line alone is refused.
            const std::vector<std::string> pagati = documenti_pagati(f);
            if (pagati.empty()) return Riuscita::Nulla;
            const std::string numero = pagati[p.a % pagati.size()];
            const std::string documento = documento_iva(journal::chiave_iva_della_registrazione(f.prime.at(numero)));
            Riuscita r = Riuscita::Nulla;
            switch (p.b % 4) {
                case 0: r = elimina(c, numero, detto); break;
                case 1:
                    // Its description, or its registration alone moved: its amounts stay.
                    if (p.a % 2) return rivedi(numero, {{core::DATA_REGISTRAZIONE, quando}}, detto);
                    return rivedi(numero, {}, detto, nullptr, "Fattura rivista");
                case 2:
                    // One of its own: an item added by hand that kept a date the document no longer has is not.
                    for (const auto& [k, v] : f.sospese)
                        if (v.documento == documento && v.data_incasso.empty() && del_documento(f, v)) {
                            r = annulla_voce(v.fornitori, k.substr(3), detto);
                            break;
                        }
                    break;
                default:
                    for (const std::string& k : f.righe.at(numero))
                        if (conto_iva(f.conti.at(k))) {
                            r = annulla_riga(numero, k, false, detto);
                            break;
                        }
                    break;
            }
            detto += " di " + documento + ", pagato";
            if (r == Riuscita::Fatto) tolti_.push_back(detto);
            return r;
        }
        case Azione::SalvaAltrove:
        case Azione::RivediAltrove: {
            // While a book's print for good shows its preview, the other PC saves a late document, or revises a
            // posting to another date.
            std::string fatto;
            Riuscita altrove = Riuscita::Nulla;
            const std::string numero = scelta(p.b);
            if (p.azione == Azione::RivediAltrove && numero.empty()) return Riuscita::Nulla;
            auto durante = [&] {
                std::string d;
                if (p.azione == Azione::SalvaAltrove) {
                    Passo x = p;
                    x.azione = p.a % 2 ? Azione::Acquisto : Azione::Vendita;
                    altrove = documento(altro().ctx, x, f, data(f, true, p.a / 2), d);
                } else {
                    altrove = rivedi(numero, {{core::DATA_REGISTRAZIONE, quando}, {core::DATA_DOCUMENTO, quando}}, d,
                                     &altro().ctx);
                }
                fatto = "; l'altra postazione, durante la stampa: " + d +
                        (altrove == Riuscita::Fatto ? "" : altrove == Riuscita::Rifiutato ? " (rifiutata)" : " (nulla)");
            };
            Riuscita r = Riuscita::Nulla;
            switch (p.b % 3) {
                case 0: {
                    const journal::StatoGiornale st = journal::leggi_stato_giornale(c);
                    if (!st.dalla_proposta) return Riuscita::Nulla;
                    std::string dalla = *st.dalla_proposta;
                    if (anno_.aprile && st.letti.ultima_data.empty()) dalla = giorno(PRIMO_APRILE);
                    const int mese = std::atoi(dalla.substr(4, 2).c_str());
                    r = giornale(dalla, std::max(dalla, giorno(fine_del_mese(mese))), durante, detto);
                    break;
                }
                case 1: r = registro(p.a % 4 < 2, p.a % 5 == 4 ? "2" : "1", detto, durante); break;
                default: r = liquidazione(f, detto, durante); break;
            }
            if (r == Riuscita::Nulla) return Riuscita::Nulla;
            detto += fatto;
            return r == Riuscita::Rifiutato && altrove == Riuscita::Fatto ? Riuscita::Fatto : r;
        }
        case Azione::LiquidazioneAnnuale: {
            // It reads only: a step that changes nothing.
            const std::optional<vat::Saldo> s = liquidazione_annuale();
            detto = "liquidazione annuale" + (s ? ": " + s->saldo.formatta() : std::string(" rifiutata"));
            return Riuscita::Nulla;
        }
        case Azione::CodiceBattuto: {
            // As a bookkeeper may type it: in lower case, or with a blank after it.
            static const char* const acquisti[] = {"i2", "4 ", "5 ", "i4"};
            static const char* const vendite[] = {"4 ", "5 "};
            const bool acquisto = p.b % 2 == 0;
            codice_battuto_ = acquisto ? acquisti[p.a % 4] : vendite[p.a % 2];
            Passo x = p;
            x.azione = acquisto ? Azione::Acquisto : Azione::Vendita;
            const Riuscita r = documento(c, x, f, quando, detto);
            detto += ", codice iva battuto \"" + codice_battuto_ + "\"";
            codice_battuto_.clear();
            return r;
        }
        case Azione::CodiceTolto: {
            // A code some registered document uses, emptied, renamed, or emptied and entered again in a free row with
            // the other share, as the table's window saves it once its questions are answered yes.
            std::vector<std::string> usati;
            for (const auto& [_, e] : entrati_)
                if (!e.codice.empty() && std::find(usati.begin(), usati.end(), e.codice) == usati.end())
                    usati.push_back(e.codice);
            if (usati.empty()) return Riuscita::Nulla;
            const std::string codice = usati[p.a % usati.size()];
            vat::TabellaIva t = vat::carica_tabella(c);
            const auto riga = std::find_if(t.begin(), t.end(), [&](const vat::RigaTabella& x) {
                return !x.codice.empty() && vat::codice_piegato(x.codice) == codice;
            });
            if (riga == t.end()) return Riuscita::Nulla;
            detto = "codice iva " + codice + " in uso";
            switch (p.b % 3) {
                case 0:
                    *riga = {};
                    detto += " tolto dalla tabella";
                    break;
                case 1:
                    riga->codice = "Z" + std::to_string(p.a % 10);
                    detto += " chiamato " + riga->codice;
                    break;
                default: {
                    const vat::RigaTabella com_era = *riga;
                    *riga = {};
                    const auto libera = std::find_if(t.begin() + 1, t.end(),
                                                     [](const vat::RigaTabella& x) { return x.codice.empty(); });
                    if (libera == t.end()) return Riuscita::Nulla;
                    *libera = com_era;
                    libera->indetraibile = !com_era.indetraibile;
                    detto += " tolto e scritto di nuovo " +
                             std::string(libera->indetraibile ? "indetraibile" : "detraibile");
                    break;
                }
            }
            return salva_tabella(t);
        }
        case Azione::TabellaAltrove: {
            // The table's window open on the other PC; this PC enters a code and registers a purchase with it; the
            // other PC then saves what its window shows, a description changed.
            core::Contesto& b = altro().ctx;
            const vat::TabellaIva aperta = vat::carica_tabella(b);
            vat::TabellaIva vista = aperta;
            vat::TabellaIva t = vat::carica_tabella(c);
            const auto libera =
                std::find_if(t.begin() + 1, t.end(), [](const vat::RigaTabella& x) { return x.codice.empty(); });
            if (libera == t.end() || codici_altrove_ >= 9) return Riuscita::Nulla;
            const std::string codice = "M" + std::to_string(++codici_altrove_);
            *libera = {codice, Valuta::da_centesimi(p.a % 2 ? 2300 : 800), p.a % 3 == 0, "Codice nuovo"};
            detto = "nuovo codice iva " + codice + " all'aliquota " + libera->aliquota.formatta();
            if (salva_tabella(t) != Riuscita::Fatto) return Riuscita::Rifiutato;
            codice_battuto_ = codice;
            Passo x = p;
            x.azione = Azione::Acquisto;
            std::string d;
            const Riuscita r = documento(c, x, f, quando, d);
            codice_battuto_.clear();
            detto += "; " + d;
            for (vat::RigaTabella& riga : vista)
                if (vat::codice_piegato(riga.codice) == "22") riga.descrizione = "Ordinaria 22%";
            const Riuscita altrove = salva_tabella(vista, &b, &aperta);
            detto += std::string("; l'altra postazione registra la tabella aperta prima") +
                     (altrove == Riuscita::Fatto ? "" : " (rifiutata)");
            return r;
        }
        case Azione::RivediCodice: {
            // A purchase or sale given, row by row, the other code of its rate: 22 and I2, 4 and I4.
            std::vector<std::string> documenti;
            for (const std::string& n : numeri) {
                const core::RecMovContabile& r = f.prime.at(n);
                if (r.tipo_documento == journal::CAUSALE_FATTURA_ACQUISTO ||
                    r.tipo_documento == journal::CAUSALE_FATTURA_VENDITA)
                    documenti.push_back(n);
            }
            if (documenti.empty()) return Riuscita::Nulla;
            const std::string numero = documenti[p.a % documenti.size()];
            const std::string documento = documento_della_registrazione(c, numero);
            const auto e = entrati_.find(documento);
            if (e == entrati_.end()) return Riuscita::Nulla;
            static const std::map<std::string, std::string> gemelli = {
                {"22", "I2"}, {"I2", "22"}, {"4", "I4"}, {"I4", "4"}};
            const auto g = gemelli.find(e->second.codice);
            if (g == gemelli.end()) return Riuscita::Nulla;
            const std::vector<std::string> pagati = documenti_pagati(f);
            const bool pagato = std::find(pagati.begin(), pagati.end(), numero) != pagati.end();
            const Riuscita r = rivedi(numero, {}, detto, nullptr, {}, g->second);
            if (pagato) {
                detto += ", pagato";
                if (r == Riuscita::Fatto)
                    pagati_cambiati_.push_back(documento + ", pagato, è stato rivisto con il codice " + g->second);
            }
            return r;
        }
        case Azione::ToccaPagato: {
            // Each way a part of a document is written apart from its revision, tried on a paid one: its due date
            // changed or deleted, a register line added to it, its register lines annulled, its payment's item
            // reference emptied. Every one is refused while the payment stands.
            const std::vector<std::string> pagati = documenti_pagati(f);
            if (pagati.empty()) return Riuscita::Nulla;
            const std::string numero = pagati[p.a % pagati.size()];
            const core::RecMovContabile& prima = f.prime.at(numero);
            const bool acquisti = prima.tipo_documento != journal::CAUSALE_FATTURA_VENDITA;
            const std::string documento = documento_iva(journal::chiave_iva_della_registrazione(prima));
            const std::string numero_registro = std::to_string(
                std::atoi((acquisti ? prima.numero_protocollo : prima.numero_documento).c_str()));
            Riuscita r = Riuscita::Nulla;
            switch (p.b % 5) {
                case 0:
                case 1: {
                    // Its due dates as "Scadenzario" > "Variazione" lists them: its party's, of its number and date
                    // (another supplier's purchase may share them); a purchase's, of its registration where the due
                    // date names one (the same invoice may be registered twice).
                    const auto intestatario = intestatari_.find((acquisti ? "A" : "V") +
                                                                core::sezione_di(prima.registro_iva) + "/" +
                                                                numero_registro);
                    if (intestatario == intestatari_.end()) return Riuscita::Nulla;
                    char protocollo[8];
                    std::snprintf(protocollo, sizeof protocollo, "%05d", std::atoi(numero_registro.c_str()));
                    const std::string registrazione = core::sezione_di(prima.registro_iva) + protocollo;
                    std::vector<std::string> chiavi;
                    for (const auto& [k, x] : f.scadenze)
                        if (k.starts_with(acquisti ? "sf/" : "sd/") && parte(x.parte) == intestatario->second &&
                            (!acquisti || x.registrazione.empty() || x.registrazione == registrazione) &&
                            giorno_di(x.data_documento) == prima.data_documento &&
                            (acquisti ? x.numero_documento == prima.numero_documento
                                      : std::atoi(x.numero_documento.c_str()) == std::atoi(prima.numero_documento.c_str())))
                            chiavi.push_back(k.substr(3));
                    if (chiavi.empty()) return Riuscita::Nulla;
                    const std::string chiave = chiavi[p.a / 7 % chiavi.size()];
                    const auto registro = acquisti ? duedates::RegistroScadenze::Fornitori
                                                   : duedates::RegistroScadenze::ClientiRd;
                    const duedates::EsitoModifica e =
                        p.b % 5 == 0 ? duedates::varia_scadenza(c, registro, chiave, Valuta::da_centesimi(100),
                                                                std::string("30/04/") + ANNO)
                                     : duedates::elimina_scadenza(c, registro, chiave);
                    detto = std::string(p.b % 5 == 0 ? "varia" : "elimina") + " la scadenza " + chiave;
                    r = e == duedates::EsitoModifica::Fatta ? Riuscita::Fatto : Riuscita::Rifiutato;
                    break;
                }
                case 2: {
                    // A second line in its register, by hand.
                    vat::RigaManuale m;
                    m.registro = acquisti ? vat::Registro::Acquisti : vat::Registro::Vendite;
                    m.sezione = core::sezione_di(prima.registro_iva);
                    m.data_registrazione = m.data_documento = schermo(std::max(prima.data_registrazione, quando));
                    m.imponibile = imponibile;
                    m.imposta = iva;
                    m.codice_iva = "22";
                    if (acquisti) {
                        m.protocollo = numero_registro;
                        m.documento_fornitore = prima.numero_documento;
                        m.intestatario = intestatari_.count("A" + m.sezione + "/" + numero_registro)
                                             ? intestatari_.at("A" + m.sezione + "/" + numero_registro)
                                             : FORNITORE;
                    } else {
                        m.numero = numero_registro;
                        m.data_documento = schermo(prima.data_documento);
                        m.intestatario = intestatari_.count("V" + m.sezione + "/" + numero_registro)
                                             ? intestatari_.at("V" + m.sezione + "/" + numero_registro)
                                             : CLIENTE;
                    }
                    r = riga_manuale(m, detto);
                    break;
                }
                case 3: {
                    const vat::DocumentoRegistro d{acquisti ? vat::Registro::Acquisti : vat::Registro::Vendite,
                                                   core::sezione_di(prima.registro_iva), numero_registro,
                                                   acquisti ? std::string() : schermo(prima.data_documento)};
                    r = annulla_documento(d, detto);
                    if (r == Riuscita::Fatto) scuciti_.insert(numero);
                    detto = "annulla le righe iva" + detto;
                    break;
                }
                default: {
                    // The item reference of the line of a payment that names it, emptied.
                    for (const auto& [n, inc] : incassi_) {
                        if (inc.fornitori != acquisti || !f.righe.count(n)) continue;
                        if (!std::any_of(f.sospese.begin(), f.sospese.end(), [&](const auto& x) {
                                return x.second.documento == documento && !x.second.data_incasso.empty() &&
                                       std::find(inc.voci.begin(), inc.voci.end(), x.first.substr(3)) != inc.voci.end();
                            }))
                            continue;
                        auto riferimento = [&](const std::string& k) {
                            core::File<core::RecMovContabile> mc;
                            core::RecMovContabile r;
                            if (core::apri_mov_contabili(c, mc) != core::STATO_OK) return std::string();
                            if (mc.leggi_uguale(k, r) != core::STATO_OK) r = {};
                            core::chiudi_mov_contabili(c, mc);
                            return r.riferimento_partita;
                        };
                        // A line whose item is one the document's own posting opened, on the same account: a
                        // collection's own item, or one on an account of no party, takes nothing from it.
                        std::set<std::pair<std::string, std::string>> voci;
                        for (const std::string& k : f.righe.at(numero))
                            if (const std::string rif = riferimento(k); !rif.empty()) voci.emplace(f.conti.at(k), rif);
                        for (const std::string& k : f.righe.at(n))
                            if (voci.count({f.conti.at(k), riferimento(k)})) {
                                const journal::EsitoRiferimento e = journal::elimina_riferimenti(c, {k});
                                detto = "toglie il riferimento partita della riga " + k + " del pagamento n. " + n;
                                r = e == journal::EsitoRiferimento::Fatto ? Riuscita::Fatto : Riuscita::Rifiutato;
                                break;
                            }
                        break;
                    }
                    break;
                }
            }
            if (r == Riuscita::Nulla) return r;
            detto += " di " + documento + ", pagato";
            if (r == Riuscita::Fatto) pagati_cambiati_.push_back(detto);
            return r;
        }
        case Azione::Ripristino: return ripristino(p, f, detto);
        case Azione::ToccaDopo: return tocca_dopo(p, f, detto);
        case Azione::RiferimentoProprio: return riferimento_proprio(p, f, detto);
        case Azione::Trasferimento: {
            // "Trasferimento partite aperte" in the next year, answered yes: once; a second run is refused with
            // nothing written in that year.
            const std::unique_ptr<test::IstanzaProva> dopo = anno_dopo();
            detto = "trasferimento partite aperte nel " + std::string(ANNO_DOPO);
            if (!dopo) {
                detto += ": anno rifiutato";
                return Riuscita::Rifiutato;
            }
            const std::string db = az_.amb.store.percorso_database(core::Ambito::Anno, "AB", ANNO_DOPO);
            const std::string prima = trasferito_ ? dump(db) : std::string();
            if (!trasferito_) return trasferisci(dopo->ctx);
            const duedates::EsitoTrasferimento e = duedates::trasferisci_partite_aperte(dopo->ctx);
            detto += " di nuovo";
            if (e != duedates::EsitoTrasferimento::GiaEffettuato)
                trasferimenti_sbagliati_.push_back("la seconda volta non dice \"Operazione già effettuata\"");
            else if (dump(db) != prima)
                trasferimenti_sbagliati_.push_back("la seconda volta cambia gli archivi del " + std::string(ANNO_DOPO));
            return Riuscita::Rifiutato;
        }
        case Azione::AnnullaRiga: {
            const std::string numero = scelta(p.a);
            if (numero.empty()) return Riuscita::Nulla;
            const std::vector<std::string>& righe = f.righe.at(numero);
            return annulla_riga(numero, righe[p.b % righe.size()], righe.size() == 1, detto);
        }
    }
    return Riuscita::Nulla;
}

// ---- The checks ----

// The row of `t` holding code `codice` (folded); none when no row holds it.
const vat::RigaTabella* riga_del_codice(const vat::TabellaIva& t, const std::string& codice) {
    for (const vat::RigaTabella& r : t)
        if (!r.codice.empty() && vat::codice_piegato(r.codice) == codice) return &r;
    return nullptr;
}

Riuscita Mondo::ripristino(const Passo& p, const Foto& f, std::string& detto) {
    const bool altrove = p.a % 4 == 0, con_elenco = p.b % 3 != 0;
    detto = "ripristino del backup di " + std::string(AZIENDA_COPIA) + " " + ANNO + " con gli archivi comuni" +
            (con_elenco ? " e l'elenco delle aziende" : "") + (altrove ? ", sull'altra postazione" : "");
    if (copia_.empty()) return Riuscita::Nulla;
    core::Contesto& c = altrove ? altro().ctx : ctx();
    core::MessaggiRegistrati& messaggi = altrove ? messaggi_b_ : az_.amb.messaggi;
    // What the closing word is to name: each code a line of this company uses that the backup holds otherwise.
    const vat::TabellaIva prima = vat::carica_tabella(c);
    std::set<std::string> usati, attesi;
    for (const RigaIva& r : f.righe_iva) usati.insert(r.codice);
    // So do a document's entry rows, which its revision loads again, while its posting stands: its register lines
    // annulled, they still hold its code.
    Db anno(az_.amb.store.percorso_database(core::Ambito::Anno, "AB", ANNO));
    for (const auto& r : anno.righe("SELECT numero_registrazione, colonna_3 FROM tt WHERE colonna_3 <> ''"))
        if (const auto i = f.prime.find(r[0]); i != f.prime.end())
            for (const char* t : {journal::CAUSALE_FATTURA_VENDITA, journal::CAUSALE_NOTA_CREDITO_CLIENTE,
                                  journal::CAUSALE_CORRISPETTIVO, journal::CAUSALE_FATTURA_ACQUISTO,
                                  journal::CAUSALE_NOTA_CREDITO_FORNITORE})
                if (i->second.tipo_documento == t) usati.insert(vat::codice_piegato(r[1]));
    for (const std::string& codice : usati) {
        const vat::RigaTabella* ora = riga_del_codice(prima, codice);
        const vat::RigaTabella* copia = riga_del_codice(tabella_copia_, codice);
        if (ora && (!copia || copia->aliquota != ora->aliquota || copia->indetraibile != ora->indetraibile ||
                    copia->descrizione != ora->descrizione))
            attesi.insert(codice);
    }
    const std::size_t gia_detti = messaggi.chiamate.size();
    const maintenance::RisultatoRipristino r =
        maintenance::esegui_ripristino(c, {copia_, false, {}, con_elenco}, {}, {});
    std::string parole;
    for (std::size_t i = gia_detti; i < messaggi.chiamate.size(); ++i) parole += messaggi.chiamate[i].prompt;
    if (r.esito != maintenance::EsitoRipristino::Effettuato) {
        // A table with no room for the codes to keep is the one refusal a sound restore gives here.
        if (parole.find("non ha posto per il codice") == std::string::npos)
            ripristini_sbagliati_.push_back(detto + ": non effettuato: " + parole);
        return Riuscita::Rifiutato;
    }
    std::set<std::string> nominati;
    const std::string titolo = maintenance::testo_codici_tenuti({});
    if (const auto i = parole.find(titolo); i != std::string::npos) {
        std::istringstream elenco(parole.substr(i + titolo.size()));
        for (std::string x; std::getline(elenco, x, ';');) {
            x = x.substr(x.find_first_not_of(' '));
            nominati.insert(vat::codice_piegato(x.substr(0, x.find(" ("))));
        }
    }
    if (nominati != attesi) {
        std::string a, n;
        for (const std::string& x : attesi) a += " " + x;
        for (const std::string& x : nominati) n += " " + x;
        ripristini_sbagliati_.push_back(detto + ": nomina i codici tenuti" + (n.empty() ? " nessuno" : n) +
                                        " invece di" + (a.empty() ? " nessuno" : a) + " (" + parole + ")");
    }
    // The codes that no line used went with the backup's table: the instalment supplier's new documents take
    // their old code again.
    const vat::TabellaIva dopo = vat::carica_tabella(ctx());
    for (const vat::RigaTabella& x : prima)
        if (!x.codice.empty() && !riga_del_codice(dopo, vat::codice_piegato(x.codice)))
            detto += "; tolto " + x.codice;
    if (!riga_del_codice(dopo, vat::codice_piegato(codice_rate_))) codice_rate_ = CODICE_VARIATO;
    return Riuscita::Fatto;
}

struct Rotto {
    std::string invariante, dettaglio;
};

const std::map<std::string, uint64_t>& attuali(const Foto& f, const std::string& libro) {
    if (libro == core::LIBRO_GIORNALE) return f.giornale;
    if (libro == core::LIBRO_LIQUIDAZIONE) return f.liquidazione;
    return f.registri;
}
std::string chiave_attuale(const std::string& libro, const std::string& voce) {
    return libro == core::LIBRO_GIORNALE || libro == core::LIBRO_LIQUIDAZIONE ? voce : libro + "/" + voce;
}

// A message that names, for one kind of date (of registration, of the document, ...), more than one first date
// it can take; and whether it names the next year besides a date. Empty when it names one date a kind.
std::string date_discordi(const std::string& prompt) {
    // A list of documents on one line names each one's date after its name.
    if (prompt.find("(con una data") != std::string::npos) return {};
    static const std::regex data("(data [a-z' ]+) non anteriore al (\\d\\d/\\d\\d/\\d\\d\\d\\d)");
    std::map<std::string, std::set<std::string>> dette;
    for (auto i = std::sregex_iterator(prompt.begin(), prompt.end(), data); i != std::sregex_iterator(); ++i)
        dette[(*i)[1]].insert((*i)[2]);
    const bool anno_dopo = prompt.find("Nessun periodo del " + std::string(ANNO) + " può più prendere") !=
                           std::string::npos;
    std::string elenco;
    for (const auto& [quale, date] : dette)
        if (date.size() > 1 || anno_dopo)
            for (const std::string& d : date) elenco += " " + quale + " " + d;
    return elenco.empty() ? elenco : elenco + (anno_dopo ? " e l'anno dopo" : "");
}

std::optional<Rotto> controlla(const Foto& prima, const Foto& dopo, Riuscita r,
                               const std::vector<core::MessaggiRegistrati::Chiamata>& chiamate) {
    if (r != Riuscita::Fatto && prima.archivi != dopo.archivi) {
        // Name the first table that differs.
        std::istringstream a(prima.archivi), b(dopo.archivi);
        std::string la, lb, tabella;
        while (std::getline(a, la) && std::getline(b, lb)) {
            if (!la.empty() && la[0] == '[') tabella = la;
            if (la != lb) break;
        }
        return Rotto{r == Riuscita::Nulla ? "un passo che non fa nulla non cambia nulla" : "un passo rifiutato non cambia nulla",
                     "cambiato " + tabella + ": " + la + " -> " + lb};
    }
    // What a print held then it holds now, as it was.
    std::map<std::string, const Stampa*> ora;
    for (const Stampa& s : dopo.stampe) ora[s.chiave] = &s;
    for (const Stampa& s : prima.stampe) {
        const auto i = ora.find(s.chiave);
        if (i == ora.end() || i->second->record != s.record)
            return Rotto{"una stampa in definitivo resta com'è uscita", s.libro + " " + s.periodo + " cambiata"};
    }
    // A settlement printed again holds what its first print held, no entry more or less, in whatever order it
    // meets them.
    std::map<std::string, const Stampa*> liquidazioni;
    auto in_ordine = [](std::vector<std::pair<std::string, uint64_t>> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (const Stampa& s : dopo.stampe) {
        if (s.libro != core::LIBRO_LIQUIDAZIONE) continue;
        const auto [prima_stampa, nuova] = liquidazioni.try_emplace(s.periodo, &s);
        if (nuova || in_ordine(s.voci) == in_ordine(prima_stampa->second->voci)) continue;
        std::map<std::string, uint64_t> a(prima_stampa->second->voci.begin(),
                                          prima_stampa->second->voci.end()),
            b(s.voci.begin(), s.voci.end());
        std::string diverse;
        for (const auto& [k, v] : b)
            if (!a.count(k) || a.at(k) != v) diverse += " " + k + (a.count(k) ? " (cambiata)" : " (in più)");
        for (const auto& [k, _] : a)
            if (!b.count(k)) diverse += " " + k + " (in meno)";
        return Rotto{"una ristampa rende la prima stampa", "liquidazione " + s.periodo + ":" + diverse};
    }
    std::map<std::string, std::map<std::string, std::string>> tenute;  // book: entry -> period
    std::map<std::string, const Stampa*> precedente;
    Valuta dare, avere;  // the journal's progressive totals, print after print
    for (const Stampa& s : dopo.stampe) {
        if (s.ristampa) continue;
        const auto& attuale = attuali(dopo, s.libro);
        int32_t righe = 0;
        std::optional<uint64_t> totali;
        for (const auto& [k, digest] : s.voci) {
            if (k == "+totali") totali = digest;
            if (k.starts_with("+")) continue;
            const auto a = attuale.find(chiave_attuale(s.libro, k));
            if (a == attuale.end())
                return Rotto{"ciò che una stampa tiene non cambia",
                             s.libro + " " + s.periodo + " tiene " + k + ", che negli archivi non c'è più"};
            if (a->second != digest)
                return Rotto{"ciò che una stampa tiene non cambia",
                             s.libro + " " + s.periodo + " tiene " + k + " diverso da com'è negli archivi"};
            const auto [t, nuova] = tenute[s.libro].try_emplace(k, s.periodo);
            if (!nuova)
                return Rotto{"ogni voce in una sola stampa", s.libro + ": " + k + " in " + t->second + " e in " +
                                                                  s.periodo};
            if (s.libro == core::LIBRO_GIORNALE) {
                righe += static_cast<int32_t>(dopo.righe.at(k).size());
                dare += dopo.somme.at(k).first;
                avere += dopo.somme.at(k).second;
            }
        }
        // The totals a print ends with are those the print before ended with, and its own lines.
        if (s.libro == core::LIBRO_GIORNALE && totali) {
            core::ImprontaStampa attese;
            attese.voce("+totali", [] { return std::string(); }) << dare.formatta() << avere.formatta();
            if (attese.digest("+totali") != totali)
                return Rotto{"numerazione e totali proseguono",
                             "il giornale " + s.periodo + " non chiude con i totali progressivi dare " +
                                 dare.formatta() + ", avere " + avere.formatta() +
                                 " delle righe che le sue stampe e le precedenti tengono"};
        }
        const Stampa* p = precedente[s.libro];
        precedente[s.libro] = &s;
        if (s.libro == core::LIBRO_GIORNALE) {
            if (s.ultima_riga - s.prima_riga + 1 != righe)
                return Rotto{"numerazione e totali proseguono",
                             "il giornale " + s.periodo + " numera le righe " + std::to_string(s.prima_riga) + "-" +
                                 std::to_string(s.ultima_riga) + " e tiene " + std::to_string(righe) + " righe"};
            if (p && s.prima_riga != p->ultima_riga + 1)
                return Rotto{"numerazione e totali proseguono",
                             "il giornale " + s.periodo + " inizia dalla riga " + std::to_string(s.prima_riga) +
                                 " dopo la " + std::to_string(p->ultima_riga)};
            const int da = indice(s.periodo.substr(0, 8)), fine = indice(p ? p->periodo.substr(9) : "");
            if (p && da != fine + 1 && da != fine)
                return Rotto{"numerazione e totali proseguono",
                             "il giornale " + s.periodo + " dopo " + p->periodo + " lascia dei giorni"};
        } else if (s.libro != core::LIBRO_LIQUIDAZIONE) {
            if (p && std::atoi(s.periodo.c_str()) != std::atoi(p->periodo.c_str()) + 1)
                return Rotto{"numerazione e totali proseguono",
                             s.libro + " " + s.periodo + " dopo " + p->periodo};
        }
    }
    // A step refused says why before it asks anything: no question is answered in vain.
    if (r == Riuscita::Rifiutato) {
        auto domanda = [](int stile) {
            return stile == core::MSG_SI_NO || stile == core::MSG_DOMANDA || stile == core::MSG_DOMANDA_NO ||
                   stile == core::MSG_ATTENZIONE_NO;
        };
        const auto q = std::find_if(chiamate.begin(), chiamate.end(), [&](const auto& c) { return domanda(c.stile); });
        if (q != chiamate.end())
            for (auto c = q + 1; c != chiamate.end(); ++c)
                if (!domanda(c->stile))
                    return Rotto{"un rifiuto viene prima di ogni domanda",
                                 "chiesto \"" + q->prompt + "\", poi detto \"" + c->prompt + "\""};
    }
    // A list of documents gives each its line; a message about one document names its date once.
    for (const auto& c : chiamate) {
        std::istringstream righe(c.prompt);
        for (std::string riga; std::getline(righe, riga);)
            if (const std::string d = date_discordi(riga); !d.empty())
                return Rotto{"ogni parola nomina una sola data", "dette:" + d + " in \"" + riga + "\""};
    }
    return std::nullopt;
}

// The lines the other PC's save stored that no print for good holds now: those a book still asks a date of. A
// print that went out meanwhile holding what the save stored (a revision that left what it showed as it was)
// took them as they are. A posting gone since is taken as it was stored.
core::Registrato non_tenute(core::Contesto& c, const Mondo::Detta& d) {
    core::RecMovContabile prima;
    if (d.numero.empty() || journal::prima_riga(c, d.numero, prima) != core::STATO_OK) return d.dove;
    core::StampeTenute tenute(c);
    std::vector<core::Tenuta> dove;
    core::Registrato ora;
    if (journal::tenute_della_registrazione(c, tenute, prima, dove, ora) != core::STATO_OK) return d.dove;
    auto tiene = [&](const std::string& libro) {
        return std::any_of(dove.begin(), dove.end(), [&](const core::Tenuta& t) { return t.libro == libro; });
    };
    core::Registrato libere;
    for (core::RigaRegistrata l : d.dove.righe) {
        if (tiene(core::LIBRO_GIORNALE)) l.giorno.clear();
        if (l.registro != core::RegistroIva::Nessuno &&
            tiene(core::libro_registro(l.registro == core::RegistroIva::Acquisti, l.sezione)))
            l.registro = core::RegistroIva::Nessuno, l.sezione.clear(), l.mese.clear();
        if (tiene(core::LIBRO_LIQUIDAZIONE)) l.mese_liquidazione.clear();
        if (!l.giorno.empty() || l.registro != core::RegistroIva::Nessuno || !l.mese_liquidazione.empty())
            libere.aggiungi(l);
    }
    return libere;
}

// What the driver did on the program's own word (a registration again after an annulment, the date a message
// named) and the program refused: a finding, not a step done.
std::optional<Rotto> seguiti(Mondo& m) {
    // A date the other PC was told while a print went on is still the one every book takes once the print is done.
    auto testo = [](const std::vector<core::PrimaData>& v) {
        std::string t;
        for (const core::PrimaData& d : v) t += std::string(" ") + d.data + " " + schermo(d.dal);
        return t.empty() ? std::string(" nessuna") : t;
    };
    for (const Mondo::Detta& d : m.date_dette()) {
        const std::vector<core::PrimaData> ora =
            core::prime_date(m.ctx(), m.ctx().hnd_pr, non_tenute(m.ctx(), d));
        const std::vector<core::PrimaData>& dette = d.date;
        if (ora != dette)
            return Rotto{"ogni data detta resta vera",
                         "all'altra postazione detto:" + testo(dette) + "; finita la stampa:" + testo(ora)};
    }
    if (const std::vector<std::string> p = m.pagati_cambiati(); !p.empty())
        return Rotto{"un documento pagato resta com'è", p.front()};
    if (const std::vector<std::string> c = m.cambiati_dopo(); !c.empty())
        return Rotto{"un passo rifiutato non cambia nulla", c.front()};
    if (const std::vector<std::string> l = m.liberi_rifiutati(); !l.empty())
        return Rotto{"un documento che nessun pagamento tiene si scrive", l.front()};
    if (const std::vector<std::string> t = m.trasferimenti_sbagliati(); !t.empty())
        return Rotto{"le partite aperte passano all'anno dopo una volta", t.front()};
    const std::vector<std::string> s = m.scoperte();
    if (s.empty()) return std::nullopt;
    return Rotto{"ciò che il programma propone è accettato", s.front()};
}

// A refusal that says a document is paid names, after "da", only collections and payments the test registered that
// still stand, each once: a line the transfer of open items carried into the next year is none, and no one could
// annul it.
std::optional<Rotto> nominati(const Mondo& m, const Foto& f,
                              const std::vector<core::MessaggiRegistrati::Chiamata>& chiamate) {
    const std::set<std::string> in_piedi = m.pagamenti_in_piedi(f);
    static const std::regex nome("(dal pagamento|dall'incasso|dal giroconto)( n\\. [^ ]+)? del [0-9]{2}/[0-9]{2}/[0-9]{4}");
    for (const auto& c : chiamate) {
        if (c.prompt.find("è stata girata") == std::string::npos &&
            c.prompt.find("sono state chiuse") == std::string::npos)
            continue;
        std::set<std::string> visti;
        for (auto i = std::sregex_iterator(c.prompt.begin(), c.prompt.end(), nome); i != std::sregex_iterator(); ++i) {
            const std::string n = i->str();
            if (!in_piedi.count(n))
                return Rotto{"un rifiuto nomina solo i pagamenti registrati", n + " in \"" + c.prompt + "\""};
            if (!visti.insert(n).second)
                return Rotto{"un rifiuto nomina ogni pagamento una volta", n + " due volte in \"" + c.prompt + "\""};
        }
    }
    return std::nullopt;
}

// At the year's end: every book to 31/12, every posting and VAT entry in one print.
std::optional<Rotto> controlla_fine(Mondo& m, const Foto& f) {
    std::map<std::string, std::set<std::string>> tenute;
    std::map<std::string, std::string> ultimo;
    for (const Stampa& s : f.stampe) {
        if (s.ristampa) continue;
        for (const auto& [k, _] : s.voci) tenute[s.libro].insert(chiave_attuale(s.libro, k));
        ultimo[s.libro] = std::max(ultimo[s.libro], s.periodo);
    }
    const std::string ultima = f.contatori.count(core::CHIAVE_CONTATORE_GIORNALE)
                                   ? f.contatori.at(core::CHIAVE_CONTATORE_GIORNALE)
                                   : "";
    if (ultima != std::string(ANNO) + "1231")
        return Rotto{"ogni libro arriva al 31/12", "il giornale è stampato fino a " + ultima};
    for (const auto& [n, _] : f.giornale)
        if (!tenute[core::LIBRO_GIORNALE].count(n))
            return Rotto{"ogni registrazione in una pagina", "la registrazione n. " + n + " del " +
                                                                 schermo(f.prime.at(n).data_registrazione) +
                                                                 " non è in nessuna stampa del giornale"};
    for (const auto& [k, _] : f.registri) {
        const std::string libro = k.substr(0, k.find('/'));
        if (ultimo[libro] != "12")
            return Rotto{"ogni libro arriva al 31/12", libro + " stampato fino al mese " + ultimo[libro]};
        if (!tenute[libro].count(k)) return Rotto{"ogni documento in un registro", k + " in nessuna stampa"};
    }
    if (!m.liquidazione_finita(f))
        return Rotto{"ogni libro arriva al 31/12", "liquidazione fino a " + ultimo[core::LIBRO_LIQUIDAZIONE]};
    // The year settled at once is the year settled by periods, and what the entered documents say.
    {
        Valuta acquisti, vendite, corrispettivi;
        for (const auto& [_, l] : m.liquidate()) {
            acquisti += l.saldo.acquisti;
            vendite += l.saldo.vendite;
            corrispettivi += l.saldo.corrispettivi;
        }
        std::map<char, Valuta> contate;
        for (const auto& [_, c] : m.contate()) contate[c.attesa.lato] += c.attesa.iva;
        const std::optional<vat::Saldo> anno = m.liquidazione_annuale();
        if (!anno) return Rotto{"la liquidazione annuale è quella dei periodi", "rifiutata"};
        if (anno->acquisti != acquisti || anno->vendite != vendite || anno->corrispettivi != corrispettivi ||
            anno->acquisti != contate['A'] || anno->vendite != contate['V'] || anno->corrispettivi != contate['C'])
            return Rotto{"la liquidazione annuale è quella dei periodi",
                         "annuale " + cifre(anno->acquisti, anno->vendite, anno->corrispettivi) + ", i periodi " +
                             cifre(acquisti, vendite, corrispettivi) + ", i documenti registrati " +
                             cifre(contate['A'], contate['V'], contate['C'])};
        for (const auto& [k, a] : m.attese(f))
            if (a.giorno.substr(0, 4) == ANNO && !m.contate().count(k))
                return Rotto{"ogni documento iva in una liquidazione",
                             k + " del " + schermo(a.giorno) + " in nessuna liquidazione, come dicono i documenti registrati"};
    }
    for (const auto& [k, _] : f.liquidazione)
        if (!tenute[core::LIBRO_LIQUIDAZIONE].count(k))
            return Rotto{"ogni documento iva in una liquidazione", k + " in nessuna liquidazione"};
    return std::nullopt;
}

// ---- The money ----

// Every euro of VAT once: each settlement printed for good gives its figures back when worked out again (what it
// should have counted is `controlla_modello`'s); each posting has on the VAT accounts what its register lines hold; each
// deferred document's items hold its deferred VAT; each item a collection or payment released is still there,
// dated by it, and each item collected or paid has its collection or payment.
std::optional<Rotto> controlla_soldi(Mondo& m, const Foto& f) {
    for (const auto& [periodo, l] : m.liquidate()) {
        const std::optional<vat::Saldo> ora = m.rifai_liquidazione(std::atoi(periodo.c_str() + 1));
        if (!ora)
            return Rotto{"una liquidazione in definitivo rende le cifre stampate", periodo + ": rifarla è rifiutato"};
        if (ora->precedente != l.saldo.precedente || ora->acquisti != l.saldo.acquisti ||
            ora->vendite != l.saldo.vendite || ora->corrispettivi != l.saldo.corrispettivi ||
            ora->saldo != l.saldo.saldo)
            return Rotto{"una liquidazione in definitivo rende le cifre stampate",
                         periodo + ": stampata con " + cifre(l.saldo) + ", rifatta con " + cifre(*ora)};
    }
    std::map<std::string, Valuta> registro, differite, voci;  // by document
    for (const RigaIva& r : f.righe_iva) {
        registro[r.documento] += r.imposta;
        if (r.differita) differite[r.documento] += r.imposta;
    }
    for (const auto& [_, v] : f.sospese) voci[v.documento] += v.imposta;
    // Items added or annulled by hand are the register's lines' no more.
    for (const auto& [d, x] : m.voci_a_mano()) voci[d] -= x;
    auto sui_conti = [&](const std::string& numero, std::initializer_list<const char*> conti) {
        Valuta x;
        if (const auto i = f.conti_iva.find(numero); i != f.conti_iva.end())
            for (const char* c : conti)
                if (const auto j = i->second.find(c); j != i->second.end()) x += j->second;
        return x;
    };
    for (const auto& [n, prima] : f.prime) {
        const std::string k = journal::chiave_iva_della_registrazione(prima);
        if (k.empty() || m.scuciti().count(n)) continue;
        const std::string d = k.starts_with("C") ? k : documento_iva(k);
        const Valuta giornale =
            k.starts_with("A") ? sui_conti(n, {postings::CONTO_IVA_ACQUISTI, postings::CONTO_IVA_INDETRAIBILE,
                                               postings::CONTO_IVA_DETRAIBILITA_DIFFERITA})
                               : -sui_conti(n, {postings::CONTO_IVA_VENDITE, postings::CONTO_IVA_ESIGIBILITA_DIFFERITA,
                                                postings::CONTO_IVA_CORRISPETTIVI});
        if (giornale != registro[d])
            return Rotto{"il giornale e i registri dicono la stessa iva",
                         "la registrazione n. " + n + " (" + d + ") porta " + giornale.formatta() +
                             " sui conti iva, il registro " + registro[d].formatta()};
    }
    for (const auto& [d, x] : differite)
        if (voci[d] != x && !m.sciolti().count(d))
            return Rotto{"le voci sospese tengono l'iva differita dei documenti",
                         d + ": righe differite " + x.formatta() + ", voci " + voci[d].formatta()};
    for (const auto& [d, x] : voci)
        if (!differite.count(d) && !x.zero() && !m.sciolti().count(d))
            return Rotto{"le voci sospese tengono l'iva differita dei documenti",
                         d + ": voci per " + x.formatta() + " e nessuna riga differita nel registro"};
    std::set<std::string> rilasciate;
    for (const auto& [n, inc] : m.incassi()) {
        if (!f.prime.count(n)) continue;
        Valuta iva;
        for (const std::string& k : inc.voci) {
            const std::string chiave = (inc.fornitori ? "if/" : "is/") + k;
            const auto v = f.sospese.find(chiave);
            // A line of it annulled alone (its giro reopens its items): it holds only those still dated by it.
            const bool datata = v != f.sospese.end() && v->second.data_incasso == f.prime.at(n).data_registrazione;
            if (m.scuciti().count(n) && !datata) continue;
            rilasciate.insert(chiave);
            const std::string voce = "la voce " + chiave + " rilasciata dalla registrazione n. " + n + " del " +
                                     schermo(f.prime.at(n).data_registrazione);
            if (v == f.sospese.end())
                return Rotto{"ogni voce rilasciata resta dov'è contata", voce + " non c'è più"};
            if (v->second.data_incasso != f.prime.at(n).data_registrazione)
                return Rotto{"ogni voce rilasciata resta dov'è contata",
                             voce + (v->second.data_incasso.empty() ? " è di nuovo aperta"
                                                                    : " è datata " + schermo(v->second.data_incasso))};
            iva += v->second.imposta;
        }
        if (m.scuciti().count(n)) continue;
        const Valuta giro = inc.fornitori ? sui_conti(n, {postings::CONTO_IVA_ACQUISTI})
                                          : -sui_conti(n, {postings::CONTO_IVA_VENDITE});
        if (giro != iva)
            return Rotto{"il giornale e le voci dicono la stessa iva",
                         "la registrazione n. " + n + " gira " + giro.formatta() + " d'iva, le sue voci " +
                             iva.formatta()};
    }
    // One paid or collected in the next year has its posting there.
    for (const auto& [k, v] : f.sospese)
        if (!v.data_incasso.empty() && !rilasciate.count(k) && v.data_incasso.substr(0, 4) <= ANNO)
            return Rotto{"ogni voce incassata ha il suo incasso",
                         "la voce " + k + " del documento " + v.documento + " è datata " + schermo(v.data_incasso) +
                             " e nessuna registrazione l'ha rilasciata"};
    return std::nullopt;
}

// The books against what the test entered: each document in its register with the VAT and dates it was entered
// with, and in the journal on the account its deductibility then says; its items holding its deferred VAT, each
// falling with its register line; each settlement counting what the documents say, and what it counted staying
// as it was; each due date paid staying paid until the test annuls its payment.
std::optional<Rotto> controlla_modello(Mondo& m, const Foto& prima, const Foto& dopo) {
    if (const std::vector<std::string> s = m.sbagli(); !s.empty())
        return Rotto{"ogni periodo liquida l'iva dei documenti registrati", s.front()};
    if (const std::vector<std::string> s = m.tolti(); !s.empty())
        return Rotto{"un documento pagato resta intero", s.front()};
    for (const auto& [k, giorno] : m.pagate_dopo())
        if (const auto i = dopo.sospese.find(k); i == dopo.sospese.end() || i->second.data_incasso != giorno)
            return Rotto{"un pagamento dell'anno dopo resta com'è",
                         "la voce " + k + ", pagata il " + schermo(giorno) +
                             (i == dopo.sospese.end() ? std::string(", non c'è più")
                                                      : i->second.data_incasso.empty() ? ", è di nuovo aperta"
                                                                                       : ", è datata " + schermo(i->second.data_incasso))};
    struct NelRegistro {
        Valuta iva;
        std::string registrazione, documento;
    };
    std::map<std::string, NelRegistro> registri;
    for (const RigaIva& r : dopo.righe_iva) {
        const auto [i, nuovo] = registri.try_emplace(r.documento, NelRegistro{{}, r.registrazione, r.data_documento});
        i->second.iva += r.imposta;
    }
    for (const auto& [d, e] : m.entrati()) {
        const auto i = registri.find(d);
        if (i == registri.end())
            return Rotto{"ogni documento registrato resta nel suo registro", d + " non è in nessun registro"};
        if (i->second.iva != e.iva || i->second.registrazione != e.registrazione ||
            (e.lato == 'V' && i->second.documento != e.documento))
            return Rotto{"ogni documento resta com'è stato registrato",
                         d + " registrato il " + schermo(e.registrazione) + " con iva " + e.iva.formatta() +
                             " (documento del " + schermo(e.documento) + "), nel registro il " +
                             schermo(i->second.registrazione) + " con iva " + i->second.iva.formatta() +
                             " (documento del " + schermo(i->second.documento) + ")"};
    }
    for (const auto& [d, _] : registri)
        if (!m.entrati().count(d))
            return Rotto{"ogni documento resta com'è stato registrato", d + " nel registro, e nessuno l'ha registrato"};
    std::map<std::string, Valuta> voci;
    for (const auto& [k, v] : dopo.sospese) {
        voci[v.documento] += v.imposta;
        // Each item falls with its document's register line: a purchase's registration, a sale's invoice date; save
        // one a settlement counted, which keeps the date it was settled by when the books move its document.
        const auto i = registri.find(v.documento);
        if (!v.con_protocollo || i == registri.end() || m.contate().count(k) || m.a_mano(k)) continue;
        const std::string& sua = v.fornitori ? v.data_registrazione : v.data_documento;
        const std::string& riga = v.fornitori ? i->second.registrazione : i->second.documento;
        if (sua != riga)
            return Rotto{"ogni voce si liquida con la sua riga di registro",
                         "la voce " + k + " di " + v.documento + " è datata " + schermo(sua) + ", la riga di registro " +
                             schermo(riga)};
    }
    const std::map<std::string, Valuta> a_mano = m.voci_a_mano();
    for (const auto& [d, e] : m.entrati()) {
        Valuta attesa = e.differita && !e.indetraibile ? e.iva : Valuta();
        if (const auto a = a_mano.find(d); a != a_mano.end()) attesa += a->second;
        if (!m.sciolti().count(d) && voci[d] != attesa)
            return Rotto{"le voci sospese tengono l'iva differita registrata",
                         d + ": registrato con iva differita " + attesa.formatta() + ", le voci " + voci[d].formatta()};
    }
    for (const auto& [n, r] : dopo.prime) {
        const std::string k = journal::chiave_iva_della_registrazione(r);
        if (!k.starts_with("A") || m.scuciti().count(n)) continue;
        const auto e = m.entrati().find(documento_iva(k));
        if (e == m.entrati().end()) continue;
        Valuta indetraibile;
        if (const auto i = dopo.conti_iva.find(n); i != dopo.conti_iva.end())
            if (const auto j = i->second.find(postings::CONTO_IVA_INDETRAIBILE); j != i->second.end())
                indetraibile = j->second;
        if (indetraibile != (e->second.indetraibile ? e->second.iva : Valuta()))
            return Rotto{"ogni documento resta com'è stato registrato",
                         "la registrazione n. " + n + " (" + e->first + ", " +
                             (e->second.indetraibile ? "indetraibile" : "detraibile") + " quando è stata registrata) porta " +
                             indetraibile.formatta() + " sull'iva indetraibile"};
    }
    const std::map<std::string, Mondo::Attesa> ora = m.attese(dopo);
    for (const auto& [k, c] : m.contate()) {
        const auto i = ora.find(k);
        if (i == ora.end() || i->second.iva != c.attesa.iva || !entro(i->second.giorno, c.periodo))
            return Rotto{"ciò che una liquidazione ha contato resta dov'è",
                         k + " contata dalla liquidazione " + c.periodo + " per " + c.attesa.iva.formatta() + " del " +
                             schermo(c.attesa.giorno) +
                             (i == ora.end() ? std::string(", non c'è più")
                                             : ", ora per " + i->second.iva.formatta() + " del " +
                                                   schermo(i->second.giorno))};
    }
    for (const auto& [k, s] : prima.scadenze) {
        if (s.pagata.empty() || m.liberate().count(k)) continue;
        const auto i = dopo.scadenze.find(k);
        if (i == dopo.scadenze.end() || i->second.pagata != s.pagata)
            return Rotto{"una scadenza pagata resta pagata",
                         "la scadenza " + k + " del documento " + s.numero_documento + " del " +
                             schermo(s.data_documento) + ", pagata il " + schermo(s.pagata) +
                             (i == dopo.scadenze.end() ? std::string(", non c'è più") : ", è di nuovo aperta")};
    }
    return std::nullopt;
}

// Whether any print holds posting `numero`, its VAT document or one of `sospese` (settlement keys of the items
// it collected or paid).
bool tenuta(const Foto& f, const std::string& numero, const std::set<std::string>& sospese) {
    const core::RecMovContabile& prima = f.prime.at(numero);
    const std::string iva = journal::chiave_iva_della_registrazione(prima);
    for (const Stampa& s : f.stampe) {
        if (s.ristampa) continue;
        for (const auto& [k, _] : s.voci) {
            if (s.libro == core::LIBRO_GIORNALE && k == numero) return true;
            if (s.libro == core::LIBRO_LIQUIDAZIONE && sospese.count(k)) return true;
            if (iva.empty()) continue;
            if (s.libro == core::LIBRO_LIQUIDAZIONE && k == iva) return true;
            if (s.libro != core::LIBRO_GIORNALE && s.libro != core::LIBRO_LIQUIDAZIONE &&
                iva == std::string(s.libro[4] == 'a' ? "A" : "V") + s.libro.substr(5) + "/" + k)
                return true;
        }
    }
    return false;
}

}  // namespace

// A restore of the other company leaves this one's books as they are and names the codes it kept; every code a
// register line uses stays in the table with the rate and share the line carries.
std::optional<Rotto> controlla_tabella(Mondo& m, bool ripristino, const Foto& prima, const Foto& dopo) {
    if (const std::vector<std::string> s = m.ripristini_sbagliati(); !s.empty())
        return Rotto{"un ripristino tiene i codici iva in uso e li nomina", s.front()};
    if (ripristino && prima.archivi != dopo.archivi) {
        std::istringstream a(prima.archivi), b(dopo.archivi);
        std::string la, lb, tabella;
        while (std::getline(a, la) && std::getline(b, lb) && la == lb)
            if (!la.empty() && la[0] == '[') tabella = la;
        return Rotto{"un ripristino di un'altra azienda lascia questa com'è",
                     "cambiato " + tabella + ": " + la + " -> " + lb};
    }
    const vat::TabellaIva t = vat::carica_tabella(m.ctx());
    for (const RigaIva& r : dopo.righe_iva) {
        if (r.codice.empty()) continue;
        const vat::RigaTabella* x = riga_del_codice(t, r.codice);
        const std::string quale = r.documento + ", codice " + r.codice;
        if (!x) return Rotto{"un codice iva in uso resta nella tabella", quale + ": non è nella tabella"};
        if (r.aliquota && Valuta::da_double(*r.aliquota) != x->aliquota)
            return Rotto{"un codice iva in uso resta nella tabella",
                         quale + ": la riga porta l'aliquota " + Valuta::da_double(*r.aliquota).formatta() +
                             ", la tabella " + x->aliquota.formatta()};
        if (r.lato == 'A' && (r.indetraibile == vat::IVA_INDETRAIBILE_TOTALE) != x->indetraibile)
            return Rotto{"un codice iva in uso resta nella tabella",
                         quale + ": la riga porta l'indetraibilità " + std::to_string(r.indetraibile) +
                             ", la tabella " + (x->indetraibile ? "indetraibile" : "detraibile")};
    }
    return std::nullopt;
}

std::string testo(const Passo& p) {
    return std::string(nome_azione(p.azione)) + (p.tardi ? " tardi " : " ora ") + std::to_string(p.a) + " " +
           std::to_string(p.b);
}

std::optional<Passo> leggi_passo(const std::string& riga) {
    std::istringstream in(riga);
    std::string nome, quando;
    Passo p;
    if (!(in >> nome >> quando >> p.a >> p.b)) return std::nullopt;
    if (quando != "tardi" && quando != "ora") return std::nullopt;
    p.tardi = quando == "tardi";
    for (Azione a : TUTTE)
        if (nome == nome_azione(a)) {
            p.azione = a;
            return p;
        }
    return std::nullopt;
}

std::string testo(const Anno& a) {
    std::string s = std::string(a.trimestrale ? "trimestrale" : "mensile") + (a.aprile ? " aprile" : "") + "\n";
    for (const Passo& p : a.passi) s += testo(p) + "\n";
    return s;
}

Anno genera(uint64_t seme) {
    std::mt19937_64 g(seme);
    Anno a;
    a.trimestrale = g() % 2;
    a.aprile = g() % 3 == 0;
    // Saves and prints in turn, so that the year moves on and late dates find books printed.
    static const std::pair<Azione, int> pesi[] = {
        {Azione::Acquisto, 16},    {Azione::Vendita, 14},     {Azione::NotaCredito, 3}, {Azione::Generico, 6},
        {Azione::Incasso, 5},      {Azione::Pagamento, 4},    {Azione::Giornale, 10},   {Azione::Registro, 14},
        {Azione::Liquidazione, 9}, {Azione::Elimina, 6},      {Azione::Rivedi, 6},      {Azione::AnnullaRiga, 2},
        {Azione::GiornaleAltrove, 3}};
    // The later kinds, about one step in five more, from a stream of their own: a seed keeps its steps of the
    // kinds above as they were.
    static const std::pair<Azione, int> altri[] = {{Azione::Corrispettivo, 6},
                                                   {Azione::RigaManuale, 5},
                                                   {Azione::AnnullaDocumento, 2},
                                                   {Azione::Chiusura, 2},
                                                   {Azione::Annulla, 3},
                                                   {Azione::RegistroAltrove, 2},
                                                   {Azione::RistampaLiquidazione, 2}};
    // Later still: parties in instalments sharing numbers and dates, VAT code changes, paid documents changed,
    // the other PC saving and revising while a print is in progress.
    static const std::pair<Azione, int> nuovi[] = {
        {Azione::AcquistoCondiviso, 5}, {Azione::VenditaRate, 4},  {Azione::PagamentoRata, 5},
        {Azione::CodiceIva, 2},         {Azione::ModificaPagato, 3}, {Azione::SalvaAltrove, 3},
        {Azione::RivediAltrove, 2},     {Azione::LiquidazioneAnnuale, 1}};
    // Later again: the next year's payments, and every way to take a part of a paid document.
    static const std::pair<Azione, int> ultimi[] = {
        {Azione::AnnoDopo, 3}, {Azione::RiapriPagato, 4}, {Azione::CodiceNuovo, 2}};
    // What a registered line carries against every way the table changes, and codes typed as a bookkeeper types.
    static const std::pair<Azione, int> codici[] = {{Azione::CodiceBattuto, 3},
                                                    {Azione::CodiceTolto, 2},
                                                    {Azione::TabellaAltrove, 1},
                                                    {Azione::RivediCodice, 2},
                                                    {Azione::ToccaPagato, 4}};
    // The year's open items carried into the next, rarely: the second time it is refused.
    static const std::pair<Azione, int> trasferimenti[] = {{Azione::Trasferimento, 1}};
    std::mt19937_64 h(seme ^ 0x9e3779b97f4a7c15ULL), k(seme ^ 0xc2b2ae3d27d4eb4fULL),
        q(seme ^ 0x94d049bb133111ebULL), z(seme ^ 0xd6e8feb86659fd93ULL), t(seme ^ 0xe7037ed1a0b428dbULL);
    // The parts of a document written from the next year or this one, the next year's payments and their
    // annulment, a collection under its own reference joined to a sale.
    static const std::pair<Azione, int> anni[] = {
        {Azione::ToccaDopo, 6}, {Azione::AnnoDopo, 2}, {Azione::RiferimentoProprio, 1}};
    std::mt19937_64 u(seme ^ 0x8bb84b93962eacc9ULL);
    // A restore is slow and its backup is taken once: a few a year, from a stream of its own.
    std::mt19937_64 w(seme ^ 0xa0761d6478bd642fULL);
    static const std::pair<Azione, int> ripristini[] = {{Azione::Ripristino, 1}};
    // A step of a kind drawn by weight from `tabella`, its date and choices from the same stream.
    auto passo = [](std::mt19937_64& r, std::span<const std::pair<Azione, int>> tabella) {
        int totale = 0;
        for (const auto& [_, w] : tabella) totale += w;
        int x = static_cast<int>(r() % static_cast<uint64_t>(totale));
        Passo p;
        for (const auto& [az, w] : tabella) {
            if (x < w) {
                p.azione = az;
                break;
            }
            x -= w;
        }
        p.tardi = r() % 2 == 0;
        p.a = static_cast<uint32_t>(r() % 100000);
        p.b = static_cast<uint32_t>(r() % 100000);
        return p;
    };
    const int n = 30 + static_cast<int>(g() % 51);
    for (int i = 0; i < n; ++i) {
        if (h() % 5 == 0) a.passi.push_back(passo(h, altri));
        if (k() % 6 == 0) a.passi.push_back(passo(k, nuovi));
        if (q() % 8 == 0) a.passi.push_back(passo(q, ultimi));
        if (z() % 8 == 0) a.passi.push_back(passo(z, codici));
        if (w() % 30 == 0) a.passi.push_back(passo(w, ripristini));
        if (t() % 20 == 0) a.passi.push_back(passo(t, trasferimenti));
        if (u() % 8 == 0) a.passi.push_back(passo(u, anni));
        a.passi.push_back(passo(g, pesi));
    }
    return a;
}

namespace {

// The year finished by following the program's own words: each posting a book waits for and no print holds
// moved to the first date every book takes (or, when the year takes it nowhere, removed: the next year's), then
// every book printed to 31/12 and every period settled.
void finisci(Mondo& m, std::vector<std::string>& diario, std::optional<Rotto>& rotto, Foto& f) {
    core::Contesto& c = m.ctx();
    // A step of the year's end said in the diary with what the program said, and the files checked against `avanti`.
    auto detto_e_controllato = [&](const Foto& avanti, Riuscita r, const std::string& detto) {
        std::vector<core::MessaggiRegistrati::Chiamata> chiamate = m.messaggi().chiamate;
        for (const std::string& d : m.detti()) chiamate.push_back({d, 0, {}});
        std::string parole;
        for (const auto& x : chiamate) parole += "  " + x.prompt;
        diario.push_back("fine: " + detto + (r == Riuscita::Fatto ? "" : " (rifiutato)") + parole);
        f = m.leggi();
        rotto = controlla(avanti, f, r, chiamate);
        if (!rotto) rotto = nominati(m, f, chiamate);
        if (!rotto) rotto = seguiti(m);
        if (!rotto) rotto = controlla_soldi(m, f);
        if (!rotto) rotto = controlla_modello(m, avanti, f);
    };
    for (int giro = 0; giro < 200 && !rotto; ++giro) {
        bool mosso = false;
        for (const std::string& numero : Mondo::registrazioni(f)) {
            const core::RecMovContabile& prima = f.prime.at(numero);
            std::vector<core::RecIvaSospesa> voci;
            bool fornitori = false;
            if (const auto i = m.incassi().find(numero); i != m.incassi().end()) {
                fornitori = i->second.fornitori;
                core::File<core::RecIvaSospesa> h;
                if ((fornitori ? accounts::apri_iva_sospesa_fornitori(c, h) : accounts::apri_iva_sospesa(c, h)) ==
                    core::STATO_OK)
                    for (const std::string& k : i->second.voci) {
                        core::RecIvaSospesa r;
                        if (h.leggi_uguale(k, r) == core::STATO_OK) voci.push_back(r);
                    }
            }
            std::set<std::string> sospese;
            for (const core::RecIvaSospesa& r : voci) sospese.insert(core::chiave_liquidazione(fornitori, r));
            if (tenuta(f, numero, sospese)) continue;
            core::Registrato dove;
            ASSERT_EQ(journal::registrato_della_registrazione(c, prima, voci, fornitori, dove), core::STATO_OK);
            const std::vector<core::PrimaData> date = core::prime_date(c, c.hnd_pr, dove);
            if (date.empty()) continue;
            m.messaggi().azzera();
            const Foto avanti = f;
            std::string detto;
            // A document whose items a collection or payment holds: that posting annulled first, as the refusal
            // says, and the document moves in the next round. A posting a print holds can no longer be annulled:
            // the revision then moves the document keeping the items it holds.
            if (const Riuscita a = m.annulla_pagamenti(numero, detto); a != Riuscita::Nulla) {
                detto_e_controllato(avanti, a, detto);
                if (rotto) return;
                mosso = a == Riuscita::Fatto;
                if (mosso) break;
                m.messaggi().azzera();
                detto.clear();
            }
            const Foto prima_della_revisione = f;
            const bool dopo = std::any_of(date.begin(), date.end(),
                                          [](const core::PrimaData& d) { return d.dal.substr(0, 4) > ANNO; });
            const Riuscita r = dopo ? m.elimina(c, numero, detto) : m.rivedi(numero, date, detto);
            if (dopo) detto += ", registrata nel " + std::to_string(std::atoi(ANNO) + 1);
            detto_e_controllato(prima_della_revisione, r, detto);
            if (rotto) return;
            if (r == Riuscita::Rifiutato) {
                rotto = Rotto{"ciò che il programma propone è accettato",
                              detto + ": rifiutato, alla data che il programma nomina"};
                return;
            }
            mosso = mosso || r == Riuscita::Fatto;
            if (mosso) break;  // the rest read again
        }
        if (mosso) continue;
        // The documents with no posting that a book waits for and no print holds: annulled, and registered
        // again on the date named (or, when the year takes them nowhere, left to the next year).
        for (std::size_t i = 0; i < m.senza_prima().size() && !rotto; ++i) {
            const SenzaPrima documento = m.senza_prima()[i];
            core::Registrato dove;
            std::set<std::string> registro, liquidazione;
            m.luogo(documento.documento, dove, registro, liquidazione);
            bool tenuto = false;
            for (const Stampa& s : f.stampe)
                for (const auto& [k, _] : s.voci)
                    tenuto = tenuto || (s.libro == core::LIBRO_LIQUIDAZIONE ? liquidazione.count(k) > 0
                                                                            : registro.count(s.libro + "/" + k) > 0);
            if (tenuto) continue;
            const std::vector<core::PrimaData> date = core::prime_date(c, c.hnd_pr, dove);
            if (date.empty()) continue;
            m.messaggi().azzera();
            const Foto avanti = f;
            std::string detto;
            // A sale whose items a collection holds: the collection annulled first, as the refusal says.
            if (const Riuscita a = m.annulla_incassi(documento.documento, detto); a != Riuscita::Nulla) {
                detto_e_controllato(avanti, a, detto);
                if (rotto) return;
                mosso = a == Riuscita::Fatto;
                if (mosso) break;
                continue;
            }
            Riuscita r = m.annulla_documento(i, detto);
            std::string registrazione = da_schermo(documento.data_registrazione),
                        doc = da_schermo(documento.data_documento);
            bool dopo = false;
            for (const core::PrimaData& d : date) {
                dopo = dopo || d.dal.substr(0, 4) > ANNO;
                if (d.data == std::string(core::DATA_DOCUMENTO)) doc = d.dal;
                else registrazione = d.dal;
            }
            registrazione = std::max(registrazione, doc);
            if (r == Riuscita::Fatto && dopo) detto += ", registrato nel " + std::to_string(std::atoi(ANNO) + 1);
            if (r == Riuscita::Fatto && !dopo) {
                std::string d;
                const Riuscita x = m.registra_di_nuovo(documento, registrazione, doc, d);
                detto += "; " + d + (x == Riuscita::Fatto ? "" : " (rifiutata)");
                if (x != Riuscita::Fatto) rotto = Rotto{"ciò che il programma propone è accettato", detto};
            }
            if (rotto) {
                diario.push_back("fine: " + detto);
                return;
            }
            detto_e_controllato(avanti, r, detto);
            if (rotto) return;
            mosso = r == Riuscita::Fatto;
            if (mosso) break;
        }
        if (mosso) continue;
        auto passo = [&](const std::function<Riuscita(std::string&)>& fai) {
            m.messaggi().azzera();
            const Foto avanti = f;
            std::string detto;
            const Riuscita r = fai(detto);
            if (r == Riuscita::Nulla) return false;
            diario.push_back("fine: " + detto + (r == Riuscita::Fatto ? "" : " (rifiutato)") + "  " +
                             m.messaggi().tutto());
            f = m.leggi();
            rotto = controlla(avanti, f, r, m.messaggi().chiamate);
            if (!rotto) rotto = controlla_soldi(m, f);
            if (!rotto) rotto = controlla_modello(m, avanti, f);
            return !rotto && r == Riuscita::Fatto;
        };
        bool stampato = false;
        {
            const journal::StatoGiornale st = journal::leggi_stato_giornale(c);
            if (st.dalla_proposta) {
                std::string dalla = *st.dalla_proposta;
                if (m.anno().aprile && st.letti.ultima_data.empty()) dalla = giorno(PRIMO_APRILE);
                stampato = passo([&](std::string& d) { return m.giornale(dalla, giorno(ULTIMO_GIORNO), {}, d); }) ||
                           stampato;
            }
        }
        for (bool acquisti : {true, false})
            for (const char* sezione : {"1", "2"})
                while (!rotto && passo([&](std::string& d) { return m.registro(acquisti, sezione, d); }))
                    stampato = true;
        while (!rotto && passo([&](std::string& d) { return m.liquidazione(f, d); })) stampato = true;
        if (!stampato) break;
    }
}

}  // namespace

Esito esegui(const Anno& a) {
    Esito e;
    Mondo m(a);
    Foto f = m.leggi();
    for (std::size_t i = 0; i < a.passi.size(); ++i) {
        m.messaggi().azzera();
        m.messaggi_altrove().azzera();
        std::string detto;
        const Riuscita r = m.esegui(a.passi[i], f, detto);
        std::vector<core::MessaggiRegistrati::Chiamata> chiamate = m.messaggi().chiamate;
        for (const auto& c : m.messaggi_altrove().chiamate) chiamate.push_back(c);
        for (const std::string& d : m.detti()) chiamate.push_back({d, 0, {}});
        std::string parole;
        for (const auto& c : chiamate) parole += "  " + c.prompt;
        e.diario.push_back(std::to_string(i + 1) + ". " + testo(a.passi[i]) + ": " +
                           (r == Riuscita::Nulla ? "nulla da fare" : detto) +
                           (r == Riuscita::Rifiutato ? " (rifiutato)" : "") + parole);
        const Foto dopo = m.leggi();
        std::optional<Rotto> rotto = controlla(f, dopo, r, chiamate);
        if (!rotto) rotto = nominati(m, dopo, chiamate);
        if (!rotto) rotto = seguiti(m);
        if (!rotto) rotto = controlla_soldi(m, dopo);
        if (!rotto) rotto = controlla_modello(m, f, dopo);
        if (!rotto) rotto = controlla_tabella(m, a.passi[i].azione == Azione::Ripristino, f, dopo);
        if (rotto) {
            e.rotto = true;
            e.invariante = rotto->invariante;
            e.dettaglio = rotto->dettaglio;
            e.passo = static_cast<int>(i) + 1;
            return e;
        }
        f = dopo;
    }
    std::optional<Rotto> rotto;
    finisci(m, e.diario, rotto, f);
    if (!rotto) rotto = controlla_fine(m, f);
    if (rotto) {
        e.rotto = true;
        e.invariante = rotto->invariante;
        e.dettaglio = rotto->dettaglio;
    }
    return e;
}

Anno riduci(const Anno& a, const Esito& e) {
    Anno ora = a;
    for (std::size_t n = std::max<std::size_t>(1, ora.passi.size() / 2); n >= 1; n /= 2) {
        bool tolto = true;
        while (tolto) {
            tolto = false;
            for (std::size_t i = 0; i < ora.passi.size(); i += n) {
                Anno prova = ora;
                prova.passi.erase(prova.passi.begin() + static_cast<std::ptrdiff_t>(i),
                                  prova.passi.begin() + static_cast<std::ptrdiff_t>(std::min(i + n, prova.passi.size())));
                const Esito x = esegui(prova);
                if (x.rotto && x.invariante == e.invariante) {
                    ora = prova;
                    tolto = true;
                    break;
                }
            }
        }
        if (n == 1) break;
    }
    return ora;
}

}  // namespace libri
