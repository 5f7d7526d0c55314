#pragma once
// The program started on the demo company with the sub-account "Ricavi vendite" and the customer "Bianchi Srl"
// registered by the program's own procedures; today is the 20th of March of the working year.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "postings/forms/archivi_anno.h"
#include "support/forms/programma.h"

namespace test {

class VenditeAvviate : public ProgrammaAvviato {
protected:
    std::string data;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Ricavi vendite",
                                                      "Ricavi diversi", "", {}}).esito,
                  accounts::EsitoNuovaVoce::Registrata);
        accounts::SchedaParte scheda;
        scheda.descrizione = "Bianchi Srl";
        ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda).esito,
                  accounts::EsitoRegistrazione::Registrata);
        data = "20/03/" + ctx.anno_lavoro;
        ctx.data_oggi = data;
        attiva();
        amb.messaggi.azzera();
    }
    // Every journal line in key order.
    std::vector<core::RecMovContabile> giornale() { return righe_giornale(ctx); }
};

}  // namespace test
