// The statement parser.
#pragma once

#include "compiler/compilation.h"

namespace vek {

int compile_statement(Compilation& c);
void compound_statement(Compilation& c);
// Compiles expressions parted by commas, the last one's value in BX (DX:BX
// for a long); gives its type.
TypeId expression_statement(Compilation& c);
void require_semicolon(Compilation& c);
// Reserves the locals a block has declared so far (once).
void reserve_locals(Compilation& c);

}  // namespace vek
