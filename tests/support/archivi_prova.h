#pragma once
// Whole data files read back in tests, record by record.
#include <gtest/gtest.h>

#include <string>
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

}  // namespace test
