// Text for the output unit collects in the emitter's output buffer and
// goes to the platform in whole blocks. Every other unit is written straight
// through, after the output buffer has been handed over, so the platform
// sees the units' text in the order it was written.
#include "compiler/diagnostics/console.h"

#include <cstring>

namespace vek {

namespace {
constexpr const char kOutputError[] = "output error";

// One byte for the output unit. A terminal gets each line as it ends, as
// it would from the platform's own buffering.
inline void emit_byte(Emitter& e, char ch) {
  if (e.collecting) {
    e.function_text += ch;
    return;
  }
  if (e.output_fill == kOutputBufferSize) flush_output(e);
  e.output_buffer[e.output_fill++] = ch;
  if (ch == '\n' && e.output_by_lines) flush_output(e);
}
}  // namespace

void stop_with_code(int code) { throw StopRun{code}; }

// Copied in as large pieces as fit.
void emit_bytes(Emitter& e, const char* s, size_t n) {
  if (e.collecting) {
    e.function_text.append(s, n);
    return;
  }
  if (e.output_by_lines) {
    while (n-- > 0) emit_byte(e, *s++);
    return;
  }
  while (n > 0) {
    if (e.output_fill == kOutputBufferSize) flush_output(e);
    size_t room = static_cast<size_t>(kOutputBufferSize - e.output_fill);
    size_t piece = n < room ? n : room;
    std::memcpy(e.output_buffer.data() + e.output_fill, s, piece);
    e.output_fill += static_cast<int>(piece);
    s += piece;
    n -= piece;
  }
}

// Straight to the platform: a failing console must not recurse here.
void output_failed(Emitter& e) {
  e.platform.write_bytes(dos::kConsole, kOutputError, sizeof kOutputError - 1);
  e.platform.flush(dos::kConsole);
  stop_with_code(kExitFatal);
}

bool hand_over_output(Emitter& e) {
  if (e.output_fill == 0) return true;
  size_t n = static_cast<size_t>(e.output_fill);
  e.output_fill = 0;
  return e.platform.write_bytes(e.output_unit, e.output_buffer.data(), n);
}

void flush_output(Emitter& e) {
  if (!hand_over_output(e)) output_failed(e);
}

void set_output_unit(Emitter& e, int unit) {
  flush_output(e);
  e.output_unit = unit;
  e.output_by_lines = e.platform.is_console(unit);
}

void write_char(Emitter& e, int ch, int unit) {
  if (unit == e.output_unit) {
    emit_byte(e, static_cast<char>(ch));
    return;
  }
  flush_output(e);
  if (e.platform.write_char(unit, ch & 0xFF) == -1) output_failed(e);
}

void write_str(Emitter& e, const char* s, int unit) {
  if (unit == e.output_unit) {
    emit_bytes(e, s, std::strlen(s));
    return;
  }
  for (; *s != 0; ++s) write_char(e, *s, unit);
}

void write_first_text(Emitter& e, const char* s, int unit) {
  flush_output(e);
  if (!e.platform.write_bytes(unit, s, std::strlen(s))) output_failed(e);
}

void write_line(Emitter& e, const char* s, int unit) {
  write_str(e, s, unit);
  write_char(e, '\n', unit);
}

void handle_console_key(Emitter& e, int key) {
  if (key == dos::kCtrlS) {
    flush_output(e);              // the text so far shows during the pause
    key = e.platform.read_key();  // the end of input resumes
  }
  if (key == dos::kCtrlC) stop_with_code(kExitAbort);
}

}  // namespace vek
