#pragma once
// Raw SQL on a data file, for tests that plant a fault (a trigger that refuses a write) or a stored state the
// program cannot produce.
#include <string>

namespace test {

void esegui_sql(const std::string& percorso, const std::string& sql);

}  // namespace test
