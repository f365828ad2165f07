// Every character of generated text passes through out_byte: to the output
// unit (through the output buffer), or into the staging buffer while a stage
// is open.
#pragma once

#include <cstring>

#include "compiler/compilation.h"
#include "compiler/diagnostics/diagnostics.h"

namespace vek {

// Staging. Positions are opaque ints (0 = off / discard). Every operator
// level opens and closes a stage, so both are in line.
inline StageMark set_stage(Compilation& c) {
  StageMark m;
  m.previous = c.emit.stage_next;
  if (c.emit.stage_next == 0) c.emit.stage_next = 1;
  m.start = c.emit.stage_next;
  return m;
}
// Writes the staged text from start up to end to the output unit.
void write_staged(Compilation& c, int start, int end);
// Discards the text from mark.previous on when staging stays on; when
// staging goes off, writes the text from mark.start on (nothing when start
// is 0) to the output unit.
inline void clear_stage(Compilation& c, int previous, int start) {
  const int end = c.emit.stage_next;
  c.emit.stage[end] = 0;
  c.emit.stage_next = previous;
  if (previous == 0 && start != 0) write_staged(c, start, end);
}
inline void clear_stage(Compilation& c, StageMark m) { clear_stage(c, m.previous, m.start); }
inline int stage_position(const Compilation& c) { return c.emit.stage_next; }
// The staged text at a position (for unpush, zero_jump and tests).
char* stage_at(Compilation& c, int position);

// A fixed text of printable characters (an instruction template), held with
// its length in a block of fixed size: it is written with one copy of the
// whole block, neither scanned nor measured. Made from a string constant:
//   constexpr Text kPush = " PUSH BX  ;";
struct Text {
  static constexpr int kCapacity = 23;
  constexpr Text() = default;
  template <size_t N>
  constexpr Text(const char (&s)[N]) : size(static_cast<int>(N - 1)) {  // NOLINT
    static_assert(N - 1 <= kCapacity, "a template longer than a Text holds");
    for (size_t i = 0; i + 1 < N; ++i) chars[i] = s[i];
  }
  char chars[kCapacity + 1] = {};  // terminated: kCapacity characters at most
  int size = 0;                    // 0 ends a table of lines
};

// Where the next n bytes of generated text can be stored in one go: in the
// open stage, else in the output buffer of a file, when it has room for
// them. `at` is nullptr when there is none; `position` is the index that
// moves past what is stored there.
struct Room {
  char* at;
  int* position;
};
inline Room room_for(Compilation& c, int n) {
  if (c.emit.stage_next != 0) {
    if (c.emit.stage_next + n <= kStageSize)
      return {c.emit.stage.data() + c.emit.stage_next, &c.emit.stage_next};
  } else if (!c.emit.output_by_lines && c.emit.output_fill + n <= kOutputBufferSize) {
    return {c.emit.output_buffer.data() + c.emit.output_fill, &c.emit.output_fill};
  }
  return {nullptr, nullptr};
}

// One character of generated text; the common case (room for it) in line,
// the rest in write_byte.
int write_byte(Compilation& c, int ch);
inline int out_byte(Compilation& c, int ch) {
  const Room room = room_for(c, 1);
  if (room.at == nullptr) return write_byte(c, ch);
  *room.at = static_cast<char>(ch);
  ++*room.position;
  return ch;
}
void out_str(Compilation& c, const char* s);
// The n printable characters at s, as out_str would write them.
void out_chars(Compilation& c, const char* s, int n);

// A template: where the stage or the output buffer has room for the whole
// block, the block is copied and the position moves by the text's length
// (what lies beyond is overwritten by the next text); else the careful way.
inline void out_text(Compilation& c, const Text& t) {
  constexpr int kBlock = static_cast<int>(sizeof t.chars);
  const Room room = room_for(c, kBlock);
  if (room.at == nullptr) {
    out_chars(c, t.chars, t.size);
    return;
  }
  std::memcpy(room.at, t.chars, kBlock);
  *room.position += t.size;
}
void out_line(Compilation& c, const char* s);
void out_line(Compilation& c, const Text& t);
void out_text(Compilation& c, const char* s);
void out_name(Compilation& c, const char* name);
void out_dec(Compilation& c, int n);            // 16-bit signed
void out_unsigned(Compilation& c, uint32_t n);  // label numbers
// Every emitted line ends here, so the keyboard is polled once per line,
// after the line is written.
inline void new_line(Compilation& c) {
  out_byte(c, '\n');
  poll_console(c);
}
void put_colon(Compilation& c);

// The output buffer. hand_over_output gives its text to the platform and
// tells whether the platform took it; flush_output does the same and stops
// a run whose output fails. set_output_unit directs later text to a unit.
bool hand_over_output(Compilation& c);
void flush_output(Compilation& c);
// Reports "output error" on the console and stops the run with 7.
[[noreturn]] void output_failed(Compilation& c);
void set_output_unit(Compilation& c, int unit);

// To a unit: the output unit through the output buffer, any other straight
// to the platform once the output buffer is handed over. A failed write
// prints "output error" and stops with 7.
void write_char(Compilation& c, int ch, int unit);
void write_str(Compilation& c, const char* s, int unit);
void write_line(Compilation& c, const char* s, int unit);

}  // namespace vek
