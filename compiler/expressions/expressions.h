// The expression compiler: one routine per precedence level.
#pragma once

#include "compiler/compilation.h"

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

// Runs a level inside its own stage; a constant result leaves no code.
int staged_level(Compilation& c, LevelRoutine level, ExprRecord& r);
// Compiles the right operand of a binary operator (at `next`) and applies the
// operator; with `op` null it only leaves the left operand in DX and the
// right one in BX (used for subscripts and simple indirect assignment).
void apply_binary(Compilation& c, CodeRoutine op, CodeRoutine unsigned_op, LevelRoutine next,
                  ExprRecord& left, ExprRecord& right);
bool is_comparison(CodeRoutine op);

void fetch_value(Compilation& c, ExprRecord& r);
void store_value(Compilation& c, ExprRecord& r);

}  // namespace vek
