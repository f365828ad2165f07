// The module head and tail, function entries, external declarations and
// data lines.
#pragma once

#include "compiler/compilation.h"

namespace vek {

void module_head(Compilation& c);
void module_tail(Compilation& c);
void function_entry(Compilation& c, const char* name);
void external(Compilation& c, const char* name);  // " EXTRN _name:" (no newline)
void data_directive(Compilation& c, int size);    // " DB " / " DW "
void pointer_to_next(Compilation& c);             // " DW $+2"
void dump_values(Compilation& c, int size);       // the literal queue as data
void dump_zeros(Compilation& c, int size, int count);

}  // namespace vek
