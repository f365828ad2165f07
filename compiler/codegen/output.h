// Every character of generated text passes through out_byte: straight to the
// output unit, or into the staging buffer while a stage is open.
#pragma once

#include "compiler/compilation.h"

namespace vek {

// Staging. Positions are opaque ints (0 = off / discard).
StageMark set_stage(Compilation& c);
// Discards the text from mark.previous on when staging stays on; when
// staging goes off, writes the text from mark.start on (nothing when start
// is 0) to the output unit.
void clear_stage(Compilation& c, int previous, int start);
inline void clear_stage(Compilation& c, StageMark m) { clear_stage(c, m.previous, m.start); }
inline int stage_position(const Compilation& c) { return c.stage_next; }
// The staged text at a position (for unpush, zero_jump and tests).
char* stage_at(Compilation& c, int position);

int out_byte(Compilation& c, int ch);
void out_str(Compilation& c, const char* s);
void out_line(Compilation& c, const char* s);
void out_text(Compilation& c, const char* s);
void out_name(Compilation& c, const char* name);
void out_dec(Compilation& c, int n);        // 16-bit signed
void out_unsigned(Compilation& c, uint32_t n);  // label numbers
void new_line(Compilation& c);
void put_colon(Compilation& c);

// Straight to a unit; a failed write prints "output error" and stops with 7.
void write_char(Compilation& c, int ch, int unit);
void write_str(Compilation& c, const char* s, int unit);
void write_line(Compilation& c, const char* s, int unit);

}  // namespace vek
