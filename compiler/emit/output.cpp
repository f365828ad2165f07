// The staging buffer and the text writers every emitter goes through; the
// output buffer they fill is handed over by diagnostics/console.
#include "compiler/emit/output.h"

#include <cstring>

#include "compiler/diagnostics/diagnostics.h"

namespace vek {

// Staged text is printable characters and line feeds: it runs up to end.
void write_staged(Emitter& e, int start, int end) {
  if (end > start) emit_bytes(e, e.stage.data() + start, static_cast<size_t>(end - start));
}

char* stage_at(Emitter& e, int position) { return e.stage.data() + position; }

bool out_chars_slowly(Emitter& e, const char* s, int n) {
  if (e.stage_next == 0) {
    emit_bytes(e, s, static_cast<size_t>(n));
    return true;
  }
  // The stage grows; at its limit it fills up: what fits, then each further
  // byte is an overflow, reported where it happens.
  if (e.stage_next + n > e.stage_size && e.stage_size < kStageLimit) {
    const int wanted = e.stage_next + n + 16;  // and the 8-byte stores past the text
    int size = e.stage_size;
    while (size < wanted && size < kStageLimit)
      size = size < kStageLimit / 2 ? 2 * size : kStageLimit;
    e.stage.resize(static_cast<size_t>(size) + 1);
    e.stage_size = size;
    if (e.stage_next + 16 <= e.stage_size) return out_chars(e, s, n);
  }
  const int left = e.stage_size - e.stage_next;
  const int piece = n < left ? n : left;
  if (piece > 0) {
    std::memcpy(e.stage.data() + e.stage_next, s, static_cast<size_t>(piece));
    e.stage_next += piece;
  }
  for (int i = piece < 0 ? 0 : piece; i < n; ++i) error(e.owner, "staging buffer overflow");
  return piece >= n;
}

void out_str(Emitter& e, const char* s) {
  int n = 0;
  while (static_cast<signed char>(s[n]) >= ' ') ++n;
  out_chars(e, s, n);
}

void out_name(Emitter& e, const char* name) {
  out_byte(e, '_');
  int n = 0;
  while (n < e.name_length && static_cast<signed char>(name[n]) >= ' ') ++n;
  out_chars(e, name, n);
}

namespace {
// A number of at most eight characters is made in a register, first
// character in the low byte, and stored with one 8-byte store where the
// stage or the output buffer has room for eight bytes; the bytes past its
// length are overwritten by the next text. Made in memory and copied from
// there, the copy would have to wait for the small stores just made.
inline void out_packed(Emitter& e, uint64_t packed, int length) {
  if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {  // else the low byte is not first
    char text[8];
    std::memcpy(text, &packed, 8);
    out_chars<8>(e, text, length);
    return;
  }
  char text[8];
  for (int i = 0; i < length; ++i) text[i] = static_cast<char>(packed >> (8 * i));
  out_chars(e, text, length);
}

// The two characters of each number below 100, the tens first (in the low
// byte, as in a packed number).
struct DigitPairs {
  uint16_t of[100] = {};
};
constexpr DigitPairs make_digit_pairs() {
  DigitPairs t;
  for (int i = 0; i < 100; ++i) {
    t.of[i] = static_cast<uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
  }
  return t;
}
constexpr DigitPairs kDigitPairs = make_digit_pairs();

// The digits of n (below 100,000,000) packed: the last two are made first
// and each further pair shifts them up two bytes; a leading digit of its
// own goes in last.
inline uint64_t packed_digits(uint32_t n, int& length) {
  uint64_t packed = 0;
  length = 0;
  while (n >= 100) {
    packed = packed << 16 | kDigitPairs.of[n % 100];
    n /= 100;
    length += 2;
  }
  if (n >= 10) {
    length += 2;
    return packed << 16 | kDigitPairs.of[n];
  }
  length += 1;
  return packed << 8 | ('0' + n);
}

// All eight digits of n (below 100,000,000), leading zeros included.
inline uint64_t packed_eight_digits(uint32_t n) {
  uint64_t packed = 0;
  for (int i = 0; i < 4; ++i) {
    packed = packed << 16 | kDigitPairs.of[n % 100];
    n /= 100;
  }
  return packed;
}

// The 16-bit signed value: its low 16 bits as an int16_t, so that 65535 is
// -1 and -32768 (whose negation does not fit) comes out right.
inline uint64_t packed_dec(int n, int& length) {
  const int16_t v = static_cast<int16_t>(n);
  const unsigned magnitude = static_cast<uint16_t>(v < 0 ? -static_cast<int32_t>(v) : v);
  uint64_t packed = packed_digits(magnitude, length);
  if (v < 0) {
    packed = packed << 8 | '-';
    ++length;
  }
  return packed;
}

// A template, at most eight characters packed and the line feed: the
// template's block, one 8-byte store and the line feed where the stage or
// the output buffer has room for them all, else the three writes.
void packed_line(Emitter& e, const Text& head, uint64_t packed, int length) {
  int* position;
  char* const at = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                       ? room_for(e, static_cast<int>(sizeof head.chars) + 8, position)
                       : nullptr;
  if (at == nullptr) {
    out_text(e, head);
    out_packed(e, packed, length);
    new_line(e);
    return;
  }
  std::memcpy(at, head.chars, sizeof head.chars);
  std::memcpy(at + head.size, &packed, 8);
  at[head.size + length] = '\n';
  *position += head.size + length + 1;
  poll_console(e);
}
}  // namespace

void out_dec(Emitter& e, int n) {
  int length;
  const uint64_t packed = packed_dec(n, length);
  out_packed(e, packed, length);
}

void number_line(Emitter& e, const Text& head, int n) {
  int length;
  const uint64_t packed = packed_dec(n, length);
  packed_line(e, head, packed, length);
}

// Seven digits and the character after them fill the one 8-byte store;
// a longer number goes in pieces.
void label_line(Emitter& e, const Text& head, uint32_t n, char after) {
  if (n >= 10000000) {
    out_text(e, head);
    out_unsigned(e, n);
    if (after != 0) out_byte(e, after);
    new_line(e);
    return;
  }
  int length;
  uint64_t packed = packed_digits(n, length);
  if (after != 0) packed |= uint64_t{static_cast<unsigned char>(after)} << (8 * length++);
  packed_line(e, head, packed, length);
}

// Label numbers of nine or ten digits go in two parts: the digits above the
// last eight, then those eight.
void out_unsigned(Emitter& e, uint32_t n) {
  constexpr uint32_t kEightDigits = 100000000;
  int length;
  if (n >= kEightDigits) {
    const uint64_t high = packed_digits(n / kEightDigits, length);
    out_packed(e, high, length);
    out_packed(e, packed_eight_digits(n % kEightDigits), 8);
    return;
  }
  const uint64_t packed = packed_digits(n, length);
  out_packed(e, packed, length);
}

}  // namespace vek
