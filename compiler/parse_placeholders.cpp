// Temporary scaffolding: stand-ins for the declaration, function and
// expression routines the driver calls, so that the program links before
// their real definitions exist. Delete this file when they land.
#include "compiler/expressions/expressions.h"
#include "compiler/input/scan.h"
#include "compiler/symbols/declarations.h"
#include "compiler/symbols/functions.h"

namespace vek {

int declare_global(Compilation&, int) { return 0; }

// Drops the rest of the line so that the top-level loop always moves on.
void define_function(Compilation& c) { empty_line(c); }

void init_operator_table(Compilation&) {}

}  // namespace vek
