// Two PCs: a document's rows computed with a VAT code as the table then gave it, while another PC changes or
// removes that code (still unused, so the table's save allows it). Every save that writes register lines
// reads its codes again inside its unit of work: it refuses, naming the code and what changed, and writes
// nothing; the rows entered again with what the table now gives are registered with that.
#include <gtest/gtest.h>

#include <functional>

#include "postings/acquisti.h"
#include "postings/corrispettivi.h"
#include "postings/note_credito.h"
#include "postings/revisione_vendite.h"
#include "postings/vendite_prova.h"
#include "support/istanza.h"
#include "vat/codici_iva.h"
#include "vat/registri_manuali.h"

namespace {

using namespace postings;
using core::Valuta;
using test::euro;
using vat::CifreCodice;

// Index of the table row that the fixture fills and the other PC later edits; both must use the
// same one, because the table is loaded and saved whole.
constexpr int SLOT_X = 30;

// A plain object built inside each test rather than a gtest fixture class, so a loop over cases
// can start each one again with X at 22%.
struct Prova : test::VenditeProva {
    std::string neri, cassa;
    FatturaRegistrata originale;  // the invoice a revision replaces

    Prova() {
        // The documents built below name their supplier and their cash account by description,
        // "Neri Srl" and "Cassa", so both are created here first.
        neri = fornitore("Neri Srl");
        cassa =
            accounts::registra_nuova_voce(
                ctx,
                {accounts::Livello::Sottoconto, "Cassa", "Ricavi diversi", accounts::NATURA_ECONOMICA, {}})
                .codice;
        vat::TabellaIva t = vat::carica_tabella(ctx);
        // Rate 22 and nothing nondeductible: the expected refusals quote these starting figures as
        // "era 22%" and "era 0%".
        t[SLOT_X] = {"X", euro("22"), false, "Prova"};
        EXPECT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata) << amb.messaggi.tutto();
        // Drops the messages of the setup, so that text printed with a later failure comes from
        // the step that failed.
        amb.messaggi.azzera();
    }

    // A row of code X as the form computes it with `cifre`.
    static RigaFattura riga_x(const std::string& conto, const char* imponibile, const CifreCodice& cifre) {
        // The tax comes from `cifre`, not from the table, so a row can stay computed on figures
        // the table no longer gives: 100 at 22% carries 22 even after X has moved to 10%.
        const Valuta i = euro(imponibile), v = vat::iva_riga(i, cifre.aliquota.in_double());
        RigaFattura r{conto, i, "X", v, i.formatta(), v.formatta()};
        // The row keeps the figures its tax was computed with. The code alone could not reveal a
        // change, as it reads X both before and after.
        r.cifre = cifre;
        return r;
    }

    // Everything a save of any kind touches.
    std::string archivi() {
        // Joins the contents into one string, so a single comparison before and after a save shows
        // whether anything was written.
        std::string s = stato_archivi();
        for (const char* f : {"ia", "ic"})
            s += test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", f));
        return s;
    }

    // Each register line of code X: its register, rate and share.
    std::vector<std::string> righe_x() {
        std::vector<std::string> v;
        // The stored rate brings its own leading blank, so "iv" and " 10" join to "iv 10"; a
        // purchase line adds the nondeductible share, as in "ia 4 100".
        for (const auto& [k, r] : tutti(core::IVA_VENDITE))
            if (r.codice_iva == "X") v.push_back("iv" + r.aliquota);
        for (const auto& [k, r] : tutti(core::IVA_ACQUISTI))
            if (r.codice_iva == "X")
                v.push_back("ia" + r.aliquota + " " + std::to_string(r.percentuale_indetraibile));
        for (const auto& [k, r] : tutti(core::IVA_CORRISPETTIVI))
            if (r.codice_iva == "X") v.push_back("ic" + r.aliquota);
        return v;
    }
};

// What a save answered: registered, or the refusal's message.
struct Esito {
    bool registrata = false;
    std::string messaggio;
};
// The result types differ from save to save but share an `errore` that may be empty. Their outcome
// enums differ too, so the caller makes that comparison and passes in the answer.
template <class R>
Esito esito(const R& r, bool registrata) {
    return {registrata, r.errore ? r.errore->messaggio : std::string{}};
}

FatturaVendita fattura(const CifreCodice& c) {
    FatturaVendita f;
    f.data_registrazione = f.data_documento = "20/03/2024";
    f.numero = "42";
    f.descrizione = "Fattura vendita";
    f.cliente = "Bianchi Srl";
    f.righe[0] = Prova::riga_x("Ricavi vendite", "100", c);
    // Comes after the row is filled, since the total is derived from the rows.
    f.totale = ricalcola_totale(f.righe);
    return f;
}

DocumentoAcquisto acquisto(TipoAcquisto tipo, const CifreCodice& c) {
    DocumentoAcquisto d;
    d.tipo = tipo;
    d.data_registrazione = d.data_documento = "20/03/2024";
    d.numero = "F-7";
    d.descrizione = "Acquisto";
    d.fornitore = "Neri Srl";
    d.protocollo = "7";
    d.riferimento_numero = "F-1";
    d.riferimento_data = "10/03/2024";
    // The rows must exist before row 0 is assigned; a type other than Fattura gets the row count
    // of the supplier's credit note.
    d.righe.resize(tipo == TipoAcquisto::Fattura ? RIGHE_FATTURA_ACQUISTO : RIGHE_NOTA_CREDITO_FORNITORE);
    d.righe[0] = Prova::riga_x("Ricavi vendite", "100", c);
    d.totale = ricalcola_totale(d.righe);
    return d;
}

// Another PC, as a second instance on the same folder, saves the table with X's slot changed by `cambio`.
void cambia_altrove(Prova& p, const std::function<void(vat::RigaTabella&)>& cambio) {
    // This instance lives only for the call, so it is gone before the calling test goes on with
    // its own save.
    test::IstanzaProva altro(p.amb.dir.dir());
    core::MessaggiRegistrati messaggi;
    altro.ctx.messaggi = &messaggi;
    // A failed ASSERT leaves only this function: the failure is recorded, but the calling test
    // carries on.
    ASSERT_EQ(altro.scegli("Rossi Srl", "2024"), 0) << messaggi.tutto();
    vat::TabellaIva t = vat::carica_tabella(altro.ctx);
    cambio(t[SLOT_X]);
    ASSERT_EQ(vat::registra_tabella(altro.ctx, t), vat::EsitoTabella::Registrata) << messaggi.tutto();
}

// An expected message is PRIMA, then what changed, then CAMBIATO; the case of the removed code has
// an ending of its own, because there is nothing to enter again under X.
const std::string PRIMA = "Dopo l'inserimento delle righe un altro utente ha ";
const std::string CAMBIATO =
    ". La registrazione non è stata fatta: inserire di nuovo il codice nelle sue righe, perché "
    "l'iva sia calcolata come la tabella ora la dà, poi registrare.";

// Runs one sequence over a table of saves: read X, change it elsewhere, save with the old figures
// and be refused, then save with the new figures and succeed.
TEST(CodiciAllaRegistrazione, ACodeChangedOnAnotherPcSinceTheRowsWereComputedIsRefusedByEverySave) {
    struct Caso {
        const char* nome;
        std::function<void(vat::RigaTabella&)> cambio;  // what the other PC saves in X's slot
        // Called more than once per case, so it builds its document afresh from the figures it is
        // given; the same document number can serve again because the refused attempt wrote
        // nothing.
        std::function<Esito(Prova&, const CifreCodice&)> salva;
        std::string atteso;
        const char* riga_dopo;  // X's line once the rows are entered again; none: the code is gone
        bool rivede = false;    // `salva` registers the original first, before the table changes
    };
    const auto aliquota_10 = [](vat::RigaTabella& r) { r.aliquota = euro("10"); };
    const std::string ora_10 =
        PRIMA + "cambiato nella tabella il codice iva X: ora ha l'aliquota 10% (era 22%)" + CAMBIATO;
    const Caso casi[] = {
        {"vendita", aliquota_10,
         [](Prova& p, const CifreCodice& c) {
             FatturaVendita f = fattura(c);
             const auto r = registra_fattura(p.ctx, f);
             return esito(r, r.esito == EsitoVendita::Registrata);
         },
         ora_10, "iv 10"},
        {"vendita a esigibilità differita", aliquota_10,
         [](Prova& p, const CifreCodice& c) {
             FatturaVendita f = fattura(c);
             const auto r = registra_fattura(p.ctx, f, Variante::Differita);
             return esito(r, r.esito == EsitoVendita::Registrata);
         },
         ora_10, "iv 10"},
        {"revisione di una vendita", aliquota_10,
         [](Prova& p, const CifreCodice& c) {
             // The invoice registered with code 22 before, loaded by the revision form; its row moves to X.
             if (p.originale.movimento.righe.empty()) {
                 // An empty `originale` marks the first call, made while the table still gives
                 // 22%: it only prepares the invoice to revise.
                 FatturaVendita f = fattura(c);
                 // Moves the row off X, so that X stays unused and the other PC may still change
                 // it. The total needs no new computation: both rows are 100 plus 22 of tax.
                 f.righe[0] = Prova::riga("Ricavi vendite", "100", "22", "22");
                 const auto registrata = registra_fattura(p.ctx, f);
                 EXPECT_EQ(registrata.esito, EsitoVendita::Registrata) << p.amb.messaggi.tutto();
                 EXPECT_EQ(carica_fattura(p.ctx, registrata.numero, Variante::Revisione, p.originale),
                           core::STATO_OK);
                 // The preparatory call has no outcome to report; the loop ignores this value.
                 return Esito{};
             }
             // Works on a copy, so `originale` stays as loaded for the second attempt and can
             // still be passed as the invoice being replaced.
             FatturaVendita rivista = p.originale.fattura;
             rivista.righe[0] = Prova::riga_x("Ricavi vendite", "100", c);
             rivista.totale = ricalcola_totale(rivista.righe);
             const auto r = registra_fattura(p.ctx, rivista, Variante::Revisione, &p.originale);
             return esito(r, r.esito == EsitoVendita::Registrata);
         },
         ora_10, "iv 10", true},
        {"nota di credito a cliente", aliquota_10,
         [](Prova& p, const CifreCodice& c) {
             NotaCredito n;
             n.data_registrazione = n.data_documento = "20/03/2024";
             n.numero = "27";
             n.descrizione = "Nota credito";
             n.numero_fattura = "12";
             n.data_fattura = "10/02/2024";
             n.cliente = "Bianchi Srl";
             n.righe[0] = Prova::riga_x("Ricavi vendite", "100", c);
             n.totale = ricalcola_totale(n.righe);
             const auto r = registra_nota_credito(p.ctx, n);
             return esito(r, r.esito == EsitoNota::Registrata);
         },
         ora_10, "iv 10"},
        {"acquisto", [](vat::RigaTabella& r) { r.indetraibile = true; },
         [](Prova& p, const CifreCodice& c) {
             // Here the rate stays at 22% and so does the tax; the nondeductible share alone, from
             // 0% to 100%, must be enough for a refusal.
             DocumentoAcquisto d = acquisto(TipoAcquisto::Fattura, c);
             const auto r = registra_acquisto(p.ctx, d);
             return esito(r, r.esito == EsitoAcquisto::Registrato);
         },
         PRIMA + "cambiato nella tabella il codice iva X: ora ha la parte indetraibile 100% (era 0%)" +
             CAMBIATO,
         "ia 22 100"},
        {"nota di credito di fornitore", [](vat::RigaTabella& r) { r = {}; },
         [](Prova& p, const CifreCodice& c) {
             // The other PC has emptied X's slot, so the save finds no figures to compare with and
             // the message speaks of a removed code.
             DocumentoAcquisto d = acquisto(TipoAcquisto::NotaCredito, c);
             const auto r = registra_acquisto(p.ctx, d);
             return esito(r, r.esito == EsitoAcquisto::Registrato);
         },
         PRIMA + "tolto dalla tabella il codice iva X. La registrazione non è stata fatta: inserire nelle "
                 "sue righe "
                 "un altro codice iva, poi registrare.",
         nullptr},
        {"corrispettivi", aliquota_10,
         [](Prova& p, const CifreCodice& c) {
             Corrispettivo k;
             k.data_registrazione = k.data_documento = "20/03/2024";
             k.numero = "12";
             k.descrizione = "Corrispettivo";
             k.cassa = "Cassa";
             k.righe[0] = Prova::riga_x("Ricavi vendite", "100", c);
             k.totale = ricalcola_totale(k.righe);
             const auto r = registra_corrispettivo(p.ctx, k);
             return esito(r, r.esito == EsitoCorrispettivo::Registrato);
         },
         ora_10, "ic 10"},
        {"riga del registro acquisti",
         [](vat::RigaTabella& r) {
             // Changes both figures at once, to check that one message names the rate first and
             // then the share.
             r.aliquota = euro("4");
             r.indetraibile = true;
         },
         [](Prova& p, const CifreCodice& c) {
             vat::RigaManuale m;
             m.registro = vat::Registro::Acquisti;
             m.data_registrazione = m.data_documento = "20/03/2024";
             m.documento_fornitore = "M-1";
             m.protocollo = "9";
             m.intestatario = "Neri Srl";
             m.imponibile = euro("100");
             m.codice_iva = "X";
             m.imposta = vat::iva_riga(m.imponibile, c.aliquota.in_double());
             // A manual line has no rows, so it carries the figures itself, next to the tax
             // computed from them: 22 at the first attempt, 4 at the second.
             m.cifre = c;
             const auto r = vat::registra_riga_manuale(p.ctx, m);
             return Esito{r.esito == vat::EsitoManuale::Registrata, r.errore ? r.errore->messaggio : ""};
         },
         PRIMA +
             "cambiato nella tabella il codice iva X: ora ha l'aliquota 4% (era 22%) e la parte indetraibile "
             "100% (era 0%)" +
             CAMBIATO,
         "ia 4 100"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Prova p;
        // A copy taken before the change, standing for what the form saw when the rows were
        // entered.
        const CifreCodice visto = vat::cifre_codice(*vat::cerca_codice(p.ctx, "X"));
        if (c.rivede) c.salva(p, visto);
        cambia_altrove(p, c.cambio);
        // Taken after the other PC's change, so a difference found later can come only from the
        // refused save.
        const std::string prima = p.archivi();
        p.amb.messaggi.azzera();
        const Esito rifiutata = c.salva(p, visto);
        EXPECT_FALSE(rifiutata.registrata);
        EXPECT_EQ(rifiutata.messaggio, c.atteso) << p.amb.messaggi.tutto();
        EXPECT_EQ(p.archivi(), prima);
        // With the code gone there is nothing to enter again, and the lookup below would have no
        // result to dereference.
        if (!c.riga_dopo) continue;
        p.amb.messaggi.azzera();
        const Esito di_nuovo = c.salva(p, vat::cifre_codice(*vat::cerca_codice(p.ctx, "X")));
        EXPECT_TRUE(di_nuovo.registrata) << di_nuovo.messaggio << p.amb.messaggi.tutto();
        // Exactly one X line across the three registers, with the new figures: the refused attempt
        // left none behind.
        EXPECT_EQ(p.righe_x(), std::vector<std::string>{c.riga_dopo});
    }
}

// The change lands after the save's first look at the table, while it asks whether to take the next protocol:
// the unit of work reads the code again and refuses.
TEST(CodiciAllaRegistrazione, AChangeWhileTheSaveAsksIsRefusedInsideItsUnitOfWork) {
    Prova p;
    const CifreCodice visto = vat::cifre_codice(*vat::cerca_codice(p.ctx, "X"));
    // Takes protocol 7 first, so the second invoice, which also asks for 7, makes the save put its
    // question.
    DocumentoAcquisto primo = acquisto(TipoAcquisto::Fattura, visto);
    primo.numero = "F-6";
    // Uses code 22 rather than X: a register line of X would make the code used, and the other PC
    // could no longer change it.
    primo.righe[0] = Prova::riga("Ricavi vendite", "100", "22", "22");
    ASSERT_EQ(registra_acquisto(p.ctx, primo).esito, EsitoAcquisto::Registrato) << p.amb.messaggi.tutto();

    struct DomandaConCambio : core::MessaggiRegistrati {
        std::function<void()> durante;
        int messaggio(const std::string& prompt, int stile, const std::string& titolo) override {
            // The callback is taken out before it runs, so the change happens once, at the first
            // message; the prepared answer is then returned as usual.
            if (auto f = std::exchange(durante, nullptr)) f();
            return MessaggiRegistrati::messaggio(prompt, stile, titolo);
        }
    } messaggi;
    messaggi.risposte = {core::RISPOSTA_SI};
    messaggi.durante = [&] { cambia_altrove(p, [](vat::RigaTabella& r) { r.indetraibile = true; }); };
    p.ctx.messaggi = &messaggi;
    // Taken before the question, so the equality at the end spans both the other PC's change and
    // the refused save.
    const std::string prima = p.archivi();
    DocumentoAcquisto d = acquisto(TipoAcquisto::Fattura, visto);
    const RisultatoAcquisto r = registra_acquisto(p.ctx, d);
    // Puts the fixture's recorder back, because `messaggi` is destroyed before `p` and the context
    // must not keep pointing to it.
    p.ctx.messaggi = &p.amb.messaggi;
    // The question is the only message shown; the refusal comes back in the result.
    ASSERT_EQ(messaggi.chiamate.size(), 1u) << messaggi.tutto();
    EXPECT_EQ(messaggi.chiamate[0].prompt, MSG_PROTOCOLLO_OCCUPATO);
    EXPECT_EQ(r.esito, EsitoAcquisto::Rifiutato);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(r.errore->messaggio,
              PRIMA + "cambiato nella tabella il codice iva X: ora ha la parte indetraibile 100% (era 0%)" +
                  CAMBIATO);
    EXPECT_EQ(r.errore->campo, CampoAcquisto::codiva);
    EXPECT_EQ(p.archivi(), prima);
}

// The gate holds the table until the save's unit is over: another PC's save of the table waits for it (given
// up, it writes nothing), and then counts the lines the save wrote.
TEST(CodiciAllaRegistrazione, TheGateKeepsAnotherPcsSaveOfTheTableOutUntilTheSaveIsOver) {
    Prova p;
    const CifreCodice visto = vat::cifre_codice(*vat::cerca_codice(p.ctx, "X"));
    test::IstanzaProva altro(p.amb.dir.dir());
    core::MessaggiRegistrati messaggi;
    altro.ctx.messaggi = &messaggi;
    ASSERT_EQ(altro.scegli("Rossi Srl", "2024"), 0) << messaggi.tutto();
    // The unit below is held by this same thread, so waiting for its end would never finish; the
    // callback's false makes the other instance give up.
    altro.store.imposta_attesa(
        nullptr, [] { return false; }, std::chrono::milliseconds(50));
    vat::TabellaIva t = vat::carica_tabella(altro.ctx);
    t[SLOT_X].aliquota = euro("10");
    {
        core::UnitaDiLavoro unita(p.ctx.hnd_pr);
        core::Segnalazioni segnala;
        // Built inside the unit and destroyed before it, as locals go in reverse order. The
        // figures still match the table, so there is no refusal.
        const vat::TabellaAllaRegistrazione tabella(p.ctx, {{"X", 0, visto}}, segnala);
        ASSERT_EQ(tabella.stato(), core::STATO_OK);
        EXPECT_FALSE(tabella.rifiuto());
        EXPECT_EQ(vat::registra_tabella(altro.ctx, t), vat::EsitoTabella::Fallita);
        // Still 22 when read through the other instance: the failed save left the table as it was.
        EXPECT_EQ(vat::cerca_codice(altro.ctx, "X")->aliquota, 22);
    }
    messaggi.azzera();
    // The same edited table now goes through: the unit has ended and wrote no line of X, so the
    // code is still unused.
    EXPECT_EQ(vat::registra_tabella(altro.ctx, t), vat::EsitoTabella::Registrata) << messaggi.tutto();
}

}  // namespace
