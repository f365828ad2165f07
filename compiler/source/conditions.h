// The value of an #if or #elif expression.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/source/macros.h"

namespace vek {

// Evaluates the tokens (macros expanded, "defined" resolved) as a constant
// expression in 32-bit long arithmetic, a name that is left counting as 0.
// False when they are no expression (or divide by zero).
bool evaluate_condition(const std::vector<PpToken>& tokens, int32_t* value);

}  // namespace vek
