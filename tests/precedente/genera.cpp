// Writes, with the procedures of the release it is built with, the data folder of two companies that share one
// VAT table over half a year: codes typed as they come ("22 ", "i2" beside "I2"), a code in use renamed, two codes
// in use emptied and entered again with another rate or share, purchases registered as deductible whose code is
// later made non-deductible, registers printed for good up to April, settlements up to April (monthly) and to the
// first quarter (quarterly), the journal book up to March (quarterly) and to 15 January (monthly), documents in
// the months after. A change of the table the release refuses for a code in use stays undone; a code it would
// not rename is entered as a new one, as its message says. The monthly company's registers from February and its
// journal are printed as that release's windows printed them, on a print control that keeps their pages; the
// rest through the sequence alone, keeping none, as an earlier release's prints. It keeps what each print for
// good printed and the stored balances, and a backup of the whole folder made by that release.
// Or, given the folder an earlier release wrote (PRECEDENTE_DA), it opens that folder as a user of this release
// does, its start-up then each company chosen, and keeps the folder and a backup as this release leaves them.
// Built inside a checkout of that release by scripts/cartella_precedente.sh; the output folder comes from
// PRECEDENTE_USCITA.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/definitiva.h"
#include "core/print/stampa.h"
#include "core/store/file_dati.h"
#include "core/store/records/saldi_iva.h"
#include "journal/libro_giornale.h"
#include "maintenance/backup.h"
#include "postings/acquisti.h"
#include "postings/vendite.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"
#include "vat/codici_iva.h"
#include "vat/liquidazione.h"
#include "vat/stampa_registri.h"
#include "vat/stampa_registro_acquisti.h"
#include "vat/stampa_registro_vendite.h"

namespace {

using core::Valuta;

constexpr const char* ROSSI = "Rossi Srl";  // AB, settled by months
constexpr const char* VERDI = "Verdi Spa";  // AC, settled by quarters
constexpr const char* ANNO = "2024";
constexpr const char* CLIENTE = "Bianchi Srl";
constexpr const char* FORNITORE = "Neri Forniture";
constexpr const char* MERCI = "Merci c/acquisti";
constexpr const char* RICAVI = "Ricavi vendite";

Valuta euro(const char* testo) { return *Valuta::da_testo(testo); }

postings::RigaFattura riga(const std::string& conto, const char* imponibile, const std::string& codice,
                           const char* iva) {
    postings::RigaFattura r{conto, euro(imponibile), codice, euro(iva), {}, {}};
    r.testo_imponibile = r.imponibile.formatta();
    r.testo_iva = r.importoiva.formatta();
    return r;
}

struct Riga {
    const char* codice;
    const char* imponibile;
    const char* iva;
};

std::string testo_documento(const core::DocumentoStampa& d) {
    std::string out;
    for (const auto& pagina : d.pagine()) {
        for (const std::string& r : pagina) out += r + "\n";
        out += "\f\n";
    }
    return out;
}

class Generatore {
public:
    explicit Generatore(const std::string& uscita) : uscita_(uscita) {
        std::filesystem::create_directories(uscita_);
        ctx.data_oggi = "30/06/2024";
    }

    // A new folder with both companies, their parties and accounts.
    void nuova() {
        stampe_.open(uscita_ + "/stampe.txt");
        stampe_ << "# What the previous release printed for good, as each print's document went out, and the VAT\n"
                   "# balances it stored. Written by tests/precedente/genera.cpp; each print starts with a line\n"
                   "# \"@@ <company> <book> <period>\", the balances with \"@@ <company> saldi\".\n";
        test::elenco_libero(amb);
        EXPECT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        EXPECT_EQ(test::nuova_azienda(amb, ROSSI, ANNO), "AB");
        EXPECT_EQ(test::nuova_azienda(amb, VERDI, ANNO), "AC");
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        shell::crea_cartelle(amb.dir.dir());
        for (const char* azienda : {VERDI, ROSSI}) {
            scegli(azienda);
            for (const auto& [tipo, nome] : {std::pair{accounts::TipoParte::Cliente, CLIENTE},
                                             std::pair{accounts::TipoParte::Fornitore, FORNITORE}}) {
                accounts::SchedaParte scheda;
                scheda.descrizione = nome;
                EXPECT_EQ(accounts::registra_parte(ctx, tipo, scheda).esito,
                          accounts::EsitoRegistrazione::Registrata)
                    << amb.messaggi.tutto();
            }
            for (const char* nome : {MERCI, RICAVI})
                accounts::registra_nuova_voce(
                    ctx, {accounts::Livello::Sottoconto, nome, "Ricavi diversi", accounts::NATURA_ECONOMICA, {}});
        }
    }

    // The databases of folder `cartella` opened as this release's start-up opens them, then each company chosen.
    void apri(const std::string& cartella) {
        for (const auto& e : std::filesystem::directory_iterator(cartella))
            if (e.path().extension() == ".sqlite")
                std::filesystem::copy_file(e.path(), amb.dir.dir() + "/" + e.path().filename().string());
        ASSERT_TRUE(shell::prepara_dati_avvio(ctx)) << amb.messaggi.tutto();
        amb.messaggi.azzera();
        ASSERT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        ASSERT_EQ(core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        shell::crea_cartelle(amb.dir.dir());
        for (const char* azienda : {VERDI, ROSSI}) scegli(azienda);
    }

    void scegli(const std::string& azienda) {
        ASSERT_EQ(shell::apri_scelta(ctx, azienda, ANNO), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }

    // The table as its window saves it, after each question answered Yes; false where the release refuses to
    // change a code in use, its message shown.
    bool tabella(const std::function<void(vat::TabellaIva&)>& cambia) {
        vat::TabellaIva t = vat::carica_tabella(ctx);
        cambia(t);
        const vat::EsitoTabella e = vat::registra_tabella(ctx, t);
        EXPECT_TRUE(e == vat::EsitoTabella::Registrata || e == vat::EsitoTabella::InUso) << amb.messaggi.tutto();
        amb.messaggi.azzera();
        return e == vat::EsitoTabella::Registrata;
    }

    void vendita(const std::string& numero, const std::string& data, const std::vector<Riga>& righe) {
        postings::FatturaVendita f;
        f.data_registrazione = f.data_documento = data;
        f.numero = numero;
        f.descrizione = "Fattura vendita";
        f.cliente = CLIENTE;
        f.sezione = "1";
        for (std::size_t i = 0; i < righe.size(); ++i)
            f.righe[i] = riga(RICAVI, righe[i].imponibile, righe[i].codice, righe[i].iva);
        f.totale = postings::ricalcola_totale(f.righe);
        const auto r = postings::registra_fattura(ctx, f);
        ASSERT_EQ(r.esito, postings::EsitoVendita::Registrata)
            << numero << ": " << (r.errore ? r.errore->messaggio : "") << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }

    void acquisto(const std::string& protocollo, const std::string& numero, const std::string& data,
                  const std::vector<Riga>& righe) {
        postings::DocumentoAcquisto d;
        d.data_registrazione = d.data_documento = data;
        d.numero = numero;
        d.descrizione = "Fattura acquisto";
        d.fornitore = FORNITORE;
        d.protocollo = protocollo;
        d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
        for (std::size_t i = 0; i < righe.size(); ++i)
            d.righe[i] = riga(MERCI, righe[i].imponibile, righe[i].codice, righe[i].iva);
        d.totale = postings::ricalcola_totale(d.righe);
        const auto r = postings::registra_acquisto(ctx, d);
        ASSERT_EQ(r.esito, postings::EsitoAcquisto::Registrato)
            << numero << ": " << (r.errore ? r.errore->messaggio : "") << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }

    // Month `mese` ("01") of section 1 of a register for good, through the sequence its window runs; its
    // document kept (`pagine`) as the window's print control keeps it, or not, no print control given.
    void registro(vat::TipoRegistro tipo, const std::string& mese, const std::string& stampato, bool pagine) {
        vat::OpzioniRegistro o;
        o.mese = mese;
        o.sezione = "1";
        o.anteprima = true;
        o.definitiva = true;
        vat::MeseDefinitivo d(ctx, vat::formato_registro(tipo), o, stampato);
        core::ControlloStampa vsp{ctx};
        if (pagine) d.documento_su(vsp);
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
        ASSERT_EQ(e, core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
        const std::string libro = tipo == vat::TipoRegistro::Acquisti ? "registro_acquisti" : "registro_vendite";
        stampe_ << "@@ " << ctx.codice_azienda << " " << libro << " " << mese << "\n" << testo_documento(vsp.documento());
        amb.messaggi.azzera();
    }

    void liquidazione(vat::TipoPeriodo tipo, int numero) {
        vat::OpzioniLiquidazione o;
        o.tipo = tipo;
        o.numero = numero;
        o.definitiva = true;
        vat::SaldoLiquidazione d(ctx, o);
        core::ControlloStampa vsp{ctx};
        const auto e = core::stampa_definitiva(
            ctx, d,
            [&] {
                const vat::RisultatoLiquidazione r = vat::liquida_periodo(ctx, vsp, o);
                d.da_liquidazione(r);
                return r.esito == vat::EsitoLiquidazione::Stampata;
            },
            [] { return true; });
        ASSERT_EQ(e, core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
        stampe_ << "@@ " << ctx.codice_azienda << " liquidazione " << d.periodo() << "\n"
                << testo_documento(vsp.documento());
        amb.messaggi.azzera();
    }

    // The journal book for good from the first day not printed to `alla` ("yyyymmdd"), its document kept
    // (`pagine`) as its window keeps it, or not.
    void giornale(const std::string& alla, bool pagine) {
        const journal::StatoGiornale stato = journal::leggi_stato_giornale(ctx);
        journal::OpzioniGiornale o;
        o.dalla = *stato.dalla_proposta;
        o.alla = alla;
        o.numero_iniziale = stato.numero_proposto;
        o.definitiva = true;
        journal::GiornaleDefinitivo d(ctx, o, stato.letti);
        core::ControlloStampa vsp{ctx};
        if (pagine) d.documento_su(vsp);
        const auto e = core::stampa_definitiva(
            ctx, d,
            [&] {
                vsp.anteprima(true);
                d.fatto(journal::stampa_giornale(ctx, vsp, d.opzioni()));
                return d.libro.stampato;
            },
            [] { return true; });
        ASSERT_EQ(e, core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
        stampe_ << "@@ " << ctx.codice_azienda << " giornale " << d.periodo() << "\n"
                << testo_documento(vsp.documento());
        amb.messaggi.azzera();
    }

    void mese_per_sempre(const std::string& mese, const std::string& stampato, bool pagine) {
        registro(vat::TipoRegistro::Acquisti, mese, stampato, pagine);
        registro(vat::TipoRegistro::Vendite, mese, stampato, pagine);
    }

    void saldi() {
        if (!stampe_.is_open()) return;
        core::File<core::RecSaldiIva> si;
        ASSERT_EQ(core::apri_saldi_iva(ctx, si), core::STATO_OK);
        core::RecSaldiIva r;
        ASSERT_EQ(si.leggi_uguale("1", r), core::STATO_OK);
        const double campi[] = {r.saldo_periodo_01, r.saldo_periodo_02, r.saldo_periodo_03, r.saldo_periodo_04,
                                r.saldo_periodo_05, r.saldo_periodo_06, r.saldo_periodo_07, r.saldo_periodo_08,
                                r.saldo_periodo_09, r.saldo_periodo_10, r.saldo_periodo_11, r.saldo_periodo_12,
                                r.credito_anno_precedente};
        stampe_ << "@@ " << ctx.codice_azienda << " saldi\n";
        for (double c : campi) stampe_ << Valuta::da_double(c).formatta() << "\n";
    }

    // Marked as that release's start-up marks a folder, then backed up whole by that release.
    void chiudi() {
        ASSERT_TRUE(shell::prepara_dati_avvio(ctx)) << amb.messaggi.tutto();
        maintenance::RichiestaBackup r;
        r.azienda = ROSSI;
        r.anno = ANNO;
        r.nome = "backup_precedente";
        r.cartella = uscita_ + "/";
        r.tutti = true;
        const auto b = maintenance::esegui_backup(ctx, r, {}, {});
        ASSERT_EQ(b.esito, maintenance::EsitoBackup::Effettuato) << amb.messaggi.tutto();
        stampe_.close();
        const std::string cartella = uscita_ + "/cartella";
        std::filesystem::create_directories(cartella);
        for (const auto& e : std::filesystem::directory_iterator(amb.dir.dir())) {
            const std::string nome = e.path().filename().string();
            if (e.is_regular_file() && nome.size() > 7 && nome.substr(nome.size() - 7) == ".sqlite")
                std::filesystem::copy_file(e.path(), cartella + "/" + nome,
                                           std::filesystem::copy_options::overwrite_existing);
        }
    }

    test::Ambiente amb;
    core::Contesto& ctx = amb.ctx;

private:
    std::string uscita_;
    std::ofstream stampe_;
};

vat::RigaTabella codice(const char* c, const char* aliquota, bool indetraibile, const char* descrizione) {
    return {c, euro(aliquota), indetraibile, descrizione};
}

TEST(Precedente, Genera) {
    const char* uscita = std::getenv("PRECEDENTE_USCITA");
    ASSERT_NE(uscita, nullptr) << "PRECEDENTE_USCITA: the folder to write";
    if (std::getenv("PRECEDENTE_DA")) GTEST_SKIP() << "the folder is opened, not written";
    Generatore g(uscita);
    g.nuova();
    g.tabella([](vat::TabellaIva& t) {
        t = {};
        t[1] = codice("22", "22", false, "Ordinaria 22%");
        t[2] = codice("10", "10", false, "Ridotta 10%");
        t[3] = codice("P5", "22", false, "P5 detraibile");
        t[4] = codice("R9", "10", false, "R9 dieci");
        t[5] = codice("I2", "22", false, "I2 ventidue");
        t[6] = codice("X4", "4", false, "X4 minima");
        t[7] = codice("N1", "0", false, "Esente art.10");
    });

    // January: a code typed with a blank after it, in both companies.
    g.scegli(ROSSI);
    g.vendita("1", "10/01/2024", {{"22 ", "1000", "220"}});
    g.vendita("2", "15/01/2024", {{"22", "500", "110"}});
    g.acquisto("1", "F-1", "12/01/2024", {{"22", "500", "110"}});
    g.acquisto("2", "F-2", "20/01/2024", {{"22 ", "54,55", "12"}});
    g.scegli(VERDI);
    g.vendita("1", "11/01/2024", {{"22 ", "2000", "440"}});
    g.vendita("2", "18/01/2024", {{"10", "300", "30"}});
    g.acquisto("1", "A-1", "16/01/2024", {{"22", "1000", "220"}});

    g.scegli(ROSSI);
    g.mese_per_sempre("01", "", false);
    g.liquidazione(vat::TipoPeriodo::Mensile, 1);
    // The journal book to 15 January, from its window: sale 1 ("22 ") in it, purchase F-2 not.
    g.giornale("20240115", true);

    // February: one code typed two ways in one invoice; the purchase F-4 deductible; a code later renamed.
    g.vendita("3", "05/02/2024", {{"i2", "100", "22"}, {"I2", "200", "44"}});
    g.vendita("4", "12/02/2024", {{"X4", "250", "10"}});
    g.acquisto("3", "F-4", "08/02/2024", {{"P5", "100", "22"}});
    g.scegli(VERDI);
    g.vendita("3", "14/02/2024", {{"22", "500", "110"}, {"X4", "100", "4"}});
    g.acquisto("2", "A-2", "20/02/2024", {{"i2", "200", "44"}});
    g.scegli(ROSSI);
    g.mese_per_sempre("02", "01", true);
    g.liquidazione(vat::TipoPeriodo::Mensile, 2);
    // Renamed as that release allowed, after its question; else entered as a new code.
    if (!g.tabella([](vat::TabellaIva& t) {
            t[6].codice = "Q4";
            t[6].descrizione = "Q4 minima";
        }))
        g.tabella([](vat::TabellaIva& t) { t[8] = codice("Q4", "4", false, "Q4 minima"); });

    // March: a sale at 10 % under a code that is then emptied and entered again at 9 %; a deductible purchase under
    // P5 typed with a blank.
    g.vendita("5", "06/03/2024", {{"R9", "300", "30"}, {"Q4", "50", "2"}});
    g.acquisto("4", "F-7", "11/03/2024", {{"22", "200", "44"}});
    g.scegli(VERDI);
    g.vendita("4", "07/03/2024", {{"R9", "400", "40"}});
    g.acquisto("3", "A-3", "12/03/2024", {{"P5 ", "300", "66"}});
    g.mese_per_sempre("01", "", false);
    g.mese_per_sempre("02", "01", false);
    g.mese_per_sempre("03", "02", false);
    g.liquidazione(vat::TipoPeriodo::Trimestrale, 1);
    g.giornale("20240131", false);
    g.giornale("20240331", false);
    g.scegli(ROSSI);
    g.mese_per_sempre("03", "02", true);
    g.liquidazione(vat::TipoPeriodo::Mensile, 3);
    g.tabella([](vat::TabellaIva& t) { t[4] = {}; });
    g.tabella([](vat::TabellaIva& t) { t[4] = codice("R9", "9", false, "R9 nove"); });

    // April: the purchase F-12 deductible under P5, typed as it came, which is then emptied and entered again as
    // non-deductible.
    g.acquisto("5", "F-12", "09/04/2024", {{"p5 ", "500", "110"}});
    g.vendita("6", "16/04/2024", {{"22 ", "100", "22"}, {"10", "100", "10"}});
    g.scegli(VERDI);
    g.vendita("5", "10/04/2024", {{"22", "1000", "220"}});
    g.acquisto("6", "A-6", "15/04/2024", {{"P5", "100", "22"}});
    // April's registers, not its quarter's settlement.
    g.mese_per_sempre("04", "03", false);
    g.scegli(ROSSI);
    g.mese_per_sempre("04", "03", true);
    g.liquidazione(vat::TipoPeriodo::Mensile, 4);
    g.tabella([](vat::TabellaIva& t) { t[3] = {}; });
    g.tabella([](vat::TabellaIva& t) { t[3] = codice("P5", "22", true, "P5 indetraib."); });

    // May and June, printed by no book.
    g.vendita("7", "08/05/2024", {{"22 ", "400", "88"}, {"R9", "100", "9"}});
    g.acquisto("6", "F-15", "14/05/2024", {{"P5", "100", "22"}});
    g.acquisto("7", "F-16", "20/06/2024", {{"22", "300", "66"}});
    g.vendita("8", "21/06/2024", {{"I2", "500", "110"}});
    g.scegli(VERDI);
    g.vendita("6", "13/05/2024", {{"22 ", "300", "66"}});
    g.acquisto("4", "A-4", "22/05/2024", {{"22", "100", "22"}});
    g.acquisto("5", "A-5", "18/06/2024", {{"P5", "200", "44"}});

    g.saldi();
    g.scegli(ROSSI);
    g.saldi();
    g.chiudi();
}

TEST(Precedente, Aggiorna) {
    const char* uscita = std::getenv("PRECEDENTE_USCITA");
    const char* da = std::getenv("PRECEDENTE_DA");
    if (!da) GTEST_SKIP() << "PRECEDENTE_DA: the folder an earlier release wrote, to open";
    ASSERT_NE(uscita, nullptr) << "PRECEDENTE_USCITA: the folder to write";
    Generatore g(uscita);
    g.apri(da);
    g.chiudi();
}

}  // namespace
