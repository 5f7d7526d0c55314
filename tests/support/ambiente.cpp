/*
 * Wires a test context to its own store and message recorder, then fills in the chosen company and
 * year and creates that year's files. The context points at members of the same object, and file
 * names are built from the context, so scegli comes before crea_file_anno.
 */
#include "support/ambiente.h"

#include <gtest/gtest.h>

#include "core/contatori.h"
#include "core/store/file_dati.h"

namespace test {

Ambiente::Ambiente() {
    ctx.store = &store;
    ctx.messaggi = &messaggi;
    ctx.cartella_dati = dir.dir();
    ctx.data_oggi = "12/12/2026";
    store.imposta_segnalazione_fuori_unita([this](const core::NomeArchivio& file, bool cancellazione) {
        fuori_unita.push_back(file.testo());
        ADD_FAILURE() << (cancellazione ? "cancellazione" : "scrittura") << " fuori da un'unità di lavoro: "
                      << file.testo();
    });
}

// With anno "2026" the mask becomes "__/__/2026" and the year start "01/01/2026"; data_oggi stays
// as the constructor set it.
void Ambiente::scegli(const std::string& azienda, const std::string& anno) {
    ctx.codice_azienda = azienda;
    ctx.anno_lavoro = anno;
    ctx.maschera_data_anno = "__/__/" + anno;
    ctx.inizio_anno = "01/01/" + anno;
}

void Ambiente::crea_file_anno(const std::vector<std::string>& codici) {
    for (const auto& c : codici) {
        ASSERT_EQ(core::crea_file(ctx, core::nome_file(ctx, c), 1), core::STATO_OK) << c;
        if (c != "pr") continue;
        core::File<core::RecContatore> pr;
        ASSERT_EQ(pr.apri(store, core::nome_file(ctx, "pr")), core::STATO_OK);
        // One unit covers all nine counters; outside it each scrivi could trip the callback set in
        // the constructor.
        core::UnitaDiLavoro u(pr);
        for (const char* k : {"mc", "dati", "iv", "ia", "ic", "scaclird", "scaclitr", "scafornrd", "giornale"})
            ASSERT_EQ(pr.scrivi(k, core::RecContatore{}, core::SCRIVI), core::STATO_OK);
        ASSERT_EQ(u.conferma(), core::STATO_OK);
    }
}

}  // namespace test
