// Conditional compilation, comments, blank squeezing, macros, #asm blocks.
#pragma once

#include "compiler/compilation.h"

namespace vek {

// Provides the next line to parse in the line buffer, cursor at its start.
void preprocess_line(Compilation& c);
// Reads raw lines until one is to be compiled.
void conditional_read(Compilation& c);
// The rest of a #define line.
void define_macro(Compilation& c);
// Copies an #asm block (after "#asm" was matched) straight to the output.
void copy_assembly(Compilation& c);
// At the end of the run: a conditional still open skipped or kept the rest
// of the source without a word, and is reported.
void end_conditionals(Compilation& c);
// True when `name` is a defined macro (used for NOVEKARGC).
bool is_macro(Compilation& c, const char* name);

}  // namespace vek
