// The staging buffer and the text writers every emitter goes through.
//
// Text for the output unit collects in the compilation's output buffer and
// goes to the platform in whole blocks. Every other unit is written straight
// through, after the output buffer has been handed over, so the platform
// sees the units' text in the order it was written.
#include "compiler/emit/output.h"

#include <cstring>

#include "compiler/diagnostics/diagnostics.h"

namespace vek {

namespace {
constexpr const char kOutputError[] = "output error";

// One byte for the output unit. A terminal gets each line as it ends, as
// it would from the platform's own buffering.
inline void emit_byte(Compilation& c, char ch) {
  if (c.emit.output_fill == kOutputBufferSize) flush_output(c);
  c.emit.output_buffer[c.emit.output_fill++] = ch;
  if (ch == '\n' && c.emit.output_by_lines) flush_output(c);
}

// Bytes for the output unit, copied in as large pieces as fit.
void emit_bytes(Compilation& c, const char* s, size_t n) {
  if (c.emit.output_by_lines) {
    while (n-- > 0) emit_byte(c, *s++);
    return;
  }
  while (n > 0) {
    if (c.emit.output_fill == kOutputBufferSize) flush_output(c);
    size_t room = static_cast<size_t>(kOutputBufferSize - c.emit.output_fill);
    size_t piece = n < room ? n : room;
    std::memcpy(c.emit.output_buffer.data() + c.emit.output_fill, s, piece);
    c.emit.output_fill += static_cast<int>(piece);
    s += piece;
    n -= piece;
  }
}

}  // namespace

// Straight to the platform: a failing console must not recurse here.
void output_failed(Compilation& c) {
  c.platform.write_bytes(dos::kConsole, kOutputError, sizeof kOutputError - 1);
  c.platform.flush(dos::kConsole);
  stop_with_code(c, kExitFatal);
}

bool hand_over_output(Compilation& c) {
  if (c.emit.output_fill == 0) return true;
  size_t n = static_cast<size_t>(c.emit.output_fill);
  c.emit.output_fill = 0;
  return c.platform.write_bytes(c.emit.output_unit, c.emit.output_buffer.data(), n);
}

void flush_output(Compilation& c) {
  if (!hand_over_output(c)) output_failed(c);
}

void set_output_unit(Compilation& c, int unit) {
  flush_output(c);
  c.emit.output_unit = unit;
  c.emit.output_by_lines = c.platform.is_console(unit);
}

// Staged text is printable characters and line feeds: it runs up to end.
void write_staged(Compilation& c, int start, int end) {
  if (end > start) emit_bytes(c, c.emit.stage.data() + start, static_cast<size_t>(end - start));
}

char* stage_at(Compilation& c, int position) { return c.emit.stage.data() + position; }

bool out_chars_slowly(Compilation& c, const char* s, int n) {
  if (c.emit.stage_next == 0) {
    emit_bytes(c, s, static_cast<size_t>(n));
    return true;
  }
  // The stage fills up: what fits, then each further byte is an overflow,
  // reported where it happens.
  const int left = kStageSize - c.emit.stage_next;
  const int piece = n < left ? n : left;
  if (piece > 0) {
    std::memcpy(c.emit.stage.data() + c.emit.stage_next, s, static_cast<size_t>(piece));
    c.emit.stage_next += piece;
  }
  for (int i = piece < 0 ? 0 : piece; i < n; ++i) error(c, "staging buffer overflow");
  return piece >= n;
}

void out_str(Compilation& c, const char* s) {
  int n = 0;
  while (static_cast<signed char>(s[n]) >= ' ') ++n;
  out_chars(c, s, n);
}

void out_name(Compilation& c, const char* name) {
  out_byte(c, '_');
  out_str(c, name);
}

namespace {
// A number of at most eight characters is made in a register, first
// character in the low byte, and stored with one 8-byte store where the
// stage or the output buffer has room for eight bytes; the bytes past its
// length are overwritten by the next text. Made in memory and copied from
// there, the copy would have to wait for the small stores just made.
inline void out_packed(Compilation& c, uint64_t packed, int length) {
  if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {  // else the low byte is not first
    char text[8];
    std::memcpy(text, &packed, 8);
    out_chars<8>(c, text, length);
    return;
  }
  char text[8];
  for (int i = 0; i < length; ++i) text[i] = static_cast<char>(packed >> (8 * i));
  out_chars(c, text, length);
}

// The digits of n (below 100,000,000), at least `digits` of them (leading
// zeros), packed: the last digit is made first and each further one shifts
// it up a byte.
inline uint64_t packed_digits(uint32_t n, int& length, int digits = 1) {
  uint64_t packed = 0;
  length = 0;
  do {
    packed = packed << 8 | static_cast<uint64_t>('0' + n % 10);
    n /= 10;
    ++length;
  } while (n != 0 || length < digits);
  return packed;
}
}  // namespace

// The 16-bit signed value: its low 16 bits as an int16_t, so that 65535 is
// -1 and -32768 (whose negation does not fit) comes out right.
void out_dec(Compilation& c, int n) {
  const int16_t v = static_cast<int16_t>(n);
  const unsigned magnitude = static_cast<uint16_t>(v < 0 ? -static_cast<int32_t>(v) : v);
  int length;
  uint64_t packed = packed_digits(magnitude, length);
  if (v < 0) {
    packed = packed << 8 | '-';
    ++length;
  }
  out_packed(c, packed, length);
}

// Label numbers of nine or ten digits go in two parts: the digits above the
// last eight, then those eight.
void out_unsigned(Compilation& c, uint32_t n) {
  constexpr uint32_t kEightDigits = 100000000;
  int length;
  if (n >= kEightDigits) {
    const uint64_t high = packed_digits(n / kEightDigits, length);
    out_packed(c, high, length);
    const uint64_t low = packed_digits(n % kEightDigits, length, 8);
    out_packed(c, low, length);
    return;
  }
  const uint64_t packed = packed_digits(n, length);
  out_packed(c, packed, length);
}

void write_char(Compilation& c, int ch, int unit) {
  if (unit == c.emit.output_unit) {
    emit_byte(c, static_cast<char>(ch));
    return;
  }
  flush_output(c);
  if (c.platform.write_char(unit, ch & 0xFF) == -1) output_failed(c);
}

void write_str(Compilation& c, const char* s, int unit) {
  if (unit == c.emit.output_unit) {
    emit_bytes(c, s, std::strlen(s));
    return;
  }
  for (; *s != 0; ++s) write_char(c, *s, unit);
}

void write_line(Compilation& c, const char* s, int unit) {
  write_str(c, s, unit);
  write_char(c, '\n', unit);
}

}  // namespace vek
