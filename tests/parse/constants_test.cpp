// Numbers, character constants, escapes, string literals and the literal
// queue, and the folding of operators on constants.
#include "compiler/parse/constants.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/emit/codegen.h"
#include "compiler/parse/operators.h"
#include "tests/support/module_text.h"

namespace vek::testing {
namespace {

// Checks how constants are read, typed and folded, and how string literals reach the assembly
// output. Folding and the operator table are tested by direct calls. The other tests compile short
// sources and compare the module text, or look at the exit status and the reported message. Cases
// where the dialect and C agree go through both expect_text and expect_c_text; where they differ,
// a case carries one expectation per mode. Sources that store into g start with kG, and kGData is
// the data expected for that declaration, so the two must change together.
const char kG[] = "int g;\n";
const char kGData[] = " PUBLIC _g\n_g DW 0\n";

// Results are 16-bit two's complement values held in an int, so 1 << 15 is -32768 and -32768 / -1
// wraps back to -32768. A right shift fills with the sign even when the count exceeds the width
// (-1 >> 40 is -1), while a left shift by 16 leaves 0. Division and remainder by zero are expected
// to fold to 0.
TEST(FoldConstants, MatchesTheGeneratedCode) {
  struct Fold {
    int left;
    Operator op;
    int right;
    int result;
  };
  const Fold kFolds[] = {
      {12, Operator::kOr, 3, 15},
      {12, Operator::kXor, 10, 6},
      {12, Operator::kAnd, 10, 8},
      {4, Operator::kEqual, 4, 1},
      {4, Operator::kNotEqual, 4, 0},
      {-1, Operator::kLessEqual, 0, 1},
      {-1, Operator::kGreaterEqual, 0, 0},
      {-1, Operator::kLess, -1, 0},
      {1, Operator::kGreater, -1, 1},
      {-16, Operator::kShiftRight, 2, -4},
      {-1, Operator::kShiftRight, 40, -1},
      {1, Operator::kShiftLeft, 4, 16},
      {1, Operator::kShiftLeft, 15, -32768},
      {1, Operator::kShiftLeft, 16, 0},
      {32767, Operator::kAdd, 1, -32768},
      {-32768, Operator::kSubtract, 1, 32767},
      {300, Operator::kMultiply, 300, 24464},  // 90000 mod 65536
      {-7, Operator::kDivide, 2, -3},
      {7, Operator::kDivide, -2, -3},
      {-7, Operator::kRemainder, 2, -1},
      {7, Operator::kRemainder, -2, 1},
      {-32768, Operator::kDivide, -1, -32768},
      {-32768, Operator::kRemainder, -1, 0},
      {5, Operator::kDivide, 0, 0},
      {5, Operator::kRemainder, 0, 0},
  };
  for (const Fold& f : kFolds) {
    EXPECT_EQ(fold_constants(f.left, f.op, f.right), f.result) << f.left << " op " << f.right;
  }
}

// A comparison has zero tests in both columns, any other operator none; the
// columns differ for the comparisons only (and the ordering ones at that).
TEST(OperatorTable, RowsAgreeWithThemselves) {
  // Walks the whole table, so a row added later is held to the same rules without a new case here.
  for (const BinaryOperator& row : kBinaryOperators) {
    EXPECT_EQ(row.signed_zero_test != nullptr, row.comparison) << row.text;
    EXPECT_EQ(row.unsigned_zero_test != nullptr, row.comparison) << row.text;
    // Equality operators are comparisons too but sit on another level. They need no separate
    // unsigned form, because equal bit patterns are equal under either reading.
    const bool ordering = row.comparison && row.level == Level::kRelational;
    // Outside the orderings the pointer column repeats the signed one, and that includes the rows
    // for "/", "%" and ">>".
    EXPECT_EQ(row.signed_routine != row.pointer_routine, ordering) << row.text;
    // Unsigned ints differ from ints in the orderings, "/", "%" and ">>".
    const bool unsigned_differs = ordering || row.id == Operator::kDivide ||
                                  row.id == Operator::kRemainder || row.id == Operator::kShiftRight;
    // The same bits give different answers here: 0xFFFE / 2 is -1 for ints and 32767 for unsigned
    // ints. Addition, by contrast, yields the same low 16 bits either way, so its row must share
    // one routine.
    EXPECT_EQ(row.signed_routine != row.unsigned_routine, unsigned_differs) << row.text;
    // The guard is needed because "/" has a pointer routine equal to its signed one, and so
    // different from its unsigned one. Among comparisons, pointers order as unsigned values.
    if (row.comparison) {
      EXPECT_EQ(row.pointer_routine, row.unsigned_routine) << row.text;
    }
  }
}

// Each expected body is a single load and a store, so an operator left for run time would show up
// as extra instructions. Character constants pack the earlier character into the high byte: 'ab'
// is 97 * 256 + 98 = 24930, and 'abc' keeps b and c, 98 * 256 + 99 = 25187.
TEST(Constants, CompileToTheirValues) {
  // The number is printed as a signed decimal, so n must be given in that form: -1 for ~0, not
  // 65535.
  auto store = [](int n) {
    return function_t(" MOV BX," + std::to_string(n) + "\n MOV _g,BX\n", kGData);
  };
  const TextCase kCases[] = {
      {"plus sign read by the number", std::string(kG) + "t() { g = +5; }", store(5)},
      {"minus folds", std::string(kG) + "t() { g = -5+1; }", store(-4)},
      {"complement of zero", std::string(kG) + "t() { g = ~0; }", store(-1)},
      {"not of a constant", std::string(kG) + "t() { g = !7; }", store(0)},
      {"precedence folds", std::string(kG) + "t() { g = 2 + 3 * 4; }", store(14)},
      {"leading zero is decimal", std::string(kG) + "t() { g = 010; }", store(10)},
      {"number wraps", std::string(kG) + "t() { g = 65537; }", store(1)},
      {"two characters", std::string(kG) + "t() { g = 'ab'; }", store(24930)},
      {"last two characters", std::string(kG) + "t() { g = 'abc'; }", store(25187)},
      {"octal escape", std::string(kG) + "t() { g = '\\101'; }", store(65)},
      {"letter escapes", std::string(kG) + "t() { g = '\\n' + '\\t' + '\\b' + '\\f'; }",
       store(10 + 9 + 8 + 12)},
      {"carriage return escape", std::string(kG) + "t() { g = '\\r'; }", store(13)},
      {"carriage return and line feed", std::string(kG) + "t() { g = '\\r\\n'; }",
       store(13 * 256 + 10)},
      {"capital R is no escape", std::string(kG) + "t() { g = '\\R'; }", store('R')},
      {"escaped quote", std::string(kG) + "t() { g = '\\''; }", store(39)},
      {"escaped backslash", std::string(kG) + "t() { g = '\\\\'; }", store(92)},
      {"unknown escape", std::string(kG) + "t() { g = '\\q'; }", store(113)},
      {"octal stops after three digits", std::string(kG) + "t() { g = '\\1012'; }",
       store(65 * 256 + '2')},
      {"division folds toward zero", std::string(kG) + "t() { g = -7 / 2; }", store(-3)},
      {"remainder folds toward zero", std::string(kG) + "t() { g = -7 % 2; }", store(-1)},
  };
  // These run in the dialect alone, since some differ in C: a leading zero, as in 010, makes a
  // number octal there.
  for (const TextCase& c : kCases) expect_text(c);
}

// The value stored by `g = VALUE;` in function t.
TextCase stored(const char* name, const std::string& value, int n) {
  // The value is pasted in as the whole right-hand side, so callers may pass an expression such as
  // a sizeof or a comparison as well as a plain constant.
  return {name, std::string(kG) + "t() { g = " + value + "; }",
          function_t(" MOV BX," + std::to_string(n) + "\n MOV _g,BX\n", kGData)};
}

TEST(Constants, HexadecimalAndSuffixesInBothModes) {
  const TextCase kCases[] = {
      stored("hexadecimal", "0x1F", 31),
      stored("capital X, small digits", "0X1f", 31),
      stored("all ones", "0xffff", -1),
      stored("a wider hexadecimal is a long: an int keeps its low word", "0x12345", 0x2345),
      stored("negative hexadecimal", "-0x10", -16),
      stored("leading zeros after 0x", "0x0007", 7),
      stored("L", "10L", 10),
      stored("l", "10l", 10),
      stored("U", "10U", 10),
      stored("u", "10u", 10),
      stored("UL", "10UL", 10),
      stored("ul", "10ul", 10),
      stored("LU", "10LU", 10),
      stored("uL", "10uL", 10),
      stored("Lu", "10Lu", 10),
      stored("hexadecimal with a suffix", "0xFFu", 255),
      stored("a long stored in an int keeps its low word", "65537L", 1),
      stored("a suffix ends the constant", "10L+1", 11),
  };
  // One expectation serves both modes, so a constant that the two read differently belongs in a
  // table with a column for each.
  for (const TextCase& c : kCases) {
    expect_text(c);
    expect_c_text(c);
  }
}

// Where the dialect and C read the same constant differently.
TEST(Constants, OctalAndTheAnsiEscapesAreCsOnly) {
  struct Case {
    const char* name;
    const char* value;
    int dialect;
    int c;
  };
  // 0177777 shows both readings: in decimal it is 177777 - 196608 = -18831 after wrapping, in
  // octal it is 65535, stored as -1. In the last row C ends the escape at G, which is no
  // hexadecimal digit, and packs 0x41 with G.
  const Case kCases[] = {
      {"leading zero", "017", 17, 15},
      {"octal wraps to 16 bits", "0177777", 177777 - 3 * 65536, -1},
      {"octal with a suffix", "017L", 17, 15},
      {"zero zero", "00", 0, 0},
      {"bell", "'\\a'", 'a', 7},
      {"vertical tab", "'\\v'", 'v', 11},
      {"question mark", "'\\?'", '?', '?'},
      // The dialect reads x, 4 and 1 and keeps the last two characters.
      {"hexadecimal escape", "'\\x41'", '4' * 256 + '1', 0x41},
      {"hexadecimal escape, small digits", "'\\x7f'", '7' * 256 + 'f', 0x7F},
      {"hexadecimal escape, then a character", "'\\x41G'", '1' * 256 + 'G', 0x41 * 256 + 'G'},
  };
  for (const Case& k : kCases) {
    expect_text(stored(k.name, k.value, k.dialect));
    expect_c_text(stored(k.name, k.value, k.c));
  }
}

TEST(Constants, BadOctalDigitsAndEscapesAreReported) {
  struct Case {
    const char* source;
    const char* message;
  };
  // A hexadecimal escape takes as many digits as follow, so '\x41B' is the single value 0x41B, too
  // big for a byte, and "\x100" is 256. '\xg' has no digit at all.
  const Case kCases[] = {
      {"int g;\nt() { g = 08; }", "illegal octal digit"},
      {"int g;\nt() { g = 0719; }", "illegal octal digit"},
      {"int g;\nt() { g = '\\xg'; }", "illegal escape sequence"},
      {"int g;\nt() { g = '\\x41B'; }", "illegal escape sequence"},
      {"char *s;\nt() { s = \"\\x100\"; }", "illegal escape sequence"},
  };
  // Every source is compiled twice: with -c it must fail with the message, and without options it
  // must succeed.
  for (const Case& k : kCases) {
    const CompileResult r = compile_string(k.source, {"-c"});
    EXPECT_TRUE(reported(r, k.message)) << k.source << "\n" << r.console;
    EXPECT_EQ(r.status, 1) << k.source;
    // The dialect has neither: 08 is 8, \x the letter.
    EXPECT_EQ(compile_string(k.source).status, 0) << k.source;
  }
}

// The type a constant gets, told by its size and by the sign of its
// negation (folded, hand-worked): C's first type that holds it with a
// 16-bit int, and in the dialect the 16-bit types it has always had.
TEST(Constants, TypesOfConstantsInBothModes) {
  struct Case {
    const char* name;
    const char* value;
    int dialect;
    int c;
  };
  // In C a decimal constant without suffix skips unsigned int, so 32768 becomes a 4-byte long,
  // while 0xFFFF may be unsigned and stays at 2 bytes. That is why -0xFFFF is 65536 - 65535 = 1
  // but -65535 is negative. In the dialect an unsuffixed decimal wraps to 16 bits: 2147483648
  // becomes 0, so its negation is not above 0.
  const Case kCases[] = {
      {"32767 is an int", "sizeof(32767)", 2, 2},
      {"32768 is a long in C", "sizeof(32768)", 2, 4},
      {"-32768 is a long too", "sizeof(-32768)", 2, 4},
      {"65535 is a long", "sizeof(65535)", 2, 4},
      {"0xFFFF is an unsigned", "sizeof(0xFFFF)", 2, 2},
      {"0x10000 is a long", "sizeof(0x10000)", 4, 4},
      {"octal 0177777 is an unsigned", "sizeof(0177777)", 2, 2},
      {"10L", "sizeof(10L)", 2, 4},
      {"70000L", "sizeof(70000L)", 4, 4},
      {"65535L is a long in both", "sizeof(65535L)", 4, 4},
      {"0xFFFFL is a long in both", "-0xFFFFL < 0", 1, 1},
      {"-10UL is unsigned in both", "-10UL > 0", 1, 1},
      {"10U", "sizeof(10U)", 2, 2},
      {"70000U is an unsigned long", "sizeof(70000U)", 4, 4},
      {"10UL", "sizeof(10UL)", 2, 4},
      {"2147483648 is an unsigned long", "sizeof(2147483648)", 2, 4},
      {"0xFFFF is unsigned: its negation is 1", "-0xFFFF > 0", 1, 1},
      {"65535 is signed in C", "-65535 > 0", 1, 0},
      {"-2147483648 is an unsigned long", "-2147483648 > 0", 0, 1},
      {"0xFFFFFFFF is an unsigned long", "0xFFFFFFFF > 0", 1, 1},
      {"an int -1 becomes the unsigned long 0xFFFFFFFF", "4294967295 == -1", 1, 1},
      {"a long sum keeps its carry", "(0x1FFFFL + 1L) == 0x20000L", 1, 1},
      {"unsigned long order across 0x80000000", "0x80000000 > 0x7FFFFFFF", 1, 1},
      {"long order across 0x80000000", "(long)0x80000000 < 0x7FFFFFFFL", 1, 1},
  };
  for (const Case& k : kCases) {
    expect_text(stored(k.name, k.value, k.dialect));
    expect_c_text(stored(k.name, k.value, k.c));
  }
}

TEST(Constants, WiderThan32BitsIsAnError) {
  struct Case {
    const char* source;
    bool in_dialect;  // reported in the dialect too
  };
  // The first three start at or beyond 2^32 = 4294967296; 040000000000 is 4 * 8^10, exactly that
  // in octal, and larger still when the dialect reads it as decimal. An L or U suffix makes the
  // dialect report a decimal that it would otherwise wrap.
  const Case kCases[] = {
      {"int g;\nt() { g = 4294967296; }", false},  // the dialect's decimal wraps
      {"int g;\nt() { g = 0x100000000; }", true},
      {"int g;\nt() { g = 040000000000L; }", true},
      {"int g;\nt() { g = 99999999999999999999U; }", true},
  };
  for (const Case& k : kCases) {
    const CompileResult r = compile_string(k.source, {"-c"});
    EXPECT_TRUE(reported(r, "constant too large for a long")) << k.source << "\n" << r.console;
    EXPECT_EQ(r.status, 1) << k.source;
    EXPECT_EQ(compile_string(k.source).status, k.in_dialect ? 1 : 0) << k.source;
  }
  // The largest value of 32 bits, one below the first case, must still compile.
  EXPECT_EQ(compile_string("int g;\nt() { g = 4294967295; }", {"-c"}).status, 0);
}

TEST(StringLiterals, AdjacentLiteralsAreOneInBothModes) {
  // Joined literals share one final zero. In the function "abcd" takes 5 bytes at offset 0, "eAf"
  // takes 4 at offset 5, and "g" follows at 9; the empty literal adds nothing. The statement's
  // semicolon ends the joining, so separate assignments keep separate strings.
  const TextCase c = {
      "adjacent",
      "char a[] = \"ab\" \"c\";\nchar *p = \"x\"\n  \"y\";\nchar *s;\n"
      "t() {\n s = \"ab\" \"cd\";\n s = \"e\"\n   \"\\101\"  \"\" \"f\";\n s = \"g\";\n}\n",
      module(" PUBLIC _a\n_a DB 97,98,99,0\n PUBLIC _p\n_p DW $+2\n DB 120,121,0\n"
             " PUBLIC _s\n_s DW 0\n_VEK1:\n PUBLIC _t\n_t:\n"
             " MOV BX,OFFSET _VEK2+0\n MOV _s,BX\n"
             " MOV BX,OFFSET _VEK2+5\n MOV _s,BX\n"
             " MOV BX,OFFSET _VEK2+9\n MOV _s,BX\n"
             " RET\n_VEK2:\n DB 97,98,99,100,0,101,65,102,0,103\n DB 0\n")};
  expect_text(c);
  expect_c_text(c);
}

// The pool writes its bytes as signed values: 0xFF is -1.
TEST(StringLiterals, HexadecimalEscapesInC) {
  // \x7g ends at g and yields the two bytes 7 and 103. The written \x0 and the terminator account
  // for the two zeros at the end.
  const TextCase c = {"hexadecimal", "char *s;\nt() { s = \"\\x41\\xff\\x7g\\x0\"; }\n",
                      module(" PUBLIC _s\n_s DW 0\n_VEK1:\n PUBLIC _t\n_t:\n"
                             " MOV BX,OFFSET _VEK2+0\n MOV _s,BX\n RET\n_VEK2:\n"
                             " DB 65,-1,7,103,0,0\n")};
  expect_c_text(c);
  // Without C's escapes the backslash is dropped and the letter kept, so \x41 becomes the three
  // characters x, 4 and 1.
  const TextCase dialect = {"letters", "char *s;\nt() { s = \"\\x41\\a\\v\"; }\n",
                            module(" PUBLIC _s\n_s DW 0\n_VEK1:\n PUBLIC _t\n_t:\n"
                                   " MOV BX,OFFSET _VEK2+0\n MOV _s,BX\n RET\n_VEK2:\n"
                                   " DB 120,52,49,97,118,0\n")};
  expect_text(dialect);
}

TEST(StringLiterals, GoToTheFunctionsPoolWithTheirEscapes) {
  // An embedded \0 does not end a literal: the first one is 65,0,113 plus its terminator, 4 bytes.
  // The next ones take 5, 3 and 2, which gives the offsets 4, 9 and 12. The pool follows the
  // function's RET, ten values to a line.
  const TextCase c = {
      "pool",
      "char *s;\nt() {\n s = \"\\101\\0\\q\";\n s = \"\\n\\t\\b\\f\";\n s = \"a\\\\\";\n"
      " s = \"\\\"\";\n}\n",
      module(" PUBLIC _s\n_s DW 0\n_VEK1:\n PUBLIC _t\n_t:\n"
             " MOV BX,OFFSET _VEK2+0\n MOV _s,BX\n"
             " MOV BX,OFFSET _VEK2+4\n MOV _s,BX\n"
             " MOV BX,OFFSET _VEK2+9\n MOV _s,BX\n"
             " MOV BX,OFFSET _VEK2+12\n MOV _s,BX\n"
             " RET\n_VEK2:\n DB 65,0,113,0,10,9,8,12,0,97\n DB 92,0,34,0\n")};
  expect_text(c);
}

TEST(StringLiterals, CarriageReturnEscapeIsThirteen) {
  const TextCase c = {"line end", "char *s;\nt() { s = \"a\\r\\n\"; }\n",
                      module(" PUBLIC _s\n_s DW 0\n_VEK1:\n PUBLIC _t\n_t:\n"
                             " MOV BX,OFFSET _VEK2+0\n MOV _s,BX\n RET\n_VEK2:\n DB 97,13,10,0\n")};
  expect_text(c);
}

// 327 literals of 99 characters fill 32,700 bytes of the 32 KiB queue; the
// last literal fits with 66 characters (the queue then holds 32,767 bytes)
// and overflows with 67.
std::string queue_source(int last_length) {
  std::string source = "char *s;\nt() {\n";
  // Each literal costs 100 bytes with its terminator. The texts are identical, so the arithmetic
  // holds because repeated literals are stored again and not shared.
  for (int i = 0; i < 327; ++i) source += "s = \"" + std::string(99, 'a') + "\";\n";
  // The terminator counts here too: 66 characters add 67 bytes, for 32,767 in all, and one more
  // would make 32,768.
  source += "s = \"" + std::string(last_length, 'b') + "\";\n}\n";
  return source;
}

TEST(StringLiterals, QueueHoldsUpToItsLimit) {
  // Uses the longest last literal that fits, so this test and the overflow test below pin the
  // limit from both sides, one byte apart.
  const CompileResult r = compile_string(queue_source(66));
  EXPECT_EQ(r.status, 0) << r.console;
  // The last pool line holds the end of the 66 b's and the final zero:
  // 32,767 bytes are ten to a line, so the last line holds seven values.
  EXPECT_NE(r.text.find("\n DB 98,98,98,98,98,98,0\n INCLUDE EPILOG.H"), std::string::npos)
      << r.text.substr(r.text.size() > 300 ? r.text.size() - 300 : 0);
}

TEST(StringLiterals, QueueOverflowStopsTheRun) {
  const CompileResult r = compile_string(queue_source(67));
  // Status 7 marks an error that ends the run, unlike the 1 that follows errors such as a bad
  // octal digit.
  EXPECT_EQ(r.status, 7);
  EXPECT_TRUE(reported(r, "literal queue overflow")) << r.console;
  // The fitting source ends its module with the EPILOG include, so its absence shows that
  // compilation stopped before the module's tail was written.
  EXPECT_EQ(r.text.find("EPILOG"), std::string::npos);
}

}  // namespace
}  // namespace vek::testing
