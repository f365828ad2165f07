// The type table: the basic types, and derived types made once each.
#include "compiler/types/types.h"

#include <algorithm>

namespace vek {

namespace {

// Alignment stops at 2, so a 4-byte long needs only an even offset, and void with size 0 gets 1.
Type basic_type(TypeKind kind, int size, bool is_unsigned) {
  Type t;
  t.kind = kind;
  t.size = size;
  t.align = size >= 2 ? 2 : 1;
  t.is_unsigned = is_unsigned;
  return t;
}

}  // namespace

// The basic types go in first because add hands out indices in sequence. The derived types made
// afterwards therefore start at basic::kCount, where the searches in array_of and
// function_returning begin.
TypeTable::TypeTable() {
  // In the order of the indices in basic::.
  add(basic_type(TypeKind::kVoid, 0, false));
  add(basic_type(TypeKind::kChar, 1, false));
  add(basic_type(TypeKind::kChar, 1, true));
  add(basic_type(TypeKind::kShort, 2, false));
  add(basic_type(TypeKind::kShort, 2, true));
  add(basic_type(TypeKind::kInt, 2, false));
  add(basic_type(TypeKind::kInt, 2, true));
  add(basic_type(TypeKind::kLong, 4, false));
  add(basic_type(TypeKind::kLong, 4, true));
  record_types_.char_pointer = pointer_to(basic::kChar);
  record_types_.int_pointer = pointer_to(basic::kInt);
  record_types_.char_array = array_of(basic::kChar, -1);
  record_types_.int_array = array_of(basic::kInt, -1);
  record_types_.int_function = function_returning(basic::kInt);
}

// Both vectors grow together, so a TypeId indexes either one. Growth may move their storage: a
// reference to an entry must not be held across this call.
TypeId TypeTable::add(const Type& t) {
  types_.push_back(t);
  pointer_of_.push_back(kNoType);
  return static_cast<TypeId>(types_.size() - 1);
}

TypeId TypeTable::pointer_to(TypeId target) {
  const TypeId known = pointer_of_[static_cast<size_t>(target)];
  if (known != kNoType) return known;
  Type t = basic_type(TypeKind::kPointer, 2, true);
  t.target = target;
  const TypeId id = add(t);
  // Indexed afresh, since add has just grown pointer_of_.
  pointer_of_[static_cast<size_t>(target)] = id;
  return id;
}

// The length is part of the match, so int[3] (size 6) and int[] (length -1, size 0) are separate
// records.
TypeId TypeTable::array_of(TypeId element, int length) {
  for (size_t i = basic::kCount; i < types_.size(); ++i) {
    const Type& t = types_[i];
    if (t.kind == TypeKind::kArray && t.target == element && t.length == length) {
      return static_cast<TypeId>(i);
    }
  }
  Type t;
  t.kind = TypeKind::kArray;
  t.target = element;
  t.length = length;
  t.align = (*this)[element].align;
  t.size = length > 0 ? length * size(element) : 0;
  return add(t);
}

TypeId TypeTable::function_returning(TypeId result) {
  for (size_t i = basic::kCount; i < types_.size(); ++i) {
    const Type& t = types_[i];
    if (t.kind == TypeKind::kFunction && t.target == result && !t.prototyped) {
      return static_cast<TypeId>(i);
    }
  }
  Type t;
  t.kind = TypeKind::kFunction;
  t.target = result;
  return add(t);
}

// Adds a record at each call without a search, so two equal prototypes get different ids.
TypeId TypeTable::function_type(TypeId result, const std::vector<TypeId>& parameters,
                                bool variadic) {
  Type t;
  t.kind = TypeKind::kFunction;
  t.target = result;
  t.parameters = parameters;
  t.prototyped = true;
  t.variadic = variadic;
  return add(t);
}

TypeId TypeTable::new_record(TypeKind kind, const std::string& tag) {
  Type t;
  t.kind = kind;
  t.tag = tag;
  return add(t);
}

// Member sizes and alignments are read here, so the member types must have theirs by now. The
// reference t stays valid because nothing in the loop adds a type.
void TypeTable::complete_record(TypeId record, std::vector<Member> members) {
  Type& t = types_[static_cast<size_t>(record)];
  const bool is_union = t.kind == TypeKind::kUnion;
  int align = 1;
  int end = 0;  // the first byte past the members laid out so far
  // The 16-bit unit the last bit-field went into, and the bits it has used.
  int unit = -1;
  int used = 16;
  for (Member& m : members) {
    const Type& of = (*this)[m.type];
    if (of.align > align) align = of.align;
    if (m.width > 0) {
      align = 2;
      if (is_union) {
        m.offset = 0;
        m.bit = 0;
        if (end < 2) end = 2;
        continue;
      }
      // A bit-field never straddles two units. Widths 5, 9 and 4 from offset 0 give bits 0 and 5
      // of the unit at 0; then 14 + 4 exceeds 16, so the third takes bit 0 of the unit at 2.
      if (unit < 0 || used + m.width > 16) {
        unit = (end + 1) & ~1;
        used = 0;
        end = unit + 2;
      }
      m.offset = unit;
      m.bit = used;
      used += m.width;
      continue;
    }
    if (m.name.empty()) {
      // An unnamed bit-field of width 0: the next one starts a new unit.
      unit = -1;
      continue;
    }
    // An ordinary member closes the open unit, so a later bit-field starts another one past it.
    unit = -1;
    if (is_union) {
      m.offset = 0;
      if (of.size > end) end = of.size;
      continue;
    }
    // For char, int, char the offsets are 0, 2 and 4; end is then 5 and the size below rounds to
    // 6.
    m.offset = of.align == 2 ? (end + 1) & ~1 : end;
    end = m.offset + of.size;
  }
  t.align = align;
  t.size = align == 2 ? (end + 1) & ~1 : end;
  // The unnamed bit-fields only placed the others.
  members.erase(std::remove_if(members.begin(), members.end(),
                               [](const Member& m) { return m.name.empty(); }),
                members.end());
  t.members = std::move(members);
  t.complete = true;
}

// A record not yet completed has no members, so the result is null.
const Member* TypeTable::find_member(TypeId record, const std::string& name) const {
  for (const Member& m : (*this)[record].members) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

}  // namespace vek
