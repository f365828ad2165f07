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

void fetch_value(Compilation& c, ExprRecord& r);
void store_value(Compilation& c, ExprRecord& r);

}  // namespace vek
