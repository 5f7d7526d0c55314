// The change save, the manual plan's save and the deletion, on the workshop's assets.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/azienda_beni.h"
#include "assets/cancellazione.h"
#include "assets/griglia.h"
#include "assets/officina_prova.h"
#include "assets/variazione.h"
#include "core/controlli.h"
#include "core/errori.h"

namespace {

using namespace assets;
using core::Valuta;

// Plays the change form without a window: caricata fills the data from a stored asset, the test
// edits them, and the save functions compare them with what the archive holds by then. The gap
// between loading and saving is what several tests use, by changing the same asset in between.
class AssetChange : public test::OfficinaProva {
protected:
    // The change form as loading an asset fills it.
    DatiVariazione caricata(const std::string& descrizione) {
        RecBeneAmmortizzabile rec;
        DatiVariazione v;
        EXPECT_EQ(carica_bene_attivo(ctx, descrizione, rec, v.chiave), EsitoCaricamento::Caricato);
        // Kept apart from the editable description, so that the text as it was loaded is still
        // known after the user has changed it.
        v.descrizione_caricata = rec.descrizione;
        DatiRegistrazione& d = v.campi;
        d.descrizione = rec.descrizione;
        d.categoria = rec.categoria;
        d.classe = rec.classe;
        d.data_acquisto = rec.data_acquisto;
        d.riferimento_documento = rec.riferimento_documento;
        d.costo = Valuta::da_double(rec.costo);
        d.importo_gia_ammortizzato = Valuta::da_double(rec.importo_gia_ammortizzato);
        d.aliquota = Valuta::da_double(rec.aliquota);
        d.note = rec.note;
        // The record stores the reduction as a number, and only 1 means yes.
        d.riduzione_primo_anno = rec.riduzione_primo_anno == 1;
        d.piano = piano_da_record(rec);
        // Copied, not worked out from cost and amount already depreciated, so a test can put the
        // two at odds.
        v.importo_da_ammortizzare = Valuta::da_double(rec.importo_da_ammortizzare);
        return v;
    }
};

TEST_F(AssetChange, SaveKeepsKeyBookedFlagsAndManualMarkFromTheStoredAsset) {
    DatiVariazione v = caricata("Fresatrice CNC");
    ASSERT_EQ(v.chiave, "00001");
    // The third year goes from 20% to 30%, or 300. Then 100 + 200 + 300 + 200 + 200 reaches 1.000
    // a year earlier and the sixth instalment disappears.
    ASSERT_TRUE(ricalcola_piano(v.campi.piano, 2, COL_RIDUZIONE_AUMENTO, "10", v.campi.aliquota).accettata);
    ASSERT_TRUE(ricalcola_piano(v.campi.piano, 0, COL_NOTA, "collaudo", v.campi.aliquota).accettata);
    v.campi.descrizione = "FRESATRICE CNC  ";  // letter case only: no clash with itself
    v.campi.note = "Rettificata";
    // Meanwhile another PC books 2026 and marks the plan as typed by hand.
    ASSERT_EQ(esegui_ammortamento(ctx, TipoAmmortamento::Registrazione, {2026, "", ""}), core::STATO_OK);
    {
        // The block ends the life of this archive object before the form is saved, as if the other
        // PC had finished.
        ArchivioBeni ba(ctx);
        RecBeneAmmortizzabile rec;
        ASSERT_EQ(ba.leggi("00001", rec), core::STATO_OK);
        rec.piano_manuale = 1;
        ASSERT_EQ(core::in_unita(ba.file(), [&] { return ba.aggiorna("00001", rec, 1); }), core::STATO_OK);
    }
    // v still holds the plan as loaded, with 2026 not booked and no manual mark. The save has to
    // take both from the stored record, or the other PC's work would be undone.
    RisultatoRegistrazione r = registra_variazione(ctx, v);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrata) << messaggi.tutto();
    EXPECT_EQ(r.chiave, "00001");
    EXPECT_TRUE(messaggi.chiamate.empty());
    auto rec = test::leggi_bene(ctx, "Fresatrice CNC");
    // The trailing blanks are removed and the new letter case is kept.
    EXPECT_EQ(rec.descrizione, "FRESATRICE CNC");
    EXPECT_EQ(rec.note, "Rettificata");
    // The index of the last instalment: five are left, in slots 0 to 4.
    EXPECT_EQ(rec.numero_rate, 4);
    EXPECT_EQ(rec.riduzione_aumento[2], 10);
    EXPECT_EQ(rec.nota_rata[0], "collaudo");
    // Six slots are read to show that the one no longer used was set back to zero.
    const std::vector<double> quote(rec.quota_totale.begin(), rec.quota_totale.begin() + 6);
    EXPECT_EQ(quote, (std::vector<double>{100, 200, 300, 200, 200, 0}));
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Fresatrice CNC"), (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(rec.piano_manuale, 1);
    EXPECT_EQ(rec.dismesso, 0);
    // A change must not use up a new key, so the counter stays where it was.
    EXPECT_EQ(a.contatore(), 4);
}

TEST_F(AssetChange, RefusedSavesWriteNothing) {
    struct Caso {
        const char* nome;
        std::function<void(DatiVariazione&)> cambia;
        std::string messaggio;
        CampoBene campo;
    };
    // Each case spoils one thing in a form that would otherwise be saved. The negative case
    // declares 1.200,00 already depreciated on a cost of 1.000,00. An empty message means that the
    // save is refused without a text for the user.
    const std::vector<Caso> casi = {
        {"nothing loaded", [](DatiVariazione& v) { v.chiave.clear(); }, "", CampoBene::Nessuno},
        {"negative", [](DatiVariazione& v) { v.campi.importo_gia_ammortizzato = Valuta::da_centesimi(120000); },
         MSG_IMPORTO_NEGATIVO, CampoBene::Nessuno},
        {"zero", [](DatiVariazione& v) { v.importo_da_ammortizzare = Valuta(); }, MSG_IMPORTO_ZERO,
         CampoBene::Nessuno},
        {"date", [](DatiVariazione& v) { v.campi.data_acquisto = "31/02/2026"; },
         std::string(core::MSG_DATA_NON_VALIDA) + ": febbraio 2026 ha 28 giorni", CampoBene::Data},
        {"rate", [](DatiVariazione& v) { v.campi.aliquota = Valuta::da_centesimi(199); }, MSG_ALIQUOTA_MINIMA,
         CampoBene::Aliquota},
        {"plan totalling 0",
         [](DatiVariazione& v) {
             // Every share has to be cleared, as it is the plan's total that counts.
             for (auto& r : v.campi.piano.righe) r.quota_totale = 0;
         },
         MSG_NESSUNA_RATA, CampoBene::Nessuno},
        {"62 rows", [](DatiVariazione& v) { v.campi.piano.righe.resize(62, v.campi.piano.righe.back()); }, "",
         CampoBene::Nessuno},
        {"another asset's description", [](DatiVariazione& v) { v.campi.descrizione = "autovettura "; },
         MSG_DESCRIZIONE_REGISTRATA, CampoBene::Descrizione},
    };
    const auto prima = test::tutti_i_beni(ctx);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Loaded again for each case, so that one case's change does not carry over into the next.
        DatiVariazione v = caricata("Fresatrice CNC");
        c.cambia(v);
        RisultatoRegistrazione r = registra_variazione(ctx, v);
        EXPECT_EQ(r.esito, EsitoRegistrazione::Rifiutata);
        EXPECT_EQ(r.rifiuto.messaggio, c.messaggio);
        EXPECT_EQ(r.rifiuto.campo, c.campo);
        if (c.campo == CampoBene::Descrizione) {
            EXPECT_EQ(r.rifiuto.titolo, "Errore");
        }
    }
    // Compared once after all the cases: a single write by any of them would show here.
    EXPECT_EQ(test::tutti_i_beni(ctx), prima);
    // A negative total is kept as typed.
    DatiVariazione v = caricata("Fresatrice CNC");
    // The total becomes 1.000 - 200 - 5.000 = -4.200, and only a total of zero is refused. This
    // save does write, so it has to come after the comparison.
    v.campi.piano.righe[3].quota_totale = -5000;
    EXPECT_EQ(registra_variazione(ctx, v).esito, EsitoRegistrazione::Registrata);
}

TEST_F(AssetChange, AnAssetDisposedOrFailingSinceItWasLoadedIsNotWritten) {
    DatiVariazione v = caricata("Autovettura");
    // The disposal asks for confirmation, and this is the answer it will get.
    messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(dismetti_bene(ctx, {"Autovettura", "30/06/2026", "Rottamata"}), EsitoDismissione::Dismessa);
    RisultatoRegistrazione r = registra_variazione(ctx, v);
    EXPECT_EQ(r.esito, EsitoRegistrazione::Rifiutata);
    // The form was loaded while the asset was active, so the refusal can only come from reading
    // the stored record again at the time of saving.
    EXPECT_EQ(r.rifiuto.messaggio, MSG_BENE_DISMESSO);
    EXPECT_EQ(test::leggi_bene(ctx, "Autovettura").note_dismissione, "Rottamata");

    // Taken after the disposal, which is a legitimate change, so that the comparison below covers
    // the failed save alone.
    const auto prima = test::tutti_i_beni(ctx);
    DatiVariazione w = caricata("Computer ufficio");
    w.campi.note = "x";
    // Makes the archive fail on updating this asset. The outcome is then Fallita, not Rifiutata:
    // the data were acceptable but could not be written.
    blocca("UPDATE", w.chiave);
    messaggi.azzera();
    EXPECT_EQ(registra_variazione(ctx, w).esito, EsitoRegistrazione::Fallita);
    EXPECT_NE(messaggi.tutto().find("1153"), std::string::npos) << messaggi.tutto();
    EXPECT_EQ(test::tutti_i_beni(ctx), prima);
}

TEST_F(AssetChange, LoadingRefusesDisposedAndUnknownAssets) {
    RecBeneAmmortizzabile rec;
    std::string chiave;
    EXPECT_EQ(carica_bene_attivo(ctx, "Scaffalature", rec, chiave), EsitoCaricamento::Dismesso);
    // Read before the second attempt, while the text holds only the first message.
    EXPECT_EQ(messaggi.tutto(), MSG_BENE_DISMESSO);
    EXPECT_EQ(carica_bene_attivo(ctx, "Tornio", rec, chiave), EsitoCaricamento::NonTrovato);
    EXPECT_EQ(messaggi.beeps, 2);
    // Neither refusal may leave a key behind, since a save with that key would go to an asset that
    // was not loaded.
    EXPECT_EQ(chiave, "");
}

TEST_F(AssetChange, ManualPlanKeepsEveryFieldButThePlanAndTakesFlagsBySlot) {
    auto prima = test::leggi_bene(ctx, "Fresatrice CNC");  // 2024 and 2025 booked
    Piano p = piano_da_record(prima);
    // Two removals take the plan from six rows to four, slots 0 to 3.
    ASSERT_TRUE(elimina_riga(p));
    ASSERT_TRUE(elimina_riga(p));
    ASSERT_TRUE(ricalcola_riga(p, 3, COL_PERC_ORDINARIA, "12,5").accettata);
    // The grid's copy of the flags is out of date: the stored record has them.
    for (auto& r : p.righe) r.rata_contabilizzata = false;
    // Wrong in the other direction too: the grid calls slot 3 booked while the archive does not.
    // The expected flags 1, 1, 0, 0 show that neither error gets through.
    p.righe[3].rata_contabilizzata = true;
    RisultatoRegistrazione r = registra_piano_manuale(ctx, "00001", p);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrata) << messaggi.tutto();
    EXPECT_TRUE(messaggi.chiamate.empty());
    auto dopo = test::leggi_bene(ctx, "Fresatrice CNC");
    EXPECT_EQ(dopo.piano_manuale, 1);
    EXPECT_EQ(dopo.numero_rate, 3);
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Fresatrice CNC"), (std::vector<int>{1, 1, 0, 0}));
    // 12,5% of 1.000,00.
    EXPECT_DOUBLE_EQ(dopo.quota_totale[3], 125);
    // Slots past the new end are cleared, so that nothing of the longer plan remains in the
    // record.
    EXPECT_EQ(dopo.anno_rata[4], 0);
    EXPECT_EQ(dopo.quota_totale[4], 0);
    prima.piano_manuale = 1;
    // Puts the saved plan and the manual mark into the record read at the start. Comparing the
    // full texts then shows a difference in any other field, with no need to name the fields one
    // by one.
    piano_in_record(piano_da_record(dopo), prima);
    EXPECT_EQ(test::testo_bene(prima), test::testo_bene(dopo));

    const auto salvati = test::tutti_i_beni(ctx);
    messaggi.azzera();
    // Four refusals on the same plan: no key, too many rows, a disposed asset and a key that does
    // not exist. The last one carries no message at all.
    EXPECT_EQ(registra_piano_manuale(ctx, "", p).esito, EsitoRegistrazione::Rifiutata);
    Piano lungo = p;
    lungo.righe.resize(62, lungo.righe.back());
    EXPECT_EQ(registra_piano_manuale(ctx, "00001", lungo).esito, EsitoRegistrazione::Rifiutata);
    RisultatoRegistrazione d = registra_piano_manuale(ctx, "00004", p);
    EXPECT_EQ(d.rifiuto.messaggio, MSG_BENE_DISMESSO);
    EXPECT_EQ(registra_piano_manuale(ctx, "00099", p).rifiuto, Rifiuto{});
    EXPECT_EQ(test::tutti_i_beni(ctx), salvati);
}

std::string leggi_log(core::Contesto& ctx) {
    // Opened as binary so that the \r\n pairs arrive unchanged on every platform. A log that does
    // not exist yet reads as an empty string.
    std::ifstream f(core::percorso_log(ctx), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST_F(AssetChange, DeletionAsksThenDeletesAndLogsOnlyWhatWasDeleted) {
    // The log is only appended to, so its length at this point tells where the entries of this
    // test begin.
    const std::string log_prima = leggi_log(ctx);
    messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_EQ(cancella_bene(ctx, "Scaffalature"), EsitoCancellazione::NonConfermata);
    EXPECT_EQ(messaggi.chiamate.at(0).prompt, DOMANDA_CANCELLAZIONE);
    EXPECT_EQ(messaggi.chiamate.at(0).stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(cancella_bene(ctx, ""), EsitoCancellazione::Ignorata);
    EXPECT_EQ(cancella_bene(ctx, "Tornio"), EsitoCancellazione::BeneNonTrovato);
    // Key 00002 is Autovettura. Its deletion gets as far as the archive and fails there.
    blocca("DELETE", "00002");
    EXPECT_EQ(cancella_bene(ctx, "Autovettura"), EsitoCancellazione::Fallita);
    // After a refusal by the user, an empty name, an unknown asset and a failed delete, the log
    // must not claim any deletion.
    EXPECT_EQ(leggi_log(ctx).find("Cancellato"), std::string::npos);

    messaggi.azzera();
    EXPECT_EQ(cancella_bene(ctx, "Scaffalature"), EsitoCancellazione::Cancellata);
    RecBeneAmmortizzabile rec;
    std::string chiave;
    EXPECT_EQ(carica_bene_attivo(ctx, "Scaffalature", rec, chiave), EsitoCaricamento::NonTrovato);
    // The counter does not go back after a deletion, so the key of the deleted asset is not handed
    // out again.
    EXPECT_EQ(a.contatore(), 4);
    std::string log = leggi_log(ctx).substr(log_prima.size());
    EXPECT_NE(log.find("---------------"), std::string::npos);
    EXPECT_NE(log.find("\nCancellato dai beni ammortizzabili Scaffalature\r\n---------------"), std::string::npos)
        << log;
    // A control character of the description does not reach the log.
    test::registra_bene_prova(ctx, "Banco\tprova", "", "", "20/02/2026", 100000, 25);
    EXPECT_EQ(cancella_bene(ctx, "Banco\tprova"), EsitoCancellazione::Cancellata);
    log = leggi_log(ctx);
    // The tab is dropped, not replaced by a blank, so the two words join.
    EXPECT_NE(log.find("\nCancellato dai beni ammortizzabili Bancoprova\r\n"), std::string::npos) << log;
    // The description is free again.
    test::registra_bene_prova(ctx, "Scaffalature", "ARREDI", "B", "20/02/2026", 100000, 25);
}

}  // namespace
