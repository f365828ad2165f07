// The type table: the basic types, and derived types made once each.
#include "compiler/types/types.h"

namespace vek {

namespace {

Type basic_type(TypeKind kind, int size, bool is_unsigned) {
  Type t;
  t.kind = kind;
  t.size = size;
  t.align = size >= 2 ? 2 : 1;
  t.is_unsigned = is_unsigned;
  return t;
}

}  // namespace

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
  pointer_of_[static_cast<size_t>(target)] = id;
  return id;
}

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

}  // namespace vek
