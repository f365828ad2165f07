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

int wrap16(long v) { return int16_t(uint16_t(static_cast<unsigned long>(v) & 0xFFFF)); }

// A constant doubled once per scale step (a multiplication: the value may be
// negative).
int scaled(int value, int scale) { return wrap16(long(value) * (1L << scale)); }

// The compound assignments in the order they are tried, with the routine of
// their operator ("=" has none).
struct AssignmentOperator {
  const char* text;
  CodeRoutine routine;
};
constexpr AssignmentOperator kAssignmentOperators[] = {
    {"|=", op_or},           {"^=", op_xor},         {"&=", op_and},    {"+=", op_add},
    {"-=", op_subtract},     {"*=", op_multiply},    {"/=", op_divide}, {"%=", op_remainder},
    {">>=", op_shift_right}, {"<<=", op_shift_left}, {"=", nullptr},
};

// The first characters of the assignment operators.
constexpr const char kAssignmentStarts[] = "|^&+-*/%><=";
constexpr CharSet kAssignmentStartSet(kAssignmentStarts);

constexpr bool every_assignment_start_listed() {
  for (const AssignmentOperator& a : kAssignmentOperators) {
    bool listed = false;
    for (const char* p = kAssignmentStarts; *p != 0; ++p) listed = listed || *p == a.text[0];
    if (!listed) return false;
  }
  return true;
}
static_assert(every_assignment_start_listed(), "an assignment operator the quick test misses");

// A multiplier of 2 (as a shift count) when an int pointer meets a plain
// number in an addition or subtraction.
int scale_needed(CodeRoutine op, const ExprRecord& a, const ExprRecord& b) {
  return (op == op_add || op == op_subtract) && a.pointer_type == kIntType && b.pointer_type == 0;
}

// After "+" or "-": a difference of two pointers is a number; a number plus
// a pointer is a pointer.
void result_pointer(ExprRecord& left, const ExprRecord& right) {
  if (left.pointer_type && right.pointer_type) {
    left.pointer_type = 0;
  } else if (right.pointer_type) {
    left.symbol = right.symbol;
    left.indirect_type = right.indirect_type;
    left.pointer_type = right.pointer_type;
  }
}

}  // namespace

// Runs a level inside its own stage; a constant result leaves no code.
bool is_comparison(CodeRoutine op) {
  return op == op_equal || op == op_not_equal || op == op_less_equal || op == op_greater_equal ||
         op == op_less || op == op_greater || op == op_below_equal || op == op_above_equal ||
         op == op_below || op == op_above;
}

// Compiles the right operand of a binary operator and applies the operator;
// `op` null only brings the left operand into DX and the right one into BX.
void apply_binary(Compilation& c, CodeRoutine op, CodeRoutine unsigned_op, LevelRoutine next,
                  ExprRecord& left, ExprRecord& right) {
  StageMark mark = set_stage(c);
  left.secondary_busy = 1;
  left.zero_mark = 0;
  auto restore_left = [&] {
    if (right.secondary_busy) {
      pop_secondary(c);
    } else {
      unpush(c, mark.start);
    }
  };
  if (left.constant) {
    // The left operand's text is gone: load it after the right operand.
    if (staged_level(c, next, right)) fetch_value(c, right);
    if (left.value == 0 && (op == op_equal || op == op_not_equal)) {
      left.zero_mark = stage_position(c);
    }
    load_secondary_const(c, scaled(left.value, scale_needed(op, right, left)));
  } else {
    push_primary(c);
    if (staged_level(c, next, right)) fetch_value(c, right);
    if (right.constant) {
      if (right.value == 0) left.zero_mark = mark.start;
      const int right_value = scaled(right.value, scale_needed(op, left, right));
      if (op == op_add) {
        // Addition commutes: drop the push and the constant's text, and add
        // the constant from DX.
        c.function.stack_level += 2;
        clear_stage(c, mark.previous, 0);
        load_secondary_const(c, right_value);
      } else {
        load_primary_const(c, right_value);
        restore_left();
      }
    } else {
      restore_left();
      if (scale_needed(op, left, right)) double_primary(c);
      if (scale_needed(op, right, left)) {
        swap_registers(c);
        double_primary(c);
        if (op == op_subtract) swap_registers(c);
      }
    }
  }
  if (op == nullptr) return;
  left.constant = left.constant && right.constant;
  if (left.constant) {
    if ((op == op_divide || op == op_remainder) && right.value == 0) error(c, "division by zero");
    left.value = fold_constants(left.value, op, right.value);
    clear_stage(c, mark.previous, 0);
    left.secondary_busy = 0;
  } else {
    CodeRoutine emitted = (left.pointer_type || right.pointer_type) ? unsigned_op : op;
    emitted(c);
    left.last_operator = emitted;
  }
  if (op == op_subtract && left.pointer_type == kIntType && right.pointer_type == kIntType) {
    // A byte difference of int pointers halved is an element count.
    swap_registers(c);
    load_primary_const(c, 1);
    op_shift_right(c);
  }
  if (op == op_add || op == op_subtract) result_pointer(left, right);
}

namespace {

// The binary levels from the loosest ("|") to the tightest ("*" "/" "%"):
// the operators each tries (parted by blanks) and the table index of its
// first operator, which follows from the operators of the looser levels.
constexpr const char* kLevelOperatorLists[] = {
    "|", "^", "&", "== !=", "<= >= < >", ">> <<", "+ -", "* / %",
};
constexpr int kLevelCount = sizeof kLevelOperatorLists / sizeof kLevelOperatorLists[0];
struct BinaryLevel {
  const char* list;
  int base;
};
struct BinaryLevels {
  BinaryLevel level[kLevelCount] = {};
};
constexpr BinaryLevels make_binary_levels() {
  BinaryLevels t;
  int base = 0;
  for (int i = 0; i < kLevelCount; ++i) {
    t.level[i] = {kLevelOperatorLists[i], base};
    for (const char* p = kLevelOperatorLists[i]; *p != 0; ++p) base += *p == ' ';
    ++base;  // the last operator of the list
  }
  return t;
}
constexpr BinaryLevels kBinaryLevelTable = make_binary_levels();
constexpr const BinaryLevel* kBinaryLevels = kBinaryLevelTable.level;
constexpr int kOrLevel = 0;
constexpr int kTightestLevel = 7;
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

int binary_levels(Compilation& c, int top, ExprRecord& r);

// The right operand of an operator of the level: an operand of the next
// tighter level.
int tighter_operand(Compilation& c, int level, ExprRecord& r) {
  return level == kTightestLevel ? unary_level(c, r) : binary_levels(c, level + 1, r);
}

// The operators of one level after its left operand r (k: r is an lvalue
// not yet fetched), applied left to right; the new k. Called when an
// operator of the level may follow.
template <int Level>
int apply_level_operators(Compilation& c, int k, ExprRecord& r) {
  constexpr BinaryLevel kLevel = kBinaryLevels[Level];
  static constexpr OperatorList kOperators(kLevel.list);
  if (!next_operator(c, kOperators)) return k;
  if (k) fetch_value(c, r);
  constexpr LevelRoutine kRightOperand = [](Compilation& c, ExprRecord& r) {
    return tighter_operand(c, Level, r);
  };
  do {
    const int n = kLevel.base + c.source.operator_index;
    move_cursor_to(c, cursor_text(c) + c.source.operator_length);  // past the operator's characters
    ExprRecord right;
    apply_binary(c, c.signed_ops[n], c.unsigned_ops[n], kRightOperand, r, right);
  } while (level_operator_may_follow(c, Level) && next_operator(c, kOperators));
  return 0;
}

// binary: next { operator-of-list next }   (left to right), for the levels
// from `top` to the tightest. Each level would open a stage, compile its
// left operand at the next tighter level, cut a constant's text and then
// try its operators; nothing is written between the levels' openings, so
// they are made here in one pass: the operand once, then from the tightest
// level out to `top`, each level's cut and operators.
int binary_levels(Compilation& c, int top, ExprRecord& r) {
  using LevelOperators = int (*)(Compilation&, int, ExprRecord&);
  static constexpr LevelOperators kLevelOperators[] = {
      apply_level_operators<0>, apply_level_operators<1>, apply_level_operators<2>,
      apply_level_operators<3>, apply_level_operators<4>, apply_level_operators<5>,
      apply_level_operators<6>, apply_level_operators<7>,
  };
  const StageMark mark = set_stage(c);
  int k = unary_level(c, r);
  // The levels are gone through from the tightest out; a level at which no
  // operator can begin only cuts a constant's text, and cutting again at the
  // next level out changes nothing more, so the loop goes straight to the
  // tightest level left at which the next character may begin an operator.
  // The levels inside `top` opened their stages after it had opened its
  // own, so they start where its stage starts.
  unsigned levels_left = (2u << kTightestLevel) - (1u << top);  // top ... tightest
  for (;;) {
    skip_blanks(c);
    const unsigned may_follow =
        c.source.ch > ' ' ? kOperatorStarts.levels[c.source.ch] & levels_left : 0u;
    if (may_follow == 0) {
      if (r.constant) clear_stage(c, mark.previous, 0);
      return k;
    }
    const int level = 31 - __builtin_clz(may_follow);
    if (r.constant) clear_stage(c, level == top ? mark.previous : mark.start, 0);
    k = kLevelOperators[level](c, k, r);
    if (level == top) return k;
    levels_left &= (1u << level) - 1;
  }
}

int or_level(Compilation& c, ExprRecord& r) { return binary_levels(c, kOrLevel, r); }

// Brings an operand of "||" / "&&" into BX: fetched, or its constant loaded.
void finish_operand(Compilation& c, ExprRecord& r, int k) {
  if (k) {
    fetch_value(c, r);
  } else if (r.constant) {
    load_primary_const(c, r.value);
  }
}

using JumpRoutine = void (*)(Compilation&, int);

// logical: next { operator next }, short-circuit jumps to one label
template <LevelRoutine Next>
int logical_level(Compilation& c, const char* op, JumpRoutine jump, int when_jumped,
                  int when_not_jumped, ExprRecord& r) {
  int k = staged_level(c, Next, r);
  int label = 0;
  while (match_text(c, op)) {
    if (label == 0) label = new_label(c);
    finish_operand(c, r, k);
    jump(c, label);
    k = staged_level(c, Next, r);
  }
  if (label == 0) return k;
  finish_operand(c, r, k);
  jump(c, label);
  load_primary_const(c, when_not_jumped);
  const int end = new_label(c);
  jump_to(c, end);
  define_label(c, label);
  load_primary_const(c, when_jumped);
  define_label(c, end);
  r.indirect_type = 0;
  r.pointer_type = 0;
  r.constant = 0;
  r.value = 0;
  r.zero_mark = 0;
  // Any operand but the last may have used DX or the stack, and the last
  // one's record no longer shows it: a saved assignment target must be
  // popped back, not taken from DX.
  r.secondary_busy = 1;
  return 0;
}

// logical-and: or { "&&" or }
int logical_and_level(Compilation& c, ExprRecord& r) {
  return logical_level<or_level>(c, "&&", jump_if_zero, 0, 1, r);
}

// logical-or: logical-and { "||" logical-and }
int logical_or_level(Compilation& c, ExprRecord& r) {
  return logical_level<logical_and_level>(c, "||", jump_if_nonzero, 1, 0, r);
}

}  // namespace

void init_operator_table(Compilation& c) {
  static constexpr CodeRoutine kShared[16] = {
      op_or,        op_xor,         op_and,           op_equal,
      op_not_equal, op_less_equal,  op_greater_equal, op_less,
      op_greater,   op_shift_right, op_shift_left,    op_add,
      op_subtract,  op_multiply,    op_divide,        op_remainder,
  };
  for (int i = 0; i < 16; ++i) {
    c.signed_ops[i] = kShared[i];
    c.unsigned_ops[i] = kShared[i];
  }
  // Only the four ordering comparisons differ for pointers.
  c.unsigned_ops[5] = op_below_equal;
  c.unsigned_ops[6] = op_above_equal;
  c.unsigned_ops[7] = op_below;
  c.unsigned_ops[8] = op_above;
}

void fetch_value(Compilation& c, ExprRecord& r) {
  if (r.symbol != nullptr && r.indirect_type == 0) {
    fetch_static(c, r.symbol);
  } else {
    fetch_indirect(c, r.indirect_type);
  }
}

void store_value(Compilation& c, ExprRecord& r) {
  if (r.indirect_type) {
    store_indirect(c, r.indirect_type);
  } else if (r.symbol != nullptr) {
    store_static(c, r.symbol);
  }
}

// assignment: logical-or [ assignment-operator assignment ]   (right to left)
int assignment_level(Compilation& c, ExprRecord& r) {
  int k = staged_level(c, logical_or_level, r);
  if (r.constant) load_primary_const(c, r.value);
  // Mostly no assignment follows; that shows on the first character.
  skip_blanks(c);
  if (!kAssignmentStartSet.has(c.source.ch)) return k;
  const AssignmentOperator* chosen = nullptr;
  for (const AssignmentOperator& a : kAssignmentOperators) {
    if (match_text(c, a.text)) {
      chosen = &a;
      break;
    }
  }
  if (chosen == nullptr) return k;
  if (!k) {
    must_be_lvalue(c);
    return 0;
  }
  CodeRoutine op = chosen->routine;
  uint8_t* target = r.symbol;
  const int target_indirect = r.indirect_type;
  if (target_indirect) {
    if (op) {
      push_primary(c);  // keeps the address
      fetch_value(c, r);
    }
    ExprRecord right;
    apply_binary(c, op, op, assignment_level, r, right);
    if (op) pop_secondary(c);  // the address back into DX
  } else if (op) {
    fetch_value(c, r);
    ExprRecord right;
    apply_binary(c, op, op, assignment_level, r, right);
  } else {
    ExprRecord right;
    if (assignment_level(c, right)) fetch_value(c, right);
    r.secondary_busy = right.secondary_busy;
  }
  r.symbol = target;
  r.indirect_type = target_indirect;
  store_value(c, r);
  return 0;
}

void evaluate_to_value(Compilation& c, int& constant, int& value) {
  ExprRecord r;
  if (assignment_level(c, r)) fetch_value(c, r);
  constant = r.constant;
  value = r.value;
}

// condition: [ "(" ] expression { "," expression } [ ")" ]
void test_expression(Compilation& c, int false_label, bool parenthesised) {
  if (parenthesised) need_token(c, "(");
  ExprRecord r;
  StageMark mark;
  for (;;) {
    mark = set_stage(c);
    if (assignment_level(c, r)) fetch_value(c, r);
    if (!match(c, ",")) break;
    clear_stage(c, mark);
  }
  if (parenthesised) need_token(c, ")");
  if (r.constant) {
    clear_stage(c, mark.previous, 0);
    if (r.value == 0) jump_to(c, false_label);
    return;
  }
  if (r.zero_mark && is_comparison(r.last_operator)) {
    zero_jump(c, r.last_operator, false_label, r.zero_mark);
  } else {
    test_jump(c, false_label);
  }
  clear_stage(c, mark);
}

}  // namespace vek
