// Function definitions: the name, the argument names and their
// declarations, the body, the closing return and the string pool.
#include "compiler/parse/functions.h"

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/framing.h"
#include "compiler/emit/output.h"
#include "compiler/emit/peephole.h"
#include "compiler/parse/statements.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"

namespace vek {
namespace {

bool at_close_paren(Compilation& c) {
  skip_blanks(c);
  return c.source.ch == ')';
}

// argument-names: [ name { "," name } ] ")"   (after "(")
// Each name gets its position (0, 2, 4 ...) until its declaration turns it
// into a stack offset.
void argument_names(Compilation& c) {
  while (!match(c, ")")) {
    char name[kSymbolNameSize] = {};
    if (scan_symbol_name(c, name)) {
      if (find_local(c, name) != nullptr) {
        already_defined(c);
      } else {
        add_symbol(c, name, kLabel, 0, c.function.argument_counter, kLocalTable, kAutomatic);
        c.function.argument_counter += 2;
      }
    } else {
      error(c, "illegal argument name");
      skip_junk(c);
    }
    if (!at_close_paren(c) && !match(c, ",")) error(c, "no comma");
    if (at_statement_end(c)) break;
  }
}

}  // namespace

namespace {
// function: name "(" argument-names { ("char" | "int") argument-declarations ";" } statement
void define_function_body(Compilation& c) {
  c.function.goto_used = false;
  c.function.block_locals = 0;
  c.function.statement_label_count = 0;
  c.function.literal_index = 0;
  c.function.last_statement = kNoStatement;
  c.function.literal_label = new_label(c.module);
  clear_locals(c);
  if (c.options.monitor) write_line(c.emit, c.source.current_line, dos::kConsole);
  char name[kSymbolNameSize] = {};
  if (!scan_symbol_name(c, name)) {
    // The input may end right after a line the preprocessor dropped (a
    // comment, a directive): nothing is left to define then.
    if (c.source.end_of_input && c.source.ch == 0) return;
    error(c, "illegal function or declaration");
    empty_line(c);
    return;
  }
  if (c.module.first_function) {
    define_label(c.emit, c.module.first_function_label);
    c.module.first_function = false;
  }
  uint8_t* entry = find_global(c, name);
  if (entry != nullptr) {
    if (identity(entry) != kFunction || (value(entry) & 0xFF) == kDefinedMark) {
      already_defined(c);
    } else {
      // Declared, extern or called before: now defined here.
      set_value(entry, (value(entry) & ~0xFF) | kDefinedMark);
      set_storage_class(entry, kStatic);
    }
  } else {
    add_symbol(c, name, kFunction, kIntType, kDefinedMark, kGlobalTable, kStatic);
  }
  if (!match(c, "(")) error(c, "no open paren");
  function_entry(c.emit, name);
  clear_locals(c);
  c.function.argument_counter = 0;
  argument_names(c);
  c.function.stack_level = 0;
  c.function.argument_top = c.function.argument_counter;
  while (c.function.argument_counter != 0) {
    if (match_word(c, "char")) {
      declare_arguments(c, kCharType);
    } else if (match_word(c, "int")) {
      declare_arguments(c, kIntType);
    } else {
      error(c, "wrong number of arguments");
      break;
    }
    require_semicolon(c);
  }
  compile_statement(c);
  if (c.function.last_statement != kReturnStatement &&
      c.function.last_statement != kGotoStatement) {
    return_from_function(c.emit);
  }
  if (c.function.literal_index != 0) {
    define_label(c.emit, c.function.literal_label);
    dump_values(c.emit, c.function, 1);
  }
}
}  // namespace

// Under -O the function's whole text goes through the peephole stage.
void define_function(Compilation& c) {
  begin_function_text(c);
  define_function_body(c);
  end_function_text(c);
}

// argument-declarations: declarator { "," declarator }
// declarator: ["(*" | "*"] name [")"] ["()"] ["[" ... "]"]
void declare_arguments(Compilation& c, int type) {
  while (c.function.argument_counter != 0) {
    int id = kVariable;
    if (match(c, "(*")) id = kPointer;
    if (match(c, "*")) id = kPointer;
    char name[kSymbolNameSize] = {};
    const bool named = scan_symbol_name(c, name);
    if (!named) illegal_symbol(c);
    match(c, ")");
    match(c, "()");
    if (match(c, "[")) {
      if (id == kPointer) error(c, "no pointer arrays");
      // An array argument is a pointer: whatever the brackets hold is skipped.
      while (!at_statement_end(c)) {
        if (take_char(c) == ']') break;
      }
      id = kPointer;
    }
    if (named) {
      uint8_t* entry = find_local(c, name);
      if (entry != nullptr) {
        set_identity(entry, id);
        set_type(entry, type);
        set_value(entry, c.function.argument_top - value(entry));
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
