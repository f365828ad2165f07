// The three highest levels: unary operators, subscripts and calls, and the
// primaries (parentheses, names, constants).
#include <cstring>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/output.h"
#include "compiler/parse/constants.h"
#include "compiler/parse/declarators.h"
#include "compiler/parse/expressions.h"
#include "compiler/parse/functions.h"
#include "compiler/parse/operators.h"
#include "compiler/parse/records.h"
#include "compiler/source/macros.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"
#include "compiler/types/symbol_types.h"

namespace vek {
namespace {

// A direct call of a function whose name begins with these letters passes
// no argument count: it is the routine that reads the count.
constexpr const char kCountReader[] = "VEKARGC";
// A program that never reads its argument count defines this macro, and no
// call passes one.
constexpr const char kNoCountMacro[] = "NOVEKARGC";

// Whether the macro above is defined: looked up again only once a name has
// been defined or removed since the last look.
bool no_count_macro(Compilation& c) {
  ModuleState& m = c.module;
  if (m.no_count_as_of != c.source.macros.changes) {
    m.no_count = is_macro(c, kNoCountMacro);
    m.no_count_as_of = c.source.macros.changes;
  }
  return m.no_count;
}

void invalid_expression(Compilation& c) {
  error(c, "invalid expression");
  load_primary_const(c.emit, 0);
  skip_junk(c);
}

using StepRoutine = void (*)(Emitter&, int);

// Increments or decrements the object the record describes, leaving the new
// value in BX. `step` is the element size of a pointer, else 1.
void step_lvalue(Compilation& c, StepRoutine step_op, int step, ExprRecord& r) {
  const ExprRecord target = r;
  if (c.types.is_long(r.type)) {
    // The long store takes an indirect target's address from the stack.
    if (r.kind == ExprKind::kIndirectLvalue) push_primary(c.emit, c.function);
    to_value(c, r);
    step_long(c.emit, step, step_op == increment_by);
    store_value(c, target);
    return;
  }
  if (r.kind == ExprKind::kIndirectLvalue) {
    if (r.secondary_busy) {
      push_primary(c.emit, c.function);
      to_value(c, r);
      step_op(c.emit, step);
      pop_secondary(c.emit, c.function);
      store_value(c, target);
      return;
    }
    copy_to_secondary(c.emit);
    r.secondary_busy = true;
  }
  to_value(c, r);
  step_op(c.emit, step);
  store_value(c, target);
}

// The same after a bit-field, whose value is the old one: the step stored
// may have wrapped in the field's width, so the old value is kept aside
// rather than worked back from the new one.
void step_bit_field_after(Compilation& c, StepRoutine step_op, ExprRecord& r) {
  const ExprRecord target = r;
  push_primary(c.emit, c.function);  // the unit's address
  to_value(c, r);
  pop_secondary(c.emit, c.function);
  push_primary(c.emit, c.function);  // the old value
  step_op(c.emit, 1);
  store_value(c, target);
  pop_secondary(c.emit, c.function);
  swap_registers(c.emit);
  r.secondary_busy = true;
}

// A pointer steps by the size of what it points at, anything else by one.
int pointer_step(const Compilation& c, const ExprRecord& r) {
  return c.types.is_address(r.type) ? c.types.element_size(r.type) : 1;
}

// Operand of "~", "!" and "-": compiled and fetched; the constant value
// follows the operator so that a constant stays a constant.
void unary_operand(Compilation& c, ExprRecord& r) {
  unary_level(c, r);
  to_value(c, r);
  refuse_record(c, r);
  r.through_star = false;
  r.zero_mark = 0;
}

// In C a string literal is an array: sizeof "abc", or sizeof ("abc"), is
// its bytes with the terminator, not a pointer's size. True when the text
// at p is one or more literals, ending on this line, in parentheses or none
// and with no subscript after them.
bool literal_operand(const char* p) {
  int open = 0;
  while (*p == '(' || *p == ' ' || *p == '\t') open += *p++ == '(';
  if (*p != '"') return false;
  while (*p == '"') {
    for (++p; *p != '"'; ++p) {
      if (*p == 0) return false;
      if (*p == '\\' && p[1] != 0) ++p;
    }
    for (++p; *p == ' ' || *p == '\t'; ++p) {
    }
  }
  for (; open > 0; --open) {
    if (*p != ')') return false;
    for (++p; *p == ' ' || *p == '\t'; ++p) {
    }
  }
  return *p != '[';
}

// sizeof: "sizeof" ( "(" type-name ")" | unary )   (after "sizeof")
// A constant of type unsigned; an expression operand is compiled for its
// type only, and its code and string literals are dropped.
void sizeof_operand(Compilation& c, ExprRecord& r) {
  TypeId type;
  int literal_size = 0;
  if (at_parenthesised_type(c)) {
    take_char(c);
    type = read_type_name(c);
    need_token(c, ")");
  } else {
    const StageMark mark = set_stage(c.emit);
    const int literals = c.function.literal_index;
    const int level = c.function.stack_level;
    const bool literal = c.options.c_mode && literal_operand(cursor_text(c));
    ExprRecord operand;
    unary_level(c, operand);
    discard_stage(c.emit, mark);
    if (literal) literal_size = c.function.literal_index - literals;
    c.function.literal_index = literals;
    c.function.stack_level = level;
    type = operand.type;
  }
  const int size = literal_size != 0 ? literal_size : c.types.size(type);
  if (size == 0) error(c, "sizeof of an incomplete type");
  r = ExprRecord{};
  r.kind = ExprKind::kConstant;
  r.type = basic::kUnsigned;
  r.value = wrap16(size);
  load_primary_const(c.emit, r.value);
}

// cast: "(" type-name ")" unary   (at the "(")
// A value converted to the type: a char keeps only its low byte, with its
// sign or without; ints and pointers keep their bits.
void cast_operand(Compilation& c, ExprRecord& r) {
  take_char(c);
  const TypeId type = read_type_name(c);
  need_token(c, ")");
  unary_level(c, r);
  to_value(c, r);
  convert_value(c, r, type);
  r.symbol = nullptr;
  r.through_star = false;
  r.zero_test = nullptr;
  r.zero_mark = 0;
}

// The type of the object "*" reaches from the record: what its pointer
// points at. The dialect also takes any other value as an address; the
// object there is of the element type of the named symbol the value came
// from (an int when there is none).
TypeId star_target(const Compilation& c, const ExprRecord& r) {
  if (c.types.is_address(r.type)) return c.types.target(r.type);
  if (r.symbol == nullptr) return basic::kInt;
  return type(r.symbol) == kCharType ? basic::kChar : basic::kInt;
}

// "[" index "]" after an array or pointer: false when there is none to
// subscript. The dialect reports a named object of another type and goes
// on, taking it for an array of its own type.
bool subscript(Compilation& c, ExprRecord& r) {
  TypeId element;
  if (c.types.is_address(r.type)) {
    to_value(c, r);
    element = c.types.target(r.type);
  } else if (r.symbol != nullptr && !c.types.is_record(r.type)) {
    // The dialect subscripts what a pointer or array named in the
    // expression points at ("(*p)[1]" takes the int *p for an address).
    if (identity(r.symbol) == kPointer) {
      to_value(c, r);
    } else if (identity(r.symbol) != kArray) {
      error(c, "can't subscript");
    }
    element = type(r.symbol) == kCharType ? basic::kChar : basic::kInt;
  } else {
    error(c, "can't subscript");
    skip_junk(c);
    need_token(c, "]");
    if (!r.constant()) r.kind = ExprKind::kValue;
    return false;
  }
  const int size = c.types.size(element);
  StageMark mark = set_stage(c.emit);
  ExprRecord base;
  ExprRecord index;
  apply_binary(c, nullptr, assignment_level, base, index);
  need_token(c, "]");
  if (index.constant()) {
    // The base address is still in BX: add the scaled constant, if any.
    discard_stage(c.emit, mark);
    if (index.value != 0) {
      load_secondary_const(c.emit, wrap16(long(index.value) * size));
      op_add(c.emit);
    }
  } else {
    scale_primary(c.emit, size);
    op_add(c.emit);
  }
  // An element that is an array is its address: a value, to subscript again.
  r.kind = object_kind(c, element);
  r.type = element;
  r.through_star = false;  // an element, still to be fetched
  return true;
}

}  // namespace

// unary: ("++" | "--") unary | ("~" | "!" | "-" | "*" | "&") unary
//      | sizeof | cast | postfix [ "++" | "--" ]
void unary_level(Compilation& c, ExprRecord& r) {
  watch_memory(c);
  const bool increment = match(c, "++");
  if (increment || match(c, "--")) {
    unary_level(c, r);
    if (!r.lvalue()) {
      must_be_lvalue(c);
      return;
    }
    step_lvalue(c, increment ? increment_by : decrement_by, pointer_step(c, r), r);
    return;
  }
  if (match(c, "~")) {
    unary_operand(c, r);
    if (c.types.is_long(r.type)) {
      complement_long(c.emit);
      r.value = ~r.value;
      return;
    }
    complement_primary(c.emit);
    r.value = wrap16(~long(r.value));
    return;
  }
  if (match(c, "!")) {
    unary_operand(c, r);
    to_truth(c, r);
    logical_not_primary(c.emit);
    r.value = r.value == 0 ? 1 : 0;
    if (c.options.c_mode) r.type = basic::kInt;  // the dialect keeps the operand's type
    return;
  }
  if (match(c, "-")) {
    unary_operand(c, r);
    if (c.types.is_long(r.type)) {
      negate_long(c.emit);
      r.value = wrap32(-int64_t(r.value));
      return;
    }
    negate_primary(c.emit);
    r.value = wrap16(-long(r.value));
    return;
  }
  if (match(c, "*")) {
    unary_level(c, r);
    to_value(c, r);
    refuse_record(c, r);
    r.type = star_target(c, r);
    // The object reached is an array (a row of an array of arrays, what a
    // pointer to an array points at): it is not fetched, its address in BX
    // is its value.
    r.kind = object_kind(c, r.type);
    r.through_star = true;
    r.zero_mark = 0;
    return;
  }
  if (match(c, "&")) {
    unary_level(c, r);
    if (r.kind == ExprKind::kValue &&
        ((c.options.c_mode && c.types.kind(r.type) == TypeKind::kArray) ||
         c.types.is_record(r.type))) {
      // An array object (a row too) is a value already: its address, in BX.
      // The dialect refuses it, as it always has; a struct or union is its
      // address in both modes.
      r.type = c.types.pointer_to(r.type);
      r.symbol = nullptr;
      return;
    }
    if (!r.lvalue()) {
      error(c, "illegal address");
      return;
    }
    if (r.width != 0) {
      error(c, "cannot take the address of a bit-field");
      r.width = 0;
    }
    // The address is already in BX for an indirect lvalue.
    if (r.kind == ExprKind::kStaticLvalue) load_static_address(c.emit, r.symbol);
    r.type = c.types.pointer_to(r.type);
    r.kind = ExprKind::kValue;
    return;
  }
  if (c.source.ch == 's' && match_word(c, "sizeof")) {
    sizeof_operand(c, r);
    return;
  }
  // The blanks are skipped (by the match above): most operands begin with
  // no "(", and that one test spares the call.
  if (c.source.ch == '(' && at_parenthesised_type(c)) {
    cast_operand(c, r);
    return;
  }
  postfix_level(c, r);
  const bool post_increment = match(c, "++");
  if (post_increment || match(c, "--")) {
    if (!r.lvalue()) {
      must_be_lvalue(c);
      return;
    }
    if (r.width != 0) {
      step_bit_field_after(c, post_increment ? increment_by : decrement_by, r);
      return;
    }
    // Step the object, then undo the step in BX: the value is the old one.
    const int step = pointer_step(c, r);
    const bool is_long = c.types.is_long(r.type);
    if (post_increment) {
      step_lvalue(c, increment_by, step, r);
      if (is_long) {
        step_long(c.emit, step, false);
      } else {
        decrement_by(c.emit, step);
      }
    } else {
      step_lvalue(c, decrement_by, step, r);
      if (is_long) {
        step_long(c.emit, step, true);
      } else {
        increment_by(c.emit, step);
      }
    }
  }
}

// The characters below 64 a postfix operator begins with, a bit each:
// "(", "." and "-" (only before ">"); "[" is the other.
constexpr uint64_t kPostfixStarts = uint64_t{1} << '(' | uint64_t{1} << '.' | uint64_t{1} << '-';

// postfix: primary { "[" expression "]" | "(" arguments ")" | "." name | "->" name }
void postfix_level(Compilation& c, ExprRecord& r) {
  primary_level(c, r);
  uint8_t* symbol = r.symbol;
  skip_blanks(c);
  const int ch = c.source.ch;
  if (ch != '[' &&
      !(ch < 64 && (kPostfixStarts >> ch & 1) != 0 && (ch != '-' || c.source.nch == '>'))) {
    if (symbol != nullptr && identity(symbol) == kFunction) {
      load_static_address(c.emit, symbol);
      r.symbol = nullptr;
    }
    return;
  }
  r.secondary_busy = true;
  for (;;) {
    if (match(c, "[")) {
      if (!subscript(c, r)) return;
    } else if (c.source.ch == '.') {
      take_char(c);
      member_access(c, r, false);
      symbol = nullptr;
    } else if (match(c, "->")) {
      member_access(c, r, true);
      symbol = nullptr;
    } else if (match(c, "(")) {
      TypeId result;
      if (symbol == nullptr) {
        // A member that is a pointer to a function is fetched first.
        if (r.lvalue() && !r.through_star) to_value(c, r);
        result = compile_call(c, nullptr, r.type);
      } else if (identity(symbol) != kFunction) {
        // A pointer's value is fetched unless "*" already did.
        if (!r.through_star) to_value(c, r);
        result = compile_call(c, nullptr, r.type);
      } else {
        result = compile_call(c, symbol, symbol_type(c, symbol));
      }
      symbol = nullptr;
      r.symbol = nullptr;
      r.kind = ExprKind::kValue;
      r.type = result;
      r.value = 0;
      r.through_star = false;
    } else {
      return;
    }
  }
}

// primary: "(" expression { "," expression } ")" | name | constant
void primary_level(Compilation& c, ExprRecord& r) {
  watch_memory(c);
  if (match(c, "(")) {
    do {
      assignment_level(c, r);
    } while (match(c, ","));
    need_token(c, ")");
    return;
  }
  r = ExprRecord{};
  char name[kSymbolNameSize];
  if (scan_symbol_name(c, name)) {
    uint8_t* entry = find_local(c, name);
    if (entry != nullptr && storage_class(entry) == kStatic) {
      // A static local: its object is file-level.
      const auto object = c.symbol_types.static_locals.find(entry);
      entry = object != c.symbol_types.static_locals.end() ? object->second : nullptr;
    } else if (entry != nullptr) {
      if (identity(entry) == kLabel) {
        invalid_expression(c);
        return;
      }
      load_local_address(c.emit, c.function, entry);
      r.symbol = entry;
      r.type = local_symbol_type(c, entry);
      // An array's address is its value (a struct's or union's too).
      r.kind = identity(entry) == kArray ? ExprKind::kValue : ExprKind::kIndirectLvalue;
      return;
    }
    if (entry == nullptr &&
        (c.symbol_types.enum_initials & SymbolTypes::initial_bit(name[0])) != 0) {
      const auto found = c.symbol_types.enum_constants.find(name);
      if (found != c.symbol_types.enum_constants.end()) {
        r.kind = ExprKind::kConstant;
        r.value = found->second;
        load_primary_const(c.emit, r.value);
        return;
      }
    }
    if (entry == nullptr) entry = find_global(c, name);
    if (entry != nullptr && identity(entry) != kFunction) {
      // An extern object is used: it must come from elsewhere.
      if (storage_class(entry) == kDeclaredExternal) set_storage_class(entry, kUsedExternal);
      r.symbol = entry;
      r.type = symbol_type(c, entry);
      if (identity(entry) == kArray) {
        load_static_address(c.emit, entry);
        r.kind = ExprKind::kValue;
      } else {
        r.kind = ExprKind::kStaticLvalue;
      }
      return;
    }
    if (entry == nullptr && std::strcmp(name, kOffsetOf) == 0) {
      offsetof_operand(c, r);
      return;
    }
    if (entry == nullptr && std::strcmp(name, kVariableArguments) == 0) {
      // Only a function whose parameter list ends in "..." has it.
      error(c, "va_start used in a function with fixed arguments");
      load_primary_const(c.emit, 0);
      r.kind = ExprKind::kConstant;
      return;
    }
    if (entry == nullptr) {
      entry = add_symbol(c, name, kFunction, kIntType, 0, kGlobalTable, kImplicitExternal);
    } else if (storage_class(entry) == kDeclaredExternal) {
      set_storage_class(entry, kImplicitExternal);  // used: it comes from elsewhere
    }
    r.symbol = entry;
    r.type = symbol_type(c, entry);
    return;
  }
  if (!parse_constant(c, r)) invalid_expression(c);
}

// arguments: [ expression { "," expression } ] ")"
// Arguments are pushed left to right; a call through BX keeps the address
// in BX by swapping it with each pushed argument.
TypeId compile_call(Compilation& c, uint8_t* function, TypeId callee) {
  // What is called: a function, or what a pointer points at.
  if (c.types.is_pointer(callee)) callee = c.types.target(callee);
  const bool known = c.types.is_function(callee);
  const bool prototyped = known && c.types[callee].prototyped;
  int bytes = 0;
  int given = 0;
  for (;;) {
    skip_blanks(c);
    if (c.source.ch == ')' || at_statement_end(c)) break;
    ExprRecord argument;
    if (function == nullptr) push_primary(c.emit, c.function);
    evaluate_record(c, argument);
    argument.kind = ExprKind::kValue;  // a constant is loaded by now
    // A prototype's parameter of a long, or a long for one of an int: the
    // argument takes the parameter's type (of the others the called
    // function reads what its parameter holds).
    if (prototyped && given < static_cast<int>(c.types[callee].parameters.size())) {
      const TypeId parameter = c.types[callee].parameters[static_cast<size_t>(given)];
      if ((c.types.is_long(parameter) || c.types.is_long(argument.type)) &&
          (c.types.is_integer(parameter) || c.types.is_pointer(parameter))) {
        convert_value(c, argument, parameter);
      }
    }
    const bool is_long = c.types.is_long(argument.type);
    int pushed = is_long ? 4 : 2;
    if (c.types.is_record(argument.type)) {
      // A struct or union argument is its bytes, pushed as the words they
      // are: on the stack it lies as it lies in memory.
      pushed = stack_size(c, argument.type);
      if (function != nullptr) {
        push_block(c.emit, c.function, pushed);
      } else {
        push_block_under_target(c.emit, c.function, pushed);
      }
    } else if (function != nullptr) {
      if (is_long) {
        push_long(c.emit, c.function);
      } else {
        push_primary(c.emit, c.function);
      }
    } else if (is_long) {
      swap_stack_top_long(c.emit, c.function);
    } else {
      swap_stack_top(c.emit);
    }
    bytes += pushed;
    ++given;
    if (!match(c, ",")) break;
  }
  need_token(c, ")");
  if (prototyped) {
    const int wanted = static_cast<int>(c.types[callee].parameters.size());
    if (given < wanted || (given > wanted && !c.types[callee].variadic)) {
      error(c, "wrong number of arguments");
    }
  }
  char name[kSymbolNameSize] = {};
  if (function != nullptr) entry_name(function, name);
  const bool reads_count =
      function != nullptr && std::strncmp(name, kCountReader, sizeof kCountReader - 1) == 0;
  if (!reads_count && !no_count_macro(c)) pass_argument_count(c.emit, bytes / 2);
  if (function != nullptr) {
    call_named(c.emit, name);
  } else {
    call_primary(c.emit);
  }
  adjust_stack(c.emit, c.function, c.function.stack_level + bytes);
  return known ? c.types.target(callee) : basic::kInt;
}

}  // namespace vek
