/*
 * Moves print records from one book to another by deleting each under its old key and inserting it
 * under the new one, in one unit of work.
 */
#include "support/stampe_prova.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/definitiva.h"

namespace test {

void sposta_stampe(core::Contesto& ctx, const std::string& libro, const std::string& altro) {
    core::File<core::RecStampaDefinitiva> h;
    ASSERT_EQ(core::apri_stampe_definitive(ctx, h), core::STATO_OK);
    std::vector<std::pair<std::string, core::RecStampaDefinitiva>> tutte;
    // Copied first, so that the scan does not run over records being moved.
    for (const core::RecStampaDefinitiva& r : h.scorri()) tutte.emplace_back(h.chiave_record(), r);
    core::UnitaDiLavoro unita(ctx.hnd_pr);
    for (auto& [chiave, r] : tutte) {
        const std::size_t segno = chiave.find_first_not_of("+=");
        // For libro AB and altro CD, +AB/12 becomes +CD/12; the slash keeps ABC/12 out.
        if (segno == std::string::npos || chiave.compare(segno, libro.size() + 1, libro + "/") != 0) continue;
        if (r.libro == libro) r.libro = altro;
        ASSERT_EQ(h.cancella(chiave), core::STATO_OK);
        ASSERT_EQ(h.scrivi(chiave.substr(0, segno) + altro + chiave.substr(segno + libro.size()), r,
                           core::INSERISCI),
                  core::STATO_OK);
    }
    ASSERT_EQ(unita.conferma(), core::STATO_OK);
}

}  // namespace test
