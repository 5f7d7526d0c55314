#pragma once
// Contents the program ships (data/*.tsv), built into the program.
namespace core::semi {
extern const char* const CIVA;
extern const char* const CPAG;
extern const char* const PARAM;
}  // namespace core::semi
