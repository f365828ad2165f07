// The type of each symbol. A symbol record's bytes say how its object is
// moved (its identity: variable, pointer, array or function; its type byte:
// char or int) and so stand for the dialect's types by themselves; a symbol
// declared with a type those bytes cannot tell (a char **, a function with a
// prototype, an unsigned) has its type kept here, keyed by its record.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/types/types.h"

namespace vek {

struct Compilation;

struct SymbolTypes {
  // The hashed global slots' types by slot number (kNoType: the bytes tell
  // it; empty until one is kept); the locals' stand in the symbol area
  // (SymbolArea::local_types); the other globals' are here.
  std::vector<TypeId> slot_types;
  std::unordered_map<const uint8_t*, TypeId> declared;
  // The local entries given a type there (some perhaps reset since): a
  // block's end looks at these only.
  std::vector<const uint8_t*> declared_locals;
  // Names that typedef made type names, and enumeration constants, by name
  // (file scope: a later declaration of the name replaces them).
  std::unordered_map<std::string, TypeId> typedefs;
  std::unordered_map<std::string, int> enum_constants;
  // One bit per first character (its low six bits) of the names in each:
  // a name whose bit is clear is none of them, and needs no search.
  uint64_t typedef_initials = 0;
  uint64_t enum_initials = 0;
  static uint64_t initial_bit(char first) { return uint64_t{1} << (first & 63); }
  // The struct and union tags in scope, each with the block depth it was
  // declared at (0: file level); a block's declaration of a tag hides the
  // outer one until the block ends, and the outer one is kept here.
  struct Tag {
    TypeId type = kNoType;
    int depth = 0;
    int source = 0;  // the command-line argument of the source file it is declared in
  };
  std::unordered_map<std::string, Tag> tags;
  struct HiddenTag {
    std::string name;
    Tag outer;  // type kNoType: none
  };
  std::vector<HiddenTag> hidden_tags;
  // The records whose member lists are being read, the innermost last: a
  // member list may not define one of them again inside itself.
  std::vector<TypeId> open_records;
  // A static local's record and the hidden file-level record of its object.
  std::unordered_map<const uint8_t*, uint8_t*> static_locals;
};

// The type of the symbol's object (a function's type for a function).
TypeId symbol_type(const Compilation& c, const uint8_t* entry);
// The same for an entry of the local table (find_local's): while no local
// has a type kept, the record's bytes give it without a table access.
TypeId local_symbol_type(const Compilation& c, const uint8_t* entry);
// Keeps the type of a record whose bytes do not tell it whole (the bytes
// are set already, as record_bytes gives them or as the dialect has them).
void remember_type(Compilation& c, const uint8_t* entry, TypeId type);
// Forgets the types of the local records from `from` up: their block ended.
void forget_local_types(Compilation& c, const uint8_t* from);

// The identity and type byte a record of this type has.
struct RecordBytes {
  int identity;
  int type;
};
RecordBytes record_bytes(const TypeTable& types, TypeId type);

}  // namespace vek
