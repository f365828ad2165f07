// Comments, blanks, quotes, macros and conditional sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/compiler_rig.h"

namespace vek::test {
namespace {

using Lines = std::vector<std::string>;

// One row of a table: the source is preprocessed in a rig of its own and must give exactly these
// lines, in this order.
struct Case {
  const char* name;
  std::string source;
  Lines lines;
  const char* message;  // a message the console must show, or ""
};

// processed_lines has to run first, because the rig reads nothing until asked and the console is
// filled by that run. An empty message demands that no "****" report appears at all; a given one
// must be found up to the end of its report line, though other reports may stand beside it.
void check(const Case& k) {
  Rig rig(k.source);
  EXPECT_EQ(processed_lines(rig), k.lines) << k.name;
  std::string message = k.message;
  if (message.empty()) {
    EXPECT_EQ(rig.console().find("****"), std::string::npos) << k.name << rig.console();
  } else {
    EXPECT_NE(rig.console().find("**** " + message + "\n"), std::string::npos)
        << k.name << rig.console();
  }
}

TEST(Preprocessor, CommentsAndBlanks) {
  const Case kCases[] = {
      {"comment between names", "a/* x */b\n", {"ab"}, ""},
      {"blank-only and comment-only lines", "  \t \n/* only */\nx\n", {"x"}, ""},
      {"blanks squeezed, leading dropped, trailing kept",
       "   int   x ,\t y;  \n",
       {"int x , y; "},
       ""},
      {"comment over lines obeys directives inside",
       "a /*\n#ifdef Q\nskipped */\n#endif\nstill */ b\n",
       {"a  b"},
       ""},
      {"comment open at the end of input", "a /* never closed\nb\n", {"a "}, ""},
  };
  for (const Case& k : kCases) check(k);
}

TEST(Preprocessor, QuotedTextIsKeptWhole) {
  // In the third case the second backslash is itself escaped, so the quote after it closes the
  // string and the two blanks outside shrink to one. A quote left open is reported and closed at
  // the end of the line, with the blanks before it kept.
  const Case kCases[] = {
      {"string with blanks and a comment", "s = \"a  /* b */\";\n", {"s = \"a  /* b */\";"}, ""},
      {"escaped quote", "\"a\\\"b\" x\n", {"\"a\\\"b\" x"}, ""},
      {"escaped backslash at the end", "\"a\\\\\"  x\n", {"\"a\\\\\" x"}, ""},
      {"character constants", "'\\'' '  '\n", {"'\\'' '  '"}, ""},
      {"no quote", "\"abc  \n", {"\"abc  \""}, "no quote"},
      {"no apostrophe", "c = 'a\n", {"c = 'a'"}, "no apostrophe"},
      {"macro names inside strings are not replaced", "#define N 1\n\"N\" N\n", {"\"N\" 1"}, ""},
  };
  for (const Case& k : kCases) check(k);
}

TEST(Preprocessor, Macros) {
  // Tails are looked up at offsets 8, 16 and so on: "abcdefghijklmnopxy" has "xy" at offset 16 and
  // is replaced, while in "abcdefgxy" it begins at 7 and stays. Replaced text is not examined
  // again: once A is Z and Z is "1 + 2", the line "Z A" gives "1 + 2 Z".
  const Case kCases[] = {
      {"simple", "#define N 10\nx = N;\n", {"x = 10;"}, ""},
      {"text squeezed, trailing blank kept", "#define E  a  +  b  \n(E)\n", {"(a + b )"}, ""},
      {"empty text", "#define NIL\na NIL b\n", {"a  b"}, ""},
      {"eight-character prefix replaces longer names whole",
       "#define abcdefgh Z\nabcdefghijk abcdefgh abcdefg\n",
       {"Z Z abcdefg"},
       ""},
      {"tail of an eleven-character name", "#define xyz Q\nabcdefghxyz\n", {"abcdefghQ"}, ""},
      {"tails begin every eight characters, not at other digits or letters",
       "#define xy Q\nabcdefgxy abcdefghijklmnopxy 9xy axy\n",
       {"abcdefgxy abcdefghijklmnopQ 9xy axy"},
       ""},
      {"macros in a definition are replaced at once",
       "#define A 1\n#define B A+A\nB\n",
       {"1+1"},
       ""},
      // The name of a redefinition is replaced by its macro's text first.
      {"a redefinition whose macro's text begins with no name is refused",
       "#define X 1\n#define X 2\nX\n",
       {"1"},
       "illegal symbol"},
      {"one whose text begins with a name defines that name",
       "#define A Z\n#define A 1 + 2\nZ A\n",
       {"1 + 2 Z"},
       ""},
      {"and gives a defined one its new text",
       "#define A Z\n#define Z 1\n#define A 2\nZ A\n",
       {"2 Z"},
       ""},
      {"an identical one is accepted",
       "#define X (1 + 2)\n#define X  (1  + 2) \nX\n",
       {"(1 + 2)"},
       ""},
      {"no name", "#define 5\nx\n", {"x"}, "illegal symbol"},
  };
  for (const Case& k : kCases) check(k);
}

// Plain text is copied many characters at a time: blanks, macro names and
// name tails come out the same wherever they stand against those blocks.
TEST(Preprocessor, MacrosAndBlanksAtEveryPlaceInALongLine) {
  const std::string plain = "q=r+s*t-u;v=w;q=r+s*t-u;v=w;q=r+s*t-u;v=w;";
  // The prefix grows from 1 to 42 characters, which moves the blanks, the macro and the name tail
  // along by one each time. Two blanks follow it, so a prefix ending in a letter never joins the N
  // behind it.
  for (size_t k = 1; k <= plain.size(); ++k) {
    const std::string before = plain.substr(0, k);
    check({"a macro after plain text",
           "#define N 7\n" + before + "  N\t M  abcdefghN 9N N\n",
           {before + " 7 M abcdefgh7 9N 7"},
           ""});
  }
}

// A physical line of 8,191 characters fits the line buffer, and the
// processed line holds as many.
TEST(Preprocessor, LineTooLongPastTheLineBuffers) {
  std::string m(60, 'm');
  std::string define = "#define M " + m + "\n";
  // M grows from 1 character to 60, so 60 + 1 + 8130 makes 8191 in the processed line, while the
  // physical line has only 8132.
  check({"8,191 characters fit",
         define + "M+" + std::string(8130, 'b') + "\n",
         {m + "+" + std::string(8130, 'b')},
         ""});
  check({"8,192 are cut to 8,191",
         define + "M+" + std::string(8131, 'b') + "\n",
         {m + "+" + std::string(8130, 'b')},
         "line too long"});
  std::string many;
  for (int i = 0; i < 140; ++i) many += "M ";
  std::string expanded;
  for (int i = 0; i < 140; ++i) expanded += m + " ";
  // 140 times 61 characters is 8540, cut after 8191, from a physical line of just 280.
  check({"far longer", define + many + "\n", {expanded.substr(0, 8191)}, "line too long"});
  // Nothing is expanded here: 8189 + 3 characters are one too many, so the "z" is dropped and "b"
  // still starts the next line.
  check({"a physical line of 8,192 characters: the rest is passed over",
         std::string(8189, 'a') + "xyz\nb\n",
         {std::string(8189, 'a') + "xy", "b"},
         "line too long"});
}

TEST(Preprocessor, ConditionalSections) {
  // Inside a skip each #ifdef or #ifndef needs its own #endif, whether or not its name is defined.
  // In the fourth case the first #endif therefore closes only the inner section, "no2" is still
  // skipped, and the outer #else ends the skip.
  const Case kCases[] = {
      {"ifdef of an undefined name skips",
       "#ifdef A\nno\n#else\nyes\n#endif\nafter\n",
       {"yes", "after"},
       ""},
      {"ifdef of a defined name", "#define A\n#ifdef A\nyes\n#else\nno\n#endif\n", {"yes"}, ""},
      {"ifndef", "#define A\n#ifndef A\nno\n#endif\n#ifndef B\nyes\n#endif\n", {"yes"}, ""},
      {"nested inside a skip counts in the depth",
       "#ifdef A\n#ifdef B\nno\n#endif\nno2\n#else\nyes\n#endif\n",
       {"yes"},
       ""},
      {"else inside a skip begun outside keeps skipping",
       "#ifdef A\n#ifndef B\nno\n#else\nno2\n#endif\n#endif\nz\n",
       {"z"},
       ""},
      {"anything may follow the keyword", "#ifdefA\nno\n#endifxyz\nz\n", {"z"}, ""},
      {"skipped defines are not made", "#ifdef A\n#define B 1\n#endif\nB\n", {"B"}, ""},
      {"a name after ifdef ends the line's examination",
       "#ifdef A junk\nno\n#endif\nz\n",
       {"z"},
       ""},
  };
  for (const Case& k : kCases) check(k);
}

TEST(Preprocessor, UnmatchedElseAndEndifAreReportedEachTime) {
  // No section is open at either directive, so each is only reported: both text lines come through
  // and error_flag stays 0.
  Rig rig("#endif\nx\n#else\ny\n");
  EXPECT_EQ(processed_lines(rig), Lines({"x", "y"}));
  std::string console = rig.console();
  size_t first = console.find("**** no matching #if...\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(console.find("**** no matching #if...\n", first + 1), std::string::npos);
  EXPECT_EQ(rig.c->diagnostics.error_flag, 0);
}

TEST(Preprocessor, MacroNameTableHoldsOneThousandTwentyFour) {
  std::string source;
  for (int i = 0; i < 1024; ++i) source += "#define m" + std::to_string(i) + " " + "v\n";
  check({"1024 names", source + "m1023\n", {"v"}, ""});
  check({"the 1025th is refused",
         source + "#define extra w\nextra\n",
         {"extra"},
         "macro name table full"});
  // The table is full with m0 to m1023; #undef frees one place for the new name, and m5 then comes
  // out as plain text.
  check({"a name removed makes room",
         source + "#undef m5\n#define extra w\nextra m5\n",
         {"w m5"},
         ""});
}

// Each definition "#define aN" and 1023 characters takes 1024 bytes of the
// 65,536 the texts may fill.
TEST(Preprocessor, MacroStringQueueFullIsFatal) {
  std::string source;
  // 63 texts of 1024 bytes make 64,512; the last one adds 1017 + 5 characters and one byte more,
  // 1023, which gives 65,535.
  for (int i = 0; i < 63; ++i)
    source += "#define a" + std::to_string(i) + " " + std::string(1023, 'x') + "\n";
  source += "#define five " + std::string(1017, '5') + "12345\n";  // 65,535 bytes used
  {
    Rig rig(source + "five\n");
    int stop = 0;
    EXPECT_EQ(processed_lines(rig, &stop), Lines({std::string(1017, '5') + "12345"}));
    EXPECT_EQ(stop, 0);
  }
  Rig rig(source + "#define last\nfive\n");  // one byte more reaches the limit
  int stop = 0;
  // The lines are not wanted here. processed_lines catches the stop and hands over its code, so
  // the console can still be read afterwards.
  processed_lines(rig, &stop);
  EXPECT_EQ(stop, kExitFatal);
  EXPECT_NE(rig.console().find("**** macro string queue full\n"), std::string::npos);
}

}  // namespace
}  // namespace vek::test
