#pragma once
// What the posting form tests read back after a form has run: the working year's journal lines, and the contents
// of a set of the year's files for "nothing written" comparisons.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/contesto.h"
#include "core/store/file_dati.h"
#include "shell/azienda_prova.h"
#include "support/archivi_prova.h"

namespace test {

// Every journal line in key order.
inline std::vector<core::RecMovContabile> righe_giornale(core::Contesto& ctx) {
    std::vector<core::RecMovContabile> v;
    for (auto& [chiave, r] : tutti_i_record(ctx, core::MOV_CONTABILI)) v.push_back(std::move(r));
    return v;
}

// The demo company's files `nomi` of year `anno`, one after the other.
inline std::string archivi_anno(core::RecordStore& store, const std::string& anno,
                                std::initializer_list<const char*> nomi) {
    std::string s;
    for (const char* f : nomi) s += contenuto(store, core::NomeArchivio::di_anno(anno, "AB", f));
    return s;
}

}  // namespace test
