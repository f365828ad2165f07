// Function definitions: the name, the parameters and their declarations,
// the body, the closing return and the string pool.
#include "compiler/parse/functions.h"

#include <cstring>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/framing.h"
#include "compiler/emit/output.h"
#include "compiler/emit/peephole.h"
#include "compiler/parse/declarations.h"
#include "compiler/parse/declarators.h"
#include "compiler/parse/statements.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"
#include "compiler/types/symbol_types.h"

namespace vek {
namespace {

bool at_close_paren(Compilation& c) {
  skip_blanks(c);
  return c.source.ch == ')';
}

// An argument name, at its position (0, 2, 4 ...) until its declaration
// or the end of the declarations turns it into a stack offset.
void add_argument_name(Compilation& c, const char* name) {
  if (find_local(c, name) != nullptr) {
    already_defined(c);
  } else {
    add_symbol(c, name, kLabel, 0, c.function.argument_counter, kLocalTable, kAutomatic);
    c.function.argument_counter += 2;
  }
}

// argument-names: [ name { "," name } ] ")"   (after "(")
void argument_names(Compilation& c) {
  while (!match(c, ")")) {
    char name[kSymbolNameSize] = {};
    if (scan_symbol_name(c, name)) {
      add_argument_name(c, name);
    } else {
      error(c, "illegal argument name");
      skip_junk(c);
    }
    if (!at_close_paren(c) && !match(c, ",")) error(c, "no comma");
    if (at_statement_end(c)) break;
  }
}

// A parameter as a local of its type at the offset.
void enter_local(Compilation& c, const char* name, TypeId type, int offset) {
  const RecordBytes bytes = record_bytes(c.types, type);
  remember_type(c, add_symbol(c, name, bytes.identity, bytes.type, offset, kLocalTable, kAutomatic),
                type);
}

// The words an argument of the type takes on the stack (a char one).
int parameter_words(const Compilation& c, TypeId type) {
  const int size = c.types.size(type);
  return size > 2 ? (size + 1) / 2 : 1;
}

// The bytes an argument of the type takes on the stack.
int argument_bytes(const Compilation& c, TypeId type) { return 2 * parameter_words(c, type); }

// The stack offset of an argument at entry, from the bytes of all of them
// and of those before it: the arguments are pushed first to last, so the
// last lies just above the return address.
int argument_offset(int top, int position, int bytes) { return 2 + top - position - bytes; }

// The names of an identifier list, declared: each entry's value, its
// position in the list, becomes its stack offset (the first argument
// entries of the local table, in the order of the list).
void place_arguments(Compilation& c, int count) {
  int top = 0;
  uint8_t* entry = local_start(c);
  for (int i = 0; i < count && entry < c.symbols.local_top; ++i, entry = next_local_entry(entry)) {
    top += argument_bytes(c, local_symbol_type(c, entry));
  }
  int position = 0;
  entry = local_start(c);
  for (int i = 0; i < count && entry < c.symbols.local_top; ++i, entry = next_local_entry(entry)) {
    const int bytes = argument_bytes(c, local_symbol_type(c, entry));
    set_value(entry, argument_offset(top, position, bytes));
    position += bytes;
  }
  c.function.argument_top = top;
}

// A parameter list ending in "...": the named parameters are copied below
// the return address at the entry (variadic_entry) and become locals there,
// the first the highest, as in the caller's pushes; the hidden local
// kVariableArguments, below them, holds the address of the first variable
// argument, where va_start finds it.
void enter_variadic_parameters(Compilation& c, const ParameterList& list) {
  int words = 0;
  for (const Parameter& p : list.parameters) words += parameter_words(c, p.type);
  variadic_entry(c.emit, c.function, words);
  c.function.variadic = true;
  int below = 0;  // the words of the parameters entered so far
  for (const Parameter& p : list.parameters) {
    below += parameter_words(c, p.type);
    if (p.name[0] == 0) {
      error(c, "illegal argument name");
    } else if (find_local(c, p.name) != nullptr) {
      already_defined(c);
    } else {
      enter_local(c, p.name, p.type, -2 * below);
    }
  }
  enter_local(c, kVariableArguments, c.types.pointer_to(basic::kChar), -2 * (words + 1));
  c.function.argument_top = 0;
}

// The parameters of a definition: a prototype's declarations become locals
// at their stack offsets (the first, pushed first, the highest); the names
// of an identifier list wait for their declarations.
void enter_parameters(Compilation& c, const ParameterList& list) {
  c.function.argument_counter = 0;
  if (list.variadic) {
    enter_variadic_parameters(c, list);
    return;
  }
  if (!list.prototyped) {
    for (const Parameter& p : list.parameters) {
      if (p.name[0] != 0) add_argument_name(c, p.name);
    }
    return;
  }
  int top = 0;
  for (const Parameter& p : list.parameters) top += argument_bytes(c, p.type);
  int position = 0;
  for (const Parameter& p : list.parameters) {
    const int bytes_taken = argument_bytes(c, p.type);
    if (p.name[0] == 0) {
      error(c, "illegal argument name");
    } else if (find_local(c, p.name) != nullptr) {
      already_defined(c);
    } else {
      enter_local(c, p.name, p.type, argument_offset(top, position, bytes_taken));
    }
    position += bytes_taken;
  }
  // Declared already: no declarations follow for them.
  c.function.argument_top = top;
}

// The state of a function begins afresh before its name is read.
void begin_function(Compilation& c) {
  begin_function_text(c);  // under -O, for the peephole stage
  c.function.return_type = basic::kInt;
  c.function.result_label = 0;
  c.function.stack_level = 0;
  c.function.variadic = false;
  c.function.jump_level_set = false;
  c.function.statement_label_count = 0;
  c.function.literal_index = 0;
  c.function.last_statement = kNoStatement;
  c.function.literal_label = new_label(c.module);
  clear_locals(c);
  forget_local_types(c, local_start(c));
  if (c.options.monitor) write_line(c.emit, c.source.current_line, dos::kConsole);
}

// The function's symbol: declared, extern or called before, it is now
// defined here.
void enter_function(Compilation& c, const char* name, TypeId type) {
  if (c.module.first_function) {
    define_label(c.emit, c.module.first_function_label);
    c.module.first_function = false;
  }
  uint8_t* entry = find_global(c, name);
  if (entry != nullptr) {
    if (identity(entry) != kFunction || (value(entry) & 0xFF) == kDefinedMark) {
      already_defined(c);
      return;
    }
    set_value(entry, (value(entry) & ~0xFF) | kDefinedMark);
    set_storage_class(entry, kStatic);
  } else {
    entry = add_symbol(c, name, kFunction, kIntType, kDefinedMark, kGlobalTable, kStatic);
  }
  if (type != kNoType) remember_type(c, entry, type);
}

// An undeclared argument of an identifier list is an int.
void undeclared_arguments_are_int(Compilation& c) {
  for (uint8_t* entry = local_start(c); entry < c.symbols.local_top;
       entry = next_local_entry(entry)) {
    if (identity(entry) == kLabel && storage_class(entry) == kAutomatic) {
      set_identity(entry, kVariable);
      set_type(entry, kIntType);
    }
  }
  c.function.argument_counter = 0;
}

// body: { specifiers argument-declarations ";" } statement
// `returns_zero`: the end of the body returns 0 (an int main written with
// its type).
void function_body(Compilation& c, bool returns_zero) {
  const int names = c.function.argument_counter / 2;  // of an identifier list
  while (c.function.argument_counter != 0 && at_specifier(c)) {
    Specifiers specifiers;
    read_specifiers(c, specifiers);
    declare_arguments(c, specifiers.type);
    require_semicolon(c);
  }
  if (c.function.argument_counter != 0) undeclared_arguments_are_int(c);
  if (names != 0) place_arguments(c, names);
  compile_statement(c);
  if (c.function.last_statement != kReturnStatement &&
      c.function.last_statement != kGotoStatement) {
    if (returns_zero) load_primary_const(c.emit, 0);
    if (c.function.variadic) adjust_stack(c.emit, c.function, 0);
    return_from_function(c.emit);
  }
  if (c.function.literal_index != 0) {
    define_label(c.emit, c.function.literal_label);
    dump_values(c.emit, c.function, 1);
  }
  if (c.function.result_label != 0) {
    define_label(c.emit, c.function.result_label);
    dump_zeros(c.emit, 1, c.types.size(c.function.return_type));
  }
  end_function_text(c);
}

}  // namespace

// function: name "(" ( parameter-declarations | argument-names ) body
void define_function(Compilation& c) {
  if (skip_unknown_type_name(c)) {
    declare_globals(c, kStatic, true);  // of an int: the type is reported unknown
    return;
  }
  begin_function(c);
  char name[kSymbolNameSize] = {};
  if (!scan_symbol_name(c, name)) {
    // The input may end right after a line the preprocessor dropped (a
    // comment, a directive): nothing is left to define then.
    if (c.source.end_of_input && c.source.ch == 0) return;
    error(c, "illegal function or declaration");
    empty_line(c);
    return;
  }
  enter_function(c, name, kNoType);
  if (!match(c, "(")) error(c, "no open paren");
  function_entry(c.emit, name);
  clear_locals(c);
  c.function.argument_counter = 0;
  if (at_specifier(c)) {
    ParameterList list;
    read_parameter_list(c, list);
    enter_parameters(c, list);
    // Without a type written, the function returns an int.
    uint8_t* entry = find_global(c, name);
    std::vector<TypeId> types;
    for (const Parameter& p : list.parameters) types.push_back(p.type);
    remember_type(c, entry, c.types.function_type(basic::kInt, types, list.variadic));
  } else {
    argument_names(c);
    c.function.argument_top = c.function.argument_counter;
  }
  function_body(c, false);
}

// The definition of a function whose declarator (with its return type)
// was read as a declaration's.
void define_declared_function(Compilation& c, const Declarator& d, bool int_written,
                              bool is_public) {
  begin_function(c);
  enter_function(c, d.name, d.type);
  c.function.return_type = c.types.target(d.type);
  if (is_public) {
    function_entry(c.emit, d.name);
  } else {
    private_function_entry(c.emit, d.name);
  }
  clear_locals(c);
  enter_parameters(c, d.list);
  if (!d.list.prototyped) c.function.argument_top = c.function.argument_counter;
  const bool main_returns_zero =
      int_written && std::strcmp(d.name, "main") == 0 && c.types.target(d.type) == basic::kInt;
  function_body(c, main_returns_zero);
}

// argument-declarations: declarator { "," declarator }
void declare_arguments(Compilation& c, TypeId base) {
  while (c.function.argument_counter != 0) {
    Declarator d;
    read_declarator(c, base, d, false);
    if (d.named) {
      uint8_t* entry = find_local(c, d.name);
      if (entry != nullptr) {
        const TypeId type = adjusted_parameter(c, d.type);
        const RecordBytes bytes = record_bytes(c.types, type);
        set_identity(entry, bytes.identity);
        set_type(entry, bytes.type);
        remember_type(c, entry, type);
      } else {
        error(c, "not an argument");
      }
    }
    c.function.argument_counter -= 2;
    if (at_statement_end(c)) return;
    if (!match(c, ",")) error(c, "no comma");
  }
}

}  // namespace vek
