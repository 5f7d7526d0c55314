#pragma once
// Prints for good as an earlier version left them, for tests that need a state the program no longer makes.
#include <string>

#include "core/contesto.h"

namespace test {

// The records of the prints for good of book `libro` (with their details and documents) moved to book `altro`, as
// if `libro` had not printed: an earlier version's state is built by moving them away and back.
void sposta_stampe(core::Contesto& ctx, const std::string& libro, const std::string& altro);

}  // namespace test
