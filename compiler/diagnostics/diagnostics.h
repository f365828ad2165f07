// The one error routine, the small reporters beside it, and the one way a
// run is stopped with a code.
#pragma once

#include "compiler/compilation.h"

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

void illegal_symbol(Compilation& c);  // "illegal symbol", then skip_junk
void already_defined(Compilation& c);
void must_be_lvalue(Compilation& c);
// Matches the token; reports "missing token" when it is not there.
bool need_token(Compilation& c, const char* token);
void skip_junk(Compilation& c);

// Ends the run at once with the code (7, 77, 130). Never returns: throws
// StopRun, which only the driver catches.
[[noreturn]] void stop_with_code(Compilation& c, int code);

// The console poll, before every source line and every emitted line: a key
// may pause (Ctrl-S) or end the run (Ctrl-C). With no key waiting it is a
// counter test in line.
void handle_console_key(Compilation& c, int key);
inline void poll_console(Compilation& c) {
  int key = c.platform.poll_key_cheaply();
  if (key != dos::kNoKey) handle_console_key(c, key);
}

// The memory watch: ends the run with 77 once the stack has grown past its
// limit. Only recursion can exhaust the stack, so it runs at the entry of
// the routines that recurse (statements, unary and primary expressions),
// not on the scanning hot path.
inline void watch_memory(Compilation& c) {
  if (c.stack_guard.exhausted()) stop_with_code(c, kExitMemory);
}

}  // namespace vek
