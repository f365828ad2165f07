// Generated text: every piece of it goes into the staging buffer while a
// stage is open, else to the output unit through the output buffer, by
// out_chars or by a line writer that puts a whole line where out_chars
// would; every line ends with a line feed and a poll of the console.
#pragma once

#include <cstring>

#include "compiler/compilation.h"
#include "compiler/diagnostics/console.h"

namespace vek {

// Staging. Positions are opaque ints (0 = off / discard). Every operator
// level opens and closes a stage, so all of it is in line.
//
// set_stage opens a stage: the mark holds the position before it (0 when
// staging was off) and where its text begins.
inline StageMark set_stage(Emitter& e) {
  StageMark m;
  m.previous = e.stage_next;
  if (e.stage_next == 0) e.stage_next = 1;
  m.start = e.stage_next;
  return m;
}
// Writes the staged text from start up to end to the output unit.
void write_staged(Emitter& e, int start, int end);
// The one closing of a stage, which the three below name: the text from
// `previous` on is dropped while staging stays on; when staging goes off,
// the text from `start` on (nothing when start is 0) goes to the output unit.
inline void clear_stage(Emitter& e, int previous, int start) {
  const int end = e.stage_next;
  e.stage[end] = 0;
  e.stage_next = previous;
  if (previous == 0 && start != 0) write_staged(e, start, end);
}
// Closes the stage keeping its text: staged for an outer stage, else written.
inline void commit_stage(Emitter& e, StageMark m) { clear_stage(e, m.previous, m.start); }
// Closes the stage dropping its text.
inline void discard_stage(Emitter& e, StageMark m) { clear_stage(e, m.previous, 0); }
// Drops the staged text from a position on; the stage stays open.
inline void cut_back_stage(Emitter& e, int position) { clear_stage(e, position, 0); }
inline int stage_position(const Emitter& e) { return e.stage_next; }
// The staged text at a position (for unpush and tests).
char* stage_at(Emitter& e, int position);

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
// Two templates written one after the other, as one.
constexpr Text operator+(const Text& a, const Text& b) {
  Text t;
  for (int i = 0; i < a.size; ++i) t.chars[i] = a.chars[i];
  for (int i = 0; i < b.size; ++i) t.chars[a.size + i] = b.chars[i];
  t.size = a.size + b.size;
  return t;
}

// The slow way for out_chars: into a full stage, each byte past its end is
// reported and dropped; into the output buffer, which is handed over when
// full and at each line end on a terminal. False when a byte was dropped.
bool out_chars_slowly(Emitter& e, const char* s, int n);

// Where a block of `block` bytes of generated text may go at once, and the
// position that moves as text is put there: in the open stage, else in the
// output buffer; nullptr where the slow way must take the text.
inline char* room_for(Emitter& e, int block, int*& position) {
  if (e.stage_next != 0) {
    if (e.stage_next + block > e.stage_size) return nullptr;
    position = &e.stage_next;
    return e.stage.data() + e.stage_next;
  }
  if (e.output_by_lines || e.collecting || e.output_fill + block > kOutputBufferSize)
    return nullptr;
  position = &e.output_fill;
  return e.output_buffer.data() + e.output_fill;
}

// The one writer of generated text: the n characters at s (printable ones,
// or a line feed) into the open stage, else to the output unit. kReadable
// bytes at s may be read (0: n). Where the stage or the output buffer has
// room for them, they go in one copy of that fixed size and the position
// moves by n: what lies beyond is overwritten by the next text. False when
// a full stage dropped a byte. The line writers below (out_line,
// number_line, label_line) put a whole line in one copy the same way.
template <int kReadable = 0>
inline bool out_chars(Emitter& e, const char* s, int n) {
  const int block = kReadable != 0 ? kReadable : n;
  int* position;
  char* const at = room_for(e, block, position);
  if (at == nullptr) return out_chars_slowly(e, s, n);
  std::memcpy(at, s, static_cast<size_t>(block));
  *position += n;
  return true;
}

// One character of generated text; 0 when a full stage dropped it.
inline int out_byte(Emitter& e, int ch) {
  const char b = static_cast<char>(ch);
  return out_chars(e, &b, 1) ? ch : 0;
}
// A template: its whole block is read.
inline void out_text(Emitter& e, const Text& t) {
  out_chars<static_cast<int>(sizeof t.chars)>(e, t.chars, t.size);
}
// The characters of s up to its end or its first control character.
void out_str(Emitter& e, const char* s);
inline void out_text(Emitter& e, const char* s) { out_str(e, s); }
void out_name(Emitter& e, const char* name);
void out_dec(Emitter& e, int n);            // 16-bit signed
void out_unsigned(Emitter& e, uint32_t n);  // label numbers
// Every emitted line ends here, so the keyboard is polled once per line,
// after the line is written.
inline void new_line(Emitter& e) {
  out_byte(e, '\n');
  poll_console(e);
}
// A template and its line feed, which goes in the place of the block's
// terminator: one copy of the block where it has room.
inline void out_line(Emitter& e, const Text& t) {
  int* position;
  char* const at = room_for(e, static_cast<int>(sizeof t.chars), position);
  if (at == nullptr) {
    out_text(e, t);
    new_line(e);
    return;
  }
  std::memcpy(at, t.chars, sizeof t.chars);
  at[t.size] = '\n';
  *position += t.size + 1;
  poll_console(e);
}
inline void out_line(Emitter& e, const char* s) {
  out_str(e, s);
  new_line(e);
}
inline void put_colon(Emitter& e) { out_byte(e, ':'); }
// Whole lines of a template and a number: `head` then the 16-bit signed n;
// `head` then label number n and the character `after` (none when 0).
void number_line(Emitter& e, const Text& head, int n);
void label_line(Emitter& e, const Text& head, uint32_t n, char after);

}  // namespace vek
