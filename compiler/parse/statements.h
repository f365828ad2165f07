// The statement parser.
#pragma once

#include "compiler/compilation.h"

namespace vek {

int compile_statement(Compilation& c);
void compound_statement(Compilation& c);
void expression_statement(Compilation& c);
void require_semicolon(Compilation& c);

}  // namespace vek
