#pragma once
// A book for the definitive-print tests: its state is the month in the text of the counter "prova" of "pr"; a
// print stores `stampa` over the month its window showed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/definitiva.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"

namespace test {

inline constexpr const char* CHIAVE = "prova";

class MeseProva : public core::Definitiva {
public:
    MeseProva(core::File<core::RecContatore>& pr, std::string mostrato, std::string stampa, std::string libro = {})
        : Definitiva(core::ARCHIVIO_PROGRESSIVI, 11, 12), pr_(pr), mostrato_(std::move(mostrato)),
          stampa_(std::move(stampa)), ora_(mostrato_), libro_(std::move(libro)) {}
    const std::string& ora() const { return ora_; }

    int rileggi() override {
        core::RecContatore c;
        const int s = pr_.leggi_uguale(CHIAVE, c);
        if (s != core::STATO_OK && s != core::STATO_NON_TROVATO) return s;
        ora_ = c.valore_testo;
        return core::STATO_OK;
    }
    bool come_mostrato() const override { return ora_ == mostrato_; }
    std::string testo_superata() const override { return "stampato altrove fino a " + ora_; }
    std::string domanda_ristampa() const override {
        return !mostrato_.empty() && stampa_ <= mostrato_ ? "già stampato fino a " + mostrato_ : std::string{};
    }
    int in_unita(const std::function<int()>& lavoro) override { return core::in_unita(pr_, lavoro); }
    std::string nome_libro() const override { return libro_; }
    std::string periodo() const override { return stampa_; }
    std::string descrizione(const std::string& mese) const override { return "del mese " + mese; }
    std::string testo_ora() const override { return ora_; }
    std::string testo_stampa() const override { return stampa_; }
    int scrivi_testo(core::Segnalazioni& s, const std::string& mese) override {
        const int st = pr_.scrivi(CHIAVE, core::RecContatore{0, mese}, core::SCRIVI);
        s.errore_archivio(st, core::OP_REGISTRAZIONE_DATI, archivio(), posizione_scrittura());
        if (st == core::STATO_OK) ora_ = mese;
        return st;
    }

private:
    core::File<core::RecContatore>& pr_;
    std::string mostrato_, stampa_, ora_, libro_;
};

// Each print's record as "period state", in key order (the details kept beside them left out).
inline std::vector<std::string> registrate(core::Contesto& ctx) {
    core::File<core::RecStampaDefinitiva> sp;
    std::vector<std::string> v;
    if (core::apri_stampe_definitive(ctx, sp) != core::STATO_OK) return v;
    for (const core::RecStampaDefinitiva& r : sp.scorri())
        if (r.stato != core::STAMPA_DETTAGLI) v.push_back(r.periodo + " " + r.stato);
    return v;
}

// A definitive print of the book "prova" from March to `mese` while April's is going on at `postazione`: it is
// told who prints since when and to wait, asks nothing, and makes nothing.
inline void stampa_in_attesa(core::Contesto& ctx, core::MessaggiRegistrati& messaggi,
                             core::File<core::RecContatore>& pr, const std::string& mese,
                             const std::string& postazione) {
    SCOPED_TRACE(mese);
    messaggi.azzera();
    messaggi.risposte = {core::RISPOSTA_NO, core::RISPOSTA_NO};
    MeseProva d(pr, "03", mese, "prova");
    bool fatto = false;
    EXPECT_EQ(core::stampa_definitiva(ctx, d, [&] { return fatto = true; }, [] { return true; }),
              core::EsitoDefinitiva::Annullata);
    EXPECT_FALSE(fatto);
    ASSERT_EQ(messaggi.chiamate.size(), 1u) << messaggi.tutto();
    const std::string& detto = messaggi.chiamate[0].prompt;
    EXPECT_EQ(detto.rfind("È in corso la stampa in definitivo del mese 04 sulla postazione " + postazione +
                              ", iniziata il ",
                          0),
              0u)
        << detto;
    EXPECT_NE(detto.find(": ripetere la stampa quando sarà conclusa"), std::string::npos) << detto;
    EXPECT_EQ(messaggi.chiamate[0].titolo, "Attenzione");  // a wait, not an error
}

}  // namespace test
