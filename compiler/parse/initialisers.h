// Initialisers of objects of any type: one walker that follows the type
// (arrays element by element, structs member by member, a union's first
// member) through nested braces, elided braces, strings and designators,
// into an image of the object's bytes; and the data written from it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "compiler/compilation.h"

namespace vek {

// One scalar of the object that the initialiser gave: a char or a word at
// its offset, a number or an address.
struct InitialCell {
  int width = 2;     // 1 or 2 bytes
  int value = 0;     // a number (the low byte of a char's)
  int label = 0;     // the address of a string written after the object, or 0
  std::string name;  // the address of a named object or function, or empty
  int addend = 0;    // bytes past the named object's address
};

// A string a pointer of the object points at: its label and bytes.
struct PointedString {
  int label = 0;
  std::vector<uint8_t> bytes;
};

// What an initialiser makes of an object.
struct ObjectImage {
  TypeId type = kNoType;             // an unsized array completed by the initialiser
  std::map<int, InitialCell> cells;  // the scalars given, by offset
  std::map<int, int> union_members;  // a union's offset -> the member initialised
  std::vector<PointedString> strings;
  // An automatic object's parts that are not constants: the code that
  // stores them, to run after the object has its constant image.
  std::string stores;
};

// initialiser: "{" initialiser-list "}" | string-literal | expression
// (after "="). With `automatic_level` null the object is static and every
// part must be constant; else the object lies at that stack level (its
// size given) and the parts that are not constants are stored by code.
ObjectImage read_initialiser(Compilation& c, TypeId type, const int* automatic_level);

// The object's data after its label: the given parts as values, the
// others as zeros, then the strings its pointers point at. `one_row` writes
// the words of an array of pointers on one line.
void write_object_data(Compilation& c, const ObjectImage& image, bool one_row);

// One value of a data line: the cell's number or address, 0 for none.
void write_cell(Emitter& e, const InitialCell* cell, int width);

// Writes generated text kept aside (lines ending in line feeds).
void write_kept_text(Compilation& c, const std::string& text);

// Whether the type takes an initialiser list: an array, struct or union.
bool is_aggregate(const Compilation& c, TypeId type);

// address-element: string-literal | "&" name { "[" constant "]" }
//                | name [ ( "+" | "-" ) constant ] | constant-expression
// A pointer's constant value in static data: a string's address, a named
// object's or function's (an element's of an array), or a number.
void address_element(Compilation& c, InitialCell& cell, std::vector<uint8_t>* string_bytes);

}  // namespace vek
