// One routine per machine-level operation, each writing a fixed template.
// Register model: BX primary, DX secondary, CX zero between templates.
#pragma once

#include "compiler/compilation.h"

namespace vek {

// Labels.
int new_label(Compilation& c);
void put_label(Compilation& c, int n);
void define_label(Compilation& c, int n);

// Loading, storing and addressing. `symbol` is a symbol record.
void fetch_static(Compilation& c, const uint8_t* symbol);
void load_local_address(Compilation& c, const uint8_t* symbol);
void store_static(Compilation& c, const uint8_t* symbol);
void store_indirect(Compilation& c, int type);  // kCharType / kIntType
void fetch_indirect(Compilation& c, int type);
void copy_to_secondary(Compilation& c);
void swap_registers(Compilation& c);
void load_primary_const(Compilation& c, int n);
void load_secondary_const(Compilation& c, int n);
void load_literal_address(Compilation& c, int offset);
void load_static_address(Compilation& c, const uint8_t* symbol);
void push_primary(Compilation& c);   // stack level -= 2
void pop_secondary(Compilation& c);  // stack level += 2
void swap_stack_top(Compilation& c);
void double_primary(Compilation& c);
void adjust_stack(Compilation& c, int new_level);  // sets the stack level

// Calls and jumps.
void pass_argument_count(Compilation& c, int count);
void call_named(Compilation& c, const char* name);
void call_primary(Compilation& c);
void call_switch(Compilation& c);  // also marks the dispatcher as used
// The table after the call of the dispatcher: a line per case, then a 0.
void case_entry(Compilation& c, int label, int value);  // " DW L,n"
void case_table_end(Compilation& c);                    // " DW 0"
void return_from_function(Compilation& c);
void jump_to(Compilation& c, int label);
void test_jump(Compilation& c, int label);  // jump when BX is zero

// Binary operators (DX op BX -> BX): the operator table holds these.
void op_or(Compilation& c);
void op_xor(Compilation& c);
void op_and(Compilation& c);
void op_equal(Compilation& c);
void op_not_equal(Compilation& c);
void op_less_equal(Compilation& c);
void op_greater_equal(Compilation& c);
void op_less(Compilation& c);
void op_greater(Compilation& c);
void op_below_equal(Compilation& c);
void op_above_equal(Compilation& c);
void op_below(Compilation& c);
void op_above(Compilation& c);
void op_shift_right(Compilation& c);
void op_shift_left(Compilation& c);
void op_add(Compilation& c);
void op_subtract(Compilation& c);
void op_multiply(Compilation& c);
void op_divide(Compilation& c);
void op_remainder(Compilation& c);

// Unary operations.
void negate_primary(Compilation& c);
void complement_primary(Compilation& c);
void logical_not_primary(Compilation& c);
void increment_by(Compilation& c, int k);
void decrement_by(Compilation& c, int k);

// Jumps after a test of BX against zero. Each jumps to the label when the
// condition in its name holds (the tested condition is false).
void jump_if_nonzero(Compilation& c, int label);       // " JZ $+5", " JMP L"
void jump_if_zero(Compilation& c, int label);          // " JNZ $+5", " JMP L"
void jump_if_not_negative(Compilation& c, int label);  // " JS $+5"
void jump_if_positive(Compilation& c, int label);      // " JLE $+5"
void jump_if_not_positive(Compilation& c, int label);  // " JG $+5"
void jump_if_negative(Compilation& c, int label);      // " JGE $+5"
void jump_never(Compilation& c, int label);            // nothing

// Replaces the staged " PUSH BX  ;" at the position by " XCHG DX,BX" and
// corrects the local offsets staged after it.
void unpush(Compilation& c, int position);
// Cuts the staged text of a comparison with 0 back to the position (the
// push and load before it) and writes its zero test instead: BX, the left
// operand, is tested directly.
void zero_jump(Compilation& c, ZeroTestRoutine test, int label, int position);

}  // namespace vek
