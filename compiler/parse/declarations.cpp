// Declarations of variables: file-level definitions with their data,
// extern declarations, and block-local variables.
#include "compiler/parse/declarations.h"

#include <cstring>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/framing.h"
#include "compiler/emit/output.h"
#include "compiler/parse/constants.h"
#include "compiler/parse/statements.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"

namespace vek {
namespace {

// initialiser: string-literal | constant-expression
// `counter` counts the elements still to fill (negative when unsized).
void one_initialiser(Compilation& c, int size, int identity, int& counter) {
  int first = 0;
  if (parse_string_literal(c, first)) {
    if (identity == kVariable || size != 1) error(c, "must assign to char pointer or array");
    counter -= c.function.literal_index - first;
    // The pointer's word holds the address of the bytes that follow it.
    if (identity == kPointer) pointer_to_next(c.emit);
    return;
  }
  int value = 0;
  if (!constant_expression(c, value)) value = 0;
  if (identity == kPointer) error(c, "cannot assign to pointer");
  queue_literal(c, value, size);
  --counter;
}

// A local of the innermost block written as `name` is (the dialect's other
// spellings of its first 8 characters only get a warning).
bool declared_in_block(Compilation& c, const char* name) {
  uint8_t* entry = find_local(c, name);
  if (entry == nullptr || entry < c.function.block_start || identity(entry) == kLabel) return false;
  char recorded[kSymbolNameSize];
  entry_name(entry, recorded);
  return std::strcmp(recorded, name) == 0;
}

}  // namespace

// file-declaration: ["char" | "int"] declarator { "," declarator } ";"
// declarator: ["(*" | "*"] name [")"] ["()" | "[" size "]"] ["=" initialiser]
int declare_global(Compilation& c, int storage_class) {
  int object_type = 0;
  if (match_word(c, "char")) {
    object_type = kCharType;
  } else if (match_word(c, "int")) {
    object_type = kIntType;
  } else if (storage_class == kExternal) {
    object_type = kIntType;
  } else {
    return 0;
  }
  for (;;) {
    if (at_statement_end(c)) break;
    int id = kVariable;
    int dimension = 1;
    if (match(c, "(*")) {
      id = kPointer;
      dimension = 0;
    }
    if (match(c, "*")) {
      id = kPointer;
      dimension = 0;
    }
    char name[kSymbolNameSize] = {};
    if (!scan_symbol_name(c, name)) {
      illegal_symbol(c);
    } else if (find_global(c, name) != nullptr) {
      already_defined(c);
    }
    match(c, ")");
    if (match(c, "()")) {
      id = kFunction;
    } else if (match(c, "[")) {
      if (id == kPointer) error(c, "no pointer arrays");
      dimension = array_size(c);
      id = kArray;
    }
    if (storage_class == kExternal) {
      external(c.emit, name, id, object_type, dimension);
    } else if (id != kFunction) {
      id = global_initialiser(c, object_type >> 2, id, dimension, name);
    }
    add_symbol(c, name, id, object_type, dimension, kGlobalTable, storage_class);
    if (!match(c, ",")) break;
  }
  require_semicolon(c);
  return 1;
}

// size: "]" | constant-expression "]"   (after "[")
int array_size(Compilation& c) {
  if (match(c, "]")) return 0;
  int size = 0;
  if (!constant_expression(c, size)) size = 1;
  if (size < 0) {
    error(c, "negative size illegal");
    size = -size;
  }
  need_token(c, "]");
  return size;
}

// Writes the PUBLIC line, the label and the data of one definition; returns
// the identity it ends with (an unsized object without initialiser becomes
// a pointer holding 0).
int global_initialiser(Compilation& c, int size, int identity, int dimension, const char* name) {
  c.function.literal_index = 0;
  int counter = dimension != 0 ? dimension : -1;
  const int first_counter = counter;
  public_name(c.emit, name);
  if (match(c, "=")) {
    if (match(c, "{")) {
      while (counter != 0) {
        one_initialiser(c, size, identity, counter);
        if (!match(c, ",")) break;
      }
      need_token(c, "}");
    } else {
      one_initialiser(c, size, identity, counter);
    }
  }
  if (counter == -1 && counter == first_counter) {
    queue_literal(c, 0, 2);
    size = 2;
    identity = kPointer;
  }
  dump_values(c.emit, c.function, size);
  if (counter > 0) dump_zeros(c.emit, size, counter);
  return identity;
}

// local-declaration: declarator { "," declarator }   (after "char" / "int")
// declarator: ["*"] name ["[" size "]"]
void declare_local(Compilation& c, int type) {
  if (c.function.switch_context) error(c, "not allowed in switch");
  if (c.function.goto_used) error(c, "not allowed with goto");
  if (c.function.declared_bytes < 0) {
    error(c, "must declare first in block");
    // The block's locals were already reserved: count these afresh so the
    // next statement reserves them at offsets that fit.
    c.function.declared_bytes = 0;
  }
  for (;;) {
    if (at_statement_end(c)) return;
    int id = kVariable;
    if (match(c, "*")) id = kPointer;
    char name[kSymbolNameSize] = {};
    if (!scan_symbol_name(c, name)) {
      illegal_symbol(c);
    } else if (declared_in_block(c, name)) {
      already_defined(c);
    }
    int size = 2;
    if (match(c, "[")) {
      if (id == kPointer) error(c, "no pointer arrays");
      const int n = array_size(c);
      if (n != 0) {
        id = kArray;
        size = type == kCharType ? n : 2 * n;
      } else {
        id = kPointer;
      }
    } else if (type == kCharType && id == kVariable) {
      size = 1;
    }
    c.function.declared_bytes += size;
    add_symbol(c, name, id, type, c.function.stack_level - c.function.declared_bytes, kLocalTable,
               kAutomatic);
    if (!match(c, ",")) return;
  }
}

}  // namespace vek
