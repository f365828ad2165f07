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

const char kG[] = "int g;\n";
const char kGData[] = " PUBLIC _g\n_g DW 0\n";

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
  for (const BinaryOperator& row : kBinaryOperators) {
    EXPECT_EQ(row.signed_zero_test != nullptr, row.comparison) << row.text;
    EXPECT_EQ(row.unsigned_zero_test != nullptr, row.comparison) << row.text;
    const bool ordering = row.comparison && row.level == Level::kRelational;
    EXPECT_EQ(row.signed_routine != row.pointer_routine, ordering) << row.text;
    // Unsigned ints differ from ints in the orderings, "/", "%" and ">>".
    const bool unsigned_differs = ordering || row.id == Operator::kDivide ||
                                  row.id == Operator::kRemainder || row.id == Operator::kShiftRight;
    EXPECT_EQ(row.signed_routine != row.unsigned_routine, unsigned_differs) << row.text;
    if (row.comparison) {
      EXPECT_EQ(row.pointer_routine, row.unsigned_routine) << row.text;
    }
  }
}

TEST(Constants, CompileToTheirValues) {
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
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(Constants, HexPrefixIsZeroFollowedByAName) {
  // 0x10 is the number 0; x10 then starts a statement of its own.
  const CompileResult r = compile_string("int g;\nt() { g = 0x10; }");
  const std::string expected =
      function_t(" MOV BX,0\n MOV _g,BX\n MOV BX,OFFSET _x10\n", kGData, " EXTRN _x10:NEAR\n");
  EXPECT_EQ(r.text, expected) << line_diff(expected, r.text);
  EXPECT_TRUE(reported(r, "no semicolon")) << r.console;
  EXPECT_EQ(r.status, 1);
}

TEST(StringLiterals, GoToTheFunctionsPoolWithTheirEscapes) {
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

// Seven literals of 99 characters fill 700 bytes of the queue; the eighth
// literal fits with 98 characters (the queue then holds 799 bytes) and
// overflows with 99.
std::string queue_source(int last_length) {
  std::string source = "char *s;\nt() {\n";
  for (int i = 0; i < 7; ++i) source += "s = \"" + std::string(99, 'a') + "\";\n";
  source += "s = \"" + std::string(last_length, 'b') + "\";\n}\n";
  return source;
}

TEST(StringLiterals, QueueHoldsUpToItsLimit) {
  const CompileResult r = compile_string(queue_source(98));
  EXPECT_EQ(r.status, 0) << r.console;
  // The last pool line holds the end of the 98 b's and the final zero:
  // 799 bytes are ten to a line, so the 80th line holds nine values.
  EXPECT_NE(r.text.find("\n DB 98,98,98,98,98,98,98,98,0\n INCLUDE EPILOG.H"), std::string::npos)
      << r.text.substr(r.text.size() > 300 ? r.text.size() - 300 : 0);
}

TEST(StringLiterals, QueueOverflowStopsTheRun) {
  const CompileResult r = compile_string(queue_source(99));
  EXPECT_EQ(r.status, 7);
  EXPECT_TRUE(reported(r, "literal queue overflow")) << r.console;
  EXPECT_EQ(r.text.find("EPILOG"), std::string::npos);
}

}  // namespace
}  // namespace vek::testing
