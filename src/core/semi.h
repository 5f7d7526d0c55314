#pragma once
// Contents the program ships (data/*.tsv), built into the program.
namespace core::semi {
extern const char* const CIVA;
extern const char* const CPAG;
extern const char* const PARAM;
extern const char* const WWCX;  // supplied balance-sheet schemes: row, name, description, formula, accounts
}  // namespace core::semi
