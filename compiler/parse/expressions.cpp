// The operator levels, from assignment down to the multiplicative level, and
// the entry points that statements and declarations use.
//
// Code is written while the text is read. Staging is always on while an
// expression is compiled (the statement-level callers open and close it), so
// a level can cut away what an operand wrote once the operand turns out to be
// a constant, turn the push of a left operand into an exchange, or shorten a
// comparison with zero in a condition.
#include "compiler/parse/expressions.h"

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/output.h"
#include "compiler/parse/constants.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"

namespace vek {
namespace {

// A constant times the element size it steps by (the value may be negative).
int scaled(int value, int size) { return wrap16(long(value) * size); }

// The compound assignments: "op=" for every operator row that is no
// comparison, made from the rows; then the plain "=", which has none. No
// text of the list begins another, so the order they are tried in does not
// matter.
struct AssignmentOperator {
  char text[4] = {};
  const BinaryOperator* op = nullptr;
};
constexpr int kCompoundCount = [] {
  int n = 0;
  for (const BinaryOperator& row : kBinaryOperators) n += row.comparison ? 0 : 1;
  return n;
}();
struct AssignmentOperators {
  AssignmentOperator list[kCompoundCount + 1] = {};
};
constexpr AssignmentOperators make_assignment_operators() {
  AssignmentOperators t;
  int n = 0;
  for (const BinaryOperator& row : kBinaryOperators) {
    if (row.comparison) continue;
    int k = 0;
    for (const char* p = row.text; *p != 0; ++p) t.list[n].text[k++] = *p;
    t.list[n].text[k] = '=';
    t.list[n].op = &row;
    ++n;
  }
  t.list[n].text[0] = '=';
  return t;
}
constexpr AssignmentOperators kAssignmentTable = make_assignment_operators();
constexpr const AssignmentOperator (&kAssignmentOperators)[kCompoundCount + 1] =
    kAssignmentTable.list;
constexpr const AssignmentOperator& kPlainAssignment = kAssignmentOperators[kCompoundCount];
static_assert(kCompoundCount == 10, "| ^ & >> << + - * / %, each with its \"op=\"");

// The first characters of the assignment operators, from the list.
constexpr CharSet make_assignment_starts() {
  char starts[kCompoundCount + 2] = {};
  for (int i = 0; i <= kCompoundCount; ++i) starts[i] = kAssignmentOperators[i].text[0];
  return CharSet(starts);
}
constexpr CharSet kAssignmentStartSet = make_assignment_starts();

bool is_additive(const BinaryOperator* op) {
  return op != nullptr && op->level == Level::kAdditive;
}
bool is_operator(const BinaryOperator* op, Operator id) { return op != nullptr && op->id == id; }

bool is_address(const Compilation& c, const ExprRecord& r) { return c.types.is_address(r.type); }

// The multiplier of b when a pointer a meets the plain number b in an
// addition or subtraction: the size of what a points at (1 otherwise).
int scale_size(const Compilation& c, const BinaryOperator* op, const ExprRecord& a,
               const ExprRecord& b) {
  if (!is_additive(op) || !is_address(c, a) || is_address(c, b)) return 1;
  const int size = c.types.element_size(a.type);
  return size > 0 ? size : 1;
}

// An operand that makes the operation unsigned: an unsigned int (an
// unsigned char is promoted to int first).
bool makes_unsigned(const Compilation& c, const ExprRecord& r) {
  return c.types.is_integer(r.type) && c.types.is_unsigned(r.type) && c.types.size(r.type) >= 2;
}

bool is_long(const Compilation& c, const ExprRecord& r) { return c.types.is_long(r.type); }

// Whether the operator works on longs: C's usual conversions make a long of
// an int or unsigned beside a long (a shift takes its left operand's type
// alone); with a pointer the operation is on addresses.
// Most operations have no long operand, which the type indices tell at once.
// (Asked only where an operand is a long, which the type indices tell at
// once: most operations have none.)
bool long_operation(const Compilation& c, const BinaryOperator* op, const ExprRecord& left,
                    const ExprRecord& right) {
  if (op == nullptr) return false;
  if (!is_long(c, left) && op->level == Level::kShift) return false;
  return !is_address(c, left) && !is_address(c, right);
}

// The long type of the operation: an unsigned long wins over a long, and a
// long holds every unsigned int.
TypeId long_operation_type(const BinaryOperator& op, const ExprRecord& left,
                           const ExprRecord& right) {
  const bool is_unsigned = left.type == basic::kUnsignedLong ||
                           (op.level != Level::kShift && right.type == basic::kUnsignedLong);
  return is_unsigned ? basic::kUnsignedLong : basic::kLong;
}

// The constant's value as a long (32 bits) of its own type's sign.
int long_constant_value(const Compilation& c, const ExprRecord& r) {
  if (c.types.is_long(r.type)) return r.value;
  return c.types.is_unsigned(r.type) && c.types.size(r.type) >= 2 ? (r.value & 0xFFFF) : r.value;
}

// A long operation, once its right operand is compiled: the left one is on
// the stack (pushed as an int or a long) unless it is a constant, the right
// one in BX or DX:BX unless it is a constant (its text cut). Both are made
// longs where they are not, and the row's long routine combines them.
// Kept out of line: apply_binary, which runs for every operator, stays lean.
[[gnu::noinline]] void apply_long(Compilation& c, const BinaryOperator& op, ExprRecord& left,
                                  ExprRecord& right, const StageMark& mark) {
  const TypeId type = long_operation_type(op, left, right);
  const bool is_unsigned = type == basic::kUnsignedLong;
  const bool shift = op.level == Level::kShift;
  const TypeId result = op.comparison ? basic::kInt : type;
  if (left.constant() && right.constant()) {
    const int right_value = shift ? wrap16(right.value) : long_constant_value(c, right);
    if ((op.id == Operator::kDivide || op.id == Operator::kRemainder) && right_value == 0) {
      error(c, "division by zero");
    }
    left.value = fold_long_constants(long_constant_value(c, left), op.id, right_value, is_unsigned);
    if (op.comparison) left.value = wrap16(left.value);
    left.type = result;
    discard_stage(c.emit, mark);
    left.secondary_busy = false;
    return;
  }
  // The right operand in DX:BX (a shift's count in BX).
  if (right.constant()) {
    if (shift) {
      load_primary_const(c.emit, wrap16(right.value));
    } else {
      load_long_const(c.emit, long_constant_value(c, right));
    }
  } else if (!shift && !is_long(c, right)) {
    widen_primary(c.emit, makes_unsigned(c, right) || is_address(c, right));
  }
  // The left one on the stack, a long.
  if (left.constant()) {
    push_long_const(c.emit, c.function, long_constant_value(c, left));
  } else if (!is_long(c, left)) {
    widen_pushed_left(c.emit, c.function, makes_unsigned(c, left));
  }
  (is_unsigned ? op.unsigned_long_routine : op.long_routine)(c.emit, c.module);
  c.function.stack_level += 4;
  left.kind = ExprKind::kValue;
  left.type = result;
  left.symbol = nullptr;
  left.zero_test = nullptr;
}

// The type of a binary operator's result: a comparison is an int (in C; the
// dialect keeps the left operand's type, as it always has); on two integers
// the usual conversions' type; after "+" or "-" a difference of two pointers
// is a number and a number plus a pointer is a pointer; otherwise the left
// operand's type stays.
[[gnu::always_inline]] inline void result_type(Compilation& c, const BinaryOperator& op,
                                               bool is_unsigned, ExprRecord& left,
                                               const ExprRecord& right) {
  if (op.comparison) {
    if (c.options.c_mode) left.type = basic::kInt;
  } else if (c.types.is_integer(left.type) && c.types.is_integer(right.type)) {
    left.type = is_unsigned ? basic::kUnsigned : basic::kInt;
  } else if (!is_additive(&op)) {
  } else if (is_address(c, left) && is_address(c, right)) {
    left.type = basic::kInt;
  } else if (is_address(c, right)) {
    left.symbol = right.symbol;
    left.type = right.type;
  }
}

}  // namespace

namespace {

// The right operand in BX and the left one in DX: pointer arithmetic scales
// the number beside an address by its element size.
[[gnu::always_inline]] inline void scale_operands(Compilation& c, const BinaryOperator* op,
                                                  const ExprRecord& left, const ExprRecord& right) {
  scale_primary(c.emit, scale_size(c, op, left, right));
  const int left_scale = scale_size(c, op, right, left);
  if (left_scale != 1) {
    swap_registers(c.emit);
    scale_primary(c.emit, left_scale);
    if (is_operator(op, Operator::kSubtract)) swap_registers(c.emit);
  }
}

// The operator applied to DX and BX, or folded on two constants.
[[gnu::always_inline]] inline void combine_operands(Compilation& c, const BinaryOperator* op,
                                                    ExprRecord& left, ExprRecord& right,
                                                    const StageMark& mark) {
  if (op == nullptr) return;
  const bool on_pointers = is_address(c, left) || is_address(c, right);
  // A shift takes the type of its left operand alone.
  const bool is_unsigned =
      !on_pointers &&
      (makes_unsigned(c, left) || (op->level != Level::kShift && makes_unsigned(c, right)));
  // A difference of two pointers to the same size counts elements.
  const int difference_size =
      is_address(c, left) && is_address(c, right) &&
              c.types.element_size(left.type) == c.types.element_size(right.type)
          ? c.types.element_size(left.type)
          : 1;
  result_type(c, *op, is_unsigned, left, right);
  left.kind = left.constant() && right.constant() ? ExprKind::kConstant : ExprKind::kValue;
  if (left.constant()) {
    if ((op->id == Operator::kDivide || op->id == Operator::kRemainder) && right.value == 0) {
      error(c, "division by zero");
    }
    left.value = fold_constants(left.value, op->id, right.value, is_unsigned);
    discard_stage(c.emit, mark);
    left.secondary_busy = false;
  } else {
    (on_pointers   ? op->pointer_routine
     : is_unsigned ? op->unsigned_routine
                   : op->signed_routine)(c.emit);
    left.zero_test = !op->comparison              ? nullptr
                     : on_pointers || is_unsigned ? op->unsigned_zero_test
                                                  : op->signed_zero_test;
  }
  if (op->id == Operator::kSubtract && difference_size > 1) {
    // A byte difference divided by the element size is an element count:
    // shifted for a power of two.
    swap_registers(c.emit);
    int shift = 0;
    while ((1 << shift) < difference_size) ++shift;
    if ((1 << shift) == difference_size) {
      load_primary_const(c.emit, shift);
      op_shift_right(c.emit);
    } else {
      load_primary_const(c.emit, difference_size);
      op_divide(c.emit);
    }
  }
}

// A binary operator whose left operand is a long value: pushed whole, then
// combined with the right one as longs, or, beside an address, as the
// number its low word is.
[[gnu::noinline]] void apply_to_long(Compilation& c, const BinaryOperator* op, LevelRoutine next,
                                     ExprRecord& left, ExprRecord& right, const StageMark& mark) {
  push_long(c.emit, c.function);
  staged_level(c, next, right);
  to_value(c, right);
  if (long_operation(c, op, left, right)) {
    apply_long(c, *op, left, right, mark);
    return;
  }
  if (right.constant()) {
    load_primary_const(c.emit, scaled(right.value, scale_size(c, op, left, right)));
    pop_long_low_word(c.emit, c.function);
  } else {
    pop_long_low_word(c.emit, c.function);
    scale_operands(c, op, left, right);
  }
  combine_operands(c, op, left, right, mark);
}

}  // namespace

// Compiles the right operand of a binary operator and applies the operator;
// `op` null only brings the left operand into DX and the right one into BX.
void apply_binary(Compilation& c, const BinaryOperator* op, LevelRoutine next, ExprRecord& left,
                  ExprRecord& right) {
  StageMark mark = set_stage(c.emit);
  left.secondary_busy = true;
  left.through_star = false;
  left.zero_mark = 0;
  if (TypeTable::is_long(left.type) && !left.constant()) {
    apply_to_long(c, op, next, left, right, mark);
    return;
  }
  // A long right operand has used DX.
  auto restore_left = [&] {
    if (right.secondary_busy || (TypeTable::is_long(right.type) && !right.constant())) {
      pop_secondary(c.emit, c.function);
    } else {
      unpush(c.emit, c.function, mark.start);
    }
  };
  if (left.constant()) {
    // The left operand's text is gone: load it after the right operand.
    staged_level(c, next, right);
    to_value(c, right);
    if ((TypeTable::is_long(left.type) || TypeTable::is_long(right.type)) &&
        long_operation(c, op, left, right)) {
      apply_long(c, *op, left, right, mark);
      return;
    }
    if (left.value == 0 &&
        (is_operator(op, Operator::kEqual) || is_operator(op, Operator::kNotEqual))) {
      left.zero_mark = stage_position(c.emit);
    }
    load_secondary_const(c.emit, scaled(left.value, scale_size(c, op, right, left)));
  } else {
    push_primary(c.emit, c.function);
    staged_level(c, next, right);
    to_value(c, right);
    if (TypeTable::is_long(right.type) && long_operation(c, op, left, right)) {
      apply_long(c, *op, left, right, mark);
      return;
    }
    if (right.constant()) {
      if (right.value == 0) left.zero_mark = mark.start;
      const int right_value = scaled(right.value, scale_size(c, op, left, right));
      if (is_operator(op, Operator::kAdd)) {
        // Addition commutes: drop the push and the constant's text, and add
        // the constant from DX.
        c.function.stack_level += 2;
        discard_stage(c.emit, mark);
        load_secondary_const(c.emit, right_value);
      } else {
        load_primary_const(c.emit, right_value);
        restore_left();
      }
    } else {
      restore_left();
      scale_operands(c, op, left, right);
    }
  }
  combine_operands(c, op, left, right, mark);
}

namespace {

// The binary levels from the loosest ("|") to the tightest ("*" "/" "%"):
// for each, its operators parted by blanks (for next_operator) and the row
// of its first operator, made from the rows of the operator table.
constexpr int kListSize = 16;
struct BinaryLevel {
  char list[kListSize] = {};
  int base = 0;
};
struct BinaryLevels {
  BinaryLevel level[kLevelCount] = {};
};
constexpr BinaryLevels make_binary_levels() {
  BinaryLevels t;
  int fill[kLevelCount] = {};
  for (int i = kOperatorCount - 1; i >= 0; --i) t.level[int(kBinaryOperators[i].level)].base = i;
  for (const BinaryOperator& op : kBinaryOperators) {
    const int level = static_cast<int>(op.level);
    char* list = t.level[level].list;
    if (fill[level] != 0) list[fill[level]++] = ' ';
    for (const char* p = op.text; *p != 0; ++p) list[fill[level]++] = *p;
  }
  return t;
}
constexpr BinaryLevels kBinaryLevelTable = make_binary_levels();
constexpr const BinaryLevel* kBinaryLevels = kBinaryLevelTable.level;
constexpr int kOrLevel = static_cast<int>(Level::kOr);
constexpr int kTightestLevel = static_cast<int>(Level::kMultiplicative);
static_assert(kLevelCount == kTightestLevel + 1, "one entry per binary level");
static_assert(kBinaryLevels[kTightestLevel].base == 13, "16 operators, as the operator table");

// For every character, a bit for each binary level that has an operator
// beginning with it. After an operand mostly no operator follows; one look
// in this table tells each level so, without going through its list.
struct OperatorStarts {
  uint8_t levels[128] = {};
};
constexpr OperatorStarts make_operator_starts() {
  OperatorStarts t;
  for (int level = 0; level <= kTightestLevel; ++level) {
    bool first = true;  // the list is operators parted by blanks
    for (const char* p = kBinaryLevels[level].list; *p != 0; ++p) {
      if (first && *p != ' ') t.levels[static_cast<unsigned char>(*p)] |= 1u << level;
      first = *p == ' ';
    }
  }
  return t;
}
constexpr OperatorStarts kOperatorStarts = make_operator_starts();

// Whether an operator of the level may begin at the next character.
inline bool level_operator_may_follow(Compilation& c, int level) {
  skip_blanks(c);
  return c.source.ch > ' ' && (kOperatorStarts.levels[c.source.ch] >> level & 1) != 0;
}

void binary_levels(Compilation& c, int top, ExprRecord& r);

// The right operand of an operator of level L: an operand of the next
// tighter level.
template <int L>
void tighter_operand(Compilation& c, ExprRecord& r) {
  if (L == kTightestLevel) {
    unary_level(c, r);
  } else {
    binary_levels(c, L + 1, r);
  }
}
constexpr LevelRoutine kTighterOperand[kLevelCount] = {
    tighter_operand<0>, tighter_operand<1>, tighter_operand<2>, tighter_operand<3>,
    tighter_operand<4>, tighter_operand<5>, tighter_operand<6>, tighter_operand<7>,
};

// binary: unary { operator binary-of-the-next-tighter-level }, for the
// levels from `top` to the tightest: precedence climbing over the rows.
// Each level, written as a routine of its own, would open a stage, compile
// its left operand at the next tighter level, cut a constant's text and
// then apply its operators left to right; nothing is written between the
// levels' openings, so one stage stands for all of them: the operand once,
// then from the tightest level out to `top`, each level's cut and operators.
void binary_levels(Compilation& c, int top, ExprRecord& r) {
  const StageMark mark = set_stage(c.emit);
  unary_level(c, r);
  // A level at which no operator can begin only cuts a constant's text, and
  // cutting again at the next level out changes nothing more, so the loop
  // goes straight to the tightest level left at which the next character
  // may begin an operator. The levels inside `top` opened their stages
  // after it had opened its own, so they start where its stage starts.
  unsigned levels_left = (2u << kTightestLevel) - (1u << top);  // top ... tightest
  for (;;) {
    skip_blanks(c);
    const unsigned may_follow =
        c.source.ch > ' ' ? kOperatorStarts.levels[c.source.ch] & levels_left : 0u;
    if (may_follow == 0) {
      if (r.constant()) discard_stage(c.emit, mark);
      return;
    }
    const int level = 31 - __builtin_clz(may_follow);
    if (r.constant()) {
      if (level == top) {
        discard_stage(c.emit, mark);
      } else {
        cut_back_stage(c.emit, mark.start);
      }
    }
    const BinaryLevel& operators = kBinaryLevels[level];
    OperatorMatch m = next_operator(c, operators.list);
    if (m.found) {
      to_value(c, r);
      // A struct or union is no operand: its value is only its address.
      refuse_record(c, r);
      do {
        move_cursor_to(c, cursor_text(c) + m.length);  // past the operator's characters
        ExprRecord right;
        apply_binary(c, &kBinaryOperators[operators.base + m.index], kTighterOperand[level], r,
                     right);
        refuse_record(c, right);
      } while (level_operator_may_follow(c, level) && (m = next_operator(c, operators.list)).found);
    }
    if (level == top) return;
    levels_left &= (1u << level) - 1;
  }
}

void or_level(Compilation& c, ExprRecord& r) { binary_levels(c, kOrLevel, r); }

// Brings an operand of "||" / "&&" into BX: fetched, or its constant loaded.
void finish_operand(Compilation& c, ExprRecord& r) {
  to_value(c, r);
  to_truth(c, r);
  if (r.constant()) load_primary_const(c.emit, r.value);
}

using JumpRoutine = void (*)(Emitter&, int);

// logical: next { operator next }, short-circuit jumps to one label
// The level is called inside an open stage and nothing is written before
// its first operand, so that operand needs no stage of its own: a constant's
// text is cut back to where the level began, only once an operator follows
// (with none, the enclosing stage does the same).
template <LevelRoutine Next>
void logical_level(Compilation& c, const char* op, JumpRoutine jump, int when_jumped,
                   int when_not_jumped, ExprRecord& r) {
  const int begun = stage_position(c.emit);
  Next(c, r);
  int label = 0;
  while (match_text(c, op)) {
    if (label == 0) {
      if (r.constant()) cut_back_stage(c.emit, begun);
      label = new_label(c.module);
    }
    finish_operand(c, r);
    jump(c.emit, label);
    staged_level(c, Next, r);
  }
  if (label == 0) return;
  finish_operand(c, r);
  jump(c.emit, label);
  load_primary_const(c.emit, when_not_jumped);
  const int end = new_label(c.module);
  jump_to(c.emit, end);
  define_label(c.emit, label);
  load_primary_const(c.emit, when_jumped);
  define_label(c.emit, end);
  r.kind = ExprKind::kValue;
  r.type = basic::kInt;
  r.value = 0;
  r.through_star = false;
  r.zero_mark = 0;
  // Any operand but the last may have used DX or the stack, and the last
  // one's record no longer shows it: a saved assignment target must be
  // popped back, not taken from DX.
  r.secondary_busy = true;
}

// logical-and: or { "&&" or }
void logical_and_level(Compilation& c, ExprRecord& r) {
  logical_level<or_level>(c, "&&", jump_if_zero, 0, 1, r);
}

// logical-or: logical-and { "||" logical-and }
void logical_or_level(Compilation& c, ExprRecord& r) {
  logical_level<logical_and_level>(c, "||", jump_if_nonzero, 1, 0, r);
}

// An operand of "?:" in BX: fetched, or its constant loaded.
void operand_in_primary(Compilation& c, ExprRecord& r) {
  if (r.constant()) {
    load_constant(c, r);
  } else {
    to_value(c, r);
  }
}

// The type of "?:": the usual conversions' on two integers; a pointer (or
// an array, as a pointer) where one operand is one.
TypeId conditional_type(Compilation& c, const ExprRecord& a, const ExprRecord& b) {
  if (c.types.is_integer(a.type) && c.types.is_integer(b.type) &&
      (c.types.is_long(a.type) || c.types.is_long(b.type))) {
    return a.type == basic::kUnsignedLong || b.type == basic::kUnsignedLong ? basic::kUnsignedLong
                                                                            : basic::kLong;
  }
  if (c.types.is_integer(a.type) && c.types.is_integer(b.type)) {
    return makes_unsigned(c, a) || makes_unsigned(c, b) ? basic::kUnsigned : basic::kInt;
  }
  const TypeId t = c.types.is_address(a.type) ? a.type : b.type;
  return c.types.kind(t) == TypeKind::kArray ? c.types.pointer_to(c.types.target(t)) : t;
}

// conditional: logical-or [ "?" expression ":" conditional ]
// A constant condition keeps the code of the operand it chooses only: the
// other's stage is discarded, the chosen one's stays open, as a kept stage
// inside an expression's does.
void conditional_level(Compilation& c, ExprRecord& r) {
  staged_level(c, logical_or_level, r);
  skip_blanks(c);
  if (c.source.ch != '?') return;
  take_char(c);
  ExprRecord a;
  ExprRecord b;
  if (r.constant()) {
    const bool first = r.value != 0;
    StageMark mark = set_stage(c.emit);
    assignment_level(c, a);
    to_value(c, a);
    if (!first) discard_stage(c.emit, mark);
    need_token(c, ":");
    mark = set_stage(c.emit);
    conditional_level(c, b);
    operand_in_primary(c, b);
    if (first) discard_stage(c.emit, mark);
    const TypeId type = conditional_type(c, a, b);
    r = first ? a : b;
    convert_value(c, r, type);
    return;
  }
  to_value(c, r);
  to_truth(c, r);
  const int other = new_label(c.module);
  const int end = new_label(c.module);
  test_jump(c.emit, other);
  assignment_level(c, a);  // which leaves a constant loaded
  to_value(c, a);
  jump_to(c.emit, end);
  define_label(c.emit, other);
  need_token(c, ":");
  conditional_level(c, b);
  const TypeId type = conditional_type(c, a, b);
  if (c.types.is_long(type)) {
    // Each operand made a long where it is not: the second in line, the
    // first where its jump to the end lands, which the second jumps over.
    to_value(c, b);
    convert_value(c, b, type);
    operand_in_primary(c, b);
    if (!c.types.is_long(a.type)) {
      const int past = new_label(c.module);
      jump_to(c.emit, past);
      define_label(c.emit, end);
      a.kind = ExprKind::kValue;  // a constant is loaded already
      convert_value(c, a, type);
      define_label(c.emit, past);
    } else {
      define_label(c.emit, end);
    }
  } else {
    operand_in_primary(c, b);
    define_label(c.emit, end);
  }
  r.type = type;
  r.kind = ExprKind::kValue;
  r.symbol = nullptr;
  r.value = 0;
  r.through_star = false;
  r.zero_test = nullptr;
  r.zero_mark = 0;
  r.secondary_busy = true;  // either operand may have used DX or the stack
}

}  // namespace

namespace {
// The template column of an object's type: bytes for a char, words else.
int object_code(const Compilation& c, TypeId type) {
  return c.types.size(type) == 1 ? kCharType : kIntType;
}
}  // namespace

void record_operand(Compilation& c) { error(c, "invalid operands of a struct or union"); }

namespace {
// An unsigned char (widened with zeros) or a long (two words): the types
// whose fetch is none of the plain ones, told by their indices at once.
constexpr bool special_fetch(TypeId type) {
  return type <= basic::kUnsignedLong &&
         ((1u << basic::kUnsignedChar | 1u << basic::kLong | 1u << basic::kUnsignedLong) >> type &
          1) != 0;
}

[[gnu::noinline]] void fetch_special(Compilation& c, ExprRecord& r) {
  const bool at_symbol = r.kind == ExprKind::kStaticLvalue;
  if (r.type == basic::kUnsignedChar) {
    if (at_symbol) {
      fetch_static_unsigned_char(c.emit, r.symbol);
    } else {
      fetch_indirect_unsigned_char(c.emit);
    }
  } else {
    if (at_symbol) {
      fetch_static_long(c.emit, r.symbol);
    } else {
      fetch_indirect_long(c.emit);
    }
    r.secondary_busy = true;
  }
  r.kind = ExprKind::kValue;
}
}  // namespace

void to_value(Compilation& c, ExprRecord& r) {
  if (!r.lvalue()) return;
  if (__builtin_expect(special_fetch(r.type), 0)) {
    fetch_special(c, r);
  } else if (r.kind == ExprKind::kStaticLvalue) {
    fetch_static(c.emit, r.symbol);
  } else if (r.width != 0) {
    fetch_bit_field(c.emit, r.bit, r.width, c.types.is_unsigned(r.type));
    r.width = 0;
  } else {
    fetch_indirect(c.emit, object_code(c, r.type));
  }
  r.kind = ExprKind::kValue;
}

void store_value(Compilation& c, const ExprRecord& target) {
  if (__builtin_expect(TypeTable::is_long(target.type), 0)) {
    if (target.kind == ExprKind::kIndirectLvalue) {
      store_indirect_long(c.emit, c.function);
    } else if (target.kind == ExprKind::kStaticLvalue) {
      store_static_long(c.emit, target.symbol);
    }
  } else if (target.kind == ExprKind::kIndirectLvalue && target.width != 0) {
    store_bit_field(c.emit, target.bit, target.width, c.types.is_unsigned(target.type));
  } else if (target.kind == ExprKind::kIndirectLvalue) {
    store_indirect(c.emit, object_code(c, target.type));
  } else if (target.kind == ExprKind::kStaticLvalue) {
    store_static(c.emit, target.symbol);
  } else {
    // A struct or union, its address in DX: the bytes of the one in BX.
    copy_block(c.emit, c.types.size(target.type));
  }
}

void convert_value(Compilation& c, ExprRecord& r, TypeId to) {
  const TypeId from = r.type;
  if (c.types.is_long(to) && !c.types.is_long(from)) {
    if (r.constant()) {
      r.value = long_constant_value(c, r);
    } else {
      widen_primary(c.emit, makes_unsigned(c, r) || is_address(c, r));
      r.secondary_busy = true;
    }
  } else if (c.types.is_long(from) && !c.types.is_long(to) && r.constant()) {
    r.value = wrap16(r.value);
  }
  if (c.types.kind(to) == TypeKind::kChar && from != to) {
    const bool is_unsigned = c.types.is_unsigned(to);
    if (r.constant()) {
      r.value = is_unsigned ? (r.value & 0xFF) : int8_t(r.value & 0xFF);
    } else {
      narrow_to_char(c.emit, is_unsigned);
    }
  }
  r.type = to;
}

void to_truth(Compilation& c, ExprRecord& r) {
  if (!c.types.is_long(r.type)) return;
  if (r.constant()) {
    r.value = r.value != 0 ? 1 : 0;
  } else {
    long_to_truth(c.emit);
  }
  r.type = basic::kInt;
}

void evaluate_record(Compilation& c, ExprRecord& r) {
  assignment_level(c, r);
  to_value(c, r);
}

// assignment: conditional [ assignment-operator assignment ]   (right to left)
void assignment_level(Compilation& c, ExprRecord& r) {
  staged_level(c, conditional_level, r);
  if (r.constant()) load_constant(c, r);
  // Mostly no assignment follows; that shows on the first character.
  skip_blanks(c);
  if (!kAssignmentStartSet.has(c.source.ch)) return;
  const AssignmentOperator* chosen = nullptr;
  if (c.source.ch == '=') {
    // Only the plain assignment begins with "=" ("==" was taken by the
    // equality level): it is the last of the list, the only one to match.
    chosen = &kPlainAssignment;
    move_cursor_to(c, cursor_text(c) + 1);
  } else {
    for (const AssignmentOperator& a : kAssignmentOperators) {
      if (match_text(c, a.text)) {
        chosen = &a;
        break;
      }
    }
  }
  if (chosen == nullptr) return;
  if (!r.lvalue() && !c.types.is_record(r.type)) {
    must_be_lvalue(c);
    return;
  }
  assign(c, chosen->op, r);
}

void assign(Compilation& c, const BinaryOperator* op, ExprRecord& r) {
  const ExprRecord target = r;
  if (op != nullptr && c.types.is_record(target.type)) {
    refuse_record(c, target);
    op = nullptr;
  }
  if (c.types.is_long(target.type)) {
    // The address of an indirect target waits on the stack, where the
    // long store takes it from.
    if (target.kind == ExprKind::kIndirectLvalue) push_primary(c.emit, c.function);
    ExprRecord right;
    if (op) {
      to_value(c, r);
      apply_binary(c, op, assignment_level, r, right);
    } else {
      staged_level(c, assignment_level, right);  // a constant's text cut
      to_value(c, right);
      r = right;
    }
    convert_value(c, r, target.type);
    if (r.constant()) load_constant(c, r);
    r.secondary_busy = true;
  } else if (target.kind != ExprKind::kStaticLvalue) {
    // An indirect lvalue's address is in BX, and so is a struct's or union's.
    if (op) {
      push_primary(c.emit, c.function);  // keeps the address
      to_value(c, r);
    }
    ExprRecord right;
    apply_binary(c, op, assignment_level, r, right);
    if (op) pop_secondary(c.emit, c.function);  // the address back into DX
    // A struct or union takes a value of its own type only.
    if (right.type != target.type &&
        (c.types.is_record(target.type) || c.types.is_record(right.type))) {
      error(c, "incompatible types in assignment");
    }
  } else if (op) {
    to_value(c, r);
    ExprRecord right;
    apply_binary(c, op, assignment_level, r, right);
  } else {
    // A constant is loaded as the int stored: a long one's low word.
    ExprRecord right;
    staged_level(c, assignment_level, right);
    if (right.constant()) load_primary_const(c.emit, wrap16(right.value));
    to_value(c, right);
    r.secondary_busy = right.secondary_busy;
  }
  // The value is the target's, of its type.
  r.symbol = target.symbol;
  r.type = target.type;
  store_value(c, target);
  r.kind = ExprKind::kValue;
}

void evaluate_to_value(Compilation& c, bool& constant, int& value) {
  ExprRecord r;
  assignment_level(c, r);
  to_value(c, r);
  constant = r.constant();
  value = r.value;
}

// condition: [ "(" ] expression { "," expression } [ ")" ]
void test_expression(Compilation& c, int false_label, bool parenthesised) {
  if (parenthesised) need_token(c, "(");
  ExprRecord r;
  StageMark mark;
  for (;;) {
    mark = set_stage(c.emit);
    assignment_level(c, r);
    to_value(c, r);
    if (!match(c, ",")) break;
    commit_stage(c.emit, mark);
  }
  refuse_record(c, r);
  to_truth(c, r);
  if (parenthesised) need_token(c, ")");
  if (r.constant()) {
    discard_stage(c.emit, mark);
    if (r.value == 0) jump_to(c.emit, false_label);
    return;
  }
  if (r.zero_mark && r.zero_test != nullptr) {
    zero_jump(c.emit, r.zero_test, false_label, r.zero_mark);
  } else {
    test_jump(c.emit, false_label);
  }
  commit_stage(c.emit, mark);
}

}  // namespace vek
