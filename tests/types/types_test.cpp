// The type table: the basic types of C with a 16-bit int, and derived types
// that are one record each however often they are asked for.
#include "compiler/types/types.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(Types, BasicTypesHaveTheSizesAndSignsOfTheEightySixModel) {
  const TypeTable t;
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
    EXPECT_EQ(t.is_integer(k.id), k.id != basic::kVoid);
  }
}

TEST(Types, DerivedTypesAreMadeOnceAndSizedFromTheirElement) {
  TypeTable t;
  const TypeId char_pointer = t.pointer_to(basic::kChar);
  EXPECT_EQ(t.pointer_to(basic::kChar), char_pointer);
  EXPECT_NE(t.pointer_to(basic::kInt), char_pointer);
  const TypeId argv = t.pointer_to(char_pointer);  // char **
  EXPECT_EQ(t.target(argv), char_pointer);
  EXPECT_EQ(t.size(argv), 2);
  EXPECT_EQ(t.element_size(argv), 2);
  EXPECT_EQ(t.element_size(char_pointer), 1);

  const TypeId big = t.array_of(basic::kChar, 40000);  // up to the segment
  EXPECT_EQ(t.size(big), 40000);
  EXPECT_EQ(t[big].align, 1);
  EXPECT_EQ(t.array_of(basic::kChar, 40000), big);
  const TypeId longs = t.array_of(basic::kLong, 3);
  EXPECT_EQ(t.size(longs), 12);
  EXPECT_EQ(t[longs].align, 2);
  EXPECT_EQ(t.element_size(longs), 4);
  const TypeId matrix = t.array_of(t.array_of(basic::kInt, 4), 3);  // int m[3][4]
  EXPECT_EQ(t.size(matrix), 24);
  EXPECT_EQ(t.element_size(matrix), 8);
  EXPECT_EQ(t.size(t.array_of(basic::kInt, -1)), 0);  // unsized: incomplete

  EXPECT_TRUE(t.is_address(big));
  EXPECT_TRUE(t.is_address(argv));
  EXPECT_FALSE(t.is_address(basic::kLong));
  EXPECT_EQ(t.element_size(basic::kInt), 0);
}

TEST(Types, FunctionTypesKeepTheirPrototype) {
  TypeTable t;
  const TypeId kr = t.function_returning(basic::kInt);
  EXPECT_EQ(t.function_returning(basic::kInt), kr);
  EXPECT_FALSE(t[kr].prototyped);
  const TypeId printf_like =
      t.function_type(basic::kInt, {t.pointer_to(basic::kChar)}, /*variadic=*/true);
  EXPECT_TRUE(t[printf_like].prototyped);
  EXPECT_TRUE(t[printf_like].variadic);
  ASSERT_EQ(t[printf_like].parameters.size(), 1u);
  EXPECT_EQ(t.target(printf_like), basic::kInt);
  const TypeId no_parameters = t.function_type(basic::kVoid, {}, false);  // f(void)
  EXPECT_TRUE(t[no_parameters].prototyped);
  EXPECT_TRUE(t[no_parameters].parameters.empty());
  EXPECT_NE(no_parameters, t.function_returning(basic::kVoid));
}

}  // namespace
}  // namespace vek
