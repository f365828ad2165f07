// The directives, obeyed as a line is read (source/directives.cpp).
#pragma once

#include "compiler/compilation.h"

namespace vek {

// A line that begins with "#" (the cursor on it, in the raw line). The
// dialect's own directives are known by their first characters, as they
// always were ("#ifdefX" is "#ifdef X"); the others by their whole name,
// blanks allowed after the "#". #include and #asm are left to the parser
// (false, the cursor back on the "#"). Inside a comment, in the dialect,
// only the dialect's conditionals are obeyed, and in C none. True when the
// line was taken.
bool obey_directive(Compilation& c, bool in_comment);

}  // namespace vek
