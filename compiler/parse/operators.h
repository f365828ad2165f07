// The binary operators: one row per operator, the one home of their data.
// The levels of the expression compiler take their operator lists, the
// compound assignments their texts and the code their routine (signed or
// unsigned column) from the rows.
#pragma once

#include <cstdint>

#include "compiler/compilation.h"
#include "compiler/emit/codegen.h"

namespace vek {

// The binary levels from the loosest to the tightest.
enum class Level : uint8_t {
  kOr,              // |
  kXor,             // ^
  kAnd,             // &
  kEquality,        // == !=
  kRelational,      // <= >= < >
  kShift,           // >> <<
  kAdditive,        // + -
  kMultiplicative,  // * / %
};
constexpr int kLevelCount = 8;

// The operators in the order of the rows.
enum class Operator : uint8_t {
  kOr,
  kXor,
  kAnd,
  kEqual,
  kNotEqual,
  kLessEqual,
  kGreaterEqual,
  kLess,
  kGreater,
  kShiftRight,
  kShiftLeft,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kRemainder,
};
constexpr int kOperatorCount = 16;

// Every value of the language is a 16-bit two's complement number.
constexpr int wrap16(long v) { return int16_t(uint16_t(static_cast<unsigned long>(v) & 0xFFFF)); }

// The result the generated code computes on two constants (each already a
// 16-bit value).
using FoldRoutine = int (*)(long left, long right);

struct BinaryOperator {
  Operator id;
  const char* text;
  Level level;
  CodeRoutine signed_routine;    // on ints
  CodeRoutine pointer_routine;   // when an operand is a pointer
  CodeRoutine unsigned_routine;  // on unsigned ints (the usual conversions made one)
  FoldRoutine fold;
  bool comparison;  // leaves 0 or 1
  // For a comparison, the jump that replaces it in a condition when its
  // right operand is the constant 0 (jump_never: the relation always holds).
  ZeroTestRoutine signed_zero_test;
  ZeroTestRoutine unsigned_zero_test;  // of pointers and unsigned ints
};

namespace fold {
// The shift routines load CL from BL: the count is the low byte of the right
// operand, and a count of 16 or more shifts every bit out.
constexpr int shift_right(long l, long r) {
  return (r & 0xFF) >= 16 ? (l < 0 ? -1 : 0) : wrap16(l >> (r & 0xFF));  // as SAR
}
constexpr int shift_left(long l, long r) {
  return (r & 0xFF) >= 16 ? 0 : wrap16(long(uint16_t(l) << (r & 0xFF)));
}
// Division and remainder truncate toward zero like IDIV after CWD; the one
// quotient that does not fit (-32768 / -1) wraps to -32768. A zero divisor
// folds to 0; the caller reports it.
constexpr int divide(long l, long r) { return r == 0 ? 0 : wrap16(l / r); }
constexpr int remainder(long l, long r) { return r == 0 ? 0 : wrap16(l % r); }
}  // namespace fold

// Only the four ordering comparisons differ for pointers; for unsigned ints
// division, remainder and the right shift differ too.
constexpr BinaryOperator kBinaryOperators[kOperatorCount] = {
    {Operator::kOr, "|", Level::kOr, op_or, op_or, op_or,
     [](long l, long r) { return wrap16(l | r); }, false, nullptr, nullptr},
    {Operator::kXor, "^", Level::kXor, op_xor, op_xor, op_xor,
     [](long l, long r) { return wrap16(l ^ r); }, false, nullptr, nullptr},
    {Operator::kAnd, "&", Level::kAnd, op_and, op_and, op_and,
     [](long l, long r) { return wrap16(l & r); }, false, nullptr, nullptr},
    {Operator::kEqual, "==", Level::kEquality, op_equal, op_equal, op_equal,
     [](long l, long r) { return int(l == r); }, true, jump_if_nonzero, jump_if_nonzero},
    {Operator::kNotEqual, "!=", Level::kEquality, op_not_equal, op_not_equal, op_not_equal,
     [](long l, long r) { return int(l != r); }, true, jump_if_zero, jump_if_zero},
    {Operator::kLessEqual, "<=", Level::kRelational, op_less_equal, op_below_equal, op_below_equal,
     [](long l, long r) { return int(l <= r); }, true, jump_if_positive, jump_if_nonzero},
    {Operator::kGreaterEqual, ">=", Level::kRelational, op_greater_equal, op_above_equal,
     op_above_equal, [](long l, long r) { return int(l >= r); }, true, jump_if_negative,
     jump_never},
    {Operator::kLess, "<", Level::kRelational, op_less, op_below, op_below,
     [](long l, long r) { return int(l < r); }, true, jump_if_not_negative, jump_to},
    {Operator::kGreater, ">", Level::kRelational, op_greater, op_above, op_above,
     [](long l, long r) { return int(l > r); }, true, jump_if_not_positive, jump_if_zero},
    {Operator::kShiftRight, ">>", Level::kShift, op_shift_right, op_shift_right,
     op_unsigned_shift_right, fold::shift_right, false, nullptr, nullptr},
    {Operator::kShiftLeft, "<<", Level::kShift, op_shift_left, op_shift_left, op_shift_left,
     fold::shift_left, false, nullptr, nullptr},
    {Operator::kAdd, "+", Level::kAdditive, op_add, op_add, op_add,
     [](long l, long r) { return wrap16(l + r); }, false, nullptr, nullptr},
    {Operator::kSubtract, "-", Level::kAdditive, op_subtract, op_subtract, op_subtract,
     [](long l, long r) { return wrap16(l - r); }, false, nullptr, nullptr},
    {Operator::kMultiply, "*", Level::kMultiplicative, op_multiply, op_multiply, op_multiply,
     [](long l, long r) { return wrap16(l * r); }, false, nullptr, nullptr},
    {Operator::kDivide, "/", Level::kMultiplicative, op_divide, op_divide, op_unsigned_divide,
     fold::divide, false, nullptr, nullptr},
    {Operator::kRemainder, "%", Level::kMultiplicative, op_remainder, op_remainder,
     op_unsigned_remainder, fold::remainder, false, nullptr, nullptr},
};

constexpr const BinaryOperator& binary_operator(Operator id) {
  return kBinaryOperators[static_cast<int>(id)];
}

constexpr bool rows_in_table_order() {
  for (int i = 0; i < kOperatorCount; ++i) {
    const BinaryOperator& row = kBinaryOperators[i];
    if (static_cast<int>(row.id) != i) return false;
    if (i > 0 && row.level < kBinaryOperators[i - 1].level) return false;  // levels in order
  }
  return true;
}
static_assert(rows_in_table_order(), "one row per operator, in the order of Operator");

// The result of the operator on two constants (16-bit values), taken as
// unsigned ints when `is_unsigned`.
int fold_constants(int left, Operator op, int right, bool is_unsigned = false);

}  // namespace vek
