// The expression compiler: assignment, operator levels, pointer scaling,
// constant dropping, the push-to-exchange rewrite, zero tests in
// conditions, unary operators, subscripts and calls.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/module_text.h"

namespace vek::testing {
namespace {

// Compiles short statements and compares the 8086 assembly they give with text written out by
// hand. in_t puts a statement into the body of t() behind a fixed set of globals and pairs it with
// the module expected for it; condition builds on in_t for the test of an if. The tables then hand
// their cases to expect_text, or to expect_c_text where the source is C. The expected code shares
// one use of registers: a value is built in BX, a waiting operand sits in DX or on the stack, and
// comparisons take their zero from CX.
const char kData[] = "int g, h, *p, *q, a[4];\nchar c, *s;\n";
// Has to list the globals of kData in the same order and sizes: a word for an int or a pointer, a
// byte for a char, four words for a[4]. A global added to one string needs its lines in the other,
// because the cases built by in_t use both.
const char kDataText[] =
    " PUBLIC _g\n_g DW 0\n PUBLIC _h\n_h DW 0\n PUBLIC _p\n_p DW 0\n PUBLIC _q\n_q DW 0\n"
    " PUBLIC _a\n_a DW 0,0,0,0\n PUBLIC _c\n_c DB 0\n PUBLIC _s\n_s DW 0\n";

// The statement compiled inside t() after the globals above.
TextCase in_t(const char* name, const std::string& statement, const std::string& body,
              const std::string& tail = "") {
  // The globals take two source lines, so the statement stands on the third. The tail holds lines
  // expected after the function, such as the EXTRN of a function that is called but not defined.
  return {name, std::string(kData) + "t() { " + statement + " }\n",
          function_t(body, kDataText, tail)};
}

// Labels: 2 the literals of t, 3 the second operand, 4 the end.
TEST(Expressions, Conditionals) {
  // $+5 counts from the start of the conditional jump: two bytes for itself and three for the JMP
  // it skips, so a true condition reaches the first operand. A constant condition leaves no code
  // for the other operand: 0 ? h : g loads g alone. The sizes add up to 8 + 2 = 10. A cast to char
  // sign-extends the low byte, so 200 becomes 200 - 256 = -56, while unsigned char clears BH.
  const TextCase kCases[] = {
      in_t("run-time condition", "g = h ? 1 : 2;",
           " MOV BX,_h\n OR BX,BX\n JNZ $+5\n JMP _VEK3\n MOV BX,1\n JMP _VEK4\n_VEK3:\n"
           " MOV BX,2\n_VEK4:\n MOV _g,BX\n"),
      in_t("constant condition keeps one operand", "g = 0 ? h : g;", " MOV BX,_g\n MOV _g,BX\n"),
      in_t("all constant folds", "g = 2 > 1 ? 5 : 6;", " MOV BX,5\n MOV _g,BX\n"),
      in_t("sizeof is a constant", "g = sizeof a + sizeof(char *);", " MOV BX,10\n MOV _g,BX\n"),
      in_t("cast to char narrows", "g = (char)h;",
           " MOV BX,_h\n MOV AL,BL\n CBW\n MOV BX,AX\n"
           " MOV _g,BX\n"),
      in_t("cast to unsigned char", "g = (unsigned char)h;",
           " MOV BX,_h\n XOR BH,BH\n"
           " MOV _g,BX\n"),
      in_t("cast of a constant folds", "g = (char)200;", " MOV BX,-56\n MOV _g,BX\n"),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(Expressions, AssignmentAndArithmetic) {
  // A left operand can wait in DX while the right one is computed, unless the right one needs DX
  // itself: g = 1 does not, but a[g] does, so there the push stays and POP DX brings the operand
  // back. Adding a constant loads it straight into DX; subtracting one needs the exchange, as the
  // order of operands matters. IDIV leaves the quotient in AX and the remainder in DX, hence the
  // extra XCHG for %. A shift loads CL, so XOR CX,CX must restore the zero that comparisons copy
  // from CX.
  const TextCase kCases[] = {
      in_t("constant", "g = 5;", " MOV BX,5\n MOV _g,BX\n"),
      in_t("chained", "g = h = 0;", " MOV BX,0\n MOV _h,BX\n MOV _g,BX\n"),
      in_t("char load and store", "c = c;", " MOV AL,_c\n CBW\n MOV BX,AX\n MOV _c,BL\n"),
      in_t("minus constant becomes an exchange", "h = g - 1;",
           " MOV BX,_g\n XCHG DX,BX\n MOV BX,1\n SUB DX,BX\n MOV BX,DX\n MOV _h,BX\n"),
      in_t("plus constant drops the push", "h = g + 3;",
           " MOV BX,_g\n MOV DX,3\n ADD BX,DX\n MOV _h,BX\n"),
      in_t("constant on the left", "h = 3 - g;",
           " MOV BX,_g\n MOV DX,3\n SUB DX,BX\n MOV BX,DX\n MOV _h,BX\n"),
      in_t("divide sign-extends", "g = g / h;",
           " MOV BX,_g\n XCHG DX,BX\n MOV BX,_h\n MOV AX,DX\n CWD\n IDIV BX\n MOV BX,AX\n"
           " MOV _g,BX\n"),
      in_t("remainder", "g = g % h;",
           " MOV BX,_g\n XCHG DX,BX\n MOV BX,_h\n MOV AX,DX\n CWD\n IDIV BX\n MOV BX,AX\n"
           " XCHG BX,DX\n MOV _g,BX\n"),
      in_t("shift left", "g = g << h;",
           " MOV BX,_g\n XCHG DX,BX\n MOV BX,_h\n MOV CL,BL\n SAL DX,CL\n MOV BX,DX\n"
           " XOR CX,CX\n MOV _g,BX\n"),
      in_t("right operand without DX keeps an exchange", "g = h - (g = 1);",
           " MOV BX,_h\n XCHG DX,BX\n MOV BX,1\n MOV _g,BX\n SUB DX,BX\n MOV BX,DX\n"
           " MOV _g,BX\n"),
      in_t("busy right operand pops", "g = h - a[g];",
           " MOV BX,_h\n PUSH BX  ;\n MOV BX,OFFSET _a\n XCHG DX,BX\n MOV BX,_g\n ADD BX,BX\n"
           " ADD BX,DX\n MOV BX,[BX]\n POP DX\n SUB DX,BX\n MOV BX,DX\n MOV _g,BX\n"),
      in_t("compound static", "g += 2;", " MOV BX,_g\n MOV DX,2\n ADD BX,DX\n MOV _g,BX\n"),
      in_t("compound shift", "g <<= 1;",
           " MOV BX,_g\n XCHG DX,BX\n MOV BX,1\n MOV CL,BL\n SAL DX,CL\n MOV BX,DX\n"
           " XOR CX,CX\n MOV _g,BX\n"),
      in_t("compound indirect", "*p -= g;",
           " MOV BX,_p\n PUSH BX  ;\n MOV BX,[BX]\n XCHG DX,BX\n MOV BX,_g\n SUB DX,BX\n"
           " MOV BX,DX\n POP DX\n MOV SI,DX\n MOV [SI],BX\n"),
      in_t("char through pointer", "*s = 'a';",
           " MOV BX,_s\n XCHG DX,BX\n MOV BX,97\n MOV SI,DX\n MOV [SI],BL\n"),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(Expressions, PointerScaling) {
  // An int added to or taken from an int pointer counts words, so it is doubled: p + 1 adds 2, s +
  // 1 adds 1. In g + p the int is in DX and has to be swapped into BX for the doubling; g - p
  // swaps back afterwards because SUB DX,BX depends on the order. A difference of pointers goes
  // the other way: 6 bytes shifted right by 1 give 3 elements. In comparisons MOV BX,CX clears BX
  // without touching the flags of CMP, and $+3 skips the one-byte INC BX when the result is 0.
  const TextCase kCases[] = {
      in_t("pointer plus one", "q = p + 1;", " MOV BX,_p\n MOV DX,2\n ADD BX,DX\n MOV _q,BX\n"),
      in_t("one plus pointer", "q = 1 + p;", " MOV BX,_p\n MOV DX,2\n ADD BX,DX\n MOV _q,BX\n"),
      in_t("char pointer plus one", "s = s + 1;",
           " MOV BX,_s\n MOV DX,1\n ADD BX,DX\n MOV _s,BX\n"),
      in_t("pointer plus variable", "q = p + g;",
           " MOV BX,_p\n XCHG DX,BX\n MOV BX,_g\n ADD BX,BX\n ADD BX,DX\n MOV _q,BX\n"),
      in_t("variable plus pointer", "q = g + p;",
           " MOV BX,_g\n XCHG DX,BX\n MOV BX,_p\n XCHG BX,DX\n ADD BX,BX\n ADD BX,DX\n"
           " MOV _q,BX\n"),
      in_t("variable minus pointer swaps back", "q = g - p;",
           " MOV BX,_g\n XCHG DX,BX\n MOV BX,_p\n XCHG BX,DX\n ADD BX,BX\n XCHG BX,DX\n"
           " SUB DX,BX\n MOV BX,DX\n MOV _q,BX\n"),
      in_t("pointer difference is halved", "g = p - q;",
           " MOV BX,_p\n XCHG DX,BX\n MOV BX,_q\n SUB DX,BX\n MOV BX,DX\n XCHG BX,DX\n"
           " MOV BX,1\n MOV CL,BL\n SAR DX,CL\n MOV BX,DX\n XOR CX,CX\n MOV _g,BX\n"),
      in_t("pointers compare unsigned", "g = p < q;",
           " MOV BX,_p\n XCHG DX,BX\n MOV BX,_q\n CMP DX,BX\n MOV BX,CX\n JAE $+3\n INC BX\n"
           " MOV _g,BX\n"),
      in_t("pointer against int compares unsigned", "g = p <= 5;",
           " MOV BX,_p\n XCHG DX,BX\n MOV BX,5\n CMP DX,BX\n MOV BX,CX\n JA $+3\n INC BX\n"
           " MOV _g,BX\n"),
      in_t("ints compare signed", "g = g < h;",
           " MOV BX,_g\n XCHG DX,BX\n MOV BX,_h\n CMP DX,BX\n MOV BX,CX\n JGE $+3\n INC BX\n"
           " MOV _g,BX\n"),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

// Conditions: the false label is _VEK3, the statement stores 1 into h.
TextCase condition(const char* name, const char* test, const std::string& code) {
  // The code passed in must reach _VEK3 when the test fails and fall through when it holds. The
  // store and the label are expected in either case, even after a test that is constant.
  return in_t(name, std::string("if (") + test + ") h = 1;",
              code + " MOV BX,1\n MOV _h,BX\n_VEK3:\n");
}

TEST(Expressions, ConditionsShortenZeroTests) {
  const std::string g = " MOV BX,_g\n";
  const std::string p = " MOV BX,_p\n";
  const std::string jump = " JMP _VEK3\n";
  // OR BX,BX sets the flags from the value, so one jump answers a comparison with zero and no 0 or
  // 1 is built. Pointers are unsigned: p >= 0 holds for any value and needs no jump, p < 0 jumps
  // at once, p > 0 is the same as p != 0, and p <= 0 the same as p == 0. The load of p stays even
  // where its value decides nothing. g == 2 is not shortened: it first makes 0 or 1 in BX and then
  // tests that.
  const TextCase kCases[] = {
      condition("plain value", "g", g + " OR BX,BX\n JNZ $+5\n" + jump),
      condition("equal zero", "g == 0", g + " OR BX,BX\n JZ $+5\n" + jump),
      condition("zero equal", "0 == g", g + " OR BX,BX\n JZ $+5\n" + jump),
      condition("not equal zero", "g != 0", g + " OR BX,BX\n JNZ $+5\n" + jump),
      condition("greater than zero", "g > 0", g + " OR BX,BX\n JG $+5\n" + jump),
      condition("at least zero", "g >= 0", g + " OR BX,BX\n JGE $+5\n" + jump),
      condition("below zero", "g < 0", g + " OR BX,BX\n JS $+5\n" + jump),
      condition("at most zero", "g <= 0", g + " OR BX,BX\n JLE $+5\n" + jump),
      condition("pointer at least zero", "p >= 0", p),
      condition("pointer below zero", "p < 0", p + jump),
      condition("pointer above zero", "p > 0", p + " OR BX,BX\n JNZ $+5\n" + jump),
      condition("pointer at most zero", "p <= 0", p + " OR BX,BX\n JZ $+5\n" + jump),
      condition("constant false", "0", jump),
      condition("constant true", "1", ""),
      condition("product with zero keeps its code", "g * 0",
                g +
                    " XCHG DX,BX\n MOV BX,0\n MOV AX,DX\n IMUL BX\n MOV BX,AX\n"
                    " OR BX,BX\n JNZ $+5\n" +
                    jump),
      condition("comparison with nonzero", "g == 2",
                g +
                    " XCHG DX,BX\n MOV BX,2\n CMP DX,BX\n MOV BX,CX\n JNZ $+3\n INC BX\n"
                    " OR BX,BX\n JNZ $+5\n" +
                    jump),
      condition("comma keeps the last", "h, g == 0",
                " MOV BX,_h\n" + g + " OR BX,BX\n JZ $+5\n" + jump),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(Expressions, LogicalOperators) {
  // Two labels serve each operator: the early way out and the end. For || a nonzero operand jumps
  // out to load 1, for && a zero one jumps out to load 0, so the second operand is skipped once
  // the first decides. In 0 || 4 && h the && binds tighter and lies inside the ||: the || takes
  // label 3 first, the && takes 4 and 5, and the || ends at 6. The 0 or 1 from the && is then
  // tested like any other operand.
  const TextCase kCases[] = {
      in_t("or", "g = g || h;",
           " MOV BX,_g\n OR BX,BX\n JZ $+5\n JMP _VEK3\n MOV BX,_h\n OR BX,BX\n JZ $+5\n"
           " JMP _VEK3\n MOV BX,0\n JMP _VEK4\n_VEK3:\n MOV BX,1\n_VEK4:\n MOV _g,BX\n"),
      in_t("and", "g = g && h;",
           " MOV BX,_g\n OR BX,BX\n JNZ $+5\n JMP _VEK3\n MOV BX,_h\n OR BX,BX\n JNZ $+5\n"
           " JMP _VEK3\n MOV BX,1\n JMP _VEK4\n_VEK3:\n MOV BX,0\n_VEK4:\n MOV _g,BX\n"),
      in_t("constant operand is loaded", "g = g || 2;",
           " MOV BX,_g\n OR BX,BX\n JZ $+5\n JMP _VEK3\n MOV BX,2\n OR BX,BX\n JZ $+5\n"
           " JMP _VEK3\n MOV BX,0\n JMP _VEK4\n_VEK3:\n MOV BX,1\n_VEK4:\n MOV _g,BX\n"),
      // A constant first operand leaves no code of its own but its load.
      in_t("constant first operand", "g = 1 + 2 && h;",
           " MOV BX,3\n OR BX,BX\n JNZ $+5\n JMP _VEK3\n MOV BX,_h\n OR BX,BX\n JNZ $+5\n"
           " JMP _VEK3\n MOV BX,1\n JMP _VEK4\n_VEK3:\n MOV BX,0\n_VEK4:\n MOV _g,BX\n"),
      in_t("constant first operand of both", "g = 0 || 4 && h;",
           " MOV BX,0\n OR BX,BX\n JZ $+5\n JMP _VEK3\n MOV BX,4\n OR BX,BX\n JNZ $+5\n"
           " JMP _VEK4\n MOV BX,_h\n OR BX,BX\n JNZ $+5\n JMP _VEK4\n MOV BX,1\n JMP _VEK5\n"
           "_VEK4:\n MOV BX,0\n_VEK5:\n OR BX,BX\n JZ $+5\n JMP _VEK3\n MOV BX,0\n"
           " JMP _VEK6\n_VEK3:\n MOV BX,1\n_VEK6:\n MOV _g,BX\n"),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(Expressions, UnaryOperators) {
  // A postfix operator stores the new value and then steps BX back, so that BX holds the old one,
  // even when the statement drops it. The step is the size of the element: two INC for an int
  // pointer, one DEC for a char pointer. ++*p keeps the address in DX during the fetch, whereas
  // a[1]++ keeps it on the stack. For !g, BX is cleared from CX after the flags are set, and INC
  // BX runs only if g was 0.
  const TextCase kCases[] = {
      in_t("post increment of int pointer", "p++;",
           " MOV BX,_p\n INC BX\n INC BX\n MOV _p,BX\n DEC BX\n DEC BX\n"),
      in_t("post increment of int", "g++;", " MOV BX,_g\n INC BX\n MOV _g,BX\n DEC BX\n"),
      in_t("post decrement of char pointer", "s--;", " MOV BX,_s\n DEC BX\n MOV _s,BX\n INC BX\n"),
      in_t("pre decrement of int pointer", "--p;", " MOV BX,_p\n DEC BX\n DEC BX\n MOV _p,BX\n"),
      in_t("pre increment through pointer", "++*p;",
           " MOV BX,_p\n MOV DX,BX\n MOV BX,[BX]\n INC BX\n MOV SI,DX\n MOV [SI],BX\n"),
      in_t("increment of an element", "a[1]++;",
           " MOV BX,OFFSET _a\n MOV DX,2\n ADD BX,DX\n PUSH BX  ;\n MOV BX,[BX]\n INC BX\n"
           " POP DX\n MOV SI,DX\n MOV [SI],BX\n DEC BX\n"),
      in_t("negate", "g = -g;", " MOV BX,_g\n NEG BX\n MOV _g,BX\n"),
      in_t("complement", "g = ~g;", " MOV BX,_g\n NOT BX\n MOV _g,BX\n"),
      in_t("logical not", "g = !g;",
           " MOV BX,_g\n OR BX,BX\n MOV BX,CX\n JNZ $+3\n INC BX\n MOV _g,BX\n"),
      in_t("indirection on char pointer", "g = *s;",
           " MOV BX,_s\n MOV AL,[BX]\n CBW\n MOV BX,AX\n MOV _g,BX\n"),
      in_t("indirection on array", "g = *a;", " MOV BX,OFFSET _a\n MOV BX,[BX]\n MOV _g,BX\n"),
      in_t("address of global", "p = &g;", " MOV BX,OFFSET _g\n MOV _p,BX\n"),
      in_t("address of element", "p = &a[2];",
           " MOV BX,OFFSET _a\n MOV DX,4\n ADD BX,DX\n MOV _p,BX\n"),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(Expressions, SubscriptsAndLocals) {
  // A constant index is scaled while compiling: a[3] adds 6, and a[0] adds nothing. A variable
  // index is doubled at run time for ints and left as it is for chars. Locals are addressed from
  // SP, the one declared first lying highest: with i and j reserved, i is at 2 and j at 0. The ADD
  // SP at the end must match what SUB SP reserved.
  const TextCase kCases[] = {
      in_t("index zero", "g = a[0];", " MOV BX,OFFSET _a\n MOV BX,[BX]\n MOV _g,BX\n"),
      in_t("constant index", "g = a[3];",
           " MOV BX,OFFSET _a\n MOV DX,6\n ADD BX,DX\n MOV BX,[BX]\n MOV _g,BX\n"),
      in_t("variable index", "g = a[g];",
           " MOV BX,OFFSET _a\n XCHG DX,BX\n MOV BX,_g\n ADD BX,BX\n ADD BX,DX\n MOV BX,[BX]\n"
           " MOV _g,BX\n"),
      in_t("char pointer index", "c = s[g];",
           " MOV BX,_s\n XCHG DX,BX\n MOV BX,_g\n ADD BX,DX\n MOV AL,[BX]\n CBW\n"
           " MOV BX,AX\n MOV _c,BL\n"),
      in_t("address of local", "int i; p = &i;",
           " SUB SP,2\n MOV BX,0\n ADD BX,SP\n MOV _p,BX\n ADD SP,2\n"),
      // The offset of j is written while i's address is pushed (2), then the
      // push becomes an exchange and the offset is corrected to 0.
      in_t("local offsets follow the stack", "int i, j; i = j;",
           " SUB SP,4\n MOV BX,2\n ADD BX,SP\n XCHG DX,BX\n MOV BX,0\n ADD BX,SP\n"
           " MOV BX,[BX]\n MOV SI,DX\n MOV [SI],BX\n ADD SP,4\n"),
      in_t("local array element", "int w[3]; w[1] = g;",
           " SUB SP,6\n MOV BX,0\n ADD BX,SP\n MOV DX,2\n ADD BX,DX\n XCHG DX,BX\n"
           " MOV BX,_g\n MOV SI,DX\n MOV [SI],BX\n ADD SP,6\n"),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(Expressions, Calls) {
  // Arguments are pushed from left to right, and AL gets their number just before the call, after
  // the code that computes them, which may itself use AL. The caller then releases two bytes for
  // each: three arguments give MOV AL,3 and ADD SP,6. In (*p)(1) the function's address is pushed
  // first; XCHG [SI],BX puts the argument into that slot and takes the address back into BX, so
  // one word is left to release.
  const TextCase kCases[] = {
      in_t("undeclared function", "f();", " XOR AL,AL\n CALL _f\n", " EXTRN _f:NEAR\n"),
      in_t("three arguments", "f(1, g, 3);",
           " MOV BX,1\n PUSH BX  ;\n MOV BX,_g\n PUSH BX  ;\n MOV BX,3\n PUSH BX  ;\n"
           " MOV AL,3\n CALL _f\n ADD SP,6\n",
           " EXTRN _f:NEAR\n"),
      in_t("count reader gets no count", "VEKARGC();", " CALL _VEKARGC\n",
           " EXTRN _VEKARGC:NEAR\n"),
      in_t("call through pointer value", "(*p)(1);",
           " MOV BX,_p\n PUSH BX  ;\n MOV BX,1\n MOV SI,SP\n XCHG [SI],BX\n MOV AL,1\n"
           " CALL BX\n ADD SP,2\n"),
      in_t("call through pointer", "p();", " MOV BX,_p\n XOR AL,AL\n CALL BX\n"),
      // An element is fetched before it is called, however its array was
      // reached; "*" spares the fetch of the pointer it reads, no more.
      in_t("call of an element", "q[1]();",
           " MOV BX,_q\n MOV DX,2\n ADD BX,DX\n MOV BX,[BX]\n XOR AL,AL\n CALL BX\n"),
      in_t("call of an element after a star", "(*p)[1]();",
           " MOV BX,_p\n MOV BX,[BX]\n MOV DX,2\n ADD BX,DX\n MOV BX,[BX]\n XOR AL,AL\n"
           " CALL BX\n"),
      in_t("value of a call", "g = f(g) + 1;",
           " MOV BX,_g\n PUSH BX  ;\n MOV AL,1\n CALL _f\n ADD SP,2\n MOV DX,1\n ADD BX,DX\n"
           " MOV _g,BX\n",
           " EXTRN _f:NEAR\n"),
      in_t("address of a function", "p = f;", " MOV BX,OFFSET _f\n MOV _p,BX\n",
           " EXTRN _f:NEAR\n"),
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(Expressions, NoCountAfterTheMacro) {
  // These sources are written out whole because the directives need lines of their own, and
  // because g and h must be undeclared names here, not the globals of kData. The parameter p is
  // read at SP+2, above the return address.
  const TextCase kCases[] = {
      {"no arguments", "#define NOVEKARGC\nt() { f(); }\n",
       function_t(" CALL _f\n", "", " EXTRN _f:NEAR\n")},
      {"a call through a pointer with an argument", "#define NOVEKARGC\nt(p) int *p; { p(1); }\n",
       function_t(" MOV BX,2\n ADD BX,SP\n MOV BX,[BX]\n PUSH BX  ;\n MOV BX,1\n MOV SI,SP\n"
                  " XCHG [SI],BX\n CALL BX\n ADD SP,2\n")},
      // Defined and removed between the calls of one function: each call
      // follows the macro as it stands where the call is.
      {"defined, then removed, on the way",
       "t() {\nf();\n#define NOVEKARGC\ng();\n#undef NOVEKARGC\nh();\n}\n",
       function_t(" XOR AL,AL\n CALL _f\n CALL _g\n XOR AL,AL\n CALL _h\n", "",
                  " EXTRN _f:NEAR\n EXTRN _g:NEAR\n EXTRN _h:NEAR\n")},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

// A row of an array of arrays is an array: "*" gives its address, and only
// the last "*" fetches.
TEST(Expressions, StarOnRowsGivesTheirAddress) {
  const std::string data = "int m[2][4], g;\n";
  const std::string data_text =
      " PUBLIC _m\n_m DB 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n PUBLIC _g\n_g DW 0\n";
  // A row is 4 ints, 8 bytes. In *(*(m + 1) + 2) the first step adds 8 and the second 2 * 2 = 4,
  // which gives the address of m[1][2], 12 bytes into m. The inner star emits no fetch, so a
  // single MOV BX,[BX] is expected.
  const TextCase kCases[] = {
      {"two stars", data + "t() { g = **m; }\n",
       function_t(" MOV BX,OFFSET _m\n MOV BX,[BX]\n MOV _g,BX\n", data_text)},
      {"rows step by their size", data + "t() { g = *(*(m + 1) + 2); }\n",
       function_t(" MOV BX,OFFSET _m\n MOV DX,8\n ADD BX,DX\n MOV DX,4\n ADD BX,DX\n"
                  " MOV BX,[BX]\n MOV _g,BX\n",
                  data_text)},
      {"sizeof a row", data + "t() { g = sizeof *m; }\n",
       function_t(" MOV BX,8\n MOV _g,BX\n", data_text)},
  };
  for (const TextCase& c : kCases) expect_c_text(c);
}

// "&" of an array is its address, a pointer to the array, in C; the
// dialect refuses it.
TEST(Expressions, AddressOfARow) {
  const char source[] = "int m[2][4], (*p)[4];\nt() { p = &m[1]; }\n";
  // The step to row 1 is 8 bytes, and no fetch follows it, as the address itself is the value.
  expect_c_text({"address of a row", source,
                 function_t(" MOV BX,OFFSET _m\n MOV DX,8\n ADD BX,DX\n MOV _p,BX\n",
                            " PUBLIC _m\n_m DB 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                            " PUBLIC _p\n_p DW 0\n")});
  // Compiled without an option, so the dialect's rule applies.
  const CompileResult dialect = compile_string("int a[4], *p;\nt() { p = &a; }\n");
  EXPECT_TRUE(reported(dialect, "illegal address")) << dialect.console;
}

}  // namespace
}  // namespace vek::testing
