#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/controlli.h"

namespace test {

// What was said against what a case expects: the same text, or, where a refused date is expected, the one wording
// with the reason after it ("La data inserita non è valida: aprile ha 30 giorni").
inline ::testing::AssertionResult detto(const std::string& detto, const std::string& atteso) {
    const std::string prefisso = std::string(core::MSG_DATA_NON_VALIDA) + ": ";
    if (detto == atteso ||
        (atteso == core::MSG_DATA_NON_VALIDA && detto.size() > prefisso.size() && detto.starts_with(prefisso)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "detto \"" << detto << "\", atteso \"" << atteso << "\"";
}

}  // namespace test
