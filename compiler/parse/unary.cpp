// The three highest levels: unary operators, subscripts and calls, and the
// primaries (parentheses, names, constants).
#include <cstring>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/output.h"
#include "compiler/parse/constants.h"
#include "compiler/parse/expressions.h"
#include "compiler/parse/operators.h"
#include "compiler/source/macros.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"

namespace vek {
namespace {

// A direct call of a function whose name begins with these letters passes
// no argument count: it is the routine that reads the count.
constexpr const char kCountReader[] = "VEKARGC";
// A program that never reads its argument count defines this macro, and no
// call passes one.
constexpr const char kNoCountMacro[] = "NOVEKARGC";

void invalid_expression(Compilation& c) {
  error(c, "invalid expression");
  load_primary_const(c.emit, 0);
  skip_junk(c);
}

using StepRoutine = void (*)(Emitter&, int);

// Increments or decrements the object the record describes, leaving the new
// value in BX. `step` is the element size of a pointer, else 1.
void step_lvalue(Compilation& c, StepRoutine step_op, int step, ExprRecord& r) {
  if (r.indirect_type) {
    if (r.secondary_busy) {
      push_primary(c.emit, c.function);
      fetch_value(c, r);
      step_op(c.emit, step);
      pop_secondary(c.emit, c.function);
      store_value(c, r);
      return;
    }
    copy_to_secondary(c.emit);
    r.secondary_busy = true;
  }
  fetch_value(c, r);
  step_op(c.emit, step);
  store_value(c, r);
}

// A plain variable steps by one.
int pointer_step(const ExprRecord& r) { return r.pointer_type ? r.pointer_type >> 2 : 1; }

// Operand of "~", "!" and "-": compiled and fetched; the constant value
// follows the operator so that a constant stays a constant.
void unary_operand(Compilation& c, ExprRecord& r) {
  fetch_lvalue(c, unary_level(c, r), r);
  r.through_star = false;
  r.zero_mark = 0;
}

// "[" index "]" after a named array or pointer.
Operand subscript(Compilation& c, uint8_t* symbol, ExprRecord& r) {
  if (symbol == nullptr) {
    error(c, "can't subscript");
    skip_junk(c);
    need_token(c, "]");
    return Operand::kValue;
  }
  if (identity(symbol) == kPointer) {
    fetch_value(c, r);
  } else if (identity(symbol) != kArray) {
    error(c, "can't subscript");
  }
  StageMark mark = set_stage(c.emit);
  ExprRecord base;
  ExprRecord index;
  apply_binary(c, nullptr, assignment_level, base, index);
  need_token(c, "]");
  const bool words = type(symbol) == kIntType;
  if (index.constant) {
    // The base address is still in BX: add the scaled constant, if any.
    discard_stage(c.emit, mark);
    if (index.value != 0) {
      load_secondary_const(c.emit, words ? wrap16(long(index.value) * 2) : index.value);
      op_add(c.emit);
    }
  } else {
    if (words) double_primary(c.emit);
    op_add(c.emit);
  }
  r.pointer_type = 0;
  r.indirect_type = type(symbol);
  r.through_star = false;  // an element, still to be fetched
  return Operand::kLvalue;
}

}  // namespace

// unary: ("++" | "--") unary | ("~" | "!" | "-" | "*" | "&") unary
//      | postfix [ "++" | "--" ]
Operand unary_level(Compilation& c, ExprRecord& r) {
  watch_memory(c);
  const bool increment = match(c, "++");
  if (increment || match(c, "--")) {
    if (unary_level(c, r) != Operand::kLvalue) {
      must_be_lvalue(c);
      return Operand::kValue;
    }
    step_lvalue(c, increment ? increment_by : decrement_by, pointer_step(r), r);
    return Operand::kValue;
  }
  if (match(c, "~")) {
    unary_operand(c, r);
    complement_primary(c.emit);
    r.value = wrap16(~long(r.value));
    return Operand::kValue;
  }
  if (match(c, "!")) {
    unary_operand(c, r);
    logical_not_primary(c.emit);
    r.value = r.value == 0 ? 1 : 0;
    return Operand::kValue;
  }
  if (match(c, "-")) {
    unary_operand(c, r);
    negate_primary(c.emit);
    r.value = wrap16(-long(r.value));
    return Operand::kValue;
  }
  if (match(c, "*")) {
    fetch_lvalue(c, unary_level(c, r), r);
    r.indirect_type = r.symbol != nullptr ? type(r.symbol) : kIntType;
    r.pointer_type = 0;
    r.constant = false;
    r.through_star = true;
    r.zero_mark = 0;
    return Operand::kLvalue;
  }
  if (match(c, "&")) {
    if (unary_level(c, r) != Operand::kLvalue) {
      error(c, "illegal address");
      return Operand::kValue;
    }
    const int object_type = r.symbol != nullptr ? type(r.symbol) : 0;
    r.pointer_type = object_type;
    if (r.indirect_type) return Operand::kValue;  // the address is already in BX
    load_static_address(c.emit, r.symbol);
    r.indirect_type = object_type;
    return Operand::kValue;
  }
  const Operand k = postfix_level(c, r);
  const bool post_increment = match(c, "++");
  if (post_increment || match(c, "--")) {
    if (k != Operand::kLvalue) {
      must_be_lvalue(c);
      return Operand::kValue;
    }
    // Step the object, then undo the step in BX: the value is the old one.
    const int step = pointer_step(r);
    if (post_increment) {
      step_lvalue(c, increment_by, step, r);
      decrement_by(c.emit, step);
    } else {
      step_lvalue(c, decrement_by, step, r);
      increment_by(c.emit, step);
    }
    return Operand::kValue;
  }
  return k;
}

// postfix: primary { "[" expression "]" | "(" arguments ")" }
Operand postfix_level(Compilation& c, ExprRecord& r) {
  Operand k = primary_level(c, r);
  uint8_t* symbol = r.symbol;
  skip_blanks(c);
  if (c.source.ch != '[' && c.source.ch != '(') {
    if (symbol != nullptr && identity(symbol) == kFunction) {
      load_static_address(c.emit, symbol);
      r.symbol = nullptr;
      return Operand::kValue;
    }
    return k;
  }
  r.secondary_busy = true;
  for (;;) {
    if (match(c, "[")) {
      if (symbol == nullptr) return subscript(c, symbol, r);
      k = subscript(c, symbol, r);
    } else if (match(c, "(")) {
      if (symbol == nullptr) {
        compile_call(c, nullptr);
      } else if (identity(symbol) != kFunction) {
        // A pointer's value is fetched unless "*" already did.
        if (!r.through_star) fetch_lvalue(c, k, r);
        compile_call(c, nullptr);
      } else {
        compile_call(c, symbol);
      }
      symbol = nullptr;
      r.symbol = nullptr;
      r.constant = false;
      r.value = 0;
      r.through_star = false;
      k = Operand::kValue;
    } else {
      return k;
    }
  }
}

// primary: "(" expression { "," expression } ")" | name | constant
Operand primary_level(Compilation& c, ExprRecord& r) {
  watch_memory(c);
  if (match(c, "(")) {
    Operand k = Operand::kValue;
    do {
      k = assignment_level(c, r);
    } while (match(c, ","));
    need_token(c, ")");
    return k;
  }
  r = ExprRecord{};
  char name[kNameSize];
  if (scan_name(c, name)) {
    uint8_t* entry = find_local(c, name);
    if (entry != nullptr) {
      if (identity(entry) == kLabel) {
        invalid_expression(c);
        return Operand::kValue;
      }
      load_local_address(c.emit, c.function, entry);
      r.symbol = entry;
      r.indirect_type = type(entry);
      if (identity(entry) == kPointer) {
        r.indirect_type = kIntType;
        r.pointer_type = type(entry);
        return Operand::kLvalue;
      }
      if (identity(entry) == kArray) {
        r.pointer_type = type(entry);
        return Operand::kValue;
      }
      return Operand::kLvalue;
    }
    entry = find_global(c, name);
    if (entry != nullptr && identity(entry) != kFunction) {
      r.symbol = entry;
      if (identity(entry) == kPointer) {
        r.pointer_type = type(entry);
        return Operand::kLvalue;
      }
      if (identity(entry) == kArray) {
        load_static_address(c.emit, entry);
        r.indirect_type = type(entry);
        r.pointer_type = type(entry);
        return Operand::kValue;
      }
      return Operand::kLvalue;
    }
    if (entry == nullptr) {
      entry = add_symbol(c, name, kFunction, kIntType, 0, kGlobalTable, kImplicitExternal);
    }
    r.symbol = entry;
    return Operand::kValue;
  }
  if (!parse_constant(c, r)) invalid_expression(c);
  return Operand::kValue;
}

// arguments: [ expression { "," expression } ] ")"
// Arguments are pushed left to right; a call through BX keeps the address
// in BX by swapping it with each pushed argument.
void compile_call(Compilation& c, uint8_t* function) {
  int bytes = 0;
  for (;;) {
    skip_blanks(c);
    if (c.source.ch == ')' || at_statement_end(c)) break;
    bool constant = false;
    int value = 0;
    if (function != nullptr) {
      evaluate_to_value(c, constant, value);
      push_primary(c.emit, c.function);
    } else {
      push_primary(c.emit, c.function);
      evaluate_to_value(c, constant, value);
      swap_stack_top(c.emit);
    }
    bytes += 2;
    if (!match(c, ",")) break;
  }
  need_token(c, ")");
  char name[kNameSize] = {};
  if (function != nullptr) entry_name(function, name);
  const bool reads_count =
      function != nullptr && std::strncmp(name, kCountReader, sizeof kCountReader - 1) == 0;
  if (!reads_count && !is_macro(c, kNoCountMacro)) pass_argument_count(c.emit, bytes / 2);
  if (function != nullptr) {
    call_named(c.emit, name);
  } else {
    call_primary(c.emit);
  }
  adjust_stack(c.emit, c.function, c.function.stack_level + bytes);
}

}  // namespace vek
