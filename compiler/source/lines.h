// The two scanning routines that cross a line end: they ask the
// preprocessor (which defines them) for the next processed line. The
// scanner below it reaches the preprocessor through these declarations only.
#pragma once

#include "compiler/compilation.h"

namespace vek {

// Takes the current character, first reading lines until there is one;
// 0 at the end of the input.
int next_byte(Compilation& c);
// Skips blanks and line ends; the parser calls it (through skip_blanks)
// before every test. On the raw line it stops at the line's end.
void skip_blanks_and_lines(Compilation& c);

}  // namespace vek
