// The data folders earlier releases wrote (tests/precedente, remade by scripts/cartella_precedente.sh), opened
// with this release as a user opens them: its start-up then the company chosen, or the restore of that
// release's backup into a folder of this one. Two companies share one VAT table: "Rossi Srl" settled by
// months and printed for good up to April, "Verdi Spa" by quarters, its registers printed up to April, its
// first quarter settled and its journal book printed for good up to March; codes typed "22 " and "i2", a code
// renamed, two codes emptied and entered again with another rate or share, documents in the later months.
// Rossi's registers from February and its journal book to 15 January were printed from that release's windows,
// which kept their pages; every other print kept none, as an earlier release's.
// Three roads: the folder b6d2e54 wrote; the one 5371af9 wrote, which refused to change a code in use; and
// b6d2e54's folder as 5371af9's start-up left it, which took a purchase line's share from the table. What the
// release that printed printed for good and the balances it stored are in its folder's stampe.txt.
//
// Each check below says what it needs of this release.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/definitiva.h"
#include "core/print/avvisi_stampa.h"
#include "core/print/stampa.h"
#include "core/stampe_tenute.h"
#include "core/store/file_dati.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/saldi_iva.h"
#include "journal/libro_giornale.h"
#include "maintenance/ripristino.h"
#include "postings/acquisti.h"
#include "postings/revisione_acquisti.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/ambiente.h"
#include "support/archivi_prova.h"
#include "support/testo_pdf.h"
#include "vat/liquidazione.h"
#include "vat/liquidazione_annuale.h"
#include "vat/stampa_registri.h"
#include "vat/stampa_registro_acquisti.h"
#include "vat/stampa_registro_vendite.h"

namespace {

namespace fs = std::filesystem;
using core::Valuta;

const std::string DATI = PRECEDENTE_DATI;
constexpr const char* ANNO = "2024";

struct Azienda {
    const char* codice;
    const char* nome;
    vat::TipoPeriodo tipo;
    int stampati;          // periods settled for good
    const char* registro;  // last month of the registers printed for good
};
const Azienda ROSSI{"AB", "Rossi Srl", vat::TipoPeriodo::Mensile, 4, "04"};
const Azienda VERDI{"AC", "Verdi Spa", vat::TipoPeriodo::Trimestrale, 1, "04"};

// What that release printed for good, as its documents went out, and the balances it stored.
struct Stampa {
    std::string azienda, libro, periodo, testo;
};
struct Precedenti {
    std::vector<Stampa> stampe;
    std::map<std::string, std::vector<std::string>> saldi;  // by company: the 13 fields, formatted
};

// A folder of tests/precedente (cartella.zip, backup.zip) and the release whose prints it holds (its stampe.txt).
struct Strada {
    const char* cartella;
    const char* stampe;
};
const Strada DIRETTA{"b6d2e54", "b6d2e54"};
const Strada SUCCESSIVA{"5371af9", "5371af9"};
const Strada ATTRAVERSO{"b6d2e54-5371af9", "b6d2e54"};
// b6d2e54 looked codes up as typed: its prints left lines out. 5371af9 counted every line with a code.
bool stampata_da_b6d2e54(const Strada& s) { return std::string(s.stampe) == "b6d2e54"; }

// Whether a print kept its pages: made from that release's windows.
bool con_pagine(const Stampa& s) { return s.azienda == "AB" && (s.libro == "giornale" || s.periodo != "01"); }

Precedenti leggi_precedenti(const Strada& strada) {
    Precedenti p;
    std::ifstream f(DATI + strada.stampe + "/stampe.txt");
    std::string riga;
    std::string* testo = nullptr;
    std::vector<std::string>* saldi = nullptr;
    while (std::getline(f, riga)) {
        if (riga.rfind("@@ ", 0) == 0) {
            std::istringstream in(riga.substr(3));
            Stampa s;
            in >> s.azienda >> s.libro >> s.periodo;
            testo = nullptr;
            saldi = nullptr;
            if (s.libro == "saldi") {
                saldi = &p.saldi[s.azienda];
            } else {
                p.stampe.push_back(s);
                testo = &p.stampe.back().testo;
            }
        } else if (testo) {
            *testo += riga + "\n";
        } else if (saldi) {
            saldi->push_back(riga);
        }
    }
    return p;
}

// Every member of `archivio` into `cartella`, by its name alone.
void estrai(const std::string& archivio, const std::string& cartella) {
    int errore = 0;
    zip_t* z = zip_open(archivio.c_str(), ZIP_RDONLY, &errore);
    ASSERT_NE(z, nullptr) << archivio;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_file_t* m = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        ASSERT_NE(m, nullptr);
        std::ofstream out(cartella + fs::path(zip_get_name(z, static_cast<zip_uint64_t>(i), 0)).filename().string(),
                          std::ios::binary);
        char buf[8192];
        zip_int64_t n;
        while ((n = zip_fread(m, buf, sizeof buf)) > 0) out.write(buf, n);
        zip_fclose(m);
    }
    zip_discard(z);
}

// The lines of `ora` that `prima` lacks ("+") and those it lost ("-"), by words; empty when alike.
std::string differenze(const std::string& prima, const std::string& ora) {
    auto righe = [](const std::string& t) {
        std::vector<std::string> out;
        std::istringstream in(test::parole(t));
        for (std::string r; std::getline(in, r);) out.push_back(r);
        return out;
    };
    const std::vector<std::string> a = righe(prima), b = righe(ora);
    // The longest common subsequence of lines, then the lines outside it.
    std::vector<std::vector<int>> l(a.size() + 1, std::vector<int>(b.size() + 1));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            l[i][j] = a[i] == b[j] ? l[i + 1][j + 1] + 1 : std::max(l[i + 1][j], l[i][j + 1]);
    std::string out;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i, ++j;
        } else if (j < b.size() && (i == a.size() || l[i][j + 1] >= l[i + 1][j])) {
            out += "+ " + b[j++] + "\n";
        } else {
            out += "- " + a[i++] + "\n";
        }
    }
    return out;
}

// What a reprint of a print that kept no pages says before it goes out.
constexpr const char* RIFATTA =
    "la sua copia non fu conservata: la prima stampa non ne conservò le pagine. La ristampa è rifatta dai dati";

enum class Via { Cartella, Ripristino };

// A folder of `strada` opened with this release, by `via`, and what a user does there.
struct Apertura {
    test::Ambiente amb;
    core::Contesto& ctx = amb.ctx;
    std::string detto;  // what the start-up, or the restore, said

    void apri(const Strada& strada, Via via) {
        const std::string D = amb.dir.dir();
        const std::string cartella = DATI + strada.cartella + "/";
        if (via == Via::Cartella) {
            estrai(cartella + "cartella.zip", D);
            ctx.data_oggi = "30/06/2024";
            ASSERT_TRUE(shell::prepara_dati_avvio(ctx)) << amb.messaggi.tutto();
        } else {
            // A folder this release made at its first start, without its sample company.
            ctx.data_oggi.clear();
            ASSERT_TRUE(shell::prepara_dati_avvio(ctx)) << amb.messaggi.tutto();
            ctx.data_oggi = "30/06/2024";
        }
        ASSERT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        ASSERT_EQ(core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        shell::crea_cartelle(D);
        if (via == Via::Ripristino) {
            const auto r = maintenance::esegui_ripristino(ctx, {cartella + "backup.zip", false, {}, true}, {}, {});
            ASSERT_EQ(r.esito, maintenance::EsitoRipristino::Effettuato) << amb.messaggi.tutto();
        }
        detto = amb.messaggi.tutto();
        amb.messaggi.azzera();
    }

    void scegli(const Azienda& a) {
        ASSERT_EQ(shell::apri_scelta(ctx, a.nome, ANNO), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }

    static std::string testo(const core::DocumentoStampa& d) {
        std::string out;
        for (const auto& pagina : d.pagine())
            for (const std::string& r : pagina) out += r + "\n";
        return out;
    }

    // What a reprint said, read and cleared: none says that a copy kept is lost, where the release that made
    // its first print kept none.
    std::string detto_in_ristampa(const std::string& stampa) {
        const std::string t = amb.messaggi.tutto();
        EXPECT_EQ(t.find("copia conservata non si trova"), std::string::npos) << stampa << ": " << t;
        amb.messaggi.azzera();
        return t;
    }

    // What a reprint that gives back its first print's kept pages said besides its question whether to print
    // again, read and cleared: the release that made it said nothing else of a period it finds unchanged.
    std::string detto_oltre_la_domanda() {
        std::string oltre;
        bool domanda = false;
        for (const auto& c : amb.messaggi.chiamate) {
            if (!domanda && c.stile == core::MSG_DOMANDA_NO &&
                c.prompt.ends_with(": stampare di nuovo in definitivo?")) {
                domanda = true;
                continue;
            }
            oltre += c.prompt + "\n";
        }
        if (!domanda) oltre += "(nessuna domanda)\n";
        amb.messaggi.azzera();
        return oltre;
    }

    // What a reprint said: only its question where its first print kept its pages; otherwise why it is made
    // again.
    void detto_come_prima(const Stampa& s) {
        const std::string nome = s.azienda + " " + s.libro + " " + s.periodo;
        if (con_pagine(s))
            EXPECT_EQ(detto_oltre_la_domanda(), "") << nome;
        else
            EXPECT_NE(detto_in_ristampa(nome).find(RIFATTA), std::string::npos) << nome;
    }

    // A month printed for good printed for good again, as its window does once its question is answered Yes.
    std::string ristampa_registro(const Stampa& s, const Azienda& a) {
        const vat::TipoRegistro tipo =
            s.libro == "registro_acquisti" ? vat::TipoRegistro::Acquisti : vat::TipoRegistro::Vendite;
        vat::OpzioniRegistro o;
        o.mese = s.periodo;
        o.sezione = "1";
        o.anteprima = true;
        o.definitiva = true;
        core::ControlloStampa vsp{ctx};
        vat::MeseDefinitivo d(ctx, vat::formato_registro(tipo), o, a.registro, &vsp);
        const auto e = core::stampa_definitiva(
            ctx, d,
            [&] {
                vat::OpzioniRegistro corsa = d.opzioni();
                core::ImprontaStampa documenti;
                corsa.impronta = &documenti;
                const vat::EsitoRegistro r = tipo == vat::TipoRegistro::Acquisti
                                                 ? vat::stampa_registro_iva_acquisti(ctx, vsp, corsa)
                                                 : vat::stampa_registro_iva_vendite(ctx, vsp, corsa);
                if (r != vat::EsitoRegistro::Stampato) return false;
                d.fatto(vsp.documento().pagine().size(), documenti);
                return true;
            },
            [] { return true; });
        EXPECT_EQ(e, core::EsitoDefinitiva::Valida) << a.nome << " " << s.libro << " " << s.periodo << ": "
                                                    << amb.messaggi.tutto();
        return testo(vsp.documento());
    }

    // A journal period printed for good ("20240101-20240131") printed for good again, as its window does.
    std::string ristampa_giornale(const Stampa& s) {
        const journal::StatoGiornale st = journal::leggi_stato_giornale(ctx);
        journal::OpzioniGiornale o;
        o.dalla = s.periodo.substr(0, 8);
        o.alla = s.periodo.substr(9);
        o.definitiva = true;
        journal::GiornaleDefinitivo d(ctx, o, st.letti);
        core::ControlloStampa vsp{ctx};
        d.documento_su(vsp);
        const auto e = core::stampa_definitiva(
            ctx, d,
            [&] {
                vsp.anteprima(true);
                d.fatto(journal::stampa_giornale(ctx, vsp, d.opzioni()));
                return d.libro.stampato;
            },
            [] { return true; });
        EXPECT_EQ(e, core::EsitoDefinitiva::Valida) << s.periodo << ": " << amb.messaggi.tutto();
        return testo(vsp.documento());
    }

    struct Liquidata {
        std::string testo;
        vat::Saldo saldo;
    };
    // A period settled for good: printed for good again (`definitiva`), or previewed.
    Liquidata liquida(const Azienda& a, int numero, bool definitiva) {
        vat::OpzioniLiquidazione o;
        o.tipo = a.tipo;
        o.numero = numero;
        o.definitiva = definitiva;
        o.anteprima = !definitiva;
        core::ControlloStampa vsp{ctx};
        Liquidata out;
        if (!definitiva) {
            const vat::RisultatoLiquidazione r = vat::liquida_periodo(ctx, vsp, o);
            EXPECT_EQ(r.esito, vat::EsitoLiquidazione::Stampata) << amb.messaggi.tutto();
            return {testo(vsp.documento()), r.saldo};
        }
        vat::SaldoLiquidazione d(ctx, o);
        const auto e = core::stampa_definitiva(
            ctx, d,
            [&] {
                const vat::RisultatoLiquidazione r = vat::liquida_periodo(ctx, vsp, o);
                d.da_liquidazione(r);
                out.saldo = r.saldo;
                return r.esito == vat::EsitoLiquidazione::Stampata;
            },
            [] { return true; });
        EXPECT_EQ(e, core::EsitoDefinitiva::Valida) << a.nome << " " << numero << ": " << amb.messaggi.tutto();
        out.testo = testo(vsp.documento());
        return out;
    }

    std::vector<std::string> saldi() {
        core::File<core::RecSaldiIva> si;
        EXPECT_EQ(core::apri_saldi_iva(ctx, si), core::STATO_OK);
        core::RecSaldiIva r;
        EXPECT_EQ(si.leggi_uguale("1", r), core::STATO_OK);
        std::vector<std::string> out;
        for (double c : {r.saldo_periodo_01, r.saldo_periodo_02, r.saldo_periodo_03, r.saldo_periodo_04,
                         r.saldo_periodo_05, r.saldo_periodo_06, r.saldo_periodo_07, r.saldo_periodo_08,
                         r.saldo_periodo_09, r.saldo_periodo_10, r.saldo_periodo_11, r.saldo_periodo_12,
                         r.credito_anno_precedente})
            out.push_back(Valuta::da_double(c).formatta());
        return out;
    }

    // The VAT the journal holds: on sales (credit of "Iva vendite") and deducted (debit of "Iva acquisti").
    std::pair<Valuta, Valuta> iva_del_giornale() {
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(ctx, mc), core::STATO_OK);
        Valuta vendite, acquisti;
        for (const core::RecMovContabile& r : mc.scorri()) {
            const Valuta saldo = Valuta::da_double(r.importo_dare) - Valuta::da_double(r.importo_avere);
            if (r.codice_conto == "00012") vendite -= saldo;
            if (r.codice_conto == "00011") acquisti += saldo;
        }
        return {vendite, acquisti};
    }

};

class Precedente : public ::testing::TestWithParam<std::tuple<const Strada*, Via>>, protected Apertura {
protected:
    const Strada& strada = *std::get<0>(GetParam());
    Precedenti precedenti = leggi_precedenti(strada);

    void SetUp() override {
        ASSERT_FALSE(precedenti.stampe.empty());
        apri(strada, std::get<1>(GetParam()));
    }

    std::vector<const Stampa*> stampe(const Azienda& a, const std::string& libro) const {
        std::vector<const Stampa*> out;
        for (const Stampa& s : precedenti.stampe)
            if (s.azienda == a.codice && s.libro.rfind(libro, 0) == 0) out.push_back(&s);
        return out;
    }
};

// Register reprints give back their first print whatever release made it: the descriptions and the totals it
// printed, not today's table's, and no line it left out. The previous release kept no register's pages, so
// its reprints are made again: they list the lines its prints left out of their totals ("22 ", "p5 ", the
// renamed X4) and leave them out again, and name the codes as the settlement printed for good over their
// month kept them; Verdi's April, which no settlement printed for good covers, as the other settlements of
// that release kept them (P5 "P5 detraibile", since made non-deductible and described anew).
//
// Each reprint says, before it goes out, that it is made again and why.
TEST_P(Precedente, OgniRegistroSiRistampaComeUscito) {
    for (const Azienda* a : {&ROSSI, &VERDI}) {
        scegli(*a);
        const auto registri = stampe(*a, "registro");
        ASSERT_FALSE(registri.empty());
        for (const Stampa* s : registri) {
            EXPECT_EQ(differenze(s->testo, ristampa_registro(*s, *a)), "")
                << a->nome << " " << s->libro << " " << s->periodo;
            detto_come_prima(*s);
        }
    }
}

// The journal book's periods as the previous release printed them for good: Verdi's, its document not kept,
// each made again from the postings, saying why; Rossi's, printed from its window, its pages given back.
TEST_P(Precedente, OgniStampaDelGiornaleSiRistampaComeUscita) {
    for (const auto& [a, quante] : {std::pair{&VERDI, 2u}, std::pair{&ROSSI, 1u}}) {
        scegli(*a);
        const auto giornale = stampe(*a, "giornale");
        ASSERT_EQ(giornale.size(), quante) << a->nome;
        for (const Stampa* s : giornale) {
            EXPECT_EQ(differenze(s->testo, ristampa_giornale(*s)), "") << a->nome << " " << s->periodo;
            detto_come_prima(*s);
        }
    }
}

// The upgrade keeps the pages a print kept, and writes beside it neither why it has none nor lines its
// totals left out: its reprint gives back those pages, whatever its lines hold.
TEST_P(Precedente, LePagineConservateRestanoSole) {
    for (const Azienda* a : {&ROSSI, &VERDI}) {
        scegli(*a);
        std::map<std::string, core::RecStampaDefinitiva> record;
        for (auto& [chiave, r] : test::tutti_i_record(ctx, core::STAMPE_DEFINITIVE)) record[chiave] = r;
        int conservate = 0;
        for (const auto& [chiave, r] : record) {
            if (r.stato != core::STAMPA_FATTA || r.libro == core::LIBRO_LIQUIDAZIONE) continue;
            const auto pagine = record.find("=" + chiave);
            ASSERT_NE(pagine, record.end()) << chiave;
            const bool conservata = pagine->second.stato == core::STAMPA_DOCUMENTO;
            EXPECT_EQ(conservata, con_pagine({a->codice, r.libro, r.periodo, {}}))
                << chiave << ": " << pagine->second.stato_dopo.substr(0, 200);
            if (!conservata) continue;
            ++conservate;
            const auto dettagli = record.find("+" + chiave);
            ASSERT_NE(dettagli, record.end()) << chiave;
            EXPECT_EQ(dettagli->second.stato_prima, "") << chiave;
        }
        EXPECT_EQ(conservate, a == &ROSSI ? 7 : 0) << a->nome;
    }
}

// What the upgrade keeps of a print's totals stays through a revision that rewrites the document's lines
// (F-2, left out of January's totals, revised in its description alone) and once May, the first period open,
// settles the lines left out for good.
TEST_P(Precedente, UnaRevisioneOMaggioLascianoIRegistriComeUscirono) {
    scegli(ROSSI);
    std::string numero;
    for (const auto& [chiave, r] : test::tutti_i_record(ctx, core::MOV_CONTABILI))
        if (r.numero_documento == "F-2") numero = r.numero_registrazione;
    postings::AcquistoRegistrato originale;
    ASSERT_EQ(postings::carica_acquisto(ctx, numero, postings::TipoAcquisto::Fattura, originale),
              core::STATO_OK);
    postings::DocumentoAcquisto rivisto = originale.documento;
    rivisto.descrizione = "Fattura acquisto rivista";
    ASSERT_EQ(postings::registra_acquisto(ctx, rivisto, &originale).esito,
              postings::EsitoAcquisto::Registrato)
        << amb.messaggi.tutto();
    liquida(ROSSI, 5, true);
    amb.messaggi.azzera();
    for (const Stampa* s : stampe(ROSSI, "registro")) {
        EXPECT_EQ(differenze(s->testo, ristampa_registro(*s, ROSSI)), "") << s->libro << " " << s->periodo;
        detto_come_prima(*s);
    }
}

// Needs settlement reprints that give back what they printed and never store a balance again.
TEST_P(Precedente, OgniLiquidazioneSiRistampaComeUscitaESaldiFermi) {
    for (const Azienda* a : {&ROSSI, &VERDI}) {
        scegli(*a);
        const auto liquidazioni = stampe(*a, "liquidazione");
        ASSERT_EQ(liquidazioni.size(), static_cast<std::size_t>(a->stampati));
        for (int n = 1; n <= a->stampati; ++n) {
            const Stampa& s = *liquidazioni[static_cast<std::size_t>(n - 1)];
            const std::string d = differenze(s.testo, liquida(*a, n, true).testo);
            EXPECT_TRUE(d.empty()) << a->nome << " " << s.periodo << ":\n" << d;
            detto_in_ristampa(a->nome + std::string(" ") + s.periodo);
        }
        EXPECT_EQ(saldi(), precedenti.saldi.at(a->codice)) << a->nome;
    }
}

// What b6d2e54's prints left out: lines whose code it did not find as typed ("22 ", "p5 ") or found no more
// (renamed before the print), with the VAT each holds. F-12 and A-3 were registered as deductible, their code
// made non-deductible since: they deduct as their postings did.
struct Esclusa {
    const Azienda* azienda;
    const char* nome;  // the document's number and date, as any naming of it holds them
    bool vendita;
    const char* iva;
};
const Esclusa ESCLUSE[] = {
    {&ROSSI, "n. 1 (sezione 1) del 10/01/2024", true, "220"},
    {&ROSSI, "n. F-2 del 20/01/2024", false, "12"},
    {&ROSSI, "n. 6 (sezione 1) del 16/04/2024", true, "22"},
    {&ROSSI, "n. F-12 del 09/04/2024", false, "110"},
    {&VERDI, "n. 1 (sezione 1) del 11/01/2024", true, "440"},
    {&VERDI, "n. 3 (sezione 1) del 14/02/2024", true, "4"},
    {&VERDI, "n. A-3 del 12/03/2024", false, "66"},
};

// Needs an upgrade that names each line a print for good left out, and settlements that give those lines to the
// first period still open: settled once, with the rest, by periods that reprint as they printed.
// A-6, registered deductible in April and left unsettled while b6d2e54 made its code non-deductible, deducts as
// its posting did, on the road through 5371af9 too, whose start-up gave the line the table's share: named.
// 5371af9 refused to make P5 non-deductible: there May's F-15 and June's A-5 deduct as well.
TEST_P(Precedente, OgniEuroDelGiornaleLiquidatoUnaVolta) {
    const bool b6d2e54 = stampata_da_b6d2e54(strada);
    const std::vector<Esclusa> escluse = b6d2e54 ? std::vector(std::begin(ESCLUSE), std::end(ESCLUSE))
                                                 : std::vector<Esclusa>{};
    for (const Esclusa& e : escluse)
        EXPECT_NE(detto.find(e.nome), std::string::npos) << e.azienda->nome << ": " << e.nome << " non nominata in: "
                                                         << detto;
    if (b6d2e54) {
        const std::string a6 = "documento n. A-6 del 15/04/2024, codice P5: la sua registrazione contabile porta "
                               "l'iva come detraibile";
        const std::size_t detta = detto.find(a6);
        EXPECT_NE(detta, std::string::npos) << detto;
        if (detta != std::string::npos)
            EXPECT_EQ(detto.substr(detta, detto.find('\n', detta) - detta).ends_with("resta detraibile."), true)
                << detto.substr(detta);
    }
    // The first open period's own documents (May; April to June) besides what was left out.
    const std::map<const Azienda*, std::pair<const char*, const char*>> propri =
        b6d2e54 ? std::map<const Azienda*, std::pair<const char*, const char*>>{{&ROSSI, {"97", "0"}},
                                                                                  {&VERDI, {"286", "44"}}}
                : std::map<const Azienda*, std::pair<const char*, const char*>>{{&ROSSI, {"97", "22"}},
                                                                                  {&VERDI, {"286", "88"}}};
    for (const Azienda* a : {&ROSSI, &VERDI}) {
        scegli(*a);
        Valuta vendite, acquisti;
        const int periodi = a->tipo == vat::TipoPeriodo::Mensile ? 12 : 4;
        for (int n = 1; n <= periodi; ++n) {
            const vat::Saldo s = liquida(*a, n, n <= a->stampati).saldo;
            vendite += s.vendite;
            acquisti += s.acquisti;
            if (n != a->stampati + 1) continue;
            Valuta attese_v = *Valuta::da_testo(propri.at(a).first), attese_a = *Valuta::da_testo(propri.at(a).second);
            for (const Esclusa& e : escluse)
                if (e.azienda == a) (e.vendita ? attese_v : attese_a) += *Valuta::da_testo(e.iva);
            EXPECT_EQ(s.vendite.formatta(), attese_v.formatta()) << a->nome << ": il primo periodo aperto, vendite";
            EXPECT_EQ(s.acquisti.formatta(), attese_a.formatta()) << a->nome << ": il primo periodo aperto, acquisti";
        }
        const auto [giornale_v, giornale_a] = iva_del_giornale();
        EXPECT_EQ(vendite.formatta(), giornale_v.formatta())
            << a->nome << ": iva sulle vendite liquidata nell'anno e nel giornale";
        EXPECT_EQ(acquisti.formatta(), giornale_a.formatta()) << a->nome << ": iva detratta nell'anno e nel giornale";
    }
}

std::string nome_via(Via v) { return v == Via::Cartella ? "Cartella" : "Ripristino"; }

// The road through 5371af9 gives the books the direct road gives: every period of both companies settles as it
// does there, in words and figures.
class Strade : public ::testing::TestWithParam<Via> {};

TEST_P(Strade, AttraversoLaSuccessivaComeDirettamente) {
    Apertura diretta, attraverso;
    diretta.apri(DIRETTA, GetParam());
    attraverso.apri(ATTRAVERSO, GetParam());
    for (const Azienda* a : {&ROSSI, &VERDI}) {
        diretta.scegli(*a);
        attraverso.scegli(*a);
        const int periodi = a->tipo == vat::TipoPeriodo::Mensile ? 12 : 4;
        for (int n = 1; n <= periodi; ++n)
            EXPECT_EQ(differenze(diretta.liquida(*a, n, false).testo, attraverso.liquida(*a, n, false).testo), "")
                << a->nome << ", periodo " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(, Strade, ::testing::Values(Via::Cartella, Via::Ripristino),
                         [](const auto& i) { return nome_via(i.param); });

INSTANTIATE_TEST_SUITE_P(, Precedente,
                         ::testing::Combine(::testing::Values(&DIRETTA, &SUCCESSIVA, &ATTRAVERSO),
                                            ::testing::Values(Via::Cartella, Via::Ripristino)),
                         [](const auto& i) {
                             std::string nome = std::get<0>(i.param)->cartella;
                             std::replace(nome.begin(), nome.end(), '-', '_');
                             return "da_" + nome + "_" + nome_via(std::get<1>(i.param));
                         });

// The yearly settlements, with deferred VAT and without, name what the first period still open names of the
// lines the previous release's prints left out.
TEST_P(Precedente, LAnnoNominaQuelloCheIlPrimoPeriodoApertoNomina) {
    for (const Azienda* a : {&ROSSI, &VERDI}) {
        scegli(*a);
        vat::OpzioniLiquidazione o;
        o.tipo = a->tipo;
        o.numero = a->stampati + 1;
        o.anteprima = true;
        core::ControlloStampa vsp{ctx};
        const vat::RisultatoLiquidazione aperto = vat::liquida_periodo(ctx, vsp, o);
        ASSERT_EQ(aperto.esito, vat::EsitoLiquidazione::Stampata) << amb.messaggi.tutto();
        // The release between counted every line in its prints: nothing is left for the open period to name.
        ASSERT_EQ(aperto.presi.empty(), !stampata_da_b6d2e54(strada)) << a->nome;
        for (const bool differita : {false, true}) {
            core::ControlloStampa v{ctx};
            const vat::RisultatoLiquidazione anno =
                differita ? vat::liquida_anno_differita(ctx, v, {}) : vat::liquida_anno(ctx, v, {});
            ASSERT_EQ(anno.esito, vat::EsitoLiquidazione::Stampata) << amb.messaggi.tutto();
            const std::string t = testo(v.documento());
            for (const std::string& r : vat::righe_documenti_presi(aperto.presi))
                EXPECT_NE(t.find(r + "\n"), std::string::npos)
                    << a->nome << (differita ? ", con iva differita: " : ": ") << r;
        }
    }
}

}  // namespace
