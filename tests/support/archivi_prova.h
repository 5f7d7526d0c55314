#pragma once
// Whole data files read back in tests, record by record; single writes for fixtures that have no procedure of
// the program to make their records.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/contesto.h"
#include "core/store/file_dati.h"

namespace test {

// Every record of a data file of the chosen company and year with its key, in key order.
template <class R>
std::vector<std::pair<std::string, R>> tutti_i_record(core::Contesto& ctx, const core::Archivio<R>& a) {
    core::File<R> h;
    EXPECT_EQ(core::apri_file(ctx, h, a, 1), core::STATO_OK);
    std::vector<std::pair<std::string, R>> v;
    for (const R& r : h.scorri()) v.push_back({h.chiave_record(), r});
    return v;
}

// A write or delete that stands alone, in a unit of work of its own as the program's single saves are; the
// status of the write, or of the commit.
template <class R>
int scrivi_da_solo(core::File<R>& h, const std::string& chiave, const std::type_identity_t<R>& rec, int modo) {
    return core::in_unita(h, [&] { return h.scrivi(chiave, rec, modo); });
}
template <class R>
int cancella_da_solo(core::File<R>& h, const std::string& chiave) {
    return core::in_unita(h, [&] { return h.cancella(chiave); });
}
template <class R, class... T>
int aggiorna_da_solo(core::File<R>& h, const std::string& chiave, const std::type_identity_t<R>& rec,
                     T R::*... membri) {
    return core::in_unita(h, [&] { return h.aggiorna_campi(chiave, rec, membri...); });
}

}  // namespace test
