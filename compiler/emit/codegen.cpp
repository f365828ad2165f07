// The instruction templates and the routines that write them. Register
// model: BX primary, DX secondary, CX zero between templates (the
// comparisons build 0/1 from it; the shifts clear it again).
#include "compiler/emit/codegen.h"

#include <cstring>

#include "compiler/emit/output.h"
#include "compiler/symbols/symbols.h"

namespace vek {

namespace {

// A template of whole lines, ended by an empty Text.
using Lines = const Text[];

void out_lines(Compilation& c, const Text* lines) {
  for (; lines->size != 0; ++lines) out_line(c, *lines);
}

void out_symbol_name(Compilation& c, const uint8_t* symbol) {
  char name[kNameSize];
  entry_name(symbol, name);
  out_name(c, name);
}

// A char that is not a pointer is moved as a byte.
bool is_byte_object(const uint8_t* symbol) {
  return type(symbol) == kCharType && identity(symbol) != kPointer;
}

constexpr Text kLabelPrefix = "_VEK";

// Loading, storing and addressing.
constexpr Lines kFetchStaticCharTail = {" CBW", " MOV BX,AX", Text()};
constexpr Text kFetchStaticChar = " MOV AL,";
constexpr Text kFetchStaticWord = " MOV BX,";
constexpr Text kLocalAddress = " MOV BX,";
constexpr Text kLocalAddressTail = " ADD BX,SP";
constexpr Text kStoreStatic = " MOV ";
constexpr Text kStoreStaticByte = ",BL";
constexpr Text kStoreStaticWord = ",BX";
constexpr Lines kStoreIndirectChar = {" MOV SI,DX", " MOV [SI],BL", Text()};
constexpr Lines kStoreIndirectInt = {" MOV SI,DX", " MOV [SI],BX", Text()};
constexpr Lines kFetchIndirectChar = {" MOV AL,[BX]", " CBW", " MOV BX,AX", Text()};
constexpr Lines kFetchIndirectInt = {" MOV BX,[BX]", Text()};
constexpr Text kCopyToSecondary = " MOV DX,BX";
constexpr Text kSwap = " XCHG BX,DX";
constexpr Text kPrimaryConst = " MOV BX,";
constexpr Text kSecondaryConst = " MOV DX,";
constexpr Text kLiteralAddress = " MOV BX,OFFSET ";
constexpr Text kOffsetPlus = "+";
constexpr Text kStaticAddress = " MOV BX,OFFSET ";
constexpr Text kPush = " PUSH BX  ;";
constexpr Text kPop = " POP DX";
constexpr Lines kSwapStackTop = {" MOV SI,SP", " XCHG [SI],BX", Text()};
constexpr Text kDouble = " ADD BX,BX";
constexpr Text kStackUp = " ADD SP,";
constexpr Text kStackDown = " SUB SP,";

// Calls and jumps.
constexpr Text kArgumentCount = " MOV AL,";
constexpr Text kNoArguments = " XOR AL,AL";
constexpr Text kCall = " CALL ";
constexpr Text kCallPrimary = " CALL BX";
constexpr Text kCallSwitch = " CALL _VEKSWITCH";
constexpr Text kCaseEntry = " DW ";
constexpr Text kCaseSeparator = ",";
constexpr Text kCaseTableEnd = " DW 0";
constexpr Text kReturn = " RET";
constexpr Text kJump = " JMP ";
constexpr Lines kTestJumpHead = {" OR BX,BX", " JNZ $+5", Text()};

// Binary operators: DX op BX, result in BX.
constexpr Lines kOr = {" OR BX,DX", Text()};
constexpr Lines kXor = {" XOR BX,DX", Text()};
constexpr Lines kAnd = {" AND BX,DX", Text()};
constexpr Lines kShiftRight = {" MOV CL,BL", " SAR DX,CL", " MOV BX,DX", " XOR CX,CX", Text()};
constexpr Lines kShiftLeft = {" MOV CL,BL", " SAL DX,CL", " MOV BX,DX", " XOR CX,CX", Text()};
constexpr Lines kAdd = {" ADD BX,DX", Text()};
constexpr Lines kSubtract = {" SUB DX,BX", " MOV BX,DX", Text()};
constexpr Lines kMultiply = {" MOV AX,DX", " IMUL BX", " MOV BX,AX", Text()};
// CWD sign-extends the dividend, so negative dividends divide correctly.
constexpr Lines kDivide = {" MOV AX,DX", " CWD", " IDIV BX", " MOV BX,AX", Text()};
constexpr Lines kRemainder = {" MOV AX,DX", " CWD",        " IDIV BX",
                              " MOV BX,AX", " XCHG BX,DX", Text()};

// Comparisons producing 0 or 1: the jump skips the one-byte INC BX when the
// relation does not hold.
constexpr Text kCompareHead = " CMP DX,BX";
constexpr Text kCompareZero = " MOV BX,CX";
constexpr Text kCompareTail = " INC BX";
constexpr Text kSkipUnlessEqual = " JNZ $+3";
constexpr Text kSkipUnlessNotEqual = " JE $+3";
constexpr Text kSkipUnlessLessEqual = " JG $+3";
constexpr Text kSkipUnlessGreaterEqual = " JL $+3";
constexpr Text kSkipUnlessLess = " JGE $+3";
constexpr Text kSkipUnlessGreater = " JLE $+3";
constexpr Text kSkipUnlessBelowEqual = " JA $+3";
constexpr Text kSkipUnlessAboveEqual = " JB $+3";
constexpr Text kSkipUnlessBelow = " JAE $+3";
constexpr Text kSkipUnlessAbove = " JBE $+3";

void compare(Compilation& c, const Text& skip) {
  out_line(c, kCompareHead);
  out_line(c, kCompareZero);
  out_line(c, skip);
  out_line(c, kCompareTail);
}

// Unary operations.
constexpr Lines kNegate = {" NEG BX", Text()};
constexpr Lines kComplement = {" NOT BX", Text()};
constexpr Lines kLogicalNot = {" OR BX,BX", " MOV BX,CX", " JNZ $+3", " INC BX", Text()};
constexpr Text kIncrement = " INC BX";
constexpr Text kAddConst = " ADD BX,";
constexpr Text kDecrement = " DEC BX";
constexpr Text kSubtractConst = " SUB BX,";

// Tests of BX against zero: the conditional jump skips the three-byte JMP.
constexpr Text kZeroTest = " OR BX,BX";
constexpr Text kSkipIfZero = " JZ $+5";
constexpr Text kSkipIfNonzero = " JNZ $+5";
constexpr Text kSkipIfNegative = " JS $+5";
constexpr Text kSkipIfNotPositive = " JLE $+5";
constexpr Text kSkipIfPositive = " JG $+5";
constexpr Text kSkipIfNotNegative = " JGE $+5";

void zero_test_jump(Compilation& c, const Text& skip, int label) {
  out_line(c, kZeroTest);
  out_line(c, skip);
  jump_to(c, label);
}

constexpr Text kUnpushed = " XCHG DX,BX";  // as long as kPush
static_assert(kUnpushed.size == kPush.size, "unpush rewrites the push in place");

void const_line(Compilation& c, const Text& head, int n) {
  out_text(c, head);
  out_dec(c, n);
  new_line(c);
}

}  // namespace

int new_label(Compilation& c) { return static_cast<int>(++c.module.label_counter); }

void put_label(Compilation& c, int n) {
  out_text(c, kLabelPrefix);
  out_unsigned(c, static_cast<uint32_t>(n));
}

void define_label(Compilation& c, int n) {
  put_label(c, n);
  put_colon(c);
  new_line(c);
}

void fetch_static(Compilation& c, const uint8_t* symbol) {
  out_text(c, is_byte_object(symbol) ? kFetchStaticChar : kFetchStaticWord);
  out_symbol_name(c, symbol);
  new_line(c);
  if (is_byte_object(symbol)) out_lines(c, kFetchStaticCharTail);
}

void load_local_address(Compilation& c, const uint8_t* symbol) {
  const_line(c, kLocalAddress, value(symbol) - c.function.stack_level);
  out_line(c, kLocalAddressTail);
}

void store_static(Compilation& c, const uint8_t* symbol) {
  out_text(c, kStoreStatic);
  out_symbol_name(c, symbol);
  out_line(c, is_byte_object(symbol) ? kStoreStaticByte : kStoreStaticWord);
}

void store_indirect(Compilation& c, int type) {
  out_lines(c, type == kCharType ? kStoreIndirectChar : kStoreIndirectInt);
}

void fetch_indirect(Compilation& c, int type) {
  out_lines(c, type == kCharType ? kFetchIndirectChar : kFetchIndirectInt);
}

void copy_to_secondary(Compilation& c) { out_line(c, kCopyToSecondary); }
void swap_registers(Compilation& c) { out_line(c, kSwap); }
void load_primary_const(Compilation& c, int n) { const_line(c, kPrimaryConst, n); }
void load_secondary_const(Compilation& c, int n) { const_line(c, kSecondaryConst, n); }

void load_literal_address(Compilation& c, int offset) {
  out_text(c, kLiteralAddress);
  put_label(c, c.function.literal_label);
  out_text(c, kOffsetPlus);
  out_dec(c, offset);
  new_line(c);
}

void load_static_address(Compilation& c, const uint8_t* symbol) {
  out_text(c, kStaticAddress);
  out_symbol_name(c, symbol);
  new_line(c);
}

void push_primary(Compilation& c) {
  out_line(c, kPush);
  c.function.stack_level -= 2;
}

void pop_secondary(Compilation& c) {
  out_line(c, kPop);
  c.function.stack_level += 2;
}

void swap_stack_top(Compilation& c) { out_lines(c, kSwapStackTop); }
void double_primary(Compilation& c) { out_line(c, kDouble); }

void adjust_stack(Compilation& c, int new_level) {
  int d = new_level - c.function.stack_level;
  if (d > 0) const_line(c, kStackUp, d);
  if (d < 0) const_line(c, kStackDown, -d);
  c.function.stack_level = new_level;
}

void pass_argument_count(Compilation& c, int count) {
  if (count != 0) {
    const_line(c, kArgumentCount, count);
  } else {
    out_line(c, kNoArguments);
  }
}

void call_named(Compilation& c, const char* name) {
  out_text(c, kCall);
  out_name(c, name);
  new_line(c);
}

void call_primary(Compilation& c) { out_line(c, kCallPrimary); }

void call_switch(Compilation& c) {
  out_line(c, kCallSwitch);
  c.module.switch_used = true;
}

void case_entry(Compilation& c, int label, int value) {
  out_text(c, kCaseEntry);
  put_label(c, label);
  out_text(c, kCaseSeparator);
  out_dec(c, value);
  new_line(c);
}

void case_table_end(Compilation& c) { out_line(c, kCaseTableEnd); }

void return_from_function(Compilation& c) { out_line(c, kReturn); }

void jump_to(Compilation& c, int label) {
  out_text(c, kJump);
  put_label(c, label);
  new_line(c);
}

void test_jump(Compilation& c, int label) {
  out_lines(c, kTestJumpHead);
  jump_to(c, label);
}

void op_or(Compilation& c) { out_lines(c, kOr); }
void op_xor(Compilation& c) { out_lines(c, kXor); }
void op_and(Compilation& c) { out_lines(c, kAnd); }
void op_equal(Compilation& c) { compare(c, kSkipUnlessEqual); }
void op_not_equal(Compilation& c) { compare(c, kSkipUnlessNotEqual); }
void op_less_equal(Compilation& c) { compare(c, kSkipUnlessLessEqual); }
void op_greater_equal(Compilation& c) { compare(c, kSkipUnlessGreaterEqual); }
void op_less(Compilation& c) { compare(c, kSkipUnlessLess); }
void op_greater(Compilation& c) { compare(c, kSkipUnlessGreater); }
void op_below_equal(Compilation& c) { compare(c, kSkipUnlessBelowEqual); }
void op_above_equal(Compilation& c) { compare(c, kSkipUnlessAboveEqual); }
void op_below(Compilation& c) { compare(c, kSkipUnlessBelow); }
void op_above(Compilation& c) { compare(c, kSkipUnlessAbove); }
void op_shift_right(Compilation& c) { out_lines(c, kShiftRight); }
void op_shift_left(Compilation& c) { out_lines(c, kShiftLeft); }
void op_add(Compilation& c) { out_lines(c, kAdd); }
void op_subtract(Compilation& c) { out_lines(c, kSubtract); }
void op_multiply(Compilation& c) { out_lines(c, kMultiply); }
void op_divide(Compilation& c) { out_lines(c, kDivide); }
void op_remainder(Compilation& c) { out_lines(c, kRemainder); }

void negate_primary(Compilation& c) { out_lines(c, kNegate); }
void complement_primary(Compilation& c) { out_lines(c, kComplement); }
void logical_not_primary(Compilation& c) { out_lines(c, kLogicalNot); }

void increment_by(Compilation& c, int k) {
  if (k > 2) {
    const_line(c, kAddConst, k);
    return;
  }
  for (int i = 0; i < k; ++i) out_line(c, kIncrement);
}

void decrement_by(Compilation& c, int k) {
  if (k > 2) {
    const_line(c, kSubtractConst, k);
    return;
  }
  for (int i = 0; i < k; ++i) out_line(c, kDecrement);
}

void jump_if_nonzero(Compilation& c, int label) { zero_test_jump(c, kSkipIfZero, label); }
void jump_if_zero(Compilation& c, int label) { zero_test_jump(c, kSkipIfNonzero, label); }
void jump_if_not_negative(Compilation& c, int label) { zero_test_jump(c, kSkipIfNegative, label); }
void jump_if_positive(Compilation& c, int label) { zero_test_jump(c, kSkipIfNotPositive, label); }
void jump_if_not_positive(Compilation& c, int label) { zero_test_jump(c, kSkipIfPositive, label); }
void jump_if_negative(Compilation& c, int label) { zero_test_jump(c, kSkipIfNotNegative, label); }
void jump_never(Compilation&, int) {}

// Every local offset staged after the push was computed with the pushed
// word on the stack; with the push gone each is 2 too large. The offsets
// are the numbers ending the line before each " ADD BX,SP".
void unpush(Compilation& c, int position) {
  // After a staging buffer overflow the push may never have been staged;
  // then there is nothing to rewrite (the error has been reported).
  if (position + kUnpushed.size > c.emit.stage_next) {
    c.function.stack_level += 2;
    return;
  }
  std::memcpy(stage_at(c, position), kUnpushed.chars, static_cast<size_t>(kUnpushed.size));
  const int tail = kLocalAddressTail.size;
  const char last = kLocalAddressTail.chars[tail - 1];
  // From the end back: each tail is found by its last character (memrchr),
  // at a start p with position < p <= stage_next - tail. The digits rewritten
  // stay digits, so no tail is made or broken by the rewriting.
  for (int end = c.emit.stage_next - 1; end >= position + tail;) {
    const void* found = memrchr(stage_at(c, position + tail), last,
                                static_cast<size_t>(end - (position + tail) + 1));
    if (found == nullptr) break;
    end = static_cast<int>(static_cast<const char*>(found) - c.emit.stage.data());
    const int p = end - tail + 1;
    --end;
    if (std::strncmp(stage_at(c, p), kLocalAddressTail.chars, tail) != 0) continue;
    int borrow = 2;
    for (int q = p - 2; q > position && c.emit.stage[q] >= '0' && c.emit.stage[q] <= '9'; --q) {
      int digit = c.emit.stage[q] - '0' - borrow;
      borrow = 0;
      if (digit < 0) {
        digit += 10;
        borrow = 1;
      }
      c.emit.stage[q] = static_cast<char>('0' + digit);
    }
  }
  c.function.stack_level += 2;
}

void zero_jump(Compilation& c, ZeroTestRoutine test, int label, int position) {
  cut_back_stage(c, position);
  test(c, label);
}

}  // namespace vek
