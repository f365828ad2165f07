// The expression compiler: a routine per level (the binary levels in one,
// climbing over the operator table), each returning what it leaves.
#pragma once

#include "compiler/compilation.h"
#include "compiler/emit/output.h"
#include "compiler/parse/operators.h"

namespace vek {

using LevelRoutine = Operand (*)(Compilation&, ExprRecord&);

void evaluate_to_value(Compilation& c, bool& constant, int& value);
void test_expression(Compilation& c, int false_label, bool parenthesised);
Operand assignment_level(Compilation& c, ExprRecord& r);
Operand unary_level(Compilation& c, ExprRecord& r);
Operand postfix_level(Compilation& c, ExprRecord& r);
Operand primary_level(Compilation& c, ExprRecord& r);
void compile_call(Compilation& c, uint8_t* function);

// Runs a level inside its own stage; a constant result leaves no code. In
// line, so that a level named where it is called is called directly.
inline Operand staged_level(Compilation& c, LevelRoutine level, ExprRecord& r) {
  const StageMark mark = set_stage(c);
  const Operand k = level(c, r);
  if (r.constant) discard_stage(c, mark);
  return k;
}
// Compiles the right operand of a binary operator (at `next`) and applies the
// operator; with `op` null it only leaves the left operand in DX and the
// right one in BX (used for subscripts and simple indirect assignment).
void apply_binary(Compilation& c, const BinaryOperator* op, LevelRoutine next, ExprRecord& left,
                  ExprRecord& right);

void fetch_value(Compilation& c, ExprRecord& r);
// Fetches the value of an lvalue; a value is left as it is.
inline void fetch_lvalue(Compilation& c, Operand k, ExprRecord& r) {
  if (k == Operand::kLvalue) fetch_value(c, r);
}
void store_value(Compilation& c, ExprRecord& r);

}  // namespace vek
