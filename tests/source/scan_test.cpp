// Matching and scanning on the current line.
#include "compiler/source/scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "compiler/parse/expressions.h"
#include "compiler/parse/statements.h"
#include "compiler/source/preprocessor.h"
#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

// A rig whose current line is the processed first line of the source.
struct LineRig : Rig {
  // The base Rig is built first, so the compilation exists when the line is read. Later lines stay
  // unread until a scanning routine needs them.
  explicit LineRig(const std::string& source) : Rig(source) { preprocess_line(*c); }
};

// A keyword statement's word is matched whole, with no name character after
// it; the cursor then stands past it.
TEST(Scan, KeywordMatchesWholeWordsOnly) {
  struct Case {
    const char* text;
    const char* word;
    int length;  // 0: no match
  };
  const Case kCases[] = {{"char c", "char", 4}, {"char*p", "char", 4}, {"charge", "char", 0},
                         {"int", "int", 3},     {"integer", "int", 0}, {"in", "int", 0},
                         {"i2", "if", 0},       {"if(x)", "if", 2},    {"do_it", "do", 0}};
  for (const Case& k : kCases) {
    LineRig rig(std::string(k.text) + "\n");
    Compilation& c = *rig.c;
    // The cursor must already stand on the word's first letter before match_keyword_rest is
    // called; the assert keeps a badly written row from testing something else.
    ASSERT_EQ(c.source.ch, k.word[0]) << k.text;
    EXPECT_EQ(match_keyword_rest(c, k.word, static_cast<int>(std::strlen(k.word))), k.length != 0)
        << k.text;
    // With length 0 the whole text is expected, so a failed match must not move the cursor. "char
    // c" with length 4 leaves " c".
    EXPECT_EQ(std::string(cursor_text(c)), std::string(k.text).substr(k.length)) << k.text;
  }
  // The result is the length of the matched prefix and 0 for no match, so an empty prefix cannot
  // be told from a failure.
  EXPECT_EQ(prefix_length("abc", ""), 0);
  EXPECT_EQ(prefix_length("<=", "<"), 1);
  EXPECT_EQ(prefix_length("<", "<="), 0);
}

TEST(Scan, MatchWordMovesPastTheKeyword) {
  LineRig rig("  char*p;\n");
  Compilation& c = *rig.c;
  // The failed try for "int" must leave the cursor where it was, or the following try for "char"
  // would not match.
  EXPECT_FALSE(match_word(c, "int"));
  EXPECT_TRUE(match_word(c, "char"));
  EXPECT_EQ(std::string(cursor_text(c)), "*p;");
}

TEST(Scan, NextOperatorRespectsTheFollowingCharacter) {
  struct Case {
    const char* text;
    const char* list;
    bool found;
    int index;
    int length;
  };
  // The index counts the operators of the blank-separated list from 0. An operator is refused when
  // the text goes on as a longer one: "<3" gives index 2, but "<< 2" gives nothing, since "<" is
  // followed by another "<".
  const Case kCases[] = {
      {"++x", "+ -", false, 0, 0},        {"+= 1", "+ -", false, 0, 0},
      {"+ 1", "+ -", true, 0, 1},         {"-x", "+ -", true, 1, 1},
      {"<= 3", "<= >= < >", true, 0, 2},  {"<3", "<= >= < >", true, 2, 1},
      {"<< 2", "<= >= < >", false, 0, 0}, {"> x", "<= >= < >", true, 3, 1},
      {"&& y", "&", false, 0, 0},         {"& y", "&", true, 0, 1},
  };
  for (const Case& k : kCases) {
    LineRig rig(std::string(k.text) + "\n");
    Compilation& c = *rig.c;
    int cursor = c.source.cursor;
    const OperatorMatch m = next_operator(c, k.list);
    EXPECT_EQ(m.found, k.found) << k.text;
    if (k.found) {
      EXPECT_EQ(m.index, k.index) << k.text;
      EXPECT_EQ(m.length, k.length) << k.text;
    }
    // next_operator only looks ahead: the cursor stays put whether or not an operator was found.
    EXPECT_EQ(c.source.cursor, cursor) << k.text;
  }
}

TEST(Scan, ScanNameKeepsEightCharacters) {
  LineRig rig("abcdefghijkl+ 5x\n");
  Compilation& c = *rig.c;
  char name[kNameSize];
  EXPECT_TRUE(scan_name(c, name));
  EXPECT_EQ(std::string(name), "abcdefgh");
  // All twelve letters are passed over although only eight are stored, so the cursor stands on the
  // "+".
  EXPECT_EQ(c.source.ch, '+');
  take_char(c);
  // A failed scan still has effects: it skips the blank before the "5" and empties the name.
  EXPECT_FALSE(scan_name(c, name));
  EXPECT_EQ(std::string(name), "");
  EXPECT_EQ(c.source.ch, '5');
}

TEST(Scan, BlanksIncludeTabsAndHighBytes) {
  LineRig rig("x\n");
  Compilation& c = *rig.c;
  const struct {
    char ch;
    bool blank;
  } kCases[] = {{' ', true},    {'\t', true}, {'\x80', true},
                {'\xff', true}, {'a', false}, {'!', false}};
  for (const auto& k : kCases) {
    // The byte is put straight into the line, with a zero after it, because preprocessing would
    // squeeze or drop blanks. set_cursor comes after the write, since the current character is
    // kept apart from the line in source.ch.
    c.source.line[0] = k.ch;
    c.source.line[1] = 0;
    set_cursor(c, 0);
    EXPECT_EQ(is_blank(c), k.blank) << int(k.ch);
  }
}

TEST(Scan, SkipBlanksCrossesLinesAndStatementEndIsSeen) {
  // Only "a   " has been read so far; at_statement_end must pass the trailing blanks and the empty
  // line and fetch the third line itself.
  LineRig rig("a   \n\n   ; }\n");
  Compilation& c = *rig.c;
  take_char(c);
  EXPECT_TRUE(at_statement_end(c));  // ";" on a later line
  EXPECT_EQ(c.source.ch, ';');
  take_char(c);
  EXPECT_FALSE(at_statement_end(c));  // "}"
  take_char(c);
  EXPECT_TRUE(at_statement_end(c));  // the end of input
  EXPECT_EQ(c.source.end_of_input, 1);
}

// The watch runs at the entry of every routine that recurses: with no stack
// left to spare, each of them stops the run at once with 77, before it reads
// anything.
TEST(Scan, TheMemoryWatchStopsEachRecursiveRoutineWithSeventySeven) {
  using Entry = void (*)(Compilation&);
  const struct {
    const char* name;
    Entry enter;
  } kEntries[] = {
      {"compile_statement", [](Compilation& c) { compile_statement(c); }},
      {"unary_level",
       [](Compilation& c) {
         ExprRecord r;
         unary_level(c, r);
       }},
      {"primary_level",
       [](Compilation& c) {
         ExprRecord r;
         primary_level(c, r);
       }},
  };
  for (const auto& k : kEntries) {
    LineRig rig("x;\n");
    Compilation& c = *rig.c;
    c.stack_guard.mark(0);
    // Puts five frames with a 256-byte pad each on the stack, so that the routine is entered well
    // beyond the marked point. The innermost frame calls it first, and the exception then leaves
    // through the others before they reach their own call. The volatile pad keeps the frames from
    // being optimized away.
    auto deeper = [&c, &k](auto& self, int depth) -> void {
      volatile char pad[256];
      pad[0] = 0;
      if (depth > 0) self(self, depth - 1);
      k.enter(c);
      (void)pad[0];
    };
    try {
      deeper(deeper, 4);
      // ADD_FAILURE does not return from the test as FAIL would, so the remaining routines are
      // still tried.
      ADD_FAILURE() << k.name << ": no stop";
    } catch (const StopRun& s) {
      EXPECT_EQ(s.code, kExitMemory) << k.name;
      EXPECT_EQ(c.source.cursor, 0) << k.name << " read on before the watch stopped it";
    }
  }
}

}  // namespace
}  // namespace vek::test
