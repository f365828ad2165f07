// The expression compiler: one routine per precedence level.
#pragma once

#include "compiler/compilation.h"
#include "compiler/emit/output.h"

namespace vek {

using LevelRoutine = int (*)(Compilation&, ExprRecord&);

void init_operator_table(Compilation& c);

void evaluate_to_value(Compilation& c, int& constant, int& value);
void test_expression(Compilation& c, int false_label, bool parenthesised);
int assignment_level(Compilation& c, ExprRecord& r);
int unary_level(Compilation& c, ExprRecord& r);
int postfix_level(Compilation& c, ExprRecord& r);
int primary_level(Compilation& c, ExprRecord& r);
void compile_call(Compilation& c, uint8_t* function);

// Runs a level inside its own stage; a constant result leaves no code. In
// line, so that a level named where it is called is called directly.
inline int staged_level(Compilation& c, LevelRoutine level, ExprRecord& r) {
  const StageMark mark = set_stage(c);
  const int k = level(c, r);
  if (r.constant) clear_stage(c, mark.previous, 0);
  return k;
}
// Compiles the right operand of a binary operator (at `next`) and applies the
// operator; with `op` null it only leaves the left operand in DX and the
// right one in BX (used for subscripts and simple indirect assignment).
void apply_binary(Compilation& c, CodeRoutine op, CodeRoutine unsigned_op, LevelRoutine next,
                  ExprRecord& left, ExprRecord& right);
bool is_comparison(CodeRoutine op);

void fetch_value(Compilation& c, ExprRecord& r);
void store_value(Compilation& c, ExprRecord& r);

}  // namespace vek
