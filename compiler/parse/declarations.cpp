// Declarations of variables: file-level definitions with their data,
// extern declarations, and block-local variables.
#include "compiler/parse/declarations.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/diagnostics/console.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/emit/codegen.h"
#include "compiler/emit/framing.h"
#include "compiler/emit/output.h"
#include "compiler/parse/constants.h"
#include "compiler/parse/declarators.h"
#include "compiler/parse/expressions.h"
#include "compiler/parse/functions.h"
#include "compiler/parse/initialisers.h"
#include "compiler/parse/records.h"
#include "compiler/parse/statements.h"
#include "compiler/source/scan.h"
#include "compiler/symbols/symbols.h"
#include "compiler/types/symbol_types.h"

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
  if (!(size == 4 ? long_constant_expression(c, value) : constant_expression(c, value))) value = 0;
  // In C a constant 0 is the null pointer; the dialect takes no number.
  if (identity == kPointer && !(c.options.c_mode && value == 0)) {
    error(c, "cannot assign to pointer");
  }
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

// initialiser of a local: the assignment of the expression to it.
void initialise_local(Compilation& c, uint8_t* entry, TypeId type) {
  StageMark mark = set_stage(c.emit);
  load_local_address(c.emit, c.function, entry);
  ExprRecord target;
  target.kind = object_kind(c, type);
  target.type = type;
  target.symbol = entry;
  assign(c, nullptr, target);
  commit_stage(c.emit, mark);
}

}  // namespace

namespace {
bool compatible_types(const Compilation& c, TypeId a, TypeId b);

// The dimension a file-level record keeps: an array's length (0 unsized),
// 0 for a pointer or a function returning one, else 1.
int record_dimension(const Compilation& c, TypeId type) {
  switch (c.types.kind(type)) {
    case TypeKind::kArray:
      return c.types[type].length > 0 ? c.types[type].length : 0;
    case TypeKind::kPointer:
      return 0;
    case TypeKind::kStruct:
    case TypeKind::kUnion:
      return c.types.size(type);
    case TypeKind::kFunction:
      return c.types.is_pointer(c.types.target(type)) ? 0 : 1;
    default:
      return 1;
  }
}

// The record bytes of a file-level object, its dimension and the size of
// the values its data is written in. An array whose elements are neither
// chars, words nor longs is data of bytes.
struct DataShape {
  int identity;
  int element;  // kCharType or kIntType
  int dimension;
  int unit;  // 1, 2, or 4 for longs
};
DataShape data_shape(const Compilation& c, TypeId type, bool as_pointer) {
  const RecordBytes bytes = record_bytes(c.types, type);
  DataShape s{bytes.identity, bytes.type,
              // "(*f)()" keeps the dimension of a pointer, as a function returning one.
              as_pointer ? 0 : record_dimension(c, type), bytes.type >> 2};
  const int element_size = c.types.element_size(type);
  if ((s.identity == kVariable && c.types.is_long(type)) ||
      (s.identity == kArray && c.types.is_long(c.types.target(type)))) {
    s.unit = 4;
  } else if (s.identity == kArray && element_size != 1 && element_size != 2) {
    s.element = kCharType;
    s.dimension = c.types.size(type);
    s.unit = 1;
  }
  return s;
}

// The zeros of `count` values of `unit` bytes (none for a count below 1):
// a long's data is two words.
void zero_values(Compilation& c, int unit, int count) {
  if (count > 0) dump_zeros(c.emit, unit == 4 ? 2 : unit, unit == 4 ? 2 * count : count);
}

// File-level data written where a block's declaration stands, under a
// label of its own (the returned hidden name "VEKn", written as the label),
// and jumped over. The function's string literals are kept aside meanwhile.
struct HiddenData {
  int label;
  std::string name;
  DataWritten written;
  TypeId type;  // the object's, completed by its initialiser
};
// Whether the type is an array of pointers, whose data pointer_array_data
// writes.
// Whether "=" and a name, or "&" and a name, follow: the initialiser of a
// pointer that is the address of something named.
bool at_address_initialiser(Compilation& c) {
  skip_blanks(c);
  if (c.source.ch != '=' || c.source.nch == '=') return false;
  const char* p = cursor_text(c) + 1;
  while (*p == ' ') ++p;
  // A cast to a pointer, "(char *)", before the address: its last
  // character before the ")" is a "*".
  if (*p == '(' && c.options.c_mode) {
    const char* close = p + 1;
    while (*close != 0 && *close != ')' && *close != '(') ++close;
    const char* last = close;
    while (last > p && (last[-1] == ' ' || last[-1] == '\t')) --last;
    if (*close == ')' && last[-1] == '*') {
      p = close + 1;
      while (*p == ' ') ++p;
    }
  }
  if (*p == '&') ++p;
  return is_alpha(*p);
}

bool is_pointer_array(const Compilation& c, TypeId type) {
  return c.types.kind(type) == TypeKind::kArray && c.types.is_pointer(c.types.target(type));
}

// Whether "=" (not "==") follows: an initialiser.
bool at_initialiser(Compilation& c) {
  skip_blanks(c);
  return c.source.ch == '=' && c.source.nch != '=';
}

// Whether "=" and "{" follow on the line: a scalar's value in braces.
bool at_braced_initialiser(Compilation& c) {
  skip_blanks(c);
  if (c.source.ch != '=') return false;
  const char* p = cursor_text(c) + 1;
  while (*p == ' ') ++p;
  return *p == '{';
}

// The label and data of a static aggregate with an initialiser (at its
// "="): returns its type, an unsized array completed by the initialiser.
TypeId aggregate_data(Compilation& c, TypeId type, const char* name, bool is_public) {
  if (is_public) {
    public_name(c.emit, name);
  } else {
    private_name(c.emit, name);
  }
  match(c, "=");
  const ObjectImage image = read_initialiser(c, type, nullptr);
  write_object_data(c, image, is_pointer_array(c, type));
  return image.type;
}

HiddenData hidden_data(Compilation& c, const DataShape& shape, TypeId type) {
  HiddenData h;
  h.label = new_label(c.module);
  const int past = new_label(c.module);
  h.name = "VEK" + std::to_string(h.label);
  h.type = type;
  jump_to(c.emit, past);
  if (is_aggregate(c, type) && at_initialiser(c)) {
    h.type = aggregate_data(c, type, h.name.c_str(), false);
    h.written = {kArray, c.types.size(h.type)};
    define_label(c.emit, past);
    return h;
  }
  const int literals = c.function.literal_index;
  const std::vector<uint8_t> kept(c.function.literals.begin(),
                                  c.function.literals.begin() + literals);
  h.written = is_pointer_array(c, type)
                  ? pointer_array_data(c, c.types[type].length, h.name.c_str(), false)
                  : global_initialiser(c, shape.unit, shape.identity, shape.dimension,
                                       h.name.c_str(), false);
  std::copy(kept.begin(), kept.end(), c.function.literals.begin());
  c.function.literal_index = literals;
  define_label(c.emit, past);
  return h;
}

// A static local: its object is hidden file-level data; the local record
// leads to it.
void static_local(Compilation& c, const Declarator& d, TypeId type) {
  const DataShape shape = data_shape(c, type, false);
  const HiddenData h = hidden_data(c, shape, type);
  const int id = h.written.identity;
  const std::string& hidden = h.name;
  type = h.type;
  if (id == kPointer && c.types.kind(type) == TypeKind::kArray) {
    type = c.types.pointer_to(c.types.target(type));
  }
  uint8_t* object =
      add_symbol(c, hidden.c_str(), id, shape.element, shape.dimension, kGlobalTable, kStatic);
  remember_type(c, object, type);
  uint8_t* local = add_symbol(c, d.name, id, shape.element, 0, kLocalTable, kStatic);
  if (local != nullptr && object != nullptr) c.symbol_types.static_locals[local] = object;
}

// "extern" in a block: the name stands for the file-level object, which
// the file defines (before or after) or another module does; the local
// record leads to it, as a static local's does, and hides a local of an
// outer block. Declared here first, its EXTRN line waits for a use.
void block_extern(Compilation& c, const Declarator& d, TypeId type) {
  const DataShape shape = data_shape(c, type, false);
  uint8_t* object = find_global(c, d.name);
  if (object == nullptr) {
    object = add_symbol(c, d.name, shape.identity, shape.element, shape.dimension, kGlobalTable,
                        kDeclaredExternal);
    remember_type(c, object, type);
  } else if (identity(object) == kFunction ||
             (c.options.c_mode && !compatible_types(c, symbol_type(c, object), type))) {
    error(c, ("conflicting types for " + std::string(d.name)).c_str());
  }
  uint8_t* local = add_symbol(c, d.name, shape.identity, shape.element, 0, kLocalTable, kStatic);
  remember_type(c, local, type);
  if (local != nullptr && object != nullptr) c.symbol_types.static_locals[local] = object;
}

// The count of elements of "= { e1, e2, ... }" when the whole list stands
// on the line from `p` and its elements are plain expressions (no braces,
// no designators); 0 when the line does not tell it.
int elements_on_line(const char* p) {
  while (*p == ' ') ++p;
  if (*p++ != '=') return 0;
  while (*p == ' ') ++p;
  if (*p++ != '{') return 0;
  int depth = 0;
  int count = 0;
  bool in_element = false;
  for (; *p != 0; ++p) {
    const char ch = *p;
    if (ch == '"' || ch == '\'') {
      for (++p; *p != 0 && *p != ch; ++p) {
        if (*p == '\\' && p[1] != 0) ++p;
      }
      if (*p == 0) return 0;
      in_element = true;
      continue;
    }
    if (depth == 0 && !in_element && (ch == '[' || ch == '.' || ch == '{')) return 0;
    if (ch == '(' || ch == '[' || ch == '{') {
      ++depth;
    } else if (ch == ')' || ch == ']' || ch == '}') {
      if (depth == 0) return ch == '}' ? count + (in_element ? 1 : 0) : 0;
      --depth;
    } else if (ch == ',' && depth == 0) {
      if (!in_element) return 0;
      ++count;
      in_element = false;
      continue;
    }
    if (ch != ' ') in_element = true;
  }
  return 0;
}

// A local aggregate with an initialiser (at its "="): its constant image is
// hidden data, copied into the object where the declaration stands, and
// the parts that are not constants are stored after the copy. An unsized
// array takes the initialiser's size: counted on the line for a list of
// scalars, so that its parts may be any expressions; else read from the
// list, whose parts must then be constants.
void initialised_local_aggregate(Compilation& c, const Declarator& d, TypeId type) {
  if (c.types.kind(type) == TypeKind::kArray && c.types[type].length < 0 &&
      !is_aggregate(c, c.types.target(type))) {
    skip_blanks(c);
    const int count = elements_on_line(cursor_text(c));
    if (count > 0) type = c.types.array_of(c.types.target(type), count);
  }
  reserve_locals(c);
  const int label = new_label(c.module);
  const int past = new_label(c.module);
  match(c, "=");
  const int level_before = c.function.stack_level;
  // A struct or union takes whole words of the stack, as other locals of
  // its type do.
  auto room = [&c](TypeId t) { return c.types.is_record(t) ? stack_size(c, t) : c.types.size(t); };
  // The code storing the parts addresses the object where it will lie.
  int level = level_before - room(type);
  const bool sized = c.types.size(type) > 0;
  if (sized) c.function.stack_level = level;
  const ObjectImage image = read_initialiser(c, type, sized ? &level : nullptr);
  c.function.stack_level = level_before;
  jump_to(c.emit, past);
  private_name(c.emit, ("VEK" + std::to_string(label)).c_str());
  write_object_data(c, image, is_pointer_array(c, type));
  define_label(c.emit, past);
  type = image.type;
  const int size = c.types.size(type);
  adjust_stack(c.emit, c.function, level_before - room(type));
  const RecordBytes bytes = record_bytes(c.types, type);
  uint8_t* entry = add_symbol(c, d.name, bytes.identity, bytes.type, c.function.stack_level,
                              kLocalTable, kAutomatic);
  remember_type(c, entry, type);
  if (entry != nullptr) copy_to_local(c.emit, c.function, label, entry, size);
  write_kept_text(c, image.stores);
}

// An object of a struct or union not yet defined (or an array of one) has
// no size: reported, it is taken for an int.
bool incomplete_object(Compilation& c, TypeId type) {
  TypeId base = type;
  while (c.types.kind(base) == TypeKind::kArray) base = c.types.target(base);
  if (!c.types.is_record(base) || c.types[base].complete) return false;
  error(c, (record_name(c, base) + " is incomplete").c_str());
  return true;
}

// At the "=" of a struct or union: whether a value follows on the line
// rather than braces ("struct p a = b;", assigned in a block).
bool at_record_value(Compilation& c, TypeId type) {
  if (!c.types.is_record(type)) return false;
  const char* p = cursor_text(c) + 1;
  while (*p == ' ') ++p;
  return *p != '{';
}

// Whether a function declarator is followed by a body (or by the
// declarations of an identifier list): a definition.
bool at_function_body(Compilation& c) {
  skip_blanks(c);
  return c.source.ch == '{' || at_specifier(c);
}

// Whether two declarations of one name agree: the same type, an array
// of unknown length and one of the same elements with it, or functions of
// one result of which one has no prototype.
bool compatible_types(const Compilation& c, TypeId a, TypeId b) {
  if (a == b) return true;
  const Type& x = c.types[a];
  const Type& y = c.types[b];
  if (x.kind != y.kind) return false;
  if (x.kind == TypeKind::kArray) {
    return (x.length < 0 || y.length < 0 || x.length == y.length) &&
           compatible_types(c, x.target, y.target);
  }
  if (x.kind == TypeKind::kFunction) {
    return compatible_types(c, x.target, y.target) &&
           (!x.prototyped || !y.prototyped ||
            (x.parameters == y.parameters && x.variadic == y.variadic));
  }
  if (x.kind == TypeKind::kPointer) return compatible_types(c, x.target, y.target);
  return false;
}

// The objects whose definition may wait: scalars, pointers, and arrays,
// structs and unions of a known size.
bool is_tentative_type(const Compilation& c, TypeId type) {
  if (c.types.is_integer(type) || c.types.is_pointer(type)) return true;
  return (c.types.kind(type) == TypeKind::kArray || c.types.is_record(type)) &&
         c.types.size(type) > 0;
}

// The waiting definition of the name, taken from the list: a definition
// with an initialiser replaces it.
bool take_tentative(Compilation& c, const char* name) {
  std::vector<TentativeDefinition>& list = c.module.tentatives;
  for (auto i = list.begin(); i != list.end(); ++i) {
    if (i->listing.empty() && i->name == name) {
      list.erase(i);
      return true;
    }
  }
  return false;
}

}  // namespace

// The zeros of the definitions that waited, as they would have been
// written where they stand: the module's next text follows them.
void write_tentatives(Compilation& c) {
  if (c.module.tentatives.empty()) return;
  for (const TentativeDefinition& t : c.module.tentatives) {
    if (!t.listing.empty()) {
      write_char(c.emit, ';', c.options.listing_unit);
      write_str(c.emit, t.listing.c_str(), c.options.listing_unit);
      continue;
    }
    if (t.is_public) {
      public_name(c.emit, t.name.c_str());
    } else {
      private_name(c.emit, t.name.c_str());
    }
    if (is_pointer_array(c, t.type)) {
      data_directive(c.emit, 2);
      for (int i = 0; i < c.types[t.type].length; ++i) {
        if (i != 0) out_byte(c.emit, ',');
        out_byte(c.emit, '0');
      }
      new_line(c.emit);
      continue;
    }
    const DataShape shape = data_shape(c, t.type, false);
    if (shape.identity == kPointer) {
      dump_zeros(c.emit, 2, 1);
    } else {
      zero_values(c, shape.unit, shape.dimension);  // a long as two words
    }
  }
  c.module.tentatives.clear();
}

// file-declaration: specifiers declarator [ "=" initialiser ]
//                   { "," declarator [ "=" initialiser ] } ";"
//                 | specifiers function-declarator body
int declare_global(Compilation& c, int storage_class) {
  return declare_globals(c, storage_class, false);
}

int declare_globals(Compilation& c, int storage_class, bool of_int) {
  Specifiers specifiers;
  if (!read_specifiers(c, specifiers) && storage_class != kExternal && !of_int) return 0;
  if (specifiers.storage == kExternal) storage_class = kExternal;
  for (bool first = true;; first = false) {
    if (at_statement_end(c)) break;
    Declarator d;
    read_declarator(c, specifiers.type, d, false);
    if (specifiers.is_typedef) {
      define_typedef(c, d);
      if (!match(c, ",")) break;
      continue;
    }
    if (first && d.function && d.named && storage_class != kExternal && at_function_body(c)) {
      write_tentatives(c);
      define_declared_function(c, d, specifiers.has_type, specifiers.storage != kStatic);
      return 1;
    }
    TypeId type = d.type;
    // The dialect reads "(*f)()" at file level as a function.
    if (!c.options.c_mode && d.parenthesised_pointer && c.types.is_pointer(type) &&
        c.types.is_function(c.types.target(type))) {
      type = c.types.target(type);
    }
    if (storage_class != kExternal && incomplete_object(c, type)) type = basic::kInt;
    const bool function = c.types.is_function(type);
    uint8_t* known = d.named ? find_global(c, d.name) : nullptr;
    // C's extern declares what is defined elsewhere unless defined here
    // after it: its EXTRN line waits for a use.
    const bool deferred_extern = storage_class == kExternal && c.options.c_mode;
    const bool declared_before =
        known != nullptr && (vek::storage_class(known) == kDeclaredExternal ||
                             vek::storage_class(known) == kUsedExternal);
    const bool initialised = at_initialiser(c);
    // In C an object declared again is the same object: a definition
    // without initialiser ("int x; int x;") or an extern declaration adds
    // nothing, and one with an initialiser is its definition while the
    // first one's zeros are still waiting ("int x; int x = 5;").
    bool redefined = false;
    if (c.options.c_mode && known != nullptr && (function || identity(known) != kFunction) &&
        vek::storage_class(known) != kImplicitExternal &&
        !compatible_types(c, symbol_type(c, known), type)) {
      error(c, ("conflicting types for " + std::string(d.name)).c_str());
    } else if (c.options.c_mode && known != nullptr && !function && !declared_before &&
               identity(known) != kFunction) {
      if (storage_class == kExternal || !initialised) {
        if (!match(c, ",")) break;
        continue;
      }
      redefined = take_tentative(c, d.name);
    }
    // A function may be declared again (a prototype, then its definition),
    // and so may an extern object of C mode, which may then be defined.
    if (known != nullptr && !(function && identity(known) == kFunction) && !redefined &&
        !(declared_before && (deferred_extern || storage_class != kExternal))) {
      already_defined(c);
    }
    const DataShape shape = data_shape(c, type, type != d.type);
    int id = shape.identity;
    const int element = shape.element;
    const int unit = shape.unit;
    const int dimension = shape.dimension;
    // A function's record keeps the type word it was declared with.
    const int type_byte =
        function ? (c.types.size(c.types.target(type)) == 1 ? kCharType : kIntType) : element;
    const bool tentative = c.options.c_mode && known == nullptr && !function &&
                           storage_class != kExternal && !initialised && is_tentative_type(c, type);
    if (!tentative && !deferred_extern && !(function && storage_class != kExternal)) {
      write_tentatives(c);
    }
    // In C an object's name is in scope in its own initialiser ("struct
    // node ring[2] = {{1, ring + 1}, {2, ring}};"): its record is entered
    // before the data is read, and completed after it.
    uint8_t* entered = nullptr;
    if (c.options.c_mode && known == nullptr && !function && initialised &&
        storage_class != kExternal && !deferred_extern) {
      entered = add_symbol(c, d.name, id, type_byte, dimension, kGlobalTable, storage_class);
      remember_type(c, entered, type);
    }
    if (deferred_extern) {
    } else if (tentative) {
      c.module.tentatives.push_back({d.name, type, specifiers.storage != kStatic, ""});
    } else if (storage_class == kExternal) {
      external(c.emit, d.name, id, type_byte, dimension);
    } else if (c.options.c_mode && c.types.is_pointer(type) && at_address_initialiser(c)) {
      // "char *p = buf;", "int *q = &n;": the address of a file-level object
      // or function, one word of data.
      pointer_array_data(c, 1, d.name, specifiers.storage != kStatic);
    } else if (is_aggregate(c, type) && at_initialiser(c)) {
      type = aggregate_data(c, type, d.name, specifiers.storage != kStatic);
    } else if (is_pointer_array(c, type)) {
      const DataWritten written =
          pointer_array_data(c, c.types[type].length, d.name, specifiers.storage != kStatic);
      if (c.types[type].length <= 0)
        type = c.types.array_of(c.types.target(type), written.bytes / 2);
    } else if (!function) {
      const DataWritten written =
          global_initialiser(c, unit, id, dimension, d.name, specifiers.storage != kStatic);
      id = written.identity;
      if (id == kPointer && c.types.kind(type) == TypeKind::kArray) {
        type = c.types.pointer_to(c.types.target(type));
      } else if (c.types.kind(type) == TypeKind::kArray && c.types[type].length <= 0 &&
                 written.bytes > 0) {
        // "int v[] = {1, 2, 3};": the initialiser completes the type.
        const TypeId element_type = c.types.target(type);
        type = c.types.array_of(element_type, written.bytes / c.types.size(element_type));
      }
    }
    // A prototype declares a function of another module until one defines it
    // here; the dialect's "f();" one of this module.
    const int record_class =
        deferred_extern || (function && storage_class != kExternal && c.types[type].prototyped)
            ? kDeclaredExternal
            : storage_class;
    if (entered != nullptr) {
      set_identity(entered, id);
      set_value(entered, dimension);
      set_storage_class(entered, record_class);
      remember_type(c, entered, type);
    } else if (known == nullptr) {
      remember_type(c, add_symbol(c, d.name, id, type_byte, dimension, kGlobalTable, record_class),
                    type);
    } else if (function) {
      remember_type(c, known, type);
    } else if ((declared_before && storage_class != kExternal) || redefined) {
      // Defined here after its extern declaration.
      set_identity(known, id);
      set_value(known, dimension);
      set_storage_class(known, storage_class);
      remember_type(c, known, type);
    }
    if (!match(c, ",")) break;
  }
  require_semicolon(c);
  return 1;
}

// Writes the PUBLIC line (unless static), the label and the data of one
// definition; returns the identity it ends with (an unsized object without
// initialiser becomes a pointer holding 0).
DataWritten global_initialiser(Compilation& c, int size, int identity, int dimension,
                               const char* name, bool is_public) {
  c.function.literal_index = 0;
  int counter = dimension != 0 ? dimension : -1;
  const int first_counter = counter;
  if (is_public) {
    public_name(c.emit, name);
  } else {
    private_name(c.emit, name);
  }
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
  zero_values(c, size, counter);
  return {identity, c.function.literal_index + (counter > 0 ? counter * size : 0)};
}

// pointer-array-initialiser: "{" ( string-literal | name | constant ) { "," ... } "}"
// The data of an array of pointers: a word for each element, the address of
// a string (written after the array under a label of its own), of a
// function or file-level object named, or a constant; the elements not
// given are 0. An unsized array takes the initialiser's count.
DataWritten pointer_array_data(Compilation& c, int length, const char* name, bool is_public) {
  if (is_public) {
    public_name(c.emit, name);
  } else {
    private_name(c.emit, name);
  }
  struct Element {
    InitialCell cell;
    std::vector<uint8_t> bytes;  // of its string
  };
  std::vector<Element> elements;
  if (match(c, "=")) {
    const bool braced = match(c, "{");
    for (;;) {
      if (braced && match(c, "}")) break;
      Element e;
      c.function.literal_index = 0;
      address_element(c, e.cell, &e.bytes);
      elements.push_back(std::move(e));
      if (length > 0 && static_cast<int>(elements.size()) > length) error(c, "missing token");
      if (!braced) break;
      if (!match(c, ",")) {
        need_token(c, "}");
        break;
      }
    }
  }
  const int count = length > 0 ? length : static_cast<int>(elements.size());
  if (count == 0) elements.emplace_back();  // an unsized array without data: one word
  const int words = count > 0 ? count : 1;
  data_directive(c.emit, 2);
  for (int i = 0; i < words; ++i) {
    if (i != 0) out_byte(c.emit, ',');
    const Element* e = i < static_cast<int>(elements.size()) ? &elements[size_t(i)] : nullptr;
    write_cell(c.emit, e != nullptr ? &e->cell : nullptr, 2);
  }
  new_line(c.emit);
  for (const Element& e : elements) {
    if (e.cell.label == 0) continue;
    put_label(c.emit, e.cell.label);
    std::copy(e.bytes.begin(), e.bytes.end(), c.function.literals.begin());
    c.function.literal_index = static_cast<int>(e.bytes.size());
    dump_values(c.emit, c.function, 1);
  }
  c.function.literal_index = 0;
  return {kArray, 2 * words};
}

// local-declaration: specifiers declarator [ "=" expression ]
//                    { "," declarator [ "=" expression ] }
// Before the block's first statement the locals are counted and reserved
// together; a declaration after a statement, or one with an initialiser,
// reserves each local as it comes.
void declare_local(Compilation& c) {
  Specifiers specifiers;
  read_specifiers(c, specifiers);
  for (;;) {
    if (at_statement_end(c)) return;
    Declarator d;
    read_declarator(c, specifiers.type, d, false);
    TypeId type = d.type;
    if (specifiers.is_typedef) {
      define_typedef(c, d);
      if (!match(c, ",")) return;
      continue;
    }
    if (d.named && declared_in_block(c, d.name)) already_defined(c);
    if (specifiers.storage == kExternal && !c.types.is_function(type)) {
      block_extern(c, d, type);
      if (!match(c, ",")) return;
      continue;
    }
    if (incomplete_object(c, type)) type = basic::kInt;
    if (specifiers.storage == kStatic && !c.types.is_function(type)) {
      static_local(c, d, type);
      if (!match(c, ",")) return;
      continue;
    }
    if (c.types.is_function(type)) {
      // A function declared in a block is the file's.
      if (d.named && find_global(c, d.name) == nullptr) {
        remember_type(
            c, add_symbol(c, d.name, kFunction, kIntType, 0, kGlobalTable, kDeclaredExternal),
            type);
      }
      if (!match(c, ",")) return;
      continue;
    }
    if ((is_aggregate(c, type) || at_braced_initialiser(c)) && at_initialiser(c) &&
        !at_record_value(c, type)) {
      initialised_local_aggregate(c, d, type);
      if (!match(c, ",")) return;
      continue;
    }
    if (c.types.kind(type) == TypeKind::kArray && c.types[type].length <= 0) {
      // An unsized local array is a pointer.
      type = c.types.pointer_to(c.types.target(type));
    }
    const int size =
        c.types.is_record(type) ? stack_size(c, type)
        : c.types.kind(type) == TypeKind::kArray || c.types.size(type) == 1 || c.types.is_long(type)
            ? c.types.size(type)
            : 2;
    skip_blanks(c);
    const bool initialised = c.source.ch == '=' && c.source.nch != '=';
    if (initialised && c.function.declared_bytes >= 0) reserve_locals(c);
    int offset;
    if (c.function.declared_bytes < 0) {
      adjust_stack(c.emit, c.function, c.function.stack_level - size);
      offset = c.function.stack_level;
    } else {
      c.function.declared_bytes += size;
      offset = c.function.stack_level - c.function.declared_bytes;
    }
    const RecordBytes bytes = record_bytes(c.types, type);
    uint8_t* entry =
        add_symbol(c, d.name, bytes.identity, bytes.type, offset, kLocalTable, kAutomatic);
    remember_type(c, entry, type);
    if (initialised) {
      take_char(c);
      initialise_local(c, entry, type);
    }
    if (!match(c, ",")) return;
  }
}

}  // namespace vek
