// The one error routine and the small reporters beside it. A leaf: it
// writes through the console layer beside it and includes no other layer.
#pragma once

#include "compiler/compilation.h"
#include "compiler/diagnostics/console.h"

namespace vek {

// Reports one error: "file:line:column: message", the current line, the
// marker block, "**** " and the message; the bell with -a, a wait for Enter
// with -p, a copy of the first line and the marker block to the listing
// unit. Dropped while the error flag is set.
void error(Compilation& c, const char* message);

// Reports even when an error of the current statement was just reported:
// for a fault that is no consequence of that one (text of the file dropped
// or changed, the run stopped), which must never pass without a word.
void report_anyway(Compilation& c, const char* message);

// Reports a condition the run cannot go past (report_anyway), then stops it
// with code 7.
[[noreturn]] void fatal_error(Compilation& c, const char* message);

// Reports what compiles but may not be what was meant: "file:line:column:
// warning: message", the current line and the marker. The status stays, and
// so does the error flag.
void warning(Compilation& c, const char* message);

void already_defined(Compilation& c);
void must_be_lvalue(Compilation& c);

// The memory watch: ends the run with 77 once the stack has grown past its
// limit. Only recursion can exhaust the stack, so it runs at the entry of
// the routines that recurse (statements, unary and primary expressions),
// not on the scanning hot path.
inline void watch_memory(Compilation& c) {
  if (c.stack_guard.exhausted()) stop_with_code(kExitMemory);
}

}  // namespace vek
