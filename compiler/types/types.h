// The types of C on the 8086: a table of type records, each with its kind,
// size, alignment and signedness, the type it is built on (the target of a
// pointer, the element of an array, the return type of a function), an
// array's length, a function's parameters and a struct's or union's members.
//
// A type is named by its index in the compilation's table (a TypeId), so
// that records may refer to each other (a struct that points at itself) and
// equal derived types are one record: the table keeps one pointer type per
// target. The basic types sit at fixed indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

using TypeId = int;
constexpr TypeId kNoType = -1;

enum class TypeKind : uint8_t {
  kVoid,
  kChar,  // char, signed char, unsigned char
  kShort,
  kInt,
  kLong,
  kPointer,
  kArray,
  kFunction,
  kStruct,
  kUnion,
};

// The basic types, at these indices in every table.
namespace basic {
constexpr TypeId kVoid = 0;
constexpr TypeId kChar = 1;  // signed, as the 8086's CBW extends it
constexpr TypeId kUnsignedChar = 2;
constexpr TypeId kShort = 3;
constexpr TypeId kUnsignedShort = 4;
constexpr TypeId kInt = 5;
constexpr TypeId kUnsigned = 6;
constexpr TypeId kLong = 7;
constexpr TypeId kUnsignedLong = 8;
constexpr TypeId kCount = 9;
static_assert(kUnsignedLong == kLong + 1, "the long types side by side");
}  // namespace basic

// A member of a struct or union, at its byte offset. A bit-field takes
// `width` bits of the 16-bit unit at the offset, from bit `bit` up (width 0:
// not a bit-field); its type says whether it reads back with its sign.
struct Member {
  std::string name;
  TypeId type = kNoType;
  int offset = 0;
  int bit = 0;
  int width = 0;
};

struct Type {
  TypeKind kind = TypeKind::kInt;
  int size = 0;   // bytes; 0 while incomplete (void, an unsized array, a struct not yet defined)
  int align = 1;  // 1 for char and arrays of char, else 2
  bool is_unsigned = false;
  TypeId target =
      kNoType;      // pointer: the type pointed at; array: the element; function: the return
  int length = -1;  // array: the number of elements, -1 unsized
  // Functions: the parameter types, when a prototype gave them.
  std::vector<TypeId> parameters;
  bool prototyped = false;  // declared with a parameter list (f(void) has none in it)
  bool variadic = false;    // the list ends in "..."
  // Structs and unions: the tag (empty for none) and the members in order;
  // complete once the member list has been read.
  std::string tag;
  std::vector<Member> members;
  bool complete = false;
};

class TypeTable {
 public:
  TypeTable();

  const Type& operator[](TypeId id) const { return types_[static_cast<size_t>(id)]; }
  TypeKind kind(TypeId id) const { return (*this)[id].kind; }
  int size(TypeId id) const { return (*this)[id].size; }
  TypeId target(TypeId id) const { return (*this)[id].target; }

  // Derived types: one record for each distinct one.
  TypeId pointer_to(TypeId target);
  TypeId array_of(TypeId element, int length);
  // A function type without a prototype (K&R), or with the parameter list.
  TypeId function_returning(TypeId result);
  TypeId function_type(TypeId result, const std::vector<TypeId>& parameters, bool variadic);
  // A struct or union (kind) of the tag, incomplete until complete_record
  // lays out its members: each struct member in order, a char (or an array
  // of chars, or a record of them) on any byte, any other on an even
  // offset; a union's all at 0. The size is rounded up to even when a
  // member needs an even offset.
  TypeId new_record(TypeKind kind, const std::string& tag);
  void complete_record(TypeId record, std::vector<Member> members);
  // The member of the name, or null.
  const Member* find_member(TypeId record, const std::string& name) const;

  // The types a symbol record of the dialect's kinds stands for (an array
  // of unknown length: the record does not keep it), made with the table.
  struct RecordTypes {
    TypeId char_pointer, int_pointer, char_array, int_array, int_function;
  };
  const RecordTypes& record_types() const { return record_types_; }

  // Classes of types, as C's rules name them.
  bool is_integer(TypeId id) const {
    const TypeKind k = kind(id);
    return k == TypeKind::kChar || k == TypeKind::kShort || k == TypeKind::kInt ||
           k == TypeKind::kLong;
  }
  bool is_pointer(TypeId id) const { return kind(id) == TypeKind::kPointer; }
  // A pointer, or an array, which a value of it becomes.
  bool is_address(TypeId id) const {
    return kind(id) == TypeKind::kPointer || kind(id) == TypeKind::kArray;
  }
  bool is_function(TypeId id) const { return kind(id) == TypeKind::kFunction; }
  // The basic types, most values' types, are told apart without a look at
  // the table.
  bool is_record(TypeId id) const {
    return id >= basic::kCount && (kind(id) == TypeKind::kStruct || kind(id) == TypeKind::kUnion);
  }
  bool is_unsigned(TypeId id) const { return (*this)[id].is_unsigned; }
  // A long or unsigned long: a value of two words. They are the only types
  // of their kind, at fixed indices, so the index tells without a look at
  // the table (the test runs for every operand of every operator).
  static constexpr bool is_long(TypeId id) {
    return static_cast<unsigned>(id - basic::kLong) <= basic::kUnsignedLong - basic::kLong;
  }
  // The size of what a pointer or array value points at: the step of its
  // arithmetic (0 for anything else).
  int element_size(TypeId id) const { return is_address(id) ? size(target(id)) : 0; }

 private:
  TypeId add(const Type& t);
  std::vector<Type> types_;
  // For each type, the pointer type to it (kNoType until asked for).
  std::vector<TypeId> pointer_of_;
  RecordTypes record_types_{};
};

}  // namespace vek
