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

// An int is a 16-bit two's complement number, a long a 32-bit one.
constexpr int wrap16(long v) { return int16_t(uint16_t(static_cast<unsigned long>(v) & 0xFFFF)); }
constexpr int wrap32(int64_t v) {
  return int32_t(uint32_t(static_cast<uint64_t>(v) & 0xFFFFFFFFu));
}

// The result the generated code computes on two constants, each already a
// value of `bits` bits (16 or 32, signed or unsigned as the operation is),
// before it is wrapped to that width.
using FoldRoutine = int64_t (*)(int64_t left, int64_t right, int bits);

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
  LongRoutine long_routine;            // on longs
  LongRoutine unsigned_long_routine;   // on unsigned longs
};

namespace fold {
// The shift routines take the count from BL: a count as wide as the value
// or wider shifts every bit out.
constexpr int64_t shift_right(int64_t l, int64_t r, int bits) {
  return (r & 0xFF) >= bits ? (l < 0 ? -1 : 0) : l >> (r & 0xFF);  // as SAR
}
constexpr int64_t shift_left(int64_t l, int64_t r, int bits) {
  return (r & 0xFF) >= bits ? 0 : int64_t(uint64_t(l) << (r & 0xFF));
}
// Division and remainder truncate toward zero like IDIV after CWD; the one
// quotient that does not fit (-32768 / -1) wraps to -32768. A zero divisor
// folds to 0; the caller reports it.
constexpr int64_t divide(int64_t l, int64_t r, int) { return r == 0 ? 0 : l / r; }
constexpr int64_t remainder(int64_t l, int64_t r, int) { return r == 0 ? 0 : l % r; }
}  // namespace fold

// Only the four ordering comparisons differ for pointers; for unsigned ints
// division, remainder and the right shift differ too.
constexpr BinaryOperator kBinaryOperators[kOperatorCount] = {
    {Operator::kOr, "|", Level::kOr, op_or, op_or, op_or,
     [](int64_t l, int64_t r, int) { return l | r; }, false, nullptr, nullptr, long_or, long_or},
    {Operator::kXor, "^", Level::kXor, op_xor, op_xor, op_xor,
     [](int64_t l, int64_t r, int) { return l ^ r; }, false, nullptr, nullptr, long_xor, long_xor},
    {Operator::kAnd, "&", Level::kAnd, op_and, op_and, op_and,
     [](int64_t l, int64_t r, int) { return l & r; }, false, nullptr, nullptr, long_and, long_and},
    {Operator::kEqual, "==", Level::kEquality, op_equal, op_equal, op_equal,
     [](int64_t l, int64_t r, int) { return int64_t(l == r); }, true, jump_if_nonzero,
     jump_if_nonzero, long_equal, long_equal},
    {Operator::kNotEqual, "!=", Level::kEquality, op_not_equal, op_not_equal, op_not_equal,
     [](int64_t l, int64_t r, int) { return int64_t(l != r); }, true, jump_if_zero, jump_if_zero,
     long_not_equal, long_not_equal},
    {Operator::kLessEqual, "<=", Level::kRelational, op_less_equal, op_below_equal, op_below_equal,
     [](int64_t l, int64_t r, int) { return int64_t(l <= r); }, true, jump_if_positive,
     jump_if_nonzero, long_less_equal, long_below_equal},
    {Operator::kGreaterEqual, ">=", Level::kRelational, op_greater_equal, op_above_equal,
     op_above_equal, [](int64_t l, int64_t r, int) { return int64_t(l >= r); }, true,
     jump_if_negative, jump_never, long_greater_equal, long_above_equal},
    {Operator::kLess, "<", Level::kRelational, op_less, op_below, op_below,
     [](int64_t l, int64_t r, int) { return int64_t(l < r); }, true, jump_if_not_negative, jump_to,
     long_less, long_below},
    {Operator::kGreater, ">", Level::kRelational, op_greater, op_above, op_above,
     [](int64_t l, int64_t r, int) { return int64_t(l > r); }, true, jump_if_not_positive,
     jump_if_zero, long_greater, long_above},
    {Operator::kShiftRight, ">>", Level::kShift, op_shift_right, op_shift_right,
     op_unsigned_shift_right, fold::shift_right, false, nullptr, nullptr, long_shift_right,
     long_unsigned_shift_right},
    {Operator::kShiftLeft, "<<", Level::kShift, op_shift_left, op_shift_left, op_shift_left,
     fold::shift_left, false, nullptr, nullptr, long_shift_left, long_shift_left},
    {Operator::kAdd, "+", Level::kAdditive, op_add, op_add, op_add,
     [](int64_t l, int64_t r, int) { return l + r; }, false, nullptr, nullptr, long_add, long_add},
    {Operator::kSubtract, "-", Level::kAdditive, op_subtract, op_subtract, op_subtract,
     [](int64_t l, int64_t r, int) { return l - r; }, false, nullptr, nullptr, long_subtract,
     long_subtract},
    {Operator::kMultiply, "*", Level::kMultiplicative, op_multiply, op_multiply, op_multiply,
     [](int64_t l, int64_t r, int) { return l * r; }, false, nullptr, nullptr, long_multiply,
     long_multiply},
    {Operator::kDivide, "/", Level::kMultiplicative, op_divide, op_divide, op_unsigned_divide,
     fold::divide, false, nullptr, nullptr, long_divide, long_unsigned_divide},
    {Operator::kRemainder, "%", Level::kMultiplicative, op_remainder, op_remainder,
     op_unsigned_remainder, fold::remainder, false, nullptr, nullptr, long_remainder,
     long_unsigned_remainder},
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
// The same on two longs (32-bit values), unsigned longs when `is_unsigned`.
int fold_long_constants(int left, Operator op, int right, bool is_unsigned);

}  // namespace vek
