// The statement parser.
#pragma once

#include "compiler/compilation.h"

namespace vek {

int compile_statement(Compilation& c);
void compound_statement(Compilation& c);
void expression_statement(Compilation& c);
void require_semicolon(Compilation& c);
// Reserves the locals a block has declared so far (once).
void reserve_locals(Compilation& c);

}  // namespace vek
