// Function definitions and their arguments.
#pragma once

#include "compiler/compilation.h"

namespace vek {

void define_function(Compilation& c);
void declare_arguments(Compilation& c, int type);

}  // namespace vek
