// The type table: the basic types of C with a 16-bit int, and derived types
// that are one record each however often they are asked for.
#include "compiler/types/types.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

// The table is const here, so every basic type has to exist as soon as it is constructed, without
// having been asked for.
TEST(Types, BasicTypesHaveTheSizesAndSignsOfTheEightySixModel) {
  const TypeTable t;
  // Columns after the id are kind, size in bytes, alignment and signedness. Signed and unsigned
  // variants share a kind, so the kind alone cannot tell them apart. No alignment goes above 2: a
  // long takes 4 bytes but still needs only an even address.
  const struct {
    const char* name;
    TypeId id;
    TypeKind kind;
    int size;
    int align;
    bool is_unsigned;
  } kCases[] = {
      {"void", basic::kVoid, TypeKind::kVoid, 0, 1, false},
      {"char (signed)", basic::kChar, TypeKind::kChar, 1, 1, false},
      {"unsigned char", basic::kUnsignedChar, TypeKind::kChar, 1, 1, true},
      {"short", basic::kShort, TypeKind::kShort, 2, 2, false},
      {"unsigned short", basic::kUnsignedShort, TypeKind::kShort, 2, 2, true},
      {"int", basic::kInt, TypeKind::kInt, 2, 2, false},
      {"unsigned", basic::kUnsigned, TypeKind::kInt, 2, 2, true},
      {"long", basic::kLong, TypeKind::kLong, 4, 2, false},
      {"unsigned long", basic::kUnsignedLong, TypeKind::kLong, 4, 2, true},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(t.kind(k.id), k.kind);
    EXPECT_EQ(t.size(k.id), k.size);
    EXPECT_EQ(t[k.id].align, k.align);
    EXPECT_EQ(t.is_unsigned(k.id), k.is_unsigned);
    // Void is the one row that must not count as an integer; the char rows must.
    EXPECT_EQ(t.is_integer(k.id), k.id != basic::kVoid);
  }
}

TEST(Types, DerivedTypesAreMadeOnceAndSizedFromTheirElement) {
  TypeTable t;
  const TypeId char_pointer = t.pointer_to(basic::kChar);
  // Asking again must give back the same id, which is what lets two types be compared by comparing
  // their ids.
  EXPECT_EQ(t.pointer_to(basic::kChar), char_pointer);
  EXPECT_NE(t.pointer_to(basic::kInt), char_pointer);
  const TypeId argv = t.pointer_to(char_pointer);  // char **
  EXPECT_EQ(t.target(argv), char_pointer);
  EXPECT_EQ(t.size(argv), 2);
  // The element is what the pointer points at: a char * of 2 bytes here, a char of 1 byte for
  // char_pointer on the next line.
  EXPECT_EQ(t.element_size(argv), 2);
  EXPECT_EQ(t.element_size(char_pointer), 1);

  // 40000 is above 32767, so a size held in a signed 16-bit value would come back negative.
  const TypeId big = t.array_of(basic::kChar, 40000);  // up to the segment
  EXPECT_EQ(t.size(big), 40000);
  EXPECT_EQ(t[big].align, 1);
  EXPECT_EQ(t.array_of(basic::kChar, 40000), big);
  const TypeId longs = t.array_of(basic::kLong, 3);
  EXPECT_EQ(t.size(longs), 12);
  EXPECT_EQ(t[longs].align, 2);
  EXPECT_EQ(t.element_size(longs), 4);
  // The inner array is 4 ints of 2 bytes, 8 in all, and the outer one is 3 of those, 24. The
  // element size is that of a whole row, not of an int.
  const TypeId matrix = t.array_of(t.array_of(basic::kInt, 4), 3);  // int m[3][4]
  EXPECT_EQ(t.size(matrix), 24);
  EXPECT_EQ(t.element_size(matrix), 8);
  // A count of -1 stands for a missing bound and must not be multiplied into the size, which would
  // give -2.
  EXPECT_EQ(t.size(t.array_of(basic::kInt, -1)), 0);  // unsized: incomplete

  // Arrays and pointers both count as addresses. A long does not, whatever its size, and a type
  // with no element reports an element size of 0.
  EXPECT_TRUE(t.is_address(big));
  EXPECT_TRUE(t.is_address(argv));
  EXPECT_FALSE(t.is_address(basic::kLong));
  EXPECT_EQ(t.element_size(basic::kInt), 0);
}

TEST(Types, FunctionTypesKeepTheirPrototype) {
  TypeTable t;
  // This form carries no prototype, yet it is shared like the other derived types: the same return
  // type gives the same id.
  const TypeId kr = t.function_returning(basic::kInt);
  EXPECT_EQ(t.function_returning(basic::kInt), kr);
  EXPECT_FALSE(t[kr].prototyped);
  const TypeId printf_like =
      t.function_type(basic::kInt, {t.pointer_to(basic::kChar)}, /*variadic=*/true);
  EXPECT_TRUE(t[printf_like].prototyped);
  EXPECT_TRUE(t[printf_like].variadic);
  ASSERT_EQ(t[printf_like].parameters.size(), 1u);
  // For a function type the target is its return type, as it is the pointed-to type for a pointer.
  EXPECT_EQ(t.target(printf_like), basic::kInt);
  const TypeId no_parameters = t.function_type(basic::kVoid, {}, false);  // f(void)
  EXPECT_TRUE(t[no_parameters].prototyped);
  EXPECT_TRUE(t[no_parameters].parameters.empty());
  // f(void) and f() must stay two types: the first promises that there are no parameters, the
  // second says nothing about them. Looking types up by return type and parameter list alone could
  // merge them.
  EXPECT_NE(no_parameters, t.function_returning(basic::kVoid));
}

// Each case: the members (name, type, bit-field width), then the record's
// size and each member's offset and first bit, worked by hand from the
// layout rule: a char (or chars, or a record of chars) on any byte, every
// other member on an even offset, the size rounded up to even when a member
// needs it; bit-fields from the lowest bit of 16-bit units.
TEST(Types, RecordsAreLaidOutInOrderOnEvenOffsetsButForChars) {
  TypeTable t;
  // Made and completed before the cases, because one of them uses it as a member and its size of 3
  // and alignment of 1 must be known when that record is laid out.
  const TypeId chars3 = t.new_record(TypeKind::kStruct, "c3");
  t.complete_record(chars3, {{"a", basic::kChar}, {"b", basic::kChar}, {"c", basic::kChar}});
  struct Laid {
    const char* name;
    int offset;
    int bit;
  };
  struct Case {
    const char* name;
    TypeKind kind;
    // In the bit-field rows the last number is the width. A member written without one is ordinary
    // and must not be taken for the explicit width 0 of the last case.
    std::vector<Member> members;
    int size;
    int align;
    std::vector<Laid> laid;
  };
  // For "char int char", c takes byte 0, byte 1 is skipped, i takes 2 and 3, d takes 4, and the
  // end at 5 is rounded up to 6. Widths 3, 5 and 8 fill one 16-bit unit exactly, while 10 and 7
  // make 17, so b opens a new unit at offset 2. In the last case the width 0 closes a's unit, b
  // takes bits 0 and 1 of the unit at 4, the unnamed field takes bits 2 to 5, and d lands on bit
  // 6.
  const Case kCases[] = {
      {"char int char",
       TypeKind::kStruct,
       {{"c", basic::kChar}, {"i", basic::kInt}, {"d", basic::kChar}},
       6,
       2,
       {{"c", 0, 0}, {"i", 2, 0}, {"d", 4, 0}}},
      {"chars only keep an odd size",
       TypeKind::kStruct,
       {{"c", basic::kChar}, {"s", t.array_of(basic::kChar, 4)}},
       5,
       1,
       {{"c", 0, 0}, {"s", 1, 0}}},
      {"a record of chars on any byte",
       TypeKind::kStruct,
       {{"c", basic::kChar}, {"r", chars3}, {"d", basic::kUnsignedChar}},
       5,
       1,
       {{"c", 0, 0}, {"r", 1, 0}, {"d", 4, 0}}},
      {"pointer after chars",
       TypeKind::kStruct,
       {{"s", t.array_of(basic::kChar, 3)}, {"p", t.pointer_to(basic::kInt)}},
       6,
       2,
       {{"s", 0, 0}, {"p", 4, 0}}},
      {"long on an even offset",
       TypeKind::kStruct,
       {{"c", basic::kChar}, {"l", basic::kLong}, {"d", basic::kChar}},
       8,
       2,
       {{"c", 0, 0}, {"l", 2, 0}, {"d", 6, 0}}},
      {"union of its largest member, rounded",
       TypeKind::kUnion,
       {{"c", basic::kChar}, {"i", basic::kInt}, {"s", t.array_of(basic::kChar, 3)}},
       4,
       2,
       {{"c", 0, 0}, {"i", 0, 0}, {"s", 0, 0}}},
      {"union of chars",
       TypeKind::kUnion,
       {{"s", t.array_of(basic::kChar, 5)}, {"c", basic::kChar}},
       5,
       1,
       {{"s", 0, 0}, {"c", 0, 0}}},
      {"bit-fields share a unit from bit 0",
       TypeKind::kStruct,
       {{"a", basic::kInt, 0, 0, 3}, {"b", basic::kUnsigned, 0, 0, 5}, {"c", basic::kInt, 0, 0, 8}},
       2,
       2,
       {{"a", 0, 0}, {"b", 0, 3}, {"c", 0, 8}}},
      {"a bit-field that does not fit starts the next unit",
       TypeKind::kStruct,
       {{"a", basic::kInt, 0, 0, 10}, {"b", basic::kInt, 0, 0, 7}, {"c", basic::kChar}},
       6,
       2,
       {{"a", 0, 0}, {"b", 2, 0}, {"c", 4, 0}}},
      {"a unit after a char is even; a width 0 ends the unit",
       TypeKind::kStruct,
       {{"c", basic::kChar},
        {"a", basic::kInt, 0, 0, 2},
        {"", basic::kInt, 0, 0, 0},
        {"b", basic::kInt, 0, 0, 2},
        {"", basic::kUnsigned, 0, 0, 4},
        {"d", basic::kUnsigned, 0, 0, 1}},
       6,
       2,
       {{"c", 0, 0}, {"a", 2, 0}, {"b", 4, 0}, {"d", 4, 6}}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    // The same name is used for each case, and each call must still give a fresh, incomplete
    // record: records are not shared by name and kind as pointers are by target.
    const TypeId r = t.new_record(k.kind, "r");
    EXPECT_FALSE(t[r].complete);
    EXPECT_EQ(t.size(r), 0);
    // The members in k are const, so the computed offsets and bits can only be read back from the
    // table.
    t.complete_record(r, k.members);
    EXPECT_TRUE(t[r].complete);
    EXPECT_TRUE(t.is_record(r));
    EXPECT_EQ(t.size(r), k.size);
    EXPECT_EQ(t[r].align, k.align);
    // In the last case six members go in and four are kept. A mismatch ends the test here.
    ASSERT_EQ(t[r].members.size(), k.laid.size());  // the unnamed ones only placed the others
    for (const Laid& m : k.laid) {
      const Member* found = t.find_member(r, m.name);
      // Ends the test on a missing member, since the next lines dereference the pointer.
      ASSERT_NE(found, nullptr) << m.name;
      EXPECT_EQ(found->offset, m.offset) << m.name;
      EXPECT_EQ(found->bit, m.bit) << m.name;
    }
    // A name that no member has gives null rather than some nearby member.
    EXPECT_EQ(t.find_member(r, "zz"), nullptr);
  }
  // An array of records steps by the record's size.
  EXPECT_EQ(t.size(t.array_of(chars3, 4)), 12);
  // The array takes its element's alignment, so 4 records of 3 bytes pack into 12 with no padding
  // and may start on an odd byte.
  EXPECT_EQ(t[t.array_of(chars3, 4)].align, 1);
}

}  // namespace
}  // namespace vek
