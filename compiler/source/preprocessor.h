// Conditional compilation and the other directives, comments, blank
// squeezing, macros, #asm blocks.
#pragma once

#include "compiler/compilation.h"

namespace vek {

// Provides the next line to parse in the line buffer, cursor at its start.
void preprocess_line(Compilation& c);
// Reads raw lines until one is to be compiled, obeying the directives on
// the way (#include and #asm are left to the parser).
void conditional_read(Compilation& c);
// Copies an #asm block (after "#asm" was matched) straight to the output.
void copy_assembly(Compilation& c);
// At the end of the run: a conditional still open skipped or kept the rest
// of the source without a word, and is reported.
void end_conditionals(Compilation& c);

}  // namespace vek
