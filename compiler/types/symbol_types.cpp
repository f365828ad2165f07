// Symbol types: the record's bytes, and the declared types beside them.
#include "compiler/types/symbol_types.h"

#include "compiler/compilation.h"
#include "compiler/symbols/symbols.h"

namespace vek {

namespace {

// The type a record's bytes stand for (an array of unknown length: the
// record does not keep it).
TypeId record_type(const Compilation& c, const uint8_t* entry) {
  const TypeTable::RecordTypes& t = c.types.record_types();
  const bool chars = type(entry) == kCharType;
  switch (identity(entry)) {
    case kPointer:
      return chars ? t.char_pointer : t.int_pointer;
    case kArray:
      return chars ? t.char_array : t.int_array;
    case kFunction:
      return t.int_function;
    default:
      return chars ? basic::kChar : basic::kInt;
  }
}

}  // namespace

TypeId symbol_type(const Compilation& c, const uint8_t* entry) {
  // Programs of the dialect declare no such type: one test for them.
  if (!c.symbol_types.declared.empty()) {
    const auto found = c.symbol_types.declared.find(entry);
    if (found != c.symbol_types.declared.end()) return found->second;
  }
  return record_type(c, entry);
}

RecordBytes record_bytes(const TypeTable& types, TypeId type) {
  switch (types.kind(type)) {
    case TypeKind::kPointer:
      return {kPointer, types.element_size(type) == 1 ? kCharType : kIntType};
    case TypeKind::kArray:
      return {kArray, types.element_size(type) == 1 ? kCharType : kIntType};
    case TypeKind::kFunction:
      return {kFunction, kIntType};
    default:
      return {kVariable, types.size(type) == 1 ? kCharType : kIntType};
  }
}

void remember_type(Compilation& c, const uint8_t* entry, TypeId type) {
  if (entry == nullptr) return;  // a full table, already reported
  if (record_type(c, entry) == type) {
    c.symbol_types.declared.erase(entry);
  } else {
    c.symbol_types.declared[entry] = type;
  }
}

namespace {
template <typename Map>
void forget_from(Map& map, const uint8_t* from, const uint8_t* end) {
  for (auto i = map.begin(); i != map.end();) {
    if (i->first >= from && i->first < end) {
      i = map.erase(i);
    } else {
      ++i;
    }
  }
}
}  // namespace

void forget_local_types(Compilation& c, const uint8_t* from) {
  const uint8_t* end = c.symbols.locals.data() + kLocalTableSize;
  if (!c.symbol_types.declared.empty()) forget_from(c.symbol_types.declared, from, end);
  if (!c.symbol_types.static_locals.empty()) forget_from(c.symbol_types.static_locals, from, end);
}

}  // namespace vek
