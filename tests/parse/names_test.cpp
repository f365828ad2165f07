// Names: 8 significant characters in the dialect (with a warning where two
// spellings meet), 31 in C and written whole; a local declared twice in one
// block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/module_text.h"

namespace vek::testing {
namespace {

// The console after the banner.
std::string reports(const CompileResult& r) { return r.console.substr(r.console.find("\n\n") + 2); }

const char kTwoCounters[] =
    "int counter_a;\nint counter_b;\nt() { counter_a = 1; counter_b = 2; }\n";

TEST(Names, CTellsThirtyOneCharactersApartAndWritesThemWhole) {
  const TextCase c = {
      "two counters", kTwoCounters,
      function_t(" MOV BX,1\n MOV _counter_a,BX\n MOV BX,2\n MOV _counter_b,BX\n",
                 " PUBLIC _counter_a\n_counter_a DW 0\n PUBLIC _counter_b\n_counter_b DW 0\n")};
  expect_c_text(c);
  // 31 characters count; the 32nd and later do not.
  const std::string n31 = "a123456789b123456789c123456789d";
  const TextCase longest = {
      "31 characters", "int " + n31 + "X;\nt() { " + n31 + "Y = 1; call_an_outside_function(); }\n",
      function_t(" MOV BX,1\n MOV _" + n31 + ",BX\n XOR AL,AL\n CALL _call_an_outside_function\n",
                 " PUBLIC _" + n31 + "\n_" + n31 + " DW 0\n",
                 " EXTRN _call_an_outside_function:NEAR\n")};
  expect_c_text(longest);
}

TEST(Names, TheDialectWarnsWhereTwoSpellingsAreOneName) {
  const CompileResult r = compile_string("int counter_a;\nt() { counter_a = 1; counter_b = 2; }\n");
  EXPECT_EQ(r.status, 0);
  // One variable, _counter_, as before.
  const std::string expected =
      function_t(" MOV BX,1\n MOV _counter_,BX\n MOV BX,2\n MOV _counter_,BX\n",
                 " PUBLIC _counter_\n_counter_ DW 0\n");
  EXPECT_EQ(r.text, expected) << line_diff(expected, r.text);
  EXPECT_EQ(reports(r),
            "<stdin>:2:31: warning: counter_b is counter_a (8 characters count)\n"
            "t() { counter_a = 1; counter_b = 2; }\n" +
                std::string(29, ' ') + "/\\\n");
  // Two globals of one name are one defined twice, as before.
  EXPECT_TRUE(reported(compile_string(kTwoCounters), "already defined"));
}

// One warning for each pair of spellings, wherever the names meet: locals,
// globals, functions called; none for a name of 8 characters or fewer
// written alike, nor in C.
TEST(Names, EachPairOfSpellingsIsWarnedOnce) {
  const std::string source =
      "int total_of_a;\n"
      "t(parameter1) int parameter1; {\n"
      " int localvar1, localvarZ;\n"
      " parameter2 = total_of_b + total_of_b;\n"
      " total_of_a = totalofa + function_1() + function_2();\n"
      " localvar1 = localvarZ;\n"
      "}\n";
  const CompileResult r = compile_string(source);
  EXPECT_EQ(r.status, 0) << r.console;
  const std::string kWarnings[] = {"localvarZ is localvar1", "parameter2 is parameter1",
                                   "total_of_b is total_of_a", "function_2 is function_1",
                                   "localvar1 is localvarZ"};
  const std::string console = reports(r);
  size_t at = 0;
  for (const std::string& w : kWarnings) {
    const std::string line = ": warning: " + w + " (8 characters count)\n";
    const size_t found = console.find(line, at);
    EXPECT_NE(found, std::string::npos) << w << "\n" << console;
    EXPECT_EQ(console.find(line, found + 1), std::string::npos) << w << " twice";
    at = found == std::string::npos ? at : found;
  }
  size_t count = 0;
  for (size_t p = console.find("warning:"); p != std::string::npos;
       p = console.find("warning:", p + 1)) {
    ++count;
  }
  EXPECT_EQ(count, std::size(kWarnings)) << console;
  EXPECT_EQ(compile_string(source, {"-c"}).console.find("warning"), std::string::npos);
}

// In both modes; "already defined" is the only report.
TEST(Names, ALocalDeclaredTwiceInOneBlockIsAnError) {
  struct Case {
    const char* source;
    bool twice;
  };
  const Case kCases[] = {
      {"t() { int a; int a; }", true},
      {"t() { int a, b, a; }", true},
      {"t() { char *p; int p[2]; }", true},
      {"t() { int long_name_1; int long_name_1; }", true},
      {"t() { { int a; int a; } }", true},
      // Not twice in one block: an inner block, a parameter, a label, a global.
      {"t() { int a; { int a; } }", false},
      {"t(a) int a; { int a; }", false},
      {"t() { a: ; { int a; } goto a; }", false},
      {"int a; t() { int a; }", false},
      // The dialect takes these for one name and only warns; C tells them apart.
      {"t() { int long_name_1; int long_name_2; }", false},
  };
  for (const Case& k : kCases) {
    for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"-c"}}) {
      const CompileResult r = compile_string(k.source, mode);
      EXPECT_EQ(r.status, k.twice ? 1 : 0) << k.source << "\n" << r.console;
      EXPECT_EQ(reported(r, "already defined"), k.twice) << k.source;
    }
  }
}

}  // namespace
}  // namespace vek::testing
