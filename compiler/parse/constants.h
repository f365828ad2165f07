// Numbers, character constants, string literals and the literal queue,
// constant expressions.
#pragma once

#include "compiler/compilation.h"

namespace vek {

int parse_constant(Compilation& c, ExprRecord& r);
int parse_number(Compilation& c, int& value, TypeId& type);
int parse_char_constant(Compilation& c, int& value);
int parse_string_literal(Compilation& c, int& first_index);
void continue_string_literal(Compilation& c);
int read_literal_char(Compilation& c);
void queue_literal(Compilation& c, int value, int size);
int constant_expression(Compilation& c, int& value);
int long_constant_expression(Compilation& c, int& value);

}  // namespace vek
