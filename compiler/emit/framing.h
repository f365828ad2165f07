// The module head and tail, function entries, external declarations and
// data lines.
#pragma once

#include "compiler/compilation.h"

namespace vek {

// The head reserves the first label for the literal queue of the first
// function (emitter, function and module state); the tail walks the global
// symbols and reads the module state: both take the whole compilation. The
// others write only through the emitter.
void module_head(Compilation& c);
void module_tail(Compilation& c);
void function_entry(Emitter& e, const char* name);
// " PUBLIC _name", then "_name" opening the next line.
void public_name(Emitter& e, const char* name);
// "_name" opening a line, for what is not public (static).
void private_name(Emitter& e, const char* name);
// A function's entry label, public or not.
void private_function_entry(Emitter& e, const char* name);
// The line " EXTRN _name:" with its type word: for a function NEAR when the
// dimension is not 0, for a sized char array BYTE, else WORD.
void external(Emitter& e, const char* name, int identity, int type, int dimension);
void data_directive(Emitter& e, int size);                       // " DB " / " DW "
void pointer_to_next(Emitter& e);                                // " DW $+2"
void dump_values(Emitter& e, const FunctionState& f, int size);  // the literal queue as data
void dump_zeros(Emitter& e, int size, int count);

}  // namespace vek
