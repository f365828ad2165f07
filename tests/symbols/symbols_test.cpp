// The global and local symbol tables.
#include "compiler/symbols/symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

uint8_t* slot(Compilation& c, int index) { return global_start(c) + index * kGlobalSlotSize; }

TEST(Symbols, RecordLayoutIsByteExact) {
  Rig rig;
  uint8_t* e = add_symbol(*rig.c, "name", kArray, kCharType, -300, kGlobalTable, kExternal);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e[0], kArray);
  EXPECT_EQ(e[1], kCharType);
  EXPECT_EQ(e[2], kExternal);
  EXPECT_EQ(e[3], 0xD4);  // -300 little-endian
  EXPECT_EQ(e[4], 0xFE);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(e + 5)), "name");
  EXPECT_EQ(value(e), -300);
}

TEST(Symbols, ValuesReadBackSigned) {
  uint8_t b[2];
  const int kValues[] = {0, 1, -1, 0x1234, 32767, -32768};
  for (int v : kValues) {
    put_value(v, b, 2);
    EXPECT_EQ(get_value(b, 2), v);
  }
  put_value(200, b, 1);
  EXPECT_EQ(get_value(b, 1), -56);
}

TEST(Symbols, NamesAreSignificantToEightCharacters) {
  Rig rig;
  Compilation& c = *rig.c;
  uint8_t* e = add_symbol(c, "abcdefgh", kVariable, kIntType, 1, kGlobalTable, kStatic);
  EXPECT_EQ(find_global(c, "abcdefgh"), e);
  EXPECT_EQ(find_global(c, "abcdefghij"), e);  // a longer name hashes on its first 8
  EXPECT_EQ(find_global(c, "abcdefg"), nullptr);
  EXPECT_EQ(find_global(c, "abcdefgx"), nullptr);
  EXPECT_TRUE(names_equal("abcdefghij", "abcdefghXY"));
  EXPECT_FALSE(names_equal("ab", "abc"));
}

TEST(Symbols, RedeclaringAGlobalKeepsTheFirstEntry) {
  Rig rig;
  Compilation& c = *rig.c;
  uint8_t* first = add_symbol(c, "x", kVariable, kIntType, 1, kGlobalTable, kStatic);
  uint8_t* again = add_symbol(c, "x", kArray, kCharType, 9, kGlobalTable, kExternal);
  EXPECT_EQ(again, first);
  EXPECT_EQ(identity(first), kVariable);
  EXPECT_EQ(type(first), kIntType);
  EXPECT_EQ(value(first), 1);
}

// Hashes (h = 2h + c): "AD" and "BB" are 198, the last slot the search
// visits; "AE" is 199, which is slot 0.
TEST(Symbols, CollidingNamesTakeTheNextSlotsWrappingToTheFirst) {
  Rig rig;
  Compilation& c = *rig.c;
  EXPECT_EQ(add_symbol(c, "AD", kVariable, kIntType, 1, kGlobalTable, kStatic), slot(c, 198));
  EXPECT_EQ(add_symbol(c, "BB", kVariable, kIntType, 1, kGlobalTable, kStatic), slot(c, 0));
  EXPECT_EQ(add_symbol(c, "AE", kVariable, kIntType, 1, kGlobalTable, kStatic), slot(c, 1));
  EXPECT_EQ(find_global(c, "BB"), slot(c, 0));
  EXPECT_EQ(find_global(c, "AE"), slot(c, 1));
}

// The first 199 names take the hashed slots (the 200th is never filled);
// the others follow in the order they come, up to 4096 names in all.
TEST(Symbols, TheTableHoldsFourThousandNinetySixNames) {
  Rig rig;
  Compilation& c = *rig.c;
  std::vector<uint8_t*> records;
  for (int i = 0; i < kGlobalNames; ++i) {
    std::string name = "n" + std::to_string(i);
    records.push_back(add_symbol(c, name.c_str(), kVariable, kIntType, i, kGlobalTable, kStatic));
    ASSERT_NE(records.back(), nullptr) << name;
  }
  EXPECT_EQ(rig.console(), "");
  EXPECT_EQ(slot(c, 199)[0], 0);
  EXPECT_EQ(add_symbol(c, "extra", kVariable, kIntType, 1, kGlobalTable, kStatic), nullptr);
  EXPECT_NE(rig.console().find("**** global symbol table overflow\n"), std::string::npos);
  EXPECT_EQ(find_global(c, "extra"), nullptr);
  // Every record stays where it was put and is found by its name, the
  // second time through the record remembered for it.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kGlobalNames; ++i) {
      std::string name = "n" + std::to_string(i);
      ASSERT_EQ(find_global(c, name.c_str()), records[size_t(i)]) << name << " pass " << pass;
      EXPECT_EQ(value(records[size_t(i)]), i);
    }
  }
  // The walk of the module tail: the hashed slots in their order, then the
  // others as they came.
  std::vector<uint8_t*> walked;
  for_each_global(c, [&](uint8_t* record) { walked.push_back(record); });
  ASSERT_EQ(walked.size(), size_t(kGlobalNames));
  for (int i = 0; i + 1 < 199; ++i) EXPECT_LT(walked[size_t(i)], walked[size_t(i) + 1]);
  for (int i = 199; i < kGlobalNames; ++i) EXPECT_EQ(walked[size_t(i)], records[size_t(i)]);
}

TEST(Symbols, LocalsShadowGlobalsAndOuterLocals) {
  Rig rig;
  Compilation& c = *rig.c;
  uint8_t* global = add_symbol(c, "x", kVariable, kIntType, 1, kGlobalTable, kStatic);
  uint8_t* outer = add_symbol(c, "x", kVariable, kIntType, -2, kLocalTable, kAutomatic);
  add_symbol(c, "y", kVariable, kCharType, -3, kLocalTable, kAutomatic);
  uint8_t* block_top = c.symbols.local_top;
  uint8_t* inner = add_symbol(c, "x", kPointer, kCharType, -5, kLocalTable, kAutomatic);
  EXPECT_NE(outer, global);
  EXPECT_EQ(find_local(c, "x"), inner);
  cut_locals(c, block_top);  // the block ends
  EXPECT_EQ(find_local(c, "x"), outer);
  EXPECT_EQ(value(find_local(c, "y")), -3);
  EXPECT_EQ(find_local(c, "z"), nullptr);
  EXPECT_EQ(find_global(c, "x"), global);
}

// The local search goes through the entries of the name's hash (first
// character and length) only; every local entered must still be found, longer
// names by their first eight characters, after a block cut and after the
// table is emptied and filled again.
TEST(Symbols, LocalSearchFindsEveryLocalWhateverItsLengthAndNoOther) {
  Rig rig;
  Compilation& c = *rig.c;
  const char* const kNames[] = {"a", "ab", "b", "abcdefgh", "abcdefghij", "z9", "_"};
  for (int round = 0; round < 2; ++round) {
    clear_locals(c);
    for (const char* name : kNames) {
      add_symbol(c, name, kVariable, kIntType, 0, kLocalTable, kAutomatic);
    }
    for (const char* name : kNames) {
      uint8_t* e = find_local(c, name);
      ASSERT_NE(e, nullptr) << name << ", round " << round;
      EXPECT_TRUE(names_equal(reinterpret_cast<const char*>(e + kNameOffset), name)) << name;
    }
    EXPECT_NE(find_local(c, "abcdefghXY"), nullptr);  // the same first eight
    for (const char* absent : {"c", "abc", "abcdefg", "z", "ba", "a_"}) {
      EXPECT_EQ(find_local(c, absent), nullptr) << absent;
    }
  }
  uint8_t* kept = c.symbols.local_top;
  uint8_t* inner = add_symbol(c, "q", kVariable, kIntType, 0, kLocalTable, kAutomatic);
  EXPECT_EQ(find_local(c, "q"), inner);
  cut_locals(c, kept);  // the block ends
  EXPECT_EQ(find_local(c, "q"), nullptr);
  EXPECT_NE(find_local(c, "z9"), nullptr);
}

TEST(Symbols, LocalEntriesAreWalkedInOrder) {
  Rig rig;
  Compilation& c = *rig.c;
  uint8_t* a = add_symbol(c, "alpha", kVariable, kIntType, 0, kLocalTable, kAutomatic);
  uint8_t* b = add_symbol(c, "longername", kVariable, kIntType, 2, kLocalTable, kAutomatic);
  EXPECT_EQ(b, a + 5 + 5 + 1);
  EXPECT_EQ(next_local_entry(a), b);
  EXPECT_EQ(next_local_entry(b), c.symbols.local_top);
  EXPECT_EQ(c.symbols.local_top, b + 5 + 10 + 1);  // the name as written
  EXPECT_EQ(find_local(c, "longerna"), b);         // 8 characters count
}

// A function holds 512 local entries, whatever the lengths of their names.
TEST(Symbols, LocalTableHoldsFiveHundredTwelveEntries) {
  Rig rig;
  Compilation& c = *rig.c;
  c.options.c_mode = true;
  for (int i = 0; i < kLocalEntries; ++i) {
    std::string name = "v" + std::to_string(1000 + i) + std::string(26, 'x');  // 31 characters
    add_symbol(c, name.c_str(), kVariable, kIntType, i, kLocalTable, kAutomatic);
  }
  EXPECT_EQ(rig.console(), "");
  EXPECT_EQ(value(find_local(c, ("v1511" + std::string(26, 'x')).c_str())), 511);
  try {
    add_symbol(c, "q", kVariable, kIntType, 0, kLocalTable, kAutomatic);
    FAIL() << "no stop";
  } catch (const StopRun& s) {
    EXPECT_EQ(s.code, kExitFatal);
  }
  EXPECT_NE(rig.console().find("**** local symbol table overflow\n"), std::string::npos);
}

// A table of 130 entries of 11 bytes, each beginning with its name.
TEST(Symbols, HashedSearchUsesAllOfATablesSlots) {
  constexpr int kEntrySize = 11;
  constexpr int kEntries = 130;
  std::vector<uint8_t> space(kEntrySize * kEntries);
  uint8_t* table = space.data();
  auto search = [&](const char* name) {
    return hashed_search(name, table, kEntrySize, table + kEntrySize * kEntries, kEntries, 0);
  };
  for (int i = 0; i < kEntries; ++i) {
    std::string name = "m" + std::to_string(i);
    const SearchResult empty = search(name.c_str());
    ASSERT_FALSE(empty.found) << name;
    ASSERT_NE(empty.slot, nullptr) << name;
    std::copy(name.begin(), name.end(), empty.slot);
  }
  const SearchResult full = search("full");
  EXPECT_FALSE(full.found);
  EXPECT_EQ(full.slot, nullptr);
  const SearchResult last = search("m129");
  EXPECT_TRUE(last.found);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(last.slot)), "m129");
}

}  // namespace
}  // namespace vek::test
