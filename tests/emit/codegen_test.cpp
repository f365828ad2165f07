// Every instruction template, the push-to-exchange rewrite and the
// shortened zero tests.
#include "compiler/emit/codegen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "compiler/emit/output.h"
#include "compiler/parse/operators.h"
#include "compiler/source/preprocessor.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"
#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

// Handles to one sample of each kind of symbol that the templates treat differently. They belong
// to the Compilation given to make_symbols, so a set made for one Rig must not be used with
// another.
struct Symbols {
  uint8_t* char_var;
  uint8_t* int_var;
  uint8_t* char_ptr;
  uint8_t* array;
  uint8_t* local;
};

// Enters the samples through add_symbol, so the templates work on real table entries. The names
// given here reappear in the expected text with an underscore in front: "c" is written as _c.
Symbols make_symbols(Compilation& c) {
  Symbols s;
  s.char_var = add_symbol(c, "c", kVariable, kCharType, 1, kGlobalTable, kStatic);
  s.int_var = add_symbol(c, "i", kVariable, kIntType, 1, kGlobalTable, kStatic);
  // A pointer to char, yet the expected load is the plain word move " MOV BX,_p" and the store
  // uses BX, not BL. It guards against a template that looks only at kCharType and forgets that
  // the symbol is a pointer.
  s.char_ptr = add_symbol(c, "p", kPointer, kCharType, 0, kGlobalTable, kStatic);
  s.array = add_symbol(c, "t", kArray, kIntType, 3, kGlobalTable, kStatic);
  // The -4 is the local's place on the same scale as function.stack_level. The "local address"
  // case depends on it: with the level at -6, the distance from SP is -4 - (-6) = 2.
  s.local = add_symbol(c, "loc", kVariable, kIntType, -4, kLocalTable, kAutomatic);
  return s;
}

// One row of the template table. The step is a function and not just a routine name because some
// rows must first set up function state, such as the stack level or the literal label.
struct TemplateCase {
  const char* name;
  std::function<void(Compilation&, const Symbols&)> emit;
  // The complete output expected, with the leading space of each instruction and the final
  // newline. An empty string means that the step must write nothing, as when the stack is already
  // at the wanted level.
  const char* text;
};

// Runs every row against a compilation of its own and compares all that was written. Binary
// operators find the left operand in DX and the right one in BX, and leave the result in BX:
// subtract computes DX - BX and then moves it to BX.
TEST(Templates, WriteTheirExactText) {
  // Comparisons and logical not copy CX into BX as the "false" value and skip INC BX when the
  // condition fails, so CX must hold zero between templates. That is why the shifts, which need CL
  // for the count, end with XOR CX,CX. The $+3 passes a two-byte jump and the one-byte INC; the
  // $+5 passes a two-byte jump and a three-byte JMP. Scaling by 6 saves DX in SI because IMUL
  // overwrites DX with the high half of the product.
  const TemplateCase kCases[] = {
      {"load static char",
       [](Compilation& c, const Symbols& s) { fetch_static(c.emit, s.char_var); },
       " MOV AL,_c\n CBW\n MOV BX,AX\n"},
      {"load static int", [](Compilation& c, const Symbols& s) { fetch_static(c.emit, s.int_var); },
       " MOV BX,_i\n"},
      {"load static char pointer",
       [](Compilation& c, const Symbols& s) { fetch_static(c.emit, s.char_ptr); }, " MOV BX,_p\n"},
      {"local address",
       [](Compilation& c, const Symbols& s) {
         // Six bytes are in use below the starting level, so the local at -4 lies 2 bytes above
         // SP, which gives " MOV BX,2".
         c.function.stack_level = -6;
         load_local_address(c.emit, c.function, s.local);
       },
       " MOV BX,2\n ADD BX,SP\n"},
      {"store static char",
       [](Compilation& c, const Symbols& s) { store_static(c.emit, s.char_var); }, " MOV _c,BL\n"},
      {"store static int",
       [](Compilation& c, const Symbols& s) { store_static(c.emit, s.int_var); }, " MOV _i,BX\n"},
      {"store static pointer",
       [](Compilation& c, const Symbols& s) { store_static(c.emit, s.char_ptr); }, " MOV _p,BX\n"},
      {"store indirect char",
       [](Compilation& c, const Symbols&) { store_indirect(c.emit, kCharType); },
       " MOV SI,DX\n MOV [SI],BL\n"},
      {"store indirect int",
       [](Compilation& c, const Symbols&) { store_indirect(c.emit, kIntType); },
       " MOV SI,DX\n MOV [SI],BX\n"},
      {"fetch indirect char",
       [](Compilation& c, const Symbols&) { fetch_indirect(c.emit, kCharType); },
       " MOV AL,[BX]\n CBW\n MOV BX,AX\n"},
      {"fetch indirect int",
       [](Compilation& c, const Symbols&) { fetch_indirect(c.emit, kIntType); }, " MOV BX,[BX]\n"},
      {"copy to secondary", [](Compilation& c, const Symbols&) { copy_to_secondary(c.emit); },
       " MOV DX,BX\n"},
      {"swap", [](Compilation& c, const Symbols&) { swap_registers(c.emit); }, " XCHG BX,DX\n"},
      {"constant to primary",
       [](Compilation& c, const Symbols&) { load_primary_const(c.emit, -5); }, " MOV BX,-5\n"},
      {"constant to secondary",
       [](Compilation& c, const Symbols&) { load_secondary_const(c.emit, 7); }, " MOV DX,7\n"},
      {"literal address",
       [](Compilation& c, const Symbols&) {
         // The label number comes from the function state and the 4 from the call, giving _VEK3+4.
         c.function.literal_label = 3;
         load_literal_address(c.emit, c.function, 4);
       },
       " MOV BX,OFFSET _VEK3+4\n"},
      {"global address",
       [](Compilation& c, const Symbols& s) { load_static_address(c.emit, s.array); },
       " MOV BX,OFFSET _t\n"},
      {"push", [](Compilation& c, const Symbols&) { push_primary(c.emit, c.function); },
       " PUSH BX  ;\n"},
      {"pop", [](Compilation& c, const Symbols&) { pop_secondary(c.emit, c.function); },
       " POP DX\n"},
      {"swap with stack top", [](Compilation& c, const Symbols&) { swap_stack_top(c.emit); },
       " MOV SI,SP\n XCHG [SI],BX\n"},
      {"double", [](Compilation& c, const Symbols&) { double_primary(c.emit); }, " ADD BX,BX\n"},
      {"scale by 4", [](Compilation& c, const Symbols&) { scale_primary(c.emit, 4); },
       " ADD BX,BX\n ADD BX,BX\n"},
      {"scale by 6 keeps DX", [](Compilation& c, const Symbols&) { scale_primary(c.emit, 6); },
       " MOV SI,DX\n MOV AX,6\n IMUL BX\n MOV BX,AX\n MOV DX,SI\n"},
      {"fetch indirect unsigned char",
       [](Compilation& c, const Symbols&) { fetch_indirect_unsigned_char(c.emit); },
       " MOV AL,[BX]\n XOR AH,AH\n MOV BX,AX\n"},
      {"adjust stack up",
       [](Compilation& c, const Symbols&) {
         // The last argument of adjust_stack is the level to reach, not a change: going from -6 to
         // 0 releases 6 bytes.
         c.function.stack_level = -6;
         adjust_stack(c.emit, c.function, 0);
       },
       " ADD SP,6\n"},
      {"adjust stack down",
       [](Compilation& c, const Symbols&) { adjust_stack(c.emit, c.function, -4); }, " SUB SP,4\n"},
      {"adjust stack unchanged",
       [](Compilation& c, const Symbols&) { adjust_stack(c.emit, c.function, 0); }, ""},
      {"no arguments", [](Compilation& c, const Symbols&) { pass_argument_count(c.emit, 0); },
       " XOR AL,AL\n"},
      {"three arguments", [](Compilation& c, const Symbols&) { pass_argument_count(c.emit, 3); },
       " MOV AL,3\n"},
      {"call", [](Compilation& c, const Symbols&) { call_named(c.emit, "f"); }, " CALL _f\n"},
      {"call through pointer", [](Compilation& c, const Symbols&) { call_primary(c.emit); },
       " CALL BX\n"},
      {"switch dispatch", [](Compilation& c, const Symbols&) { call_switch(c.emit, c.module); },
       " CALL _VEKSWITCH\n"},
      {"return", [](Compilation& c, const Symbols&) { return_from_function(c.emit); }, " RET\n"},
      {"jump", [](Compilation& c, const Symbols&) { jump_to(c.emit, 12); }, " JMP _VEK12\n"},
      {"test and jump", [](Compilation& c, const Symbols&) { test_jump(c.emit, 4); },
       " OR BX,BX\n JNZ $+5\n JMP _VEK4\n"},
      {"or", [](Compilation& c, const Symbols&) { op_or(c.emit); }, " OR BX,DX\n"},
      {"xor", [](Compilation& c, const Symbols&) { op_xor(c.emit); }, " XOR BX,DX\n"},
      {"and", [](Compilation& c, const Symbols&) { op_and(c.emit); }, " AND BX,DX\n"},
      {"==", [](Compilation& c, const Symbols&) { op_equal(c.emit); },
       " CMP DX,BX\n MOV BX,CX\n JNZ $+3\n INC BX\n"},
      {"!=", [](Compilation& c, const Symbols&) { op_not_equal(c.emit); },
       " CMP DX,BX\n MOV BX,CX\n JE $+3\n INC BX\n"},
      {"<=", [](Compilation& c, const Symbols&) { op_less_equal(c.emit); },
       " CMP DX,BX\n MOV BX,CX\n JG $+3\n INC BX\n"},
      {">=", [](Compilation& c, const Symbols&) { op_greater_equal(c.emit); },
       " CMP DX,BX\n MOV BX,CX\n JL $+3\n INC BX\n"},
      {"<", [](Compilation& c, const Symbols&) { op_less(c.emit); },
       " CMP DX,BX\n MOV BX,CX\n JGE $+3\n INC BX\n"},
      {">", [](Compilation& c, const Symbols&) { op_greater(c.emit); },
       " CMP DX,BX\n MOV BX,CX\n JLE $+3\n INC BX\n"},
      {"unsigned <=", [](Compilation& c, const Symbols&) { op_below_equal(c.emit); },
       " CMP DX,BX\n MOV BX,CX\n JA $+3\n INC BX\n"},
      {"unsigned >=", [](Compilation& c, const Symbols&) { op_above_equal(c.emit); },
       " CMP DX,BX\n MOV BX,CX\n JB $+3\n INC BX\n"},
      {"unsigned <", [](Compilation& c, const Symbols&) { op_below(c.emit); },
       " CMP DX,BX\n MOV BX,CX\n JAE $+3\n INC BX\n"},
      {"unsigned >", [](Compilation& c, const Symbols&) { op_above(c.emit); },
       " CMP DX,BX\n MOV BX,CX\n JBE $+3\n INC BX\n"},
      {"shift right", [](Compilation& c, const Symbols&) { op_shift_right(c.emit); },
       " MOV CL,BL\n SAR DX,CL\n MOV BX,DX\n XOR CX,CX\n"},
      {"shift left", [](Compilation& c, const Symbols&) { op_shift_left(c.emit); },
       " MOV CL,BL\n SAL DX,CL\n MOV BX,DX\n XOR CX,CX\n"},
      {"add", [](Compilation& c, const Symbols&) { op_add(c.emit); }, " ADD BX,DX\n"},
      {"subtract", [](Compilation& c, const Symbols&) { op_subtract(c.emit); },
       " SUB DX,BX\n MOV BX,DX\n"},
      {"multiply", [](Compilation& c, const Symbols&) { op_multiply(c.emit); },
       " MOV AX,DX\n IMUL BX\n MOV BX,AX\n"},
      {"divide sign-extends", [](Compilation& c, const Symbols&) { op_divide(c.emit); },
       " MOV AX,DX\n CWD\n IDIV BX\n MOV BX,AX\n"},
      {"remainder", [](Compilation& c, const Symbols&) { op_remainder(c.emit); },
       " MOV AX,DX\n CWD\n IDIV BX\n MOV BX,AX\n XCHG BX,DX\n"},
      {"unsigned divide", [](Compilation& c, const Symbols&) { op_unsigned_divide(c.emit); },
       " MOV AX,DX\n XOR DX,DX\n DIV BX\n MOV BX,AX\n"},
      {"unsigned remainder", [](Compilation& c, const Symbols&) { op_unsigned_remainder(c.emit); },
       " MOV AX,DX\n XOR DX,DX\n DIV BX\n MOV BX,DX\n"},
      {"unsigned shift right",
       [](Compilation& c, const Symbols&) { op_unsigned_shift_right(c.emit); },
       " MOV CL,BL\n SHR DX,CL\n MOV BX,DX\n XOR CX,CX\n"},
      {"negate", [](Compilation& c, const Symbols&) { negate_primary(c.emit); }, " NEG BX\n"},
      {"complement", [](Compilation& c, const Symbols&) { complement_primary(c.emit); },
       " NOT BX\n"},
      {"logical not", [](Compilation& c, const Symbols&) { logical_not_primary(c.emit); },
       " OR BX,BX\n MOV BX,CX\n JNZ $+3\n INC BX\n"},
      {"increase by 1", [](Compilation& c, const Symbols&) { increment_by(c.emit, 1); },
       " INC BX\n"},
      {"increase by 2", [](Compilation& c, const Symbols&) { increment_by(c.emit, 2); },
       " INC BX\n INC BX\n"},
      {"increase by 3", [](Compilation& c, const Symbols&) { increment_by(c.emit, 3); },
       " ADD BX,3\n"},
      {"decrease by 2", [](Compilation& c, const Symbols&) { decrement_by(c.emit, 2); },
       " DEC BX\n DEC BX\n"},
      {"decrease by 8", [](Compilation& c, const Symbols&) { decrement_by(c.emit, 8); },
       " SUB BX,8\n"},
      {"BX == 0", [](Compilation& c, const Symbols&) { jump_if_nonzero(c.emit, 2); },
       " OR BX,BX\n JZ $+5\n JMP _VEK2\n"},
      {"BX != 0", [](Compilation& c, const Symbols&) { jump_if_zero(c.emit, 2); },
       " OR BX,BX\n JNZ $+5\n JMP _VEK2\n"},
      {"BX < 0", [](Compilation& c, const Symbols&) { jump_if_not_negative(c.emit, 2); },
       " OR BX,BX\n JS $+5\n JMP _VEK2\n"},
      {"BX <= 0", [](Compilation& c, const Symbols&) { jump_if_positive(c.emit, 2); },
       " OR BX,BX\n JLE $+5\n JMP _VEK2\n"},
      {"BX > 0", [](Compilation& c, const Symbols&) { jump_if_not_positive(c.emit, 2); },
       " OR BX,BX\n JG $+5\n JMP _VEK2\n"},
      {"BX >= 0", [](Compilation& c, const Symbols&) { jump_if_negative(c.emit, 2); },
       " OR BX,BX\n JGE $+5\n JMP _VEK2\n"},
      {"label definition",
       [](Compilation& c, const Symbols&) { define_label(c.emit, new_label(c.module)); },
       "_VEK1:\n"},
  };
  // The expectation does not stop the loop, so a single run reports each template that differs, by
  // its name.
  for (const TemplateCase& k : kCases) {
    // A new Rig for each row keeps state from leaking between them. The rows count on a stack
    // level of 0 at the start, and the label row on the first new label being 1.
    Rig rig;
    Symbols s = make_symbols(*rig.c);
    k.emit(*rig.c, s);
    EXPECT_EQ(line_diff(k.text, rig.out()), "") << k.name;
  }
}

// Follows the level kept beside the emitted text: each push takes 2 and each pop gives 2 back.
// Local addresses are worked out from this number, so a template that moved SP without recording
// it would make later offsets wrong.
TEST(Templates, PushAndPopMoveTheStackLevel) {
  Rig rig;
  Compilation& c = *rig.c;
  push_primary(c.emit, c.function);
  push_primary(c.emit, c.function);
  EXPECT_EQ(c.function.stack_level, -4);
  pop_secondary(c.emit, c.function);
  EXPECT_EQ(c.function.stack_level, -2);
  // From -2 the level goes to -10 exactly. Were the argument a change, the result would be -12.
  adjust_stack(c.emit, c.function, -10);
  EXPECT_EQ(c.function.stack_level, -10);
}

// Besides writing the call, call_switch must record in the module that the dispatcher is needed,
// which is why it takes the module as well as the emitter.
TEST(Templates, SwitchDispatchMarksTheDispatcherUsed) {
  Rig rig;
  EXPECT_EQ(rig.c->module.switch_used, 0);
  call_switch(rig.c->emit, rig.c->module);
  EXPECT_EQ(rig.c->module.switch_used, 1);
}

// Checks the two counts where a 16-bit number would go wrong: 32768 would turn negative and 65536
// would wrap to 0, giving a bad or repeated label.
TEST(Labels, StayPositiveAndDistinctPastSixteenBits) {
  Rig rig;
  Compilation& c = *rig.c;
  // new_label counts up before it returns, so 32767 here yields label 32768.
  c.module.label_counter = 32767;
  int a = new_label(c.module);
  put_label(c.emit, a);
  new_line(c.emit);
  c.module.label_counter = 65535;
  // put_label writes the bare name, with neither the colon of define_label nor a newline, so the
  // expected text ends right after the number.
  put_label(c.emit, new_label(c.module));
  EXPECT_EQ(rig.out(), "_VEK32768\n_VEK65536");
}

// The number before each " ADD BX,SP" staged after the push loses 2; the
// push becomes an exchange of the same length.
TEST(Unpush, RewritesThePushAndCorrectsLaterOffsets) {
  struct Case {
    int offset;  // the staged local offset after the push
    // The corrected number keeps its digit count by taking a leading zero, as 10 becoming "08" and
    // 100 becoming "098", so the staged text does not change length.
    const char* corrected;
  };
  // The rows cover a plain subtraction, a result that loses a digit with two and with three
  // digits, and an offset that drops to zero.
  const Case kCases[] = {{12, "10"}, {10, "08"}, {2, "0"}, {100, "098"}};
  for (const Case& k : kCases) {
    Rig rig;
    Compilation& c = *rig.c;
    // Staging must be on before the first line is written, since unpush changes text that has not
    // yet gone out.
    StageMark m = set_stage(c.emit);
    out_line(c.emit, " MOV BX,4");
    out_line(c.emit, " ADD BX,SP");  // before the push: untouched
    // Taken immediately before the push, as unpush expects to find the push at this position and
    // corrects only what follows it.
    int position = stage_position(c.emit);
    push_primary(c.emit, c.function);
    // The offset is written in pieces but must form one line directly before " ADD BX,SP", the
    // pair by which a local address is recognised.
    out_text(c.emit, " MOV BX,");
    out_dec(c.emit, k.offset);
    new_line(c.emit);
    out_line(c.emit, " ADD BX,SP");
    unpush(c.emit, c.function, position);
    // The push took the level to -2. The exchange leaves nothing on the stack, so the level
    // returns to 0, and for the same reason a local that was 12 above SP is now 10 above it.
    EXPECT_EQ(c.function.stack_level, 0);
    commit_stage(c.emit, m);
    // " PUSH BX  ;" and " XCHG DX,BX" are both 11 characters long, which is what the padding and
    // semicolon in the push are for.
    std::string expected = std::string(" MOV BX,4\n ADD BX,SP\n XCHG DX,BX\n MOV BX,") +
                           k.corrected + "\n ADD BX,SP\n";
    EXPECT_EQ(line_diff(expected, rig.out()), "") << k.offset;
  }
}

// Each comparison row's zero tests, signed and unsigned column.
TEST(ZeroJump, CutsTheComparisonAndTestsBxDirectly) {
  struct Case {
    const char* name;
    Operator op;
    // Picks the unsigned column of the operator's row, for both the comparison routine and its
    // zero test.
    bool on_pointers;
    const char* test;
  };
  // Label 9 is the target when the comparison is false, so the short jump tests the true condition
  // and skips the JMP. Unsigned values cannot be below zero: "<= 0" becomes "== 0", "> 0" becomes
  // "!= 0", "< 0" is always false and jumps without a test, and ">= 0" is always true and needs no
  // code.
  const Case kCases[] = {
      {"==", Operator::kEqual, false, " OR BX,BX\n JZ $+5\n JMP _VEK9\n"},
      {"unsigned ==", Operator::kEqual, true, " OR BX,BX\n JZ $+5\n JMP _VEK9\n"},
      {"unsigned <=", Operator::kLessEqual, true, " OR BX,BX\n JZ $+5\n JMP _VEK9\n"},
      {"!=", Operator::kNotEqual, false, " OR BX,BX\n JNZ $+5\n JMP _VEK9\n"},
      {"unsigned >", Operator::kGreater, true, " OR BX,BX\n JNZ $+5\n JMP _VEK9\n"},
      {">", Operator::kGreater, false, " OR BX,BX\n JG $+5\n JMP _VEK9\n"},
      {">=", Operator::kGreaterEqual, false, " OR BX,BX\n JGE $+5\n JMP _VEK9\n"},
      {"<", Operator::kLess, false, " OR BX,BX\n JS $+5\n JMP _VEK9\n"},
      {"<=", Operator::kLessEqual, false, " OR BX,BX\n JLE $+5\n JMP _VEK9\n"},
      {"unsigned <", Operator::kLess, true, " JMP _VEK9\n"},
      {"unsigned >=", Operator::kGreaterEqual, true, ""},
  };
  for (const Case& k : kCases) {
    Rig rig;
    Compilation& c = *rig.c;
    // Routine and zero test come from the same row of the operator table, so a wrong pairing in
    // the table fails here too.
    const BinaryOperator& row = binary_operator(k.op);
    StageMark m = set_stage(c.emit);
    out_line(c.emit, " MOV BX,_x");
    // Marks the end of the left operand's load. Everything staged after it, from the push to the
    // comparison, is what zero_jump has to remove.
    int position = stage_position(c.emit);
    push_primary(c.emit, c.function);
    load_primary_const(c.emit, 0);
    // The pop balances the push before the text is cut. zero_jump is not given the function state,
    // so it could not put the stack level right itself.
    pop_secondary(c.emit, c.function);
    (k.on_pointers ? row.unsigned_routine : row.signed_routine)(c.emit);
    zero_jump(c.emit, k.on_pointers ? row.unsigned_zero_test : row.signed_zero_test, 9, position);
    commit_stage(c.emit, m);
    // The load of _x must survive the cut, because the remaining test reads the operand straight
    // from BX.
    EXPECT_EQ(line_diff(std::string(" MOV BX,_x\n") + k.test, rig.out()), "") << k.name;
  }
}

}  // namespace
}  // namespace vek::test
