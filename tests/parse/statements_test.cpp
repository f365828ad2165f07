// Function definitions and statements: arguments, blocks and their locals,
// if, loops, return, switch, goto and labels, and the module they make.
#include <gtest/gtest.h>

#include <string>

#include "platform/memory_platform.h"
#include "tests/support/module_text.h"

namespace vek::testing {
namespace {

// Two int globals on one source line. kDataText is the text the compiler writes for them, so the
// two strings must change together; a name or type changed in one alone fails the cases built on
// in_t().
const char kData[] = "int g, h;\n";
const char kDataText[] = " PUBLIC _g\n_g DW 0\n PUBLIC _h\n_h DW 0\n";

// The statements compiled as the body of t() after the globals above.
TextCase in_t(const char* name, const std::string& statements, const std::string& body,
              const std::string& tail = "") {
  // The closing brace goes on a line of its own, so statements that end in a bare "l: " still put
  // the label directly before "}". The body passed in leaves out the final RET. Cases where no RET
  // may follow, such as a body ending in goto, spell out the whole module instead of coming
  // through here.
  return {name, std::string(kData) + "t() {\n" + statements + "\n}\n",
          function_t(body, kDataText, tail)};
}

// Condition on g jumping to _VEK<n> when g is zero.
std::string test_g(int label) {
  // $+5 counts from the JNZ itself: 2 bytes for it and 3 for the near JMP it steps over. When g is
  // nonzero, control falls into the guarded code; when g is zero, the JMP is taken. The near JMP
  // reaches targets beyond the 127 bytes a short conditional jump can cover.
  return " MOV BX,_g\n OR BX,BX\n JNZ $+5\n JMP _VEK" + std::to_string(label) + "\n";
}

// Only a function called main brings the EXTRN for _Uend at the end of the module; the same kind
// of body under another name, as in the cases below, goes without it.
TEST(Functions, TypicalRequest) {
  const TextCase c = {"typical request", "int x;\nmain() { x = 1; }\n",
                      module(" PUBLIC _x\n_x DW 0\n_VEK1:\n PUBLIC _main\n_main:\n MOV BX,1\n"
                             " MOV _x,BX\n RET\n EXTRN _Uend:NEAR\n")};
  expect_text(c);
}

// Arguments are found from SP, with the return address at SP+0. The last argument lies nearest to
// it: in f(a, b), b is at SP+2 and a at SP+4. These offsets hold only while the body has nothing
// else on the stack.
TEST(Functions, ArgumentsAndDefinitions) {
  // Label 1 opens the code and each function sets one number aside for its string pool, so t() has
  // pool 2 and its first statement label is 3, even where no pool is written. Offsets into a pool
  // count the closing zeros: "ab" fills bytes 0 to 2, so "c" starts at 3. Only the function
  // declared extern gets an EXTRN line, and it keeps it although it is defined later; d, called
  // before its definition, gets none.
  const TextCase kCases[] = {
      {"argument offsets", "int g; char c;\nf(a, b) int a; char *b; { g = a; c = *b; }\n",
       module(" PUBLIC _g\n_g DW 0\n PUBLIC _c\n_c DB 0\n_VEK1:\n PUBLIC _f\n_f:\n"
              " MOV BX,4\n ADD BX,SP\n MOV BX,[BX]\n MOV _g,BX\n"
              " MOV BX,2\n ADD BX,SP\n MOV BX,[BX]\n MOV AL,[BX]\n CBW\n MOV BX,AX\n"
              " MOV _c,BL\n RET\n")},
      {"array argument is a pointer", "char c;\nk(s) char s[]; { c = s[1]; }\n",
       module(" PUBLIC _c\n_c DB 0\n_VEK1:\n PUBLIC _k\n_k:\n MOV BX,2\n ADD BX,SP\n"
              " MOV BX,[BX]\n MOV DX,1\n ADD BX,DX\n MOV AL,[BX]\n CBW\n MOV BX,AX\n"
              " MOV _c,BL\n RET\n")},
      {"char argument", "int g;\nk(c) char c; { g = c; }\n",
       module(" PUBLIC _g\n_g DW 0\n_VEK1:\n PUBLIC _k\n_k:\n MOV BX,2\n ADD BX,SP\n"
              " MOV AL,[BX]\n CBW\n MOV BX,AX\n MOV _g,BX\n RET\n")},
      {"declared, extern or called before",
       "int f(); extern int e();\nu() { d(); }\n"
       "f() { } e() { } d() { }\n",
       module(" EXTRN _e:NEAR\n_VEK1:\n PUBLIC _u\n_u:\n XOR AL,AL\n CALL _d\n RET\n"
              " PUBLIC _f\n_f:\n RET\n PUBLIC _e\n_e:\n RET\n PUBLIC _d\n_d:\n RET\n")},
      {"body ending in return", "int g;\nt() { return g; }\n",
       module(" PUBLIC _g\n_g DW 0\n_VEK1:\n PUBLIC _t\n_t:\n MOV BX,_g\n RET\n")},
      {"body ending in goto", "int g;\nt() { l: g = 1; goto l; }\n",
       module(" PUBLIC _g\n_g DW 0\n_VEK1:\n PUBLIC _t\n_t:\n_VEK3:\n MOV BX,1\n MOV _g,BX\n"
              " JMP _VEK3\n")},
      {"string pools after each function",
       "char *s;\nt() { s = \"ab\"; s = \"c\"; }\nu() { s = \"d\"; }\n",
       module(" PUBLIC _s\n_s DW 0\n_VEK1:\n PUBLIC _t\n_t:\n MOV BX,OFFSET _VEK2+0\n"
              " MOV _s,BX\n MOV BX,OFFSET _VEK2+3\n MOV _s,BX\n RET\n_VEK2:\n DB 97,98,0,99,0\n"
              " PUBLIC _u\n_u:\n MOV BX,OFFSET _VEK3+0\n MOV _s,BX\n RET\n_VEK3:\n DB 100,0\n")},
      {"input ending after a dropped line", "int g;\n/* the end */\n",
       module(" PUBLIC _g\n_g DW 0\n")},
      {"assembly inside a function", "t() {\n#asm\n MOV AX,1\n#endasm\n}\n",
       module("_VEK1:\n PUBLIC _t\n_t:\n MOV AX,1\n RET\n")},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(Functions, MonitorEchoesTheLineOfEachDefinition) {
  // The compiler is run on a platform held in memory, whose arguments and standard input must be
  // set before run_compiler() reads them.
  dos::MemoryPlatform platform;
  platform.set_arguments({"vek", "-m"});
  platform.set_stdin("int g;\nt() { }\nu() { g = 1; }\n");
  EXPECT_EQ(run_compiler(platform), 0);
  const std::string console = platform.console_text();
  const size_t first = console.find("\nt() { }\n");
  // Must stop here on failure, because the next search starts at this position. Starting at the
  // match itself, not after it, lets the newline that ends the line of t() also serve as the one
  // before u(), and proves that the echoes come in source order.
  ASSERT_NE(first, std::string::npos) << console;
  EXPECT_NE(console.find("\nu() { g = 1; }\n", first), std::string::npos) << console;
  EXPECT_EQ(console.find("int g;"), std::string::npos) << console;
}

TEST(Statements, IfAndLoops) {
  // The code of g--, which leaves the old value in BX: with g at 5, BX goes to 4, 4 is stored, and
  // INC BX brings back 5. The INC is written even where the value goes unused.
  const std::string dec_g = " MOV BX,_g\n DEC BX\n MOV _g,BX\n INC BX\n";
  // In each loop of t(), 3 is where continue goes and 4 is the exit. That makes 3 the test in
  // while and do, but the step in for, whose test is 5 and body 6; the step is written before the
  // body, hence the jumps around it. In g < 10, JGE $+3 skips the one-byte INC BX, leaving the 0
  // expected in CX. MOV BX,CX may stand between the CMP and the jump because MOV leaves the flags
  // alone. A return loads its value before ADD SP,2 gives up the local it may come from.
  const TextCase kCases[] = {
      in_t("if without else", "if (g) h = 1;", test_g(3) + " MOV BX,1\n MOV _h,BX\n_VEK3:\n"),
      in_t("if with else", "if (g) h = 1; else h = 2;",
           test_g(3) + " MOV BX,1\n MOV _h,BX\n JMP _VEK4\n_VEK3:\n MOV BX,2\n MOV _h,BX\n"
                       "_VEK4:\n"),
      in_t("return before else needs no jump", "if (g) return 1; else h = 2;",
           test_g(3) + " MOV BX,1\n RET\n_VEK3:\n MOV BX,2\n MOV _h,BX\n_VEK4:\n"),
      in_t("while", "while (g) g--;", "_VEK3:\n" + test_g(4) + dec_g + " JMP _VEK3\n_VEK4:\n"),
      in_t("do", "do g--; while (g);",
           "_VEK5:\n" + dec_g + "_VEK3:\n" + test_g(4) + " JMP _VEK5\n_VEK4:\n"),
      in_t("endless for", "for (;;) ;",
           "_VEK5:\n JMP _VEK6\n_VEK3:\n JMP _VEK5\n_VEK6:\n JMP _VEK3\n_VEK4:\n"),
      in_t("for", "for (g = 0; g < 10; g++) h = g;",
           " MOV BX,0\n MOV _g,BX\n_VEK5:\n MOV BX,_g\n XCHG DX,BX\n MOV BX,10\n CMP DX,BX\n"
           " MOV BX,CX\n JGE $+3\n INC BX\n OR BX,BX\n JNZ $+5\n JMP _VEK4\n JMP _VEK6\n"
           "_VEK3:\n MOV BX,_g\n INC BX\n MOV _g,BX\n DEC BX\n JMP _VEK5\n_VEK6:\n"
           " MOV BX,_g\n MOV _h,BX\n JMP _VEK3\n_VEK4:\n"),
      in_t("break and continue", "while (g) { if (h) break; continue; }",
           "_VEK3:\n" + test_g(4) +
               " MOV BX,_h\n OR BX,BX\n JNZ $+5\n JMP _VEK5\n JMP _VEK4\n_VEK5:\n"
               " JMP _VEK3\n JMP _VEK3\n_VEK4:\n"),
      // The jump out releases i, but the code after the break still sees it.
      in_t("break keeps the block's stack level", "while (g) { int i; if (h) break; i = 1; }",
           "_VEK3:\n" + test_g(4) +
               " SUB SP,2\n MOV BX,_h\n OR BX,BX\n JNZ $+5\n JMP _VEK5\n ADD SP,2\n"
               " JMP _VEK4\n_VEK5:\n MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,1\n"
               " MOV SI,DX\n MOV [SI],BX\n ADD SP,2\n JMP _VEK3\n_VEK4:\n"),
      in_t("return keeps the block's stack level", "int i; if (g) return i; i = 2;",
           " SUB SP,2\n" + test_g(3) +
               " MOV BX,0\n ADD BX,SP\n MOV BX,[BX]\n ADD SP,2\n RET\n_VEK3:\n"
               " MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,2\n MOV SI,DX\n MOV [SI],BX\n"
               " ADD SP,2\n"),
      in_t("block ending in return keeps its locals", "if (g) { int i; return 0; }",
           test_g(3) + " SUB SP,2\n MOV BX,0\n ADD SP,2\n RET\n_VEK3:\n"),
      in_t("empty statement", ";", ""),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

// The switch value goes to BX and control jumps over the bodies to a table written after them.
// There CALL _VEKSWITCH is followed by pairs of label and value, then a zero word. What comes
// after that word is the path for no match: a JMP to the default, or simply the exit label.
TEST(Statements, SwitchAndLabels) {
  // A switch uses up three numbers but writes only two: in t() 3 stays unseen, 4 is the exit, 5
  // the table, and the cases start at 6. In the nested case the inner switch likewise skips 7 and
  // takes 8 and 9, its case is 10, and the outer switch's next case is 11. Two switches still need
  // only one EXTRN line. In the last case the block's ADD SP,2 comes before the label, so the
  // label stands at the function's own stack level.
  const TextCase kCases[] = {
      {"main with a switch",
       "int g, h;\nmain() {\n switch (g) {\n case 1: h = 1; break;\n default: h = 2;\n }\n}\n",
       module(std::string(kDataText) +
              "_VEK1:\n PUBLIC _main\n_main:\n MOV BX,_g\n JMP _VEK5\n_VEK6:\n MOV BX,1\n"
              " MOV _h,BX\n JMP _VEK4\n_VEK7:\n MOV BX,2\n MOV _h,BX\n JMP _VEK4\n_VEK5:\n"
              " CALL _VEKSWITCH\n DW _VEK6,1\n DW 0\n JMP _VEK7\n_VEK4:\n RET\n"
              " EXTRN _Uend:NEAR\n EXTRN _VEKSWITCH:NEAR\n")},
      in_t("cases in source order", "switch (g) { case 'a': case -2: ; }",
           " MOV BX,_g\n JMP _VEK5\n_VEK6:\n_VEK7:\n JMP _VEK4\n_VEK5:\n CALL _VEKSWITCH\n"
           " DW _VEK6,97\n DW _VEK7,-2\n DW 0\n_VEK4:\n",
           " EXTRN _VEKSWITCH:NEAR\n"),
      in_t("continue in a switch goes to the loop", "while (g) switch (h) { case 1: continue; }",
           "_VEK3:\n" + test_g(4) +
               " MOV BX,_h\n JMP _VEK7\n_VEK8:\n JMP _VEK3\n JMP _VEK6\n_VEK7:\n"
               " CALL _VEKSWITCH\n DW _VEK8,1\n DW 0\n_VEK6:\n JMP _VEK3\n_VEK4:\n",
           " EXTRN _VEKSWITCH:NEAR\n"),
      // The inner switch's pairs are its own; the outer keeps its case after it.
      in_t("nested switches", "switch (g) { case 1: switch (h) { case 2: ; } case 3: ; }",
           " MOV BX,_g\n JMP _VEK5\n_VEK6:\n MOV BX,_h\n JMP _VEK9\n_VEK10:\n JMP _VEK8\n"
           "_VEK9:\n CALL _VEKSWITCH\n DW _VEK10,2\n DW 0\n_VEK8:\n_VEK11:\n JMP _VEK4\n"
           "_VEK5:\n CALL _VEKSWITCH\n DW _VEK6,1\n DW _VEK11,3\n DW 0\n_VEK4:\n",
           " EXTRN _VEKSWITCH:NEAR\n"),
      in_t("forward goto", "goto l; g = 1; l: h = 2;",
           " JMP _VEK3\n MOV BX,1\n MOV _g,BX\n_VEK3:\n MOV BX,2\n MOV _h,BX\n"),
      {"label survives its block", std::string(kData) + "t() { { l: g = 1; } goto l; }\n",
       module(std::string(kDataText) +
              "_VEK1:\n PUBLIC _t\n_t:\n_VEK3:\n MOV BX,1\n MOV _g,BX\n JMP _VEK3\n")},
      in_t("label after a block with locals", "{ int i; i = 1; } l: g = 1;",
           " SUB SP,2\n MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,1\n MOV SI,DX\n"
           " MOV [SI],BX\n ADD SP,2\n_VEK3:\n MOV BX,1\n MOV _g,BX\n"),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

// A case, default or statement label prefixes the statement after it, so a
// body without braces holds both; a "}" may still follow a label directly.
TEST(Statements, LabelsPrefixTheirStatement) {
  // The number shows when a label was taken: in "label before else" the if has 3, l has 4, and the
  // else takes 5 for its end only when it is reached. A switch with nothing but a default has an
  // empty table, the zero word straight after the CALL. In the last case a label in front of the
  // return must not bring back a second ADD SP,2 after the RET.
  const TextCase kCases[] = {
      in_t("case as a switch body", "switch (g) case 1: h = 5;",
           " MOV BX,_g\n JMP _VEK5\n_VEK6:\n MOV BX,5\n MOV _h,BX\n JMP _VEK4\n_VEK5:\n"
           " CALL _VEKSWITCH\n DW _VEK6,1\n DW 0\n_VEK4:\n",
           " EXTRN _VEKSWITCH:NEAR\n"),
      in_t("nested cases as a switch body", "switch (g) case 1: case 2: h = 1;",
           " MOV BX,_g\n JMP _VEK5\n_VEK6:\n_VEK7:\n MOV BX,1\n MOV _h,BX\n JMP _VEK4\n"
           "_VEK5:\n CALL _VEKSWITCH\n DW _VEK6,1\n DW _VEK7,2\n DW 0\n_VEK4:\n",
           " EXTRN _VEKSWITCH:NEAR\n"),
      in_t("default as a switch body", "switch (g) default: h = 2;",
           " MOV BX,_g\n JMP _VEK5\n_VEK6:\n MOV BX,2\n MOV _h,BX\n JMP _VEK4\n_VEK5:\n"
           " CALL _VEKSWITCH\n DW 0\n JMP _VEK6\n_VEK4:\n",
           " EXTRN _VEKSWITCH:NEAR\n"),
      in_t("label as an if body", "if (g) l: h = 9;",
           test_g(3) + "_VEK4:\n MOV BX,9\n MOV _h,BX\n_VEK3:\n"),
      in_t("labels as a while body", "while (g) a: b: g--;",
           "_VEK3:\n" + test_g(4) +
               "_VEK5:\n_VEK6:\n MOV BX,_g\n DEC BX\n MOV _g,BX\n INC BX\n JMP _VEK3\n"
               "_VEK4:\n"),
      in_t("label before else", "if (g) l: return 1; else h = 2;",
           test_g(3) + "_VEK4:\n MOV BX,1\n RET\n_VEK3:\n MOV BX,2\n MOV _h,BX\n_VEK5:\n"),
      in_t("default before a closing brace", "switch (g) { default: }",
           " MOV BX,_g\n JMP _VEK5\n_VEK6:\n JMP _VEK4\n_VEK5:\n CALL _VEKSWITCH\n DW 0\n"
           " JMP _VEK6\n_VEK4:\n",
           " EXTRN _VEKSWITCH:NEAR\n"),
      in_t("label before a closing brace", "g = 1; l: ", " MOV BX,1\n MOV _g,BX\n_VEK3:\n"),
      // The inner statement's code is the last one: no return after a return.
      {"function ending in a labelled return", std::string(kData) + "t() { l: return g; }\n",
       module(std::string(kDataText) + "_VEK1:\n PUBLIC _t\n_t:\n_VEK3:\n MOV BX,_g\n RET\n")},
      in_t("block ending in a labelled return keeps its locals", "if (g) { int i; l: return 0; }",
           test_g(3) + " SUB SP,2\n_VEK4:\n MOV BX,0\n ADD SP,2\n RET\n_VEK3:\n"),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

// The loop heads have no braces and share the one ";" as their innermost body, so at that point
// the number of open loops equals depth.
std::string nested_loops(int depth) {
  std::string source = "int g;\nt() {\n";
  for (int i = 0; i < depth; ++i) source += "while (g)\n";
  return source + ";\n}\n";
}

// The loop past the limit ends the compilation with status 7 and leaves the module text
// unfinished, unlike the status 1 of a refused case below, after which the text goes on.
TEST(Limits, ThirtyTwoLoopsNestAndTheNextStops) {
  const CompileResult open = compile_string(nested_loops(32));
  EXPECT_EQ(open.status, 0) << open.console;
  EXPECT_NE(open.text.find(" END\n"), std::string::npos);
  const CompileResult more = compile_string(nested_loops(33));
  EXPECT_EQ(more.status, 7);
  EXPECT_TRUE(reported(more, "too many active loops")) << more.console;
  EXPECT_EQ(more.text.find("EPILOG"), std::string::npos);
}

// The values run from 0 to count - 1 without a gap, so the last pair of a full table tells how
// many cases were kept: 1000 cases end with 999.
std::string many_cases(int count) {
  std::string source = "int g;\nt() {\nswitch (g) {\n";
  for (int i = 0; i < count; ++i) source += "case " + std::to_string(i) + ": ;\n";
  return source + "}\n}\n";
}

TEST(Limits, AThousandCasesFitAndTheNextIsRefused) {
  const CompileResult all = compile_string(many_cases(1000));
  EXPECT_EQ(all.status, 0) << all.console;
  // Matching the zero word together with the value shows that 999 is the last pair and nothing was
  // added after it.
  EXPECT_NE(all.text.find(",999\n DW 0\n"), std::string::npos);
  const CompileResult more = compile_string(many_cases(1001));
  // Status 1 is an error the compiler carries on from, which is why the table can still be checked
  // below.
  EXPECT_EQ(more.status, 1);
  EXPECT_TRUE(reported(more, "too many cases")) << more.console;
  // The refused case gets no pair: the table still ends with case 999.
  EXPECT_NE(more.text.find(",999\n DW 0\n"), std::string::npos);
}

// The cases of all the switches open at once count together.
TEST(Limits, CasesOfNestedSwitchesShareTheTable) {
  std::string source = "int g;\nt() {\nswitch (g) {\n";
  for (int i = 0; i < 600; ++i) source += "case " + std::to_string(i) + ": ;\n";
  // Case 600 is the outer switch's 601st. With the 400 inside it, 1001 cases are open at once, one
  // more than fit, though neither switch alone comes near the limit. The inner values repeat outer
  // ones, which is allowed because each switch has its own pairs.
  source += "case 600: switch (g) {\n";
  for (int i = 0; i < 400; ++i) source += "case " + std::to_string(i) + ": ;\n";
  source += "}\n}\n}\n";
  const CompileResult r = compile_string(source);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(reported(r, "too many cases")) << r.console;
}

TEST(Limits, GotoLabelsPastTheSignedRangeStayWhole) {
  // 16400 loops take labels 3 to 32802; the goto's label is then 32803.
  std::string source = "int g;\nt() {\n";
  // Each loop takes two labels, one for its test and one for its exit, so 16400 loops use 32800
  // numbers.
  for (int i = 0; i < 16400; ++i) source += "while (g) ;\n";
  source += "goto l; l: ;\n}\n";
  const CompileResult r = compile_string(source);
  EXPECT_EQ(r.status, 0) << r.console;
  // The last loop has 32801 and 32802, then the goto and its label follow with 32803. Held as a
  // signed 16-bit number, that would come out as -32733.
  EXPECT_NE(r.text.find(" JMP _VEK32801\n_VEK32802:\n JMP _VEK32803\n_VEK32803:\n"),
            std::string::npos);
}

TEST(Limits, GotoLabelsPastSixteenBitsStayDistinct) {
  // Label b is 3 and 32800 loops take labels 4 to 65603: the goto's label
  // 65604 no longer fits the record's 16 bits, and a forward and a backward
  // goto must still reach their own labels.
  std::string source = "int g;\nt() {\nb: ;\n";
  for (int i = 0; i < 32800; ++i) source += "while (g) ;\n";
  // One goto runs forward to a label not yet placed, the other back to one placed before the
  // loops, so both ways of finding a label are tried. Cut to 16 bits, 65604 would become 68, which
  // is the test label of the 33rd loop.
  source += "goto l; l: ; goto b;\n}\n";
  const CompileResult r = compile_string(source);
  EXPECT_EQ(r.status, 0) << r.console;
  // Pins label b to 3 right at the start of t(), so the closing JMP _VEK3 in the next check is
  // known to reach b and not a loop.
  EXPECT_NE(r.text.find("_t:\n_VEK3:\n"), std::string::npos);
  EXPECT_NE(r.text.find(" JMP _VEK65602\n_VEK65603:\n JMP _VEK65604\n_VEK65604:\n JMP _VEK3\n"),
            std::string::npos);
}

TEST(Limits, DeepNestingReachesTheMemoryWatch) {
  // Lines of 100 openers each, far deeper than the stack the watch allows.
  const std::string row(100, '(');
  // None of the three sources closes what it opens: the compiler has to give up on depth long
  // before the input ends, at 300000 levels.
  std::string parens = "int g;\nt() {\ng =\n";
  std::string blocks = "t() {\n";
  std::string unary = "int g;\nt() {\ng =\n";
  for (int i = 0; i < 3000; ++i) {
    parens += row + "\n";
    blocks += std::string(100, '{') + "\n";
    // The two operators alternate because "--" would be read as one decrement; this way each
    // character is a unary operator of its own, 100 to a line like the other two sources.
    for (int j = 0; j < 50; ++j) unary += "-~";
    unary += "\n";
  }
  for (const std::string& source : {parens, blocks, unary}) {
    const CompileResult r = compile_string(source);
    // Status 77 tells the memory watch's stop from an ordinary error, such as the one for an
    // unclosed bracket, and from a crash by stack overflow. The console text is cut to 400
    // characters since a source line may be echoed there.
    EXPECT_EQ(r.status, 77) << r.console.substr(0, 400);
  }
}

}  // namespace
}  // namespace vek::testing
