// File-level, extern and local declarations: the data they write and the
// identities they enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/module_text.h"

namespace vek::testing {
namespace {

std::string zeros(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i ? ",0" : "0";
  return s;
}

TEST(GlobalDeclarations, WriteTheirData) {
  const TextCase kCases[] = {
      {"empty source", "", module("")},
      {"int", "int x;", module(" PUBLIC _x\n_x DW 0\n")},
      {"char", "char c;", module(" PUBLIC _c\n_c DB 0\n")},
      {"partly initialised array", "int t[3] = {1, 2};", module(" PUBLIC _t\n_t DW 1,2\n DW 0\n")},
      {"char pointer to a string", "char *s = \"ab\";",
       module(" PUBLIC _s\n_s DW $+2\n DB 97,98,0\n")},
      {"unsized char array from a string", "char b[] = \"ab\";",
       module(" PUBLIC _b\n_b DB 97,98,0\n")},
      {"char pointer", "char *p;", module(" PUBLIC _p\n_p DW 0\n")},
      {"unsized array without initialiser", "int a[];", module(" PUBLIC _a\n_a DW 0\n")},
      {"constant initialisers", "int x = 2 + 3 * 4; char c = 'a';",
       module(" PUBLIC _x\n_x DW 14\n PUBLIC _c\n_c DB 97\n")},
      {"several declarators", "int a, *b, c[2];",
       module(" PUBLIC _a\n_a DW 0\n PUBLIC _b\n_b DW 0\n PUBLIC _c\n_c DW 0,0\n")},
      {"25 zeros on one line", "int t[25];", module(" PUBLIC _t\n_t DW " + zeros(25) + "\n")},
      {"31 zeros on two lines", "int u[31];",
       module(" PUBLIC _u\n_u DW " + zeros(30) + "\n DW 0\n")},
      {"12 values on two lines", "int w[] = {1,2,3,4,5,6,7,8,9,10,11,12};",
       module(" PUBLIC _w\n_w DW 1,2,3,4,5,6,7,8,9,10\n DW 11,12\n")},
      {"function declaration writes nothing", "int f(), *g();", module("")},
      {"extern int", "extern x;", module(" EXTRN _x:WORD\n")},
      {"extern function", "extern int f();", module(" EXTRN _f:NEAR\n")},
      {"extern function pointer", "extern int (*fp)();", module(" EXTRN _fp:WORD\n")},
      {"extern unsized char array", "extern char s[];", module(" EXTRN _s:WORD\n")},
      {"extern char array and pointer", "extern char buf[80], *p;",
       module(" EXTRN _buf:BYTE\n EXTRN _p:WORD\n")},
      {"extern char", "extern char c;", module(" EXTRN _c:BYTE\n")},
      {"array of pointers", "int *q[3];", module(" PUBLIC _q\n_q DW 0,0,0\n")},
      // Each string under a label of its own after the array (1 is the
      // first function's literals).
      {"table of strings", "char *t[] = {\"a\", 0, \"bc\"}; char *u[3] = {\"d\"};",
       module(" PUBLIC _t\n_t DW _VEK2,0,_VEK3\n_VEK2 DB 97,0\n_VEK3 DB 98,99,0\n"
              " PUBLIC _u\n_u DW _VEK4,0,0\n_VEK4 DB 100,0\n")},
      // A name is the address of its function (one of elsewhere when it is
      // not declared: the module tail names it) or object.
      {"table of addresses", "int n; int f(); int *t[] = {f, g, 0, n};",
       module(" PUBLIC _n\n_n DW 0\n PUBLIC _t\n_t DW _f,_g,0,_n\n EXTRN _g:NEAR\n")},
      {"array of arrays is its bytes", "int m[2][3]; char n[2][3];",
       module(" PUBLIC _m\n_m DB " + zeros(12) + "\n PUBLIC _n\n_n DB " + zeros(6) + "\n")},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(GlobalDeclarations, ReportAndGoOn) {
  const TextCase kCases[] = {
      {"negative size", "char z[-4];", module(" PUBLIC _z\n_z DB 0,0,0,0\n")},
      {"too many values", "int v[2] = {1, 2, 3};\nint w;",
       module(" PUBLIC _v\n_v DW 1,2\n PUBLIC _w\n_w DW 0\n")},
      {"string into a char", "char c = \"x\";", module(" PUBLIC _c\n_c DB 120,0\n")},
      {"string into an int array", "int a[] = \"x\";", module(" PUBLIC _a\n_a DW 0\n")},
      {"number into a pointer", "int *p = 5;", module(" PUBLIC _p\n_p DW 5\n")},
      {"not constant", "int x; int y = x;", module(" PUBLIC _x\n_x DW 0\n PUBLIC _y\n_y DW 0\n")},
      {"defined twice", "int x; int x;", module(" PUBLIC _x\n_x DW 0\n PUBLIC _x\n_x DW 0\n")},
  };
  for (const TextCase& c : kCases) expect_text(c, 1);
}

// In C an extern writes its EXTRN line at the module's end, and only when
// the program uses the object; a definition may follow it, and a definition
// without initialiser may repeat one (the dialect writes the EXTRN line
// where the declaration stands, and refuses the second definition).
TEST(GlobalDeclarations, CExternsWaitForAUse) {
  const struct {
    const char* name;
    const char* source;
    std::string expected;
  } kCases[] = {
      {"unused", "extern int x; extern char b[4];", module("")},
      {"used", "extern int x; extern char b[4];\nt() { x = b[1]; }",
       function_t(" MOV BX,OFFSET _b\n MOV DX,1\n ADD BX,DX\n MOV AL,[BX]\n CBW\n MOV BX,AX\n"
                  " MOV _x,BX\n",
                  "", " EXTRN _b:BYTE\n EXTRN _x:WORD\n")},
      {"defined after", "extern int x; int x = 3;", module(" PUBLIC _x\n_x DW 3\n")},
      {"tentative twice", "int x; int x; char c[2]; char c[2];",
       module(" PUBLIC _x\n_x DW 0\n PUBLIC _c\n_c DB 0,0\n")},
  };
  for (const auto& k : kCases) {
    const CompileResult r = compile_string(k.source, {"-c"});
    EXPECT_EQ(r.text, k.expected) << k.name << "\n" << line_diff(k.expected, r.text);
    EXPECT_EQ(r.status, 0) << k.name << "\n" << r.console;
  }
}

// The data an aggregate initialiser writes: the given parts as values, the
// others as zero runs of the element's width; C's definition without
// initialiser waits for the module's next text, so that one with an
// initialiser may follow it.
TEST(GlobalDeclarations, AggregateDataAndTentativeDefinitionsInC) {
  const TextCase kCases[] = {
      {"rows in braces", "int m[2][3] = {{1}, {4, 5, 6}};",
       module(" PUBLIC _m\n_m DW 1\n DW 0,0\n DW 4,5,6\n")},
      {"rows without braces", "int m[2][2] = {1, 2, 3};",
       module(" PUBLIC _m\n_m DW 1,2,3\n DW 0\n")},
      {"strings into char rows", "char w[2][3] = {\"ab\", \"cde\"};",
       module(" PUBLIC _w\n_w DB 97,98,0,99,100,101\n")},
      {"designators", "int v[5] = {[3] = 7, 8, [1] = 2};",
       module(" PUBLIC _v\n_v DW 0\n DW 2\n DW 0\n DW 7,8\n")},
      // c at 0, a byte of padding, i at 2, a and b in the word at 4 (5 | 9 << 3).
      {"struct with padding and bit-fields",
       "struct s { char c; int i; unsigned a : 3, b : 4; };\nstruct s v = {'A', 300, 5, 9};",
       module(" PUBLIC _v\n_v DB 65\n DB 0\n DW 300,77\n")},
      {"union: its first member, or the one named",
       "union u { char c; int i; };\nunion u w = {7}, w2 = {.i = 258};",
       module(" PUBLIC _w\n_w DB 7\n DB 0\n PUBLIC _w2\n_w2 DW 258\n")},
      {"tentative then defined", "int x; int x = 5;", module(" PUBLIC _x\n_x DW 5\n")},
      {"the others keep their order", "int x, y; static int s; int x = 5;",
       module(" PUBLIC _y\n_y DW 0\n_s DW 0\n PUBLIC _x\n_x DW 5\n")},
      {"defined, then declared again", "int z = 3; extern int z; int z;",
       module(" PUBLIC _z\n_z DW 3\n")},
      {"longs waiting, one defined", "long t; long a[3]; long t = 70000L;",
       module(" PUBLIC _a\n_a DW 0,0,0,0,0,0\n PUBLIC _t\n_t DW 4464,1\n")},
  };
  for (const TextCase& c : kCases) expect_c_text(c);
}

// An automatic aggregate: its constant image copied from hidden data, the
// part that is no constant stored after the copy (v lies at SP, n above it).
TEST(LocalDeclarations, AggregateCopiedThenStored) {
  expect_c_text({"automatic", "t() { int n; int v[2] = {1, n}; }",
                 function_t(" SUB SP,2\n JMP _VEK4\n_VEK3 DW 1\n DW 0\n_VEK4:\n SUB SP,4\n"
                            " MOV SI,OFFSET _VEK3\n MOV DI,0\n ADD DI,SP\n MOV CX,4\n"
                            " REP MOVSB\n MOV BX,2\n ADD BX,SP\n XCHG DX,BX\n MOV BX,4\n"
                            " ADD BX,SP\n MOV BX,[BX]\n MOV SI,DX\n MOV [SI],BX\n ADD SP,6\n")});
}

TEST(GlobalDeclarations, UnsizedArrayBecomesAPointer) {
  // a[] without data is a pointer: its value is fetched before indexing;
  // b[2] is an array: its address is the base.
  const TextCase c = {
      "pointer and array", "int a[], b[2];\nt() { a[1] = 0; b[1] = 0; }",
      function_t(" MOV BX,_a\n MOV DX,2\n ADD BX,DX\n XCHG DX,BX\n MOV BX,0\n"
                 " MOV SI,DX\n MOV [SI],BX\n"
                 " MOV BX,OFFSET _b\n MOV DX,2\n ADD BX,DX\n XCHG DX,BX\n MOV BX,0\n"
                 " MOV SI,DX\n MOV [SI],BX\n",
                 " PUBLIC _a\n_a DW 0\n PUBLIC _b\n_b DW 0,0\n")};
  expect_text(c);
}

TEST(LocalDeclarations, ReserveTheirBytes) {
  const TextCase kCases[] = {
      // c: 1 byte at -1, i at -3, p at -5, a (4 chars) at -9, w (3 ints) at -15.
      {"sizes and offsets", "t() { char c, *p, a[4]; int i, w[3]; c = 1; i = 2; }",
       function_t(" SUB SP,15\n MOV BX,14\n ADD BX,SP\n XCHG DX,BX\n MOV BX,1\n"
                  " MOV SI,DX\n MOV [SI],BL\n"
                  " MOV BX,6\n ADD BX,SP\n XCHG DX,BX\n MOV BX,2\n MOV SI,DX\n MOV [SI],BX\n"
                  " ADD SP,15\n")},
      {"zero-sized array is a pointer", "t() { char a[0]; a = 0; }",
       function_t(" SUB SP,2\n MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,0\n"
                  " MOV SI,DX\n MOV [SI],BX\n ADD SP,2\n")},
      {"inner block shadows and releases", "int g;\nt() { int i; { int i; g = i; } g = i; }",
       function_t(" SUB SP,2\n SUB SP,2\n MOV BX,0\n ADD BX,SP\n MOV BX,[BX]\n MOV _g,BX\n"
                  " ADD SP,2\n MOV BX,0\n ADD BX,SP\n MOV BX,[BX]\n MOV _g,BX\n ADD SP,2\n",
                  " PUBLIC _g\n_g DW 0\n")},
  };
  for (const TextCase& c : kCases) expect_text(c);
}

TEST(LocalDeclarations, AfterAStatementAreReservedWhereTheyStand) {
  // b is reserved where it is declared, at an offset below a.
  const TextCase c = {"declaration after a statement", "t() { int a; a = 1; int b; b = 2; }",
                      function_t(" SUB SP,2\n MOV BX,0\n ADD BX,SP\n XCHG DX,BX\n MOV BX,1\n"
                                 " MOV SI,DX\n MOV [SI],BX\n SUB SP,2\n MOV BX,0\n ADD BX,SP\n"
                                 " XCHG DX,BX\n MOV BX,2\n MOV SI,DX\n MOV [SI],BX\n"
                                 " ADD SP,4\n")};
  expect_text(c);
}

// A function of one argument and `locals` locals, ten declared on a line
// under names of 31 characters, the last one assigned.
std::string many_locals(int locals) {
  std::string source = "t(a) int a; {\n";
  for (int i = 0; i < locals; ++i) {
    source += std::string(i % 10 == 0 ? "int " : ", ") + "v" + std::to_string(1000 + i) +
              std::string(26, 'x') + (i % 10 == 9 || i + 1 == locals ? ";\n" : "");
  }
  return source + "v" + std::to_string(999 + locals) + std::string(26, 'x') + " = 1;\n}\n";
}

// The local table holds 512 entries of names of any length, the argument
// among them: 511 locals fit, and the next stops the run.
TEST(LocalDeclarations, FiveHundredTwelveEntriesFitAndTheNextStops) {
  for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"-c"}}) {
    const CompileResult fit = compile_string(many_locals(511), mode);
    EXPECT_EQ(fit.status, 0) << fit.console.substr(0, 400);
    // 511 ints: 1022 bytes below the return address; the last is at 0.
    EXPECT_NE(fit.text.find(" SUB SP,1022\n MOV BX,0\n ADD BX,SP\n"), std::string::npos);
    const CompileResult more = compile_string(many_locals(512), mode);
    EXPECT_EQ(more.status, 7);
    EXPECT_TRUE(reported(more, "local symbol table overflow")) << more.console.substr(0, 400);
  }
}

}  // namespace
}  // namespace vek::testing
