// The staging buffer and the text writers every emitter goes through.
#include "compiler/codegen/output.h"

#include <cstring>

#include "compiler/driver/diagnostics.h"

namespace vek {

namespace {
constexpr const char kOutputError[] = "output error";
// The last position of the buffer holds the terminator written by
// clear_stage, so positions 1 to kStageSize - 1 take text.
constexpr int kStageLimit = kStageSize;
}  // namespace

StageMark set_stage(Compilation& c) {
  StageMark m;
  m.previous = c.stage_next;
  if (c.stage_next == 0) c.stage_next = 1;
  m.start = c.stage_next;
  return m;
}

void clear_stage(Compilation& c, int previous, int start) {
  c.stage[c.stage_next] = 0;
  c.stage_next = previous;
  if (previous != 0) return;
  if (start == 0) return;
  size_t n = std::strlen(c.stage.data() + start);
  if (n != 0 && !c.platform.write_bytes(c.output_unit, c.stage.data() + start, n)) {
    c.platform.write_bytes(dos::kConsole, kOutputError, sizeof kOutputError - 1);
    c.platform.flush(dos::kConsole);
    stop_with_code(c, kExitFatal);
  }
}

char* stage_at(Compilation& c, int position) { return c.stage.data() + position; }

int out_byte(Compilation& c, int ch) {
  if (c.stage_next == 0) {
    write_char(c, ch, c.output_unit);
    return ch;
  }
  if (c.stage_next >= kStageLimit) {
    error(c, "staging buffer overflow");
    return 0;
  }
  c.stage[c.stage_next++] = static_cast<char>(ch);
  return ch;
}

// Stops at the terminator and at any control character or byte from 128 up
// (both compare below the blank as signed characters).
void out_str(Compilation& c, const char* s) {
  size_t n = 0;
  while (static_cast<signed char>(s[n]) >= ' ') ++n;
  if (c.stage_next == 0) {
    if (n != 0 && !c.platform.write_bytes(c.output_unit, s, n)) {
      c.platform.write_bytes(dos::kConsole, kOutputError, sizeof kOutputError - 1);
      c.platform.flush(dos::kConsole);
      stop_with_code(c, kExitFatal);
    }
    return;
  }
  if (c.stage_next + static_cast<int>(n) < kStageLimit) {
    std::memcpy(c.stage.data() + c.stage_next, s, n);
    c.stage_next += static_cast<int>(n);
    return;
  }
  for (; static_cast<signed char>(*s) >= ' '; ++s) out_byte(c, *s);
}

void out_line(Compilation& c, const char* s) {
  out_str(c, s);
  new_line(c);
}

void out_text(Compilation& c, const char* s) { out_str(c, s); }

void out_name(Compilation& c, const char* name) {
  out_text(c, "_");
  out_str(c, name);
}

// Digits by repeated subtraction on the unsigned 16-bit magnitude, so that
// -32768 (whose negation does not fit) comes out right.
void out_dec(Compilation& c, int n) {
  int16_t v = static_cast<int16_t>(n);
  uint16_t magnitude = static_cast<uint16_t>(v);
  if (v < 0) {
    out_byte(c, '-');
    magnitude = static_cast<uint16_t>(-static_cast<int32_t>(v));
  }
  bool written = false;
  for (uint16_t divisor = 10000; divisor >= 1; divisor /= 10) {
    int digit = 0;
    while (magnitude >= divisor) {
      magnitude = static_cast<uint16_t>(magnitude - divisor);
      ++digit;
    }
    if (digit != 0 || divisor == 1 || written) {
      out_byte(c, '0' + digit);
      written = true;
    }
  }
}

void out_unsigned(Compilation& c, uint32_t n) {
  char digits[10];
  int k = 0;
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (k > 0) out_byte(c, digits[--k]);
}

void new_line(Compilation& c) {
  poll_console(c);
  out_byte(c, '\n');
}

void put_colon(Compilation& c) { out_byte(c, ':'); }

void write_char(Compilation& c, int ch, int unit) {
  if (c.platform.write_char(unit, ch & 0xFF) != -1) return;
  // Straight to the platform: a failing console must not recurse here.
  c.platform.write_bytes(dos::kConsole, kOutputError, sizeof kOutputError - 1);
  c.platform.flush(dos::kConsole);
  stop_with_code(c, kExitFatal);
}

void write_str(Compilation& c, const char* s, int unit) {
  for (; *s != 0; ++s) write_char(c, *s, unit);
}

void write_line(Compilation& c, const char* s, int unit) {
  write_str(c, s, unit);
  write_char(c, '\n', unit);
}

}  // namespace vek
