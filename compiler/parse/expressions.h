// The expression compiler: a routine per level (the binary levels in one,
// climbing over the operator table), each returning what it leaves.
#pragma once

#include "compiler/compilation.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/output.h"
#include "compiler/parse/operators.h"

namespace vek {

using LevelRoutine = void (*)(Compilation&, ExprRecord&);

void evaluate_to_value(Compilation& c, bool& constant, int& value);
void test_expression(Compilation& c, int false_label, bool parenthesised);
void assignment_level(Compilation& c, ExprRecord& r);
void unary_level(Compilation& c, ExprRecord& r);
void postfix_level(Compilation& c, ExprRecord& r);
void primary_level(Compilation& c, ExprRecord& r);
// Compiles the arguments and the call (of the named function, or of the
// address in BX when `function` is null) and gives the type of its result;
// `callee` is the type of what is called.
TypeId compile_call(Compilation& c, uint8_t* function, TypeId callee);
// Assigns to the lvalue (its address in BX when indirect) the expression
// that follows, combined with it by `op` unless that is null; the record
// becomes the value stored.
void assign(Compilation& c, const BinaryOperator* op, ExprRecord& r);

// Runs a level inside its own stage; a constant result leaves no code. In
// line, so that a level named where it is called is called directly.
inline void staged_level(Compilation& c, LevelRoutine level, ExprRecord& r) {
  const StageMark mark = set_stage(c.emit);
  level(c, r);
  if (r.constant()) discard_stage(c.emit, mark);
}
// Compiles the right operand of a binary operator (at `next`) and applies the
// operator; with `op` null it only leaves the left operand in DX and the
// right one in BX (used for subscripts and simple indirect assignment).
void apply_binary(Compilation& c, const BinaryOperator* op, LevelRoutine next, ExprRecord& left,
                  ExprRecord& right);

// What an object of the type is once its address is in BX: an array, a
// struct or a union is that address, a value (a record's value is its
// address); anything else is an lvalue still to fetch.
inline ExprKind object_kind(const Compilation& c, TypeId type) {
  const TypeKind k = c.types.kind(type);
  return k == TypeKind::kArray || k == TypeKind::kStruct || k == TypeKind::kUnion
             ? ExprKind::kValue
             : ExprKind::kIndirectLvalue;
}

// A struct or union where a number or pointer is needed (an operand, a
// condition): its value is only its address, and it is refused.
void record_operand(Compilation& c);
inline void refuse_record(Compilation& c, const ExprRecord& r) {
  if (c.types.is_record(r.type)) record_operand(c);
}

// The one way from an lvalue to its value: fetched into BX, the record
// becomes a value of the same type. A value or constant is left as it is.
void to_value(Compilation& c, ExprRecord& r);
// A constant record's value loaded: into BX, or DX:BX for a long.
inline void load_constant(Compilation& c, const ExprRecord& r) {
  if (TypeTable::is_long(r.type)) {
    load_long_const(c.emit, r.value);
  } else {
    load_primary_const(c.emit, r.value);
  }
}
// A value or constant converted to the integer or pointer type `to`: an
// int widened to a long with its sign (zeros for an unsigned or a
// pointer), a long cut to its low word, a char to its low byte.
void convert_value(Compilation& c, ExprRecord& r, TypeId to);
// A long value made a truth value in BX (an int): for conditions and the
// operands of "!", "&&" and "||".
void to_truth(Compilation& c, ExprRecord& r);
// Compiles an expression to a value (a constant loaded) of its type.
void evaluate_record(Compilation& c, ExprRecord& r);
// Stores BX into the object an lvalue record (as it was before to_value)
// names; DX holds its address when that is indirect.
void store_value(Compilation& c, const ExprRecord& target);

}  // namespace vek
