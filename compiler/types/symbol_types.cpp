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

// The number of the hashed global slot that is `entry`, or -1 for a record
// elsewhere. An array stands beside the slots: a name met in an expression
// is most often a global's, and finds its type without a search.
int slot_number(const Compilation& c, const uint8_t* entry) {
  const uint8_t* const slots = c.symbols.globals.data();
  if (entry < slots || entry >= slots + c.symbols.globals.size()) return -1;
  return static_cast<int>(entry - slots) / kGlobalSlotSize;
}

// The offset of a local entry in the local table, or -1 for a record
// elsewhere.
int local_offset(const Compilation& c, const uint8_t* entry) {
  const uint8_t* const locals = c.symbols.locals.data();
  if (entry < locals || entry >= locals + kLocalTableSize) return -1;
  return static_cast<int>(entry - locals);
}

}  // namespace

TypeId local_symbol_type(const Compilation& c, const uint8_t* entry) {
  if (!c.symbol_types.declared_locals.empty()) {
    const TypeId kept = c.symbols.local_types[static_cast<size_t>(entry - c.symbols.locals.data())];
    if (kept != 0) return kept - 1;
  }
  return record_type(c, entry);
}

TypeId symbol_type(const Compilation& c, const uint8_t* entry) {
  // A local first: most names an expression meets are a function's own.
  const int offset = local_offset(c, entry);
  if (offset >= 0) {
    const TypeId kept = c.symbols.local_types[static_cast<size_t>(offset)];
    return kept != 0 ? kept - 1 : record_type(c, entry);
  }
  const int slot = slot_number(c, entry);
  if (slot >= 0) {
    const std::vector<TypeId>& kept = c.symbol_types.slot_types;
    if (!kept.empty() && kept[static_cast<size_t>(slot)] != kNoType) {
      return kept[static_cast<size_t>(slot)];
    }
    return record_type(c, entry);
  }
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
    case TypeKind::kStruct:
    case TypeKind::kUnion:
      // A record's object is named by its address, as an array of bytes.
      return {kArray, kCharType};
    default:
      return {kVariable, types.size(type) == 1 ? kCharType : kIntType};
  }
}

void remember_type(Compilation& c, const uint8_t* entry, TypeId type) {
  if (entry == nullptr) return;  // a full table, already reported
  const int slot = slot_number(c, entry);
  if (slot >= 0) {
    std::vector<TypeId>& kept = c.symbol_types.slot_types;
    const bool told = record_type(c, entry) == type;
    if (kept.empty()) {
      if (told) return;
      kept.assign(static_cast<size_t>(kGlobalSlots), kNoType);
    }
    kept[static_cast<size_t>(slot)] = told ? kNoType : type;
    return;
  }
  const int offset = local_offset(c, entry);
  if (offset >= 0) {
    int32_t& kept = c.symbols.local_types[static_cast<size_t>(offset)];
    if (record_type(c, entry) == type) {
      kept = 0;
    } else {
      if (kept == 0) c.symbol_types.declared_locals.push_back(entry);
      kept = type + 1;
    }
    return;
  }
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
  std::vector<const uint8_t*>& locals = c.symbol_types.declared_locals;
  size_t kept = 0;
  for (const uint8_t* entry : locals) {
    if (entry >= from && entry < end) {
      c.symbols.local_types[static_cast<size_t>(entry - c.symbols.locals.data())] = 0;
    } else {
      locals[kept++] = entry;
    }
  }
  locals.resize(kept);
  if (!c.symbol_types.static_locals.empty()) forget_from(c.symbol_types.static_locals, from, end);
}

}  // namespace vek
