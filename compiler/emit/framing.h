// The module head and tail, function entries, external declarations and
// data lines.
#pragma once

#include "compiler/compilation.h"

namespace vek {

void module_head(Compilation& c);
void module_tail(Compilation& c);
void function_entry(Compilation& c, const char* name);
// " PUBLIC _name", then "_name" opening the next line.
void public_name(Compilation& c, const char* name);
// The line " EXTRN _name:" with its type word: for a function NEAR when the
// dimension is not 0, for a sized char array BYTE, else WORD.
void external(Compilation& c, const char* name, int identity, int type, int dimension);
void data_directive(Compilation& c, int size);  // " DB " / " DW "
void pointer_to_next(Compilation& c);           // " DW $+2"
void dump_values(Compilation& c, int size);     // the literal queue as data
void dump_zeros(Compilation& c, int size, int count);

}  // namespace vek
