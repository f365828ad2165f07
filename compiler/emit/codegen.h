// One routine per machine-level operation, each writing a fixed template.
// Register model: BX primary, DX secondary, CX zero between templates.
// Each takes the emitter, and besides it only the state it reads or keeps:
// the function's stack level or literal label, the module's label counter
// or its use of the switch dispatcher (new_label takes only the module).
#pragma once

#include "compiler/compilation.h"

namespace vek {

// Labels.
int new_label(ModuleState& m);
void put_label(Emitter& e, int n);
void define_label(Emitter& e, int n);

// Loading, storing and addressing. `symbol` is a symbol record.
void fetch_static(Emitter& e, const uint8_t* symbol);
void load_local_address(Emitter& e, const FunctionState& f, const uint8_t* symbol);
// The address of the stack byte at `level` (a local's record value, or a
// part of a local at an offset from it).
void load_stack_address(Emitter& e, const FunctionState& f, int level);
void store_static(Emitter& e, const uint8_t* symbol);
void store_indirect(Emitter& e, int type);  // kCharType / kIntType
void fetch_indirect(Emitter& e, int type);
// An unsigned char, widened with zeros: named, or at the address in BX.
void fetch_static_unsigned_char(Emitter& e, const uint8_t* symbol);
void fetch_indirect_unsigned_char(Emitter& e);
void copy_to_secondary(Emitter& e);
void swap_registers(Emitter& e);
void load_primary_const(Emitter& e, int n);
void load_secondary_const(Emitter& e, int n);
void load_literal_address(Emitter& e, const FunctionState& f, int offset);
void load_static_address(Emitter& e, const uint8_t* symbol);
void push_primary(Emitter& e, FunctionState& f);   // stack level -= 2
void pop_secondary(Emitter& e, FunctionState& f);  // stack level += 2
void swap_stack_top(Emitter& e);
// Copies `bytes` bytes from the data at the label into the local (REP MOVSB
// leaves CX zero again).
void copy_to_local(Emitter& e, const FunctionState& f, int label, const uint8_t* local, int bytes);
// Structs and unions move as blocks of bytes (REP MOVSB leaves CX zero
// again). copy_block copies from the address in BX to the one in DX and
// leaves the target's address in BX; push_block pushes the bytes at the
// address in BX as the words they are, the first byte lowest (`bytes` is
// even); push_block_under_target does the same under the call target on
// the stack top, which it leaves in BX.
void copy_block(Emitter& e, int bytes);
void push_block(Emitter& e, FunctionState& f, int bytes);
void push_block_under_target(Emitter& e, FunctionState& f, int bytes);
// Bit-fields: `width` bits of a 16-bit unit from bit `bit` up, read with
// their sign (signed int) or without. fetch_bit_field reads the one at the
// address in BX into BX; store_bit_field writes BX into the one at the
// address in DX, the other bits of the unit as they were, and leaves in BX
// the field's new value as a fetch would read it.
void fetch_bit_field(Emitter& e, int bit, int width, bool is_unsigned);
void store_bit_field(Emitter& e, int bit, int width, bool is_unsigned);
// DX loaded with the address of the data at the label.
void load_secondary_label(Emitter& e, int label);
void double_primary(Emitter& e);
// BX times an element size (DX kept): doublings for 2 and 4, else a
// multiplication.
void scale_primary(Emitter& e, int size);
void adjust_stack(Emitter& e, FunctionState& f, int new_level);  // sets the stack level

// The entry of a function whose parameter list ends in "...": the caller
// pushed its arguments left to right and passed their count of words in
// AL, so the named parameters lie at offsets known only at run time. Their
// `named_words` words are copied, first word first, below the return
// address, where the function reads them as locals, and the address of the
// first variable argument is pushed last (stack level -= 2 per word, and 2).
void variadic_entry(Emitter& e, FunctionState& f, int named_words);

// Calls and jumps.
void pass_argument_count(Emitter& e, int count);
void call_named(Emitter& e, const char* name);
void call_primary(Emitter& e);
void call_switch(Emitter& e, ModuleState& m);  // also marks the dispatcher as used
// The table after the call of the dispatcher: a line per case, then a 0.
void case_entry(Emitter& e, int label, int value);  // " DW L,n"
void case_table_end(Emitter& e);                    // " DW 0"
void return_from_function(Emitter& e);
void jump_to(Emitter& e, int label);
void test_jump(Emitter& e, int label);  // jump when BX is zero

// Binary operators (DX op BX -> BX): the operator table holds these.
void op_or(Emitter& e);
void op_xor(Emitter& e);
void op_and(Emitter& e);
void op_equal(Emitter& e);
void op_not_equal(Emitter& e);
void op_less_equal(Emitter& e);
void op_greater_equal(Emitter& e);
void op_less(Emitter& e);
void op_greater(Emitter& e);
void op_below_equal(Emitter& e);
void op_above_equal(Emitter& e);
void op_below(Emitter& e);
void op_above(Emitter& e);
void op_shift_right(Emitter& e);
void op_shift_left(Emitter& e);
void op_add(Emitter& e);
void op_subtract(Emitter& e);
void op_multiply(Emitter& e);
void op_divide(Emitter& e);
void op_remainder(Emitter& e);
void op_unsigned_divide(Emitter& e);  // DIV after a zero high word
void op_unsigned_remainder(Emitter& e);
void op_unsigned_shift_right(Emitter& e);  // SHR

// Unary operations.
// BX made a char: its low byte sign-extended, or with a zero high byte.
void narrow_to_char(Emitter& e, bool is_unsigned);
void negate_primary(Emitter& e);
void complement_primary(Emitter& e);
void logical_not_primary(Emitter& e);
void increment_by(Emitter& e, int k);
void decrement_by(Emitter& e, int k);

// Jumps after a test of BX against zero. Each jumps to the label when the
// condition in its name holds (the tested condition is false).
void jump_if_nonzero(Emitter& e, int label);       // " JZ $+5", " JMP L"
void jump_if_zero(Emitter& e, int label);          // " JNZ $+5", " JMP L"
void jump_if_not_negative(Emitter& e, int label);  // " JS $+5"
void jump_if_positive(Emitter& e, int label);      // " JLE $+5"
void jump_if_not_positive(Emitter& e, int label);  // " JG $+5"
void jump_if_negative(Emitter& e, int label);      // " JGE $+5"
void jump_never(Emitter& e, int label);            // nothing

// Longs. A long value is in DX:BX (DX the high word), so that it is in
// place after a call of a function returning one (DX:AX, BX the low word
// too). In memory and on the stack it lies little-endian: the low word
// first, pushed last. A binary operation on longs takes its left operand
// from the stack (pushed high word first) and its right one from DX:BX,
// pops the left one (4 bytes) and leaves its result in DX:BX (an int 0 or
// 1 in BX for a comparison).
using LongRoutine = void (*)(Emitter&, ModuleState&);
void fetch_static_long(Emitter& e, const uint8_t* symbol);
void fetch_indirect_long(Emitter& e);  // from the address in BX
void store_static_long(Emitter& e, const uint8_t* symbol);
// Pops the address pushed before the value was computed and stores DX:BX
// there (stack level += 2).
void store_indirect_long(Emitter& e, FunctionState& f);
void load_long_const(Emitter& e, int value);
void push_long(Emitter& e, FunctionState& f);  // stack level -= 4
void push_long_const(Emitter& e, FunctionState& f, int value);
// BX widened to DX:BX, with its sign or with zeros.
void widen_primary(Emitter& e, bool is_unsigned);
// The int pushed as a left operand widened in place, DX:BX kept (stack
// level -= 2).
void widen_pushed_left(Emitter& e, FunctionState& f, bool is_unsigned);
// Drops the high word of a long pushed as a left operand and brings its
// low word into DX, BX kept (stack level += 4).
void pop_long_low_word(Emitter& e, FunctionState& f);
void long_or(Emitter& e, ModuleState& m);
void long_xor(Emitter& e, ModuleState& m);
void long_and(Emitter& e, ModuleState& m);
void long_equal(Emitter& e, ModuleState& m);
void long_not_equal(Emitter& e, ModuleState& m);
void long_less_equal(Emitter& e, ModuleState& m);
void long_greater_equal(Emitter& e, ModuleState& m);
void long_less(Emitter& e, ModuleState& m);
void long_greater(Emitter& e, ModuleState& m);
void long_below_equal(Emitter& e, ModuleState& m);
void long_above_equal(Emitter& e, ModuleState& m);
void long_below(Emitter& e, ModuleState& m);
void long_above(Emitter& e, ModuleState& m);
void long_add(Emitter& e, ModuleState& m);
void long_subtract(Emitter& e, ModuleState& m);
// Through the run-time routines (marked used for the module's end).
void long_multiply(Emitter& e, ModuleState& m);
void long_divide(Emitter& e, ModuleState& m);
void long_remainder(Emitter& e, ModuleState& m);
void long_unsigned_divide(Emitter& e, ModuleState& m);
void long_unsigned_remainder(Emitter& e, ModuleState& m);
void long_shift_left(Emitter& e, ModuleState& m);
void long_shift_right(Emitter& e, ModuleState& m);
void long_unsigned_shift_right(Emitter& e, ModuleState& m);
// The EXTRN lines of the run-time routines the module called.
void long_routine_externs(Emitter& e, const ModuleState& m);
void negate_long(Emitter& e);
void complement_long(Emitter& e);
// BX nonzero exactly when DX:BX is: a long made a truth value.
void long_to_truth(Emitter& e);
void step_long(Emitter& e, int k, bool increment);
// A long argument of a call through BX: pushed below the address that
// waits at the stack top, the address back in BX (stack level -= 2).
void swap_stack_top_long(Emitter& e, FunctionState& f);
// A long return value in DX:AX as well.
void long_result(Emitter& e);
// Jumps to the label unless DX:BX is an int's value (DX BX's sign): the
// switch dispatcher compares BX alone.
void jump_unless_int_value(Emitter& e, int label);

// Replaces the staged " PUSH BX  ;" at the position by " XCHG DX,BX" and
// corrects the local offsets staged after it.
void unpush(Emitter& e, FunctionState& f, int position);
// Cuts the staged text of a comparison with 0 back to the position (the
// push and load before it) and writes its zero test instead: BX, the left
// operand, is tested directly.
void zero_jump(Emitter& e, ZeroTestRoutine test, int label, int position);

}  // namespace vek
