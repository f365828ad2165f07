// The squeeze of a raw line into the processed one, defined with the
// preprocessor (source/preprocessor.cpp); the directives squeeze the rest
// of their lines through it.
#pragma once

#include "compiler/compilation.h"

namespace vek {

// The raw line from the cursor into the processed line (its last index in
// output_index): a run of blanks becomes one blank, comments go, quoted
// text is copied whole and the dialect's object-like macro names are
// replaced by their text (unless `replace` is off); the name of a macro
// expanded by C's rules marks the line for expand_line.
void squeeze_line(Compilation& c, bool replace);

}  // namespace vek
