// The units the compiler writes besides its generated text: the console and
// the listing. Their text reaches the platform in the order it was written,
// after the output buffer's text before it; the console poll, the one stop
// with a code. Includes nothing of the compiler's layers: every layer may
// call it.
#pragma once

#include <cstddef>

#include "compiler/compilation.h"

namespace vek {

// Ends the run at once with the code (7, 77, 130). Never returns: throws
// StopRun, which only the driver catches.
[[noreturn]] void stop_with_code(int code);

// Bytes for the output unit, through the output buffer (handed over when
// full, and at each line end on a terminal).
void emit_bytes(Emitter& e, const char* s, size_t n);

// The output buffer. hand_over_output gives its text to the platform and
// tells whether the platform took it; flush_output does the same and stops
// a run whose output fails. set_output_unit directs later text to a unit.
bool hand_over_output(Emitter& e);
void flush_output(Emitter& e);
// Reports "output error" on the console and stops the run with 7.
[[noreturn]] void output_failed(Emitter& e);
void set_output_unit(Emitter& e, int unit);

// To a unit: the output unit through the output buffer, any other straight
// to the platform once the output buffer is handed over. A failed write
// prints "output error" and stops with 7.
void write_char(Emitter& e, int ch, int unit);
void write_str(Emitter& e, const char* s, int unit);
void write_line(Emitter& e, const char* s, int unit);
// The first text of a unit other than the output unit (the banner), in one
// block: the unit's buffer is empty, so it holds the text just as it would
// one character at a time. A later text goes character by character: the
// unit's buffer then fills and is written at the points it always was,
// and those points decide how two units sent to one file interleave.
void write_first_text(Emitter& e, const char* s, int unit);

// The console poll, before every source line and every emitted line: a key
// may pause (Ctrl-S, the output so far written first) or end the run
// (Ctrl-C). With no key waiting it is a counter test in line; with no
// keyboard at all, a flag test.
void handle_console_key(Emitter& e, int key);
inline void poll_console(Emitter& e) {
  if (!e.polls_keyboard) return;
  int key = e.platform.poll_key_cheaply();
  if (key != dos::kNoKey) {
    handle_console_key(e, key);
  } else if (!e.platform.keys_possible()) {
    e.polls_keyboard = false;
  }
}

}  // namespace vek
