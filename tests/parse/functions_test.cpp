// Function definitions with their types: return types, parameter lists in
// both styles, prototypes, and the locals that come with C89 and C99 habits
// (initialisers, declarations after statements, "for (int i ...)").
#include <gtest/gtest.h>

#include <string>

#include "tests/support/module_text.h"

namespace vek::testing {
namespace {

// a = *s; with a at SP+4 and s at SP+2 (pushed first, a lies higher): the
// push of a's address becomes an exchange, and s's offset drops back by 2.
const char kCopyThroughPointer[] =
    " MOV BX,4\n ADD BX,SP\n XCHG DX,BX\n MOV BX,2\n ADD BX,SP\n MOV BX,[BX]\n"
    " MOV AL,[BX]\n CBW\n MOV BX,AX\n MOV SI,DX\n MOV [SI],BX\n";

TEST(FunctionDefinitions, ParametersInEitherStyleLieAtTheSameOffsets) {
  const TextCase kCases[] = {
      {"old style", "t(a, s) int a; char *s; { a = *s; }", function_t(kCopyThroughPointer)},
      {"prototype style", "t(int a, char *s) { a = *s; }", function_t(kCopyThroughPointer)},
      {"with a return type", "int t(int a, char *s) { a = *s; }", function_t(kCopyThroughPointer)},
      {"old style with a return type", "int t(a, s) char *s; { a = *s; }",
       function_t(kCopyThroughPointer)},
      {"array parameter is a pointer", "void t(int a, char s[]) { a = *s; }",
       function_t(kCopyThroughPointer)},
      // An undeclared argument is an int.
      {"undeclared argument", "t(a, s) char *s; { a = *s; }", function_t(kCopyThroughPointer)},
      {"qualifiers and register", "t(register int a, const char *s) { a = *s; }",
       function_t(kCopyThroughPointer)},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(FunctionDefinitions, IntMainWrittenWithItsTypeReturnsZeroAtItsEnd) {
  const std::string head = "_VEK1:\n PUBLIC _main\n_main:\n";
  const std::string tail = " EXTRN _Uend:NEAR\n";
  const TextCase kCases[] = {
      {"int main()", "int main() { }", module(head + " MOV BX,0\n RET\n" + tail)},
      {"int main(void)", "int main(void) { }", module(head + " MOV BX,0\n RET\n" + tail)},
      {"a return of its own", "int main() { return 3; }",
       module(head + " MOV BX,3\n RET\n" + tail)},
      // Without its type, main is the dialect's: BX is whatever it holds.
      {"main()", "main() { }", module(head + " RET\n" + tail)},
      {"void function", "void t() { }", function_t("")},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(Prototypes, DeclareNothingAndLetDefinitionsFollow) {
  const TextCase kCases[] = {
      // Never used, they need no definition anywhere: no EXTRN line.
      {"prototypes", "int f(int, char *); char *g(void); void h(int n, ...);", module("")},
      {"prototype then definition", "int t(int a, char *s);\nint t(int a, char *s) { a = *s; }",
       function_t(kCopyThroughPointer)},
      {"call counted right", "int f(int a, int b);\nt() { f(1, 2); }",
       function_t(" MOV BX,1\n PUSH BX  ;\n MOV BX,2\n PUSH BX  ;\n MOV AL,2\n CALL _f\n"
                  " ADD SP,4\n",
                  "", " EXTRN _f:NEAR\n")},
      {"variadic call", "int f(char *s, ...);\nt() { f(0, 1, 2); }",
       function_t(" MOV BX,0\n PUSH BX  ;\n MOV BX,1\n PUSH BX  ;\n MOV BX,2\n PUSH BX  ;\n"
                  " MOV AL,3\n CALL _f\n ADD SP,6\n",
                  "", " EXTRN _f:NEAR\n")},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

// A parameter list ending in "...": the named parameters lie above as many
// words as AL counts, so the entry makes BX the address of the first one
// (SP + 2 * AL) and pushes each named word from there down, then the
// address of the first variable argument. The copies are the parameters,
// the first the highest; the stack is released at every way out.
const char kVariadicEntryHead[] = " MOV BL,AL\n XOR BH,BH\n ADD BX,BX\n ADD BX,SP\n";
const char kCopyArgumentWord[] = " MOV DX,BX\n MOV BX,[BX]\n PUSH BX\n MOV BX,DX\n SUB BX,2\n";

TEST(FunctionDefinitions, VariadicOnesCopyTheirNamedParameters) {
  const std::string one_word =
      std::string(kVariadicEntryHead) + kCopyArgumentWord + " PUSH BX  ;\n";
  const std::string two_words =
      std::string(kVariadicEntryHead) + kCopyArgumentWord + kCopyArgumentWord + " PUSH BX  ;\n";
  const TextCase kCases[] = {
      // a at level -2, b at -4, the hidden pointer at -6.
      {"two named, falling off the end", "t(int a, char b, ...) { a = b; }",
       function_t(two_words +
                  " MOV BX,4\n ADD BX,SP\n XCHG DX,BX\n MOV BX,2\n ADD BX,SP\n"
                  " MOV AL,[BX]\n CBW\n MOV BX,AX\n MOV SI,DX\n MOV [SI],BX\n ADD SP,6\n")},
      {"a return of its own", "int t(int n, ...) { return n; }",
       function_t(one_word + " MOV BX,2\n ADD BX,SP\n MOV BX,[BX]\n ADD SP,4\n")},
      // The hidden local holds the address of the first variable argument;
      // the block releases its own local, the end the copies.
      {"the first variable argument", "void t(char *s, ...) { int *p; p = __vargs; }",
       function_t(one_word +
                  " SUB SP,2\n MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,2\n ADD BX,SP\n"
                  " MOV BX,[BX]\n MOV SI,DX\n MOV [SI],BX\n ADD SP,2\n ADD SP,4\n")},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

// The expected texts are those the dialect gives the same program written
// without the new syntax (the declaration first, then an assignment, or the
// loop variable declared at the block's start).
TEST(LocalDeclarations, InitialisersAreAssignmentsWhereTheyStand) {
  const TextCase kCases[] = {
      // n is reserved at once, for its initialiser; m after it, where it stands.
      {"initialised locals", "t() { int n = 5, m; m = n; }",
       function_t(" SUB SP,2\n MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,5\n"
                  " MOV SI,DX\n MOV [SI],BX\n SUB SP,2\n"
                  " MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,2\n ADD BX,SP\n MOV BX,[BX]\n"
                  " MOV SI,DX\n MOV [SI],BX\n ADD SP,4\n")},
      // The sum uses DX, so the address waits on the stack.
      {"char initialised from an expression", "int g;\nt() { char c = g + 1; }",
       function_t(" SUB SP,1\n MOV BX,0\n ADD BX,SP\n PUSH BX  ;\n MOV BX,_g\n MOV DX,1\n"
                  " ADD BX,DX\n POP DX\n MOV SI,DX\n MOV [SI],BL\n ADD SP,1\n",
                  " PUBLIC _g\n_g DW 0\n")},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

// A local array's first value is data under label 3, jumped over (to 4),
// copied in where the declaration stands.
TEST(LocalDeclarations, ArraysAreCopiedFromTheirData) {
  const TextCase c = {"char array from a string", "t() { char s[] = \"ab\"; }",
                      function_t(" JMP _VEK4\n_VEK3 DB 97,98,0\n_VEK4:\n SUB SP,3\n"
                                 " MOV SI,OFFSET _VEK3\n MOV DI,0\n ADD DI,SP\n MOV CX,3\n"
                                 " REP MOVSB\n ADD SP,3\n")};
  expect_text(c);
}

// for (int i = 0; ...): i is reserved before the test and released after
// the loop (labels: 2 the literals, 3 continue, 4 exit, 5 test, 6 body).
TEST(LocalDeclarations, ALoopVariableLivesUntilTheLoopEnds) {
  const TextCase c = {
      "for with a declaration", "int g;\nt() { for (int i = 0; i < 3; i++) g = i; }",
      function_t(" SUB SP,2\n MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,0\n"
                 " MOV SI,DX\n MOV [SI],BX\n"
                 "_VEK5:\n MOV BX,0\n ADD BX,SP\n MOV BX,[BX]\n XCHG DX,BX\n MOV BX,3\n"
                 " CMP DX,BX\n MOV BX,CX\n JGE $+3\n INC BX\n OR BX,BX\n JNZ $+5\n JMP _VEK4\n"
                 " JMP _VEK6\n_VEK3:\n"
                 " MOV BX,0\n ADD BX,SP\n MOV DX,BX\n MOV BX,[BX]\n INC BX\n MOV SI,DX\n"
                 " MOV [SI],BX\n DEC BX\n"
                 " JMP _VEK5\n_VEK6:\n"
                 " MOV BX,0\n ADD BX,SP\n MOV BX,[BX]\n MOV _g,BX\n"
                 " JMP _VEK3\n_VEK4:\n ADD SP,2\n",
                 " PUBLIC _g\n_g DW 0\n")};
  expect_text(c);
}

TEST(StaticStorage, IsNotPublic) {
  const TextCase kCases[] = {
      {"static data", "static int x = 3; static char c;", module("_x DW 3\n_c DB 0\n")},
      {"static function", "static void t() { }", module("_VEK1:\n_t:\n RET\n")},
      // The object is data under a label of its own (4), jumped over (to 5).
      {"static local", "t() { static int n = 7; n = 1; }",
       function_t(" JMP _VEK4\n_VEK3 DW 7\n_VEK4:\n MOV BX,1\n MOV _VEK3,BX\n")},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

// A goto into a block that holds a local reaches a pad that moves SP to
// the block's level (labels: 2 the literals, 3 the label, 4 past the pad);
// the code falling into the label jumps over the pad.
TEST(Jumps, IntoABlockWithLocalsMoveSPToItsLevel) {
  const TextCase kCases[] = {
      {"goto into a block", "t() { goto l; { int i; l: i = 1; } }",
       function_t(" JMP _VEK3\n SUB SP,2\n JMP _VEK4\n_VEK3:\n SUB SP,2\n_VEK4:\n"
                  " MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,1\n MOV SI,DX\n MOV [SI],BX\n"
                  " ADD SP,2\n")},
      // Labels: 3 continue (unused), 4 exit, 5 the dispatch, 6 the case, 7 past its pad;
      // x lies at SP+2, and at SP+4 once i is reserved.
      {"case in a block with locals", "t(x) { switch (x) { int i; case 1: i = x; } }",
       function_t(" MOV BX,2\n ADD BX,SP\n MOV BX,[BX]\n"
                  " JMP _VEK5\n SUB SP,2\n JMP _VEK7\n_VEK6:\n SUB SP,2\n_VEK7:\n"
                  " MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,4\n ADD BX,SP\n MOV BX,[BX]\n"
                  " MOV SI,DX\n MOV [SI],BX\n ADD SP,2\n JMP _VEK4\n_VEK5:\n"
                  " CALL _VEKSWITCH\n DW _VEK6,1\n DW 0\n_VEK4:\n",
                  "", " EXTRN _VEKSWITCH:NEAR\n")},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(GlobalDeclarations, AnArrayUpToTheSegment) {
  const CompileResult r = compile_string("char big[40000];");
  EXPECT_EQ(r.status, 0) << r.console;
  size_t zeros = 0;
  for (size_t i = r.text.find("_big DB "); i < r.text.size(); ++i) {
    if (r.text.compare(i, 2, "0,") == 0 || r.text.compare(i, 2, "0\n") == 0) ++zeros;
  }
  EXPECT_EQ(zeros, 40000u);
}

}  // namespace
}  // namespace vek::testing
