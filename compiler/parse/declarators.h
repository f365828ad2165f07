// The type syntax of declarations: the specifiers (type words, storage
// classes, qualifiers), declarators (pointers, arrays, functions, in any
// nesting) and the parameter lists of functions.
#pragma once

#include <vector>

#include "compiler/compilation.h"

namespace vek {

// What the words before the declarators say.
struct Specifiers {
  TypeId type = basic::kInt;
  bool has_type = false;    // a type word was written (else int is meant)
  int storage = kNoClass;   // kStatic or kExternal when written, else kNoClass
  bool is_typedef = false;  // the declarators name types
  bool any = false;         // at least one word was read
};

// Whether the text at the cursor begins with a declaration specifier.
bool at_specifier(Compilation& c);
// specifiers: { type-word | storage-class | qualifier }
// Reads the words (none: false) and reports the combinations C refuses and
// the types vek does not compile.
bool read_specifiers(Compilation& c, Specifiers& s);

// A function parameter: its name (empty in a prototype without one) and
// type, already adjusted (an array or function parameter is a pointer).
struct Parameter {
  char name[kSymbolNameSize] = {};
  TypeId type = kNoType;  // kNoType: a name of an identifier list, not yet declared
};

// What a function's parentheses hold.
struct ParameterList {
  std::vector<Parameter> parameters;
  bool prototyped = false;  // a list of declarations ("(void)" too), not of names
  bool variadic = false;    // ended by "..."
};

// parameters: ")" | "void" ")" | parameter { "," parameter } [ "," "..." ] ")"
//           | name { "," name } ")"   (after "(")
void read_parameter_list(Compilation& c, ParameterList& list);

struct Declarator {
  char name[kSymbolNameSize] = {};
  bool named = false;
  TypeId type = basic::kInt;
  // When the name itself is declared a function: its parameter list.
  bool function = false;
  ParameterList list;
  // The name was written as "(*name)": the dialect takes "(*f)()" at file
  // level for a function.
  bool parenthesised_pointer = false;
};

// declarator: { "*" { qualifier } } ( name | "(" declarator ")" | nothing )
//             { "[" [ size ] "]" | "(" parameters ")" }
// `base` is the type the specifiers gave. A missing name is reported
// unless `abstract` allows it.
void read_declarator(Compilation& c, TypeId base, Declarator& d, bool abstract);

// Whether the cursor stands on a "(" that opens a type name (a cast, or
// the operand of sizeof): a type word or typedef name follows it on the line.
bool at_parenthesised_type(Compilation& c);
// type-name: specifiers abstract-declarator
TypeId read_type_name(Compilation& c);

// At a name that no declaration made a type, symbol or macro, followed on
// the line by another name (or "*" and a name): a declaration whose type
// name is unknown. Reports "unknown type name X" and passes the name, so
// that the declaration can be read as one of an int.
bool skip_unknown_type_name(Compilation& c);

// Makes the declarator's name a type name (after "typedef").
void define_typedef(Compilation& c, const Declarator& d);

// The type of a parameter declared with this type: arrays and functions
// are passed as pointers.
TypeId adjusted_parameter(Compilation& c, TypeId type);

}  // namespace vek
